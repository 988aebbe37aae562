// The main window's face after the login: brand titles, contacts, page buttons, the
// partner edition, the supervisor and hidden items, raw task documents, the welcome
// page's links and the window kept maximized.
#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QTest>
#include <nlohmann/json.hpp>

#include "model/task_document.h"
#include "setup/ui/small_dialogs.h"
#include "shell/client_globals.h"
#include "shell/login_support.h"
#include "shell/main_routines.h"
#include "shell/welcome_view.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tests/workspace/studio_fixture.h"

using namespace Qt::StringLiterals;

namespace main_form_test {

// Tests run on the main window and the open task of TStudioFixture. The base folder and the
// routine table are program-wide, so SetUp saves them before changing anything and TearDown puts
// them back; the brand, user and contact globals are reset to their defaults.
class MainWindowFormTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    FSavedBase = GBaseFolder;
    GBaseFolder = FDir.path() + u"/"_s;
    FSavedRoutines = MainRoutines();
    FFix = std::make_unique<TStudioFixture>();
    GInst->FName = u"small"_s;
  }
  void TearDown() override {
    // The window goes first, while the temporary base folder and the replaced routines are still
    // in place for whatever it does on closing.
    FFix.reset();
    MainRoutines() = FSavedRoutines;
    GBaseFolder = FSavedBase;
    GClientUser = TClientUser();
    GBrandInfo = TBrandInfo();
    GServiceContact.clear();
    GClosing = false;
  }
  TMainForm &Main() { return FFix->Main(); }
  QAction *Action(const QString &name) { return Child<QAction>(&Main(), name); }
  // Opens and closes the menu of that title, as a user looking into it.
  void PeekMenu(const QString &title) {
    for (QAction *a : Main().menuBar()->actions())
      if (a->text() == title) {
        // Emitting the signal runs the code that sets the items' visibility without a popup on
        // screen. An unknown title ends in a failure below, so a renamed menu cannot pass
        // unnoticed.
        Q_EMIT a->menu()->aboutToShow();
        return;
      }
    ADD_FAILURE() << "no menu " << title.toStdString();
  }

  QTemporaryDir FDir;
  QString FSavedBase;
  TMainRoutines FSavedRoutines;
  TCapturingNotifier FNotes;
  std::unique_ptr<TStudioFixture> FFix;
};

TEST_F(MainWindowFormTest, FormShowAppliesTheBrandAndTheContacts) {
  struct TCase {
    QString NameEN, PageHome, PageFenban, Contact, ServiceCall;
    QString TitleEN, ContactText;
  };
  // Both cases run on the same window, the full brand first, so the second also shows that
  // FormShow hides again what the first had shown. quirra gives the title QZo and an empty name
  // plain Zo; a number contact is shown as such, while a web address gets a fixed caption.
  for (const TCase &c : {TCase{u"quirra"_s, u"https://a.example/"_s, u"https://b.example/"_s, u"12345"_s,
                               u"400-1"_s, u"QZo"_s, u"客服:12345"_s},
                         TCase{QString(), QString(), QString(), u"HTTPS://chat.example/"_s, QString(), u"Zo"_s,
                               u"咨询在线客服"_s}}) {
    SCOPED_TRACE(c.TitleEN.toStdString());
    GClientUser.BrandInfo.NameEN = c.NameEN;
    GClientUser.BrandInfo.NameCH = u"云"_s;
    GClientUser.BrandInfo.PageHome = c.PageHome;
    GClientUser.BrandInfo.PageFenban = c.PageFenban;
    GBrandInfo.ServiceCall = c.ServiceCall;
    GServiceContact = c.Contact;
    Main().FormShow();
    EXPECT_EQ(Main().lbTitleEN->text(), c.TitleEN);
    EXPECT_EQ(Main().lbTitleCH->text(), u"云排课"_s);
    EXPECT_EQ(Action(u"btnPageHome"_s)->isVisible(), !c.PageHome.isEmpty());
    EXPECT_FALSE(Action(u"btnPageHelp"_s)->isVisible());
    EXPECT_EQ(Action(u"btnFenban"_s)->isVisible(), !c.PageFenban.isEmpty());
    EXPECT_EQ(Action(u"btnFenban"_s)->text(), u"云分班"_s);
    // isVisibleTo asks whether the label would show once the window does, so the check does not
    // depend on the window being on screen.
    EXPECT_EQ(Main().lbServiceCall->isVisibleTo(&Main()), !c.ServiceCall.isEmpty());
    EXPECT_EQ(Main().lbServiceCall->text(), u"购买:"_s + c.ServiceCall);
    EXPECT_TRUE(Main().lbServiceContact->isVisibleTo(&Main()));
    EXPECT_EQ(Main().lbServiceContact->text(), c.ContactText);
    if (IsNumberContact(c.Contact)) {  // a number is offered for copying
      ASSERT_EQ(Main().lbServiceContact->PopupMenu()->actions().size(), 1);
      EXPECT_EQ(Main().lbServiceContact->PopupMenu()->actions()[0]->text(), u"QQ号复制:12345"_s);
    }
  }
}

