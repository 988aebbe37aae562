/*
 * Fills the cells where a class meets a course and reads them back as lesson blocks. Decide一周节数
 * stores the weekly counts of a kind, derives the double periods under the model's 常规节连模式 and
 * splits the lessons by run length. A cell enters the maps of its class and course once it has
 * lessons, and its destructor takes it out. TNTKBan::Get课型计划Array walks the cells of one class and
 * gathers their blocks into counted rows of course names, one name per week.
 */
#include "setup/ntk_cell.h"

#include <algorithm>
#include <array>

#include "common/zo_fault.h"
#include "setup/ntk_items.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

namespace {

TWTASInt ZeroWeeks(int W) { return TWTASInt::Create(W, {0}); }

int NtkWeekCount() { return TNTKO::Current().Timaking.F周数; }

}  // namespace

TNTKBCAbout::TNTKBCAbout(TNTKBan &ban, TNTKCourse &course) : Ban(&ban), Course(&course) {
  const TWTASInt zero = ZeroWeeks(NtkWeekCount());
  for (QType q : AllQTypes) {
    F一周节数[q] = zero;
    F二节连课次数[q] = zero;
    FNol[q].Fill(zero);
  }
}

// Each entry is erased only while it still points at this cell, so one that another cell has taken
// over stays. The class and course are reached through plain pointers and must outlive the cell.
TNTKBCAbout::~TNTKBCAbout() {
  if (FCoursub) {
    auto it = FCoursub->FBans.find(Ban);
    if (it != FCoursub->FBans.end() && it->second == this) FCoursub->FBans.erase(it);
  }
  if (FEntered) {
    auto b = Ban->FCourses.find(Course);
    if (b != Ban->FCourses.end() && b->second == this) Ban->FCourses.erase(b);
    auto c = Course->FBans.find(Ban);
    if (c != Course->FBans.end() && c->second == this) Course->FBans.erase(c);
  }
}

void TNTKBCAbout::Decide一周节数(QType Q, const std::vector<int> &counts) {
  TNTKO &M = TNTKO::Current();
  const int W = M.Timaking.F周数;
  // Both checks come before the first change, so a raise leaves the cell as it was.
  if (counts.size() != 1 && counts.size() != static_cast<size_t>(W))
    ZoRaise(u"TNTKBCAbout.Decide一周节数"_s);
  for (int n : counts)
    if (n < 0) ZoRaise(u"TNTKBCAbout.Decide一周节数"_s);

  // Stored first, because the Calc methods below read the counts from this field.
  F一周节数[Q] = TWTASInt::Create(W, counts);
  switch (M.常规节连模式) {
    case T常规节连模式::jlnm11: F二节连课次数[Q] = Calc二节连课次数_常规节连模式11(Q); break;
    case T常规节连模式::jlnm12: F二节连课次数[Q] = Calc二节连课次数_常规节连模式12(Q); break;
    case T常规节连模式::jlnm22: F二节连课次数[Q] = Calc二节连课次数_常规节连模式22(Q); break;
  }
  // A kind no day has two periods in a row for (a one-period early or evening stage)
  // keeps single lessons: a run there could never be placed.
  if (M.Timaking.LongestRunOf(Q) < 2) F二节连课次数[Q] = ZeroWeeks(W);
  // A double period uses up two lessons: 5 lessons with 2 doubles leave 1 single block and 2
  // blocks of two.
  FNol[Q][1] = F一周节数[Q] - F二节连课次数[Q] * 2;
  FNol[Q][2] = F二节连课次数[Q];
  FNol[Q][3] = ZeroWeeks(W);
  FNol[Q][4] = ZeroWeeks(W);

  // Once listed, a cell stays listed even if its counts later drop to 0.
  if (!FEntered && Check有课()) {
    Ban->FCourses[Course] = this;
    Course->FBans[Ban] = this;
    FEntered = true;
  }
}

void TNTKBCAbout::Decide一周节数Zero(QType Q) { Decide一周节数(Q, {0}); }

void TNTKBCAbout::Decide教师(const QStringList &names) {
  TNTKTeachers &teachers = TNTKO::Current().Teachers();
  for (const QString &name : names) {
    const QString upper = name.toUpper();
    TNTKTeacher *teacher = teachers.Find(upper);
    if (!teacher) teacher = teachers.Add(upper);
    // Appends, so a further call adds to the teachers already listed.
    FTeachers.append(teacher->Name);
  }
}

