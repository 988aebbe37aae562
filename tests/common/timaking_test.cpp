/*
 * Builds timetables step by step and checks the indexes derived from them. Create fixes the days,
 * Decide一天节数MAPN the periods of the stages M, A, P and N, and later steps the make-up half-days,
 * the big breaks and the rest periods; Make runs them in this order. Periods are numbered from 0
 * through the whole day, and a section holds its first and last period, both included. The tests
 * then read segments, gaps, and totals by kind from the arrays.
 */
#include "common/timaking.h"

#include <gtest/gtest.h>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {

TShortSection Sect(int a, int b) { return TShortSection::Create(a, b); }

TTimaking Make(int days, int m, int a, int p, int n, TArrayEx<int8_t> big = {}) {
  TTimaking t = TTimaking::Create(1, days, {}, {});
  t.Decide一天节数MAPN(m, a, p, n);
  // One character for each day, first the A halves and then the P halves; all zeros means that no
  // half-day is make-up.
  t.DecideDAP正补表By补课日次(QString(days, u'0'), QString(days, u'0'));
  t.Decide大间(big);
  t.DecideDH作息表By公休时间({});
  return t;
}

TEST(TTimaking, StagesGapsAndSegmentsWithoutEarlyPeriods) {
  const TTimaking t = Make(5, 0, 4, 3, 2);
  EXPECT_EQ(t.F一天节数Total, 9);
  EXPECT_FALSE(t.FSArray_Checked[SType::M]);
  EXPECT_EQ(t.FSArray_HSection[SType::M].CalcLength(), 0);
  EXPECT_EQ(t.FSArray_HSection[SType::A], Sect(0, 3));
  EXPECT_EQ(t.FSArray_HSection[SType::P], Sect(4, 6));
  EXPECT_EQ(t.FSArray_HSection[SType::N], Sect(7, 8));
  EXPECT_EQ(t.FKArray_HSection[KType::上], Sect(0, 3));
  EXPECT_EQ(t.FKArray_HSection[KType::下], Sect(4, 8));
  // Gap j follows period j: A ends at period 3 and P at period 6, so the noon and evening gaps are
  // 3 and 6. Nine periods have eight gaps between them.
  EXPECT_EQ(t.FJIndex午间, 3);
  EXPECT_EQ(t.FJIndex晚间, 6);
  EXPECT_EQ(t.FNUM_J, 8);
  EXPECT_EQ(t.FJArray_JianKind[3], TJianKind::jk午间);
  EXPECT_EQ(t.FJArray_JianKind[6], TJianKind::jk晚间);
  EXPECT_EQ(t.FJArray_JianKind[1], TJianKind::jk无间);

  ASSERT_EQ(t.FNUM_SEG, 3);
  EXPECT_EQ(t.FSEGArray_HSection[0], Sect(0, 3));
  EXPECT_EQ(t.FSEGArray_HSection[1], Sect(4, 6));
  EXPECT_EQ(t.FSEGArray_HSection[2], Sect(7, 8));
  EXPECT_EQ(t.FSEGArray_K[0], KType::上);
  EXPECT_EQ(t.FSEGArray_K[1], KType::下);
  EXPECT_EQ(t.FSEGArray_K[2], KType::下);
  ASSERT_EQ(t.FNUM_SEGA, 3);
  EXPECT_EQ(t.FSEGAArray_S[2], SType::N);
  for (int h = 0; h < 9; ++h) {
    const int seg = h <= 3 ? 0 : h <= 6 ? 1 : 2;
    EXPECT_EQ(t.FHArray_SEG[h], seg) << h;
    EXPECT_EQ(t.FHArray_SEGA[h], seg) << h;
  }
  EXPECT_EQ(t.F一周节数Total, 45);
  // Five days of 4 + 3 periods make 35 regular ones, and five of 2 make 10 in the evening, 45
  // together.
  EXPECT_EQ(t.F一周节数QArray[QType::正], 35);
  EXPECT_EQ(t.F一周节数QArray[QType::晚], 10);
  EXPECT_FALSE(t.FQArray_Checked[QType::早]);
  EXPECT_FALSE(t.FQArray_Checked[QType::补]);
}

TEST(TTimaking, BigBreakSplitsTheMorning) {
  // A big break at gap 1 cuts the segment 0 to 3 after period 1; both halves still belong to 上.
  const TTimaking t = Make(5, 0, 4, 3, 2, {1});
  ASSERT_EQ(t.FNUM_SEG, 4);
  EXPECT_EQ(t.FSEGArray_HSection[0], Sect(0, 1));
  EXPECT_EQ(t.FSEGArray_HSection[1], Sect(2, 3));
  EXPECT_EQ(t.FSEGArray_HSection[2], Sect(4, 6));
  EXPECT_EQ(t.FSEGArray_HSection[3], Sect(7, 8));
  EXPECT_EQ(t.FSEGArray_K[1], KType::上);
  EXPECT_EQ(t.FSEGArray_K[2], KType::下);
  EXPECT_EQ(t.FJArray_JianKind[1], TJianKind::jk大间);
}

