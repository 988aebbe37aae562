// The class station of the evaluation tree on the tiny school (one week, five days of
// 2 + 2 regular periods unless a case says otherwise): illegal free periods, pre-arranged
// and blocked periods, barred run starts, course natures and exclusive pairs.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/rule_gate.h"
#include "engine/exclusions/cmx.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/inst.h"
#include "tests/engine/hito_fixture.h"

using namespace Qt::StringLiterals;

namespace hit_ban_test {

struct TFreeCase {
  const char *Name;
  THitoCalendar Cal;
  QType Q;
  std::vector<int> Lessons;  // periods of day 0 holding a lesson of 1班
  std::vector<int> Blocked;  // periods of day 0 blocked for 1班
  int Expected;
};

TEST(EvalClass, IllegalFreePeriodsOfADay) {
  const THitoCalendar regular;
  THitoCalendar restAt0;
  restAt0.Rest = {TDH::Create(0, 0)};
  THitoCalendar early;  // 3 early periods, then 2 + 1 regular ones
  early.M = 3;
  early.P = 1;
  const TFreeCase cases[] = {
      {"regular: free periods before the last lesson count", regular, QType::正, {1, 3}, {}, 2},
      {"regular: free periods after the last lesson do not", regular, QType::正, {0, 1}, {}, 0},
      {"regular: a gap counts, the tail does not", regular, QType::正, {0, 2}, {}, 1},
      {"regular: no lesson, nothing illegal", regular, QType::正, {}, {}, 0},
      {"regular: a blocked period never counts", regular, QType::正, {1, 3}, {2}, 1},
      {"regular: a rest period never counts", restAt0, QType::正, {1, 3}, {}, 1},
      {"early: free periods after the first lesson count", early, QType::早, {1}, {}, 1},
      {"early: every free period after the first lesson counts", early, QType::早, {0}, {}, 2},
      {"early: free periods before the first lesson do not", early, QType::早, {2}, {}, 0},
      {"early: a blocked period never counts", early, QType::早, {0}, {2}, 1},
  };
  for (const TFreeCase &c : cases) {
    SCOPED_TRACE(c.Name);
    THitoTask t(c.Cal);
    TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 4, 0, c.Q);
    for (int h : c.Lessons) PutAt(e, 1, 0, h, c.Q);
    for (int h : c.Blocked) t.S().班1->MNT_个设不排DHSet(0, h, EType::Y);
    t.Open();
    THITBan &b = t.Ban(t.S().班1);
    const THITBanWDQob *item = b.HITWDQob(0, 0, c.Q);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->非法空课数, c.Expected);
    EXPECT_EQ(b.非法空课数[c.Q], c.Expected);
  }
}

TEST(EvalClass, IllegalFreePeriodsScoreAgainstTheLessonsStillWaiting) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 2);
  PutAt(e, 1, 0, 1);
  PutAt(e, 1, 0, 3);
  THITO &tree = t.Open();
  const THITBan &b = t.Ban(t.S().班1);
  // Two planned, two placed, two illegal free periods: 2 − 2 − 2 = −2.
  EXPECT_DOUBLE_EQ(b.EV非法空课尽量少[QType::正].孬, -2);
  EXPECT_DOUBLE_EQ(b.EV非法空课尽量少[QType::正].好, -1);
  EXPECT_DOUBLE_EQ(tree.EV班级非法空课尽量少[QType::正].孬, -2);
  EXPECT_DOUBLE_EQ(tree.RuleTotal(TRuleNo::班级非法空课尽量少).矬, -2);
  // The calendar has regular lessons only: the other kinds score nothing.
  EXPECT_FALSE(tree.EV班级非法空课尽量少[QType::早].Having());
}

TEST(EvalClass, PreArrangedCellsCountRed) {
  THitoTask t;
  THitoSchool &s = t.S();
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  s.AddElem(s.数学, {s.班1}, {s.李}, 4);
  // One lesson a day: no other rule of the plan item is hurt.
  s.班1->FRG个设预排表->WDHSet(0, 1, 0, {}, s.数学);  // 语文 placed there: violated
  s.班1->FRG个设预排表->WDHSet(0, 2, 1, {}, s.语文);  // held
  s.班1->FRG个设预排表->WDHSet(0, 3, 2, {s.李}, nullptr);  // nothing placed: violated
  PutAt(yu, 1, 1, 0);
  PutAt(yu, 1, 2, 1);
  THITO &tree = t.Open();
  const THITBan &b = t.Ban(s.班1);
  struct TCell {
    int d, h;
    double 好, 孬;
  };
  for (const TCell &c : {TCell{1, 0, 0, -1}, TCell{2, 1, 1, 0}, TCell{3, 2, 0, -1}}) {
    const THITBanWDHour *i = b.HITWDHour(0, c.d, c.h);
    EXPECT_DOUBLE_EQ(i->EV指定周日节预排.好, c.好) << c.d;
    EXPECT_DOUBLE_EQ(i->EV指定周日节预排.孬, c.孬) << c.d;
  }
  EXPECT_DOUBLE_EQ(b.EV指定周日节预排.孬, -2);
  // Red, at the rule's strength.
  EXPECT_DOUBLE_EQ(b.EVTotal.错, -2 * 5555.0);
  const TEVGeneral total = tree.RuleTotal(TRuleNo::班级指定周日节预排);
  EXPECT_DOUBLE_EQ(total.错, -2);
  EXPECT_DOUBLE_EQ(total.矬, 0);
}

