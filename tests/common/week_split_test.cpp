/*
 * Checks two small value types: TWTASInt, which holds one number per week with their sum in Total,
 * and DGType, a grade made of a kind, a step count n and a factor Value. Most tests run a table of
 * inputs through creation, text reading or arithmetic and compare the fields afterwards. Refused
 * input is checked by the fault name it raises. The forms that take no week count depend on a
 * global calendar reader, which a fixture installs and removes around its test.
 */
#include "common/week_split.h"

#include <gtest/gtest.h>

#include "common/zo_fault.h"
#include "tests/common/expect_fault.h"

using namespace Qt::StringLiterals;

namespace {

// Copies the weeks into a plain vector, so that one comparison covers both their number and their
// values.
std::vector<int> Weeks(const TWTASInt &v) { return {v.Seprs.begin(), v.Seprs.end()}; }

TWArray<int> WA(std::vector<int> v) {
  TWArray<int> a(static_cast<int>(v.size()));
  for (int i = 0; i < a.size(); ++i) a[i] = v[static_cast<size_t>(i)];
  return a;
}

// A current calendar of two weeks and five days, for the forms that read it.
class TwoWeekCalendar : public ::testing::Test {
protected:
  // The reader is global state. It answers 2 when asked for weeks and 5 for whatever else is
  // asked.
  void SetUp() override {
    SetCalCountReader([](TCalCount c) { return c == TCalCount::W ? 2 : 5; });
  }
  // Without this reset the two-week calendar would still be in force for the tests that run later.
  void TearDown() override { SetCalCountReader(nullptr); }
};

TEST(WeekSplit, CreateTable) {
  struct Case { int wnum; std::vector<int> given; std::vector<int> weeks; int total; };
  // A single value is repeated for the weeks, so {3} over two weeks gives 3 and 3 with Total 6.
  // Three values for two weeks give zeros, while one week takes the first of two values. A count
  // of 0 gives no weeks at all.
  const Case cases[] = {
      {2, {3}, {3, 3}, 6},  {2, {3, 1}, {3, 1}, 4}, {2, {1, 2, 3}, {0, 0}, 0},
      {2, {}, {0, 0}, 0},   {1, {4}, {4}, 4},       {1, {4, 5}, {4}, 4},
      {0, {4}, {}, 0},
  };
  for (const Case &c : cases) {
    const TWTASInt v = TWTASInt::Create(c.wnum, c.given);
    EXPECT_EQ(Weeks(v), c.weeks) << c.wnum << " weeks, " << c.given.size() << " values";
    EXPECT_EQ(v.Total, c.total);
  }
  ExpectFault([] { TWTASInt::Create(-1, {1}); }, u"TWTASInt.Create"_s);
}

TEST(WeekSplit, FNSToTable) {
  struct Case { int wnum; QString fns; std::vector<int> weeks; };
  // One number stands for both weeks, and a bar separates differing ones. 0 and 65535 are both
  // accepted as week values.
  const Case cases[] = {
      {2, u"3"_s, {3, 3}}, {2, u"2|5"_s, {2, 5}}, {1, u"7"_s, {7}}, {2, u"0|65535"_s, {0, 65535}},
  };
  for (const Case &c : cases) {
    const TWTASInt v = TWTASInt::FNSTo(c.wnum, c.fns);
    EXPECT_EQ(Weeks(v), c.weeks) << c.fns.toStdString();
    EXPECT_EQ(v.Total, v.Seprs.size() == 2 ? c.weeks[0] + c.weeks[1] : c.weeks[0]);
  }
  struct Bad { int wnum; QString fns; QString fault; };
  // The fault name shows the stage. A wrong number of fields stops in FNSToWArray, a bad field in
  // TWTASInt.FNSTo. "3|" has the right two fields, so it gets past the first stage and fails on
  // its empty second one. A leading zero, a sign and trailing text are refused too.
  const Bad bad[] = {
      {1, u"3|4"_s, u"FNSToWArray"_s},   {2, u""_s, u"FNSToWArray"_s},     {2, u"3|4|5"_s, u"FNSToWArray"_s},
      {2, u"a"_s, u"TWTASInt.FNSTo"_s}, {2, u"3|"_s, u"TWTASInt.FNSTo"_s}, {2, u"-1"_s, u"TWTASInt.FNSTo"_s},
      {2, u"3x"_s, u"TWTASInt.FNSTo"_s}, {2, u"070"_s, u"TWTASInt.FNSTo"_s}, {1, u"99999"_s, u"TWTASInt.FNSTo"_s},
  };
  for (const Bad &b : bad) ExpectFault([&] { TWTASInt::FNSTo(b.wnum, b.fns); }, b.fault);
}

TEST(WeekSplit, CheckWellAndWSidedTable) {
  struct Case { std::vector<int> weeks; int well, sided, sidedW; };
  // The first output is the part both weeks share, the second is what one week has beyond it, and
  // the third is the index of that week. For {2, 5} this gives 2, 3 and week 1; for {-3, 0} it
  // gives 0, -3 and week 0. Equal weeks or a single week give a surplus of 0 and index -1.
  const Case cases[] = {
      {{2, 5}, 2, 3, 1},   {{-2, -5}, -2, -3, 1}, {{5, 2}, 2, 3, 0}, {{4, 4}, 4, 0, -1},
      {{0, 3}, 0, 3, 1},   {{-3, 0}, 0, -3, 0},   {{7}, 7, 0, -1},
  };
  for (const Case &c : cases) {
    const TWTASInt v = TWTASInt::Create(static_cast<int>(c.weeks.size()), c.weeks);
    // 99 is no expected result in the table, so an output left unwritten shows up.
    int well = 99, sided = 99, w = 99;
    v.CheckWellAndWSided(well, sided, w);
    EXPECT_EQ(well, c.well) << c.weeks[0];
    EXPECT_EQ(sided, c.sided) << c.weeks[0];
    EXPECT_EQ(w, c.sidedW) << c.weeks[0];
  }
  int a, b, c;
  // Weeks of opposite sign have no common part in this sense, and the split refuses them.
  ExpectFault([&] { TWTASInt::Create(2, {3, -1}).CheckWellAndWSided(a, b, c); }, u"TWTASInt.CheckWellAndWSided"_s);
  TWTASInt three;
  // Seprs is set directly to get three weeks, a number the split does not accept.
  three.Seprs = WA({1, 1, 1});
  ExpectFault([&] { three.CheckWellAndWSided(a, b, c); }, u"TWTASInt.CheckWellAndWSided"_s);
  ExpectFault([&] { TWTASInt().CheckWellAndWSided(a, b, c); }, u"TWTASInt.CheckWellAndWSided"_s);
}

TEST(WeekSplit, ArithmeticKeepsTotalTheSum) {
  TWTASInt v = TWTASInt::Create(2, {3, 1});
  // The second argument is added to the week, not stored in it: 1 + 2 gives 3 in week 1.
  v.Change(1, 2);
  EXPECT_EQ(Weeks(v), (std::vector<int>{3, 3}));
  EXPECT_EQ(v.Total, 6);
  // The changes cancel out, so Total stays at 6 and only the weeks show that something happened.
  v.Change(WA({-1, 1}));
  EXPECT_EQ(Weeks(v), (std::vector<int>{2, 4}));
  EXPECT_EQ(v.Total, 6);
  // The single 1 covers both weeks, so {2, 4} becomes {3, 5} and Total rises by 2 to 8.
  v.Change(TWTASInt::Create(2, {1}));
  EXPECT_EQ(v.Total, 8);
  v.Dec(TWTASInt::Create(2, {1, 0}));
  EXPECT_EQ(Weeks(v), (std::vector<int>{2, 5}));
  EXPECT_EQ(v.Total, 7);

  const TWTASInt s = v + TWTASInt::Create(2, {1, 2});
  EXPECT_EQ(Weeks(s), (std::vector<int>{3, 7}));
  EXPECT_EQ(s.Total, 10);
  const TWTASInt d = s - v;
  EXPECT_EQ(Weeks(d), (std::vector<int>{1, 2}));
  EXPECT_EQ(d.Total, 3);
  const TWTASInt m = d * 3;
  EXPECT_EQ(Weeks(m), (std::vector<int>{3, 6}));
  EXPECT_EQ(m.Total, 9);

  TWTASInt inv = m.GetInverse();
  EXPECT_EQ(Weeks(inv), (std::vector<int>{-3, -6}));
  EXPECT_EQ(inv.Total, -9);
  EXPECT_EQ(Weeks(m), (std::vector<int>{3, 6})) << "GetInverse leaves the value";
  // DoInverse changes the value in place, where GetInverse returned a new one. Two inversions lead
  // back to m.
  inv.DoInverse();
  EXPECT_TRUE(inv.CheckEqualToAnother(m));
  EXPECT_FALSE(inv != m);

  TWTASInt c = m.Clone();
  c.Change(0, 1);
  EXPECT_EQ(m.Seprs[0], 3) << "a clone has its own weeks";
  EXPECT_TRUE(c != m);
  // Both totals are 3, so the comparison has to look at the number of weeks as well.
  EXPECT_TRUE(TWTASInt::Create(1, {3}) != TWTASInt::Create(2, {3, 0})) << "week counts differ";
}

TEST(WeekSplit, MismatchedWeeksRaise) {
  const TWTASInt one = TWTASInt::Create(1, {1});
  TWTASInt two = TWTASInt::Create(2, {1});
  ExpectFault([&] { (void)(one + two); }, u"TWTASInt.Add"_s);
  ExpectFault([&] { (void)(two - one); }, u"TWTASInt.Subtract"_s);
  ExpectFault([&] { two.Inc(one); }, u"TWTASInt.Inc"_s);
  // Change with a whole value reports the fault name of Inc, so code that catches it by name has
  // to expect that one.
  ExpectFault([&] { two.Change(one); }, u"TWTASInt.Inc"_s);
  ExpectFault([&] { two.Dec(one); }, u"TWTASInt.Dec"_s);
  ExpectFault([&] { two.Change(WA({1})); }, u"TWTASInt.Change"_s);
  // With two weeks the valid indexes are 0 and 1; the calls try one step past each end.
  ExpectFault([&] { two.Change(2, 1); }, u"TWTASInt.Change"_s);
  ExpectFault([&] { two.Change(-1, 1); }, u"TWTASInt.Change"_s);
  EXPECT_EQ(Weeks(two), (std::vector<int>{1, 1})) << "a refused change writes nothing";
  EXPECT_EQ(two.Total, 2);
}

TEST(WeekSplit, NegativeWeeks) {
  const TWTASInt v = TWTASInt::Create(2, {-1, 2});
  EXPECT_EQ(v.CheckSeprs负数位(), 1);
  // The single -1 is repeated into both weeks, hence a count of 2.
  EXPECT_EQ(TWTASInt::Create(2, {-1}).CheckSeprs负数位(), 2);
  TWArray<bool> flags(2);
  EXPECT_EQ(v.CheckSeprs负数位(flags), 1);
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);
  // The flag array needs one entry per week, so one flag for two weeks is refused.
  TWArray<bool> short1(1);
  ExpectFault([&] { v.CheckSeprs负数位(short1); }, u"TWTASInt.CheckSeprs负数位置"_s);
}

