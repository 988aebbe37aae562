/*
 * Hands out a limited number of turns and queues callers when none is free. Take grants, queues or
 * refuses; the returned pointer's deleter calls Give, which passes the turn straight to a waiter
 * or frees it. One mutex guards the queue and both count maps, which must change together.
 */
#include "service/fair_turns.h"

#include <algorithm>
#include <chrono>

TFairTurns::TFairTurns(int turns, int waiters, int waitMs, std::function<void()> idle)
    : FTurns(std::max(1, turns)),
      FWaiters(std::max(0, waiters)),
      FWaitMs(std::max(0, waitMs)),
      FIdle(std::move(idle)) {}

// The largest single count, not the sum: keys in 2 and 5 calls give 5. Without keys it is 0.
int TFairTurns::Most(const std::map<std::string, int> &count, const std::vector<std::string> &keys) const {
  int most = 0;
  for (const std::string &k : keys) {
    const auto it = count.find(k);
    if (it != count.end()) most = std::max(most, it->second);
  }
  return most;
}

// Keys that fall to zero are erased, so the maps hold only keys in use.
void TFairTurns::Count(std::map<std::string, int> &count, const std::vector<std::string> &keys, int by) {
  for (const std::string &k : keys)
    if ((count[k] += by) <= 0) count.erase(k);
}

TFairTurns::TTurn TFairTurns::Take(std::vector<std::string> keys) {
  // Duplicates go too, or one call would count twice for the same key.
  std::erase(keys, std::string());
  std::sort(keys.begin(), keys.end());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::unique_lock<std::mutex> guard(FLock);
  // The deleter captures this, so the object must outlive its turns. It also locks FLock, so a
  // turn is built only after unlocking.
  const auto turn = [this](std::vector<std::string> held) {
    return TTurn(new std::vector<std::string>(std::move(held)), [this](const std::vector<std::string> *k) {
      Give(*k);
      delete k;
    });
  };
  if (FRunning < FTurns && FWaiting.empty()) {
    ++FRunning;
    Count(FHeld, keys, 1);
    Count(FInside, keys, 1);
    guard.unlock();
    return turn(std::move(keys));
  }
  if (static_cast<int>(FWaiting.size()) >= FWaiters) {
    // The newest of the waiters whose keys are in the most calls gives way, if theirs
    // are in at least two more than the newcomer's.
    const int mine = Most(FInside, keys);
    auto victim = FWaiting.end();
    // With mine at 1 and waiters at 3, 3 and 2, the second 3 is dropped; a best of 2 falls short
    // of 3 and the newcomer is refused.
    int most = mine + 1;
    for (auto it = FWaiting.begin(); it != FWaiting.end(); ++it) {
      const int theirs = Most(FInside, *(*it)->Keys);
      if (theirs >= most) {
        most = theirs;
        victim = it;
      }
    }
    if (victim == FWaiting.end() || most < mine + 2) return {};
    (*victim)->Dropped = true;
    Count(FInside, *(*victim)->Keys, -1);
    FWaiting.erase(victim);
    FChanged.notify_all();
  }
  // The queue points into this stack frame, so the entry must be off the list before Take returns.
  TWaiter me{&keys};
  FWaiting.push_back(&me);
  Count(FInside, keys, 1);
  FChanged.wait_for(guard, std::chrono::milliseconds(FWaitMs), [&] { return me.Granted || me.Dropped; });
  if (me.Granted) {
    guard.unlock();
    return turn(std::move(keys));
  }
  // Timed out: neither Give nor a newcomer has removed the entry, so it is done here.
  if (!me.Dropped) {
    FWaiting.remove(&me);
    Count(FInside, keys, -1);
  }
  return {};
}

int TFairTurns::Waiting() const {
  std::lock_guard<std::mutex> guard(FLock);
  return static_cast<int>(FWaiting.size());
}

void TFairTurns::Give(const std::vector<std::string> &keys) {
  bool last;
  {
    std::lock_guard<std::mutex> guard(FLock);
    TWaiter *w = nullptr;
    if (!FWaiting.empty()) {
      // The waiter whose keys hold the fewest turns, the oldest among equals; the turn
      // given back still counts, so that its keys give way to others'.
      auto next = FWaiting.begin();
      int fewest = Most(FHeld, *(*next)->Keys);
      for (auto it = std::next(next); it != FWaiting.end() && fewest > 0; ++it)
        if (const int held = Most(FHeld, *(*it)->Keys); held < fewest) {
          fewest = held;
          next = it;
        }
      w = *next;
      FWaiting.erase(next);
    }
    // Lowered only after the choice. If A gives back the sole turn while A and B wait, A counts 1
    // and B 0, so B wins even if A queued first.
    Count(FHeld, keys, -1);
    Count(FInside, keys, -1);
    if (w) {
      w->Granted = true;
      Count(FHeld, *w->Keys, 1);
      FChanged.notify_all();
    } else {
      --FRunning;
    }
    last = FRunning == 0;
  }
  // Runs outside the lock, so the callback may call back into this object.
  if (last && FIdle) FIdle();
}
