// The text cipher: its stored format byte for byte, its failures and the stream form.
#include <gtest/gtest.h>

#include <QBuffer>

#include "common/aes_text.h"
#include "common/cp936.h"

using namespace Qt::StringLiterals;

namespace {
// The key old settings files were written with; the program reads it from its settings.
const QString KOldFilesKey = u"Brumwalder"_s;
}  // namespace

// The stored text is the plain text's byte count as four bytes, lowest first, then the cipher
// blocks, all in upper-case hex. Seventeen characters give 11000000 and two blocks of 32 digits,
// 72 digits in all; exactly sixteen bytes need no extra block, and an empty text is the count
// alone.
TEST(AesText, EnciphersToTheStoredFormat) {
  struct TCase {
    QString Plain;
    qsizetype Digits;
    QString Prefix;
  };
  const TCase cases[] = {
      {QString(), 8, u"00000000"_s},
      {u"ABCDE"_s, 8 + 32, u"05000000"_s},
      {u"0123456789ABCDEF"_s, 8 + 32, u"10000000"_s},
      {u"0123456789ABCDEFG"_s, 8 + 64, u"11000000"_s},
      {u"排课"_s, 8 + 32, u"04000000"_s},  // code page 936: two bytes per ideograph
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Plain.toStdString());
    const QString cipher = AesEncryptText(c.Plain, KOldFilesKey);
    EXPECT_EQ(cipher.size(), c.Digits);
    EXPECT_TRUE(cipher.startsWith(c.Prefix));
    EXPECT_EQ(cipher, cipher.toUpper());
    // The OrEmpty form is needed for the empty case, whose cipher text AesDecryptText refuses.
    EXPECT_EQ(AesDecryptTextOrEmpty(cipher, KOldFilesKey), c.Plain);
  }
  // Worked out independently once; guards what earlier settings files hold.
  EXPECT_EQ(AesEncryptText(u"排课系统设置"_s, KOldFilesKey), u"0C000000B4B81C5A32DECA10A6D8E6166B23F296"_s);
  // Hex digits are read in either case, though written in upper case.
  EXPECT_EQ(AesDecryptText(u"0C000000b4b81c5a32deca10a6d8e6166b23f296"_s, KOldFilesKey), u"排课系统设置"_s);
  // With no block to encipher, the key has no influence.
  EXPECT_EQ(AesEncryptText(QString(), u"any other key"_s), u"00000000"_s);
}

// The cut belongs to deciphering, so a text holding CR LF does not survive the round trip whole,
// while a lone LF does.
TEST(AesText, DecipheringCutsAtTheFirstLineEnd) {
  EXPECT_EQ(AesDecryptText(AesEncryptText(u"A\r\nB"_s, KOldFilesKey), KOldFilesKey), u"A"_s);
  EXPECT_EQ(AesDecryptText(AesEncryptText(u"A\nB"_s, KOldFilesKey), KOldFilesKey), u"A\nB"_s);
  struct TCut {
    QString In, Out;
  };
  // A CR LF pair is looked for before a NUL: in the third case the NUL at index 1 stays because
  // the pair at index 3 decides the cut. A CR and an LF that are not adjacent cut nothing. Strings
  // with a NUL are built with an explicit length, which would otherwise end at it.
  const TCut cuts[] = {
      {u"ab\r\ncd"_s, u"ab"_s},
      {QString::fromUtf16(u"ab\0cd", 5), u"ab"_s},
      {QString::fromUtf16(u"a\0b\r\nc", 6), QString::fromUtf16(u"a\0b", 3)},  // CR LF first
      {u"a\rb\nc"_s, u"a\rb\nc"_s},
  };
  for (const TCut &c : cuts) {
    QString t = c.In;
    CutAtLineEnd(t);
    EXPECT_EQ(t, c.Out);
  }
}

// Key characters past the sixteenth byte change nothing, so texts enciphered under a long key open
// with any key that shares those bytes. A shorter key is filled up with zeros: the two ideographs
// give four bytes, and the rest, checked at 4 and 15, is 0.
TEST(AesText, KeyIsTheFirstSixteenCodePageBytes) {
  const QString longKey = u"0123456789ABCDEF-and-more"_s;
  const QString cipher = AesEncryptText(u"密码"_s, longKey);
  EXPECT_EQ(cipher, AesEncryptText(u"密码"_s, u"0123456789ABCDEF"_s));
  EXPECT_EQ(AesDecryptText(cipher, u"0123456789ABCDEFxyz"_s), u"密码"_s);
  EXPECT_NE(cipher, AesEncryptText(u"密码"_s, KOldFilesKey));
  const TAESKey128 k = AesKeyFromText(u"排课"_s);
  const QByteArray cp = ToCp936(u"排课"_s);
  EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(k.data()), 4), cp);
  EXPECT_EQ(k[4], 0);
  EXPECT_EQ(k[15], 0);
}