TEST_F(TwoWeekCalendar, FormsWithoutWeekCountReadTheCalendar) {
  // The week count of 2 comes from the fixture's reader, so the results match the forms that are
  // given 2 directly.
  EXPECT_EQ(Weeks(TWTASInt::Create({3})), (std::vector<int>{3, 3}));
  EXPECT_EQ(Weeks(TWTASInt::Create(WA({4, 5}))), (std::vector<int>{4, 5}));
  EXPECT_EQ(Weeks(TWTASInt::Create()), (std::vector<int>{0, 0}));
  const TWTASInt v = TWTASInt::FNSTo(u"2|5"_s);
  EXPECT_EQ(Weeks(v), (std::vector<int>{2, 5}));
  EXPECT_EQ(v.Total, 7);
}

TEST(DGTypeGrade, StrengthTable) {
  struct Case { int n; TDGKind kind; QString fns, uos; float value; };
  // Value is 2 to the power n: 3 gives 8, -2 gives 0.25. ToFNS writes an arrow and the size of n,
  // or "1" for n = 0. ToUOS writes the kind and one arrow less than that size, so 3 becomes 高↑↑.
  const Case cases[] = {
      {3, TDGKind::dgk高, u"↑3"_s, u"高↑↑"_s, 8},   {1, TDGKind::dgk高, u"↑1"_s, u"高"_s, 2},
      {0, TDGKind::dgk中, u"1"_s, u"中"_s, 1},       {-1, TDGKind::dgk低, u"↓1"_s, u"低"_s, 0.5f},
      {-2, TDGKind::dgk低, u"↓2"_s, u"低↓"_s, 0.25f}, {12, TDGKind::dgk高, u"↑12"_s, u"高↑↑↑↑↑↑↑↑↑↑↑"_s, 4096},
  };
  for (const Case &c : cases) {
    DGType g;
    g.SetN(c.n);
    EXPECT_EQ(g.DGK, c.kind) << c.n;
    EXPECT_EQ(g.ToFNS(), c.fns) << c.n;
    EXPECT_EQ(g.ToUOS(), c.uos) << c.n;
    // Exact comparison works here because these powers of two have exact float values.
    EXPECT_EQ(g.Value, c.value) << c.n;
    const DGType back = DGType::FNSTo(c.fns);
    EXPECT_EQ(back.n, c.n) << "FNS round trip of " << c.n;
    EXPECT_EQ(back.DGK, c.kind);
  }
}

