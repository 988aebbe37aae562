#pragma once
// The main window's settings commands in tests: their menu captions by operation code,
// and the routine table that the dialogs are reached through, replaced for one test.
#include <QStringList>

#include "shell/main_routines.h"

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
