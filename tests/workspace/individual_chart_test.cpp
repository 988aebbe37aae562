// The individual timetable chart: cell texts and colours against the core's cell texts,
// two-week cells, selection and locking, and the cells leaving the selection when they
// are rebuilt.
#include <gtest/gtest.h>

#include <QTest>

#include "common/cell_content.h"
#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/workspace/individual_fixture.h"
#include "model/calendar_products.h"
#include "engine/placement/pigure.h"
#include "engine/placement/patt.h"
#include <QLabel>
#include <QToolButton>

using namespace Qt::StringLiterals;
using individual_fixture::Chart;

namespace individual_chart_test {
// The first cell whose class holds a piece of NOH periods, not locked; nil when none.
分表::TPic *CellOfPiece(分表::TScrb *chart, int noh, bool locked) {
  // The lock state must equal `locked`, so passing true looks for locked pieces instead. A cell
  // without a lesson gives a null Bellet() and is skipped before its piece is read.
  for (分表::TPic *p : chart->Pics())
    if (TParketBanHour *b = p->Bellet(); b && b->FParket->GetNOH() == noh && b->FParket->FFixed == locked) return p;
  return nullptr;
}
}  // namespace individual_chart_test

TEST(IndividualChart, ClassChartShowsTheCoreCellTexts) {
  // Declared before the task and the fixture, so it is destroyed last, after both of them.
  TInstCurrentGuard keep(GInst);
  auto inst = individual_fixture::LoadTaskFile(QStringLiteral(ZO_SOURCE_DIR "/tests/engine/fixtures/two_week_small.json"));
  ASSERT_TRUE(inst);
  TStudioFixture f(std::move(inst), 1200);
  TBan *ban = GInst->FBans.front();
  individual_fixture::ShowIndividual(f, TDim::班, ban);
  分表::TScrb *chart = Chart(f);
  ASSERT_TRUE(chart);
  EXPECT_FALSE(f.Tab().StudioForm()->lb课表Notice->isVisible());
  T表详ViewCellContent layout;
  layout.readfromString(u"W科"_s);
  const TCalen &c = *GInst->FCalen;
  int lessons = 0, cells = 0;
  // Only visible days are walked. An hour that is not a working hour must have no cell at all,
  // while a working hour without a lesson still has one.
  for (int8_t d : f.Tab().VisibleDayArray)
    for (int h = 0; h < c.NUM_H(); ++h) {
      分表::TPic *pic = chart->PicAt(d, h);
      if (!c.ArrayDHours()[d][h]->Work()) {
        EXPECT_EQ(pic, nullptr);
        continue;
      }
      ASSERT_TRUE(pic) << int(d) << "," << h;
      ++cells;
      const auto core = ban->FArrayDHours[d][h]->GetPicText_(layout);
      // The sizes have to match before the loop below, which indexes both lists by the core's
      // size; a shorter FAbouts would be read past its end.
      ASSERT_EQ(pic->FAbouts.size(), core.size()) << int(d) << "," << h;
      for (size_t i = 0; i < core.size(); ++i) EXPECT_EQ(pic->FAbouts[i].TextMain, core[i].Main);
      // Busy is judged from the first entry alone, and the same flag picks the ground colour
      // expected below.
      const bool busy = !pic->FAbouts[0].Elems.empty();
      lessons += busy;
      EXPECT_EQ(pic->FWArray_GroundColour[0], busy ? 0xFBE8D5 : 0xFFFFFF);
    }
  // With every visible working hour counted once, equal totals mean the chart holds no cell
  // outside those hours.
  EXPECT_EQ(cells, static_cast<int>(chart->Pics().size()));
  // An empty timetable would pass all the comparisons above, so at least one lesson is required.
  EXPECT_GT(lessons, 0);
}

