#pragma once
// Arrays shaped by the teaching cycle: growable levels indexed by week, day, period,
// break, segment, segmenta or campus, and the fixed levels over half-days, lesson kinds
// and stages (common/enums.h). The counts of the growable levels are read at the moment
// of the call from the current task's calendar, through a reader the task model
// installs (common/ cannot see the model); the forms that take counts need no task.
//
// Every shape class of the calendar carries the generic methods of its shape by
// deriving from the matching TCalShape… below (TWDHour from TCalShapeWDH, …).
#include <QString>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "common/enums.h"
#include "common/zo_fault.h"

// A growable array level. Indexing is bounds-checked by assert; At() throws. Elements
// beyond a shrink are dropped, new elements are zero (nil, empty, 0). bool elements are
// stored as real bools (never the packed std::vector<bool>), so references to them work.
template <class T>
class TCalArray {
  struct TBoolBox {
    bool v = false;
    friend bool operator==(const TBoolBox &, const TBoolBox &) = default;
  };
  using Cell = std::conditional_t<std::is_same_v<T, bool>, TBoolBox, T>;
  static T &Ref(Cell &c) noexcept {
    if constexpr (std::is_same_v<T, bool>) return c.v; else return c;
  }
  static const T &Ref(const Cell &c) noexcept {
    if constexpr (std::is_same_v<T, bool>) return c.v; else return c;
  }

public:
  template <class C, class R>
  class Iter {
  public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = R *;
    using reference = R &;
    Iter() = default;
    explicit Iter(C *p) : FP(p) {}
    R &operator*() const { return Ref(*FP); }
    R *operator->() const { return &Ref(*FP); }
    Iter &operator++() { ++FP; return *this; }
    Iter operator++(int) { Iter t = *this; ++FP; return t; }
    Iter &operator--() { --FP; return *this; }
    Iter &operator+=(difference_type n) { FP += n; return *this; }
    friend Iter operator+(Iter i, difference_type n) { return i += n; }
    friend difference_type operator-(Iter a, Iter b) { return a.FP - b.FP; }
    friend bool operator==(Iter a, Iter b) { return a.FP == b.FP; }

  private:
    C *FP = nullptr;
  };
  using iterator = Iter<Cell, T>;
  using const_iterator = Iter<const Cell, const T>;
  using value_type = T;

  TCalArray() = default;
  explicit TCalArray(int n) { resize(n); }

  int size() const noexcept { return static_cast<int>(FData.size()); }
  int Length() const noexcept { return size(); }
  bool empty() const noexcept { return FData.empty(); }
  void resize(int n) { FData.resize(n > 0 ? static_cast<size_t>(n) : 0u); }
  void clear() noexcept { FData.clear(); }
  void Append(const T &value) { FData.push_back(Cell{value}); }

  T &operator[](int i) {
    assert(i >= 0 && i < size());
    return Ref(FData[static_cast<size_t>(i)]);
  }
  const T &operator[](int i) const {
    assert(i >= 0 && i < size());
    return Ref(FData[static_cast<size_t>(i)]);
  }
  T &At(int i) {
    if (i < 0 || i >= size()) ZoRaise(QStringLiteral("TCalArray.At"));
    return Ref(FData[static_cast<size_t>(i)]);
  }
  const T &At(int i) const {
    if (i < 0 || i >= size()) ZoRaise(QStringLiteral("TCalArray.At"));
    return Ref(FData[static_cast<size_t>(i)]);
  }
  bool InBounds(int i) const noexcept { return i >= 0 && i < size(); }

  iterator begin() noexcept { return iterator(FData.data()); }
  iterator end() noexcept { return iterator(FData.data() + FData.size()); }
  const_iterator begin() const noexcept { return const_iterator(FData.data()); }
  const_iterator end() const noexcept { return const_iterator(FData.data() + FData.size()); }

  friend bool operator==(const TCalArray &, const TCalArray &) = default;

private:
  std::vector<Cell> FData;
};

