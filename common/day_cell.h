#pragma once
// Cells of the day × period grid and inclusive period ranges.
#include <cstdint>

// A (day, period) cell; both 0-based.
struct TDH {
  int8_t d = 0;
  int8_t h = 0;

  static constexpr TDH Create(int d, int h) noexcept {
    return TDH{static_cast<int8_t>(d), static_cast<int8_t>(h)};
  }
  constexpr void SetValue(int vd, int vh) noexcept {
    d = static_cast<int8_t>(vd);
    h = static_cast<int8_t>(vh);
  }
  friend constexpr bool operator==(const TDH &, const TDH &) = default;  // op_Equality
};

// A cell of one class or teacher: Br is its position in the task's list.
struct TBrDH {
  int Br = 0;
  int D = 0;
  int H = 0;

  static constexpr TBrDH Create(int Br, int D, int H) noexcept { return TBrDH{Br, D, H}; }
  friend constexpr bool operator==(const TBrDH &, const TBrDH &) = default;
};

// Inclusive range of periods Start..Stop; empty when Stop = Start - 1.
struct TShortSection {
  int8_t Start = 0;
  int8_t Stop = 0;

  static constexpr TShortSection Create(int Start, int Stop) noexcept {
    return TShortSection{static_cast<int8_t>(Start), static_cast<int8_t>(Stop)};
  }
  constexpr void SetValue(int vStart, int vStop) noexcept {
    Start = static_cast<int8_t>(vStart);
    Stop = static_cast<int8_t>(vStop);
  }
  constexpr int CalcLength() const noexcept { return Stop - Start + 1; }
  friend constexpr bool operator==(const TShortSection &, const TShortSection &) = default;
};
