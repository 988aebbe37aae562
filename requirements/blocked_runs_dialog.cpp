/*
 * Lets the user edit blocked start times on a day-period board. Three choices decide which grid is
 * on show: the list entry, the run length in Flll and the subject in FCourse. Nothing of the grid
 * is cached: Grid and Value look it up on every call, so a changed choice needs only RepaintAll.
 * The board asks for looks through CellColor and CellText and reports input through CellClick and
 * CellMenu; new levels then pass through SetValue, which writes the grid and repaints that one
 * cell.
 */
#include "requirements/blocked_runs_dialog.h"

#include <QActionGroup>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/enum_helpers.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/entity.h"
#include "model/groups.h"
#include "model/inst.h"
#include "requirements/level_cells.h"
#include "requirements/shape_swatch.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace blocked_runs_dialog {
namespace {


// The item data holds a TBanX pointer as a number, so only the result of BanX() may be stored
// there. The list does not own the entries, which must outlive it.
TBanX *EntryOf(const QListWidgetItem *item) {
  return item ? reinterpret_cast<TBanX *>(item->data(Qt::UserRole).value<quintptr>()) : nullptr;
}

}  // namespace
}  // namespace blocked_runs_dialog

TFM指定时间不排节连 *TFM指定时间不排节连::FOpen = nullptr;

