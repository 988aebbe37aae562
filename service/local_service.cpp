#include "service/local_service.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>
#include <QUrl>
#include <limits>
#include <nlohmann/json.hpp>

#include "common/aes_text.h"
#include "common/json_text.h"
#include "common/text_utils.h"
#include "engine/core_startup.h"
#include "service/client_answers.h"
#include "service/local_service_impl.h"
#include "service/mime_related.h"
#include "service/password_hash.h"
#include "service/soap_message.h"
#include "service/wsdl.h"

using namespace Qt::StringLiterals;

namespace local_service {
namespace {

const QString KBadCredentials = u"帐号或密码不正确，或登录已失效，请重新登录。"_s;
constexpr int KMaxCodeTries = 5;
constexpr qint64 KSubmitMpWindow = 15 * 60;  // seconds after a password login
// A ciphered verification text is a few hundred characters; one far longer is refused
// before it is deciphered and read.
constexpr qsizetype KMaxVerifyTextChars = 8 * 1024;
// Caps on the texts the service keeps from a call or answers back, far above what the
// program sends: the location it was told, a brand name it signs messages and client
// settings with, a task name and note of a run report, a message left. Longer texts are
// refused, never cut: a cut record would say what nobody sent, and the program's own
// texts never come near the caps.
constexpr qsizetype KMaxLocationChars = 128;
constexpr qsizetype KMaxBrandChars = 64;
constexpr qsizetype KMaxReportNameChars = 256;
constexpr qsizetype KMaxReportNoteChars = 1024;
constexpr qsizetype KMaxMessageChars = 64 * 1024;
// The logs keep each account's newest entries: about a year of run reports at a few a
// day, and more messages than anyone leaves. Accounts are made only by the
// administrator, so this bounds the logs as a whole, and no account's entries push out
// another's.
constexpr int KKeptReportsPerAccount = 1000;
constexpr int KKeptMessagesPerAccount = 100;

// Refuses a text longer than max, naming what it is.
void CheckLength(const QString &text, qsizetype max, const QString &what) {
  if (text.size() > max) throw EServiceRefusal(u"%1过长（最多 %2 个字符）。"_s.arg(what).arg(max));
}

bool IsSmsCode(const QString &vc) {
  static const QRegularExpression re(u"^[0-9]{6}$"_s);
  return re.match(vc).hasMatch();
}

QString CodeDigest(const QString &mobile, const QString &purpose, const QString &code) {
  return Sha256Hex(mobile + u'\n' + purpose + u'\n' + code);
}

TSoapExchange Fault(int status, bool client, const QString &message) {
  const TSoapHttpBody b = EncodeSoapFault(client, message);
  return TSoapExchange{status, b.ContentType, b.Body};
}

// Whether a SOAPAction, if any, names op: sent as UTF-8 or percent-encoded.
bool ActionNames(const QByteArray &soapAction, const TSoapOperation &op) {
  QByteArray action = soapAction.trimmed();
  if (action.size() >= 2 && action.startsWith('"') && action.endsWith('"')) action = action.mid(1, action.size() - 2);
  return action.isEmpty() || QUrl::fromPercentEncoding(action) == QString::fromUtf16(isr::KActionPrefix) + op.Name;
}

TSoapExchange ActionFault(const TSoapOperation &op) {
  return Fault(500, true, u"SOAPAction 与消息体中的操作 %1 不符。"_s.arg(op.Name));
}

int Minutes(const TAttemptVerdict &v) { return (v.WaitSeconds() + 59) / 60; }

TAttemptRule LoginRule(const TServiceLimits &l, int freeFailures, int maxFailures) {
  return TAttemptRule{l.LoginWindowSeconds, maxFailures, l.LoginLockSeconds, freeFailures,
                      l.LoginDelaySeconds, true, l.LoginMaxDelaySeconds};
}

QString LoginHeldMessage(const TAttemptVerdict &v) {
  if (v.Locked) return u"密码错误次数过多，登录已暂停，请 %1 分钟后再试。"_s.arg(Minutes(v));
  return u"登录尝试过于频繁，请 %1 秒后再试。"_s.arg(v.WaitSeconds());
}

QString CodeLockedMessage(const TAttemptVerdict &v) {
  return u"此手机号的验证码错误次数过多，验证已暂停，请 %1 分钟后再试。"_s.arg(Minutes(v));
}

// A key of bounded size for any account code a caller sends.
QString AccountKey(const QString &code) { return code.size() <= 64 ? code : Sha256Hex(code); }

size_t GuardKeys(const TServiceLimits &l) { return static_cast<size_t>(std::max(1, l.GuardKeys)); }
// Keys past the kept ones share slots: enough of them that a crowd which fills every kept
// key and then locks slots, as fast as hashing or the outbox lets it, holds few others.
size_t GuardSlots(const TServiceLimits &l) { return KGuardSlotsPerKey * GuardKeys(l); }
TAttemptRoom GuardRoom(const TServiceLimits &l) { return {GuardKeys(l), GuardSlots(l)}; }

// What an unknown account's password is checked against, so that the answer takes as
// long as for a known account.
const QString &DummyHash() {
  static const QString hash = HashPassword(QString::fromLatin1(RandomBytes(16).toHex()));
  return hash;
}

}  // namespace
}  // namespace local_service

