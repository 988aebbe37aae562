#pragma once
// TMBLSParketXInfo: what the automatic run's teaching-group step notes of one combined
// piece: the run length of each class's lesson in it, the combined pattern and piece,
// and the plan items merged into it (item i holds periods i * ll12 .. i * ll12 + ll12 - 1).
#include <vector>

#include "common/enums.h"
#include "engine/engine_contract.h"

class TElem;

struct TMBLSParketXInfo {
  LL12Type ll12 = 1;  // 1 or 2
  TPatt *PattX = nullptr;
  TParket *ParketX = nullptr;
  std::vector<TElem *> Elems;

  // No pattern, no piece, no plan items.
  static TMBLSParketXInfo Create(LL12Type _ll12) { return TMBLSParketXInfo{_ll12, nullptr, nullptr, {}}; }
};
