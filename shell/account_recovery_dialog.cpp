/*
 * Runs account recovery in one dialog: the user asks for an SMS code, fills in number, code and
 * school, and the service looks the account up. Leaving a field only updates its red hint; the
 * checks that block a request are made again in the button handlers. A successful lookup puts the
 * account into FUserCode, and from then on the dialog only shows the result again. Timer drives
 * Countdown, which looks after the resend button.
 */
#include "shell/account_recovery_dialog.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

#include "common/notifier.h"
#include "shell/client_globals.h"
#include "shell/login_support.h"
#include "shell/service_client.h"
#include "shell/ui_helpers.h"
#include "workspace/text_form.h"

using namespace Qt::StringLiterals;

namespace account_recovery_dialog {
namespace {

// Message box texts for the button handlers; the hints beside the fields have their own wording.
const QString KSchoolWrong = u"请正确填写地区及学校全称！"_s;
const QString KMobileWrong = u"请正确填写手机号！"_s;
const QString KCodeWrong = u"请正确填写验证码！"_s;

// Makes a red label by changing a copy of its palette, which must be set back on the label to take
// effect. The parent owns the label.
QLabel *Hint(const QString &text, QWidget *parent) {
  auto *l = new QLabel(text, parent);
  QPalette p = l->palette();
  p.setColor(QPalette::WindowText, Qt::red);
  l->setPalette(p);
  return l;
}

}  // namespace
}  // namespace account_recovery_dialog

Tfm帐密找回::Tfm帐密找回(QWidget *Owner) : QDialog(Owner) {
  using account_recovery_dialog::Hint;
  setWindowTitle(u"找回账号密码"_s);
  lbTitle = new QLabel(u"找回账号密码"_s, this);
  lbTitle->setFont(UIFont(u"黑体"_s, 12, true));
  edMP = new QLineEdit(this);
  edMP->setObjectName(u"edMP"_s);
  edVC = new QLineEdit(this);
  edVC->setObjectName(u"edVC"_s);
  edSchool = new QLineEdit(this);
  edSchool->setObjectName(u"edSchool"_s);
  lbSchool提示 = Hint(u"完整填写学校全称，如:XX市XX区XXX中学"_s, this);
  lbMP提示 = Hint(u"请正确填写手机号！"_s, this);
  lbMP提示->hide();
  lbVC提示 = Hint(u"请正确填写核验码！"_s, this);
  lbVC提示->hide();
  btnSendVC = NewButton(this, u"获取操作验证码"_s, u"btnSendVC"_s);
  btnDone = NewButton(this, u"完成"_s, u"btnDone"_s);
  btnDone->setDefault(true);
  Timer = new QTimer(this);
  // Needs btnSendVC and Timer to exist already. The function builds the waiting caption from the
  // seconds left: 45 gives "(剩余时间45秒)" on the second line. The last text is the caption without a
  // count.
  Countdown = std::make_unique<TResendCountdown>(
      btnSendVC, Timer, [](int n) { return u"再次发送验证码\r\n(剩余时间%1秒)"_s.arg(n); }, u"再次发送验证码"_s);

  imgQQ = new TServiceContactLabel(GServiceQQ2, this);
  imgQQ->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(24, 24));
  lbQQ = new TServiceContactLabel(GServiceQQ2, this);
  lbQQ->setObjectName(u"lbQQ"_s);
  // The contact is spelled out only when it is a number; otherwise the label keeps the general
  // caption. With an empty contact both labels are hidden below.
  lbQQ->setText(IsNumberContact(GServiceQQ2) ? u"联系在线客服"_s + u"QQ"_s + GServiceQQ2 : u"联系在线客服"_s);
  imgQQ->setVisible(!GServiceQQ2.isEmpty());
  lbQQ->setVisible(!GServiceQQ2.isEmpty());

  auto *grid = new QGridLayout;
  grid->addWidget(new QLabel(u"您的手机号"_s, this), 0, 0);
  grid->addWidget(edMP, 0, 1);
  grid->addWidget(lbMP提示, 0, 2);
  grid->addWidget(new QLabel(u"输入验证码"_s, this), 1, 0);
  grid->addWidget(edVC, 1, 1);
  grid->addWidget(lbVC提示, 1, 2);
  grid->addWidget(new QLabel(u"地区及学校"_s, this), 2, 0);
  grid->addWidget(edSchool, 2, 1);
  grid->addWidget(lbSchool提示, 3, 1, 1, 2);
  auto *contact = new QHBoxLayout;
  contact->addWidget(imgQQ);
  contact->addWidget(lbQQ);
  contact->addStretch(1);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTitle);
  main->addLayout(grid);
  main->addLayout(ButtonRow({btnSendVC, btnDone}));
  main->addLayout(contact);
  setMinimumWidth(520);

  // Focus events go to the edits and not to the dialog, so without these filters eventFilter would
  // not see them.
  for (QLineEdit *e : {edMP, edVC, edSchool}) e->installEventFilter(this);
  connect(btnSendVC, &QPushButton::clicked, this, [this] { btnSendVCClick(); });
  connect(btnDone, &QPushButton::clicked, this, [this] { btnDoneClick(); });
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

