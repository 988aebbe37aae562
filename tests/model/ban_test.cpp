/*
 * Exercises classes in a task: name checks, construction, changes of head teacher and group,
 * deletion, and the trip through the document's JSON. Tests run on a fresh current task, reached
 * through GInst, and check a link from both ends: the class's own lists and those of the group,
 * teacher or task. Loading has an order: grades and teachers come first, because a class refers to
 * them by name, then the classes, then their tables in a second pass.
 */
#include "model/ban.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/list_utils.h"
#include "common/zo_fault.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/highlights.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"
#include "task_fixture.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// A current task with a one-week calendar of 5 days × 8 periods and the sections of the
// entities registered, so that freeing the task frees them.
class Classes : public ::testing::Test {
protected:
  // FTask is a member, so it is constructed before SetUp runs, and the calendar is built into a
  // task that is already current.
  void SetUp() override {
    RegisterEntityDocSections();
    RegisterDocSectionTeachers();
    RegisterDocSectionBans();
    BuildCalendar(Cycle());
  }
  // Also used by the round-trip test for its second task, so that the tables written under one
  // calendar are read under an equal one.
  static TCycle Cycle() {
    TCycle c;
    c.Days = 5;
    return c;
  }

  TScopedTask FTask;
};

TEST_F(Classes, NameLimitsAndSharedNameSpace) {
  TBanGroup::CreateOfGKCustom(u"实验组"_s, {});
  TBan::MNT_New(u"一班"_s);
  struct Case {
    QString name;
    bool ok;
    QString keynote;
  };
  const QString tooLong = u"班级名称须尽量简短！(不得超过8个字母数字或4个汉字)"_s;
  const QString taken = u"班级名称不得与其他班级或班级组重复！"_s;
  // A Chinese character counts as two units against the limit of 8: 高一一班 makes 8 and passes, 高一一二班
  // makes 10 and fails, while abcdefghi fails with 9. A space inside a name is refused, not
  // stripped. Class groups share the name space, so 实验组 is taken although no class bears it.
  const Case cases[] = {
      {u"高一一班"_s, true, QString()},
      {u"高一一二班"_s, false, tooLong},
      {u"abcdefgh"_s, true, QString()},
      {u"abcdefghi"_s, false, tooLong},
      {u"1班"_s, true, QString()},
      {u"一 班"_s, false, u"班级名称不得包含中英文及数字之外的非法字符!"_s},
      {QString(), false, u"班级名称不得为空，请输入班级名称！"_s},
      {u"实验组"_s, false, taken},
      {u"一班"_s, false, taken},
  };
  // Each name gets its own err, because an accepted name must leave the keynote empty.
  for (const Case &c : cases) {
    TError2 err;
    EXPECT_EQ(TBan::MNTCheckBefore_New(c.name, err), c.ok) << c.name.toStdString();
    EXPECT_EQ(err.Keynote, c.keynote) << c.name.toStdString();
  }
  TBan *b = TBan::GetItem(u"一班"_s);
  TError2 err;
  // A class's own present name does not count as a repeat, but a group's name still does.
  EXPECT_TRUE(b->MNTCheckBefore_Rename(u"一班"_s, err));
  EXPECT_FALSE(b->MNTCheckBefore_Rename(u"实验组"_s, err));
  EXPECT_EQ(err.Keynote, taken);
}

TEST_F(Classes, NewClassJoinsAllClassesGroup) {
  TBanGroup *all = TBanGroup::CreateOfGKAll(QString());
  TBan *b = TBan::MNT_New(u"一班"_s);
  EXPECT_EQ(b->FBanGroups, std::vector<TBanGroup *>{all});
  EXPECT_EQ(all->Members(), std::vector<TBan *>{b});
  TError2 err;
  // Belonging to the group of all classes does not block deletion.
  EXPECT_TRUE(TBan::MNTCheckBefore_Del(b, err));
}

