/*
 * Checks the basic level grid: reading and writing its text form, its index of marked cells, its
 * bounds and its count of usable days. Most tests build a grid from text or by setting cells, then
 * compare the written text or the levels read back. Bad input is checked by the name of the fault,
 * which tells whether the grid, the day, the period or the level character was refused. A second
 * fixture shortens the last day to cover rest periods.
 */
#include "engine/grids/level_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "requirements_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class GridLevel : public RequirementsTask {};

TEST_F(GridLevel, TextsReadAndWriteInCalendarOrder) {
  struct Case {
    QString in, out;
  };
  const Case cases[] = {
      {QString(), QString()},
      {u"D0H2×,D4H6○"_s, u"D0H2×,D4H6○"_s},
      {u"D4H6○,D0H2×"_s, u"D0H2×,D4H6○"_s},
      {u"D0H1×,D0H1√"_s, QString()},  // √ frees a cell
      {u"D1H0?"_s, u"D1H0?"_s},
      {u"D0H7○,D0H0×"_s, u"D0H0×,D0H7○"_s},
  };
  for (const Case &c : cases) {
    TRG日节警戒表 g(c.in);
    EXPECT_EQ(g.SaveToFNS(), c.out) << qPrintable(c.in);
  }
}

TEST_F(GridLevel, BadTextsRaiseTheirFaults) {
  struct Case {
    QString text, fault;
  };
  // The calendar has days 0 to 4 and periods 0 to 7, so D5 and H8 are the first indexes outside.
  // In D01H1× only the 0 is taken as the day, and the period reader then meets 1 where it needs H.
  const Case cases[] = {
      {u"D0H1○×"_s, u"TRG日节警戒表.ReadFromFNS"_s},
      {u"D0H1"_s, u"TRG日节警戒表.ReadFromFNS"_s},
      {u"D0H1A"_s, u"ETypeHelper.ParseChar√○×"_s},
      {u"D5H0×"_s, u"TDay.LeftPickupDIndex"_s},  // day index equal to the day count
      {u"D0H8×"_s, u"THour.LeftPickupHIndex"_s},
      {u"H0D0×"_s, u"TDay.LeftPickupDIndex"_s},
      {u"D0H0×,"_s, u"TDay.LeftPickupDIndex"_s},  // an empty piece counts
      {u"D01H1×"_s, u"THour.LeftPickupHIndex"_s},  // a leading 0 is taken alone
  };
  for (const Case &c : cases) {
    EXPECT_EQ(FaultOf([&] { TRG日节警戒表 g(c.text); }), c.fault) << qPrintable(c.text);
  }
  // The same bad text raises a fault under the static method's own name when it is parsed without
  // a grid.
  EXPECT_EQ(FaultOf([] { TRG日节警戒表::FNSToArrayDHYRs(u"D0H1○×"_s); }),
            u"TRG日节警戒表.FNSToArrayDHYRs"_s);
}

TEST_F(GridLevel, ReadingKeepsCellsTheTextDoesNotNameAndThoseBeforeABadItem) {
  TRG日节警戒表 g(u"D1H1○"_s);
  // Reading adds to the grid and does not clear it first, so D1H1 survives.
  g.ReadFromFNS(u"D2H2×"_s);
  EXPECT_EQ(g.SaveToFNS(), u"D1H1○,D2H2×"_s);
  // Items are applied one by one with no rollback: D3H3 is already set when D0H1A fails.
  EXPECT_FALSE(FaultOf([&] { g.ReadFromFNS(u"D3H3×,D0H1A"_s); }).isEmpty());
  EXPECT_EQ(g.GetDH(3, 3), EType::R);
}

