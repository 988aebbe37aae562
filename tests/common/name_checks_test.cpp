/*
 * Checks the rules for short names through accepted and refused texts, comparing the refusal
 * message left in a TError2. The later tests cover the character scan beneath such rules, its kind
 * and weighted length, and the removal of a numbered mark from a task name.
 */
#include "common/name_checks.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(NameChecks, CourseSimplestNameTable) {
  struct Case { QString text; bool ok; QString keynote; };
  // An ideograph weighs 2 and an ASCII letter or digit 1, with a limit of 4: ABCD just fits, ABCDE
  // does not.
  const Case cases[] = {
      {u"语文"_s, true, {}},                         // weighted length 4
      {u"语文课"_s, false, u"字符串不能过长!"_s},     // 6
      {u"3D"_s, false, u"开头不能为数字!"_s},
      {u"A-B"_s, false, u"不允许包含非法字符!"_s},
      {QString(), false, u"不得为空!"_s},
      {u"ABCD"_s, true, {}},
      {u"ABCDE"_s, false, u"字符串不能过长!"_s},
      {u"D3"_s, true, {}},
      {u"3DABCDE"_s, false, u"开头不能为数字!"_s},   // digit test comes before length
      {u"语 文"_s, false, u"不允许包含非法字符!"_s},
      {u"Ａ"_s, false, u"不允许包含非法字符!"_s},    // full-width letter is not native
  };
  for (const Case &c : cases) {
    // A new error for each case is needed because success writes nothing, so an old keynote would
    // remain.
    TError2 e;
    EXPECT_EQ(CheckCourseSimplestName(c.text, e), c.ok) << c.text.toStdString();
    EXPECT_EQ(e.Keynote, c.keynote) << c.text.toStdString();
    EXPECT_TRUE(e.Details.isEmpty());
  }
}

TEST(NameChecks, SuccessLeavesErrorUnchanged) {
  TError2 e;
  e.SetKeynote(u"earlier"_s);
  EXPECT_TRUE(CheckCourseSimplestName(u"英语"_s, e));
  EXPECT_EQ(e.Keynote, u"earlier"_s);
}

TEST(NameChecks, CoursubExtAllowsFiveIdeographsAndLeadingDigit) {
  TError2 e;
  EXPECT_TRUE(CheckCoursubExt(u"一二三四五"_s, e));
  EXPECT_TRUE(CheckCoursubExt(u"3班"_s, e));
  // This must come before the first refusal, which fills e. Later refusals replace the keynote, so
  // e can be reused.
  EXPECT_TRUE(e.IsEmpty());
  EXPECT_FALSE(CheckCoursubExt(u"一二三四五六"_s, e));
  EXPECT_EQ(e.Keynote, u"字符串不能过长!"_s);
  EXPECT_FALSE(CheckCoursubExt(u"a_b"_s, e));
  EXPECT_EQ(e.Keynote, u"不允许包含非法字符!"_s);
  EXPECT_FALSE(CheckCoursubExt(QString(), e));
  EXPECT_EQ(e.Keynote, u"不得为空!"_s);
}

TEST(NameChecks, NativeCharsKindAndWeightedLength) {
  TNativeCharKind kind = TNativeCharKind::Digit;
  int len = -1;
  // The weight is 2 + 1 + 1 = 4. In the accepted texts here, the kind is that of the first
  // character.
  EXPECT_TRUE(CheckNativeChars(u"语a1"_s, kind, len));
  EXPECT_EQ(kind, TNativeCharKind::Ideograph);
  EXPECT_EQ(len, 4);
  EXPECT_TRUE(CheckNativeChars(u"Ab"_s, kind, len));
  EXPECT_EQ(kind, TNativeCharKind::Upper);
  EXPECT_TRUE(CheckNativeChars(u"b"_s, kind, len));
  EXPECT_EQ(kind, TNativeCharKind::Lower);
  EXPECT_FALSE(CheckNativeChars(u"a-b"_s, kind, len));
  // Ends of the ideograph range.
  EXPECT_TRUE(IsNativeChar(QChar(0x4E00)));
  EXPECT_TRUE(IsNativeChar(QChar(0x9FA5)));
  EXPECT_FALSE(IsNativeChar(QChar(0x9FA6)));
  EXPECT_FALSE(IsNativeChar(QChar(0x4DFF)));
  EXPECT_EQ(KeepNativeChars(u"高一(3)班 A-b"_s), u"高一3班Ab"_s);
}

TEST(NameChecks, TaskNameWithoutTakenMark) {
  // A mark is one to nine digits in ASCII brackets at the very end. Only the last one goes, so
  // a(2)(3) keeps (2), and a name that is nothing but a mark becomes empty.
  const std::pair<QString, QString> cases[] = {
      {u"高一排课(2)"_s, u"高一排课"_s},     {u"高一排课(123456789)"_s, u"高一排课"_s},
      {u"高一排课"_s, u"高一排课"_s},        {u"高一排课(1234567890)"_s, u"高一排课(1234567890)"_s},
      {u"高一排课()"_s, u"高一排课()"_s},    {u"高一排课(2a)"_s, u"高一排课(2a)"_s},
      {u"a(2)(3)"_s, u"a(2)"_s},             {u"(2)"_s, QString()},
      {u"a(2"_s, u"a(2"_s},                  {u"2)"_s, u"2)"_s},
  };
  for (const auto &[name, bare] : cases) EXPECT_EQ(TaskNameWithoutTakenMark(name), bare) << name.toStdString();
}
