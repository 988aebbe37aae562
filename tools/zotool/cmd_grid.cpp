// zotool grid roundtrip --kind KIND [--days D] [--periods P] [--weeks W] [TEXT]
// Reads one time grid text (TEXT, or standard input when it is not given) into a grid
// of a scratch task with a calendar of that shape, and prints the grid's text as the
// grid writes it. The subjects and teachers the text names are created in the scratch
// task first (names that the name rules refuse are not, so they fail the look-up).
//   level             day × period levels, "D0H2×,D4H6○"
//   level-exception   teachers exempted from a teacher group's blocked times, "D1H0(王平)"
//   ext               blocked run starts: a JSON object of level texts
//   prearr            a class's pre-arrangement, "D0H0:语文&王平|数学"
//   prearr-exception  teachers exempted from a teacher group's pre-arrangement
// A refused text exits 1 with the fault's name on standard error.
#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/json_text.h"
#include "common/timaking.h"
#include "common/zo_fault.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace {

const char kGridUsage[] =
    "usage: zotool grid roundtrip --kind level|level-exception|ext|prearr|prearr-exception\n"
    "                             [--days D] [--periods P] [--weeks 1|2] [TEXT]\n"
    "  reads TEXT (or standard input) into a grid of a calendar of D days (default 7) of\n"
    "  P periods (default 14) in a cycle of W weeks (default 1) and prints it back\n";

struct TGridArgs {
  QString Kind;
  int Days = 7;
  int Periods = 14;
  int Weeks = 1;
  QString Text;
  bool HasText = false;
};

bool ParseInt(const QString &s, int lo, int hi, int &v) {
  bool ok = false;
  v = s.toInt(&ok);
  return ok && v >= lo && v <= hi;
}

bool ParseArgs(const QStringList &args, TGridArgs &a) {
  if (args.isEmpty() || args.first() != u"roundtrip"_s) return false;
  for (qsizetype i = 1; i < args.size(); ++i) {
    const QString &o = args[i];
    const bool hasValue = i + 1 < args.size();
    if (o == u"--kind"_s && hasValue) {
      a.Kind = args[++i];
    } else if (o == u"--days"_s && hasValue) {
      if (!ParseInt(args[++i], 1, KMaxCycleDays, a.Days)) return false;
    } else if (o == u"--periods"_s && hasValue) {
      if (!ParseInt(args[++i], 3, KMaxPeriodsPerDay, a.Periods)) return false;
    } else if (o == u"--weeks"_s && hasValue) {
      if (!ParseInt(args[++i], 1, 2, a.Weeks)) return false;
    } else if (!a.HasText && !o.startsWith(u"--"_s)) {
      a.Text = o;
      a.HasText = true;
    } else {
      return false;
    }
  }
  static const QStringList kinds{u"level"_s, u"level-exception"_s, u"ext"_s, u"prearr"_s,
                                 u"prearr-exception"_s};
  return kinds.contains(a.Kind);
}

QString ReadStdin() {
  QFile in;
  if (!in.open(stdin, QIODevice::ReadOnly)) return QString();
  QString s = QString::fromUtf8(in.readAll());
  while (s.endsWith(u'\n') || s.endsWith(u'\r')) s.chop(1);
  return s;
}

// The scratch task's calendar: the periods split between morning and afternoon.
void BuildCalendar(const TGridArgs &a) {
  TTimaking t = TTimaking::Create(a.Weeks == 2 ? 2 : 1, a.Days, {}, {});
  const int morning = (a.Periods + 1) / 2;
  t.Decide一天节数MAPN(0, morning, a.Periods - morning, 0);
  t.DecideDAP正补表By补课日次(QString(a.Days, u'0'), QString(a.Days, u'0'));
  t.Decide大间({});
  t.DecideDH作息表By公休时间({});
  t.Decide好节次({});
  t.Decide最好节次({});
  new TCalen(t);
}

void EnsureCourse(const QString &name) {
  TCourse *c = nullptr;
  TError2 err;
  if (name.isEmpty() || TCourse::FindItem(name, c) || !TCourse::MNTCheckBefore_New(name, err)) return;
  // Only the name matters to a grid: no subject book, no subdivisions.
  TCourse::TSeedInfo seed;
  seed.name = name;
  new TCourse(seed);
}

