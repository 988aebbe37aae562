#pragma once
// TMemTable: the in-memory table behind the program's data grids (TDataGrid). Each row
// mirrors one object of the task as the texts the user reads; the table is filled and
// rewritten by the window that owns it, never by the grid.
//
// Fields are defined in column order, each with its title ("上|下" gives a shared upper
// title "上" over "下", drawn by the grid), a display width in pixels and an optional hint
// shown over its title and cells. Texts are kept whole: a field's width limits nothing,
// so a row's name always finds its object again.
//
// The quick filter shows the rows in which one of the chosen fields contains the filter
// text, compared without regard to case. It is a plain substring test: quotes, "%" and
// "_" are ordinary characters. The shown rows are decided when the filter is set and stay
// while cells are rewritten, so an edit never makes the row under the user vanish.
// Row numbers are those of the shown rows, from 0.
#include <QAbstractTableModel>
#include <QString>
#include <QStringList>
#include <vector>

struct TMemField {
  QString Name;
  QString Title;
  int Width = 64;  // pixels
  bool Fixed = false;  // keeps its width when the grid fits its columns
  QString Hint{};  // defaulted like the two above, so a column without a hint leaves it out
};

class TMemTable : public QAbstractTableModel {
public:
  explicit TMemTable(QObject *Parent = nullptr);

  // Drops every row and the filter and takes the new fields.
  void DefineFields(const std::vector<TMemField> &Fields);
  int FieldCount() const { return static_cast<int>(FFields.size()); }
  const TMemField &Field(int Col) const { return FFields.at(static_cast<size_t>(Col)); }
  // The column of a field; -1 when there is none.
  int FieldIndex(const QString &Name) const;

  // Shown rows.
  int RowCount() const { return static_cast<int>(FShown.size()); }
  bool IsEmpty() const { return FShown.empty(); }
  // Appends an empty row at the end of the table and shows it (also while filtered);
  // returns its row number.
  int AppendRow();
  void DeleteRow(int Row);
  // Exchanges two shown rows, also in the order of the whole table.
  void SwapRows(int Row, int Other);
  // Empty text for an unknown field.
  QString Cell(int Row, const QString &Field) const;
  QString Cell(int Row, int Col) const;
  // An unknown field is ignored.
  void SetCell(int Row, const QString &Field, const QString &Text);
  void Clear();

  // Every row, shown or not, in table order: for rewriting cells that depend on other
  // rows without lifting the filter.
  int AllRowCount() const { return static_cast<int>(FRows.size()); }
  QString AllRowCell(int Index, const QString &Field) const;
  void SetAllRowCell(int Index, const QString &Field, const QString &Text);

  // An empty text lifts the filter.
  void SetFilter(const QString &Text, const QStringList &Fields);
  bool Filtered() const { return !FFilterText.isEmpty(); }
  const QString &FilterText() const { return FFilterText; }
  // Decides the shown rows again with the filter in force.
  void Refilter();

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
  bool Matches(const QStringList &row) const;
  std::vector<TMemField> FFields;
  std::vector<QStringList> FRows;  // every row, in table order
  std::vector<int> FShown;         // [shown row] -> index into FRows
  QString FFilterText;
  std::vector<int> FFilterCols;
};
