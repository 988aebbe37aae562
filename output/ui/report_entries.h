#pragma once
// Entry routines of the reports and queries that are not available yet: each tells the
// user so and changes nothing.
class QWidget;

void ShowFreeBusyTeacherQuery(QWidget *Owner, bool Busy);
void ShowTeacherLessonStats(QWidget *Owner);
void ShowTeacherDayCounts(QWidget *Owner);
void ShowTeacherPeriodCounts(QWidget *Owner);
void ReportAllBanTimetables(QWidget *Owner, bool WorkDaysOnly);
void ReportBanGroupTimetables(QWidget *Owner, int GroupIndex, bool WorkDaysOnly);
void ReportPickedBanTimetables(QWidget *Owner, bool WorkDaysOnly);
void ReportAllTeacherTimetables(QWidget *Owner, bool WorkDaysOnly);
void ReportTeacherGroupTimetables(QWidget *Owner, int GroupIndex, bool WorkDaysOnly);
void ReportPickedTeacherTimetables(QWidget *Owner, bool WorkDaysOnly);
