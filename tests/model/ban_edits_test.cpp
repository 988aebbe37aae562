// Class edits: grade and campus changes with their groups, plan items and teachers; the
// class's exclusive subject pairs; deleting a class after its plan items.
#include <gtest/gtest.h>

#include "engine/exclusions/cmx.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/course.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_edits_fixture.h"

using namespace Qt::StringLiterals;
using namespace plan_edits;

namespace ban_edits_test {

// Grade and campus run the same steps on their own fields: one scenario for both.
struct THolderKind {
  const char *Name;
  std::function<void(TBan *, const QString &)> MoveTo;  // empty name: to none
  std::function<QStringList(const TElem *)> ItemHolders;
  std::function<TBanGroup *(const QString &)> Group;
  std::function<bool(const TTeacher *, const QString &)> TeacherHas;
};

THolderKind GradeKind() {
  return {"grade",
          [](TBan *b, const QString &n) { b->MNT_年级Change(n.isEmpty() ? nullptr : TGrade::GetItem(n, true)); },
          [](const TElem *e) {
            QStringList r;
            for (const TGrade *g : e->FGrades) r.append(g->FName);
            return r;
          },
          [](const QString &n) {
            TGrade *g = TGrade::GetItem(n, true);
            return g->FBanGroup ? g->FBanGroup : TBanGroup::CreateOfGKGrade(QString(), g);
          },
          [](const TTeacher *t, const QString &n) { return t->FGrades_About.Contains(TGrade::GetItem(n)); }};
}

THolderKind CampusKind() {
  return {"campus",
          [](TBan *b, const QString &n) { b->MNT_校区Change(n.isEmpty() ? nullptr : TXiao::GetItem(n, true)); },
          [](const TElem *e) {
            QStringList r;
            for (const TXiao *x : e->FXiaos) r.append(x->FName);
            return r;
          },
          [](const QString &n) {
            TXiao *x = TXiao::GetItem(n, true);
            return x->FBanGroup ? x->FBanGroup : TBanGroup::CreateOfGKXiao(QString(), x);
          },
          [](const TTeacher *t, const QString &n) { return t->FXiaos_About.Contains(TXiao::GetItem(n)); }};
}

int GroupCountOf(TBanGroup *g, const TCourse *c) {
  const int *n = g->FCourses.Find(c);
  return n ? *n : 0;
}

}  // namespace ban_edits_test

using namespace ban_edits_test;

TEST(ItemAndClassEdits, MovingClassesOfCombinedItemBetweenGradesAndCampuses) {
  for (const THolderKind &k : {GradeKind(), CampusKind()}) {
    SCOPED_TRACE(k.Name);
    TFixtureTask task;
    TSmallSchool s = BuildSmallSchool(1, false);
    TElem *pe = s.Combined;  // 体育 of classes 1 and 2, 刘老师
    TTeacher *liu = s.Teachers[4];
    TCourse *math = s.Course(u"数学"_s);
    TBanGroup *g1 = k.Group(u"一"_s), *g2 = k.Group(u"二"_s);
    k.MoveTo(s.Bans[0], u"一"_s);
    k.MoveTo(s.Bans[1], u"一"_s);
    EXPECT_EQ(k.ItemHolders(pe), QStringList{u"一"_s});
    EXPECT_EQ(GroupCountOf(g1, math), 2);
    EXPECT_EQ(Occ(s.Bans[0]->FBanGroups, g1), 1);
    // One class leaves: the other still holds the old one for the item.
    k.MoveTo(s.Bans[0], u"二"_s);
    EXPECT_EQ(k.ItemHolders(pe), (QStringList{u"一"_s, u"二"_s}));
    EXPECT_EQ(GroupCountOf(g1, math), 1);
    EXPECT_EQ(GroupCountOf(g2, math), 1);
    EXPECT_EQ(Occ(s.Bans[0]->FBanGroups, g1), 0);
    EXPECT_EQ(Occ(s.Bans[0]->FBanGroups, g2), 1);
    EXPECT_TRUE(k.TeacherHas(liu, u"一"_s));
    k.MoveTo(s.Bans[1], u"二"_s);
    EXPECT_EQ(k.ItemHolders(pe), QStringList{u"二"_s});
    EXPECT_FALSE(g1->FCourses.Contains(math));
    EXPECT_EQ(GroupCountOf(g2, math), 2);
    EXPECT_FALSE(k.TeacherHas(liu, u"一"_s));
    EXPECT_TRUE(k.TeacherHas(liu, u"二"_s));
    // To none only lowers.
    k.MoveTo(s.Bans[0], QString());
    k.MoveTo(s.Bans[0], QString());  // unchanged: nothing
    EXPECT_EQ(GroupCountOf(g2, math), 1);
    EXPECT_EQ(k.ItemHolders(pe), QStringList{u"二"_s});
    EXPECT_EQ(Occ(s.Bans[0]->FBanGroups, g2), 0);
  }
}

