/*
 * Shows requirements as small timetable cards, four to a row, in a scrolling area inside a list
 * dialog. The dialog supplies colours, texts, hints, editing and deletion for an item; the scroll
 * area owns the cards, their layout and the selection; a card draws itself and forwards mouse
 * events. Column width and GridTop are fixed in the dialog before any card exists, since a card
 * computes its grid lines from them once, on creation. Selection state lives both in each card's
 * flag and in FSelection, and SetSelected keeps the two in step.
 */
#include "requirements/requirement_cards.h"

#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

#include "common/notifier.h"
#include "common/numeric.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace requirement_cards {
namespace {

constexpr int KCardsPerRow = 4;
constexpr int KCardGap = 10;
constexpr int KRowPitch = 11;  // a period row of a card's grid, line included
constexpr int KWhite = 0xFFFFFF;
constexpr int KSilver = 0xC0C0C0;
// Colours have blue in the high byte and red in the low one, so 0xFF0000 is pure blue.
constexpr int KBlue = 0xFF0000;
constexpr int KNavy = 0x800000;

}  // namespace

// ---- a card

TPic::TPic(TScrb &Scrb, TCardItem Item) : QWidget(nullptr), FItem(Item), FScrb(Scrb) {
  const TCalen &c = CurrentCalen(u"TPic.Create"_s);
  // The pitch is the column's inner width plus one pixel for its line. Seven days give a width of
  // 16 and a pitch of 17, so the eight lines stand at 16, 33 and so on up to 135.
  const int pitch = FScrb.List().PicTimapColWidth + 1;
  for (int i = 0; i <= c.NUM_D(); ++i) FTimapXs.push_back(16 + i * pitch);
  for (int j = 0; j <= c.NUM_H(); ++j) FTimapYs.push_back(FScrb.List().GridTop + KRowPitch * j);
  setMouseTracking(true);
  setAttribute(Qt::WA_Hover, false);
}

// One pixel more than the last line's position: seven days give 17 * 7 + 17 = 136, with the last
// line at 135.
int TPic::CalcWidth() const {
  return (FScrb.List().PicTimapColWidth + 1) * (static_cast<int>(FTimapXs.size()) - 1) + 17;
}

int TPic::CalcHeight() const { return (static_cast<int>(FTimapYs.size()) - 1) * KRowPitch + FScrb.List().GridTop + 1; }

// Needs F大列 to be set. For a card 136 wide, column 2 starts at 146 * 2 + 10 = 302.
int TPic::CalcLeft() const { return (CalcWidth() + KCardGap) * F大列 + KCardGap; }

int TPic::CalcTop() const { return (CalcHeight() + KCardGap) * F大行 + KCardGap; }

// The area inside the grid lines, so that fills do not cover them. For day 0 of seven it starts at
// x 17 and is 16 wide; its height is 10. d and h must be below the counts the lines were built
// for.
QRect TPic::CellRect(int d, int h) const {
  const size_t du = static_cast<size_t>(d), hu = static_cast<size_t>(h);
  return QRect(FTimapXs[du] + 1, FTimapYs[hu] + 1, FTimapXs[du + 1] - FTimapXs[du] - 1,
               FTimapYs[hu + 1] - FTimapYs[hu] - 1);
}

