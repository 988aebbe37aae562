// The main window's menus and tool buttons and where each command goes.
#include <QAction>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUrl>
#include <exception>
#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "engine/placement/parket.h"
#include "model/groups.h"
#include "engine/hito/hito.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/task_write.h"
#include "output/exports.h"
#include "setup/ui/small_dialogs.h"
#include "shell/client_globals.h"
#include "shell/isr.h"
#include "shell/main_form.h"
#include "shell/main_routines.h"
#include "shell/raw_task_file.h"
#include "shell/service_client.h"
#include "shell/task_guards.h"
#include "shell/task_storage.h"
#include "workspace/settings_change.h"
#include "workspace/studio_tab.h"
#include "workspace/task_op_guider.h"
#include "workspace/text_form.h"

using namespace Qt::StringLiterals;

namespace main_commands {

// Failures of a command never pass silently: the user is told and the details logged.
template <class F>
void Guarded(F &&f) {
  // Qt does not support exceptions that leave a slot, so they are stopped here. Code that must
  // restore something first, such as TryDoZo, rethrows and leaves the message to this handler.
  try {
    f();
  } catch (const std::exception &e) {
    qWarning("command failed: %s", e.what());
    NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s);
  }
}

// The index is the settings code: RunSettingsCommand uses the same number for
// MainRoutines().Settings and casts it to T数维项目 for the undo record, so the three orders must
// agree. Code 7, for example, is 各班教学计划. Codes 0 to 19 fill the settings menu; 20 has its place in
// the arrangement menu.
const char16_t *const KSettingsCaptions[21] = {
    u"日次", u"科目", u"班级", u"班级组", u"教师", u"教师组", u"场地", u"各班教学计划", u"合班课", u"互斥教师",
    u"班级指定时间预排", u"教师指定时间预排", u"科目指定时间不排课", u"班级指定时间不排课",
    u"教师指定时间不排课", u"场地指定时间不排课", u"班级任意时间课数分布", u"教师任意时间课数分布",
    u"任意时间节连次数分布", u"捆绑组合联排", u"排课优化调节"};

constexpr char16_t KWaitingWarning[] =
    u"有少数课未得到安排，请检查有关设置并予以调整。\r\n强烈建议您启用“优化调节”功能选项，完美提升排课效果！！";

// The whole task as compact JSON text. RunSettingsCommand compares two of these to see whether a
// dialog changed anything. GInst must be set.
QString DocumentText() { return QString::fromStdString(GInst->SaveToJosn(false).dump()); }
// The placements alone, as the undo of arrangements and removals needs them; GInst must be set.
QString PlacementsText() { return QString::fromStdString(GInst->SaveToJosn_PattsParkets().dump()); }

// The pass limit of the arrangement commands.
constexpr int KPassLimit = 30;

// The window takes no input while a run moves the pieces.
class TDisabledWhile {
public:
  // The destructor enables the window again, also when a run throws. It does so whatever the state
  // was before, so these scopes must not be nested: the inner one would enable the window too
  // early.
  explicit TDisabledWhile(QWidget *w) : FWidget(w) { FWidget->setEnabled(false); }
  ~TDisabledWhile() { FWidget->setEnabled(true); }
  // A copy would enable the window at its own end while the original still guards it.
  TDisabledWhile(const TDisabledWhile &) = delete;
  TDisabledWhile &operator=(const TDisabledWhile &) = delete;

private:
  QWidget *FWidget;
};

// Records the placements before and after an arrangement or removal for undo: always
// after a completed run, and after a failed one when it moved anything, so that what it
// did can be undone.
void RecordPlacements(TStudioTab *Tab, TTaskOPKind Kind, const QString &Before, bool Always) {
  const QString after = PlacementsText();
  if (!Always && after == Before) return;
  // Every kind but tozo课子批量自动 gets the removal record, so callers pass one of these two kinds.
  if (Kind == TTaskOPKind::tozo课子批量自动)
    Tab->OpGuider().MakeAfterNewOperation(Kind, TTaskOPChange_课子批量自动{{Before, after}});
  else
    Tab->OpGuider().MakeAfterNewOperation(Kind, TTaskOPChange_课子批量撤排{{Before, after}});
}

