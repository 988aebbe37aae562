// Dragging a lesson in the individual view with the mouse: the drop-target map, a drop
// that moves the piece and records one operation, refusals, aborts and faults that still
// end the hand move exactly once.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <algorithm>
#include <QScrollBar>
#include <QTest>

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/workspace/drag_doubles.h"
#include "tests/workspace/hand_move_fake.h"
#include "workspace/engine_hand_move.h"
#include "shell/task_guards.h"
#include "tests/workspace/individual_fixture.h"
#include "model/calendar_products.h"
#include "engine/placement/pigure.h"
#include "engine/placement/patt.h"
#include <QLabel>
#include <QToolButton>
#include "workspace/task_op_guider.h"

using namespace Qt::StringLiterals;
using individual_fixture::Chart;

namespace individual_drag_test {

// The saved patterns and pieces are dumped as one text, so a single string comparison shows
// whether any saved placement changed or was restored exactly.
QString Placements() { return QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump()); }

// A shown class timetable with the fake hand move installed.
struct TDragScene {
  TStudioFixture F;
  TFakeHandMove Hand;
  分表::TScrb *Chart = nullptr;
  // Any dimension other than 班 shows the first teacher instead of the first class.
  TDragScene(TDim dim = TDim::班) {
    // The column count and the width worked out by the next call are set before the view is shown,
    // so the side area is first laid out with them.
    F.Tab().辅助小表显示栏数 = 2;
    F.Tab().Get分表辅助区宽度();
    TBan *ban = GInst->FBans[0];
    individual_fixture::ShowIndividual(F, dim, dim == TDim::班 ? TCBTRObj(ban) : TCBTRObj(GInst->FTeachers[0]));
    Chart = individual_fixture::Chart(F);
  }
  // The second cell of an unlocked double lesson of the viewed class.
  分表::TPic *SecondOfDouble() const {
    // Index counts from 0, so 1 is the second period. Grabbing there means the piece starts one
    // row above the cell it is dropped on, which the tests below rely on.
    for (分表::TPic *p : Chart->Pics())
      if (TParketBanHour *b = p->Bellet();
          b && b->FParket->GetNOH() == 2 && !b->FParket->FFixed && b->FBell->FHour->Index == 1)
        return p;
    return nullptr;
  }
  // Takes the first unlocked lesson of any length, or null when there is none.
  分表::TPic *AnyMovable() const {
    for (分表::TPic *p : Chart->Pics())
      if (TParketBanHour *b = p->Bellet(); b && !b->FParket->FFixed) return p;
    return nullptr;
  }
  static QPoint Centre(QWidget *w) { return w->rect().center(); }
  // Gives the centre of `to` in the coordinates of `from`, going through the window they share.
  // With `from` at (100, 50) and the target's centre at (260, 90) in the window, the result is
  // (160, 40), which may well lie outside `from`.
  static QPoint At(QWidget *from, QWidget *to) { return to->mapTo(from->window(), to->rect().center()) - from->mapTo(from->window(), QPoint()); }
  // The pointer has to travel further than Qt's start distance before a press counts as a drag;
  // with a distance of 10 it moves 12 pixels to the right.
  void Press(分表::TPic *src) {
    QTest::mousePress(src, Qt::LeftButton, {}, Centre(src));
    QTest::mouseMove(src, Centre(src) + QPoint(QApplication::startDragDistance() + 2, 0));
  }
  // Moves and releases go to the source cell, because in Qt the widget that took the press keeps
  // receiving the mouse until the button is up. The target is known only by position.
  void MoveTo(分表::TPic *src, QWidget *target) { QTest::mouseMove(src, At(src, target)); }
  void Release(分表::TPic *src, QWidget *target) { QTest::mouseRelease(src, Qt::LeftButton, {}, At(src, target)); }
  // A target that accepts the drop.
  分表::TPic *Accepting() const {
    // The tests ask this only after Press, when the drop-target map is in place; null means no
    // cell accepts the drop.
    for (分表::TPic *p : Chart->Pics())
      if (Chart->AcceptsDrop(p)) return p;
    return nullptr;
  }
};

}  // namespace individual_drag_test

using individual_drag_test::TDragScene;