TEST_F(Classes, RepeatedNameInConstructorRegistersNothing) {
  TGrade *g = TGrade::GetItem(u"高一"_s, true);
  TTeacher *t = TTeacher::MNT_New(u"王平"_s);
  TBanGroup::CreateOfGKCustom(u"实验组"_s, {});
  TBan::MNT_New(u"一班"_s);
  for (const QString &name : {u"一班"_s, u"实验组"_s}) {
    // Grade, head teacher and HLC are all filled in, so that anything registered ahead of the name
    // check would show up in one of the lists checked below.
    TBan::TSeedInfo seed;
    seed.name = name;
    seed.Grade = g;
    seed.Zhuren = t;
    seed.HLC = 0xFF;
    try {
      // The throwing constructor yields no object, so there is no pointer to keep or delete.
      new TBan(seed);
      ADD_FAILURE() << "no fault";
    } catch (const EZoFault &e) {
      EXPECT_EQ(e.message(), u"TBan.Create"_s);
    }
    EXPECT_EQ(GInst->FBans.size(), 1u);
    // FBanXs holds classes and class groups together: 一班 and 实验组 make 2.
    EXPECT_EQ(GInst->FBanXs.size(), 2u);
    EXPECT_TRUE(g->FBans.empty());
    EXPECT_TRUE(t->FZhurenBans.empty());
    EXPECT_TRUE(GInst->FZhurens.empty());
    EXPECT_EQ(GInst->FHLC.MarkedBans.Count(), 0);
  }
}

TEST_F(Classes, MovingOnlyHeadTeacherRoleLeavesHeadTeacherGroup) {
  TTeacherGroup *zr = TTeacherGroup::CreateOfGKZhuren(QString());
  TTeacher *a = TTeacher::MNT_New(u"王平"_s);
  TTeacher *b = TTeacher::MNT_New(u"李兰"_s);
  TBan *ban = TBan::MNT_New(u"一班"_s);
  ban->MNT_ZhurenChange(a);
  EXPECT_EQ(GInst->FZhurens, std::vector<TTeacher *>{a});
  EXPECT_EQ(zr->Members(), std::vector<TTeacher *>{a});
  ban->MNT_ZhurenChange(a);  // unchanged: nothing happens
  EXPECT_EQ(a->FZhurenBans.size(), 1u);
  // 一班 was the only class 王平 headed, so the change takes him out of the task's head teachers and
  // their group, while 李兰 enters both.
  ban->MNT_ZhurenChange(b);
  EXPECT_EQ(GInst->FZhurens, std::vector<TTeacher *>{b});
  EXPECT_TRUE(a->FZhurenBans.empty());
  EXPECT_FALSE(CheckObjectInArray(zr, a->FTeacherGroups));
  EXPECT_TRUE(CheckObjectInArray(zr, b->FTeacherGroups));
  ban->MNT_ZhurenChange(nullptr);
  EXPECT_TRUE(GInst->FZhurens.empty());
}

TEST_F(Classes, CustomGroupMembersStayInStep) {
  TBan *b1 = TBan::MNT_New(u"一班"_s);
  TBan *b2 = TBan::MNT_New(u"二班"_s);
  TBanGroup *g = TBanGroup::CreateOfGKCustom(u"实验组"_s, {b1});
  EXPECT_EQ(b1->FBanGroups, std::vector<TBanGroup *>{g});
  // b1 joined at creation and b2 joins later; both ways must link the group's member list and the
  // class's FBanGroups alike, with members kept in the order they were added.
  g->MNT_GKCustomAddMember(b2);
  EXPECT_EQ(g->FCustomMembers, (std::vector<TBan *>{b1, b2}));
  EXPECT_EQ(b2->FBanGroups, std::vector<TBanGroup *>{g});
  g->MNT_GKCustomRemoveMember(b1);
  EXPECT_EQ(g->FCustomMembers, std::vector<TBan *>{b2});
  EXPECT_TRUE(b1->FBanGroups.empty());
  TTeacher *t = TTeacher::MNT_New(u"王平"_s);
  TTeacherGroup *tg = TTeacherGroup::CreateOfGKCustom(u"教研组"_s, {});
  tg->MNT_GKCustomAddMember(t);
  EXPECT_EQ(t->FTeacherGroups, std::vector<TTeacherGroup *>{tg});
  tg->MNT_GKCustomRemoveMember(t);
  EXPECT_TRUE(t->FTeacherGroups.empty());
  EXPECT_TRUE(tg->FCustomMembers.empty());
}

