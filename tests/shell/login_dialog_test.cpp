// The login dialog against the local service inside the program: the phone way with the
// code from the service's SMS outbox, the account way, the remembered values, the resend
// countdown, and the steps an account may owe first (phone verification, a new
// password after a recovery).
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <nlohmann/json.hpp>

#include "common/aes_text.h"
#include "common/client_key.h"
#include "common/uc_books.h"
#include "model/task_payload.h"
#include "service/client_answers.h"
#include "service/service_store.h"
#include "platform/ini_file.h"
#include "shell/client_globals.h"
#include "shell/client_settings.h"
#include "shell/login_dialog.h"
#include "shell/login_support.h"
#include "shell/main_form.h"
#include "shell/new_password_dialog.h"
#include "shell/service_client.h"
#include "shell/submit_mp_dialog.h"
#include "tests/shell/start_fixture.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace login_dialog_test {
namespace {

const QString KMobile = u"13800138000"_s;

// Whether the account's tasks open with the login's values.
bool TasksOpen() {
  try {
    // The answer is thrown away; what counts is whether the query gets through. It sends the
    // current login globals, so after a phone login it goes out with the session token and after
    // an account login with the password.
    GetISr()->QueryInstInfos(GUserCode, GPassword, GClientIPCity);
    return true;
  } catch (const ESrTransportError &) {
    return false;
  }
}

}  // namespace
}  // namespace login_dialog_test

// Notices pile up in FNotes until a test clears them, so a test clears between two steps before it
// looks at Single again. A login writes its result to globals such as GUserCode and GPassword,
// while the remembered values go to the culi file.
class LoginDialog : public TStartFixture {
protected:
  void SetUp() override {
    TStartFixture::SetUp();
    WriteCuli();
  }
  // The dialog on screen with the way's tab active.
  std::unique_ptr<TfmLogin2022> Open(int tab) {
    // Tab 0 is the phone way and tab 1 the account way. The tab is set after the dialog is built,
    // because the constructor itself picks one from the remembered login mode; a test of that
    // choice has to build the dialog without this method.
    auto dlg = std::make_unique<TfmLogin2022>(nullptr);
    EXPECT_TRUE(ShowActive(dlg.get()));
    dlg->TabPager->setCurrentIndex(tab);
    return dlg;
  }
  // Takes the sending notice out of FNotes, so a later check for no notices sees just what the
  // login itself said. A sent code disables the button until the countdown ends, so a dialog can
  // use this once before then. The number needs no account: a code goes out to an unknown one as
  // well.
  void SendCode(TfmLogin2022 &dlg, const QString &mobile) {
    dlg.edMP->setText(mobile);
    dlg.btnSendVC->click();
    EXPECT_EQ(FNotes.Single().Text, u"操作验证码已发送至您的手机，5分钟内输入有效"_s);
    FNotes.Clear();
  }
};

TEST(LoginChecks, NumbersCodesAndSchoolNames) {
  struct TCase {
    QString Text;
    bool Mobile, Code, School;
  };
  // No row satisfies more than one check, and each text is put to all three. The two rows ending
  // in a line break catch a pattern closed with $, which in Qt's regular expressions also matches
  // just before a final line break. The school rows show that outer spaces are tolerated, that AB市
  // with three characters is too short while ABCD市 with five is not, and that 第一中学 fails although
  // it is long enough.
  const TCase cases[] = {
      {u"13812345678"_s, true, false, false},
      {u"19912345678"_s, true, false, false},
      {u"12812345678"_s, false, false, false},
      {u"1381234567"_s, false, false, false},   // ten digits
      {u"138123456789"_s, false, false, false},  // twelve
      {u"15,12345678"_s, false, false, false},   // a comma is no digit
      {u"13812345678\n"_s, false, false, false},
      {u"123456"_s, false, true, false},
      {u"12345"_s, false, false, false},
      {u"1234567"_s, false, false, false},
      {u"ab123456cd"_s, false, false, false},  // six digits among letters are no code
      {u"123456\n"_s, false, false, false},
      {u"XX市第一中学"_s, false, false, true},
      {u"  北京市海淀区某中学 "_s, false, false, true},
      {u"第一中学"_s, false, false, false},  // no place word
      {u"AB市"_s, false, false, false},      // fewer than four characters
      {u"ABCD市"_s, false, false, true},
      {u"ABCDE"_s, false, false, false},  // no ideograph
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Text.toStdString());
    EXPECT_EQ(IsMobilePhoneNumber(c.Text), c.Mobile);
    EXPECT_EQ(IsSmsVerificationCode(c.Text), c.Code);
    EXPECT_EQ(IsSchoolFullName(c.Text), c.School);
  }
}

