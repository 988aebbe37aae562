// Where each kind of board puts its headers and cells, and the period separators.
#include <gtest/gtest.h>

#include "requirements/board_geometry.h"
#include "tests/requirements/board_test_support.h"

namespace board_test {
namespace {

using board_geometry_stretching = ::testing::Test;
using board_geometry_fixed = ::testing::Test;
using board_geometry_separators = ::testing::Test;

std::vector<int> Lefts(const TScrbGeometry &g) {
  std::vector<int> r;
  for (const TLeftWidth &c : g.FDALeftWidths) r.push_back(c.Left);
  return r;
}
std::vector<int> Widths(const TScrbGeometry &g) {
  std::vector<int> r;
  for (const TLeftWidth &c : g.FDALeftWidths) r.push_back(c.Width);
  return r;
}
std::vector<int> Tops(const TScrbGeometry &g) {
  std::vector<int> r;
  for (const TTopHeight &c : g.FHATopHeights) r.push_back(c.Top);
  return r;
}
std::vector<int> Heights(const TScrbGeometry &g) {
  std::vector<int> r;
  for (const TTopHeight &c : g.FHATopHeights) r.push_back(c.Height);
  return r;
}

// Columns share the width right of the 60-pixel period strip with one-pixel gaps, the
// first columns taking the remainder; rows likewise below the 40-pixel day strip.
TEST(board_geometry_stretching, ColumnsAndRowsShareTheBoard) {
  struct Case {
    int W, H, D, N;
    std::vector<int> lefts, widths, tops, heights;
  };
  const Case cases[] = {
      {600, 300, 7, 7, {60, 138, 216, 293, 370, 447, 524}, {77, 77, 76, 76, 76, 76, 76},
       {40, 78, 116, 153, 190, 227, 264}, {37, 37, 36, 36, 36, 36, 36}},
      {600, 300, 1, 1, {60}, {540}, {40}, {260}},
      // Too small for the gaps: every column 0 wide, never less.
      {62, 41, 5, 3, {60, 61, 62, 63, 64}, {0, 0, 0, 0, 0}, {40, 41, 42}, {0, 0, 0}},
  };
  for (const Case &c : cases) {
    const TScrbGeometry g = ScrbGeometry(TScrbVariant::Stretching, QSize(c.W, c.H), c.D, c.N);
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " D=" << c.D << " N=" << c.N);
    EXPECT_EQ(Lefts(g), c.lefts);
    EXPECT_EQ(Widths(g), c.widths);
    EXPECT_EQ(Tops(g), c.tops);
    EXPECT_EQ(Heights(g), c.heights);
    EXPECT_EQ(g.Width, c.W);
    EXPECT_EQ(g.Height, c.H);
  }
  const TScrbGeometry g = ScrbGeometry(TScrbVariant::Stretching, QSize(600, 300), 7, 7);
  EXPECT_EQ(g.CellRect(6, 6).right() + 1, 600);  // the last column ends at the board's edge
  EXPECT_EQ(g.CellRect(6, 6).bottom() + 1, 300);
  EXPECT_EQ(g.DayHeaderRect(2), QRect(216, 0, 76, 40));
  EXPECT_EQ(g.HourHeaderRect(1), QRect(0, 78, 60, 37));
  EXPECT_EQ(g.CellRect(1, 2), QRect(138, 116, 77, 36));
  EXPECT_EQ(ScrbPanelSize(TScrbVariant::Stretching, g), QSize(600, 300));
}

// The fixed-pitch boards: cell width and height from the designed panel, then the panel
// the dialog resizes to.
TEST(board_geometry_fixed, CellsAndPanelFollowTheDesignedPanel) {
  struct Case {
    TScrbVariant v;
    QSize panel;
    int D, N;
    int cellW, cellH;
    QPoint firstCell;
    QSize newPanel;
  };
  const Case cases[] = {
      // The wizard's rest times: Round(215 / 7) − 1 = 30, Round(138 / 7) − 1 = 19.
      {TScrbVariant::RestTimes, {230, 153}, 7, 7, 30, 19, {15, 15}, {232, 155}},
      // 14 days need 16 · 14 + 15 = 239 > 230 pixels: the least width.
      {TScrbVariant::RestTimes, {230, 153}, 14, 7, 15, 19, {15, 15}, {16 * 14 + 15, 155}},
      // Too low for 16 periods as well.
      {TScrbVariant::RestTimes, {230, 153}, 7, 16, 30, 15, {15, 15}, {232, 16 * 16 + 15}},
      // Distributions: ceil((600 − 49) / 7) − 1 = 78; rows 25 high at a pitch of 26.
      {TScrbVariant::Distribution, {600, 300}, 7, 8, 78, 25, {50, 25}, {79 * 7 + 49, 26 * 8 + 24}},
      {TScrbVariant::Distribution, {100, 300}, 7, 8, 7, 25, {50, 25}, {8 * 7 + 49, 26 * 8 + 24}},
      // Exclusive teachers: 30 wide when narrower than 31 · D + 49.
      {TScrbVariant::MutexTeachers, {200, 300}, 7, 8, 30, 25, {50, 25}, {31 * 7 + 49, 26 * 8 + 24}},
      {TScrbVariant::MutexTeachers, {600, 300}, 7, 8, 78, 25, {50, 25}, {79 * 7 + 49, 26 * 8 + 24}},
      // Statistics: rnd((400 − 12) / 7) − 1 = 54, rnd((200 − 15) / 8) − 1 = 22.
      {TScrbVariant::CompactStatistics, {400, 200}, 7, 8, 54, 22, {12, 15}, {55 * 7 + 11, 23 * 8 + 14}},
      {TScrbVariant::CompactStatistics, {90, 100}, 7, 8, 12, 15, {12, 15}, {13 * 7 + 11, 16 * 8 + 14}},
      // Query: 2 · rnd((388 / 7 − 1) / 2) = 2 · rnd(27.21) = 54; even widths only.
      {TScrbVariant::CompactQuery, {400, 200}, 7, 8, 54, 22, {12, 15}, {55 * 7 + 11, 23 * 8 + 14}},
      {TScrbVariant::CompactQuery, {412, 200}, 7, 8, 56, 22, {12, 15}, {57 * 7 + 11, 23 * 8 + 14}},
      {TScrbVariant::CompactQuery, {90, 200}, 7, 8, 12, 22, {12, 15}, {13 * 7 + 11, 23 * 8 + 14}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.v) << " " << c.panel.width() << "x" << c.panel.height()
                                    << " D=" << c.D << " N=" << c.N);
    const TScrbGeometry g = ScrbGeometry(c.v, c.panel, c.D, c.N);
    EXPECT_EQ(g.CellRect(0, 0), QRect(c.firstCell, QSize(c.cellW, c.cellH)));
    EXPECT_EQ(g.CellRect(c.D - 1, c.N - 1).topLeft(),
              c.firstCell + QPoint((c.cellW + 1) * (c.D - 1), (c.cellH + 1) * (c.N - 1)));
    EXPECT_EQ(g.DayHeaderRect(1), QRect(c.firstCell.x() + c.cellW + 1, 0, c.cellW, c.firstCell.y()));
    EXPECT_EQ(g.HourHeaderRect(1), QRect(0, c.firstCell.y() + c.cellH + 1, c.firstCell.x(), c.cellH));
    EXPECT_EQ(ScrbPanelSize(c.v, g), c.newPanel);
  }
}

