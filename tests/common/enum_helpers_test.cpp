/*
 * Pins the enum helpers to literal tables: each value's text, index and mapping is written out,
 * and where a reader exists the text is read back to the same value. Strict readers are called
 * inside FaultOf, whose result is compared with the name of the routine that refused; the Try
 * readers answer false instead. Sections builds the day of four period ranges that both
 * TryGetHSection tests query. The tests share no state, so they can run in any order.
 */
#include "common/enum_helpers.h"
#include "common/zo_fault.h"
#include "tests/test_helpers.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

using namespace Qt::StringLiterals;

namespace {

// Fills a table indexed by SType from four ranges given in the order M, A, P, N. All four slots
// are assigned, so a lookup by any of these sections finds a range the test chose.
TSArray<TShortSection> Sections(TShortSection m, TShortSection a, TShortSection p,
                                TShortSection n) {
  TSArray<TShortSection> s;
  s[SType::M] = m;
  s[SType::A] = a;
  s[SType::P] = p;
  s[SType::N] = n;
  return s;
}

}  // namespace

TEST(EnumHelpers, KTypeTexts) {
  // The round trip reads back just the first character of ToChar, so that character alone has to
  // identify the value.
  for (KType k : AllKTypes) {
    EXPECT_EQ(KTypeHelper::CharTo(KTypeHelper::ToChar(k)[0]), k);
    EXPECT_EQ(KTypeHelper::GetIndex(k), Ord(k));
  }
  EXPECT_EQ(KTypeHelper::ToUOS(KType::上), u"上半天"_s);
  EXPECT_EQ(KTypeHelper::ToUOS(KType::下), u"下半天"_s);
  // 中 stands for neither half of the day here, so the strict reader has to raise its fault and not
  // pick a default.
  EXPECT_EQ(FaultOf([] { KTypeHelper::CharTo(u'中'); }), u"KTypeHelper.CharTo"_s);
}

TEST(EnumHelpers, QTypeTextsAndIndexes) {
  // The index is a literal and not Ord(q), because it is the number itself that is pinned: 正 0, 早
  // 1, 晚 2, 补 3. The rows are not in index order, so a row's position says nothing about its
  // index.
  struct Case { QType q; QString ch; int index; QString uos; };
  const Case cases[] = {{QType::正, u"正"_s, 0, u"正课"_s},
                        {QType::补, u"补"_s, 3, u"补课"_s},
                        {QType::早, u"早"_s, 1, u"早课"_s},
                        {QType::晚, u"晚"_s, 2, u"晚课"_s}};
  for (const Case &c : cases) {
    EXPECT_EQ(QTypeHelper::ToCHCHAR(c.q), c.ch);
    EXPECT_EQ(QTypeHelper::CHCHARTo(c.ch[0]), c.q);
    EXPECT_EQ(QTypeHelper::GetIndex(c.q), c.index) << c.ch.toStdString();
    EXPECT_EQ(QTypeHelper::ToUOS(c.q), c.uos);
  }
  // q starts as 晚 so that a write on failure would show. 上 is a good probe: it is the character of
  // a section (SType::A) and of a half day, but not of a QType.
  QType q = QType::晚;
  EXPECT_FALSE(QTypeHelper::TryCHCHARTo(u'上', q));
  EXPECT_EQ(q, QType::晚);
  EXPECT_EQ(FaultOf([] { QTypeHelper::CHCHARTo(u'X'); }), u"QTypeHelper.CHCHARTo"_s);
  // GetS has an answer only where a QType belongs to one fixed section. 正 and 补 can lie in A, in P
  // or in both, depending on the TAPX正补 value, so asking for their section is a fault.
  EXPECT_EQ(QTypeHelper::GetS(QType::早), SType::M);
  EXPECT_EQ(QTypeHelper::GetS(QType::晚), SType::N);
  EXPECT_EQ(FaultOf([] { QTypeHelper::GetS(QType::正); }), u"QTypeHelper.GetS"_s);
  EXPECT_EQ(FaultOf([] { QTypeHelper::GetS(QType::补); }), u"QTypeHelper.GetS"_s);
}

