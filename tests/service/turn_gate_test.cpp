// Turns at costly work: a bounded number run, a bounded number wait a while, the rest are
// turned away at once.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <thread>
#include <vector>

#include "service/turn_gate.h"

TEST(TurnGate, TurnsComeFreeToWaitersAndTheRestAreTurnedAway) {
  {
    TTurnGate gate(2, 0, 60000);
    TTurnGate::TTurn first = gate.Take(), second = gate.Take();
    EXPECT_TRUE(first && second);
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(gate.Take()) << "no room to wait";
    EXPECT_LT(t.elapsed(), 30000) << "turned away at once";
  }
  {
    // The wait is far longer than the test may take: the waiter is woken, not timed out.
    TTurnGate gate(1, 1, 60000);
    TTurnGate::TTurn held = gate.Take();
    ASSERT_TRUE(held);
    QElapsedTimer t;
    t.start();
    std::thread giver([turn = std::move(held)]() mutable {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      TTurnGate::TTurn gone = std::move(turn);
    });
    EXPECT_TRUE(gate.Take()) << "the turn given back goes to the one waiting";
    EXPECT_LT(t.elapsed(), 10000) << "the one waiting got the turn only when its wait ran out";
    giver.join();
  }
  {
    TTurnGate gate(1, 1, 50);
    TTurnGate::TTurn held = gate.Take();
    EXPECT_FALSE(gate.Take()) << "none came free within the wait";
  }
  {
    TTurnGate gate(0, 0, 0);
    std::vector<TTurnGate::TTurn> many;
    for (int i = 0; i < 100; ++i) many.push_back(gate.Take());
    for (const TTurnGate::TTurn &t : many) EXPECT_TRUE(t) << "0 sets no bound";
  }
}
