/*
 * Holds a lesson shape as class-periods with offsets and derives two things from it on first use:
 * the start day-periods where it fits the calendar, and, for each shift, how the shape overlaps
 * itself on the same day. Both builds read the offsets fixed by the constructor along with the
 * current task. The start-indexed table owns the positions; the list beside it only points into
 * it. Arrangement runs add lists of their own, and opened positions are entered in the covered
 * class cells too.
 */
#include "engine/placement/pigure.h"

#include <algorithm>

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/placement_task.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"

using namespace Qt::StringLiterals;
using namespace placement;

namespace {
template <class V>
V FindIn(const std::vector<std::pair<TBanHour *, V>> &map, const TBanHour *k, V none) {
  for (const auto &i : map)
    if (i.first == k) return i.second;
  return none;
}
}  // namespace

TBanHour *TPSI::Find顺向(const TBanHour *B) const { return FindIn<TBanHour *>(自侵顺向映射, B, nullptr); }
TBanHour *TPSI::Find逆向(const TBanHour *C) const { return FindIn<TBanHour *>(自侵逆向映射, C, nullptr); }
bool TPSI::Find外侵(const TBanHour *B, int8_t &shift) const {
  for (const auto &i : 外侵反转时移)
    if (i.first == B) {
      shift = i.second;
      return true;
    }
  return false;
}

TPigure::TPigure(QType Q, const std::vector<TBanHour *> &vBells, const std::vector<THour *> &vHoururs)
    : FQ(Q), FBells(vBells) {
  Task(u"TPigure.Create"_s).FPigures.push_back(this);
  CalcHoururs(vHoururs);
}

TPigure::~TPigure() {
  if (FSOWMobilized) SOWDemobilize();
  FPSIs.clear();
  FPositeList.clear();
  // Destroying a position writes to the class cells it covers, so those cells must outlive the
  // figure.
  FPosites.clear();
  if (GInst) RemoveOne(GInst->FPigures, this);
}

void TPigure::CalcHoururs(const std::vector<THour *> &vHoururs) {
  // Lessons of an item without classes sit on no class-period: their offsets must be
  // working periods too, or the position would put a teacher where the calendar rests.
  std::vector<THour *> all;
  for (const TBanHour *b : FBells) all.push_back(b->FHour);
  all.insert(all.end(), vHoururs.begin(), vHoururs.end());
  int maxH = 0;
  for (THour *h : all) {
    AddDistinct(FHoururs, h);
    maxH = std::max<int>(maxH, h->Index);
  }
  // The span runs from offset 0 to the largest one, gaps included: offsets 0 and 2 give 3. With no
  // offsets it is still 1.
  FNOH = static_cast<uint8_t>(maxH + 1);
}

bool TPigure::FindItem(QType Q, const std::vector<TBanHour *> &vBells, const std::vector<THour *> &vHoururs,
                       TPigure *&Pigure) {
  Pigure = nullptr;
  if (!GInst) return false;
  for (TPigure *p : GInst->FPigures)
    if (p->CheckMatch(Q, vBells, vHoururs)) {
      Pigure = p;
      return true;
    }
  return false;
}

bool TPigure::CheckMatch(QType Q, const std::vector<TBanHour *> &vBells, const std::vector<THour *> &vHoururs) const {
  // Equal counts plus containment stand for equality of the sets, whatever the order; this relies
  // on vBells holding no class-period twice.
  if (Q != FQ || static_cast<int>(vBells.size()) != GetBellCount()) return false;
  for (const TBanHour *b : vBells)
    if (IndexOf(FBells, b) < 0) return false;
  // Shapes of items without classes share their (empty) class-periods; their runs differ.
  std::vector<THour *> hs;
  for (const TBanHour *b : vBells) AddDistinct(hs, b->FHour);
  for (THour *h : vHoururs) AddDistinct(hs, h);
  if (hs.size() != FHoururs.size()) return false;
  for (THour *h : hs)
    if (IndexOf(FHoururs, h) < 0) return false;
  return true;
}

