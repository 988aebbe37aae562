/*
 * Draws the strip at the right of the chart panel: small timetables of the objects related to the
 * one being viewed, and a large timetable laid over them during a drag. TScrbAssist gets the
 * related objects from GetKithObjs and creates one TPicAssistMN per slot; these enter themselves
 * in its lists and leave them when deleted. A drag start adds one TPicAssistZQ, which the drag end
 * deletes. Cell text is copied from the model into the widgets, so a repaint alone does not show a
 * model change.
 */
#include "workspace/side_area.h"

#include <QFrame>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "shell/ui_helpers.h"
#include "workspace/individual_chart.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace 分表 {

namespace side_area {
const TCalen *Calen() { return GInst ? GInst->FCalen : nullptr; }

void AddOnce(std::vector<TCBTRObj> &list, const TCBTRObj &o) {
  if (std::find(list.begin(), list.end(), o) == list.end()) list.push_back(o);
}

// Rounds halves to the even neighbour.
int RoundHalfEven(double v) { return static_cast<int>(std::nearbyint(v)); }

// Qt centres horizontally; the vertical shift is half the spare height, so an 11-pixel text in a
// 13-pixel rect moves down 1. A text taller than its rect gets a negative shift and sticks out at
// both ends.
void DrawCentred(QPainter &p, const QRect &rect, const QString &text) {
  if (text.isEmpty()) return;
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextExpandTabs;
  const QRect need = p.boundingRect(rect, flags, text);
  p.drawText(rect.translated(0, (rect.height() - need.height()) >> 1), flags, text);
}

// Tries the casts in turn to find the kind of o. A missing cell or an object of no matching kind
// gives an empty text, which the painters show as free.
TPicText CellTextOf(const TCBTRObj &o, int d, int h, bool simplest) {
  if (TBan *b = CBTRAs<TBan>(o)) {
    TBanDHour *c = b->FArrayDHours[d][h];
    return c ? (simplest ? c->GetPicTextSimplest() : c->GetPicText_()) : TPicText{};
  }
  if (TTeacher *t = CBTRAs<TTeacher>(o)) {
    TTeacherDHour *c = t->FArrayDHours[d][h];
    return c ? (simplest ? c->GetPicTextSimplest() : c->GetPicText()) : TPicText{};
  }
  if (TRes *r = CBTRAs<TRes>(o)) {
    TResDHour *c = r->FArrayDHours[d][h];
    return c ? (simplest ? c->GetPicTextSimplest() : c->GetPicText()) : TPicText{};
  }
  return {};
}
}  // namespace side_area


namespace side_area {
// The address is the key in FKithMNs_Pic, so lookups go by identity, not by name.
const void *KeyOf(const TCBTRObj &o) {
  return std::visit([](auto p) -> const void * {
    if constexpr (std::is_same_v<decltype(p), std::monostate>) return nullptr;
    else return p;
  }, o);
}
}  // namespace side_area

// Order is that of first appearance and later decides who gets a slot. A class whose first element
// has teacher A and venue R, and whose second has teacher B and R again, gives A, R, B.
std::vector<TCBTRObj> GetKithObjs(const TCBTRObj &Obj) {
  std::vector<TCBTRObj> r;
  if (TBan *b = CBTRAs<TBan>(Obj)) {
    for (TElem *e : b->Elems()) {
      for (TTeacher *t : e->Teachers()) side_area::AddOnce(r, t);
      for (const TElem::TResNeed &rn : e->ResNeeds()) side_area::AddOnce(r, rn.first);
    }
  } else if (TTeacher *t = CBTRAs<TTeacher>(Obj)) {
    for (TElem *e : t->Elems()) {
      for (TBan *c : e->Bans()) side_area::AddOnce(r, c);
      for (const TElem::TResNeed &rn : e->ResNeeds()) side_area::AddOnce(r, rn.first);
    }
  } else if (TRes *v = CBTRAs<TRes>(Obj)) {
    for (TElem *e : v->Elems()) {
      for (TBan *c : e->Bans()) side_area::AddOnce(r, c);
      for (TTeacher *tt : e->Teachers()) side_area::AddOnce(r, tt);
    }
  }
  return r;
}

