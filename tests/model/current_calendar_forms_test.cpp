// The forms of the shared records that take their sizes from the current task's calendar.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "common/day_period.h"
#include "common/rule_gate.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "task_fixture.h"
#include "tests/common/test_rules.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// Two A periods and one P period give 3 periods a day, so maps sized from this calendar are 5 days
// by 3 periods.
TCycle Days5Of3() {
  TCycle c;
  c.NXH = 0;
  c.Days = 5;
  c.A = 2;
  c.P = 1;
  return c;
}

}  // namespace

TEST(CurrentCalendarForms, TimeMapsTakeTheCalendarsCounts) {
  TScopedTask task;
  BuildCalendar(Days5Of3());
  const TTimapDH empty = TTimapDH::CreateNoAll();
  EXPECT_EQ(empty.DNUM, 5);
  EXPECT_EQ(empty.HNUM, 3);
  EXPECT_TRUE(empty.CheckedDHs.IsEmpty());

  // One comma-separated group per day, one digit per period: the last digit of "011" is day 4,
  // period 2, counted from 0.
  const TTimapDH read = TTimapDH::FNSTo(u"100,000,000,000,011"_s);
  EXPECT_EQ(read.DNUM, 5);
  EXPECT_EQ(read.HNUM, 3);
  EXPECT_TRUE(read.IsChecked(0, 0));
  EXPECT_TRUE(read.IsChecked(4, 2));
  EXPECT_FALSE(read.IsChecked(4, 0));
  EXPECT_EQ(read.ToFNS(), u"100,000,000,000,011"_s);
  // Two groups cannot fill five days, so the text is refused rather than padded.
  EXPECT_EQ(FaultOf([] { TTimapDH::FNSTo(u"100,000"_s); }), u"TTimapDH.FNSTo"_s);
}

TEST(CurrentCalendarForms, WithoutACalendarTheFormsRaise) {
  TScopedTask task;
  // The task exists but no calendar was built in it, so there are no counts to size a map from.
  EXPECT_FALSE(FaultOf([] { TTimapDH::CreateNoAll(); }).isEmpty());
  EXPECT_FALSE(FaultOf([] { TTimapDH::FNSTo(u"1"_s); }).isEmpty());
}

TEST(CurrentCalendarForms, GateShowsItsTargetPerWeekInATwoWeekCycle) {
  auto rule = std::make_unique<test_rules::TRU测试双向>();
  rule->Create();
  TRuleGate g;
  g.SetYRNWant(EType::R, 6, u'≥');

  TScopedTask task;
  TCycle cycle;
  cycle.NXH = 2;
  BuildCalendar(cycle);
  // The target of 6 spans both weeks, so the display shows 6 / 2 = 3, while the saved form keeps
  // 6.
  EXPECT_EQ(g.ToUOS(*rule), u"!≥3"_s);
  EXPECT_EQ(TRuleGate::ToUOS(g, *rule), u"!≥3"_s);
  EXPECT_EQ(g.ToFNS(*rule), u"R≥6"_s);

  // The gate itself is unchanged; only the calendar differs, so the display must follow the
  // current one.
  cycle.NXH = 1;
  BuildCalendar(cycle);
  EXPECT_EQ(g.ToUOS(*rule), u"!≥6"_s);
}
