#pragma once
// The named items of the new-task wizard model and their collections: classes,
// courses, sub-courses and teachers. Items reach the one model through the global NTKO
// (setup/ntk_model.h); the model and its collections own them.
#include <QString>
#include <QStringList>
#include <unordered_map>
#include <utility>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/enums.h"
#include "common/rule_gate.h"
#include "common/uc_books.h"
#include "common/week_split.h"
#include "setup/ntk_collection.h"

class TNTKBCAbout;
class TNTKCourse;
class TNTKCoursub;

// One row of a class's lesson plan: the course of each week of the cycle (empty: no
// lesson in that week) and the number of lesson pieces.
using TNTK课型计划Pair = std::pair<TWArray<QString>, int>;

// A class.
class TNTKBan {
public:
  const QString Name;
  QString Xiao;    // campus name, empty when not given
  QString Grade;   // grade name, empty when not given
  QString Zhuren;  // head teacher's name, empty when not given
  bool Attached = false;  // the class settings sheet has listed the class
  DGType Priority;

  // Names of the custom class groups the class belongs to; mirrors their members.
  const QStringList &GroupsCustom() const noexcept { return FGroupsCustom; }
  // Course -> cell, holding only the cells that have lessons.
  const std::unordered_map<const TNTKCourse *, TNTKBCAbout *> &Courses() const noexcept {
    return FCourses;
  }

  int Index() const;
  // The cell of this class and the course.
  TNTKBCAbout &BcAbout(const TNTKCourse &course) const;
  void SetDefaultValue();
  void DecideGrade(const QString &name);
  void DecideXiao(const QString &name);
  void DecideZhuren(const QString &name);
  // Finds or creates the custom class group and makes the class a member.
  void AddGroupCustom(const QString &groupName);
  // Leaves the group; a group left without members is freed. Raises
  // "TNTKBan.RemoveGroupCustom" when the class is not a member of such a group.
  void RemoveGroupCustom(const QString &groupName);
  // Moves the class, with its row of cells, to the position by exchange, and marks it
  // attached. Raises "TNTKBan.AttachedMark" for a position outside the classes.
  void AttachedMark(int position);
  // The lesson plan rows of kind Q and run length L (1..4; others raise
  // "TNTKBan.Get课型计划Array").
  std::vector<TNTK课型计划Pair> Get课型计划Array(QType Q, int L) const;

private:
  friend class TNTKBans;
  friend class TNTKCollection<TNTKBan>;
  friend class TNTKBCAbout;
  friend class TNTKBanGroupCustom;
  TNTKBan(TNTKCollection<TNTKBan> &owner, const QString &name);
  ~TNTKBan();

  TNTKCollection<TNTKBan> &FOwner;
  QStringList FGroupsCustom;
  std::unordered_map<const TNTKCourse *, TNTKBCAbout *> FCourses;
};

class TNTKBans : public TNTKCollection<TNTKBan> {
public:
  TNTKBans() : TNTKCollection(QStringLiteral("TNTKBans")) {}
  // A new class with a row of new cells, one per course; a taken name raises
  // "TNTKBans.Add".
  TNTKBan *Add(const QString &name);
};

// A course (subject).
class TNTKCourse {
public:
  const QString Name;
  QString SimplestName;
  TUcCHAR UcCHAR;

  // Class -> cell, holding only the cells that have lessons.
  const std::unordered_map<const TNTKBan *, TNTKBCAbout *> &Bans() const noexcept { return FBans; }
  // The course's sub-courses in creation order (owned by the model's sub-courses).
  const std::vector<TNTKCoursub *> &Coursubs() const noexcept { return FCoursubs; }

  int Index() const;
  // The classes, in class order, whose cell of this course has lessons.
  std::vector<TNTKBan *> GetBans() const;
  bool CheckBans(std::vector<TNTKBan *> &classes) const;
  bool CheckBans() const;
  // The classes of the grade whose cell has lessons, in class order.
  bool CheckGradeBans(const QString &grade, std::vector<TNTKBan *> &classes) const;
  TNTKCoursub *AddCoursub(const QString &ext, const std::vector<TNTKBan *> &classes);
  void DecideCoursubs_NoGrade();
  void DecideCoursubs_Graded();
  bool Subdivided() const;

private:
  friend class TNTKCourses;
  friend class TNTKCoursubs;
  friend class TNTKCollection<TNTKCourse>;
  friend class TNTKBCAbout;
  friend class TNTKCoursub;
  TNTKCourse(TNTKCollection<TNTKCourse> &owner, const QString &name);
  ~TNTKCourse();
  // Sub-courses of the classes grouped by their weekly total of regular lessons: one
  // group gives one sub-course named singleExt, several give numbered ones.
  void AddGroupedCoursubs(const std::vector<TNTKBan *> &classes, const QString &singleExt);

