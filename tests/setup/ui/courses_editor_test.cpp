// The subjects editor: subdivisions, short names, the per-subdivision settings, the
// characteristics, the class limit and the excluded predecessors.
#include <QListWidget>

#include "model/elem.h"
#include "model/grade.h"
#include "model/groups.h"
#include "setup/ui/courses_editor.h"
#include "tests/setup/ui/editor_fixture.h"

namespace editor_test {

// Drives the subject grid the way a user does, through cell menus and modal dialogs, and compares
// the cell texts with the model objects behind them. Each test opens its own editor on the
// fixture's small school; whatever the grid should show from the start is put into the model
// before that editor is built. Rows are mostly looked up through the subject object, because
// subdividing and renaming change the very text that identifies a row. Notices land in Notes, and
// equal Doc() texts before and after an action prove that it left the task alone.
class subjects_editor : public TEditorTest {
protected:
  void SetUp() override {
    TEditorTest::SetUp();
    // The lookup has to follow the base SetUp, which is what builds School.
    数学 = School.Course(u"数学"_s);
  }
  // Searches for the subject's current Name_(), so it still finds the row after a rename or a new
  // subdivision. If the cell has fallen out of step with the model, RowOf records a failure and
  // returns -1.
  int Row(const TFMCourses &f, TCourse *c) { return RowOf(f, u"Name_"_s, c->Name_()); }
  // Meant for identifiers that will be accepted: Typed presses OK once, and nothing here rejects a
  // dialog that stays open after a refusal.
  void AddSub(TFMCourses &f, TCourse *c, const QString &ext) {
    ChooseAndDrive(f, Row(f, c), u"Name_"_s, u"添加分型课程"_s, Typed(ext));
  }
  TCourse *数学 = nullptr;
};

namespace {

// Picks the row of the picker's list and confirms.
std::function<void(QDialog *)> Pick(const QString &name, QStringList *offered = nullptr) {
  // Copying the captures lets the returned function outlive Pick's arguments. Only the pointer to
  // the offered list is copied, so that list must still exist when the dialog runs.
  return [=](QDialog *d) {
    auto *lv = Child<QListWidget>(d, u"lv"_s);
    // There is no early exit on a match, because offered has to receive the whole list. A name
    // that is not listed leaves the current row as it was, and OK is pressed all the same.
    for (int i = 0; i < lv->count(); ++i) {
      if (offered) offered->append(lv->item(i)->text());
      if (lv->item(i)->text() == name) lv->setCurrentRow(i);
    }
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  };
}

}  // namespace

TEST_F(subjects_editor, EveryTitleCanBeReadAtTheDefaultSize) {
  TFMCourses f(nullptr);
  ExpectReadable(f, u"科目设置"_s);
}

TEST_F(subjects_editor, APlainSubjectShowsOneWordPerColumnAndNoSubmenus) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int r = Row(f, 数学);
  EXPECT_EQ(f.mmTable->Cell(r, u"Name_"_s), u"数学"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"Importance"_s), u"中"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"LPE"_s), u"副"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"GH1"_s), u"×"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"SimplestName"_s), u"数"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"文"_s), u"中"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"体"_s), u""_s);
  // The field is found by its bare name 理, while its title carries a heading in front of the bar.
  EXPECT_EQ(f.mmTable->Field(f.mmTable->FieldIndex(u"理"_s)).Title, u"课程特性|理"_s);
  // Whole lists are compared, so an entry for a single subdivision showing up on an undivided
  // subject would fail here.
  for (const auto &[field, items] :
       {std::pair{u"Name_"_s, QStringList{u"重命名"_s, u"添加分型课程"_s}},
        std::pair{u"Importance"_s, QStringList{u"低"_s, u"中"_s, u"高"_s, u"设置.."_s}},
        std::pair{u"GH2"_s, QStringList{u"安排"_s, u"不排"_s}}, std::pair{u"LPE"_s, QStringList{u"主科"_s, u"副科"_s}}}) {
    QMenu *m = ClickCell(f, r, field);
    EXPECT_EQ(Items(m), items) << field.toStdString();
    // ClickCell judges by visibility, so a menu left open could pass for one opened by a later
    // click.
    if (m) m->hide();
  }
}

