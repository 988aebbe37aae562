/*
 * Tests the arithmetic and ranking of evaluation values. TEVGeneral keeps 好, 矬 and 错 apart, while
 * TEVHaonao holds just 好 and 孬 and needs an EType to say whether its 孬 counts as 矬 or 错; Plus and
 * Minus fold such a pair into a general value. The brief and trend tests then classify values by
 * the signs of those parts. The numbers are small and exact in binary, so results can be compared
 * without a tolerance.
 */
#include "common/eval_values.h"

#include <gtest/gtest.h>

#include <limits>

#include "common/zo_fault.h"

namespace {

// Passes only if f throws EZoFault with exactly this message. Another exception type is not caught
// here and leaves the helper, so gtest reports it as a failure of the test.
template <class F>
void ExpectFault(F &&f, const char16_t *message) {
  try {
    f();
    ADD_FAILURE() << "no fault raised";
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), QString::fromUtf16(message));
  }
}

TEVGeneral G(double 好, double 矬, double 错) { return {好, 矬, 错}; }

}  // namespace

TEST(EvalValues, CompareRanksRedThenYellowThenGood) {
  // Ranking goes part by part: 错 first, then 矬, then 好, and the first difference decides. For (1,
  // -2, 0) against (5, -3, 0) the 错 parts tie and -2 is above -3, so the result is 1 although 好 is
  // lower.
  struct Case { TEVGeneral a, b; TDR expected; };
  const Case cases[] = {
      {G(100, 0, -1), G(0, -50, 0), -1},  // one red outweighs any yellow and good
      {G(1, -2, 0), G(5, -3, 0), 1},      // yellow outweighs good
      {G(1, 0, 0), G(2, 0, 0), -1},
      {G(2, -1, -1), G(2, -1, -1), 0},
      {G(0, 0, -0.5), G(0, 0, -1), 1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.a.CompareToAnother(c.b), c.expected) << c.a.好 << "," << c.a.矬 << "," << c.a.错;
    EXPECT_EQ(c.a.CompareToValue(c.b.好, c.b.矬, c.b.错), c.expected);
  }
}

TEST(EvalValues, DRIsTheSignAgainstZero) {
  EXPECT_EQ(G(0, 0, 0).DR(), 0);
  EXPECT_EQ(G(1, 0, 0).DR(), 1);
  EXPECT_EQ(G(5, -0.5, 0).DR(), -1);
  EXPECT_EQ(G(-5, 0.5, 0).DR(), 1);
}

TEST(EvalValues, NaNComparesAsMinusOne) {
  // Comparisons such as < and > are false for NaN, so ranking by them alone would pass over it as
  // a tie. In the third check 错 is 5 against 0 and would give 1, yet the NaN in 矬 has to win.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(G(nan, 0, 0).CompareToAnother(G(0, 0, 0)), -1);
  EXPECT_EQ(G(0, 0, 0).CompareToAnother(G(0, 0, nan)), -1) << "NaN on the other side too";
  EXPECT_EQ(G(0, nan, 5).CompareToAnother(G(0, 0, 0)), -1) << "even where 错 alone would rank it higher";
  EXPECT_EQ(G(0, 0, nan).DR(), -1);
}

TEST(EvalValues, GeneralFoldsPairsByLevel) {
  // 好 is added at each level, while -3 goes to 矬 for Y, to 错 for R and is dropped for G and eNull.
  const TEVHaonao p{2, -3};
  struct Case { EType e; TEVGeneral expected; };
  const Case cases[] = {
      {EType::G, G(2, 0, 0)}, {EType::eNull, G(2, 0, 0)}, {EType::Y, G(2, -3, 0)}, {EType::R, G(2, 0, -3)}};
  for (const Case &c : cases) {
    TEVGeneral v;
    v.Plus(p, c.e);
    EXPECT_EQ(v.CompareToAnother(c.expected), 0) << int(c.e);
    // The factors add up to 1 + 0.5 - 1.5 = 0, and v must end at exactly zero. The Minus that
    // follows the check therefore yields the negated first result.
    v.Plus(p, 0.5, c.e);
    v.Minus(p, 1.5, c.e);
    EXPECT_FALSE(v.Having()) << "plus 1 + 0.5 and minus 1.5 cancel";
    v.Minus(p, c.e);
    EXPECT_EQ(v.CompareToAnother(G(0, 0, 0) - c.expected), 0);
  }
}

