// Highlights: the cell menus' toggle with its undo records, the "突显.." command, and the
// highlight settings dialog.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "model/ban.h"
#include "model/course.h"
#include "model/highlights.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/scripted_color_picker.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tests/workspace/studio_fixture.h"
#include "workspace/cbtr_selects.h"
#include "workspace/highlight_dialog.h"
#include "workspace/highlight_ops.h"
#include "workspace/studio_form.h"

using namespace Qt::StringLiterals;

namespace highlights_test {

class HighlightTest : public ::testing::Test {
protected:
  void SetUp() override { FFix = std::make_unique<TStudioFixture>(); }
  // Drops the tab while the notifier and the picker still exist; left to member destruction, the
  // picker would go first.
  void TearDown() override { FFix.reset(); }
  // All highlights as one text, so that comparing two of them also catches a change to an item the
  // test did not mean to touch.
  static QString Colours() { return GInst->FHLC.WriteToJostring(); }
  // The tab's own history: operations passed to it are recorded there, and GoBack and GoForward
  // replay them on GInst.
  TTaskOpGuider &History() { return FFix->Tab().OpGuider(); }

  TCapturingNotifier FNotes;
  std::unique_ptr<TStudioFixture> FFix;
  TScriptedColorPicker FPicker;
};

class HighlightDialogTest : public HighlightTest {};

TEST_F(HighlightTest, ATeacherHighlightedFromACellIsUndoneExactly) {
  const QString before = Colours();
  FPicker.Answer = QColor(255, 0, 0);
  ASSERT_TRUE(ToggleHighlight(nullptr, TDim::师, 1, History()));
  EXPECT_TRUE(GInst->FTeachers[1]->HLCChecked());
  // The stored value keeps red in the low byte, so QColor(255, 0, 0) is expected as 0x0000FF, not
  // 0xFF0000.
  EXPECT_EQ(GInst->FTeachers[1]->HLC(), 0x0000FF);
  ASSERT_EQ(History().Operations().size(), 1u);
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo突显设置);
  const QString after = Colours();
  EXPECT_NE(after, before);
  ASSERT_TRUE(History().GoBack());
  EXPECT_EQ(Colours(), before);
  EXPECT_FALSE(GInst->FTeachers[1]->HLCChecked());
  ASSERT_TRUE(History().GoForward());
  EXPECT_EQ(Colours(), after);
  // The same item again takes the highlight off, recorded as its own operation.
  ASSERT_TRUE(ToggleHighlight(nullptr, TDim::师, 1, History()));
  // The picker would still answer red here, so it is the item's present state that makes this
  // toggle a removal. The text must equal the one from before the first highlight, with no
  // leftover entry.
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo突显取消);
  EXPECT_EQ(Colours(), before);
  EXPECT_TRUE(FNotes.Notices.empty());
}

TEST_F(HighlightTest, BlackAndACancelledColourChangeNothing) {
  const QString before = Colours();
  FPicker.Answer = QColor(0, 0, 0);
  EXPECT_FALSE(ToggleHighlight(nullptr, TDim::班, 0, History()));
  EXPECT_EQ(FNotes.Single().Text, u"请选择其它颜色!"_s);
  EXPECT_EQ(FNotes.Single().Caption, u"提示"_s);
  // An empty Answer plays the user cancelling the picker. Unlike black, which is refused with a
  // notice, this must end silently; the notices are cleared first so that the black one is not
  // counted.
  FPicker.Answer.reset();
  FNotes.Clear();
  EXPECT_FALSE(ToggleHighlight(nullptr, TDim::班, 0, History()));
  EXPECT_TRUE(FNotes.Notices.empty());
  EXPECT_EQ(Colours(), before);
  EXPECT_TRUE(History().Operations().empty());
}

TEST_F(HighlightTest, TheHighlightCommandRecordsTheDialogsChanges) {
  QToolButton *hlc = Child<QToolButton>(FFix->Tab().StudioForm(), u"BtnHLC"_s);
  ASSERT_TRUE(hlc->isEnabled());
  // Accepting the untouched dialog must leave the history empty; the count of one operation
  // further down then belongs to the second opening alone.
  DriveModal([&] { hlc->click(); }, [](QDialog *dlg) { dlg->accept(); });
  EXPECT_TRUE(History().Operations().empty());  // nothing changed
  const QString before = Colours();
  DriveModal([&] { hlc->click(); },
             [](QDialog *dlg) {
               auto *d = static_cast<Tfm突显项目设置 *>(dlg);
               // The first entry of the resource menu stands for FReses[0], whose mark is checked
               // once the dialog has closed.
               d->pm资->actions().at(0)->trigger();
               d->accept();
             });
  ASSERT_EQ(History().Operations().size(), 1u);
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo突显调整);
  EXPECT_TRUE(GInst->FReses[0]->HLCChecked());
  ASSERT_TRUE(History().GoBack());
  EXPECT_EQ(Colours(), before);
}

