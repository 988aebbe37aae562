/*
 * Checks splitting text at a separator, joining it again, splitting outside brackets only, and
 * turning pieces into integers. SplitByChar and StrArrayToIntArray replace what the output list
 * held, while SplitNested appends to it.
 */
#include "common/text_split.h"

#include <gtest/gtest.h>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

TEST(TextSplit, SplitByCharTable) {
  struct Case { QString s; QStringList parts; };
  // A separator at the end yields a last empty part, so "," gives two, yet the empty text gives no
  // parts at all.
  const Case cases[] = {
      {u"a,,b,"_s, {u"a"_s, u""_s, u"b"_s, u""_s}},
      {u""_s, {}},
      {u","_s, {u""_s, u""_s}},
      {u"abc"_s, {u"abc"_s}},
      {u"一,二"_s, {u"一"_s, u"二"_s}},
  };
  for (const Case &c : cases) {
    QStringList parts{u"old"_s};
    SplitByChar(c.s, u',', parts);
    EXPECT_EQ(parts, c.parts) << c.s.toStdString();
    QString joined = u"old"_s;
    JoinWithChar(parts, u',', joined);
    EXPECT_EQ(joined, c.s) << "join gives the text back";
  }
  // No parts and one empty part both join to the empty text, so splitting cannot give the single
  // empty part back.
  QString s = u"x"_s;
  JoinWithChar({u""_s}, u',', s);
  EXPECT_EQ(s, QString()) << "a single empty element joins to empty text";
}

TEST(TextSplit, SplitNestedCutsOnlyAtDepthZero) {
  struct Case { QString s; QStringList parts; };
  // In "1(2,3),4" the first comma sits at depth 1 and is kept; the second is back at depth 0 and
  // cuts.
  const Case cases[] = {
      {u"1(2,3),4"_s, {u"1(2,3)"_s, u"4"_s}},
      {u"((a,b),c),d"_s, {u"((a,b),c)"_s, u"d"_s}},
      {u"a,"_s, {u"a"_s, u""_s}},
      {u"a"_s, {u"a"_s}},
      {u""_s, {}},
  };
  for (const Case &c : cases) {
    QStringList parts;
    SplitNested(c.s, u',', u'(', u')', parts);
    EXPECT_EQ(parts, c.parts) << c.s.toStdString();
  }
  QStringList parts{u"kept"_s};
  SplitNested(u"x|y"_s, u'|', u'[', u']', parts);
  EXPECT_EQ(parts, (QStringList{u"kept"_s, u"x"_s, u"y"_s})) << "appends";
}

TEST(TextSplit, StrArrayToIntArray) {
  std::vector<int> values{7};
  StrArrayToIntArray({u"1"_s, u"-2"_s, u"+3"_s, u"2147483647"_s, u"-2147483648"_s}, values);
  EXPECT_EQ(values, (std::vector<int>{1, -2, 3, 2147483647, -2147483648}));
  StrArrayToIntArray({}, values);
  EXPECT_TRUE(values.empty());
  // A sign needs digits after it, spaces are not skipped, and 2147483648 is one past the largest
  // int.
  for (const QString &bad : {u"x"_s, u""_s, u"-"_s, u" 1"_s, u"1.5"_s, u"2147483648"_s, u"99999999999999999999"_s}) {
    try {
      StrArrayToIntArray({u"1"_s, bad}, values);
      ADD_FAILURE() << "accepted " << bad.toStdString();
    } catch (const EZoFault &e) {
      EXPECT_EQ(e.message(), u"StrArrayToIntArray"_s);
    }
  }
}
