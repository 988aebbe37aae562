// Account recovery end to end with the local service: the account found by its number
// and school, a temporary password sent by SMS and never shown, and the new password
// the next login must set.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>

#include "shell/account_recovery_dialog.h"
#include "shell/client_globals.h"
#include "shell/login_dialog.h"
#include "shell/new_password_dialog.h"
#include "shell/service_client.h"
#include "tests/shell/start_fixture.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "workspace/text_form_dialog.h"

using namespace Qt::StringLiterals;

namespace account_recovery_test {
namespace {

// Runs password recovery against the local service: a code is requested for a phone number, the
// recovery dialog checks it, and a temporary password goes out by SMS. The tests read both the
// code and the password from the service's outbox, so LastCode is called only after a code was
// requested. The temporary password then goes into the login dialog, which opens a further dialog
// for a new one. Messages to the user collect in FNotes, which is cleared between steps so that a
// check sees only the latest step's notices.
const QString KMobile = u"13800138000"_s;
const QString KSchool = u"XX市第一中学"_s;

// The lines of the result window the call opens; closes it.
QStringList ResultShownBy(const std::function<void()> &call) {
  QStringList lines;
  // The click does not return while the result window is modal, so the window is read and closed
  // from this callback. If a different dialog opens, the ASSERT leaves the callback and the list
  // stays empty.
  DriveModal(call, [&](QDialog *d) {
    auto *form = dynamic_cast<TTextForm *>(d);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), u"帐密找回结果"_s);
    EXPECT_EQ(form->Memo1->font().pointSize(), 20);
    lines = form->Lines();
    form->reject();
  });
  return lines;
}

}  // namespace
}  // namespace account_recovery_test

class AccountRecovery : public TStartFixture {
protected:
  void SetUp() override {
    TStartFixture::SetUp();
    WriteCuli();
    AddUser(u"zhao"_s, u"old"_s, account_recovery_test::KMobile);
  }
  // The dialog is really shown and activated, because the tests check visible hints and move the
  // focus between edits. The caller owns it.
  std::unique_ptr<Tfm帐密找回> Open() {
    auto dlg = std::make_unique<Tfm帐密找回>(nullptr);
    EXPECT_TRUE(ShowActive(dlg.get()));
    return dlg;
  }
  // The code edit is left alone, since a code can be filled in only after it was requested for
  // this number.
  void Fill(Tfm帐密找回 &dlg, const QString &school, const QString &mobile) {
    dlg.edSchool->setText(school);
    dlg.edMP->setText(mobile);
  }
};

