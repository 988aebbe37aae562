#pragma once
// The combination link dialog ("组合关联"): lays one combination out on a grid of class
// columns and block rows and, on "确定", has the task create it with no copies; or shows
// an existing combination read-only.
#include <QDialog>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "engine/engine_contract.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QWidget;
class TPatt;
class TVMBox;

enum class TDataOperateState { dosNew, dosEdit, dosBrowse, dosNone };

class TFMXPatt : public QDialog {
public:
  static std::unique_ptr<TFMXPatt> CreateAsNew(QWidget *Owner, QType Q);
  static std::unique_ptr<TFMXPatt> CreateAsBrowse(QWidget *Owner, TPatt *Patt);
  ~TFMXPatt() override;

  void btnOKClick();
  // The menus' handlers, on the block the menu was opened on.
  void pmHeadPopup();
  void pmCellPopup();
  void HeadObjectSet(QAction *Item);
  void HeadObjectSetnil();
  void CellCourseSet(QAction *Item);
  void CellCourseSetnil();

  QType FQ = QType::正;
  std::vector<PElean> FEleans;
  TPatt *FPatt = nullptr;
  std::vector<QAction *> FMIHeadObjectSets;
  std::vector<QAction *> FMICellCourseSets;
  TDataOperateState FDOS = TDataOperateState::dosNone;
  TVMBox *FVMBox = nullptr;

  QLabel *lbQ = nullptr;
  QWidget *plView = nullptr;
  QPushButton *btnOK = nullptr;
  QPushButton *BtnCancel = nullptr;
  QPushButton *btnClose = nullptr;
  QMenu *pmHead = nullptr;
  QAction *miHeadObjectSetnil = nullptr;
  QMenu *pmCell = nullptr;
  QAction *miCellCourseSetnil = nullptr;

private:
  TFMXPatt(QWidget *Owner, QType Q);
  void CreateVMBox();
};

// A new combination of kind Q: true and Patt when created (with no copies).
bool ShowPattNew(QWidget *Owner, QType Q, TPatt *&Patt);
void ShowPattBrowse(QWidget *Owner, TPatt *Patt);
