#include "setup/ntk_model.h"

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

TNTKO *NTKO = nullptr;

TNTKO::TNTKO(T012 NXH, const std::vector<QString> &dayTitles, const std::vector<QString> &dayIDs,
             int ddnum) {
  if (NTKO) ZoRaise(u"TNTKO.Create"_s);
  NTKO = this;
  try {
    Timaking = TTimaking::Create(NXH, ddnum, dayIDs, dayTitles);
    FBans = std::make_unique<TNTKBans>();
    FCourses = std::make_unique<TNTKCourses>();
    FTeachers = std::make_unique<TNTKTeachers>();
    FCoursubs = std::make_unique<TNTKCoursubs>();
    FBanGroupsCustom = std::make_unique<TNTKBanGroupsCustom>();
    FTeacherGroupsCustom = std::make_unique<TNTKTeacherGroupsCustom>();
    F班级指定时间预排课 = std::make_unique<TNTK班级指定时间预排课>();
    F科目指定时间不排课 = std::make_unique<TNTK科目指定时间不排课>();
    F班级指定时间不排课 = std::make_unique<TNTK班级指定时间不排课>();
    F教师指定时间不排课 = std::make_unique<TNTK教师指定时间不排课>();
  } catch (...) {
    NTKO = nullptr;
    throw;
  }
}

TNTKO::~TNTKO() {
  F教师指定时间不排课.reset();
  F班级指定时间不排课.reset();
  F科目指定时间不排课.reset();
  F班级指定时间预排课.reset();
  FCoursubs.reset();
  FTeachers.reset();
  FTeacherGroupsCustom.reset();
  FCourses.reset();
  FBans.reset();
  FBanGroupsCustom.reset();
  Xiaos.clear();
  Grades.clear();
  FBCAbouts.clear();
  if (NTKO == this) NTKO = nullptr;
}

TNTKO &TNTKO::Current() {
  if (!NTKO) ZoRaise(u"TNTKO.Current"_s);
  return *NTKO;
}

TNTKBCAbout &TNTKO::BCAbouts(int i, int j) const {
  if (i < 0 || static_cast<size_t>(i) >= FBCAbouts.size()) ZoRaise(u"TNTKO.BCAbouts"_s);
  const auto &row = FBCAbouts[static_cast<size_t>(i)];
  if (j < 0 || static_cast<size_t>(j) >= row.size()) ZoRaise(u"TNTKO.BCAbouts"_s);
  return *row[static_cast<size_t>(j)];
}

const TUcBook &TNTKO::SchoolKindUcBook() const {
  const TUcBook *book = GUcBooks ? GUcBooks->TryGetValue(UcBook) : nullptr;
  if (!book) ZoRaise(u"TNTKO.SchoolKindUcBook"_s);
  return *book;
}

bool TNTKO::CheckBanGroupNameInner(const QString &name) const {
  return name == u"所有班级"_s || Xiaos.contains(name) || Grades.contains(name);
}

bool TNTKO::CheckTeacherGroupNameInner(const QString &name) const {
  return name == u"所有教师"_s || name == u"班主任"_s || Grades.contains(name) ||
         Xiaos.contains(name) || FCourses->Contains(name);
}

bool TNTKO::CheckBanX合法(const QString &name) const {
  return CheckBanGroupNameInner(name) || FBanGroupsCustom->Contains(name) || FBans->Contains(name);
}

bool TNTKO::CheckCourseX合法(const QString &name) const {
  return FCourses->Contains(name) || FCoursubs->Contains(name);
}

bool TNTKO::CheckTeacherX合法(const QString &name) const {
  return CheckTeacherGroupNameInner(name) || FTeacherGroupsCustom->Contains(name) ||
         FTeachers->Contains(name);
}
