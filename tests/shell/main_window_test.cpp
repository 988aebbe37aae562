// The main window's commands: settings commands recorded with their operation codes,
// the routing of the menus and tool buttons, saving a local task, closing with the save
// questions, the export command and the web addresses it opens.
#include <stdexcept>
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "engine/placement/parket.h"
#include "model/rule_settings.h"
#include "model/task_payload.h"
#include "output/exports.h"
#include "setup/ui/new_task_storage.h"
#include "shell/client_globals.h"
#include "shell/inst_dialog.h"
#include "shell/native_name_dialog.h"
#include "shell/service_client.h"
#include "common/client_key.h"
#include "service/local_service.h"
#include "shell/main_routines.h"
#include "shell/task_storage.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/main_window_commands.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tests/workspace/studio_fixture.h"

using namespace Qt::StringLiterals;

namespace main_window_test {

// The open task is named small, marked as stored locally (地) and starts unmodified. Tests replace
// routines so that commands report a call instead of opening dialogs, and FNotes answers the
// questions a command puts. GClientUser and the login globals are not reset by TearDown, so a test
// that sets them has to clear them itself.
class MainWindowTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FSavedBase = GBaseFolder;
    GBaseFolder = FDir.path() + u"/"_s;
    // Local tasks live in this folder. Without it a save fails, which two tests below use by
    // removing it.
    QDir(GBaseFolder).mkpath(u"datas"_s);
    FFix = std::make_unique<TStudioFixture>();
    GInst->FName = u"small"_s;
    GInst->F存储位置 = u'地';
    // Sets the state that InstHasUnsavedChanges compares with, so the task counts as unmodified
    // until something such as EditTask changes the document.
    GInst->SaveToJosn(true);  // as if just opened
  }
  void TearDown() override {
    FFix.reset();
    GBaseFolder = FSavedBase;
    GClosing = false;
  }
  void Trigger(const QString &caption) {
    QAction *a = FFix->Main().FindCommand(caption);
    ASSERT_NE(a, nullptr) << caption.toStdString();
    // Qt ignores a trigger on an action that was disabled, so a test that sees the command run
    // also shows that it was enabled.
    a->trigger();
  }
  // A change of the task document, as a settings dialog makes it.
  static void EditTask() { GInst->Set节次起止时间标签ArrayBySS(u"8:00-8:45"_s); }

  QTemporaryDir FDir;
  QString FSavedBase;
  TRoutinesScope FRoutines;
  TCapturingNotifier FNotes;
  std::unique_ptr<TStudioFixture> FFix;
};

TEST_F(MainWindowTest, SettingsCommandsRecordTheirCodeOnlyWhenTheTaskChanged) {
  const QStringList captions = SettingsCommandCaptions();
  int reached = -1;
  bool change = false;
  // One routine per operation code from 0 to 20. code is captured by value, because the loop
  // variable is gone when the routine runs; reached and change are shared with the test through
  // references.
  for (int code = 0; code <= 20; ++code)
    MainRoutines().Settings[static_cast<size_t>(code)] = [&reached, &change, code](QWidget *) {
      reached = code;
      // The text differs from code to code, 1:00-1:45 for code 0 up to 21:00-21:45 for code 20, so
      // every call really alters the document left by the one before.
      if (change) GInst->Set节次起止时间标签ArrayBySS(u"%1:00-%1:45"_s.arg(code + 1));
    };
  TTaskOpGuider &history = FFix->Tab().OpGuider();
  for (int code = 0; code <= 20; ++code) {
    SCOPED_TRACE(captions[code].toStdString());
    const size_t before = history.Operations().size();
    change = false;
    Trigger(captions[code]);
    EXPECT_EQ(reached, code);
    // The routine ran but changed nothing, so no step may be added to the undo history; the second
    // trigger changes the label text and must add exactly one.
    EXPECT_EQ(history.Operations().size(), before);
    change = true;
    Trigger(captions[code]);
    ASSERT_EQ(history.Operations().size(), before + 1);
    const TTaskOperation &op = history.Operations().back();
    EXPECT_EQ(op.TaskOPKind, TTaskOPKind::tozo数维);
    EXPECT_EQ(static_cast<int>(std::get<TTaskOPChange_数维>(op.Change).数维项目), code);
    EXPECT_TRUE(FFix->Tab().Masked());
  }
  // The tool button reaches the rule settings too.
  reached = -1;
  // The loop has left reached at 20, the very value expected here, so without the reset above the
  // check would prove nothing.
  Trigger(u"优化调节"_s);
  EXPECT_EQ(reached, 20);
  EXPECT_TRUE(FNotes.Notices.empty());
}

