/*
 * Stands in as the active hand move while a test drags a piece, either answering from tables or
 * leaving the work to the engine's own hand move. Both classes install themselves on construction
 * and put the former hand move back on destruction, so nested ones must go in reverse order of
 * creation. In the fake, a drag runs from Begin, which sets Open, to Complete or Cancel, which
 * clears it; what is asked in between leaves the piece where it is.
 */
#pragma once
// A hand move for the view tests: it moves the piece with the placement model's own
// put-on and take-off, rates each target from a table the test fills, and counts the
// calls so that a test sees every drag end with exactly one Complete or Cancel.
#include <functional>
#include <map>
#include <stdexcept>

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar_products.h"
#include "model/teacher.h"
#include "workspace/drop_map.h"
#include "workspace/engine_hand_move.h"
#include "workspace/hand_move.h"

class TFakeHandMove : public THandMove {
public:
  TFakeHandMove() { FBefore = SetActiveHandMove(this); }
  ~TFakeHandMove() override { SetActiveHandMove(FBefore); }

  bool Begin(TParket *Parket) override {
    ++Begins;
    Open = Parket;
    return true;
  }
  bool Candidate(TParket *Parket, TPosite *Posite, TDropCandidate &c) override {
    // A null target means taking the piece off, which is offered only while it is settled.
    if (!Posite) {
      c.Passable = Parket->GetSettled();
      return Parket->GetSettled();
    }
    if (Posite == Parket->FPosite) return false;
    c.Passable = true;
    // Cells held by the dragged piece itself do not block, so a target overlapping its present
    // place stays passable.
    for (const auto &[cell, bell] : Posite->FBellites_Bell)
      if (cell->FBellet && cell->FBellet->FParket != Parket) c.Passable = false;
    if (auto it = Changes.find(Posite); it != Changes.end()) c.Change = it->second;
    // An entry alone marks the target as worsened, even when its text is empty.
    if (auto it = Strict.find(Posite); it != Strict.end()) {
      c.StrictWorsened = true;
      c.StrictText = it->second;
    }
    return true;
  }
  THandMoveTouched Touched(TParket *Parket, TPosite *Posite, TBan *, TTeacher *) override {
    if (ThrowInTouched) throw std::runtime_error("touched");
    THandMoveTouched t;
    t.Teachers = Parket->GetTeachers();
    t.Bans = Parket->GetBans();
    t.Reses = Parket->GetReses();
    // A cell in both the old and the new position is listed twice.
    for (TPosite *p : {Parket->FPosite, Posite})
      if (p)
        for (const auto &[cell, bell] : p->FBellites_Bell) t.Disturbed.push_back(cell->FDHour->GetDH());
    return t;
  }
  std::vector<TBrDH> DisturbedBrDHs(TParket *Parket, TPosite *Posite, TViewDim Dim) override {
    std::vector<TBrDH> r;
    for (TPosite *p : {Parket->FPosite, Posite}) {
      if (!p) continue;
      for (const auto &[cell, bell] : p->FBellites_Bell) {
        const TDH dh = cell->FDHour->GetDH();
        // Two cells and two teachers give two entries for 班, four otherwise.
        if (Dim == TDim::班) r.push_back(TBrDH::Create(cell->FBan->Index(), dh.d, dh.h));
        else
          for (TTeacher *t : Parket->GetTeachers()) r.push_back(TBrDH::Create(t->Index(), dh.d, dh.h));
      }
    }
    return r;
  }
  void Complete(TParket *Parket, TPosite *Posite) override {
    // Counted and closed before the throw, so a failing Complete still ends the drag, with the
    // piece unmoved.
    ++Completes;
    Open = nullptr;
    if (ThrowInComplete) throw std::runtime_error("complete");
    if (Parket->GetSettled()) Parket->TakeOff();
    if (Posite) Parket->PutOn(Posite);
  }
  void Cancel(TParket *) override {
    ++Cancels;
    Open = nullptr;
  }

  int Begins = 0, Completes = 0, Cancels = 0;
  TParket *Open = nullptr;
  bool ThrowInTouched = false;
  bool ThrowInComplete = false;
  std::map<TPosite *, TEVGeneral> Changes;
  std::map<TPosite *, QString> Strict;

private:
  THandMove *FBefore = nullptr;
};

// The task's own hand move, installed for a test, counting its calls.
class TCountingEngineHandMove : public TEngineHandMove {
public:
  TCountingEngineHandMove() { FBefore = SetActiveHandMove(this); }
  ~TCountingEngineHandMove() override { SetActiveHandMove(FBefore); }
  // The count goes up before the engine runs, so a call that throws is counted too.
  bool Begin(TParket *P) override { return ++Begins, TEngineHandMove::Begin(P); }
  void Complete(TParket *P, TPosite *T) override { ++Completes, TEngineHandMove::Complete(P, T); }
  void Cancel(TParket *P) override { ++Cancels, TEngineHandMove::Cancel(P); }
  int Begins = 0, Completes = 0, Cancels = 0;

private:
  THandMove *FBefore = nullptr;
};
