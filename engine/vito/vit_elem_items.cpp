// The items of the plan-item delta station: period, segmenta, half-day and day items.
#include <algorithm>

#include "common/zo_fault.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_elem.h"
#include "engine/pito/pito.h"
#include "engine/rules/rules_course.h"
#include "engine/vito/vit_elem.h"
#include "engine/vito/vito.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace vit_elem_items {

// Runs inside the base-class initialiser of the period and segmenta items, so a missing twin
// raises under the routine's name before TVITEM is built on a null HIT.
template <class T>
T *NeedTwin(T *twin, const char16_t *routine) {
  if (!twin) ZoRaise(QString::fromUtf16(routine));
  return twin;
}

// The block lengths of a half-day or day, read within the call that asks for them.
std::vector<uint8_t> &BlocksBuffer() {
  // One buffer per thread serves both the half-day and the day items, so a second request
  // overwrites the list returned by the first. Score the list before asking for another.
  thread_local std::vector<uint8_t> seq;
  return seq;
}

// Mode holds a single character, so for one gate either the half-day items (口) or the day items
// (日) score the blocks rule, not both.
bool GateIn(const TRuleGate &g, char16_t mode) { return g.Enabled() && g.Mode == QChar(mode); }

// The block lengths after the move over regular, working segmentas: the twin's runs plus
// the station's changes, segmenta by segmenta, as the evaluation lists them.
template <class Segmentas>
void AppendBlocksAfter(const TVITElem &st, const Segmentas &segmentas, std::vector<uint8_t> &seq) {
  THITElem &twin = *st.HITElem();
  for (const TWDSegmenta *ws : segmentas) {
    const TDSegmenta *ds = ws->DSegmenta;
    // Segmentas without a half-day, outside the regular ones or without working periods add no
    // blocks, whatever the item has there.
    if (!ds->Qob || ds->Qob->Q != QType::正 || !ds->Check有作()) continue;
    const THITElemWDSegmenta *i = twin.HITWDSegmenta(ws->Week->Index, ws->Day->Index, ws->Segmenta->Index);
    if (!i) continue;
    const TVITElemWDSegmenta *v = st.FindVITWDSegmenta(ws);
    // A segmenta the move leaves alone has no delta item and counts with the twin's values. One
    // that has an item must already be built, since its change fields are filled in BuildSelf无常.
    const int n = i->实有堂数 + (v ? v->实有堂数Change : 0);
    if (n == 0) continue;
    for (size_t k = 0; k < i->实际起位续长序列.size(); ++k) {
      // Twin runs {2, 0, 0} with changes {-2, 2, 0} give lengths 0, 2, 0, and only the 2 is
      // listed.
      const int len = i->实际起位续长序列[k] + (v ? v->实际起位续长序列Change[k] : 0);
      if (len > 0) seq.push_back(static_cast<uint8_t>(len));
    }
  }
}

}  // namespace vit_elem_items

// ---- Period item

TVITElemWDHour::TVITElemWDHour(TVITElem *vVITElem, TWDHour *vWDHour)
    : TVITEM(vVITElem, vit_elem_items::NeedTwin(vVITElem->HITElem()->HITWDHour(vWDHour->Week->Index, vWDHour->Day->Index,
                                                                              vWDHour->Hour->Index),
                                                u"TVITElemWDHour.Create")) {}

TVITElem *TVITElemWDHour::VITElem() const { return static_cast<TVITElem *>(VITStation); }
THITElemWDHour *TVITElemWDHour::HITElemWDHour() const { return static_cast<THITElemWDHour *>(HIT); }
TWDHour *TVITElemWDHour::WDHour() const { return HITElemWDHour()->WDHour; }

// Changes are summed, so a lesson taken from the period and another put back net to 0, and
// BuildSelf恒常 then scores nothing.
void TVITElemWDHour::PriACCUM(const TPITElem *, const TWHour *, int dr) { 课数Change += dr; }

