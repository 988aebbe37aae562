/*
 * Supplies the default answers of a rule and turns a subclass's overrides into stored tables.
 * Create comes first: it asks the declarations, then registers the modes, and later operations
 * read the fields it filled. Calls that take a part index mostly go through a dispatcher that
 * checks the index and picks the _Parted or _NoParted variant by PartCount. A variant of the wrong
 * kind raises, and so do many defaults of the right kind, so a missing override shows at its first
 * call instead of yielding a made-up value.
 */
#include "common/rule_base.h"

#include "common/enum_helpers.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {
// Misuse of a base operation: the operation, the kind of rule and what is wrong.
[[noreturn]] void RaiseMisuse(const QString &operation, const QString &what) {
  ZoRaise(operation + u":"_s + what);
}
}  // namespace

void TRule::Create() {
  if (FCreated) return;
  // The tables are emptied because FCreated is set only at the very end: after a Create that
  // raised midway, a second run would otherwise meet its own leftover modes and RegistMode would
  // refuse them as duplicates.
  FModeCount = 0;
  FModes.Clear();
  FModes_功名.clear();
  F功名s_Mode.clear();
  F功名由长短序列.clear();

  FYREnabled[EType::Y] = DeclareYEnabled();
  FYREnabled[EType::R] = DeclareREnabled();
  FYREnabledCount = (FYREnabled[EType::Y] ? 1 : 0) + (FYREnabled[EType::R] ? 1 : 0);

  FNL = DeclareNL();
  // Without a number target the remaining number declarations are not asked, and their fields keep
  // the false or empty values they were built with.
  if (FNL) {
    FNLTends_Checked.Fill(false);
    DeclareNLTends(FNLTends_Checked);
    FNLTends.Clear();
    // This fixed sequence, not the way a subclass sets its flags, decides the order of FNLTends
    // and therefore the order in which the default RegistModes adds modes.
    for (TRNLTend t : {TRNLTend::GE, TRNLTend::EQ, TRNLTend::LE})
      if (FNLTends_Checked[t]) FNLTends.Append(t);
    FNLAutoSupported = DeclareNLAuto();
    FNL单双周乘除2 = DeclareNL单双周乘除2();
    FNL除数 = DeclareNL除数();
  }
  FDD = DeclareDD();
  // Has to follow the block above, since the default RegistModes reads FNL and FNLTends.
  RegistModes();
  FCreated = true;
}

int TRule::PartCount() const { return 1; }

QString TRule::IndexToPart(int) const { ZoRaise(u"TRule.IndexToPart"_s); }

float TRule::Strengthin_NoParted() const {
  if (Parted()) ZoRaise(u"TRule.Strengthin"_s);
  return 1.0f;
}

float TRule::Strengthin_Parted(int) const {
  if (!Parted()) ZoRaise(u"TRule.Strengthin_Parted"_s);
  return 1.0f;
}

// An unparted rule that supplies no title is shown under its class name; a parted one has no such
// fallback.
QString TRule::GetTitle_NoParted() const {
  if (Parted()) RaiseMisuse(u"TRule.GetTitle_NoParted"_s, u"PartedRule不可调用本方法"_s);
  return ClassName();
}

// Both paths raise. The message tells a parted rule that lacks its override from an unparted rule
// asked the wrong question.
QString TRule::GetTitle_Parted(int) const {
  if (Parted()) RaiseMisuse(u"TRule.GetTitle_Parted"_s, u"PartedRule应实现子类方法"_s);
  RaiseMisuse(u"TRule.GetTitle_Parted"_s, u"noPartedRule不可调用本方法"_s);
}

bool TRule::GetDefaultEnabled_NoParted() const {
  if (Parted())
    RaiseMisuse(u"TRule.GetDefaultEnabled_NoParted"_s, u"PartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.GetDefaultEnabled_NoParted"_s, u"noPartedRule应实现子类方法"_s);
}

bool TRule::GetDefaultEnabled_Parted(int) const {
  if (!Parted())
    RaiseMisuse(u"TRule.GetDefaultEnabled_Parted"_s, u"NoPartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.GetDefaultEnabled_Parted"_s, u"PartedRule应实现子类方法"_s);
}

