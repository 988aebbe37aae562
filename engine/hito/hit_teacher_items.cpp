// The items of the teacher station: period, segment, half-day, day, meal break, progress
// group and distribution items.
#include <QStringList>

#include "engine/distributions/tist.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_grid.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/progress/teacher_tpg.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace hit_teacher_items {

// The counts as the bytes a formula takes, in the station's buffer.
std::span<const uint8_t> Bytes(THITTeacher &st, const std::vector<int> &counts) {
  // Fills the station's shared byte buffer and returns a view into it, not a copy. The next Bytes
  // call on the same station overwrites the view, so a rule must consume it at once. The buffer
  // must already be at least as long as counts, since nothing here grows it.
  for (size_t i = 0; i < counts.size(); ++i) st.Scratch字节[i] = HITByte(counts[i]);
  return {st.Scratch字节.data(), counts.size()};
}

// Same contract as Bytes, but over the signed buffer, so a view from one helper survives a call to
// the other.
std::span<const int8_t> ShortInts(THITTeacher &st, const std::vector<int> &counts) {
  for (size_t i = 0; i < counts.size(); ++i) st.Scratch短整[i] = HITShortInt(counts[i]);
  return {st.Scratch短整.data(), counts.size()};
}

// The teacher's lessons in a period of a week-day; 0 where the period is not a working one.
int LessonsAt(THITTeacher &st, const TWDHour *X) {
  // A break may have no period on one side, and a period that is not a working one has no item.
  // Both cases count as 0 lessons.
  if (!X) return 0;
  const THITTeacherWDHour *i = st.HITWDHour(X->Week->Index, X->Day->Index, X->Hour->Index);
  return i ? i->课数 : 0;
}

// Is the half-day gate of the teacher's campus rule on with that mode.
bool CampusRuleIn(const THITTeacher &st, char16_t mode) {
  const TRuleGate &g = st.Teacher->FRG一天半天不多校;
  // Mode holds one character, so of the half-day items (口) and the day items (日) at most one kind
  // scores a teacher's campus changes, and the same change is not charged twice.
  return st.Rules().On(TRuleNo::教师一天半天不多校) && st.多校() && g.Enabled() && g.Mode == QChar(mode);
}

}  // namespace hit_teacher_items

// ---- Period item

THITTeacherWDHour::THITTeacherWDHour(THITTeacher *vHITTeacher, TWDHour *vWDHour)
    : THITEM(vHITTeacher), WDHour(vWDHour) {}

// The downcast holds because the constructor accepts only a THITTeacher as the owning station. The
// other item types here rely on the same rule.
THITTeacher *THITTeacherWDHour::HITTeacher() const { return static_cast<THITTeacher *>(HITStation); }

QString THITTeacherWDHour::HITITLE() const { return HITTeacher()->HITITLE() + u' ' + WDHour->Title(); }

// Scores the period from 课数 and Elems, which must be complete by now, and adds the results to the
// station. The station's sums only grow here, so a second pass without clearing them would count
// the period twice.
void THITTeacherWDHour::BuildSelf() {
  THITTeacher &st = *HITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher;
  if (ru.On(TRuleNo::教师指定周日节预排)) {
    const TWDHValue *v = nullptr;
    // v is read only when the grid reports a mark for this week, day and period; without a mark it
    // stays null.
    if (t.FRG预排表->CheckWDH(WDHour->Week->Index, WDHour->Day->Index, WDHour->Hour->Index, v)) {
      EV指定周日节预排 = GRU教师指定周日节预排->CalcEV(v->Course, v->Obj, Elems);
      st.EV指定周日节预排.Plus(EV指定周日节预排, 1);
      st.EVTotal.Plus(EV指定周日节预排, ru.Strength(TRuleNo::教师指定周日节预排), EType::R);
    }
  }
  if (ru.On(TRuleNo::教师指定日节不排)) {
    TYR yr = EType::G;
    // The level comes from the grid's mark through yr, so two banned periods of one teacher can
    // weigh differently. The initial G is only a starting value.
    if (t.FRG不排表->CheckDH(WDHour->DHour, yr)) {
      EV指定日节不排 = GRU教师指定日节不排->CalcEV(HITByte(课数));
      st.EV指定日节不排.Plus(EV指定日节不排, yr);
      st.EVTotal.Plus(EV指定日节不排, ru.Strength(TRuleNo::教师指定日节不排), yr);
    }
  }
  // Summed whether or not a rule is on. The disliked periods have one limit for the whole station,
  // so the item only contributes its count and scores nothing itself.
  if (WDHour->Hour->师同嫌) st.同嫌时间课数 += 课数;
  if (ru.On(TRuleNo::教师单时课数禁超一)) {
    EV单时课数禁超一 = GRU教师单时课数禁超一->CalcEV(HITByte(课数));
    st.EVTotal.Plus(EV单时课数禁超一, ru.Strength(TRuleNo::教师单时课数禁超一), EType::R);
    st.EV单时课数禁超一.Plus(EV单时课数禁超一, 1);
  }
}