// A count of zero with no blocks is an error for AesDecryptText but an empty text for
// AesDecryptTextOrEmpty. The latter forgives nothing else here: each damaged text below still
// throws.
TEST(AesText, RefusesMalformedCipherTexts) {
  try {
    AesDecryptText(u"00000000"_s, KOldFilesKey);
    ADD_FAILURE();
  } catch (const EAESError &e) {
    EXPECT_EQ(e.message(), u"Invalid buffer size for decryption"_s);
  }
  EXPECT_EQ(AesDecryptTextOrEmpty(u"00000000"_s, KOldFilesKey), QString());
  const QString good = AesEncryptText(u"abc"_s, KOldFilesKey);
  struct TBad {
    QString Cipher;
    QString Message;
  };
  // In order: three bytes where the count needs four; nothing at all; a block of fifteen bytes,
  // since "abc" gives 40 digits and two are cut off; a pair that is not hex; and an odd number of
  // digits.
  const TBad bad[] = {
      {u"000000"_s, u"Stream read error"_s},
      {QString(), u"Stream read error"_s},
      {good.left(good.size() - 2), u"Invalid buffer size for decryption"_s},
      {good.left(8) + u"ZZ"_s + good.mid(10), u"HexTextToBytes"_s},
      {good + u"0"_s, u"HexTextToBytes"_s},
  };
  for (const TBad &b : bad) {
    SCOPED_TRACE(b.Cipher.toStdString());
    try {
      AesDecryptTextOrEmpty(b.Cipher, KOldFilesKey);
      // Caught as EZoFault, so the cases fix the message and leave the concrete type open.
      ADD_FAILURE();
    } catch (const EZoFault &e) {
      EXPECT_EQ(e.message(), b.Message);
    }
  }
}

// The stream form writes bare blocks without the byte count, so a caller must keep the length
// itself to drop the zero filling.
TEST(AesText, StreamFunctionsFollowFips197) {
  const QByteArray keyBytes = QByteArray::fromHex("000102030405060708090A0B0C0D0E0F");
  TAESKey128 key{};
  std::copy(keyBytes.begin(), keyBytes.end(), key.begin());
  QByteArray plain = QByteArray::fromHex("00112233445566778899AABBCCDDEEFF");
  QByteArray cipher;
  {
    QBuffer src(&plain), dst(&cipher);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    src.seek(5);  // count 0 starts from the beginning whatever the position
    AesEncryptStreamEcb(src, 0, key, dst);
  }
  EXPECT_EQ(cipher.toHex().toUpper(), QByteArray("69C4E0D86A7B0430D8CDB78070B4C55A"));
  QByteArray back;
  {
    QBuffer src(&cipher), dst(&back);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    AesDecryptStreamEcb(src, 0, key, dst);
  }
  EXPECT_EQ(back, plain);

  // A count takes that many bytes from the current position, no more than remain.
  QByteArray twoBlocks = plain + plain;
  QByteArray out;
  {
    QBuffer src(&twoBlocks), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    // Sixteen of the 32 bytes remain, so the count of 1000 shrinks to one block. ECB enciphers
    // equal blocks equally, which is why the result can be compared with the earlier cipher.
    src.seek(16);
    AesEncryptStreamEcb(src, 1000, key, dst);
  }
  EXPECT_EQ(out, cipher);
  QByteArray three = QByteArray::fromHex("001122");
  out.clear();
  {
    QBuffer src(&three), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    AesEncryptStreamEcb(src, 0, key, dst);  // the last block is zero-filled
  }
  EXPECT_EQ(out.size(), 16);
  // Three bytes and thirteen zeros make one full block, whose cipher must match that of the three
  // bytes alone.
  QByteArray zeroFilled = three + QByteArray(13, '\0');
  QByteArray expected;
  {
    QBuffer src(&zeroFilled), dst(&expected);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    AesEncryptStreamEcb(src, 0, key, dst);
  }
  EXPECT_EQ(out, expected);
  {
    QBuffer src(&three), dst(&out);
    src.open(QIODevice::ReadOnly);
    dst.open(QIODevice::WriteOnly);
    // Deciphering does not fill up a short block: three bytes are refused.
    EXPECT_THROW(AesDecryptStreamEcb(src, 0, key, dst), EAESError);
  }
  {
    QBuffer src(&plain), dst(&out);
    src.open(QIODevice::ReadOnly);  // the target is not open for writing
    EXPECT_THROW(AesEncryptStreamEcb(src, 0, key, dst), EStreamError);
  }
}
