/*
 * Runs the modal login: ShowLoginDialog builds the dialog and returns whether it was accepted. The
 * constructor fills the edits from the remembered values before it attaches the handlers that
 * write them back. The tab shown sets FOKMode, which picks the login the OK button runs. Both
 * logins follow one path: check the input, ask the service, take the answer through
 * ReadLoginAnswer into the globals, pass the forced steps, store the way used and accept. A return
 * before accept leaves the dialog open for another attempt.
 */
#include "shell/login_dialog.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "common/notifier.h"
#include "common/text_utils.h"
#include "common/uc_books.h"
#include "shell/account_recovery_dialog.h"
#include "shell/client_globals.h"
#include "shell/client_settings.h"
#include "shell/login_support.h"
#include "shell/new_password_dialog.h"
#include "shell/service_client.h"
#include "shell/submit_mp_dialog.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace login_dialog {
namespace {

// The object name lets the edit be found with findChild; masked hides the typed characters.
QLineEdit *NewEdit(QWidget *parent, const QString &name, bool masked) {
  auto *e = new QLineEdit(parent);
  e->setObjectName(name);
  if (masked) e->setEchoMode(QLineEdit::Password);
  return e;
}

QCheckBox *NewCheck(QWidget *parent, const QString &text) {
  auto *c = new QCheckBox(text, parent);
  c->setObjectName(text);
  return c;
}

}  // namespace
}  // namespace login_dialog

