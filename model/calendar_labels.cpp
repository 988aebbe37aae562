// Labels, codes and period phrases of the calendar items.
#include <QStringView>

#include "common/enum_helpers.h"
#include "common/fns.h"
#include "common/text_split.h"
#include "common/text_utils.h"
#include "common/zo_fault.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"

using namespace Qt::StringLiterals;

namespace {

// The value of a text of ASCII digits only (leading zeros allowed); -1 for anything
// else, the empty text and values past 9 digits included.
int ParseDecimal(QStringView s) {
  // Nine digits at most keep the running value inside int: 999999999 fits, while a tenth digit
  // could overflow it.
  if (s.isEmpty() || s.size() > 9) return -1;
  int v = 0;
  for (QChar ch : s) {
    if (ch < u'0' || ch > u'9') return -1;
    v = v * 10 + (ch.unicode() - u'0');
  }
  return v;
}

// The period of the two-character period part of a join code: a leading "0" is
// followed by a single digit, anything else is read whole. -1 when it is no number.
int JoCodePeriod(QStringView code) {
  // The empty test has to come first, because at(0) needs a character to read.
  if (code.isEmpty()) return -1;
  // "07" gives 7 and "12" gives 12; a lone "0" and the three-character "007" both give -1.
  if (code.at(0) == u'0') return code.size() == 2 ? ParseDecimal(code.mid(1)) : -1;
  return ParseDecimal(code);
}

// Takes `letter` and an index below `count` off the front of s; s is changed only on
// success.
bool LeftPickupIndex(QChar letter, int count, QString &s, int &v) {
  // All work is done on the copy `rest`, and s and v are assigned only after the number has been
  // read and found below `count`. Callers can therefore test the result and still hold the
  // untouched text. A `count` of zero refuses every index.
  if (s.isEmpty() || s.at(0) != letter) return false;
  QString rest = s.mid(1);
  uint16_t u = 0;
  if (!LeftPickupUInt(rest, u) || u >= count) return false;
  s = rest;
  v = u;
  return true;
}

// Builds the long form of a period name. Afternoon numbers run on from the morning ones: with four
// A periods, the first P period (IndexInStage 0) becomes 第5节. The M and N stages carry a number
// only when they hold more than one period.
QString RichID(const TSArray<uint8_t> &noh, SType S, int IndexInStage) {
  const int n = IndexInStage + 1;
  switch (S) {
    case SType::M: return noh[SType::M] == 1 ? u"早课"_s : u"早课"_s + QString::number(n);
    case SType::A: return u"第"_s + QString::number(n) + u"节"_s;
    case SType::P: return u"第"_s + QString::number(n + noh[SType::A]) + u"节"_s;
    case SType::N: return noh[SType::N] == 1 ? u"晚课"_s : u"晚课"_s + QString::number(n);
  }
  return {};
}

// "[first]" or "[first-last]" of the period IDs of a range.
QString BracketOf(TShortSection sect, const QString &routine) {
  // Start and Stop are zero-based period indexes over the whole day, both included. With one M and
  // four A periods, the range 1 to 4 reads "[1-4]" and the range 0 to 0 reads "[早]". An index
  // outside the day raises in THour::IndexToID.
  const TSArray<uint8_t> &noh = CurrentCalen(routine).SArray_NOH();
  QString r = u"["_s + THour::IndexToID(noh, sect.Start);
  if (sect.Stop != sect.Start) r += u'-' + THour::IndexToID(noh, sect.Stop);
  return r + u']';
}

// The test is for a null ID, not an empty one: a week with an ID that is empty but not null still
// counts here.
bool IsTwoWeek(const TWeek *week) { return !week->ID.isNull(); }

// TWeek::Title raises for a week without an ID, so the test must come before the call; such a week
// adds nothing to the title.
QString WeekPrefix(const TWeek *week) {
  return IsTwoWeek(week) ? week->Title() + u' ' : QString();
}

QString WeekSuffix(const TWeek *week) {
  return IsTwoWeek(week) ? u'(' + week->Title() + u')' : QString();
}

}  // namespace

// ---- Week and day

