/*
 * Draws the timetable of one class, teacher, venue or course as a grid of cell widgets, with a
 * strip of day headers above and one of period headers at the left. TScrb builds a TPic for each
 * working period of the visible days and owns the selection, the lesson drag and the open hand
 * move. Each TPic reads its lessons into FAbouts, one entry per week or one shared entry, and
 * paints from that copy. After the plan changes, the affected cells must therefore be read again,
 * through 图表内容Get or 刷新指定区域. Cells enter themselves in the grid's lists on construction and leave
 * them on destruction.
 */
#include "workspace/individual_chart.h"

#include <QApplication>
#include <QDateTime>
#include <QFrame>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleHints>
#include <algorithm>
#include <cmath>

#include "common/list_utils.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "shell/ui_helpers.h"
#include "workspace/cell_menus.h"
#include "workspace/hand_move.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace 分表 {

// Milliseconds since the epoch of the last double click on a cell; 0 until there has been one.
qint64 GLastPicDblClickTime = 0;

// The platform's double-click interval in milliseconds. It is read once and kept, so the
// application object must exist at the first call.
int DragStartDelay() {
  static const int delay = QGuiApplication::styleHints()->mouseDoubleClickInterval();
  return delay;
}

namespace individual_chart {
// Null while no task is open; test it where a view can exist without one.
const TCalen *Calen() { return GInst ? GInst->FCalen : nullptr; }

// Half of v with the odd pixel added: 101 gives 101 - 50 = 51.
int CeilHalf(int v) { return v - v / 2; }
// Sixty percent rounded up: a height of 41 gives 24.6, so 25.
int Ceil60(int h) { return static_cast<int>(std::ceil(h * 0.6)); }

// Draws Text centred horizontally in Rect, moved down by half the room the text leaves,
// on an opaque background of Fill in the ink that reads on it, cut with "…" where it is
// wider than Rect; an empty text draws nothing.
void DrawBandText(QPainter &p, const QRect &rect, const QString &text, TColor fill) {
  if (text.isEmpty()) return;
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
  const QString shown = chart_cells::FittedCellText(p.fontMetrics(), text, rect.width());
  const QRect need = p.boundingRect(rect, flags, shown);
  QRect r = rect;
  // A text 16 pixels high in a band of 40 moves down by (40 - 16) >> 1 = 12. A text taller than
  // its band gets a negative shift and sticks out at both ends.
  r.translate(0, (rect.height() - need.height()) >> 1);
  p.setPen(TColorToQColor(chart_cells::ReadableInkOn(fill)));
  // The opaque mode paints the fill just behind the characters, so a highlight shows as a strip
  // and the rest of the band keeps its ground. It is switched back below because the same painter
  // draws on.
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(TColorToQColor(fill));
  p.drawText(r, flags, shown);
  p.setBackgroundMode(Qt::TransparentMode);
}

// The lock mark of a locked piece.
void DrawLockMark(QPainter &p) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
  p.setBrush(Qt::NoBrush);
  // Qt counts angles in sixteenths of a degree, so 180 * 16 is the half circle of the shackle.
  p.drawArc(QRectF(3.5, 1.5, 6, 7), 0, 180 * 16);
  p.setBrush(QColor(0xE0, 0xB0, 0x20));
  p.drawRect(QRectF(2.5, 5.5, 8, 6));
  p.restore();
}
}  // namespace individual_chart


// TPic

