/*
 * Builds calendars from small cycle descriptions and checks the web of objects inside. The
 * parameterised test walks through every week, day and period of six layouts and compares the
 * links between the items, then the lists, good levels and maps derived from them. The detail
 * tests take single layouts from the same table and check exact values, look-ups and faults.
 * BuildCalendar registers its calendar in the current task, so a TScopedTask has to be open before
 * it is called.
 */
#include "model/calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "common/zo_fault.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "task_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The detail tests pick their rows from the table by index, 0 to 5, so new rows belong at its end.
struct TBuildCase {
  const char *Name;
  TCycle Cycle;
  // Expected counts of weeks, days, periods, gaps, segments and segmentas. There is one gap fewer
  // than periods. In oddEven, 1/4/4/2 periods with a big break at gap 1 give the segments 0-1,
  // 2-4, 5-8 and 9-10; the first one spans the early and the morning stage, which makes five
  // segmentas.
  int W, D, H, J, SEG, SEGA;
};

// Rest of the last afternoon of a 5-day cycle of 0/4/3/0 periods.
const TBuildCase kCases[] = {
    {"weekly7", {1, 7, 0, 4, 4, 0, {}, {}, {}, u"11111111,11111111,11111111,11111111,11111111,00000000,00000000"_s, {1, 2, 5}, {1, 3}, {0}},
     1, 7, 8, 7, 2, 2},
    {"oddEven", {2, 7, 1, 4, 4, 2, {1}, {}, {}, {}, {2, 3}, {2}, {}}, 2, 7, 11, 10, 4, 5},
    {"long14", {1, 14, 0, 4, 3, 1, {}, {}, {}, {}, {}, {}, {}}, 1, 14, 8, 7, 3, 3},
    {"temp5", {0, 5, 0, 4, 3, 0, {1}, {}, {}, u"1111111,1111111,1111111,1111111,1111000"_s, {0, 1}, {}, {}},
     1, 5, 7, 6, 3, 3},
    {"makeUp", {1, 7, 1, 4, 4, 0, {}, u"0000010"_s, {}, {}, {1, 2}, {1, 2}, {}}, 1, 7, 9, 8, 2, 3},
    {"allMakeUp", {0, 3, 0, 2, 2, 0, {}, u"111"_s, u"111"_s, {}, {}, {}, {}}, 1, 3, 4, 3, 2, 2},
};

class CalendarBuild : public ::testing::TestWithParam<TBuildCase> {};

