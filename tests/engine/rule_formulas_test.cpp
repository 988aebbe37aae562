// The rules' value formulas: one table per family (count and limit; pair, presence and
// spread; balance and distribution), the values chosen where the formulas leave a gap,
// and a sweep of small domains for finite values.
#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <functional>
#include <span>
#include <type_traits>
#include <vector>

#include "common/cycle_wave.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/course_pair.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_course.h"
#include "engine/rules/rules_resource.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "tests/engine/dist_fixture.h"

using namespace Qt::StringLiterals;

// The widths and signedness of the formulas' arguments decide how a caller's counts
// convert; they are the rule classes' own.
static_assert(std::is_same_v<decltype(&TRU科目单时班数上限::CalcEV),
                             TEVHaonao (TRU科目单时班数上限::*)(uint16_t, uint16_t) const>);
// Taking the address by bare name compiles only while the class has a single CalcEV, so a second
// overload would break this assertion too. Signed arguments matter here: a use of -1 must stay
// below a limit of 2, whereas a 16-bit unsigned type would read it as 65535.
static_assert(std::is_same_v<decltype(&TRU资源单时用量不超限::CalcEV),
                             TEVHaonao (TRU资源单时用量不超限::*)(int16_t, int16_t) const>);
// A change needs a sign, since a lesson moved away from a blocked cell lowers the count. It has 16
// bits where the subject rule below has 8, because venue counts such as the 300 in the table do
// not fit int8_t.
static_assert(std::is_same_v<decltype(&TRU资源指定日节不排::CalcEVChange),
                             TEVHaonao (TRU资源指定日节不排::*)(int16_t) const>);
static_assert(std::is_same_v<decltype(&TRU科目指定日节不排::CalcEVChange),
                             TEVHaonao (TRU科目指定日节不排::*)(int8_t) const>);
// The count is signed, and the table pins -1 as no violation; an unsigned byte would turn it into
// 255.
static_assert(std::is_same_v<decltype(&TRU教师指定日节互斥::CalcEV),
                             TEVHaonao (TRU教师指定日节互斥::*)(int8_t) const>);
// Both numbers may be negative: allowed -3 against 1 is an excess of 1 - (-3) = 4, which an
// unsigned allowance would hide.
static_assert(std::is_same_v<decltype(&TRU教师正课进度对齐::CalcEV),
                             TEVHaonao (TRU教师正课进度对齐::*)(int16_t, int16_t) const>);
// The two counts travel as one array with slots 1 and 2, which Pair() below fills.
static_assert(std::is_same_v<decltype(&TRU班级科目一天半天不相容::CalcEV),
                             TEVHaonao (TRU班级科目一天半天不相容::*)(const TA12Array<int8_t> &) const>);
// The elements are signed because an entry may be negative; such an entry is left out of both the
// sum and the number of groups.
static_assert(std::is_same_v<decltype(&TRU教师一天不多强备课组::CalcEV),
                             TEVHaonao (TRU教师一天不多强备课组::*)(std::span<const int8_t>) const>);
// The order is mode, wanted number, actual count, settled ratio. The wanted number is a float, so
// 3.5 against a count of 2 leaves a difference of 1.5.
static_assert(std::is_same_v<decltype(&TRU课素时区分布::CalcEV),
                             TEVHaonao (TRU课素时区分布::*)(QChar, float, uint8_t, float) const>);

namespace rule_formulas_test {

// Wide enough for 32-bit float rounding in values of this size. Tests that must tell float from
// double rounding compare with EXPECT_EQ instead.
constexpr double KTolerance = 1e-5;

// One evaluation and the value it must give.
struct HCase {
  const char *What;
  // Held as a callable so the formula runs inside the case's trace scope in ExpectCases, not while
  // the table is being built.
  std::function<TEVHaonao()> Eval;
  // The order matters for the braces in the tables: the expected 好 comes first, then 孬, which is 0
  // or negative except for changes.
  double 好, 孬;
};

// Uses EXPECT, not ASSERT, so one wrong value does not hide the remaining cases of the table.
// Lambdas in a table may capture the test's locals by reference, because they are all called
// before this returns.
void ExpectCases(const std::vector<HCase> &cases) {
  for (const HCase &c : cases) {
    SCOPED_TRACE(c.What);
    const TEVHaonao v = c.Eval();
    EXPECT_NEAR(v.好, c.好, KTolerance);
    EXPECT_NEAR(v.孬, c.孬, KTolerance);
  }
}

// Takes ints so that callers can write plain literals without a narrowing error; a value outside 0
// to 255 would wrap silently in the cast.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> r;
  for (int v : values) r.push_back(static_cast<uint8_t>(v));
  return r;
}

// Signed twin of Bytes, needed where -1 has to survive. The returned temporary lives until the end
// of the full expression, so a span over it is valid for the duration of the call it is passed to.
std::vector<int8_t> ShortInts(std::initializer_list<int> values) {
  std::vector<int8_t> r;
  for (int v : values) r.push_back(static_cast<int8_t>(v));
  return r;
}

// A wave of one week of the given day values.
T周期影响波 Wave(std::initializer_list<float> days) {
  // One row for the single week, with as many columns as values given; the loop then fills the
  // columns in order.
  T周期影响波 w(1, static_cast<int>(days.size()));
  int d = 0;
  for (float v : days) w.At(0, d++) = v;
  return w;
}

// Slot 1 holds the first subject's count and slot 2 the second's. With (2, 1) both are present and
// 孬 is -2; with (0, 3) one side is missing and nothing is violated.
TA12Array<int8_t> Pair(int c1, int c2) {
  TA12Array<int8_t> p;
  p[1] = static_cast<int8_t>(c1);
  p[2] = static_cast<int8_t>(c2);
  return p;
}

// Per week, per day: the counts.
TWArray<TDArray<uint8_t>> WeekDays(std::initializer_list<std::initializer_list<int>> weeks) {
  TWArray<TDArray<uint8_t>> r;
  for (const auto &week : weeks) {
    // Declared inside the loop so that each week starts empty. Weeks are not checked for equal
    // length, so a table has to write out its free days as 0.
    TDArray<uint8_t> days;
    for (int v : week) days.Append(static_cast<uint8_t>(v));
    r.Append(days);
  }
  return r;
}

