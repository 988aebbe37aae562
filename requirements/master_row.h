#pragma once
// The row with which a requirement dialog chooses the object it shows: a combo box with
// one item per object (its text the name of the object shown, which may be one from
// outside the list), a double-click on it that opens a picker, and the previous and next
// buttons, which move through the list by the shown object's position.
#include <QObject>
#include <functional>
#include <vector>

#include "workspace/cbtr_objects.h"

class QComboBox;
class QToolButton;
class QWidget;

class TMasterRow : public QObject {
public:
  TMasterRow(QWidget *Owner, const QString &PriorName, const QString &NextName);

  // Fills the combo with the objects' names (CBTRNameOf), in order.
  void SetObjects(std::vector<TCBTRObj> Objects);
  const std::vector<TCBTRObj> &Objects() const { return FObjects; }
  // Puts the object's name into the combo's text and selects its item (none when it is
  // not listed).
  void ShowObject(const TCBTRObj &Obj);
  // The shown object's position in the list, -1 for none or one from outside it.
  int Position() const { return FPosition; }
  // The previous object when the shown one is not the first, the next when it is not the
  // last (the first when the shown one is not listed).
  void GoPrior();
  void GoNext();

  QComboBox *cbMasters = nullptr;
  QToolButton *btnPrior = nullptr;
  QToolButton *btnNext = nullptr;
  // What the row asks of its dialog: show that object; open the picker.
  std::function<void(const TCBTRObj &)> OnChoose;
  std::function<void()> OnPick;

protected:
  bool eventFilter(QObject *watched, QEvent *e) override;

private:
  std::vector<TCBTRObj> FObjects;
  int FPosition = -1;
  bool FFilling = false;
};
