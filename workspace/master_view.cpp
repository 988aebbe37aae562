/*
 * Shows the timetable as a scrolled grid, a row per object and a column per period of the visible
 * days, with strips of heads above and at the left. TScrb lays out rows, columns and a light
 * TPicAgent per working cell, then makes a TPic control where the view scrolls. Selection
 * therefore lives in the agents, while a TPic loads its lessons, paints them and hands mouse
 * events back to TScrb. The strips follow the grid's scroll bars. Agents point into the row and
 * column lists, so a chart is taken down as a whole before another is built.
 */
#include "workspace/master_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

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
#include "workspace/hand_move.h"
#include "workspace/studio_form.h"
#include "workspace/studio_layout.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace 总表 {

namespace master_view {
// Nil while there is no GInst. 图表构建 then counts no periods and makes no columns, so the agents and
// cells, which use the result unchecked, do not come into being.
const TCalen *Calen() { return GInst ? GInst->FCalen : nullptr; }

// Keeps the order of first appearance, so a piece covering several selected cells is handled once.
template <class T>
void AddDistinct(std::vector<T *> &list, T *p) {
  if (std::find(list.begin(), list.end(), p) == list.end()) list.push_back(p);
}

// Centred horizontally, moved down by half the room the text leaves, on an opaque
// background of the fill, in the ink that reads on it; several lines when the text has
// line breaks, each cut with "…" where it is wider than the rectangle (the cell's
// tool-tip then holds it whole).
void DrawCellText(QPainter &p, const QRect &rect, const QString &text, TColor fill) {
  if (text.isEmpty()) return;
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs;
  const QString shown = chart_cells::FittedCellText(p.fontMetrics(), text, rect.width());
  const QRect need = p.boundingRect(rect, flags, shown);
  QRect r = rect;
  // A 12-pixel text in a 20-pixel rectangle moves down by (20 - 12) / 2 = 4.
  r.translate(0, (rect.height() - need.height()) / 2);
  p.setPen(TColorToQColor(chart_cells::ReadableInkOn(fill)));
  p.setBackgroundMode(Qt::OpaqueMode);
  p.setBackground(TColorToQColor(fill));
  p.drawText(r, flags, shown);
  p.setBackgroundMode(Qt::TransparentMode);
}

void DrawFrame(QPainter &p, const QRect &rect, TColor color) {
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(TColorToQColor(color), 1));
  // A one-pixel pen draws a rectangle one pixel wider and higher than its size; without the
  // adjustment the right and bottom edges would fall outside the cell.
  p.drawRect(rect.adjusted(0, 0, -1, -1));
}

// The lock mark at the top-left corner: small in the brief view, larger in the detailed.
void DrawLockMark(QPainter &p, bool detailed) {
  p.save();
  p.setRenderHint(QPainter::Antialiasing, true);
  const qreal s = detailed ? 1.0 : 0.7;
  p.scale(s, s);
  p.setPen(QPen(QColor(0x80, 0x60, 0x00), 1.5));
  p.setBrush(Qt::NoBrush);
  // Qt counts angles in sixteenths of a degree, so this is the upper half circle, the shackle over
  // the body drawn below.
  p.drawArc(QRectF(3.5, 1.5, 6, 7), 0, 180 * 16);
  p.setBrush(QColor(0xE0, 0xB0, 0x20));
  p.drawRect(QRectF(2.5, 5.5, 8, 6));
  p.restore();
}

// The scrolled canvas of the grid: the period separators behind the cells.
class TGridPaintBox : public QWidget {
public:
  explicit TGridPaintBox(TScrb *owner) : QWidget(owner), FScrb(owner) {
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, TColorToQColor(KBackColor));
    setPalette(pal);
  }

protected:
  void paintEvent(QPaintEvent *e) override {
    const TCalen *c = Calen();
    const auto &cols = FScrb->BcObjs();
    const auto &rows = FScrb->BrObjs();
    if (!c || cols.empty() || rows.empty()) return;
    QPainter p(this);
    const int bottom = rows.back()->Y2;
    const QRect clip = e->rect();
    // Stops one short of the end: there is no separator after the last column.
    for (size_t i = 0; i + 1 < cols.size(); ++i) {
      // X2 is the one-pixel gap after the cell, so the line is not hidden by the cell controls
      // lying on this canvas.
      const int x = cols[i]->X2;
      if (x < clip.left() || x > clip.right()) continue;
      uint32_t color = 0;
      if (!c->ArrayHours()[cols[i]->h]->Check是否绘制后隔线(color)) continue;
      p.setPen(QPen(TColorToQColor(static_cast<int>(color)), 1));
      p.drawLine(x, 0, x, bottom);
    }
  }

  void mousePressEvent(QMouseEvent *) override { FScrb->setFocus(Qt::MouseFocusReason); }
  // The gaps between cells are the grid's: a double-click there does not reach the panel.
  void mouseDoubleClickEvent(QMouseEvent *e) override { e->accept(); }

private:
  TScrb *FScrb;
};

// The scrolled canvas of a head strip: white, and the grid colour beyond the last head.
class TStripPaintBox : public QWidget {
public:
  explicit TStripPaintBox(QWidget *owner) : QWidget(owner) {}
  // The part past the last head, in canvas coordinates; the strip's builder sets it whenever it
  // resizes the canvas.
  QRect Beyond;

protected:
  void paintEvent(QPaintEvent *) override {
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.fillRect(Beyond, TColorToQColor(KBackColor));
  }
};

void SetUpScrollBox(QScrollArea *box, QWidget *canvas, TColor colour);

// A head strip: no scroll bars of its own (the grid moves it), white, hidden until the
// tab shows it.
void SetUpStrip(QScrollArea *box, QWidget *canvas, const QString &name) {
  box->setObjectName(name);
  box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  SetUpScrollBox(box, canvas, KFreeColor);
  box->hide();
}

void SetUpScrollBox(QScrollArea *box, QWidget *canvas, TColor colour) {
  box->setFrameShape(QFrame::NoFrame);
  // The canvas keeps the size its builder gives it, and that size determines the scroll range.
  box->setWidgetResizable(false);
  box->setWidget(canvas);
  QPalette pal = box->viewport()->palette();
  pal.setColor(QPalette::Window, TColorToQColor(colour));
  box->viewport()->setPalette(pal);
  box->viewport()->setAutoFillBackground(true);
}
}  // namespace master_view