TEST_F(subjects_editor, SubdivisionsAreAddedCaseInsensitivelyUniqueAndTheLastRemovalGivesThePlainNameBack) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  AddSub(f, 数学, u"A"_s);
  EXPECT_EQ(f.mmTable->Cell(Row(f, 数学), u"Name_"_s), u"数学-A"_s);
  struct Case {
    QString ext;
    QString message;
  };
  // With A already present, a is a duplicate despite its case. The others are an empty text, a
  // hyphen, which is also what separates subject and identifiers in 数学-A, and a text of eleven
  // letters.
  const Case refused[] = {{u"a"_s, u"与该科目其它分型标识重复！"_s},
                          {u""_s, u"不得为空!"_s},
                          {u"A-1"_s, u"不允许包含非法字符!"_s},
                          {u"ABCDEFGHIJK"_s, u"字符串不能过长!"_s}};
  for (const Case &c : refused) {
    // Single() is to see the notice of this case alone, so those of the previous case are dropped.
    Notes.Clear();
    ChooseAndDrive(f, Row(f, 数学), u"Name_"_s, u"添加分型课程"_s, [&](QDialog *d) {
      Typed(c.ext)(d);
      // A refused identifier keeps the dialog open for another try, which is why the driver has to
      // reject it itself.
      EXPECT_TRUE(d->isVisible()) << c.ext.toStdString();
      d->reject();
    });
    EXPECT_EQ(Notes.Single().Text, c.message) << c.ext.toStdString();
  }
  AddSub(f, 数学, u"2"_s);
  const int r = Row(f, 数学);
  // One hyphen is followed by the identifiers in the order they were added: A, then 2. The four
  // refused texts left no trace.
  EXPECT_EQ(f.mmTable->Cell(r, u"Name_"_s), u"数学-A,2"_s);
  QMenu *m = ClickCell(f, r, u"Name_"_s);
  EXPECT_EQ(Items(m), (QStringList{u"重命名"_s, u"添加分型课程"_s, u"移除科目分型:A"_s, u"移除科目分型:2"_s}));
  if (m) m->hide();
  // The row number r is used again without a new lookup: removing a subdivision changes the name
  // in the cell but leaves the subject in its row.
  Choose(f, r, u"Name_"_s, u"移除科目分型:A"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"Name_"_s), u"数学-2"_s);
  Choose(f, r, u"Name_"_s, u"移除科目分型:2"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"Name_"_s), u"数学"_s);
  EXPECT_FALSE(数学->GetSubdivided());
  // The plan items are back in the plain subdivision.
  ASSERT_FALSE(数学->Elems().empty());
  for (TElem *e : 数学->Elems()) EXPECT_EQ(e->FCoursub, 数学->Coursubs().front());
}

