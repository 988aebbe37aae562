// The requirement value dialog and the class, teacher and consecutive-lesson
// distribution editors: what each control writes into the task, the refusals, and the
// list's card following every change.
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <nlohmann/json.hpp>

#include "common/rule_gate.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "requirements/distribution_editor.h"
#include "requirements/distribution_lists.h"
#include "requirements/rule_gate_dialog.h"
#include "setup/ui/button_edit.h"
#include "tests/requirements/card_test_support.h"

namespace distribution_editors_test {

using namespace Qt::StringLiterals;
using namespace card_test;

namespace {

// The chosen day-periods of a time map, as "d,h" texts in choosing order.
QStringList Chosen(const TTimapDH &m) {
  QStringList r;
  for (const TDH &dh : m.CheckedDHs) r.append(u"%1,%2"_s.arg(dh.d).arg(dh.h));
  return r;
}

// Goes through the cell object, so the day-period must have a cell on this board.
void ClickCell(TScrb *board, int d, int h) { QTest::mouseClick(board, Qt::LeftButton, {}, board->Cell(d, h)->Rect.center()); }

// Two early, four morning and three afternoon periods over five days; the last
// afternoon period of day 4 rests.
board_test::TCalendarSpec EarlySpec(int weeks = 1) {
  // Periods then number 0 and 1 early, 2 to 5 morning, 6 to 8 afternoon, nine a day. The rest at
  // (4, 8) is the last afternoon period of the last day.
  board_test::TCalendarSpec s = Spec(5, 4, 3, weeks);
  s.E = 2;
  s.rest = {TDH{4, 8}};
  return s;
}

}  // namespace

TEST(distribution_editors, ValueDialogAsksForRelationThenCount) {
  TCardTask task(Spec(5));
  TCapturingNotifier notes;
  TFM班科上课节数要求 f(nullptr, TRuleGate{});
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.ed要求关系->currentIndex(), -1);
  EXPECT_TRUE(f.ed要求节数->IsBlank());
  EXPECT_FALSE(f.ckR->isChecked());
  // Nothing is filled in yet. The relation is checked before the count, so only the first message
  // appears, the dialog stays open and the focus goes to the field at fault.
  QTest::mouseClick(f.BtnOk, Qt::LeftButton);
  TNotice n = notes.Single();
  EXPECT_EQ(n.Text, u"请正确设定\"≥/=/≤\""_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Info);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.ed要求关系->hasFocus());

  // Recorded notices are dropped between steps so that each check sees only the message of its own
  // click.
  notes.Clear();
  // The relations are listed as ≥, =, ≤, so index 2 is the ≤ read back at the end.
  f.ed要求关系->setCurrentIndex(2);
  QTest::mouseClick(f.BtnOk, Qt::LeftButton);
  EXPECT_EQ(notes.Single().Text, u"请正确设定节数"_s);
  EXPECT_TRUE(f.isVisible());
  EXPECT_TRUE(f.ed要求节数->hasFocus());

  notes.Clear();
  TypeText(f.ed要求节数, u"4"_s);
  QTest::mouseClick(f.BtnOk, Qt::LeftButton);
  EXPECT_TRUE(notes.Notices.empty());
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_EQ(f.GetRGMode(), u'≤');
  // With one week in the cycle the typed count is stored as it is. The unticked ckR gives level Y,
  // where a ticked one gives R.
  EXPECT_EQ(f.GetRGNWant(), 4.0f);
  EXPECT_EQ(f.GetRGLevel(), EType::Y);
}