TEST(DGTypeGrade, KindsAndSteps) {
  struct Case { TDGKind kind; int n; float value; };
  // 中 and dgkZero both have n = 0, and only the kind and Value (1 against 0) tell them apart.
  const Case cases[] = {{TDGKind::dgk高, 1, 2}, {TDGKind::dgk中, 0, 1}, {TDGKind::dgk低, -1, 0.5f}, {TDGKind::dgkZero, 0, 0}};
  for (const Case &c : cases) {
    const DGType g = DGType::Create(c.kind);
    EXPECT_EQ(g.DGK, c.kind);
    EXPECT_EQ(g.n, c.n);
    EXPECT_EQ(g.Value, c.value);
  }
  DGType g = DGType::Create(TDGKind::dgk低);
  g.MakeUp();
  EXPECT_EQ(g.DGK, TDGKind::dgk中);
  g.MakeUp();
  g.MakeUp();
  EXPECT_EQ(g.ToFNS(), u"↑2"_s);
  g.SetZero();
  EXPECT_EQ(g.n, 2) << "SetZero keeps n";
  EXPECT_EQ(g.ToFNS(), QString());
  EXPECT_EQ(g.ToUOS(), QString());
  // The step starts from the n that SetZero kept: 2 goes down to 1, and the grade is 高 again.
  g.MakeDown();
  EXPECT_EQ(g.DGK, TDGKind::dgk高);
  EXPECT_EQ(g.n, 1);

  DGType a = DGType::Create(TDGKind::dgk中);
  DGType b = a;
  // Only the kind is changed by hand, so Value stays 1 in both.
  b.DGK = TDGKind::dgk高;
  EXPECT_FALSE(a != b) << "grades compare by Value only";
  EXPECT_TRUE(a != DGType::Create(TDGKind::dgk高));
}

