// The board's painting and mouse: cells on working periods only, click and Ctrl-click
// selection, the cell menu, header double-clicks and hints, hover, rebuild on resize, and
// the split cells of two-week boards.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "model/calendar_products.h"
#include "tests/requirements/board_test_support.h"

namespace board_test {
namespace {

using board_mouse = ::testing::Test;

// A week of five days of 0 + 4 + 3 + 0 periods, Friday afternoon resting.
TCalendarSpec FridayAfternoonOff() {
  // Periods count through the day from 0: the morning is 0 to 3 and the afternoon 4 to 6. The loop
  // therefore rests all three afternoon periods of day 4, the fifth day.
  TCalendarSpec c{0, 4, 3, 0, {}, {}, 5, 1};
  for (int h = 4; h < 7; ++h) c.rest.push_back(TDH::Create(4, h));
  return c;
}

QPoint Centre(const QRect &r) { return r.center(); }

// Sends the move straight to the widget, without the real pointer. Delivery is synchronous, so the
// hover state can be checked on the next line.
void MoveTo(QWidget &w, QPoint p) {
  QMouseEvent e(QEvent::MouseMove, p, w.mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(&w, &e);
}

// A stretching board of 600 × 400 on a shown window.
struct TShownBoard {
  // The shape is read from the current calendar, so a test must create its TCalendarTask before
  // this board.
  TShownBoard(TScrbClient &client, TScrbStyle style) : board(client, TScrbShape::OfCurrentCalendar(), style, {}) {
    board.resize(600, 400);
    board.show();
  }
  QRect CellRect(int d, int h) const { return board.Geometry().CellRect(d, h); }
  // Aims by geometry and not by cell object, so a click can also land on a resting day-period that
  // has no cell.
  void Click(int d, int h, Qt::KeyboardModifiers mods = {}, Qt::MouseButton b = Qt::LeftButton) {
    QTest::mouseClick(&board, b, mods, Centre(CellRect(d, h)));
  }
  TScrb board;
};

TEST(board_mouse, CellsOnlyWhereTheCalendarWorks) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  // The key is day * 100 + period, here day 0, period 0. The value has red in its lowest byte, so
  // 0x0000FF is expected below as QColor(255, 0, 0).
  client.Colors[0 * 100 + 0] = 0x0000FF;
  TShownBoard b(client, TScrbStyle::BlockedTimes());
  // Five days of seven periods less the three resting ones leave 32 cells. On day 4, period 3 is
  // the last with a cell and period 4 the first without.
  EXPECT_EQ(b.board.PicDHours().size(), 5u * 7 - 3);
  EXPECT_EQ(b.board.Cell(4, 4), nullptr);
  ASSERT_NE(b.board.Cell(4, 3), nullptr);
  // A click on the resting day-period reaches nothing; the background shows there.
  b.Click(4, 5);
  EXPECT_TRUE(client.Calls.isEmpty());
  EXPECT_TRUE(b.board.Selection().empty());
  EXPECT_NE(PixelAt(b.board, Centre(b.CellRect(4, 5))), QColor(255, 255, 255));
  // Each cell painted from the dialog's value; the headers in their colour with the texts.
  EXPECT_EQ(PixelAt(b.board, Centre(b.CellRect(0, 0))), QColor(255, 0, 0));
  EXPECT_EQ(PixelAt(b.board, Centre(b.CellRect(1, 0))), QColor(255, 255, 255));
  // Sampled two pixels in from the corner, away from the middle of the header where its text could
  // cover the background.
  EXPECT_EQ(PixelAt(b.board, b.board.Geometry().DayHeaderRect(0).topLeft() + QPoint(2, 2)), QColor(0xE9, 0xF1, 0xF8));
  EXPECT_EQ(b.board.Shape().DayTexts[0], u"第⑴天"_s);
  EXPECT_EQ(b.board.Cell(2, 3)->DHour(), TDHour::GetItem(2, 3));
  EXPECT_EQ(b.board.DayPics()[4].Day()->Title, u"第⑸天"_s);
  // Indexes start at 0 but the shown numbers at 1, so hour picture 6 carries the ID 7.
  EXPECT_EQ(b.board.HourPics()[6].Hour()->ID(), u"7"_s);
  EXPECT_EQ(b.board.Shape().HourTexts, (std::vector<QString>{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
}

TEST(board_mouse, ClickSelectsAloneCtrlClickToggles) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  TShownBoard b(client, TScrbStyle::BlockedTimes());
  b.Click(0, 0);
  // The second plain click replaces the first selection. The list of selected cells and each
  // cell's own FSelected flag must agree on that.
  b.Click(1, 1);
  EXPECT_EQ(client.Calls, (QStringList{u"click 0,0"_s, u"click 1,1"_s}));
  ASSERT_EQ(b.board.Selection().size(), 1u);
  EXPECT_EQ(b.board.Selection()[0], b.board.Cell(1, 1));
  EXPECT_FALSE(b.board.Cell(0, 0)->FSelected);

  // Ctrl toggles without the dialog's action: on, then off again.
  client.Calls.clear();
  b.Click(2, 2, Qt::ControlModifier);
  EXPECT_EQ(b.board.Selection().size(), 2u);
  // Cell (1, 1) was still selected from the plain click, so Ctrl takes it out and leaves only (2,
  // 2), which the previous Ctrl-click added.
  b.Click(1, 1, Qt::ControlModifier);
  ASSERT_EQ(b.board.Selection().size(), 1u);
  EXPECT_EQ(b.board.Selection()[0], b.board.Cell(2, 2));
  EXPECT_FALSE(b.board.Cell(1, 1)->FSelected);
  EXPECT_TRUE(client.Calls.isEmpty());

  // A selected cell is framed 4 pixels wide in navy.
  const QRect r = b.CellRect(2, 2);
  // Offsets 0 to 3 lie in the four-pixel frame, so (3, 3) is its innermost pixel, while (5, 5) is
  // already the cell's own white.
  EXPECT_EQ(PixelAt(b.board, r.topLeft() + QPoint(3, 3)), QColor(0, 0, 128));
  EXPECT_EQ(PixelAt(b.board, r.topLeft() + QPoint(5, 5)), QColor(255, 255, 255));
}

TEST(board_mouse, MenuButtonOpensTheCellMenu) {
  TCalendarTask task(FridayAfternoonOff());
  {
    TRecordingClient client;
    TShownBoard b(client, TScrbStyle::BlockedTimes());
    b.Click(3, 2, {}, Qt::RightButton);
    // The last number is the week kind: 0 for a whole cell. The two-week test below gets 2 for the
    // right half. The right button opens the menu without selecting.
    EXPECT_EQ(client.Calls, (QStringList{u"menu 3,2,0"_s}));
    EXPECT_TRUE(b.board.Selection().empty());
  }
  {
    // Pre-arrangement: the left button clicks (selects, takes the focus) and opens the
    // menu; its dialog has no click action of its own.
    TRecordingClient client;
    TShownBoard b(client, TScrbStyle::PreArrangement());
    // A widget reports focus only while its window is active, so the window is activated before
    // the click whose focus is checked.
    QApplication::setActiveWindow(&b.board);
    b.Click(3, 2);
    EXPECT_EQ(client.Calls, (QStringList{u"click 3,2"_s, u"menu 3,2,0"_s}));
    EXPECT_EQ(b.board.Selection().size(), 1u);
    EXPECT_TRUE(b.board.hasFocus());
    b.Click(1, 1, {}, Qt::RightButton);
    // Still the two calls from the left click: in this style the right button neither clicks nor
    // opens the menu.
    EXPECT_EQ(client.Calls.size(), 2);
  }
}

TEST(board_mouse, PopupCellIsTheCellTheMenuOpenedOn) {
  TCalendarTask task(FridayAfternoonOff());
  // Opens a real menu through the board, where the recording client would only note the call. This
  // lets the test check both the remembered cell and the menu's position.
  struct TMenuClient : TRecordingClient {
    QMenu menu;
    void CellMenu(TScrb &board, TPicDHour &cell) override { board.PopupCellMenu(menu, cell); }
  } client;
  client.menu.addAction(u"清除"_s);
  TShownBoard b(client, TScrbStyle::BlockedTimes());
  b.Click(2, 5, {}, Qt::RightButton);
  ASSERT_NE(b.board.PopupCell(), nullptr);
  EXPECT_EQ(b.board.PopupCell(), b.board.Cell(2, 5));
  EXPECT_TRUE(client.menu.isVisible());
  EXPECT_EQ(client.menu.pos(), b.board.mapToGlobal(b.CellRect(2, 5).bottomLeft()));
  // Closes the popup so that it does not stay open when the test ends.
  client.menu.hide();
}

TEST(board_mouse, HeaderDoubleClicksAndHints) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  TShownBoard b(client, TScrbStyle::BlockedTimes());
  const TScrbGeometry &g = b.board.Geometry();
  QTest::mouseDClick(&b.board, Qt::LeftButton, {}, Centre(g.DayHeaderRect(3)));
  QTest::mouseDClick(&b.board, Qt::LeftButton, {}, Centre(g.HourHeaderRect(6)));
  EXPECT_EQ(client.Calls, (QStringList{u"day 3"_s, u"hour 6"_s}));
  EXPECT_EQ(b.board.HintAt(Centre(g.DayHeaderRect(0))), u"双击反选设置当天的各节次"_s);
  EXPECT_EQ(b.board.HintAt(Centre(g.HourHeaderRect(0))), u"双击反选设置各天的同节次"_s);
  EXPECT_EQ(b.board.HintAt(Centre(g.CellRect(0, 0))), QString());

  // A double-click on a cell is one click: the release that ends it is no second click.
  client.Calls.clear();
  // Click, double-click and final release stand for one user gesture. Only the first click may
  // reach the client, or an action that toggles would undo itself.
  const QPoint p = Centre(g.CellRect(1, 1));
  QTest::mouseClick(&b.board, Qt::LeftButton, {}, p);
  QTest::mouseDClick(&b.board, Qt::LeftButton, {}, p);
  QTest::mouseRelease(&b.board, Qt::LeftButton, {}, p);
  EXPECT_EQ(client.Calls, (QStringList{u"click 1,1"_s}));
}

TEST(board_mouse, HoverFramesTheCellUnderTheMouse) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  TShownBoard b(client, TScrbStyle::BlockedTimes());
  const QRect r = b.CellRect(2, 3);
  MoveTo(b.board, Centre(r));
  EXPECT_TRUE(b.board.Cell(2, 3)->FCursorEntered);
  // The hover frame is one pixel wide: the corner pixel is blue and the next one diagonally inward
  // is white again.
  EXPECT_EQ(PixelAt(b.board, r.topLeft()), QColor(0, 0, 255));
  EXPECT_EQ(PixelAt(b.board, r.topLeft() + QPoint(1, 1)), QColor(255, 255, 255));
  // Moving onto a header must clear the cell's flag as well as set the header's, so that only one
  // picture looks hovered.
  MoveTo(b.board, Centre(b.board.Geometry().DayHeaderRect(0)));
  EXPECT_FALSE(b.board.Cell(2, 3)->FCursorEntered);
  EXPECT_TRUE(b.board.DayPics()[0].FCursorEntered);
  // When the pointer leaves the widget no further move event arrives, so the Leave event has to
  // clear the last hover.
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(&b.board, &leave);
  EXPECT_FALSE(b.board.DayPics()[0].FCursorEntered);
}

// On its panel the board fills it and follows its size.
TEST(board_mouse, TheStretchingBoardFillsItsPanel) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  QWidget plScrb;
  // The panel is the parent and deletes the board. The client is declared before the panel and so
  // outlives both.
  auto *board = new TScrb(client, TScrbShape::OfCurrentCalendar(), TScrbStyle::BlockedTimes(), {}, &plScrb);
  plScrb.resize(500, 300);
  plScrb.show();
  EXPECT_EQ(board->size(), QSize(500, 300));
  // QRect::right() is left + width - 1, hence the + 1. Cell (4, 6) is in the last day's column, so
  // the cells must end exactly at the panel's edge.
  EXPECT_EQ(board->Geometry().CellRect(4, 6).right() + 1, 500);
}

TEST(board_mouse, AResizeRebuildsAndLosesTheSelection) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  client.Colors[1 * 100 + 2] = 0x00FF00;
  TShownBoard b(client, TScrbStyle::BlockedTimes());
  b.Click(1, 2);
  // Read after showing and clicking, so builds caused by those steps are not counted and the
  // resize must add exactly one.
  const int builds = b.board.BuildCount();
  b.board.resize(700, 500);
  EXPECT_EQ(b.board.BuildCount(), builds + 1);
  EXPECT_TRUE(b.board.Selection().empty());
  EXPECT_FALSE(b.board.Cell(1, 2)->FSelected);
  // 6 - 2 is day 4, the last one. Its right edge must follow the new width of 700.
  EXPECT_EQ(b.CellRect(6 - 2, 6).right() + 1, 700);
  // The colour survives although the selection does not, because it comes from the client and is
  // not kept in the cell.
  EXPECT_EQ(PixelAt(b.board, Centre(b.CellRect(1, 2))), QColor(0, 255, 0));
}