QString TWeek::Title() const {
  // A title exists only where weeks have to be told apart, so a calendar of one week raises here
  // just as a null ID does.
  if (CurrentCalen(u"TWeek.Title"_s).NUM_W() <= 1 || ID.isNull()) ZoRaise(u"TWeek.Title"_s);
  return ID + u"周"_s;
}

QString TDay::GetCode() const { return u"D"_s + QString::number(Index); }

// The form is chosen by `count`, not by `index`, so all days of one calendar look alike: with 21
// days even the first is the plain "1", not ⑴. The weekday characters need both a non-zero nxh and
// exactly seven days; index 6 then gives 日.
QString TDay::GetID_Default(int nxh, int count, int index) {
  if (index < 0 || index >= count) ZoRaise(u"GetIDDefault"_s);
  static constexpr char16_t kWeekDays[] = u"一二三四五六日";
  if (nxh != 0 && count == 7) return QString(QChar(kWeekDays[index]));
  // ⑴ … ⒇
  if (count <= 20) return QString(QChar(static_cast<char16_t>(0x2474 + index)));
  return QString::number(index + 1);
}

// Seven days with nxh set give 星期一 for index 0; the same seven days with nxh zero give 第⑴天.
QString TDay::GetTitle_Default(int nxh, int count, int index) {
  if (index < 0 || index >= count) ZoRaise(u"TDay.GetTitleDefault"_s);
  const QString id = GetID_Default(nxh, count, index);
  if (nxh != 0 && (count == 7 || count == 14)) return u"星期"_s + id;
  return u"第"_s + id + u"天"_s;
}

std::vector<QString> TDay::GetIDArray_Default(int nxh, int count) {
  std::vector<QString> r;
  for (int i = 0; i < count; ++i) r.push_back(GetID_Default(nxh, count, i));
  return r;
}

std::vector<QString> TDay::GetTitleArray_Default(int nxh, int count) {
  std::vector<QString> r;
  for (int i = 0; i < count; ++i) r.push_back(GetTitle_Default(nxh, count, i));
  return r;
}

// Reads the stored day IDs in one of three forms: empty text stands for the defaults, a text of
// exactly `count` characters gives one ID per character, and anything else is split at commas.
std::vector<QString> TDay::FNS_TO_IDArray(int nxh, int count, const QString &text) {
  if (text.isEmpty()) return GetIDArray_Default(nxh, count);
  std::vector<QString> r;
  // The length is tested before any comma is looked for, so a text of this length is cut into
  // single characters whatever they are.
  if (text.size() == count) {
    for (QChar ch : text) r.emplace_back(ch);
    return r;
  }
  QStringList parts;
  SplitByChar(text, u',', parts);
  r.assign(parts.begin(), parts.end());
  return r;
}

// Titles have no one-character form: any text that is not empty is split at commas.
std::vector<QString> TDay::FNS_TO_TitleArray(int nxh, int count, const QString &text) {
  if (text.isEmpty()) return GetTitleArray_Default(nxh, count);
  QStringList parts;
  SplitByChar(text, u',', parts);
  return std::vector<QString>(parts.begin(), parts.end());
}

// The lowest matching index wins if an ID occurs twice, and aIndex keeps its old value when
// nothing matches.
bool TDay::TryParseIDToIndex(const TDArray<QString> &DayIDArray, const QString &byID,
                             int &aIndex) {
  for (int i = 0; i < DayIDArray.size(); ++i) {
    if (DayIDArray[i] == byID) {
      aIndex = i;
      return true;
    }
  }
  return false;
}

int TDay::IDToIndex(const TDArray<QString> &DayIDArray, const QString &byID) {
  int i = -1;
  if (!TryParseIDToIndex(DayIDArray, byID, i)) ZoRaise(u"TDay.IDToIndex"_s);
  return i;
}

// The index is zero-based, so in a seven-day calendar "D6" is the last day and "D7" raises.
void TDay::LeftPickupDIndex(QString &s, int &d) {
  const int count = CurrentCalen(u"TDay.LeftPickupDIndex"_s).NUM_D();
  if (!LeftPickupIndex(u'D', count, s, d)) ZoRaise(u"TDay.LeftPickupDIndex"_s);
}

// ---- Half-day, lesson kind, gap, segment, segmenta

QString TKob::Title() const { return K == KType::上 ? u"上半天"_s : u"下半天"_s; }

