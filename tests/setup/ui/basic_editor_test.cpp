// The frame the subjects, classes and venues editors share: the quick filter, finding the
// row's entity, new, delete, move, rename, quick code, importance, highlight colours,
// column menus and the handling of faults.
#include <QCheckBox>
#include <QLabel>

#include "common/text_utils.h"
#include "model/groups.h"
#include "setup/ui/bans_editor.h"
#include "setup/ui/courses_editor.h"
#include "setup/ui/reses_editor.h"
#include "setup/ui/teachers_editor.h"
#include "tests/setup/ui/editor_fixture.h"

namespace editor_test {

using editor_frame = TEditorTest;

namespace {

// A menu that was open took the activation: the form gets it back first, so that the
// edit hears of its focus.
void FocusIn(TFMBasicEditor &f, QWidget *w) {
  ASSERT_TRUE(ShowActive(&f));
  FocusOn(w);
}

void TypeFilter(TFMBasicEditor &f, const QString &text) {
  FocusIn(f, f.edFilter);
  f.edFilter->selectAll();
  f.edFilter->setText(text);
}

bool ListButtonsEnabled(const TFMBasicEditor &f) {
  const bool on = f.btnNew->isEnabled();
  EXPECT_EQ(f.btnUp->isEnabled(), on);
  EXPECT_EQ(f.btnDown->isEnabled(), on);
  return on;
}

}  // namespace

TEST_F(editor_frame, FilterShowsRowsWhoseQuickCodeOrNameContainsItAndLocksTheOrder) {
  TCourse *c = TCourse::MNT_New(u"SX课"_s, GInst->UcBook(GClientUser.SchoolKindAbouts));
  c->MNT_ReKJMSpecified(u"ZZ"_s);
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.edFilter->text(), TFMBasicEditor::KFilterHint);
  EXPECT_TRUE(ListButtonsEnabled(f));

  TypeFilter(f, u"sx"_s);
  EXPECT_EQ(f.FilterStr(), u"sx"_s);
  // 数学 by its quick code SX, SX课 by its name.
  EXPECT_EQ(Column(f, u"Name_"_s), (QStringList{u"数学"_s, u"SX课"_s}));
  EXPECT_FALSE(ListButtonsEnabled(f));
  EXPECT_TRUE(f.btnDel->isEnabled());

  // Rows are found by name while filtered: row 0 is 数学, not the list's first subject.
  Choose(f, 0, u"Importance"_s, u"高"_s);
  EXPECT_EQ(School.Course(u"数学"_s)->GetUOSOfImportance(), u"高"_s);
  EXPECT_EQ(School.Course(u"语文"_s)->GetUOSOfImportance(), u"中"_s);

  FocusIn(f, f.gd);
  EXPECT_EQ(f.edFilter->text(), u"sx"_s);
  TypeFilter(f, QString());
  EXPECT_EQ(f.mmTable->RowCount(), 8);
  EXPECT_TRUE(ListButtonsEnabled(f));
  FocusIn(f, f.gd);
  EXPECT_EQ(f.edFilter->text(), TFMBasicEditor::KFilterHint);
}

// The filter is a plain substring test: quotes and wildcards are ordinary characters, and
// blanks are no part of it.
TEST_F(editor_frame, FilterTextIsMatchedLiterally) {
  School.Course(u"英语"_s)->MNT_ReKJMSpecified(u"A'%_B"_s);
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  struct Case {
    QString typed;
    QStringList rows;  // empty: every row
    bool filtered;
  };
  const Case cases[] = {
      {u"'"_s, {u"英语"_s}, true},        {u"%"_s, {u"英语"_s}, true},       {u"_"_s, {u"英语"_s}, true},
      {u"a'%"_s, {u"英语"_s}, true},      {u"%_b"_s, {u"英语"_s}, true},     {u"x%"_s, {}, true},
      {u"' or 1=1"_s, {}, true},          {u"   "_s, {}, false},             {u"\u3000\t"_s, {}, false},
      {u"y w"_s, {u"语文"_s}, true},
  };
  for (const Case &c : cases) {
    TypeFilter(f, c.typed);
    EXPECT_EQ(f.mmTable->Filtered(), c.filtered) << c.typed.toStdString();
    if (c.filtered) EXPECT_EQ(Column(f, u"Name_"_s), c.rows) << c.typed.toStdString();
    else EXPECT_EQ(f.mmTable->RowCount(), 7) << c.typed.toStdString();
    EXPECT_EQ(ListButtonsEnabled(f), !c.filtered) << c.typed.toStdString();
  }
  EXPECT_TRUE(Notes.Notices.empty());
}

