#pragma once
// The current task and calendar as the hour cells reach them.
#include <QString>

#include "model/calendar.h"
#include "model/inst.h"
#include "common/zo_fault.h"

namespace cell_texts {
inline TInst &CellTask(const QString &routine) {
  if (!GInst) ZoRaise(routine);
  return *GInst;
}
// The week count of the current calendar; 1 when there is none (text queries only).
inline int CellWeekCount() {
  return GInst && GInst->FCalen ? GInst->FCalen->NUM_W() : 1;
}
// Removes the first occurrence of p; false when absent.
template <class T>
bool RemoveOne(std::vector<T *> &list, const T *p) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == p) {
      list.erase(it);
      return true;
    }
  return false;
}
}  // namespace cell_texts