// A two-week pre-arrangement column splits into an odd half of ceil(w / 2) and the rest;
// a cell's main band is the top ceil(0.75 h) pixels.
TEST(board_geometry_fixed, WeekHalvesAndBands) {
  const struct {
    int w, odd, even;
  } halves[] = {{77, 39, 38}, {76, 38, 38}, {1, 1, 0}, {0, 0, 0}};
  for (const auto &c : halves) {
    const std::array<TLeftWidth, 2> h = ScrbWeekHalves(c.w);
    EXPECT_EQ(h[0], (TLeftWidth{0, c.odd})) << c.w;
    EXPECT_EQ(h[1], (TLeftWidth{c.odd, c.even})) << c.w;
  }
  const struct {
    int h, main;
  } bands[] = {{36, 27}, {37, 28}, {4, 3}, {1, 1}};
  for (const auto &c : bands) {
    const TMainSub<TTopHeight> b = ScrbMainSubBands(c.h);
    EXPECT_EQ(b.Main, (TTopHeight{0, c.main})) << c.h;
    EXPECT_EQ(b.Sub, (TTopHeight{c.main, c.h - c.main})) << c.h;
  }
}

// The line after a period: red after the noon and evening breaks, fuchsia after a long
// break, none inside a stretch of periods; nothing on a board of one period.
TEST(board_geometry_separators, ColourOfTheLineAfterEachPeriod) {
  {
    TCalendarTask task({1, 4, 3, 2, {2}, {}});
    const TScrbShape s = TScrbShape::OfCurrentCalendar();
    ASSERT_EQ(s.N, 10);
    constexpr int red = 0x0000FF, fuchsia = 0xFF00FF;
    EXPECT_EQ(s.SeparatorColors[2], fuchsia);  // the long break after 上2
    EXPECT_EQ(s.SeparatorColors[4], red);      // noon, after the last morning period
    EXPECT_EQ(s.SeparatorColors[7], red);      // evening, after the last afternoon period
    for (int h : {1, 3, 5, 6, 8}) EXPECT_EQ(s.SeparatorColors[static_cast<size_t>(h)], -1) << h;
    EXPECT_EQ(s.SeparatorColors[9], -1);  // the last period: no line below the board

    // Painted through the one-pixel gap between the rows.
    TRecordingClient client;
    TScrb board(client, s, TScrbStyle::BlockedTimes(), {});
    board.resize(400, 440);
    board.show();
    const TScrbGeometry &g = board.Geometry();
    auto below = [&](int h) { return PixelAt(board, QPoint(30, g.FHATopHeights[h + 1].Top - 1)); };
    EXPECT_EQ(below(2), QColor(255, 0, 255));
    EXPECT_EQ(below(4), QColor(255, 0, 0));
    EXPECT_EQ(below(7), QColor(255, 0, 0));
    EXPECT_NE(below(3), QColor(255, 0, 0));
    EXPECT_NE(below(3), QColor(255, 0, 255));
  }
  {
    TCalendarTask task({0, 2, 1, 0, {}, {}});
    const TScrbShape s = TScrbShape::OfCurrentCalendar();
    EXPECT_EQ(s.SeparatorColors, (std::vector<int>{-1, 0x0000FF, -1}));
  }
  {
    // One period a day: nothing below it, whatever the shape says.
    TScrbShape s = TScrbShape::AllWorking({u"一"_s, u"二"_s}, {u"1"_s});
    s.SeparatorColors = {0x0000FF};
    TRecordingClient client;
    TScrb board(client, s, TScrbStyle::BlockedTimes(), {});
    board.resize(200, 100);
    board.show();
    const QImage image = board.grab().toImage();
    for (int y = 0; y < image.height(); ++y)
      ASSERT_NE(image.pixelColor(100, y), QColor(255, 0, 0)) << y;
  }
}

}  // namespace
}  // namespace board_test
