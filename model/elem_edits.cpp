// The plan item's edits besides its counts: venue needs, teachers, the subdivision,
// creation of a single-class item, deletion, and the hooks by which it follows its
// classes' grade and campus. Each tells its dependants in a fixed order: the patterns
// and their pieces, the distributions, the classes, teachers and venues.
#include <cstdint>

#include "common/list_utils.h"
#include "engine/cells/res_cells.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/edit_guard.h"
#include "model/elem.h"
#include "model/entity_room.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

// Raises while the task's FThescened is set and passes when no task is open. The edits call it
// before they touch anything, so a refusal leaves the item unchanged.
void RequireSceneClosed(const QString &routine) {
  if (GInst && GInst->FThescened) ZoRaise(routine);
}

namespace elem_edits {

// Each pattern of the item: kind by kind, in list order (a copy: hooks may file and
// unfile the pattern elsewhere).
template <class F>
void ForEachPatt(TElem *e, F f) {
  // The copy also fixes which patterns are visited: one that f adds is not reached, and f must not
  // free a pattern whose turn is still to come.
  for (QType q : AllQTypes)
    for (TPatt *p : std::vector<TPatt *>(e->FPatts[q])) f(p);
}

// Each week-period link of the item in every placed piece of its patterns.
template <class F>
void ForEachPlacedLink(TElem *e, F f) {
  // A piece may hold links of several items, so only those filed under this one are taken, and
  // links without a week-period are passed over. The settled pieces are walked without a copy, so
  // f must not settle or unsettle any.
  ForEachPatt(e, [e, &f](TPatt *p) {
    for (TParket *pk : p->FSettledParkets)
      if (const auto *links = pk->FElems_.Find(e))
        for (TParketElemWHour *link : *links)
          if (link->FWDHour) f(link);
  });
}

// Finds the venue's cell by the week, day and hour indexes and raises if an index is out of bounds
// or the slot is empty, so callers never receive null. MNT_场地Add also uses it purely as a test.
TResWDHour *ResCellOf(const TRes *Res, const TWDHour *WDHour, const QString &routine) {
  const int w = WDHour->Week->Index, d = WDHour->Day->Index, h = WDHour->Hour->Index;
  const auto &t = Res->FArrayWDHours;
  if (!t.InBounds(w) || !t[w].InBounds(d) || !t[w][d].InBounds(h) || !t[w][d][h]) ZoRaise(routine);
  return t[w][d][h];
}

bool NeedsRes(const TElem *e, const TRes *Res) {
  for (const auto &need : e->FResNeeds)
    if (need.first == Res) return true;
  return false;
}

bool SharesBan(const std::vector<TBan *> &bans, const TElem *e) { return CheckListsIntersect(bans, e->FBans); }

}  // namespace elem_edits

using namespace elem_edits;

// ---- venue needs

void TElem::MNT_场地Add(TRes *Res, int RPNum) {
  const QString routine = u"TElem.MNT_场地Add"_s;
  RequireSceneClosed(routine);
  // The upper limit exists because the number is stored as int16_t. A venue the item already needs
  // is refused: its number is changed through MNT_场地RPNumChange.
  if (!Res || NeedsRes(this, Res) || RPNum < 1 || RPNum > INT16_MAX) ZoRaise(routine);
  // The venue's cells must exist where the placed lessons sit before anything changes.
  ForEachPlacedLink(this, [&](TParketElemWHour *link) { ResCellOf(Res, link->FWDHour, routine); });
  // The Before hooks see the item without the venue and the After hooks see it with the venue on
  // both sides, the item's needs and the venue's item list. Moving the two list changes out from
  // between them would show the patterns the wrong state.
  ForEachPatt(this, [&](TPatt *p) { p->MNTDoBefore_ElemAddRes(this, Res, RPNum); });
  FResNeeds.emplace_back(Res, static_cast<int16_t>(RPNum));
  Res->AddElem(this);
  ForEachPatt(this, [&](TPatt *p) { p->MNTDoAfter_ElemAddRes(this, Res, RPNum); });
  // Files every placed lesson in the venue's cell for its period; MNT_场地Remove takes the same
  // links out again.
  ForEachPlacedLink(this, [&](TParketElemWHour *link) {
    ResCellOf(Res, link->FWDHour, routine)->FEleanets.push_back(link);
  });
}

