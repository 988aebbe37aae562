#pragma once
// Inside of the local service, shared by its account and task halves.
#include <QByteArray>
#include <QString>
#include <map>
#include <mutex>

#include "service/isr_contract.h"
#include "service/local_service.h"
#include "service/service_store.h"

// A request the service turns down with a message; it becomes a SOAP client fault.
class EServiceRefusal : public EZoFault {
public:
  using EZoFault::EZoFault;
};

// One operation call: its arguments, its answer and the caller's address.
struct TOpCall {
  const TSoapValues &In;
  TSoapValues Out;
  QString Peer;
};

class TLocalService::TImpl {
public:
  explicit TImpl(TLocalServiceOptions options);

  TLocalServiceOptions FOptions;
  TServiceStore FStore;
  std::mutex FLock;  // one operation at a time
  // Passwords verified in this process, as keyed digests, so scrypt runs once per
  // account and password rather than on every call.
  std::map<QString, QByteArray> FVerified;
  QByteArray FCacheKey;

  static qint64 Now();
  static qint64 NowMs();
  // The account the call's UserCode and PW (password or session token) prove; raises
  // EServiceRefusal otherwise.
  TAccountRow Authenticate(const TOpCall &c);
  // As Authenticate, for the task operations: refused while the account still has to
  // verify its phone or replace a recovery's temporary password.
  TAccountRow AuthenticateForTasks(const TOpCall &c);
  bool CheckPassword(const TAccountRow &a, const QString &password);
  void ForgetVerified(const QString &code);
  QString NewSession(const QString &code);
  QByteArray LoginAttachment(const TAccountRow &a, const QString &brand, const QString &token);
  bool TakeCode(const QString &mobile, const QString &purpose, const QString &code);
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

  // Task halves' helpers.
  bool CheckPayload(const QByteArray &payload, QString &error) const;
  QString UniqueName(const QString &code, const QString &wanted, const QStringList &alsoTaken = {});
  // Makes room for one more stored task by the account's policy; false with the refusal.
  bool MakeRoom(const TAccountRow &a, QString &error);
  TTaskRow StoreNewTask(const TAccountRow &a, const QString &name, bool living, const QByteArray &payload);
};

// A task name is outside input: refused when empty, too long, padded, or holding path
// characters, separators or control characters.
bool CheckInstName(const QString &name, QString &error);
// "^1[3-9][0-9]{9}$"
bool IsMobileNumber(const QString &mp);
