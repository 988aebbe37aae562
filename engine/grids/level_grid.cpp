/*
 * Stores one level per cell in a flat array and mirrors it in two derived records: the marked set
 * of cells not at G, and a count per level. After construction levels change through DHSet, which
 * goes by way of DHUninstall and DHInstall, so the three agree and the counts add up to the number
 * of cells. Texts, pair lists and level arrays are all loaded through it, on top of what the grid
 * already holds. A rest cell may carry a level in memory, but saving and the day count pass over
 * it.
 */
#include "engine/grids/level_grid.h"

#include <QStringList>

#include "common/enum_helpers.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace {
size_t Ord(EType e) { return static_cast<size_t>(e); }
}  // namespace

TRG日节警戒表::TRG日节警戒表(const QString &fns)
    : FShape(TGridShape::Current(u"TRG日节警戒表.Create"_s)) {
  FDAHArray.assign(static_cast<size_t>(FShape.DHCells()), EType::G);
  FCheckedDHItems.Resize(FShape.DHCells());
  // The starting balance that installs and uninstalls shift from: 5 days of 8 periods begin with
  // 40 cells at G. It must be in place before any text is read.
  FLevelCounts[Ord(EType::G)] = FShape.DHCells();
  if (!fns.isEmpty()) ReadFromFNS(fns);
}

// The empty QString selects the text constructor, which then reads nothing and leaves an all-G
// grid to load onto.
TRG日节警戒表::TRG日节警戒表(const std::vector<TDHYR> &ArrayDHYRs) : TRG日节警戒表(QString()) {
  LoadFromArrayDHYRs(ArrayDHYRs);
}

EType TRG日节警戒表::GetDH(int d, int h) const {
  if (!FShape.InDH(d, h)) ZoRaise(u"TRG日节警戒表.GetDH"_s);
  return FDAHArray[static_cast<size_t>(FShape.DHCell(d, h))];
}

EType TRG日节警戒表::GetDH(const TDHour *DHour) const {
  if (DHour == nullptr) ZoRaise(u"TRG日节警戒表.GetDH"_s);
  const TDH dh = DHour->GetDH();
  return GetDH(dh.d, dh.h);
}

bool TRG日节警戒表::CheckDH(int d, int h, TYR &yr) const {
  const EType e = GetDH(d, h);
  if (e == EType::G) return false;
  yr = e;
  return true;
}

bool TRG日节警戒表::CheckDH(const TDHour *DHour, TYR &yr) const {
  const EType e = GetDH(DHour);
  if (e == EType::G) return false;
  yr = e;
  return true;
}

// The cell must be at G and level must not be: the count is taken from G unconditionally, and the
// cell becomes marked.
void TRG日节警戒表::DHInstall(int cell, EType level) {
  FCheckedDHItems.Insert(cell);
  FDAHArray[static_cast<size_t>(cell)] = level;
  --FLevelCounts[Ord(EType::G)];
  ++FLevelCounts[Ord(level)];
}

void TRG日节警戒表::DHUninstall(int cell) {
  FCheckedDHItems.Remove(cell);
  // The old level picks the count to lower, so this has to run before the cell is overwritten with
  // G.
  --FLevelCounts[Ord(FDAHArray[static_cast<size_t>(cell)])];
  ++FLevelCounts[Ord(EType::G)];
  FDAHArray[static_cast<size_t>(cell)] = EType::G;
}

void TRG日节警戒表::DHSet(int d, int h, EType level) {
  if (!FShape.InDH(d, h)) ZoRaise(u"TRG日节警戒表.DHSet"_s);
  const int cell = FShape.DHCell(d, h);
  if (FDAHArray[static_cast<size_t>(cell)] == level) return;
  // A change between two marked levels passes through G. With 40 cells and one at Y, setting that
  // cell to R takes the G, Y, R counts from 39, 1, 0 to 40, 0, 0 and then to 39, 0, 1.
  if (FDAHArray[static_cast<size_t>(cell)] != EType::G) DHUninstall(cell);
  if (level != EType::G) DHInstall(cell, level);
}

