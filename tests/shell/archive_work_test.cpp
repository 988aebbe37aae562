// The work in a tab against the account's online archive, from the program's start-up:
// making room for a copy spares the task copied, a tab whose stored task is gone stores
// its work again when saved, closed or copied, and the commands a temporary adjustment
// refuses.
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <nlohmann/json.hpp>

#include "model/inst.h"
#include "model/task_payload.h"
#include "platform/single_instance.h"
#include "service/local_service.h"
#include "shell/client_globals.h"
#include "shell/day_labels_dialog.h"
#include "shell/inst_dialog.h"
#include "shell/main_form.h"
#include "shell/native_name_dialog.h"
#include "shell/service_client.h"
#include "shell/startup.h"
#include "shell/storages_dialog.h"
#include "shell/task_storage.h"
#include "tests/shell/start_fixture.h"
#include "tests/ui_support/main_window_commands.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "workspace/studio_tab.h"

using namespace Qt::StringLiterals;

inline void PrintTo(const QString &s, std::ostream *os) { *os << '"' << s.toStdString() << '"'; }

namespace archive_work_test {
namespace {

const QString KUser = u"zhang"_s;
const QString KPassword = u"abc"_s;

QByteArray TaskFile() {
  QFile f(QString::fromUtf8(ZO_TEST_FIXTURES) + u"/adjusted-7x8.jsz"_s);
  EXPECT_TRUE(f.open(QIODevice::ReadOnly));
  return f.readAll();
}

// Another client of the same account: another computer of the school, say.
std::unique_ptr<ISr> Elsewhere() { return GetISr(); }

QStringList Archive() {
  QStringList names;
  for (const TInstInfo &i : Elsewhere()->QueryInstInfos(KUser, KPassword, {})) names << i.Name_;
  return names;
}

void StoreElsewhere(const QString &name) {
  QString answer;
  ASSERT_TRUE(Elsewhere()->NewInst(KUser, KPassword, {}, name, true, u"存档导入"_s, TaskFile(), answer))
      << answer.toStdString();
}

// The document stored under the name, as the service holds it.
std::string Stored(const QString &name) {
  QByteArray payload;
  if (!Elsewhere()->LoadInst(KUser, KPassword, {}, name, u"打开任务"_s, payload)) return "none";
  nlohmann::ordered_json jo;
  QString error;
  return ZipAttachmentToJson(payload, jo, error) ? jo.dump() : "unreadable";
}

std::string Current() { return GInst->SaveToJosn(false).dump(); }

}  // namespace

class ArchiveWork : public TStartFixture {
protected:
  void SetUp() override {
    TStartFixture::SetUp();
    // The program file the start-up runs as.
    QFile exe(FBase + u"zopk"_s);
    ASSERT_TRUE(exe.open(QIODevice::WriteOnly));
    exe.write("program");
    exe.close();
    WriteCuli();
    QString error;
    ASSERT_TRUE(FAdmin->AddAccount(TNewAccount{KUser, KPassword, {}, 3, false}, error)) << error.toStdString();
  }
  void TearDown() override {
    FOut.MainForm.reset();
    FOut.InstanceLock.reset();
    TStartFixture::TearDown();
  }

  // The program as zopk --base DIR starts it, logged in to the account.
  void Start() {
    FOut = StartAndLogIn(ProgramOptions(), KUser, KPassword);
    ASSERT_TRUE(FOut.Started) << Seen();
    FNotes.Clear();
  }
  TMainForm &Main() { return *FOut.MainForm; }
  void Trigger(const QString &caption) { TriggerCommand(Main(), caption); }
  // 打开 or 临时调整, the task picked in the chooser.
  void Open(const QString &command, const QString &name) {
    WhenModal<TfmInstDialog>([name](TfmInstDialog *chooser) {
      chooser->edInstName->setText(name);
      QTest::mouseClick(chooser->btnOK, Qt::LeftButton);
    });
    Trigger(command);
  }
  // A command whose name entry gets the name.
  void WithName(const QString &command, const QString &name) {
    WhenModal<TfmStrNativeGetor>([name](TfmStrNativeGetor *entry) {
      entry->edStr->setText(name);
      QTest::mouseClick(entry->btnOK, Qt::LeftButton);
    });
    Trigger(command);
  }
  // The open task changed as the user changes it: its first day renamed in 日次 (an
  // arrangement would do, slower).
  void Change() {
    WhenModal<Tfm日次标签设置>([n = ++FChanges](Tfm日次标签设置 *days) {
      days->grid->item(1, 1)->setText(u"周%1"_s.arg(n));
      QTest::mouseClick(days->btnOK, Qt::LeftButton);
    });
    Trigger(u"日次"_s);
    ASSERT_TRUE(InstHasUnsavedChanges(*GInst)) << Seen();
    FNotes.Clear();
  }
  std::string Seen() const { return FNotes.Texts().join(u" | "_s).toStdString(); }