TEST(distribution_editors, ValueDialogStoresCountsPerCycle) {
  TCardTask task(Spec(5, 4, 4, 2));
  TCapturingNotifier notes;
  TRuleGate g;
  g.Level = EType::R;
  g.Mode = u'≥';
  // The gate counts lessons over the whole cycle while the dialog shows them per week. With two
  // weeks, 5 is shown as 2.5, and a step of 0.5 is one lesson per cycle.
  g.NWant = 5;
  g.NAuto = true;
  // Opened on ≥ 5 per cycle: 2.5 a week; confirmed unchanged it gives the same gate.
  DriveModal([&] { EXPECT_TRUE(TryEditRuleGate(nullptr, g)); },
             [](QDialog *d) {
               auto *f = static_cast<TFM班科上课节数要求 *>(d);
               EXPECT_EQ(f->ed要求关系->currentText(), u"≥"_s);
               EXPECT_EQ(f->ed要求节数->text(), u"2.5"_s);
               EXPECT_EQ(f->ed要求节数->singleStep(), 0.5);
               EXPECT_TRUE(f->ckR->isChecked());
               QTest::mouseClick(f->BtnOk, Qt::LeftButton);
             });
  EXPECT_EQ(g.Mode, u'≥');
  EXPECT_EQ(g.NWant, 5.0f);
  EXPECT_EQ(g.Level, EType::R);
  EXPECT_TRUE(g.NAuto);  // passes through

  DriveModal([&] { EXPECT_TRUE(TryEditRuleGate(nullptr, g)); },
             [](QDialog *d) {
               auto *f = static_cast<TFM班科上课节数要求 *>(d);
               // Selects the old 2.5 so that typing replaces it and does not add digits to it.
               f->ed要求节数->selectAll();
               TypeText(f->ed要求节数, u"3.5"_s);
               f->ckR->setChecked(false);
               QTest::mouseClick(f->BtnOk, Qt::LeftButton);
             });
  // 3.5 a week over two weeks is 7 per cycle. Unticking ckR lowers the level from R to Y.
  EXPECT_EQ(g.NWant, 7.0f);
  EXPECT_EQ(g.Level, EType::Y);

  // Cancel leaves the gate as it was.
  const TRuleGate before = g;
  DriveModal([&] { EXPECT_FALSE(TryEditRuleGate(nullptr, g)); },
             [](QDialog *d) {
               auto *f = static_cast<TFM班科上课节数要求 *>(d);
               // Something must differ before Cancel is clicked, otherwise a dialog that wrote its
               // fields back on Cancel would pass unnoticed.
               f->ed要求关系->setCurrentIndex(1);
               QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
             });
  EXPECT_EQ(g.Mode, before.Mode);
  EXPECT_EQ(g.NWant, before.NWant);
}

TEST(distribution_editors, OneWeekCountsAreWholeNumbers) {
  TCardTask task(Spec(5));
  TFM班科上课节数要求 f(nullptr, TRuleGate{});
  // A one-week cycle has no half lessons, so the field takes no decimals and steps by 1. The
  // two-week test above has steps of 0.5.
  EXPECT_EQ(f.ed要求节数->decimals(), 0);
  EXPECT_EQ(f.ed要求节数->singleStep(), 1.0);
  f.ed要求节数->stepBy(1);
  // Stepping a blank field gives it a value, just as typing would.
  EXPECT_FALSE(f.ed要求节数->IsBlank());
}