// Nil or another kind ends in ZoRaise under the caller's routine name, so a blank slot must be
// ruled out before asking for its dimension.
int KithDIMOf(const TCBTRObj &Obj, const QString &Routine) {
  if (CBTRAs<TBan>(Obj)) return 1;
  if (CBTRAs<TTeacher>(Obj)) return 2;
  if (CBTRAs<TRes>(Obj)) return 3;
  ZoRaise(Routine);
}

// TPicAssistMN

TPicAssistMN::TPicAssistMN(TScrbAssist *Owner, const TCBTRObj &Kith)
    : QWidget(Owner->Inner()), FKith(Kith), FScrb(Owner) {
  // The slot number is the count before this widget joins the list, so creation order fixes the
  // position: with 3 columns, slot 7 goes to row 2, column 1, counted from 0.
  const int k = static_cast<int>(Owner->FPicMNs.size());
  Owner->FPicMNs.push_back(this);
  TStudioTab *tab = Owner->Tab();
  const int c = std::max(1, tab->辅助小表显示栏数);
  FBr = k / c;
  FBc = k % c;
  setGeometry((Owner->FPicMNWidth + 1) * FBc, (Owner->FPicMNHeight + 1) * FBr, Owner->FPicMNWidth,
              Owner->FPicMNHeight);
  const TCalen *cal = side_area::Calen();
  FNumD = cal ? cal->NUM_D() : 0;
  FNumH = cal ? cal->NUM_H() : 0;
  const int weeks = cal ? cal->NUM_W() : 1;
  const int U = tab->辅助小小列宽;
  FRectHead = QRect(1, 1, tab->辅助小表宽度 - 1, 13);
  FRectAngle = QRect(1, 15, U, 13);
  F日次横条上边线Y = 14;
  FDArray_Left.assign(FNumD, 0);
  FRectDArray.assign(FNumD, {});
  FHArray_Top.assign(FNumH, 0);
  FRectHArray.assign(FNumH, {});
  // Cells are stored flat, day by day, with the week in front for the week parts. With 7 days and
  // 8 periods, week 1, day 2, period 3 is (1 * 7 + 2) * 8 + 3 = 75. Filling and painting must use
  // the same formula.
  FRectDAHArray.assign(static_cast<size_t>(FNumD) * FNumH, {});
  FRectWADAHArray.assign(static_cast<size_t>(weeks) * FNumD * FNumH, {});
  FDAHAText.assign(static_cast<size_t>(FNumD) * FNumH, {});
  // Halves go to the even number: a width of 25 over two weeks gives parts of 12, one of 27 gives
  // parts of 14.
  const int partWidth = side_area::RoundHalfEven(static_cast<double>(U) / weeks);
  for (int h = 0; h < FNumH; ++h) {
    FHArray_Top[h] = 14 * h + 29;
    FRectHArray[h] = QRect(1, 14 * h + 29, U, 13);
  }
  // Columns are placed by day number, not by rank among the visible days: with U = 20, day 2 has
  // its line at 63 and its cells from 64. Hidden days keep empty rects.
  for (int8_t d : tab->VisibleDayArray) {
    const int left = (U + 1) * (d + 1) + 1;
    FDArray_Left[d] = (U + 1) * (d + 1);
    FRectDArray[d] = QRect(left, 15, U, 13);
    for (int h = 0; h < FNumH; ++h) {
      FRectDAHArray[static_cast<size_t>(d) * FNumH + h] = QRect(left, 14 * h + 29, U, 13);
      for (int w = 0; w < weeks; ++w)
        FRectWADAHArray[(static_cast<size_t>(w) * FNumD + d) * FNumH + h] =
            QRect(partWidth * w + left, 14 * h + 29, partWidth, 13);
    }
  }
  setCursor(Qt::ArrowCursor);
  // A slot without an object stays out of the map and is shown as a blank grid.
  if (!CBTRIsNil(FKith)) {
    Owner->FKithMNs_Pic.insert(side_area::KeyOf(FKith), this);
    图表内容Get();
  }
  show();
}

