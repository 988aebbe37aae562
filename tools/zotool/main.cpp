// zotool: looks into and works on task files without a window.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

const char kUsage[] =
    "usage: zotool COMMAND [ARGS]\n"
    "\n"
    "Looks into and works on timetable task files (.json or .jsz) without a window.\n"
    "\n"
    "commands:\n"
    "  --help          show this text\n";

int usage(FILE *to, int code) {
  std::fputs(kUsage, to);
  return code;
}

}  // namespace

int main(int argc, char **argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return usage(stderr, 1);
  const QString &cmd = args.first();
  if (cmd == u"--help"_s || cmd == u"-h"_s || cmd == u"help"_s) return usage(stdout, 0);
  std::fprintf(stderr, "zotool: unknown command '%s'; see 'zotool --help'\n", qPrintable(cmd));
  return 1;
}
