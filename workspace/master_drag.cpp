// Dragging lessons in the master view: a piece moves only along its own row (the map
// row of its class or teacher), or onto the tray; after a drop the disturbed cells of
// every row the move touches reload.
#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "workspace/drop_map.h"
#include "workspace/hand_move.h"
#include "workspace/master_view.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"
#include "workspace/task_op_guider.h"

using namespace Qt::StringLiterals;

namespace 总表 {

namespace master_drag {
// The drag record from a master cell: in the class and teacher dimensions the piece
// link with its offset, piece, object (the map row's) and courses.
void SetPic(TDragingInfo &di, TPic *pic) {
  // The previous drag's data goes first: over an empty cell, or outside the class and teacher
  // dimensions, the record then holds just the source kind and the cell.
  di.Clear();
  di.SourceKind = u'总';
  di.PicObj = pic;
  const TViewDim dim = pic->Scrb()->ViewDIM();
  // CheckTheElletObj raises in the other dimensions, so they must leave before the call.
  if (dim != TDim::班 && dim != TDim::师) return;
  void *ellet = nullptr;
  if (pic->CheckTheElletObj(ellet)) di.SetEllet(dim, ellet);
}

void ReportFault(const QString &what) {
  NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\n"_s + what);
}
}  // namespace master_drag

// Tells this view's cells from foreign widgets such as the tray's; nil for those and for a nil
// argument.
TPic *TScrb::OwnPic(QWidget *W) const {
  auto *pic = dynamic_cast<TPic *>(W);
  return pic && pic->Scrb() == this ? pic : nullptr;
}

// The row whose object is the dragged one, compared by address; -1 when the record has no object
// or the view does not show it.
int TScrb::MapRow() const { return RowOf(FForm->FDragingInfo.BTObj); }

// A piece is being moved: by this view's own hand move, or by the tray's.
bool TScrb::MovableDrag() const {
  const TDragingInfo &di = FForm->FDragingInfo;
  if (FDim != TDim::班 && FDim != TDim::师) return false;
  if (!di.TheParket || di.TheParket->FFixed) return false;
  return FHandMove->Open() || di.SourceKind == u'候';
}

bool TScrb::TryGetDropPosite(TPic *Pic, TPosite *&Posite) const {
  Posite = nullptr;
  const TDragingInfo &di = FForm->FDragingInfo;
  // A piece is looked up by its first period, not by the one grabbed. Grabbed at offset 1 and
  // dropped on period 3, it is sought at period 2; dropped on period 0 it would begin before the
  // day, so the test fails.
  if (!di.TheParket || di.Hur < 0 || Pic->Agent()->FH < di.Hur) return false;
  TPigure *pigure = di.TheParket->FPatt ? di.TheParket->FPatt->FPigure : nullptr;
  if (!pigure) return false;
  Posite = pigure->FindPosite(Pic->DHour()->GetAnother_SubtractHourDiff(di.Hur));
  return Posite != nullptr;
}

TDropCandidate TScrb::CandidateAt(TPic *Pic) const {
  TDropCandidate c;
  TPosite *posite = nullptr;
  c.HasPosite = TryGetDropPosite(Pic, posite);
  THandMove *hm = ActiveHandMove();
  TParket *parket = FForm->FDragingInfo.TheParket;
  // Candidate fills the remaining fields of c for the colour, the hint and Accepts. Without a
  // position, an active hand move or a piece it is not asked.
  if (c.HasPosite && hm && parket) c.HasMove = hm->Candidate(parket, posite, c);
  // With no move the two verdicts are cleared, whatever Candidate may have left in them.
  if (!c.HasMove) {
    c.Passable = false;
    c.StrictWorsened = false;
  }
  return c;
}

// The leading :: is needed: inside the class the plain name would find this member instead of the
// free function.
TColor TScrb::DropTargetColor(TPic *Pic) const { return ::DropTargetColor(CandidateAt(Pic)); }
QString TScrb::DropHintText(TPic *Pic) const { return ::DropHintText(CandidateAt(Pic)); }

bool TScrb::IsEquivalentDropTarget(TPic *Pic) const {
  const TDragingInfo &di = FForm->FDragingInfo;
  if (!di.TheParket) return false;
  switch (FDim) {
  case TDim::班: {
    TParketBanHour *b = Pic->Bellet();
    auto *grabbed = static_cast<TParketBanHour *>(di.TheElletObj);
    // A target is equivalent when it holds the same FBell of a piece with the same FPatt: the drop
    // would change nothing that tells the two apart.
    return b && grabbed && b->FParket->FPatt == di.TheParket->FPatt && b->FBell == grabbed->FBell;
  }
  case TDim::师: {
    TPosite *posite = nullptr;
    if (!TryGetDropPosite(Pic, posite)) return false;
    TParket *lodger = nullptr;
    return posite->CheckMatchedParket(lodger) && lodger && lodger->FPatt == di.TheParket->FPatt;
  }
  default: return false;
  }
}

bool TScrb::AcceptsDrop(TPic *Pic) const {
  const TDragingInfo &di = FForm->FDragingInfo;
  // The cell the drag came from is no target, so letting go over it ends in a cancel.
  if (!MovableDrag() || !Pic || Pic == di.PicObj) return false;
  // The own-row rule: the object of the target's row must be the dragged one. Rows past the end of
  // FRowPtrs are refused before they are indexed.
  if (FRowPtrs.empty() || Pic->Br() >= static_cast<int>(FRowPtrs.size()) || FRowPtrs[Pic->Br()] != di.BTObj)
    return false;
  return CandidateAt(Pic).Accepts();
}

void TScrb::拖拽目的指示地图显示() {
  // The row is remembered so that the undo cleans the cells that were coloured, even if the record
  // has changed by then.
  FMapRow = MapRow();
  if (FMapRow < 0) return;
  for (const auto &col : FBcObjs) {
    TPic *pic = PicAt(FMapRow, col->d, col->h);
    // Columns outside working time, and cells whose control has not been made yet, have nothing to
    // colour.
    if (!pic) continue;
    if (IsEquivalentDropTarget(pic)) {
      pic->setToolTip(u"可以,但完全等价"_s);
    } else {
      const TDropCandidate cand = CandidateAt(pic);
      pic->SetSpecializedGround(::DropTargetColor(cand));
      pic->setToolTip(::DropHintText(cand));
    }
    pic->update();
  }
}

void TScrb::拖拽目的指示地图撤销() {
  // Without a remembered row the record's own row is cleaned, so the undo may also run when no map
  // was shown or after a failure part of the way.
  const int row = FMapRow >= 0 ? FMapRow : MapRow();
  FMapRow = -1;
  if (row < 0) return;
  for (const auto &col : FBcObjs) {
    TPic *pic = PicAt(row, col->d, col->h);
    if (!pic) continue;
    if (pic->GroundColorSpecialized()) pic->CalcGroundColours();
    pic->setToolTip(QString());
    pic->update();
  }
}

QWidget *TScrb::LessonDropTargetAt(const QPoint &Global) {
  TPicAgent *a = AgentAtGlobal(Global);
  return a ? a->Pic() : nullptr;
}

QWidget *TScrb::CardTargetAt(const QPoint &Global) {
  if (!viewport()->rect().contains(viewport()->mapFromGlobal(Global))) return nullptr;
  return LessonDropTargetAt(Global);
}

bool TScrb::CardTargetAccepts(QWidget *Target) {
  TPic *pic = OwnPic(Target);
  return pic && AcceptsDrop(pic);
}

void TScrb::CardTargetEntered(QWidget *Target, bool Entered) {
  if (TPic *pic = OwnPic(Target)) pic->SetCursorEntered(Entered);
}

TPosite *TScrb::CardTargetPosite(QWidget *Target) {
  TPosite *posite = nullptr;
  TPic *pic = OwnPic(Target);
  return pic && TryGetDropPosite(pic, posite) ? posite : nullptr;
}

THandMoveTouched TScrb::CardMoveTouched(TParket *Parket, TPosite *Posite) {
  // Needs an active hand move; the caller opens it before asking.
  THandMoveTouched t = ActiveHandMove()->Touched(Parket, Posite, nullptr, nullptr);
  t.DisturbedRows = ActiveHandMove()->DisturbedBrDHs(Parket, Posite, FDim);
  return t;
}

// A press with Ctrl held anchors the rectangle selection instead.
bool TScrb::LessonDragMayBegin(QWidget *) { return !(FPressModifiers & Qt::ControlModifier); }

void TScrb::LessonDragStart(QWidget *Source) {
  TPic *pic = OwnPic(Source);
  if (!pic) return;
  master_drag::SetPic(FForm->FDragingInfo, pic);
  const TDragingInfo &di = FForm->FDragingInfo;
  try {
    if ((FDim == TDim::班 || FDim == TDim::师) && di.TheParket && !di.TheParket->FFixed) {
      // The hand move opens before the map is drawn, because CandidateAt asks the active hand move
      // about each cell.
      if (FHandMove->Begin(ActiveHandMove(), di.TheParket)) 拖拽目的指示地图显示();
    }
  } catch (const std::exception &e) {
    // The drag goes on without effect: no map, no hand move left open.
    拖拽目的指示地图撤销();
    if (FHandMove->Open()) FHandMove->Cancel();
    const auto *fault = dynamic_cast<const EZoFault *>(&e);
    master_drag::ReportFault(fault ? fault->message() : QString::fromUtf8(e.what()));
  }
  pic->update();
}

QWidget *TScrb::LessonDragTargetAt(const QPoint &Global) {
  // Inside the viewport the grid alone answers: a gap between cells gives nil and does not fall
  // through to the tray.
  if (viewport()->rect().contains(viewport()->mapFromGlobal(Global))) return LessonDropTargetAt(Global);
  return FForm->F候表Scrb ? FForm->F候表Scrb->LessonDropTargetAt(Global) : nullptr;
}

bool TScrb::LessonDragOver(QWidget *, QWidget *Target) {
  if (TPic *pic = OwnPic(Target)) return AcceptsDrop(pic);
  // The tray: the take-off move of this view's own hand move.
  if (!Target || !MovableDrag() || !FHandMove->Open()) return false;
  TDropCandidate c;
  c.HasPosite = true;
  // A nil position stands for taking the piece off the timetable.
  c.HasMove = ActiveHandMove()->Candidate(FHandMove->Parket(), nullptr, c);
  return c.Accepts();
}

void TScrb::LessonDragEnter(QWidget *Target) {
  if (!MovableDrag()) return;
  if (TPic *pic = OwnPic(Target)) pic->SetCursorEntered(true);
}

void TScrb::LessonDragLeave(QWidget *Target) {
  // Unlike the enter call this one does not ask MovableDrag, so a frame that was set is removed
  // even if the drag has since lost its piece.
  if (TPic *pic = OwnPic(Target)) pic->SetCursorEntered(false);
}

void TScrb::LessonDragEnd(QWidget *, QWidget *Target) {
  // Whatever happens below, the hand move opened by this drag is closed exactly once and
  // the drag record is cleared.
  struct TCloseOnExit {
    TScrb *Grid;
    ~TCloseOnExit() {
      // Runs on return and on exceptions alike. An exception must not escape a destructor, so a
      // failing Cancel is swallowed. The record is cleared before the repaint because the cells
      // paint the dragged one from it.
      if (Grid->FHandMove->Open()) {
        try {
          Grid->FHandMove->Cancel();
        } catch (...) {
        }
      }
      Grid->FForm->FDragingInfo.Clear();
      Grid->RepaintChart();
    }
  } closer{this};
  try {
    if (MovableDrag() && FHandMove->Open()) {
      // The map goes before the drop, while the record still names the row; DropOnto then reloads
      // the disturbed cells over plain grounds.
      拖拽目的指示地图撤销();
      if (Target) DropOnto(Target);
      else FHandMove->Cancel();
    }
  } catch (const EZoFault &e) {
    master_drag::ReportFault(e.message());
  } catch (const std::exception &e) {
    master_drag::ReportFault(QString::fromUtf8(e.what()));
  }
}

void TScrb::DropOnto(QWidget *Target) {
  TParket *parket = FHandMove->Parket();
  TPosite *posite = nullptr;
  TPic *pic = OwnPic(Target);
  // For the tray, pic is nil and posite stays nil, which Complete takes as the take-off. A cell of
  // this view must yield a position, or the move is cancelled.
  if (pic && !TryGetDropPosite(pic, posite)) {
    FHandMove->Cancel();
    return;
  }
  TTaskOPChange_课子个别手动 change;
  // The state is saved before Complete and again after it; the pair goes to the guider as one
  // operation, so nothing that changes pieces may slip in ahead of the first save.
  change.jos.Before = QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump());
  // Read before the move runs: the move is gone afterwards.
  const std::vector<TBrDH> disturbed = ActiveHandMove()->DisturbedBrDHs(parket, posite, FDim);
  FHandMove->Complete(posite);
  // Disturbed cells without a control are passed over; they read the new state when their control
  // is made.
  for (const TBrDH &x : disturbed)
    if (TPic *p = PicAt(x.Br, x.D, x.H)) p->图表内容Get();
  if (!pic && FForm->F候表Scrb) FForm->F候表Scrb->DoOnParketUnSettle(parket);
  change.jos.After = QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump());
  Tab()->OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo课子个别手动, change);
  Tab()->RefreshMonitor();
}

}  // namespace 总表
