#pragma once
// TFM不排表 ("指定时间不排课"): for one subject, subdivision, class group, class, teacher
// group, teacher or venue at a time, the times at which its lessons must not (R) or
// should not (Y) be scheduled, on the day and period board. A click frees a blocked cell
// or blocks a free one at the level the radio buttons choose; a double-click on a day or
// period header does that to each cell of the day or period on its own. Subjects, class
// groups and teacher groups list per cell the members the block does not apply to. Every
// change goes into the task at once through the entity's edit operation.
#include <QDialog>
#include <memory>
#include <vector>

#include "common/enums.h"
#include "engine/grids/grid_shape.h"
#include "requirements/day_period_board.h"
#include "workspace/cbtr_objects.h"

class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QRadioButton;
class TMasterRow;
class TRG日节警戒表;
class TRG日节警戒例外表;
class TShapeSwatch;

enum class TMasterKind : uint8_t { mk科统, mk科分, mk班组, mk班个, mk师组, mk师个, mk资个 };

class TFM不排表 : public QDialog, public TScrbClient {
public:
  // MasterObject: the object to show first; none shows the first of the dimension.
  TFM不排表(QWidget *Owner, TDim Dim, const TCBTRObj &MasterObject);
  ~TFM不排表() override;
  // The dialog of this unit that is open, or nullptr.
  static TFM不排表 *Current() { return FOpen; }

  // The kind of an object in a dimension; an object of another dimension raises
  // "TFM不排表.CalcKindOfMater".
  static TMasterKind CalcKindOfMater(TDim Dim, const TCBTRObj &Obj);
  static QString CalcNameOfMasterObject(const TCBTRObj &Obj);

  void SetMaster(const TCBTRObj &Obj);
  TDim Dim() const { return FDim; }
  const std::vector<TCBTRObj> &MasterObjects() const { return FMasterObjects; }
  const TCBTRObj &MasterObject() const { return FMasterObject; }
  TMasterKind MasterKind() const { return FMasterKind; }
  // Whether the shown object has an exceptions grid (subjects, class and teacher groups).
  bool HasExceptions() const { return F例外表 != nullptr; }
  TScrb &Board() const { return *FScrb; }

  // The level a click writes: R when rdR is checked, else Y.
  EType YR() const;
  // The cell's level and its exceptions; G and none when nothing is shown.
  EType Level(int d, int h) const;
  std::vector<TObjectRef> Exceptions(int d, int h) const;
  // Writes the level through the shown object's operation (nothing when it holds it).
  void SetLevel(int d, int h, EType Value);
  // G becomes the click level, Y and R become G.
  void Toggle(int d, int h);
  // The cell menu's exception commands on cell (d, h).
  void Set例外(int d, int h);
  void Clear例外(int d, int h);

  // TScrbClient
  int CellColor(const TPicDHour &cell) const override;
  QString CellText(const TPicDHour &cell) const override;
  void CellClick(TScrb &board, TPicDHour &cell) override;
  void CellMenu(TScrb &board, TPicDHour &cell) override;
  void DayHeaderDblClick(TScrb &board, int d) override;
  void HourHeaderDblClick(TScrb &board, int h) override;

  QLabel *lbMaster = nullptr;
  TMasterRow *MasterRow = nullptr;
  QRadioButton *rdY = nullptr;
  QRadioButton *rdR = nullptr;
  TShapeSwatch *spY = nullptr;
  TShapeSwatch *spR = nullptr;
  QPushButton *btnClose = nullptr;
  QWidget *plScrb = nullptr;
  QMenu *pmDHour = nullptr;
  QAction *mi允许排 = nullptr;
  QAction *mi不排尽量 = nullptr;
  QAction *mi不排必须 = nullptr;
  QAction *mi设置例外 = nullptr;
  QAction *mi清空例外 = nullptr;

private:
  void PickMaster();
  void DrawSwatches();
  void MenuSet(EType Value);
  // Adds the member to the cell's exceptions, or removes it, through the shown object.
  void ChangeException(int d, int h, TObjectRef Obj, bool Add);

  static TFM不排表 *FOpen;
  TDim FDim;
  std::vector<TCBTRObj> FMasterObjects;
  TCBTRObj FMasterObject;
  TMasterKind FMasterKind = TMasterKind::mk科统;
  TRG日节警戒表 *F不排表 = nullptr;
  TRG日节警戒例外表 *F例外表 = nullptr;
  TScrb *FScrb = nullptr;
};

// Shows the dialog modally over Owner and frees it. Object: the object to show first
// (none: the first object of the dimension).
void ShowNoLessonTimesDialog(QWidget *Owner, TDim Dim, const TCBTRObj &Object = {});