template <class T> using TWArray = TCalArray<T>;     // week of the cycle: NUM_W
template <class T> using TDArray = TCalArray<T>;     // day of the cycle: NUM_D
template <class T> using THArray = TCalArray<T>;     // period of the day: NUM_H
template <class T> using TJArray = TCalArray<T>;     // break between periods j, j+1: NUM_J
template <class T> using TSEGArray = TCalArray<T>;   // segment of the day: NUM_SEG
template <class T> using TSEGAArray = TCalArray<T>;  // segmenta of the day: NUM_SEGA
template <class T> using TXArray = TCalArray<T>;     // campus, in the task's campus order
template <class T> using T课路Array = TCalArray<T>;  // 课路 of a teaching progress group
template <class T> using T课头Array = TCalArray<T>;  // 课头 of a teaching progress group

// The counts a growable level is sized by.
enum class TCalCount : uint8_t { W, D, H, J, SEG, SEGA, X };

// Reads one count of the current task (its calendar, or its campus list for X). The
// task model installs it; the reader raises when there is no current task or calendar.
using TCalCountReader = int (*)(TCalCount);
void SetCalCountReader(TCalCountReader reader) noexcept;
// Raises "CreateArray" when no reader is installed.
int ReadCalCount(TCalCount c);

// Level descriptions: a growable level names its count; a fixed level its array.
template <TCalCount C>
struct TCalLevelDyn {
  static constexpr bool Fixed = false;
  static constexpr TCalCount Count = C;
  template <class T> using Of = TCalArray<T>;
};
using TCalLevelW = TCalLevelDyn<TCalCount::W>;
using TCalLevelD = TCalLevelDyn<TCalCount::D>;
using TCalLevelH = TCalLevelDyn<TCalCount::H>;
using TCalLevelJ = TCalLevelDyn<TCalCount::J>;
using TCalLevelSEG = TCalLevelDyn<TCalCount::SEG>;
using TCalLevelSEGA = TCalLevelDyn<TCalCount::SEGA>;
using TCalLevelX = TCalLevelDyn<TCalCount::X>;
struct TCalLevelK { static constexpr bool Fixed = true; template <class T> using Of = TKArray<T>; };
struct TCalLevelQ { static constexpr bool Fixed = true; template <class T> using Of = TQArray<T>; };
struct TCalLevelS { static constexpr bool Fixed = true; template <class T> using Of = TSArray<T>; };

namespace calendar_arrays_detail {
template <class T, class... L> struct Nest;
template <class T, class L0> struct Nest<T, L0> { using type = typename L0::template Of<T>; };
template <class T, class L0, class L1, class... R>
struct Nest<T, L0, L1, R...> {
  using type = typename L0::template Of<typename Nest<T, L1, R...>::type>;
};
template <class... L> struct LevelList {};
}  // namespace calendar_arrays_detail

// The generic methods of one shape, levels outermost first.
template <class... L>
struct TCalShape {
  static constexpr int NDyn = (0 + ... + (L::Fixed ? 0 : 1));
  template <class T> using Array = typename calendar_arrays_detail::Nest<T, L...>::type;
  using Counts = std::array<int, NDyn == 0 ? 1 : NDyn>;

  // The counts of the growable levels, outermost first, from the current task.
  static Counts CurrentCounts() {
    Counts c{};
    int k = 0;
    ((L::Fixed ? void() : void(c[k++] = ReadCalCount(CountOf<L>()))), ...);
    return c;
  }

  // Sizes every growable level from the current calendar; elements within the new
  // bounds are kept, new ones are zero.
  template <class T> static void CreateArray(Array<T> &A) { SizeLevels<T, L...>(A, CurrentCounts(), 0); }
  template <class T> requires(NDyn == 1) static void CreateArray(int c0, Array<T> &A) {
    SizeLevels<T, L...>(A, Counts{c0}, 0);
  }
  template <class T> requires(NDyn == 2) static void CreateArray(int c0, int c1, Array<T> &A) {
    SizeLevels<T, L...>(A, Counts{c0, c1}, 0);
  }
  template <class T> requires(NDyn == 3) static void CreateArray(int c0, int c1, int c2, Array<T> &A) {
    SizeLevels<T, L...>(A, Counts{c0, c1, c2}, 0);
  }