bool TRule::GetUserVisible_NoParted() const {
  if (Parted())
    RaiseMisuse(u"TRule.GetUserVisible_NoParted"_s, u"PartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.GetUserVisible_NoParted"_s, u"noPartedRule应实现子类方法"_s);
}

bool TRule::GetUserVisible_Parted(int) const {
  if (!Parted())
    RaiseMisuse(u"TRule.GetUserVisible_Parted"_s, u"NoPartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.GetUserVisible_Parted"_s, u"PartedRule应实现子类方法"_s);
}

// The zero stands for a rule that cannot be set to level R. One that declares R must override
// this, or the call raises.
float TRule::GetVITO错值(TVITO *, int) const {
  if (!FYREnabled[EType::R]) return 0.0f;
  ZoRaise(u"TRule.GetVITO错值"_s);
}

float TRule::GetHITO孬值(int, TYR yr) const {
  // The level is tested before it is used as an index into FYREnabled, which has entries for Y and
  // R.
  if (yr != EType::Y && yr != EType::R) ZoRaise(u"TRule.GetHITO孬值"_s);
  if (!FYREnabled[yr]) return 0.0f;
  ZoRaise(u"TRule.GetHITO孬值"_s);
}

QString TRule::GetGateUOS(const void *) const { return {}; }

bool TRule::DeclareNL() const { return false; }

// Create passes flags that are already false, so an override need only set the directions it
// supports. A rule with a number target that sets none gets no mode from the default RegistModes.
void TRule::DeclareNLTends(TRNLTendArray<bool> &flags) const { flags.Fill(false); }

bool TRule::DeclareNLAuto() const { return false; }

bool TRule::DeclareNL单双周乘除2() const { return false; }

bool TRule::DeclareNL除数() const { return false; }

QString TRule::DeclareNL限数目标() const { return {}; }

bool TRule::DeclareDD() const { return false; }

// Create does not store this answer or the one of DeclareFNSGEmpty; TRuleGate asks for them while
// writing or reading a gate's text, so both must stay constant for a rule.
TEQNotation TRule::DeclareFNSEQN() const { return TEQNotation::enGYR; }

bool TRule::DeclareFNSGEmpty() const { return true; }

// A single direction is registered under a blank, as there is nothing to choose between. With
// several, the first character of each direction's text becomes its mode key, so those characters
// must differ or RegistMode raises. A rule without a number target gets its modes only by
// overriding this.
void TRule::RegistModes() {
  if (!FNL) return;
  const QString target = DeclareNL限数目标();
  if (FNLTends.Count() == 1) {
    RegistMode(u' ', target + TRNLTendHelper::ToChar(FNLTends[0]));
    return;
  }
  for (TRNLTend t : FNLTends) {
    const QString c = TRNLTendHelper::ToChar(t);
    RegistMode(c.at(0), target + c);
  }
}

bool TRule::DeclareYEnabled() const { return false; }

bool TRule::DeclareREnabled() const { return false; }

TRUTone TRule::Get未明指语调() const {
  // Only a rule whose sole level is R answers 必须; Y alone, both levels or neither give 尽量.
  if (FYREnabled[EType::R] && !FYREnabled[EType::Y]) return TRUTone::必须;
  return TRUTone::尽量;
}

std::optional<QChar> TRule::Get未明指模式() const {
  // A rule with no modes at all gives no answer either.
  if (FModeCount == 1) return FModes[0];
  return std::nullopt;
}

TEBrief TRule::CalcEBrief_NoParted() const {
  if (Parted()) RaiseMisuse(u"TRule.CalcEBrief_NoParted"_s, u"PartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.CalcEBrief_NoParted"_s, u"noPartedRule应实现子类方法"_s);
}

void TRule::GetNaoHITEMs_NoParted(TArrayEx<TEReportItem> &) const {
  if (Parted()) RaiseMisuse(u"TRule.GetNaoHITEMs_NoParted"_s, u"PartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.GetNaoHITEMs_NoParted"_s, u"noPartedRule应实现子类方法"_s);
}

