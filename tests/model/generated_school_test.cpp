// The generated school is a task the new-task wizard could have made: a cycle of the
// wizard's kinds with its day labels and rest days, and subjects with their short names.
#include <gtest/gtest.h>

#include <QString>
#include <vector>

#include "common/zo_fault.h"
#include "engine/rules/rule_registry.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

// Each row generates a school in a fresh task and reads its calendar back. Up to 7 working days
// give a cycle of 7 days, 10 and 14 give one of 14, and 20 days make a cycle of exactly that
// length.
TEST(GeneratedSchool, TheCycleIsOneTheWizardOffersWithItsLabelsAndRestDays) {
  struct TCase {
    int Weeks, Days;
    // CycleDays counts rest days too, whereas Days counts working days only.
    int NXH, CycleDays;
    QString Cycle, FirstTitle, LastTitle;
  };
  const TCase cases[] = {
      {1, 5, 1, 7, u"不分单双周"_s, u"星期一"_s, u"星期日"_s},   // the weekend rests
      {1, 6, 1, 7, u"不分单双周"_s, u"星期一"_s, u"星期日"_s},   // Sunday rests
      {2, 5, 2, 7, u"区分单双周"_s, u"星期一"_s, u"星期日"_s},
      {1, 7, 1, 7, u"不分单双周"_s, u"星期一"_s, u"星期日"_s},
      {1, 10, 1, 14, u"14天大周循环"_s, u"星期⑴"_s, u"星期⒁"_s},
      {1, 14, 1, 14, u"14天大周循环"_s, u"星期⑴"_s, u"星期⒁"_s},
      {1, 20, 0, 20, u"暂行20天课表"_s, u"第⑴天"_s, u"第⒇天"_s},
  };
  for (const TCase &c : cases) {
    // Several rows share a cycle name, so the day count is added to tell them apart.
    SCOPED_TRACE(c.Cycle.toStdString() + " " + std::to_string(c.Days));
    TFixtureTask task;
    TGenSpec spec;
    spec.Weeks = c.Weeks;
    spec.Days = c.Days;
    const TGenResult r = GenerateSchool(spec);
    const TCalen &calen = *task.Inst().FCalen;
    EXPECT_EQ(calen.NXH(), c.NXH);
    EXPECT_EQ(calen.NUM_W(), c.Weeks);
    EXPECT_EQ(calen.NUM_D(), c.CycleDays);
    EXPECT_EQ(calen.ZoZQ_GetUOS(), c.Cycle);
    // The working days come first; the rest of the cycle rests.
    std::vector<int8_t> work;
    for (int d = 0; d < c.Days; ++d) work.push_back(static_cast<int8_t>(d));
    EXPECT_EQ(calen.GetWorkDayArray(), work);
    // For example 7 - 5 = 2 rest days, 14 - 10 = 4, and none for 20 of 20.
    EXPECT_EQ(calen.Get全息日数(), c.CycleDays - c.Days);
    EXPECT_EQ(calen.DayTitleArray()[0], c.FirstTitle);
    // The last title often belongs to a rest day, so this also shows that rest days are labelled.
    EXPECT_EQ(calen.DayTitleArray()[c.CycleDays - 1], c.LastTitle);
    for (int d = 0; d < c.CycleDays; ++d) EXPECT_FALSE(calen.DayIDArray()[d].isEmpty()) << d;
    EXPECT_GT(r.Pieces, 0);
  }
}

// The loop would pass on an empty list, so the subjects are asserted to exist first.
TEST(GeneratedSchool, SubjectsCarryTheirShortNames) {
  TFixtureTask task;
  GenerateSchool(TGenSpec{});
  ASSERT_TRUE(task.Inst().FCSNEnabled);
  ASSERT_FALSE(task.Inst().FCourses.empty());
  for (const TCourse *c : task.Inst().FCourses) EXPECT_FALSE(c->SimplestName().isEmpty()) << c->Name().toStdString();
  EXPECT_EQ(TCourse::GetItem(u"语文"_s)->SimplestName(), u"语"_s);
  EXPECT_EQ(TCourse::GetItem(u"历史"_s)->SimplestName(), u"史"_s);
}

// With two weeks the limit is 7 days: 8 is refused with a message, and 7, the largest allowed,
// passes.
TEST(GeneratedSchool, OddAndEvenWeeksHaveSevenDays) {
  TGenSpec spec;
  spec.Weeks = 2;
  spec.Days = 8;
  QString err;
  EXPECT_FALSE(spec.Check(err));
  EXPECT_EQ(err, u"--weeks 2 是按周区分单双周的循环，--days 须为 1 到 7"_s);
  spec.Days = 7;
  EXPECT_TRUE(spec.Check(err));
}
