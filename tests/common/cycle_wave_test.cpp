/*
 * Checks waves of weights over the days of a cycle, dispersion measures over number arrays, and
 * tables of all orderings of 0..n-1. Waves are added and subtracted slot by slot, and Calc波动率 then
 * divides the standard deviation by the mean to tell how uneven the result is. The calendar-sized
 * forms take their counts from the reader given to SetCalCountReader, which is shared state, so
 * the test that sets it also clears it. Arguments out of range are expected to raise a fault named
 * after the function.
 */
#include "common/cycle_wave.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/calendar_arrays.h"
#include "common/permutations.h"
#include "common/zo_fault.h"
#include "tests/common/expect_fault.h"

using namespace Qt::StringLiterals;

namespace {

// Copies the orderings out of the table into plain vectors, so that whole tables can be compared
// and single orderings put into a set.
std::vector<std::vector<int>> Orderings(const TPermutationTable &t) {
  std::vector<std::vector<int>> r;
  for (int k = 0; k < t.Count(); ++k) {
    auto o = t[k];
    r.emplace_back(o.begin(), o.end());
  }
  return r;
}

}  // namespace

TEST(CycleWave, UnitWaveFallsOffAroundTheCycle) {
  struct Case { int weeks, days, w, d; std::vector<float> expected; };
  // The weight is 1 at the chosen day and drops by 1/slots with each day after it, wrapping at the
  // end. With five days and the peak on day 2, day 3 has 0.8, day 4 has 0.6, day 0 has 0.4 and day
  // 1 has 0.2.
  const Case cases[] = {
      {1, 5, 0, 2, {0.4f, 0.2f, 1.0f, 0.8f, 0.6f}},
      {2, 2, 1, 0, {0.5f, 0.25f, 1.0f, 0.75f}},  // the second week follows the first
      {1, 1, 0, 0, {1.0f}},
  };
  for (const Case &c : cases) {
    const T周期影响波 wave = T周期影响波::CreateAs单元波(c.weeks, c.days, c.w, c.d);
    const std::vector<float> got = wave.ToArray();
    ASSERT_EQ(got.size(), c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], c.expected[i]) << "slot " << i;
    EXPECT_FLOAT_EQ(wave.At(c.w, c.d), 1.0f);
  }
  // Day 5 of five and week 2 of two are each one past the last valid index.
  ExpectFault([] { T周期影响波::CreateAs单元波(1, 5, 0, 5); }, u"T周期影响波.CreateAs单元波"_s);
  ExpectFault([] { T周期影响波::CreateAs单元波(2, 5, 2, 0); }, u"T周期影响波.CreateAs单元波"_s);
}

TEST(CycleWave, SumsAndVolatility) {
  T周期影响波 zero(1, 4);
  EXPECT_TRUE(zero.CheckIsZero());
  EXPECT_EQ(zero.Calc波动率(), 0.0f);

  // Every day holding one lesson gives the same total on every day: perfectly even.
  T周期影响波 even(1, 4);
  // Each slot collects 1 + 0.75 + 0.5 + 0.25 = 2.5 from the four waves, whichever day it is.
  for (int d = 0; d < 4; ++d) even.Plus(T周期影响波::CreateAs单元波(1, 4, 0, d), 1.0f);
  EXPECT_FALSE(even.CheckIsZero());
  EXPECT_NEAR(even.Calc波动率(), 0.0f, 1e-6f);

  T周期影响波 two(1, 2);
  two.At(0, 0) = 1;
  two.At(0, 1) = 3;
  EXPECT_FLOAT_EQ(two.Calc波动率(), 0.5f) << "std 1 over mean 2";

  T周期影响波 sum = two + two;
  EXPECT_FLOAT_EQ(sum.At(0, 1), 6);
  // The sum holds 2 and 6, and twice 1 and 3 takes both to exactly zero.
  sum.Minus(two, 2.0f);
  EXPECT_TRUE(sum.CheckIsZero());
  T周期影响波 copy(1, 2);
  copy.Copy(two);
  EXPECT_EQ(copy.ToArray(), two.ToArray());
  copy.Clear();
  EXPECT_TRUE(copy.CheckIsZero());
  EXPECT_FALSE(two.CheckIsZero()) << "a copy has its own values";

  // Two weeks of one day have as many slots as one week of two days, so comparing slot totals
  // alone would not catch the mismatch.
  T周期影响波 other(2, 1);
  ExpectFault([&] { copy.Plus(other, 1); }, u"T周期影响波.Plus"_s);
  ExpectFault([&] { copy.Minus(other, 1); }, u"T周期影响波.Minus"_s);
  ExpectFault([&] { copy.Copy(other); }, u"T周期影响波.Copy"_s);
}

TEST(CycleWave, CalendarSizedForms) {
  SetCalCountReader([](TCalCount c) { return c == TCalCount::W ? 2 : 3; });
  const T周期影响波 wave = T周期影响波::Create();
  EXPECT_EQ(wave.FNUM_W, 2);
  EXPECT_EQ(wave.FNUM_D, 3);
  EXPECT_TRUE(wave.CheckIsZero());
  // The short form takes only the week and day and gets the size, 2 by 3, from the reader set
  // above.
  EXPECT_EQ(T周期影响波::CreateAs单元波(1, 2).ToArray(), T周期影响波::CreateAs单元波(2, 3, 1, 2).ToArray());
  SetCalCountReader(nullptr);
}