// Drops only the derived values. 课数 and Elems are inputs that BuildSelf reads but never
// recomputes, so clearing them here would lose the placed lessons.
void THITTeacherWDHour::EVClear() {
  EV单时课数禁超一 = TEVHaonao();
  EV指定周日节预排 = TEVHaonao();
  EV指定日节不排 = TEVHaonao();
}

// ---- Segment item

THITTeacherWDSegment::THITTeacherWDSegment(THITTeacher *vHITTeacher, TWDSegment *vWDSegment)
    : THITEM(vHITTeacher), WDSegment(vWDSegment) {
  // As many periods as the segment has, however long it is.
  ArrayHours_课数.assign(WDSegment->Segment->NOH, 0);
}

THITTeacher *THITTeacherWDSegment::HITTeacher() const { return static_cast<THITTeacher *>(HITStation); }

QString THITTeacherWDSegment::HITITLE() const { return HITTeacher()->HITITLE() + u' ' + WDSegment->Title(); }

// Splits the segment into trips and scores both their sizes and their number. Counts of 1, 1, 0, 2
// make two trips of 2 lessons each: the size rule is asked twice with 2, and the trip rule once
// with 2.
void THITTeacherWDSegment::BuildSelf() {
  THITTeacher &st = *HITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher;
  // The limit is chosen by the half-day the segment belongs to, so morning and afternoon trips can
  // have different limits and levels.
  const TRuleGate &trip = t.FRG单趟课数上限[WDSegment->Segment->Kob->K];
  const bool tripOn = ru.On(TRuleNo::教师单趟课数上限) && trip.Enabled();
  TEVHaonao sum;
  // GetTrips runs even with the size rule off, because 趟数 feeds the station's total and the rule
  // below. Only the scoring inside the callback depends on tripOn.
  趟数 = GetTrips(ArrayHours_课数, [&](int lessons) {
    if (tripOn) sum.Plus(GRU教师单趟课数上限->CalcEV(trip.NWantAsByte(), HITByte(lessons)), 1);
  });
  st.趟数 += 趟数;
  if (tripOn) {
    EV单趟课数上限 = sum;
    st.EVTotal.Plus(EV单趟课数上限, ru.Strength(TRuleNo::教师单趟课数上限), trip.Level);
    st.EV单趟课数上限.Plus(EV单趟课数上限, trip.Level);
  }
  const TRuleGate &trips = t.FRG区间不多趟;
  if (ru.On(TRuleNo::教师区间不多趟) && trips.Enabled()) {
    EV区间不多趟 = GRU教师区间不多趟->CalcEV(HITByte(趟数));
    st.EVTotal.Plus(EV区间不多趟, ru.Strength(TRuleNo::教师区间不多趟), trips.Level);
    // The station keeps this value without a level, so the level enters only through EVTotal
    // above.
    st.EV区间不多趟.Plus(EV区间不多趟, 1);
  }
}

void THITTeacherWDSegment::EVClear() {
  // 趟数 is rebuilt from ArrayHours_课数 on the next pass, so it can be reset. The array itself is
  // input and stays.
  趟数 = 0;
  EV单趟课数上限 = TEVHaonao();
  EV区间不多趟 = TEVHaonao();
}

// ---- Half-day item

THITTeacherWDKob::THITTeacherWDKob(THITTeacher *vHITTeacher, TWDKob *vWDKob) : THITEM(vHITTeacher), WDKob(vWDKob) {
  // One slot per campus of the whole task, not just those the teacher visits, so a campus keeps
  // the same index in every item.
  Array校区课数s.assign(vHITTeacher->HITO()->Inst()->FXiaos.size(), 0);
}