  template <class T> static Array<T> NewArray() {
    Array<T> A{};
    CreateArray<T>(A);
    return A;
  }
  template <class T> requires(NDyn == 1) static Array<T> NewArray(int c0) {
    Array<T> A{};
    CreateArray<T>(c0, A);
    return A;
  }
  template <class T> requires(NDyn == 2) static Array<T> NewArray(int c0, int c1) {
    Array<T> A{};
    CreateArray<T>(c0, c1, A);
    return A;
  }
  template <class T> requires(NDyn == 3) static Array<T> NewArray(int c0, int c1, int c2) {
    Array<T> A{};
    CreateArray<T>(c0, c1, c2, A);
    return A;
  }

  // Stores Value in every element, walking the counts the array is sized by. An array
  // whose bounds differ from those counts raises "FillArray" before anything is written.
  template <class T> static void FillArray(Array<T> &A, const T &Value) {
    FillChecked<T>(A, CurrentCounts(), Value);
  }
  template <class T> requires(NDyn == 1) static void FillArray(int c0, Array<T> &A, const T &Value) {
    FillChecked<T>(A, Counts{c0}, Value);
  }
  template <class T> requires(NDyn == 2)
  static void FillArray(int c0, int c1, Array<T> &A, const T &Value) {
    FillChecked<T>(A, Counts{c0, c1}, Value);
  }
  template <class T> requires(NDyn == 3)
  static void FillArray(int c0, int c1, int c2, Array<T> &A, const T &Value) {
    FillChecked<T>(A, Counts{c0, c1, c2}, Value);
  }

  template <class T> static Array<T> NewFilledArray(const T &Value) {
    Array<T> A = NewArray<T>();
    FillArray<T>(A, Value);
    return A;
  }

private:
  template <class Lv> static constexpr TCalCount CountOf() {
    if constexpr (Lv::Fixed) return TCalCount::W; else return Lv::Count;
  }

  template <class T, class L0, class... R, class A>
  static void SizeLevels(A &a, const Counts &c, int k) {
    if constexpr (!L0::Fixed) a.resize(c[k] < 0 ? 0 : c[k]);
    if constexpr (sizeof...(R) > 0) {
      const int next = L0::Fixed ? k : k + 1;
      for (auto &e : a) SizeLevels<T, R...>(e, c, next);
    }
  }

  template <class T, class L0, class... R, class A>
  static bool SizesMatch(const A &a, const Counts &c, int k) {
    if constexpr (!L0::Fixed) {
      if (a.size() != (c[k] < 0 ? 0 : c[k])) return false;
    }
    if constexpr (sizeof...(R) > 0) {
      const int next = L0::Fixed ? k : k + 1;
      for (const auto &e : a)
        if (!SizesMatch<T, R...>(e, c, next)) return false;
    }
    return true;
  }

  template <class T, class L0, class... R, class A>
  static void FillLevels(A &a, const T &Value) {
    for (auto &e : a) {
      if constexpr (sizeof...(R) > 0) FillLevels<T, R...>(e, Value); else e = Value;
    }
  }

  template <class T> static void FillChecked(Array<T> &A, const Counts &c, const T &Value) {
    if (!SizesMatch<T, L...>(A, c, 0)) ZoRaise(QStringLiteral("FillArray"));
    FillLevels<T, L...>(A, Value);
  }
};

