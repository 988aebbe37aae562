// A timetabler's first day, through the program's own start-up and windows: a new base
// folder, the login to the local service inside the program, a task made by the wizard
// from the school's workbook (written by another program than ours), arranged, one lesson
// dragged and the drag undone, saved, closed, opened again, exported and printed. Every
// step checks what the user sees: no error box, the task's tab, the placed lessons.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <nlohmann/json.hpp>

#include "common/client_key.h"
#include "engine/placement/parket.h"
#include "model/inst.h"
#include "platform/single_instance.h"
#include "platform/xls_reader.h"
#include "service/local_service.h"
#include "setup/ui/new_task_dialog.h"
#include "setup/ui/button_edit.h"
#include "shell/client_settings.h"
#include "shell/inst_dialog.h"
#include "shell/login_dialog.h"
#include "shell/main_form.h"
#include "shell/main_routines.h"
#include "shell/service_client.h"
#include "shell/startup.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/main_window_commands.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "workspace/cbtr_select1.h"
#include "workspace/individual_chart.h"
#include "workspace/studio_form.h"
#include "workspace/studio_tab.h"
#include "workspace/task_op_guider.h"

using namespace Qt::StringLiterals;

namespace end_to_end_test {
namespace {

const QString KBook = u"初中上4下3周六周日双休.xls"_s;
const QString KTask = u"初中上4下3周六周日双休"_s;

std::string Placements() { return GInst->SaveToJosn_PattsParkets().dump(); }

size_t Placed() { return GInst->FSettledParkets.size(); }

// The file named in Qt's file dialog and the dialog's accept button pressed.
void ChooseFile(QFileDialog *files, const QString &path) {
  files->selectFile(path);
  static_cast<QDialog *>(files)->accept();
}

// Error and warning boxes of a step; questions and notices are part of the way.
QStringList Alarms(const TCapturingNotifier &notes) {
  QStringList r;
  for (const TNotice &n : notes.Notices)
    if (n.Kind == TNotifyKind::Error || n.Kind == TNotifyKind::Warning) r << n.Caption + u": "_s + n.Text;
  return r;
}

class EndToEnd : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FBase = FDir.path() + u"/学校/"_s;
    // The school's account, made by its administrator (scripts/run.sh or zo-service --add-user).
    TLocalServiceOptions admin;
    admin.DataFolder = FBase + u"service-data"_s;
    admin.ClientKey = DefaultClientKey();
    QString error;
    ASSERT_TRUE(TLocalService(admin).AddAccount(TNewAccount{u"jiaowu"_s, u"kebiao2026"_s, {}, 20, false}, error))
        << error.toStdString();
  }
  void TearDown() override {
    FOut.MainForm.reset();
    FOut.InstanceLock.reset();
    CloseClientSettings();
    SetServiceAddress({});
  }

  TMainForm &Main() { return *FOut.MainForm; }
  void Trigger(const QString &caption) { TriggerCommand(Main(), caption); }
  // What a step left on screen, for the failure message.
  std::string Seen() const { return FNotes.Texts().join(u" | "_s).toStdString(); }

  QTemporaryDir FDir;
  QString FBase;
  TCapturingNotifier FNotes;
  TStartupOutcome FOut;
};

