// zotool gen: writes the task document of a plausible school of a given size, built
// through the model's own operations; the same arguments give the same file.
#include <QString>
#include <QStringList>
#include <cstdio>
#include <exception>
#include <memory>
#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/zo_fault.h"
#include "model/elem.h"
#include "model/inst.h"
#include "tools/school_gen/school_gen.h"
#include "tools/zotool/output_lines.h"
#include "tools/zotool/task_file.h"

using namespace Qt::StringLiterals;

namespace {

const char kGenUsage[] =
    "usage: zotool gen --classes N --teachers M --days D --periods E,M,A,N [--weeks 1|2] [--seed S] OUT";

// On text that is not a whole number toInt leaves 0 in value, so only the returned flag tells a
// real 0 from a refusal.
bool ReadInt(const QString &text, int &value) {
  bool ok = false;
  value = text.toInt(&ok);
  return ok;
}

}  // namespace

int CmdGen(const QStringList &args) {
  TGenSpec spec;
  QString out;
  // One flag for each option that must be given. --weeks and --seed have none, so leaving them out
  // keeps the defaults in spec.
  bool haveClasses = false, haveTeachers = false, haveDays = false, havePeriods = false;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &a = args[i];
    if (!a.startsWith(u"--"_s)) {
      if (!out.isEmpty()) return ZoFail("gen", QString::fromLatin1(kGenUsage));
      out = a;
      continue;
    }
    // The value check comes before the name is looked at, so an unknown option at the end is
    // reported as lacking its value.
    if (i + 1 >= args.size()) return ZoFail("gen", a + u" 缺少取值"_s);
    const QString v = args[++i];
    bool ok = true;
    // The chained assignment sets the flag and ok together: "--classes x" leaves both false and is
    // refused right after the chain.
    if (a == u"--classes"_s) ok = haveClasses = ReadInt(v, spec.Classes);
    else if (a == u"--teachers"_s) ok = haveTeachers = ReadInt(v, spec.Teachers);
    else if (a == u"--days"_s) ok = haveDays = ReadInt(v, spec.Days);
    else if (a == u"--periods"_s) ok = havePeriods = spec.ParsePeriods(v);
    else if (a == u"--weeks"_s) ok = ReadInt(v, spec.Weeks);
    else if (a == u"--seed"_s) {
      spec.Seed = v.toULongLong(&ok);
    } else {
      return ZoFail("gen", u"未知选项 "_s + EchoValue(a));
    }
    if (!ok) return ZoFail("gen", EchoValue(a) + u" 的取值无效：“"_s + EchoValue(v) + u"”"_s);
  }
  if (out.isEmpty() || !haveClasses || !haveTeachers || !haveDays || !havePeriods)
    return ZoFail("gen", QString::fromLatin1(kGenUsage));
  if (!IsTaskFileName(out))
    return ZoFail("gen", u"“%1”：文件扩展名须为 .json 或 .jsz"_s.arg(out));
  QString err;
  if (!spec.Check(err)) return ZoFail("gen", err);

  // Stands outside the try block so that it outlives the task made inside, also when an exception
  // unwinds.
  TInstCurrentGuard before(GInst);
  try {
    auto inst = std::make_unique<TInst>();
    // GenerateSchool is handed only the spec, not inst, so the new task has to exist before this
    // call.
    const TGenResult r = GenerateSchool(spec);
    const nlohmann::ordered_json jo = inst->SaveToJosn(false);
    // jo and r hold their own data, so the task can go before the file is written and the counts
    // are printed.
    inst.reset();
    if (!WriteTaskFile(out, jo, err)) return ZoFail("gen", err);
    std::printf("classes=%d teachers=%d elems=%d pieces=%d\n", r.Classes, r.Teachers, r.Elems, r.Pieces);
    return 0;
  } catch (const EZoFault &e) {
    return ZoFail("gen", e.message());
  } catch (const std::exception &e) {
    return ZoFail("gen", QString::fromUtf8(e.what()));
  }
}
