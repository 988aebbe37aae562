#pragma once
// The requirement value dialog of the distribution editors (TFM班科上课节数要求): a
// relation (≥, =, ≤), a count per week and whether the requirement is strict. Counts are
// typed per week and returned per teaching cycle. The dialog changes nothing in the task.
#include <QDialog>
#include <QDoubleSpinBox>

#include "common/rule_gate.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

// A spin edit that may also be blank: a cleared text stays cleared until the user types a
// number or steps.
class TBlankSpinEdit : public QDoubleSpinBox {
public:
  explicit TBlankSpinEdit(QWidget *parent = nullptr);
  bool IsBlank() const;
  void SetBlank();
  void SetNumber(double v);
  // From blank the first step shows the minimum.
  void stepBy(int steps) override;

protected:
  QValidator::State validate(QString &input, int &pos) const override;
  double valueFromText(const QString &text) const override;
  QString textFromValue(double value) const override;

private:
  mutable bool FBlank = false;
};

class TFM班科上课节数要求 : public QDialog {
public:
  // Gate: the value shown at first (level 0: nothing chosen, the count blank).
  TFM班科上课节数要求(QWidget *Owner, const TRuleGate &Gate);

  QChar GetRGMode() const;    // the first character of the relation
  float GetRGNWant() const;   // the count times the cycle's week count
  EType GetRGLevel() const;   // R when strict, else Y

  QGroupBox *RzGroupBox1 = nullptr;
  QComboBox *ed要求关系 = nullptr;
  TBlankSpinEdit *ed要求节数 = nullptr;
  QCheckBox *ckR = nullptr;
  QPushButton *BtnOk = nullptr;
  QPushButton *BtnCancel = nullptr;

private:
  void BtnOkClick();
  int FWeeks = 1;
};

// Shows the dialog over Owner for Gate. On "确定" Gate's Mode, NWant and Level (in this
// order) take the dialog's values and the result is true; otherwise Gate is unchanged.
// zidong and NAuto always pass through.
bool TryEditRuleGate(QWidget *Owner, TRuleGate &Gate);