// Whole-subject settings call the model once per subdivision whose value differs; the
// model refuses a call for an unchanged value, so no fault means no extra call.
TEST_F(subjects_editor, SettingForTheWholeSubjectChangesOnlyTheSubdivisionsThatDiffer) {
  数学->MNT_SolidSubNew(u"A"_s);
  数学->MNT_SolidSubNew(u"B"_s);
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int r = Row(f, 数学);
  // Raising B alone makes the values differ, and the cell then lists them in subdivision order: 中
  // for A, 高 for B.
  Choose(f, r, u"Importance"_s, u"针对科目分型\"数学-B\"单独设置/高"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"Importance"_s), u"中,高"_s);
  // Only A still has 中, so this choice for the whole subject must change A and pass over B. The
  // cell then shrinks from 中,高 to a single 高, since equal values are shown once.
  Choose(f, r, u"Importance"_s, u"高"_s);
  EXPECT_EQ(数学->Coursubs()[0]->Importance().n, 1);
  EXPECT_EQ(f.mmTable->Cell(r, u"Importance"_s), u"高"_s);
  const std::string before = Doc();
  // Both subdivisions already have 高, so choosing it again must leave the document text identical.
  Choose(f, r, u"Importance"_s, u"高"_s);
  EXPECT_EQ(Doc(), before);

  // The good-period columns: the clicked column's number.
  Choose(f, r, u"GH2"_s, u"针对科目分型\"数学-A\"单独设置/安排"_s);
  // A gets √ and B keeps ×. GH1 staying at × shows that the choice went to the clicked column and
  // not to its neighbour.
  EXPECT_EQ(f.mmTable->Cell(r, u"GH2"_s), u"√,×"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"GH1"_s), u"×"_s);
  Choose(f, r, u"GH2"_s, u"安排"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"GH2"_s), u"√"_s);
  Choose(f, r, u"LPE"_s, u"针对科目分型\"数学-A\"单独设置/主科"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"LPE"_s), u"主,副"_s);
  Choose(f, r, u"LPE"_s, u"主科"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"LPE"_s), u"主"_s);
  // The dialog opens on the value of A, which is 高 by now. One press of btnDown takes it to 中, and
  // with B untouched the cell reads 中,高 again.
  ChooseAndDrive(f, r, u"Importance"_s, u"针对科目分型\"数学-A\"单独设置/设置.."_s, [](QDialog *d) {
    EXPECT_EQ(Child<QLineEdit>(d, u"ed"_s)->text(), u"高"_s);
    QTest::mouseClick(Child<QPushButton>(d, u"btnDown"_s), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(d, u"BtnOk"_s), Qt::LeftButton);
  });
  EXPECT_EQ(f.mmTable->Cell(r, u"Importance"_s), u"中,高"_s);
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(subjects_editor, CharacteristicsFollowTheClickedColumn) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int r = Row(f, 数学);
  Choose(f, r, u"体"_s, u"高"_s);
  // The model holds 高 as 1; further down 低 comes out as -1.
  EXPECT_EQ(数学->KexArray_DG()[TKex::体].n, 1);
  EXPECT_EQ(f.mmTable->Cell(r, u"体"_s), u"高"_s);
  Choose(f, r, u"文"_s, u"无此特性"_s);
  // Taking a characteristic away changes its kind to dgkZero, and the cell becomes empty.
  EXPECT_EQ(数学->KexArray_DG()[TKex::文].DGK, TDGKind::dgkZero);
  EXPECT_EQ(f.mmTable->Cell(r, u"文"_s), u""_s);
  // One snapshot covers two actions that must change nothing: removing 文 when it is already gone,
  // and confirming the dialog of 趣 with its field still empty.
  const std::string before = Doc();
  Choose(f, r, u"文"_s, u"无此特性"_s);
  ChooseAndDrive(f, r, u"趣"_s, u"设置.."_s, [](QDialog *d) {
    EXPECT_EQ(Child<QLineEdit>(d, u"ed"_s)->text(), u""_s);
    QTest::mouseClick(Child<QPushButton>(d, u"BtnOk"_s), Qt::LeftButton);
  });
  EXPECT_EQ(Doc(), before);
  ChooseAndDrive(f, r, u"理"_s, u"设置.."_s, [](QDialog *d) {
    QTest::mouseClick(Child<QPushButton>(d, u"btnDown"_s), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(d, u"BtnOk"_s), Qt::LeftButton);
  });
  EXPECT_EQ(f.mmTable->Cell(r, u"理"_s), u"低"_s);
  EXPECT_EQ(数学->KexArray_DG()[TKex::理].n, -1);
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(subjects_editor, ShortNameIsCheckedInItsDialog) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int r = Row(f, 数学);
  // Each text breaks one rule. 1数 and 数_ are two characters long, just like SX, which is accepted
  // below, so their length cannot be what refuses them; 数学课 has three.
  const std::pair<QString, QString> refused[] = {
      {u"1数"_s, u"开头不能为数字!"_s}, {u"数学课"_s, u"字符串不能过长!"_s}, {u"数_"_s, u"不允许包含非法字符!"_s}};
  for (const auto &[text, message] : refused) {
    Notes.Clear();
    ChooseAndDrive(f, r, u"SimplestName"_s, u"设置简称"_s, [&](QDialog *d) {
      EXPECT_EQ(d->windowTitle(), u"请输入科目简称"_s);
      Typed(text)(d);
      // Closes the dialog after the refusal, so that the next text starts from a newly opened one.
      d->reject();
    });
    EXPECT_EQ(Notes.Single().Text, message) << text.toStdString();
  }
  ChooseAndDrive(f, r, u"SimplestName"_s, u"设置简称"_s, Typed(u"SX"_s));
  EXPECT_EQ(数学->SimplestName(), u"SX"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"SimplestName"_s), u"SX"_s);
}

