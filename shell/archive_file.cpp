/*
 * Checks an archive in order of cost: size-limited read, unpacking to JSON, a test for an object,
 * then a trial read as a task.
 */
#include "shell/archive_file.h"

#include <nlohmann/json.hpp>

#include "model/task_payload.h"
#include "model/task_write.h"

using namespace Qt::StringLiterals;

bool CheckTaskPayload(const QByteArray &Payload, QString &Error) {
  nlohmann::ordered_json jo;
  if (!ZipAttachmentToJson(Payload, jo, Error)) return false;
  if (!jo.is_object()) {
    Error = u"内容不是排课任务。"_s;
    return false;
  }
  return CheckTaskReadsBack(jo, Error);
}

bool ReadArchiveFile(const QString &FileName, QByteArray &Payload, QString &Error) {
  QByteArray data;
  if (!ReadWholeFile(FileName, KMaxArchiveFileSize, data, Error)) return false;
  if (!CheckTaskPayload(data, Error)) return false;
  // Filled only after both checks, so a failure leaves the caller's Payload alone.
  Payload = std::move(data);
  return true;
}
