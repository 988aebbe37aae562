/*
 * Lets the user tick candidates in a check list and hands back the ticked ones once their number
 * passes the bounds. FItems holds the choice and the rows are a view of it: a tick raises
 * itemChanged, RowChanged writes it to FItems, then the row highlights and the caption follow. The
 * refill and the highlight step both set FFilling to silence the signals they cause themselves.
 * The two free functions at the end run the dialog modally for editing and for viewing.
 */
#include "workspace/cbtr_selects.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>

#include "common/notifier.h"
#include "shell/ui_helpers.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

void TFMCBTRSelects::TItems::AddItem(const TCBTRObj &obj, bool selected) {
  AddItem(obj, CBTRNameOf(obj), selected, CBTRKJMOf(obj));
}

void TFMCBTRSelects::TItems::AddItem(const TCBTRObj &obj, const QString &name, bool selected, const QString &KJM) {
  TCBTRItemsBase::AddItem(obj, name, KJM);
  // Selecteds must match the base lists index for index, so the flag is appended unticked first;
  // SelectItem then finds it and does the counting.
  Selecteds.push_back(false);
  if (selected) SelectItem(obj);
}

void TFMCBTRSelects::TItems::SelectItem(const TCBTRObj &obj) {
  const int i = IndexOf(obj);
  // Repeated ticks return early, so SelectedCount stays equal to the number of true flags.
  if (i < 0 || Selecteds[static_cast<size_t>(i)]) return;
  Selecteds[static_cast<size_t>(i)] = true;
  ++SelectedCount;
}

void TFMCBTRSelects::TItems::unSelectItem(const TCBTRObj &obj) {
  const int i = IndexOf(obj);
  if (i < 0 || !Selecteds[static_cast<size_t>(i)]) return;
  Selecteds[static_cast<size_t>(i)] = false;
  --SelectedCount;
}

std::unique_ptr<TFMCBTRSelects> TFMCBTRSelects::CreateEdit(QWidget *Owner, const QString &Topic, TDim Dim,
                                                           TFormKind FormKind, const TCBTRObj &统组,
                                                           int SelCountMin, int SelCountMax,
                                                           const std::vector<TCBTRObj> &排除项,
                                                           const std::vector<TCBTRObj> &InitSelectedItems) {
  return std::unique_ptr<TFMCBTRSelects>(new TFMCBTRSelects(Owner, Topic, Dim, FormKind, 统组, SelCountMin,
                                                            SelCountMax, 排除项, InitSelectedItems, false));
}

std::unique_ptr<TFMCBTRSelects> TFMCBTRSelects::CreateViewOnly(QWidget *Owner, const QString &Topic, TDim Dim,
                                                               TFormKind FormKind, const TCBTRObj &统组,
                                                               const std::vector<TCBTRObj> &InitSelectedItems) {
  return std::unique_ptr<TFMCBTRSelects>(
      new TFMCBTRSelects(Owner, Topic, Dim, FormKind, 统组, 0, 0, {}, InitSelectedItems, true));
}

TFMCBTRSelects::TFMCBTRSelects(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind,
                               const TCBTRObj &统组, int SelCountMin, int SelCountMax,
                               const std::vector<TCBTRObj> &排除项,
                               const std::vector<TCBTRObj> &InitSelectedItems, bool ViewOnly)
    : TFMCBTRSelector(Owner, Topic, Dim, FormKind, 统组), FSelCountMin(SelCountMin), FSelCountMax(SelCountMax) {
  for (const TCBTRObj &o : Candidates(排除项)) FItems.AddItem(o, false);
  // Runs after all candidates are in, as an object not found among them is dropped silently.
  for (const TCBTRObj &o : InitSelectedItems) FItems.SelectItem(o);
  setMinimumSize(480, 280);
  BuildControls();
  Btn勾选当前所有 = NewButton(this, u"勾选当前所有"_s, u"Btn勾选当前所有"_s);
  btn撤销当前勾选 = NewButton(this, u"撤销当前勾选"_s, u"btn撤销当前勾选"_s);
  FilterRow->addWidget(Btn勾选当前所有);
  FilterRow->addWidget(btn撤销当前勾选);
  FillListView();
  UpdateCaption();
  // edFilter is left out, so filtering still works when the dialog is view-only.
  for (QWidget *w : {static_cast<QWidget *>(lv), static_cast<QWidget *>(Btn勾选当前所有),
                     static_cast<QWidget *>(btn撤销当前勾选), static_cast<QWidget *>(btnOK),
                     static_cast<QWidget *>(btnCancel)})
    w->setEnabled(!ViewOnly);
  lv->setSelectionMode(QAbstractItemView::MultiSelection);
  connect(lv, &QListWidget::itemChanged, this, [this](QListWidgetItem *row) { RowChanged(row); });
  connect(lv, &QListWidget::itemSelectionChanged, this, [this] { SelectTickedRows(); });
  connect(Btn勾选当前所有, &QPushButton::clicked, this, [this] { TickShownRows(true); });
  connect(btn撤销当前勾选, &QPushButton::clicked, this, [this] { TickShownRows(false); });
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
}