// A task opened without short names keeps none: the editor says so instead of asking
// for one that the task would lose when it is saved and opened.
TEST_F(subjects_editor, AShortNameIsNotAskedForWithoutShortNames) {
  // Short names are switched off by editing the saved document and loading it back. The row is
  // then found by the literal name, because the 数学 pointer was taken before the reload.
  nlohmann::ordered_json doc = GInst->SaveToJosn(false);
  doc["CSNEnabled"] = false;
  GInst->ReloadFromJosn(doc);
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int r = RowOf(f, u"Name_"_s, u"数学"_s);
  EXPECT_EQ(f.mmTable->Cell(r, u"SimplestName"_s), QString());
  const std::string before = Doc();
  // Plain Choose is enough, as no dialog should open; the single notice takes its place.
  Choose(f, r, u"SimplestName"_s, u"设置简称"_s);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Text, u"本任务未启用科目简称，课表中一律显示科目全称，不能设置简称。"_s);
  EXPECT_EQ(Doc(), before);
}

TEST_F(subjects_editor, ClassLimitNeedsALimitBeforeItsLevelAndIsDrawnByLevel) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int r = Row(f, 数学);
  const int col = f.mmTable->FieldIndex(u"RG单时班数上限"_s);
  const std::string before = Doc();
  // A level means nothing without a number, so the choice is answered with an information notice.
  // 无所谓 has nothing to clear at this point, and the same snapshot shows that neither choice
  // altered the task.
  Choose(f, r, u"RG单时班数上限"_s, u"同一时间上课班级数不超限(尽量)"_s);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Text, u"请先设置上限！"_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Info);
  Choose(f, r, u"RG单时班数上限"_s, u"无所谓"_s);
  EXPECT_EQ(Doc(), before);
  EXPECT_EQ(f.mmTable->Cell(r, col), u""_s);

  // Receives the number the dialog opens with: 1 while no limit is set, and 3 later, when it has
  // to start from the stored limit.
  int startedOn = 0;
  ChooseAndDrive(f, r, u"RG单时班数上限"_s, u"设置上限.."_s, Number(3, &startedOn));
  EXPECT_EQ(startedOn, 1);
  EXPECT_EQ(f.mmTable->Cell(r, col), u"≤3"_s);
  f.gd->SetCurrentRow(r + 1);  // the cell's own colours, not the current cell's
  EXPECT_EQ(f.gd->CellLook(r, col).Text, QColor(0xB5, 0xB5, 0));
  // Raising the level keeps the limit of 3: the cell goes from ≤3 to !≤3, its text turns red, and
  // the model's Level becomes R.
  Choose(f, r, u"RG单时班数上限"_s, u"!同一时间上课班级数不超限(必须，哪怕影响整体排课效果)"_s);
  EXPECT_EQ(f.mmTable->Cell(r, col), u"!≤3"_s);
  f.gd->SetCurrentRow(r + 1);
  EXPECT_EQ(f.gd->CellLook(r, col).Text, QColor(0xFF, 0, 0));
  EXPECT_EQ(数学->RG单时班数上限().Level, EType::R);

  const std::string limited = Doc();
  // Confirming the stored number writes nothing, so the level chosen above survives as well.
  ChooseAndDrive(f, r, u"RG单时班数上限"_s, u"设置上限.."_s, Number(3, &startedOn));
  EXPECT_EQ(startedOn, 3);
  EXPECT_EQ(Doc(), limited);
  Choose(f, r, u"RG单时班数上限"_s, u"无所谓"_s);
  EXPECT_EQ(f.mmTable->Cell(r, col), u""_s);
  // Notes was not cleared during this test, so the one notice is the refusal at the start; none of
  // the later steps added another.
  EXPECT_EQ(Notes.Notices.size(), 1u);
}

