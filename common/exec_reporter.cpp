#include "common/exec_reporter.h"

namespace exec_reporter {
namespace {

class TNoExecReporter final : public TExecReporter {
public:
  void ReportExec(const QString &, const QString &) override {}
};

TNoExecReporter GNone;
TExecReporter *GReporter = nullptr;

}  // namespace
}  // namespace exec_reporter

TExecReporter &GetExecReporter() { return exec_reporter::GReporter ? *exec_reporter::GReporter : exec_reporter::GNone; }

TExecReporter *SetExecReporter(TExecReporter *r) {
  TExecReporter *old = exec_reporter::GReporter;
  exec_reporter::GReporter = r;
  return old;
}

void ReportExecQuietly(const QString &InstName, const QString &Note) {
  try {
    GetExecReporter().ReportExec(InstName, Note);
  } catch (...) {
    // The report is a courtesy to the service: a failure must not fail the operation.
  }
}
