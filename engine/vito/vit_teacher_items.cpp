// The time-slot items of the teacher delta station: period, segment, half-day, day and
// meal-break items.
#include <algorithm>
#include <utility>

#include "common/zo_fault.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_grid.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_teacher.h"
#include "engine/pito/pito.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace vit_teacher_items {

// The item constructors call this in their initialiser lists, so a missing twin raises before the
// base class receives its pointer.
template <class T>
T *NeedTwin(T *twin, const char16_t *where) {
  if (!twin) ZoRaise(QString::fromUtf16(where));
  return twin;
}

// The counts after the move (base + change) as the bytes a formula takes, in a buffer
// of the thread that the next call refills.
std::span<const uint8_t> Bytes(std::span<const int> base, std::span<const int> change) {
  thread_local std::vector<uint8_t> buffer;
  buffer.resize(base.size());
  // A change array shorter than the base counts as 0 beyond its end: base {3, 1} with change {−1}
  // gives {2, 1}.
  for (size_t i = 0; i < base.size(); ++i) buffer[i] = HITByte(base[i] + (i < change.size() ? change[i] : 0));
  return buffer;
}

// Works like Bytes but for formulas that take signed values. Its buffer is separate from that of
// Bytes, yet a second call of this function on the same thread overwrites the first result.
std::span<const int8_t> ShortInts(std::span<const int> base, std::span<const int> change) {
  thread_local std::vector<int8_t> buffer;
  buffer.resize(base.size());
  for (size_t i = 0; i < base.size(); ++i) buffer[i] = HITShortInt(base[i] + (i < change.size() ? change[i] : 0));
  return buffer;
}

// Stops at the shorter of the two arrays. With dr = −1, a piece holding {2, 0, 1} turns {0, 0, 0}
// into {−2, 0, −1}.
void AddScaled(std::span<int> to, std::span<const int> from, int dr) {
  for (size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] += dr * from[i];
}

void AddInto(std::span<int> to, std::span<const int> change) {
  for (size_t i = 0; i < to.size() && i < change.size(); ++i) to[i] += change[i];
}

// Whether the campus rule is judged by this kind of item (mode 口: half-days, 日: days).
bool CampusRuleIn(const TVITTeacher &st, char16_t mode) {
  const TRuleGate &g = st.Teacher()->FRG一天半天不多校;
  // The gate has a single mode, so a campus change is scored by the half-day items or by the day
  // items, not by both. Build and unbuild both ask this question, so its answer must stay the same
  // between them.
  return st.Rules().On(TRuleNo::教师一天半天不多校) && st.HITTeacher()->多校() && g.Enabled() && g.Mode == QChar(mode);
}

// +1 when a count becomes non-zero, −1 when it falls to zero, else 0.
int MarkChange(int before, int after) { return (after != 0 ? 1 : 0) - (before != 0 ? 1 : 0); }

// Moves one entry of e from `from` to nowhere, or records it in `to`.
template <class V>
void CancelOrAdd(V &from, V &to, TElem *e) {
  // One entry is erased per call, so an element listed twice needs two opposite moves to
  // disappear.
  auto it = std::find(from.begin(), from.end(), e);
  if (it != from.end())
    from.erase(it);
  else
    to.push_back(e);
}

}  // namespace vit_teacher_items

// ---- Period item

TVITTeacherWDHour::TVITTeacherWDHour(TVITTeacher *vVITTeacher, TWDHour *vWDHour)
    : TVITEM(vVITTeacher, vit_teacher_items::NeedTwin(vVITTeacher->HITTeacher()->HITWDHour(
                                                          vWDHour->Week->Index, vWDHour->Day->Index, vWDHour->Hour->Index),
                                                      u"TVITTeacherWDHour.Create")) {}

// This cast and the next are unchecked. They hold because the constructor passes a teacher station
// and the period twin it looked up.
TVITTeacher *TVITTeacherWDHour::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }
THITTeacherWDHour *TVITTeacherWDHour::HITTeacherWDHour() const { return static_cast<THITTeacherWDHour *>(HIT); }
TWDHour *TVITTeacherWDHour::WDHour() const { return HITTeacherWDHour()->WDHour; }

void TVITTeacherWDHour::PriACCUM(const TPITTeacherWHour *PIT, int dr) {
  // An element taken out first cancels an earlier addition and is otherwise noted as removed;
  // putting one in works the other way round. Removing e and returning it to the same period
  // therefore leaves both lists as they were.
  for (TElem *e : PIT->Elems) {
    if (dr < 0)
      vit_teacher_items::CancelOrAdd(Elems增, Elems减, e);
    else
      vit_teacher_items::CancelOrAdd(Elems减, Elems增, e);
  }
  // The lesson count is kept apart from the element lists, because it comes from the piece and not
  // from the number of entries.
  课数Change += dr * PIT->课数;
}

