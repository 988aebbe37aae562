/*
 * Placeholder entry routines for the teacher queries and the class and teacher timetable reports.
 * Each ignores its arguments, which is why the parameters have no names, and passes control to one
 * shared helper that shows a notice.
 */
#include "output/ui/report_entries.h"

#include "common/notifier.h"

namespace report_entries {
// The single source of the notice, so the wording stays the same for every entry.
static void NotAvailable() { NotifyInfo(QStringLiteral("提示"), QStringLiteral("尚未提供")); }
}  // namespace report_entries

void ShowFreeBusyTeacherQuery(QWidget *, bool) { report_entries::NotAvailable(); }
void ShowTeacherLessonStats(QWidget *) { report_entries::NotAvailable(); }
void ShowTeacherDayCounts(QWidget *) { report_entries::NotAvailable(); }
void ShowTeacherPeriodCounts(QWidget *) { report_entries::NotAvailable(); }
void ReportAllBanTimetables(QWidget *, bool) { report_entries::NotAvailable(); }
void ReportBanGroupTimetables(QWidget *, int, bool) { report_entries::NotAvailable(); }
void ReportPickedBanTimetables(QWidget *, bool) { report_entries::NotAvailable(); }
void ReportAllTeacherTimetables(QWidget *, bool) { report_entries::NotAvailable(); }
void ReportTeacherGroupTimetables(QWidget *, int, bool) { report_entries::NotAvailable(); }
void ReportPickedTeacherTimetables(QWidget *, bool) { report_entries::NotAvailable(); }
