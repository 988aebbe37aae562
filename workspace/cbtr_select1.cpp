/*
 * Runs a modal dialog that picks one object from a filtered candidate list. The constructor loads
 * the candidates into FItems, FillListView shows the visible ones, and RowSelectionChanged carries
 * the user's choice back into FItems.SelectedItems. That vector, not the list widget, is the
 * authority on what is selected, which lets a choice survive refilling the list. CBTRSelectOne
 * wraps the whole exchange for callers.
 */
#include "workspace/cbtr_select1.h"

#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

void TFMCBTRSelect1::TItems::AddItem(const TCBTRObj &obj, bool selected) {
  AddItem(obj, CBTRNameOf(obj), selected, CBTRKJMOf(obj));
}

void TFMCBTRSelect1::TItems::AddItem(const TCBTRObj &obj, const QString &name, bool selected, const QString &KJM) {
  // Qualified because the overloads declared in TItems hide the base method of the same name.
  TCBTRItemsBase::AddItem(obj, name, KJM);
  if (selected) SelectItem(obj);
}

// Adding an object twice has no effect, so the size checks elsewhere count distinct objects.
void TFMCBTRSelect1::TItems::SelectItem(const TCBTRObj &obj) {
  for (const TCBTRObj &o : SelectedItems)
    if (o == obj) return;
  SelectedItems.push_back(obj);
}

void TFMCBTRSelect1::TItems::unSelectItem(const TCBTRObj &obj) {
  std::erase(SelectedItems, obj);
}

// Nothing selected yields monostate; more than one selected object breaks the single-choice rule
// and raises.
TCBTRObj TFMCBTRSelect1::TItems::SelectedObj() const {
  if (SelectedItems.size() > 1) ZoRaise(u"TItems.SelectedObj"_s);
  return SelectedItems.empty() ? TCBTRObj() : SelectedItems.front();
}

QString TFMCBTRSelect1::TItems::SelectedName() const { return CBTRNameOf(SelectedObj()); }

TFMCBTRSelect1::TFMCBTRSelect1(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind,
                               const TCBTRObj &统组, const std::vector<TCBTRObj> &排除项)
    : TFMCBTRSelector(Owner, Topic, Dim, FormKind, 统组) {
  for (const TCBTRObj &o : Candidates(排除项)) FItems.AddItem(o, false);
  setMinimumSize(250, 350);
  BuildControls();
  lv->setSelectionMode(QAbstractItemView::SingleSelection);
  lv->setSelectionBehavior(QAbstractItemView::SelectRows);
  lv->setEditTriggers(QAbstractItemView::NoEditTriggers);
  FillListView();
  UpdateCaption();
  // Connected after the first fill; later refills are covered by FFilling.
  connect(lv, &QListWidget::itemSelectionChanged, this, [this] { RowSelectionChanged(); });
  connect(lv, &QListWidget::itemDoubleClicked, this, [this] {
    if (FItems.SelectedItems.size() == 1) accept();
  });
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
}

void TFMCBTRSelect1::FillListView() {
  // Clearing the list and selecting rows emit itemSelectionChanged, which would otherwise make
  // RowSelectionChanged alter SelectedItems in the middle of the refill.
  FFilling = true;
  lv->clear();
  for (int i = 0; i < FItems.Count(); ++i) {
    if (!FItems.Visibles[static_cast<size_t>(i)]) continue;
    auto *row = new QListWidgetItem(FItems.names[i], lv);
    // Stores the candidate index, since row numbers shift under a filter: with candidate 0 hidden,
    // row 0 carries index 1.
    row->setData(Qt::UserRole, i);
    const TCBTRObj &o = FItems.list[static_cast<size_t>(i)];
    row->setSelected(std::find(FItems.SelectedItems.begin(), FItems.SelectedItems.end(), o) !=
                     FItems.SelectedItems.end());
  }
  FFilling = false;
}

// One object at most: selecting a row replaces the selection, also one that the filter
// hides at the moment.
void TFMCBTRSelect1::RowSelectionChanged() {
  if (FFilling) return;
  const QList<QListWidgetItem *> rows = lv->selectedItems();
  if (rows.isEmpty()) {
    // Only the listed rows are deselected, so a selected object that the filter hides stays
    // selected.
    for (int r = 0; r < lv->count(); ++r)
      FItems.unSelectItem(FItems.list[static_cast<size_t>(lv->item(r)->data(Qt::UserRole).toInt())]);
  } else {
    FItems.SelectedItems = {FItems.list[static_cast<size_t>(rows.front()->data(Qt::UserRole).toInt())]};
  }
  UpdateCaption();
}

void TFMCBTRSelect1::UpdateCaption() {
  if (FItems.SelectedItems.empty()) box->setTitle(FTopic + u"(尚未选择)"_s);
  else box->setTitle(FTopic + u"(已选中:"_s + CBTRNameOf(FItems.SelectedItems.front()) + u")"_s);
}

// Without exactly one selection the dialog stays open and shows a notice.
void TFMCBTRSelect1::TryAccept() {
  if (FItems.SelectedItems.size() == 1) {
    accept();
    return;
  }
  NotifyInfo(u"提示"_s, u"请正确选择！"_s);
}

// Result is written only on acceptance; on cancel it keeps the caller's value.
bool CBTRSelectOne(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                   const std::vector<TCBTRObj> &排除项, TCBTRObj &Result) {
  TFMCBTRSelect1 form(Owner, Topic, Dim, FormKind, 统组, 排除项);
  if (form.exec() != QDialog::Accepted) return false;
  Result = form.GetSelectedItem();
  return true;
}
