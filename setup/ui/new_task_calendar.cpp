// The calendar fields of the new-task wizard: the lists, the rest field and its presets,
// the fields edited in the calendar dialogs, their defaults, and the settings a
// workbook's file name carries.
#include <QLineEdit>

#include "common/enum_helpers.h"
#include "common/notifier.h"
#include "setup/ui/button_edit.h"
#include "setup/ui/calendar_dialogs.h"
#include "setup/ui/new_task_dialog.h"
#include "setup/ui/new_task_fields.h"
#include "setup/ui/rest_times_dialog.h"

using namespace Qt::StringLiterals;

// A count the combo does not list is ignored and the old selection stays. Setting the index in
// code does not emit activated, so ed一天节数Select does not run: the stage is not marked as set by
// hand, and the caller must bring the rest table and the default periods up to date.
void TfmNewTask::SetStageCount(SType stage, int count) {
  QComboBox *cb = StageCombo(stage);
  const int i = cb->findText(QString::number(count));
  if (i >= 0) cb->setCurrentIndex(i);
}

void TfmNewTask::Rewrite公休时间() { ed公休时间->setText(FDH作息表.Get公休概述Overview(DayIDs())); }

// Needs only the morning and afternoon counts, which is why PeriodsChanged skips it when an early
// or evening count changes.
void TfmNewTask::SetDefault好及最好节次() {
  if (FHanded好及最好节次) return;
  const TSArray<uint8_t> s = StageCounts();
  ed好及最好节次->setText(NTKDefaultGoodPeriods(s[SType::A], s[SType::P]));
}

void TfmNewTask::SetDefault同嫌节次() {
  if (FHanded同嫌节次) return;
  ed同嫌节次->setText(NTKDefaultDislikedPeriods(StageCounts()[SType::A]));
}

// The rest table takes the new day length first, because Rewrite公休时间 reads its text from that
// table. A field still showing NTKRestUnset is left alone, so RunChecks goes on demanding a rest
// time.
void TfmNewTask::PeriodsChanged(bool morningOrAfternoon) {
  FDH作息表.ChangeHNUM(Periods());
  if (ed公休时间->text() != QStringView(NTKRestUnset)) Rewrite公休时间();
  if (morningOrAfternoon) SetDefault好及最好节次();
  SetDefault同嫌节次();
}

// Does not mark the rest time as set by hand: cmb公休时间Select does that itself, while
// ReadSettingsOfFileName leaves the flag down.
void TfmNewTask::ApplyRestPreset(int n) {
  if (n == 0)
    FDH作息表.Set全作();
  else
    FDH作息表.Set末N日休(n);
  Rewrite公休时间();
}

// ---- the lists

void TfmNewTask::ed学校类型Select() { FHanded学校类型 = true; }

void TfmNewTask::ed排课周期Select() {
  FHanded排课周期 = true;
  // The table must have the new number of days before its text is written again. The make-up days
  // are emptied because their text names days of the former cycle.
  FDH作息表.ChangeDNUM(DDNum());
  Rewrite公休时间();
  ed补课日次->setText(QString());
}

void TfmNewTask::ed一天节数Select(SType stage) {
  FHanded一天节数[stage] = true;
  PeriodsChanged(stage == SType::A || stage == SType::P);
}

void TfmNewTask::cmb公休时间Popup() {
  cmb公休时间->clear();
  // The presets depend on the chosen cycle, so the list is filled at each opening and begins with
  // nothing selected.
  cmb公休时间->addItems(NTKRestPresetItems(ed排课周期->currentIndex()));
  cmb公休时间->setCurrentIndex(-1);
}

void TfmNewTask::cmb公休时间Select(int index) {
  if (index < 0 || index >= cmb公休时间->count()) return;
  // The item text has to be read before clear() removes it.
  const bool custom = cmb公休时间->itemText(index) == QStringView(NTKRestCustomItem);
  cmb公休时间->clear();
  cmb公休时间->setCurrentIndex(-1);
  if (custom) {
    ed公休时间DblClick();
    return;
  }
  // The position in the list is the number of rest days: index 0 makes every day a working day,
  // index 2 rests the last two days of the cycle.
  ApplyRestPreset(index);
  FHanded公休时间 = true;
}

// ---- the fields of the calendar dialogs

void TfmNewTask::ed公休时间DblClick() {
  TArrayEx<TDH> rest = FDH作息表.Get息时DHArray();
  // On cancel neither the table, the text nor the flag changes. The custom item of the preset list
  // also ends here, so it counts as set by hand only after a confirmed dialog.
  if (!ShowRestTimesDialog(this, DDNum(), DayIDs(), rest, Periods(), StageCounts())) return;
  FDH作息表.SetOf息时DHArray(rest);
  Rewrite公休时间();
  FHanded公休时间 = true;
}