TEST_F(MainWindowFormTest, TheClassDivisionButtonBlinksBetweenBlackAndBlue) {
  GClientUser.BrandInfo.PageFenban = u"https://b.example/"_s;
  Main().FormShow();
  auto *timer = Child<QTimer>(&Main(), u"TimerFenban"_s);
  EXPECT_TRUE(timer->isActive());
  EXPECT_EQ(timer->interval(), 10000);
  QWidget *button = Main().tbMain->widgetForAction(Action(u"btnFenban"_s));
  ASSERT_NE(button, nullptr);
  auto colour = [&] { return button->palette().color(QPalette::ButtonText); };
  EXPECT_EQ(colour(), QColor(Qt::black));
  for (const QColor &next : {QColor(Qt::blue), QColor(Qt::black), QColor(Qt::blue)}) {
    Main().TimerFenbanTimer();
    EXPECT_EQ(colour(), next);
  }
  // The timer drives it: at a short interval the colour soon changes by itself.
  const QColor was = colour();
  timer->setInterval(1);
  // At 1 ms several changes can fall into one wait of 5 ms and cancel out, so the colour is looked
  // at again up to 200 times, about a second in all. No event runs between the last look and the
  // check.
  for (int i = 0; i < 200 && colour() == was; ++i) QTest::qWait(5);
  EXPECT_NE(colour(), was);
}

TEST_F(MainWindowFormTest, ThePartnerEditionHidesTheBrand) {
  // This kind marks the partner edition. The home page, service call and contact are all filled
  // in, which would show them in the ordinary edition, so their absence comes from the kind alone.
  GClientUser.UserKind = u"OEM-1"_s;
  GClientUser.School = u"Tesmor中学"_s;
  GClientUser.BrandInfo.PageHome = u"https://a.example/"_s;
  GClientUser.BrandInfo.Producer = u"某公司"_s;
  GBrandInfo.ServiceCall = u"400-1"_s;
  GServiceContact = u"12345"_s;
  Main().FormShow();
  EXPECT_EQ(Main().windowTitle(), u"排课系统"_s);
  EXPECT_FALSE(Main().lbTitleEN->isVisibleTo(&Main()));
  EXPECT_EQ(Main().lbTitleCH->text(), u"Tesmor排课"_s);
  for (const QString &name : {u"btnPageHome"_s, u"btnLeaveWord"_s, u"miAbout"_s})
    EXPECT_FALSE(Action(name)->isVisible()) << name.toStdString();
  EXPECT_FALSE(Main().lbServiceCall->isVisibleTo(&Main()));
  EXPECT_FALSE(Main().lbServiceContact->isVisibleTo(&Main()));
  EXPECT_FALSE(Main().lbFamily->isVisibleTo(&Main()));
  EXPECT_EQ(Main().lbMaker->text(), GPartnerCompanyName);
}

