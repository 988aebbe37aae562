// The tray of unplaced lessons: the scroll area, its packing and its cards.
#include "workspace/tray.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/enum_helpers.h"
#include "engine/cells/ban_cells.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"
#include "shell/ui_helpers.h"
#include "workspace/hand_move.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

namespace 候表 {

namespace tray_paint {
// Centred horizontally, tabs expanded, "&" drawn as it stands; centred vertically by
// measuring first. Line breaks give several lines; nothing wraps.
void DrawCentred(QPainter &p, const QRect &rect, const QString &text) {
  const int flags = Qt::AlignHCenter | Qt::AlignTop | Qt::TextExpandTabs;
  const QRect need = p.fontMetrics().boundingRect(rect, flags, text);
  // The spare height is halved: a text 12 high in a rect 30 high moves down by 9. A text taller
  // than the rect gives a negative shift.
  p.drawText(rect.translated(0, (rect.height() - need.height()) / 2), flags, text);
}

QFont Sized(QFont f, int points) {
  f.setPointSize(points);
  return f;
}

// Right and bottom exclusive, as the card's layout gives them.
QRect Ltrb(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }
}  // namespace tray_paint

// ---- Card

TPic::TPic(TScrb *Owner, TPicAgent *Agent)
    : QWidget(Owner->viewport()), FAgent(Agent), FParket(Agent->Parket), FScrb(Owner) {
  // The link back from the agent is what MakePicsInView tests, so an agent with a card gets no
  // second one.
  Agent->Pic = this;
  FQ = FParket->GetQ();
  // The agent's coordinates are those of the whole content; taking off the scroll values turns
  // them into viewport coordinates. X2 and Y2 are inclusive, hence the + 1: 100 to 149 is 50 wide.
  setGeometry(Agent->X1 - Owner->horizontalScrollBar()->value(), Agent->Y1 - Owner->verticalScrollBar()->value(),
              Agent->X2 - Agent->X1 + 1, Agent->Y2 - Agent->Y1 + 1);
  setMouseTracking(true);
  setContextMenuPolicy(Qt::CustomContextMenu);
  FShowColHeadText = true;
  LoadTexts();
  FCursorEnteredRow = -1;
  FCursorEnteredCol = -1;
  Owner->PicRegister(this);
}

TPic::~TPic() = default;

// Fills the columns, the grid lines and the cell texts once, so that painting only reads them.
// Columns come from the PITO when the pattern has one, otherwise from the parket's classes; both
// are ordered by class index. FColHeadors is added to, not cleared, so a second call would repeat
// its columns.
void TPic::LoadTexts() {
  TPatt *patt = FParket->FPatt;
  const auto byPosition = [](TBan *a, TBan *b) { return a->Index() < b->Index(); };
  if (TPITO *pito = PITO()) {
    // Each entry goes before the first whose class stands later in the task's list.
    for (const auto &item : pito->PITBans()) {
      TPITBan *pb = item.Value.get();
      const auto at = std::find_if(FColHeadors.begin(), FColHeadors.end(),
                                   [&](const TPITBan *e) { return e->Ban->Index() > pb->Ban->Index(); });
      FColHeadors.insert(at, pb);
    }
    for (TPITBan *pb : FColHeadors) FColBans.push_back(pb->Ban);
    FRowCount = pito->NOH();
  } else {
    FColBans = FParket->GetBans();
    std::stable_sort(FColBans.begin(), FColBans.end(), byPosition);
    FRowCount = FParket->GetNOH();
  }
  FColCount = static_cast<int>(FColBans.size());
  FInterXs.resize(static_cast<size_t>(FColCount));
  // Each entry is the line before its column: three columns give 9, 59 and 109. Rows below do the
  // same with a pitch of 30. The line after the last column or row is not stored; it is taken from
  // the card's size.
  for (int i = 0; i < FColCount; ++i) FInterXs[static_cast<size_t>(i)] = 50 * i + 9;
  FInterYs.resize(static_cast<size_t>(FRowCount));
  for (int i = 0; i < FRowCount; ++i) FInterYs[static_cast<size_t>(i)] = 30 * i + 9;
  FColHeadTexts.clear();
  for (TBan *b : FColBans) FColHeadTexts.append(b->FName);
  FCells_Text.assign(static_cast<size_t>(FRowCount), std::vector<QStringList>(static_cast<size_t>(FColCount)));
  for (int c = 0; c < FColCount; ++c)
    for (int r = 0; r < FRowCount; ++r) {
      QStringList texts;
      if (!FColHeadors.empty()) {
        const auto &hours = FColHeadors[static_cast<size_t>(c)]->HArray_PITHourur;
        // The hours may be fewer than the rows or hold null entries; such a cell stays without
        // text.
        if (static_cast<size_t>(r) < hours.size() && hours[static_cast<size_t>(r)])
          texts = hours[static_cast<size_t>(r)]->GetPicText();
      } else if (TPatt::TBellAbout *about = nullptr; patt->TryGetBellAbout(FColBans[static_cast<size_t>(c)], r, about)) {
        // The scene is closed, so the pattern has no index: its own class-periods give
        // the same texts.
        texts = about->GetPicText();
      }
      // Every cell gets at least one text. paintEvent takes a single text as filling the cell and
      // a longer list as two halves side by side, of which it draws the first two.
      if (texts.isEmpty()) texts.append(QString());
      FCells_Text[static_cast<size_t>(r)][static_cast<size_t>(c)] = texts;
    }
}

TPITO *TPic::PITO() const { return FParket->FPatt->FPITObj.get(); }

// Col counts from 1, as ColAt returns it, so its −1 gives null. A card without a PITO has no
// headers and gives null for every column.
TPITBan *TPic::GetColHeadorAsPITBan(int Col) const {
  return Col >= 1 && Col <= static_cast<int>(FColHeadors.size()) ? FColHeadors[static_cast<size_t>(Col - 1)] : nullptr;
}

TBan *TPic::GetColBan(int Col) const {
  return Col >= 1 && Col <= FColCount ? FColBans[static_cast<size_t>(Col - 1)] : nullptr;
}

bool TPic::Fixed() const { return FParket->FFixed; }

void TPic::SetCursorEntered(bool Value) {
  // The cell is cleared before the early return, so leaving drops it in any case. Entering sets no
  // cell; the first mouse move or press does.
  if (!Value) {
    FCursorEnteredRow = -1;
    FCursorEnteredCol = -1;
  }
  if (Value == FCursorEntered) return;
  FCursorEntered = Value;
  update();
}

void TPic::SetSelected(bool Value) {
  if (Value == FSelected) return;
  FSelected = Value;
  update();
}

int TPic::Along(const std::vector<int> &Lines, int Edge, int v) const {
  const int n = static_cast<int>(Lines.size());
  for (int i = 1; i <= n; ++i) {
    const int top = Lines[static_cast<size_t>(i - 1)];
    const int bottom = i < n ? Lines[static_cast<size_t>(i)] : Edge;
    if (top < v && bottom > v) return i;
  }
  return -1;
}

int TPic::RowAt(const QPoint &p) const {
  // The other coordinate is checked too, so no row is reported from the heading strip, the left
  // strip or outside the card. On a column line there is a row but no column.
  if (p.y() <= 8 || p.x() <= 8 || p.x() >= width()) return -1;
  return Along(FInterYs, height(), p.y());
}

int TPic::ColAt(const QPoint &p) const {
  if (p.x() <= 8 || p.y() <= 8 || p.y() >= height()) return -1;
  return Along(FInterXs, width(), p.x());
}

void TPic::SetCursorCell(const QPoint &p) {
  const int r = RowAt(p);
  const int c = ColAt(p);
  // Mouse moves within one cell end here without a repaint.
  if (r == FCursorEnteredRow && c == FCursorEnteredCol) return;
  FCursorEnteredRow = r;
  FCursorEnteredCol = c;
  update();
}

QRect TPic::CellRect(int r, int c) const {
  const int right = c < FColCount ? FInterXs[static_cast<size_t>(c)] : width() - 1;
  const int bottom = r < FRowCount ? FInterYs[static_cast<size_t>(r)] : height() - 1;
  return tray_paint::Ltrb(FInterXs[static_cast<size_t>(c - 1)] + 1, FInterYs[static_cast<size_t>(r - 1)] + 1, right,
                          bottom);
}

// w is 0 for the left part and 1 for the right. Each gives up 24 pixels on the other's side: a
// cell from x 10 to 58 splits into 10 to 34 and 34 to 58, sharing one pixel column.
QRect TPic::WeekRect(int r, int c, int w) const {
  const QRect cell = CellRect(r, c);
  return tray_paint::Ltrb(cell.left() + 24 * w, cell.top(), cell.right() + 1 - 24 * (1 - w), cell.bottom() + 1);
}

QRect TPic::ColHeadRect(int c) const {
  const int right = c < FColCount ? FInterXs[static_cast<size_t>(c)] + 1 : width() + 1;
  return tray_paint::Ltrb(FInterXs[static_cast<size_t>(c - 1)], 0, right, 10);
}

QRect TPic::RowStripRect(int r) const {
  const int bottom = r < FRowCount ? FInterYs[static_cast<size_t>(r)] + 1 : height() + 1;
  return tray_paint::Ltrb(0, FInterYs[static_cast<size_t>(r - 1)], 10, bottom);
}

// The cell under the cursor goes before its row, and the row before the rest. With the column at
// −1 the whole row has the row colour; with the row at −1 no cell stands out.
TColor TPic::CellColor(int r, int c) const {
  const bool onRow = r == FCursorEnteredRow;
  const bool onCell = onRow && c == FCursorEnteredCol;
  if (Fixed()) return onCell ? KFixedCursorColor : onRow ? KFixedRowColor : KFixedCellColor;
  return onCell ? KCursorColor : onRow ? KRowColor : KCellColor;
}

// Paints from back to front: cell fills, inner lines, frame, then the texts, so that no fill or
// line covers a text.
void TPic::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const int W = width(), H = height();
  p.fillRect(rect(), TColorToQColor(KBackColor));
  for (int r = 1; r <= FRowCount; ++r)
    for (int c = 1; c <= FColCount; ++c) {
      const QStringList &texts = FCells_Text[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
      const QColor brush = TColorToQColor(CellColor(r, c));
      if (texts.size() == 1) {
        if (!texts[0].isEmpty()) p.fillRect(CellRect(r, c), brush);
      } else {
        for (int w = 0; w < 2 && w < texts.size(); ++w)
          if (!texts[w].isEmpty()) p.fillRect(WeekRect(r, c, w), brush);
      }
    }
  p.setPen(QPen(TColorToQColor(KLineColor), 1));
  for (int r = 1; r < FRowCount; ++r) {
    const int y = FInterYs[static_cast<size_t>(r)];
    p.drawLine(FInterXs.empty() ? 0 : FInterXs[0], y, W - 1, y);
  }
  for (int c = 1; c < FColCount; ++c) {
    const int x = FInterXs[static_cast<size_t>(c)];
    p.drawLine(x, FInterYs.empty() ? 0 : FInterYs[0], x, H - 1);
  }
  p.setBrush(Qt::NoBrush);
  // Hovering decides the colour even on a selected card; the second rectangle below, one pixel
  // further in, still shows the selection then.
  const TColor frame = FCursorEntered ? KRowColor : FSelected ? KSelectedColor : KLineColor;
  p.setPen(QPen(TColorToQColor(frame), 1));
  p.drawRect(9, 9, W - 10, H - 10);
  if (FSelected) p.drawRect(10, 10, W - 12, H - 12);
  p.setPen(Qt::black);
  if (FShowColHeadText) {
    p.setFont(tray_paint::Sized(font(), 6));
    for (int c = 1; c <= FColCount; ++c) tray_paint::DrawCentred(p, ColHeadRect(c), FColHeadTexts.value(c - 1));
  }
  if (FQ != QType::正) {
    p.setFont(tray_paint::Sized(font(), 6));
    const QString kind = QTypeHelper::ToCHCHAR(FQ);
    for (int r = 1; r <= FRowCount; ++r) tray_paint::DrawCentred(p, RowStripRect(r), kind);
  }
  for (int r = 1; r <= FRowCount; ++r)
    for (int c = 1; c <= FColCount; ++c) {
      const QStringList &texts = FCells_Text[static_cast<size_t>(r - 1)][static_cast<size_t>(c - 1)];
      if (texts.size() == 1) {
        p.setFont(tray_paint::Sized(font(), 8));
        if (!texts[0].isEmpty()) tray_paint::DrawCentred(p, CellRect(r, c), texts[0]);
      } else {
        p.setFont(tray_paint::Sized(font(), 7));
        for (int w = 0; w < 2 && w < texts.size(); ++w)
          if (!texts[w].isEmpty()) tray_paint::DrawCentred(p, WeekRect(r, c, w), texts[w]);
      }
    }
}

void TPic::enterEvent(QEnterEvent *) { SetCursorEntered(true); }
void TPic::leaveEvent(QEvent *) { SetCursorEntered(false); }
void TPic::mouseMoveEvent(QMouseEvent *e) { SetCursorCell(e->position().toPoint()); }
// The card keeps its presses and double-clicks, so the tray behind it never rebuilds.
void TPic::mousePressEvent(QMouseEvent *e) { e->accept(); }
void TPic::mouseDoubleClickEvent(QMouseEvent *e) { e->accept(); }

void TPic::mouseReleaseEvent(QMouseEvent *e) {
  // The card that took the press also receives the release when the mouse has left it, so the
  // position is checked: letting go outside is no click.
  if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
    FScrb->PicClicked(this, e->modifiers() & Qt::ControlModifier);
}

// ---- Tray

TScrb::TScrb(TStudioForm *Form) : QAbstractScrollArea(Form->pl候表), FForm(Form) {
  setObjectName(u"候表Scrb"_s);
  FForm->F候表Scrb = this;
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  viewport()->setAutoFillBackground(true);
  QPalette pal = viewport()->palette();
  pal.setColor(QPalette::Window, TColorToQColor(KBackColor));
  viewport()->setPalette(pal);
  viewport()->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(viewport(), &QWidget::customContextMenuRequested, this,
          [this](const QPoint &pos) { ShowMenu(viewport(), pos); });
  setFocusPolicy(Qt::ClickFocus);
  // Must exist before the chart is built, since CreatePic attaches each new card to it.
  FDrag = std::make_unique<TLessonDrag>(this);
  FHandMove = std::make_unique<THandMoveScope>();
  if (QLayout *lay = FForm->pl候表->layout()) lay->addWidget(this);
  // The tray is not visible yet, so this packing counts as provisional; RepackWhenLaidOut redoes
  // it after show() if the width turns out different.
  图表构建();
  show();
}

TScrb::~TScrb() {
  // A drag running while the tray closes ends as refused, which cancels its hand move.
  FDrag->Abort();
  图表销毁();
  FHandMove.reset();
  // Cleared only while it still points here, so that another tray registered in the meantime keeps
  // its place.
  if (FForm->F候表Scrb == this) FForm->F候表Scrb = nullptr;
}

TStudioTab *TScrb::Tab() const { return FForm->GetStudioTab(); }
TViewDim TScrb::ViewDIM() const { return Tab()->SVI.ViewDIM; }

// The detail view lists what waits for its one object, and nothing when that is neither class,
// teacher nor room; every other view lists the whole task's. Without a task the tray is empty.
std::vector<TParket *> TScrb::WaitingParkets() const {
  if (!GInst) return {};
  const TSchViewInfo &svi = Tab()->SVI;
  if (svi.ViewKind != TViewKind::分详) return GInst->GetWaitingParkets();
  const TCBTRObj obj = svi.GetViewDIMObj();
  if (TBan *b = CBTRAs<TBan>(obj)) return b->GetWaitingParkets();
  if (TTeacher *t = CBTRAs<TTeacher>(obj)) return t->GetWaitingParkets();
  if (TRes *r = CBTRAs<TRes>(obj)) return r->GetWaitingParkets();
  return {};
}

// Null both for a parket without an agent and for an agent whose card has not been made yet.
TPic *TScrb::PicOf(const TParket *Parket) const {
  const TPicAgent *a = AgentOf(Parket);
  return a ? a->Pic : nullptr;
}

// Every waiting parket gets a place in the grid, but only those in view get a card; the others
// follow as they are scrolled to. The ranges are set first, because they can clamp the scroll
// values that MakePicsInView reads.
void TScrb::图表构建() {
  FPackWidth = viewport()->width();
  FPackedUnlaid = !isVisible();
  BuildColumns(FPackWidth);
  for (TParket *p : WaitingParkets()) PlaceAgent(p);
  UpdateScrollRanges();
  MakePicsInView();
}

void TScrb::图表销毁() {
  FDrag->Abort();
  ClearGrid();
  FSelection.clear();
  horizontalScrollBar()->setValue(0);
  verticalScrollBar()->setValue(0);
}

// The selection and the scroll position do not survive this; a running drag is aborted.
void TScrb::Rebuild() {
  图表销毁();
  图表构建();
}

void TScrb::RepaintChart() {
  viewport()->update();
  for (TPic *p : FPics) p->update();
}

void TScrb::UpdateScrollRanges() {
  const int h = viewport()->height(), w = viewport()->width();
  // Content 500 high in a viewport of 300 scrolls from 0 to 200; content that fits gives 0 to 0.
  verticalScrollBar()->setRange(0, std::max(0, ContentHeight() - h));
  verticalScrollBar()->setPageStep(std::max(1, h));
  verticalScrollBar()->setSingleStep(KGeSize);
  horizontalScrollBar()->setRange(0, std::max(0, ContentWidth() - w));
  horizontalScrollBar()->setPageStep(std::max(1, w));
  horizontalScrollBar()->setSingleStep(KGeSize);
}

// Makes the cards still lacking in the visible grid cells and leaves existing ones alone, so it
// can be repeated after each scroll or resize. The last row counts when partly shown, the last
// column only when it fits whole: a viewport 3.5 cells each way at scroll 0 covers rows 0 to 3 and
// columns 0 to 2.
void TScrb::MakePicsInView() {
  const int v = verticalScrollBar()->value(), u = horizontalScrollBar()->value();
  const int Hc = viewport()->height(), Wc = viewport()->width();
  const int r2 = std::min(BrCount() - 1, (v + Hc) / KGeSize);
  const int c2 = std::min(BcCount() - 1, (u + Wc) / KGeSize - 1);
  for (int r = v / KGeSize; r <= r2; ++r)
    for (int c = u / KGeSize; c <= c2; ++c)
      if (TGe *g = GeAt(r, c); g && g->PicAgent && !g->PicAgent->Pic) CreatePic(g->PicAgent);
}

TPic *TScrb::CreatePic(TPicAgent *Agent) {
  auto *pic = new TPic(this, Agent);
  // The drag controller first, then the tray: filters run last-installed first, so the
  // press sets the card cell under the mouse before the drag decides whether to begin.
  FDrag->Attach(pic);
  pic->installEventFilter(this);
  connect(pic, &QWidget::customContextMenuRequested, this, [this, pic](const QPoint &pos) { ShowMenu(pic, pos); });
  // A child created under a parent that is already visible stays hidden until shown.
  pic->show();
  return pic;
}

void TScrb::PicRegister(TPic *Pic) { FPics.push_back(Pic); }

// Taken out of the selection as well, so that FSelection never keeps a pointer to a freed card.
void TScrb::PicUnregister(TPic *Pic) {
  std::erase(FPics, Pic);
  std::erase(FSelection, Pic);
}

// Removes the card but keeps its agent. Both links are cut first, so a card waiting for
// deleteLater no longer reaches the agent, and the agent can be given a new card.
void TScrb::FreePic(TPicAgent *Agent) {
  TPic *pic = Agent->Pic;
  if (!pic) return;
  PicUnregister(pic);
  pic->FAgent = nullptr;
  Agent->Pic = nullptr;
  if (pic == FDropping) {
    // The card's own release is still being delivered.
    pic->hide();
    pic->deleteLater();
  } else {
    delete pic;
  }
}

void TScrb::AddParketCard(TParket *Parket) {
  // A parket already in the tray is left as it is, so repeated calls add no second card. A new one
  // gets its card at once, even outside the view.
  if (AgentOf(Parket)) return;
  if (TPicAgent *a = PlaceAgent(Parket)) CreatePic(a);
  UpdateScrollRanges();
}

void TScrb::DoOnParketUnSettle(TParket *Parket) { AddParketCard(Parket); }

// Keeps FSelection and the cards' own flags in step. With Ctrl the card is switched on or off and
// the others stay; without it the card becomes the only one selected, also when it was one of
// several.
void TScrb::PicClicked(TPic *Pic, bool Ctrl) {
  if (Ctrl) {
    if (Pic->Selected()) {
      Pic->SetSelected(false);
      std::erase(FSelection, Pic);
    } else {
      Pic->SetSelected(true);
      FSelection.push_back(Pic);
    }
  } else {
    for (TPic *p : std::vector<TPic *>(FSelection))
      if (p != Pic) p->SetSelected(false);
    FSelection.clear();
    Pic->SetSelected(true);
    FSelection.push_back(Pic);
  }
  setFocus();
}

void TScrb::ShowMenu(QWidget *At, const QPoint &Pos) {
  if (FForm->pm候表 && !FForm->pm候表->isEmpty()) FForm->pm候表->popup(At->mapToGlobal(Pos));
}

void TScrb::RepackWhenLaidOut() {
  if (!FPackedUnlaid || !isVisible()) return;
  // Cleared before the rebuild, so a resize that the rebuild sets off does not start another.
  // Later width changes do not repack; they only update ranges and cards.
  FPackedUnlaid = false;
  if (viewport()->width() != FPackWidth) Rebuild();
}

void TScrb::resizeEvent(QResizeEvent *e) {
  QAbstractScrollArea::resizeEvent(e);
  RepackWhenLaidOut();
  UpdateScrollRanges();
  MakePicsInView();
}

void TScrb::showEvent(QShowEvent *e) {
  QAbstractScrollArea::showEvent(e);
  RepackWhenLaidOut();
}

void TScrb::scrollContentsBy(int dx, int dy) {
  // Scrolling the viewport moves its child widgets too, so existing cards travel along and only
  // the newly uncovered places need cards.
  viewport()->scroll(dx, dy);
  MakePicsInView();
}

void TScrb::wheelEvent(QWheelEvent *e) {
  QScrollBar *bar = verticalScrollBar();
  const int dy = e->angleDelta().y();
  // Each wheel event moves 25 pixels whatever its delta; the bar clamps at its ends, so 10 goes up
  // to 0. A purely horizontal turn has dy 0 and moves nothing.
  if (dy < 0) bar->setValue(bar->value() + 25);
  else if (dy > 0 && bar->value() > 0) bar->setValue(bar->value() - 25);
  MakePicsInView();
  e->accept();
}

void TScrb::mouseDoubleClickEvent(QMouseEvent *e) {
  // Packs again at the present width, which a later resize does not do by itself.
  if (e->button() == Qt::LeftButton) Rebuild();
}

bool TScrb::eventFilter(QObject *Watched, QEvent *Event) {
  // A press can come without a move before it, so the cell is set from the press itself. The event
  // is not consumed here and goes on to the drag and the card.
  if (Event->type() == QEvent::MouseButtonPress)
    if (auto *pic = dynamic_cast<TPic *>(Watched))
      pic->SetCursorCell(static_cast<QMouseEvent *>(Event)->position().toPoint());
  return QAbstractScrollArea::eventFilter(Watched, Event);
}

}  // namespace 候表
