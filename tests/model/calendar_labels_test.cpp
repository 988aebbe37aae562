/*
 * Checks the texts by which calendar items are shown and found again: day labels, period names,
 * titles of gaps and segments, codes, and phrases that name a period. The first tests go from an
 * index to its text, the later ones mostly from a text back to an index. Items are looked up in
 * the calendar of the current task, so those tests open a TScopedTask and build a calendar first;
 * functions that get the counts as arguments run without either. Texts that can't be read either
 * raise a fault or return false, depending on the function.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "task_fixture.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// The calendar of the cycle with the default day IDs and titles.
TCalen *BuildLabeled(const TCycle &c) {
  // Needs a current task, which takes over the new calendar. Callers may therefore drop the
  // returned pointer and reach the items through GetItem.
  TTimaking t = MakeTiming(c);
  const std::vector<QString> ids = TDay::GetIDArray_Default(c.NXH, c.Days);
  const std::vector<QString> titles = TDay::GetTitleArray_Default(c.NXH, c.Days);
  for (int d = 0; d < c.Days; ++d) {
    t.FDayIDArray[d] = ids[static_cast<size_t>(d)];
    t.FDayTitleArray[d] = titles[static_cast<size_t>(d)];
  }
  return new TCalen(t);
}

// The last four numbers are the periods of the early, morning, afternoon and evening stages. The
// other fields of the cycle keep their defaults.
TCycle Counts(int nxh, int days, int m, int a, int p, int n) {
  TCycle c;
  c.NXH = nxh;
  c.Days = days;
  c.M = m;
  c.A = a;
  c.P = p;
  c.N = n;
  return c;
}

// Period counts by stage for the functions that work without a calendar. The casts don't check the
// range, so pass only 0 to 255.
TSArray<uint8_t> Noh(int m, int a, int p, int n) {
  TSArray<uint8_t> r{};
  r[SType::M] = static_cast<uint8_t>(m);
  r[SType::A] = static_cast<uint8_t>(a);
  r[SType::P] = static_cast<uint8_t>(p);
  r[SType::N] = static_cast<uint8_t>(n);
  return r;
}

}  // namespace

TEST(CalendarLabels, DefaultDayIDsAndTitlesByCycle) {
  struct Case {
    int nxh, count;
    std::vector<QString> ids, titles;  // the first and the last day
  };
  // Weekday names need both a nonzero code and exactly seven days; code 0 numbers even a seven-day
  // timetable. Numbers are bracketed characters up to 20, where that Unicode series ends, and from
  // 21 days on the whole list uses plain digits.
  const Case cases[] = {
      {1, 7, {u"一"_s, u"日"_s}, {u"星期一"_s, u"星期日"_s}},
      {2, 7, {u"一"_s, u"日"_s}, {u"星期一"_s, u"星期日"_s}},
      {1, 14, {u"⑴"_s, u"⒁"_s}, {u"星期⑴"_s, u"星期⒁"_s}},
      {0, 5, {u"⑴"_s, u"⑸"_s}, {u"第⑴天"_s, u"第⑸天"_s}},
      {0, 7, {u"⑴"_s, u"⑺"_s}, {u"第⑴天"_s, u"第⑺天"_s}},
      {0, 20, {u"⑴"_s, u"⒇"_s}, {u"第⑴天"_s, u"第⒇天"_s}},
      {0, 21, {u"1"_s, u"21"_s}, {u"第1天"_s, u"第21天"_s}},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(testing::Message() << "nxh " << c.nxh << " count " << c.count);
    const std::vector<QString> ids = TDay::GetIDArray_Default(c.nxh, c.count);
    const std::vector<QString> titles = TDay::GetTitleArray_Default(c.nxh, c.count);
    // The sizes are asserted because front and back on an empty vector would be undefined.
    ASSERT_EQ(ids.size(), size_t(c.count));
    ASSERT_EQ(titles.size(), size_t(c.count));
    EXPECT_EQ(ids.front(), c.ids[0]);
    EXPECT_EQ(ids.back(), c.ids[1]);
    EXPECT_EQ(titles.front(), c.titles[0]);
    EXPECT_EQ(titles.back(), c.titles[1]);
  }
  EXPECT_EQ(TDay::GetIDArray_Default(1, 7),
            (std::vector<QString>{u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s, u"六"_s, u"日"_s}));
  // The index is zero-based and the label one-based: index 9 of 21 days is "10". The day count
  // itself is already out of range.
  EXPECT_EQ(TDay::GetID_Default(0, 21, 9), u"10"_s);
  EXPECT_EQ(FaultOf([] { TDay::GetID_Default(1, 7, 7); }), u"GetIDDefault"_s);
  EXPECT_EQ(FaultOf([] { TDay::GetID_Default(1, 7, -1); }), u"GetIDDefault"_s);
  EXPECT_EQ(FaultOf([] { TDay::GetTitle_Default(0, 5, 5); }), u"TDay.GetTitleDefault"_s);
}

TEST(CalendarLabels, StoredDayLabelTexts) {
  const std::vector<QString> week = TDay::GetIDArray_Default(1, 7);
  // Text without commas is split by character, text with commas by item, and a null text gives the
  // defaults.
  EXPECT_EQ(TDay::FNS_TO_IDArray(1, 7, u"一二三四五六日"_s), week);
  EXPECT_EQ(TDay::FNS_TO_IDArray(1, 7, u"一,二,三,四,五,六,日"_s), week);
  EXPECT_EQ(TDay::FNS_TO_IDArray(1, 7, QString()), week);
  // An item left empty between commas stays an empty ID and isn't dropped, so the later days keep
  // their places.
  EXPECT_EQ(TDay::FNS_TO_IDArray(0, 3, u"a,,c"_s), (std::vector<QString>{u"a"_s, u""_s, u"c"_s}));
  EXPECT_EQ(TDay::FNS_TO_TitleArray(0, 5, QString()), TDay::GetTitleArray_Default(0, 5));
  // A title text is always a list, whatever its length.
  EXPECT_EQ(TDay::FNS_TO_TitleArray(0, 2, u"ab"_s), std::vector<QString>{u"ab"_s});

  TDArray<QString> ids;
  for (const QString &id : week) ids.Append(id);
  // Starts at -1 so that the index 2 below must have been written by the call.
  int i = -1;
  EXPECT_TRUE(TDay::TryParseIDToIndex(ids, u"三"_s, i));
  EXPECT_EQ(i, 2);
  // The match is exact: a trailing space isn't trimmed away.
  EXPECT_FALSE(TDay::TryParseIDToIndex(ids, u"三 "_s, i));
  EXPECT_EQ(TDay::IDToIndex(ids, u"日"_s), 6);
  // IDToIndex raises a fault where TryParseIDToIndex returns false.
  EXPECT_EQ(FaultOf([&] { TDay::IDToIndex(ids, u"八"_s); }), u"TDay.IDToIndex"_s);
}

TEST(CalendarLabels, PeriodIDsByStage) {
  struct Case {
    int m, a, p, n;
    int h;
    QString id, rich;
  };
  // A stage with one early or evening period shows no number; with two they count from 1. Regular
  // numbers run on from morning to afternoon and leave out the early periods: with 2/4/3/0, index
  // 6 gives 6 - 2 + 1 = 5. With 1/4/3/2, index 9 is the second evening period, 9 - 8 + 1 = 2.
  const Case cases[] = {
      {1, 4, 4, 0, 0, u"早"_s, u"早课"_s},     {2, 4, 4, 0, 0, u"早1"_s, u"早课1"_s},
      {2, 4, 4, 0, 1, u"早2"_s, u"早课2"_s},   {0, 4, 4, 0, 4, u"5"_s, u"第5节"_s},
      {0, 4, 4, 0, 0, u"1"_s, u"第1节"_s},     {1, 4, 3, 1, 8, u"晚"_s, u"晚课"_s},
      {1, 4, 3, 2, 9, u"晚2"_s, u"晚课2"_s},   {2, 4, 3, 0, 6, u"5"_s, u"第5节"_s},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.id.toStdString());
    TScopedTask task;
    BuildLabeled(Counts(1, 7, c.m, c.a, c.p, c.n));
    const THour *hour = THour::GetItem(c.h);
    EXPECT_EQ(hour->ID(), c.id);
    EXPECT_EQ(hour->IDRich(), c.rich);
    EXPECT_EQ(hour->Title(), c.rich);
    // The name can be worked out from the index in the day with all the counts, or from the stage
    // with the index in it. Both ways must agree with the item itself.
    EXPECT_EQ(THour::IndexToID(Noh(c.m, c.a, c.p, c.n), c.h), c.id);
    EXPECT_EQ(THour::IndexToID(hour->Stage->S, hour->IndexInStage), c.id);
    EXPECT_EQ(THour::IndexToIDRich(hour->Stage->S, hour->IndexInStage), c.rich);
  }
  // 1+4+3+2 makes ten periods, so index 10 is the first one outside.
  EXPECT_EQ(FaultOf([] { THour::IndexToID(Noh(1, 4, 3, 2), 10); }), u"THour.IndexToID"_s);
  EXPECT_EQ(FaultOf([] { THour::IndexToID(Noh(1, 4, 3, 2), -1); }), u"THour.IndexToID"_s);
}

TEST(CalendarLabels, ItemTitlesInAOneWeekCycle) {
  TScopedTask task;
  // Periods by index: 0 early, 1 to 4 morning, 5 to 7 afternoon, 8 evening.
  TCycle cycle = Counts(1, 7, 1, 4, 3, 1);
  cycle.Big = {2};  // between morning periods 2 and 3
  TCalen *c = BuildLabeled(cycle);

  // In a one-week cycle the week has no name, and asking for its title is a fault.
  EXPECT_EQ(FaultOf([&] { c->ArrayWeeks()[0]->Title(); }), u"TWeek.Title"_s);
  // Codes keep the zero-based indexes, unlike titles: D3 is the fourth day.
  EXPECT_EQ(c->ArrayDays()[3]->GetCode(), u"D3"_s);
  EXPECT_EQ(c->ArrayHours()[5]->GetCode(), u"H5"_s);
  EXPECT_EQ(c->ArrayDHours()[3][5]->GetCode(), u"D3H5"_s);
  EXPECT_EQ(c->ArrayKobs()[KType::上]->Title(), u"上半天"_s);
  EXPECT_EQ(c->ArrayKobs()[KType::下]->Title(), u"下半天"_s);
  EXPECT_EQ(c->ArrayQobs()[QType::正]->Title(), u"正课"_s);
  EXPECT_EQ(c->ArrayQobs()[QType::早]->Title(), u"早课"_s);
  EXPECT_EQ(c->ArrayQobs()[QType::晚]->Title(), u"晚课"_s);

  // Gaps: 0 plain, 2 big, 4 lunch, 7 evening.
  EXPECT_EQ(c->ArrayJians()[0]->Title(), u"早|1"_s);
  // The ID joins the neighbours with a hyphen whatever the gap, while the title tells a big break
  // (‖) from a plain one (|). Lunch and evening gaps have a word in place of their neighbours.
  EXPECT_EQ(c->ArrayJians()[2]->ID(), u"2-3"_s);
  EXPECT_EQ(c->ArrayJians()[2]->CalcTitle(), u"2‖3"_s);
  EXPECT_EQ(c->ArrayJians()[4]->Title(), u"午间"_s);
  EXPECT_EQ(c->ArrayJians()[7]->CalcNativeTitle(), u"晚间"_s);
  EXPECT_EQ(c->GetSSOfJIndexs大间(), u"2-3"_s);

  // The first segment runs from the early period to the big break.
  const TSegment *seg0 = c->ArraySegments()[0];
  EXPECT_EQ(seg0->ID(), u"[早-2]"_s);
  EXPECT_EQ(seg0->Title(), u"节段[早-2]"_s);
  // A segment that runs across two stages is divided into one segmenta for each stage, here [早]
  // and [1-2].
  EXPECT_EQ(seg0->ArraySegmentas[SType::M]->Title(), u"[早]"_s);
  EXPECT_EQ(seg0->ArraySegmentas[SType::A]->Title(), u"[1-2]"_s);
  EXPECT_EQ(c->ArraySegments()[c->NUM_SEG() - 1]->ID(), u"[晚]"_s);

  EXPECT_EQ(c->ArrayDKobs()[0][KType::上]->Title(), u"星期一 上半天"_s);
  EXPECT_EQ(c->ArrayDSegments()[0][0]->Title(), u"星期一 节段[早-2]"_s);
  // Index 1, because index 0 is the segmenta of the early period.
  EXPECT_EQ(c->ArrayDSegmentas()[0][1]->Title(), u"星期一[1-2]"_s);
  EXPECT_EQ(c->ArrayDHours()[1][3]->Title(), u"星期二 第3节"_s);
  // With a single week the titles of the items below a week read like those of the plain day
  // items, without a week name.
  EXPECT_EQ(c->ArrayWDays()[0][6]->Title(), u"星期日"_s);
  EXPECT_EQ(c->ArrayWDKobs()[0][6][KType::下]->Title(), u"星期日 下半天"_s);
  EXPECT_EQ(c->ArrayWDQobs()[0][0][QType::正]->Title(), u"星期一 正课"_s);
  EXPECT_EQ(c->ArrayWDSegments()[0][0][0]->Title(), u"星期一 节段[早-2]"_s);
  EXPECT_EQ(c->ArrayWDSegmentas()[0][0][1]->Title(), u"星期一[1-2]"_s);
  EXPECT_EQ(c->ArrayWDHours()[0][0][3]->Title(), u"星期一 第3节"_s);
  EXPECT_EQ(c->ArrayWDJians()[0][0][2]->Title(), u"星期一2‖3"_s);
}

TEST(CalendarLabels, TwoWeekTitlesNameTheWeek) {
  TScopedTask task;
  TCalen *c = BuildLabeled(Counts(2, 7, 0, 4, 4, 0));
  EXPECT_EQ(c->ArrayWeeks()[0]->Title(), u"单周"_s);
  EXPECT_EQ(c->ArrayWeeks()[1]->Title(), u"双周"_s);
  // Periods and segmentas carry the week in brackets at the end; days, half-days, lesson kinds,
  // segments and gaps carry it in front.
  EXPECT_EQ(c->ArrayWDHours()[1][0][2]->Title(), u"星期一 第3节(双周)"_s);
  EXPECT_EQ(c->ArrayWDSegmentas()[0][0][0]->Title(), u"星期一[1-4](单周)"_s);
  EXPECT_EQ(c->ArrayWDays()[1][0]->Title(), u"双周 星期一"_s);
  EXPECT_EQ(c->ArrayWDKobs()[0][1][KType::上]->Title(), u"单周 星期二 上半天"_s);
  EXPECT_EQ(c->ArrayWDQobs()[1][4][QType::正]->Title(), u"双周 星期五 正课"_s);
  // Lunch cuts the day into periods 1-4 and 5-8, so segment 1 is the afternoon.
  EXPECT_EQ(c->ArrayWDSegments()[1][0][1]->Title(), u"双周 星期一 节段[5-8]"_s);
  EXPECT_EQ(c->ArrayWDJians()[1][0][3]->Title(), u"双周 星期一午间"_s);
}

TEST(CalendarLabels, JoinCodes) {
  TScopedTask task;
  TCalen *c = BuildLabeled(Counts(1, 14, 0, 4, 4, 3));  // 14 days of 11 periods
  EXPECT_EQ(c->ArrayHours()[9]->GetJoCode(), u"09"_s);
  EXPECT_EQ(c->ArrayHours()[10]->GetJoCode(), u"10"_s);
  // The period always fills two digits and the day goes in front without padding, so a code is
  // read from the right: 1009 is day 10, period 09.
  EXPECT_EQ(c->ArrayDHours()[2][5]->GetJoCode(), u"205"_s);
  EXPECT_EQ(c->ArrayDHours()[12][0]->GetJoCode(), u"1200"_s);
  const TDHour *dh = TDHour::GetItemByJoCode(u"1009"_s);
  EXPECT_EQ(dh->Day->Index, 10);
  EXPECT_EQ(dh->Hour->Index, 9);
  EXPECT_EQ(THour::GetItemByJoCode(u"05"_s)->Index, 5);
  // A period code by itself may also be a single digit.
  EXPECT_EQ(THour::GetItemByJoCode(u"5"_s)->Index, 5);
  EXPECT_EQ(THour::GetItemByJoCode(u"10"_s)->Index, 10);

  for (const auto &day : c->ArrayDHours())
    for (TDHour *cell : day) ASSERT_EQ(TDHour::GetItemByJoCode(cell->GetJoCode()), cell);

  // Codes from a document that name no cell are refused, never indexed.
  for (const QString &code : {u""_s, u"09"_s, u"1411"_s, u"1311"_s, u"1x09"_s, u"10a9"_s,
                              u"-109"_s, u" 109"_s, u"10 9"_s, u"99999999999909"_s}) {
    SCOPED_TRACE(code.toStdString());
    // Some of these codes are near misses: 09 has no day part, 1411 names day 14 where 13 is the
    // last, 1311 names period 11 where 10 is the last, and the long one has a day number that
    // doesn't fit an int.
    EXPECT_EQ(FaultOf([&] { TDHour::GetItemByJoCode(code); }), u"TDHour.GetItemByJoCode"_s);
  }
  for (const QString &code : {u""_s, u"0"_s, u"005"_s, u"11"_s, u"1a"_s, u"-1"_s}) {
    SCOPED_TRACE(code.toStdString());
    // 11 is one past the last period index, and 005 has a digit too many.
    EXPECT_EQ(FaultOf([&] { THour::GetItemByJoCode(code); }), u"THour.GetItemByJoCode"_s);
  }
}

TEST(CalendarLabels, DayPeriodCodes) {
  TScopedTask task;
  BuildLabeled(Counts(1, 7, 0, 4, 4, 0));
  struct Case {
    QString code;
    bool ok;
    int d, h;
  };
  // Seven days of eight periods allow D0 to D6 and H0 to H7. Leading zeros are accepted; a small
  // h, a sign or text after the number is not.
  const Case cases[] = {
      {u"D6H0"_s, true, 6, 0},  {u"D0H7"_s, true, 0, 7},   {u"D06H07"_s, true, 6, 7},
      {u"D7H0"_s, false, 0, 0}, {u"6H0"_s, false, 0, 0},   {u"D6H8"_s, false, 0, 0},
      {u"D6H"_s, false, 0, 0},  {u"DH0"_s, false, 0, 0},   {u"D-1H0"_s, false, 0, 0},
      {u"D6h0"_s, false, 0, 0}, {u"D6H0x"_s, false, 0, 0}, {u""_s, false, 0, 0},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.code.toStdString());
    int d = -9, h = -9;
    EXPECT_EQ(TDHour::CheckCodeSyntax(c.code, d, h), c.ok);
    // The indexes are compared after success only, so the test leaves open what a refused code
    // does to them.
    if (c.ok) {
      EXPECT_EQ(d, c.d);
      EXPECT_EQ(h, c.h);
    }
  }

  // The pick-up functions cut the code they read off the left of the text, so they can be called
  // one after the other until just the comma is left.
  QString s = u"D3H5,"_s;
  int d = -1, h = -1;
  TDay::LeftPickupDIndex(s, d);
  EXPECT_EQ(d, 3);
  EXPECT_EQ(s, u"H5,"_s);
  THour::LeftPickupHIndex(s, h);
  EXPECT_EQ(h, 5);
  EXPECT_EQ(s, u","_s);
  QString h3 = u"H3"_s;
  // This overload gets the number of periods as an argument: with 4, H3 is the last one accepted,
  // and H4 is refused at the end of this test.
  THour::LeftPickupHIndex(4, h3, h);
  EXPECT_EQ(h, 3);

  for (const QString &text : {u""_s, u"D"_s, u"D7"_s, u"H1"_s, u"Dx"_s}) {
    QString t = text;
    EXPECT_EQ(FaultOf([&] { TDay::LeftPickupDIndex(t, d); }), u"TDay.LeftPickupDIndex"_s);
    // The text is cut only after the index has been accepted, so a fault leaves it whole.
    EXPECT_EQ(t, text);
  }
  for (const QString &text : {u""_s, u"H"_s, u"H8"_s, u"D1"_s}) {
    QString t = text;
    EXPECT_EQ(FaultOf([&] { THour::LeftPickupHIndex(t, h); }), u"THour.LeftPickupHIndex"_s);
    EXPECT_EQ(t, text);
  }
  QString h4 = u"H4"_s;
  EXPECT_EQ(FaultOf([&] { THour::LeftPickupHIndex(4, h4, h); }), u"THour.LeftPickupHIndex"_s);
}

TEST(CalendarLabels, StageMarkersOfPhrases) {
  struct Case {
    QString str;
    QChar marker;
    QString rest;
  };
  // The marker is the first character of the stage word, or a space when there is none. The
  // longest known word is cut off: 早自习2 leaves 2, while 早自x loses just 早自 and leaves x.
  const Case cases[] = {
      {u""_s, u' ', u""_s},           {u"上午第2节"_s, u'上', u"第2节"_s}, {u"上3"_s, u'上', u"3"_s},
      {u"下午末节"_s, u'下', u"末节"_s}, {u"下2"_s, u'下', u"2"_s},        {u"早上"_s, u'早', u""_s},
      {u"早晨2"_s, u'早', u"2"_s},      {u"早课"_s, u'早', u""_s},         {u"早自习2"_s, u'早', u"2"_s},
      {u"早自修"_s, u'早', u""_s},      {u"早自x"_s, u'早', u"x"_s},       {u"早读课"_s, u'早', u""_s},
      {u"早读2"_s, u'早', u"2"_s},      {u"早2"_s, u'早', u"2"_s},         {u"晚上"_s, u'晚', u""_s},
      {u"晚课1"_s, u'晚', u"1"_s},      {u"晚自习2"_s, u'晚', u"2"_s},     {u"晚自修"_s, u'晚', u""_s},
      {u"晚自x"_s, u'晚', u"x"_s},      {u"晚1"_s, u'晚', u"1"_s},         {u"第3节"_s, u' ', u"第3节"_s},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.str.toStdString());
    // Starts as "?" to show that the remainder is written even when it is empty.
    QString rest = u"?"_s;
    EXPECT_EQ(THour::CheckUIIString节次范围标识(c.str, rest), c.marker);
    EXPECT_EQ(rest, c.rest);
  }
}

TEST(CalendarLabels, PositionsInAStage) {
  // Positions count from 1, with -1 for the last one, and an empty text means the first. Chinese
  // numerals are read like digits.
  const std::pair<QString, int> accepted[] = {
      {u""_s, 1},         {u"首"_s, 1},        {u"首节"_s, 1},    {u"首一节"_s, 1},
      {u"末"_s, -1},      {u"末节"_s, -1},     {u"最末节"_s, -1}, {u"最末一节"_s, -1},
      {u"最后节"_s, -1},  {u"最后一节"_s, -1}, {u"第十二节"_s, 12}, {u"12"_s, 12},
      {u"第3节"_s, 3},    {u"三"_s, 3},        {u"第3"_s, 3},     {u"3节"_s, 3},
  };
  for (const auto &[str, want] : accepted) {
    SCOPED_TRACE(str.toStdString());
    int n = 0;
    EXPECT_TRUE(THour::CheckUIString节位标识(str, n));
    EXPECT_EQ(n, want);
  }
  for (const QString &str : {u"零"_s, u"0"_s, u"第0节"_s, u"负一"_s, u"-1"_s, u"第节"_s, u"x"_s,
                             u"99999999999"_s, u"首二节"_s}) {
    SCOPED_TRACE(str.toStdString());
    // 77 shows that a refused text leaves the number untouched.
    int n = 77;
    EXPECT_FALSE(THour::CheckUIString节位标识(str, n));
    EXPECT_EQ(n, 77);
  }
}

TEST(CalendarLabels, PeriodIndexOfPhrases) {
  const TSArray<uint8_t> noh = Noh(1, 4, 3, 2);
  // With a stage word the position counts within that stage: 下午第1节 is index 5, after one early and
  // four morning periods. Without one, counting starts at the first morning period and runs on
  // into the evening, so 第9节 is 1 + 9 - 1 = 9, the last period of the day. A stage word alone
  // means its first period.
  const std::pair<QString, int> accepted[] = {
      {u"首"_s, 1},         {u"第3节"_s, 3},      {u"上午末节"_s, 4}, {u"下午第1节"_s, 5},
      {u"早读"_s, 0},       {u"晚自习2"_s, 9},    {u"末"_s, 9},       {u""_s, 1},
      {u"上午"_s, 1},       {u"下午末节"_s, 7},   {u"晚"_s, 8},       {u"早课末节"_s, 0},
      {u"第9节"_s, 9},      {u"晚上末节"_s, 9},   {u"下3"_s, 7},
  };
  for (const auto &[str, want] : accepted) {
    SCOPED_TRACE(str.toStdString());
    int h = -1;
    EXPECT_TRUE(THour::CheckUIString节序(noh, str, h));
    EXPECT_EQ(h, want);
  }
  for (const QString &str : {u"下午第4节"_s, u"上午第9节"_s, u"第10节"_s, u"早2"_s, u"晚3"_s,
                             u"第128节"_s, u"128"_s, u"零"_s, u"0"_s, u"午后"_s}) {
    SCOPED_TRACE(str.toStdString());
    int h = 77;
    // A number has to fit its own stage: the afternoon has three periods, so 下午第4节 is refused and
    // doesn't run on into the evening.
    EXPECT_FALSE(THour::CheckUIString节序(noh, str, h));
    EXPECT_EQ(h, 77);
  }
  // A stage without periods has no last period either.
  const TSArray<uint8_t> mornings = Noh(0, 4, 0, 0);
  for (const QString &str : {u"下午末节"_s, u"晚"_s, u"早"_s, u"早末"_s}) {
    SCOPED_TRACE(str.toStdString());
    int h = 77;
    EXPECT_FALSE(THour::CheckUIString节序(mornings, str, h));
  }
  int h = -1;
  // Without a stage word the last period of the day is meant, here the fourth morning one.
  EXPECT_TRUE(THour::CheckUIString节序(mornings, u"末"_s, h));
  EXPECT_EQ(h, 3);
}
