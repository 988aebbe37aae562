#pragma once
// One backend of the contract tests: a local service over a fresh data folder, reached
// either in-process or through zo-service on a loopback port. The same test bodies run
// against both, so both transports must give identical results.
#include <gtest/gtest.h>

#include <QProcess>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>

#include "service/local_service.h"
#include "shell/isr.h"
#include "shell/sr_transport.h"

// Texts in failure messages as text.
inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

enum class TTransportKind { InProc, Loopback };

// Every setting has a default initializer, so a test names only those it changes:
// TBackendOptions{.SmsCodeLifetimeSeconds = 0}.
struct TBackendOptions {
  int SmsCodeLifetimeSeconds = 300;
  qsizetype MaxAttachmentBytes = 64 * 1024 * 1024;
  qsizetype MaxInflatedBytes = TLocalServiceOptions().MaxInflatedBytes;
  TServiceLimits Limits{};
  QStringList ServerArguments{};  // further settings of zo-service (Loopback only)
  QString TaskCheckProgram{};     // checks uploads apart (InProc only; zo-service checks with itself)
};

// The command line that gives zo-service these settings.
QStringList ServiceArguments(const TBackendOptions &options);

class TBackend {
public:
  TBackend(TTransportKind kind, TBackendOptions options = {});
  ~TBackend();
  // Stops the service and starts it again over the same data folder, as after a reboot:
  // what it kept only in memory is gone.
  void Restart();

  // A fresh interface for one call, as the program makes them.
  std::unique_ptr<ISr> Sr() const;
  // The same from another machine, stood in for by another loopback address
  // ("127.0.0.2" and up): over a socket bound to it, or in-process under it.
  std::unique_ptr<ISr> SrFrom(const QString &address) const;
  TSrTransport &Transport() const { return *FTransport; }
  // The library over the same data folder: accounts, the SMS outbox, the logs.
  TLocalService &Admin() const { return *FAdmin; }
  QString DataFolder() const { return FDir.path(); }
  QString Root() const { return FRoot; }
  int Port() const;
  qint64 ServerPid() const { return FServer ? FServer->processId() : 0; }
  TTransportKind Kind() const { return FKind; }
  // The six digits of the last SMS sent to the number.
  QString LastCode(const QString &mobile) const;

private:
  void Open();
  void Close();

  TTransportKind FKind;
  TBackendOptions FOptions;
  QTemporaryDir FDir;
  std::shared_ptr<TLocalService> FAdmin;
  std::shared_ptr<TSrTransport> FTransport;
  std::unique_ptr<QProcess> FServer;
  QString FRoot;
};

// Calls from address to the service served at root (a TSoapHttpServer of the test's own).
std::unique_ptr<ISr> SrFromTo(const QString &root, const QString &address);

// A request envelope written by hand, as another client might: the operation's element,
// in the interface's namespace, holding inner.
QByteArray HandEnvelope(const QByteArray &operation, const QByteArray &inner);

// A real task document (the two-week small school) as the compressed payload.
QByteArray SmallSchoolPayload();
// The same task with another class weight: a changed document.
QByteArray ChangedPayload(const QByteArray &payload);
// The small school with a remark of chars random ideographs (seeded), which hardly
// compress: a payload of about 1.8 bytes a character.
QByteArray RemarkPayload(int chars, int seed = 11);

// Runs what one of a test's threads does: whatever it raises fails the test, named by
// what, rather than ending the test program.
void RunReporting(const char *what, const std::function<void()> &body);

// Adds an account through the administration path; fails the test when refused.
void AddUser(TBackend &b, const QString &code, const QString &password, const QString &mobile = {},
             int capacity = 20, bool forceSubmitMP = false);

class ContractTest : public ::testing::TestWithParam<TTransportKind> {
protected:
  std::unique_ptr<TBackend> Start(TBackendOptions options = {}) {
    return std::make_unique<TBackend>(GetParam(), options);
  }
};

std::string TransportName(const ::testing::TestParamInfo<TTransportKind> &info);
