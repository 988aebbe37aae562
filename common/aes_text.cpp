/*
 * Turns text into AES-128 ECB ciphertext written as hex, and back. Text goes through code page 936
 * bytes, a stream pass that works block by block, and hex digits; four length bytes, lowest first,
 * stand unencrypted in front of the blocks. Encrypting fills the last block with zeros, and
 * decrypting relies on cutting the text at a line end or NUL to drop them.
 */
#include "common/aes_text.h"

#include <QBuffer>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

#include "common/cp936.h"

using namespace Qt::StringLiterals;

namespace aes_text {
namespace {

constexpr qint64 KBlock = 16;

struct TCtxFree {
  void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};

// One ECB context without padding: each call turns whole blocks into whole blocks.
class TEcb {
public:
  TEcb(const TAESKey128 &key, bool encrypt) : FCtx(EVP_CIPHER_CTX_new()) {
    if (!FCtx || EVP_CipherInit_ex(FCtx.get(), EVP_aes_128_ecb(), nullptr, key.data(), nullptr,
                                   encrypt ? 1 : 0) != 1)
      ZoRaise(encrypt ? u"AesEncryptStreamEcb"_s : u"AesDecryptStreamEcb"_s);
    // With padding on, decryption would hold back the last block, and the length check in Blocks
    // would raise.
    EVP_CIPHER_CTX_set_padding(FCtx.get(), 0);
  }
  void Blocks(const unsigned char *in, int len, unsigned char *out) {
    int outLen = 0;
    if (EVP_CipherUpdate(FCtx.get(), out, &outLen, in, len) != 1 || outLen != len)
      ZoRaise(u"AesStreamEcb"_s);
  }

private:
  std::unique_ptr<EVP_CIPHER_CTX, TCtxFree> FCtx;
};

// How many bytes a stream operation takes, having positioned the source.
qint64 TakeCount(QIODevice &source, qint64 count) {
  // A count of 0 rewinds and takes the whole source; any other count starts at the current
  // position and is capped at what is left.
  if (count == 0) {
    if (!source.seek(0)) throw EStreamError(u"Stream read error"_s);
    return source.size();
  }
  return std::min(count, std::max<qint64>(0, source.size() - source.pos()));
}

void ReadExactly(QIODevice &source, char *buf, qint64 n) {
  if (source.read(buf, n) != n) throw EStreamError(u"Stream read error"_s);
}

void WriteExactly(QIODevice &dest, const char *buf, qint64 n) {
  if (dest.write(buf, n) != n) throw EStreamError(u"Stream write error"_s);
}

void RunEcb(QIODevice &source, qint64 count, const TAESKey128 &key, QIODevice &dest, bool encrypt) {
  TEcb ecb(key, encrypt);
  unsigned char in[KBlock];
  unsigned char out[KBlock];
  while (count > 0) {
    const qint64 n = std::min(count, KBlock);
    // Cleared each round so that a short last block is filled with zeros, not with bytes of the
    // block before: a count of 20 reads 16, then 4 plus 12 zeros, and writes 32.
    std::fill(std::begin(in), std::end(in), 0);
    ReadExactly(source, reinterpret_cast<char *>(in), n);
    ecb.Blocks(in, KBlock, out);
    WriteExactly(dest, reinterpret_cast<const char *>(out), KBlock);
    count -= n;
  }
}

int HexDigit(char16_t c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

}  // namespace
}  // namespace aes_text

TAESKey128 AesKeyFromText(const QString &keyText) {
  TAESKey128 key{};
  const QByteArray bytes = ToCp936(keyText);
  // Bytes past the sixteenth are ignored, and a shorter key text leaves the rest of the key zero.
  std::copy_n(bytes.constData(), std::min<qsizetype>(bytes.size(), 16), key.begin());
  return key;
}

void AesEncryptStreamEcb(QIODevice &source, qint64 count, const TAESKey128 &key, QIODevice &dest) {
  aes_text::RunEcb(source, aes_text::TakeCount(source, count), key, dest, true);
}

void AesDecryptStreamEcb(QIODevice &source, qint64 count, const TAESKey128 &key, QIODevice &dest) {
  const qint64 n = aes_text::TakeCount(source, count);
  // Checked before anything is written, since RunEcb would fill a partial block with zeros and
  // decrypt that.
  if (n % aes_text::KBlock != 0) throw EAESError(u"Invalid buffer size for decryption"_s);
  aes_text::RunEcb(source, n, key, dest, false);
}

QString BytesToHexText(const QByteArray &bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

QByteArray HexTextToBytes(const QString &text) {
  if (text.size() % 2 != 0) ZoRaise(u"HexTextToBytes"_s);
  QByteArray r(text.size() / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < r.size(); ++i) {
    const int hi = aes_text::HexDigit(text[2 * i].unicode());
    const int lo = aes_text::HexDigit(text[2 * i + 1].unicode());
    if (hi < 0 || lo < 0) ZoRaise(u"HexTextToBytes"_s);
    // The first digit is the high half: "4F" gives 4 * 16 + 15 = 79.
    r[i] = static_cast<char>(hi << 4 | lo);
  }
  return r;
}

void CutAtLineEnd(QString &text) {
  qsizetype at = text.indexOf(u"\r\n"_s);
  // NUL is looked for only when there is no CR LF, so a CR LF wins even if a NUL stands before it.
  if (at < 0) at = text.indexOf(QChar(u'\0'));
  if (at >= 0) text.truncate(at);
}

QString AesEncryptText(const QString &plain, const QString &keyText) {
  QByteArray bytes = ToCp936(plain);
  const auto n = static_cast<uint32_t>(bytes.size());
  QByteArray out;
  for (int i = 0; i < 4; ++i) out.append(static_cast<char>((n >> (8 * i)) & 0xFF));
  // Empty text yields just the length, "00000000", which AesDecryptTextOrEmpty recognises. Three
  // bytes yield "03000000" and one block, 40 digits in all.
  if (n > 0) {
    QBuffer source(&bytes);
    source.open(QIODevice::ReadOnly);
    QBuffer dest(&out);
    // Append keeps the length bytes already in out; writing would otherwise start over them.
    dest.open(QIODevice::WriteOnly | QIODevice::Append);
    AesEncryptStreamEcb(source, 0, AesKeyFromText(keyText), dest);
  }
  return BytesToHexText(out);
}

QString AesDecryptText(const QString &cipher, const QString &keyText) {
  QByteArray bytes = HexTextToBytes(cipher);
  QBuffer source(&bytes);
  source.open(QIODevice::ReadOnly);
  char length[4];
  aes_text::ReadExactly(source, length, 4);  // read past, not used to shorten the result
  QByteArray plain;
  QBuffer dest(&plain);
  dest.open(QIODevice::WriteOnly);
  // A count of 0 means the whole source, so a cipher of only the length fails as one
  // whose 4 bytes are no whole block.
  AesDecryptStreamEcb(source, source.size() - source.pos(), AesKeyFromText(keyText), dest);
  dest.close();
  QString text = FromCp936(plain);
  // Removes the zero fill, and also everything from the first CR LF on.
  CutAtLineEnd(text);
  return text;
}

QString AesDecryptTextOrEmpty(const QString &cipher, const QString &keyText) {
  if (cipher == u"00000000"_s) return {};
  return AesDecryptText(cipher, keyText);
}
