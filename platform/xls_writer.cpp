/*
 * Collects sheets, cells, formats and merges in memory and checks each request as it arrives,
 * throwing EXlsWrite before anything is stored. Cells live in a map keyed by row * 256 + column,
 * so they are iterated in row-major order. A cell's format falls back to its column's until the
 * cell gets its own. SaveToFile turns the finished book into a BIFF8 stream, wraps that in an OLE
 * container and only then touches the disk.
 */
#include "platform/xls_writer.h"

#include <QSaveFile>

#include "platform/biff8_writer.h"
#include "platform/ole_container.h"

using namespace Qt::StringLiterals;

EXlsWrite::EXlsWrite(const QString &message) : std::runtime_error(message.toStdString()), FMessage(message) {}

namespace xls_writer {

// Positions count from 0 but messages count from 1, so column index 256 is reported as column 257.
void CheckPosition(const QString &sheet, int col, int row) {
  if (col < 0 || col >= kXlsMaxColumns)
    throw EXlsWrite(u"工作表“%1”的第%2列超出Excel 97-2003工作表的%3列上限"_s.arg(sheet).arg(col + 1).arg(kXlsMaxColumns));
  if (row < 0 || row >= kXlsMaxRows)
    throw EXlsWrite(u"工作表“%1”的第%2行超出Excel 97-2003工作表的%3行上限"_s.arg(sheet).arg(row + 1).arg(kXlsMaxRows));
}

}  // namespace xls_writer

// Once both corners are inside the sheet and in order, every cell between them is inside too;
// SetFormat and Merge therefore build keys without further checks.
void TXlsWriteSheet::CheckRange(const TXlsRange &r) const {
  xls_writer::CheckPosition(FName, r.Col1, r.Row1);
  xls_writer::CheckPosition(FName, r.Col2, r.Row2);
  if (r.Col1 > r.Col2 || r.Row1 > r.Row2) throw EXlsWrite(u"工作表“%1”的单元格区域无效"_s.arg(FName));
}

TXlsWriteCell &TXlsWriteSheet::Cell(int col, int row) {
  // Must come before Key: column 256 of row 0 would give key 256, which belongs to column 0 of row
  // 1.
  xls_writer::CheckPosition(FName, col, row);
  return FCells[Key(col, row)];
}

void TXlsWriteSheet::SetText(int col, int row, const QString &text) {
  // Tested before Cell is called, since Cell creates the entry and a rejected text must not leave
  // an empty cell behind.
  if (text.size() > kXlsMaxCellChars)
    throw EXlsWrite(u"工作表“%1”的单元格文字超过%2个字符"_s.arg(FName).arg(kXlsMaxCellChars));
  Cell(col, row).Text = text;
}

QString TXlsWriteSheet::Text(int col, int row) const {
  const auto it = FCells.find(Key(col, row));
  return it == FCells.end() ? QString() : it->second.Text;
}

// The reference stays valid while other cells are added, because map nodes do not move.
TXlsFormat &TXlsWriteSheet::Format(int col, int row) {
  TXlsWriteCell &c = Cell(col, row);
  if (!c.Format) {
    const TXlsColumn *column = FindColumn(col);
    c.Format = column && column->Format ? *column->Format : TXlsFormat{};
  }
  return *c.Format;
}

const TXlsFormat *TXlsWriteSheet::FindFormat(int col, int row) const {
  const auto it = FCells.find(Key(col, row));
  return it != FCells.end() && it->second.Format ? &*it->second.Format : nullptr;
}

const TXlsFormat *TXlsWriteSheet::EffectiveFormat(int col, int row) const {
  if (const TXlsFormat *own = FindFormat(col, row)) return own;
  const TXlsColumn *column = FindColumn(col);
  return column && column->Format ? &*column->Format : nullptr;
}

void TXlsWriteSheet::SetFormat(const TXlsRange &r, const TXlsFormat &f) {
  CheckRange(r);
  for (int row = r.Row1; row <= r.Row2; ++row)
    for (int col = r.Col1; col <= r.Col2; ++col) FCells[Key(col, row)].Format = f;
}

