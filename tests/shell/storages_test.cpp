// The account's online archive: saving a task online, the archive dialog's commands, and
// archive files (.zos) exported and imported.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>

#include "common/client_key.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "service/local_service.h"
#include "service/service_store.h"
#include "shell/archive_file.h"
#include "shell/client_globals.h"
#include "shell/main_routines.h"
#include "shell/native_name_dialog.h"
#include "shell/service_client.h"
#include "shell/storages_dialog.h"
#include "shell/task_storage.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tests/workspace/studio_fixture.h"

using namespace Qt::StringLiterals;

namespace storages_test {

// A main window with the small school open as the online task "small" of an account
// that keeps its tasks online, served in-process from a temporary folder.
class MainWindowOnlineTest : public ::testing::Test {
protected:
  // Order matters here: the base folder, service address, account and user globals are set before
  // the window fixture is built, and GInst is touched only after that. The service call then
  // stores the task under the same name and storage place that GInst carries, so later saves go to
  // that stored entry.
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FSavedBase = GBaseFolder;
    GBaseFolder = FDir.path() + u"/"_s;
    QDir(GBaseFolder).mkpath(u"datas"_s);
    const QString data = GBaseFolder + u"service-data"_s;
    // The address and the TLocalService below name the same data folder, which is how the account
    // added through admin is known to GetISr() later.
    SetServiceAddress(TServiceAddress{QString(), data});
    TLocalServiceOptions o;
    o.DataFolder = data;
    o.ClientKey = DefaultClientKey();
    TLocalService admin(o);
    QString error;
    ASSERT_TRUE(admin.AddAccount(TNewAccount{u"u1"_s, u"pw"_s, QString(), 20, false}, error)) << error.toStdString();
    GUserCode = u"u1"_s;
    GPassword = u"pw"_s;
    GClientIPCity = u"本机"_s;
    GClientUser.存储位置 = u'网';
    FFix = std::make_unique<TStudioFixture>();
    GInst->FName = u"small"_s;
    GInst->F存储位置 = u'网';
    GInst->FLiving = true;
    QString answer;
    ASSERT_TRUE(GetISr()->NewInst(GUserCode, GPassword, GClientIPCity, u"small"_s, true, u"新建"_s,
                                  JsonToZipAttachment(GInst->SaveToJosn(true)), answer))
        << answer.toStdString();
    // Tests replace the file pickers with lambdas that capture their own locals; this copy lets
    // TearDown put the earlier routines back so that none of those lambdas outlives its test.
    FSavedRoutines = MainRoutines();
  }
  void TearDown() override {
    // The window goes first, while the base folder, user and service address it ran with are still
    // in place.
    FFix.reset();
    MainRoutines() = FSavedRoutines;
    GBaseFolder = FSavedBase;
    GClientUser = TClientUser();
    SetServiceAddress({});
    GUserCode.clear();
    GPassword.clear();
    GClientIPCity.clear();
    // Reset so that a true value left by a test cannot carry over into the next one.
    GClosing = false;
  }
  void ExpectNotSavedAndArchivesKept(const std::function<void()> &spoil, const QStringList &says);
  // Reads through the service rather than from the folder, so it returns what a client would
  // receive. A failed load is recorded without stopping the test, and the caller then compares
  // whatever the payload holds.
  static QByteArray StoredPayload(const QString &name) {
    QByteArray payload;
    EXPECT_TRUE(GetISr()->LoadInst(GUserCode, GPassword, GClientIPCity, name, u"打开任务"_s, payload))
        << name.toStdString();
    return payload;
  }
  // Makes the first row with this name current, since the dialog's commands work on the current
  // entry. A missing name is recorded as a failure and leaves the selection as it was, so the next
  // click would act on the old one.
  static void Select(TfmStorages &dlg, const QString &name) {
    for (int i = 0; i < dlg.lv->topLevelItemCount(); ++i)
      if (dlg.lv->topLevelItem(i)->text(0) == name) {
        dlg.lv->setCurrentItem(dlg.lv->topLevelItem(i));
        return;
      }
    ADD_FAILURE() << "no entry " << name.toStdString();
  }
  // Names are given from the top row down, so comparing the result checks the order of the list as
  // well as its contents.
  static QStringList Listed(const TfmStorages &dlg) {
    QStringList names;
    for (int i = 0; i < dlg.lv->topLevelItemCount(); ++i) names << dlg.lv->topLevelItem(i)->text(0);
    return names;
  }
  // Answers the name entry that the command opens.
  static void EnterName(const std::function<void()> &command, const QString &name) {
    // The cast is unchecked: the command must open a TfmStrNativeGetor and no other dialog. The
    // text is set before the click because OK takes what the edit holds at that moment.
    DriveModal(command, [&](QDialog *dlg) {
      static_cast<TfmStrNativeGetor *>(dlg)->edStr->setText(name);
      static_cast<TfmStrNativeGetor *>(dlg)->btnOK->click();
    });
  }

