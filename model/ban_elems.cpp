// The class's bookkeeping of its plan items and the queries over them.
#include "model/ban.h"

#include <algorithm>

#include "common/list_utils.h"
#include "engine/exclusions/cmx.h"
#include "engine/grids/grid_shape.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/rules/rules_class.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// A class holds at most one plan item per subject; a second one raises before anything has
// changed. UnregistElem must undo what is added here, so a new step in one needs its counterpart
// in the other.
void TBan::RegistElem(TElem *Elem) {
  TCourse *c = Elem->FCourse;
  if (FCourses_About.Contains(c)) ZoRaise(u"TBan.RegistElem"_s);
  FElems.push_back(Elem);
  FCourses_About.AddOrSetValue(c, new TCourseAbout(Elem));
  // The entry is made even when the item has no coursub: the key says that the class has the
  // subject, the value may be null.
  c->FBans_Coursub[this] = Elem->FCoursub;
  if (Elem->FCoursub) Elem->FCoursub->FBans.push_back(this);
  for (TBanGroup *g : FBanGroups) g->IncCourse(c);
  for (QType q : AllQTypes) F课节数[q].Inc(Elem->F课节数[q]);
}

// The item must still carry its subject, coursub and period counts, because they tell what to take
// back from the class totals, the groups and the coursub's class list.
void TBan::UnregistElem(TElem *Elem) {
  TCourse *c = Elem->FCourse;
  for (QType q : AllQTypes) F课节数[q].Dec(Elem->F课节数[q]);
  for (TBanGroup *g : FBanGroups) g->DecCourse(c);
  for (int l = 1; l <= 4; ++l) ForgetSpecifiedCourse(*FRG指定时间不排节连个设[l], c);
  if (Elem->FCoursub) RemoveFromList(Elem->FCoursub->FBans, this);
  c->FBans_Coursub.erase(this);
  RemoveFromList(FElems, Elem);
  // The class's exclusive pairs of the subject are filed in the relation records (the
  // subject's own and the other subject's): they go before the record does.
  std::vector<TCmx *> pairs = FCmx1s;
  // The pairs are gathered in a separate vector because a deleted pair leaves the class's own
  // lists, which would upset a loop running over them.
  pairs.insert(pairs.end(), FCmx23s.begin(), FCmx23s.end());
  for (TCmx *x : pairs)
    if (x->Course1() == c || x->Course2() == c) delete x;
  TCourseAbout *a = nullptr;
  if (FCourses_About.TryGetValue(c, a)) {
    // Taken out of the map before the delete, so the map never holds a pointer to a freed record.
    FCourses_About.Remove(c);
    delete a;
  }
}

// ChangeNUM is the difference, not the new count. Skipping this call would leave the class total
// wrong after UnregistElem subtracts the item's current counts.
void TBan::MNTDoOn_Elem一周课数Change(TElem *, QType Q, const TWTASInt &ChangeNUM) {
  F课节数[Q].Inc(ChangeNUM);
}

// Call this while the item still points to its old coursub. The map entry is set to null and not
// erased, since the class keeps the subject.
void TBan::MNTDoBefore_ElemCoursubClear(TElem *Elem) {
  Elem->FCourse->FBans_Coursub[this] = nullptr;
  if (Elem->FCoursub) RemoveFromList(Elem->FCoursub->FBans, this);
}

// Call this once the item points to its new coursub; a null one only resets the map entry.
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

// Items taught by {A, B}, {B, A} and {A} give two sets, {A, B} and {A}; the first spelling found
// is the one kept.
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

// Items is added to, not cleared, and objects the caller already put there are not repeated. The
// pointers lose their type, so teachers and venues can be told apart only by address.
void TBan::GetKithObjs(std::vector<void *> &Items) const {
  auto add = [&Items](void *o) {
    if (std::find(Items.begin(), Items.end(), o) == Items.end()) Items.push_back(o);
  };
  for (TElem *e : FElems) {
    for (TTeacher *t : e->FTeachers) add(t);
    for (auto &rn : e->FResNeeds) add(rn.first);
  }
}


QString TBan::TCourseAbout::CalcUOSofCmxRG(TCourse *OtherCourse) const {
  TCmx *const *p = mxCourses.Find(OtherCourse);
  if (!p) ZoRaise(u"TBan.TCourseAbout.CalcUOSofCmxRG"_s);
  const TCmx &x = **p;
  const int W = ReadCalCount(TCalCount::W);
  // The kind selects the rule that words the gate; a pair not of the adjacent-period kind is
  // worded by the day and half-day rule.
  if (x.FCmxk == TCmxk::cmxk前后节次不相邻)
    return x.FRG.ToUOS(GateRule(GRU班级科目前后节次不相邻, u"TBan.TCourseAbout.CalcUOSofCmxRG"_s), W);
  return x.FRG.ToUOS(GateRule(GRU班级科目一天半天不相容, u"TBan.TCourseAbout.CalcUOSofCmxRG"_s), W);
}
