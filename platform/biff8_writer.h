#pragma once
// Turns a workbook built in memory into its BIFF8 workbook stream.
#include <QByteArray>

class TXlsWriteBook;

// The "Workbook" stream: globals (fonts, cell formats, sheet list, shared
// strings), then one substream per sheet (column widths and formats, rows of
// text and blank cells, merged ranges).
QByteArray WriteBiffWorkbook(const TXlsWriteBook &book);