TEST_P(CalendarBuild, CountsLinksAndLists) {
  const TBuildCase &k = GetParam();
  TScopedTask task;
  TCalen *c = BuildCalendar(k.Cycle);
  ASSERT_EQ(task.Inst().FCalen, c);
  EXPECT_EQ(c->NUM_W(), k.W);
  EXPECT_EQ(c->NUM_D(), k.D);
  EXPECT_EQ(c->NUM_H(), k.H);
  EXPECT_EQ(c->NUM_J(), k.J);
  EXPECT_EQ(c->NUM_SEG(), k.SEG);
  EXPECT_EQ(c->NUM_SEGA(), k.SEGA);
  EXPECT_EQ(c->NUM_WD(), k.W * k.D);

  for (int w = 0; w < k.W; ++w) {
    const TWeek *week = c->ArrayWeeks()[w];
    // A single week has the null character as its ID; two weeks are told apart by 单 and 双.
    if (k.W == 1) EXPECT_TRUE(week->ID.isNull());
    else EXPECT_EQ(week->ID, w == 0 ? u'单' : u'双');
    for (int d = 0; d < k.D; ++d) {
      for (int h = 0; h < k.H; ++h) {
        SCOPED_TRACE(testing::Message() << k.Name << " w" << w << " d" << d << " h" << h);
        const TWDHour *x = c->ArrayWDHours()[w][d][h];
        // Asserted, since everything below reads through this pointer.
        ASSERT_NE(x, nullptr);
        const TDHour *dh = x->DHour;
        // These comparisons are about identity, not equal values: items reached on two different
        // paths, such as by the day or by the period, must be the very same object.
        EXPECT_EQ(dh->Day, x->Day);
        EXPECT_EQ(dh->Hour, x->Hour);
        EXPECT_EQ(dh->Code, u"D%1H%2"_s.arg(d).arg(h));
        EXPECT_EQ(x->Week, week);
        EXPECT_EQ(x->WDay->Week, week);
        EXPECT_EQ(x->WDay->Day, x->Day);
        EXPECT_EQ(x->WHour->Hour, x->Hour);
        EXPECT_EQ(x->WHour->Week, week);
        EXPECT_EQ(x->WDKob->DKob, dh->DKob);
        EXPECT_EQ(x->WDKob->WKob, x->WHour->WKob);
        EXPECT_EQ(x->WDQob->DQob, dh->DQob);
        EXPECT_EQ(x->WQob->Qob, dh->Qob);
        EXPECT_EQ(x->WDStage->DStage, dh->DStage);
        EXPECT_EQ(x->WDStage->WStage, x->WHour->WStage);
        EXPECT_EQ(x->WDSegment->DSegment, dh->DSegment);
        EXPECT_EQ(x->WDSegmenta->DSegmenta, dh->DSegmenta);
        EXPECT_EQ(dh->DStage->Stage, x->Hour->Stage);
        EXPECT_EQ(dh->Qob->Q, c->DAHArray_Q()[d][h]);
        EXPECT_EQ(dh->DQob->Qob, dh->Qob);
        // The way back: each owner holds the cell in an array indexed by the dimensions it doesn't
        // fix itself, so a period uses [w][d], a week [d][h] and a day [w][h].
        EXPECT_EQ(dh->ArrayWDHours[w], x);
        EXPECT_EQ(x->Hour->ArrayWDHours[w][d], x);
        EXPECT_EQ(week->ArrayWDHours[d][h], x);
        EXPECT_EQ(x->Day->ArrayWDHours[w][h], x);
        EXPECT_EQ(x->WDay->ArrayWDHours[h], x);
        EXPECT_EQ(x->WHour->ArrayWDHours[d], x);
        // Exactly 1 rules out both a cell left out of its list and one entered twice.
        EXPECT_EQ(std::count(x->WDStage->WDHours.begin(), x->WDStage->WDHours.end(), x), 1);
        EXPECT_EQ(std::count(x->WDQob->WDHours.begin(), x->WDQob->WDHours.end(), x), 1);
        // The gap before period h has index h - 1, so the first period has none before it and the
        // last has none after it.
        if (h == 0) {
          EXPECT_EQ(x->前WDJian(), nullptr);
          EXPECT_EQ(dh->DJian前, nullptr);
        } else {
          EXPECT_EQ(x->前WDJian()->WDHour后, x);
          EXPECT_EQ(x->前WDJian()->DJian, dh->DJian前);
          EXPECT_EQ(x->前WDJian(), x->Hour->Jian前->WDItem(w, d));
        }
        if (h + 1 == k.H) EXPECT_EQ(x->后WDJian(), nullptr);
        else EXPECT_EQ(x->后WDJian()->WDHour前, x);
        EXPECT_EQ(dh->作息, c->DH作息表().At(d, h));
      }
    }
  }

  // WorkDHours and RestDHours: every day-period once, each list in day/period order.
  const auto &work = c->WorkDHours();
  const auto &rest = c->RestDHours();
  // The sum of the sizes here and the number of distinct pointers below must both be days times
  // periods. Together they show that no cell is missing, doubled or in both lists.
  EXPECT_EQ(static_cast<int>(work.size() + rest.size()), k.D * k.H);
  std::set<const TDHour *> seen;
  auto ordered = [](const std::vector<TDHour *> &list, bool isWork) {
    for (size_t i = 0; i < list.size(); ++i) {
      EXPECT_EQ(list[i]->Work(), isWork);
      if (i > 0) {
        // Day times 100 plus period sorts by day first, which holds for fewer than 100 periods;
        // the layouts here have at most 11.
        EXPECT_LT(list[i - 1]->GetDH().d * 100 + list[i - 1]->GetDH().h,
                  list[i]->GetDH().d * 100 + list[i]->GetDH().h);
      }
    }
  };
  ordered(work, true);
  ordered(rest, false);
  for (const TDHour *dh : work) seen.insert(dh);
  for (const TDHour *dh : rest) seen.insert(dh);
  EXPECT_EQ(static_cast<int>(seen.size()), k.D * k.H);

  // Stages: no early stage without early periods; the first period starts its stage.
  EXPECT_EQ(c->ArrayStages()[SType::M] != nullptr, k.Cycle.M > 0);
  EXPECT_EQ(c->ArrayHours()[0]->IndexInStage, 0);
  EXPECT_EQ(c->ArrayHours()[0]->Stage->S, k.Cycle.M > 0 ? SType::M : SType::A);
  EXPECT_EQ(c->ArrayHours()[0]->GetPrior(), nullptr);
  EXPECT_EQ(c->ArrayHours()[k.H - 1]->GetNext(), nullptr);
  EXPECT_TRUE(c->ArrayHours()[k.H - 1]->IsLast());

  // Good levels: level 2 only when in both lists.
  for (int h = 0; h < k.H; ++h) {
    const THour *hour = c->ArrayHours()[h];
    const bool good = k.Cycle.Good.Contains(static_cast<int8_t>(h));
    const bool best = k.Cycle.Best.Contains(static_cast<int8_t>(h));
    // A period listed as best but not as good stays at level 0, such as index 3 in weekly7.
    EXPECT_EQ(hour->GH, good ? (best ? 2 : 1) : 0) << h;
    const auto &l1 = c->GH12Array_Hours()[1];
    // The level 1 list also contains the level 2 periods, so being good is enough to be in it.
    EXPECT_EQ(std::count(l1.begin(), l1.end(), hour), good ? 1 : 0);
  }

  // Typical maps: no make-up entries without make-up lessons.
  const bool hasMakeUp = c->QArray_Checked()[QType::补];
  EXPECT_EQ(c->CheckQ(QType::补), hasMakeUp);
  const auto &maps = c->TypicalTimapDHs();
  // A map is entered just when it has a subject: make-up lessons together with good periods here,
  // and best periods in the next line.
  EXPECT_EQ(maps.count(TTimapDHTYP::timapdhtyp补GH1) > 0, hasMakeUp && !k.Cycle.Good.IsEmpty());
  EXPECT_EQ(maps.count(TTimapDHTYP::timapdhtyp正GH2) > 0, !k.Cycle.Best.IsEmpty());
  // Equal maps may be classified under either key.
  for (const auto &[key, map] : maps) {
    const TTimapDHTYP found = c->CheckTimapDH_TYP(map);
    // Asserted because at() below would throw for a key that isn't in the maps.
    ASSERT_NE(found, TTimapDHTYP::timapdhtypNon);
    EXPECT_TRUE(maps.at(found).CheckSameTo(map));
  }

  // Greater or equal, because a day with both work and rest counts on both sides: temp5 has 5 + 1
  // for five days.
  EXPECT_EQ(c->一周有作天数() + c->一周有息天数() >= k.D, true);
  // The reference value is worked out again from the sections of the segmentas.
  int longest = 0;
  for (const TShortSection &s : c->SEGAArray_HSection()) longest = std::max(longest, s.CalcLength());
  EXPECT_EQ(c->SEGANOHMax(), longest);
}

