#pragma once
// TNTKGrid: one imported sheet of the new-task wizard, shown on its own tab as an
// editable grid. The import pages read only the grid, so a text the user corrects here
// counts as if the workbook held it. A double-click edits a cell; a single click ends the
// editing and keeps the text.
//
// Coordinates are the sheet's: column 1 is A, row 1 the sheet's first row; the column
// letters and row numbers in the headers are the fixed column and row. Each page class
// derives from it, keeps its one live grid in a class variable and checks its cells into
// the wizard model (TNTKO) with TransferToModel; its class function CheckTheGrid is what
// the wizard's confirmation calls.
#include <QString>
#include <QTableView>

class TNTKGridCells;
class TNTKGridDelegate;
class TXlsSheet;

class TNTKGrid : public QTableView {
public:
  ~TNTKGrid() override;
  TNTKGrid(const TNTKGrid &) = delete;
  TNTKGrid &operator=(const TNTKGrid &) = delete;

  // The page's title, used by some pages as the caption of their error boxes.
  virtual QString PageTitle() const = 0;
  // Checks the page's cells in the documented order and writes them into the current
  // wizard model; every refusal has been shown when it returns false.
  virtual bool TransferToModel() = 0;

  // The tab the grid fills.
  QWidget *Tab() const noexcept { return FTab; }

  // Replaces the grid's cells by the sheet's, growing the grid to hold every cell.
  void LoadXlsSheet(const TXlsSheet &sheet);

  int ColCount() const;
  int RowCount() const;
  // The cell's text as written; empty outside the grid.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString &text);
  // The cell's text as every page reads it: NormalizeSymbols with upper-casing.
  QString NormalizedCells(int col, int row) const;

  // Scans row from column 1 to the first empty cell: true and the column of the first
  // cell whose normalized text equals text without regard to case.
  bool FindCellAtRow(int row, const QString &text, int &col) const;
  // Excel column letters of a grid column; raises "TNTKGrid.SSGColToXLSColTitle" for
  // column 0 and beyond "YZ".
  static QString SSGColToXLSColTitle(int col);
  // "[C,5]" for column 3, row 5.
  static QString GetXLS单元格指示(int col, int row);

  // Makes the cell current, scrolls to it and gives the grid the focus.
  void FocusCell(int col, int row);
  // The current cell; false when there is none.
  bool CurrentCell(int &col, int &row) const;
  bool Editing() const;

protected:
  // Fills the tab (laid out edge to edge); the page's constructor then calls InitGrid.
  explicit TNTKGrid(QWidget *tab);
  // Grid defaults; pages override it to call the base first and then SetInitialSize.
  virtual void InitGrid();
  // The size of the empty grid, and the least size after a sheet is loaded.
  void SetInitialSize(int cols, int rows);

  // Click: ends cell editing keeping the text, then allows range selection and no editing.
  void mousePressEvent(QMouseEvent *event) override;
  // DblClick: single selection and editing allowed, then opens the cell editor.
  void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
  void EndEditing();

  QWidget *FTab;
  TNTKGridCells *FCells;
  TNTKGridDelegate *FDelegate;
  int FInitialCols = 0;
  int FInitialRows = 0;
};

// What the pages' CheckTheGrid share: the live grid's TransferToModel, or, without a
// grid, missingMessage in a box captioned "错误" with the information icon and false.
bool CheckTheGridOf(TNTKGrid *grid, const QString &missingMessage);

// What every page class shares: its one live grid in a class variable (a newer grid of
// the class replaces an older one; freeing the older one later leaves the newer live),
// the grid's initial size (Page::kInitialCols × Page::kInitialRows) and CheckTheGrid.
template <class Page, class Base = TNTKGrid>
class TNTKGridPage : public Base {
public:
  // The live grid of the page class, nullptr when none exists.
  static Page *Grid() noexcept { return static_cast<Page *>(FGrid); }
  // The live grid's TransferToModel; without a grid, Page::MissingMessage() in a box
  // captioned "错误" with the information icon, and false.
  static bool CheckTheGrid() { return CheckTheGridOf(Grid(), Page::MissingMessage()); }

protected:
  explicit TNTKGridPage(QWidget *tab) : Base(tab) {
    FGrid = this;
    InitGrid();
  }
  ~TNTKGridPage() override {
    if (FGrid == this) FGrid = nullptr;
  }
  void InitGrid() override {
    Base::InitGrid();
    this->SetInitialSize(Page::kInitialCols, Page::kInitialRows);
  }

private:
  inline static TNTKGridPage *FGrid = nullptr;
};

// A message about one cell of a grid (col and row -1: no cell).
struct TCellMsg {
  TNTKGrid *NTKGrid = nullptr;
  int col = -1;
  int row = -1;
  QString msg;

  static TCellMsg Create(TNTKGrid *grid) { return TCellMsg{grid, -1, -1, {}}; }
  void SetMsg(const QString &value) { msg = value; }
  void SetColRow(int c, int r) {
    col = c;
    row = r;
  }
  bool Check() const { return !msg.isEmpty(); }
  bool IsEmpty() const { return msg.isEmpty(); }
  // Focuses the cell when one is set, then shows the message captioned "错误" with the
  // error icon.
  void doAlert() const;
};

