#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <nlohmann/json.hpp>

#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/inst.h"
#include "service/local_service.h"
#include "shell/account_dialogs.h"
#include "shell/client_globals.h"
#include "shell/day_labels_dialog.h"
#include "shell/inst_setting.h"
#include "shell/native_name_dialog.h"
#include "shell/service_client.h"
#include "shell/shell_dialogs.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace shell_dialogs_test {

namespace {

// Leaves the account globals as it found them.
class TScopedAccount {
public:
  TScopedAccount() : FUser(GClientUser), FCode(GUserCode), FPassword(GPassword), FBase(GBaseFolder) {}
  ~TScopedAccount() {
    GClientUser = FUser;
    GUserCode = FCode;
    GPassword = FPassword;
    GBaseFolder = FBase;
    SetServiceAddress({});
  }

private:
  TClientUser FUser;
  QString FCode, FPassword, FBase;
};

// Separators, brackets and blanks never reach a task name, whether the edit lost the
// focus first or Enter was pressed in it.
TEST(NativeNameDialog, KeepsOnlyNativeCharacters) {
  TCapturingNotifier notes;
  {
    TfmStrNativeGetor f(nullptr, u"请确定任务名称"_s, QString());
    ASSERT_TRUE(ShowActive(&f));
    EXPECT_EQ(f.lblTopic->text(), u"请确定任务名称"_s);
    FocusOn(f.edStr);
    TypeText(f.edStr, u"高一(1)班 A"_s);
    EXPECT_EQ(f.edStr->text(), u"高一(1)班 A"_s);
    FocusOn(f.btnCancel);
    EXPECT_EQ(f.edStr->text(), u"高一1班A"_s);
  }
  {
    TfmStrNativeGetor f(nullptr, u"请确定任务名称"_s, QString());
    ASSERT_TRUE(ShowActive(&f));
    FocusOn(f.edStr);
    TypeText(f.edStr, u"高一(1)班 A"_s);
    QTest::keyClick(f.edStr, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Text(), u"高一1班A"_s);
  }
  {
    TfmStrNativeGetor f(nullptr, u"请确定任务名称"_s, u"../"_s);
    ASSERT_TRUE(ShowActive(&f));
    QTest::mouseClick(f.btnOK, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    const TNotice n = notes.Single();
    EXPECT_EQ(n.Text, u"请正确填写"_s);
    EXPECT_EQ(n.Caption, u"提示"_s);
  }
}

TEST(NativeNameDialog, EntryRoutine) {
  QString s = u"原名"_s;
  DriveModal([&] { EXPECT_TRUE(GetNativeString(nullptr, u"请确定任务名称"_s, s)); },
             [](QDialog *d) {
               auto *ed = Child<QLineEdit>(d, u"edStr"_s);
               EXPECT_EQ(ed->text(), u"原名"_s);
               TypeText(ed, u"/2"_s);
               QTest::keyClick(ed, Qt::Key_Return);
             });
  EXPECT_EQ(s, u"原名2"_s);
  DriveModal([&] { EXPECT_FALSE(GetNativeString(nullptr, u"t"_s, s)); },
             [](QDialog *d) {
               Child<QLineEdit>(d, u"edStr"_s)->setText(u"别的"_s);
               QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton);
             });
  EXPECT_EQ(s, u"原名2"_s);
}

class DayLabelsDialog : public ::testing::Test {
protected:
  void SetUp() override { BuildSmallSchool(1, false); }  // five days with their labels
  std::string Document() { return GInst->SaveToJosn(false).dump(); }
  static void Edit(QTableWidget *grid, int row, int col, const QString &text) {
    grid->item(row, col)->setText(text);
  }
  TFixtureTask Task;
  TCapturingNotifier Notes;
};

TEST_F(DayLabelsDialog, WritesEveryDayInOrder) {
  Tfm日次标签设置 f(nullptr);
  EXPECT_EQ(f.windowTitle(), u"日次设置"_s);
  EXPECT_EQ(f.RowCount(), 6);
  ASSERT_EQ(f.grid->rowCount(), 5);
  EXPECT_EQ(f.grid->horizontalHeaderItem(0)->text(), u"单字标识"_s);
  EXPECT_EQ(f.grid->horizontalHeaderItem(1)->text(), u"日次名称"_s);
  const TCalen &calen = *GInst->FCalen;
  EXPECT_EQ(f.grid->item(4, 1)->text(), u"第⑸天"_s);
  for (int d = 0; d < 5; ++d) {
    EXPECT_EQ(f.grid->item(d, 0)->text(), calen.ArrayDays()[d]->ID);
    EXPECT_EQ(f.grid->item(d, 1)->text(), calen.ArrayDays()[d]->Title);
  }
  ASSERT_TRUE(ShowActive(&f));
  // One cell typed as a user does: F2, the text, Enter.
  f.grid->setCurrentCell(2, 1);
  QTest::keyClick(f.grid, Qt::Key_F2);
  QWidget *editor = QApplication::focusWidget();
  ASSERT_NE(editor, f.grid);
  QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
  TypeText(editor, u"周三上午"_s);
  QTest::keyClick(editor, Qt::Key_Return);
  for (int d = 0; d < 5; ++d) Edit(f.grid, d, 0, QString(QChar(u'A' + d)));
  QTest::mouseClick(f.btnOK, Qt::LeftButton);
  EXPECT_EQ(f.result(), QDialog::Accepted);
  EXPECT_TRUE(Notes.Notices.empty());
  EXPECT_EQ(calen.DayIDArray().size(), 5);
  EXPECT_EQ(calen.DayTitleArray().size(), 5);
  for (int d = 0; d < 5; ++d) EXPECT_EQ(calen.ArrayDays()[d]->ID, QString(QChar(u'A' + d)));
  EXPECT_EQ(calen.ArrayDays()[2]->Title, u"周三上午"_s);
  const auto jo = GInst->SaveToJosn(false);
  EXPECT_EQ(jo["Calen"]["DayIDs"], "A,B,C,D,E");
}

// A blank label or one holding a separator of the stored lists is refused: the row is
// named, the dialog stays open and no day changes.
TEST_F(DayLabelsDialog, RefusesBlankLabelsAndSeparators) {
  const struct {
    int row, col;
    QString text;
    QString message;
  } cases[] = {
      {0, 0, u""_s, u"第1行的单字标识不能为空！"_s},
      {3, 1, u"  "_s, u"第4行的日次名称不能为空！"_s},
      {1, 0, u"一,二"_s, u"第2行的单字标识不能包含分隔符“,”！"_s},
      {4, 0, u"五，"_s, u"第5行的单字标识不能包含分隔符“，”！"_s},
      {2, 1, u"周三‥"_s, u"第3行的日次名称不能包含分隔符“‥”！"_s},
      {0, 1, u"周\n一"_s, u"第1行的日次名称不能包含分隔符换行！"_s},
  };
  const std::string before = Document();
  for (const auto &c : cases) {
    Notes.Clear();
    Tfm日次标签设置 f(nullptr);
    ASSERT_TRUE(ShowActive(&f));
    Edit(f.grid, 1, 1, u"改过的"_s);
    Edit(f.grid, c.row, c.col, c.text);
    QTest::mouseClick(f.btnOK, Qt::LeftButton);
    EXPECT_TRUE(f.isVisible());
    const TNotice n = Notes.Single();
    EXPECT_EQ(n.Text, c.message);
    EXPECT_EQ(n.Caption, u"提示"_s);
    EXPECT_EQ(f.grid->currentRow(), c.row);
    EXPECT_EQ(f.grid->currentColumn(), c.col);
    EXPECT_EQ(Document(), before);
  }
}

TEST_F(DayLabelsDialog, CancelAndCloseWriteNothing) {
  const std::string before = Document();
  for (const QString &button : {u"btnCancel"_s, u"btnClose"_s}) {
    DriveModal([] { ShowDayLabelsDialog(nullptr); },
               [&](QDialog *d) {
                 Child<QTableWidget>(d, u"grid"_s)->item(0, 0)->setText(u"X"_s);
                 QTest::mouseClick(Child<QPushButton>(d, button), Qt::LeftButton);
               });
  }
  EXPECT_EQ(Document(), before);
}

// The account's archive-full policy against the embedded local service: a changed choice
// is stored there and in the record; the same choice calls nothing; an unreachable
// service is reported and changes nothing.
class ArchivePolicyDialog : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    {
      TLocalServiceOptions o;
      o.DataFolder = FDir.path();
      TLocalService admin(o);
      QString error;
      ASSERT_TRUE(admin.AddAccount(TNewAccount{u"u1"_s, u"secret-1"_s, {}, 20, false}, error)) << error.toStdString();
    }
    SetServiceAddress(TServiceAddress{QString(), FDir.path()});
    Login();
  }
  // Logs in as the start-up does and takes over the account record.
  void Login() {
    QString refusal;
    QByteArray attachment;
    ASSERT_TRUE(GetISr()->Login2022帐号(QString(), u"u1"_s, u"secret-1"_s, QString(), QString(), QString(), refusal,
                                         attachment))
        << refusal.toStdString();
    nlohmann::ordered_json jo;
    QString error;
    ASSERT_TRUE(ReadServiceAnswer(attachment, jo, error)) << error.toStdString();
    GClientUser = TClientUser::CreateFromJosn(jo["ClientUser"]);
    GUserCode = u"u1"_s;
    GPassword = GClientUser.PW;
  }
  static void Choose(QDialog *d, int policy) {
    QTest::mouseClick(Child<QRadioButton>(d, policy == 0 ? u"rb0"_s : u"rb1"_s), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  }
  TScopedAccount FAccount;
  QTemporaryDir FDir;
  TCapturingNotifier Notes;
};

