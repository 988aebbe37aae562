// The guard against guessing and flooding, on a clock the test moves.
#include <gtest/gtest.h>

#include <algorithm>

#include "service/attempt_limiter.h"

using namespace Qt::StringLiterals;

namespace attempt_limiter_test {

constexpr qint64 S = 1000;  // one second in milliseconds

// The password rule: three free failures, then 1 s doubling up to 4 s, locked for 60 s
// on the eleventh attempt within ten minutes.
const TAttemptRule KLogin{600, 10, 60, 3, 1, true, 4};

struct TStep {
  qint64 At = 0;        // milliseconds
  bool Allowed = true;  // the attempt is let through (and counted)
  bool Locked = false;  // when refused: by a lock
  qint64 WaitMs = 0;    // when refused: how long until the next may go
};

void Steps(TAttemptLimiter &l, const QString &key, const std::vector<TStep> &steps) {
  int n = 0;
  for (const TStep &s : steps) {
    SCOPED_TRACE(testing::Message() << "step " << ++n << " at " << s.At << " ms");
    const TAttemptVerdict v = l.Attempt(key, s.At);
    EXPECT_EQ(v.Allowed, s.Allowed);
    if (!s.Allowed) {
      EXPECT_EQ(v.Locked, s.Locked);
      EXPECT_EQ(v.WaitMs, s.WaitMs);
    }
  }
}

}  // namespace attempt_limiter_test

using namespace attempt_limiter_test;

TEST(AttemptLimiter, FailuresPastTheFreeOnesWaitLongerEachTimeThenLock) {
  TAttemptLimiter l(KLogin);
  Steps(l, u"zhang"_s,
      {
          {0, true, false, 0},
          {0, true, false, 0},
          {0, true, false, 0},
          {0, true, false, 0},             // the fourth goes at once: three were free
          {500, false, false, 500},        // after four, 1 s
          {1 * S, true, false, 0},
          {2 * S, false, false, 1 * S},    // after five, 2 s
          {3 * S, true, false, 0},
          {7 * S - 1, false, false, 1},    // after six, 4 s
          {7 * S, true, false, 0},
          {11 * S, true, false, 0},        // capped at 4 s
          {15 * S, true, false, 0},
          {19 * S, true, false, 0},        // the tenth
          {23 * S, false, true, 60 * S},   // the eleventh locks
          {83 * S - 1, false, true, 1},
          {83 * S, true, false, 0},        // the lock is over and forgotten
          {83 * S, true, false, 0},
      });
  EXPECT_TRUE(l.Attempt(u"li"_s, 0).Allowed);  // other keys are their own
}

