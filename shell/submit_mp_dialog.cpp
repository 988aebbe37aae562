/*
 * Asks for a mobile number and the code sent to it, and closes with OK only after the service has
 * confirmed the pair. Sending a code starts from btnSendVCClick, which hands Countdown to
 * SendVerificationCode; Timer then drives Countdown through TimerTimer. Submitting checks the form
 * of both inputs locally, builds the enciphered text from them and the login globals, and leaves
 * the dialog open on every failure so that the user can try again.
 */
#include "shell/submit_mp_dialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <nlohmann/json.hpp>

#include "common/aes_text.h"
#include "common/client_key.h"
#include "common/notifier.h"
#include "shell/client_globals.h"
#include "shell/login_support.h"
#include "shell/service_client.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

// GBrandInfo, GUserCode, GClientIPCity and GClientUser must be filled before this is called, as
// their values go into the text unchecked. ordered_json keeps the members in the order written
// here, where plain nlohmann::json would sort them by key.
QString SubmitMPVerifyText(const QString &MP, const QString &VC) {
  const nlohmann::ordered_json jo = {{"BrandRestricted", GBrandInfo.NameCH.toStdString()},
                                     {"UserCode", GUserCode.toStdString()},
                                     {"MP", MP.toStdString()},
                                     {"vcUserInputed", VC.toStdString()},
                                     {"CIPC", GClientIPCity.toStdString()},
                                     {"PW", GClientUser.PW.toStdString()}};
  return AesEncryptText(QString::fromStdString(jo.dump()), DefaultClientKey());
}

TfmSubmitMP::TfmSubmitMP(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"手机验证"_s);
  lbTopic = new QLabel(u"为了保障帐户安全，请进行手机验证"_s, this);
  edMP = new QLineEdit(this);
  edMP->setObjectName(u"edMP"_s);
  edMP->setToolTip(u"请注意确保手机正常开通，暂时停止短信屏蔽拦截！"_s);
  edVC = new QLineEdit(this);
  edVC->setObjectName(u"edVC"_s);
  edVC->setEchoMode(QLineEdit::Password);
  btnSendVC = NewButton(this, u"获取验证码"_s, u"btnSendVC"_s);
  btnSubmit = NewButton(this, u"提交验证"_s, u"btnSubmit"_s);
  btnSubmit->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  Timer = new QTimer(this);
  // Countdown works on the button and the timer, so both are created before it. The text function
  // gets the remaining seconds: 30 gives "再次发送(30秒)".
  Countdown = std::make_unique<TResendCountdown>(
      btnSendVC, Timer, [](int n) { return u"再次发送(%1秒)"_s.arg(n); }, u"再次发送"_s);

  auto *codeRow = new QHBoxLayout;
  codeRow->addWidget(edVC, 1);
  codeRow->addWidget(btnSendVC);
  auto *form = new QFormLayout;
  form->addRow(u"手机号"_s, edMP);
  form->addRow(u"验证码"_s, codeRow);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTopic);
  main->addLayout(form);
  main->addLayout(ButtonRow({btnSubmit, btnCancel}));
  connect(btnSendVC, &QPushButton::clicked, this, [this] { btnSendVCClick(); });
  connect(btnSubmit, &QPushButton::clicked, this, [this] { btnSubmitClick(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
}

// Defined here because TResendCountdown is only forward-declared in the header, and unique_ptr
// needs the complete type to delete it.
TfmSubmitMP::~TfmSubmitMP() = default;

void TfmSubmitMP::btnSendVCClick() {
  SendVerificationCode(edMP->text(), u"SubmitMP"_s, QString(), *Countdown);
}

void TfmSubmitMP::btnSubmitClick() {
  const QString mp = edMP->text();
  const QString vc = edVC->text();
  if (!IsMobilePhoneNumber(mp)) {
    NotifyInfo(u"提示"_s, u"请正确填写手机号！"_s);
    return;
  }
  if (!IsSmsVerificationCode(vc)) {
    NotifyInfo(u"提示"_s, u"请正确填写验证码！"_s);
    return;
  }
  bool verified = false;
  try {
    // A transport failure is reported with its own text, while a plain false means that the
    // service answered and did not accept the code.
    verified = GetISr()->SubmitMP(SubmitMPVerifyText(mp, vc));
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, e.message());
    return;
  }
  if (!verified) {
    NotifyInfo(u"提示"_s, u"验证码错误或过时！"_s);
    return;
  }
  accept();
}

void TfmSubmitMP::TimerTimer() { Countdown->Tick(); }

bool ShowSubmitMPDialog(QWidget *Owner) {
  TfmSubmitMP dlg(Owner);
  return dlg.exec() == QDialog::Accepted;
}