TEST(DGTypeGrade, FNSReading) {
  struct Case { QString fns; bool ok; TDGKind kind; int n; };
  // Without an arrow only the empty text, "0" and "1" can be read. "↑0" is accepted and means the
  // middle grade.
  const Case cases[] = {
      {u""_s, true, TDGKind::dgkZero, 0}, {u"0"_s, true, TDGKind::dgkZero, 0}, {u"1"_s, true, TDGKind::dgk中, 0},
      {u"↑2"_s, true, TDGKind::dgk高, 2}, {u"↓3"_s, true, TDGKind::dgk低, -3}, {u"↑0"_s, true, TDGKind::dgk中, 0},
      {u"↑x"_s, false, {}, 0},           {u"X"_s, false, {}, 0},               {u"↑"_s, false, {}, 0},
      {u"↑-1"_s, false, {}, 0},          {u"↑2x"_s, false, {}, 0},             {u"↑99999"_s, false, {}, 0},
      {u"2"_s, false, {}, 0},
  };
  for (const Case &c : cases) {
    DGType g;
    // Starting from 5 shows that reading replaces an earlier grade.
    g.SetN(5);
    EXPECT_EQ(DGType::TryFNSTo(c.fns, g), c.ok) << c.fns.toStdString();
    if (c.ok) {
      EXPECT_EQ(g.DGK, c.kind) << c.fns.toStdString();
      // A zero grade can keep an older n, so n is compared for the other kinds only.
      if (c.kind != TDGKind::dgkZero) {
        EXPECT_EQ(g.n, c.n) << c.fns.toStdString();
      }
    } else {
      ExpectFault([&] { DGType::FNSTo(c.fns); }, u"DGType.FNSTo"_s);
    }
  }
}

TEST(DGTypeGrade, ParseStringTable) {
  struct Case { QString str, empty; bool ok; TDGKind kind; int n; };
  // The length of a run gives the step count, so 低低低 is -3. Mixed characters and a repeated 中 are
  // refused. The third argument of the call is used only when the text is empty, so 高 wins over a
  // default of 中.
  const Case cases[] = {
      {u"高高"_s, u""_s, true, TDGKind::dgk高, 2}, {u"高低"_s, u""_s, false, {}, 0},
      {u""_s, u"中"_s, true, TDGKind::dgk中, 0},   {u""_s, u""_s, true, TDGKind::dgkZero, 0},
      {u"低低低"_s, u""_s, true, TDGKind::dgk低, -3}, {u"中中"_s, u""_s, false, {}, 0},
      {u"高"_s, u"中"_s, true, TDGKind::dgk高, 1},   {u"x"_s, u""_s, false, {}, 0},
      {u""_s, u"低"_s, true, TDGKind::dgk低, -1},
  };
  for (const Case &c : cases) {
    DGType g;
    EXPECT_EQ(DGType::TryParseString(c.str, g, c.empty), c.ok) << c.str.toStdString();
    if (c.ok) {
      EXPECT_EQ(g.DGK, c.kind) << c.str.toStdString();
      if (c.kind != TDGKind::dgkZero) {
        EXPECT_EQ(g.n, c.n) << c.str.toStdString();
      }
    }
  }
}

}  // namespace
