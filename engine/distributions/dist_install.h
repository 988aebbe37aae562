#pragma once
// The installation shared by the three distribution requirements (TBist, TTist, TBistl).
// A requirement T that lists entities E (classes or teachers) keeps itself in:
//   E's entity list and entity grid (at every cell of its time map), for every listed E
//   that has at least one covered subject in its relation map (a concerned entity);
//   the list and grid of E's relation record of every covered subject (a concerned pair).
// Invariant: those are exactly the places that hold T, each once.
//
// A requirement class R provides TDistTraits<R>: the entity and relation record types,
// accessors of the four places, and the hooks OnPairInstalled/OnPairUninstalled (the
// inner slot of TBist). R itself provides Ents(), CheckCourseCovered() and FTimapDH.
#include <algorithm>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/day_period.h"
#include "model/entity.h"

class TCourse;

template <class R>
struct TDistTraits;

namespace dist {

template <class T>
bool Contains(const std::vector<T *> &list, const T *p) {
  return std::find(list.begin(), list.end(), p) != list.end();
}

template <class T>
void RemoveFirst(std::vector<T *> &list, const T *p) {
  auto it = std::find(list.begin(), list.end(), p);
  if (it != list.end()) list.erase(it);
}

template <class T>
void RemoveEvery(std::vector<T *> &list, const T *p) {
  list.erase(std::remove(list.begin(), list.end(), p), list.end());
}

// Per checked cell of the map, the grid's list there. A cell outside the grid raises
// "TCalArray.At": maps are sized by the calendar the grids were sized by.
template <class T, class F>
void ForMapCells(TDArray<THArray<std::vector<T *>>> &grid, const TTimapDH &map, F f) {
  for (const TDH &dh : map.CheckedDHs) f(grid.At(dh.d).At(dh.h));
}

template <class R>
struct Ops {
  using Tr = TDistTraits<R>;
  using Ent = typename Tr::Ent;
  using About = typename Tr::About;

  static About *FindAbout(Ent *e, const TCourse *c) {
    About *a = nullptr;
    e->FCourses_About.TryGetValue(c, a);
    return a;
  }

  static bool Listed(const R *t, const Ent *e) { return Contains(t->Ents(), e); }

  // The covered subjects of E's relation map, in map order.
  static std::vector<TCourse *> ConcernedCourses(const R *t, const Ent *e) {
    std::vector<TCourse *> r;
    for (const auto &kv : e->FCourses_About)
      if (t->CheckCourseCovered(kv.first)) r.push_back(kv.first);
    return r;
  }
  static int ConcernedCount(const R *t, const Ent *e) {
    int n = 0;
    for (const auto &kv : e->FCourses_About)
      if (t->CheckCourseCovered(kv.first)) ++n;
    return n;
  }
  static bool Concerned(const R *t, const Ent *e) {
    return Listed(t, e) && ConcernedCount(t, e) > 0;
  }
  static bool EntityInstalled(const R *t, Ent *e) { return Contains(Tr::EntList(e), t); }
  static bool PairInstalled(const R *t, About *a) { return Contains(Tr::PairList(a), t); }

  static void InstallEntity(R *t, Ent *e) {
    Tr::EntList(e).push_back(t);
    ForMapCells(Tr::EntGrid(e), t->FTimapDH, [t](std::vector<R *> &l) { l.push_back(t); });
  }
  static void UninstallEntity(R *t, Ent *e) {
    RemoveFirst(Tr::EntList(e), t);
    ForMapCells(Tr::EntGrid(e), t->FTimapDH, [t](std::vector<R *> &l) { RemoveFirst(l, t); });
  }
  static void InstallPair(R *t, About *a) {
    Tr::PairList(a).push_back(t);
    ForMapCells(Tr::PairGrid(a), t->FTimapDH, [t](std::vector<R *> &l) { l.push_back(t); });
    Tr::OnPairInstalled(t, a);
  }
  static void UninstallPair(R *t, About *a) {
    RemoveFirst(Tr::PairList(a), t);
    ForMapCells(Tr::PairGrid(a), t->FTimapDH, [t](std::vector<R *> &l) { RemoveFirst(l, t); });
    Tr::OnPairUninstalled(t, a);
  }
  static void InstallPair(R *t, Ent *e, const TCourse *c) {
    if (About *a = FindAbout(e, c)) InstallPair(t, a);
  }
  static void UninstallPair(R *t, Ent *e, const TCourse *c) {
    if (About *a = FindAbout(e, c)) UninstallPair(t, a);
  }

  // Entity level, then every concerned subject in relation-map order.
  static void InstallFull(R *t, Ent *e) {
    InstallEntity(t, e);
    for (TCourse *c : ConcernedCourses(t, e)) InstallPair(t, e, c);
  }
  // Every concerned pair, then the entity level.
  static void UninstallFull(R *t, Ent *e) {
    for (TCourse *c : ConcernedCourses(t, e)) UninstallPair(t, e, c);
    UninstallEntity(t, e);
  }
  static void InstallIfConcerned(R *t, Ent *e) {
    if (Concerned(t, e)) InstallFull(t, e);
  }
  static void UninstallIfConcerned(R *t, Ent *e) {
    if (Concerned(t, e)) UninstallFull(t, e);
  }

  // Takes t out of every place of E, whatever the invariant says: the teardown of a
  // requirement must leave no pointer to it behind, whatever state the places are in.
  static void Purge(R *t, Ent *e) {
    for (auto &kv : e->FCourses_About) {
      About *a = kv.second;
      RemoveEvery(Tr::PairList(a), t);
      ForMapCells(Tr::PairGrid(a), t->FTimapDH, [t](std::vector<R *> &l) { RemoveEvery(l, t); });
      Tr::OnPairUninstalled(t, a);
    }
    RemoveEvery(Tr::EntList(e), t);
    ForMapCells(Tr::EntGrid(e), t->FTimapDH, [t](std::vector<R *> &l) { RemoveEvery(l, t); });
  }

  // A cell of the map is being toggled: takes t out of (before) or puts it into (after)
  // that cell's list of every place where t is installed.
  static void CellOut(R *t, TDH dh) {
    for (Ent *e : t->Ents()) {
      if (!EntityInstalled(t, e)) continue;
      RemoveFirst(Tr::EntGrid(e).At(dh.d).At(dh.h), t);
      for (TCourse *c : ConcernedCourses(t, e))
        if (About *a = FindAbout(e, c)) RemoveFirst(Tr::PairGrid(a).At(dh.d).At(dh.h), t);
    }
  }
  static void CellIn(R *t, TDH dh) {
    for (Ent *e : t->Ents()) {
      if (!EntityInstalled(t, e)) continue;
      Tr::EntGrid(e).At(dh.d).At(dh.h).push_back(t);
      for (TCourse *c : ConcernedCourses(t, e))
        if (About *a = FindAbout(e, c)) Tr::PairGrid(a).At(dh.d).At(dh.h).push_back(t);
    }
  }

  // Subject limit switched on (with an empty subject list): nothing stays installed.
  static void UninstallAll(R *t) {
    for (Ent *e : t->Ents()) UninstallIfConcerned(t, e);
  }
  // Subject limit switched off: every concerned entity gets what it lacks.
  static void InstallMissing(R *t) {
    for (Ent *e : t->Ents()) {
      if (!Concerned(t, e)) continue;
      if (!EntityInstalled(t, e)) InstallEntity(t, e);
      for (TCourse *c : ConcernedCourses(t, e))
        if (About *a = FindAbout(e, c); a && !PairInstalled(t, a)) InstallPair(t, a);
    }
  }
};

}  // namespace dist