  // Declared first and so destroyed last: the folder is removed only after the other members are
  // gone.
  QTemporaryDir FDir;
  QString FSavedBase;
  TMainRoutines FSavedRoutines;
  // Collects the notices of the whole test, SetUp included, and hands out the answers queued with
  // Answer(). An answer has to be queued before the action that asks, and Clear() is called before
  // a step whose notices are to be checked alone.
  TCapturingNotifier FNotes;
  std::unique_ptr<TStudioFixture> FFix;
};

TEST_F(MainWindowOnlineTest, AnOnlineSaveStoresTheSamePayloadAsALocalSave) {
  // An edit is needed first, so that the later check for no unsaved changes shows an effect of the
  // save.
  GInst->Set节次起止时间标签ArrayBySS(u"8:00-8:45"_s);
  ASSERT_TRUE(InstHasUnsavedChanges(*GInst));
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, true));
  EXPECT_EQ(FNotes.Texts(), QStringList{u"保存成功！"_s});
  EXPECT_FALSE(InstHasUnsavedChanges(*GInst));
  const QByteArray online = StoredPayload(u"small"_s);
  // No edit is made between the two saves, only the storage place changes, so a difference in the
  // bytes could come only from the way of saving.
  GInst->F存储位置 = u'地';
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, true));
  QFile local(GBaseFolder + u"datas/small.jsz"_s);
  ASSERT_TRUE(local.open(QIODevice::ReadOnly));
  EXPECT_EQ(local.readAll(), online);
}

TEST_F(MainWindowOnlineTest, ARefusedOnlineSaveShowsTheAnswerAndKeepsTheTaskModified) {
  // A stored task the service refuses to save: one still dormant there.
  QString answer;
  ASSERT_TRUE(GetISr()->NewInst(GUserCode, GPassword, GClientIPCity, u"dormant"_s, false, u"存档导入"_s,
                                JsonToZipAttachment(GInst->SaveToJosn(false)), answer))
      << answer.toStdString();
  // The new name points the save at the dormant entry. GInst->FLiving is still true from SetUp, so
  // the local check for dormant tasks lets the save through and the refusal has to come from the
  // service; its answer is recognised by the task name in it.
  GInst->FName = u"dormant"_s;
  GInst->Set节次起止时间标签ArrayBySS(u"8:00-8:45"_s);
  EXPECT_FALSE(FFix->Main().TrySaveTheInst(true, true, true));
  const TNotice n = FNotes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_EQ(n.Caption, u"错误"_s);
  EXPECT_TRUE(n.Text.contains(u"dormant"_s)) << n.Text.toStdString();
  EXPECT_TRUE(InstHasUnsavedChanges(*GInst));
}

