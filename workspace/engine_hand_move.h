#pragma once
// The hand move over the engine's candidate moves: each target's prepared move (TVari)
// read for the drop-target map, and what a move touches read for the refreshes after a
// drop. Opening, executing and dropping the run are the task's hand-move routines.
#include "workspace/hand_move.h"

class TVari;

class TVariHandMove : public THandMove {
public:
  bool Candidate(TParket *Parket, TPosite *Posite, TDropCandidate &c) override;
  THandMoveTouched Touched(TParket *Parket, TPosite *Posite, TBan *ViewBan, TTeacher *ViewTeacher) override;
  std::vector<TBrDH> DisturbedBrDHs(TParket *Parket, TPosite *Posite, TViewDim Dim) override;
  // What the map shows of one prepared move.
  static void ReadVari(TVari *Vari, TDropCandidate &c);
};

// The task's own hand move (TInst.SOWSingleManualBegin, …Complete, …Cancel on GInst):
// the one the views use unless a test installs another.
class TEngineHandMove : public TVariHandMove {
public:
  // Opens the scheduling scene first when it is closed (its checks tell what fails).
  bool Begin(TParket *Parket) override;
  void Complete(TParket *Parket, TPosite *Posite) override;
  void Cancel(TParket *Parket) override;
};