TEST_F(HighlightDialogTest, ShowsTheHighlightsAndAddsFromTheMenus) {
  // The marks are set before the dialog is built, since it makes its selectors from them on
  // construction. The teacher is marked before the course, so finding the course first shows that
  // the list goes by kind and not by time of marking.
  GInst->FTeachers[2]->HLCInstall(0x00FF00);
  GInst->FCourses[0]->HLCInstall(0x0000FF);
  Tfm突显项目设置 d(nullptr);
  ASSERT_EQ(d.FaocsList.size(), 2u);
  EXPECT_EQ(d.FaocsList[0]->objectName(), u"科0"_s);  // courses first
  EXPECT_EQ(d.FaocsList[1]->objectName(), u"师2"_s);
  EXPECT_EQ(d.FaocsList[1]->SelectedColor(), 0x00FF00);
  const QString name = GInst->FTeachers[0]->Name();
  QAction *item = d.pm师->actions().at(0);
  EXPECT_EQ(item->text(), name);
  item->trigger();
  ASSERT_EQ(d.FaocsList.size(), 3u);
  THLColorSelector *s = d.FaocsList.back();
  EXPECT_EQ(s->text(), u"教师\""_s + name + u"\""_s);
  // An item added from a menu starts out white, and the model has that colour at once, without the
  // dialog being accepted.
  EXPECT_EQ(s->SelectedColor(), 0xFFFFFF);
  EXPECT_EQ(s->Tag(), 0);
  EXPECT_EQ(GInst->FTeachers[0]->HLC(), 0xFFFFFF);
  // The menu is never popped up here, so the signal that refreshes its entries is sent by hand.
  // Teacher 0 was just added and teacher 2 was marked from the start, so both are disabled;
  // teacher 1 is still free.
  Q_EMIT d.pm师->aboutToShow();
  EXPECT_FALSE(d.pm师->actions().at(0)->isEnabled());
  EXPECT_TRUE(d.pm师->actions().at(1)->isEnabled());
  EXPECT_FALSE(d.pm师->actions().at(2)->isEnabled());
}

TEST_F(HighlightDialogTest, ColoursZeroAndRemoval) {
  GInst->FBans[1]->HLCInstall(0x00FF00);
  Tfm突显项目设置 d(nullptr);
  THLColorSelector *s = d.FindSelector(TDim::班, 1);
  ASSERT_NE(s, nullptr);
  const std::vector<TColor> &palette = THLColorSelector::Palette();
  // Choose takes 0 for removal and counts the palette from 1, hence the + 1: a colour at palette
  // index 3 is chosen with 4. The colour has to be in the palette, or the search would give a
  // number one past the last entry.
  const int black = static_cast<int>(std::find(palette.begin(), palette.end(), 0) - palette.begin()) + 1;
  s->Choose(black);
  EXPECT_EQ(GInst->FBans[1]->HLC(), 0x00FF00);  // value 0 changes nothing
  const int red = static_cast<int>(std::find(palette.begin(), palette.end(), 0x0000FF) - palette.begin()) + 1;
  s->Choose(red);
  EXPECT_EQ(GInst->FBans[1]->HLC(), 0x0000FF);
  EXPECT_EQ(s->SelectedColor(), 0x0000FF);
  s->Choose(0);  // "取消突出显示"
  // Removal clears the mark in the model and also takes the selector out of the dialog's list, so
  // s is not used after this.
  EXPECT_FALSE(GInst->FBans[1]->HLCChecked());
  EXPECT_TRUE(d.FaocsList.empty());
}

TEST_F(HighlightDialogTest, ClearAllEmptiesTheHighlights) {
  GInst->FCourses[1]->HLCInstall(0x0000FF);
  GInst->FReses[0]->HLCInstall(0x00FF00);
  GInst->FBans[0]->HLCInstall(0xFF0000);
  Tfm突显项目设置 d(nullptr);
  ASSERT_EQ(d.FaocsList.size(), 3u);
  d.btnClear->click();
  EXPECT_TRUE(d.FaocsList.empty());
  // A reference to the live highlights, read after the click. Teachers had no mark to begin with;
  // their list is checked along with the three that were filled.
  const THighLightedColors &h = GInst->FHLC;
  EXPECT_TRUE(h.MarkedCourses.IsEmpty() && h.MarkedBans.IsEmpty() && h.MarkedTeachers.IsEmpty() &&
              h.MarkedReses.IsEmpty());
}

TEST_F(HighlightDialogTest, ClassPickerLeavesOutHighlightedClassesAndNeedsOne) {
  GInst->FBans[0]->HLCInstall(0x00FF00);
  Tfm突显项目设置 d(nullptr);
  DriveModal([&] { d.btn班->click(); },
             [&](QDialog *dlg) {
               auto *picker = static_cast<TFMCBTRSelects *>(dlg);
               const std::vector<TCBTRObj> &offered = picker->ItemsOf().list;
               EXPECT_EQ(offered.size(), GInst->FBans.size() - 1);
               EXPECT_EQ(std::find(offered.begin(), offered.end(), TCBTRObj(GInst->FBans[0])), offered.end());
               // Confirming with nothing ticked must leave the picker open, which is what lets the
               // same callback tick a row and confirm again.
               picker->btnOK->click();
               EXPECT_TRUE(dlg->isVisible());  // nothing ticked
               EXPECT_EQ(FNotes.Texts().back(), u"选择项数不得少于1！"_s);
               // Class 0 is left out, so the rows are shifted by one: row 0 is FBans[1] and row 1
               // is FBans[2], the class expected to be marked below.
               picker->lv->item(1)->setCheckState(Qt::Checked);
               picker->btnOK->click();
             });
  EXPECT_TRUE(GInst->FBans[2]->HLCChecked());
  EXPECT_EQ(GInst->FBans[2]->HLC(), 0xFFFFFF);
  EXPECT_NE(d.FindSelector(TDim::班, 2), nullptr);
}

}  // namespace highlights_test
