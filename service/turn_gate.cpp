/*
 * Admits callers to a bounded piece of work: Take counts one in under FLock, the TTurn it returns
 * carries the duty to count it out, and Give wakes one waiter.
 */
#include "service/turn_gate.h"

#include <algorithm>
#include <chrono>
#include <climits>

TTurnGate::TTurnGate(int turns, int waiters, int waitMs, std::function<void()> idle)
    : FTurns(turns > 0 ? turns : INT_MAX),
      FWaiters(std::max(0, waiters)),
      FWaitMs(std::max(0, waitMs)),
      FIdle(std::move(idle)) {}

TTurnGate::TTurn::~TTurn() {
  if (FGate) FGate->Give();
}

TTurnGate::TTurn &TTurnGate::TTurn::operator=(TTurn &&o) noexcept {
  if (this != &o) {
    if (FGate) FGate->Give();
    FGate = o.FGate;
    o.FGate = nullptr;
  }
  return *this;
}

TTurnGate::TTurn TTurnGate::Take() {
  std::unique_lock<std::mutex> guard(FLock);
  if (FRunning >= FTurns) {
    if (FWaiting >= FWaiters) return {};
    ++FWaiting;
    // The wait lets go of FLock; a newcomer may take the freed turn first, and this caller then
    // waits on.
    const bool free =
        FFreed.wait_for(guard, std::chrono::milliseconds(FWaitMs), [this] { return FRunning < FTurns; });
    --FWaiting;
    if (!free) return {};
  }
  ++FRunning;
  return TTurn(this);
}

void TTurnGate::Give() {
  bool last;
  {
    std::lock_guard<std::mutex> guard(FLock);
    last = --FRunning == 0;
  }
  FFreed.notify_one();
  // Runs after FLock is released, so another turn may already be held by then.
  if (last && FIdle) FIdle();
}
