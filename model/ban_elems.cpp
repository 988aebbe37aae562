// The class's bookkeeping of its plan items and the queries over them. Plan items live
// in their own unit; until it is part of the build no plan item can exist, the class's
// item list stays empty and only the queries are defined.
#include "model/ban.h"

#include <algorithm>

#include "common/list_utils.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/level_grid_ext.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

#if __has_include("model/elem.h")
#include "model/elem.h"

namespace {
// Removes every cell a subject specifies in a run-block table.
void ForgetCourse(TRG日节警戒表Ext &grid, TCourse *Course) {
  const TGridShape &s = grid.Shape();
  if (!grid.FindSpecified(Course)) return;
  for (int d = 0; d < s.D; ++d)
    for (int h = 0; h < s.H; ++h)
      if (grid.CourseDHGet(Course, d, h) != EType::eNull) grid.CourseDHSet(Course, d, h, EType::eNull);
}
}  // namespace

void TBan::RegistElem(TElem *Elem) {
  TCourse *c = Elem->FCourse;
  if (FCourses_About.Contains(c)) ZoRaise(u"TBan.RegistElem"_s);
  FElems.push_back(Elem);
  FCourses_About.AddOrSetValue(c, new TCourseAbout(Elem));
  c->FBans_Coursub[this] = Elem->FCoursub;
  if (Elem->FCoursub) Elem->FCoursub->FBans.push_back(this);
  for (TBanGroup *g : FBanGroups) g->IncCourse(c);
  for (QType q : AllQTypes) F课节数[q].Inc(Elem->F课节数[q]);
}

void TBan::UnregistElem(TElem *Elem) {
  TCourse *c = Elem->FCourse;
  for (QType q : AllQTypes) F课节数[q].Dec(Elem->F课节数[q]);
  for (TBanGroup *g : FBanGroups) g->DecCourse(c);
  for (int l = 1; l <= 4; ++l) ForgetCourse(*FRG指定时间不排节连个设[l], c);
  if (Elem->FCoursub) RemoveFromList(Elem->FCoursub->FBans, this);
  c->FBans_Coursub.erase(this);
  RemoveFromList(FElems, Elem);
  TCourseAbout *a = nullptr;
  if (FCourses_About.TryGetValue(c, a)) {
    FCourses_About.Remove(c);
    delete a;
  }
}

void TBan::MNTDoOn_Elem一周课数Change(TElem *, QType Q, const TWTASInt &ChangeNUM) {
  F课节数[Q].Inc(ChangeNUM);
}

void TBan::MNTDoBefore_ElemCoursubClear(TElem *Elem) {
  Elem->FCourse->FBans_Coursub[this] = nullptr;
  if (Elem->FCoursub) RemoveFromList(Elem->FCoursub->FBans, this);
}

void TBan::MNTDoAfter_ElemCoursubSetup(TElem *Elem) {
  if (Elem->FCoursub) Elem->FCoursub->FBans.push_back(this);
  Elem->FCourse->FBans_Coursub[this] = Elem->FCoursub;
}

bool TBan::CheckTeacher(const TTeacher *Teacher) const {
  for (TElem *e : FElems)
    if (CheckObjectInArray(Teacher, e->FTeachers)) return true;
  return false;
}

bool TBan::CheckRes(const TRes *Res) const {
  for (TElem *e : FElems)
    for (const auto &rn : e->FResNeeds)
      if (rn.first == Res) return true;
  return false;
}

bool TBan::QArray_Checked(QType q) const {
  for (TElem *e : FElems)
    if (e->F课节数[q].Total != 0) return true;
  return false;
}

std::vector<TTeacher *> TBan::GetTeachers() const {
  std::vector<TTeacher *> r;
  for (const auto &i : FCourses_About)
    for (TTeacher *t : i.second->Elem->FTeachers)
      if (!CheckObjectInArray(t, r)) r.push_back(t);
  return r;
}

std::vector<std::vector<TTeacher *>> TBan::Get任课教师Objs() const {
  std::vector<std::vector<TTeacher *>> r;
  for (TElem *e : FElems) {
    bool listed = false;
    for (const auto &set : r)
      if (CheckObjectArraysSame(set, e->FTeachers)) listed = true;
    if (!listed) r.push_back(e->FTeachers);
  }
  return r;
}

void TBan::GetKithObjs(std::vector<void *> &Items) const {
  auto add = [&Items](void *o) {
    if (std::find(Items.begin(), Items.end(), o) == Items.end()) Items.push_back(o);
  };
  for (TElem *e : FElems) {
    for (TTeacher *t : e->FTeachers) add(t);
    for (auto &rn : e->FResNeeds) add(rn.first);
  }
}

#else

// No plan item can exist without their unit: the item list is empty.
bool TBan::CheckTeacher(const TTeacher *) const { return false; }
bool TBan::CheckRes(const TRes *) const { return false; }
bool TBan::QArray_Checked(QType) const { return false; }
std::vector<TTeacher *> TBan::GetTeachers() const { return {}; }
std::vector<std::vector<TTeacher *>> TBan::Get任课教师Objs() const { return {}; }
void TBan::GetKithObjs(std::vector<void *> &) const {}

#endif

#if __has_include("engine/exclusions/cmx.h")
#include "engine/exclusions/cmx.h"
#include "engine/rules/rules_class.h"

QString TBan::TCourseAbout::CalcUOSofCmxRG(TCourse *OtherCourse) const {
  TCmx *const *p = mxCourses.Find(OtherCourse);
  if (!p) ZoRaise(u"TBan.TCourseAbout.CalcUOSofCmxRG"_s);
  const TCmx &x = **p;
  const int W = ReadCalCount(TCalCount::W);
  if (x.FCmxk == TCmxk::cmxk前后节次不相邻)
    return x.FRG.ToUOS(GateRule(GRU班级科目前后节次不相邻, u"TBan.TCourseAbout.CalcUOSofCmxRG"_s), W);
  return x.FRG.ToUOS(GateRule(GRU班级科目一天半天不相容, u"TBan.TCourseAbout.CalcUOSofCmxRG"_s), W);
}

#else

// No exclusive pair can exist without their unit: every record's pair map is empty.
QString TBan::TCourseAbout::CalcUOSofCmxRG(TCourse *) const {
  ZoRaise(u"TBan.TCourseAbout.CalcUOSofCmxRG"_s);
}

#endif
