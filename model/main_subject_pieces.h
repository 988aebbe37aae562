#pragma once
// The combined pieces of the teachers' main subject that exist during one automatic
// run: built before it, dissolved after it (TInst::SOW自动排课前…组建 / …解散).
#include <vector>

#include "engine/engine_contract.h"

// One record per combined piece, in the order they were built; nil outside a run.
extern std::vector<TMBLSParketXInfo> *GMBLSParketXInfos;
// The combined patterns the build created (owned; patterns found already existing are
// not listed); nil outside a run.
extern std::vector<TPatt *> *GMBLSPattXs;
