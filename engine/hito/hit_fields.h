#pragma once
// Every value an evaluation tree holds, node by node in a fixed order: counters, derived
// values and rule values. Two trees built over the same task list their fields in the
// same order, so a check can compare a tree kept current by moves with one built from
// scratch, field by field, and name the first that differs.
#include <QString>
#include <vector>

#include "engine/hito/hit_node.h"

class THITO;

struct THITField {
  const THITEM *Node = nullptr;  // nil for the root's totals
  const char *Name = "";         // the field, and for a value's part ".好" and the like
  double Value = 0;
  bool Exact = false;  // an object reference or count compared exactly
};

std::vector<THITField> CollectHITFields(const THITO &HITO);

// True when both lists hold the same fields with values equal within the relative
// tolerance (|a − b| ≤ tol × max(1, |a|, |b|); exact fields exactly); otherwise false and a line naming the
// first difference: the node's title, the field and both values. The titles are read from
// b's nodes, which must still exist; a's may be gone.
bool CompareHITFields(const std::vector<THITField> &a, const std::vector<THITField> &b, double tol,
                      QString &difference);
