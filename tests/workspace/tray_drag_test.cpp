// Dragging tray cards onto the individual view with the mouse, the views' drops onto the
// tray, the refusals that start no drag, and the scroll range after many drops.
#include <gtest/gtest.h>

#include <QScrollBar>
#include <QTest>
#include <QToolButton>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/teacher.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/workspace/hand_move_fake.h"
#include "tests/workspace/master_fixture.h"
#include "tests/workspace/tray_fixture.h"
#include "workspace/engine_hand_move.h"
#include "workspace/studio_form.h"
#include "workspace/task_op_guider.h"

using namespace Qt::StringLiterals;
using tray_fixture::Tray;

namespace tray_drag_test {

// Placements as text. Comparing the text still works after an undo, when the pieces have been read
// anew and old pointers can't be compared.
QString Placements() { return QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump()); }

void Show(TStudioFixture &f) {
  f.Main().resize(1200, 800);
  f.Main().show();
  QApplication::processEvents();
}

// The first class's timetable with three of its single lessons in the tray.
struct TCardScene {
  // Declared first, so the task exists before the members below point into it and is torn down
  // after them.
  TStudioFixture F{1200};
  std::vector<TParket *> Off;
  分表::TScrb *Chart = nullptr;
  候表::TScrb *Tray = nullptr;
  TCardScene() {
    // The lessons come off before the individual view is opened, so the tray built with that view
    // already holds their cards.
    Off = tray_fixture::TakeOff(GInst->FBans[0], 1, 3);
    individual_fixture::ShowIndividual(F, TDim::班, GInst->FBans[0]);
    Chart = individual_fixture::Chart(F);
    Tray = tray_fixture::Tray(F);
  }
  TDragingInfo &Info() { return F.Tab().StudioForm()->FDragingInfo; }
  // Gives the first cell that would take the card now being dragged, or nullptr. It is meant to be
  // called between press and release, because acceptance depends on the piece in the drag.
  分表::TPic *Accepting() const {
    for (分表::TPic *p : Chart->Pics())
      if (Chart->CardTargetAccepts(p)) return p;
    return nullptr;
  }
};


// Tells whether something is drawn in the left strip of one card row. The area is 9 pixels wide
// and leaves out the top 10 pixels of the card, and the strip's first and last pixel lines are
// skipped so that borders don't count. Any pixel that differs from the card's ground colour is
// ink.
bool StripInked(候表::TPic *pic, int r) {
  const QImage img = pic->grab().toImage();
  const QRect strip = pic->RowStripRect(r).intersected(QRect(0, 10, 9, pic->height() - 10));
  const QRgb back = QColor(0xE8, 0xF1, 0xF9).rgb();
  for (int y = strip.top() + 1; y < strip.bottom(); ++y)
    for (int x = strip.left(); x <= strip.right(); ++x)
      if (img.pixel(x, y) != back) return true;
  return false;
}

}  // namespace tray_drag_test

using tray_drag_test::TCardScene;