// The map entry goes just when it still points at this widget. Leaving FPicMNs here is what lets
// the loop in 迷你图表销毁 come to an end.
TPicAssistMN::~TPicAssistMN() {
  if (!CBTRIsNil(FKith) && FScrb->FKithMNs_Pic.value(side_area::KeyOf(FKith)) == this)
    FScrb->FKithMNs_Pic.remove(side_area::KeyOf(FKith));
  std::erase(FScrb->FPicMNs, this);
}

int TPicAssistMN::KithDIM() const { return KithDIMOf(FKith, u"TPicAssistMN.GetKithDIM"_s); }

// Copies the text of the working cells from the model; the others keep their empty text. Callers
// pass over blank slots, which have no object to read.
void TPicAssistMN::图表内容Get() {
  FHeadText = CBTRNameOf(FKith);
  const TCalen *cal = side_area::Calen();
  for (int8_t d : FScrb->Tab()->VisibleDayArray)
    for (int h = 0; h < FNumH; ++h)
      if (cal->ArrayDHours()[d][h]->Work())
        FDAHAText[static_cast<size_t>(d) * FNumH + h] = side_area::CellTextOf(FKith, d, h, true);
  update();
}

void TPicAssistMN::图表内容Clear() {
  const TCalen *cal = side_area::Calen();
  for (int8_t d : FScrb->Tab()->VisibleDayArray)
    for (int h = 0; h < FNumH; ++h)
      if (cal->ArrayDHours()[d][h]->Work()) FDAHAText[static_cast<size_t>(d) * FNumH + h].clear();
  FHeadText.clear();
  update();
}

void TPicAssistMN::图表内容ClearAndGet() {
  图表内容Clear();
  图表内容Get();
}

// Paints in layers, fills first, then grid lines, then text, so that no fill covers a line or a
// letter.
void TPicAssistMN::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QColor H = TColorToQColor(FCursorEntered ? KMiniHeadHot : KBackColor);
  p.fillRect(rect(), TColorToQColor(KBackColor));
  p.fillRect(FRectHead, H);
  p.fillRect(FRectAngle, H);
  const TCalen *cal = side_area::Calen();
  const std::vector<int8_t> &days = FScrb->Tab()->VisibleDayArray;
  for (int8_t d : days) p.fillRect(FRectDArray[d], H);
  for (int h = 0; h < FNumH; ++h) p.fillRect(FRectHArray[h], H);
  const QColor empty = TColorToQColor(FCursorEntered ? KFreeColor : KBackColor);
  const int weeks = cal->NUM_W();
  for (int8_t d : days)
    for (int h = 0; h < FNumH; ++h) {
      const size_t i = static_cast<size_t>(d) * FNumH + h;
      if (!cal->ArrayDHours()[d][h]->Work()) {
        p.fillRect(FRectDAHArray[i], H);
        continue;
      }
      const TPicText &t = FDAHAText[i];
      if (CBTRIsNil(FKith) || t.empty()) {
        p.fillRect(FRectDAHArray[i], empty);
      } else if (t.size() == 1) {
        // A single text stands for the whole cell and fills its full width; several texts are
        // painted week by week in the part rects. An empty Main counts as free.
        p.fillRect(FRectDAHArray[i], t[0].Main.isEmpty() ? empty : TColorToQColor(KBusyColor));
      } else {
        for (int w = 0; w < weeks && w < static_cast<int>(t.size()); ++w)
          p.fillRect(FRectWADAHArray[(static_cast<size_t>(w) * FNumD + d) * FNumH + h],
                     t[w].Main.isEmpty() ? empty : TColorToQColor(KBusyColor));
      }
    }
  p.setBrush(Qt::NoBrush);
  p.setPen(FCursorEntered ? QColor(Qt::blue) : TColorToQColor(KBackColor));
  // A one-pixel outline reaches one pixel beyond the rect's width and height, so the rect is
  // shrunk to keep the right and bottom edges visible.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  p.setPen(TColorToQColor(KBusyColor));
  p.drawLine(1, 14, width() - 1, 14);
  for (int h = 0; h < FNumH; ++h) p.drawLine(1, FHArray_Top[h], width() - 1, FHArray_Top[h]);
  for (int8_t d : days) p.drawLine(FDArray_Left[d], 15, FDArray_Left[d], height() - 1);
  p.setPen(Qt::black);
  p.setFont(UIFont(u"宋体"_s, 8));
  side_area::DrawCentred(p, FRectHead, FHeadText);
  p.setFont(UIFont(u"宋体"_s, 7));
  for (int8_t d : days) side_area::DrawCentred(p, FRectDArray[d], cal->ArrayDays()[d]->ID);
  for (int h = 0; h < FNumH; ++h) side_area::DrawCentred(p, FRectHArray[h], cal->ArrayHours()[h]->ID());
  // Blank slots stop here, with headings and grid but no cell text.
  if (CBTRIsNil(FKith)) return;
  for (int8_t d : days)
    for (int h = 0; h < FNumH; ++h) {
      const size_t i = static_cast<size_t>(d) * FNumH + h;
      const TPicText &t = FDAHAText[i];
      if (t.size() == 1) {
        p.setFont(UIFont(u"宋体"_s, 8));
        side_area::DrawCentred(p, FRectDAHArray[i], t[0].Main);
      } else {
        p.setFont(UIFont(u"宋体"_s, 7));
        for (int w = 0; w < weeks && w < static_cast<int>(t.size()); ++w)
          side_area::DrawCentred(p, FRectWADAHArray[(static_cast<size_t>(w) * FNumD + d) * FNumH + h], t[w].Main);
      }
    }
}

