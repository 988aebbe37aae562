#pragma once
// Running a command of the main window as a click on its menu item or tool button does;
// the settings commands' captions by operation code; the routine table the commands
// reach their dialogs through, replaced for one test.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QString>
#include <QStringList>

#include "shell/main_form.h"
#include "shell/main_routines.h"

// The command's action must exist and be enabled (a failure otherwise); the window's
// events run after it.
inline void TriggerCommand(TMainForm &main, const QString &caption) {
  QAction *a = main.FindCommand(caption);
  ASSERT_NE(a, nullptr) << caption.toStdString();
  ASSERT_TRUE(a->isEnabled()) << caption.toStdString();
  a->trigger();
  QApplication::processEvents();
}

// The captions of the settings commands 0 to 20, in code order.
inline QStringList SettingsCommandCaptions() {
  using namespace Qt::StringLiterals;
  return {u"日次"_s, u"科目"_s, u"班级"_s, u"班级组"_s, u"教师"_s, u"教师组"_s, u"场地"_s,
          u"各班教学计划"_s, u"合班课"_s, u"互斥教师"_s, u"班级指定时间预排"_s,
          u"教师指定时间预排"_s, u"科目指定时间不排课"_s, u"班级指定时间不排课"_s,
          u"教师指定时间不排课"_s, u"场地指定时间不排课"_s, u"班级任意时间课数分布"_s,
          u"教师任意时间课数分布"_s, u"任意时间节连次数分布"_s, u"捆绑组合联排"_s,
          u"排课优化调节"_s};
}

// The standard routine table is put back when the scope ends.
class TRoutinesScope {
public:
  TRoutinesScope() : FSaved(MainRoutines()) {}
  ~TRoutinesScope() { MainRoutines() = FSaved; }
  TRoutinesScope(const TRoutinesScope &) = delete;
  TRoutinesScope &operator=(const TRoutinesScope &) = delete;

private:
  TMainRoutines FSaved;
};