void TfmNewTask::ed补课日次Edit() {
  // Items naming no day of the cycle are dropped: the dialog writes back a valid text.
  std::vector<TAPArray<bool>> flags;
  NTKReadMakeupDays(ed补课日次->text(), DayIDs(), flags);
  if (!ShowMakeupDaysDialog(this, DDNum(), DayTitles(), flags)) return;
  ed补课日次->setText(NTKMakeupDaysText(flags, DayIDs()));
  FHanded补课日次 = true;
}

void TfmNewTask::ed大课间Edit() {
  const TSArray<uint8_t> stages = StageCounts();
  QStringList valid;
  const QStringList items = NTKFieldItems(ed大课间->text());
  for (const QString &item : items) {
    int first = -1;
    if (NTKReadLongBreak(item, stages, first)) valid.append(item);
  }
  // Fewer valid items than items means some were dropped: with three entries and one unreadable, 2
  // < 3 asks the question. Any answer but Yes leaves the field as it was.
  if (valid.size() < items.size() && AskYesNo(u"提示"_s, u"某些大课间无效，是否修正重新设置?"_s) != TAskAnswer::Yes)
    return;
  if (!ShowLongBreaksDialog(this, stages, valid)) return;
  ed大课间->setText(NTKJoinedOrNone(valid));
  FHanded大课间 = true;
}

void TfmNewTask::ed好及最好节次Edit() {
  const TSArray<uint8_t> stages = StageCounts();
  // M is the morning count and A the afternoon count here, while SType::A is the morning stage.
  const int M = stages[SType::A], A = stages[SType::P];
  std::vector<TGoodPeriod> valid;
  const QStringList items = NTKFieldItems(ed好及最好节次->text());
  for (const QString &item : items) {
    TGoodPeriod p;
    if (NTKReadGoodPeriod(item, M, A, p)) valid.push_back(p);
  }
  if (static_cast<int>(valid.size()) < items.size() &&
      AskYesNo(u"提示"_s, u"某些好节次无效，是否修正重新设置?"_s) != TAskAnswer::Yes)
    return;
  if (!ShowGoodPeriodsDialog(this, M, A, valid)) return;
  ed好及最好节次->setText(NTKGoodPeriodsText(valid));
  FHanded好及最好节次 = true;
}

void TfmNewTask::ed同嫌节次Edit() {
  const TSArray<uint8_t> stages = StageCounts();
  QStringList valid;
  const QStringList items = NTKFieldItems(ed同嫌节次->text());
  for (const QString &item : items) {
    int h = -1;
    if (NTKReadPeriodLabel(item, stages, h)) valid.append(item);
  }
  if (valid.size() < items.size() && AskYesNo(u"提示"_s, u"某些节次无效，是否修正重新设置?"_s) != TAskAnswer::Yes)
    return;
  if (!ShowDislikedPeriodsDialog(this, stages, valid)) return;
  ed同嫌节次->setText(NTKJoinedOrNone(valid));
  FHanded同嫌节次 = true;
}

// ---- the workbook's file name

void TfmNewTask::ReadSettingsOfFileName(const QString &s) {
  if (!FHanded学校类型) {
    TSchoolKind kind;
    // The kind's enum value serves as the list index, so the items must stand in the order of
    // TSchoolKind.
    if (NTKSchoolKindOfName(s, kind)) ed学校类型->setCurrentIndex(static_cast<int>(kind));
  }
  if (!FHanded排课周期) {
    const int item = NTKCycleItemOfName(s);
    if (item >= 0 && item != ed排课周期->currentIndex()) {
      ed排课周期->setCurrentIndex(item);
      // The cycle was set in code, so ed排课周期Select did not run and the table must be resized here.
      // This comes before the rest days are read below, since their meaning depends on the cycle
      // index.
      FDH作息表.ChangeDNUM(DDNum());
      // The field would still name the days of the former cycle.
      if (ed公休时间->text() != QStringView(NTKRestUnset)) Rewrite公休时间();
    }
  }
  bool changed = false, halfDays = false;
  for (SType st : AllSTypes) {
    if (FHanded一天节数[st]) continue;
    const int k = NTKStageCountOfName(s, st);
    QComboBox *cb = StageCombo(st);
    // Skips a stage the name says nothing about, a count already shown, and one the combo does not
    // offer, so changed becomes true only for a real change.
    if (k < 0 || k == cb->currentText().toInt() || cb->findText(QString::number(k)) < 0) continue;
    SetStageCount(st, k);
    changed = true;
    halfDays = halfDays || st == SType::A || st == SType::P;
  }
  if (changed) {
    FDH作息表.ChangeHNUM(Periods());
    if (ed公休时间->text() != QStringView(NTKRestUnset)) Rewrite公休时间();
  }
  if (!FHanded公休时间) {
    const int n = NTKRestDaysOfName(s, ed排课周期->currentIndex());
    if (n >= 0) ApplyRestPreset(n);
  }
  // The defaults follow once, after all stages are set, so they are worked out from the final
  // counts. Each setter still leaves a field set by hand untouched.
  if (halfDays) SetDefault好及最好节次();
  if (changed) SetDefault同嫌节次();
}
