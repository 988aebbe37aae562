// Hand moves of one piece (drag and drop in the timetable views) and the bulk take-off
// of pieces, on the same enlisting as the automatic run.
#include <QObject>
#include <algorithm>

#include "common/zo_fault.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/vari.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

TDR TInst::CalcPositeDR(const TPosite *Before, const TPosite *After) {
  if (!Before) return 1;
  if (!After) return -1;
  return 0;
}

void TInst::SOWDoOrRelease(const std::vector<TParket *> &Parkets, const std::function<void()> &f) {
  try {
    f();
  } catch (...) {
    try {
      SOWReleaseRun(Parkets);
    } catch (...) {
      // The first fault is the one to report.
    }
    throw;
  }
}

void TInst::SOWSingleManualBegin(TParket *Parket) {
  const QString routine = u"TInst.SOWSingleManualBegin"_s;
  if (!Parket) ZoRaise(routine);
  SOWCheckRunStart(routine);
  SOWDoOrRelease({Parket}, [&] {
    FSOW允许触动消极课子 = true;
    Parket->SOWMobilize();
    if (TPigure *pig = Parket->FPatt->FPigure) {
      pig->SOWMobilizePosites();
      for (TPosite *pos : pig->FSOWMobilizedPosites)
        if (pos != Parket->FPosite) Parket->QuestVari(pos);
    }
    if (Parket->GetSettled()) Parket->QuestVari(nullptr);
  });
}

void TInst::SOWSingleManualComplete(TParket *Parket, TPosite *TargetPosite) {
  const QString routine = u"TInst.SOWSingleManualComplete"_s;
  if (!Parket) ZoRaise(routine);
  const std::vector<TParket *> one{Parket};
  TVari *v = Parket->FSOWMobilized ? Parket->FindSOWVari(TargetPosite) : nullptr;
  // No move to that target (outside the shape's usable positions, the piece's own, or
  // off the timetable for a waiting piece): the hand move ends without moving.
  if (!v || !v->FIsPassable) {
    SOWReleaseRun(one);
    ZoRaise(routine);
  }
  SOWDoOrRelease(one, [v] { v->Execute(); });
  SOWReleaseRun(one);
}

void TInst::SOWSingleManualCancel(TParket *Parket) {
  if (!Parket) ZoRaise(u"TInst.SOWSingleManualCancel"_s);
  SOWReleaseRun({Parket});
}

void TInst::SOWUnSettles(QObject *, const std::vector<TParket *> &CalledParkets) {
  const QString routine = u"TInst.SOWUnSettles"_s;
  SOWCheckRunStart(routine);
  std::vector<TParket *> list;
  for (TParket *p : CalledParkets)
    if (p && !p->FFixed && p->GetSettled() && std::find(list.begin(), list.end(), p) == list.end())
      list.push_back(p);
  SOWDoOrRelease(list, [&] {
    for (TParket *p : list) p->SOWMobilize();
    for (TPigure *pig : std::vector<TPigure *>(FSOWMobilizedPigures)) pig->SOWMobilizePosites();
    for (TParket *p : list) {
      if (!p->GetSettled()) continue;  // already carried off by an earlier piece's move
      TVari *v = p->FindSOWVari(nullptr);
      if (!v) v = p->QuestVari(nullptr);
      v->Execute();
    }
  });
  SOWReleaseRun(list);
}
