#pragma once
// The shapes the rules' value formulas share. Each is a pure function of counts,
// limits, wanted numbers and settled ratios, small enough for the inner loops of the
// evaluation and delta trees: no allocation, no text, no task state. Violations are
// negative; 孬 is 0 when the requirement holds.
#include <QChar>
#include <cstdint>
#include <span>

#include "common/eval_values.h"

namespace rule_formula {

// Lessons at a blocked time: 好 = 1 − n, 孬 = −n.
inline TEVHaonao Blocked(int n) { return {1.0 - n, -static_cast<double>(n)}; }
// The difference of two Blocked values for a count change of Change.
inline TEVHaonao BlockedChange(int Change) {
  return {-static_cast<double>(Change), -static_cast<double>(Change)};
}

// More than one at the same time: n > 1 gives (2 − n, 1 − n).
inline TEVHaonao AtMostOne(int n) {
  if (n > 1) return {2.0 - n, 1.0 - n};
  return {1, 0};
}

// n above the limit L, judged as a share of L: 孬 = (L − n) / L, 好 = 1 + 孬. A limit of
// 0 or below has no share to take: the excess itself is the violation.
inline TEVHaonao OverRatio(double n, double L) {
  if (!(n > L)) return {1, 0};
  const double bad = (L - n) / (L > 0 ? L : 1.0);
  return {1 + bad, bad};
}

// n below the limit L on a day that has any: 孬 = (n − L) / L, 好 = 1 + 孬; no count at all
// is not judged (0, 0).
inline TEVHaonao UnderRatio(double n, double L) {
  if (n == 0) return {0, 0};
  if (!(n < L)) return {1, 0};
  const double bad = (n - L) / L;  // L > n > 0 here
  return {1 + bad, bad};
}

// n above the limit L, judged by the excess: 孬 = L − n, 好 = 1 + 孬.
inline TEVHaonao OverExcess(double n, double L) {
  if (!(n > L)) return {1, 0};
  return {1 + L - n, L - n};
}

// Lessons spread over j groups holding Total lessons: x = Total × (j − 1) / j as a 32-bit
// float, 好 = 1 − x, 孬 = −x; one group or none is no spread (1, 0).
inline TEVHaonao Spread(int j, int Total) {
  if (j <= 1) return {1, 0};
  const double x = static_cast<float>(static_cast<double>(Total) * (j - 1) / j);
  return {1 - x, -x};
}

// Spread over the groups with a non-zero count.
template <class T>
TEVHaonao SpreadOfNonZero(std::span<const T> counts) {
  int j = 0;
  int total = 0;
  for (const T c : counts) {
    if (c == 0) continue;
    ++j;
    total += c;
  }
  return Spread(j, total);
}

// Spread over the groups with a positive count.
template <class T>
TEVHaonao SpreadOfPositive(std::span<const T> counts) {
  int j = 0;
  int total = 0;
  for (const T c : counts) {
    if (c <= 0) continue;
    ++j;
    total += c;
  }
  return Spread(j, total);
}

// Evenness over the days by the fluctuation rate v against the threshold t and width w:
// v ≤ t rewards (t − v) / w; v > t gives 孬 = (t − v) / w and 好 = 1 + 孬, or 好 = 孬 when
// OneAdded is false. A settled ratio below 1 scales both.
TEVHaonao Evenness(float v, double t, double w, bool OneAdded, float SR);

// A count against a wanted number by the mode "≥", "≤" or "=", d = actual − wanted as a
// 32-bit float. Any other mode asks nothing: (1, 0).
TEVHaonao Distribution(QChar Mode, float Wanted, int Actual);

// More days (or half-days) with lessons than wanted. a days have lessons s; b are wanted.
// x = a − b > 0: e = Σs × x / a as a 32-bit float, 好 = 1 − e, 孬 = −e. Otherwise
// 好 = (1 − x) × SR, 孬 = 0.
TEVHaonao Surplus(int a, int b, std::span<const uint8_t> s, float SR);

// At least b wanted, a present, damped by the settled ratio: f = a − SR × b,
// 孬 = min(f, 0), 好 = 1 + f; both scaled by SR when it is below 1.
TEVHaonao Shortfall(int a, int b, float SR);

// The value scaled by SR when SR is below 1.
inline TEVHaonao Damped(TEVHaonao v, float SR) {
  if (SR < 1) v.Scale(SR);
  return v;
}

}  // namespace rule_formula
