// The checks a downloaded program must pass: its digest and its detached signature.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "common/signature_check.h"
#include "tests/common/ed25519_test_key.h"

using namespace Qt::StringLiterals;

TEST(SignatureCheck, OnlyTheSignatureOfTheSameBytesUnderTheSameKeyVerifies) {
  const TEd25519TestKey key, other;
  // The length is given because the bytes include a zero, at which a plain C string would end: 13
  // characters plus two bytes make 15.
  const QByteArray message = QByteArray("program bytes\x00\x01", 15);
  const QByteArray sig = key.Sign(message);
  EXPECT_TRUE(VerifyEd25519(message, sig, key.PublicKey()));

  QByteArray flipped = sig;
  // Changes a single bit and keeps the length at 64, so only the verification itself can refuse
  // it.
  flipped[10] = static_cast<char>(flipped[10] ^ 0x01);
  QByteArray changed = message;
  changed[0] = 'P';
  struct TCase {
    const char *What;
    QByteArray Message, Signature, Key;
  };
  // Each case spoils one argument and keeps the other two valid. The short ones lack one byte of
  // the 64 of an Ed25519 signature or the 32 of a key.
  const TCase refused[] = {
      {"another key", message, sig, other.PublicKey()},
      {"changed message", changed, sig, key.PublicKey()},
      {"flipped signature bit", message, flipped, key.PublicKey()},
      {"short signature", message, sig.left(63), key.PublicKey()},
      {"empty signature", message, QByteArray(), key.PublicKey()},
      {"short key", message, sig, key.PublicKey().left(31)},
      {"zero key", message, sig, QByteArray(32, '\0')},
  };
  for (const TCase &c : refused) EXPECT_FALSE(VerifyEd25519(c.Message, c.Signature, c.Key)) << c.What;
}

TEST(SignatureCheck, TheBuiltInKeyIsAWholeKeyAndFileDigestsAreSha256) {
  EXPECT_EQ(DefaultUpdatePublicKey().size(), 32);
  QTemporaryDir dir;
  QFile f(dir.filePath(u"a"_s));
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("abc");
  // Closing flushes the buffered bytes; the digest is read from the file by name and could
  // otherwise miss them.
  f.close();
  EXPECT_EQ(FileSha256Hex(f.fileName()), u"ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"_s);
  // A file that cannot be read gives an empty text and not a fault, so callers must check for it.
  EXPECT_TRUE(FileSha256Hex(dir.filePath(u"missing"_s)).isEmpty());
}