using master_view::Calen;

// TPicAgent

TPicAgent::TPicAgent(TScrb *Scrb, int h, int d, int Br)
    : FScrb(Scrb), FBr(Br), FD(static_cast<int8_t>(d)), FH(static_cast<int8_t>(h)) {
  FDHour = Calen()->ArrayDHours()[d][h];
}

// The control's destructor still reads this agent's position and clears FPic, so it has to run
// while the agent is alive.
TPicAgent::~TPicAgent() { delete FPic; }

TPic *TPicAgent::GetPic() {
  // The result of new is not lost: the constructor stores itself in FPic, and the paint box is its
  // parent.
  if (!FPic) new TPic(FScrb, this);
  return FPic;
}

void TPicAgent::SetSelected(bool Value) {
  if (Value == FSelected) return;
  // The flag changes before the call because AgentSelectionChanged reads it to choose between
  // adding and removing. An agent without a control can be selected too.
  FSelected = Value;
  FScrb->AgentSelectionChanged(this);
  if (FPic) FPic->update();
}

TCBTRObj TPicAgent::GetMast() const { return FScrb->RowObj(FBr); }

// The row's object decides which of these lookups answers: this one yields nil unless the row
// shows a TBan, and GetTellite and GetRellite do the same for their types.
TBanDHour *TPicAgent::GetBellite() const {
  TBan *b = CBTRAs<TBan>(GetMast());
  return b ? b->FArrayDHours[FD][FH] : nullptr;
}

TParketBanHour *TPicAgent::GetBellet() const {
  TBanDHour *c = GetBellite();
  return c ? c->FBellet : nullptr;
}

TTeacherDHour *TPicAgent::GetTellite() const {
  TTeacher *t = CBTRAs<TTeacher>(GetMast());
  return t ? t->FArrayDHours[FD][FH] : nullptr;
}

TResDHour *TPicAgent::GetRellite() const {
  TRes *r = CBTRAs<TRes>(GetMast());
  return r ? r->FArrayDHours[FD][FH] : nullptr;
}

// TPic

TPic::TPic(TScrb *Scrb, TPicAgent *Agent) : QWidget(Scrb->PaintBox()), FAgent(Agent), FScrb(Scrb) {
  // The agent's coordinates must be set by now. The cell enters the grid's lists first, and the
  // colour array gets one slot per week before 图表内容Get colours it. The closing show is needed
  // because a child added to a visible parent stays hidden.
  Agent->FPic = this;
  Scrb->PicRegister(this);
  setGeometry(Agent->FX1, Agent->FY1, Scrb->PW(), Scrb->PH());
  FWArray_GroundColour.assign(Calen()->NUM_W(), KFreeColor);
  // Qt need not erase behind the cell, on the condition that paintEvent fills the whole rectangle,
  // as it does.
  setAttribute(Qt::WA_OpaquePaintEvent);
  图表内容Get();
  show();
}

TPic::~TPic() {
  // PicUnregister finds the cell through its agent, so the agent must outlive the control.
  FScrb->PicUnregister(this);
  FAgent->FPic = nullptr;
}

void TPic::SetCursorEntered(bool Value) {
  if (Value == FCursorEntered) return;
  FCursorEntered = Value;
  update();
}

bool TPic::Fixed() const {
  // The lock mark belongs to the class dimension; in the others a cell is not reported as fixed.
  if (FScrb->ViewDIM() != TDim::班) return false;
  TParketBanHour *b = Bellet();
  return b && b->FParket->FFixed;
}

bool TPic::CheckTheElletObj(void *&Ellet) const {
  // The untyped pointer depends on the dimension: a TParketBanHour for a class, the last tellet
  // for a teacher. Whoever casts it back must go by the same dimension; IsEquivalentDropTarget
  // does so.
  switch (FScrb->ViewDIM()) {
  case TDim::班: Ellet = Bellet(); break;
  case TDim::师: {
    TTeacherDHour *t = GetTellite();
    Ellet = t ? t->GetTelletLast() : nullptr;
    break;
  }
  default: ZoRaise(u"TPic.CheckTheElletObj"_s);
  }
  return Ellet != nullptr;
}

QString TPic::CalcAboutTextSub(const TAbout &a) const {
  if (!FScrb->Detailed()) ZoRaise(u"TPic.CalcAboutTextSub"_s);
  return FScrb->ViewDIM() == TDim::班 ? TTeacher::ToNameSS(a.Teachers, u',') : TBan::ToNameSS(a.Bans, u',');
}

int TPic::CalcAbout资源用数(const TAbout &a) const {
  if (FScrb->ViewDIM() != TDim::资) ZoRaise(u"TPic.CalcAbout资源用数"_s);
  return chart_cells::UnitsOf(a, CBTRAs<TRes>(GetMast()));
}

void TPic::图表内容Get() {
  const TCBTRObj obj = GetMast();
  if (!CBTRIsNil(obj) && DHour()->Work()) {
    FScrb->CountContentLoad(Br());
    const int weeks = Calen()->NUM_W();
    const int d = FAgent->FD, h = FAgent->FH;
    std::vector<TElem *> elems[2];
    // At most two weeks are read. With a single week the second list stays empty.
    for (int w = 0; w < weeks && w < 2; ++w) elems[w] = chart_cells::ElemsOfWeek(obj, w, d, h);
    // One entry serves the whole cell when the weeks agree. If week 0 has one lesson and week 1
    // another, there are two entries, each painted in its own half.
    FEWA = chart_cells::SameInEveryWeek(elems[0], elems[1], weeks);
    FAbouts.assign(FEWA ? 1 : 2, {});
    const TViewDim dim = FScrb->ViewDIM();
    for (size_t i = 0; i < FAbouts.size(); ++i) {
      TAbout &a = FAbouts[i];
      a.Elems = elems[i];
      chart_cells::FillLists(a);
      if (dim == TDim::资) {
        a.资源用数 = CalcAbout资源用数(a);
        a.TextMain = QString::number(a.资源用数);
      } else {
        a.TextMain = FScrb->Detailed() ? TCourse::ToNameSS(a.Courses, u',') : TCourse::ToSimplestNameSS(a.Courses);
      }
      if (FScrb->Detailed()) a.TextSub = CalcAboutTextSub(a);
    }
  }
  // The texts must be in place by now, since the tool-tip measures them against their rectangles.
  UpdateToolTip();
  CalcGroundColours();
  update();
}

