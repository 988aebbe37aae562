#pragma once
// Inside of the local service, shared by its account and task halves.
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <mutex>
#include <optional>

#include "service/attempt_limiter.h"
#include "service/fair_turns.h"
#include "service/isr_contract.h"
#include "service/local_service.h"
#include "service/service_store.h"
#include "service/turn_gate.h"

// A request the service turns down with a message; it becomes a SOAP client fault.
class EServiceRefusal : public EZoFault {
public:
  using EZoFault::EZoFault;
};

// A call the service cannot take on now; it becomes a 503 answer with the text.
class EServiceBusy : public EZoFault {
public:
  using EZoFault::EZoFault;
};

// One operation call: its arguments, its answer, the caller's address and the held
// store lock, which slow steps let go of (TImpl::Unlocked); what lets payload calls go
// on, and what that gave, held until the answer is built.
struct TOpCall {
  const TSoapValues &In;
  TSoapValues Out;
  QString Peer;
  std::unique_lock<std::mutex> &Guard;
  const TPayloadAdmit *Admit = nullptr;
  std::shared_ptr<const void> *Admitted = nullptr;
};

enum class TPasswordCheck { Proven, Wrong, Held };

// Who a call is: the account it proved, and the session it proved it with (none for a
// password).
struct TCaller {
  TAccountRow Account;
  std::optional<TSessionRow> Session;
};

class TLocalService::TImpl {
public:
  explicit TImpl(TLocalServiceOptions options);

  TLocalServiceOptions FOptions;
  TServiceStore FStore;
  // Guards the store and FVerified. Operations hold it while they read and write the
  // store and let go of it for the slow steps (password hashing, inflating uploads),
  // so one caller's slow step never holds up another's call.
  std::mutex FLock;
  // A password verified in this process, as a keyed digest, so scrypt runs once per
  // account and password rather than on every call; the account's hash it was verified
  // against; and the addresses that proved it, with when they last did (seconds),
  // newest last.
  struct TVerified {
    QString PwHash;
    QByteArray Digest;
    std::vector<std::pair<QString, qint64>> ProvenFrom;
  };
  std::map<QString, TVerified> FVerified;  // by account code
  QByteArray FCacheKey;
  // The service description, which depends on the public root alone: made once, not for
  // every request that asks for it.
  std::mutex FWsdlLock;
  QString FWsdlRoot;
  QByteArray FWsdl;
  // Guessing and flooding guards (TServiceLimits). FLoginByAccount counts by the code of
  // an account there is, which no crowd can fill; FLoginByUnknown, under the same rule,
  // by a code no account has, in slots alone, so that waits and locks tell nobody which
  // accounts exist and made-up codes cost no memory. FLoginByAddress counts every try by
  // its address. FLoginByPlace counts by account and address, for the addresses that
  // proved the account's password. Each but the accounts' keeps GuardKeys keys apart and
  // counts the rest in slots.
  TAttemptLimiter FLoginByAccount, FLoginByUnknown, FLoginByAddress, FLoginByPlace;
  TAttemptLimiter FCodeFailures;  // by mobile number, with a code outstanding
  TAttemptLimiter FSmsResend;     // by mobile number and purpose
  TAttemptLimiter FSmsByNumber, FSmsByAddress;
  TTurnGate FHashTurns;
  TFairTurns FCheckTurns;  // one upload's check at a time

  static qint64 Now();
  static qint64 NowMs();
  // Runs work with the store lock let go; the lock is held again when it returns. What
  // was read from the store before may have changed meanwhile.
  template <class F>
  static auto Unlocked(TOpCall &c, F &&work) {
    c.Guard.unlock();
    struct TRelock {
      std::unique_lock<std::mutex> &Guard;
      ~TRelock() { Guard.lock(); }
    } relock{c.Guard};
    return work();
  }
  // The account the call's UserCode and PW (password or session token) prove; raises
  // EServiceRefusal otherwise.
  TCaller Identify(TOpCall &c);
  TAccountRow Authenticate(TOpCall &c);
  // As Authenticate, for the task operations: refused while the account still has to
  // verify its phone or replace a recovery's temporary password.
  TAccountRow AuthenticateForTasks(TOpCall &c);
  // Checks a password for the account named code (a nullopt account: none has the code,
  // which costs the same time as a wrong password). Held: the account or the caller's
  // address must wait or is locked; refusal says which and for how long. On Proven,
  // account holds the account as it is now.
  TPasswordCheck CheckPassword(TOpCall &c, const QString &code, std::optional<TAccountRow> &account,
                               const QString &password, QString &refusal);
  // The keyed digest under which a verified password of the account is remembered, and
  // whether this password is remembered.
  QByteArray VerifiedDigest(const QString &pwHash, const QString &password) const;
  bool IsVerified(const TAccountRow &a, const QString &password) const;
  // Remembers the password as verified, proven now from peer.
  void RememberProof(const TAccountRow &a, const QString &password, const QString &peer);
  // Whether the account's current password was proven from peer within a session's life.
  bool ProvenFrom(const TAccountRow &a, const QString &peer) const;
  void ForgetVerified(const QString &code);
  // A turn at hashing a password, waited for with the store lock let go; an empty one
  // when none came free in time, for which BusyHashingMessage is the refusal.
  TTurnGate::TTurn TakeHashTurn(TOpCall &c);
  static QString BusyHashingMessage();
  // The oldest creation time a session still valid may have.
  qint64 SessionsNotBefore() const;
  QString NewSession(const QString &code, bool phoneCheckWaived);
  QByteArray LoginAttachment(const TAccountRow &a, const QString &brand, const QString &token);
  // Consumes the number's code for the purpose when it is right; raises EServiceRefusal
  // while the number is locked after too many wrong codes. A wrong code counts for a
  // number with a code outstanding, and only then: one for a number without any names
  // nothing to guess, and leaves nothing behind.
  bool TakeCode(const QString &mobile, const QString &purpose, const QString &code);
  // Raises EServiceRefusal when the outbox holds as many messages still of use as it
  // may; codes past their lifetime make room first.
  void RequireOutboxRoom();
  // Queues an SMS text, of use until liveUntil (seconds); messages past the outbox's age
  // expire.
  void AddOutboxMessage(const QString &mobile, const QString &text, qint64 liveUntil);
  // The oldest creation time a message still waiting in the outbox may have.
  qint64 OutboxNotBefore() const;
  QString WelcomeUrl() const;
  // The brand a message is signed with: the caller's, or the service's own.
  static QString BrandOrOwn(const QString &brand);