void EnsureTeacher(const QString &name) {
  TTeacher *t = nullptr;
  TError2 err;
  if (name.isEmpty() || TTeacher::FindItem(name, t) || !TTeacher::MNTCheckBefore_New(name, err))
    return;
  TTeacher::MNT_New(name);
}

// The text after a pre-arrangement item's code: after ":" when there is one, else
// after the one or two period digits that follow "H".
QString PrearrValue(const QString &item) {
  const qsizetype colon = item.indexOf(u':');
  if (colon >= 0) return item.mid(colon + 1);
  const qsizetype h = item.indexOf(u'H');
  if (h < 0) return QString();
  qsizetype at = h + 2;
  if (at < item.size() && item.at(at).isDigit()) ++at;
  return item.mid(at);
}

void CreatePrearrNames(const QString &text) {
  for (const QString &item : text.split(u',')) {
    for (const QString &part : SplitWeekParts(PrearrValue(item))) {
      const qsizetype amp = part.indexOf(u'&');
      EnsureCourse(amp < 0 ? part : part.left(amp));
      if (amp >= 0)
        for (const QString &n : part.mid(amp + 1).split(u'_')) EnsureTeacher(n);
    }
  }
}

// Teacher names inside the parentheses of exception items.
void CreateExceptionNames(const QString &text) {
  qsizetype at = 0;
  while ((at = text.indexOf(u'(', at)) >= 0) {
    const qsizetype end = text.indexOf(u')', at);
    const QString inner = text.mid(at + 1, end < 0 ? -1 : end - at - 1);
    for (const QString &week : SplitWeekParts(inner))
      for (const QString &n : week.split(u',')) EnsureTeacher(n);
    if (end < 0) break;
    at = end + 1;
  }
}

void CreateExtNames(const ojson &jo) {
  if (!jo.is_object()) return;
  auto sc = jo.find("SpecifiedCourses");
  if (sc == jo.end() || !sc->is_array()) return;
  for (const ojson &e : *sc)
    if (e.is_object() && e.contains("Course") && e["Course"].is_string())
      EnsureCourse(QString::fromStdString(e["Course"].get<std::string>()));
}

QString RoundTrip(const TGridArgs &a) {
  if (a.Kind == u"level"_s) return TRG日节警戒表(a.Text).SaveToFNS();
  if (a.Kind == u"level-exception"_s) {
    CreateExceptionNames(a.Text);
    return TRG日节警戒例外表(TDim::师, a.Text, nullptr).SaveToFNS();
  }
  if (a.Kind == u"prearr"_s) {
    CreatePrearrNames(a.Text);
    return TRG预排表(TDim::班, a.Text).SaveToFNS();
  }
  if (a.Kind == u"prearr-exception"_s) {
    CreateExceptionNames(a.Text);
    return TRG预排例外表(TDim::师, a.Text).SaveToFNS();
  }
  ojson in = ojson::object();
  QString error;
  if (!a.Text.trimmed().isEmpty() && !ParseJsonText(a.Text, in, error)) ZoRaise(error);
  CreateExtNames(in);
  TRG日节警戒表Ext grid;
  grid.ReadFromJosn(in);
  ojson out;
  grid.SaveToJosn(out);
  return QString::fromStdString(out.dump());
}

}  // namespace

int CmdGrid(const QStringList &args) {
  TGridArgs a;
  if (!ParseArgs(args, a)) {
    std::fputs(kGridUsage, stderr);
    return 1;
  }
  if (!a.HasText) a.Text = ReadStdin();
  QString out;
  try {
    auto task = std::make_unique<TInst>();
    BuildCalendar(a);
    out = RoundTrip(a);
  } catch (const EZoFault &e) {
    std::fprintf(stderr, "zotool grid: %s\n", qUtf8Printable(e.message()));
    return 1;
  } catch (const nlohmann::json::exception &e) {
    std::fprintf(stderr, "zotool grid: not a JSON object: %s\n", e.what());
    return 1;
  }
  const QByteArray utf8 = (out + u'\n').toUtf8();
  std::fwrite(utf8.constData(), 1, static_cast<size_t>(utf8.size()), stdout);
  std::fflush(stdout);
  return 0;
}
