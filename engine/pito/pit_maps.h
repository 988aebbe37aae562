#pragma once
// The maps of the arrangement index. An index is built once when a scene opens and then
// only read, for every candidate move, so both maps keep their entries in one vector to
// walk and answer look-ups without hashing:
// - TPITDenseMap: keys are relative coordinates of one shape (week, period offset,
//   week-period, course nature); a slot vector indexed by the key's dense id points into
//   the entry vector;
// - TPITMap: keys are entities (a pattern touches a handful), found by a linear scan that
//   only the build uses.
// Iteration follows insertion order, except that removing a dense key moves the last
// entry into its place; consumers must not depend on the order.
#include <memory>
#include <utility>
#include <vector>

#include "common/enums.h"
#include "common/zo_fault.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"

// The dense id of a key; stride is the shape's run length (periods per week).
inline int PITId(const TWHour *k, int stride) { return k->Week->Index * stride + k->Hour->Index; }
inline int PITId(const THour *k, int) { return k->Index; }
inline int PITId(const TWeek *k, int) { return k->Index; }
inline int PITId(TKex k, int) { return static_cast<int>(k); }

// The entry a map value stands for: the value itself when it is a pointer, the owned
// object when it is a unique_ptr.
template <class T>
T *PITRaw(T *p) {
  return p;
}
template <class T>
T *PITRaw(const std::unique_ptr<T> &p) {
  return p.get();
}

template <class K, class V>
class TPITDenseMap {
public:
  struct TItem {
    K Key;
    V Value;
  };

  // size dense ids; stride as for PITId. Drops every entry.
  void Init(int size, int stride) {
    FStride = stride;
    FSlots.assign(static_cast<size_t>(size), -1);
    FItems.clear();
    FIds.clear();
  }

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  int IdOf(const K &k) const { return PITId(k, FStride); }

  V *FindId(int id) {
    const int s = Slot(id);
    return s < 0 ? nullptr : &FItems[static_cast<size_t>(s)].Value;
  }
  const V *FindId(int id) const {
    const int s = Slot(id);
    return s < 0 ? nullptr : &FItems[static_cast<size_t>(s)].Value;
  }
  V *Find(const K &k) { return FindId(IdOf(k)); }
  const V *Find(const K &k) const { return FindId(IdOf(k)); }
  bool Contains(const K &k) const { return Find(k) != nullptr; }
  // The entry under k, or nil.
  template <class VV = V>
  auto Get(const K &k) const -> decltype(PITRaw(std::declval<const VV &>())) {
    const V *v = Find(k);
    return v ? PITRaw(*v) : nullptr;
  }

  // Adds an absent key; a key already there or outside the map raises routine.
  V &Add(const K &k, V v, const QString &routine) {
    const int id = IdOf(k);
    if (id < 0 || id >= static_cast<int>(FSlots.size()) || FSlots[static_cast<size_t>(id)] >= 0)
      ZoRaise(routine);
    FSlots[static_cast<size_t>(id)] = static_cast<int>(FItems.size());
    FItems.push_back(TItem{k, std::move(v)});
    FIds.push_back(id);
    return FItems.back().Value;
  }
  // The value under k, made by make() when absent.
  template <class F>
  V &Ensure(const K &k, F &&make, const QString &routine) {
    if (V *v = Find(k)) return *v;
    return Add(k, make(), routine);
  }
  // False when k is absent.
  bool Remove(const K &k) {
    const int id = IdOf(k);
    const int s = Slot(id);
    if (s < 0) return false;
    const size_t last = FItems.size() - 1;
    if (static_cast<size_t>(s) != last) {
      FItems[static_cast<size_t>(s)] = std::move(FItems[last]);
      FIds[static_cast<size_t>(s)] = FIds[last];
      FSlots[static_cast<size_t>(FIds[static_cast<size_t>(s)])] = s;
    }
    FItems.pop_back();
    FIds.pop_back();
    FSlots[static_cast<size_t>(id)] = -1;
    return true;
  }
  void Clear() {
    for (int id : FIds) FSlots[static_cast<size_t>(id)] = -1;
    FItems.clear();
    FIds.clear();
  }

  auto begin() const { return FItems.cbegin(); }
  auto end() const { return FItems.cend(); }

private:
  int Slot(int id) const {
    if (id < 0 || id >= static_cast<int>(FSlots.size())) return -1;
    return FSlots[static_cast<size_t>(id)];
  }

  int FStride = 1;
  std::vector<int> FSlots;   // [dense id] -> position in FItems, -1 when absent
  std::vector<TItem> FItems;
  std::vector<int> FIds;     // [position] -> dense id
};

template <class K, class V>
class TPITMap {
public:
  struct TItem {
    K Key;
    V Value;
  };

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  V *Find(const K &k) {
    for (TItem &i : FItems)
      if (i.Key == k) return &i.Value;
    return nullptr;
  }
  const V *Find(const K &k) const {
    for (const TItem &i : FItems)
      if (i.Key == k) return &i.Value;
    return nullptr;
  }
  bool Contains(const K &k) const { return Find(k) != nullptr; }
  template <class VV = V>
  auto Get(const K &k) const -> decltype(PITRaw(std::declval<const VV &>())) {
    const V *v = Find(k);
    return v ? PITRaw(*v) : nullptr;
  }
  // The value under k, made by make() when absent.
  template <class F>
  V &Ensure(const K &k, F &&make) {
    if (V *v = Find(k)) return *v;
    FItems.push_back(TItem{k, make()});
    return FItems.back().Value;
  }
  std::vector<K> Keys() const {
    std::vector<K> r;
    r.reserve(FItems.size());
    for (const TItem &i : FItems) r.push_back(i.Key);
    return r;
  }
  void Clear() { FItems.clear(); }

  auto begin() const { return FItems.cbegin(); }
  auto end() const { return FItems.cend(); }

private:
  std::vector<TItem> FItems;
};

// Files a week-period entry of a class, teacher or venue in its week entry (under its
// offset) and its offset entry (under its week and in its week array): both two-way links
// of the entry. The week and offset entries are made before it.
template <class Entity, class WHourEntry>
void PITLinkWHour(Entity &entity, WHourEntry *self, const QString &routine) {
  self->PITWeek = entity.PITWeeks.Get(self->WHourur->Week);
  self->PITHourur = entity.PITHoururs.Get(self->WHourur->Hour);
  if (!self->PITWeek || !self->PITHourur) ZoRaise(routine);
  self->PITWeek->PITWHoururs.Add(self->WHourur->Hour, self, routine);
  self->PITHourur->PITWHoururs.Add(self->WHourur->Week, self, routine);
  self->PITHourur->WArray_PITWHourur[self->WHourur->Week->Index] = self;
}

// Files a lesson in the week, offset and week-period entries of a class, teacher or
// venue, in that order, making each on first use.
template <class Entity, class Lesson>
void PITAccumWeekHourWHour(Entity &entity, Lesson *Elean) {
  TWHour *X = Elean->WHour;
  auto *w = entity.PITWeeks.Get(X->Week);
  (w ? w : entity.AddPITWeek(X->Week))->PriACCUM(Elean);
  auto *h = entity.PITHoururs.Get(X->Hour);
  (h ? h : entity.AddPITHourur(X->Hour))->PriACCUM(Elean);
  auto *wh = entity.PITWHoururs.Get(X);
  (wh ? wh : entity.AddPITWHourur(X))->PriACCUM(Elean);
}
