/*
 * Shows lines of text in a modal dialog, to edit or only to read. The two free functions at the
 * end build a TTextForm through one of its factories, run it with exec() and let the smart pointer
 * destroy it. Both factories share one constructor and then hide or lock what their mode does not
 * use.
 */
#include "workspace/text_form.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ui_helpers.h"
#include "workspace/text_form_dialog.h"

using namespace Qt::StringLiterals;

TTextForm::TTextForm(QWidget *AOwner, const QString &ACaption, const QStringList &AText) : QDialog(AOwner) {
  setWindowTitle(ACaption);
  panel = new QWidget(this);
  Memo1 = new QPlainTextEdit(panel);
  Memo1->setObjectName(u"Memo1"_s);
  Memo1->setPlainText(AText.join(u'\n'));
  btn_ok = NewButton(panel, u"确定"_s, u"btn_ok"_s);
  btn_Cancel = NewButton(panel, u"取消"_s, u"btn_Cancel"_s);
  auto *inner = new QVBoxLayout(panel);
  inner->addWidget(Memo1, 1);
  inner->addLayout(ButtonRow({btn_ok, btn_Cancel}));
  auto *outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  outer->addWidget(panel);
  setFixedSize(520, 380);
  connect(btn_ok, &QPushButton::clicked, this, &QDialog::accept);
  connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

std::unique_ptr<TTextForm> TTextForm::CreateWrite(QWidget *AOwner, const QString &ACaption, const QStringList &AText,
                                                  bool AllowCancel) {
  // The constructor is private, so std::make_unique could not reach it.
  std::unique_ptr<TTextForm> f(new TTextForm(AOwner, ACaption, AText));
  f->btn_ok->setVisible(AllowCancel);
  f->btn_Cancel->setVisible(AllowCancel);
  // Set before the form is shown, because Qt hides a window whose flags change.
  if (AllowCancel)
    f->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  return f;
}

std::unique_ptr<TTextForm> TTextForm::CreateBrowse(QWidget *AOwner, const QString &ACaption, const QStringList &AText) {
  std::unique_ptr<TTextForm> f(new TTextForm(AOwner, ACaption, AText));
  f->Memo1->setReadOnly(true);
  f->btn_ok->setVisible(false);
  f->btn_Cancel->setVisible(false);
  return f;
}

QStringList TTextForm::Lines() const {
  QString text = Memo1->toPlainText();
  if (text.isEmpty()) return {};
  // One final break is dropped before splitting: "a\nb\n" gives a and b, "a\n\n" gives a and an
  // empty line. An empty memo has returned already, since split would make one empty line of it.
  if (text.endsWith(u'\n')) text.chop(1);
  return text.split(u'\n');
}

void TTextForm::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  if (!Memo1->isReadOnly()) Memo1->setFocus(Qt::OtherFocusReason);
}

bool TextFormEdit(QWidget *Owner, const QString &Caption, QStringList &Lines) {
  auto form = TTextForm::CreateWrite(Owner, Caption, Lines, true);
  if (form->exec() != QDialog::Accepted) return false;
  Lines = form->Lines();
  return true;
}

void TextFormBrowse(QWidget *Owner, const QString &Caption, const QStringList &Lines, int FontSize) {
  auto form = TTextForm::CreateBrowse(Owner, Caption, Lines);
  // Zero or a negative size keeps the memo's own font.
  if (FontSize > 0) {
    QFont f = form->Memo1->font();
    f.setPointSize(FontSize);
    form->Memo1->setFont(f);
  }
  form->exec();
}