TBanDHour *TPigure::CalcBellite(const TBanHour *Bell, const TDHour *Postime) const {
  const auto &t = Bell->FBan->FArrayDHours;
  const int d = Postime->Day->Index;
  const int h = Postime->Hour->Index + Bell->FHour->Index;
  if (!t.InBounds(d) || !t[d].InBounds(h)) return nullptr;
  return t[d][h];
}

// Only the shape's own offsets are tested: with offsets 0 and 2, the period between them may be a
// non-working one.
bool TPigure::CheckWorkAt(int d, int j) const {
  const TCalen &c = CurrentCalen(u"TPigure.GetPosites"_s);
  const auto &day = c.ArrayDHours()[d];
  for (const THour *hr : FHoururs) {
    const int h = j + hr->Index;
    if (!day.InBounds(h) || !day[h]->Work()) return false;
  }
  return true;
}

void TPigure::BuildPosites() {
  const TCalen &c = CurrentCalen(u"TPigure.GetPosites"_s);
  FPositesBuilt = true;
  FPosites.clear();
  // One slot per day-period makes a lookup plain arithmetic: with 8 periods a day, day 2, period 3
  // is slot 19.
  FPosites.resize(static_cast<size_t>(c.NUM_D()) * c.NUM_H());
  FPositeList.clear();
  for (int d = 0; d < c.NUM_D(); ++d)
    for (TDSegmenta *ds : c.ArrayDSegmentas()[d]) {
      if (!ds || !ds->Qob || ds->Qob->Q != FQ || ds->Segmenta->NOH < FNOH || ds->Segmenta->Hours.empty())
        continue;
      const int first = ds->Segmenta->Hours.front()->Index;
      const int last = ds->Segmenta->Hours.back()->Index;
      // A segment of periods 0 to 3 and a span of 2 give starts 0, 1 and 2, the last ending on
      // period 3.
      for (int j = first; j <= last - FNOH + 1; ++j) {
        if (!CheckWorkAt(d, j)) continue;
        auto p = std::make_unique<TPosite>(FQ, c.ArrayDHours()[d][j], this);
        FPositeList.push_back(p.get());
        FPosites[static_cast<size_t>(d) * c.NUM_H() + static_cast<size_t>(j)] = std::move(p);
      }
    }
}

const std::vector<TPosite *> &TPigure::GetPosites() {
  if (!FPositesBuilt) BuildPosites();
  return FPositeList;
}

TPosite *TPigure::FindPosite(const TDHour *Postime) {
  if (!Postime) return nullptr;
  return FindPositeAt(Postime->Day->Index, Postime->Hour->Index);
}

// Coordinates off the calendar return null just like an empty slot, so TPosite can pass shifted
// ones without checking them first.
TPosite *TPigure::FindPositeAt(int d, int h) {
  if (!FPositesBuilt) BuildPosites();
  const TCalen &c = CurrentCalen(u"TPigure.GetPosites"_s);
  if (d < 0 || d >= c.NUM_D() || h < 0 || h >= c.NUM_H()) return nullptr;
  return FPosites[static_cast<size_t>(d) * c.NUM_H() + static_cast<size_t>(h)].get();
}

