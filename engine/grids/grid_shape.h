#pragma once
// The calendar shape a time grid is sized by, read from the current task, and the
// pieces of the FNS notation that every grid shares: the day-period code, its reader
// and the rule that a name can be stored in the notation at all.
#include <QString>
#include <QStringList>

#include "common/day_cell.h"
#include "common/enums.h"

// An object a grid cell lists: a teacher, class or subdivision, as the grid's dimension
// says. Not owned; compared by identity.
using TObjectRef = void *;

struct TGridShape {
  int W = 1;  // weeks of the cycle
  int D = 0;  // days
  int H = 0;  // periods per day

  // The current task's calendar; raises routine without one.
  static TGridShape Current(const QString &routine);

  int DHCells() const noexcept { return D * H; }
  int WDHCells() const noexcept { return W * D * H; }
  bool InDH(int d, int h) const noexcept { return d >= 0 && d < D && h >= 0 && h < H; }
  bool InWDH(int w, int d, int h) const noexcept { return w >= 0 && w < W && InDH(d, h); }
  int DHCell(int d, int h) const noexcept { return d * H + h; }
  int WDHCell(int w, int d, int h) const noexcept { return (w * D + d) * H + h; }
  TDH CellDH(int cell) const noexcept { return TDH::Create(cell / H, cell % H); }
  void CellWDH(int cell, int &w, int &d, int &h) const noexcept {
    h = cell % H;
    d = (cell / H) % D;
    w = cell / (D * H);
  }
  // The current calendar's work flag of the cell; raises routine when the current
  // calendar no longer has this grid's shape.
  bool Work(int d, int h, const QString &routine) const;
};

// "D" + day + "H" + period, both decimal without leading zeros.
QString DHCode(int d, int h);

// Takes "D" + day and "H" + period off the front of s (the calendar's own readers:
// "TDay.LeftPickupDIndex", "THour.LeftPickupHIndex").
void LeftPickupDH(QString &s, int &d, int &h);

// Whether a name reads back from the notation: not empty and free of the notation's
// separators (",", "|", "&", ":", "(", ")", "_") and of blanks. The notation has no
// escaping, so a writer refuses a grid that holds any other name.
bool CheckFNSNameStorable(const QString &name);
// Raises routine when the name cannot be stored.
void RequireFNSName(const QString &name, const QString &routine);

// The name under which an object of the dimension is written: 科 a subdivision's
// extension, 班 a class name, 师 a teacher name. Any other dimension raises routine.
QString GridObjName(TDim dim, const TObjectRef obj, const QString &routine);

// The week parts of a cell value: cut at every "|" and every blank, empty parts kept.
QStringList SplitWeekParts(const QString &fns);
