#pragma once
// Building and freeing the period and week-period cells of a teacher, venue or class
// (or of the nil key: lessons without a teacher or venue). The cells enter themselves
// into the task's dictionaries, so the arrays go in first and leave last.
#include <QString>
#include <unordered_map>

#include "common/calendar_arrays.h"
#include "model/calendar.h"
#include "model/inst.h"

namespace hour_cells {

template <class E, class Hour, class WHour>
using THourMap = std::unordered_map<E *, THArray<Hour *>>;
template <class E, class WHour>
using TWHourMap = std::unordered_map<E *, TWArray<THArray<WHour *>>>;

template <class E, class Hour, class WHour>
void Destruct(E *Key, THourMap<E, Hour, WHour> &HMap, TWHourMap<E, WHour> &WHMap) noexcept {
  // Each cell clears its own slot: iterate over copies.
  if (auto it = WHMap.find(Key); it != WHMap.end()) {
    const TWArray<THArray<WHour *>> cells = it->second;
    for (const auto &row : cells)
      for (WHour *c : row) delete c;
  }
  if (auto it = HMap.find(Key); it != HMap.end()) {
    const THArray<Hour *> cells = it->second;
    for (Hour *c : cells) delete c;
  }
  WHMap.erase(Key);
  HMap.erase(Key);
}

// LinkW: the period cell's link to its week-period cells; LinkH: the week-period cell's
// link to its period cell. Cells built before a failure are freed again.
template <class E, class Hour, class WHour>
void Construct(E *Key, const QString &Routine, THourMap<E, Hour, WHour> &HMap,
               TWHourMap<E, WHour> &WHMap, void (Hour::*LinkW)(), void (WHour::*LinkH)()) {
  const TCalen &c = CurrentCalen(Routine);
  const int nw = c.NUM_W();
  const int nh = c.NUM_H();
  // A second build for the same key would leave the first cells unreachable.
  Destruct<E, Hour, WHour>(Key, HMap, WHMap);
  HMap[Key] = THArray<Hour *>(nh);
  TWArray<THArray<WHour *>> wa(nw);
  for (auto &row : wa) row.resize(nh);
  WHMap[Key] = std::move(wa);
  try {
    for (int h = 0; h < nh; ++h) new Hour(Key, h);
    for (int w = 0; w < nw; ++w)
      for (int h = 0; h < nh; ++h) new WHour(Key, w, h);
    for (Hour *p : HMap[Key]) (p->*LinkW)();
    for (auto &row : WHMap[Key])
      for (WHour *p : row) (p->*LinkH)();
  } catch (...) {
    Destruct<E, Hour, WHour>(Key, HMap, WHMap);
    throw;
  }
}

}  // namespace hour_cells