QString TQob::Title() const { return QTypeHelper::ToUOS(Q); }

QString TJian::ID() const { return Hour前->ID() + u'-' + Hour后->ID(); }

// The midday and evening gaps have fixed names; the other two are named after the periods on
// either side, with ‖ for 大间 and | for 无间. The break leads to the last return.
QString TJian::CalcNativeTitle() const {
  switch (Kind) {
    case TJianKind::jk午间: return u"午间"_s;
    case TJianKind::jk晚间: return u"晚间"_s;
    case TJianKind::jk大间: return Hour前->ID() + u'‖' + Hour后->ID();
    case TJianKind::jk无间: break;
  }
  return Hour前->ID() + u'|' + Hour后->ID();
}

QString TSegment::ID() const { return BracketOf(HSection, u"TSegment.ID"_s); }

QString TSegment::Title() const { return u"节段"_s + ID(); }

// This title is the bare bracket without a leading word, which is why TDSegmenta::Title joins it
// to the day without a space.
QString TSegmenta::Title() const { return BracketOf(HSection, u"TSegmenta.Title"_s); }

// ---- Period

QString THour::IndexToID(const TSArray<uint8_t> &SArray_NOH, SType S, int IndexInStage) {
  // IndexInStage is not checked here, so the caller must keep it within its stage.
  const int n = IndexInStage + 1;
  switch (S) {
    case SType::M: return SArray_NOH[SType::M] == 1 ? u"早"_s : u"早"_s + QString::number(n);
    case SType::A: return QString::number(n);
    case SType::P: return QString::number(n + SArray_NOH[SType::A]);
    case SType::N: return SArray_NOH[SType::N] == 1 ? u"晚"_s : u"晚"_s + QString::number(n);
  }
  return QString();
}

// Turns an index over the whole day into a stage and a position by taking off the stage sizes in
// the order M, A, P, N. With sizes 1, 4, 3, 2, index 6 is P position 1 and reads "6"; index 9
// reads "晚2"; index 10 raises.
QString THour::IndexToID(const TSArray<uint8_t> &SArray_NOH, int hIndex) {
  const int m = SArray_NOH[SType::M], a = SArray_NOH[SType::A], p = SArray_NOH[SType::P],
            e = SArray_NOH[SType::N];
  if (hIndex < 0 || hIndex >= m + a + p + e) ZoRaise(u"THour.IndexToID"_s);
  if (hIndex < m) return IndexToID(SArray_NOH, SType::M, hIndex);
  if (hIndex < m + a) return IndexToID(SArray_NOH, SType::A, hIndex - m);
  if (hIndex < m + a + p) return IndexToID(SArray_NOH, SType::P, hIndex - m - a);
  return IndexToID(SArray_NOH, SType::N, hIndex - m - a - p);
}

QString THour::IndexToID(SType S, int IndexInStage) {
  return IndexToID(CurrentCalen(u"THour.IndexToID"_s).SArray_NOH(), S, IndexInStage);
}

QString THour::IndexToIDRich(SType S, int IndexInStage) {
  return RichID(CurrentCalen(u"THour.IndexToIDRich"_s).SArray_NOH(), S, IndexInStage);
}

QString THour::ID() const {
  return IndexToID(CurrentCalen(u"THour.ID"_s).SArray_NOH(), Stage->S, IndexInStage);
}

QString THour::IDRich() const {
  return RichID(CurrentCalen(u"THour.IDRich"_s).SArray_NOH(), Stage->S, IndexInStage);
}

QString THour::GetCode() const { return u"H"_s + QString::number(Index); }

// The reader takes the last two characters as the period: a third digit would shift
// into the day and name another cell.
QString THour::GetJoCode() const {
  if (Index < 0 || Index > 99) ZoRaise(u"THour.GetJoCode"_s);
  // The padding keeps the period part at two characters: 7 becomes "07", which JoCodePeriod reads
  // back as 7.
  return Index <= 9 ? u'0' + QString::number(Index) : QString::number(Index);
}

