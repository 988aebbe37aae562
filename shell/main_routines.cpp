/*
 * Fills the table through which the window's commands reach dialogs, reports, file choosers and
 * the desktop. Standard builds a complete table, and MainRoutines hands out one shared copy by
 * reference, so a replaced entry takes effect for later callers. Entries whose functions fit the
 * slot are assigned directly, while lambdas fix an argument or look up the current task at the
 * time of the call.
 */
#include "shell/main_routines.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "common/basic_utils.h"
#include "common/notifier.h"
#include "output/exports.h"
#include "model/inst.h"
#include "output/ui/reporter.h"
#include "output/ui/teacher_day_counts.h"
#include "output/ui/teacher_period_counts.h"
#include "output/ui/teacher_query.h"
#include "output/ui/teacher_stats.h"
#include "requirements/blocked_runs_dialog.h"
#include "requirements/blocked_times_dialog.h"
#include "requirements/combined_lessons.h"
#include "requirements/distribution_lists.h"
#include "requirements/prearrange_dialog.h"
#include "requirements/rules_dialog.h"
#include "requirements/tmx_dialogs.h"
#include "requirements/xpatts_editor.h"
#include "requirements/zo_desk.h"
#include "setup/ui/ban_courses_editor.h"
#include "setup/ui/bans_editor.h"
#include "setup/ui/courses_editor.h"
#include "setup/ui/new_task_dialog.h"
#include "setup/ui/reses_editor.h"
#include "setup/ui/group_editors.h"
#include "setup/ui/teachers_editor.h"
#include "shell/inst_setting.h"
#include "shell/shell_dialogs.h"
#include "shell/storages_dialog.h"

using namespace Qt::StringLiterals;

// Every field gets a target here; calling an empty std::function throws std::bad_function_call, so
// a new field in the struct needs its line here too.
TMainRoutines TMainRoutines::Standard() {
  TMainRoutines r;
  // The position in this list is the operation code, so an entry must not be moved or inserted
  // without changing the codes. Codes 12 to 15, for example, open the same dialog for 科, 班, 师 and
  // 资. The array holds 21 entries, and a shorter list would compile but leave the last ones empty.
  r.Settings = {
      ShowDayLabelsDialog,
      ShowCoursesEditor,
      ShowBansEditor,
      ShowBanGroupsEditor,
      ShowTeachersEditor,
      ShowTeacherGroupsEditor,
      ShowResesEditor,
      [](QWidget *o) { ShowBanCoursesEditor(o, 0); },
      ShowCombinedClassesEditor,
      ShowTmxsEditor,
      [](QWidget *o) { ShowPreArrangeDialog(o, TDim::班); },
      [](QWidget *o) { ShowPreArrangeDialog(o, TDim::师); },
      [](QWidget *o) { ShowNoLessonTimesDialog(o, TDim::科); },
      [](QWidget *o) { ShowNoLessonTimesDialog(o, TDim::班); },
      [](QWidget *o) { ShowNoLessonTimesDialog(o, TDim::师); },
      [](QWidget *o) { ShowNoLessonTimesDialog(o, TDim::资); },
      ShowBistsCustomEditor,
      ShowTistsCustomEditor,
      ShowBistlsEditor,
      ShowXPattsEditor,
      ShowRulesDialog,
  };
  r.InstSetting = ShowInstSetting;
  r.NoRunTimes = [](QWidget *o) { ShowNoRunTimesDialog(o); };
  r.NewTaskWizard = RunNewTaskWizard;
  r.PickParketsToArrange = TryPickParketsToArrange;
  r.PickParketsToUnarrange = TryPickParketsToUnarrange;
  // The leading :: selects the free function; inside this struct the plain name would mean the
  // member being assigned.
  r.ExportTimetables = [](QWidget *o, const QString &f, const TExportUser &u) { return ::ExportTimetables(o, f, u); };
  r.FreeBusyTeacherQuery = ShowFreeBusyTeacherQuery;
  r.TeacherLessonStats = ShowTeacherLessonStats;
  r.TeacherDayCounts = ShowTeacherDayCounts;
  r.TeacherPeriodCounts = ShowTeacherPeriodCounts;
  r.AllBanTimetables = ReportAllBanTimetables;
  // The group is looked up in GInst when the command runs, not when the table is built, so i
  // counts within the task open at that moment. A task must be open and i must be a valid index,
  // as this entry checks neither; the teacher group entry below works the same way.
  r.BanGroupTimetables = [](QWidget *o, int i, bool w) { ReportBanGroupTimetables(o, GInst->FBanGroups.at(i), w); };
  r.PickedBanTimetables = ReportPickedBanTimetables;
  r.AllTeacherTimetables = ReportAllTeacherTimetables;
  r.TeacherGroupTimetables = [](QWidget *o, int i, bool w) {
    ReportTeacherGroupTimetables(o, GInst->FTeacherGroups.at(i), w);
  };
  r.PickedTeacherTimetables = ReportPickedTeacherTimetables;
  r.XLSExportOption = ShowXLSExportOptionDialog;
  r.ArchiveFullPolicy = ShowArchiveFullPolicyDialog;
  r.StorageLocation = ShowStorageLocationDialog;
  r.Storages = ShowStorages;
  r.About = ShowAboutBox;
  // Takes the extension without its dot: "xls" gives the filter "*.xls". A cancelled dialog
  // returns early, so that no extension is put on an empty name and callers can still recognise
  // the cancel.
  r.PickSaveFileName = [](QWidget *o, const QString &title, const QString &dir, const QString &name,
                          const QString &ext) {
    const QString chosen = QFileDialog::getSaveFileName(o, title, PickSaveFileNamePreset(dir, name, ext),
                                                        u"*."_s + ext);
    return chosen.isEmpty() ? QString() : PickSaveFileNameWithExt(chosen, ext);
  };
  // Qt's overwrite question is switched off here, so dealing with an existing file is left to the
  // caller.
  r.PickRawSaveFileName = [](QWidget *o, const QString &title, const QString &preset, const QString &filter) {
    return QFileDialog::getSaveFileName(o, title, preset, filter, nullptr, QFileDialog::DontConfirmOverwrite);
  };
  r.PickOpenFileName = [](QWidget *o, const QString &title, const QString &dir, const QString &filter) {
    return QFileDialog::getOpenFileName(o, title, dir, filter);
  };
  // The result of openUrl is dropped, so callers cannot learn whether the desktop opened the
  // address.
  r.OpenUrl = [](const QString &url) { QDesktopServices::openUrl(QUrl(url)); };
  return r;
}

// The table is built on the first call and lives until the program ends. Callers that change it
// change it for the whole program, so a temporary replacement has to be put back.
TMainRoutines &MainRoutines() {
  static TMainRoutines routines = TMainRoutines::Standard();
  return routines;
}
