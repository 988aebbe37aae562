#include "platform/biff8_writer.h"

#include <QHash>
#include <algorithm>
#include <cmath>

#include "platform/biff8_records.h"
#include "platform/xls_writer.h"

using namespace Qt::StringLiterals;

namespace biff8_writer {

const QString kDefaultFontName = u"宋体"_s;
constexpr int kDefaultFontSize = 11;
constexpr uint16_t kDefaultCellXf = 15;  // after the 15 style formats
constexpr int kRowsPerBlock = 32;
constexpr int kMergesPerRecord = 1026;
constexpr uint16_t kAutoColour = 64;
constexpr uint16_t kDefaultColumnWidth = 2340;  // 8.43 characters, in 1/256 of one

// Row height of one line of text at a font size, in twips.
int LineTwips(int points) { return static_cast<int>(std::lround(points * 24.5)); }

struct TFontKey {
  QString Name;
  int Size;
  bool Bold;
  friend bool operator==(const TFontKey &, const TFontKey &) = default;
};

// Every font and cell format the sheets use, numbered as their records are.
class TStyleTable {
 public:
  TStyleTable() { FFonts.push_back({kDefaultFontName, kDefaultFontSize, false}); }

  uint16_t XfOf(const TXlsFormat &f) {
    TXlsFormat n = f;
    if (n.FontName.isEmpty()) n.FontName = kDefaultFontName;
    if (n.FontSize <= 0) n.FontSize = kDefaultFontSize;
    const auto it = std::find_if(FXfs.begin(), FXfs.end(), [&n](const TXf &x) { return x.Format == n; });
    if (it != FXfs.end()) return static_cast<uint16_t>(kDefaultCellXf + 1 + (it - FXfs.begin()));
    FXfs.push_back({n, FontOf({n.FontName, n.FontSize, n.Bold})});
    return static_cast<uint16_t>(kDefaultCellXf + FXfs.size());
  }
  // Size of the font a format uses, in points.
  static int SizeOf(const TXlsFormat *f) { return f && f->FontSize > 0 ? f->FontSize : kDefaultFontSize; }

  void Write(TBiffStreamWriter &out) const;

 private:
  // The FONT record number 4 does not exist: indexes from the fifth record on
  // are one higher than the record's position.
  uint16_t FontOf(const TFontKey &k) {
    auto it = std::find(FFonts.begin(), FFonts.end(), k);
    if (it == FFonts.end()) it = FFonts.insert(FFonts.end(), k);
    const auto i = static_cast<uint16_t>(it - FFonts.begin());
    return i == 0 ? 0 : static_cast<uint16_t>(i + 4);
  }
  static QByteArray FontBody(const TFontKey &k);
  static QByteArray XfBody(uint16_t font, uint16_t typeProt, uint8_t align, uint8_t used, uint32_t border1,
                           uint32_t border2);

