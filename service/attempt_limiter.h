#pragma once
// How often something may be tried for one key (an account, a mobile number, a client
// address) before it must wait or is locked for a while: the guard against guessing
// passwords and phone codes and against flooding a number with codes. Kept in memory by
// the serving process, a key only while it restricts something, and at most a set number
// of keys: a new key finds a full table refused, and no key is pushed out for it. Safe to
// use from several threads.
#include <QString>
#include <QHashFunctions>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <mutex>
#include <set>
#include <unordered_map>
#include <vector>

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
  // Not counted: the key is new and the table holds as many keys as it may, every one
  // still restricting something. Allowed is false; the caller chooses what that means.
  bool Full = false;
  // Whole seconds for messages, at least 1 when refused.
  int WaitSeconds() const {
    return WaitMs <= 0 ? 0 : static_cast<int>(std::min<qint64>((WaitMs + 999) / 1000, INT_MAX));
  }
};

// How a table holds its keys. Kept: each key apart, as long as it restricts something.
// Hashed: in a fixed number of slots by a keyed hash of the key, made at the start, so that
// no key costs memory; keys that share a slot share its count, which only ever makes one
// stricter. For keys that name nothing, such as codes no account has.
enum class TAttemptKeys { Kept, Hashed };

class TAttemptLimiter {
public:
  // maxKeys: the most keys held at once (Hashed: the slots); 0 for a table whose keys its
  // caller bounds (the accounts an administrator made).
  explicit TAttemptLimiter(TAttemptRule rule = {}, size_t maxKeys = 0, TAttemptKeys keys = TAttemptKeys::Kept);

  // Counts an attempt of key at nowMs when the rule allows one now. An attempt is counted
  // before its outcome is known, so attempts made at once cannot slip past the rule. A
  // rule that restricts nothing keeps nothing.
  TAttemptVerdict Attempt(const QString &key, qint64 nowMs);
  // Takes back a counted attempt that succeeded (a right password or code), so that
  // successes never add up to a lock; waits and locks already due stay. A key that then
  // restricts nothing is forgotten.
  void Refund(const QString &key);
  // What Attempt would say, counting nothing (a full table aside).
  TAttemptVerdict Peek(const QString &key, qint64 nowMs) const;

  const TAttemptRule &Rule() const { return FRule; }
  // Keys held, those that restrict nothing any more at nowMs let go first (Hashed: the
  // slots).
  size_t Keys(qint64 nowMs);

private:
  struct TState {
    qint64 WindowStart = 0;
    int Count = 0;  // attempts counted in the window
    qint64 Last = 0;
    qint64 LockedUntil = 0;
    qint64 IdleAt = 0;  // from when it restricts nothing, as last counted
  };
  using TStates = std::unordered_map<QString, TState>;
  TAttemptVerdict Judge(TState &s, qint64 nowMs) const;
  // Counts an attempt in s when the rule allows one now.
  TAttemptVerdict Count(TState &s, qint64 nowMs) const;
  // Hashed: the slot of key.
  size_t SlotOf(const QString &key) const { return qHash(key, FSeed) % FSlots.size(); }
  qint64 WaitAfter(int count) const;
  // From when a key in state s restricts nothing; nowMs when it restricts nothing now.
  qint64 IdleAt(const TState &s, qint64 nowMs) const;
  // Files the key under the moment it goes idle, or forgets it when that is now.
  void Refile(TStates::iterator it, qint64 nowMs);
  // Forgets the keys that restrict nothing at nowMs.
  void Expire(qint64 nowMs);
  bool RestrictsNothing() const { return FRule.MaxAttempts <= 0 && FRule.WaitSeconds <= 0; }

  TAttemptRule FRule;
  size_t FMaxKeys;
  mutable std::mutex FLock;
  TStates FStates;
  // The keys in the order they go idle, so that each is let go of as soon as it does,
  // and a full table is told apart from one holding keys that restrict nothing.
  std::set<std::pair<qint64, const QString *>> FByIdle;
  std::vector<TState> FSlots;  // Hashed: by the key's hash, keyed with FSeed
  size_t FSeed = 0;
};
