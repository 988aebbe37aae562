#pragma once
// Checks on downloaded files before they are trusted: a SHA-256 digest and a detached
// Ed25519 signature against a public key the program carries.
#include <QByteArray>
#include <QString>

// The raw 32-byte Ed25519 key that signs the program's updates. It is a setting of the
// build (ZO_UPDATE_PUBLIC_KEY, base64), so a distributor puts in the key whose private
// half it keeps; the default's private half is not kept anywhere, so a build left at the
// default accepts no update at all.
QByteArray DefaultUpdatePublicKey();

// True when signature (64 bytes) is publicKey's (32 bytes) Ed25519 signature of message.
// Any malformed input gives false.
bool VerifyEd25519(const QByteArray &message, const QByteArray &signature, const QByteArray &publicKey);

// The file's SHA-256 as 64 lower-case hexadecimal digits; empty when it cannot be read.
QString FileSha256Hex(const QString &fileName);
