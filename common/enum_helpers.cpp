/*
 * Translates the timetable's enumerations to and from single characters, keywords, captions and
 * indexes, and works out which periods of a day belong to a lesson kind or stage. Several raising
 * readers wrap a Try form that does the parsing, and the EType readers all share one table lookup.
 * The section finders work in two layers: the lesson-kind one hands 早 and 晚 to the stage one, and
 * half-day ranges are clipped by a common window helper. Results passed by reference are written
 * only on success. Nothing here keeps mutable state, so calls may come in any order.
 */
#include "common/enum_helpers.h"

#include <algorithm>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

namespace {

// Cuts the range start..stop to the window lo..hi; false when they do not overlap.
bool CutToWindow(int start, int stop, int lo, int hi, TShortSection &section) {
  // Both ranges include their ends, so sharing a single period counts as overlap. For example,
  // 3..6 in the window 5..9 gives 5..6, while 3..4 in the same window gives false and leaves
  // section untouched.
  if (!(start <= hi && lo <= stop)) return false;
  section = TShortSection::Create(std::max(lo, start), std::min(stop, hi));
  return true;
}

}  // namespace

// ---- KType

KType KTypeHelper::CharTo(QChar c) {
  if (c == u'上') return KType::上;
  if (c == u'下') return KType::下;
  ZoRaise(u"KTypeHelper.CharTo"_s);
}

QString KTypeHelper::ToChar(KType k) { return k == KType::上 ? u"上"_s : u"下"_s; }

int KTypeHelper::GetIndex(KType k) { return Ord(k); }

QString KTypeHelper::ToUOS(KType k) { return k == KType::上 ? u"上半天"_s : u"下半天"_s; }

// ---- QType

QType QTypeHelper::CHCHARTo(QChar c) {
  QType q;
  // q has no value until the Try form succeeds, so the raise must leave the function before q is
  // returned.
  if (!TryCHCHARTo(c, q)) ZoRaise(u"QTypeHelper.CHCHARTo"_s);
  return q;
}

bool QTypeHelper::TryCHCHARTo(QChar c, QType &q) {
  switch (c.unicode()) {
    case u'正': q = QType::正; return true;
    case u'补': q = QType::补; return true;
    case u'早': q = QType::早; return true;
    case u'晚': q = QType::晚; return true;
    default: return false;
  }
}

QString QTypeHelper::ToCHCHAR(QType q) {
  switch (q) {
    case QType::正: return u"正"_s;
    case QType::补: return u"补"_s;
    case QType::早: return u"早"_s;
    case QType::晚: return u"晚"_s;
  }
  // Reached only by a value outside the enumeration, such as a cast integer; the caption is then a
  // null string.
  return {};
}

// Not interchangeable with Ord: 补 has ordinal 1 but index 3, and 早 and 晚 have ordinals 2 and 3 but
// indexes 1 and 2.
int QTypeHelper::GetIndex(QType q) {
  switch (q) {
    case QType::正: return 0;
    case QType::早: return 1;
    case QType::晚: return 2;
    case QType::补: return 3;
  }
  return 0;
}

QString QTypeHelper::ToUOS(QType q) { return ToCHCHAR(q) + u"课"_s; }

// Only 早 and 晚 are tied to one stage. 正 and 补 can each fall in the morning or the afternoon, so
// they raise.
SType QTypeHelper::GetS(QType q) {
  if (q == QType::早) return SType::M;
  if (q == QType::晚) return SType::N;
  ZoRaise(u"QTypeHelper.GetS"_s);
}

