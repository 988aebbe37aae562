#pragma once
// All orderings of 0..n-1 in the program's fixed order, and the shared tables for
// n = 2..10 that the building of combined pieces walks.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

// The n! orderings of 0..n-1, stored flat: ordering k occupies [k * n, k * n + n).
class TPermutationTable {
public:
  TPermutationTable() = default;
  TPermutationTable(int n, std::vector<uint8_t> data);

  int N() const noexcept { return FN; }
  int Count() const noexcept { return FN == 0 ? 0 : static_cast<int>(FData.size()) / FN; }
  // Ordering k; 0 <= k < Count() is the caller's duty.
  std::span<const uint8_t> operator[](int k) const {
    return {FData.data() + static_cast<size_t>(k) * static_cast<size_t>(FN), static_cast<size_t>(FN)};
  }
  const std::vector<uint8_t> &Data() const noexcept { return FData; }

private:
  int FN = 0;
  std::vector<uint8_t> FData;
};

// For n = 1 the single ordering (0); for n > 1 ordering k + j * c is ordering k of n - 1
// with n - 1 inserted at position j. n outside 1..10 raises "GetPermutations": the table
// of 11 alone would take 440 MB.
TPermutationTable GetPermutations(int n);

// GPermutationTables[n - 2] is the table for n = 2..10. Each table is built on its first
// use (the table of 10 is 36 MB and not every run needs it); an index outside 0..8 raises
// "GPermutationTables".
class TPermutationTables {
public:
  static constexpr int Count = 9;
  const TPermutationTable &operator[](int index) const;

private:
  mutable std::array<std::once_flag, Count> FBuilt;
  mutable std::array<std::unique_ptr<TPermutationTable>, Count> FTables;
};

extern const TPermutationTables GPermutationTables;
