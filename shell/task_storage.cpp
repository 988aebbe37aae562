/*
 * Saves, opens, copies, deletes and closes tasks, each kept either in a local file ('地') or in the
 * service's archive ('网'). The commands work on GInst and branch on its storage place. Opening
 * turns the stored bytes into JSON, then into a TInst that a new TStudioTab takes over.
 * FBack0AsString holds the JSON of the last successful save; comparing the task with it decides
 * whether closing a tab or the window has to ask first. GClosing, set once the window's closing is
 * settled, turns these questions off.
 */
#include "shell/task_storage.h"

#include <QCloseEvent>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <exception>
#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/name_checks.h"
#include "common/notifier.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "model/task_write.h"
#include "shell/client_globals.h"
#include "shell/inst_dialog.h"
#include "shell/isr.h"
#include "shell/local_task_files.h"
#include "shell/main_form.h"
#include "shell/service_client.h"
#include "shell/shell_dialogs.h"
#include "shell/task_guards.h"
#include "shell/ui_helpers.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

bool GClosing = false;

namespace task_storage {
namespace {

// Whether the account's archive holds a task of the name, names compared as the service
// compares them.
bool StoredInstExists(const QString &Name) {
  for (const TInstInfo &i : GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity))
    if (i.Name_.compare(Name, Qt::CaseInsensitive) == 0) return true;
  return false;
}

// The current task's stored task is gone (deleted to make room, by another client, or by
// the user elsewhere): its work is stored again under its name as a new stored task,
// after the user is told. Notice gets what else the user is to learn.
bool StoreInstAgain(const QByteArray &Payload, QString &Notice) {
  TInst &inst = *GInst;
  NotifyInfo(u"提示"_s, u"任务存档“%1”已不存在，可能已被删除。\n当前任务将以原名称重新保存为一个新的任务存档。"_s.arg(
                          EchoValue(inst.FName)));
  // The mark "(n)" the service gives a taken name is no name to ask for: the task is
  // stored under the name it marked, and takes the name the service gives it.
  const QString wanted = TaskNameWithoutTakenMark(inst.FName);
  QString answer;
  if (!GetISr()->NewInst(GUserCode, GPassword, GClientIPCity, wanted, inst.FLiving, u"新建任务"_s, Payload, answer)) {
    NotifyError(u"错误"_s, answer);
    return false;
  }
  QString name;
  // The answer carries the name the service really used. If a task "A(2)" is gone and "A" is free
  // by now, "A" is asked for and granted; FName then changes from "A(2)" to "A", the tab is
  // redrawn and Notice opens with the new name. Later saves use FName, so it must follow the
  // stored name.
  SplitNewInstAnswer(answer, wanted, inst.FCTID, name, Notice);
  if (name != inst.FName) {
    inst.FName = name;
    if (GStudioTab && GStudioTab->Inst() == &inst) GStudioTab->UpdateTabLook();
    Notice = u"当前任务已存为“%1”。"_s.arg(EchoValue(name)) + (Notice.isEmpty() ? QString() : u"\n"_s + Notice);
  }
  return true;
}

}  // namespace
}  // namespace task_storage

// Guards the way from a task name to a path in the local folder. The check runs on the name
// without its mark, but the path keeps the mark: "名称(2)" is tested as "名称" and its file is still
// "名称(2)" plus the extension. A name that is nothing but a mark is refused as empty.
bool LocalTaskFilePath(const QString &Name, QString &Path, QString &Error) {
  TNativeCharKind kind{};
  int length = 0;
  // The "(n)" a new task's name takes beside a taken one leads nowhere outside the folder.
  const QString bare = TaskNameWithoutTakenMark(Name);
  if (bare.isEmpty() || !CheckNativeChars(bare, kind, length)) {
    Error = u"任务名称“%1”不能用作本地文件名。"_s.arg(EchoValue(Name));
    return false;
  }
  Path = LocalTaskFolder() + Name + QString::fromUtf16(KLocalTaskFileExt);
  return true;
}

// Compares the task's present JSON with the snapshot as text. A task with FInstPERM set, or a
// dormant one, counts as unmodified, so closing it asks nothing. Inst need not be the current
// task, which is why the guard is held while it is serialised.
bool InstHasUnsavedChanges(TInst &Inst) {
  if (Inst.FInstPERM || !Inst.FLiving) return false;
  TInstCurrentGuard current(&Inst);
  return QString::fromStdString(Inst.SaveToJosn(false).dump()) != Inst.FBack0AsString;
}

