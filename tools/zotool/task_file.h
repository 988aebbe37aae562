#pragma once
// Reading the task files zotool's commands take: a task document (.json, UTF-8, maybe
// with a byte-order mark) or a local task file (.jsz).
#include <QString>
#include <nlohmann/json_fwd.hpp>

// False with a message naming the file when it cannot be read or parsed.
bool ReadTaskFile(const QString &name, nlohmann::ordered_json &jo, QString &error);
