/*
 * Checks that a calendar survives the way through JSON: CreateFromJosn turns an object into a
 * TCalen, and SaveToJosn writes it back. Two sample objects, one temporary timetable and one
 * two-week cycle, are read as they are or with a few keys changed, and the result is compared as
 * dumped text. A successful read installs the new calendar in the current task, so the tests open
 * a TScopedTask first. A refused object has to raise a fault and leave the task's calendar as it
 * was.
 */
#include "model/calendar_json.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <string>

#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "task_fixture.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// The temporary five-day timetable: 0/4/3/0 periods, a big break after the second
// period, the afternoon of the fifth day free, periods 1 and 2 good and period 1 best.
ordered_json Temp5() {
  // Indexes are zero-based. Big break 1 lies between periods 1 and 2, the second and third of the
  // day. The rest table has one group for each day with one digit for each period, so 0+4+3+0
  // gives seven digits, and 1111000 rests periods 4 to 6 of the last day.
  return ordered_json::parse(R"({
    "NXH": 0, "周数": 1, "天数": 5,
    "DayIDs": "⑴,⑵,⑶,⑷,⑸",
    "DayTitles": "第⑴天,第⑵天,第⑶天,第⑷天,第⑸天",
    "早节数": 0, "上午节数": 4, "下午节数": 3, "晚节数": 0,
    "上午补课日次": "00000", "下午补课日次": "00000",
    "大间": "1",
    "作息时间": "1111111,1111111,1111111,1111111,1111000",
    "好节次": "0,1", "最好节次": "0", "师同嫌节次": ""
  })");
}

// A two-week cycle with every kind of period, make-up half-days, rest and disliked
// periods.
ordered_json OddEven() {
  // Ten digits a day come from 1+4+3+2 periods. The sixth day works its early period and morning
  // and rests from index 5 on; the seventh rests entirely. The make-up texts have one digit for
  // each day: day index 5 in the morning, 5 and 6 in the afternoon.
  return ordered_json::parse(R"({
    "NXH": 2, "周数": 2, "天数": 7,
    "DayIDs": "一,二,三,四,五,六,日",
    "DayTitles": "星期一,星期二,星期三,星期四,星期五,星期六,星期日",
    "早节数": 1, "上午节数": 4, "下午节数": 3, "晚节数": 2,
    "上午补课日次": "0000010", "下午补课日次": "0000011",
    "大间": "2,6",
    "作息时间": "1111111111,1111111111,1111111111,1111111111,1111111111,1111100000,0000000000",
    "好节次": "1,2,3,5", "最好节次": "2", "师同嫌节次": "4,7"
  })");
}

// An ordered object dumps its keys in insertion order, so equal texts also mean the same key order
// and the same value kinds, with 1 differing from "1".
std::string Text(const ordered_json &jo) { return jo.dump(1); }

}  // namespace

// Goes the long way round: calendar from code to JSON, JSON to a second calendar, and that one to
// JSON again.
TEST(CalenJson, TemporaryTimetableWritesTheListedValues) {
  TScopedTask task;
  TCycle cycle;
  cycle.NXH = 0;
  cycle.Days = 5;
  cycle.M = 0;
  cycle.A = 4;
  cycle.P = 3;
  cycle.N = 0;
  cycle.Big = {1};
  cycle.WorkFns = u"1111111,1111111,1111111,1111111,1111000"_s;
  cycle.Good = {0, 1};
  cycle.Best = {0};
  TTimaking t = MakeTiming(cycle);
  // The labels are the defaults for cycle code 0 and five days, the same texts that Temp5 spells
  // out.
  for (int d = 0; d < 5; ++d) {
    t.FDayIDArray[d] = TDay::GetID_Default(0, 5, d);
    t.FDayTitleArray[d] = TDay::GetTitle_Default(0, 5, d);
  }
  // Used only up to the first save, because the CreateFromJosn further down puts another calendar
  // in its place in the task.
  const TCalen *built = new TCalen(t);

  const ordered_json written = TCalenJosn::SaveToJosn(*built);
  EXPECT_EQ(Text(written), Text(Temp5()));
  // The key order is spelled out once more, so that it is checked against a plain list and not
  // only against the sample object.
  std::string keys;
  for (const auto &[k, v] : written.items()) keys += k + " ";
  EXPECT_EQ(keys, "NXH 周数 天数 DayIDs DayTitles 早节数 上午节数 下午节数 晚节数 上午补课日次 "
                  "下午补课日次 大间 作息时间 好节次 最好节次 师同嫌节次 ");
  // Counts are stored as integers, but period and gap lists as comma text, even when the list has
  // a single entry.
  EXPECT_TRUE(written["NXH"].is_number_integer());
  EXPECT_TRUE(written["大间"].is_string());

  const TCalen *read = TCalenJosn::CreateFromJosn(written);
  EXPECT_EQ(GInst->FCalen, read);
  EXPECT_EQ(read->NXH(), 0);
  EXPECT_EQ(read->NUM_D(), 5);
  EXPECT_EQ(read->NUM_H(), 7);
  EXPECT_EQ(read->ZoZQ_GetUOS(), u"暂行5天课表"_s);
  // The stored indexes 0,1 come back as period numbers 1,2. Level 1 includes the best period as
  // well; level 2 holds index 0 alone, shown as 1.
  EXPECT_EQ(read->GetSSOfGH12Hours(1), u"1,2"_s);
  EXPECT_EQ(read->GetSSOfGH12Hours(2), u"1"_s);
  EXPECT_EQ(read->GetSSOfJIndexs大间(), u"2-3"_s);
  // The fifth day still works in the morning, so it doesn't count as a day of full rest.
  EXPECT_EQ(read->Get全息日数(), 0);
  EXPECT_FALSE(read->CheckWork_DH(4, 6));
  EXPECT_EQ(read->ArrayDays()[4]->Title, u"第⑸天"_s);
  EXPECT_EQ(Text(TCalenJosn::SaveToJosn(*read)), Text(written));
}

