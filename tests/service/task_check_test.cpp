// zo-service checks uploads one at a time, each in a process of its own held to a memory
// limit: a task whose reading takes more is refused while the service's own memory stays
// as it was, an upload waiting for its turn holds no turn that a load needs, and a turn
// given back goes to another account before the next of the same.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <thread>

#include "model/task_payload.h"
#include "service/http_server.h"
#include "service/task_check_process.h"
#include "shell/isr.h"
#include "tests/service/contract_fixture.h"
#include "tests/service/raw_http.h"

using namespace Qt::StringLiterals;

namespace task_check_test {

const QString KPassword = u"密码"_s;

// The small school with a calendar of 7 days of 100 periods and as many more teachers,
// without plan items: a few kilobytes of payload that the program takes about a third of
// a megabyte per teacher to read (more under the sanitizers), as it makes cells for
// every period of every teacher.
QByteArray HeavyPayload(int teachers) {
  nlohmann::ordered_json jo;
  QString error;
  if (!ZipAttachmentToJson(SmallSchoolPayload(), jo, error)) throw std::runtime_error("payload unreadable");
  constexpr int KDays = 7, KPeriods = 100;
  nlohmann::ordered_json &c = jo["Calen"];
  QStringList ids, titles;
  for (int d = 1; d <= KDays; ++d) ids << QString::number(d), titles << u"第%1天"_s.arg(d);
  c["天数"] = KDays;
  c["DayIDs"] = ids.join(u',').toStdString();
  c["DayTitles"] = titles.join(u',').toStdString();
  c["早节数"] = c["上午节数"] = c["下午节数"] = c["晚节数"] = KPeriods / 4;
  c["上午补课日次"] = c["下午补课日次"] = std::string(KDays, '0');
  c["作息时间"] = QStringList(KDays, QString(KPeriods, u'1')).join(u',').toStdString();
  const nlohmann::ordered_json first = jo["Teachers"][0];
  for (int i = 0; i < teachers; ++i) {
    nlohmann::ordered_json t = first;
    t["Name"] = u"加%1"_s.arg(i).toStdString();
    jo["Teachers"].push_back(t);
  }
  jo["Elems"] = jo["Patts"] = nlohmann::ordered_json::array();
  return JsonToZipAttachment(jo);
}

// The process's resident memory, in bytes, as its memory map counts it (the figures of
// its status are approximate).
qint64 Resident(qint64 pid) {
  QFile f(u"/proc/%1/smaps_rollup"_s.arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  static const QRegularExpression figure(u"^Rss:\\s*(\\d+)"_s, QRegularExpression::MultilineOption);
  return figure.match(QString::fromLatin1(f.readAll())).captured(1).toLongLong() * 1024;
}

// The process's resident memory at its highest while run runs, looked at over and over.
qint64 MostResidentWhile(qint64 pid, const std::function<void()> &run) {
  std::atomic<bool> done{false};
  qint64 most = Resident(pid);
  std::thread watch([&] {
    while (!done) {
      most = std::max(most, Resident(pid));
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  run();
  done = true;
  watch.join();
  return std::max(most, Resident(pid));
}

bool Upload(const TBackend &b, const QString &from, const QString &account, const QString &name,
            const QByteArray &payload, QString &answer) {
  return b.SrFrom(from)->NewInst(account, KPassword, {}, name, true, u"新建任务"_s, payload, answer);
}

}  // namespace task_check_test

using namespace task_check_test;

// A task that takes the program hundreds of megabytes to read is checked and stored while
// the service's own memory stays as it was: the check ran in a process of its own.
TEST(TaskChecks, AnUploadIsCheckedInAProcessOfItsOwn) {
  TBackendOptions o;
  // The check takes as long as a slow machine needs.
  o.ServerArguments = {u"--task-check-seconds"_s, u"3600"_s};
  TBackend b(TTransportKind::Loopback, o);
  AddUser(b, u"chen"_s, KPassword);
  QString answer;
  ASSERT_TRUE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"小"_s, SmallSchoolPayload(), answer)) << answer.toStdString();
  const QByteArray heavy = HeavyPayload(400);
  const qint64 before = Resident(b.ServerPid());
  bool stored = false;
  const qint64 most = MostResidentWhile(b.ServerPid(), [&] {
    stored = Upload(b, u"127.0.0.2"_s, u"chen"_s, u"大"_s, heavy, answer);
  });
  ASSERT_TRUE(stored) << answer.toStdString();
  EXPECT_LT(most - before, 48 << 20) << "the service read the task itself";
  QByteArray loaded;
  ASSERT_TRUE(b.Sr()->LoadInst(u"chen"_s, KPassword, {}, u"大"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, heavy);
}

// A task whose reading takes more than the check may is refused as too large, however its
// reading runs out (the model's cells, or the text of a long remark held whole), and not
// stored; the service goes on checking and storing what fits.
TEST(TaskChecks, AnUploadWhoseReadingTakesMoreThanTheCheckMayIsRefused) {
  struct TCase {
    const char *What;
    int CheckBytes;
    QByteArray Payload;
  };
  const TCase cases[] = {
      {"cells for every period of many teachers", 64 << 20, HeavyPayload(400)},
      {"a long remark", 16 << 20, RemarkPayload(6 * 1000 * 1000)},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TBackendOptions o;
    // Out of memory, never out of time, however slow the machine.
    o.ServerArguments = {u"--task-check-bytes"_s, QString::number(c.CheckBytes), u"--task-check-seconds"_s, u"3600"_s};
    TBackend b(TTransportKind::Loopback, o);
    AddUser(b, u"chen"_s, KPassword);
    QString answer;
    ASSERT_TRUE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"小"_s, SmallSchoolPayload(), answer)) << answer.toStdString();
    EXPECT_FALSE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"大"_s, c.Payload, answer));
    EXPECT_TRUE(answer.startsWith(u"任务过大：像程序那样读入它需要超过 %1 MB 的内存"_s.arg(c.CheckBytes >> 20)))
        << answer.toStdString();
    EXPECT_EQ(b.Sr()->QueryInstInfos(u"chen"_s, KPassword, {}).size(), 1u);
    EXPECT_TRUE(b.Sr()->SaveInst(u"chen"_s, KPassword, {}, u"小"_s, ChangedPayload(SmallSchoolPayload()), answer))
        << answer.toStdString();
  }
}

