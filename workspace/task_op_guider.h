#pragma once
// TTaskOpGuider: the undo/redo history of one workspace tab. Each entry keeps what an
// operation changed as its two sides (mostly JSON texts of the affected part of the
// task); undo puts the Before side back, redo the After side. At most 100 entries; the
// history is not stored with the task.
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

#include "common/before_after.h"
#include "common/enums.h"
#include "workspace/cbtr_objects.h"

class TDHour;

enum class TTaskOPKind : uint8_t {
  tozo数维, tozo课子批量自动, tozo课子批量撤排, tozo课子个别手动, tozo视图转换, tozo突显调整,
  tozo突显设置, tozo突显取消, tozo锁定, tozo解锁, tozo备忘
};

// The settings dimension a kind-0 entry changed; the value is the main window's
// operation code. The blocked run times (21) are recorded like every other settings
// dialog: a kind-0 undo reloads the whole task, so an edit left out of the history would
// be wiped by undoing an earlier settings step and could not be redone.
enum class T数维项目 : uint8_t {
  sw日次标签, sw科目, sw班级, sw班级组, sw教师, sw教师组, sw场地, sw各班教学计划, sw合班课,
  sw互斥教师, sw班级指定时间预排, sw教师指定时间预排, sw科目指定时间不排, sw班级指定时间不排,
  sw教师指定时间不排, sw场地指定时间不排, sw班级任意时间课数分布, sw教师任意时间课数分布,
  sw任意时间节连次数分布, sw捆绑组合联排, sw优化调节选项, sw指定时间不排节连
};

// The whole task document before and after a settings dialog.
struct TTaskOPChange_数维 {
  T数维项目 数维项目 = T数维项目::sw日次标签;
  TBeforeAfter<QString> jos;
  static TTaskOPChange_数维 Create(T数维项目 _数维项目, const QString &josBefore, const QString &josAfter) {
    return {_数维项目, {josBefore, josAfter}};
  }
};
// The placements (patterns with their pieces).
struct TTaskOPChange_课子批量自动 {
  TBeforeAfter<QString> jos;
};
struct TTaskOPChange_课子批量撤排 {
  TBeforeAfter<QString> jos;
};
struct TTaskOPChange_课子个别手动 {
  TBeforeAfter<QString> jos;
  TBeforeAfter<TDHour *> 日时焦点;  // kept, not used by the restore
};
// View kind, dimension and the object's index in its list (−1 none), no text.
struct TTaskOPChange_视图转换 {
  TBeforeAfter<TViewKind> ViewKind{TViewKind::总简, TViewKind::总简};
  TBeforeAfter<TViewDim> ViewDIM{TDim::班, TDim::班};
  TBeforeAfter<int> ViewDIMObjIndex{-1, -1};
};
// The highlight colours.
struct TTaskOPChange_突显调整 {
  TBeforeAfter<QString> jos;
};
struct TTaskOPChange_突显设置 {
  TBeforeAfter<QString> jos;
};
struct TTaskOPChange_突显取消 {
  TBeforeAfter<QString> jos;
};
// The locking info (each pattern's pieces' locks, TInst::WriteToJosn_锁定信息).
struct TTaskOPChange_锁定 {
  TBeforeAfter<QString> jos;
};
struct TTaskOPChange_解锁 {
  TBeforeAfter<QString> jos;
};
// The task remarks.
struct TTaskOPChange_备忘 {
  TBeforeAfter<QString> jos;
};

// The alternative index equals the TTaskOPKind value.
using TTaskOPChange =
    std::variant<TTaskOPChange_数维, TTaskOPChange_课子批量自动, TTaskOPChange_课子批量撤排,
                 TTaskOPChange_课子个别手动, TTaskOPChange_视图转换, TTaskOPChange_突显调整,
                 TTaskOPChange_突显设置, TTaskOPChange_突显取消, TTaskOPChange_锁定, TTaskOPChange_解锁,
                 TTaskOPChange_备忘>;

