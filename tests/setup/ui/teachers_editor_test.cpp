// The teachers editor: groups, sorting, and the rule columns set one teacher at a time or
// for every listed teacher from a column title.
#include "engine/rules/rules_teacher_time.h"
#include "model/groups.h"
#include "setup/ui/teachers_editor.h"
#include "tests/setup/ui/editor_fixture.h"

namespace editor_test {

// Drives the teachers form as a user does, through table cells, title menus, the group box and the
// filter. Results are checked in the rule gates of the school's teachers, in the cell text, and in
// the Doc() text taken before and after a step. SetUp creates the groups before a test opens a
// form, and a test that adds a group or a teacher does so before opening the form that must list
// it. Choose changes one row, while ChooseOnTitle goes through a column title, which for a rule
// column changes the listed teachers together.
class teacher_rules : public TEditorTest {
protected:
  void SetUp() override {
    TEditorTest::SetUp();
    TTeacherGroup::CreateOfGKAll(QString());
  }
  // The group is found by its visible text, and findText gives -1 when no entry matches. A failed
  // ASSERT leaves only this helper, so the calling test goes on with the group it had.
  static void ChooseGroup(TFMTeachers &f, const QString &name) {
    const int i = f.cbGroups->findText(name);
    ASSERT_GE(i, 0) << name.toStdString();
    f.cbGroups->setCurrentIndex(i);
  }
  // Clicks the column's title and chooses the item of the menu that opened.
  static void ChooseOnTitle(TFMTeachers &f, const QString &field, const QString &path) {
    const int col = f.mmTable->FieldIndex(field);
    ASSERT_GE(col, 0) << field.toStdString();
    QTest::mouseClick(f.gd->TitleRow(), Qt::LeftButton, {}, f.gd->TitleRect(col).center());
    QMenu *m = f.ColumnMenu(field);
    ASSERT_TRUE(m && m->isVisible()) << field.toStdString();
    // The item is looked up while the menu is open, then the menu is hidden before the trigger, so
    // the action does not run under an open popup. A null item triggers nothing.
    QAction *a = Item(m, path);
    m->hide();
    if (a) a->trigger();
  }
  static QStringList Captions(QMenu *m) {
    QStringList r;
    // Separators are skipped so that list sizes and the first and last entries count real choices
    // only.
    for (QAction *a : m->actions())
      if (!a->isSeparator()) r.append(a->text());
    return r;
  }
  // The ASSERT macros need a void function, so a missing caption is recorded with ADD_FAILURE and
  // null is returned. A matching action without a submenu gives null as well.
  static QMenu *Sub(QMenu *m, const QString &caption) {
    for (QAction *a : m->actions())
      if (a->text() == caption) return a->menu();
    ADD_FAILURE() << "no submenu " << caption.toStdString();
    return nullptr;
  }
};

TEST_F(teacher_rules, EveryTitleCanBeReadAtTheDefaultSize) {
  TFMTeachers f(nullptr);
  ExpectReadable(f, u"教师设置"_s);
}

TEST_F(teacher_rules, OpensOnAllTeachersWithEveryColumn) {
  TFMTeachers f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.cbGroups->currentText(), u"所有教师"_s);
  EXPECT_EQ(f.mmTable->RowCount(), static_cast<int>(GInst->FTeachers.size()));
  EXPECT_TRUE(f.btnNew->isEnabled() && f.btnUp->isEnabled() && f.btnDown->isEnabled() && f.btn排序->isEnabled());
  EXPECT_EQ(f.RuleColumns().size(), 18u);
  EXPECT_EQ(f.mmTable->Field(f.mmTable->FieldIndex(u"RG单口课数上限_上"_s)).Title, u"半天节数上限|上半天"_s);
  EXPECT_TRUE(f.gd->isColumnHidden(f.mmTable->FieldIndex(u"RG有课日聚散"_s)));
  // Name and quick code titles open nothing; the importance title changes the current teacher only.
  const std::string before = Doc();
  QTest::mouseClick(f.gd->TitleRow(), Qt::LeftButton, {}, f.gd->TitleRect(0).center());
  EXPECT_FALSE(f.pm名称->isVisible());
  // With row 1 current, teacher 1 changing to 1 while teacher 0 stays at 0 shows that this title
  // writes one teacher, not the list.
  f.gd->SetCurrentRow(1);
  ChooseOnTitle(f, u"Importance"_s, u"高"_s);
  EXPECT_EQ(School.Teachers[1]->Importance().n, 1);
  EXPECT_EQ(School.Teachers[0]->Importance().n, 0);
  EXPECT_NE(Doc(), before);
}