TEBrief TRule::CalcEBrief_Parted(int) const {
  if (Parted()) RaiseMisuse(u"TRule.CalcEBrief_Parted"_s, u"PartedRule应实现子类方法"_s);
  RaiseMisuse(u"TRule.CalcEBrief_Parted"_s, u"noPartedRule不可调用本方法"_s);
}

void TRule::GetNaoHITEMs_Parted(int, TArrayEx<TEReportItem> &) const {
  if (Parted()) RaiseMisuse(u"TRule.GetNaoHITEMs_Parted"_s, u"PartedRule应实现子类方法"_s);
  RaiseMisuse(u"TRule.GetNaoHITEMs_Parted"_s, u"noPartedRule不可调用本方法"_s);
}

std::vector<bool> TRule::GetEnables_新建任务() const {
  return std::vector<bool>(static_cast<size_t>(PartCount()), true);
}

bool TRule::Get自动灵活Default_NoParted() const {
  if (Parted())
    RaiseMisuse(u"TRule.Get自动灵活Default_NoParted"_s, u"PartedRule不可调用本方法"_s);
  return true;
}

bool TRule::Get自动灵活Default_Parted(int) const {
  if (!Parted())
    RaiseMisuse(u"TRule.Get自动灵活Default_Parted"_s, u"NoPartedRule不可调用本方法"_s);
  return true;
}

bool TRule::Get手动灵活Default_NoParted() const {
  if (Parted())
    RaiseMisuse(u"TRule.Get手动灵活Default_NoParted"_s, u"PartedRule不可调用本方法"_s);
  return true;
}

bool TRule::Get手动灵活Default_Parted(int) const {
  if (!Parted())
    RaiseMisuse(u"TRule.Get手动灵活Default_Parted"_s, u"NoPartedRule不可调用本方法"_s);
  return true;
}

// Raises instead of returning false, so that a false result always comes from an override and
// never from a forgotten one.
bool TRule::TryGetVITO黄红变化趋势ID(TVITO *, TEQ黄红变化趋势 &) const {
  if (Parted())
    RaiseMisuse(u"TRule.TryGetVITO黄红变化趋势ID"_s, u"PartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.TryGetVITO黄红变化趋势ID"_s, u"noPartedRule应实现子类方法"_s);
}

bool TRule::TryGetVITO黄红变化趋势IDParted(int, TVITO *, TEQ黄红变化趋势 &) const {
  if (!Parted())
    RaiseMisuse(u"TRule.TryGetVITO黄红变化趋势IDParted"_s, u"noPartedRule不可调用本方法"_s);
  RaiseMisuse(u"TRule.TryGetVITO黄红变化趋势IDParted"_s, u"PartedRule应实现子类方法"_s);
}

QString TRule::违规提示(int PartIndex) const {
  return u"规则违反:"_s + (Parted() ? GetTitle_Parted(PartIndex) : GetTitle_NoParted());
}

// Drops three characters unseen, so every class name has to carry the prefix: TRU教师单日课数上限 becomes
// 教师单日课数上限.
QString TRule::Name() const { return ClassName().mid(3); }

// A rule with three parts accepts 0 to 2. A PartCount of 1 is unparted and accepts only 0.
bool TRule::IsValidPart(int PartIndex) const {
  if (Parted()) return PartIndex >= 0 && PartIndex < PartCount();
  return PartIndex == 0;
}

QString TRule::GetTitle(int PartIndex) const {
  // Checked here once, so an override of either variant may rely on a valid index when it is
  // reached through this dispatcher.
  if (!IsValidPart(PartIndex)) ZoRaise(u"TRule.GetTitle"_s);
  return Parted() ? GetTitle_Parted(PartIndex) : GetTitle_NoParted();
}

bool TRule::GetDefaultEnabled(int PartIndex) const {
  if (!IsValidPart(PartIndex)) ZoRaise(u"TRule.GetDefaultEnabled"_s);
  return Parted() ? GetDefaultEnabled_Parted(PartIndex) : GetDefaultEnabled_NoParted();
}

