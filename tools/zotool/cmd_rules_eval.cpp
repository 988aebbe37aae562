// zotool rules eval NAME [options]: evaluates one rule's value formula on the numbers
// given and prints 好 and 孬.
// Each rule reads the options its formula takes; the usage text lists them per rule. The
// numbers are checked against the width and sign of the formula's arguments.
#include <QString>
#include <QStringList>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/cycle_wave.h"
#include "common/rule_manager.h"
#include "common/timaking.h"
#include "common/zo_fault.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_course.h"
#include "engine/rules/rules_resource.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "tools/zotool/output_lines.h"

using namespace Qt::StringLiterals;

namespace cmd_rules_eval {

// Turns a rule name and option pairs into one call of that rule's CalcEV or CalcEVChange, without
// loading a task. CmdRulesEval checks the name against GRuleManager, EvaluatorOf picks a closure
// for it, Parse fills a TEvalArgs, and the closure pulls out and narrows what its formula takes. A
// refused input throws TBadArgs through Bad from whatever depth, and CmdRulesEval turns it into
// one line on standard error and exit code 1. The rule objects are reached through the GRU
// pointers, so the rules must be registered before the command runs.
const char kRulesEvalUsage[] =
    "usage: zotool rules eval NAME [options]\n"
    "  prints the value of the rule's formula: lines '好 g' and '孬 b'\n"
    "options (each rule reads those of its formula):\n"
    "  --count N          the count judged (lessons, classes, uses, runs, days taught...)\n"
    "  --counts A,B,...   a list of counts (per period, block, campus, day...)\n"
    "  --limit L          the gate's limit or wanted whole number\n"
    "  --want W           the wanted number of a distribution (may be fractional)\n"
    "  --mode M           the gate's mode character (≥ = ≤ for the number targets)\n"
    "  --sr R             the settled ratio, 0..1 (default 1)\n"
    "  --change D         the exact change for a count change D (blocked-time rules)\n"
    "  --periods E,M,A,N  the day's stages, for the breaks of the span rule\n"
    "                     (default: the counts' first half morning, the rest afternoon)\n"
    "  --big-breaks J,... the long breaks (after period index J) of that day\n"
    "  --weeks W          weeks in the counts of the week-based rules (default 1)\n"
    "  --heads H          heads per day in the counts of 教师同组正课一天不多头\n"
    "  --first F --last L the first and last regular day (default: the first and last day)\n"
    "per rule:\n"
    "  科目指定日节不排, 班级指定日节不排, 教师指定日节不排, 班级指定时间不排节连,\n"
    "  资源指定日节不排: --count | --change;  教师单时课数禁超一, 教师区间不多趟,\n"
    "  教师指定日节互斥: --count;  科目单时班数上限, 资源单时用量不超限, 课素一天安排节数上限,\n"
    "  课素一天安排节数下限, 教师单口课数上限, 教师单日课数上限, 教师同嫌课量上限,\n"
    "  教师单趟课数上限, 教师正课进度对齐: --count --limit;  课素不得非法连堂: --limit (blocks\n"
    "  wanted) --count;  班级非法空课尽量少: --counts planned,placed,illegal-free;\n"
    "  教师一天之内课时跨度上限: --counts (per period) --limit [--periods] [--big-breaks];\n"
    "  课素周期影响均衡, 班级课性周期影响均衡, 班级课负周期影响均衡: --counts (the wave per\n"
    "  week-day) [--weeks] [--sr];  教师有课日课数尽量均衡: --count (days) --counts [--sr];\n"
    "  课素时区分布, 班级指定时间节连分布, 教师指定时间课数分布: --mode --want --count;\n"
    "  教师有课口数多少, 教师有课日数多少: --mode --limit --count --counts [--sr];\n"
    "  课素一周安排天数: --limit --count --counts [--sr];  班级科目一天半天不相容, 教师饭从容,\n"
    "  教师一天不多口: --counts A,B;  课素一天半天不多堂, 教师一天半天不多校,\n"
    "  教师一天不多强备课组: --counts;  教师周末周首不都有课: --counts (per week-day)\n"
    "  [--weeks] [--first] [--last];  教师同组正课一天不多头: --counts (per week-day-head)\n"
    "  --heads [--weeks]\n"
    "The pre-arrangement rules and the subject pairs around a break judge a task's objects,\n"
    "and 教师主科所教各班连上 has no formula: they are not evaluated here.\n";

// A refused command line: the message goes to standard error.
struct TBadArgs {
  // Holds the bare text; the "zotool rules eval: " prefix is added where it is caught.
  QString Message;
};

// Being noreturn, it lets callers dereference an optional straight after the check that calls it.
// Call it only below the try block of CmdRulesEval, the one place here that catches TBadArgs.
[[noreturn]] void Bad(const QString &message) { throw TBadArgs{message}; }

// An empty optional means the option was not given, which keeps it apart from a given 0. Whole
// numbers stay at full width here, because the permitted range depends on the rule and is applied
// later by Narrow. Options the chosen rule does not read are ignored.
struct TEvalArgs {
  std::optional<long long> Count, Limit, Change, Weeks, Heads, First, Last;
  std::optional<double> Want, SR;
  std::optional<QChar> Mode;
  std::optional<std::vector<long long>> Counts, Periods, BigBreaks;
};

// Refuses a fraction such as "2.5", an empty text and a number too large for long long, since
// toLongLong reports failure for each of them.
long long Integer(const QString &option, const QString &text) {
  bool ok = false;
  const long long v = text.toLongLong(&ok);
  if (!ok) Bad(u"%1: '%2' is not a whole number"_s.arg(option, text));
  return v;
}

// Parts are trimmed, so "1, 2" gives 1 and 2, while "3,,4" is refused because its middle part is
// empty.
std::vector<long long> Integers(const QString &option, const QString &text) {
  std::vector<long long> r;
  // Splitting an empty text yields one empty part, which Integer would refuse; returning here
  // makes it an empty list instead.
  if (text.isEmpty()) return r;
  for (const QString &part : text.split(u','))
    r.push_back(Integer(option, part.trimmed()));
  return r;
}

// Reads strict option/value pairs. A repeated option overwrites the earlier one, so the last value
// counts.
TEvalArgs Parse(const QStringList &args) {
  TEvalArgs a;
  for (qsizetype i = 0; i < args.size(); ++i) {
    const QString &o = args[i];
    // Tested before the option is recognised, so an unknown option in last place is also reported
    // as lacking a value.
    if (i + 1 >= args.size()) Bad(u"%1 needs a value"_s.arg(o));
    // The value is consumed whatever it looks like, which is what lets "--change -2" pass a
    // negative number.
    const QString v = args[++i];
    if (o == u"--count"_s) a.Count = Integer(o, v);
    else if (o == u"--limit"_s) a.Limit = Integer(o, v);
    else if (o == u"--change"_s) a.Change = Integer(o, v);
    else if (o == u"--weeks"_s) a.Weeks = Integer(o, v);
    else if (o == u"--heads"_s) a.Heads = Integer(o, v);
    else if (o == u"--first"_s) a.First = Integer(o, v);
    else if (o == u"--last"_s) a.Last = Integer(o, v);
    else if (o == u"--counts"_s) a.Counts = Integers(o, v);
    else if (o == u"--periods"_s) a.Periods = Integers(o, v);
    else if (o == u"--big-breaks"_s) a.BigBreaks = Integers(o, v);
    else if (o == u"--mode"_s) {
      // The size is in UTF-16 units; ≥, = and ≤ each take one.
      if (v.size() != 1) Bad(u"--mode takes one character, not '%1'"_s.arg(v));
      a.Mode = v.at(0);
    } else if (o == u"--want"_s || o == u"--sr"_s) {
      bool ok = false;
      const double d = v.toDouble(&ok);
      if (!ok || !std::isfinite(d)) Bad(u"%1: '%2' is not a number"_s.arg(o, v));
      (o == u"--want"_s ? a.Want : a.SR) = d;
    } else {
      Bad(u"unknown option '%1'"_s.arg(o));
    }
  }
  // Checked for any rule once --sr is given, even if its formula takes no ratio. Both ends, 0 and
  // 1, are allowed.
  if (a.SR && (*a.SR < 0 || *a.SR > 1)) Bad(u"--sr must be between 0 and 1"_s);
  return a;
}

// Refuses instead of wrapping: for uint8_t, 300 would otherwise become 44 and -1 would become 255,
// and the formula would judge a number nobody typed.
template <class T>
T Narrow(const QString &option, long long v) {
  if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
    Bad(u"%1: %2 is outside %3..%4"_s.arg(option).arg(v).arg(std::numeric_limits<T>::min()).arg(
        std::numeric_limits<T>::max()));
  return static_cast<T>(v);
}

// For options without a default. The template argument must match the parameter type of the
// formula, as it sets the accepted range.
template <class T>
T Need(const std::optional<long long> &v, const QString &option) {
  if (!v) Bad(u"this rule needs %1"_s.arg(option));
  return Narrow<T>(option, *v);
}

// Demands that --counts was given, not that it holds anything; callers that index the list or
// divide by its length check the size themselves.
template <class T>
std::vector<T> NeedList(const TEvalArgs &a) {
  if (!a.Counts) Bad(u"this rule needs --counts"_s);
  std::vector<T> r;
  for (long long v : *a.Counts) r.push_back(Narrow<T>(u"--counts"_s, v));
  return r;
}

// A missing ratio counts as 1, fully settled.
float SR(const TEvalArgs &a) { return static_cast<float>(a.SR.value_or(1.0)); }

QChar NeedMode(const TEvalArgs &a) {
  if (!a.Mode) Bad(u"this rule needs --mode"_s);
  return *a.Mode;
}

float NeedWant(const TEvalArgs &a) {
  if (!a.Want) Bad(u"this rule needs --want"_s);
  return static_cast<float>(*a.Want);
}

// Zero and negative values pass through, so a caller must test for weeks < 1 before dividing by
// the result.
int Weeks(const TEvalArgs &a) { return Narrow<int>(u"--weeks"_s, a.Weeks.value_or(1)); }

// The counts cut into Weeks weeks of equal days.
TWArray<TDArray<uint8_t>> WeekDayCounts(const TEvalArgs &a) {
  // Each count must fit 0..255.
  const std::vector<uint8_t> c = NeedList<uint8_t>(a);
  const int weeks = Weeks(a);
  // The weeks < 1 test has to stand first: it keeps zero out of the modulo and a negative number
  // out of the size_t cast.
  if (weeks < 1 || c.empty() || c.size() % static_cast<size_t>(weeks) != 0)
    Bad(u"--counts must hold the same number of days for each of the --weeks"_s);
  // Ten counts with --weeks 2 give 5 days a week; week 1, day 2 (both from 0) is then entry 1 * 5
  // + 2 = 7.
  const int days = static_cast<int>(c.size()) / weeks;
  TWArray<TDArray<uint8_t>> r(weeks);
  for (int w = 0; w < weeks; ++w)
    for (int d = 0; d < days; ++d) r[w].Append(c[static_cast<size_t>(w * days + d)]);
  return r;
}

// Builds the wave from whole numbers in the order given, week after week. Unlike WeekDayCounts it
// does not limit an entry to 255, as the values end up as floats.
T周期影响波 WaveOf(const TEvalArgs &a) {
  if (!a.Counts || a.Counts->empty()) Bad(u"this rule needs --counts (the wave per week-day)"_s);
  const int weeks = Weeks(a);
  const std::vector<long long> &c = *a.Counts;
  if (weeks < 1 || c.size() % static_cast<size_t>(weeks) != 0)
    Bad(u"--counts must hold the same number of days for each of the --weeks"_s);
  const int days = static_cast<int>(c.size()) / weeks;
  T周期影响波 w(weeks, days);
  for (int i = 0; i < weeks * days; ++i) {
    if (c[static_cast<size_t>(i)] < 0) Bad(u"--counts: a wave holds no negative value"_s);
    w.FData[static_cast<size_t>(i)] = static_cast<float>(c[static_cast<size_t>(i)]);
  }
  return w;
}

// The break kinds of a day of the given stages (early, morning, afternoon, evening).
std::vector<TJianKind> BreaksOf(const TEvalArgs &a, int periods) {
  std::vector<long long> stages;
  // Without --periods the odd period goes to the morning: 7 periods become 4 and 3. The two halves
  // add up to the period count, so the sum check below holds for the default.
  if (a.Periods) stages = *a.Periods;
  else stages = {0, (periods + 1) / 2, periods / 2, 0};
  if (stages.size() != 4) Bad(u"--periods takes four counts E,M,A,N"_s);
  long long total = 0;
  for (long long s : stages) {
    // Bounding each stage keeps the total small and the casts to int lossless.
    if (s < 0 || s > 127) Bad(u"--periods: %1 is outside 0..127"_s.arg(s));
    total += s;
  }
  // The formula receives the counts and the breaks side by side, so both must describe a day of
  // the same length.
  if (total != periods) Bad(u"--periods add up to %1 periods, --counts gives %2"_s.arg(total).arg(periods));
  // A throwaway calendar, built only so that TTimaking itself derives the break kinds from the
  // stages and long breaks.
  TTimaking t = TTimaking::Create(1, 1, {}, {});
  t.Decide一天节数MAPN(static_cast<int>(stages[0]), static_cast<int>(stages[1]), static_cast<int>(stages[2]),
                       static_cast<int>(stages[3]));
  TArrayEx<int8_t> big;
  for (long long j : a.BigBreaks.value_or(std::vector<long long>{})) {
    // A day of n periods has n - 1 breaks, numbered from 0: with 8 periods, 0 to 6 are accepted.
    if (j < 0 || j >= periods - 1) Bad(u"--big-breaks: %1 is not a break of the day"_s.arg(j));
    big.Append(static_cast<int8_t>(j));
  }
  t.Decide大间(big);
  // Copied out because the calendar is local to this function.
  return std::vector<TJianKind>(t.FJArray_JianKind.begin(), t.FJArray_JianKind.end());
}

using TResult = TEVHaonao;
using TEvaluator = std::function<TResult(const TEvalArgs &)>;

// The five blocked-time rules: the value of a count, or the exact change of a count change.
template <class R, class N, class D>
TEvaluator Blocked(R *const &rule) {
  // The closure holds a reference to the pointer, not a copy, so pass a variable that outlives the
  // evaluator, as the GRU pointers do; a local pointer would dangle.
  return [&rule](const TEvalArgs &a) -> TResult {
    // --change takes precedence: when it is given, --count is neither required nor read.
    if (a.Change) return {rule->CalcEVChange(Narrow<D>(u"--change"_s, *a.Change))};
    return {rule->CalcEV(Need<N>(a.Count, u"--count"_s))};
  };
}

// A count against a limit; CountFirst for the formulas that take the count first.
template <class R, class T>
TEvaluator Limited(R *const &rule, bool CountFirst) {
  // Both numbers have the same type T, so the compiler cannot notice a wrong CountFirst. With
  // --count 5 --limit 4, true calls CalcEV(5, 4) and false calls CalcEV(4, 5).
  return [&rule, CountFirst](const TEvalArgs &a) -> TResult {
    const T n = Need<T>(a.Count, u"--count"_s);
    const T l = Need<T>(a.Limit, u"--limit"_s);
    return {CountFirst ? rule->CalcEV(n, l) : rule->CalcEV(l, n)};
  };
}

// The wanted number stays a float, so 2.5 can be judged against a whole count.
template <class R>
TEvaluator Distribution(R *const &rule) {
  return [&rule](const TEvalArgs &a) -> TResult {
    return {rule->CalcEV(NeedMode(a), NeedWant(a), Need<uint8_t>(a.Count, u"--count"_s), SR(a))};
  };
}

// Limit precedes count in this formula and both are uint8_t, so swapping them would still compile.
template <class R>
TEvaluator DaysTaught(R *const &rule) {
  return [&rule](const TEvalArgs &a) -> TResult {
    const std::vector<uint8_t> s = NeedList<uint8_t>(a);
    return {rule->CalcEV(Need<uint8_t>(a.Limit, u"--limit"_s), Need<uint8_t>(a.Count, u"--count"_s), s,
                         NeedMode(a), SR(a))};
  };
}

// Serves the three balance rules, which differ here only in the rule object called.
template <class R>
TEvaluator Wave(R *const &rule) {
  return [&rule](const TEvalArgs &a) -> TResult { return {rule->CalcEV(WaveOf(a), SR(a))}; };
}

// Chooses by exact name and evaluates nothing yet. The template arguments fix the accepted ranges
// and must follow each CalcEV signature. A new rule with a formula needs a branch here; until then
// it falls through to nullopt and is reported as not evaluated.
std::optional<TEvaluator> EvaluatorOf(const QString &name) {
  if (name == u"科目指定日节不排"_s) return Blocked<TRU科目指定日节不排, uint8_t, int8_t>(GRU科目指定日节不排);
  if (name == u"班级指定日节不排"_s) return Blocked<TRU班级指定日节不排, uint8_t, int8_t>(GRU班级指定日节不排);
  if (name == u"教师指定日节不排"_s) return Blocked<TRU教师指定日节不排, uint8_t, int8_t>(GRU教师指定日节不排);
  if (name == u"班级指定时间不排节连"_s)
    return Blocked<TRU班级指定时间不排节连, uint8_t, int8_t>(GRU班级指定时间不排节连);
  // Resource amounts are 16 bits wide, so a count of 300 is accepted here but refused by the four
  // rules above.
  if (name == u"资源指定日节不排"_s) return Blocked<TRU资源指定日节不排, int16_t, int16_t>(GRU资源指定日节不排);
  if (name == u"教师单时课数禁超一"_s)
    return [](const TEvalArgs &a) -> TResult { return {GRU教师单时课数禁超一->CalcEV(Need<uint8_t>(a.Count, u"--count"_s))}; };
  if (name == u"教师区间不多趟"_s)
    return [](const TEvalArgs &a) -> TResult { return {GRU教师区间不多趟->CalcEV(Need<uint8_t>(a.Count, u"--count"_s))}; };
  if (name == u"教师指定日节互斥"_s)
    return [](const TEvalArgs &a) -> TResult { return {GRU教师指定日节互斥->CalcEV(Need<int8_t>(a.Count, u"--count"_s))}; };
  if (name == u"科目单时班数上限"_s) return Limited<TRU科目单时班数上限, uint16_t>(GRU科目单时班数上限, true);
  if (name == u"资源单时用量不超限"_s) return Limited<TRU资源单时用量不超限, int16_t>(GRU资源单时用量不超限, true);
  if (name == u"课素一天安排节数上限"_s) return Limited<TRU课素一天安排节数上限, uint8_t>(GRU课素一天安排节数上限, false);
  if (name == u"课素一天安排节数下限"_s) return Limited<TRU课素一天安排节数下限, uint8_t>(GRU课素一天安排节数下限, false);
  if (name == u"教师单口课数上限"_s) return Limited<TRU教师单口课数上限, uint8_t>(GRU教师单口课数上限, false);
  if (name == u"教师单日课数上限"_s) return Limited<TRU教师单日课数上限, uint8_t>(GRU教师单日课数上限, false);
  if (name == u"教师同嫌课量上限"_s) return Limited<TRU教师同嫌课量上限, uint8_t>(GRU教师同嫌课量上限, false);
  if (name == u"教师单趟课数上限"_s) return Limited<TRU教师单趟课数上限, uint8_t>(GRU教师单趟课数上限, false);
  // The signed type admits negative numbers for both --count and --limit.
  if (name == u"教师正课进度对齐"_s) return Limited<TRU教师正课进度对齐, int16_t>(GRU教师正课进度对齐, false);
  if (name == u"课素不得非法连堂"_s) return Limited<TRU课素不得非法连堂, uint8_t>(GRU课素不得非法连堂, false);
  if (name == u"班级非法空课尽量少"_s)
    return [](const TEvalArgs &a) -> TResult {
      // The three positions go to the formula as they stand, so the order planned, placed,
      // illegal-free matters.
      const std::vector<uint8_t> c = NeedList<uint8_t>(a);
      if (c.size() != 3) Bad(u"--counts takes planned,placed,illegal-free"_s);
      return {GRU班级非法空课尽量少->CalcEV(c[0], c[1], c[2])};
    };
  if (name == u"教师一天之内课时跨度上限"_s)
    return [](const TEvalArgs &a) -> TResult {
      const std::vector<int8_t> c = NeedList<int8_t>(a);
      // One entry per period: the length of --counts is the length of the day.
      const std::vector<TJianKind> breaks = BreaksOf(a, static_cast<int>(c.size()));
      return {GRU教师一天之内课时跨度上限->CalcEV(c, Need<int8_t>(a.Limit, u"--limit"_s), breaks)};
    };
  if (name == u"课素周期影响均衡"_s) return Wave<TRU课素周期影响均衡>(GRU课素周期影响均衡);
  if (name == u"班级课性周期影响均衡"_s) return Wave<TRU班级课性周期影响均衡>(GRU班级课性周期影响均衡);
  if (name == u"班级课负周期影响均衡"_s) return Wave<TRU班级课负周期影响均衡>(GRU班级课负周期影响均衡);
  if (name == u"教师有课日课数尽量均衡"_s)
    return [](const TEvalArgs &a) -> TResult {
      const std::vector<uint8_t> s = NeedList<uint8_t>(a);
      const uint8_t n = Need<uint8_t>(a.Count, u"--count"_s);
      // Taught days are a subset of the days listed; 6 taught days with 5 counts is refused.
      if (n > s.size()) Bad(u"--count is more days than --counts lists"_s);
      return {GRU教师有课日课数尽量均衡->CalcEV(n, s, SR(a))};
    };
  if (name == u"课素时区分布"_s) return Distribution<TRU课素时区分布>(GRU课素时区分布);
  if (name == u"班级指定时间节连分布"_s) return Distribution<TRU班级指定时间节连分布>(GRU班级指定时间节连分布);
  if (name == u"教师指定时间课数分布"_s) return Distribution<TRU教师指定时间课数分布>(GRU教师指定时间课数分布);
  if (name == u"教师有课口数多少"_s) return DaysTaught<TRU教师有课口数多少>(GRU教师有课口数多少);
  if (name == u"教师有课日数多少"_s) return DaysTaught<TRU教师有课日数多少>(GRU教师有课日数多少);
  if (name == u"课素一周安排天数"_s)
    return [](const TEvalArgs &a) -> TResult {
      const std::vector<uint8_t> s = NeedList<uint8_t>(a);
      return {GRU课素一周安排天数->CalcEV(Need<uint8_t>(a.Limit, u"--limit"_s), Need<uint8_t>(a.Count, u"--count"_s),
                                          s, SR(a))};
    };
  if (name == u"班级科目一天半天不相容"_s)
    return [](const TEvalArgs &a) -> TResult {
      const std::vector<int8_t> c = NeedList<int8_t>(a);
      if (c.size() != 2) Bad(u"--counts takes the two courses' counts A,B"_s);
      TA12Array<int8_t> pair;
      // The pair is indexed from 1, the list from 0.
      pair[1] = c[0];
      pair[2] = c[1];
      return {GRU班级科目一天半天不相容->CalcEV(pair)};
    };
  if (name == u"教师饭从容"_s || name == u"教师一天不多口"_s)
    return [name](const TEvalArgs &a) -> TResult {
      const std::vector<uint8_t> c = NeedList<uint8_t>(a);
      if (c.size() != 2) Bad(u"--counts takes two counts A,B"_s);
      if (name == u"教师饭从容"_s) return {GRU教师饭从容->CalcEV(c[0], c[1])};
      return {GRU教师一天不多口->CalcEV(c[0], c[1])};
    };
  if (name == u"课素一天半天不多堂"_s)
    return [](const TEvalArgs &a) -> TResult { return {GRU课素一天半天不多堂->CalcEV(NeedList<uint8_t>(a))}; };
  if (name == u"教师一天半天不多校"_s)
    return [](const TEvalArgs &a) -> TResult { return {GRU教师一天半天不多校->CalcEV(NeedList<uint8_t>(a))}; };
  if (name == u"教师一天不多强备课组"_s)
    return [](const TEvalArgs &a) -> TResult { return {GRU教师一天不多强备课组->CalcEV(NeedList<int8_t>(a))}; };
  if (name == u"教师周末周首不都有课"_s)
    return [](const TEvalArgs &a) -> TResult {
      const TWArray<TDArray<uint8_t>> c = WeekDayCounts(a);
      // WeekDayCounts has refused an empty list and weeks < 1, so week 0 exists and has at least
      // one day.
      const int days = c[0].size();
      const int first = Narrow<int8_t>(u"--first"_s, a.First.value_or(0));
      // Day numbers start at 0; with 7 counts a week the default last day is 6.
      const int last = Narrow<int8_t>(u"--last"_s, a.Last.value_or(days - 1));
      return {GRU教师周末周首不都有课->CalcEV(c, first, last)};
    };
  if (name == u"教师同组正课一天不多头"_s)
    return [](const TEvalArgs &a) -> TResult {
      const std::vector<uint8_t> c = NeedList<uint8_t>(a);
      const int heads = Need<uint8_t>(a.Heads, u"--heads"_s);
      const int weeks = Weeks(a);
      // Heads and weeks are tested before their product serves as a divisor.
      if (heads < 1 || weeks < 1 || c.empty() || c.size() % static_cast<size_t>(heads * weeks) != 0)
        Bad(u"--counts must hold --heads counts for each day of each of the --weeks"_s);
      // Heads vary fastest, then days, then weeks. Twelve counts with --heads 2 and one week give
      // 6 days, and day 3, head 1 is entry 3 * 2 + 1 = 7.
      const int days = static_cast<int>(c.size()) / (heads * weeks);
      TWArray<TDArray<T课头Array<uint8_t>>> t(weeks);
      for (int w = 0; w < weeks; ++w) {
        // The days must exist before t[w][d] is appended to.
        t[w].resize(days);
        for (int d = 0; d < days; ++d)
          for (int h = 0; h < heads; ++h) t[w][d].Append(c[static_cast<size_t>((w * days + d) * heads + h)]);
      }
      return {GRU教师同组正课一天不多头->CalcEV(t)};
    };
  return std::nullopt;
}

// Negative zero equals 0 and is replaced, so it prints as "0" and not "-0". Seven significant
// digits hide float noise: 0.1f widened to double prints as 0.1.
QString FormulaNumber(double v) { return QString::number(v == 0 ? 0.0 : v, 'g', 7); }

}  // namespace cmd_rules_eval

