// The data grid: two-level titles, row colours, rule colours, clicks and popups, fitted
// column widths.
#include <gtest/gtest.h>

#include <QHeaderView>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>

#include "shell/data_grid.h"
#include "shell/mem_table.h"
#include "tests/ui_support/layout_checks.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace data_grid_test {

// Six columns and four rows shared by the tests below. Columns 2 to 4 have "upper|lower" titles
// with the same upper part; column 5 holds the rules, one per row: a try, a must, an empty one and
// "自动". Column 1 holds colours, a valid one in row 0 and an unusable one in row 1.
class DataGrid : public ::testing::Test {
protected:
  void SetUp() override {
    table.DefineFields({{u"Name"_s, u"名称"_s, 80},
                        {u"HLC"_s, u"突显"_s, 40, true},
                        {u"文"_s, u"课程特性|文"_s, 50},
                        {u"理"_s, u"课程特性|理"_s, 50},
                        {u"体"_s, u"课程特性|体"_s, 50},
                        {u"RG"_s, u"上限"_s, 60}});
    const QStringList rules = {u"≤3"_s, u"!≤3"_s, u""_s, u"自动"_s};
    for (int i = 0; i < 4; ++i) {
      const int r = table.AppendRow();
      table.SetCell(r, u"Name"_s, u"行"_s + QString::number(r));
      table.SetCell(r, u"RG"_s, rules[i]);
    }
    table.SetCell(0, u"HLC"_s, u"FF8000"_s);
    table.SetCell(1, u"HLC"_s, u"not hex"_s);
    grid.SetTable(&table);
    // The second list names rule texts that stay black although they stand in a rule column.
    grid.SetRuleColumns({u"RG"_s}, {u"自动"_s});
    grid.SetColorColumn(u"HLC"_s);
    grid.resize(500, 220);
  }
  // Reads two pixels inside the cell's top left corner, which shows its background rather than its
  // centre, where text might lie. The image must be a grab of the viewport, as CellRect counts
  // from there.
  QRgb Pixel(const QImage &img, int row, int col) const {
    const QRect r = grid.CellRect(row, col);
    return img.pixel(r.left() + 2, r.top() + 2);
  }
  // The grid keeps a pointer to the table. Members are destroyed in reverse order, so declaring
  // the table first lets it outlive the grid.
  TMemTable table;
  TDataGrid grid;
};

TEST_F(DataGrid, RuleColumnsAreRedForMustOliveForTryAndBlackOtherwise) {
  // The current cell has colours of its own, so it is parked in row 3 while rows 0 to 2 are
  // checked, then moved to row 0 to look at row 3.
  grid.SetCurrentCell(3, 0);
  struct Case {
    int row;
    int col;
    QColor text;
  };
  const Case cases[] = {
      {0, 5, QColor(0xB5, 0xB5, 0)},  // ≤3
      {1, 5, QColor(0xFF, 0, 0)},     // !≤3
      {2, 5, Qt::black},              // empty
      {0, 0, Qt::black},              // no rule column
  };
  for (const Case &c : cases) EXPECT_EQ(grid.CellLook(c.row, c.col).Text, c.text) << c.row << "," << c.col;
  grid.SetCurrentCell(0, 0);
  EXPECT_EQ(grid.CellLook(3, 5).Text, QColor(Qt::black));  // "自动" is kept black
  // The leading "!" alone decides for red; what follows need not be a limit.
  EXPECT_EQ(RuleTextColor(u"!x"_s), QColor(0xFF, 0, 0));

  // The current cell: white on orange; a colour cell is filled with its colour even then.
  EXPECT_EQ(grid.CellLook(0, 0).Text, QColor(Qt::white));
  EXPECT_EQ(grid.CellLook(0, 0).Fill, QColor(0xEC, 0x72, 0x41));
  EXPECT_EQ(grid.CellLook(0, 1).Fill, QColor(0xFF, 0x80, 0x00));
  // Made current itself, the colour cell takes the white text of a current cell but keeps its own
  // fill instead of the orange.
  grid.SetCurrentCell(0, 1);
  EXPECT_EQ(grid.CellLook(0, 1).Fill, QColor(0xFF, 0x80, 0x00));
  EXPECT_EQ(grid.CellLook(0, 1).Text, QColor(Qt::white));
  EXPECT_FALSE(grid.CellLook(1, 1).Fill.isValid());  // a text that names no colour
}