// The wait due after each attempt, for rules of each shape: attempts go as soon as they
// may, and after the k-th the next must wait Waits[k - 1] seconds.
TEST(AttemptLimiter, TheWaitAfterEachAttemptFollowsTheRule) {
  struct TCase {
    const char *What;
    TAttemptRule Rule;
    std::vector<qint64> Waits;
  };
  const TCase cases[] = {
      {"a fixed wait after two free attempts", {0, 0, 0, 2, 5, false, 0}, {0, 0, 5, 5, 5}},
      {"a fixed wait from the first attempt", {0, 0, 0, 0, 7, false, 0}, {7, 7, 7}},
      {"doubling after three free attempts, capped", {0, 0, 0, 3, 1, true, 4}, {0, 0, 0, 1, 2, 4, 4, 4}},
      {"doubling from the first attempt", {0, 0, 0, 0, 3, true, 0}, {3, 6, 12, 24, 48}},
      {"a cap below the first wait", {0, 0, 0, 1, 10, true, 6}, {0, 6, 6}},
      {"no wait at all", {0, 0, 0, 2, 0, true, 0}, {0, 0, 0, 0}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    [&c] {  // a case that goes wrong stops itself only
      TAttemptLimiter l(c.Rule);
      qint64 at = 0;
      for (size_t k = 1; k <= c.Waits.size(); ++k) {
        SCOPED_TRACE(testing::Message() << "after attempt " << k);
        ASSERT_TRUE(l.Attempt(u"k"_s, at).Allowed);
        const qint64 wait = c.Waits[k - 1] * S;
        const TAttemptVerdict v = l.Peek(u"k"_s, at);
        EXPECT_EQ(v.Allowed, wait == 0);
        EXPECT_FALSE(v.Locked);
        EXPECT_EQ(v.WaitMs, wait);
        if (wait > 0) {
          EXPECT_FALSE(l.Peek(u"k"_s, at + wait - 1).Allowed);
        }
        at += wait;
      }
    }();
  }
}

// Doubling without a cap: the wait grows past what seconds in an int hold, and the
// message's seconds stay positive.
TEST(AttemptLimiter, AnUncappedDoublingWaitStaysPositiveInSeconds) {
  TAttemptLimiter l(TAttemptRule{0, 0, 0, 0, 3600, true, 0});
  qint64 at = 0;
  TAttemptVerdict v;
  for (int i = 0; i < 40; ++i) {
    v = l.Attempt(u"zhang"_s, at);
    if (!v.Allowed) {
      at += v.WaitMs;
      ASSERT_TRUE(l.Attempt(u"zhang"_s, at).Allowed);
    }
  }
  v = l.Attempt(u"zhang"_s, at);
  ASSERT_FALSE(v.Allowed);
  EXPECT_GT(v.WaitMs, qint64(INT_MAX) * 1000);
  EXPECT_EQ(v.WaitSeconds(), INT_MAX);
}

TEST(AttemptLimiter, TheWindowForgetsOldAttemptsAndRefundsTakeBackSuccesses) {
  TAttemptLimiter l(TAttemptRule{10, 2, 30});
  Steps(l, u"a"_s, {{0, true}, {1 * S, true}, {10 * S, true}, {11 * S, true}, {12 * S, false, true, 30 * S}});
  // A success taken back leaves room for one more attempt.
  Steps(l, u"b"_s, {{0, true}, {0, true}});
  l.Refund(u"b"_s);
  Steps(l, u"b"_s, {{0, true}, {0, false, true, 30 * S}});
  l.Refund(u"nobody"_s);  // nothing to take back
  EXPECT_TRUE(l.Attempt(u"nobody"_s, 0).Allowed);
}

TEST(AttemptLimiter, AFixedGapSpacesAttempts) {
  TAttemptLimiter l(TAttemptRule{60, 0, 0, 0, 60});  // one a minute, no lock
  Steps(l, u"13800138000\n手机直登"_s,
      {{0, true}, {59 * S, false, false, 1 * S}, {60 * S, true}, {61 * S, false, false, 59 * S}, {200 * S, true}});
  // Refunded: the next one need not wait.
  l.Refund(u"13800138000\n手机直登"_s);
  EXPECT_TRUE(l.Attempt(u"13800138000\n手机直登"_s, 200 * S).Allowed);
}

TEST(AttemptLimiter, PeekCountsNothingAndZeroTurnsEverythingOff) {
  TAttemptLimiter l(TAttemptRule{600, 1, 60});
  EXPECT_TRUE(l.Peek(u"k"_s, 0).Allowed);
  EXPECT_TRUE(l.Peek(u"k"_s, 0).Allowed);
  EXPECT_TRUE(l.Attempt(u"k"_s, 0).Allowed);
  // The next attempt would lock; peeking says so without starting the lock.
  EXPECT_TRUE(l.Peek(u"k"_s, 0).Locked);
  EXPECT_EQ(l.Peek(u"k"_s, 10 * S).WaitMs, 60 * S);
  EXPECT_FALSE(l.Attempt(u"k"_s, 10 * S).Allowed);
  const TAttemptVerdict v = l.Peek(u"k"_s, 11 * S);
  EXPECT_TRUE(v.Locked);
  EXPECT_EQ(v.WaitSeconds(), 59);

  TAttemptLimiter off;
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(off.Attempt(u"k"_s, 0).Allowed);
}

TEST(AttemptLimiter, ManyKeysAreSweptOnceIdle) {
  TAttemptLimiter l(TAttemptRule{1, 2, 5});
  for (int i = 0; i < 5000; ++i) ASSERT_TRUE(l.Attempt(QString::number(i), 0).Allowed);
  // Long after, the old keys are forgotten while a locked one is kept.
  l.Attempt(u"locked"_s, 0);
  l.Attempt(u"locked"_s, 0);
  EXPECT_FALSE(l.Attempt(u"locked"_s, 0).Allowed);
  for (int i = 5000; i < 10000; ++i) ASSERT_TRUE(l.Attempt(QString::number(i), 2 * S).Allowed);
  EXPECT_FALSE(l.Attempt(u"locked"_s, 3 * S).Allowed);
  EXPECT_TRUE(l.Attempt(u"0"_s, 3 * S).Allowed);
}

// A key is held only while it restricts something: until its window, its wait and its
// lock are all over, and not at all once its attempts are taken back or under a rule that
// restricts nothing.
TEST(AttemptLimiter, AKeyIsHeldOnlyWhileItRestrictsSomething) {
  struct TCase {
    const char *What;
    TAttemptRule Rule;
    std::vector<qint64> Attempts;  // at these moments, each allowed
    bool Refunded;                 // each taken back at once
    qint64 HeldUntil;              // held before this moment, let go at it
  };
  const TCase cases[] = {
      {"a window", {10, 5, 60}, {0, 1 * S}, false, 10 * S},
      {"a wait past the window", {1, 0, 0, 0, 7}, {0}, false, 7 * S},
      {"a doubling wait", KLogin, {0, 0, 0, 0, 1 * S, 3 * S}, false, 600 * S},
      {"attempts taken back", {600, 10, 60}, {0, 5 * S}, true, 0},
      {"a rule that restricts nothing", {600, 0, 0, 0, 0}, {0, 0, 0}, false, 0},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TAttemptLimiter l(c.Rule);
    for (const qint64 at : c.Attempts) {
      ASSERT_TRUE(l.Attempt(u"k"_s, at).Allowed);
      if (c.Refunded) l.Refund(u"k"_s);
    }
    const qint64 last = c.Attempts.back();
    if (c.HeldUntil > 0) {
      EXPECT_EQ(l.Keys(c.HeldUntil - 1), 1u);
    }
    EXPECT_EQ(l.Keys(std::max(last, c.HeldUntil)), 0u);
  }
  // A lock holds its key until it ends, whatever the window.
  TAttemptLimiter locked(TAttemptRule{1, 1, 30});
  ASSERT_TRUE(locked.Attempt(u"k"_s, 0).Allowed);
  EXPECT_TRUE(locked.Attempt(u"k"_s, 0).Locked);
  EXPECT_EQ(locked.Keys(30 * S - 1), 1u);
  EXPECT_EQ(locked.Keys(30 * S), 0u);
}

// A table keeps at most its keys apart; past them a key is counted in its slot, never
// refused for want of room, and no key kept is pushed out. With one slot, every key past
// the bound shares it: each is held at least as strictly as alone, and a key counted in
// the slot takes the slot's count along when room comes free.
TEST(AttemptLimiter, KeysPastTheBoundAreCountedInSlotsAndPushOutNone) {
  TAttemptLimiter l(TAttemptRule{60, 2, 600}, {2, 1});
  ASSERT_TRUE(l.Attempt(u"a"_s, 0).Allowed);
  ASSERT_TRUE(l.Attempt(u"b"_s, 30 * S).Allowed);
  EXPECT_TRUE(l.Attempt(u"c"_s, 31 * S).Allowed) << "a new key is served though the table is full";
  EXPECT_TRUE(l.Attempt(u"d"_s, 31 * S).Allowed);
  EXPECT_TRUE(l.Attempt(u"c"_s, 32 * S).Locked) << "keys that share a slot share its count";
  EXPECT_EQ(l.Keys(32 * S), 2u);
  // The kept keys are as they were: the second attempt of "a" goes, its third locks.
  EXPECT_TRUE(l.Attempt(u"a"_s, 33 * S).Allowed);
  EXPECT_TRUE(l.Attempt(u"a"_s, 34 * S).Locked);
  // "b" lets go when its window ends; "c" takes the room, still locked.
  EXPECT_EQ(l.Keys(90 * S), 1u);
  const TAttemptVerdict moved = l.Attempt(u"c"_s, 90 * S);
  EXPECT_TRUE(moved.Locked);
  EXPECT_EQ(l.Keys(90 * S), 2u);
  EXPECT_EQ(moved.WaitMs, l.Peek(u"d"_s, 90 * S).WaitMs);
  // A key attempt taken back in its slot leaves room there for one more.
  TAttemptLimiter one(TAttemptRule{600, 2, 60}, {0, 1});
  ASSERT_TRUE(one.Attempt(u"a"_s, 0).Allowed);
  one.Refund(u"a"_s);
  ASSERT_TRUE(one.Attempt(u"b"_s, 0).Allowed);
  ASSERT_TRUE(one.Attempt(u"a"_s, 0).Allowed);
  EXPECT_TRUE(one.Attempt(u"b"_s, 0).Locked);
  EXPECT_EQ(one.Keys(0), 0u);
}

// Sharing a slot only ever makes a key stricter than its own count would: every attempt
// of "q" that its slot (shared with "p") lets through, q's own count would have let
// through after the same attempts. The slot forgets only once a window has passed since
// its last attempt, whoever began it, and a lock another key starts holds until the window
// of the slot's last count is over.
TEST(AttemptLimiter, ASharedSlotIsNeverLaxerThanAKeyAlone) {
  struct TAt {
    char Key;
    qint64 At;
  };
  struct TCase {
    const char *What;
    TAttemptRule Rule;
    std::vector<TAt> Attempts;
  };
  const TCase cases[] = {
      {"a window p began ends within q's",
       {10, 3, 60},
       {{'p', 0}, {'q', 9 * S}, {'q', 9 * S}, {'q', 10 * S}, {'q', 10 * S}, {'q', 11 * S}, {'q', 19 * S}}},
      {"a lock p started ends within q's window",
       {60, 2, 5},
       {{'q', 0}, {'q', 0}, {'p', 1 * S}, {'q', 10 * S}, {'q', 10 * S}, {'q', 59 * S}}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TAttemptLimiter shared(c.Rule, {0, 1});
    TAttemptLimiter alone(c.Rule);
    for (const TAt &a : c.Attempts) {
      const TAttemptVerdict v = shared.Attempt(QString(QChar::fromLatin1(a.Key)), a.At);
      if (a.Key != 'q' || !v.Allowed) continue;
      EXPECT_TRUE(alone.Peek(u"q"_s, a.At).Allowed) << "q let through at " << a.At << " ms";
      alone.Attempt(u"q"_s, a.At);
    }
  }
}

// The slots are found by a hash keyed anew for each table, so that no caller can choose
// keys that share a slot, and one start's sharing tells nothing of the next's.
TEST(AttemptLimiter, TheSlotsKeyDiffersFromOneStartToTheNext) {
  const auto sharing = [] {
    TAttemptLimiter l(TAttemptRule{600, 1, 60}, {0, 8});
    EXPECT_TRUE(l.Attempt(u"x"_s, 0).Allowed);
    EXPECT_TRUE(l.Attempt(u"x"_s, 0).Locked);
    std::vector<int> held;
    for (int i = 0; i < 200; ++i)
      if (!l.Peek(u"k"_s + QString::number(i), 0).Allowed) held.push_back(i);
    return held;
  };
  const std::vector<int> first = sharing(), second = sharing();
  EXPECT_FALSE(first.empty());
  EXPECT_FALSE(second.empty());
  EXPECT_NE(first, second);
}

// Slots cost no memory per key: a hundred thousand keys are counted in them, and once
// their windows are over, a new key is counted to its lock as in a table of its own.
TEST(AttemptLimiter, SlotsHoldAnyNumberOfKeys) {
  TAttemptLimiter l(TAttemptRule{600, 2, 60}, {16, 4096});
  for (int i = 0; i < 100000; ++i) l.Attempt(u"made-up"_s + QString::number(i), 0);
  EXPECT_EQ(l.Keys(0), 16u);
  EXPECT_EQ(l.Slots(), 4096u);
  Steps(l, u"ghost"_s, {{700 * S, true}, {700 * S, true}, {700 * S, false, true, 60 * S}});
}
