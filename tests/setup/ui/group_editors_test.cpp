// The class and teacher group editors: new groups and their names, members, deleting.
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <tuple>

#include "model/groups.h"
#include "setup/ui/group_editors.h"
#include "tests/setup/ui/editor_fixture.h"
#include "tests/test_helpers.h"

namespace editor_test {

// Tests the teacher group and class group editors through their common base, TFMGroupsBase, whose
// list has the group's name in column 0 and its members in column 1. The helpers press the real
// buttons and answer the dialogs, and they act on whichever group is current, so a test selects or
// creates a group first. Results are checked in the list, in the model and in the captured
// notices.
class group_editors : public TEditorTest {
protected:
  void SetUp() override {
    TEditorTest::SetUp();
    // The built-in groups have to exist before a test opens an editor, so that 所有教师 and 所有班级 are
    // in its list.
    TTeacherGroup::CreateOfGKAll(QString());
    TBanGroup::CreateOfGKAll(QString());
  }
  static QStringList Names(const TFMGroupsBase &f) {
    QStringList r;
    for (int i = 0; i < f.lv->topLevelItemCount(); ++i) r.append(f.lv->topLevelItem(i)->text(0));
    return r;
  }
  // A name that is not listed raises no failure and leaves the current item as it was.
  static void Select(TFMGroupsBase &f, const QString &name) {
    for (int i = 0; i < f.lv->topLevelItemCount(); ++i)
      if (f.lv->topLevelItem(i)->text(0) == name) f.lv->setCurrentItem(f.lv->topLevelItem(i));
  }
  // Presses 新建 and types the name.
  static void New(TFMGroupsBase &f, const QString &name) { DriveModal([&] { f.btnNew->click(); }, Typed(name)); }
  // Presses 组内成员.. and ticks exactly the names.
  static void SetMembers(TFMGroupsBase &f, const QStringList &names) {
    // Each row is set either way, so ticks from an earlier choice are cleared. A name missing from
    // the list is silently passed over.
    DriveModal([&] { f.btnMembers->click(); },
               [names](QDialog *d) {
                 auto *lv = Child<QListWidget>(d, u"lv"_s);
                 for (int i = 0; i < lv->count(); ++i)
                   lv->item(i)->setCheckState(names.contains(lv->item(i)->text()) ? Qt::Checked : Qt::Unchecked);
                 QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
               });
  }
};

TEST_F(group_editors, NewGroupNamesAreRefusedWhenTakenOrMalformed) {
  TFMTeacherGroups f(nullptr);
  // The subjects' built-in groups and all teachers.
  const int builtIn = f.lv->topLevelItemCount();
  EXPECT_TRUE(Names(f).contains(u"所有教师"_s));
  New(f, u"语文组"_s);
  EXPECT_EQ(Names(f).back(), u"语文组"_s);
  // The new group becomes the current one, which lets other tests call SetMembers right after New.
  EXPECT_EQ(f.lv->currentItem()->text(0), u"语文组"_s);
  const std::string before = Doc();
  struct Case {
    QString Name;
    QString Message;
  };
  // A group name may repeat neither a custom group, nor a built-in one, nor a teacher such as 张老师.
  // The last case fails because of its space.
  for (const Case &c : {Case{u"语文组"_s, u"名称不允许重复！"_s}, Case{u"所有教师"_s, u"名称不允许重复！"_s},
                        Case{u"张老师"_s, u"名称不允许重复！"_s}, Case{u"a b"_s, u"不符合命名规则"_s}}) {
    Notes.Clear();
    New(f, c.Name);
    EXPECT_TRUE(Notes.Single().Text.contains(c.Message)) << c.Name.toStdString();
  }
  EXPECT_EQ(Doc(), before);
  EXPECT_EQ(f.lv->topLevelItemCount(), builtIn + 1);

  TFMBanGroups b(nullptr);
  Notes.Clear();
  // The same rule holds between class groups and classes. The one group counted afterwards is the
  // built-in group from SetUp.
  New(b, u"高一1班"_s);
  EXPECT_EQ(Notes.Single().Text, u"名称不允许重复！"_s);
  EXPECT_EQ(GInst->FBanGroups.size(), 1u);
}

TEST_F(group_editors, MembersAreReplacedAndBuiltInGroupsStay) {
  TFMTeacherGroups f(nullptr);
  const int builtIn = f.lv->topLevelItemCount();
  New(f, u"主科"_s);
  SetMembers(f, {u"张老师"_s, u"李老师"_s});
  TTeacherGroup *g = GInst->FNames_TeacherGroup.value(u"主科"_s);
  ASSERT_TRUE(g);
  EXPECT_EQ(f.lv->currentItem()->text(1), u"张老师,李老师"_s);
  // Confirming the same choice writes nothing.
  const std::string same = Doc();
  SetMembers(f, {u"张老师"_s, u"李老师"_s});
  EXPECT_EQ(Doc(), same);
  // The new pair shares nobody with the old one, so the result shows that members are replaced and
  // not added. The pointer g, taken before, still leads to the same group.
  SetMembers(f, {u"王老师"_s, u"赵老师"_s});
  EXPECT_EQ(TTeacher::ToNameSS(g->GetMembers(), u','), u"王老师,赵老师"_s);
  EXPECT_EQ(f.lv->currentItem()->text(1), u"王老师,赵老师"_s);

  Notes.Clear();
  Select(f, u"所有教师"_s);
  f.btnDel->click();
  EXPECT_EQ(Notes.Single().Text, u"禁止删除系统内置教师组！"_s);
  // A built-in group's members are only shown.
  DriveModal([&] { f.btnMembers->click(); },
             [](QDialog *d) {
               // With OK disabled the dialog cannot be confirmed, so the driver closes it.
               EXPECT_FALSE(Child<QPushButton>(d, u"btnOK"_s)->isEnabled());
               d->close();
             });
  Select(f, u"主科"_s);
  f.btnDel->click();
  EXPECT_EQ(f.lv->topLevelItemCount(), builtIn);
  EXPECT_FALSE(GInst->FNames_TeacherGroup.contains(u"主科"_s));

  Notes.Clear();
  // With no current item the button must ask for a selection instead of deleting something.
  f.lv->setCurrentItem(nullptr);
  f.btnDel->click();
  EXPECT_EQ(Notes.Single().Text, u"请选择需要删除的教师组"_s);
}

TEST_F(group_editors, ClassGroupsEditorFillsCustomGroups) {
  TFMBanGroups f(nullptr);
  EXPECT_EQ(f.lbTitle->text(), u"班级组"_s);
  New(f, u"实验班"_s);
  SetMembers(f, {u"高一1班"_s, u"高一3班"_s});
  EXPECT_EQ(f.lv->currentItem()->text(1), u"高一1班,高一3班"_s);
  Notes.Clear();
  Select(f, u"所有班级"_s);
  f.btnDel->click();
  EXPECT_EQ(Notes.Single().Text, u"禁止删除系统内置班级组！"_s);
}

// A task holds 32,767 groups of a kind: with no room left, 新建 says so before it asks
// for a name (and the model refuses one all the same); with room for one, the group is
// made.
TEST_F(group_editors, NoNewGroupOnceAKindIsFull) {
  // Groups that already exist count towards the limit, so fewer than 32,767 are made here.
  FillUpTo(TDocSection::TeacherGroups, 0, [](int i) { TTeacherGroup::MNT_GKCustomNew(u"师组%1"_s.arg(i)); });
  FillUpTo(TDocSection::BanGroups, 0, [](int i) { TBanGroup::MNT_GKCustomNew(u"班组%1"_s.arg(i)); });
  TFMTeacherGroups teachers(nullptr);
  TFMBanGroups classes(nullptr);
  // Both editors run through the same steps by way of their base class; kind and noun select the
  // matching model section and wording.
  for (auto [f, kind, noun] : {std::tuple<TFMGroupsBase *, TDocSection, QString>{&teachers, TDocSection::TeacherGroups, u"教师组"_s},
                               {&classes, TDocSection::BanGroups, u"班级组"_s}}) {
    SCOPED_TRACE(noun.toStdString());
    Notes.Clear();
    ClickAsksNothing(f->btnNew);
    const TNotice n = Notes.Single();
    EXPECT_EQ(n.Caption, u"提示"_s);
    EXPECT_EQ(n.Text, u"一个任务最多能保存 32767 个%1，现已有 32767 个，不能再增加 1 个，请先删除不用的%1！"_s.arg(noun));
    EXPECT_EQ(EntityCount(kind), KMaxEntityCount);
    // Calling the model directly bypasses the editor's own check. The fault must name the routine
    // that refused, and the count below must not have moved.
    const QString routine = noun == u"教师组"_s ? u"TTeacherGroup.MNT_GKCustomNew"_s : u"TBanGroup.MNT_GKCustomNew"_s;
    EXPECT_EQ(FaultOf([&] {
                if (noun == u"教师组"_s) TTeacherGroup::MNT_GKCustomNew(u"又一"_s);
                else TBanGroup::MNT_GKCustomNew(u"又一"_s);
              }),
              routine);
    EXPECT_EQ(EntityCount(kind), KMaxEntityCount);

    // Deletes the first filler group, whose number is 0, which brings the count to 32766. The new
    // group then fits exactly and makes it 32767 again.
    Select(*f, noun == u"教师组"_s ? u"师组0"_s : u"班组0"_s);
    QTest::mouseClick(f->btnDel, Qt::LeftButton);
    New(*f, u"新组"_s);
    EXPECT_EQ(Names(*f).back(), u"新组"_s);
    EXPECT_EQ(EntityCount(kind), KMaxEntityCount);
  }
}

}  // namespace editor_test