void TPicAssistMN::enterEvent(QEnterEvent *) {
  FCursorEntered = true;
  setCursor(Qt::PointingHandCursor);
  update();
}

void TPicAssistMN::leaveEvent(QEvent *) {
  FCursorEntered = false;
  setCursor(Qt::ArrowCursor);
  update();
}

void TPicAssistMN::mousePressEvent(QMouseEvent *) { FScrb->setFocus(Qt::MouseFocusReason); }

void TPicAssistMN::mouseDoubleClickEvent(QMouseEvent *) {
  if (CBTRIsNil(FKith)) return;
  // The switch rebuilds the side area, this timetable included: it runs after the
  // event has been handled.
  QPointer<TStudioTab> tab = FScrb->Tab();
  // The lambda gets copies because this widget may be deleted before it runs; the QPointer covers
  // the tab going away as well.
  const TCBTRObj kith = FKith;
  const TDim dim = KithDIM() == 1 ? TDim::班 : KithDIM() == 2 ? TDim::师 : TDim::资;
  QTimer::singleShot(0, tab.data(), [tab, kith, dim] {
    if (tab) tab->课表视图Go(TViewKind::分详, dim, kith);
  });
}

// TPicAssistZQ

TPicAssistZQ::TPicAssistZQ(TScrbAssist *Owner, const TCBTRObj &Kith, TDH 激动DH)
    : QWidget(Owner), FKith(Kith), F激动DH(激动DH), FScrb(Owner) {
  // Registering here is how a later drag start sees that a chart is already up. The parent is the
  // scroll area, not its inner widget, so the chart does not move when the small timetables
  // scroll.
  Owner->FPicZQing = this;
  Owner->FKithZQing = Kith;
  setGeometry(0, 0, Owner->width(), Owner->height());
  const TCalen *cal = side_area::Calen();
  const int numD = cal->NUM_D();
  FNumH = cal->NUM_H();
  const int weeks = cal->NUM_W();
  const std::vector<int8_t> &days = Owner->Tab()->VisibleDayArray;
  FDALeftWidths.assign(numD, {});
  FDAW01LeftWidths.assign(numD, {});
  const int n = static_cast<int>(days.size());
  if (n > 0) {
    // Takes off 20 pixels for the period labels and one between columns, then hands leftover
    // pixels to the leftmost days. A width of 300 with 7 days leaves 274: 39 for each day and 1
    // over, so the first column is 40 wide.
    const int room = width() - 20 - (n - 1);
    const int w = room / n;
    int extra = room - n * w;
    int left = 20;
    for (int8_t d : days) {
      const int width = w + (extra > 0 ? 1 : 0);
      if (extra > 0) --extra;
      FDALeftWidths[d] = {left, width};
      // The first week takes the odd pixel: 39 splits into 20 and 19.
      const int half = width - width / 2;
      FDAW01LeftWidths[d] = {TLeftWidth{left, half}, TLeftWidth{left + half, width - half}};
      left += width + 1;
    }
  }
  FHATopHeights = CalcPeriodRows(Owner->Form()->pl课表->height(), FNumH);
  FHAMainSubTopHeights.assign(FNumH, {});
  for (int h = 0; h < FNumH; ++h) {
    // Moves the rows below the head text (0 to 20) and the day titles (21 to 41).
    FHATopHeights[h].Top += 41;
    // The main band is 60 percent of the row, rounded up, and the sub band is the remainder, so
    // they always add up to the row: 33 gives 20 and 13.
    const int main = static_cast<int>(std::ceil(FHATopHeights[h].Height * 0.6));
    FHAMainSubTopHeights[h].Main = {FHATopHeights[h].Top, main};
    FHAMainSubTopHeights[h].Sub = {FHATopHeights[h].Top + main, FHATopHeights[h].Height - main};
  }
  (void)weeks;
  FHeadText = CBTRNameOf(Kith);
  FDAHAText.assign(static_cast<size_t>(numD) * FNumH, {});
  // The text is read once, here; repaints reuse it for as long as the chart lives.
  for (int8_t d : days)
    for (int h = 0; h < FNumH; ++h)
      if (cal->ArrayDHours()[d][h]->Work())
        FDAHAText[static_cast<size_t>(d) * FNumH + h] = side_area::CellTextOf(Kith, d, h, false);
  raise();
  show();
}

