#pragma once
// The login dialog: a mobile number with a six-digit SMS code, or an account with its
// password. A successful login fills GClientUser, GUcBooks, GUserCode, GPassword and
// GServiceContact, remembers the way it took and, when asked, the entered values in the
// client settings file. An account that must verify its phone (ForceSubmitMP) passes the
// phone verification first when the brand is "Quirra"; one whose password a recovery
// replaced (ForceChangePW) sets a new password first. A failed attempt says why and
// leaves the dialog open.
#include <QDialog>
#include <memory>

#include "shell/client_records.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class TResendCountdown;
class TServiceContactLabel;

// True when the dialog closed with OK ("登录" succeeded); false on "取消".
bool ShowLoginDialog(QWidget *Owner);

// The login answer into GClientUser and GUcBooks: both or, when the answer cannot be
// read, neither, after a message that says what is wrong.
bool ReadLoginAnswer(const QByteArray &Attachment);

class TfmLogin2022 : public QDialog {
public:
  explicit TfmLogin2022(QWidget *Owner);
  ~TfmLogin2022() override;

  TLoginVerifyMode GetSelectedVerifyMode() const;

  void btnSendVCClick();
  void BtnOKClick_手机直登();
  void BtnOKClick_帐号登录();
  void TabPagerChange();
  void TimerTimer();
  void lb账密找回Click();

  QLabel *lbTopic = nullptr;
  TServiceContactLabel *imgQQ = nullptr;
  TServiceContactLabel *lbQQ = nullptr;
  QTabWidget *TabPager = nullptr;
  QLineEdit *edMP = nullptr;
  QLineEdit *edVC = nullptr;
  QPushButton *btnSendVC = nullptr;
  QCheckBox *ck记住手机 = nullptr;
  QLineEdit *edUserCode = nullptr;
  QLineEdit *edPassword = nullptr;
  QCheckBox *ck记住帐号 = nullptr;
  QCheckBox *ck记住密码 = nullptr;
  QLabel *lb账密找回 = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
  QTimer *Timer = nullptr;
  std::unique_ptr<TResendCountdown> Countdown;

private:
  void ApplyRemembered();
  void AttachRememberHandlers();
  // The steps every successful login ends with; false when the dialog must stay open.
  bool FinishLogin();
  // The login "登录" runs: the way of the tab made active last (TabPagerChange).
  TLoginVerifyMode FOKMode = TLoginVerifyMode::lvm手机;
};