// A task that would not open again is not saved, locally, online or as a raw document:
// the refusal says why before the file or the stored task is touched, each keeps what it
// held, and the task stays modified.
void MainWindowOnlineTest::ExpectNotSavedAndArchivesKept(const std::function<void()> &spoil, const QStringList &says) {
  // The task is still good at this point, so this save gives the local file known contents; the
  // online copy dates from SetUp. Callers must pass at least two texts in says: the first opens
  // each refusal, the second is also looked for in the raw save's notice, and the rest are checked
  // only for the local and online saves.
  GInst->F存储位置 = u'地';
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, true));
  QFile local(GBaseFolder + u"datas/small.jsz"_s);
  ASSERT_TRUE(local.open(QIODevice::ReadOnly));
  const QByteArray localBefore = local.readAll();
  local.close();
  const QByteArray onlineBefore = StoredPayload(u"small"_s);
  QFile raw(GBaseFolder + u"raw.zo"_s);
  ASSERT_TRUE(raw.open(QIODevice::WriteOnly));
  // Marker contents: any write to the raw document, even one that only truncates it, shows up in
  // the last check.
  raw.write("old");
  raw.close();
  // The lambda refers to the local file object, so it may be called only while this function runs.
  MainRoutines().PickRawSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &) {
    return raw.fileName();
  };

  // An open scene is closed before spoil() changes the task data beneath it.
  if (GInst->FThescened) GInst->战阵收场();
  spoil();
  // Both storage places are tried with the same spoiled task. Clearing the notices in each round
  // makes Single() speak of that round's save alone.
  for (const QChar storage : {u'地', u'网'}) {
    SCOPED_TRACE(QString(storage).toStdString());
    GInst->F存储位置 = storage;
    FNotes.Clear();
    EXPECT_FALSE(FFix->Main().TrySaveTheInst(true, true, false));
    const TNotice n = FNotes.Single();
    EXPECT_EQ(n.Kind, TNotifyKind::Error);
    EXPECT_TRUE(n.Text.startsWith(says.front())) << n.Text.toStdString();
    for (const QString &part : says) EXPECT_TRUE(n.Text.contains(part)) << n.Text.toStdString();
    // Checked in each round, because a refused save that cleared the modified state would let the
    // user close the task and lose the edits.
    EXPECT_TRUE(InstHasUnsavedChanges(*GInst));
  }
  FNotes.Clear();
  FNotes.Answer(TAskAnswer::Yes);  // replace the file
  Child<QAction>(&FFix->Main(), u"miSaveRawJosn"_s)->trigger();
  // Two notices are expected: the question about replacing raw.zo, then the error. The refusal
  // therefore arrives after the user agreed to the replacement, and the old file must still
  // survive it.
  ASSERT_EQ(FNotes.Notices.size(), 2u);
  const TNotice n = FNotes.Notices.back();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_TRUE(n.Text.startsWith(says[0]) && n.Text.contains(says[1])) << n.Text.toStdString();
  EXPECT_TRUE(n.Text.contains(u"文件未写出"_s)) << n.Text.toStdString();
  ASSERT_TRUE(local.open(QIODevice::ReadOnly));
  EXPECT_EQ(local.readAll(), localBefore);
  EXPECT_EQ(StoredPayload(u"small"_s), onlineBefore);
  // Looks at the whole folder, so a partly written file left beside the old archive would fail the
  // test too.
  EXPECT_EQ(QDir(GBaseFolder + u"datas"_s).entryList(QDir::Files), QStringList{u"small.jsz"_s});
  ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
  EXPECT_EQ(raw.readAll(), QByteArray("old"));
}

TEST_F(MainWindowOnlineTest, ATaskTooLargeToOpenAgainIsNotSavedAndTheOldArchiveStays) {
  // Half of KMaxInflatedPayload in characters is enough to pass the limit, as the expected text
  // shows: the data comes to 16-point-something MB against 16 MB. The figure is cut off after the
  // point so that the exact size of the small school does not matter.
  ExpectNotSavedAndArchivesKept(
      [] { GInst->FRemarks.Add(u"大"_s, QString(static_cast<qsizetype>(KMaxInflatedPayload / 2), u'x')); },
      {u"保存失败：任务过大：任务数据有 16."_s, u"超过程序能打开的 16 MB 上限"_s, u"原有的存档未改动。"_s});
}