std::vector<TElem *> TVITTeacherWDHour::CalcElemsAfter() const {
  std::vector<TElem *> r;
  // The twin's list is copied without the removed elements and is itself left alone: twin {a, b}
  // with a removed and c added gives {b, c}.
  for (TElem *e : HITTeacherWDHour()->Elems)
    if (std::find(Elems减.begin(), Elems减.end(), e) == Elems减.end()) r.push_back(e);
  r.insert(r.end(), Elems增.begin(), Elems增.end());
  return r;
}

void TVITTeacherWDHour::BuildSelf恒常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TWDHour &X = *WDHour();
  if (ru.On(TRuleNo::教师指定日节不排)) {
    TYR yr = EType::G;
    if (st.Teacher()->FRG不排表->CheckDH(X.DHour, yr)) {
      // This value is computed from the change in lessons alone, without the twin's old value.
      // That is why it can be built apart from the rules in BuildSelf无常, which compare whole
      // states.
      EV指定日节不排Change = GRU教师指定日节不排->CalcEVChange(HITShortInt(课数Change));
      st.Fields().EV指定日节不排Change.Plus(EV指定日节不排Change, yr);
      st.EVTotalChange.Plus(EV指定日节不排Change, ru.Strength(TRuleNo::教师指定日节不排), yr);
    }
  }
  // Counted whether or not the rule above is on, since it feeds a station count and not this
  // item's own value.
  if (X.Hour->师同嫌) st.同嫌时间课数Change += 课数Change;
}

void TVITTeacherWDHour::BuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const THITTeacherWDHour &twin = *HITTeacherWDHour();
  const TWDHour &X = *WDHour();
  if (ru.On(TRuleNo::教师指定周日节预排)) {
    const TWDHValue *v = nullptr;
    // CheckWDH both tells whether the period has an entry and supplies v, so v may be read only
    // inside this branch.
    if (st.Teacher()->FRG预排表->CheckWDH(X.Week->Index, X.Day->Index, X.Hour->Index, v)) {
      // The rule looks at which elements stand in the period, not at how many, so it needs the
      // full list after the move.
      EV指定周日节预排Change = GRU教师指定周日节预排->CalcEV(v->Course, v->Obj, CalcElemsAfter()) - twin.EV指定周日节预排;
      st.Fields().EV指定周日节预排Change.Plus(EV指定周日节预排Change, 1);
      st.EVTotalChange.Plus(EV指定周日节预排Change, ru.Strength(TRuleNo::教师指定周日节预排), EType::R);
    }
  }
  if (ru.On(TRuleNo::教师单时课数禁超一)) {
    // The whole count is judged, not the change: a twin count of 1 with a change of +1 is scored
    // as 2, and then the twin's old value is subtracted.
    EV单时课数禁超一Change = GRU教师单时课数禁超一->CalcEV(HITByte(twin.课数 + 课数Change)) - twin.EV单时课数禁超一;
    st.Fields().EV单时课数禁超一Change.Plus(EV单时课数禁超一Change, 1);
    st.EVTotalChange.Plus(EV单时课数禁超一Change, ru.Strength(TRuleNo::教师单时课数禁超一), EType::R);
  }
}

void TVITTeacherWDHour::UnbuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  if (ru.On(TRuleNo::教师单时课数禁超一)) {
    st.Fields().EV单时课数禁超一Change.Minus(EV单时课数禁超一Change, 1);
    st.EVTotalChange.Minus(EV单时课数禁超一Change, ru.Strength(TRuleNo::教师单时课数禁超一), EType::R);
  }
  // A period without an entry in the table left this change empty, so testing the change replaces
  // a second table lookup.
  if (ru.On(TRuleNo::教师指定周日节预排) && EV指定周日节预排Change.Having()) {
    st.Fields().EV指定周日节预排Change.Minus(EV指定周日节预排Change, 1);
    st.EVTotalChange.Minus(EV指定周日节预排Change, ru.Strength(TRuleNo::教师指定周日节预排), EType::R);
  }
  // The changes are cleared after they have been subtracted, so that a later build starts from
  // empty values. EV指定日节不排Change is not touched here, because BuildSelf恒常 made it.
  EV单时课数禁超一Change = TEVHaonao();
  EV指定周日节预排Change = TEVHaonao();
}