TEST_F(teacher_rules, DaysAndHalfDaysMenusFollowTheWeek) {
  TFMTeachers f(nullptr);
  QMenu *days = f.ColumnMenu(u"RG有课日数多少"_s);
  QMenu *halves = f.ColumnMenu(u"RG有课口数多少"_s);
  ASSERT_TRUE(days && halves);
  // For a five-day week "at least" runs from 2 to 5 and "at most" from 1 to 4, because at most 5
  // days would rule nothing out.
  EXPECT_EQ(Captions(Sub(days, u"不少于(尽量)"_s)),
            (QStringList{u"不少于2天(尽量)"_s, u"不少于3天(尽量)"_s, u"不少于4天(尽量)"_s, u"不少于5天(尽量)"_s}));
  EXPECT_EQ(Captions(Sub(days, u"!不超过(必须,哪怕影响整体排课效果)"_s)),
            (QStringList{u"!不超过1天(必须)"_s, u"!不超过2天(必须)"_s, u"!不超过3天(必须)"_s, u"!不超过4天(必须)"_s}));
  // Five days of two halves make 10 half days, so "at least" runs from 2 to 10 and "at most" from
  // 1 to 9, nine items each.
  const QStringList least = Captions(Sub(halves, u"!不少于(必须,哪怕影响整体排课效果)"_s));
  ASSERT_EQ(least.size(), 9);
  EXPECT_EQ(least.front(), u"!不少于2个半天(必须)"_s);
  EXPECT_EQ(least.back(), u"!不少于10个半天(必须)"_s);
  const QStringList most = Captions(Sub(halves, u"不超过(尽量)"_s));
  ASSERT_EQ(most.size(), 9);
  EXPECT_EQ(most.front(), u"不超过1个半天(尽量)"_s);
  EXPECT_EQ(most.back(), u"不超过9个半天(尽量)"_s);
  // Must items carry the red sign, try items the yellow one.
  EXPECT_FALSE(Sub(days, u"不少于(尽量)"_s)->actions().front()->icon().isNull());

  Choose(f, 0, u"RG有课日数多少"_s, u"不少于(尽量)/不少于3天(尽量)"_s);
  const TRuleGate &g = School.Teachers[0]->FRG有课日数多少;
  EXPECT_EQ(g.Level, EType::Y);
  // 0x2265 is the sign ≥. The gate keeps the direction in Mode and the bare number 3 in NWant.
  EXPECT_EQ(g.Mode, QChar(0x2265));
  EXPECT_EQ(g.NWant, 3.0f);
}

TEST_F(teacher_rules, TwoWeekCycleStoresTheCycleCount) {
  // This task and school replace the fixture's for the test. SetUp ran before they existed, so the
  // groups are created again, and the checks read school2 instead of School.
  TFixtureTask task2;
  TSmallSchool school2 = BuildSmallSchool(2, false);
  TTeacherGroup::CreateOfGKAll(QString());
  TFMTeachers f(nullptr);
  Choose(f, 0, u"RG有课日数多少"_s, u"不少于(尽量)/不少于3天(尽量)"_s);
  // A rule counted over the whole cycle stores the shown number times the two weeks: 3 days become
  // 6, and 2 lessons below become 4.
  EXPECT_EQ(school2.Teachers[0]->FRG有课日数多少.NWant, 6.0f);
  Choose(f, 0, u"RG同嫌课量上限"_s, u"不超过2节(尽量)"_s);
  EXPECT_EQ(school2.Teachers[0]->FRG同嫌课量上限.NWant, 4.0f);
  // A rule counted per week keeps the shown number.
  Choose(f, 0, u"RG单日课数上限"_s, u"不超过5节(尽量)"_s);
  EXPECT_EQ(school2.Teachers[0]->FRG单日课数上限.NWant, 5.0f);
}