TEST(IndividualChart, MainAndSubTextsOfEachView) {
  TStudioFixture f;
  TBan *ban1 = GInst->FBans[0];
  individual_fixture::ShowIndividual(f, TDim::班, ban1);
  分表::TScrb *chart = Chart(f);
  ASSERT_TRUE(chart);
  bool sawChinese = false, sawPe = false;
  // The expectation sits inside a condition, so without the flag checked after the loop the test
  // would pass even if no such cell existed.
  for (分表::TPic *p : chart->Pics()) {
    if (p->FAbouts[0].TextMain == u"语文"_s) {
      EXPECT_EQ(p->FAbouts[0].TextSub, u"张老师"_s);
      sawChinese = true;
    }
  }
  EXPECT_TRUE(sawChinese);
  // The teacher of the combined 体育: both class names.
  TTeacher *liu = nullptr;
  for (TTeacher *t : GInst->FTeachers)
    if (t->Name() == u"刘老师"_s) liu = t;
  ASSERT_TRUE(liu);
  f.Tab().课表视图Go(TViewKind::分详, TDim::师, liu);
  // This time the cell is found by its sub text and the main text is checked. The chart is fetched
  // again after the view switch instead of reusing the earlier pointer.
  for (分表::TPic *p : Chart(f)->Pics())
    if (p->FAbouts[0].TextSub == u"高一1班,高一2班"_s) {
      EXPECT_EQ(p->FAbouts[0].TextMain, u"体育"_s);
      sawPe = true;
    }
  EXPECT_TRUE(sawPe);
  // The venue view counts the units in use.
  TRes *field = GInst->FReses[0];
  f.Tab().课表视图Go(TViewKind::分详, TDim::资, field);
  bool sawUnits = false;
  for (分表::TPic *p : Chart(f)->Pics())
    if (!p->FAbouts[0].Elems.empty()) {
      // The main text is the plain decimal count, so a cell using 3 units reads "3". A cell with
      // lessons must never read "0".
      EXPECT_EQ(p->FAbouts[0].TextMain, QString::number(p->CalcAbout资源用数(0)));
      EXPECT_NE(p->FAbouts[0].TextMain, u"0"_s);
      sawUnits = true;
    }
  EXPECT_TRUE(sawUnits);
  EXPECT_FALSE(Chart(f)->Pics().front()->Fixed());
}

TEST(IndividualChart, TwoWeeksThatDifferSitSideBySide) {
  TInstCurrentGuard keep(GInst);
  // BuildSmallSchool is handed no task, so the new one is created before the call and goes into
  // the fixture only once it is filled.
  auto inst = std::make_unique<TInst>();
  BuildSmallSchool(2);
  inst->FLiving = true;
  TStudioFixture f(std::move(inst), 1200);
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[2]);
  分表::TPic *split = nullptr;
  // FEWA is false on a cell whose two weeks are shown separately; the last such cell is taken.
  for (分表::TPic *p : Chart(f)->Pics())
    if (!p->FEWA) split = p;
  ASSERT_TRUE(split);
  ASSERT_EQ(split->FAbouts.size(), 2u);
  EXPECT_EQ(split->FAbouts[0].TextMain, u"音乐"_s);
  EXPECT_EQ(split->FAbouts[1].TextMain, u"美术"_s);
  const int w = split->width();
  EXPECT_EQ(split->FW01LeftWidths[0].Left, 0);
  // Integer division leaves the odd pixel to the first week: a width of 101 gives 101 - 50 = 51 on
  // the left and 50 on the right. The second half starts at 51, so there is neither gap nor
  // overlap.
  EXPECT_EQ(split->FW01LeftWidths[0].Width, w - w / 2);
  EXPECT_EQ(split->FW01LeftWidths[1].Left, w - w / 2);
  EXPECT_EQ(split->FW01LeftWidths[0].Width + split->FW01LeftWidths[1].Width, w);
  // The main text's share is rounded up: a height of 41 gives 24.6 and so 25 pixels.
  EXPECT_EQ(split->FMainSubTopHeights.Main.Height, static_cast<int>(std::ceil(split->height() * 0.6)));
  // Grabbing renders the widget, which runs the painting of the split cell; the picture itself is
  // not compared.
  EXPECT_FALSE(Chart(f)->grab().isNull());
  EXPECT_FALSE(individual_fixture::Side(f)->grab().isNull());
}

