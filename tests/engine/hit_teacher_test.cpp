// The teacher station of the evaluation tree on the tiny school: trips of a segment,
// lesson kinds that do not count toward a teacher's load, campuses, progress groups,
// meal breaks next to rest periods and the evenness of days without lessons.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "common/rule_gate.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/teacher.h"
#include "tests/engine/hito_fixture.h"

using namespace Qt::StringLiterals;

namespace hit_teacher_test {

THITTeacher &TeacherOf(THitoTask &t, const TTeacher *Teacher) { return *t.Tree().HITTeachers.Get(Teacher); }

TEST(EvalTeacher, TripsAreTheRunsOfPeriodsWithLessons) {
  struct TCase {
    std::vector<int> Counts;
    std::vector<int> Trips;
  };
  const TCase cases[] = {
      {{1, 1, 0, 1}, {2, 1}}, {{0, 0, 0}, {}}, {{1, 0, 1, 0, 1}, {1, 1, 1}},
      {{2, 1}, {3}},          {{0, 1, 1, 1}, {3}}, {{}, {}},
  };
  for (const TCase &c : cases) {
    std::vector<int> trips;
    const int n = THITTeacherWDSegment::GetTrips(c.Counts, [&](int lessons) { trips.push_back(lessons); });
    EXPECT_EQ(n, static_cast<int>(c.Trips.size()));
    EXPECT_EQ(trips, c.Trips);
  }
}

TEST(EvalTeacher, LessonsAtPeriods124MakeTwoTrips) {
  THitoCalendar cal;
  cal.A = 4;  // one morning segment of four periods
  THitoTask t(cal);
  THitoSchool &s = t.S();
  s.张->FRG单趟课数上限[KType::上] = TRuleGate::Create(EType::Y, u' ');
  s.张->FRG单趟课数上限[KType::上].NWant = 1;
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  for (int h : {0, 1, 3}) PutAt(yu, 1, 0, h);
  t.Open();
  THITTeacher &st = TeacherOf(t, s.张);
  const THITTeacherWDSegment *seg = st.HITWDSegment(0, 0, 0);
  ASSERT_NE(seg, nullptr);
  EXPECT_EQ(seg->ArrayHours_课数, (std::vector<int>{1, 1, 0, 1}));
  EXPECT_EQ(seg->趟数, 2);
  EXPECT_EQ(st.趟数, 2);
  // A limit of one lesson a trip: the trip of 2 is one too many, the trip of 1 holds.
  EXPECT_DOUBLE_EQ(seg->EV单趟课数上限.好, 2);
  EXPECT_DOUBLE_EQ(seg->EV单趟课数上限.孬, -1);
  EXPECT_DOUBLE_EQ(st.EV单趟课数上限.矬, -1);
  EXPECT_DOUBLE_EQ(t.Tree().EV教师单趟课数上限.矬, -1);
}

TEST(EvalTeacher, LongSegmentsAreCountedToTheirLastPeriod) {
  THitoCalendar cal;
  cal.A = 10;  // one morning segment (and segmenta) of ten periods
  THitoTask t(cal);
  THitoSchool &s = t.S();
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  for (int h : {0, 8, 9}) PutAt(yu, 1, 0, h);
  t.Open();
  const THITTeacherWDSegment *seg = TeacherOf(t, s.张).HITWDSegment(0, 0, 0);
  ASSERT_EQ(seg->ArrayHours_课数.size(), 10u);
  EXPECT_EQ(seg->ArrayHours_课数[9], 1);
  EXPECT_EQ(seg->趟数, 2);
  const THITElemWDSegmenta *sega = t.Tree().HITElems.Get(yu)->HITWDSegmenta(0, 0, 0);
  ASSERT_EQ(sega->ArrayHours_课数.size(), 10u);
  EXPECT_EQ(sega->实际起位续长序列[8], 2);
  EXPECT_EQ(sega->实有堂数, 2);
}

TEST(EvalTeacher, UncountedLessonKindMarksNoHalfDayOrDay) {
  THitoCalendar cal;
  cal.M = 2;  // early lessons, which do not count toward a teacher's load
  THitoTask t(cal);
  THitoSchool &s = t.S();
  TElem *early = s.AddElem(s.语文, {s.班1}, {s.张}, 2, 0, QType::早);
  PutAt(early, 1, 0, 0, QType::早);
  THITO &tree = t.Open();
  THITTeacher &st = TeacherOf(t, s.张);
  EXPECT_EQ(st.HITWDHour(0, 0, 0)->课数, 1);
  EXPECT_EQ(st.课数, 1);
  EXPECT_EQ(st.课数当作, 0);
  EXPECT_EQ(st.HITWDay(0, 0)->课数当作, 0);
  EXPECT_EQ(st.HITWDay(0, 0)->日有课标记当作, 0);
  for (KType k : AllKTypes) {
    if (const THITTeacherWDKob *kob = st.HITWDKob(0, 0, k)) {
      EXPECT_EQ(kob->口有课标记当作, 0);
    }
  }
  EXPECT_EQ(st.有课日数当作, 0);
  EXPECT_EQ(st.有课口数当作, 0);
  EXPECT_TRUE(tree.Rules().On(TRuleNo::教师有课日数多少));
}

TEST(EvalTeacher, CampusesScoredOnlyForATeacherOnSeveral) {
  for (bool twoCampuses : {false, true}) {
    SCOPED_TRACE(twoCampuses);
    THitoTask t;
    THitoSchool &s = t.S();
    s.班1->MNT_校区Change(TXiao::GetItem(u"东校"_s, true));
    s.班2->MNT_校区Change(TXiao::GetItem(twoCampuses ? u"西校"_s : u"东校"_s, true));
    s.张->FRG一天半天不多校 = TRuleGate::Create(EType::Y, u'日');
    TElem *a = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
    TElem *b = s.AddElem(s.语文, {s.班2}, {s.张}, 4);
    PutAt(a, 1, 0, 0);
    PutAt(b, 1, 0, 1);
    THITO &tree = t.Open();
    THITTeacher &st = TeacherOf(t, s.张);
    EXPECT_EQ(st.多校(), twoCampuses);
    if (twoCampuses) {
      // One lesson on each campus in one day: a spread of 2 × 1/2.
      EXPECT_DOUBLE_EQ(st.HITWDay(0, 0)->EV避免多校区.孬, -1);
      EXPECT_DOUBLE_EQ(tree.EV教师一天半天不多校.矬, -1);
    } else {
      EXPECT_FALSE(st.HITWDay(0, 0)->EV避免多校区.Having());
      EXPECT_FALSE(st.EV一天半天不多校.Having());
      EXPECT_FALSE(tree.EV教师一天半天不多校.Having());
    }
  }
}

TEST(EvalTeacher, TwoStronglyPreparedSubdivisionsInOneDay) {
  THitoTask t;
  THitoSchool &s = t.S();
  s.语文->MNT_LPEChange(s.语文->FCoursubs.front(), true);
  s.数学->MNT_LPEChange(s.数学->FCoursubs.front(), true);
  s.张->FRG一天不多强备课组 = TRuleGate::Create(EType::R, u' ');
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  TElem *ma = s.AddElem(s.数学, {s.班2}, {s.张}, 4);
  PutAt(yu, 1, 0, 0);
  PutAt(ma, 1, 0, 2);  // day 0: both
  PutAt(yu, 1, 1, 0);
  PutAt(yu, 1, 1, 1);  // day 1: 语文 only
  THITO &tree = t.Open();
  THITTeacher &st = TeacherOf(t, s.张);
  EXPECT_EQ(st.HITWDay(0, 0)->强备课各组正课数, (std::vector<int>{1, 1}));
  EXPECT_DOUBLE_EQ(st.HITWDay(0, 0)->EV一天不多强备课组.孬, -1);
  EXPECT_DOUBLE_EQ(st.HITWDay(0, 1)->EV一天不多强备课组.孬, 0);
  EXPECT_DOUBLE_EQ(tree.EV教师一天不多强备课组.错, -1);
}

TEST(EvalTeacher, ProgressGroupScoredOnlyWhenAllItsLessonsArePlaced) {
  for (bool complete : {false, true}) {
    SCOPED_TRACE(complete);
    THitoTask t;
    THitoSchool &s = t.S();
    s.语文->MNT_LPEChange(s.语文->FCoursubs.front(), true);
    TElem *a = s.AddElem(s.语文, {s.班1}, {s.张}, 2);
    TElem *b = s.AddElem(s.语文, {s.班2}, {s.张}, 2);
    // 1班 runs ahead: both its lessons come first.
    PutAt(a, 1, 0, 0);
    PutAt(a, 1, 1, 0);
    PutAt(b, 1, 2, 0);
    if (complete) PutAt(b, 1, 3, 0);
    t.Open();
    THITTeacher &st = TeacherOf(t, s.张);
    ASSERT_EQ(st.HITTPGs.size(), 1u);
    const THITTeacherTPG &g = st.HITTPGs[0];
    EXPECT_EQ(g.课数, complete ? 4 : 3);
    EXPECT_EQ(g.Calc排完态(), complete);
    EXPECT_EQ(g.EV正课进度对齐.Having(), complete);
    EXPECT_EQ(st.EV正课进度对齐.Having(), complete);
    if (complete) {
      EXPECT_LT(g.EV正课进度对齐.孬, 0);
    }
  }
}

TEST(EvalTeacher, MealBreakNextToARestPeriodSeesNothingThere) {
  THitoCalendar cal;
  cal.Rest = {TDH::Create(0, 1)};  // the last morning period of day 0
  THitoTask t(cal);
  THitoSchool &s = t.S();
  s.张->FRG饭从容[TJianKind::jk午间] = TRuleGate::Create(EType::Y, u' ');
  TElem *yu = s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  PutAt(yu, 1, 0, 2);  // right after noon, before it a rest period
  PutAt(yu, 1, 1, 1);  // both sides of noon on day 1
  PutAt(yu, 1, 1, 2);
  THITO &tree = t.Open();
  THITTeacher &st = TeacherOf(t, s.张);
  const THITTeacherWD饭从容 *rest = st.HIT饭从容(TJianKind::jk午间, 0, 0);
  ASSERT_NE(rest, nullptr);
  EXPECT_EQ(rest->Calc前课数(), 0);
  EXPECT_EQ(rest->Calc后课数(), 1);
  EXPECT_DOUBLE_EQ(rest->EV饭从容.孬, 0);
  EXPECT_DOUBLE_EQ(st.HIT饭从容(TJianKind::jk午间, 0, 1)->EV饭从容.孬, -1);
  EXPECT_DOUBLE_EQ(tree.EV教师饭从容[TJianKind::jk午间].矬, -1);
  // No evening stage, no evening items.
  EXPECT_EQ(st.ArrayHIT饭从容s[TJianKind::jk晚间].Count(), 0);
}

// A teacher with only lessons that do not count toward the load has nothing planned to
// weigh its placed lessons against: the ratios are 0, never NaN.
TEST(EvalTeacher, OnlyUncountedLessonsScoreFiniteValues) {
  THitoCalendar cal;
  cal.M = 2;
  THitoTask t(cal);
  THitoSchool &s = t.S();
  s.张->FRG有课日数多少 = TRuleGate::Create(EType::Y, u'≥');
  s.张->FRG有课日数多少.NWant = 3;
  s.张->FRG有课口数多少 = TRuleGate::Create(EType::Y, u'≤');
  s.张->FRG有课口数多少.NWant = 2;
  s.张->FRG有课日课数尽量均衡 = TRuleGate::Create(EType::Y, u' ');
  TElem *early = s.AddElem(s.语文, {s.班1}, {s.张}, 2, 0, QType::早);
  PutAt(early, 1, 0, 0, QType::早);
  PutAt(early, 1, 1, 0, QType::早);
  THITO &tree = t.Open();
  const THITTeacher &st = TeacherOf(t, s.张);
  EXPECT_EQ(st.CalcSR_课数当作(), 0.0f);
  for (const TEVHaonao &v : {st.EV有课日数多少, st.EV有课口数多少, st.EV有课日课数尽量均衡}) {
    EXPECT_TRUE(std::isfinite(v.好) && std::isfinite(v.孬)) << v.好 << " " << v.孬;
  }
  EXPECT_TRUE(std::isfinite(tree.EVTotal.好) && std::isfinite(tree.EVTotal.矬) && std::isfinite(tree.EVTotal.错));
}

TEST(EvalTeacher, EvenDaysWithoutAnyDayWithLessons) {
  THitoTask t;
  THitoSchool &s = t.S();
  s.张->FRG有课日课数尽量均衡 = TRuleGate::Create(EType::Y, u' ');
  s.AddElem(s.语文, {s.班1}, {s.张}, 4);
  THITO &tree = t.Open();
  const THITTeacher &st = TeacherOf(t, s.张);
  EXPECT_EQ(st.有课日数当作, 0);
  EXPECT_EQ(st.EV有课日课数尽量均衡.好, 0);
  EXPECT_EQ(st.EV有课日课数尽量均衡.孬, 0);
  EXPECT_FALSE(tree.EV教师有课日课数尽量均衡.Having());
}

}  // namespace hit_teacher_test