TEST(IndividualDrag, MapOfTheSecondCellOfADouble) {
  TDragScene s;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  s.Press(src);
  // Held by reference, so the same name shows the live state during the drag and the cleared state
  // after the release.
  const TDragingInfo &di = s.F.Tab().StudioForm()->FDragingInfo;
  ASSERT_EQ(di.PicObj, src);
  // The grabbed cell's offset within the piece: 1 for the second period of a double.
  EXPECT_EQ(di.Hur, 1);
  EXPECT_EQ(s.Hand.Begins, 1);
  // A drop on row 0 would put the start of the double at 0 - 1 = -1, before the day begins, so the
  // whole first row is refused.
  for (分表::TPic *p : s.Chart->Pics())
    if (p->FH == 0) {
      EXPECT_EQ(p->FWArray_GroundColour[0], 0xC0C0C0);
      EXPECT_EQ(p->toolTip(), u"时间越界"_s);
      EXPECT_FALSE(s.Chart->AcceptsDrop(p));
    }
  EXPECT_EQ(src->toolTip(), u"可以,但完全等价"_s);
  // The cell's own place is refused as well, but it keeps its ordinary colour and differs only by
  // its tip.
  EXPECT_FALSE(src->GroundColorSpecialized());
  EXPECT_FALSE(s.Chart->AcceptsDrop(src));
  // The enlarged timetable of the cell's teacher covers the side area.
  分表::TScrbAssist *side = individual_fixture::Side(s.F);
  ASSERT_TRUE(side->PicZQing());
  EXPECT_TRUE(side->PicZQing()->Kith() == TCBTRObj(src->Bellite()->Get相关Teachers().front()));
  // While it is shown, the enlarged timetable fills the whole side area, so the scroll bar is
  // switched off; the release below has to turn it on again.
  EXPECT_EQ(side->PicZQing()->geometry(), side->rect());
  EXPECT_EQ(side->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  // The rows line up with the chart's.
  EXPECT_EQ(side->PicZQing()->FHATopHeights[1].Top - 41, s.F.Tab().StudioForm()->F分表HATopHeights[1].Top);
  // Painting the map, the dragged cell and the enlarged timetable.
  EXPECT_FALSE(s.Chart->grab().isNull());
  EXPECT_FALSE(side->grab().isNull());
  // The dragged lesson's cell in the enlarged timetable: its text reads on the cell's
  // strong blue in white, as on the main grid, not in black.
  {
    分表::TPicAssistZQ *zq = side->PicZQing();
    const QImage img = zq->grab().toImage();
    const double dpr = img.devicePixelRatio();
    const TDH hot = zq->F激动DH;
    const QRect cell(zq->FDALeftWidths[hot.d].Left, zq->FHATopHeights[hot.h].Top, zq->FDALeftWidths[hot.d].Width,
                     zq->FHATopHeights[hot.h].Height);
    int dark = 0, light = 0;
    // The image is in device pixels and the cell in logical ones, hence the scaling.
    // QRect::bottom() is the last row inside, so 1 is added: top 10 and height 20 give bottom 29,
    // and at a ratio of 2 rows 20 to 59 are read.
    for (int y = int(cell.top() * dpr); y < int((cell.bottom() + 1) * dpr); ++y)
      for (int x = int(cell.left() * dpr); x < int((cell.right() + 1) * dpr); ++x) {
        const QColor c = img.pixelColor(x, y);
        // A pixel is dark only if its brightest channel is below 80, so a strong blue ground does
        // not count. It is light only if its weakest channel is above 200, which blue fails too,
        // leaving the near-white ink.
        if (std::max({c.red(), c.green(), c.blue()}) < 80) ++dark;
        if (std::min({c.red(), c.green(), c.blue()}) > 200) ++light;
      }
    EXPECT_EQ(dark, 0) << "black ink on the dragged lesson's blue cell";
    EXPECT_GT(light, 0) << "no white ink on the dragged lesson's blue cell";
  }
  // Releasing on the grabbed cell itself: refused.
  s.Release(src, src);
  // A refused release must cancel the hand move and also take down the side view and the drag
  // information.
  EXPECT_EQ(s.Hand.Cancels, 1);
  EXPECT_EQ(s.Hand.Completes, 0);
  EXPECT_EQ(side->PicZQing(), nullptr);
  EXPECT_EQ(side->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(di.PicObj, nullptr);
  // A free cell shows no enlarged timetable.
  分表::TPic *free = nullptr;
  for (分表::TPic *p : s.Chart->Pics())
    if (!p->Bellet()) free = p;
  ASSERT_TRUE(free);
  s.Press(free);
  // Dragging a free cell is a drag for the mouse only: there is no piece to move, so Begins stays
  // at 1 from the first half of the test.
  EXPECT_TRUE(s.Chart->Drag().Dragging());
  EXPECT_EQ(side->PicZQing(), nullptr);
  s.Release(free, free);
  EXPECT_EQ(s.Hand.Begins, 1);
}

TEST(IndividualDrag, DropMovesRecordsOnceAndUndoGivesTheTextBack) {
  TDragScene s;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  TPosite *from = piece->FPosite;
  const QString before = individual_drag_test::Placements();
  // Counted before the drag, so the check after the drop measures just what the drop added.
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  s.Press(src);
  分表::TPic *target = s.Accepting();
  ASSERT_TRUE(target);
  const TDH dh = target->GetDH();
  const TColor mapColour = target->FWArray_GroundColour[0];
  // The fake has been given no strict rule or score change here, so the first accepting cell is
  // plain green.
  EXPECT_EQ(mapColour, 0x00FF00);
  s.MoveTo(src, target);
  EXPECT_TRUE(target->CursorEntered());
  s.Release(src, target);
  EXPECT_EQ(s.Hand.Completes, 1);
  EXPECT_EQ(s.Hand.Cancels, 0);
  EXPECT_NE(piece->FPosite, from);
  EXPECT_EQ(piece->FPostime->GetDH().d, dh.d);
  // The target is where the second period lands, so the piece starts one row higher: a drop on row
  // 3 gives a start at row 2.
  EXPECT_EQ(piece->FPostime->GetDH().h, dh.h - 1);
  ASSERT_EQ(s.F.Tab().OpGuider().Operations().size(), ops + 1);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子个别手动);
  // The cells reloaded: the target shows the lesson, the map is gone.
  EXPECT_FALSE(target->FAbouts[0].Elems.empty());
  // The colour is the usual lesson colour again, not the green of the map.
  EXPECT_EQ(target->FWArray_GroundColour[0], 0xFBE8D5);
  for (分表::TPic *p : s.Chart->Pics()) EXPECT_FALSE(p->GroundColorSpecialized());
  // The teacher's mini timetable reloaded: busy at the new place, free at the old one.
  分表::TPicAssistMN *mini = individual_fixture::Side(s.F)->KithMNs_Pic(piece->GetTeachers().front());
  ASSERT_TRUE(mini);
  EXPECT_FALSE(mini->CellText(dh.d, dh.h).at(0).Main.isEmpty());
  const TDH old = from->FPostime->GetDH();
  // The old start row is checked as free only if the new place cannot cover it. On the same day, a
  // double moved from rows 2-3 to rows 1-2 still fills row 2, so starts at most one row apart are
  // left out.
  if (old.d != dh.d || std::abs(old.h - (dh.h - 1)) > 1) {
    EXPECT_TRUE(mini->CellText(old.d, old.h).at(0).Main.isEmpty());
  }
  const QString after = individual_drag_test::Placements();
  EXPECT_NE(after, before);
  s.F.Tab().StudioForm()->btnBack->click();
  // Undo must give back the identical text and redo the identical later one, so side changes to
  // other pieces would show up as well.
  EXPECT_EQ(individual_drag_test::Placements(), before);
  s.F.Tab().StudioForm()->BtnForward->click();
  EXPECT_EQ(individual_drag_test::Placements(), after);
}

TEST(IndividualDrag, ReleaseOverSilverOrOutsideChangesNothing) {
  TDragScene s;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  const QString before = individual_drag_test::Placements();
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  s.Press(src);
  分表::TPic *silver = nullptr;
  for (分表::TPic *p : s.Chart->Pics())
    if (p->FH == 0) silver = p;
  ASSERT_TRUE(silver);
  s.Release(src, silver);
  // Outside the chart: the period header.
  s.Press(src);
  // The window point (5, 5) is mapped into the source cell's coordinates, since the release is
  // sent to that cell.
  QTest::mouseRelease(src, Qt::LeftButton, {}, src->mapFrom(src->window(), QPoint(5, 5)));
  // Each press opens a hand move of its own, and each refused release must cancel exactly that
  // one.
  EXPECT_EQ(s.Hand.Begins, 2);
  EXPECT_EQ(s.Hand.Cancels, 2);
  EXPECT_EQ(s.Hand.Completes, 0);
  EXPECT_EQ(individual_drag_test::Placements(), before);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().size(), ops);
}

