/*
 * Shows the account's stored tasks in a modal list and runs the archive commands on them.
 * FInstInfos and the rows of lv run in parallel: row i shows element i and a selection is resolved
 * by that index alone, so a change to one must be matched in the other. A command on a stored task
 * resolves the selection first, then makes its service call inside ReachService, whose false ends
 * the command with the list unchanged. Opening and temporary adjustment are handed on to
 * GMainForm, while a copy and an import both finish in FinishNewEntry.
 */
#include "shell/storages_dialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "common/error2.h"
#include "common/name_checks.h"
#include "common/notifier.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "shell/archive_file.h"
#include "shell/client_globals.h"
#include "shell/isr.h"
#include "shell/main_form.h"
#include "shell/main_routines.h"
#include "shell/service_client.h"
#include "shell/shell_dialogs.h"
#include "shell/ui_helpers.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

TfmStorages::TfmStorages(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"任务存档管理"_s);
  auto *layout = new QVBoxLayout(this);
  auto *caption = new QLabel(u"任务存档管理"_s, this);
  caption->setObjectName(u"lbCaption"_s);
  layout->addWidget(caption);
  auto *body = new QHBoxLayout;
  lv = new QTreeWidget(this);
  lv->setObjectName(u"lv"_s);
  lv->setRootIsDecorated(false);
  lv->setHeaderLabels({u"名称"_s, u"最近时间"_s});
  lv->header()->setSectionResizeMode(0, QHeaderView::Stretch);
  body->addWidget(lv, 1);
  auto *buttons = new QVBoxLayout;
  btnOpen = NewButton(this, u"打开"_s, u"btnOpen"_s);
  btnTempAdjust = NewButton(this, u"临时调整"_s, u"btnTempAdjust"_s);
  btnCopy = NewButton(this, u"复制转存为"_s, u"btnCopy"_s);
  btnActivate = NewButton(this, u"激活"_s, u"btnActivate"_s);
  btnDelete = NewButton(this, u"删除"_s, u"btnDelete"_s);
  btnImport = NewButton(this, u"导入存档"_s, u"btnImport"_s);
  btnExport = NewButton(this, u"导出存档"_s, u"btnExport"_s);
  btnRefresh = NewButton(this, u"刷新列表"_s, u"btnRefresh"_s);
  btnClose = NewButton(this, u"关闭"_s, u"btnClose"_s);
  // btnClose is left out of this loop and added below the stretch, which keeps it apart from the
  // commands at the bottom edge.
  for (QPushButton *b : {btnOpen, btnTempAdjust, btnCopy, btnActivate, btnDelete, btnImport, btnExport, btnRefresh})
    buttons->addWidget(b);
  buttons->addStretch();
  buttons->addWidget(btnClose);
  body->addLayout(buttons);
  layout->addLayout(body);
  connect(btnOpen, &QPushButton::clicked, this, [this] { OpenCommand(); });
  connect(lv, &QTreeWidget::itemDoubleClicked, this, [this] { OpenCommand(); });
  connect(btnTempAdjust, &QPushButton::clicked, this, [this] { TempAdjustCommand(); });
  connect(btnCopy, &QPushButton::clicked, this, [this] { CopyCommand(); });
  connect(btnActivate, &QPushButton::clicked, this, [this] { ActivateCommand(); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { DeleteCommand(); });
  connect(btnImport, &QPushButton::clicked, this, [this] { ImportCommand(); });
  connect(btnExport, &QPushButton::clicked, this, [this] { ExportCommand(); });
  connect(btnRefresh, &QPushButton::clicked, this, [this] { RefreshCommand(); });
  connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
  resize(560, 420);
}

// Adds the row only; the caller must hold the entry at the same index of FInstInfos. Living shows
// just in the icon and its tooltip, and the post time is converted to local time for display.
void TfmStorages::AddItem(const TInstInfo &Info, int At) {
  auto *item = new QTreeWidgetItem({Info.Name_, Info.LastPostTime.toLocalTime().toString(u"yyyy-MM-dd HH:mm:ss"_s)});
  item->setIcon(0, style()->standardIcon(Info.Living ? QStyle::SP_FileIcon : QStyle::SP_FileLinkIcon));
  item->setToolTip(0, Info.Living ? u"已激活"_s : u"休眠"_s);
  lv->insertTopLevelItem(At, item);
}

// Appends to what is already listed, so a filled list must be cleared first or its entries appear
// twice. RefreshCommand does that, and ShowStorages calls this on a new dialog. When the service
// cannot be reached nothing is added.
bool TfmStorages::FillList() {
  std::vector<TInstInfo> infos;
  if (!ReachService([&] { infos = GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity); }))
    return false;
  for (TInstInfo &i : infos) {
    // The entry is moved into the vector, so the row is built from FInstInfos.back() and no longer
    // from i.
    FInstInfos.push_back(std::move(i));
    AddItem(FInstInfos.back(), lv->topLevelItemCount());
  }
  return true;
}

