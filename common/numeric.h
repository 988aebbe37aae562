#pragma once
// Numeric conventions shared by the whole program.
#include <cmath>

#include <QString>

// "To the nearest integer" everywhere means round half to even (2.5 -> 2, 3.5 -> 4).
int RoundHalfEven(double v);

inline bool IsFloatFault(double v) { return std::isnan(v); }

// Numbers shown to the user: the shortest general decimal with up to 15 significant digits
// and "." as decimal point (3, 2.5, 0.125). A single-precision value is shown as the double
// it widens to, so 0.1f reads "0.100000001490116".
inline QString NumberText(double v) { return QString::number(v, 'g', 15); }