TEST(IndividualDrag, StrictRuleAndRedChangeOnTheMap) {
  TDragScene s;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  // Rate two free positions before the drag: one worsens a strict rule, one adds red.
  std::vector<TPosite *> free;
  // The fake is asked directly, before any drag. The piece's present position is left out, because
  // it would be shown as equivalent and not by its rating.
  for (TPosite *p : piece->FPatt->FPigure->GetPosites()) {
    TDropCandidate c;
    if (p != piece->FPosite && s.Hand.Candidate(piece, p, c) && c.Passable) free.push_back(p);
  }
  ASSERT_GE(free.size(), 2u);
  // These entries are made before the press, because the map is checked straight after it without
  // any further mouse move.
  s.Hand.Strict[free[0]] = u"班级非法空课尽量少"_s;
  s.Hand.Changes[free[1]].错 = -0.5;
  s.Hand.Changes[free[1]].矬 = 1;
  s.Press(src);
  // A position gives the row where the piece starts, while the second period is held, so its cell
  // on the map is one row lower: a start at row 2 is shown at row 3.
  const auto cellOf = [&](TPosite *p) {
    const TDH dh = p->FPostime->GetDH();
    return s.Chart->PicAt(dh.d, dh.h + 1);
  };
  EXPECT_EQ(cellOf(free[0])->FWArray_GroundColour[0], 0xC0C0C0);
  EXPECT_EQ(cellOf(free[0])->toolTip(), u"班级非法空课尽量少"_s);
  EXPECT_FALSE(s.Chart->AcceptsDrop(cellOf(free[0])));
  // A mixed score change alters only the colour and the tip; the drop stays allowed, unlike the
  // strict rule above, which turns the cell silver and refuses it.
  EXPECT_EQ(cellOf(free[1])->FWArray_GroundColour[0], 0x8080FF);
  EXPECT_EQ(cellOf(free[1])->toolTip(), u"不太建议"_s);
  EXPECT_TRUE(s.Chart->AcceptsDrop(cellOf(free[1])));
  s.F.Tab().StudioForm()->FDragingInfo.PicObj = src;  // still dragging
  s.Release(src, src);
  EXPECT_EQ(s.Hand.Cancels, 1);
}

