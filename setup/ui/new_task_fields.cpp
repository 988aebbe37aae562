/*
 * Turns the calendar fields' texts into values and back, and reads presets out of a workbook's
 * file name. Combo boxes pass item positions, so the cycle functions depend on the order built in
 * NTKCycleItems. Field readers take one item at a time, usually after NTKFieldItems has cut the
 * text at commas, and the writers go through NTKJoinedOrNone, so an empty list becomes "无" and
 * reads back as no items. Single-item readers return false and leave their output untouched when
 * the text is refused. There is no shared state beyond constant lists built on first use.
 */
#include "setup/ui/new_task_fields.h"

#include "common/basic_utils.h"
#include "common/enum_helpers.h"
#include "common/text_split.h"
#include "model/calendar_items.h"

using namespace Qt::StringLiterals;

namespace new_task_fields {
namespace {

// Suffix of a best period. NTKReadGoodPeriod strips exactly this text and NTKGoodPeriodsText
// appends it, so both change together.
constexpr char16_t KBest[] = u"(最好)";

int StageTotal(const TSArray<uint8_t> &s) { return s[SType::M] + s[SType::A] + s[SType::P] + s[SType::N]; }

}  // namespace
}  // namespace new_task_fields

const QStringList &NTKSchoolKindItems() {
  static const QStringList items{u"学前"_s, u"小学"_s, u"初中"_s, u"高中"_s, u"院校"_s};
  return items;
}

// The list is built once. Positions 0 to 2 are fixed cycles and position n + 2 is the n-day
// provisional cycle; NTKCycleDays, NTKCycleKind and NTKRestPresetItems rely on these positions.
const QStringList &NTKCycleItems() {
  static const QStringList items = [] {
    QStringList r{u"不分单双周"_s, u"区分单双周"_s, u"14天大周循环"_s};
    for (int n = 1; n <= 31; ++n) r.append(u"暂行%1天课表"_s.arg(n));
    return r;
  }();
  return items;
}

// Inverts the positions of NTKCycleItems: item 3 gives 1 day, item 33 gives 31. A negative item,
// such as the -1 of NTKCycleItemOfName, must be filtered out before the call.
int NTKCycleDays(int item) {
  if (item == 0 || item == 1) return 7;
  if (item == 2) return 14;
  return item - 2;
}

T012 NTKCycleKind(int item) {
  if (item == 0 || item == 2) return 1;
  if (item == 1) return 2;
  return 0;
}

// The position of each preset equals its number of rest days, the same number NTKRestDaysOfName
// returns: with cycle item 2, "周末休三天" stands at position 3. Provisional cycles offer only "无休" and
// the custom item.
QStringList NTKRestPresetItems(int cycleItem) {
  QStringList r{u"无休"_s};
  if (cycleItem == 0 || cycleItem == 1) r << u"周日单休"_s << u"周六周日双休"_s;
  if (cycleItem == 2) r << u"周末休一天"_s << u"周末休二天"_s << u"周末休三天"_s << u"周末休四天"_s;
  r << QString::fromUtf16(NTKRestCustomItem);
  return r;
}

bool NTKSchoolKindOfName(const QString &s, TSchoolKind &kind) {
  // The first marker found wins, so the order matters: a name with both "职" and "高中" counts as 院校,
  // because the single-character markers are tested before the longer school names.
  static const struct {
    const char16_t *marker;
    TSchoolKind kind;
  } markers[] = {{u"院", TSchoolKind::院校},  {u"卫", TSchoolKind::院校},   {u"技", TSchoolKind::院校},
                 {u"职", TSchoolKind::院校},  {u"专", TSchoolKind::院校},   {u"高中", TSchoolKind::高中},
                 {u"初中", TSchoolKind::初中}, {u"小学", TSchoolKind::小学}, {u"学前", TSchoolKind::学前},
                 {u"幼儿园", TSchoolKind::学前}};
  for (const auto &m : markers)
    if (s.contains(QString::fromUtf16(m.marker))) {
      kind = m.kind;
      return true;
    }
  return false;
}

