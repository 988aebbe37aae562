// Dragging lessons in the master view with the mouse: the map and the drop stay on the
// dragged object's row, a drop reloads the disturbed cells of every row it touches, the
// tray takes pieces off, and drags that may not move anything change nothing.
#include <gtest/gtest.h>

#include <QTest>
#include <QToolButton>
#include <nlohmann/json.hpp>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/workspace/drag_doubles.h"
#include "tests/workspace/hand_move_fake.h"
#include "tests/workspace/master_fixture.h"
#include "workspace/engine_hand_move.h"
#include "workspace/task_op_guider.h"

using namespace Qt::StringLiterals;
using master_fixture::At;
using master_fixture::Centre;
using master_fixture::RowPics;

namespace master_drag_test {

// Saved placements of the current school as one JSON text. Tests take it before and after a
// gesture and compare the strings, so a change to any saved placement shows up without naming the
// piece.
QString Placements() { return QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump()); }

// Holds the left button down on the cell's centre and moves just past Qt's start distance, which
// is what turns a press into a drag. The button stays down, so the caller has to end the gesture
// with Release, Esc or a view switch.
void Press(总表::TPic *src) {
  QTest::mousePress(src, Qt::LeftButton, {}, Centre(src));
  QTest::mouseMove(src, Centre(src) + QPoint(QApplication::startDragDistance() + 2, 0));
}
// The event goes to the source cell even when the mouse is over another one, because Qt sends
// moves to the widget that took the press. The position is therefore the target's centre in the
// source's coordinates and may lie far outside it.
void MoveTo(总表::TPic *src, QWidget *target) { QTest::mouseMove(src, At(src, target)); }
void Release(总表::TPic *src, QWidget *target) { QTest::mouseRelease(src, Qt::LeftButton, {}, At(src, target)); }

// A shown master view with the fake hand move installed.
struct TScene {
  // Declared before F so that it is built before the window and destroyed after it; the window
  // never outlives the hand move it calls.
  TFakeHandMove Hand;
  TStudioFixture F;
  总表::TScrb *Grid = nullptr;
  // The default is the brief class view over the fixture's own school. The other constructor takes
  // ownership of a given school and shows the detailed view. Both call Show from the body, when
  // Hand and F are complete.
  explicit TScene(TViewDim dim = TDim::班, TViewKind kind = TViewKind::总简) : F(1200) { Show(kind, dim); }
  TScene(std::unique_ptr<TInst> inst, TViewDim dim) : F(std::move(inst), 1200) { Show(TViewKind::总详, dim); }
  // Grid is fetched again after each switch, so code that goes through s.Grid reaches the grid now
  // shown. Cells found before a switch belong to the earlier view.
  void Show(TViewKind kind, TViewDim dim) { Grid = master_fixture::ShowMaster(F, kind, dim); }
  TStudioForm *Form() { return F.Tab().StudioForm(); }
  // The starting count depends on the view: the default brief class view leaves no record, while
  // another kind or dimension adds one for the switch. Hence a single move gives 1 in a default
  // scene and 2 in a teacher scene.
  size_t Ops() { return F.Tab().OpGuider().Operations().size(); }
  // A cell of row br holding an unlocked piece that pred accepts.
  template <class Pred>
  总表::TPic *Find(int br, Pred pred) {
    // Goes through the row in column order and returns the first match. Empty cells and locked
    // pieces are ruled out before pred runs, so pred may use the lesson without a null check. Rows
    // count from 0.
    for (总表::TPic *p : RowPics(Grid, br))
      if (TParketBanHour *b = p->Bellet(); b && !b->FParket->FFixed && pred(b)) return p;
    return nullptr;
  }
  // A cell that accepts the drop, where the mouse can reach it.
  总表::TPic *Accepting(int br) {
    // Answers only while a drag map is up, since acceptance depends on the piece being dragged;
    // call it after Press.
    for (总表::TPic *p : Visible(br))
      if (Grid->AcceptsDrop(p)) return p;
    return nullptr;
  }
  std::vector<总表::TPic *> Visible(int br) {
    std::vector<总表::TPic *> r;
    // Only the centre has to lie inside the viewport, because that is the point MoveTo and Release
    // aim at. A cell cut by the edge still counts if its centre can be seen.
    for (总表::TPic *p : RowPics(Grid, br))
      if (Grid->viewport()->rect().contains(Grid->viewport()->mapFromGlobal(p->mapToGlobal(p->rect().center()))))
        r.push_back(p);
    return r;
  }
};

