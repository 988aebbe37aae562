#pragma once
// Reading the task files zotool's commands take: a task document (.json, UTF-8, maybe
// with a byte-order mark) or a local task file (.jsz).
#include <QString>
#include <nlohmann/json_fwd.hpp>

// False with a message naming the file when it cannot be read or parsed.
bool ReadTaskFile(const QString &name, nlohmann::ordered_json &jo, QString &error);
// A name ending in .json or .jsz (case-insensitive).
bool IsTaskFileName(const QString &name);
// Writes the document as a .jsz payload or as .json text, by the name's extension,
// atomically. False with a message, the file untouched, when it cannot be written or
// ReadTaskFile would refuse it as too large.
bool WriteTaskFile(const QString &name, const nlohmann::ordered_json &jo, QString &error);