bool IsMobileNumber(const QString &mp) {
  static const QRegularExpression re(u"^1[3-9][0-9]{9}$"_s);
  return re.match(mp).hasMatch();
}

TLocalService::TImpl::TImpl(TLocalServiceOptions options)
    : FOptions(std::move(options)),
      FStore(FOptions.DataFolder),
      FCacheKey(RandomBytes(32)),
      FWsdlRoot(FOptions.PublicRoot),
      FLoginByAccount(local_service::LoginRule(FOptions.Limits, FOptions.Limits.LoginFreeFailuresPerAccount,
                                               FOptions.Limits.LoginFailuresPerAccount)),
      FLoginByUnknown(FLoginByAccount.Rule(), {0, local_service::GuardSlots(FOptions.Limits)}),
      FLoginByAddress(local_service::LoginRule(FOptions.Limits, FOptions.Limits.LoginFreeFailuresPerAddress,
                                               FOptions.Limits.LoginFailuresPerAddress),
                      local_service::GuardRoom(FOptions.Limits)),
      FLoginByPlace(FLoginByAccount.Rule(), local_service::GuardRoom(FOptions.Limits)),
      FCodeFailures(TAttemptRule{3600, FOptions.Limits.CodeFailuresPerHour, FOptions.Limits.CodeLockSeconds},
                    local_service::GuardRoom(FOptions.Limits)),
      FSmsResend(TAttemptRule{FOptions.Limits.SmsResendSeconds, 0, 0, 0, FOptions.Limits.SmsResendSeconds},
                 local_service::GuardRoom(FOptions.Limits)),
      FSmsByNumber(TAttemptRule{3600, FOptions.Limits.SmsPerNumberPerHour, 3600},
                   local_service::GuardRoom(FOptions.Limits)),
      FSmsByAddress(TAttemptRule{3600, FOptions.Limits.SmsPerAddressPerHour, 3600},
                    local_service::GuardRoom(FOptions.Limits)),
      FHashTurns(FOptions.Limits.PasswordHashes, 8 * FOptions.Limits.PasswordHashes,
                 FOptions.Limits.PasswordHashWaitMs),
      FCheckTurns(1, 8, FOptions.Limits.TaskCheckWaitMs) {}

qint64 TLocalService::TImpl::Now() { return QDateTime::currentSecsSinceEpoch(); }
qint64 TLocalService::TImpl::NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// Passwords are kept without ASCII spaces, as the login sends them. Every check counts
// before it runs, against the caller's address and against the account, or, where the
// account's password was proven from this address, against the account at this address
// (TServiceLimits); a proven one is taken back, so only wrong passwords add up to waits
// and locks. A right password from elsewhere is held like a wrong one while the account
// waits, so a wait is no cheaper way to try passwords.
TPasswordCheck TLocalService::TImpl::CheckPassword(TOpCall &c, const QString &code,
                                                   std::optional<TAccountRow> &account, const QString &entered,
                                                   QString &refusal) {
  using namespace local_service;
  const qint64 now = NowMs();
  const bool provenHere = account && ProvenFrom(*account, c.Peer);
  TAttemptLimiter &byAccount = !account ? FLoginByUnknown : provenHere ? FLoginByPlace : FLoginByAccount;
  const QString accountKey = provenHere ? AccountKey(code) + u'\n' + c.Peer : AccountKey(code);
  const TAttemptVerdict accountVerdict = byAccount.Attempt(accountKey, now);
  if (!accountVerdict.Allowed) {
    refusal = LoginHeldMessage(accountVerdict);
    return TPasswordCheck::Held;
  }
  // Every try counts for its address, whatever its code names, so that the address's
  // waits and locks tell nobody which codes are accounts.
  const TAttemptVerdict byAddress = FLoginByAddress.Attempt(c.Peer, now);
  // Taken back only where counted: a try the address was refused was not.
  const auto refund = [&, addressCounted = byAddress.Allowed] {
    byAccount.Refund(accountKey);
    if (addressCounted) FLoginByAddress.Refund(c.Peer);
  };
  if (!byAddress.Allowed) {
    refund();
    refusal = LoginHeldMessage(byAddress);
    return TPasswordCheck::Held;
  }
  const QString password = RemoveSpaces(entered);
  const QString stored = account ? account->PwHash : QString();
  bool proven = account && IsVerified(*account, password);
  if (!proven) {
    const std::optional<bool> verified = Unlocked(c, [&]() -> std::optional<bool> {
      const TTurnGate::TTurn turn = FHashTurns.Take();
      if (!turn) return std::nullopt;
      return VerifyPassword(password, account ? stored : DummyHash());
    });
    if (!verified) {  // not checked: it costs the caller no try
      refund();
      refusal = BusyHashingMessage();
      return TPasswordCheck::Held;
    }
    proven = *verified && account;
    // The password may have changed while the lock was let go: only the one checked counts.
    if (proven) account = FStore.FindAccount(account->Code);
    proven = proven && account && account->PwHash == stored;
  }
  if (!proven) return TPasswordCheck::Wrong;
  refund();
  RememberProof(*account, password, c.Peer);
  return TPasswordCheck::Proven;
}