bool TRule::GetUserVisible(int PartIndex) const {
  if (!IsValidPart(PartIndex)) ZoRaise(u"TRule.GetUserVisible"_s);
  return Parted() ? GetUserVisible_Parted(PartIndex) : GetUserVisible_NoParted();
}

bool TRule::Get自动灵活Default(int PartIndex) const {
  if (!IsValidPart(PartIndex)) ZoRaise(u"TRule.Get自动灵活Default"_s);
  return Parted() ? Get自动灵活Default_Parted(PartIndex) : Get自动灵活Default_NoParted();
}

bool TRule::Get手动灵活Default(int PartIndex) const {
  if (!IsValidPart(PartIndex)) ZoRaise(u"TRule.Get手动灵活Default"_s);
  return Parted() ? Get手动灵活Default_Parted(PartIndex) : Get手动灵活Default_NoParted();
}

float TRule::Strengthin(int PartIndex) const {
  if (Parted()) {
    if (!IsValidPart(PartIndex)) ZoRaise(u"TRule.GetStrengthin"_s);
    return Strengthin_Parted(PartIndex);
  }
  if (PartIndex != 0) ZoRaise(u"TRule.Strengthin"_s);
  return Strengthin_NoParted();
}

// An unparted rule still gets one element, found at index 0, the same index the dispatchers accept
// for it.
std::vector<TRuleSettingPart> TRule::CreateRuleSetting() const {
  return std::vector<TRuleSettingPart>(static_cast<size_t>(PartCount()));
}

QString TRule::GetTextOf违规提示(const TArrayEx<std::pair<const TRule *, int>> &Pairs) {
  QStringList texts;
  for (const auto &[rule, partIndex] : Pairs) texts.append(rule->违规提示(partIndex));
  return texts.join(u"\r\n"_s);
}

void TRule::RegistMode(QChar mode, const QString &name) {
  // Checked before anything changes, so a refused mode leaves the tables consistent.
  if (FModes_功名.contains(mode) || F功名s_Mode.contains(name)) ZoRaise(u"TRule.RegistMode"_s);
  FModes.Append(mode);
  FModes_功名.insert(mode, name);
  F功名s_Mode.insert(name, mode);
  // Stops at the first name that is not longer than the new one, which keeps the list longest
  // first. With lengths 4, 2, 2 a new name of length 2 goes to position 1, ahead of its equals. A
  // search by prefix thus meets a long name before a shorter one that it begins with.
  qsizetype at = 0;
  while (at < F功名由长短序列.size() && F功名由长短序列.at(at).size() > name.size()) ++at;
  F功名由长短序列.insert(at, name);
  // Must keep step with FModes.Count(): GetModed and Get未明指模式 decide by this counter.
  ++FModeCount;
}

void TRule::GetEReport_NoParted(TEReport &EReport) const {
  if (Parted())
    ZoRaise(u"TRule.GetEReport_NoParted:PartedRule不可调用此方法"_s);
  // The brief decides whether the items are collected at all, so the two overrides must agree:
  // items behind any brief other than the three tested below never reach the report.
  EReport.Brief = CalcEBrief_NoParted();
  if (EReport.Brief == TEBrief::eqbOnly矬 || EReport.Brief == TEBrief::eqbOnly错 ||
      EReport.Brief == TEBrief::eqbBoth矬错)
    GetNaoHITEMs_NoParted(EReport.NaoHITEMs);
}

void TRule::GetEReport_Parted(int PartIndex, TEReport &EReport) const {
  if (!Parted()) ZoRaise(u"TRule.GetEReport_Parted:noPartedRule不可调用本方法"_s);
  EReport.Brief = CalcEBrief_Parted(PartIndex);
  if (EReport.Brief == TEBrief::eqbOnly矬 || EReport.Brief == TEBrief::eqbOnly错 ||
      EReport.Brief == TEBrief::eqbBoth矬错)
    GetNaoHITEMs_Parted(PartIndex, EReport.NaoHITEMs);
}