TEST_F(subjects_editor, RenamingOrDeletingASubjectRewritesTheExcludedCellsThatListIt) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  TCourse *语文 = School.Course(u"语文"_s);
  TCourse *英语 = School.Course(u"英语"_s);
  QStringList offered;
  ChooseAndDrive(f, Row(f, 语文), u"前节排斥科目s"_s, u"添加前斥科目"_s, Pick(u"数学"_s));
  // The list is recorded on the second pick, when 数学 is already excluded and so no longer offered.
  // 语文 itself is still there: a subject may exclude itself.
  ChooseAndDrive(f, Row(f, 语文), u"前节排斥科目s"_s, u"添加前斥科目"_s, Pick(u"英语"_s, &offered));
  EXPECT_FALSE(offered.contains(u"数学"_s));
  EXPECT_TRUE(offered.contains(u"语文"_s));
  EXPECT_EQ(f.mmTable->Cell(Row(f, 语文), u"前节排斥科目s"_s), u"数学,英语"_s);
  // Now two subjects list 数学, so the rename below has two cells to rewrite besides the renamed
  // row.
  ChooseAndDrive(f, Row(f, 英语), u"前节排斥科目s"_s, u"添加前斥科目"_s, Pick(u"数学"_s));
  QMenu *m = ClickCell(f, Row(f, 语文), u"前节排斥科目s"_s);
  EXPECT_EQ(Items(m), (QStringList{u"添加前斥科目"_s, u"移除\"数学\""_s, u"移除\"英语\""_s}));
  if (m) m->hide();

  // Row(f, 数学) still works afterwards, since it asks the object for its new name 算术. The current
  // row must stay on the renamed subject too.
  ChooseAndDrive(f, Row(f, 数学), u"Name_"_s, u"重命名"_s, Typed(u"算术"_s));
  EXPECT_EQ(f.mmTable->Cell(Row(f, 语文), u"前节排斥科目s"_s), u"算术,英语"_s);
  EXPECT_EQ(f.mmTable->Cell(Row(f, 英语), u"前节排斥科目s"_s), u"算术"_s);
  EXPECT_EQ(f.gd->CurrentRow(), Row(f, 数学));

  // Removing rewrites only this subject's cell.
  Choose(f, Row(f, 语文), u"前节排斥科目s"_s, u"移除\"英语\""_s);
  EXPECT_EQ(f.mmTable->Cell(Row(f, 语文), u"前节排斥科目s"_s), u"算术"_s);

  // A subject without plan items is deleted; the cells listing it follow.
  DriveModal([&] { QTest::mouseClick(f.btnNew, Qt::LeftButton); }, Typed(u"书法"_s));
  ChooseAndDrive(f, Row(f, 英语), u"前节排斥科目s"_s, u"添加前斥科目"_s, Pick(u"书法"_s));
  EXPECT_EQ(f.mmTable->Cell(Row(f, 英语), u"前节排斥科目s"_s), u"算术,书法"_s);
  // The new subject 书法 sits in the last row, and btnDel acts on the current one.
  f.gd->SetCurrentRow(f.mmTable->RowCount() - 1);
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  EXPECT_EQ(f.mmTable->Cell(Row(f, 英语), u"前节排斥科目s"_s), u"算术"_s);
  EXPECT_TRUE(Notes.Notices.empty());
}

// While filtered, the menus act on the subject the row names, subdivided or not.
TEST_F(subjects_editor, FilteredRowsOfSubdividedSubjectsFindTheirSubject) {
  数学->MNT_SolidSubNew(u"A"_s);
  数学->MNT_SolidSubNew(u"B"_s);
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  FocusOn(f.edFilter);
  // Only one row contains 数, so row 0 is 数学 wherever it stood in the full list. Its cell reads
  // 数学-A,B, and the menu has to get from that text back to the subject.
  f.edFilter->setText(u"数"_s);
  ASSERT_EQ(Column(f, u"Name_"_s), QStringList{u"数学-A,B"_s});
  Choose(f, 0, u"LPE"_s, u"主科"_s);
  // A choice for the whole subject must reach both subdivisions, also while the filter is on.
  EXPECT_TRUE(数学->Coursubs()[0]->LPE() && 数学->Coursubs()[1]->LPE());
  EXPECT_EQ(f.mmTable->Cell(0, u"LPE"_s), u"主"_s);
}

// Only the applicable highlight item is enabled here.
TEST_F(subjects_editor, HighlightMenuEnablesOnlyTheApplicableItem) {
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const int r = Row(f, 数学);
  QMenu *m = ClickCell(f, r, u"HLC"_s);
  ASSERT_NE(m, nullptr);
  EXPECT_TRUE(Item(m, u"设置突出显示"_s)->isEnabled());
  EXPECT_FALSE(Item(m, u"取消"_s)->isEnabled());
  m->hide();
  // Must be set before the item is chosen: the fixture's picker acts as cancelled while
  // PickedColor is invalid.
  PickedColor = QColor(0x00, 0x80, 0xFF);
  Choose(f, r, u"HLC"_s, u"设置突出显示"_s);
  // The cell shows the colour as six hex digits, red first: 00, 80 and FF give 0080FF.
  EXPECT_EQ(f.mmTable->Cell(r, u"HLC"_s), u"0080FF"_s);
  m = ClickCell(f, r, u"HLC"_s);
  ASSERT_NE(m, nullptr);
  EXPECT_FALSE(Item(m, u"设置突出显示"_s)->isEnabled());
  EXPECT_TRUE(Item(m, u"取消"_s)->isEnabled());
  m->hide();
}

