// Remembered secrets: sealed under the installation's key, unreadable and unchangeable
// without it.
#include <gtest/gtest.h>

#include "common/aes_text.h"
#include "common/sealed_text.h"

using namespace Qt::StringLiterals;

TEST(SealedText, OpensOnlyUnderItsKeyAndUnchanged) {
  const QByteArray key = NewSealKey(), other = NewSealKey();
  ASSERT_EQ(key.size(), 32);
  EXPECT_NE(key, other);
  for (const QString &plain : {QString(), u"abc"_s, u"密码 with spaces\r\n"_s, QString(300, u'x')}) {
    const QString sealed = SealText(plain, key);
    EXPECT_TRUE(IsSealedText(sealed));
    // Every string contains the empty one, so the empty plain text has to be left out of this
    // check.
    EXPECT_FALSE(sealed.contains(plain) && !plain.isEmpty());
    QString back;
    ASSERT_TRUE(OpenSealedText(sealed, key, back)) << plain.toStdString();
    EXPECT_EQ(back, plain);
    EXPECT_FALSE(OpenSealedText(sealed, other, back));
  }
  // Equal texts seal differently, so a stored value tells nothing about another.
  EXPECT_NE(SealText(u"same"_s, key), SealText(u"same"_s, key));

  const QString sealed = SealText(u"secret"_s, key);
  QString tampered = sealed;
  // Swaps the last digit for a different one that is still hexadecimal, so the text keeps its form
  // and the refusal must come from the integrity check.
  tampered[tampered.size() - 1] = tampered.back() == u'0' ? u'1' : u'0';
  QString out;
  struct TCase {
    const char *What;
    QString Text;
  };
  // "cut" drops a whole byte, two digits, and "odd length" half of one. "not hexadecimal" replaces
  // the three digits after the prefix and so keeps the length, leaving the bad digits as the only
  // defect.
  const TCase refused[] = {
      {"changed digit", tampered},
      {"cut", sealed.left(sealed.size() - 2)},
      {"odd length", sealed.left(sealed.size() - 1)},
      {"no prefix", sealed.mid(3)},
      {"not hexadecimal", u"Z1:XYZ"_s + sealed.mid(6)},
      {"prefix only", u"Z1:"_s},
      {"old cipher text", AesEncryptText(u"secret"_s, u"0123456789"_s)},
  };
  for (const TCase &c : refused) EXPECT_FALSE(OpenSealedText(c.Text, key, out)) << c.What;
}
