#pragma once
// The nodes of a move's delta tree (TVITO): the base of every delta node and of every
// station. A delta node shadows one evaluation node (its HIT) and holds only what the
// move would change there.
//
// Two parts of a change: the constant part depends on the move's own counts and fixed
// task data and is computed once; the variable part compares the evaluation node's
// current state with its state after the move and goes stale when another executed move
// changes that node. An executed move withdraws (DebuildMates) the variable parts that
// other cached trees hold on the nodes it touches; those trees recompute them lazily
// (ReBuild) before they are read again.
//
// Calling order for one tree: accumulation (PriACCUM with dr −1 at each moved piece's
// old start, then +1 at its new start), BuildInitially, reads (ReBuild first when
// Debuilded), and at most once DebuildMates, the pieces moved, Apply.
#include <algorithm>
#include <memory>
#include <vector>

#include "common/eval_values.h"
#include "common/node_pool.h"
#include "engine/engine_contract.h"

class THITEM;

class TVITEM {
public:
  // Links the node to its evaluation node (appended to vHIT->VITs). A station passes
  // nil as vVITStation and is its own station.
  TVITEM(TVITStation *vVITStation, THITEM *vHIT);
  // Unlinks the node from its evaluation node.
  virtual ~TVITEM();
  TVITEM(const TVITEM &) = delete;
  TVITEM &operator=(const TVITEM &) = delete;
  // Trees are built and freed for every candidate move.
  ZO_POOLED_NEW_DELETE

  virtual bool HasSelf恒常() const { return false; }
  virtual bool HasSelf无常() const { return true; }
  // Computes the constant part and adds it into the station's fields.
  virtual void BuildSelf恒常() {}
  // Computes the variable part and adds it into the station's fields.
  virtual void BuildSelf无常() {}
  // Takes the variable part out of the station's fields (with the strength and colour it
  // was added with) and zeroes it.
  virtual void UnbuildSelf无常() {}
  // Writes the node's own changes into its evaluation node.
  virtual void ApplySelf() {}
  virtual void Apply() { ApplySelf(); }
  virtual void BuildInitially();
  virtual void ReBuild();
  // Invalidates the variable parts other trees hold on the same evaluation node.
  virtual void DebuildMates() {}
  virtual bool Debuilded() const { return SelfDebuilded; }

  TVITStation *VITStation;
  THITEM *HIT;
  bool SelfDebuilded = false;

protected:
  // Item-level invalidation: every other valid delta item on HIT is marked invalid, its
  // variable part taken out of its station, and its station's count raised.
  void DebuildItemMates();

private:
  size_t FVITIndex = 0;  // position in HIT->VITs
};

class TVITStation : public TVITEM {
public:
  TVITStation(TVITStation *vVITParent, THITEM *vHIT);

  void Apply() override {}
  void BuildInitially() override {}
  void ReBuild() override {}
  void DebuildMates() override {}
  bool Debuilded() const override { return SelfDebuilded || CountOfSubDebuildeds > 0; }
  // Adds the station's total and rule changes, weighted, into its parent(s).
  virtual void IncParentEV() {}
  // Subtracts exactly what IncParentEV added.
  virtual void DecParentEV() {}

  TVITStation *VITParent;
  TEVGeneral EVTotalChange;
  // Invalid children: items of a station, stations of the root. An int: a station may
  // hold more invalid items than a byte counts.
  int CountOfSubDebuildeds = 0;

protected:
  // Station-level invalidation: every other valid delta station on HIT is taken out of
  // its parent, marked invalid and loses its variable part; its parent's count rises.
  void DebuildStationMates();
};

// A station's items of one kind: owned, in creation order, found by a linear search over
// the (short) list.
template <class T>
class TVITArray {
public:
  int Count() const { return static_cast<int>(FItems.size()); }
  T *operator[](int i) const { return FItems[static_cast<size_t>(i)].get(); }
  template <class Pred>
  T *Find(Pred match) const {
    for (const auto &p : FItems)
      if (match(*p)) return p.get();
    return nullptr;
  }
  T *Add(std::unique_ptr<T> item) {
    FItems.push_back(std::move(item));
    return FItems.back().get();
  }
  // Frees the items last first.
  void Clear() {
    while (!FItems.empty()) FItems.pop_back();
  }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  TPoolVector<std::unique_ptr<T>> FItems;
};

// Calls f on each item of the arrays, array by array in the given order.
template <class F, class... A>
void VITForEach(F &&f, A &...arrays) {
  (
      [&] {
        for (const auto &p : arrays) f(*p);
      }(),
      ...);
}
