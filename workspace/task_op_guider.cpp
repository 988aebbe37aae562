/*
 * Keeps the undo and redo history of a task and carries out its steps. Each operation holds its
 * data as before and after values; Restore writes one side back into the current task, GInst, and
 * refreshes the tab through TTaskOpViews. FCursor counts the operations in force: entries below it
 * can be undone, those from it on can be redone. Going back or forward moves it only after the
 * restore has succeeded, so a refused step can be tried again.
 */
#include "workspace/task_op_guider.h"

#include <QLocale>
#include <array>
#include <exception>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/inst.h"
#include "workspace/sch_view_info.h"

using namespace Qt::StringLiterals;

namespace task_op_guider {
// Indexed by the value of T数维项目, so the order must follow that enumeration.
const std::array<QString, 22> k数维Texts = {
    u"日次标签设置"_s,         u"科目设置"_s,         u"班级设置"_s,
    u"班级组设置"_s,           u"教师设置"_s,         u"教师组设置"_s,
    u"场地设置"_s,             u"各班教学计划设置"_s, u"合班课设置"_s,
    u"互斥教师设置"_s,         u"班级指定时间预排设置"_s, u"教师指定时间预排设置"_s,
    u"科目指定时间不排设置"_s, u"班级指定时间不排设置"_s, u"教师指定时间不排设置"_s,
    u"场地指定时间不排设置"_s, u"班级任意时间课数分布设置"_s, u"教师任意时间课数分布设置"_s,
    u"任意时间节连次数分布设置"_s, u"捆绑组合联排设置"_s, u"优化调节选项设置"_s,
    u"指定时间不排节连设置"_s};
// Indexed by the value of TTaskOPKind. KindText takes the text of a 数维 change from the table above
// instead.
const std::array<QString, 11> kKindTexts = {
    QString(),           u"批量自动排课"_s,           u"批量撤销排课"_s,
    u"课表局部手动调整"_s, u"课表视图切换"_s,           u"课表突显调整"_s,
    u"课表中相关内容设置突显"_s, u"课表中相关内容取消突显"_s, u"课表中相关内容锁定"_s,
    u"课表中相关内容解锁"_s, u"任务备忘编辑"_s};

QString ExceptionText(const std::exception &e) {
  if (const auto *f = dynamic_cast<const EZoFault *>(&e)) return f->message();
  return QString::fromUtf8(e.what());
}

// Kinds 1 to 3: the placements are replaced with the scene closed, then the scene and
// the views are rebuilt. A refused text, or one that does not come back exactly, leaves
// the placements as they were (the model restores them), and the scene and views come
// back over those.
bool RestorePlacements(TTaskOpViews &views, const QString &jos, QString &Error) {
  // A masked tab has no views to clear and refill, so the step is refused before anything is
  // changed.
  if (views.Masked()) {
    Error = u"任务当前处于遮罩状态，无法恢复排课结果。"_s;
    return false;
  }
  views.ClearViewContents();
  const bool wasScened = GInst->FThescened;
  bool ok = true;
  try {
    if (wasScened) GInst->战阵收场();
    // The load replaces the patterns and pieces itself and puts the old ones back when
    // it refuses the text; emptying them first would lose them on a refusal.
    TQuietNotices quiet;  // what the reader would note of the text, the exact read refuses
    GInst->LoadFromJostring_PattsParkets(jos, true);
  } catch (const std::exception &e) {
    ok = false;
    Error = ExceptionText(e);
  }
  // Reopens a scene that was open before, also after a refused text. A failure here is reported
  // only if the load had none, so the first error stays.
  if (wasScened && !GInst->FThescened) {
    try {
      GInst->战阵开场();
    } catch (const std::exception &e) {
      if (ok) Error = ExceptionText(e);
      ok = false;
    }
  }
  // Runs on success and failure alike, because the views were emptied above.
  views.GetViewContents();
  views.RefreshMonitor();
  return ok;
}
}  // namespace task_op_guider