TPic::TPic(TScrb *Owner, int d, int h) : QWidget(Owner), FD(static_cast<int8_t>(d)), FH(static_cast<int8_t>(h)), FScrb(Owner) {
  // Registration uses FD and FH, which the initialiser list has set by now, and needs the owner's
  // cell table at its final size.
  Owner->PicRegister(this);
  TStudioForm *form = Owner->Form();
  const TLeftWidth lw = form->F分表DALeftWidths.at(d);
  const TTopHeight th = form->F分表HATopHeights.at(h);
  setGeometry(lw.Left, th.Top, lw.Width, th.Height);
  // One ground colour per week of the cycle; this count later decides whether paintEvent splits
  // the cell.
  const int weeks = individual_chart::Calen() ? individual_chart::Calen()->NUM_W() : 1;
  FWArray_GroundColour.assign(weeks, KFreeColor);
  if (weeks == 2) {
    // The left part takes the odd pixel and the right part the remainder, so a width of 101 splits
    // into 51 and 50 without a gap.
    const int half = individual_chart::CeilHalf(lw.Width);
    FW01LeftWidths[0] = {0, half};
    FW01LeftWidths[1] = {half, lw.Width - half};
  }
  const int main = individual_chart::Ceil60(th.Height);
  FMainSubTopHeights.Main = {0, main};
  FMainSubTopHeights.Sub = {main, th.Height - main};
  setFont(UIFont(u"宋体"_s, 9));
  setMouseTracking(false);
  图表内容Get();
  show();
}

// Also takes the cell out of the selection and ends a drag that started from it.
TPic::~TPic() { FScrb->PicUnregister(this); }

TViewDim TPic::Dim() const { return FScrb->ViewDIM(); }
TCBTRObj TPic::ViewObj() const { return FScrb->ViewObj(); }

TDHour *TPic::DHour() const { return individual_chart::Calen()->ArrayDHours()[FD][FH]; }

// Asks the tab for its class, whatever dimension is on view; null when there is none. Tellite and
// Rellite do the same for the teacher and the venue.
TBanDHour *TPic::Bellite() const {
  TBan *b = CBTRAs<TBan>(FScrb->Tab()->SVI.GetViewDIMObj(TDim::班));
  return b ? b->FArrayDHours[FD][FH] : nullptr;
}

TTeacherDHour *TPic::Tellite() const {
  TTeacher *t = CBTRAs<TTeacher>(FScrb->Tab()->SVI.GetViewDIMObj(TDim::师));
  return t ? t->FArrayDHours[FD][FH] : nullptr;
}

TResDHour *TPic::Rellite() const {
  TRes *r = CBTRAs<TRes>(FScrb->Tab()->SVI.GetViewDIMObj(TDim::资));
  return r ? r->FArrayDHours[FD][FH] : nullptr;
}

// Null when the tab has no class or the class's cell has no link at this period, so callers must
// test it.
TParketBanHour *TPic::Bellet() const {
  TBanDHour *b = Bellite();
  return b ? b->FBellet : nullptr;
}

bool TPic::Selected() const {
  const std::vector<TPic *> &s = FScrb->Selection();
  return std::find(s.begin(), s.end(), this) != s.end();
}

void TPic::SetCursorEntered(bool Value) {
  if (Value == FCursorEntered) return;
  FCursorEntered = Value;
  update();
}

// Only the class view shows locks, because the piece is found through the class's cell.
bool TPic::Fixed() const {
  if (Dim() != TDim::班) return false;
  TParketBanHour *b = Bellet();
  return b && b->FParket->FFixed;
}

// What Ellet points to depends on the view: a TParketBanHour for a class, the result of
// GetTelletLast for a teacher. Cast it back by Dim. Other dimensions raise, and false means that
// Ellet is null.
bool TPic::CheckTheElletObj(void *&Ellet) const {
  switch (Dim()) {
  case TDim::班: Ellet = Bellet(); break;
  case TDim::师: {
    TTeacherDHour *t = Tellite();
    Ellet = t ? t->GetTelletLast() : nullptr;
    break;
  }
  default: ZoRaise(u"TPic.CheckTheElletObj"_s);
  }
  return Ellet != nullptr;
}

// Raises outside the venue view, and throws for an Index beyond FAbouts.
int TPic::CalcAbout资源用数(int Index) const {
  if (Dim() != TDim::资) ZoRaise(u"TPic.CalcAbout资源用数"_s);
  return chart_cells::UnitsOf(FAbouts.at(Index), CBTRAs<TRes>(ViewObj()));
}

