/*
 * Prints result lines to stdout as UTF-8 bytes and refusals to stderr, where Fail also supplies
 * exit code 1.
 */
#include "tools/zotool/cli_output.h"

#include <QByteArray>
#include <cstdio>

void Line(const QString &text) {
  const QByteArray utf8 = (text + u'\n').toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
}

int Fail(const char *command, const QString &message) {
  std::fprintf(stderr, "zotool %s: %s\n", command, qPrintable(message));
  return 1;
}