// Scores the forbidden-period rule from the count change alone, without reading the twin's
// lessons. That is why it belongs to the constant part and needs no matching unbuild. An early
// return leaves the change default-constructed.
void TVITElemWDHour::BuildSelf恒常() {
  TVITElem &st = *VITElem();
  const THITRules &ru = st.Rules();
  if (课数Change == 0 || !ru.On(TRuleNo::科目指定日节不排)) return;
  const TRG日节警戒表 *grid = st.Elem()->FCoursub->RG不排表();
  TYR yr = EType::G;
  const TWDHour &X = *WDHour();
  if (!grid || !grid->CheckDH(X.DHour, yr)) return;
  EV科目指定日节不排Change = GRU科目指定日节不排->CalcEVChange(HITShortInt(课数Change));
  // The factor follows the kind of the period's half-day, not that of the lesson. Scaling comes
  // before both sums, so the station total, the rule field and later the twin receive the same
  // scaled value.
  EV科目指定日节不排Change.Scale(st.VITO()->HITO()->Inst()->FQECSetting[X.DHour->Qob->Q].折算率);
  st.EVTotalChange.Plus(EV科目指定日节不排Change, ru.Strength(TRuleNo::科目指定日节不排), yr);
  st.Fields().EV科目指定日节不排Change.Plus(EV科目指定日节不排Change, 1, yr);
}

void TVITElemWDHour::ApplySelf() {
  THITElemWDHour &t = *HITElemWDHour();
  // The count moves into the twin even with the rule off; only the rule value depends on the
  // switch.
  t.课数 += 课数Change;
  if (VITElem()->Rules().On(TRuleNo::科目指定日节不排)) t.EV科目指定日节不排.Plus(EV科目指定日节不排Change, 1);
}

// ---- Segmenta item

TVITElemWDSegmenta::TVITElemWDSegmenta(TVITElem *_VITElem, TWDSegmenta *_WDSegmenta)
    : TVITEM(_VITElem, vit_elem_items::NeedTwin(_VITElem->HITElem()->HITWDSegmenta(_WDSegmenta->Week->Index,
                                                                                  _WDSegmenta->Day->Index,
                                                                                  _WDSegmenta->Segmenta->Index),
                                                u"TVITElemWDSegmenta.Create")) {
  const THITElemWDSegmenta &t = *HITElemWDSegmenta();
  // Both arrays take the twin's sizes, so one index addresses the same period or scan position in
  // the twin and in the change.
  ArrayHours_课数Change.assign(t.ArrayHours_课数.size(), 0);
  实际起位续长序列Change.assign(t.实际起位续长序列.size(), 0);
}

TVITElem *TVITElemWDSegmenta::VITElem() const { return static_cast<TVITElem *>(VITStation); }
THITElemWDSegmenta *TVITElemWDSegmenta::HITElemWDSegmenta() const { return static_cast<THITElemWDSegmenta *>(HIT); }
TWDSegmenta *TVITElemWDSegmenta::WDSegmenta() const { return HITElemWDSegmenta()->WDSegmenta; }

void TVITElemWDSegmenta::PriACCUM(const TParket *, const TDHour *Postime, int dr, const TPITElemWeek *PIT) {
  const int first = WDSegmenta()->Segmenta->HSection.Start;
  const int P = Postime->Hour->Index;
  // The plan item's hours are offsets from Postime, while the array counts from the segmenta's
  // first period. With first = 4, P = 5 and an hour index of 1, the change lands at 1 + 5 - 4 = 2.
  for (const THour *h : PIT->有课Hoururs) {
    const int at = h->Index + P - first;
    // A lesson reaching beyond the segmenta raises here instead of writing outside the array.
    if (at < 0 || at >= static_cast<int>(ArrayHours_课数Change.size())) ZoRaise(u"TVITElemWDSegmenta.PriACCUM"_s);
    ArrayHours_课数Change[static_cast<size_t>(at)] += dr;
  }
  课数Change += dr * PIT->课数();
  应有堂数Change += dr * PIT->堂数();
}

const std::vector<uint8_t> &TVITElemWDSegmenta::Calc起位续长序列After() {
  const THITElemWDSegmenta &t = *HITElemWDSegmenta();
  // Buffers of the thread, read within the call that asks for them.
  thread_local std::vector<uint8_t> FFlags, FAfter;
  FFlags.assign(t.ArrayHours_课数.size(), 0);
  FAfter.assign(t.实际起位续长序列.size(), 0);
  const size_t n = FFlags.size();
  // Flags are laid out in scan order, so the run lengths come out by scan position rather than by
  // period. Scanning backwards over 4 periods, position 0 reads period 3.
  const bool backwards = t.ScannedBackwards();
  for (size_t i = 0; i < n; ++i) {
    const size_t p = backwards ? n - 1 - i : i;
    // The period stays occupied while another lesson of the item is left there.
    FFlags[i] = t.ArrayHours_课数[p] + ArrayHours_课数Change[p] > 0 ? 1 : 0;
  }
  THITElemWDSegmenta::Calc起位续长(FFlags, FAfter);
  return FAfter;
}

