// The delta station of a group of mutually exclusive teachers and its period items.
#include "engine/vito/vit_tmx.h"

#include <algorithm>

#include "common/zo_fault.h"
#include "engine/exclusions/tmx.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hit_tmx.h"
#include "engine/hito/hito.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/pito/pit_res.h"
#include "engine/rules/rules_teacher_time.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// The matching entry is found by pointer in a linear scan. Both the twin's copied counts and the
// move's changes are merged here, so n may be negative.
void VITMergeTeacherCount(TVITTeacherCounts &counts, TTeacher *Teacher, int n) {
  auto it = std::find_if(counts.begin(), counts.end(), [Teacher](const auto &p) { return p.first == Teacher; });
  if (it == counts.end()) {
    if (n != 0) counts.emplace_back(Teacher, n);
    return;
  }
  it->second += n;
  // Zero entries have to go because the list's size is later read as the number of teachers
  // present. A teacher taken out (-1) and put back (+1) at the same period leaves no entry.
  if (it->second == 0) counts.erase(it);
}

namespace vit_tmx {

// Called while the base class is being initialised, so a group without an evaluation station
// raises before any part of the delta station is used.
THITTmx *StationTwin(TVITO *VITO, TTmx *Tmx) {
  THITTmx *h = VITO->HITO()->HITTmxs.Get(Tmx);
  if (!h) ZoRaise(u"TVITTmx.Create"_s);
  return h;
}

THITTmx互斥WDHour *ItemTwin(TVITTmx *st, const TWDHour *X) {
  THITTmx互斥WDHour *h = st->HITTmx()->HIT互斥WDHour(X->Week->Index, X->Day->Index, X->Hour->Index);
  if (!h) ZoRaise(u"TVITTmx互斥WDHour.Create"_s);
  return h;
}

}  // namespace vit_tmx

// ---- Period item

TVITTmx互斥WDHour::TVITTmx互斥WDHour(TVITTmx *vVITTmx, TWDHour *vWDHour)
    : TVITEM(vVITTmx, vit_tmx::ItemTwin(vVITTmx, vWDHour)) {}

TVITTmx *TVITTmx互斥WDHour::VITTmx() const { return static_cast<TVITTmx *>(VITStation); }
THITTmx互斥WDHour *TVITTmx互斥WDHour::HITTmx互斥WDHour() const { return static_cast<THITTmx互斥WDHour *>(HIT); }
TWDHour *TVITTmx互斥WDHour::WDHour() const { return HITTmx互斥WDHour()->WDHour; }

// The same item takes the counts of several pieces: dr is -1 for a piece leaving and +1 for one
// arriving, so 2 lessons leaving add -2.
void TVITTmx互斥WDHour::PriACCUM(const TPITTmxWHour *PIT, int dr) {
  for (const auto &t : PIT->Teachers_现身数) VITMergeTeacherCount(Teachers_现身数Change, t.Key, dr * t.Value);
}

// Works on a copy, so the twin keeps its state until ApplySelf. With A:1, B:1 in the twin and
// changes A:-1, C:+1, the result is B:1, C:1.
TVITTeacherCounts TVITTmx互斥WDHour::GetTeachersAfter() const {
  TVITTeacherCounts r = HITTmx互斥WDHour()->Teachers_现身数;
  for (const auto &c : Teachers_现身数Change) VITMergeTeacherCount(r, c.first, c.second);
  return r;
}

namespace vit_tmx {

// Lesson counts play no part, only who is present: importances 1 and 3 give 2, and an empty list
// gives 0.
float 相逢权重(const TVITTeacherCounts &present) {
  float sum = 0;
  for (const auto &p : present) sum += p.first->FImportance.Value;
  return sum / 2;
}

}  // namespace vit_tmx

float TVITTmx互斥WDHour::Calc相逢权重After() const { return vit_tmx::相逢权重(GetTeachersAfter()); }

// The change is the value for the teachers after the move minus the value the twin holds, so it
// must be worked out before ApplySelf alters the twin.
void TVITTmx互斥WDHour::BuildSelf无常() {
  TVITTmx &st = *VITTmx();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::教师指定日节互斥)) return;
  const TVITTeacherCounts after = GetTeachersAfter();
  // Scores the number of different teachers present, not their lessons: A:2, B:1 counts as 2.
  TEVHaonao v = GRU教师指定日节互斥->CalcEV(HITShortInt(static_cast<int>(after.size())));
  v.Scale(vit_tmx::相逢权重(after));
  const THITTmx互斥WDHour &t = *HITTmx互斥WDHour();
  EV教师指定日节互斥Change = v - t.EV教师指定日节互斥;
  // The level of this day-period weights only what goes into the station's sums; the item keeps
  // its own change unweighted.
  const EType level = st.Tmx()->RG互斥日节表().GetDH(WDHour()->DHour);
  st.EV教师指定日节互斥Change.Plus(EV教师指定日节互斥Change, level);
  st.EVTotalChange.Plus(EV教师指定日节互斥Change, ru.Strength(TRuleNo::教师指定日节互斥), level);
}

// Takes back from the station what BuildSelf无常 added, with the same level and strength. The item's
// change is reset last because the subtraction still needs it.
void TVITTmx互斥WDHour::UnbuildSelf无常() {
  TVITTmx &st = *VITTmx();
  const THITRules &ru = st.Rules();
  if (ru.On(TRuleNo::教师指定日节互斥)) {
    const EType level = st.Tmx()->RG互斥日节表().GetDH(WDHour()->DHour);
    st.EV教师指定日节互斥Change.Minus(EV教师指定日节互斥Change, level);
    st.EVTotalChange.Minus(EV教师指定日节互斥Change, ru.Strength(TRuleNo::教师指定日节互斥), level);
  }
  EV教师指定日节互斥Change = TEVHaonao();
}