// The evaluation tree is built again from scratch over the new placements.
void ReopenScene() {
  // Only an open scene is closed first; otherwise the opening follows directly.
  if (GInst->FThescened) GInst->战阵收场();
  GInst->战阵开场();
}

// The tab shows the new placements: the mask goes (which rebuilds the views), or the
// views are refreshed.
void ShowPlacements(TStudioTab *Tab) {
  if (Tab->Masked())
    Tab->doMaskOff();
  else
    Tab->RefreshAfter课表大排大撤();
}

void WarnWhenPiecesWait() {
  if (GInst && !GInst->GetWaitingParkets().empty())
    NotifyWarning(u"警告"_s, QString::fromUtf16(KWaitingWarning));
}

}  // namespace main_commands

// Compares the exact caption, so “TCMX加载 ” needs its trailing blank. Captions such as 重新登录 stand
// both in a menu and on the toolbar; the first match in child order is returned, or null when
// there is none.
QAction *TMainForm::FindCommand(const QString &Caption) const {
  for (QAction *a : findChildren<QAction *>())
    if (a->text() == Caption) return a;
  return nullptr;
}

void TMainForm::AddSettingsItem(QMenu *Menu, int Code, const QString &Caption) {
  Menu->addAction(Caption, this, [this, Code] { main_commands::Guarded([&] { RunSettingsCommand(Code); }); });
}

