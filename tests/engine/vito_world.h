#pragma once
// A generated school with random requirements and placements, its scene open, for the
// delta tree's tests; candidate moves made through the placement model (a piece taken
// off and put on elsewhere), and the changes a fresh evaluation would see.
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "common/eval_values.h"
#include "engine/hito/hit_fields.h"
#include "engine/vito/vito.h"
#include "tests/fixtures/school_fixture.h"

class TPosite;
class THITO;

struct TVitoMove {
  TParket *Parket = nullptr;
  TPosite *From = nullptr;  // nil: the piece waits
  TPosite *To = nullptr;    // nil: the move takes it off
  QType Q() const;
  std::vector<TVITMovedPiece> Pieces() const;
};

class TVitoWorld {
public:
  TVitoWorld(uint64_t seed, int weeks);
  // The task of a task file (.json or .jsz), its pieces placed at random (seed), its scene
  // open; Adjust runs on the task before the scene opens.
  TVitoWorld(const QString &FileName, uint64_t seed, const std::function<void(TInst &)> &Adjust = {});
  TInst &Inst() { return FTask.Inst(); }
  THITO &Tree();
  // A random move the placement model accepts: a placed piece to another position (most
  // often), a placed piece off, or a waiting piece on.
  TVitoMove RandomMove();
  // Carries the move out on the placement (not on the evaluation tree); Undo reverses it.
  static void Execute(const TVitoMove &m);
  static void Undo(const TVitoMove &m);

  TGenRandom Rnd;

private:
  TFixtureTask FTask;
};

// The rules the tree scores: all but 教师主科所教各班连上's nothing, which stays zero.
const std::vector<TRuleNo> &VitoRules();
// The root's change of rule r, coloured as THITO::RuleTotal colours the rule's total.
TEVGeneral VitoRuleChange(const TVITO &v, TRuleNo r);
// The evaluation root's total of rule r.
TEVGeneral VitoRuleTotal(const THITO &t, TRuleNo r);
// What the stations hand on to the root: the weighted sum of their totals.
TEVGeneral VitoTotal(const THITO &t);
// The fields of the stations and their items, and the root totals.
std::vector<THITField> VitoFields(const THITO &t);
// Compares a move's tree with the difference of two fresh evaluations, within 1e-9 of
// the magnitude of the values subtracted (the totals reach 1e8 with strong rules, and
// their own rounding is what limits the comparison): every rule of VitoRules and the
// total; false names the first difference.
bool VitoSameAsFresh(const TVITO &v, const THITO &before, const THITO &after, QString &diff);
// Whether a field is one of those.
bool VitoScoredField(const THITField &f);
// |a − b| ≤ tol × max(1, |a|, |b|) in every part.
bool VitoNear(const TEVGeneral &a, const TEVGeneral &b, double tol = 1e-9);
QString VitoText(const TEVGeneral &v);