// Resets the owner's pointer, so the owner can simply delete the chart and a later drag can build
// a new one.
TPicAssistZQ::~TPicAssistZQ() {
  if (FScrb->FPicZQing == this) {
    FScrb->FPicZQing = nullptr;
    FScrb->FKithZQing = TCBTRObj();
  }
}

int TPicAssistZQ::KithDIM() const { return KithDIMOf(FKith, u"TPicAssistZQ.GetKithDIM"_s); }

void TPicAssistZQ::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const QColor back = TColorToQColor(KBackColor);
  p.fillRect(rect(), back);
  const TCalen *cal = side_area::Calen();
  const std::vector<int8_t> &days = FScrb->Tab()->VisibleDayArray;
  const int weeks = cal->NUM_W();
  p.setPen(Qt::black);
  p.setFont(UIFont(u"宋体"_s, 11, true));
  side_area::DrawCentred(p, QRect(0, 0, width(), 20), FHeadText);
  p.setFont(UIFont(u"宋体"_s, 10));
  for (int8_t d : days)
    side_area::DrawCentred(p, QRect(FDALeftWidths[d].Left, 21, FDALeftWidths[d].Width, 20), cal->ArrayDays()[d]->Title);
  for (int h = 0; h < FNumH; ++h)
    side_area::DrawCentred(p, QRect(0, FHATopHeights[h].Top, 20, FHATopHeights[h].Height), cal->ArrayHours()[h]->ID());
  for (int8_t d : days)
    for (int h = 0; h < FNumH; ++h) {
      if (!cal->ArrayDHours()[d][h]->Work()) continue;
      const TPicText &t = FDAHAText[static_cast<size_t>(d) * FNumH + h];
      // The period the dragged item came from: blue when busy, while a free cell keeps the free
      // colour.
      const bool hot = F激动DH.d == d && F激动DH.h == h;
      // The text of each week's cell takes the ink that reads on that cell's fill.
      std::array<QColor, 2> ink{};
      for (int w = 0; w < weeks; ++w) {
        const TLeftWidth lw = weeks == 2 ? FDAW01LeftWidths[d][w] : FDALeftWidths[d];
        // With fewer texts than weeks the last one is repeated: one text over two weeks fills both
        // halves alike, so ink[0] suits the whole cell below.
        const QString main = t.empty() ? QString() : t[std::min<size_t>(w, t.size() - 1)].Main;
        const TColor fill = main.isEmpty() ? KFreeColor : hot ? KBlue : KBusyColor;
        p.fillRect(QRect(lw.Left, FHATopHeights[h].Top, lw.Width, FHATopHeights[h].Height), TColorToQColor(fill));
        if (w < 2) ink[w] = TColorToQColor(chart_cells::ReadableInkOn(fill));
      }
      const TMainSub<TTopHeight> &bands = FHAMainSubTopHeights[h];
      if (t.size() == 1) {
        const TLeftWidth lw = FDALeftWidths[d];
        p.setPen(ink[0]);
        p.setFont(UIFont(u"宋体"_s, 10));
        side_area::DrawCentred(p, QRect(lw.Left, bands.Main.Top, lw.Width, bands.Main.Height), t[0].Main);
        p.setFont(UIFont(u"楷体"_s, 10));
        side_area::DrawCentred(p, QRect(lw.Left, bands.Sub.Top, lw.Width, bands.Sub.Height), t[0].Sub);
      } else {
        for (int w = 0; w < 2 && w < static_cast<int>(t.size()); ++w) {
          const TLeftWidth lw = FDAW01LeftWidths[d][w];
          p.setPen(ink[w]);
          p.setFont(UIFont(u"宋体"_s, 9));
          side_area::DrawCentred(p, QRect(lw.Left, bands.Main.Top, lw.Width, bands.Main.Height), t[w].Main);
          p.setFont(UIFont(u"楷体"_s, 9));
          side_area::DrawCentred(p, QRect(lw.Left, bands.Sub.Top, lw.Width, bands.Sub.Height), t[w].Sub);
        }
      }
    }
  // Stops before the last period, because a separator lies one pixel above the top of the next
  // one.
  for (int h = 0; h + 1 < FNumH; ++h) {
    uint32_t color = 0;
    if (!cal->ArrayHours()[h]->Check是否绘制后隔线(color)) continue;
    p.setPen(TColorToQColor(static_cast<int>(color)));
    const int y = FHATopHeights[h + 1].Top - 1;
    p.drawLine(0, y, width(), y);
  }
}