std::unique_ptr<TInst> PlacedSchool(int classes, int teachers) {
  TGenSpec spec;
  spec.Classes = classes;
  spec.Teachers = teachers;
  auto inst = individual_fixture::Generated(spec);
  // The fixed seed repeats the same random sequence in each run. There is one step per piece, but
  // a step need not place one, so tests search for a placed piece instead of assuming a position.
  TGenRandom rnd(5);
  for (size_t i = 0; i < inst->FParkets.size(); ++i) RandomPlacementStep(rnd);
  return inst;
}

}  // namespace master_drag_test

using master_drag_test::Press;
using master_drag_test::Release;
using master_drag_test::TScene;

TEST(MasterDrag, OnlyTheDraggedObjectsRowAcceptsOrChangesColour) {
  TScene s(master_drag_test::PlacedSchool(6, 12), TDim::班);
  // A piece of one class only: a lesson shared with the class of row 3 would have a rightful place
  // in that row and spoil the comparison.
  总表::TPic *src = s.Find(2, [](TParketBanHour *b) { return b->FParket->GetBans().size() == 1; });
  ASSERT_TRUE(src);
  // Colours are taken before the press and compared by index with the cells collected later, so
  // both lists must come from the same unscrolled view.
  std::vector<TColor> row3;
  for (总表::TPic *p : s.Visible(3)) row3.push_back(p->FWArray_GroundColour[0]);
  const QString before = master_drag_test::Placements();
  Press(src);
  ASSERT_EQ(s.Hand.Begins, 1);
  EXPECT_EQ(s.Grid->MapRow(), 2);
  const TDragingInfo &di = s.Form()->FDragingInfo;
  EXPECT_EQ(di.BTObj, static_cast<void *>(GInst->FBans[2]));
  EXPECT_EQ(di.SourceKind, u'总');
  int mapped = 0;
  for (总表::TPic *p : RowPics(s.Grid, 2)) mapped += p->GroundColorSpecialized();
  EXPECT_GT(mapped, 0);
  // Something in the dragged row must accept; otherwise the refusals in row 3 would prove nothing
  // about the row rule.
  ASSERT_TRUE(s.Accepting(2));
  // Over class 4's row the frame follows the mouse, but nothing accepts or recolours.
  std::vector<总表::TPic *> others = s.Visible(3);
  // Guards against a loop over few or no cells, which would pass without testing anything.
  ASSERT_GT(others.size(), 10u);
  for (size_t i = 0; i < others.size(); ++i) {
    master_drag_test::MoveTo(src, others[i]);
    EXPECT_TRUE(others[i]->CursorEntered()) << i;
    EXPECT_FALSE(s.Grid->AcceptsDrop(others[i])) << i;
    EXPECT_FALSE(others[i]->GroundColorSpecialized()) << i;
    EXPECT_EQ(others[i]->FWArray_GroundColour[0], row3[i]) << i;
    EXPECT_TRUE(others[i]->toolTip().isEmpty()) << i;
  }
  EXPECT_FALSE(s.Grid->grab().isNull());
  // A drop on a refusing cell must end the hand move through Cancel, not Complete, and leave
  // neither a map colour nor a dragged cell in the record. di is a reference, so the last check
  // sees the cleared record.
  Release(src, others[others.size() / 2]);
  EXPECT_EQ(s.Hand.Cancels, 1);
  EXPECT_EQ(s.Hand.Completes, 0);
  EXPECT_EQ(master_drag_test::Placements(), before);
  EXPECT_EQ(s.Ops(), 1u);  // the view switch only
  for (总表::TPic *p : RowPics(s.Grid, 2)) EXPECT_FALSE(p->GroundColorSpecialized());
  EXPECT_EQ(di.PicObj, nullptr);
}

