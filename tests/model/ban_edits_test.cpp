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

// The check before a new pair passes exactly the pairs the add makes, over every pair of
// subjects (one the class lacks among them) and every kind the dialog offers, beside a
// kind-1 pair (数学 not right before 英语, filed under 英语 only) and a half-day pair of
// 英语 and 物理; what it refuses says why and what to do.
TEST(ItemAndClassEdits, ExclusivePairCheckPassesWhatTheAddMakes) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1, false);
  TBan *b = s.Bans[0];
  TCourse *english = s.Course(u"英语"_s), *math = s.Course(u"数学"_s), *physics = s.Course(u"物理"_s);
  TCmx *x = nullptr;
  b->MNT_CourseCmxAdd(english, math, 1, EType::R, x);
  b->MNT_CourseCmxAdd(english, physics, 2, EType::Y, x);
  const std::string start = task.Inst().SaveToJosn(false).dump();
  int made = 0;
  for (const QString &from : {u"语文"_s, u"数学"_s, u"英语"_s, u"物理"_s, u"音乐"_s})
    for (const QString &to : {u"语文"_s, u"数学"_s, u"英语"_s, u"物理"_s, u"音乐"_s})
      for (int kind = 1; kind <= 3; ++kind) {
        SCOPED_TRACE(QString(from + u' ' + to + u' ').toStdString() + std::to_string(kind));
        TCourse *a = s.Course(from), *o = s.Course(to);
        TError2 err;
        const bool ok = b->MNTCheckBefore_CourseCmxAdd(a, o, kind, err);
        EXPECT_EQ(ok, err.IsEmpty());
        const QString fault = FaultOf([&] { b->MNT_CourseCmxAdd(a, o, kind, EType::R, x); });
        EXPECT_EQ(ok, fault.isEmpty()) << err.Text().toStdString() << " / " << fault.toStdString();
        if (fault.isEmpty()) {
          ++made;
          b->MNT_CourseCmxRemove(a, o);
        }
        EXPECT_EQ(task.Inst().SaveToJosn(false).dump(), start);
      }
  // The class's 4 subjects make 12 ordered pairs, 36 with the 3 kinds; less 3 x 3 where a
  // pair is filed under the first subject already (英语 数学, 英语 物理, 物理 英语), and 2
  // where 数学 would pair with 英语 for a half-day or day.
  EXPECT_EQ(made, 25);

  const struct {
    const char16_t *From, *To;
    int Kind;
    const char16_t *Keynote, *Detail;
  } refusals[] = {
      {u"数学", u"英语", 2, u"“英语”一行已设有互斥科目“数学”（不排前一节），两科之间不能再设为不排同半天！",
       u"如需改设，请先在“英语”一行移除互斥科目“数学”，再添加。"},
      {u"数学", u"英语", 3, u"“英语”一行已设有互斥科目“数学”（不排前一节），两科之间不能再设为不排同一天！",
       u"如需改设，请先在“英语”一行移除互斥科目“数学”，再添加。"},
      {u"英语", u"数学", 3, u"“数学”已是“英语”的互斥科目（不排前一节），不能再添加！",
       u"如需改变互斥方式，请先移除互斥科目“数学”，再添加。"},
      {u"物理", u"英语", 1, u"“英语”已是“物理”的互斥科目（不排同半天），不能再添加！",
       u"如需改变互斥方式，请先移除互斥科目“英语”，再添加。"},
      {u"英语", u"音乐", 2, u"请正确选择互斥科目!", u"互斥的两个科目须是班级“高一1班”教学计划中的两个不同科目。"},
      {u"英语", u"英语", 1, u"请正确选择互斥科目!", u"互斥的两个科目须是班级“高一1班”教学计划中的两个不同科目。"},
      {u"英语", u"语文", 0, u"请正确选择互斥方式!", nullptr},
      {u"英语", u"语文", 4, u"请正确选择互斥方式!", nullptr},
  };
  for (const auto &r : refusals) {
    TError2 err;
    EXPECT_FALSE(b->MNTCheckBefore_CourseCmxAdd(s.Course(QString::fromUtf16(r.From)),
                                                 s.Course(QString::fromUtf16(r.To)), r.Kind, err));
    EXPECT_EQ(err.Keynote, QString::fromUtf16(r.Keynote));
    EXPECT_EQ(err.Details, r.Detail ? QStringList{QString::fromUtf16(r.Detail)} : QStringList());
  }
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
