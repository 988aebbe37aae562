/*
 * Keeps the grid, the placements and the cards in step. Building lays out columns for the client
 * width, then gives each combination a box of free cells through an agent; the card widget is made
 * later, when one of its cells comes into view. An agent takes its cells on construction and gives
 * them back on destruction, which keeps the vacant lists read by the first-fit search up to date.
 * Teardown order matters: a card goes before its agent, and agents go before the rows.
 */
#include "requirements/xpatts_board.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

#include "common/enum_helpers.h"
#include "engine/placement/xpatt.h"
#include "model/ban.h"
#include "model/inst.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace xpatts_board {
namespace {

constexpr int KGe = 10;        // cell pitch in pixels
constexpr int KWheelStep = 25;

// Colours are written blue first: 0xF0CAA6 is blue F0, green CA, red A6, and 0xFF0000 is pure
// blue.
QColor Colour(int BGR) { return TColorToQColor(BGR); }

// The empty part of the board: a double-click packs the cards again from the top, the
// right button opens the card menu.
class TScrbCanvas : public QWidget {
public:
  TScrbCanvas(TScrb *Scrb) : FScrb(Scrb) {}

protected:
  void mousePressEvent(QMouseEvent *Event) override {
    if (Event->button() == Qt::RightButton && FScrb->FCardMenu)
      FScrb->FCardMenu->popup(Event->globalPosition().toPoint());
  }
  void mouseDoubleClickEvent(QMouseEvent *Event) override {
    // The rebuild deletes every card and drops the selection; the canvas that handles this event
    // survives it.
    if (Event->button() == Qt::LeftButton) FScrb->Rebuild();
  }

private:
  TScrb *FScrb;
};

}  // namespace

// ---- TGe

int TGe::Br() const { return BrObj->Br; }
int TGe::Bc() const { return BcObj->Bc; }

// ---- TPicAgent

TPicAgent::TPicAgent(TScrb *_Scrb, TPatt *_Patt, int _Br1, int _Bc1)
    : Scrb(_Scrb), Patt(_Patt), Br1(_Br1), Bc1(_Bc1) {
  // The bounds are inclusive: a box six cells wide at column 3 spans columns 3 to 8 and pixels 30
  // to 89. Its rows and columns must already exist, which PlacePatt sees to.
  Br2 = Br1 + BrCount() - 1;
  Bc2 = Bc1 + BcCount() - 1;
  X1 = Scrb->FBcObjs[static_cast<size_t>(Bc1)]->X1();
  X2 = Scrb->FBcObjs[static_cast<size_t>(Bc2)]->X2();
  Y1 = Scrb->FBrObjs[static_cast<size_t>(Br1)]->Y1();
  Y2 = Scrb->FBrObjs[static_cast<size_t>(Br2)]->Y2();
  for (int r = Br1; r <= Br2; ++r) {
    std::vector<TGe *> row;
    for (int c = Bc1; c <= Bc2; ++c) {
      TGe *ge = Scrb->FArrayGes[static_cast<size_t>(r)][static_cast<size_t>(c)];
      Scrb->TakeCell(ge, this);
      row.push_back(ge);
      Ges.push_back(ge);
    }
    ArrayGes.push_back(std::move(row));
  }
}

TPicAgent::~TPicAgent() {
  // The card's destructor reaches the board through this agent, so it has to run while the agent
  // is still whole.
  delete Pic;
  for (TGe *ge : Ges) Scrb->FreeCell(ge);
}

int TPicAgent::BcCount() const { return Patt->BcCount(); }
int TPicAgent::BrCount() const { return Patt->BrCount(); }

void TPicAgent::CreatePic() {
  if (Pic) return;
  Pic = new TPic(Scrb->Canvas(), this);
  // A child widget added to a parent already on screen stays hidden until it is shown.
  Pic->show();
}

// ---- TPic

