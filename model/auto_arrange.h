#pragma once
// The acceptance rule of one automatic try, apart so that it can be checked alone: the
// best candidates are taken when they place more lesson weight, or, placing none, when
// their evaluation change is a strict improvement (the first non-zero of red, yellow,
// good is positive).
#include "common/eval_values.h"

bool SOWAutoAccepts(float SWC, const TEVGeneral &Change);
