/*
 * Builds the teachers table and keeps it in step with the chosen teacher group. The constructor
 * makes the menus and rule columns, defines the table from them, then lists the all-teachers
 * group. From there a combo box change goes through cbGroupsChange to ShowGroup, which reloads the
 * rows from ListedItems. Clicks on cells and titles share FpmTaget, which tells the menu steps
 * whether one teacher or the whole list is meant, so it is set before a menu opens.
 */
#include "setup/ui/teachers_editor.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "common/text_utils.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "shell/data_grid.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace teachers_editor {
namespace {

const QString KTitleHint = u"点击列头批量设置"_s;

}  // namespace
}  // namespace teachers_editor

TFMTeachers::TFMTeachers(QWidget *Owner)
    : TEntityEditor<TTeacher>(Owner, u"教师设置"_s, u"请输入教师名称"_s, u"Name"_s, true, true) {
  lbHint = new QLabel(u"提示：鼠标点击表格上方列头标签，可以批量快速设置。"_s, lbTitle->parentWidget());
  lbHint->setObjectName(u"lbHint"_s);
  if (auto *row = qobject_cast<QBoxLayout *>(lbTitle->parentWidget()->layout())) row->insertWidget(1, lbHint);
  edFilter->setToolTip(u"输入快捷码或名称快速定位"_s);

  // These three run before the column list below: the list copies the menu pointers as they stand,
  // so a menu made later would leave its column with null.
  BuildMenus();
  BuildRuleColumns();
  BuildRuleMenus();

  std::vector<TColumn> columns{
      {TMemField{u"Name"_s, u"名称"_s, 101, false, {}}, pm名称},
      {TMemField{u"HLC"_s, u"突显"_s, 40, true, {}}, pm突显},
      {TMemField{u"KJM"_s, u"快捷码"_s, 72, false, {}}, pm快捷码},
      {TMemField{u"Importance"_s, u"优先级"_s, 61, false, teachers_editor::KTitleHint}, pmImportance},
  };
  QStringList ruleFields;
  for (const TRuleColumn &c : FRuleColumns) {
    columns.push_back({TMemField{c.Field, c.Title, c.Width, false, teachers_editor::KTitleHint}, c.Menu});
    ruleFields.append(c.Field);
  }
  // Spreading or gathering of lesson days is kept in the task but not set here.
  columns.push_back({TMemField{u"RG有课日聚散"_s, u"有课日聚散"_s, 60, false, {}}, nullptr});
  DefineFields(columns);
  gd->setColumnHidden(mmTable->FieldIndex(u"RG有课日聚散"_s), true);
  gd->SetRuleColumns(ruleFields, {u"自动"_s});
  gd->FitColumns();

  // The group's address travels as an integer in the item data. ShowGroup searches for the same
  // integer and cbGroupsChange casts it back, so both must keep to quintptr.
  for (TTeacherGroup *g : GInst->FTeacherGroups)
    cbGroups->addItem(g->GetName(), QVariant::fromValue(reinterpret_cast<quintptr>(g)));
  ShowGroup(GInst->FTeacherGroupGKAll);
  // Connected after the filling and the first ShowGroup, so neither sets off cbGroupsChange.
  connect(cbGroups, &QComboBox::currentIndexChanged, this, [this] { Guard([this] { cbGroupsChange(); }); });
  BuildGeneratedItems();
}

void TFMTeachers::BuildMenus() {
  pm名称 = NewNameMenu(u"pm名称"_s);
  pm突显 = NewHighlightMenu(u"pm突显"_s);
  pm快捷码 = NewQuickCodeMenu(u"pm快捷码"_s, u"重设快捷码"_s);
  pmImportance = NewMenu(u"pmImportance"_s);
  AddImportanceItems(pmImportance);

  pm排序 = NewMenu(u"pm排序"_s);
  AddItem(pm排序, u"按科目"_s, [this] { miNew正Click(); });
  for (const QString &hidden : {u"按姓名"_s, u"按任课班数"_s, u"按任课节数"_s}) pm排序->addAction(hidden)->setVisible(false);
  btn排序 = NewButton(btnNew->parentWidget(), u"排序"_s, u"btn排序"_s);
  btn排序->setAutoDefault(false);
  btn排序->setMenu(pm排序);
  if (auto *buttons = qobject_cast<QBoxLayout *>(btnNew->parentWidget()->layout()))
    buttons->insertWidget(buttons->indexOf(btnDown) + 1, btn排序);
}

