// The workspace tab and form: layout values, views switched and recorded, masking,
// toolbar commands, chart notices and the main window's dimension buttons.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QStackedWidget>
#include <QTabWidget>
#include <QListWidget>
#include <QTest>
#include <QToolTip>
#include <QToolButton>
#include <nlohmann/json.hpp>

#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/task_payload.h"
#include "model/teacher.h"
#include "shell/task_guards.h"
#include "shell/welcome_view.h"
#include "common/text_utils.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tests/workspace/studio_fixture.h"
#include "workspace/studio_chart.h"
#include "workspace/studio_form.h"
#include "workspace/studio_layout.h"

using namespace Qt::StringLiterals;

namespace studio_test {

// Day numbers index straight into cols, so cols needs an entry for the highest day in days, hidden
// days included. The result follows the order of days.
std::vector<int> Lefts(const std::vector<TLeftWidth> &cols, const std::vector<int8_t> &days) {
  std::vector<int> r;
  for (int8_t d : days) r.push_back(cols[static_cast<size_t>(d)].Left);
  return r;
}

// Reads the arranged seven-day task from the fixture folder. A failed load is reported through
// EXPECT, because gtest's ASSERT macros return without a value and so can't be used in a function
// that returns one.
std::unique_ptr<TInst> Arranged7x8() {
  nlohmann::ordered_json jo;
  QString error;
  EXPECT_TRUE(LoadZipJsonFile(QStringLiteral(ZO_TEST_FIXTURES "/arranged-7x8.jsz"), jo, error))
      << error.toStdString();
  return TInst::CreateFromJosn正式(jo, false, u'地', QString(), u"arranged-7x8"_s, true);
}

// A chart whose lock commands fix or unfix every placed piece.
class TLockingChart : public TStudioChart {
public:
  void 图表构建() override {}
  void 图表销毁() override {}
  void 图表内容Get() override {}
  void 图表内容Clear() override {}
  void RepaintChart() override { ++Repaints; }
  void SelectAll() override { Selected = true; }
  // Does nothing until SelectAll has run, which is how a lock with no selection is imitated.
  // Pieces without a place are skipped, so locking changes placed pieces alone.
  void SelectionFix() override {
    if (Selected)
      for (TParket *p : GInst->FParkets)
        if (p->GetSettled()) p->Fix();
  }
  // Unlike SelectionFix this also reaches pieces that have no place, so no lock is left behind
  // after an unlock of the whole selection.
  void SelectionUnFix() override {
    if (Selected)
      for (TParket *p : GInst->FParkets) p->UnFix();
  }
  // Set by SelectAll and not reset here, so once everything has been selected, later lock and
  // unlock calls act on the whole task.
  bool Selected = false;
  int Repaints = 0;
};

// Lock state as text, so two moments can be compared with one string comparison whichever pieces
// are locked.
QString LocksText() { return QString::fromStdString(GInst->WriteToJosn_锁定信息().dump()); }

}  // namespace studio_test

TEST(StudioLayout, LayoutValuesFromTabWidth) {
  // The limit is 60 pixels a day: 420 / 7 is exactly 60 and shows the rest days (1), while 419
  // falls just short and hides them (-1).
  EXPECT_EQ(Calc公休日显隐dr_auto(420, 7), 1);
  EXPECT_EQ(Calc公休日显隐dr_auto(419, 7), -1);
  // With five days both results equal six times the first argument plus 7: 6 × 10 + 7 = 67 and 6 ×
  // 14 + 7 = 91.
  EXPECT_EQ(Calc辅助小表宽度(10, 5), 67);
  EXPECT_EQ(Calc辅助小表宽度(14, 5), 91);
  // The side width is columns × 67 + 15, so 4 columns give 283 and 3 give 216. With no columns the
  // extra 15 goes too, leaving 0. The 2000 pixel tab stops at 5 columns.
  struct Case {
    int tabWidth, columns, sideWidth;
  } cases[] = {{1000, 4, 283}, {2000, 5, 350}, {100, 0, 0}, {0, 0, 0}, {700, 3, 216}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.tabWidth);
    const int n = Calc辅助小表显示栏数_auto(c.tabWidth, 67);
    EXPECT_EQ(n, c.columns);
    EXPECT_EQ(Calc分表辅助区宽度(n, 67), c.sideWidth);
  }
}