TEST_F(MainWindowTest, CommandsReachTheirRoutines) {
  QStringList reached;
  TMainRoutines &R = MainRoutines();
  auto note = [&reached](const QString &s) { reached << s; };
  R.InstSetting = [&](QWidget *) { note(u"InstSetting"_s); };
  R.NoRunTimes = [&](QWidget *) { note(u"NoRunTimes"_s); };
  R.FreeBusyTeacherQuery = [&](QWidget *, bool busy) { note(busy ? u"Busy"_s : u"Free"_s); };
  R.TeacherLessonStats = [&](QWidget *) { note(u"Stats"_s); };
  R.TeacherDayCounts = [&](QWidget *) { note(u"DayCounts"_s); };
  R.TeacherPeriodCounts = [&](QWidget *) { note(u"PeriodCounts"_s); };
  // A false flag would be noted as ? and fail the row, so this checks the argument along with the
  // call. Free and Busy above share one routine in the same way and are told apart by the flag.
  R.AllBanTimetables = [&](QWidget *, bool w) { note(w ? u"AllBan"_s : u"?"_s); };
  R.PickedBanTimetables = [&](QWidget *, bool) { note(u"PickedBan"_s); };
  R.AllTeacherTimetables = [&](QWidget *, bool) { note(u"AllTeacher"_s); };
  R.PickedTeacherTimetables = [&](QWidget *, bool) { note(u"PickedTeacher"_s); };
  R.XLSExportOption = [&](QWidget *) { note(u"XLS"_s); };
  R.ArchiveFullPolicy = [&](QWidget *) { note(u"Policy"_s); };
  R.Storages = [&](QWidget *) { note(u"Storages"_s); };
  R.About = [&](QWidget *) { note(u"About"_s); };
  // Returning false means the choice was cancelled, so the command ends here and no piece is
  // moved.
  R.PickParketsToArrange = [&](QWidget *, std::vector<TParket *> &, bool &) { note(u"PickArrange"_s); return false; };
  R.PickParketsToUnarrange = [&](QWidget *, std::vector<TParket *> &) { note(u"PickUnarrange"_s); return false; };
  R.NewTaskWizard = [&](QWidget *, std::unique_ptr<TInst> &, bool &) { note(u"Wizard"_s); return false; };
  const std::pair<QString, QString> table[] = {
      {u"任务基本信息"_s, u"InstSetting"_s},       {u"指定时间不排节连课"_s, u"NoRunTimes"_s},
      {u"空课教师查询"_s, u"Free"_s},             {u"有课教师查询"_s, u"Busy"_s},
      {u"教师课时综合统计"_s, u"Stats"_s},        {u"教师各日课时分布"_s, u"DayCounts"_s},
      {u"教师各时课时分布"_s, u"PeriodCounts"_s}, {u"班级课表（所有）"_s, u"AllBan"_s},
      {u"班级课表（选择..）"_s, u"PickedBan"_s},  {u"教师课表(所有)"_s, u"AllTeacher"_s},
      {u"教师课表（选择..）"_s, u"PickedTeacher"_s}, {u"课表输出是否包含教师"_s, u"XLS"_s},
      {u"任务存档存满处理方式"_s, u"Policy"_s},  {u"排课存档管理"_s, u"Storages"_s},
      {u"关于"_s, u"About"_s},
      {u"自动排课（任意班级,自定义方式）"_s, u"PickArrange"_s},
      {u"撤销排课（任意班级,自定义方式）"_s, u"PickUnarrange"_s},
      {u"新建排课(Excel一键导入)"_s, u"Wizard"_s}, {u"新建"_s, u"Wizard"_s},
  };
  for (const auto &[caption, routine] : table) {
    SCOPED_TRACE(caption.toStdString());
    reached.clear();
    Trigger(caption);
    // Compares the whole list, so a command that called a second routine or the right one twice
    // would fail too.
    EXPECT_EQ(reached, QStringList{routine});
  }
}

TEST_F(MainWindowTest, CommandsThatNeedATaskSayWhenNoneIsOpen) {
  bool reached = false;
  MainRoutines().TeacherLessonStats = [&](QWidget *) { reached = true; };
  FFix->Main().CloseAllInstTabs();
  Trigger(u"教师课时综合统计"_s);
  Trigger(u"保存"_s);
  EXPECT_FALSE(reached);
  // One notice for each of the two commands; the routine behind the first was not reached.
  EXPECT_EQ(FNotes.Texts(), (QStringList{u"当前没有任务实例！"_s, u"当前没有任务实例！"_s}));
}

TEST_F(MainWindowTest, SaveWritesTheLocalFileAndClearsTheModifiedFlag) {
  EditTask();
  ASSERT_TRUE(InstHasUnsavedChanges(*GInst));
  Trigger(u"保存"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"保存成功！"_s});
  nlohmann::ordered_json jo;
  QString error;
  ASSERT_TRUE(LoadZipJsonFile(GBaseFolder + u"datas/small.jsz"_s, jo, error)) << error.toStdString();
  EXPECT_EQ(jo.dump(), GInst->SaveToJosn(false).dump());
  EXPECT_FALSE(InstHasUnsavedChanges(*GInst));
}