TEST(Dispersion, MeasuresTable) {
  const std::vector<int> ints{2, 4, 4, 4, 5, 5, 7, 9};
  // The squared distances from the mean 5 add up to 32. Divided by all 8 values, not by 7, that is
  // 4, whose root is the expected 2.
  EXPECT_FLOAT_EQ(MeanOfInts(ints, 8), 5);
  EXPECT_FLOAT_EQ(CalcStdDevOfInts(ints, 8), 2);
  EXPECT_FLOAT_EQ(MeanOfInts(ints, 2), 3) << "only the first Count values";
  EXPECT_EQ(SumOfInts(ints), 40);

  const std::vector<float> singles{3, 4};
  EXPECT_FLOAT_EQ(RootMeanSquare(singles, 2), std::sqrt(12.5f));
  float mean = 0;
  EXPECT_FLOAT_EQ(CalcStdDevOfSingles(singles, 2, mean), 0.5f);
  EXPECT_FLOAT_EQ(mean, 3.5f);
  EXPECT_FLOAT_EQ(MeanOfSingles(singles, 1), 3);
  EXPECT_FLOAT_EQ(CalcVolatilityOfSingles(std::vector<float>{-1, -3}, 2), 0.5f) << "the absolute value";

  const std::vector<uint8_t> bytes{0, 0};
  EXPECT_EQ(CalcVolatilityOfBytes(bytes, 2), 0.0f) << "mean 0";
  const std::vector<uint8_t> bytes2{1, 3};
  EXPECT_FLOAT_EQ(CalcVolatilityOfBytes(bytes2, 2), 0.5f);
  EXPECT_FLOAT_EQ(CalcStdDevOfBytes(bytes2, 2, mean), 1);
  EXPECT_FLOAT_EQ(mean, 2);
  EXPECT_FLOAT_EQ(MeanOfBytes(bytes2, 2), 2);

  // A count of 0 gives 0 without dividing, while a count past the array or below zero is a fault.
  EXPECT_EQ(MeanOfInts(ints, 0), 0.0f);
  ExpectFault([&] { MeanOfInts(ints, 9); }, u"MeanOfInts"_s);
  ExpectFault([&] { CalcStdDevOfInts(ints, -1); }, u"CalcStdDevOfInts"_s);
}

TEST(Permutations, OrderOfTheTables) {
  EXPECT_EQ(Orderings(GetPermutations(1)), (std::vector<std::vector<int>>{{0}}));
  EXPECT_EQ(Orderings(GetPermutations(2)), (std::vector<std::vector<int>>{{1, 0}, {0, 1}}));
  // The largest number goes through the positions in turn, over the orderings of the smaller
  // table: 2 in front of {1, 0} and {0, 1}, then in the middle, then at the end.
  EXPECT_EQ(Orderings(GetPermutations(3)),
            (std::vector<std::vector<int>>{{2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}}));
  ExpectFault([] { GetPermutations(0); }, u"GetPermutations"_s);
  ExpectFault([] { GetPermutations(11); }, u"GetPermutations"_s);
}

TEST(Permutations, EveryTableHoldsEachOrderingOnce) {
  int factorial = 1;
  for (int n = 2; n <= 7; ++n) {
    factorial *= n;
    // Index 0 holds the table for n = 2, so valid indices run from 0 to 8, the last being n = 10.
    const TPermutationTable &t = GPermutationTables[n - 2];
    ASSERT_EQ(t.N(), n);
    ASSERT_EQ(t.Count(), factorial);
    std::set<std::vector<int>> seen;
    // Sorting proves that each row is an ordering of 0..n-1. With n! rows and n! different ones in
    // the set, none can be absent.
    for (const auto &o : Orderings(t)) {
      std::vector<int> sorted = o;
      std::sort(sorted.begin(), sorted.end());
      for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[static_cast<size_t>(i)], i) << "n=" << n;
      seen.insert(o);
    }
    EXPECT_EQ(static_cast<int>(seen.size()), factorial) << "n=" << n;
    EXPECT_EQ(&GPermutationTables[n - 2], &t) << "built once";
  }
  ExpectFault([] { (void)GPermutationTables[-1]; }, u"GPermutationTables"_s);
  ExpectFault([] { (void)GPermutationTables[9]; }, u"GPermutationTables"_s);
}

TEST(Permutations, LargestTableIsFlatAndOrdered) {
  const TPermutationTable &t = GPermutationTables[8];
  ASSERT_EQ(t.Count(), 3628800);
  EXPECT_EQ(t.Data().size(), 36288000u);
  const std::vector<int> first(t[0].begin(), t[0].end());
  const std::vector<int> last(t[t.Count() - 1].begin(), t[t.Count() - 1].end());
  EXPECT_EQ(first, (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
  EXPECT_EQ(last, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  // Ordering k + j * 9! is ordering k of nine with 9 inserted at position j.
  const TPermutationTable &nine = GPermutationTables[7];
  const int k = 12345, j = 4;
  std::vector<int> expected(nine[k].begin(), nine[k].end());
  expected.insert(expected.begin() + j, 9);
  // Row 12345 + 4 * 362880 = 1463865 must be row 12345 of the smaller table with 9 put in at index
  // 4.
  const auto got = t[k + j * nine.Count()];
  EXPECT_EQ(std::vector<int>(got.begin(), got.end()), expected);
}