QByteArray TLocalService::TImpl::VerifiedDigest(const QString &pwHash, const QString &password) const {
  return QMessageAuthenticationCode::hash(pwHash.toUtf8() + '\n' + password.toUtf8(), FCacheKey,
                                          QCryptographicHash::Sha256);
}

bool TLocalService::TImpl::IsVerified(const TAccountRow &a, const QString &password) const {
  auto it = FVerified.find(a.Code);
  return it != FVerified.end() && SecretEquals(it->second.Digest, VerifiedDigest(a.PwHash, password));
}

void TLocalService::TImpl::RememberProof(const TAccountRow &a, const QString &password, const QString &peer) {
  // A few addresses an account is used from; one more makes the one proven longest ago
  // give way.
  constexpr size_t KPlacesPerAccount = 16;
  TVerified &v = FVerified[a.Code];
  const QByteArray digest = VerifiedDigest(a.PwHash, password);
  if (v.PwHash != a.PwHash || !SecretEquals(v.Digest, digest)) v = TVerified{a.PwHash, digest, {}};
  std::erase_if(v.ProvenFrom, [&](const auto &place) { return place.first == peer; });
  if (v.ProvenFrom.size() >= KPlacesPerAccount) v.ProvenFrom.erase(v.ProvenFrom.begin());
  v.ProvenFrom.emplace_back(peer, Now());
}

bool TLocalService::TImpl::ProvenFrom(const TAccountRow &a, const QString &peer) const {
  auto it = FVerified.find(a.Code);
  if (it == FVerified.end()) return false;
  // Proofs of a password the account no longer has prove nothing.
  const TVerified &v = it->second;
  if (v.PwHash != a.PwHash) return false;
  const qint64 notBefore = SessionsNotBefore();
  return std::any_of(v.ProvenFrom.begin(), v.ProvenFrom.end(),
                     [&](const auto &place) { return place.first == peer && place.second >= notBefore; });
}

void TLocalService::TImpl::ForgetVerified(const QString &code) { FVerified.erase(code); }

TTurnGate::TTurn TLocalService::TImpl::TakeHashTurn(TOpCall &c) {
  return Unlocked(c, [this] { return FHashTurns.Take(); });
}

QString TLocalService::TImpl::BusyHashingMessage() {
  return u"服务正忙：同时校验或设置密码的请求过多，请稍后再试。"_s;
}

qint64 TLocalService::TImpl::SessionsNotBefore() const {
  return Now() - qint64(FOptions.SessionLifetimeDays) * 86400;
}

TCaller TLocalService::TImpl::Identify(TOpCall &c) {
  const QString code = c.In.Text(u"UserCode"_s);
  const QString pw = c.In.Text(u"PW"_s);
  if (pw.isEmpty()) throw EServiceRefusal(local_service::KBadCredentials);
  std::optional<TAccountRow> a = FStore.FindAccount(code);
  if (a) {
    if (const std::optional<TSessionRow> s = FStore.FindSession(Sha256Hex(pw), code, SessionsNotBefore()))
      return TCaller{*a, s};
  }
  // An ended session (logged out, expired, or ended by a new password) is no guess: it
  // is neither hashed nor counted, or a client still holding it would lock its own
  // account. A password of that very form still passes once proven at login.
  if (HasSessionTokenForm(pw)) {
    if (a && IsVerified(*a, RemoveSpaces(pw))) return TCaller{*a, {}};
    throw EServiceRefusal(local_service::KBadCredentials);
  }
  QString refusal;
  switch (CheckPassword(c, code, a, pw, refusal)) {
    case TPasswordCheck::Proven: return TCaller{*a, {}};
    case TPasswordCheck::Held: throw EServiceRefusal(refusal);
    case TPasswordCheck::Wrong: break;
  }
  throw EServiceRefusal(local_service::KBadCredentials);
}

TAccountRow TLocalService::TImpl::Authenticate(TOpCall &c) { return Identify(c).Account; }

// A session waives the phone check as its login did. A password belongs to no session:
// after an account login the program calls with the password, so it passes while a
// session of the account waives the check, whichever program made it.
TAccountRow TLocalService::TImpl::AuthenticateForTasks(TOpCall &c) {
  const TCaller caller = Identify(c);
  const TAccountRow &a = caller.Account;
  const bool waived = caller.Session ? caller.Session->PhoneCheckWaived
                                     : a.ForceSubmitMP && FStore.AnySessionWaivesPhoneCheck(a.Code, SessionsNotBefore());
  if (a.ForceSubmitMP && !waived)
    throw EServiceRefusal(u"此帐号须先完成手机验证才能使用排课任务，请重新登录并按提示验证手机号。"_s);
  if (a.MustChangePW)
    throw EServiceRefusal(u"此帐号的密码已被重置，须先设置新密码才能使用排课任务，请重新登录并按提示修改密码。"_s);
  return a;
}

