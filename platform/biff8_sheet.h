#pragma once
// The cells of one worksheet substream of a BIFF8 workbook stream.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/xls_reader.h"

// What the sheets of one workbook may use up together, so that a crafted
// stream cannot make the reader loop or allocate without end.
struct TBiffSheetBudget {
  qint64 Cells;        // non-empty cells still allowed
  qint64 StreamBytes;  // substream bytes still to walk (sheets must not overlap)
  qint64 MergeWork;    // cells still to visit while spreading merged ranges
};

// Reads the worksheet whose BOF record starts at bofOffset: cell records,
// a formula's string result from its STRING record, merged ranges.
// Returns the non-empty cells in row-major order; throws EBiffFormat.
std::vector<TXlsCell> ReadBiffSheet(const QByteArray &stream, qsizetype bofOffset, const QStringList &sst,
                                    TBiffSheetBudget &budget);
