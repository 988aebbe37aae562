#pragma once
// Account recovery: a forgotten account is found by its mobile number (proven by an SMS
// code) and the school's full name, and the service replaces its password with a
// temporary one that it sends to that number by SMS. The result window names the account
// and says where the temporary password went; the program never sees the password.
#include <QDialog>
#include <QString>
#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class TResendCountdown;
class TServiceContactLabel;

void ShowAccountRecoveryDialog(QWidget *Owner);

class Tfm帐密找回 : public QDialog {
public:
  explicit Tfm帐密找回(QWidget *Owner);
  ~Tfm帐密找回() override;

  void btnSendVCClick();
  void btnDoneClick();
  void TimerTimer();
  // The lines of the result window.
  QStringList ResultLines() const;

  QLabel *lbTitle = nullptr;
  QLineEdit *edMP = nullptr;
  QLineEdit *edVC = nullptr;
  QLineEdit *edSchool = nullptr;
  QLabel *lbSchool提示 = nullptr;
  QLabel *lbMP提示 = nullptr;
  QLabel *lbVC提示 = nullptr;
  QPushButton *btnSendVC = nullptr;
  QPushButton *btnDone = nullptr;
  TServiceContactLabel *imgQQ = nullptr;
  TServiceContactLabel *lbQQ = nullptr;
  QTimer *Timer = nullptr;
  std::unique_ptr<TResendCountdown> Countdown;
  QString FUserCode;

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void ShowResult();
};
