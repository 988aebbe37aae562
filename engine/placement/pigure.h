#pragma once
// TPigure: the geometry shared by every full pattern of one lesson kind over the same
// class-periods and lesson offsets; its positions (TPosite, one per usable start day-period) and its overlap
// maps (TPSI, one per shift) are built on first use and live as long as the figure.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "common/enums.h"
#include "engine/engine_contract.h"

class TBanDHour;
class TBanHour;
class TDHour;
class THour;

// The overlap of a figure with itself shifted by k periods on the same day.
struct TPSI {
  // Class-period B -> the class-period at B's offset + k (when it is one of the shape's).
  std::vector<std::pair<TBanHour *, TBanHour *>> 自侵顺向映射;
  std::vector<std::pair<TBanHour *, TBanHour *>> 自侵逆向映射;  // the inverse
  // Class-period B whose shifted cell is foreign -> the shift that sends a foreign piece
  // lying there into a cell the block vacates.
  std::vector<std::pair<TBanHour *, int8_t>> 外侵反转时移;

  TBanHour *Find顺向(const TBanHour *B) const;
  TBanHour *Find逆向(const TBanHour *C) const;
  bool Find外侵(const TBanHour *B, int8_t &shift) const;
};
using PPSI = TPSI *;

class TPigure {
public:
  // Files itself in the task's FPigures. vHoururs: the distinct offsets of the patterns'
  // lessons, which cover those of the class-periods and, for lessons of an item without
  // classes, more.
  TPigure(QType Q, const std::vector<TBanHour *> &vBells, const std::vector<THour *> &vHoururs);
  ~TPigure();  // frees its positions and overlap maps; leaves the task's list
  TPigure(const TPigure &) = delete;
  TPigure &operator=(const TPigure &) = delete;

  static bool FindItem(QType Q, const std::vector<TBanHour *> &vBells, const std::vector<THour *> &vHoururs,
                       TPigure *&Pigure);
  bool CheckMatch(QType Q, const std::vector<TBanHour *> &vBells, const std::vector<THour *> &vHoururs) const;
  int GetBellCount() const { return static_cast<int>(FBells.size()); }
  // The class day-period cell of Bell's class at Postime's day and period + Bell's offset.
  TBanDHour *CalcBellite(const TBanHour *Bell, const TDHour *Postime) const;

  // Every position in start order (day-major), built on first use.
  const std::vector<TPosite *> &GetPosites();
  // The position starting at Postime; nil when none.
  TPosite *FindPosite(const TDHour *Postime);
  TPosite *FindPositeAt(int d, int h);
  // The overlap map of shift k; nil when the shift makes no overlap or is out of range.
  PPSI GetPSI(int k);
  // Shifts that have an overlap map, ascending (built on first use).
  const std::vector<int> &GetPSIShifts();

  // Arrangement-run state.
  void SOWMobilize();
  void SOWDemobilize();
  void AddSOWMobilizedPatt(TPatt *Patt);
  void RemoveSOWMobilizedPatt(TPatt *Patt);
  void SOWMobilizePosites();
  void SOWDemobilizePosites();

  QType FQ = QType::正;
  uint8_t FNOH = 0;
  // Distinct offsets of the class-periods, then of the lessons, first-seen order; every
  // position keeps them on working periods.
  std::vector<THour *> FHoururs;
  std::vector<TBanHour *> FBells;  // the class-periods, in the order given
  // Positions by start, indexed by d * NUM_H + h; nil where none. Empty until built.
  std::vector<std::unique_ptr<TPosite>> FPosites;
  std::vector<TPosite *> FPositeList;  // the same positions in start order
  bool FPositesBuilt = false;
  // Overlap maps indexed by k + NOH − 1 (k from 1 − NOH to NOH − 1); nil for no overlap.
  std::vector<std::unique_ptr<TPSI>> FPSIs;
  std::vector<int> FPSIShifts;
  bool FPSIsBuilt = false;
  std::vector<TPatt *> FPatts;
  bool FSOWMobilized = false;
  std::vector<TPatt *> FSOWMobilizedPatts;
  std::vector<TPosite *> FSOWMobilizedPosites;  // in start order

private:
  void CalcHoururs(const std::vector<THour *> &vHoururs);
  void BuildPosites();
  void BuildPSIs();
  bool CheckWorkAt(int d, int j) const;
};
