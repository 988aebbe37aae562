#pragma once
// "任务基本信息": the read-only summary of the current task's fixed frame (name, school
// kind, campuses, grades, cycle, periods per stage, breaks, good, best and disliked
// periods) with the day × period chart of the whole school's plan. Needs a current task
// with a calendar.
class QWidget;

void ShowInstSetting(QWidget *Owner);
