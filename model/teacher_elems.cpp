// The teacher's relation bookkeeping driven by its plan items, and the queries over
// them.
#include "model/teacher.h"

#include <algorithm>

#include "common/list_utils.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

// ---- relation records ----

void TTeacher::TAbout::AddElem(TElem *Elem) {
  // The record keeps its item list and its per-type sums in step. The sums are taken from the
  // item's counts as they stand now, and later changes arrive as differences.
  FElems.push_back(Elem);
  for (QType q : AllQTypes) F课节数[q] += Elem->F课节数[q].Total;
}

// Subtracts the item's present counts, so each change since it was added must have been reported.
// An item added with 4 periods and raised by 1 brings the sum to 5, and removal then takes 5 away
// and leaves 0.
void TTeacher::TAbout::RemoveElem(TElem *Elem) {
  for (QType q : AllQTypes) F课节数[q] -= Elem->F课节数[q].Total;
  RemoveFromList(FElems, Elem);
}

// Applies only the difference and does not check that the item belongs to this record. The caller
// picks the right records.
void TTeacher::TAbout::MNTDoOn_Elem一周课数Change(TElem *, QType Q, const TWTASInt &ChangeNUM) {
  F课节数[Q] += ChangeNUM.Total;
}

// ---- the teacher's own records ----

void TTeacher::AddCounts(TElem *Elem, int sign) {
  // Adds or takes back an item's periods according to sign. F课节数当作 counts only the types whose
  // setting is enabled: with 5 periods of an enabled type and 2 of a disabled one, Total moves by
  // 7 and F课节数当作 by 5. The two calls cancel out only if the setting is the same at both.
  const TInst &t = EntityTask(u"TTeacher.AddElem"_s);
  for (QType q : AllQTypes) {
    const int n = sign * Elem->F课节数[q].Total;
    F课节数.Seprs[q] += n;
    F课节数.Total += n;
    if (t.FQECSetting[q].Enabled_教师课量当作) F课节数当作 += n;
  }
}

// Returns the teacher's record for the grade, making it at the first need. The links in the
// grade's teacher list and in FTeacherGroups are added only with a new record, so further items of
// the same grade do not repeat them.
TTeacher::TGradeAbout *TTeacher::EnsureGradeAbout(TGrade *Grade) {
  TGradeAbout *a = nullptr;
  if (FGrades_About.TryGetValue(Grade, a)) return a;
  a = new TGradeAbout(Grade);
  FGrades_About.AddOrSetValue(Grade, a);
  Grade->FTeachers.push_back(this);
  if (Grade->FTeacherGroup) FTeacherGroups.push_back(Grade->FTeacherGroup);
  return a;
}

// Called after an item has left the record. While other items remain nothing changes; with the
// last one gone, the links made by EnsureGradeAbout are undone and the record is deleted.
void TTeacher::DropGradeAboutIfEmpty(TGrade *Grade) {
  TGradeAbout *a = nullptr;
  if (!FGrades_About.TryGetValue(Grade, a)) ZoRaise(u"TTeacher.GradeAbout"_s);
  if (!a->FElems.empty()) return;
  LeaveGroup(Grade->FTeacherGroup);
  RemoveFromList(Grade->FTeachers, this);
  FGrades_About.Remove(Grade);
  delete a;
}

TTeacher::TXiaoAbout *TTeacher::EnsureXiaoAbout(TXiao *Xiao) {
  TXiaoAbout *a = nullptr;
  if (FXiaos_About.TryGetValue(Xiao, a)) return a;
  a = new TXiaoAbout(Xiao);
  FXiaos_About.AddOrSetValue(Xiao, a);
  Xiao->FTeachers.push_back(this);
  return a;
}

void TTeacher::DropXiaoAboutIfEmpty(TXiao *Xiao) {
  TXiaoAbout *a = nullptr;
  if (!FXiaos_About.TryGetValue(Xiao, a)) ZoRaise(u"TTeacher.XiaoAbout"_s);
  if (!a->FElems.empty()) return;
  RemoveFromList(Xiao->FTeachers, this);
  FXiaos_About.Remove(Xiao);
  delete a;
}

// Beyond the plain record, this enters a coursub with FLPE in FCoursubsLPE, the list from which
// 战阵开场 builds the teaching groups. A void coursub brings no teacher group.
TTeacher::TCoursubAbout *TTeacher::EnsureCoursubAbout(TCoursub *Coursub) {
  TCoursubAbout *a = nullptr;
  if (FCoursubs_About.TryGetValue(Coursub, a)) return a;
  a = new TCoursubAbout(Coursub);
  FCoursubs_About.AddOrSetValue(Coursub, a);
  if (Coursub->FLPE) FCoursubsLPE.push_back(Coursub);
  Coursub->FTeachers.push_back(this);
  if (!Coursub->IsVoid() && Coursub->FTeacherGroup) FTeacherGroups.push_back(Coursub->FTeacherGroup);
  return a;
}

