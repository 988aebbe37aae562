#pragma once
// Combined patterns (组合关联) and the hooks that keep pattern and piece indexes current
// while a plan item gains or loses a teacher, a venue or its subdivision. The operations
// are members of TPatt and TParket; this header gathers what their callers need.
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