// Sessions end where they are made: each new one clears away those that have expired,
// and the account's oldest past its bound.
QString TLocalService::TImpl::NewSession(const QString &code, bool phoneCheckWaived) {
  const QString token = NewSessionToken();
  TServiceStore::TTransaction t(FStore);
  FStore.DeleteSessionsBefore(SessionsNotBefore());
  FStore.AddSession(Sha256Hex(token), code, Now(), phoneCheckWaived);
  if (FOptions.Limits.SessionsPerAccount > 0) FStore.KeepNewestSessions(code, FOptions.Limits.SessionsPerAccount);
  t.Commit();
  return token;
}

QByteArray TLocalService::TImpl::LoginAttachment(const TAccountRow &a, const QString &brand, const QString &token) {
  return JsonToZipAttachment(LoginAnswer(a, brand, token));
}

// Wrong codes count per number, whichever code they were meant for, so new codes give
// a guesser no new tries.
bool TLocalService::TImpl::TakeCode(const QString &mobile, const QString &purpose, const QString &code) {
  using namespace local_service;
  const QString vc = code.trimmed();
  if (!IsMobileNumber(mobile)) return false;
  const qint64 nowMs = NowMs();
  if (!FStore.HasSmsCode(mobile, Now())) {
    if (const TAttemptVerdict v = FCodeFailures.Peek(mobile, nowMs); !v.Allowed) throw EServiceRefusal(CodeLockedMessage(v));
    return false;
  }
  const TAttemptVerdict v = FCodeFailures.Attempt(mobile, nowMs);
  if (!v.Allowed) throw EServiceRefusal(CodeLockedMessage(v));
  const bool right =
      IsSmsCode(vc) && FStore.TakeSmsCode(mobile, purpose, CodeDigest(mobile, purpose, vc), Now(), KMaxCodeTries);
  if (right) FCodeFailures.Refund(mobile);
  return right;
}

void TLocalService::TImpl::RequireOutboxRoom() {
  const int most = FOptions.Limits.OutboxMaxMessages;
  FStore.TrimOutbox(OutboxNotBefore());
  if (most <= 0 || FStore.OutboxCount() < most) return;
  FStore.DeleteOutboxMessagesOfNoUse(Now());
  if (FStore.OutboxCount() < most) return;
  throw EServiceRefusal(u"短信发件箱已满（%1 条短信等待转发），暂时无法发送验证码，请过一段时间再试或联系管理员。"_s.arg(most));
}

void TLocalService::TImpl::AddOutboxMessage(const QString &mobile, const QString &text, qint64 liveUntil) {
  FStore.TrimOutbox(OutboxNotBefore());
  FStore.AddOutboxMessage(mobile, text, Now(), liveUntil);
}

qint64 TLocalService::TImpl::OutboxNotBefore() const {
  return FOptions.Limits.OutboxKeepSeconds > 0 ? Now() - FOptions.Limits.OutboxKeepSeconds : 0;
}

QString TLocalService::TImpl::BrandOrOwn(const QString &brand) {
  return brand.isEmpty() ? QString::fromStdString(ServiceBrandInfo({})["NameCH"].get<std::string>()) : brand;
}

QString TLocalService::TImpl::WelcomeUrl() const {
  if (!FOptions.PublicRoot.isEmpty()) return FOptions.PublicRoot + u"/welcome.mht"_s;
  // In-process there is no server: the page lies in the data folder.
  const QString file = QDir(FOptions.DataFolder).absoluteFilePath(u"welcome.mht"_s);
  QFile f(file);
  const QByteArray page = WelcomePage();
  if (!f.exists() || f.size() != page.size()) {
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
      f.write(page);
  }
  return QUrl::fromLocalFile(file).toString();
}

// ---- operations of the start-up and the login