// Reads the plan afresh into FAbouts and builds the two texts from it. With no object on view or
// at a period without work, FAbouts stays as it was and just the ground colours are computed.
void TPic::图表内容Get() {
  const TCBTRObj obj = ViewObj();
  if (!CBTRIsNil(obj) && DHour()->Work()) {
    const int weeks = individual_chart::Calen()->NUM_W();
    std::vector<TElem *> elems[2];
    for (int w = 0; w < weeks && w < 2; ++w) elems[w] = chart_cells::ElemsOfWeek(obj, w, FD, FH);
    FEWA = chart_cells::SameInEveryWeek(elems[0], elems[1], weeks);
    // When both weeks agree, week 0 stands for both and the texts use the full width; otherwise
    // entry 0 is week 0 and entry 1 is week 1.
    FAbouts.assign(FEWA ? 1 : 2, {});
    for (size_t i = 0; i < FAbouts.size(); ++i) {
      TAbout &a = FAbouts[i];
      a.Elems = elems[i];
      chart_cells::FillLists(a);
      QStringList courses, subs;
      // A missing course still gives an empty name, which keeps one name per item: three items
      // whose second lacks a course read "A,,B".
      for (TCourse *c : a.Courses) courses.append(c ? c->Name() : QString());
      if (Dim() == TDim::资) {
        a.资源用数 = CalcAbout资源用数(static_cast<int>(i));
        a.TextMain = QString::number(a.资源用数);
      } else {
        a.TextMain = courses.join(u',');
      }
      // The second line names the other side of the lesson: teachers in a class view, classes in
      // the other views.
      if (Dim() == TDim::班)
        for (TTeacher *t : a.Teachers) subs.append(t->Name());
      else
        for (TBan *b : a.Bans) subs.append(b->Name());
      a.TextSub = subs.join(u',');
    }
  }
  CalcGroundColours();
  update();
}

// Leaves one empty entry, so that no pointers to plan items remain in the cell. The ground colours
// still follow the plan, so a busy period stays coloured without text.
void TPic::图表内容Clear() {
  if (!CBTRIsNil(ViewObj()) && DHour()->Work()) {
    FEWA = true;
    FAbouts.assign(1, {});
  }
  CalcGroundColours();
  setToolTip(QString());
  update();
}

void TPic::图表内容ClearAndGet() {
  图表内容Clear();
  图表内容Get();
}

// Each week is coloured by itself: with a lesson in week 1 alone, the left half is free and the
// right half busy. A colour set by SetSpecializedGround is overwritten.
void TPic::CalcGroundColours() {
  const TCBTRObj obj = ViewObj();
  for (int w = 0; w < static_cast<int>(FWArray_GroundColour.size()); ++w)
    FWArray_GroundColour[w] = chart_cells::BusyOfWeek(obj, w, FD, FH) ? KBusyColor : KFreeColor;
  FGroundColorSpecialized = false;
}

// Covers all weeks alike and lasts until CalcGroundColours runs again, which every content refresh
// does.
void TPic::SetSpecializedGround(TColor Color) {
  std::fill(FWArray_GroundColour.begin(), FWArray_GroundColour.end(), Color);
  FGroundColorSpecialized = true;
}