TEST(StudioLayout, DayColumnsAndPeriodRows) {
  const std::vector<int8_t> five = {0, 1, 2, 3, 4};
  auto cols = CalcDayColumns(914, 0, five, 5);
  // The numbers fit 60 pixels held back and a one-pixel gap between days: 914 − 60 − 4 = 850, or
  // 170 for each of five days. Each left edge is therefore 171 after the one before.
  EXPECT_EQ(studio_test::Lefts(cols, five), (std::vector<int>{0, 171, 342, 513, 684}));
  EXPECT_EQ(cols[4].Width, 170);
  const std::vector<int8_t> seven = {0, 1, 2, 3, 4, 5, 6};
  cols = CalcDayColumns(900, 0, seven, 7);
  // Here 900 − 60 − 6 = 834, which is 7 × 119 with 1 left over. The first day takes that pixel and
  // is 120 wide, so the second starts at 121 and later ones follow at steps of 120.
  EXPECT_EQ(studio_test::Lefts(cols, seven), (std::vector<int>{0, 121, 241, 361, 481, 601, 721}));
  EXPECT_EQ(cols[0].Width, 120);
  EXPECT_EQ(cols[1].Width, 119);
  // Hidden days keep zero columns; the visible ones close up.
  cols = CalcDayColumns(914, 0, {0, 2, 4}, 5);
  // The result still has an entry for each of the five days, so callers can go on indexing by day
  // number while some days are hidden.
  EXPECT_EQ(cols[1].Width, 0);
  EXPECT_EQ(cols[2].Left, cols[0].Width + 1);
  const auto rows = CalcPeriodRows(500, 7);  // 500 − 41 − 6 = 453: 64 each, 5 left over
  // The 5 spare pixels go one each to the first five rows. Rows 0 to 4 are 65 high and row 5 is
  // the first with 64; row 1 starts at 65 plus a one-pixel gap.
  EXPECT_EQ(rows[0].Height, 65);
  EXPECT_EQ(rows[5].Height, 64);
  EXPECT_EQ(rows[1].Top, 66);
}

TEST(StudioLayout, MarkedColorsBlendInOrder) {
  TFixtureTask task;
  const TSmallSchool s = BuildSmallSchool(1);
  TElem *e = s.Elem(0, u"语文"_s);
  TColor c = 0;
  // Nothing in the small school is marked yet, so there is no colour to report.
  EXPECT_FALSE(CheckMarkedColor({e}, c));
  s.Course(u"语文"_s)->HLCSet(0x0000FF);
  e->Teachers().front()->HLCSet(0xFF0000);
  ASSERT_TRUE(CheckMarkedColor({e}, c));
  // Two marks mix half and half in each channel, rounded down: 255 / 2 gives 0x7F for both red and
  // blue, and green stays 0.
  EXPECT_EQ(c, 0x7F007F);
  // A later colour weighs more: the class comes between course and teacher.
  s.Bans[0]->HLCSet(0x00FF00);
  ASSERT_TRUE(CheckMarkedColor({e}, c));
  EXPECT_EQ(c, BlendColors(BlendColors(0x0000FF, 0x00FF00), 0xFF0000));
  // Marks do not spill over: this lesson has another class and course, and its teacher was not
  // coloured, so it still counts as unmarked.
  EXPECT_FALSE(CheckMarkedColor({s.Elem(2, u"音乐"_s)}, c));
}

TEST(StudioTabLayout, RestDaysShownFromSixtyPixelsADay) {
  // The two widths lie on either side of 7 × 60, so a single pixel decides between the full week
  // and the working days.
  for (const int width : {420, 419}) {
    SCOPED_TRACE(width);
    TStudioFixture f(studio_test::Arranged7x8(), width);
    TCalen *calen = f.Tab().Inst()->FCalen;
    ASSERT_EQ(calen->NUM_D(), 7);
    const auto expected = width == 420 ? calen->GetAllDayArray() : calen->GetWorkDayArray();
    EXPECT_EQ(f.Tab().公休日显隐dr, width == 420 ? 1 : -1);
    EXPECT_EQ(f.Tab().VisibleDayArray, expected);
    EXPECT_EQ(f.Tab().VisibleDayCount, static_cast<int>(expected.size()));
  }
}