TEST(board_mouse, FixedPitchBoardsHaveEveryCellButOnlyWorkingOnesReact) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  // With a fixed pitch the board sets its own size from the variant and geometry, where the
  // stretching board follows its window or panel.
  TScrb board(client, TScrbShape::OfCurrentCalendar(), TScrbStyle::Distribution(TScrbVariant::Distribution),
              QSize(400, 250));
  board.show();
  EXPECT_EQ(board.size(), ScrbPanelSize(TScrbVariant::Distribution, board.Geometry()));
  // All 5 * 7 day-periods have a cell here, the three resting ones included, so Cell(4, 5) below
  // is not null.
  EXPECT_EQ(board.PicDHours().size(), 35u);
  const QRect rest = board.Geometry().CellRect(4, 5);
  QTest::mouseClick(&board, Qt::LeftButton, {}, Centre(rest));
  MoveTo(board, Centre(rest));
  EXPECT_FALSE(board.Cell(4, 5)->FCursorEntered);
  EXPECT_TRUE(client.Calls.isEmpty());
  // The counterpart on a working cell shows that the empty call list above is due to the resting
  // period and not to a misplaced click.
  QTest::mouseClick(&board, Qt::LeftButton, {}, Centre(board.Geometry().CellRect(4, 3)));
  EXPECT_EQ(client.Calls, (QStringList{u"click 4,3"_s}));
}

