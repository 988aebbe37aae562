#pragma once
// Where an hour cell sits in its owner's tables. A cell keeps the coordinates it was
// built at, so that freeing it clears its own slot in constant time: freeing a whole
// owner stays linear in its cells even on the longest calendars.
#include <cstdint>

struct TCellSlot {
  int8_t W = 0;  // week (0 for cells without one)
  int8_t D = 0;  // day (0 for cells without one)
  int8_t H = 0;  // period of the day, or of a shape
};

namespace cell_slot {
inline TCellSlot At(int w, int d, int h) {
  return TCellSlot{static_cast<int8_t>(w), static_cast<int8_t>(d), static_cast<int8_t>(h)};
}
// Clears table[i]…[k] when it still holds cell; indexes outside the table change nothing.
template <class Table, class Cell>
void Clear(Table &table, const Cell *cell, int i) {
  if (table.InBounds(i) && table[i] == cell) table[i] = nullptr;
}
template <class Table, class Cell, class... More>
void Clear(Table &table, const Cell *cell, int i, int j, More... more) {
  if (table.InBounds(i)) Clear(table[i], cell, j, more...);
}
}  // namespace cell_slot