TEST_F(ArchivePolicyDialog, StoresAChangedPolicy) {
  for (int policy : {0, 1}) {
    Notes.Clear();
    ASSERT_EQ(GClientUser.任务存档存满处理方式, 1 - policy);
    DriveModal([] { ShowArchiveFullPolicyDialog(nullptr); },
               [policy](QDialog *d) {
                 EXPECT_TRUE(Child<QRadioButton>(d, policy == 0 ? u"rb1"_s : u"rb0"_s)->isChecked());
                 Choose(d, policy);
               });
    EXPECT_EQ(GClientUser.任务存档存满处理方式, policy);
    EXPECT_EQ(Notes.Single().Text, u"操作成功！"_s);
    Login();
    EXPECT_EQ(GClientUser.任务存档存满处理方式, policy);
  }
}

TEST_F(ArchivePolicyDialog, TheSameChoiceCallsNothing) {
  SetServiceAddress(TServiceAddress{u"http://127.0.0.1:9"_s, {}});
  const int policy = GClientUser.任务存档存满处理方式;
  DriveModal([] { ShowArchiveFullPolicyDialog(nullptr); }, [policy](QDialog *d) { Choose(d, policy); });
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Text, u"操作成功！"_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(GClientUser.任务存档存满处理方式, policy);
}