QString 数维项目HintText(T数维项目 item) {
  const auto i = static_cast<size_t>(item);
  return i < task_op_guider::k数维Texts.size() ? task_op_guider::k数维Texts[i] : QString();
}

QString TaskOPKindHintText(TTaskOPKind kind) {
  const auto i = static_cast<size_t>(kind);
  return i < task_op_guider::kKindTexts.size() ? task_op_guider::kKindTexts[i] : QString();
}

QString FormatOpCompleteTime(const QDateTime &t) {
  const QLocale loc = QLocale::system();
  return loc.toString(t.date(), QLocale::ShortFormat) + u' ' + t.time().toString(u"HH:mm:ss"_s);
}

QString TTaskOperation::KindText() const {
  if (const auto *c = std::get_if<TTaskOPChange_数维>(&Change)) return 数维项目HintText(c->数维项目);
  return TaskOPKindHintText(TaskOPKind);
}

QString TTaskOperation::CalcHint(int dr) const {
  QString text = FormatOpCompleteTime(CompleteTime) + u" \r\n"_s + KindText();
  if (dr == -1) text += u"\r\n————————操作已经撤销！"_s;
  else if (dr == 1) text += u"\r\n————————操作已经重做！"_s;
  return text;
}

// Writes the before or after side of the operation into GInst. It returns false with Error set
// when a std::exception stops it; placement restores also report their own refusals.
bool TTaskOperation::Restore(TTaskOpViews &views, bool after, QString &Error) const {
  if (!GInst) ZoRaise(u"TTaskOperation.Restore"_s);
  const auto side = [after](const TBeforeAfter<QString> &ba) -> const QString & {
    return after ? ba.After : ba.Before;
  };
  try {
    switch (TaskOPKind) {
    case TTaskOPKind::tozo数维: {
      // The tab is masked first: the live views point into the objects being replaced.
      if (!views.Masked()) views.doMaskOn();
      // Read into a fresh instance and swapped in only on success: a text that does not
      // load, or does not come back exactly, leaves the task as it was.
      views.TaskObjectsReplacing();
      bool ok = true;
      try {
        TQuietNotices quiet;
        GInst->ReloadFromJostring(side(std::get<TTaskOPChange_数维>(Change).jos), true);
      } catch (const std::exception &e) {
        ok = false;
        Error = task_op_guider::ExceptionText(e);
      } catch (...) {
        // Replacing and Replaced belong together: SVI must be bound again even when something
        // other than a std::exception passes through.
        views.TaskObjectsReplaced();
        throw;
      }
      views.TaskObjectsReplaced();
      // Lifting the mask is tried after a refused text too, as the task then still has its old
      // contents.
      views.ShowReplacedTask();
      return ok;
    }
    case TTaskOPKind::tozo课子批量自动:
      return task_op_guider::RestorePlacements(views, side(std::get<TTaskOPChange_课子批量自动>(Change).jos), Error);
    case TTaskOPKind::tozo课子批量撤排:
      return task_op_guider::RestorePlacements(views, side(std::get<TTaskOPChange_课子批量撤排>(Change).jos), Error);
    case TTaskOPKind::tozo课子个别手动:
      return task_op_guider::RestorePlacements(views, side(std::get<TTaskOPChange_课子个别手动>(Change).jos), Error);
    case TTaskOPKind::tozo视图转换: {
      const auto &c = std::get<TTaskOPChange_视图转换>(Change);
      const TViewDim dim = after ? c.ViewDIM.After : c.ViewDIM.Before;
      const int index = after ? c.ViewDIMObjIndex.After : c.ViewDIMObjIndex.Before;
      // The position is looked up in the task as it is now. ApplyView records nothing, so the
      // history does not grow.
      views.ApplyView(after ? c.ViewKind.After : c.ViewKind.Before, dim, TSchViewInfo::ObjAtIndex(dim, index));
      return true;
    }
    case TTaskOPKind::tozo突显调整:
    case TTaskOPKind::tozo突显设置:
    case TTaskOPKind::tozo突显取消: {
      const TBeforeAfter<QString> &jos =
          TaskOPKind == TTaskOPKind::tozo突显调整   ? std::get<TTaskOPChange_突显调整>(Change).jos
          : TaskOPKind == TTaskOPKind::tozo突显设置 ? std::get<TTaskOPChange_突显设置>(Change).jos
                                                    : std::get<TTaskOPChange_突显取消>(Change).jos;
      GInst->FHLC.RestoreFromJostring(side(jos));
      // A masked tab has no charts; they are drawn when the form is built again.
      if (!views.Masked()) views.RepaintViews();
      return true;
    }
    case TTaskOPKind::tozo锁定:
    case TTaskOPKind::tozo解锁: {
      const TBeforeAfter<QString> &jos = TaskOPKind == TTaskOPKind::tozo锁定
                                             ? std::get<TTaskOPChange_锁定>(Change).jos
                                             : std::get<TTaskOPChange_解锁>(Change).jos;
      GInst->ReadFromJostring_锁定信息(side(jos));
      if (!views.Masked()) views.RepaintViews();
      return true;
    }
    case TTaskOPKind::tozo备忘:
      GInst->FRemarks.RestoreFromJostring(side(std::get<TTaskOPChange_备忘>(Change).jos));
      return true;
    }
  } catch (const std::exception &e) {
    Error = task_op_guider::ExceptionText(e);
    return false;
  }
  return false;
}

