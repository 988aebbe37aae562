/*
 * Asks the user for one value at a time in modal dialogs. Each entry routine builds its form on
 * the stack, runs it and writes to the caller's references only after OK, so a cancel leaves them
 * untouched. The two text dialogs inherit edit, buttons and centring from TOneLineDialog and
 * connect OK themselves, since each has its own condition for closing. The other three get buttons
 * and layout from AddOkCancel, where OK closes at once.
 */
#include "setup/ui/small_dialogs.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

#include "common/text_utils.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

namespace small_dialogs {
namespace {

// A single border without the window's buttons, for the two text dialogs.
constexpr Qt::WindowFlags KTextDialogFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

void CenterOnScreen(QWidget *w) {
  const QScreen *screen = w->screen();
  if (!screen) return;
  // The frame rectangle counts the title bar in, and the available area leaves out the task bar.
  // With no screen the window stays where it is.
  QRect r = w->frameGeometry();
  r.moveCenter(screen->availableGeometry().center());
  w->move(r.topLeft());
}

// The group box over "确定" (default, accepts) and "取消" (rejects).
void AddOkCancel(QDialog *d, QWidget *box, QPushButton *&ok, QPushButton *&cancel) {
  ok = NewButton(d, u"确定"_s, u"BtnOk"_s);
  ok->setDefault(true);
  cancel = NewButton(d, u"取消"_s, u"BtnCancel"_s);
  // Becomes the dialog's top layout, and a widget can have only one, so d must not have a layout
  // yet.
  auto *main = new QVBoxLayout(d);
  main->addWidget(box);
  main->addLayout(ButtonRow({ok, cancel}));
  QObject::connect(ok, &QPushButton::clicked, d, &QDialog::accept);
  QObject::connect(cancel, &QPushButton::clicked, d, &QDialog::reject);
}

}  // namespace
}  // namespace small_dialogs

// ---- TOneLineDialog, TfmString ----

