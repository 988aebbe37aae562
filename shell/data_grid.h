#pragma once
// TDataGrid: the read-only grid of the editors and statistics views, over a TMemTable.
//   - titles on one or two levels: a field title "课程特性|文" puts the shared upper
//     title "课程特性" over "文", spanning the neighbouring columns that share it;
//   - a narrow row indicator, rows 22 pixels high, alternating row colours (the second,
//     fourth, … row in #F0F3F4, the others white), the current row highlighted and the
//     current cell in white on orange (#EC7241);
//   - rule columns: a text beginning with "!" (a must setting) drawn red, any other
//     non-empty text olive (#B5B500), except the texts kept black;
//   - a colour column whose cells ("RRGGBB") are filled with the colour they name;
//   - clicks reported with their cell and mouse button (the clicked cell is current by
//     then), title clicks with their column, double-clicks with their cell, and popups
//     at a cell's (or a title's) bottom-left corner.
// Column widths are fitted to the grid's width whenever it or its texts change: the room
// is shared in proportion to the fields' widths (fixed fields keep theirs), but no column
// is fitted narrower than its title text (a shared upper title counts over its run) nor,
// unless fixed, than its cells' texts up to a cap; when they need more than the grid's
// width, the grid scrolls sideways. A width the user drags becomes that column's share
// from then on and is kept down to the title; a title or text shown narrower than it
// needs is cut with "…" and tells itself whole in its tool-tip.
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <functional>
#include <vector>

class QMenu;
class TMemTable;

// The colour of a rule column's text: red for "!…", olive for any other non-empty text,
// black for the empty text.
QColor RuleTextColor(const QString &Text);

// How one cell is drawn. An invalid Fill leaves the row's background.
struct TCellLook {
  QColor Text;
  QColor Fill;
};

class TDataGrid : public QTableView {
public:
  explicit TDataGrid(QWidget *Parent = nullptr);

  // Shows the table; given again after its fields were defined anew, takes their widths.
  void SetTable(TMemTable *Table);
  TMemTable *Table() const { return FTable; }

  // The current row, -1 when none. SetCurrentRow keeps the current column (the first
  // shown column when there is none yet); -1 clears the current cell.
  int CurrentRow() const;
  int CurrentColumn() const;
  void SetCurrentRow(int Row);
  void SetCurrentCell(int Row, int Col);

  void SetRuleColumns(const QStringList &Fields, const QStringList &BlackTexts = {});
  void SetColorColumn(const QString &Field);
  // What the painting does with the cell.
  TCellLook CellLook(int Row, int Col) const;

  // The cell's rectangle in the viewport; the title's in the title row (the widget that
  // receives the title clicks).
  QRect CellRect(int Row, int Col) const;
  QRect TitleRect(int Col) const;
  QWidget *TitleRow() const;
  // Opens the menu (without waiting) at the bottom-left corner of the cell, or of the
  // column's title when Row is -1.
  void PopupAtCell(QMenu &Menu, int Row, int Col);
  // Fits the columns to the viewport's width.
  void FitColumns();
  // [column] the least width at which the column's titles show whole.
  std::vector<int> TitleWidths() const;
  // [column] the least width fitting gives the column: its titles and, unless it is fixed
  // or the user sized it, its texts up to the cap.
  std::vector<int> LeastWidths() const;
  // The grid's width when every shown column has its least width.
  int NeededWidth() const;

  std::function<void(int Row, int Col, Qt::MouseButton Button)> OnCellClick;
  std::function<void(int Col, Qt::MouseButton Button)> OnTitleClick;
  std::function<void(int Row, int Col)> OnDoubleClick;

protected:
  void mousePressEvent(QMouseEvent *e) override;
  void mouseReleaseEvent(QMouseEvent *e) override;
  void resizeEvent(QResizeEvent *e) override;
  bool viewportEvent(QEvent *e) override;
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
  friend class TGridTitleHeader;
  void ResetWidths();
  // Fits the columns once the events in hand have run (cells are written one by one).
  void RefitLater();
  TMemTable *FTable = nullptr;
  QStringList FRuleFields;
  QStringList FBlackTexts;
  QString FColorField;
  std::vector<int> FWidths;  // [column] the width it asks for; fitting shares the room by these
  std::vector<bool> FUserSized;  // [column] the user dragged its width
  bool FRefitPending = false;
  QPersistentModelIndex FPressed;
  bool FFitting = false;
};