  TNTKCollection<TNTKCourse> &FOwner;
  std::unordered_map<const TNTKBan *, TNTKBCAbout *> FBans;
  std::vector<TNTKCoursub *> FCoursubs;
};

class TNTKCourses : public TNTKCollection<TNTKCourse> {
public:
  TNTKCourses() : TNTKCollection(QStringLiteral("TNTKCourses")) {}
  // A new course with a new cell in every class's row. The school kind's knowledge book
  // gives its simplest name and characteristics; a non-empty simplestName replaces the
  // name found. A taken name raises "TNTKCourses.Add", a missing book
  // "TNTKO.SchoolKindUcBook".
  TNTKCourse *Add(const QString &name, const QString &simplestName);
};

// A sub-course: the unit of a course that one group of classes follows.
class TNTKCoursub {
public:
  TNTKCourse *const Course;
  const QString Ext;  // empty for a course that is not divided

  // The course name, plus "-" and Ext when Ext is not empty.
  static QString MakeName(const QString &courseName, const QString &ext);
  QString Name() const { return MakeName(Course->Name, Ext); }
  // Class -> cell of the classes that follow this sub-course.
  const std::unordered_map<const TNTKBan *, TNTKBCAbout *> &Bans() const noexcept { return FBans; }
  DGType Importance() const { return Course->UcCHAR.Importance; }
  TGH12Array<bool> GH12许可() const { return Course->UcCHAR.GH12; }
  bool LPE() const { return Course->UcCHAR.LPE; }

private:
  friend class TNTKCoursubs;
  friend class TNTKCollection<TNTKCoursub>;
  friend class TNTKBCAbout;
  TNTKCoursub(TNTKCollection<TNTKCoursub> &owner, TNTKCourse &course, const QString &ext);
  ~TNTKCoursub();

  TNTKCollection<TNTKCoursub> &FOwner;
  std::unordered_map<const TNTKBan *, TNTKBCAbout *> FBans;
};

class TNTKCoursubs : public TNTKCollection<TNTKCoursub> {
public:
  TNTKCoursubs() : TNTKCollection(QStringLiteral("TNTKCoursubs")) {}
  // Appends the sub-course to the course's list and moves the given classes' cells of the
  // course into it. A taken name raises "TNTKCoursubs.Add"; a class outside the model
  // raises "TNTKCoursubs.Add" before anything is created.
  TNTKCoursub *Add(TNTKCourse &course, const QString &ext, const std::vector<TNTKBan *> &classes);
};

// A teacher.
class TNTKTeacher {
public:
  const QString Name;
  bool Attached = false;  // the teacher settings sheet has listed the teacher
  DGType Priority;
  QString KJMSpecified;  // quick code
  TRuleGate RG有课口数多少;
  TRuleGate RG有课日数多少;
  TRuleGate RG有课日聚散;
  TRuleGate RG有课日课数尽量均衡;
  TRuleGate RG单日课数上限;
  TKArray<TRuleGate> RG单口课数上限;  // morning, afternoon
  TKArray<TRuleGate> RG单趟课数上限;  // morning, afternoon
  TRuleGate RG同嫌课量上限;
  TRuleGate RG一天之内不多口;
  TRuleGate RG一天之内不多强备课组;
  TRuleGate RG半天一天之内不多校;
  TRuleGate RG午饭从容;
  TRuleGate RG晚饭从容;

  // Names of the custom teacher groups the teacher belongs to; mirrors their members.
  const QStringList &GroupsCustom() const noexcept { return FGroupsCustom; }

  int Index() const;
  void SetDefaultValue();
  bool Check与科目重名() const;
  void AddGroupCustom(const QString &groupName);
  // Raises "TNTKTeacher.RemoveGroupCustom" when the teacher is not a member of such a group.
  void RemoveGroupCustom(const QString &groupName);
  // Exchanges the teacher with the one at the position and marks it attached. Raises
  // "TNTKTeacher.AttachedMark" for a position outside the teachers.
  void AttachedMark(int position);

private:
  friend class TNTKTeachers;
  friend class TNTKCollection<TNTKTeacher>;
  friend class TNTKTeacherGroupCustom;
  TNTKTeacher(TNTKCollection<TNTKTeacher> &owner, const QString &name);
  ~TNTKTeacher();

  TNTKCollection<TNTKTeacher> &FOwner;
  QStringList FGroupsCustom;
};

class TNTKTeachers : public TNTKCollection<TNTKTeacher> {
public:
  TNTKTeachers() : TNTKCollection(QStringLiteral("TNTKTeachers")) {}
  // A taken name raises "TNTKTeachers.Add".
  TNTKTeacher *Add(const QString &name);
};
