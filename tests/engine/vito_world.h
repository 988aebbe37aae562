#pragma once
// A generated school with random requirements and placements, its scene open, for the
// delta tree's tests; candidate moves made through the placement model (a piece taken
// off and put on elsewhere), and the changes a fresh evaluation would see.
#include <QString>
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

// The class-side and plan-item rules: those scored in class and plan-item stations.
const std::vector<TRuleNo> &VitoRules();
// The root's change of rule r, coloured as THITO::RuleTotal colours the rule's total.
TEVGeneral VitoRuleChange(const TVITO &v, TRuleNo r);
// What the classes hand on to the root for rule r, coloured as THITO::RuleTotal colours
// it (the root's total of an item rule also holds what teachers hand on).
TEVGeneral VitoClassRuleTotal(const THITO &t, TRuleNo r);
// What the classes hand on to the root: the weighted sum of their stations' totals.
TEVGeneral VitoClassTotal(const THITO &t);
// The fields of the class and plan-item stations and their items, and the root totals of
// the class rules.
std::vector<THITField> VitoFields(const THITO &t);
// Whether a field is one of those.
bool VitoClassSideField(const THITField &f);
// |a − b| ≤ tol × max(1, |a|, |b|) in every part.
bool VitoNear(const TEVGeneral &a, const TEVGeneral &b, double tol = 1e-9);
QString VitoText(const TEVGeneral &v);
