/*
 * Pins down rounding, number formatting and the text carried by a fault, using exact expected
 * values.
 */
#include "common/numeric.h"
#include "common/zo_fault.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(Numeric, RoundHalfEvenTable) {
  struct Case { double in; int out; };
  // Ties go to the even neighbour: 2.5 gives 2 but 3.5 gives 4.
  const Case cases[] = {{2.5, 2}, {3.5, 4}, {0.5, 0}, {1.5, 2}, {-0.5, 0}, {-1.5, -2},
                        {-2.5, -2}, {2.4999, 2}, {2.5001, 3}, {7.0, 7}, {-7.2, -7}};
  for (const Case &c : cases) EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

TEST(Numeric, NumberTextIsShortestWithFifteenDigits) {
  // 0.1f is widened to double first, so its float error shows within fifteen digits.
  const struct { double in; const char16_t *out; } cases[] = {
      {3, u"3"}, {2.5, u"2.5"}, {0.125, u"0.125"}, {0.1f, u"0.100000001490116"}, {-4, u"-4"}, {0, u"0"}};
  for (const auto &c : cases) EXPECT_EQ(NumberText(c.in), QString::fromUtf16(c.out)) << c.in;
}

TEST(ZoFault, MessageIsRoutineName) {
  try {
    ZoRaise(u"TTimapDH.FNSTo"_s);
    // Reached only if ZoRaise returns, which it must not.
    FAIL();
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"TTimapDH.FNSTo"_s);
    EXPECT_STREQ(e.what(), "TTimapDH.FNSTo");
  }
}
