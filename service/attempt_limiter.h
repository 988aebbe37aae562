#pragma once
// How often something may be tried for one key (an account, a mobile number, a client
// address) before it must wait or is locked for a while: the guard against guessing
// passwords and phone codes and against flooding a number with codes. Kept in memory by
// the serving process: a key apart only while it restricts something and while there is
// room, and every other key in slots made at the start, so that no crowd of keys can fill
// the table, push a key out or be let off its rule. Safe to use from several threads.
#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <set>
#include <unordered_map>

// Zero turns a part off.
struct TAttemptRule {
  int WindowSeconds = 0;  // attempts are counted over this window, then forgotten
  int MaxAttempts = 0;    // attempts allowed in one window; the next one locks the key
  int LockSeconds = 0;    // how long a lock lasts
  int FreeAttempts = 0;   // attempts in the window before a wait between attempts is due
  int WaitSeconds = 0;    // the first wait
  bool Doubling = false;  // each further attempt doubles the wait
  int MaxWaitSeconds = 0;
};

struct TAttemptVerdict {
  bool Allowed = true;
  bool Locked = false;  // refused by a lock rather than a wait
  qint64 WaitMs = 0;    // how long until the key may try again
  // Whole seconds for messages, at least 1 when refused.
  int WaitSeconds() const {
    return WaitMs <= 0 ? 0 : static_cast<int>(std::min<qint64>((WaitMs + 999) / 1000, INT_MAX));
  }
};

// Where a table counts its keys: up to Kept keys each apart, exactly; the rest in Slots
// slots found by a keyed hash of the key, made at the start, where keys that share a slot
// share its count, which only ever makes each stricter. No slots: every key is kept (a
// table whose keys its caller bounds, such as the accounts an administrator made).
struct TAttemptRoom {
  size_t Kept = 0;
  size_t Slots = 0;
};

class TAttemptLimiter {
public:
  explicit TAttemptLimiter(TAttemptRule rule = {}, TAttemptRoom room = {});

  // Counts an attempt of key at nowMs when the rule allows one now. An attempt is counted
  // before its outcome is known, so attempts made at once cannot slip past the rule. A
  // rule that restricts nothing keeps nothing.
  TAttemptVerdict Attempt(const QString &key, qint64 nowMs);
  // Takes back a counted attempt that succeeded (a right password or code), so that
  // successes never add up to a lock; waits and locks already due stay. A key that then
  // restricts nothing is forgotten.
  void Refund(const QString &key);
  // What Attempt would say, counting nothing.
  TAttemptVerdict Peek(const QString &key, qint64 nowMs) const;

  const TAttemptRule &Rule() const { return FRule; }
  // Keys kept apart, those that restrict nothing any more at nowMs let go first.
  size_t Keys(qint64 nowMs);
  size_t Slots() const { return FSlotCount; }

private:
  struct TState {
    qint64 WindowStart = 0;
    int Count = 0;  // attempts counted in the window
    qint64 Last = 0;
    qint64 LockedUntil = 0;
    qint64 IdleAt = 0;  // from when it restricts nothing, as last counted
  };
  // A slot forgets its count only once a whole window has passed since its last attempt,
  // and its lock lasts at least that long too, so that it holds each key that shares it at
  // least as long as the key's own count would. Zeroed memory is an empty slot.
  struct TSlot {
    qint64 AtMs = 0;  // the last attempt counted; while Locked, when the lock ends
    qint32 Count = 0;
    bool Locked = false;
  };
  struct TFreeSlots {
    void operator()(TSlot *slots) const { std::free(slots); }
  };
  using TStates = std::unordered_map<QString, TState>;

  TAttemptVerdict Judge(TState &s, qint64 nowMs) const;
  TAttemptVerdict Judge(TSlot &s, qint64 nowMs) const;
  // Counts an attempt in s when the rule allows one now.
  TAttemptVerdict Count(TState &s, qint64 nowMs) const;
  TAttemptVerdict Count(TSlot &s, qint64 nowMs) const;
  size_t SlotOf(const QString &key) const;
  // A kept state that holds a key as strictly as its slot did.
  TState StateFrom(const TSlot &slot, qint64 nowMs) const;
  qint64 WaitAfter(int count) const;
  qint64 WindowMs() const { return qint64(FRule.WindowSeconds) * 1000; }
  // From when a key in state s restricts nothing; nowMs when it restricts nothing now.
  qint64 IdleAt(const TState &s, qint64 nowMs) const;
  bool IsIdle(const TSlot &s, qint64 nowMs) const;
  // Files the key under the moment it goes idle, or forgets it when that is now.
  void Refile(TStates::iterator it, qint64 nowMs);
  // Forgets the keys that restrict nothing at nowMs.
  void Expire(qint64 nowMs);
  bool RestrictsNothing() const { return FRule.MaxAttempts <= 0 && FRule.WaitSeconds <= 0; }

  TAttemptRule FRule;
  size_t FMaxKept;
  mutable std::mutex FLock;
  TStates FStates;
  // The keys in the order they go idle, so that each is let go of as soon as it does,
  // and a full table is told apart from one holding keys that restrict nothing.
  std::set<std::pair<qint64, const QString *>> FByIdle;
  // Taken zeroed from the system, so that its pages cost memory only once slots are used.
  std::unique_ptr<TSlot[], TFreeSlots> FSlots;
  size_t FSlotCount = 0;
  // Unknown to callers, so that none can choose keys that share a slot.
  QByteArray FSlotKey;
};