TEST_F(Classes, DeleteClearsGroupsAndTeacherPrearrangements) {
  TBan *b1 = TBan::MNT_New(u"一班"_s);
  TBan *b2 = TBan::MNT_New(u"二班"_s);
  TBanGroup *g = TBanGroup::CreateOfGKCustom(u"实验组"_s, {b1, b2});
  // b1 is named in two places outside its own lists: here as an exception of its group, and below
  // in a cell of the teacher's table. Nothing else stands in either table, so both must be empty
  // once b1 is deleted.
  g->MNT_组设不排DH例外Add(0, 0, b1);
  TTeacher *t = TTeacher::MNT_New(u"王平"_s);
  t->FRG个设预排表->WDHSet(0, 3, 1, {b1}, nullptr);
  b1->HLCInstall(0xFF);
  TBan::MNT_Del(b1);
  EXPECT_EQ(g->FCustomMembers, std::vector<TBan *>{b2});
  EXPECT_TRUE(g->FRG组设不排例外表->CheckedDHItems().IsEmpty());
  EXPECT_TRUE(t->FRG个设预排表->CheckedWDHItems().IsEmpty());
  EXPECT_EQ(GInst->FBans, std::vector<TBan *>{b2});
  EXPECT_EQ(GInst->FHLC.MarkedBans.Count(), 0);
  EXPECT_FALSE(GInst->FNames_BanX.contains(u"一班"_s));
}

TEST_F(Classes, DocumentItemsRoundTrip) {
  TGrade *g = TGrade::GetItem(u"高一"_s, true);
  TTeacher *t = TTeacher::MNT_New(u"王平"_s);
  TBan::TSeedInfo seed;
  seed.name = u"一班"_s;
  seed.Importance.Set高();
  seed.Grade = g;
  seed.Zhuren = t;
  seed.HLC = 0x00AA00;
  TBan *b1 = new TBan(seed);
  b1->FRG个设不排表->DHSet(1, 1, EType::Y);
  b1->FRG个设预排表->WDHSet(0, 0, 0, {t}, nullptr);
  // Index 2 is the only one of these tables to be filled, and the index becomes the end of its
  // JSON key.
  b1->FRG指定时间不排节连个设[2]->GeneralDHSet(0, 1, EType::R);
  TBan::MNT_New(u"二班"_s);

  const ordered_json ja = TBan::WriteItemsToJosnArray();
  ASSERT_EQ(ja.size(), 2u);
  std::vector<std::string> keys;
  for (auto it = ja[0].begin(); it != ja[0].end(); ++it) keys.push_back(it.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"Name", "KJMSpecified", "Importance", "Grade", "Xiao",
                                            "Zhuren", "HLC", "RG个设预排", "RG个设不排",
                                            "RG不排节连个设2"}));
  // A missing grade or head teacher is written as an empty string, with the key kept; empty
  // run-block tables are left out altogether.
  EXPECT_EQ(ja[1]["Grade"], "");
  EXPECT_EQ(ja[1]["Zhuren"], "");
  for (int l = 1; l <= 4; ++l)
    EXPECT_FALSE(ja[1].contains("RG不排节连个设" + std::to_string(l)));
  // The teachers must be written before the second task is opened, since the writer takes no task
  // and works on the current one.
  const ordered_json teachers = TTeacher::WriteItemsToJosnArray();

  TScopedTask second;
  BuildCalendar(Cycle());
  TGrade::GetItem(u"高一"_s, true);
  // Teachers go in before classes: an unknown head teacher reads as null without a fault, so the
  // wrong order would lose 王平 silently.
  TTeacher::CreateItemsFromJosn(teachers);
  TBan::CreateItemsFromJosn(ja);
  TBan::LoadsFromJosn_个设预排个设不排(ja);
  TBan *r1 = TBan::GetItem(u"一班"_s);
  EXPECT_EQ(r1->FZhuren, TTeacher::GetItem(u"王平"_s));
  EXPECT_EQ(GInst->FZhurens.size(), 1u);
  EXPECT_EQ(TBan::GetItem(u"二班"_s)->FGrade, nullptr);
  // Writing the loaded classes again and comparing the whole also covers the tables, which the
  // checks above do not read.
  EXPECT_EQ(TBan::WriteItemsToJosnArray(), ja);
}

