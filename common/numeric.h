#pragma once
// Numeric conventions shared by the whole program.
#include <cmath>

// "To the nearest integer" everywhere means round half to even (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double v);

inline bool IsFloatFault(double v) { return std::isnan(v); }
