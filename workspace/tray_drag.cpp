// Dragging a tray card onto the shown timetable view: the start with its checks, the
// view's drop-target map, the drop with its undo record, the refreshes and the cards of
// the pieces the move took off; and the views' drops onto the tray.
#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "workspace/card_drop.h"
#include "workspace/hand_move.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"
#include "workspace/tray.h"

using namespace Qt::StringLiterals;

namespace 候表 {

namespace tray_drag {
// Both ends of a drag are limited to these two dimensions. GetDragingElletObj has a branch for the
// same two, so one added here needs a branch there as well.
bool MovingDim(TViewDim d) { return d == TDim::班 || d == TDim::师; }

void ReportFault(const QString &what) {
  NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\n"_s + what);
}

// Takes h counted from 0. An entity missing from the map and an hour outside its array both give
// nil, so callers test only the result.
template <class Cell, class Entity>
Cell *HourOf(const std::unordered_map<Entity *, THArray<Cell *>> &map, Entity *e, int h) {
  const auto it = map.find(e);
  return it != map.end() && it->second.InBounds(h) ? it->second[h] : nullptr;
}
}  // namespace tray_drag

// Card rows count from 1 and hours from 0, so the mouse on row 3 looks up hour 2. The individual
// view supplies the class or teacher itself; otherwise the class comes from the column under the
// mouse and the teacher from the piece's FPatt. The untyped result means something only together
// with the view dimension it was read under, which is why SetPic hands both to SetEllet.
void *TPic::GetDragingElletObj() const {
  if (FCursorEnteredRow < 1 || !GInst) return nullptr;
  const TSchViewInfo &svi = FScrb->Tab()->SVI;
  const bool individual = svi.ViewKind == TViewKind::分详;
  const int h = FCursorEnteredRow - 1;
  switch (svi.ViewDIM) {
  case TDim::班: {
    TBan *ban = individual ? CBTRAs<TBan>(svi.GetViewDIMObj()) : GetColBan(FCursorEnteredCol);
    TBanHour *bell = ban ? tray_drag::HourOf(GInst->FBans_HArray_Bell, ban, h) : nullptr;
    return bell ? FParket->FBellets.Find(bell) : nullptr;
  }
  case TDim::师: {
    TTeacher *teacher = individual ? CBTRAs<TTeacher>(svi.GetViewDIMObj()) : FParket->FPatt->GetTeacherNEO();
    TTeacherHour *tell = teacher ? tray_drag::HourOf(GInst->FTeachers_HArray_Tell, teacher, h) : nullptr;
    return tell ? FParket->FTellets.Find(tell) : nullptr;
  }
  default: return nullptr;
  }
}

void TScrb::SetPic(TDragingInfo &Info, TPic *Pic) const {
  Info.Clear();
  Info.SourceKind = u'候';
  Info.PicObj = Pic;
  const TViewDim dim = ViewDIM();
  if (!tray_drag::MovingDim(dim)) return;
  Info.SetEllet(dim, Pic->GetDragingElletObj());
}

TCardDropView *TScrb::CardView() const {
  TStudioChart *chart = Tab()->SVI.ViewKind == TViewKind::分详 ? FForm->F分表Scrb : FForm->F总表Scrb;
  // The cast gives nil for a chart that does not implement TCardDropView, so callers must test the
  // result.
  return dynamic_cast<TCardDropView *>(chart);
}

bool TScrb::MovableDrag() const {
  const TDragingInfo &di = FForm->FDragingInfo;
  return di.SourceKind == u'候' && di.TheParket && !di.TheParket->FFixed && FHandMove->Open();
}

bool TScrb::LessonDragMayBegin(QWidget *Source) {
  auto *pic = static_cast<TPic *>(Source);
  if (!tray_drag::MovingDim(ViewDIM())) return false;
  // Tested after the dimension, so the notice appears only in views where cards can be moved.
  if (!pic->FParket->FPatt->GetIsFull()) {
    NotifyInfo(u"提示"_s, u"请先进行单双周搭配组合后再进行排课操作！"_s);
    return false;
  }
  return pic->FCursorEnteredRow != -1 && pic->FCursorEnteredCol != -1 && !pic->Fixed();
}

void TScrb::LessonDragStart(QWidget *Source) {
  auto *pic = static_cast<TPic *>(Source);
  SetPic(FForm->FDragingInfo, pic);
  TParket *parket = FForm->FDragingInfo.TheParket;
  THandMove *hm = ActiveHandMove();
  TCardDropView *view = CardView();
  try {
    // The order of the tests matters: Begin runs only for an unlocked piece with an active hand
    // move, and the map is shown only once Begin has succeeded. Without a view the move stays open
    // with no map until LessonDragEnd cancels it.
    if (parket && !parket->FFixed && hm && FHandMove->Begin(hm, parket) && view) view->拖拽目的指示地图显示();
  } catch (const std::exception &e) {
    // The drag goes on without effect: no map, no hand move left open.
    if (view) view->拖拽目的指示地图撤销();
    // Begin may already have succeeded when showing the map throws. With the move closed,
    // MovableDrag refuses every target for the rest of the drag.
    if (FHandMove->Open()) FHandMove->Cancel();
    const auto *fault = dynamic_cast<const EZoFault *>(&e);
    tray_drag::ReportFault(fault ? fault->message() : QString::fromUtf8(e.what()));
  }
  pic->update();
}

QWidget *TScrb::LessonDragTargetAt(const QPoint &Global) {
  TCardDropView *view = CardView();
  return view ? view->CardTargetAt(Global) : nullptr;
}

bool TScrb::LessonDragOver(QWidget *, QWidget *Target) {
  TCardDropView *view = CardView();
  return Target && view && MovableDrag() && view->CardTargetAccepts(Target);
}

void TScrb::LessonDragEnter(QWidget *Target) {
  if (TCardDropView *view = CardView(); view && MovableDrag()) view->CardTargetEntered(Target, true);
}

void TScrb::LessonDragLeave(QWidget *Target) {
  // Not tied to MovableDrag as entering is, so a mark set earlier is removed even if the hand move
  // has closed since.
  if (TCardDropView *view = CardView()) view->CardTargetEntered(Target, false);
}

void TScrb::LessonDragEnd(QWidget *, QWidget *Target) {
  // Whatever happens below, the hand move opened by this drag is closed exactly once, the
  // drag record is cleared and the view repaints.
  struct TCloseOnExit {
    TScrb *Tray;
    ~TCloseOnExit() {
      if (Tray->FHandMove->Open()) {
        try {
          // An exception leaving a destructor would end the program, so a failing Cancel is
          // swallowed and the cleanup below still runs.
          Tray->FHandMove->Cancel();
        } catch (...) {
        }
      }
      Tray->FDropping = nullptr;
      Tray->FForm->FDragingInfo.Clear();
      if (TCardDropView *view = Tray->CardView()) view->RepaintView();
      Tray->RepaintChart();
    }
  } closer{this};
  try {
    if (!tray_drag::MovingDim(ViewDIM())) ZoRaise(u"TScrb.PicEndDrag"_s);
    TCardDropView *view = CardView();
    // The map comes down before the drop or the cancel, because this test needs the hand move
    // still open.
    if (view && FHandMove->Open()) view->拖拽目的指示地图撤销();
    if (Target && view && MovableDrag()) DropOnto(view, Target);
    else if (FHandMove->Open()) FHandMove->Cancel();
  } catch (const EZoFault &e) {
    tray_drag::ReportFault(e.message());
  } catch (const std::exception &e) {
    tray_drag::ReportFault(QString::fromUtf8(e.what()));
  }
}

void TScrb::DropOnto(TCardDropView *View, QWidget *Target) {
  // Read before Complete, since the piece is needed afterwards to find its card.
  TParket *parket = FHandMove->Parket();
  TPosite *posite = View->CardTargetPosite(Target);
  if (!posite) {
    FHandMove->Cancel();
    return;
  }
  TTaskOPChange_课子个别手动 change;
  // The two snapshots must enclose Complete: one taken on the wrong side would record the same
  // state twice for undo.
  change.jos.Before = QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump());
  // Collected while the old placement still stands; the refreshes after the move work from this
  // list.
  const THandMoveTouched touched = View->CardMoveTouched(parket, posite);
  FHandMove->Complete(posite);
  change.jos.After = QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump());
  Tab()->OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo课子个别手动, change);
  View->CardMoveRefresh(touched);
  if (TPicAgent *agent = AgentOf(parket)) {
    // Set before FreeAgent, which calls FreePic at once: this card is the source of the drag still
    // being handled. Its cells become vacant here, so the cards added below can reuse them.
    FDropping = agent->Pic;
    FreeAgent(agent);
  }
  // A touched piece gets a card only if the move left it unplaced and the shown view lists it
  // among its waiting pieces.
  for (TParket *p : touched.Parters)
    if (!p->GetSettled() && View->ShowsWaitingParket(p)) AddParketCard(p);
  View->CardMoveReloadKiths(touched);
  Tab()->RefreshMonitor();
}

QWidget *TScrb::LessonDropTargetAt(const QPoint &Global) {
  if (!viewport()->rect().contains(viewport()->mapFromGlobal(Global))) return nullptr;
  const TDragingInfo &di = FForm->FDragingInfo;
  // Only drags that began in a timetable view count; a tray card carries 候 and finds no target
  // here.
  const bool fromView = di.SourceKind == u'分' || di.SourceKind == u'总';
  if (!fromView || !tray_drag::MovingDim(ViewDIM()) || !di.TheElletObj || !di.TheParket || di.TheParket->FFixed)
    return nullptr;
  return viewport();
}

}  // namespace 候表