// A new subject brings its teacher group, and one more for each grade when the book
// subdivides it by grade; a new subdivision brings one. With no room for them the name
// dialog says why and stays open.
TEST_F(subjects_editor, ANewSubjectOrSubdivisionWithoutRoomForItsTeacherGroupsIsRefused) {
  using nlohmann::ordered_json;
  // Entries differ just in their Uc and in whether they subdivide; the other values are filler
  // that is the same for both.
  const auto ch = [](const char *uc, bool subdivide) {
    return ordered_json{{"Uc", uc}, {"Importance", "1"}, {"Subdivide", subdivide}, {"LPE", false}, {"文", "1"},
                        {"理", ""},  {"体", ""},          {"趣", ""},                {"GH1", false}, {"GH2", false},
                        {"HLC", nullptr}};
  };
  // 书法 equals the listed SensitiveStr and so gets art, which subdivides. 书画 matches no entry and
  // stays undivided. The fixture's TearDown puts the earlier book back.
  GUcBooks = TUcBooks::CreateFromJosn(ordered_json::array(
      {{{"Name", "测试"},
        {"CHARs", {ch("unknown", false), ch("art", true)}},
        {"DISCs", {{{"SensitiveStr", "书法"}, {"Func", "Equal"}, {"SimplestName", "书"}, {"Uc", "art"}}}}}}));
  TGrade::CreateItemsFromText(u"高一,高二"_s);
  // Leaves room for two groups, so there are 32765: too few places for the three that 书法 needs,
  // but enough for an undivided subject.
  FillUpTo(TDocSection::TeacherGroups, 2, [](int i) { TTeacherGroup::MNT_GKCustomNew(u"组%1"_s.arg(i)); });
  TFMCourses f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  // The placeholders are the groups that exist, the groups needed, and the sentence explaining
  // where they come from.
  const QString full = u"一个任务最多能保存 32767 个教师组，现已有 %1 个，不能再增加 %2 个，请先删除不用的教师组！:\r\n%3"_s;
  // 书法 with 书法-高一 and 书法-高二: three groups.
  DriveModal([&] { QTest::mouseClick(f.btnNew, Qt::LeftButton); },
             [&](QDialog *d) {
               Typed(u"书法"_s)(d);
               EXPECT_TRUE(d->isVisible());
               EXPECT_EQ(Notes.Single().Text,
                         full.arg(32765).arg(3).arg(u"每个科目都有一个与它同名的教师组，按年级分型的科目的每个分型也各有一个。"_s));
               // The same dialog takes a second name after the refusal. 书画 needs one group, which
               // brings the count to 32766.
               Typed(u"书画"_s)(d);
             });
  // The refusal comes before anything is created, so the name 书法 is not left registered.
  EXPECT_FALSE(GInst->FNames_Course.contains(u"书法"_s));
  TCourse *art = TCourse::GetItem(u"书画"_s);
  EXPECT_EQ(f.mmTable->Cell(Row(f, art), u"Name_"_s), u"书画"_s);
  // The group of 甲 takes the last place, 32767, so the next subdivision, 乙, must be refused for
  // want of a single one.
  AddSub(f, art, u"甲"_s);
  EXPECT_EQ(EntityCount(TDocSection::TeacherGroups), KMaxEntityCount);
  Notes.Clear();
  ChooseAndDrive(f, Row(f, art), u"Name_"_s, u"添加分型课程"_s, [&](QDialog *d) {
    Typed(u"乙"_s)(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(Notes.Single().Text, full.arg(32767).arg(1).arg(u"每个科目分型都有一个名为“科目-分型标识”的教师组。"_s));
    d->reject();
  });
  EXPECT_EQ(f.mmTable->Cell(Row(f, art), u"Name_"_s), u"书画-甲"_s);
  EXPECT_EQ(EntityCount(TDocSection::TeacherGroups), KMaxEntityCount);
}

}  // namespace editor_test
