// The course delta station and its period items.
#include "engine/vito/vit_course.h"

#include "common/zo_fault.h"
#include "engine/hito/hit_course.h"
#include "engine/hito/hito.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/pito/pit_elem.h"
#include "engine/rules/rules_course.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"

using namespace Qt::StringLiterals;

namespace vit_course {

// Finds the twin by the three indices of X. A missing twin raises a fault here, because
// HITCourseWDHour() and the methods built on it use HIT without testing it.
THITCourseWDHour *ItemTwin(TVITCourse *st, const TWDHour *X) {
  THITCourseWDHour *h = st->HITCourse()->HITWDHour(X->Week->Index, X->Day->Index, X->Hour->Index);
  if (!h) ZoRaise(u"TVITCourseWDHour.Create"_s);
  return h;
}

THITCourse *StationTwin(TVITO *VITO, TCourse *Course) {
  THITCourse *h = VITO->HITO()->HITCourses.Get(Course);
  if (!h) ZoRaise(u"TVITCourse.Create"_s);
  return h;
}

}  // namespace vit_course

// ---- Period item

TVITCourseWDHour::TVITCourseWDHour(TVITCourse *vVITCourse, TWDHour *vWDHour)
    : TVITEM(vVITCourse, vit_course::ItemTwin(vVITCourse, vWDHour)) {}

TVITCourse *TVITCourseWDHour::VITCourse() const { return static_cast<TVITCourse *>(VITStation); }
THITCourseWDHour *TVITCourseWDHour::HITCourseWDHour() const { return static_cast<THITCourseWDHour *>(HIT); }
TWDHour *TVITCourseWDHour::WDHour() const { return HITCourseWDHour()->WDHour; }

// The change is the score of the count after the move less the score the twin already stores. With
// 3 classes stored and a change of +2, CalcEV scores 5 and the stored score for 3 is taken off. It
// reads the twin before ApplySelf raises 班数; built afterwards, the move would count twice.
void TVITCourseWDHour::BuildSelf无常() {
  TVITCourse &st = *VITCourse();
  if (!st.Scored()) return;
  const TRuleGate &g = st.Course()->RG单时班数上限();
  const THITCourseWDHour &t = *HITCourseWDHour();
  EV单时班数上限Change = GRU科目单时班数上限->CalcEV(HITWord(t.班数 + 班数Change), g.NWantAsByte()) - t.EV单时班数上限;
  st.EV单时班数上限Change.Plus(EV单时班数上限Change, 1);
  st.EVTotalChange.Plus(EV单时班数上限Change, st.Rules().Strength(TRuleNo::科目单时班数上限), g.Level);
}

// Takes back the stored change instead of computing it again, so the station's sums lose exactly
// what was added even if 班数Change has moved since.
void TVITCourseWDHour::UnbuildSelf无常() {
  TVITCourse &st = *VITCourse();
  if (st.Scored()) {
    const TRuleGate &g = st.Course()->RG单时班数上限();
    st.EV单时班数上限Change.Minus(EV单时班数上限Change, 1);
    st.EVTotalChange.Minus(EV单时班数上限Change, st.Rules().Strength(TRuleNo::科目单时班数上限), g.Level);
  }
  EV单时班数上限Change = TEVHaonao();
}

// The count moves even when the rule is off; only the score depends on Scored().
void TVITCourseWDHour::ApplySelf() {
  THITCourseWDHour &t = *HITCourseWDHour();
  t.班数 += 班数Change;
  if (VITCourse()->Scored()) t.EV单时班数上限.Plus(EV单时班数上限Change, 1);
}

// ---- Station

TVITCourse::TVITCourse(TVITO *vVITO, TCourse *vCourse, TUnlinked u) : TVITStation(vVITO, vit_course::StationTwin(vVITO, vCourse), u) {}

TVITCourse::TVITCourse(TVITO *vVITO, TCourse *vCourse)
    : TVITStation(vVITO, vit_course::StationTwin(vVITO, vCourse)) {}

TVITCourse::~TVITCourse() { ArrayVITWDHours.Clear(); }

TCourse *TVITCourse::Course() const { return HITCourse()->Course; }
THITCourse *TVITCourse::HITCourse() const { return static_cast<THITCourse *>(HIT); }
TVITO *TVITCourse::VITO() const { return static_cast<TVITO *>(VITParent); }
const THITRules &TVITCourse::Rules() const { return VITO()->Rules(); }