QString SaveFailedText(const QString &Error, TTaskWriteRefusal Refusal, const QString &Kept) {
  // Both values go in through one arg call, so a "%2" inside Error is not replaced by mistake.
  // Only an Unreadable refusal adds the advice to undo the latest edits; any other ends with a
  // full stop.
  return u"保存失败：%1\n%2"_s.arg(Error, Kept) +
         (Refusal == TTaskWriteRefusal::Unreadable ? u"；请撤销最近的修改后再保存。"_s : u"。"_s);
}

// Works on GInst, which must not be null. The flags choose the guards: SaveCommand asks for all
// three, while the closing questions and the copy ask only for the scene. Every false has already
// been explained to the user, so callers just stop.
bool TMainForm::TrySaveTheInst(bool CheckNotLSTZ, bool CheckLiving, bool EnsureScene) {
  if (CheckNotLSTZ && !CheckNotTempAdjust()) return false;
  if (CheckLiving && !CheckInstLiving()) return false;
  if (EnsureScene && !EnsureSceneOpened()) return false;
  const QChar storage = GInst->F存储位置;
  if (storage != u'地' && storage != u'网') {
    NotifyInfo(u"提示"_s, u"当前任务没有存储位置，无法保存！"_s);
    return false;
  }
  QString notice;
  try {
    // The same jo supplies both the payload and, after success, the snapshot, so the snapshot is
    // exactly what was stored.
    const nlohmann::ordered_json jo = GInst->SaveToJosn(false);
    QByteArray payload;
    QString error;
    TTaskWriteRefusal refusal{};
    // Refused before the file or the stored task is touched: a task too large to open,
    // or one the reader would refuse, whatever slipped past the editors, would be saved
    // and never open again. The archive stays as it was, and the user can still undo.
    if (!TaskPayloadToWrite(jo, payload, error, &refusal)) {
      NotifyError(u"错误"_s, SaveFailedText(error, refusal, u"原有的存档未改动"_s));
      return false;
    }
    if (storage == u'地') {
      QString path;
      // The path check fills error as the write does, so one message serves both. The write is
      // atomic: a failure part way does not leave a half-written file in place of the old one.
      if (!LocalTaskFilePath(GInst->FName, path, error) || !WriteFileAtomically(path, payload, error)) {
        NotifyError(u"错误"_s, u"保存失败：%1"_s.arg(error));
        return false;
      }
    } else {
      QString answer;
      // A refusal alone does not show whether the task is gone, so the archive is asked. If the
      // name is still listed, the refusal stands and its text is shown; if not, the work is stored
      // again as a new task.
      if (!GetISr()->SaveInst(GUserCode, GPassword, GClientIPCity, GInst->FName, payload, answer)) {
        // The work in the tab outlives its stored task.
        if (task_storage::StoredInstExists(GInst->FName)) {
          NotifyError(u"错误"_s, answer);
          return false;
        }
        if (!task_storage::StoreInstAgain(payload, notice)) return false;
      }
    }
    // Only a save that went through moves the snapshot: a failed one keeps the task
    // flagged as modified.
    GInst->FBack0AsString = QString::fromStdString(jo.dump());
  } catch (const ESrTransportError &e) {
    qWarning("save failed: %s", e.what());
    NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s + u"\n"_s + e.message());
    return false;
  } catch (const std::exception &e) {
    qWarning("save failed: %s", e.what());
    NotifyError(u"错误"_s, u"操作失败，出现意外错误，请重新尝试！"_s);
    return false;
  }
  NotifyInfo(u"提示"_s, u"保存成功！"_s + (notice.isEmpty() ? QString() : u"\n"_s + notice));
  return true;
}

void TMainForm::SaveCommand() {
  if (CheckHasCurrentInst()) TrySaveTheInst(true, true, true);
}

bool TMainForm::TryCloseStudioTab(TStudioTab *Tab) {
  if (!GClosing && InstHasUnsavedChanges(*Tab->Inst())) {
    // TrySaveTheInst takes no tab but saves the current task, so this tab is brought to the front
    // before the question is asked.
    pg->setCurrentWidget(Tab);
    const TAskAnswer a =
        AskYesNoCancel(u"提示"_s, u"是否保存当前任务？\r\n————点击\"是\"进行保存,点击\"否\"不做保存。"_s);
    if (a == TAskAnswer::Cancel) return false;
    // A save that fails keeps the tab open, so the work in it is not lost.
    if (a == TAskAnswer::Yes && !TrySaveTheInst(false, false, true)) return false;
  }
  CloseStudioTab(Tab);
  return true;
}

