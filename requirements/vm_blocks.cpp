/*
 * Lays out head and cell widgets on a scrolled canvas and keeps them in step with a list of lesson
 * units owned by the dialog. A mouse press on a block goes to TVMBox, which remembers the block
 * and opens a menu; the menu's handlers then call back into TVMBox to set a class, place a lesson
 * or remove one. PutElem and ClearCell change the list and the cells together, while LoadView
 * fills the cells from a list that is already there. Much of the code relies on the last column
 * being free, so methods that use it up append another.
 */
#include "requirements/vm_blocks.h"

#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace vm_blocks {
namespace {

constexpr int KPitch = 61;  // column and row pitch, a 1-pixel gap included
constexpr int KBlock = 60;

// A head spans its week sub-columns and the gaps between them: column 1 with two weeks starts at x
// 123 and is 121 wide, two blocks of 60 plus one gap.
QRect HeadRect(int k, int W) { return {k * W * KPitch + 1, 1, W * KPitch - 1, KBlock}; }
// Row 0 starts at y 62, below the head's 60 pixels and two 1-pixel gaps. Column 1, week 1 of two
// weeks, row 1 gives x 184, y 123.
QRect CellRect(int r, int k, int w, int W) { return {(k * W + w) * KPitch + 1, KPitch * r + 62, KBlock, KBlock}; }

QColor Colour(int BGR) { return TColorToQColor(BGR); }

void PlaceBtnX(QLabel *BtnX, const QRect &Block) {
  // The label is a sibling of the block, so it takes canvas coordinates: a block at x 1, 60 wide,
  // gets it at x 51. It must be raised or the block could cover it.
  BtnX->setGeometry(Block.left() + Block.width() - 10, Block.top(), 8, 8);
  BtnX->raise();
}

void DropBtnX(TVMBtnX *&BtnX) {
  if (!BtnX) return;
  // It may be the label whose click is being handled.
  BtnX->hide();
  BtnX->deleteLater();
  // Nulled at once although the label lives until the event loop runs again, so AddBtnX can make a
  // new one straight away.
  BtnX = nullptr;
}

}  // namespace
}  // namespace vm_blocks

// ---- TVMBlock

TVMBlock::TVMBlock(QWidget *Parent, TVMBox *Box) : QWidget(Parent), FVMBox(Box) {
  setFont(UIFont(u"宋体"_s, 9));
  QPalette p = palette();
  p.setColor(QPalette::WindowText, Qt::black);
  setPalette(p);
  // Heads and cells fill their whole rectangle first, so Qt may skip erasing; a paintEvent without
  // that fill would leave old pixels.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void TVMBlock::SetCursorEntered(bool Value) {
  if (FCursorEntered == Value) return;
  FCursorEntered = Value;
  update();
}

void TVMBlock::SetSelected(bool Value) {
  if (FSelected == Value) return;
  FSelected = Value;
  update();
}

void TVMBlock::DrawBlockText(QPainter &Painter, const QString &Text) {
  if (Text.isEmpty()) return;
  const QRect r = rect();
  if (!isEnabled()) {
    Painter.setPen(palette().color(QPalette::Light));
    // The light copy, one pixel down and right, has to come before the dark one, which then lies
    // on top of it.
    DrawCenteredText(Painter, r.translated(1, 1), Text);
    Painter.setPen(palette().color(QPalette::Dark));
  } else {
    Painter.setPen(Qt::black);
  }
  DrawCenteredText(Painter, r, Text);
}

void TVMBlock::DrawFrame(QPainter &Painter) {
  if (!FCursorEntered && !FSelected) return;
  QPen pen(FCursorEntered ? vm_blocks::Colour(0xFF0000) : vm_blocks::Colour(0x800000));
  pen.setWidth(FSelected ? 4 : 1);
  pen.setJoinStyle(Qt::MiterJoin);
  Painter.setPen(pen);
  Painter.setBrush(Qt::NoBrush);
  // The path is inset to keep the pen inside: a 4-pixel pen reaches 2 pixels outwards, while a
  // 1-pixel frame only needs the right and bottom edges pulled in by one.
  Painter.drawRect(FSelected ? rect().adjusted(2, 2, -2, -2) : rect().adjusted(0, 0, -1, -1));
}

// ---- TVMBtnX