// A run is counted at its start, the one position holding a non-zero length: {2, 0, 0, 1} has two
// runs.
int TVITElemWDSegmenta::Calc实有堂数After(std::span<const uint8_t> 实际起位续长序列After) const {
  return static_cast<int>(
      std::count_if(实际起位续长序列After.begin(), 实际起位续长序列After.end(), [](uint8_t x) { return x != 0; }));
}

namespace vit_elem_items {

// Build and unbuild both ask this one test, so exactly what was added to the station is taken out
// again.
bool Scores连堂(const TVITElem &st) {
  return st.Elem()->FCourse->Isnt自习() && st.Rules().On(TRuleNo::课素不得非法连堂);
}

}  // namespace vit_elem_items

// Stores differences from the twin as it stands now, which is why the result must be withdrawn and
// built again once another move changes that twin.
void TVITElemWDSegmenta::BuildSelf无常() {
  const THITElemWDSegmenta &t = *HITElemWDSegmenta();
  const std::vector<uint8_t> &S = Calc起位续长序列After();
  for (size_t i = 0; i < 实际起位续长序列Change.size(); ++i) 实际起位续长序列Change[i] = S[i] - t.实际起位续长序列[i];
  const int n = Calc实有堂数After(S);
  实有堂数Change = n - t.实有堂数;
  TVITElem &st = *VITElem();
  // The run changes above are stored even when this rule is not scored, because the half-day and
  // day items read them for their block lists.
  if (!vit_elem_items::Scores连堂(st)) return;
  // Compares the blocks due after the move with the runs found. With 2 due in the twin, a change
  // of -1 and one run left, the rule is evaluated on (1, 1), and the twin's present value is
  // subtracted.
  EV不得非法连堂Change =
      GRU课素不得非法连堂->CalcEV(HITByte(t.应有堂数 + 应有堂数Change), HITByte(n)) - t.EV不得非法连堂;
  st.Fields().EV不得非法连堂Change.Plus(EV不得非法连堂Change, 1);
  st.EVTotalChange.Plus(EV不得非法连堂Change, st.Rules().Strength(TRuleNo::课素不得非法连堂), EType::R);
}

// The station sums must be reduced before the change is cleared. The counts gathered by PriACCUM
// stay, since a later rebuild starts from them.
void TVITElemWDSegmenta::UnbuildSelf无常() {
  TVITElem &st = *VITElem();
  if (vit_elem_items::Scores连堂(st)) {
    st.Fields().EV不得非法连堂Change.Minus(EV不得非法连堂Change, 1);
    st.EVTotalChange.Minus(EV不得非法连堂Change, st.Rules().Strength(TRuleNo::课素不得非法连堂), EType::R);
  }
  EV不得非法连堂Change = TEVHaonao();
  实有堂数Change = 0;
  std::fill(实际起位续长序列Change.begin(), 实际起位续长序列Change.end(), 0);
}

void TVITElemWDSegmenta::ApplySelf() {
  THITElemWDSegmenta &t = *HITElemWDSegmenta();
  for (size_t i = 0; i < ArrayHours_课数Change.size(); ++i)
    t.ArrayHours_课数[i] = static_cast<uint8_t>(t.ArrayHours_课数[i] + ArrayHours_课数Change[i]);
  for (size_t i = 0; i < 实际起位续长序列Change.size(); ++i)
    t.实际起位续长序列[i] = static_cast<uint8_t>(t.实际起位续长序列[i] + 实际起位续长序列Change[i]);
  t.实有堂数 += 实有堂数Change;
  t.课数 += 课数Change;
  t.应有堂数 += 应有堂数Change;
  // Tests only the rule switch, not the self-study exception. For a self-study course the change
  // was never scored, so a default value is added.
  if (VITElem()->Rules().On(TRuleNo::课素不得非法连堂)) t.EV不得非法连堂.Plus(EV不得非法连堂Change, 1);
}

// ---- Half-day item

TVITElemWDKob::TVITElemWDKob(TVITElem *vVITElem, THITElemWDKob *vHIT) : TVITEM(vVITElem, vHIT) {}

TVITElem *TVITElemWDKob::VITElem() const { return static_cast<TVITElem *>(VITStation); }
THITElemWDKob *TVITElemWDKob::HITElemWDKob() const { return static_cast<THITElemWDKob *>(HIT); }
TWDKob *TVITElemWDKob::WDKob() const { return HITElemWDKob()->WDKob; }

