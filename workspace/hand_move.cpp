/*
 * Keeps the program's current hand move and ends an open one exactly once through THandMoveScope.
 * The installed object is not owned here, so whoever installs it must keep it alive.
 */
#include "workspace/hand_move.h"

#include "workspace/engine_hand_move.h"

namespace hand_move {
TEngineHandMove GEngine;
THandMove *GInstalled = nullptr;
}  // namespace hand_move

THandMove *ActiveHandMove() { return hand_move::GInstalled ? hand_move::GInstalled : &hand_move::GEngine; }

THandMove *SetActiveHandMove(THandMove *HandMove) {
  THandMove *before = hand_move::GInstalled;
  hand_move::GInstalled = HandMove;
  return before;
}

THandMoveScope::~THandMoveScope() {
  if (!FHandMove) return;
  try {
    Cancel();
  } catch (...) {
    // A destructor must not throw; the run was already handed back to the engine.
  }
}

bool THandMoveScope::Begin(THandMove *HandMove, TParket *Parket) {
  // A scope holds one run at a time.
  if (FHandMove) Cancel();
  if (!HandMove->Begin(Parket)) return false;
  FHandMove = HandMove;
  FParket = Parket;
  return true;
}

// The fields are emptied before the call, so if it throws, the destructor finds nothing open and
// does not cancel again.
void THandMoveScope::Complete(TPosite *Posite) {
  THandMove *h = FHandMove;
  TParket *p = FParket;
  FHandMove = nullptr;
  FParket = nullptr;
  if (h) h->Complete(p, Posite);
}

void THandMoveScope::Cancel() {
  THandMove *h = FHandMove;
  TParket *p = FParket;
  FHandMove = nullptr;
  FParket = nullptr;
  if (h) h->Cancel(p);
}