  struct TXf {
    TXlsFormat Format;
    uint16_t Font;
  };
  std::vector<TFontKey> FFonts;  // [0] the default font
  std::vector<TXf> FXfs;         // cell formats from XF 16 on
};

QByteArray TStyleTable::FontBody(const TFontKey &k) {
  TBiffBody b;
  b.U16(static_cast<uint16_t>(k.Size * 20));
  b.U16(k.Bold ? 1 : 0);  // the old bold flag, which readers still look at; not italic
  b.U16(0x7FFF);  // automatic colour
  b.U16(k.Bold ? 700 : 400);
  b.U16(0);  // no super- or subscript
  b.U8(0);   // no underline
  b.U8(0);   // family not given
  b.U8(BiffNeedsWide(k.Name) ? 134 : 0);  // GB2312 for Chinese font names
  b.U8(0);
  b.UnicodeString(k.Name, true);
  return b.Bytes();
}

QByteArray TStyleTable::XfBody(uint16_t font, uint16_t typeProt, uint8_t align, uint8_t used, uint32_t border1,
                               uint32_t border2) {
  TBiffBody b;
  b.U16(font);
  b.U16(0);  // number format General
  b.U16(typeProt);
  b.U8(align);
  b.U8(0);  // no rotation
  b.U8(0);  // no indent
  b.U8(used);
  b.U32(border1);
  b.U32(border2);
  b.U16(static_cast<uint16_t>(kAutoColour | (65 << 7)));  // pattern colours: automatic
  return b.Bytes();
}

void TStyleTable::Write(TBiffStreamWriter &out) const {
  for (int i = 0; i < 4; ++i) out.Record(biff8::kFont, FontBody(FFonts[0]));
  for (size_t i = 1; i < FFonts.size(); ++i) out.Record(biff8::kFont, FontBody(FFonts[i]));
  // Style formats: Normal, then the fourteen built-in outline styles.
  out.Record(biff8::kXf, XfBody(0, 0xFFF5, 0x20, 0x00, 0, 0));
  for (int i = 1; i < 15; ++i) out.Record(biff8::kXf, XfBody(0, 0xFFF5, 0x20, 0xF4, 0, 0));
  out.Record(biff8::kXf, XfBody(0, 0x0001, 0x20, 0x00, 0, 0));  // the default cell format
  for (const auto &[f, font] : FXfs) {
    const auto line = [](TXlsLine l) { return static_cast<uint32_t>(l); };
    const auto colour = [](TXlsLine l) { return l == TXlsLine::None ? 0u : uint32_t(kAutoColour); };
    const uint8_t align = static_cast<uint8_t>(static_cast<uint8_t>(f.HAlign) | (f.Wrap ? 0x08 : 0) |
                                               (static_cast<uint8_t>(f.VAlign) << 4));
    const uint32_t border1 = line(f.Left) | line(f.Right) << 4 | line(f.Top) << 8 | line(f.Bottom) << 12 |
                             colour(f.Left) << 16 | colour(f.Right) << 23;
    const uint32_t border2 = colour(f.Top) | colour(f.Bottom) << 7;
    // Locked, parent Normal; font, alignment, border, pattern and protection its own.
    out.Record(biff8::kXf, XfBody(font, 0x0001, align, 0xFC, border1, border2));
  }
  TBiffBody style;
  style.U16(0x8000);  // built-in style on XF 0
  style.U8(0);        // Normal
  style.U8(0xFF);
  out.Record(biff8::kStyle, style);
}

// What the sheets' records need, numbered before the globals are written.
struct TPrepared {
  TStyleTable Styles;
  QStringList Strings;
  QHash<QString, uint32_t> StringIndex;
  uint32_t StringUses = 0;
  std::vector<std::vector<uint16_t>> CellXfs;  // per sheet, per cell in key order
  std::vector<std::map<int, uint16_t>> ColumnXfs;
};

TPrepared Prepare(const TXlsWriteBook &book) {
  TPrepared p;
  for (int s = 0; s < book.SheetCount(); ++s) {
    const TXlsWriteSheet &sheet = book.Sheet(s);
    std::map<int, uint16_t> columns;
    for (const auto &[col, c] : sheet.Columns()) columns[col] = c.Format ? p.Styles.XfOf(*c.Format) : kDefaultCellXf;
    std::vector<uint16_t> xfs;
    xfs.reserve(sheet.Cells().size());
    for (const auto &[key, cell] : sheet.Cells()) {
      const int col = static_cast<int>(key % 256);
      uint16_t xf = kDefaultCellXf;
      if (cell.Format) xf = p.Styles.XfOf(*cell.Format);
      else if (const auto it = columns.find(col); it != columns.end()) xf = it->second;
      xfs.push_back(xf);
      if (cell.Text.isEmpty()) continue;
      ++p.StringUses;
      if (!p.StringIndex.contains(cell.Text)) {
        p.StringIndex.insert(cell.Text, static_cast<uint32_t>(p.Strings.size()));
        p.Strings.append(cell.Text);
      }
    }
    p.CellXfs.push_back(std::move(xfs));
    p.ColumnXfs.push_back(std::move(columns));
  }
  return p;
}

QByteArray BofBody(uint16_t kind) {
  TBiffBody b;
  b.U16(biff8::kVersionBiff8);
  b.U16(kind);
  b.U16(0x0DBB);  // build
  b.U16(0x07CC);  // year
  b.U32(0);
  b.U32(0x0006);  // lowest version that can read it: BIFF8
  return b.Bytes();
}

QByteArray U16Body(uint16_t v) {
  TBiffBody b;
  b.U16(v);
  return b.Bytes();
}

void WriteSst(TBiffStreamWriter &out, const TPrepared &p) {
  const int n = static_cast<int>(p.Strings.size());
  // At most 128 buckets of at least 8 strings for the index.
  const int perBucket = std::max(8, (n + 127) / 128);
  std::vector<std::pair<qsizetype, int>> buckets;
  TBiffContinuedWriter sst(out, biff8::kSst);
  TBiffBody head;
  head.U32(p.StringUses);
  head.U32(static_cast<uint32_t>(n));
  sst.Whole(head.Bytes());
  for (int i = 0; i < n; ++i) {
    const auto at = sst.UnicodeString(p.Strings[i]);
    if (i % perBucket == 0) buckets.push_back(at);
  }
  sst.Finish();
  TBiffBody ext;
  ext.U16(static_cast<uint16_t>(perBucket));
  for (const auto &[pos, offset] : buckets) {
    ext.U32(static_cast<uint32_t>(pos));
    ext.U16(static_cast<uint16_t>(offset));
    ext.U16(0);
  }
  out.Record(biff8::kExtSst, ext);
}

// A row's height: the lines of its tallest wrapped cell at their font size,
// or the default when nothing needs more.
struct TRowHeight {
  int Twips;
  bool Custom;
};

TRowHeight RowHeight(const TXlsWriteSheet &sheet, int row, int firstCol, int lastCol) {
  const int standard = LineTwips(kDefaultFontSize);
  int need = standard;
  for (int col = firstCol; col <= lastCol; ++col) {
    const auto it = sheet.Cells().find(TXlsWriteSheet::Key(col, row));
    if (it == sheet.Cells().end() || it->second.Text.isEmpty()) continue;
    const TXlsFormat *f = sheet.EffectiveFormat(col, row);
    const int lines = f && f->Wrap ? static_cast<int>(it->second.Text.count(u'\n')) + 1 : 1;
    need = std::max(need, lines * LineTwips(TStyleTable::SizeOf(f)));
  }
  return {std::min(need, 0x7FFF), need != standard};
}

void WriteCells(TBiffStreamWriter &out, const TXlsWriteSheet &sheet, const std::vector<uint16_t> &xfs,
                const TPrepared &p) {
  // Cells to write, in row-major order: texts, and blanks that carry a format of their own.
  struct TOut {
    int Row, Col;
    uint16_t Xf;
    const QString *Text;
  };
  std::vector<TOut> cells;
  size_t i = 0;
  for (const auto &[key, cell] : sheet.Cells()) {
    const uint16_t xf = xfs[i++];
    if (cell.Text.isEmpty() && !cell.Format) continue;
    cells.push_back({static_cast<int>(key / 256), static_cast<int>(key % 256), xf, &cell.Text});
  }

  TBiffBody dim;
  if (cells.empty()) {
    for (int k = 0; k < 4; ++k) dim.U16(0);
    dim.U32(0);
  } else {
    int firstCol = 255, lastCol = 0;
    for (const TOut &c : cells) firstCol = std::min(firstCol, c.Col), lastCol = std::max(lastCol, c.Col);
    dim.U32(static_cast<uint32_t>(cells.front().Row));
    dim.U32(static_cast<uint32_t>(cells.back().Row + 1));
    dim.U16(static_cast<uint16_t>(firstCol));
    dim.U16(static_cast<uint16_t>(lastCol + 1));
  }
  dim.U16(0);
  out.Record(biff8::kDimensions, dim);

  // Blocks of 32 rows: the ROW records of the block, then its cells.
  for (size_t start = 0; start < cells.size();) {
    const int block = cells[start].Row / kRowsPerBlock;
    size_t end = start;
    while (end < cells.size() && cells[end].Row / kRowsPerBlock == block) ++end;
    for (size_t r = start; r < end;) {
      size_t rowEnd = r;
      while (rowEnd < end && cells[rowEnd].Row == cells[r].Row) ++rowEnd;
      const int firstCol = cells[r].Col, lastCol = cells[rowEnd - 1].Col;
      const TRowHeight h = RowHeight(sheet, cells[r].Row, firstCol, lastCol);
      TBiffBody row;
      row.U16(static_cast<uint16_t>(cells[r].Row));
      row.U16(static_cast<uint16_t>(firstCol));
      row.U16(static_cast<uint16_t>(lastCol + 1));
      row.U16(static_cast<uint16_t>(h.Twips));
      row.U16(0);
      row.U16(0);
      row.U32(0x000F0100u | (h.Custom ? 0x40u : 0u));
      out.Record(biff8::kRow, row);
      r = rowEnd;
    }
    for (size_t k = start; k < end; ++k) {
      const TOut &c = cells[k];
      TBiffBody b;
      b.U16(static_cast<uint16_t>(c.Row));
      b.U16(static_cast<uint16_t>(c.Col));
      b.U16(c.Xf);
      if (c.Text->isEmpty()) {
        out.Record(biff8::kBlank, b);
      } else {
        b.U32(p.StringIndex.value(*c.Text));
        out.Record(biff8::kLabelSst, b);
      }
    }
    start = end;
  }
}

void WriteSheet(TBiffStreamWriter &out, const TXlsWriteSheet &sheet, int index, const TPrepared &p) {
  out.Record(biff8::kBof, BofBody(biff8::kBofWorksheet));
  TBiffBody rowHeight;
  rowHeight.U16(0);
  rowHeight.U16(static_cast<uint16_t>(LineTwips(kDefaultFontSize)));
  out.Record(biff8::kDefaultRowHeight, rowHeight);
  out.Record(biff8::kDefColWidth, U16Body(8));
  const std::map<int, uint16_t> &columnXfs = p.ColumnXfs[static_cast<size_t>(index)];
  for (const auto &[col, c] : sheet.Columns()) {
    TBiffBody b;
    b.U16(static_cast<uint16_t>(col));
    b.U16(static_cast<uint16_t>(col));
    b.U16(c.Width > 0 ? static_cast<uint16_t>(std::min(std::lround(c.Width * 256), 0xFFFFL)) : kDefaultColumnWidth);
    b.U16(columnXfs.at(col));
    b.U16(0);
    b.U16(0);
    out.Record(biff8::kColInfo, b);
  }
  WriteCells(out, sheet, p.CellXfs[static_cast<size_t>(index)], p);

  TBiffBody window;
  // Grid lines, headers, zeros, default grid colour, outline symbols; the
  // first sheet selected and shown.
  window.U16(index == 0 ? 0x06B6 : 0x00B6);
  window.U16(0);
  window.U16(0);
  window.U16(kAutoColour);
  window.U16(0);
  window.U16(0);
  window.U16(0);
  window.U32(0);
  out.Record(biff8::kWindow2, window);

  const std::vector<TXlsRange> &merges = sheet.Merges();
  for (size_t start = 0; start < merges.size(); start += kMergesPerRecord) {
    const size_t end = std::min(merges.size(), start + kMergesPerRecord);
    TBiffBody b;
    b.U16(static_cast<uint16_t>(end - start));
    for (size_t k = start; k < end; ++k) {
      b.U16(static_cast<uint16_t>(merges[k].Row1));
      b.U16(static_cast<uint16_t>(merges[k].Row2));
      b.U16(static_cast<uint16_t>(merges[k].Col1));
      b.U16(static_cast<uint16_t>(merges[k].Col2));
    }
    out.Record(biff8::kMergedCells, b);
  }
  out.Record(biff8::kEof, QByteArray());
}

}  // namespace biff8_writer