// Adds the counted lessons to the twin's teachers and the unweighted change to its value, so the
// twin then holds the state after the move.
void TVITTmx互斥WDHour::ApplySelf() {
  THITTmx互斥WDHour &t = *HITTmx互斥WDHour();
  for (const auto &c : Teachers_现身数Change) t.AddTeacher(c.first, c.second);
  if (EV教师指定日节互斥Change.Having()) t.EV教师指定日节互斥.Plus(EV教师指定日节互斥Change, 1);
}

// ---- Station

TVITTmx::TVITTmx(TVITO *vVITO, TTmx *vTmx, TUnlinked u) : TVITStation(vVITO, vit_tmx::StationTwin(vVITO, vTmx), u) {}

TVITTmx::TVITTmx(TVITO *vVITO, TTmx *vTmx) : TVITStation(vVITO, vit_tmx::StationTwin(vVITO, vTmx)) {}

TVITTmx::~TVITTmx() { ArrayVIT互斥WDHours.Clear(); }

TTmx *TVITTmx::Tmx() const { return HITTmx()->Tmx; }
THITTmx *TVITTmx::HITTmx() const { return static_cast<THITTmx *>(HIT); }
TVITO *TVITTmx::VITO() const { return static_cast<TVITO *>(VITParent); }
const THITRules &TVITTmx::Rules() const { return VITO()->Rules(); }

TVITTmx互斥WDHour *TVITTmx::FindVIT互斥WDHour(const TWDHour *k) const {
  return ArrayVIT互斥WDHours.Find([k](const TVITTmx互斥WDHour &i) { return i.WDHour() == k; });
}

TVITTmx互斥WDHour *TVITTmx::GetVIT互斥WDHourCINF(TWDHour *k) {
  if (TVITTmx互斥WDHour *i = FindVIT互斥WDHour(k)) return i;
  return ArrayVIT互斥WDHours.Add(std::make_unique<TVITTmx互斥WDHour>(this, k));
}

void TVITTmx::PriACCUM(const TParket *, const TDHour *Postime, int dr, const TPITTmx *PITTmx) {
  const TCalen &c = VITO()->HITO()->Calen();
  THITTmx &twin = *HITTmx();
  const int d = Postime->Day->Index;
  const int p = Postime->Hour->Index;
  for (const auto &e : PITTmx->PITWHoururs) {
    const int w = e.Key->Week->Index;
    // The pattern's hour is an offset from the start: a piece starting at hour index 2 has its
    // pattern hour 1 at index 3. The week comes from the pattern, the day from the start.
    const int h = p + e.Key->Hour->Index;
    // Lessons outside the group's marked day-periods (where the twin keeps no item) make none.
    if (!twin.HIT互斥WDHour(w, d, h)) continue;
    // The twin was checked above because creating an item for a period without one raises.
    GetVIT互斥WDHourCINF(c.ArrayWDHours()[w][d][h])->PriACCUM(e.Value.get(), dr);
  }
}

// Items build first, since they fill the station's sums; only then can IncParentEV hand those sums
// to the root.
void TVITTmx::BuildInitially() {
  VITForEach([](TVITEM &i) { i.BuildInitially(); }, ArrayVIT互斥WDHours);
  CountOfSubDebuildeds = 0;
  SelfDebuilded = false;
  IncParentEV();
}

// Meant for a withdrawn station only: it adds the sums to the root again and lowers the root's
// count of withdrawn children by one.
void TVITTmx::ReBuild() {
  VITForEach([](TVITEM &i) { i.ReBuild(); }, ArrayVIT互斥WDHours);
  SelfDebuilded = false;
  IncParentEV();
  VITParent->CountOfSubDebuildeds -= 1;
}

void TVITTmx::DebuildMates() {
  DebuildMatesOf(ArrayVIT互斥WDHours);
}

void TVITTmx::Apply() {
  VITForEach([](TVITEM &i) { i.Apply(); }, ArrayVIT互斥WDHours);
  ApplySelf();
}

void TVITTmx::ApplySelf() {
  THITTmx &t = *HITTmx();
  t.EVTotal.Plus(EVTotalChange);
  if (EV教师指定日节互斥Change.Having()) t.EV教师指定日节互斥.Plus(EV教师指定日节互斥Change);
}

// Adding and taking back share this path, so DecParentEV cancels IncParentEV only while the
// station's sums are unchanged between the two.
void TVITTmx::HandOn(double sign) {
  TVITO &root = *VITO();
  if (EV教师指定日节互斥Change.Having()) root.Fields().EV教师指定日节互斥Change.Plus(EV教师指定日节互斥Change, sign);
  root.EVTotalChange.Plus(EVTotalChange, sign);
}

void TVITTmx::IncParentEV() { HandOn(1); }
void TVITTmx::DecParentEV() { HandOn(-1); }

TVITEM *TVITTmx::WithdrawableItem(int k) { return VITWithdrawableAt(k, ArrayVIT互斥WDHours); }

void TVITTmx::FoldSelf() {
  VITFoldItems(*this, FRecord);
}

void TVITTmx::UnfoldSelf() {
  // The scratch station is built through the unlinked constructor and counts the pieces again, so
  // the lesson counts can be recovered without storing them. Pieces whose pattern has no entry for
  // this group are skipped.
  TVITTmx scratch(VITO(), Tmx(), TUnlinked{});
  VITUnfoldItems(*this, scratch, FRecord, [&](const TParket *p, const TDHour *at, int dr) {
    if (const TPITTmx *pit = p->FPatt->FPITObj->PITTmxs().Get(Tmx())) scratch.PriACCUM(p, at, dr, pit);
  });
}
