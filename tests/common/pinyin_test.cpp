#include "common/pinyin.h"

#include <QStringList>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
QByteArray Bytes(std::initializer_list<int> bs) {
  QByteArray r;
  for (int b : bs) r.append(static_cast<char>(b));
  return r;
}
}  // namespace

TEST(Pinyin, InitialsTable) {
  struct Case { QString text; QString def; QString out; };
  const Case cases[] = {
      {u"张三"_s, {}, u"ZS"_s},
      {u"高一(3)班"_s, {}, u"GY(3)B"_s},  // digits and ASCII punctuation copied
      {u"高一A班"_s, {}, u"GYAB"_s},      // Latin letters copied
      {u"鳄"_s, {}, u"E"_s},              // second level, from the table
      {u"讴耦"_s, {}, u"OO"_s},
      {u"噢"_s, u"#"_s, u"#"_s},          // read "o" but not in row O: the default
      {u"埤"_s, {}, u"B"_s},              // listed under B and P: the earlier row
      {u"语文，数学"_s, u"#"_s, u"YW#SX"_s},  // full-width comma has no initial
      {u"语文，数学"_s, {}, u"YWSX"_s},
      {u"张€"_s, u"#"_s, u"Z#"_s},        // € is the single byte 0x80: a trailing lead byte
      {u"丂a"_s, u"#"_s, u"#a"_s},        // GBK trail byte in the ASCII range is consumed
      {QString(), u"#"_s, QString()},
  };
  for (const Case &c : cases)
    EXPECT_EQ(PinyinInitials(c.text, c.def), c.out) << c.text.toStdString();
}

TEST(Pinyin, CharacterOutsideTheCodePageBecomesQuestionMark) {
  // The code page has no such character; its conversion gives "?", which is ASCII.
  EXPECT_EQ(PinyinInitials(u"张😀三"_s, u"#"_s), u"Z?S"_s);
  EXPECT_EQ(PinyinInitials(QString(QChar(0xD800)) + u"三"_s, u"#"_s), u"?S"_s);
}

TEST(Pinyin, LoneLeadByteGivesDefault) {
  EXPECT_EQ(PinyinInitialOf(Bytes({0xB0}), u"#"_s), u"#"_s);
  EXPECT_EQ(PinyinInitialOfCode(Bytes({0xB0})), QString());
  EXPECT_EQ(PinyinInitialOfRareChar(Bytes({0xB0})), QString());
  EXPECT_EQ(PinyinInitialOfCode(QByteArray()), QString());
}

TEST(Pinyin, CodeRangeEnds) {
  struct Case { int v; QString letter; };
  const Case cases[] = {{0xB0A1, u"A"_s}, {0xB0C4, u"A"_s}, {0xB0C5, u"B"_s},
                        {0xC5B6, u"O"_s}, {0xC5BD, u"O"_s}, {0xD7F9, u"Z"_s},
                        {0xB0A0, QString()}, {0xD7FA, QString()}};
  for (const Case &c : cases)
    EXPECT_EQ(PinyinInitialOfCode(Bytes({c.v >> 8, c.v & 0xFF})), c.letter) << std::hex << c.v;
}

TEST(Pinyin, EverySecondLevelCharacterButOneHasALetter) {
  // 噢 (E0 DE) is read "o", and row O holds only its four fixed characters.
  const QByteArray unlisted = Bytes({0xE0, 0xDE});
  int missing = 0;
  for (int lead = 0xD8; lead <= 0xF7; ++lead) {
    for (int trail = 0xA1; trail <= 0xFE; ++trail) {
      const QByteArray c = Bytes({lead, trail});
      const QString r = PinyinInitialOf(c, QString());
      const bool letter = r.size() == 1 && r[0] >= u'A' && r[0] <= u'Z' && r[0] != u'I' &&
                          r[0] != u'U' && r[0] != u'V';
      if (c == unlisted) {
        EXPECT_TRUE(r.isEmpty()) << r.toStdString();
      } else if (!letter) {
        ++missing;
        ADD_FAILURE() << std::hex << lead << trail << " -> " << r.toStdString();
      }
    }
  }
  EXPECT_EQ(missing, 0);
}

TEST(Pinyin, RareTableAgreesWithKnownReadings) {
  // Row E and row O as given, and a few second-level characters of other rows.
  for (const QString &c : u"噩 谔 垩 苊 莪 萼 呃 愕 屙 婀 轭 腭 锇 锷 鹗 颚 鳄 诶 蒽 摁 佴 迩 珥 铒 鸸 鲕"_s.split(u' '))
    EXPECT_EQ(PinyinInitials(c, {}), u"E"_s) << c.toStdString();
  for (const QString &c : {u"讴"_s, u"怄"_s, u"瓯"_s, u"耦"_s})
    EXPECT_EQ(PinyinInitials(c, {}), u"O"_s) << c.toStdString();
  const std::pair<QString, QString> others[] = {{u"亳"_s, u"B"_s}, {u"邛"_s, u"Q"_s},
                                                {u"黯"_s, u"A"_s}, {u"鼾"_s, u"H"_s}};
  for (const auto &[c, l] : others) EXPECT_EQ(PinyinInitials(c, {}), l) << c.toStdString();
}