// Per week, per day, per head: the counts.
TWArray<TDArray<T课头Array<uint8_t>>> WeekDayHeads(
    std::initializer_list<std::initializer_list<std::initializer_list<int>>> weeks) {
  TWArray<TDArray<T课头Array<uint8_t>>> r;
  for (const auto &week : weeks) {
    // Three levels of braces: {{{1, 0, 0}, {1, 1, 0}}} is one week of two days with three heads
    // each, where the second day has two heads taught.
    TDArray<T课头Array<uint8_t>> days;
    for (const auto &day : week) {
      T课头Array<uint8_t> heads;
      for (int v : day) heads.Append(static_cast<uint8_t>(v));
      days.Append(heads);
    }
    r.Append(days);
  }
  return r;
}

// Breaks of a day of 8 periods: 午间 after period index 3, none elsewhere.
const std::vector<TJianKind> KNoonDay = {TJianKind::jk无间, TJianKind::jk无间, TJianKind::jk无间,
                                         TJianKind::jk午间, TJianKind::jk无间, TJianKind::jk无间,
                                         TJianKind::jk无间};

// Adds nothing to DistTask but a suite name. Some cases read the current task's calendar, so these
// have to be fixture tests even though most formulas use only their arguments.
class RuleFormulas : public DistTask {};


// Three shapes recur here. A plain count n gives 孬 = -n and 好 = 1 - n, and its change d gives -d
// for both. A ratio limit divides the excess: 3 of 2 is (3 - 2) / 2 = 0.5. An absolute limit does
// not: 5 of 2 gives -3 and 好 = 1 - 3 = -2.
TEST_F(RuleFormulas, CountAndLimit) {
  // Seven entries describe a day of eight periods: entry i is the break between period index i and
  // the next one.
  const auto noon = std::span<const TJianKind>(KNoonDay);
  // Has all three kinds of real break, so a span over the full day must add each of them. The
  // table expects -0.2 at limit 10, which means a length of 12: 8 periods plus 4 for the breaks.
  const std::vector<TJianKind> allKinds = {TJianKind::jk无间, TJianKind::jk大间, TJianKind::jk无间,
                                           TJianKind::jk午间, TJianKind::jk无间, TJianKind::jk无间,
                                           TJianKind::jk晚间};
  // The length runs from the first lesson to the last, gaps included, plus an extra for breaks
  // crossed. Lessons in periods 1 and 4 make 4, so limit 3 gives 1/3. Periods 3 to 6 make 4 plus
  // 1.5 for noon, so limit 5 gives (5.5 - 5) / 5 = 0.1 and limit 6 gives nothing.
  const auto span = [](std::initializer_list<int> counts, int limit, std::span<const TJianKind> kinds) {
    const std::vector<int8_t> c = ShortInts(counts);
    return GRU教师一天之内课时跨度上限->CalcEV(c, static_cast<int8_t>(limit), kinds);
  };
  // Some rows depart from 好 = 1 + 孬. For a run, 好 is the part within the limit: 5 of 3 gives 3 and
  // -2. For merged runs it is the second count: 3 wanted and 2 found give 2 and -1. A lower limit
  // ignores a day with no lesson, giving 0 and 0. Free periods count only beyond those waiting: 5
  // - 3 = 2 may stay free, so 3 free ones give -1.
  ExpectCases({
      // Forbidden-time counts and their exact changes.
      {"subject blocked, none", [] { return GRU科目指定日节不排->CalcEV(0); }, 1, 0},
      {"subject blocked, 2", [] { return GRU科目指定日节不排->CalcEV(2); }, -1, -2},
      {"subject blocked change +1", [] { return GRU科目指定日节不排->CalcEVChange(1); }, -1, -1},
      {"subject blocked change -1", [] { return GRU科目指定日节不排->CalcEVChange(-1); }, 1, 1},
      {"class blocked, 1", [] { return GRU班级指定日节不排->CalcEV(1); }, 0, -1},
      {"class blocked change +2", [] { return GRU班级指定日节不排->CalcEVChange(2); }, -2, -2},
      {"teacher blocked, 3", [] { return GRU教师指定日节不排->CalcEV(3); }, -2, -3},
      {"teacher blocked change -3", [] { return GRU教师指定日节不排->CalcEVChange(-3); }, 3, 3},
      {"barred run start, 1", [] { return GRU班级指定时间不排节连->CalcEV(1); }, 0, -1},
      {"barred run start change -1", [] { return GRU班级指定时间不排节连->CalcEVChange(-1); }, 1, 1},
      {"venue blocked, 300 places", [] { return GRU资源指定日节不排->CalcEV(300); }, -299, -300},
      {"venue blocked change -2", [] { return GRU资源指定日节不排->CalcEVChange(-2); }, 2, 2},
      // More than one at the same time.
      {"teacher one lesson", [] { return GRU教师单时课数禁超一->CalcEV(1); }, 1, 0},
      {"teacher three lessons", [] { return GRU教师单时课数禁超一->CalcEV(3); }, -1, -2},
      {"segment two runs", [] { return GRU教师区间不多趟->CalcEV(2); }, 0, -1},
      {"exclusive teachers, 2 present", [] { return GRU教师指定日节互斥->CalcEV(2); }, 0, -1},
      {"exclusive teachers, signed -1", [] { return GRU教师指定日节互斥->CalcEV(-1); }, 1, 0},
      // Limits as a ratio of the limit.
      {"classes 3 of limit 2", [] { return GRU科目单时班数上限->CalcEV(3, 2); }, 0.5, -0.5},
      {"classes 1000 of limit 500", [] { return GRU科目单时班数上限->CalcEV(1000, 500); }, 0, -1},
      {"classes at the limit", [] { return GRU科目单时班数上限->CalcEV(2, 2); }, 1, 0},
      {"subject day limit 2, 3", [] { return GRU课素一天安排节数上限->CalcEV(2, 3); }, 0.5, -0.5},
      {"half-day limit 3, 4", [] { return GRU教师单口课数上限->CalcEV(3, 4); }, 1 - 1.0 / 3, -1.0 / 3},
      {"day limit 4, 6", [] { return GRU教师单日课数上限->CalcEV(4, 6); }, 0.5, -0.5},
      {"day limit 4, 4", [] { return GRU教师单日课数上限->CalcEV(4, 4); }, 1, 0},
      {"venue 5 of capacity 4", [] { return GRU资源单时用量不超限->CalcEV(5, 4); }, 0.75, -0.25},
      {"venue signed use -1", [] { return GRU资源单时用量不超限->CalcEV(-1, 2); }, 1, 0},
      {"lower limit 2, none that day", [] { return GRU课素一天安排节数下限->CalcEV(2, 0); }, 0, 0},
      {"lower limit 2, 1", [] { return GRU课素一天安排节数下限->CalcEV(2, 1); }, 0.5, -0.5},
      {"lower limit 2, 2", [] { return GRU课素一天安排节数下限->CalcEV(2, 2); }, 1, 0},
      {"lower limit 3, 5", [] { return GRU课素一天安排节数下限->CalcEV(3, 5); }, 1, 0},
      // Limits as an absolute excess.
      {"disliked periods 5 of 2", [] { return GRU教师同嫌课量上限->CalcEV(2, 5); }, -2, -3},
      {"disliked periods 2 of 2", [] { return GRU教师同嫌课量上限->CalcEV(2, 2); }, 1, 0},
      {"run 2 of limit 3", [] { return GRU教师单趟课数上限->CalcEV(3, 2); }, 2, 0},
      {"run 5 of limit 3", [] { return GRU教师单趟课数上限->CalcEV(3, 5); }, 3, -2},
      {"progress 2 allowed 2", [] { return GRU教师正课进度对齐->CalcEV(2, 2); }, 1, 0},
      {"progress 5 allowed 2", [] { return GRU教师正课进度对齐->CalcEV(2, 5); }, -2, -3},
      {"progress 1 allowed 2", [] { return GRU教师正课进度对齐->CalcEV(2, 1); }, 1, 0},
      {"progress signed 1 allowed -3", [] { return GRU教师正课进度对齐->CalcEV(-3, 1); }, -3, -4},
      // Span of a teacher's day.
      {"span 1..4 no break, limit 4", [&] { return span({1, 0, 0, 1, 0, 0, 0, 0}, 4, noon); }, 1, 0},
      {"span 1..4 no break, limit 3", [&] { return span({1, 0, 0, 1, 0, 0, 0, 0}, 3, noon); },
       1 - 1.0 / 3, -1.0 / 3},
      {"span 3..6 over noon, limit 5", [&] { return span({0, 0, 1, 0, 0, 1, 0, 0}, 5, noon); }, 0.9, -0.1},
      {"span 3..6 over noon, limit 6", [&] { return span({0, 0, 1, 0, 0, 1, 0, 0}, 6, noon); }, 1, 0},
      {"span over every kind, limit 10", [&] { return span({1, 0, 0, 0, 0, 0, 0, 2}, 10, allKinds); },
       0.8, -0.2},
      {"span of a free day", [&] { return span({0, 0, 0, 0, 0, 0, 0, 0}, 1, noon); }, 1, 0},
      // Illegal merged runs and free periods.
      {"3 separate lessons wanted, 2", [] { return GRU课素不得非法连堂->CalcEV(3, 2); }, 2, -1},
      {"2 separate lessons wanted, 2", [] { return GRU课素不得非法连堂->CalcEV(2, 2); }, 2, 0},
      {"free periods outnumber waiting", [] { return GRU班级非法空课尽量少->CalcEV(5, 3, 3); }, 0, -1},
      {"free periods within waiting", [] { return GRU班级非法空课尽量少->CalcEV(5, 3, 1); }, 1, 0},
      {"free periods with nothing planned", [] { return GRU班级非法空课尽量少->CalcEV(0, 0, 2); }, -1, -2},
  });
}