TEST_F(MainWindowFormTest, SupervisorItemsShowOnlyForTheSupervisorKind) {
  // The supervisor kind is given in lower case and must still count. The ordinary kind goes first
  // on the same window, and no FormShow is called: opening the menu is what brings the items up to
  // date.
  for (const auto &[kind, visible] : {std::pair{u"普通"_s, false}, std::pair{GSupervisorKind.toLower(), true}}) {
    GClientUser.UserKind = kind;
    PeekMenu(u"系统"_s);
    EXPECT_EQ(Action(u"miSupervisorXLS"_s)->isVisible(), visible);
    PeekMenu(u"任务"_s);
    EXPECT_EQ(Action(u"miOpenRawJosn"_s)->isVisible(), visible);
    EXPECT_EQ(Action(u"miSaveRawJosn"_s)->isVisible(), visible);
  }
  // The supervisor kind is still set here, so these items stay hidden even from it.
  for (const QString &name : {u"miTCMX"_s, u"mi节次起止时间"_s, u"miStorageLocation"_s})
    EXPECT_FALSE(Action(name)->isVisible()) << name.toStdString();
}

TEST_F(MainWindowFormTest, TheArchiveItemIsHiddenAtFirstShowOnlyForAnUnlimitedArchive) {
  // Capacity -1 stands for unlimited; 0 is an ordinary limit and keeps the item visible, like 20.
  for (const auto &[capacity, shownAtFirst] : {std::pair{-1, false}, std::pair{0, true}, std::pair{20, true}}) {
    SCOPED_TRACE(capacity);
    GClientUser.任务存档容量 = capacity;
    Main().FormShow();
    QAction *storages = Action(u"miStorages"_s);
    EXPECT_EQ(storages->isVisible(), shownAtFirst);
    // Opening the system menu shows it again, and it opens the archive dialog.
    PeekMenu(u"系统"_s);
    EXPECT_TRUE(storages->isVisible());
    bool opened = false;
    MainRoutines().Storages = [&](QWidget *) { opened = true; };
    storages->trigger();
    EXPECT_TRUE(opened);
    PeekMenu(u"任务"_s);  // another menu leaves it as it is
    EXPECT_TRUE(storages->isVisible());
  }
}

TEST_F(MainWindowFormTest, HiddenItemsWork) {
  QAction *tcmx = Action(u"miTCMX"_s);
  EXPECT_EQ(tcmx->text(), u"TCMX加载 "_s);
  ASSERT_TRUE(tcmx->isChecked());
  tcmx->trigger();
  EXPECT_FALSE(DocumentLoadsCmxs());
  // DocumentLoadsCmxs is not asked through this window or its task, so the second trigger also
  // puts the setting back for the tests that follow.
  tcmx->trigger();
  EXPECT_TRUE(DocumentLoadsCmxs());

  bool location = false;
  MainRoutines().StorageLocation = [&](QWidget *) { location = true; };
  Action(u"miStorageLocation"_s)->trigger();
  EXPECT_TRUE(location);

  DriveModal([&] { Action(u"mi节次起止时间"_s)->trigger(); },
             [](QDialog *dlg) {
               auto *edit = dlg->findChild<QLineEdit *>();
               ASSERT_NE(edit, nullptr);
               edit->setText(u"8:00-8:45,8:55-9:40"_s);
               for (QPushButton *b : dlg->findChildren<QPushButton *>())
                 if (b->text() == u"确定"_s) b->click();
             });
  // Just the first two periods are entered; the full text may go on with further ones, so the
  // start is compared.
  EXPECT_TRUE(GInst->GetSSOf节次起止时间标签Array().startsWith(u"8:00-8:45,8:55-9:40"_s))
      << GInst->GetSSOf节次起止时间标签Array().toStdString();
}