void TPic::paintEvent(QPaintEvent *) {
  const TCalen &c = CurrentCalen(u"TPic.Paint"_s);
  const TfmRequirementCards &list = FScrb.List();
  // The counts come from the card's own lines, not from the calendar, so the rest periods below
  // are checked against them before CellRect indexes the vectors.
  const int D = static_cast<int>(FTimapXs.size()) - 1;
  const int N = static_cast<int>(FTimapYs.size()) - 1;
  const int right = width(), bottom = height();
  QPainter p(this);
  p.fillRect(rect(), TColorToQColor(KWhite));
  for (const TDHour *dh : c.RestDHours())
    if (dh->Day->Index < D && dh->Hour->Index < N)
      p.fillRect(CellRect(dh->Day->Index, dh->Hour->Index), TColorToQColor(KSilver));
  for (int d = 0; d < D; ++d)
    for (int h = 0; h < N; ++h) {
      // Painted after the rest periods, so an item's colour replaces the silver; a negative value
      // means no colour.
      const int color = list.CellColor(FItem, d, h);
      if (color >= 0) p.fillRect(CellRect(d, h), TColorToQColor(color));
    }
  p.setPen(QPen(Qt::black, 1));
  for (int h = 1; h < N; ++h) p.drawLine(FTimapXs[0], FTimapYs[static_cast<size_t>(h)], right, FTimapYs[static_cast<size_t>(h)]);
  for (int d = 1; d < D; ++d) p.drawLine(FTimapXs[static_cast<size_t>(d)], FTimapYs[0], FTimapXs[static_cast<size_t>(d)], bottom);
  p.setBrush(Qt::NoBrush);
  // drawRect puts its right and bottom edges one pixel beyond the given size, so this frame ends
  // on the card's last pixel.
  const QRect frame(FTimapXs[0], FTimapYs[0], right - 1 - FTimapXs[0], bottom - 1 - FTimapYs[0]);
  p.drawRect(frame);
  // The pointer gives one blue outline and selection two navy ones; a selected card under the
  // pointer gets two blue ones.
  if (FSelected || FCursorEntered) {
    p.setPen(QPen(TColorToQColor(FCursorEntered ? KBlue : KNavy), 1));
    p.drawRect(frame);
    if (FSelected) p.drawRect(frame.adjusted(1, 1, -1, -1));
  }
  p.setPen(Qt::black);
  p.setFont(UIFont(u"宋体"_s, 6));
  const int idTop = list.GridTop - 12;
  for (int d = 0; d < D; ++d)
    DrawCardText(p, FTimapXs[static_cast<size_t>(d)] + 1, idTop, FTimapXs[static_cast<size_t>(d) + 1] - 1, idTop + 12,
                 c.ArrayDays()[d]->ID);
  for (int h = 0; h < N; ++h)
    DrawCardText(p, 0, FTimapYs[static_cast<size_t>(h)] + 1, 16, FTimapYs[static_cast<size_t>(h) + 1] - 1,
                 c.ArrayHours()[h]->ID());
  list.PaintTexts(p, *this);
}

void TPic::enterEvent(QEnterEvent *e) {
  FScrb.SetCursorEntered(*this, true);
  QWidget::enterEvent(e);
}

void TPic::leaveEvent(QEvent *e) {
  FScrb.SetCursorEntered(*this, false);
  QWidget::leaveEvent(e);
}

void TPic::mousePressEvent(QMouseEvent *e) {
  // Other buttons leave the selection alone, so the context menu works on what was already
  // selected.
  if (e->button() == Qt::LeftButton) FScrb.ClickPic(*this, e->modifiers());
}

void TPic::mouseDoubleClickEvent(QMouseEvent *e) {
  if (e->button() != Qt::LeftButton) return;
  // The editor may delete nothing, but the list may change under it: keep only the item.
  const TCardItem item = FItem;
  FScrb.List().OpenEditor(item);
}

void TPic::contextMenuEvent(QContextMenuEvent *e) { FScrb.List().pmPic->popup(e->globalPos()); }

void TPic::wheelEvent(QWheelEvent *e) {
  // A purely horizontal turn is ignored here so that it passes on to the parent widget.
  if (e->angleDelta().y() == 0) {
    e->ignore();
    return;
  }
  FScrb.WheelScroll(e->angleDelta().y());
  e->accept();
}

// ---- the card area

TScrb::TScrb(TfmRequirementCards &List, QWidget *Parent) : QScrollArea(Parent), FList(List) {
  setFrameShape(QFrame::NoFrame);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setFocusPolicy(Qt::StrongFocus);
  FContent = new QWidget;
  FContent->setAutoFillBackground(true);
  QPalette pal = FContent->palette();
  pal.setColor(QPalette::Window, TColorToQColor(KWhite));
  FContent->setPalette(pal);
  setPalette(pal);
  // The scroll area takes ownership of FContent, and the cards are its children.
  setWidget(FContent);
  setWidgetResizable(false);
  FContent->resize(0, 0);
}