void TVITTeacherWDHour::ApplySelf() {
  THITTeacherWDHour &t = *HITTeacherWDHour();
  const THITRules &ru = VITTeacher()->Rules();
  // One occurrence goes for each entry of Elems减, and an element that is not found is passed over.
  // Additions follow, so the twin ends up with the content that CalcElemsAfter described.
  for (TElem *e : Elems减) {
    auto it = std::find(t.Elems.begin(), t.Elems.end(), e);
    if (it != t.Elems.end()) t.Elems.erase(it);
  }
  t.Elems.insert(t.Elems.end(), Elems增.begin(), Elems增.end());
  t.课数 += 课数Change;
  if (ru.On(TRuleNo::教师单时课数禁超一)) t.EV单时课数禁超一.Plus(EV单时课数禁超一Change, 1);
  if (ru.On(TRuleNo::教师指定周日节预排)) t.EV指定周日节预排.Plus(EV指定周日节预排Change, 1);
  // This change stems from BuildSelf恒常 and the two above from BuildSelf无常, so both must have run
  // before the move is applied.
  if (ru.On(TRuleNo::教师指定日节不排)) t.EV指定日节不排.Plus(EV指定日节不排Change, 1);
}

// ---- Segment item

TVITTeacherWDSegment::TVITTeacherWDSegment(TVITTeacher *vVITTeacher, TWDSegment *vWDSegment)
    : TVITEM(vVITTeacher,
             vit_teacher_items::NeedTwin(vVITTeacher->HITTeacher()->HITWDSegment(
                                             vWDSegment->Week->Index, vWDSegment->Day->Index, vWDSegment->Segment->Index),
                                         u"TVITTeacherWDSegment.Create")) {
  // The change array gets the twin's size, so one index means the same period in both;
  // CalcHours课数After relies on this and does no bounds check of its own.
  ArrayHours_课数Change.assign(HITTeacherWDSegment()->ArrayHours_课数.size(), 0);
}

TVITTeacher *TVITTeacherWDSegment::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }
THITTeacherWDSegment *TVITTeacherWDSegment::HITTeacherWDSegment() const {
  return static_cast<THITTeacherWDSegment *>(HIT);
}
TWDSegment *TVITTeacherWDSegment::WDSegment() const { return HITTeacherWDSegment()->WDSegment; }

void TVITTeacherWDSegment::PriACCUM(const TPITTeacherWeek *PIT, int dr, int Start) {
  const int first = WDSegment()->Segment->HSection.Start;
  for (const auto &wh : PIT->PITWHoururs) {
    // A piece lies inside one segmenta, hence inside its segment.
    const int at = Start + wh.Key->Index - first;
    if (at < 0 || at >= static_cast<int>(ArrayHours_课数Change.size())) ZoRaise(u"TVITTeacherWDSegment.PriACCUM"_s);
    // A period of the piece counts once here, however many elements it holds, whereas the day item
    // counts the elements.
    ArrayHours_课数Change[static_cast<size_t>(at)] += dr;
  }
}

std::span<const int> TVITTeacherWDSegment::CalcHours课数After() const {
  const std::vector<int> &base = HITTeacherWDSegment()->ArrayHours_课数;
  // The returned span points into this thread's buffer, which the next call for any segment item
  // overwrites. Code run during the trip walk must therefore not call this method again.
  thread_local std::vector<int> r;
  r.resize(base.size());
  for (size_t i = 0; i < base.size(); ++i) r[i] = base[i] + ArrayHours_课数Change[i];
  return r;
}

template <class F>
int TVITTeacherWDSegment::GetTripsAfter(F &&OnTrip) const {
  // The twin class's own trip splitter runs on the counts after the move, so trips before and
  // after are told apart by the same logic.
  return THITTeacherWDSegment::GetTrips(CalcHours课数After(), std::forward<F>(OnTrip));
}