TPic::TPic(QWidget *Parent, TPicAgent *Agent) : QWidget(Parent), FAgent(Agent), FPatt(Agent->Patt) {
  setGeometry(Agent->X1, Agent->Y1, Agent->X2 - Agent->X1 + 1, Agent->Y2 - Agent->Y1 + 1);
  for (TBan *b : FPatt->GetBans()) {
    // Each class goes in before the first one with a greater index, so the columns come out
    // ascending.
    auto at = std::find_if(FColHeadors.begin(), FColHeadors.end(), [b](TBan *x) { return x->Index() > b->Index(); });
    FColHeadors.insert(at, b);
  }
  // Names and cell texts are read once, here, while the kind and the copies are read at each
  // paint. A change of copies therefore needs only a repaint.
  for (TBan *b : FColHeadors) FColHeadTexts.append(b->Name());
  for (int i = 0; i < FPatt->GetNOH(); ++i) {
    std::vector<QStringList> row;
    for (TBan *b : FColHeadors) {
      TPatt::TBellAbout *about = nullptr;
      // A class with no block in this row gets one empty string, which CellFills and Texts skip,
      // so each row keeps one entry per class.
      row.push_back(FPatt->TryGetBellAbout(b, i, about) ? about->GetPicText() : QStringList{QString()});
    }
    FCells_Text.push_back(std::move(row));
  }
  Agent->Scrb->FPics.push_back(this);
}

TPic::~TPic() {
  TScrb *s = FAgent->Scrb;
  std::erase(s->FSelection, this);
  std::erase(s->FPics, this);
}

void TPic::SetSelected(bool Value) {
  // The early return also keeps a card from entering FSelection twice.
  if (FSelected == Value) return;
  FSelected = Value;
  std::vector<TPic *> &sel = FAgent->Scrb->FSelection;
  if (Value)
    sel.push_back(this);
  else
    std::erase(sel, this);
  update();
}

void TPic::SetCursorEntered(bool Value) {
  if (FCursorEntered == Value) return;
  FCursorEntered = Value;
  update();
}

QColor TPic::CellColor() const { return Colour(FPatt->FParkets.empty() ? 0xC0C0C0 : 0xF0CAA6); }

std::vector<TPicFill> TPic::CellFills() const {
  std::vector<TPicFill> r;
  const QColor c = CellColor();
  for (size_t i = 0; i < FCells_Text.size(); ++i)
    for (size_t j = 0; j < FCells_Text[i].size(); ++j) {
      const QStringList &t = FCells_Text[i][j];
      // Cells repeat every 50 by 30 pixels after a margin of 10. The fill is one pixel short each
      // way to leave room for the white lines: cell [1][1] fills x 60 to 108 and y 40 to 68, with
      // lines at x 59 and y 39.
      const int x = 50 * static_cast<int>(j) + 10, y = 30 * static_cast<int>(i) + 10;
      if (t.size() == 1) {
        if (!t[0].isEmpty()) r.push_back({QRect(x, y, 49, 29), c});
      } else if (t.size() == 2) {
        // Two strings share the cell side by side, 25 and 24 pixels making up the 49; an empty
        // half stays unfilled.
        if (!t[0].isEmpty()) r.push_back({QRect(x, y, 25, 29), c});
        if (!t[1].isEmpty()) r.push_back({QRect(x + 25, y, 24, 29), c});
      }
    }
  return r;
}

std::vector<TPicText> TPic::Texts() const {
  std::vector<TPicText> r;
  const int right = width() - 1, bottom = height() - 1;
  for (int j = 0; j < FColHeadTexts.size(); ++j) r.push_back({QRect(50 * j + 10, 0, 49, 9), FColHeadTexts[j], 6});
  if (FPatt->FQ != QType::正)
    for (size_t i = 0; i < FCells_Text.size(); ++i)
      r.push_back({QRect(0, 30 * static_cast<int>(i) + 10, 9, 29), QTypeHelper::ToCHCHAR(FPatt->FQ), 6});
  for (size_t i = 0; i < FCells_Text.size(); ++i)
    for (size_t j = 0; j < FCells_Text[i].size(); ++j) {
      const QStringList &t = FCells_Text[i][j];
      const int x = 50 * static_cast<int>(j) + 10, y = 30 * static_cast<int>(i) + 10;
      if (t.size() == 1) {
        if (!t[0].isEmpty()) r.push_back({QRect(x, y, 49, 29), t[0], 8});
      } else if (t.size() == 2) {
        if (!t[0].isEmpty()) r.push_back({QRect(x, y, 25, 29), t[0], 7});
        if (!t[1].isEmpty()) r.push_back({QRect(x + 25, y, 24, 29), t[1], 7});
      }
    }
  const int copies = static_cast<int>(FPatt->FParkets.size());
  if (copies == 0) {
    // The notice lies across the whole card, so its font grows with the number of classes.
    const int n = static_cast<int>(FColHeadors.size());
    r.push_back({rect(), u"份数待定"_s, n <= 1 ? 10 : n == 2 ? 12 : 14, true});
  }
  r.push_back({QRect(QPoint(9, bottom - 20), QPoint(right, bottom - 10)), u"×"_s + QString::number(copies), 7, true});
  return r;
}