TEST_F(LoginDialog, ThePhoneWayLogsInWithTheCodeFromTheOutbox) {
  AddUser(u"li"_s, u"pw"_s, login_dialog_test::KMobile);
  GServiceQQ2 = u"12345"_s;
  auto dlg = Open(0);
  SendCode(*dlg, login_dialog_test::KMobile);
  dlg->edVC->setText(LastCode(login_dialog_test::KMobile));
  dlg->btnOK->click();
  EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(GUserCode, u"li"_s);
  EXPECT_EQ(GPassword, GClientUser.PW);  // the session token of the answer
  // The account's own password has two characters, so the length of 64 tells the token apart from
  // it as well. Later service calls send GPassword, which is why TasksOpen succeeds although no
  // password was typed.
  EXPECT_NE(GPassword, u"pw"_s);
  EXPECT_EQ(GPassword.size(), 64);
  EXPECT_EQ(GServiceContact, u"12345"_s);
  ASSERT_NE(GUcBooks, nullptr);
  EXPECT_GT(GUcBooks->Count(), 0);
  EXPECT_TRUE(login_dialog_test::TasksOpen());
  TCulinfoRemember r;
  ReadRememberedLogin(r);
  EXPECT_EQ(r.DefaultLoginVerifyMode, TLoginVerifyMode::lvm手机);
}

TEST_F(LoginDialog, TheMainWindowEndsTheSessionOfTheLoginWhenItIsDestroyed) {
  AddUser(u"li"_s, u"pw"_s, login_dialog_test::KMobile);
  auto dlg = Open(0);
  SendCode(*dlg, login_dialog_test::KMobile);
  dlg->edVC->setText(LastCode(login_dialog_test::KMobile));
  dlg->btnOK->click();
  ASSERT_EQ(dlg->result(), QDialog::Accepted);
  // The query before the reset shows that building the window leaves the session alive, so the
  // refusal after it comes from the window's end. The unique_ptr lets the test choose that moment.
  auto main = std::make_unique<TMainForm>();
  EXPECT_TRUE(login_dialog_test::TasksOpen());
  main.reset();
  EXPECT_FALSE(login_dialog_test::TasksOpen());  // the session token is gone

  // A service that cannot be reached is not reported while the program closes.
  SetServiceAddress(TServiceAddress{u"http://127.0.0.1:9"_s, {}});
  // Nothing is expected to listen on port 9 of this machine, so whatever the closing window sends
  // to the service fails. That failure must leave no notice.
  main = std::make_unique<TMainForm>();
  main.reset();
  EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
}

TEST_F(LoginDialog, APhoneLoginThatFailsSaysWhyAndStaysOpen) {
  AddUser(u"li"_s, u"pw"_s, login_dialog_test::KMobile);
  auto dlg = Open(0);
  struct TCase {
    QString Mobile, Code, Message;
  };
  // In each row one thing alone is wrong. The first has a well-formed code beside a bad number,
  // the next two a good number beside a code of bad form, and the last passes both form checks, so
  // its refusal is the service's.
  const TCase refused[] = {
      {u"12800128000"_s, u"123456"_s, u"请正确填写手机号！"_s},
      {login_dialog_test::KMobile, u"12345"_s, u"请正确填写验证码！"_s},
      {login_dialog_test::KMobile, u"x123456"_s, u"请正确填写验证码！"_s},
      {login_dialog_test::KMobile, u"000000"_s, u"验证码错误或过时！"_s},  // no code was sent
  };
  for (const TCase &c : refused) {
    SCOPED_TRACE(c.Message.toStdString());
    dlg->edMP->setText(c.Mobile);
    dlg->edVC->setText(c.Code);
    dlg->btnOK->click();
    EXPECT_EQ(FNotes.Single().Text, c.Message);
    EXPECT_EQ(FNotes.Single().Caption, u"提示"_s);
    EXPECT_TRUE(dlg->isVisible());
    FNotes.Clear();
  }
  SendCode(*dlg, login_dialog_test::KMobile);
  const QString code = LastCode(login_dialog_test::KMobile);
  // Picks a code that is wrong whatever was sent: 000000 in general, and 111111 if the real code
  // happens to be 000000.
  dlg->edVC->setText(code == u"000000"_s ? u"111111"_s : u"000000"_s);
  dlg->btnOK->click();
  EXPECT_EQ(FNotes.Single().Text, u"验证码错误或过时！"_s);
  EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Warning);
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_TRUE(GUserCode.isEmpty());
}

