/*
 * Makes the user type a new password twice and sends the change to the service before closing.
 * TryAccept runs its checks in order and returns early on a failure, leaving the dialog open for
 * another try. ShowNewPasswordDialog hands out the password only after acceptance.
 */
#include "shell/new_password_dialog.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/notifier.h"
#include "common/text_utils.h"
#include "shell/client_globals.h"
#include "shell/service_client.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

TfmNewPassword::TfmNewPassword(QWidget *Owner) : QDialog(Owner) {
  setWindowTitle(u"设置新密码"_s);
  lbTopic = new QLabel(u"您的密码已重置为临时密码，请设置新密码后继续。"_s, this);
  edNew = new QLineEdit(this);
  edNew->setObjectName(u"edNew"_s);
  edNew->setEchoMode(QLineEdit::Password);
  edAgain = new QLineEdit(this);
  edAgain->setObjectName(u"edAgain"_s);
  edAgain->setEchoMode(QLineEdit::Password);
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  auto *form = new QFormLayout;
  form->addRow(u"请输入新密码"_s, edNew);
  form->addRow(u"请再输一遍"_s, edAgain);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lbTopic);
  main->addLayout(form);
  main->addLayout(ButtonRow({btnOK, btnCancel}));
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TfmNewPassword::TryAccept() {
  // The entries are compared before spaces are removed: "ab c" and "abc" do not agree, though both
  // would be sent as "abc".
  if (edNew->text() != edAgain->text()) {
    NotifyInfo(u"提示"_s, u"两次输入不一致！"_s);
    return;
  }
  const QString pw = RemoveSpaces(edNew->text());
  // An entry of spaces alone is empty by now and is refused.
  if (pw.isEmpty()) {
    NotifyInfo(u"提示"_s, u"新密码不能为空！"_s);
    return;
  }
  try {
    // GPassword goes into the call with its old value, so it must not be replaced until the call
    // has returned without throwing.
    GetISr()->ChangePassword(GUserCode, GPassword, GClientIPCity, pw);
  } catch (const ESrTransportError &e) {
    NotifyError(u"错误"_s, u"密码未能修改：\n"_s + e.message());
    return;
  }
  GPassword = pw;  // the old password and every session of it are gone
  FNewPassword = pw;
  NotifyInfo(u"提示"_s, u"密码修改成功！"_s);
  accept();
}

bool ShowNewPasswordDialog(QWidget *Owner, QString &NewPassword) {
  TfmNewPassword dlg(Owner);
  if (dlg.exec() != QDialog::Accepted) return false;
  NewPassword = dlg.NewPassword();
  return true;
}
