// The classes editor (groups, grades, campuses, head teachers) and the venues editor
// (capacity limits); deleting and highlight colours in both.
#include <QGroupBox>
#include <QListWidget>

#include "model/grade.h"
#include "model/groups.h"
#include "setup/ui/bans_editor.h"
#include "setup/ui/reses_editor.h"
#include "tests/setup/ui/editor_fixture.h"

namespace editor_test {

// Drives both editors the way a user does, through column menus, buttons and modal dialogs, and
// then checks the grid cells together with the model objects behind them. Fixture data is put in
// place before a form is constructed, because which columns and menu items appear depends on the
// grades and campuses present by then. A Doc() snapshot taken before an action and compared after
// it shows whether the task was written at all. Notices pile up in Notes until they are cleared,
// so a test that expects a refusal reads it and either clears it or counts it at the end.
class classes_venues_editors : public TEditorTest {
protected:
  void SetUp() override {
    TEditorTest::SetUp();
    TBanGroup::CreateOfGKAll(QString());
  }
  // A grade 高一 of classes 2 and 3 with its class group, and a campus 东校.
  TGrade *AddGrade() {
    auto *g = new TGrade(u"高一"_s);
    // The group is made while the grade still has no classes. Its membership follows the grade, so
    // classes 2 and 3, assigned below, are listed under 高一 without being added to the group.
    TBanGroup::CreateOfGKGrade(QString(), g);
    School.Bans[1]->MNT_年级Change(g);
    School.Bans[2]->MNT_年级Change(g);
    // Nothing keeps the pointer: constructing the campus is enough for the Xiao column menu to
    // offer 东校.
    new TXiao(u"东校"_s);
    return g;
  }
  // An ASSERT leaves only this helper, not the calling test. With an unknown name findText gives
  // -1, the failure is recorded and the group shown stays as it was.
  static void ChooseGroup(TFMBans &f, const QString &name) {
    const int i = f.cbGroups->findText(name);
    ASSERT_GE(i, 0) << name.toStdString();
    f.cbGroups->setCurrentIndex(i);
  }
};

namespace {

// The returned closure holds its own copy of the name, so it can run later inside the modal
// dialog. If no row carries the name, the list's current row stays and OK is pressed all the same.
std::function<void(QDialog *)> PickTeacher(const QString &name) {
  return [=](QDialog *d) {
    auto *lv = Child<QListWidget>(d, u"lv"_s);
    for (int i = 0; i < lv->count(); ++i)
      if (lv->item(i)->text() == name) lv->setCurrentRow(i);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  };
}

}  // namespace

// With grades and campuses every column shows.
TEST_F(classes_venues_editors, EveryTitleCanBeReadAtTheDefaultSize) {
  AddGrade();
  TFMBans f(nullptr);
  ExpectReadable(f, u"班级设置"_s);
}

TEST_F(classes_venues_editors, ListingAGradesGroupClearsTheFilterAndLocksTheOrder) {
  AddGrade();
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.cbGroups->currentText(), u"所有班级"_s);
  FocusOn(f.edFilter);
  f.edFilter->setText(u"1"_s);
  // Only the digit matches: the 一 in each name is a different character from 1.
  ASSERT_EQ(Column(f, u"Name"_s), QStringList{u"高一1班"_s});
  // With the focus on the grid the edit still holds its text, so choosing a group has to empty the
  // filter and also bring the hint back.
  FocusOn(f.gd);

  ChooseGroup(f, u"高一"_s);
  EXPECT_EQ(f.FilterStr(), u""_s);
  EXPECT_FALSE(f.mmTable->Filtered());
  EXPECT_EQ(f.edFilter->text(), TFMBasicEditor::KFilterHint);
  EXPECT_EQ(Column(f, u"Name"_s), (QStringList{u"高一2班"_s, u"高一3班"_s}));
  // No filter is active at this point, so it is the listed group that disables these buttons.
  EXPECT_FALSE(f.btnNew->isEnabled());
  EXPECT_FALSE(f.btnUp->isEnabled());
  EXPECT_FALSE(f.btnDown->isEnabled());

  // The row names its class: the first row is the list's second class.
  Choose(f, 0, u"Importance"_s, u"高"_s);
  EXPECT_EQ(School.Bans[1]->Importance().n, 1);
  EXPECT_EQ(School.Bans[0]->Importance().n, 0);
  // Up does nothing while a group is listed, even when pressed in code.
  const std::string before = Doc();
  // The second row is used because Up on the first would do nothing anyway. A disabled button also
  // ignores click(), so the unchanged document holds for a press made in code.
  f.gd->SetCurrentRow(1);
  f.btnUp->click();
  EXPECT_EQ(Doc(), before);

