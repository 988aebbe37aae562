#pragma once
// Archive files (".zos"): one task in the compressed payload form, byte for byte as the
// service delivers it. An archive to import is outside input: it is read whole up to a
// size limit, inflated up to the payload limit, parsed and read as a task before its
// bytes are sent anywhere.
#include <QByteArray>
#include <QString>

// Largest archive file read for import (the compressed bytes).
inline constexpr qsizetype KMaxArchiveFileSize = 64 * 1024 * 1024;

// The file's bytes when they hold a readable task; false with the reason otherwise.
bool ReadArchiveFile(const QString &FileName, QByteArray &Payload, QString &Error);
// Whether a payload holds a task document that reads as a task (the current task stays
// current); false with the reason.
bool CheckTaskPayload(const QByteArray &Payload, QString &Error);
