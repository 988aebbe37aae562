#pragma once
// What the placement model reaches through the current task: the task itself, its
// calendar, and the period and week-period cells of classes and teachers.
#include <QString>
#include <vector>

#include "common/list_utils.h"
#include "common/zo_fault.h"
#include "model/calendar.h"
#include "model/inst.h"

namespace placement {

inline TInst &Task(const QString &routine) {
  if (!GInst) ZoRaise(routine);
  return *GInst;
}

inline int WeekCount() { return GInst && GInst->FCalen ? GInst->FCalen->NUM_W() : 1; }

// The cell of a task table keyed by entity (nil included); raises routine when the entity
// has no cells or the index lies outside them.
template <class Map, class K>
auto HCell(Map &map, K *key, int h, const QString &routine) {
  auto it = map.find(key);
  if (it == map.end() || !it->second.InBounds(h)) ZoRaise(routine);
  return it->second[h];
}
template <class Map, class K>
auto WHCell(Map &map, K *key, int w, int h, const QString &routine) {
  auto it = map.find(key);
  if (it == map.end() || !it->second.InBounds(w) || !it->second[w].InBounds(h)) ZoRaise(routine);
  return it->second[w][h];
}

template <class T>
int IndexOf(const std::vector<T *> &list, const T *p) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == p) return static_cast<int>(i);
  return -1;
}

}  // namespace placement
