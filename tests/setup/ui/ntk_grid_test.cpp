// The wizard import grid: sheet coordinates, cell names, the header lookup, editing by
// double-click and click, and the registration of each page's one live grid.
#include <QLineEdit>
#include <QTest>

#include "common/zo_fault.h"
#include "setup/ui/ntk_page_list.h"
#include "setup/ui/ntk_plan_page.h"
#include "setup/ui/ntk_settings_pages.h"
#include "setup/ui/ntk_time_rule_pages.h"
#include "tests/setup/ui/ntk_page_fixture.h"
#include "tests/ui_support/ui_test_helpers.h"

namespace ntk_page_test {
namespace {

using ntk_pages_grid = NtkPageTest;

// Takes sheet coordinates counted from 1, while the model counts from 0, so column 2, row 5
// becomes index(4, 1). The point is relative to the viewport, which is why the mouse events below
// go to plan->viewport() and not to the grid.
QPoint CellCenter(TNTKGrid *g, int col, int row) {
  return g->visualRect(g->model()->index(row - 1, col - 1)).center();
}

TEST_F(ntk_pages_grid, CellsAreNamedByColumnLettersAndRowNumber) {
  // Z to AA is the step from one letter to two. IV is 9 * 26 + 22 = 256.
  struct {
    int col, row;
    QString text;
  } cases[] = {{1, 1, u"[A,1]"_s}, {3, 5, u"[C,5]"_s}, {26, 9, u"[Z,9]"_s},
               {27, 3, u"[AA,3]"_s}, {256, 65536, u"[IV,65536]"_s}};
  for (const auto &c : cases) EXPECT_EQ(TNTKGrid::GetXLS单元格指示(c.col, c.row), c.text);
  // Columns below 1 and column 677, one more than 26 * 26, must raise a fault that carries the
  // function's name.
  for (int col : {0, -1, 677})
    EXPECT_EQ(FaultOf([&] { TNTKGrid::SSGColToXLSColTitle(col); }), u"TNTKGrid.SSGColToXLSColTitle"_s)
        << col;
}

TEST_F(ntk_pages_grid, SheetTextsArriveAtSheetCoordinatesAndTheGridGrowsToTheSheet) {
  auto *plan = Load<TNTKGrid总体规划>("plan_ok.xls", u"总体规划"_s);
  EXPECT_EQ(plan->ColCount(), 30);
  EXPECT_EQ(plan->RowCount(), 2000);
  EXPECT_EQ(plan->Cells(1, 1), u"班级"_s);
  EXPECT_EQ(plan->Cells(1, 2), u"班级"_s);   // merged with A1
  // E1:G1 covers columns 5 to 7, so a column inside the merge reads the same heading as its first
  // cell.
  EXPECT_EQ(plan->Cells(6, 1), u"数学(算)"_s);  // inside the merged E1:G1
  EXPECT_EQ(plan->Cells(11, 3), u"li si"_s);
  // Normalizing drops the space and raises the case for comparison, while Cells keeps the text as
  // the sheet has it.
  EXPECT_EQ(plan->NormalizedCells(11, 3), u"LISI"_s);
  EXPECT_EQ(plan->Cells(6, 3), QString());
  // With 30 columns and 2000 rows, 31 and 2001 are the first positions outside. Reading there
  // gives an empty text, as do zero and negative positions.
  for (auto [c, r] : {std::pair{0, 1}, {1, 0}, {31, 1}, {1, 2001}, {-5, -5}})
    EXPECT_EQ(plan->Cells(c, r), QString()) << c << "," << r;
  // A write outside the grid is dropped and does not add a column; only loading a sheet enlarges
  // the grid.
  plan->SetCells(31, 1, u"outside"_s);
  EXPECT_EQ(plan->Cells(31, 1), QString());

  // A sheet reaching column IV grows the class settings grid beyond its 10 columns.
  auto *tab = new QWidget;
  tabs->addTab(tab, u"班级设置"_s);
  auto *bans = new TNTKGrid班级设置(tab);
  EXPECT_EQ(bans->ColCount(), 10);
  EXPECT_EQ(bans->RowCount(), 200);
  TXlsOpenResult wide = TXlsWorkbook::Open(QString::fromUtf8(ZO_PLATFORM_FIXTURES "/wizard.xls"));
  ASSERT_TRUE(wide.Ok()) << wide.Error.toStdString();
  // An overall plan sheet goes into a class settings grid here because only its width matters, not
  // its headings.
  bans->LoadXlsSheet(*wide.Book->FindSheet(u"总体规划"_s));
  EXPECT_EQ(bans->ColCount(), 256);
  EXPECT_EQ(bans->Cells(256, 6), u"IV"_s);
  // Header sections count from 0, so section 255 is column 256 and section 4 is row 5.
  EXPECT_EQ(bans->model()->headerData(255, Qt::Horizontal).toString(), u"IV"_s);
  EXPECT_EQ(bans->model()->headerData(4, Qt::Vertical).toString(), u"5"_s);
}

TEST_F(ntk_pages_grid, FindCellAtRowNormalizesCellsAndStopsAtTheFirstEmptyCell) {
  auto *tab = new QWidget;
  tabs->addTab(tab, u"x"_s);
  auto *g = new TNTKGrid教师设置(tab);
  g->SetCells(1, 1, u"名 称"_s);
  g->SetCells(2, 1, u"优先\n级"_s);
  g->SetCells(3, 1, u"kjm"_s);
  g->SetCells(5, 1, u"自定义组别"_s);  // after the empty D1
  struct {
    QString text;
    bool found;
    int col;
  } cases[] = {{u"名称"_s, true, 1}, {u"优先级"_s, true, 2}, {u"KJM"_s, true, 3},
               {u"Kjm"_s, true, 3},  {u"自定义组别"_s, false, -1}, {u"不在"_s, false, -1}};
  for (const auto &c : cases) {
    // Reset for each case, so that a failed lookup has to leave -1 and cannot pass with the column
    // of the case before.
    int col = -1;
    EXPECT_EQ(g->FindCellAtRow(1, c.text, col), c.found) << c.text.toStdString();
    EXPECT_EQ(col, c.col) << c.text.toStdString();
  }
}

TEST_F(ntk_pages_grid, DoubleClickEditsAndASingleClickEndsEditingKeepingTheText) {
  auto *plan = Load<TNTKGrid总体规划>("plan_ok.xls", u"总体规划"_s);
  tabs->resize(800, 600);
  // The editor is found below through the application's focus widget, so the window has to be
  // active first.
  ASSERT_TRUE(ShowActive(tabs.get()));

  QTest::mouseClick(plan->viewport(), Qt::LeftButton, {}, CellCenter(plan, 1, 3));
  EXPECT_FALSE(plan->Editing()) << "a click does not edit";
  QTest::keyClick(plan, Qt::Key_X);
  EXPECT_FALSE(plan->Editing()) << "nor does typing after a click";
  EXPECT_EQ(plan->Cells(1, 3), u"初一1"_s);

  QTest::mouseDClick(plan->viewport(), Qt::LeftButton, {}, CellCenter(plan, 1, 3));
  ASSERT_TRUE(plan->Editing());
  auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
  ASSERT_NE(editor, nullptr);
  // With the old text selected, typing replaces 初一1 instead of adding to it.
  editor->selectAll();
  TypeText(editor, u"初一9"_s);
  // Clicking another cell commits the typed text and also moves the current cell there, to column
  // 2, row 5.
  QTest::mouseClick(plan->viewport(), Qt::LeftButton, {}, CellCenter(plan, 2, 5));
  EXPECT_FALSE(plan->Editing());
  EXPECT_EQ(plan->Cells(1, 3), u"初一9"_s);
  int col = 0, row = 0;
  ASSERT_TRUE(plan->CurrentCell(col, row));
  EXPECT_EQ(std::pair(col, row), std::pair(2, 5));
}

TEST_F(ntk_pages_grid, EachPageHasOneLiveGridAndCheckTheGridSaysWhenThereIsNone) {
  MakeModel();
  // The texts are matched by index, so they must stay in the order of NTKPageKinds().
  const QString missing[] = {u"请正确导入“总体规划”!"_s,         u"请正确导入“班级”设置!"_s,
                             u"请正确导入“教师”设置!"_s,         u"请正确导入“班级指定时间预排课”!"_s,
                             u"请正确导入“科目指定时间不排课”!"_s, u"请正确导入“班级指定时间不排课”!"_s,
                             u"请正确导入“教师指定时间不排课”!"_s};
  const std::vector<TNTKPageKind> &kinds = NTKPageKinds();
  ASSERT_EQ(kinds.size(), std::size(missing));
  for (size_t i = 0; i < kinds.size(); ++i) {
    SCOPED_TRACE(kinds[i].TabTitle.toStdString());
    notes.Clear();
    ASSERT_EQ(kinds[i].Live(), nullptr);
    EXPECT_FALSE(kinds[i].CheckTheGrid());
    const TNotice n = notes.Single();
    EXPECT_EQ(n.Text, missing[i]);
    EXPECT_EQ(n.Caption, u"错误"_s);
    EXPECT_EQ(n.Kind, TNotifyKind::Info);

    // "清空" then a second import: the new grid is the live one, and freeing an older
    // grid late does not unregister it.
    auto *tab = new QWidget;
    // The tab owns the grid, so deleting the tab frees the grid and must also clear its
    // registration.
    TNTKGrid *first = kinds[i].Create(tab);
    EXPECT_EQ(kinds[i].Live(), first);
    delete tab;
    EXPECT_EQ(kinds[i].Live(), nullptr);
    auto *older = new QWidget;
    kinds[i].Create(older);
    auto *newer = new QWidget;
    TNTKGrid *second = kinds[i].Create(newer);
    delete older;
    EXPECT_EQ(kinds[i].Live(), second);
    // These tabs were never added to the tab widget, so the test frees them itself. This also
    // leaves no live grid behind.
    delete newer;
  }
  // The overall plan names no sheet of its own, so whoever loads a workbook has to choose one.
  EXPECT_EQ(kinds[0].SheetName, QString());
  EXPECT_EQ(kinds[3].SheetName, u"指定时间预排课"_s);
}

TEST_F(ntk_pages_grid, OnlyTheOverallPlanIsCheckedWhenNoOtherPageExists) {
  MakeModel();
  EXPECT_FALSE(CheckNTKGrids());
  EXPECT_EQ(notes.Single().Text, u"请正确导入“总体规划”!"_s);
  notes.Clear();
  Load<TNTKGrid总体规划>("plan_ok.xls", u"总体规划"_s);
  // The other pages have no live grid and are passed over silently, although each one's own
  // CheckTheGrid would report that.
  EXPECT_TRUE(CheckNTKGrids());
  EXPECT_TRUE(notes.Notices.empty());
}

}  // namespace
}  // namespace ntk_page_test
