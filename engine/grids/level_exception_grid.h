#pragma once
// TRG日节警戒例外表: the objects exempted from a level grid at each working day-period:
// a subject's subdivisions (科), a class group's classes (班) or a teacher group's
// teachers (师). Text form: "D1H0(一班,二班),D2H3(三班)".
#include <QString>
#include <vector>

#include "common/enums.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/marked_cells.h"

class TCourse;
class TBanGroup;
class TTeacherGroup;

class TRG日节警戒例外表 {
public:
  // An empty list per working day-period (the current calendar's), then ReadFromFNS
  // when fns is not empty. Master is the owner: a TCourse (科), TBanGroup (班) or
  // TTeacherGroup (师).
  TRG日节警戒例外表(TDim DIM, const QString &fns, TObjectRef Master);

  TDim DIM() const noexcept { return FDIM; }
  TObjectRef Master() const noexcept { return FMaster; }
  TCourse *MasterAsCourse() const { return static_cast<TCourse *>(FMaster); }
  TBanGroup *MasterAsBanGroup() const { return static_cast<TBanGroup *>(FMaster); }
  TTeacherGroup *MasterAsTeacherGroup() const { return static_cast<TTeacherGroup *>(FMaster); }
  const TGridShape &Shape() const noexcept { return FShape; }

  // Whether the cell has a list (it is a working day-period); raises
  // "TRG日节警戒例外表.CheckDHWork" outside the grid.
  bool CheckDHWork(int d, int h) const;
  // The cell's objects (none at a rest cell).
  std::vector<TObjectRef> GetDHVAsArray(int d, int h) const;
  bool CheckDH(int d, int h, std::vector<TObjectRef> &objs) const;
  // First removes each listed object not in objs, then appends each object of objs not
  // listed yet. A rest cell raises "TRG日节警戒例外表.SetDH".
  void SetDH(int d, int h, const std::vector<TObjectRef> &objs);
  // A rest cell, or adding a listed object, raises "TRG日节警戒例外表.DHAddObj";
  // removing an object that is not listed raises "TRG日节警戒例外表.DHRemoveObj".
  void DHAddObj(int d, int h, TObjectRef Obj);
  void DHRemoveObj(int d, int h, TObjectRef Obj);
  // Removes the object from every cell that lists it (a member leaves or is deleted).
  void Remove例外对象(TObjectRef Obj);

  void ReadFromFNS(const QString &fns);
  // Raises "TRG日节警戒例外表.SaveToFNS" when a listed name cannot be stored.
  QString SaveToFNS() const;

  // The cells whose list is not empty (d * H + h).
  const TMarkedCells &CheckedDHItems() const noexcept { return FCheckedDHItems; }
  TDH CellDH(int cell) const noexcept { return FShape.CellDH(cell); }

private:
  int WorkCell(int d, int h, const QString &routine) const;
  TObjectRef FNSToObj(const QString &name) const;

  TDim FDIM;
  TObjectRef FMaster;
  TGridShape FShape;
  std::vector<char> FWork;                          // [d * H + h] the cell has a list
  std::vector<std::vector<TObjectRef>> FDAHArray;   // [d * H + h] the listed objects
  TMarkedCells FCheckedDHItems;
};
