#include "tools/zotool/task_file.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "model/task_document.h"
#include "model/task_payload.h"

using namespace Qt::StringLiterals;

bool ReadTaskFile(const QString &name, nlohmann::ordered_json &jo, QString &error) {
  constexpr qsizetype KMaxTaskFile = 256 * 1024 * 1024;
  if (name.endsWith(u".jsz"_s, Qt::CaseInsensitive)) return LoadZipJsonFile(name, jo, error);
  QByteArray data;
  if (!ReadWholeFile(name, KMaxTaskFile, data, error)) return false;
  std::string_view text(data.constData(), static_cast<size_t>(data.size()));
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (ParseTaskDocumentUtf8(text, jo, error)) return true;
  error = u"任务文件“%1”已损坏：%2"_s.arg(name, error);
  return false;
}

bool IsTaskFileName(const QString &name) {
  return name.endsWith(u".json"_s, Qt::CaseInsensitive) || name.endsWith(u".jsz"_s, Qt::CaseInsensitive);
}

bool WriteTaskFile(const QString &name, const nlohmann::ordered_json &jo, QString &error) {
  const QByteArray data = name.endsWith(u".jsz"_s, Qt::CaseInsensitive) ? JsonToZipAttachment(jo)
                                                                         : JsonToDocumentText(jo).toUtf8();
  return WriteFileAtomically(name, data, error);
}
