#pragma once
// TFMCBTRSelector: what the single and the multiple picker share: the topic, form kind
// and group context, the candidate rules, the list inside the captioned box and the
// quick filter edit with OK and Cancel. The filter edit shows "快捷码/名称" in grey while
// it has no focus; while it has, each change of its text (blanks removed) filters the
// candidates by name and quick code and refills the list, keeping every state.
#include <QDialog>
#include <QString>

#include "workspace/cbtr_objects.h"

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class TFMCBTRSelector : public QDialog {
public:
  // The group context of the form kinds that take one.
  // TheCourse: kind fk科分 with a course given; raises "TFMCBTRSelector.GetTheCourse"
  // otherwise. TheBanGroup: kind fk班个, nil when none was given; raises
  // "TFMCBTRSelector.GetTheBanGroup" for other kinds. TheTeacherGroup likewise for fk师个
  // ("TFMCBTRSelector.GetTheTeacherGroup").
  TCourse *TheCourse() const;
  TBanGroup *TheBanGroup() const;
  TTeacherGroup *TheTeacherGroup() const;

  TDim Dim() const { return FDim; }
  TFormKind FormKind() const { return FFormKind; }
  const QString &FilterStr() const { return FFilterStr; }

  QGroupBox *box = nullptr;
  QListWidget *lv = nullptr;
  QLabel *lblFilter = nullptr;
  QLineEdit *edFilter = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *btnCancel = nullptr;

protected:
  TFMCBTRSelector(QWidget *Owner, const QString &Topic, TDim Dim, TFormKind FormKind, const TCBTRObj &统组);
  // The candidates of the form kind without 排除项 (the group context must be valid).
  std::vector<TCBTRObj> Candidates(const std::vector<TCBTRObj> &排除项) const;
  // Builds the box with the list, the filter row (extra buttons go into FilterRow, after
  // the filter edit), OK and Cancel, and connects the filter edit.
  void BuildControls();
  virtual TCBTRItemsBase &Items() = 0;
  // Refills the list from the visible candidates without changing any state.
  virtual void FillListView() = 0;
  void showEvent(QShowEvent *e) override;
  bool eventFilter(QObject *watched, QEvent *e) override;

  QString FTopic;
  TDim FDim;
  TFormKind FFormKind;
  std::vector<TCBTRObj> F统组s;  // 统组 when given
  QString FFilterStr;
  QHBoxLayout *FilterRow = nullptr;
  // Set while the list is being refilled: the list's change handlers ignore it.
  bool FFilling = false;

private:
  void FilterEntered();
  void FilterLeft();
  void FilterChanged(const QString &text);
  bool FFilterHandling = false;
};