TEST_F(MainWindowFormTest, ARawDocumentSavedOpensAsALocalTask) {
  const std::string saved = GInst->SaveToJosn(false).dump();
  QString preset;
  // The name is returned without an ending; the file is then looked for as raw1.zo, so the command
  // has to add it.
  MainRoutines().PickRawSaveFileName = [&](QWidget *, const QString &, const QString &p, const QString &filter) -> QString {
    preset = p;
    EXPECT_EQ(filter, u"原始Zo文件 (*.zo)"_s);
    return GBaseFolder + u"raw1"_s;
  };
  Action(u"miSaveRawJosn"_s)->trigger();
  EXPECT_EQ(preset, GBaseFolder + u"small"_s);
  EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
  QFile f(GBaseFolder + u"raw1.zo"_s);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_TRUE(f.read(2) == QByteArray("\xFF\xFE"));  // UTF-16LE with its mark
  f.close();
  FNotes.Answer(TAskAnswer::No);  // an existing file is kept unless confirmed
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("x");
  f.close();
  Action(u"miSaveRawJosn"_s)->trigger();
  // Still the single x written above, so the refused question left the file alone. A QFileInfo
  // made afresh each time avoids a size remembered from before.
  EXPECT_EQ(QFileInfo(f).size(), 1);
  FNotes.Answer(TAskAnswer::Yes);
  Action(u"miSaveRawJosn"_s)->trigger();
  EXPECT_GT(QFileInfo(f).size(), 1);

  MainRoutines().PickOpenFileName = [&](QWidget *, const QString &title, const QString &, const QString &) -> QString {
    EXPECT_EQ(title, u"请选择本地原始Zo文件"_s);
    return GBaseFolder + u"raw1.zo"_s;
  };
  Action(u"miOpenRawJosn"_s)->trigger();
  // The opened document gets a tab beside the fixture's own and becomes GInst, which from here on
  // is the new task. The last comparison uses the text taken before saving, so the round trip must
  // lose nothing.
  ASSERT_EQ(Main().pg->count(), 2);
  EXPECT_EQ(GInst->FName, u"raw1"_s);
  EXPECT_EQ(GInst->F存储位置, u'地');
  EXPECT_EQ(GInst->FCTID, u"CTID未加载"_s);
  EXPECT_TRUE(GInst->FLiving);
  EXPECT_EQ(GInst->SaveToJosn(false).dump(), saved);

  QFile bad(GBaseFolder + u"bad.zo"_s);
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  bad.write("{ not json");
  bad.close();
  MainRoutines().PickOpenFileName = [&](QWidget *, const QString &, const QString &, const QString &) -> QString {
    return bad.fileName();
  };
  FNotes.Clear();
  Action(u"miOpenRawJosn"_s)->trigger();
  // Still the two tabs from before: a document that cannot be read adds none and ends in an error
  // notice.
  EXPECT_EQ(Main().pg->count(), 2);
  EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Error);
}

TEST_F(MainWindowFormTest, WelcomeLinksStartANewTaskOrOpenTheBrowser) {
  int wizard = 0;
  QStringList opened;
  MainRoutines().NewTaskWizard = [&](QWidget *, std::unique_ptr<TInst> &, bool &) {
    ++wizard;
    return false;
  };
  MainRoutines().OpenUrl = [&](const QString &url) { opened << url; };
  // The first two differ in case alone and both start the wizard. The last one merely begins with
  // the same word and counts as a web address, and the file address leads to neither.
  for (const QString &url : {u"http://NewTask/"_s, u"HTTP://NEWTASK/"_s, u"https://example.org/a"_s,
                             u"file:///etc/passwd"_s, u"http://newtask.example/"_s})
    Q_EMIT Main().wb->anchorClicked(QUrl(url));
  EXPECT_EQ(wizard, 2);
  EXPECT_EQ(opened, (QStringList{u"https://example.org/a"_s, u"http://newtask.example/"_s}));
  EXPECT_TRUE(Main().wbComplete2);
}

TEST_F(MainWindowFormTest, TheWindowStaysMaximizedAfterFormShow) {
  Main().FormShow();
  Main().showMaximized();
  QApplication::processEvents();
  Main().showNormal();
  // The return to the maximized state may come through later events and not inside showNormal,
  // hence the few rounds. The state is tested with & because other flags may be set beside the
  // maximized one.
  for (int i = 0; i < 5; ++i) QApplication::processEvents();
  EXPECT_TRUE(Main().windowState() & Qt::WindowMaximized);
  Main().hide();
}

}  // namespace main_form_test