bool TMainForm::FormCloseQuery() {
  if (pg->count() == 0) return true;
  std::vector<TStudioTab *> modified;
  // Going from the last tab to the first and inserting at the front gives the tabs in their shown
  // order: with tabs 0 and 2 modified, the vector becomes [2], then [0, 2].
  for (int i = pg->count() - 1; i >= 0; --i) {
    pg->setCurrentIndex(i);
    auto *tab = dynamic_cast<TStudioTab *>(pg->widget(i));
    if (tab && InstHasUnsavedChanges(*tab->Inst())) modified.insert(modified.begin(), tab);
  }
  if (modified.empty()) return true;
  return AskToSaveOnQuit(this, modified) == QDialog::Accepted;
}

void TMainForm::closeEvent(QCloseEvent *Event) {
  if (!GClosing && !FormCloseQuery()) {
    Event->ignore();
    return;
  }
  // Set only after the user has agreed, since a cancelled close must keep the questions of later
  // tab closings.
  GClosing = true;
  while (pg->count() > 0) {
    pg->setCurrentIndex(0);
    // CloseStudioTab has to take the page out of pg for the loop to advance; a page of another
    // kind ends it, as it would otherwise stay at index 0 for good.
    if (auto *tab = dynamic_cast<TStudioTab *>(pg->widget(0))) CloseStudioTab(tab);
    else break;
  }
  Event->accept();
}

// Needs at least one tab, because ShowAsk at the end reads an element at once; AskToSaveOnQuit
// returns before this for an empty list. FCount is taken from FTabArray since Tabs has been moved
// from by then.
TfmQuitAskToSave::TfmQuitAskToSave(QWidget *Owner, std::vector<TStudioTab *> Tabs)
    : QDialog(Owner), FTabArray(std::move(Tabs)), FCount(static_cast<int>(FTabArray.size())) {
  setWindowTitle(u"提示"_s);
  lbInstCaption = new QLabel(this);
  lbInstCaption->setObjectName(u"lbInstCaption"_s);
  auto *question = new QLabel(u"——程序即将关闭，是否对该任务进行保存？"_s, this);
  btnYes = NewButton(this, u"是"_s, u"btnYes"_s);
  btnNo = NewButton(this, u"否"_s, u"btnNo"_s);
  btnNoAll = NewButton(this, u"全否(从此任务起)"_s, u"btnNoAll"_s);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(lbInstCaption);
  layout->addWidget(question);
  layout->addLayout(ButtonRow({btnYes, btnNo, btnNoAll, btnCancel}));
  connect(btnYes, &QPushButton::clicked, this, [this] {
    // When the save fails, the dialog stays on the same task, and the user can try again, skip it
    // or cancel.
    if (GMainForm && GMainForm->TrySaveTheInst(false, false, true)) Next();
  });
  connect(btnNo, &QPushButton::clicked, this, [this] { Next(); });
  // Accepting here skips this task and those after it; tasks already saved in this round stay
  // saved.
  connect(btnNoAll, &QPushButton::clicked, this, [this] { accept(); });
  connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
  ShowAsk();
}

void TfmQuitAskToSave::ShowAsk() {
  TStudioTab *tab = FTabArray[static_cast<size_t>(FAskIndex)];
  // The tab is made current both to show which task is meant and because the save behind btnYes
  // works on the current task.
  if (GMainForm) GMainForm->pg->setCurrentWidget(tab);
  const int i = GMainForm ? GMainForm->pg->indexOf(tab) : -1;
  lbInstCaption->setText(u"“"_s + (i >= 0 ? GMainForm->pg->tabText(i) : QString()) + u"”"_s);
  // On the last task "no to all" would mean the same as "no". With three tabs it shows for indexes
  // 0 and 1 and is hidden for 2.
  btnNoAll->setVisible(FAskIndex < FCount - 1);
}

void TfmQuitAskToSave::Next() {
  if (++FAskIndex >= FCount) {
    accept();
    return;
  }
  ShowAsk();
}