// Builds the menus and the toolbar. The handlers read GInst, GStudioTab and GClientUser when
// triggered, not here, so they follow a later change of task or account.
void TMainForm::BuildCommands() {
  using main_commands::Guarded;
  // The handler outlives this method, so f is copied into it, and it runs inside Guarded so that a
  // throwing routine ends in a message.
  auto cmd = [this](QMenu *m, const QString &caption, auto f) {
    QAction *a = m->addAction(caption);
    connect(a, &QAction::triggered, this, [f] { Guarded(f); });
    return a;
  };
  auto button = [this](const QString &caption, auto f) {
    QAction *a = tbMain->addAction(caption);
    connect(a, &QAction::triggered, this, [f] { Guarded(f); });
    return a;
  };
  // Evaluated at the click, so it gives the pieces of the task open then. Without a task the list
  // is empty and TryDoZo stops at its own check.
  auto allParkets = [] { return GInst ? GInst->FParkets : std::vector<TParket *>(); };
  // The handlers keep this reference, so the object behind it must live as long as the commands
  // do.
  TMainRoutines &R = MainRoutines();
  // Puts the check for a current task in front of f at the moment of the click; when it fails, f
  // does not run.
  auto needInst = [](auto f) {
    return [f] {
      if (CheckHasCurrentInst()) f();
    };
  };

  QMenu *m = menuBar()->addMenu(u"任务"_s);
  cmd(m, u"新建排课(Excel一键导入)"_s, [this] { TryNewTask(); });
  cmd(m, u"打开任务"_s, [this] { OpenCommand(); });
  cmd(m, u"临时调整"_s, [this] { TempAdjustCommand(); });
  cmd(m, u"保存"_s, [this] { SaveCommand(); });
  cmd(m, u"复制备份为"_s, [this] { CopyCommand(); });
  cmd(m, u"删除当前任务"_s, [this] { DeleteCommand(); });
  cmd(m, u"关闭当前任务"_s, [this] {
    // When the current page is not a studio tab, or there is no page, the cast gives null and the
    // command does nothing.
    if (auto *tab = dynamic_cast<TStudioTab *>(pg->currentWidget())) TryCloseStudioTab(tab);
  });
  // The click handler is empty because the work hangs on toggled. That is connected after
  // setChecked, so showing the present state does not write it back.
  QAction *tcmx = cmd(m, u"TCMX加载 "_s, [] {});
  tcmx->setObjectName(u"miTCMX"_s);
  tcmx->setCheckable(true);
  tcmx->setChecked(DocumentLoadsCmxs());
  tcmx->setVisible(false);
  connect(tcmx, &QAction::toggled, this, [](bool on) { SetDocumentLoadsCmxs(on); });
  cmd(m, u"调式:打开本地原始Josn"_s, [this] { DoOpenRawJosn(); })->setObjectName(u"miOpenRawJosn"_s);
  cmd(m, u"调式:存为本地原始Josn"_s, [this] { DoSaveRawJosn(); })->setObjectName(u"miSaveRawJosn"_s);
  connect(m, &QMenu::aboutToShow, this, [this] { UpdateSupervisorItems(); });

  m = menuBar()->addMenu(u"设置"_s);
  cmd(m, u"任务基本信息"_s, needInst([this, &R] { R.InstSetting(this); }));
  m->addSeparator();
  for (int code = 0; code < 20; ++code) AddSettingsItem(m, code, QString::fromUtf16(main_commands::KSettingsCaptions[code]));
  // This dialog has no settings code and so bypasses RunSettingsCommand; RecordSettingsDialog is
  // given the tab's guider and the item to record it under.
  cmd(m, u"指定时间不排节连课"_s, [this, &R] {
    if (PrepareInstForEdit() && GStudioTab)
      RecordSettingsDialog(GStudioTab->OpGuider(), T数维项目::sw指定时间不排节连, [&] { R.NoRunTimes(this); });
  });
  QAction *periodTimes = cmd(m, u"节次起止时间"_s, [this] { Do节次起止时间(); });
  periodTimes->setObjectName(u"mi节次起止时间"_s);
  periodTimes->setVisible(false);

  m = menuBar()->addMenu(u"查询分析"_s);
  cmd(m, u"空课教师查询"_s, needInst([this, &R] { R.FreeBusyTeacherQuery(this, false); }));
  cmd(m, u"有课教师查询"_s, needInst([this, &R] { R.FreeBusyTeacherQuery(this, true); }));
  cmd(m, u"教师课时综合统计"_s, needInst([this, &R] { R.TeacherLessonStats(this); }));
  cmd(m, u"教师各日课时分布"_s, needInst([this, &R] { R.TeacherDayCounts(this); }));
  cmd(m, u"教师各时课时分布"_s, needInst([this, &R] { R.TeacherPeriodCounts(this); }));

  m = menuBar()->addMenu(u"排课"_s);
  // Kept in a member because the toolbar button triggers it and mirrors its enabled state. The two
  // flags have placed pieces lifted first and pass MoveOthers as true.
  FAutoZoCommand = cmd(m, u"全体自动排课"_s, [this, allParkets] { TryDoZo(allParkets(), true, true); });
  // Only the waiting pieces go in, nothing is lifted first and MoveOthers is false, in keeping
  // with the caption's promise for the placed ones.
  cmd(m, u"编排剩余课(其它保持不动)"_s, [this] {
    TryDoZo(GInst ? GInst->GetWaitingParkets() : std::vector<TParket *>(), false, false);
  });
  cmd(m, u"自动排课（任意班级,自定义方式）"_s, [this, &R] {
    std::vector<TParket *> chosen;
    bool moveOthers = false;
    if (R.PickParketsToArrange(this, chosen, moveOthers)) TryDoZo(chosen, true, moveOthers);
  });
  // The conditional expression yields a copy of FSettledParkets, so the list handed to TryUnZo
  // does not shrink while pieces are being removed.
  cmd(m, u"全体撤销排课"_s, [this] { TryUnZo(GInst ? GInst->FSettledParkets : std::vector<TParket *>()); });
  cmd(m, u"撤销排课（任意班级,自定义方式）"_s, [this, &R] {
    std::vector<TParket *> chosen;
    if (R.PickParketsToUnarrange(this, chosen)) TryUnZo(chosen);
  });
  AddSettingsItem(m, 20, u"排课优化调节"_s);

  m = menuBar()->addMenu(u"课表"_s);
  const QString dims[] = {u"班级"_s, u"教师"_s, u"场地"_s};
  const QString kinds[] = {u"总课表(简)"_s, u"总课表(详)"_s, u"分课表.."_s};
  // d counts from 1 for TDim and k from 0 for TViewKind, so the caption is looked up at d - 1: d =
  // 2 and k = 1 give 教师总课表(详).
  for (int d = 1; d <= 3; ++d)
    for (int k = 0; k < 3; ++k)
      cmd(m, dims[d - 1] + kinds[k], [this, d, k] { GoView(static_cast<TViewKind>(k), static_cast<TDim>(d)); });

  m = menuBar()->addMenu(u"报表输出"_s);
  cmd(m, u"导出"_s, [this] { DoExport(); });
  cmd(m, u"班级课表（所有）"_s, needInst([this, &R] { R.AllBanTimetables(this, true); }));
  FBanGroupMenu = m->addMenu(u"班级课表（分组）"_s);
  cmd(m, u"班级课表（选择..）"_s, needInst([this, &R] { R.PickedBanTimetables(this, true); }));
  cmd(m, u"教师课表(所有)"_s, needInst([this, &R] { R.AllTeacherTimetables(this, true); }));
  FTeacherGroupMenu = m->addMenu(u"教师课表（分组）"_s);
  cmd(m, u"教师课表（选择..）"_s, needInst([this, &R] { R.PickedTeacherTimetables(this, true); }));
  // The groups depend on the task open at the time, so both submenus are filled anew just before
  // the menu shows.
  connect(m, &QMenu::aboutToShow, this, [this] { RebuildGroupReportMenus(); });

  m = menuBar()->addMenu(u"系统"_s);
  cmd(m, u"重新登录"_s, [this] { DoRelogin(); });
  cmd(m, u"修改密码"_s, [this] { DoChangePassword(); });
  QAction *llial = cmd(m, u"最近任务自动加载"_s, [this] { DoLLIALSwitch(); });
  llial->setCheckable(true);
  llial->setObjectName(u"miLLIAL"_s);
  cmd(m, u"课表输出是否包含教师"_s, [this, &R] { R.XLSExportOption(this); })->setObjectName(u"miSupervisorXLS"_s);
  cmd(m, u"任务存档存满处理方式"_s, [this, &R] { R.ArchiveFullPolicy(this); });
  QAction *location = cmd(m, u"数据存储位置"_s, [this, &R] { R.StorageLocation(this); });
  location->setObjectName(u"miStorageLocation"_s);
  location->setVisible(false);
  QAction *storages = cmd(m, u"排课存档管理"_s, [this, &R] { R.Storages(this); });
  storages->setObjectName(u"miStorages"_s);
  cmd(m, u"关于"_s, [this, &R] { R.About(this); })->setObjectName(u"miAbout"_s);
  connect(m, &QMenu::aboutToShow, this, [this, storages] {
    UpdateSupervisorItems();
    // The first show hides it for an unlimited archive (−1); each opening of this menu
    // shows it again, so every account reaches its archive.
    storages->setVisible(true);
  });

  tbMain->addSeparator();
  button(u"新建"_s, [this] { TryNewTask(); });
  button(u"打开"_s, [this] { OpenCommand(); });
  button(u"保存"_s, [this] { SaveCommand(); });
  FAutoZoButton = button(u"自动排课"_s, [this] { FAutoZoCommand->trigger(); });
  // Connected before UpdateArrangeCommands is called, so a change made there reaches the button
  // too; otherwise it could look enabled while the command it triggers is disabled.
  connect(FAutoZoCommand, &QAction::enabledChanged, FAutoZoButton, &QAction::setEnabled);
  UpdateArrangeCommands();
  button(u"优化调节"_s, [this] { RunSettingsCommand(20); });
  button(u"课表输出"_s, [this] { DoExport(); });
  button(u"导出结果"_s, [this] { DoExport(); });
  button(u"重新登录"_s, [this] { DoRelogin(); });
  button(u"官网"_s, [this] { OpenWebPage(GClientUser.BrandInfo.PageHome); })->setObjectName(u"btnPageHome"_s);
  button(u"一看就会"_s, [this] { OpenWebPage(GClientUser.BrandInfo.PageHelp); })->setObjectName(u"btnPageHelp"_s);
  button(u"不懂就问"_s, [this] { OpenWebPage(GClientUser.BrandInfo.PageHelp); });
  button(u"分班"_s, [this] { OpenWebPage(GClientUser.BrandInfo.PageFenban); })->setObjectName(u"btnFenban"_s);
  button(u"留言"_s, [this] { DoLeaveWord(); })->setObjectName(u"btnLeaveWord"_s);
  UpdateSupervisorItems();
}

