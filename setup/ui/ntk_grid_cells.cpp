/*
 * Holds the texts of a grid as a sparse table model: only non-empty cells are stored, keyed by
 * column and row, and the size is kept separately. Text and SetText use sheet coordinates from 1,
 * while the Qt overrides receive indexes from 0 and convert them. Both loading and user edits end
 * in SetText, which tells the view what changed.
 */
#include "setup/ui/ntk_grid_cells.h"

#include <algorithm>

#include "common/text_utils.h"

// A valid parent means a cell, and cells have no children in a flat table, so the count is 0
// there.
int TNTKGridCells::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FRows; }

int TNTKGridCells::columnCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : FCols; }

QVariant TNTKGridCells::data(const QModelIndex &index, int role) const {
  // Display and edit roles return the same text, so an editor opens with exactly what the cell
  // shows.
  if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole)) return {};
  return Text(index.column() + 1, index.row() + 1);
}

bool TNTKGridCells::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  SetText(index.column() + 1, index.row() + 1, value.toString());
  return true;
}

Qt::ItemFlags TNTKGridCells::flags(const QModelIndex &index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

QVariant TNTKGridCells::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || section < 0) return {};
  if (orientation == Qt::Vertical) return QString::number(section + 1);
  // Beyond "YZ" letters do not exist; such wide grids never come from an Excel 97 sheet.
  return section < 676 ? InttoAABBCC(section + 1) : QString::number(section + 1);
}

// Size and contents change between the begin and end calls, so views drop their old indexes and
// never see a mixed state. Clearing the texts leaves no key outside the new size.
void TNTKGridCells::Reset(int cols, int rows) {
  beginResetModel();
  FTexts.clear();
  FCols = std::max(cols, 0);
  FRows = std::max(rows, 0);
  endResetModel();
}

QString TNTKGridCells::Text(int col, int row) const {
  if (col < 1 || row < 1 || col > FCols || row > FRows) return {};
  auto it = FTexts.find(Key(col, row));
  return it == FTexts.end() ? QString() : it->second;
}

// Positions outside the grid are ignored, so the size must be set with Reset first. Empty text
// removes the entry, which reads back the same as a cell never written.
void TNTKGridCells::SetText(int col, int row, const QString &text) {
  if (col < 1 || row < 1 || col > FCols || row > FRows) return;
  if (text.isEmpty())
    FTexts.erase(Key(col, row));
  else
    FTexts[Key(col, row)] = text;
  // Without this signal, a text set by code rather than by an editor would not be repainted.
  const QModelIndex i = index(row - 1, col - 1);
  Q_EMIT dataChanged(i, i, {Qt::DisplayRole, Qt::EditRole});
}
