// The side mini timetables: 21 of them in model order, their size, busy marks, the
// wheel, the double-click and the enlarged timetable of a drag.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include "model/ban.h"
#include "model/calendar.h"
#include "model/teacher.h"
#include "tests/workspace/individual_fixture.h"
#include "model/calendar_products.h"
#include "engine/placement/pigure.h"
#include "engine/placement/patt.h"
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;
using individual_fixture::Side;

TEST(SideArea, TwentyOneTimetablesRelatedObjectsFirst) {
  TStudioFixture f;
  // The column count has to be in place before the width is worked out and the view is opened.
  f.Tab().辅助小表显示栏数 = 2;
  f.Tab().Get分表辅助区宽度();
  TBan *ban = GInst->FBans[0];
  individual_fixture::ShowIndividual(f, TDim::班, ban);
  分表::TScrbAssist *side = Side(f);
  ASSERT_TRUE(side);
  const std::vector<TCBTRObj> kith = 分表::GetKithObjs(ban);
  ASSERT_GE(kith.size(), 3u);
  // Fewer than 21 related objects, so that the loop meets both filled timetables and empty
  // placeholders.
  ASSERT_LT(kith.size(), 21u);
  ASSERT_EQ(side->PicMNs().size(), 21u);
  for (size_t k = 0; k < 21; ++k) {
    const 分表::TPicAssistMN *mn = side->PicMNs()[k];
    // Timetables fill row by row: with two columns, k = 5 stands in row 2, column 1.
    EXPECT_EQ(mn->FBr, static_cast<int>(k / 2));
    EXPECT_EQ(mn->FBc, static_cast<int>(k % 2));
    if (k < kith.size()) {
      EXPECT_TRUE(mn->Kith() == kith[k]);
      EXPECT_EQ(mn->HeadText(), CBTRNameOf(kith[k]));
      // The lookup from an object back to its timetable must agree with the order.
      EXPECT_EQ(side->KithMNs_Pic(kith[k]), mn);
    } else {
      EXPECT_TRUE(CBTRIsNil(mn->Kith()));
      EXPECT_TRUE(mn->HeadText().isEmpty());
    }
  }
  // Teachers first, then venues, in plan order.
  EXPECT_TRUE(CBTRAs<TTeacher>(kith.front()));
  EXPECT_TRUE(CBTRAs<TRes>(kith.back()));
}

