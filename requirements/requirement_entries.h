#pragma once
// Entry routines of the requirement windows that are not available yet: each tells the
// user so and changes nothing (the pickers choose nothing).
#include <vector>

#include "common/enums.h"

class QWidget;
class TParket;

void ShowCombinedClassesEditor(QWidget *Owner);
// Dim 班 or 师.
void ShowPreArrangeDialog(QWidget *Owner, TDim Dim);
// Dim 科, 班, 师 or 资, without a master object.
void ShowNoLessonTimesDialog(QWidget *Owner, TDim Dim);
void ShowXPattsEditor(QWidget *Owner);
void ShowRulesDialog(QWidget *Owner);
void ShowNoRunTimesDialog(QWidget *Owner);
// The pieces to arrange, and whether the others may be moved; false: nothing chosen.
bool TryPickParketsToArrange(QWidget *Owner, std::vector<TParket *> &Parkets, bool &MoveOthers);
bool TryPickParketsToUnarrange(QWidget *Owner, std::vector<TParket *> &Parkets);
