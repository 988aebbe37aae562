#pragma once
// TArrayEx<T>: a short ordered list that grows one element at a time and is searched
// linearly. Value semantics (a copy is independent). It never owns what it lists:
// for class types it holds non-owning pointers, compared by identity.
#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <vector>

template <class T>
class TArrayEx {
public:
  TArrayEx() = default;
  TArrayEx(std::initializer_list<T> values) : FData(values) {}  // op_Implicit
  explicit TArrayEx(std::vector<T> values) : FData(std::move(values)) {}

  std::ptrdiff_t GetLen() const noexcept { return static_cast<std::ptrdiff_t>(FData.size()); }
  int Count() const noexcept { return static_cast<int>(FData.size()); }
  bool IsEmpty() const noexcept { return FData.empty(); }

  // No range check: 0 <= index < count is the caller's duty.
  const T &GetItem(std::ptrdiff_t index) const { return FData[static_cast<size_t>(index)]; }
  void SetItem(std::ptrdiff_t index, const T &value) { FData[static_cast<size_t>(index)] = value; }
  T &operator[](std::ptrdiff_t index) { return FData[static_cast<size_t>(index)]; }
  const T &operator[](std::ptrdiff_t index) const { return FData[static_cast<size_t>(index)]; }

  void Append(const T &value) { FData.push_back(value); }

  // First index of an equal element; aIndex is left as it was when none is equal.
  template <class I>
  bool Find(const T &item, I &aIndex) const {
    auto it = std::find(FData.begin(), FData.end(), item);
    if (it == FData.end()) return false;
    aIndex = static_cast<I>(it - FData.begin());
    return true;
  }
  bool Contains(const T &item) const {
    return std::find(FData.begin(), FData.end(), item) != FData.end();
  }

  // Removes up to aCount elements from aFrom on; a run past the end is cut there.
  void Delete(std::ptrdiff_t aFrom, std::ptrdiff_t aCount) {
    const std::ptrdiff_t n = GetLen();
    if (aFrom >= n || aCount <= 0) return;
    if (aFrom + aCount > n) aCount = n - aFrom;
    FData.erase(FData.begin() + aFrom, FData.begin() + aFrom + aCount);
  }

  void SetValue(std::initializer_list<T> values) { FData.assign(values); }
  void SetValue(const std::vector<T> &values) { FData = values; }
  void Clear() noexcept { FData.clear(); }

  const std::vector<T> &Data() const noexcept { return FData; }
  std::vector<T> &Data() noexcept { return FData; }

  auto begin() noexcept { return FData.begin(); }
  auto end() noexcept { return FData.end(); }
  auto begin() const noexcept { return FData.begin(); }
  auto end() const noexcept { return FData.end(); }

  friend bool operator==(const TArrayEx &, const TArrayEx &) = default;

private:
  std::vector<T> FData;  // elements in index order
};