TEST(EnumHelpers, STypeTexts) {
  // Two neighbouring sections share a half day: M and A belong to 上, P and N to 下. nohMin differs
  // by section (0, 2, 1, 0), while the upper bound checked in the loop is 9 for all four.
  struct Case { SType s; QString ch; QString uos; KType k; int nohMin; };
  const Case cases[] = {{SType::M, u"早"_s, u"早课"_s, KType::上, 0},
                        {SType::A, u"上"_s, u"上午"_s, KType::上, 2},
                        {SType::P, u"下"_s, u"下午"_s, KType::下, 1},
                        {SType::N, u"晚"_s, u"晚课"_s, KType::下, 0}};
  for (const Case &c : cases) {
    EXPECT_EQ(STypeHelper::ToCHCHAR(c.s), c.ch);
    EXPECT_EQ(STypeHelper::ToUOS(c.s), c.uos);
    EXPECT_EQ(STypeHelper::GetK(c.s), c.k);
    EXPECT_EQ(STypeHelper::GetIndex(c.s), Ord(c.s));
    EXPECT_EQ(STypeHelper::NOHMin(c.s), c.nohMin);
    EXPECT_EQ(STypeHelper::NOHMax(c.s), 9);
  }
  // The reverse of GetS, with the same gap: A and P may hold 正 or 补, so they have no single QType
  // and the call faults.
  EXPECT_EQ(STypeHelper::GetQ(SType::M), QType::早);
  EXPECT_EQ(STypeHelper::GetQ(SType::N), QType::晚);
  EXPECT_EQ(FaultOf([] { STypeHelper::GetQ(SType::A); }), u"STypeHelper.GetQ"_s);
  EXPECT_EQ(FaultOf([] { STypeHelper::GetQ(SType::P); }), u"STypeHelper.GetQ"_s);
}

// A day of periods 0..9: early 0..1, morning 2..5, afternoon 6..8, evening 9.
TEST(EnumHelpers, STypeTryGetHSection) {
  const auto sections = Sections(TShortSection::Create(0, 1), TShortSection::Create(2, 5),
                                 TShortSection::Create(6, 8), TShortSection::Create(9, 9));
  // The result is the overlap of the section's own range with lo..hi. Section A is 2..5, so a
  // query of 3..7 gives 3..5 and a query of 6..9 gives false. Both ends are inclusive, as 5..5
  // giving 5..5 shows.
  struct Case { SType s; int lo, hi; bool ok; int start, stop; };
  const Case cases[] = {
      {SType::M, 0, 9, true, 0, 1},  {SType::M, 1, 9, true, 1, 1},
      {SType::M, 0, 0, true, 0, 0},  {SType::M, 2, 9, false, 0, 0},
      {SType::A, 0, 9, true, 2, 5},  {SType::A, 3, 7, true, 3, 5},
      {SType::A, 5, 5, true, 5, 5},  {SType::A, 6, 9, false, 0, 0},
      {SType::P, 0, 6, true, 6, 6},  {SType::P, 0, 5, false, 0, 0},
      {SType::N, 0, 9, true, 9, 9},  {SType::N, 0, 8, false, 0, 0},
      {SType::N, 9, 9, true, 9, 9},
  };
  for (const Case &c : cases) {
    // -7 lies outside every range in the table, so an untouched out can be told from a written
    // one. A refused query must leave it exactly so, which the else branch checks.
    TShortSection out = TShortSection::Create(-7, -7);
    EXPECT_EQ(STypeHelper::TryGetHSection(sections, c.s, c.lo, c.hi, out), c.ok)
        << Ord(c.s) << " " << c.lo << ".." << c.hi;
    if (c.ok) {
      EXPECT_EQ(out, TShortSection::Create(c.start, c.stop)) << Ord(c.s) << " " << c.lo;
    } else {
      EXPECT_EQ(out, TShortSection::Create(-7, -7)) << "section written on false";
    }
  }
}

