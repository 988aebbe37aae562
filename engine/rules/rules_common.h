#pragma once
// What the rule classes share in their definitions: faults named after the rule's own
// routine ("TRU教师饭从容.GetTitle_Parted").
#include <QString>

#include "common/rule_base.h"
#include "common/zo_fault.h"

[[noreturn]] inline void RaiseRuleFault(const TRule &Rule, const QString &Routine) {
  ZoRaise(Rule.ClassName() + QLatin1Char('.') + Routine);
}

// A part index outside 0..Count-1 raises the routine's fault.
inline void CheckRulePart(const TRule &Rule, int PartIndex, int Count, const QString &Routine) {
  if (PartIndex < 0 || PartIndex >= Count) RaiseRuleFault(Rule, Routine);
}
