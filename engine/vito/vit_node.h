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
// Debuilded), and at most once DebuildMates, the pieces moved, Apply. A move's tree may
// fold between reads (see TVITStation): it then keeps a small part of its memory.
#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "common/eval_values.h"
#include "common/node_pool.h"
#include "common/zo_fault.h"
#include "engine/engine_contract.h"

class THITEM;

// Reads or writes, a word at a time, the values a node's variable part leaves in it.
class TVITStateIO {
public:
  // Writing into Out, which has room for Room words.
  TVITStateIO(uint64_t *Out, size_t Room) : FOut(Out), FEnd(Out + Room) {}
  explicit TVITStateIO(const uint64_t *In) : FIn(In) {}
  void operator()(double &v) { Word(std::bit_cast<uint64_t>(v), [&v](uint64_t w) { v = std::bit_cast<double>(w); }); }
  void operator()(int &v) {
    Word(static_cast<uint32_t>(v), [&v](uint64_t w) { v = static_cast<int>(static_cast<uint32_t>(w)); });
  }
  void operator()(TEVHaonao &v) {
    (*this)(v.好);
    (*this)(v.孬);
  }
  void operator()(TEVGeneral &v) {
    (*this)(v.好);
    (*this)(v.矬);
    (*this)(v.错);
  }
  // A list whose length the node's counts fix.
  template <class A>
  void operator()(std::vector<int, A> &v) {
    for (int &x : v) (*this)(x);
  }
  // The words written so far.
  size_t Written(const uint64_t *Out) const { return static_cast<size_t>(FOut - Out); }

private:
  template <class Load>
  void Word(uint64_t w, Load &&load) {
    if (!FOut) {
      load(*FIn++);
      return;
    }
    if (FOut == FEnd) ZoRaise(QStringLiteral("TVITStateIO"));
    *FOut++ = w;
  }
  uint64_t *FOut = nullptr;
  uint64_t *FEnd = nullptr;
  const uint64_t *FIn = nullptr;
};

// The withdrawable items of a folded station, in their build order: each one's
// evaluation node, whether it was withdrawn since the fold, and its variable values
// (words of all-zero bits left out). One word while empty.
class TVITFoldRecord {
public:
  TVITFoldRecord() = default;
  ~TVITFoldRecord() { Clear(); }
  TVITFoldRecord(const TVITFoldRecord &) = delete;
  TVITFoldRecord &operator=(const TVITFoldRecord &) = delete;

  // Appends an item's entry to Encoded.
  static void Encode(std::vector<uint64_t> &Encoded, const THITEM *Hit, std::span<const uint64_t> Words);
  // Takes the entries Encode appended.
  void Assign(std::span<const uint64_t> Encoded);
  void Clear();
  bool Empty() const { return FData == nullptr; }
  // The entry of the item on Hit, or -1.
  int Find(const THITEM *Hit) const;
  // (position in Hits, entry) of each entry on one of Hits that is not withdrawn yet, in
  // the entries' order.
  void FindAll(std::span<const THITEM *const> Hits, std::vector<std::pair<int, int>> &Found) const;
  bool Withdrawn(int Entry) const;
  void MarkWithdrawn(int Entry);

  // Reads the entries in order: each item's words, those the record left out zero.
  class TReader {
  public:
    explicit TReader(const TVITFoldRecord &r) : FAt(r.FData ? r.FData + 1 : nullptr) {}
    const THITEM *Hit() const;
    const uint64_t *Next();

  private:
    const uint64_t *FAt;
  };

private:
  static size_t EntryWords(const uint64_t *Entry);
  const uint64_t *EntryAt(int Entry) const;
  uint64_t *FData = nullptr;  // [total words][entries]
};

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
  // An item with a variable part: an executed move can withdraw it (its DebuildMates
  // withdraws the other trees' items on its evaluation node).
  virtual bool Withdrawable() const { return HasSelf无常(); }
  // The values the variable part leaves in the item, all that a withdrawal and the next
  // builds read, each passed to io in a fixed order; see folding (TVITStation).
  virtual void VarState(TVITStateIO &) {}
  // The withdrawal of this item as another tree's executed move makes it.
  void WithdrawAsMate();

  TVITStation *VITStation;
  THITEM *HIT;
  bool SelfDebuilded = false;