TEST_F(MainWindowOnlineTest, ATaskTheReaderWouldRefuseIsNotSavedAndTheOldArchiveStays) {
  // A count with no piece behind it, as a faulty edit would leave it.
  ExpectNotSavedAndArchivesKept(
      [] {
        // A reference into the open task, so the counts change in place. Total and each entry of
        // Seprs go up by one while no piece is added, and the refusal must name that mismatch.
        TWTASInt &n = GInst->FElems.front()->F课节数[QType::正];
        ++n.Total;
        for (int &w : n.Seprs) ++w;
      },
      {u"保存失败：任务数据不是程序能打开的任务："_s, u"课子与教学计划不符"_s, u"原有的存档未改动；请撤销最近的修改后再保存。"_s});
}

TEST_F(MainWindowOnlineTest, AnExportedArchiveImportsAsADormantTaskThatSavesOnlyOnceActivated) {
  TfmStorages dlg(&FFix->Main());
  ASSERT_TRUE(dlg.FillList());
  ASSERT_EQ(Listed(dlg), QStringList{u"small"_s});
  QString exportName;
  // Builds the path from the name and extension the dialog proposes, so the later check of
  // small.zos covers both: "small" and "zos" joined by a dot.
  MainRoutines().PickSaveFileName = [&](QWidget *, const QString &title, const QString &, const QString &name,
                                        const QString &ext) -> QString {
    EXPECT_EQ(title, u"存档导出"_s);
    exportName = name + u"."_s + ext;
    return GBaseFolder + exportName;
  };
  // FillList() leaves no entry selected, so this click must end in the notice without exporting.
  dlg.btnExport->click();
  EXPECT_EQ(FNotes.Texts(), QStringList{u"请正确选择需要操作的存档!"_s});
  Select(dlg, u"small"_s);
  FNotes.Clear();
  dlg.btnExport->click();
  EXPECT_EQ(FNotes.Texts(), QStringList{u"已成功导出任务存档！"_s});
  EXPECT_EQ(exportName, u"small.zos"_s);
  QFile zos(GBaseFolder + exportName);
  ASSERT_TRUE(zos.open(QIODevice::ReadOnly));
  EXPECT_EQ(zos.readAll(), StoredPayload(u"small"_s));  // byte for byte

  MainRoutines().PickOpenFileName = [&](QWidget *, const QString &title, const QString &, const QString &filter) -> QString {
    EXPECT_EQ(title, u"请选择需要导入的排课存档(ZoS格式)"_s);
    EXPECT_EQ(filter, u"排课存档文件(*.zos)"_s);
    return GBaseFolder + exportName;
  };
  FNotes.Clear();
  // The dialog is driven here directly instead of through EnterName, because its prompt and the
  // name it proposes are checked before being replaced.
  DriveModal([&] { dlg.btnImport->click(); },
             [&](QDialog *d) {
               auto *getor = static_cast<TfmStrNativeGetor *>(d);
               EXPECT_EQ(getor->lblTopic->text(), u"请输入导入后任务名称"_s);
               EXPECT_EQ(getor->edStr->text(), u"small"_s);  // the file name
               getor->edStr->setText(u"imported"_s);
               getor->btnOK->click();
             });
  EXPECT_EQ(FNotes.Texts(), QStringList{u"已成功导入任务存档！"_s});
  EXPECT_EQ(Listed(dlg), (QStringList{u"imported"_s, u"small"_s}));  // first, and selected
  // FInstInfos runs parallel to the rows: index 0 describes the top row, here the imported task.
  // The size is asserted first because the next line indexes into it.
  ASSERT_EQ(dlg.FInstInfos.size(), 2u);
  EXPECT_FALSE(dlg.FInstInfos[0].Living);
  EXPECT_EQ(dlg.lv->currentItem(), dlg.lv->topLevelItem(0));
  EXPECT_EQ(StoredPayload(u"imported"_s), StoredPayload(u"small"_s));

  // Opened from the archive, the dormant task cannot be saved until it is activated.
  FNotes.Clear();
  // Opening adds a second tab and makes its task the current one, so from here on GInst is
  // "imported" and no longer "small".
  dlg.btnOpen->click();
  ASSERT_EQ(FFix->Main().pg->count(), 2);
  EXPECT_EQ(GInst->FName, u"imported"_s);
  EXPECT_FALSE(GInst->FLiving);
  FNotes.Clear();
  EXPECT_FALSE(FFix->Main().TrySaveTheInst(true, true, true));
  EXPECT_EQ(FNotes.Texts(), QStringList{u"当前任务处于休眠状态未激活，无法进行有关操作！"_s});
  FNotes.Clear();
  dlg.btnOpen->click();  // already open: its tab comes to the front
  EXPECT_EQ(FNotes.Texts(), QStringList{u"相关存档已加载,请不要重复打开!"_s});
  EXPECT_EQ(FFix->Main().pg->count(), 2);
  FNotes.Clear();
  FNotes.Answer(TAskAnswer::Yes);
  // Activating the entry must also reach the copy already open in a tab. Without that,
  // GInst->FLiving would stay false and the save below would be refused as before.
  dlg.btnActivate->click();
  EXPECT_EQ(FNotes.Notices.size(), 1u);  // the question only
  EXPECT_TRUE(GInst->FLiving);
  FNotes.Clear();
  EXPECT_TRUE(FFix->Main().TrySaveTheInst(true, true, true));
  EXPECT_EQ(FNotes.Texts(), QStringList{u"保存成功！"_s});
  dlg.btnRefresh->click();  // the list shows the activation once refreshed
  for (const TInstInfo &i : dlg.FInstInfos) EXPECT_TRUE(i.Living) << i.Name_.toStdString();
}

