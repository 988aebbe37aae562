#pragma once
// The set of cells of one grid that carry a value. Rules and editors walk only these
// cells; every change of a grid keeps the set exact with one insertion or removal.
#include <cstdint>
#include <vector>

#include "common/zo_fault.h"

class TMarkedCells {
public:
  // All cells 0 .. cellCount-1 unmarked.
  void Resize(int cellCount) {
    FPos.assign(cellCount > 0 ? static_cast<size_t>(cellCount) : 0u, -1);
    FCells.clear();
  }
  int CellCount() const noexcept { return static_cast<int>(FPos.size()); }
  int Count() const noexcept { return static_cast<int>(FCells.size()); }
  bool IsEmpty() const noexcept { return FCells.empty(); }
  bool Contains(int cell) const noexcept {
    return cell >= 0 && cell < CellCount() && FPos[static_cast<size_t>(cell)] >= 0;
  }
  // The marked cells, in no particular order.
  const std::vector<int> &Cells() const noexcept { return FCells; }

  // Raises "TMarkedCells.Insert" for a marked cell or one outside the grid.
  void Insert(int cell) {
    if (cell < 0 || cell >= CellCount() || FPos[static_cast<size_t>(cell)] >= 0)
      ZoRaise(QStringLiteral("TMarkedCells.Insert"));
    FPos[static_cast<size_t>(cell)] = static_cast<int>(FCells.size());
    FCells.push_back(cell);
  }
  // Raises "TMarkedCells.Remove" for a cell that is not marked. The last member moves
  // into the gap.
  void Remove(int cell) {
    if (!Contains(cell)) ZoRaise(QStringLiteral("TMarkedCells.Remove"));
    const int at = FPos[static_cast<size_t>(cell)];
    const int last = FCells.back();
    FCells[static_cast<size_t>(at)] = last;
    FPos[static_cast<size_t>(last)] = at;
    FCells.pop_back();
    FPos[static_cast<size_t>(cell)] = -1;
  }

private:
  std::vector<int> FPos;    // [cell] position in FCells, -1 when unmarked
  std::vector<int> FCells;  // the marked cells
};
