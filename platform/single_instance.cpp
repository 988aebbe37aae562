/*
 * Takes a non-blocking exclusive flock on a file and keeps the descriptor open as long as the
 * object lives. The open descriptor is the lock; the file itself stays behind on disk.
 */
#include "platform/single_instance.h"

#include <QDir>
#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace single_instance {
namespace {

// Maps "my app" to "my_app.lock", ".x" to "app.x.lock" and an empty name to "app.lock". Slashes
// become underscores, so the name cannot lead out of the folder.
QString SafeFileName(const QString &name) {
  QString s;
  for (const QChar c : name) {
    const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                       c == u'.' || c == u'-' || c == u'_';
    s += plain ? c : u'_';
  }
  if (s.isEmpty() || s.startsWith(u'.')) s.prepend(u"app"_s);
  return s + u".lock"_s;
}

}  // namespace
}  // namespace single_instance

TInstanceLock::TInstanceLock(const QString &name, const QString &folder) {
  QString dir = folder;
  if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (dir.isEmpty() || !QDir().mkpath(dir)) {
    FError = u"无法创建锁文件夹“%1”。"_s.arg(dir);
    return;
  }
  FFileName = QDir(dir).filePath(single_instance::SafeFileName(name));
  const int fd = ::open(QFile::encodeName(FFileName).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    FError = u"无法打开锁文件“%1”：%2"_s.arg(FFileName, QString::fromLocal8Bit(std::strerror(errno)));
    return;
  }
  int rc;
  do rc = ::flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc != 0) {
    // When another holder has the lock, FError stays empty: a caller tells this from a failure by
    // Held() being false with no Error().
    if (errno != EWOULDBLOCK)
      FError = u"无法锁定“%1”：%2"_s.arg(FFileName, QString::fromLocal8Bit(std::strerror(errno)));
    ::close(fd);
    return;
  }
  FFd = fd;
}

TInstanceLock::~TInstanceLock() {
  if (FFd >= 0) ::close(FFd);
}