void TMainForm::RebuildGroupReportMenus() {
  // clear also deletes the actions the menus own, so no handler with an index into an earlier list
  // remains. It comes before the test for a task, so a closed task leaves no groups behind.
  FBanGroupMenu->clear();
  FTeacherGroupMenu->clear();
  if (!GInst) return;
  TMainRoutines &R = MainRoutines();
  // The handler keeps the group's index, which holds as long as the list stays unchanged until the
  // next opening rebuilds the menu.
  for (size_t i = 0; i < GInst->FBanGroups.size(); ++i)
    FBanGroupMenu->addAction(GInst->FBanGroups[i]->Name(), this, [this, &R, i] {
      main_commands::Guarded([&] { R.BanGroupTimetables(this, static_cast<int>(i), true); });
    });
  for (size_t i = 0; i < GInst->FTeacherGroups.size(); ++i)
    FTeacherGroupMenu->addAction(GInst->FTeacherGroups[i]->Name(), this, [this, &R, i] {
      main_commands::Guarded([&] { R.TeacherGroupTimetables(this, static_cast<int>(i), true); });
    });
}

bool TMainForm::IsSupervisor() const {
  // The test for an empty GSupervisorKind keeps an account with an empty kind from matching when
  // no supervisor kind is set.
  return !GSupervisorKind.isEmpty() && GClientUser.UserKind.compare(GSupervisorKind, Qt::CaseInsensitive) == 0;
}

