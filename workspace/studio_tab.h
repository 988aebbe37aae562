#pragma once
// TStudioTab: the page of one open task in the main window's page control. It owns the
// task and its undo/redo history, hosts the workspace form, keeps the current view
// (SVI) and the layout values the charts read, and covers itself with a screenshot (the
// mask) while the task's objects may be replaced under the views.
#include <QHash>
#include <QWidget>
#include <memory>
#include <vector>

#include "workspace/sch_view_info.h"
#include "workspace/studio_hooks.h"
#include "workspace/task_op_guider.h"

class QLabel;
class QToolButton;
class TInst;
class TMainForm;
class TStudioForm;

class TStudioTab : public QWidget, public TTaskOpViews, public TStudioDelHooks {
public:
  // Inst must be the current task; the tab takes it over, becomes the current tab and
  // the active page of Main's page control.
  TStudioTab(TMainForm *Main, std::unique_ptr<TInst> Inst);
  // Frees the form, the history and the task; when it was the last page the welcome page
  // shows again.
  ~TStudioTab() override;

  TInst *Inst() const { return FInst.get(); }
  TTaskOpGuider &OpGuider() { return *FOpGuider; }
  TStudioForm *StudioForm() const { return FStudioForm; }
  QToolButton *BtnBack() const;
  QToolButton *BtnForward() const;
  TMainForm *MainForm() const { return FMain; }

  void CreateStudioForm();
  void doMaskOn() override;
  void doMaskOff();
  bool Masked() const override { return FMask != nullptr; }
  QLabel *MaskImage() const { return FMask; }
  // The mask's click: removes the mask when the scene is open or opens after the task's
  // pre-checks (which show what fails).
  void doMaskClick();
  void doOnBtnBackClick();
  void doOnBtnForwardClick();
  void RefreshAfter课表大排大撤();

  // Switches the view and records the switch; nothing when it is the view shown.
  void 课表视图Go(TViewKind _vk, TViewDim _vd, const TCBTRObj &_vdObj);
  void 表式轮转();
  void ApplyView(TViewKind vk, TViewDim vd, const TCBTRObj &vdObj) override;

  // Layout values.
  void do日码数据();
  int Calc公休日显隐dr_auto() const;
  int Calc辅助小表显示栏数_auto() const;
  void GetVisibleDays();
  void Get分表辅助区宽度();
  // The tab's image: −1 temporary adjustment, 0 dormant, 1 active.
  int GetTabImageIndex() const;
  void UpdateTabLook();

  // Called by the data editors before they delete an object.
  void MNTDoBefore_BanDel(TBan *Ban) override;
  void MNTDoBefore_TeacherDel(TTeacher *Teacher) override;
  void MNTDoBefore_ResDel(TRes *Res) override;
  void MNTDoBefore_CourseDel(TCourse *) override {}

  void ClearViewContents() override;
  void GetViewContents() override;
  void RepaintViews() override;
  void RefreshMonitor() override;
  void OpGuiderHintShow(const QString &hint) override;
  void TaskObjectsReplacing() override;
  void TaskObjectsReplaced() override;
  void ShowReplacedTask() override;

  // The width the layout values are computed from: the page's, or the page control's
  // while the page has not been laid out.
  int TabWidth() const;

  TSchViewInfo SVI;
  int 公休日显隐dr = 0;
  std::vector<int8_t> VisibleDayArray;
  int VisibleDayCount = 0;
  int 辅助小小列宽 = 10;
  int 辅助小表宽度 = 0;
  int 辅助小表显示栏数 = -1;
  int 分表辅助区宽度 = 0;

private:
  QToolButton *MakeReplacementButton(QToolButton *like);
  // Takes the mask off when the scene is open or opens without a message.
  void MaskOffQuietly();
  void PressDimButton();

  TMainForm *FMain;
  std::unique_ptr<TInst> FInst;
  QLabel *FMask = nullptr;
  std::unique_ptr<TTaskOpGuider> FOpGuider;
  QToolButton *FBtnBackReplacementWhenMaskOn = nullptr;
  QToolButton *FBtnForwardReplacementWhenMaskOn = nullptr;
  TStudioForm *FStudioForm = nullptr;
  // The remembered class, teacher and venue by name and position while the task's
  // objects are replaced.
  struct TRemembered {
    QString Name;
    int Index = -1;
  };
  TRemembered FRemembered[3];
};

// The current tab, or nil.
extern TStudioTab *GStudioTab;
// Every open task's tab.
QHash<TInst *, TStudioTab *> &StudioTabs();
// The tab of the task named Name (case-insensitive; a temporary adjustment is found by
// the name of the task it was copied from).
bool FindStudioTabByInstName(const QString &Name, TStudioTab *&Tab);
