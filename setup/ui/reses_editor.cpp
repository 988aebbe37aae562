/*
 * Shows the venues in a grid on top of TEntityEditor: the constructor builds the column menus,
 * ties them to the fields, loads the listed venues and then updates the list buttons. FillRow
 * writes a whole row, while the three capacity handlers change the limit of the current venue and
 * rewrite that one cell. Both paths take the text from CapacityText, so the column reads the same
 * after loading and after an edit.
 */
#include "setup/ui/reses_editor.h"

#include <QMenu>
#include <algorithm>

#include "common/text_utils.h"
#include "engine/rules/rules_resource.h"
#include "model/inst.h"
#include "model/res.h"
#include "setup/ui/small_dialogs.h"
#include "shell/data_grid.h"

using namespace Qt::StringLiterals;

namespace reses_editor {
namespace {

const QString KCapacity = u"RG容量上限"_s;

}  // namespace
}  // namespace reses_editor

TFMReses::TFMReses(QWidget *Owner)
    : TEntityEditor<TRes>(Owner, u"场地设置"_s, u"请输入场地名称"_s, u"Name"_s, false, false) {
  // The menus come first because DefineFields is handed the pm pointers as they stand at the call,
  // and before BuildMenus they are still nullptr.
  BuildMenus();
  DefineFields({
      {TMemField{u"Name"_s, u"名称"_s, 101, false, {}}, pm名称},
      {TMemField{u"HLC"_s, u"突显"_s, 40, false, {}}, pm突显},
      {TMemField{u"KJM"_s, u"快捷码"_s, 72, false, {}}, pm快捷码},
      {TMemField{u"Importance"_s, u"优先级"_s, 61, false, {}}, pm强度},
      {TMemField{reses_editor::KCapacity, u"容量上限"_s, 100, false, {}}, pm容量上限},
  });
  gd->SetRuleColumns({reses_editor::KCapacity});
  LoadRows(ListedItems());
  UpdateListButtons();
}

void TFMReses::BuildMenus() {
  pm名称 = NewNameMenu(u"pm名称"_s);
  pm突显 = NewHighlightMenu(u"pm突显"_s);
  pm快捷码 = NewQuickCodeMenu(u"pm快捷码"_s, u"重设快捷码"_s);
  pm强度 = NewMenu(u"pm强度"_s);
  AddImportanceItems(pm强度);
  pm容量上限 = NewMenu(u"pm容量上限"_s);
  AddItem(pm容量上限, u"无所谓"_s, [this] { SetCapacityOff(); });
  AddItem(pm容量上限, u"设置上限.."_s, [this] { SetCapacity(); });
  AddItem(pm容量上限, u"场地占用不超限(尽量)"_s, [this] { SetCapacityLevel(EType::Y); });
  AddItem(pm容量上限, u"场地占用不超限(必须，哪怕影响整体排课效果)"_s, [this] { SetCapacityLevel(EType::R); });
}

QString TFMReses::CapacityText(const TRes *Res) const {
  return Res->RG容量上限().ToUOS(GateRule(GRU资源单时用量不超限, u"TFMReses.CapacityText"_s));
}

void TFMReses::FillRow(int Row, TRes *Res) {
  mmTable->SetCell(Row, u"Name"_s, Res->Name());
  mmTable->SetCell(Row, u"KJM"_s, Res->KJM());
  mmTable->SetCell(Row, u"Importance"_s, Res->Importance().ToUOS());
  // A venue whose highlight is not checked gets an empty cell, whatever colour HLC() holds.
  mmTable->SetCell(Row, u"HLC"_s, Res->HLCChecked() ? ColorToHexRGB(Res->HLC()) : QString());
  mmTable->SetCell(Row, reses_editor::KCapacity, CapacityText(Res));
}

void TFMReses::SetCapacityOff() {
  TRes *res = CurrentItem();
  if (res && res->MNT_资源容量上限G()) mmTable->SetCell(gd->CurrentRow(), reses_editor::KCapacity, CapacityText(res));
}

void TFMReses::SetCapacity() {
  TRes *res = CurrentItem();
  if (!res) return;
  const TRuleGate &rg = res->RG容量上限();
  // An enabled gate offers its present limit, held to 1..65535 so that the cast cannot wrap: 0 is
  // offered as 1 and 70000 as 65535. A disabled gate starts at 1.
  uint16_t n = rg.Enabled() ? static_cast<uint16_t>(std::clamp(rg.NWantAsInteger(), 1, 65535)) : 1;
  if (!ShowNumberDialog(this, u"场地容量上限"_s, 1, n, 65535)) return;
  // Reached only after OK, when n holds the number entered.
  if (res->MNT_资源容量上限Set(n)) mmTable->SetCell(gd->CurrentRow(), reses_editor::KCapacity, CapacityText(res));
}

void TFMReses::SetCapacityLevel(EType Level) {
  TRes *res = CurrentItem();
  if (res && res->MNT_资源容量上限YR(Level))
    mmTable->SetCell(gd->CurrentRow(), reses_editor::KCapacity, CapacityText(res));
}

void ShowResesEditor(QWidget *Owner) {
  TFMReses form(Owner);
  form.exec();
}
