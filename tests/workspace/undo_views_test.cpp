// Undo and redo on a shown workspace tab: the grid and the tray show the restored task
// at once, with no further click, for every settings dialog the history records.
#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <set>

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "requirements/combined_lessons.h"
#include "shell/task_guards.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/main_window_commands.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tests/workspace/master_fixture.h"
#include "tests/workspace/tray_fixture.h"

using namespace Qt::StringLiterals;

namespace undo_views_test {

// The small school opened as the program opens a task (its scene open), shown in the
// brief master view of the classes; messages captured, the routine table put back.
class StudioUndoViews : public ::testing::Test {
protected:
  StudioUndoViews() {
    EXPECT_TRUE(EnsureSceneOpened());
    master_fixture::ShowMaster(f, TViewKind::总简, TDim::班);
  }
  TCapturingNotifier Notices;
  TRoutinesScope Routines;
  TStudioFixture f;
  TStudioTab &tab = f.Tab();
};

// The live tab shows the current task: each class's cell holds the lesson the class has
// there, and the tray holds a card for each waiting piece and for no other.
void ExpectViewsShowTheTask(TStudioFixture &f) {
  ASSERT_FALSE(f.Tab().Masked());
  ASSERT_NE(f.Tab().StudioForm(), nullptr);
  总表::TScrb *g = master_fixture::Grid(f);
  ASSERT_NE(g, nullptr);
  const TCalen &c = *GInst->FCalen;
  int lessons = 0;
  for (size_t br = 0; br < GInst->FBans.size(); ++br)
    for (int d = 0; d < c.NUM_D(); ++d)
      for (int h = 0; h < c.NUM_H(); ++h) {
        if (!c.CheckWork_DH(d, h)) continue;
        总表::TPic *pic = master_fixture::PicOf(g, static_cast<int>(br), d, h);
        ASSERT_NE(pic, nullptr) << br << d << h;
        std::set<const TElem *> shown;
        for (const auto &a : pic->FAbouts) shown.insert(a.Elems.begin(), a.Elems.end());
        std::set<const TElem *> want;
        if (const TElem *e = GInst->FBans[br]->FArrayWDHours[0][d][h]->GetElem()) want.insert(e);
        lessons += !want.empty();
        EXPECT_EQ(shown, want) << GInst->FBans[br]->Name().toStdString() << " " << d << "," << h;
      }
  EXPECT_GT(lessons, 0);
  std::set<const TParket *> cards;
  for (const auto &a : tray_fixture::Tray(f)->PicAgents()) cards.insert(a->Parket);
  const std::vector<TParket *> waiting = GInst->GetWaitingParkets();
  EXPECT_EQ(cards, std::set<const TParket *>(waiting.begin(), waiting.end()));
}

// A placed piece of a single class, not locked, one period long.
TParket *APlacedSinglePiece() {
  for (TParket *p : GInst->FParkets)
    if (p->GetSettled() && !p->FFixed && p->GetNOH() == 1 && p->GetBans().size() == 1) return p;
  return nullptr;
}

// Where a piece stands, by its class and day-period, to find it again in a reloaded task.
struct TPlace {
  int Ban = -1, D = -1, H = -1;
  static TPlace Of(const TParket *p) {
    const TBan *b = p->GetBans().front();
    return {b->Index(), p->FPostime->Day->Index, p->FPostime->Hour->Index};
  }
  const TElem *ElemThere() const { return GInst->FBans[Ban]->FArrayWDHours[0][D][H]->GetElem(); }
};

}  // namespace undo_views_test

using undo_views_test::ExpectViewsShowTheTask;
using undo_views_test::StudioUndoViews;