QColor TPic::FrameColor() const {
  // Hovering wins over selection, but a selected card under the cursor keeps its second, inner
  // frame.
  if (FCursorEntered) return Colour(0xFF0000);
  if (FSelected) return Colour(0x800000);
  return Colour(0xFFFFFF);
}

void TPic::paintEvent(QPaintEvent *) {
  QPainter p(this);
  const int right = width() - 1, bottom = height() - 1;
  p.fillRect(rect(), Colour(0xF1EAE2));
  for (const TPicFill &f : CellFills()) p.fillRect(f.Rect, f.Color);
  p.setPen(QPen(Colour(0xFFFFFF), 1));
  for (int i = 1; i < FPatt->GetNOH(); ++i) p.drawLine(9, 30 * i + 9, right, 30 * i + 9);
  for (int j = 1; j < static_cast<int>(FColHeadors.size()); ++j) p.drawLine(50 * j + 9, 9, 50 * j + 9, bottom - 20);
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(FrameColor(), 1));
  // An outline drawn with a one-pixel pen reaches one pixel past the rectangle's width and height,
  // hence the -1.
  p.drawRect(QRect(QPoint(9, 9), QPoint(right, bottom - 20)).adjusted(0, 0, -1, -1));
  if (FSelected) p.drawRect(QRect(QPoint(10, 10), QPoint(right - 1, bottom - 21)).adjusted(0, 0, -1, -1));
  p.setPen(Qt::black);
  for (const TPicText &t : Texts()) {
    p.setFont(UIFont(u"宋体"_s, t.PointSize, t.Bold));
    DrawCenteredText(p, t.Rect, t.Text);
  }
}

void TPic::enterEvent(QEnterEvent *) { SetCursorEntered(true); }
void TPic::leaveEvent(QEvent *) { SetCursorEntered(false); }

void TPic::mousePressEvent(QMouseEvent *Event) {
  TScrb *s = FAgent->Scrb;
  if (Event->button() == Qt::RightButton) {
    if (s->FCardMenu) s->FCardMenu->popup(Event->globalPosition().toPoint());
    return;
  }
  if (Event->button() == Qt::LeftButton) s->SelectPic(this, Event->modifiers() & Qt::ControlModifier);
}

void TPic::mouseDoubleClickEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton && FAgent->Scrb->FBrowse) FAgent->Scrb->FBrowse(FPatt);
}

// ---- TScrb

TScrb::TScrb(QWidget *Parent, QMenu *CardMenu, std::function<void(TPatt *)> Browse)
    : QScrollArea(Parent), FCardMenu(CardMenu), FBrowse(std::move(Browse)) {
  // A bar that is always there keeps the client width the same whether or not the rows overflow;
  // the columns are counted from that width before any row exists.
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setFocusPolicy(Qt::StrongFocus);
  FCanvas = new TScrbCanvas(this);
  FCanvas->setObjectName(u"ScrbCanvas"_s);
  // The scroll area takes ownership of the canvas but does not resize it to fit, so UpdateRange
  // sets its size.
  setWidget(FCanvas);
  FVScrollEvent = [this] { CreateVisiblePics(); };
  // Only a card wider than the client area widens the grid; its far end then comes into
  // view by horizontal scrolling.
  FHScrollEvent = [this] { CreateVisiblePics(); };
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (FVScrollEvent) FVScrollEvent();
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] {
    if (FHScrollEvent) FHScrollEvent();
  });
}

// Cards are children of the canvas, which the base class deletes after this class's members are
// gone. Their destructors use those members, so the cards must be freed here.
TScrb::~TScrb() { 图表销毁(); }

int TScrb::ClientWidth() const { return viewport()->width(); }
int TScrb::ClientHeight() const { return viewport()->height(); }