TEST(IndividualChart, ClickAndCtrlClickSelect) {
  TStudioFixture f;
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  分表::TScrb *chart = Chart(f);
  分表::TPic *a = chart->Pics()[0], *b = chart->Pics()[1], *c = chart->Pics()[2];
  QTest::mouseClick(a, Qt::LeftButton);
  QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier);
  QTest::mouseClick(c, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(chart->Selection().size(), 3u);
  QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier);  // toggles off
  EXPECT_FALSE(b->Selected());
  // At this point a and c are selected, so a plain click on c must drop a without toggling c off.
  QTest::mouseClick(c, Qt::LeftButton);  // keeps it, drops the others
  ASSERT_EQ(chart->Selection().size(), 1u);
  EXPECT_TRUE(c->Selected());
  chart->SelectAll();
  EXPECT_EQ(chart->Selection().size(), chart->Pics().size());
  chart->SelectNone();
  EXPECT_TRUE(chart->Selection().empty());
}

TEST(IndividualChart, LockingTwoCellsOfOneDoubleLocksItOnceAndIsRecorded) {
  TStudioFixture f;
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  分表::TScrb *chart = Chart(f);
  分表::TPic *first = individual_chart_test::CellOfPiece(chart, 2, false);
  ASSERT_TRUE(first);
  TParket *piece = first->Bellet()->FParket;
  分表::TPic *second = nullptr;
  // Both cells of the double lead to the same TParket, so comparing the pointers finds the
  // partner.
  for (分表::TPic *p : chart->Pics())
    if (p != first && p->Bellet() && p->Bellet()->FParket == piece) second = p;
  ASSERT_TRUE(second);
  QTest::mouseClick(first, Qt::LeftButton);
  QTest::mouseClick(second, Qt::LeftButton, Qt::ControlModifier);
  f.Tab().StudioForm()->BtnLock->click();
  EXPECT_TRUE(piece->FFixed);
  EXPECT_TRUE(first->Fixed() && second->Fixed());
  // Two selected cells still give a single lock entry, because they share one piece. The size is
  // asserted first since the next line reads index 1.
  ASSERT_EQ(f.Tab().OpGuider().Operations().size(), 2u);  // the view switch, then the lock
  EXPECT_EQ(f.Tab().OpGuider().Operations()[1].TaskOPKind, TTaskOPKind::tozo锁定);
  // No click comes in between, so unlocking works on the selection that was just locked.
  f.Tab().StudioForm()->BtnUnLock->click();
  EXPECT_FALSE(piece->FFixed);
  // The teacher view shows no lock mark.
  piece->Fix();
  // The piece is locked at this moment, so an unmarked cell here is due to the teacher view and
  // not to an unlocked piece.
  f.Tab().课表视图Go(TViewKind::分详, TDim::师, piece->GetTeachers().front());
  for (分表::TPic *p : Chart(f)->Pics()) EXPECT_FALSE(p->Fixed());
}

TEST(IndividualChart, RebuiltCellsLeaveTheSelection) {
  TStudioFixture f;
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  分表::TScrb *chart = Chart(f);
  chart->SelectAll();
  ASSERT_FALSE(chart->Selection().empty());
  f.Tab().课表视图Go(TViewKind::分详, TDim::班, GInst->FBans[1]);
  EXPECT_TRUE(Chart(f)->Selection().empty());
  Chart(f)->SelectAll();
  f.Tab().StudioForm()->resize(f.Tab().StudioForm()->width() - 40, f.Tab().StudioForm()->height());
  // Events posted by the resize are delivered before the checks, so these see the chart after its
  // rebuild.
  QApplication::sendPostedEvents();
  QApplication::processEvents();
  EXPECT_TRUE(Chart(f)->Selection().empty());
  // The chart's list and each cell's own flag are checked separately, since the two have to agree.
  for (分表::TPic *p : Chart(f)->Pics()) EXPECT_FALSE(p->Selected());
}

TEST(IndividualChart, WithoutObjectEveryCellIsWhiteAndEmpty) {
  TStudioFixture f;
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  // The old content is cleared while the class is still set; only then is the object taken away
  // and the content fetched again with a null class.
  Chart(f)->图表内容Clear();
  f.Tab().SVI.ViewDIM班 = nullptr;
  Chart(f)->图表内容Get();
  for (分表::TPic *p : Chart(f)->Pics()) {
    EXPECT_EQ(p->FWArray_GroundColour[0], 0xFFFFFF);
    for (const auto &a : p->FAbouts) EXPECT_TRUE(a.TextMain.isEmpty());
  }
}