// The breaks of the span rule come from the current task's calendar: 4 + 4 periods.
TEST_F(RuleFormulas, SpanReadsTheCurrentCalendarsBreaks) {
  const std::vector<int8_t> counts = ShortInts({0, 0, 1, 0, 0, 1, 0, 0});
  // Without the kinds argument the result depends on the calendar. The four periods alone would
  // fit limit 5 and give 1 and 0; only a noon break between the fourth and fifth period brings the
  // length to 5.5.
  const TEVHaonao v = GRU教师一天之内课时跨度上限->CalcEV(counts, 5);
  EXPECT_NEAR(v.好, 0.9, KTolerance);
  EXPECT_NEAR(v.孬, -0.1, KTolerance);
}

// Most spread rows follow one formula: the sum s of the positive counts over k places gives 孬 = -s
// * (k - 1) / k. Campuses 2, 1, 1 give 4 * 2 / 3 = 8/3, and blocks 2 and 1 give 3 / 2 = 1.5. The
// week-end rule treats the weeks as a ring, pairing each week's last day with the next week's
// first and the last week with the first: 2 and 3 give 5 / 2 = 2.5, taken from a 好 of one per
// week.
TEST_F(RuleFormulas, PairPresenceSpread) {
  ExpectCases({
      {"exclusive pair 2 and 1", [] { return GRU班级科目一天半天不相容->CalcEV(Pair(2, 1)); }, -1, -2},
      {"exclusive pair 0 and 3", [] { return GRU班级科目一天半天不相容->CalcEV(Pair(0, 3)); }, 1, 0},
      {"both sides of the break", [] { return GRU教师饭从容->CalcEV(1, 2); }, 0, -1},
      {"before the break only", [] { return GRU教师饭从容->CalcEV(1, 0); }, 1, 0},
      {"morning 3, afternoon 1", [] { return GRU教师一天不多口->CalcEV(3, 1); }, -1, -2},
      {"afternoon only", [] { return GRU教师一天不多口->CalcEV(0, 4); }, 1, 0},
      {"strong groups 2, -1, 1: positive only",
       [] { return GRU教师一天不多强备课组->CalcEV(ShortInts({2, -1, 1})); }, -0.5, -1.5},
      {"one strong group", [] { return GRU教师一天不多强备课组->CalcEV(ShortInts({0, 3})); }, 1, 0},
      {"campuses 2, 1, 1", [] { return GRU教师一天半天不多校->CalcEV(Bytes({2, 1, 1})); }, 1 - 8.0 / 3, -8.0 / 3},
      {"one campus", [] { return GRU教师一天半天不多校->CalcEV(Bytes({0, 3, 0})); }, 1, 0},
      {"blocks 2 and 1", [] { return GRU课素一天半天不多堂->CalcEV(Bytes({2, 1})); }, -0.5, -1.5},
      {"one block of 3", [] { return GRU课素一天半天不多堂->CalcEV(Bytes({3})); }, 1, 0},
      {"no block", [] { return GRU课素一天半天不多堂->CalcEV({}); }, 1, 0},
      {"heads: one a day, then two",
       [] { return GRU教师同组正课一天不多头->CalcEV(WeekDayHeads({{{1, 0, 0}, {1, 1, 0}}})); }, 1, -1},
      {"heads: no spread in 2 weeks of 5 days",
       [] {
         // 好 counts one for each day, free days included, so 2 weeks of 5 days give 10. Several
         // lessons of a single head on one day, like the 3 here, are no spread.
         return GRU教师同组正课一天不多头->CalcEV(WeekDayHeads(
             {{{0}, {1}, {0}, {2}, {0}}, {{0}, {0}, {0}, {0}, {3}}}));
       },
       10, 0},
      {"week end 2, week start 0", [] { return GRU教师周末周首不都有课->CalcEV(WeekDays({{0, 0, 0, 0, 2}}), 0, 4); }, 1, 0},
      {"week end 2, week start 1", [] { return GRU教师周末周首不都有课->CalcEV(WeekDays({{1, 0, 0, 0, 2}}), 0, 4); },
       -0.5, -1.5},
      {"two weeks: one pair split",
       [] { return GRU教师周末周首不都有课->CalcEV(WeekDays({{1, 0, 0, 0, 2}, {0, 0, 0, 0, 0}}), 0, 4); }, 2, 0},
      {"two weeks: end of week 1 and start of week 2",
       [] { return GRU教师周末周首不都有课->CalcEV(WeekDays({{1, 0, 0, 0, 2}, {3, 0, 0, 0, 0}}), 0, 4); },
       2 - 2.5, -2.5},
      {"two weeks: end of week 2 and start of week 1",
       [] { return GRU教师周末周首不都有课->CalcEV(WeekDays({{1, 0, 0, 0, 0}, {0, 0, 0, 0, 1}}), 0, 4); }, 1, -1},
      {"no regular day", [] { return GRU教师周末周首不都有课->CalcEV(WeekDays({{1, 1, 1}}), -1, -1); }, 1, 0},
      {"calendar's regular days",
       [] { return GRU教师周末周首不都有课->CalcEV(WeekDays({{1, 0, 0, 0, 2}})); }, -0.5, -1.5},
  });
}