TEST(EvalValues, GeneralArithmetic) {
  // Traced: (1, -2, -3) plus twice (1, 1, 1) is (3, 0, -1), minus (1, 1, 1) is (2, -1, -2), plus
  // (0, 1, 2) is (2, 0, 0), and taking off (2, 0, 0) leaves zero.
  TEVGeneral v = G(1, -2, -3);
  v.Plus(G(1, 1, 1), 2);
  EXPECT_EQ(v.CompareToValue(3, 0, -1), 0);
  v.Minus(G(1, 1, 1));
  EXPECT_EQ(v.CompareToValue(2, -1, -2), 0);
  v.Plus(G(0, 1, 2));
  v.Minus(G(2, 0, 0), 1);
  EXPECT_FALSE(v.Having());
  EXPECT_FALSE(v.CheckYR());
  // CheckYR looks for a negative 矬 or 错. A negative 好 or positive values in the other two do not
  // count.
  EXPECT_TRUE(G(0, 0, -1).CheckYR());
  EXPECT_TRUE(G(0, -1, 0).CheckYR());
  EXPECT_FALSE(G(-1, 1, 1).CheckYR());
}

TEST(EvalValues, GeneralBriefTable) {
  // The "only" results need one part negative and the other zero. Any other nonzero pair falls
  // into eqbBoth矬错, even (1, 0). The 好 of 7 plays no part.
  struct Case { double 矬, 错; TEBrief expected; };
  const Case cases[] = {
      {0, 0, TEBrief::eqbOK},        {-1, 0, TEBrief::eqbOnly矬},  {0, -1, TEBrief::eqbOnly错},
      {-1, -1, TEBrief::eqbBoth矬错}, {1, 0, TEBrief::eqbBoth矬错}, {0, 1, TEBrief::eqbBoth矬错},
  };
  for (const Case &c : cases) EXPECT_EQ(G(7, c.矬, c.错).CalcEBrief_NoParted(), c.expected) << c.矬 << "," << c.错;
}

TEST(EvalValues, GeneralTrendTable) {
  using T = TEQ黄红变化趋势;
  // The signs of 矬 and 错 select the trend, and a zero part is left out of it. With both zero there
  // is no trend, so t is not compared in that row.
  struct Case { double 矬, 错; bool ok; T expected; };
  const Case cases[] = {
      {0, 0, false, T::YUp},         {1, 0, true, T::YUp},          {-1, 0, true, T::YDown},
      {0, 1, true, T::RUp},          {0, -1, true, T::RDown},       {1, 1, true, T::YUpRUp},
      {1, -1, true, T::YUpRDown},    {-1, 1, true, T::YDownRUp},    {-1, -1, true, T::YDownRDown},
  };
  for (const Case &c : cases) {
    T t = T::YUp;
    EXPECT_EQ(G(9, c.矬, c.错).TryGetYRChangeTrend(t), c.ok) << c.矬 << "," << c.错;
    if (c.ok) {
      EXPECT_EQ(t, c.expected) << c.矬 << "," << c.错;
    }
  }
}