void TMainForm::UpdateSupervisorItems() {
  for (const char *name : {"miSupervisorXLS", "miOpenRawJosn", "miSaveRawJosn"})
    if (QAction *a = findChild<QAction *>(QString::fromLatin1(name))) a->setVisible(IsSupervisor());
  if (QAction *a = findChild<QAction *>(u"miLLIAL"_s)) a->setChecked(GClientUser.自动加载最近任务);
}

// Runs one settings dialog and records it for undo. Codes 0 to 19 need a task prepared for
// editing; 20, the tuning of the arrangement, needs a living task with an open tab instead.
void TMainForm::RunSettingsCommand(int Code) {
  if (Code < 0 || Code > 20) return;
  if (Code < 20) {
    if (!PrepareInstForEdit()) return;
  } else {
    if (!CheckHasCurrentInst() || !CheckInstLiving() || !GStudioTab) return;
  }
  TStudioTab *tab = GStudioTab;
  // Taken after PrepareInstForEdit, so whatever the preparation may alter is not recorded as the
  // dialog's change.
  const QString before = main_commands::DocumentText();
  if (Code == 20) {
    // The tuning dialog starts with the tab masked and the scene closed, so its changes do not
    // meet an open scene.
    if (!tab->Masked()) tab->doMaskOn();
    if (GInst->FThescened) GInst->战阵收场();
  }
  MainRoutines().Settings[static_cast<size_t>(Code)](this);
  const QString after = main_commands::DocumentText();
  // A dialog that changed nothing leaves the two texts equal and adds no undo step. Otherwise the
  // step holds both whole texts, before and after.
  if (before != after)
    tab->OpGuider().MakeAfterNewOperation(
        TTaskOPKind::tozo数维, TTaskOPChange_数维::Create(static_cast<T数维项目>(Code), before, after));
}