TFM指定时间不排节连::TFM指定时间不排节连(QWidget *Owner, TBanX *Entry) : QDialog(Owner) {
  // The newest dialog takes over the pointer; the destructor clears it only if it still names this
  // one.
  FOpen = this;
  setWindowTitle(u"指定时间不排节连"_s);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(770, 477);
  TInst &inst = *GInst;

  auto *title = new QLabel(u"指定时间不排节连"_s, this);
  title->setFont(UIFont(u"黑体"_s, 14, true));
  auto *courseLabel = new QLabel(u"科目"_s, this);
  edCourse = new QComboBox(this);
  edCourse->setObjectName(u"edCourse"_s);
  // Row 0 is blank and stands for the general grid, so subjects start at row 1.
  edCourse->addItem(QString(), QVariant::fromValue<quintptr>(0));
  for (TCourse *c : inst.FCourses) edCourse->addItem(c->Name(), QVariant::fromValue(reinterpret_cast<quintptr>(c)));
  edCourse->setMaxVisibleItems(24);
  edCourse->setMinimumWidth(120);

  btnLLL = new QToolButton(this);
  btnLLL->setObjectName(u"btnLLL"_s);
  btnLLL->setPopupMode(QToolButton::InstantPopup);
  pmLLL = new QMenu(btnLLL);
  agLLL = new QActionGroup(pmLLL);
  agLLL->setExclusive(true);
  // Run length l ends up at miLLLs[l - 1], which SetLll relies on. The handlers hang on triggered,
  // which setChecked does not emit, so checking an item from code does not call SetLll again.
  for (int l = 1; l <= 4; ++l) {
    QAction *a = pmLLL->addAction(LLLTypeHelper::ToUOS(l, true));
    a->setCheckable(true);
    a->setChecked(l == Flll);
    agLLL->addAction(a);
    QObject::connect(a, &QAction::triggered, this, [this, l] { SetLll(l); });
    miLLLs.push_back(a);
  }
  btnLLL->setMenu(pmLLL);
  btnLLL->setText(LLLTypeHelper::ToUOS(Flll, true));

  lvMasts = new QListWidget(this);
  lvMasts->setObjectName(u"lvMasts"_s);
  lvMasts->setSelectionMode(QAbstractItemView::SingleSelection);
  lvMasts->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvMasts->setEditTriggers(QAbstractItemView::NoEditTriggers);
  for (TBanGroup *g : inst.FBanGroups) {
    auto *item = new QListWidgetItem(g->GetName(), lvMasts);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(g->BanX())));
  }
  for (TBan *b : inst.FBans) {
    auto *item = new QListWidgetItem(b->Name(), lvMasts);
    item->setData(Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(b->BanX())));
  }

  rdG = new QRadioButton(u"允许排"_s, this);
  rdG->setObjectName(u"rdG"_s);
  rdY = new QRadioButton(u"不排(尽量)"_s, this);
  rdY->setObjectName(u"rdY"_s);
  rdR = new QRadioButton(u"!不排(必须，哪怕影响整体排课)"_s, this);
  rdR->setObjectName(u"rdR"_s);
  // The level a click writes at first. The three buttons share a parent and so exclude one
  // another.
  rdR->setChecked(true);
  spG = new TShapeSwatch(this);
  spG->SetLook(0, 1, LevelCellColor(EType::G));
  spY = new TShapeSwatch(this);
  spY->SetLook(0, 1, LevelCellColor(EType::Y));
  spR = new TShapeSwatch(this);
  spR->SetLook(0, 1, LevelCellColor(EType::R));
  // The dialog opens on the general grid, where a click already switches a cell back to G;
  // SetCourse shows this choice once a subject is picked.
  rdG->setVisible(false);
  spG->setVisible(false);

  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  QObject::connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  plScrb = new QWidget(this);
  plScrb->setObjectName(u"plScrb"_s);

  pmDHour = new QMenu(this);
  pmDHour->setObjectName(u"pmDHour"_s);
  const TLevelMenuItems levelItems = AddLevelMenuItems(*pmDHour, [this](EType v) { MenuSet(v); });
  mi允许排 = levelItems.mi允许排;
  mi不排尽量 = levelItems.mi不排尽量;
  mi不排必须 = levelItems.mi不排必须;
  mi取消 = pmDHour->addAction(u"取消"_s, this, [this] { MenuSet(EType::eNull); });
  pmDHour->addSeparator();
  // The cell is looked up when the command runs, not when the menu is built, because one menu
  // serves the whole board. Without a popup cell nothing happens.
  mi设置例外班级 = pmDHour->addAction(u"设置例外班级"_s, this, [this] {
    if (TPicDHour *cell = FScrb->PopupCell()) Set例外班级(cell->FD, cell->FH);
  });
  mi清除例外班级 = pmDHour->addAction(u"清除例外班级"_s, this, [this] {
    if (TPicDHour *cell = FScrb->PopupCell()) Clear例外班级(cell->FD, cell->FH);
  });

  auto *top = new QHBoxLayout;
  top->addWidget(title);
  top->addStretch(1);
  top->addWidget(courseLabel);
  top->addWidget(edCourse);
  top->addWidget(btnLLL);
  auto *levels = new QHBoxLayout;
  for (auto [sp, rd] : {std::pair{spG, rdG}, std::pair{spY, rdY}, std::pair{spR, rdR}}) {
    levels->addWidget(sp);
    levels->addWidget(rd);
  }
  levels->addStretch(1);
  levels->addWidget(btnClose);
  auto *right = new QWidget(this);
  auto *rightLayout = new QVBoxLayout(right);
  rightLayout->setContentsMargins(0, 0, 0, 0);
  rightLayout->addLayout(top);
  rightLayout->addWidget(plScrb, 1);
  rightLayout->addLayout(levels);
  auto *splitter = new QSplitter(this);
  splitter->addWidget(lvMasts);
  splitter->addWidget(right);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({140, 610});
  auto *main = new QVBoxLayout(this);
  main->addWidget(splitter);

  // Runs before the list signal is connected and before the board exists, so the first selection
  // causes no repaint. With neither an entry nor a group of all classes, no row is picked here.
  SelectMast(Entry ? Entry : (inst.FBanGroupGKAll ? inst.FBanGroupGKAll->BanX() : nullptr));
  QObject::connect(edCourse, &QComboBox::currentIndexChanged, this, [this](int i) {
    SetCourse(i <= 0 ? nullptr : reinterpret_cast<TCourse *>(edCourse->itemData(i).value<quintptr>()));
  });
  QObject::connect(lvMasts, &QListWidget::currentItemChanged, this, [this] { RepaintAll(); });
  // Created last: the board takes this dialog as its client, and the answers to its calls depend
  // on the list, the buttons and the menu built above.
  FScrb = new TScrb(*this, TScrbShape::OfCurrentCalendar(), TScrbStyle::BlockedRunTimes(), {}, plScrb);
}