// An archive is exported only when it would import: a stored task the program cannot
// open (stored by an earlier version) is refused with the reason, and no file is made.
TEST_F(MainWindowOnlineTest, AStoredTaskTheProgramCannotOpenIsNotExported) {
  {
    // The row is written straight into the store, so nothing checks the payload on its way in. It
    // is valid JSON, properly packed, but no task. The block ends the store object's life before
    // the dialog asks the service for the list.
    TServiceStore store(GBaseFolder + u"service-data"_s);
    TTaskRow t;
    t.Id = u"earlier"_s;
    t.Code = GUserCode;
    t.Name = u"broken"_s;
    t.Ctid = u"20200101000000"_s;
    t.Living = true;
    store.InsertTask(t, t.Name, JsonTextToZipPayload(u"{\"Calen\": 5}"_s));
  }
  TfmStorages dlg(&FFix->Main());
  ASSERT_TRUE(dlg.FillList());
  Select(dlg, u"broken"_s);
  // Offers a usable path, so the missing broken.zos checked below is due to the refusal and not to
  // a cancelled choice.
  MainRoutines().PickSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &name,
                                        const QString &ext) -> QString { return GBaseFolder + name + u"."_s + ext; };
  FNotes.Clear();
  dlg.btnExport->click();
  const TNotice n = FNotes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_TRUE(n.Text.startsWith(u"任务存档“broken”不能导出：任务数据不是程序能打开的任务："_s)) << n.Text.toStdString();
  EXPECT_FALSE(QFile::exists(GBaseFolder + u"broken.zos"_s));
  // The trial reading must not replace the task that is open.
  EXPECT_EQ(GInst->FName, u"small"_s);
}