namespace task_check_test {

// A program written to a file of the folder, to check uploads with.
QString Script(const QTemporaryDir &dir, const QString &name, const QByteArray &text) {
  const QString path = dir.filePath(name);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write("#!/bin/sh\n" + text) < 0) throw std::runtime_error("script not written");
  f.close();
  f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  return path;
}

// Whether the process has ended: gone, or left for its parent to reap.
bool Ended(qint64 pid) {
  QFile f(u"/proc/%1/stat"_s.arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return true;
  const QByteArray stat = f.readAll();
  const qsizetype at = stat.lastIndexOf(')');
  return at < 0 || at + 2 >= stat.size() || stat[at + 2] == 'Z' || stat[at + 2] == 'X';
}

bool EndsWithin(qint64 pid, int ms) {
  QElapsedTimer t;
  t.start();
  while (!Ended(pid) && t.elapsed() < ms) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return Ended(pid);
}

// What a stand-in check recorded, a line a check: "start N" once it has read the N bytes
// of its payload, "end N" as it ends.
struct TCheckRecord {
  int Now = 0;            // checks started and not ended
  int Most = 0;           // the most of those at once
  QList<qint64> Started;  // the payload sizes, in the order the checks started
};

TCheckRecord ReadCheckRecord(const QString &path) {
  TCheckRecord r;
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return r;
  for (const QByteArray &line : f.readAll().split('\n')) {
    if (line.startsWith("start ")) {
      r.Started << line.mid(6).toLongLong();
      r.Most = std::max(r.Most, ++r.Now);
    } else if (line.startsWith("end ")) {
      --r.Now;
    }
  }
  return r;
}

// Serves the service over HTTP on a loopback port from a thread of the test's own.
class TServing {
public:
  TServing(TLocalService &service, const THttpLimits &limits) : FServer(service, limits) {
    QString error;
    if (!FServer.Bind(u"127.0.0.1"_s, 0, error)) throw std::runtime_error(error.toStdString());
    FThread = std::thread([this] { RunReporting("the server", [this] { EXPECT_TRUE(FServer.Serve()); }); });
  }
  ~TServing() {
    FServer.Stop();
    FThread.join();
  }
  QString Root() const { return FServer.Root(); }

private:
  TSoapHttpServer FServer;
  std::thread FThread;
};

void Touch(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly)) throw std::runtime_error("file not made");
}

}  // namespace task_check_test