void TPic::图表内容Clear() {
  if (!CBTRIsNil(GetMast()) && DHour()->Work()) {
    FEWA = true;
    // One entry without elements: PaintEntry returns on it at once, so the cell shows its ground
    // and no text.
    FAbouts.assign(1, {});
  }
  setToolTip(QString());
  CalcGroundColours();
  update();
}

void TPic::CalcGroundColours() {
  const TCBTRObj obj = GetMast();
  for (int w = 0; w < static_cast<int>(FWArray_GroundColour.size()); ++w)
    FWArray_GroundColour[w] = chart_cells::BusyOfWeek(obj, w, FAgent->FD, FAgent->FH) ? KBusyColor : KFreeColor;
  // Any reload of the cell comes through here and so drops a drop-map colour. The colours go by
  // week, whatever the number of entries.
  FGroundColorSpecialized = false;
}

void TPic::SetSpecializedGround(TColor Color) {
  std::fill(FWArray_GroundColour.begin(), FWArray_GroundColour.end(), Color);
  FGroundColorSpecialized = true;
}

QRect TPic::CalcTextRectMain(int Entries, int w) const {
  const bool det = FScrb->Detailed();
  // A detailed cell has an upper line of 20 pixels, 60 wide or two halves of 30; the second of two
  // entries starts at x = 30. In the brief view the halves are 10 wide. The halves in paintEvent
  // use the same 30 and 10 and must change together with these.
  if (Entries == 1) return det ? QRect(0, 0, 60, 20) : rect();
  return det ? QRect(30 * w, 0, 30, 20) : QRect(10 * w, 0, 10, 20);
}

QRect TPic::CalcTextRectSub(int Entries, int w) const {
  if (!FScrb->Detailed()) ZoRaise(u"TPic.CalcTextRectSub"_s);
  return Entries == 1 ? QRect(0, 20, 60, 20) : QRect(30 * w, 20, 30, 20);
}

void TPic::PaintEntry(QPainter &p, int Entries, int w, const std::vector<TCourse *> *DragCourses) {
  const TAbout &a = FAbouts[w];
  if (a.Elems.empty()) return;
  const TDragingInfo &di = FScrb->Form()->FDragingInfo;
  const bool dragged = di.PicObj == this;
  // The dragged cell is blue whatever its own ground. The index is held to the last week, so an
  // entry without a colour of its own does not read past the array.
  const TColor ground = dragged ? KBlue : FWArray_GroundColour[std::min<size_t>(w, FWArray_GroundColour.size() - 1)];
  TColor highlight = 0;
  const bool marked = CheckMarkedColor(a.Elems, highlight);
  const bool overlap = DragCourses && !DragCourses->empty() && di.CheckElletCoursesOverlapWith(*DragCourses);
  p.setFont(MainFont(Entries));
  master_view::DrawCellText(p, CalcTextRectMain(Entries, w), a.TextMain,
                            chart_cells::EntryTextBack(overlap, KBlue, marked, highlight, ground));
  if (FScrb->Detailed()) {
    p.setFont(SubFont(Entries));
    // The lower line asks for the drag colour in the dragged cell alone, while the upper one asks
    // for it wherever the courses overlap.
    master_view::DrawCellText(p, CalcTextRectSub(Entries, w), a.TextSub,
                              chart_cells::EntryTextBack(DragCourses && dragged, KBlue, marked, highlight, ground));
  }
}

QFont TPic::MainFont(int Entries) const {
  return UIFont(FScrb->Detailed() ? u"黑体"_s : u"宋体"_s, Entries == 1 ? 10 : 8);
}

QFont TPic::SubFont(int Entries) const { return UIFont(u"楷体"_s, Entries == 1 ? 9 : 8); }

void TPic::UpdateToolTip() {
  // A text cut to its rectangle is told whole by the cell's tool-tip.
  const int entries = static_cast<int>(FAbouts.size());
  bool cut = false;
  QStringList lines;
  for (int w = 0; w < entries && w < 2; ++w) {
    const TAbout &a = FAbouts[static_cast<size_t>(w)];
    if (a.Elems.empty()) continue;
    cut = cut || !chart_cells::CellTextFits(QFontMetrics(MainFont(entries)), a.TextMain, CalcTextRectMain(entries, w).width());
    QString line = a.TextMain;
    if (FScrb->Detailed()) {
      cut = cut || !chart_cells::CellTextFits(QFontMetrics(SubFont(entries)), a.TextSub, CalcTextRectSub(entries, w).width());
      line += u' ' + a.TextSub;
    }
    lines.append(line);
  }
  // One cut text is enough for a tip, which then lists the non-empty entries in full, one line
  // each. With nothing cut an old tip is removed.
  setToolTip(cut ? lines.join(u'\n') : QString());
}