  ChooseGroup(f, u"所有班级"_s);
  EXPECT_EQ(f.mmTable->RowCount(), 3);
  EXPECT_TRUE(f.btnNew->isEnabled() && f.btnUp->isEnabled() && f.btnDown->isEnabled());
  // The class that was row 0 of the group is row 1 of the full list, and the importance set there
  // went with it.
  EXPECT_EQ(f.mmTable->Cell(1, u"Importance"_s), u"高"_s);
}

TEST_F(classes_venues_editors, GradeAndCampusColumnsAppearOnlyWithGradesAndCampuses) {
  {
    // This form is confined to its own block so that it is gone before AddGrade. The second form
    // is then built on a task that has a grade and a campus.
    TFMBans f(nullptr);
    EXPECT_TRUE(f.gd->isColumnHidden(f.mmTable->FieldIndex(u"Grade"_s)));
    EXPECT_TRUE(f.gd->isColumnHidden(f.mmTable->FieldIndex(u"Xiao"_s)));
    EXPECT_TRUE(Items(f.ColumnMenu(u"Grade"_s)).isEmpty());
  }
  AddGrade();
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int gradeCol = f.mmTable->FieldIndex(u"Grade"_s);
  EXPECT_FALSE(f.gd->isColumnHidden(gradeCol));
  EXPECT_FALSE(f.gd->isColumnHidden(f.mmTable->FieldIndex(u"Xiao"_s)));
  // AddGrade leaves the first class without a grade, hence the blank cell. Row 0 can later receive
  // a grade, while row 1 already has the one offered.
  EXPECT_EQ(Column(f, u"Grade"_s), (QStringList{u""_s, u"高一"_s, u"高一"_s}));
  EXPECT_EQ(f.mmTable->data(f.mmTable->index(0, gradeCol), Qt::ToolTipRole).toString(),
            u"启用年级特性方法:新建任务前填写《总体规划》表格中\"年级\"列"_s);
  EXPECT_EQ(Items(f.ColumnMenu(u"Xiao"_s)), QStringList{u"东校"_s});

  const std::string before = Doc();
  // Row 1 already belongs to 高一, so choosing it again must write nothing; the same choice on row 0
  // is a real change.
  Choose(f, 1, u"Grade"_s, u"高一"_s);
  EXPECT_EQ(Doc(), before);
  Choose(f, 0, u"Grade"_s, u"高一"_s);
  EXPECT_EQ(School.Bans[0]->Grade()->Name(), u"高一"_s);
  EXPECT_EQ(f.mmTable->Cell(0, u"Grade"_s), u"高一"_s);
  Choose(f, 0, u"Xiao"_s, u"东校"_s);
  EXPECT_EQ(f.mmTable->Cell(0, u"Xiao"_s), u"东校"_s);
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(classes_venues_editors, HeadTeacherIsWrittenOnlyWhenItChanges) {
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  // The class has no head teacher yet, so clearing has nothing to write.
  Choose(f, 0, u"Zhuren"_s, u"清除"_s);
  EXPECT_EQ(Doc(), before);
  ChooseAndDrive(f, 0, u"Zhuren"_s, u"设置.."_s, [](QDialog *d) {
    // Only the first eight characters of the title are compared; whatever follows them is left
    // open.
    EXPECT_EQ(d->findChild<QGroupBox *>(u"box"_s)->title().left(8), u"请选择担任的教师"_s);
    PickTeacher(u"赵老师"_s)(d);
  });
  EXPECT_EQ(School.Bans[0]->Zhuren(), School.Teachers[3]);
  EXPECT_EQ(f.mmTable->Cell(0, u"Zhuren"_s), u"赵老师"_s);
  // A second snapshot, taken with the teacher set, is needed to show that picking the same teacher
  // again writes nothing.
  const std::string headed = Doc();
  ChooseAndDrive(f, 0, u"Zhuren"_s, u"设置.."_s, PickTeacher(u"赵老师"_s));
  EXPECT_EQ(Doc(), headed);
  Choose(f, 0, u"Zhuren"_s, u"清除"_s);
  EXPECT_EQ(School.Bans[0]->Zhuren(), nullptr);
  EXPECT_EQ(f.mmTable->Cell(0, u"Zhuren"_s), u""_s);
  // Clearing returns the document to its first state exactly, so an unset head teacher leaves no
  // trace in it.
  EXPECT_EQ(Doc(), before);
}

TEST_F(classes_venues_editors, DeletingAClassOrVenueRunsItsPreCheckAndTellsTheWorkspace) {
  {
    TFMBans f(nullptr);
    ASSERT_TRUE(ShowActive(&f));
    QTest::mouseClick(f.btnDel, Qt::LeftButton);
    EXPECT_EQ(Notes.Single().Text, u"该班级已制定有相关教学计划，当前不可以删除！"_s);
    // The refusal has been checked; removing it lets the end of the test require that nothing else
    // was reported.
    Notes.Clear();
    // The new class is appended and becomes the current row, so the next Delete hits it without a
    // row being chosen.
    DriveModal([&] { QTest::mouseClick(f.btnNew, Qt::LeftButton); }, Typed(u"初一1班"_s));
    QTest::mouseClick(f.btnDel, Qt::LeftButton);
    EXPECT_EQ(Column(f, u"Name"_s), (QStringList{u"高一1班"_s, u"高一2班"_s, u"高一3班"_s}));
  }
  {
    TFMReses f(nullptr);
    ASSERT_TRUE(ShowActive(&f));
    QTest::mouseClick(f.btnDel, Qt::LeftButton);
    EXPECT_EQ(Notes.Single().Text, u"该场地已制定有相关教学计划，当前不可以删除！"_s);
    Notes.Clear();
    DriveModal([&] { QTest::mouseClick(f.btnNew, Qt::LeftButton); },
               [](QDialog *d) {
                 EXPECT_EQ(d->windowTitle(), u"请输入场地名称"_s);
                 Typed(u"礼堂"_s)(d);
               });
    QTest::mouseClick(f.btnDel, Qt::LeftButton);
    EXPECT_EQ(Column(f, u"Name"_s), (QStringList{u"操场"_s, u"实验室"_s}));
  }
  // Delete was pressed four times but only two calls arrive: the refused deletions never reach the
  // workspace.
  EXPECT_EQ(Studio.Calls, (QStringList{u"班:初一1班"_s, u"资:礼堂"_s}));
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(classes_venues_editors, BlackIsNoHighlightColour) {
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  // This is the colour the highlight item receives as the user's pick.
  PickedColor = Qt::black;
  Choose(f, 0, u"HLC"_s, u"设置突出显示"_s);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Text, u"请选择其它颜色!"_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Info);
  EXPECT_EQ(Doc(), before);
  EXPECT_EQ(f.mmTable->Cell(0, u"HLC"_s), u""_s);
}

TEST_F(classes_venues_editors, VenueLimitStartsAtOneAndTurnsTheGateOnAtTry) {
  TFMReses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int col = f.mmTable->FieldIndex(u"RG容量上限"_s);
  const std::string before = Doc();
  // Switching off a limit that is not set passes silently. The single notice read below therefore
  // belongs to the next choice, which needs a number first.
  Choose(f, 0, u"RG容量上限"_s, u"无所谓"_s);
  Choose(f, 0, u"RG容量上限"_s, u"场地占用不超限(必须，哪怕影响整体排课效果)"_s);
  EXPECT_EQ(Notes.Single().Text, u"请先设置上限！"_s);
  EXPECT_EQ(f.mmTable->Cell(0, col), u""_s);
  EXPECT_EQ(Doc(), before);

  int startedOn = 0;
  ChooseAndDrive(f, 0, u"RG容量上限"_s, u"设置上限.."_s, Number(1, &startedOn));
  EXPECT_EQ(startedOn, 1);
  const TRuleGate &rg = School.Reses[0]->RG容量上限();
  // Setting a number on a gate that was off turns it on at the softer level, shown as ≤1; the
  // mandatory level puts a ! in front.
  EXPECT_EQ(rg.Level, EType::Y);
  EXPECT_EQ(rg.NWantAsInteger(), 1);
  EXPECT_EQ(f.mmTable->Cell(0, col), u"≤1"_s);
  const std::string limited = Doc();
  ChooseAndDrive(f, 0, u"RG容量上限"_s, u"设置上限.."_s, Number(1, &startedOn));
  EXPECT_EQ(Doc(), limited);
  Choose(f, 0, u"RG容量上限"_s, u"场地占用不超限(必须，哪怕影响整体排课效果)"_s);
  EXPECT_EQ(f.mmTable->Cell(0, col), u"!≤1"_s);
  // A new number replaces the limit but keeps the mandatory level: !≤1 becomes !≤4.
  ChooseAndDrive(f, 0, u"RG容量上限"_s, u"设置上限.."_s, Number(4, &startedOn));
  EXPECT_EQ(startedOn, 1);
  EXPECT_EQ(f.mmTable->Cell(0, col), u"!≤4"_s);
  Choose(f, 0, u"RG容量上限"_s, u"无所谓"_s);
  EXPECT_EQ(f.mmTable->Cell(0, col), u""_s);
  // Notes was not cleared in this test, so the one entry is the early refusal and no later step
  // reported anything.
  EXPECT_EQ(Notes.Notices.size(), 1u);
}

}  // namespace editor_test