TPic *TScrb::AddPic(TCardItem Item) {
  auto *pic = new TPic(*this, Item);
  pic->setParent(FContent);
  FPics.push_back(pic);
  const int k = static_cast<int>(FPics.size()) - 1;
  // Row and column must be set before setGeometry, whose arguments are computed from them. The
  // sixth card, k = 5, lands in column 1 of row 1.
  pic->F大列 = k % KCardsPerRow;
  pic->F大行 = k / KCardsPerRow;
  pic->setGeometry(pic->CalcLeft(), pic->CalcTop(), pic->CalcWidth(), pic->CalcHeight());
  pic->setToolTip(FList.HintOf(Item));
  pic->show();
  LayoutPics();
  return pic;
}

// Takes the card out of both lists before deleting it, so neither keeps a dangling pointer. The
// gap stays until LayoutPics runs, which lets several cards be removed with one layout.
void TScrb::FreePic(TPic *Pic) {
  std::erase(FPics, Pic);
  std::erase(FSelection, Pic);
  delete Pic;
}

// Renumbers the cards by their order in FPics and sizes the content to fit, with a gap after the
// last column and row. Without cards the content shrinks to nothing.
void TScrb::LayoutPics() {
  int right = 0, bottom = 0;
  for (size_t k = 0; k < FPics.size(); ++k) {
    TPic *pic = FPics[k];
    pic->F大列 = static_cast<int>(k) % KCardsPerRow;
    pic->F大行 = static_cast<int>(k) / KCardsPerRow;
    pic->move(pic->CalcLeft(), pic->CalcTop());
    right = std::max(right, pic->CalcLeft() + pic->CalcWidth());
    bottom = std::max(bottom, pic->CalcTop() + pic->CalcHeight());
  }
  FContent->resize(right > 0 ? right + KCardGap : 0, bottom > 0 ? bottom + KCardGap : 0);
}

TPic *TScrb::PicOf(const TCardItem &Item) const {
  for (TPic *pic : FPics)
    if (pic->FItem == Item) return pic;
  return nullptr;
}

void TScrb::SetSelected(TPic &Pic, bool Value) {
  if (Pic.FSelected == Value) return;
  Pic.FSelected = Value;
  if (Value)
    FSelection.push_back(&Pic);
  else
    std::erase(FSelection, &Pic);
  Pic.update();
}

void TScrb::SetCursorEntered(TPic &Pic, bool Value) {
  if (Pic.FCursorEntered == Value) return;
  Pic.FCursorEntered = Value;
  Pic.update();
}

void TScrb::ClearSelection() {
  // A copy, because SetSelected erases from FSelection during the loop.
  const std::vector<TPic *> was = FSelection;
  for (TPic *pic : was) SetSelected(*pic, false);
}

void TScrb::ClickPic(TPic &Pic, Qt::KeyboardModifiers Modifiers) {
  if (Modifiers & Qt::ControlModifier) {
    SetSelected(Pic, !Pic.FSelected);
  } else {
    ClearSelection();
    SetSelected(Pic, true);
  }
  // Takes the focus so that Delete and Backspace reach keyPressEvent.
  setFocus(Qt::MouseFocusReason);
}

void TScrb::wheelEvent(QWheelEvent *e) {
  const int delta = e->angleDelta().y();
  if (delta == 0) {
    QScrollArea::wheelEvent(e);
    return;
  }
  WheelScroll(delta);
  e->accept();
}

void TScrb::WheelScroll(int Delta) {
  QScrollBar *bar = verticalScrollBar();
  // Each wheel event moves by 20 pixels whatever the size of Delta; only its sign counts.
  bar->setValue(bar->value() + (Delta > 0 ? -20 : 20));
}

void TScrb::keyPressEvent(QKeyEvent *e) {
  if (e->key() == Qt::Key_Backspace || e->key() == Qt::Key_Delete) {
    FList.DeleteSelected();
    return;
  }
  QScrollArea::keyPressEvent(e);
}

void TScrb::mousePressEvent(QMouseEvent *e) {
  setFocus(Qt::MouseFocusReason);
  QScrollArea::mousePressEvent(e);
}

// ---- the list dialog