TVMBtnX::TVMBtnX(QWidget *Parent, std::function<void()> OnClick) : QLabel(Parent), FOnClick(std::move(OnClick)) {
  setText(u"×"_s);
  QFont f = UIFont(u"宋体"_s, 6, true);
  setFont(f);
  setAlignment(Qt::AlignCenter);
  setAttribute(Qt::WA_TranslucentBackground);
  // A child added to a window that is already visible stays hidden until it is shown.
  show();
}

void TVMBtnX::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton && FOnClick) {
    Event->accept();
    // The callback may drop this very label, so none of its members are touched afterwards.
    FOnClick();
    return;
  }
  QLabel::mousePressEvent(Event);
}

// ---- TVMHead

TVMHead::TVMHead(QWidget *Parent, TVMBox *Box, int HeadIndex) : TVMBlock(Parent, Box), FHeadIndex(HeadIndex) {
  setGeometry(vm_blocks::HeadRect(HeadIndex, Box->WeekCount()));
  SetObject(nullptr);
  show();
}

// The label belongs to the canvas, not to the head, so deleting the head would leave it behind.
TVMHead::~TVMHead() { vm_blocks::DropBtnX(FBtnX); }

// Changes this head alone; the callers in TVMBox update FStations_VMHead and the cells below.
void TVMHead::SetObject(TBan *Ban) {
  FObject = Ban;
  FObjectKind = Ban ? TDim::班 : TDim::科;
  FText = Ban && FObjectKind == TDim::班 ? Ban->Name() : u"╋设置班级"_s;
  FGroundColor = vm_blocks::Colour(Ban ? 0xFBF0E6 : 0xC0C0C0);
  if (Ban)
    AddBtnX();
  else
    RemoveBtnX();
  update();
}

void TVMHead::AddBtnX() {
  if (FBtnX) return;
  // FHeadIndex stays right when a column is removed, because classes move between heads while the
  // heads keep their places.
  FBtnX = new TVMBtnX(parentWidget(), [this] { FVMBox->RemoveColumn(FHeadIndex); });
  vm_blocks::PlaceBtnX(FBtnX, geometry());
}

void TVMHead::RemoveBtnX() { vm_blocks::DropBtnX(FBtnX); }

void TVMHead::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), FGroundColor);
  DrawBlockText(p, FText);
  DrawFrame(p);
}

void TVMHead::enterEvent(QEnterEvent *) { SetCursorEntered(true); }
void TVMHead::leaveEvent(QEvent *) { SetCursorEntered(false); }

void TVMHead::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton || Event->button() == Qt::RightButton)
    FVMBox->PopupHeadMenu(this, Event->globalPosition().toPoint());
}

// ---- TVMCell

TVMCell::TVMCell(QWidget *Parent, TVMBox *Box, TVMHead *Head, int HourIndex, int Week)
    : TVMBlock(Parent, Box), FVMHead(Head), FHourIndex(HourIndex), FHeadIndex(Head->FHeadIndex), FWeek(Week),
      FRow(HourIndex + 2) {
  setGeometry(vm_blocks::CellRect(HourIndex, FHeadIndex, Week, Box->WeekCount()));
  // Reads the head's class, so a head must exist before its cells; AddColumn creates them in that
  // order.
  Recolor();
  show();
}

TVMCell::~TVMCell() { vm_blocks::DropBtnX(FBtnX); }

// Changes what the cell shows, not the definition: FEleans is edited by PutElem and RemoveUnit.
void TVMCell::SetElem(TElem *Elem) {
  FElem = Elem;
  FElean = Elem ? TElean::GetItem(Elem, FWeek, FHourIndex) : nullptr;
  FText = Elem ? Elem->Course()->Name() : QString();
  if (Elem)
    AddBtnX();
  else
    RemoveBtnX();
  Recolor();
}

void TVMCell::AddBtnX() {
  if (FBtnX) return;
  FBtnX = new TVMBtnX(parentWidget(), [this] { FVMBox->ClearCell(this); });
  vm_blocks::PlaceBtnX(FBtnX, geometry());
}

void TVMCell::RemoveBtnX() { vm_blocks::DropBtnX(FBtnX); }

void TVMCell::Recolor() {
  // Dark grey marks a column without a class, light grey a free cell, and pale blue (0xF0CAA6,
  // blue in the high byte) a lesson.
  if (!FVMHead->FObject)
    FGroundColor = vm_blocks::Colour(0x808080);
  else
    FGroundColor = vm_blocks::Colour(FElem ? 0xF0CAA6 : 0xC0C0C0);
  update();
}