// The layers go from back to front: base colour, ground per week, texts, frame, lock mark. Moving
// the grounds later would cover the texts.
void TPic::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const TDragingInfo &di = FScrb->Form()->FDragingInfo;
  const bool dragged = di.PicObj == this;
  p.fillRect(rect(), TColorToQColor(KBackColor));
  const int weeks = static_cast<int>(FWArray_GroundColour.size());
  for (int w = 0; w < weeks; ++w) {
    const QColor c = TColorToQColor(dragged ? KBlue : FWArray_GroundColour[w]);
    if (weeks == 2) p.fillRect(QRect(FW01LeftWidths[w].Left, 0, FW01LeftWidths[w].Width, height()), c);
    else p.fillRect(rect(), c);
  }
  if (!CBTRIsNil(ViewObj()) && DHour()->Work()) {
    std::vector<std::vector<TCourse *>> dragCourses;
    // The courses are needed just for the overlap colour, so they are collected only while a piece
    // is being dragged.
    if (di.TheParket) {
      if (Dim() == TDim::班 && Bellite()) dragCourses.push_back(Bellite()->CalcPicCourses());
      else if (Dim() == TDim::师 && Tellite()) dragCourses = Tellite()->CalcPicCourses();
    }
    PaintTexts(p, dragCourses);
  }
  if (FCursorEntered || Selected()) {
    const bool sel = Selected();
    p.setBrush(Qt::NoBrush);
    // Hover colour wins over selection colour, but the width still tells them apart: a cell both
    // hovered and selected has a thick blue frame, one merely selected a thick navy frame.
    p.setPen(QPen(TColorToQColor(FCursorEntered ? KBlue : KNavy), sel ? 2 : 1));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (sel) p.drawRect(QRect(1, 1, width() - 2, height() - 2).adjusted(0, 0, -1, -1));
  }
  if (Fixed()) individual_chart::DrawLockMark(p);
}

// Draws the main text in the upper band and the second text in the lower one. The overlap colour
// applies to the main text alone, since it compares courses.
void TPic::PaintTexts(QPainter &p, const std::vector<std::vector<TCourse *>> &dragCourses) {
  const TDragingInfo &di = FScrb->Form()->FDragingInfo;
  const bool dragged = di.PicObj == this;
  const auto overlaps = [&](size_t w) {
    if (!di.TheParket || dragCourses.empty()) return false;
    // dragCourses may hold fewer lists than there are weeks. A class view passes a single list, so
    // week 1 is cut back to index 0 and both weeks are compared with it.
    return di.CheckElletCoursesOverlapWith(dragCourses[std::min(w, dragCourses.size() - 1)]);
  };
  // The entry's highlight colour lies behind its texts (chart_cells::EntryTextBack).
  const auto backOf = [](const TAbout &a, bool overlap, TColor ground) {
    TColor c = 0;
    // c counts only when the call returns true; EntryTextBack gets both and decides.
    const bool marked = CheckMarkedColor(a.Elems, c);
    return chart_cells::EntryTextBack(overlap, KBlue, marked, c, ground);
  };
  const QRect mainBand(0, FMainSubTopHeights.Main.Top, width(), FMainSubTopHeights.Main.Height);
  const QRect subBand(0, FMainSubTopHeights.Sub.Top, width(), FMainSubTopHeights.Sub.Height);
  if (FEWA) {
    if (FAbouts.empty() || FAbouts[0].Elems.empty()) return;
    const TAbout &a = FAbouts[0];
    // The ground must match what paintEvent filled, or the text would stand on a strip of another
    // colour.
    const TColor ground = dragged ? KBlue : FWArray_GroundColour[0];
    p.setFont(UIFont(u"黑体"_s, 11));
    individual_chart::DrawBandText(p, mainBand, a.TextMain, backOf(a, overlaps(0), ground));
    p.setFont(UIFont(u"楷体"_s, 10));
    individual_chart::DrawBandText(p, subBand, a.TextSub, backOf(a, false, ground));
    return;
  }
  // The weeks differ, so each is drawn in its own part of the width and in smaller fonts. A week
  // without lessons is skipped and shows just its ground.
  for (size_t w = 0; w < FAbouts.size() && w < 2; ++w) {
    const TAbout &a = FAbouts[w];
    if (a.Elems.empty()) continue;
    const QRect part(FW01LeftWidths[w].Left, 0, FW01LeftWidths[w].Width, height());
    const TColor ground = dragged ? KBlue : FWArray_GroundColour[w];
    p.setFont(UIFont(u"黑体"_s, 9));
    individual_chart::DrawBandText(p, QRect(part.left(), mainBand.top(), part.width(), mainBand.height()), a.TextMain,
                                   backOf(a, overlaps(w), ground));
    p.setFont(UIFont(u"楷体"_s, 8));
    individual_chart::DrawBandText(p, QRect(part.left(), subBand.top(), part.width(), subBand.height()), a.TextSub,
                                   backOf(a, false, ground));
  }
}

