// Dragging lessons in the individual view: the chart's side of the lesson drag (start,
// targets, the drop-target map, the drop with its undo record and refreshes).
#include <QDateTime>
#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "workspace/drop_map.h"
#include "workspace/hand_move.h"
#include "workspace/individual_chart.h"
#include "workspace/side_area.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace 分表 {

namespace individual_drag {
// Gives nil when the side area is set to zero columns or the form's object is of another type, so
// every caller tests the result before using it.
TScrbAssist *SideArea(TStudioForm *form) {
  if (form->GetStudioTab()->辅助小表显示栏数 == 0) return nullptr;
  return dynamic_cast<TScrbAssist *>(form->F分表ScrbAssist);
}

// The drag record from a cell of this view: the piece link, its offset and its piece.
void SetPic(TDragingInfo &di, TPic *pic) {
  di.Clear();
  di.SourceKind = u'分';
  di.PicObj = pic;
  const TViewDim dim = pic->Scrb()->ViewDIM();
  // This test has to come before CheckTheElletObj, which raises in the venue view. A venue cell is
  // therefore recorded as the source without a piece link.
  if (dim != TDim::班 && dim != TDim::师) return;
  void *ellet = nullptr;
  if (pic->CheckTheElletObj(ellet)) di.SetEllet(dim, ellet);
}
}  // namespace individual_drag

// Requires the hand move to be open in this chart's own FHandMove. A drag begun elsewhere, such as
// a tray card, fails here but can still pass TargetAccepts.
bool TScrb::MovableDrag() const {
  const TDragingInfo &di = FForm->FDragingInfo;
  return (ViewDIM() == TDim::班 || ViewDIM() == TDim::师) && di.TheParket && !di.TheParket->FFixed &&
         FHandMove->Open();
}

bool TScrb::TryGetDropPosite(TPic *Pic, TPosite *&Posite) const {
  Posite = nullptr;
  const TDragingInfo &di = FForm->FDragingInfo;
  // With Hur 1, a cell at FH 0 would put the start before the first period of the day, so it is
  // refused before any subtraction.
  if (!di.TheParket || di.Hur < 0 || Pic->FH < di.Hur) return false;
  TPigure *pigure = di.TheParket->FPatt ? di.TheParket->FPatt->FPigure : nullptr;
  if (!pigure) return false;
  TDHour *start = Pic->DHour()->GetAnother_SubtractHourDiff(di.Hur);
  Posite = pigure->FindPosite(start);
  return Posite != nullptr;
}

TDropCandidate TScrb::CandidateAt(TPic *Pic) const {
  TDropCandidate c;
  TPosite *posite = nullptr;
  c.HasPosite = TryGetDropPosite(Pic, posite);
  // The hand move may have been opened by another view (the tray), so the piece is the
  // drag record's.
  THandMove *hm = ActiveHandMove();
  TParket *parket = FForm->FDragingInfo.TheParket;
  if (c.HasPosite && hm && parket) c.HasMove = hm->Candidate(parket, posite, c);
  // Candidate receives c by reference, so both flags are reset when no move results. HasPosite
  // stays as found, which keeps "no position here" apart from "a position but no move".
  if (!c.HasMove) {
    c.Passable = false;
    c.StrictWorsened = false;
  }
  return c;
}

// Also empties the cell's tooltip, so a hint has to be set after this call, not before it.
TColor TScrb::DropTargetColor(TPic *Pic) const {
  Pic->setToolTip(QString());
  return ::DropTargetColor(CandidateAt(Pic));
}

QString TScrb::DropHintText(TPic *Pic) const { return ::DropHintText(CandidateAt(Pic)); }