// Unlike the grade and campus versions, this also takes the item out of the record. IsVoid and
// FLPE must still answer as they did in EnsureCoursubAbout, otherwise the undone links would not
// match the ones made.
void TTeacher::DropCoursubAbout(TCoursub *Coursub, TElem *Elem) {
  TCoursubAbout *a = nullptr;
  if (!FCoursubs_About.TryGetValue(Coursub, a)) ZoRaise(u"TTeacher.CoursubAbout"_s);
  a->RemoveElem(Elem);
  if (!a->FElems.empty()) return;
  if (!Coursub->IsVoid()) LeaveGroup(Coursub->FTeacherGroup);
  RemoveFromList(Coursub->FTeachers, this);
  if (Coursub->FLPE) RemoveFromList(FCoursubsLPE, Coursub);
  FCoursubs_About.Remove(Coursub);
  delete a;
}

// Enters the item in the records of its grades, campuses, course and, if it has one, coursub, then
// in the totals. The item's own links must already be set, since they decide which records it
// joins.
void TTeacher::AddElem(TElem *Elem) {
  FElems.push_back(Elem);
  for (TGrade *g : Elem->FGrades) EnsureGradeAbout(g)->AddElem(Elem);
  for (TXiao *x : Elem->FXiaos) EnsureXiaoAbout(x)->AddElem(Elem);
  TCourse *c = Elem->FCourse;
  TCourseAbout *ca = nullptr;
  if (!FCourses_About.TryGetValue(c, ca)) {
    ca = new TCourseAbout(c);
    FCourses_About.AddOrSetValue(c, ca);
    c->FTeachers.push_back(this);
    if (c->FTeacherGroup) FTeacherGroups.push_back(c->FTeacherGroup);
  }
  ca->AddElem(Elem);
  if (Elem->FCoursub) EnsureCoursubAbout(Elem->FCoursub)->AddElem(Elem);
  AddCounts(Elem, +1);
}

// Undoes AddElem in reverse order. The item's links and counts must still be in place, because
// they tell which records to visit and how much to subtract. A missing record means the
// bookkeeping is broken, so it raises.
void TTeacher::RemoveElem(TElem *Elem) {
  AddCounts(Elem, -1);
  if (Elem->FCoursub) DropCoursubAbout(Elem->FCoursub, Elem);
  TCourse *c = Elem->FCourse;
  TCourseAbout *ca = nullptr;
  if (!FCourses_About.TryGetValue(c, ca)) ZoRaise(u"TTeacher.CourseAbout"_s);
  ca->RemoveElem(Elem);
  if (ca->FElems.empty()) {
    LeaveGroup(c->FTeacherGroup);
    RemoveFromList(c->FTeachers, this);
    FCourses_About.Remove(c);
    delete ca;
  }
  for (TXiao *x : Elem->FXiaos) {
    TXiaoAbout *a = nullptr;
    if (!FXiaos_About.TryGetValue(x, a)) ZoRaise(u"TTeacher.XiaoAbout"_s);
    a->RemoveElem(Elem);
    DropXiaoAboutIfEmpty(x);
  }
  for (TGrade *g : Elem->FGrades) {
    TGradeAbout *a = nullptr;
    if (!FGrades_About.TryGetValue(g, a)) ZoRaise(u"TTeacher.GradeAbout"_s);
    a->RemoveElem(Elem);
    DropGradeAboutIfEmpty(g);
  }
  RemoveFromList(FElems, Elem);
}

// Passes a change of one type's weekly count to each record that holds the item, then to the
// totals. Only the difference is used, never the item's own count, so this method does not depend
// on whether the item is already updated.
void TTeacher::MNTDoOn_Elem一周课数Change(TElem *Elem, QType Q, const TWTASInt &ChangeNUM) {
  for (TXiao *x : Elem->FXiaos) {
    TXiaoAbout *r = nullptr;
    if (!FXiaos_About.TryGetValue(x, r)) ZoRaise(u"TTeacher.XiaoAbout"_s);
    r->MNTDoOn_Elem一周课数Change(Elem, Q, ChangeNUM);
  }
  for (TGrade *g : Elem->FGrades) {
    TGradeAbout *r = nullptr;
    if (!FGrades_About.TryGetValue(g, r)) ZoRaise(u"TTeacher.GradeAbout"_s);
    r->MNTDoOn_Elem一周课数Change(Elem, Q, ChangeNUM);
  }
  TCourseAbout *ca = nullptr;
  if (!FCourses_About.TryGetValue(Elem->FCourse, ca)) ZoRaise(u"TTeacher.CourseAbout"_s);
  ca->MNTDoOn_Elem一周课数Change(Elem, Q, ChangeNUM);
  if (Elem->FCoursub) {
    TCoursubAbout *r = nullptr;
    if (!FCoursubs_About.TryGetValue(Elem->FCoursub, r)) ZoRaise(u"TTeacher.CoursubAbout"_s);
    r->MNTDoOn_Elem一周课数Change(Elem, Q, ChangeNUM);
  }
  F课节数.Seprs[Q] += ChangeNUM.Total;
  F课节数.Total += ChangeNUM.Total;
  if (EntityTask(u"TTeacher.MNTDoOn_Elem一周课数Change"_s).FQECSetting[Q].Enabled_教师课量当作)
    F课节数当作 += ChangeNUM.Total;
}

