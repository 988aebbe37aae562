#include "shell/main_form.h"

#include <QLabel>

#include "shell/client_globals.h"

using namespace Qt::StringLiterals;

TMainForm::TMainForm(QWidget *Parent) : QMainWindow(Parent) {
  setObjectName(u"MainForm"_s);
  setWindowTitle(GAppName);
  setMinimumSize(800, 600);
  lbNotice = new QLabel(u"排课工作区尚未开放。"_s, this);
  lbNotice->setAlignment(Qt::AlignCenter);
  setCentralWidget(lbNotice);
}

void TMainForm::DoAfterUserLogin() {}