TEST(TTimaking, SegmentFromEarlyIntoMorningHasTwoSegmentas) {
  const TTimaking t = Make(7, 1, 4, 4, 0);
  ASSERT_EQ(t.FNUM_SEG, 2);
  // No noon or evening gap lies between M and A, so periods 0 to 4 form one segment. Segmentas are
  // cut at the stage change as well, giving 0 to 0 and 1 to 4, both inside segment 0.
  EXPECT_EQ(t.FSEGArray_HSection[0], Sect(0, 4));
  ASSERT_EQ(t.FNUM_SEGA, 3);
  EXPECT_EQ(t.FSEGAArray_S[0], SType::M);
  EXPECT_EQ(t.FSEGAArray_HSection[0], Sect(0, 0));
  EXPECT_EQ(t.FSEGAArray_S[1], SType::A);
  EXPECT_EQ(t.FSEGAArray_HSection[1], Sect(1, 4));
  EXPECT_EQ(t.FSEGAArray_SEG[1], 0);
  EXPECT_EQ(t.FHArray_SEGA[0], 0);
  EXPECT_EQ(t.FHArray_SEGA[1], 1);
  EXPECT_EQ(t.FNUM_J, 8);
  EXPECT_EQ(t.FDAHArray_Q[3][0], QType::早);
  EXPECT_EQ(t.FQArray_WorkDayCount[QType::早], 7);
}

TEST(TTimaking, MakeUpHalfDaysAndWorkDays) {
  TTimaking t = TTimaking::Create(0, 3, {u"a"_s, u"b"_s, u"c"_s}, {});
  t.Decide一天节数MAPN(0, 2, 2, 0);
  // Day 1 has a make-up A half and a regular P half; day 2 is make-up in both halves.
  t.DecideDAP正补表By补课日次(u"011"_s, u"001"_s);
  t.Decide大间({});
  // One group for each day and one digit for each period; the zeros make day 2 all rest.
  t.DecideDH作息表ByFNS(u"1111,1111,0000"_s);

  EXPECT_EQ(t.FDayIDArray[1], u"b"_s);
  EXPECT_TRUE(t.FDayTitleArray[2].isEmpty());
  EXPECT_EQ(t.FDASArray_Q[1][SType::A], QType::补);
  EXPECT_EQ(t.FDASArray_Q[1][SType::P], QType::正);
  EXPECT_EQ(t.FDAHArray_Q[1][0], QType::补);
  EXPECT_EQ(t.FDAHArray_Q[1][3], QType::正);
  EXPECT_FALSE(t.FDAQArray_Checked[2][QType::正]);
  EXPECT_TRUE(t.FDAQArray_Checked[2][QType::补]);
  EXPECT_EQ(t.FDAQArray_HSection[1][QType::正], Sect(2, 3));
  // Regular periods are A on day 0 and P on days 0 and 1, two each, so 6. The make-up total below
  // includes day 2 although it is all rest; only the work day counts leave it out.
  EXPECT_EQ(t.F一周节数QArray[QType::正], 2 * 1 + 2 * 2);
  EXPECT_EQ(t.F一周节数QArray[QType::补], 2 * 2 + 2 * 1);
  EXPECT_EQ(t.Get正课日First(), 0);
  EXPECT_EQ(t.Get正课日Last(), 1);
  // Day 2 is all rest: it counts for no kind.
  EXPECT_EQ(t.FQArray_WorkDayCount[QType::正], 2);
  EXPECT_EQ(t.FQArray_WorkDayCount[QType::补], 1);
}

TEST(TTimaking, NoRegularHalfDayGivesNoRegularDay) {
  TTimaking t = TTimaking::Create(0, 2, {}, {});
  t.Decide一天节数MAPN(0, 2, 1, 0);
  t.DecideDAP正补表By补课日次({TAPArray<bool>{{true, true}}, TAPArray<bool>{{true, true}}});
  // With both halves of both days make-up there is no regular day, and -1 says so for first and
  // last alike.
  EXPECT_EQ(t.Get正课日First(), -1);
  EXPECT_EQ(t.Get正课日Last(), -1);
  EXPECT_FALSE(t.FQArray_Checked[QType::正]);
}

TEST(TTimaking, GoodPeriodListsAndBadShapes) {
  TTimaking t = Make(7, 0, 4, 4, 0);
  t.Decide好节次({0, 1});
  // An empty list leaves its entry unchecked: index 1 holds the list from Decide好节次, index 2 the
  // one from Decide最好节次.
  t.Decide最好节次({});
  EXPECT_TRUE(t.FGH12Array_Checked[1]);
  EXPECT_FALSE(t.FGH12Array_Checked[2]);
  EXPECT_EQ(t.FGH12Array_Indexs[1].Count(), 2);

  EXPECT_THROW(TTimaking::Create(3, 7, {}, {}), EZoFault);
  // Day counts of 0 and 128 are both refused, as are a day without periods and a negative count
  // for a stage.
  EXPECT_THROW(TTimaking::Create(1, 0, {}, {}), EZoFault);
  EXPECT_THROW(TTimaking::Create(1, 128, {}, {}), EZoFault);
  TTimaking u = TTimaking::Create(1, 7, {}, {});
  EXPECT_THROW(u.Decide一天节数MAPN(0, 0, 0, 0), EZoFault);
  EXPECT_THROW(u.Decide一天节数MAPN(-1, 4, 4, 0), EZoFault);
}

}  // namespace