void TElem::MNT_场地Remove(TRes *Res) {
  const QString routine = u"TElem.MNT_场地Remove"_s;
  RequireSceneClosed(routine);
  if (!Res || !NeedsRes(this, Res)) ZoRaise(routine);
  // Undoes the adding in reverse: the cells first, then the Before hooks, then the two lists.
  // Links left in the cells would keep the venue occupied by an item that no longer needs it.
  ForEachPlacedLink(this, [&](TParketElemWHour *link) {
    RemoveFromList(ResCellOf(Res, link->FWDHour, routine)->FEleanets, link);
  });
  ForEachPatt(this, [&](TPatt *p) { p->MNTDoBefore_ElemRemoveRes(this, Res); });
  Res->RemoveElem(this);
  std::erase_if(FResNeeds, [Res](const TResNeed &n) { return n.first == Res; });
  ForEachPatt(this, [&](TPatt *p) { p->MNTDoAfter_ElemRemoveRes(this, Res); });
}

void TElem::MNT_场地RPNumChange(TRes *Res, int RPNum2) {
  const QString routine = u"TElem.MNT_场地RPNumChange"_s;
  RequireSceneClosed(routine);
  if (RPNum2 < 1 || RPNum2 > INT16_MAX) ZoRaise(routine);
  // A venue is listed at most once through MNT_场地Add, so the first match settles it. Reaching the
  // end means the item does not need the venue, and that raises.
  for (auto &need : FResNeeds)
    if (need.first == Res) {
      // An absolute number; the patterns do not depend on it.
      if (need.second != RPNum2) need.second = static_cast<int16_t>(RPNum2);
      return;
    }
  ZoRaise(routine);
}

// ---- teachers

void TElem::MNT_教师Add(TTeacher *Teacher) {
  const QString routine = u"TElem.MNT_教师Add"_s;
  RequireSceneClosed(routine);
  TInst &inst = EntityTask(routine);
  if (!Teacher || CheckObjectInArray(Teacher, FTeachers)) ZoRaise(routine);
  // The patterns hear of the change before and after the teacher is linked, their pieces only
  // after, and the teacher distributions last, when item, patterns and pieces already agree.
  ForEachPatt(this, [&](TPatt *p) { p->MNTDoBefore_ElemAddTeacher(this, Teacher); });
  FTeachers.push_back(Teacher);
  Teacher->AddElem(this);
  ForEachPatt(this, [&](TPatt *p) {
    p->MNTDoAfter_ElemAddTeacher(this, Teacher);
    for (TParket *pk : std::vector<TParket *>(p->FParkets)) pk->MNTDoAfter_ElemAddTeacher(this, Teacher);
  });
  // Only distributions that cover the subject and list this teacher are told. The list is copied
  // because a hook may change it.
  for (TTist *t : std::vector<TTist *>(inst.FTists))
    if (t->CheckCourseCovered(FCourse) && CheckObjectInArray(Teacher, t->FTeachers))
      t->MNTDoAfter_ElemAddTeacher(this, Teacher);
}

void TElem::MNT_教师Remove(TTeacher *Teacher) {
  const QString routine = u"TElem.MNT_教师Remove"_s;
  RequireSceneClosed(routine);
  TInst &inst = EntityTask(routine);
  if (!Teacher || !CheckObjectInArray(Teacher, FTeachers)) ZoRaise(routine);
  // Mirrors MNT_教师Add: distributions first, then each pattern's pieces before the pattern itself,
  // all while the teacher is still linked, so the hooks can find what they have to withdraw.
  for (TTist *t : std::vector<TTist *>(inst.FTists))
    if (t->CheckCourseCovered(FCourse) && CheckObjectInArray(Teacher, t->FTeachers))
      t->MNTDoBefore_ElemRemoveTeacher(this, Teacher);
  ForEachPatt(this, [&](TPatt *p) {
    for (TParket *pk : std::vector<TParket *>(p->FParkets)) pk->MNTDoBefore_ElemRemoveTeacher(this, Teacher);
    p->MNTDoBefore_ElemRemoveTeacher(this, Teacher);
  });
  Teacher->RemoveElem(this);
  RemoveFromList(FTeachers, Teacher);
  ForEachPatt(this, [&](TPatt *p) { p->MNTDoAfter_ElemRemoveTeacher(this, Teacher); });
}

// ---- subdivision

