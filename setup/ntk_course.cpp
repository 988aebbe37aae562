/*
 * Keeps the model's courses, the column of cells under each, and the sub-courses that divide a
 * course's classes. TNTKCourses::Add registers a course and appends a cell to every class's row,
 * so a course's list index is also its column; the destructor takes the column out again. The
 * DecideCoursubs methods group the classes that have lessons, by weekly total and in the graded
 * form by grade first, and pass each group to TNTKCoursubs::Add. They read the cells, so the
 * lesson counts must be set before.
 */
#include <utility>

#include "common/zo_fault.h"
#include "setup/ntk_items.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

// ---- TNTKCourse ----

TNTKCourse::TNTKCourse(TNTKCollection<TNTKCourse> &owner, const QString &name)
    : Name(name), FOwner(owner) {
  owner.Register(this, Name);
}

// Sub-courses point at their course, so they go first; then the column of cells, while
// the course is still listed; then the course itself.
TNTKCourse::~TNTKCourse() {
  TNTKO *M = NTKO;
  // Remove frees the sub-course, whose destructor takes it off FCoursubs; that is what ends the
  // loop.
  if (M && M->FCoursubs) {
    while (!FCoursubs.empty()) M->FCoursubs->Remove(FCoursubs.back());
  }
  if (M) {
    const int j = FOwner.IndexOf(this);
    for (auto &row : M->FBCAbouts)
      if (j >= 0 && static_cast<size_t>(j) < row.size()) row.erase(row.begin() + j);
  }
  FOwner.Unregister(this, Name);
}

int TNTKCourse::Index() const { return FOwner.IndexOf(this); }

// Asks the cells rather than a map of listed ones, since a cell stays listed after its counts drop
// to 0. The result follows the class list's order.
std::vector<TNTKBan *> TNTKCourse::GetBans() const {
  std::vector<TNTKBan *> r;
  for (TNTKBan *ban : TNTKO::Current().Bans())
    if (ban->BcAbout(*this).Check有课()) r.push_back(ban);
  return r;
}

bool TNTKCourse::CheckBans(std::vector<TNTKBan *> &classes) const {
  classes = GetBans();
  return !classes.empty();
}

bool TNTKCourse::CheckBans() const {
  std::vector<TNTKBan *> classes;
  return CheckBans(classes);
}

bool TNTKCourse::CheckGradeBans(const QString &grade, std::vector<TNTKBan *> &classes) const {
  classes.clear();
  for (TNTKBan *ban : TNTKO::Current().Bans())
    if (ban->Grade == grade && ban->BcAbout(*this).Check有课()) classes.push_back(ban);
  return !classes.empty();
}

TNTKCoursub *TNTKCourse::AddCoursub(const QString &ext, const std::vector<TNTKBan *> &classes) {
  return TNTKO::Current().Coursubs().Add(*this, ext, classes);
}

void TNTKCourse::AddGroupedCoursubs(const std::vector<TNTKBan *> &classes, const QString &singleExt) {
  // (weekly total of regular lessons, classes), in order of first appearance
  std::vector<std::pair<int, std::vector<TNTKBan *>>> groups;
  for (TNTKBan *ban : classes) {
    // Only the 正 kind decides the group. Classes with totals 5, 4, 5 form two groups: the first
    // and third class, then the second.
    const int total = ban->BcAbout(*this).一周节数()[QType::正].Total;
    auto it = groups.begin();
    while (it != groups.end() && it->first != total) ++it;
    if (it == groups.end()) groups.push_back({total, {ban}});
    else it->second.push_back(ban);
  }
  if (groups.empty()) return;
  if (groups.size() == 1) {
    AddCoursub(singleExt, groups.front().second);
    return;
  }
  // The number comes from the sub-courses the course already has, and each call adds one, so it
  // runs on across grades: if the first grade made 1 and 2, the next starts at 3. Restarting per
  // grade would raise on a taken name.
  for (const auto &group : groups)
    AddCoursub(QString::number(FCoursubs.size() + 1), group.second);
}

