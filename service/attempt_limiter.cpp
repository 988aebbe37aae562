#include "service/attempt_limiter.h"

#include <algorithm>

TAttemptLimiter::TAttemptLimiter(TAttemptRule rule) : FRule(rule) {}

qint64 TAttemptLimiter::WaitAfter(int count) const {
  if (FRule.WaitSeconds <= 0 || count <= FRule.FreeAttempts) return 0;
  qint64 wait = FRule.WaitSeconds;
  if (FRule.Doubling) {
    const int doublings = std::min(count - FRule.FreeAttempts - 1, 30);
    wait <<= doublings;
  }
  if (FRule.MaxWaitSeconds > 0) wait = std::min<qint64>(wait, FRule.MaxWaitSeconds);
  return wait * 1000;
}

// Brings the state to nowMs (an ended window or lock is forgotten) and says whether one
// more attempt may be made; a refused attempt that reaches the limit starts the lock.
TAttemptVerdict TAttemptLimiter::Judge(TState &s, qint64 nowMs) const {
  if (s.LockedUntil > nowMs) return {false, true, s.LockedUntil - nowMs};
  if (s.LockedUntil != 0) s = TState{nowMs};
  if (FRule.WindowSeconds > 0 && nowMs - s.WindowStart >= qint64(FRule.WindowSeconds) * 1000) {
    s.WindowStart = nowMs;
    s.Count = 0;
  }
  if (FRule.MaxAttempts > 0 && s.Count >= FRule.MaxAttempts) {
    s = TState{};
    s.LockedUntil = nowMs + qint64(FRule.LockSeconds) * 1000;
    if (FRule.LockSeconds > 0) return {false, true, s.LockedUntil - nowMs};
  }
  const qint64 readyAt = s.Last + WaitAfter(s.Count);
  if (s.Count > 0 && readyAt > nowMs) return {false, false, readyAt - nowMs};
  return {};
}

TAttemptVerdict TAttemptLimiter::Attempt(const QString &key, qint64 nowMs) {
  std::lock_guard<std::mutex> guard(FLock);
  if (FStates.size() >= FSweepAt) Sweep(nowMs);
  TState &s = FStates[key];
  if (s.Count == 0 && s.LockedUntil == 0) s.WindowStart = nowMs;
  const TAttemptVerdict v = Judge(s, nowMs);
  if (!v.Allowed) return v;
  ++s.Count;
  s.Last = nowMs;
  return v;
}

void TAttemptLimiter::Refund(const QString &key) {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FStates.find(key);
  if (it != FStates.end() && it->second.Count > 0) --it->second.Count;
}

TAttemptVerdict TAttemptLimiter::Peek(const QString &key, qint64 nowMs) const {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FStates.find(key);
  if (it == FStates.end()) return {};
  TState s = it->second;
  return Judge(s, nowMs);
}

bool TAttemptLimiter::Idle(const TState &s, qint64 nowMs) const {
  if (s.LockedUntil > nowMs) return false;
  if (s.Count == 0) return true;
  const bool windowOver = FRule.WindowSeconds > 0 && nowMs - s.WindowStart >= qint64(FRule.WindowSeconds) * 1000;
  return windowOver && s.Last + WaitAfter(s.Count) <= nowMs;
}

// Keys that no longer restrict anything are dropped; the table then holds only keys
// tried within a window or a lock, which the limits themselves keep few.
void TAttemptLimiter::Sweep(qint64 nowMs) {
  for (auto it = FStates.begin(); it != FStates.end();)
    it = Idle(it->second, nowMs) ? FStates.erase(it) : std::next(it);
  FSweepAt = std::max<size_t>(1024, FStates.size() * 2);
}
