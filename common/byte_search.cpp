#include "common/byte_search.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace byte_search {
namespace {

thread_local qint64 tWork = 0;

// How many of the first n bytes of a and b are the same, in order.
qsizetype Matching(const char *a, const char *b, qsizetype n) {
  qsizetype k = 0;
  if constexpr (std::endian::native == std::endian::little) {
    for (; k + 8 <= n; k += 8) {
      quint64 x, y;
      std::memcpy(&x, a + k, 8);
      std::memcpy(&y, b + k, 8);
      if (x != y) return k + std::countr_zero(x ^ y) / 8;
    }
  }
  while (k < n && a[k] == b[k]) ++k;
  return k;
}

}  // namespace
}  // namespace byte_search

TByteSearch::TByteSearch(QByteArray needle) : FNeedle(std::move(needle)), FFallback(FNeedle.size(), 0) {
  Q_ASSERT(!FNeedle.isEmpty());
  for (qsizetype k = 1, held = 0; k < FNeedle.size(); ++k) {
    while (held > 0 && FNeedle[k] != FNeedle[held]) held = FFallback[held - 1];
    if (FNeedle[k] == FNeedle[held]) ++held;
    FFallback[k] = held;
  }
}

qsizetype TByteSearch::IndexIn(QByteArrayView data, qsizetype from) const {
  TCursor cursor{std::max<qsizetype>(0, from), 0};
  return Next(data, cursor);
}

qsizetype TByteSearch::Next(QByteArrayView data, TCursor &cursor) const {
  const char *p = data.data();
  const qsizetype n = data.size(), m = FNeedle.size();
  const char *needle = FNeedle.constData();
  qsizetype i = cursor.At, held = cursor.Matched, steps = 0;
  qsizetype found = -1;
  while (i < n) {
    if (held == 0) {
      // Nothing of the needle is held: on to where it can begin.
      const void *at = std::memchr(p + i, needle[0], static_cast<size_t>(n - i));
      const qsizetype to = at ? static_cast<const char *>(at) - p : n;
      steps += to - i;
      i = to;
      if (i == n) break;
    }
    // As much more of the needle as the bytes hold, a word at a time: the same as taking
    // them one by one.
    const qsizetype more = byte_search::Matching(p + i, needle + held, std::min(m - held, n - i));
    i += more;
    held += more;
    steps += more;
    if (held < m && i < n) {
      // Each step back undoes a byte held before, so the steps never pass the bytes.
      while (held > 0 && p[i] != needle[held]) {
        held = FFallback[held - 1];
        ++steps;
      }
      if (p[i] == needle[held]) ++held;
      ++i;
      ++steps;
    }
    if (held == m) {
      found = i - m;
      held = FFallback[m - 1];
      break;
    }
  }
  cursor.At = i;
  cursor.Matched = held;
  byte_search::tWork += steps;
  return found;
}

qint64 ByteSearchWork() { return byte_search::tWork; }