TEST_F(MainWindowTest, ASavedLocalTaskOpensAgainUnchanged) {
  EditTask();
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, false));
  const std::string saved = GInst->SaveToJosn(false).dump();
  FFix->Main().CloseAllInstTabs();
  ASSERT_EQ(FFix->Main().pg->count(), 0);
  FNotes.Clear();
  EXPECT_FALSE(FFix->Main().OpenStoredInst(u'地', u"missing"_s, u"1"_s, true, u"打开任务"_s));
  EXPECT_EQ(FFix->Main().pg->count(), 0);
  EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Error);
  FNotes.Clear();
  ASSERT_TRUE(FFix->Main().OpenStoredInst(u'地', u"small"_s, u"1"_s, true, u"打开任务"_s));
  ASSERT_EQ(FFix->Main().pg->count(), 1);
  EXPECT_EQ(GInst->SaveToJosn(false).dump(), saved);
  EXPECT_EQ(GInst->F存储位置, u'地');
  EXPECT_FALSE(InstHasUnsavedChanges(*GInst));
}

// A task file that an earlier version saved with pieces of a kind its calendar has no
// periods of opens without them, and the user is told whose they were.
TEST_F(MainWindowTest, PiecesOfAKindWithoutPeriodsAreLeftOutOnOpenWithAWarning) {
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, false));
  const QString file = GBaseFolder + u"datas/small.jsz"_s;
  nlohmann::ordered_json doc;
  QString error;
  ASSERT_TRUE(LoadZipJsonFile(file, doc, error)) << error.toStdString();
  // Taken before the document is altered. The last check expects the opened task to equal this
  // text, so opening must drop the added pieces and also the raised count of the item.
  const std::string saved = doc.dump();
  size_t item = 0;
  // Finds the Chinese lesson of the first class. Running off the end leaves item equal to the
  // size, which the ASSERT below catches before item is used as an index.
  while (item < doc["Elems"].size() && !(doc["Elems"][item]["Coursub"] == "语文" && doc["Elems"][item]["Bans"] == "高一1班"))
    ++item;
  ASSERT_LT(item, doc["Elems"].size());
  doc["Elems"][item]["早课节数"] = "2";
  // The definition names the item by its index, so item 3 would give 3-1. The two entries in ~,~
  // are the two pieces that the warning counts as 2 个.
  doc["Patts"].push_back({{"Q", "早"}, {"def", std::to_string(item) + "-1"}, {"Parkets", "~,~"}});
  {
    // The block closes the file before the task is opened again; otherwise written bytes might
    // still be in the buffer.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(JsonToZipAttachment(doc));
  }
  FFix->Main().CloseAllInstTabs();
  FNotes.Clear();
  ASSERT_TRUE(FFix->Main().OpenStoredInst(u'地', u"small"_s, u"1"_s, true, u"打开任务"_s))
      << FNotes.Texts().join(u'|').toStdString();
  const TNotice n = FNotes.Single();
  EXPECT_EQ(n.Kind, TNotifyKind::Warning);
  EXPECT_TRUE(n.Text.endsWith(u"：\n语文(高一1班)的早课单节课 2 个"_s)) << n.Text.toStdString();
  EXPECT_EQ(GInst->SaveToJosn(false).dump(), saved);
}

// A new task takes "(2)" beside a taken name; the program then saves and opens it by that
// name like any other.
TEST_F(MainWindowTest, ATaskNamedBesideATakenOneSavesAndOpensAgain) {
  // The stored file makes the name small taken, which is what brings UniqueLocalTaskName to
  // small(2).
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(false, false, false));
  GInst->FName = UniqueLocalTaskName(GBaseFolder + u"datas"_s, u"small"_s);
  ASSERT_EQ(GInst->FName, u"small(2)"_s);
  EditTask();
  FNotes.Clear();
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, false)) << FNotes.Texts().join(u'|').toStdString();
  const std::string saved = GInst->SaveToJosn(false).dump();
  FFix->Main().CloseAllInstTabs();
  ASSERT_TRUE(FFix->Main().OpenStoredInst(u'地', u"small(2)"_s, u"2"_s, true, u"打开任务"_s))
      << FNotes.Texts().join(u'|').toStdString();
  EXPECT_EQ(GInst->SaveToJosn(false).dump(), saved);
}

// The tool button "自动排课" is the menu's "全体自动排课": offered exactly when a task is
// open, also after the last tab was closed and a task opened again.
TEST_F(MainWindowTest, TheArrangeButtonFollowsTheArrangeCommand) {
  QAction *menu = FFix->Main().FindCommand(u"全体自动排课"_s);
  QAction *button = FFix->Main().FindCommand(u"自动排课"_s);
  ASSERT_TRUE(menu && button);
  auto expectBoth = [&](bool enabled, const char *when) {
    EXPECT_EQ(menu->isEnabled(), enabled) << when;
    EXPECT_EQ(button->isEnabled(), enabled) << when;
  };
  expectBoth(true, "a task open");
  // Saved first, so that closing the task asks no question.
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, false));
  Trigger(u"关闭当前任务"_s);
  ASSERT_EQ(FFix->Main().pg->count(), 0);
  expectBoth(false, "no task open");
  ASSERT_TRUE(FFix->Main().OpenStoredInst(u'地', u"small"_s, u"1"_s, true, u"打开任务"_s));
  expectBoth(true, "opened again");
}