// Uploads of one account from several addresses are checked one at a time; those waiting
// for their turn hold no payload turn, so that another account's load is served meanwhile;
// and the turn given back goes to the other account's upload before the next of the first.
// The check is stood in for by a program that records its start and end and goes on until
// the test lets it end: what ran at once, and in what order, is read from its record.
TEST(TaskChecks, UploadsTakeTurnsOneAtATimeAndFairly) {
  QTemporaryDir dir;
  const QString record = dir.filePath(u"checks"_s), open = dir.filePath(u"open"_s);
  TBackendOptions o;
  // Uploads wait for their checks as long as a slow machine takes.
  o.Limits.TaskCheckWaitMs = 600000;
  // Each line is one write to the record opened for appending, so that the lines of
  // checks running at once would never mix. Its end is recorded after its verdict is
  // given (its output closed, as the service sees the verdict), on its way out.
  const QByteArray to = " >>'" + QFile::encodeName(record) + "'\n";
  o.TaskCheckProgram = Script(dir, u"check"_s,
                              "bytes=$(wc -c)\necho \"start $bytes\"" + to + "while [ ! -e '" + QFile::encodeName(open) +
                                  "' ]; do sleep 0.02; done\nexec >&-\necho \"end $bytes\"" + to);
  TBackend b(TTransportKind::InProc, o);
  AddUser(b, u"chen"_s, KPassword);
  AddUser(b, u"wang"_s, KPassword);
  THttpLimits limits;
  limits.PayloadCalls = 2;
  limits.PayloadWaitSeconds = 1;
  TServing serving(b.Admin(), limits);
  const auto from = [&](const QString &address) { return SrFromTo(serving.Root(), address); };
  // Whose upload a check was, by the size of its payload.
  const QByteArray chens = SmallSchoolPayload(), wangs = RemarkPayload(2000);
  ASSERT_NE(chens.size(), wangs.size());
  Touch(open);
  QString answer;
  ASSERT_TRUE(from(u"127.0.0.3"_s)->NewInst(u"wang"_s, KPassword, {}, u"王的"_s, true, u"新建任务"_s, wangs, answer))
      << answer.toStdString();
  QFile::remove(open);

  std::atomic<int> answered{0};
  std::vector<std::thread> uploads;
  const auto upload = [&](const QString &address, const QString &account, const QString &name,
                          const QByteArray &payload) {
    uploads.emplace_back([&, address, account, name, payload] {
      RunReporting("an upload", [&] {
        QString a;
        EXPECT_TRUE(from(address)->NewInst(account, KPassword, {}, name, true, u"新建任务"_s, payload, a))
            << name.toStdString() << ": " << a.toStdString();
      });
      ++answered;
    });
  };
  const auto checking = [&] { return ReadCheckRecord(record).Now; };
  upload(u"127.0.0.20"_s, u"chen"_s, u"陈0"_s, chens);
  raw_http::WaitUntil([&] { return checking() == 1 || answered > 0; }, 120000, "the first upload's check");
  upload(u"127.0.0.21"_s, u"chen"_s, u"陈1"_s, chens);
  upload(u"127.0.0.22"_s, u"chen"_s, u"陈2"_s, chens);
  // Every upload of chen being checked or waiting for its check (or one answered, as it is
  // when one waiting for its check is told busy for want of a payload turn).
  raw_http::WaitUntil([&] { return checking() + b.Admin().UploadsWaitingForCheck() == 3 || answered > 0; }, 120000,
                      "the other uploads to wait for their checks");
  // Of the two payload turns, the upload being checked holds one: a load waiting a second
  // for a turn held by an upload waiting for its check would be told "busy".
  QByteArray loaded;
  EXPECT_NO_THROW(EXPECT_TRUE(
      from(u"127.0.0.3"_s)->LoadInst(u"wang"_s, KPassword, {}, u"王的"_s, u"打开任务"_s, loaded)))
      << "a load waited for a payload turn held by an upload waiting for its check";
  upload(u"127.0.0.3"_s, u"wang"_s, u"王的二"_s, wangs);
  raw_http::WaitUntil([&] { return checking() + b.Admin().UploadsWaitingForCheck() == 4 || answered > 0; }, 120000,
                      "the other account's upload to wait for its check");
  Touch(open);
  for (std::thread &u : uploads) u.join();

  const TCheckRecord r = ReadCheckRecord(record);
  EXPECT_EQ(r.Most, 1) << "uploads were checked at once";
  // The check given the turn back goes first to the other account, then to the rest.
  const QList<qint64> whose{wangs.size(), chens.size(), wangs.size(), chens.size(), chens.size()};
  EXPECT_EQ(r.Started, whose);
}

