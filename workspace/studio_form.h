#pragma once
// TStudioForm: the form that fills a workspace tab: the toolbar of the timetable
// commands, the timetable panel, the tray panel and the rule-check monitor, the layout
// of the individual view's day columns and period rows, and the state of a lesson drag.
// The charts are created and freed by the tab's view routines; until a chart is built
// its panel shows a notice that the view is not available yet.
#include <QWidget>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "model/entity.h"
#include "workspace/studio_layout.h"

class QAction;
class QActionGroup;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QToolButton;
class TCourse;
class TElem;
class TFMStudio监察;
class TParket;
class TStudioChart;
class TStudioTab;

// The state of one lesson drag, shared by the master view, the individual view and the
// tray. The views fill it (SetPic) when a drag starts and clear it after.
struct TDragingInfo {
  QChar SourceKind = u' ';  // 总, 分, 候 or blank
  void *PicObj = nullptr;
  void *TheElletObj = nullptr;
  int Hur = -1;
  TParket *TheParket = nullptr;
  void *BTObj = nullptr;
  std::vector<std::vector<TCourse *>> TheElletCourses;

  void Clear() { *this = TDragingInfo(); }
  // Fills TheElletObj, Hur, TheParket, BTObj and TheElletCourses from a piece link of the
  // class (TParketBanHour) or teacher (TParketTeacherHour) dimension; nothing for a nil
  // link or another dimension.
  void SetEllet(TViewDim Dim, void *Ellet);
  bool CheckElletCoursesOverlapWith(const std::vector<TCourse *> &Courses) const;
};

class TStudioForm : public QWidget {
public:
  explicit TStudioForm(TStudioTab *Tab);
  ~TStudioForm() override;

  TStudioTab *GetStudioTab() const { return FTab; }
  // Cell size of the master view: 20 × 20 (half 10) brief, 40 × 60 (half 30) detailed.
  int 总表PH() const;
  int 总表PW() const;
  int 总表PWDiv2() const;
  // Rows the master view reserves: the most of classes, teachers and venues, at least 30.
  int Get_BrCount() const;

  // Toolbar state after a view change.
  void UpdateViewKindControls();
  void Update分表MastCaption();
  void UpdateLockButtons();
  void Update辅助小表Caption();
  // Day columns and period rows of the individual view from the panel's size.
  void Calc分表DayColumns();
  void Calc分表PeriodRows();

  // The charts: created and freed by the tab's view routines. Until a chart is built,
  // its panel shows the notice.
  void Create总表();
  void Free总表();
  void Create分表();
  void Free分表();
  void Create候表();
  void Free候表();
  // The chart of the current view (master or individual), or nil.
  TStudioChart *CurrentChart() const;

  // The rest-day check box: shows all days or only the working days (not recorded).
  void Toggle隐藏公休日();
  // Whether a toolbar control is shown (toolbar widgets are shown through their action).
  bool Is隐藏公休日Shown() const;
  bool Is辅助小表显示Shown() const;

  // Controls.
  QFrame *RzPanel1 = nullptr;
  QToolBar *RzToolbar1 = nullptr;
  QToolButton *btnBack = nullptr;
  QToolButton *BtnForward = nullptr;
  QToolButton *Btn表式 = nullptr;
  QMenu *pm表式 = nullptr;
  QAction *mi总简 = nullptr;
  QAction *mi总详 = nullptr;
  QAction *mi分详 = nullptr;
  QToolButton *btnLeft = nullptr;
  QToolButton *btn分表Mast = nullptr;
  QToolButton *btnRight = nullptr;
  QToolButton *btnSelectAll = nullptr;
  QToolButton *BtnSelectNone = nullptr;
  QToolButton *BtnLock = nullptr;
  QToolButton *BtnLockAll = nullptr;
  QToolButton *BtnUnLock = nullptr;
  QToolButton *BtnUnLockAll = nullptr;
  QToolButton *BtnHLC = nullptr;
  QCheckBox *ck隐藏公休日 = nullptr;
  QToolButton *btn辅助小表显示 = nullptr;
  QMenu *pm辅助小表显示 = nullptr;
  std::vector<QAction *> mi辅助小表显示;  // tags 0 to 5
  QToolButton *btnCloseTab = nullptr;
  QSplitter *RzSizePanel1 = nullptr;  // centre | side panel
  QFrame *plReport = nullptr;
  QSplitter *RzSizePanel2 = nullptr;  // timetable | tray
  QFrame *pl课表 = nullptr;
  QFrame *pl候表 = nullptr;
  QLabel *lb课表Notice = nullptr;
  QLabel *lb候表Notice = nullptr;
  // Popup menus the views fill and show.
  QMenu *pm分表 = nullptr;
  QMenu *pm总表 = nullptr;
  QMenu *pm总表XDay = nullptr;
  QMenu *pm总表XDHour = nullptr;
  QMenu *pm总表Y = nullptr;
  QMenu *pm候表 = nullptr;
  QAction *mi候表视图刷新 = nullptr;  // rebuilds the tray

  // The charts (nil when not built): master day header, row header and chart; individual
  // chart, day header, period header and side area; the tray.
  TStudioChart *F总表ScrbX = nullptr;
  TStudioChart *F总表ScrbY = nullptr;
  TStudioChart *F总表Scrb = nullptr;
  TStudioChart *F分表Scrb = nullptr;
  TStudioChart *F分表ScrbX = nullptr;
  TStudioChart *F分表ScrbY = nullptr;
  TStudioChart *F分表ScrbAssist = nullptr;
  TStudioChart *F候表Scrb = nullptr;
  std::vector<TLeftWidth> F分表DALeftWidths;   // [calendar day]
  std::vector<TTopHeight> F分表HATopHeights;   // [period]
  TFMStudio监察 *F监察form = nullptr;
  TDragingInfo FDragingInfo;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void BuildToolbar();
  void BuildPanels();
  void ShowChartNotices();
  // Commands.
  void ViewKindPicked(TViewKind vk);
  void PickMastObject();
  void StepObject(int dr);
  void SelectAllOrNone(bool all);
  void LockOrUnlock(bool lock, bool all);
  void Pick辅助小表显示(int tag);
  // "突显..": the highlight dialog, recorded for undo when the highlights changed.
  void EditHighlights();

  TStudioTab *FTab;
  QAction *FAct隐藏公休日 = nullptr;
  QAction *FAct辅助小表显示 = nullptr;
  bool F总表Shown = false;
  bool F分表Shown = false;
  bool F候表Shown = false;
};

// The form of the current tab, or nil.
extern TStudioForm *GStudioForm;