// For 正 and 补 the apx value tells which of A and P count. The matching sections are joined and
// then cut to lo..hi: with A正P正 the 正 range is 2..8, and a query of 4..7 gives 4..7. If neither
// half matches, as with A补P补 and 正, the answer is false.
TEST(EnumHelpers, QTypeTryGetHSection) {
  const auto sections = Sections(TShortSection::Create(0, 1), TShortSection::Create(2, 5),
                                 TShortSection::Create(6, 8), TShortSection::Create(9, 9));
  struct Case { TAPX正补 apx; QType q; int lo, hi; bool ok; int start, stop; };
  // The last three rows show that 早 and 晚 go straight to M and N: 早 still finds 0..1 under A补P补.
  // The 晚 range is the single period 9, so a query ending at 8 misses it.
  const Case cases[] = {
      {TAPX正补::A正P正, QType::正, 0, 9, true, 2, 8},
      {TAPX正补::A正P补, QType::正, 0, 9, true, 2, 5},
      {TAPX正补::A补P正, QType::正, 0, 9, true, 6, 8},
      {TAPX正补::A补P补, QType::正, 0, 9, false, 0, 0},
      {TAPX正补::A补P补, QType::补, 0, 9, true, 2, 8},
      {TAPX正补::A补P正, QType::补, 0, 9, true, 2, 5},
      {TAPX正补::A正P补, QType::补, 0, 9, true, 6, 8},
      {TAPX正补::A正P正, QType::补, 0, 9, false, 0, 0},
      {TAPX正补::A正P正, QType::正, 4, 7, true, 4, 7},
      {TAPX正补::A正P补, QType::正, 6, 9, false, 0, 0},
      {TAPX正补::A补P补, QType::早, 0, 9, true, 0, 1},
      {TAPX正补::A正P正, QType::晚, 0, 9, true, 9, 9},
      {TAPX正补::A正P正, QType::晚, 0, 8, false, 0, 0},
  };
  for (const Case &c : cases) {
    // Starting from -7 makes a call that returns true without writing out fail the comparison
    // below.
    TShortSection out = TShortSection::Create(-7, -7);
    EXPECT_EQ(QTypeHelper::TryGetHSection(sections, c.apx, c.q, c.lo, c.hi, out), c.ok)
        << Ord(c.apx) << " " << Ord(c.q) << " " << c.lo << ".." << c.hi;
    if (c.ok) {
      EXPECT_EQ(out, TShortSection::Create(c.start, c.stop)) << Ord(c.apx) << Ord(c.q);
    }
  }
}

TEST(EnumHelpers, KexAndDimTexts) {
  // Indexed by Ord(k), so the order of these texts must follow the order of the TKex values. A new
  // value needs its text at the matching place.
  const QString kex[] = {u"文"_s, u"理"_s, u"体"_s, u"趣"_s};
  for (TKex k : AllKexes) {
    EXPECT_EQ(TKexHelper::ToCHCHAR(k), kex[Ord(k)]);
    EXPECT_EQ(TKexHelper::ParseCHCHAR(kex[Ord(k)][0]), k);
  }
  // 科 is the character of a TDim, so this also checks that the two alphabets are kept apart.
  TKex k = TKex::趣;
  EXPECT_FALSE(TKexHelper::TryParseCHCHAR(u'科', k));
  EXPECT_EQ(FaultOf([] { TKexHelper::ParseCHCHAR(u'x'); }), u"TKexHelper.ParseCHCHAR"_s);

  // Both arrays are indexed by Ord(d). The long text can't be derived from the short one: 资 goes
  // with 场地, which does not contain it, so the two tables have to be kept in step by hand.
  const QString dimChars[] = {u"科"_s, u"班"_s, u"师"_s, u"资"_s};
  const QString dimUOS[] = {u"科目"_s, u"班级"_s, u"教师"_s, u"场地"_s};
  for (TDim d : AllDims) {
    EXPECT_EQ(TDimHelper::ToChar(d), dimChars[Ord(d)]);
    EXPECT_EQ(TDimHelper::CharTo(dimChars[Ord(d)][0]), d);
    EXPECT_EQ(TDimHelper::ToUOS(d), dimUOS[Ord(d)]);
  }
}