// A filter that matches nothing leaves an empty grid: no menu opens, Delete does nothing.
TEST_F(editor_frame, EmptyGridOpensNoMenuAndDeletesNothing) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  TypeFilter(f, u"无此科目"_s);
  ASSERT_TRUE(f.mmTable->IsEmpty());
  const std::string before = Doc();
  QTest::mouseClick(f.gd->viewport(), Qt::LeftButton, {}, QPoint(20, 10));
  for (const QString &field : {u"Name_"_s, u"Importance"_s})
    EXPECT_FALSE(f.ColumnMenu(field)->isVisible());
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  EXPECT_EQ(Doc(), before);
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(editor_frame, UpOnTheFirstRowAndDownOnTheLastCallNoModelOperation) {
  TFMReses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  f.gd->SetCurrentRow(0);
  QTest::mouseClick(f.btnUp, Qt::LeftButton);
  f.gd->SetCurrentRow(1);
  QTest::mouseClick(f.btnDown, Qt::LeftButton);
  EXPECT_EQ(Doc(), before);
  EXPECT_EQ(Column(f, u"Name"_s), (QStringList{u"操场"_s, u"实验室"_s}));
  EXPECT_EQ(f.gd->CurrentRow(), 1);

  // Up on the second row swaps it with the first, in the task and in the rows.
  QTest::mouseClick(f.btnUp, Qt::LeftButton);
  EXPECT_EQ(GInst->FReses, (std::vector<TRes *>{School.Reses[1], School.Reses[0]}));
  EXPECT_EQ(Column(f, u"Name"_s), (QStringList{u"实验室"_s, u"操场"_s}));
  EXPECT_EQ(f.gd->CurrentRow(), 0);
  QTest::mouseClick(f.btnDown, Qt::LeftButton);
  EXPECT_EQ(GInst->FReses, School.Reses);
  EXPECT_EQ(f.gd->CurrentRow(), 1);
}

TEST_F(editor_frame, DeleteRunsThePreCheckThenTellsTheWorkspaceBeforeTheModelDeletes) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  f.gd->SetCurrentRow(RowOf(f, u"Name_"_s, u"语文"_s));
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_EQ(n.Caption, u""_s);
  EXPECT_EQ(n.Text, u"该科目已制定有相关教学计划，当前不可以删除！"_s);
  EXPECT_EQ(Doc(), before);
  EXPECT_EQ(f.mmTable->RowCount(), 7);
  EXPECT_TRUE(Studio.Calls.isEmpty());

  // New, then delete: the new subject is appended and goes again; the workspace hears of
  // it while it still exists.
  Notes.Clear();
  DriveModal([&] { QTest::mouseClick(f.btnNew, Qt::LeftButton); }, Typed(u"书法"_s));
  ASSERT_EQ(GInst->FCourses.size(), 8u);
  EXPECT_EQ(GInst->FCourses.back()->Name(), u"书法"_s);
  EXPECT_EQ(f.mmTable->Cell(7, u"Name_"_s), u"书法"_s);
  EXPECT_EQ(f.gd->CurrentRow(), 7);
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  EXPECT_EQ(Studio.Calls, QStringList{u"科:书法"_s});
  EXPECT_EQ(GInst->FCourses.size(), 7u);
  EXPECT_EQ(f.mmTable->RowCount(), 7);
  EXPECT_EQ(Doc(), before);
  EXPECT_TRUE(Notes.Notices.empty());
}