TEST(EvalValues, HaonaoOperations) {
  TEVHaonao a;
  a.SetValue(1, -2);
  // b runs through (2, -1), (1, 1), (3, -3), (0, 3) and (0, -6). a stays (1, -2) throughout, which
  // the GetIV checks below rely on.
  TEVHaonao b = a + TEVHaonao{1, 1};
  EXPECT_EQ(b.好, 2);
  EXPECT_EQ(b.孬, -1);
  b = b - a;
  EXPECT_EQ(b.好, 1);
  EXPECT_EQ(b.孬, 1);
  b.Plus(a, 2);
  EXPECT_EQ(b.好, 3);
  EXPECT_EQ(b.孬, -3);
  b.Minus(a, 3);
  EXPECT_EQ(b.好, 0);
  EXPECT_EQ(b.孬, 3);
  b.Scale(-2);
  EXPECT_EQ(b.孬, -6);
  EXPECT_TRUE(b.Having());
  EXPECT_EQ(a.GetIV().好, -1);
  EXPECT_EQ(a.GetIV().孬, 2);
  EXPECT_FALSE(TEVHaonao{}.Having());
}

TEST(EvalValues, HaonaoBriefAndTrendByLevel) {
  EXPECT_EQ((TEVHaonao{5, 0}).CalcEBrief_NoParted(EType::G), TEBrief::eqbOK) << "孬 0 needs no level";
  EXPECT_EQ((TEVHaonao{0, -1}).CalcEBrief_NoParted(EType::Y), TEBrief::eqbOnly矬);
  EXPECT_EQ((TEVHaonao{0, -1}).CalcEBrief_NoParted(EType::R), TEBrief::eqbOnly错);
  // G and eNull offer no place for a nonzero 孬, neither 矬 nor 错, so the call faults. With 孬 at 0
  // the level is not needed, as the first check shows.
  ExpectFault([] { (void)(TEVHaonao{0, -1}).CalcEBrief_NoParted(EType::G); }, u"TEVHaonao.CalcEBrief_NoParted");
  ExpectFault([] { (void)(TEVHaonao{0, -1}).CalcEBrief_NoParted(EType::eNull); },
              u"TEVHaonao.CalcEBrief_NoParted");

  using T = TEQ黄红变化趋势;
  T t = T::YUp;
  EXPECT_FALSE((TEVHaonao{3, 0}).TryGetYRChangeTrend(EType::G, t)) << "孬 0 gives false before the level is looked at";
  EXPECT_TRUE((TEVHaonao{0, 2}).TryGetYRChangeTrend(EType::Y, t));
  EXPECT_EQ(t, T::YUp);
  EXPECT_TRUE((TEVHaonao{0, -2}).TryGetYRChangeTrend(EType::Y, t));
  EXPECT_EQ(t, T::YDown);
  EXPECT_TRUE((TEVHaonao{0, 2}).TryGetYRChangeTrend(EType::R, t));
  EXPECT_EQ(t, T::RUp);
  EXPECT_TRUE((TEVHaonao{0, -2}).TryGetYRChangeTrend(EType::R, t));
  EXPECT_EQ(t, T::RDown);
  ExpectFault([&] { (void)(TEVHaonao{0, -2}).TryGetYRChangeTrend(EType::G, t); },
              u"TEVHaonao.TryGetYRChangeTrend");
}

TEST(EvalValues, ReportsCollectItemsInOrder) {
  TEReport r;
  r.Brief = TEBrief::eqbBoth矬错;
  // A made-up address serves as a recognisable key. It is compared here and must not be
  // dereferenced.
  auto *item = reinterpret_cast<THITEM *>(0x10);
  r.NaoHITEMs.Append({item, EType::Y});
  r.NaoHITEMs.Append({nullptr, EType::R});
  ASSERT_EQ(r.NaoHITEMs.Count(), 2);
  EXPECT_EQ(r.NaoHITEMs[0].Key, item);
  EXPECT_EQ(r.NaoHITEMs[1].Value, EType::R);

  TEQ黄红变化简报 brief;
  brief.Items.Append({nullptr, 2, TEQ黄红变化趋势::RDown});
  int idx = -1;
  // The item searched for is built anew, so Find has to match by content. idx starts at -1 so that
  // 0 can only come from the search.
  EXPECT_TRUE(brief.Items.Find(TEQ黄红变化简报Item{nullptr, 2, TEQ黄红变化趋势::RDown}, idx));
  EXPECT_EQ(idx, 0);
}
