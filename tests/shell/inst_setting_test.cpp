#include <QImage>
#include <QLineEdit>
#include <nlohmann/json.hpp>

#include "common/timaking.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/inst.h"
#include "shell/inst_setting_form.h"
#include "shell/ui_helpers.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace inst_setting_test {

using uiInstSetting::TScrb;

namespace {

// A week of 7 days with 1 early, 4 morning and 3 afternoon periods and no evening: the
// Saturday morning is make-up time, Sunday is a rest day, a big break follows the second
// morning period, the first two periods after the early one are good.
void BuildWeek() {
  TTimaking t = TTimaking::Create(1, 7, TDay::GetIDArray_Default(1, 7), TDay::GetTitleArray_Default(1, 7));
  t.Decide一天节数MAPN(1, 4, 3, 0);
  t.DecideDAP正补表By补课日次(u"0000010"_s, u"0000000"_s);
  t.Decide大间({2});
  TArrayEx<TDH> sunday;
  for (int h = 0; h < 8; ++h) sunday.Append(TDH::Create(6, h));
  t.DecideDH作息表By公休时间(sunday);
  t.Decide好节次({1, 2});
  t.Decide最好节次({});
  new TCalen(t);
  GInst->FName = u"测试任务"_s;
}

QColor PixelAt(QWidget *w, QPoint p) { return w->grab().toImage().pixelColor(p); }

}  // namespace