TEST_F(ArchivePolicyDialog, AnUnreachableServiceIsReportedAndChangesNothing) {
  SetServiceAddress(TServiceAddress{u"http://127.0.0.1:9"_s, {}});
  const int policy = GClientUser.任务存档存满处理方式;
  DriveModal([] { ShowArchiveFullPolicyDialog(nullptr); },
             [this, policy](QDialog *d) {
               Choose(d, 1 - policy);
               EXPECT_TRUE(d->isVisible());
               QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton);
               ASSERT_EQ(Notes.Notices.size(), 1u);
               EXPECT_EQ(Notes.Notices[0].Kind, TNotifyKind::Error);
               EXPECT_EQ(Notes.Notices[0].Caption, u"错误"_s);
             });
  EXPECT_EQ(Notes.Notices.size(), 1u);
  EXPECT_EQ(GClientUser.任务存档存满处理方式, policy);
}

// A policy the dialog does not know checks neither button; OK then means policy 1.
TEST_F(ArchivePolicyDialog, AnUnknownPolicyChecksNeither) {
  GClientUser.任务存档存满处理方式 = 7;
  Tfm任务存档存满处理方式 f(nullptr);
  EXPECT_FALSE(f.rb0->isChecked());
  EXPECT_FALSE(f.rb1->isChecked());
  EXPECT_EQ(f.ChosenPolicy(), 1);
}