TEST(EvalClass, BlockedPeriodsCountWithTheCellsColour) {
  THitoTask t;
  THitoSchool &s = t.S();
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  s.班1->MNT_个设不排DHSet(2, 0, EType::Y);
  s.班1->MNT_个设不排DHSet(2, 1, EType::R);
  s.班1->MNT_个设不排DHSet(2, 2, EType::Y);  // blocked and free: held
  PutAt(yu, 1, 2, 0);
  PutAt(yu, 1, 2, 1);
  THITO &tree = t.Open();
  const THITBan &b = t.Ban(s.班1);
  EXPECT_DOUBLE_EQ(b.HITWDHour(0, 2, 0)->EV指定日节不排.孬, -1);
  EXPECT_DOUBLE_EQ(b.HITWDHour(0, 2, 2)->EV指定日节不排.好, 1);
  EXPECT_DOUBLE_EQ(b.EV指定日节不排.好, 1);
  EXPECT_DOUBLE_EQ(b.EV指定日节不排.矬, -1);
  EXPECT_DOUBLE_EQ(b.EV指定日节不排.错, -1);
  EXPECT_DOUBLE_EQ(tree.EV班级指定日节不排.矬, -1);
  EXPECT_DOUBLE_EQ(tree.EV班级指定日节不排.错, -1);
  // An unblocked cell holds no value for the rule.
  EXPECT_FALSE(b.HITWDHour(0, 2, 3)->EV指定日节不排.Having());
}

TEST(EvalClass, BarredRunStartsByRunLength) {
  struct TCase {
    int BarredLength;
    double 错;
  };
  for (const TCase &c : {TCase{3, 0}, TCase{2, -1}}) {
    SCOPED_TRACE(c.BarredLength);
    THitoTask t;
    THitoSchool &s = t.S();
    TElem *ma = s.AddElem(s.数学, {s.班1}, {s.李}, 2, 1);
    s.班1->FRG指定时间不排节连个设[c.BarredLength]->GeneralDHSet(3, 0, EType::R);
    PutAt(ma, 2, 3, 0);
    t.Open();
    const THITBan &b = t.Ban(s.班1);
    EXPECT_EQ(b.HITWDHour(0, 3, 0)->本真节连开头科[2], s.数学);
    EXPECT_DOUBLE_EQ(b.EV指定时间不排节连.错, c.错);
    TYR yr = EType::G;
    EXPECT_EQ(b.HITWDHour(0, 3, 0)->CheckEV指定时间不排节连YR(yr), c.错 < 0);
    if (c.错 < 0) {
      EXPECT_EQ(yr, EType::R);
    }
  }
}

TEST(EvalClass, NatureItemsOnlyForPlannedNatures) {
  THitoTask t;
  THitoSchool &s = t.S();
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  PutAt(yu, 1, 0, 0);
  THITO &tree = t.Open();
  THITBan &b = t.Ban(s.班1);
  ASSERT_NE(b.HITKex(TKex::文), nullptr);
  EXPECT_FLOAT_EQ(b.HITKex(TKex::文)->KexValue, 1);
  EXPECT_EQ(b.HITKex(TKex::体), nullptr);
  EXPECT_EQ(b.HITKex(TKex::趣), nullptr);
  EXPECT_FALSE(tree.EV班级课性周期影响均衡[TKex::体].Having());
  // 2班 plans nothing: no nature at all.
  EXPECT_EQ(t.Ban(s.班2).ArrayHITKexs.Count(), 0);
}

TEST(EvalClass, HalfDayExclusivePairInOneHalfDay) {
  THitoTask t;
  THitoSchool &s = t.S();
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  TElem *ma = s.AddElem(s.数学, {s.班1}, {s.李}, 4);
  TCmx *cmx = nullptr;
  s.班1->MNT_CourseCmxAdd(s.语文, s.数学, 2, EType::R, cmx);
  PutAt(yu, 1, 4, 0);
  PutAt(ma, 1, 4, 1);
  PutAt(ma, 1, 3, 2);  // alone in its half-day
  THITO &tree = t.Open();
  THITBan &b = t.Ban(s.班1);
  const THITBanCmx2WDKob *am = b.HITCmx2WDKob(0, 0, 4, KType::上);
  ASSERT_NE(am, nullptr);
  EXPECT_EQ(am->科1科2课数[1], 1);
  EXPECT_EQ(am->科1科2课数[2], 1);
  EXPECT_DOUBLE_EQ(am->EV科目半天不相容.孬, -1);
  EXPECT_DOUBLE_EQ(b.HITCmx2WDKob(0, 0, 3, KType::下)->EV科目半天不相容.孬, 0);
  EXPECT_DOUBLE_EQ(b.EV科目一天半天不相容.错, -1);
  EXPECT_DOUBLE_EQ(b.EV科目一天半天不相容.矬, 0);
  EXPECT_DOUBLE_EQ(tree.RuleTotal(TRuleNo::班级科目一天半天不相容).错, -1);
  // A half-day pair gets no day items.
  EXPECT_EQ(b.ArrayHITCmx3WDays.Count(), 0);
}

TEST(EvalClass, ClassWithoutCountedLoadScoresAFiniteBalance) {
  THitoTask t;
  THitoSchool &s = t.S();
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  PutAt(yu, 1, 0, 0);
  PutAt(yu, 1, 2, 0);
  // No lesson kind counts toward the class load: nothing to divide the placed load by.
  t.Inst().FQECSetting[QType::正].Enabled_班级课量当作 = false;
  THITO &tree = t.Open();
  const THITBan &b = t.Ban(s.班1);
  EXPECT_FLOAT_EQ(b.Calc班级课负SR(), 0);
  EXPECT_TRUE(std::isfinite(b.EV课负周期影响均衡.好));
  EXPECT_TRUE(std::isfinite(b.EV课负周期影响均衡.孬));
  EXPECT_TRUE(std::isfinite(tree.EVTotal.好));
}

}  // namespace hit_ban_test
