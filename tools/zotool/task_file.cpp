/*
 * Moves task documents between disk and JSON, choosing the format by file name: a .jsz goes
 * through the payload functions, any other name is treated as JSON text. Reading and writing share
 * one size limit for JSON.
 */
#include "tools/zotool/task_file.h"

#include <nlohmann/json.hpp>
#include <string_view>

#include "model/task_document.h"
#include "model/task_payload.h"
#include "model/task_write.h"

using namespace Qt::StringLiterals;

namespace {
// The largest task document (.json) read; a .jsz is held to the payload limit.
constexpr qsizetype KMaxJsonTaskFile = 256 * 1024 * 1024;
}  // namespace

bool ReadTaskFile(const QString &name, nlohmann::ordered_json &jo, QString &error) {
  if (name.endsWith(u".jsz"_s, Qt::CaseInsensitive)) return LoadZipJsonFile(name, jo, error);
  QByteArray data;
  if (!ReadWholeFile(name, KMaxJsonTaskFile, data, error)) return false;
  // A view into data without a copy, so data must outlive the parse.
  std::string_view text(data.constData(), static_cast<size_t>(data.size()));
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  if (ParseTaskDocumentUtf8(text, jo, error)) return true;
  // error goes in as the parser's detail and comes out as the full message. Passing both to one
  // arg call keeps a "%2" inside the file name from being replaced.
  error = u"任务文件“%1”已损坏：%2"_s.arg(name, error);
  return false;
}

bool IsTaskFileName(const QString &name) {
  return name.endsWith(u".json"_s, Qt::CaseInsensitive) || name.endsWith(u".jsz"_s, Qt::CaseInsensitive);
}

bool WriteTaskFile(const QString &name, const nlohmann::ordered_json &jo, QString &error) {
  // What ReadTaskFile would refuse as too large, or the reader as a task, is never written.
  QByteArray data;
  if (name.endsWith(u".jsz"_s, Qt::CaseInsensitive)) {
    if (!TaskPayloadToWrite(jo, data, error)) return false;
  } else {
    data = JsonToDocumentText(jo).toUtf8();
    // Measured after the UTF-8 conversion, because the limit counts bytes, not characters.
    if (data.size() > KMaxJsonTaskFile) {
      error = u"任务过大：文档有 %1 字节，超过能读入的 %2 MB 上限，未写出“%3”。"_s.arg(data.size())
                  .arg(KMaxJsonTaskFile / (1024 * 1024))
                  .arg(name);
      return false;
    }
    if (!CheckTaskReadsBack(jo, error)) return false;
  }
  return WriteFileAtomically(name, data, error);
}