  TStartupOutcome FOut;
  int FChanges = 0;
};

// The archive filled by copies, the oldest task open and changed, then copied: making
// room deletes the next oldest and says so, and the open task can still be saved.
TEST_F(ArchiveWork, ACopyOfTheOldestTaskKeepsItsSourceAndNamesTheTaskDeleted) {
  StoreElsewhere(u"甲"_s);
  Start();
  WhenModal<QDialog>([](QDialog *policy) {
    QTest::mouseClick(Child<QRadioButton>(policy, u"rb0"_s), Qt::LeftButton);  // 不做提示，直接自动删除早先存档
    QTest::mouseClick(Child<QPushButton>(policy, u"btnOK"_s), Qt::LeftButton);
  });
  Trigger(u"任务存档存满处理方式"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"操作成功！"_s});
  Open(u"打开"_s, u"甲"_s);
  ASSERT_EQ(Main().pg->count(), 1) << Seen();
  for (const QString &copy : {u"乙"_s, u"丙"_s}) {
    FNotes.Clear();
    WithName(u"复制备份为"_s, copy);
    EXPECT_EQ(FNotes.Texts(), QStringList{u"当前任务已成功复制转存！"_s});
  }
  ASSERT_EQ(Archive(), (QStringList{u"丙"_s, u"乙"_s, u"甲"_s}));
  Change();

  WithName(u"复制备份为"_s, u"甲的备份"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"当前任务已成功复制转存！\n任务存档已满，已自动删除最早的存档：“乙”。"_s});
  EXPECT_EQ(Archive(), (QStringList{u"甲的备份"_s, u"丙"_s, u"甲"_s}));

  FNotes.Clear();
  Trigger(u"保存"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"保存成功！"_s});
  EXPECT_TRUE(Stored(u"甲"_s) == Current()) << "not the work stored";
  EXPECT_EQ(Archive(), (QStringList{u"甲"_s, u"甲的备份"_s, u"丙"_s}));

  // The same from the archive dialog: the list is read again, without the task deleted.
  FNotes.Clear();
  WhenModal<TfmStorages>([this](TfmStorages *storages) {
    for (int i = 0; i < storages->lv->topLevelItemCount(); ++i)
      if (storages->lv->topLevelItem(i)->text(0) == u"丙"_s) storages->lv->setCurrentItem(storages->lv->topLevelItem(i));
    WhenModal<TfmStrNativeGetor>([](TfmStrNativeGetor *entry) {
      entry->edStr->setText(u"丙的备份"_s);
      QTest::mouseClick(entry->btnOK, Qt::LeftButton);
    });
    QTest::mouseClick(storages->btnCopy, Qt::LeftButton);
    EXPECT_EQ(FNotes.Texts(), QStringList{u"已成功任务复制转存！\n任务存档已满，已自动删除最早的存档：“甲的备份”。"_s});
    QStringList listed;
    for (int i = 0; i < storages->lv->topLevelItemCount(); ++i) listed << storages->lv->topLevelItem(i)->text(0);
    EXPECT_EQ(listed, (QStringList{u"丙的备份"_s, u"甲"_s, u"丙"_s}));
    ASSERT_NE(storages->lv->currentItem(), nullptr);
    EXPECT_EQ(storages->lv->currentItem()->text(0), u"丙的备份"_s);
    QTest::mouseClick(storages->btnClose, Qt::LeftButton);
  });
  Trigger(u"排课存档管理"_s);
  EXPECT_EQ(Archive(), (QStringList{u"丙的备份"_s, u"甲"_s, u"丙"_s}));
}

