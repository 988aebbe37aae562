#pragma once
// The influence wave after a move, summed afresh from the values per week-day (the
// evaluation node's plus the move's change) in the order and under the conditions in
// which the evaluation tree sums it, so that it equals what a fresh evaluation holds
// to the last bit. Adding a change wave to the node's wave would differ in rounding.
#include <vector>

#include "common/cycle_wave.h"

class THITO;

// Out is sized to the calendar when it is not. PositiveOnWorkDays: only positive values
// on days that are not wholly rest count (the class load); otherwise every non-zero value.
void VITWaveAfter(T周期影响波 &Out, const THITO &Root, std::span<const float> Base,
                  std::span<const float> Change, bool PositiveOnWorkDays);
