#pragma once
// The common base of the calendar's item classes. An item enters itself into tables,
// lists, break-neighbour links and day counters when it is constructed; the base
// records every such entry and undoes them in reverse when the item is destroyed, so
// destroying an item can neither fail nor leave a dangling entry behind.
//
// Everything an item enters belongs to an item built before it (or to the calendar),
// and the calendar frees items in the reverse of the build order, so the recorded
// places are still alive when they are undone.
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

class TCalItem {
public:
  TCalItem() = default;
  TCalItem(const TCalItem &) = delete;
  TCalItem &operator=(const TCalItem &) = delete;
  virtual ~TCalItem();

protected:
  // slot := self; undone by setting it back to nil (if it still holds self).
  template <class X>
  void Enter(X *&slot, X *self) {
    Record(&slot, self, &UndoSlot<X>);
    slot = self;
  }
  // Appends self to list; undone by removing it.
  template <class X>
  void Enter(std::vector<X *> &list, X *self) {
    Record(&list, self, &UndoList<X>);
    list.push_back(self);
  }
  // Adds 1 to a counter; undone by subtracting 1.
  void EnterCount(uint8_t &counter);

private:
  using TUndo = void (*)(void *where, void *self) noexcept;
  struct TEntry {
    void *Where;
    void *Self;
    TUndo Undo;
  };
  void Record(void *where, void *self, TUndo undo);

  template <class X>
  static void UndoSlot(void *where, void *self) noexcept {
    X *&slot = *static_cast<X **>(where);
    if (slot == static_cast<X *>(self)) slot = nullptr;
  }
  template <class X>
  static void UndoList(void *where, void *self) noexcept {
    auto &list = *static_cast<std::vector<X *> *>(where);
    // Items leave in the reverse of their entry order: search from the back.
    for (auto i = list.size(); i-- > 0;) {
      if (list[i] == static_cast<X *>(self)) {
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        return;
      }
    }
  }
  static void UndoCount(void *where, void *self) noexcept;

  std::vector<TEntry> FEntries;  // in entry order
};

// Frees every item of a (nested) calendar table, last first. Each item's destructor
// clears its own slot, so the table ends all nil.
template <class A>
void FreeCalTable(A &table) noexcept {
  for (auto it = table.end(); it != table.begin();) {
    --it;
    if constexpr (std::is_pointer_v<std::remove_reference_t<decltype(*it)>>) {
      auto *item = *it;
      delete item;
    } else {
      FreeCalTable(*it);
    }
  }
}
