#pragma once
// A hand move over the engine's real candidate moves for the view tests: it mobilizes
// the piece and its figure's positions, asks one move per other position (and the
// take-off), executes the chosen one and ends the run, as the task's own hand move does.
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/vari.h"
#include "model/inst.h"
#include "workspace/engine_hand_move.h"

class TVariRunHandMove : public TVariHandMove {
public:
  TVariRunHandMove() { FBefore = SetActiveHandMove(this); }
  ~TVariRunHandMove() override {
    End();
    SetActiveHandMove(FBefore);
  }
  bool Begin(TParket *Parket) override {
    ++Begins;
    FParket = Parket;
    Parket->SOWMobilize();
    for (TPigure *f : std::vector<TPigure *>(GInst->FSOWMobilizedPigures)) f->SOWMobilizePosites();
    for (TPosite *p : Parket->FPatt->FPigure->GetPosites())
      if (p != Parket->FPosite) Parket->QuestVari(p);
    if (Parket->GetSettled()) Parket->QuestVari(nullptr);
    return true;
  }
  void Complete(TParket *Parket, TPosite *Posite) override {
    ++Completes;
    TVari *v = Parket->FindSOWVari(Posite);
    if (v) v->Execute();
    End();
  }
  void Cancel(TParket *) override {
    ++Cancels;
    End();
  }
  int Begins = 0, Completes = 0, Cancels = 0;

private:
  void End() {
    if (!FParket) return;
    TVari::FreeAll();
    for (TPigure *f : std::vector<TPigure *>(GInst->FSOWMobilizedPigures)) f->SOWDemobilizePosites();
    if (FParket->FSOWMobilized) FParket->SOWDemobilize();
    FParket = nullptr;
  }
  TParket *FParket = nullptr;
  THandMove *FBefore = nullptr;
};