void TVITTeacherWDSegment::BuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher();
  const THITTeacherWDSegment &twin = *HITTeacherWDSegment();
  // The limit is chosen by the half-day the segment belongs to, so segments of different halves
  // can have different limits.
  const TRuleGate &trip = t.FRG单趟课数上限[WDSegment()->Segment->Kob->K];
  const bool tripOn = ru.On(TRuleNo::教师单趟课数上限) && trip.Enabled();
  TEVHaonao sum;
  // One walk yields both results: n, the number of trips, and sum, the values of the single trips
  // added up. For trips of 3 and 2 lessons the formula runs twice, once with 3 and once with 2.
  const int n = GetTripsAfter([&](int lessons) {
    if (tripOn) sum.Plus(GRU教师单趟课数上限->CalcEV(trip.NWantAsByte(), HITByte(lessons)), 1);
  });
  // The trip change is kept even with both rules off, because the station totals it for its own
  // use.
  趟数Change = n - twin.趟数;
  st.趟数Change += 趟数Change;
  if (tripOn) {
    EV单趟课数上限Change = sum - twin.EV单趟课数上限;
    st.Fields().EV单趟课数上限Change.Plus(EV单趟课数上限Change, trip.Level);
    st.EVTotalChange.Plus(EV单趟课数上限Change, ru.Strength(TRuleNo::教师单趟课数上限), trip.Level);
  }
  const TRuleGate &trips = t.FRG区间不多趟;
  if (ru.On(TRuleNo::教师区间不多趟) && trips.Enabled()) {
    // This rule judges the number of trips, while the one above judges their lengths, so a move
    // can change one value and not the other.
    EV区间不多趟Change = GRU教师区间不多趟->CalcEV(HITByte(n)) - twin.EV区间不多趟;
    st.Fields().EV区间不多趟Change.Plus(EV区间不多趟Change, 1);
    st.EVTotalChange.Plus(EV区间不多趟Change, ru.Strength(TRuleNo::教师区间不多趟), trips.Level);
  }
}

void TVITTeacherWDSegment::UnbuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher();
  const TRuleGate &trips = t.FRG区间不多趟;
  // The gates are tested just as in BuildSelf无常; if a test differed, an amount would be taken out
  // that was not put in, or would stay behind.
  if (ru.On(TRuleNo::教师区间不多趟) && trips.Enabled()) {
    st.Fields().EV区间不多趟Change.Minus(EV区间不多趟Change, 1);
    st.EVTotalChange.Minus(EV区间不多趟Change, ru.Strength(TRuleNo::教师区间不多趟), trips.Level);
  }
  const TRuleGate &trip = t.FRG单趟课数上限[WDSegment()->Segment->Kob->K];
  if (ru.On(TRuleNo::教师单趟课数上限) && trip.Enabled()) {
    st.Fields().EV单趟课数上限Change.Minus(EV单趟课数上限Change, trip.Level);
    st.EVTotalChange.Minus(EV单趟课数上限Change, ru.Strength(TRuleNo::教师单趟课数上限), trip.Level);
  }
  // The station gives back the trip change before the item's copy is zeroed. The period counts in
  // ArrayHours_课数Change stay, since PriACCUM maintains them.
  st.趟数Change -= 趟数Change;
  趟数Change = 0;
  EV区间不多趟Change = TEVHaonao();
  EV单趟课数上限Change = TEVHaonao();
}

void TVITTeacherWDSegment::ApplySelf() {
  THITTeacherWDSegment &t = *HITTeacherWDSegment();
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &teacher = *st.Teacher();
  // The twin's period counts and its trip count must move together, as the next move takes both as
  // its starting point.
  vit_teacher_items::AddInto(t.ArrayHours_课数, ArrayHours_课数Change);
  t.趟数 += 趟数Change;
  if (ru.On(TRuleNo::教师单趟课数上限) && teacher.FRG单趟课数上限[WDSegment()->Segment->Kob->K].Enabled())
    t.EV单趟课数上限.Plus(EV单趟课数上限Change, 1);
  if (ru.On(TRuleNo::教师区间不多趟) && teacher.FRG区间不多趟.Enabled()) t.EV区间不多趟.Plus(EV区间不多趟Change, 1);
}

// ---- Half-day item

TVITTeacherWDKob::TVITTeacherWDKob(TVITTeacher *vVITTeacher, TWDKob *vWDKob)
    : TVITEM(vVITTeacher, vit_teacher_items::NeedTwin(vVITTeacher->HITTeacher()->HITWDKob(
                                                          vWDKob->Week->Index, vWDKob->Day->Index, vWDKob->Kob->K),
                                                      u"TVITTeacherWDKob.Create")) {
  // Sized like the twin's campus counts, so an index stands for the same campus in both arrays.
  Array校区课数Changes.assign(HITTeacherWDKob()->Array校区课数s.size(), 0);
}

TVITTeacher *TVITTeacherWDKob::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }
THITTeacherWDKob *TVITTeacherWDKob::HITTeacherWDKob() const { return static_cast<THITTeacherWDKob *>(HIT); }
TWDKob *TVITTeacherWDKob::WDKob() const { return HITTeacherWDKob()->WDKob; }