// Earlier versions stored pieces of a kind the calendar has no periods of, which opening
// the task leaves out with a notice. Importing or exporting the archive only tries the
// reading: the archive goes on unchanged, and the user hears of the import or export only.
TEST_F(MainWindowOnlineTest, ArchivesAreReadOnTrialWithoutTheReadersNotices) {
  nlohmann::ordered_json doc = GInst->SaveToJosn(false);
  size_t item = 0;
  // Finds the plan entry for this subject and class. If there is none, item ends up equal to the
  // size, which the assertion after the loop catches before the index is used.
  while (item < doc["Elems"].size() &&
         !(doc["Elems"][item]["Coursub"] == "语文" && doc["Elems"][item]["Bans"] == "高一1班"))
    ++item;
  ASSERT_LT(item, doc["Elems"].size());
  // The plan count and the piece are added together, since a plan that disagrees with its pieces
  // is refused outright. The piece refers to the plan entry by index: for item 3, def becomes
  // "3-1".
  doc["Elems"][item]["早课节数"] = "2";
  doc["Patts"].push_back({{"Q", "早"}, {"def", std::to_string(item) + "-1"}, {"Parkets", "~,~"}});
  QString error;
  FNotes.Clear();
  // A control step: read directly, this document succeeds but raises the notice. Only then does
  // the silence expected of import and export mean anything.
  ASSERT_TRUE(ReadsAsTask(doc, error)) << error.toStdString();
  ASSERT_EQ(FNotes.Notices.size(), 1u);
  ASSERT_TRUE(FNotes.Notices[0].Text.startsWith(u"日历中没有以下课子所属课型的节次"_s)) << "opening it tells";

  const QByteArray archive = JsonToZipAttachment(doc);
  const QString path = GBaseFolder + u"earlier.zos"_s;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(archive);
  f.close();
  TfmStorages dlg(&FFix->Main());
  ASSERT_TRUE(dlg.FillList());
  MainRoutines().PickOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &) -> QString {
    return path;
  };
  FNotes.Clear();
  EnterName([&] { dlg.btnImport->click(); }, u"earlier"_s);
  // The whole list is compared, so a reader's notice slipping through would appear as an extra
  // text and fail here.
  EXPECT_EQ(FNotes.Texts(), QStringList{u"已成功导入任务存档！"_s});
  EXPECT_EQ(StoredPayload(u"earlier"_s), archive);

  MainRoutines().PickSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
                                        const QString &) -> QString { return GBaseFolder + u"again.zos"_s; };
  Select(dlg, u"earlier"_s);
  FNotes.Clear();
  dlg.btnExport->click();
  EXPECT_EQ(FNotes.Texts(), QStringList{u"已成功导出任务存档！"_s});
  QFile again(GBaseFolder + u"again.zos"_s);
  ASSERT_TRUE(again.open(QIODevice::ReadOnly));
  // Import and export pass on the original bytes. Writing the document anew from the task read on
  // trial could drop the piece that has no periods.
  EXPECT_EQ(again.readAll(), archive);
}

TEST_F(MainWindowOnlineTest, ArchivesThatHoldNoTaskAreNotImported) {
  // Each file gets one stage further than the one before: bytes that do not inflate, text that is
  // not JSON, JSON that is not an object, and an object that is not a task.
  const std::pair<QString, QByteArray> files[] = {
      {u"garbage"_s, QByteArray("not zlib at all")},
      {u"notjson"_s, JsonTextToZipPayload(u"{ broken"_s)},
      {u"array"_s, JsonTextToZipPayload(u"[1, 2, 3]"_s)},
      {u"other"_s, JsonTextToZipPayload(u"{\"Calen\": 5}"_s)},
  };
  TfmStorages dlg(&FFix->Main());
  ASSERT_TRUE(dlg.FillList());
  for (const auto &[name, bytes] : files) {
    SCOPED_TRACE(name.toStdString());
    const QString path = GBaseFolder + name + u".zos"_s;
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    QString error;
    QByteArray payload;
    // The reader is first called directly to see that it gives a reason, then the same file goes
    // through the dialog, which must turn the failure into a single error notice.
    EXPECT_FALSE(ReadArchiveFile(path, payload, error));
    EXPECT_FALSE(error.isEmpty());
    MainRoutines().PickOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &) -> QString {
      return path;
    };
    FNotes.Clear();
    EnterName([&] { dlg.btnImport->click(); }, name);
    ASSERT_EQ(FNotes.Notices.size(), 1u);
    EXPECT_EQ(FNotes.Notices[0].Kind, TNotifyKind::Error);
  }
  EXPECT_EQ(Listed(dlg), QStringList{u"small"_s});
  // Asks the service as well, because the dialog's list alone would not show an entry that was
  // stored but not listed.
  EXPECT_EQ(GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity).size(), 1u);
  EXPECT_EQ(GInst->FName, u"small"_s);  // the trial read left the current task alone
}