TEST(distribution_editors, KindChangeNeedsAnEmptyRange) {
  TCardTask task(EarlySpec());
  TCapturingNotifier notes;
  TBist *b = TBist::MNT_Custom_New();
  TfmBistCustom f(nullptr, b);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.DayWidth, 74);
  EXPECT_TRUE(f.FQBtns[static_cast<size_t>(QType::正)]->isChecked());
  EXPECT_TRUE(f.FQBtns[static_cast<size_t>(QType::早)]->isEnabled());
  EXPECT_FALSE(f.FQBtns[static_cast<size_t>(QType::补)]->isEnabled());
  EXPECT_FALSE(f.FQBtns[static_cast<size_t>(QType::晚)]->isEnabled());

  // Early periods (0 and 1) are silver and inert for a regular-lesson distribution.
  ClickCell(f.FScrb, 0, 0);
  // Only this click and the next reach the time map. The one on early period 0 before them leaves
  // no trace in the chosen list.
  ClickCell(f.FScrb, 0, 2);
  ClickCell(f.FScrb, 1, 3);
  EXPECT_EQ(Chosen(b->FTimapDH), (QStringList{u"0,2"_s, u"1,3"_s}));
  // Three colours tell the states apart: 0xC0C0C0 for a period this lesson kind cannot use,
  // 0xFF0000 for a chosen one and 0xFFFFFF for a free one.
  EXPECT_EQ(f.CellColor(*f.FScrb->Cell(0, 0)), 0xC0C0C0);
  EXPECT_EQ(f.CellColor(*f.FScrb->Cell(0, 2)), 0xFF0000);
  EXPECT_EQ(f.CellColor(*f.FScrb->Cell(0, 3)), 0xFFFFFF);

  // The click has already moved the check mark when the change is refused, so the editor must put
  // it back on 正. Both buttons are checked for that, along with the unchanged FQ.
  QTest::mouseClick(f.FQBtns[static_cast<size_t>(QType::早)], Qt::LeftButton);
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Text, u"改变目标课别前请清除原先所选时间范围!"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_TRUE(n.Caption.isEmpty());
  EXPECT_EQ(b->FQ, QType::正);
  EXPECT_TRUE(f.FQBtns[static_cast<size_t>(QType::正)]->isChecked());
  EXPECT_FALSE(f.FQBtns[static_cast<size_t>(QType::早)]->isChecked());

  QTest::mouseClick(f.btnClearAll, Qt::LeftButton);
  EXPECT_TRUE(b->FTimapDH.CheckedDHs.IsEmpty());
  notes.Clear();
  // The same click succeeds once the range is empty. The usable periods swap with it: the early
  // ones turn white and the regular ones silver.
  QTest::mouseClick(f.FQBtns[static_cast<size_t>(QType::早)], Qt::LeftButton);
  EXPECT_TRUE(notes.Notices.empty());
  EXPECT_EQ(b->FQ, QType::早);
  EXPECT_EQ(f.CellColor(*f.FScrb->Cell(0, 0)), 0xFFFFFF);
  EXPECT_EQ(f.CellColor(*f.FScrb->Cell(0, 2)), 0xC0C0C0);
}

TEST(distribution_editors, SelectAllTakesTheUsableCells) {
  TCardTask task(EarlySpec());
  TBist *b = TBist::MNT_Custom_New();
  {
    // The editor is gone before the counts are read, which shows that the choice was written into
    // the distribution and not just held by the dialog.
    TfmBistCustom f(nullptr, b);
    QTest::mouseClick(f.btnSelectAll, Qt::LeftButton);
  }
  // Regular periods 2 … 8 of every day but the resting (4, 8).
  EXPECT_EQ(b->FTimapDH.CheckedDHs.Count(), 5 * 7 - 1);
  EXPECT_FALSE(b->FTimapDH.IsChecked(0, 0));
  EXPECT_FALSE(b->FTimapDH.IsChecked(4, 8));

  TTist *t = TTist::MNT_Custom_New();
  TfmTistCustom f(nullptr, t);
  // The teacher editor has no lesson-kind buttons, so entries of FQBtns must not be used here
  // without a null check.
  EXPECT_EQ(f.FQBtns[0], nullptr);
  ClickCell(f.FScrb, 1, 0);  // an early period counts for teachers
  QTest::mouseClick(f.btnSelectAll, Qt::LeftButton);
  // All nine periods count for a teacher: 5 * 9 less the resting one is 44. The early period
  // clicked before stays at the front, so select-all adds what is missing and does not start over.
  EXPECT_EQ(t->FTimapDH.CheckedDHs.Count(), 5 * 9 - 1);
  EXPECT_EQ(Chosen(t->FTimapDH).front(), u"1,0"_s);
  EXPECT_FALSE(t->FTimapDH.IsChecked(4, 8));
  EXPECT_EQ(f.CellColor(*f.FScrb->Cell(4, 8)), 0xC0C0C0);
  QTest::mouseClick(f.btnClearAll, Qt::LeftButton);
  EXPECT_TRUE(t->FTimapDH.CheckedDHs.IsEmpty());
}

