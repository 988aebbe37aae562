// The layout's cell text reads the current task's cells, so it lives with them.
#include "common/cell_content.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "model/ban.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

QString T表详ViewCellContent::CalcCellText(TDim BTDIM, int btIndex, int d, int h) const {
  const QString routine = u"T表详ViewCellContent.CalcCellText"_s;
  if (!GInst) ZoRaise(routine);
  std::vector<TMainSub<QString>> entries;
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

  const bool split = entries.size() == 2 && field1W;
  QString line1;
  if (split) {
    const QString &a = entries[0].Main;
    const QString &b = entries[1].Main;
    if (!a.isEmpty() && b.isEmpty()) line1 = u"单周"_s + a;
    else if (a.isEmpty() && !b.isEmpty()) line1 = u"双周"_s + b;
    else line1 = u"单周"_s + a + u"|"_s + u"双周"_s + b;
  } else {
    QStringList parts;
    for (const auto &e : entries) parts.append(e.Main);
    line1 = parts.join(u'|');
  }
  if (!field2Vis) return line1;
  QString line2;
  if (split) {
    const bool a = !entries[0].Main.isEmpty();
    const bool b = !entries[1].Main.isEmpty();
    if (a && !b) line2 = entries[0].Sub;
    else if (!a && b) line2 = entries[1].Sub;
    else line2 = entries[0].Sub + u"|"_s + entries[1].Sub;
  } else {
    QStringList parts;
    for (const auto &e : entries) parts.append(e.Sub);
    line2 = parts.join(u'|');
  }
  if (!line2.isEmpty()) line1 += u"\r\n"_s + line2;
  return line1;
}