TEST(MasterDrag, MovingASharedLessonReloadsBothRowsAtOldAndNewPlace) {
  TScene s;
  TBan *b1 = GInst->FBans[0], *b2 = GInst->FBans[1];
  // The comparison includes the order of the classes, so it finds the lesson held by exactly these
  // two.
  总表::TPic *src = s.Find(0, [&](TParketBanHour *b) { return b->FParket->GetBans() == std::vector<TBan *>{b1, b2}; });
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  TElem *elem = src->FAbouts.at(0).Elems.at(0);
  // Copied now, because the drop changes the piece's start and the old place is needed for the
  // checks afterwards.
  const TDH from = piece->FPostime->GetDH();
  const QString before = master_drag_test::Placements();
  Press(src);
  总表::TPic *target = s.Accepting(0);
  ASSERT_TRUE(target);
  const TDH to = target->DHour()->GetDH();
  // Baselines taken just before the drop: the cells were already loaded when the view opened, so
  // only the differences tell what the drop reloaded.
  const int loads0 = s.Grid->ContentLoads(0), loads1 = s.Grid->ContentLoads(1), loads2 = s.Grid->ContentLoads(2);
  master_drag_test::MoveTo(src, target);
  EXPECT_TRUE(target->CursorEntered());
  Release(src, target);
  ASSERT_EQ(s.Hand.Completes, 1);
  EXPECT_EQ(piece->FPostime->GetDH(), to);
  // Looks at the first entry of a cell only; a cell without entries counts as not showing the
  // lesson.
  const auto shows = [&](int br, TDH dh) {
    const auto &abouts = s.Grid->PicAt(br, dh.d, dh.h)->FAbouts;
    return !abouts.empty() && std::find(abouts[0].Elems.begin(), abouts[0].Elems.end(), elem) != abouts[0].Elems.end();
  };
  for (int br : {0, 1}) {
    EXPECT_TRUE(shows(br, to)) << br;
    EXPECT_FALSE(shows(br, from)) << br;
    EXPECT_EQ(s.Grid->PicAt(br, from.d, from.h)->FWArray_GroundColour[0], 总表::KFreeColor);
  }
  // Each of the two rows reloaded its old and new cells; the third row nothing.
  EXPECT_GE(s.Grid->ContentLoads(0) - loads0, 2);
  EXPECT_GE(s.Grid->ContentLoads(1) - loads1, 2);
  EXPECT_EQ(s.Grid->ContentLoads(2), loads2);
  ASSERT_EQ(s.Ops(), 1u);
  EXPECT_EQ(s.F.Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子个别手动);
  // Undo gives the placements back and the view follows.
  s.Form()->btnBack->click();
  EXPECT_EQ(master_drag_test::Placements(), before);
  // The grid is looked up again after the undo, so these checks don't depend on the earlier grid
  // or its cells still being there.
  总表::TScrb *g = master_fixture::Grid(s.F);
  ASSERT_TRUE(g);
  for (int br : {0, 1}) {
    const auto &abouts = master_fixture::PicOf(g, br, from.d, from.h)->FAbouts;
    EXPECT_TRUE(!abouts.empty() && !abouts[0].Elems.empty() && abouts[0].Elems[0] == elem) << br;
  }
}

TEST(MasterDrag, GrabbingTheSecondPeriodMapsEveryFirstPeriodSilver) {
  for (TViewDim dim : {TDim::班, TDim::师}) {
    TScene s(dim);
    总表::TPic *src = nullptr;
    for (总表::TPic *p : s.Grid->Pics()) {
      void *e = nullptr;
      // Rows without an object are skipped before the lesson is asked for. The untyped pointer
      // must then be cast by dimension: class cells hold a TParketBanHour, teacher cells a
      // TParketTeacherHour.
      if (CBTRIsNil(p->GetMast()) || !p->CheckTheElletObj(e)) continue;
      TParket *piece = dim == TDim::班 ? static_cast<TParketBanHour *>(e)->FParket
                                       : static_cast<TParketTeacherHour *>(e)->FParket;
      // Picks the second cell of a double lesson: a piece starting at period index 2 is found at
      // index 3.
      if (piece->GetNOH() == 2 && !piece->FFixed && p->DHour()->Hour->Index == piece->FPostime->Hour->Index + 1) {
        src = p;
        break;
      }
    }
    ASSERT_TRUE(src) << int(dim);
    Press(src);
    const TDragingInfo &di = s.Form()->FDragingInfo;
    // Hur is the offset of the grabbed period within the piece. A drop at index h starts the piece
    // at h - 1, so index 0 would mean a start at -1, before the day begins; that is why every
    // first period is refused.
    ASSERT_EQ(di.Hur, 1);
    ASSERT_EQ(s.Grid->MapRow(), src->Br());
    int firsts = 0;
    for (总表::TPic *p : RowPics(s.Grid, src->Br()))
      if (p->DHour()->Hour->Index == 0) {
        EXPECT_EQ(p->FWArray_GroundColour[0], 0xC0C0C0);
        EXPECT_EQ(p->toolTip(), u"时间越界"_s);
        EXPECT_FALSE(s.Grid->AcceptsDrop(p));
        ++firsts;
      }
    // One first period per visible day, so no day was left out of the check.
    EXPECT_EQ(firsts, static_cast<int>(s.F.Tab().VisibleDayArray.size()));
    // The grabbed cell: equivalent, its ground kept (painted blue), never accepting.
    EXPECT_EQ(src->toolTip(), u"可以,但完全等价"_s);
    EXPECT_FALSE(src->GroundColorSpecialized());
    EXPECT_FALSE(s.Grid->AcceptsDrop(src));
    EXPECT_FALSE(src->grab().isNull());
    Release(src, src);
    EXPECT_EQ(s.Hand.Cancels, 1);
    EXPECT_EQ(s.Hand.Completes, 0);
  }
}

