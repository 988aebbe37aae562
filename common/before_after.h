#pragma once
// A value before and after a change: undo records and candidate moves keep their two
// sides in it.

template <class T>
struct TBeforeAfter {
  T Before{};
  T After{};
};