// Building, unbuilding, applying and handing on all ask this, so the answer must stay the same
// between a build and its unbuild, or the sums keep a remainder.
bool TVITCourse::Scored() const {
  return Rules().On(TRuleNo::科目单时班数上限) && Course()->RG单时班数上限().Enabled();
}

TVITCourseWDHour *TVITCourse::FindVITWDHour(const TWDHour *k) const {
  return ArrayVITWDHours.Find([k](const TVITCourseWDHour &i) { return i.WDHour() == k; });
}

// A period gets one item at most, so pieces of one move that meet there add up in the same
// 班数Change.
TVITCourseWDHour *TVITCourse::GetVITWDHourCINF(TWDHour *k) {
  if (TVITCourseWDHour *i = FindVITWDHour(k)) return i;
  return ArrayVITWDHours.Add(std::make_unique<TVITCourseWDHour>(this, k));
}

// The week comes from the pattern's key, the day from Postime, and the period is Postime's plus
// the key's offset: period 2 with offset 1 gives 3. The sum must stay inside the day.
void TVITCourse::PriACCUM(const TParket *, const TDHour *Postime, int dr, const TPITCourse *PITCourse) {
  const TCalen &c = VITO()->HITO()->Calen();
  const int d = Postime->Day->Index;
  const int p = Postime->Hour->Index;
  for (const auto &e : PITCourse->PITWHoururs)
    GetVITWDHourCINF(c.ArrayWDHours()[e.Key->Week->Index][d][p + e.Key->Hour->Index])->PriACCUM(e.Value->班数, dr);
}

// Items come first, since each adds its score to the station sums that IncParentEV then passes to
// the root.
void TVITCourse::BuildInitially() {
  VITForEach([](TVITEM &i) { i.BuildInitially(); }, ArrayVITWDHours);
  CountOfSubDebuildeds = 0;
  SelfDebuilded = false;
  IncParentEV();
}

// IncParentEV adds the full sums, not a difference, so the old ones must already have been
// withdrawn through DecParentEV.
void TVITCourse::ReBuild() {
  VITForEach([](TVITEM &i) { i.ReBuild(); }, ArrayVITWDHours);
  SelfDebuilded = false;
  IncParentEV();
  VITParent->CountOfSubDebuildeds -= 1;
}

void TVITCourse::DebuildMates() {
  DebuildMatesOf(ArrayVITWDHours);
}

void TVITCourse::Apply() {
  VITForEach([](TVITEM &i) { i.Apply(); }, ArrayVITWDHours);
  ApplySelf();
}

void TVITCourse::ApplySelf() {
  THITCourse &t = *HITCourse();
  if (Scored()) t.EV单时班数上限.Plus(EV单时班数上限Change, 1);
  t.EVTotal.Plus(EVTotalChange);
}

// The level goes with the rule's own sum only, because the items already put strength and level
// into EVTotalChange.
void TVITCourse::HandOn(double sign) {
  TVITO &root = *VITO();
  if (Scored()) root.Fields().EV科目单时班数上限Change.Plus(EV单时班数上限Change, sign, Course()->RG单时班数上限().Level);
  root.EVTotalChange.Plus(EVTotalChange, sign);
}

void TVITCourse::IncParentEV() { HandOn(1); }
void TVITCourse::DecParentEV() { HandOn(-1); }

TVITEM *TVITCourse::WithdrawableItem(int k) { return VITWithdrawableAt(k, ArrayVITWDHours); }

void TVITCourse::FoldSelf() {
  VITFoldItems(*this, FRecord);
}

// VarState carries the score change but not 班数Change, so the counts are regained by replaying the
// pieces into a scratch station. Pieces without this course are skipped.
void TVITCourse::UnfoldSelf() {
  TVITCourse scratch(VITO(), Course(), TUnlinked{});
  VITUnfoldItems(*this, scratch, FRecord, [&](const TParket *p, const TDHour *at, int dr) {
    if (const TPITCourse *pit = p->FPatt->FPITObj->PITCourses().Get(Course())) scratch.PriACCUM(p, at, dr, pit);
  });
}