TEST_F(LoginDialog, ANumberWithoutAccountOffersTheAccountWay) {
  auto dlg = Open(0);
  SendCode(*dlg, u"13900139000"_s);
  dlg->edVC->setText(LastCode(u"13900139000"_s));
  // The answer has to be queued before the click, because the question is put and answered inside
  // it. Yes moves the dialog over to the account tab; the login is not completed by it.
  FNotes.Answer(TAskAnswer::Yes);
  dlg->btnOK->click();
  ASSERT_EQ(FNotes.Notices.size(), 1u);
  EXPECT_TRUE(FNotes.Notices[0].Buttons.has_value());
  EXPECT_TRUE(FNotes.Notices[0].Text.startsWith(u"验证失败！您也可尝试以帐号方式登录"_s));
  EXPECT_EQ(dlg->GetSelectedVerifyMode(), TLoginVerifyMode::lvm帐号);
  EXPECT_EQ(dlg->btnOK->toolTip(), u"帐号登录"_s);
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(LoginDialog, TheSendButtonCountsDownSixtyTicks) {
  auto dlg = Open(0);
  dlg->edMP->setText(u"12800128000"_s);
  dlg->btnSendVC->click();
  EXPECT_EQ(FNotes.Single().Text, u"请正确填写手机号！"_s);
  FNotes.Clear();
  EXPECT_TRUE(dlg->btnSendVC->isEnabled());
  SendCode(*dlg, login_dialog_test::KMobile);
  EXPECT_FALSE(dlg->btnSendVC->isEnabled());
  EXPECT_TRUE(dlg->Timer->isActive());
  EXPECT_EQ(dlg->Timer->interval(), 1000);
  // The handler is called by hand instead of waiting a minute. The loop makes 59 calls, whose
  // captions run from 59 down to 1; the call after it is the sixtieth, which gives the button back
  // and stops the timer. ASSERT ends the test at the first wrong tick instead of repeating the
  // failure.
  for (int n = 59; n >= 1; --n) {
    dlg->TimerTimer();
    ASSERT_EQ(dlg->btnSendVC->text(), u"再次发送(%1秒)"_s.arg(n));
    ASSERT_FALSE(dlg->btnSendVC->isEnabled());
  }
  dlg->TimerTimer();
  EXPECT_EQ(dlg->btnSendVC->text(), u"再次发送"_s);
  EXPECT_TRUE(dlg->btnSendVC->isEnabled());
  EXPECT_FALSE(dlg->Timer->isActive());
}

TEST_F(LoginDialog, TheAccountWaySendsThePasswordWithoutSpaces) {
  AddUser(u"zhang"_s, u"abc"_s);
  auto dlg = Open(1);
  dlg->btnOK->click();
  EXPECT_EQ(FNotes.Single().Text, u"请正确输入账号!"_s);
  FNotes.Clear();
  dlg->edUserCode->setText(u" zhang"_s);
  dlg->edPassword->setText(u"abd"_s);
  dlg->btnOK->click();
  EXPECT_EQ(FNotes.Single().Text, u"帐号或密码错误，请重新输入！"_s);
  EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Warning);
  EXPECT_TRUE(dlg->isVisible());
  FNotes.Clear();
  // Spaces go from inside the password too: " ab c " becomes abc, which is the account's password.
  // GPassword then keeps that text, unlike the phone way, where a token takes its place.
  dlg->edPassword->setText(u" ab c "_s);
  dlg->btnOK->click();
  EXPECT_TRUE(FNotes.Notices.empty()) << FNotes.Texts().join(u'|').toStdString();
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_EQ(GUserCode, u"zhang"_s);
  EXPECT_EQ(GPassword, u"abc"_s);  // the password as sent
  EXPECT_TRUE(login_dialog_test::TasksOpen());
  TCulinfoRemember r;
  ReadRememberedLogin(r);
  EXPECT_EQ(r.DefaultLoginVerifyMode, TLoginVerifyMode::lvm帐号);
}