void TElem::MNT_CoursubClear() {
  // An item without a subdivision raises. Replacing one subdivision by another therefore takes two
  // calls, this one and then MNT_CoursubSetup, which in turn insists that none is set.
  const QString routine = u"TElem.MNT_CoursubClear"_s;
  RequireSceneClosed(routine);
  if (!FCoursub) ZoRaise(routine);
  // Every hook runs while FCoursub still points to the old subdivision. The item leaves that
  // subdivision's list before the pointer is cleared, since the pointer is the way to the list.
  ForEachPatt(this, [this](TPatt *p) { p->MNTDoBefore_ElemCoursubClear(this); });
  for (const auto &need : FResNeeds) need.first->MNTDoBefore_ElemCoursubClear(this);
  for (TTeacher *t : FTeachers) t->MNTDoBefore_ElemCoursubClear(this);
  for (TBan *b : FBans) b->MNTDoBefore_ElemCoursubClear(this);
  RemoveFromList(FCoursub->FElems, this);
  FCoursub = nullptr;
}

void TElem::MNT_CoursubSetup(TCoursub *_Coursub) {
  const QString routine = u"TElem.MNT_CoursubSetup"_s;
  RequireSceneClosed(routine);
  // The subdivision must belong to the item's own subject; the subject itself never changes here.
  if (!_Coursub || FCoursub || _Coursub->FCourse != FCourse) ZoRaise(routine);
  FCoursub = _Coursub;
  FCoursub->FElems.push_back(this);
  // Dependants are told in the reverse of the order used by MNT_CoursubClear: classes, teachers,
  // venues, then patterns, now with the new subdivision in place.
  for (TBan *b : FBans) b->MNTDoAfter_ElemCoursubSetup(this);
  for (TTeacher *t : FTeachers) t->MNTDoAfter_ElemCoursubSetup(this);
  for (const auto &need : FResNeeds) need.first->MNTDoAfter_ElemCoursubSetup(this);
  ForEachPatt(this, [this](TPatt *p) { p->MNTDoAfter_ElemCoursubSetup(this); });
}

// ---- distributions

void TElem::SendRequirementsElemNew() {
  // A distribution is concerned when it covers the subject and shares a class with the item, or a
  // teacher in the case of FTists. An item without teachers therefore reaches no teacher
  // distribution.
  TInst &inst = EntityTask(u"TElem.SendRequirementsElemNew"_s);
  for (TBist *b : std::vector<TBist *>(inst.FBists))
    if (SharesBan(b->FBans, this) && b->CheckCourseCovered(FCourse)) b->MNTDoAfter_ElemNew(this);
  for (TTist *t : std::vector<TTist *>(inst.FTists))
    if (CheckListsIntersect(t->FTeachers, FTeachers) && t->CheckCourseCovered(FCourse)) t->MNTDoAfter_ElemNew(this);
  for (TBistl *b : std::vector<TBistl *>(inst.FBistls))
    if (SharesBan(b->FBans, this) && b->CheckCourseCovered(FCourse)) b->MNTDoAfter_ElemNew(this);
}

void TElem::SendRequirementsElemDel() {
  // Applies the same tests as SendRequirementsElemNew with the three groups in reverse order.
  // Classes and teachers must still be linked to the item, or the tests would miss the
  // distributions that counted it.
  TInst &inst = EntityTask(u"TElem.SendRequirementsElemDel"_s);
  for (TBistl *b : std::vector<TBistl *>(inst.FBistls))
    if (SharesBan(b->FBans, this) && b->CheckCourseCovered(FCourse)) b->MNTDoBefore_ElemDel(this);
  for (TTist *t : std::vector<TTist *>(inst.FTists))
    if (CheckListsIntersect(t->FTeachers, FTeachers) && t->CheckCourseCovered(FCourse)) t->MNTDoBefore_ElemDel(this);
  for (TBist *b : std::vector<TBist *>(inst.FBists))
    if (SharesBan(b->FBans, this) && b->CheckCourseCovered(FCourse)) b->MNTDoBefore_ElemDel(this);
}

// Tells the distributions while the item is still whole, then deletes it. Unlike MNT_Del it does
// not check for combinations or empty the patterns itself.
void TElem::FreeWithRequirements(TElem *Elem) {
  Elem->SendRequirementsElemDel();
  delete Elem;
}

// ---- pieces and patterns