TEST(StudioTabLayout, SideColumnsHeldToTheMenuRange) {
  struct Case {
    int width, columns, side;
  } cases[] = {{1000, 4, 283}, {2000, 5, 350}};
  for (const Case &c : cases) {
    SCOPED_TRACE(c.width);
    TStudioFixture f(c.width);
    EXPECT_EQ(f.Tab().辅助小表宽度, 67);
    EXPECT_EQ(f.Tab().辅助小表显示栏数, c.columns);
    EXPECT_EQ(f.Tab().分表辅助区宽度, c.side);
    TStudioForm *form = f.Tab().StudioForm();
    // The menu actions are indexed by column count, entry 0 being "not shown". The automatic
    // choice has to tick its own entry, as a choice by hand would.
    EXPECT_TRUE(form->mi辅助小表显示[static_cast<size_t>(c.columns)]->isChecked());
    EXPECT_EQ(form->btn辅助小表显示->text(), u"右侧关联小表显示%1栏"_s.arg(c.columns));
  }
}

TEST(StudioTabLayout, IndividualDayColumnsFollowThePanel) {
  TStudioFixture f;
  TStudioForm *form = f.Tab().StudioForm();
  form->mi辅助小表显示[0]->trigger();
  EXPECT_EQ(f.Tab().分表辅助区宽度, 0);
  EXPECT_EQ(form->btn辅助小表显示->text(), u"右侧关联小表不显示"_s);
  form->pl课表->resize(914, 400);
  // Called directly because the window is not shown here, and Qt holds back resize events for
  // hidden widgets until they are shown.
  form->Calc分表DayColumns();
  EXPECT_EQ(studio_test::Lefts(form->F分表DALeftWidths, f.Tab().VisibleDayArray),
            (std::vector<int>{0, 171, 342, 513, 684}));
  // Choosing the count already set changes nothing.
  form->mi辅助小表显示[0]->trigger();
  EXPECT_EQ(f.Tab().辅助小表显示栏数, 0);
  form->mi辅助小表显示[3]->trigger();
  EXPECT_EQ(f.Tab().分表辅助区宽度, 3 * 67 + 15);
  // The number of side columns is a display setting: three triggers, two of them real changes,
  // leave nothing to undo.
  EXPECT_TRUE(f.Tab().OpGuider().Operations().empty());
}

TEST(StudioTabViews, SwitchesAreRecordedOnceAndUndone) {
  TStudioFixture f;
  TStudioTab &tab = f.Tab();
  TStudioForm *form = tab.StudioForm();
  EXPECT_EQ(form->Btn表式->text(), u"总课表(简)"_s);
  EXPECT_FALSE(form->btnLeft->isEnabled());
  EXPECT_FALSE(form->Is辅助小表显示Shown());
  // The master view and the tray replace the notices.
  EXPECT_TRUE(form->lb课表Notice->isHidden());
  EXPECT_TRUE(form->F总表Scrb && form->F总表ScrbX && form->F总表ScrbY);
  EXPECT_TRUE(form->lb候表Notice->isHidden());
  EXPECT_TRUE(form->F候表Scrb);

  form->mi总简->trigger();  // already shown
  EXPECT_TRUE(tab.OpGuider().Operations().empty());
  form->mi总详->trigger();
  form->mi总简->trigger();
  // Two real switches give two records. The first trigger asked for the view already shown and
  // must not add a third, or undo would have a step without visible effect.
  EXPECT_EQ(tab.OpGuider().Operations().size(), 2u);
  EXPECT_EQ(form->总表PW(), 20);

  form->mi分详->trigger();
  EXPECT_EQ(tab.SVI.ViewKind, TViewKind::分详);
  EXPECT_EQ(form->Btn表式->text(), u"分课表"_s);
  EXPECT_TRUE(form->btnLeft->isEnabled());
  EXPECT_TRUE(form->Is辅助小表显示Shown());
  // The view was switched without naming an object, so the first class is taken.
  EXPECT_EQ(form->btn分表Mast->text(), GInst->FBans[0]->FName);
  // The individual chart replaces the notice.
  EXPECT_TRUE(form->lb课表Notice->isHidden());
  EXPECT_TRUE(form->F分表Scrb && form->F分表ScrbX && form->F分表ScrbY && form->F分表ScrbAssist);

  // At the first class "previous" does nothing; "next" steps up to the last and stops.
  form->btnLeft->click();
  // The count is the two master switches plus the step into the individual view; the click on the
  // disabled end of the list adds none.
  EXPECT_EQ(tab.OpGuider().Operations().size(), 3u);
  // Five clicks are meant to overshoot. The count has to be at least the number of classes minus
  // one, or the last class would not be reached.
  for (int i = 0; i < 5; ++i) form->btnRight->click();
  EXPECT_EQ(tab.SVI.ViewDIM班, GInst->FBans.back());
  EXPECT_EQ(form->btn分表Mast->text(), GInst->FBans.back()->FName);
  // Each step that moved to another class is one record, so going from the first to the last adds
  // the class count minus one. The surplus clicks add none.
  EXPECT_EQ(tab.OpGuider().Operations().size(), 3u + GInst->FBans.size() - 1);

  // Undo walks the views back without a hint.
  form->btnBack->click();
  EXPECT_EQ(tab.SVI.ViewDIM班, GInst->FBans[GInst->FBans.size() - 2]);
  while (tab.OpGuider().CheckCanGoBack()) form->btnBack->click();
  EXPECT_EQ(tab.SVI.ViewKind, TViewKind::总简);
  EXPECT_EQ(form->Btn表式->text(), u"总课表(简)"_s);

  // The double-click on the timetable panel cycles the kinds.
  QTest::mouseDClick(form->pl课表, Qt::LeftButton);
  EXPECT_EQ(tab.SVI.ViewKind, TViewKind::总详);
}