TEST(TrayDrag, CardOntoTheIndividualViewPlacesThePiece) {
  // Declared before the scene, so it outlives the window that calls it. It counts how hand moves
  // begin, complete and cancel, and each begin should be matched by exactly one of the other two.
  TFakeHandMove hand;
  TCardScene s;
  TParket *piece = s.Off[0];
  候表::TPic *card = s.Tray->PicOf(piece);
  ASSERT_TRUE(card);
  const size_t cards = s.Tray->Pics().size();
  const QString before = tray_drag_test::Placements();
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  tray_fixture::PressCard(card);
  ASSERT_TRUE(s.Tray->Drag().Dragging());
  EXPECT_EQ(hand.Begins, 1);
  EXPECT_EQ(s.Info().SourceKind, u'候');
  EXPECT_EQ(s.Info().PicObj, card);
  EXPECT_EQ(s.Info().TheParket, piece);
  EXPECT_EQ(s.Info().Hur, 0);
  // The drag carries the object whose timetable is shown, here the first class, along with the
  // piece itself.
  EXPECT_EQ(s.Info().BTObj, GInst->FBans[0]);
  // The view shows its map for the card's piece.
  分表::TPic *target = s.Accepting();
  ASSERT_TRUE(target);
  // During the drag accepting cells turn green, and the flag marks the colour as belonging to the
  // map, so it can be cleared when the drag ends.
  EXPECT_EQ(target->FWArray_GroundColour[0], 0x00FF00);
  EXPECT_TRUE(target->GroundColorSpecialized());
  tray_fixture::MoveTo(card, target);
  EXPECT_TRUE(target->CursorEntered());
  tray_fixture::Release(card, target);
  EXPECT_EQ(hand.Completes, 1);
  EXPECT_EQ(hand.Cancels, 0);
  EXPECT_EQ(piece->FPostime->GetDH().d, target->FD);
  EXPECT_EQ(piece->FPostime->GetDH().h, target->FH);
  // The whole drag is one operation, so a single undo takes it back.
  ASSERT_EQ(s.F.Tab().OpGuider().Operations().size(), ops + 1);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子个别手动);
  // The card left the tray, the cell shows the lesson, the map and the record are gone.
  EXPECT_EQ(s.Tray->PicOf(piece), nullptr);
  EXPECT_EQ(s.Tray->AgentOf(piece), nullptr);
  EXPECT_EQ(s.Tray->Pics().size(), cards - 1);
  EXPECT_FALSE(target->FAbouts[0].Elems.empty());
  for (分表::TPic *p : s.Chart->Pics()) EXPECT_FALSE(p->GroundColorSpecialized());
  // A blank source kind means that no drag is under way; a record left standing would make a later
  // drag look already begun.
  EXPECT_EQ(s.Info().SourceKind, u' ');
  QApplication::processEvents();  // the dropped card's deferred deletion
  // Undo gives the placements and the card back (the pieces are read again from the
  // stored text).
  s.F.Tab().StudioForm()->btnBack->click();
  EXPECT_EQ(tray_drag_test::Placements(), before);
  // The tray is fetched again because the undo may have built a new one. The pointers in Off are
  // stale by now, so only their number is used.
  ASSERT_TRUE(Tray(s.F));
  EXPECT_EQ(Tray(s.F)->PicAgents().size(), s.Off.size());
}