// TScrbAssist

TScrbAssist::TScrbAssist(TStudioForm *Form) : QScrollArea(Form->pl课表), FForm(Form) {
  setObjectName(u"分表ScrbAssist"_s);
  FForm->F分表ScrbAssist = this;
  setFrameShape(QFrame::NoFrame);
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, TColorToQColor(KBackColor));
  setPalette(pal);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::ClickFocus);
  auto *inner = new QWidget;
  inner->setAutoFillBackground(true);
  inner->setPalette(pal);
  setWidget(inner);
  PanelResized();
  const TCalen *cal = side_area::Calen();
  // Both sizes must be set before 迷你图表构建, since the small timetables read them in their
  // constructor. The height is 14 per period plus 29 for the headings: 8 periods give 141.
  FPicMNWidth = Tab()->辅助小表宽度;
  FPicMNHeight = 14 * (cal ? cal->NUM_H() : 0) + 29;
  迷你图表构建();
  show();
}

// The charts are deleted here rather than left to the base class, because their destructors reach
// into this object's lists, which would be gone by then.
TScrbAssist::~TScrbAssist() {
  delete FPicZQing;
  迷你图表销毁();
  if (FForm->F分表ScrbAssist == this) FForm->F分表ScrbAssist = nullptr;
}

TStudioTab *TScrbAssist::Tab() const { return FForm->GetStudioTab(); }

TPicAssistMN *TScrbAssist::KithMNs_Pic(const TCBTRObj &Kith) const {
  return CBTRIsNil(Kith) ? nullptr : FKithMNs_Pic.value(side_area::KeyOf(Kith), nullptr);
}