void TPic::enterEvent(QEnterEvent *) { SetCursorEntered(true); }
void TPic::leaveEvent(QEvent *) { SetCursorEntered(false); }

// The cell keeps the press, so that the panel behind it never sees it.
void TPic::mousePressEvent(QMouseEvent *e) { e->accept(); }

// A click counts on release and inside the cell, so moving off before letting go leaves the
// selection alone.
void TPic::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    FScrb->PicClicked(this, e->modifiers() & Qt::ControlModifier);
}

void TPic::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  GLastPicDblClickTime = QDateTime::currentMSecsSinceEpoch();
  OpenFirstRelated(FScrb->Tab(), ViewObj(), FD, FH);
}

void TPic::contextMenuEvent(QContextMenuEvent *e) {
  // All cells share the form's one menu, so it is filled for this cell just before it is shown; an
  // empty menu is not opened.
  FScrb->BuildPicMenu(this);
  QMenu *menu = FScrb->Form()->pm分表;
  if (!menu->isEmpty()) menu->popup(e->globalPos());
}

// TScrb

TScrb::TScrb(TStudioForm *Form) : QWidget(Form->pl课表), FForm(Form) {
  setObjectName(u"分表Scrb"_s);
  // The form's pointer is set before the cells are built, so code that reaches the view through
  // the form already finds it.
  FForm->F分表Scrb = this;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, TColorToQColor(KBackColor));
  setPalette(pal);
  setFocusPolicy(Qt::ClickFocus);
  // The drag must exist before 图表构建, which attaches the new cells to it.
  FDrag = std::make_unique<TLessonDrag>(this);
  FHandMove = std::make_unique<THandMoveScope>();
  PlaceInPanel();
  图表构建();
  show();
}

TScrb::~TScrb() {
  // A drag running while the view closes ends as refused, which cancels its hand move.
  FDrag->Abort();
  图表销毁();
  // Released after the cells, since a cell's removal may still abort the drag and so need the hand
  // move.
  FHandMove.reset();
  // The form may already point to another view, whose pointer must stay.
  if (FForm->F分表Scrb == this) FForm->F分表Scrb = nullptr;
}

TStudioTab *TScrb::Tab() const { return FForm->GetStudioTab(); }
TViewDim TScrb::ViewDIM() const { return Tab()->SVI.ViewDIM; }
TCBTRObj TScrb::ViewObj() const { return Tab()->SVI.GetViewDIMObj(); }

// The grid starts right of the 60 pixel period strip and below the 41 pixel day strip, and leaves
// the side area free: a panel 1000 wide with a side area of 200 gives 740. The lower bound of 0
// keeps a very small panel from giving a negative size.
void TScrb::PlaceInPanel() {
  const QWidget *pl = FForm->pl课表;
  const int A = Tab()->分表辅助区宽度;
  setGeometry(60, 41, std::max(0, pl->width() - A - 60), std::max(0, pl->height() - 41));
}

void TScrb::PanelResized() { PlaceInPanel(); }

// Cells are stored day by day: with 8 periods, day 2 and period 3 are at 2 * 8 + 3 = 19. The test
// of h is needed because period 8 of day 2 would otherwise land on day 3. Null also stands for a
// period that has no cell.
TPic *TScrb::PicAt(int d, int h) const {
  if (d < 0 || h < 0 || h >= FNumH) return nullptr;
  const size_t i = static_cast<size_t>(d) * FNumH + h;
  return i < FDAHArray_Pic.size() ? FDAHArray_Pic[i] : nullptr;
}

void TScrb::PicRegister(TPic *Pic) {
  const size_t i = static_cast<size_t>(Pic->FD) * FNumH + Pic->FH;
  if (i < FDAHArray_Pic.size()) FDAHArray_Pic[i] = Pic;
  FPics.push_back(Pic);
}