// The layout's name becomes part of the test's name, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cycles, CalendarBuild, ::testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(CalendarBuildDetail, WeeklyCycleWithRestDays) {
  TScopedTask task;
  TCalen *c = BuildCalendar(kCases[0].Cycle);
  EXPECT_EQ(c->ZoZQ_GetUOS(), u"不分单双周"_s);
  EXPECT_EQ(c->一周有作天数(), 5);
  EXPECT_EQ(c->一周有息天数(), 2);
  EXPECT_EQ(c->Get全息日数(), 2);
  // Days 5 and 6 have rest digits throughout, which leaves the indexes 0 to 4.
  EXPECT_EQ(c->GetWorkDayArray(), (std::vector<int8_t>{0, 1, 2, 3, 4}));
  EXPECT_FALSE(c->ArrayDays()[6]->CheckWork());
  EXPECT_TRUE(c->ArrayDays()[6]->Check全息());
  EXPECT_FALSE(c->ArrayDays()[6]->Check有作正DKob());
  EXPECT_TRUE(c->ArrayDays()[0]->Check有作正DKob());
  EXPECT_EQ(c->ArrayHours()[3]->GH, 0);  // best only
  // The list shows one-based numbers: the good indexes 1, 2 and 5 give 2,3,6. Of these only index
  // 1 is also among the best.
  EXPECT_EQ(c->GetSSOfGH12Hours(1), u"2,3,6"_s);
  EXPECT_EQ(c->GetSSOfGH12Hours(2), u"2"_s);
  EXPECT_EQ(c->GetSSOf师同嫌Hours(), u"1"_s);
  EXPECT_TRUE(c->ArrayHours()[0]->师同嫌);
  EXPECT_EQ(c->GetSSOfJIndexs大间(), QString());
  EXPECT_EQ(c->DayIndex正课日First(), 0);
  // Lesson kind and rest are separate: the seventh day rests completely, but its lessons are still
  // of the regular kind, so it is the last regular day.
  EXPECT_EQ(c->DayIndex正课日Last(), 6);
  EXPECT_THROW(c->GetSSOfGH12Hours(3), EZoFault);
  // Typical map of good regular periods: only working cells are marked.
  const TTimapDH &gh1 = c->TypicalTimapDHs().at(TTimapDHTYP::timapdhtyp正GH1);
  EXPECT_TRUE(gh1.IsChecked(0, 1));
  EXPECT_FALSE(gh1.IsChecked(6, 1));
  // A map without any marks matches none of the typical ones.
  EXPECT_EQ(c->CheckTimapDH_TYP(TTimapDH::CreateNoAll(7, 8)), TTimapDHTYP::timapdhtypNon);
  EXPECT_EQ(c->ArrayQobs()[QType::早], nullptr);
  EXPECT_EQ(c->ArrayQobs()[QType::正]->Index, 0);
  EXPECT_TRUE(c->CheckWork_DH(0, 0));
  // A resting cell answers false, while a day outside the calendar is a fault.
  EXPECT_FALSE(c->CheckWork_DH(5, 0));
  EXPECT_THROW(c->CheckWork_DH(7, 0), EZoFault);
}

