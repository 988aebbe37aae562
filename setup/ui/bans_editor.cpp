#include "setup/ui/bans_editor.h"

#include <QComboBox>
#include <QMenu>

#include "common/text_utils.h"
#include "model/ban.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "shell/data_grid.h"
#include "workspace/pickers.h"

using namespace Qt::StringLiterals;

namespace bans_editor {
namespace {

const QString KGradeHint = u"启用年级特性方法:新建任务前填写《总体规划》表格中\"年级\"列"_s;

}  // namespace
}  // namespace bans_editor

TFMBans::TFMBans(QWidget *Owner)
    : TEntityEditor<TBan>(Owner, u"班级设置"_s, u"请输入班级名称"_s, u"Name"_s, true, true) {
  BuildMenus();
  DefineFields({
      {TMemField{u"Name"_s, u"名称"_s, 101, false, {}}, pm名称},
      {TMemField{u"HLC"_s, u"突显"_s, 40, true, {}}, pm突显},
      {TMemField{u"KJM"_s, u"快捷码"_s, 72, false, {}}, pm快捷码},
      {TMemField{u"Importance"_s, u"优先级"_s, 61, false, {}}, pmImportance},
      {TMemField{u"Grade"_s, u"年级"_s, 100, false, bans_editor::KGradeHint}, pm年级},
      {TMemField{u"Xiao"_s, u"校区"_s, 99, false, {}}, pm校区},
      {TMemField{u"Zhuren"_s, u"班主任"_s, 100, false, {}}, pm班主任},
  });
  gd->setColumnHidden(mmTable->FieldIndex(u"Grade"_s), !GInst->Graded());
  gd->setColumnHidden(mmTable->FieldIndex(u"Xiao"_s), !GInst->Xiaoed());
  gd->FitColumns();

  for (TBanGroup *g : GInst->FBanGroups)
    cbGroups->addItem(g->GetName(), QVariant::fromValue(reinterpret_cast<quintptr>(g)));
  ShowGroup(GInst->FBanGroupGKAll);
  connect(cbGroups, &QComboBox::currentIndexChanged, this, [this] { Guard([this] { cbGroupsChange(); }); });
}

void TFMBans::BuildMenus() {
  pm名称 = NewNameMenu(u"pm名称"_s);
  pm突显 = NewHighlightMenu(u"pm突显"_s);
  pm快捷码 = NewQuickCodeMenu(u"pm快捷码"_s, u"重设快捷码"_s);
  pmImportance = NewMenu(u"pmImportance"_s);
  AddImportanceItems(pmImportance);
  pm年级 = NewMenu(u"pm年级"_s);
  if (!GInst->FGrades.empty()) pm年级->addSeparator();
  for (int i = 0; i < static_cast<int>(GInst->FGrades.size()); ++i)
    AddItem(pm年级, GInst->FGrades[static_cast<size_t>(i)]->Name(), [this, i] { SetGrade(i); });
  pm校区 = NewMenu(u"pm校区"_s);
  if (!GInst->FXiaos.empty()) pm校区->addSeparator();
  for (int i = 0; i < static_cast<int>(GInst->FXiaos.size()); ++i)
    AddItem(pm校区, GInst->FXiaos[static_cast<size_t>(i)]->Name(), [this, i] { SetCampus(i); });
  pm班主任 = NewMenu(u"pm班主任"_s);
  AddItem(pm班主任, u"清除"_s, [this] { ClearZhuren(); });
  pm班主任->addSeparator();
  AddItem(pm班主任, u"设置.."_s, [this] { SetZhuren(); });
}

bool TFMBans::AllItemsListed() const { return !FGroup || FGroup == GInst->FBanGroupGKAll; }

std::vector<TBan *> TFMBans::ListedItems() const { return FGroup ? FGroup->GetMembers() : GInst->FBans; }

void TFMBans::FillRow(int Row, TBan *Ban) {
  mmTable->SetCell(Row, u"Name"_s, Ban->Name());
  mmTable->SetCell(Row, u"KJM"_s, Ban->KJM());
  mmTable->SetCell(Row, u"Importance"_s, Ban->Importance().ToUOS());
  mmTable->SetCell(Row, u"Grade"_s, Ban->Grade() ? Ban->Grade()->Name() : QString());
  mmTable->SetCell(Row, u"Xiao"_s, Ban->Xiao() ? Ban->Xiao()->Name() : QString());
  mmTable->SetCell(Row, u"Zhuren"_s, Ban->Zhuren() ? Ban->Zhuren()->Name() : QString());
  mmTable->SetCell(Row, u"HLC"_s, Ban->HLCChecked() ? ColorToHexRGB(Ban->HLC()) : QString());
}

void TFMBans::ShowGroup(TBanGroup *Group) {
  if (FGroup && Group == FGroup) return;
  ClearFilter();
  FGroup = Group;
  const int at = cbGroups->findData(QVariant::fromValue(reinterpret_cast<quintptr>(Group)));
  const bool blocked = cbGroups->blockSignals(true);
  cbGroups->setCurrentIndex(at);
  cbGroups->blockSignals(blocked);
  LoadRows(ListedItems());
  UpdateListButtons();
}

void TFMBans::cbGroupsChange() {
  if (cbGroups->count() == 0) return;
  if (cbGroups->currentIndex() < 0) {
    const bool blocked = cbGroups->blockSignals(true);
    cbGroups->setCurrentIndex(0);
    cbGroups->blockSignals(blocked);
  }
  ShowGroup(reinterpret_cast<TBanGroup *>(cbGroups->currentData().value<quintptr>()));
}

void TFMBans::SetGrade(int GradeIndex) {
  TBan *ban = CurrentItem();
  if (!ban || GradeIndex < 0 || GradeIndex >= static_cast<int>(GInst->FGrades.size())) return;
  TGrade *grade = GInst->FGrades[static_cast<size_t>(GradeIndex)];
  if (grade == ban->Grade()) return;
  ban->MNT_年级Change(grade);
  mmTable->SetCell(gd->CurrentRow(), u"Grade"_s, grade->Name());
}

void TFMBans::SetCampus(int CampusIndex) {
  TBan *ban = CurrentItem();
  if (!ban || CampusIndex < 0 || CampusIndex >= static_cast<int>(GInst->FXiaos.size())) return;
  TXiao *campus = GInst->FXiaos[static_cast<size_t>(CampusIndex)];
  if (campus == ban->Xiao()) return;
  ban->MNT_校区Change(campus);
  mmTable->SetCell(gd->CurrentRow(), u"Xiao"_s, campus->Name());
}

void TFMBans::ClearZhuren() {
  TBan *ban = CurrentItem();
  if (!ban || !ban->Zhuren()) return;
  ban->MNT_ZhurenChange(nullptr);
  mmTable->SetCell(gd->CurrentRow(), u"Zhuren"_s, QString());
}

void TFMBans::SetZhuren() {
  TBan *ban = CurrentItem();
  if (!ban) return;
  TCBTRObj picked;
  if (!CBTRSelectOne(this, u"请选择担任的教师"_s, TDim::师, TFormKind::fk师个, {}, {}, picked)) return;
  TTeacher *teacher = CBTRAs<TTeacher>(picked);
  if (!teacher || teacher == ban->Zhuren()) return;
  ban->MNT_ZhurenChange(teacher);
  mmTable->SetCell(gd->CurrentRow(), u"Zhuren"_s, teacher->Name());
}

void ShowBansEditor(QWidget *Owner) {
  TFMBans form(Owner);
  form.exec();
}