TEST_F(LoginDialog, AnUnreachableServiceIsReportedAndTheDialogStays) {
  SetServiceAddress(TServiceAddress{u"http://127.0.0.1:9"_s, {}});
  auto dlg = Open(1);
  dlg->edUserCode->setText(u"zhang"_s);
  dlg->edPassword->setText(u"abc"_s);
  dlg->btnOK->click();
  EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Error);
  EXPECT_TRUE(FNotes.Single().Text.contains(u"127.0.0.1:9"_s)) << FNotes.Single().Text.toStdString();
  EXPECT_TRUE(dlg->isVisible());
}

TEST_F(LoginDialog, RememberedValuesFillTheDialogAndFollowTheBoxes) {
  WriteDefaultLoginVerifyMode(TLoginVerifyMode::lvm帐号);
  WriteRememberedUserCode(u"zhang"_s);
  WriteRememberedPassword(u"abc"_s);
  const QByteArray before = CuliText();
  {
    // Built directly and not through Open, which would set the tab and so hide whether the
    // remembered mode was applied.
    auto dlg = std::make_unique<TfmLogin2022>(nullptr);
    EXPECT_EQ(CuliText(), before);  // filling the edits wrote nothing
    EXPECT_EQ(dlg->GetSelectedVerifyMode(), TLoginVerifyMode::lvm帐号);
    EXPECT_TRUE(dlg->ck记住帐号->isChecked());
    EXPECT_TRUE(dlg->ck记住密码->isChecked());
    EXPECT_FALSE(dlg->ck记住手机->isChecked());
    EXPECT_EQ(dlg->edUserCode->text(), u"zhang"_s);
    EXPECT_EQ(dlg->edPassword->text(), u"abc"_s);

    dlg->edUserCode->setText(u"li"_s);  // a ticked box follows its edit
    dlg->ck记住手机->setChecked(true);
    dlg->edMP->setText(login_dialog_test::KMobile);
    dlg->ck记住密码->setChecked(false);
  }
  TCulinfoRemember r;
  // No login took place: OK was not clicked in that block, so the values were saved by the boxes
  // and edits themselves.
  ReadRememberedLogin(r);
  EXPECT_EQ(r.RememberedUserCode, u"li"_s);
  EXPECT_FALSE(r.RememberPassword);
  EXPECT_TRUE(r.RememberMobilephone);
  EXPECT_EQ(r.RememberedMobilephone, login_dialog_test::KMobile);
  {
    auto dlg = std::make_unique<TfmLogin2022>(nullptr);
    dlg->ck记住手机->setChecked(false);
  }
  EXPECT_FALSE(TIniFile(FBase + u"zopk.culi"_s).ValueExists(u"Remember"_s, u"RememberedMobilephone"_s));
  auto dlg = std::make_unique<TfmLogin2022>(nullptr);
  EXPECT_FALSE(dlg->ck记住手机->isChecked());
  EXPECT_TRUE(dlg->edMP->text().isEmpty());
}

TEST_F(LoginDialog, TheContactAndTheRecoveryLinkFollowTheBrand) {
  struct TCase {
    QString Contact;
    bool Yunpian;
    bool ContactShown;
    QString Caption;
  };
  // A contact of digits is captioned with its number, a web address, here with its scheme in
  // capitals, with 客服 alone, and an empty one hides the label. The recovery link depends on the
  // flag and not on the contact, which is why the rows mix the two.
  const TCase cases[] = {
      {u"10001"_s, true, true, u"客服QQ10001"_s},
      {u"HTTPS://help.example.org"_s, false, true, u"客服"_s},
      {QString(), true, false, QString()},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Contact.toStdString());
    GServiceQQ2 = c.Contact;
    GBrandInfo.YunpianEnabled = c.Yunpian;
    auto dlg = Open(0);
    EXPECT_EQ(dlg->lbQQ->isVisible(), c.ContactShown);
    if (c.ContactShown) {
      EXPECT_EQ(dlg->lbQQ->text(), c.Caption);
    }
    EXPECT_EQ(dlg->lb账密找回->isVisible(), c.Yunpian);
  }
}

