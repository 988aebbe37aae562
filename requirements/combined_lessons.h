#pragma once
// The combined lessons dialog: every plan item that several classes take together, with
// making such an item from single-class items of one subject and splitting it again.
#include <QDialog>

class QListWidget;
class QMenu;
class QPushButton;
class TCourse;
class TElem;

class TFM合班课 : public QDialog {
public:
  explicit TFM合班课(QWidget *Owner);
  // The entry caption of a combined item: coursub name (or subject name and "-?"),
  // then the class names in parentheses.
  static QString Caption(const TElem *Elem);
  // The item of an entry; nil outside the list.
  TElem *EntryElem(int Row) const;
  void NewCombined(TCourse *Course);
  void btnDelClick();

  QListWidget *lv = nullptr;
  QPushButton *btnNew = nullptr;
  QMenu *pmNew = nullptr;
  QPushButton *btnDel = nullptr;
  QPushButton *btnClose = nullptr;

private:
  void Guarded(void (TFM合班课::*Handler)());
};

void ShowCombinedClassesEditor(QWidget *Owner);
