/*
 * Checks arrays whose bounds come from the task's calendar: creating and filling them, spreading a
 * list of values over them, and resizing them in place. Forms without counts read the current
 * task's calendar, so a task must be open and its calendar built first; forms with explicit counts
 * need neither. The last tests cover the campus count and a wave table derived from the cycle.
 */
#include "common/calendar_arrays.h"

#include <gtest/gtest.h>

#include <random>

#include "common/zo_fault.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "task_fixture.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// Two weeks of 5 days of 8 periods (0/4/4/0), no big break.
TCycle TwoWeeks5x8() {
  TCycle c;
  c.NXH = 2;
  c.Days = 5;
  return c;
}

TEST(CalendarArrays, SizedByTheCurrentCalendar) {
  TScopedTask task;
  BuildCalendar(TwoWeeks5x8());

  const auto cells = TWDHour::NewFilledArray<int>(0);
  ASSERT_EQ(cells.size(), 2);
  int n = 0;
  for (const auto &week : cells) {
    ASSERT_EQ(week.size(), 5);
    for (const auto &day : week) {
      ASSERT_EQ(day.size(), 8);
      for (int v : day) {
        EXPECT_EQ(v, 0);
        ++n;
      }
    }
  }
  // 2 weeks x 5 days x 8 periods.
  EXPECT_EQ(n, 80);

  auto kinds = TWDQob::NewFilledArray<float>(2.5f);
  EXPECT_EQ(kinds[1][4][QType::晚], 2.5f);
  EXPECT_EQ(TWeek::NewArray<int>().size(), 2);
  EXPECT_EQ(TSegmenta::NewArray<int>().size(), 2);
  // Eight periods in a day have 7 gaps between them.
  EXPECT_EQ(TDJian::NewArray<int>()[4].size(), 7);

  // Elements are real bools: references to them work.
  auto flags = TDay::NewFilledArray<bool>(false);
  // This would not compile over std::vector<bool>, whose elements are reached through proxy
  // objects.
  bool &f = flags[3];
  f = true;
  EXPECT_TRUE(flags[3]);
  EXPECT_FALSE(flags[2]);
}

TEST(CalendarArrays, WeekValues) {
  TScopedTask task;
  BuildCalendar(TwoWeeks5x8());
  struct {
    std::vector<float> values;
    // One value is spread over both weeks and two are taken as they are; any other number, such as
    // 3 or 0, gives zeros without a fault.
    float w0, w1;
  } const cases[] = {{{1.5f}, 1.5f, 1.5f}, {{1, 2}, 1, 2}, {{1, 2, 3}, 0, 0}, {{}, 0, 0}};
  for (const auto &k : cases) {
    TWArray<float> a;
    TWeek::CreateArray<float>(k.values, a);
    ASSERT_EQ(a.size(), 2);
    EXPECT_EQ(a[0], k.w0);
    EXPECT_EQ(a[1], k.w1);
  }
  TWArray<float> one;
  // With an explicit count of 1 the first value is used and the second ignored.
  TWeek::CreateArray<float>(1, std::vector<float>{3, 4}, one);
  ASSERT_EQ(one.size(), 1);
  EXPECT_EQ(one[0], 3);
}

TEST(CalendarArrays, HourValues) {
  TScopedTask task;
  BuildCalendar(TwoWeeks5x8());
  THArray<int8_t> a;
  THour::CreateArray<int8_t>(std::vector<int8_t>{7}, a);
  EXPECT_EQ(a, THArray<int8_t>(TCalShapeH::NewFilledArray<int8_t>(7)));
  THour::CreateArray<int8_t>(std::vector<int8_t>{1, 2, 3, 4, 5, 6, 7, 8}, a);
  EXPECT_EQ(a[0], 1);
  EXPECT_EQ(a[7], 8);
  // Unlike weeks, a list of 3 for 8 periods is a fault. The array is still left at full size and
  // zeroed, not holding the 1 to 8 from before.
  EXPECT_EQ(FaultOf([&] { THour::CreateArray<int8_t>(std::vector<int8_t>{1, 2, 3}, a); }),
            u"THour.CreateArray"_s);
  ASSERT_EQ(a.size(), 8);
  for (int8_t v : a) EXPECT_EQ(v, 0);
}

