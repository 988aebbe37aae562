/*
 * Turns a task document into text, or into a compressed payload made from that text. Control runs
 * down a chain: the payload needs the text, and the text must pass the size check before the trial
 * read of the JSON value.
 */
#include "model/task_write.h"

#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "model/task_payload.h"

using namespace Qt::StringLiterals;

bool CheckTaskReadsBack(const nlohmann::ordered_json &jo, QString &error) {
  QString why;
  if (ReadsAsTaskQuietly(jo, why)) return true;
  error = u"任务数据不是程序能打开的任务：%1"_s.arg(why);
  return false;
}

bool TaskTextToWrite(const nlohmann::ordered_json &jo, QString &text, QString &error,
                     TTaskWriteRefusal *refusal) {
  TTaskWriteRefusal kind = TTaskWriteRefusal::None;
  text = JsonToDocumentText(jo);
  if (!CheckDocumentTextSize(text, error)) kind = TTaskWriteRefusal::TooLarge;
  else if (!CheckTaskReadsBack(jo, error)) kind = TTaskWriteRefusal::Unreadable;
  if (refusal) *refusal = kind;
  if (kind == TTaskWriteRefusal::None) return true;
  // A refused text is emptied, so a caller that ignores the result holds nothing to write.
  text.clear();
  return false;
}

bool TaskPayloadToWrite(const nlohmann::ordered_json &jo, QByteArray &payload, QString &error,
                        TTaskWriteRefusal *refusal) {
  payload.clear();
  QString text;
  if (!TaskTextToWrite(jo, text, error, refusal)) return false;
  payload = JsonTextToZipPayload(text);
  return true;
}