void TVITTeacherWDKob::PriACCUM(const TPITTeacherWeek *PIT, int dr, bool Counts) {
  // Counts decides whether the piece's lessons enter the weighed count; the campus counts below
  // take the piece in either case.
  if (Counts) 课数当作Change += dr * PIT->课数;
  vit_teacher_items::AddScaled(Array校区课数Changes, PIT->Array校区课数s, dr);
}

void TVITTeacherWDKob::BuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher();
  const THITTeacherWDKob &twin = *HITTeacherWDKob();
  // A half-day with 2 lessons that loses both has after = 0 and a mark change of −1, so the
  // station's number of occupied half-days drops by one.
  const int after = twin.课数当作 + 课数当作Change;
  口有课标记当作Change = vit_teacher_items::MarkChange(twin.课数当作, after);
  st.有课口数当作Change += 口有课标记当作Change;
  const TRuleGate &g = t.FRG单口课数上限[WDKob()->Kob->K];
  // The gate belongs to this half of the day, and the limit is compared with the count after the
  // move.
  if (ru.On(TRuleNo::教师单口课数上限) && g.Enabled()) {
    EV单口课数上限Change = GRU教师单口课数上限->CalcEV(g.NWantAsByte(), HITByte(after)) - twin.EV单口课数上限;
    st.Fields().EV单口课数上限Change.Plus(EV单口课数上限Change, g.Level);
    st.EVTotalChange.Plus(EV单口课数上限Change, ru.Strength(TRuleNo::教师单口课数上限), g.Level);
  }
  if (vit_teacher_items::CampusRuleIn(st, u'口')) {
    EV避免多校区Change =
        GRU教师一天半天不多校->CalcEV(vit_teacher_items::Bytes(twin.Array校区课数s, Array校区课数Changes)) -
        twin.EV避免多校区;
    st.Fields().EV一天半天不多校Change.Plus(EV避免多校区Change, 1);
    st.EVTotalChange.Plus(EV避免多校区Change, ru.Strength(TRuleNo::教师一天半天不多校), t.FRG一天半天不多校.Level);
  }
}

void TVITTeacherWDKob::UnbuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher();
  // Takes the values back in the reverse order of BuildSelf无常, under the same conditions and
  // levels.
  if (vit_teacher_items::CampusRuleIn(st, u'口')) {
    st.Fields().EV一天半天不多校Change.Minus(EV避免多校区Change, 1);
    st.EVTotalChange.Minus(EV避免多校区Change, ru.Strength(TRuleNo::教师一天半天不多校), t.FRG一天半天不多校.Level);
  }
  const TRuleGate &g = t.FRG单口课数上限[WDKob()->Kob->K];
  if (ru.On(TRuleNo::教师单口课数上限) && g.Enabled()) {
    st.Fields().EV单口课数上限Change.Minus(EV单口课数上限Change, g.Level);
    st.EVTotalChange.Minus(EV单口课数上限Change, ru.Strength(TRuleNo::教师单口课数上限), g.Level);
  }
  // Must precede the reset below, since the item's mark change is the record of what the station
  // received.
  st.有课口数当作Change -= 口有课标记当作Change;
  口有课标记当作Change = 0;
  EV避免多校区Change = TEVHaonao();
  EV单口课数上限Change = TEVHaonao();
}

void TVITTeacherWDKob::ApplySelf() {
  THITTeacherWDKob &t = *HITTeacherWDKob();
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  // Count and mark are applied together, so the twin's mark keeps matching whether its count is
  // non-zero.
  t.课数当作 += 课数当作Change;
  t.口有课标记当作 += 口有课标记当作Change;
  if (ru.On(TRuleNo::教师单口课数上限) && st.Teacher()->FRG单口课数上限[WDKob()->Kob->K].Enabled())
    t.EV单口课数上限.Plus(EV单口课数上限Change, 1);
  vit_teacher_items::AddInto(t.Array校区课数s, Array校区课数Changes);
  // No gate or mode is tested here: where CampusRuleIn said no, the change stayed empty and adds
  // nothing.
  if (ru.On(TRuleNo::教师一天半天不多校)) t.EV避免多校区.Plus(EV避免多校区Change, 1);
}

// ---- Day item

TVITTeacherWDay::TVITTeacherWDay(TVITTeacher *vVITTeacher, TWDay *vWDay)
    : TVITEM(vVITTeacher,
             vit_teacher_items::NeedTwin(vVITTeacher->HITTeacher()->HITWDay(vWDay->Week->Index, vWDay->Day->Index),
                                         u"TVITTeacherWDay.Create")) {
  const THITTeacherWDay &twin = *HITTeacherWDay();
  // The three arrays take their sizes from the twin, so that groups, campuses and periods keep
  // their indexes.
  强备课各组正课数Change.assign(twin.强备课各组正课数.size(), 0);
  Array校区课数Changes.assign(twin.Array校区课数s.size(), 0);
  HArray课数Change.assign(twin.HArray课数.size(), 0);
}