THITTeacher *THITTeacherWDKob::HITTeacher() const { return static_cast<THITTeacher *>(HITStation); }

QString THITTeacherWDKob::HITITLE() const { return HITTeacher()->HITITLE() + u' ' + WDKob->Title(); }

void THITTeacherWDKob::BuildSelf() {
  THITTeacher &st = *HITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher;
  // The flag is 0 or 1 however many lessons the half-day holds, so the station's sum counts
  // half-days and not lessons: counts of 3, 0 and 1 add 2.
  口有课标记当作 = Calc口有课标记当作();
  st.有课口数当作 += 口有课标记当作;
  const TRuleGate &g = t.FRG单口课数上限[WDKob->Kob->K];
  if (ru.On(TRuleNo::教师单口课数上限) && g.Enabled()) {
    EV单口课数上限 = GRU教师单口课数上限->CalcEV(g.NWantAsByte(), HITByte(课数当作));
    st.EVTotal.Plus(EV单口课数上限, ru.Strength(TRuleNo::教师单口课数上限), g.Level);
    st.EV单口课数上限.Plus(EV单口课数上限, g.Level);
  }
  if (hit_teacher_items::CampusRuleIn(st, u'口')) {
    EV避免多校区 = GRU教师一天半天不多校->CalcEV(hit_teacher_items::Bytes(st, Array校区课数s));
    st.EVTotal.Plus(EV避免多校区, ru.Strength(TRuleNo::教师一天半天不多校), t.FRG一天半天不多校.Level);
    st.EV一天半天不多校.Plus(EV避免多校区, 1);
  }
}

// 课数当作 and the campus counts stay, since BuildSelf only reads them.
void THITTeacherWDKob::EVClear() {
  口有课标记当作 = 0;
  EV单口课数上限 = TEVHaonao();
  EV避免多校区 = TEVHaonao();
}

// ---- Day item

THITTeacherWDay::THITTeacherWDay(THITTeacher *vHITTeacher, TWDay *vWDay) : THITEM(vHITTeacher), WDay(vWDay) {
  强备课各组正课数.assign(vHITTeacher->Teacher->FCoursubsLPE.size(), 0);
  Array校区课数s.assign(vHITTeacher->HITO()->Inst()->FXiaos.size(), 0);
  HArray课数.assign(static_cast<size_t>(vHITTeacher->Shape().H), 0);
}

THITTeacher *THITTeacherWDay::HITTeacher() const { return static_cast<THITTeacher *>(HITStation); }

QString THITTeacherWDay::HITITLE() const { return HITTeacher()->HITITLE() + u' ' + WDay->Title(); }

// Reads the half-day item's 课数当作, which is input and not a result of its BuildSelf. The day items
// therefore do not depend on the half-day items being scored first.
int THITTeacherWDay::Calc上半天课数当作() const {
  const THITTeacherWDKob *i = HITTeacher()->HITWDKob(WDay->Week->Index, WDay->Day->Index, KType::上);
  return i ? i->课数当作 : 0;
}

int THITTeacherWDay::Calc下半天课数当作() const {
  const THITTeacherWDKob *i = HITTeacher()->HITWDKob(WDay->Week->Index, WDay->Day->Index, KType::下);
  return i ? i->课数当作 : 0;
}

