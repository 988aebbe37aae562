#include "shell/archive_file.h"

#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "model/task_payload.h"

using namespace Qt::StringLiterals;

bool CheckTaskPayload(const QByteArray &Payload, QString &Error) {
  nlohmann::ordered_json jo;
  if (!ZipAttachmentToJson(Payload, jo, Error)) return false;
  if (!jo.is_object()) {
    Error = u"内容不是排课任务。"_s;
    return false;
  }
  QString why;
  if (ReadsAsTaskQuietly(jo, why)) return true;
  Error = u"内容不是可读的排课任务：%1"_s.arg(why);
  return false;
}

bool ReadArchiveFile(const QString &FileName, QByteArray &Payload, QString &Error) {
  QByteArray data;
  if (!ReadWholeFile(FileName, KMaxArchiveFileSize, data, Error)) return false;
  if (!CheckTaskPayload(data, Error)) return false;
  Payload = std::move(data);
  return true;
}
