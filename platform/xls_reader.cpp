/*
 * Turns .xls bytes into sheets of cell texts in stages: Open loads the file, FromFileBytes takes
 * the workbook stream out of its OLE container, and FromWorkbookStream parses that stream. The
 * parse reads the globals first, because they supply the sheet offsets and the shared strings that
 * the sheet pass needs. Format errors inside the parse travel as EBiffFormat and become a failed
 * result in FromWorkbookStream.
 */
#include "platform/xls_reader.h"

#include <QFile>
#include <algorithm>
#include <new>

#include "platform/biff8_records.h"
#include "platform/biff8_sheet.h"
#include "platform/ole_container.h"

using namespace Qt::StringLiterals;

namespace {

// Cells a merged range may make visit, over the workbook.
constexpr qint64 kMaxMergeWork = 4LL * kXlsMaxCells;

// BofOffset is taken from the file as it stands; ReadSheets checks it against the stream size
// before use.
struct TSheetEntry {
  QString Name;
  qsizetype BofOffset;
};

struct TGlobals {
  std::vector<TSheetEntry> Sheets;
  QStringList Sst;
};


void ReadSst(TBiffRecordCursor &cursor, const TBiffRecord &rec, QStringList &sst) {
  TContinuedReader r(cursor, rec);
  r.U32();  // strings used in the workbook
  // The count comes from the file and may be any 32-bit value. In a 3,000-byte stream, a count of
  // 4,000,000,000 reserves only 1,000 entries, and the loop below stops when the data ends.
  const uint32_t unique = r.U32();
  // Each string takes at least three bytes, so the count cannot outgrow the data.
  sst.reserve(static_cast<qsizetype>(std::min<qint64>(unique, cursor.Stream().size() / 3)));
  // Some writers count more strings than they store; the cells then say
  // whether a missing one was needed.
  for (uint32_t i = 0; i < unique && !r.AtEnd(); ++i) sst.append(r.UnicodeString(false));
}

// Returns only on reaching the EOF record, so a stream cut short throws instead of giving a
// partial sheet list.
TGlobals ReadGlobals(const QByteArray &stream) {
  TBiffRecordCursor cursor(stream, 0);
  TBiffRecord rec;
  if (!cursor.Next(rec) || rec.Id != biff8::kBof)
    throw EBiffFormat(u"不是Excel 97-2003格式(.xls)的工作簿"_s, kBiffNoOffset);
  const TRecordBody bof(stream, rec);
  bof.Require(4, u"BOF"_s);
  if (bof.U16(0) != biff8::kVersionBiff8)
    throw EBiffFormat(u"这是Excel 95或更早版本的工作簿,请另存为Excel 97-2003格式(.xls)后再导入"_s, kBiffNoOffset);
  if (bof.U16(2) != biff8::kBofGlobals) throw EBiffFormat(u"工作簿起始记录无效"_s, rec.Offset);

  TGlobals g;
  for (;;) {
    // Kept so that the error can name the place where the missing record should have begun.
    const qsizetype before = cursor.Position();
    if (!cursor.Next(rec)) throw EBiffFormat(u"工作簿全局数据不完整"_s, before);
    switch (rec.Id) {
      case biff8::kEof:
        return g;
      case biff8::kFilePass:
        throw EBiffFormat(u"工作簿设有打开密码,无法读取"_s, kBiffNoOffset);
      case biff8::kBoundSheet: {
        const TRecordBody body(stream, rec);
        body.Require(8, u"BOUNDSHEET"_s);
        TContinuedReader r(stream, rec);
        // Skips the 4-byte stream offset, the visibility byte and the type byte to reach the name.
        // Visibility is not tested, so hidden worksheets are listed too.
        r.Skip(6);
        const QString name = r.UnicodeString(true);
        // Only worksheets hold cells; chart and macro sheets are left out.
        if (body.U8(5) == 0) g.Sheets.push_back({name, static_cast<qsizetype>(body.U32(0))});
        break;
      }
      case biff8::kSst:
        // A second table replaces the first, so string indexes keep counting from its start.
        g.Sst.clear();
        ReadSst(cursor, rec, g.Sst);
        break;
      default:
        break;
    }
  }
}

std::vector<TXlsSheet> ReadSheets(const QByteArray &stream) {
  const TGlobals g = ReadGlobals(stream);
  // One budget serves all sheets, which makes its limits hold for the workbook and not per sheet.
  TBiffSheetBudget budget{kXlsMaxCells, stream.size(), kMaxMergeWork};
  std::vector<TXlsSheet> sheets;
  sheets.reserve(g.Sheets.size());
  for (const TSheetEntry &e : g.Sheets) {
    if (e.BofOffset >= stream.size())
      throw EBiffFormat(u"工作表“%1”的数据位置超出范围"_s.arg(e.Name), kBiffNoOffset);
    sheets.emplace_back(e.Name, ReadBiffSheet(stream, e.BofOffset, g.Sst, budget));
  }
  return sheets;
}

TXlsOpenResult Failed(const QString &message) { return {std::nullopt, message}; }

}  // namespace

