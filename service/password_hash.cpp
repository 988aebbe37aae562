/*
 * Derives and checks salted scrypt password hashes and draws session tokens, SMS codes and
 * temporary passwords. A stored hash carries its own N, r, p and salt, and VerifyPassword
 * recomputes with those, so changing the costs for new hashes leaves older ones verifiable. The
 * draws take their bytes from RandomBytes; the code and password draws discard values that would
 * favour some results.
 */
#include "service/password_hash.h"

#include <QCryptographicHash>
#include <QStringList>
#include <algorithm>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace password_hash {
namespace {

// Interactive-login strength: about 16 MiB and a few tens of milliseconds per hash.
constexpr uint64_t KN = 16384;
constexpr uint64_t KR = 8;
constexpr uint64_t KP = 1;
constexpr int KHashLen = 32;
// Scrypt needs about 128 * N * r bytes, 16 MiB for the values above, and OpenSSL fails when the
// need exceeds this limit: doubling N still fits, quadrupling it does not, as small working
// buffers come on top.
constexpr uint64_t KMaxMem = 64ull * 1024 * 1024;

QByteArray Scrypt(const QByteArray &password, const QByteArray &salt, uint64_t n, uint64_t r, uint64_t p) {
  QByteArray out(KHashLen, '\0');
  if (EVP_PBE_scrypt(password.constData(), static_cast<size_t>(password.size()),
                     reinterpret_cast<const unsigned char *>(salt.constData()), static_cast<size_t>(salt.size()),
                     n, r, p, KMaxMem, reinterpret_cast<unsigned char *>(out.data()), KHashLen) != 1)
    ZoRaise(u"HashPassword"_s);
  return out;
}

}  // namespace
}  // namespace password_hash

QByteArray RandomBytes(int n) {
  QByteArray b(n, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char *>(b.data()), n) != 1) ZoRaise(u"RandomBytes"_s);
  return b;
}

bool SecretEquals(const QByteArray &a, const QByteArray &b) {
  // Lengths go first, as CRYPTO_memcmp reads a.size() bytes from both sides; only the contents,
  // not the lengths, are compared in constant time.
  return a.size() == b.size() && CRYPTO_memcmp(a.constData(), b.constData(), static_cast<size_t>(a.size())) == 0;
}

QString HashPassword(const QString &password) {
  using namespace password_hash;
  const QByteArray salt = RandomBytes(16);
  const QByteArray hash = Scrypt(password.toUtf8(), salt, KN, KR, KP);
  return u"scrypt:%1:%2:%3:%4:%5"_s.arg(KN).arg(KR).arg(KP).arg(
      QString::fromLatin1(salt.toHex()), QString::fromLatin1(hash.toHex()));
}

bool VerifyPassword(const QString &password, const QString &stored) {
  const QStringList f = stored.split(u':');
  if (f.size() != 6 || f[0] != u"scrypt"_s) return false;
  bool okN = false, okR = false, okP = false;
  const uint64_t n = f[1].toULongLong(&okN), r = f[2].toULongLong(&okR), p = f[3].toULongLong(&okP);
  // Parameters come from our own database; bound them all the same.
  if (!okN || !okR || !okP || n < 2 || n > (1u << 20) || r == 0 || r > 32 || p == 0 || p > 16) return false;
  const QByteArray salt = QByteArray::fromHex(f[4].toLatin1());
  const QByteArray hash = QByteArray::fromHex(f[5].toLatin1());
  // fromHex skips characters that are not hexadecimal, so a damaged hash shows up here as a wrong
  // length.
  if (salt.isEmpty() || hash.size() != password_hash::KHashLen) return false;
  return SecretEquals(password_hash::Scrypt(password.toUtf8(), salt, n, r, p), hash);
}

QString NewSessionToken() { return QString::fromLatin1(RandomBytes(32).toHex()); }

bool HasSessionTokenForm(const QString &text) {
  return text.size() == 64 &&
         std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'f'); });
}

QString NewSmsCode() {
  // Rejection sampling keeps the six digits uniform.
  for (;;) {
    const QByteArray b = RandomBytes(4);
    const uint32_t v = static_cast<uint32_t>(static_cast<uchar>(b[0])) << 24 |
                       static_cast<uint32_t>(static_cast<uchar>(b[1])) << 16 |
                       static_cast<uint32_t>(static_cast<uchar>(b[2])) << 8 | static_cast<uchar>(b[3]);
    // Keeping the top 967296 of the 4294967296 values would give the codes 000000 to 967295 one
    // extra chance each.
    if (v >= 4294000000u) continue;  // the largest multiple of 10^6 below 2^32
    return u"%1"_s.arg(v % 1000000, 6, 10, QChar(u'0'));
  }
}

QString NewTemporaryPassword() {
  static constexpr char KAlphabet[] = "23456789abcdefghjkmnpqrstuvwxyz";
  constexpr int KSize = sizeof(KAlphabet) - 1;
  // 31 characters give 256 / 31 * 31 = 248: bytes 248 to 255 are dropped and each character stands
  // for exactly eight byte values.
  constexpr int KLimit = 256 / KSize * KSize;  // rejection keeps the draw uniform
  QString pw;
  while (pw.size() < 10) {
    for (const char c : RandomBytes(16)) {
      const int v = static_cast<uchar>(c);
      if (v < KLimit && pw.size() < 10) pw.append(QLatin1Char(KAlphabet[v % KSize]));
    }
  }
  return pw;
}

QString Sha256Hex(const QString &text) {
  return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex());
}
