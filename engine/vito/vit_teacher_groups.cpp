// The teacher station's progress-group and distribution items.
#include "engine/vito/vit_teacher_groups.h"

#include <algorithm>
#include <vector>

#include "common/zo_fault.h"
#include "engine/distributions/tist.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_teacher.h"
#include "engine/progress/teacher_tpg.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "engine/vito/vit_elem.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/coursub.h"

using namespace Qt::StringLiterals;

namespace vit_teacher_groups {

// A member of a group as the move leaves it: its twin's run tables, overridden by the
// plan-item station of the same tree where the move touches the member.
class TLane {
public:
  TLane(const TVITO &VITO, const TElem *Elem) {
    Twin = VITO.HITO()->HITElems.Get(Elem);
    if (!Twin) ZoRaise(u"TVITTeacherTPG.Lanes"_s);
    // A member the move does not touch has no station; its tables are the twin's alone.
    VITO.FindVITElem(Elem, Station);
  }
  // The run length at a period after the move, 0 for none.
  int 本真节连长度After(const TWDHour *X, int w, int d, int h) const {
    // With a station, the twin's raw counts are the base and LengthAfter applies the station's
    // tables to them; without one, the twin's finished length is the answer.
    return Station ? Station->LengthAfter(TVITElem::k长度加, TVITElem::k长度减, X, Twin->本真节连计数At(w, d, h))
                   : Twin->本真节连长度At(w, d, h);
  }
  // The length of the run starting at a period after the move, 0 for none.
  int 节连起点After(const TWDHour *X, int w, int d, int h) const {
    return Station ? Station->LengthAfter(TVITElem::k起点加, TVITElem::k起点减, X, Twin->节连起点计数At(w, d, h))
                   : Twin->节连起点At(w, d, h);
  }

  const THITElem *Twin = nullptr;
  TVITElem *Station = nullptr;

};

// The lanes keep the order of FElems, because callers use a lane's position as the member's index
// in their own counters.
std::vector<TLane> Lanes(const TVITO &VITO, const TTeacherTPG &g) {
  std::vector<TLane> lanes;
  lanes.reserve(g.FElems.size());
  for (const TElem *e : g.FElems) lanes.emplace_back(VITO, e);
  return lanes;
}

// Calls f(X, w, d, h) for every working period of regular lessons, weeks outermost.
template <class F>
void ForEachRegularPeriod(const THITO &root, F &&f) {
  const TCalen &c = root.Calen();
  const THITShape &s = root.Shape();
  // The walk is chronological, which both callers depend on, since they keep running counts from
  // one period to the next.
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d)
      for (int h = 0; h < s.H; ++h) {
        const TDHour *dh = c.ArrayDHours()[d][h];
        if (dh->Work() && dh->Qob && dh->Qob->Q == QType::正) f(c.ArrayWDHours()[w][d][h], w, d, h);
      }
}

}  // namespace vit_teacher_groups

// ---- Progress-group item

TVITTeacherTPG::TVITTeacherTPG(TVITTeacher *vVITTeacher, THITTeacherTPG *vHIT) : TVITEM(vVITTeacher, vHIT) {}

TVITTeacher *TVITTeacherTPG::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }
THITTeacherTPG *TVITTeacherTPG::HITTeacherTPG() const { return static_cast<THITTeacherTPG *>(HIT); }
TTeacherTPG *TVITTeacherTPG::TeacherTPG() const { return HITTeacherTPG()->TeacherTPG; }

void TVITTeacherTPG::PriACCUM(const TPITTeacherTPG *PIT, QType Q, int dr) {
  // dr carries the sign: a piece of 2 lessons taken out with −1 and put back with +1 leaves
  // 课数Change at 0.
  if (Q == QType::正) 课数Change += dr * PIT->课数;
}

bool TVITTeacherTPG::Calc排完态After() const {
  // A group past its total is as incomplete as one short of it: with a total of 40 and 38 placed,
  // a change of +2 gives true and +3 gives false.
  return HITTeacherTPG()->课数 + 课数Change == TeacherTPG()->F课节总数;
}

int TVITTeacherTPG::Calc排完态转变() const {
  // The twin answers for the state before the move, so this has to run before ApplySelf adds
  // 课数Change to it.
  const bool before = HITTeacherTPG()->Calc排完态();
  const bool after = Calc排完态After();
  if (!before) return after ? 1 : 0;
  return after ? 3 : 2;
}