TEST_F(LoginDialog, ThePhoneVerificationIsAskedOnlyUnderItsBrandOfAnAccountThatMustVerify) {
  struct TCase {
    QString Brand;
    bool Force, Asked;
  };
  // The verification needs both the exact brand and the account's flag: the first row has both,
  // and each other row lacks one of them.
  const TCase cases[] = {{u"Quirra"_s, true, true},
                         {u"Quirra"_s, false, false},
                         {u"测试品牌"_s, true, false},
                         {u"quirra"_s, true, false}};  // the brand name compares exactly
  int n = 0;
  for (const TCase &c : cases) {
    SCOPED_TRACE(QString(c.Brand + (c.Force ? u" force"_s : u""_s)).toStdString());
    GBrandInfo.NameCH = c.Brand;
    const QString code = u"u%1"_s.arg(++n);
    AddUser(code, u"pw"_s, {}, c.Force);
    auto dlg = Open(1);
    dlg->edUserCode->setText(code);
    dlg->edPassword->setText(u"pw"_s);
    bool asked = false;
    QTimer cancel;  // cancels the verification when it opens; gone with this case
    cancel.setSingleShot(true);
    QObject::connect(&cancel, &QTimer::timeout, [&] {
      if (auto *mp = dynamic_cast<TfmSubmitMP *>(QApplication::activeModalWidget())) {
        asked = true;
        mp->btnCancel->click();
      }
    });
    // The timer fires in the event loop that the verification dialog runs inside the click. If no
    // such dialog opens, the cast finds nothing to cancel and asked stays false, so the same code
    // serves the cases that ask and those that do not.
    cancel.start(0);
    dlg->btnOK->click();
    EXPECT_EQ(asked, c.Asked);
    EXPECT_EQ(dlg->result() == QDialog::Accepted, !c.Asked);
    // A login the program lets through reaches its tasks: the service holds none back for
    // a check that was never asked.
    if (!c.Asked) {
      EXPECT_TRUE(login_dialog_test::TasksOpen());
    }
    FNotes.Clear();
  }
}

TEST_F(LoginDialog, AnAccountThatMustVerifyItsPhoneDoesSoFirst) {
  WriteCuli(u"Quirra"_s);  // the brand the program logs in under, and its record
  GBrandInfo.NameCH = u"Quirra"_s;
  AddUser(u"wang"_s, u"pw"_s, {}, true);
  auto dlg = Open(1);
  dlg->edUserCode->setText(u"wang"_s);
  dlg->edPassword->setText(u"pw"_s);
  // Cancelled: the login stops and the dialog stays.
  DriveModal([&] { dlg->btnOK->click(); },
             [&](QDialog *d) {
               auto *mp = dynamic_cast<TfmSubmitMP *>(d);
               ASSERT_NE(mp, nullptr);
               EXPECT_EQ(mp->lbTopic->text(), u"为了保障帐户安全，请进行手机验证"_s);
               mp->btnCancel->click();
             });
  EXPECT_TRUE(dlg->isVisible());
  EXPECT_FALSE(login_dialog_test::TasksOpen());  // the service keeps the tasks closed

  DriveModal([&] { dlg->btnOK->click(); },
             [&](QDialog *d) {
               auto *mp = dynamic_cast<TfmSubmitMP *>(d);
               ASSERT_NE(mp, nullptr);
               mp->edMP->setText(login_dialog_test::KMobile);
               mp->btnSendVCClick();
               EXPECT_FALSE(mp->btnSendVC->isEnabled());
               const QString code = LastCode(login_dialog_test::KMobile);
               mp->edVC->setText(code == u"000000"_s ? u"111111"_s : u"000000"_s);
               mp->btnSubmit->click();
               EXPECT_TRUE(mp->isVisible());  // a refused code keeps it open
               EXPECT_EQ(FNotes.Texts().constLast(), u"验证码错误或过时！"_s);
               mp->edVC->setText(code);
               mp->btnSubmit->click();
             });
  EXPECT_EQ(dlg->result(), QDialog::Accepted);
  EXPECT_TRUE(login_dialog_test::TasksOpen());
  // The number now opens the account by itself.
  FNotes.Clear();
  // The account was added without a number, so a phone login that arrives at wang proves that the
  // verification stored the number with it. The notices were cleared first because SendCode reads
  // its own through Single.
  auto phone = Open(0);
  SendCode(*phone, login_dialog_test::KMobile);
  phone->edVC->setText(LastCode(login_dialog_test::KMobile));
  phone->btnOK->click();
  EXPECT_EQ(phone->result(), QDialog::Accepted);
  EXPECT_EQ(GUserCode, u"wang"_s);
}