// Looks for the whole item text, so "暂行11天课表" does not match the 1-day item: the characters
// between "暂行" and "天" must agree completely.
int NTKCycleItemOfName(const QString &s) {
  const QStringList &items = NTKCycleItems();
  for (int i = 0; i < items.size(); ++i)
    if (s.contains(items[i])) return i;
  return -1;
}

// Tries the stage's character directly followed by 0, then 1, up to 9. A stage given as 0
// therefore returns 0, which differs from -1 for a stage the name does not mention.
int NTKStageCountOfName(const QString &s, SType st) {
  const QString mark = STypeHelper::ToCHCHAR(st);
  for (int k = 0; k <= 9; ++k)
    if (s.contains(mark + QString::number(k))) return k;
  return -1;
}

// Accepts only the presets that belong to the given cycle, so the cycle must be known first. A
// weekend preset for 14 days is not recognised in a weekly cycle, and provisional cycles always
// give -1.
int NTKRestDaysOfName(const QString &s, int cycleItem) {
  if (cycleItem == 0 || cycleItem == 1) {
    if (s.contains(u"周六周日双休"_s)) return 2;
    if (s.contains(u"周日单休"_s)) return 1;
    if (s.contains(u"不休"_s) || s.contains(u"无休"_s)) return 0;
  } else if (cycleItem == 2) {
    static const char16_t *days[] = {u"周末休一天", u"周末休二天", u"周末休三天", u"周末休四天"};
    for (int n = 0; n < 4; ++n)
      if (s.contains(QString::fromUtf16(days[n]))) return n + 1;
  }
  return -1;
}

// Numbers count morning periods first and then afternoon ones, so M + 1 is the first afternoon
// period. M = 4, A = 3 gives "1(最好),2(最好),3,5"; M = 2, A = 2 gives "1(最好),2,3".
QString NTKDefaultGoodPeriods(int M, int A) {
  using new_task_fields::KBest;
  const QString best = QString::fromUtf16(KBest);
  QString r = M == 2 ? QString(u"1"_s + best + u",2"_s) : QString(u"1"_s + best + u",2"_s + best + u",3"_s);
  if (A > 1) r += u","_s + QString::number(M + 1);
  return r;
}

// The last morning period, but only when the morning has at least four: M = 4 gives "4", M = 3
// gives "无".
QString NTKDefaultDislikedPeriods(int M) { return M >= 4 ? QString::number(M) : QString::fromUtf16(NTKNone); }

QStringList NTKFieldItems(const QString &text) {
  QStringList r;
  if (text == QStringView(NTKNone)) return r;
  SplitByChar(text, u',', r);
  return r;
}

QString NTKJoinedOrNone(const QStringList &items) {
  if (items.isEmpty()) return QString::fromUtf16(NTKNone);
  QString r;
  JoinWithChar(items, u',', r);
  return r;
}

bool NTKReadMakeupDays(const QString &text, const std::vector<QString> &dayIDs, std::vector<TAPArray<bool>> &flags) {
  // Starts from cleared flags, one entry for each day, so nothing from an earlier reading survives
  // and flags always matches dayIDs in size.
  flags.assign(dayIDs.size(), TAPArray<bool>{});
  TDArray<QString> ids(static_cast<int>(dayIDs.size()));
  for (size_t d = 0; d < dayIDs.size(); ++d) ids[static_cast<int>(d)] = dayIDs[d];
  bool all = true;
  for (const QString &item : NTKFieldItems(text)) {
    QString id = item;
    // An item without a suffix means the whole day; each suffix switches off the other half.
    bool am = true, pm = true;
    if (id.endsWith(u"上午"_s)) {
      id.chop(2);
      pm = false;
    } else if (id.endsWith(u"下午"_s)) {
      id.chop(2);
      am = false;
    }
    int d = -1;
    // The range test protects the index into flags below. A refused item only turns the result
    // false, and the loop goes on with the next one.
    if (!TDay::TryParseIDToIndex(ids, id, d) || d < 0 || d >= static_cast<int>(flags.size())) {
      all = false;
      continue;
    }
    // Merging with OR lets separate items for the same day add up: its "上午" item and its "下午" item
    // together give the whole day, and duplicates do no harm.
    flags[static_cast<size_t>(d)][SType::A] |= am;
    flags[static_cast<size_t>(d)][SType::P] |= pm;
  }
  return all;
}