bool QTypeHelper::TryGetHSection(const TSArray<TShortSection> &sections, TAPX正补 apx, QType q,
                                 int lo, int hi, TShortSection &section) {
  // Early and late periods do not depend on apx. This branch also keeps 正 and 补 away from GetS,
  // which would raise for them.
  if (q == QType::早 || q == QType::晚)
    return STypeHelper::TryGetHSection(sections, GetS(q), lo, hi, section);
  const TShortSection &a = sections[SType::A];
  const TShortSection &p = sections[SType::P];
  // The half-days of the other kind mirror those of 正.
  TAPX正补 whole = TAPX正补::A正P正, onlyA = TAPX正补::A正P补, onlyP = TAPX正补::A补P正;
  // With A at 2..5, P at 6..9 and a day in state A正P补, 正 matches onlyA and gives 2..5. For 补 the
  // swapped states make the same day match onlyP, giving 6..9.
  if (q == QType::补) {
    whole = TAPX正补::A补P补;
    onlyA = TAPX正补::A补P正;
    onlyP = TAPX正补::A正P补;
  }
  // When both half-days are of kind q the result is one unbroken range, so periods lying between
  // a.Stop and p.Start would be included.
  if (apx == whole) return CutToWindow(a.Start, p.Stop, lo, hi, section);
  if (apx == onlyA) return CutToWindow(a.Start, a.Stop, lo, hi, section);
  if (apx == onlyP) return CutToWindow(p.Start, p.Stop, lo, hi, section);
  // Neither half-day is of kind q, for instance 正 on an A补P补 day.
  return false;
}

// ---- SType

QString STypeHelper::ToCHCHAR(SType s) {
  switch (s) {
    case SType::M: return u"早"_s;
    case SType::A: return u"上"_s;
    case SType::P: return u"下"_s;
    case SType::N: return u"晚"_s;
  }
  return {};
}

int STypeHelper::GetIndex(SType s) { return Ord(s); }

QString STypeHelper::ToUOS(SType s) {
  switch (s) {
    case SType::M: return u"早课"_s;
    case SType::A: return u"上午"_s;
    case SType::P: return u"下午"_s;
    case SType::N: return u"晚课"_s;
  }
  return {};
}

KType STypeHelper::GetK(SType s) {
  return (s == SType::M || s == SType::A) ? KType::上 : KType::下;
}

// Inverse of QTypeHelper::GetS. A and P raise because their kind, 正 or 补, varies from day to day
// and cannot be told from the stage.
QType STypeHelper::GetQ(SType s) {
  if (s == SType::M) return QType::早;
  if (s == SType::N) return QType::晚;
  ZoRaise(u"STypeHelper.GetQ"_s);
}

int STypeHelper::NOHMin(SType s) {
  switch (s) {
    case SType::A: return 2;
    case SType::P: return 1;
    default: return 0;
  }
}

int STypeHelper::NOHMax(SType) { return 9; }

bool STypeHelper::TryGetHSection(const TSArray<TShortSection> &sections, SType s, int lo, int hi,
                                 TShortSection &section) {
  switch (s) {
    case SType::M: {
      // The early stage is whatever precedes the morning; its own entry in sections is not read.
      // With A starting at 3 and the window 1..9 the result is 1..2, and a window starting at 3 or
      // later gives false.
      const int aStart = sections[SType::A].Start;
      if (!(lo < aStart)) return false;
      section = TShortSection::Create(lo, std::min(hi, aStart - 1));
      return true;
    }
    case SType::A:
    case SType::P:
      return CutToWindow(sections[s].Start, sections[s].Stop, lo, hi, section);
    case SType::N: {
      // The late stage is likewise derived, from the end of the afternoon: with P ending at 8 and
      // the window 1..10 it is 9..10.
      const int pStop = sections[SType::P].Stop;
      if (!(pStop < hi)) return false;
      section = TShortSection::Create(std::max(lo, pStop + 1), hi);
      return true;
    }
  }
  return false;
}

// ---- TKex

QString TKexHelper::ToCHCHAR(TKex k) {
  switch (k) {
    case TKex::文: return u"文"_s;
    case TKex::理: return u"理"_s;
    case TKex::体: return u"体"_s;
    case TKex::趣: return u"趣"_s;
  }
  return {};
}

TKex TKexHelper::ParseCHCHAR(QChar c) {
  TKex k;
  if (!TryParseCHCHAR(c, k)) ZoRaise(u"TKexHelper.ParseCHCHAR"_s);
  return k;
}

bool TKexHelper::TryParseCHCHAR(QChar c, TKex &k) {
  switch (c.unicode()) {
    case u'文': k = TKex::文; return true;
    case u'理': k = TKex::理; return true;
    case u'体': k = TKex::体; return true;
    case u'趣': k = TKex::趣; return true;
    default: return false;
  }
}

// ---- TDim

