/*
 * Classifies UTF-16 units by code range and builds the checks of typed names on that.
 * CheckNativeChars walks a text once for validity, first kind and weighted length; CheckShortName
 * turns its results into one message, and the two public checks differ only in the limits they
 * pass. The first failing test decides the message.
 */
#include "common/name_checks.h"

using namespace Qt::StringLiterals;

namespace {

bool IsIdeograph(QChar ch) { return ch.unicode() >= 0x4E00 && ch.unicode() <= 0x9FA5; }

TNativeCharKind KindOf(QChar ch) {
  const char16_t u = ch.unicode();
  if (u >= u'A' && u <= u'Z') return TNativeCharKind::Upper;
  if (u >= u'a' && u <= u'z') return TNativeCharKind::Lower;
  if (u >= u'0' && u <= u'9') return TNativeCharKind::Digit;
  // The fallthrough relies on non-native characters having been refused before, as
  // CheckNativeChars does.
  return TNativeCharKind::Ideograph;
}

// Shared by both checks; leadingDigitRefused adds the test on the first character.
bool CheckShortName(const QString &text, bool leadingDigitRefused, int maxWeightedLength,
                    TError2 &error) {
  if (text.isEmpty()) {
    error.Keynote = u"不得为空!"_s;
    return false;
  }
  TNativeCharKind firstKind = TNativeCharKind::Ideograph;
  int weightedLength = 0;
  if (!CheckNativeChars(text, firstKind, weightedLength)) {
    error.Keynote = u"不允许包含非法字符!"_s;
    return false;
  }
  if (leadingDigitRefused && firstKind == TNativeCharKind::Digit) {
    error.Keynote = u"开头不能为数字!"_s;
    return false;
  }
  if (weightedLength > maxWeightedLength) {
    error.Keynote = u"字符串不能过长!"_s;
    return false;
  }
  return true;
}

}  // namespace

bool IsNativeChar(QChar ch) {
  const char16_t u = ch.unicode();
  return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
         IsIdeograph(ch);
}

bool CheckNativeChars(const QString &text, TNativeCharKind &firstKind, int &weightedLength) {
  int len = 0;
  for (const QChar ch : text) {
    // Leaving here keeps both outputs as the caller set them.
    if (!IsNativeChar(ch)) return false;
    len += IsIdeograph(ch) ? 2 : 1;
  }
  if (!text.isEmpty()) firstKind = KindOf(text[0]);
  weightedLength = len;
  return true;
}

QString KeepNativeChars(const QString &text) {
  QString r;
  r.reserve(text.size());
  for (const QChar ch : text) {
    if (IsNativeChar(ch)) r += ch;
  }
  return r;
}

bool CheckCourseSimplestName(const QString &text, TError2 &error) {
  // A limit of 4 admits two ideographs, or one ideograph and two letters.
  return CheckShortName(text, true, 4, error);
}

bool CheckCoursubExt(const QString &text, TError2 &error) {
  return CheckShortName(text, false, 10, error);
}

QString TaskNameWithoutTakenMark(const QString &name) {
  if (!name.endsWith(u')')) return name;
  const qsizetype open = name.lastIndexOf(u'(');
  // Takes off both parentheses: for "abc(12)" the size is 7 and open is 3, which leaves 2 digits.
  const qsizetype digits = name.size() - open - 2;
  if (open < 0 || digits < 1 || digits > 9) return name;
  for (qsizetype i = open + 1; i + 1 < name.size(); ++i)
    if (name[i] < u'0' || name[i] > u'9') return name;
  // Only the last mark goes: "a(1)(2)" becomes "a(1)".
  return name.left(open);
}