// Takes the arguments after "eval". Returns 0 once both values are printed and 1 for a usage
// error, a refused input or an EZoFault.
int CmdRulesEval(const QStringList &args) {
  using namespace cmd_rules_eval;
  if (args.isEmpty() || args.first().startsWith(u"--"_s)) {
    std::fputs(kRulesEvalUsage, stderr);
    return 1;
  }
  QString name = args.first();
  // Accepts the class name too: TRU教师饭从容 is looked up as 教师饭从容.
  if (name.startsWith(u"TRU"_s)) name = name.mid(3);
  bool known = false;
  // Looking through the registered rules separates a mistyped name from a real rule that
  // EvaluatorOf has no branch for, so each gets its own message.
  for (int i = 0; i < GRuleManager->Count(); ++i) known = known || GRuleManager->GetItem(i)->Name() == name;
  try {
    if (!known) Bad(u"unknown rule '%1'; see 'zotool rules list'"_s.arg(name));
    const std::optional<TEvaluator> eval = EvaluatorOf(name);
    if (!eval) Bad(u"%1 judges a task's objects or has no formula: it is not evaluated here"_s.arg(name));
    // The options are parsed only after the rule is found, and the result is complete before the
    // first line is printed, so a refusal leaves standard output empty.
    const TResult r = (*eval)(Parse(args.mid(1)));
    ZoLine(u"好 "_s + FormulaNumber(r.好));
    ZoLine(u"孬 "_s + FormulaNumber(r.孬));
  } catch (const TBadArgs &e) {
    std::fprintf(stderr, "zotool rules eval: %s\n", qPrintable(e.Message));
    return 1;
  } catch (const EZoFault &e) {
    // Faults raised by the called rule or calendar code are reported in the same form as a bad
    // option.
    std::fprintf(stderr, "zotool rules eval: %s\n", qPrintable(e.message()));
    return 1;
  }
  return 0;
}