// The formulas that look at the task's objects: pre-arranged cells and the pairs of
// subjects around a break.
TEST_F(RuleFormulas, PreArrangedCellsAndSubjectPairs) {
  TCourse *a = NewCourse(u"语文"_s), *b = NewCourse(u"数学"_s), *c = NewCourse(u"英语"_s);
  TCourse *d = NewCourse(u"音乐"_s);
  TBan *c1 = TBan::MNT_New(u"一班"_s), *c2 = TBan::MNT_New(u"二班"_s), *c3 = TBan::MNT_New(u"三班"_s);
  TTeacher *t1 = TTeacher::MNT_New(u"张三"_s), *t2 = TTeacher::MNT_New(u"李四"_s);
  // A class has one plan item per subject: items of the same subject go to other classes.
  TElem *aByT1 = NewElem(a, {c1}, {t1}, 2);
  // The teachers are listed in the opposite order to the question asked below, so the passing case
  // shows that order does not matter.
  TElem *aByT2T1 = NewElem(a, {c3}, {t2, t1}, 2);
  TElem *bByT1T2 = NewElem(b, {c1}, {t1, t2}, 2);
  TElem *aForC2 = NewElem(a, {c2}, {t1}, 2);
  // The subject is d despite the variable's name, because c1 and c3 already have items of a. The
  // item covers two classes at once, which is what the combined lesson case needs.
  TElem *aForBoth = NewElem(d, {c1, c3}, {t1}, 2);
  NewElem(c, {c1}, {t2}, 2);
  // The pair is ordered: a directly before b is barred, b before a is not. It names no class,
  // unlike the TCmx pairs that follow.
  auto *barred = new T前后节互斥科目对(T前后节互斥科目对::TSeedInfo::Create(a, b));
  // These pairs belong to c1 alone, and the gate's colour picks the result field: EType::Y is
  // reported in 矬, EType::R in 错.
  new TCmx(TCmx::TSeedInfo{c1, a, b, TCmxk::cmxk前后节次不相邻, TRuleGate::Create(EType::Y, u' ')});
  new TCmx(TCmx::TSeedInfo{c1, c, a, TCmxk::cmxk前后节次不相邻, TRuleGate::Create(EType::R, u' ')});
  TCmx *off = new TCmx(TCmx::TSeedInfo{c1, b, c, TCmxk::cmxk前后节次不相邻, TRuleGate::Create(EType::R, u' ')});
  // Without this, b before c would give 错 = -1 just as c before a does; the switched-off case
  // depends on it.
  off->FRG.SetG();

  const std::vector<TObjectRef> bothTeachers = {t1, t2};
  const std::vector<TObjectRef> classOne = {c1};
  // The class cell holds at most one item and is asked for a course, for teachers, or for both. A
  // null course or an empty teacher list leaves that part out, and all teachers asked for must be
  // on the item: T1 alone fails when T1 and T2 are wanted.
  const TRU班级指定周日节预排 &classCell = *GRU班级指定周日节预排;
  // The teacher cell takes a list and scores each item: 好 counts those that match, 孬 the others.
  // One match and one miss give 1 and -1, two misses give 0 and -2, and an empty cell counts as
  // one miss.
  const TRU教师指定周日节预排 &teacherCell = *GRU教师指定周日节预排;
  const auto elems = [](std::initializer_list<const TElem *> list) { return std::vector<const TElem *>(list); };
  ExpectCases({
      {"class cell: A by T1 alone", [&] { return classCell.CalcEV(a, bothTeachers, aByT1); }, 0, -1},
      {"class cell: A by T2 and T1", [&] { return classCell.CalcEV(a, bothTeachers, aByT2T1); }, 1, 0},
      {"class cell: B by T1 and T2", [&] { return classCell.CalcEV(a, bothTeachers, bByT1T2); }, 0, -1},
      {"class cell: only the teachers asked", [&] { return classCell.CalcEV(nullptr, bothTeachers, bByT1T2); }, 1, 0},
      {"class cell: only the course asked", [&] { return classCell.CalcEV(a, {}, aByT1); }, 1, 0},
      {"class cell: nothing placed", [&] { return classCell.CalcEV(a, {}, nullptr); }, 0, -1},
      {"teacher cell: one of two for C1",
       [&] { return teacherCell.CalcEV(nullptr, classOne, elems({aByT1, aForC2})); }, 1, -1},
      {"teacher cell: a combined lesson is not C1's alone",
       [&] { return teacherCell.CalcEV(nullptr, classOne, elems({aForBoth})); }, 0, -1},
      {"teacher cell: course and class", [&] { return teacherCell.CalcEV(b, classOne, elems({bByT1T2})); }, 1, 0},
      {"teacher cell: wrong course", [&] { return teacherCell.CalcEV(b, classOne, elems({aByT1, aByT2T1})); }, 0, -2},
      {"teacher cell: nothing placed", [&] { return teacherCell.CalcEV(a, {}, {}); }, 0, -1},
      {"barred pair A before B", [&] { return GRU班级前后节互斥科目对->CalcEV(a, b); }, 0, -1},
      {"B before A is allowed", [&] { return GRU班级前后节互斥科目对->CalcEV(b, a); }, 1, 0},
      {"an empty period after A", [&] { return GRU班级前后节互斥科目对->CalcEV(a, nullptr); }, 1, 0},
  });
  // Asking for neither course nor teachers is a caller's error and raises a fault naming the rule,
  // even with an item placed. The teacher cell behaves the same way.
  EXPECT_EQ(FaultText([&] { classCell.CalcEV(nullptr, {}, aByT1); }), u"TRU班级指定周日节预排.CalcEV"_s);
  EXPECT_EQ(FaultText([&] { teacherCell.CalcEV(nullptr, {}, elems({aByT1})); }), u"TRU教师指定周日节预排.CalcEV"_s);

  // HCase cannot serve here because this rule returns TEVGeneral, which keeps yellow and red
  // violations in separate fields.
  struct GCase {
    const char *What;
    const TCourse *Before, *After;
    double 好, 矬, 错;
  };
  const std::vector<GCase> pairs = {
      {"A before B, yellow pair", a, b, 0, -1, 0},
      {"B before A: the pair is ordered", b, a, 1, 0, 0},
      {"C before A, red pair", c, a, 0, 0, -1},
      {"B before C, pair switched off", b, c, 1, 0, 0},
      {"nothing before", nullptr, a, 1, 0, 0},
  };
  for (const GCase &p : pairs) {
    SCOPED_TRACE(p.What);
    const TEVGeneral v = GRU班级科目前后节次不相邻->CalcEV(c1, p.Before, p.After);
    // Exact comparison is fine: the expected values are whole numbers, which floating point holds
    // without rounding.
    EXPECT_EQ(v.好, p.好);
    EXPECT_EQ(v.矬, p.矬);
    EXPECT_EQ(v.错, p.错);
  }
  // a before b is yellow for c1 just above; the same order in c2 has to stay clean because c2 has
  // no pair of its own.
  EXPECT_EQ(GRU班级科目前后节次不相邻->CalcEV(c2, a, b).好, 1) << "another class's pairs";
  // A pair taken off the task's list no longer bars its subjects.
  delete barred;
  // The same call gave -1 in the table above, so the deletion has to stay after it.
  EXPECT_EQ(GRU班级前后节互斥科目对->CalcEV(a, b).孬, 0);
}