TEST(EnumHelpers, GroupKindKeywords) {
  // The array position is cast to the enum, which fixes the numeric values as well as the
  // keywords: GRADE is 2 in both kinds, but CUSTOM is 3 for TBGK and 5 for TTGK.
  const QString bgk[] = {u"ALL"_s, u"XIAO"_s, u"GRADE"_s, u"CUSTOM"_s};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(TBGKHelper::ToFNS(static_cast<TBGK>(i)), bgk[i]);
    EXPECT_EQ(TBGKHelper::FNSTo(bgk[i]), static_cast<TBGK>(i));
  }
  const QString tgk[] = {u"ALL"_s,    u"ZHUREN"_s,  u"GRADE"_s,
                         u"COURSE"_s, u"COURSUB"_s, u"CUSTOM"_s};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(TTGKHelper::ToFNS(static_cast<TTGK>(i)), tgk[i]);
    EXPECT_EQ(TTGKHelper::FNSTo(tgk[i]), static_cast<TTGK>(i));
  }
  // Keywords match exactly: lower case, an empty text and a trailing blank are refused. ZHUREN is
  // a keyword of TTGK alone, so TBGK must not accept it.
  for (const QString &bad : {u"all"_s, u""_s, u"ZHUREN"_s, u"ALL "_s})
    EXPECT_EQ(FaultOf([&] { TBGKHelper::FNSTo(bad); }), u"TBGKHelper.FNSTo"_s) << bad.toStdString();
  // The mirror case: XIAO belongs to TBGK alone, and Course fails on letter case.
  for (const QString &bad : {u"Course"_s, u""_s, u"XIAO"_s})
    EXPECT_EQ(FaultOf([&] { TTGKHelper::FNSTo(bad); }), u"TTGKHelper.FNSTo"_s) << bad.toStdString();
}

TEST(EnumHelpers, WorkRest) {
  EXPECT_EQ(T作息Helper::ToChar01(T作息::作), u"1"_s);
  EXPECT_EQ(T作息Helper::ToChar01(T作息::息), u"0"_s);
  EXPECT_EQ(T作息Helper::Char01To(u'1'), T作息::作);
  EXPECT_EQ(T作息Helper::Char01To(u'0'), T作息::息);
  T作息 z = T作息::作;
  EXPECT_FALSE(T作息Helper::TryChar01To(u'2', z));
  EXPECT_EQ(FaultOf([] { T作息Helper::Char01To(u' '); }), u"T作息Helper.Char01To"_s);

  // w and r are amounts of work and rest. Any work without rest is 作All, any rest without work is
  // 息All, and 1 with 1 is a mix. With 0 and 0 there is nothing to classify, so WRTo faults.
  struct Case { int w, r; T作息X x; };
  const Case cases[] = {{3, 0, T作息X::作All}, {0, 2, T作息X::息All}, {1, 1, T作息X::作息Mix}};
  for (const Case &c : cases) EXPECT_EQ(T作息XHelper::WRTo(c.w, c.r), c.x) << c.w << "," << c.r;
  EXPECT_EQ(FaultOf([] { T作息XHelper::WRTo(0, 0); }), u"T作息XHelper.WRTo"_s);
}

TEST(EnumHelpers, HalfDayStatesAndTendencies) {
  // The first argument is for A and the second for P. The two mixed pairs are what would catch the
  // arguments being swapped.
  EXPECT_EQ(TAPX正补Helper::FromAP(QType::正, QType::正), TAPX正补::A正P正);
  EXPECT_EQ(TAPX正补Helper::FromAP(QType::正, QType::补), TAPX正补::A正P补);
  EXPECT_EQ(TAPX正补Helper::FromAP(QType::补, QType::正), TAPX正补::A补P正);
  EXPECT_EQ(TAPX正补Helper::FromAP(QType::补, QType::补), TAPX正补::A补P补);
  EXPECT_EQ(TRNLTendHelper::ToChar(TRNLTend::GE), u"≥"_s);
  EXPECT_EQ(TRNLTendHelper::ToChar(TRNLTend::EQ), u"="_s);
  EXPECT_EQ(TRNLTendHelper::ToChar(TRNLTend::LE), u"≤"_s);
}

