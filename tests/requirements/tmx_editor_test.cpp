// The exclusive teacher group dialog: marking cells by click, menu, header double-click
// and the all-time buttons, its members, and the group list's new-group command.
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "engine/exclusions/tmx.h"
#include "model/inst.h"
#include "requirements/tmx_dialogs.h"
#include "setup/ui/button_edit.h"
#include "tests/requirements/card_test_support.h"

namespace tmx_editor_test {

using namespace Qt::StringLiterals;
using namespace card_test;

namespace {

// Five days of 4 + 3 periods; day 4 rests in its afternoon.
board_test::TCalendarSpec TmxSpec() {
  // Periods 0 to 3 are the morning and 4 to 6 the afternoon. Of the 5 * 7 = 35 cells three rest,
  // which leaves 32 working ones; the counts in the tests below rest on this.
  board_test::TCalendarSpec s = Spec(5, 4, 3);
  s.rest = {TDH{4, 4}, TDH{4, 5}, TDH{4, 6}};
  return s;
}

// For cells the board can look up. The click on a resting period goes through
// Geometry().CellRect() instead.
void ClickCell(TScrb *board, int d, int h, Qt::KeyboardModifiers mods = {}) {
  QTest::mouseClick(board, Qt::LeftButton, mods, board->Cell(d, h)->Rect.center());
}

// Counts in the group's own table rather than on the board, so it proves what was stored.
int Marked(const TTmx &t, EType level) { return t.RG互斥日节表().CountOfLevel(level); }

}  // namespace

TEST(tmx_editor, ClickMarksWithTheStrengthAndClearsWhatIsMarked) {
  TCardTask task(TmxSpec());
  TTmx *t = TTmx::MNT_New({});
  TfmTmx f(nullptr, t);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.windowTitle(), u"互斥组设置"_s);
  EXPECT_TRUE(f.rdR->isChecked());
  ClickCell(f.FScrb, 0, 0);
  EXPECT_EQ(f.LevelAt(0, 0), EType::R);
  // A plain click selects the cell besides marking it.
  EXPECT_EQ(f.FScrb->Selection(), std::vector<TPicDHour *>{f.FScrb->Cell(0, 0)});

  QTest::mouseClick(f.rdY, Qt::LeftButton);
  ASSERT_TRUE(f.rdY->isChecked());
  ClickCell(f.FScrb, 1, 1);
  EXPECT_EQ(f.LevelAt(1, 1), EType::Y);
  const QImage img = f.FScrb->grab().toImage();
  // Three pixels in from the corner lies on the cell's background. Yellow stands for level Y and
  // red for level R.
  EXPECT_EQ(img.pixelColor(f.FScrb->Cell(1, 1)->Rect.topLeft() + QPoint(3, 3)), QColor(255, 255, 0));
  EXPECT_EQ(img.pixelColor(f.FScrb->Cell(0, 0)->Rect.topLeft() + QPoint(3, 3)), QColor(255, 0, 0));

  // A marked cell clears whatever the strength.
  ClickCell(f.FScrb, 0, 0);
  EXPECT_EQ(f.LevelAt(0, 0), EType::G);
  QTest::mouseClick(f.rdR, Qt::LeftButton);
  ClickCell(f.FScrb, 1, 1);
  // The strength is now R while the cell holds Y. The result is G, so a click on a marked cell
  // clears it and does not change it over to the other strength.
  EXPECT_EQ(f.LevelAt(1, 1), EType::G);

  // Ctrl+click only selects; a resting cell ignores clicks.
  ClickCell(f.FScrb, 2, 2, Qt::ControlModifier);
  EXPECT_EQ(f.LevelAt(2, 2), EType::G);
  QTest::mouseClick(f.FScrb, Qt::LeftButton, {}, f.FScrb->Geometry().CellRect(4, 5).center());
  EXPECT_EQ(f.LevelAt(4, 5), EType::G);
  // Counts the whole table, so a mark left on any cell by the clicks above would show, not just on
  // the ones checked by name.
  EXPECT_EQ(Marked(*t, EType::Y) + Marked(*t, EType::R), 0);
}

