#pragma once
// Whether an uploaded JSON value reads as a task document: an object with every
// required key, every known top-level key of its JSON type, and the school kind and the
// regular run mode among their names. The first check of an upload, cheap and naming the
// key at fault, before the program's reader reads it whole (task_load_check.h).
#include <QString>
#include <nlohmann/json_fwd.hpp>

// False with a message naming the first key at fault.
bool CheckTaskShape(const nlohmann::ordered_json &jo, QString &error);
