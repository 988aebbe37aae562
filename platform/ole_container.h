#pragma once
// The OLE2 compound document around an Excel 97-2003 workbook, read and written
// through libgsf.
#include <QByteArray>
#include <QString>

// Takes the "Workbook" stream out of the bytes of an .xls file. False with a
// readable message when the bytes are no compound document, hold no BIFF8
// workbook, or the stream is larger than maxBytes.
bool ReadOleWorkbookStream(const QByteArray &file, qint64 maxBytes, QByteArray &stream, QString &error);

// Wraps a BIFF8 workbook stream into the bytes of an .xls file: a compound
// document holding it as its "Workbook" stream. False with a message when the
// container library fails.
bool BuildOleWorkbookFile(const QByteArray &stream, QByteArray &file, QString &error);