protected:
  // Item-level invalidation: every other valid delta item on HIT is marked invalid, its
  // variable part taken out of its station, and its station's count raised.
  void DebuildItemMates();
  // A node that stays off HIT->VITs: the scratch station of an unfolding station.
  struct TUnlinked {};
  TVITEM(TVITStation *vVITStation, THITEM *vHIT, TUnlinked);

private:
  static constexpr uint32_t KUnlinked = ~uint32_t(0);
  uint32_t FVITIndex = 0;  // position in HIT->VITs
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

  // The withdrawal of this station as another tree's executed move makes it.
  void WithdrawAsMate();

  // Folding. A folded station of a move's tree keeps, besides its own fields (the rule
  // changes packed), only a record of its withdrawable items: each one's evaluation node,
  // whether it was withdrawn, and the values its variable part left. The items are a
  // pure function of the move's pieces and of evaluation nodes that nothing changes
  // without withdrawing the item, so Unfold builds them again bit for bit, their
  // variable values taken from the record. A tree folds as a whole, its root packing its
  // fields too; the withdrawals executed moves make in a folded tree only set its flags
  // and are logged, and the tree replays them, in order, once it is unfolded to be read
  // (see TVITO).
  bool Folded() const { return FFolded; }
  void Fold();
  void Unfold();
  // A folded station's share of an executed move's withdrawals: the station itself, and
  // its items on the evaluation nodes Hits, withdrawn in that order.
  void DeferWithdrawal();
  void DeferItemWithdrawals(std::span<const THITEM *const> Hits);
  // The k-th withdrawable item, counted over the items in their build order.
  virtual TVITEM *WithdrawableItem(int) { return nullptr; }

protected:
  friend class TVITO;
  TVITStation(TVITStation *vVITParent, THITEM *vHIT, TUnlinked);
  virtual void FoldSelf() {}
  virtual void UnfoldSelf() {}
  // The root logs a withdrawal of one of its folded stations (Entry -1: the station).
  virtual void LogWithdrawal(TVITStation *, int) {}
  bool FFolded = false;
  uint16_t FRootIndex = 0;  // place among the root's stations, for the log
  TVITFoldRecord FRecord;

  // An executed move's withdrawals in the other trees, station-level first, then item by
  // item over the arrays in the given order (each item's DebuildMates).
  template <class... A>
  void DebuildMatesOf(A &...arrays) {
    thread_local std::vector<const THITEM *> hits;
    hits.clear();
    (
        [&] {
          for (TVITEM *p : arrays)
            if (p->Withdrawable()) hits.push_back(p->HIT);
        }(),
        ...);
    DebuildStationMates(hits);
    VITForEach([](TVITEM &i) { i.DebuildMates(); }, arrays...);
  }
  // Station-level invalidation: every other valid delta station on HIT is taken out of
  // its parent, marked invalid and loses its variable part; its parent's count rises. A
  // folded one logs that and, at once, the withdrawals of its items on ItemHits (the
  // evaluation nodes of this station's withdrawable items, in the order they withdraw).
  void DebuildStationMates(std::span<const THITEM *const> ItemHits);
};

// A station's items of one kind: owned, in creation order, found by a linear search over
// the (short) list. One word while empty: a folded station keeps many of them.
template <class T>
class TVITArray {
public:
  TVITArray() = default;
  ~TVITArray() { Release(); }
  TVITArray(const TVITArray &) = delete;
  TVITArray &operator=(const TVITArray &) = delete;

