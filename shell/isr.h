#pragma once
// The service interface as the program calls it. Every operation is synchronous and
// either answers or raises ESrTransportError (unreachable service, time-out after
// 100 s, a SOAP fault, a malformed answer); refusals come back as false with a text.
// Free of widgets: usable from the command line and from tests.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <vector>

#include "common/notifier.h"
#include "common/zo_fault.h"
#include "service/isr_contract.h"

// The call could not be made or answered; the message says why, for the user.
class ESrTransportError : public EZoFault {
public:
  using EZoFault::EZoFault;
};

// The service answered with a SOAP fault (a request it turned down).
class ESrFault : public ESrTransportError {
public:
  using ESrTransportError::ESrTransportError;
};

class ISr {
public:
  virtual ~ISr() = default;

  virtual bool TryQueryFirst(const QString &BrandName, QByteArray &Attachment) = 0;
  virtual QString QueryClientIPCity() = 0;
  virtual bool TrySendDuanxin_VerificationCode(const QString &BrandName, const QString &MP, const QString &Purpose,
                                               const QString &Note) = 0;
  virtual bool RetrieveUCPW(const QString &BrandName, const QString &MP, const QString &VC, QString &UserCode,
                            int &Kind) = 0;
  virtual bool SubmitMP(const QString &VerifyText) = 0;
  virtual bool Login2022帐号(const QString &BrandName, const QString &UserCode, const QString &PW,
                             const QString &CIPC, const QString &Reserved1, const QString &Reserved2,
                             QString &Answer, QByteArray &Attachment) = 0;
  virtual bool Login2022手机(const QString &BrandName, const QString &MP, const QString &VC, const QString &CIPC,
                             const QString &Reserved1, const QString &Reserved2, int &Kind, int &Kind2,
                             QByteArray &Attachment) = 0;
  virtual void Logout(const QString &UserCode, const QString &PW, const QString &CIPC) = 0;
  virtual void ChangePassword(const QString &UserCode, const QString &PW, const QString &CIPC,
                              const QString &NewPW) = 0;
  virtual void LeaveWord(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &Message) = 0;
  virtual void LLIALSwitch(const QString &UserCode, const QString &PW, const QString &CIPC) = 0;
  virtual void 任务存档存满处理方式Set(const QString &UserCode, const QString &PW, const QString &CIPC, int Mode) = 0;
  virtual std::vector<TInstInfo> QueryInstInfos(const QString &UserCode, const QString &PW, const QString &CIPC) = 0;
  virtual bool NewInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                       bool Living, const QString &Purpose, const QByteArray &Attachment, QString &Answer) = 0;
  virtual bool NewInstNoStoraged(const QString &UserCode, const QString &PW, const QString &CIPC,
                                 const QString &InstName, const QStringList &Names, QString &NewName) = 0;
  virtual bool LoadInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                        const QString &Purpose, QByteArray &Attachment) = 0;
  virtual bool LoadInstLatest(const QString &UserCode, const QString &PW, const QString &CIPC,
                              const QString &Purpose, QString &CTID, QString &InstName, bool &Living,
                              QByteArray &Attachment) = 0;
  virtual bool SaveInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                        const QByteArray &Attachment, QString &Answer) = 0;
  virtual bool MakeInstLiving(const QString &UserCode, const QString &PW, const QString &CIPC,
                              const QString &InstName, QString &Answer) = 0;
  virtual bool CopyInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                        const QString &NewName, QString &Answer) = 0;
  virtual void DeleteInst(const QString &UserCode, const QString &PW, const QString &CIPC,
                          const QString &InstName) = 0;
  virtual void ExecInst(const QString &UserCode, const QString &PW, const QString &CIPC, const QString &InstName,
                        const QString &Note) = 0;
};

// Runs service calls whose failure is a raise: the transport error or the service's
// refusal (a SOAP fault) is shown captioned "错误"; true when the calls went through.
template <class F>
bool ReachService(F &&f) {
  try {
    f();
    return true;
  } catch (const ESrTransportError &e) {
    NotifyError(QStringLiteral("错误"), e.message());
    return false;
  }
}
