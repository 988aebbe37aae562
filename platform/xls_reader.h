#pragma once
// Reads the sheets of an Excel 97-2003 workbook (.xls, BIFF8) as the cell
// texts a grid shows, at 1-based sheet coordinates (row 1, column 1 = A1).
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Limits on outside input: the file, and the non-empty cells of the whole
// workbook once merged ranges are spread over the cells they cover.
constexpr qint64 kXlsMaxFileBytes = 64LL * 1024 * 1024;
constexpr int kXlsMaxCells = 1'000'000;

// A non-empty cell.
struct TXlsCell {
  int Row = 0;  // 1-based
  int Col = 0;  // 1-based, 1 = A
  QString Text;
  friend bool operator==(const TXlsCell &, const TXlsCell &) = default;
};

class TXlsSheet {
 public:
  // cells: non-empty, sorted by row, then column, each position once.
  TXlsSheet(QString name, std::vector<TXlsCell> cells);

  const QString &Name() const { return FName; }
  // The text at a cell; empty for an empty cell or a position outside the sheet.
  QString Text(int row, int col) const;
  // The non-empty cells in row-major order.
  const std::vector<TXlsCell> &Cells() const { return FCells; }
  // The last row and column holding a non-empty cell; 0 for an empty sheet.
  int RowCount() const { return FRowCount; }
  int ColCount() const { return FColCount; }

 private:
  QString FName;
  std::vector<TXlsCell> FCells;
  int FRowCount = 0;
  int FColCount = 0;
};

struct TXlsOpenResult;

// The worksheets of a workbook in workbook order (chart and macro sheets are
// left out). Each cell reads as the text Excel shows with the General format:
// numbers in General form, booleans TRUE/FALSE, error values #N/A and kin,
// formulas by their last computed result. A merged range gives the text of
// its top-left cell to every cell it covers.
class TXlsWorkbook {
 public:
  explicit TXlsWorkbook(std::vector<TXlsSheet> sheets) : FSheets(std::move(sheets)) {}

  // Reads a file; never throws, a bad file gives a result with an error.
  static TXlsOpenResult Open(const QString &fileName);
  // The bytes of an .xls file (an OLE2 compound document).
  static TXlsOpenResult FromFileBytes(const QByteArray &bytes);
  // The "Workbook" stream of such a file.
  static TXlsOpenResult FromWorkbookStream(const QByteArray &stream);

  const std::vector<TXlsSheet> &Sheets() const { return FSheets; }
  QStringList SheetNames() const;
  // The first sheet of exactly that name, or nullptr.
  const TXlsSheet *FindSheet(const QString &name) const;

 private:
  std::vector<TXlsSheet> FSheets;
};

// A workbook, or the reason it could not be read.
struct TXlsOpenResult {
  std::optional<TXlsWorkbook> Book;
  QString Error;
  bool Ok() const { return Book.has_value(); }
};
