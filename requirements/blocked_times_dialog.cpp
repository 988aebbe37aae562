/*
 * Lets the user edit, for one object at a time, the level that blocks each time on a day and
 * period board. SetMaster borrows that object's level grid and, for the three kinds that have one,
 * its exceptions grid; painting then reads both grids directly. Clicks, header double-clicks and
 * the cell menu all funnel into SetLevel or the exception methods, which write through the
 * entity's MNT_ operations and repaint the cell. FMasterObject, FMasterKind and the two grid
 * pointers describe the same object and must change together, as each write casts the object by
 * the kind.
 */
#include "requirements/blocked_times_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/zo_fault.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/groups.h"
#include "model/res.h"
#include "model/teacher.h"
#include "requirements/level_cells.h"
#include "requirements/master_row.h"
#include "requirements/shape_swatch.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace blocked_times_dialog {
namespace {

// Turns whichever pointer the variant holds into a plain TObjectRef, with nullptr for the empty
// alternative, so that Set例外 can compare the picker's result with the references that the
// exceptions grid returns.
TObjectRef RefOf(const TCBTRObj &o) {
  return std::visit([](auto p) -> TObjectRef {
    if constexpr (std::is_same_v<decltype(p), std::monostate>) return nullptr;
    else return p;
  }, o);
}

}  // namespace
}  // namespace blocked_times_dialog

TFM不排表 *TFM不排表::FOpen = nullptr;

TFM不排表::TFM不排表(QWidget *Owner, TDim Dim, const TCBTRObj &MasterObject) : QDialog(Owner), FDim(Dim) {
  // The dialog constructed last is the one Current() returns; the destructor clears the pointer
  // only if it still names itself, so closing an older dialog does not hide a newer one.
  FOpen = this;
  setWindowTitle(u"指定时间不排课"_s);
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
  setFixedSize(789, 485);

  switch (FDim) {
    case TDim::科: FMasterObjects = CBTRCandidates(TFormKind::fk科统科分, nullptr, nullptr, nullptr, {}); break;
    case TDim::班: FMasterObjects = CBTRCandidates(TFormKind::fk班组班个, nullptr, nullptr, nullptr, {}); break;
    case TDim::师: FMasterObjects = CBTRCandidates(TFormKind::fk师组师个, nullptr, nullptr, nullptr, {}); break;
    case TDim::资: FMasterObjects = CBTRCandidates(TFormKind::fk资个, nullptr, nullptr, nullptr, {}); break;
  }

  auto *title = new QLabel(u"指定时间不排课"_s, this);
  title->setFont(UIFont(u"黑体"_s, 14, true));
  auto *hint = new QLabel(u"提示：快速设置——双击时间表左边条节次单元格和上边条日次单元格"_s, this);
  lbMaster = new QLabel(this);
  lbMaster->setObjectName(u"lbMaster"_s);
  lbMaster->setFont(UIFont(u"黑体"_s, 12, true));
  MasterRow = new TMasterRow(this, u"btnLeft"_s, u"btnRight"_s);
  // Indexed by Ord(FDim), so the four texts must stay in the order of TDim: subject, class,
  // teacher, venue. PickMaster has two more tables with the same rule.
  static const QString comboHints[] = {u"双击选择其它科目"_s, u"双击选择其它班级"_s, u"双击选择其它教师"_s,
                                       u"双击选择其它场地"_s};
  MasterRow->cbMasters->setToolTip(comboHints[Ord(FDim)]);
  MasterRow->SetObjects(FMasterObjects);
  MasterRow->OnChoose = [this](const TCBTRObj &o) { SetMaster(o); };
  MasterRow->OnPick = [this] { PickMaster(); };

  rdY = new QRadioButton(u" 不排(尽量)"_s, this);
  rdY->setObjectName(u"rdY"_s);
  rdR = new QRadioButton(u"!不排(必须)"_s, this);
  rdR->setObjectName(u"rdR"_s);
  // Checked before the toggled signals are connected, so nothing draws the swatches for this first
  // state; the explicit DrawSwatches call below does, once both swatches exist.
  rdR->setChecked(true);
  spY = new TShapeSwatch(this);
  spR = new TShapeSwatch(this);
  auto *rdRNote = new QLabel(u"哪怕影响整体排课效果"_s, this);
  // Switching the level toggles both buttons and so draws twice. That does not matter, because
  // DrawSwatches derives everything from rdR's current state.
  QObject::connect(rdY, &QRadioButton::toggled, this, [this] { DrawSwatches(); });
  QObject::connect(rdR, &QRadioButton::toggled, this, [this] { DrawSwatches(); });
  DrawSwatches();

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
  pmDHour->addSeparator();
  // The cell is looked up when the command runs, not when the menu opens, because the board may
  // have rebuilt its cells in between. FScrb is still null while this lambda is made; it is read
  // only on a trigger.
  mi设置例外 = pmDHour->addAction(u"设置例外"_s, this, [this] {
    if (TPicDHour *cell = FScrb->PopupCell()) Set例外(cell->FD, cell->FH);
  });
  mi清空例外 = pmDHour->addAction(u"清空例外"_s, this, [this] {
    if (TPicDHour *cell = FScrb->PopupCell()) Clear例外(cell->FD, cell->FH);
  });

  auto *top = new QHBoxLayout;
  top->addWidget(title);
  top->addSpacing(12);
  top->addWidget(lbMaster, 1);
  top->addWidget(MasterRow->btnPrior);
  top->addWidget(MasterRow->cbMasters);
  top->addWidget(MasterRow->btnNext);
  auto *levels = new QGridLayout;
  levels->addWidget(spY, 0, 0);
  levels->addWidget(rdY, 0, 1);
  levels->addWidget(spR, 0, 2);
  levels->addWidget(rdR, 0, 3);
  levels->addWidget(rdRNote, 1, 3);
  levels->setColumnStretch(4, 1);
  auto *bottom = new QHBoxLayout;
  bottom->addLayout(levels, 1);
  bottom->addWidget(btnClose, 0, Qt::AlignBottom);
  auto *main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(hint);
  main->addWidget(plScrb, 1);
  main->addLayout(bottom);

  // The board has to exist before SetMaster, which ends by repainting it. It takes this dialog as
  // its client and puts itself into plScrb's layout.
  FScrb = new TScrb(*this, TScrbShape::OfCurrentCalendar(), TScrbStyle::BlockedTimes(), {}, plScrb);
  // With no candidates no object is shown: F不排表 stays null, cells are white and without text, and
  // edits return early. A MasterObject that was passed in is not checked against the candidate
  // list.
  if (!FMasterObjects.empty()) SetMaster(CBTRIsNil(MasterObject) ? FMasterObjects.front() : MasterObject);
}