  int Count() const { return FBlock ? static_cast<int>(FBlock->Size) : 0; }
  T *operator[](int i) const { return FBlock->Items()[i]; }
  template <class Pred>
  T *Find(Pred match) const {
    for (T *p : *this)
      if (match(*p)) return p;
    return nullptr;
  }
  T *Add(std::unique_ptr<T> item) {
    if (!FBlock || FBlock->Size == FBlock->Cap) Grow();
    T *p = item.release();
    FBlock->Items()[FBlock->Size++] = p;
    return p;
  }
  // Frees the items last first.
  void Clear() {
    while (FBlock && FBlock->Size > 0) delete FBlock->Items()[--FBlock->Size];
  }
  // Frees the items and the list's memory.
  void Release() {
    Clear();
    if (FBlock) node_pool::Release(FBlock, Bytes(FBlock->Cap));
    FBlock = nullptr;
  }
  // Takes over the items of another station's list, in their order.
  void TakeAll(TVITArray &from, TVITStation *Owner) {
    Release();
    FBlock = from.FBlock;
    from.FBlock = nullptr;
    for (T *p : *this) p->VITStation = Owner;
  }
  T *const *begin() const { return FBlock ? FBlock->Items() : nullptr; }
  T *const *end() const { return FBlock ? FBlock->Items() + FBlock->Size : nullptr; }

private:
  // The item pointers follow the header.
  struct TBlock {
    uint32_t Size;
    uint32_t Cap;
    T **Items() { return reinterpret_cast<T **>(this + 1); }
  };
  static size_t Bytes(uint32_t Cap) { return sizeof(TBlock) + Cap * sizeof(T *); }
  void Grow() {
    const uint32_t cap = FBlock ? FBlock->Cap * 2 : 2;
    auto *b = static_cast<TBlock *>(node_pool::Allocate(Bytes(cap)));
    b->Size = 0;
    b->Cap = cap;
    if (FBlock) {
      std::copy(FBlock->Items(), FBlock->Items() + FBlock->Size, b->Items());
      b->Size = FBlock->Size;
      node_pool::Release(FBlock, Bytes(FBlock->Cap));
    }
    FBlock = b;
  }
  TBlock *FBlock = nullptr;
};

// The record of a folded station: its withdrawable items, in the order of the arrays.
template <class... A>
void VITRecordItems(TVITFoldRecord &Out, const A &...arrays) {
  thread_local std::vector<uint64_t> encoded;
  encoded.clear();
  uint64_t words[256];
  (
      [&] {
        for (TVITEM *p : arrays) {
          if (!p->Withdrawable()) continue;
          TVITStateIO io(words, std::size(words));
          p->VarState(io);
          TVITFoldRecord::Encode(encoded, p->HIT, std::span<const uint64_t>(words, io.Written(words)));
        }
      }(),
      ...);
  Out.Assign(encoded);
}

// Gives the items of an unfolded station, built again in the same order, their variable
// values from the record, which it then clears.
template <class... A>
void VITRestoreItems(TVITFoldRecord &In, A &...arrays) {
  TVITFoldRecord::TReader r(In);
  (
      [&] {
        for (TVITEM *p : arrays) {
          if (!p->Withdrawable()) continue;
          assert(r.Hit() == p->HIT);
          TVITStateIO io(r.Next());
          p->VarState(io);
        }
      }(),
      ...);
  In.Clear();
}

// Folds a station's items (a station class with WithItems): their record, then the items.
template <class S>
void VITFoldItems(S &Station, TVITFoldRecord &Record) {
  Station.WithItems([&Record](auto &...a) {
    VITRecordItems(Record, a...);
    (a.Release(), ...);
  });
}

// Builds an unfolding station's items again. Scratch, a scratch station of the same
// entity, counts the pieces through Count(Parket, Postime, dr) as the tree did and builds
// the items' constant parts; the items move into Station and take their variable values
// from Record. What Scratch itself summed is dropped: Station's fields stay.
template <class S, class C>
void VITUnfoldItems(S &Station, S &Scratch, TVITFoldRecord &Record, C &&Count) {
  Station.VITO()->ReplayPieces(Count);
  Scratch.WithItems([](auto &...a) { VITBuildConstant(a...); });
  Station.WithItems([&](auto &...mine) {
    Scratch.WithItems([&](auto &...theirs) { (mine.TakeAll(theirs, &Station), ...); });
    VITRestoreItems(Record, mine...);
  });
}

// The constant parts of items built again: what they add into their (scratch) station is
// dropped.
template <class... A>
void VITBuildConstant(A &...arrays) {
  VITForEach([](TVITEM &i) { i.BuildSelf恒常(); }, arrays...);
}

// The k-th withdrawable item of the arrays, in their order.
template <class... A>
TVITEM *VITWithdrawableAt(int k, const A &...arrays) {
  TVITEM *found = nullptr;
  (
      [&] {
        for (TVITEM *p : arrays)
          if (!found && p->Withdrawable() && k-- == 0) found = p;
      }(),
      ...);
  return found;
}

// Calls f on each item of the arrays, array by array in the given order.
template <class F, class... A>
void VITForEach(F &&f, A &...arrays) {
  (
      [&] {
        for (const auto &p : arrays) f(*p);
      }(),
      ...);
}