TEST_F(MainWindowTest, OpenChoosesALocalTaskByItsName) {
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(false, false, false));
  ASSERT_TRUE(QFile::copy(GBaseFolder + u"datas/small.jsz"_s, GBaseFolder + u"datas/other.jsz"_s));
  QFile(GBaseFolder + u"datas/notes.txt"_s).open(QIODevice::WriteOnly);
  GClientUser.存储位置 = u'地';
  FNotes.Clear();
  DriveModal([&] { Trigger(u"打开任务"_s); },
             [&](QDialog *dlg) {
               auto *chooser = static_cast<TfmInstDialog *>(dlg);
               EXPECT_EQ(chooser->lbTopic->text(), u"选择要打开的排课实例"_s);
               ASSERT_EQ(chooser->lv->topLevelItemCount(), 2);  // only task files are listed
               struct TCase {
                 QString Text;
                 QString Notice;
               };
               // Both refusals keep the chooser open. SMALL names the task already in a tab, which
               // shows that names are matched without regard to case; Other then selects other.jsz
               // in the same way.
               for (const TCase &c : {TCase{u"nothing"_s, u"请正确选择要打开的任务!"_s},
                                      TCase{u"SMALL"_s, u"任务已加载,请不要重复打开!"_s}}) {
                 FNotes.Clear();
                 chooser->edInstName->setText(c.Text);
                 chooser->btnOK->click();
                 EXPECT_TRUE(dlg->isVisible()) << c.Text.toStdString();
                 EXPECT_EQ(FNotes.Texts(), QStringList{c.Notice});
               }
               chooser->edInstName->setText(u"Other"_s);
               chooser->btnOK->click();
             });
  ASSERT_EQ(FFix->Main().pg->count(), 2);
  EXPECT_EQ(GInst->FName, u"other"_s);
  EXPECT_EQ(GInst->F存储位置, u'地');
  EXPECT_FALSE(InstHasUnsavedChanges(*GInst));
  GClientUser = TClientUser();
}

TEST_F(MainWindowTest, TempAdjustOpensAnUnsavedCopyOfTheStoredTask) {
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(false, false, false));
  FFix->Main().CloseAllInstTabs();
  GClientUser.存储位置 = u'地';
  DriveModal([&] { Trigger(u"临时调整"_s); },
             [&](QDialog *dlg) {
               auto *chooser = static_cast<TfmInstDialog *>(dlg);
               EXPECT_EQ(chooser->lbTopic->text(), u"选择要临时调整的排课实例"_s);
               chooser->edInstName->setText(u"small"_s);
               chooser->btnOK->click();
             });
  ASSERT_EQ(FFix->Main().pg->count(), 1);
  EXPECT_EQ(GInst->FName, u"临时调整~small"_s);
  EXPECT_TRUE(GInst->IsLSTZ());
  // An edit would mark an ordinary task as modified; a temporary adjustment is exempt. Saving it
  // must then bring some notice other than the one of success.
  EditTask();
  EXPECT_FALSE(InstHasUnsavedChanges(*GInst));  // never asked about on closing
  FNotes.Clear();
  Trigger(u"保存"_s);
  EXPECT_FALSE(FNotes.Notices.empty());
  EXPECT_FALSE(FNotes.Texts().contains(u"保存成功！"_s));
  GClientUser = TClientUser();
}

TEST_F(MainWindowTest, DeleteRemovesTheLocalFileAndClosesTheTab) {
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(false, false, false));
  const QString path = GBaseFolder + u"datas/small.jsz"_s;
  FNotes.Clear();
  FNotes.Answer(TAskAnswer::No);
  // The same command is run twice. No leaves the file and the tab, Yes removes both.
  Trigger(u"删除当前任务"_s);
  EXPECT_TRUE(QFile::exists(path));
  EXPECT_EQ(FFix->Main().pg->count(), 1);
  FNotes.Answer(TAskAnswer::Yes);
  Trigger(u"删除当前任务"_s);
  EXPECT_FALSE(QFile::exists(path));
  EXPECT_EQ(FFix->Main().pg->count(), 0);
}

TEST_F(MainWindowTest, DeleteRefusesATaskWithoutStorage) {
  // A blank stands for no storage place. Yes is answered beforehand in case the command asks
  // first, and the refusal is read as the last notice.
  GInst->F存储位置 = u' ';
  FNotes.Answer(TAskAnswer::Yes);
  Trigger(u"删除当前任务"_s);
  EXPECT_EQ(FNotes.Texts().back(), u"当前任务没有存储位置，没有可删除的存档！"_s);
  EXPECT_EQ(FFix->Main().pg->count(), 1);
}

