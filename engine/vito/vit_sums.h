#pragma once
// The rule-change fields of a delta station or of a tree's root: plain doubles, most of
// them zero. They are dense while the station is in use and packed while its tree is
// folded (only the words that are not all-zero bits, so that unpacking gives back every
// bit, the sign of a zero included).
#include <bit>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/node_pool.h"

template <class T>
class TVITSums {
  static_assert(std::is_trivially_copyable_v<T> && sizeof(T) % sizeof(uint64_t) == 0,
                "rule-change fields are whole words");
  static constexpr size_t KWords = sizeof(T) / sizeof(uint64_t);
  static constexpr size_t KMasks = (KWords + 63) / 64;

public:
  TVITSums() : FBlock(NewDense()) {}
  ~TVITSums() { Free(); }
  TVITSums(const TVITSums &) = delete;
  TVITSums &operator=(const TVITSums &) = delete;

  bool Packed() const { return (FBlock & 1) != 0; }
  // The dense fields; they must not be packed.
  T &Get() {
    assert(!Packed());
    return *reinterpret_cast<T *>(FBlock);
  }
  const T &Get() const {
    assert(!Packed());
    return *reinterpret_cast<const T *>(FBlock);
  }

  void Pack() {
    if (Packed()) return;
    uint64_t words[KWords];
    std::memcpy(words, &Get(), sizeof(T));
    uint64_t mask[KMasks] = {};
    for (size_t i = 0; i < KWords; ++i) mask[i / 64] |= uint64_t(words[i] != 0) << (i % 64);
    uint64_t count = 0;
    for (uint64_t m : mask) count += static_cast<uint64_t>(std::popcount(m));
    Free();
    auto *packed = static_cast<uint64_t *>(node_pool::Allocate(PackedBytes(count)));
    packed[0] = count;
    std::memcpy(packed + 1, mask, sizeof(mask));
    uint64_t *out = packed + 1 + KMasks;
    for (size_t m = 0; m < KMasks; ++m)
      for (uint64_t bits = mask[m]; bits != 0; bits &= bits - 1)
        *out++ = words[m * 64 + static_cast<size_t>(std::countr_zero(bits))];
    FBlock = reinterpret_cast<uintptr_t>(packed) | 1;
  }

  void Unpack() {
    if (!Packed()) return;
    const uintptr_t packed = FBlock;
    T *dense = NewDenseAt();
    CopyPacked(reinterpret_cast<const uint64_t *>(packed & ~uintptr_t(1)), *dense);
    FreePacked(packed);
    FBlock = reinterpret_cast<uintptr_t>(dense);
  }

  // The fields, packed or not.
  void CopyTo(T &Out) const {
    if (Packed())
      CopyPacked(reinterpret_cast<const uint64_t *>(FBlock & ~uintptr_t(1)), Out);
    else
      Out = Get();
  }

private:
  static uintptr_t NewDense() { return reinterpret_cast<uintptr_t>(NewDenseAt()); }
  static T *NewDenseAt() { return new (node_pool::Allocate(sizeof(T))) T(); }
  static size_t PackedBytes(uint64_t count) { return (1 + KMasks + count) * sizeof(uint64_t); }
  static void CopyPacked(const uint64_t *packed, T &Out) {
    uint64_t words[KWords] = {};
    const uint64_t *in = packed + 1 + KMasks;
    for (size_t m = 0; m < KMasks; ++m)
      for (uint64_t bits = packed[1 + m]; bits != 0; bits &= bits - 1)
        words[m * 64 + static_cast<size_t>(std::countr_zero(bits))] = *in++;
    std::memcpy(&Out, words, sizeof(T));
  }
  static void FreePacked(uintptr_t block) {
    auto *packed = reinterpret_cast<uint64_t *>(block & ~uintptr_t(1));
    node_pool::Release(packed, PackedBytes(packed[0]));
  }
  void Free() {
    if (Packed())
      FreePacked(FBlock);
    else
      node_pool::Release(reinterpret_cast<T *>(FBlock), sizeof(T));
    FBlock = 0;
  }

  // The dense fields, or (low bit set) [word count][mask words][one word per set bit].
  uintptr_t FBlock;
};