// The evenness rules work on v, the standard deviation divided by the mean. The last argument SR
// is the settled ratio, which scales a partial result down: the flat subject wave gives 1.7 at SR
// 1 and 0.85 at SR 0.5.
TEST_F(RuleFormulas, BalanceDistribution) {
  const T周期影响波 flat = Wave({1, 1, 1, 1, 1});
  // The mean is 1 and both days are 0.135 away from it, so v is 0.135 and can be read straight off
  // the literals. The next two waves are built the same way.
  const T周期影响波 v0135 = Wave({0.865f, 1.135f});
  // For the class nature rule this gives (0.1 - 0.28) / 0.09 = -2, while a flat wave with v = 0
  // gives 0.1 / 0.09.
  const T周期影响波 v028 = Wave({0.72f, 1.28f});
  const T周期影响波 v05 = Wave({0.5f, 1.5f});
  // Each surplus day costs the average lessons per day taught: 4 days where 3 are allowed is 1
  // surplus day at 12 / 4 = 3 lessons, hence 孬 = -3.
  const std::vector<uint8_t> twelveOnFour = Bytes({3, 3, 3, 3});
  const std::vector<uint8_t> fourOnFour = Bytes({1, 1, 1, 1});
  // The mean is 3 and the deviation 1, so v = 1/3 lies just over the 0.3 threshold and the result
  // is (0.3 - 1/3) / 0.2 = -1/6.
  const std::vector<uint8_t> twoAndFour = Bytes({2, 4});
  const TRU教师有课日数多少 &days = *GRU教师有课日数多少;
  const TRU教师有课口数多少 &halves = *GRU教师有课口数多少;
  const TRU课素一周安排天数 &subjectDays = *GRU课素一周安排天数;
  // For '≥' the wanted number shrinks with SR: 3 days at SR 0.5 ask for 1.5 so far, so 2 days are
  // 0.5 ahead and 好 is 0.5 * (1 + 0.5) = 0.75. A surplus of subject days works the other way and
  // is divided by SR: one day too many costs 1 at SR 1 and 2 at SR 0.5.
  ExpectCases({
      // Evenness over the days.
      {"subject flat wave", [&] { return GRU课素周期影响均衡->CalcEV(flat, 1); }, 1.7, 0},
      {"subject v = 0.135", [&] { return GRU课素周期影响均衡->CalcEV(v0135, 1); }, 0, -1},
      {"subject flat wave, SR 0.5", [&] { return GRU课素周期影响均衡->CalcEV(flat, 0.5f); }, 0.85, 0},
      {"subject v = 0.135, SR 0.5", [&] { return GRU课素周期影响均衡->CalcEV(v0135, 0.5f); }, 0, -0.5},
      {"class nature v = 0.28", [&] { return GRU班级课性周期影响均衡->CalcEV(v028, 1); }, -2, -2},
      {"class nature flat", [&] { return GRU班级课性周期影响均衡->CalcEV(flat, 1); }, 0.1 / 0.09, 0},
      {"class load v = 0.5", [&] { return GRU班级课负周期影响均衡->CalcEV(v05, 1); }, -1, -1},
      {"class load v = 0.5, SR 0.5", [&] { return GRU班级课负周期影响均衡->CalcEV(v05, 0.5f); }, -0.5, -0.5},
      {"teacher one day taught", [&] { return GRU教师有课日课数尽量均衡->CalcEV(1, Bytes({5}), 1); }, 1.5, 0},
      {"teacher no day taught", [&] { return GRU教师有课日课数尽量均衡->CalcEV(0, {}, 1); }, 1.5, 0},
      {"teacher 2 and 4 lessons", [&] { return GRU教师有课日课数尽量均衡->CalcEV(2, twoAndFour, 1); },
       1 + (0.3 - 1.0 / 3) / 0.2, (0.3 - 1.0 / 3) / 0.2},
      {"teacher first day only of 2 and 4", [&] { return GRU教师有课日课数尽量均衡->CalcEV(1, twoAndFour, 0.5f); },
       0.75, 0},
      // Counts against a wanted number.
      {"'≥' wanting 3.5 with 2", [] { return GRU课素时区分布->CalcEV(u'≥', 3.5f, 2, 1); }, -0.5, -1.5},
      {"'=' wanting 3.5 with 5", [] { return GRU课素时区分布->CalcEV(u'=', 3.5f, 5, 1); }, -0.5, -1.5},
      {"'=' wanting 3 with 3", [] { return GRU班级指定时间节连分布->CalcEV(u'=', 3, 3, 0); }, 1, 0},
      {"'≤' wanting 3 with 5", [] { return GRU教师指定时间课数分布->CalcEV(u'≤', 3, 5, 1); }, -1, -2},
      {"'≤' wanting 3 with 1", [] { return GRU教师指定时间课数分布->CalcEV(u'≤', 3, 1, 1); }, 1, 0},
      {"'≥' wanting 2 with 3", [] { return GRU班级指定时间节连分布->CalcEV(u'≥', 2, 3, 1); }, 1, 0},
      // Days and half-days with lessons.
      {"days '≤' 3, 4 days of 12", [&] { return days.CalcEV(3, 4, twelveOnFour, u'≤', 1); }, -2, -3},
      {"days '≤' 3, 2 days", [&] { return days.CalcEV(3, 2, twoAndFour, u'≤', 1); }, 2, 0},
      {"days '≤' 3, 2 days, SR 0.5", [&] { return days.CalcEV(3, 2, twoAndFour, u'≤', 0.5f); }, 1, 0},
      {"days '≥' 3, 2 days", [&] { return days.CalcEV(3, 2, twoAndFour, u'≥', 1); }, 0, -1},
      {"days '≥' 3, 2 days, SR 0.5", [&] { return days.CalcEV(3, 2, twoAndFour, u'≥', 0.5f); }, 0.75, 0},
      {"days '≥' 3, 4 days", [&] { return days.CalcEV(3, 4, twelveOnFour, u'≥', 1); }, 2, 0},
      {"half-days '≤' 4, 6 of 12", [&] { return halves.CalcEV(4, 6, Bytes({2, 2, 2, 2, 2, 2}), u'≤', 1); },
       1 - 4, -4},
      {"half-days '≥' 6, 4", [&] { return halves.CalcEV(6, 4, Bytes({3, 3, 3, 3}), u'≥', 1); }, -1, -2},
      {"subject 3 of 3 days, SR 0.8", [&] { return subjectDays.CalcEV(3, 3, Bytes({1, 1, 1}), 0.8f); }, 0.8, 0},
      {"subject 2 of 3 days", [&] { return subjectDays.CalcEV(3, 2, Bytes({2, 2}), 1); }, 0, -1},
      {"subject 2 of 3 days, SR 0.5", [&] { return subjectDays.CalcEV(3, 2, Bytes({1, 1}), 0.5f); }, 0.75, 0},
      {"subject 4 of 3 days", [&] { return subjectDays.CalcEV(3, 4, fourOnFour, 1); }, 0, -1},
      {"subject 4 of 3 days, SR 0.5: 1/SR", [&] { return subjectDays.CalcEV(3, 4, fourOnFour, 0.5f); }, 0, -2},
  });
}