void TVMCell::paintEvent(QPaintEvent *) {
  QPainter p(this);
  p.fillRect(rect(), FGroundColor);
  DrawBlockText(p, FText);
  DrawFrame(p);
}

void TVMCell::mousePressEvent(QMouseEvent *Event) {
  if (Event->button() == Qt::LeftButton || Event->button() == Qt::RightButton)
    FVMBox->PopupCellMenu(this, Event->globalPosition().toPoint());
}

// ---- TVMBox

TVMBox::TVMBox(QWidget *Parent, std::vector<PElean> *Eleans, QMenu *HeadPopupMenu, QMenu *CellPopupMenu, int Rows,
               int Weeks)
    : QScrollArea(Parent), FEleans(Eleans), FHeadPopupMenu(HeadPopupMenu), FCellPopupMenu(CellPopupMenu),
      FRows(std::max(Rows, 0)), FWeeks(std::max(Weeks, 1)) {
  setFrameShape(QFrame::NoFrame);
  FCanvas = new QWidget;
  FCanvas->setObjectName(u"VMCanvas"_s);
  setWidget(FCanvas);
  // The rows must exist before AddColumn, which appends one entry to each of them.
  FArrayVMCells.resize(static_cast<size_t>(FRows));
  AddColumn();
}

TVMBox::~TVMBox() = default;

TVMCell *TVMBox::VMCell(int Row, int k, int Week) const {
  return FArrayVMCells.at(static_cast<size_t>(Row)).at(static_cast<size_t>(k)).at(static_cast<size_t>(Week));
}

TVMHead *TVMBox::ColumnOf(const TBan *Ban) const {
  const auto it = FStations_VMHead.find(Ban);
  return it == FStations_VMHead.end() ? nullptr : it->second;
}

void TVMBox::ResizeCanvas() {
  // The extra row is the heads' row: two columns of one week with three rows need 123 by 245
  // pixels.
  FCanvas->resize(FHeadCount * FWeeks * vm_blocks::KPitch + 1, vm_blocks::KPitch * (FRows + 1) + 1);
}

void TVMBox::AddColumn() {
  auto *head = new TVMHead(FCanvas, this, FHeadCount);
  FArrayVMHeads.push_back(head);
  for (int r = 0; r < FRows; ++r) {
    std::vector<TVMCell *> weeks;
    for (int w = 0; w < FWeeks; ++w) weeks.push_back(new TVMCell(FCanvas, this, head, r, w));
    FArrayVMCells[static_cast<size_t>(r)].push_back(std::move(weeks));
  }
  ++FHeadCount;
  ResizeCanvas();
}

void TVMBox::FreeLastColumn() {
  if (FHeadCount == 0) return;
  const int k = FHeadCount - 1;
  for (auto &row : FArrayVMCells) {
    for (TVMCell *c : row.back()) {
      // The remembered menu block is forgotten before it is deleted, so PopupCell and PopupHead
      // cannot return a dead widget.
      if (c == FPopupCell) FPopupCell = nullptr;
      delete c;
    }
    row.pop_back();
  }
  TVMHead *head = FArrayVMHeads[static_cast<size_t>(k)];
  if (head == FPopupHead) FPopupHead = nullptr;
  delete head;
  FArrayVMHeads.pop_back();
  --FHeadCount;
  ResizeCanvas();
}

void TVMBox::SetHeadObject(TVMHead *Head, TBan *Ban) {
  // Refusing a class that already has a column keeps ColumnOf unambiguous; a head that already has
  // a class must be cleared first.
  if (!Head || !Ban || Head->FObject || ColumnOf(Ban)) return;
  Head->SetObject(Ban);
  for (int r = 0; r < FRows; ++r)
    for (int w = 0; w < FWeeks; ++w) VMCell(r, Head->FHeadIndex, w)->Recolor();
  AddColumn();
  FStations_VMHead[Ban] = Head;
}

void TVMBox::RemoveUnit(PElean Elean) {
  const auto it = std::find(FEleans->begin(), FEleans->end(), Elean);
  if (it != FEleans->end()) FEleans->erase(it);
}