TEST_F(GridLevel, PairsOfATextInTextOrder) {
  // The pairs keep the order of the text; calendar order appears only when a grid writes them out.
  const auto pairs = TRG日节警戒表::FNSToArrayDHYRs(u"D4H6○,D0H2×"_s);
  const std::vector<TDHYR> want{{TDH::Create(4, 6), EType::Y}, {TDH::Create(0, 2), EType::R}};
  EXPECT_EQ(pairs, want);
  TRG日节警戒表 g(pairs);
  EXPECT_EQ(g.SaveToFNS(), u"D0H2×,D4H6○"_s);
}

// The marked cells and the counts per level equal a recount after every change.
TEST_F(GridLevel, MarkedCellsStayExactThroughRandomChanges) {
  TRG日节警戒表 g;
  // The fixed seed repeats the same changes on every run, so a failing step number can be
  // reproduced.
  std::mt19937 rng(7);
  // The order matters: counts below is indexed by the enum's value and compared through this
  // array, so entry l must be the level whose value is l.
  const EType levels[] = {EType::G, EType::Y, EType::R, EType::eNull};
  for (int step = 0; step < 400; ++step) {
    g.DHSet(static_cast<int>(rng() % 5), static_cast<int>(rng() % 8), levels[rng() % 4]);
    std::set<int> want;
    int counts[4] = {};
    for (int d = 0; d < 5; ++d)
      for (int h = 0; h < 8; ++h) {
        const EType e = g.GetDH(d, h);
        ++counts[static_cast<int>(e)];
        // Cells are numbered day by day with eight periods each, so D4H7 is 39. eNull counts as
        // marked too, since only G is left out.
        if (e != EType::G) want.insert(d * 8 + h);
      }
    const auto &cells = g.CheckedDHItems().Cells();
    ASSERT_EQ(std::set<int>(cells.begin(), cells.end()), want) << "step " << step;
    // Comparing sets hides duplicates, so the size is compared as well to show that no cell is
    // listed twice.
    ASSERT_EQ(cells.size(), want.size()) << "step " << step;
    for (int l = 0; l < 4; ++l) ASSERT_EQ(g.CountOfLevel(levels[l]), counts[l]) << "step " << step;
  }
}

TEST_F(GridLevel, OutsideTheGridRaises) {
  TRG日节警戒表 g;
  EXPECT_EQ(FaultOf([&] { g.DHSet(5, 0, EType::R); }), u"TRG日节警戒表.DHSet"_s);
  EXPECT_EQ(FaultOf([&] { g.GetDH(0, -1); }), u"TRG日节警戒表.GetDH"_s);
}

// Day 4 has rest periods 4..7.
class GridLevelRest : public GridLevel {
  TCycle Cycle() const override {
    TCycle c;
    c.Days = 5;
    // One group per day and one digit per period; the zeros at the end of the last group are the
    // rest periods.
    c.WorkFns = u"11111111,11111111,11111111,11111111,11110000"_s;
    return c;
  }
};

TEST_F(GridLevelRest, RestCellsAreNeverWritten) {
  TRG日节警戒表 g(u"D4H5×,D4H3○"_s);
  // The level of a rest cell is kept and can be read back; only the written text leaves it out.
  EXPECT_EQ(g.GetDH(4, 5), EType::R);
  EXPECT_EQ(g.SaveToFNS(), u"D4H3○"_s);
}

TEST_F(GridLevel, RegularDaysUsableCountsDaysWithAGreenOrYellowPeriod) {
  TRG日节警戒表 g;
  EXPECT_EQ(g.Calc正课可用天数(), 5);
  // With all eight periods at R, day 0 no longer counts and 5 becomes 4. Day 1 keeps one Y at
  // period 3, which is enough for it to count, so the result stays 4.
  for (int h = 0; h < 8; ++h) g.DHSet(0, h, EType::R);
  EXPECT_EQ(g.Calc正课可用天数(), 4);
  for (int h = 0; h < 8; ++h) g.DHSet(1, h, h == 3 ? EType::Y : EType::R);
  EXPECT_EQ(g.Calc正课可用天数(), 4);
}

}  // namespace
