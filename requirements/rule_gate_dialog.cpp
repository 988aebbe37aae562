/*
 * Edits one requirement value: the constructor fills relation, count and strictness from a
 * TRuleGate, the OK button checks the input, and TryEditRuleGate copies the results back only
 * after acceptance. The screen shows lessons per week while the gate holds lessons per cycle, so
 * FWeeks divides on the way in and multiplies on the way out. The spin edit keeps an FBlank flag
 * beside its number, and its text conversions use that flag to hold an empty field empty.
 */
#include "requirements/rule_gate_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/notifier.h"
#include "model/calendar.h"
#include "shell/ui_helpers.h"

using namespace Qt::StringLiterals;

TBlankSpinEdit::TBlankSpinEdit(QWidget *parent) : QDoubleSpinBox(parent) {}

bool TBlankSpinEdit::IsBlank() const { return lineEdit()->text().trimmed().isEmpty(); }

void TBlankSpinEdit::SetBlank() {
  FBlank = true;
  lineEdit()->clear();
}

void TBlankSpinEdit::SetNumber(double v) {
  FBlank = false;
  setValue(v);
  lineEdit()->setText(textFromValue(value()));
}

QValidator::State TBlankSpinEdit::validate(QString &input, int &pos) const {
  // Empty text has to count as acceptable: the base class takes it for unfinished input and would
  // put the previous number back when the field loses the focus.
  if (input.trimmed().isEmpty()) return QValidator::Acceptable;
  return QDoubleSpinBox::validate(input, pos);
}

double TBlankSpinEdit::valueFromText(const QString &text) const {
  // Blankness is recorded here as a side effect, hence the mutable flag. An empty text keeps the
  // last number as value(), so callers must ask IsBlank before using it.
  FBlank = text.trimmed().isEmpty();
  return FBlank ? value() : QDoubleSpinBox::valueFromText(text);
}

QString TBlankSpinEdit::textFromValue(double value) const {
  return FBlank ? QString() : QDoubleSpinBox::textFromValue(value);
}

void TBlankSpinEdit::stepBy(int steps) {
  if (FBlank) {
    // The flag goes first, because textFromValue returns an empty string while it is set. The step
    // count plays no part here.
    FBlank = false;
    setValue(minimum());
    lineEdit()->setText(textFromValue(value()));
    return;
  }
  QDoubleSpinBox::stepBy(steps);
}

TFM班科上课节数要求::TFM班科上课节数要求(QWidget *Owner, const TRuleGate &Gate) : QDialog(Owner) {
  // At least 1, since the step and the shown count are divided by it below.
  FWeeks = std::max<int>(CurrentCalen(u"TFM班科上课节数要求.Create"_s).NUM_W(), 1);
  setWindowFlags(Qt::Tool | Qt::WindowCloseButtonHint);
  // Without a caption of its own the window would carry the program's name.
  setWindowTitle(u"指定时间范围上课节数要求"_s);

  RzGroupBox1 = new QGroupBox(u"指定时间范围上课节数要求"_s, this);
  ed要求关系 = new QComboBox(RzGroupBox1);
  ed要求关系->setObjectName(u"ed要求关系"_s);
  ed要求关系->addItems({u"≥"_s, u"="_s, u"≤"_s});
  ed要求节数 = new TBlankSpinEdit(RzGroupBox1);
  ed要求节数->setObjectName(u"ed要求节数"_s);
  ed要求节数->setRange(0, 100);
  // One week: whole lessons; two weeks: a lesson every other week counts a half.
  ed要求节数->setDecimals(FWeeks == 1 ? 0 : 1);
  ed要求节数->setSingleStep(1.0 / FWeeks);
  ed要求节数->setFixedHeight(21);
  ckR = new QCheckBox(u"必须严格遵循(哪怕影响整体排课质量)"_s, RzGroupBox1);
  ckR->setObjectName(u"ckR"_s);
  auto *grid = new QGridLayout(RzGroupBox1);
  grid->addWidget(ed要求关系, 0, 0);
  grid->addWidget(ed要求节数, 0, 1);
  grid->addWidget(new QLabel(u"节/周"_s, RzGroupBox1), 0, 2);
  grid->addWidget(ckR, 1, 0, 1, 3);

  BtnOk = NewButton(this, u"确定"_s, u"BtnOk"_s);
  BtnOk->setDefault(true);
  BtnCancel = NewButton(this, u"取消"_s, u"BtnCancel"_s);
  auto *main = new QVBoxLayout(this);
  main->addWidget(RzGroupBox1);
  main->addLayout(ButtonRow({BtnOk, BtnCancel}));
  resize(288, 149);

  if (Gate.Level != EType::G) {
    ed要求关系->setCurrentIndex(ed要求关系->findText(QString(Gate.Mode)));
    // A gate of 5 in a two-week cycle shows as 2.5 per week; GetRGNWant turns 2.5 back into 5.
    ed要求节数->SetNumber(static_cast<double>(Gate.NWant) / FWeeks);
    ckR->setChecked(Gate.Level == EType::R);
  } else {
    ed要求关系->setCurrentIndex(-1);
    ed要求节数->SetBlank();
    ckR->setChecked(false);
  }
  connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
  connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QChar TFM班科上课节数要求::GetRGMode() const {
  const QString t = ed要求关系->currentText();
  return t.isEmpty() ? QChar() : t.front();
}

float TFM班科上课节数要求::GetRGNWant() const { return static_cast<float>(ed要求节数->value() * FWeeks); }

// G is never returned, so an accepted dialog always leaves a gate that opens filled in next time.
EType TFM班科上课节数要求::GetRGLevel() const { return ckR->isChecked() ? EType::R : EType::Y; }

void TFM班科上课节数要求::BtnOkClick() {
  if (ed要求关系->currentText().isEmpty()) {
    NotifyInfo(u"提示"_s, u"请正确设定\"≥/=/≤\""_s);
    ed要求关系->setFocus();
    return;
  }
  if (ed要求节数->IsBlank()) {
    NotifyInfo(u"提示"_s, u"请正确设定节数"_s);
    ed要求节数->setFocus();
    return;
  }
  // A typed number not yet taken over by the spin edit counts as typed.
  ed要求节数->interpretText();
  accept();
}

bool TryEditRuleGate(QWidget *Owner, TRuleGate &Gate) {
  TFM班科上课节数要求 form(Owner, Gate);
  if (form.exec() != QDialog::Accepted) return false;
  Gate.Mode = form.GetRGMode();
  Gate.NWant = form.GetRGNWant();
  Gate.Level = form.GetRGLevel();
  return true;
}
