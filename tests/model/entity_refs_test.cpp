// What the groups' exception grids keep of a teacher or class: an entity that leaves a
// group leaves its exceptions there, and a deleted one is named by none, whichever group
// listed it. Each case saves and reopens the task after the leaving edit and after the
// deletion.
#include <gtest/gtest.h>

#include <functional>

#include "engine/grids/level_exception_grid.h"
#include "engine/grids/prearr_exception_grid.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/plan_fixture.h"

using namespace Qt::StringLiterals;

namespace entity_refs_test {

// The small school with what a group can be made of: grades 高一 (class 1 and the new
// 高一4班, which has no plan items) and 高二 (classes 2 and 3), campuses 东校 (classes
// 1, 2 and 高一4班) and 西校 (class 3), the
// all-teachers and head-teacher groups, a grade's teacher and class groups, the custom
// groups 教研组 (孙老师, 赵老师) and 实验班 (高一1班, 高一4班), 物理 subdivided into
// 物理-甲. 孙老师 teaches 英语 and 物理 in class 3 beside 赵老师 and 王老师 and is its
// head teacher; 赵老师 is head teacher of class 2.
struct TRefSchool {
  TSmallSchool S;
  TTeacher *Sun = nullptr, *Zhao = nullptr, *Wang = nullptr;
  TBan *X = nullptr;  // 高一4班
  TGrade *G1 = nullptr, *G2 = nullptr;
  TXiao *East = nullptr, *West = nullptr;

  TRefSchool() : S(BuildSmallSchool(1, false)) {
    G1 = TGrade::GetItem(u"高一"_s, true);
    G2 = TGrade::GetItem(u"高二"_s, true);
    East = TXiao::GetItem(u"东校"_s, true);
    West = TXiao::GetItem(u"西校"_s, true);
    Sun = TTeacher::MNT_New(u"孙老师"_s);
    Zhao = S.Teachers[3];
    Wang = S.Teachers[2];
    X = TBan::MNT_New(u"高一4班"_s);
    TTeacherGroup::CreateOfGKAll(QString());
    TTeacherGroup::CreateOfGKZhuren(QString());
    TTeacherGroup::CreateOfGKGrade(QString(), G1);
    TTeacherGroup::CreateOfGKGrade(QString(), G2);
    TTeacherGroup::CreateOfGKCustom(u"教研组"_s, {Sun, Zhao});
    TBanGroup::CreateOfGKAll(QString());
    TBanGroup::CreateOfGKGrade(QString(), G1);
    TBanGroup::CreateOfGKGrade(QString(), G2);
    TBanGroup::CreateOfGKXiao(QString(), East);
    TBanGroup::CreateOfGKXiao(QString(), West);
    TBanGroup::CreateOfGKCustom(u"实验班"_s, {S.Bans[0], X});
    for (TBan *b : {S.Bans[0], S.Bans[1], X}) b->MNT_校区Change(East);
    S.Bans[2]->MNT_校区Change(West);
    for (TBan *b : {S.Bans[0], X}) b->MNT_年级Change(G1);
    for (TBan *b : {S.Bans[1], S.Bans[2]}) b->MNT_年级Change(G2);
    TCourse *physics = S.Course(u"物理"_s);
    TCoursub *jia = physics->MNT_SolidSubNew(u"甲"_s);
    for (TElem *e : std::vector<TElem *>(physics->FElems)) e->MNT_CoursubSetup(jia);
    S.Elem(2, u"英语"_s)->MNT_教师Add(Sun);
    S.Elem(2, u"物理"_s)->MNT_教师Add(Sun);
    S.Bans[2]->MNT_ZhurenChange(Sun);
    S.Bans[1]->MNT_ZhurenChange(Zhao);
  }

