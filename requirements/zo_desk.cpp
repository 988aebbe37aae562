/*
 * Asks the user which classes and lesson kinds a run should cover and turns the answer into a list
 * of lesson pieces. The constructor fills the dialog from the global task with the classes
 * checked, and a signal from the list keeps FCheckedBans in step with the check marks. OK closes
 * the dialog only when at least one class and one kind are chosen. The TryPick functions then read
 * the choice from the closed form and hand it to SelectParkets, which filters the task's pieces.
 */
#include "requirements/zo_desk.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/inst.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace zo_desk {
namespace {

constexpr int KBanRole = Qt::UserRole + 1;

// The pointer travels through the item as a void pointer, so the cast must name the type that was
// stored. An item without the role yields null, and the list does not own the class.
TBan *ItemBan(const QListWidgetItem *Item) {
  return static_cast<TBan *>(Item->data(KBanRole).value<void *>());
}

// A kind the calendar does not use is both disabled and unchecked, so the user cannot turn it on
// and its pieces are not selected.
QCheckBox *KindBox(QWidget *Owner, const QString &Text, const QString &Name, bool Used) {
  auto *ck = new QCheckBox(Text, Owner);
  ck->setObjectName(Name);
  ck->setEnabled(Used);
  ck->setChecked(Used);
  return ck;
}

}  // namespace
}  // namespace zo_desk

