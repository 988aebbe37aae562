// What the monitor and the move checks read of a rule: its brief state over the current
// timetable, its violation totals, and the change a move makes to its red value and to
// its colours. Every rule reads the same way from where its value lives (rule_values).
#include "engine/hito/hito.h"
#include "engine/rules/rule_catalogue.h"
#include "engine/rules/rules_common.h"
#include "engine/vito/vito.h"
#include "model/inst.h"
#include "engine/rules/rule_values.h"

using namespace Qt::StringLiterals;

namespace rule_reports {

// Catalogue numbers, counted from 1, of two rules that the common reading below does not fit: 14
// keeps a total per lesson kind, and 33 has a yellow-level value whose change is still reported by
// GetVITO错值.
constexpr int kNumber班级非法空课尽量少 = 14;
constexpr int kNumber教师有课日课数尽量均衡 = 33;

// The fault carries the caller's Routine, so it names the public method that needed the tree.
const THITO &Tree(const TRule &Rule, const QString &Routine) {
  if (!GInst || !GInst->FHITObj) RaiseRuleFault(Rule, Routine);
  return *GInst->FHITObj;
}

}  // namespace rule_reports

using namespace rule_reports;

// The enabled test comes before Tree, so a disabled part answers eqb未启用 even when the task has no
// evaluation tree yet.
TEBrief TCatalogueRule::CalcEBrief(int PartIndex, const QString &Routine) const {
  CheckRulePart(*this, PartIndex, PartCount(), Routine);
  if (!RuleSettingOf(*this, PartIndex).Enabled) return TEBrief::eqb未启用;
  const THITO &t = Tree(*this, Routine);
  if (FNumber == kNumber班级非法空课尽量少) {
    // Only a violation counts: the good part of these totals is positive on any timetable.
    for (QType q : {QType::正, QType::早, QType::晚})
      if (t.EV班级非法空课尽量少[q].孬 != 0) return TEBrief::eqbOnly矬;
    return TEBrief::eqbOK;
  }
  // A three-field value holds its yellow and red parts itself; a two-field one has a single bad
  // part and needs Level to say which colour that is.
  const TRuleValueRef v = RuleTotalRef(t, FNumber, PartIndex);
  return v.G ? v.G->CalcEBrief_NoParted() : v.H->CalcEBrief_NoParted(v.Level);
}

TEBrief TCatalogueRule::CalcEBrief_NoParted() const {
  if (Parted()) return TRule::CalcEBrief_NoParted();  // raises
  return CalcEBrief(0, u"CalcEBrief_NoParted"_s);
}

TEBrief TCatalogueRule::CalcEBrief_Parted(int PartIndex) const {
  if (!Parted()) return TRule::CalcEBrief_Parted(PartIndex);  // raises
  return CalcEBrief(PartIndex, u"CalcEBrief_Parted"_s);
}

// For a two-field value the other colour reads 0: rule 9 counts at R, so a 孬 of -2 gives -2 for R
// and 0 for Y.
float TCatalogueRule::GetHITO孬值(int PartIndex, TYR yr) const {
  if (yr != EType::Y && yr != EType::R) RaiseRuleFault(*this, u"GetHITO孬值"_s);
  CheckRulePart(*this, PartIndex, PartCount(), u"GetHITO孬值"_s);
  if (FNumber == kNumber班级非法空课尽量少) return 0.0f;
  const TRuleValueRef v = RuleTotalRef(Tree(*this, u"GetHITO孬值"_s), FNumber, PartIndex);
  if (v.G) return static_cast<float>(yr == EType::Y ? v.G->矬 : v.G->错);
  return yr == v.Level ? static_cast<float>(v.H->孬) : 0.0f;
}

// Yellow changes are left out, except for rule 33. With a 孬 change of -1, rule 7 (level Y) gives
// 0, while rule 33 (also Y) gives -1.
float TCatalogueRule::GetVITO错值(TVITO *VITO, int PartIndex) const {
  CheckRulePart(*this, PartIndex, PartCount(), u"GetVITO错值"_s);
  if (!VITO) RaiseRuleFault(*this, u"GetVITO错值"_s);
  const TRuleValueRef v = RuleChangeRef(VITO->Changes(), FNumber, PartIndex);
  if (v.G) return static_cast<float>(v.G->错);
  if (v.Level == EType::R || FNumber == kNumber教师有课日课数尽量均衡) return static_cast<float>(v.H->孬);
  return 0.0f;
}

// Shared by the parted and unparted methods below; its faults carry the name TryGetVITO黄红变化趋势ID in
// both cases.
bool TCatalogueRule::TryGetTrend(int PartIndex, TVITO *VITO, TEQ黄红变化趋势 &aCT) const {
  CheckRulePart(*this, PartIndex, PartCount(), u"TryGetVITO黄红变化趋势ID"_s);
  if (!VITO) RaiseRuleFault(*this, u"TryGetVITO黄红变化趋势ID"_s);
  const TRuleValueRef v = RuleChangeRef(VITO->Changes(), FNumber, PartIndex);
  return v.G ? v.G->TryGetYRChangeTrend(aCT) : v.H->TryGetYRChangeTrend(v.Level, aCT);
}

bool TCatalogueRule::TryGetVITO黄红变化趋势ID(TVITO *VITO, TEQ黄红变化趋势 &aCT) const {
  if (Parted()) return TRule::TryGetVITO黄红变化趋势ID(VITO, aCT);  // raises
  return TryGetTrend(0, VITO, aCT);
}

bool TCatalogueRule::TryGetVITO黄红变化趋势IDParted(int PartIndex, TVITO *VITO, TEQ黄红变化趋势 &aCT) const {
  if (!Parted()) return TRule::TryGetVITO黄红变化趋势IDParted(PartIndex, VITO, aCT);  // raises
  return TryGetTrend(PartIndex, VITO, aCT);
}

void TCatalogueRule::GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &Collection) const {
  if (Parted()) return TRule::GetNaoHITEMs_NoParted(Collection);  // raises
  CollectNaoHITEMs(0, Collection);
}

void TCatalogueRule::GetNaoHITEMs_Parted(int PartIndex, TArrayEx<TEReportItem> &Collection) const {
  if (!Parted()) return TRule::GetNaoHITEMs_Parted(PartIndex, Collection);  // raises
  // The index comes from the caller and is checked here; the unparted method passes a fixed 0.
  CheckRulePart(*this, PartIndex, PartCount(), u"GetNaoHITEMs_Parted"_s);
  CollectNaoHITEMs(PartIndex, Collection);
}
