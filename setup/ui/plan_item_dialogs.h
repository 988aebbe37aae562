#pragma once
// The small modal dialogs of the teaching plan editor: a venue need (venue and units),
// a count per week of the cycle, a whole number, and a new exclusive subject pair. Each
// entry routine creates its form, shows it, takes the result on OK and frees the form.
// Only ShowCmxAdd changes the task: it creates the pair on OK.
#include <QDialog>
#include <QString>
#include <vector>

#include "common/week_split.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class TBan;
class TButtonEdit;
class TCmx;
class TCourse;
class TElem;
class TRes;

// TfmElemResNeed: the venue an item needs and the units one lesson occupies. Given a
// venue, only its units can change.
class TfmElemResNeed : public QDialog {
public:
  TfmElemResNeed(QWidget *Owner, TElem *Elem, TRes *Res);
  // The venue named in edRes, nil when none of the task's.
  TRes *ChosenRes() const;
  int ChosenNum() const;
  QLabel *lbTopic = nullptr;
  TButtonEdit *edRes = nullptr;
  QSpinBox *edNum = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
  TElem *FElem;

private:
  void PickRes();
  void TryAccept();
};

// TfmWInt: one value per week of the cycle (one edit, or the odd and the even week's).
class TfmWInt : public QDialog {
public:
  TfmWInt(QWidget *Owner, const QString &Topic, const TWTASInt &Value);
  TWTASInt Value() const;
  QGroupBox *gbTopic = nullptr;
  QSpinBox *ed = nullptr;
  QSpinBox *ed单 = nullptr;
  QSpinBox *ed双 = nullptr;
  QLabel *lb单 = nullptr;
  QLabel *lb双 = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
  int FWNUM = 1;
};

// TfmInt: a whole number between limits.
class TfmInt : public QDialog {
public:
  TfmInt(QWidget *Owner, const QString &Topic, int Min, int Value, int Max);
  QGroupBox *gbTopic = nullptr;
  QSpinBox *ed = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
};

// TfmCmxAdd: the other subject and the manner of a new exclusive pair of a class.
class TfmCmxAdd : public QDialog {
public:
  TfmCmxAdd(QWidget *Owner, TBan *Ban, TCourse *Course);
  // Nil when no subject is chosen.
  TCourse *ChosenCourse() const;
  // 1 不排前一节, 2 不排同半天, 3 不排同一天; 0 when no manner is chosen.
  int ChosenManner() const;
  QComboBox *edCourse = nullptr;
  QRadioButton *rd1 = nullptr;
  QRadioButton *rd2 = nullptr;
  QRadioButton *rd3 = nullptr;
  QCheckBox *ckR = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;
  std::vector<TCourse *> F候选科目;

private:
  void TryAccept();
  TBan *FBan = nullptr;
  TCourse *FCourse = nullptr;
};

bool PickElemResNeed(QWidget *Owner, TElem *Elem, TRes *&Res, int &Num);
bool EditElemResNeed(QWidget *Owner, TElem *Elem, TRes *Res, int &Num);
bool EditWTASInt(QWidget *Owner, const QString &Topic, TWTASInt &Value);
bool EditInt(QWidget *Owner, const QString &Topic, int Min, int &Value, int Max);
// On OK the pair is created in the class; aCmx and OtherCourse tell which.
bool ShowCmxAdd(QWidget *Owner, TBan *Ban, TCourse *Course, TCmx *&aCmx, TCourse *&OtherCourse);