void TVMBox::RemoveColumn(int k) {
  // The last column is the free one and cannot be removed: with three heads only 0 and 1 qualify.
  if (k < 0 || k >= FHeadCount - 1 || !VMHead(k)->FObject) return;
  // The column's lessons leave the definition too, so that it always equals the grid.
  for (int r = 0; r < FRows; ++r)
    for (int w = 0; w < FWeeks; ++w) ClearCell(VMCell(r, k, w));
  // Must happen before the shift, while this head still names the class being removed.
  FStations_VMHead.erase(VMHead(k)->FObject);
  // Each column takes over its right neighbour. Removing 1 from A, B, C, free gives A, C, free,
  // free, and the surplus last column is then deleted.
  for (int j = k; j < FHeadCount - 1; ++j) {
    VMHead(j)->SetObject(VMHead(j + 1)->FObject);
    for (int r = 0; r < FRows; ++r)
      for (int w = 0; w < FWeeks; ++w) VMCell(r, j, w)->SetElem(VMCell(r, j + 1, w)->FElem);
  }
  FreeLastColumn();
  // The shifted classes are still mapped to their former heads, so their entries are written
  // again.
  for (TVMHead *h : FArrayVMHeads)
    if (h->FObject) FStations_VMHead[h->FObject] = h;
}

void TVMBox::SetElemCells(TElem *Elem, int Row, int Week) {
  for (TBan *b : Elem->Bans())
    if (TVMHead *h = ColumnOf(b)) VMCell(Row, h->FHeadIndex, Week)->SetElem(Elem);
}

void TVMBox::ClearElemCells(TElem *Elem, int Row, int Week) {
  for (TBan *b : Elem->Bans())
    if (TVMHead *h = ColumnOf(b)) VMCell(Row, h->FHeadIndex, Week)->SetElem(nullptr);
}

bool TVMBox::PutElem(TVMCell *Cell, TElem *Elem, QString &Why) {
  if (!Cell || !Elem || Cell->FElem) return false;
  const int row = Cell->FHourIndex, week = Cell->FWeek;
  // All classes are checked before anything changes, so a refusal leaves grid and definition as
  // they were.
  for (TBan *b : Elem->Bans())
    if (TVMHead *h = ColumnOf(b); h && VMCell(row, h->FHeadIndex, week)->FElem) {
      Why = b->Name() + u"在此已有课程，请先清除！"_s;
      return false;
    }
  for (TBan *b : Elem->Bans())
    if (!ColumnOf(b)) SetHeadObject(FArrayVMHeads.back(), b);
  SetElemCells(Elem, row, week);
  // One unit is stored however many class columns show the lesson.
  FEleans->push_back(TElean::GetItem(Elem, week, row));
  return true;
}

void TVMBox::ClearCell(TVMCell *Cell) {
  if (!Cell || !Cell->FElem) return;
  TElem *elem = Cell->FElem;
  // Has to precede ClearElemCells, which resets FElean when it reaches this cell.
  RemoveUnit(Cell->FElean);
  ClearElemCells(elem, Cell->FHourIndex, Cell->FWeek);
}

void TVMBox::LoadView() {
  std::vector<TBan *> bans;
  for (const TElean *e : *FEleans)
    for (TBan *b : e->Elem->Bans())
      if (std::find(bans.begin(), bans.end(), b) == bans.end()) bans.push_back(b);
  // Columns come first, in the order the classes first appear, because SetElemCells skips a class
  // that has none.
  for (TBan *b : bans) SetHeadObject(FArrayVMHeads.back(), b);
  for (const TElean *e : *FEleans) {
    const int row = EleanH(e), week = EleanW(e);
    // Units outside the grid are not shown but stay in the definition.
    if (row < 0 || row >= FRows || week < 0 || week >= FWeeks) continue;
    SetElemCells(e->Elem, row, week);
  }
}

void TVMBox::PopupHeadMenu(TVMHead *Head, const QPoint &GlobalPos) {
  // Stored before the menu opens, because the dialog's aboutToShow handler asks for this block.
  FPopupHead = Head;
  if (FHeadPopupMenu) FHeadPopupMenu->popup(GlobalPos);
}

void TVMBox::PopupCellMenu(TVMCell *Cell, const QPoint &GlobalPos) {
  if (!Cell->FVMHead->FObject) return;
  FPopupCell = Cell;
  if (FCellPopupMenu) FCellPopupMenu->popup(GlobalPos);
}