TEST(distribution_editors, HeaderDoubleClicksFlipEachCell) {
  TCardTask task(EarlySpec());
  TBist *b = TBist::MNT_Custom_New();
  TfmBistCustom f(nullptr, b);
  ASSERT_TRUE(ShowActive(&f));
  // One cell is chosen beforehand so that the double-click has something to turn off: a flip gives
  // 6 of the 7 regular periods, where filling the day would give 7.
  ClickCell(f.FScrb, 2, 3);
  const TScrbGeometry &g = f.FScrb->Geometry();
  QTest::mouseDClick(f.FScrb, Qt::LeftButton, {}, g.DayHeaderRect(2).center());
  // Regular periods 2 … 8 of day 2, the chosen one left out.
  EXPECT_EQ(b->FTimapDH.CheckedDHs.Count(), 6);
  EXPECT_FALSE(b->FTimapDH.IsChecked(2, 3));
  EXPECT_FALSE(b->FTimapDH.IsChecked(2, 0));
  // A second flip undoes the first exactly, leaving only (2, 3).
  QTest::mouseDClick(f.FScrb, Qt::LeftButton, {}, g.DayHeaderRect(2).center());
  EXPECT_EQ(Chosen(b->FTimapDH), QStringList{u"2,3"_s});
  // Flipping period 8 adds four days to the one cell still chosen, so the count below is 5.
  QTest::mouseDClick(f.FScrb, Qt::LeftButton, {}, g.HourHeaderRect(8).center());
  // Period 8 of days 0 … 3; day 4 rests there.
  EXPECT_EQ(b->FTimapDH.CheckedDHs.Count(), 5);
  EXPECT_FALSE(b->FTimapDH.IsChecked(4, 8));
}

TEST(distribution_editors, ClassesCoursesAndTheCardFollowAtOnce) {
  TCardTask task(Spec(5));
  TCapturingNotifier notes;
  TBist *b = TBist::MNT_Custom_New();
  // The list is handed to the editor and never shown itself. The test reads its card's tooltip to
  // see that each edit reaches it at once.
  TfmBistsCustom list(nullptr);
  TfmBistCustom f(&list, b);
  ASSERT_TRUE(ShowActive(&f));

  DriveModal([&] { f.edEnts->OnButton(); }, [](QDialog *d) {
    EXPECT_TRUE(Child<QGroupBox>(d, u"box"_s)->title().startsWith(u"请选择适用的班级"_s));
    TickAndConfirm(d, {u"高一1班"_s, u"高一3班"_s});
  });
  EXPECT_EQ(b->FBans, (std::vector<TBan *>{task.Bans[0], task.Bans[2]}));
  EXPECT_EQ(f.edEnts->text(), u"高一1班,高一3班"_s);
  EXPECT_EQ(TfmDistCards::TextsOf(b).Line1, u"高一1班,高一3班"_s);
  EXPECT_EQ(list.FScrb->Pics()[0]->toolTip(), u"高一1班,高一3班\n所有科目合计"_s);

  // A new set: the dropped class goes first, then the new one joins.
  DriveModal([&] { f.edEnts->OnButton(); }, [](QDialog *d) { TickAndConfirm(d, {u"高一3班"_s, u"高一2班"_s}); });
  // Class 3 was kept and so stays ahead of class 2, which was appended. The picker's row order
  // would have put class 2 first.
  EXPECT_EQ(b->FBans, (std::vector<TBan *>{task.Bans[2], task.Bans[1]}));

  // Clearing brings back the placeholder on the card, while the editor's own field is simply
  // empty.
  QTest::mouseClick(f.btnClearEnts, Qt::LeftButton);
  EXPECT_TRUE(b->FBans.empty());
  EXPECT_TRUE(f.edEnts->text().isEmpty());
  EXPECT_EQ(list.FScrb->Pics()[0]->toolTip(), u"适用班级待定\n所有科目合计"_s);

  EXPECT_TRUE(f.rd科目不限->isChecked());
  EXPECT_FALSE(f.edCourses->isEnabled());
  // Limiting the subjects opens the subject field with nothing chosen yet, so the card shows a
  // placeholder until the picker is confirmed.
  QTest::mouseClick(f.rd科目限定, Qt::LeftButton);
  EXPECT_TRUE(b->FCourseLtd);
  EXPECT_TRUE(f.edCourses->isEnabled());
  EXPECT_EQ(TfmDistCards::TextsOf(b).Line2, u"统计科目待定"_s);
  DriveModal([&] { f.edCourses->OnButton(); }, [](QDialog *d) {
    EXPECT_TRUE(Child<QGroupBox>(d, u"box"_s)->title().startsWith(u"请选择累加统计科目"_s));
    TickAndConfirm(d, {u"数学"_s, u"英语"_s});
  });
  EXPECT_EQ(f.edCourses->text(), u"数学,英语"_s);
  EXPECT_EQ(TfmDistCards::TextsOf(b).Line2, u"数学+英语"_s);
  // Going back to no limit also drops the chosen subjects, so they do not return when the limit is
  // switched on again.
  QTest::mouseClick(f.rd科目不限, Qt::LeftButton);
  EXPECT_FALSE(b->FCourseLtd);
  EXPECT_TRUE(b->FCourses.empty());
  EXPECT_TRUE(f.edCourses->text().isEmpty());
  EXPECT_EQ(TfmDistCards::TextsOf(b).Line2, u"所有科目合计"_s);
  EXPECT_TRUE(notes.Notices.empty());
}