TEST(MasterDrag, TeacherRowMovesThePiece) {
  TScene s(TDim::师);
  总表::TPic *src = nullptr;
  // There is no break, so the last fitting cell wins. The piece has one period, which lets the
  // test compare its new start directly with the cell it was dropped on.
  for (总表::TPic *p : s.Grid->Pics()) {
    void *e = nullptr;
    if (!CBTRIsNil(p->GetMast()) && p->CheckTheElletObj(e) && !static_cast<TParketTeacherHour *>(e)->FParket->FFixed &&
        static_cast<TParketTeacherHour *>(e)->FParket->GetNOH() == 1)
      src = p;
  }
  ASSERT_TRUE(src);
  Press(src);
  // The record is filled when the drag starts, so the piece can be read from it only after Press.
  TParket *piece = s.Form()->FDragingInfo.TheParket;
  ASSERT_TRUE(piece);
  EXPECT_EQ(s.Form()->FDragingInfo.BTObj, static_cast<void *>(std::get<TTeacher *>(src->GetMast())));
  总表::TPic *target = s.Accepting(src->Br());
  ASSERT_TRUE(target);
  Release(src, target);
  EXPECT_EQ(s.Hand.Completes, 1);
  EXPECT_EQ(piece->FPostime, target->DHour());
  EXPECT_FALSE(target->FAbouts[0].Elems.empty());
  EXPECT_EQ(s.Ops(), 2u);  // the view switch, then the move
}


TEST(MasterDrag, DropOnTheTrayTakesThePieceOff) {
  TScene s;
  TTrayStub tray(s.Form()->pl候表);
  TStudioChart *real = s.Form()->F候表Scrb;
  // The form's tray pointer is swapped for the stub, so the drop is handed to an object that
  // records the pieces it is asked to show.
  s.Form()->F候表Scrb = &tray;
  总表::TPic *src = s.Find(1, [](TParketBanHour *b) { return b->FParket->GetBans().size() == 1; });
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  Press(src);
  Release(src, tray.Widget);
  EXPECT_EQ(s.Hand.Completes, 1);
  EXPECT_FALSE(piece->GetSettled());
  ASSERT_EQ(tray.Shown.size(), 1u);
  EXPECT_EQ(tray.Shown[0], piece);
  EXPECT_EQ(s.Ops(), 1u);
  // The source cell keeps its entry but the entry holds no lesson any more: the cell was reloaded,
  // not just recoloured.
  EXPECT_TRUE(src->FAbouts[0].Elems.empty());
  // The stub was declared after the scene and is destroyed first, so the form must get its own
  // tray back before then.
  s.Form()->F候表Scrb = real;
}

