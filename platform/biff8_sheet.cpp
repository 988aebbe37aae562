/*
 * Turns one worksheet substream into a list of its non-empty cells as text. Read checks the
 * opening BOF and walks the records up to the matching EOF, OnRecord passes the text of known cell
 * records to Put, and FCells keeps the latest text per position. Merged ranges are only collected
 * during the walk and spread after it, when their top-left cells have their final text. The budget
 * belongs to the caller, so what one sheet uses up is gone for the next. A reader object serves a
 * single Read, because its cells, ranges and pending state are not reset.
 */
#include "platform/biff8_sheet.h"

#include <map>

#include "platform/biff8_records.h"
#include "platform/xls_number_text.h"

using namespace Qt::StringLiterals;

namespace {

// BIFF8 sheets have 256 columns; rows are 16-bit.
constexpr int kMaxCol = 255;

struct TMergedRange {
  int Row1, Row2, Col1, Col2;  // 0-based, inclusive
};

// Cells of the sheet by position, keyed row * 256 + column (0-based), so
// that the key order is row-major.
using TCellMap = std::map<uint32_t, QString>;

// Keys are unique only while col is at most 255: column 256 of row 0 would give 256, the key of
// row 1, column 0. Put and ReadMerges reject larger columns before a key is built.
uint32_t Key(int row, int col) { return static_cast<uint32_t>(row) * 256u + static_cast<uint32_t>(col); }

// Limits are no damage: their messages carry no stream position (kBiffNoOffset).
QString TooManyCells() { return u"工作簿的单元格过多(超过%1个),无法读取"_s.arg(kXlsMaxCells); }

// Checks before it subtracts, so a refused amount leaves the budget unchanged. An amount equal to
// the budget still passes and leaves zero.
void Spend(qint64 &budget, qint64 amount, const QString &message, qsizetype at) {
  if (amount > budget) throw EBiffFormat(message, at);
  budget -= amount;
}

// Holds the stream, the string table and the budget by reference, so all three must outlive the
// reader.
class TSheetReader {
 public:
  TSheetReader(const QByteArray &stream, const QStringList &sst, TBiffSheetBudget &budget)
      : FStream(stream), FSst(sst), FBudget(budget) {}

  std::vector<TXlsCell> Read(qsizetype bofOffset);

 private:
  void OnRecord(TBiffRecordCursor &cursor, const TBiffRecord &rec);
  void Put(int row, int col, const QString &text, qsizetype at);
  void ReadFormula(const TRecordBody &body, int row, int col, qsizetype at);
  void ReadMerges(const TRecordBody &body, qsizetype at);
  void SpreadMerges();