TFM指定时间不排节连::~TFM指定时间不排节连() {
  // The board refers to this dialog as its client, so it goes first, while the members and widgets
  // are still alive.
  delete FScrb;
  FScrb = nullptr;
  if (FOpen == this) FOpen = nullptr;
}

TBanX *TFM指定时间不排节连::Mast() const { return blocked_runs_dialog::EntryOf(lvMasts->currentItem()); }

// A class hands out its grid by reference, a group through a smart pointer, both chosen by run
// length. Callers must allow for nullptr.
TRG日节警戒表Ext *TFM指定时间不排节连::Grid() const {
  TBanX *mast = Mast();
  if (!mast) return nullptr;
  if (TBan *b = mast->AsBan()) return &b->RG指定时间不排节连个设(Flll);
  return mast->AsBanGroup()->FRG指定时间不排节连组设[Flll].get();
}

TRG日节警戒例外表 *TFM指定时间不排节连::ExceptionsGrid() const {
  TBanX *mast = Mast();
  if (!mast || !mast->AsBanGroup()) return nullptr;
  return mast->AsBanGroup()->FRG指定时间不排节连组设例外[Flll].get();
}

void TFM指定时间不排节连::RepaintAll() {
  if (FScrb) FScrb->RepaintCells();
}

// Serves both the subject box and calls from code. In the second case the box is moved with its
// signals blocked, since its handler would otherwise call back into this method.
void TFM指定时间不排节连::SetCourse(TCourse *Course) {
  FCourse = Course;
  const int at = Course ? edCourse->findData(QVariant::fromValue(reinterpret_cast<quintptr>(Course))) : 0;
  if (edCourse->currentIndex() != at) {
    const QSignalBlocker block(edCourse);
    edCourse->setCurrentIndex(at);
  }
  const bool withG = Course != nullptr;
  // rdG is about to be hidden; left checked, it would make clicks on G cells write G again and so
  // do nothing. The choice moves to Y.
  if (!withG && rdG->isChecked()) rdY->setChecked(true);
  rdG->setVisible(withG);
  spG->setVisible(withG);
  RepaintAll();
}

// The range test protects the index below: l = 3 checks miLLLs[2]. The menu item is checked even
// when the length is unchanged, which keeps the menu in step with Flll.
void TFM指定时间不排节连::SetLll(LLLType l) {
  if (l < 1 || l > 4) return;
  miLLLs[static_cast<size_t>(l - 1)]->setChecked(true);
  if (l == Flll) return;
  Flll = l;
  btnLLL->setText(LLLTypeHelper::ToUOS(l, true));
  RepaintAll();
}

// An entry that is not in the list leaves the selection as it is. Otherwise the list's own signal
// does the repainting.
void TFM指定时间不排节连::SelectMast(TBanX *Entry) {
  for (int i = 0; i < lvMasts->count(); ++i)
    if (blocked_runs_dialog::EntryOf(lvMasts->item(i)) == Entry) {
      lvMasts->setCurrentRow(i);
      return;
    }
}

EType TFM指定时间不排节连::GYR() const {
  if (rdG->isChecked()) return EType::G;
  if (rdY->isChecked()) return EType::Y;
  return EType::R;
}

// With a subject chosen, eNull is returned as it is and not replaced by the general level, so the
// board can tell cells that follow the general grid from those that set a level. With no grid the
// answer is G.
EType TFM指定时间不排节连::Value(int d, int h) const {
  const TRG日节警戒表Ext *grid = Grid();
  if (!grid) return EType::G;
  return FCourse ? grid->CourseDHGet(FCourse, d, h) : grid->GeneralDHGet(d, h);
}

std::vector<TObjectRef> TFM指定时间不排节连::Exceptions(int d, int h) const {
  const TRG日节警戒例外表 *grid = ExceptionsGrid();
  return grid ? grid->GetDHVAsArray(d, h) : std::vector<TObjectRef>{};
}

