/*
 * Builds one-sheet workbook streams and checks the text read for each cell, or that opening fails
 * with an error. The small helpers each encode a record or a cached formula result, the tests join
 * them in stream order, and OneSheet or OpenError wraps them in a workbook and opens it. Records
 * count rows and columns from 0 but the sheet answers from 1, so a record at (0, 1) is read back
 * as Text(1, 2).
 */
#include "platform/biff8_sheet.h"

#include <gtest/gtest.h>

#include "platform/xls_reader.h"
#include "tests/platform/biff8_stream_builder.h"

using namespace Qt::StringLiterals;
using namespace biff8test;

namespace {

// The table starts with two counts, all references and distinct strings; both are set to the list
// size here. Cells refer to the strings by their index from 0.
QByteArray Sst(const QStringList &strings) {
  QByteArray body;
  Put32(body, uint32_t(strings.size()));
  Put32(body, uint32_t(strings.size()));
  for (const QString &s : strings) body += UString(s);
  return Record(0x00FC, body);
}

QByteArray LabelSst(uint16_t row, uint16_t col, uint32_t index) {
  QByteArray b = Cell(row, col);
  Put32(b, index);
  return Record(0x00FD, b);
}

QByteArray Number(uint16_t row, uint16_t col, double v) {
  QByteArray b = Cell(row, col);
  PutF64(b, v);
  return Record(0x0203, b);
}

// Holds a run of cells in one row: the first column, an XF index and a packed number per cell,
// then the last column. Two values from column 2 give 2 + 2 - 1 = 3 as the last. The list must not
// be empty, or the last column would fall before the first.
QByteArray MulRk(uint16_t row, uint16_t first, const std::vector<uint32_t> &rks) {
  QByteArray b;
  Put16(b, row);
  Put16(b, first);
  for (uint32_t rk : rks) {
    Put16(b, 15);
    Put32(b, rk);
  }
  Put16(b, uint16_t(first + rks.size() - 1));
  return Record(0x00BD, b);
}

// The second byte decides how the first is read, as a truth value or as an error code.
QByteArray BoolErr(uint16_t row, uint16_t col, uint8_t value, bool error) {
  QByteArray b = Cell(row, col);
  b.append(char(value));
  b.append(char(error ? 1 : 0));
  return Record(0x0205, b);
}

// A formula cell with its cached result bytes; the parsed formula is empty.
QByteArray Formula(uint16_t row, uint16_t col, const QByteArray &result8) {
  QByteArray b = Cell(row, col) + result8;
  Put16(b, 0);  // options
  Put32(b, 0);  // chn
  Put16(b, 0);  // formula size
  return Record(0x0006, b);
}

// A cached result that is not a number: 0xFF in the last two bytes sets it apart from a double.
// Byte 0 gives the kind, as used below 0 for text in a STRING record, 1 for a truth value, 2 for
// an error and 3 for an empty result; byte 2 holds the value of kinds 1 and 2.
QByteArray SpecialResult(uint8_t kind, uint8_t value) {
  QByteArray b(8, '\0');
  b[0] = char(kind);
  b[2] = char(value);
  b[6] = char(0xFF);
  b[7] = char(0xFF);
  return b;
}

QByteArray NumberResult(double v) {
  QByteArray b;
  PutF64(b, v);
  return b;
}

// Each range is first row, last row, first column, last column, all inclusive, so {0, 0, 1, 3} is
// B1:D1.
QByteArray Merged(const std::vector<std::array<uint16_t, 4>> &ranges) {
  QByteArray b;
  Put16(b, uint16_t(ranges.size()));
  for (const auto &r : ranges)
    for (uint16_t v : r) Put16(b, v);
  return Record(0x00E5, b);
}

// Returns a copy, since the book is gone once r is. After a failed open an empty sheet comes back,
// so the caller's checks fail in the ordinary way instead of reaching into a missing book.
TXlsSheet OneSheet(const QByteArray &globals, const QByteArray &records) {
  TBookBuilder book;
  book.Globals = globals;
  book.Sheets.push_back({u"S"_s, records});
  const TXlsOpenResult r = TXlsWorkbook::FromWorkbookStream(book.Build());
  EXPECT_TRUE(r.Ok()) << r.Error.toStdString();
  return r.Ok() ? r.Book->Sheets().at(0) : TXlsSheet(u""_s, {});
}

QString OpenError(const QByteArray &globals, const QByteArray &records) {
  TBookBuilder book;
  book.Globals = globals;
  book.Sheets.push_back({u"S"_s, records});
  const TXlsOpenResult r = TXlsWorkbook::FromWorkbookStream(book.Build());
  EXPECT_FALSE(r.Ok());
  return r.Error;
}

}  // namespace

TEST(Biff8Sheet, EveryCellRecordReadsAsItsText) {
  QByteArray label = Cell(4, 0) + UString(u"标签"_s);
  // In the packed numbers bit 1 means an integer in the upper 30 bits and bit 0 a division by 100,
  // so 314 with both bits set reads as 3.14.
  const QByteArray records = LabelSst(0, 0, 1) + Number(0, 1, 2.5) + MulRk(1, 2, {(3u << 2) | 2u, (314u << 2) | 3u}) +
                             BoolErr(2, 0, 1, false) + BoolErr(2, 1, 0x07, true) + Record(0x0204, label) +
                             Formula(3, 0, NumberResult(12)) + Formula(3, 1, SpecialResult(1, 0)) +
                             Formula(3, 2, SpecialResult(2, 0x2A)) + Formula(3, 3, SpecialResult(3, 0));
  const TXlsSheet sheet = OneSheet(Sst({u"零"_s, u"一"_s}), records);
  // Cells come in row order, not stream order: the label at row 5 is last although its record
  // precedes the formulas. The formula with the empty result, at row 4 and column 4, gives no
  // cell.
  const std::vector<TXlsCell> want = {
      {1, 1, u"一"_s},      {1, 2, u"2.5"_s},   {2, 3, u"3"_s},   {2, 4, u"3.14"_s}, {3, 1, u"TRUE"_s},
      {3, 2, u"#DIV/0!"_s}, {4, 1, u"12"_s},    {4, 2, u"FALSE"_s}, {4, 3, u"#N/A"_s}, {5, 1, u"标签"_s},
  };
  EXPECT_EQ(sheet.Cells(), want);
  EXPECT_EQ(sheet.RowCount(), 5);
  EXPECT_EQ(sheet.ColCount(), 4);
}