TfmLogin2022::TfmLogin2022(QWidget *Owner) : QDialog(Owner) {
  using login_dialog::NewCheck;
  using login_dialog::NewEdit;
  setWindowTitle(u"登录"_s);
  lbTopic = new QLabel(u"排课"_s, this);
  lbTopic->setFont(UIFont(u"黑体"_s, 16, true));
  imgQQ = new TServiceContactLabel(GServiceQQ2, this);
  imgQQ->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
  lbQQ = new TServiceContactLabel(GServiceQQ2, this);
  lbQQ->setObjectName(u"lbQQ"_s);

  TabPager = new QTabWidget(this);
  TabPager->setObjectName(u"TabPager"_s);
  TabPager->setStyleSheet(u"QTabBar::tab { font-size: 8pt; } QTabBar::tab:selected { font-size: 9pt; font-weight: bold; }"_s);
  auto *phonePage = new QWidget(TabPager);
  edMP = NewEdit(phonePage, u"edMP"_s, false);
  edVC = NewEdit(phonePage, u"edVC"_s, true);
  btnSendVC = NewButton(phonePage, u"获取验证码"_s, u"btnSendVC"_s);
  ck记住手机 = NewCheck(phonePage, u"记住手机"_s);
  auto *codeRow = new QHBoxLayout;
  codeRow->addWidget(edVC, 1);
  codeRow->addWidget(btnSendVC);
  auto *phoneForm = new QFormLayout(phonePage);
  phoneForm->addRow(u"手机号"_s, edMP);
  phoneForm->addRow(u"验证码"_s, codeRow);
  phoneForm->addRow(QString(), ck记住手机);
  // The phone page must be tab 0 and the account page tab 1: ApplyRemembered,
  // GetSelectedVerifyMode and the switch offered after a failed phone login go by these indexes.
  TabPager->addTab(phonePage, u"手机号直接登录"_s);

  auto *accountPage = new QWidget(TabPager);
  edUserCode = NewEdit(accountPage, u"edUserCode"_s, false);
  edPassword = NewEdit(accountPage, u"edPassword"_s, true);
  ck记住帐号 = NewCheck(accountPage, u"记住帐号"_s);
  ck记住密码 = NewCheck(accountPage, u"记住密码"_s);
  auto *remember = new QHBoxLayout;
  remember->addWidget(ck记住帐号);
  remember->addWidget(ck记住密码);
  remember->addStretch(1);
  auto *accountForm = new QFormLayout(accountPage);
  accountForm->addRow(u"帐号"_s, edUserCode);
  accountForm->addRow(u"密码"_s, edPassword);
  accountForm->addRow(QString(), remember);
  TabPager->addTab(accountPage, u"帐号密码登录"_s);

  lb账密找回 = new QLabel(u"<a href=\"recover\">帐号密码遗忘自助找回--></a>"_s, this);
  lb账密找回->setObjectName(u"lb账密找回"_s);
  btnOK = NewButton(this, u"登录"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  Timer = new QTimer(this);
  // The countdown keeps plain pointers to the button and the timer. Both belong to the dialog's
  // tree of children, which is deleted after the dialog's members, so they outlive it. With 59
  // seconds left the caption is “再次发送(59秒)”.
  Countdown = std::make_unique<TResendCountdown>(
      btnSendVC, Timer, [](int n) { return u"再次发送(%1秒)"_s.arg(n); }, u"再次发送"_s);

  auto *header = new QHBoxLayout;
  header->addWidget(lbTopic);
  header->addStretch(1);
  header->addWidget(imgQQ);
  header->addWidget(lbQQ);
  auto *main = new QVBoxLayout(this);
  main->addLayout(header);
  main->addWidget(TabPager);
  main->addWidget(lb账密找回);
  main->addLayout(ButtonRow({btnOK, btnCancel}));
  setMinimumWidth(420);

  ApplyRemembered();
  // currentChanged is connected only further down, and choosing the tab that is already current
  // emits nothing, so the first FOKMode and tooltip are set by this direct call.
  TabPagerChange();
  AttachRememberHandlers();

  // The contact and the recovery link as the brand has them.
  lbQQ->setText(IsWebContact(GServiceQQ2) ? u"客服"_s : u"客服"_s + u"QQ"_s + GServiceQQ2);
  lbQQ->setVisible(!GServiceQQ2.isEmpty());
  imgQQ->setVisible(!GServiceQQ2.isEmpty());
  lb账密找回->setVisible(GBrandInfo.YunpianEnabled);

  connect(TabPager, &QTabWidget::currentChanged, this, [this] { TabPagerChange(); });
  connect(btnSendVC, &QPushButton::clicked, this, [this] { btnSendVCClick(); });
  connect(btnOK, &QPushButton::clicked, this, [this] {
    if (FOKMode == TLoginVerifyMode::lvm手机) BtnOKClick_手机直登();
    else BtnOKClick_帐号登录();
  });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
  connect(lb账密找回, &QLabel::linkActivated, this, [this] { lb账密找回Click(); });
}

// Defined here, where TResendCountdown is complete: the header only declares it, and the
// unique_ptr needs the full type to delete it.
TfmLogin2022::~TfmLogin2022() = default;

void TfmLogin2022::ApplyRemembered() {
  TCulinfoRemember r;
  ReadRememberedLogin(r);
  TabPager->setCurrentIndex(r.DefaultLoginVerifyMode == TLoginVerifyMode::lvm手机 ? 0 : 1);
  ck记住帐号->setChecked(r.RememberUserCode);
  // Each edit is filled only when its flag is set and otherwise stays as it was created, empty.
  if (r.RememberUserCode) edUserCode->setText(r.RememberedUserCode);
  ck记住密码->setChecked(r.RememberPassword);
  if (r.RememberPassword) edPassword->setText(r.RememberedPassword);
  ck记住手机->setChecked(r.RememberMobilephone);
  if (r.RememberMobilephone) edMP->setText(r.RememberedMobilephone);
}

// Attached only after the remembered values are in, so that filling the edits writes
// nothing back.
void TfmLogin2022::AttachRememberHandlers() {
  // One remember box with its edit and the two settings functions that store or delete its value,
  // so that one loop can wire the three pairs.
  struct TPair {
    QCheckBox *Box;
    QLineEdit *Edit;
    void (*Write)(const QString &);
    void (*Delete)();
  };
  // The list of pairs lasts only as long as the loop, so the handlers capture p by value and keep
  // their own copy.
  for (const TPair &p : {TPair{ck记住帐号, edUserCode, &WriteRememberedUserCode, &DeleteRememberedUserCode},
                         TPair{ck记住密码, edPassword, &WriteRememberedPassword, &DeleteRememberedPassword},
                         TPair{ck记住手机, edMP, &WriteRememberedMobilephone, &DeleteRememberedMobilephone}}) {
    // Ticking the box stores the text already entered; otherwise a value typed before the tick
    // would be stored only at the next edit.
    connect(p.Box, &QCheckBox::toggled, this, [p](bool on) {
      if (on) p.Write(p.Edit->text());
      else p.Delete();
    });
    // textChanged also fires for setText, unlike textEdited; FinishLogin relies on this to store a
    // replaced password.
    connect(p.Edit, &QLineEdit::textChanged, this, [p](const QString &text) {
      if (p.Box->isChecked()) p.Write(text);
    });
  }
}

TLoginVerifyMode TfmLogin2022::GetSelectedVerifyMode() const {
  return TabPager->currentIndex() == 0 ? TLoginVerifyMode::lvm手机 : TLoginVerifyMode::lvm帐号;
}

// Called once by the constructor and then on each tab change, so FOKMode and the tooltip stay in
// step with the visible page.
void TfmLogin2022::TabPagerChange() {
  if (GetSelectedVerifyMode() == TLoginVerifyMode::lvm手机) {
    FOKMode = TLoginVerifyMode::lvm手机;
    btnOK->setToolTip(u"手机号登录"_s);
  } else {
    FOKMode = TLoginVerifyMode::lvm帐号;
    btnOK->setToolTip(u"帐号登录"_s);
  }
}

void TfmLogin2022::btnSendVCClick() {
  SendVerificationCode(edMP->text(), u"手机直登"_s, QString(), *Countdown);
}

void TfmLogin2022::TimerTimer() { Countdown->Tick(); }

bool ReadLoginAnswer(const QByteArray &Attachment) {
  // Both records are read before either global changes: a broken answer leaves nothing
  // half taken.
  try {
    nlohmann::ordered_json jo;
    QString error;
    if (!ReadServiceAnswer(Attachment, jo, error)) {
      NotifyError(u"错误"_s, u"登录应答无法读取：%1\n请稍后重试，或联系客服。"_s.arg(error));
      return false;
    }
    // A missing record is handed on as a JSON null, so each factory decides what its absence
    // means; a factory that throws ends in the catch below.
    const nlohmann::ordered_json none;
    const auto user = jo.is_object() && jo.contains("ClientUser") ? jo["ClientUser"] : none;
    TClientUser account = TClientUser::CreateFromJosn(user);
    std::unique_ptr<TUcBooks> books = TUcBooks::CreateFromJosn(jo.is_object() && jo.contains("UcBooks") ? jo["UcBooks"] : none);
    GClientUser = std::move(account);
    GUcBooks = std::move(books);
  } catch (const std::exception &e) {
    NotifyError(u"错误"_s, u"登录应答无法读取：%1\n请稍后重试，或联系客服。"_s.arg(QString::fromUtf8(e.what())));
    return false;
  }
  return true;
}

// Runs after ReadLoginAnswer, since it takes ForceChangePW from the new GClientUser. When the
// password dialog is cancelled the flag stays set, and the caller returns without accepting.
bool TfmLogin2022::FinishLogin() {
  if (!GClientUser.ForceChangePW) return true;
  QString pw;
  if (!ShowNewPasswordDialog(this, pw)) return false;
  // A remembered password follows the new one through the edit's change handler.
  if (GetSelectedVerifyMode() == TLoginVerifyMode::lvm帐号) edPassword->setText(pw);
  GClientUser.ForceChangePW = false;
  return true;
}

void TfmLogin2022::BtnOKClick_手机直登() {
  const QString mp = edMP->text();
  const QString vc = edVC->text();
  // Number and code are checked for their form here, so a mistyped one costs no call to the
  // service.
  if (!IsMobilePhoneNumber(mp)) {
    NotifyInfo(u"提示"_s, u"请正确填写手机号！"_s);
    return;
  }
  if (!IsSmsVerificationCode(vc)) {
    NotifyInfo(u"提示"_s, u"请正确填写验证码！"_s);
    return;
  }
  // The value -1 matches none of the refusal branches below, so a kind that was not set is not
  // mistaken for 0, the wrong or expired code.
  int kind = -1, kind2 = 0;
  QByteArray attachment;
  bool ok = false;
  try {
    ok = GetISr()->Login2022手机(GCulinfo.BrandNameCH, mp, vc, GClientIPCity, QString(), QString(), kind, kind2,
                                 attachment);
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, u"登录未能完成：\n"_s + e.message());
    return;
  }
  if (!ok) {
    if (kind == 0) {
      NotifyWarning(u"提示"_s, u"验证码错误或过时！"_s);
    } else if (kind == 1) {
      NotifyWarning(u"提示"_s, u"验证失败！"_s);
    } else if (kind == 4) {
      const QString question =
          u"验证失败！您也可尝试以帐号方式登录，或者联系客服帮助解决。\r\n\r\n是否切换至帐号登录方式？\r\n————点击“是”切换到帐号登录"_s;
      // Changing the tab emits currentChanged, so TabPagerChange also switches FOKMode and the
      // next press of the button runs the account login.
      if (GetNotifier().Ask(TNotifyKind::Warning, u"提示"_s, question, TAskButtons::YesNo) == TAskAnswer::Yes)
        TabPager->setCurrentIndex(1);
    }
    return;
  }
  if (!ReadLoginAnswer(attachment)) return;
  GUserCode = GClientUser.UserCode;
  // No password is typed on this page, so the one in the answer is kept for later service calls.
  GPassword = GClientUser.PW;
  GServiceContact = GServiceQQ2;
  if (!FinishLogin()) return;
  // Stored only when every step has passed; ApplyRemembered opens the next dialog on the tab of
  // this mode.
  WriteDefaultLoginVerifyMode(TLoginVerifyMode::lvm手机);
  accept();
}