TEST(StudioTabViews, DimensionButtonsFollowTheView) {
  TStudioFixture f;
  TMainForm &m = f.Main();
  EXPECT_TRUE(m.FDimBtns[1]->isChecked());
  m.FDimBtns[2]->click();
  EXPECT_EQ(f.Tab().SVI.ViewDIM, TDim::师);
  EXPECT_EQ(m.CheckedViewDIM(), TDim::师);
  EXPECT_FALSE(f.Tab().StudioForm()->BtnLock->isEnabled());
  // The undo goes straight to the guider without any button of the main window being clicked, so
  // the checked dimension has to follow the view itself.
  f.Tab().OpGuider().GoBack();
  EXPECT_EQ(f.Tab().SVI.ViewDIM, TDim::班);
  EXPECT_EQ(m.CheckedViewDIM(), TDim::班);
  EXPECT_TRUE(f.Tab().StudioForm()->BtnLock->isEnabled());
}

TEST(StudioTabViews, DeletedObjectLeavesTheViewWithout) {
  TStudioFixture f;
  TStudioTab &tab = f.Tab();
  tab.课表视图Go(TViewKind::分详, TDim::班, GInst->FBans[1]);
  // The notice about a class that is not shown must leave the view alone; only the shown object is
  // dropped.
  tab.MNTDoBefore_BanDel(GInst->FBans[0]);
  EXPECT_EQ(tab.SVI.ViewDIM班, GInst->FBans[1]);
  tab.MNTDoBefore_BanDel(GInst->FBans[1]);
  // The pointer is cleared before the class goes away, so the view can't hold on to a deleted
  // object. Index and name then answer -1 and an empty string instead of reading through it.
  EXPECT_EQ(tab.SVI.ViewDIM班, nullptr);
  EXPECT_EQ(tab.SVI.GetViewDIMObjIndex(), -1);
  EXPECT_EQ(tab.SVI.GetViewDIMObjName(), QString());
}