void TPic::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const TDragingInfo &di = FScrb->Form()->FDragingInfo;
  const bool dragged = di.PicObj == this;
  p.fillRect(rect(), TColorToQColor(KBackColor));
  const int weeks = static_cast<int>(FWArray_GroundColour.size());
  const int half = FScrb->Detailed() ? 30 : 10;
  for (int w = 0; w < weeks; ++w) {
    const QColor c = TColorToQColor(dragged ? KBlue : FWArray_GroundColour[w]);
    // Two weeks give two half grounds even when a single entry is written across both, so a week
    // that is busy alone still shows.
    p.fillRect(weeks == 2 ? QRect(half * w, 0, half, height()) : rect(), c);
  }
  if (!CBTRIsNil(GetMast()) && DHour()->Work() && !FAbouts.empty()) {
    // Lessons sharing a course with the dragged one stand out on the drag's own row.
    std::vector<std::vector<TCourse *>> courses;
    const bool overlap = di.TheElletObj && di.BTObj && FScrb->RowPtr(Br()) == di.BTObj;
    if (overlap) {
      if (TBanDHour *b = GetBellite()) {
        // A class cell gives a flat list of courses. Each is wrapped in a list of its own to match
        // the teacher's form, where an entry's index picks its list.
        for (TCourse *c : b->CalcPicCourses()) courses.push_back({c});
      } else if (TTeacherDHour *t = GetTellite()) {
        courses = t->CalcPicCourses();
      }
    }
    const int entries = static_cast<int>(FAbouts.size());
    for (int w = 0; w < entries && w < 2; ++w) {
      // Fewer lists than entries is possible: with one list, the entries of both weeks use list 0.
      const std::vector<TCourse *> *dc =
          overlap && !courses.empty() ? &courses[std::min<size_t>(w, courses.size() - 1)] : nullptr;
      PaintEntry(p, entries, w, dc);
    }
  }
  if (FCursorEntered || Selected()) {
    // The mouse wins over the selection in colour, but a selected cell keeps its second, inner
    // frame, so both states can be read at once.
    const TColor frame = FCursorEntered ? KBlue : KNavy;
    master_view::DrawFrame(p, rect(), frame);
    if (Selected()) master_view::DrawFrame(p, rect().adjusted(1, 1, -1, -1), frame);
  }
  if (Fixed()) master_view::DrawLockMark(p, FScrb->Detailed());
}

// TLessonDragEnter's counterpart in TScrb sets the same flag during a drag, when the pressed cell
// holds the mouse and the cells passed over get no enter events.
void TPic::enterEvent(QEnterEvent *) { SetCursorEntered(true); }
void TPic::leaveEvent(QEvent *) { SetCursorEntered(false); }

void TPic::mousePressEvent(QMouseEvent *e) {
  e->accept();
  if (e->button() != Qt::LeftButton) return;
  if (e->modifiers() & Qt::ControlModifier) {
    // The anchor for the rectangle selection of PicMouseMove. Without Ctrl the press is left to
    // TLessonDrag, whose filter has already seen it.
    FScrb->CtrlPic1 = this;
    FScrb->CtrlPic2 = nullptr;
  }
}

void TPic::mouseMoveEvent(QMouseEvent *e) {
  FScrb->PicMouseMove(this, e->globalPosition().toPoint(), e->modifiers());
}

void TPic::mouseReleaseEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  if (e->modifiers() & Qt::ControlModifier) {
    FScrb->CtrlPic1 = nullptr;
    FScrb->CtrlPic2 = nullptr;
  }
  // The release that ends a drag is swallowed by the drag's filter and does not come here, and one
  // outside the cell is no click, so neither alters the selection.
  if (rect().contains(e->position().toPoint())) FScrb->PicClicked(this, e->modifiers() & Qt::ControlModifier);
}

void TPic::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() == Qt::LeftButton) FScrb->PicDblClick(this);
}

void TPic::contextMenuEvent(QContextMenuEvent *e) { FScrb->PicPopup(this, e->globalPos()); }

// TScrb

TScrb::TScrb(TStudioForm *Form) : QScrollArea(Form->pl课表), FForm(Form) {
  setObjectName(u"总表Scrb"_s);
  FForm->F总表Scrb = this;
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::ClickFocus);
  FPaintBox = new master_view::TGridPaintBox(this);
  master_view::SetUpScrollBox(this, FPaintBox, KBackColor);
  // Both must exist before 图表构建, because PicRegister attaches each new cell to FDrag and a drag's
  // end asks FHandMove.
  FDrag = std::make_unique<TLessonDrag>(this);
  FHandMove = std::make_unique<THandMoveScope>();
  // The strips follow every change of position, whatever moved the grid.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnVScroll(); });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { OnHScroll(); });
  // This may bring a resize event before there are rows; MakePicsInView returns at once in that
  // case.
  PlaceInPanel();
  图表构建();
  show();
}

TScrb::~TScrb() {
  // A drag running while the view closes ends as refused, which cancels its hand move.
  FDrag->Abort();
  // FHandMove is released after the chart, since taking the chart down can still end a drag and
  // that end uses it.
  图表销毁();
  FHandMove.reset();
  // The form's pointer is cleared only while it names this view, so a successor that has
  // registered itself is left in place.
  if (FForm->F总表Scrb == this) FForm->F总表Scrb = nullptr;
}

TStudioTab *TScrb::Tab() const { return FForm->GetStudioTab(); }

void TScrb::PlaceInPanel() {
  const QWidget *pl = FForm->pl课表;
  // The 60 pixels at the left are the width of the row heads. The 41 at the top are two rows of
  // heads, 20 + 1 + 20.
  setGeometry(60, 41, std::max(0, pl->width() - 60), std::max(0, pl->height() - 50));
  raise();
}

void TScrb::PanelResized() {
  PlaceInPanel();
  MakePicsInView();
}

void TScrb::resizeEvent(QResizeEvent *e) {
  QScrollArea::resizeEvent(e);
  MakePicsInView();
}

TCBTRObj TScrb::RowObj(int Br) const {
  return Br >= 0 && Br < static_cast<int>(FRowObjs.size()) ? FRowObjs[Br] : TCBTRObj();
}

int TScrb::RowOf(const void *Obj) const {
  // Rows without an object hold nil pointers, so a nil argument must leave here or it would match
  // one of them.
  if (!Obj) return -1;
  for (size_t i = 0; i < FRowPtrs.size(); ++i)
    if (FRowPtrs[i] == Obj) return static_cast<int>(i);
  return -1;
}

TPicAgent *TScrb::AgentAt(int Br, int d, int h) const {
  if (Br < 0 || Br >= RowCount() || d < 0 || d >= FNumD || h < 0 || h >= FNumH) return nullptr;
  // The arrays are laid out by row, day, period. With 5 days and 8 periods, row 2, day 3, period 4
  // is (2 * 5 + 3) * 8 + 4 = 108. Hidden days count in FNumD and keep empty slots.
  return FBrArray_DAHArray_PicAgent[(static_cast<size_t>(Br) * FNumD + d) * FNumH + h];
}

TPic *TScrb::PicAt(int Br, int d, int h) const {
  if (Br < 0 || Br >= RowCount() || d < 0 || d >= FNumD || h < 0 || h >= FNumH) return nullptr;
  return FBrArray_DAHArray_Pic[(static_cast<size_t>(Br) * FNumD + d) * FNumH + h];
}

