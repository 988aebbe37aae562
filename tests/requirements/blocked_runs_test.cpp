/*
 * Drives the dialog that blocks runs of consecutive lessons at given times, and checks its board
 * against the grids in the model. The dialog edits the grid picked by three choices: the class or
 * class group, the run length and an optional subject. Tests click cells, use the cell menu or
 * switch one of these choices, then read the model directly and compare the text and colour of the
 * cell. The last test records edits through the undo history and steps back and forth over them.
 */
#include <QActionGroup>
#include <QComboBox>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "model/ban.h"
#include "model/entity.h"
#include "model/groups.h"
#include "requirements/blocked_runs_dialog.h"
#include "tests/requirements/dialog_test_support.h"
#include "tests/workspace/picker_fixture.h"
#include "workspace/settings_change.h"

using namespace Qt::StringLiterals;

namespace blocked_runs_test {

using namespace requirement_dialogs_test;

// Gives each test a task with the group of all classes, and short ways to the dialog and to that
// group's grids.
class BlockedRuns : public TPickerTest {
protected:
  // Tasks built by the wizard have the group of all classes; the fixture's gets it here.
  void SetUp() override {
    TPickerTest::SetUp();
    // All() and AllGrid() go through this group, so it has to exist before a test uses them.
    TBanGroup::CreateOfGKAll(QString());
  }
  std::unique_ptr<TFM指定时间不排节连> Open(TBanX *entry = nullptr) {
    auto dlg = std::make_unique<TFM指定时间不排节连>(nullptr, entry);
    dlg->show();
    // Lets the pending show and layout events run, so the board has its cells before a test clicks
    // them.
    QApplication::processEvents();
    return dlg;
  }
  TBanGroup *All() const { return GInst->FBanGroupGKAll; }
  // The index is the run length itself, so 2 is the grid for two consecutive lessons. The
  // reference leads into the model, which lets tests see the dialog's edits at once.
  TRG日节警戒表Ext &AllGrid(int l) const { return *All()->FRG指定时间不排节连组设[l]; }
};

TEST_F(BlockedRuns, ItStartsOnTheGeneralTwoRunGridOfAllClasses) {
  auto dlg = Open();
  ASSERT_NE(dlg->Mast(), nullptr);
  EXPECT_EQ(dlg->Mast()->AsBanGroup(), All());
  EXPECT_EQ(dlg->Lll(), 2);
  EXPECT_EQ(dlg->Course(), nullptr);
  EXPECT_EQ(dlg->btnLLL->text(), u"2节连课"_s);
  EXPECT_TRUE(dlg->rdR->isChecked());
  EXPECT_FALSE(dlg->rdG->isVisible());
  // Comparing addresses shows that the dialog works on the model's own grid and not on a copy.
  EXPECT_EQ(dlg->Grid(), &AllGrid(2));
  // General grid: G blocks at the click level, a blocked cell becomes G.
  ClickCell(dlg->Board(), 0, 0);
  EXPECT_EQ(AllGrid(2).GeneralDHGet(0, 0), EType::R);
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(0, 0)), u"!不排"_s);
  ClickCell(dlg->Board(), 0, 0);
  EXPECT_EQ(AllGrid(2).GeneralDHGet(0, 0), EType::G);
  // Groups first, then classes.
  EXPECT_EQ(dlg->lvMasts->item(dlg->lvMasts->count() - 1)->text(), u"高一3班"_s);
}