// The spread x, the surplus e and the distribution's difference d are 32-bit floats.
TEST_F(RuleFormulas, RoundedToSingleWhereStated) {
  // 8/3 has no exact binary form, so its float and double values differ. Casting first and
  // comparing exactly makes the test fail if the formula keeps double precision.
  const double x = static_cast<float>(4.0 * 2 / 3);
  const TEVHaonao campuses = GRU教师一天半天不多校->CalcEV(Bytes({2, 1, 1}));
  EXPECT_EQ(campuses.孬, -x);
  EXPECT_EQ(campuses.好, 1 - x);
  // One day over the limit of 2, times the average of 10 lessons on 3 days.
  const double e = static_cast<float>(10.0 / 3);
  const TEVHaonao days = GRU教师有课日数多少->CalcEV(2, 3, Bytes({3, 3, 4}), u'≤', 1);
  EXPECT_EQ(days.孬, -e);
  // The subtraction itself is done in float, as in the formula; 1.0 - 3.1 in double would give a
  // slightly different number.
  const float d = 1.0f - 3.1f;
  const TEVHaonao dist = GRU教师指定时间课数分布->CalcEV(u'≥', 3.1f, 1, 1);
  EXPECT_EQ(dist.孬, static_cast<double>(d));
  // Only the difference is rounded: adding the 1 happens in double, so a float sum would not
  // match.
  EXPECT_EQ(dist.好, 1.0 + d);
}