TEST_F(DataGrid, RowsAlternateAndTheCurrentRowAndCellStandOut) {
  ASSERT_TRUE(ShowActive(&grid));
  // Row 2 would be white by the alternation. Being current, it must show a third colour in column
  // 2, neither white nor the grey of rows 1 and 3, while the current cell itself is orange. Column
  // 2 holds no texts, so nothing but background is sampled there.
  grid.SetCurrentCell(2, 0);
  const QImage img = grid.viewport()->grab().toImage();
  EXPECT_EQ(QColor(Pixel(img, 0, 2)), QColor(Qt::white));
  EXPECT_EQ(QColor(Pixel(img, 1, 2)), QColor(0xF0, 0xF3, 0xF4));
  EXPECT_EQ(QColor(Pixel(img, 3, 2)), QColor(0xF0, 0xF3, 0xF4));
  EXPECT_EQ(QColor(Pixel(img, 2, 0)), QColor(0xEC, 0x72, 0x41));
  const QColor current(Pixel(img, 2, 2));
  EXPECT_NE(current, QColor(Qt::white));
  EXPECT_NE(current, QColor(0xF0, 0xF3, 0xF4));
  EXPECT_EQ(QColor(Pixel(img, 0, 1)), QColor(0xFF, 0x80, 0x00));
  EXPECT_EQ(grid.verticalHeader()->defaultSectionSize(), 22);
  EXPECT_EQ(grid.rowHeight(0), 22);
}

// The upper title spans its columns: no column line crosses it inside the span, one ends
// it; the lower titles are separated.
TEST_F(DataGrid, TwoLevelTitlesShareTheUpperBand) {
  ASSERT_TRUE(ShowActive(&grid));
  QHeaderView *h = grid.horizontalHeader();
  // Room for two lines of text, with four pixels added to each.
  EXPECT_GE(h->height(), 2 * (grid.fontMetrics().height() + 4));
  const QImage img = h->grab().toImage();
  const QColor line(0xB4, 0xB4, 0xB4);
  // The last pixel column of a section, where its dividing line is drawn: a section at 0 with a
  // width of 80 gives 79.
  auto boundary = [&](int col) { return h->sectionViewportPosition(col) + h->sectionSize(col) - 1; };
  // One row of pixels near the top, inside the upper band, and one near the bottom, inside the
  // lower band.
  const int top = 1, low = h->height() - 3;
  EXPECT_NE(QColor(img.pixel(boundary(2), top)), line);  // 文 | 理 inside 课程特性
  EXPECT_NE(QColor(img.pixel(boundary(3), top)), line);
  EXPECT_EQ(QColor(img.pixel(boundary(4), top)), line);  // the span ends after 体
  EXPECT_EQ(QColor(img.pixel(boundary(2), low)), line);
  // A column without an upper title is divided from its neighbour in the upper band too.
  EXPECT_EQ(QColor(img.pixel(boundary(0), top)), line);
}

TEST_F(DataGrid, ClicksReportTheirCellAfterItIsCurrentAndPopupsOpenAtTheBottomLeft) {
  ASSERT_TRUE(ShowActive(&grid));
  // The current row is noted inside the callback. Read after the click it would be right even if
  // the grid moved the selection too late.
  std::vector<std::tuple<int, int, Qt::MouseButton, int>> clicks;  // row, col, button, current row then
  std::vector<std::pair<int, Qt::MouseButton>> titles;
  std::vector<std::pair<int, int>> doubles;
  grid.OnCellClick = [&](int r, int c, Qt::MouseButton b) { clicks.emplace_back(r, c, b, grid.CurrentRow()); };
  grid.OnTitleClick = [&](int c, Qt::MouseButton b) { titles.emplace_back(c, b); };
  grid.OnDoubleClick = [&](int r, int c) { doubles.emplace_back(r, c); };
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(2, 3).center());
  QTest::mouseClick(grid.viewport(), Qt::RightButton, {}, grid.CellRect(1, 0).center());
  // A click on a title must reach OnTitleClick alone: the titles list is compared whole, and the
  // second cell click still has to be at index 1.
  QTest::mouseClick(grid.TitleRow(), Qt::LeftButton, {}, grid.TitleRect(4).center());
  // A double-click follows the click it completes.
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 1).center());
  QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(3, 1).center());
  // Only a lower bound, so the number of clicks reported around the double-click stays open; the
  // two checked in detail come before it.
  ASSERT_GE(clicks.size(), 2u);
  EXPECT_EQ(clicks[0], std::make_tuple(2, 3, Qt::LeftButton, 2));
  EXPECT_EQ(std::get<0>(clicks[1]), 1);
  EXPECT_EQ(std::get<2>(clicks[1]), Qt::RightButton);
  EXPECT_EQ(titles, (std::vector<std::pair<int, Qt::MouseButton>>{{4, Qt::LeftButton}}));
  EXPECT_EQ(doubles, (std::vector<std::pair<int, int>>{{3, 1}}));

  QMenu menu;
  menu.addAction(u"x"_s);
  grid.PopupAtCell(menu, 1, 2);
  EXPECT_EQ(menu.pos(), grid.viewport()->mapToGlobal(grid.CellRect(1, 2).bottomLeft()));
  // The menu is hidden before it is opened again, so that the second position comes from a fresh
  // popup.
  menu.hide();
  // Row -1 stands for the title row: the menu then hangs below the title of the column, in the
  // coordinates of the header instead of the viewport.
  grid.PopupAtCell(menu, -1, 3);
  EXPECT_EQ(menu.pos(), grid.TitleRow()->mapToGlobal(grid.TitleRect(3).bottomLeft()));
  menu.hide();
}

