/*
 * Encrypts texts with AES-256-GCM through OpenSSL and decrypts them again. SealText draws a nonce,
 * enciphers the UTF-8, puts the tag behind it and writes the whole as prefixed hexadecimal;
 * OpenSealedText takes that layout apart and lets the tag decide whether the result counts. No
 * state is kept between calls, so the caller must keep the 32-byte key for as long as its texts
 * have to open. Sealing raises on failure, while opening returns false.
 */
#include "common/sealed_text.h"

#include <memory>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace sealed_text {
namespace {

constexpr int KNonce = 12;
constexpr int KTag = 16;

// Lets the unique_ptr free the context on early returns too.
struct TCtxFree {
  void operator()(EVP_CIPHER_CTX *c) const { EVP_CIPHER_CTX_free(c); }
};
using TCtx = std::unique_ptr<EVP_CIPHER_CTX, TCtxFree>;

const unsigned char *U(const QByteArray &b) { return reinterpret_cast<const unsigned char *>(b.constData()); }
unsigned char *U(QByteArray &b) { return reinterpret_cast<unsigned char *>(b.data()); }

}  // namespace
}  // namespace sealed_text

QByteArray NewSealKey() {
  QByteArray key(32, '\0');
  if (RAND_bytes(sealed_text::U(key), 32) != 1) ZoRaise(u"NewSealKey"_s);
  return key;
}

bool IsSealedText(const QString &text) { return text.startsWith(QStringView(KSealedTextPrefix)); }

QString SealText(const QString &plain, const QByteArray &key) {
  using namespace sealed_text;
  if (key.size() != 32) ZoRaise(u"SealText"_s);
  const QByteArray in = plain.toUtf8();
  QByteArray nonce(KNonce, '\0');
  if (RAND_bytes(U(nonce), KNonce) != 1) ZoRaise(u"SealText"_s);
  // GCM adds no padding, so the cipher text is as long as the input and the tag fits right behind
  // it. An empty plain gives 12 + 0 + 16 = 28 bytes, which is 56 digits after the prefix.
  QByteArray out(in.size() + KTag, '\0');
  TCtx ctx(EVP_CIPHER_CTX_new());
  int n = 0, m = 0;
  if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, U(key), U(nonce)) != 1 ||
      EVP_EncryptUpdate(ctx.get(), U(out), &n, U(in), static_cast<int>(in.size())) != 1 ||
      EVP_EncryptFinal_ex(ctx.get(), U(out) + n, &m) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, KTag, U(out) + in.size()) != 1)
    ZoRaise(u"SealText"_s);
  return QString::fromUtf16(KSealedTextPrefix) + QString::fromLatin1(QByteArray(nonce + out).toHex().toUpper());
}

bool OpenSealedText(const QString &sealed, const QByteArray &key, QString &plain) {
  using namespace sealed_text;
  if (!IsSealedText(sealed) || key.size() != 32) return false;
  const QString hex = sealed.mid(QStringView(KSealedTextPrefix).size());
  // QByteArray::fromHex skips characters that are not hexadecimal, so without this test a text
  // with stray characters could still open.
  for (const QChar c : hex)
    if (!((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'F') || (c >= u'a' && c <= u'f'))) return false;
  if (hex.size() % 2 != 0) return false;
  const QByteArray raw = QByteArray::fromHex(hex.toLatin1());
  if (raw.size() < KNonce + KTag) return false;
  const QByteArray nonce = raw.left(KNonce);
  QByteArray tag = raw.right(KTag);
  const QByteArray body = raw.mid(KNonce, raw.size() - KNonce - KTag);
  // The extra byte keeps the buffer non-empty when body is empty.
  QByteArray out(body.size() + 1, '\0');
  TCtx ctx(EVP_CIPHER_CTX_new());
  int n = 0, m = 0;
  // The tag must be set before EVP_DecryptFinal_ex, which compares it. Until that returns 1 the
  // bytes in out are unverified, so plain is assigned only afterwards.
  if (!ctx || EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, U(key), U(nonce)) != 1 ||
      EVP_DecryptUpdate(ctx.get(), U(out), &n, U(body), static_cast<int>(body.size())) != 1 ||
      EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, KTag, U(tag)) != 1 ||
      EVP_DecryptFinal_ex(ctx.get(), U(out) + n, &m) != 1)
    return false;
  plain = QString::fromUtf8(out.constData(), n + m);
  return true;
}
