#pragma once
// TPosite: a figure anchored at a start day-period: the class day-period cells a piece of
// the figure's patterns occupies when it starts there, and the pieces lodging on them.
#include <cstdint>
#include <utility>
#include <vector>

#include "common/day_cell.h"
#include "common/enums.h"
#include "engine/engine_contract.h"

class TBanDHour;
class TBanHour;
class TDHour;
class TPigure;
struct TPSI;

class TPosite {
public:
  // Covers the cells, enters itself into their FPosites and counts the pieces already
  // there.
  TPosite(QType Q, TDHour *Postime, TPigure *Pigure);
  ~TPosite();  // leaves the FPosites of its cells
  TPosite(const TPosite &) = delete;
  TPosite &operator=(const TPosite &) = delete;

  void AddLodger(TParket *Parket);
  void RemoveLodger(TParket *Parket);
  int LodgerCount(const TParket *Parket) const;  // 0 when it does not lodge here

  TPosite *GetAnother_AddHourDiff(int HourDiff) const;
  TPosite *GetAnother_SubtractDiff(TDH Diff) const;
  TDH GetDiff_SubtractAnother(const TPosite *Another) const;
  // The only lodger when it fills the position exactly.
  bool CheckMatchedParket(TParket *&Parket) const;
  // The positions of the figure on the same day that overlap this one, with their
  // shift's overlap map; built once.
  const std::vector<std::pair<TPosite *, TPSI *>> &Get侧偏自涉邻席();

  TBanHour *FindBell(const TBanDHour *Bellite) const;
  TBanDHour *FindBellite(const TBanHour *Bell) const;

  QType FQ = QType::正;
  TPigure *FPigure = nullptr;
  TDHour *FPostime = nullptr;
  // Covered cell -> class-period of the shape, parallel to the figure's FBells.
  std::vector<std::pair<TBanDHour *, TBanHour *>> FBellites_Bell;
  std::vector<std::pair<TBanHour *, TBanDHour *>> FBells_Bellite;
  std::vector<std::pair<TParket *, uint8_t>> FLodgers;  // piece -> cells it occupies here
  std::vector<std::pair<TPosite *, TPSI *>> F侧偏自涉邻席;
  bool F侧偏自涉邻席Built = false;

private:
  void InitLodgers();
};
