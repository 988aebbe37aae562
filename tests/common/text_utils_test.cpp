/*
 * Checks small text and colour helpers, mostly through tables of input and expected output.
 * Symbols are normalised in place, numbers become letter codes, Chinese numerals are parsed, and
 * colours go between integers and RRGGBB text. InttoAABBCC and HexRGBToColor report bad input by a
 * fault, whereas TryParseChineseNumeral returns false and leaves its output alone.
 */
#include "common/text_utils.h"
#include "common/zo_fault.h"
#include "tests/test_helpers.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(TextUtils, NormalizeSymbolsTable) {
  struct Case { QString in; bool upper; QString out; };
  // Line breaks and ASCII spaces are removed, not replaced, and upper case is applied only on
  // request.
  const Case cases[] = {
      {u"（甲，乙）"_s, false, u"(甲,乙)"_s},
      {u"a\r\nb\nc\r"_s, false, u"abc"_s},
      {u"a b"_s, false, u"ab"_s},
      {u"︱丨│∣"_s, false, u"||||"_s},
      {u"。：“”；？×！≈～【】"_s, false, u".:\"\";?*!~~[]"_s},
      {u"ab，cd"_s, true, u"AB,CD"_s},
      {u"ab"_s, false, u"ab"_s},
      {u"　"_s, false, u"　"_s},  // the ideographic space is not in the table
  };
  for (const Case &c : cases) {
    QString s = c.in;
    NormalizeSymbols(s, c.upper);
    EXPECT_EQ(s, c.out) << c.in.toStdString();
  }
}

TEST(TextUtils, RemoveSpacesOnlyAscii) {
  EXPECT_EQ(RemoveSpaces(u" a b　c "_s), u"ab　c"_s);
}

TEST(TextUtils, InttoAABBCCTable) {
  // One letter covers 1 to 26, then pairs begin at 27. For 676, 675 / 26 is 25 with 25 left over,
  // giving Y and Z; that is the last number accepted.
  const std::pair<int, QString> cases[] = {
      {1, u"A"_s},   {26, u"Z"_s},  {27, u"AA"_s}, {52, u"AZ"_s},
      {53, u"BA"_s}, {78, u"BZ"_s}, {79, u"CA"_s}, {676, u"YZ"_s},
  };
  for (const auto &[n, s] : cases) EXPECT_EQ(InttoAABBCC(n), s) << n;
  for (int n : {0, -1, 677, 100000}) {
    EXPECT_EQ(FaultOf([n] { InttoAABBCC(n); }), u"InttoAABBCC"_s) << n;
  }
}

TEST(TextUtils, TryParseChineseNumeralTable) {
  // The accepted range is -19 to 19, with ten written 十 and not 一十.
  const std::pair<QString, int> good[] = {
      {u"零"_s, 0},   {u"一"_s, 1},    {u"九"_s, 9},        {u"十"_s, 10},
      {u"十一"_s, 11}, {u"十九"_s, 19}, {u"负十三"_s, -13}, {u"负一"_s, -1},
      {u"负零"_s, 0},
  };
  for (const auto &[text, v] : good) {
    int value = 999;
    EXPECT_TRUE(TryParseChineseNumeral(text, value)) << text.toStdString();
    EXPECT_EQ(value, v) << text.toStdString();
  }
  for (const QString &text : {u"二十"_s, u"十零"_s, u"负"_s, QString(), u"负负一"_s,
                              u"一十"_s, u"十一一"_s, u"3"_s, u"百"_s}) {
    int value = 999;
    EXPECT_FALSE(TryParseChineseNumeral(text, value)) << text.toStdString();
    EXPECT_EQ(value, 999);
  }
}

TEST(TextUtils, TextToKJMDropsCharactersWithoutInitial) {
  EXPECT_EQ(TextToKJM(u"张三"_s), u"ZS"_s);
  EXPECT_EQ(TextToKJM(u"张，三"_s), u"ZS"_s);
}

TEST(TextUtils, ColoursAsHexRGB) {
  EXPECT_EQ(ColorToHexRGB(0x00336699), u"996633"_s);  // 0x00BBGGRR -> RRGGBB
  EXPECT_EQ(ColorToHexRGB(0), u"000000"_s);
  EXPECT_EQ(ColorToHexRGB(0x00FFFFFF), u"FFFFFF"_s);
  EXPECT_EQ(HexRGBToColor(u"996633"_s), 0x00336699);
  EXPECT_EQ(HexRGBToColor(u"ff0a0B"_s), 0x000B0AFF);
  for (int c : {0x00123456, 0x00ABCDEF, 0x00010203}) EXPECT_EQ(HexRGBToColor(ColorToHexRGB(c)), c);
  // All have the wrong length or a character that is no hex digit; signs and spaces, which number
  // parsers often accept, are refused.
  for (const QString &bad : {u"12345"_s, u"GG0000"_s, u"-10000"_s, u"+10000"_s, u"00 000"_s}) {
    EXPECT_EQ(FaultOf([&bad] { HexRGBToColor(bad); }), u"HexRGBToColor"_s) << bad.toStdString();
  }
}

TEST(TextUtils, BlendColorsAveragesChannelsKeepsTopByteOfFirst) {
  // The average is cut down, not rounded: 0xFF and 0 give 0x7F.
  EXPECT_EQ(BlendColors(0x00FF0000, 0x000000FF), 0x007F007F);
  EXPECT_EQ(BlendColors(0x00FFFFFF, 0x00FFFFFF), 0x00FFFFFF);
  // Red, green and blue are averaged, but the top byte stays 05 and does not become 07.
  EXPECT_EQ(BlendColors(0x05102030, 0x09304050), 0x05203040);
}