TfmRequirementCards::TfmRequirementCards(QWidget *Owner, const QString &Title, int GridTop_)
    : QDialog(Owner), GridTop(GridTop_) {
  // Must be known before the first card is created, since TPic reads it in its constructor.
  PicTimapColWidth = CalcPicTimapColWidth(CurrentCalen(u"TfmRequirementCards.Create"_s).NUM_D());
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
  setWindowTitle(Title);
  lbTitle = new QLabel(Title, this);
  lbTitle->setObjectName(u"lbTitle"_s);
  QFont f = UIFont(u"黑体"_s, 12, true);
  f.setPixelSize(16);
  lbTitle->setFont(f);
  plScrb = new QWidget(this);
  plScrb->setObjectName(u"plScrb"_s);
  auto *scrbLayout = new QVBoxLayout(plScrb);
  scrbLayout->setContentsMargins(0, 0, 0, 0);
  FScrb = new TScrb(*this, plScrb);
  FScrb->setObjectName(u"FScrb"_s);
  scrbLayout->addWidget(FScrb);
  FButtons = new QHBoxLayout;
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTitle);
  main->addWidget(plScrb, 1);
  main->addLayout(FButtons);
  setFixedSize(794, 475);

  pmPic = new QMenu(this);
  pmPic->setObjectName(u"pmPic"_s);
  QAction *refresh = pmPic->addAction(u"视图刷新"_s);
  refresh->setObjectName(u"actRefresh"_s);
  connect(refresh, &QAction::triggered, this, [this] { RepaintAll(); });
  FDeleteAction = pmPic->addAction(u"移除"_s);
  FDeleteAction->setObjectName(u"actDelete"_s);
  connect(FDeleteAction, &QAction::triggered, this, [this] { DeleteSelected(); });
}

TfmRequirementCards::~TfmRequirementCards() = default;

// Shares about 119 pixels among the days and takes one off for the line: 5 days give 23.8, rounded
// to 24, so 23. Zero days would divide by zero and give 0 instead.
int TfmRequirementCards::CalcPicTimapColWidth(int Days) {
  return Days > 0 ? RoundHalfEven(119.0 / Days) - 1 : 0;
}

void TfmRequirementCards::SetDeleteMenuText(const QString &Text) { FDeleteAction->setText(Text); }

std::vector<TPic *> TfmRequirementCards::SelectedPics() const { return FScrb->Selection(); }

void TfmRequirementCards::RepaintCardOf(const TCardItem &Item) {
  if (TPic *pic = FScrb->PicOf(Item)) {
    pic->setToolTip(HintOf(Item));
    pic->update();
  }
}

void TfmRequirementCards::RepaintAll() {
  for (TPic *pic : FScrb->Pics()) RepaintCardOf(pic->FItem);
}

void TfmRequirementCards::DeleteSelected() {
  // A copy, because FreePic erases each card from the live selection.
  const std::vector<TPic *> selected = FScrb->Selection();
  for (TPic *pic : selected) {
    // The item is copied out first, as the card holding it is deleted before DeleteItem runs.
    const TCardItem item = pic->FItem;
    FScrb->FreePic(pic);
    DeleteItem(item);
  }
  FScrb->ClearSelection();
  FScrb->LayoutPics();
}

void TfmRequirementCards::OpenSelected() {
  if (FScrb->Selection().size() != 1) {
    NotifyInfo(u"提示"_s, u"请正确选定需要编辑的项目！"_s);
    return;
  }
  // Copied by value, so the editor does not depend on the card still existing.
  const TCardItem item = FScrb->Selection().front()->FItem;
  OpenEditor(item);
}

// Centres the text in the box given by its edges. Without Elide, text wider than the box is passed
// on uncut.
void DrawCardText(QPainter &Painter, int l, int t, int r, int b, const QString &Text, bool Elide) {
  if (Text.isEmpty()) return;
  const QRect box(l, t, r - l, b - t);
  const QString shown = Elide ? Painter.fontMetrics().elidedText(Text, Qt::ElideRight, box.width()) : Text;
  DrawCenteredText(Painter, box, shown);
}

}  // namespace requirement_cards
