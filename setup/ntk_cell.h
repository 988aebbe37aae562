#pragma once
// The cell of one class and one course in the new-task wizard model: weekly lesson
// counts per lesson kind, the double periods the account's regular consecutive-lesson
// mode makes of them, the blocks per run length, and the teachers.
#include <QString>
#include <QStringList>
#include <vector>

#include "common/enums.h"
#include "common/week_split.h"

class TNTKBan;
class TNTKCourse;
class TNTKCoursub;

class TNTKBCAbout {
public:
  // A cell without lessons (every week 0) and without teachers, sized by the model's
  // week count.
  TNTKBCAbout(TNTKBan &ban, TNTKCourse &course);
  // Leaves the maps of its class, course and sub-course.
  ~TNTKBCAbout();
  TNTKBCAbout(const TNTKBCAbout &) = delete;
  TNTKBCAbout &operator=(const TNTKBCAbout &) = delete;

  TNTKBan *const Ban;
  TNTKCourse *const Course;
  // The sub-course the class follows in this course; nullptr until the course is
  // subdivided.
  TNTKCoursub *Coursub() const noexcept { return FCoursub; }
  const TQArray<TWTASInt> &一周节数() const noexcept { return F一周节数; }
  const TQArray<TWTASInt> &二节连课次数() const noexcept { return F二节连课次数; }
  // Blocks per lesson kind and run length 1..4.
  const TQArray<TLLLArray<TWTASInt>> &Nol() const noexcept { return FNol; }
  const QStringList &Teachers() const noexcept { return FTeachers; }

  // Sets the weekly counts of kind Q (one value for every week, or one per week) and the
  // double periods and blocks that follow. Raises "TNTKBCAbout.Decide一周节数" for a
  // negative count or another number of values.
  void Decide一周节数(QType Q, const std::vector<int> &counts);
  void Decide一周节数Zero(QType Q);
  // Upper-cases each name, finds or creates that teacher and lists it.
  void Decide教师(const QStringList &names);
  bool Check有课() const;

  TWTASInt Calc二节连课次数_常规节连模式11(QType Q) const;
  // Every working day of kind Q gets its even share, the remainder one more each, and
  // each day pairs its lessons. Without a working day of kind Q no lesson is paired.
  TWTASInt Calc二节连课次数_常规节连模式12(QType Q) const;
  TWTASInt Calc二节连课次数_常规节连模式22(QType Q) const;

private:
  friend class TNTKCoursubs;
  friend class TNTKCoursub;
  // Puts the cell under the sub-course, leaving any earlier one.
  void JoinCoursub(TNTKCoursub *coursub);
  bool Is自习() const;

  TNTKCoursub *FCoursub = nullptr;
  bool FEntered = false;  // listed in its class's Courses and its course's Bans
  TQArray<TWTASInt> F一周节数;
  TQArray<TWTASInt> F二节连课次数;
  TQArray<TLLLArray<TWTASInt>> FNol;
  QStringList FTeachers;
};