// Scores the day's rules and marks the day as taught. The flag adds 0 or 1 to the station's day
// count, and only a taught day adds its unit wave to the station's wave.
void THITTeacherWDay::BuildSelf() {
  THITTeacher &st = *HITTeacher();
  const THITRules &ru = st.Rules();
  const TTeacher &t = *st.Teacher;
  日有课标记当作 = Calc日有课标记当作();
  st.有课日数当作 += 日有课标记当作;
  if (日有课标记当作 == 1) st.日有课标记当作周期影响波.Plus(st.HITO()->UnitWave(WDay->Week->Index, WDay->Day->Index), 1);
  // Shared path for rules with a plain gate. calc runs only when both the rule and the gate are
  // on; the result is kept in the item, added to the station with weight 1, and added to the total
  // with the rule's strength and the gate's level.
  auto score = [&](TRuleNo r, const TRuleGate &g, TEVHaonao &value, TEVHaonao &station, auto &&calc) {
    if (!ru.On(r) || !g.Enabled()) return;
    value = calc();
    station.Plus(value, 1);
    st.EVTotal.Plus(value, ru.Strength(r), g.Level);
  };
  score(TRuleNo::教师单日课数上限, t.FRG单日课数上限, EV单日课数上限, st.EV单日课数上限, [&] {
    return GRU教师单日课数上限->CalcEV(HITByte(t.FRG单日课数上限.NWantAsInteger()), HITByte(课数当作));
  });
  score(TRuleNo::教师一天不多口, t.FRG一天不多口, EV一天不多口, st.EV一天不多口, [&] {
    return GRU教师一天不多口->CalcEV(HITByte(Calc上半天课数当作()), HITByte(Calc下半天课数当作()));
  });
  // With fewer than two such subdivisions a day cannot mix them, so the rule is not asked.
  if (t.FCoursubsLPE.size() > 1)
    score(TRuleNo::教师一天不多强备课组, t.FRG一天不多强备课组, EV一天不多强备课组, st.EV一天不多强备课组, [&] {
      return GRU教师一天不多强备课组->CalcEV(hit_teacher_items::ShortInts(st, 强备课各组正课数));
    });
  // Scored outside the shared path because it also depends on the gate's mode and on the teacher
  // having several campuses.
  if (hit_teacher_items::CampusRuleIn(st, u'日')) {
    EV避免多校区 = GRU教师一天半天不多校->CalcEV(hit_teacher_items::Bytes(st, Array校区课数s));
    st.EVTotal.Plus(EV避免多校区, ru.Strength(TRuleNo::教师一天半天不多校), t.FRG一天半天不多校.Level);
    st.EV一天半天不多校.Plus(EV避免多校区, 1);
  }
  score(TRuleNo::教师一天之内课时跨度上限, t.FRG一天之内课时跨度上限, EV一天之内课时跨度上限,
        st.EV一天之内课时跨度上限, [&] {
          const TCalen &c = st.HITO()->Calen();
          const TJArray<TJianKind> &kinds = c.JArray_JianKind();
          // Taking the address of element 0 is not valid for an empty array, so a calendar without
          // breaks passes an empty span instead.
          const std::span<const TJianKind> breaks =
              kinds.empty() ? std::span<const TJianKind>() : std::span<const TJianKind>(&kinds[0], kinds.size());
          return GRU教师一天之内课时跨度上限->CalcEV(hit_teacher_items::ShortInts(st, HArray课数),
                                                    HITShortInt(t.FRG一天之内课时跨度上限.NWantAsByte()), breaks);
        });
}

void THITTeacherWDay::EVClear() {
  日有课标记当作 = 0;
  EV单日课数上限 = TEVHaonao();
  EV一天不多口 = TEVHaonao();
  EV一天不多强备课组 = TEVHaonao();
  EV避免多校区 = TEVHaonao();
  EV一天之内课时跨度上限 = TEVHaonao();
}

// ---- Meal break item

THITTeacherWD饭从容::THITTeacherWD饭从容(THITTeacher *vHITTeacher, TWDJian *vWDJian)
    : THITEM(vHITTeacher), WDJian(vWDJian) {}

THITTeacher *THITTeacherWD饭从容::HITTeacher() const { return static_cast<THITTeacher *>(HITStation); }

QString THITTeacherWD饭从容::HITITLE() const { return HITTeacher()->HITITLE() + u' ' + WDJian->Title(); }

// Looks the count up in the period item when called, so a change to that item's 课数 is seen without
// any copy to keep in step.
int THITTeacherWD饭从容::Calc前课数() const { return hit_teacher_items::LessonsAt(*HITTeacher(), WDJian->WDHour前); }

int THITTeacherWD饭从容::Calc后课数() const { return hit_teacher_items::LessonsAt(*HITTeacher(), WDJian->WDHour后); }

void THITTeacherWD饭从容::BuildSelf() {
  THITTeacher &st = *HITTeacher();
  const THITRules &ru = st.Rules();
  const TJianKind k = WDJian->Jian->Kind;
  // Noon and evening are switched, weighted and levelled separately, so the break kind goes into
  // the rule lookup, the gate and the station's slot.
  if (!ru.On(TRuleNo::教师饭从容, k)) return;
  EV饭从容 = GRU教师饭从容->CalcEV(HITByte(Calc前课数()), HITByte(Calc后课数()));
  st.EVTotal.Plus(EV饭从容, ru.Strength(TRuleNo::教师饭从容, k), st.Teacher->FRG饭从容[k].Level);
  st.EV饭从容[k].Plus(EV饭从容, 1);
}

