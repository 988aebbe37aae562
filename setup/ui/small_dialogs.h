#pragma once
// The five small modal dialogs in which the editors and the main window ask for one
// value: a name accepted by a caller's check, a free text, a quick code, a whole number
// and an importance grade. Each entry routine creates its form, shows it, takes the value
// on OK and frees the form; none of them changes the task.
#include <QDialog>
#include <QString>
#include <cstdint>
#include <functional>

#include "common/error2.h"
#include "common/week_split.h"

class QCheckBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// A name check: true when S is acceptable, else false with err filled.
using TFuncCheckStr = std::function<bool(const QString &S, TError2 &err)>;

// What the two one-line text dialogs share: the edit and "确定" / "取消", a single border
// without the window's buttons, centred on the screen, the edit focused when shown.
class TOneLineDialog : public QDialog {
public:
  QLineEdit *Edit1 = nullptr;
  QPushButton *btn_ok = nullptr;
  QPushButton *btn_Cancel = nullptr;

protected:
  TOneLineDialog(QWidget *Owner, const QString &Title, const QString &Text);
  void showEvent(QShowEvent *e) override;
};

// TfmString: one line of text; "确定" runs the check and stays open while it refuses.
class TfmString : public TOneLineDialog {
public:
  TfmString(QWidget *Owner, const QString &Title, const QString &Text, TFuncCheckStr Check);

private:
  void TryAccept();
  TFuncCheckStr FFuncCheckStr;
};

// TStringForm: one line of text, optionally not empty ("确定" disabled while it is) and
// optionally masked.
class TStringForm : public TOneLineDialog {
public:
  TStringForm(QWidget *Owner, const QString &Title, const QString &Text, bool AllowEmpty, QChar PasswordChar);
  bool FAllowEmpty = true;
};

// TFMKJM: a quick code and whether it is the automatic one (the pinyin initials of the
// item's name).
class TFMKJM : public QDialog {
public:
  TFMKJM(QWidget *Owner, const QString &Name, const QString &Code, bool Automatic);
  // The code in upper case.
  QString Code() const;
  bool Automatic() const;
  QGroupBox *box = nullptr;
  QLineEdit *edKJM = nullptr;
  QCheckBox *ckAuto = nullptr;
  QPushButton *BtnOk = nullptr;
  QPushButton *BtnCancel = nullptr;

private:
  void AutoClicked();
  QString FName;
};

// TfmNumGet: a number between limits; wkWord asks for a whole number in a spin edit.
enum class TWantKind { wkWord, wkSingle };
class TfmNumGet : public QDialog {
public:
  TfmNumGet(QWidget *Owner, const QString &Topic, TWantKind WantKind, double Min, double Value, double Max);
  double Value() const;
  QGroupBox *box = nullptr;
  QSpinBox *edWord = nullptr;
  QDoubleSpinBox *edSingle = nullptr;
  QPushButton *BtnOk = nullptr;
  QPushButton *BtnCancel = nullptr;
  TWantKind FWantKind;
};

// TfmDGGet: an importance grade moved one step at a time. The steps stop at KDGStepLimit
// above and below 中, where the weight 2^n is still a sensible number.
class TfmDGGet : public QDialog {
public:
  static constexpr int KDGStepLimit = 20;
  TfmDGGet(QWidget *Owner, const QString &Topic, const DGType &DG);
  QGroupBox *box = nullptr;
  QLineEdit *ed = nullptr;
  QPushButton *btnDown = nullptr;
  QPushButton *btnUp = nullptr;
  QLabel *lbRange = nullptr;
  QPushButton *BtnOk = nullptr;
  QPushButton *BtnCancel = nullptr;
  DGType FDG;

private:
  void Step(int Direction);
  void Show();
};

// True and the edited text when the user confirms.
bool ShowNameDialog(QWidget *Owner, const QString &Title, QString &Text, const TFuncCheckStr &Check);
// PasswordChar 0: the text is shown.
bool StringFormEdit(QWidget *Owner, const QString &Title, QString &Text, bool AllowEmpty, QChar PasswordChar);
bool ShowQuickCodeDialog(QWidget *Owner, const QString &ItemName, QString &Code, bool &Automatic);
bool ShowNumberDialog(QWidget *Owner, const QString &Topic, uint16_t Min, uint16_t &Value, uint16_t Max);
bool ShowGradeDialog(QWidget *Owner, const QString &Topic, DGType &Grade);