TPicAgent *TScrb::AgentAtViewport(const QPoint &Pos) const {
  if (!viewport()->rect().contains(Pos) || FBcObjs.empty()) return nullptr;
  const QPoint at = FPaintBox->mapFrom(viewport(), Pos);
  if (at.x() < 0 || at.y() < 0) return nullptr;
  // The step is the cell plus its gap. With FPW 20, x = 45 is column 2 at offset 3, while x = 41
  // has remainder 20 and falls into the gap after column 1.
  const int c = at.x() / (FPW + 1);
  const int br = at.y() / (FPH + 1);
  // The canvas is a little larger than the cells, so a point on it can lie past the last column or
  // row.
  if (c >= ColumnCount() || br >= RowCount()) return nullptr;
  // The 1-pixel gaps belong to no cell.
  if (at.x() % (FPW + 1) >= FPW || at.y() % (FPH + 1) >= FPH) return nullptr;
  const TBcObj &col = *FBcObjs[c];
  return AgentAt(br, col.d, col.h);
}

TPicAgent *TScrb::AgentAtGlobal(const QPoint &Global) const {
  return AgentAtViewport(viewport()->mapFromGlobal(Global));
}

int TScrb::ContentLoads(int Br) const {
  return Br >= 0 && Br < static_cast<int>(FContentLoads.size()) ? FContentLoads[Br] : 0;
}

void TScrb::CountContentLoad(int Br) {
  if (Br >= 0 && Br < static_cast<int>(FContentLoads.size())) ++FContentLoads[Br];
}

void TScrb::PicRegister(TPic *Pic) {
  const TPicAgent *a = Pic->Agent();
  FBrArray_DAHArray_Pic[(static_cast<size_t>(a->FBr) * FNumD + a->FD) * FNumH + a->FH] = Pic;
  FPics.push_back(Pic);
  Pic->setContextMenuPolicy(Qt::DefaultContextMenu);
  FDrag->Attach(Pic);
  // After the drag's filter, so this one sees a press first and keeps its modifiers.
  Pic->installEventFilter(this);
}

void TScrb::PicUnregister(TPic *Pic) {
  const TPicAgent *a = Pic->Agent();
  const size_t i = (static_cast<size_t>(a->FBr) * FNumD + a->FD) * FNumH + a->FH;
  // The slot is cleared only if it still holds this cell.
  if (i < FBrArray_DAHArray_Pic.size() && FBrArray_DAHArray_Pic[i] == Pic) FBrArray_DAHArray_Pic[i] = nullptr;
  std::erase(FPics, Pic);
  if (CtrlPic1 == Pic) CtrlPic1 = nullptr;
  if (CtrlPic2 == Pic) CtrlPic2 = nullptr;
  // Comes after the cell has left FPics, because ending the drag repaints the cells on that list.
  if (FForm->FDragingInfo.PicObj == Pic) FDrag->Abort();
}

bool TScrb::eventFilter(QObject *Watched, QEvent *Event) {
  // Keeps the modifiers of the press for LessonDragMayBegin, which is handed the widget but no
  // event.
  if (Event->type() == QEvent::MouseButtonPress && Watched != FPaintBox)
    FPressModifiers = static_cast<QMouseEvent *>(Event)->modifiers();
  // The base call must stay: QScrollArea follows size changes of its own canvas through this
  // filter.
  return QScrollArea::eventFilter(Watched, Event);
}

void TScrb::图表构建() {
  const TCalen *c = Calen();
  FDim = Tab()->SVI.ViewDIM;
  FDetailed = Tab()->SVI.ViewKind == TViewKind::总详;
  FPH = FForm->总表PH();
  FPW = FForm->总表PW();
  FNumD = c ? c->NUM_D() : 0;
  FNumH = c ? c->NUM_H() : 0;
  FNumW = c ? c->NUM_W() : 1;
  // 1. Columns of the visible days, without gaps for hidden days.
  FColumnOfDay.assign(FNumD, -1);
  for (int8_t d : Tab()->VisibleDayArray) {
    // The first column of the day; a hidden day keeps -1.
    FColumnOfDay[d] = ColumnCount();
    for (int h = 0; h < FNumH; ++h) {
      auto col = std::make_unique<TBcObj>();
      col->Scrb = this;
      col->d = d;
      col->h = static_cast<int8_t>(h);
      col->DHour = c->ArrayDHours()[d][h];
      col->Bc = ColumnCount();
      // X1 and X2 are the gap pixels on either side. With FPW 20, column 2 has X1 = 41 and X2 =
      // 62, and its cell covers 42 to 61.
      col->X1 = (FPW + 1) * col->Bc - 1;
      col->X2 = (FPW + 1) * (col->Bc + 1) - 1;
      FBcObjs.push_back(std::move(col));
    }
  }
  // 2. Rows, and the object each shows.
  const int R = FForm->Get_BrCount();
  const std::vector<TCBTRObj> objs = Tab()->SVI.GetViewDIMObjs();
  // There may be more rows than objects. The extra ones keep an empty object and a nil pointer,
  // and their cells stay blank.
  FRowObjs.assign(R, TCBTRObj());
  FRowPtrs.assign(R, nullptr);
  for (int br = 0; br < R; ++br) {
    auto row = std::make_unique<TBrObj>();
    row->Scrb = this;
    row->Br = br;
    row->Y1 = (FPH + 1) * br - 1;
    row->Y2 = (FPH + 1) * (br + 1) - 1;
    FBrObjs.push_back(std::move(row));
    if (br < static_cast<int>(objs.size())) {
      FRowObjs[br] = objs[br];
      // Takes the bare address out of the variant for RowOf and the drag's row test, which compare
      // by identity; an alternative that is no pointer gives nil.
      FRowPtrs[br] = std::visit([](auto p) -> const void * {
        if constexpr (std::is_pointer_v<decltype(p)>) return p;
        else return nullptr;
      }, objs[br]);
    }
  }
  FContentLoads.assign(R, 0);
  // 3. The canvas (the paint box), as large as the scroll ranges.
  const int lastX2 = FBcObjs.empty() ? 0 : FBcObjs.back()->X2;
  const int lastY2 = FBrObjs.empty() ? 0 : FBrObjs.back()->Y2;
  FPaintBox->resize(lastX2 + 10, lastY2 + 10);
  // 4., 5. Agents of every row × visible working day-period.
  const size_t cells = static_cast<size_t>(R) * FNumD * FNumH;
  FBrArray_DAHArray_PicAgent.assign(cells, nullptr);
  FBrArray_DAHArray_Pic.assign(cells, nullptr);
  FPicAgents.reserve(static_cast<size_t>(R) * FBcObjs.size());
  for (int br = 0; br < R; ++br) {
    const TBrObj *row = FBrObjs[br].get();
    for (const auto &col : FBcObjs) {
      // Periods outside working time get no agent, so AgentAt and PicAt return nil for them and
      // callers must expect that.
      if (!col->DHour->Work()) continue;
      auto *a = new TPicAgent(this, col->h, col->d, br);
      a->FBrObj = row;
      a->FBcObj = col.get();
      a->FBc = col->Bc;
      // These coordinates are set before MakePicsInView below, because the TPic constructor places
      // itself by them.
      a->FX1 = col->X1 + 1;
      a->FX2 = col->X2 - 1;
      a->FY1 = row->Y1 + 1;
      a->FY2 = row->Y2 - 1;
      FBrArray_DAHArray_PicAgent[(static_cast<size_t>(br) * FNumD + col->d) * FNumH + col->h] = a;
      FPicAgents.push_back(a);
    }
  }
  // 7. The controls of the rows in view.
  MakePicsInView();
}