TVITTeacher *TVITTeacherWDay::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }
THITTeacherWDay *TVITTeacherWDay::HITTeacherWDay() const { return static_cast<THITTeacherWDay *>(HIT); }
TWDay *TVITTeacherWDay::WDay() const { return HITTeacherWDay()->WDay; }

int TVITTeacherWDay::HalfAfter(KType K) const {
  // The day item holds no counts per half and asks the station for them, so the pieces of the move
  // have to be accumulated before the day is scored.
  return VITTeacher()->Kob课数当作After(WDay()->Week->Index, WDay()->Day->Index, K);
}
int TVITTeacherWDay::Calc上半天课数当作After() const { return HalfAfter(KType::上); }
int TVITTeacherWDay::Calc下半天课数当作After() const { return HalfAfter(KType::下); }

void TVITTeacherWDay::PriACCUM(const TPITTeacher *PITTeacher, const TPITTeacherWeek *PIT, int dr, int Start) {
  const TVITTeacher &st = *VITTeacher();
  const QType Q = PIT->PITO->Q();
  const int w = WDay()->Week->Index;
  // Regular lessons alone are split by course group. A group's index in FCoursubsLPE is also its
  // index in the change array, and groups without lessons of this teacher piece in week w add
  // nothing.
  if (Q == QType::正) {
    const std::vector<TCoursub *> &lpe = st.Teacher()->FCoursubsLPE;
    for (size_t i = 0; i < lpe.size() && i < 强备课各组正课数Change.size(); ++i) {
      const TPITTeacher::TCoursubAbout *about = PITTeacher->Coursubs_About.Get(lpe[i]);
      int n = 0;
      if (about && about->CheckWeek有课(w, n)) 强备课各组正课数Change[i] += dr * n;
    }
  }
  // The setting for the lesson type decides whether the piece counts towards the day's weighed
  // lessons; campus and period counts below are kept regardless.
  if (st.VITO()->HITO()->Inst()->FQECSetting[Q].Enabled_教师课量当作) 课数当作Change += dr * PIT->课数;
  vit_teacher_items::AddScaled(Array校区课数Changes, PIT->Array校区课数s, dr);
  for (const auto &wh : PIT->PITWHoururs) {
    // Start is already an hour of the day, so no offset is subtracted as in the segment item. A
    // piece starting at hour 2 puts its period 1 at index 3.
    const int h = Start + wh.Key->Index;
    if (h < 0 || h >= static_cast<int>(HArray课数Change.size())) ZoRaise(u"TVITTeacherWDay.PriACCUM"_s);
    // Adds the number of elements in the period, so two elements at the same hour count as 2.
    HArray课数Change[static_cast<size_t>(h)] += dr * static_cast<int>(wh.Value->Eleans.size());
  }
}

