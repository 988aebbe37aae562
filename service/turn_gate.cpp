#include "service/turn_gate.h"

#include <algorithm>
#include <chrono>
#include <climits>

TTurnGate::TTurnGate(int turns, int waiters, int waitMs)
    : FTurns(turns > 0 ? turns : INT_MAX), FWaiters(std::max(0, waiters)), FWaitMs(std::max(0, waitMs)) {}

TTurnGate::TTurn::~TTurn() {
  if (FGate) FGate->Give();
}

TTurnGate::TTurn TTurnGate::Take() {
  std::unique_lock<std::mutex> guard(FLock);
  // A caller that has just come does not take a turn that came free before those
  // already waiting for one.
  if (FRunning >= FTurns || FWaiting > 0) {
    if (FWaiting >= FWaiters) return {};
    ++FWaiting;
    const bool free =
        FFreed.wait_for(guard, std::chrono::milliseconds(FWaitMs), [this] { return FRunning < FTurns; });
    --FWaiting;
    if (!free) return {};
  }
  ++FRunning;
  return TTurn(this);
}

void TTurnGate::Give() {
  {
    std::lock_guard<std::mutex> guard(FLock);
    --FRunning;
  }
  FFreed.notify_one();
}
