#pragma once
// The engine's hand move as the timetable views use it: open it for one piece, read the
// prepared move of each target position, then execute one (complete) or drop them all
// (cancel). The views reach it through this interface so that the drag, its map and its
// drop are the same code whatever engine run sits behind it; tests install a recorder.
#include <vector>

#include "common/day_cell.h"
#include "common/enums.h"

class TBan;
class TParket;
class TPosite;
class TRes;
class TTeacher;
struct TDropCandidate;

// What a move touches, read before it runs.
struct THandMoveTouched {
  std::vector<TRes *> Reses;
  std::vector<TTeacher *> Teachers;
  std::vector<TBan *> Bans;
  std::vector<TDH> Disturbed;  // the viewed object's day-periods whose cells change
  std::vector<TParket *> Parters;  // the other pieces the move moves (or takes off)
  std::vector<TBrDH> DisturbedRows;  // master view: the disturbed cells of every row touched
};

class THandMove {
public:
  virtual ~THandMove() = default;
  // Prepares one move per usable position of the piece's shape other than its own, and
  // the take-off move when it is placed. False when no hand move can run now (the user
  // has been told why); nothing is then open.
  virtual bool Begin(TParket *Parket) = 0;
  // The prepared move to Posite (nil: the take-off move); fills every field but
  // HasPosite. False when there is none.
  virtual bool Candidate(TParket *Parket, TPosite *Posite, TDropCandidate &c) = 0;
  // The objects the move to Posite touches, and the disturbed day-periods of the viewed
  // class (ViewBan) or teacher (ViewTeacher).
  virtual THandMoveTouched Touched(TParket *Parket, TPosite *Posite, TBan *ViewBan, TTeacher *ViewTeacher) = 0;
  // The cells the move to Posite disturbs in every class (Dim 班) or teacher (Dim 师) it
  // touches, each by its object's position in the task's list (the master view's rows).
  virtual std::vector<TBrDH> DisturbedBrDHs(TParket *Parket, TPosite *Posite, TViewDim Dim) = 0;
  // Executes the move to Posite and ends the hand move.
  virtual void Complete(TParket *Parket, TPosite *Posite) = 0;
  virtual void Cancel(TParket *Parket) = 0;
};

// The hand move in use: the task's own unless another is installed.
THandMove *ActiveHandMove();
// Installs one (nil: the task's own again); returns the one installed before (nil for
// the task's own).
THandMove *SetActiveHandMove(THandMove *HandMove);

// Closes an open hand move when its scope is left without Complete or Cancel having been
// called: an exception or an aborted drag still ends the run exactly once.
class THandMoveScope {
public:
  THandMoveScope() = default;
  ~THandMoveScope();
  THandMoveScope(const THandMoveScope &) = delete;
  THandMoveScope &operator=(const THandMoveScope &) = delete;

  // Begins the hand move of the piece; when it began, the scope owns it from here.
  bool Begin(THandMove *HandMove, TParket *Parket);
  bool Open() const { return FHandMove != nullptr; }
  TParket *Parket() const { return FParket; }
  // Each ends the hand move; the scope no longer owns it, even when the call raises.
  void Complete(TPosite *Posite);
  void Cancel();

private:
  THandMove *FHandMove = nullptr;
  TParket *FParket = nullptr;
};