TFM不排表::~TFM不排表() {
  // The board keeps a reference to this dialog as its client, so it goes while the dialog is still
  // whole. Left to QWidget's destructor, it would be destroyed only after the members of this
  // class are gone. Deleting a child also takes it off the parent's list, so it is not freed
  // twice.
  delete FScrb;
  FScrb = nullptr;
  if (FOpen == this) FOpen = nullptr;
}

// Tries the types that belong to the dimension; a type that fits none leaves the switch and
// reaches ZoRaise. A TBan asked for under TDim::科, for example, raises, while under TDim::班 it
// gives mk班个.
TMasterKind TFM不排表::CalcKindOfMater(TDim Dim, const TCBTRObj &Obj) {
  switch (Dim) {
    case TDim::科:
      if (CBTRAs<TCourse>(Obj)) return TMasterKind::mk科统;
      if (CBTRAs<TCoursub>(Obj)) return TMasterKind::mk科分;
      break;
    case TDim::班:
      if (CBTRAs<TBanGroup>(Obj)) return TMasterKind::mk班组;
      if (CBTRAs<TBan>(Obj)) return TMasterKind::mk班个;
      break;
    case TDim::师:
      if (CBTRAs<TTeacherGroup>(Obj)) return TMasterKind::mk师组;
      if (CBTRAs<TTeacher>(Obj)) return TMasterKind::mk师个;
      break;
    case TDim::资:
      if (CBTRAs<TRes>(Obj)) return TMasterKind::mk资个;
      break;
  }
  ZoRaise(u"TFM不排表.CalcKindOfMater"_s);
}