// A settings undo masks the tab while it replaces the task and takes the mask off again
// where the task's pre-checks pass: the views show the restored task at once. A mask over
// a task that fails them stays, and its click says why.
TEST(StudioTabMask, SettingsUndoComesBackLiveAndAMaskClickReopensAfterThePreChecks) {
  TCapturingNotifier notices;
  TStudioFixture f;
  TStudioTab &tab = f.Tab();
  const QString after = QString::fromStdString(GInst->SaveToJosn(false).dump());
  QString before = after;
  before.replace(u"高一1班"_s, u"高一9班"_s);
  // The record claims a change from before to after, although the task was never edited. Undo
  // therefore loads the text with 高一9班, and redo the one with 高一1班, which makes the two directions
  // easy to tell apart.
  tab.OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo数维, TTaskOPChange_数维::Create(T数维项目::sw班级, before, after));
  tab.StudioForm()->btnBack->click();
  EXPECT_EQ(GInst->FBans[0]->FName, u"高一9班"_s);
  EXPECT_FALSE(tab.Masked());
  // The form is fetched again after the undo, as masking drops the old one. A pointer kept from
  // before would not be valid here.
  ASSERT_NE(tab.StudioForm(), nullptr);
  EXPECT_TRUE(GInst->FThescened);
  // BtnBack() answers with the live form's own button when unmasked and with the replacement laid
  // over the picture when masked, so callers need not ask which state holds.
  EXPECT_EQ(tab.BtnBack(), tab.StudioForm()->btnBack);

  // The pre-checks fail while a venue is never used: the mask stays and says why.
  ASSERT_TRUE(PrepareInstForEdit());
  ASSERT_TRUE(tab.Masked());
  EXPECT_EQ(tab.StudioForm(), nullptr);
  ASSERT_NE(tab.BtnForward(), nullptr);
  EXPECT_EQ(tab.BtnForward()->objectName(), u"BtnForwardReplacement"_s);
  nlohmann::ordered_json doc = nlohmann::ordered_json::parse(GInst->SaveToJosn(false).dump());
  // A copy of the first venue under a new name is valid data, but no lesson refers to it, and that
  // is what makes the pre-checks fail.
  nlohmann::ordered_json hall = doc["Reses"][0];
  hall["Name"] = "礼堂";
  doc["Reses"].push_back(hall);
  // The replacement is bracketed: the tab is told before the objects are reloaded, so it can let
  // go of the old ones, and again when the new ones are in place.
  tab.TaskObjectsReplacing();
  GInst->ReloadFromJosn(doc);
  tab.TaskObjectsReplaced();
  QTest::mouseClick(tab.MaskImage(), Qt::LeftButton);
  EXPECT_TRUE(tab.Masked());
  ASSERT_EQ(notices.Notices.size(), 1u);
  EXPECT_EQ(notices.Notices[0].Caption, u"请检查修正有关设置："_s);

  // Redo through the replacement button puts the task back, and the tab comes back live
  // with it, without a word.
  notices.Clear();
  // The stored redo text was taken before the extra venue was added. Loading it removes the cause
  // of the failure, so the pre-checks pass and the mask comes off.
  tab.BtnForward()->click();
  EXPECT_EQ(GInst->FBans[0]->FName, u"高一1班"_s);
  EXPECT_FALSE(tab.Masked());
  ASSERT_NE(tab.StudioForm(), nullptr);
  EXPECT_TRUE(GInst->FThescened);
  EXPECT_EQ(tab.BtnBack(), tab.StudioForm()->btnBack);
  EXPECT_TRUE(notices.Notices.empty());
  // Taking off a mask that is not there is an error in the caller and throws, just as masking
  // twice does.
  EXPECT_THROW(tab.doMaskOff(), EZoFault);

  // A click on a mask over a task that passes the pre-checks reopens it.
  ASSERT_TRUE(PrepareInstForEdit());
  QTest::mouseClick(tab.MaskImage(), Qt::LeftButton);
  EXPECT_FALSE(tab.Masked());
  EXPECT_TRUE(GInst->FThescened);
  EXPECT_TRUE(notices.Notices.empty());
}

