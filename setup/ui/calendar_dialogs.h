#pragma once
// Four small calendar dialogs of the new-task wizard, each a group box of rows made in
// code: the make-up half-days of each day, the long breaks between periods, the good and
// best periods, and the periods all teachers dislike. Periods are named by their IDs over
// the wizard's stage counts (early, morning, afternoon, evening); a value handed in that
// matches no row is dropped.
#include <QDialog>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "common/enums.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

// A good period: its number through the day from the first morning period, and 1 (good)
// or 2 (best).
using TGoodPeriod = std::pair<int, TGH12>;

// The dialogs' common frame: the group box, and 确定 / 取消 below it.
class TNTKCalendarDialog : public QDialog {
public:
  QGroupBox *gb = nullptr;
  QPushButton *BtnOk = nullptr;
  QPushButton *BtnCancel = nullptr;

protected:
  TNTKCalendarDialog(QWidget *Owner, const QString &groupCaption, int groupWidth);
  // The group box grows to hold rows down to bottom.
  void FitGroup(int bottom);
};

class TfmNewTask补课日次 : public TNTKCalendarDialog {
public:
  // Flags: per day (morning, afternoon) make-up half-days.
  TfmNewTask补课日次(QWidget *Owner, int D, const std::vector<QString> &DayTitles,
                     const std::vector<TAPArray<bool>> &Flags);
  std::vector<TAPArray<bool>> GetFlags() const;

  uint8_t Fddnum = 0;
  std::vector<QString> FDayTitleArray;
  std::vector<QCheckBox *> FDArray_ck;
  std::vector<QComboBox *> FDArray_cb;
};

class TfmNewTask大课间 : public TNTKCalendarDialog {
public:
  TfmNewTask大课间(QWidget *Owner, const TSArray<uint8_t> &Stages, const QStringList &Gaps);
  // The captions of the checked boxes, in box order.
  QStringList Get大课间Array() const;

  TSArray<uint8_t> F一天节数SArray{};
  std::vector<QCheckBox *> Fcklist;
};

class TfmNewTask好及最好节次 : public TNTKCalendarDialog {
public:
  TfmNewTask好及最好节次(QWidget *Owner, int M, int A, const std::vector<TGoodPeriod> &Pairs);
  // (n, 1) for "好" and (n, 2) for "好且最好", for each checked row in row order.
  std::vector<TGoodPeriod> GetSelecteds() const;

  uint8_t F上午节数 = 0;
  uint8_t F下午节数 = 0;
  std::vector<QCheckBox *> FCKList;
  std::vector<QComboBox *> FCBList;
};

class TfmNewTask同嫌节次 : public TNTKCalendarDialog {
public:
  TfmNewTask同嫌节次(QWidget *Owner, const TSArray<uint8_t> &Stages, const QStringList &IDs);
  // The captions of the checked boxes, in period order.
  QStringList GetSelectedIDArray() const;

  TSArray<uint8_t> F一天节数SArray{};
  std::vector<QCheckBox *> FCKList;
};

// The entry routines: on OK the value becomes the dialog's result and the result is true;
// on cancel the value is left as it was.
bool ShowMakeupDaysDialog(QWidget *Owner, int D, const std::vector<QString> &DayTitles,
                          std::vector<TAPArray<bool>> &Flags);
bool ShowLongBreaksDialog(QWidget *Owner, const TSArray<uint8_t> &Stages, QStringList &Gaps);
bool ShowGoodPeriodsDialog(QWidget *Owner, int M, int A, std::vector<TGoodPeriod> &Pairs);
bool ShowDislikedPeriodsDialog(QWidget *Owner, const TSArray<uint8_t> &Stages, QStringList &IDs);
