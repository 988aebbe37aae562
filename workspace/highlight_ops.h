#pragma once
// Highlighting one course, class, teacher or venue of the current task, named by its
// dimension and its index in the task's list of that kind, through the entities' own
// highlight operations; and the toggle the timetable cells' menus offer, recorded for
// undo.
#include "common/enums.h"
#include "model/entity.h"

class QWidget;
class TTaskOpGuider;

// The object of the task's list of that kind (科, 班, 师, 资) at Index; false when there
// is none.
bool HLCValid(TDim Dim, int Index);
QString HLCName(TDim Dim, int Index);
bool HLCChecked(TDim Dim, int Index);
TColor HLCColor(TDim Dim, int Index);
void HLCInstall(TDim Dim, int Index, TColor Color);
void HLCSet(TDim Dim, int Index, TColor Color);
void HLCClear(TDim Dim, int Index);

// A cell menu's highlight item: a highlighted object loses its highlight (recorded as
// tozo突显取消); another gets the colour the user picks (tozo突显设置), black refused
// with "请选择其它颜色!". True when the highlights changed.
bool ToggleHighlight(QWidget *Owner, TDim Dim, int Index, TTaskOpGuider &History);