TEST_F(BlockedRuns, ASubjectGridClicksBetweenItsOwnValueAndTheGeneralOne) {
  auto dlg = Open();
  TCourse *数学 = School.Course(u"数学"_s);
  dlg->edCourse->setCurrentIndex(dlg->edCourse->findText(u"数学"_s));
  EXPECT_EQ(dlg->Course(), 数学);
  EXPECT_TRUE(dlg->rdG->isVisible());
  // Grey marks a cell where the subject has no value of its own and the general grid applies.
  EXPECT_EQ(dlg->CellColor(*dlg->Board().Cell(1, 1)), 0x808080);
  // In a subject grid, G is a value of its own that differs from having none, so a click switches
  // between G and eNull instead of between G and a blocked level.
  dlg->rdG->setChecked(true);
  ClickCell(dlg->Board(), 1, 1);
  EXPECT_EQ(AllGrid(2).CourseDHGet(数学, 1, 1), EType::G);
  EXPECT_EQ(dlg->CellColor(*dlg->Board().Cell(1, 1)), 0x00FF00);
  ClickCell(dlg->Board(), 1, 1);
  EXPECT_EQ(AllGrid(2).CourseDHGet(数学, 1, 1), EType::eNull);
  EXPECT_EQ(dlg->CellColor(*dlg->Board().Cell(1, 1)), 0x808080);
  // With its last own value gone, the subject must no longer be listed as having a grid.
  EXPECT_TRUE(AllGrid(2).SpecifiedCourses().empty());
  // "取消" is offered only with a subject.
  ClickCell(dlg->Board(), 1, 1, TWeekKind::wkO, Qt::RightButton);
  EXPECT_TRUE(MenuTexts(dlg->pmDHour).contains(u"取消"_s));
  MenuItem(dlg->pmDHour, u"!不排（必须）"_s)->trigger();
  EXPECT_EQ(AllGrid(2).CourseDHGet(数学, 1, 1), EType::R);
  MenuItem(dlg->pmDHour, u"取消"_s)->trigger();
  EXPECT_EQ(AllGrid(2).CourseDHGet(数学, 1, 1), EType::eNull);
  dlg->pmDHour->close();
  // Back to the general grid: the G level goes, its check moves to Y.
  dlg->edCourse->setCurrentIndex(0);
  EXPECT_EQ(dlg->Course(), nullptr);
  EXPECT_FALSE(dlg->rdG->isVisible());
  EXPECT_TRUE(dlg->rdY->isChecked());
  ClickCell(dlg->Board(), 1, 1, TWeekKind::wkO, Qt::RightButton);
  EXPECT_FALSE(MenuTexts(dlg->pmDHour).contains(u"取消"_s));
  dlg->pmDHour->close();
}

TEST_F(BlockedRuns, EachRunLengthShowsItsOwnGrid) {
  auto dlg = Open();
  // Written straight into the model before the dialog shows this grid. Y shows as the plain text
  // and R with a leading exclamation mark, so the two grids cannot be confused below.
  AllGrid(4).GeneralDHSet(3, 2, EType::Y);
  ClickCell(dlg->Board(), 0, 1);
  EXPECT_EQ(AllGrid(2).GeneralDHGet(0, 1), EType::R);
  // Menu entries count from zero and run lengths from one: entry 3 is four lessons, entry 1 is two
  // and entry 0 is the single lesson.
  dlg->miLLLs[3]->trigger();
  EXPECT_EQ(dlg->Lll(), 4);
  EXPECT_EQ(dlg->btnLLL->text(), u"4节连课"_s);
  EXPECT_EQ(dlg->agLLL->checkedAction(), dlg->miLLLs[3]);
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(3, 2)), u"不排"_s);
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(0, 1)), QString());
  dlg->miLLLs[1]->trigger();
  EXPECT_EQ(dlg->btnLLL->text(), u"2节连课"_s);
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(3, 2)), QString());
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(0, 1)), u"!不排"_s);
  // Counting the ticks proves that choosing a length unticks the previous one.
  int checked = 0;
  for (QAction *a : dlg->miLLLs) checked += a->isChecked();
  EXPECT_EQ(checked, 1);
  dlg->miLLLs[0]->trigger();
  EXPECT_EQ(dlg->btnLLL->text(), u"单节课"_s);
}

TEST_F(BlockedRuns, GroupsListExceptionClassesPerRunLengthAndClassesHaveNone) {
  auto dlg = Open(实验班->BanX());
  ClickCell(dlg->Board(), 2, 2, TWeekKind::wkO, Qt::RightButton);
  EXPECT_TRUE(MenuTexts(dlg->pmDHour).contains(u"设置例外班级"_s));
  WithModal([&] { MenuItem(dlg->pmDHour, u"设置例外班级"_s)->trigger(); },
            [](QDialog *picker) {
              auto *lv = Child<QListWidget>(picker, u"lv"_s);
              // Only the classes belonging to the group are offered as exceptions.
              EXPECT_EQ(Rows(lv), (QStringList{u"高一1班"_s, u"高一3班"_s}));
              Tick(lv, u"高一1班"_s);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
            });
  dlg->pmDHour->close();
  EXPECT_EQ(实验班->FRG指定时间不排节连组设例外[2]->GetDHVAsArray(2, 2), std::vector<TObjectRef>{School.Bans[0]});
  // The cell itself is not blocked, so only the dash and the number of exceptions appear.
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(2, 2)), u"-1"_s);
  // Exceptions are kept per run length, so the same cell is empty for runs of three.
  dlg->SetLll(3);
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(2, 2)), QString());
  dlg->SetLll(2);
  dlg->Clear例外班级(2, 2);
  EXPECT_TRUE(实验班->FRG指定时间不排节连组设例外[2]->GetDHVAsArray(2, 2).empty());

  dlg->SelectMast(School.Bans[1]->BanX());
  // A single class has a grid of its own, and with no members to exempt the exception items
  // disappear from the menu.
  EXPECT_EQ(dlg->Grid(), &School.Bans[1]->RG指定时间不排节连个设(2));
  ClickCell(dlg->Board(), 2, 2, TWeekKind::wkO, Qt::RightButton);
  const QStringList items = MenuTexts(dlg->pmDHour);
  EXPECT_FALSE(items.contains(u"设置例外班级"_s));
  EXPECT_FALSE(items.contains(u"清除例外班级"_s));
  dlg->pmDHour->close();
}

