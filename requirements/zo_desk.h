#pragma once
// The arrange and unarrange dialog: which classes and lesson kinds a partial run works
// on. It changes nothing in the task; it turns the choice into the lesson pieces that
// the main window's arrangement or removal command then runs over.
#include <QDialog>
#include <vector>

#include "common/enums.h"

class QCheckBox;
class QGroupBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class TBan;
class TParket;

class TfmZoDesk : public QDialog {
public:
  // Mode 1 arranges, −1 unarranges.
  TfmZoDesk(QWidget *Owner, TDR Mode);

  std::vector<TBan *> CheckedBans() const { return FCheckedBans; }
  TQArray<bool> QArrayChecked() const;
  // Only arrange mode has the option; unarrange raises.
  bool Get允许触动消极课子() const;
  bool 再限于剩余未排() const;
  bool 再限于课表选中() const;
  // −1 only waiting pieces, 0 any, 1 only placed ones.
  int SettledFilter() const;

  void btnDoCheckAllBansClick();
  void BtnUnCheckAllBansClick();
  void btnOKClick();

  TDR FDR = 1;
  std::vector<TBan *> FCheckedBans;

  QGroupBox *box = nullptr;
  QListWidget *lv = nullptr;
  QPushButton *btnDoCheckAllBans = nullptr;
  QPushButton *BtnUnCheckAllBans = nullptr;
  QCheckBox *ck正 = nullptr;
  QCheckBox *ck补 = nullptr;
  QCheckBox *ck早 = nullptr;
  QCheckBox *ck晚 = nullptr;
  QCheckBox *ck再限于剩余未排 = nullptr;
  QCheckBox *ck再限于课表选中 = nullptr;
  QCheckBox *ck允许触动消极课子 = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

private:
  void ItemChanged(QListWidgetItem *Item);
  void UpdateAllowOthers();
};

// The unlocked pieces of the task, in the task's order, whose kind is checked, that pass
// the settled filter and share a class with Bans. The timetable-selection restriction
// has no source of a selection and never restricts.
void SelectParkets(const std::vector<TBan *> &Bans, const TQArray<bool> &QChecked, bool 限于课表选中,
                   std::vector<TParket *> &Parkets, int SettledFilter);

// The pieces to arrange and whether the run may move other placed pieces; false and
// both untouched when cancelled.
bool TryPickParketsToArrange(QWidget *Owner, std::vector<TParket *> &Parkets, bool &AllowOthers);
// The placed pieces to take off; false and untouched when cancelled.
bool TryPickParketsToUnarrange(QWidget *Owner, std::vector<TParket *> &Parkets);