// Rows could be read off the last cell, but columns need the full scan: cells A1, C1 and B2 give 2
// rows and 3 columns.
TXlsSheet::TXlsSheet(QString name, std::vector<TXlsCell> cells) : FName(std::move(name)), FCells(std::move(cells)) {
  for (const TXlsCell &c : FCells) {
    FRowCount = std::max(FRowCount, c.Row);
    FColCount = std::max(FColCount, c.Col);
  }
}

// The binary search relies on the cells being sorted by row, then column. With cells (1,1), (1,3)
// and (2,1), asking for (1,2) lands on (1,3), which fails the column test and gives an empty text.
QString TXlsSheet::Text(int row, int col) const {
  const auto it = std::lower_bound(FCells.begin(), FCells.end(), std::pair{row, col},
                                   [](const TXlsCell &c, const std::pair<int, int> &at) {
                                     return std::pair{c.Row, c.Col} < at;
                                   });
  if (it == FCells.end() || it->Row != row || it->Col != col) return {};
  return it->Text;
}

QStringList TXlsWorkbook::SheetNames() const {
  QStringList names;
  for (const TXlsSheet &s : FSheets) names.append(s.Name());
  return names;
}

const TXlsSheet *TXlsWorkbook::FindSheet(const QString &name) const {
  for (const TXlsSheet &s : FSheets)
    if (s.Name() == name) return &s;
  return nullptr;
}

TXlsOpenResult TXlsWorkbook::FromWorkbookStream(const QByteArray &stream) {
  try {
    return {TXlsWorkbook(ReadSheets(stream)), {}};
  } catch (const EBiffFormat &e) {
    // Errors without an offset are complete messages for the user; the others are wrapped as
    // damaged data with their position.
    if (e.Offset() == kBiffNoOffset) return Failed(e.Message());
    return Failed(u"Excel工作簿数据已损坏:%1(位置%2)"_s.arg(e.Message()).arg(e.Offset()));
  } catch (const std::bad_alloc &) {
    return Failed(u"内存不足,无法读取工作簿"_s);
  }
}

TXlsOpenResult TXlsWorkbook::FromFileBytes(const QByteArray &bytes) {
  if (bytes.size() > kXlsMaxFileBytes) return Failed(u"文件过大,不是可导入的Excel 97-2003工作簿"_s);
  QByteArray stream;
  QString error;
  if (!ReadOleWorkbookStream(bytes, kXlsMaxFileBytes, stream, error)) return Failed(error);
  return FromWorkbookStream(stream);
}

TXlsOpenResult TXlsWorkbook::Open(const QString &fileName) {
  QFile file(fileName);
  if (!file.open(QIODevice::ReadOnly)) return Failed(u"无法打开文件“%1”:%2"_s.arg(fileName, file.errorString()));
  if (file.size() > kXlsMaxFileBytes) return Failed(u"文件过大,不是可导入的Excel 97-2003工作簿"_s);
  // Read one byte past the limit so that a file growing meanwhile is still caught.
  const QByteArray bytes = file.read(kXlsMaxFileBytes + 1);
  // A read error can leave a shortened buffer, which would otherwise be reported as a damaged
  // workbook.
  if (file.error() != QFileDevice::NoError)
    return Failed(u"无法读取文件“%1”:%2"_s.arg(fileName, file.errorString()));
  return FromFileBytes(bytes);
}