TEST(tmx_editor, CellMenuSetsALevel) {
  TCardTask task(TmxSpec());
  TTmx *t = TTmx::MNT_New({});
  TfmTmx f(nullptr, t);
  ASSERT_TRUE(ShowActive(&f));
  QTest::mouseClick(f.FScrb, Qt::RightButton, {}, f.FScrb->Cell(3, 2)->Rect.center());
  // The menu items act on this cell, so it has to be the one that was right-clicked.
  ASSERT_EQ(f.FScrb->PopupCell(), f.FScrb->Cell(3, 2));
  const QList<QAction *> items = f.pm->actions();
  ASSERT_EQ(items.size(), 3);
  EXPECT_EQ(items[0]->text(), u"互斥(尽量)"_s);
  EXPECT_EQ(items[1]->text(), u"！互斥（必须）"_s);
  EXPECT_EQ(items[2]->text(), u"无所谓"_s);
  items[0]->trigger();
  EXPECT_EQ(f.LevelAt(3, 2), EType::Y);
  items[0]->trigger();  // unchanged: no call
  items[1]->trigger();
  EXPECT_EQ(f.LevelAt(3, 2), EType::R);
  items[2]->trigger();
  EXPECT_EQ(f.LevelAt(3, 2), EType::G);
  f.pm->close();
}

TEST(tmx_editor, DayHeaderDoubleClickFlipsEachWorkingCell) {
  TCardTask task(TmxSpec());
  TTmx *t = TTmx::MNT_New({});
  // One cell of each strength, to show that the double-click clears both kinds although only Y is
  // chosen.
  t->MNT_DHSet(4, 0, EType::R);
  t->MNT_DHSet(4, 1, EType::Y);
  TfmTmx f(nullptr, t);
  ASSERT_TRUE(ShowActive(&f));
  QTest::mouseClick(f.rdY, Qt::LeftButton);
  QTest::mouseDClick(f.FScrb, Qt::LeftButton, {}, f.FScrb->Geometry().DayHeaderRect(4).center());
  // Two marked go, the two empty working periods take the strength, the resting stay.
  EXPECT_EQ(f.LevelAt(4, 0), EType::G);
  EXPECT_EQ(f.LevelAt(4, 1), EType::G);
  EXPECT_EQ(f.LevelAt(4, 2), EType::Y);
  EXPECT_EQ(f.LevelAt(4, 3), EType::Y);
  EXPECT_EQ(f.LevelAt(4, 4), EType::G);
  QTest::mouseDClick(f.FScrb, Qt::LeftButton, {}, f.FScrb->Geometry().HourHeaderRect(5).center());
  // Two marks remain from day 4, in periods 2 and 3. The period 5 header adds one on each of days
  // 0 to 3, while day 4 rests then, so the sum is 6.
  EXPECT_EQ(Marked(*t, EType::Y), 2 + 4);
  EXPECT_EQ(f.LevelAt(4, 5), EType::G);
}

TEST(tmx_editor, AllTimeButtonsTouchWorkingCellsOnly) {
  TCardTask task(TmxSpec());
  TTmx *t = TTmx::MNT_New({});
  t->MNT_DHSet(0, 0, EType::Y);
  TfmTmx f(nullptr, t);
  QTest::mouseClick(f.btnAllSet, Qt::LeftButton);
  // The strength is still R, so all 32 working cells take it. The cell set to Y beforehand is
  // overwritten, which is why no Y remains.
  EXPECT_EQ(Marked(*t, EType::R), 5 * 7 - 3);
  EXPECT_EQ(Marked(*t, EType::Y), 0);
  EXPECT_EQ(f.LevelAt(4, 6), EType::G);
  QTest::mouseClick(f.btnAllClear, Qt::LeftButton);
  EXPECT_EQ(Marked(*t, EType::R), 0);
  EXPECT_TRUE(TfmTmxs::TimeEmpty(*t));
}