TEST(TrayDrag, RefusalsStartNothingOrChangeNothing) {
  TCapturingNotifier notices;
  TFakeHandMove hand;
  TCardScene s;
  候表::TPic *card = s.Tray->PicOf(s.Off[0]);
  ASSERT_TRUE(card);
  const QString before = tray_drag_test::Placements();
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  // Released over a cell that refuses it, or outside the view.
  tray_fixture::PressCard(card);
  // Looks for a cell that both refuses the card and is painted grey, so the release lands on a
  // cell the map covers and not on one it ignores.
  分表::TPic *grey = nullptr;
  for (分表::TPic *p : s.Chart->Pics())
    if (!s.Chart->CardTargetAccepts(p) && p->FWArray_GroundColour[0] == 0xC0C0C0) grey = p;
  ASSERT_TRUE(grey);
  tray_fixture::Release(card, grey);
  tray_fixture::PressCard(card);
  tray_fixture::Release(card, s.Tray);
  // Both presses began a hand move and both failed releases cancelled it, so none is left open.
  EXPECT_EQ(hand.Begins, 2);
  EXPECT_EQ(hand.Cancels, 2);
  EXPECT_EQ(hand.Completes, 0);
  EXPECT_EQ(tray_drag_test::Placements(), before);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().size(), ops);
  // The same card widget is still there: a refused drop must not rebuild the tray.
  EXPECT_EQ(s.Tray->PicOf(s.Off[0]), card);
  // Esc ends the drag and its hand move once.
  tray_fixture::PressCard(card);
  QTest::keyClick(s.Tray, Qt::Key_Escape);
  // The count goes from 2 to 3 and not to 4: Escape must not cancel the same move twice.
  EXPECT_EQ(hand.Cancels, 3);
  EXPECT_FALSE(s.Tray->Drag().Dragging());
  // A press on the card's head, a locked piece, and the venue view start no drag.
  QTest::mousePress(card, Qt::LeftButton, {}, QPoint(20, 4));
  QTest::mouseMove(card, QPoint(40, 4));
  EXPECT_FALSE(s.Tray->Drag().Dragging());
  QTest::mouseRelease(card, Qt::LeftButton, {}, QPoint(40, 4));
  s.Off[0]->Fix();
  tray_fixture::PressCard(card);
  EXPECT_FALSE(s.Tray->Drag().Dragging());
  QTest::mouseRelease(card, Qt::LeftButton);
  s.Off[0]->UnFix();
  // A lesson that needs a venue, in the tray of the venue's timetable.
  TParket *withVenue = nullptr;
  for (TParket *p : GInst->FParkets)
    if (p->GetSettled() && !p->FFixed && !p->GetReses().empty() && p->GetReses().front()) withVenue = p;
  ASSERT_TRUE(withVenue);
  withVenue->TakeOff();
  s.F.Tab().课表视图Go(TViewKind::分详, TDim::资, withVenue->GetReses().front());
  // The tray is looked up again after the change of view instead of through s.Tray, which belongs
  // to the earlier view.
  ASSERT_TRUE(Tray(s.F)->PicOf(withVenue));
  for (候表::TPic *p : Tray(s.F)->Pics()) {
    tray_fixture::PressCard(p);
    EXPECT_FALSE(Tray(s.F)->Drag().Dragging());
    QTest::mouseRelease(p, Qt::LeftButton);
  }
  // Still the three begins from the real drags. The head, the locked piece and the venue view were
  // turned away before a hand move was asked for, and without a message.
  EXPECT_EQ(hand.Begins, 3);
  EXPECT_TRUE(notices.Notices.empty());
}

TEST(TrayDrag, UnpairedTwoWeekPatternShowsTheMessage) {
  // Declared first and so destroyed last: the earlier current task comes back after the window of
  // this test has gone.
  TInstCurrentGuard keep(GInst);
  auto inst = std::make_unique<TInst>();
  // The new task has to be the current one before the school is built, since the builder is not
  // handed a task.
  GInst = inst.get();
  BuildSmallSchool(2);
  inst->FLiving = true;
  TFakeHandMove hand;
  TCapturingNotifier notices;
  TStudioFixture f(std::move(inst), 1200);
  tray_drag_test::Show(f);
  候表::TPic *card = nullptr;
  for (候表::TPic *p : Tray(f)->Pics())
    if (!p->FParket->FPatt->GetIsFull()) card = p;
  ASSERT_TRUE(card);
  tray_fixture::PressCard(card);
  EXPECT_FALSE(Tray(f)->Drag().Dragging());
  QTest::mouseRelease(card, Qt::LeftButton);
  // Exactly one message, although both the press and the following move could ask for a drag.
  ASSERT_EQ(notices.Notices.size(), 1u);
  EXPECT_EQ(notices.Notices[0].Kind, TNotifyKind::Info);
  EXPECT_EQ(notices.Notices[0].Caption, u"提示"_s);
  EXPECT_EQ(notices.Notices[0].Text, u"请先进行单双周搭配组合后再进行排课操作！"_s);
  EXPECT_EQ(hand.Begins, 0);
  EXPECT_EQ(f.Tab().StudioForm()->FDragingInfo.SourceKind, u' ');
}