THour *THour::GetItemByJoCode(const QString &JoCode) {
  const TCalen &c = CurrentCalen(u"THour.GetItemByJoCode"_s);
  const int h = JoCodePeriod(JoCode);
  // JoCodePeriod returns -1 for an unreadable code, so this one bounds test is meant to refuse bad
  // text and periods out of range alike.
  if (!c.ArrayHours().InBounds(h)) ZoRaise(u"THour.GetItemByJoCode"_s);
  return c.ArrayHours()[h];
}

void THour::LeftPickupHIndex(QString &s, int &h) {
  LeftPickupHIndex(CurrentCalen(u"THour.LeftPickupHIndex"_s).NUM_H(), s, h);
}

// The period count is passed in, so this overload reads text without asking for the current
// calendar.
void THour::LeftPickupHIndex(int hnum, QString &s, int &h) {
  if (!LeftPickupIndex(u'H', hnum, s, h)) ZoRaise(u"THour.LeftPickupHIndex"_s);
}

// ---- Period phrases

QChar THour::CheckUIIString节次范围标识(const QString &Str, QString &a_Str) {
  auto cut = [&](int k, QChar marker) {
    a_Str = Str.mid(k);
    return marker;
  };
  // Empty text yields the blank marker and an empty rest, which the position reader below takes as
  // the first period.
  if (Str.isEmpty()) return cut(0, u' ');
  auto starts = [&](std::initializer_list<const char16_t *> heads) {
    for (const char16_t *head : heads)
      if (Str.startsWith(QStringView(head))) return true;
    return false;
  };
  switch (Str.at(0).unicode()) {
    case u'上': return cut(starts({u"上午"}) ? 2 : 1, u'上');
    case u'下': return cut(starts({u"下午"}) ? 2 : 1, u'下');
    case u'早':
      // Longer heads are tried first. If "早自" were tested before "早自习", the rest would be "习",
      // which is no position.
      if (starts({u"早自习", u"早自修", u"早读课"})) return cut(3, u'早');
      if (starts({u"早上", u"早晨", u"早课", u"早自", u"早读"})) return cut(2, u'早');
      return cut(1, u'早');
    case u'晚':
      if (starts({u"晚自习", u"晚自修"})) return cut(3, u'晚');
      if (starts({u"晚上", u"晚课", u"晚自"})) return cut(2, u'晚');
      return cut(1, u'晚');
    default: return cut(0, u' ');
  }
}

// Reads the position part of a phrase: n becomes 1 for an empty or "first" text, -1 for the "last"
// words, otherwise the positive number given. On failure n is left alone.
bool THour::CheckUIString节位标识(const QString &Str, int &n) {
  if (Str.isEmpty() || Str == u"首"_s || Str == u"首节"_s || Str == u"首一节"_s) {
    n = 1;
    return true;
  }
  for (const char16_t *last : {u"末", u"末节", u"最末节", u"最末一节", u"最后节", u"最后一节"}) {
    if (Str == QStringView(last)) {
      n = -1;
      return true;
    }
  }
  // One leading 第 and one trailing 节 are dropped, so "第3节" is read as "3".
  QString r = Str;
  if (r.startsWith(u'第')) r.remove(0, 1);
  if (r.endsWith(u'节')) r.chop(1);
  int v = ParseDecimal(r);
  // The Chinese numeral reader is tried only when the digits fail. "0" passes as a decimal and is
  // refused by the next test.
  if (v < 0 && !TryParseChineseNumeral(r, v)) return false;
  if (v <= 0) return false;
  n = v;
  return true;
}

