// The course, venue and teacher-exclusion stations of the evaluation tree, a rule turned
// off in the task's settings, and the titles under which the nodes are listed.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/rule_gate.h"
#include "common/week_split.h"
#include "engine/distributions/bistl.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/tmx.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_course.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hit_tmx.h"
#include "engine/hito/hito.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_resource.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/rule_settings.h"
#include "model/teacher.h"
#include "tests/engine/hito_fixture.h"

using namespace Qt::StringLiterals;

namespace hit_stations_test {

// One lesson of each class sits in the same period, and the two passes differ only in whether 语文
// has a limit. The limit and the lessons are set before the tree is opened.
TEST(EvalStations, CourseStationOnlyWithAGate) {
  for (bool gated : {false, true}) {
    SCOPED_TRACE(gated);
    THitoTask t;
    THitoSchool &s = t.S();
    TElem *a = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
    TElem *b = s.AddElem(s.语文, {s.班2}, {s.李}, 4);
    if (gated) s.语文->MNT_单时班数上限Set(1);
    PutAt(a, 1, 0, 0);
    PutAt(b, 1, 0, 0);
    THITO &tree = t.Open();
    THITCourse *st = tree.HITCourses.Get(s.语文);
    // 数学 gets no limit in either pass, so it has no node in either.
    EXPECT_EQ(tree.HITCourses.Get(s.数学), nullptr);
    if (!gated) {
      EXPECT_EQ(st, nullptr);
      EXPECT_FALSE(tree.EV科目单时班数上限.Having());
      // Without a limit there is no node, so the checks below, which dereference st, must be
      // skipped.
      continue;
    }
    ASSERT_NE(st, nullptr);
    // Two classes at once against a limit of one: (1 − 2) / 1.
    EXPECT_EQ(st->HITWDHour(0, 0, 0)->班数, 2);
    EXPECT_DOUBLE_EQ(st->HITWDHour(0, 0, 0)->EV单时班数上限.孬, -1);
    // An empty period keeps the full margin: (1 − 0) / 1 = 1.
    EXPECT_DOUBLE_EQ(st->HITWDHour(0, 0, 1)->EV单时班数上限.好, 1);
    EXPECT_DOUBLE_EQ(tree.EV科目单时班数上限.矬, -1);
    // The week has 5 × 4 = 20 periods. One is over the limit and adds to 矬 instead, which leaves
    // 19 × 1 here.
    EXPECT_DOUBLE_EQ(tree.EV科目单时班数上限.好, 19);  // the other 19 periods of the week
  }
}

// Period 0 of day 0 overfills the venue, and period 0 of day 1 uses it while blocked, so each rule
// is broken exactly once and the two totals can be told apart.
TEST(EvalStations, VenueCapacityAndBlockedPeriods) {
  THitoTask t;
  THitoSchool &s = t.S();
  TRes *lab = TRes::MNT_New(u"机房"_s);
  lab->MNT_资源容量上限Set(1);
  // A red mark sends its violation to 错, while the capacity rule's violation shows up in 矬.
  lab->MNT_不排DHSet(1, 0, EType::R);
  TElem *a = s.AddElem(s.英语, {s.班1}, {s.张}, 4, 0, QType::正, {{lab, 1}});
  TElem *b = s.AddElem(s.英语, {s.班2}, {s.李}, 4, 0, QType::正, {{lab, 1}});
  PutAt(a, 1, 0, 0);
  PutAt(b, 1, 0, 0);
  PutAt(a, 1, 1, 0);
  THITO &tree = t.Open();
  THITRes &st = *tree.HITReses.Get(lab);
  // Both items need one unit of the venue in this period: 1 + 1 = 2 against a capacity of 1, which
  // gives (1 − 2) / 1 = −1.
  EXPECT_EQ(st.HITWDHour(0, 0, 0)->RP用量, 2);
  EXPECT_DOUBLE_EQ(st.HITWDHour(0, 0, 0)->EV单时用量不超限.孬, -1);
  // An unused period scores the values of no use.
  EXPECT_DOUBLE_EQ(st.HITWDHour(0, 2, 2)->EV单时用量不超限.好, 1);
  EXPECT_DOUBLE_EQ(st.HITWDHour(0, 2, 2)->EV单时用量不超限.孬, 0);
  EXPECT_DOUBLE_EQ(st.HITWDHour(0, 1, 0)->EV指定日节不排.孬, -1);
  EXPECT_DOUBLE_EQ(st.EV指定日节不排.错, -1);
  // Venues weigh with their importance × the task's venue weight (1 × 0.5).
  EXPECT_DOUBLE_EQ(tree.EV资源单时用量不超限.矬, -0.5);
  EXPECT_DOUBLE_EQ(tree.EV资源指定日节不排.错, -0.5);
}

// The item at the marked cell adds up the importance of the teachers who have a lesson there and
// halves it. A lone teacher scores it as 好; both together score it as a negative 孬.
TEST(EvalStations, ExclusionCellsWeighedByTheTeachersPresent) {
  struct TCase {
    const char *Name;
    bool ZhangHigh;        // 张老师 of importance 高 (2) instead of 中 (1)
    bool LiToo;            // 李老师 teaches at the marked cell too
    double 好, 孬;
  };
  const TCase cases[] = {
      {"one teacher: half its importance", false, false, 0.5, 0},
      {"one teacher of importance 2", true, false, 1, 0},
      {"two teachers: (1 + 1) / 2 of a violation", false, true, 0, -1},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    THitoTask t;
    THitoSchool &s = t.S();
    if (c.ZhangHigh) s.张->MNT_ImportanceChange(DGType::Create(TDGKind::dgk高));
    TElem *a = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
    TElem *b = s.AddElem(s.数学, {s.班2}, {s.李}, 4);
    TTmx *tmx = TTmx::MNT_New({s.张, s.李});
    // The yellow mark is why the tree's total is read from 矬 at the end of the loop.
    tmx->MNT_DHSet(0, 0, EType::Y);
    PutAt(a, 1, 0, 0);
    if (c.LiToo) PutAt(b, 1, 0, 0);
    PutAt(b, 1, 0, 2);  // an unmarked day-period: not counted
    THITO &tree = t.Open();
    THITTmx &st = *tree.HITTmxs.Get(tmx);
    EXPECT_EQ(st.HIT互斥WDHours.Count(), 1);
    // Items exist for marked cells only, so 李老师's lesson in period 2 has nothing to be counted in
    // and the lookup gives null.
    EXPECT_EQ(st.HIT互斥WDHour(0, 0, 2), nullptr);
    const THITTmx互斥WDHour &i = *st.HIT互斥WDHour(0, 0, 0);
    EXPECT_EQ(i.Count(s.李), c.LiToo ? 1 : 0);
    EXPECT_DOUBLE_EQ(i.EV教师指定日节互斥.好, c.好);
    EXPECT_DOUBLE_EQ(i.EV教师指定日节互斥.孬, c.孬);
    EXPECT_DOUBLE_EQ(tree.EV教师指定日节互斥.矬, c.孬);
  }
}

// No lesson is placed, so the items come from the marks alone: 2 marked cells × 2 weeks = 4.
TEST(EvalStations, MarkedCellsHaveAnItemInEveryWeek) {
  THitoCalendar cal;
  cal.Weeks = 2;
  THitoTask t(cal);
  THitoSchool &s = t.S();
  TTmx *tmx = TTmx::MNT_New({s.张, s.李});
  tmx->MNT_DHSet(0, 0, EType::Y);
  tmx->MNT_DHSet(3, 1, EType::R);
  THITTmx &st = *t.Open().HITTmxs.Get(tmx);
  EXPECT_EQ(st.HIT互斥WDHours.Count(), 4);
  for (int w = 0; w < 2; ++w) {
    EXPECT_NE(st.HIT互斥WDHour(w, 0, 0), nullptr);
    EXPECT_NE(st.HIT互斥WDHour(w, 3, 1), nullptr);
  }
}

// The lessons at period 0 of day 0 break all three rules at once: 班1 and the venue are in use
// there, and 张老师 and 李老师 both teach. Each case marks that same cell red for its own rule.
TEST(EvalStations, DisabledRuleLeavesItsTotalZero) {
  struct TCase {
    const char *Name;
    const TRule *Rule;
    // Receives the item that needs the venue, because the venue case reaches the venue through the
    // item's first need.
    std::function<void(THitoSchool &, TElem *)> Set;
    std::function<TEVGeneral(const THITO &)> Total;
  };
  const TCase cases[] = {
      {"class blocked period", GRU班级指定日节不排,
       [](THitoSchool &s, TElem *) { s.班1->MNT_个设不排DHSet(0, 0, EType::R); },
       [](const THITO &t) { return t.EV班级指定日节不排; }},
      {"venue blocked period", GRU资源指定日节不排,
       [](THitoSchool &, TElem *e) { e->FResNeeds.front().first->MNT_不排DHSet(0, 0, EType::R); },
       [](const THITO &t) { return t.EV资源指定日节不排; }},
      {"exclusive teachers", GRU教师指定日节互斥,
       [](THitoSchool &s, TElem *) { TTmx::MNT_New({s.张, s.李})->MNT_DHSet(0, 0, EType::R); },
       [](const THITO &t) { return t.EV教师指定日节互斥; }},
  };
  for (const TCase &c : cases) {
    for (bool on : {true, false}) {
      SCOPED_TRACE(c.Name);
      SCOPED_TRACE(on);
      THitoTask t;
      THitoSchool &s = t.S();
      TRes *lab = TRes::MNT_New(u"机房"_s);
      // The venue must stay the first need of this item, since the venue case blocks whatever
      // FResNeeds.front() holds.
      TElem *a = s.AddElem(s.语文, {s.班1}, {s.张}, 4, 0, QType::正, {{lab, 1}});
      TElem *b = s.AddElem(s.数学, {s.班2}, {s.李}, 4);
      c.Set(s, a);
      PutAt(a, 1, 0, 0);
      PutAt(b, 1, 0, 0);
      // Both passes start from the default settings, so the disabled rule is the only difference
      // between them.
      CreateDefaultRUSettings(t.Inst());
      if (!on) t.Inst().MNT_RUDisable(*c.Rule, 0);
      THITO &tree = t.Open();
      const TEVGeneral v = c.Total(tree);
      if (on) {
        EXPECT_LT(v.错, 0);
      } else {
        // A disabled rule must leave no value at all, which is stricter than a total that happens
        // to be 0.
        EXPECT_FALSE(v.Having());
      }
    }
  }
}

// Indices count from 0 but titles count from 1: period index 2 reads 第3节 and day index 4 reads
// 星期五.
TEST(EvalStations, Titles) {
  THitoTask t;
  THitoSchool &s = t.S();
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4, 1);
  s.AddElem(s.数学, {s.班1}, {s.李}, 4);
  TCmx *cmx = nullptr;
  s.班1->MNT_CourseCmxAdd(s.语文, s.数学, 2, EType::Y, cmx);
  TBistl *runs = TBistl::MNT_New(2);
  runs->MNT_BanAdd(s.班1);
  runs->MNT_CourseLtdOffToOn();
  runs->MNT_CourseAdd(s.语文);
  runs->MNT_CourseAdd(s.数学);
  runs->MNT_RGChange(TRuleGate::Create(EType::Y, u'≥'));
  // Only a course with a limit gets a node; without this line the lookup of 语文 in HITCourses below
  // would give null and be dereferenced.
  s.语文->MNT_单时班数上限Set(1);
  TRes *lab = TRes::MNT_New(u"机房"_s);
  TTmx *tmx = TTmx::MNT_New({s.张, s.李});
  // The mark creates the item whose title is checked last; an unmarked cell would give null there.
  tmx->MNT_DHSet(0, 0, EType::Y);
  PutAt(yu, 2, 0, 0);
  THITO &tree = t.Open();
  THITBan &b = t.Ban(s.班1);
  EXPECT_EQ(tree.HITITLE(), QString());
  EXPECT_EQ(b.HITITLE(), u"1班"_s);
  EXPECT_EQ(b.HITWDHour(0, 0, 2)->HITITLE(), u"1班 星期一 第3节"_s);
  // Stops the test before HITBistls[0] is read from an empty list.
  ASSERT_EQ(b.HITBistls.size(), 1u);
  EXPECT_EQ(b.HITBistls[0].HITITLE(), u"1班 2节连课 语文+数学"_s);
  // This item exists because 班1 plans 语文; a nature the class does not plan has no item to ask for
  // a title.
  EXPECT_EQ(b.HITKex(TKex::文)->HITITLE(), u"1班 文"_s);
  EXPECT_EQ(b.HITCmx2WDKob(0, 0, 4, KType::上)->HITITLE(), u"1班 语文,数学 星期五 上半天"_s);
  EXPECT_EQ(b.HITWDQob(0, 1, QType::正)->HITITLE(), u"1班 星期二 正课"_s);
  EXPECT_EQ(tree.HITCourses.Get(s.语文)->HITWDHour(0, 1, 0)->HITITLE(), u"语文 星期二 第1节"_s);
  // No item needs this venue, yet it has a node with an item for the period.
  EXPECT_EQ(tree.HITReses.Get(lab)->HITWDHour(0, 0, 0)->HITITLE(), u"机房 星期一 第1节"_s);
  EXPECT_EQ(tree.HITTmxs.Get(tmx)->HITITLE(), tmx->Caption());
  EXPECT_EQ(tree.HITTmxs.Get(tmx)->HIT互斥WDHour(0, 0, 0)->HITITLE(), tmx->Caption() + u" 星期一 第1节"_s);
}

}  // namespace hit_stations_test
