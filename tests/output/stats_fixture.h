#pragma once
// The small schools the statistics and query tests read: five days of one early, four
// morning, three afternoon and two evening periods, built through the model's operations
// into the current task (made current by a TFixtureTask).
#include <QString>
#include <vector>

#include "common/week_split.h"
#include "common/enums.h"

class TBan;
class TCourse;
class TElem;
class TGrade;
class TParket;
class TTeacher;

namespace stats_fixture {

struct TLessons {
  QType Q = QType::正;
  std::vector<int> PerWeek;  // lessons in each week of the cycle
};

struct TSchool {
  std::vector<TGrade *> Grades;    // 高一 高二
  std::vector<TBan *> Bans;        // 高一1班 (高一), 高二1班 (高二), 高一2班 (高一)
  std::vector<TCourse *> Courses;  // 语文 数学 英语 音乐
  std::vector<TTeacher *> Teachers;

  // A plan item of the course's first subdivision for those classes and teachers, with
  // its pieces (not placed) when Pieces. Lessons of one week only of two go into one-week
  // patterns, which cannot be placed alone: AddPiece pairs them.
  TElem *AddElem(TCourse *Course, const std::vector<TBan *> &Bans, const std::vector<TTeacher *> &Teachers,
                 const std::vector<TLessons> &Lessons, bool Pieces = true);
  // A one-period regular piece of the class: Week0's plan item in week 1, Week1's in week
  // 2 (nil: free that week).
  static TParket *AddPiece(TBan *Ban, TCourse *Week0, TCourse *Week1);
};

// The calendar, grades, classes, courses and the named teachers; no plan items yet.
TSchool BuildSchool(int Weeks, const std::vector<QString> &TeacherNames);
// Puts the piece at day d, period h (its first period); false when it cannot go there.
bool PlaceAt(TParket *Piece, int d, int h);
// Puts every waiting piece on its first free position where none of its teachers is busy.
int PlaceAll();

}  // namespace stats_fixture