// Values where the formulas as stated give none, divide by zero or raise.
TEST_F(RuleFormulas, DefinedValuesWhereTheFormulasLeaveGaps) {
  const auto noon = std::span<const TJianKind>(KNoonDay);
  // The first and last lessons are four periods apart, counted inclusively, with no real break
  // between them. At limit 0 the whole length of 4 becomes the excess.
  const std::vector<int8_t> spanOf4 = ShortInts({1, 0, 0, 1, 0, 0, 0, 0});
  const std::vector<uint8_t> fourOnFour = Bytes({1, 1, 1, 1});
  const TRU教师有课日数多少 &days = *GRU教师有课日数多少;
  // The excess is measured from the limit even when that is negative: use 0 against capacity -2 is
  // 2 too many. An unknown mode ignores its numbers, so 9 against a wanted 3 still gives 1 and 0.
  ExpectCases({
      // A limit of 0 counts the excess itself: 孬 = −count, 好 = 1 + 孬.
      {"classes 3 of limit 0", [] { return GRU科目单时班数上限->CalcEV(3, 0); }, -2, -3},
      {"subject day 2 of limit 0", [] { return GRU课素一天安排节数上限->CalcEV(0, 2); }, -1, -2},
      {"half-day 1 of limit 0", [] { return GRU教师单口课数上限->CalcEV(0, 1); }, 0, -1},
      {"day 6 of limit 0", [] { return GRU教师单日课数上限->CalcEV(0, 6); }, -5, -6},
      {"venue 2 of capacity 0", [] { return GRU资源单时用量不超限->CalcEV(2, 0); }, -1, -2},
      {"venue 0 of capacity -2", [] { return GRU资源单时用量不超限->CalcEV(0, -2); }, -1, -2},
      {"span 4 of limit 0", [&] { return GRU教师一天之内课时跨度上限->CalcEV(spanOf4, 0, noon); }, -3, -4},
      {"lower limit 0", [] { return GRU课素一天安排节数下限->CalcEV(0, 3); }, 1, 0},
      {"nothing at limit 0", [] { return GRU科目单时班数上限->CalcEV(0, 0); }, 1, 0},
      // A mode the distributions do not register asks nothing.
      {"distribution mode ' '", [] { return GRU课素时区分布->CalcEV(u' ', 3, 0, 1); }, 1, 0},
      {"distribution mode '?'", [] { return GRU教师指定时间课数分布->CalcEV(u'?', 3, 9, 1); }, 1, 0},
      // "=" of the days and half-days taught: "≥" below the wanted number, "≤" from it on.
      {"days '=' 3, 4 days of 12", [&] { return days.CalcEV(3, 4, Bytes({3, 3, 3, 3}), u'=', 1); }, -2, -3},
      {"days '=' 3, 2 days", [&] { return days.CalcEV(3, 2, Bytes({1, 1}), u'=', 1); }, 0, -1},
      {"days '=' 3, 3 days, SR 0.8", [&] { return days.CalcEV(3, 3, Bytes({1, 1, 1}), u'=', 0.8f); }, 0.8, 0},
      {"half-days '=' 4, 2, SR 0.5",
       [] { return GRU教师有课口数多少->CalcEV(4, 2, Bytes({1, 1}), u'=', 0.5f); }, 0.5, 0},
      {"days mode ' '", [&] { return days.CalcEV(3, 5, Bytes({1, 1, 1, 1, 1}), u' ', 1); }, 1, 0},
      // A surplus with nothing settled is not magnified by 1/SR.
      {"subject 4 of 3 days, SR 0", [&] { return GRU课素一周安排天数->CalcEV(3, 4, fourOnFour, 0); }, 0, -1},
  });
}