void THITTeacherWD饭从容::EVClear() { EV饭从容 = TEVHaonao(); }

// ---- Progress group item

THITTeacherTPG::THITTeacherTPG(THITTeacher *vHITTeacher, TTeacherTPG *vTeacherTPG)
    : THITEM(vHITTeacher), TeacherTPG(vTeacherTPG) {}

THITTeacher *THITTeacherTPG::HITTeacher() const { return static_cast<THITTeacher *>(HITStation); }

QString THITTeacherTPG::HITITLE() const {
  return HITTeacher()->HITITLE() + u' ' + TeacherTPG->FCoursub->Name() + u' ' + TBan::ToNameSS(TeacherTPG->FBans, u',');
}

// An exact match with the planned total. Until the last regular lesson is placed, the group scores
// nothing.
bool THITTeacherTPG::Calc排完态() const { return 课数 == TeacherTPG->F课节总数; }

namespace hit_teacher_items {

// The plan items' stations of a group's lanes.
std::vector<const THITElem *> Lanes(const THITTeacher &st, const TTeacherTPG &g) {
  // The result keeps the order of FElems. Callers use the position as the lane index of the
  // group's counters, so no entry may be skipped; a plan item without a station raises instead.
  std::vector<const THITElem *> lanes;
  for (const TElem *e : g.FElems) {
    const THITElem *s = st.HITO()->HITElems.Get(e);
    if (!s) ZoRaise(u"THITTeacherTPG.Lanes"_s);
    lanes.push_back(s);
  }
  return lanes;
}

// Calls f(w, d, h) for every working period of regular lessons, in calendar order.
template <class F>
void ForEachRegularPeriod(const THITTeacher &st, F &&f) {
  // Weeks, days and periods are visited in ascending order. Both callers keep running counters, so
  // a different order would change their results.
  const TCalen &c = st.HITO()->Calen();
  const THITShape &s = st.Shape();
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d)
      for (int h = 0; h < s.H; ++h) {
        const TDHour *dh = c.ArrayDHours()[d][h];
        if (dh->Work() && dh->Qob && dh->Qob->Q == QType::正) f(w, d, h);
      }
}

}  // namespace hit_teacher_items

// Replays the cycle period by period, counting for each lane how many runs of each length it has
// had, and sums the progress difference between lanes. If two lanes advance in the same period and
// the difference is then 3, that period adds 6.
int THITTeacherTPG::Calc进度积数累计差值() const {
  const TTeacherTPG &g = *TeacherTPG;
  const std::vector<const THITElem *> lanes = hit_teacher_items::Lanes(*HITTeacher(), g);
  T课路Array<TLLLArray<int16_t>> counters;
  g.CreateArray(counters);
  int sum = 0;
  hit_teacher_items::ForEachRegularPeriod(*HITTeacher(), [&](int w, int d, int h) {
    int moved = 0;
    for (size_t i = 0; i < lanes.size(); ++i) {
      const int l = lanes[i]->本真节连长度At(w, d, h);
      // Only lengths 1 to 4 are counted; a lane with any other value does not advance in this
      // period.
      if (l < 1 || l > 4) continue;
      ++counters[static_cast<int>(i)][l];
      ++moved;
    }
    // Evaluated after the lane loop, so lanes that teach in the same period are compared with all
    // their steps taken. Inside the loop, the lanes not yet visited would look behind.
    if (moved > 0) sum += moved * g.Calc进度积数差值(counters);
  });
  return sum;
}

