#pragma once
// The compressed task payload: the one byte form in which a task travels, as a local
// task file (.jsz), an archive file and a service attachment. It is the document text
// as UTF-16LE with a byte-order mark, compressed as one zlib stream at the default level.
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "common/json_text.h"

// Largest inflated payload accepted, by the program and (unless told otherwise) by the
// service alike: a task file is outside input, and a hostile one must not exhaust memory.
// A generated school of 150 classes and 300 teachers inflates to 2.8 MiB, so this leaves
// room for several times that. A raw task file (.zo), the same text uncompressed, is held
// to it too.
inline constexpr qsizetype KMaxInflatedPayload = 16 * 1024 * 1024;

// The document text the way the task document is written: indented, non-ASCII as itself.
QString JsonToDocumentText(const nlohmann::ordered_json &jo);

QByteArray JsonTextToZipPayload(const QString &text);
QByteArray JsonToZipAttachment(const nlohmann::ordered_json &jo);

// Whether a document text, as UTF-16 with its byte-order mark (the payload inflated, a
// raw task file), stays within KMaxInflatedPayload: past it the program would write a
// task it refuses to open. False with a message giving the size and what to do.
bool CheckDocumentTextSize(const QString &text, QString &error);
// The payload of a document within CheckDocumentTextSize, without reading it back:
// writers go through TaskPayloadToWrite (model/task_write.h), which also reads it back.
bool JsonToTaskPayload(const nlohmann::ordered_json &jo, QByteArray &payload, QString &error);

// Inflates one zlib stream whole; false with a message when it is not zlib data, ends
// early, is followed by further bytes, or inflates past maxInflated bytes.
bool InflatePayload(const QByteArray &in, QByteArray &out, QString &error,
                    qsizetype maxInflated = KMaxInflatedPayload);
// Inflates and decodes a payload into its text; false with a message on bad data or
// when it inflates to more than maxInflated bytes.
bool ZipPayloadToJsonText(const QByteArray &payload, QString &text, QString &error,
                          qsizetype maxInflated = KMaxInflatedPayload);
// Inflates and decodes a payload into the UTF-8 text of its JSON, chunk by chunk: the
// UTF-16 text is never held whole. False with a message as ZipPayloadToJsonText.
bool ZipPayloadToUtf8(const QByteArray &payload, std::string &utf8, QString &error,
                      qsizetype maxInflated = KMaxInflatedPayload);
// Inflates and parses a task document (ParseTaskDocumentUtf8); false with a message when
// the data does not inflate or parse, or holds more than a task can.
bool ZipAttachmentToJson(const QByteArray &payload, nlohmann::ordered_json &jo, QString &error,
                         qsizetype maxInflated = KMaxInflatedPayload);
// Reads a local task file (.jsz): as ZipAttachmentToJson, the message naming the file; one
// that inflates past KMaxInflatedPayload is refused as too large as soon as it does.
bool LoadZipJsonFile(const QString &fileName, nlohmann::ordered_json &jo, QString &error);


// Reads a whole file, refusing one larger than maxSize.
bool ReadWholeFile(const QString &fileName, qsizetype maxSize, QByteArray &data, QString &error);
// Writes a file through a temporary beside it, renamed over the old one on success, so a
// failed save never destroys the previous file.
bool WriteFileAtomically(const QString &fileName, const QByteArray &data, QString &error);