int AskToSaveOnQuit(QWidget *Owner, const std::vector<TStudioTab *> &Tabs) {
  if (Tabs.empty()) return QDialog::Accepted;
  TfmQuitAskToSave dlg(Owner, Tabs);
  return dlg.exec();
}

// Any Storage other than '地' is loaded from the service. Purpose is passed along with that request
// only; whether the task becomes a temporary adjustment depends on TempAdjust.
bool TMainForm::OpenStoredInst(QChar Storage, const QString &Name, const QString &CTID, bool Living,
                               const QString &Purpose, bool TempAdjust) {
  nlohmann::ordered_json jo;
  QString error;
  try {
    if (Storage == u'地') {
      QString path;
      if (!LocalTaskFilePath(Name, path, error) || !LoadZipJsonFile(path, jo, error)) {
        NotifyError(u"错误"_s, u"任务“%1”未能打开：%2"_s.arg(EchoValue(Name), error));
        return false;
      }
    } else {
      QByteArray attachment;
      if (!GetISr()->LoadInst(GUserCode, GPassword, GClientIPCity, Name, Purpose, attachment)) {
        NotifyError(u"错误"_s, u"任务“%1”未能从服务端加载。"_s.arg(EchoValue(Name)));
        return false;
      }
      if (!ZipAttachmentToJson(attachment, jo, error)) {
        NotifyError(u"错误"_s, u"任务“%1”未能打开：%2"_s.arg(EchoValue(Name), error));
        return false;
      }
    }
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn正式(jo, !TempAdjust, Storage, CTID, Name, Living);
    // An adjustment is built in two steps: the task is first created from the JSON as usual, then
    // handed over to the second call, which returns the one to be opened.
    if (TempAdjust) inst = TInst::CreateFromJosn调整(jo, std::move(inst));
    // GInst is set before the tab is made, because the move on the next line empties inst. From
    // then on the tab owns the task.
    GInst = inst.get();
    new TStudioTab(this, std::move(inst));
  } catch (const std::exception &e) {
    qWarning("open failed: %s", e.what());
    NotifyError(u"错误"_s, u"任务“%1”未能打开：%2"_s.arg(EchoValue(Name), QString::fromUtf8(e.what())));
    return false;
  }
  // The result is ignored on purpose: the task counts as opened even if its scene cannot be, and
  // the user has then been told why.
  EnsureSceneOpenedChecked(true);
  if (GStudioTab) GStudioTab->RefreshMonitor();
  return true;
}

void TMainForm::OpenCommand() {
  QChar storage;
  bool living = false;
  QString name, ctid;
  if (!ChooseStoredInst(this, u"选择要打开的排课实例"_s, storage, living, name, ctid)) return;
  OpenStoredInst(storage, name, ctid, living, u"打开任务"_s);
}

void TMainForm::DeleteCommand() {
  if (!CheckHasCurrentInst() || !CheckNotTempAdjust()) return;
  if (AskYesNo(u"提示"_s, u"确定要删除任务存档吗?选择\"是\"将执行删除"_s) != TAskAnswer::Yes) return;
  const QChar storage = GInst->F存储位置;
  const QString name = GInst->FName;
  if (storage == u'地') {
    QString path, error;
    if (!LocalTaskFilePath(name, path, error)) {
      NotifyError(u"错误"_s, error);
      return;
    }
    QFile file(path);
    // A file that does not exist is no error, as the aim is already reached; only a failed removal
    // stops the command with the tab still open.
    if (file.exists() && !file.remove()) {
      NotifyError(u"错误"_s, u"任务文件“%1”未能删除：%2"_s.arg(path, file.errorString()));
      return;
    }
  } else if (storage == u'网') {
    try {
      GetISr()->DeleteInst(GUserCode, GPassword, GClientIPCity, name);
    } catch (const ESrTransportError &e) {
      NotifyError(u"错误"_s, e.message());
      return;
    }
  } else {
    NotifyInfo(u"提示"_s, u"当前任务没有存储位置，没有可删除的存档！"_s);
    return;
  }
  if (auto *tab = dynamic_cast<TStudioTab *>(pg->currentWidget())) TryCloseStudioTab(tab);
}