TEST(TrayDrag, PlacingOverAWhollyContainedLessonTakesItOff) {
  // This test runs the real engine and only counts its calls, unlike the tests with the fake, so
  // the lesson that gives way is moved by the engine's own rules.
  TCountingEngineHandMove hand;  // outlives the window
  TCapturingNotifier notices;
  TCardScene s;
  TParket *piece = s.Off[0];
  候表::TPic *card = s.Tray->PicOf(piece);
  ASSERT_TRUE(card);
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  tray_fixture::PressCard(card);
  ASSERT_EQ(hand.Begins, 1);
  EXPECT_TRUE(GInst->FThescened);
  EXPECT_TRUE(notices.Notices.empty()) << notices.Texts().join(u'\n').toStdString();
  // A cell holding a single lesson of this class alone, which the move may replace.
  分表::TPic *target = nullptr;
  // The cell must hold a one-period lesson belonging to this class alone. Then the dragged single
  // lesson covers it completely, and no other class loses a lesson.
  for (分表::TPic *p : s.Chart->Pics())
    if (TParketBanHour *b = p->Bellet(); b && b->FParket->GetNOH() == 1 &&
                                          b->FParket->GetBans() == std::vector<TBan *>{GInst->FBans[0]} &&
                                          s.Chart->CardTargetAccepts(p)) {
      target = p;
      break;
    }
  ASSERT_TRUE(target);
  // Remembered before the release, because afterwards the cell answers with the newly placed
  // piece.
  TParket *lodger = target->Bellet()->FParket;
  tray_fixture::Release(card, target);
  EXPECT_EQ(hand.Completes, 1);
  EXPECT_EQ(hand.Cancels, 0);
  EXPECT_TRUE(piece->GetSettled());
  EXPECT_FALSE(lodger->GetSettled());
  EXPECT_EQ(s.Tray->PicOf(piece), nullptr);
  // The displaced lesson gets a card at once, so it can be dragged again without the tray being
  // rebuilt.
  ASSERT_TRUE(s.Tray->PicOf(lodger));
  EXPECT_TRUE(s.Tray->PicOf(lodger)->isVisible());
  EXPECT_EQ(target->Bellet()->FParket, piece);
  ASSERT_EQ(s.F.Tab().OpGuider().Operations().size(), ops + 1);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子个别手动);
  // The engine's working lists must be empty after the move; leftovers would be taken into the
  // next one.
  EXPECT_TRUE(GInst->FSOWMobilizedParkets.empty());
  EXPECT_TRUE(GInst->FSOWVaris.empty());
  // A refused release ends the engine's run too.
  tray_fixture::PressCard(s.Tray->PicOf(lodger));
  EXPECT_EQ(hand.Begins, 2);
  tray_fixture::Release(s.Tray->PicOf(lodger), s.Tray);
  EXPECT_EQ(hand.Cancels, 1);
  EXPECT_TRUE(GInst->FSOWMobilizedParkets.empty());
}

TEST(TrayDrag, EveningCardShowsItsKindInEveryRow) {
  TInstCurrentGuard keep(GInst);
  TGenSpec spec;
  spec.Classes = 2;
  spec.Teachers = 6;
  spec.M = 0, spec.A = 4, spec.P = 3, spec.N = 2;
  TStudioFixture f(individual_fixture::Generated(spec), 1200);
  tray_drag_test::Show(f);
  f.Tab().课表视图Go(TViewKind::分详, TDim::班, GInst->FBans[0]);
  候表::TScrb *tray = Tray(f);
  候表::TPicAgent *evening = nullptr;
  候表::TPicAgent *regular = nullptr;
  // Takes the first agent of each kind. An agent exists for a piece even while its card has not
  // been made.
  for (const auto &a : tray->PicAgents()) {
    if (!evening && a->Parket->GetQ() == QType::晚) evening = a.get();
    if (!regular && a->Parket->GetQ() == QType::正) regular = a.get();
  }
  ASSERT_TRUE(evening && regular);
  // Cards are made as their cells come into view.
  for (候表::TPicAgent *a : {evening, regular}) {
    // Scrolling to the top of the agent's cell makes its card. The evening card is read after
    // scrolling on to the regular one, so a card has to stay once it is made.
    tray->verticalScrollBar()->setValue(a->Y1);
    ASSERT_TRUE(a->Pic);
  }
  // Rows count from 1. The regular card is the counter-check: its strip must stay blank, or the
  // ink found on the evening card would prove nothing.
  for (int r = 1; r <= evening->Pic->FRowCount; ++r) EXPECT_TRUE(tray_drag_test::StripInked(evening->Pic, r)) << r;
  for (int r = 1; r <= regular->Pic->FRowCount; ++r) EXPECT_FALSE(tray_drag_test::StripInked(regular->Pic, r)) << r;
}

