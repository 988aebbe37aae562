/*
 * Checks three day tables: TTimapDH marks cells and remembers the order of marking, TDH作息表 holds
 * work or rest for each day and period, and TDAP正补表 tells for each morning and afternoon whether
 * it is regular or make-up. CreateOfQ combines the stages of a day with the make-up table to
 * choose the cells to mark. All three are read from and written to texts of 0 and 1, and malformed
 * text is a fault. Plain copies share their cells, so an independent one has to be made
 * explicitly.
 */
#include "common/day_period.h"
#include "common/zo_fault.h"
#include "tests/test_helpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Spells out expected cells as {day, period} pairs, in the order the list under test must hold
// them.
std::vector<TDH> DHs(std::initializer_list<std::pair<int, int>> cells) {
  std::vector<TDH> v;
  for (auto [d, h] : cells) v.push_back(TDH::Create(d, h));
  return v;
}

// Stages of a day of 8 periods: early 0, morning 1..3, afternoon 4..6, evening 7.
TSArray<TShortSection> DaySections() {
  TSArray<TShortSection> s;
  s[SType::M] = TShortSection::Create(0, 0);
  s[SType::A] = TShortSection::Create(1, 3);
  s[SType::P] = TShortSection::Create(4, 6);
  s[SType::N] = TShortSection::Create(7, 7);
  return s;
}

}  // namespace

TEST(DayCell, RecordsAndSectionLength) {
  TDH dh = TDH::Create(1, 2);
  EXPECT_EQ(dh, TDH::Create(1, 2));
  EXPECT_FALSE(dh == TDH::Create(2, 1));
  dh.SetValue(3, 4);
  EXPECT_EQ(dh.d, 3);
  EXPECT_EQ(dh.h, 4);
  EXPECT_EQ(TBrDH::Create(5, 1, 2).Br, 5);
  // Both ends belong to a section, so 0..8 has 8 - 0 + 1 = 9 periods, and a stop one below the
  // start means an empty section.
  struct Case { int start, stop, length; };
  for (const Case &c : {Case{3, 2, 0}, {3, 3, 1}, {0, 8, 9}})
    EXPECT_EQ(TShortSection::Create(c.start, c.stop).CalcLength(), c.length);
}

TEST(TimapDH, WritesAndReadsBackInDayMajorOrder) {
  TTimapDH m = TTimapDH::Create(2, 3);
  m.CheckDH(TDH::Create(1, 2));
  m.CheckDH(TDH::Create(0, 1));
  EXPECT_EQ(m.ToFNS(), u"010,001"_s);
  const TTimapDH back = TTimapDH::FNSTo(2, 3, u"010,001"_s);
  // Cell (1, 2) was marked first, but the text keeps no order of marking. Reading it back lists
  // the cells by day and then by period.
  EXPECT_EQ(back.CheckedDHs.Data(), DHs({{0, 1}, {1, 2}}));
  EXPECT_TRUE(back.CheckSameTo(m));
  EXPECT_TRUE(back.IsChecked(0, 1));
  EXPECT_FALSE(back.IsChecked(0, 0));
  // Characters beyond the period count are ignored.
  EXPECT_EQ(TTimapDH::FNSTo(2, 2, u"011,101"_s).ToFNS(), u"01,10"_s);
}

TEST(TimapDH, ReaderRefusesMalformedText) {
  struct Case { int dnum, hnum; QString fns; QString fault; };
  // The number of day parts has to equal the day count, or FNSTo itself refuses the text. A part
  // that is too short gets as far as the character conversion, which refuses the absent character
  // just as it does the x.
  const Case cases[] = {
      {4, 3, u"000,000,000,000,000"_s, u"TTimapDH.FNSTo"_s},
      {4, 3, u"000,000,000"_s, u"TTimapDH.FNSTo"_s},
      {1, 3, u""_s, u"TTimapDH.FNSTo"_s},
      {2, 3, u"010,00"_s, u"Char01ToBoolean"_s},  // truncated day part
      {2, 3, u"010,"_s, u"Char01ToBoolean"_s},
      {2, 3, u"010,0x1"_s, u"Char01ToBoolean"_s},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FaultOf([&] { TTimapDH::FNSTo(c.dnum, c.hnum, c.fns); }), c.fault)
        << c.fns.toStdString();
}

