/*
 * Stores rows of text cells and presents those that pass the filter as a Qt table model. FRows
 * holds the whole table and FShown maps each shown row number to an index in FRows, so calls
 * taking a Row go through FShown while the AllRow calls address FRows directly. FShown stays in
 * ascending order, which keeps the shown rows in table order. DefineFields must come first, since
 * row width, field lookup and filter columns all depend on the fields.
 */
#include "shell/mem_table.h"

#include <algorithm>

TMemTable::TMemTable(QObject *Parent) : QAbstractTableModel(Parent) {}

// Rows are dropped because each was sized for the old field count, and the filter because its
// column numbers refer to the old fields.
void TMemTable::DefineFields(const std::vector<TMemField> &Fields) {
  beginResetModel();
  FFields = Fields;
  FRows.clear();
  FShown.clear();
  FFilterText.clear();
  FFilterCols.clear();
  endResetModel();
}

int TMemTable::FieldIndex(const QString &Name) const {
  for (size_t i = 0; i < FFields.size(); ++i)
    if (FFields[i].Name == Name) return static_cast<int>(i);
  return -1;
}

int TMemTable::AppendRow() {
  const int row = RowCount();
  beginInsertRows({}, row, row);
  FRows.emplace_back();
  FRows.back().resize(FieldCount());
  // The new row has the highest index in FRows, so pushing it last keeps FShown ascending without
  // asking the filter.
  FShown.push_back(static_cast<int>(FRows.size()) - 1);
  endInsertRows();
  return row;
}

void TMemTable::DeleteRow(int Row) {
  if (Row < 0 || Row >= RowCount()) return;
  beginRemoveRows({}, Row, Row);
  const int stored = FShown[static_cast<size_t>(Row)];
  FRows.erase(FRows.begin() + stored);
  FShown.erase(FShown.begin() + Row);
  // Later rows have moved down by one in FRows. With FShown {0, 2, 5}, deleting shown row 1
  // removes stored row 2 and leaves {0, 4}.
  for (int &i : FShown)
    if (i > stored) --i;
  endRemoveRows();
}

void TMemTable::SwapRows(int Row, int Other) {
  if (Row < 0 || Other < 0 || Row >= RowCount() || Other >= RowCount() || Row == Other) return;
  // The contents change places and FShown is left alone, so the new order remains when the filter
  // is lifted.
  std::swap(FRows[static_cast<size_t>(FShown[static_cast<size_t>(Row)])],
            FRows[static_cast<size_t>(FShown[static_cast<size_t>(Other)])]);
  const int lo = std::min(Row, Other), hi = std::max(Row, Other);
  Q_EMIT dataChanged(index(lo, 0), index(hi, std::max(0, FieldCount() - 1)));
}

QString TMemTable::Cell(int Row, int Col) const {
  if (Row < 0 || Row >= RowCount() || Col < 0 || Col >= FieldCount()) return {};
  return FRows[static_cast<size_t>(FShown[static_cast<size_t>(Row)])].at(Col);
}

QString TMemTable::Cell(int Row, const QString &Field) const { return Cell(Row, FieldIndex(Field)); }

void TMemTable::SetCell(int Row, const QString &Field, const QString &Text) {
  const int col = FieldIndex(Field);
  if (Row < 0 || Row >= RowCount() || col < 0) return;
  QString &cell = FRows[static_cast<size_t>(FShown[static_cast<size_t>(Row)])][col];
  if (cell == Text) return;
  cell = Text;
  Q_EMIT dataChanged(index(Row, col), index(Row, col));
}

void TMemTable::Clear() {
  beginResetModel();
  FRows.clear();
  FShown.clear();
  endResetModel();
}

QString TMemTable::AllRowCell(int Index, const QString &Field) const {
  const int col = FieldIndex(Field);
  if (Index < 0 || Index >= AllRowCount() || col < 0) return {};
  return FRows[static_cast<size_t>(Index)].at(col);
}

void TMemTable::SetAllRowCell(int Index, const QString &Field, const QString &Text) {
  const int col = FieldIndex(Field);
  if (Index < 0 || Index >= AllRowCount() || col < 0) return;
  FRows[static_cast<size_t>(Index)][col] = Text;
  // Index counts stored rows but views know shown rows, so the position in FShown is looked up; a
  // row hidden by the filter changes without a signal.
  const auto shown = std::find(FShown.begin(), FShown.end(), Index);
  if (shown != FShown.end()) {
    const int row = static_cast<int>(shown - FShown.begin());
    Q_EMIT dataChanged(index(row, col), index(row, col));
  }
}

void TMemTable::SetFilter(const QString &Text, const QStringList &Fields) {
  FFilterText = Text;
  FFilterCols.clear();
  // Unknown field names are skipped; if none is left, a non-empty text matches no row.
  for (const QString &f : Fields)
    if (const int c = FieldIndex(f); c >= 0) FFilterCols.push_back(c);
  Refilter();
}

bool TMemTable::Matches(const QStringList &row) const {
  if (FFilterText.isEmpty()) return true;
  for (int c : FFilterCols)
    if (row.at(c).contains(FFilterText, Qt::CaseInsensitive)) return true;
  return false;
}

void TMemTable::Refilter() {
  beginResetModel();
  FShown.clear();
  for (size_t i = 0; i < FRows.size(); ++i)
    if (Matches(FRows[i])) FShown.push_back(static_cast<int>(i));
  endResetModel();
}

int TMemTable::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : RowCount(); }

int TMemTable::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FieldCount(); }

QVariant TMemTable::data(const QModelIndex &index, int role) const {
  if (!index.isValid()) return {};
  if (role == Qt::DisplayRole) return Cell(index.row(), index.column());
  if (role == Qt::ToolTipRole) {
    const QString &hint = Field(index.column()).Hint;
    if (!hint.isEmpty()) return hint;
  }
  return {};
}

QVariant TMemTable::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= FieldCount()) return {};
  if (role == Qt::DisplayRole) return Field(section).Title;
  if (role == Qt::ToolTipRole && !Field(section).Hint.isEmpty()) return Field(section).Hint;
  return {};
}