// A checking process never outlives what it checks for: killed with the service that
// started it, it ends at once, and left alone past its time limit (its service waiting
// for the rest of a payload that never comes), it ends by itself.
TEST(TaskChecks, ACheckEndsWithItsServiceAndAtItsTimeLimit) {
  struct TCase {
    const char *What;
    int Seconds;
    bool KillService;
  };
  const TCase cases[] = {{"the service is killed", 3600, true}, {"its time limit passes", 1, false}};
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    // The service stood in for by a shell that starts the check and waits. The check reads
    // its payload from a pipe that this test holds open whatever becomes of the shell, so
    // that it goes on as one busy checking does.
    QTemporaryDir dir;
    const QByteArray fifo = QFile::encodeName(dir.filePath(u"payload"_s));
    ASSERT_EQ(::mkfifo(fifo.constData(), 0600), 0);
    const int payload = ::open(fifo.constData(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(payload, 0);
    QProcess service;
    service.start(u"/bin/sh"_s, {u"-c"_s, u"\"$0\" --check-task 67108864 1048576 \"$1\" $$ < \"$2\" & echo $!; exec sleep 3600"_s,
                                 QString::fromUtf8(ZO_SERVICE_EXE), QString::number(c.Seconds), QFile::decodeName(fifo)});
    ASSERT_TRUE(service.waitForStarted(10000));
    QByteArray line;
    while (!line.contains('\n') && service.waitForReadyRead(60000)) line += service.readAllStandardOutput();
    const qint64 check = line.trimmed().toLongLong();
    ASSERT_GT(check, 0) << line.toStdString();
    if (c.KillService) {
      // Running, and reading, before its service goes.
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ASSERT_FALSE(Ended(check));
      service.kill();
      service.waitForFinished(10000);
    }
    EXPECT_TRUE(EndsWithin(check, 60000)) << "the check went on";
    if (!Ended(check)) ::kill(static_cast<pid_t>(check), SIGKILL);
    service.kill();
    service.waitForFinished(10000);
    ::close(payload);
  }
}

// A checking process started by another than the service it names checks nothing: it
// ends at once as one that could not check, and says nothing, whatever its payload; only
// from the service it names does the same payload get its verdict.
TEST(TaskChecks, ACheckStartedByAnotherThanItsServiceChecksNothing) {
  // Alive, and not the parent of the checks below.
  QProcess other;
  other.start(u"/bin/sleep"_s, {u"3600"_s});
  ASSERT_TRUE(other.waitForStarted(10000));
  struct TCase {
    const char *What;
    QByteArray Payload;
    int Verdict;  // the exit code of a check started by the service it names
    bool Says;
  };
  const TCase cases[] = {
      {"a task it takes", SmallSchoolPayload(), 0, false},
      {"data it refuses", "not a task", 10, true},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    for (const qint64 service : {qint64(::getpid()), other.processId()}) {
      const bool ours = service == ::getpid();
      SCOPED_TRACE(ours ? "started by the service it names" : "started by another");
      QProcess check;
      check.start(QString::fromUtf8(ZO_SERVICE_EXE),
                  {QString::fromLatin1(KTaskCheckFlag), QString::number(64 << 20), QString::number(KMaxInflatedPayload),
                   u"60"_s, QString::number(service)});
      ASSERT_TRUE(check.waitForStarted(10000));
      check.write(c.Payload);
      check.closeWriteChannel();
      ASSERT_TRUE(check.waitForFinished(120000));
      EXPECT_EQ(check.exitStatus(), QProcess::NormalExit);
      EXPECT_EQ(check.exitCode(), ours ? c.Verdict : 12);
      EXPECT_EQ(!check.readAllStandardOutput().isEmpty(), ours && c.Says);
    }
  }
  other.kill();
  other.waitForFinished(10000);
}

// What a checking process that ends otherwise than by its own verdict says is never taken
// for a pass: a crash is told with its signal, an exit with its code.
TEST(TaskChecks, ACheckThatEndsOtherwiseRefusesTheUpload) {
  QTemporaryDir dir;
  struct TCase {
    const char *What;
    QByteArray Script;
    QString Says;
  };
  const TCase cases[] = {
      {"it kills itself with SIGSEGV", "cat >/dev/null; kill -SEGV $$\n", u"意外结束（信号 11）"_s},
      {"it exits with a code of its own", "cat >/dev/null; exit 3\n", u"意外结束（退出码 3）"_s},
  };
  int n = 0;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const QString program = Script(dir, u"check%1"_s.arg(++n), c.Script);
    QString error;
    EXPECT_FALSE(CheckTaskPayloadApart({program, 64 << 20, 60}, SmallSchoolPayload(), KMaxInflatedPayload, error));
    EXPECT_TRUE(error.contains(c.Says)) << error.toStdString();
  }
}