// The parameter hides the method of the same name, hence this->Value. Equal values return early
// without a write or repaint. The general grid has nothing to fall back on, so eNull is dropped
// there.
void TFM指定时间不排节连::SetValue(int d, int h, EType Value) {
  TRG日节警戒表Ext *grid = Grid();
  if (!grid || this->Value(d, h) == Value) return;
  if (FCourse)
    grid->CourseDHSet(FCourse, d, h, Value);
  else if (Value != EType::eNull)
    grid->GeneralDHSet(d, h, Value);
  else
    return;
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

// Toggles between the neutral value and the chosen level. With R chosen, a general cell goes G, R,
// G and a subject's cell eNull, R, eNull. A cell at another level first returns to neutral, so
// turning Y into R takes two clicks.
void TFM指定时间不排节连::Click(int d, int h) {
  if (!Grid()) return;
  const EType now = Value(d, h);
  if (FCourse)
    SetValue(d, h, now == EType::eNull ? GYR() : EType::eNull);
  else
    SetValue(d, h, now == EType::G ? GYR() : EType::G);
}

void TFM指定时间不排节连::Set例外班级(int d, int h) {
  TRG日节警戒例外表 *grid = ExceptionsGrid();
  if (!grid) return;
  const std::vector<TObjectRef> old = grid->GetDHVAsArray(d, h);
  std::vector<TCBTRObj> chosen;
  for (TObjectRef o : old) chosen.emplace_back(static_cast<TBan *>(o));
  // Mast()->AsBanGroup() cannot be null here, because ExceptionsGrid returns a grid only for a
  // group. Cancelling leaves the grid unchanged.
  if (!CBTRSelectMany(this, u"例外班级"_s, TDim::班, TFormKind::fk班个, Mast()->AsBanGroup(), 1, 0, {}, chosen))
    return;
  const std::vector<TBan *> bans = CBTRObjsAs<TBan>(chosen);
  // Only the differences are written: with A and B before and B and C chosen, A is removed, C is
  // added and B is not touched.
  for (TObjectRef o : old)
    if (std::find(bans.begin(), bans.end(), o) == bans.end()) grid->DHRemoveObj(d, h, o);
  for (TBan *b : bans)
    if (std::find(old.begin(), old.end(), static_cast<TObjectRef>(b)) == old.end()) grid->DHAddObj(d, h, b);
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

void TFM指定时间不排节连::Clear例外班级(int d, int h) {
  TRG日节警戒例外表 *grid = ExceptionsGrid();
  if (!grid) return;
  // The list is read anew after each removal, and the loop ends only when the grid reports no
  // exceptions left, so it depends on every DHRemoveObj call shortening the list.
  for (std::vector<TObjectRef> list = grid->GetDHVAsArray(d, h); !list.empty(); list = grid->GetDHVAsArray(d, h))
    grid->DHRemoveObj(d, h, list.back());
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

void TFM指定时间不排节连::MenuSet(EType Value) {
  if (TPicDHour *cell = FScrb->PopupCell()) SetValue(cell->FD, cell->FH, Value);
}

// White when no grid is on show; CellText then leaves the cell blank.
int TFM指定时间不排节连::CellColor(const TPicDHour &cell) const {
  return Grid() ? LevelCellColor(Value(cell.FD, cell.FH)) : 0xFFFFFF;
}

QString TFM指定时间不排节连::CellText(const TPicDHour &cell) const {
  return Grid() ? LevelCellText(Value(cell.FD, cell.FH), Exceptions(cell.FD, cell.FH).size()) : QString();
}

void TFM指定时间不排节连::CellClick(TScrb &, TPicDHour &cell) { Click(cell.FD, cell.FH); }

// Visibility is set at each popup because the subject and the list entry may have changed since
// the last one. 取消 writes eNull, which has a meaning only in a subject's grid, and the exception
// commands need a group.
void TFM指定时间不排节连::CellMenu(TScrb &board, TPicDHour &cell) {
  if (!Grid()) return;
  mi取消->setVisible(FCourse != nullptr);
  const bool group = ExceptionsGrid() != nullptr;
  mi设置例外班级->setVisible(group);
  mi清除例外班级->setVisible(group);
  board.PopupCellMenu(*pmDHour, cell);
}

// The result of exec is ignored: changes are already in the grids when the dialog closes, so there
// is nothing to confirm or undo.
void ShowNoRunTimesDialog(QWidget *Owner, TBanX *Entry) {
  TFM指定时间不排节连 dlg(Owner, Entry);
  dlg.exec();
}