TEST(IndividualDrag, EscAndLostFocusCancelOnce) {
  TDragScene s;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  s.Press(src);
  // The key goes to the chart, not to the cell that holds the mouse, and it ends the drag while
  // the button is still down.
  QTest::keyClick(s.Chart, Qt::Key_Escape);
  EXPECT_EQ(s.Hand.Cancels, 1);
  EXPECT_FALSE(s.Chart->Drag().Dragging());
  // The release after the abort does nothing more.
  QTest::mouseRelease(src, Qt::LeftButton, {}, src->rect().center());
  EXPECT_EQ(s.Hand.Cancels, 1);
  s.Press(src);
  QEvent deactivate(QEvent::WindowDeactivate);
  // The event is handled before sendEvent returns, so the drag is already cancelled when the
  // button is released. Begins and Cancels must then both stand at 2.
  QApplication::sendEvent(s.F.Main().window(), &deactivate);
  QTest::mouseRelease(src, Qt::LeftButton, {}, src->rect().center());
  EXPECT_EQ(s.Hand.Begins, 2);
  EXPECT_EQ(s.Hand.Cancels, 2);
  EXPECT_EQ(s.Hand.Completes, 0);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().size(), ops);
  for (分表::TPic *p : s.Chart->Pics()) EXPECT_FALSE(p->GroundColorSpecialized());
}

TEST(IndividualDrag, FaultsStillEndTheHandMoveOnce) {
  // Declared before the scene, so it is there from the start and outlives the window.
  TCapturingNotifier notices;
  TDragScene s;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  const QString before = individual_drag_test::Placements();
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  // A fault before the move runs: cancelled.
  s.Hand.ThrowInTouched = true;
  s.Press(src);
  分表::TPic *target = s.Accepting();
  ASSERT_TRUE(target);
  s.Release(src, target);
  // The fault comes before the move is completed, so the hand move is still open and has to be
  // closed by a cancel.
  EXPECT_EQ(s.Hand.Cancels, 1);
  EXPECT_EQ(s.Hand.Completes, 0);
  // A fault inside the move: completed once, never cancelled after.
  s.Hand.ThrowInTouched = false;
  s.Hand.ThrowInComplete = true;
  s.Press(src);
  target = s.Accepting();
  ASSERT_TRUE(target);
  s.Release(src, target);
  // The count rises although completing throws. Cancels stays at 1 from the first fault, which
  // shows that a failed completion is not followed by a second ending.
  EXPECT_EQ(s.Hand.Completes, 1);
  EXPECT_EQ(s.Hand.Cancels, 1);
  EXPECT_EQ(s.Hand.Open, nullptr);
  // Neither fault may leave a half-made move behind: the placements and the operation list are as
  // before, and there is one notice for each fault.
  EXPECT_EQ(individual_drag_test::Placements(), before);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().size(), ops);
  EXPECT_EQ(notices.Notices.size(), 2u);
  EXPECT_EQ(s.F.Tab().StudioForm()->FDragingInfo.PicObj, nullptr);
}