// What a restore needs of the tab that owns the history (TStudioTab); the history
// changes the task (GInst) itself and asks the tab only about its views.
class TTaskOpViews {
public:
  virtual ~TTaskOpViews() = default;
  virtual bool Masked() const = 0;
  virtual void doMaskOn() = 0;
  virtual void ClearViewContents() = 0;
  virtual void GetViewContents() = 0;
  virtual void RepaintViews() = 0;
  // Refreshes the rule-check monitor (live workspace only).
  virtual void RefreshMonitor() = 0;
  // Applies a view without recording it.
  virtual void ApplyView(TViewKind vk, TViewDim vd, const TCBTRObj &vdObj) = 0;
  // The main window's balloon hint (TMainForm.OpGuiderHintShow).
  virtual void OpGuiderHintShow(const QString &hint) = 0;
  // Around a whole-task restore, which replaces every object of the task: the tab notes
  // the objects its view remembers and finds them again in the new objects afterwards
  // (whether or not the restore succeeded).
  virtual void TaskObjectsReplacing() {}
  virtual void TaskObjectsReplaced() {}
  // After a whole-task restore, whether or not it succeeded: the views are built again
  // over the task as it now stands where that needs no message, so that none is left
  // showing the task as it was before.
  virtual void ShowReplacedTask() {}
};

// The hint text of a kind (for kind 0 the text of its settings dimension).
QString TaskOPKindHintText(TTaskOPKind kind);
QString 数维项目HintText(T数维项目 item);
// The recording time as the hint shows it: the locale's short date and the time.
QString FormatOpCompleteTime(const QDateTime &t);

struct TTaskOperation {
  QDateTime CompleteTime;
  TTaskOPKind TaskOPKind = TTaskOPKind::tozo数维;
  TTaskOPChange Change;

  // Undo and redo. True when the side was applied; false when it was refused (a live
  // view is needed but the tab is masked) or its text was rejected, in which case the
  // task is as it was (the views rebuilt) and the reason is in Error.
  bool do反向(TTaskOpViews &views, QString &Error) const { return Restore(views, false, Error); }
  bool do正向(TTaskOpViews &views, QString &Error) const { return Restore(views, true, Error); }
  // dr −1 undo, 1 redo, other values no suffix.
  QString CalcHint(int dr) const;
  // The kind's hint text (for kind 0 the settings dimension's).
  QString KindText() const;

private:
  bool Restore(TTaskOpViews &views, bool after, QString &Error) const;
};

class TTaskOpGuider {
public:
  static constexpr int MaxOperations = 100;

  explicit TTaskOpGuider(TTaskOpViews *views) : FViews(views) {}
  TTaskOpGuider(const TTaskOpGuider &) = delete;
  TTaskOpGuider &operator=(const TTaskOpGuider &) = delete;

  bool CheckCanGoBack() const { return FCursor > 0; }
  bool CheckCanGoForward() const { return FCursor < static_cast<int>(FHistOpArray.size()); }
  // Records an operation just carried out, dropping the undone tail (or, at 100
  // entries, the oldest). Raises "TTaskOpGuider.MakeAfterNewOperation" when the change
  // is not of the kind.
  const TTaskOperation &MakeAfterNewOperation(TTaskOPKind kind, TTaskOPChange change);
  // Undo and redo one operation. Nothing to undo (redo): false, silently. A restore that
  // fails reports its reason under "提示", leaves the cursor where it was and returns
  // false.
  bool GoBack();
  bool GoForward();

  int Cursor() const { return FCursor; }
  const std::vector<TTaskOperation> &Operations() const { return FHistOpArray; }

private:
  bool Go(int index, bool forward);

  TTaskOpViews *FViews;
  std::vector<TTaskOperation> FHistOpArray;  // oldest first
  int FCursor = 0;                           // entries [0, FCursor) are applied
};
