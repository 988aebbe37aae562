#pragma once
// The grid of the combination link dialog, built from small painted blocks: a column per
// class, split into one sub-column per week of the cycle, and one row per period of the
// block. A column head names its class; a cell shows the plan item whose lesson stands
// at its row and week. There is always exactly one empty column, the last one. The grid
// shares the dialog's definition (the lesson units laid out) and keeps it equal to what
// it shows.
#include <QLabel>
#include <QScrollArea>
#include <functional>
#include <map>
#include <vector>

#include "common/enums.h"
#include "engine/engine_contract.h"

class QMenu;
class TBan;
class TElem;
class TVMBox;

// A block: mouse-over and selection state, and the block's centred text.
class TVMBlock : public QWidget {
public:
  TVMBlock(QWidget *Parent, TVMBox *Box);

  void SetCursorEntered(bool Value);
  void SetSelected(bool Value);

  TVMBox *FVMBox = nullptr;
  bool FCursorEntered = false;
  bool FSelected = false;

protected:
  // Centred both ways; a disabled block draws it engraved.
  void DrawBlockText(QPainter &Painter, const QString &Text);
  void DrawFrame(QPainter &Painter);
};

// The "×" of a head or cell: a small label on the grid in front of the blocks.
class TVMBtnX : public QLabel {
public:
  TVMBtnX(QWidget *Parent, std::function<void()> OnClick);

protected:
  void mousePressEvent(QMouseEvent *Event) override;

private:
  std::function<void()> FOnClick;
};

class TVMHead : public TVMBlock {
public:
  TVMHead(QWidget *Parent, TVMBox *Box, int HeadIndex);
  ~TVMHead() override;

  void SetObject(TBan *Ban);
  void AddBtnX();
  void RemoveBtnX();

  int FHeadIndex = 0;
  TBan *FObject = nullptr;
  TDim FObjectKind = TDim::科;
  QColor FGroundColor;
  QString FText;
  TVMBtnX *FBtnX = nullptr;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void enterEvent(QEnterEvent *Event) override;
  void leaveEvent(QEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
};

class TVMCell : public TVMBlock {
public:
  TVMCell(QWidget *Parent, TVMBox *Box, TVMHead *Head, int HourIndex, int Week);
  ~TVMCell() override;

  // Shows the plan item's lesson at this week and row (nil: empty).
  void SetElem(TElem *Elem);
  void AddBtnX();
  void RemoveBtnX();
  void Recolor();

  TVMHead *FVMHead = nullptr;
  int FHourIndex = 0;
  int FHeadIndex = 0;
  int FWeek = 0;  // week index in the cycle
  int FRow = 0;   // FHourIndex + 2
  PElean FElean = nullptr;
  TElem *FElem = nullptr;
  QColor FGroundColor;
  QString FText;
  TVMBtnX *FBtnX = nullptr;

protected:
  void paintEvent(QPaintEvent *Event) override;
  void mousePressEvent(QMouseEvent *Event) override;
};

class TVMBox : public QScrollArea {
public:
  // Rows and Weeks are the grid's rows (the calendar's longest stretch of periods) and
  // week sub-columns; Eleans is the dialog's definition (not owned).
  TVMBox(QWidget *Parent, std::vector<PElean> *Eleans, QMenu *HeadPopupMenu, QMenu *CellPopupMenu, int Rows,
         int Weeks);
  ~TVMBox() override;

  void AddColumn();
  // Puts Ban on the head's column and appends a new empty column.
  void SetHeadObject(TVMHead *Head, TBan *Ban);
  // Drops column k: the columns right of it move one left; the units the column showed
  // leave the definition together with their cells in the other classes' columns.
  void RemoveColumn(int k);
  // Shows Elem at (Row, Week) in the column of each of its classes that has one.
  void SetElemCells(TElem *Elem, int Row, int Week);
  void ClearElemCells(TElem *Elem, int Row, int Week);
  // Lays Elem's lesson into the cell: the classes of the item without a column get one,
  // the unit joins the definition. Refused (false, Why) when a class of the item has
  // another lesson there.
  bool PutElem(TVMCell *Cell, TElem *Elem, QString &Why);
  // Takes the cell's lesson out of the definition and off the grid.
  void ClearCell(TVMCell *Cell);
  // Fills the grid from the definition.
  void LoadView();

  TVMHead *VMHead(int k) const { return FArrayVMHeads.at(static_cast<size_t>(k)); }
  TVMCell *VMCell(int Row, int k, int Week) const;
  TVMHead *ColumnOf(const TBan *Ban) const;
  // The block the last menu was opened on.
  TVMHead *PopupHead() const { return FPopupHead; }
  TVMCell *PopupCell() const { return FPopupCell; }
  void PopupHeadMenu(TVMHead *Head, const QPoint &GlobalPos);
  void PopupCellMenu(TVMCell *Cell, const QPoint &GlobalPos);
  QWidget *Canvas() const { return FCanvas; }
  int RowCount() const { return FRows; }
  int WeekCount() const { return FWeeks; }

  std::vector<PElean> *FEleans = nullptr;
  std::vector<TVMHead *> FArrayVMHeads;                          // [column]
  std::vector<std::vector<std::vector<TVMCell *>>> FArrayVMCells;  // [row][column][week]
  std::map<const TBan *, TVMHead *> FStations_VMHead;
  QMenu *FHeadPopupMenu = nullptr;
  QMenu *FCellPopupMenu = nullptr;
  int FHeadCount = 0;

private:
  void FreeLastColumn();
  void ResizeCanvas();
  void RemoveUnit(PElean Elean);

  QWidget *FCanvas = nullptr;
  int FRows = 0;
  int FWeeks = 1;
  TVMHead *FPopupHead = nullptr;
  TVMCell *FPopupCell = nullptr;
};