// Columns share the width left after the period headers and the gaps; the first columns
// take the remainder. Rows likewise below the day headers.
TEST(InstSettingLayout, ColumnsAndRowsShareTheClientSize) {
  struct Case {
    int W, H, D, N;
    std::vector<int> lefts, widths, tops, heights;
  };
  const Case cases[] = {
      {300, 100, 7, 2, {20, 61, 101, 141, 181, 221, 261}, {40, 39, 39, 39, 39, 39, 39}, {30, 66}, {35, 34}},
      {100, 71, 3, 3, {20, 47, 74}, {26, 26, 26}, {30, 44, 58}, {13, 13, 13}},
      {101, 72, 3, 3, {20, 48, 75}, {27, 26, 26}, {30, 45, 59}, {14, 13, 13}},
      {20, 20, 2, 2, {20, 21}, {0, 0}, {30, 31}, {0, 0}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    TDArray<TLeftWidth> cols;
    THArray<TTopHeight> rows;
    uiInstSetting::CalcLayout(c.W, c.H, c.D, c.N, cols, rows);
    ASSERT_EQ(cols.size(), c.D);
    ASSERT_EQ(rows.size(), c.N);
    for (int d = 0; d < c.D; ++d) {
      EXPECT_EQ(cols[d].Left, c.lefts[d]);
      EXPECT_EQ(cols[d].Width, c.widths[d]);
    }
    for (int h = 0; h < c.N; ++h) {
      EXPECT_EQ(rows[h].Top, c.tops[h]);
      EXPECT_EQ(rows[h].Height, c.heights[h]);
    }
  }
}

class InstSettingView : public ::testing::Test {
protected:
  void SetUp() override { BuildWeek(); }
  TFixtureTask Task;
};

TEST_F(InstSettingView, ShowsTheTasksFrameReadOnly) {
  TfmInstSetting f(nullptr);
  const TCalen &calen = *GInst->FCalen;
  EXPECT_EQ(f.windowTitle(), u"任务基本信息"_s);
  const struct {
    QLineEdit *ed;
    QString text;
  } fields[] = {
      {f.edInstName, u"测试任务"_s},      {f.edSchoolKind, u"学前"_s},
      {f.edXiaos, u""_s},                 {f.edGrades, u""_s},
      {f.edWMode, u"不分单双周"_s},       {f.edM, u"1"_s},
      {f.edA, u"4"_s},                    {f.edP, u"3"_s},
      {f.edN, u"0"_s},                    {f.ed大间, calen.GetSSOfJIndexs大间()},
      {f.edGH1, calen.GetSSOfGH12Hours(1)}, {f.edGH2, u""_s},
      {f.ed同嫌, u""_s},
  };
  for (const auto &field : fields) {
    EXPECT_EQ(field.ed->text(), field.text) << field.ed->objectName().toStdString();
    EXPECT_FALSE(field.ed->isEnabled());
  }
  EXPECT_FALSE(f.ed大间->text().isEmpty());
  EXPECT_FALSE(f.edGH1->text().isEmpty());
}

// 7 days in 300 pixels: columns of 40, 39, … from x = 20, 61, 101, 141; every slot shows
// its kind or "公休".
TEST_F(InstSettingView, ChartCellsFollowTheLayout) {
  TScrb chart;
  chart.resize(300, 29 + 8 * 21);
  ASSERT_TRUE(ShowActive(&chart));
  const int lefts[] = {20, 61, 101, 141, 181, 221, 261};
  for (int d = 0; d < 7; ++d) {
    const QRect g = chart.DArray_PicDay()[d]->geometry();
    EXPECT_EQ(g, QRect(lefts[d], 0, d == 0 ? 40 : 39, 30)) << d;
    EXPECT_EQ(chart.DArray_LeftWidth()[d].Left, lefts[d]);
  }
  for (int h = 0; h < 8; ++h) {
    EXPECT_EQ(chart.HArray_PicHour()[h]->geometry(), QRect(0, 30 + 21 * h, 20, 20)) << h;
    EXPECT_EQ(chart.DHArray_PicDHour()[3][h]->geometry(), QRect(141, 30 + 21 * h, 39, 20)) << h;
  }
  EXPECT_EQ(chart.PicDHours().size(), 56u);

  const struct {
    int d, h;
    QString text;
    int color;
  } slots[] = {{0, 0, u"早"_s, 0x008000}, {0, 1, u"正"_s, 0x00FF00}, {5, 1, u"补"_s, 0x808000},
               {5, 6, u"正"_s, 0x00FF00}, {6, 3, u"公休"_s, 0xC0C0C0}};
  for (const auto &s : slots) {
    auto *cell = chart.DHArray_PicDHour()[s.d][s.h];
    EXPECT_EQ(cell->SlotText(), s.text);
    EXPECT_EQ(cell->SlotColor(), s.color);
    EXPECT_EQ(PixelAt(cell, {2, 2}), TColorToQColor(s.color));
  }
  EXPECT_EQ(PixelAt(chart.DArray_PicDay()[0], {2, 2}), TColorToQColor(0xF8F1E9));
}

// Lines in the gaps after periods: magenta before the big break, red before lunch, none
// between plainly adjacent periods, and none after the last period.
TEST_F(InstSettingView, BreakLinesLieInTheGaps) {
  TScrb chart;
  chart.resize(300, 29 + 8 * 21);
  ASSERT_TRUE(ShowActive(&chart));
  const QImage image = chart.grab().toImage();
  auto gapAfter = [&](int h) { return image.pixelColor(150, 30 + 21 * h + 20); };
  uint32_t c = 0;
  ASSERT_FALSE(GInst->FCalen->ArrayHours()[0]->Check是否绘制后隔线(c));
  EXPECT_NE(gapAfter(0), TColorToQColor(0xFF00FF));
  EXPECT_NE(gapAfter(0), TColorToQColor(0x0000FF));
  ASSERT_TRUE(GInst->FCalen->ArrayHours()[2]->Check是否绘制后隔线(c));
  EXPECT_EQ(gapAfter(2), TColorToQColor(static_cast<int>(c)));
  EXPECT_EQ(gapAfter(2), TColorToQColor(0xFF00FF));
  EXPECT_EQ(gapAfter(4), TColorToQColor(0x0000FF));
  EXPECT_EQ(image.height(), 29 + 8 * 21);
}

TEST_F(InstSettingView, HoverFramesTheCellInBlue) {
  TScrb chart;
  chart.resize(300, 29 + 8 * 21);
  ASSERT_TRUE(ShowActive(&chart));
  auto *cell = chart.DHArray_PicDHour()[2][1];
  QTest::mouseMove(&chart, cell->geometry().center());
  QApplication::processEvents();
  EXPECT_TRUE(cell->FCursorEntered);
  EXPECT_EQ(PixelAt(cell, {0, 5}), TColorToQColor(0xFF0000));
  QTest::mouseMove(&chart, chart.DArray_PicDay()[4]->geometry().center());
  QApplication::processEvents();
  EXPECT_FALSE(cell->FCursorEntered);
  EXPECT_TRUE(chart.DArray_PicDay()[4]->FCursorEntered);
}

// Resizing frees the cells and builds them anew for the new size; the task is not
// touched.
TEST_F(InstSettingView, ResizingRebuildsTheChartAndKeepsTheTask) {
  const std::string before = GInst->SaveToJosn(false).dump();
  TfmInstSetting f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int built = f.scrb->BuildCount();
  const int width = f.scrb->DArray_LeftWidth()[0].Width;
  f.resize(f.width() + 140, f.height() + 70);
  QApplication::processEvents();
  EXPECT_GT(f.scrb->BuildCount(), built);
  EXPECT_GT(f.scrb->DArray_LeftWidth()[0].Width, width);
  EXPECT_EQ(f.scrb->DArray_PicDay()[6]->geometry().right(), f.scrb->width() - 1);
  // The cells of the earlier builds are gone: 7 day and 8 period headers, 56 slots and the
  // paint box.
  EXPECT_EQ(f.scrb->findChildren<QWidget *>().size(), 7 + 8 + 56 + 1);
  EXPECT_EQ(f.scrb->PicDHours().size(), 56u);
  EXPECT_EQ(GInst->SaveToJosn(false).dump(), before);
}

}  // namespace inst_setting_test