TEST_F(MainWindowTest, CopyMakesANewLocalFileFromTheStoredTask) {
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(false, false, false));
  const QString to = GBaseFolder + u"datas/copy2.jsz"_s;
  auto copyAs = [&](const QString &name) {
    // Clearing first matters on the second run, whose check expects a single notice. The dialog
    // gets the new name and OK; the copying happens as the command goes on after it.
    FNotes.Clear();
    DriveModal([&] { Trigger(u"复制备份为"_s); },
               [&](QDialog *dlg) {
                 auto *getor = static_cast<TfmStrNativeGetor *>(dlg);
                 EXPECT_EQ(getor->lblTopic->text(), u"请输入复制转存之后的任务名称"_s);
                 getor->edStr->setText(name);
                 getor->btnOK->click();
               });
  };
  copyAs(u"copy2"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"当前任务已成功复制转存！"_s});
  QFile a(GBaseFolder + u"datas/small.jsz"_s), b(to);
  ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
  // The copy is taken from the stored file, so both files must agree byte for byte.
  EXPECT_EQ(a.readAll(), b.readAll());
  copyAs(u"copy2"_s);  // an existing task is never overwritten
  ASSERT_EQ(FNotes.Notices.size(), 1u);
  EXPECT_EQ(FNotes.Notices[0].Kind, TNotifyKind::Error);
}

TEST_F(MainWindowTest, OnlineTasksAreListedCopiedAndDeleted) {
  const QString data = GBaseFolder + u"service-data"_s;
  // An empty address with a data folder selects the service inside the program. The admin object
  // below opens the same folder to add the account that the globals then log in with.
  SetServiceAddress(TServiceAddress{QString(), data});
  TLocalServiceOptions o;
  o.DataFolder = data;
  o.ClientKey = DefaultClientKey();
  auto admin = std::make_unique<TLocalService>(o);
  QString error;
  ASSERT_TRUE(admin->AddAccount(TNewAccount{u"u1"_s, u"pw"_s, QString(), 20, false}, error)) << error.toStdString();
  GUserCode = u"u1"_s;
  GPassword = u"pw"_s;
  GClientIPCity = u"本机"_s;
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(false, false, false));  // the local file
  QString answer;
  ASSERT_TRUE(GetISr()->NewInst(GUserCode, GPassword, GClientIPCity, u"small"_s, true, u"新建"_s,
                                JsonToZipAttachment(GInst->SaveToJosn(false)), answer))
      << answer.toStdString();
  // The open task now counts as the online one, though a local file of the same name exists too.
  // The copy and delete that follow must therefore act on the service and leave the datas folder
  // alone.
  GInst->F存储位置 = u'网';
  FNotes.Clear();
  DriveModal([&] { Trigger(u"复制备份为"_s); },
             [&](QDialog *dlg) {
               static_cast<TfmStrNativeGetor *>(dlg)->edStr->setText(u"copy2"_s);
               static_cast<TfmStrNativeGetor *>(dlg)->btnOK->click();
             });
  EXPECT_EQ(FNotes.Texts(), QStringList{u"当前任务已成功复制转存！"_s});
  EXPECT_FALSE(QFile::exists(GBaseFolder + u"datas/copy2.jsz"_s));
  // ☉ collects both places and puts the place in front of the name. The two online entries and the
  // local file give three names; they are sorted because this test does not check their order.
  std::vector<TInstXInfo> infos = CollectInstXInfos(u'☉');
  QStringList names;
  for (const TInstXInfo &i : infos) names << i.XName;
  names.sort();
  EXPECT_EQ(names, (QStringList{u"【云上】copy2"_s, u"【云上】small"_s, u"【本地】small"_s}));
  FNotes.Answer(TAskAnswer::Yes);
  Trigger(u"删除当前任务"_s);
  EXPECT_EQ(FFix->Main().pg->count(), 0);
  EXPECT_TRUE(QFile::exists(GBaseFolder + u"datas/small.jsz"_s));  // the online task only
  // Two online tasks less the deleted small leave copy2.
  EXPECT_EQ(CollectInstXInfos(u'网').size(), 1u);
  GClientUser.存储位置 = u'☉';  // the prefix names the place the chosen task is read from
  DriveModal([&] { Trigger(u"打开任务"_s); },
             [&](QDialog *dlg) {
               auto *chooser = static_cast<TfmInstDialog *>(dlg);
               chooser->edInstName->setText(u"【本地】small"_s);
               chooser->btnOK->click();
             });
  ASSERT_EQ(FFix->Main().pg->count(), 1);
  EXPECT_EQ(GInst->FName, u"small"_s);
  EXPECT_EQ(GInst->F存储位置, u'地');
  GClientUser = TClientUser();
  SetServiceAddress({});
  GUserCode.clear();
  GPassword.clear();
  GClientIPCity.clear();
}