// The name dialog runs the model's check and stays open while it refuses.
TEST_F(editor_frame, NewRefusesANameTakenAndKeepsTheDialogOpen) {
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  DriveModal([&] { QTest::mouseClick(f.btnNew, Qt::LeftButton); },
             [&](QDialog *d) {
               EXPECT_EQ(d->windowTitle(), u"请输入班级名称"_s);
               Typed(u"高一1班"_s)(d);
               EXPECT_TRUE(d->isVisible());
               EXPECT_EQ(Notes.Single().Text, u"班级名称不得与其他班级或班级组重复！"_s);
               Typed(u"高一4班"_s)(d);
             });
  EXPECT_EQ(GInst->FBans.back()->Name(), u"高一4班"_s);
  EXPECT_EQ(Column(f, u"Name"_s).last(), u"高一4班"_s);
  EXPECT_EQ(f.mmTable->Cell(3, u"KJM"_s), GInst->FBans.back()->KJM());
}

// A name left empty, for a new item or a rename, is refused with why in every editor,
// and the name dialog stays open.
TEST_F(editor_frame, AnEmptyNameIsRefusedWithWhyOnNewAndRename) {
  TTeacherGroup::CreateOfGKAll(QString());
  struct {
    std::function<std::unique_ptr<TFMBasicEditor>()> Open;
    QString NameField;
    QString Refusal;
  } const cases[] = {
      {[] { return std::make_unique<TFMCourses>(nullptr); }, u"Name_"_s, u"科目名称不得为空，请输入科目名称！"_s},
      {[] { return std::make_unique<TFMBans>(nullptr); }, u"Name"_s, u"班级名称不得为空，请输入班级名称！"_s},
      {[] { return std::make_unique<TFMTeachers>(nullptr); }, u"Name"_s, u"教师名称不得为空，请输入教师名称！"_s},
      {[] { return std::make_unique<TFMReses>(nullptr); }, u"Name"_s,
       u"场地名称须为1至8个字母数字或1至4个汉字，且不得包含其他字符！"_s},
  };
  const std::string before = Doc();
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Refusal.toStdString());
    std::unique_ptr<TFMBasicEditor> f = c.Open();
    ASSERT_TRUE(ShowActive(f.get()));
    const auto emptied = [&](QDialog *d) {
      Notes.Clear();
      Child<QLineEdit>(d, u"Edit1"_s)->clear();
      QTest::mouseClick(Child<QPushButton>(d, u"btn_ok"_s), Qt::LeftButton);
      EXPECT_TRUE(d->isVisible());
      const TNotice n = Notes.Single();
      EXPECT_EQ(n.Kind, TNotifyKind::Error);
      EXPECT_EQ(n.Text, c.Refusal);
      d->reject();
    };
    DriveModal([&] { QTest::mouseClick(f->btnNew, Qt::LeftButton); }, emptied);
    ChooseAndDrive(*f, 0, c.NameField, u"重命名"_s, emptied);
  }
  EXPECT_EQ(Doc(), before);
}

TEST_F(editor_frame, RenameToTheSameNameChangesNothingAndARenameRewritesNameAndQuickCode) {
  School.Bans[2]->MNT_ReKJMSpecified(u"Q3"_s);
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  ChooseAndDrive(f, 1, u"Name"_s, u"重命名"_s, [](QDialog *d) {
    EXPECT_EQ(Child<QLineEdit>(d, u"Edit1"_s)->text(), u"高一2班"_s);
    Typed(u"高一2班"_s)(d);
  });
  EXPECT_EQ(Doc(), before);

  ChooseAndDrive(f, 1, u"Name"_s, u"重命名"_s, Typed(u"实验班"_s));
  EXPECT_EQ(School.Bans[1]->Name(), u"实验班"_s);
  EXPECT_EQ(f.mmTable->Cell(1, u"Name"_s), u"实验班"_s);
  EXPECT_EQ(f.mmTable->Cell(1, u"KJM"_s), School.Bans[1]->KJM());
  EXPECT_EQ(School.Bans[1]->KJM(), TextToKJM(u"实验班"_s));
  // A specified quick code stays when the name changes.
  ChooseAndDrive(f, 2, u"Name"_s, u"重命名"_s, Typed(u"三班"_s));
  EXPECT_EQ(School.Bans[2]->KJM(), u"Q3"_s);
  EXPECT_EQ(f.mmTable->Cell(2, u"KJM"_s), u"Q3"_s);
}

