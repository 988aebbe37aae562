/*
 * Tests the small text parsers: splitting a text into weeks, picking a number off the front of a
 * string, and converting lists to and from comma text. The two pickup functions consume what they
 * read from the string passed in and answer false on a mismatch, while the week and list parsers
 * raise a fault bearing their own name. Conversions with a way back are checked in both
 * directions.
 */
#include "common/fns.h"
#include "common/zo_fault.h"
#include "tests/test_helpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

TEST(Fns, FNSToWArraySplitsAndRepeatsOnePart) {
  // One part serves all weeks, so "3" for two weeks gives 3 and 3. With a bar present each side
  // stands for its own week, and an empty side stays empty.
  struct Case { int wnum; QString fns; std::vector<QString> weeks; };
  const Case cases[] = {
      {2, u"3"_s, {u"3"_s, u"3"_s}},
      {2, u"3|4"_s, {u"3"_s, u"4"_s}},
      {1, u"3"_s, {u"3"_s}},
      {2, u"|4"_s, {u""_s, u"4"_s}},
      {2, u"1,2|"_s, {u"1,2"_s, u""_s}},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FNSToWArray(c.wnum, c.fns), c.weeks) << c.wnum << " " << c.fns.toStdString();
}

TEST(Fns, FNSToWArrayRefusesMissingOrSurplusParts) {
  struct Case { int wnum; QString fns; };
  // The number of parts must be 1 or equal wnum. A wholly empty text is refused even for one week,
  // and so is a week count of 0.
  const Case cases[] = {{1, u"3|4"_s}, {2, u""_s}, {1, u""_s}, {2, u"1|2|3"_s}, {0, u"1"_s}};
  for (const Case &c : cases)
    EXPECT_EQ(FaultOf([&] { FNSToWArray(c.wnum, c.fns); }), u"FNSToWArray"_s)
        << c.wnum << " " << c.fns.toStdString();
}

TEST(Fns, LeftPickupUInt) {
  // Digits are taken greedily, but a leading 0 is a number by itself: "075" gives 0 and leaves
  // "75".
  struct Case { QString in; bool ok; uint16_t v; QString rest; };
  const Case cases[] = {
      {u"12A"_s, true, 12, u"A"_s},
      {u"075"_s, true, 0, u"75"_s},
      {u"57"_s, true, 57, u""_s},
      {u"0"_s, true, 0, u""_s},
      {u"65535x"_s, true, 65535, u"x"_s},
      {u""_s, false, 0, u""_s},
      {u"A1"_s, false, 0, u"A1"_s},
      {u"-1"_s, false, 0, u"-1"_s},
      {u" 1"_s, false, 0, u" 1"_s},
      {u"65536"_s, false, 0, u"65536"_s},         // would wrap to 0
      {u"99999999999999999999"_s, false, 0, u"99999999999999999999"_s},
      {u"１2"_s, false, 0, u"１2"_s},                // fullwidth digit is not a digit here
  };
  for (const Case &c : cases) {
    QString s = c.in;
    // 4242 is a value no row produces, so a write on failure would show.
    uint16_t v = 4242;
    EXPECT_EQ(LeftPickupUInt(s, v), c.ok) << c.in.toStdString();
    EXPECT_EQ(s, c.rest) << c.in.toStdString();
    EXPECT_EQ(v, c.ok ? c.v : 4242) << c.in.toStdString();
  }
}

TEST(Fns, LeftPickupFloat) {
  // Unlike the integer version, "05" is refused. A point at the very end is accepted, but "2.x" is
  // not, and an exponent is left unread: "0.5e3" gives 0.5 and leaves "e3".
  struct Case { QString in; bool ok; float v; QString rest; };
  const Case cases[] = {
      {u"2.5x"_s, true, 2.5f, u"x"_s},
      {u"05"_s, false, 0, u"05"_s},
      {u"n"_s, false, 0, u"n"_s},
      {u"2."_s, true, 2.0f, u""_s},
      {u"0"_s, true, 0.0f, u""_s},
      {u"0.25|"_s, true, 0.25f, u"|"_s},
      {u"10x"_s, true, 10.0f, u"x"_s},
      {u"123.125"_s, true, 123.125f, u""_s},
      {u"2.x"_s, false, 0, u"2.x"_s},
      {u"2.5.1"_s, false, 0, u"2.5.1"_s},
      {u"2.."_s, false, 0, u"2.."_s},
      {u".5"_s, false, 0, u".5"_s},
      {u""_s, false, 0, u""_s},
      {u"-1"_s, false, 0, u"-1"_s},
      {u"0.5e3"_s, true, 0.5f, u"e3"_s},
  };
  for (const Case &c : cases) {
    QString s = c.in;
    float v = -1.0f;
    EXPECT_EQ(LeftPickupFloat(s, v), c.ok) << c.in.toStdString();
    EXPECT_EQ(s, c.rest) << c.in.toStdString();
    if (c.ok) {
      EXPECT_FLOAT_EQ(v, c.v) << c.in.toStdString();
    }
  }
}

TEST(Fns, ShortIntListsRoundTrip) {
  struct Case { QString text; std::vector<int8_t> values; };
  const Case cases[] = {{u""_s, {}}, {u"3"_s, {3}}, {u"0,5,11"_s, {0, 5, 11}},
                        {u"-128,127"_s, {-128, 127}}};
  for (const Case &c : cases) {
    // The list starts with a 9 to show that parsing appends and does not clear.
    TArrayEx<int8_t> list{9};
    CommaTextToShortInts(c.text, list);
    std::vector<int8_t> expected{9};
    expected.insert(expected.end(), c.values.begin(), c.values.end());
    EXPECT_EQ(list.Data(), expected) << "appends after what the list holds: "
                                     << c.text.toStdString();
    EXPECT_EQ(ShortIntsToCommaText(TArrayEx<int8_t>(c.values)), c.text);
  }
}

TEST(Fns, CommaTextToShortIntsRefusesNonIntegers) {
  // 128 and -129 lie just outside int8_t, and a doubled or trailing comma leaves an empty item;
  // all are faults.
  for (const QString &bad : {u"1,,2"_s, u"a"_s, u"1,2,"_s, u"128"_s, u"-129"_s, u"1.5"_s}) {
    TArrayEx<int8_t> list;
    EXPECT_EQ(FaultOf([&] { CommaTextToShortInts(bad, list); }), u"CommaTextToShortInts"_s)
        << bad.toStdString();
  }
}

TEST(Fns, CharArrays) {
  for (const QString &text : {u""_s, u"A"_s, u"好矬错"_s, u"a,b"_s}) {
    // One QChar per UTF-16 unit, with the comma an ordinary character here, not a separator.
    const std::vector<QChar> chars = StrToCharArray(text);
    EXPECT_EQ(qsizetype(chars.size()), text.size());
    EXPECT_EQ(CharArrayToStr(chars), text);
  }
}
