#include "shell/exec_report.h"

#include <chrono>

#include "shell/client_globals.h"
#include "shell/service_client.h"
#include "shell/sr_transport.h"

using namespace Qt::StringLiterals;

struct TServiceExecReporter::TState {
  std::mutex Lock;
  std::condition_variable Wake;  // a report queued, or stop
  std::condition_variable Idle;  // the queue ran empty
  std::deque<TExecReport> Queue;
  bool Busy = false;
  bool Stop = false;
};

namespace exec_report {
namespace {

void SendToService(const TExecReport &r) {
  const QString root = ServiceAddress().Root;
  // A remote service gets its own transport with a short time-out; the embedded one
  // answers in-process.
  std::unique_ptr<ISr> sr = root.isEmpty()
                                ? GetISr()
                                : GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(root), TServiceExecReporter::KSendTimeoutMs));
  sr->ExecInst(r.UserCode, r.PW, r.CIPC, r.InstName, r.Note);
}

void LoggedInAccount(TExecReport &r) {
  r.UserCode = GUserCode;
  r.PW = GPassword;
  r.CIPC = GClientIPCity;
}

}  // namespace
}  // namespace exec_report

TServiceExecReporter::TServiceExecReporter(TSender Sender, TAccount Account)
    : FSender(Sender ? std::move(Sender) : TSender(&exec_report::SendToService)),
      FAccount(Account ? std::move(Account) : TAccount(&exec_report::LoggedInAccount)),
      FState(std::make_shared<TState>()) {
  FWorker = std::thread([this] { Run(); });
}

TServiceExecReporter::~TServiceExecReporter() {
  {
    std::lock_guard<std::mutex> g(FState->Lock);
    FState->Stop = true;
    FState->Queue.clear();  // what was not sent yet is not sent
  }
  FState->Wake.notify_all();
  const bool done = Flush(KStopWaitMs);
  if (done) {
    FWorker.join();
  } else {
    // A report still on the wire: it ends by its own time-out. The worker only touches
    // the shared state and its own copy of the sender from here on.
    FWorker.detach();
  }
}

void TServiceExecReporter::ReportExec(const QString &InstName, const QString &Note) {
  TExecReport r;
  FAccount(r);
  r.InstName = InstName;
  r.Note = Note;
  {
    std::lock_guard<std::mutex> g(FState->Lock);
    if (FState->Stop || FState->Queue.size() >= KMaxPending) return;
    FState->Queue.push_back(std::move(r));
  }
  FState->Wake.notify_one();
}

bool TServiceExecReporter::Flush(int TimeoutMs) {
  std::unique_lock<std::mutex> g(FState->Lock);
  return FState->Idle.wait_for(g, std::chrono::milliseconds(TimeoutMs),
                               [this] { return FState->Queue.empty() && !FState->Busy; });
}

void TServiceExecReporter::Run() {
  // Copies: after a detach the reporter object may be gone.
  const std::shared_ptr<TState> state = FState;
  const TSender send = FSender;
  for (;;) {
    TExecReport r;
    {
      std::unique_lock<std::mutex> g(state->Lock);
      state->Wake.wait(g, [&] { return state->Stop || !state->Queue.empty(); });
      if (state->Queue.empty()) {
        state->Idle.notify_all();
        return;
      }
      r = std::move(state->Queue.front());
      state->Queue.pop_front();
      state->Busy = true;
    }
    try {
      send(r);
    } catch (...) {
      // Dropped without a trace: the report carries the account.
    }
    {
      std::lock_guard<std::mutex> g(state->Lock);
      state->Busy = false;
      if (state->Queue.empty()) state->Idle.notify_all();
    }
  }
}

void InstallExecReporter() {
  static TServiceExecReporter reporter;
  SetExecReporter(&reporter);
}