TEST(CalendarBuildDetail, OddEvenWeeksWithEarlyAndEveningPeriods) {
  TScopedTask task;
  TCalen *c = BuildCalendar(kCases[1].Cycle);
  EXPECT_EQ(c->ZoZQ_GetUOS(), u"区分单双周"_s);
  const TDHour *dh = c->ArrayDHours()[3][4];
  // One entry for each week, and the line below makes sure that they are separate objects.
  EXPECT_EQ(dh->ArrayWDHours.size(), 2);
  EXPECT_NE(dh->ArrayWDHours[0], dh->ArrayWDHours[1]);
  // The segment from the early period into the morning has two segmentas.
  const TSegment *seg0 = c->ArraySegments()[0];
  // A section is given by its first and last period, both included: 0 and 1 here, and a single
  // period as 1 to 1.
  EXPECT_EQ(seg0->HSection, TShortSection::Create(0, 1));
  ASSERT_NE(seg0->ArraySegmentas[SType::M], nullptr);
  ASSERT_NE(seg0->ArraySegmentas[SType::A], nullptr);
  EXPECT_EQ(seg0->ArraySegmentas[SType::A]->HSection, TShortSection::Create(1, 1));
  // The good periods 2 and 3 lie in the morning, so the early lessons have no list for level 1:
  // the pointer is null, not an empty list.
  EXPECT_EQ(c->ArrayQobs()[QType::早]->GH12Array_DHours[1], nullptr);
  EXPECT_EQ(c->ArrayHours()[1]->IndexInStage, 0);
  EXPECT_EQ(c->ArrayHours()[1]->ID(), u"1"_s);
  EXPECT_EQ(c->ArrayHours()[0]->ID(), u"早"_s);
  EXPECT_EQ(c->ArrayHours()[9]->ID(), u"晚1"_s);
  EXPECT_EQ(c->GetSSOfJIndexs大间(), u"1-2"_s);
  EXPECT_EQ(c->ArrayWeeks()[1]->WJians大间.size(), 1u);
  EXPECT_EQ(c->ArrayWDays()[1][2]->WDJian午晚间Array[TJianKind::jk午间]->Jian, c->Jian午间());
  // The evening begins at index 1+4+4 = 9, and gap 8 lies right before it.
  EXPECT_EQ(c->Jian晚间()->Index, 8);
  // The offset moves along the periods of the same week, and a step before the first period is a
  // fault.
  EXPECT_EQ(c->ArrayWHours()[1][3]->GetNeighbor(2), c->ArrayWHours()[1][5]);
  EXPECT_THROW(c->ArrayWHours()[1][0]->GetNeighbor(-1), EZoFault);
}