  const QByteArray &FStream;
  const QStringList &FSst;
  TBiffSheetBudget &FBudget;
  TCellMap FCells;
  std::vector<TMergedRange> FMerges;
  bool FPendingString = false;  // the last FORMULA waits for its STRING record
  int FPendingRow = 0;
  int FPendingCol = 0;
};

// A later record for the same position replaces the earlier one, and an empty text removes it, so
// FCells holds no empty strings.
void TSheetReader::Put(int row, int col, const QString &text, qsizetype at) {
  if (col > kMaxCol) throw EBiffFormat(u"单元格列号超出范围"_s, at);
  if (text.isEmpty()) {
    FCells.erase(Key(row, col));
    return;
  }
  FCells[Key(row, col)] = text;
  // Tested after the insert, so replacing a cell uses up nothing and exactly FBudget.Cells entries
  // are allowed.
  if (static_cast<qint64>(FCells.size()) > FBudget.Cells) throw EBiffFormat(TooManyCells(), kBiffNoOffset);
}

void TSheetReader::ReadFormula(const TRecordBody &body, int row, int col, qsizetype at) {
  body.Require(20, u"FORMULA"_s);
  // Bytes 6 to 13 hold the stored result, a double unless its last two bytes are 0xFFFF. In that
  // case byte 6 gives the kind of result and byte 8 the boolean or error code.
  if (body.U16(12) != 0xFFFF) {
    Put(row, col, XlsGeneralText(body.F64(6)), at);
    return;
  }
  switch (body.U8(6)) {
    case 0:  // the text follows in a STRING record
      FPendingString = true;
      FPendingRow = row;
      FPendingCol = col;
      // Drops any older text now, so the cell stays empty if no STRING record follows.
      Put(row, col, QString(), at);
      break;
    case 1: Put(row, col, XlsBoolText(body.U8(8) != 0), at); break;
    case 2: Put(row, col, XlsErrorText(body.U8(8)), at); break;
    default: Put(row, col, QString(), at); break;
  }
}

void TSheetReader::ReadMerges(const TRecordBody &body, qsizetype at) {
  body.Require(2, u"MERGEDCELLS"_s);
  const int count = body.U16(0);
  // The count must fit the record before a range is read: 3 ranges need 2 + 8 * 3 = 26 bytes.
  body.Require(2 + 8 * count, u"MERGEDCELLS"_s);
  for (int i = 0; i < count; ++i) {
    const int p = 2 + 8 * i;
    const TMergedRange m{body.U16(p), body.U16(p + 2), body.U16(p + 4), body.U16(p + 6)};
    // Ordered corners give each range at least one row and one column, so the work charged in
    // SpreadMerges is positive.
    if (m.Row1 > m.Row2 || m.Col1 > m.Col2 || m.Col2 > kMaxCol)
      throw EBiffFormat(u"合并单元格区域无效"_s, at);
    FMerges.push_back(m);
  }
}

// Every merged range takes the text its top-left cell had before any range
// was spread, so overlapping ranges (which Excel never writes) do not chain.
void TSheetReader::SpreadMerges() {
  std::vector<QString> tops;
  tops.reserve(FMerges.size());
  for (const TMergedRange &m : FMerges) {
    const auto it = FCells.find(Key(m.Row1, m.Col1));
    tops.push_back(it == FCells.end() ? QString() : it->second);
  }
  for (size_t i = 0; i < FMerges.size(); ++i) {
    const TMergedRange &m = FMerges[i];
    const qint64 rows = m.Row2 - m.Row1 + 1;
    const qint64 cols = m.Col2 - m.Col1 + 1;
    // An empty top-left cell blanks the whole range. Each row is erased as one key interval, so
    // the charge is per row: rows 0 to 9 with columns 0 to 3 cost 10, while spreading a text over
    // them costs 40.
    if (tops[i].isEmpty()) {
      Spend(FBudget.MergeWork, rows, u"合并单元格过多,无法读取"_s, kBiffNoOffset);
      for (int r = m.Row1; r <= m.Row2; ++r)
        FCells.erase(FCells.lower_bound(Key(r, m.Col1)), FCells.upper_bound(Key(r, m.Col2)));
      continue;
    }
    Spend(FBudget.MergeWork, rows * cols, u"合并单元格过多,无法读取"_s, kBiffNoOffset);
    for (int r = m.Row1; r <= m.Row2; ++r) {
      for (int c = m.Col1; c <= m.Col2; ++c) FCells[Key(r, c)] = tops[i];
      // Checked once per row, so the map can pass the limit by at most one row of 256 cells before
      // this throws.
      if (static_cast<qint64>(FCells.size()) > FBudget.Cells) throw EBiffFormat(TooManyCells(), kBiffNoOffset);
    }
  }
}

void TSheetReader::OnRecord(TBiffRecordCursor &cursor, const TBiffRecord &rec) {
  const TRecordBody body(FStream, rec);
  const qsizetype at = rec.Offset;
  // Only a formula's own STRING record (maybe after its shared-formula,
  // array or table record) belongs to it.
  const bool keepPending = rec.Id == biff8::kString || rec.Id == biff8::kShrFmla || rec.Id == biff8::kArray ||
                           rec.Id == biff8::kTable || rec.Id == biff8::kContinue;
  const bool pending = FPendingString;
  // A new FORMULA record clears the flag here too, and ReadFormula sets it again if the new result
  // is a text. Otherwise a stray STRING record further on would overwrite the old formula's cell.
  if (!keepPending) FPendingString = false;

  // The cell records start with row, column and a format index. The index is not read, so numbers
  // are shown from their value alone and a date comes out as a plain number.
  switch (rec.Id) {
    case biff8::kLabelSst: {
      body.Require(10, u"LABELSST"_s);
      const uint32_t index = body.U32(6);
      if (index >= static_cast<uint32_t>(FSst.size())) throw EBiffFormat(u"共享字符串序号超出范围"_s, at);
      Put(body.U16(0), body.U16(2), FSst[index], at);
      break;
    }
    case biff8::kLabel:
    case biff8::kRString: {
      body.Require(9, u"LABEL"_s);
      TContinuedReader r(FStream, rec);
      // Skips row, column and format index. The character count at 6 and the flags at 8 complete
      // the 9 bytes required above; bit 0 of the flags means 16-bit characters.
      r.Skip(6);
      const int cch = r.U16();
      const uint8_t flags = r.U8();
      Put(body.U16(0), body.U16(2), r.Chars(cch, flags & 0x01), at);
      break;
    }
    case biff8::kNumber:
      body.Require(14, u"NUMBER"_s);
      Put(body.U16(0), body.U16(2), XlsGeneralText(body.F64(6)), at);
      break;
    case biff8::kRk:
      body.Require(10, u"RK"_s);
      Put(body.U16(0), body.U16(2), XlsGeneralText(XlsRkValue(body.U32(6))), at);
      break;
    case biff8::kMulRk: {
      body.Require(6, u"MULRK"_s);
      // Row, first column and a closing last column take 6 bytes, and each cell adds a 2-byte
      // format index and a 4-byte value. A length of 18 gives 2 cells with values at offsets 6 and
      // 12.
      if ((body.Length() - 6) % 6 != 0) throw EBiffFormat(u"MULRK记录长度无效"_s, at);
      const int row = body.U16(0);
      const int first = body.U16(2);
      const int count = (body.Length() - 6) / 6;
      for (int i = 0; i < count; ++i)
        Put(row, first + i, XlsGeneralText(XlsRkValue(body.U32(4 + 6 * i + 2))), at);
      break;
    }
    case biff8::kBoolErr:
      body.Require(8, u"BOOLERR"_s);
      Put(body.U16(0), body.U16(2), body.U8(7) ? XlsErrorText(body.U8(6)) : XlsBoolText(body.U8(6) != 0), at);
      break;
    case biff8::kFormula:
      body.Require(6, u"FORMULA"_s);
      ReadFormula(body, body.U16(0), body.U16(2), at);
      break;
    case biff8::kString: {
      TContinuedReader r(cursor, rec);
      const QString text = r.UnicodeString(false);
      // The text is dropped when no formula waits for it.
      if (pending) Put(FPendingRow, FPendingCol, text, at);
      FPendingString = false;
      break;
    }
    case biff8::kMergedCells:
      ReadMerges(body, at);
      break;
    default:
      break;
  }
}

std::vector<TXlsCell> TSheetReader::Read(qsizetype bofOffset) {
  TBiffRecordCursor cursor(FStream, bofOffset);
  TBiffRecord rec;
  if (!cursor.Next(rec) || rec.Id != biff8::kBof) throw EBiffFormat(u"工作表起始记录缺失"_s, bofOffset);
  const TRecordBody bof(FStream, rec);
  bof.Require(4, u"BOF"_s);
  if (bof.U16(0) != biff8::kVersionBiff8 || bof.U16(2) != biff8::kBofWorksheet)
    throw EBiffFormat(u"工作表起始记录无效"_s, bofOffset);

  int depth = 0;  // embedded substreams (charts) are skipped whole
  for (;;) {
    const qsizetype before = cursor.Position();
    if (!cursor.Next(rec)) throw EBiffFormat(u"工作表数据不完整"_s, before);
    // Only the EOF at depth 0 ends the sheet. Without the count, the EOF of an embedded chart
    // would cut off the cells behind it.
    if (rec.Id == biff8::kBof) {
      ++depth;
    } else if (rec.Id == biff8::kEof) {
      if (depth == 0) break;
      --depth;
    } else if (depth == 0) {
      OnRecord(cursor, rec);
    }
    // Measured after OnRecord, so that whatever it consumes through the cursor is charged as well.
    Spend(FBudget.StreamBytes, cursor.Position() - before, u"工作表数据相互重叠"_s, before);
  }
  SpreadMerges();
  // Charged after the merges, which add and remove cells. Put and SpreadMerges hold the map to
  // this limit, so the subtraction cannot go below zero.
  FBudget.Cells -= static_cast<qint64>(FCells.size());

  std::vector<TXlsCell> cells;
  cells.reserve(FCells.size());
  // Key 258 gives 258 / 256 = 1 and 258 % 256 = 2, returned 1-based as row 2, column 3.
  for (const auto &[key, text] : FCells)
    cells.push_back({static_cast<int>(key / 256) + 1, static_cast<int>(key % 256) + 1, text});
  return cells;
}

}  // namespace

std::vector<TXlsCell> ReadBiffSheet(const QByteArray &stream, qsizetype bofOffset, const QStringList &sst,
                                    TBiffSheetBudget &budget) {
  return TSheetReader(stream, sst, budget).Read(bofOffset);
}