using TCalShapeW = TCalShape<TCalLevelW>;
using TCalShapeD = TCalShape<TCalLevelD>;
using TCalShapeH = TCalShape<TCalLevelH>;
using TCalShapeJ = TCalShape<TCalLevelJ>;
using TCalShapeSEG = TCalShape<TCalLevelSEG>;
using TCalShapeSEGA = TCalShape<TCalLevelSEGA>;
using TCalShapeK = TCalShape<TCalLevelK>;
using TCalShapeQ = TCalShape<TCalLevelQ>;
using TCalShapeS = TCalShape<TCalLevelS>;
using TCalShapeWD = TCalShape<TCalLevelW, TCalLevelD>;
using TCalShapeWK = TCalShape<TCalLevelW, TCalLevelK>;
using TCalShapeWQ = TCalShape<TCalLevelW, TCalLevelQ>;
using TCalShapeWS = TCalShape<TCalLevelW, TCalLevelS>;
using TCalShapeWJ = TCalShape<TCalLevelW, TCalLevelJ>;
using TCalShapeWSEG = TCalShape<TCalLevelW, TCalLevelSEG>;
using TCalShapeWSEGA = TCalShape<TCalLevelW, TCalLevelSEGA>;
using TCalShapeWH = TCalShape<TCalLevelW, TCalLevelH>;
using TCalShapeDK = TCalShape<TCalLevelD, TCalLevelK>;
using TCalShapeDQ = TCalShape<TCalLevelD, TCalLevelQ>;
using TCalShapeDS = TCalShape<TCalLevelD, TCalLevelS>;
using TCalShapeDJ = TCalShape<TCalLevelD, TCalLevelJ>;
using TCalShapeDSEG = TCalShape<TCalLevelD, TCalLevelSEG>;
using TCalShapeDSEGA = TCalShape<TCalLevelD, TCalLevelSEGA>;
using TCalShapeDH = TCalShape<TCalLevelD, TCalLevelH>;
using TCalShapeWDK = TCalShape<TCalLevelW, TCalLevelD, TCalLevelK>;
using TCalShapeWDQ = TCalShape<TCalLevelW, TCalLevelD, TCalLevelQ>;
using TCalShapeWDS = TCalShape<TCalLevelW, TCalLevelD, TCalLevelS>;
using TCalShapeWDJ = TCalShape<TCalLevelW, TCalLevelD, TCalLevelJ>;
using TCalShapeWDSEG = TCalShape<TCalLevelW, TCalLevelD, TCalLevelSEG>;
using TCalShapeWDSEGA = TCalShape<TCalLevelW, TCalLevelD, TCalLevelSEGA>;
using TCalShapeWDH = TCalShape<TCalLevelW, TCalLevelD, TCalLevelH>;
using TCalShapeX = TCalShape<TCalLevelX>;

// The week shape, with the form that takes a list of values (used with reals): one value
// fills every week, two give week w the w-th value, none or more than two leave all 0.
struct TCalShapeWeek : TCalShapeW {
  using TCalShapeW::CreateArray;
  template <class T> static void CreateArray(int w, const std::vector<T> &values, TWArray<T> &A) {
    A.resize(w);
    for (int i = 0; i < A.size(); ++i) {
      if (values.size() == 1) A[i] = values[0];
      else if (values.size() == 2 && i < 2) A[i] = values[static_cast<size_t>(i)];
      else A[i] = T{};
    }
  }
  template <class T> static void CreateArray(const std::vector<T> &values, TWArray<T> &A) {
    CreateArray<T>(ReadCalCount(TCalCount::W), values, A);
  }
  // Walks the array's own length, whatever it was sized by.
  template <class T> static void FillArray(TWArray<T> &A, const T &Value) {
    for (auto &e : A) e = Value;
  }
  template <class T> static void FillArray(int, TWArray<T> &A, const T &Value) {
    for (auto &e : A) e = Value;
  }
  template <class T> static TWArray<T> NewFilledArray(const T &Value) {
    TWArray<T> A = NewArray<T>();
    FillArray<T>(A, Value);
    return A;
  }
};

// The period shape, with the form that takes a list of values (used with signed bytes):
// none leaves every period 0, one fills every period, exactly h values are copied in
// order; any other number raises "THour.CreateArray" with every period left 0.
struct TCalShapeHour : TCalShapeH {
  using TCalShapeH::CreateArray;
  template <class T> static void CreateArray(int h, const std::vector<T> &values, THArray<T> &A) {
    A.resize(h);
    for (auto &e : A) e = T{};
    const size_t n = values.size();
    if (n == 0) return;
    if (n == 1) {
      for (auto &e : A) e = values[0];
      return;
    }
    if (n != static_cast<size_t>(A.size())) ZoRaise(QStringLiteral("THour.CreateArray"));
    for (int i = 0; i < A.size(); ++i) A[i] = values[static_cast<size_t>(i)];
  }
  template <class T> static void CreateArray(const std::vector<T> &values, THArray<T> &A) {
    CreateArray<T>(ReadCalCount(TCalCount::H), values, A);
  }
};