// Without subdivision one sub-course is made even if no class has lessons; with it, an empty class
// list makes none.
void TNTKCourse::DecideCoursubs_NoGrade() {
  if (!UcCHAR.Subdivide) {
    AddCoursub(QString(), GetBans());
    return;
  }
  AddGroupedCoursubs(GetBans(), QString());
}

void TNTKCourse::DecideCoursubs_Graded() {
  if (!UcCHAR.Subdivide) {
    AddCoursub(QString(), GetBans());
    return;
  }
  std::vector<std::pair<QString, std::vector<TNTKBan *>>> grades;
  for (const QString &grade : TNTKO::Current().Grades) {
    std::vector<TNTKBan *> classes;
    if (CheckGradeBans(grade, classes)) grades.push_back({grade, std::move(classes)});
  }
  // With a single grade its name would tell nothing apart, so the sub-course keeps the plain
  // course name. With several, a grade whose classes share one total takes the grade's name.
  if (grades.size() == 1) {
    AddGroupedCoursubs(grades.front().second, QString());
    return;
  }
  for (const auto &grade : grades) AddGroupedCoursubs(grade.second, grade.first);
}

bool TNTKCourse::Subdivided() const {
  return FCoursubs.size() > 1 || (FCoursubs.size() == 1 && !FCoursubs.front()->Ext.isEmpty());
}

// ---- TNTKCourses ----

TNTKCourse *TNTKCourses::Add(const QString &name, const QString &simplestName) {
  TNTKO &M = TNTKO::Current();
  // Only the model's own list has a column of cells per course.
  if (this != M.FCourses.get()) ZoRaise(u"TNTKCourses.Add"_s);
  CheckNameFree(name);
  QString found;
  TUcCHAR uc;
  M.SchoolKindUcBook().Query(name, found, uc);
  auto *course = new TNTKCourse(*this, name);
  // A name given by the caller wins over the one the book's query filled in.
  course->SimplestName = simplestName.isEmpty() ? found : simplestName;
  course->UcCHAR = uc;
  // The new course stands last in the list, so its cell goes to the end of each row.
  for (size_t i = 0; i < M.FBCAbouts.size(); ++i)
    M.FBCAbouts[i].push_back(
        std::make_unique<TNTKBCAbout>(*M.FBans->Items(static_cast<int>(i)), *course));
  return course;
}

// ---- TNTKCoursub ----

TNTKCoursub::TNTKCoursub(TNTKCollection<TNTKCoursub> &owner, TNTKCourse &course, const QString &ext)
    : Course(&course), Ext(ext), FOwner(owner) {
  owner.Register(this, Name());
}

TNTKCoursub::~TNTKCoursub() {
  // Without this a cell that outlives the sub-course would reach into freed memory in its own
  // destructor.
  for (auto &[ban, cell] : FBans)
    if (cell->FCoursub == this) cell->FCoursub = nullptr;
  auto &list = Course->FCoursubs;
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it == this) {
      list.erase(it);
      break;
    }
  }
  FOwner.Unregister(this, Name());
}

// Ext 2 under course X gives X-2. This full name is what must be unique in the list.
QString TNTKCoursub::MakeName(const QString &courseName, const QString &ext) {
  if (ext.isEmpty()) return courseName;
  return courseName + u'-' + ext;
}

// ---- TNTKCoursubs ----

TNTKCoursub *TNTKCoursubs::Add(TNTKCourse &course, const QString &ext,
                               const std::vector<TNTKBan *> &classes) {
  TNTKO &M = TNTKO::Current();
  // Everything that can be refused is checked before the sub-course is made, so no class has moved
  // when this raises.
  if (this != M.FCoursubs.get() || M.FCourses->IndexOf(&course) < 0) ZoRaise(u"TNTKCoursubs.Add"_s);
  for (const TNTKBan *ban : classes)
    if (M.FBans->IndexOf(ban) < 0) ZoRaise(u"TNTKCoursubs.Add"_s);
  CheckNameFree(TNTKCoursub::MakeName(course.Name, ext));
  auto *coursub = new TNTKCoursub(*this, course, ext);
  course.FCoursubs.push_back(coursub);
  // A class that followed another sub-course of this course leaves it here.
  for (TNTKBan *ban : classes) ban->BcAbout(course).JoinCoursub(coursub);
  return coursub;
}