TEST_F(editor_frame, QuickCodeDialogSetsClearsOrLeavesTheCode) {
  TFMReses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  TRes *res = School.Reses[1];
  const std::string before = Doc();
  auto answer = [](const QString &code, bool automatic) {
    return [=](QDialog *d) {
      auto *ck = Child<QCheckBox>(d, u"ckAuto"_s);
      if (ck->isChecked() != automatic) QTest::mouseClick(ck, Qt::LeftButton);
      if (!automatic) Child<QLineEdit>(d, u"edKJM"_s)->setText(code);
      QTest::mouseClick(Child<QPushButton>(d, u"BtnOk"_s), Qt::LeftButton);
    };
  };
  // Confirming the code as it is changes nothing.
  ChooseAndDrive(f, 1, u"KJM"_s, u"重设快捷码"_s, answer(QString(), true));
  EXPECT_EQ(Doc(), before);
  ChooseAndDrive(f, 1, u"KJM"_s, u"重设快捷码"_s, answer(u"lab"_s, false));
  EXPECT_EQ(res->KJMSpecified(), u"LAB"_s);
  EXPECT_EQ(f.mmTable->Cell(1, u"KJM"_s), u"LAB"_s);
  // An empty code typed without "自动" is the automatic code, and the cell says so.
  ChooseAndDrive(f, 1, u"KJM"_s, u"重设快捷码"_s, answer(QString(), false));
  EXPECT_TRUE(res->KJMAuto());
  EXPECT_EQ(f.mmTable->Cell(1, u"KJM"_s), TextToKJM(u"实验室"_s));
  EXPECT_EQ(Doc(), before);
}

TEST_F(editor_frame, ImportanceIsWrittenOnlyWhenItsValueChanges) {
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  Choose(f, 0, u"Importance"_s, u"中"_s);
  ChooseAndDrive(f, 0, u"Importance"_s, u"设置.."_s, [](QDialog *d) {
    EXPECT_EQ(Child<QLineEdit>(d, u"ed"_s)->text(), u"中"_s);
    QTest::mouseClick(Child<QPushButton>(d, u"BtnOk"_s), Qt::LeftButton);
  });
  EXPECT_EQ(Doc(), before);
  EXPECT_TRUE(Notes.Notices.empty());
  ChooseAndDrive(f, 0, u"Importance"_s, u"设置.."_s, [](QDialog *d) {
    QTest::mouseClick(Child<QPushButton>(d, u"btnUp"_s), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(d, u"btnUp"_s), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(d, u"BtnOk"_s), Qt::LeftButton);
  });
  EXPECT_EQ(School.Bans[0]->Importance().n, 2);
  EXPECT_EQ(f.mmTable->Cell(0, u"Importance"_s), u"高↑"_s);
  Choose(f, 0, u"Importance"_s, u"低"_s);
  EXPECT_EQ(f.mmTable->Cell(0, u"Importance"_s), u"低"_s);
}

