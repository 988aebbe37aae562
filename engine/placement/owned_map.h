#pragma once
// The small maps of the placement model: a handful of entries keyed by object, looked up
// linearly and enumerated in insertion order, so that what is built from them never
// depends on addresses.
#include <memory>
#include <utility>
#include <vector>

// Key -> owned value; values keep their address for the map's life.
template <class K, class V>
class TOwnedMap {
public:
  using Item = std::pair<K *, std::unique_ptr<V>>;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  V *Find(const K *k) const {
    for (const Item &i : FItems)
      if (i.first == k) return i.second.get();
    return nullptr;
  }
  bool Contains(const K *k) const { return Find(k) != nullptr; }
  // The value under k, made by make() when absent.
  template <class F>
  V &Ensure(K *k, F &&make) {
    if (V *v = Find(k)) return *v;
    FItems.emplace_back(k, make());
    return *FItems.back().second;
  }
  std::vector<K *> Keys() const {
    std::vector<K *> r;
    r.reserve(FItems.size());
    for (const Item &i : FItems) r.push_back(i.first);
    return r;
  }
  // Drops k's entry and frees its value; the other entries keep their order.
  void Remove(const K *k) {
    for (auto it = FItems.begin(); it != FItems.end(); ++it)
      if (it->first == k) {
        FItems.erase(it);
        return;
      }
  }
  void Clear() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<Item> FItems;
};

// Key -> list of T: the grouping maps of patterns and pieces.
template <class K, class T>
class TListMap {
public:
  using Item = std::pair<K *, std::vector<T>>;

  int Count() const { return static_cast<int>(FItems.size()); }
  bool IsEmpty() const { return FItems.empty(); }
  const std::vector<T> *Find(const K *k) const {
    for (const Item &i : FItems)
      if (i.first == k) return &i.second;
    return nullptr;
  }
  bool Contains(const K *k) const { return Find(k) != nullptr; }
  void Append(K *k, const T &v) {
    for (Item &i : FItems)
      if (i.first == k) {
        i.second.push_back(v);
        return;
      }
    FItems.emplace_back(k, std::vector<T>{v});
  }
  std::vector<K *> Keys() const {
    std::vector<K *> r;
    r.reserve(FItems.size());
    for (const Item &i : FItems) r.push_back(i.first);
    return r;
  }
  // Removes the first v from k's list and drops the key when its list empties; false
  // when k's list does not hold v.
  bool RemoveValue(const K *k, const T &v) {
    for (auto it = FItems.begin(); it != FItems.end(); ++it) {
      if (it->first != k) continue;
      for (auto x = it->second.begin(); x != it->second.end(); ++x)
        if (*x == v) {
          it->second.erase(x);
          if (it->second.empty()) FItems.erase(it);
          return true;
        }
      return false;
    }
    return false;
  }
  void Clear() { FItems.clear(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

private:
  std::vector<Item> FItems;
};