QString TDimHelper::ToChar(TDim d) {
  switch (d) {
    case TDim::科: return u"科"_s;
    case TDim::班: return u"班"_s;
    case TDim::师: return u"师"_s;
    case TDim::资: return u"资"_s;
  }
  return {};
}

TDim TDimHelper::CharTo(QChar c) {
  switch (c.unicode()) {
    case u'科': return TDim::科;
    case u'班': return TDim::班;
    case u'师': return TDim::师;
    case u'资': return TDim::资;
    default: ZoRaise(u"TDimHelper.CharTo"_s);
  }
}

QString TDimHelper::ToUOS(TDim d) {
  switch (d) {
    case TDim::科: return u"科目"_s;
    case TDim::班: return u"班级"_s;
    case TDim::师: return u"教师"_s;
    case TDim::资: return u"场地"_s;
  }
  return {};
}

// ---- Group kinds

namespace {
// Each keyword's position must equal its member's ordinal, since ToFNS indexes by ordinal and
// FNSTo casts the position back. The two tables are not interchangeable: "CUSTOM" is 3 here and 5
// in the next one.
const QString kBGKTexts[] = {u"ALL"_s, u"XIAO"_s, u"GRADE"_s, u"CUSTOM"_s};
const QString kTGKTexts[] = {u"ALL"_s,    u"ZHUREN"_s,  u"GRADE"_s,
                             u"COURSE"_s, u"COURSUB"_s, u"CUSTOM"_s};
}  // namespace

QString TBGKHelper::ToFNS(TBGK k) { return kBGKTexts[Ord(k)]; }

TBGK TBGKHelper::FNSTo(const QString &s) {
  // The match is exact and case-sensitive, so "grade" raises.
  for (int i = 0; i < int(std::size(kBGKTexts)); ++i)
    if (s == kBGKTexts[i]) return static_cast<TBGK>(i);
  ZoRaise(u"TBGKHelper.FNSTo"_s);
}

QString TTGKHelper::ToFNS(TTGK k) { return kTGKTexts[Ord(k)]; }

TTGK TTGKHelper::FNSTo(const QString &s) {
  for (int i = 0; i < int(std::size(kTGKTexts)); ++i)
    if (s == kTGKTexts[i]) return static_cast<TTGK>(i);
  ZoRaise(u"TTGKHelper.FNSTo"_s);
}

// ---- Work and rest

QString T作息Helper::ToChar01(T作息 z) { return z == T作息::作 ? u"1"_s : u"0"_s; }

T作息 T作息Helper::Char01To(QChar c) {
  T作息 z;
  if (!TryChar01To(c, z)) ZoRaise(u"T作息Helper.Char01To"_s);
  return z;
}

bool T作息Helper::TryChar01To(QChar c, T作息 &z) {
  if (c == u'1') {
    z = T作息::作;
    return true;
  }
  if (c == u'0') {
    z = T作息::息;
    return true;
  }
  return false;
}

T作息X T作息XHelper::WRTo(int w, int r) {
  // Must come first, because an empty tally would otherwise pass the r == 0 test and be classed as
  // 作All.
  if (w == 0 && r == 0) ZoRaise(u"T作息XHelper.WRTo"_s);
  if (r == 0) return T作息X::作All;
  if (w == 0) return T作息X::息All;
  return T作息X::作息Mix;
}

TAPX正补 TAPX正补Helper::FromAP(QType a, QType p) {
  // Only 补 is tested for, so any other kind counts as 正.
  const bool a补 = a == QType::补;
  const bool p补 = p == QType::补;
  if (!a补) return p补 ? TAPX正补::A正P补 : TAPX正补::A正P正;
  return p补 ? TAPX正补::A补P补 : TAPX正补::A补P正;
}

QString TRNLTendHelper::ToChar(TRNLTend t) {
  switch (t) {
    case TRNLTend::GE: return u"≥"_s;
    case TRNLTend::EQ: return u"="_s;
    case TRNLTend::LE: return u"≤"_s;
  }
  return {};
}

// ---- EType