// Clears every place that holds the cell, as it is about to be freed. The slot is emptied only if
// it still refers to this cell.
void TScrb::PicUnregister(TPic *Pic) {
  const size_t i = static_cast<size_t>(Pic->FD) * FNumH + Pic->FH;
  if (i < FDAHArray_Pic.size() && FDAHArray_Pic[i] == Pic) FDAHArray_Pic[i] = nullptr;
  std::erase(FPics, Pic);
  std::erase(FSelection, Pic);
  if (FForm->FDragingInfo.PicObj == Pic) FDrag->Abort();
}

namespace individual_chart {
// Paints the break lines between period rows, under the cells.
class TBreakLines : public QWidget {
public:
  // Mouse events pass through, so the lines never take a click meant for the grid.
  TBreakLines(TScrb *owner) : QWidget(owner), FScrb(owner) { setAttribute(Qt::WA_TransparentForMouseEvents); }

protected:
  void paintEvent(QPaintEvent *) override {
    const TCalen *c = individual_chart::Calen();
    if (!c) return;
    QPainter p(this);
    const std::vector<TTopHeight> &rows = FScrb->Form()->F分表HATopHeights;
    // The last period is left out, as there is no row below it to be separated from.
    for (int h = 0; h + 1 < c->NUM_H() && h + 1 < static_cast<int>(rows.size()); ++h) {
      uint32_t color = 0;
      if (!c->ArrayHours()[h]->Check是否绘制后隔线(color)) continue;
      p.setPen(QPen(TColorToQColor(static_cast<int>(color)), 1));
      // The line lies on the last pixel above the next row: if that row starts at 120, it is drawn
      // at 119.
      const int y = rows[h + 1].Top - 1;
      p.drawLine(0, y, width(), y);
    }
  }

private:
  TScrb *FScrb;
};
}  // namespace individual_chart

// FNumH and the table are set first because each new cell registers itself through them. The line
// widget is created before the cells, which puts it beneath them. Without a calendar the grid
// stays empty.
void TScrb::图表构建() {
  PlaceInPanel();
  const TCalen *c = individual_chart::Calen();
  FNumH = c ? c->NUM_H() : 0;
  FDAHArray_Pic.assign(c ? static_cast<size_t>(c->NUM_D()) * FNumH : 0, nullptr);
  FPaintBox = new individual_chart::TBreakLines(this);
  FPaintBox->setGeometry(0, 0, width(), height());
  FPaintBox->show();
  if (!c) return;
  for (int8_t d : Tab()->VisibleDayArray)
    for (int h = 0; h < FNumH; ++h)
      if (c->ArrayDHours()[d][h]->Work()) new TPic(this, d, h);
  FDragHandlersOn = false;
  // The course view gets no drag handlers.
  if (ViewDIM() != TDim::科) {
    for (TPic *p : FPics) FDrag->Attach(p);
    FDragHandlersOn = true;
  }
}

// The drag is ended while its cells still exist. Deleting a cell removes it from FPics, which is
// what lets the loop finish.
void TScrb::图表销毁() {
  FDrag->Abort();
  // Cells are freed below: the selection must not keep them.
  FSelection.clear();
  while (!FPics.empty()) delete FPics.back();
  delete FPaintBox;
  FPaintBox = nullptr;
  std::fill(FDAHArray_Pic.begin(), FDAHArray_Pic.end(), nullptr);
  FDragHandlersOn = false;
}

void TScrb::图表内容Get() {
  for (TPic *p : FPics) p->图表内容Get();
  // Puts back the drag handlers that 图表内容Clear removed; the flag keeps a cell from being attached
  // twice.
  if (!FDragHandlersOn && (ViewDIM() == TDim::班 || ViewDIM() == TDim::师)) {
    for (TPic *p : FPics) FDrag->Attach(p);
    FDragHandlersOn = true;
  }
}

void TScrb::图表内容Clear() {
  for (TPic *p : FPics) p->图表内容Clear();
  if (FDragHandlersOn && (ViewDIM() == TDim::班 || ViewDIM() == TDim::师)) {
    // A running drag ends before its cells are detached.
    FDrag->Abort();
    for (TPic *p : FPics) FDrag->Detach(p);
    FDragHandlersOn = false;
  }
}

