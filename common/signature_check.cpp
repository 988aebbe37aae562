/*
 * Verifies Ed25519 signatures with OpenSSL and hashes files with Qt's SHA-256. The public key is
 * fixed at compile time and decoded on each call; VerifyEd25519 checks its length, so a key that
 * decodes to another size gives false.
 */
#include "common/signature_check.h"

#include <QCryptographicHash>
#include <QFile>
#include <memory>
#include <openssl/evp.h>

#ifndef ZO_UPDATE_PUBLIC_KEY
#error "ZO_UPDATE_PUBLIC_KEY must be set by the build"
#endif

namespace signature_check {
namespace {

struct TPkeyFree {
  void operator()(EVP_PKEY *k) const { EVP_PKEY_free(k); }
};
struct TMdCtxFree {
  void operator()(EVP_MD_CTX *c) const { EVP_MD_CTX_free(c); }
};

}  // namespace
}  // namespace signature_check

QByteArray DefaultUpdatePublicKey() { return QByteArray::fromBase64(QByteArrayLiteral(ZO_UPDATE_PUBLIC_KEY)); }

bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey) {
  if (signature.size() != 64 || publicKey.size() != 32) return false;
  std::unique_ptr<EVP_PKEY, signature_check::TPkeyFree> key(EVP_PKEY_new_raw_public_key(
      EVP_PKEY_ED25519, nullptr, reinterpret_cast<const unsigned char *>(publicKey.constData()), 32));
  if (!key) return false;
  std::unique_ptr<EVP_MD_CTX, signature_check::TMdCtxFree> ctx(EVP_MD_CTX_new());
  // No digest is named because Ed25519 hashes internally; for the same reason the message goes in
  // whole through the one-shot EVP_DigestVerify.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // OpenSSL can also report errors as negative values, so only 1 counts as a match.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char *>(signature.constData()), 64,
                          reinterpret_cast<const unsigned char *>(message.constData()),
                          static_cast<size_t>(message.size())) == 1;
}

QString FileSha256Hex(const QString &fileName) {
  QFile f(fileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Sha256);
  // A read error gives the empty text, not the digest of the part read so far.
  if (!h.addData(&f)) return {};
  return QString::fromLatin1(h.result().toHex());
}