TEST(EnumHelpers, ETypeNotationsRoundTrip) {
  // Each row joins a notation with its characters for G, Y and R and with the reader made for that
  // notation, so the general reader and the dedicated one are held to the same table.
  struct Row { TEQNotation n; QString g, y, r; bool (*reader)(QChar, EType &); };
  const Row rows[] = {
      {TEQNotation::enGYR, u"G"_s, u"Y"_s, u"R"_s, &ETypeHelper::TryParseCharGYR},
      {TEQNotation::enTickRingCross, u"√"_s, u"○"_s, u"×"_s,
       &ETypeHelper::TryParseCharTickRingCross},
      {TEQNotation::en012, u"0"_s, u"1"_s, u"2"_s, &ETypeHelper::TryParseChar012},
      {TEQNotation::enDashTildeBang, u"-"_s, u"~"_s, u"!"_s,
       &ETypeHelper::TryParseCharDashTildeBang},
      {TEQNotation::en好矬错, u"好"_s, u"矬"_s, u"错"_s, &ETypeHelper::TryParseChar好矬错},
  };
  for (const Row &row : rows) {
    // Position is the numeric EType value. The fourth value is written as ? in all five notations,
    // and each reader has to accept it and give the same value back.
    const QString expected[] = {row.g, row.y, row.r, u"?"_s};
    for (int i = 0; i < 4; ++i) {
      const EType e = static_cast<EType>(i);
      const QString ch = ETypeHelper::ToChar(e, row.n);
      EXPECT_EQ(ch, expected[i]) << Ord(row.n) << " " << i;
      // back is reset before each read. Without that, the second reader would pass on the value
      // left by the first even if it wrote nothing.
      EType back = EType::G;
      ASSERT_TRUE(ETypeHelper::TryParseChar(ch[0], row.n, back)) << Ord(row.n) << " " << i;
      EXPECT_EQ(back, e);
      back = EType::G;
      // ASSERT stops the test here, since comparing back after a refused read would tell nothing.
      ASSERT_TRUE(row.reader(ch[0], back));
      EXPECT_EQ(back, e);
    }
    // A character of another notation is not read.
    EType e = EType::Y;
    // √ is the foreign character for the GYR row and G for the other four. e starts as Y, so a
    // refused read that still stored a value would show.
    EXPECT_FALSE(row.reader(row.n == TEQNotation::enGYR ? u'√' : u'G', e));
    EXPECT_EQ(e, EType::Y);
  }
  EType e = EType::G;
  EXPECT_FALSE(ETypeHelper::TryParseChar(u'x', TEQNotation::en012, e));
  EXPECT_EQ(ETypeHelper::ParseCharTickRingCross(u'×'), EType::R);
  // The fault's text carries the symbols √○× where the C++ name spells TickRingCross. It is
  // compared exactly, so renaming the routine must not touch it.
  EXPECT_EQ(FaultOf([] { ETypeHelper::ParseCharTickRingCross(u'A'); }),
            u"ETypeHelper.ParseChar√○×"_s);
}

TEST(EnumHelpers, ETypeOverlayTakesTheMoreSevere) {
  // Severity grows with the numeric value, G 0, Y 1, R 2, and all nine ordered pairs are tried.
  // Overlay of G and R is R whichever comes first, so the argument order has no effect.
  const EType gyr[] = {EType::G, EType::Y, EType::R};
  for (EType a : gyr)
    for (EType b : gyr) EXPECT_EQ(ETypeHelper::Overlay(a, b), Ord(a) >= Ord(b) ? a : b);
}