TEST_F(EndToEnd, ATimetablerBuildsArrangesStoresExportsAndPrintsATask) {
  // Start-up, as zopk --base DIR runs it, beside the program as built.
  TStartupOptions o;
  o.ExeFile = QString::fromUtf8(ZO_ZOPK_EXE);
  o.BaseFolder = FBase;
  o.LockFolder = FDir.path() + u"/locks"_s;
  WhenModal<TfmLogin2022>([](TfmLogin2022 *login) {
    login->TabPager->setCurrentIndex(1);  // 帐号
    FocusOn(login->edUserCode);
    QTest::keyClicks(login->edUserCode, u"jiaowu"_s);
    FocusOn(login->edPassword);
    QTest::keyClicks(login->edPassword, u"kebiao2026"_s);
    QTest::mouseClick(login->btnOK, Qt::LeftButton);
  });
  FOut = RunStartupSequence(o);
  ASSERT_TRUE(FOut.Started) << Seen();
  ASSERT_TRUE(Main().isVisible());
  EXPECT_TRUE(QFile::exists(FBase + u"zopk.culi"_s));
  EXPECT_TRUE(Alarms(FNotes).isEmpty()) << Seen();
  EXPECT_EQ(Main().pg->count(), 0);
  EXPECT_FALSE(Main().FindCommand(u"自动排课"_s)->isEnabled());

  // The wizard: the workbook chosen in Qt's file dialog, imported, the task created.
  const QString book = QString::fromUtf8(ZO_APP_FIXTURES) + u'/' + KBook;
  WhenModal<TfmNewTask>([&](TfmNewTask *wizard) {
    WhenModal<QFileDialog>([&](QFileDialog *files) {
      ChooseFile(files, book);
    });
    wizard->edXLSFile->Button()->trigger();
    EXPECT_EQ(wizard->edXlsSheet->currentText(), u"总体规划"_s);
    QTest::mouseClick(wizard->BtnImport, Qt::LeftButton);
    QTest::mouseClick(wizard->BtnOK, Qt::LeftButton);
    if (wizard->isVisible()) {
      ADD_FAILURE() << "the wizard did not create the task: " << Seen();
      wizard->reject();
    }
  });
  Trigger(u"新建"_s);
  EXPECT_TRUE(Alarms(FNotes).isEmpty()) << Seen();
  ASSERT_EQ(Main().pg->count(), 1) << Seen();
  ASSERT_NE(GInst, nullptr);
  EXPECT_EQ(GInst->FName, KTask);
  EXPECT_TRUE(Main().pg->tabText(0).contains(KTask)) << Main().pg->tabText(0).toStdString();
  EXPECT_EQ(GInst->FBans.size(), 6u);
  EXPECT_EQ(GInst->FTeachers.size(), 14u);
  const size_t pieces = GInst->FParkets.size();
  ASSERT_GT(pieces, 100u);

  // Arranged from the tool bar: every lesson placed.
  FNotes.Clear();
  Trigger(u"自动排课"_s);
  EXPECT_TRUE(Alarms(FNotes).isEmpty()) << Seen();
  EXPECT_EQ(Placed(), pieces);
  EXPECT_TRUE(Main().isEnabled());
  const std::string arranged = Placements();

  // A class timetable; one lesson dragged to a cell the engine accepts, then undone.
  WhenModal<TFMCBTRSelect1>([](TFMCBTRSelect1 *picker) {
    auto *list = picker->findChild<QListWidget *>();
    ASSERT_NE(list, nullptr);
    list->setCurrentRow(0);
    QTest::mouseClick(picker->findChild<QPushButton *>(u"btnOK"_s), Qt::LeftButton);
  });
  Trigger(u"班级分课表.."_s);
  auto *chart = dynamic_cast<分表::TScrb *>(GStudioTab->StudioForm()->F分表Scrb);
  ASSERT_NE(chart, nullptr);
  分表::TPic *source = nullptr;
  for (分表::TPic *p : chart->Pics())
    if (TParketBanHour *b = p->Bellet(); b && !b->FParket->FFixed) source = p;
  ASSERT_NE(source, nullptr);
  const QPoint from = source->rect().center();
  QTest::mousePress(source, Qt::LeftButton, {}, from);
  QTest::mouseMove(source, from + QPoint(QApplication::startDragDistance() + 2, 0));
  分表::TPic *target = nullptr;
  for (分表::TPic *p : chart->Pics())
    if (p != source && chart->AcceptsDrop(p)) target = p;
  ASSERT_NE(target, nullptr) << "no cell accepts the lesson";
  const QPoint at = target->mapTo(source->window(), target->rect().center()) - source->mapTo(source->window(), QPoint());
  QTest::mouseMove(source, at);
  QTest::mouseRelease(source, Qt::LeftButton, {}, at);
  QApplication::processEvents();
  EXPECT_TRUE(Alarms(FNotes).isEmpty()) << Seen();
  ASSERT_FALSE(GStudioTab->OpGuider().Operations().empty());
  EXPECT_EQ(GStudioTab->OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo课子个别手动);
  EXPECT_NE(Placements(), arranged);
  EXPECT_EQ(Placed(), pieces);
  QTest::mouseClick(GStudioTab->StudioForm()->btnBack, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(Placements(), arranged);

  // Saved, closed, opened again from storage: the same placements.
  FNotes.Clear();
  Trigger(u"保存"_s);
  EXPECT_EQ(FNotes.Texts(), QStringList{u"保存成功！"_s});
  Trigger(u"关闭当前任务"_s);
  EXPECT_EQ(Main().pg->count(), 0);
  EXPECT_FALSE(Main().FindCommand(u"自动排课"_s)->isEnabled());
  FNotes.Clear();
  WhenModal<TfmInstDialog>([](TfmInstDialog *chooser) {
    ASSERT_EQ(chooser->lv->topLevelItemCount(), 1);
    QTreeWidgetItem *task = chooser->lv->topLevelItem(0);
    QTest::mouseClick(chooser->lv->viewport(), Qt::LeftButton, {}, chooser->lv->visualItemRect(task).center());
    QTest::mouseClick(chooser->btnOK, Qt::LeftButton);
  });
  Trigger(u"打开"_s);
  EXPECT_TRUE(Alarms(FNotes).isEmpty()) << Seen();
  ASSERT_EQ(Main().pg->count(), 1);
  EXPECT_EQ(GInst->FName, KTask);
  EXPECT_EQ(Placements(), arranged);
  EXPECT_EQ(Placed(), pieces);
  EXPECT_TRUE(Main().FindCommand(u"自动排课"_s)->isEnabled());

  // Exported as an Excel 97 workbook, named in Qt's save dialog, read back by our reader.
  const QString xls = FDir.path() + u"/课表.xls"_s;
  QStringList opened;
  MainRoutines().OpenUrl = [&](const QString &url) { opened << url; };  // the desktop's viewer
  WhenModal<QFileDialog>([&](QFileDialog *files) {
    ChooseFile(files, xls);
  });
  FNotes.Clear();
  Trigger(u"导出"_s);
  EXPECT_TRUE(Alarms(FNotes).isEmpty()) << Seen();
  const TXlsOpenResult read = TXlsWorkbook::Open(xls);
  ASSERT_TRUE(read.Ok()) << read.Error.toStdString();
  EXPECT_GE(read.Book->Sheets().size(), 2u);
  EXPECT_EQ(opened, QStringList{QUrl::fromLocalFile(xls).toString()});

  // Printed from the preview to a PDF file: every class on its page.
  const QString pdf = FDir.path() + u"/班级课表.pdf"_s;
  WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *preview) {
    // 打印 in the preview opens the print dialog: the printer "Print to File (PDF)", the
    // file named in its output field, then 打印.
    WhenModal<QPrintDialog>([&](QPrintDialog *print) {
      auto *printers = print->findChild<QComboBox *>(u"printers"_s);
      ASSERT_NE(printers, nullptr);
      const int toFile = printers->findText(QCoreApplication::translate("QPrintDialog", "Print to File (PDF)"));
      ASSERT_GE(toFile, 0);
      printers->setCurrentIndex(toFile);
      auto *file = print->findChild<QLineEdit *>(u"filename"_s);
      ASSERT_NE(file, nullptr);
      file->setText(pdf);
      auto *buttons = print->findChild<QDialogButtonBox *>();
      ASSERT_NE(buttons, nullptr);
      QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
    });
    const QString printText = QCoreApplication::translate("QPrintPreviewDialog", "Print");
    for (QAction *a : preview->findChildren<QAction *>())
      if (a->text() == printText) {
        a->trigger();
        break;
      }
    if (preview->isVisible()) {
      ADD_FAILURE() << "the preview did not print";
      preview->reject();
    }
  });
  Trigger(u"班级课表（所有）"_s);
  EXPECT_TRUE(Alarms(FNotes).isEmpty()) << Seen();
  ASSERT_TRUE(QFile::exists(pdf));
  QProcess text;
  text.start(u"pdftotext"_s, {pdf, u"-"_s});
  ASSERT_TRUE(text.waitForFinished(30000));
  const QString printed = QString::fromUtf8(text.readAllStandardOutput());
  for (const QString &ban : {u"初一1班"_s, u"初二3班"_s}) EXPECT_TRUE(printed.contains(ban)) << ban.toStdString();

  Main().close();
}

}  // namespace
}  // namespace end_to_end_test
