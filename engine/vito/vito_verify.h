#pragma once
// The check that the incremental evaluation of an arrangement run equals evaluating from
// scratch, for `zotool arrange --verify` and the tests. It never unfolds a folded tree:
// a withdrawn folded tree is checked where the run reads it, after the ReBuild that
// replays its withdrawals, so that the run under the check takes the path it takes
// without it.
// - VerifyMoveConsistency, after each executed move: the task's evaluation tree (THITO),
//   field by field, against a tree built afresh over the current timetable; and every
//   delta tree cached with a live move of the run, except a folded one that is
//   withdrawn, as it stands (an unfolded one rebuilt first when withdrawn, as a read
//   would), against a tree built afresh for the same move: the total change and the
//   change of every rule part.
// - VerifyTreeAsRead, where the run reads a move's tree (after its ReBuild): the tree is
//   valid and equals a tree built afresh for the move, the same way.
// While TVari keeps shadow trees, both also compare each tree with its never-folded twin
// bit for bit: the totals, rule changes and withdrawn marks of the root and of every
// station. Values agree within |a − b| ≤ RelTol × max(1, |a|, |b|).
#include <QString>
#include <functional>

struct THITField;
class TVari;

struct TMoveVerifyOptions {
  double RelTol = 1e-6;
  // When set, only the evaluation-tree fields it accepts are compared.
  std::function<bool(const THITField &)> OnlyFields;
};

// True when everything agrees; otherwise false and Failure names the first difference.
// Needs an open scheduling scene; cached trees that are not folded are rebuilt in place.
bool VerifyMoveConsistency(QString &Failure, const TMoveVerifyOptions &Options = {});
// The tree of Vari as a read finds it, and its twin rebuilt alongside; changes neither
// the tree nor whether it is folded.
bool VerifyTreeAsRead(TVari &Vari, QString &Failure, const TMoveVerifyOptions &Options = {});
