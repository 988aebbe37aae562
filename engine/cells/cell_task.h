#pragma once
// The current task and calendar as the hour cells reach them.
#include <QString>

#include "model/calendar.h"
#include "model/inst.h"
#include "common/list_utils.h"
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
}  // namespace cell_texts