// The item already counts in the totals, so only the coursub record gains it. FCoursub must be set
// by now.
void TTeacher::MNTDoAfter_ElemCoursubSetup(TElem *Elem) {
  EnsureCoursubAbout(Elem->FCoursub)->AddElem(Elem);
}

// Must run while FCoursub still points to the old coursub.
void TTeacher::MNTDoBefore_ElemCoursubClear(TElem *Elem) { DropCoursubAbout(Elem->FCoursub, Elem); }

namespace {
// Plan items of the teacher that include the class and have no other class of its grade
// (campus): only those enter or leave the record when the class's grade (campus) changes.
template <class Pick>
std::vector<TElem *> ItemsAlone(const std::vector<TElem *> &elems, TBan *Ban, Pick sameGroup) {
  std::vector<TElem *> r;
  for (TElem *e : elems) {
    if (!CheckObjectInArray(Ban, e->FBans)) continue;
    int n = 0;
    // The class itself is counted too, so 1 means it stands alone. If an item has two classes of
    // one grade the count is 2: the item is in that grade's record through the other class and
    // must not be added or removed again.
    for (TBan *b : e->FBans)
      if (sameGroup(b)) ++n;
    if (n == 1) r.push_back(e);
  }
  return r;
}
}  // namespace

// FGrade must already hold the new grade. The teacher is expected to have an item with this class,
// since the record is made before the items are sought.
void TTeacher::MNTDoAfter_BanGradeSetup(TBan *Ban) {
  TGradeAbout *a = EnsureGradeAbout(Ban->FGrade);
  for (TElem *e : ItemsAlone(FElems, Ban, [Ban](TBan *b) { return b->FGrade == Ban->FGrade; }))
    a->AddElem(e);
}

// Runs while the class still has its old grade. The record is dropped only after the loop, so it
// stays valid while items are being removed.
void TTeacher::MNTDoBefore_BanGradeClear(TBan *Ban) {
  TGradeAbout *a = nullptr;
  if (!FGrades_About.TryGetValue(Ban->FGrade, a)) ZoRaise(u"TTeacher.GradeAbout"_s);
  for (TElem *e : ItemsAlone(FElems, Ban, [Ban](TBan *b) { return b->FGrade == Ban->FGrade; }))
    a->RemoveElem(e);
  DropGradeAboutIfEmpty(Ban->FGrade);
}

void TTeacher::MNTDoAfter_BanXiaoSetup(TBan *Ban) {
  TXiaoAbout *a = EnsureXiaoAbout(Ban->FXiao);
  for (TElem *e : ItemsAlone(FElems, Ban, [Ban](TBan *b) { return b->FXiao == Ban->FXiao; }))
    a->AddElem(e);
}

// Same order as for the grade: take out the items, then drop the record if nothing is left.
void TTeacher::MNTDoBefore_BanXiaoClear(TBan *Ban) {
  TXiaoAbout *a = nullptr;
  if (!FXiaos_About.TryGetValue(Ban->FXiao, a)) ZoRaise(u"TTeacher.XiaoAbout"_s);
  for (TElem *e : ItemsAlone(FElems, Ban, [Ban](TBan *b) { return b->FXiao == Ban->FXiao; }))
    a->RemoveElem(e);
  DropXiaoAboutIfEmpty(Ban->FXiao);
}

// ---- queries over the plan items ----

bool TTeacher::CheckBan(const TBan *Ban) const {
  for (TElem *e : FElems)
    if (CheckObjectInArray(Ban, e->FBans)) return true;
  return false;
}

bool TTeacher::CheckRes(const TRes *Res) const {
  for (TElem *e : FElems)
    for (const auto &rn : e->FResNeeds)
      if (rn.first == Res) return true;
  return false;
}

std::vector<TBan *> TTeacher::Get任课BanArray() const {
  std::vector<TBan *> r;
  for (TElem *e : FElems)
    for (TBan *b : e->FBans)
      if (!CheckObjectInArray(b, r)) r.push_back(b);
  return r;
}

// Gives the distinct class sets rather than the classes. Items for {A, B}, {A} and {A, B} yield
// two sets here, while Get任课BanArray yields A and B.
std::vector<std::vector<TBan *>> TTeacher::Get任课班级Objs() const {
  std::vector<std::vector<TBan *>> r;
  for (TElem *e : FElems) {
    bool listed = false;
    for (const auto &set : r)
      if (CheckObjectArraysSame(set, e->FBans)) listed = true;
    if (!listed) r.push_back(e->FBans);
  }
  return r;
}

// Appends to the caller's list without clearing it, and skips objects already there. Classes and
// resources share the list and are compared by address.
void TTeacher::GetKithObjs(std::vector<void *> &Items) const {
  auto add = [&Items](void *o) {
    if (std::find(Items.begin(), Items.end(), o) == Items.end()) Items.push_back(o);
  };
  for (TElem *e : FElems) {
    for (TBan *b : e->FBans) add(b);
    for (auto &rn : e->FResNeeds) add(rn.first);
  }
}
