// Turns at payload work shared among accounts and addresses: one that asks many times at
// once neither keeps the others waiting nor takes their places to wait.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <future>
#include <map>
#include <sstream>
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
  enum TState { Waiting, Holding, TurnedAway, Released };
  TCaller(TFairTurns &turns, TKeys keys) {
    FThread = std::thread([this, &turns, keys] {
      TFairTurns::TTurn turn = turns.Take(keys);
      FState = turn ? Holding : TurnedAway;
      if (!turn) return;
      FLetGo.get_future().wait();
      turn = {};
      FState = Released;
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

private:
  std::atomic<TState> FState{Waiting};
  std::atomic<bool> FLet{false};
  std::promise<void> FLetGo;
  std::thread FThread;
};

// Callers asking for and giving back turns by steps, each caller named by two letters:
// its account (upper case) and its address (lower case). Steps, separated by spaces:
// "Ax+" Ax asks, "Ax-" Ax lets its turn go, "=Ax,By" exactly these hold turns, "?Ax" Ax
// waits, "!Ax" Ax was turned away. After each step the callers settle (each holds, waits
// or was turned away), however long that takes, before the next is taken.
class TScript {
public:
  TScript(int turns, int places) : FTurns(turns, places, 60000) {}
  // Every turn is let go, and each waiter's as it comes.
  ~TScript() {
    for (auto &[who, c] : FCallers) c->LetGo();
  }

  void Run(const std::string &steps) {
    std::istringstream in(steps);
    for (std::string step; in >> step;) {
      SCOPED_TRACE(step);
      const std::string who = step.front() == '=' || step.front() == '?' || step.front() == '!' ? step.substr(1)
                                                                                             : step.substr(0, 2);
      switch (step.front() == '=' || step.front() == '?' || step.front() == '!' ? step.front() : step.back()) {
        case '+':
          FCallers[who] = std::make_unique<TCaller>(FTurns, TKeys{"account " + who.substr(0, 1), "address " + who.substr(1)});
          ++FAsked;
          Settle();
          break;
        case '-': {
          TCaller &c = *FCallers.at(who);
          c.LetGo();
          QElapsedTimer t;
          t.start();
          while (c.State() != TCaller::Released && t.elapsed() < 60000)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
          Settle();
          break;
        }
        case '=': EXPECT_EQ(Holding(), who); break;
        case '?': EXPECT_EQ(FCallers.at(who)->State(), TCaller::Waiting); break;
        case '!': EXPECT_EQ(FCallers.at(who)->State(), TCaller::TurnedAway); break;
        default: FAIL() << "no such step";
      }
    }
  }

private:
  // Those holding turns, in order of name, comma-separated.
  std::string Holding() const {
    std::string held;
    for (const auto &[who, c] : FCallers)
      if (c->State() == TCaller::Holding) held += (held.empty() ? "" : ",") + who;
    return held;
  }
  // Waits until every caller that asked holds, waits or was turned away.
  void Settle() {
    QElapsedTimer t;
    t.start();
    for (;;) {
      int settled = FTurns.Waiting();
      for (const auto &[who, c] : FCallers) settled += c->State() != TCaller::Waiting;
      if (settled == FAsked) return;
      if (t.elapsed() > 60000) return ADD_FAILURE() << "the callers did not settle";
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  TFairTurns FTurns;
  std::map<std::string, std::unique_ptr<TCaller>> FCallers;
  int FAsked = 0;
};

}  // namespace fair_turns_test

using namespace fair_turns_test;

// A turn given back goes to the waiter whose account and address hold the fewest turns,
// though another waited longer; among equals, the one that waited longest. Both the
// account and the address count, and a turn handed to a waiter counts for its own.
TEST(FairTurns, AFreedTurnGoesToTheWaiterHoldingTheFewest) {
  struct TCase {
    const char *What;
    int Turns;
    const char *Steps;
  };
  const TCase cases[] = {
      {"the holder's account asks again", 1, "Ax+ Ay+ Bz+ ?Ay ?Bz Ax- =Bz ?Ay Bz- =Ay"},
      {"the holder's address asks again", 1, "Ax+ Cx+ Bz+ Ax- =Bz ?Cx Bz- =Cx"},
      {"neither holds a turn", 1, "Ax+ Cy+ Bz+ Ax- =Cy ?Bz Cy- =Bz"},
      {"both hold one", 1, "Ax+ Ay+ Bx+ Ax- =Ay ?Bx Ay- =Bx"},
      {"a turn handed to a waiter counts for it", 2, "Aa+ Cc+ Bb+ ?Bb Cc- =Aa,Bb Bd+ De+ Aa- =Bb,De ?Bd"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TScript(c.Turns, 4).Run(c.Steps);
  }
}

// When every place to wait is taken, a newcomer whose keys are in fewer calls takes the
// place of a waiter whose keys are in at least two more, which is turned away at once;
// otherwise the newcomer is turned away. A waiter turned away no longer counts.
TEST(FairTurns, ANewcomerTakesThePlaceOfAWaiterOfOneAskingMore) {
  struct TCase {
    const char *What;
    const char *Steps;
  };
  const TCase cases[] = {
      {"the waiter's account holds the turn", "Ax+ Ay+ Bz+ !Ay ?Bz Ax- =Bz"},
      {"the waiter's address holds the turn", "Ax+ Cx+ Bz+ !Cx ?Bz Ax- =Bz"},
      {"the waiter holds nothing", "Ax+ Cy+ Bz+ !Bz ?Cy Ax- =Cy"},
      {"the newcomer's account holds the turn too", "Ax+ Ay+ Az+ !Az ?Ay Ax- =Ay"},
      {"a waiter turned away stops counting for its account", "Ax+ Ay+ Bz+ !Ay Ax- =Bz Aw+ ?Aw Cv+ !Cv ?Aw"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TScript(1, 1).Run(c.Steps);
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
    EXPECT_LT(t.elapsed(), 10000) << "turned away at once, not after the wait";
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