void TScrb::图表构建() {
  // Expects an empty grid. A client width of 805 gives 81 columns, the last one ending at pixel
  // 809.
  do AddColumn();
  while (FBcObjs.back()->X2() < ClientWidth());
  FBuiltColumns = ColumnCount();
  for (TPatt *p : GInst->FXPatts) PlacePatt(p);
  // Resizing the canvas can move the scroll positions that CreateVisiblePics reads, so it comes
  // first.
  UpdateRange();
  CreateVisiblePics();
}

void TScrb::图表销毁() {
  // Agents go first: their destructors take cards out of FPics and FSelection and put cells back
  // into rows that must still exist.
  FPicAgents.clear();
  FVacantBrObjs.clear();
  FBrObjs.clear();
  FBcObjs.clear();
  FArrayGes.clear();
  FSelection.clear();
  // At zero, UpdateRange on an empty grid uses the client width and does not ask for a last
  // column.
  FBuiltColumns = 0;
}

void TScrb::Rebuild() {
  图表销毁();
  图表构建();
}

void TScrb::AddColumn() {
  // Makes no cells: AddRow creates them for rows still to come, and WidenTo for rows already
  // there.
  auto col = std::make_unique<TBcObj>();
  col->Scrb = this;
  col->Bc = ColumnCount();
  FBcObjs.push_back(std::move(col));
}

void TScrb::AddRow() {
  auto row = std::make_unique<TBrObj>();
  row->Scrb = this;
  row->Br = RowCount();
  std::vector<TGe *> cells;
  for (auto &col : FBcObjs) {
    auto ge = std::make_unique<TGe>();
    ge->Scrb = this;
    ge->BrObj = row.get();
    ge->BcObj = col.get();
    col->Ges.push_back(ge.get());
    row->VacantGes.push_back(ge.get());
    cells.push_back(ge.get());
    row->Ges.push_back(std::move(ge));
  }
  FArrayGes.push_back(std::move(cells));
  FVacantBrObjs.push_back(row.get());
  FBrObjs.push_back(std::move(row));
}

// More columns once rows exist: every row gets the new cells free, and a row that was
// full becomes vacant again.
void TScrb::WidenTo(int Columns) {
  while (ColumnCount() < Columns) {
    AddColumn();
    TBcObj *col = FBcObjs.back().get();
    for (auto &row : FBrObjs) {
      auto ge = std::make_unique<TGe>();
      ge->Scrb = this;
      ge->BrObj = row.get();
      ge->BcObj = col;
      col->Ges.push_back(ge.get());
      FArrayGes[static_cast<size_t>(row->Br)].push_back(ge.get());
      row->Ges.push_back(std::move(ge));
      FreeCell(row->Ges.back().get());
    }
  }
}

bool TScrb::AllFree(int r, int c, int h, int w) const {
  for (int i = r; i < r + h; ++i)
    for (int j = c; j < c + w; ++j)
      if (FArrayGes[static_cast<size_t>(i)][static_cast<size_t>(j)]->PicAgent) return false;
  return true;
}

TPicAgent *TScrb::PlacePatt(TPatt *Patt) {
  const int w = Patt->BcCount(), h = Patt->BrCount();
  if (w > ColumnCount()) WidenTo(w);
  const int C = ColumnCount();
  // Tries each vacant row from the top as the box's upper edge, then fresh rows at the bottom.
  // Fresh rows are wholly free and the grid is at least w wide, so the search always ends.
  for (size_t vi = 0;; ++vi) {
    const int r = vi < FVacantBrObjs.size() ? FVacantBrObjs[vi]->Br : RowCount();
    while (RowCount() < r + h) AddRow();
    int c = -1;
    const TBrObj *row = FBrObjs[static_cast<size_t>(r)].get();
    if (w < C) {
      for (const TGe *ge : row->VacantGes) {
        // Vacant cells ascend, so no later one can fit either: with 60 columns and a width of 11,
        // column 49 is the last possible start.
        if (ge->Bc() + w > C) break;
        if (AllFree(r, ge->Bc(), h, w)) {
          c = ge->Bc();
          break;
        }
      }
    } else if (static_cast<int>(row->VacantGes.size()) == C && AllFree(r, 0, h, C)) {
      // A box as wide as the grid can start only at column 0, so the whole row has to be vacant.
      c = 0;
    }
    if (c < 0) continue;
    FPicAgents.push_back(std::make_unique<TPicAgent>(this, Patt, r, c));
    return FPicAgents.back().get();
  }
}