TEST(CalendarBuildDetail, TemporaryCycleWithBigBreakAndRestAfternoon) {
  TScopedTask task;
  TCalen *c = BuildCalendar(kCases[3].Cycle);
  EXPECT_EQ(c->ZoZQ_GetUOS(), u"暂行5天课表"_s);
  // The big break cuts the morning into two segmentas of 2 periods. The afternoon stays whole with
  // 3, which is the overall maximum.
  EXPECT_EQ(c->SEGANOHMax(), 3);
  EXPECT_EQ(c->SEGANOHMaxAP()[SType::A], 2);
  EXPECT_EQ(c->SEGANOHMaxAP()[SType::P], 3);
  EXPECT_EQ(c->一周有作天数(), 5);
  // The last day works in the morning and rests in the afternoon, so it counts both here and among
  // the five working days above.
  EXPECT_EQ(c->一周有息天数(), 1);
  const TDay *last = c->ArrayDays()[4];
  EXPECT_FALSE(last->ArrayDKobs[KType::下]->Check有作());
  EXPECT_TRUE(last->ArrayDKobs[KType::下]->CheckQ正());
  // Gap 3 is lunch. On the last day there is work before it but rest after it, so the condition
  // fails.
  EXPECT_FALSE(last->ArrayDJians[3]->前后课时皆Work());
  EXPECT_TRUE(c->ArrayDays()[0]->ArrayDJians[3]->前后课时皆Work());

  struct {
    int h;
    bool draws;
    uint32_t color;
  } const lines[] = {{0, false, 0}, {1, true, 0xFF00FF}, {3, true, 255}, {6, true, 0}};
  // A line follows period 1 for the big break, period 3 for lunch and period 6 as the last of the
  // day, each with its own colour. Period 0 has a plain gap after it and draws none, so its colour
  // isn't compared.
  for (const auto &l : lines) {
    uint32_t color = 12345;
    EXPECT_EQ(c->ArrayHours()[l.h]->Check是否绘制后隔线(color), l.draws) << l.h;
    if (l.draws) {
      EXPECT_EQ(color, l.color) << l.h;
    }
  }

  // Look-ups and offsets stay inside the calendar.
  const TDHour *dh = TDHour::GetItem(2, 3);
  // From day 2, period 3: adding 2 gives period 5, subtracting 3 gives period 0, and subtracting
  // one day and one period gives day 1, period 2.
  EXPECT_EQ(dh->GetAnotherByDiff(2), c->ArrayDHours()[2][5]);
  EXPECT_EQ(dh->GetAnother_SubtractHourDiff(3), c->ArrayDHours()[2][0]);
  EXPECT_EQ(dh->GetAnother_SubtractDiff(TDH::Create(1, 1)), c->ArrayDHours()[1][2]);
  EXPECT_EQ(dh->GetDiff_SubtractAnother(c->ArrayDHours()[0][1]), TDH::Create(2, 2));
  // 3 + 4 is period 7 where 6 is the last, and 2 - 3 in the next line is a day before the first.
  // Neither wraps round.
  EXPECT_THROW(dh->GetAnother_AddHourDiff(4), EZoFault);
  EXPECT_THROW(dh->GetAnother_SubtractDiff(TDH::Create(3, 0)), EZoFault);
  EXPECT_THROW(TDHour::GetItem(5, 0), EZoFault);
  EXPECT_THROW(TWDay::Get(1, 0), EZoFault);
  EXPECT_THROW(TWeek::GetItem(1), EZoFault);
  EXPECT_THROW(THour::GetItem(-1), EZoFault);
  EXPECT_THROW(c->ArrayJians()[0]->WDItem(0, 5), EZoFault);
  EXPECT_EQ(TWDKob::Get(0, 4, KType::下)->DKob, last->ArrayDKobs[KType::下]);
}

