#include "service/attempt_limiter.h"

#include <QRandomGenerator>
#include <algorithm>
#include <limits>

TAttemptLimiter::TAttemptLimiter(TAttemptRule rule, size_t maxKeys, TAttemptKeys keys) : FRule(rule), FMaxKeys(maxKeys) {
  if (keys == TAttemptKeys::Hashed && !RestrictsNothing()) {
    FSlots.resize(std::max<size_t>(1, maxKeys));
    // Unknown to callers, so that none can choose keys that share a slot.
    FSeed = static_cast<size_t>(QRandomGenerator::system()->generate64());
  }
}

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
  if (RestrictsNothing()) return {};
  std::lock_guard<std::mutex> guard(FLock);
  if (!FSlots.empty()) return Count(FSlots[SlotOf(key)], nowMs);
  Expire(nowMs);
  auto it = FStates.find(key);
  if (it == FStates.end()) {
    if (FMaxKeys > 0 && FStates.size() >= FMaxKeys) return {false, false, 0, true};
    it = FStates.emplace(key, TState{nowMs}).first;
  } else {
    FByIdle.erase({it->second.IdleAt, &it->first});
  }
  const TAttemptVerdict v = Count(it->second, nowMs);
  Refile(it, nowMs);
  return v;
}

TAttemptVerdict TAttemptLimiter::Count(TState &s, qint64 nowMs) const {
  if (s.Count == 0 && s.LockedUntil == 0) s.WindowStart = nowMs;
  const TAttemptVerdict v = Judge(s, nowMs);
  if (v.Allowed) {
    ++s.Count;
    s.Last = nowMs;
  }
  return v;
}

void TAttemptLimiter::Refund(const QString &key) {
  std::lock_guard<std::mutex> guard(FLock);
  if (!FSlots.empty()) {
    TState &s = FSlots[SlotOf(key)];
    if (s.Count > 0) --s.Count;
    return;
  }
  auto it = FStates.find(key);
  if (it == FStates.end() || it->second.Count == 0) return;
  FByIdle.erase({it->second.IdleAt, &it->first});
  --it->second.Count;
  // Refunds come right after their attempts: the window's moment is as good as any.
  Refile(it, it->second.Last);
}

TAttemptVerdict TAttemptLimiter::Peek(const QString &key, qint64 nowMs) const {
  std::lock_guard<std::mutex> guard(FLock);
  TState s;
  if (!FSlots.empty()) {
    s = FSlots[SlotOf(key)];
  } else {
    auto it = FStates.find(key);
    if (it == FStates.end()) return {};
    s = it->second;
  }
  return Judge(s, nowMs);
}

size_t TAttemptLimiter::Keys(qint64 nowMs) {
  std::lock_guard<std::mutex> guard(FLock);
  if (!FSlots.empty()) return FSlots.size();
  Expire(nowMs);
  return FStates.size();
}

qint64 TAttemptLimiter::IdleAt(const TState &s, qint64 nowMs) const {
  // A lock that ends leaves the key as if never tried.
  if (s.LockedUntil != 0) return std::max(nowMs, s.LockedUntil);
  if (s.Count == 0) return nowMs;
  // Without a window, what was counted counts for good.
  if (FRule.WindowSeconds <= 0) return std::numeric_limits<qint64>::max();
  return std::max({nowMs, s.WindowStart + qint64(FRule.WindowSeconds) * 1000, s.Last + WaitAfter(s.Count)});
}

void TAttemptLimiter::Refile(TStates::iterator it, qint64 nowMs) {
  TState &s = it->second;
  s.IdleAt = IdleAt(s, nowMs);
  if (s.IdleAt <= nowMs) FStates.erase(it);
  else FByIdle.emplace(s.IdleAt, &it->first);
}

void TAttemptLimiter::Expire(qint64 nowMs) {
  while (!FByIdle.empty() && FByIdle.begin()->first <= nowMs) {
    const QString *key = FByIdle.begin()->second;
    FByIdle.erase(FByIdle.begin());
    FStates.erase(FStates.find(*key));
  }
}
