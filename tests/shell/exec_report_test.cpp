// The reporter of operations to the online service: it never holds up or fails the
// caller, sends the account it reads at the time of the report, and drops what the
// service cannot take.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "common/exec_reporter.h"
#include "shell/exec_report.h"
#include "shell/isr.h"

using namespace Qt::StringLiterals;

namespace exec_report_test {

// A service that answers only when the test lets it.
struct TGate {
  std::mutex Lock;
  std::condition_variable Cv;
  bool Open = false;
  std::vector<TExecReport> Sent;
  void Let() {
    std::lock_guard<std::mutex> g(Lock);
    Open = true;
    Cv.notify_all();
  }
  // A reporter that held up its caller would wait here for ever: after ten seconds the
  // gate opens for good and the test fails, saying so.
  void Wait() {
    std::unique_lock<std::mutex> g(Lock);
    if (Cv.wait_for(g, std::chrono::seconds(10), [this] { return Open; })) return;
    Open = true;
    ADD_FAILURE() << "the service was held 10 s without the test letting it answer";
  }
};

void Account(TExecReport &r) {
  r.UserCode = u"wang"_s;
  r.PW = u"token"_s;
  r.CIPC = u"本机"_s;
}

TEST(ExecReport, TheCallerDoesNotWaitForTheService) {
  TGate gate;
  TServiceExecReporter reporter(
      [&gate](const TExecReport &r) {
        gate.Wait();
        std::lock_guard<std::mutex> g(gate.Lock);
        gate.Sent.push_back(r);
      },
      &Account);
  reporter.ReportExec(u"高一排课"_s, u"呼叫课子数128"_s);  // returns while the service hangs
  EXPECT_FALSE(reporter.Flush(50));
  gate.Let();
  ASSERT_TRUE(reporter.Flush(5000));
  ASSERT_EQ(gate.Sent.size(), 1u);
  const TExecReport &r = gate.Sent[0];
  EXPECT_EQ(r.UserCode, u"wang"_s);
  EXPECT_EQ(r.PW, u"token"_s);
  EXPECT_EQ(r.CIPC, u"本机"_s);
  EXPECT_EQ(r.InstName, u"高一排课"_s);
  EXPECT_EQ(r.Note, u"呼叫课子数128"_s);
}

TEST(ExecReport, FailuresAreDroppedAndLaterReportsStillGo) {
  std::atomic<int> calls{0};
  TServiceExecReporter reporter(
      [&calls](const TExecReport &) {
        if (++calls == 1) throw ESrTransportError(u"无法连接服务"_s);
      },
      &Account);
  SetExecReporter(&reporter);
  ReportExecQuietly(u"a"_s, u"1"_s);
  ReportExecQuietly(u"a"_s, u"2"_s);
  SetExecReporter(nullptr);
  ASSERT_TRUE(reporter.Flush(5000));
  EXPECT_EQ(calls.load(), 2);
}

TEST(ExecReport, ReportsBeyondTheQueueAreDropped) {
  TGate gate;
  std::atomic<int> calls{0};
  TServiceExecReporter reporter(
      [&](const TExecReport &) {
        gate.Wait();
        ++calls;
      },
      &Account);
  for (size_t i = 0; i < TServiceExecReporter::KMaxPending + 10; ++i) reporter.ReportExec(u"a"_s, u"n"_s);
  gate.Let();
  ASSERT_TRUE(reporter.Flush(5000));
  // The one on the wire when the queue filled, plus a full queue.
  EXPECT_LE(calls.load(), static_cast<int>(TServiceExecReporter::KMaxPending) + 1);
  EXPECT_GE(calls.load(), static_cast<int>(TServiceExecReporter::KMaxPending));
}

TEST(ExecReport, WithoutAnInstalledReporterNothingHappens) {
  SetExecReporter(nullptr);
  EXPECT_NO_THROW(ReportExecQuietly(u"a"_s, u"b"_s));
}

}  // namespace exec_report_test