void TVITTeacherWDay::BuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher();
  const THITTeacherWDay &twin = *HITTeacherWDay();
  const THITO &root = *st.VITO()->HITO();
  const int after = twin.课数当作 + 课数当作Change;
  日有课标记当作Change = vit_teacher_items::MarkChange(twin.课数当作, after);
  st.有课日数当作Change += 日有课标记当作Change;
  // The wave is touched only when the day becomes occupied or empty. A day going from 3 lessons to
  // 2 leaves it alone.
  if (日有课标记当作Change != 0)
    st.日有课标记当作周期影响波Change.Plus(root.UnitWave(WDay()->Week->Index, WDay()->Day->Index),
                                           static_cast<float>(日有课标记当作Change));
  // Each gated rule: the value after minus the twin's, into the station's field and total.
  auto score = [&](TRuleNo r, const TRuleGate &g, TEVHaonao &change, TEVHaonao &station, const TEVHaonao &now,
                   auto &&calc) {
    // A rule that is off leaves its change empty, and calc() is not run, so its cost is saved as
    // well.
    if (!ru.On(r) || !g.Enabled()) return;
    change = calc() - now;
    station.Plus(change, 1);
    st.EVTotalChange.Plus(change, ru.Strength(r), g.Level);
  };
  score(TRuleNo::教师单日课数上限, t.FRG单日课数上限, EV单日课数上限Change, st.Fields().EV单日课数上限Change,
        twin.EV单日课数上限,
        [&] { return GRU教师单日课数上限->CalcEV(HITByte(t.FRG单日课数上限.NWantAsInteger()), HITByte(after)); });
  score(TRuleNo::教师一天不多口, t.FRG一天不多口, EV一天不多口Change, st.Fields().EV一天不多口Change, twin.EV一天不多口, [&] {
    return GRU教师一天不多口->CalcEV(HITByte(Calc上半天课数当作After()), HITByte(Calc下半天课数当作After()));
  });
  // With fewer than two groups the rule has nothing to compare. UnbuildSelf无常 and ApplySelf repeat
  // this test.
  if (t.FCoursubsLPE.size() > 1)
    score(TRuleNo::教师一天不多强备课组, t.FRG一天不多强备课组, EV一天不多强备课组Change, st.Fields().EV一天不多强备课组Change,
          twin.EV一天不多强备课组, [&] {
            return GRU教师一天不多强备课组->CalcEV(
                vit_teacher_items::ShortInts(twin.强备课各组正课数, 强备课各组正课数Change));
          });
  // Handled outside score because it depends on more than rule and gate: the teacher must have
  // several campuses and the gate's mode must be 日.
  if (vit_teacher_items::CampusRuleIn(st, u'日')) {
    EV避免多校区Change =
        GRU教师一天半天不多校->CalcEV(vit_teacher_items::Bytes(twin.Array校区课数s, Array校区课数Changes)) -
        twin.EV避免多校区;
    st.Fields().EV一天半天不多校Change.Plus(EV避免多校区Change, 1);
    st.EVTotalChange.Plus(EV避免多校区Change, ru.Strength(TRuleNo::教师一天半天不多校), t.FRG一天半天不多校.Level);
  }
  score(TRuleNo::教师一天之内课时跨度上限, t.FRG一天之内课时跨度上限, EV一天之内课时跨度上限Change,
        st.Fields().EV一天之内课时跨度上限Change, twin.EV一天之内课时跨度上限, [&] {
          const TJArray<TJianKind> &kinds = root.Calen().JArray_JianKind();
          // The empty case is split off because taking the address of element 0 needs at least one
          // element.
          const std::span<const TJianKind> breaks =
              kinds.empty() ? std::span<const TJianKind>() : std::span<const TJianKind>(&kinds[0], kinds.size());
          return GRU教师一天之内课时跨度上限->CalcEV(vit_teacher_items::ShortInts(twin.HArray课数, HArray课数Change),
                                                    HITShortInt(t.FRG一天之内课时跨度上限.NWantAsByte()), breaks);
        });
}

void TVITTeacherWDay::UnbuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher();
  auto unscore = [&](TRuleNo r, const TRuleGate &g, TEVHaonao &change, TEVHaonao &station) {
    // Gives back what score added, with the same strength and level. The change is cleared outside
    // this test, so it ends up empty whether or not the rule is on.
    if (ru.On(r) && g.Enabled()) {
      station.Minus(change, 1);
      st.EVTotalChange.Minus(change, ru.Strength(r), g.Level);
    }
    change = TEVHaonao();
  };
  unscore(TRuleNo::教师一天之内课时跨度上限, t.FRG一天之内课时跨度上限, EV一天之内课时跨度上限Change,
          st.Fields().EV一天之内课时跨度上限Change);
  if (vit_teacher_items::CampusRuleIn(st, u'日')) {
    st.Fields().EV一天半天不多校Change.Minus(EV避免多校区Change, 1);
    st.EVTotalChange.Minus(EV避免多校区Change, ru.Strength(TRuleNo::教师一天半天不多校), t.FRG一天半天不多校.Level);
  }
  EV避免多校区Change = TEVHaonao();
  if (t.FCoursubsLPE.size() > 1)
    unscore(TRuleNo::教师一天不多强备课组, t.FRG一天不多强备课组, EV一天不多强备课组Change,
            st.Fields().EV一天不多强备课组Change);
  unscore(TRuleNo::教师一天不多口, t.FRG一天不多口, EV一天不多口Change, st.Fields().EV一天不多口Change);
  unscore(TRuleNo::教师单日课数上限, t.FRG单日课数上限, EV单日课数上限Change, st.Fields().EV单日课数上限Change);
  // A mark change of 0 added nothing to the day count and left the wave alone, so skipping both
  // here matches the build.
  if (日有课标记当作Change != 0) {
    st.日有课标记当作周期影响波Change.Minus(
        st.VITO()->HITO()->UnitWave(WDay()->Week->Index, WDay()->Day->Index), static_cast<float>(日有课标记当作Change));
    st.有课日数当作Change -= 日有课标记当作Change;
  }
  日有课标记当作Change = 0;
}