  static TTeacherGroup *TeacherGroup(const QString &name) { return GInst->FNames_TeacherGroup.value(name); }
  static TBanGroup *BanGroup(const QString &name) { return GInst->FNames_BanGroup.value(name); }
};

// Where the exceptions sit: one day-period of the blocked times, the same day-period of
// week 0 of the pre-arrangement, and for class groups that of the run-block tables of
// every run length the document keeps (1 to 4).
constexpr int D = 1, H = 2;

void ExemptTeacher(TTeacherGroup *g, TTeacher *t) {
  g->MNT_组设不排DH例外Add(D, H, t);
  g->FRG组设预排例外表->WDHAddObj(0, D, H, t);
}

void ExemptBan(TBanGroup *g, TBan *b) {
  g->MNT_组设不排DH例外Add(D, H, b);
  g->FRG组设预排例外表->WDHAddObj(0, D, H, b);
  for (int l = 1; l <= 4; ++l) g->FRG指定时间不排节连组设例外[l]->DHAddObj(D, H, b);
}

// Every exception list of the group at the day-period, one list per grid.
std::vector<std::vector<TObjectRef>> TeacherExemptions(const TTeacherGroup *g) {
  return {g->FRG组设不排例外表->GetDHVAsArray(D, H), g->FRG组设预排例外表->GetDHWAArray(D, H)[0]};
}

std::vector<std::vector<TObjectRef>> BanExemptions(const TBanGroup *g) {
  std::vector<std::vector<TObjectRef>> lists = {g->FRG组设不排例外表->GetDHVAsArray(D, H),
                                                 g->FRG组设预排例外表->GetDHWAArray(D, H)[0]};
  for (int l = 1; l <= 4; ++l) lists.push_back(g->FRG指定时间不排节连组设例外[l]->GetDHVAsArray(D, H));
  return lists;
}

// Takes the teacher off its plan items and head-teacher classes, then deletes it as the
// teachers editor does: the check must pass.
void DeleteTeacher(TTeacher *t) {
  for (TElem *e : std::vector<TElem *>(t->FElems)) e->MNT_教师Remove(t);
  for (TBan *b : std::vector<TBan *>(t->FZhurenBans)) b->MNT_ZhurenChange(nullptr);
  TError2 err;
  ASSERT_TRUE(TTeacher::MNTCheckBefore_Del(t, err)) << err.Text().toStdString();
  TTeacher::MNT_Del(t);
}

void DeleteBan(TBan *b) {
  TError2 err;
  ASSERT_TRUE(TBan::MNTCheckBefore_Del(b, err)) << err.Text().toStdString();
  TBan::MNT_Del(b);
}

struct TRefCase {
  const char *Name;
  bool Teacher;        // the entity is 孙老师 (teacher groups), else 高一4班 (class groups)
  const char16_t *Group;
  // The member that stays listed beside it.
  std::function<TObjectRef(TRefSchool &)> Companion;
  // The edits that make the entity leave the group; none: it stays a member (or never
  // was one) until it is deleted.
  std::function<void(TRefSchool &)> Leave;
};

std::ostream &operator<<(std::ostream &os, const TRefCase &c) { return os << c.Name; }

TObjectRef ZhaoOf(TRefSchool &s) { return s.Zhao; }
TObjectRef Ban1Of(TRefSchool &s) { return s.S.Bans[0]; }

const TRefCase KRefCases[] = {
    {"teacher, subject group, taken off the item", true, u"英语", ZhaoOf,
     [](TRefSchool &s) { s.S.Elem(2, u"英语"_s)->MNT_教师Remove(s.Sun); }},
    {"teacher, subject group, item deleted", true, u"英语", ZhaoOf,
     [](TRefSchool &s) { TElem::MNT_Del(s.S.Elem(2, u"英语"_s)); }},
    {"teacher, subdivision group, item's subdivision cleared", true, u"物理-甲",
     [](TRefSchool &s) -> TObjectRef { return s.Wang; },
     [](TRefSchool &s) { s.S.Elem(2, u"物理"_s)->MNT_CoursubClear(); }},
    {"teacher, grade group, the class changes grade", true, u"高二", ZhaoOf,
     [](TRefSchool &s) { s.S.Bans[2]->MNT_年级Change(s.G1); }},
    {"teacher, custom group, member removed", true, u"教研组", ZhaoOf,
     [](TRefSchool &s) { TRefSchool::TeacherGroup(u"教研组"_s)->MNT_GKCustomRemoveMember(s.Sun); }},
    {"teacher, head-teacher group, head teacher cleared", true, u"班主任", ZhaoOf,
     [](TRefSchool &s) { s.S.Bans[2]->MNT_ZhurenChange(nullptr); }},
    {"teacher, head-teacher group, another head teacher", true, u"班主任", ZhaoOf,
     [](TRefSchool &s) { s.S.Bans[2]->MNT_ZhurenChange(s.Zhao); }},
    {"teacher, custom group, deleted while a member", true, u"教研组", ZhaoOf, nullptr},
    {"teacher, group it never belonged to", true, u"数学",
     [](TRefSchool &s) -> TObjectRef { return s.S.Teachers[1]; }, nullptr},
    {"class, grade group, grade changed", false, u"高一", Ban1Of,
     [](TRefSchool &s) { s.X->MNT_年级Change(s.G2); }},
    {"class, campus group, campus changed", false, u"东校", Ban1Of,
     [](TRefSchool &s) { s.X->MNT_校区Change(s.West); }},
    {"class, custom group, member removed", false, u"实验班", Ban1Of,
     [](TRefSchool &s) { TRefSchool::BanGroup(u"实验班"_s)->MNT_GKCustomRemoveMember(s.X); }},
    {"class, grade group, deleted while a member", false, u"高一", Ban1Of, nullptr},
};

class EntityRefs : public ::testing::TestWithParam<TRefCase> {};

}  // namespace entity_refs_test

using namespace entity_refs_test;