TEST_F(BlockedRuns, TheEntryRoutineLeavesAnUneditedTaskAsItWas) {
  // Taken before the dialog opens, so that anything written merely by opening or closing it shows
  // up in the comparison at the end.
  const std::string before = Document();
  DriveModal([&] { ShowNoRunTimesDialog(nullptr, School.Bans[2]->BanX()); },
             [&](QDialog *d) {
               auto *dlg = dynamic_cast<TFM指定时间不排节连 *>(d);
               ASSERT_NE(dlg, nullptr);
               EXPECT_EQ(dlg->Mast(), School.Bans[2]->BanX());
               QTest::mouseClick(dlg->btnClose, Qt::LeftButton);
             });
  EXPECT_EQ(TFM指定时间不排节连::Current(), nullptr);
  EXPECT_EQ(Document(), before);
}

// The history's view of a tab without live views: restores change the model only.
class TMaskedViews : public TTaskOpViews {
public:
  // The history sees its views as masked throughout, so the overrides below can stay empty.
  bool Masked() const override { return true; }
  void doMaskOn() override {}
  void ClearViewContents() override {}
  void GetViewContents() override {}
  void RepaintViews() override {}
  void RefreshMonitor() override {}
  void ApplyView(TViewKind, TViewDim, const TCBTRObj &) override {}
  // Keeps each hint, letting the test check which edit an undo names.
  void OpGuiderHintShow(const QString &hint) override { Hints << hint; }
  QStringList Hints;
};

TEST_F(BlockedRuns, ABlockedRunsEditIsAnUndoStepOfItsOwn) {
  TMaskedViews views;
  TTaskOpGuider guider(&views);
  // The result tells whether the callback changed anything and a step was recorded.
  EXPECT_TRUE(RecordSettingsDialog(guider, T数维项目::sw班级指定时间不排,
                                   [&] { School.Bans[0]->MNT_个设不排DHSet(0, 0, EType::R); }));
  const QString afterSettings = SettingsDocText();
  EXPECT_TRUE(RecordSettingsDialog(guider, T数维项目::sw指定时间不排节连, [&] {
    DriveModal([&] { ShowNoRunTimesDialog(nullptr); },
               [](QDialog *d) {
                 auto *dlg = static_cast<TFM指定时间不排节连 *>(d);
                 // The R level is selected when the dialog opens, so this single click blocks the
                 // cell at R, as the last line of the test expects.
                 ClickCell(dlg->Board(), 4, 5);
                 dlg->accept();
               });
  }));
  const QString afterRuns = SettingsDocText();
  ASSERT_NE(afterRuns, afterSettings);
  // Opening and closing without an edit records nothing.
  EXPECT_FALSE(RecordSettingsDialog(guider, T数维项目::sw指定时间不排节连, [&] {
    DriveModal([&] { ShowNoRunTimesDialog(nullptr); }, [](QDialog *d) { d->accept(); });
  }));
  // Two edits were recorded; the visit without an edit must not count.
  ASSERT_EQ(guider.Cursor(), 2);

  // Undo takes back the blocked-runs edit alone, then the settings change; redo brings
  // both back.
  EXPECT_TRUE(guider.GoBack());
  EXPECT_EQ(SettingsDocText(), afterSettings);
  EXPECT_TRUE(views.Hints.back().contains(u"指定时间不排节连设置"_s));
  // The cursor goes from 2 to 1 to 0 here, then forward through 1 to 2, with the document compared
  // at the stops in between.
  EXPECT_TRUE(guider.GoBack());
  EXPECT_TRUE(guider.GoForward());
  EXPECT_EQ(SettingsDocText(), afterSettings);
  EXPECT_TRUE(guider.GoForward());
  EXPECT_EQ(SettingsDocText(), afterRuns);
  // Besides the matching text, the live grid itself must hold the value again after the redo.
  EXPECT_EQ(GInst->FBanGroupGKAll->FRG指定时间不排节连组设[2]->GeneralDHGet(4, 5), EType::R);
}

}  // namespace blocked_runs_test
