#pragma once
// What the edits of the random runs share: their results, random picks from the task's
// lists, and the settings step the main window wraps around each settings dialog. The
// edits themselves live in edit_ops*.cpp, one file per group of editors.
#include <QString>
#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/error2.h"
#include "model/inst.h"
#include "shell/task_guards.h"
#include "tests/workspace/edit_ops.h"
#include "tools/school_gen/school_gen.h"
#include "workspace/settings_change.h"

class TDHour;

namespace rand_edit_ops {

inline TEditResult Idle() { return {TEditOutcome::Idle, QString()}; }
inline TEditResult Refused(const QString &what, const TError2 &err) {
  return {TEditOutcome::Refused, what + u" → " + err.Text()};
}
inline TEditResult Done(const QString &what) { return {TEditOutcome::Done, what}; }

template <class T>
T *Pick(TGenRandom &r, const std::vector<T *> &list) {
  return list.empty() ? nullptr : list[static_cast<size_t>(r.Below(static_cast<int>(list.size())))];
}

template <class T>
T PickValue(TGenRandom &r, const std::vector<T> &list) {
  return list[static_cast<size_t>(r.Below(static_cast<int>(list.size())))];
}

// A random part of the list, in list order: each member with even odds, at least Least
// members when the list has them.
template <class T>
std::vector<T> PickSome(TGenRandom &r, const std::vector<T> &list, int Least = 0) {
  std::vector<T> chosen;
  for (const T &x : list)
    if (r.Below(2) == 0) chosen.push_back(x);
  while (static_cast<int>(chosen.size()) < std::min<int>(Least, static_cast<int>(list.size()))) {
    const T &x = PickValue(r, list);
    if (std::find(chosen.begin(), chosen.end(), x) == chosen.end()) chosen.push_back(x);
  }
  return chosen;
}

template <class T>
bool Holds(const std::vector<T> &list, const T &x) {
  return std::find(list.begin(), list.end(), x) != list.end();
}

int Weeks();
bool KindInCalendar(QType q);
QString KindText(QType q);
// A working day-period of the calendar (the boards take clicks on those only), or nil.
const TDHour *PickWorkCell(TGenRandom &r);
int DayOf(const TDHour *dh);
int HourOf(const TDHour *dh);
// Every name the task holds, of any kind (subjects, subdivisions, classes, class and
// teacher groups, teachers, venues, grades, campuses).
QStringList AllNames();
// A new name as a user types it: fresh, or now and then one the task already has, of
// this kind or of another.
QString TypedName(TEditWorld &W, TGenRandom &r, const QString &Stem);

// A settings edit as the main window runs its dialog: the tab masked and the scene closed
// first, the whole document before and after recorded as one undo step. An edit may run
// several in a row (one dialog after another); the document between two recorded steps
// is kept for the runner, which checks the undo of every step.
template <class F>
TEditResult SettingsEdit(TEditWorld &W, T数维项目 Item, F Edit) {
  if (!PrepareInstForEdit()) return Idle();
  W.Views->doMaskOn();
  const bool later = W.Recorded > W.RecordedAtStart;
  if (later) W.Between.push_back(GInst->SaveToJosn(false).dump());
  TEditResult result;
  if (RecordSettingsDialog(*W.Guider, Item, [&] { result = Edit(); })) ++W.Recorded;
  else if (later) W.Between.pop_back();
  return result;
}

// ---- the edits, by the editors that offer them ----

// plan editor: counts, runs, items, combined classes, plan copy
TEditResult CountChange(TEditWorld &, TGenRandom &);
TEditResult CountClimb(TEditWorld &, TGenRandom &);
TEditResult PlanCopy(TEditWorld &, TGenRandom &);
TEditResult Merge(TEditWorld &, TGenRandom &);
TEditResult Split(TEditWorld &, TGenRandom &);
TEditResult ItemNew(TEditWorld &, TGenRandom &);
TEditResult ItemDel(TEditWorld &, TGenRandom &);
TEditResult ItemTeacher(TEditWorld &, TGenRandom &);
TEditResult ItemVenue(TEditWorld &, TGenRandom &);
TEditResult ItemSubdivision(TEditWorld &, TGenRandom &);
TEditResult ItemGate(TEditWorld &, TGenRandom &);
TEditResult PlanCopyFeatures(TEditWorld &, TGenRandom &);
// combined-lesson patterns
TEditResult XPattNew(TEditWorld &, TGenRandom &);
TEditResult XPattCopies(TEditWorld &, TGenRandom &);
TEditResult XPattDel(TEditWorld &, TGenRandom &);
// basic data editors
TEditResult BanNew(TEditWorld &, TGenRandom &);
TEditResult BanDel(TEditWorld &, TGenRandom &);
TEditResult CourseNew(TEditWorld &, TGenRandom &);
TEditResult CourseDel(TEditWorld &, TGenRandom &);
TEditResult TeacherNew(TEditWorld &, TGenRandom &);
TEditResult TeacherDel(TEditWorld &, TGenRandom &);
TEditResult ResNew(TEditWorld &, TGenRandom &);
TEditResult ResDel(TEditWorld &, TGenRandom &);
TEditResult Rename(TEditWorld &, TGenRandom &);
TEditResult SubjectSettings(TEditWorld &, TGenRandom &);
TEditResult SubjectSubdivision(TEditWorld &, TGenRandom &);
TEditResult ClassSettings(TEditWorld &, TGenRandom &);
TEditResult TeacherSettings(TEditWorld &, TGenRandom &);
TEditResult VenueSettings(TEditWorld &, TGenRandom &);
TEditResult GroupNew(TEditWorld &, TGenRandom &);
TEditResult GroupMembers(TEditWorld &, TGenRandom &);
TEditResult GroupDel(TEditWorld &, TGenRandom &);
TEditResult DeleteUnplanned(TEditWorld &, TGenRandom &);
// requirement editors
TEditResult Blocked(TEditWorld &, TGenRandom &);
TEditResult BlockedException(TEditWorld &, TGenRandom &);
TEditResult Prearrange(TEditWorld &, TGenRandom &);
TEditResult PrearrangeException(TEditWorld &, TGenRandom &);
TEditResult ExclusiveTeachers(TEditWorld &, TGenRandom &);
TEditResult ExclusiveSubjects(TEditWorld &, TGenRandom &);
TEditResult Distribution(TEditWorld &, TGenRandom &);
TEditResult RuleSettings(TEditWorld &, TGenRandom &);
// the timetable
TEditResult Arrange(TEditWorld &, TGenRandom &);
TEditResult Unarrange(TEditWorld &, TGenRandom &);
TEditResult HandMove(TEditWorld &, TGenRandom &);
TEditResult LockOrUnlock(TEditWorld &, TGenRandom &);
TEditResult Undo(TEditWorld &, TGenRandom &);
TEditResult Redo(TEditWorld &, TGenRandom &);

}  // namespace rand_edit_ops
