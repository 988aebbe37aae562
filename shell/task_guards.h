#pragma once
// The guards a command runs before it touches the current task, each showing its fixed
// message under "提示" and answering whether the command may go on; the restart used by
// re-login; and the last-write time of a file.
#include <QDateTime>
#include <QString>

// A task is open; otherwise "当前没有任务实例！".
bool CheckHasCurrentInst();
// Not a temporary adjustment; otherwise "当前为临时调整，无法进行有关操作！".
bool CheckNotTempAdjust();
// The task is activated; otherwise "当前任务处于休眠状态未激活，无法进行有关操作！".
bool CheckInstLiving();
// The scheduling scene is open, or opens after the task's pre-checks (which, with
// DialogIfNotOk, show what fails). Expect an open task.
bool EnsureSceneOpened();
bool EnsureSceneOpenedChecked(bool DialogIfNotOk);
// The guard of every settings edit: an open, activated task; masks the current tab and
// closes the scene.
bool PrepareInstForEdit();
// Asks the program to end and start again once its message loop has ended (after the
// open tabs are closed); the new process runs the whole start-up, the login included.
void RestartApplication();
// Set by RestartApplication, read by the program's main routine after the loop ends.
bool RestartRequested();
// The file's last-write time in local time. False with the reason when the file cannot
// be opened for reading (no zero date standing in for a time).
bool GetFileLocalTime(const QString &FileName, QDateTime &Time, QString &Error);
