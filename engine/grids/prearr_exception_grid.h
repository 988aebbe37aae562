#pragma once
// TRG预排例外表: the members of a class group (classes, 班) or teacher group (teachers,
// 师) exempted from the group's pre-arrangement, per week and working day-period.
// Text form: "D1H0(一班,二班|三班)" (week 0 | week 1 in a two-week cycle).
#include <QString>
#include <vector>

#include "common/enums.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/marked_cells.h"

class TRG预排例外表 {
public:
  // An empty list per week and working day-period (the current calendar's shape), then
  // ReadFromFNS when fns is not empty.
  TRG预排例外表(TBTDIM BT, const QString &fns = QString());

  TBTDIM BT() const noexcept { return FBT; }
  const TGridShape &Shape() const noexcept { return FShape; }

  // Raises "TRG预排例外表.CheckDHWork" outside the grid.
  bool CheckDHWork(int d, int h) const;
  // Per week, the cell's objects (none at a rest cell).
  std::vector<std::vector<TObjectRef>> GetDHWAArray(int d, int h) const;
  bool CheckDH(int d, int h, std::vector<std::vector<TObjectRef>> &arrays) const;
  // Per week: first removes each listed object not in the new array, then appends each
  // object of the new array not listed yet. A rest cell raises "TRG预排例外表.SetDH".
  void SetDH(int d, int h, const std::vector<std::vector<TObjectRef>> &arrays);
  // A rest cell, or a listed object, raises "TRG预排例外表.WDHAddObj"; an object that is
  // not listed raises "TRG预排例外表.WDHRemoveObj".
  void WDHAddObj(int w, int d, int h, TObjectRef Obj);
  void WDHRemoveObj(int w, int d, int h, TObjectRef Obj);
  void Remove例外对象(TObjectRef Obj);

  void ReadFromFNS(const QString &fns);
  // Raises "TRG预排例外表.SaveToFNS" when a listed name cannot be stored.
  QString SaveToFNS() const;
  std::vector<std::vector<TObjectRef>> FNSToDHWAArray(const QString &fns) const;
  QString DHWAArrayToFNS(const std::vector<std::vector<TObjectRef>> &arrays) const;

  // The cells whose list is not empty ((w * D + d) * H + h).
  const TMarkedCells &CheckedWDHItems() const noexcept { return FCheckedWDHItems; }
  void CellWDH(int cell, int &w, int &d, int &h) const noexcept { FShape.CellWDH(cell, w, d, h); }

private:
  int WorkCell(int w, int d, int h, const QString &routine) const;
  QString NamesToFNS(const std::vector<TObjectRef> &objs) const;

  TBTDIM FBT;
  TGridShape FShape;
  std::vector<char> FWork;                           // [d * H + h] the cell has lists
  std::vector<std::vector<TObjectRef>> FWADAHArray;  // [(w * D + d) * H + h]
  TMarkedCells FCheckedWDHItems;
};