TEST_F(DataGrid, ColumnsAreFittedToTheWidthAndFixedOnesKeepTheirs) {
  ASSERT_TRUE(ShowActive(&grid));
  // A hidden column must give its share to the others, so it is left out of the sum below.
  grid.setColumnHidden(4, true);
  for (const int width : {700, 420}) {
    grid.resize(width, 220);
    QApplication::processEvents();
    int total = 0;
    for (int c = 0; c < table.FieldCount(); ++c)
      if (!grid.isColumnHidden(c)) total += grid.columnWidth(c);
    // The sum has to match to the pixel, so what rounding leaves over must be handed out too. The
    // viewport is the measure because the grid's own width includes its frame.
    EXPECT_EQ(total, grid.viewport()->width()) << width;
    EXPECT_EQ(grid.columnWidth(1), 40);
    EXPECT_GT(grid.columnWidth(0), grid.columnWidth(2));  // 80 against 50
  }
}

// Many columns in a narrow grid: no title is fitted narrower than its text (a shared
// upper title counts over its run); the grid scrolls sideways instead. Wide again, the
// room is shared as before.
TEST(DataGridTitles, NoColumnIsFittedNarrowerThanItsTitle) {
  TMemTable table;
  std::vector<TMemField> fields = {{u"Name"_s, u"名称"_s, 60}};
  // The first two of the eight share one upper title over short lower ones; the other six have a
  // long title of a single level. All ask for 20 pixels, far less than these titles need.
  for (int i = 0; i < 8; ++i)
    fields.push_back({u"F%1"_s.arg(i), i < 2 ? u"一次连续节数上限|上%1"_s.arg(i) : u"跨校区不排同半天同一天%1"_s.arg(i), 20});
  table.DefineFields(fields);
  table.AppendRow();
  TDataGrid grid;
  grid.SetTable(&table);
  grid.resize(400, 200);
  ASSERT_TRUE(ShowActive(&grid));
  const QFontMetrics fm = grid.horizontalHeader()->fontMetrics();
  int total = 0;
  for (int c = 0; c < table.FieldCount(); ++c) {
    // section with -1 takes the part after the last bar, or the whole title when there is none.
    const QString lower = table.Field(c).Title.section(u'|', -1);
    EXPECT_GE(grid.columnWidth(c), fm.horizontalAdvance(lower) + layout_checks::KTitleRoom) << c;
    total += grid.columnWidth(c);
  }
  // Neither column has to hold the shared title alone; the two together must.
  EXPECT_GE(grid.columnWidth(1) + grid.columnWidth(2), fm.horizontalAdvance(u"一次连续节数上限"_s) + layout_checks::KTitleRoom);
  EXPECT_GT(total, grid.viewport()->width());
  EXPECT_TRUE(grid.horizontalScrollBar()->isVisible());
  EXPECT_TRUE(layout_checks::UnreadableTitles(grid).isEmpty()) << layout_checks::UnreadableTitles(grid).join(u"; "_s).toStdString();

  // With 3000 pixels the titles no longer force the widths: the columns fill the viewport exactly
  // and the scroll bar has to go again.
  grid.resize(3000, 200);
  QApplication::processEvents();
  total = 0;
  for (int c = 0; c < table.FieldCount(); ++c) total += grid.columnWidth(c);
  EXPECT_EQ(total, grid.viewport()->width());
  EXPECT_FALSE(grid.horizontalScrollBar()->isVisible());
}

