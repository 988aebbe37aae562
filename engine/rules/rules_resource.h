#pragma once
// Rules of a venue: blocked times and capacity. Declarations are the catalogue's rows;
// the classes add their value formulas, pure functions of what the evaluation items count.
// Each class has exactly one object, made by the rule registry; its constructor also
// files it in the class's global, through which the evaluation and delta trees reach it.
#include <cstdint>

#include "common/eval_values.h"
#include "engine/engine_contract.h"
#include "engine/rules/rule_catalogue.h"

// No use of a venue at the day-periods blocked for it.
extern TRU资源指定日节不排 *GRU资源指定日节不排;
class TRU资源指定日节不排 final : public TCatalogueRule {
public:
  TRU资源指定日节不排() : TCatalogueRule(41) { GRU资源指定日节不排 = this; }
  ~TRU资源指定日节不排() override { Leave(GRU资源指定日节不排); }
  TEVHaonao CalcEV(int16_t RP用量) const;
  TEVHaonao CalcEVChange(int16_t RP用量Change) const;
};

// A venue's places used in one week-day-period, at most its capacity.
extern TRU资源单时用量不超限 *GRU资源单时用量不超限;
class TRU资源单时用量不超限 final : public TCatalogueRule {
public:
  TRU资源单时用量不超限() : TCatalogueRule(42) { GRU资源单时用量不超限 = this; }
  ~TRU资源单时用量不超限() override { Leave(GRU资源单时用量不超限); }
  TEVHaonao CalcEV(int16_t RP用量, int16_t RP容量) const;
};