QString TFM不排表::CalcNameOfMasterObject(const TCBTRObj &Obj) { return CBTRNameOf(Obj); }

void TFM不排表::SetMaster(const TCBTRObj &Obj) {
  if (CBTRIsNil(Obj) || Obj == FMasterObject) return;
  // Computed before any field is written: if the object does not belong to this dimension the
  // raise leaves the dialog showing the previous object unchanged.
  const TMasterKind kind = CalcKindOfMater(FDim, Obj);
  FMasterObject = Obj;
  FMasterKind = kind;
  MasterRow->ShowObject(Obj);
  lbMaster->setText(CalcNameOfMasterObject(Obj));
  // Only the three group-like cases below set this pointer again. Without the reset, going from a
  // teacher group to a single teacher would go on showing the group's exceptions.
  F例外表 = nullptr;
  switch (kind) {
    case TMasterKind::mk科统: {
      TCourse *c = CBTRAs<TCourse>(Obj);
      // Both pointers lead into grids held by the entity; the dialog never frees them. They stay
      // usable only as long as the entity keeps these grids.
      F不排表 = &c->RG统设不排表();
      F例外表 = &c->RG统设不排例外表();
      break;
    }
    case TMasterKind::mk科分: F不排表 = CBTRAs<TCoursub>(Obj)->RG分设不排表(); break;
    case TMasterKind::mk班组: {
      TBanGroup *g = CBTRAs<TBanGroup>(Obj);
      F不排表 = g->FRG组设不排表.get();
      F例外表 = g->FRG组设不排例外表.get();
      break;
    }
    case TMasterKind::mk班个: F不排表 = &CBTRAs<TBan>(Obj)->RG个设不排表(); break;
    case TMasterKind::mk师组: {
      TTeacherGroup *g = CBTRAs<TTeacherGroup>(Obj);
      F不排表 = g->FRG组设不排表.get();
      F例外表 = g->FRG组设不排例外表.get();
      break;
    }
    case TMasterKind::mk师个: F不排表 = &CBTRAs<TTeacher>(Obj)->RG个设不排表(); break;
    case TMasterKind::mk资个: F不排表 = &CBTRAs<TRes>(Obj)->RG不排表(); break;
  }
  FScrb->RepaintCells();
}

EType TFM不排表::YR() const { return rdR->isChecked() ? EType::R : EType::Y; }

EType TFM不排表::Level(int d, int h) const { return F不排表 ? F不排表->GetDH(d, h) : EType::G; }

std::vector<TObjectRef> TFM不排表::Exceptions(int d, int h) const {
  return F例外表 ? F例外表->GetDHVAsArray(d, h) : std::vector<TObjectRef>{};
}

