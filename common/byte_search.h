#pragma once
// A fixed string searched for in bytes a sender chose, such as a multipart delimiter in a
// body: the work is linear in the bytes whatever the string and the bytes are made of
// (Knuth, Morris and Pratt's search, skipping with memchr to where the string can begin),
// where a Boyer–Moore search that steps one byte on after a mismatch costs the bytes times
// the string's length. Bytes that come in pieces are searched as they come, each looked at
// once.
#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>
#include <vector>

class TByteSearch {
public:
  // needle is not empty.
  explicit TByteSearch(QByteArray needle);

  // Where the needle first occurs in data at or after from; -1 when it does not.
  qsizetype IndexIn(QByteArrayView data, qsizetype from = 0) const;

  // Where a search of growing bytes stands: the bytes looked at, and how much of the
  // needle their end already holds.
  struct TCursor {
    qsizetype At = 0;
    qsizetype Matched = 0;
  };
  // Looks on from the cursor: the start of the next occurrence (the cursor then just past
  // its end), or -1 with every byte of data looked at. data holds what the cursor has seen.
  qsizetype Next(QByteArrayView data, TCursor &cursor) const;

private:
  QByteArray FNeedle;
  // FFallback[k]: the longest proper prefix of the needle's first k + 1 bytes that also
  // ends them.
  std::vector<qsizetype> FFallback;
};

// Bytes that the searches on this thread have looked at (one for each byte passed over and
// each step back in the needle): the work they did, counted for measuring.
qint64 ByteSearchWork();