// The mask is a picture of the form with the back and forward buttons laid over it: they
// must cover their pictures exactly, or the texts show twice.
TEST(StudioTabMask, TheReplacementButtonsLookLikeTheButtonsTheyReplace) {
  TStudioFixture f;
  TStudioTab &tab = f.Tab();
  f.Main().resize(1200, 800);
  f.Main().show();
  // Lets the layout settle before positions are measured; otherwise the rectangles and the picture
  // could come from different states.
  QApplication::processEvents();
  QToolButton *back = tab.StudioForm()->btnBack;
  QToolButton *forward = tab.StudioForm()->BtnForward;
  // Measured before masking, since the form is gone afterwards. The points are mapped to the tab
  // because the replacement's geometry is compared in the tab's coordinates.
  const QRect backAt(back->mapTo(&tab, QPoint(0, 0)), back->size());
  const QRect forwardAt(forward->mapTo(&tab, QPoint(0, 0)), forward->size());
  const QImage before = tab.grab().toImage();
  tab.doMaskOn();
  QApplication::processEvents();
  ASSERT_TRUE(tab.Masked());
  EXPECT_EQ(tab.BtnBack()->geometry(), backAt);
  EXPECT_EQ(tab.BtnForward()->geometry(), forwardAt);
  EXPECT_EQ(tab.BtnBack()->arrowType(), Qt::LeftArrow);
  EXPECT_EQ(tab.BtnForward()->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
  const QImage after = tab.grab().toImage();
  for (const QRect &r : {backAt, forwardAt}) {
    int differing = 0;
    // QRect's right() and bottom() lie inside the rectangle, hence <=. Adding the comparison
    // counts each differing pixel, so a failure shows how far the pictures differ.
    for (int x = r.left(); x <= r.right(); ++x)
      for (int y = r.top(); y <= r.bottom(); ++y) differing += before.pixel(x, y) != after.pixel(x, y);
    EXPECT_EQ(differing, 0) << r.x();
  }
  tab.doMaskOff();
}

TEST(StudioTabMask, EditGuardMasksAndClosesTheScene) {
  TCapturingNotifier notices;
  TStudioFixture f;
  // The scene is opened first so that the check below shows the guard closing it, and not merely a
  // scene that was never open.
  GInst->战阵开场();
  ASSERT_TRUE(PrepareInstForEdit());
  EXPECT_TRUE(f.Tab().Masked());
  EXPECT_FALSE(GInst->FThescened);
  EXPECT_THROW(f.Tab().doMaskOn(), EZoFault);
  // A dormant task is refused with a message. Single() also shows that the successful guard call
  // above said nothing.
  GInst->FLiving = false;
  EXPECT_FALSE(PrepareInstForEdit());
  EXPECT_EQ(notices.Single().Text, u"当前任务处于休眠状态未激活，无法进行有关操作！"_s);
}

TEST(StudioToolbar, LockingRecordsAndUndoes) {
  TStudioFixture f;
  TStudioForm *form = f.Tab().StudioForm();
  studio_test::TLockingChart chart;
  TStudioChart *const real = form->F总表Scrb;
  // The fake takes the place of the real chart behind the buttons. It lives on the stack and is
  // destroyed before the fixture, so the real pointer has to be put back before the test ends.
  form->F总表Scrb = &chart;
  const QString before = studio_test::LocksText();
  form->BtnLock->click();  // nothing selected: nothing recorded
  EXPECT_TRUE(f.Tab().OpGuider().Operations().empty());
  form->BtnLockAll->click();
  ASSERT_EQ(f.Tab().OpGuider().Operations().size(), 1u);
  EXPECT_EQ(f.Tab().OpGuider().Operations()[0].TaskOPKind, TTaskOPKind::tozo锁定);
  const QString locked = studio_test::LocksText();
  EXPECT_NE(locked, before);
  form->btnBack->click();
  EXPECT_EQ(studio_test::LocksText(), before);
  // Only the undo asked for a repaint; the lock commands themselves made no such call on the
  // chart.
  EXPECT_EQ(chart.Repaints, 1);
  form->BtnUnLockAll->click();
  // The unlock sits at index 0: a new operation after an undo drops the undone lock, so that one
  // can't be redone.
  EXPECT_EQ(f.Tab().OpGuider().Operations()[0].TaskOPKind, TTaskOPKind::tozo解锁);
  EXPECT_FALSE(studio_test::LocksText().contains(u'&'));
  form->F总表Scrb = real;
}

TEST(StudioToolbar, MasterRowsAndCellSizes) {
  TStudioFixture f;
  TStudioForm *form = f.Tab().StudioForm();
  EXPECT_EQ(form->Get_BrCount(), 30);
  EXPECT_EQ(form->总表PH(), 20);
  f.Tab().课表视图Go(TViewKind::总详, TDim::班, {});
  EXPECT_EQ(form->总表PH(), 40);
  EXPECT_EQ(form->总表PW(), 60);
  EXPECT_EQ(form->总表PWDiv2(), 30);
}

TEST(StudioMainForm, TabsAndWelcomePage) {
  TCapturingNotifier notices;
  TStudioFixture f;
  TMainForm &m = f.Main();
  EXPECT_EQ(m.plBody->currentWidget(), m.pg);
  EXPECT_EQ(GStudioTab, &f.Tab());
  EXPECT_EQ(GStudioForm, f.Tab().StudioForm());
  TStudioTab *found = nullptr;
  GInst->FName = u"高一排课"_s;
  EXPECT_FALSE(FindStudioTabByInstName(u"高二排课"_s, found));
  EXPECT_TRUE(FindStudioTabByInstName(GInst->FName.toUpper(), found));
  // Closing the tab also ends its task and clears the global pointers, so f.Tab() must not be used
  // from here on.
  m.CloseActiveTab();
  EXPECT_EQ(m.pg->count(), 0);
  EXPECT_EQ(m.plBody->currentWidget(), m.wb);
  EXPECT_EQ(GInst, nullptr);
  EXPECT_EQ(GStudioTab, nullptr);
  m.FDimBtns[2]->click();
  // A click would check the button by itself. Without a task there is no view to match, so the
  // check has to be taken back.
  EXPECT_FALSE(m.FDimBtns[2]->isChecked());
  EXPECT_EQ(notices.Single().Text, u"当前没有任务实例！"_s);
}

TEST(StudioToolbar, RestDayToggleShowsAndHidesTheRestDays) {
  TStudioFixture f(studio_test::Arranged7x8(), 1000);
  TStudioTab &tab = f.Tab();
  TStudioForm *form = tab.StudioForm();
  TCalen *calen = tab.Inst()->FCalen;
  EXPECT_EQ(form->Is隐藏公休日Shown(), calen->Get全息日数() > 0);
  ASSERT_EQ(tab.公休日显隐dr, 1);
  EXPECT_FALSE(form->ck隐藏公休日->isChecked());
  tab.课表视图Go(TViewKind::分详, TDim::班, GInst->FBans[0]);
  const size_t before = tab.OpGuider().Operations().size();
  // This calendar has no whole rest day, so the box is not offered; the toggle still
  // switches to the working days.
  form->Toggle隐藏公休日();
  EXPECT_EQ(tab.公休日显隐dr, -1);
  EXPECT_TRUE(form->ck隐藏公休日->isChecked());
  EXPECT_EQ(tab.VisibleDayArray, calen->GetWorkDayArray());
  // Fewer visible days make the small side charts narrower, so the toggle has to work out their
  // width again and not only the day list.
  EXPECT_EQ(tab.辅助小表宽度, Calc辅助小表宽度(10, tab.VisibleDayCount));
  form->Toggle隐藏公休日();
  EXPECT_EQ(tab.VisibleDayCount, 7);
  // Showing or hiding rest days is a display choice and adds no undo step, even though the
  // individual chart has to follow it.
  EXPECT_EQ(tab.OpGuider().Operations().size(), before);
  EXPECT_TRUE(form->lb课表Notice->isHidden());
  EXPECT_TRUE(form->F分表Scrb);
}

TEST(StudioToolbar, MastButtonPicksAnotherObjectOfTheDimension) {
  TStudioFixture f;
  TStudioTab &tab = f.Tab();
  tab.课表视图Go(TViewKind::分详, TDim::师, GInst->FTeachers[0]);
  TStudioForm *form = tab.StudioForm();
  const QString target = GInst->FTeachers[2]->FName;
  // The click blocks while the dialog is open, so the second function does the user's part from
  // inside. It has to close the dialog, here with Return, or the click would not come back.
  DriveModal([&] { form->btn分表Mast->click(); },
             [&](QDialog *d) {
               auto *lv = Child<QListWidget>(d, u"lv"_s);
               // The teacher shown now is left out.
               EXPECT_TRUE(lv->findItems(GInst->FTeachers[0]->FName, Qt::MatchExactly).isEmpty());
               const auto rows = lv->findItems(target, Qt::MatchExactly);
               ASSERT_EQ(rows.size(), 1);
               lv->setCurrentItem(rows[0]);
               QTest::keyClick(lv, Qt::Key_Return);
             });
  EXPECT_EQ(tab.SVI.ViewDIM师, GInst->FTeachers[2]);
  EXPECT_EQ(form->btn分表Mast->text(), target);
  // One record is the step into the teacher view, the other the pick from the list, so a pick can
  // be undone like any other change of view.
  EXPECT_EQ(tab.OpGuider().Operations().size(), 2u);
}

TEST(StudioToolbar, UndoHintShowsAboveThePages) {
  TStudioFixture f;
  // Both texts are the same, so the undo changes no data and what is tested is the hint. View
  // steps are undone silently; a memo edit is announced.
  f.Tab().OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo备忘, TTaskOPChange_备忘{{u"[]"_s, u"[]"_s}});
  f.Tab().StudioForm()->btnBack->click();
  EXPECT_TRUE(QToolTip::text().endsWith(u"任务备忘编辑\r\n————————操作已经撤销！"_s));
}
