#pragma once
// TNTKO: the in-memory model of the new-task wizard. The wizard fills it in a fixed
// order (calendar, account settings, overall plan, subdivision, settings and time-rule
// sheets); TInst.CreateNTK then builds the task from it. Exactly one model exists at a
// time, on the main thread, reachable through the global NTKO while it lives.
//
// Order matters: the school kind (and UcBook) before the first course, the period
// counts and rest times before any weekly count or table row, the mode before any weekly
// count, the subdivision after every cell has its counts.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "common/error2.h"
#include "common/school_kind.h"
#include "common/timaking.h"
#include "common/uc_books.h"
#include "setup/ntk_cell.h"
#include "setup/ntk_groups.h"
#include "setup/ntk_items.h"
#include "setup/ntk_tables.h"

class TNTKO {
public:
  // Becomes the current model first, then builds the timing record of the cycle kind and
  // days and the empty collections. Raises "TNTKO.Create" while another model exists.
  TNTKO(T012 NXH, const std::vector<QString> &dayTitles, const std::vector<QString> &dayIDs,
        int ddnum);
  // Frees tables, sub-courses, teachers, teacher groups, courses, classes, class groups
  // in that order, so each item still finds what it unregisters from; then is no longer
  // current.
  ~TNTKO();
  TNTKO(const TNTKO &) = delete;
  TNTKO &operator=(const TNTKO &) = delete;

  // The current model; raises "TNTKO.Current" when there is none.
  static TNTKO &Current();

  TSchoolKind SchoolKind = TSchoolKind::学前;
  TTimaking Timaking;
  T常规节连模式 常规节连模式 = T常规节连模式::jlnm11;
  float 班维权重 = 0;
  float 师维权重 = 0;
  float 资维权重 = 0;
  TQECSetting 补QECSetting;
  TQECSetting 早QECSetting;
  TQECSetting 晚QECSetting;
  // Name of the account's course knowledge book for SchoolKind, copied by the wizard with
  // the account's other settings of the school kind.
  QString UcBook;
  QStringList Grades;  // in order of first appearance
  QStringList Xiaos;   // in order of first appearance

  TNTKBans &Bans() const noexcept { return *FBans; }
  TNTKCourses &Courses() const noexcept { return *FCourses; }
  TNTKTeachers &Teachers() const noexcept { return *FTeachers; }
  TNTKCoursubs &Coursubs() const noexcept { return *FCoursubs; }
  TNTKBanGroupsCustom &BanGroupsCustom() const noexcept { return *FBanGroupsCustom; }
  TNTKTeacherGroupsCustom &TeacherGroupsCustom() const noexcept { return *FTeacherGroupsCustom; }
  TNTK班级指定时间预排课 &班级指定时间预排课() const noexcept { return *F班级指定时间预排课; }
  TNTK科目指定时间不排课 &科目指定时间不排课() const noexcept { return *F科目指定时间不排课; }
  TNTK班级指定时间不排课 &班级指定时间不排课() const noexcept { return *F班级指定时间不排课; }
  TNTK教师指定时间不排课 &教师指定时间不排课() const noexcept { return *F教师指定时间不排课; }

  // The cell of class i and course j; raises "TNTKO.BCAbouts" outside the collections.
  TNTKBCAbout &BCAbouts(int i, int j) const;

  void Decide常规节连模式(T常规节连模式 mode) { 常规节连模式 = mode; }
  bool Graded() const { return !Grades.isEmpty(); }
  // The book named UcBook in the global knowledge base; raises "TNTKO.SchoolKindUcBook"
  // when there is no knowledge base or no such book.
  const TUcBook &SchoolKindUcBook() const;

  // Names of the groups the task makes by itself; custom groups may not take them.
  bool CheckBanGroupNameInner(const QString &name) const;
  bool CheckTeacherGroupNameInner(const QString &name) const;
  // Whether the names the new task gives its classes, teachers and groups are free in
  // the task's shared name spaces: classes with class groups (every grade and campus has
  // one of its name, and "所有班级"), teachers with teacher groups (every subject, subject
  // subdivision and grade has one, and "所有教师", "班主任"). Else false with err naming
  // each name taken twice and what takes it.
  bool CheckSharedNames(TError2 &err) const;
  // Legal heads of the time-rule tables.
  bool CheckBanX合法(const QString &name) const;
  bool CheckCourseX合法(const QString &name) const;
  bool CheckTeacherX合法(const QString &name) const;

  // Whether the task built from the model can be saved and opened again, as far as the
  // model decides it: every day ID and title storable (CheckDayLabel), both half-days
  // with periods, and no kind of item (the groups the task makes by itself included)
  // past the KMaxEntityCount a task document holds. False with the first reason, in
  // Chinese. The task builder refuses such a model; the wizard and zotool check first.
  bool CheckWritable(QString &why) const;

private:
  friend class TNTKBan;
  friend class TNTKBans;
  friend class TNTKCourse;
  friend class TNTKCourses;
  friend class TNTKCoursubs;
  friend class TNTKBanGroupCustom;
  friend class TNTKTeacherGroupCustom;
  friend class TNTKTeacher;

  // [class index][course index], in the order of Bans and Courses. Declared before the
  // collections so that it outlives every item.
  std::vector<std::vector<std::unique_ptr<TNTKBCAbout>>> FBCAbouts;
  std::unique_ptr<TNTKBans> FBans;
  std::unique_ptr<TNTKCourses> FCourses;
  std::unique_ptr<TNTKTeachers> FTeachers;
  std::unique_ptr<TNTKCoursubs> FCoursubs;
  std::unique_ptr<TNTKBanGroupsCustom> FBanGroupsCustom;
  std::unique_ptr<TNTKTeacherGroupsCustom> FTeacherGroupsCustom;
  std::unique_ptr<TNTK班级指定时间预排课> F班级指定时间预排课;
  std::unique_ptr<TNTK科目指定时间不排课> F科目指定时间不排课;
  std::unique_ptr<TNTK班级指定时间不排课> F班级指定时间不排课;
  std::unique_ptr<TNTK教师指定时间不排课> F教师指定时间不排课;
};

// The current wizard model, nullptr when none exists.
extern TNTKO *NTKO;