TEST_F(editor_frame, HighlightColourIsSetAsHexAndFillsItsCell) {
  TFMReses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const std::string before = Doc();
  Choose(f, 0, u"HLC"_s, u"设置突出显示"_s);  // cancelled
  PickedColor = QColor(0x12, 0x34, 0x56);
  Choose(f, 0, u"HLC"_s, u"取消"_s);  // nothing to clear
  EXPECT_EQ(Doc(), before);
  Choose(f, 0, u"HLC"_s, u"设置突出显示"_s);
  EXPECT_EQ(School.Reses[0]->HLC(), 0x563412);
  EXPECT_EQ(f.mmTable->Cell(0, u"HLC"_s), u"123456"_s);
  EXPECT_EQ(f.gd->CellLook(0, f.mmTable->FieldIndex(u"HLC"_s)).Fill, QColor(0x12, 0x34, 0x56));
  // Both items stay enabled here; a colour over a colour is refused by leaving it.
  PickedColor = QColor(0x65, 0x43, 0x21);
  Choose(f, 0, u"HLC"_s, u"设置突出显示"_s);
  EXPECT_EQ(School.Reses[0]->HLC(), 0x563412);
  Choose(f, 0, u"HLC"_s, u"取消"_s);
  EXPECT_FALSE(School.Reses[0]->HLCChecked());
  EXPECT_EQ(f.mmTable->Cell(0, u"HLC"_s), u""_s);
  EXPECT_EQ(Doc(), before);
  EXPECT_TRUE(Notes.Notices.empty());
}

// A menu opens with its top-left corner at the clicked cell's bottom-left corner, and only
// for the left button.
TEST_F(editor_frame, ColumnMenusOpenAtTheCellsBottomLeftForTheLeftButton) {
  TFMBans f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(ClickCell(f, 1, u"KJM"_s, Qt::RightButton), nullptr);
  QMenu *m = ClickCell(f, 1, u"KJM"_s);
  ASSERT_NE(m, nullptr);
  const QRect cell = f.gd->CellRect(1, f.mmTable->FieldIndex(u"KJM"_s));
  EXPECT_EQ(m->pos(), f.gd->viewport()->mapToGlobal(cell.bottomLeft()));
  EXPECT_EQ(Items(m), QStringList{u"重设快捷码"_s});
  EXPECT_EQ(f.gd->CurrentRow(), 1);
  m->hide();
  // A title click means nothing here.
  QTest::mouseClick(f.gd->TitleRow(), Qt::LeftButton, {}, f.gd->TitleRect(0).center());
  EXPECT_FALSE(f.ColumnMenu(u"Name"_s)->isVisible());
}

// A model operation that refuses its call is a fault: it is shown and the rows are read
// from the task again. Here a new subject needs the knowledge base of the login, which is
// looked up before the name is asked for.
TEST_F(editor_frame, AFaultIsShownAndTheRowsAreReadAgain) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  GUcBooks.reset();
  const std::string before = Doc();
  QTest::mouseClick(f.btnNew, Qt::LeftButton);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_EQ(n.Caption, u"错误"_s);
  EXPECT_EQ(n.Text, u"操作失败，出现意外错误，请重新尝试！\r\nTInst.UcBook"_s);
  EXPECT_EQ(Doc(), before);
  EXPECT_EQ(f.mmTable->RowCount(), 7);
  // A row the task no longer matches is read back.
  f.mmTable->SetCell(2, u"Name_"_s, u"乱码"_s);
  f.gd->SetCurrentRow(2);
  QTest::mouseClick(f.btnNew, Qt::LeftButton);
  EXPECT_EQ(f.mmTable->Cell(2, u"Name_"_s), u"英语"_s);
  EXPECT_EQ(f.gd->CurrentRow(), 2);
}

// Each entry routine opens its editor modally; opening and closing changes nothing.
TEST_F(editor_frame, OpeningAndClosingAnEditorLeavesTheDocumentByteIdentical) {
  const std::string before = Doc();
  const std::pair<void (*)(QWidget *), QString> editors[] = {
      {&ShowCoursesEditor, u"科目设置"_s}, {&ShowBansEditor, u"班级设置"_s}, {&ShowResesEditor, u"场地设置"_s}};
  for (const auto &[entry, title] : editors) {
    DriveModal([&] { entry(nullptr); },
               [&](QDialog *d) {
                 EXPECT_EQ(Child<QLabel>(d, u"lbTitle"_s)->text(), title);
                 QTest::mouseClick(Child<QPushButton>(d, u"btnClose"_s), Qt::LeftButton);
               });
    EXPECT_EQ(Doc(), before) << title.toStdString();
  }
}

}  // namespace editor_test
