/*
 * Hands the process over through execv, which comes back only on failure, so what follows the call
 * is the error path.
 */
#include "platform/process_image.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

bool ReplaceProcessImage(const QString &program, const QStringList &args, QString &error) {
  std::vector<QByteArray> bytes;
  bytes.push_back(QFile::encodeName(program));
  for (const QString &a : args) bytes.push_back(a.toLocal8Bit());
  std::vector<char *> argv;
  for (QByteArray &b : bytes) argv.push_back(b.data());
  // execv needs the closing null; the other pointers lead into bytes, which must stay unchanged
  // until the call.
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  error = u"无法启动“%1”：%2"_s.arg(program, QString::fromLocal8Bit(std::strerror(errno)));
  return false;
}