// Defined here because the header only declares TResendCountdown, and unique_ptr needs the
// complete type to delete it.
Tfm帐密找回::~Tfm帐密找回() = default;

// Fields are judged on leaving them, so a half-typed number is not marked wrong. The school field
// also shows its example on entry. The event is always passed on to QDialog, since swallowing it
// would disturb the edit's own focus handling.
bool Tfm帐密找回::eventFilter(QObject *watched, QEvent *event) {
  const bool in = event->type() == QEvent::FocusIn;
  const bool out = event->type() == QEvent::FocusOut;
  if (watched == edSchool && in) {
    lbSchool提示->setText(u"中文填写地区及学校全称，如:XX市XX区XXX中学"_s);
    lbSchool提示->show();
  } else if (watched == edSchool && out) {
    lbSchool提示->setText(u"请正确填写地区及学校全称"_s);
    lbSchool提示->setVisible(!IsSchoolFullName(edSchool->text()));
  } else if (watched == edMP && out) {
    lbMP提示->setText(u"请正确填写手机号"_s);
    lbMP提示->setVisible(!IsMobilePhoneNumber(edMP->text()));
  } else if (watched == edVC && out) {
    lbVC提示->setText(u"请正确填写核验码！"_s);
    lbVC提示->setVisible(!IsSmsVerificationCode(edVC->text()));
  }
  return QDialog::eventFilter(watched, event);
}

void Tfm帐密找回::btnSendVCClick() {
  // The school goes out with the code request, so it is checked before the number is handed on.
  if (!IsSchoolFullName(edSchool->text())) {
    NotifyInfo(u"提示"_s, account_recovery_dialog::KSchoolWrong);
    return;
  }
  SendVerificationCode(edMP->text(), u"账密找回"_s, edSchool->text(), *Countdown);
}

void Tfm帐密找回::btnDoneClick() {
  // A filled FUserCode means recovery is done. The button then reopens the result without a second
  // request, which would ask the service to reset the password again.
  if (!FUserCode.isEmpty()) {
    ShowResult();
    return;
  }
  QString wrong;
  // Only the first failing check is reported, in the order school, number, code.
  if (!IsSchoolFullName(edSchool->text())) wrong = account_recovery_dialog::KSchoolWrong;
  else if (!IsMobilePhoneNumber(edMP->text())) wrong = account_recovery_dialog::KMobileWrong;
  else if (!IsSmsVerificationCode(edVC->text())) wrong = account_recovery_dialog::KCodeWrong;
  if (!wrong.isEmpty()) {
    NotifyInfo(u"提示"_s, wrong);
    return;
  }
  QString userCode;
  // Starts at -1, which matches none of the messages below, so a kind the service did not set is
  // not mistaken for 0, the invalid code.
  int kind = -1;
  bool found = false;
  try {
    found = GetISr()->RetrieveUCPW(GBrandInfo.NameCH, edMP->text(), edVC->text(), userCode, kind);
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, e.message());
    return;
  }
  if (!found) {
    if (kind == 0) NotifyInfo(u"提示"_s, u"验证码无效或已过期"_s);
    else if (kind == 1 || kind == 4)
      NotifyWarning(u"提示"_s, u"找回失败！您的软件账号可能有风险！\r\n请速联系客服获取帮助！"_s);
    return;
  }
  // Set before ShowResult, because ResultLines reads the account from this member.
  FUserCode = userCode;
  ShowResult();
  // The inputs are closed and the code button is hidden, which leaves showing the result as the
  // one thing left to do.
  for (QLineEdit *e : {edMP, edVC, edSchool}) e->setEnabled(false);
  btnSendVC->hide();
  btnDone->setText(u"显示找回结果"_s);
}

QStringList Tfm帐密找回::ResultLines() const {
  return {u"=="_s + GBrandInfo.NameCH + u"排课帐密找回结果=="_s, u"已经找回帐号:"_s + FUserCode,
          u"密码已重置为临时密码，已通过短信发送至您的手机；请用它登录，并按提示设置新密码。"_s};
}

void Tfm帐密找回::ShowResult() { TextFormBrowse(this, u"帐密找回结果"_s, ResultLines(), 20); }

void Tfm帐密找回::TimerTimer() { Countdown->Tick(); }

void ShowAccountRecoveryDialog(QWidget *Owner) {
  Tfm帐密找回 dlg(Owner);
  dlg.exec();
}