TEST(MasterDrag, LockedEmptyVenueAndCtrlDragsChangeNothing) {
  TScene s;
  const QString before = master_drag_test::Placements();
  // A locked piece.
  总表::TPic *locked = nullptr;
  for (总表::TPic *p : s.Grid->Pics())
    if (p->Fixed()) locked = p;
  ASSERT_TRUE(locked);
  Press(locked);
  // The mouse gesture counts as a drag even for a locked piece, but no hand move is begun and
  // therefore no map is painted.
  EXPECT_TRUE(s.Grid->Drag().Dragging());
  EXPECT_EQ(s.Hand.Begins, 0);
  for (总表::TPic *p : s.Grid->Pics()) EXPECT_FALSE(p->GroundColorSpecialized());
  Release(locked, master_fixture::PicOf(s.Grid, locked->Br(), 0, 0));
  // A free cell and a row without object.
  总表::TPic *free = nullptr;
  for (总表::TPic *p : RowPics(s.Grid, 0))
    if (!p->Bellet()) free = p;
  ASSERT_TRUE(free);
  // Row 20 exists because the grid is filled up to 30 rows, but no class stands behind it.
  for (总表::TPic *p : {free, master_fixture::PicOf(s.Grid, 20, 0, 0)}) {
    Press(p);
    EXPECT_EQ(s.Form()->FDragingInfo.TheParket, nullptr);
    Release(p, p);
  }
  // Ctrl held: the rectangle's anchor, no drag.
  总表::TPic *src = s.Find(0, [](TParketBanHour *) { return true; });
  ASSERT_TRUE(src);
  QTest::mousePress(src, Qt::LeftButton, Qt::ControlModifier, Centre(src));
  // The move is longer than Qt's default start distance, so it is the Ctrl key and not a short
  // path that prevents the drag.
  QTest::mouseMove(src, Centre(src) + QPoint(30, 0));
  EXPECT_FALSE(s.Grid->Drag().Dragging());
  QTest::mouseRelease(src, Qt::LeftButton, Qt::ControlModifier, Centre(src) + QPoint(30, 0));
  // The venue dimension.
  s.Show(TViewKind::总简, TDim::资);
  总表::TPic *venue = nullptr;
  for (总表::TPic *p : s.Grid->Pics())
    if (!p->FAbouts.empty() && !p->FAbouts[0].Elems.empty()) venue = p;
  ASSERT_TRUE(venue);
  Press(venue);
  // A venue cell is recorded as the source, but with no piece, so there is nothing to move and
  // neither Begin nor Cancel is called.
  EXPECT_EQ(s.Form()->FDragingInfo.PicObj, venue);
  EXPECT_EQ(s.Form()->FDragingInfo.TheParket, nullptr);
  Release(venue, venue);
  EXPECT_EQ(s.Hand.Begins, 0);
  EXPECT_EQ(s.Hand.Cancels, 0);
  EXPECT_EQ(master_drag_test::Placements(), before);
  EXPECT_EQ(s.Ops(), 1u);  // the view switch only
}

TEST(MasterDrag, EscCancelsOnce) {
  TScene s;
  总表::TPic *src = s.Find(0, [](TParketBanHour *) { return true; });
  ASSERT_TRUE(src);
  Press(src);
  // The key goes to the grid while the mouse button is still held on the cell. The release that
  // follows finds no drag and must not cancel a second time.
  QTest::keyClick(s.Grid, Qt::Key_Escape);
  EXPECT_EQ(s.Hand.Cancels, 1);
  EXPECT_FALSE(s.Grid->Drag().Dragging());
  QTest::mouseRelease(src, Qt::LeftButton, {}, Centre(src));
  EXPECT_EQ(s.Hand.Cancels, 1);
  for (总表::TPic *p : s.Grid->Pics()) EXPECT_FALSE(p->GroundColorSpecialized());
  // Switching the view during a drag ends it as refused.
  Press(src);
  s.Show(TViewKind::总简, TDim::师);
  // The counters run over the whole test: the first begin was cancelled by Esc, the second by the
  // view switch.
  EXPECT_EQ(s.Hand.Begins, 2);
  EXPECT_EQ(s.Hand.Cancels, 2);
  EXPECT_EQ(s.Hand.Completes, 0);
}

// The task's own hand move: the map row shows what each prepared move says, the drop
// runs the engine's move and reloads the cells the engine names.

