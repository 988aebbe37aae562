#pragma once
// Secrets of the local service at rest: passwords as salted scrypt hashes, session
// tokens and SMS codes as SHA-256 digests. Nothing here keeps a secret in the clear.
#include <QByteArray>
#include <QString>

// "scrypt:N:r:p:SALT:HASH" with hexadecimal salt and hash.
QString HashPassword(const QString &password);
// Constant-time comparison against a stored hash; false for a malformed one.
bool VerifyPassword(const QString &password, const QString &stored);

// n random bytes from the system's cryptographic generator.
QByteArray RandomBytes(int n);
// A new session token: 32 random bytes as hexadecimal.
QString NewSessionToken();
// Whether a text has the form of a session token.
bool HasSessionTokenForm(const QString &text);
// A six-digit code, uniformly drawn.
QString NewSmsCode();
// A temporary password of ten characters, uniformly drawn from letters and digits that
// cannot be mistaken for one another when read from a phone.
QString NewTemporaryPassword();
// Hexadecimal SHA-256 of the UTF-8 text.
QString Sha256Hex(const QString &text);
// Constant-time equality of two byte strings.
bool SecretEquals(const QByteArray &a, const QByteArray &b);
