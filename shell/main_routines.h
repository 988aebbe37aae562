#pragma once
// The routines the main window's commands reach in the other subsystems, held in one
// replaceable table: the program uses the real ones, tests put recorders in their place.
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QWidget;
class TInst;
class TParket;
struct TExportUser;

struct TMainRoutines {
  // The settings dialogs by operation code 0..20.
  std::array<std::function<void(QWidget *)>, 21> Settings;
  std::function<void(QWidget *)> InstSetting;
  std::function<void(QWidget *)> NoRunTimes;
  std::function<bool(QWidget *, std::unique_ptr<TInst> &, bool &)> NewTaskWizard;
  std::function<bool(QWidget *, std::vector<TParket *> &, bool &)> PickParketsToArrange;
  std::function<bool(QWidget *, std::vector<TParket *> &)> PickParketsToUnarrange;
  std::function<bool(QWidget *, const QString &, const TExportUser &)> ExportTimetables;
  std::function<void(QWidget *, bool)> FreeBusyTeacherQuery;
  std::function<void(QWidget *)> TeacherLessonStats;
  std::function<void(QWidget *)> TeacherDayCounts;
  std::function<void(QWidget *)> TeacherPeriodCounts;
  std::function<void(QWidget *, bool)> AllBanTimetables;
  std::function<void(QWidget *, int, bool)> BanGroupTimetables;
  std::function<void(QWidget *, bool)> PickedBanTimetables;
  std::function<void(QWidget *, bool)> AllTeacherTimetables;
  std::function<void(QWidget *, int, bool)> TeacherGroupTimetables;
  std::function<void(QWidget *, bool)> PickedTeacherTimetables;
  std::function<void(QWidget *)> XLSExportOption;
  std::function<void(QWidget *)> ArchiveFullPolicy;
  std::function<void(QWidget *)> StorageLocation;
  std::function<void(QWidget *)> Storages;
  std::function<void(QWidget *)> About;
  // The save-file dialog: the chosen file with the extension, empty when cancelled.
  std::function<QString(QWidget *, const QString &Title, const QString &Dir, const QString &Name, const QString &Ext)>
      PickSaveFileName;
  // A save-file dialog that leaves the name as chosen and asks nothing about an existing
  // file: empty when cancelled.
  std::function<QString(QWidget *, const QString &Title, const QString &Preset, const QString &Filter)>
      PickRawSaveFileName;
  // The open-file dialog: the chosen file, empty when cancelled.
  std::function<QString(QWidget *, const QString &Title, const QString &Dir, const QString &Filter)> PickOpenFileName;
  // Hands a web address or a written file to the desktop.
  std::function<void(const QString &)> OpenUrl;

  // The real routines.
  static TMainRoutines Standard();
};

// The table in force.
TMainRoutines &MainRoutines();
