#pragma once
// The lesson combinations editor ("捆绑组合联排课"): the task's combinations as cards on
// a packed board, with new, show, one copy more or less, and delete. Every command goes
// to the task at once through the combination operations.
#include <QDialog>

#include "common/enums.h"

class QMenu;
class QPushButton;
class TPatt;
namespace xpatts_board {
class TScrb;
}

class TFMXPatts : public QDialog {
public:
  explicit TFMXPatts(QWidget *Owner);
  ~TFMXPatts() override;

  void NewXPatt(QType Q);
  void btnOpenClick();
  void btnIncClick();
  void btnDecClick();
  void btnDelClick();
  void pmNewPopup();

  xpatts_board::TScrb *FScrb = nullptr;
  QPushButton *btnNew = nullptr;
  QMenu *pmNew = nullptr;
  QPushButton *btnOpen = nullptr;
  QPushButton *btnInc = nullptr;
  QPushButton *btnDec = nullptr;
  QPushButton *btnDel = nullptr;
  QPushButton *btnClose = nullptr;
  QMenu *pmPic = nullptr;

protected:
  void showEvent(QShowEvent *Event) override;

private:
  bool FBuilt = false;
  void CopyChange(bool Inc);
  void Guarded(void (TFMXPatts::*Handler)());
};

void ShowXPattsEditor(QWidget *Owner);