// Deleting a placed combined lesson sends its pieces to the tray; undoing it shows them
// back in the grid and gone from the tray at once, and redoing it the other way round.
TEST_F(StudioUndoViews, ACombinedLessonDeletedAndRestoredShowsAtOnce) {
  std::vector<undo_views_test::TPlace> places;
  for (const TParket *p : GInst->FParkets)
    if (p->GetSettled() && p->GetBans().size() == 2)
      for (const TBan *b : p->GetBans()) places.push_back({b->Index(), p->FPostime->Day->Index, p->FPostime->Hour->Index});
  ASSERT_FALSE(places.empty());
  const QString 体育 = places.front().ElemThere()->Course()->Name();
  ASSERT_EQ(体育, u"体育"_s);

  WhenModal<TFM合班课>([](TFM合班课 *d) {
    d->lv->setCurrentRow(0);
    QTest::mouseClick(d->btnDel, Qt::LeftButton);
    QTest::mouseClick(d->btnClose, Qt::LeftButton);
  });
  TriggerCommand(f.Main(), u"合班课"_s);
  for (const auto &p : places) EXPECT_EQ(p.ElemThere(), nullptr);
  ASSERT_TRUE(tab.Masked());

  tab.BtnBack()->click();
  ExpectViewsShowTheTask(f);
  for (const auto &p : places) {
    ASSERT_NE(p.ElemThere(), nullptr);
    EXPECT_EQ(p.ElemThere()->Course()->Name(), 体育);
    EXPECT_EQ(p.ElemThere()->Bans().size(), 2u);
  }
  tab.BtnForward()->click();
  ExpectViewsShowTheTask(f);
  for (const auto &p : places) EXPECT_EQ(p.ElemThere(), nullptr);
  EXPECT_TRUE(Notices.Notices.empty());
}

// Every settings entry of the history (the twenty-one settings commands and the blocked
// run times), one after another, then undone to the first and redone to the last: after
// each step the tab is live and shows the task of that step at once.
TEST_F(StudioUndoViews, EverySettingsUndoAndRedoShowsTheRestoredTaskAtOnce) {
  const QStringList captions = SettingsCommandCaptions() << u"指定时间不排节连课"_s;
  // Each dialog takes one placed lesson off, as deleting a combined lesson or changing a
  // plan does.
  std::vector<undo_views_test::TPlace> taken;
  const auto dialog = [&](QWidget *) {
    TParket *p = undo_views_test::APlacedSinglePiece();
    ASSERT_NE(p, nullptr);
    taken.push_back(undo_views_test::TPlace::Of(p));
    p->TakeOff();
  };
  for (auto &routine : MainRoutines().Settings) routine = dialog;
  MainRoutines().NoRunTimes = dialog;

  for (int code = 0; code < captions.size(); ++code) {
    SCOPED_TRACE(captions[code].toStdString());
    TriggerCommand(f.Main(), captions[code]);
    ASSERT_EQ(tab.OpGuider().Operations().size(), static_cast<size_t>(code) + 1);
    const TTaskOperation &op = tab.OpGuider().Operations().back();
    ASSERT_EQ(op.TaskOPKind, TTaskOPKind::tozo数维);
    EXPECT_EQ(static_cast<int>(std::get<TTaskOPChange_数维>(op.Change).数维项目), code);
    ASSERT_EQ(taken.size(), static_cast<size_t>(code) + 1);
    ASSERT_TRUE(tab.Masked());
  }
  // The lesson a step took off is back after its undo, off again after its redo.
  const auto placed = [&](int code) { return taken[static_cast<size_t>(code)].ElemThere() != nullptr; };
  for (int code = captions.size() - 1; code >= 0; --code) {
    SCOPED_TRACE("back over " + captions[code].toStdString());
    ASSERT_FALSE(placed(code));
    tab.BtnBack()->click();
    ExpectViewsShowTheTask(f);
    EXPECT_TRUE(placed(code));
  }
  for (int code = 0; code < captions.size(); ++code) {
    SCOPED_TRACE("forward over " + captions[code].toStdString());
    ASSERT_TRUE(placed(code));
    tab.BtnForward()->click();
    ExpectViewsShowTheTask(f);
    EXPECT_FALSE(placed(code));
  }
  EXPECT_TRUE(Notices.Notices.empty());
}

// A settings step whose side fails the task's pre-checks keeps the mask, silently; the
// step back to a task that passes them comes back live at once.
TEST_F(StudioUndoViews, ASideFailingThePreChecksKeepsTheMaskAndTheStepBackIsLive) {
  // A venue no lesson uses fails the pre-checks.
  MainRoutines().Settings[6] = [](QWidget *) { TRes::MNT_New(u"礼堂"_s); };
  TriggerCommand(f.Main(), u"场地"_s);
  ASSERT_TRUE(tab.Masked());
  ASSERT_FALSE(GInst->CheckBefore战阵开场(false));

  tab.BtnBack()->click();
  ExpectViewsShowTheTask(f);
  tab.BtnForward()->click();
  EXPECT_TRUE(tab.Masked());
  EXPECT_TRUE(Notices.Notices.empty());
  tab.BtnBack()->click();
  ExpectViewsShowTheTask(f);
  EXPECT_TRUE(Notices.Notices.empty());
}
