#pragma once
// The service stores only what the program opens: an upload that passes the shape check
// is read as a task by the program's own reader (ReadsAsTask) before it is stored.
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>

// False with the reader's message. Trial reads run one at a time: the task model keeps
// one current task for the whole process, and the service serves on several threads.
// Inside the program (the in-process service, on the window thread) the user's current
// task is current again afterwards, and the reader's notices are held back: the service
// shows no window.
bool CheckTaskLoads(const nlohmann::ordered_json &jo, QString &error);

// The whole check of an uploaded payload on the calling thread: inflated (to at most
// maxInflated bytes) and parsed, its shape checked (task_shape.h) and read as a task
// (CheckTaskLoads). It takes many times the payload's size while it runs, and a task
// whose calendar has many periods and many classes, teachers or venues takes more than
// its size tells. False with the message.
bool CheckTaskPayload(const QByteArray &payload, qsizetype maxInflated, QString &error);