void TPigure::BuildPSIs() {
  const QString routine = u"TPigure.GetPSIs"_s;
  TInst &inst = Task(routine);
  FPSIsBuilt = true;
  FPSIs.clear();
  FPSIShifts.clear();
  // Span 3 allows shifts -2 to 2, hence five slots; slot 2, for shift 0, stays null.
  FPSIs.resize(FNOH > 0 ? 2u * FNOH - 1u : 0u);
  for (int k = 1 - FNOH; k <= FNOH - 1; ++k) {
    if (k == 0) continue;
    auto psi = std::make_unique<TPSI>();
    for (TBanHour *B : FBells) {
      const int b = k + B->FHour->Index;
      const auto &cells = inst.FBans_HArray_Bell.at(B->FBan);
      if (b < 0 || !cells.InBounds(b)) continue;
      TBanHour *C = cells[b];
      if (IndexOf(FBells, C) < 0) continue;
      psi->自侵顺向映射.emplace_back(B, C);
      psi->自侵逆向映射.emplace_back(C, B);
    }
    if (psi->自侵顺向映射.empty()) continue;
    for (TBanHour *B : FBells) {
      // A class-period whose shifted cell is still the shape's own displaces nobody and gets no
      // entry, so Find外侵 returns false for it.
      if (psi->Find顺向(B)) continue;
      // Walk back along the shift to the class-period nothing lands on: the cell the
      // shifted block vacates.
      TBanHour *A = B;
      while (TBanHour *prev = psi->Find逆向(A)) A = prev;
      // Offsets 0, 1, 2 of one class shifted by 1: only offset 2 lands on a foreign cell, 3.
      // Walking back from 2 ends at 0, and 0 - 1 - 2 = -3 sends a piece from cell 3 to the vacated
      // cell 0.
      psi->外侵反转时移.emplace_back(B, static_cast<int8_t>(A->FHour->Index - k - B->FHour->Index));
    }
    FPSIShifts.push_back(k);
    FPSIs[static_cast<size_t>(k + FNOH - 1)] = std::move(psi);
  }
}

PPSI TPigure::GetPSI(int k) {
  if (!FPSIsBuilt) BuildPSIs();
  const int i = k + FNOH - 1;
  if (k == 0 || i < 0 || i >= static_cast<int>(FPSIs.size())) return nullptr;
  return FPSIs[static_cast<size_t>(i)].get();
}

const std::vector<int> &TPigure::GetPSIShifts() {
  if (!FPSIsBuilt) BuildPSIs();
  return FPSIShifts;
}

// Must not run while already mobilized: the figure would be listed twice in the task and its
// patterns dropped.
void TPigure::SOWMobilize() {
  FSOWMobilized = true;
  FSOWMobilizedPatts.clear();
  FSOWMobilizedPosites.clear();
  Task(u"TPigure.SOWMobilize"_s).FSOWMobilizedPigures.push_back(this);
}

// SOWDemobilizePosites finds the cells to leave through the position list cleared here, so it has
// to run first.
void TPigure::SOWDemobilize() {
  if (GInst) RemoveOne(GInst->FSOWMobilizedPigures, this);
  FSOWMobilizedPatts.clear();
  FSOWMobilizedPatts.shrink_to_fit();
  FSOWMobilizedPosites.clear();
  FSOWMobilizedPosites.shrink_to_fit();
  FSOWMobilized = false;
}

void TPigure::AddSOWMobilizedPatt(TPatt *Patt) {
  if (!FSOWMobilized) SOWMobilize();
  FSOWMobilizedPatts.push_back(Patt);
}

void TPigure::RemoveSOWMobilizedPatt(TPatt *Patt) {
  RemoveOne(FSOWMobilizedPatts, Patt);
  if (FSOWMobilized && FSOWMobilizedPatts.empty()) SOWDemobilize();
}

// Opens a position when no lodger is fixed and, unless the task's flag lifts this, all lodgers are
// mobilized; an empty position qualifies. Entries are appended, so running it again without
// SOWDemobilizePosites in between would double them.
void TPigure::SOWMobilizePosites() {
  const bool anyPlaced = GInst && GInst->FSOW允许触动消极课子;
  for (TPosite *p : GetPosites()) {
    bool usable = true;
    for (const auto &[parket, n] : p->FLodgers) {
      (void)n;
      if (parket->FFixed || (!anyPlaced && !parket->FSOWMobilized)) {
        usable = false;
        break;
      }
    }
    if (!usable) continue;
    FSOWMobilizedPosites.push_back(p);
    for (const auto &i : p->FBellites_Bell) i.first->AddSOWMobilizedPosite(p);
  }
}

void TPigure::SOWDemobilizePosites() {
  for (TPosite *p : FSOWMobilizedPosites)
    for (const auto &i : p->FBellites_Bell) i.first->RemoveSOWMobilizedPosite(p);
  FSOWMobilizedPosites.clear();
}
