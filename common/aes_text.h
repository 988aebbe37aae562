#pragma once
// The text cipher of remembered settings and of some service payloads: a text as a line
// of hexadecimal digits, AES-128 in ECB mode. It is a stored format, fixed byte for
// byte: a 4-byte little-endian plain length, then the code page 936 bytes enciphered
// block by block with the last block zero-filled, all as upper-case hexadecimal.
//
// The format carries no integrity check and ECB hides no repetition: it keeps values
// from a casual look, nothing more. The key is always the caller's, taken from the one
// setting that holds it; no key is built in here.
#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <array>
#include <cstdint>

#include "common/zo_fault.h"

// A deciphering of a byte run that is not a whole number of blocks.
class EAESError : public EZoFault {
public:
  using EZoFault::EZoFault;
};

// A stream that cannot give or take a whole block: "Stream read error" or
// "Stream write error".
class EStreamError : public EZoFault {
public:
  using EZoFault::EZoFault;
};

using TAESKey128 = std::array<uint8_t, 16>;

// The first 16 code page 936 bytes of the key text, zero bytes after a shorter key.
TAESKey128 AesKeyFromText(const QString &keyText);

QString AesEncryptText(const QString &plain, const QString &keyText);
// The plain text up to its first CR LF (or first NUL). Raises EStreamError for fewer
// than 8 digits, EAESError when the enciphered part is no whole number of blocks (also
// when it is empty), EZoFault "HexTextToBytes" for a digit pair that is not hexadecimal.
QString AesDecryptText(const QString &cipher, const QString &keyText);
// The empty text for "00000000" (the encipherment of the empty text); else AesDecryptText.
QString AesDecryptTextOrEmpty(const QString &cipher, const QString &keyText);

// Two upper-case digits per byte.
QString BytesToHexText(const QByteArray &bytes);
// Each pair of digits (either case) as one byte; raises EZoFault "HexTextToBytes" for an
// odd number of digits or a pair that is not hexadecimal.
QByteArray HexTextToBytes(const QString &text);
// Cuts text before its first CR LF; when there is none, before its first NUL.
void CutAtLineEnd(QString &text);

// Count 0: the whole source from its start; else that many bytes from the current
// position, no more than remain. Enciphering zero-fills the last block; deciphering a
// count that is no multiple of 16 raises EAESError "Invalid buffer size for decryption".
void AesEncryptStreamEcb(QIODevice &source, qint64 count, const TAESKey128 &key, QIODevice &dest);
void AesDecryptStreamEcb(QIODevice &source, qint64 count, const TAESKey128 &key, QIODevice &dest);