TEST(tmx_editor, MembersArePickedAndCleared) {
  TCardTask task(TmxSpec());
  TCapturingNotifier notes;
  TTmx *t = TTmx::MNT_New({});
  TfmTmx f(nullptr, t);
  ASSERT_TRUE(ShowActive(&f));
  // OnButton() does not return until the picker closes, so the second callable has to work the
  // picker and end it.
  DriveModal([&] { f.edTeachers->OnButton(); }, [](QDialog *d) {
    EXPECT_TRUE(Child<QGroupBox>(d, u"box"_s)->title().startsWith(u"请选择需要互斥的教师"_s));
    TickAndConfirm(d, {u"张老师"_s, u"王老师"_s});
  });
  EXPECT_EQ(t->FTeachers, (std::vector<TTeacher *>{task.Teachers[0], task.Teachers[2]}));
  EXPECT_EQ(f.edTeachers->text(), u"张老师,王老师"_s);
  // At least one teacher.
  DriveModal([&] { f.edTeachers->OnButton(); }, [&](QDialog *d) {
    TickAndConfirm(d, {});
    // The refused confirmation leaves the picker open, so it has to be cancelled for the modal
    // call to return. The two earlier members stay.
    EXPECT_EQ(notes.Single().Text, u"选择项数不得少于1！"_s);
    QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton);
  });
  EXPECT_EQ(t->FTeachers.size(), 2u);
  QTest::mouseClick(f.btnClearTeachers, Qt::LeftButton);
  EXPECT_TRUE(t->FTeachers.empty());
  EXPECT_TRUE(f.edTeachers->text().isEmpty());
  // With its members cleared the group shows a placeholder text instead of names.
  EXPECT_EQ(TfmTmxs::NamesTextOf(*t), u"互斥组成员待定"_s);
}

TEST(tmx_editor, NewGroupIsAnnouncedAndOpened) {
  TCardTask task(TmxSpec());
  TCapturingNotifier notes;
  TfmTmxs list(nullptr);
  ASSERT_TRUE(ShowActive(&list));
  TTmx *opened = nullptr;
  // Queued before the click, because the new group's dialog opens within it and the click returns
  // only after that dialog is closed.
  QTimer::singleShot(0, [&] {
    if (auto *d = TfmTmx::Current()) {
      opened = d->FTmx;
      d->accept();
    }
  });
  QTest::mouseClick(list.btnNew, Qt::LeftButton);
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Text, u"已成功创建互斥组！"_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  ASSERT_EQ(GInst->FTmxs.size(), 1u);
  EXPECT_EQ(opened, GInst->FTmxs[0]);
  EXPECT_EQ(TfmTmxs::NamesTextOf(*opened), u"互斥组成员待定"_s);
  EXPECT_TRUE(TfmTmxs::TimeEmpty(*opened));
  ASSERT_EQ(list.FScrb->Pics().size(), 1u);
  EXPECT_TRUE(list.FScrb->Pics()[0]->FSelected);

  // The card shows the group's marks after an edit in its dialog.
  QTimer::singleShot(0, [] {
    // The same arrangement for the double-click below: the edit is made and accepted while the
    // dialog is open.
    if (auto *d = TfmTmx::Current()) {
      d->SetLevel(1, 2, EType::R);
      d->accept();
    }
  });
  QTest::mouseDClick(list.FScrb->Pics()[0], Qt::LeftButton);
  requirement_cards::TPic *pic = list.FScrb->Pics()[0];
  EXPECT_EQ(pic->grab().toImage().pixelColor(pic->CellRect(1, 2).center()), QColor(255, 0, 0));
  // The same red as the pixel above, held with red in the lowest byte: 0x0000FF here matches
  // QColor(255, 0, 0).
  EXPECT_EQ(list.CellColor(pic->FItem, 1, 2), 0x0000FF);

  // Backspace deletes every selected group, without a question.
  TTmx::MNT_New({});
  TTmx::MNT_New({});
  // Built after the two extra groups exist, so this list starts with cards for all three.
  TfmTmxs again(nullptr);
  ASSERT_TRUE(ShowActive(&again));
  // Ctrl adds each card to the selection, so all of them are selected when the key arrives.
  for (requirement_cards::TPic *p : again.FScrb->Pics()) QTest::mouseClick(p, Qt::LeftButton, Qt::ControlModifier);
  QTest::keyClick(again.FScrb, Qt::Key_Backspace);
  EXPECT_TRUE(GInst->FTmxs.empty());
  EXPECT_TRUE(again.FScrb->Pics().empty());
}

}  // namespace tmx_editor_test