void TLocalService::TImpl::TryQueryFirst(TOpCall &c) {
  const QString brand = c.In.Text(u"BrandName"_s);
  // The brand goes into the answer: a longer one would make an answer as large as the call.
  local_service::CheckLength(brand, local_service::KMaxBrandChars, u"品牌名称"_s);
  c.Out.Set(u"Attachment"_s,
            TSoapAttachment{JsonToZipAttachment(ClientConfiguration(brand, WelcomePage(), WelcomeUrl()))});
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::QueryClientIPCity(TOpCall &c) {
  c.Out.Set(u"return"_s, c.Peer.isEmpty() ? u"本机"_s : c.Peer);
}

void TLocalService::TImpl::TrySendDuanxin_VerificationCode(TOpCall &c) {
  const QString mp = c.In.Text(u"MP"_s);
  const QString purpose = c.In.Text(u"Purpose"_s);
  const QString brand = c.In.Text(u"BrandName"_s);
  local_service::CheckLength(brand, local_service::KMaxBrandChars, u"品牌名称"_s);
  static const QStringList purposes = {u"手机直登"_s, u"SubmitMP"_s, u"账密找回"_s};
  if (!IsMobileNumber(mp) || !purposes.contains(purpose)) {
    c.Out.Set(u"return"_s, false);
    return;
  }
  using namespace local_service;
  const qint64 nowMs = NowMs();
  if (const TAttemptVerdict v = FCodeFailures.Peek(mp, nowMs); !v.Allowed) throw EServiceRefusal(CodeLockedMessage(v));
  RequireOutboxRoom();
  // Each limit that lets the code go counts it; a later one that refuses takes the
  // counts back, so a refused request costs the caller nothing.
  const QString resendKey = mp + u'\n' + purpose;
  const TAttemptVerdict resend = FSmsResend.Attempt(resendKey, nowMs);
  if (!resend.Allowed)
    throw EServiceRefusal(u"验证码刚刚发送过，请 %1 秒后再重新获取。"_s.arg(resend.WaitSeconds()));
  const TAttemptVerdict byNumber = FSmsByNumber.Attempt(mp, nowMs);
  if (!byNumber.Allowed) {
    FSmsResend.Refund(resendKey);
    throw EServiceRefusal(u"此手机号获取验证码的次数已达上限，请 %1 分钟后再试。"_s.arg(Minutes(byNumber)));
  }
  const TAttemptVerdict byAddress = FSmsByAddress.Attempt(c.Peer, nowMs);
  if (!byAddress.Allowed) {
    FSmsResend.Refund(resendKey);
    FSmsByNumber.Refund(mp);
    throw EServiceRefusal(u"获取验证码过于频繁，请 %1 分钟后再试。"_s.arg(Minutes(byAddress)));
  }
  const QString code = NewSmsCode();
  const int lifetime = FOptions.SmsCodeLifetimeSeconds;
  TServiceStore::TTransaction t(FStore);
  FStore.DeleteExpiredSmsCodes(Now());
  FStore.AddSmsCode(mp, purpose, CodeDigest(mp, purpose, code), Now() + lifetime);
  AddOutboxMessage(mp,
                   u"【%1】您的验证码为%2，%3分钟内输入有效，请勿告诉他人。"_s.arg(BrandOrOwn(brand), code)
                       .arg((lifetime + 59) / 60),
                   Now() + lifetime);
  t.Commit();
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::RetrieveUCPW(TOpCall &c) {
  const QString mp = c.In.Text(u"MP"_s);
  const QString brand = c.In.Text(u"BrandName"_s);
  local_service::CheckLength(brand, local_service::KMaxBrandChars, u"品牌名称"_s);
  c.Out.Set(u"UserCode"_s, QString());
  c.Out.Set(u"return"_s, false);
  // The turn comes first: a busy service must not take a right code and then fail.
  const TTurnGate::TTurn turn = TakeHashTurn(c);
  if (!turn) throw EServiceRefusal(BusyHashingMessage());
  if (!TakeCode(mp, u"账密找回"_s, c.In.Text(u"VC"_s))) {
    c.Out.Set(u"Kind"_s, 0);
    return;
  }
  std::optional<TAccountRow> a = FStore.FindAccountByMobile(mp);
  if (!a) {
    c.Out.Set(u"Kind"_s, 1);
    return;
  }
  // A password of its own for every recovery, sent only to the proven number; it serves
  // to log in and set a new one, nothing else.
  const QString temporary = NewTemporaryPassword();
  const QString hash = Unlocked(c, [&] { return HashPassword(temporary); });
  TServiceStore::TTransaction t(FStore);
  FStore.SetPassword(a->Code, hash);
  FStore.SetMustChangePW(a->Code, true);
  FStore.DeleteSessions(a->Code);
  // Each follows a code the outbox took, so it is queued even when the outbox is full,
  // and is of use as long as it is kept.
  AddOutboxMessage(mp,
                   u"【%1】您的帐号%2的密码已重置为临时密码%3，请用它登录后立即设置新密码。如非本人操作，请速联系客服。"_s
                       .arg(BrandOrOwn(brand), a->Code, temporary),
                   std::numeric_limits<qint64>::max());
  t.Commit();
  ForgetVerified(a->Code);
  c.Out.Set(u"UserCode"_s, a->Code);
  c.Out.Set(u"Kind"_s, 0);
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::SubmitMP(TOpCall &c) {
  c.Out.Set(u"return"_s, false);
  const QString cipher = c.In.Text(u"VerifyText"_s);
  if (cipher.size() > local_service::KMaxVerifyTextChars) return;
  nlohmann::ordered_json jo;
  try {
    const QString text = AesDecryptText(cipher, FOptions.ClientKey);
    QString error;
    if (!ParseJsonText(text, jo, error)) return;  // not a verification text of ours
  } catch (const std::exception &) {
    return;  // not a cipher text of ours
  }
  if (!jo.is_object()) return;
  auto field = [&jo](const char *key) {
    auto it = jo.find(key);
    return it != jo.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
  };
  const QString code = field("UserCode");
  const QString mp = field("MP");
  std::optional<TAccountRow> a = FStore.FindAccount(code);
  // The cipher key is in every copy of the program, so the text proves nothing by
  // itself: it must carry the session of a login that proved the account's password
  // and was asked to verify (one that still owes the check), within the window that
  // login opened. Anyone else could bind a number of their own and log in with it.
  if (!a || a->MpPendingUntil < Now()) return;
  const QString session = field("PW");
  if (!HasSessionTokenForm(session)) return;
  const std::optional<TSessionRow> s = FStore.FindSession(Sha256Hex(session), code, SessionsNotBefore());
  if (!s || s->PhoneCheckWaived) return;
  if (!TakeCode(mp, u"SubmitMP"_s, field("vcUserInputed"))) return;
  TServiceStore::TTransaction t(FStore);
  if (!FStore.SetMobile(code, mp)) return;  // another account has the number
  FStore.SetForceSubmitMP(code, false);
  FStore.SetMpPendingUntil(code, 0);
  t.Commit();
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::Login2022帐号(TOpCall &c) {
  const QString code = c.In.Text(u"UserCode"_s);
  const QString brand = c.In.Text(u"BrandName"_s);
  // Before the password is checked, so that a refused call costs no try.
  local_service::CheckLength(brand, local_service::KMaxBrandChars, u"品牌名称"_s);
  std::optional<TAccountRow> a = FStore.FindAccount(code);
  c.Out.Set(u"Attachment"_s, TSoapAttachment{});
  c.Out.Set(u"return"_s, false);
  QString refusal;
  switch (CheckPassword(c, code, a, c.In.Text(u"PW"_s), refusal)) {
    case TPasswordCheck::Proven: break;
    case TPasswordCheck::Held: c.Out.Set(u"Answer"_s, refusal); return;
    case TPasswordCheck::Wrong: c.Out.Set(u"Answer"_s, u"帐号或密码错误，请重新输入！"_s); return;
  }
  // Only the "Quirra" program asks for the phone check after an account login; under
  // another brand the account would otherwise never reach its tasks.
  const bool asksPhoneCheck = BrandOrOwn(brand) == u"Quirra"_s;
  if (a->ForceSubmitMP && asksPhoneCheck) FStore.SetMpPendingUntil(a->Code, Now() + local_service::KSubmitMpWindow);
  c.Out.Set(u"Attachment"_s, TSoapAttachment{LoginAttachment(*a, brand, NewSession(a->Code, !asksPhoneCheck))});
  c.Out.Set(u"Answer"_s, QString());
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::Login2022手机(TOpCall &c) {
  const QString mp = c.In.Text(u"MP"_s);
  const QString brand = c.In.Text(u"BrandName"_s);
  // Before the code is taken, so that a refused call uses up no code.
  local_service::CheckLength(brand, local_service::KMaxBrandChars, u"品牌名称"_s);
  c.Out.Set(u"Kind2"_s, 0);
  c.Out.Set(u"Attachment"_s, TSoapAttachment{});
  c.Out.Set(u"return"_s, false);
  if (!TakeCode(mp, u"手机直登"_s, c.In.Text(u"VC"_s))) {
    c.Out.Set(u"Kind"_s, 0);
    return;
  }
  std::optional<TAccountRow> a = FStore.FindAccountByMobile(mp);
  if (!a) {
    c.Out.Set(u"Kind"_s, 4);  // no account has the number: the account login may help
    return;
  }
  // The number has just been proven.
  c.Out.Set(u"Attachment"_s, TSoapAttachment{LoginAttachment(*a, brand, NewSession(a->Code, true))});
  c.Out.Set(u"Kind"_s, 0);
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::Logout(TOpCall &c) {
  Authenticate(c);
  FStore.DeleteSession(Sha256Hex(c.In.Text(u"PW"_s)));  // a session token ends; a password has none
}

void TLocalService::TImpl::ChangePassword(TOpCall &c) {
  const TAccountRow a = Authenticate(c);
  const QString pw = RemoveSpaces(c.In.Text(u"NewPW"_s));
  if (pw.isEmpty()) throw EServiceRefusal(u"新密码不能为空。"_s);
  if (pw.size() > 256) throw EServiceRefusal(u"新密码过长。"_s);
  const TTurnGate::TTurn turn = TakeHashTurn(c);
  if (!turn) throw EServiceRefusal(BusyHashingMessage());
  const QString hash = Unlocked(c, [&] { return HashPassword(pw); });
  // A recovery may have reset the password while the lock was let go: the caller proved
  // the old one, which no longer counts.
  const std::optional<TAccountRow> now = FStore.FindAccount(a.Code);
  if (!now || now->PwHash != a.PwHash) throw EServiceRefusal(u"帐号密码已在别处更改，请重新登录后再修改。"_s);
  TServiceStore::TTransaction t(FStore);
  FStore.SetPassword(a.Code, hash);
  FStore.SetMustChangePW(a.Code, false);
  FStore.DeleteSessions(a.Code);
  t.Commit();
  ForgetVerified(a.Code);
}

void TLocalService::TImpl::LeaveWord(TOpCall &c) {
  using namespace local_service;
  const TAccountRow a = Authenticate(c);
  const QString msg = c.In.Text(u"Message"_s);
  const QString location = c.In.Text(u"CIPC"_s);
  CheckLength(msg, KMaxMessageChars, u"留言"_s);
  CheckLength(location, KMaxLocationChars, u"客户端位置"_s);
  TServiceStore::TTransaction t(FStore);
  FStore.LogLeaveWord(a.Code, location, msg, Now(), KKeptMessagesPerAccount);
  t.Commit();
}

void TLocalService::TImpl::LLIALSwitch(TOpCall &c) {
  const TAccountRow a = Authenticate(c);
  FStore.SetAutoLoadLatest(a.Code, !a.AutoLoadLatest);
}

void TLocalService::TImpl::任务存档存满处理方式Set(TOpCall &c) {
  const TAccountRow a = Authenticate(c);
  const int mode = c.In.Int(u"Mode"_s);
  if (mode != 0 && mode != 1) throw EServiceRefusal(u"存档存满处理方式只能是 0 或 1。"_s);
  FStore.SetFullPolicy(a.Code, mode);
}

void TLocalService::TImpl::ExecInst(TOpCall &c) {
  using namespace local_service;
  const TAccountRow a = AuthenticateForTasks(c);
  const QString note = c.In.Text(u"Note"_s);
  const QString name = c.In.Text(u"InstName"_s);
  const QString location = c.In.Text(u"CIPC"_s);
  CheckLength(name, KMaxReportNameChars, u"运行记录的任务名称"_s);
  CheckLength(note, KMaxReportNoteChars, u"运行记录的说明"_s);
  CheckLength(location, KMaxLocationChars, u"客户端位置"_s);
  TServiceStore::TTransaction t(FStore);
  FStore.LogExecInst(a.Code, location, name, note, Now(), KKeptReportsPerAccount);
  t.Commit();
}

const std::map<QString, TLocalService::TImpl::THandler> &TLocalService::TImpl::Handlers() {
  static const std::map<QString, THandler> table = {
      {u"TryQueryFirst"_s, &TImpl::TryQueryFirst},
      {u"QueryClientIPCity"_s, &TImpl::QueryClientIPCity},
      {u"TrySendDuanxin_VerificationCode"_s, &TImpl::TrySendDuanxin_VerificationCode},
      {u"RetrieveUCPW"_s, &TImpl::RetrieveUCPW},
      {u"SubmitMP"_s, &TImpl::SubmitMP},
      {u"Login2022帐号"_s, &TImpl::Login2022帐号},
      {u"Login2022手机"_s, &TImpl::Login2022手机},
      {u"Logout"_s, &TImpl::Logout},
      {u"ChangePassword"_s, &TImpl::ChangePassword},
      {u"LeaveWord"_s, &TImpl::LeaveWord},
      {u"LLIALSwitch"_s, &TImpl::LLIALSwitch},
      {u"任务存档存满处理方式Set"_s, &TImpl::任务存档存满处理方式Set},
      {u"QueryInstInfos"_s, &TImpl::QueryInstInfos},
      {u"NewInst"_s, &TImpl::NewInst},
      {u"NewInstNoStoraged"_s, &TImpl::NewInstNoStoraged},
      {u"LoadInst"_s, &TImpl::LoadInst},
      {u"LoadInstLatest"_s, &TImpl::LoadInstLatest},
      {u"SaveInst"_s, &TImpl::SaveInst},
      {u"MakeInstLiving"_s, &TImpl::MakeInstLiving},
      {u"CopyInst"_s, &TImpl::CopyInst},
      {u"DeleteInst"_s, &TImpl::DeleteInst},
      {u"ExecInst"_s, &TImpl::ExecInst},
  };
  return table;
}

// ---- the public face

TLocalService::TLocalService(TLocalServiceOptions options) {
  // Uploads are read as tasks (task_load_check.h): the core's start-up, once per process.
  ZoCoreInitialize();
  FImpl = std::make_unique<TImpl>(std::move(options));
}
TLocalService::~TLocalService() = default;

const TLocalServiceOptions &TLocalService::Options() const { return FImpl->FOptions; }

int TLocalService::UploadsWaitingForCheck() const { return FImpl->FCheckTurns.Waiting(); }

void TLocalService::SetPublicRoot(const QString &root) {
  {
    std::lock_guard<std::mutex> guard(FImpl->FLock);
    FImpl->FOptions.PublicRoot = root;
  }
  std::lock_guard<std::mutex> guard(FImpl->FWsdlLock);
  FImpl->FWsdlRoot = root;
  FImpl->FWsdl.clear();
}

TSoapExchange TLocalService::TImpl::Run(const TSoapOperation &op, const TSoapValues &args, const QString &peer,
                                        const TPayloadAdmit *admit, const std::function<void(TOpCall &)> &call) {
  using local_service::Fault;
  // An answer that cannot be written is the service's fault like any other: no exception
  // leaves here, since in-process the caller is the program itself.
  try {
    std::shared_ptr<const void> admitted;  // given back once the answer is built, outside the store lock
    TSoapValues results;
    {
      std::unique_lock<std::mutex> guard(FLock);
      TOpCall c{args, {}, peer, guard, admit, &admitted};
      call(c);
      results = std::move(c.Out);
    }
    const TSoapHttpBody b = EncodeSoapResponse(op, results);
    return TSoapExchange{200, b.ContentType, b.Body};
  } catch (const EServiceBusy &e) {
    return TSoapExchange{503, "text/plain; charset=utf-8", e.message().toUtf8()};
  } catch (const EServiceRefusal &e) {
    return Fault(500, true, e.message());
  } catch (const EZoFault &e) {
    return Fault(500, false, u"服务内部错误：%1"_s.arg(e.message()));
  } catch (const std::exception &e) {
    return Fault(500, false, u"服务内部错误：%1"_s.arg(QString::fromUtf8(e.what())));
  }
}

TSoapExchange TLocalService::HandleSoap(const QByteArray &contentType, const QByteArray &soapAction,
                                        const QByteArray &body, const QString &peer, const TPayloadAdmit &admit) {
  using local_service::Fault;
  if (body.size() > MaxRequestBodyBytes(FImpl->FOptions)) return Fault(413, true, u"请求过大，已被拒绝。"_s);
  const TSoapOperation *op = nullptr;
  TSoapValues args;
  QString error;
  if (!DecodeSoapRequest(contentType, body, op, args, error)) return Fault(500, true, error);
  if (!local_service::ActionNames(soapAction, *op)) return local_service::ActionFault(*op);
  const TImpl::THandler handler = TImpl::Handlers().at(op->Name);
  return FImpl->Run(*op, args, peer, admit ? &admit : nullptr, [&](TOpCall &c) { (FImpl.get()->*handler)(c); });
}

TUploadVouch TLocalService::VouchForUpload(const QByteArray &contentType, const QByteArray &soapAction,
                                           const QByteArray &start, const QString &peer) {
  using local_service::Fault;
  if (MimeMediaType(contentType) != "multipart/related") return {};
  const TSoapOperation *op = nullptr;
  TSoapValues args;
  QString error;
  switch (DecodeSoapRequestAhead(contentType, start, op, args, error)) {
    case TMimeAhead::Complete: break;
    case TMimeAhead::Incomplete:
      return {TUploadVouch::Answered,
              Fault(500, true, u"请求的 SOAP 信封须在附件之前，且不超过 %1 字节，请求未被处理。"_s.arg(start.size()))};
    case TMimeAhead::Malformed: return {TUploadVouch::Answered, Fault(500, true, error)};
  }
  if (!local_service::ActionNames(soapAction, *op)) return {TUploadVouch::Answered, local_service::ActionFault(*op)};
  const auto prelude = TImpl::UploadPreludes().find(op->Name);
  if (prelude == TImpl::UploadPreludes().end()) return {};
  bool proven = false;
  TUploadVouch v;
  v.Answer = FImpl->Run(*op, args, peer, nullptr, [&](TOpCall &c) {
    TAccountRow a;
    proven = (FImpl.get()->*prelude->second)(c, a);
  });
  v.Kind = proven ? TUploadVouch::Proven : TUploadVouch::Answered;
  return v;
}

qsizetype MaxRequestBodyBytes(const TLocalServiceOptions &options) {
  return options.MaxAttachmentBytes + KSoapRequestLimits.Bytes;
}

QByteArray TLocalService::Wsdl() const {
  std::lock_guard<std::mutex> guard(FImpl->FWsdlLock);
  if (FImpl->FWsdl.isEmpty()) {
    const QString root = FImpl->FWsdlRoot.isEmpty() ? u"http://127.0.0.1"_s : FImpl->FWsdlRoot;
    FImpl->FWsdl = BuildIsrWsdl(root + QString::fromUtf16(isr::KSoapPath));
  }
  return FImpl->FWsdl;
}

QByteArray TLocalService::WelcomePage() {
  static const QByteArray page = [] {
    QFile f(u":/service/welcome.mht"_s);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }();
  return page;
}

bool TLocalService::AddAccount(const TNewAccount &n, QString &error) {
  static const QRegularExpression codeRe(u"^[A-Za-z0-9_.@-]{1,64}$"_s);
  if (!codeRe.match(n.Code).hasMatch()) {
    error = u"帐号只能由 1 到 64 个字母、数字或 _ . @ - 组成。"_s;
    return false;
  }
  const QString password = RemoveSpaces(n.Password);
  if (password.isEmpty()) {
    error = u"密码不能为空（空格不计）。"_s;
    return false;
  }
  if (!n.Mobile.isEmpty() && !IsMobileNumber(n.Mobile)) {
    error = u"手机号“%1”格式不正确。"_s.arg(n.Mobile);
    return false;
  }
  TAccountRow a;
  a.Code = n.Code;
  a.PwHash = HashPassword(password);
  a.Mobile = n.Mobile;
  a.Capacity = n.Capacity;
  a.ForceSubmitMP = n.ForceSubmitMP;
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  if (!FImpl->FStore.AddAccount(a)) {
    error = u"帐号“%1”或其手机号已被使用。"_s.arg(n.Code);
    return false;
  }
  return true;
}

int TLocalService::AccountCount() {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  return FImpl->FStore.AccountCount();
}

std::vector<TSmsMessage> TLocalService::Outbox(const QString &mobile) {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  return FImpl->FStore.Outbox(mobile, FImpl->OutboxNotBefore());
}

QStringList TLocalService::OutboxTexts(const QString &mobile) {
  QStringList r;
  for (const TSmsMessage &m : Outbox(mobile)) r.append(m.Text);
  return r;
}

std::vector<QStringList> TLocalService::ExecInstLog() {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  std::vector<QStringList> r;
  for (const auto &row : FImpl->FStore.ExecInstLog()) r.push_back({row.Code, row.Cipc, row.Subject, row.Text});
  return r;
}

std::vector<QStringList> TLocalService::LeaveWordLog() {
  std::lock_guard<std::mutex> guard(FImpl->FLock);
  std::vector<QStringList> r;
  for (const auto &row : FImpl->FStore.LeaveWordLog()) r.push_back({row.Code, row.Cipc, row.Subject, row.Text});
  return r;
}