// "清除" stores an off gate whose other fields are at their defaults, and the task's
// document shows that gate.
TEST(distribution_editors, ClearingTheValueStoresTheDefaultOffGate) {
  TCardTask task(Spec(5, 4, 4, 2));
  TBist *b = TBist::MNT_Custom_New();
  TfmBistCustom f(nullptr, b);
  ASSERT_TRUE(ShowActive(&f));
  // Run before any value is set, to show that clearing an unset gate leaves the level at G.
  QTest::mouseClick(f.btnClearRG, Qt::LeftButton);  // level 0: nothing to clear
  EXPECT_EQ(b->FRG.Level, EType::G);

  DriveModal([&] { f.edRG->OnButton(); }, [](QDialog *d) {
    auto *v = static_cast<TFM班科上课节数要求 *>(d);
    v->ed要求关系->setCurrentIndex(0);
    TypeText(v->ed要求节数, u"1.5"_s);
    v->ckR->setChecked(true);
    QTest::mouseClick(v->BtnOk, Qt::LeftButton);
  });
  EXPECT_EQ(b->FRG.Level, EType::R);
  EXPECT_EQ(b->FRG.Mode, u'≥');
  // 1.5 a week over the two-week cycle is stored as 3. The editor's text shows the weekly figure
  // again, and the ticked ckR adds the note about strict compliance.
  EXPECT_EQ(b->FRG.NWant, 3.0f);
  EXPECT_EQ(f.edRG->text(), u"≥1.5(必须严格遵循！)"_s);
  // The document while the gate is still set, kept to compare with the one written after clearing.
  const nlohmann::ordered_json set = TBist::WriteItemsCustomToJosnArray();

  QTest::mouseClick(f.btnClearRG, Qt::LeftButton);
  // Every field is checked, because a relation or count left behind would still be written to the
  // document even with the level at G.
  EXPECT_FALSE(b->FRG.zidong);
  EXPECT_EQ(b->FRG.Level, EType::G);
  EXPECT_TRUE(b->FRG.Mode.isNull());
  EXPECT_EQ(b->FRG.NWant, 0.0f);
  EXPECT_FALSE(b->FRG.NAuto);
  EXPECT_TRUE(f.edRG->text().isEmpty());
  const nlohmann::ordered_json cleared = TBist::WriteItemsCustomToJosnArray();
  ASSERT_EQ(cleared.size(), 1u);
  EXPECT_NE(cleared[0]["RG"], set[0]["RG"]);
  // Read back, the document's gate is the default off gate.
  TBist::MNT_Custom_Del(b);
  TBist::CreateItemsCustomRFJ(cleared);
  ASSERT_EQ(GInst->FBists.size(), 1u);
  const TRuleGate &back = GInst->FBists[0]->FRG;
  EXPECT_EQ(back.Level, EType::G);
  EXPECT_TRUE(back.Mode.isNull());
  EXPECT_EQ(back.NWant, 0.0f);
  EXPECT_FALSE(back.NAuto);
  EXPECT_FALSE(back.zidong);
}

