/*
 * Holds the wizard's calendar, items and rule tables in one global object and answers whether a
 * task can be built from them. The constructor publishes the object through NTKO before filling it
 * and the destructor withdraws it last, so code run in between can reach it through Current. The
 * name checks compare exact text against the collections and the grade and campus lists.
 * CheckSharedNames and CheckWritable leave the model unchanged; the first gathers the clashes into
 * one report, while the second stops at the first reason.
 */
#include "setup/ntk_model.h"

#include "common/zo_fault.h"
#include "model/document_sections.h"

using namespace Qt::StringLiterals;

namespace {

// What takes a name in one of the task's shared name spaces.
struct TNameUse {
  QString Name;
  QString Who;
};

// One line per name taken more than once, in the order of first use.
void AddSharedNameClashes(const std::vector<TNameUse> &uses, const QString &why, TError2 &err) {
  // QHash has no defined order, so this list keeps the order in which names first appear and makes
  // the report repeatable.
  QStringList order;
  QHash<QString, QStringList> who;
  for (const TNameUse &u : uses) {
    QStringList &w = who[u.Name];
    // An empty list means the name is new here. A class and a grade both called "高一" end as one
    // entry holding 班级 and 年级, which gives one line; a name with a single user gives none.
    if (w.isEmpty()) order.append(u.Name);
    w.append(u.Who);
  }
  for (const QString &n : order)
    if (who[n].size() > 1) err.AddDetail(u"“%1”同时是%2的名称（%3）"_s.arg(n, who[n].join(u'、'), why));
}

}  // namespace

TNTKO *NTKO = nullptr;

TNTKO::TNTKO(T012 NXH, const std::vector<QString> &dayTitles, const std::vector<QString> &dayIDs,
             int ddnum) {
  // Raised before NTKO is touched, so the existing model stays current.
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
    // A constructor that throws gets no destructor call, so the global must be cleared here.
    // Otherwise it would point at a dead object, and the next attempt to create a model would be
    // refused.
    NTKO = nullptr;
    throw;
  }
}

TNTKO::~TNTKO() {
  // The order matters, and NTKO still points here while items are torn down. unique_ptr::reset
  // stores nullptr before it deletes, so an item's destructor must not go through the model's
  // accessor for the collection being freed.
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
  // The sign is tested before the cast, since a negative index would turn into a huge unsigned
  // one. The column is checked against the length of its own row.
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

bool TNTKO::CheckSharedNames(TError2 &err) const {
  std::vector<TNameUse> bans, teachers;
  // The two lists are separate name spaces: a class and a teacher may share a name, but a class
  // and a grade may not. Grades appear in both lists because a grade names a class group and a
  // teacher group.
  for (const TNTKBan *b : *FBans) bans.push_back({b->Name, u"班级"_s});
  bans.push_back({u"所有班级"_s, u"全体班级组"_s});
  for (const QString &g : Grades) bans.push_back({g, u"年级"_s});
  for (const QString &x : Xiaos) bans.push_back({x, u"校区"_s});
  for (const TNTKBanGroupCustom *g : *FBanGroupsCustom) bans.push_back({g->Name, u"自定义班级组"_s});
  for (const TNTKTeacher *t : *FTeachers) teachers.push_back({t->Name, u"教师"_s});
  teachers.push_back({u"所有教师"_s, u"全体教师组"_s});
  teachers.push_back({u"班主任"_s, u"班主任组"_s});
  for (const QString &g : Grades) teachers.push_back({g, u"年级"_s});
  for (const TNTKCourse *c : *FCourses) teachers.push_back({c->Name, u"科目"_s});
  // An undivided course has a sub-course with an empty Ext whose name equals the course name.
  // Listing it would report a clash of the course with itself.
  for (const TNTKCoursub *cs : *FCoursubs)
    if (!cs->Ext.isEmpty()) teachers.push_back({cs->Name(), u"科目分型"_s});
  for (const TNTKTeacherGroupCustom *g : *FTeacherGroupsCustom) teachers.push_back({g->Name, u"自定义教师组"_s});
  TError2 found;
  AddSharedNameClashes(bans, u"每个年级、校区都有同名的班级组，班级与班级组不能重名"_s, found);
  AddSharedNameClashes(teachers, u"每个科目、科目分型、年级都有同名的教师组，教师与教师组不能重名"_s, found);
  // On success err is left as the caller passed it.
  if (found.DetailCount() == 0) return true;
  err = found;
  err.SetKeynote(u"以下名称重复，请修正后再建立任务"_s);
  return false;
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

bool TNTKO::CheckWritable(QString &why) const {
  const TTimaking &t = Timaking;
  for (int d = 0; d < t.Fddnum; ++d) {
    // CheckDayLabel's result is the reason for refusal, empty when the label is accepted. The
    // title is checked only if the ID passed, so the ID's reason is not overwritten.
    why = CheckDayLabel(t.FDayIDArray[d], u"第%1天的单字标识"_s.arg(d + 1));
    if (why.isEmpty()) why = CheckDayLabel(t.FDayTitleArray[d], u"第%1天的日次名称"_s.arg(d + 1));
    if (!why.isEmpty()) return false;
  }
  if (t.F一天节数M加A == 0 || t.F一天节数P加N == 0) {
    why = u"上半天和下半天都须有课节，请重新设定各时段的节数！"_s;
    return false;
  }
  // The task makes a teacher group of each subdivision with an extension of a divided
  // course, and a plan item of every class and course with lessons.
  qsizetype coursubGroups = 0;
  // Mirrors the teacher groups the task will make: a course divided into two sub-courses with an
  // Ext adds 2 here, an undivided one adds 0.
  for (const TNTKCourse *c : *FCourses)
    if (c->Subdivided())
      for (const TNTKCoursub *sub : c->Coursubs()) coursubGroups += sub->Ext.isEmpty() ? 0 : 1;
  qsizetype elems = 0;
  for (const TNTKBan *b : *FBans) elems += static_cast<qsizetype>(b->Courses().size());
  const struct {
    QString What;
    qsizetype Count;
  } kinds[] = {
      {u"校区"_s, Xiaos.size()},
      {u"年级"_s, Grades.size()},
      {u"科目"_s, FCourses->Count()},
      {u"教师"_s, FTeachers->Count()},
      {u"教师组（所有教师、班主任、各年级、各科目及分科目的教师组和自定义教师组）"_s,
       2 + Grades.size() + FCourses->Count() + coursubGroups + FTeacherGroupsCustom->Count()},
      {u"班级"_s, FBans->Count()},
      {u"班级组（所有班级、各年级、各校区的班级组和自定义班级组）"_s,
       1 + Grades.size() + Xiaos.size() + FBanGroupsCustom->Count()},
      {u"教学计划项（各班有课时的科目）"_s, elems},
  };
  // The limit itself is still accepted. Group totals include the built-in ones: 3 grades, 10
  // courses, 4 subdivisions and 1 custom group make 2 + 3 + 10 + 4 + 1 = 20 teacher groups.
  for (const auto &k : kinds)
    if (k.Count > KMaxEntityCount) {
      why = u"%1共 %2 个，超过一个任务能保存的 %3 个，请减少后再创建任务！"_s.arg(k.What).arg(k.Count).arg(KMaxEntityCount);
      return false;
    }
  why.clear();
  return true;
}