// A save whose task is deleted, or deleted and its name taken by a dormant copy, while its
// upload is being checked answers false with the reason and stores nothing: the task is
// looked for again once the check has passed.
TEST(TaskChecks, ASaveWhoseTaskGoesWhileItIsCheckedStoresNothing) {
  struct TCase {
    const char *What;
    bool DormantCopy;
    QString Says;
  };
  const TCase cases[] = {
      {"the task is deleted", false, u"任务存档“甲”不存在"_s},
      {"a dormant copy takes its name", true, u"任务存档“甲”处于休眠状态"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    QTemporaryDir dir;
    TBackendOptions o;
    // Checks until the test lets it pass.
    o.TaskCheckProgram = Script(dir, u"check"_s,
                                "cat >/dev/null; touch '" + dir.filePath(u"checking"_s).toUtf8() + "'\nwhile [ ! -e '" +
                                    dir.filePath(u"pass"_s).toUtf8() + "' ]; do sleep 0.02; done\n");
    TBackend b(TTransportKind::InProc, o);
    AddUser(b, u"chen"_s, KPassword);
    QFile pass(dir.filePath(u"pass"_s));
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
    pass.close();
    QString answer;
    const QByteArray first = SmallSchoolPayload(), other = ChangedPayload(first);
    ASSERT_TRUE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"甲"_s, first, answer)) << answer.toStdString();
    ASSERT_TRUE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"乙"_s, other, answer)) << answer.toStdString();
    QFile::remove(dir.filePath(u"pass"_s));
    QFile::remove(dir.filePath(u"checking"_s));
    bool saved = true;
    QString said;
    std::thread save([&] {
      RunReporting("the save", [&] {
        saved = b.Sr()->SaveInst(u"chen"_s, KPassword, {}, u"甲"_s, ChangedPayload(other), said);
      });
    });
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(dir.filePath(u"checking"_s)) && t.elapsed() < 60000)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(QFile::exists(dir.filePath(u"checking"_s))) << "the check never began";
    RunReporting("the deletion", [&] { b.Sr()->DeleteInst(u"chen"_s, KPassword, {}, u"甲"_s); });
    if (c.DormantCopy) {
      RunReporting("the copy", [&] {
        QString copied;
        EXPECT_TRUE(b.Sr()->CopyInst(u"chen"_s, KPassword, {}, u"乙"_s, u"甲"_s, copied)) << copied.toStdString();
        EXPECT_EQ(copied, u"甲"_s);
      });
    }
    ASSERT_TRUE(pass.open(QIODevice::WriteOnly));
    pass.close();
    save.join();
    EXPECT_FALSE(saved);
    EXPECT_TRUE(said.startsWith(c.Says)) << said.toStdString();
    const std::vector<TInstInfo> listed = b.Sr()->QueryInstInfos(u"chen"_s, KPassword, {});
    EXPECT_EQ(listed.size(), c.DormantCopy ? 2u : 1u);
    if (c.DormantCopy) {
      QByteArray loaded;
      EXPECT_TRUE(b.Sr()->LoadInst(u"chen"_s, KPassword, {}, u"甲"_s, u"存档导出"_s, loaded));
      EXPECT_EQ(loaded, other) << "the save went into the copy";
    }
  }
}