void TScrb::图表销毁() {
  // First of all, while the cells and rows still stand: the end of a drag takes down the drop map
  // and repaints.
  FDrag->Abort();
  CtrlPic1 = CtrlPic2 = nullptr;
  // The agents go below: the selection must not keep them; the controls leave no list
  // behind to search.
  FSelection.clear();
  FPics.clear();
  // Deleting an agent deletes its control, whose PicUnregister still looks into the cell array, so
  // the arrays, rows and columns are cleared afterwards.
  for (TPicAgent *a : FPicAgents) delete a;
  FPicAgents.clear();
  FBrArray_DAHArray_PicAgent.clear();
  FBrArray_DAHArray_Pic.clear();
  FBcObjs.clear();
  FBrObjs.clear();
  FColumnOfDay.clear();
  FRowObjs.clear();
  FRowPtrs.clear();
  FContentLoads.clear();
  FPaintBox->resize(0, 0);
}

void TScrb::MakePicsInView() {
  // Controls are added here and stay until 图表销毁, so rows shown before are not loaded again.
  // Returning on a zero FPH also keeps it out of the divisions below.
  if (FBrObjs.empty() || FPH <= 0) return;
  const int v = verticalScrollBar()->value();
  const int hc = viewport()->height();
  const int first = std::max(0, v / FPH);
  const int last = std::min(RowCount() - 1, (v + hc) / FPH);
  for (int br = first; br <= last; ++br)
    for (const auto &col : FBcObjs)
      if (TPicAgent *a = AgentAt(br, col->d, col->h); a && !a->FPic) a->GetPic();
}

void TScrb::OnVScroll() {
  // The strip may not exist, for instance during construction or closing; the cast then gives nil
  // and the grid scrolls alone.
  if (auto *y = dynamic_cast<QScrollArea *>(FForm->F总表ScrbY))
    y->verticalScrollBar()->setValue(verticalScrollBar()->value());
  MakePicsInView();
}

void TScrb::OnHScroll() {
  if (auto *x = dynamic_cast<QScrollArea *>(FForm->F总表ScrbX))
    x->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
}

void TScrb::wheelEvent(QWheelEvent *e) {
  const int delta = e->angleDelta().y();
  // A purely horizontal turn has no vertical delta and keeps the base behaviour.
  if (delta == 0) {
    QScrollArea::wheelEvent(e);
    return;
  }
  // One 20-pixel step per event, whatever the delta: up when turned away from the user.
  QScrollBar *bar = verticalScrollBar();
  bar->setValue(bar->value() + (delta > 0 ? -20 : 20));
  e->accept();
}

void TScrb::图表内容Get() {
  // Reloads the controls made so far; a cell not yet shown loads when its control is constructed.
  for (TPic *p : FPics)
    if (!CBTRIsNil(p->GetMast())) p->图表内容Get();
}

void TScrb::图表内容Clear() {
  // A drag refers to the contents about to go, so it is ended while they are still there.
  FDrag->Abort();
  for (TPic *p : FPics)
    if (!CBTRIsNil(p->GetMast())) p->图表内容Clear();
}

void TScrb::RepaintChart() {
  FPaintBox->update();
  for (TPic *p : FPics) p->update();
}

void TScrb::刷新指定区域(const std::vector<TBrDH> &BrDHs) {
  for (const TBrDH &x : BrDHs)
    if (TPic *p = PicAt(x.Br, x.D, x.H)) {
      p->图表内容Clear();
      p->图表内容Get();
    }
}

// Selection

void TScrb::AgentSelectionChanged(TPicAgent *Agent) {
  // SelectNone works from the back, so testing the last element first spares a search through the
  // list for each cell it clears.
  if (Agent->FSelected) FSelection.push_back(Agent);
  else if (!FSelection.empty() && FSelection.back() == Agent) FSelection.pop_back();  // SelectNone's order
  else std::erase(FSelection, Agent);
}

void TScrb::PicClicked(TPic *Pic, bool Ctrl) {
  if (Ctrl) {
    Pic->SetSelected(!Pic->Selected());
  } else {
    Pic->SetSelected(true);
    // Runs over a copy, because SetSelected(false) removes the agent from FSelection during the
    // loop.
    for (TPicAgent *a : std::vector<TPicAgent *>(FSelection))
      if (a != Pic->Agent()) a->SetSelected(false);
  }
  setFocus(Qt::MouseFocusReason);
}