int TVITTeacherTPG::Calc进度积数累计差值After() const {
  const TTeacherTPG &g = *TeacherTPG();
  const TVITO &root = *VITTeacher()->VITO();
  const std::vector<vit_teacher_groups::TLane> lanes = vit_teacher_groups::Lanes(root, g);
  T课路Array<TLLLArray<int16_t>> counters;
  g.CreateArray(counters);
  int sum = 0;
  vit_teacher_groups::ForEachRegularPeriod(*root.HITO(), [&](const TWDHour *X, int w, int d, int h) {
    int moved = 0;
    // The counters of all members advance before the difference is taken, so the order of members
    // within a period does not matter. If two members have a lesson here, moved is 2 and the
    // difference enters the sum twice.
    for (size_t i = 0; i < lanes.size(); ++i) {
      const int l = lanes[i].本真节连长度After(X, w, d, h);
      if (l < 1 || l > 4) continue;
      ++counters[static_cast<int>(i)][l];
      ++moved;
    }
    if (moved > 0) sum += moved * g.Calc进度积数差值(counters);
  });
  return sum;
}

const TWArray<TDArray<T课头Array<uint8_t>>> &TVITTeacherTPG::Calc各天各头路数After() {
  const TTeacherTPG &g = *TeacherTPG();
  const TVITO &root = *VITTeacher()->VITO();
  const THITShape &s = root.HITO()->Shape();
  const std::vector<vit_teacher_groups::TLane> lanes = vit_teacher_groups::Lanes(root, g);
  const int heads = g.F课头数;
  std::vector<int> headDay(lanes.size() * static_cast<size_t>(heads), -1);  // [lane × heads + head]: w × D + d
  std::vector<TLLLArray<int>> runs(lanes.size());
  vit_teacher_groups::ForEachRegularPeriod(*root.HITO(), [&](const TWDHour *X, int w, int d, int h) {
    for (size_t i = 0; i < lanes.size(); ++i) {
      // Start lengths are used, so a run of several periods is met once, at its first period.
      const int l = lanes[i].节连起点After(X, w, d, h);
      if (l < 1 || l > 4) continue;
      // The post-increment passes the number of earlier runs of this length: a member's first
      // double asks with 0, its second with 1.
      const int head = g.Calc头序Of节连课次(l, runs[i][l]++);
      // More runs of a length than the group plans have no head to take, as in the evaluation.
      if (head >= 0 && head < heads) headDay[i * static_cast<size_t>(heads) + static_cast<size_t>(head)] = s.WD(w, d);
    }
  });
  // The array is a member kept between calls, so it is set up anew before counting, and the
  // returned reference shows the latest call's result.
  g.Create各天各头路数(0, F各天各头路数);
  for (size_t i = 0; i < headDay.size(); ++i) {
    // With 5 days a week, week 1 and day 2 are stored as 7, and 7 / 5 and 7 % 5 give them back. A
    // head still at −1 got no run and is skipped.
    const int wd = headDay[i];
    if (wd < 0) continue;
    ++F各天各头路数[wd / s.D][wd % s.D][static_cast<int>(i % static_cast<size_t>(heads))];
  }
  return F各天各头路数;
}

void TVITTeacherTPG::BuildSelf无常() {
  const int t = Calc排完态转变();
  // With nothing to judge on either side, both changes stay empty, and UnbuildSelf无常 then takes
  // away empty values.
  if (t == 0) return;
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const THITTeacherTPG &twin = *HITTeacherTPG();
  const TTeacherTPG &g = *TeacherTPG();
  const double v = g.FCoursub->Importance().Value;
  // t = 1: the whole value after; 2: the value before taken away; 3: the difference.
  auto change = [t](auto after, const TEVHaonao &before) {
    // after() is not called in this case, which saves the walk over the calendar.
    if (t == 2) return before.GetIV();
    const TEVHaonao a = after();
    return t == 1 ? a : a - before;
  };
  if (ru.On(TRuleNo::教师正课进度对齐)) {
    EV正课进度对齐Change = change(
        [&] {
          return GRU教师正课进度对齐->CalcEV(HITSmallInt(g.F进度节连积数累计至少差值),
                                             HITSmallInt(Calc进度积数累计差值After()));
        },
        twin.EV正课进度对齐);
    // The field takes the change weighted by importance, the total by importance times strength: 2
    // and 3 give a weight of 6.
    st.Fields().EV正课进度对齐Change.Plus(EV正课进度对齐Change, v);
    st.EVTotalChange.Plus(EV正课进度对齐Change, v * ru.Strength(TRuleNo::教师正课进度对齐), EType::R);
  }
  if (ru.On(TRuleNo::教师同组正课一天不多头)) {
    EV同组正课一天不多头Change = change(
        [&] { return GRU教师同组正课一天不多头->CalcEV(Calc各天各头路数After()); }, twin.EV同组正课一天不多头);
    st.Fields().EV同组正课一天不多头Change.Plus(EV同组正课一天不多头Change, v);
    st.EVTotalChange.Plus(EV同组正课一天不多头Change, v * ru.Strength(TRuleNo::教师同组正课一天不多头), EType::R);
  }
}

