/*
 * Guards that commands run on the current task GInst, along with the restart request and a file
 * time query. CheckHasCurrentInst has to come first: the other checks and the scene functions use
 * GInst without testing it for null. The restart is only noted in a flag here, to be read once the
 * message loop has ended.
 */
#include "shell/task_guards.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <exception>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/inst.h"
#include "shell/main_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace task_guards {
bool GRestartRequested = false;
void Tell(const QString &text) { NotifyInfo(u"提示"_s, text); }
}  // namespace task_guards

bool CheckHasCurrentInst() {
  if (GInst) return true;
  task_guards::Tell(u"当前没有任务实例！"_s);
  return false;
}

bool CheckNotTempAdjust() {
  if (!GInst->IsLSTZ()) return true;
  task_guards::Tell(u"当前为临时调整，无法进行有关操作！"_s);
  return false;
}

bool CheckInstLiving() {
  if (GInst->FLiving) return true;
  task_guards::Tell(u"当前任务处于休眠状态未激活，无法进行有关操作！"_s);
  return false;
}

bool EnsureSceneOpened() { return EnsureSceneOpenedChecked(true); }

bool EnsureSceneOpenedChecked(bool DialogIfNotOk) {
  // An open scene is accepted at once, without repeating the pre-checks. With DialogIfNotOk false,
  // the messages for exceptions caught below are left out and the caller learns of the failure
  // from the result alone.
  if (GInst->FThescened) return true;
  if (!GInst->CheckBefore战阵开场(DialogIfNotOk)) return false;
  try {
    GInst->战阵开场();
  } catch (const EZoFault &e) {
    if (DialogIfNotOk) task_guards::Tell(u"无法打开排课现场：%1"_s.arg(e.message()));
    return false;
  } catch (const std::exception &e) {
    if (DialogIfNotOk) task_guards::Tell(u"无法打开排课现场：%1"_s.arg(QString::fromUtf8(e.what())));
    return false;
  }
  return true;
}

// A true result means that the scene is closed, so a command that needs it after the edit has to
// open it again.
bool PrepareInstForEdit() {
  if (!CheckHasCurrentInst() || !CheckInstLiving()) return false;
  if (GStudioTab && !GStudioTab->Masked()) GStudioTab->doMaskOn();
  if (GInst->FThescened) GInst->战阵收场();
  return true;
}

void RestartApplication() {
  // Tabs are closed while the loop still runs; quit only asks the loop to end, and control returns
  // to the caller first.
  if (GMainForm) GMainForm->CloseAllInstTabs();
  task_guards::GRestartRequested = true;
  QCoreApplication::quit();
}

bool RestartRequested() { return task_guards::GRestartRequested; }

bool GetFileLocalTime(const QString &FileName, QDateTime &Time, QString &Error) {
  // Opening the file first gives a reason from errorString, which a bare QFileInfo query would not
  // provide.
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    Error = u"无法读取文件“%1”的时间：%2"_s.arg(FileName, f.errorString());
    return false;
  }
  Time = QFileInfo(f).lastModified().toLocalTime();
  if (!Time.isValid()) {
    Error = u"无法读取文件“%1”的时间。"_s.arg(FileName);
    return false;
  }
  return true;
}