bool TfmStorages::GetSelectedInfo(TInstInfo *&Info) {
  // An item can stay current after its selection is taken away, so both are asked for; otherwise a
  // command could act on a row the user does not see as selected.
  const int i = lv->currentItem() && lv->currentItem()->isSelected() ? lv->indexOfTopLevelItem(lv->currentItem()) : -1;
  if (i < 0 || i >= static_cast<int>(FInstInfos.size())) {
    NotifyInfo(u"提示"_s, u"请正确选择需要操作的存档!"_s);
    return false;
  }
  // Points into the vector: any insert, erase or clear of FInstInfos makes it invalid. Commands
  // that still need the name after such a step copy it beforehand.
  Info = &FInstInfos[static_cast<size_t>(i)];
  return true;
}

bool TfmStorages::CheckNotOpen(const QString &Name, const QString &Notice) {
  TStudioTab *tab = nullptr;
  if (!FindStudioTabByInstName(Name, tab)) return true;
  if (GMainForm) GMainForm->pg->setCurrentWidget(tab);
  NotifyInfo(u"提示"_s, Notice);
  return false;
}

// Answer has two meanings: with Done false it is the refusal text, with Done true it holds the
// stored name and possibly a notice. The stored name, not the typed one, goes into the list, since
// the service may have chosen another.
void TfmStorages::FinishNewEntry(bool Done, const QString &Answer, const QString &Success) {
  if (!Done) {
    NotifyError(u"提示"_s, Answer);
    return;
  }
  QString stored, notice;
  SplitStoredAnswer(Answer, stored, notice);
  if (notice.isEmpty()) {
    // Entry and row are both put at index 0, which keeps the two lists parallel. The time is this
    // machine's clock until the next refresh brings the service's, and false marks the entry as
    // dormant.
    FInstInfos.insert(FInstInfos.begin(), TInstInfo{QString(), stored, QDateTime::currentDateTime(), false});
    AddItem(FInstInfos.front(), 0);
    lv->setCurrentItem(lv->topLevelItem(0));
    NotifyInfo(u"提示"_s, Success);
    return;
  }
  // The service did more than store the task (it deleted stored tasks to make room): the
  // list is read again, so that it shows what the archive holds.
  RefreshCommand();
  // After the reread the new task's row can be anywhere, so it is found by its name. If the reread
  // failed the list is empty, nothing gets selected, and the success message is still shown.
  for (int i = 0; i < lv->topLevelItemCount(); ++i)
    if (lv->topLevelItem(i)->text(0) == stored) lv->setCurrentItem(lv->topLevelItem(i));
  NotifyInfo(u"提示"_s, Success + u"\n"_s + notice);
}

void TfmStorages::OpenCommand() {
  TInstInfo *info = nullptr;
  if (!GetSelectedInfo(info) || !CheckNotOpen(info->Name_, u"相关存档已加载,请不要重复打开!"_s)) return;
  // The character names the storage place: entries of this list come from the service and so are
  // loaded from there, not from a local file.
  if (GMainForm) GMainForm->OpenStoredInst(u'网', info->Name_, info->CTID_, info->Living, u"打开任务"_s);
}

void TfmStorages::TempAdjustCommand() {
  TInstInfo *info = nullptr;
  if (!GetSelectedInfo(info) || !CheckNotOpen(info->Name_, u"相关存档已加载,请不要重复加载!"_s)) return;
  // The last argument makes the opened task a temporary adjustment instead of the stored task
  // itself.
  if (GMainForm) GMainForm->OpenStoredInst(u'网', info->Name_, info->CTID_, info->Living, u"临时调整"_s, true);
}

void TfmStorages::CopyCommand() {
  TInstInfo *info = nullptr;
  if (!GetSelectedInfo(info)) return;
  QString name;
  if (!GetNativeString(this, u"请输入复制转存之后的任务名称"_s, name)) return;
  QString answer;
  bool done = false;
  const QString from = info->Name_;
  // Two failures are kept apart here: ReachService gives false when the call did not get through,
  // while done stays false when the service answered with a refusal, whose text FinishNewEntry
  // shows.
  if (!ReachService(
          [&] { done = GetISr()->CopyInst(GUserCode, GPassword, GClientIPCity, from, name, answer); }))
    return;
  FinishNewEntry(done, answer, u"已成功任务复制转存！"_s);
}