TEST(CalenJson, TwoWeekCycleReadsBackUnchanged) {
  TScopedTask task;
  const TCalen *c = TCalenJosn::CreateFromJosn(OddEven());
  EXPECT_EQ(c->NUM_W(), 2);
  EXPECT_EQ(c->NUM_H(), 10);
  EXPECT_TRUE(c->CheckQ(QType::补));
  // Day 5 is marked in both make-up texts, so its first morning period (index 1, after the early
  // one) and its first afternoon period (1+4 = index 5) are make-up lessons. Day 4 is unmarked and
  // stays regular.
  EXPECT_EQ(c->DAHArray_Q()[5][1], QType::补);
  EXPECT_EQ(c->DAHArray_Q()[5][5], QType::补);
  EXPECT_EQ(c->DAHArray_Q()[4][5], QType::正);
  EXPECT_EQ(c->GetSSOf师同嫌Hours(), u"4,7"_s);
  // Counts days with any rest: the sixth day rests from the afternoon on, the seventh throughout.
  EXPECT_EQ(c->一周有息天数(), 2);
  EXPECT_EQ(Text(TCalenJosn::SaveToJosn(*c)), Text(OddEven()));

  // A temporary seven-day timetable stays temporary.
  ordered_json temp7 = OddEven();
  // Code 0 goes with a single week, so both keys change together.
  temp7["NXH"] = 0;
  temp7["周数"] = 1;
  c = TCalenJosn::CreateFromJosn(temp7);
  EXPECT_EQ(c->NXH(), 0);
  EXPECT_EQ(c->ZoZQ_GetUOS(), u"暂行7天课表"_s);
  EXPECT_EQ(Text(TCalenJosn::SaveToJosn(*c)), Text(temp7));
}

TEST(CalenJson, MissingKeysTakeTheirDefaults) {
  TScopedTask task;
  ordered_json jo = OddEven();
  // With the day count gone as well, the labels must come from the defaults for seven days, which
  // equal the erased texts.
  jo.erase("天数");
  jo.erase("DayIDs");
  jo.erase("DayTitles");
  const TCalen *c = TCalenJosn::CreateFromJosn(jo);
  EXPECT_EQ(c->NUM_D(), 7);
  EXPECT_EQ(c->DayIDArray()[6], u"日"_s);
  EXPECT_EQ(c->DayTitleArray()[0], u"星期一"_s);

  // Without "NXH" the week count stands for the cycle code.
  jo = OddEven();
  jo.erase("NXH");
  c = TCalenJosn::CreateFromJosn(jo);
  EXPECT_EQ(c->NXH(), 2);
  EXPECT_EQ(c->NUM_W(), 2);
  // With neither key present the code becomes 0, not 1, although the week count falls back to 1.
  jo.erase("周数");
  c = TCalenJosn::CreateFromJosn(jo);
  EXPECT_EQ(c->NXH(), 0);
  EXPECT_EQ(c->NUM_W(), 1);

  // An empty ID text of a temporary timetable gives the numbered IDs.
  jo = Temp5();
  jo["DayIDs"] = "";
  c = TCalenJosn::CreateFromJosn(jo);
  EXPECT_EQ(c->DayIDArray()[0], u"⑴"_s);
  EXPECT_EQ(c->DayIDArray()[4], u"⑸"_s);
}

