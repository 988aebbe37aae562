/*
 * Runs the dialog in which a combination of lessons is laid out on a grid, or an existing one is
 * viewed. The grid edits the dialog's own FEleans directly, and the two menus act on the block
 * that the grid remembered when it opened them. OK passes FEleans to TPatt::MNT_XPattNew and keeps
 * the result in FPatt, from where ShowPattNew hands it to its caller. CreateAsNew and
 * CreateAsBrowse choose the mode after the common constructor has run.
 */
#include "requirements/xpatt_link.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/enum_helpers.h"
#include "common/error2.h"
#include "common/notifier.h"
#include "engine/placement/xpatt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/inst.h"
#include "requirements/vm_blocks.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

TFMXPatt::TFMXPatt(QWidget *Owner, QType Q) : QDialog(Owner), FQ(Q) {
  setWindowTitle(u"组合关联"_s);
  lbQ = new QLabel(QTypeHelper::ToCHCHAR(Q), this);
  lbQ->setObjectName(u"lbQ"_s);
  lbQ->setFrameStyle(QFrame::Panel | QFrame::Raised);
  lbQ->setAlignment(Qt::AlignCenter);
  lbQ->setFixedSize(22, 22);
  plView = new QWidget(this);
  plView->setObjectName(u"plView"_s);
  plView->setAutoFillBackground(true);
  QPalette pal = plView->palette();
  pal.setColor(QPalette::Window, TColorToQColor(0xFBF8F2));
  plView->setPalette(pal);
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  BtnCancel = NewButton(this, u"取消"_s, u"BtnCancel"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);

  pmHead = new QMenu(this);
  pmHead->setObjectName(u"pmHead"_s);
  miHeadObjectSetnil = pmHead->addAction(u"清除"_s);
  miHeadObjectSetnil->setObjectName(u"miHeadObjectSetnil"_s);
  pmHead->addSeparator();
  for (TBan *b : GInst->FBans) {
    QAction *a = pmHead->addAction(u"设置为:"_s + b->Name());
    // The action carries the class's index, and the handlers use it as a position in GInst->FBans,
    // so the two must agree. The course entries below work the same way with FCourses.
    a->setData(b->Index());
    FMIHeadObjectSets.push_back(a);
    connect(a, &QAction::triggered, this, [this, a] { HeadObjectSet(a); });
  }
  pmCell = new QMenu(this);
  pmCell->setObjectName(u"pmCell"_s);
  miCellCourseSetnil = pmCell->addAction(u"清除"_s);
  miCellCourseSetnil->setObjectName(u"miCellCourseSetnil"_s);
  pmCell->addSeparator();
  for (TCourse *c : GInst->FCourses) {
    QAction *a = pmCell->addAction(c->Name());
    a->setData(c->Index());
    FMICellCourseSets.push_back(a);
    connect(a, &QAction::triggered, this, [this, a] { CellCourseSet(a); });
  }
  // The entries are built once; what may be chosen depends on the block, so it is worked out each
  // time a menu is about to show.
  connect(pmHead, &QMenu::aboutToShow, this, [this] { pmHeadPopup(); });
  connect(pmCell, &QMenu::aboutToShow, this, [this] { pmCellPopup(); });
  connect(miHeadObjectSetnil, &QAction::triggered, this, [this] { HeadObjectSetnil(); });
  connect(miCellCourseSetnil, &QAction::triggered, this, [this] { CellCourseSetnil(); });
  // Comes after the menus because the grid is given their pointers.
  CreateVMBox();

  auto *top = new QHBoxLayout;
  top->addWidget(lbQ);
  top->addStretch(1);
  auto *main = new QVBoxLayout(this);
  main->addLayout(top);
  main->addWidget(plView, 1);
  main->addLayout(ButtonRow({btnOK, BtnCancel, btnClose}));
  resize(640, 480);

  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

TFMXPatt::~TFMXPatt() = default;

void TFMXPatt::CreateVMBox() {
  auto *lay = new QVBoxLayout(plView);
  lay->setContentsMargins(0, 0, 0, 0);
  // The grid keeps the address of FEleans, so whatever it adds or removes is what btnOKClick later
  // submits.
  FVMBox = new TVMBox(plView, &FEleans, pmHead, pmCell, GInst->FCalen->SEGANOHMax(), GInst->FCalen->NUM_W());
  FVMBox->setObjectName(u"FVMBox"_s);
  FVMBox->setStyleSheet(QString());
  FVMBox->viewport()->setAutoFillBackground(false);
  FVMBox->Canvas()->setAutoFillBackground(false);
  lay->addWidget(FVMBox);
}

std::unique_ptr<TFMXPatt> TFMXPatt::CreateAsNew(QWidget *Owner, QType Q) {
  std::unique_ptr<TFMXPatt> f(new TFMXPatt(Owner, Q));
  f->FDOS = TDataOperateState::dosNew;
  f->plView->setEnabled(true);
  f->btnOK->setVisible(true);
  f->BtnCancel->setVisible(true);
  f->btnClose->setVisible(false);
  f->btnOK->setDefault(true);
  return f;
}

std::unique_ptr<TFMXPatt> TFMXPatt::CreateAsBrowse(QWidget *Owner, TPatt *Patt) {
  std::unique_ptr<TFMXPatt> f(new TFMXPatt(Owner, Patt->FQ));
  // A copy of the pattern's list. It must be filled before LoadView, which reads it through the
  // grid's pointer.
  f->FEleans = Patt->FEleans;
  f->FPatt = Patt;
  f->FDOS = TDataOperateState::dosBrowse;
  f->FVMBox->LoadView();
  // Disabling the panel disables the blocks and their × labels too, so viewing cannot change
  // anything through the mouse.
  f->plView->setEnabled(false);
  f->btnOK->setVisible(false);
  f->BtnCancel->setVisible(false);
  f->btnClose->setVisible(true);
  return f;
}

void TFMXPatt::pmHeadPopup() {
  const TVMHead *head = FVMBox->PopupHead();
  const bool hasClass = head && head->FObject;
  miHeadObjectSetnil->setEnabled(hasClass);
  for (QAction *a : FMIHeadObjectSets) {
    const TBan *b = GInst->FBans.at(static_cast<size_t>(a->data().toInt()));
    // A class can be set only on a free head and only if it has no column yet; on a head with a
    // class, clearing is the one choice left.
    a->setEnabled(head && !hasClass && !FVMBox->ColumnOf(b));
  }
}

void TFMXPatt::pmCellPopup() {
  const TVMCell *cell = FVMBox->PopupCell();
  const bool shows = cell && cell->FElem;
  miCellCourseSetnil->setEnabled(shows);
  const TBan *ban = cell ? cell->FVMHead->FObject : nullptr;
  for (QAction *a : FMICellCourseSets) {
    const TCourse *c = GInst->FCourses.at(static_cast<size_t>(a->data().toInt()));
    // A course needs a free cell under a class for which CheckCourse accepts it, so an occupied
    // cell has to be cleared first.
    a->setEnabled(ban && !shows && ban->CheckCourse(c));
  }
}

void TFMXPatt::HeadObjectSet(QAction *Item) {
  TVMHead *head = FVMBox->PopupHead();
  const int i = Item->data().toInt();
  // Checks the state again before using the stored index, independently of which entries the menu
  // had enabled.
  if (!head || head->FObject || i < 0 || i >= static_cast<int>(GInst->FBans.size())) return;
  FVMBox->SetHeadObject(head, GInst->FBans[static_cast<size_t>(i)]);
}

void TFMXPatt::HeadObjectSetnil() {
  // On the free last column this does nothing, since RemoveColumn ignores it.
  if (TVMHead *head = FVMBox->PopupHead()) FVMBox->RemoveColumn(head->FHeadIndex);
}

void TFMXPatt::CellCourseSet(QAction *Item) {
  TVMCell *cell = FVMBox->PopupCell();
  const int i = Item->data().toInt();
  if (!cell || !cell->FVMHead->FObject || cell->FElem || i < 0 || i >= static_cast<int>(GInst->FCourses.size()))
    return;
  // Find returns a pointer to the stored entry, or null if the class lacks the course; hence the
  // double dereference below.
  TBan::TCourseAbout *const *about = cell->FVMHead->FObject->Courses_About().Find(GInst->FCourses[static_cast<size_t>(i)]);
  if (!about) return;
  QString why;
  // The item may belong to several classes, so one choice can fill cells in several columns and
  // add missing ones. On a clash the grid is unchanged and why names the class.
  if (!FVMBox->PutElem(cell, (*about)->Elem, why)) NotifyInfo(u"提示"_s, why);
}

// ClearCell ignores a null or free cell, so no check is needed here.
void TFMXPatt::CellCourseSetnil() { FVMBox->ClearCell(FVMBox->PopupCell()); }

void TFMXPatt::btnOKClick() {
  if (FEleans.empty()) {
    NotifyInfo(u"提示"_s, u"尚未设置任何课，请先在表格中设置组合关联的课！"_s);
    return;
  }
  TError2 err;
  TPatt *made = nullptr;
  // On failure the dialog stays open with the layout intact, so the user can correct it and press
  // OK again.
  if (!TPatt::MNT_XPattNew(FQ, FEleans, err, made, 0)) {
    NotifyInfo(u"提示"_s, err.Text());
    return;
  }
  // Set before accept, because ShowPattNew reads it once exec has returned.
  FPatt = made;
  accept();
}

bool ShowPattNew(QWidget *Owner, QType Q, TPatt *&Patt) {
  std::unique_ptr<TFMXPatt> f = TFMXPatt::CreateAsNew(Owner, Q);
  // After a cancel the caller's Patt keeps its former value; it is written only on success.
  if (f->exec() != QDialog::Accepted || !f->FPatt) return false;
  Patt = f->FPatt;
  return true;
}

void ShowPattBrowse(QWidget *Owner, TPatt *Patt) {
  if (!Patt) return;
  std::unique_ptr<TFMXPatt> f = TFMXPatt::CreateAsBrowse(Owner, Patt);
  f->exec();
}
