#pragma once
// The program's main window. For now it only says that the timetable workspace is not
// yet available; the post-login step opens nothing.
#include <QMainWindow>

class QLabel;

class TMainForm : public QMainWindow {
public:
  explicit TMainForm(QWidget *Parent = nullptr);
  // Runs once after a successful login.
  void DoAfterUserLogin();

  QLabel *lbNotice = nullptr;
};