void TScrb::PicMouseMove(TPic *, const QPoint &Global, Qt::KeyboardModifiers Modifiers) {
  if (!(Modifiers & Qt::ControlModifier) || !(Modifiers & Qt::ShiftModifier) || !CtrlPic1) return;
  // The mouse stays with the pressed cell: the cell under the mouse is found by position.
  TPicAgent *under = AgentAtGlobal(Global);
  TPic *pic = under ? under->Pic() : nullptr;
  // Movement within the same cell changes nothing, so the rectangle is worked out again just when
  // another cell is reached.
  if (!pic || pic == CtrlPic2) return;
  CtrlPic2 = pic;
  const int br0 = std::min(CtrlPic1->Br(), pic->Br()), br1 = std::max(CtrlPic1->Br(), pic->Br());
  // Columns are compared by their place on screen, not by day number, so hidden days do not
  // matter.
  const int bc0 = std::min(CtrlPic1->Agent()->FBc, pic->Agent()->FBc);
  const int bc1 = std::max(CtrlPic1->Agent()->FBc, pic->Agent()->FBc);
  // The rectangle adds to the selection; cells it no longer covers after shrinking stay selected.
  for (TPic *p : std::vector<TPic *>(FPics))
    if (p->Br() >= br0 && p->Br() <= br1 && p->Agent()->FBc >= bc0 && p->Agent()->FBc <= bc1 && !p->Selected())
      p->SetSelected(true);
}

void TScrb::SelectAll() {
  // Goes through the agents, so cells not yet scrolled into view are selected as well.
  for (TPicAgent *a : FPicAgents)
    if (!a->FSelected) a->SetSelected(true);
}

void TScrb::SelectNone() {
  while (!FSelection.empty()) FSelection.back()->SetSelected(false);
}

void TScrb::SetSelectionFix(bool Lock) {
  if (FDim != TDim::班) return;
  std::vector<TParket *> pieces;
  std::vector<TPicAgent *> agents;
  for (TPicAgent *a : FSelection) {
    TParketBanHour *b = a->GetBellet();
    // Cells already in the wanted state are left out, and those without a piece have nothing to
    // lock.
    if (!b || b->FParket->FFixed == Lock) continue;
    agents.push_back(a);
    master_view::AddDistinct(pieces, b->FParket);
  }
  // Done after the gathering loop: fixing a piece at its first cell would make its other selected
  // cells look finished and leave their lock marks unpainted. Three cells of one piece give three
  // repaints but one Fix.
  for (TParket *p : pieces) Lock ? p->Fix() : p->UnFix();
  for (TPicAgent *a : agents)
    if (a->FPic) a->FPic->update();
}

void TScrb::SelectionFix() { SetSelectionFix(true); }
void TScrb::SelectionUnFix() { SetSelectionFix(false); }

void TScrb::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Period) {
    UnSettleSelection();
    return;
  }
  QScrollArea::keyPressEvent(e);
}

// Head cells

THeadCell::THeadCell(QWidget *Parent, QMenu *Menu) : QWidget(Parent), FMenu(Menu) {}

void THeadCell::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), TColorToQColor(KBackColor));
  p.setFont(UIFont(u"宋体"_s, 9));
  p.setPen(Qt::black);
  master_view::DrawCellText(p, rect(), HeadText(), KBackColor);
  if (FCursorEntered) master_view::DrawFrame(p, rect(), KBlue);
}

void THeadCell::enterEvent(QEnterEvent *) {
  FCursorEntered = true;
  update();
}

void THeadCell::leaveEvent(QEvent *) {
  FCursorEntered = false;
  update();
}

// Accepted so that the press goes no further to the strip or the panel.
void THeadCell::mousePressEvent(QMouseEvent *e) { e->accept(); }
void THeadCell::mouseDoubleClickEvent(QMouseEvent *e) { e->accept(); }

void THeadCell::contextMenuEvent(QContextMenuEvent *e) {
  if (FMenu && !FMenu->isEmpty()) FMenu->popup(e->globalPos());
}

// Column heads

TPicXDay::TPicXDay(TScrbX *Owner, int d, int Left)
    : THeadCell(Owner->widget(), Owner->Form()->pm总表XDay), FD(static_cast<int8_t>(d)), FScrbX(Owner) {
  const int P = Calen()->NUM_H();
  // Spans the day's periods and the gaps between them, but not the gap after the last: with a cell
  // width of 20 and 8 periods, 21 * 8 - 1 = 167.
  setGeometry(Left, 0, (Owner->Form()->总表PW() + 1) * P - 1, 20);
  FScrbX->FPicXDays.push_back(this);
  FScrbX->FDArray_PicXDay[d] = this;
  show();
}

TPicXDay::~TPicXDay() {
  // Leaving the list here is what lets the loops of 图表销毁 come to an end, as they delete the last
  // head until none is left.
  std::erase(FScrbX->FPicXDays, this);
  if (FD < static_cast<int>(FScrbX->FDArray_PicXDay.size()) && FScrbX->FDArray_PicXDay[FD] == this)
    FScrbX->FDArray_PicXDay[FD] = nullptr;
}

QString TPicXDay::HeadText() const { return Calen()->ArrayDays()[FD]->Title; }

TPicXDHour::TPicXDHour(TScrbX *Owner, int d, int h, int Left)
    : THeadCell(Owner->widget(), Owner->Form()->pm总表XDHour), FD(static_cast<int8_t>(d)), FH(static_cast<int8_t>(h)),
      FScrbX(Owner) {
  setGeometry(Left, 21, Owner->Form()->总表PW(), 20);
  FScrbX->FPicXDHours.push_back(this);
  // The row length is the owner's NumH, so 图表构建 has to set it before making heads.
  FScrbX->FDAHArray_PicXDHour[static_cast<size_t>(d) * Owner->NumH() + h] = this;
  show();
}

TPicXDHour::~TPicXDHour() {
  std::erase(FScrbX->FPicXDHours, this);
  const size_t i = static_cast<size_t>(FD) * FScrbX->NumH() + FH;
  if (i < FScrbX->FDAHArray_PicXDHour.size() && FScrbX->FDAHArray_PicXDHour[i] == this)
    FScrbX->FDAHArray_PicXDHour[i] = nullptr;
}

QString TPicXDHour::HeadText() const { return Calen()->ArrayHours()[FH]->ID(); }