TEST_F(teacher_rules, DailyLimitAutomaticOffAndCount) {
  TFMTeachers f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const QString field = u"RG单日课数上限"_s;
  const int col = f.mmTable->FieldIndex(field);
  Choose(f, 0, field, u"自动"_s);
  EXPECT_EQ(f.mmTable->Cell(0, field), u"自动"_s);
  EXPECT_TRUE(School.Teachers[0]->FRG单日课数上限.zidong);
  // Row 1 is made current so that the colour is read from a row that is not the current one; the
  // same is done before the yellow check below.
  f.gd->SetCurrentRow(1);
  EXPECT_EQ(f.gd->CellLook(0, col).Text, QColor(Qt::black));
  Choose(f, 0, field, u"无所谓"_s);
  EXPECT_EQ(f.mmTable->Cell(0, field), u""_s);
  EXPECT_FALSE(School.Teachers[0]->FRG单日课数上限.zidong);
  Choose(f, 0, field, u"不超过5节(尽量)"_s);
  EXPECT_EQ(f.mmTable->Cell(0, field), u"≤5"_s);
  f.gd->SetCurrentRow(1);
  EXPECT_EQ(f.gd->CellLook(0, col).Text, QColor(0xB5, 0xB5, 0x00));
  Choose(f, 0, field, u"!不超过2节(必须,哪怕影响整体排课效果)"_s);
  EXPECT_EQ(f.mmTable->Cell(0, field), u"!≤2"_s);
  // Off on an off gate writes nothing.
  Choose(f, 1, field, u"无所谓"_s);
  // The first choice may still write, since it brings the gate to off from whatever it held. The
  // text to compare is therefore taken after it, and only the second choice must change nothing.
  const std::string before = Doc();
  Choose(f, 1, field, u"无所谓"_s);
  EXPECT_EQ(Doc(), before);
}

TEST_F(teacher_rules, HalfDayMenuSetsOnlyItsHalf) {
  TFMTeachers f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  // The morning cell is read before the afternoon choice, so the comparison holds whatever limit
  // the fixture gave the morning.
  const QString am = f.mmTable->Cell(2, u"RG单口课数上限_上"_s);
  Choose(f, 2, u"RG单口课数上限_下"_s, u"!不超过2节(必须,哪怕影响整体排课效果)"_s);
  EXPECT_EQ(f.mmTable->Cell(2, u"RG单口课数上限_下"_s), u"!≤2"_s);
  EXPECT_EQ(f.mmTable->Cell(2, u"RG单口课数上限_上"_s), am);
  const TTeacher &t = *School.Teachers[2];
  EXPECT_EQ(t.FRG单口课数上限[KType::下].Level, EType::R);
  EXPECT_EQ(t.FRG单口课数上限[KType::下].NWant, 2.0f);
  EXPECT_NE(t.FRG单口课数上限[KType::上].NWant, 2.0f);

  // Changing the campus rule's mode keeps its level.
  Choose(f, 2, u"RG一天半天不多校"_s, u"不排同半天(尽量)"_s);
  Choose(f, 2, u"RG一天半天不多校"_s, u"不排同一天(尽量)"_s);
  EXPECT_EQ(t.FRG一天半天不多校.Level, EType::Y);
  // 0x65E5 is the character 日, the mode of the same-day choice that replaced the same-half-day
  // one.
  EXPECT_EQ(t.FRG一天半天不多校.Mode, QChar(0x65E5));
}

