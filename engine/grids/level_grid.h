#pragma once
// TRG日节警戒表: a day × period grid of levels (G free, Y try to avoid, R must avoid),
// owned by a subject, subdivision, class, teacher, venue, group or exclusive teacher
// group. Stored in the task document in the level notation: "D0H2×,D4H6○".
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/day_cell.h"
#include "common/enums.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/marked_cells.h"

class TDHour;

// One marked cell of a level text.
struct TDHYR {
  TDH DH;
  TYR YR = EType::Y;
  friend bool operator==(const TDHYR &, const TDHYR &) = default;
};

class TRG日节警戒表 {
public:
  // All G (sized by the current calendar), then ReadFromFNS when fns is not empty.
  explicit TRG日节警戒表(const QString &fns = QString());
  // All G, then LoadFromArrayDHYRs.
  explicit TRG日节警戒表(const std::vector<TDHYR> &ArrayDHYRs);

  const TGridShape &Shape() const noexcept { return FShape; }

  // Raise "TRG日节警戒表.GetDH" / "….CheckDH" for a cell outside the grid.
  EType GetDH(int d, int h) const;
  EType GetDH(const TDHour *DHour) const;
  bool CheckDH(int d, int h) const { return GetDH(d, h) != EType::G; }
  bool CheckDH(const TDHour *DHour) const { return GetDH(DHour) != EType::G; }
  bool CheckDH(int d, int h, TYR &yr) const;
  bool CheckDH(const TDHour *DHour, TYR &yr) const;

  // Nothing when unchanged; raises "TRG日节警戒表.DHSet" outside the grid.
  void DHSet(int d, int h, EType level);
  void LoadFromArrayDHYRs(const std::vector<TDHYR> &ArrayDHYRs);
  // DHSet of every working cell from a day × period array of levels.
  void LoadFromDAHArrayGYR(const TDArray<THArray<TGYR>> &DAHArray);

  // Days with at least one working regular period at level G or Y.
  int Calc正课可用天数() const;

  // The (cell, level) pairs of a text in text order, without a grid.
  static std::vector<TDHYR> FNSToArrayDHYRs(const QString &fns);
  // Reads onto the grid: cells the text does not name keep their level.
  void ReadFromFNS(const QString &fns);
  QString SaveToFNS() const;

  // The cells whose level is not G (d * H + h), and the count per level.
  const TMarkedCells &CheckedDHItems() const noexcept { return FCheckedDHItems; }
  int CountOfLevel(EType level) const noexcept { return FLevelCounts[static_cast<size_t>(level)]; }
  TDH CellDH(int cell) const noexcept { return FShape.CellDH(cell); }

private:
  void DHInstall(int cell, EType level);
  void DHUninstall(int cell);

  TGridShape FShape;
  std::vector<EType> FDAHArray;  // [d * H + h]
  TMarkedCells FCheckedDHItems;
  std::array<int, 4> FLevelCounts{};  // cells per EType; G counts the unmarked cells
};