TEST(CalendarArrays, CountsFormsAndEmptyBreakLevels) {
  // No task needed with explicit counts; a day without breaks gives empty levels.
  TWArray<TDArray<TJArray<int>>> a;
  TWDJian::CreateArray<int>(2, 3, 0, a);
  ASSERT_EQ(a.size(), 2);
  EXPECT_EQ(a[1].size(), 3);
  EXPECT_TRUE(a[1][2].empty());
  // Zero breaks match the empty inner arrays, so the fill is accepted and writes nothing.
  TWDJian::FillArray<int>(2, 3, 0, a, 9);
  EXPECT_TRUE(a[0][0].empty());
  TJArray<int> j = TJian::NewArray<int>(0);
  TJian::FillArray<int>(0, j, 1);
  EXPECT_TRUE(j.empty());

  // An array of other bounds than the counts is refused before anything is written.
  TDArray<int> d = TDay::NewArray<int>(3);
  EXPECT_EQ(FaultOf([&] { TDay::FillArray<int>(4, d, 1); }), u"FillArray"_s);
  EXPECT_EQ(d[0], 0);

  // Without a current calendar the calendar-reading forms refuse.
  TInstCurrentGuard none(nullptr);
  EXPECT_EQ(FaultOf([] { THour::NewArray<int>(); }), u"CreateArray"_s);
}

TEST(CalendarArrays, ResizingKeepsElementsInBounds) {
  TScopedTask task;
  BuildCalendar(TwoWeeks5x8());
  THArray<int> h = THour::NewArray<int>(3);
  h[0] = 5;
  h[2] = 7;
  // Growing from 3 to 8 keeps the old values and sets the new places to 0.
  THour::CreateArray<int>(h);
  ASSERT_EQ(h.size(), 8);
  EXPECT_EQ(h[0], 5);
  EXPECT_EQ(h[2], 7);
  EXPECT_EQ(h[7], 0);
  TWArray<TDArray<QString>> s = TWDay::NewArray<QString>(1, 9);
  s[0][8] = u"x"_s;
  s[0][1] = u"y"_s;
  // From 1 x 9 to 2 x 5: day 8 with x is cut off, day 1 with y stays, and the added week holds
  // empty strings.
  TWDay::CreateArray<QString>(s);
  ASSERT_EQ(s.size(), 2);
  EXPECT_EQ(s[0].size(), 5);
  EXPECT_EQ(s[0][1], u"y"_s);
  EXPECT_TRUE(s[1][4].isEmpty());
}

TEST(CalendarArrays, CampusCount) {
  TScopedTask task;
  EXPECT_TRUE(TCalShapeX::NewArray<int>().empty());
  task.Inst().FXiaos.resize(3);  // the count is all that is read
  EXPECT_EQ(TCalShapeX::NewArray<int>().size(), 3);
  // The three entries stand for no real campus, so they are removed before the task is freed.
  task.Inst().FXiaos.clear();
}

TEST(CalendarArrays, UnitWaveOfTheCycle) {
  TScopedTask task;
  TCycle c;
  // NXH of 0 still yields one week of waves.
  c.NXH = 0;
  c.Days = 5;
  BuildCalendar(c);
  task.Inst().GetArray周期影响波单元();
  const auto &waves = task.Inst().FWADArray_周期影响波单元;
  ASSERT_EQ(waves.size(), 1);
  ASSERT_EQ(waves[0].size(), 5);
  // For day 2 the value starts at 1 and falls by 1/5 with each day forward, wrapping at the end of
  // the cycle: day 0 lies 3 days on, giving 1 - 3/5 = 0.4.
  const float expected[] = {0.4f, 0.2f, 1.0f, 0.8f, 0.6f};
  for (int d = 0; d < 5; ++d) EXPECT_FLOAT_EQ(waves[0][2].At(0, d), expected[d]) << d;
}

}  // namespace