bool TMainForm::TryNewTask() {
  std::unique_ptr<TInst> inst;
  bool arrangeNow = false;
  // A cancelled wizard and one that delivers no task end alike, before GInst is changed.
  if (!MainRoutines().NewTaskWizard(this, inst, arrangeNow) || !inst) return false;
  // GInst is a plain pointer. Ownership goes to the tab below, and moving the unique_ptr leaves
  // the task at the same address, so the pointer stays valid.
  GInst = inst.get();
  GInst->战阵开场();
  TStudioTab *tab = new TStudioTab(this, std::move(inst));
  if (arrangeNow) {
    {
      main_commands::TDisabledWhile off(this);
      // A copy, so the list handed to the run stays the same even if FParkets changes during it.
      const std::vector<TParket *> all = GInst->FParkets;
      GInst->SOWAutoArrange(this, all, main_commands::KPassLimit, true);
    }
    // Placed after the inner scope, so the window takes input again before the views are refreshed
    // and the warning appears.
    main_commands::ShowPlacements(tab);
    main_commands::WarnWhenPiecesWait();
  }
  return true;
}

// Arranges the given pieces, records the result for undo and rebuilds the scene and the views. It
// returns false only when one of the checks fails; a failure of the run itself is thrown on to the
// caller.
bool TMainForm::TryDoZo(const std::vector<TParket *> &Parkets, bool UnsettleFirst, bool MoveOthers) {
  if (!CheckHasCurrentInst() || !CheckNotTempAdjust() || !CheckInstLiving() || !EnsureSceneOpenedChecked(true))
    return false;
  TStudioTab *tab = GStudioTab;
  {
    main_commands::TDisabledWhile off(this);
    // Taken before any piece is lifted, so undo leads back to the state before the command and not
    // to the half-empty one in between.
    const QString before = main_commands::PlacementsText();
    try {
      if (UnsettleFirst) {
        std::vector<TParket *> placed;
        // Fixed pieces and pieces not placed are not lifted. Of a placed piece, a placed and fixed
        // one and a waiting one, only the first enters placed, while all three are handed to the
        // run below.
        for (TParket *p : Parkets)
          if (p->GetSettled() && !p->FFixed) placed.push_back(p);
        GInst->SOWUnSettles(this, placed);
      }
      GInst->SOWAutoArrange(this, Parkets, main_commands::KPassLimit, MoveOthers);
    } catch (...) {
      // Pieces may have moved before the failure: the user can undo them, and the scene
      // is rebuilt over whatever placements the run left.
      main_commands::RecordPlacements(tab, TTaskOPKind::tozo课子批量自动, before, false);
      main_commands::ReopenScene();
      main_commands::ShowPlacements(tab);
      // Guarded shows the message. Since off is declared outside the try, the window stays
      // disabled through this handler and is enabled as the exception leaves the block.
      throw;
    }
    main_commands::RecordPlacements(tab, TTaskOPKind::tozo课子批量自动, before, true);
    main_commands::ReopenScene();
  }
  main_commands::ShowPlacements(tab);
  main_commands::WarnWhenPiecesWait();
  return true;
}

