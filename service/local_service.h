#pragma once
// The local implementation of the online service: every operation of the service
// interface over one SQLite database in a data folder. It speaks only SOAP messages:
// the HTTP server hands it request bodies, and the program's in-process transport does
// the same without a socket, so both ends always exchange the real messages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "model/task_payload.h"

class TServiceStore;

struct TLocalServiceOptions {
  QString DataFolder;
  // The address the service is reached at ("http://127.0.0.1:PORT"); empty in-process,
  // where the welcome page is offered as a file in the data folder.
  QString PublicRoot;
  // The client key that enciphers phone-verification texts.
  QString ClientKey;
  qsizetype MaxAttachmentBytes = 64 * 1024 * 1024;
  qsizetype MaxInflatedBytes = KMaxInflatedPayload;
  int SmsCodeLifetimeSeconds = 300;
  int SessionLifetimeDays = 30;
};

// The account settings an administrator gives a new account.
struct TNewAccount {
  QString Code;
  QString Password;
  QString Mobile;    // empty: none
  int Capacity = 20;  // stored tasks allowed; negative: no limit
  bool ForceSubmitMP = false;
};

struct TSoapExchange {
  int Status = 200;
  QByteArray ContentType;
  QByteArray Body;
};

class TLocalService {
public:
  // Opens (creating) the data folder's database; throws EServiceStoreError.
  explicit TLocalService(TLocalServiceOptions options);
  ~TLocalService();
  TLocalService(const TLocalService &) = delete;
  TLocalService &operator=(const TLocalService &) = delete;

  // One SOAP exchange. peer is the caller's network address ("" in-process). Safe to call
  // from several threads: operations run one at a time.
  TSoapExchange HandleSoap(const QByteArray &contentType, const QByteArray &soapAction, const QByteArray &body,
                           const QString &peer);
  // The service description, its endpoint at PublicRoot (or a placeholder in-process).
  QByteArray Wsdl() const;
  // The welcome page shipped with the program, which the configuration points at.
  static QByteArray WelcomePage();

  // Administration, outside the service interface. False with a message for a taken
  // code or number or a malformed one. ASCII spaces are taken out of the password, as
  // the login takes them out of what is entered.
  bool AddAccount(const TNewAccount &account, QString &error);
  int AccountCount();
  // SMS messages waiting for the number, oldest first (the gateway's queue).
  QStringList OutboxTexts(const QString &mobile);
  // The logged reports of task operations and the messages left, oldest first: per
  // entry the user code, the client location, the task name (empty for messages) and
  // the note or message.
  std::vector<QStringList> ExecInstLog();
  std::vector<QStringList> LeaveWordLog();

  const TLocalServiceOptions &Options() const;
  // Set once the server knows the address it is reached at.
  void SetPublicRoot(const QString &root);

private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};