// Build, unbuild and apply share this test; if they disagreed, the station or the twin would keep
// a value that was never matched.
bool TVITElemWDKob::Scored() const {
  const TVITElem &st = *VITElem();
  return st.Rules().On(TRuleNo::课素一天半天不多堂) && vit_elem_items::GateIn(st.Elem()->FRG一天半天不多堂, u'口');
}

const std::vector<uint8_t> &TVITElemWDKob::Calc各堂课数序列After() {
  std::vector<uint8_t> &seq = vit_elem_items::BlocksBuffer();
  seq.clear();
  // Reads the run changes of the station's segmenta items, so those have to be built before this
  // half-day is.
  vit_elem_items::AppendBlocksAfter(*VITElem(), WDKob()->WDSegmentas, seq);
  return seq;
}

void TVITElemWDKob::BuildSelf无常() {
  if (!Scored()) return;
  TVITElem &st = *VITElem();
  // The value after the move less the twin's present one. The same difference goes to the rule
  // field and, with strength and level, to the station total.
  EV正课不多堂Change = GRU课素一天半天不多堂->CalcEV(Calc各堂课数序列After()) - HITElemWDKob()->EV正课不多堂;
  st.Fields().EV一天半天不多堂Change.Plus(EV正课不多堂Change, 1);
  st.EVTotalChange.Plus(EV正课不多堂Change, st.Rules().Strength(TRuleNo::课素一天半天不多堂),
                        st.Elem()->FRG一天半天不多堂.Level);
}

void TVITElemWDKob::UnbuildSelf无常() {
  if (Scored()) {
    TVITElem &st = *VITElem();
    st.Fields().EV一天半天不多堂Change.Minus(EV正课不多堂Change, 1);
    st.EVTotalChange.Minus(EV正课不多堂Change, st.Rules().Strength(TRuleNo::课素一天半天不多堂),
                           st.Elem()->FRG一天半天不多堂.Level);
  }
  // Cleared after the subtraction above, which needs the old value.
  EV正课不多堂Change = TEVHaonao();
}

void TVITElemWDKob::ApplySelf() {
  if (Scored()) HITElemWDKob()->EV正课不多堂.Plus(EV正课不多堂Change, 1);
}

// ---- Day item

TVITElemWDay::TVITElemWDay(TVITElem *vVITElem, THITElemWDay *vHIT) : TVITEM(vVITElem, vHIT) {}

TVITElem *TVITElemWDay::VITElem() const { return static_cast<TVITElem *>(VITStation); }
THITElemWDay *TVITElemWDay::HITElemWDay() const { return static_cast<THITElemWDay *>(HIT); }
TWDay *TVITElemWDay::WDay() const { return HITElemWDay()->WDay; }

void TVITElemWDay::PriACCUM(const TParket *, const TDHour *, int dr, const TPITElemWeek *PIT) {
  // Only regular lessons count towards the day; for other kinds the item still exists but its
  // count change stays 0.
  if (PIT->PITO->Q() == QType::正) 正课数Change += dr * PIT->课数();
}

const std::vector<uint8_t> &TVITElemWDay::Calc各堂课数序列After() {
  std::vector<uint8_t> &seq = vit_elem_items::BlocksBuffer();
  seq.clear();
  vit_elem_items::AppendBlocksAfter(*VITElem(), WDay()->ArrayWDSegmentas, seq);
  return seq;
}

