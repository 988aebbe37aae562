#pragma once
// Turns at costly work shared among callers known by a few keys (an account, a client
// address): a few run at once; when none is free, a few more wait briefly and the rest
// are turned away at once. No key keeps the others waiting by asking many times at
// once: a turn given back goes to the waiter whose keys hold the fewest turns, that one
// still counted (the longest waiting among equals), and when every place to wait is
// taken, a newcomer whose keys are in fewer calls takes the place of a waiter whose keys
// are in the most, which is turned away. Safe to use from several threads.
#include <condition_variable>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TFairTurns {
public:
  // idle runs each time the last turn held is given back.
  TFairTurns(int turns, int waiters, int waitMs, std::function<void()> idle = {});

  // A turn, held until the last copy of it goes; empty when none came free in time.
  // Empty keys are no one's.
  using TTurn = std::shared_ptr<const std::vector<std::string>>;
  TTurn Take(std::vector<std::string> keys);
  // Callers waiting for a turn now.
  int Waiting() const;

private:
  struct TWaiter {
    const std::vector<std::string> *Keys;
    bool Granted = false, Dropped = false;
  };
  // The most calls (or turns) any of the keys is in.
  int Most(const std::map<std::string, int> &count, const std::vector<std::string> &keys) const;
  void Count(std::map<std::string, int> &count, const std::vector<std::string> &keys, int by);
  void Give(const std::vector<std::string> &keys);

  const int FTurns, FWaiters, FWaitMs;
  const std::function<void()> FIdle;
  mutable std::mutex FLock;
  std::condition_variable FChanged;
  int FRunning = 0;
  std::list<TWaiter *> FWaiting;      // oldest first
  std::map<std::string, int> FHeld;   // turns held, by key
  std::map<std::string, int> FInside; // turns held and places waited in, by key
};
