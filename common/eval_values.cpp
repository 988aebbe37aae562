/*
 * Does the arithmetic, ranking and classification of evaluation values. A good/bad pair from one
 * rule is folded into a three-part sum, where the level passed along decides which part takes the
 * bad share. Totals and differences of totals are then ranked or turned into a brief or a trend.
 * Tests against zero are exact, without tolerance, so a rounding residue counts as a value.
 */
#include "common/eval_values.h"

#include <cmath>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

void TEVHaonao::SetValue(double v好, double v孬) {
  好 = v好;
  孬 = v孬;
}

void TEVHaonao::Plus(const TEVHaonao &vc, double Scaling) {
  好 += Scaling * vc.好;
  孬 += Scaling * vc.孬;
}

void TEVHaonao::Minus(const TEVHaonao &vc, double Scaling) {
  好 -= Scaling * vc.好;
  孬 -= Scaling * vc.孬;
}

void TEVHaonao::Scale(double Scaling) {
  好 *= Scaling;
  孬 *= Scaling;
}

TEVHaonao TEVHaonao::GetIV() const { return {-好, -孬}; }

bool TEVHaonao::Having() const { return 好 != 0 || 孬 != 0; }

// The level is looked at only once 孬 is non-zero, so a rule at another level passes as eqbOK while
// its 孬 is 0 and raises otherwise.
TEBrief TEVHaonao::CalcEBrief_NoParted(EType YOrRIfNao) const {
  if (孬 == 0) return TEBrief::eqbOK;
  switch (YOrRIfNao) {
    case EType::Y: return TEBrief::eqbOnly矬;
    case EType::R: return TEBrief::eqbOnly错;
    default: ZoRaise(u"TEVHaonao.CalcEBrief_NoParted"_s);
  }
}

// aYRCT is written only when the result is true. For example, 孬 = -2 at level Y gives YDown.
bool TEVHaonao::TryGetYRChangeTrend(EType YOrR, TEQ黄红变化趋势 &aYRCT) const {
  if (孬 == 0) return false;
  const bool up = 孬 > 0;
  switch (YOrR) {
    case EType::Y: aYRCT = up ? TEQ黄红变化趋势::YUp : TEQ黄红变化趋势::YDown; return true;
    case EType::R: aYRCT = up ? TEQ黄红变化趋势::RUp : TEQ黄红变化趋势::RDown; return true;
    default: ZoRaise(u"TEVHaonao.TryGetYRChangeTrend"_s);
  }
}

void TEVGeneral::SetValue(double c好, double c矬, double c错) {
  好 = c好;
  矬 = c矬;
  错 = c错;
}

void TEVGeneral::Plus(const TEVGeneral &vc) {
  好 += vc.好;
  矬 += vc.矬;
  错 += vc.错;
}

void TEVGeneral::Minus(const TEVGeneral &vc) {
  好 -= vc.好;
  矬 -= vc.矬;
  错 -= vc.错;
}

void TEVGeneral::Plus(const TEVGeneral &vc, double Scaling) {
  好 += Scaling * vc.好;
  矬 += Scaling * vc.矬;
  错 += Scaling * vc.错;
}

void TEVGeneral::Minus(const TEVGeneral &vc, double Scaling) {
  好 -= Scaling * vc.好;
  矬 -= Scaling * vc.矬;
  错 -= Scaling * vc.错;
}

// 好 is added whatever the level is. To take a node out again, Minus needs the same E, or 孬 leaves
// a different sum than it entered.
void TEVGeneral::Plus(const TEVHaonao &vc, EType E) {
  好 += vc.好;
  if (E == EType::Y)
    矬 += vc.孬;
  else if (E == EType::R)
    错 += vc.孬;
}

void TEVGeneral::Plus(const TEVHaonao &vc, double Scaling, EType E) {
  好 += Scaling * vc.好;
  if (E == EType::Y)
    矬 += Scaling * vc.孬;
  else if (E == EType::R)
    错 += Scaling * vc.孬;
}

void TEVGeneral::Minus(const TEVHaonao &vc, EType E) {
  好 -= vc.好;
  if (E == EType::Y)
    矬 -= vc.孬;
  else if (E == EType::R)
    错 -= vc.孬;
}

void TEVGeneral::Minus(const TEVHaonao &vc, double Scaling, EType E) {
  好 -= Scaling * vc.好;
  if (E == EType::Y)
    矬 -= Scaling * vc.孬;
  else if (E == EType::R)
    错 -= Scaling * vc.孬;
}

TDR TEVGeneral::CompareToValue(double c好, double c矬, double c错) const {
  // This has to precede the ranking: with 错 of 5 against 0 and a NaN in 好, the first difference
  // would already return 1. Swapping the sides of a NaN comparison still gives -1.
  if (std::isnan(好) || std::isnan(矬) || std::isnan(错) || std::isnan(c好) || std::isnan(c矬) ||
      std::isnan(c错))
    return -1;
  // A later part counts only when the earlier ones are equal: (好 100, 矬 -1, 错 0) against zeros
  // gives -1, however large 好 is.
  if (错 != c错) return 错 > c错 ? 1 : -1;
  if (矬 != c矬) return 矬 > c矬 ? 1 : -1;
  if (好 != c好) return 好 > c好 ? 1 : -1;
  return 0;
}

TDR TEVGeneral::CompareToAnother(const TEVGeneral &Another) const {
  return CompareToValue(Another.好, Another.矬, Another.错);
}

TDR TEVGeneral::DR() const { return CompareToValue(0, 0, 0); }

bool TEVGeneral::Having() const { return 好 != 0 || 矬 != 0 || 错 != 0; }

bool TEVGeneral::CheckYR() const { return 矬 < 0 || 错 < 0; }

TEBrief TEVGeneral::CalcEBrief_NoParted() const {
  if (矬 == 0 && 错 == 0) return TEBrief::eqbOK;
  if (矬 < 0 && 错 == 0) return TEBrief::eqbOnly矬;
  if (矬 == 0 && 错 < 0) return TEBrief::eqbOnly错;
  return TEBrief::eqbBoth矬错;
}

bool TEVGeneral::TryGetYRChangeTrend(TEQ黄红变化趋势 &aYRCT) const {
  using T = TEQ黄红变化趋势;
  // Once both-zero is ruled out, a part that is neither zero nor up must be down, so the branches
  // below test only for up. 矬 +1 with 错 -2 gives YUpRDown.
  const bool y0 = 矬 == 0, r0 = 错 == 0;
  const bool yUp = 矬 > 0, rUp = 错 > 0;
  if (y0 && r0) return false;
  if (r0)
    aYRCT = yUp ? T::YUp : T::YDown;
  else if (y0)
    aYRCT = rUp ? T::RUp : T::RDown;
  else if (yUp)
    aYRCT = rUp ? T::YUpRUp : T::YUpRDown;
  else
    aYRCT = rUp ? T::YDownRUp : T::YDownRDown;
  return true;
}