// No group counts as the whole list, just as ListedItems falls back to GInst->FTeachers then.
bool TFMTeachers::AllItemsListed() const { return !FGroup || FGroup == GInst->FTeacherGroupGKAll; }

std::vector<TTeacher *> TFMTeachers::ListedItems() const {
  return FGroup ? FGroup->GetMembers() : GInst->FTeachers;
}

void TFMTeachers::FillRow(int Row, TTeacher *Teacher) {
  mmTable->SetCell(Row, u"Name"_s, Teacher->Name());
  mmTable->SetCell(Row, u"KJM"_s, Teacher->KJM());
  mmTable->SetCell(Row, u"Importance"_s, Teacher->Importance().ToUOS());
  // An empty cell stands for a teacher without highlighting, whatever colour HLC still holds.
  mmTable->SetCell(Row, u"HLC"_s, Teacher->HLCChecked() ? ColorToHexRGB(Teacher->HLC()) : QString());
  for (const TRuleColumn &c : FRuleColumns) mmTable->SetCell(Row, c.Field, c.Gate(*Teacher).ToUOS(*c.Rule()));
}

void TFMTeachers::ShowGroup(TTeacherGroup *Group) {
  // A null FGroup never stops here, so the first call loads the rows.
  if (FGroup && Group == FGroup) return;
  ClearFilter();
  FGroup = Group;
  const int at = cbGroups->findData(QVariant::fromValue(reinterpret_cast<quintptr>(Group)));
  // With signals on, a group that is not in the combo box (findData gives -1) would reach
  // cbGroupsChange, which turns -1 into item 0 and would list that group instead.
  const bool blocked = cbGroups->blockSignals(true);
  cbGroups->setCurrentIndex(at);
  cbGroups->blockSignals(blocked);
  LoadRows(ListedItems());
  UpdateListButtons();
  // Sorting by subject reloads the full list, so the button is off while a smaller group is shown.
  btn排序->setEnabled(AllItemsListed());
}

void TFMTeachers::cbGroupsChange() {
  if (cbGroups->count() == 0) return;
  if (cbGroups->currentIndex() < 0) {
    const bool blocked = cbGroups->blockSignals(true);
    cbGroups->setCurrentIndex(0);
    cbGroups->blockSignals(blocked);
  }
  ShowGroup(reinterpret_cast<TTeacherGroup *>(cbGroups->currentData().value<quintptr>()));
}

void TFMTeachers::miNew正Click() {
  if (!AllItemsListed()) return;
  TTeacher::MNT_Order_按科目();
  // The rows are loaded again to show the new order, and the filter is then applied to the fresh
  // rows.
  LoadRows(GInst->FTeachers);
  mmTable->Refilter();
}

void TFMTeachers::gdCellMouseClick(int Row, int Col, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton || mmTable->IsEmpty()) return;
  TTeacher *t = CurrentItem();
  // A row whose teacher cannot be found must never turn into a batch over every row.
  FpmTaget = t ? t->Index() : -2;
  TEntityEditor<TTeacher>::gdCellMouseClick(Row, Col, Button);
}

void TFMTeachers::gdTitleClick(int Col, Qt::MouseButton Button) {
  if (Button != Qt::LeftButton || mmTable->IsEmpty() || Col < 0 || Col >= mmTable->FieldCount()) return;
  const QString field = mmTable->Field(Col).Name;
  // Names and quick codes have menus too, but their titles open none, so they cannot be set in a
  // batch from here.
  if (field == u"Name"_s || field == u"KJM"_s) return;
  QMenu *menu = ColumnMenu(field);
  if (!menu) return;
  // With -1 a menu step covers every listed teacher; a cell click on the teacher with index 3
  // would have left 3 here.
  FpmTaget = -1;
  FMenuField = field;
  gd->PopupAtCell(*menu, -1, Col);
}

void ShowTeachersEditor(QWidget *Owner) {
  TFMTeachers form(Owner);
  form.exec();
}