// Every formula gives finite numbers over small domains: counts and limits 0 to 12,
// settled ratios 0, 0.5 and 1, every mode a gate may hold and one it may not; and no
// value (a change aside) is a positive violation.
TEST_F(RuleFormulas, EveryFormulaIsFiniteOnSmallDomains) {
  // The ASSERT macros return only from this lambda, so after a failure the sweep goes on with the
  // next rule; n and l in the message identify the inputs.
  const auto check = [](const char *rule, int n, int l, const TEVHaonao &v, bool change = false) {
    ASSERT_TRUE(std::isfinite(v.好) && std::isfinite(v.孬)) << rule << " n=" << n << " l=" << l;
    if (!change) {
      // Changes are exempt because an improvement is positive: one blocked lesson fewer gives +1.
      ASSERT_LE(v.孬, 0) << rule << " n=" << n << " l=" << l;
    }
  };
  const std::vector<QChar> modes = {u'≥', u'=', u'≤', u' ', u'口'};
  // Ratio 0 is the critical one, since a surplus of subject days is otherwise multiplied by 1/SR.
  const std::vector<float> ratios = {0, 0.5f, 1};
  for (int n = 0; n <= 12; ++n) {
    const uint8_t b = static_cast<uint8_t>(n);
    check("科目指定日节不排", n, 0, GRU科目指定日节不排->CalcEV(b));
    check("班级指定日节不排", n, 0, GRU班级指定日节不排->CalcEV(b));
    check("教师指定日节不排", n, 0, GRU教师指定日节不排->CalcEV(b));
    check("班级指定时间不排节连", n, 0, GRU班级指定时间不排节连->CalcEV(b));
    check("资源指定日节不排", n, 0, GRU资源指定日节不排->CalcEV(static_cast<int16_t>(n)));
    for (int sign : {-1, 1}) {
      const int8_t d = static_cast<int8_t>(sign * n);
      check("Change", n, 0, GRU科目指定日节不排->CalcEVChange(d), true);
      check("Change", n, 0, GRU班级指定日节不排->CalcEVChange(d), true);
      check("Change", n, 0, GRU教师指定日节不排->CalcEVChange(d), true);
      check("Change", n, 0, GRU班级指定时间不排节连->CalcEVChange(d), true);
      check("Change", n, 0, GRU资源指定日节不排->CalcEVChange(d), true);
    }
    check("教师单时课数禁超一", n, 0, GRU教师单时课数禁超一->CalcEV(b));
    check("教师区间不多趟", n, 0, GRU教师区间不多趟->CalcEV(b));
    check("教师指定日节互斥", n, 0, GRU教师指定日节互斥->CalcEV(static_cast<int8_t>(n)));
    // l takes a different role in each call: a limit, the count on the other side, or a lesson's
    // position. Starting from 0 covers the limits that would otherwise be divided by zero.
    for (int l = 0; l <= 12; ++l) {
      const uint8_t L = static_cast<uint8_t>(l);
      check("科目单时班数上限", n, l, GRU科目单时班数上限->CalcEV(b, L));
      // The argument order differs between rules: the class and venue limits take the count first,
      // while this one and the other subject and teacher limits take the limit first.
      check("课素一天安排节数上限", n, l, GRU课素一天安排节数上限->CalcEV(L, b));
      check("课素一天安排节数下限", n, l, GRU课素一天安排节数下限->CalcEV(L, b));
      check("教师单口课数上限", n, l, GRU教师单口课数上限->CalcEV(L, b));
      check("教师单日课数上限", n, l, GRU教师单日课数上限->CalcEV(L, b));
      check("资源单时用量不超限", n, l, GRU资源单时用量不超限->CalcEV(b, L));
      check("教师同嫌课量上限", n, l, GRU教师同嫌课量上限->CalcEV(L, b));
      check("教师单趟课数上限", n, l, GRU教师单趟课数上限->CalcEV(L, b));
      check("教师正课进度对齐", n, l, GRU教师正课进度对齐->CalcEV(L, b));
      // The first argument is the number of separate lessons wanted and the second the number
      // found. 孬 is found minus wanted, 2 - 3 = -1 in the table, so the sign check is only
      // meaningful for n up to l.
      if (n <= l) check("课素不得非法连堂", n, l, GRU课素不得非法连堂->CalcEV(L, b));
      check("班级科目一天半天不相容", n, l, GRU班级科目一天半天不相容->CalcEV(Pair(n, l)));
      check("教师饭从容", n, l, GRU教师饭从容->CalcEV(b, L));
      check("教师一天不多口", n, l, GRU教师一天不多口->CalcEV(b, L));
      // A day of 12 periods with lessons at n and l (when within the day).
      std::vector<int8_t> hours(12, 0);
      if (n < 12) hours[static_cast<size_t>(n)] = 1;
      // When n equals l this overwrites the 1, leaving a single lesson period; when both are 12
      // the day stays free.
      if (l < 12) hours[static_cast<size_t>(l)] = 2;
      // Twelve periods have eleven gaps, and making every one a noon break puts an extra on each
      // step of the span.
      const std::vector<TJianKind> kinds(11, TJianKind::jk午间);
      check("教师一天之内课时跨度上限", n, l, GRU教师一天之内课时跨度上限->CalcEV(hours, static_cast<int8_t>(l), kinds));
      // q is the planned number and n the one already placed, so small q also covers more placed
      // than planned, where the waiting number is negative.
      for (int q = 0; q <= 12; q += 3)
        check("班级非法空课尽量少", n, l, GRU班级非法空课尽量少->CalcEV(static_cast<uint8_t>(q), b, L));
      // Counts of a day or half-day: n entries of l, then one of n.
      std::vector<uint8_t> seq(static_cast<size_t>(n), L);
      // Appending n means the list is never empty: n = 0 gives a single 0, and n = 3 with l = 2
      // gives 2, 2, 2, 3.
      seq.push_back(b);
      std::vector<int8_t> signedSeq(seq.begin(), seq.end());
      check("课素一天半天不多堂", n, l, GRU课素一天半天不多堂->CalcEV(seq));
      check("教师一天半天不多校", n, l, GRU教师一天半天不多校->CalcEV(seq));
      check("教师一天不多强备课组", n, l, GRU教师一天不多强备课组->CalcEV(signedSeq));
      // The last day of week 1 and the first day of week 2 both hold l, so every l above 0
      // produces a split week end; the other pairing, 0 with n, never does.
      const TWArray<TDArray<uint8_t>> wada = WeekDays({{n, 0, l}, {l, n, 0}});
      check("教师周末周首不都有课", n, l, GRU教师周末周首不都有课->CalcEV(wada, 0, 2));
      check("教师同组正课一天不多头", n, l,
            GRU教师同组正课一天不多头->CalcEV(WeekDayHeads({{{n, l, 1}, {0, 0, 0}}, {{l, l, l}, {n, 0, n}}})));
      // Unlike seq above, this has exactly n entries, because the day count passed along is n. It
      // is empty for n = 0 and all zeros for l = 0, the two cases where an average or a deviation
      // ratio could divide by zero.
      const std::vector<uint8_t> daysSeq(static_cast<size_t>(n), L);
      for (float sr : ratios) {
        check("教师有课日课数尽量均衡", n, l, GRU教师有课日课数尽量均衡->CalcEV(b, daysSeq, sr));
        check("课素一周安排天数", n, l, GRU课素一周安排天数->CalcEV(L, b, daysSeq, sr));
        // The constant 1 keeps the mean above zero even when n and l are both 0, so v is defined
        // for each wave tried.
        const T周期影响波 wave = Wave({static_cast<float>(n), static_cast<float>(l), 0, 1, static_cast<float>(n)});
        check("课素周期影响均衡", n, l, GRU课素周期影响均衡->CalcEV(wave, sr));
        check("班级课性周期影响均衡", n, l, GRU班级课性周期影响均衡->CalcEV(wave, sr));
        check("班级课负周期影响均衡", n, l, GRU班级课负周期影响均衡->CalcEV(wave, sr));
        for (QChar m : modes) {
          // Halving gives wanted numbers such as 3.5 for l = 7, which the whole-number counts can
          // never meet exactly.
          const float want = static_cast<float>(l) / 2;
          check("课素时区分布", n, l, GRU课素时区分布->CalcEV(m, want, b, sr));
          check("班级指定时间节连分布", n, l, GRU班级指定时间节连分布->CalcEV(m, want, b, sr));
          check("教师指定时间课数分布", n, l, GRU教师指定时间课数分布->CalcEV(m, want, b, sr));
          check("教师有课口数多少", n, l, GRU教师有课口数多少->CalcEV(L, b, daysSeq, m, sr));
          check("教师有课日数多少", n, l, GRU教师有课日数多少->CalcEV(L, b, daysSeq, m, sr));
        }
      }
    }
  }
}

}  // namespace rule_formulas_test
