// zo-service checks uploads one at a time, each in a process of its own held to a memory
// limit: a task whose reading takes more is refused while the service's own memory stays
// as it was, an upload waiting for its turn holds no turn that a load needs, and a turn
// given back goes to another account before the next of the same.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>

#include "model/task_payload.h"
#include "shell/isr.h"
#include "tests/service/contract_fixture.h"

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

// A figure of the process's status ("VmHWM", "VmRSS"), in bytes.
qint64 Status(qint64 pid, const QString &key) {
  QFile f(u"/proc/%1/status"_s.arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QRegularExpression figure(u"^%1:\\s*(\\d+)"_s.arg(key), QRegularExpression::MultilineOption);
  return figure.match(QString::fromLatin1(f.readAll())).captured(1).toLongLong() * 1024;
}

// The processes the process started and has not yet waited for.
int Children(qint64 pid) {
  int n = 0;
  for (const QString &task : QDir(u"/proc/%1/task"_s.arg(pid)).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile f(u"/proc/%1/task/%2/children"_s.arg(pid).arg(task));
    if (f.open(QIODevice::ReadOnly)) n += static_cast<int>(f.readAll().split(' ').count() - 1);
  }
  return n;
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
  TBackend b(TTransportKind::Loopback);
  AddUser(b, u"chen"_s, KPassword);
  QString answer;
  ASSERT_TRUE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"小"_s, SmallSchoolPayload(), answer)) << answer.toStdString();
  const qint64 before = Status(b.ServerPid(), u"VmHWM"_s);
  const QByteArray heavy = HeavyPayload(400);
  ASSERT_TRUE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"大"_s, heavy, answer)) << answer.toStdString();
  EXPECT_LT(Status(b.ServerPid(), u"VmHWM"_s) - before, 48 << 20) << "the service read the task itself";
  QByteArray loaded;
  ASSERT_TRUE(b.Sr()->LoadInst(u"chen"_s, KPassword, {}, u"大"_s, u"打开任务"_s, loaded));
  EXPECT_EQ(loaded, heavy);
}

// A task whose reading takes more than the check may is refused and not stored; the
// service goes on checking and storing what fits.
TEST(TaskChecks, AnUploadWhoseReadingTakesMoreThanTheCheckMayIsRefused) {
  TBackendOptions o;
  o.ServerArguments = {u"--task-check-bytes"_s, QString::number(64 << 20), u"--task-check-seconds"_s, u"20"_s};
  TBackend b(TTransportKind::Loopback, o);
  AddUser(b, u"chen"_s, KPassword);
  QString answer;
  ASSERT_TRUE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"小"_s, SmallSchoolPayload(), answer)) << answer.toStdString();
  EXPECT_FALSE(Upload(b, u"127.0.0.2"_s, u"chen"_s, u"大"_s, HeavyPayload(400), answer));
  // Out of memory (a sanitizer reports it on its own and the check ends otherwise).
  EXPECT_TRUE(answer.contains(u"任务未被保存"_s)) << answer.toStdString();
  EXPECT_EQ(b.Sr()->QueryInstInfos(u"chen"_s, KPassword, {}).size(), 1u);
  EXPECT_TRUE(b.Sr()->SaveInst(u"chen"_s, KPassword, {}, u"小"_s, ChangedPayload(SmallSchoolPayload()), answer))
      << answer.toStdString();
}

// Uploads of one account from several addresses are checked one at a time; those waiting
// for their turn hold no payload turn, so that another account's load is served meanwhile;
// and the turn given back goes to the other account's upload before the next of the first.
TEST(TaskChecks, UploadsTakeTurnsOneAtATimeAndFairly) {
  TBackendOptions o;
  o.ServerArguments = {u"--payload-calls"_s, u"2"_s, u"--payload-wait-seconds"_s, u"1"_s};
  TBackend b(TTransportKind::Loopback, o);
  AddUser(b, u"chen"_s, KPassword);
  AddUser(b, u"wang"_s, KPassword);
  QString answer;
  ASSERT_TRUE(Upload(b, u"127.0.0.3"_s, u"wang"_s, u"王的"_s, SmallSchoolPayload(), answer)) << answer.toStdString();
  std::atomic<bool> stop{false};
  std::atomic<int> checking{0}, most{0};
  std::thread watcher([&] {
    while (!stop) {
      checking = Children(b.ServerPid());
      for (int m = most; checking > m && !most.compare_exchange_weak(m, checking);) {
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  // Who was answered, in order.
  std::mutex lock;
  QStringList answered;
  const auto done = [&](const QString &who) {
    std::lock_guard<std::mutex> guard(lock);
    answered << who;
  };
  const QByteArray heavy = HeavyPayload(250);
  std::vector<std::thread> uploads;
  for (int i = 0; i < 3; ++i) {
    uploads.emplace_back([&, i] {
      RunReporting("an upload", [&] {
        QString a;
        EXPECT_TRUE(Upload(b, u"127.0.0.%1"_s.arg(20 + i), u"chen"_s, u"陈%1"_s.arg(i), heavy, a)) << a.toStdString();
        done(u"陈"_s);
      });
    });
    if (i == 0) {
      QElapsedTimer t;
      t.start();
      while (checking == 0 && t.elapsed() < 10000) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      ASSERT_GT(checking, 0) << "waited 10 s for the first upload's check";
    }
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(50));  // the others wait for their turns
  QElapsedTimer t;
  t.start();
  QByteArray loaded;
  EXPECT_NO_THROW(EXPECT_TRUE(
      b.SrFrom(u"127.0.0.3"_s)->LoadInst(u"wang"_s, KPassword, {}, u"王的"_s, u"打开任务"_s, loaded)))
      << "a load waited for a payload turn held by an upload waiting for its check";
  EXPECT_LT(t.elapsed(), 1000);
  qsizetype before;
  {
    std::lock_guard<std::mutex> guard(lock);
    before = answered.size();
  }
  EXPECT_TRUE(Upload(b, u"127.0.0.3"_s, u"wang"_s, u"王的二"_s, SmallSchoolPayload(), answer)) << answer.toStdString();
  done(u"王"_s);
  for (std::thread &u : uploads) u.join();
  stop = true;
  watcher.join();
  EXPECT_EQ(most, 1) << "uploads were checked at once";
  // The one being checked when it came ends first, then it is the other account's turn.
  ASSERT_EQ(answered.size(), 4);
  if (before <= 1) EXPECT_EQ(answered.indexOf(u"王"_s), before + 1) << answered.join(u' ').toStdString();
  else std::printf("the checks ended before the other account came: their order is not judged\n");
}