QByteArray WriteBiffWorkbook(const TXlsWriteBook &book) {
  using namespace biff8_writer;
  const TPrepared p = Prepare(book);
  TBiffStreamWriter out;
  out.Record(biff8::kBof, BofBody(biff8::kBofGlobals));
  out.Record(biff8::kCodepage, U16Body(1200));  // UTF-16
  TBiffBody window;
  window.U16(0);
  window.U16(0);
  window.U16(0x4000);
  window.U16(0x2000);
  window.U16(0x0038);  // scroll bars and sheet tabs shown
  window.U16(0);       // first sheet active
  window.U16(0);
  window.U16(1);
  window.U16(600);
  out.Record(biff8::kWindow1, window);
  out.Record(biff8::kDateMode, U16Body(0));
  out.Record(biff8::kPrecision, U16Body(1));
  p.Styles.Write(out);

  std::vector<qsizetype> sheetOffsets;
  for (int s = 0; s < book.SheetCount(); ++s) {
    sheetOffsets.push_back(out.Position() + 4);
    TBiffBody b;
    b.U32(0);  // patched once the sheet's position is known
    b.U8(0);   // visible
    b.U8(0);   // worksheet
    b.UnicodeString(book.Sheet(s).Name(), true);
    out.Record(biff8::kBoundSheet, b);
  }
  WriteSst(out, p);
  out.Record(biff8::kEof, QByteArray());

  for (int s = 0; s < book.SheetCount(); ++s) {
    out.Patch32(sheetOffsets[static_cast<size_t>(s)], static_cast<uint32_t>(out.Position()));
    WriteSheet(out, book.Sheet(s), s, p);
  }
  return out.Stream();
}
