/*
 * Converts small pieces of text and colour: punctuation to ASCII, numbers to column letters,
 * Chinese numerals to integers, and colours to and from hexadecimal. The functions keep no
 * changing state. ColorToHexRGB and HexRGBToColor mirror each other around the 0x00BBGGRR layout,
 * in which red is the lowest byte.
 */
#include "common/text_utils.h"

#include <utility>

#include "common/pinyin.h"
#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

QString RemoveSpaces(const QString &text) {
  QString r = text;
  r.remove(u' ');
  return r;
}

void NormalizeSymbols(QString &text, bool upperCase) {
  if (upperCase) text = text.toUpper();
  // Applied in this order.
  static const std::pair<char16_t, QStringView> CMap[] = {
      {u' ', u""},      {u'︱', u"|"}, {u'丨', u"|"}, {u'│', u"|"}, {u'∣', u"|"},
      {u'，', u","},    {u'。', u"."}, {u'：', u":"}, {u'“', u"\""}, {u'”', u"\""},
      {u'；', u";"},    {u'？', u"?"}, {u'×', u"*"}, {u'！', u"!"}, {u'≈', u"~"},
      {u'～', u"~"},    {u'【', u"["}, {u'】', u"]"}, {u'（', u"("}, {u'）', u")"},
      {u'\r', u""},     {u'\n', u""},
  };
  // None of the replacements is itself a later key, so no character is mapped twice.
  for (const auto &[from, to] : CMap) text.replace(QChar(from), to.toString());
}

QString InttoAABBCC(int n) {
  if (n < 1 || n > 676) ZoRaise(u"InttoAABBCC"_s);
  auto letter = [](int k) { return QChar(static_cast<char16_t>(u'A' + k - 1)); };
  if (n <= 26) return QString(letter(n));
  const int r = n % 26;
  // A multiple of 26 ends in Z and must borrow one from the first letter: 52 has r = 0 and first =
  // 2 - 1, giving "AZ", while 53 has r = 1 and first = 2, giving "BA".
  const int first = n / 26 - (r == 0 ? 1 : 0);
  QString s;
  s += letter(first);
  s += r == 0 ? QChar(u'Z') : letter(r);
  return s;
}

bool TryParseChineseNumeral(const QString &text, int &value) {
  static const QString CDigits = u"零一二三四五六七八九"_s;
  QStringView rest(text);
  int sign = 1;
  if (rest.startsWith(u'负')) {
    sign = -1;
    rest = rest.mid(1);
  }
  // A failed indexOf also gives -1, so one test below catches every unknown form and leaves value
  // alone. 负十二 becomes -12; 十零 and 二十 are refused.
  int v = -1;
  if (rest.size() == 1) {
    if (rest[0] == u'十') {
      v = 10;
    } else {
      v = static_cast<int>(CDigits.indexOf(rest[0]));
    }
  } else if (rest.size() == 2 && rest[0] == u'十') {
    const int d = static_cast<int>(CDigits.indexOf(rest[1]));
    if (d >= 1) v = 10 + d;
  }
  if (v < 0) return false;
  value = sign * v;
  return true;
}

QString TextToKJM(const QString &text) { return PinyinInitials(text, QString()); }

QString ColorToHexRGB(int color) {
  const auto c = static_cast<unsigned>(color);
  // Swaps the red and blue bytes and drops the top one: 0x00FF8040 becomes "4080FF".
  const unsigned rgb = (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
  return u"%1"_s.arg(rgb, 6, 16, QChar(u'0')).toUpper();
}

int HexRGBToColor(const QString &text) {
  if (text.size() < 6) ZoRaise(u"HexRGBToColor"_s);
  auto channel = [&text](int from) {
    const QStringView pair = QStringView(text).mid(from, 2);
    // toUInt would also accept a sign or "0x"; a pair is exactly two digits.
    for (const QChar ch : pair) {
      const char16_t u = ch.unicode();
      const bool hex = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
      if (!hex) ZoRaise(u"HexRGBToColor"_s);
    }
    return static_cast<int>(pair.toUInt(nullptr, 16));
  };
  // Characters after the sixth are ignored, but a leading # raises because it falls into the first
  // pair.
  return channel(0) | channel(2) << 8 | channel(4) << 16;
}

int BlendColors(int a, int b) {
  const auto ua = static_cast<unsigned>(a);
  const auto ub = static_cast<unsigned>(b);
  unsigned r = ua & 0xFF000000u;
  for (int shift : {0, 8, 16}) {
    const unsigned ca = ua >> shift & 0xFFu;
    const unsigned cb = ub >> shift & 0xFFu;
    // Averaging each byte apart keeps a carry out of its neighbour. Halves round down: 0xFF and
    // 0x00 give 0x7F.
    r |= ((ca + cb) >> 1) << shift;
  }
  return static_cast<int>(r);
}