// Docks the area to the panel's right edge at full height and stretches an open large chart over
// it.
void TScrbAssist::PanelResized() {
  const QWidget *pl = FForm->pl课表;
  const int A = Tab()->分表辅助区宽度;
  setGeometry(pl->width() - A, 0, A, pl->height());
  if (FPicZQing) FPicZQing->setGeometry(0, 0, width(), height());
}

void TScrbAssist::RepaintChart() {
  for (TPicAssistMN *m : FPicMNs) m->update();
  if (FPicZQing) FPicZQing->update();
}

// Creates a fixed number of slots: surplus related objects get none, and missing ones leave
// blanks. The test for c == 0 also guards the division. An earlier set must be destroyed first,
// because slot numbers continue from the size of FPicMNs.
void TScrbAssist::迷你图表构建() {
  const int c = Tab()->辅助小表显示栏数;
  const TCBTRObj obj = Tab()->SVI.GetViewDIMObj();
  if (c == 0 || CBTRIsNil(obj)) return;
  FKithMNs = GetKithObjs(obj);
  // Rounds up: 10 slots in 4 columns would need (10 + 3) / 4 = 3 rows.
  const int rows = (KMiniTimetableCount + c - 1) / c;
  widget()->resize(c * (FPicMNWidth + 1), rows * (FPicMNHeight + 1));
  for (int k = 0; k < KMiniTimetableCount; ++k)
    new TPicAssistMN(this, k < static_cast<int>(FKithMNs.size()) ? FKithMNs[k] : TCBTRObj());
}

void TScrbAssist::迷你图表销毁() {
  // Once built, the timetables are freed whatever the view shows now: the object may
  // already have changed.
  while (!FPicMNs.empty()) delete FPicMNs.back();
  FKithMNs.clear();
  FKithMNs_Pic.clear();
}

void TScrbAssist::迷你图表内容Get() {
  for (TPicAssistMN *m : FPicMNs)
    if (!CBTRIsNil(m->Kith())) m->图表内容Get();
}

void TScrbAssist::迷你图表内容Clear() {
  for (TPicAssistMN *m : FPicMNs)
    if (!CBTRIsNil(m->Kith())) m->图表内容Clear();
}

// Shows the first object tied to the dragged item: a teacher in the class view, a class in the
// teacher view. The venue view collects none and shows nothing.
void TScrbAssist::try增强大图构建On分表PicDragStart() {
  const TDragingInfo &di = FForm->FDragingInfo;
  auto *pic = static_cast<TPic *>(di.PicObj);
  if (!pic || FPicZQing) return;
  // Cleared after the check above, so a repeated start keeps the list; a non-empty list tells the
  // drag end that there is a chart to remove.
  FKithZQs.clear();
  const TViewDim dim = Tab()->SVI.ViewDIM;
  if (dim == TDim::班) {
    if (TBanDHour *b = pic->Bellite())
      for (TTeacher *t : b->Get相关Teachers()) FKithZQs.push_back(t);
  } else if (dim == TDim::师) {
    if (TTeacherDHour *t = pic->Tellite())
      for (TBan *b : t->Get相关Bans()) FKithZQs.push_back(b);
  }
  if (FKithZQs.empty()) return;
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  new TPicAssistZQ(this, FKithZQs.front(), pic->GetDH());
}

// Does nothing when the drag start built no chart. Otherwise the chart's destructor resets
// FPicZQing, and the scroll bar hidden at the start returns.
void TScrbAssist::try增强大图销毁On分表PicDragEnd() {
  if (FKithZQs.empty()) return;
  delete FPicZQing;
  FKithZQs.clear();
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TScrbAssist::wheelEvent(QWheelEvent *e) {
  // One notch forward scrolls up, one backward down, 20 pixels each.
  QScrollBar *bar = verticalScrollBar();
  const int dy = e->angleDelta().y();
  // A purely horizontal wheel movement leaves the bar where it is.
  if (dy == 0) return;
  bar->setValue(bar->value() + (dy > 0 ? -20 : 20));
  e->accept();
}

void TScrbAssist::mousePressEvent(QMouseEvent *e) {
  setFocus(Qt::MouseFocusReason);
  QScrollArea::mousePressEvent(e);
}

}  // namespace 分表