// Texts up to the cap widen their column, here beyond its share of a wide grid, and the
// widths follow texts written later; a longer text stays cut with "…".
TEST(DataGridTitles, ColumnsFitTheirTextsUpToACap) {
  TMemTable table;
  // By the nominal widths alone the first column would get 10 parts of 410, which is under 20
  // pixels of 800. Its text can be whole only if the fit looks at the cells.
  table.DefineFields({{u"Name"_s, u"名称"_s, 10}, {u"A"_s, u"甲"_s, 200}, {u"B"_s, u"乙"_s, 200}});
  const int row = table.AppendRow();
  table.SetCell(row, u"Name"_s, u"数学-初一,初二"_s);
  TDataGrid grid;
  grid.SetTable(&table);
  grid.resize(800, 200);
  ASSERT_TRUE(ShowActive(&grid));
  QApplication::processEvents();
  EXPECT_TRUE(layout_checks::CutCells(grid, 400).isEmpty()) << layout_checks::CutCells(grid, 400).join(u"; "_s).toStdString();
  table.SetCell(row, u"Name"_s, u"数学-初一,初二,初三,高一,高二"_s);
  // Events are processed before measuring, so that a refit queued by the change of the cell has
  // been done.
  QApplication::processEvents();
  EXPECT_TRUE(layout_checks::CutCells(grid, 400).isEmpty()) << layout_checks::CutCells(grid, 400).join(u"; "_s).toStdString();
  // Sixty wide characters exceed the cap. The column must stay below half of the viewport, so one
  // long text cannot crowd out the others.
  table.SetCell(row, u"Name"_s, QString(60, u'长'));
  QApplication::processEvents();
  EXPECT_LT(grid.columnWidth(0), grid.viewport()->width() / 2);
}

// A title the user narrows shows cut and tells itself whole, above its hint; a whole
// title keeps the hint alone. A cell cut the same way tells its text.
TEST(DataGridTitles, ATitleOrCellShownCutTellsItselfWhole) {
  TMemTable table;
  // The fifth value is the hint of the column, shown for its title and for its cells. The other
  // two columns have none, so their tool tips consist of the title part alone.
  table.DefineFields({{u"A"_s, u"主科各班强制连上"_s, 200, false, u"点击列头批量设置"_s},
                      {u"B"_s, u"半天节数上限|上半天"_s, 100},
                      {u"C"_s, u"半天节数上限|下半天"_s, 100}});
  table.SetCell(table.AppendRow(), u"A"_s, u"!不超过10节(必须,哪怕影响整体排课效果)"_s);
  TDataGrid grid;
  grid.SetTable(&table);
  grid.resize(500, 200);
  ASSERT_TRUE(ShowActive(&grid));
  QHeaderView &h = *grid.horizontalHeader();
  EXPECT_EQ(layout_checks::TitleToolTipAt(h, grid.TitleRect(0).center()), u"点击列头批量设置"_s);
  // Resized through the header, as a drag by the user does; resizing the grid instead would fit
  // the columns again.
  h.resizeSection(0, 40);
  h.resizeSection(1, 20);
  h.resizeSection(2, 20);
  EXPECT_EQ(layout_checks::TitleToolTipAt(h, grid.TitleRect(0).center()), u"主科各班强制连上\n点击列头批量设置"_s);
  // A quarter of the height lies in the upper band, three quarters in the lower one. Over the same
  // column each band has to answer with its own part of the title.
  EXPECT_EQ(layout_checks::TitleToolTipAt(h, QPoint(grid.TitleRect(1).center().x(), h.height() / 4)), u"半天节数上限"_s);
  EXPECT_EQ(layout_checks::TitleToolTipAt(h, QPoint(grid.TitleRect(1).center().x(), h.height() * 3 / 4)), u"上半天"_s);
  // The titles are cut at these widths, yet none is listed as unreadable.
  EXPECT_TRUE(layout_checks::UnreadableTitles(grid).isEmpty()) << layout_checks::UnreadableTitles(grid).join(u"; "_s).toStdString();

  // Any tool tip still showing is hidden first, so the one found below must come from the event
  // sent here.
  QToolTip::hideText();
  const QPoint cell = grid.CellRect(0, 0).center();
  // The event is built by hand and sent to the viewport, so the test needs neither a resting mouse
  // nor the tool tip delay. It carries the position twice, in the viewport and on the screen.
  QHelpEvent help(QEvent::ToolTip, cell, grid.viewport()->mapToGlobal(cell));
  QApplication::sendEvent(grid.viewport(), &help);
  ASSERT_TRUE(QToolTip::isVisible());
  // As with titles, the whole text comes first and the hint of the column follows on a line of its
  // own.
  EXPECT_EQ(QToolTip::text(), u"!不超过10节(必须,哪怕影响整体排课效果)\n点击列头批量设置"_s);
}

}  // namespace data_grid_test