TEST_F(teacher_rules, TitleBatchChangesListedTeachersOnly) {
  TFMTeachers f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  const QString field = u"RG一天不多口"_s;
  TTeacher *last = School.Teachers.back();
  // The focus enters the filter edit and then moves to the grid, as when a user types a filter and
  // leaves the edit. One row must remain, and it is teacher 2.
  FocusOn(f.edFilter);
  f.edFilter->setText(u"王"_s);
  FocusOn(f.gd);
  ASSERT_EQ(f.mmTable->RowCount(), 1);
  const std::string before = Doc();
  ChooseOnTitle(f, field, u"不要都排(尽量)"_s);
  EXPECT_EQ(School.Teachers[2]->FRG一天不多口.Level, EType::Y);
  EXPECT_EQ(School.Teachers[0]->FRG一天不多口.Level, EType::G);
  EXPECT_EQ(last->FRG一天不多口.Level, EType::G);
  EXPECT_NE(Doc(), before);

  // Under a group: every member, the current row kept, and a teacher that already has
  // the value is not written (its cell keeps a marker the step would overwrite).
  School.Teachers[1]->FRG一天不多口.SetYR(EType::Y, u' ');
  TTeacherGroup::CreateOfGKCustom(u"主科"_s, {School.Teachers[0], School.Teachers[1]});
  TFMTeachers g(nullptr);
  ASSERT_TRUE(ShowActive(&g));
  ChooseGroup(g, u"主科"_s);
  ASSERT_EQ(g.mmTable->RowCount(), 2);
  // The marker goes into the table cell only, while the gate of teacher 1 already holds the chosen
  // value. If the batch wrote that row anyway, the cell would be refreshed and the marker lost.
  g.mmTable->SetCell(1, field, u"marker"_s);
  g.gd->SetCurrentRow(1);
  ChooseOnTitle(g, field, u"不要都排(尽量)"_s);
  EXPECT_EQ(g.gd->CurrentRow(), 1);
  EXPECT_EQ(School.Teachers[0]->FRG一天不多口.Level, EType::Y);
  EXPECT_EQ(g.mmTable->Cell(0, field), u"不要都排"_s);
  EXPECT_EQ(g.mmTable->Cell(1, field), u"marker"_s);
  EXPECT_EQ(School.Teachers[3]->FRG一天不多口.Level, EType::G);
  // By now both members hold the value, so running the same batch again must leave the document
  // text identical.
  const std::string once = Doc();
  ChooseOnTitle(g, field, u"不要都排(尽量)"_s);
  EXPECT_EQ(Doc(), once);
}

TEST_F(teacher_rules, LongNameFoundUnderAFilter) {
  const QString longName = u"欧阳一二三四五六七八九十甲乙丙丁戊己庚辛"_s;
  ASSERT_EQ(longName.size(), 20);
  TTeacher *t = TTeacher::MNT_New(longName);
  TFMTeachers f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  FocusOn(f.edFilter);
  f.edFilter->setText(u"欧阳"_s);
  FocusOn(f.gd);
  ASSERT_EQ(Column(f, u"Name"_s), QStringList{longName});
  // Row 0 of the filtered table is the added teacher, not the first one of the task, so the choice
  // must go through the listed row to reach the right teacher.
  Choose(f, 0, u"RG区间不多趟"_s, u"!连续(必须,哪怕影响整体排课效果)"_s);
  EXPECT_EQ(t->FRG区间不多趟.Level, EType::R);
}

TEST_F(teacher_rules, SortBySubjectAndGroupsLockTheOrder) {
  TFMTeachers f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  TTeacherGroup::CreateOfGKCustom(u"组一"_s, {School.Teachers[3]});
  // A second form is opened after the group exists, so its group box can offer it. The first form
  // stays open for the sorting part.
  TFMTeachers g(nullptr);
  ChooseGroup(g, u"组一"_s);
  // The expression is false only when all three buttons are disabled, so one enabled button fails
  // the check.
  EXPECT_FALSE(g.btnNew->isEnabled() || g.btnUp->isEnabled() || g.btn排序->isEnabled());
  EXPECT_EQ(Column(g, u"Name"_s), QStringList{School.Teachers[3]->Name()});
  ChooseGroup(g, u"所有教师"_s);
  EXPECT_TRUE(g.btn排序->isEnabled());

  // Move 赵老师 first, then sort by subject: the rows follow the task's new order.
  f.gd->SetCurrentRow(3);
  // Three clicks take the teacher from row 3 to row 0, which works only if the current row follows
  // the moved teacher.
  for (int i = 0; i < 3; ++i) f.btnUp->click();
  ASSERT_EQ(f.mmTable->Cell(0, u"Name"_s), u"赵老师"_s);
  QAction *bySubject = Item(f.pm排序, u"按科目"_s);
  ASSERT_TRUE(bySubject);
  bySubject->trigger();
  QStringList order;
  for (TTeacher *t : GInst->FTeachers) order.append(t->Name());
  EXPECT_EQ(Column(f, u"Name"_s), order);
  // The comparison above would also pass if the sort did nothing, so this checks that the teacher
  // moved to the front has lost that place.
  EXPECT_NE(order.front(), u"赵老师"_s);
}

}  // namespace editor_test