void TMainForm::CopyCommand() {
  if (!CheckHasCurrentInst() || !CheckNotTempAdjust()) return;
  const QChar storage = GInst->F存储位置;
  if (storage != u'地' && storage != u'网') {
    NotifyInfo(u"提示"_s, u"当前任务没有存储位置，无法复制转存！"_s);
    return;
  }
  QString newName;
  if (!GetNativeString(this, u"请输入复制转存之后的任务名称"_s, newName)) return;
  if (storage == u'地') {
    QString from, to, error;
    if (!LocalTaskFilePath(GInst->FName, from, error) || !LocalTaskFilePath(newName, to, error)) {
      NotifyError(u"错误"_s, error);
      return;
    }
    // QFile::copy refuses an existing target too, but its failure below is explained as a missing
    // source, so a taken name is caught here with its own message.
    if (QFile::exists(to)) {
      NotifyError(u"提示"_s, u"任务“%1”已经存在，请换一个名称！"_s.arg(newName));
      return;
    }
    // Copies the file as last saved: changes still unsaved in the tab are not in the copy.
    if (!QFile::copy(from, to)) {
      NotifyError(u"错误"_s, u"任务文件“%1”未能复制，请先保存当前任务再复制。"_s.arg(from));
      return;
    }
    NotifyInfo(u"提示"_s, u"当前任务已成功复制转存！"_s);
    return;
  }
  try {
    QString answer;
    bool done = GetISr()->CopyInst(GUserCode, GPassword, GClientIPCity, GInst->FName, newName, answer);
    // The copy is made from the stored task: when that is gone, the work in the tab is
    // stored again first, as saving does, and copied from there.
    if (!done && !task_storage::StoredInstExists(GInst->FName)) {
      if (!TrySaveTheInst(false, false, true)) return;
      // FName is read again and not kept from the first call, since saving the task anew may have
      // changed it. If this second attempt is refused, its answer is the one shown.
      done = GetISr()->CopyInst(GUserCode, GPassword, GClientIPCity, GInst->FName, newName, answer);
    }
    if (!done) {
      NotifyError(u"提示"_s, answer);
      return;
    }
    // The service stores the copy under a name of its own when the one typed is taken
    // ("名称(2)"): that is the task to activate, and the name the user will look for.
    QString stored, notice;
    // The answer is split before activation, as the next call is given the same variable and may
    // overwrite it.
    SplitStoredAnswer(answer, stored, notice);
    if (!GetISr()->MakeInstLiving(GUserCode, GPassword, GClientIPCity, stored, answer)) {
      NotifyError(u"提示"_s, answer);
      return;
    }
    QString told = u"当前任务已成功复制转存！"_s;
    if (stored != newName)
      told += u"\n任务名称“%1”已被占用，副本存为“%2”。"_s.arg(EchoValue(newName), EchoValue(stored));
    if (!notice.isEmpty()) told += u"\n"_s + notice;
    NotifyInfo(u"提示"_s, told);
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, e.message());
  }
}

void TMainForm::TempAdjustCommand() {
  QChar storage;
  bool living = false;
  QString name, ctid;
  if (!ChooseStoredInst(this, u"选择要临时调整的排课实例"_s, storage, living, name, ctid)) return;
  OpenStoredInst(storage, name, ctid, living, u"临时调整"_s, true);
}

bool TMainForm::OpenLatestInst() {
  QString ctid, name;
  bool living = false;
  QByteArray attachment;
  try {
    // A false here ends the function without a message, unlike a transport failure. The ID, name
    // and state of the task come back with its bytes, since the caller did not choose it.
    if (!GetISr()->LoadInstLatest(GUserCode, GPassword, GClientIPCity, u"打开任务"_s, ctid, name, living, attachment))
      return false;
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, e.message());
    return false;
  }
  nlohmann::ordered_json jo;
  QString error;
  if (!ZipAttachmentToJson(attachment, jo, error)) {
    NotifyError(u"错误"_s, u"最近的任务未能打开：%1"_s.arg(error));
    return false;
  }
  try {
    // The latest task comes from the service, so its storage place is fixed to '网', and later
    // saves go back there.
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn正式(jo, true, u'网', ctid, name, living);
    GInst = inst.get();
    new TStudioTab(this, std::move(inst));
  } catch (const std::exception &e) {
    NotifyError(u"错误"_s, u"最近的任务未能打开：%1"_s.arg(QString::fromUtf8(e.what())));
    return false;
  }
  EnsureSceneOpenedChecked(true);
  if (GStudioTab) GStudioTab->RefreshMonitor();
  return true;
}
