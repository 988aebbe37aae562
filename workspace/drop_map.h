#pragma once
// The drop-target map of a lesson drag: what one target cell's prepared move says, and
// the colour and hint the cell shows for it. Pure functions, so the rules of the map are
// tested without an engine run.
#include <QString>

#include "common/eval_values.h"
#include "model/entity.h"

// One target of an open hand move, as the map reads it.
struct TDropCandidate {
  bool HasPosite = false;       // a position of the piece's shape starts Hur periods earlier
  bool HasMove = false;         // the hand move prepared a move to that position
  bool Passable = false;        // the move cuts no combined lesson
  bool StrictWorsened = false;  // the move worsens a rule part not flexible by hand
  QString StrictText;           // the violation texts of those rule parts
  TEVGeneral Change;            // the move's total change (violations negative)

  // The drop is allowed: the cells that accept it are exactly these.
  bool Accepts() const { return HasPosite && HasMove && Passable && !StrictWorsened; }
};

namespace drop_map {
inline constexpr TColor KRefused = 0xC0C0C0;    // clSilver
inline constexpr TColor KNotAdvised = 0x8080FF;  // red violations increase
inline constexpr TColor KAllowed = 0x00FFC6;     // only yellow violations increase
inline constexpr TColor KGood = 0x00FF00;        // clLime
}  // namespace drop_map

TColor DropTargetColor(const TDropCandidate &c);
// The first reason that applies: out of the day, no move, cut, strict rule, then the
// rating of the change.
QString DropHintText(const TDropCandidate &c);
