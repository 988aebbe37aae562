/*
 * Scores a venue's blocked-time use and its load against capacity by handing the caller's counts
 * to the shared formulas, keeping no state.
 */
#include "engine/rules/rules_resource.h"

#include "engine/rules/rule_formulas.h"

using namespace rule_formula;

TRU资源指定日节不排 *GRU资源指定日节不排 = nullptr;
TEVHaonao TRU资源指定日节不排::CalcEV(int16_t RP用量) const { return Blocked(RP用量); }
TEVHaonao TRU资源指定日节不排::CalcEVChange(int16_t RP用量Change) const {
  return BlockedChange(RP用量Change);
}

TRU资源单时用量不超限 *GRU资源单时用量不超限 = nullptr;
TEVHaonao TRU资源单时用量不超限::CalcEV(int16_t RP用量, int16_t RP容量) const {
  return OverRatio(RP用量, RP容量);
}
