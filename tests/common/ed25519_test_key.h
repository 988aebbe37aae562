#pragma once
// A throw-away Ed25519 key pair made with OpenSSL for a test, and signing with it: tests
// of signature checks never rely on a key kept anywhere.
#include <QByteArray>
#include <memory>
#include <openssl/evp.h>
#include <stdexcept>

class TEd25519TestKey {
public:
  TEd25519TestKey() {
    EVP_PKEY *k = nullptr;
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
                                                                    &EVP_PKEY_CTX_free);
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) != 1 || EVP_PKEY_keygen(ctx.get(), &k) != 1)
      throw std::runtime_error("ed25519 keygen");
    FKey.reset(k);
  }

  // The raw 32-byte public key.
  QByteArray PublicKey() const {
    QByteArray raw(32, '\0');
    size_t n = 32;
    if (EVP_PKEY_get_raw_public_key(FKey.get(), reinterpret_cast<unsigned char *>(raw.data()), &n) != 1 || n != 32)
      throw std::runtime_error("ed25519 public key");
    return raw;
  }

  // The 64-byte signature of message.
  QByteArray Sign(const QByteArray &message) const {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    QByteArray sig(64, '\0');
    size_t n = 64;
    if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, FKey.get()) != 1 ||
        EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char *>(sig.data()), &n,
                       reinterpret_cast<const unsigned char *>(message.constData()),
                       static_cast<size_t>(message.size())) != 1)
      throw std::runtime_error("ed25519 sign");
    return sig;
  }

private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> FKey{nullptr, &EVP_PKEY_free};
};