namespace {
// Characters of G, Y, R per notation, in TEQNotation order; eNull is "?" in all of them.
constexpr char16_t kEChars[5][3] = {
    {u'G', u'Y', u'R'},
    {u'√', u'○', u'×'},
    {u'0', u'1', u'2'},
    {u'-', u'~', u'!'},
    {u'好', u'矬', u'错'},
};

bool ParseInNotation(QChar c, TEQNotation notation, EType &e) {
  // Handled before the table, whose rows hold only the three colours.
  if (c == u'?') {
    e = EType::eNull;
    return true;
  }
  const auto &row = kEChars[Ord(notation)];
  for (int i = 0; i < 3; ++i) {
    if (c.unicode() == row[i]) {
      // The column number is the ordinal, so the columns must stay in the order G, Y, R.
      e = static_cast<EType>(i);
      return true;
    }
  }
  return false;
}
}  // namespace

QString ETypeHelper::ToChar(EType e, TEQNotation notation) {
  // eNull has ordinal 3 and would index past the end of a three-character row.
  if (e == EType::eNull) return u"?"_s;
  return QString(QChar(kEChars[Ord(notation)][Ord(e)]));
}

bool ETypeHelper::TryParseChar(QChar c, TEQNotation notation, EType &e) {
  return ParseInNotation(c, notation, e);
}

bool ETypeHelper::TryParseCharGYR(QChar c, EType &e) {
  return ParseInNotation(c, TEQNotation::enGYR, e);
}

bool ETypeHelper::TryParseCharTickRingCross(QChar c, EType &e) {
  return ParseInNotation(c, TEQNotation::enTickRingCross, e);
}

bool ETypeHelper::TryParseChar012(QChar c, EType &e) {
  return ParseInNotation(c, TEQNotation::en012, e);
}

bool ETypeHelper::TryParseCharDashTildeBang(QChar c, EType &e) {
  return ParseInNotation(c, TEQNotation::enDashTildeBang, e);
}

bool ETypeHelper::TryParseChar好矬错(QChar c, EType &e) {
  return ParseInNotation(c, TEQNotation::en好矬错, e);
}

EType ETypeHelper::ParseCharTickRingCross(QChar c) {
  EType e;
  if (!TryParseCharTickRingCross(c, e)) ZoRaise(u"ETypeHelper.ParseChar√○×"_s);
  return e;
}

// Compares ordinals, so eNull (3) ranks above R (2): overlaying eNull with any colour gives eNull.
EType ETypeHelper::Overlay(EType a, EType b) { return Ord(a) >= Ord(b) ? a : b; }

QString LLLTypeHelper::ToUOS(int n, bool withLesson) {
  QString s = n == 1 ? u"单节"_s : QString::number(n) + u"节连"_s;
  if (withLesson) s += u"课"_s;
  return s;
}

// ---- Flags and directions

QString BooleanToChar01(bool b) { return b ? u"1"_s : u"0"_s; }

bool Char01ToBoolean(QChar c) {
  if (c == u'1') return true;
  if (c == u'0') return false;
  ZoRaise(u"Char01ToBoolean"_s);
}

int BoolToIndex(bool b) { return b ? 1 : 0; }

int IntToDR(int v) { return (v > 0) - (v < 0); }

// There is no tolerance, so even a tiny positive value gives 1. NaN fails both comparisons and
// gives 0.
int DoubleToDR(double v) { return (v > 0.0) - (v < 0.0); }

// Compares instead of taking the sign of a - b, which could overflow for operands far apart.
int CompareIntToDR(int a, int b) { return (a > b) - (a < b); }

// Switching on gives 1, switching off gives -1 and no change gives 0.
int BoolChangeToDR(bool oldFlag, bool newFlag) { return int(newFlag) - int(oldFlag); }

// The first flag is the left digit: true and false give x10.
TX01 MakeX01(bool first, bool second) {
  if (first) return second ? TX01::x11 : TX01::x10;
  return second ? TX01::x01 : TX01::x00;
}

TX01 TotalWCheckeds(const std::vector<bool> &checkeds) {
  // A single flag fills both digits, so a one-week cycle yields the same value as a two-week cycle
  // with equal flags. An empty vector falls through to the raise.
  if (checkeds.size() == 1) return checkeds[0] ? TX01::x11 : TX01::x00;
  if (checkeds.size() == 2) return MakeX01(checkeds[0], checkeds[1]);
  ZoRaise(u"TotalWCheckeds"_s);
}