TEST(TimapDH, DHChangeTwiceRestoresTheGridAndMovesTheCellLast) {
  TTimapDH m = TTimapDH::FNSTo(2, 3, u"110,001"_s);
  // A plain copy would share the grid and follow the changes below, so the comparison needs a copy
  // of its own.
  const TTimapDH before = TTimapDH::CreateOfCopy(m);
  m.DHChange(TDH::Create(0, 0));
  EXPECT_FALSE(m.IsChecked(0, 0));
  EXPECT_EQ(m.CheckedDHs.Data(), DHs({{0, 1}, {1, 2}}));
  // Unmarking took (0, 0) out of the list and marking it again appends it, so the grid is restored
  // but the order is not.
  m.DHChange(TDH::Create(0, 0));
  EXPECT_TRUE(m.CheckSameTo(before));
  EXPECT_EQ(m.CheckedDHs.Data(), DHs({{0, 1}, {1, 2}, {0, 0}}));
  m.CheckDH(TDH::Create(0, 0));
  EXPECT_EQ(m.CheckedDHs.Count(), 3) << "CheckDH of a marked cell adds nothing";
  // Day 2 of two days and period 3 of three are the first values out of range.
  EXPECT_EQ(FaultOf([&] { m.DHChange(TDH::Create(2, 0)); }), u"TTimapDH.DHChange"_s);
  EXPECT_EQ(FaultOf([&] { m.CheckDH(TDH::Create(0, 3)); }), u"TTimapDH.CheckDH"_s);
}

TEST(TimapDH, PlainCopiesShareTheGridButCreateOfCopyDoesNot) {
  TTimapDH a = TTimapDH::Create(2, 2);
  a.CheckDH(TDH::Create(1, 1));
  a.CheckDH(TDH::Create(0, 0));
  TTimapDH shared = a;
  TTimapDH own = TTimapDH::CreateOfCopy(a);
  EXPECT_EQ(own.CheckedDHs.Data(), DHs({{1, 1}, {0, 0}})) << "keeps Another's order";
  a.DHChange(TDH::Create(0, 1));
  EXPECT_TRUE(shared.IsChecked(0, 1));
  EXPECT_FALSE(own.IsChecked(0, 1));
}

TEST(TimapDH, CheckSameToIgnoresOrderButNotSize) {
  TTimapDH a = TTimapDH::Create(2, 2), b = TTimapDH::Create(2, 2);
  a.CheckDH(TDH::Create(0, 0));
  a.CheckDH(TDH::Create(1, 1));
  b.CheckDH(TDH::Create(1, 1));
  b.CheckDH(TDH::Create(0, 0));
  EXPECT_TRUE(a.CheckSameTo(b));
  // Both grids are empty and have six cells, so only their shapes tell them apart.
  EXPECT_FALSE(TTimapDH::Create(2, 3).CheckSameTo(TTimapDH::Create(3, 2)));
  b.DHChange(TDH::Create(0, 1));
  EXPECT_FALSE(a.CheckSameTo(b));
}

TEST(TimapDH, CreateOfQAndS) {
  // Day 0 all regular, day 1 morning make-up, day 2 all make-up.
  TDAP正补表 dap = TDAP正补表::Create(3);
  // The first text covers the mornings and the second the afternoons, with 1 for make-up. Day 1
  // therefore has a make-up morning and a regular afternoon.
  dap.ReadFrom补课日次FNS(u"011"_s, u"001"_s);
  const auto sections = DaySections();
  struct Case { QType q; QString fns; std::vector<TDH> order; };
  // 正 and 补 divide periods 1..6 between them by half-day: on day 1, 补 gets the morning 1..3 and 正
  // the afternoon 4..6. 早 and 晚 take period 0 and period 7 on each day, whatever the make-up table
  // says.
  const Case cases[] = {
      {QType::正, u"01111110,00001110,00000000"_s,
       DHs({{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}, {1, 4}, {1, 5}, {1, 6}})},
      {QType::补, u"00000000,01110000,01111110"_s,
       DHs({{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}, {2, 6}})},
      {QType::早, u"10000000,10000000,10000000"_s, DHs({{0, 0}, {1, 0}, {2, 0}})},
      {QType::晚, u"00000001,00000001,00000001"_s, DHs({{0, 7}, {1, 7}, {2, 7}})},
  };
  for (const Case &c : cases) {
    const TTimapDH m = TTimapDH::CreateOfQ(3, 8, sections, dap, c.q);
    EXPECT_EQ(m.ToFNS(), c.fns) << Ord(c.q);
    EXPECT_EQ(m.CheckedDHs.Data(), c.order) << Ord(c.q);
  }
  // The evening stage is period 7, which a day of six periods does not have.
  EXPECT_EQ(FaultOf([&] { TTimapDH::CreateOfS(3, 6, sections, SType::N); }),
            u"TTimapDH.CreateOfS"_s);
}