// Reads the present level from the grid but never writes the grid itself: the kind selects the
// entity type and its operation. A new kind needs a case here as well as in SetMaster.
void TFM不排表::SetLevel(int d, int h, EType Value) {
  if (!F不排表 || Level(d, h) == Value) return;
  switch (FMasterKind) {
    case TMasterKind::mk科统: CBTRAs<TCourse>(FMasterObject)->MNT_统设不排DHSet(d, h, Value); break;
    case TMasterKind::mk科分: CBTRAs<TCoursub>(FMasterObject)->MNT_分设不排DHSet(d, h, Value); break;
    case TMasterKind::mk班组: CBTRAs<TBanGroup>(FMasterObject)->MNT_组设不排DHSet(d, h, Value); break;
    case TMasterKind::mk班个: CBTRAs<TBan>(FMasterObject)->MNT_个设不排DHSet(d, h, Value); break;
    case TMasterKind::mk师组: CBTRAs<TTeacherGroup>(FMasterObject)->MNT_组设不排DHSet(d, h, Value); break;
    case TMasterKind::mk师个: CBTRAs<TTeacher>(FMasterObject)->MNT_个设不排DHSet(d, h, Value); break;
    case TMasterKind::mk资个: CBTRAs<TRes>(FMasterObject)->MNT_不排DHSet(d, h, Value); break;
  }
  // The board has no cell for a time outside the working times, so the lookup may give null and
  // then there is nothing to repaint.
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

// With rdR checked a free cell goes G to R and the next click takes it back to G. A Y cell also
// goes to G first, so raising Y to R by clicking takes two clicks.
void TFM不排表::Toggle(int d, int h) { SetLevel(d, h, Level(d, h) == EType::G ? YR() : EType::G); }

// Obj must be of the member type that goes with FMasterKind, since the casts are unchecked. Kinds
// without exceptions fall to the default and change nothing.
void TFM不排表::ChangeException(int d, int h, TObjectRef Obj, bool Add) {
  switch (FMasterKind) {
    case TMasterKind::mk科统: {
      TCourse *c = CBTRAs<TCourse>(FMasterObject);
      auto *o = static_cast<TCoursub *>(Obj);
      Add ? c->MNT_统设不排DH例外Add(d, h, o) : c->MNT_统设不排DH例外Remove(d, h, o);
      break;
    }
    case TMasterKind::mk班组: {
      TBanGroup *g = CBTRAs<TBanGroup>(FMasterObject);
      auto *o = static_cast<TBan *>(Obj);
      Add ? g->MNT_组设不排DH例外Add(d, h, o) : g->MNT_组设不排DH例外Remove(d, h, o);
      break;
    }
    case TMasterKind::mk师组: {
      TTeacherGroup *g = CBTRAs<TTeacherGroup>(FMasterObject);
      auto *o = static_cast<TTeacher *>(Obj);
      Add ? g->MNT_组设不排DH例外Add(d, h, o) : g->MNT_组设不排DH例外Remove(d, h, o);
      break;
    }
    default: break;
  }
}

void TFM不排表::Set例外(int d, int h) {
  if (!F例外表) return;
  // A copy of the state before the edit; the two loops at the end compare against it while
  // ChangeException alters the grid.
  const std::vector<TObjectRef> old = Exceptions(d, h);
  std::vector<TCBTRObj> chosen;
  QString topic;
  TFormKind kind = TFormKind::fk科分;
  std::vector<TCBTRObj> leftOut;
  switch (FMasterKind) {
    case TMasterKind::mk科统: {
      topic = u"科目指定时间不排--例外细分科目"_s;
      for (TObjectRef o : old) chosen.emplace_back(static_cast<TCoursub *>(o));
      // A subject that is not subdivided keeps one void subdivision standing for the
      // whole subject; it is no member that could be exempted.
      for (TCoursub *cs : CBTRAs<TCourse>(FMasterObject)->Coursubs())
        if (cs->IsVoid()) leftOut.emplace_back(cs);
      break;
    }
    case TMasterKind::mk班组:
      topic = u"班级组指定时间不排--例外班级"_s;
      kind = TFormKind::fk班个;
      for (TObjectRef o : old) chosen.emplace_back(static_cast<TBan *>(o));
      break;
    case TMasterKind::mk师组:
      topic = u"教师组指定时间不排--例外教师"_s;
      kind = TFormKind::fk师个;
      for (TObjectRef o : old) chosen.emplace_back(static_cast<TTeacher *>(o));
      break;
    default: return;
  }
  // The picker starts from the present exceptions in chosen and puts the new selection there. A
  // false result returns before anything has been written.
  if (!CBTRSelectMany(this, topic, FDim, kind, FMasterObject, 1, 0, leftOut, chosen)) return;
  std::vector<TObjectRef> chosenRefs;
  for (const TCBTRObj &o : chosen) chosenRefs.push_back(blocked_times_dialog::RefOf(o));
  // Only the differences are written. If the cell had A and B and the user now chooses B and C,
  // this loop removes A, the next adds C, and B is never touched.
  for (TObjectRef o : old)
    if (std::find(chosenRefs.begin(), chosenRefs.end(), o) == chosenRefs.end()) ChangeException(d, h, o, false);
  for (TObjectRef o : chosenRefs)
    if (std::find(old.begin(), old.end(), o) == old.end()) ChangeException(d, h, o, true);
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

void TFM不排表::Clear例外(int d, int h) {
  if (!F例外表) return;
  // The list is fetched again after each removal, and the loop ends only because every removal
  // shortens it. A kind given an exceptions grid in SetMaster but no case in ChangeException would
  // loop here forever.
  for (std::vector<TObjectRef> list = Exceptions(d, h); !list.empty(); list = Exceptions(d, h))
    ChangeException(d, h, list.back(), false);
  if (TPicDHour *cell = FScrb->Cell(d, h)) FScrb->RepaintCell(*cell);
}

void TFM不排表::MenuSet(EType Value) {
  if (TPicDHour *cell = FScrb->PopupCell()) SetLevel(cell->FD, cell->FH, Value);
}

int TFM不排表::CellColor(const TPicDHour &cell) const {
  return F不排表 ? LevelCellColor(Level(cell.FD, cell.FH)) : 0xFFFFFF;
}

QString TFM不排表::CellText(const TPicDHour &cell) const {
  return F不排表 ? LevelCellText(Level(cell.FD, cell.FH), Exceptions(cell.FD, cell.FH).size()) : QString();
}

void TFM不排表::CellClick(TScrb &, TPicDHour &cell) { Toggle(cell.FD, cell.FH); }

void TFM不排表::CellMenu(TScrb &board, TPicDHour &cell) {
  if (F不排表) board.PopupCellMenu(*pmDHour, cell);
}

// Each working cell flips by itself instead of taking a common level: with rdR checked, periods
// holding G, R, Y become R, G, G. Times outside the working times are skipped, since they have no
// cell to show the change.
void TFM不排表::DayHeaderDblClick(TScrb &board, int d) {
  if (!F不排表) return;
  for (int h = 0; h < board.Shape().N; ++h)
    if (board.Shape().IsWork(d, h)) Toggle(d, h);
}

void TFM不排表::HourHeaderDblClick(TScrb &board, int h) {
  if (!F不排表) return;
  for (int d = 0; d < board.Shape().D; ++d)
    if (board.Shape().IsWork(d, h)) Toggle(d, h);
}

void TFM不排表::PickMaster() {
  static const QString topics[] = {u"请选择科目或具体分型"_s, u"请选择班级或班级组"_s, u"请选择教师或教师组"_s,
                                   u"请选择场地"_s};
  static const TFormKind kinds[] = {TFormKind::fk科统科分, TFormKind::fk班组班个, TFormKind::fk师组师个,
                                    TFormKind::fk资个};
  std::vector<TCBTRObj> leftOut;
  // The object already shown is left out of the choice, except in the venue dimension, where it
  // stays selectable; choosing it again makes SetMaster return at once.
  if (FDim != TDim::资 && !CBTRIsNil(FMasterObject)) leftOut.push_back(FMasterObject);
  TCBTRObj chosen;
  if (CBTRSelectOne(this, topics[Ord(FDim)], FDim, kinds[Ord(FDim)], {}, leftOut, chosen)) SetMaster(chosen);
}

void TFM不排表::DrawSwatches() {
  const bool r = rdR->isChecked();
  if (r) {
    spY->SetLook(0xDBFFFF, 1, 0xDBFFFF);
    spR->SetLook(0x000080, 3, 0x0000FF);
  } else {
    spY->SetLook(0x00C6C6, 3, 0x00FFFF);
    spR->SetLook(0xCCCCFF, 1, 0xCCCCFF);
  }
  // The chosen level's button strong, the other pale.
  for (QRadioButton *rd : {rdY, rdR}) {
    const bool chosen = rd == (r ? rdR : rdY);
    QFont f = font();
    f.setBold(chosen);
    rd->setFont(f);
    // Font and palette start from the dialog's own each time, so a button that was grey gets its
    // normal text colour back when it becomes the chosen one.
    QPalette pal = palette();
    if (!chosen) pal.setColor(QPalette::WindowText, Qt::gray);
    rd->setPalette(pal);
  }
}

void ShowNoLessonTimesDialog(QWidget *Owner, TDim Dim, const TCBTRObj &Object) {
  // The dialog lives on the stack: exec blocks until it closes, then the destructor removes the
  // board and clears FOpen. No result is returned, because the edits were already made through the
  // entities.
  TFM不排表 dlg(Owner, Dim, Object);
  dlg.exec();
}