TEST(TrayDrag, ViewDropOntoTheTrayTakesThePieceOff) {
  TFakeHandMove hand;
  TCardScene s;
  分表::TPic *src = nullptr;
  for (分表::TPic *p : s.Chart->Pics())
    if (TParketBanHour *b = p->Bellet(); b && !b->FParket->FFixed) src = p;
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  QTest::mousePress(src, Qt::LeftButton, {}, src->rect().center());
  // Two pixels beyond Qt's drag distance, as a shorter move would still count as a click.
  QTest::mouseMove(src, src->rect().center() + QPoint(QApplication::startDragDistance() + 2, 0));
  // The release goes to the source cell, as the pressed widget keeps receiving the mouse, so the
  // point on the tray is given in that cell's coordinates.
  QTest::mouseRelease(src, Qt::LeftButton, {}, tray_fixture::At(src, s.Tray->viewport()));
  EXPECT_EQ(hand.Completes, 1);
  EXPECT_FALSE(piece->GetSettled());
  ASSERT_TRUE(s.Tray->PicOf(piece));
  EXPECT_TRUE(s.Tray->PicOf(piece)->isVisible());
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().size(), ops + 1);
  // A locked lesson is not accepted by the tray.
  分表::TPic *locked = nullptr;
  for (分表::TPic *p : s.Chart->Pics())
    if (TParketBanHour *b = p->Bellet(); b && b->FParket->FFixed) locked = p;
  ASSERT_TRUE(locked);
  TParket *fixedPiece = locked->Bellet()->FParket;
  QTest::mousePress(locked, Qt::LeftButton, {}, locked->rect().center());
  QTest::mouseMove(locked, locked->rect().center() + QPoint(QApplication::startDragDistance() + 2, 0));
  // Asked in the middle of the drag, when the tray would name itself as target for an unlocked
  // lesson.
  EXPECT_EQ(s.Tray->LessonDropTargetAt(s.Tray->viewport()->mapToGlobal(QPoint(5, 5))), nullptr);
  QTest::mouseRelease(locked, Qt::LeftButton, {}, tray_fixture::At(locked, s.Tray->viewport()));
  EXPECT_TRUE(fixedPiece->GetSettled());
  EXPECT_EQ(s.Tray->AgentOf(fixedPiece), nullptr);
}

