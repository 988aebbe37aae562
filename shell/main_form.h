#pragma once
// TMainForm: the program's main window. Its body is the page control pg, one page per
// open task (TStudioTab), and the welcome page while no task is open; its header holds
// the dimension buttons. It keeps the current task, tab and form in step with the active
// page and shows the undo/redo hints.
#include <QMainWindow>
#include <array>
#include <vector>

#include "common/enums.h"

class QLabel;
class QStackedWidget;
class QTabWidget;
class QToolBar;
class QTimer;
class QToolButton;
class QAction;
class QMenu;
class TParket;
class TStudioTab;
class TServiceContactLabel;
class TWelcomeView;

class TMainForm : public QMainWindow {
public:
  explicit TMainForm(QWidget *Parent = nullptr);
  ~TMainForm() override;
  // Runs once after a successful login, before the window shows: applies the account's
  // brand, contacts and edition to the header, footer and commands, and keeps the window
  // maximized from then on.
  void FormShow();
  // Runs once after a successful login.
  void DoAfterUserLogin();

  // Pages. A new tab is attached and made the active page; the first one hides the
  // welcome page.
  void AddStudioTab(TStudioTab *Tab);
  // The tab's caption and image (temporary adjustment, dormant, active).
  void UpdateTabLook(TStudioTab *Tab);
  // Closes the active page, which destroys its tab and task; the last one shows the
  // welcome page again.
  void CloseActiveTab();
  void CloseStudioTab(TStudioTab *Tab);
  // From the last page to the first.
  void CloseAllInstTabs();
  // The balloon of the undo and redo hints: 5 s, 50 pixels above the page control.
  void OpGuiderHintShow(const QString &HintText);

  // Dimension buttons (classes, teachers, venues): at most one down.
  void PressDimButton(TDim Dim);
  void RaiseDimButtons();
  // The dimension of the first button down (班, 师, 资), or 科 when none is.
  TDim CheckedViewDIM() const;
  void btnDIMClick(TDim Dim);
  // The view of a kind over a dimension; the individual view asks for its object first.
  void GoView(TViewKind ViewKind, TDim Dim);

  // Commands (main_commands.cpp). The settings command of an operation code (0..20):
  // runs its dialog between two document texts and records the change when they differ.
  void RunSettingsCommand(int Code);
  bool TryNewTask();
  // Automatic arrangement and batch removal of the given pieces, recorded for undo.
  bool TryDoZo(const std::vector<TParket *> &Parkets, bool UnsettleFirst, bool MoveOthers);
  bool TryUnZo(const std::vector<TParket *> &Parkets);
  void DoExport();
  void DoChangePassword();
  void DoLLIALSwitch();
  void DoLeaveWord();
  void DoRelogin();
  // The hidden period-times entry and the two supervisor items of raw task documents.
  void Do节次起止时间();
  void DoOpenRawJosn();
  void DoSaveRawJosn();
  // A click in the welcome page: "http://NewTask/" starts a new task, a web address
  // opens in the desktop's browser, anything else is ignored.
  void wbBeforeNavigate2(const QUrl &Url);
  // Opens a web address of the brand; anything but an http(s) address is refused.
  void OpenWebPage(const QString &Url);
  // The action of a menu item or tool button by its caption; null when none.
  QAction *FindCommand(const QString &Caption) const;

  // Task storage (task_storage.cpp).
  bool TrySaveTheInst(bool CheckNotLSTZ, bool CheckLiving, bool EnsureScene);
  void SaveCommand();
  // Reads a stored task ('地' its local file, '网' the service) and opens it in a new tab;
  // false with the reason shown when it cannot be read.
  // With TempAdjust the tab holds an unsaved adjustment copy ("临时调整~" + name) instead.
  bool OpenStoredInst(QChar Storage, const QString &Name, const QString &CTID, bool Living, const QString &Purpose,
                      bool TempAdjust = false);
  // "临时调整": the chooser, then an adjustment copy of the chosen task in a new tab.
  void TempAdjustCommand();
  // "打开任务": the chooser of stored tasks, then the chosen one in a new tab.
  void OpenCommand();
  // "删除当前任务" and "复制备份为", each acting on the task's own storage place.
  void DeleteCommand();
  void CopyCommand();
  // The account's latest online task; false when there is none or it cannot be read.
  bool OpenLatestInst();
  // Closing a tab with the save question; false when the tab stays.
  bool TryCloseStudioTab(TStudioTab *Tab);
  // Whether the program may close (asks to save the modified tasks).
  bool FormCloseQuery();

  QToolBar *tbMain = nullptr;
  QStackedWidget *plBody = nullptr;
  TWelcomeView *wb = nullptr;  // the welcome page
  bool wbComplete2 = false;
  // Header and footer.
  QLabel *lbTitleEN = nullptr;
  QLabel *lbTitleCH = nullptr;
  QLabel *lbServiceCall = nullptr;
  QLabel *imgServiceCall = nullptr;
  TServiceContactLabel *lbServiceContact = nullptr;
  TServiceContactLabel *imgServiceContact = nullptr;
  QLabel *lbMaker = nullptr;
  QLabel *lbFamily = nullptr;
  QLabel *lbVersion = nullptr;
  QTabWidget *pg = nullptr;
  std::array<QToolButton *, 4> FDimBtns{};  // [TDim]; 科 unused
  // Every 10 s the class-division button's caption turns from black to blue or back, to
  // catch the eye.
  QTimer *TimerFenban = nullptr;
  void TimerFenbanTimer();

protected:
  void closeEvent(QCloseEvent *Event) override;
  // Once shown, the window stays maximized: a restore (the title bar's double click, a
  // drag of the title bar) is undone.
  void changeEvent(QEvent *Event) override;

private:
  void BuildCommands();
  void AddSettingsItem(QMenu *Menu, int Code, const QString &Caption);
  void RebuildGroupReportMenus();
  void UpdateSupervisorItems();
  bool IsSupervisor() const;
  void BuildHeaderAndFooter();
  void NavigateWelcome();
  bool FKeepMaximized = false;
  QMenu *FBanGroupMenu = nullptr;
  QMenu *FTeacherGroupMenu = nullptr;
  // The menu's "全体自动排课" and the tool button "自动排课": one command, so the button is
  // enabled exactly when the menu item is (UpdateArrangeCommands).
  QAction *FAutoZoCommand = nullptr;
  QAction *FAutoZoButton = nullptr;
  void UpdateArrangeCommands();
  void pgChanging(int NewIndex);
  void pgChange();
  bool FClosingTabs = false;
};

// The main window, while it exists.
extern TMainForm *GMainForm;
// Set once the main window has agreed to close: tabs then close without questions.
extern bool GClosing;
