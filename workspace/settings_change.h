#pragma once
// The undo step of a settings command: the whole task as JSON text before and after its
// dialog, recorded as one kind-0 entry when the two texts differ. The main window runs
// its edit guard first and calls this with the dialog's entry routine.
#include <functional>

#include "workspace/task_op_guider.h"

// The current task's document as the history keeps it (not indented).
QString SettingsDocText();
// Runs Dialog between the two snapshots; true when an entry was recorded.
bool RecordSettingsDialog(TTaskOpGuider &Guider, T数维项目 Item, const std::function<void()> &Dialog);