TEST(board_mouse, TwoWeekCellsSplitIntoHalves) {
  TCalendarSpec spec = FridayAfternoonOff();
  // Two weeks per cycle are what make a cell divisible into an odd-week and an even-week half.
  spec.nxh = 2;
  TCalendarTask task(spec);
  TRecordingClient client;
  TShownBoard b(client, TScrbStyle::PreArrangement());
  const QRect whole = b.CellRect(2, 1);
  // The first half is rounded up, so a cell 101 pixels wide gives 51 to the odd week and 50 to the
  // even one.
  EXPECT_EQ(b.board.W01LeftWidths(*b.board.Cell(2, 1))[0].Width, (whole.width() + 1) / 2);
  b.board.SetSplited(2, 1, true);
  // Cell without a week kind asks for the whole cell, which no longer exists once it is split.
  // Callers must then name the half.
  EXPECT_EQ(b.board.Cell(2, 1), nullptr);
  TPicDHour *odd = b.board.Cell(2, 1, TWeekKind::wk单);
  TPicDHour *even = b.board.Cell(2, 1, TWeekKind::wk双);
  ASSERT_NE(odd, nullptr);
  ASSERT_NE(even, nullptr);
  EXPECT_EQ(odd->Rect, QRect(whole.left(), whole.top(), (whole.width() + 1) / 2, whole.height()));
  // The halves meet with no gap or overlap and end at the old right edge, so every pixel of the
  // former cell still belongs to one of them.
  EXPECT_EQ(even->Rect.left(), odd->Rect.right() + 1);
  EXPECT_EQ(even->Rect.right(), whole.right());
  QTest::mouseClick(&b.board, Qt::LeftButton, {}, Centre(even->Rect));
  EXPECT_EQ(client.Calls, (QStringList{u"click 2,1"_s, u"menu 2,1,2"_s}));
  // The split survives a rebuild; merging gives the whole cell back.
  b.board.resize(640, 420);
  EXPECT_TRUE(b.board.Splited(2, 1));
  EXPECT_NE(b.board.Cell(2, 1, TWeekKind::wk双), nullptr);
  b.board.SetSplited(2, 1, false);
  EXPECT_NE(b.board.Cell(2, 1), nullptr);
  EXPECT_EQ(b.board.Cell(2, 1, TWeekKind::wk单), nullptr);
}

TEST(board_mouse, OneWeekCellsNeverSplit) {
  TCalendarTask task(FridayAfternoonOff());
  TRecordingClient client;
  TShownBoard b(client, TScrbStyle::PreArrangement());
  // With one week the request is ignored altogether: no split is recorded and the whole cell stays
  // reachable.
  b.board.SetSplited(2, 1, true);
  EXPECT_FALSE(b.board.Splited(2, 1));
  EXPECT_NE(b.board.Cell(2, 1), nullptr);
}

}  // namespace
}  // namespace board_test
