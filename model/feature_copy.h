#pragma once
// Result records of copying the weekly counts and runs of one plan item onto another:
// per lesson kind (and run length 2..4) and week, whether that cell was copied (or
// needed no change) and, when it was refused, the refusal text.
#include <QString>

#include "common/calendar_arrays.h"
#include "common/enums.h"

template <class T1, class T2>
struct TF2 {
  T1 Field1{};
  T2 Field2{};

  static TF2 Create(const T1 &_Field1, const T2 &_Field2) { return TF2{_Field1, _Field2}; }
  void SetValue(const T1 &_Field1, const T2 &_Field2) {
    Field1 = _Field1;
    Field2 = _Field2;
  }
};

// One slot per run length 2..4.
template <class T> using TMLLLArray = TRangeArray<int, T, 2, 4>;

using TCopyCell成败 = TF2<bool, QString>;
using TQWArray成败 = TQArray<TWArray<TCopyCell成败>>;   // [Q][w]
using TMLLLQWArray成败 = TMLLLArray<TQWArray成败>;      // [run length][Q][w]