TEST(AccountDialogs, StorageLocationShowsTheAccountsPlace) {
  TScopedAccount account;
  GBaseFolder = u"/opt/zo/"_s;
  const struct {
    QChar place;
    bool cloud, local;
  } cases[] = {{u'网', true, false}, {u'地', false, true}, {u'☉', false, false}};
  for (const auto &c : cases) {
    GClientUser.默认存储位置 = c.place;
    Tfm存档存储位置 f(nullptr);
    EXPECT_EQ(f.windowTitle(), u"排课数据保存位置"_s);
    EXPECT_EQ(f.rb云存储->isChecked(), c.cloud);
    EXPECT_EQ(f.rb本地存储->isChecked(), c.local);
    EXPECT_EQ(f.ed本地存储路径->text(), u"/opt/zo/datas/"_s);
    EXPECT_TRUE(f.ed本地存储路径->isReadOnly());
    QTest::mouseClick(f.rb本地存储, Qt::LeftButton);
    QTest::mouseClick(f.btnOK, Qt::LeftButton);
    EXPECT_EQ(GClientUser.默认存储位置, c.place);
  }
}

// The export takes its teacher-name options from the account: this dialog shows two
// unticked boxes and changes nothing.
TEST(AccountDialogs, ExportOptionIsInert) {
  TScopedAccount account;
  GClientUser.输出班级总表含教师 = true;
  GClientUser.输出班级分表含教师 = false;
  DriveModal([] { ShowXLSExportOptionDialog(nullptr); },
             [](QDialog *d) {
               auto boxes = d->findChildren<QCheckBox *>();
               ASSERT_EQ(boxes.size(), 2);
               EXPECT_FALSE(boxes[0]->isChecked());
               EXPECT_FALSE(boxes[1]->isChecked());
               QTest::mouseClick(boxes[1], Qt::LeftButton);
               QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
             });
  EXPECT_TRUE(GClientUser.输出班级总表含教师);
  EXPECT_FALSE(GClientUser.输出班级分表含教师);
}

TEST(AccountDialogs, AboutBoxShowsTheBrandContactsAsPlainText) {
  TScopedAccount account;
  GClientUser.BrandInfo.Producer = u"某某软件"_s;
  GClientUser.BrandInfo.PageHome = u"<a href=\"x\">主页</a>"_s;
  GClientUser.BrandInfo.ServiceCall = u"400-000"_s;
  TAboutBox f(nullptr);
  EXPECT_EQ(f.windowTitle(), u"关于"_s);
  EXPECT_EQ(f.lblProducer->text(), u"某某软件"_s);
  EXPECT_EQ(f.lblPageHome->text(), u"<a href=\"x\">主页</a>"_s);
  EXPECT_EQ(f.lblPageHome->textFormat(), Qt::PlainText);
  EXPECT_EQ(f.lblServiceCall->text(), u"400-000"_s);
  bool intro = false;
  for (QLabel *l : f.findChildren<QLabel *>()) intro |= l->text() == u"如果您对本产品有任何要求和建议请联系:"_s;
  EXPECT_TRUE(intro);
}

// The entry routines of the dialogs that only show: each opens its form modally and
// returns when it is closed.
TEST(AccountDialogs, ShowingEntryRoutinesOpenAndClose) {
  TScopedAccount account;
  TFixtureTask task;
  BuildSmallSchool(1, false);
  const struct {
    std::function<void()> entry;
    QString caption;
    QString closer;
  } cases[] = {
      {[] { ShowStorageLocationDialog(nullptr); }, u"排课数据保存位置"_s, u"btnCancel"_s},
      {[] { ShowAboutBox(nullptr); }, u"关于"_s, u"btnOK"_s},
      {[] { ShowInstSetting(nullptr); }, u"任务基本信息"_s, u"btnClose"_s},
  };
  for (const auto &c : cases) {
    DriveModal(c.entry, [&](QDialog *d) {
      EXPECT_EQ(d->windowTitle(), c.caption);
      QTest::mouseClick(Child<QPushButton>(d, c.closer), Qt::LeftButton);
    });
  }
}

}  // namespace
}  // namespace shell_dialogs_test
