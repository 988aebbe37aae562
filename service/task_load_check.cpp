#include "service/task_load_check.h"

#include <mutex>

#include "common/notifier.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace task_load_check {
namespace {

class TQuietNotifier final : public TNotifier {
public:
  void Notify(TNotifyKind, const QString &, const QString &) override {}
};

// Installs a quiet notifier for a scope, the one before in force again after.
class TQuietScope {
public:
  TQuietScope() : FBefore(SetNotifier(&FQuiet)) {}
  ~TQuietScope() { SetNotifier(FBefore); }
  TQuietScope(const TQuietScope &) = delete;
  TQuietScope &operator=(const TQuietScope &) = delete;

private:
  TQuietNotifier FQuiet;
  TNotifier *FBefore;
};

std::mutex GTrialReads;

}  // namespace
}  // namespace task_load_check

bool CheckTaskLoads(const nlohmann::ordered_json &jo, QString &error) {
  using namespace task_load_check;
  std::lock_guard<std::mutex> one(GTrialReads);
  TQuietScope quiet;
  QString why;
  if (ReadsAsTask(jo, why)) return true;
  error = u"任务数据不是程序能打开的任务：%1"_s.arg(why);
  return false;
}