// Adds a finished operation at the cursor and drops those that could still be redone. With 5
// entries and 2 undone, FCursor is 3: the array is cut to 3 entries, the new one becomes the
// fourth and FCursor is 4. The reference is valid until the history changes again.
const TTaskOperation &TTaskOpGuider::MakeAfterNewOperation(TTaskOPKind kind, TTaskOPChange change) {
  // The variant's alternatives must stand in the order of TTaskOPKind; Restore relies on kind and
  // data matching.
  if (change.index() != static_cast<size_t>(kind)) ZoRaise(u"TTaskOpGuider.MakeAfterNewOperation"_s);
  if (FCursor >= MaxOperations) {
    // At the limit the oldest entry makes room and FCursor stays, so the array never grows beyond
    // MaxOperations.
    FHistOpArray.erase(FHistOpArray.begin());
  } else {
    FHistOpArray.resize(static_cast<size_t>(FCursor));
    ++FCursor;
  }
  FHistOpArray.push_back(TTaskOperation{QDateTime::currentDateTime(), kind, std::move(change)});
  return FHistOpArray.back();
}

bool TTaskOpGuider::GoBack() {
  if (!CheckCanGoBack()) return false;
  // The last operation in force lies just below the cursor, the first one to redo right at it.
  return Go(FCursor - 1, false);
}

bool TTaskOpGuider::GoForward() {
  if (!CheckCanGoForward()) return false;
  return Go(FCursor, true);
}

bool TTaskOpGuider::Go(int index, bool forward) {
  if (!FViews) ZoRaise(u"TTaskOpGuider.Go"_s);
  const TTaskOperation &op = FHistOpArray[static_cast<size_t>(index)];
  QString error;
  const bool ok = forward ? op.do正向(*FViews, error) : op.do反向(*FViews, error);
  if (!ok) {
    NotifyInfo(u"提示"_s, (forward ? u"无法重做该操作，任务保持原样：\r\n"_s : u"无法撤销该操作，任务保持原样：\r\n"_s) +
                             op.KindText() + u"\r\n"_s + error);
    return false;
  }
  if (op.TaskOPKind != TTaskOPKind::tozo视图转换) FViews->OpGuiderHintShow(op.CalcHint(forward ? 1 : -1));
  FCursor += forward ? 1 : -1;
  return true;
}
