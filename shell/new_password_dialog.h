#pragma once
// The new password an account must set before it may go on: after an account recovery
// the service accepts the temporary password it sent only for this. Two masked entries
// that must agree; "确定" changes the password through the service and keeps the new one
// as GPassword for later calls; "取消" leaves everything as it was.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// True with the new password (ASCII spaces taken out, as the login sends passwords) once
// the service has taken it; false when cancelled.
bool ShowNewPasswordDialog(QWidget *Owner, QString &NewPassword);

class TfmNewPassword : public QDialog {
public:
  explicit TfmNewPassword(QWidget *Owner);
  void TryAccept();
  QString NewPassword() const { return FNewPassword; }

  QLabel *lbTopic = nullptr;
  QLineEdit *edNew = nullptr;
  QLineEdit *edAgain = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

private:
  QString FNewPassword;
};