TEST(WorkRestTable, FNSRoundTripAndFaults) {
  // 1 is work and 0 is rest, so day 1 with "1100" works in periods 0 and 1 and rests from period
  // 2.
  const TDH作息表 t = TDH作息表::FNSTo(3, 4, u"1111,1100,0000"_s);
  EXPECT_EQ(t.ToFNS(), u"1111,1100,0000"_s);
  EXPECT_EQ(t.At(1, 2), T作息::息);
  EXPECT_EQ(t.At(1, 1), T作息::作);
  struct Case { int dnum, hnum; QString fns; QString fault; };
  // Unlike the make-up table, which ignores surplus characters, this reader refuses a surplus day
  // part.
  const Case cases[] = {
      {3, 4, u"1111,1100"_s, u"TDH作息表.ReadFromFNS"_s},
      {3, 4, u"1111,1100,0000,1"_s, u"TDH作息表.ReadFromFNS"_s},
      {3, 4, u"1111,110,0000"_s, u"T作息Helper.Char01To"_s},  // truncated day part
      {3, 4, u"1111,1102,0000"_s, u"T作息Helper.Char01To"_s},
  };
  for (const Case &c : cases)
    EXPECT_EQ(FaultOf([&] { TDH作息表::FNSTo(c.dnum, c.hnum, c.fns); }), c.fault)
        << c.fns.toStdString();
}

TEST(WorkRestTable, RestCellsAndPresets) {
  TDH作息表 t = TDH作息表::CreateOf公休时间(3, 2, TArrayEx<TDH>{TDH::Create(2, 1), TDH::Create(0, 0)});
  EXPECT_EQ(t.ToFNS(), u"01,11,10"_s);
  // The cells come back by day and period, not in the order in which they were given.
  EXPECT_EQ(t.Get息时DHArray().Data(), DHs({{0, 0}, {2, 1}}));
  t.作息反转AtDH(1, 0);
  EXPECT_EQ(t.ToFNS(), u"01,01,10"_s);
  // The list replaces the earlier rest cells instead of adding to them: (0, 0) and (2, 1) return
  // to work and only (1, 1) rests.
  t.SetOf息时DHArray(TArrayEx<TDH>{TDH::Create(1, 1)});
  EXPECT_EQ(t.ToFNS(), u"11,10,11"_s);
  t.Set末N日休(2);
  EXPECT_EQ(t.ToFNS(), u"11,00,00"_s);
  t.Set全作();
  EXPECT_EQ(t.ToFNS(), u"11,11,11"_s);
  // Day 3 does not exist in a table of three days. The list has to be checked before any cell is
  // written, or a refusal could leave the table half changed.
  EXPECT_EQ(FaultOf([&] { t.SetOf息时DHArray(TArrayEx<TDH>{TDH::Create(3, 0)}); }),
            u"TDH作息表.SetOf息时DHArray"_s);
  EXPECT_EQ(t.ToFNS(), u"11,11,11"_s) << "a refused list changes nothing";
}

TEST(WorkRestTable, PlainCopiesShareAndDAHAryToCopies) {
  TDH作息表 a = TDH作息表::Create全作(2, 2);
  TDH作息表 shared = a;
  // DAHAryTo copies the cells it is given, so the change to a below reaches the plain copy but not
  // this one.
  TDH作息表 own = TDH作息表::DAHAryTo(2, 2, *a.DAHArray);
  a.作息反转AtDH(0, 0);
  EXPECT_EQ(shared.At(0, 0), T作息::息);
  EXPECT_EQ(own.At(0, 0), T作息::作);
  EXPECT_EQ(FaultOf([&] { TDH作息表::DAHAryTo(2, 3, *a.DAHArray); }), u"TDH作息表.DAHAryTo"_s);
}