TOneLineDialog::TOneLineDialog(QWidget *Owner, const QString &Title, const QString &Text)
    : QDialog(Owner, small_dialogs::KTextDialogFlags) {
  setWindowTitle(Title);
  Edit1 = new QLineEdit(Text, this);
  Edit1->setObjectName(u"Edit1"_s);
  // Has no click handler here: a derived class must connect it, or the button does nothing.
  btn_ok = NewButton(this, u"确定"_s, u"btn_ok"_s);
  btn_ok->setDefault(true);
  btn_Cancel = NewButton(this, u"取消"_s, u"btn_Cancel"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(Edit1);
  main->addLayout(ButtonRow({btn_ok, btn_Cancel}));
  setMinimumWidth(300);
  connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void TOneLineDialog::showEvent(QShowEvent *e) {
  QDialog::showEvent(e);
  // Done when shown, not in the constructor, because only by then has the layout given the window
  // its size.
  small_dialogs::CenterOnScreen(this);
  Edit1->setFocus(Qt::OtherFocusReason);
}

TfmString::TfmString(QWidget *Owner, const QString &Title, const QString &Text, TFuncCheckStr Check)
    : TOneLineDialog(Owner, Title, Text), FFuncCheckStr(std::move(Check)) {
  connect(btn_ok, &QPushButton::clicked, this, [this] { TryAccept(); });
}

void TfmString::TryAccept() {
  // An empty function means no check, so whatever was typed is accepted. A refusal shows err and
  // returns to the edit with the text kept for correction.
  if (FFuncCheckStr) {
    TError2 err;
    if (!FFuncCheckStr(Edit1->text(), err)) {
      err.Dialog(QString());
      Edit1->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  accept();
}

bool ShowNameDialog(QWidget *Owner, const QString &Title, QString &Text, const TFuncCheckStr &Check) {
  TfmString form(Owner, Title, Text, Check);
  if (form.exec() != QDialog::Accepted) return false;
  // When a check was given, this text has passed it.
  Text = form.Edit1->text();
  return true;
}

// ---- TStringForm ----

TStringForm::TStringForm(QWidget *Owner, const QString &Title, const QString &Text, bool AllowEmpty,
                         QChar PasswordChar)
    : TOneLineDialog(Owner, Title, Text), FAllowEmpty(AllowEmpty) {
  // The character works only as a switch: one that is not null turns masking on, and the mask
  // drawn is the style's own.
  if (!PasswordChar.isNull()) Edit1->setEchoMode(QLineEdit::Password);
  // The text was set before the connection below exists, so the button's first state has to be
  // worked out here.
  btn_ok->setEnabled(FAllowEmpty || !Text.isEmpty());
  connect(Edit1, &QLineEdit::textChanged, this,
          [this](const QString &t) { btn_ok->setEnabled(FAllowEmpty || !t.isEmpty()); });
  connect(btn_ok, &QPushButton::clicked, this, [this] {
    // Tests again at the click, so closing does not depend on the button state alone.
    if (FAllowEmpty || !Edit1->text().isEmpty()) accept();
  });
}

bool StringFormEdit(QWidget *Owner, const QString &Title, QString &Text, bool AllowEmpty, QChar PasswordChar) {
  TStringForm form(Owner, Title, Text, AllowEmpty, PasswordChar);
  if (form.exec() != QDialog::Accepted) return false;
  Text = form.Edit1->text();
  return true;
}

// ---- TFMKJM ----

TFMKJM::TFMKJM(QWidget *Owner, const QString &Name, const QString &Code, bool Automatic)
    : QDialog(Owner), FName(Name) {
  setWindowTitle(u"FMKJM"_s);
  box = new QGroupBox(u"设置快捷码"_s, this);
  auto *label = new QLabel(u"快捷码"_s, box);
  edKJM = new QLineEdit(Code, box);
  edKJM->setObjectName(u"edKJM"_s);
  label->setBuddy(edKJM);
  ckAuto = new QCheckBox(u"自动"_s, box);
  ckAuto->setObjectName(u"ckAuto"_s);
  ckAuto->setChecked(Automatic);
  // The code passed in is shown as it is, even when automatic; it is worked out anew only when the
  // box is ticked.
  edKJM->setEnabled(!Automatic);
  auto *row = new QHBoxLayout(box);
  row->addWidget(label);
  row->addWidget(edKJM, 1);
  row->addWidget(ckAuto);
  small_dialogs::AddOkCancel(this, box, BtnOk, BtnCancel);
  // clicked, unlike toggled, fires for the user's action and not for setChecked, so setting the
  // box from code leaves the edit alone.
  connect(ckAuto, &QCheckBox::clicked, this, [this] { AutoClicked(); });
}

void TFMKJM::AutoClicked() {
  // Ticking overwrites what was typed with the code derived from the name. Unticking keeps that
  // text and opens it for editing.
  if (ckAuto->isChecked()) edKJM->setText(TextToKJM(FName));
  edKJM->setEnabled(!ckAuto->isChecked());
}

// Upper case is applied on reading, not while typing: "ab1" in the edit is returned as "AB1".
QString TFMKJM::Code() const { return edKJM->text().toUpper(); }
bool TFMKJM::Automatic() const { return ckAuto->isChecked(); }

bool ShowQuickCodeDialog(QWidget *Owner, const QString &ItemName, QString &Code, bool &Automatic) {
  TFMKJM form(Owner, ItemName, Code, Automatic);
  if (form.exec() != QDialog::Accepted) return false;
  Code = form.Code();
  Automatic = form.Automatic();
  return true;
}

// ---- TfmNumGet ----

TfmNumGet::TfmNumGet(QWidget *Owner, const QString &Topic, TWantKind WantKind, double Min, double Value,
                     double Max)
    : QDialog(Owner), FWantKind(WantKind) {
  // Without a caption of its own the window would carry the program's name.
  setWindowTitle(Topic);
  box = new QGroupBox(Topic, this);
  // Both edits are created whatever the kind, and the one not in use is hidden below, so neither
  // pointer is null afterwards.
  edWord = new QSpinBox(box);
  edWord->setObjectName(u"edWord"_s);
  edSingle = new QDoubleSpinBox(box);
  edSingle->setObjectName(u"edSingle"_s);
  // With no decimals the box rounds what it is given: 2.6 becomes 3.
  edSingle->setDecimals(0);
  edSingle->setGroupSeparatorShown(true);
  auto *inner = new QVBoxLayout(box);
  inner->addWidget(edWord);
  inner->addWidget(edSingle);
  if (FWantKind == TWantKind::wkWord) {
    // The range must be set before the value: a new QSpinBox spans 0..99 and would cut a value of
    // 500 to 99.
    edWord->setRange(static_cast<int>(std::lround(Min)), static_cast<int>(std::lround(Max)));
    edWord->setValue(static_cast<int>(std::lround(Value)));
    edSingle->hide();
  } else {
    edSingle->setRange(Min, Max);
    edSingle->setValue(Value);
    edWord->hide();
  }
  small_dialogs::AddOkCancel(this, box, BtnOk, BtnCancel);
}

double TfmNumGet::Value() const {
  if (FWantKind == TWantKind::wkWord) {
    // Takes in text that is typed but not yet committed, so value() does not return the number
    // before it.
    edWord->interpretText();
    return edWord->value();
  }
  edSingle->interpretText();
  return edSingle->value();
}

bool ShowNumberDialog(QWidget *Owner, const QString &Topic, uint16_t Min, uint16_t &Value, uint16_t Max) {
  // Freed on return, not kept by the owner until it closes.
  TfmNumGet form(Owner, Topic, TWantKind::wkWord, Min, Value, Max);
  if (form.exec() != QDialog::Accepted) return false;
  // The cast loses nothing, since the spin edit's range came from two uint16_t limits.
  Value = static_cast<uint16_t>(form.Value());
  return true;
}

// ---- TfmDGGet ----

TfmDGGet::TfmDGGet(QWidget *Owner, const QString &Topic, const DGType &DG) : QDialog(Owner), FDG(DG) {
  setWindowTitle(Topic);
  box = new QGroupBox(Topic, this);
  btnDown = NewButton(box, u"↓降低"_s, u"btnDown"_s);
  ed = new QLineEdit(box);
  ed->setObjectName(u"ed"_s);
  ed->setReadOnly(true);
  ed->setAlignment(Qt::AlignCenter);
  btnUp = NewButton(box, u"↑增高"_s, u"btnUp"_s);
  lbRange = new QLabel(u"高、低各可调%1级"_s.arg(KDGStepLimit), box);
  lbRange->setObjectName(u"lbRange"_s);
  auto *row = new QHBoxLayout;
  row->addWidget(btnDown);
  row->addWidget(ed, 1);
  row->addWidget(btnUp);
  auto *inner = new QVBoxLayout(box);
  inner->addLayout(row);
  inner->addWidget(lbRange);
  small_dialogs::AddOkCancel(this, box, BtnOk, BtnCancel);
  connect(btnDown, &QPushButton::clicked, this, [this] { Step(-1); });
  connect(btnUp, &QPushButton::clicked, this, [this] { Step(+1); });
  // Sets the first text and button states, so it must come after the edit and both buttons exist.
  Show();
}

void TfmDGGet::Step(int Direction) {
  // A zero grade leaves that state by the pressed direction without looking at n. Other grades
  // move only inside the limit: at n = 20 a step up is ignored while a step down still works.
  if (FDG.DGK == TDGKind::dgkZero) {
    if (Direction < 0) FDG.Set低();
    else FDG.Set高();
  } else if (Direction < 0 && FDG.n > -KDGStepLimit) {
    FDG.MakeDown();
  } else if (Direction > 0 && FDG.n < KDGStepLimit) {
    FDG.MakeUp();
  }
  Show();
}

void TfmDGGet::Show() {
  ed->setText(FDG.ToUOS());
  const bool zero = FDG.DGK == TDGKind::dgkZero;
  // Uses the same limits as Step, and the two must change together: at n = -20 only btnUp stays
  // enabled, while a zero grade keeps both.
  btnDown->setEnabled(zero || FDG.n > -KDGStepLimit);
  btnUp->setEnabled(zero || FDG.n < KDGStepLimit);
}

bool ShowGradeDialog(QWidget *Owner, const QString &Topic, DGType &Grade) {
  // Freed on return, not kept by the owner until it closes.
  TfmDGGet form(Owner, Topic, Grade);
  if (form.exec() != QDialog::Accepted) return false;
  // The steps worked on the form's own FDG, so Grade changes only here.
  Grade = form.FDG;
  return true;
}