void TRG日节警戒表::LoadFromArrayDHYRs(const std::vector<TDHYR> &ArrayDHYRs) {
  // Pairs are applied in order, so the last one for a repeated cell wins.
  for (const TDHYR &p : ArrayDHYRs) DHSet(p.DH.d, p.DH.h, p.YR);
}

void TRG日节警戒表::LoadFromDAHArrayGYR(const TDArray<THArray<TGYR>> &DAHArray) {
  if (DAHArray.size() != FShape.D) ZoRaise(u"TRG日节警戒表.LoadFromDAHArrayGYR"_s);
  for (int d = 0; d < FShape.D; ++d) {
    if (DAHArray[d].size() != FShape.H) ZoRaise(u"TRG日节警戒表.LoadFromDAHArrayGYR"_s);
    // Rest cells are skipped and keep the level they had.
    for (int h = 0; h < FShape.H; ++h)
      if (FShape.Work(d, h, u"TRG日节警戒表.LoadFromDAHArrayGYR"_s)) DHSet(d, h, DAHArray[d][h]);
  }
}

int TRG日节警戒表::Calc正课可用天数() const {
  const QString routine = u"TRG日节警戒表.Calc正课可用天数"_s;
  const TCalen &c = CurrentCalen(routine);
  int days = 0;
  for (int d = 0; d < FShape.D; ++d) {
    for (int h = 0; h < FShape.H; ++h) {
      // Work is asked first because it also raises if the calendar's shape has changed, before the
      // calendar's own array is indexed with this grid's day and period.
      if (!FShape.Work(d, h, routine) || c.DAHArray_Q()[d][h] != QType::正) continue;
      const EType e = FDAHArray[static_cast<size_t>(FShape.DHCell(d, h))];
      if (e == EType::G || e == EType::Y) {
        ++days;
        // Leaves the period loop alone, so a day counts once: regular working periods at R, Y, G
        // add one day, on reaching Y.
        break;
      }
    }
  }
  return days;
}

namespace {

// One item of the level notation: code, then exactly one level character.
EType ReadLevelItem(const QString &item, int &d, int &h, const QString &remainderFault) {
  QString s = item;
  LeftPickupDH(s, d, h);
  // "D0H2×" leaves "×" once the code is taken off; "D0H2" leaves nothing and raises under the
  // caller's routine name.
  if (s.size() != 1) ZoRaise(remainderFault);
  return ETypeHelper::ParseCharTickRingCross(s.at(0));
}

}  // namespace

std::vector<TDHYR> TRG日节警戒表::FNSToArrayDHYRs(const QString &fns) {
  QStringList items;
  SplitByChar(fns, u',', items);
  std::vector<TDHYR> pairs;
  pairs.reserve(static_cast<size_t>(items.size()));
  for (const QString &item : items) {
    int d = 0, h = 0;
    const EType e = ReadLevelItem(item, d, h, u"TRG日节警戒表.FNSToArrayDHYRs"_s);
    // A cell named twice yields two pairs here, whereas ReadFromFNS would keep the later level.
    pairs.push_back(TDHYR{TDH::Create(d, h), e});
  }
  return pairs;
}

void TRG日节警戒表::ReadFromFNS(const QString &fns) {
  QStringList items;
  SplitByChar(fns, u',', items);
  for (const QString &item : items) {
    int d = 0, h = 0;
    const EType e = ReadLevelItem(item, d, h, u"TRG日节警戒表.ReadFromFNS"_s);
    DHSet(d, h, e);
  }
}

QString TRG日节警戒表::SaveToFNS() const {
  const QString routine = u"TRG日节警戒表.SaveToFNS"_s;
  QStringList items;
  for (int d = 0; d < FShape.D; ++d) {
    for (int h = 0; h < FShape.H; ++h) {
      const EType e = FDAHArray[static_cast<size_t>(FShape.DHCell(d, h))];
      if (e == EType::G || !FShape.Work(d, h, routine)) continue;
      items.append(DHCode(d, h) + ETypeHelper::ToChar(e, TEQNotation::enTickRingCross));
    }
  }
  return items.join(u',');
}