TEST_F(MainWindowTest, StoredEntriesAreListedNewestFirst) {
  std::vector<TInstXInfo> infos{{u"1"_s, u"a"_s, QDateTime(QDate(2024, 1, 1), QTime(8, 0)), true},
                                {u"2"_s, u"b"_s, QDateTime(QDate(2025, 1, 1), QTime(8, 0)), false},
                                {u"3"_s, u"c"_s, QDateTime(QDate(2024, 6, 1), QTime(8, 0)), true}};
  // The dates are given out of order: the entry of 2025 comes first, the one of June 2024 second
  // and that of January 2024 last.
  std::sort(infos.begin(), infos.end(), TInstXInfoComparer());
  EXPECT_EQ(infos[0].XName, u"b"_s);
  EXPECT_EQ(infos[2].XName, u"a"_s);
}

TEST_F(MainWindowTest, AFailedSaveKeepsTheTaskModified) {
  // With the folder gone the file cannot be written. A save that cleared the modified flag before
  // the writing succeeded would fail the last check.
  QDir(GBaseFolder + u"datas"_s).removeRecursively();
  EditTask();
  EXPECT_FALSE(FFix->Main().TrySaveTheInst(true, true, true));
  ASSERT_EQ(FNotes.Notices.size(), 1u);
  EXPECT_EQ(FNotes.Notices[0].Kind, TNotifyKind::Error);
  EXPECT_TRUE(InstHasUnsavedChanges(*GInst));
}

TEST_F(MainWindowTest, SaveRefusesUnsafeNamesAndTasksWithoutStorage) {
  // A numbered ending does not rescue a bad name: (2) has nothing before it, and ..(2) and a/(2)
  // still hold dots or a slash. The last row has ten digits in the brackets and is refused too,
  // while small(2) is accepted in a test above.
  for (const QString &name : {u"../x"_s, u"a/b"_s, QString(), u"(2)"_s, u"..(2)"_s, u"a/(2)"_s, u"x(2)/(3)"_s,
                              u"x(1234567890)"_s}) {
    QString path, error;
    EXPECT_FALSE(LocalTaskFilePath(name, path, error)) << name.toStdString();
  }
  GInst->F存储位置 = u' ';
  EXPECT_FALSE(FFix->Main().TrySaveTheInst(false, false, false));
  EXPECT_EQ(FNotes.Single().Text, u"当前任务没有存储位置，无法保存！"_s);
}

TEST_F(MainWindowTest, ClosingAModifiedTabAsks) {
  EditTask();
  // Cancel keeps the tab and the changes; No closes without saving. The notices are not cleared
  // between, so the two at the end are one question per attempt.
  FNotes.Answer(TAskAnswer::Cancel);
  Trigger(u"关闭当前任务"_s);
  EXPECT_EQ(FFix->Main().pg->count(), 1);
  FNotes.Answer(TAskAnswer::No);
  Trigger(u"关闭当前任务"_s);
  EXPECT_EQ(FFix->Main().pg->count(), 0);
  EXPECT_EQ(FNotes.Notices.size(), 2u);
}

TEST_F(MainWindowTest, ClosingAnUnchangedTabAsksNothing) {
  Trigger(u"关闭当前任务"_s);
  EXPECT_EQ(FFix->Main().pg->count(), 0);
  EXPECT_TRUE(FNotes.Notices.empty());
}

TEST_F(MainWindowTest, QuitAskWithAFailingSaveStaysOnTheTask) {
  EditTask();
  // Makes the Yes below fail to save. The dialog must then stay on the same task, index 0, instead
  // of counting it as done, and Cancel makes FormCloseQuery return false so the program stays
  // open.
  QDir(GBaseFolder + u"datas"_s).removeRecursively();
  DriveModal([&] { EXPECT_FALSE(FFix->Main().FormCloseQuery()); },
             [](QDialog *dlg) {
               auto *ask = static_cast<TfmQuitAskToSave *>(dlg);
               EXPECT_FALSE(ask->btnNoAll->isVisible());  // the last (only) tab
               ask->btnYes->click();
               EXPECT_TRUE(dlg->isVisible());
               EXPECT_EQ(ask->FAskIndex, 0);
               ask->btnCancel->click();
             });
  EXPECT_TRUE(InstHasUnsavedChanges(*GInst));
  FNotes.Clear();
  // No gives up the changes, so the same modified task no longer keeps the program from closing.
  DriveModal([&] { EXPECT_TRUE(FFix->Main().FormCloseQuery()); },
             [](QDialog *dlg) { static_cast<TfmQuitAskToSave *>(dlg)->btnNo->click(); });
}

TEST_F(MainWindowTest, ExportFillsTheUserAndOpensTheFile) {
  GClientUser.School = u"S"_s;
  GClientUser.BrandInfo.NameCH = u"中"_s;
  GClientUser.EXP班表总详 = u"科"_s;
  TExportUser got;
  QString opened, picked;
  MainRoutines().PickSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &name,
                                        const QString &ext) {
    // The command hands over the name and the ending separately; joined with a dot they give
    // small_结果输出.xls.
    picked = name + u"."_s + ext;
    return GBaseFolder + picked;
  };
  MainRoutines().ExportTimetables = [&](QWidget *, const QString &, const TExportUser &u) {
    got = u;
    return true;
  };
  MainRoutines().OpenUrl = [&](const QString &url) { opened = url; };
  Trigger(u"导出"_s);
  EXPECT_EQ(picked, u"small_结果输出.xls"_s);
  EXPECT_EQ(got.School, u"S"_s);
  EXPECT_EQ(got.NameCH, u"中"_s);
  EXPECT_EQ(got.EXP班表总详, u"科"_s);
  // Of the two settings just the class one was changed above, so the teacher one keeps the value
  // it started with.
  EXPECT_EQ(got.EXP师表总详, u"科/班"_s);
  EXPECT_TRUE(opened.startsWith(u"file:"_s)) << opened.toStdString();
  GClientUser = TClientUser();
}