TScrbX::TScrbX(TStudioForm *Form) : QScrollArea(Form->pl课表), FForm(Form) {
  FForm->F总表ScrbX = this;
  FPaintBox = new master_view::TStripPaintBox(this);
  master_view::SetUpStrip(this, FPaintBox, u"总表ScrbX"_s);
  图表构建();
}

TScrbX::~TScrbX() {
  图表销毁();
  if (FForm->F总表ScrbX == this) FForm->F总表ScrbX = nullptr;
}

void TScrbX::PanelResized() {
  const QWidget *pl = FForm->pl课表;
  // The heads end at 41 pixels although the strip is 100 high; TScrb places itself at 41 and
  // raises itself over the rest.
  setGeometry(60, 0, std::max(0, pl->width() - 60), 100);
}

void TScrbX::RepaintChart() {
  FPaintBox->update();
}

TPicXDay *TScrbX::DayHead(int d) const {
  return d >= 0 && d < static_cast<int>(FDArray_PicXDay.size()) ? FDArray_PicXDay[d] : nullptr;
}

TPicXDHour *TScrbX::DHourHead(int d, int h) const {
  if (d < 0 || h < 0 || h >= FNumH) return nullptr;
  const size_t i = static_cast<size_t>(d) * FNumH + h;
  return i < FDAHArray_PicXDHour.size() ? FDAHArray_PicXDHour[i] : nullptr;
}

void TScrbX::图表构建() {
  PanelResized();
  const TCalen *c = Calen();
  if (!c) return;
  FNumH = c->NUM_H();
  const int PW = FForm->总表PW();
  const int P = FNumH;
  const std::vector<int8_t> &days = FForm->GetStudioTab()->VisibleDayArray;
  FDArray_PicXDay.assign(c->NUM_D(), nullptr);
  FDAHArray_PicXDHour.assign(static_cast<size_t>(c->NUM_D()) * P, nullptr);
  // The strip has no scroll bars, so it shows more at once than the grid and has less range to
  // scroll; its longer canvas makes up for some of that.
  const int range = (PW + 1) * P * static_cast<int>(days.size()) + 25;
  auto *box = static_cast<master_view::TStripPaintBox *>(FPaintBox);
  box->resize(range, 100);
  box->Beyond = QRect((PW + 1) * P * static_cast<int>(days.size()) - 1, 0, 1000, 100);
  for (size_t k = 0; k < days.size(); ++k) {
    // The position comes from k, the place among the visible days, while the head keeps the day's
    // own number. With days 0 and 2 visible, day 2 stands in second place.
    new TPicXDay(this, days[k], (PW + 1) * P * static_cast<int>(k));
    for (int h = 0; h < P; ++h) new TPicXDHour(this, days[k], h, (PW + 1) * (static_cast<int>(k) * P + h));
  }
}

void TScrbX::图表销毁() {
  while (!FPicXDHours.empty()) delete FPicXDHours.back();
  while (!FPicXDays.empty()) delete FPicXDays.back();
}

// Row heads

TPicY::TPicY(TScrbY *Owner, int Br) : THeadCell(Owner->widget(), Owner->Form()->pm总表Y), FBr(Br), FScrbY(Owner) {
  const int PH = Owner->Form()->总表PH();
  setGeometry(0, (PH + 1) * Br, 60, PH);
  // Registered before the text is loaded, and taken off both lists again by the destructor.
  FScrbY->FPics.push_back(this);
  FScrbY->FBrArray_Pic[Br] = this;
  图表内容Get();
  show();
}

TPicY::~TPicY() {
  std::erase(FScrbY->FPics, this);
  if (FBr < static_cast<int>(FScrbY->FBrArray_Pic.size()) && FScrbY->FBrArray_Pic[FBr] == this)
    FScrbY->FBrArray_Pic[FBr] = nullptr;
}

void TPicY::图表内容Get() {
  const TStudioTab *tab = FScrbY->Form()->GetStudioTab();
  // The name is looked up by row number in the tab's current dimension, so the head follows the
  // tab when it is reloaded.
  FText = CBTRNameOf(TSchViewInfo::ObjAtIndex(tab->SVI.ViewDIM, FBr));
  update();
}

void TPicY::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  TStudioTab *tab = FScrbY->Form()->GetStudioTab();
  const TCBTRObj obj = TSchViewInfo::ObjAtIndex(tab->SVI.ViewDIM, FBr);
  // Switching the view frees this head: nothing of it is touched after the call.
  if (!CBTRIsNil(obj)) tab->课表视图Go(TViewKind::分详, tab->SVI.ViewDIM, obj);
}


TScrbY::TScrbY(TStudioForm *Form) : QScrollArea(Form->pl课表), FForm(Form) {
  FForm->F总表ScrbY = this;
  FPaintBox = new master_view::TStripPaintBox(this);
  master_view::SetUpStrip(this, FPaintBox, u"总表ScrbY"_s);
  图表构建();
}

TScrbY::~TScrbY() {
  图表销毁();
  if (FForm->F总表ScrbY == this) FForm->F总表ScrbY = nullptr;
}

void TScrbY::PanelResized() {
  const QWidget *pl = FForm->pl课表;
  setGeometry(0, 41, 100, std::max(0, pl->height() - 50));
}

void TScrbY::RepaintChart() { FPaintBox->update(); }

void TScrbY::图表构建() {
  PanelResized();
  const int R = FForm->Get_BrCount();
  const int PH = FForm->总表PH();
  auto *box = static_cast<master_view::TStripPaintBox *>(FPaintBox);
  // Uses the grid's row step, PH plus the one-pixel gap; otherwise heads and rows would drift
  // apart while scrolling.
  box->resize(100, (PH + 1) * R + 25);
  box->Beyond = QRect(0, (PH + 1) * R - 1, 100, 1000);
  FBrArray_Pic.assign(R, nullptr);
  for (int br = 0; br < R; ++br) new TPicY(this, br);
}

void TScrbY::图表销毁() {
  while (!FPics.empty()) delete FPics.back();
  FBrArray_Pic.clear();
}

void TScrbY::图表内容Get() {
  // Reads the names again in the heads that exist; a change in the number of rows needs 图表销毁 and
  // 图表构建.
  for (TPicY *p : FPics) p->图表内容Get();
}

}  // namespace 总表