TEST(CalenJson, DayIDsWithAndWithoutCommas) {
  TScopedTask task;
  ordered_json jo = OddEven();
  // Without commas the text is read one character for each day, here seven characters for seven
  // days.
  jo["DayIDs"] = "一二三四五六日";
  // Held by value, since the next CreateFromJosn replaces the calendar this array belongs to.
  const TDArray<QString> plain = TCalenJosn::CreateFromJosn(jo)->DayIDArray();
  jo["DayIDs"] = "一,二,三,四,五,六,日";
  const TDArray<QString> commas = TCalenJosn::CreateFromJosn(jo)->DayIDArray();
  EXPECT_EQ(plain, commas);
  EXPECT_EQ(plain[3], u"四"_s);
  EXPECT_EQ(GInst->FCalen->ArrayDays()[3]->ID, u"四"_s);
}

TEST(CalenJson, RefusedObjectsLeaveTheCalendarAsItWas) {
  // fault: how the message starts (the key and the value read); tail: how it ends, when a
  // step of the calendar refused the value.
  struct Case {
    const char *name;
    std::function<void(ordered_json &)> change;
    QString fault;
    // An empty tail matches the end of any text, so cases without one check the start of the
    // message alone.
    QString tail = {};
  };
  const QString r = u"TCalen.CreateFromJosn."_s;
  // Each change is applied to a fresh Temp5, so the limits follow from its seven periods: gaps 0
  // to 5 make big break 6 invalid, and periods 0 to 6 make good period 7 invalid. In the case of
  // 101 periods, 51 and 50 are both within the limit for one stage, and their sum is what gets
  // refused.
  const Case cases[] = {
      {"NXH 3", [](ordered_json &j) { j["NXH"] = 3; }, r + u"NXH = 3：须为 0 到 2"_s},
      {"NXH -1", [](ordered_json &j) { j["NXH"] = -1; }, r + u"NXH"_s},
      {"NXH text", [](ordered_json &j) { j["NXH"] = "1"; }, r + u"NXH"_s},
      {"weeks 3", [](ordered_json &j) { j["周数"] = 3; }, r + u"周数"_s},
      {"weeks 0 without NXH", [](ordered_json &j) { j.erase("NXH"); j["周数"] = 0; }, r + u"周数"_s},
      {"days 0", [](ordered_json &j) { j["天数"] = 0; }, r + u"天数"_s},
      {"days 128", [](ordered_json &j) { j["天数"] = 128; }, r + u"天数 = 128：须为 1 到 127"_s},
      {"days 2^40", [](ordered_json &j) { j["天数"] = 1099511627776; }, r + u"天数"_s},
      {"days 2^64-1", [](ordered_json &j) { j["天数"] = UINT64_MAX; }, r + u"天数"_s},
      {"days 5.5", [](ordered_json &j) { j["天数"] = 5.5; }, r + u"天数"_s},
      {"morning -1", [](ordered_json &j) { j["上午节数"] = -1; }, r + u"上午节数"_s},
      {"evening 101", [](ordered_json &j) { j["晚节数"] = 101; }, r + u"晚节数 = 101：须为 0 到 100"_s},
      {"no periods",
       [](ordered_json &j) { j["上午节数"] = 0; j["下午节数"] = 0; }, r + u"节数"_s},
      {"no afternoon or evening",
       [](ordered_json &j) { j["下午节数"] = 0; j["晚节数"] = 0; }, r + u"节数"_s},
      {"101 periods",
       [](ordered_json &j) { j["上午节数"] = 51; j["下午节数"] = 50; }, r + u"节数 = 101：须为 1 到 100"_s},
      {"big break past the last gap", [](ordered_json &j) { j["大间"] = "6"; }, r + u"大间"_s},
      {"big break -1", [](ordered_json &j) { j["大间"] = "1,-1"; }, r + u"大间"_s},
      {"big break no number", [](ordered_json &j) { j["大间"] = "x"; },
       r + u"大间 = \"x\"：CommaTextToShortInts"_s},
      {"big break 300", [](ordered_json &j) { j["大间"] = "300"; },
       r + u"大间 = \"300\"：CommaTextToShortInts"_s},
      {"good period 7", [](ordered_json &j) { j["好节次"] = "0,7"; }, r + u"好节次"_s},
      {"best period 9", [](ordered_json &j) { j["最好节次"] = "9"; }, r + u"最好节次"_s},
      {"disliked -2", [](ordered_json &j) { j["师同嫌节次"] = "-2"; }, r + u"师同嫌节次"_s},
      {"two IDs for five days", [](ordered_json &j) { j["DayIDs"] = "a,b"; }, r + u"DayIDs"_s},
      {"one title for five days", [](ordered_json &j) { j["DayTitles"] = "x"; }, r + u"DayTitles"_s},
      {"IDs not text", [](ordered_json &j) { j["DayIDs"] = 5; }, r + u"DayIDs"_s},
      {"short make-up text", [](ordered_json &j) { j["上午补课日次"] = "000"; },
       r + u"上午补课日次/下午补课日次 = \"000\"/"_s, u"TDAP正补表.ReadFrom补课日次FNS"_s},
      {"missing make-up text", [](ordered_json &j) { j.erase("下午补课日次"); },
       r + u"上午补课日次/下午补课日次 = "_s, u"\"\"：TDAP正补表.ReadFrom补课日次FNS"_s},
      {"four day groups",
       [](ordered_json &j) { j["作息时间"] = "1111111,1111111,1111111,1111111"; },
       r + u"作息时间 = \"1111111,1111111,1111111,1111111\"：TDH作息表.ReadFromFNS"_s},
      {"not an object", [](ordered_json &j) { j = ordered_json::array({1}); },
       u"TCalen.CreateFromJosn"_s},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.name);
    TScopedTask task;
    // The standing calendar comes from the other sample object, so anything taken over from the
    // refused Temp5 would show in the saved text.
    const TCalen *before = TCalenJosn::CreateFromJosn(OddEven());
    ordered_json jo = Temp5();
    c.change(jo);
    const QString fault = FaultOf([&] { TCalenJosn::CreateFromJosn(jo); });
    EXPECT_TRUE(fault.startsWith(c.fault) && fault.endsWith(c.tail)) << fault.toStdString();
    // Stops the test on a mismatch, because the next line reads through this pointer, which is
    // good only while the task still holds that calendar.
    ASSERT_EQ(GInst->FCalen, before);
    EXPECT_EQ(Text(TCalenJosn::SaveToJosn(*before)), Text(OddEven()));
  }

  // A task without a calendar is left without one.
  TScopedTask task;
  ordered_json jo = Temp5();
  jo["天数"] = 0;
  EXPECT_FALSE(FaultOf([&] { TCalenJosn::CreateFromJosn(jo); }).isEmpty());
  EXPECT_EQ(GInst->FCalen, nullptr);
}