void TVITTeacherTPG::UnbuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  const double v = TeacherTPG()->FCoursub->Importance().Value;
  // Rule tests and weights repeat those of BuildSelf无常, so the same amounts go out. The stored
  // changes are cleared only afterwards; 课数Change stays, as it belongs to PriACCUM.
  if (ru.On(TRuleNo::教师正课进度对齐)) {
    st.EVTotalChange.Minus(EV正课进度对齐Change, v * ru.Strength(TRuleNo::教师正课进度对齐), EType::R);
    st.Fields().EV正课进度对齐Change.Minus(EV正课进度对齐Change, v);
  }
  if (ru.On(TRuleNo::教师同组正课一天不多头)) {
    st.EVTotalChange.Minus(EV同组正课一天不多头Change, v * ru.Strength(TRuleNo::教师同组正课一天不多头), EType::R);
    st.Fields().EV同组正课一天不多头Change.Minus(EV同组正课一天不多头Change, v);
  }
  EV正课进度对齐Change = TEVHaonao();
  EV同组正课一天不多头Change = TEVHaonao();
}

void TVITTeacherTPG::ApplySelf() {
  THITTeacherTPG &t = *HITTeacherTPG();
  const THITRules &ru = VITTeacher()->Rules();
  // From here on Calc排完态After would count the move twice, because the twin's count already
  // contains 课数Change.
  t.课数 += 课数Change;
  // The twin keeps the unweighted value, hence the weight 1; importance and strength enter in the
  // station's sums.
  if (ru.On(TRuleNo::教师正课进度对齐)) t.EV正课进度对齐.Plus(EV正课进度对齐Change, 1);
  if (ru.On(TRuleNo::教师同组正课一天不多头)) t.EV同组正课一天不多头.Plus(EV同组正课一天不多头Change, 1);
}

// ---- Distribution item

TVITTeacherTist::TVITTeacherTist(TVITTeacher *vVITTeacher, THITTeacherTist *vHIT) : TVITEM(vVITTeacher, vHIT) {}

TVITTeacher *TVITTeacherTist::VITTeacher() const { return static_cast<TVITTeacher *>(VITStation); }
THITTeacherTist *TVITTeacherTist::HITTeacherTist() const { return static_cast<THITTeacherTist *>(HIT); }
TTist *TVITTeacherTist::Tist() const { return HITTeacherTist()->Tist; }

void TVITTeacherTist::BuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::教师指定时间课数分布)) return;
  const THITTeacherTist &twin = *HITTeacherTist();
  const TRuleGate &g = Tist()->FRG;
  // The formula judges the whole count after the move, and subtracting the twin's value leaves the
  // difference the station needs.
  EV指定时间课数分布Change =
      GRU教师指定时间课数分布->CalcEV(g.Mode, g.NWant, HITByte(twin.课数 + 课数Change), Calc相关课数SRAfter()) -
      twin.EV指定时间课数分布;
  st.EVTotalChange.Plus(EV指定时间课数分布Change, ru.Strength(TRuleNo::教师指定时间课数分布), g.Level);
  st.Fields().EV指定时间课数分布Change.Plus(EV指定时间课数分布Change, g.Level);
}

void TVITTeacherTist::UnbuildSelf无常() {
  TVITTeacher &st = *VITTeacher();
  const THITRules &ru = st.Rules();
  if (ru.On(TRuleNo::教师指定时间课数分布)) {
    // Field and total both received the change at this level, so both must give it back at the
    // same one.
    const EType level = Tist()->FRG.Level;
    st.EVTotalChange.Minus(EV指定时间课数分布Change, ru.Strength(TRuleNo::教师指定时间课数分布), level);
    st.Fields().EV指定时间课数分布Change.Minus(EV指定时间课数分布Change, level);
  }
  EV指定时间课数分布Change = TEVHaonao();
}

void TVITTeacherTist::ApplySelf() {
  THITTeacherTist &t = *HITTeacherTist();
  t.课数 += 课数Change;
  if (VITTeacher()->Rules().On(TRuleNo::教师指定时间课数分布)) t.EV指定时间课数分布.Plus(EV指定时间课数分布Change, 1);
}
