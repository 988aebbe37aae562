#pragma once
// Test helpers: a task that is current for the scope of a test, and timing records.
#include <QString>
#include <memory>
#include <vector>

#include "common/timaking.h"
#include "model/calendar.h"
#include "model/inst.h"

// Owns a new task, current while the guard lives; restores the task current before.
class TScopedTask {
public:
  TInst &Inst() { return *FInst; }

private:
  // Declared first: the task current before is restored after the new one is freed.
  TInstCurrentGuard FBefore{GInst};
  std::unique_ptr<TInst> FInst = std::make_unique<TInst>();
};

// The shape of a teaching cycle for tests. Every field has a default initializer, so a
// test names only what it changes: TCycle{.Days = 5}.
struct TCycle {
  int NXH = 1;
  int Days = 7;
  int M = 0, A = 4, P = 4, N = 0;
  TArrayEx<int8_t> Big{};
  QString FnsA{}, FnsP{};  // make-up half-days; empty: all regular
  QString WorkFns{};       // work and rest; empty: all working
  TArrayEx<int8_t> Good{}, Best{}, Disliked{};
};

inline TTimaking MakeTiming(const TCycle &c) {
  TTimaking t = TTimaking::Create(c.NXH, c.Days, {}, {});
  t.Decide一天节数MAPN(c.M, c.A, c.P, c.N);
  t.DecideDAP正补表By补课日次(c.FnsA.isEmpty() ? QString(c.Days, u'0') : c.FnsA,
                              c.FnsP.isEmpty() ? QString(c.Days, u'0') : c.FnsP);
  t.Decide大间(c.Big);
  if (c.WorkFns.isEmpty()) t.DecideDH作息表By公休时间({});
  else t.DecideDH作息表ByFNS(c.WorkFns);
  t.Decide好节次(c.Good);
  t.Decide最好节次(c.Best);
  t.FHIndexs师同嫌 = c.Disliked;
  return t;
}

// Builds the calendar of the current task (the task owns it).
inline TCalen *BuildCalendar(const TCycle &c) { return new TCalen(MakeTiming(c)); }
