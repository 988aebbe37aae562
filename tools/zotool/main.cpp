// zotool: looks into and works on task files without a window.
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>

#include "engine/core_startup.h"

using namespace Qt::StringLiterals;

// Declared here instead of in a header, so the parameter list must match the definition or the
// link fails. A handler gets the arguments after its command word, and main returns the handler's
// result as the process exit code.
int CmdXlsDump(const QStringList &args);
int CmdRules(const QStringList &args);
int CmdGen(const QStringList &args);
int CmdCells(const QStringList &args);
int CmdRoundtrip(const QStringList &args);
int CmdGrid(const QStringList &args);
int CmdNew(const QStringList &args);
int CmdExport(const QStringList &args);
int CmdEval(const QStringList &args);
int CmdArrange(const QStringList &args);
int CmdMoves(const QStringList &args);
int CmdReport(const QStringList &args);

namespace {

// The adjacent literals join into one string. The dispatch in main does not read this text, so a
// new command needs both an entry here and a branch there.
const char kUsage[] =
    "usage: zotool COMMAND [ARGS]\n"
    "\n"
    "Looks into and works on timetable task files (.json or .jsz) without a window.\n"
    "\n"
    "commands:\n"
    "  arrange FILE [--passes N] [--seed S] [--verify] [--never-fold] [-o OUT]\n"
    "                    arrange every piece automatically as the arrangement command\n"
    "                    does: at most N passes (N >= 1, 30 unless given; -1: until a\n"
    "                    pass moves nothing); --verify compares the incremental\n"
    "                    evaluation with a fresh one after every move and each move tree\n"
    "                    where the run reads it, and with its never-folded copy bit for\n"
    "                    bit, and stops at the first difference; --never-fold keeps every\n"
    "                    move tree unfolded between tries, otherwise the same run;\n"
    "                    prints folds=F, the move trees folded, before its last line\n"
    "  cells FILE --class NAME | --teacher NAME\n"
    "                    print the day x period cell texts of a class or teacher\n"
    "  eval FILE         open the task's scheduling scene and print the evaluation of its\n"
    "                    timetable: per rule 'NN name 好=g 矬=y 错=r', then the total\n"
    "  export FILE OUT.xls [--permanent PERM]\n"
    "                    write the Excel 97 export of the task's timetables; with\n"
    "                    --permanent, as a temporary adjustment of PERM\n"
    "  gen --classes N --teachers M --days D --periods E,M,A,N [--weeks 1|2] [--seed S] OUT\n"
    "                    write the task document of a generated school, as the new-task\n"
    "                    wizard makes it: D working days in a week whose last days rest\n"
    "                    (D <= 7; with odd and even weeks for --weeks 2), in the 14-day\n"
    "                    cycle (D <= 14), else in a provisional cycle of D days\n"
    "  grid roundtrip --kind KIND [--days D] [--periods P] [--weeks W] [TEXT]\n"
    "                    read a time grid text (or standard input) and print it back\n"
    "  moves FILE --piece N\n"
    "                    open the task's scheduling scene and list the candidate moves of\n"
    "                    piece N in an arrangement run: target, passable, FSWC, total change\n"
    "  new NTKO.json OUT\n"
    "                    build a task from a wizard model (JSON) and write it as OUT\n"
    "  report FILE       the rule-check report: each rule part's state and offending items\n"
    "  roundtrip IN OUT  load a task file and write it as OUT (.json or .jsz); print\n"
    "                    'identical' or the first line where the two documents differ\n"
    "  rules list|keys   print the rule catalogue, or the settings key of every rule part\n"
    "  rules eval NAME [options]\n"
    "                    print a rule formula's value (好, 孬) on the numbers given\n"
    "  xlsdump BOOK.xls  print every sheet of an Excel 97 workbook as the reader sees it\n"
    "  --help          show this text\n";

// Returns the code it was given so that main can print and leave in one statement. The caller
// pairs stream and code: requested help goes to standard output with 0, a missing command to
// standard error with 1.
int usage(FILE *to, int code) {
  std::fputs(kUsage, to);
  return code;
}

}  // namespace

// Dispatches on the first argument and returns the chosen handler's exit code. For "zotool xlsdump
// a.xls", args is ["xlsdump", "a.xls"], cmd is "xlsdump", and CmdXlsDump receives ["a.xls"], which
// satisfies its check for exactly one argument.
int main(int argc, char **argv) {
  // Must exist before app.arguments() is called, and it stays alive until the handler has
  // returned.
  QCoreApplication app(argc, argv);
  // Runs ahead of the dispatch, so the handlers start with the core already initialized; the help
  // and error paths pass through it too.
  ZoCoreInitialize();
  // Drops the program name, which is element 0 of the argument list.
  const QStringList args = app.arguments().mid(1);
  // Has to precede args.first(), which must not be called on an empty list.
  if (args.isEmpty()) return usage(stderr, 1);
  // A reference into args is enough: args is const and outlives the dispatch, and mid(1) builds a
  // new list.
  const QString &cmd = args.first();
  // Help is recognized only as the first argument; in "arrange --help" the option is passed on to
  // CmdArrange.
  if (cmd == u"--help"_s || cmd == u"-h"_s || cmd == u"help"_s) return usage(stdout, 0);
  // The comparisons are exact and case-sensitive, so "Grid" matches no branch and ends at the
  // unknown-command message. The names are distinct, so the order of the branches has no effect.
  if (cmd == u"grid"_s) return CmdGrid(args.mid(1));
  if (cmd == u"new"_s) return CmdNew(args.mid(1));
  if (cmd == u"roundtrip"_s) return CmdRoundtrip(args.mid(1));
  if (cmd == u"rules"_s) return CmdRules(args.mid(1));
  if (cmd == u"gen"_s) return CmdGen(args.mid(1));
  if (cmd == u"cells"_s) return CmdCells(args.mid(1));
  if (cmd == u"xlsdump"_s) return CmdXlsDump(args.mid(1));
  if (cmd == u"export"_s) return CmdExport(args.mid(1));
  if (cmd == u"eval"_s) return CmdEval(args.mid(1));
  if (cmd == u"arrange"_s) return CmdArrange(args.mid(1));
  if (cmd == u"moves"_s) return CmdMoves(args.mid(1));
  if (cmd == u"report"_s) return CmdReport(args.mid(1));
  // The temporary buffer behind qPrintable lives until the end of this full expression, long
  // enough for fprintf.
  std::fprintf(stderr, "zotool: unknown command '%s'; see 'zotool --help'\n", qPrintable(cmd));
  return 1;
}