// Follows the frame of TryDoZo: checks, snapshot, run, undo record, refresh. A failed removal is
// recorded only when a piece has moved, and its exception goes on to Guarded.
bool TMainForm::TryUnZo(const std::vector<TParket *> &Parkets) {
  if (!CheckHasCurrentInst() || !CheckNotTempAdjust() || !CheckInstLiving() || !EnsureSceneOpenedChecked(true))
    return false;
  TStudioTab *tab = GStudioTab;
  const QString before = main_commands::PlacementsText();
  try {
    GInst->SOWUnSettles(this, Parkets);
  } catch (...) {
    main_commands::RecordPlacements(tab, TTaskOPKind::tozo课子批量撤排, before, false);
    main_commands::ShowPlacements(tab);
    throw;
  }
  main_commands::RecordPlacements(tab, TTaskOPKind::tozo课子批量撤排, before, true);
  main_commands::ShowPlacements(tab);
  return true;
}

void TMainForm::DoExport() {
  if (!CheckHasCurrentInst() || !CheckInstLiving() || !EnsureSceneOpenedChecked(true)) return;
  // The question comes only when the evaluation object exists and this value is negative; any
  // answer but Yes ends the export before a file is chosen.
  if (GInst->FHITObj && GInst->FHITObj->EV教师单时课数禁超一.孬 < 0 &&
      AskOkCancel(u"提示"_s, u"少数教师同一时间多节课尚未调整，是否确定导出结果？"_s) != TAskAnswer::Yes)
    return;
  TMainRoutines &R = MainRoutines();
  const QString file = R.PickSaveFileName(this, u"结果输出"_s, GBaseFolder, GInst->FName + u"_结果输出"_s, u"xls"_s);
  if (file.isEmpty()) return;
  TExportUser user;
  user.UserKind = GClientUser.UserKind;
  user.School = GClientUser.School;
  user.NameCH = GClientUser.BrandInfo.NameCH;
  user.NameEN = GClientUser.BrandInfo.NameEN;
  // An empty account setting leaves the value TExportUser starts with; only a filled one replaces
  // it.
  if (!GClientUser.EXP班表总详.isEmpty()) user.EXP班表总详 = GClientUser.EXP班表总详;
  if (!GClientUser.EXP班表分详.isEmpty()) user.EXP班表分详 = GClientUser.EXP班表分详;
  if (!GClientUser.EXP师表总详.isEmpty()) user.EXP师表总详 = GClientUser.EXP师表总详;
  if (!GClientUser.EXP师表分详.isEmpty()) user.EXP师表分详 = GClientUser.EXP师表分详;
  // The file is opened only when the export reports success. It goes straight to OpenUrl, because
  // OpenWebPage would refuse a file address.
  if (R.ExportTimetables(this, file, user)) R.OpenUrl(QUrl::fromLocalFile(file).toString());
}

void TMainForm::OpenWebPage(const QString &Url) {
  if (Url.isEmpty()) return;
  const QUrl url(Url);
  const QString scheme = url.scheme().toLower();
  // Only http and https addresses are passed on; any other scheme, such as file, is refused and
  // logged without the address.
  if (!url.isValid() || (scheme != u"http"_s && scheme != u"https"_s)) {
    qWarning("refused to open a non-web address");
    return;
  }
  MainRoutines().OpenUrl(url.toString());
}

void TMainForm::DoChangePassword() {
  QString pw1, pw2;
  if (!StringFormEdit(this, u"请输入新密码"_s, pw1, true, u'*')) return;
  if (!StringFormEdit(this, u"请再输一遍"_s, pw2, true, u'*')) return;
  // Two empty entries are equal, so they pass this test and are caught by the next one.
  if (pw1 != pw2) {
    NotifyInfo(u"提示"_s, u"两次输入不一致！"_s);
    return;
  }
  if (pw1.isEmpty()) {
    NotifyInfo(u"提示"_s, u"密码不能为空！"_s);
    return;
  }
  if (!ReachService([&] { GetISr()->ChangePassword(GUserCode, GPassword, GClientIPCity, pw1); }))
    return;
  // Later service calls pass GPassword, so it must change as soon as the service has taken the new
  // one. When ReachService returns false the old one stays in use.
  GPassword = pw1;
  NotifyInfo(u"提示"_s, u"密码修改成功！"_s);
}