bool THour::CheckUIString节序(const TSArray<uint8_t> &SArray_NOH, const QString &Str,
                              int &aHourIndex) {
  // Joins the range marker and the position into one index over the whole day. With stage sizes 1,
  // 4, 3, 2 for M, A, P, N, "下午2" gives marker 下 and n 2, hence 1 + 4 + 2 - 1 = 6.
  const int m = SArray_NOH[SType::M], a = SArray_NOH[SType::A], p = SArray_NOH[SType::P],
            e = SArray_NOH[SType::N];
  QString rest;
  const QChar marker = CheckUIIString节次范围标识(Str, rest);
  int n = 0;
  if (!CheckUIString节位标识(rest, n)) return false;
  // A range without periods has no last period either: "last" of an empty range would
  // name a period of another stage, or none.
  auto within = [n](int count) { return count > 0 && (n == -1 || (n >= 1 && n <= count)); };
  int h = -1;
  switch (marker.unicode()) {
    case u' ':
      // Without a marker, counting starts at the first A period and skips M, so "1" means index m.
      // "Last" is the final period of the day, N included.
      if (!within(a + p + e)) return false;
      h = n == -1 ? m + a + p + e - 1 : m + n - 1;
      break;
    case u'上':
      if (!within(a)) return false;
      h = n == -1 ? m + a - 1 : m + n - 1;
      break;
    case u'下':
      if (!within(p)) return false;
      h = n == -1 ? m + a + p - 1 : m + a + n - 1;
      break;
    case u'早':
      // A bare "早" leaves an empty rest, so n is 1 and the result is index 0.
      if (!within(m)) return false;
      h = n == -1 ? m - 1 : n - 1;
      break;
    case u'晚':
      if (!within(e)) return false;
      h = n == -1 ? m + a + p + e - 1 : m + a + p + n - 1;
      break;
    default: return false;
  }
  // The output is written only here, so a refused phrase leaves the caller's value unchanged.
  aHourIndex = h;
  return true;
}

// ---- Day products

QString TDKob::Title() const { return Day->Title + u' ' + Kob->Title(); }

QString TDSegment::Title() const { return Day->Title + u' ' + Segment->Title(); }

QString TDSegmenta::Title() const { return Day->Title + Segmenta->Title(); }

QString TDHour::Title() const { return Day->Title + u' ' + Hour->Title(); }

// Day 2 with period 5 gives "205", and day 12 with period 10 gives "1210": the fixed width of the
// period part is what lets the day part vary.
QString TDHour::GetJoCode() const { return QString::number(Day->Index) + Hour->GetJoCode(); }

TDHour *TDHour::GetItemByJoCode(const QString &JoCode) {
  const TCalen &c = CurrentCalen(u"TDHour.GetItemByJoCode"_s);
  // Three characters are the least that leave a day part once the last two are taken as the
  // period.
  if (JoCode.size() < 3) ZoRaise(u"TDHour.GetItemByJoCode"_s);
  const QStringView code(JoCode);
  const int d = ParseDecimal(code.first(code.size() - 2));
  const int h = JoCodePeriod(code.last(2));
  if (!c.ArrayDHours().InBounds(d) || !c.ArrayDHours()[d].InBounds(h))
    ZoRaise(u"TDHour.GetItemByJoCode"_s);
  return c.ArrayDHours()[d][h];
}

// Checks a code such as "D3H5" against the current calendar's sizes without raising on bad text; d
// and h are set only when both parts are in range.
bool TDHour::CheckCodeSyntax(const QString &vCode, int &d, int &h) {
  const TCalen &c = CurrentCalen(u"TDHour.CheckCodeSyntax"_s);
  if (!vCode.startsWith(u'D')) return false;
  const qsizetype iH = vCode.indexOf(u'H', 1);
  if (iH < 0) return false;
  const QStringView code(vCode);
  // The search for H starts at 1, so this length is never negative. "DH5" gives an empty day part,
  // which reads as -1 and is refused.
  const int dd = ParseDecimal(code.sliced(1, iH - 1));
  const int hh = ParseDecimal(code.sliced(iH + 1));
  if (dd < 0 || dd >= c.NUM_D() || hh < 0 || hh >= c.NUM_H()) return false;
  d = dd;
  h = hh;
  return true;
}

// ---- Week-day products

QString TWDay::Title() const { return WeekPrefix(Week) + Day->Title; }

QString TWDKob::Title() const { return WeekPrefix(Week) + DKob->Title(); }

QString TWDQob::Title() const { return WeekPrefix(Week) + Day->Title + u' ' + Qob->Title(); }

QString TWDSegment::Title() const { return WeekPrefix(Week) + DSegment->Title(); }

// The week goes behind the title in brackets here and for TWDHour, while the other week-day titles
// put it in front.
QString TWDSegmenta::Title() const { return DSegmenta->Title() + WeekSuffix(Week); }

QString TWDHour::Title() const { return DHour->Title() + WeekSuffix(Week); }

// The week prefix is already part of the WDay title, so adding it here would show it twice.
QString TWDJian::Title() const { return WDay->Title() + Jian->Title(); }
