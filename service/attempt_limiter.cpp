#include "service/attempt_limiter.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <algorithm>
#include <cstring>
#include <limits>
#include <new>

#include "service/password_hash.h"

TAttemptLimiter::TAttemptLimiter(TAttemptRule rule, TAttemptRoom room) : FRule(rule), FMaxKept(room.Kept) {
  if (room.Slots == 0 || RestrictsNothing()) return;
  FSlots.reset(static_cast<TSlot *>(std::calloc(room.Slots, sizeof(TSlot))));
  if (!FSlots) throw std::bad_alloc();
  FSlotCount = room.Slots;
  FSlotKey = RandomBytes(32);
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
  if (FRule.WindowSeconds > 0 && nowMs - s.WindowStart >= WindowMs()) {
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

// As for a kept key, but a slot's count is forgotten only once it is idle, and a lock it
// starts lasts until the last count's window is over too: the window of a key that shares
// the slot begins at or before the slot's last attempt.
TAttemptVerdict TAttemptLimiter::Judge(TSlot &s, qint64 nowMs) const {
  if (s.Locked && s.AtMs > nowMs) return {false, true, s.AtMs - nowMs};
  if (IsIdle(s, nowMs)) s = TSlot{};
  if (FRule.MaxAttempts > 0 && s.Count >= FRule.MaxAttempts) {
    if (FRule.LockSeconds <= 0) {
      s = TSlot{};
    } else {
      s = TSlot{std::max(nowMs + qint64(FRule.LockSeconds) * 1000, s.AtMs + WindowMs()), 0, true};
      return {false, true, s.AtMs - nowMs};
    }
  }
  const qint64 readyAt = s.AtMs + WaitAfter(s.Count);
  if (s.Count > 0 && readyAt > nowMs) return {false, false, readyAt - nowMs};
  return {};
}

TAttemptVerdict TAttemptLimiter::Attempt(const QString &key, qint64 nowMs) {
  if (RestrictsNothing()) return {};
  std::lock_guard<std::mutex> guard(FLock);
  Expire(nowMs);
  auto it = FStates.find(key);
  if (it == FStates.end()) {
    if (FSlots && FStates.size() >= FMaxKept) return Count(FSlots[SlotOf(key)], nowMs);
    // Counted in its slot while the table was full, a key takes what the slot holds.
    const TState start = FSlots ? StateFrom(FSlots[SlotOf(key)], nowMs) : TState{nowMs};
    it = FStates.emplace(key, start).first;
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

TAttemptVerdict TAttemptLimiter::Count(TSlot &s, qint64 nowMs) const {
  const TAttemptVerdict v = Judge(s, nowMs);
  if (v.Allowed) {
    ++s.Count;
    s.AtMs = nowMs;
  }
  return v;
}

void TAttemptLimiter::Refund(const QString &key) {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FStates.find(key);
  if (it == FStates.end()) {
    // Not kept, it was counted in its slot: a refund comes right after its attempt, well
    // within the window that keeps the slot's count.
    if (FSlots) {
      TSlot &s = FSlots[SlotOf(key)];
      if (!s.Locked && s.Count > 0) --s.Count;
    }
    return;
  }
  if (it->second.Count == 0) return;
  FByIdle.erase({it->second.IdleAt, &it->first});
  --it->second.Count;
  // Refunds come right after their attempts: the window's moment is as good as any.
  Refile(it, it->second.Last);
}

TAttemptVerdict TAttemptLimiter::Peek(const QString &key, qint64 nowMs) const {
  std::lock_guard<std::mutex> guard(FLock);
  auto it = FStates.find(key);
  if (it != FStates.end()) {
    TState s = it->second;
    return Judge(s, nowMs);
  }
  if (!FSlots) return {};
  TSlot s = FSlots[SlotOf(key)];
  return Judge(s, nowMs);
}

size_t TAttemptLimiter::Keys(qint64 nowMs) {
  std::lock_guard<std::mutex> guard(FLock);
  Expire(nowMs);
  return FStates.size();
}

size_t TAttemptLimiter::SlotOf(const QString &key) const {
  const QByteArray mac = QMessageAuthenticationCode::hash(key.toUtf8(), FSlotKey, QCryptographicHash::Sha256);
  quint64 h = 0;
  std::memcpy(&h, mac.constData(), sizeof h);
  return static_cast<size_t>(h % FSlotCount);
}

TAttemptLimiter::TState TAttemptLimiter::StateFrom(const TSlot &slot, qint64 nowMs) const {
  if (IsIdle(slot, nowMs)) return TState{nowMs};
  if (slot.Locked) return TState{0, 0, 0, slot.AtMs};
  // Its window ends where the slot would forget the count.
  return TState{slot.AtMs, slot.Count, slot.AtMs};
}

qint64 TAttemptLimiter::IdleAt(const TState &s, qint64 nowMs) const {
  // A lock that ends leaves the key as if never tried.
  if (s.LockedUntil != 0) return std::max(nowMs, s.LockedUntil);
  if (s.Count == 0) return nowMs;
  // Without a window, what was counted counts for good.
  if (FRule.WindowSeconds <= 0) return std::numeric_limits<qint64>::max();
  return std::max({nowMs, s.WindowStart + WindowMs(), s.Last + WaitAfter(s.Count)});
}

bool TAttemptLimiter::IsIdle(const TSlot &s, qint64 nowMs) const {
  if (s.Locked) return s.AtMs <= nowMs;
  if (s.Count == 0) return true;
  if (FRule.WindowSeconds <= 0) return false;
  return nowMs >= s.AtMs + std::max(WindowMs(), WaitAfter(s.Count));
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
