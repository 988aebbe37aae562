#pragma once
// Secrets kept at rest by the program (a remembered password): AES-256-GCM under a key of
// the installation, so the text is neither readable nor changeable without that key. A
// sealed text is "Z1:" followed by upper-case hexadecimal of the 12-byte nonce, the
// enciphered UTF-8 and the 16-byte tag; the prefix tells it from the older cipher text,
// which is hexadecimal digits only.
#include <QByteArray>
#include <QString>

inline constexpr char16_t KSealedTextPrefix[] = u"Z1:";

// 32 bytes from the system's cryptographic generator.
QByteArray NewSealKey();

// A fresh nonce on every call, so equal texts seal differently.
QString SealText(const QString &plain, const QByteArray &key);
// False when sealed is not a sealed text, was sealed under another key or was changed.
bool OpenSealedText(const QString &sealed, const QByteArray &key, QString &plain);
bool IsSealedText(const QString &text);