TEST_F(LoginDialog, TheVerificationTextIsTheCipheredRecord) {
  GUserCode = u"wang"_s;
  GClientUser.PW = u"session"_s;
  const QString text = SubmitMPVerifyText(login_dialog_test::KMobile, u"123456"_s);
  // Comparing the decrypted text as a whole fixes the names and order of the fields as well as
  // their values. The user code and PW come from the two globals set above; brand and place come
  // from the state the fixture starts with.
  EXPECT_EQ(AesDecryptText(text, DefaultClientKey()),
            u"{\"BrandRestricted\":\"测试品牌\",\"UserCode\":\"wang\",\"MP\":\"13800138000\","
            u"\"vcUserInputed\":\"123456\",\"CIPC\":\"本机\",\"PW\":\"session\"}"_s);
}

TEST_F(LoginDialog, AnAnswerThatCannotBeReadChangesNothingAndSaysWhy) {
  TAccountRow account;
  account.Code = u"zhang"_s;
  const nlohmann::ordered_json good = LoginAnswer(account, u"测试品牌"_s, u"token"_s);
  struct TCase {
    const char *What;
    QByteArray Attachment;
  };
  // The two broken documents are copies of the good one with a single part taken out, so a refusal
  // can be put down to that part.
  nlohmann::ordered_json noBooks = good;
  noBooks.erase("UcBooks");
  nlohmann::ordered_json noMode = good;
  noMode["ClientUser"]["SchoolKindAbouts"]["高中"].erase("常规节连模式");
  const TCase broken[] = {
      {"not compressed", QByteArray("plain bytes")},
      {"no knowledge base", JsonToZipAttachment(noBooks)},
      {"a school kind without its mode", JsonToZipAttachment(noMode)},
  };
  for (const TCase &c : broken) {
    SCOPED_TRACE(c.What);
    // A marker that a partly read answer would overwrite. Reading must be all or nothing: on
    // failure neither GClientUser nor GUcBooks may have changed.
    GClientUser.UserCode = u"before"_s;
    EXPECT_FALSE(ReadLoginAnswer(c.Attachment));
    EXPECT_EQ(FNotes.Single().Kind, TNotifyKind::Error);
    EXPECT_TRUE(FNotes.Single().Text.startsWith(u"登录应答无法读取"_s)) << FNotes.Single().Text.toStdString();
    EXPECT_EQ(GClientUser.UserCode, u"before"_s);
    EXPECT_EQ(GUcBooks, nullptr);
    FNotes.Clear();
  }
  // The untouched answer goes last, since it fills GUcBooks and the loop expects that to be null.
  EXPECT_TRUE(ReadLoginAnswer(JsonToZipAttachment(good)));
  EXPECT_EQ(GClientUser.UserCode, u"zhang"_s);
  EXPECT_NE(GUcBooks, nullptr);
}

TEST_F(LoginDialog, ANumberContactOffersItsCopyOnce) {
  TServiceContactLabel number(u"10001"_s, nullptr);
  QMenu *menu = number.PopupMenu();
  ASSERT_EQ(menu->actions().size(), 1);
  EXPECT_EQ(menu->actions()[0]->text(), u"QQ号复制:10001"_s);
  // A second call must hand back the same menu without adding the copy action again.
  EXPECT_EQ(number.PopupMenu(), menu);
  EXPECT_EQ(menu->actions().size(), 1);
  menu->actions()[0]->trigger();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), u"10001"_s);
  TServiceContactLabel web(u"http://help.example.org"_s, nullptr);
  EXPECT_TRUE(web.PopupMenu()->actions().isEmpty());
}