// Day-periods without a cell, such as hidden days, are skipped.
void TScrb::刷新指定区域(const std::vector<TDH> &DHs) {
  for (const TDH &dh : DHs)
    if (TPic *p = PicAt(dh.d, dh.h)) p->图表内容ClearAndGet();
}

void TScrb::BuildPicMenu(TPic *Pic) {
  BuildCellMenu(FForm->pm分表, FForm, &TStudioForm::F分表Scrb, ViewDIM(), MergeCellAbouts(Pic->FAbouts));
}

// With Ctrl the cell is toggled and the others stay; without it, this cell becomes the whole
// selection. Just the cells whose state may have changed are repainted.
void TScrb::PicClicked(TPic *Pic, bool Ctrl) {
  std::vector<TPic *> changed{Pic};
  if (Ctrl) {
    if (Pic->Selected()) std::erase(FSelection, Pic);
    else FSelection.push_back(Pic);
  } else {
    if (!Pic->Selected()) FSelection.push_back(Pic);
    // Walks a copy, because the loop removes cells from FSelection.
    for (TPic *p : std::vector<TPic *>(FSelection))
      if (p != Pic) {
        std::erase(FSelection, p);
        changed.push_back(p);
      }
  }
  for (TPic *p : changed) p->update();
  // Gives the grid the keyboard, so that Delete and Backspace reach keyPressEvent.
  setFocus(Qt::MouseFocusReason);
}

void TScrb::SelectAll() {
  for (TPic *p : FPics)
    if (!p->Selected()) {
      FSelection.push_back(p);
      p->update();
    }
}

// The selection is emptied before the repaints are requested, so the cells find themselves
// unselected.
void TScrb::SelectNone() {
  std::vector<TPic *> was;
  was.swap(FSelection);
  for (TPic *p : was) p->update();
}

namespace individual_chart {
// Collects the pieces first and changes them afterwards, so each is handled once: two selected
// cells of one piece lead to a single Fix. Cells without a piece, or already in the wanted state,
// are skipped.
void FixSelection(const std::vector<TPic *> &selection, bool lock) {
  std::vector<TParket *> pieces;
  std::vector<TPic *> cells;
  for (TPic *p : selection) {
    TParketBanHour *b = p->Bellet();
    if (!b || b->FParket->FFixed == lock) continue;
    AddDistinct(pieces, b->FParket);
    cells.push_back(p);
  }
  for (TParket *piece : pieces) lock ? piece->Fix() : piece->UnFix();
  // Every cell of a piece shows the mark, also those outside the selection.
  for (TPic *p : cells) p->update();
  // The grid is reached through one of the cells, which is why an empty list must be ruled out
  // first.
  if (!pieces.empty() && !cells.empty())
    for (TPic *p : cells.front()->Scrb()->Pics())
      if (TParketBanHour *b = p->Bellet(); b && std::find(pieces.begin(), pieces.end(), b->FParket) != pieces.end())
        p->update();
}
}  // namespace individual_chart

void TScrb::SelectionFix() { individual_chart::FixSelection(FSelection, true); }
void TScrb::SelectionUnFix() { individual_chart::FixSelection(FSelection, false); }

// Other keys go to the base class, which leaves them for the parent widget.
void TScrb::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
    UnSettleSelection();
    return;
  }
  QWidget::keyPressEvent(e);
}

// Header strips

TPicXDay::TPicXDay(TScrbX *Owner, int d) : QWidget(Owner), FD(static_cast<int8_t>(d)), FScrbX(Owner) {
  // Uses the same day widths as the cells, so each header stands exactly above its column.
  const TLeftWidth lw = Owner->Form()->F分表DALeftWidths.at(d);
  setGeometry(lw.Left, 0, lw.Width, 41);
  setFont(UIFont(u"宋体"_s, 9));
  Owner->FPics.push_back(this);
  show();
}