TEST(MasterDrag, MapAndDropOverTheEngineMoves) {
  TCountingEngineHandMove hand;  // outlives the window
  TInstCurrentGuard keep(GInst);
  TStudioFixture f(individual_fixture::LoadTaskFile(QStringLiteral(ZO_SOURCE_DIR "/tests/engine/fixtures/two_week_small.json")), 1200);
  TCapturingNotifier notices;
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总详, TDim::班);
  总表::TPic *src = nullptr;
  for (总表::TPic *p : RowPics(g, 0))
    if (TParketBanHour *b = p->Bellet(); b && !b->FParket->FFixed && b->FParket->GetNOH() == 1) src = p;
  ASSERT_TRUE(src);
  TParket *piece = src->Bellet()->FParket;
  const TDH from = piece->FPostime->GetDH();
  const QString before = master_drag_test::Placements();
  Press(src);
  ASSERT_EQ(hand.Begins, 1);
  EXPECT_TRUE(notices.Notices.empty()) << notices.Texts().join(u'\n').toStdString();
  总表::TPic *target = nullptr;
  for (总表::TPic *p : RowPics(g, 0)) {
    // Equivalent cells, the grabbed one among them, keep their ordinary ground, so the colour rule
    // below doesn't hold for them.
    if (p == src || g->IsEquivalentDropTarget(p)) continue;
    // Colour and tool-tip must both follow from the same candidate the grid computes for the cell.
    // The first accepting cell becomes the drop target.
    const TDropCandidate c = g->CandidateAt(p);
    EXPECT_EQ(p->FWArray_GroundColour[0], DropTargetColor(c));
    EXPECT_EQ(p->toolTip(), DropHintText(c));
    if (!target && c.Accepts()) target = p;
  }
  ASSERT_TRUE(target);
  Release(src, target);
  EXPECT_EQ(hand.Completes, 1);
  EXPECT_EQ(hand.Cancels, 0);
  EXPECT_EQ(piece->FPostime, target->DHour());
  EXPECT_TRUE(GInst->FSOWVaris.empty());
  EXPECT_FALSE(target->FAbouts[0].Elems.empty());
  // Every cell the move disturbed reloaded: each shows what it shows when loaded afresh.
  for (总表::TPic *p : g->Pics()) {
    std::vector<std::vector<TElem *>> shown;
    for (const auto &a : p->FAbouts) shown.push_back(a.Elems);
    p->图表内容Get();
    std::vector<std::vector<TElem *>> fresh;
    for (const auto &a : p->FAbouts) fresh.push_back(a.Elems);
    EXPECT_EQ(shown, fresh) << p->Br() << " " << int(p->Agent()->FD) << "," << int(p->Agent()->FH);
  }
  (void)from;
  // The view switch, then the move.
  ASSERT_EQ(f.Tab().OpGuider().Operations().size(), 2u);
  f.Tab().StudioForm()->btnBack->click();
  EXPECT_EQ(master_drag_test::Placements(), before);
}

TEST(MasterDrag, APieceDraggedFromTheTrayMeetsTheSameRules) {
  TScene s;
  // What the tray's drag start leaves: the record of a card and the hand move it opened.
  总表::TPic *cell = s.Find(1, [](TParketBanHour *b) { return b->FParket->GetBans().size() == 1; });
  ASSERT_TRUE(cell);
  TDragingInfo &di = s.Form()->FDragingInfo;
  // The order matters: SetEllet puts the piece into the record, Begin opens the hand move for that
  // piece, and only then is the map shown.
  di.SetEllet(TDim::班, cell->Bellet());
  di.SourceKind = u'候';
  ASSERT_TRUE(s.Hand.Begin(di.TheParket));
  s.Grid->拖拽目的指示地图显示();
  int accepting = 0;
  for (总表::TPic *p : RowPics(s.Grid, 1)) {
    if (s.Grid->IsEquivalentDropTarget(p)) continue;
    EXPECT_TRUE(p->GroundColorSpecialized());
    EXPECT_EQ(s.Grid->AcceptsDrop(p), s.Grid->CandidateAt(p).Accepts());
    accepting += s.Grid->AcceptsDrop(p);
  }
  EXPECT_GT(accepting, 0);
  // The piece belongs to the class of row 1 alone, so the other class's row accepts nothing, just
  // as in a drag started in the grid.
  for (总表::TPic *p : RowPics(s.Grid, 0)) EXPECT_FALSE(s.Grid->AcceptsDrop(p));
  // The cell under a point of the screen, as the tray asks for it.
  总表::TPic *target = s.Accepting(1);
  ASSERT_TRUE(target);
  // Screen coordinates, since a drag from the tray starts outside the grid. A point beyond the
  // grid's corner gives null.
  EXPECT_EQ(s.Grid->LessonDropTargetAt(target->mapToGlobal(target->rect().center())), target);
  EXPECT_EQ(s.Grid->LessonDropTargetAt(s.Grid->mapToGlobal(QPoint(-5, -5))), nullptr);
  s.Grid->拖拽目的指示地图撤销();
  for (总表::TPic *p : RowPics(s.Grid, 1)) {
    EXPECT_FALSE(p->GroundColorSpecialized());
    EXPECT_TRUE(p->toolTip().isEmpty());
  }
  // This test began the hand move itself and so has to end it, while the record still names the
  // piece; clearing comes last.
  s.Hand.Cancel(di.TheParket);
  di.Clear();
}