TEST(CalenJson, NeedsACurrentTask) {
  // Takes away the current task for this scope. The object has no keys at all, yet the fault is
  // that of the missing task and not one about a key.
  TInstCurrentGuard none(nullptr);
  EXPECT_EQ(FaultOf([] { TCalenJosn::CreateFromJosn(ordered_json::parse("{}")); }),
            u"TCalen.Create"_s);
}

// Every split of a day into stages of up to two periods reads and re-writes unchanged,
// or, when a half-day has no period, is refused.
TEST(CalenJson, EverySmallStageSplitRoundTripsOrIsRefused) {
  // Of the 81 splits the empty one is skipped, 16 leave a half-day without periods and must be
  // refused, and the other 64 (8 filled first halves times 8 filled second halves) must come back
  // unchanged.
  for (int m = 0; m <= 2; ++m)
    for (int a = 0; a <= 2; ++a)
      for (int p = 0; p <= 2; ++p)
        for (int n = 0; n <= 2; ++n) {
          const int total = m + a + p + n;
          if (total == 0) continue;
          SCOPED_TRACE(testing::Message() << m << "/" << a << "/" << p << "/" << n);
          TScopedTask task;
          ordered_json jo = Temp5();
          jo["早节数"] = m;
          jo["上午节数"] = a;
          jo["下午节数"] = p;
          jo["晚节数"] = n;
          // Gap 1 needs a third period: two periods have only gap 0.
          jo["大间"] = total > 2 ? "1" : "";
          const std::string day(static_cast<size_t>(total), '1');
          jo["作息时间"] = day + "," + day + "," + day + "," + day + "," + day;
          // The period lists are emptied so that the split alone decides whether the object is
          // accepted.
          jo["好节次"] = "";
          jo["最好节次"] = "";
          // The early periods belong to the first half-day and the evening ones to the second. A
          // split of 0/2/0/0 is refused with "节数 = 2", although a total of 2 is within the limits.
          if (m + a == 0 || p + n == 0) {
            EXPECT_TRUE(FaultOf([&] { TCalenJosn::CreateFromJosn(jo); })
                            .startsWith(u"TCalen.CreateFromJosn.节数 = %1"_s.arg(total)));
            EXPECT_EQ(GInst->FCalen, nullptr);
            continue;
          }
          const TCalen *c = TCalenJosn::CreateFromJosn(jo);
          EXPECT_EQ(c->NUM_H(), total);
          EXPECT_EQ(Text(TCalenJosn::SaveToJosn(*c)), Text(jo));
        }
}
