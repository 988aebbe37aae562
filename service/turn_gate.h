#pragma once
// Turns at some costly work (hashing a password takes a core and 16 MiB): a few run at
// once, a few more wait briefly for a turn, and the rest are turned away at once, so
// that a flood of such calls neither takes the machine from other calls nor piles up
// waiting callers. Safe to use from several threads.
#include <condition_variable>
#include <functional>
#include <mutex>

class TTurnGate {
public:
  // turns 0: no bound (every Take gets a turn at once). idle runs each time the last
  // turn held is given back.
  TTurnGate(int turns, int waiters, int waitMs, std::function<void()> idle = {});

  // A turn, held until it is destroyed; false when none came free in time.
  class TTurn {
  public:
    TTurn() = default;
    TTurn(TTurn &&o) noexcept : FGate(o.FGate) { o.FGate = nullptr; }
    TTurn(const TTurn &) = delete;
    TTurn &operator=(const TTurn &) = delete;
    TTurn &operator=(TTurn &&o) noexcept;
    ~TTurn();
    explicit operator bool() const { return FGate != nullptr; }

  private:
    friend class TTurnGate;
    explicit TTurn(TTurnGate *gate) : FGate(gate) {}
    TTurnGate *FGate = nullptr;
  };
  TTurn Take();

private:
  void Give();

  const int FTurns, FWaiters, FWaitMs;
  const std::function<void()> FIdle;
  std::mutex FLock;
  std::condition_variable FFreed;
  int FRunning = 0, FWaiting = 0;
};
