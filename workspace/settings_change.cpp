/*
 * Detects a settings change by comparing the task's JSON text around the dialog, so a cancelled
 * dialog adds no undo step. GInst must exist.
 */
#include "workspace/settings_change.h"

#include <nlohmann/json.hpp>

#include "model/inst.h"

QString SettingsDocText() { return QString::fromStdString(GInst->SaveToJosn(false).dump()); }

bool RecordSettingsDialog(TTaskOpGuider &Guider, T数维项目 Item, const std::function<void()> &Dialog) {
  const QString before = SettingsDocText();
  Dialog();
  const QString after = SettingsDocText();
  if (after == before) return false;
  Guider.MakeAfterNewOperation(TTaskOPKind::tozo数维, TTaskOPChange_数维::Create(Item, before, after));
  return true;
}
