#pragma once
// An Excel 97-2003 workbook (.xls, BIFF8) built in memory and written in one go:
// sheets of text cells with fonts, alignment and borders, column widths and
// formats, and merged ranges. Positions are (column, row), both from 0.
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

// What a sheet of the format holds.
constexpr int kXlsMaxColumns = 256;
constexpr int kXlsMaxRows = 65536;
constexpr int kXlsMaxCellChars = 32767;

enum class TXlsLine : uint8_t { None = 0, Thin = 1, Medium = 2, Thick = 5 };
enum class TXlsHAlign : uint8_t { General = 0, Left = 1, Center = 2, Right = 3 };
enum class TXlsVAlign : uint8_t { Top = 0, Center = 1, Bottom = 2 };

// How a cell looks. An empty font name and a zero size stand for the
// workbook's default font (宋体, 11 points).
struct TXlsFormat {
  QString FontName;
  int FontSize = 0;  // points
  bool Bold = false;
  TXlsHAlign HAlign = TXlsHAlign::General;
  TXlsVAlign VAlign = TXlsVAlign::Bottom;
  bool Wrap = false;
  TXlsLine Left = TXlsLine::None;
  TXlsLine Right = TXlsLine::None;
  TXlsLine Top = TXlsLine::None;
  TXlsLine Bottom = TXlsLine::None;

  void Centre() {
    HAlign = TXlsHAlign::Center;
    VAlign = TXlsVAlign::Center;
  }
  friend bool operator==(const TXlsFormat &, const TXlsFormat &) = default;
};

// A request the format cannot hold (a position, a sheet name, a text length);
// nothing of it has been stored.
class EXlsWrite : public std::runtime_error {
 public:
  explicit EXlsWrite(const QString &message);
  const QString &Message() const { return FMessage; }

 private:
  QString FMessage;
};

struct TXlsRange {
  int Col1, Row1, Col2, Row2;  // inclusive
  friend bool operator==(const TXlsRange &, const TXlsRange &) = default;
};

struct TXlsColumn {
  double Width = 0;  // characters; 0 keeps the default width
  std::optional<TXlsFormat> Format;
};

struct TXlsWriteCell {
  QString Text;
  std::optional<TXlsFormat> Format;  // its own; else the column's applies
};

class TXlsWriteSheet {
 public:
  explicit TXlsWriteSheet(QString name) : FName(std::move(name)) {}

  const QString &Name() const { return FName; }

  // Positions outside 256 columns × 65,536 rows and texts over 32,767
  // characters raise EXlsWrite.
  void SetText(int col, int row, const QString &text);
  QString Text(int col, int row) const;
  // The cell's own format, made on first use from its column's format as it
  // is at that moment (or the default), so attributes set on it add to those
  // of the column.
  TXlsFormat &Format(int col, int row);
  // The cell's own format; nullptr when it has none.
  const TXlsFormat *FindFormat(int col, int row) const;
  // Gives every cell of the range exactly this format.
  void SetFormat(const TXlsRange &r, const TXlsFormat &f);
  // Draws a border of the style around the range, on the outer edges of its
  // outer cells.
  void Outline(const TXlsRange &r, TXlsLine line);
  // A merged range of more than one cell; one that overlaps an earlier range
  // raises EXlsWrite.
  void Merge(const TXlsRange &r);
  void SetColumnWidth(int col, double chars);
  // The column's format (made on first use from the default): the look of its
  // empty cells and of its cells without a format of their own.
  TXlsFormat &ColumnFormat(int col);

  const std::map<uint32_t, TXlsWriteCell> &Cells() const { return FCells; }  // key row * 256 + col
  const std::vector<TXlsRange> &Merges() const { return FMerges; }
  const std::map<int, TXlsColumn> &Columns() const { return FColumns; }
  const TXlsColumn *FindColumn(int col) const;
  // The format a cell is drawn with: its own, else its column's, else nullptr.
  const TXlsFormat *EffectiveFormat(int col, int row) const;

  static uint32_t Key(int col, int row) { return static_cast<uint32_t>(row) * 256u + static_cast<uint32_t>(col); }

 private:
  void CheckRange(const TXlsRange &r) const;
  TXlsWriteCell &Cell(int col, int row);

  QString FName;
  std::map<uint32_t, TXlsWriteCell> FCells;
  std::vector<TXlsRange> FMerges;
  std::set<uint32_t> FMergedCells;  // keys of every merged cell
  std::map<int, TXlsColumn> FColumns;
};

class TXlsWriteBook {
 public:
  // A name of 1 to 31 characters without []:*?/\, not the name of another sheet
  // (case ignored); else EXlsWrite.
  TXlsWriteSheet &AddSheet(const QString &name);
  int SheetCount() const { return static_cast<int>(FSheets.size()); }
  TXlsWriteSheet &Sheet(int index) { return *FSheets.at(static_cast<size_t>(index)); }
  const TXlsWriteSheet &Sheet(int index) const { return *FSheets.at(static_cast<size_t>(index)); }

  // The BIFF8 workbook stream of the sheets.
  QByteArray WorkbookStream() const;
  // Writes the .xls file through a temporary file beside it that replaces the
  // old file only when complete. False with a readable message otherwise; an
  // older file of that name is then left as it was.
  bool SaveToFile(const QString &fileName, QString &error) const;

 private:
  void CheckName(const QString &name) const;
  std::vector<std::unique_ptr<TXlsWriteSheet>> FSheets;
};