TEST_F(AccountRecovery, TheAccountIsFoundAndItsPasswordReplacedWithoutShowingIt) {
  auto dlg = Open();
  Fill(*dlg, account_recovery_test::KSchool, account_recovery_test::KMobile);
  dlg->btnSendVC->click();
  EXPECT_EQ(FNotes.Single().Text, u"操作验证码已发送至您的手机，5分钟内输入有效"_s);
  EXPECT_FALSE(dlg->btnSendVC->isEnabled());
  // One tick is run by hand instead of waiting a second, and the button then shows 59 seconds
  // left.
  dlg->TimerTimer();
  EXPECT_EQ(dlg->btnSendVC->text(), u"再次发送验证码\r\n(剩余时间59秒)"_s);
  dlg->edVC->setText(LastCode(account_recovery_test::KMobile));
  const QStringList lines = account_recovery_test::ResultShownBy([&] { dlg->btnDone->click(); });
  ASSERT_EQ(lines.size(), 3);
  EXPECT_EQ(lines[0], u"==测试品牌排课帐密找回结果=="_s);
  EXPECT_EQ(lines[1], u"已经找回帐号:zhao"_s);
  const QString sms = FAdmin->OutboxTexts(account_recovery_test::KMobile).constLast();
  // The password is ten characters from the digits 2 to 9 and lowercase letters, and captured(1)
  // drops the words before it. Without a match it is empty, which the next line catches before the
  // text is compared or used to log in.
  const QString temporary = QRegularExpression(u"临时密码([2-9a-z]{10})"_s).match(sms).captured(1);
  ASSERT_FALSE(temporary.isEmpty()) << sms.toStdString();
  EXPECT_FALSE(lines.join(u'\n').contains(temporary));
  EXPECT_FALSE(dlg->edMP->isEnabled() || dlg->edVC->isEnabled() || dlg->edSchool->isEnabled());
  EXPECT_TRUE(dlg->btnSendVC->isHidden());
  EXPECT_EQ(dlg->btnDone->text(), u"显示找回结果"_s);

  // Shown again without a second recovery.
  const int sent = OutboxCount(account_recovery_test::KMobile);
  EXPECT_EQ(account_recovery_test::ResultShownBy([&] { dlg->btnDone->click(); }), lines);
  EXPECT_EQ(OutboxCount(account_recovery_test::KMobile), sent);
  dlg->close();

  // The next login with the temporary password sets a new one first.
  TfmLogin2022 login(nullptr);
  ASSERT_TRUE(ShowActive(&login));
  // The page with the user code and password edits is selected before they are filled.
  login.TabPager->setCurrentIndex(1);
  login.edUserCode->setText(u"zhao"_s);
  login.edPassword->setText(temporary);
  FNotes.Clear();
  // The OK click opens the new-password dialog and returns only after it closes, so the entries
  // are made inside the callback. A mismatch is refused with the dialog still open, which lets the
  // second entry be corrected there.
  DriveModal([&] { login.btnOK->click(); },
             [&](QDialog *d) {
               auto *np = dynamic_cast<TfmNewPassword *>(d);
               ASSERT_NE(np, nullptr);
               np->edNew->setText(u"新 密码"_s);
               np->edAgain->setText(u"新密吗"_s);
               np->btnOK->click();
               EXPECT_EQ(FNotes.Texts().constLast(), u"两次输入不一致！"_s);
               np->edAgain->setText(u"新 密码"_s);
               np->btnOK->click();
             });
  EXPECT_EQ(FNotes.Texts().constLast(), u"密码修改成功！"_s);
  EXPECT_EQ(login.result(), QDialog::Accepted);
  EXPECT_EQ(GPassword, u"新密码"_s);  // spaces taken out, as the login sends passwords
  // The new password must work at the service and not just in the client's globals, and the
  // temporary one must be refused from then on.
  EXPECT_NO_THROW(GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity));
  QString answer;
  QByteArray att;
  EXPECT_FALSE(GetISr()->Login2022帐号({}, u"zhao"_s, temporary, {}, {}, {}, answer, att));
}

TEST_F(AccountRecovery, DeclinedLoginOfATemporaryPasswordKeepsTheDialogOpen) {
  auto dlg = Open();
  Fill(*dlg, account_recovery_test::KSchool, account_recovery_test::KMobile);
  dlg->btnSendVCClick();
  dlg->edVC->setText(LastCode(account_recovery_test::KMobile));
  // The returned lines are not needed, but the helper must still run to close the modal result
  // window.
  account_recovery_test::ResultShownBy([&] { dlg->btnDoneClick(); });
  // The outbox holds the code message first and the password message after it, so the last text is
  // the one to search.
  const QString temporary = QRegularExpression(u"临时密码([2-9a-z]{10})"_s)
                                .match(FAdmin->OutboxTexts(account_recovery_test::KMobile).constLast())
                                .captured(1);
  TfmLogin2022 login(nullptr);
  ASSERT_TRUE(ShowActive(&login));
  login.TabPager->setCurrentIndex(1);
  login.edUserCode->setText(u"zhao"_s);
  login.edPassword->setText(temporary);
  // Rejecting the new-password dialog must not count as a login: the login dialog stays visible
  // and is not accepted.
  DriveModal([&] { login.btnOK->click(); }, [](QDialog *d) { d->reject(); });
  EXPECT_TRUE(login.isVisible());
  EXPECT_NE(login.result(), QDialog::Accepted);
}