  // Operations, one per service operation.
  void TryQueryFirst(TOpCall &c);
  void QueryClientIPCity(TOpCall &c);
  void TrySendDuanxin_VerificationCode(TOpCall &c);
  void RetrieveUCPW(TOpCall &c);
  void SubmitMP(TOpCall &c);
  void Login2022帐号(TOpCall &c);
  void Login2022手机(TOpCall &c);
  void Logout(TOpCall &c);
  void ChangePassword(TOpCall &c);
  void LeaveWord(TOpCall &c);
  void LLIALSwitch(TOpCall &c);
  void 任务存档存满处理方式Set(TOpCall &c);
  void QueryInstInfos(TOpCall &c);
  void NewInst(TOpCall &c);
  void NewInstNoStoraged(TOpCall &c);
  void LoadInst(TOpCall &c);
  void LoadInstLatest(TOpCall &c);
  void SaveInst(TOpCall &c);
  void MakeInstLiving(TOpCall &c);
  void CopyInst(TOpCall &c);
  void DeleteInst(TOpCall &c);
  void ExecInst(TOpCall &c);

  using THandler = void (TImpl::*)(TOpCall &);
  static const std::map<QString, THandler> &Handlers();
  // Runs a call of op with the store held, answering as the service answers: the results,
  // or the fault, the refusal or the "busy" it raised.
  TSoapExchange Run(const TSoapOperation &op, const TSoapValues &args, const QString &peer,
                    const TPayloadAdmit *admit, const std::function<void(TOpCall &)> &call);

  // The part of an upload that needs none of its payload: who calls, and whether what it
  // names may take one. False with the call's answer in c.Out; a refusal raises, as in any
  // call.
  using TUploadPrelude = bool (TImpl::*)(TOpCall &, TAccountRow &);
  static const std::map<QString, TUploadPrelude> &UploadPreludes();
  bool NewInstMayUpload(TOpCall &c, TAccountRow &a);
  bool SaveInstMayUpload(TOpCall &c, TAccountRow &a);
  // The living task of the account a save of name goes to; none, with the answer saying why,
  // when it is gone or asleep.
  std::optional<TTaskRow> TaskToSave(TOpCall &c, const TAccountRow &a, const QString &name);

  // Task halves' helpers.
  // Waits, with the store let go, until the call (of the account, carrying bytes of a
  // stored payload) may read or write a payload; raises EServiceBusy when it may not.
  void AdmitPayload(TOpCall &c, const QString &account, qint64 bytes);
  // A stored payload of the account, read with the store let go once the call may; empty
  // when the task went meanwhile.
  QByteArray ReadPayload(TOpCall &c, const QString &account, const QString &id);
  // Inflates an uploaded task, checks its shape and reads it as the program does; call it
  // with the store lock let go.
  bool CheckPayload(const QByteArray &payload, QString &error) const;
  // Checks the payload a call of the account uploads, once it is the upload's turn (one at a
  // time, waited for with the store let go) and then the call may (AdmitPayload): false with
  // the refusal as the call's "Answer"; raises EServiceBusy when no turn came. Waiting for
  // its turn, an upload holds no payload turn.
  bool CheckUpload(TOpCall &c, const QString &account, const QByteArray &payload);
  QString UniqueName(const QString &code, const QString &wanted, const QStringList &alsoTaken = {});
  // Makes room for one more stored task by the account's policy; false with the refusal.
  // The task whose id is spared (the one being copied) is never deleted; deleted gets the
  // names of those that were, as the answer quotes them.
  bool MakeRoom(const TAccountRow &a, const QString &sparedId, QStringList &deleted, QString &error);
  // The answer of a call that stored a task: the stored name first, as every caller reads
  // it, and when making room deleted tasks, a line after it naming them for the program to
  // show. No stored name holds a line break.
  static QString StoredAnswer(const QString &stored, const QStringList &deleted);
  TTaskRow StoreNewTask(const TAccountRow &a, const QString &name, bool living, const QByteArray &payload);
  // The account's stored tasks, newest first, that a name can reach. A row an earlier
  // version stored under a name no answer can carry is left out, so it cannot take the
  // rest of the list or the latest task down with it; it stays in the store.
  std::vector<TTaskRow> ListedTasks(const QString &code);
};

// Task names are outside input; refusals never quote them.
// The name of a stored task to look up: refused when empty, too long, padded, or
// holding path characters, separators, control characters or what no text can show.
// Lenient, so that tasks stored by earlier versions can still be reached.
bool CheckInstName(const QString &name, QString &error);
// A name to store a task under: the program's own task-name rule (the name entry keeps
// only letters, digits and ideographs), not empty and not too long.
bool CheckNewInstName(const QString &name, QString &error);
// A name as the service stores them: a new name, maybe with the mark "(n)" the service
// adds to keep a taken name apart.
bool CheckStoredInstName(const QString &name, QString &error);

