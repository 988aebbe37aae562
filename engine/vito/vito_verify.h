#pragma once
// The check that the incremental evaluation of an arrangement run equals evaluating from
// scratch, for `zotool arrange --verify` and the tests, run after each executed move:
// - the task's evaluation tree (THITO), field by field, against a tree built afresh over
//   the current timetable;
// - every delta tree cached with a live move of the run, unfolded and after ReBuild where
//   it was withdrawn, against a tree built afresh for the same move: the total change and
//   the change of every rule part;
// - while TVari keeps shadow trees, the same tree against its never-folded twin, bit for
//   bit: the totals and rule changes of the root and of every station.
// Values agree within |a − b| ≤ RelTol × max(1, |a|, |b|).
#include <QString>
#include <functional>

struct THITField;

struct TMoveVerifyOptions {
  double RelTol = 1e-6;
  // When set, only the evaluation-tree fields it accepts are compared.
  std::function<bool(const THITField &)> OnlyFields;
};

// True when everything agrees; otherwise false and Failure names the first difference.
// Needs an open scheduling scene; cached trees are rebuilt in place.
bool VerifyMoveConsistency(QString &Failure, const TMoveVerifyOptions &Options = {});