TEST(TrayDrag, ScrollRangeFollowsRowsAddedByDrops) {
  TInstCurrentGuard keep(GInst);
  TGenSpec spec;
  spec.Classes = 6;
  spec.Teachers = 12;
  TStudioFixture f(individual_fixture::Generated(spec), 1200);
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  候表::TScrb *tray = Tray(f);
  QScrollBar *bar = tray->verticalScrollBar();
  const int builtRange = bar->maximum();
  // Fifty pieces of the other classes shown as the views' drops show them.
  int shown = 0;
  for (TParket *p : GInst->GetWaitingParkets()) {
    if (shown == 50) break;
    // Pieces that already have a card are skipped, so each of the fifty calls really adds one.
    if (tray->AgentOf(p)) continue;
    tray->DoOnParketUnSettle(p);
    ++shown;
  }
  ASSERT_EQ(shown, 50);
  const 候表::TPicAgent *last = nullptr;
  for (const auto &a : tray->PicAgents())
    if (!last || a->Y2 > last->Y2) last = a.get();
  EXPECT_GT(bar->maximum(), builtRange);
  // Y2 is the last pixel line of the card, so the content must reach at least Y2 + 1. The largest
  // scroll value plus the visible height is the lowest point that can be seen.
  EXPECT_GE(bar->maximum() + tray->viewport()->height(), last->Y2 + 1);
  bar->setValue(bar->maximum());
  ASSERT_TRUE(last->Pic);
  EXPECT_TRUE(tray->viewport()->rect().contains(last->Pic->geometry()));
  // The wheel moves by 25 pixels and makes the cards that come into view.
  QWheelEvent up(QPointF(5, 5), tray->viewport()->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  // Taken at the bottom of the range, so the upward step has room and is not cut short.
  const int end = bar->value();
  QApplication::sendEvent(tray->viewport(), &up);
  EXPECT_EQ(bar->value(), end - 25);
}

namespace tray_drag_test {
// The master view of a dimension with the first class's three single lessons in the tray.
struct TMasterScene {
  TStudioFixture F{1200};
  std::vector<TParket *> Off;
  总表::TScrb *Grid = nullptr;
  explicit TMasterScene(TViewDim dim) {
    Off = tray_fixture::TakeOff(GInst->FBans[0], 1, 3);
    Grid = master_fixture::ShowMaster(F, TViewKind::总简, dim);
    // Going to a master view that is already open may change nothing, so the tray is rebuilt to
    // make cards for the lessons just taken off.
    tray_fixture::Tray(F)->Rebuild();
  }
  // Searches a single row, since in the master view a card may go only into the row of its own
  // object. Needs a drag under way, as acceptance depends on it.
  总表::TPic *Accepting(int row) const {
    for (总表::TPic *p : master_fixture::RowPics(Grid, row))
      if (Grid->CardTargetAccepts(p)) return p;
    return nullptr;
  }
};
}  // namespace tray_drag_test

TEST(TrayDrag, CardOntoTheMasterViewAlongItsRow) {
  TFakeHandMove hand;
  tray_drag_test::TMasterScene s(TDim::班);
  候表::TScrb *tray = Tray(s.F);
  TParket *piece = s.Off[0];
  候表::TPic *card = tray->PicOf(piece);
  ASSERT_TRUE(card);
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  tray_fixture::PressCard(card);
  ASSERT_EQ(hand.Begins, 1);
  const TDragingInfo &di = s.F.Tab().StudioForm()->FDragingInfo;
  EXPECT_EQ(di.BTObj, GInst->FBans[0]);
  const int row = s.Grid->RowOf(GInst->FBans[0]);
  ASSERT_GE(row, 0);
  // Only the class's own row takes the card.
  for (总表::TPic *p : master_fixture::RowPics(s.Grid, row + 1)) EXPECT_FALSE(s.Grid->CardTargetAccepts(p));
  总表::TPic *target = s.Accepting(row);
  ASSERT_TRUE(target);
  EXPECT_TRUE(target->GroundColorSpecialized());
  tray_fixture::MoveTo(card, target);
  EXPECT_TRUE(target->CursorEntered());
  tray_fixture::Release(card, target);
  EXPECT_EQ(hand.Completes, 1);
  // The piece's time is compared with the cell's own time object, so day and period are both
  // covered.
  EXPECT_EQ(piece->FPostime, target->DHour());
  EXPECT_EQ(tray->PicOf(piece), nullptr);
  ASSERT_EQ(s.F.Tab().OpGuider().Operations().size(), ops + 1);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子个别手动);
  // The conditional keeps an empty cell from being read through null; the check then fails
  // normally instead of crashing.
  EXPECT_EQ(target->Bellet() ? target->Bellet()->FParket : nullptr, piece);
  for (总表::TPic *p : master_fixture::RowPics(s.Grid, row)) EXPECT_FALSE(p->GroundColorSpecialized());
}

