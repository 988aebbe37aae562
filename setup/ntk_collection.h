#pragma once
// The owning, name-keyed list under every collection of the new-task wizard model.
// Items register themselves from their constructors and unregister from their
// destructors, so adding is constructing an item and removing is freeing it; the list
// keeps insertion order unless an item is moved on purpose.
//
// Every misuse (a name already held, an index or item that is not there) raises an
// EZoFault named after the collection and the operation ("TNTKBans.Add").
#include <QHash>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

#include "common/zo_fault.h"

template <class T>
class TNTKCollection {
public:
  explicit TNTKCollection(QString routine) : FRoutine(std::move(routine)) {}
  TNTKCollection(const TNTKCollection &) = delete;
  TNTKCollection &operator=(const TNTKCollection &) = delete;
  // Frees the items from the last to the first.
  ~TNTKCollection() { Clear(); }

  int Count() const noexcept { return static_cast<int>(FItems.size()); }
  // Raises "<collection>.Items" outside 0..Count-1.
  T *Items(int i) const {
    if (i < 0 || i >= Count()) ZoRaise(FRoutine + u".Items");
    return FItems[static_cast<size_t>(i)];
  }
  int IndexOf(const T *item) const noexcept {
    for (size_t i = 0; i < FItems.size(); ++i)
      if (FItems[i] == item) return static_cast<int>(i);
    return -1;
  }
  bool Contains(const QString &name) const noexcept { return FNames_Item.contains(name); }
  // nullptr when no item has the name.
  T *Find(const QString &name) const noexcept { return FNames_Item.value(name, nullptr); }
  // Raises "<collection>.Get" when no item has the name.
  T *Get(const QString &name) const {
    T *item = Find(name);
    if (!item) ZoRaise(FRoutine + u".Get");
    return item;
  }
  // Frees an item of this collection; raises "<collection>.Remove" for any other. Looked
  // for from the back, as Unregister does: items leaving in reverse order of creation
  // (a class or teacher leaving its groups as the model is freed) cost no search.
  void Remove(T *item) {
    if (std::find(FItems.rbegin(), FItems.rend(), item) == FItems.rend()) ZoRaise(FRoutine + u".Remove");
    delete item;
  }
  void Clear() {
    while (!FItems.empty()) delete FItems.back();
  }

  typename std::vector<T *>::const_iterator begin() const noexcept { return FItems.begin(); }
  typename std::vector<T *>::const_iterator end() const noexcept { return FItems.end(); }
  const std::vector<T *> &List() const noexcept { return FItems; }
  const QString &RoutineName() const noexcept { return FRoutine; }

protected:
  // Raises "<collection>.Add" when the name is taken.
  void CheckNameFree(const QString &name) const {
    if (Contains(name)) ZoRaise(FRoutine + u".Add");
  }
  // Swaps the items at two valid positions.
  void Exchange(int i, int j) { std::swap(FItems[static_cast<size_t>(i)], FItems[static_cast<size_t>(j)]); }

private:
  friend T;
  void Register(T *item, const QString &name) {
    CheckNameFree(name);
    FItems.push_back(item);
    FNames_Item.insert(name, item);
  }
  void Unregister(T *item, const QString &name) {
    // From the back: whole collections are freed last item first.
    for (size_t i = FItems.size(); i-- > 0;) {
      if (FItems[i] == item) {
        FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(i));
        break;
      }
    }
    if (FNames_Item.value(name, nullptr) == item) FNames_Item.remove(name);
  }

  QString FRoutine;
  std::vector<T *> FItems;         // owning, in list order
  QHash<QString, T *> FNames_Item;  // name -> item of FItems
};
