/*
 * Counts how many classes have a course in each working period and scores that count against the
 * course's limit. Placed pieces first raise the counts through PriACCUM; EVGet then scores the
 * items into the station and adds the result to the root. Both steps add up, so EVClear must come
 * before a new EVGet. It leaves the counts in place.
 */
#include "engine/hito/hit_course.h"

#include "common/zo_fault.h"
#include "engine/hito/hit_cells.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_elem.h"
#include "engine/rules/rules_course.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"

using namespace Qt::StringLiterals;

THITCourseWDHour::THITCourseWDHour(THITCourse *vHITCourse, TWDHour *vWDHour)
    : THITEM(vHITCourse), WDHour(vWDHour) {}

THITCourse *THITCourseWDHour::HITCourse() const { return static_cast<THITCourse *>(HITStation); }

QString THITCourseWDHour::HITITLE() const { return HITCourse()->HITITLE() + u' ' + WDHour->Title(); }

void THITCourseWDHour::BuildSelf() {
  THITCourse &st = *HITCourse();
  const THITRules &ru = st.Rules();
  // The rule must be on and the course's gate enabled; IncParentEV tests the same two.
  const TRuleGate &g = st.Course->RG单时班数上限();
  if (!ru.On(TRuleNo::科目单时班数上限) || !g.Enabled()) return;
  EV单时班数上限 = GRU科目单时班数上限->CalcEV(HITWord(班数), g.NWantAsByte());
  st.EV单时班数上限.Plus(EV单时班数上限, 1);
  st.EVTotal.Plus(EV单时班数上限, ru.Strength(TRuleNo::科目单时班数上限), g.Level);
}

void THITCourseWDHour::EVClear() { EV单时班数上限 = TEVHaonao(); }

THITCourse::THITCourse(THITO *vHITO, TCourse *vCourse)
    : THITRootStation(vHITO), Course(vCourse) {
  HITAddWorkingWDHours(ArrayHITWDHours, this, vHITO->Calen(), *FShape);
}

QString THITCourse::HITITLE() const { return Course->Name(); }

void THITCourse::PriACCUM(const TParket *, const TDHour *Postime, const TPITCourse *PITCourse) {
  const int d = Postime->Day->Index;
  const int p = Postime->Hour->Index;
  for (const auto &e : PITCourse->PITWHoururs) {
    // Periods in a piece are relative to its start: start 2 and offset 1 give period 3. No item
    // means a period that is not working, which is a fault.
    THITCourseWDHour *i = HITWDHour(e.Key->Week->Index, d, p + e.Key->Hour->Index);
    if (!i) ZoRaise(u"THITCourse.PriACCUM"_s);
    i->班数 += e.Value->班数;
  }
}

void THITCourse::EVGet() {
  for (THITCourseWDHour &i : ArrayHITWDHours.Items()) i.BuildSelf();
  IncParentEV();
}

void THITCourse::EVClear() {
  EVTotal = TEVGeneral();
  EV单时班数上限 = TEVHaonao();
  for (THITCourseWDHour &i : ArrayHITWDHours.Items()) i.EVClear();
}

void THITCourse::IncParentEV() {
  THITO &root = *HITO();
  const TRuleGate &g = Course->RG单时班数上限();
  if (FRules->On(TRuleNo::科目单时班数上限) && g.Enabled()) root.EV科目单时班数上限.Plus(EV单时班数上限, 1, g.Level);
  root.EVTotal.Plus(EVTotal);
}