TEST(IndividualDrag, LockedPieceAndVenueViewDragWithoutEffect) {
  TDragScene s;
  分表::TPic *src = s.AnyMovable();
  ASSERT_TRUE(src);
  // Locked directly on the piece, without the button, so no operation is recorded and the
  // selection plays no part.
  src->Bellet()->FParket->Fix();
  s.Press(src);
  EXPECT_EQ(s.Hand.Begins, 0);
  for (分表::TPic *p : s.Chart->Pics()) EXPECT_FALSE(p->GroundColorSpecialized());
  s.Release(src, src);
  // No hand move was begun, so there must be nothing to cancel either.
  EXPECT_EQ(s.Hand.Cancels, 0);
  src->Bellet()->FParket->UnFix();
  s.F.Tab().课表视图Go(TViewKind::分详, TDim::资, GInst->FReses[0]);
  分表::TScrb *venue = Chart(s.F);
  分表::TPic *cell = venue->Pics().front();
  QTest::mousePress(cell, Qt::LeftButton, {}, cell->rect().center());
  QTest::mouseMove(cell, cell->rect().center() + QPoint(20, 0));
  QTest::mouseRelease(cell, Qt::LeftButton, {}, cell->rect().center() + QPoint(20, 0));
  EXPECT_EQ(s.Hand.Begins, 0);
}

TEST(IndividualDrag, TeacherViewMovesThePiece) {
  TDragScene s(TDim::师);
  分表::TPic *src = nullptr;
  for (分表::TPic *p : s.Chart->Pics()) {
    void *e = nullptr;
    // In the teacher view the object behind a cell is a TParketTeacherHour, so the cast fits this
    // view only. The pointer is read only if the call reports success; the last unlocked lesson is
    // taken.
    if (p->CheckTheElletObj(e) && !static_cast<TParketTeacherHour *>(e)->FParket->FFixed) src = p;
  }
  ASSERT_TRUE(src);
  s.Press(src);
  EXPECT_EQ(src->toolTip(), u"可以,但完全等价"_s);
  分表::TPic *target = s.Accepting();
  ASSERT_TRUE(target);
  s.Release(src, target);
  EXPECT_EQ(s.Hand.Completes, 1);
  EXPECT_FALSE(target->FAbouts[0].Elems.empty());
}

