// The new-task wizard's confirmation: the checks in their fixed order into a fresh wizard
// model, the task built from it, and its storage. Every refusal leaves the dialog open
// with what it held, frees the model and keeps the task that was current before.
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <exception>
#include <memory>

#include "common/enum_helpers.h"
#include "common/name_checks.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/inst.h"
#include "setup/ntk_model.h"
#include "setup/ui/button_edit.h"
#include "setup/ui/new_task_dialog.h"
#include "setup/ui/new_task_fields.h"
#include "setup/ui/new_task_storage.h"
#include "setup/ui/ntk_page_list.h"
#include "shell/client_globals.h"

using namespace Qt::StringLiterals;

namespace new_task_confirm {
namespace {

// A refused check: the message in a box captioned "提示", the focus on the control.
bool Refuse(QWidget *focus, const QString &text, TNotifyKind kind = TNotifyKind::Info) {
  GetNotifier().Notify(kind, u"提示"_s, text);
  if (focus) focus->setFocus(Qt::OtherFocusReason);
  return false;
}

}  // namespace
}  // namespace new_task_confirm

bool TfmNewTask::RunChecks(TNTKO &model) {
  using new_task_confirm::Refuse;
  TTimaking &t = model.Timaking;
  // 1. School kind.
  if (ed学校类型->currentIndex() < 0)
    return Refuse(ed学校类型, u"请在本窗口下方设定本次排课所针对的学校类型！"_s);
  model.SchoolKind = TSchoolKindHelper::NameTo(ed学校类型->currentText());
  // 2. Cycle.
  if (ed排课周期->currentIndex() < 0) return Refuse(ed排课周期, u"请在本窗口下方设定本次任务的排课周期！"_s);
  // 3. Periods of each stage, and of the day.
  const TSArray<uint8_t> stages = StageCounts();
  for (SType s : AllSTypes)
    if (stages[s] < STypeHelper::NOHMin(s) || stages[s] > STypeHelper::NOHMax(s))
      return Refuse(StageCombo(s), STypeHelper::ToUOS(s) + u"节数过多或过少!"_s);
  if (Periods() > 16) return Refuse(nullptr, u"一天节数过多!"_s);
  const int E = stages[SType::M], M = stages[SType::A], A = stages[SType::P], N = stages[SType::N];
  t.Decide一天节数MAPN(E, M, A, N);
  // 4. Make-up days. A day the cycle lacks (a cycle changed after the field was set)
  // cannot be looked up.
  std::vector<TAPArray<bool>> makeup;
  if (!NTKReadMakeupDays(ed补课日次->text(), DayIDs(), makeup))
    return Refuse(ed补课日次, u"补课日次中有当前排课周期所没有的日次，请重新设置补课日次!"_s);
  t.DecideDAP正补表By补课日次(makeup);
  // 5. Rest times.
  if (ed公休时间->text().isEmpty() || ed公休时间->text() == QStringView(NTKRestUnset))
    return Refuse(ed公休时间, u"请正确设定全校公休时间!"_s);
  t.DecideDH作息表By公休时间(FDH作息表.Get息时DHArray());
  // 6. Long breaks.
  TArrayEx<int8_t> breaks;
  for (const QString &item : NTKFieldItems(ed大课间->text())) {
    int first = -1;
    if (!NTKReadLongBreak(item, stages, first)) return Refuse(ed大课间, u"请正确设置大课间!"_s);
    breaks.Append(static_cast<int8_t>(first));
  }
  t.Decide大间(breaks);
  // 7. Good and best periods, numbered from the first morning period.
  TArrayEx<int8_t> good, best;
  for (const QString &item : NTKFieldItems(ed好及最好节次->text())) {
    TGoodPeriod p;
    if (!NTKReadGoodPeriod(item, M, A, p)) return Refuse(ed好及最好节次, u"请正确设置教学效果好(最好)的节次!"_s);
    good.Append(static_cast<int8_t>(E + p.first - 1));
    if (p.second == 2) best.Append(static_cast<int8_t>(E + p.first - 1));
  }
  t.Decide好节次(good);
  t.Decide最好节次(best);
  // 8. Periods all teachers dislike.
  TArrayEx<int8_t> disliked;
  for (const QString &item : NTKFieldItems(ed同嫌节次->text())) {
    int h = -1;
    if (!NTKReadPeriodLabel(item, stages, h))
      return Refuse(ed同嫌节次, u"请正确填写教师都嫌弃的节次"_s, TNotifyKind::Error);
    disliked.Append(static_cast<int8_t>(h));
  }
  t.FHIndexs师同嫌 = disliked;
  // 9. The account's settings for the school kind.
  const TSchoolKindAbout &about = GClientUser.SchoolKindAbouts[model.SchoolKind];
  model.Decide常规节连模式(about.常规节连模式);
  model.班维权重 = about.班维权重;
  model.师维权重 = about.师维权重;
  model.资维权重 = about.资维权重;
  model.补QECSetting = about.补QECSetting;
  model.早QECSetting = about.早QECSetting;
  model.晚QECSetting = about.晚QECSetting;
  model.UcBook = about.UcBook;
  // 10. The imported sheets, each showing its own messages.
  if (!CheckNTKGrids()) return false;
  // What the sheets hold together may still be more than a task can save and open again.
  if (QString why; !model.CheckWritable(why)) return Refuse(nullptr, why, TNotifyKind::Error);
  // The names the sheets gave, together: a class, teacher or group named like another of
  // its name space, or like a grade, campus or subject, whose groups share them.
  if (TError2 err; !model.CheckSharedNames(err)) {
    err.Dialog(QString());
    return false;
  }
  // 11. The task name: it becomes a file name, so it is cleaned again here, whatever
  // way the edit was left.
  KeepNativeName();
  if (edInstNameNative->text().isEmpty()) return Refuse(edInstNameNative, u"请正确填写本次任务名称!"_s);
  return true;
}

void TfmNewTask::BtnOKClick() {
  try {
    const std::unique_ptr<TNTKO> model = std::make_unique<TNTKO>(NXH(), DayTitles(), DayIDs(), DDNum());
    if (!RunChecks(*model)) return;
    QChar storage;
    if (!get存储位置(storage)) {
      NotifyInfo(u"提示"_s, u"请选择本次任务的存储位置（云存储或本地存储）!"_s);
      rd网络存储->setFocus(Qt::OtherFocusReason);
      return;
    }
    CreateAndStore(*model, storage, edInstNameNative->text());
  } catch (const std::exception &e) {
    NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！\n%1"_s.arg(QString::fromUtf8(e.what())));
  }
}

void TfmNewTask::CreateAndStore(TNTKO &model, QChar storage, const QString &name) {
  // Until the new task is stored, the former one is made current again on every way out
  // and the new one freed with it current (the guards end in the reverse order).
  TInstCurrentGuard former(GInst);
  std::unique_ptr<TInst> inst = TInst::CreateNTK(storage, model, GClientUser.NewInstStoraged, GClientUser.SchoolKindAbouts);
  auto discard = qScopeGuard([&] {
    GInst = inst.get();
    inst.reset();
  });
  TNewTaskStored stored;
  if (!StoreNewTask(*inst, storage, name, stored)) return;
  inst->FCTID = stored.CTID;
  inst->FName = stored.Name;
  NewTaskNamesOfThisRun().append(stored.Name);
  discard.dismiss();
  former.Release();
  GInst = inst.get();
  FNewInst = std::move(inst);
  accept();
}
