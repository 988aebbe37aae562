#pragma once
// How often something may be tried for one key (an account, a mobile number, a client
// address) before it must wait or is locked for a while: the guard against guessing
// passwords and phone codes and against flooding a number with codes. Kept in memory by
// the serving process; safe to use from several threads.
#include <QString>
#include <QHashFunctions>
#include <QtGlobal>
#include <algorithm>
#include <climits>
#include <mutex>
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

class TAttemptLimiter {
public:
  explicit TAttemptLimiter(TAttemptRule rule = {});

  // Counts an attempt of key at nowMs when the rule allows one now. An attempt is counted
  // before its outcome is known, so attempts made at once cannot slip past the rule.
  TAttemptVerdict Attempt(const QString &key, qint64 nowMs);
  // Takes back a counted attempt that succeeded (a right password or code), so that
  // successes never add up to a lock; waits and locks already due stay.
  void Refund(const QString &key);
  // What Attempt would say, counting nothing.
  TAttemptVerdict Peek(const QString &key, qint64 nowMs) const;

  const TAttemptRule &Rule() const { return FRule; }

private:
  struct TState {
    qint64 WindowStart = 0;
    int Count = 0;  // attempts counted in the window
    qint64 Last = 0;
    qint64 LockedUntil = 0;
  };
  TAttemptVerdict Judge(TState &s, qint64 nowMs) const;
  qint64 WaitAfter(int count) const;
  bool Idle(const TState &s, qint64 nowMs) const;
  void Sweep(qint64 nowMs);

  TAttemptRule FRule;
  mutable std::mutex FLock;
  std::unordered_map<QString, TState> FStates;
  size_t FSweepAt = 1024;  // the table is swept of idle keys when it grows past this
};