void TElem::RemovePiecesAndPatterns() {
  const QString routine = u"TElem.RemovePiecesAndPatterns"_s;
  if (AnyXPattChecked()) ZoRaise(routine);
  // Per kind: every piece goes (as ChangeMat with the negated counts takes them), then
  // the patterns, the last first. Emptying each pattern outright also clears pieces that
  // a document left out of step with the counts.
  for (QType q : AllQTypes) {
    // The loop over the pieces ends because each removal either shortens FParkets or raises. The
    // patterns are freed only after all of the kind are empty, and that loop relies on TPatt::Free
    // taking the pattern out of FPatts.
    for (TPatt *p : std::vector<TPatt *>(FPatts[q])) {
      TError2 err;
      while (!p->FParkets.empty())
        if (!p->RemoveParketAnyOne(err)) ZoRaise(routine);
    }
    while (!FPatts[q].empty()) TPatt::Free(FPatts[q].back());
  }
}

// Adds the full counts to whatever pieces exist, so it is meant for an item that has none. In a
// two-week cycle, 3 and 5 singles become 3 pieces in the both-weeks pattern and 2 in the one-week
// pattern of week 1. The counts themselves are not touched.
void TElem::BuildPiecesFromCounts() {
  for (QType q : AllQTypes)
    for (int l = 1; l <= 4; ++l)
      if (FNol[q][l].Total != 0) ChangeMat(q, l, FNol[q][l].Seprs);
}

// ---- creation and deletion

bool TElem::MNTCheckBefore_单班课New(TError2 &err) { return CheckEntityRoom(TDocSection::Elems, 1, err); }

TElem *TElem::MNT_单班课New(TBan *Ban, TCourse *Course, TCoursub *Coursub) {
  const QString routine = u"TElem.MNT_单班课New"_s;
  RequireSceneClosed(routine);
  // Coursub may be null for an item without a subdivision; one of another subject raises.
  if (!Ban || !Course || (Coursub && Coursub->FCourse != Course)) ZoRaise(routine);
  RequireEntityRoom(TDocSection::Elems, 1, routine);
  TSeedInfo s = TSeedInfo::CreateEmpty();
  s.Course = Course;
  s.Coursub = Coursub;
  s.Bans = {Ban};
  auto *e = new TElem(s);
  // Comes after construction because the distributions are matched by the item's classes, teachers
  // and subject.
  e->SendRequirementsElemNew();
  return e;
}

// Gives the user a message for the condition on which MNT_Del raises, so callers ask here first.
bool TElem::MNTCheckBefore_Del(const TElem *Elem, TError2 &err) {
  if (Elem->AnyXPattChecked()) {
    err.SetKeynote(u"请先删除所涉及的组合关联课!"_s);
    return false;
  }
  return true;
}

void TElem::MNT_Del(TElem *Elem) {
  const QString routine = u"TElem.MNT_Del"_s;
  RequireSceneClosed(routine);
  if (!Elem || Elem->AnyXPattChecked()) ZoRaise(routine);
  // The distributions are told while the pieces still exist, then pieces and patterns go, and the
  // item last.
  Elem->SendRequirementsElemDel();
  Elem->RemovePiecesAndPatterns();
  // The classes' exclusive pairs of the subject go with their relation records.
  delete Elem;
}

// ---- grade and campus of a class

void TElem::MNTDoBefore_BanGradeClear(TBan *Ban) {
  // FGrades holds each grade of the item's classes once. The class still counts towards its grade
  // here, so a size of 1 means it is the last one: with two classes of a grade, clearing the first
  // sees 2 and keeps the grade, clearing the second sees 1 and drops it.
  if (Ban->FGrade && GetGradeBans(Ban->FGrade).size() == 1) RemoveFromList(FGrades, Ban->FGrade);
}

void TElem::MNTDoAfter_BanGradeSetup(TBan *Ban) {
  // The class already counts towards its new grade, so a size of 1 means it is the first one
  // there. With more, the grade is listed already; the list test guards against a double entry.
  if (Ban->FGrade && GetGradeBans(Ban->FGrade).size() == 1 && !CheckObjectInArray(Ban->FGrade, FGrades))
    FGrades.push_back(Ban->FGrade);
}

void TElem::MNTDoBefore_BanXiaoClear(TBan *Ban) {
  // Works on campuses as the grade hook does on grades, and likewise must run before the class
  // loses its FXiao.
  if (Ban->FXiao && GetXiaoBans(Ban->FXiao).size() == 1) RemoveFromList(FXiaos, Ban->FXiao);
}

void TElem::MNTDoAfter_BanXiaoSetup(TBan *Ban) {
  // Runs after the class has its new campus; without a campus nothing is listed.
  if (Ban->FXiao && GetXiaoBans(Ban->FXiao).size() == 1 && !CheckObjectInArray(Ban->FXiao, FXiaos))
    FXiaos.push_back(Ban->FXiao);
}
