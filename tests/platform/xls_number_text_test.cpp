/*
 * Checks how cell values become text and how packed RK numbers are decoded. Each number test runs
 * a table of inputs against exact results.
 */
#include "platform/xls_number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

TEST(XlsNumberText, GeneralFormatAsExcelShowsIt) {
  struct TCase {
    double v;
    QString text;
  };
  // Plain notation is kept while the text fits eleven characters, as in 0.333333333. 99999999999.6
  // would round up to twelve digits, so it becomes 1E+11, and 1.23456789e-6 falls back to six
  // significant digits.
  const TCase cases[] = {
      {3, u"3"_s},
      {2.5, u"2.5"_s},
      {0.125, u"0.125"_s},
      {-7, u"-7"_s},
      {-2.5, u"-2.5"_s},
      {0, u"0"_s},
      {-0.0, u"0"_s},
      {100, u"100"_s},
      {0.1 + 0.2, u"0.3"_s},
      {1.0 / 3, u"0.333333333"_s},
      {2.0 / 3, u"0.666666667"_s},
      {1234567.891234, u"1234567.891"_s},
      {1e10, u"10000000000"_s},
      {12345678901, u"12345678901"_s},
      {123456789012, u"1.23457E+11"_s},
      {99999999999.6, u"1E+11"_s},
      {-123456789012, u"-1.23457E+11"_s},
      {1e20, u"1E+20"_s},
      {1.5e300, u"1.5E+300"_s},
      {0.00001, u"0.00001"_s},
      {0.000001234, u"0.000001234"_s},
      {1.23456789e-6, u"1.23457E-06"_s},
      {1e-10, u"1E-10"_s},
      {std::numeric_limits<double>::quiet_NaN(), u"#NUM!"_s},
      {std::numeric_limits<double>::infinity(), u"#NUM!"_s},
  };
  for (const TCase &c : cases) EXPECT_EQ(XlsGeneralText(c.v), c.text) << c.v;
}

TEST(XlsNumberText, RkNumbers) {
  struct TCase {
    uint32_t rk;
    double v;
  };
  // Bit 1 marks a signed integer in the upper 30 bits, and bit 0 divides by 100: 314 with both
  // bits set gives 314 / 100 = 3.14. Without bit 1 the upper bits are the top of a double.
  const TCase cases[] = {
      {(3u << 2) | 2u, 3},
      {static_cast<uint32_t>(-7 * 4) | 2u, -7},
      {(314u << 2) | 3u, 3.14},
      {0x40040000u, 2.5},      // top half of the double 2.5
      {0x40040000u | 1u, 0.025},
  };
  for (const TCase &c : cases) EXPECT_DOUBLE_EQ(XlsRkValue(c.rk), c.v) << std::hex << c.rk;
}

TEST(XlsNumberText, BooleansAndErrorCodes) {
  EXPECT_EQ(XlsBoolText(true), u"TRUE"_s);
  EXPECT_EQ(XlsBoolText(false), u"FALSE"_s);
  EXPECT_EQ(XlsErrorText(0x07), u"#DIV/0!"_s);
  EXPECT_EQ(XlsErrorText(0x2A), u"#N/A"_s);
  EXPECT_EQ(XlsErrorText(0x1D), u"#NAME?"_s);
}
