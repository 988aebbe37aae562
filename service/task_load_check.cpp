/*
 * Takes an uploaded payload through inflating and parsing, a shape check and a trial read under
 * one process-wide lock, stopping at the first stage that fails, with its message in error.
 */
#include "service/task_load_check.h"

#include <mutex>
#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "model/task_payload.h"
#include "service/task_shape.h"

using namespace Qt::StringLiterals;

namespace task_load_check {
namespace {

std::mutex GTrialReads;

}  // namespace
}  // namespace task_load_check

bool CheckTaskLoads(const nlohmann::ordered_json &jo, QString &error) {
  using namespace task_load_check;
  std::lock_guard<std::mutex> one(GTrialReads);
  QString why;
  if (ReadsAsTaskQuietly(jo, why)) return true;
  error = u"任务数据不是程序能打开的任务：%1"_s.arg(why);
  return false;
}

bool CheckTaskPayload(const QByteArray &payload, qsizetype maxInflated, QString &error) {
  nlohmann::ordered_json jo;
  QString why;
  if (!ZipAttachmentToJson(payload, jo, why, maxInflated)) {
    error = u"任务数据无法读取：%1"_s.arg(why);
    return false;
  }
  // The && keeps a document of the wrong shape away from the trial read and its lock.
  return CheckTaskShape(jo, error) && CheckTaskLoads(jo, error);
}