// Works through Format, so cells keep their other attributes and sides, and missing cells are
// created. Corner cells get two sides; a single-cell range gets all four.
void TXlsWriteSheet::Outline(const TXlsRange &r, TXlsLine line) {
  CheckRange(r);
  for (int row = r.Row1; row <= r.Row2; ++row) {
    Format(r.Col1, row).Left = line;
    Format(r.Col2, row).Right = line;
  }
  for (int col = r.Col1; col <= r.Col2; ++col) {
    Format(col, r.Row1).Top = line;
    Format(col, r.Row2).Bottom = line;
  }
}

// Marks cells only after the whole range has proved free, so an overlap leaves the earlier merges
// untouched. Merging columns 0-1 of rows 0-1 claims keys 0, 1, 256 and 257.
void TXlsWriteSheet::Merge(const TXlsRange &r) {
  CheckRange(r);
  if (r.Col1 == r.Col2 && r.Row1 == r.Row2) return;
  std::vector<uint32_t> keys;
  for (int row = r.Row1; row <= r.Row2; ++row)
    for (int col = r.Col1; col <= r.Col2; ++col) {
      keys.push_back(Key(col, row));
      if (FMergedCells.count(keys.back()))
        throw EXlsWrite(u"工作表“%1”的合并区域相互重叠"_s.arg(FName));
    }
  FMergedCells.insert(keys.begin(), keys.end());
  FMerges.push_back(r);
}

// The negated test also rejects NaN. The top width of 255 gives 255 * 256 = 65,280, which fits in
// 16 bits, while 256 would give 65,536.
void TXlsWriteSheet::SetColumnWidth(int col, double chars) {
  xls_writer::CheckPosition(FName, col, 0);
  // COLINFO holds 1/256 of a character in 16 bits.
  if (!(chars >= 0 && chars <= 255)) throw EXlsWrite(u"工作表“%1”的列宽无效"_s.arg(FName));
  FColumns[col].Width = chars;
}

TXlsFormat &TXlsWriteSheet::ColumnFormat(int col) {
  xls_writer::CheckPosition(FName, col, 0);
  TXlsColumn &c = FColumns[col];
  if (!c.Format) c.Format = TXlsFormat{};
  return *c.Format;
}

const TXlsColumn *TXlsWriteSheet::FindColumn(int col) const {
  const auto it = FColumns.find(col);
  return it == FColumns.end() ? nullptr : &it->second;
}

void TXlsWriteBook::CheckName(const QString &name) const {
  if (name.isEmpty() || name.size() > 31)
    throw EXlsWrite(u"工作表名称“%1”须为1到31个字符"_s.arg(name));
  for (QChar c : u"[]:*?/\\"_s)
    if (name.contains(c)) throw EXlsWrite(u"工作表名称“%1”含有不允许的字符“%2”"_s.arg(name, c));
  for (int i = 0; i < SheetCount(); ++i)
    if (FSheets[static_cast<size_t>(i)]->Name().compare(name, Qt::CaseInsensitive) == 0)
      throw EXlsWrite(u"工作表名称“%1”重复"_s.arg(name));
}

// Sheets are held by pointer, so the returned reference survives later AddSheet calls.
TXlsWriteSheet &TXlsWriteBook::AddSheet(const QString &name) {
  CheckName(name);
  FSheets.push_back(std::make_unique<TXlsWriteSheet>(name));
  return *FSheets.back();
}

QByteArray TXlsWriteBook::WorkbookStream() const { return WriteBiffWorkbook(*this); }

bool TXlsWriteBook::SaveToFile(const QString &fileName, QString &error) const {
  QByteArray file;
  if (!BuildOleWorkbookFile(WorkbookStream(), file, error)) return false;
  QSaveFile out(fileName);
  if (!out.open(QIODevice::WriteOnly)) {
    error = u"无法写入文件“%1”：%2"_s.arg(fileName, out.errorString());
    return false;
  }
  // A failed write makes commit fail too, which removes the temporary file.
  out.write(file);
  if (!out.commit()) {
    error = u"无法写入文件“%1”：%2"_s.arg(fileName, out.errorString());
    return false;
  }
  return true;
}
