#pragma once
// Raw task documents (".zo"): the task document as indented UTF-16LE text with a
// byte-order mark, uncompressed, for looking into a task by hand.
#include <QString>
#include <nlohmann/json_fwd.hpp>

enum class TTaskWriteRefusal;

// Reads and parses the text (UTF-16 by its byte-order mark, else UTF-8), refusing a file
// larger than the largest payload; false with the reason.
bool ReadRawTaskFile(const QString &FileName, nlohmann::ordered_json &Jo, QString &Error);
// Writes the document atomically; false with the reason, the file untouched. A document
// that would not open again (TaskTextToWrite: too large, or refused by the reader) is
// refused, with the kind in Refusal when asked.
bool WriteRawTaskFile(const QString &FileName, const nlohmann::ordered_json &Jo, QString &Error,
                      TTaskWriteRefusal *Refusal = nullptr);