TEST_F(MainWindowTest, ExportAsksFirstWhenATeacherHasTwoLessonsAtOnce) {
  int exported = 0;
  MainRoutines().PickSaveFileName = [&](QWidget *, const QString &, const QString &, const QString &,
                                        const QString &) -> QString { return GBaseFolder + u"x.xls"_s; };
  MainRoutines().ExportTimetables = [&](QWidget *, const QString &, const TExportUser &) {
    ++exported;
    return false;
  };
  Trigger(u"导出"_s);  // nothing to ask
  EXPECT_EQ(exported, 1);
  EXPECT_TRUE(FNotes.Notices.empty());
  // The first export ran without a question. Now a teacher stands in two lessons at one time, and
  // the question comes before the routine: Cancel leaves the count at 1, while Yes, the scripted
  // answer for OK, brings it to 2.
  ASSERT_FALSE(DoubleBookATeacher().isEmpty());
  FNotes.Answer(TAskAnswer::Cancel);
  Trigger(u"导出"_s);
  EXPECT_EQ(exported, 1);
  const TNotice asked = FNotes.Single();
  EXPECT_EQ(asked.Text, u"少数教师同一时间多节课尚未调整，是否确定导出结果？"_s);
  EXPECT_EQ(asked.Buttons, TAskButtons::OkCancel);
  FNotes.Answer(TAskAnswer::Yes);
  Trigger(u"导出"_s);
  EXPECT_EQ(exported, 2);
}

TEST_F(MainWindowTest, OnlyWebAddressesAreOpened) {
  QStringList opened;
  MainRoutines().OpenUrl = [&](const QString &url) { opened << url; };
  // The two web addresses pass, with the scheme in either case. The file address, the bare path
  // and the script address are dropped without reaching OpenUrl.
  for (const QString &url : {u"https://example.org/help"_s, u"HTTP://example.org/"_s, u"file:///bin/sh"_s,
                             u"/usr/bin/xterm"_s, u"javascript:alert(1)"_s})
    FFix->Main().OpenWebPage(url);
  EXPECT_EQ(opened.size(), 2);
}

// The placements (patterns with their pieces) as the undo records keep them.
std::string Placements() { return GInst->SaveToJosn_PattsParkets().dump(); }
std::vector<TParket *> LockedPieces() {
  // Keeps the order of FParkets. The batch removal test compares this list with FSettledParkets as
  // a whole, so the order counts as well as the pieces. The pointers are borrowed from the task
  // and must not outlive it.
  std::vector<TParket *> r;
  for (TParket *p : GInst->FParkets)
    if (p->FFixed) r.push_back(p);
  return r;
}

// Tasks made by the wizard or read from a document carry the rule settings the runs read.
class MainWindowArrangeTest : public MainWindowTest {
protected:
  void SetUp() override {
    // Runs first because the settings are added to the task that the base fixture opens.
    MainWindowTest::SetUp();
    CreateDefaultRUSettings(*GInst);
  }
  // No failure and no warning: every piece found a place.
  void ExpectNoNotice() { EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u"|"_s).toStdString(); }
};

TEST_F(MainWindowArrangeTest, ArrangeSaveAndUndo) {
  ASSERT_TRUE(FFix->Main().TrySaveTheInst(true, true, false));
  FNotes.Clear();
  // Placements are compared as text before, after, undone and redone. The whole run is one step in
  // the history, so a single GoBack returns to this state and a single GoForward to the arranged
  // one, even with a save in between.
  const std::string before = Placements();
  TTaskOpGuider &history = FFix->Tab().OpGuider();
  const size_t ops = history.Operations().size();

  Trigger(u"全体自动排课"_s);
  ExpectNoNotice();
  EXPECT_TRUE(GInst->GetWaitingParkets().empty());
  ASSERT_EQ(history.Operations().size(), ops + 1);
  EXPECT_EQ(history.Operations().back().TaskOPKind, TTaskOPKind::tozo课子批量自动);
  EXPECT_TRUE(GInst->FThescened);
  EXPECT_TRUE(FFix->Main().isEnabled());
  const std::string arranged = Placements();
  const std::vector<TParket *> locked = LockedPieces();
  ASSERT_FALSE(locked.empty());
  for (const TParket *p : locked) EXPECT_TRUE(p->GetSettled());

  FNotes.Clear();
  Trigger(u"保存"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"保存成功！"_s});
  nlohmann::ordered_json jo;
  QString error;
  ASSERT_TRUE(LoadZipJsonFile(GBaseFolder + u"datas/small.jsz"_s, jo, error)) << error.toStdString();
  EXPECT_EQ(jo["Patts"].dump(), arranged);

  FFix->Tab().OpGuider().GoBack();
  EXPECT_EQ(Placements(), before);
  FFix->Tab().OpGuider().GoForward();
  EXPECT_EQ(Placements(), arranged);
}