TEST_F(AccountRecovery, EntriesAreCheckedInOrderAndRefusalsExplained) {
  auto dlg = Open();
  struct TCase {
    QString School, Mobile, Code, Message;
  };
  // Each of the first three rows has one wrong entry: a school without its region, a number of 10
  // digits instead of 11, a code of 5 digits instead of 6. The last two are well formed, but no
  // code was requested yet, and the answer is the same whether or not the number has an account.
  const TCase cases[] = {
      {u"第一中学"_s, account_recovery_test::KMobile, u"123456"_s, u"请正确填写地区及学校全称！"_s},
      {account_recovery_test::KSchool, u"1380013800"_s, u"123456"_s, u"请正确填写手机号！"_s},
      {account_recovery_test::KSchool, account_recovery_test::KMobile, u"12345"_s, u"请正确填写验证码！"_s},
      {account_recovery_test::KSchool, account_recovery_test::KMobile, u"000000"_s, u"验证码无效或已过期"_s},
      {account_recovery_test::KSchool, u"13900139000"_s, u"000000"_s, u"验证码无效或已过期"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Message.toStdString());
    Fill(*dlg, c.School, c.Mobile);
    dlg->edVC->setText(c.Code);
    dlg->btnDone->click();
    EXPECT_EQ(FNotes.Single().Text, c.Message);
    // Single expects one notice, so each row's message is removed before the next row runs.
    FNotes.Clear();
  }
  // A proven number that no account has.
  Fill(*dlg, account_recovery_test::KSchool, u"13900139000"_s);
  dlg->btnSendVC->click();
  // The notice about the sent code is dropped, leaving only the refusal for the checks below.
  FNotes.Clear();
  dlg->edVC->setText(LastCode(u"13900139000"_s));
  dlg->btnDone->click();
  EXPECT_EQ(FNotes.Single().Text, u"找回失败！您的软件账号可能有风险！\r\n请速联系客服获取帮助！"_s);
  EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Warning);
  // Unlike a successful recovery, a failed one keeps no user code and leaves the number editable,
  // so another try is possible.
  EXPECT_TRUE(dlg->FUserCode.isEmpty());
  EXPECT_TRUE(dlg->edMP->isEnabled());
}

TEST_F(AccountRecovery, LeavingAnEditShowsWhetherItIsRight) {
  auto dlg = Open();
  EXPECT_TRUE(dlg->lbSchool提示->isVisible());
  EXPECT_FALSE(dlg->lbMP提示->isVisible());
  FocusOn(dlg->edSchool);
  EXPECT_EQ(dlg->lbSchool提示->text(), u"中文填写地区及学校全称，如:XX市XX区XXX中学"_s);
  dlg->edSchool->setText(u"第一中学"_s);
  // Moving the focus away is what judges the edit: the example shown on entry turns into a
  // refusal, because the name lacks its region.
  FocusOn(dlg->edMP);
  EXPECT_TRUE(dlg->lbSchool提示->isVisible());
  EXPECT_EQ(dlg->lbSchool提示->text(), u"请正确填写地区及学校全称"_s);
  dlg->edMP->setText(u"123"_s);
  FocusOn(dlg->edVC);
  EXPECT_TRUE(dlg->lbMP提示->isVisible());
  EXPECT_EQ(dlg->lbMP提示->text(), u"请正确填写手机号"_s);
  dlg->edVC->setText(u"12345"_s);
  FocusOn(dlg->edSchool);
  EXPECT_TRUE(dlg->lbVC提示->isVisible());
  dlg->edSchool->setText(account_recovery_test::KSchool);
  dlg->edVC->setText(u"123456"_s);
  dlg->edMP->setText(account_recovery_test::KMobile);
  // The focus goes round so that each edit is left at least once after its text was corrected: the
  // school first, then the number, the code, and the school again. All three hints must then be
  // gone.
  FocusOn(dlg->edMP);
  FocusOn(dlg->edVC);
  FocusOn(dlg->edSchool);
  FocusOn(dlg->edMP);
  EXPECT_FALSE(dlg->lbSchool提示->isVisible());
  EXPECT_FALSE(dlg->lbMP提示->isVisible());
  EXPECT_FALSE(dlg->lbVC提示->isVisible());
}
