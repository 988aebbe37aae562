// Lesson-count and consecutive-lesson distributions: the install invariant through every
// edit and cascade hook, checked against a recomputation that shares nothing with the
// engine's bookkeeping; the document items.
#include <QStringList>
#include <algorithm>
#include <random>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/rules/rules_course.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/inst.h"
#include "tests/engine/dist_fixture.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

namespace {

// Counts instead of searching, so that a requirement installed twice in one place is noticed as
// well.
template <class T>
int Occurrences(const std::vector<T *> &list, const T *p) {
  return static_cast<int>(std::count(list.begin(), list.end(), p));
}

template <class T>
bool Has(const std::vector<T *> &list, const T *p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

// The invariant recomputed from each requirement's own fields: T sits once in every
// place of a concerned entity and concerned pair (grids at the cells of its map), and
// nowhere else.
template <class R, class E, class EL, class EG, class PL, class PG>
void VerifyKind(const std::vector<R *> &reqs, const std::vector<E *> &ents, EL entList, EG entGrid,
                PL pairList, PG pairGrid, int D, int H, const char *kind, std::vector<std::string> &errs) {
  // Compares each pair of requirement and entity in both directions: a missing entry and a
  // leftover one are both differences.
  for (const R *t : reqs) {
    // Without the subject limit a requirement covers whatever subject it meets. With the limit on
    // and no subjects listed it covers none.
    auto covered = [t](const TCourse *c) { return !t->FCourseLtd || Has(t->FCourses, c); };
    for (E *e : ents) {
      const bool listed = Has(t->Ents(), e);
      bool any = false;
      for (const auto &kv : e->FCourses_About) any = any || covered(kv.first);
      // Being listed is not enough; the entity also needs a subject of its own that is covered. A
      // class with only Chinese that is listed in a requirement limited to math is expected to
      // hold it nowhere.
      const bool conc = listed && any;
      // Differences are collected instead of asserted, so that one pass gives their number and the
      // caller can add where it happened.
      auto fail = [&](const std::string &what) {
        std::ostringstream os;
        os << kind << " #" << t->Index() << " at " << e->Name().toStdString() << ": " << what;
        errs.push_back(os.str());
      };
      if (Occurrences(entList(e), t) != (conc ? 1 : 0)) fail("entity list");
      // The cells follow the chosen times: a concerned entity has the requirement in the checked
      // cells and must not have it in the others.
      for (int d = 0; d < D; ++d)
        for (int h = 0; h < H; ++h)
          if (Occurrences(entGrid(e)[d][h], t) != (conc && t->FTimapDH.IsChecked(d, h) ? 1 : 0))
            fail("entity grid D" + std::to_string(d) + "H" + std::to_string(h));
      for (const auto &kv : e->FCourses_About) {
        // A pair is judged by its own subject alone. A class with math and Chinese can hold the
        // requirement in its math pair while the Chinese pair stays empty.
        const bool pc = listed && covered(kv.first);
        const std::string cn = kv.first->Name().toStdString();
        if (Occurrences(pairList(kv.second), t) != (pc ? 1 : 0)) fail("pair list " + cn);
        for (int d = 0; d < D; ++d)
          for (int h = 0; h < H; ++h)
            if (Occurrences(pairGrid(kv.second)[d][h], t) != (pc && t->FTimapDH.IsChecked(d, h) ? 1 : 0))
              fail("pair grid " + cn);
      }
    }
  }
}

// Every inner slot holds exactly the inner requirement of its class, subject, kind and
// range, or nil.
void VerifySlots(const TInst &inst, std::vector<std::string> &errs) {
  for (TBan *b : inst.FBans)
    for (const auto &kv : b->FCourses_About)
      for (QType q : {QType::正, QType::补})
        for (int gh = 1; gh <= 2; ++gh) {
          // The expected slot starts as nil, so a slot that still points to a requirement after
          // that one was removed counts as a difference.
          TBist *want = nullptr;
          for (TBist *t : inst.FBists)
            if (!t->IsCustom() && t->FQ == q && Has(t->FBans, b) && Has(t->FCourses, kv.first) &&
                t->FBistKind == (gh == 1 ? TBistKind::BistKindInnerGH1 : TBistKind::BistKindInnerGH2))
              want = t;
          if (kv.second->CVArray_GH12Array_Bist[q][gh] != want)
            errs.push_back("slot " + b->Name().toStdString() + " " + kv.first->Name().toStdString());
        }
}

std::vector<std::string> VerifyAll(const TInst &inst) {
  std::vector<std::string> errs;
  const int D = inst.FCalen->NUM_D(), H = inst.FCalen->NUM_H();
  // The accessors tell the shared check where a kind keeps its lists and grids. They return
  // references, so the grids are not copied for each look.
  VerifyKind(inst.FBists, inst.FBans, [](TBan *b) -> auto & { return b->FBists; },
             [](TBan *b) -> auto & { return b->FDAHArray_Bists; },
             [](TBan::TCourseAbout *a) -> auto & { return a->Bists; },
             [](TBan::TCourseAbout *a) -> auto & { return a->DAHArray_Bists; }, D, H, "Bist", errs);
  VerifyKind(inst.FBistls, inst.FBans, [](TBan *b) -> auto & { return b->FBistls; },
             [](TBan *b) -> auto & { return b->FDAHArray_Bistls; },
             [](TBan::TCourseAbout *a) -> auto & { return a->Bistls; },
             [](TBan::TCourseAbout *a) -> auto & { return a->DAHArray_Bistls; }, D, H, "Bistl", errs);
  VerifyKind(inst.FTists, inst.FTeachers, [](TTeacher *t) -> auto & { return t->FTists; },
             [](TTeacher *t) -> auto & { return t->FDAHArray_Tists; },
             [](TTeacher::TCourseAbout *a) -> auto & { return a->FTists; },
             [](TTeacher::TCourseAbout *a) -> auto & { return a->FDAHArray_Tists; }, D, H, "Tist",
             errs);
  VerifySlots(inst, errs);
  return errs;
}

// The do/while makes the macro one statement, usable after an if without braces. errs_.front() is
// evaluated only when the expectation fails, which means the list has an entry; on an empty list
// that call would be undefined.
#define EXPECT_INVARIANT(inst, where)                                          \
  do {                                                                         \
    const auto errs_ = VerifyAll(inst);                                        \
    EXPECT_TRUE(errs_.empty()) << (where) << ": " << errs_.size()              \
                               << " differences, first: " << errs_.front(); \
  } while (0)

// The plan-item edits as the model runs them: the item, then the requirements that
// share a class (teacher) with it and cover its subject, in task order.
TElem *ElemNew(TCourse *c, TBan *b, std::vector<TTeacher *> teachers, int n = 4) {
  // The item has to exist before the hooks run, since they are the "after" hooks. The loops go
  // over copies of the task's lists, so a change to a list during a hook cannot upset the
  // iteration.
  TElem *e = DistTask::NewElem(c, {b}, std::move(teachers), n);
  TInst &inst = *GInst;
  for (TBist *t : std::vector<TBist *>(inst.FBists))
    if (Has(t->FBans, b) && t->CheckCourseCovered(c)) t->MNTDoAfter_ElemNew(e);
  for (TTist *t : std::vector<TTist *>(inst.FTists)) {
    // One shared teacher is enough, and the hook runs once for a requirement however many teachers
    // it shares with the item.
    bool share = false;
    for (TTeacher *tc : e->FTeachers) share = share || Has(t->FTeachers, tc);
    if (share && t->CheckCourseCovered(c)) t->MNTDoAfter_ElemNew(e);
  }
  for (TBistl *t : std::vector<TBistl *>(inst.FBistls))
    if (Has(t->FBans, b) && t->CheckCourseCovered(c)) t->MNTDoAfter_ElemNew(e);
  return e;
}

void ElemDel(TElem *e) {
  TInst &inst = *GInst;
  // Works in the reverse order of ElemNew: the hooks come first, kind by kind from TBistl back to
  // TBist, and the item is deleted last. The hooks read the item, so it must still be whole while
  // they run.
  TCourse *c = e->FCourse;
  auto shareBan = [e](const std::vector<TBan *> &bans) {
    for (TBan *b : e->FBans)
      if (Has(bans, b)) return true;
    return false;
  };
  for (TBistl *t : std::vector<TBistl *>(inst.FBistls))
    if (shareBan(t->FBans) && t->CheckCourseCovered(c)) t->MNTDoBefore_ElemDel(e);
  for (TTist *t : std::vector<TTist *>(inst.FTists)) {
    bool share = false;
    for (TTeacher *tc : e->FTeachers) share = share || Has(t->FTeachers, tc);
    if (share && t->CheckCourseCovered(c)) t->MNTDoBefore_ElemDel(e);
  }
  for (TBist *t : std::vector<TBist *>(inst.FBists))
    if (shareBan(t->FBans) && t->CheckCourseCovered(c)) t->MNTDoBefore_ElemDel(e);
  delete e;
}

void ElemAddTeacher(TElem *e, TTeacher *tc) {
  // The item and the teacher record each other, and both sides are set before the hooks look at
  // them.
  e->FTeachers.push_back(tc);
  tc->AddElem(e);
  for (TTist *t : std::vector<TTist *>(GInst->FTists))
    if (t->CheckCourseCovered(e->FCourse) && Has(t->FTeachers, tc)) t->MNTDoAfter_ElemAddTeacher(e, tc);
}

void ElemRemoveTeacher(TElem *e, TTeacher *tc) {
  // The hooks run while the teacher is still linked to the item; the two sides are unlinked only
  // afterwards.
  for (TTist *t : std::vector<TTist *>(GInst->FTists))
    if (t->CheckCourseCovered(e->FCourse) && Has(t->FTeachers, tc))
      t->MNTDoBefore_ElemRemoveTeacher(e, tc);
  tc->RemoveElem(e);
  // The teacher must be in the list, since erasing at end() is undefined. The random test checks
  // membership before it calls this.
  e->FTeachers.erase(std::find(e->FTeachers.begin(), e->FTeachers.end(), tc));
}

}  // namespace

class Distributions : public DistTask {};

TEST_F(Distributions, LimitedWithoutSubjectsIsInstalledNowhereUntilOneIsAdded) {
  TCourse *math = NewCourse(u"数学"_s), *chinese = NewCourse(u"语文"_s);
  TBan *b1 = TBan::MNT_New(u"一班"_s), *b2 = TBan::MNT_New(u"二班"_s);
  NewElem(math, {b1}, {}, 4);
  NewElem(chinese, {b2}, {}, 5);
  TBist *t = TBist::MNT_Custom_New();
  t->MNT_Custom_DHChange(TDH::Create(0, 1));
  t->MNT_Custom_BanAdd(b1);
  t->MNT_Custom_BanAdd(b2);
  // The limit is still off, so math counts as covered and the class holds the requirement.
  EXPECT_EQ(b1->FBists.size(), 1u);
  // Switching the limit on starts with an empty subject list, which covers nothing, so both
  // classes lose the requirement.
  t->MNT_Custom_CourseLtdOffToOn();
  EXPECT_TRUE(b1->FBists.empty());
  EXPECT_TRUE(b2->FBists.empty());
  EXPECT_TRUE(t->FCourses.empty());
  t->MNT_Custom_CourseAdd(math);
  EXPECT_EQ(b1->FBists.size(), 1u);
  // The cell was chosen before the limit was switched on and is used again when the requirement is
  // installed.
  EXPECT_EQ(b1->FDAHArray_Bists[0][1].size(), 1u);
  // b2 is listed but has only Chinese, so adding math does not concern it.
  EXPECT_TRUE(b2->FBists.empty());
  EXPECT_INVARIANT(*GInst, "after CourseAdd");
  t->MNT_Custom_CourseLtdOnToOff();
  // Without the limit Chinese is covered again, which brings b2 back.
  EXPECT_EQ(b2->FBists.size(), 1u);
  EXPECT_INVARIANT(*GInst, "after CourseLtdOnToOff");
}

TEST_F(Distributions, ToggledCellMovesToTheEndAndKeepsMemberships) {
  TCourse *math = NewCourse(u"数学"_s);
  TBan *b = TBan::MNT_New(u"一班"_s);
  NewElem(math, {b}, {}, 4);
  TBistl *t = TBistl::MNT_New(2);
  t->MNT_BanAdd(b);
  for (TDH dh : {TDH::Create(0, 0), TDH::Create(1, 2), TDH::Create(3, 3)}) t->MNT_DHChange(dh);
  // The first call clears the cell and the second sets it again at the end. The order goes from
  // (0,0), (1,2), (3,3) to (1,2), (3,3), (0,0).
  t->MNT_DHChange(TDH::Create(0, 0));
  t->MNT_DHChange(TDH::Create(0, 0));
  ASSERT_EQ(t->FTimapDH.CheckedDHs.Count(), 3);
  EXPECT_EQ(t->FTimapDH.CheckedDHs[2], TDH::Create(0, 0));
  EXPECT_INVARIANT(*GInst, "after toggling");
  // With five days the valid day indexes are 0 to 4.
  EXPECT_EQ(FaultText([&] { t->MNT_DHChange(TDH::Create(5, 0)); }), u"TBistl.MNT_DHChange"_s);
}

TEST_F(Distributions, LessonKindChangeIsRefusedWhileTimesAreChosen) {
  TBist *t = TBist::MNT_Custom_New();
  TError2 err;
  // With no times chosen the check allows the change. It only answers the question and does not
  // change the kind itself.
  EXPECT_TRUE(t->MNTCheckBefore_Custom_QChange(QType::补, err));
  t->MNT_Custom_DHChange(TDH::Create(2, 2));
  EXPECT_FALSE(t->MNTCheckBefore_Custom_QChange(QType::补, err));
  EXPECT_EQ(err.Keynote, u"改变目标课别前请清除原先所选时间范围!"_s);
  // The edit refuses on its own too, so a caller that leaves out the check gets a fault instead of
  // a change.
  EXPECT_EQ(FaultText([&] { t->MNT_Custom_QChange(QType::补); }), u"TBist.MNT_Custom_QChange"_s);
  TBistl *l = TBistl::MNT_New(3);
  l->MNT_DHChange(TDH::Create(0, 0));
  TError2 err2;
  EXPECT_FALSE(l->MNTCheckBefore_QChange(QType::早, err2));
  EXPECT_EQ(FaultText([&] { l->MNT_QChange(QType::早); }), u"TBistl.MNT_QChange"_s);
  // Passing the rule gate that the requirement already has is refused.
  EXPECT_EQ(FaultText([&] { t->MNT_Custom_RGChange(t->FRG); }), u"TBist.MNT_Custom_RGChange"_s);
}

TEST_F(Distributions, HooksRefuseRequirementsTheyDoNotConcern) {
  TCourse *math = NewCourse(u"数学"_s), *art = NewCourse(u"美术"_s);
  TBan *b1 = TBan::MNT_New(u"一班"_s), *b2 = TBan::MNT_New(u"二班"_s);
  TTeacher *tc = TTeacher::MNT_New(u"张三"_s);
  // The item belongs to b2, while the requirement below lists only b1. That makes the item hooks
  // and the class hook calls that do not concern it.
  TElem *e = NewElem(math, {b2}, {tc}, 3);
  TBist *t = TBist::MNT_Custom_New();
  t->MNT_Custom_BanAdd(b1);
  EXPECT_EQ(FaultText([&] { t->MNTDoAfter_ElemNew(e); }), u"TBist.MNTDoAfter_ElemNew"_s);
  EXPECT_EQ(FaultText([&] { t->MNTDoBefore_ElemDel(e); }), u"TBist.MNTDoBefore_ElemDel"_s);
  EXPECT_EQ(FaultText([&] { t->MNTDoBefore_BanDel(b2); }), u"TBist.MNTDoBefore_BanDel"_s);
  // The class is already listed, and a second add is a fault, not a silent repeat.
  EXPECT_EQ(FaultText([&] { t->MNT_Custom_BanAdd(b1); }), u"TBist.MNT_Custom_BanAdd"_s);
  t->MNT_Custom_CourseLtdOffToOn();
  t->MNT_Custom_CourseAdd(math);
  // The limit holds only math, so the deletion of art is none of this requirement's business.
  EXPECT_EQ(FaultText([&] { t->MNTDoBefore_CourseDel(art); }), u"TBist.MNTDoBefore_CourseDel"_s);
  // This one lists no teachers and the TBistl below no classes, so their hooks have nothing in
  // common with the item.
  TTist *tt = TTist::MNT_Custom_New();
  EXPECT_EQ(FaultText([&] { tt->MNTDoBefore_TeacherDel(tc); }), u"TTist.MNTDoBefore_TeacherDel"_s);
  EXPECT_EQ(FaultText([&] { tt->MNTDoAfter_ElemAddTeacher(e, tc); }), u"TTist.MNTDoAfter_ElemAddTeacher"_s);
  EXPECT_EQ(FaultText([&] { tt->MNTDoAfter_ElemNew(e); }), u"TTist.MNTDoAfter_ElemNew"_s);
  TBistl *l = TBistl::MNT_New(2);
  EXPECT_EQ(FaultText([&] { l->MNTDoBefore_ElemDel(e); }), u"TBistl.MNTDoBefore_ElemDel"_s);
  EXPECT_INVARIANT(*GInst, "after refusals");
}

TEST_F(Distributions, TeacherSubjectPairFollowsTheFirstAndLastItem) {
  TCourse *math = NewCourse(u"数学"_s);
  TBan *b1 = TBan::MNT_New(u"一班"_s), *b2 = TBan::MNT_New(u"二班"_s);
  TTeacher *tc = TTeacher::MNT_New(u"张三"_s);
  TTist *t = TTist::MNT_Custom_New();
  t->MNT_Custom_TeacherAdd(tc);
  t->MNT_Custom_DHChange(TDH::Create(1, 1));
  // The teacher is listed but has no plan item and so no subject, which leaves nothing to install
  // on.
  EXPECT_TRUE(tc->FTists.empty());
  TElem *e1 = ElemNew(math, b1, {tc});
  EXPECT_EQ(tc->FTists.size(), 1u);
  TElem *e2 = ElemNew(math, b2, {tc});
  // The second item has the same teacher and subject. It joins the existing pair, and the
  // requirement must not be entered there again.
  EXPECT_EQ(tc->FCourses_About.Find(math)[0]->FTists.size(), 1u);
  EXPECT_INVARIANT(*GInst, "two items");
  ElemDel(e1);
  // e2 still holds the pair, so deleting e1 must not take the requirement out.
  EXPECT_EQ(tc->FTists.size(), 1u);
  EXPECT_INVARIANT(*GInst, "one item left");
  // This removes the last item behind the pair, and the requirement leaves the teacher with it.
  ElemRemoveTeacher(e2, tc);
  EXPECT_TRUE(tc->FTists.empty());
  ElemAddTeacher(e2, tc);
  EXPECT_EQ(tc->FTists.size(), 1u);
  EXPECT_INVARIANT(*GInst, "teacher back");
}

TEST_F(Distributions, EntityDeletionCascades) {
  TCourse *math = NewCourse(u"数学"_s), *art = NewCourse(u"美术"_s);
  TBan *b1 = TBan::MNT_New(u"一班"_s), *b2 = TBan::MNT_New(u"二班"_s);
  TTeacher *t1 = TTeacher::MNT_New(u"张三"_s), *t2 = TTeacher::MNT_New(u"李四"_s);
  // Only b1, t1 and math get a plan item. b2, t2 and art, which are deleted below, have none.
  NewElem(math, {b1}, {t1}, 4);
  TBist *bist = TBist::MNT_Custom_New();
  TBistl *bistl = TBistl::MNT_New(2);
  TTist *tist = TTist::MNT_Custom_New();
  for (TBan *b : {b1, b2}) {
    bist->MNT_Custom_BanAdd(b);
    bistl->MNT_BanAdd(b);
  }
  tist->MNT_Custom_TeacherAdd(t1);
  tist->MNT_Custom_TeacherAdd(t2);
  bist->MNT_Custom_CourseLtdOffToOn();
  bist->MNT_Custom_CourseAdd(math);
  bist->MNT_Custom_CourseAdd(art);
  tist->MNT_Custom_CourseLtdOffToOn();
  tist->MNT_Custom_CourseAdd(art);

  TError2 err;
  ASSERT_TRUE(TBan::MNTCheckBefore_Del(b2, err));
  TBan::MNT_Del(b2);
  // Deleting a class takes it out of the requirements that list it, while the requirements
  // themselves remain.
  EXPECT_EQ(bist->FBans, std::vector<TBan *>{b1});
  EXPECT_EQ(bistl->FBans, std::vector<TBan *>{b1});
  ASSERT_TRUE(TTeacher::MNTCheckBefore_Del(t2, err));
  TTeacher::MNT_Del(t2);
  EXPECT_EQ(tist->FTeachers, std::vector<TTeacher *>{t1});
  ASSERT_TRUE(TCourse::MNTCheckBefore_Del(art, err));
  TCourse::MNT_Del(art);
  EXPECT_EQ(bist->FCourses, std::vector<TCourse *>{math});
  // The limit is left on with no subjects, so this requirement now covers nothing and is installed
  // nowhere.
  EXPECT_TRUE(tist->FCourses.empty());
  EXPECT_INVARIANT(*GInst, "after deletions");
}

// Random sequences of every edit and hook; after each step every list, grid and slot
// equals the recomputation.
TEST_F(Distributions, RandomEditSequencesKeepTheInvariant) {
  TInst &inst = *GInst;
  // The fixed seed repeats the same sequence, so a failing step can be reached again.
  std::mt19937 rng(20240611u);
  // mt19937 gives the same numbers with any standard library, which uniform_int_distribution does
  // not promise. The result lies in 0 to n - 1, and n must be above 0.
  auto pick = [&rng](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  std::vector<TCourse *> courses = {NewCourse(u"语文"_s), NewCourse(u"数学"_s), NewCourse(u"英语"_s),
                                    NewCourse(u"物理"_s)};
  // The counter only rises, so a class or teacher made after a deletion gets a name not used
  // before.
  int serial = 0;
  auto newBan = [&] { return TBan::MNT_New(u"班"_s + QString::number(++serial)); };
  auto newTeacher = [&] { return TTeacher::MNT_New(u"师"_s + QString::number(++serial)); };
  for (int i = 0; i < 4; ++i) newBan();
  for (int i = 0; i < 3; ++i) newTeacher();
  // No step below deletes a requirement, so the picks from these three lists always have something
  // to choose from.
  for (int i = 0; i < 2; ++i) {
    TBist::MNT_Custom_New();
    TTist::MNT_Custom_New();
    TBistl::MNT_New(i + 1);
  }
  const int D = inst.FCalen->NUM_D(), H = inst.FCalen->NUM_H();

  for (int step = 0; step < 1500; ++step) {
    std::string op;
    const int kind = pick(12);
    // The targets are drawn before the operation is chosen, whether or not it uses them.
    TBan *b = inst.FBans[size_t(pick(int(inst.FBans.size())))];
    TTeacher *tc = inst.FTeachers[size_t(pick(int(inst.FTeachers.size())))];
    TCourse *c = courses[size_t(pick(int(courses.size())))];
    TBist *bist = inst.FBists[size_t(pick(int(inst.FBists.size())))];
    TTist *tist = inst.FTists[size_t(pick(int(inst.FTists.size())))];
    TBistl *bistl = inst.FBistls[size_t(pick(int(inst.FBistls.size())))];
    const bool onBistl = pick(2) == 1;
    switch (kind) {
      case 0:
        op = "BanAdd/Remove";
        // Membership decides between adding and removing, because adding a listed class again
        // would raise a fault.
        if (onBistl) Has(bistl->FBans, b) ? bistl->MNT_BanRemove(b) : bistl->MNT_BanAdd(b);
        else Has(bist->FBans, b) ? bist->MNT_Custom_BanRemove(b) : bist->MNT_Custom_BanAdd(b);
        break;
      case 1:
        op = "TeacherAdd/Remove";
        Has(tist->FTeachers, tc) ? tist->MNT_Custom_TeacherRemove(tc) : tist->MNT_Custom_TeacherAdd(tc);
        break;
      case 2: {
        op = "CourseAdd/Remove";
        const int which = pick(3);
        // Subjects are edited only while the limit is on. Otherwise the step changes nothing and
        // the check below still runs.
        if (which == 0 && bist->FCourseLtd)
          Has(bist->FCourses, c) ? bist->MNT_Custom_CourseRemove(c) : bist->MNT_Custom_CourseAdd(c);
        else if (which == 1 && tist->FCourseLtd)
          Has(tist->FCourses, c) ? tist->MNT_Custom_CourseRemove(c) : tist->MNT_Custom_CourseAdd(c);
        else if (which == 2 && bistl->FCourseLtd)
          Has(bistl->FCourses, c) ? bistl->MNT_CourseRemove(c) : bistl->MNT_CourseAdd(c);
        break;
      }
      case 3: {
        op = "CourseLtd";
        const int which = pick(3);
        if (which == 0) bist->FCourseLtd ? bist->MNT_Custom_CourseLtdOnToOff() : bist->MNT_Custom_CourseLtdOffToOn();
        else if (which == 1) tist->FCourseLtd ? tist->MNT_Custom_CourseLtdOnToOff() : tist->MNT_Custom_CourseLtdOffToOn();
        else bistl->FCourseLtd ? bistl->MNT_CourseLtdOnToOff() : bistl->MNT_CourseLtdOffToOn();
        break;
      }
      case 4:
      case 5: {
        op = "DHChange";
        // The same call sets a free cell and clears a chosen one, so cells that come up again also
        // test removal from the grids.
        const TDH dh = TDH::Create(pick(D), pick(H));
        const int which = pick(3);
        if (which == 0) bist->MNT_Custom_DHChange(dh);
        else if (which == 1) tist->MNT_Custom_DHChange(dh);
        else bistl->MNT_DHChange(dh);
        break;
      }
      case 6:
      case 7: {
        op = "ElemNew";
        // Steps that would give a class a second item for the same subject are passed over.
        if (b->CheckCourse(c)) break;
        std::vector<TTeacher *> ts;
        // About one item in three is made without a teacher, so such items are covered too and can
        // get one later from ElemAddTeacher.
        if (pick(3) > 0) ts.push_back(tc);
        ElemNew(c, b, ts);
        break;
      }
      case 8: {
        op = "ElemDel";
        if (inst.FElems.empty()) break;
        ElemDel(inst.FElems[size_t(pick(int(inst.FElems.size())))]);
        break;
      }
      case 9: {
        op = "ElemAdd/RemoveTeacher";
        if (inst.FElems.empty()) break;
        TElem *e = inst.FElems[size_t(pick(int(inst.FElems.size())))];
        Has(e->FTeachers, tc) ? ElemRemoveTeacher(e, tc) : ElemAddTeacher(e, tc);
        break;
      }
      case 10: {
        op = "BanDel";
        TError2 err;
        if (inst.FBans.size() < 3 || !TBan::MNTCheckBefore_Del(b, err)) break;
        TBan::MNT_Del(b);
        // The replacement keeps the number of classes at four. It starts without items and listed
        // nowhere, so later steps install on it afresh.
        newBan();
        break;
      }
      case 11: {
        op = "TeacherDel";
        TError2 err;
        if (inst.FTeachers.size() < 2 || !TTeacher::MNTCheckBefore_Del(tc, err)) break;
        TTeacher::MNT_Del(tc);
        newTeacher();
        break;
      }
    }
    const auto errs = VerifyAll(inst);
    // Stops at the first bad step, since later ones would carry the same difference on. The step
    // number and the operation point to the edit that caused it.
    ASSERT_TRUE(errs.empty()) << "step " << step << " " << op << ": " << errs.size()
                              << " differences, first: " << errs.front();
  }
}

// ---- document items

class DistributionsDoc : public DistTask {};

TEST_F(DistributionsDoc, CustomItemsRoundTrip) {
  TCourse *math = NewCourse(u"数学"_s), *chinese = NewCourse(u"语文"_s);
  TBan *b1 = TBan::MNT_New(u"一班"_s), *b2 = TBan::MNT_New(u"二班"_s);
  TTeacher *t1 = TTeacher::MNT_New(u"张三"_s);
  NewElem(math, {b1}, {t1}, 4);
  NewElem(chinese, {b2}, {}, 5, 1);
  TBist *bist = TBist::MNT_Custom_New();
  bist->MNT_Custom_BanAdd(b1);
  bist->MNT_Custom_BanAdd(b2);
  bist->MNT_Custom_CourseLtdOffToOn();
  bist->MNT_Custom_CourseAdd(chinese);
  // The kind has to be changed before the times are chosen; the other way round it is refused.
  bist->MNT_Custom_QChange(QType::补);
  // The later day is chosen first, so the order of choice differs from the order in the calendar.
  bist->MNT_Custom_DHChange(TDH::Create(4, 7));
  bist->MNT_Custom_DHChange(TDH::Create(0, 3));
  TRuleGate rg;
  rg.SetYRNWant(EType::R, 2, u'≥');
  bist->MNT_Custom_RGChange(rg);
  TTist *tist = TTist::MNT_Custom_New();
  tist->MNT_Custom_TeacherAdd(t1);
  tist->MNT_Custom_DHChange(TDH::Create(2, 2));
  TBistl *bistl = TBistl::MNT_New(3);
  bistl->MNT_BanAdd(b2);
  bistl->MNT_DHChange(TDH::Create(1, 0));

  const ojson bists = TBist::WriteItemsCustomToJosnArray();
  const ojson tists = TTist::WriteItemsCustomToJosnArray();
  const ojson bistls = TBistl::WriteItemsToJosnArray();
  ASSERT_EQ(bists.size(), 1u);
  EXPECT_EQ(bists[0]["Bans"], "一班,二班");
  EXPECT_EQ(bists[0]["Courses"], "语文");
  EXPECT_EQ(bists[0]["Q"], "补");
  // ordered_json keeps the order in which keys were written, so this fixes the first key of the
  // written item.
  EXPECT_EQ(bistls[0].begin().key(), "lll");
  EXPECT_EQ(tists[0]["CourseLtd"], false);

  delete bist;
  delete tist;
  delete bistl;
  // Deleting the requirements must also take them out of the classes and teachers. The check goes
  // through the requirements that still exist, so this call mainly covers the inner slots.
  EXPECT_INVARIANT(*GInst, "all freed");
  TBist::CreateItemsCustomRFJ(bists);
  TTist::CreateItemsCustomRFJ(tists);
  TBistl::CreateItemsRFJ(bistls);
  // Writing again what was read must give the same document, keys and values alike.
  EXPECT_EQ(TBist::WriteItemsCustomToJosnArray(), bists);
  EXPECT_EQ(TTist::WriteItemsCustomToJosnArray(), tists);
  EXPECT_EQ(TBistl::WriteItemsToJosnArray(), bistls);
  // The order of choice is not kept in the document. (4,7) was chosen first, but after reading
  // (0,3) comes first.
  EXPECT_EQ(GInst->FBists.front()->FTimapDH.CheckedDHs[0], TDH::Create(0, 3));
  EXPECT_EQ(b2->FBists.size(), 1u);
  EXPECT_INVARIANT(*GInst, "after reading");
}

TEST_F(DistributionsDoc, TeacherItemWithoutCourseLtdReadsLimitedAndDHRWins) {
  TCourse *math = NewCourse(u"数学"_s);
  TBan *b = TBan::MNT_New(u"一班"_s);
  TTeacher *t = TTeacher::MNT_New(u"张三"_s);
  NewElem(math, {b}, {t}, 4);
  // The gate text is written by the same rule that the item belongs to, so it has the form the
  // reader expects.
  const std::string rg = TRuleGate::CreateGreen().ToFNS(*GRU教师指定时间课数分布).toStdString();
  // A day is a row of eight digits, one per period, and the days are joined by commas. day0 marks
  // cell (0,0), and the third row of dhr marks (2,7).
  const QString day0 = u"10000000"_s, none = u"00000000"_s;
  const QString timap = QStringList{day0, none, none, none, none}.join(u',');
  const QString dhr = QStringList{none, none, u"00000001"_s, none, none}.join(u',');
  ojson arr = ojson::array();
  arr.push_back({{"Teachers", "张三"}, {"Courses", "数学"}, {"TimapDH", timap.toStdString()},
                 {"DHR", dhr.toStdString()}, {"RG", rg}});
  // Here the subject list and the time map are both empty, and there is no DHR to fall back on.
  arr.push_back({{"Teachers", "张三"}, {"Courses", ""}, {"TimapDH", ""}, {"RG", rg}});
  TTist::CreateItemsCustomRFJ(arr);
  ASSERT_EQ(GInst->FTists.size(), 2u);
  const TTist *first = GInst->FTists[0];
  EXPECT_TRUE(first->FCourseLtd);
  EXPECT_EQ(first->FCourses, std::vector<TCourse *>{math});
  ASSERT_EQ(first->FTimapDH.CheckedDHs.Count(), 1);
  // TimapDH named (0,0) and DHR named (2,7); only the DHR cell is there after reading.
  EXPECT_EQ(first->FTimapDH.CheckedDHs[0], TDH::Create(2, 7));
  EXPECT_TRUE(GInst->FTists[1]->FCourseLtd);
  EXPECT_EQ(GInst->FTists[1]->FTimapDH.CheckedDHs.Count(), 0);
  // The second item is limited and has no subjects, so the teacher holds only the first.
  EXPECT_EQ(t->FTists.size(), 1u);
  EXPECT_INVARIANT(*GInst, "after reading");
}

TEST_F(DistributionsDoc, ReadersRefuseBadItems) {
  NewCourse(u"数学"_s);
  // 一班 is the only class in the task, which makes 九班 an unknown name in the table.
  TBan::MNT_New(u"一班"_s);
  const std::string g = TRuleGate::CreateGreen().ToFNS(*GRU课素时区分布).toStdString();
  const QString none = u"00000000"_s;
  // map5 has one row for each of the five days. map4 is one row short and is refused for that.
  const std::string map5 = QStringList{none, none, none, none, none}.join(u',').toStdString();
  const std::string map4 = QStringList{none, none, none, none}.join(u',').toStdString();
  // The bistl flag selects the reader, and fault is the full text, compared to the letter. Item
  // positions in it count from 1. An empty Q is reported as missing, just like an absent one,
  // while 夜 is reported as a bad value. Values that could be read are quoted behind the position,
  // which is why 正 appears there in some texts.
  struct TCase {
    const char *name;
    ojson item;
    bool bistl;
    QString fault;
  } cases[] = {
      // Each refusal names the section, the item (position and first texts) and the value.
      {"no Q", {{"Bans", "一班"}, {"CourseLtd", false}, {"Courses", ""}, {"TimapDH", map5}, {"RG", g}},
       false, u"\"BistsCustom\" 第 1 项“一班”: TBist.CreateItemsCustomRFJ: \"BistsCustom.Q\" 缺失"_s},
      {"empty Q", {{"Bans", "一班"}, {"Q", ""}, {"TimapDH", map5}, {"RG", g}}, false,
       u"\"BistsCustom\" 第 1 项“一班”: TBist.CreateItemsCustomRFJ: \"BistsCustom.Q\" 缺失"_s},
      {"bad Q", {{"Bans", "一班"}, {"Q", "夜"}, {"TimapDH", map5}, {"RG", g}}, false,
       u"\"BistsCustom\" 第 1 项“一班 夜”: \"Q\" = \"夜\": QTypeHelper.CHCHARTo: 课类应为“正”、“补”、“早”或“晚”"_s},
      {"unknown class", {{"Bans", "九班"}, {"Q", "正"}, {"TimapDH", map5}, {"RG", g}}, false,
       u"\"BistsCustom\" 第 1 项“九班 正”: \"Bans\" = \"九班\": TBan.GetItem: 任务中没有班级“九班”"_s},
      {"day count", {{"Bans", "一班"}, {"Q", "正"}, {"TimapDH", map4}, {"RG", g}}, false,
       u"\"BistsCustom\" 第 1 项“一班 正”: \"TimapDH\" = \"%1\": TTimapDH.FNSTo"_s.arg(QString::fromStdString(map4))},
      {"repeated class", {{"Bans", "一班,一班"}, {"Q", "正"}, {"TimapDH", map5}, {"RG", g}}, false,
       u"\"BistsCustom\" 第 1 项“一班,一班 正”: TBist.Create"_s},
      {"Bistl without Q", {{"lll", 2}, {"Bans", "一班"}, {"TimapDH", map5}, {"RG", g}}, true,
       u"\"Bistls\" 第 1 项“一班”: TBistl.CreateItemsRFJ: \"Bistls.Q\" 缺失"_s},
      {"Bistl lll 5", {{"lll", 5}, {"Bans", "一班"}, {"Q", "正"}, {"TimapDH", map5}, {"RG", g}}, true,
       u"\"Bistls\" 第 1 项“一班 正”: TBistl.CreateItemsRFJ: \"Bistls.lll\" = 5 超出范围（1 到 4）"_s},
  };
  for (const TCase &c : cases) {
    // Each case is read as an array of its own, so the position in the fault is 1 throughout.
    ojson arr = ojson::array();
    arr.push_back(c.item);
    const QString fault = FaultText([&] {
      if (c.bistl) TBistl::CreateItemsRFJ(arr);
      else TBist::CreateItemsCustomRFJ(arr);
    });
    EXPECT_EQ(fault, c.fault) << c.name << ": " << fault.toStdString();
  }
  // A refused item leaves no requirement in the task, not even the repeated class, whose fault
  // comes from TBist.Create.
  EXPECT_TRUE(GInst->FBists.empty());
  EXPECT_TRUE(GInst->FBistls.empty());
}
