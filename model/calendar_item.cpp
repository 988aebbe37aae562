/*
 * Stores the undo steps of calendar items and replays them on destruction.
 */
#include "model/calendar_item.h"

TCalItem::~TCalItem() {
  for (auto i = FEntries.size(); i-- > 0;) FEntries[i].Undo(FEntries[i].Where, FEntries[i].Self);
}

void TCalItem::Record(void *where, void *self, TUndo undo) {
  FEntries.push_back(TEntry{where, self, undo});
}

void TCalItem::EnterCount(uint8_t &counter) {
  // Recorded first, so a push_back that throws leaves the counter unchanged.
  Record(&counter, nullptr, &UndoCount);
  ++counter;
}

void TCalItem::UndoCount(void *where, void *) noexcept { --*static_cast<uint8_t *>(where); }
