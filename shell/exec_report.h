#pragma once
// The reporter that tells the online service about an operation on a task (ISr.ExecInst
// with the account, the client's location, the task name and a note). The core hands it
// the task name and the note only: the account is read here, when the report is made,
// and lives only in the report. Reports are sent one after another on a worker thread,
// with a short network time-out, so that the caller never waits for the service; their
// answers and failures are dropped and nothing about them is logged.
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "common/exec_reporter.h"

struct TExecReport {
  QString UserCode;
  QString PW;
  QString CIPC;
  QString InstName;
  QString Note;
};

class TServiceExecReporter final : public TExecReporter {
public:
  using TSender = std::function<void(const TExecReport &)>;
  using TAccount = std::function<void(TExecReport &)>;  // fills UserCode, PW, CIPC

  // Pending reports beyond this are dropped: the service is a courtesy, not a queue.
  static constexpr size_t KMaxPending = 16;

  // Defaults: the account of the logged-in user; a fresh service interface per report
  // with a time-out of KSendTimeoutMs for a remote service.
  explicit TServiceExecReporter(TSender Sender = {}, TAccount Account = {});
  // Waits up to KStopWaitMs for the report being sent, then leaves it behind.
  ~TServiceExecReporter() override;
  TServiceExecReporter(const TServiceExecReporter &) = delete;
  TServiceExecReporter &operator=(const TServiceExecReporter &) = delete;

  void ReportExec(const QString &InstName, const QString &Note) override;
  // Waits until every queued report has been handled or TimeoutMs passed; true when none
  // is left.
  bool Flush(int TimeoutMs);

  static constexpr long KSendTimeoutMs = 15000;
  static constexpr int KStopWaitMs = 2000;

private:
  struct TState;
  void Run();

  TSender FSender;
  TAccount FAccount;
  std::shared_ptr<TState> FState;
  std::thread FWorker;
};

// Installs one reporter for the program's life as the core's reporter.
void InstallExecReporter();