// A run that fails after it has moved pieces (here: a fault after the first executed
// move) is reported, leaves the window usable and the scene open, and can be undone.
TEST_F(MainWindowArrangeTest, AFailedArrangementCanBeUndone) {
  const std::string before = Placements();
  GInst->FSOWAfterExecute = [] { throw std::runtime_error("injected fault after a move"); };
  Trigger(u"全体自动排课"_s);
  // Taken off again at once, or a later move of this task would hit the same fault.
  GInst->FSOWAfterExecute = nullptr;
  EXPECT_EQ(FNotes.Single().Text, u"操作失败，出现意外错误，请重新尝试！"_s);
  EXPECT_TRUE(FFix->Main().isEnabled());
  EXPECT_TRUE(GInst->FThescened);
  // Shows that pieces had moved before the fault; without a difference here the undo check at the
  // end would pass with nothing to undo.
  ASSERT_NE(Placements(), before);
  TTaskOpGuider &history = FFix->Tab().OpGuider();
  ASSERT_FALSE(history.Operations().empty());
  EXPECT_EQ(history.Operations().back().TaskOPKind, TTaskOPKind::tozo课子批量自动);
  history.GoBack();
  EXPECT_EQ(Placements(), before);
}

TEST_F(MainWindowArrangeTest, BatchRemovalTakesOffTheUnlockedPiecesWithUndo) {
  const std::string before = Placements();
  TTaskOpGuider &history = FFix->Tab().OpGuider();
  Trigger(u"全体撤销排课"_s);
  ExpectNoNotice();
  ASSERT_FALSE(history.Operations().empty());
  EXPECT_EQ(history.Operations().back().TaskOPKind, TTaskOPKind::tozo课子批量撤排);
  // Locked pieces stay where they are, so after the removal they are exactly the ones still
  // placed.
  EXPECT_EQ(GInst->FSettledParkets, LockedPieces());
  history.GoBack();
  EXPECT_EQ(Placements(), before);
}

TEST_F(MainWindowArrangeTest, TheCustomCommandsRunOverThePickedPieces) {
  TParket *piece = nullptr;
  // Ends with the last unlocked piece that has a place; a locked one would not do, as batch
  // removal leaves it.
  for (TParket *p : GInst->FSettledParkets)
    if (!p->FFixed) piece = p;
  ASSERT_NE(piece, nullptr);
  MainRoutines().PickParketsToUnarrange = [&](QWidget *, std::vector<TParket *> &picked) {
    picked = {piece};
    return true;
  };
  const size_t placed = GInst->FSettledParkets.size();
  Trigger(u"撤销排课（任意班级,自定义方式）"_s);
  EXPECT_FALSE(piece->GetSettled());
  EXPECT_EQ(GInst->FSettledParkets.size(), placed - 1);

  bool asked = false;
  MainRoutines().PickParketsToArrange = [&](QWidget *, std::vector<TParket *> &picked, bool &others) {
    asked = true;
    picked = {piece};
    others = false;
    return true;
  };
  Trigger(u"自动排课（任意班级,自定义方式）"_s);
  ExpectNoNotice();
  EXPECT_TRUE(asked);
  EXPECT_TRUE(piece->GetSettled());
  EXPECT_EQ(FFix->Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子批量自动);
}

TEST_F(MainWindowArrangeTest, TheWizardsImmediateArrangementPlacesTheNewTask) {
  TInst *made = nullptr;
  MainRoutines().NewTaskWizard = [&](QWidget *, std::unique_ptr<TInst> &inst, bool &arrangeNow) {
    inst = std::make_unique<TInst>();
    BuildSmallSchool(1, false);
    CreateDefaultRUSettings(*inst);
    inst->FLiving = true;
    // Kept as a bare pointer because ownership passes out of the routine with inst; it is compared
    // by address with GInst to see that the new task became the current one.
    made = inst.get();
    arrangeNow = true;
    return true;
  };
  Trigger(u"新建"_s);
  ASSERT_NE(made, nullptr);
  ASSERT_EQ(GInst, made);
  ExpectNoNotice();
  EXPECT_EQ(FFix->Main().pg->count(), 2);
  EXPECT_FALSE(GInst->FSettledParkets.empty());
  // Unlike the menu command, the arrangement that belongs to the creation of a task leaves no step
  // to undo.
  EXPECT_TRUE(GStudioTab->OpGuider().Operations().empty());
  EXPECT_TRUE(FFix->Main().isEnabled());
}

}  // namespace main_window_test