void TfmStorages::ActivateCommand() {
  TInstInfo *info = nullptr;
  if (!GetSelectedInfo(info)) return;
  // Living is the state at the last listing, so a task activated since then elsewhere still passes
  // this test and the service decides.
  if (info->Living) {
    NotifyInfo(u"提示"_s, u"已激活状态任务不能执行该操作!"_s);
    return;
  }
  if (AskYesNo(u"提示"_s, u"确定要激活该任务吗？选择是将执行激活该任务"_s) != TAskAnswer::Yes) return;
  QString answer;
  bool done = false;
  const QString name = info->Name_;
  if (!ReachService(
          [&] { done = GetISr()->MakeInstLiving(GUserCode, GPassword, GClientIPCity, name, answer); }))
    return;
  if (!done) {
    NotifyError(u"提示"_s, answer);
    return;
  }
  // The list shows the change on its next refresh; an open tab of the task is active
  // from now on, so it can be saved without being opened again.
  TStudioTab *tab = nullptr;
  // An open tab of the same name may hold a local task or a temporary adjustment; neither is the
  // stored task just activated, so both are left as they are.
  if (FindStudioTabByInstName(name, tab) && tab->Inst()->F存储位置 == u'网' && !tab->Inst()->IsLSTZ()) {
    tab->Inst()->FLiving = true;
    tab->UpdateTabLook();
  }
}

void TfmStorages::DeleteCommand() {
  TInstInfo *info = nullptr;
  if (!GetSelectedInfo(info)) return;
  if (AskYesNo(u"提示"_s, u"确定要删除任务存档吗?选择\"是\"将执行删除"_s) != TAskAnswer::Yes) return;
  const QString name = info->Name_;
  if (!ReachService([&] { GetISr()->DeleteInst(GUserCode, GPassword, GClientIPCity, name); })) return;
  // The index is worked out before the erase, while info still points into the vector. The same i
  // then removes the row and the entry: with info at element 2, row 2 and element 2 go, and later
  // ones move up together. takeTopLevelItem hands over ownership of the item, hence the delete.
  const int i = static_cast<int>(info - FInstInfos.data());
  delete lv->takeTopLevelItem(i);
  FInstInfos.erase(FInstInfos.begin() + i);
  NotifyInfo(u"提示"_s, u"删除成功！"_s);
}

void TfmStorages::ExportCommand() {
  TInstInfo *info = nullptr;
  if (!GetSelectedInfo(info)) return;
  const QString name = info->Name_;
  // The entry's name comes from the service: it presets the file name only when it
  // cannot lead the file elsewhere.
  TNativeCharKind kind{};
  int length = 0;
  const QString preset = CheckNativeChars(name, kind, length) ? name : QString();
  const QString file = MainRoutines().PickSaveFileName(this, u"存档导出"_s, GBaseFolder, preset, u"zos"_s);
  if (file.isEmpty()) return;
  QByteArray attachment;
  bool done = false;
  if (!ReachService([&] {
        done = GetISr()->LoadInst(GUserCode, GPassword, GClientIPCity, name, u"存档导出"_s, attachment);
      }))
    return;
  if (!done) {
    NotifyError(u"提示"_s, u"任务存档“%1”未能从服务端加载。"_s.arg(EchoValue(name)));
    return;
  }
  // An archive is written only when importing would take it.
  QString error;
  if (!CheckTaskPayload(attachment, error)) {
    NotifyError(u"错误"_s, u"任务存档“%1”不能导出：%2"_s.arg(EchoValue(name), error));
    return;
  }
  if (!WriteFileAtomically(file, attachment, error)) {
    NotifyError(u"错误"_s, error);
    return;
  }
  NotifyInfo(u"提示"_s, u"已成功导出任务存档！"_s);
}

void TfmStorages::ImportCommand() {
  const QString file = MainRoutines().PickOpenFileName(this, u"请选择需要导入的排课存档(ZoS格式)"_s, GBaseFolder,
                                                       u"排课存档文件(*.zos)"_s);
  if (file.isEmpty()) return;
  // Only the last suffix is dropped, so "a.b.zos" proposes "a.b". The user can change the proposal
  // before it is sent.
  QString name = QFileInfo(file).completeBaseName();
  if (!GetNativeString(this, u"请输入导入后任务名称"_s, name)) return;
  QByteArray payload;
  QString error;
  if (!ReadArchiveFile(file, payload, error)) {
    NotifyError(u"错误"_s, u"存档文件不能导入：%1"_s.arg(error));
    return;
  }
  QString answer;
  bool done = false;
  if (!ReachService([&] {
        // The false stores the task as dormant, which matches the entry FinishNewEntry adds to the
        // list.
        done = GetISr()->NewInst(GUserCode, GPassword, GClientIPCity, name, false, u"存档导入"_s, payload, answer);
      }))
    return;
  FinishNewEntry(done, answer, u"已成功导入任务存档！"_s);
}

// Rows and entries are dropped before the service is asked, so a failed query leaves an empty list
// and not an outdated one.
void TfmStorages::RefreshCommand() {
  lv->clear();
  FInstInfos.clear();
  FillList();
}

void ShowStorages(QWidget *Owner) {
  TfmStorages dlg(Owner);
  dlg.FillList();
  dlg.exec();
}
