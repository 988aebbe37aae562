// zo-service as an administrator runs it: the usage, reading the outbox, and a data
// folder that only its owner can read.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "common/client_key.h"
#include "service/local_service.h"
#include "shell/isr.h"
#include "shell/service_client.h"
#include "shell/sr_transport.h"

using namespace Qt::StringLiterals;

namespace service_program_test {

// Drives the built service executable as a child process and compares its exit code, standard
// output and standard error with exact Chinese texts. Where a test needs stored data or an open
// store, it runs the service inside the test process on a temporary folder instead. The outbox
// test joins the two: messages queued in-process are then read back by the program from the same
// folder. The folder test stays in-process and looks at permission bits on disk. An Exit still at
// -1 means that the program did not run to its end in time.
struct TRun {
  int Exit = -1;
  QString Out, Err;
};

// The write channel is closed even without input, so a program that reads standard input meets its
// end instead of waiting for the whole 30 seconds. Output is read only after the exit; QProcess
// buffers it meanwhile, so a long answer can't block the program on a full pipe.
TRun RunService(const QStringList &args, const QByteArray &input = {}) {
  QProcess p;
  p.start(QString::fromUtf8(ZO_SERVICE_EXE), args);
  if (!input.isEmpty() && p.waitForStarted(30000)) p.write(input);
  p.closeWriteChannel();
  TRun r;
  if (!p.waitForFinished(30000)) return r;
  r.Exit = p.exitCode();
  r.Out = QString::fromUtf8(p.readAllStandardOutput());
  r.Err = QString::fromUtf8(p.readAllStandardError());
  return r;
}

// The mask drops the file type and keeps the permission, setuid, setgid and sticky bits: a
// folder's 040700 gives 0700. A path that can't be read gives -1, which equals no expected mode.
int Mode(const QString &path) {
  struct stat st {};
  return ::stat(path.toLocal8Bit().constData(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
}

TLocalServiceOptions Options(const QString &folder) {
  TLocalServiceOptions o;
  o.DataFolder = folder;
  o.ClientKey = DefaultClientKey();
  return o;
}

}  // namespace service_program_test

using namespace service_program_test;

TEST(ServiceProgram, HelpPrintsTheUsageWithEverySetting) {
  const TRun r = RunService({u"--help"_s});
  EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
  for (const QString &part : {u"用法"_s, u"--data"_s, u"--listen"_s, u"--add-user"_s, u"--outbox"_s,
                              u"--sms-resend-seconds"_s, u"--login-lock-seconds"_s, u"--connections-per-address"_s,
                              u"--backlog"_s, u"--max-inflated"_s})
    EXPECT_TRUE(r.Out.contains(part)) << part.toStdString();
  // Zero is the value just below the accepted range.
  const TRun bad = RunService({u"--data"_s, u"x"_s, u"--workers"_s, u"0"_s});
  EXPECT_EQ(bad.Exit, 1);
  EXPECT_TRUE(bad.Err.contains(u"--workers 需要 1 到 4096 之间的整数"_s)) << bad.Err.toStdString();
  // No more than the program opens: a task stored past it would never open.
  const TRun past = RunService({u"--data"_s, u"x"_s, u"--max-inflated"_s, QString::number(KMaxInflatedPayload + 1)});
  // The expected text spells out both bounds, so a change to the limit has to be made here too.
  EXPECT_EQ(past.Exit, 1);
  EXPECT_TRUE(past.Err.contains(u"--max-inflated 需要 1024 到 16777216 之间的整数"_s)) << past.Err.toStdString();
}

// The administration commands answer in Chinese, like the usage; the count stays a bare
// number for scripts.
TEST(ServiceProgram, AdministrationAnswersInChinese) {
  QTemporaryDir dir;
  struct TCase {
    const char *What;
    QStringList Args;
    QByteArray Input;
    int Exit;
    QString Says;  // the whole line, on standard output when it succeeds, else on standard error
  };
  // The order matters, as all cases share one folder: the first creates the account that the
  // second collides with, and the count is 1 because every case between them is refused.
  const TCase cases[] = {
      {"a new account", {u"--add-user"_s, u"zhang"_s, u"--mobile"_s, u"13800138000"_s}, "secret\n", 0,
       u"帐号“zhang”已创建。"_s},
      {"a taken code", {u"--add-user"_s, u"zhang"_s}, "secret\n", 1, u"zo-service: 帐号“zhang”或其手机号已被使用。"_s},
      {"a malformed code", {u"--add-user"_s, u"张 三"_s}, "secret\n", 1,
       u"zo-service: 帐号只能由 1 到 64 个字母、数字或 _ . @ - 组成。"_s},
      {"no password", {u"--add-user"_s, u"li"_s}, "\n", 1, u"zo-service: 密码不能为空（空格不计）。"_s},
      {"a malformed number", {u"--add-user"_s, u"li"_s, u"--mobile"_s, u"123"_s}, "secret\n", 1,
       u"zo-service: 手机号“123”格式不正确。"_s},
      {"the count", {u"--count-accounts"_s}, {}, 0, u"1"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const TRun r = RunService(QStringList{u"--data"_s, dir.path()} + c.Args, c.Input);
    EXPECT_EQ(r.Exit, c.Exit) << r.Err.toStdString();
    // Only the line end is trimmed away in practice; any further line on the same stream fails the
    // comparison.
    EXPECT_EQ((c.Exit == 0 ? r.Out : r.Err).trimmed(), c.Says);
  }
}

// The service sends no real SMS: the administrator reads a number's codes from the outbox.
TEST(ServiceProgram, OutboxPrintsANumbersWaitingMessages) {
  QTemporaryDir dir;
  const QString mobile = u"13800138000"_s;
  {
    // The block ends the in-process service before the program opens the same folder.
    auto service = std::make_shared<TLocalService>(Options(dir.path()));
    auto sr = GetISr(false, {}, NewInProcSrTransport(service));
    ASSERT_TRUE(sr->TrySendDuanxin_VerificationCode(u"品牌"_s, mobile, u"手机直登"_s, {}));
    ASSERT_TRUE(sr->TrySendDuanxin_VerificationCode(u"品牌"_s, mobile, u"SubmitMP"_s, {}));
    // Another number's message, which must not show up among the two lines expected below.
    ASSERT_TRUE(sr->TrySendDuanxin_VerificationCode(u"品牌"_s, u"13900139000"_s, u"手机直登"_s, {}));
  }
  const TRun r = RunService({u"--data"_s, dir.path(), u"--outbox"_s, mobile});
  EXPECT_EQ(r.Exit, 0) << r.Err.toStdString();
  const QStringList lines = r.Out.split(u'\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 2) << r.Out.toStdString();
  // The pattern has no end anchor, so the wording after the code's comma is free.
  for (const QString &line : lines)
    EXPECT_TRUE(QRegularExpression(u"^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d  【品牌】您的验证码为\\d{6}，"_s)
                    .match(line)
                    .hasMatch())
        << line.toStdString();
  // An empty outbox counts as success, while a malformed number is an error.
  const TRun none = RunService({u"--data"_s, dir.path(), u"--outbox"_s, u"13700137000"_s});
  EXPECT_EQ(none.Exit, 0);
  EXPECT_TRUE(none.Out.contains(u"没有等待发给 13700137000 的短信"_s)) << none.Out.toStdString();
  const TRun bad = RunService({u"--data"_s, dir.path(), u"--outbox"_s, u"12345"_s});
  EXPECT_EQ(bad.Exit, 1);
}

// The folder holds password hashes, sessions and messages: 0700, and 0600 for every file
// in it, also for a folder an earlier version left open.
TEST(ServiceProgram, TheDataFolderIsTheOwnersOnly) {
  QTemporaryDir dir;
  // Left uncreated, so that the service has to make it; the other folder gets its open modes by
  // chmod, whatever the umask.
  const QString fresh = dir.filePath(u"fresh"_s);
  const QString old = dir.filePath(u"old"_s);
  ASSERT_TRUE(QDir().mkpath(old));
  ::chmod(old.toLocal8Bit().constData(), 0755);
  {
    QFile f(old + u"/welcome.mht"_s);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  }
  ::chmod((old + u"/welcome.mht"_s).toLocal8Bit().constData(), 0644);
  for (const QString &folder : {fresh, old}) {
    SCOPED_TRACE(folder.toStdString());
    {
      // The modes are checked while the service is still open, since SQLite normally removes the
      // -wal file when the last connection closes.
      auto service = std::make_shared<TLocalService>(Options(folder));
      auto sr = GetISr(false, {}, NewInProcSrTransport(service));
      QByteArray att;
      ASSERT_TRUE(sr->TrySendDuanxin_VerificationCode(u"品牌"_s, u"13800138000"_s, u"手机直登"_s, {}));
      ASSERT_TRUE(sr->TryQueryFirst(u"品牌"_s, att));  // writes the welcome page in-process
      EXPECT_EQ(Mode(folder), 0700);
      const QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
      EXPECT_TRUE(files.contains(u"service.sqlite3"_s)) << files.join(u' ').toStdString();
      EXPECT_TRUE(files.contains(u"service.sqlite3-wal"_s)) << files.join(u' ').toStdString();
      for (const QString &f : files) EXPECT_EQ(Mode(folder + u'/' + f), 0600) << f.toStdString();
    }
  }
}
