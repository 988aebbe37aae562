// The built program started as a user starts it, "zopk --base DIR" with a new, empty DIR:
// it lays the folder down, starts its local service there and waits at its login window.
// The program writes the windows it shows to ZOPK_WINDOW_LOG.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

using namespace Qt::StringLiterals;

namespace zopk_process_test {
namespace {

QString ReadAll(const QString &file) {
  QFile f(file);
  return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

TEST(ZopkProcess, StartsInANewBaseFolderAndWaitsAtItsLoginWindow) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString base = dir.path() + u"/新文件夹"_s;
  const QString log = dir.path() + u"/windows.txt"_s;
  QProcess zopk;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
  env.insert(u"ZOPK_WINDOW_LOG"_s, log);
  env.insert(u"XDG_RUNTIME_DIR"_s, dir.path());  // its own single-instance lock
  zopk.setProcessEnvironment(env);
  zopk.setProcessChannelMode(QProcess::MergedChannels);
  zopk.start(QString::fromUtf8(ZO_ZOPK_EXE), {u"--base"_s, base});
  ASSERT_TRUE(zopk.waitForStarted(10000)) << zopk.errorString().toStdString();

  // The first window it shows, within a minute (a sanitized build starts slowly).
  QElapsedTimer waited;
  waited.start();
  while (ReadAll(log).isEmpty() && zopk.state() == QProcess::Running && waited.elapsed() < 60000)
    QThread::msleep(50);
  QThread::msleep(500);  // and nothing after it
  const QString shown = ReadAll(log);
  const bool running = zopk.state() == QProcess::Running;
  zopk.kill();
  zopk.waitForFinished(10000);
  const std::string output = zopk.readAll().toStdString();
  EXPECT_TRUE(running) << output;
  EXPECT_EQ(shown, u"QDialog\t登录\n"_s) << output;

  EXPECT_TRUE(QFile::exists(base + u"/zopk.culi"_s));
  EXPECT_TRUE(QFile::exists(base + u"/welcome.mht"_s));
  EXPECT_TRUE(QDir(base + u"/service-data"_s).exists());
}

}  // namespace
}  // namespace zopk_process_test