TEST(ItemAndClassEdits, ExclusivePairKinds) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TBan *b = s.Bans[0];
  TCourse *english = s.Course(u"英语"_s), *math = s.Course(u"数学"_s);
  TBan::TCourseAbout *ea = *b->FCourses_About.Find(english);
  TBan::TCourseAbout *ma = *b->FCourses_About.Find(math);
  TCmx *two = nullptr, *three = nullptr, *one = nullptr;
  b->MNT_CourseCmxAdd(english, math, 2, EType::R, two);
  EXPECT_EQ(b->FCmx2s, std::vector<TCmx *>{two});
  b->MNT_CourseCmxRemove(english, math);
  b->MNT_CourseCmxAdd(english, math, 3, EType::R, three);
  EXPECT_EQ(b->FCmx3s, std::vector<TCmx *>{three});
  EXPECT_TRUE(b->FCmx2s.empty());
  // Kinds 2 and 3 differ only in the gate's mode.
  EXPECT_EQ(three->FCmxk, TCmxk::cmxk一天半天不相容);
  EXPECT_EQ(three->FRG.Mode, u'日');
  EXPECT_EQ(three->FRG.Level, EType::R);
  EXPECT_EQ(three->GetKindCode(), 3);
  EXPECT_EQ(*ea->mxCourses.Find(math), three);
  EXPECT_EQ(*ma->mxCourses.Find(english), three);
  b->MNT_CourseCmxRemove(math, english);  // filed under both subjects
  EXPECT_TRUE(task.Inst().FCmxs.empty());
  // Kind 1: 数学 not right before 英语, filed under 英语 where its removal looks.
  b->MNT_CourseCmxAdd(english, math, 1, EType::Y, one);
  EXPECT_EQ(one->Course1(), math);
  EXPECT_EQ(one->Course2(), english);
  EXPECT_EQ(one->FRG, TRuleGate::Create(EType::Y, u' '));
  EXPECT_EQ(*ea->mxCourses.Find(math), one);
  EXPECT_FALSE(ma->mxCourses.Contains(english));
  b->MNT_CourseCmxRemove(english, math);
  EXPECT_TRUE(b->FCmx1s.empty());
  EXPECT_TRUE(ea->Cmx1s.empty());
  TCmx *x = nullptr;
  EXPECT_EQ(FaultOf([&] { b->MNT_CourseCmxAdd(english, math, 4, EType::R, x); }), u"TBan.MNT_CourseCmxAdd"_s);
  EXPECT_EQ(FaultOf([&] { b->MNT_CourseCmxAdd(english, s.Course(u"音乐"_s), 2, EType::R, x); }), u"TCmx.Create"_s);
  EXPECT_EQ(FaultOf([&] { b->MNT_CourseCmxRemove(english, math); }), u"TBan.MNT_CourseCmxRemove"_s);
  EXPECT_TRUE(task.Inst().FCmxs.empty());
}

TEST(ItemAndClassEdits, ClassDeletedAfterItsItemsLeavesNoReferences) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, true);
  TBan *b = s.Bans[2];
  TTeacher *zhang = s.Teachers[0];
  zhang->FRG个设预排表->WDHSet(0, 1, 1, {b}, nullptr);
  TTeacherGroup *tg = TTeacherGroup::CreateOfGKCustom(u"备课组"_s, {zhang});
  tg->FRG组设预排表->WDHSet(0, 2, 1, {b, s.Bans[0]}, nullptr);
  // A grade group that lists the class as an exception, then loses the class.
  TBanGroup *g1 = TBanGroup::CreateOfGKGrade(QString(), TGrade::GetItem(u"一"_s, true));
  b->MNT_年级Change(TGrade::GetItem(u"一"_s));
  g1->MNT_组设不排DH例外Add(0, 0, b);
  b->MNT_年级Change(nullptr);

  TError2 err;
  EXPECT_FALSE(TBan::MNTCheckBefore_Del(b, err));
  EXPECT_EQ(err.Keynote, u"该班级已制定有相关教学计划，当前不可以删除！"_s);
  for (TElem *e : std::vector<TElem *>(b->FElems)) {
    TError2 e2;
    ASSERT_TRUE(TElem::MNTCheckBefore_Del(e, e2));
    TElem::MNT_Del(e);
  }
  ASSERT_TRUE(TBan::MNTCheckBefore_Del(b, err));
  TBan::MNT_Del(b);
  EXPECT_TRUE(zhang->FRG个设预排表->CheckedWDHItems().IsEmpty());
  TCourse *course = nullptr;
  std::vector<TObjectRef> objs;
  ASSERT_TRUE(tg->FRG组设预排表->CheckWDH(0, 2, 1, course, objs));
  EXPECT_EQ(objs, std::vector<TObjectRef>{s.Bans[0]});
  EXPECT_TRUE(g1->FRG组设不排例外表->GetDHVAsArray(0, 0).empty());
  EXPECT_EQ(task.Inst().FBans.size(), 2u);
}
