/*
 * Asks for one name in a modal dialog and strips it of the characters KeepNativeChars does not
 * keep. GetNativeString shows the form with the caller's text and writes the result back only when
 * the dialog is accepted. Stripping happens in KeepNative, reached both from the event filter on
 * the edit and from TryAccept.
 */
#include "shell/native_name_dialog.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/name_checks.h"
#include "common/notifier.h"
#include "shell/shell_dialogs.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

TfmStrNativeGetor::TfmStrNativeGetor(QWidget *Owner, const QString &Topic, const QString &S) : QDialog(Owner) {
  // Without a caption of its own the window would carry the program's name.
  setWindowTitle(Topic);
  lblTopic = new QLabel(Topic, this);
  lblTopic->setObjectName(u"lblTopic"_s);
  edStr = new QLineEdit(S, this);
  edStr->setObjectName(u"edStr"_s);
  btnOK = NewButton(this, u"确定"_s, u"btnOK"_s);
  btnOK->setDefault(true);
  btnCancel = NewButton(this, u"取消"_s, u"btnCancel"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(lblTopic);
  main->addWidget(edStr);
  main->addLayout(ButtonRow({btnOK, btnCancel}));
  setMinimumWidth(320);
  edStr->installEventFilter(this);
  connect(btnOK, &QPushButton::clicked, this, [this] { TryAccept(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfmStrNativeGetor::Text() const { return edStr->text(); }

bool TfmStrNativeGetor::eventFilter(QObject *watched, QEvent *e) {
  if (watched == edStr && e->type() == QEvent::FocusOut) KeepNative();
  return QDialog::eventFilter(watched, e);
}

void TfmStrNativeGetor::KeepNative() {
  const QString kept = KeepNativeChars(edStr->text());
  // setText moves the cursor to the end and clears the undo history, so it is called only for a
  // real change.
  if (kept != edStr->text()) edStr->setText(kept);
}

void TfmStrNativeGetor::TryAccept() {
  KeepNative();
  // Tested after stripping, so a text made up wholly of dropped characters is refused too.
  if (edStr->text().isEmpty()) {
    NotifyInfo(u"提示"_s, u"请正确填写"_s);
    edStr->setFocus(Qt::OtherFocusReason);
    return;
  }
  accept();
}

bool GetNativeString(QWidget *Owner, const QString &Topic, QString &S) {
  TfmStrNativeGetor form(Owner, Topic, S);
  if (form.exec() != QDialog::Accepted) return false;
  S = form.Text();
  return true;
}