TEST(WorkRestTable, Overview) {
  const std::vector<QString> ids{u"一"_s, u"二"_s, u"三"_s, u"四"_s, u"五"_s};
  struct Case { QString fns; QString overview; };
  // A day of rest throughout is listed by its name, a day of partial rest gets ‥ after the name,
  // and a day without rest is left out. In the second row day 3 is "110" and day 4 is "000", which
  // gives "四‥,五".
  const Case cases[] = {
      {u"111,111,111,111,111"_s, u"无"_s},
      {u"111,111,111,110,000"_s, u"四‥,五"_s},
      {u"000,111,011,111,111"_s, u"一,三‥"_s},
  };
  for (const Case &c : cases)
    EXPECT_EQ(TDH作息表::FNSTo(5, 3, c.fns).Get公休概述Overview(ids), c.overview)
        << c.fns.toStdString();
}

TEST(WorkRestTable, Tallies) {
  // Rows: day 0 all working, day 1 rest at period 2..3, day 2 all rest.
  const TDH作息表 t = TDH作息表::FNSTo(3, 4, u"1111,1100,0000"_s);
  struct Case { const char *what; T作息SUM sum; int work, rest; T作息X x; };
  TTimapDH map = TTimapDH::Create(3, 4);
  map.CheckDH(TDH::Create(0, 0));
  map.CheckDH(TDH::Create(2, 3));
  // Each tally counts work and rest over a different selection. Period 3 works only on day 0,
  // giving 1 and 2; periods 2..3 cover six cells, of which the two on day 0 work; the map picks
  // one working and one resting cell.
  const Case cases[] = {
      {"all", t.SumOfAll(), 6, 6, T作息X::作息Mix},
      {"day 0", t.SumOfD(0), 4, 0, T作息X::作All},
      {"day 2", t.SumOfD(2), 0, 4, T作息X::息All},
      {"day 1, 0..1", t.SumOfD(1, TShortSection::Create(0, 1)), 2, 0, T作息X::作All},
      {"period 3", t.SumOfH(3), 1, 2, T作息X::作息Mix},
      {"periods 2..3", t.SumOfHSection(TShortSection::Create(2, 3)), 2, 4, T作息X::作息Mix},
      {"map", t.SumOfTimapDH(map), 1, 1, T作息X::作息Mix},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.sum.作息NODH[T作息::作], c.work) << c.what;
    EXPECT_EQ(c.sum.作息NODH[T作息::息], c.rest) << c.what;
    EXPECT_EQ(c.sum.作息X, c.x) << c.what;
  }
  // With no cells at all, a tally is neither all work nor all rest nor mixed, so it is a fault. An
  // empty section and a direct tally of 0 and 0 end the same way.
  EXPECT_EQ(FaultOf([] { TDH作息表::Create(2, 0).SumOfD(0); }), u"T作息XHelper.WRTo"_s);
  EXPECT_EQ(FaultOf([&] { t.SumOfD(1, TShortSection::Create(2, 1)); }), u"T作息XHelper.WRTo"_s);
  EXPECT_EQ(FaultOf([&] { t.SumOfD(3); }), u"TDH作息表.SumOfD"_s);
  EXPECT_EQ(FaultOf([&] { t.SumOfHSection(TShortSection::Create(2, 4)); }),
            u"TDH作息表.SumOfHSection"_s);
  EXPECT_EQ(FaultOf([] { T作息SUM::Create(0, 0); }), u"T作息XHelper.WRTo"_s);
}

TEST(WorkRestTable, TallyDoesNotWrapPastAByte) {
  // 14 days of 20 periods make 280 cells; a one-byte counter would show 24.
  const T作息SUM sum = TDH作息表::Create全作(14, 20).SumOfAll();
  EXPECT_EQ(sum.作息NODH[T作息::作], 280);
  EXPECT_EQ(sum.作息X, T作息X::作All);
}