// True when dropping here would only exchange the piece with one of the same FPatt. The class view
// compares the piece shown in the cell, and FBell must match as well; the teacher view looks up
// the piece lodged at the computed position.
bool TScrb::IsEquivalentDropTarget(TPic *Pic) const {
  const TDragingInfo &di = FForm->FDragingInfo;
  if (!di.TheParket) return false;
  switch (ViewDIM()) {
  case TDim::班: {
    TParketBanHour *b = Pic->Bellet();
    // The cast relies on the record's link having been taken in a class view, where SetPic stores
    // the class's link.
    auto *grabbed = static_cast<TParketBanHour *>(di.TheElletObj);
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

// Leaves out whether this chart opened the hand move, because tray cards are judged here too. The
// source cell itself is refused.
bool TScrb::TargetAccepts(TPic *Pic) const {
  const TDragingInfo &di = FForm->FDragingInfo;
  if ((ViewDIM() != TDim::班 && ViewDIM() != TDim::师) || !di.TheParket || di.TheParket->FFixed) return false;
  return Pic != di.PicObj && CandidateAt(Pic).Accepts();
}

bool TScrb::AcceptsDrop(TPic *Pic) const { return MovableDrag() && TargetAccepts(Pic); }

// Compares addresses only, so a nil pointer or a widget of another view is never dereferenced and
// simply gives nil.
TPic *TScrb::PicOfWidget(QWidget *W) const {
  auto it = std::find(FPics.begin(), FPics.end(), W);
  return it != FPics.end() ? *it : nullptr;
}

QWidget *TScrb::CardTargetAt(const QPoint &Global) {
  const QPoint local = mapFromGlobal(Global);
  if (!rect().contains(local)) return nullptr;
  for (TPic *p : FPics)
    if (p->geometry().contains(local)) return p;
  return nullptr;
}

bool TScrb::CardTargetAccepts(QWidget *Target) {
  TPic *pic = PicOfWidget(Target);
  return pic && TargetAccepts(pic);
}

void TScrb::CardTargetEntered(QWidget *Target, bool Entered) {
  if (TPic *pic = PicOfWidget(Target)) pic->SetCursorEntered(Entered);
}

TPosite *TScrb::CardTargetPosite(QWidget *Target) {
  TPosite *posite = nullptr;
  TPic *pic = PicOfWidget(Target);
  return pic && TryGetDropPosite(pic, posite) ? posite : nullptr;
}

// A hand move must be active, since the pointer is used without a test.
THandMoveTouched TScrb::CardMoveTouched(TParket *Parket, TPosite *Posite) {
  const TCBTRObj obj = ViewObj();
  return ActiveHandMove()->Touched(Parket, Posite, CBTRAs<TBan>(obj), CBTRAs<TTeacher>(obj));
}

void TScrb::CardMoveRefresh(const THandMoveTouched &Touched) { 刷新指定区域(Touched.Disturbed); }

bool TScrb::ShowsWaitingParket(TParket *Parket) {
  const TCBTRObj obj = ViewObj();
  if (TBan *ban = CBTRAs<TBan>(obj); ban && ViewDIM() == TDim::班) return Parket->FPatt->FBans_.Contains(ban);
  if (TTeacher *t = CBTRAs<TTeacher>(obj); t && ViewDIM() == TDim::师) return Parket->FPatt->FTeachers_.Contains(t);
  return false;
}

void TScrb::拖拽目的指示地图显示() {
  const TCalen *c = GInst->FCalen;
  for (int8_t d : Tab()->VisibleDayArray)
    for (int h = 0; h < c->NUM_H(); ++h) {
      TPic *pic = PicAt(d, h);
      if (!pic) continue;
      // Equivalent cells are sorted out first: they get a tooltip but keep their normal ground, so
      // the map colours only cells where a drop would change something.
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
  for (TPic *pic : FPics) {
    // Only cells recoloured by the map need their ground recomputed, but every tooltip is cleared
    // because equivalent cells received one without a colour.
    if (pic->GroundColorSpecialized()) pic->CalcGroundColours();
    pic->update();
    pic->setToolTip(QString());
  }
}

// With a delay of 400 ms, a press 250 ms after a double-click starts no drag and one after 450 ms
// does.
bool TScrb::LessonDragMayBegin(QWidget *) {
  return QDateTime::currentMSecsSinceEpoch() - GLastPicDblClickTime > DragStartDelay();
}

namespace individual_drag {
void ReportFault(const QString &what) {
  NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\n"_s + what);
}
}  // namespace individual_drag

void TScrb::LessonDragStart(QWidget *Source) {
  auto *pic = static_cast<TPic *>(Source);
  // The record is filled first because the checks below and the drop-target map read the piece and
  // its offset from it.
  individual_drag::SetPic(FForm->FDragingInfo, pic);
  const TDragingInfo &di = FForm->FDragingInfo;
  THandMove *hm = ActiveHandMove();
  try {
    if (TScrbAssist *side = individual_drag::SideArea(FForm)) side->try增强大图构建On分表PicDragStart();
    if ((ViewDIM() == TDim::班 || ViewDIM() == TDim::师) && di.TheParket && !di.TheParket->FFixed && hm) {
      if (FHandMove->Begin(hm, di.TheParket)) 拖拽目的指示地图显示();
    }
  } catch (const std::exception &e) {
    // The drag goes on without effect: no map, no hand move left open.
    拖拽目的指示地图撤销();
    if (FHandMove->Open()) FHandMove->Cancel();
    const auto *fault = dynamic_cast<const EZoFault *>(&e);
    individual_drag::ReportFault(fault ? fault->message() : QString::fromUtf8(e.what()));
  }
  pic->update();
}

QWidget *TScrb::LessonDragTargetAt(const QPoint &Global) {
  // Inside the chart's rectangle the answer is final, even nil for a gap between cells; the tray
  // is asked only outside it.
  if (rect().contains(mapFromGlobal(Global))) return CardTargetAt(Global);
  return FForm->F候表Scrb ? FForm->F候表Scrb->LessonDropTargetAt(Global) : nullptr;
}

bool TScrb::LessonDragOver(QWidget *, QWidget *Target) {
  auto it = std::find(FPics.begin(), FPics.end(), Target);
  if (it != FPics.end()) return AcceptsDrop(*it);
  // The tray: the take-off move.
  if (!Target || !MovableDrag()) return false;
  TDropCandidate c;
  // A take-off has no position, so HasPosite is set by hand and Candidate gets a nil posite, the
  // same value DropOnto later passes to Complete.
  c.HasPosite = true;
  c.HasMove = ActiveHandMove()->Candidate(FHandMove->Parket(), nullptr, c);
  return c.Accepts();
}

void TScrb::LessonDragEnter(QWidget *Target) {
  if (!MovableDrag()) return;
  if (auto it = std::find(FPics.begin(), FPics.end(), Target); it != FPics.end()) (*it)->SetCursorEntered(true);
}

void TScrb::LessonDragLeave(QWidget *Target) {
  // Unlike LessonDragEnter this does not ask MovableDrag, so the frame goes away even if the hand
  // move has closed meanwhile.
  if (auto it = std::find(FPics.begin(), FPics.end(), Target); it != FPics.end()) (*it)->SetCursorEntered(false);
}

void TScrb::LessonDragEnd(QWidget *, QWidget *Target) {
  // Whatever happens below, the hand move opened by this drag is closed exactly once and
  // the drag record is cleared.
  struct TCloseOnExit {
    TScrb *Chart;
    ~TCloseOnExit() {
      if (Chart->FHandMove->Open()) {
        try {
          // An exception leaving a destructor would end the program, so a failing Cancel is
          // swallowed and the record is still cleared.
          Chart->FHandMove->Cancel();
        } catch (...) {
        }
      }
      Chart->FForm->FDragingInfo.Clear();
      Chart->RepaintChart();
      Chart->FForm->FDragingInfo.Clear();
    }
  } closer{this};
  try {
    if (TScrbAssist *side = individual_drag::SideArea(FForm)) side->try增强大图销毁On分表PicDragEnd();
    if (MovableDrag()) {
      拖拽目的指示地图撤销();
      if (Target) DropOnto(Target);
      else FHandMove->Cancel();
    }
  } catch (const EZoFault &e) {
    individual_drag::ReportFault(e.message());
  } catch (const std::exception &e) {
    individual_drag::ReportFault(QString::fromUtf8(e.what()));
  }
}

// A nil posite means the piece goes back to the tray. The JSON states taken before and after
// Complete form the undo record, so nothing may change the pieces ahead of the first one.
void TScrb::DropOnto(QWidget *Target) {
  TParket *parket = FHandMove->Parket();
  TPosite *posite = nullptr;
  auto it = std::find(FPics.begin(), FPics.end(), Target);
  // Without this exit, a cell lacking a position would fall through with a nil posite and be
  // treated as a take-off.
  if (it != FPics.end() && !TryGetDropPosite(*it, posite)) {
    FHandMove->Cancel();
    return;
  }
  TTaskOPChange_课子个别手动 change;
  change.jos.Before = QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump());
  const TCBTRObj obj = ViewObj();
  // Asked before Complete, while the piece still stands at its old place.
  THandMoveTouched touched =
      ActiveHandMove()->Touched(parket, posite, CBTRAs<TBan>(obj), CBTRAs<TTeacher>(obj));
  FHandMove->Complete(posite);
  for (const TDH &dh : touched.Disturbed)
    if (TPic *p = PicAt(dh.d, dh.h)) p->图表内容Get();
  if (!posite && FForm->F候表Scrb) FForm->F候表Scrb->DoOnParketUnSettle(parket);
  change.jos.After = QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump());
  Tab()->OpGuider().MakeAfterNewOperation(TTaskOPKind::tozo课子个别手动, change);
  ReloadKiths(touched);
  Tab()->RefreshMonitor();
}

// Reloads only the small timetables related to the object on view: for a class its teachers and
// venues, for a teacher the classes and venues. If a move touches teachers A and B but the class
// has only A, B is skipped. A venue view reloads nothing.
void TScrb::ReloadKiths(const THandMoveTouched &Touched) {
  TScrbAssist *side = individual_drag::SideArea(FForm);
  if (!side) return;
  const auto reload = [side](const TCBTRObj &o) {
    if (TPicAssistMN *mn = side->KithMNs_Pic(o)) mn->图表内容ClearAndGet();
  };
  if (TBan *ban = CBTRAs<TBan>(ViewObj())) {
    for (TTeacher *t : Touched.Teachers)
      if (ban->CheckTeacher(t)) reload(t);
    for (TRes *r : Touched.Reses)
      if (ban->CheckRes(r)) reload(r);
  } else if (TTeacher *teacher = CBTRAs<TTeacher>(ViewObj())) {
    for (TBan *b : Touched.Bans)
      if (teacher->CheckBan(b)) reload(b);
    for (TRes *r : Touched.Reses)
      if (teacher->CheckRes(r)) reload(r);
  }
}

}  // namespace 分表
