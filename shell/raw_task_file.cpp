/*
 * Reads a task file of JSON text into a JSON object and writes one back. Reading goes from bytes
 * to QString to UTF-8 and then to the parser; writing goes through TaskTextToWrite and then an
 * atomic file write, so a refused document never reaches the file. Both report failure by
 * returning false.
 */
#include "shell/raw_task_file.h"

#include <QStringDecoder>
#include <nlohmann/json.hpp>
#include <string>

#include "common/json_text.h"
#include "model/task_document.h"
#include "model/task_payload.h"
#include "model/task_write.h"

using namespace Qt::StringLiterals;

bool ReadRawTaskFile(const QString &FileName, nlohmann::ordered_json &Jo, QString &Error) {
  QByteArray data;
  if (!ReadWholeFile(FileName, KMaxInflatedPayload, data, Error)) return false;
  std::string utf8;
  {
    // Only a byte order mark is recognised; without one the text is taken as UTF-8.
    const auto bom = QStringConverter::encodingForData(data);
    QStringDecoder decoder(bom.value_or(QStringConverter::Utf8));
    const QString text = decoder.decode(data);
    data = QByteArray();  // one copy of the text at a time
    if (decoder.hasError()) {
      Error = u"文件“%1”不是可读的文本。"_s.arg(FileName);
      return false;
    }
    utf8 = JsonUtf8(text);  // a broken surrogate is the parser's to refuse
  }
  if (!ParseTaskDocumentUtf8(utf8, Jo, Error)) {
    Error = u"文件“%1”不是 JSON 文本：%2"_s.arg(FileName, Error);
    return false;
  }
  return true;
}

bool WriteRawTaskFile(const QString &FileName, const nlohmann::ordered_json &Jo, QString &Error,
                      TTaskWriteRefusal *Refusal) {
  QString text;
  if (!TaskTextToWrite(Jo, text, Error, Refusal)) return false;
  // The byte order mark lets ReadRawTaskFile recognise the text as UTF-16 when it reads the file
  // again.
  QStringEncoder encoder(QStringConverter::Utf16LE, QStringConverter::Flag::WriteBom);
  return WriteFileAtomically(FileName, encoder.encode(text), Error);
}