TEST(CalendarBuildDetail, MakeUpMorning) {
  TScopedTask task;
  TCalen *c = BuildCalendar(kCases[4].Cycle);
  // The make-up text marks day index 5 for the morning, which turns that stage, its periods and
  // its segmenta into make-up lessons; the first day stays regular.
  EXPECT_EQ(c->ArrayDStages()[5][SType::A]->Qob->Q, QType::补);
  EXPECT_EQ(c->ArrayDStages()[0][SType::A]->Qob->Q, QType::正);
  EXPECT_EQ(c->ArrayDHours()[5][2]->Qob->Q, QType::补);
  EXPECT_EQ(c->ArrayDSegmentas()[5][1]->Qob->Q, QType::补);
  // A lesson kind that a day doesn't have is a null entry, so test it before use.
  EXPECT_EQ(c->ArrayDays()[0]->ArrayDQobs[QType::补], nullptr);
  EXPECT_FALSE(c->ArrayDays()[0]->QChecked(QType::补));
  TDQob *dq = nullptr;
  EXPECT_TRUE(c->ArrayDays()[5]->CheckQ(QType::补, dq));
  // Only the four morning periods belong to it: the early period at index 0 is outside the
  // section.
  EXPECT_EQ(dq->HSection, TShortSection::Create(1, 4));
  EXPECT_EQ(c->ArrayWeeks()[0]->ArrayWDQobs[0][QType::补], nullptr);
  EXPECT_FALSE(c->ArrayDays()[5]->ArrayDKobs[KType::上]->CheckQ正());
  EXPECT_EQ(c->TypicalTimapDHs().count(TTimapDHTYP::timapdhtyp补GH1), 1u);
  const TTimapDH &m = c->TypicalTimapDHs().at(TTimapDHTYP::timapdhtyp补GH2);
  // Best periods 1 and 2 on the single make-up day make two marked cells.
  EXPECT_EQ(m.CheckedDHs.Count(), 2);
  EXPECT_TRUE(m.IsChecked(5, 1));
  EXPECT_EQ(c->ArrayQobs()[QType::补]->GH12Array_DHours[2]->size(), 2u);
  EXPECT_EQ(c->ArrayQobs()[QType::补]->APArray_DHours[SType::A]->size(), 4u);
  // The index is a fixed place by kind: it stays 3 although this layout has no evening lessons.
  EXPECT_EQ(c->ArrayQobs()[QType::补]->Index, 3);
}

TEST(CalendarBuildDetail, NoRegularLessons) {
  TScopedTask task;
  TCalen *c = BuildCalendar(kCases[5].Cycle);
  // Both half-days of all three days are marked as make-up, so there is no regular day to find,
  // and -1 says so.
  EXPECT_EQ(c->DayIndex正课日First(), -1);
  EXPECT_EQ(c->DayIndex正课日Last(), -1);
  EXPECT_FALSE(c->CheckQ(QType::正));
  // The cycle names no good or best periods, so there is nothing to make a map of.
  EXPECT_TRUE(c->TypicalTimapDHs().empty());
}

TEST(CalendarBuildDetail, DayLabelsAndReplacement) {
  TScopedTask task;
  TCalen *c = BuildCalendar(kCases[2].Cycle);
  EXPECT_EQ(c->ZoZQ_GetUOS(), u"14天大周循环"_s);
  // The change must reach both the label array and the day item, and the index is checked against
  // the 14 days.
  c->SetDayID(13, u"⒁"_s);
  c->SetDayTitle(13, u"星期⒁"_s);
  EXPECT_EQ(c->DayIDArray()[13], u"⒁"_s);
  EXPECT_EQ(c->ArrayDays()[13]->Title, u"星期⒁"_s);
  EXPECT_THROW(c->SetDayID(14, u"x"_s), EZoFault);
  // A new calendar replaces the old one; freeing it leaves the task without one.
  TCalen *c2 = BuildCalendar(kCases[3].Cycle);
  EXPECT_EQ(task.Inst().FCalen, c2);
  // Deleting the calendar also clears the task's pointer, so that no stale one is left behind.
  delete c2;
  EXPECT_EQ(task.Inst().FCalen, nullptr);
}

TEST(CalendarBuildDetail, FailedBuildLeavesNoCalendar) {
  TScopedTask task;
  TCycle noAfternoon;
  noAfternoon.P = 0;  // an empty afternoon half-day has no tally
  // The fault comes in the middle of building, and the task must not be left holding the
  // unfinished calendar.
  EXPECT_THROW(BuildCalendar(noAfternoon), EZoFault);
  EXPECT_EQ(task.Inst().FCalen, nullptr);
  // The same task can build a valid calendar after the failure.
  BuildCalendar(kCases[0].Cycle);
  EXPECT_NE(task.Inst().FCalen, nullptr);
}

TEST(CalendarBuildDetail, NeedsACurrentTask) {
  TInstCurrentGuard none(nullptr);
  // The timing can be prepared without a task; the calendar itself can't.
  const TTimaking t = MakeTiming(kCases[0].Cycle);
  // The inner braces keep the declaration within a single macro argument, and a local object needs
  // no delete should the constructor get through.
  EXPECT_THROW({ TCalen cal(t); }, EZoFault);
  EXPECT_THROW(TDHour::GetItem(0, 0), EZoFault);
}

}  // namespace