TEST(TrayDrag, MasterTeacherRowAndMasterDropsOntoTheTray) {
  TFakeHandMove hand;
  tray_drag_test::TMasterScene s(TDim::师);
  候表::TScrb *tray = Tray(s.F);
  TParket *piece = s.Off[0];
  ASSERT_EQ(piece->GetTeachers().size(), 1u);
  TTeacher *teacher = piece->GetTeachers().front();
  tray_fixture::PressCard(tray->PicOf(piece));
  ASSERT_EQ(hand.Begins, 1);
  // The master view shows many teachers at once, so the object of the drag comes from the piece's
  // single teacher and not from the view.
  EXPECT_EQ(s.F.Tab().StudioForm()->FDragingInfo.BTObj, teacher);
  EXPECT_TRUE(s.Accepting(s.Grid->RowOf(teacher)));
  tray_fixture::Release(tray->PicOf(piece), tray);
  EXPECT_EQ(hand.Cancels, 1);
  // A lesson of the master view dropped on the tray is taken off and shows as a card.
  总表::TPic *src = nullptr;
  for (总表::TPic *p : master_fixture::RowPics(s.Grid, s.Grid->RowOf(teacher))) {
    void *e = nullptr;
    // The cell's content comes as an untyped pointer. The cast is right only because this grid
    // shows teachers; in another dimension the cells hold another type.
    if (p->CheckTheElletObj(e) && e && !static_cast<TParketTeacherHour *>(e)->FParket->FFixed) src = p;
  }
  ASSERT_TRUE(src);
  void *ellet = nullptr;
  src->CheckTheElletObj(ellet);
  TParket *taken = static_cast<TParketTeacherHour *>(ellet)->FParket;
  QTest::mousePress(src, Qt::LeftButton, {}, src->rect().center());
  QTest::mouseMove(src, src->rect().center() + QPoint(QApplication::startDragDistance() + 2, 0));
  QTest::mouseRelease(src, Qt::LeftButton, {}, tray_fixture::At(src, tray->viewport()));
  EXPECT_EQ(hand.Completes, 1);
  EXPECT_FALSE(taken->GetSettled());
  ASSERT_TRUE(tray->PicOf(taken));
}

TEST(TrayDrag, PieceOfSeveralTeachersDragsWithoutEffectInTheMasterView) {
  TFakeHandMove hand;
  tray_drag_test::TMasterScene s(TDim::师);
  TParket *piece = s.Off[0];
  TElem *elem = piece->FElems_.Keys().front();
  for (TTeacher *t : GInst->FTeachers)
    if (t != piece->GetTeachers().front()) {
      // A second teacher makes the row ambiguous: the piece would belong to two rows of the
      // teacher view.
      elem->MNT_教师Add(t);
      break;
    }
  ASSERT_EQ(piece->GetTeachers().size(), 2u);
  Tray(s.F)->Rebuild();
  候表::TPic *card = Tray(s.F)->PicOf(piece);
  ASSERT_TRUE(card);
  const QString before = tray_drag_test::Placements();
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  tray_fixture::PressCard(card);
  EXPECT_TRUE(Tray(s.F)->Drag().Dragging());
  // The drag runs visibly but carries no piece, so no cell can accept it and the engine is never
  // asked.
  EXPECT_EQ(s.F.Tab().StudioForm()->FDragingInfo.TheParket, nullptr);
  EXPECT_EQ(hand.Begins, 0);
  总表::TPic *cell = master_fixture::RowPics(s.Grid, 0).front();
  tray_fixture::Release(card, cell);
  // Nothing was begun, so the release must neither complete nor cancel a move.
  EXPECT_EQ(hand.Completes + hand.Cancels, 0);
  EXPECT_EQ(tray_drag_test::Placements(), before);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().size(), ops);
  EXPECT_EQ(Tray(s.F)->PicOf(piece), card);
}
