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
  // What the map shows of one prepared move.
  static void ReadVari(TVari *Vari, TDropCandidate &c);
};
