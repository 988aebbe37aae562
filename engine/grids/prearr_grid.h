#pragma once
// TRG预排表: the pre-arranged lessons of a class or teacher (or of a group of them) per
// week, day and period: a subject and/or the objects that teach it (teachers for a
// class, classes for a teacher). Text form: "D0H0:语文,D1H1:&王平,D3H2:语文|数学".
#include <QString>
#include <vector>

#include "common/enums.h"
#include "engine/engine_contract.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/marked_cells.h"

class TCourse;
class TWDHour;

// One cell of a pre-arrangement grid. The objects are teachers when the grid's
// dimension is 班 and classes when it is 师.
struct TWDHValue {
  TCourse *Course = nullptr;
  std::vector<TObjectRef> Obj;

  bool HavingCourse() const noexcept { return Course != nullptr; }
  bool HavingObj() const noexcept { return !Obj.empty(); }
  bool Having() const noexcept { return HavingCourse() || HavingObj(); }
  // Same course and the same set of objects (order ignored).
  bool CheckSameTo(const TCourse *vCourse, const std::vector<TObjectRef> &vObj) const;
  bool CheckSameTo(const TWDHValue &Another) const { return CheckSameTo(Another.Course, Another.Obj); }
  static bool CheckHavingCourseOrObj(const TCourse *vCourse, const std::vector<TObjectRef> &vObj) {
    return vCourse != nullptr || !vObj.empty();
  }
  void SetObj(const std::vector<TObjectRef> &Value) { Obj = Value; }
  void SetCourseObj(TCourse *vCourse, const std::vector<TObjectRef> &vObj) {
    Course = vCourse;
    Obj = vObj;
  }
  // The object names joined by "_" (teacher names for 班, class names for 师).
  // Raises "TWDHValue.ObjToFNS" for a name that the notation cannot store.
  QString ObjToFNS(TBTDIM BT) const;
  // "" (nothing), the course name, or course name (possibly empty) + "&" + ObjToFNS.
  // Raises "TWDHValue.ToFNS" for a course name that the notation cannot store.
  QString ToFNS(TBTDIM BT) const;
};
using PWDHValue = TWDHValue *;

class TRG预排表 {
public:
  using TWDHValue = ::TWDHValue;

  // All cells empty (the current calendar's shape), then ReadFromFNS when fns is not
  // empty.
  TRG预排表(TBTDIM BT, const QString &fns = QString());
  TRG预排表(const TRG预排表 &) = delete;
  TRG预排表 &operator=(const TRG预排表 &) = delete;

  TBTDIM BT() const noexcept { return FBT; }
  const TGridShape &Shape() const noexcept { return FShape; }

  // Cells outside the grid raise the routine's name ("TRG预排表.GetDH", …).
  std::vector<TWDHValue> GetDH(int d, int h) const;  // one copy per week
  bool CheckDH(int d, int h, std::vector<TWDHValue> &values) const;
  bool CheckWDH(int w, int d, int h, TCourse *&course, std::vector<TObjectRef> &objs) const;
  bool CheckWDH(const TWDHour *WDHour, TCourse *&course, std::vector<TObjectRef> &objs) const;
  bool CheckWDH(int w, int d, int h, const TWDHValue *&value) const;

  // values holds one value per week; a week whose cell differs is replaced.
  void SetDH(int d, int h, const std::vector<TWDHValue> &values);
  void WDHSet(int w, int d, int h, const std::vector<TObjectRef> &obj, TCourse *Course);
  void WDHSet(int w, int d, int h, const TWDHValue &value) { WDHSet(w, d, h, value.Obj, value.Course); }
  void WDHSetCourse(int w, int d, int h, TCourse *Course);
  void WDHSetObj(int w, int d, int h, const std::vector<TObjectRef> &Obj);

  // The primitive changes; each raises its own name when its precondition fails (see
  // the setters above, which never reach that).
  void WDHInstall(int w, int d, int h, TCourse *Course, const std::vector<TObjectRef> &Obj);
  void WDHUninstall(int w, int d, int h);
  void WDHInstallCourse(int w, int d, int h, TCourse *Course);
  void WDHUninstallCourse(int w, int d, int h);
  void WDHInstallObj(int w, int d, int h, const std::vector<TObjectRef> &Obj);
  void WDHUninstallObj(int w, int d, int h);

  // Before a subject is deleted: every cell holding it drops the subject (its objects
  // stay). Rest cells are cleared too, so that no cell keeps the deleted subject.
  void MNTDoBefore_CourseDel(const TCourse *Course);

  // Reads the whole text before changing any cell: a bad item raises and leaves the grid
  // as it was. An item code outside the calendar raises "TRG预排表.ReadFromFNS".
  void ReadFromFNS(const QString &fns);
  QString SaveToFNS() const;
  std::vector<TWDHValue> FNSToDHValue(const QString &fns) const;
  QString DHValueToFNS(const std::vector<TWDHValue> &values) const;
  void GetCourseObjFromFNS(const QString &fns, TCourse *&Course, std::vector<TObjectRef> &obj) const;

  // The cells that hold a course or objects ((w * D + d) * H + h), and the number of
  // cells that hold a course and that hold objects.
  const TMarkedCells &CheckedWDHItems() const noexcept { return FCheckedWDHItems; }
  int CourseCellCount() const noexcept { return FCourseCells; }
  int ObjCellCount() const noexcept { return FObjCells; }
  void CellWDH(int cell, int &w, int &d, int &h) const noexcept { FShape.CellWDH(cell, w, d, h); }

private:
  TWDHValue &At(int w, int d, int h, const QString &routine);
  const TWDHValue &At(int w, int d, int h, const QString &routine) const;
  // Keeps the marked set equal to the cells that hold something.
  void Remark(int cell, bool before);

  TBTDIM FBT;
  TGridShape FShape;
  std::vector<TWDHValue> FWADAHArray;  // [(w * D + d) * H + h], rest cells included
  TMarkedCells FCheckedWDHItems;
  int FCourseCells = 0;
  int FObjCells = 0;
};
