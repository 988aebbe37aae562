/*
 * Reaches a course, class, teacher or venue by dimension and index and applies the entity's own
 * highlight operation to it. OnObject picks the list, checks the index and hands the object to a
 * generic lambda, which works because the four kinds share the same method names. ToggleHighlight
 * builds on these and records the state before and after for undo.
 */
#include "workspace/highlight_ops.h"

#include "common/notifier.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "shell/color_dialog.h"
#include "shell/ui_helpers.h"
#include "workspace/task_op_guider.h"

using namespace Qt::StringLiterals;

namespace highlight_ops {

// Runs f on the object of that kind and index; raises for one the task lacks.
template <class F>
auto OnObject(TDim Dim, int Index, F &&f) {
  auto at = [Index](const auto &list) {
    if (Index < 0 || Index >= static_cast<int>(list.size())) ZoRaise(u"HLCObject"_s);
    return list[static_cast<size_t>(Index)];
  };
  switch (Dim) {
  case TDim::科: return f(at(GInst->FCourses));
  case TDim::班: return f(at(GInst->FBans));
  case TDim::师: return f(at(GInst->FTeachers));
  case TDim::资: return f(at(GInst->FReses));
  }
  ZoRaise(u"HLCObject"_s);
}

size_t ListSize(TDim Dim) {
  switch (Dim) {
  case TDim::科: return GInst->FCourses.size();
  case TDim::班: return GInst->FBans.size();
  case TDim::师: return GInst->FTeachers.size();
  case TDim::资: return GInst->FReses.size();
  }
  return 0;
}

}  // namespace highlight_ops

using highlight_ops::OnObject;

// Test here first when the index or the task is uncertain: the functions below use GInst without a
// null check and raise for an index outside the list.
bool HLCValid(TDim Dim, int Index) {
  return GInst && Index >= 0 && static_cast<size_t>(Index) < highlight_ops::ListSize(Dim);
}
QString HLCName(TDim Dim, int Index) {
  return OnObject(Dim, Index, [](auto *o) { return o->Name(); });
}
bool HLCChecked(TDim Dim, int Index) {
  return OnObject(Dim, Index, [](auto *o) { return o->HLCChecked(); });
}
TColor HLCColor(TDim Dim, int Index) {
  return OnObject(Dim, Index, [](auto *o) { return o->HLC(); });
}
void HLCInstall(TDim Dim, int Index, TColor Color) {
  OnObject(Dim, Index, [Color](auto *o) { o->HLCInstall(Color); });
}
void HLCSet(TDim Dim, int Index, TColor Color) {
  OnObject(Dim, Index, [Color](auto *o) { o->HLCSet(Color); });
}
void HLCClear(TDim Dim, int Index) {
  OnObject(Dim, Index, [](auto *o) { o->HLCClear(); });
}

// Only a real change reaches History; a cancelled colour dialog or a refused black returns false
// and records nothing.
bool ToggleHighlight(QWidget *Owner, TDim Dim, int Index, TTaskOpGuider &History) {
  // Taken before any change, because the undo record needs the whole highlight state from both
  // sides of the operation.
  const QString before = GInst->FHLC.WriteToJostring();
  if (HLCChecked(Dim, Index)) {
    HLCClear(Dim, Index);
    History.MakeAfterNewOperation(TTaskOPKind::tozo突显取消,
                                  TTaskOPChange_突显取消{{before, GInst->FHLC.WriteToJostring()}});
    return true;
  }
  QColor chosen(Qt::white);
  if (!PickColor(Owner, chosen)) return false;
  const TColor color = QColorToTColor(chosen);
  // Black has the value 0, which the highlight dialog also treats as no change.
  if (color == 0) {
    NotifyInfo(u"提示"_s, u"请选择其它颜色!"_s);
    return false;
  }
  HLCInstall(Dim, Index, color);
  History.MakeAfterNewOperation(TTaskOPKind::tozo突显设置,
                                TTaskOPChange_突显设置{{before, GInst->FHLC.WriteToJostring()}});
  return true;
}