// "复制备份为" a name already taken: the service stores the copy under a name of its own,
// and that copy is the one activated and the one the user is told of.
TEST_F(MainWindowOnlineTest, ACopyToATakenNameIsActivatedUnderTheNameTheServiceGave) {
  const auto copyAs = [&](const QString &name) {
    FNotes.Clear();
    EnterName([&] { FFix->Main().FindCommand(u"复制备份为"_s)->trigger(); }, name);
  };
  copyAs(u"small"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"当前任务已成功复制转存！\n任务名称“small”已被占用，副本存为“small(2)”。"_s});
  copyAs(u"copy"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"当前任务已成功复制转存！"_s});
  // Keyed by name, so the comparison does not depend on the order in which the service returns the
  // tasks. "small" was living from the start; it is "small(2)" that tells whether the activation
  // went to the name the service gave.
  std::map<QString, bool> living;
  for (const TInstInfo &i : GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity)) living[i.Name_] = i.Living;
  EXPECT_EQ(living, (std::map<QString, bool>{{u"copy"_s, true}, {u"small"_s, true}, {u"small(2)"_s, true}}));
}

TEST_F(MainWindowOnlineTest, CopyActivateAndDeleteWorkOnTheSelectedEntry) {
  TfmStorages dlg(&FFix->Main());
  ASSERT_TRUE(dlg.FillList());
  Select(dlg, u"small"_s);
  EnterName([&] { dlg.btnCopy->click(); }, u"copy1"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"已成功任务复制转存！"_s});
  // No entry is selected anew between the two copies, so this one works on whatever the first copy
  // left current. New entries go to the top, hence copy2, copy1, small.
  EnterName([&] { dlg.btnCopy->click(); }, u"copy2"_s);
  EXPECT_EQ(Listed(dlg), (QStringList{u"copy2"_s, u"copy1"_s, u"small"_s}));
  Select(dlg, u"small"_s);
  FNotes.Clear();
  dlg.btnActivate->click();
  EXPECT_EQ(FNotes.Texts(), QStringList{u"已激活状态任务不能执行该操作!"_s});
  Select(dlg, u"copy1"_s);
  FNotes.Clear();
  // Declining must leave all three rows. The entry stays selected, so the second click asks about
  // the same one.
  FNotes.Answer(TAskAnswer::No);
  dlg.btnDelete->click();
  EXPECT_EQ(Listed(dlg).size(), 3);
  FNotes.Answer(TAskAnswer::Yes);
  dlg.btnDelete->click();
  // Only the last text is compared, because the confirmation questions are collected as well.
  EXPECT_EQ(FNotes.Texts().back(), u"删除成功！"_s);
  EXPECT_EQ(Listed(dlg), (QStringList{u"copy2"_s, u"small"_s}));  // the others keep their order
  ASSERT_EQ(dlg.FInstInfos.size(), 2u);
  EXPECT_EQ(dlg.FInstInfos[1].Name_, u"small"_s);
  dlg.btnRefresh->click();
  // Sorted because only the set of names matters here: the refreshed list comes from the service,
  // and its order is not part of this check.
  QStringList names = Listed(dlg);
  names.sort();
  EXPECT_EQ(names, (QStringList{u"copy2"_s, u"small"_s}));
}

TEST_F(MainWindowOnlineTest, AnOpenTaskIsNotOpenedAgainForAdjustment) {
  TfmStorages dlg(&FFix->Main());
  ASSERT_TRUE(dlg.FillList());
  Select(dlg, u"small"_s);
  dlg.btnTempAdjust->click();
  EXPECT_EQ(FNotes.Texts(), QStringList{u"相关存档已加载,请不要重复加载!"_s});
  // With the tab gone the same click must succeed, and the dialog keeps its selection meanwhile.
  // The task opens under a prefixed name, so "small" becomes "临时调整~small".
  FFix->Main().CloseAllInstTabs();
  FNotes.Clear();
  dlg.btnTempAdjust->click();
  ASSERT_EQ(FFix->Main().pg->count(), 1);
  EXPECT_EQ(GInst->FName, u"临时调整~small"_s);
  EXPECT_TRUE(FNotes.Notices.empty());
}

}  // namespace storages_test