std::vector<TCBTRObj> TFMCBTRSelects::GetSelectedItems() const {
  std::vector<TCBTRObj> r;
  for (size_t i = 0; i < FItems.list.size(); ++i)
    if (FItems.Selecteds[i]) r.push_back(FItems.list[i]);
  return r;
}

void TFMCBTRSelects::FillListView() {
  // Clearing and filling raise the signals that RowChanged and SelectTickedRows listen to; without
  // the flag a refill would be handled as ticking by the user.
  FFilling = true;
  lv->clear();
  for (int i = 0; i < FItems.Count(); ++i) {
    const size_t k = static_cast<size_t>(i);
    if (!FItems.Visibles[k]) continue;
    auto *row = new QListWidgetItem(FItems.names[i], lv);
    // Row numbers shift when the filter hides candidates, so each row carries its candidate index:
    // with 0 and 2 visible, row 1 holds 2.
    row->setData(Qt::UserRole, i);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(FItems.Selecteds[k] ? Qt::Checked : Qt::Unchecked);
    row->setSelected(FItems.Selecteds[k]);
  }
  FFilling = false;
}

void TFMCBTRSelects::RowChanged(QListWidgetItem *row) {
  if (FFilling) return;
  const TCBTRObj &o = FItems.list[static_cast<size_t>(row->data(Qt::UserRole).toInt())];
  if (row->checkState() == Qt::Checked) FItems.SelectItem(o);
  else FItems.unSelectItem(o);
  SelectTickedRows();
  UpdateCaption();
}

// The selected rows are the ticked ones: a click beside the check box selects nothing.
void TFMCBTRSelects::SelectTickedRows() {
  if (FFilling) return;
  // setSelected raises itemSelectionChanged, which calls this method again; the flag makes that
  // inner call return at once.
  FFilling = true;
  for (int r = 0; r < lv->count(); ++r) lv->item(r)->setSelected(lv->item(r)->checkState() == Qt::Checked);
  FFilling = false;
}

void TFMCBTRSelects::TickShownRows(bool tick) {
  // Each row whose state really changes goes through itemChanged to RowChanged, which updates
  // FItems and the caption. Hidden candidates have no row here and keep their ticks.
  for (int r = 0; r < lv->count(); ++r) lv->item(r)->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
}

void TFMCBTRSelects::UpdateCaption() {
  // The count includes ticked candidates the filter hides, so it can exceed the ticks in sight.
  box->setTitle(FTopic + u"(已勾选"_s + QString::number(FItems.SelectedCount) + u")"_s);
}

void TFMCBTRSelects::TryAccept() {
  // A bound of 0 means no limit. With a minimum of 2 and a maximum of 0, one tick is refused and
  // seven are accepted; a refusal leaves the dialog open with its ticks.
  if (FSelCountMax != 0 && FItems.SelectedCount > FSelCountMax) {
    NotifyInfo(u"提示"_s, u"选择项数不得超过"_s + QString::number(FSelCountMax) + u"！"_s);
    return;
  }
  if (FSelCountMin != 0 && FItems.SelectedCount < FSelCountMin) {
    NotifyInfo(u"提示"_s, u"选择项数不得少于"_s + QString::number(FSelCountMin) + u"！"_s);
    return;
  }
  accept();
}

bool CBTRSelectMany(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                    int SelCountMin, int SelCountMax, const std::vector<TCBTRObj> &排除项,
                    std::vector<TCBTRObj> &Items) {
  auto form = TFMCBTRSelects::CreateEdit(Owner, Topic, Dim, FormKind, 统组, SelCountMin, SelCountMax, 排除项, Items);
  if (form->exec() != QDialog::Accepted) return false;
  // Items serves as initial ticks and as result, and is left alone on cancel. Objects in it that
  // aren't candidates are gone after OK.
  Items = form->GetSelectedItems();
  return true;
}

void CBTRSelectView(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组,
                    const std::vector<TCBTRObj> &Items) {
  TFMCBTRSelects::CreateViewOnly(Owner, Topic, Dim, FormKind, 统组, Items)->exec();
}