TEST(SideArea, SizeOfAMiniTimetableAndTheWheel) {
  TInstCurrentGuard keep(GInst);
  TGenSpec spec;  // five working days of 4 + 4 periods in a week whose weekend is shown
  TStudioFixture f(individual_fixture::Generated(spec), 1200);
  f.Tab().辅助小表显示栏数 = 1;
  f.Tab().do日码数据();
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  分表::TScrbAssist *side = Side(f);
  ASSERT_TRUE(side);
  ASSERT_EQ(f.Tab().VisibleDayCount, 7);
  ASSERT_EQ(side->PicMNs().size(), 21u);
  EXPECT_EQ(side->PicMNs()[0]->size(), QSize(89, 141));
  // In a single column the next timetable starts one pixel below the previous one: 141 + 1 = 142.
  EXPECT_EQ(side->PicMNs()[1]->pos(), QPoint(0, 142));
  QScrollBar *bar = side->verticalScrollBar();
  // Leaves room on both sides of 60, so that neither end of the scroll range cuts a wheel step
  // short.
  ASSERT_GT(bar->maximum(), 100);
  bar->setValue(60);
  const QPointF at(10, 10);
  // One notch forward moves the bar up by 20, from 60 to 40; the notch back below returns it to
  // 60.
  QWheelEvent forward(at, side->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
  QApplication::sendEvent(side->viewport(), &forward);
  EXPECT_EQ(bar->value(), 40);
  QWheelEvent back(at, side->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                   Qt::NoScrollPhase, false);
  QApplication::sendEvent(side->viewport(), &back);
  EXPECT_EQ(bar->value(), 60);
}

TEST(SideArea, OnlyTheFirstTwentyOneRelatedObjects) {
  TInstCurrentGuard keep(GInst);
  TGenSpec spec;
  // Thirty classes shared among four teachers give at least one teacher more than 21 related
  // objects.
  spec.Classes = 30;
  spec.Teachers = 4;
  TStudioFixture f(individual_fixture::Generated(spec), 1200);
  TTeacher *busiest = nullptr;
  size_t most = 0;
  // Keeps the teacher with the most related objects; on a tie the earlier one stays.
  for (TTeacher *t : GInst->FTeachers)
    if (const size_t n = 分表::GetKithObjs(t).size(); n > most) {
      most = n;
      busiest = t;
    }
  ASSERT_GT(most, 21u);
  individual_fixture::ShowIndividual(f, TDim::师, busiest);
  分表::TScrbAssist *side = Side(f);
  ASSERT_TRUE(side);
  const std::vector<TCBTRObj> kith = 分表::GetKithObjs(busiest);
  ASSERT_EQ(side->PicMNs().size(), 21u);
  for (size_t k = 0; k < 21; ++k) EXPECT_TRUE(side->PicMNs()[k]->Kith() == kith[k]);
  // Index 21 is the 22nd object: it has no timetable, and the lookup gives null.
  EXPECT_EQ(side->KithMNs_Pic(kith[21]), nullptr);
}

TEST(SideArea, DoubleClickOpensTheRelatedTimetable) {
  TStudioFixture f;
  f.Tab().辅助小表显示栏数 = 2;
  f.Tab().Get分表辅助区宽度();
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  分表::TScrbAssist *side = Side(f);
  ASSERT_TRUE(side);
  // The number of recorded operations tells an ignored double-click from one that switched the
  // view.
  const size_t ops = f.Tab().OpGuider().Operations().size();
  QTest::mouseDClick(side->PicMNs().back(), Qt::LeftButton);  // a placeholder
  // Runs pending events first, so that a switch queued by the double-click would be seen by the
  // checks.
  QApplication::processEvents();
  EXPECT_EQ(f.Tab().SVI.ViewDIM, TDim::班);
  EXPECT_EQ(f.Tab().OpGuider().Operations().size(), ops);
  // Taken before the double-click, because afterwards the side area shows the teacher's own
  // related objects.
  const TCBTRObj teacher = side->PicMNs().front()->Kith();
  ASSERT_TRUE(CBTRAs<TTeacher>(teacher));
  QTest::mouseDClick(side->PicMNs().front(), Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(f.Tab().SVI.ViewDIM, TDim::师);
  EXPECT_TRUE(f.Tab().SVI.GetViewDIMObj() == teacher);
  EXPECT_EQ(f.Tab().OpGuider().Operations().size(), ops + 1);
  // Side is asked again after the switch. A teacher's related objects start with a class.
  EXPECT_TRUE(CBTRAs<TBan>(Side(f)->PicMNs().front()->Kith()));
}

TEST(SideArea, TwoWeekBusyMarksPerWeek) {
  TInstCurrentGuard keep(GInst);
  // BuildSmallSchool takes no instance, so the new TInst has to exist before it is called.
  auto inst = std::make_unique<TInst>();
  BuildSmallSchool(2);
  inst->FLiving = true;
  TStudioFixture f(std::move(inst), 1200);
  f.Tab().辅助小表显示栏数 = 2;
  f.Tab().do日码数据();
  individual_fixture::ShowIndividual(f, TDim::师, GInst->FTeachers[0]);
  分表::TScrbAssist *side = Side(f);
  ASSERT_TRUE(side);
  EXPECT_EQ(f.Tab().辅助小小列宽, 14);
  const 分表::TPicAssistMN *mn = side->PicMNs()[0];
  // One rectangle for each period of each day in each of the two weeks.
  EXPECT_EQ(mn->FRectWADAHArray.size(), static_cast<size_t>(2 * GInst->FCalen->NUM_D() * GInst->FCalen->NUM_H()));
  const int d = f.Tab().VisibleDayArray[0];
  // Rectangles are ordered by week, then day, then period; this is the first period of day d in
  // the second week.
  const size_t i1 = (static_cast<size_t>(1) * GInst->FCalen->NUM_D() + d) * GInst->FCalen->NUM_H();
  // The two weeks share the 14 pixels of a day column, 7 each.
  EXPECT_EQ(mn->FRectWADAHArray[i1].width(), 7);
  // Day columns repeat every 15 pixels after one leading column, and the second week starts 7
  // pixels in. For d = 0 that is 7 + 15 + 1 = 23.
  EXPECT_EQ(mn->FRectWADAHArray[i1].left(), 7 + 15 * (d + 1) + 1);
}

// With zero columns the side area still exists, but with no width and without the 21 placeholders.
TEST(SideArea, NoColumnsNoTimetables) {
  TStudioFixture f;
  f.Tab().辅助小表显示栏数 = 0;
  f.Tab().Get分表辅助区宽度();
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  ASSERT_TRUE(Side(f));
  EXPECT_EQ(Side(f)->width(), 0);
  EXPECT_TRUE(Side(f)->PicMNs().empty());
}