TEST_F(Classes, DocumentReferences) {
  TBan::MNT_New(u"一班"_s);
  ordered_json jo = TBan::WriteItemsToJosnArray()[0];
  // A head teacher who is not found is dropped, whereas an unknown grade is a fault whose message
  // gives the key and value around the inner error.
  jo["Zhuren"] = "无此人";
  EXPECT_EQ(TBan::TSeedInfo::Create(jo).Zhuren, nullptr);
  jo["Grade"] = "高九";
  try {
    TBan::TSeedInfo::Create(jo);
    ADD_FAILURE() << "no fault";
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"\"Grade\" = \"高九\": TGrade.GetItem: 任务中没有年级“高九”"_s);
  }
  // The grade is made valid again so that only the bad importance can cause the next fault.
  jo["Grade"] = "";
  jo["Importance"] = "x";
  EXPECT_THROW(TBan::TSeedInfo::Create(jo), EZoFault);
  // The wizard's head teacher must exist: unlike a document, a missing one is a fault.
  TNTKO wizard(1, {}, {}, 5);
  wizard.Bans().Add(u"二班"_s)->DecideZhuren(u"无此人"_s);
  try {
    TBan::CreateItemsNTK();
    ADD_FAILURE() << "no fault";
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"TTeacher.GetItem"_s);
  }
  // Only 一班 from the start of the test remains; the wizard's 二班 was not registered.
  EXPECT_EQ(GInst->FBans.size(), 1u);
}

// Part of the run-block tables is per subject: a class, or a class group whose last
// member with the subject loses it, keeps no entry naming it.
TEST_F(Classes, LosingASubjectForgetsItsRunBlockEntries) {
  TCourse::TSeedInfo cs;
  cs.name = u"数学"_s;
  TCourse *math = new TCourse(cs);
  TCoursub::TSeedInfo ss;
  ss.Course = math;
  // The pointer need not be kept: the new entry files itself under math, and the helper below
  // fetches it from FCoursubs.
  new TCoursub(ss);
  TBan *a = TBan::MNT_New(u"一班"_s);
  TBan *b = TBan::MNT_New(u"二班"_s);
  TBanGroup *g = TBanGroup::CreateOfGKCustom(u"实验组"_s, {a, b});
  auto item = [math](TBan *ban) {
    TElem::TSeedInfo seed = TElem::TSeedInfo::CreateEmpty();
    seed.Course = math;
    seed.Coursub = math->FCoursubs.front();
    seed.Bans = {ban};
    return new TElem(seed);
  };
  TElem *ea = item(a);
  TElem *eb = item(b);
  // The group counts the members that have the subject: two classes with one item each give 2.
  // Deleting the items takes this to 1 and then to 0, and only at 0 does the group drop its
  // entries for the subject.
  EXPECT_EQ(*g->FCourses.Find(math), 2);
  a->FRG指定时间不排节连个设[2]->CourseDHSet(math, 0, 1, EType::R);
  g->FRG指定时间不排节连组设[2]->CourseDHSet(math, 1, 1, EType::Y);
  // This entry is bound to no subject, so it must outlast the loss of 数学.
  g->FRG指定时间不排节连组设[4]->GeneralDHSet(2, 0, EType::R);

  delete ea;
  EXPECT_TRUE(a->FRG指定时间不排节连个设[2]->SpecifiedCourses().empty());
  // Another member still has the subject: the group keeps it.
  EXPECT_EQ(g->FRG指定时间不排节连组设[2]->SpecifiedCourses(), (std::vector<TCourse *>{math}));
  delete eb;
  EXPECT_FALSE(g->FCourses.Contains(math));
  EXPECT_FALSE(g->FRG指定时间不排节连组设[2]->CheckNotEmpty());
  EXPECT_TRUE(g->FRG指定时间不排节连组设[4]->CheckNotEmpty());
}

}  // namespace
