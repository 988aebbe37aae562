/*
 * Builds each table of orderings from the one for one element fewer, and keeps the shared tables
 * in slots filled on first use.
 */
#include "common/permutations.h"

#include <QString>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

TPermutationTable::TPermutationTable(int n, std::vector<uint8_t> data) : FN(n), FData(std::move(data)) {}

TPermutationTable GetPermutations(int n) {
  if (n < 1 || n > 10) ZoRaise(u"GetPermutations"_s);
  std::vector<uint8_t> prev{0};
  for (int m = 2; m <= n; ++m) {
    const size_t c = prev.size() / static_cast<size_t>(m - 1);  // orderings of m - 1
    std::vector<uint8_t> next(c * static_cast<size_t>(m) * static_cast<size_t>(m));
    uint8_t *out = next.data();
    // For m = 3, prev holds 1 0 and 0 1, so the rows come out as 2 1 0, 2 0 1, 1 2 0, 0 2 1, 1 0
    // 2, 0 1 2.
    for (int j = 0; j < m; ++j) {
      for (size_t k = 0; k < c; ++k) {
        const uint8_t *src = prev.data() + k * static_cast<size_t>(m - 1);
        for (int i = 0; i < j; ++i) *out++ = src[i];
        *out++ = static_cast<uint8_t>(m - 1);
        for (int i = j; i < m - 1; ++i) *out++ = src[i];
      }
    }
    prev = std::move(next);
  }
  return {n, std::move(prev)};
}

const TPermutationTable &TPermutationTables::operator[](int index) const {
  if (index < 0 || index >= Count) ZoRaise(u"GPermutationTables"_s);
  const size_t i = static_cast<size_t>(index);
  // Concurrent first users wait for a single build; index 0 builds the table of 2.
  std::call_once(FBuilt[i], [&] { FTables[i] = std::make_unique<TPermutationTable>(GetPermutations(index + 2)); });
  return *FTables[i];
}

const TPermutationTables GPermutationTables;
