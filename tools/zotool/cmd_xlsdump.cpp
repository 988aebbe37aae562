// zotool xlsdump BOOK.xls: every sheet of an Excel 97 workbook as the reader sees it.
#include <QString>
#include <QStringList>
#include <cstdio>

#include "platform/xls_reader.h"
#include "tools/zotool/output_lines.h"

using namespace Qt::StringLiterals;

namespace {

// A1-style name of a 1-based cell.
QString CellName(int row, int col) {
  QString letters;
  for (int c = col; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
  return letters + QString::number(row);
}

// One cell per line: line breaks, tabs and backslashes inside a text are escaped.
QString Escaped(const QString &text) {
  QString out;
  out.reserve(text.size());
  for (const QChar ch : text) {
    switch (ch.unicode()) {
      case u'\\': out += u"\\\\"_s; break;
      case u'\n': out += u"\\n"_s; break;
      case u'\r': out += u"\\r"_s; break;
      case u'\t': out += u"\\t"_s; break;
      default: out += ch; break;
    }
  }
  return out;
}

}  // namespace

int CmdXlsDump(const QStringList &args) {
  if (args.size() != 1) {
    std::fputs("usage: zotool xlsdump BOOK.xls\n", stderr);
    return 1;
  }
  const TXlsOpenResult result = TXlsWorkbook::Open(args.first());
  if (!result.Ok()) {
    std::fprintf(stderr, "zotool xlsdump: %s: %s\n", qPrintable(args.first()), qPrintable(result.Error));
    return 1;
  }
  for (const TXlsSheet &sheet : result.Book->Sheets()) {
    ZoLine(u"sheet "_s + Escaped(sheet.Name()));
    for (const TXlsCell &cell : sheet.Cells()) ZoLine(CellName(cell.Row, cell.Col) + u' ' + Escaped(cell.Text));
  }
  ZoLine(u"sheets="_s + QString::number(result.Book->Sheets().size()));
  return 0;
}
