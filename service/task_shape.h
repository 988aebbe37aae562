#pragma once
// Whether an uploaded JSON value reads as a task document: an object with every
// required key, every known top-level key of its JSON type, and the school kind and the
// regular run mode among their names. The service cannot load the task itself (the task
// model keeps one current task for the whole process, and calls run on several
// threads), so this is what it can check of an upload before storing it.
#include <QString>
#include <nlohmann/json_fwd.hpp>

// False with a message naming the first key at fault.
bool CheckTaskShape(const nlohmann::ordered_json &jo, QString &error);
