/*
 * Checks groups of classes and teachers, highlight colours, remarks and venue settings by editing
 * the task held in GInst and reading the state back. An edit that breaks a rule is expected to
 * raise a fault, and FaultOf gives the text to compare, in most places just the name of the
 * routine that raised it. Group items, highlights and remarks are also written out and read back,
 * and bad input must leave the earlier marks and remarks in place. The capacity limit differs: its
 * edits return false, and two of the refusals tell the user why through the notifier.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "engine/grids/level_grid_ext.h"
#include "entity_fixture.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/highlights.h"
#include "model/inst.h"
#include "model/res.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

using GroupsAndMarks = TEntityTest;

// Stands in for the user's message box and keeps each message as "caption|text", so a test can
// compare what would have been shown. The kind of message is not recorded.
class TRecordingNotifier : public TNotifier {
public:
  void Notify(TNotifyKind, const QString &caption, const QString &text) override {
    Calls.append(caption + u'|' + text);
  }
  QStringList Calls;
};

// A group made with an empty name takes the name of its object, or a fixed one for the kinds that
// cover everybody or the 班主任. A given name wins: the grade 高一 gets a group called 高一年级. A custom
// group has no object to be named after, so an empty name raises.
TEST_F(GroupsAndMarks, GroupNamesFollowTheirObjects) {
  TXiao *x = new TXiao(u"东校区"_s);
  TGrade *g = new TGrade(u"高一"_s);
  TBanGroup *bx = TBanGroup::CreateOfGKXiao(QString(), x);
  EXPECT_EQ(bx->Name(), u"东校区"_s);
  EXPECT_EQ(x->BanGroup(), bx);
  EXPECT_EQ(TBanGroup::CreateOfGKAll(QString())->Name(), u"所有班级"_s);
  EXPECT_EQ(TTeacherGroup::CreateOfGKAll(QString())->Name(), u"所有教师"_s);
  EXPECT_EQ(TTeacherGroup::CreateOfGKZhuren(QString())->Name(), u"班主任"_s);
  TTeacherGroup *tg = TTeacherGroup::CreateOfGKGrade(QString(), g);
  EXPECT_EQ(g->TeacherGroup(), tg);
  EXPECT_EQ(TBanGroup::CreateOfGKGrade(u"高一年级"_s, g)->Name(), u"高一年级"_s);
  EXPECT_EQ(FaultOf([] { TBanGroup::CreateOfGKCustom(QString(), {}); }), u"TBanGroup.CalcName"_s);
  EXPECT_EQ(FaultOf([] { TTeacherGroup::CreateOfGKCustom(QString(), {}); }), u"TTeacherGroup.CalcName"_s);
  EXPECT_EQ(bx->KJM(), QString());
  delete bx;
  // Deleting the group must clear the campus's pointer to it and free its name for another use.
  EXPECT_EQ(x->BanGroup(), nullptr);
  EXPECT_FALSE(GInst->FNames_BanX.contains(u"东校区"_s));
}

// Covers the hand-picked members of a custom group, its blocked cells with their exceptions, and
// the counting of its subjects.
TEST_F(GroupsAndMarks, CustomMembersAndGridEdits) {
  TBan *b1 = TBan::MNT_New(u"一班"_s);
  TBanGroup *bg = TBanGroup::MNT_GKCustomNew(u"实验组"_s);
  bg->MNT_GKCustomAddMember(b1);
  EXPECT_EQ(bg->Members(), (std::vector<TBan *>{b1}));
  EXPECT_EQ(bg->CalcStringOfCustomMembers(), u"一班"_s);
  TBanGroup *all = TBanGroup::CreateOfGKAll(QString());
  // Only a custom group has members of its own choosing. The fault names the plural routine even
  // though a single member was added.
  EXPECT_EQ(FaultOf([all, b1] { all->MNT_GKCustomAddMember(b1); }), u"TBanGroup.MNT_GKCustomAddMembers"_s);
  EXPECT_EQ(FaultOf([all, b1] { all->MNT_GKCustomRemoveMember(b1); }),
            u"TBanGroup.MNT_GKCustomRemoveMember"_s);
  bg->MNT_组设不排DHSet(0, 0, EType::Y);
  // Setting a cell to the level it already has raises; an edit that would change nothing counts as
  // a caller's mistake. Adding the same exception twice, or removing it twice, is treated alike.
  EXPECT_EQ(FaultOf([bg] { bg->MNT_组设不排DHSet(0, 0, EType::Y); }), u"TBanGroup.MNT_组设不排DHSet"_s);
  bg->MNT_组设不排DH例外Add(0, 0, b1);
  EXPECT_EQ(FaultOf([bg, b1] { bg->MNT_组设不排DH例外Add(0, 0, b1); }), u"TBanGroup.MNT_组设不排DH例外Add"_s);
  bg->MNT_组设不排DH例外Remove(0, 0, b1);
  EXPECT_EQ(FaultOf([bg, b1] { bg->MNT_组设不排DH例外Remove(0, 0, b1); }),
            u"TBanGroup.MNT_组设不排DH例外Remove"_s);
  bg->MNT_GKCustomRemoveMember(b1);
  EXPECT_TRUE(bg->Members().empty());

  // The subject counters: the last member with a subject takes it out of the run grids.
  TCourse *c = TCourse::MNT_New(u"语文"_s, Book());
  // Counted twice, as if two members had the subject: the first DecCourse brings 2 to 1 and the
  // grid entry stays, the second brings it to 0 and both the entry and the counter go.
  bg->IncCourse(c);
  bg->IncCourse(c);
  bg->FRG指定时间不排节连组设[2]->CourseDHSet(c, 0, 1, EType::R);
  bg->DecCourse(c);
  EXPECT_NE(bg->FRG指定时间不排节连组设[2]->FindSpecified(c), nullptr);
  bg->DecCourse(c);
  EXPECT_EQ(bg->FRG指定时间不排节连组设[2]->FindSpecified(c), nullptr);
  EXPECT_FALSE(bg->FCourses.Contains(c));
}

// Writes groups of each kind to JSON, checks which keys are present, reads the class groups back
// and expects the same JSON, then breaks one field at a time. Groups refer to campuses, grades and
// members by name, so those have to exist before reading.
TEST_F(GroupsAndMarks, GroupDocumentItems) {
  new TXiao(u"东校区"_s);
  TGrade *g = new TGrade(u"高一"_s);
  TBan::MNT_New(u"一班"_s);
  TBan::MNT_New(u"二班"_s);
  TTeacher::MNT_New(u"王平"_s);
  TCourse *c = TCourse::MNT_New(u"数学"_s, Book());
  TBanGroup::CreateOfGKAll(QString());
  TBanGroup::CreateOfGKXiao(QString(), TXiao::GetItem(u"东校区"_s));
  TBanGroup *custom = TBanGroup::CreateOfGKCustom(u"实验组"_s, TBan::ToItemArray(u"一班,二班"_s, u','));
  custom->FRG指定时间不排节连组设[3]->GeneralDHSet(1, 1, EType::R);
  custom->MNT_组设不排DHSet(2, 2, EType::R);
  TTeacherGroup::CreateOfGKAll(QString());
  TTeacherGroup::CreateOfGKZhuren(QString());
  TTeacherGroup::CreateOfGKGrade(QString(), g);
  TTeacherGroup::CreateOfGKCustom(u"备课组"_s, TTeacher::ToItemArray(u"王平"_s, u','));
  (void)c;

  // Class groups are written in the order they were made: 0 is all classes, 1 the campus, 2 the
  // custom group.
  const ordered_json bans = TBanGroup::WriteItemsToJosnArray();
  const ordered_json teachers = TTeacherGroup::WriteItemsToJosnArray();
  EXPECT_FALSE(bans[0].contains("GKPARM"));
  EXPECT_EQ(bans[1]["GKPARM"], "东校区");
  EXPECT_EQ(bans[2]["GKPARM"], "一班,二班");
  // A run grid without settings is left out, but its exceptions key is written even when empty.
  EXPECT_FALSE(bans[0].contains("RG不排节连组设1"));
  EXPECT_EQ(bans[0]["RG不排节连组设例外1"], "");
  EXPECT_TRUE(bans[2].contains("RG不排节连组设3"));
  // The cell set as (2, 2) is written with the same numbers, and level R appears as ×.
  EXPECT_EQ(bans[2]["RG组设不排"], "D2H2×");
  // teacher groups: the subject's own, its two... none here (no grades when made), then ours
  bool sawAll = false, sawZhuren = false;
  // Looked up by kind and not by position, because the subject made above has already brought a
  // teacher group of its own.
  for (const ordered_json &jo : teachers) {
    if (jo["GroupKind"] == "ALL") sawAll = !jo.contains("GKPARM");
    if (jo["GroupKind"] == "ZHUREN") sawZhuren = !jo.contains("GKPARM");
    if (jo["GroupKind"] == "COURSE") {
      EXPECT_EQ(jo["GKPARM"], "数学");
    }
  }
  EXPECT_TRUE(sawAll);
  EXPECT_TRUE(sawZhuren);

  // Read back into a second task with the same entities and write again.
  const ordered_json bansSaved = bans;
  // Runs over a copy of the list, since deleting a group takes it out of FBanGroups and would
  // upset a loop over the list itself.
  for (TBanGroup *bg : std::vector<TBanGroup *>(GInst->FBanGroups)) delete bg;
  TBanGroup::CreateItemsFromJosn(bansSaved);
  EXPECT_EQ(TBanGroup::WriteItemsToJosnArray(), bansSaved);

  ordered_json badKind = bansSaved;
  badKind[0]["GroupKind"] = "EVERY";
  // The fault text puts the field and its value in front of the inner message, so a reader of a
  // damaged document can find the place.
  EXPECT_EQ(FaultOf([&] { TBanGroup::CreateFromJosn(badKind[0]); }), u"\"GroupKind\" = \"EVERY\": TBGKHelper.FNSTo: 应为 ALL、XIAO、GRADE 或 CUSTOM"_s);
  ordered_json badXiao = bansSaved[1];
  badXiao["GKPARM"] = "西校区";
  EXPECT_EQ(FaultOf([&] { TBanGroup::CreateFromJosn(badXiao); }), u"\"GKPARM\" = \"西校区\": TXiao.GetItem: 任务中没有校区“西校区”"_s);
  ordered_json badMember = bansSaved[2];
  badMember["GKPARM"] = "三班";
  // 实验组 is in use again after the read above; a new name leaves the unknown class as the only
  // thing wrong.
  badMember["NameSpecified"] = "另组";
  EXPECT_EQ(FaultOf([&] { TBanGroup::CreateFromJosn(badMember); }), u"\"GKPARM\" = \"三班\": TBan.GetItem: 任务中没有班级“三班”"_s);
}

// A colour is kept on the item and in the index of marked items, and the two have to agree after
// every edit, clear and restore.
TEST_F(GroupsAndMarks, HighlightTextAndRestore) {
  THighLightedColors &hlc = GInst->FHLC;
  EXPECT_EQ(hlc.WriteToJostring(),
            u"{\"MarkedCourses\":[],\"MarkedBans\":[],\"MarkedTeachers\":[],\"MarkedReses\":[]}"_s);
  TCourse *c = TCourse::MNT_New(u"语文"_s, Book());
  TRes *r = TRes::MNT_New(u"机房"_s);
  TBan *b = TBan::MNT_New(u"一班"_s);
  // Set and clear need a mark that is already installed, and install needs an item without one;
  // each raises otherwise.
  EXPECT_EQ(FaultOf([c] { c->HLCSet(0); }), u"TCourse.HLCSet"_s);
  EXPECT_EQ(FaultOf([c] { c->HLCClear(); }), u"TCourse.HLCClear"_s);
  c->HLCInstall(0x0000FF);
  EXPECT_EQ(FaultOf([c] { c->HLCInstall(0x00FF00); }), u"TCourse.HLCInstall"_s);
  c->HLCSet(0x00FF00);
  r->HLCInstall(0x112233);
  b->HLCInstall(0x445566);
  const QString text = hlc.WriteToJostring();
  EXPECT_EQ(hlc.MarkedCourses.Count(), 1);

  hlc.Clear();
  EXPECT_EQ(c->HLC(), 0);
  EXPECT_EQ(r->HLC(), 0);
  EXPECT_TRUE(hlc.MarkedReses.IsEmpty());
  hlc.ReadFromJostring(text);
  EXPECT_EQ(c->HLC(), 0x00FF00);
  EXPECT_EQ(hlc.WriteToJostring(), text);

  // Restoring a bad text leaves the marks as they were.
  const QString missingArray = u"{\"MarkedCourses\":[],\"MarkedBans\":[],\"MarkedTeachers\":[]}"_s;
  // Three bad texts fail at different stages: an array is missing, a subject is unknown, the JSON
  // does not parse. None of them may disturb the present marks, which are compared after the
  // third.
  EXPECT_EQ(FaultOf([&] { hlc.RestoreFromJostring(missingArray); }), u"THighLightedColors.ReadFromJosn"_s);
  const QString unknown =
      u"{\"MarkedCourses\":[{\"Item\":\"物理\",\"Color\":1}],\"MarkedBans\":[],\"MarkedTeachers\":[],\"MarkedReses\":[]}"_s;
  EXPECT_EQ(FaultOf([&] { hlc.RestoreFromJostring(unknown); }), u"TCourse.GetItem"_s);
  EXPECT_EQ(FaultOf([&] { hlc.RestoreFromJostring(u"{"_s); }), u"THighLightedColors.ReadFromJostring"_s);
  EXPECT_EQ(hlc.WriteToJostring(), text);
  // A good text replaces the marks and does not add to them: the subject is not listed and loses
  // its colour, while the venue goes from 0x112233 to 7.
  hlc.RestoreFromJostring(u"{\"MarkedCourses\":[],\"MarkedBans\":[],\"MarkedTeachers\":[],\"MarkedReses\":[{\"Item\":\"机房\",\"Color\":7}]}"_s);
  EXPECT_EQ(c->HLC(), 0);
  EXPECT_EQ(r->HLC(), 7);

  // Deleting a marked venue takes it out of the index.
  TRes::MNT_Del(r);
  EXPECT_TRUE(hlc.MarkedReses.IsEmpty());
}

// Remarks are keyed by ID, and one without Content is read as an empty text.
TEST_F(GroupsAndMarks, RemarksAndImportance) {
  TRemarks &rm = GInst->FRemarks;
  rm.ReadFromJostring(u"[{\"ID\":\"a\",\"Content\":\"x\"},{\"ID\":\"b\"}]"_s);
  EXPECT_EQ(rm.Count(), 2);
  // Starts as something other than empty, so the check below proves that the lookup wrote to it.
  QString v = u"?"_s;
  EXPECT_TRUE(rm.TryGetValue(u"b"_s, v));
  EXPECT_TRUE(v.isEmpty());
  // The text repeats an ID already held, so reading adds to the remarks and does not replace them,
  // unlike the restore below.
  EXPECT_EQ(FaultOf([&] { rm.ReadFromJostring(u"[{\"ID\":\"a\"}]"_s); }),
            u"\"Remarks\" 第 1 项“a”: \"ID\" = \"a\": TRemarks.ReadFromJosn: 重复的备注"_s);
  EXPECT_EQ(rm.Count(), 2);
  const ordered_json written = rm.WriteToJosn();
  TRemarks back;
  back.ReadFromJosn(written);
  EXPECT_EQ(back.Items(), rm.Items());
  rm.RestoreFromJostring(u"[]"_s);
  EXPECT_TRUE(rm.IsEmpty());

  TRes *r = TRes::MNT_New(u"机房"_s);
  DGType same = r->Importance();
  same.DGK = TDGKind::dgk低;  // another kind, the same weight
  // Importance is compared by weight alone, so another kind of equal weight is no change and
  // raises.
  EXPECT_EQ(FaultOf([r, same] { r->MNT_ImportanceChange(same); }), u"TRes.MNT_ImportanceChange"_s);
  DGType high;
  high.Set高();
  r->MNT_ImportanceChange(high);
  EXPECT_EQ(r->Importance().Value, high.Value);
}

// The limit has to be set before its level can be chosen. The first value switches the gate on at
// level Y; repeating a value returns false without raising.
TEST_F(GroupsAndMarks, CapacityGateTrio) {
  TRecordingNotifier n;
  // The previous notifier is put back at the end because n is a local object and would otherwise
  // be used after it is gone.
  TNotifier *prev = SetNotifier(&n);
  TRes *r = TRes::MNT_New(u"机房"_s);
  EXPECT_FALSE(r->MNT_资源容量上限YR(EType::R));
  EXPECT_EQ(n.Calls, (QStringList{u"提示|请先设置上限！"_s}));
  EXPECT_FALSE(r->RG容量上限().Enabled());
  EXPECT_TRUE(r->MNT_资源容量上限Set(2));
  EXPECT_EQ(r->RG容量上限().Level, EType::Y);
  EXPECT_EQ(r->RG容量上限().NWantAsInteger(), 2);
  EXPECT_FALSE(r->MNT_资源容量上限Set(2));
  // The rule divides the uses by the capacity: no capacity below 1 is stored.
  EXPECT_FALSE(r->MNT_资源容量上限Set(0));
  EXPECT_EQ(n.Calls.last(), u"提示|上限须至少为 1！"_s);
  // The refused 0 has left the stored limit at 2.
  EXPECT_EQ(r->RG容量上限().NWantAsInteger(), 2);
  EXPECT_TRUE(r->MNT_资源容量上限YR(EType::R));
  EXPECT_TRUE(r->MNT_资源容量上限G());
  EXPECT_FALSE(r->MNT_资源容量上限G());
  r->MNT_不排DHSet(0, 0, EType::Y);
  // Blocked cells follow the other convention: a repeated setting raises where the limit's edits
  // return false.
  EXPECT_EQ(FaultOf([r] { r->MNT_不排DHSet(0, 0, EType::Y); }), u"TRes.MNT_不排DHSet"_s);
  TError2 err;
  EXPECT_TRUE(TRes::MNTCheckBefore_Del(r, err));
  SetNotifier(prev);
}

}  // namespace
