/*
 * Computes value pairs for the rule formulas that take more than a line, from their arguments
 * alone. Evenness and Shortfall pass their result through Damped, while Surplus applies the ratio
 * to its reward and leaves a violation undamped.
 */
#include "engine/rules/rule_formulas.h"

#include <algorithm>
#include <cmath>

namespace rule_formula {

TEVHaonao Evenness(float v, double t, double w, bool OneAdded, float SR) {
  TEVHaonao r;
  if (v <= t) {
    r = {(t - v) / w, 0};
  } else {
    const double bad = (t - v) / w;
    r = {OneAdded ? 1 + bad : bad, bad};
  }
  return Damped(r, SR);
}

TEVHaonao Distribution(QChar Mode, float Wanted, int Actual) {
  const float d = static_cast<float>(Actual) - Wanted;
  switch (Mode.unicode()) {
    case u'≥':
      if (d < 0) return {1.0 + d, d};
      return {1, 0};
    case u'≤':
      if (d > 0) return {1.0 - d, -static_cast<double>(d)};
      return {1, 0};
    case u'=':
      if (d != 0) return {1.0 - std::fabs(d), -std::fabs(static_cast<double>(d))};
      return {1, 0};
    default:
      return {1, 0};
  }
}

TEVHaonao Surplus(int a, int b, std::span<const uint8_t> s, float SR) {
  const int x = a - b;
  if (x > 0) {
    int sum = 0;
    for (const uint8_t c : s) sum += c;
    // With a = 3, b = 2 and s adding up to 7, e is 7 × 1 / 3, about 2.33, so the value is about
    // (−1.33, −2.33).
    const double e = static_cast<float>(static_cast<double>(sum) * x / a);  // a > x > 0
    return {1 - e, -e};
  }
  return {(1.0 - x) * SR, 0};
}

TEVHaonao Shortfall(int a, int b, float SR) {
  const double f = a - static_cast<double>(SR) * b;
  return Damped({1 + f, std::min(f, 0.0)}, SR);
}

}  // namespace rule_formula