void TScrb::TakeCell(TGe *Ge, TPicAgent *Agent) {
  Ge->PicAgent = Agent;
  TBrObj *row = Ge->BrObj;
  std::erase(row->VacantGes, Ge);
  // A full row leaves the search list, so PlacePatt no longer tries it as an upper edge.
  if (row->VacantGes.empty()) std::erase(FVacantBrObjs, row);
}

void TScrb::FreeCell(TGe *Ge) {
  Ge->PicAgent = nullptr;
  TBrObj *row = Ge->BrObj;
  // Read before the insertion, after which the list is never empty. Only a row that had been full
  // goes back into FVacantBrObjs; otherwise it would be listed twice.
  const bool wasFull = row->VacantGes.empty();
  auto at = std::find_if(row->VacantGes.begin(), row->VacantGes.end(),
                         [Ge](const TGe *g) { return g->Bc() > Ge->Bc(); });
  row->VacantGes.insert(at, Ge);
  if (wasFull) {
    auto pos = std::find_if(FVacantBrObjs.begin(), FVacantBrObjs.end(),
                            [row](const TBrObj *b) { return b->Br > row->Br; });
    FVacantBrObjs.insert(pos, row);
  }
}

void TScrb::UpdateRange() {
  const int height = FBrObjs.empty() ? 0 : FBrObjs.back()->Y2() + 10;
  // At a client width of 805 the 81 columns end at 810, which would bring up a horizontal bar for
  // nothing. Their own width counts only once a wide card has added columns.
  const int width = ColumnCount() > FBuiltColumns ? FBcObjs.back()->X2() + 1 : ClientWidth();
  FCanvas->resize(std::max(width, ClientWidth()), std::max(height, ClientHeight()));
}

void TScrb::CreateVisiblePics() {
  const int v = verticalScrollBar()->value(), u = horizontalScrollBar()->value();
  const int H = ClientHeight(), W = ClientWidth();
  // Offset 25 and height 400 give rows 2 to 42. Several cells lead to the same agent, so the test
  // on Pic keeps it to one card.
  for (int r = v / KGe; r <= (v + H) / KGe && r < RowCount(); ++r)
    for (int c = u / KGe; c <= (u + W) / KGe - 1 && c < ColumnCount(); ++c) {
      TPicAgent *a = FArrayGes[static_cast<size_t>(r)][static_cast<size_t>(c)]->PicAgent;
      if (a && !a->Pic) a->CreatePic();
    }
}

TPicAgent *TScrb::AgentOf(const TPatt *Patt) const {
  for (const auto &a : FPicAgents)
    if (a->Patt == Patt) return a.get();
  return nullptr;
}

void TScrb::SelectPic(TPic *Pic, bool Toggle) {
  if (Toggle) {
    Pic->SetSelected(!Pic->FSelected);
  } else {
    // SetSelected erases from FSelection, so the loop runs over a copy.
    const std::vector<TPic *> others = FSelection;
    for (TPic *p : others)
      if (p != Pic) p->SetSelected(false);
    Pic->SetSelected(true);
  }
  setFocus(Qt::MouseFocusReason);
}

void TScrb::FreeAgent(TPicAgent *Agent) {
  // Destroys the agent together with its card, so pointers to either are dead afterwards. The
  // freed cells can be reused, but the rows remain until a rebuild.
  std::erase_if(FPicAgents, [Agent](const std::unique_ptr<TPicAgent> &a) { return a.get() == Agent; });
}

void TScrb::resizeEvent(QResizeEvent *Event) {
  QScrollArea::resizeEvent(Event);
  // Resize events can arrive before the grid is built. Later ones keep the columns and placements
  // as they are; only Rebuild packs again.
  if (FBcObjs.empty()) return;
  UpdateRange();
  CreateVisiblePics();
}

void TScrb::wheelEvent(QWheelEvent *Event) {
  QScrollBar *bar = verticalScrollBar();
  // Only the direction counts: a delta of 120 or 240 moves the same 25 pixels. The scroll bar
  // clamps the value to its range.
  if (Event->angleDelta().y() < 0)
    bar->setValue(bar->value() + KWheelStep);
  else if (Event->angleDelta().y() > 0 && bar->value() > 0)
    bar->setValue(bar->value() - KWheelStep);
  Event->accept();
  CreateVisiblePics();
}

}  // namespace xpatts_board
