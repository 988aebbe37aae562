// The layout's cell text reads the current task's cells, so it lives with them.
#include "common/cell_content.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "model/ban.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// Reads the current task's FBans or FTeachers at btIndex, takes that owner's day-period cell and
// composes its entries into one text. A missing task, a bad index or another BTDIM raises.
QString T表详ViewCellContent::CalcCellText(TDim BTDIM, int btIndex, int d, int h) const {
  const QString routine = u"T表详ViewCellContent.CalcCellText"_s;
  if (!GInst) ZoRaise(routine);
  std::vector<TMainSub<QString>> entries;
  // Tests each index before using the next. Cells exist only at working day-periods, so any other
  // d and h raises instead of giving an empty text.
  auto cellAt = [&](auto &table) {
    if (!table.InBounds(d) || !table[d].InBounds(h) || !table[d][h]) ZoRaise(routine);
    return table[d][h];
  };
  if (BTDIM == TDim::班) {
    if (btIndex < 0 || btIndex >= static_cast<int>(GInst->FBans.size())) ZoRaise(routine);
    entries = cellAt(GInst->FBans[static_cast<size_t>(btIndex)]->FArrayDHours)->GetPicText_(*this);
  } else if (BTDIM == TDim::师) {
    if (btIndex < 0 || btIndex >= static_cast<int>(GInst->FTeachers.size())) ZoRaise(routine);
    entries = cellAt(GInst->FTeachers[static_cast<size_t>(btIndex)]->FArrayDHours)->GetPicText(*this);
  } else {
    ZoRaise(routine);
  }

  return ComposeCellText(entries);
}