TEST(Biff8Sheet, FormulaTextComesFromItsStringRecordEvenWhenContinued) {
  QByteArray str;
  Put16(str, 4);
  str.append(char(0));
  str += "ab";
  const QByteArray cont = QByteArray(1, '\x01') + CharBytes(u"中文"_s, true);
  // Another record stands between the formula and its STRING record, so the text must not be
  // expected directly after the formula.
  const QByteArray records = Formula(0, 0, SpecialResult(0, 0)) + Record(0x04BC, QByteArray(8, '\0')) +
                             Record(0x0207, str) + Record(0x003C, cont) +
                             // a STRING record that follows no string formula belongs to nothing
                             Number(1, 0, 1) + Record(0x0207, UString(u"stray"_s));
  const TXlsSheet sheet = OneSheet({}, records);
  EXPECT_EQ(sheet.Text(1, 1), u"ab中文"_s);
  EXPECT_EQ(sheet.Text(2, 1), u"1"_s);
  // The stray text neither replaces the number in A2 nor adds a cell.
  EXPECT_EQ(sheet.Cells().size(), 2u);
}

TEST(Biff8Sheet, MergedRangeGivesTopLeftTextToEveryCoveredCell) {
  // B1:D1 carries a text; A2:A3 is merged over an empty top-left cell, which
  // hides the value left in A3.
  const QByteArray records = LabelSst(0, 1, 0) + LabelSst(2, 0, 1) + Merged({{0, 0, 1, 3}, {1, 2, 0, 0}});
  const TXlsSheet sheet = OneSheet(Sst({u"数学(数)"_s, u"hidden"_s}), records);
  for (int col : {2, 3, 4}) EXPECT_EQ(sheet.Text(1, col), u"数学(数)"_s) << col;
  EXPECT_EQ(sheet.Text(1, 5), QString());
  EXPECT_EQ(sheet.Text(3, 1), QString());
  // The three are B1, C1 and D1; the covered text of A3 is dropped, not just hidden from Text.
  EXPECT_EQ(sheet.Cells().size(), 3u);
}

TEST(Biff8Sheet, EmbeddedSubstreamsAreSkipped) {
  // Read as part of the sheet, the inner 99 would clash with A1, and the inner EOF would end the
  // sheet before B1.
  const QByteArray chart = Bof(0x0020) + Number(0, 0, 99) + Eof();
  const TXlsSheet sheet = OneSheet({}, Number(0, 0, 1) + chart + Number(0, 1, 2));
  EXPECT_EQ(sheet.Text(1, 1), u"1"_s);
  EXPECT_EQ(sheet.Text(1, 2), u"2"_s);
}

TEST(Biff8Sheet, MalformedCellRecordsGiveAnErrorValue) {
  // Only the 6 bytes of row, column and XF index, without the 8 of the value.
  QByteArray shortNumber = Cell(0, 0);
  const std::vector<std::pair<const char *, QByteArray>> cases = {
      {"string index past the table", LabelSst(0, 0, 5)},
      {"column past IV", Number(0, 256, 1)},
      {"short NUMBER", Record(0x0203, shortNumber)},
      {"MULRK of odd size", Record(0x00BD, QByteArray(9, '\0'))},
      {"inverted merged range", Merged({{3, 1, 0, 0}})},
      {"merged range count beyond the record", Record(0x00E5, QByteArray("\x05\x00", 2))},
      {"LABEL longer than its record", Record(0x0204, Cell(0, 0) + QByteArray("\x09\x00\x00" "ab", 5))},
  };
  // The table holds one string, so index 5 is past its end. The 9-byte MULRK leaves 3 bytes after
  // its 6 fixed ones, not a multiple of the 6 per cell.
  for (const auto &[what, records] : cases) EXPECT_FALSE(OpenError(Sst({u"a"_s}), records).isEmpty()) << what;
}

TEST(Biff8Sheet, HugeMergedRangesHitTheLimits) {
  // The whole sheet under one text is refused before any cell is spread;
  // 10000 x 200 cells are refused once the workbook's cell limit is passed.
  for (const std::array<uint16_t, 4> range : {std::array<uint16_t, 4>{0, 65535, 0, 255}, {0, 9999, 0, 199}}) {
    // The first range would be 65536 x 256 = 16777216 cells, the second 2000000. Both must end in
    // the same error text.
    const QString error = OpenError(Sst({u"x"_s}), LabelSst(0, 0, 0) + Merged({range}));
    EXPECT_TRUE(error.contains(u"单元格过多"_s)) << error.toStdString();
  }
  // Empty merged ranges over the whole sheet, many times, cost rows, not cells.
  EXPECT_TRUE(OneSheet({}, Merged(std::vector<std::array<uint16_t, 4>>(50, {0, 65535, 0, 255}))).Cells().empty());
}