// The day's blocks can change while its count stays (a lesson moved within the day), so
// the blocks rule is scored whatever the count change; the count rules and the day flag
// give no change then.
void TVITElemWDay::BuildSelf无常() {
  TVITElem &st = *VITElem();
  const THITRules &ru = st.Rules();
  const TElem &e = *st.Elem();
  const THITElemWDay &t = *HITElemWDay();
  // A day going from 2 regular lessons to 0 has a flag change of 0 - 1 = -1, one going from 0 to 1
  // has +1, and one going from 2 to 3 has 0.
  const int after = t.正课数 + 正课数Change;
  日有正课标记Change = (after != 0 ? 1 : 0) - (t.正课数 != 0 ? 1 : 0);
  // The station's day total is the sum over its built day items, so a withdrawn day must give its
  // share back.
  st.有正课日数Change += 日有正课标记Change;
  if (ru.On(TRuleNo::课素一天半天不多堂) && vit_elem_items::GateIn(e.FRG一天半天不多堂, u'日')) {
    EV正课不多堂Change = GRU课素一天半天不多堂->CalcEV(Calc各堂课数序列After()) - t.EV正课不多堂;
    st.Fields().EV一天半天不多堂Change.Plus(EV正课不多堂Change, 1);
    st.EVTotalChange.Plus(EV正课不多堂Change, ru.Strength(TRuleNo::课素一天半天不多堂), e.FRG一天半天不多堂.Level);
  }
  if (ru.On(TRuleNo::课素一天安排节数上限) && e.FRG一天安排节数上限.Enabled()) {
    const TRuleGate &g = e.FRG一天安排节数上限;
    // The limit and the level come from the item's own gate, the strength from the rule set. The
    // limit is compared with the whole count after the move, not with the change.
    EV安排节数上限Change =
        GRU课素一天安排节数上限->CalcEV(HITByte(g.NWantAsInteger()), HITByte(after)) - t.EV安排节数上限;
    st.Fields().EV一天安排节数上限Change.Plus(EV安排节数上限Change, 1);
    st.EVTotalChange.Plus(EV安排节数上限Change, ru.Strength(TRuleNo::课素一天安排节数上限), g.Level);
  }
  if (ru.On(TRuleNo::课素一天安排节数下限) && e.FRG一天安排节数下限.Enabled()) {
    const TRuleGate &g = e.FRG一天安排节数下限;
    EV安排节数下限Change =
        GRU课素一天安排节数下限->CalcEV(HITByte(g.NWantAsInteger()), HITByte(after)) - t.EV安排节数下限;
    st.Fields().EV一天安排节数下限Change.Plus(EV安排节数下限Change, 1);
    st.EVTotalChange.Plus(EV安排节数下限Change, ru.Strength(TRuleNo::课素一天安排节数下限), g.Level);
  }
}

// Mirrors the build under the same switches and gates. The order among the rules is free, but
// every subtraction has to come before the resets at the end.
void TVITElemWDay::UnbuildSelf无常() {
  TVITElem &st = *VITElem();
  const THITRules &ru = st.Rules();
  const TElem &e = *st.Elem();
  if (ru.On(TRuleNo::课素一天安排节数上限) && e.FRG一天安排节数上限.Enabled()) {
    st.Fields().EV一天安排节数上限Change.Minus(EV安排节数上限Change, 1);
    st.EVTotalChange.Minus(EV安排节数上限Change, ru.Strength(TRuleNo::课素一天安排节数上限),
                           e.FRG一天安排节数上限.Level);
  }
  if (ru.On(TRuleNo::课素一天安排节数下限) && e.FRG一天安排节数下限.Enabled()) {
    st.Fields().EV一天安排节数下限Change.Minus(EV安排节数下限Change, 1);
    st.EVTotalChange.Minus(EV安排节数下限Change, ru.Strength(TRuleNo::课素一天安排节数下限),
                           e.FRG一天安排节数下限.Level);
  }
  if (ru.On(TRuleNo::课素一天半天不多堂) && vit_elem_items::GateIn(e.FRG一天半天不多堂, u'日')) {
    st.Fields().EV一天半天不多堂Change.Minus(EV正课不多堂Change, 1);
    st.EVTotalChange.Minus(EV正课不多堂Change, ru.Strength(TRuleNo::课素一天半天不多堂), e.FRG一天半天不多堂.Level);
  }
  // Taken out before the flag change is zeroed; the other way round the station would keep
  // counting this day.
  st.有正课日数Change -= 日有正课标记Change;
  日有正课标记Change = 0;
  EV正课不多堂Change = TEVHaonao();
  EV安排节数上限Change = TEVHaonao();
  EV安排节数下限Change = TEVHaonao();
}

void TVITElemWDay::ApplySelf() {
  THITElemWDay &t = *HITElemWDay();
  const TVITElem &st = *VITElem();
  const THITRules &ru = st.Rules();
  const TElem &e = *st.Elem();
  // The flag change was computed against the twin's count before this line, so adding both keeps
  // the twin's flag at 1 exactly when its count is non-zero.
  t.正课数 += 正课数Change;
  t.日有正课标记 += 日有正课标记Change;
  if (ru.On(TRuleNo::课素一天半天不多堂) && vit_elem_items::GateIn(e.FRG一天半天不多堂, u'日'))
    t.EV正课不多堂.Plus(EV正课不多堂Change, 1);
  if (ru.On(TRuleNo::课素一天安排节数上限) && e.FRG一天安排节数上限.Enabled()) t.EV安排节数上限.Plus(EV安排节数上限Change, 1);
  if (ru.On(TRuleNo::课素一天安排节数下限) && e.FRG一天安排节数下限.Enabled()) t.EV安排节数下限.Plus(EV安排节数下限Change, 1);
}