// A tab whose stored task was deleted elsewhere loses none of its work: saving, closing
// with 是 and copying each tell the user and store it again under its name.
TEST_F(ArchiveWork, ATabWhoseStoredTaskIsGoneStoresItsWorkAgain) {
  const QString told = u"任务存档“甲”已不存在，可能已被删除。\n当前任务将以原名称重新保存为一个新的任务存档。"_s;
  StoreElsewhere(u"甲"_s);
  Start();

  // 保存.
  Open(u"打开"_s, u"甲"_s);
  Change();
  Elsewhere()->DeleteInst(KUser, KPassword, {}, u"甲"_s);
  Trigger(u"保存"_s);
  EXPECT_EQ(FNotes.Texts(), (QStringList{told, u"保存成功！"_s}));
  EXPECT_TRUE(Stored(u"甲"_s) == Current()) << "not the work stored";
  EXPECT_FALSE(InstHasUnsavedChanges(*GInst));
  EXPECT_EQ(Archive(), QStringList{u"甲"_s});

  // 复制备份为: the work is stored again, then copied.
  Change();
  const std::string work = Current();
  Elsewhere()->DeleteInst(KUser, KPassword, {}, u"甲"_s);
  WithName(u"复制备份为"_s, u"乙"_s);
  EXPECT_EQ(FNotes.Texts(), (QStringList{told, u"保存成功！"_s, u"当前任务已成功复制转存！"_s}));
  EXPECT_EQ(Archive(), (QStringList{u"乙"_s, u"甲"_s}));
  EXPECT_TRUE(Stored(u"甲"_s) == work) << "not the work stored";
  EXPECT_TRUE(Stored(u"乙"_s) == work) << "not the work stored";

  // Closing with 是, first while the archive is full (the tab stays, still modified),
  // then once there is room.
  Change();
  Elsewhere()->DeleteInst(KUser, KPassword, {}, u"甲"_s);
  StoreElsewhere(u"丙"_s);
  StoreElsewhere(u"丁"_s);
  FNotes.Answer(TAskAnswer::Yes);
  Trigger(u"关闭当前任务"_s);
  ASSERT_EQ(FNotes.Notices.size(), 3u) << Seen();
  EXPECT_EQ(FNotes.Notices[1].Text, told);
  EXPECT_EQ(FNotes.Notices[2].Kind, TNotifyKind::Error);
  EXPECT_EQ(FNotes.Notices[2].Text, u"任务存档已满（容量 3 个），请先删除不再需要的存档。"_s);
  ASSERT_EQ(Main().pg->count(), 1);
  EXPECT_TRUE(InstHasUnsavedChanges(*GInst));
  const std::string kept = Current();
  Elsewhere()->DeleteInst(KUser, KPassword, {}, u"丁"_s);
  FNotes.Clear();
  FNotes.Answer(TAskAnswer::Yes);
  Trigger(u"关闭当前任务"_s);
  ASSERT_EQ(FNotes.Notices.size(), 3u) << Seen();
  EXPECT_EQ(FNotes.Notices[1].Text, told);
  EXPECT_EQ(FNotes.Notices[2].Text, u"保存成功！"_s);
  EXPECT_EQ(Main().pg->count(), 0);
  EXPECT_TRUE(Stored(u"甲"_s) == kept) << "not the work stored";
  EXPECT_EQ(Archive(), (QStringList{u"甲"_s, u"丙"_s, u"乙"_s}));

  // A task the service named "甲(2)" beside a taken "甲" is stored again under the name
  // it marked, and the tab takes the name the service gives it.
  for (const QString &name : {u"丙"_s, u"乙"_s}) Elsewhere()->DeleteInst(KUser, KPassword, {}, name);
  StoreElsewhere(u"甲"_s);
  ASSERT_EQ(Archive(), (QStringList{u"甲(2)"_s, u"甲"_s}));
  Open(u"打开"_s, u"甲(2)"_s);
  Change();
  for (const QString &name : {u"甲(2)"_s, u"甲"_s}) Elsewhere()->DeleteInst(KUser, KPassword, {}, name);
  Trigger(u"保存"_s);
  EXPECT_EQ(FNotes.Texts(), (QStringList{u"任务存档“甲(2)”已不存在，可能已被删除。\n当前任务将以原名称重新保存为一个新的任务存档。"_s,
                                         u"保存成功！\n当前任务已存为“甲”。"_s}));
  EXPECT_EQ(GInst->FName, u"甲"_s);
  EXPECT_EQ(Main().pg->tabText(Main().pg->currentIndex()), GInst->Caption(GClientUser.存储位置));
  EXPECT_TRUE(Main().pg->tabText(Main().pg->currentIndex()).contains(u"甲"_s));
  EXPECT_FALSE(Main().pg->tabText(Main().pg->currentIndex()).contains(u"(2)"_s));
  EXPECT_EQ(Archive(), QStringList{u"甲"_s});
  EXPECT_TRUE(Stored(u"甲"_s) == Current()) << "not the work stored";
  for (const TInstInfo &i : Elsewhere()->QueryInstInfos(KUser, KPassword, {})) EXPECT_EQ(i.CTID_, GInst->FCTID);
}

// 删除当前任务 on a temporary adjustment is refused before the question, as saving and
// copying are; the adjustment stays open and the stored task stays.
TEST_F(ArchiveWork, ATemporaryAdjustmentRefusesToBeDeleted) {
  StoreElsewhere(u"甲"_s);
  Start();
  Open(u"临时调整"_s, u"甲"_s);
  ASSERT_EQ(Main().pg->count(), 1) << Seen();
  ASSERT_TRUE(GInst->IsLSTZ());
  for (const QString &command : {u"删除当前任务"_s, u"保存"_s}) {
    SCOPED_TRACE(command.toStdString());
    FNotes.Clear();
    Trigger(command);
    const TNotice n = FNotes.Single();
    EXPECT_EQ(n.Text, u"当前为临时调整，无法进行有关操作！"_s);
    EXPECT_FALSE(n.Buttons.has_value());
    EXPECT_EQ(Main().pg->count(), 1);
  }
  EXPECT_EQ(Archive(), QStringList{u"甲"_s});
}

}  // namespace archive_work_test