bool TNTKBCAbout::Check有课() const {
  return std::any_of(AllQTypes.begin(), AllQTypes.end(),
                     [this](QType q) { return F一周节数[q].Total != 0; });
}

bool TNTKBCAbout::Is自习() const { return Course->Name == u"自习"_s; }

TWTASInt TNTKBCAbout::Calc二节连课次数_常规节连模式11(QType Q) const {
  return ZeroWeeks(F一周节数[Q].Seprs.size());
}

TWTASInt TNTKBCAbout::Calc二节连课次数_常规节连模式12(QType Q) const {
  const TWTASInt &lessons = F一周节数[Q];
  const int W = lessons.Seprs.size();
  if (Is自习()) return ZeroWeeks(W);
  const int D = TNTKO::Current().Timaking.FQArray_WorkDayCount[Q];
  std::vector<int> doubles(static_cast<size_t>(W), 0);
  for (int w = 0; w < W; ++w) {
    const int n = lessons.Seprs[w];
    // Leaves the week at 0 and keeps the division below from a zero divisor.
    if (n <= 0 || D <= 0) continue;
    // With 5 days, 7 lessons give c = 1 and r = 2: only the two days with a second lesson form a
    // pair, so 2 doubles. 12 lessons give c = 2 and r = 2: each day has one pair and the third
    // lesson of two days stays single, so 5 doubles.
    const int c = n / D;
    const int r = n % D;
    doubles[static_cast<size_t>(w)] = D * (c / 2) + (c % 2 == 1 ? r : 0);
  }
  return TWTASInt::Create(W, doubles);
}

TWTASInt TNTKBCAbout::Calc二节连课次数_常规节连模式22(QType Q) const {
  const TWTASInt &lessons = F一周节数[Q];
  const int W = lessons.Seprs.size();
  if (Is自习()) return ZeroWeeks(W);
  std::vector<int> doubles(static_cast<size_t>(W), 0);
  // Pairs without regard to the days: 7 lessons make 3 doubles.
  for (int w = 0; w < W; ++w) doubles[static_cast<size_t>(w)] = std::max(lessons.Seprs[w], 0) / 2;
  return TWTASInt::Create(W, doubles);
}

// With nullptr the cell just leaves its present sub-course.
void TNTKBCAbout::JoinCoursub(TNTKCoursub *coursub) {
  if (FCoursub == coursub) return;
  if (FCoursub) FCoursub->FBans.erase(Ban);
  FCoursub = coursub;
  if (FCoursub) FCoursub->FBans[Ban] = this;
}

// ---- TNTKBan.Get课型计划Array ----

std::vector<TNTK课型计划Pair> TNTKBan::Get课型计划Array(QType Q, int L) const {
  if (L < 1 || L > 4) ZoRaise(u"TNTKBan.Get课型计划Array"_s);
  TNTKO &M = TNTKO::Current();
  const int W = M.Timaking.F周数;
  const int i = Index();
  std::vector<TNTK课型计划Pair> result;
  std::array<QStringList, 2> weekLists;  // courses of the extra lessons of week 0 and week 1

  for (int j = 0; j < M.Courses().Count(); ++j) {
    const QString &course = M.Courses().Items(j)->Name;
    const TWTASInt &B = M.BCAbouts(i, j).Nol()[Q][L];
    if (B.Total == 0) continue;
    int well = 0, sided = 0, sidedW = -1;
    B.CheckWellAndWSided(well, sided, sidedW);
    if (well != 0) {
      TWArray<QString> names(W);
      for (QString &n : names) n = course;
      result.push_back({names, well});
    }
    // Lessons that fall in one week only are set aside here, one entry per block, to be matched
    // with those of the other week.
    if (W == 2 && sidedW >= 0)
      for (int k = 0; k < sided; ++k) weekLists[static_cast<size_t>(sidedW)].append(course);
  }

  if (W == 2) {
    // Pairs the two lists by position, an empty name filling the shorter one. Lists A, A, B and C
    // give the rows (A, C), (A, empty) and (B, empty).
    const qsizetype n = std::max(weekLists[0].size(), weekLists[1].size());
    for (qsizetype k = 0; k < n; ++k) {
      TWArray<QString> pair(2);
      pair[0] = weekLists[0].value(k);
      pair[1] = weekLists[1].value(k);
      // Only neighbouring equal rows are merged, and the first row here is kept apart from those
      // of the every-week part.
      if (k != 0 && !result.empty() && result.back().first == pair) ++result.back().second;
      else result.push_back({pair, 1});
    }
  }
  return result;
}
