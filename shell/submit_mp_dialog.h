#pragma once
// The phone verification an account login must pass when the account demands it: a
// mobile number and the six-digit code sent to it. The verification text goes to the
// service enciphered under the client key, as the service reads it; that cipher keeps
// nothing secret (every copy has the key), so it travels only over the service's
// TLS, and the service checks the code.
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TResendCountdown;

// True when the dialog closed with OK (the service verified the number).
bool ShowSubmitMPDialog(QWidget *Owner);

// The text SubmitMP takes: {"BrandRestricted", "UserCode", "MP", "vcUserInputed",
// "CIPC", "PW"} as compact JSON, enciphered with the text cipher under the client key.
// "PW" is the session the account login was answered with: the service binds a number
// only for the login that proved the account's password. A reader of the first five
// members passes over it.
QString SubmitMPVerifyText(const QString &MP, const QString &VC);

class TfmSubmitMP : public QDialog {
public:
  explicit TfmSubmitMP(QWidget *Owner);
  ~TfmSubmitMP() override;

  void btnSendVCClick();
  void btnSubmitClick();
  void TimerTimer();

  QLabel *lbTopic = nullptr;
  QLineEdit *edMP = nullptr;
  QLineEdit *edVC = nullptr;
  QPushButton *btnSendVC = nullptr;
  QPushButton *btnSubmit = nullptr;
  QPushButton *btnCancel = nullptr;
  QTimer *Timer = nullptr;
  std::unique_ptr<TResendCountdown> Countdown;
};