void TfmLogin2022::BtnOKClick_帐号登录() {
  if (edUserCode->text().isEmpty()) {
    NotifyInfo(u"提示"_s, u"请正确输入账号!"_s);
    return;
  }
  // Spaces are taken out of both values before sending, and GPassword later gets this same cleaned
  // password.
  const QString userCode = RemoveSpaces(edUserCode->text());
  const QString password = RemoveSpaces(edPassword->text());
  QString refusal;
  QByteArray attachment;
  bool ok = false;
  try {
    ok = GetISr()->Login2022帐号(GCulinfo.BrandNameCH, userCode, password, GClientIPCity, QString(), QString(), refusal,
                                 attachment);
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, u"登录未能完成：\n"_s + e.message());
    return;
  }
  if (!ok) {
    NotifyWarning(u"提示"_s, refusal);
    return;
  }
  if (!ReadLoginAnswer(attachment)) return;
  GUserCode = GClientUser.UserCode;
  GPassword = password;
  GServiceContact = GServiceQQ2;
  // The phone step comes before the password step, and leaving it unfinished returns before
  // accept. An account of another brand skips it whatever the flag says.
  if (GClientUser.ForceSubmitMP && GBrandInfo.isQuirra()) {
    if (!ShowSubmitMPDialog(this)) return;
    GClientUser.ForceSubmitMP = false;
  }
  if (!FinishLogin()) return;
  WriteDefaultLoginVerifyMode(TLoginVerifyMode::lvm帐号);
  accept();
}

void TfmLogin2022::lb账密找回Click() { ShowAccountRecoveryDialog(this); }

bool ShowLoginDialog(QWidget *Owner) {
  // exec returns only after accept or reject; the login's results live on in the globals when dlg
  // is gone.
  TfmLogin2022 dlg(Owner);
  return dlg.exec() == QDialog::Accepted;
}