void TMainForm::DoLLIALSwitch() {
  if (ReachService([] { GetISr()->LLIALSwitch(GUserCode, GPassword, GClientIPCity); })) {
    // The call carries no target value, it only switches, so the local flag is flipped as well,
    // and only after the call succeeded.
    GClientUser.自动加载最近任务 = !GClientUser.自动加载最近任务;
    NotifyInfo(u"提示"_s, u"操作成功！"_s);
  }
  // Needed after a failure too: the click has already flipped the tick of the checkable item, and
  // this sets it back to the account's flag.
  UpdateSupervisorItems();
}

void TMainForm::DoLeaveWord() {
  QStringList lines;
  if (!TextFormEdit(this, u"您有任何建议或评论，请在此给我们留言："_s, lines)) return;
  const QString text = lines.join(u"\r\n"_s);
  if (ReachService([&] { GetISr()->LeaveWord(GUserCode, GPassword, GClientIPCity, text); }))
    NotifyInfo(u"提示"_s, u"感谢您的留言，我们将认真阅览！"_s);
}

void TMainForm::DoRelogin() {
  close();
  // A tab still open after close stops the restart, and the program goes on with it.
  if (pg->count() == 0) RestartApplication();
}

void TMainForm::Do节次起止时间() {
  if (!CheckHasCurrentInst()) return;
  QString text = GInst->GetSSOf节次起止时间标签Array();
  // The labels are edited as one comma-separated text; a cancelled dialog returns before the task
  // is touched.
  if (!StringFormEdit(this, u"请依次输入各节次起止时间,以逗号隔开"_s, text, true, QChar())) return;
  GInst->Set节次起止时间标签ArrayBySS(text);
}

void TMainForm::DoOpenRawJosn() {
  const QString file =
      MainRoutines().PickOpenFileName(this, u"请选择本地原始Zo文件"_s, GBaseFolder, u"原始Zo文件(*.Zo)"_s);
  if (file.isEmpty()) return;
  nlohmann::ordered_json jo;
  QString error;
  if (!ReadRawTaskFile(file, jo, error)) {
    NotifyError(u"错误"_s, error);
    return;
  }
  // Only the last suffix is dropped: “plan.v2.Zo” gives the task name “plan.v2”.
  const QString name = QFileInfo(file).completeBaseName();
  try {
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn正式(jo, false, u'地', u"CTID未加载"_s, name, true);
    GInst = inst.get();
    new TStudioTab(this, std::move(inst));
  } catch (const std::exception &e) {
    NotifyError(u"错误"_s, u"任务“%1”未能打开：%2"_s.arg(name, QString::fromUtf8(e.what())));
    return;
  }
  EnsureSceneOpenedChecked(true);
  if (GStudioTab) GStudioTab->RefreshMonitor();
}

void TMainForm::DoSaveRawJosn() {
  if (!CheckHasCurrentInst()) return;
  QString file = MainRoutines().PickRawSaveFileName(this, u"存为本地原始Josn"_s, GBaseFolder + GInst->FName,
                                                     u"原始Zo文件 (*.zo)"_s);
  if (file.isEmpty()) return;
  // A name without the suffix gets it: “plan” becomes “plan.zo”, while “plan.ZO” stays. This comes
  // before the test for an existing file, so the name tested is the name written.
  if (!file.endsWith(u"zo"_s, Qt::CaseInsensitive)) file += u".zo"_s;
  if (QFile::exists(file) &&
      AskYesNo(u"提示"_s, u"已存在同名文件,继续执行将导致原文件被删除！是否继续?"_s) != TAskAnswer::Yes)
    return;
  QString error;
  TTaskWriteRefusal refusal{};
  if (!WriteRawTaskFile(file, GInst->SaveToJosn(false), error, &refusal))
    NotifyError(u"错误"_s, SaveFailedText(error, refusal, u"文件未写出"_s));
}
