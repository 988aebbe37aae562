// Turns at payload work shared among accounts and addresses: one that asks many times at
// once neither keeps the others waiting nor takes their places to wait.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "service/fair_turns.h"

namespace fair_turns_test {

using TKeys = std::vector<std::string>;

// One caller asking for a turn on a thread of its own, holding it until let go.
class TCaller {
public:
  enum TState { Waiting, Holding, TurnedAway };
  TCaller(TFairTurns &turns, TKeys keys) {
    FThread = std::thread([this, &turns, keys] {
      TFairTurns::TTurn turn = turns.Take(keys);
      FState = turn ? Holding : TurnedAway;
      if (turn) FLetGo.get_future().wait();
    });
  }
  ~TCaller() {
    LetGo();
    FThread.join();
  }
  TState State() const { return FState; }
  void LetGo() {
    if (!FLet.exchange(true)) FLetGo.set_value();
  }
  // Waits until the caller is no longer waiting, at most timeoutMs: its state then.
  TState Settled(int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    while (FState == Waiting && t.elapsed() < timeoutMs) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return FState;
  }

private:
  std::atomic<TState> FState{Waiting};
  std::atomic<bool> FLet{false};
  std::promise<void> FLetGo;
  std::thread FThread;
};

// Lets a caller reach its place in the queue before the next one comes.
void Arrive() { std::this_thread::sleep_for(std::chrono::milliseconds(200)); }

}  // namespace fair_turns_test

using namespace fair_turns_test;

// A turn given back goes to the waiter whose account and address hold the fewest turns,
// though another waited longer; among equals, the one that waited longest. Both the
// account and the address count.
TEST(FairTurns, AFreedTurnGoesToTheWaiterHoldingTheFewest) {
  struct TCase {
    const char *What;
    TKeys Holder, First, Second;
    bool SecondFirst;  // the later waiter is served first
  };
  const TCase cases[] = {
      {"the holder's account asks again", {"A", "x"}, {"A", "y"}, {"B", "z"}, true},
      {"the holder's address asks again", {"A", "x"}, {"C", "x"}, {"B", "z"}, true},
      {"neither holds a turn", {"A", "x"}, {"C", "y"}, {"B", "z"}, false},
      {"both hold one", {"A", "x"}, {"A", "y"}, {"B", "x"}, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TFairTurns turns(1, 2, 20000);
    auto holder = std::make_unique<TCaller>(turns, c.Holder);
    ASSERT_EQ(holder->Settled(5000), TCaller::Holding);
    TCaller first(turns, c.First);
    Arrive();
    TCaller second(turns, c.Second);
    Arrive();
    EXPECT_EQ(first.State(), TCaller::Waiting);
    EXPECT_EQ(second.State(), TCaller::Waiting);
    QElapsedTimer t;
    t.start();
    holder.reset();  // gives the turn back
    TCaller &served = c.SecondFirst ? second : first;
    TCaller &left = c.SecondFirst ? first : second;
    EXPECT_EQ(served.Settled(5000), TCaller::Holding);
    EXPECT_LT(t.elapsed(), 2000) << "the turn came promptly";
    EXPECT_EQ(left.State(), TCaller::Waiting);
    served.LetGo();
    EXPECT_EQ(left.Settled(5000), TCaller::Holding);
  }
}

// When every place to wait is taken, a newcomer whose keys are in fewer calls takes the
// place of a waiter whose keys are in at least two more, which is turned away at once;
// otherwise the newcomer is turned away.
TEST(FairTurns, ANewcomerTakesThePlaceOfAWaiterOfOneAskingMore) {
  struct TCase {
    const char *What;
    TKeys Holder, Waiter, Newcomer;
    bool Displaces;
  };
  const TCase cases[] = {
      {"the waiter's account holds the turn", {"A", "x"}, {"A", "y"}, {"B", "z"}, true},
      {"the waiter's address holds the turn", {"A", "x"}, {"C", "x"}, {"B", "z"}, true},
      {"the waiter holds nothing", {"A", "x"}, {"C", "y"}, {"B", "z"}, false},
      {"the newcomer's account holds the turn too", {"A", "x"}, {"A", "y"}, {"A", "z"}, false},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TFairTurns turns(1, 1, 20000);
    auto holder = std::make_unique<TCaller>(turns, c.Holder);
    ASSERT_EQ(holder->Settled(5000), TCaller::Holding);
    TCaller waiter(turns, c.Waiter);
    Arrive();
    TCaller newcomer(turns, c.Newcomer);
    TCaller &away = c.Displaces ? waiter : newcomer;
    TCaller &stays = c.Displaces ? newcomer : waiter;
    EXPECT_EQ(away.Settled(2000), TCaller::TurnedAway) << "turned away at once";
    EXPECT_EQ(stays.State(), TCaller::Waiting);
    holder.reset();
    EXPECT_EQ(stays.Settled(5000), TCaller::Holding);
  }
}

// A bounded number run; with no place to wait the rest are turned away at once, and
// one that waits is turned away when no turn comes within the wait. The allocator's
// idle work runs when the last turn is given back.
TEST(FairTurns, TurnsAreBoundedAndWaitsEnd) {
  int idle = 0;
  {
    TFairTurns turns(2, 0, 20000, [&] { ++idle; });
    TFairTurns::TTurn a = turns.Take({"A"}), b = turns.Take({"B"});
    EXPECT_TRUE(a && b);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(turns.Take({"C"})) << "no room to wait";
    EXPECT_LT(t.elapsed(), 1000) << "turned away at once";
    a = {};
    EXPECT_EQ(idle, 0);
    b = {};
    EXPECT_EQ(idle, 1);
    EXPECT_TRUE(turns.Take({"C"}));
  }
  {
    TFairTurns turns(1, 1, 100);
    TFairTurns::TTurn held = turns.Take({"A"});
    EXPECT_FALSE(turns.Take({"B"})) << "none came free within the wait";
    held = {};
    EXPECT_TRUE(turns.Take({"B"})) << "the place to wait was given back";
  }
}
