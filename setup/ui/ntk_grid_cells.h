#pragma once
// The texts of one wizard import grid, at sheet coordinates (column 1 = A, row 1 = the
// sheet's first row), as the item model under the grid view. Sheets are sparse and may
// be large (an Excel 97 sheet has up to 65536 rows), so only non-empty cells are kept.
// Headers name the columns by their letters and the rows by their numbers, the way the
// wizard's messages name a cell.
#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <unordered_map>

class TNTKGridCells : public QAbstractTableModel {
public:
  using QAbstractTableModel::QAbstractTableModel;

  int rowCount(const QModelIndex &parent = {}) const override;
  int columnCount(const QModelIndex &parent = {}) const override;
  QVariant data(const QModelIndex &index, int role) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

  int ColCount() const noexcept { return FCols; }
  int RowCount() const noexcept { return FRows; }
  // Empties every cell and sets the size; negative sizes count as 0.
  void Reset(int cols, int rows);
  // The text of a cell; empty for an empty cell and for any position outside the grid.
  QString Text(int col, int row) const;
  // Sets a cell inside the grid; positions outside it are ignored.
  void SetText(int col, int row, const QString &text);

private:
  static uint64_t Key(int col, int row) {
    return (static_cast<uint64_t>(static_cast<uint32_t>(row)) << 32) | static_cast<uint32_t>(col);
  }

  int FCols = 0;
  int FRows = 0;
  std::unordered_map<uint64_t, QString> FTexts;  // Key(col, row) -> non-empty text
};