// Leaving the owner's list here is what ends the delete loop in 图表销毁.
TPicXDay::~TPicXDay() { std::erase(FScrbX->FPics, this); }

void TPicXDay::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), TColorToQColor(KBackColor));
  p.setFont(UIFont(u"宋体"_s, 9));
  individual_chart::DrawBandText(p, rect(), individual_chart::Calen()->ArrayDays()[FD]->Title, KBackColor);
  if (FCursorEntered) {
    p.setBrush(Qt::NoBrush);
    p.setPen(TColorToQColor(KBlue));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TPicXDay::enterEvent(QEnterEvent *) {
  FCursorEntered = true;
  update();
}
void TPicXDay::leaveEvent(QEvent *) {
  FCursorEntered = false;
  update();
}

TScrbX::TScrbX(TStudioForm *Form) : QWidget(Form->pl课表), FForm(Form) {
  setObjectName(u"分表ScrbX"_s);
  FForm->F分表ScrbX = this;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  图表构建();
  show();
}

TScrbX::~TScrbX() {
  图表销毁();
  if (FForm->F分表ScrbX == this) FForm->F分表ScrbX = nullptr;
}

// Left edge and width follow the same sums as TScrb::PlaceInPanel; change them together, or
// headers and columns drift apart.
void TScrbX::PanelResized() {
  const QWidget *pl = FForm->pl课表;
  setGeometry(60, 0, std::max(0, pl->width() - FForm->GetStudioTab()->分表辅助区宽度 - 60), 41);
}

void TScrbX::图表构建() {
  PanelResized();
  for (int8_t d : FForm->GetStudioTab()->VisibleDayArray) new TPicXDay(this, d);
}

void TScrbX::图表销毁() {
  while (!FPics.empty()) delete FPics.back();
}

TPicYHour::TPicYHour(TScrbY *Owner, int h) : QWidget(Owner), FH(static_cast<int8_t>(h)), FScrbY(Owner) {
  // Shares the row heights of the cells, so each period label stands beside its row.
  const TTopHeight th = Owner->Form()->F分表HATopHeights.at(h);
  setGeometry(0, th.Top, 60, th.Height);
  setFont(UIFont(u"宋体"_s, 9));
  Owner->FPics.push_back(this);
  show();
}

TPicYHour::~TPicYHour() { std::erase(FScrbY->FPics, this); }

void TPicYHour::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), TColorToQColor(KBackColor));
  p.setFont(UIFont(u"宋体"_s, 9));
  individual_chart::DrawBandText(p, rect(), individual_chart::Calen()->ArrayHours()[FH]->ID(), KBackColor);
  if (FCursorEntered) {
    p.setBrush(Qt::NoBrush);
    p.setPen(TColorToQColor(KBlue));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
  }
}

void TPicYHour::enterEvent(QEnterEvent *) {
  FCursorEntered = true;
  update();
}
void TPicYHour::leaveEvent(QEvent *) {
  FCursorEntered = false;
  update();
}

TScrbY::TScrbY(TStudioForm *Form) : QWidget(Form->pl课表), FForm(Form) {
  setObjectName(u"分表ScrbY"_s);
  FForm->F分表ScrbY = this;
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  图表构建();
  show();
}

TScrbY::~TScrbY() {
  图表销毁();
  if (FForm->F分表ScrbY == this) FForm->F分表ScrbY = nullptr;
}

void TScrbY::PanelResized() {
  const QWidget *pl = FForm->pl课表;
  // Starts at 41, level with the grid, and fills the corner's width of 60 that both other widgets
  // leave free.
  setGeometry(0, 41, 60, std::max(0, pl->height() - 41));
}

void TScrbY::图表构建() {
  PanelResized();
  const TCalen *c = individual_chart::Calen();
  // Every period gets a label, also one without a working cell in its row; without a calendar
  // there are none.
  for (int h = 0; c && h < c->NUM_H(); ++h) new TPicYHour(this, h);
}

void TScrbY::图表销毁() {
  while (!FPics.empty()) delete FPics.back();
}

}  // namespace 分表