TEST_P(EntityRefs, LeavingOrDeletedEntityIsNoLongerExempted) {
  const TRefCase &c = GetParam();
  TFixtureTask task;
  TRefSchool s;
  const QString group = QString::fromUtf16(c.Group);
  TObjectRef companion = c.Companion(s);
  TObjectRef entity = c.Teacher ? static_cast<TObjectRef>(s.Sun) : static_cast<TObjectRef>(s.X);
  auto exemptions = [&] {
    return c.Teacher ? TeacherExemptions(TRefSchool::TeacherGroup(group)) : BanExemptions(TRefSchool::BanGroup(group));
  };
  if (c.Teacher) {
    TTeacherGroup *g = TRefSchool::TeacherGroup(group);
    ASSERT_NE(g, nullptr);
    ExemptTeacher(g, s.Sun);
    ExemptTeacher(g, static_cast<TTeacher *>(companion));
  } else {
    TBanGroup *g = TRefSchool::BanGroup(group);
    ASSERT_NE(g, nullptr);
    ExemptBan(g, s.X);
    ExemptBan(g, static_cast<TBan *>(companion));
  }
  const std::vector<TObjectRef> both = {entity, companion}, rest = {companion};
  ASSERT_EQ(exemptions(), std::vector<std::vector<TObjectRef>>(exemptions().size(), both));

  if (c.Leave) {
    c.Leave(s);
    EXPECT_EQ(exemptions(), std::vector<std::vector<TObjectRef>>(exemptions().size(), rest)) << "after leaving";
    EXPECT_EQ(Reopened(), task.Inst().SaveToJosn(false)) << "after leaving";
  }
  if (c.Teacher) DeleteTeacher(s.Sun);
  else DeleteBan(s.X);
  if (HasFatalFailure()) return;
  EXPECT_EQ(exemptions(), std::vector<std::vector<TObjectRef>>(exemptions().size(), rest)) << "after deleting";
  EXPECT_EQ(Reopened(), task.Inst().SaveToJosn(false)) << "after deleting";
}

INSTANTIATE_TEST_SUITE_P(Cases, EntityRefs, ::testing::ValuesIn(KRefCases),
                         [](const ::testing::TestParamInfo<TRefCase> &i) { return "Case" + std::to_string(i.index); });

// Merging and splitting free the old items before the new ones exist, so their teachers
// leave the groups of the subject and the grades for a moment: what they are exempted
// from there stays.
TEST(EntityRefsSwap, MergeAndSplitKeepTheExceptionsOfTeachersThatStay) {
  TFixtureTask task;
  TRefSchool s;
  // 赵老师's only 高一 item is class 1's 英语: the merge frees it.
  TTeacherGroup *grade = TRefSchool::TeacherGroup(u"高一"_s);
  TTeacherGroup *english = TRefSchool::TeacherGroup(u"英语"_s);
  for (TTeacherGroup *g : {grade, english}) ExemptTeacher(g, s.Zhao);
  const std::vector<std::vector<TObjectRef>> listed(2, {s.Zhao});
  TError2 err;
  const std::vector<TElem *> olds = {s.S.Elem(0, u"英语"_s), s.S.Elem(1, u"英语"_s)};
  ASSERT_TRUE(TElem::MNTCheckBefore_合班课New(olds, err)) << err.Text().toStdString();
  TElem *merged = TElem::MNT_合班课New(olds);
  EXPECT_EQ(TeacherExemptions(grade), listed) << "merged";
  EXPECT_EQ(TeacherExemptions(english), listed) << "merged";
  EXPECT_EQ(Reopened(), task.Inst().SaveToJosn(false)) << "merged";

  ASSERT_TRUE(TElem::MNTCheckBefore_合班课Del(merged, err)) << err.Text().toStdString();
  TElem::MNT_合班课Del(merged);
  EXPECT_EQ(TeacherExemptions(grade), listed) << "split";
  EXPECT_EQ(TeacherExemptions(english), listed) << "split";
  EXPECT_EQ(Reopened(), task.Inst().SaveToJosn(false)) << "split";
}

// The void subdivision goes when a subject gets its first named one; the subject's
// exceptions must not keep it.
TEST(EntityRefsSubdivision, FirstNamedSubdivisionTakesTheVoidOneOutOfTheExceptions) {
  TFixtureTask task;
  TRefSchool s;
  TCourse *english = s.S.Course(u"英语"_s);
  english->MNT_统设不排DH例外Add(D, H, english->FCoursubs.front());
  TCoursub *jia = english->MNT_SolidSubNew(u"甲"_s);
  EXPECT_TRUE(english->FRG统设不排例外表->GetDHVAsArray(D, H).empty());
  english->MNT_统设不排DH例外Add(D, H, jia);
  EXPECT_EQ(Reopened(), task.Inst().SaveToJosn(false));
}