TfmZoDesk::TfmZoDesk(QWidget *Owner, TDR Mode) : QDialog(Owner), FDR(Mode) {
  setWindowTitle(Mode == -1 ? u"撤销排课"_s : u"自动排课"_s);
  box = new QGroupBox(u"选择执行班级及正补早晚"_s, this);
  box->setObjectName(u"box"_s);
  lv = new QListWidget(box);
  lv->setObjectName(u"lv"_s);
  lv->setFlow(QListView::LeftToRight);
  lv->setWrapping(true);
  lv->setResizeMode(QListView::Adjust);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  btnDoCheckAllBans = NewButton(box, u"选择所有班级"_s, u"btnDoCheckAllBans"_s);
  BtnUnCheckAllBans = NewButton(box, u"取消所有班级"_s, u"BtnUnCheckAllBans"_s);

  const TQArray<bool> &used = GInst->FCalen->QArray_Checked();
  ck正 = zo_desk::KindBox(box, u"正课"_s, u"ck正"_s, used[QType::正]);
  ck补 = zo_desk::KindBox(box, u"补课"_s, u"ck补"_s, used[QType::补]);
  ck早 = zo_desk::KindBox(box, u"早课"_s, u"ck早"_s, used[QType::早]);
  ck晚 = zo_desk::KindBox(box, u"晚课"_s, u"ck晚"_s, used[QType::晚]);

  ck再限于剩余未排 = new QCheckBox(u"仅限于剩余未排课"_s, this);
  ck再限于剩余未排->setObjectName(u"ck再限于剩余未排"_s);
  ck再限于课表选中 = new QCheckBox(u"仅限于课表中所选课"_s, this);
  ck再限于课表选中->setObjectName(u"ck再限于课表选中"_s);
  ck允许触动消极课子 = new QCheckBox(u"允许酌情变动其它已排课"_s, this);
  ck允许触动消极课子->setObjectName(u"ck允许触动消极课子"_s);
  btnOK = NewButton(this, u"执行"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);

  auto *banButtons = new QVBoxLayout;
  banButtons->addWidget(btnDoCheckAllBans);
  banButtons->addWidget(BtnUnCheckAllBans);
  banButtons->addStretch(1);
  auto *kinds = new QHBoxLayout;
  for (QCheckBox *ck : {ck正, ck补, ck早, ck晚}) kinds->addWidget(ck);
  kinds->addStretch(1);
  auto *inBox = new QGridLayout(box);
  inBox->addWidget(lv, 0, 0);
  inBox->addLayout(banButtons, 0, 1);
  inBox->addLayout(kinds, 1, 0, 1, 2);
  auto *options = new QVBoxLayout;
  options->addWidget(ck再限于剩余未排);
  options->addWidget(ck再限于课表选中);
  options->addWidget(ck允许触动消极课子);
  auto *bottom = new QHBoxLayout;
  bottom->addLayout(options, 1);
  bottom->addWidget(btnOK, 0, Qt::AlignBottom);
  bottom->addWidget(btnCancel, 0, Qt::AlignBottom);
  auto *main = new QVBoxLayout(this);
  main->addWidget(box, 1);
  main->addLayout(bottom);
  setMinimumSize(500, 300);
  resize(517, 342);

  // Connected before the list is filled, because FCheckedBans gets its first entries through this
  // signal.
  connect(lv, &QListWidget::itemChanged, this, [this](QListWidgetItem *i) { ItemChanged(i); });
  for (TBan *b : GInst->FBans) {
    auto *item = new QListWidgetItem(b->Name());
    item->setData(zo_desk::KBanRole, QVariant::fromValue(static_cast<void *>(b)));
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
    lv->addItem(item);
    // Checked only after the item is in the list: an item outside a list emits no itemChanged, so
    // checking it earlier would show a mark while FCheckedBans stayed empty.
    item->setCheckState(Qt::Checked);
  }
  btnDoCheckAllBansClick();

  ck再限于剩余未排->setVisible(Mode == 1);
  ck再限于课表选中->setVisible(false);
  ck允许触动消极课子->setVisible(false);
  // The clicked signal answers to the user alone; a setChecked call from code does not emit it.
  connect(ck再限于剩余未排, &QCheckBox::clicked, this, [this] { UpdateAllowOthers(); });
  connect(ck再限于课表选中, &QCheckBox::clicked, this, [this] {
    if (FDR == 1) UpdateAllowOthers();
  });
  connect(btnDoCheckAllBans, &QPushButton::clicked, this, [this] { btnDoCheckAllBansClick(); });
  connect(BtnUnCheckAllBans, &QPushButton::clicked, this, [this] { BtnUnCheckAllBansClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

// The signal comes for a change to any of the item's data, not just its check mark, so the search
// keeps a class from being added twice. The vector is in the order of checking: with A, B, C
// checked, unchecking and rechecking A leaves B, C, A.
void TfmZoDesk::ItemChanged(QListWidgetItem *Item) {
  TBan *b = zo_desk::ItemBan(Item);
  if (!b) return;
  const auto at = std::find(FCheckedBans.begin(), FCheckedBans.end(), b);
  if (Item->checkState() == Qt::Checked) {
    if (at == FCheckedBans.end()) FCheckedBans.push_back(b);
  } else if (at != FCheckedBans.end()) {
    FCheckedBans.erase(at);
  }
}

// A hidden option is cleared: a run must not move placed lessons on a choice the user can
// no longer see.
void TfmZoDesk::UpdateAllowOthers() {
  const bool show = ck再限于剩余未排->isChecked() || ck再限于课表选中->isChecked();
  if (!show) ck允许触动消极课子->setChecked(false);
  ck允许触动消极课子->setVisible(show);
}

TQArray<bool> TfmZoDesk::QArrayChecked() const {
  TQArray<bool> r{};
  r[QType::正] = ck正->isChecked();
  r[QType::补] = ck补->isChecked();
  r[QType::早] = ck早->isChecked();
  r[QType::晚] = ck晚->isChecked();
  return r;
}

// Callers must know the mode first, since reading this in unarrange mode is treated as a
// programming fault rather than answered with false.
bool TfmZoDesk::Get允许触动消极课子() const {
  if (FDR != 1) ZoRaise(u"TfmZoDesk.Get允许触动消极课子"_s);
  return ck允许触动消极课子->isChecked();
}

bool TfmZoDesk::再限于剩余未排() const { return ck再限于剩余未排->isChecked(); }
bool TfmZoDesk::再限于课表选中() const { return ck再限于课表选中->isChecked(); }

// Removal can only concern placed pieces, so that mode gives 1 whatever the boxes say. When
// arranging, a checked box gives -1 and SelectParkets skips placed pieces; unchecked, 0 lets both
// sorts through.
int TfmZoDesk::SettledFilter() const {
  if (FDR != 1) return 1;
  return ck再限于剩余未排->isChecked() ? -1 : 0;
}

// Each changed item goes through ItemChanged, which updates FCheckedBans, so the vector needs no
// handling here.
void TfmZoDesk::btnDoCheckAllBansClick() {
  for (int i = 0; i < lv->count(); ++i)
    if (lv->item(i)->checkState() != Qt::Checked) lv->item(i)->setCheckState(Qt::Checked);
}

void TfmZoDesk::BtnUnCheckAllBansClick() {
  for (int i = 0; i < lv->count(); ++i)
    if (lv->item(i)->checkState() == Qt::Checked) lv->item(i)->setCheckState(Qt::Unchecked);
}

// A failed check returns without accept, so the dialog stays open with the choice intact. A task
// without classes cannot get past the first check.
void TfmZoDesk::btnOKClick() {
  bool anyBan = false;
  for (int i = 0; i < lv->count() && !anyBan; ++i) anyBan = lv->item(i)->checkState() == Qt::Checked;
  if (!anyBan) {
    NotifyInfo(u"提示"_s, u"请正确选择班级范围!"_s);
    return;
  }
  const TQArray<bool> q = QArrayChecked();
  if (std::none_of(q.begin(), q.end(), [](bool b) { return b; })) {
    NotifyInfo(u"提示"_s, u"请正确选择正补早晚课!"_s);
    return;
  }
  accept();
}

// Starts from an empty result, and a piece must pass every test to be added. One shared class is
// enough: a piece for classes A and B is taken when only B is checked. The pointers still belong
// to the task.
void SelectParkets(const std::vector<TBan *> &Bans, const TQArray<bool> &QChecked, bool, std::vector<TParket *> &Parkets,
                   int SettledFilter) {
  Parkets.clear();
  for (TParket *p : GInst->FParkets) {
    if (p->FFixed) continue;
    if (!QChecked[p->GetQ()]) continue;
    if (SettledFilter == -1 && p->GetSettled()) continue;
    if (SettledFilter == 1 && !p->GetSettled()) continue;
    if (!TBan::CheckTwoArray有重叠(p->FPatt->GetBans(), Bans)) continue;
    Parkets.push_back(p);
  }
}

// The form lives on the stack, so everything is read from it before returning. True means only
// that the user accepted; Parkets may still be empty when no piece passes the filter.
bool TryPickParketsToArrange(QWidget *Owner, std::vector<TParket *> &Parkets, bool &AllowOthers) {
  TfmZoDesk form(Owner, 1);
  if (form.exec() != QDialog::Accepted) return false;
  SelectParkets(form.CheckedBans(), form.QArrayChecked(), form.再限于课表选中(), Parkets, form.SettledFilter());
  AllowOthers = form.Get允许触动消极课子();
  return true;
}

// Mode -1 makes SettledFilter give 1, so only placed pieces come back. The option to move other
// pieces must not be read here, as its getter raises in this mode.
bool TryPickParketsToUnarrange(QWidget *Owner, std::vector<TParket *> &Parkets) {
  TfmZoDesk form(Owner, -1);
  if (form.exec() != QDialog::Accepted) return false;
  SelectParkets(form.CheckedBans(), form.QArrayChecked(), form.再限于课表选中(), Parkets, form.SettledFilter());
  return true;
}
