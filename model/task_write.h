#pragma once
// The one gate every writer of a task document passes before anything is written: a
// local task file, the service, a raw task file, the wizard's first save and zotool's
// output alike. A document is written only when it would open again: its text within
// what the program reads back, and the document read back as a task by the trial read.
// A refusal writes nothing and says why.
#include <QByteArray>
#include <QString>
#include <nlohmann/json_fwd.hpp>

// What keeps a task document from being written.
enum class TTaskWriteRefusal {
  None,
  TooLarge,    // its text exceeds KMaxInflatedPayload
  Unreadable,  // the reader refuses it
};

// Whether the document reads back as a task (ReadsAsTaskQuietly). False with
// "任务数据不是程序能打开的任务：" and the reader's reason.
bool CheckTaskReadsBack(const nlohmann::ordered_json &jo, QString &error);
// The document text to write as a payload or a raw task file: within KMaxInflatedPayload
// (checked first, as it is cheap) and read back as a task. False with the reason, and
// with its kind in refusal when asked.
bool TaskTextToWrite(const nlohmann::ordered_json &jo, QString &text, QString &error,
                     TTaskWriteRefusal *refusal = nullptr);
// The same, compressed into the task payload (a .jsz file, a service attachment).
bool TaskPayloadToWrite(const nlohmann::ordered_json &jo, QByteArray &payload, QString &error,
                        TTaskWriteRefusal *refusal = nullptr);