void TVITTeacherWDay::ApplySelf() {
  THITTeacherWDay &t = *HITTeacherWDay();
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &teacher = *st.Teacher();
  t.课数当作 += 课数当作Change;
  t.日有课标记当作 += 日有课标记当作Change;
  // The arrays are applied without regard to the rules, because the twin's counts must describe
  // the timetable even where no rule reads them.
  vit_teacher_items::AddInto(t.强备课各组正课数, 强备课各组正课数Change);
  vit_teacher_items::AddInto(t.Array校区课数s, Array校区课数Changes);
  vit_teacher_items::AddInto(t.HArray课数, HArray课数Change);
  if (ru.On(TRuleNo::教师单日课数上限) && teacher.FRG单日课数上限.Enabled()) t.EV单日课数上限.Plus(EV单日课数上限Change, 1);
  if (ru.On(TRuleNo::教师一天不多口) && teacher.FRG一天不多口.Enabled()) t.EV一天不多口.Plus(EV一天不多口Change, 1);
  if (teacher.FCoursubsLPE.size() > 1 && ru.On(TRuleNo::教师一天不多强备课组) && teacher.FRG一天不多强备课组.Enabled())
    t.EV一天不多强备课组.Plus(EV一天不多强备课组Change, 1);
  // Here and in the next line the gate is not tested; a gate that is off left the change empty, so
  // adding it alters nothing.
  if (ru.On(TRuleNo::教师一天半天不多校)) t.EV避免多校区.Plus(EV避免多校区Change, 1);
  if (ru.On(TRuleNo::教师一天之内课时跨度上限)) t.EV一天之内课时跨度上限.Plus(EV一天之内课时跨度上限Change, 1);
}

// ---- Meal-break item

TVITTeacherWD饭从容::TVITTeacherWD饭从容(TVITTeacher *vVITTeacher, THITTeacherWD饭从容 *vHIT)
    : TVITEM(vVITTeacher, vHIT) {}

TVITTeacher *TVITTeacherWD饭从容::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }
THITTeacherWD饭从容 *TVITTeacherWD饭从容::HITTeacherWD饭从容() const { return static_cast<THITTeacherWD饭从容 *>(HIT); }
// The break comes from the twin, and the kind derived from it selects rule switch, strength, gate
// and station field alike.
TWDJian *TVITTeacherWD饭从容::WDJian() const { return HITTeacherWD饭从容()->WDJian; }
TJianKind TVITTeacherWD饭从容::Kind() const { return WDJian()->Jian->Kind; }

// The lessons on either side of the break are read from the station and not stored here, so this
// item has no PriACCUM and relies on the period counts being complete.
int TVITTeacherWD饭从容::Calc前课数After() const { return VITTeacher()->Hour课数After(WDJian()->WDHour前); }
int TVITTeacherWD饭从容::Calc后课数After() const { return VITTeacher()->Hour课数After(WDJian()->WDHour后); }

void TVITTeacherWD饭从容::BuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TJianKind k = Kind();
  // The rule is switched per kind of break, so one kind may be scored while another is not.
  if (!ru.On(TRuleNo::教师饭从容, k)) return;
  // With a lesson before the break and none after it, the formula gets 1 and 0; the twin's value
  // for the old state is then subtracted.
  EV饭从容Change = GRU教师饭从容->CalcEV(HITByte(Calc前课数After()), HITByte(Calc后课数After())) -
                   HITTeacherWD饭从容()->EV饭从容;
  st.Fields().EV饭从容Change[k].Plus(EV饭从容Change, 1);
  st.EVTotalChange.Plus(EV饭从容Change, ru.Strength(TRuleNo::教师饭从容, k), st.Teacher()->FRG饭从容[k].Level);
}

void TVITTeacherWD饭从容::UnbuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const TJianKind k = Kind();
  if (ru.On(TRuleNo::教师饭从容, k)) {
    st.Fields().EV饭从容Change[k].Minus(EV饭从容Change, 1);
    // Strength and level are looked up again for the same kind, so the amount equals the one that
    // was added.
    st.EVTotalChange.Minus(EV饭从容Change, ru.Strength(TRuleNo::教师饭从容, k), st.Teacher()->FRG饭从容[k].Level);
  }
  EV饭从容Change = TEVHaonao();
}

void TVITTeacherWD饭从容::ApplySelf() {
  // Adds the difference to the twin's value, which then holds the value after the move and serves
  // as the base for the next one.
  if (VITTeacher()->Rules().On(TRuleNo::教师饭从容, Kind())) HITTeacherWD饭从容()->EV饭从容.Plus(EV饭从容Change, 1);
}
