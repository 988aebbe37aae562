#pragma once
// TSchViewInfo: which timetable a workspace tab shows: the view kind, the dimension
// (classes, teachers or venues) and the object last viewed in each dimension.
#include <QString>
#include <vector>

#include "common/enums.h"
#include "workspace/cbtr_objects.h"

class TDHour;

struct TSchViewInfo {
  TViewKind ViewKind = TViewKind::总简;
  TViewDim ViewDIM = TDim::班;  // 班, 师 or 资
  TBan *ViewDIM班 = nullptr;
  TTeacher *ViewDIM师 = nullptr;
  TRes *ViewDIM资 = nullptr;
  TDHour *Focus = nullptr;

  // Master brief view of the classes; each dimension's first object of GInst.
  void InitDefault();
  // The remembered object of a dimension (nil for 科), or of ViewDIM.
  TCBTRObj GetViewDIMObj(TViewDim dim) const;
  TCBTRObj GetViewDIMObj() const { return GetViewDIMObj(ViewDIM); }
  // Sets the remembered object of its dimension (a class, teacher or venue; nil leaves
  // the dimension's field nil).
  void SetViewDIMObj(TViewDim dim, const TCBTRObj &obj);
  // Position of ViewDIM's object in GInst's list; −1 when it is nil.
  int GetViewDIMObjIndex() const;
  QString GetViewDIMObjName() const;
  // GInst's classes, teachers or venues for ViewDIM (or dim).
  std::vector<TCBTRObj> GetViewDIMObjs() const { return GetViewDIMObjsOf(ViewDIM); }
  static std::vector<TCBTRObj> GetViewDIMObjsOf(TViewDim dim);
  // The object at index in dim's list of GInst; nil when index is outside it.
  static TCBTRObj ObjAtIndex(TViewDim dim, int index);
  static int IndexOfObj(TViewDim dim, const TCBTRObj &obj);
};