TEST(WorkRestTable, ResizingKeepsCellsAndDetachesFromCopies) {
  TDH作息表 t = TDH作息表::FNSTo(2, 3, u"101,010"_s);
  const TDH作息表 old = t;
  // An added day starts as all work. The resized table gets cells of its own, so the plain copy
  // taken before keeps its two days.
  t.ChangeDNUM(3);
  EXPECT_EQ(t.ToFNS(), u"101,010,111"_s);
  EXPECT_EQ(old.ToFNS(), u"101,010"_s);
  // Each day repeats its own last period: "101" ends in work and becomes "10111", "010" ends in
  // rest and becomes "01000".
  t.ChangeHNUM(5);
  EXPECT_EQ(t.ToFNS(), u"10111,01000,11111"_s) << "added periods copy the one before";
  // Shrinking cuts periods off the end of each day and keeps the rest.
  t.ChangeHNUM(2);
  EXPECT_EQ(t.ToFNS(), u"10,01,11"_s);
  t.ChangeDNUM(1);
  EXPECT_EQ(t.ToFNS(), u"10"_s);
  EXPECT_EQ(t.DNUM, 1);
  EXPECT_EQ(t.HNUM, 2);
}

TEST(MakeUpTable, ReadSaveAndCount) {
  // A new table is regular throughout, hence all zeros and five regular afternoons.
  TDAP正补表 t = TDAP正补表::Create(5);
  EXPECT_EQ(t.SaveTo补课日次FNS(SType::A), u"00000"_s);
  EXPECT_EQ(t.CalcQS(QType::正, SType::P), 5);
  // The sixth character of the afternoon text lies beyond the five days and is ignored, even
  // though it is neither 0 nor 1.
  t.ReadFrom补课日次FNS(u"00101"_s, u"10001x"_s);
  EXPECT_EQ(t.SaveTo补课日次FNS(SType::A), u"00101"_s);
  EXPECT_EQ(t.SaveTo补课日次FNS(SType::P), u"10001"_s);
  // DArray_APX combines both halves of each day: day 0 has 0 and 1, so only its afternoon is
  // make-up, while day 4 has 1 in both texts.
  const TAPX正补 apx[] = {TAPX正补::A正P补, TAPX正补::A正P正, TAPX正补::A补P正,
                          TAPX正补::A正P正, TAPX正补::A补P补};
  for (int d = 0; d < 5; ++d) EXPECT_EQ((*t.DArray_APX)[size_t(d)], apx[d]) << d;
  EXPECT_EQ(t.CalcQS(QType::补, SType::A), 2);
  EXPECT_EQ(t.CalcQS(QType::正, SType::P), 3);

  std::vector<TAPArray<bool>> flags(5);
  flags[3][SType::P] = true;
  // The flags replace both halves of every day, so the make-up half-days read above are gone and
  // only the afternoon of day 3 remains.
  t.GetBy补课日次(flags);
  EXPECT_EQ(t.SaveTo补课日次FNS(SType::A), u"00000"_s);
  EXPECT_EQ(t.SaveTo补课日次FNS(SType::P), u"00010"_s);
  EXPECT_EQ((*t.DArray_APX)[3], TAPX正补::A正P补);
}

TEST(MakeUpTable, Faults) {
  TDAP正补表 t = TDAP正补表::Create(5);
  struct Case { QString a, p; };
  // Either text being too short is a fault, and so is a character other than 0 and 1 within the
  // days.
  for (const Case &c : {Case{u"0000"_s, u"00000"_s}, {u"00000"_s, u"0100"_s},
                        {u"00200"_s, u"00000"_s}, {u""_s, u""_s}})
    EXPECT_EQ(FaultOf([&] { t.ReadFrom补课日次FNS(c.a, c.p); }),
              u"TDAP正补表.ReadFrom补课日次FNS"_s)
        << c.a.toStdString() << " " << c.p.toStdString();
  (*t.DArray_APA)[2][SType::A] = QType::早;
  // 早 is neither regular nor make-up and has no character in this text, so saving is refused.
  EXPECT_EQ(FaultOf([&] { t.SaveTo补课日次FNS(SType::A); }), u"TTimaking.SaveToFNS"_s);
  EXPECT_EQ(FaultOf([&] { t.GetBy补课日次(std::vector<TAPArray<bool>>(4)); }),
            u"TDAP正补表.GetBy补课日次"_s);
}

TEST(MakeUpTable, PlainCopiesShare) {
  TDAP正补表 a = TDAP正补表::Create(2);
  TDAP正补表 b = a;
  // Reading through a has to show in b in both forms, the half-day entries and the combined value
  // of each day.
  a.ReadFrom补课日次FNS(u"01"_s, u"00"_s);
  EXPECT_EQ(b.SaveTo补课日次FNS(SType::A), u"01"_s);
  EXPECT_EQ((*b.DArray_APX)[1], TAPX正补::A补P正);
}