TEST(distribution_editors, ConsecutiveLessonEditor) {
  TCardTask task(EarlySpec(2));
  TCapturingNotifier notes;
  // The argument is the length of the run, shown in the editor as 3节连课.
  TBistl *l = TBistl::MNT_New(3);
  TfmBistls list(nullptr);
  TfmBistl f(&list, l);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.windowTitle(), u"指定时间范围内一周节连次数要求"_s);
  EXPECT_EQ(f.lbLLL->text(), u"3节连课"_s);
  ClickCell(f.FScrb, 0, 2);
  EXPECT_EQ(Chosen(l->FTimapDH), QStringList{u"0,2"_s});
  EXPECT_FALSE(TfmDistCards::TextsOf(l).TimeRangeEmpty);
  // The class editor's rule holds here too: the lesson kind cannot change while a time range is
  // chosen.
  QTest::mouseClick(f.FQBtns[static_cast<size_t>(QType::早)], Qt::LeftButton);
  EXPECT_EQ(notes.Single().Text, u"改变目标课别前请清除原先所选时间范围!"_s);
  EXPECT_EQ(l->FQ, QType::正);
  TRuleGate g;
  g.Level = EType::Y;
  g.Mode = u'=';
  g.NWant = 3;
  // Changes the model directly, without the editor. The card text and RGText must both turn 3 per
  // two-week cycle into 1.5 a week.
  l->MNT_RGChange(g);
  EXPECT_EQ(TfmDistCards::TextsOf(l).Value, u"=1.5"_s);
  EXPECT_EQ(TfmDistEditor::RGText(g), u"=1.5"_s);
  DriveModal([&] { f.edEnts->OnButton(); }, [](QDialog *d) { TickAndConfirm(d, {u"高一2班"_s}); });
  EXPECT_EQ(l->FBans, std::vector<TBan *>{task.Bans[1]});
  EXPECT_EQ(TfmDistCards::TextsOf(l).Line1, u"高一2班"_s);
}

TEST(distribution_editors, PickerCancelOrSameSetChangesNothing) {
  TCardTask task(Spec(5));
  TTist *t = TTist::MNT_Custom_New();
  // Added before the editor is built, so the field must show the existing teacher on opening.
  t->MNT_Custom_TeacherAdd(task.Teachers[1]);
  TfmTistCustom f(nullptr, t);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.edEnts->text(), u"李老师"_s);
  DriveModal([&] { f.edEnts->OnButton(); }, [](QDialog *d) {
    EXPECT_TRUE(Child<QGroupBox>(d, u"box"_s)->title().startsWith(u"请选择适用的教师"_s));
    // Also unticks 李老师, who is not in the names, so the result is an exchange and not an addition.
    TickAndConfirm(d, {u"张老师"_s});
  });
  EXPECT_EQ(t->FTeachers, std::vector<TTeacher *>{task.Teachers[0]});
  DriveModal([&] { f.edEnts->OnButton(); },
             [](QDialog *d) { QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton); });
  EXPECT_EQ(t->FTeachers, std::vector<TTeacher *>{task.Teachers[0]});
  // Confirming the set already stored must neither add 张老师 a second time nor drop the entry.
  DriveModal([&] { f.edEnts->OnButton(); }, [](QDialog *d) { TickAndConfirm(d, {u"张老师"_s}); });
  EXPECT_EQ(t->FTeachers, std::vector<TTeacher *>{task.Teachers[0]});
  // With no teacher left, the card text falls back to its placeholder, as it does for classes.
  QTest::mouseClick(f.btnClearEnts, Qt::LeftButton);
  EXPECT_TRUE(t->FTeachers.empty());
  EXPECT_EQ(DistCardTextsOf(*t).Line1, u"适用教师待定"_s);
}

}  // namespace distribution_editors_test