// The task's own hand move: the map shows what each prepared move says, the drop runs
// the engine's move and the run ends with it.
TEST(IndividualDrag, MapAndDropOverTheEngineMoves) {
  TCountingEngineHandMove hand;  // outlives the window
  TInstCurrentGuard keep(GInst);
  TStudioFixture f(individual_fixture::LoadTaskFile(QStringLiteral(ZO_SOURCE_DIR "/tests/engine/fixtures/two_week_small.json")), 1200);
  TCapturingNotifier notices;
  individual_fixture::ShowIndividual(f, TDim::班, GInst->FBans[0]);
  分表::TScrb *chart = Chart(f);
  分表::TPic *src = nullptr;
  // A single-period piece is chosen, so the target cell is also the start of the piece and no row
  // has to be subtracted later.
  for (分表::TPic *p : chart->Pics())
    if (TParketBanHour *b = p->Bellet(); b && !b->FParket->FFixed && b->FParket->GetNOH() == 1) src = p;
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  const QString before = individual_drag_test::Placements();
  const size_t ops = f.Tab().OpGuider().Operations().size();
  QTest::mousePress(src, Qt::LeftButton, {}, src->rect().center());
  QTest::mouseMove(src, src->rect().center() + QPoint(QApplication::startDragDistance() + 2, 0));
  ASSERT_EQ(hand.Begins, 1);
  EXPECT_TRUE(GInst->FThescened);  // the drag opened the scene
  EXPECT_TRUE(notices.Notices.empty()) << notices.Texts().join(u'\n').toStdString();
  // Every coloured cell shows what its prepared move says.
  分表::TPic *target = nullptr;
  for (分表::TPic *p : chart->Pics()) {
    // The cell's own place and equivalent targets are left out, because the map does not colour
    // them by a rating.
    if (p == src || chart->IsEquivalentDropTarget(p)) continue;
    TDropCandidate c = chart->CandidateAt(p);
    // The expected colour and tip are worked out from the candidate the chart holds, so this
    // checks that the map agrees with the prepared moves, not which colours they lead to.
    EXPECT_EQ(p->FWArray_GroundColour[0], DropTargetColor(c)) << int(p->FD) << "," << int(p->FH);
    EXPECT_EQ(p->toolTip(), DropHintText(c));
    if (!target && c.Accepts()) target = p;
  }
  ASSERT_TRUE(target);
  // The same mapping as TDragScene::At, written out because this test uses the engine's hand move
  // without that scene.
  const QPoint at = target->mapTo(src->window(), target->rect().center()) - src->mapTo(src->window(), QPoint());
  QTest::mouseRelease(src, Qt::LeftButton, {}, at);
  EXPECT_EQ(hand.Completes, 1);
  EXPECT_EQ(hand.Cancels, 0);
  EXPECT_EQ(piece->FPostime->GetDH().d, target->FD);
  EXPECT_EQ(piece->FPostime->GetDH().h, target->FH);
  // Completing the move has to empty the engine's working lists; anything left would carry over
  // into the next drag.
  EXPECT_TRUE(GInst->FSOWVaris.empty());
  EXPECT_TRUE(GInst->FSOWMobilizedParkets.empty());
  ASSERT_EQ(f.Tab().OpGuider().Operations().size(), ops + 1);
  EXPECT_EQ(f.Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子个别手动);
  f.Tab().StudioForm()->btnBack->click();
  EXPECT_EQ(individual_drag_test::Placements(), before);
  // A refused release ends the run too.
  QTest::mousePress(src, Qt::LeftButton, {}, src->rect().center());
  // The undo has put the piece back, so the same cell can be grabbed a second time.
  QTest::mouseMove(src, src->rect().center() + QPoint(QApplication::startDragDistance() + 2, 0));
  QTest::mouseRelease(src, Qt::LeftButton, {}, src->rect().center());
  EXPECT_EQ(hand.Begins, 2);
  EXPECT_EQ(hand.Cancels, 1);
  EXPECT_TRUE(GInst->FSOWMobilizedParkets.empty());
}

TEST(IndividualDrag, NoDragRightAfterADoubleClick) {
  TDragScene s;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  QTest::mouseDClick(src, Qt::LeftButton);
  QTest::mouseRelease(src, Qt::LeftButton);
  // The pointer moves far enough for a drag, yet none may start so soon after the double click.
  s.Press(src);
  EXPECT_FALSE(s.Chart->Drag().Dragging());
  QTest::mouseRelease(src, Qt::LeftButton);
  EXPECT_EQ(s.Hand.Begins, 0);
  // Clearing the stored time of the double click lifts the block at once, so the test need not
  // wait for it to run out.
  分表::GLastPicDblClickTime = 0;
  s.Press(src);
  EXPECT_TRUE(s.Chart->Drag().Dragging());
  s.Release(src, src);
  EXPECT_EQ(s.Hand.Cancels, 1);
}


TEST(IndividualDrag, DropOnTheTrayTakesThePieceOff) {
  TDragScene s;
  TStudioForm *form = s.F.Tab().StudioForm();
  TTrayStub tray(form->pl候表);
  TStudioChart *real = form->F候表Scrb;
  // The form's tray pointer is swapped for the stub, so the drop reaches an object that records
  // which pieces it is shown.
  form->F候表Scrb = &tray;
  分表::TPic *src = s.SecondOfDouble();
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  const size_t ops = s.F.Tab().OpGuider().Operations().size();
  s.Press(src);
  s.Release(src, tray.Widget);
  // Taking a piece off the timetable counts as a completed hand move, not as a cancelled one, and
  // is recorded as one operation.
  EXPECT_EQ(s.Hand.Completes, 1);
  EXPECT_FALSE(piece->GetSettled());
  ASSERT_EQ(tray.Shown.size(), 1u);
  EXPECT_EQ(tray.Shown[0], piece);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().size(), ops + 1);
  // The source cell has reloaded too and no longer holds the lesson.
  EXPECT_TRUE(src->FAbouts[0].Elems.empty());
  // The stub is a local declared after the scene and so is destroyed before it; the form gets its
  // own tray back so as not to keep a pointer to the stub.
  form->F候表Scrb = real;
}