TEST(EnumHelpers, LinkedRunCaptions) {
  // A run of 1 has its own word, 单节, and longer runs are written as the number plus 节连. withLesson
  // adds 课 at the end: 3 with the flag gives 3节连课.
  struct Case { int n; bool withLesson; QString text; };
  const Case cases[] = {{1, false, u"单节"_s}, {1, true, u"单节课"_s}, {2, false, u"2节连"_s},
                        {3, true, u"3节连课"_s}, {4, false, u"4节连"_s}};
  for (const Case &c : cases) EXPECT_EQ(LLLTypeHelper::ToUOS(c.n, c.withLesson), c.text);
}

TEST(EnumHelpers, FlagsAndDirections) {
  EXPECT_EQ(BooleanToChar01(true), u"1"_s);
  EXPECT_EQ(BooleanToChar01(false), u"0"_s);
  EXPECT_TRUE(Char01ToBoolean(u'1'));
  EXPECT_FALSE(Char01ToBoolean(u'0'));
  EXPECT_EQ(FaultOf([] { Char01ToBoolean(u'T'); }), u"Char01ToBoolean"_s);
  EXPECT_EQ(BoolToIndex(false), 0);
  EXPECT_EQ(BoolToIndex(true), 1);

  struct IntCase { int v, dr; };
  // The result is the sign alone, -1, 0 or 1, so 7 gives 1. The two limits of int make sure that
  // no step on the way overflows.
  for (const IntCase &c : {IntCase{-5, -1}, {0, 0}, {7, 1}, {INT_MIN, -1}, {INT_MAX, 1}})
    EXPECT_EQ(IntToDR(c.v), c.dr) << c.v;
  struct DoubleCase { double v; int dr; };
  // There is no tolerance around zero: 1e-300 already counts as positive. Negative zero compares
  // equal to zero and so gives 0.
  for (const DoubleCase &c : {DoubleCase{-0.001, -1}, {0.0, 0}, {-0.0, 0}, {1e-300, 1}})
    EXPECT_EQ(DoubleToDR(c.v), c.dr) << c.v;
  struct CmpCase { int a, b, dr; };
  // The last two rows rule out taking the sign of a - b: INT_MIN - 1 and INT_MAX + 1 both overflow
  // int, which is undefined behaviour.
  for (const CmpCase &c : {CmpCase{1, 2, -1}, {2, 2, 0}, {3, 2, 1}, {INT_MIN, 1, -1}, {INT_MAX, -1, 1}})
    EXPECT_EQ(CompareIntToDR(c.a, c.b), c.dr) << c.a << " " << c.b;
  struct BoolCase { bool o, n; int dr; };
  // The direction goes from old to new: false to true is 1, true to false is -1, and no change is
  // 0 whatever the value.
  for (const BoolCase &c : {BoolCase{false, false, 0}, {true, true, 0}, {false, true, 1}, {true, false, -1}})
    EXPECT_EQ(BoolChangeToDR(c.o, c.n), c.dr);
}

TEST(EnumHelpers, WeekFlags) {
  // The first flag is the left digit of the name and the second the right one, so (true, false) is
  // x10.
  EXPECT_EQ(MakeX01(false, false), TX01::x00);
  EXPECT_EQ(MakeX01(false, true), TX01::x01);
  EXPECT_EQ(MakeX01(true, false), TX01::x10);
  EXPECT_EQ(MakeX01(true, true), TX01::x11);

  struct Case { std::vector<bool> weeks; TX01 x; };
  // A single week stands for both digits, which is why {true} gives x11 and not x10. With two
  // weeks each sets its own digit.
  const Case cases[] = {{{true}, TX01::x11}, {{false}, TX01::x00}, {{true, false}, TX01::x10},
                        {{false, true}, TX01::x01}, {{true, true}, TX01::x11}};
  for (const Case &c : cases) EXPECT_EQ(TotalWCheckeds(c.weeks), c.x);
  // Only one or two weeks can be expressed in two digits, so an empty list and a list of three are
  // faults.
  for (const std::vector<bool> &bad : {std::vector<bool>{}, std::vector<bool>{true, true, false}})
    EXPECT_EQ(FaultOf([&] { TotalWCheckeds(bad); }), u"TotalWCheckeds"_s) << bad.size();
}
