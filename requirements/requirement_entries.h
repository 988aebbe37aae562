#pragma once
// Entry routines of the requirement windows that are not available yet: each tells the
// user so and changes nothing (the pickers choose nothing).
#include <vector>

class QWidget;
class TParket;

void ShowXPattsEditor(QWidget *Owner);
// The pieces to arrange, and whether the others may be moved; false: nothing chosen.
bool TryPickParketsToArrange(QWidget *Owner, std::vector<TParket *> &Parkets, bool &MoveOthers);
bool TryPickParketsToUnarrange(QWidget *Owner, std::vector<TParket *> &Parkets);