// Works in two passes: first it notes the day on which each lane reaches each head, then it counts
// lanes per day and head. The member is remade on each call, so the returned reference shows only
// the latest result.
const TWArray<TDArray<T课头Array<uint8_t>>> &THITTeacherTPG::Calc各天各头路数() {
  const TTeacherTPG &g = *TeacherTPG;
  const std::vector<const THITElem *> lanes = hit_teacher_items::Lanes(*HITTeacher(), g);
  const THITShape &s = HITTeacher()->Shape();
  const int heads = g.F课头数;
  // -1 marks a head the lane has not reached. One slot per lane and head means a later run with
  // the same head replaces the earlier day.
  std::vector<int> headDay(lanes.size() * static_cast<size_t>(heads), -1);  // [lane × heads + head]: w × D + d
  std::vector<TLLLArray<int>> runs(lanes.size());
  hit_teacher_items::ForEachRegularPeriod(*HITTeacher(), [&](int w, int d, int h) {
    for (size_t i = 0; i < lanes.size(); ++i) {
      const int l = lanes[i]->节连起点At(w, d, h);
      if (l < 1 || l > 4) continue;
      // The counter is read before it is raised, so a lane's first run of length 2 asks with 0 and
      // its second with 1. A run must therefore be seen just once, at its start; meeting it in
      // every period would use up heads too early.
      const int head = g.Calc头序Of节连课次(l, runs[i][l]++);
      // More runs of a length than the group plans have no head to take.
      if (head >= 0 && head < heads) headDay[i * static_cast<size_t>(heads) + static_cast<size_t>(head)] = s.WD(w, d);
    }
  });
  g.Create各天各头路数(0, F各天各头路数);
  for (size_t i = 0; i < headDay.size(); ++i) {
    const int wd = headDay[i];
    if (wd < 0) continue;
    // Undoes the two packed indexes. With 5 days a week, wd 7 is week 1, day 2; with 3 heads, slot
    // 7 belongs to lane 2, head 1.
    ++F各天各头路数[wd / s.D][wd % s.D][static_cast<int>(i % static_cast<size_t>(heads))];
  }
  return F各天各头路数;
}

void THITTeacherTPG::BuildSelf() {
  // The values stay as EVClear left them, so a group still being placed is not charged for gaps
  // that later lessons may fill.
  if (!Calc排完态()) return;
  THITTeacher &st = *HITTeacher();
  const THITRules &ru = st.Rules();
  // The subdivision's importance scales both rules, multiplying the strength in the total and
  // serving as the weight in the station's own sums.
  const double v = TeacherTPG->FCoursub->Importance().Value;
  if (ru.On(TRuleNo::教师正课进度对齐)) {
    // The rule receives the group's stated minimum difference next to the actual one, so it can
    // tell an unavoidable difference from an added one.
    EV正课进度对齐 = GRU教师正课进度对齐->CalcEV(HITSmallInt(TeacherTPG->F进度节连积数累计至少差值),
                                                  HITSmallInt(Calc进度积数累计差值()));
    st.EVTotal.Plus(EV正课进度对齐, ru.Strength(TRuleNo::教师正课进度对齐) * v, EType::R);
    st.EV正课进度对齐.Plus(EV正课进度对齐, v);
  }
  if (ru.On(TRuleNo::教师同组正课一天不多头)) {
    EV同组正课一天不多头 = GRU教师同组正课一天不多头->CalcEV(Calc各天各头路数());
    st.EVTotal.Plus(EV同组正课一天不多头, ru.Strength(TRuleNo::教师同组正课一天不多头) * v, EType::R);
    st.EV同组正课一天不多头.Plus(EV同组正课一天不多头, v);
  }
}

void THITTeacherTPG::EVClear() {
  EV正课进度对齐 = TEVHaonao();
  EV同组正课一天不多头 = TEVHaonao();
}

// ---- Distribution item

THITTeacherTist::THITTeacherTist(THITTeacher *vHITTeacher, TTist *vTist) : THITEM(vHITTeacher), Tist(vTist) {}

THITTeacher *THITTeacherTist::HITTeacher() const { return static_cast<THITTeacher *>(HITStation); }

QString THITTeacherTist::HITITLE() const {
  QStringList names;
  for (const TCourse *c : Tist->FCourses) names.append(c->Name());
  return HITTeacher()->HITITLE() + u' ' + names.join(u'+');
}

void THITTeacherTist::BuildSelf() {
  THITTeacher &st = *HITTeacher();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::教师指定时间课数分布)) return;
  // The gate belongs to the distribution, so two distributions of one teacher can differ in mode,
  // wanted count and level.
  const TRuleGate &g = Tist->FRG;
  EV指定时间课数分布 = GRU教师指定时间课数分布->CalcEV(g.Mode, g.NWant, HITByte(课数), 1);
  st.EVTotal.Plus(EV指定时间课数分布, ru.Strength(TRuleNo::教师指定时间课数分布), g.Level);
  st.EV指定时间课数分布.Plus(EV指定时间课数分布, g.Level);
}

void THITTeacherTist::EVClear() { EV指定时间课数分布 = TEVHaonao(); }
