/*
 * Anchors a figure at one start day-period by pairing each class-period with the class cell it
 * falls on, and counts the pieces on those cells. The constructor takes in pieces already there;
 * afterwards AddLodger and RemoveLodger keep the counts, one call per cell. Other positions are
 * looked up through the figure, giving null where none starts.
 */
#include "engine/placement/posite.h"

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/pigure.h"
#include "engine/placement/placement_task.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"

using namespace Qt::StringLiterals;
using namespace placement;

TPosite::TPosite(QType Q, TDHour *Postime, TPigure *Pigure) : FQ(Q), FPigure(Pigure), FPostime(Postime) {
  FBellites_Bell.reserve(Pigure->FBells.size());
  FBells_Bellite.reserve(Pigure->FBells.size());
  for (TBanHour *bell : Pigure->FBells) {
    TBanDHour *cell = Pigure->CalcBellite(bell, Postime);
    if (!cell) ZoRaise(u"TPosite.Create"_s);
    FBellites_Bell.emplace_back(cell, bell);
    FBells_Bellite.emplace_back(bell, cell);
  }
  // Cells learn of the position only after all of them were found, so a raise above leaves none
  // pointing to an unfinished object.
  for (const auto &i : FBellites_Bell) i.first->FPosites.push_back(this);
  InitLodgers();
}

TPosite::~TPosite() {
  for (const auto &i : FBellites_Bell) {
    RemoveOne(i.first->FPosites, this);
    if (i.first->FSOWMobilized) i.first->RemoveSOWMobilizedPosite(this);
  }
}

void TPosite::InitLodgers() {
  for (const auto &i : FBellites_Bell)
    if (i.first->FBellet) AddLodger(i.first->FBellet->FParket);
}

void TPosite::AddLodger(TParket *Parket) {
  for (auto &l : FLodgers)
    if (l.first == Parket) {
      // The count is in cells, not pieces: a piece covering three cells here is added three times
      // and holds 3.
      ++l.second;
      return;
    }
  FLodgers.emplace_back(Parket, 1);
}

void TPosite::RemoveLodger(TParket *Parket) {
  for (auto it = FLodgers.begin(); it != FLodgers.end(); ++it)
    if (it->first == Parket) {
      if (it->second <= 1) FLodgers.erase(it);
      else --it->second;
      return;
    }
  // Lodger counts follow the class-period links exactly; a piece leaving a position it
  // never entered means the placement model is corrupt.
  ZoRaise(u"TPosite.RemoveLodger"_s);
}

int TPosite::LodgerCount(const TParket *Parket) const {
  for (const auto &l : FLodgers)
    if (l.first == Parket) return l.second;
  return 0;
}

TPosite *TPosite::GetAnother_AddHourDiff(int HourDiff) const {
  return FPigure->FindPositeAt(FPostime->Day->Index, FPostime->Hour->Index + HourDiff);
}

// Day 3, period 4 with a difference of 2 days and 1 period gives day 1, period 3.
TPosite *TPosite::GetAnother_SubtractDiff(TDH Diff) const {
  return FPigure->FindPositeAt(FPostime->Day->Index - Diff.d, FPostime->Hour->Index - Diff.h);
}

TDH TPosite::GetDiff_SubtractAnother(const TPosite *Another) const {
  return FPostime->GetDiff_SubtractAnother(Another->FPostime);
}

bool TPosite::CheckMatchedParket(TParket *&Parket) const {
  Parket = nullptr;
  if (FLodgers.size() != 1) return false;
  TParket *p = FLodgers.front().first;
  const int n = FLodgers.front().second;
  const TPigure *own = p->FPatt->FPigure;
  // The whole piece must lie here and leave no cell free. Two cells of a three-cell piece fail
  // even when they fill a two-cell position.
  if (!own || n != own->GetBellCount() || n != FPigure->GetBellCount()) return false;
  Parket = p;
  return true;
}

const std::vector<std::pair<TPosite *, TPSI *>> &TPosite::Get侧偏自涉邻席() {
  if (F侧偏自涉邻席Built) return F侧偏自涉邻席;
  // Set before the early returns, so an empty answer is kept as well and not worked out again.
  F侧偏自涉邻席Built = true;
  const TCalen &c = CurrentCalen(u"TPosite.Get侧偏自涉邻席"_s);
  const TSegmenta *seg = FPostime->DSegmenta ? FPostime->DSegmenta->Segmenta : nullptr;
  if (!seg || seg->Hours.empty()) return F侧偏自涉邻席;
  const int first = seg->Hours.front()->Index;
  const int last = seg->Hours.back()->Index;
  const int d = FPostime->Day->Index;
  const int j = FPostime->Hour->Index;
  const int noh = FPigure->FNOH;
  for (int k : FPigure->GetPSIShifts()) {
    // The shifted span must stay inside the segment: with periods 0 to 3, start 2 and span 2,
    // shift 1 would end on 4 and is skipped.
    if (j + k < first || j + k + noh - 1 > last) continue;
    bool work = true;
    for (const THour *hr : FPigure->FHoururs) {
      const int h = j + k + hr->Index;
      if (!c.ArrayDHours()[d].InBounds(h) || !c.ArrayDHours()[d][h]->Work()) {
        work = false;
        break;
      }
    }
    if (!work) continue;
    if (TPosite *other = GetAnother_AddHourDiff(k)) F侧偏自涉邻席.emplace_back(other, FPigure->GetPSI(k));
  }
  return F侧偏自涉邻席;
}

// Null means the cell lies outside this position; TVari::CalcShiftParters tests for that.
TBanHour *TPosite::FindBell(const TBanDHour *Bellite) const {
  for (const auto &i : FBellites_Bell)
    if (i.first == Bellite) return i.second;
  return nullptr;
}

TBanDHour *TPosite::FindBellite(const TBanHour *Bell) const {
  for (const auto &i : FBells_Bellite)
    if (i.first == Bell) return i.second;
  return nullptr;
}
