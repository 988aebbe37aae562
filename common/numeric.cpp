#include "common/numeric.h"

int RoundHalfEven(double v) {
  // nearbyint follows the current rounding mode, which is round-to-nearest-even by default;
  // do it explicitly so a changed FPU mode cannot leak in.
  double fl = std::floor(v);
  double diff = v - fl;
  double r;
  if (diff > 0.5)
    r = fl + 1.0;
  else if (diff < 0.5)
    r = fl;
  else
    r = (std::fmod(fl, 2.0) == 0.0) ? fl : fl + 1.0;
  return static_cast<int>(r);
}