// Counterpart of NTKReadMakeupDays: a day with both halves is written as its bare ID, one half
// gets its suffix, and a day with neither is left out. Extra entries in the longer of the two
// vectors are ignored.
QString NTKMakeupDaysText(const std::vector<TAPArray<bool>> &flags, const std::vector<QString> &dayIDs) {
  QStringList items;
  for (size_t d = 0; d < flags.size() && d < dayIDs.size(); ++d) {
    const bool am = flags[d][SType::A], pm = flags[d][SType::P];
    if (!am && !pm) continue;
    items.append(dayIDs[d] + (am && pm ? QString() : am ? u"上午"_s : u"下午"_s));
  }
  return NTKJoinedOrNone(items);
}

bool NTKReadLongBreak(const QString &item, const TSArray<uint8_t> &stages, int &first) {
  QString left, right;
  if (!SplitAtChar(item, u'-', left, right)) return false;
  int a = -1, b = -1;
  if (!THour::CheckUIString节序(stages, left, a) || !THour::CheckUIString节序(stages, right, b)) return false;
  // Period indexes start at 0 and run through early, morning, afternoon and evening, so E + M - 1
  // is the last morning period and E + M + A - 1 the last afternoon one. With E = 1, M = 4, A = 3
  // these are 4 and 7; a break may not start there, because the next period belongs to another
  // part of the day.
  const int E = stages[SType::M], M = stages[SType::A], A = stages[SType::P];
  if (b != a + 1 || a == E + M - 1 || a == E + M + A - 1) return false;
  first = a;
  return true;
}

bool NTKReadGoodPeriod(const QString &item, int M, int A, TGoodPeriod &p) {
  QString n = item;
  const bool best = n.endsWith(QStringView(new_task_fields::KBest));
  if (best) n.chop(QStringView(new_task_fields::KBest).size());
  // At most two characters, all of them ASCII digits, keep toInt from overflowing and shut out
  // signs, spaces and other digit forms.
  if (n.isEmpty() || n.size() > 2) return false;
  for (QChar ch : n)
    if (ch < u'0' || ch > u'9') return false;
  const int v = n.toInt();
  if (v < 1 || v > M + A) return false;
  // The second member is the grade, 2 for best and 1 for good: with M + A = 7, "3(最好)" gives {3,
  // 2} and "3" gives {3, 1}. NTKGoodPeriodsText tests for the same 2.
  p = TGoodPeriod{v, best ? 2 : 1};
  return true;
}

QString NTKGoodPeriodsText(const std::vector<TGoodPeriod> &pairs) {
  QStringList items;
  for (const TGoodPeriod &p : pairs)
    items.append(QString::number(p.first) + (p.second == 2 ? QString::fromUtf16(new_task_fields::KBest) : QString()));
  return NTKJoinedOrNone(items);
}

bool NTKReadPeriodLabel(const QString &item, const TSArray<uint8_t> &stages, int &index) {
  int h = -1;
  // The index must also fall inside the day's total of all four stages, so a caller can use it
  // directly as a period position.
  if (!THour::CheckUIString节序(stages, item, h) || h < 0 || h >= new_task_fields::StageTotal(stages)) return false;
  index = h;
  return true;
}
