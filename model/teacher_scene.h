#pragma once
// The overlay of a personal pre-arrangement cell with the cells of the groups of a class
// or teacher, shared by both scene builders. The subject and the objects merge apart:
// agreeing or empty group values keep the result, an empty result takes the group's,
// and a disagreement clears that part and stops merging it.
#include "engine/grids/prearr_grid.h"

class TPrearrOverlay {
public:
  explicit TPrearrOverlay(const TWDHValue &Own) : FResult(Own) {}

  void Merge(const TWDHValue &Group);
  // Both parts have met a disagreement: later groups change nothing.
  bool Done() const { return !FCourseOn && !FObjOn; }
  const TWDHValue &Result() const { return FResult; }

private:
  TWDHValue FResult;
  bool FCourseOn = true;
  bool FObjOn = true;
};
