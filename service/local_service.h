#pragma once
// The local implementation of the online service: every operation of the service
// interface over one SQLite database in a data folder. It speaks only SOAP messages:
// the HTTP server hands it request bodies, and the program's in-process transport does
// the same without a socket, so both ends always exchange the real messages.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

#include "model/task_payload.h"
#include "service/service_store.h"

// Slots for each key a table of counts keeps apart (TServiceLimits::GuardKeys).
constexpr size_t KGuardSlotsPerKey = 16;

// Limits against guessing and flooding, kept per mobile number, account and client
// address; zero turns a limit off.
struct TServiceLimits {
  // Phone codes. A number gets a new code for the same purpose no sooner than
  // SmsResendSeconds after the last, and at most SmsPerNumberPerHour codes an hour; one
  // client address asks for at most SmsPerAddressPerHour. Wrong codes count per number
  // over an hour, whatever code they were meant for; after CodeFailuresPerHour the
  // number is locked for CodeLockSeconds.
  int SmsResendSeconds = 60;
  int SmsPerNumberPerHour = 5;
  int SmsPerAddressPerHour = 20;
  int CodeFailuresPerHour = 10;
  int CodeLockSeconds = 3600;
  // Passwords, counted per account and per client address (where several users may sit
  // behind one address). After LoginFreeFailuresPerAccount (PerAddress) wrong passwords
  // within LoginWindowSeconds, each further try waits LoginDelaySeconds, doubling up to
  // LoginMaxDelaySeconds; after LoginFailuresPerAccount (PerAddress) the account (the
  // address) is locked for LoginLockSeconds. Where the account's password was proven
  // from an address in this run, tries from that address count for the account at that
  // address instead, under the account's rule: strangers' wrong passwords elsewhere do
  // not hold up its owner, and guesses from the owner's address stay as limited.
  int LoginFreeFailuresPerAccount = 3;
  int LoginFreeFailuresPerAddress = 10;
  int LoginDelaySeconds = 1;
  int LoginMaxDelaySeconds = 60;
  int LoginFailuresPerAccount = 10;
  int LoginFailuresPerAddress = 50;
  int LoginWindowSeconds = 900;
  int LoginLockSeconds = 900;
  // The SMS outbox keeps messages this long, and at most this many. When it is full,
  // codes past their lifetime make room; past that new codes are refused: a message
  // still of use is never dropped for another's.
  int OutboxKeepSeconds = 86400;
  int OutboxMaxMessages = 10000;
  // Password hashes (each a core and 16 MiB for tens of milliseconds) run at most
  // PasswordHashes at once; up to 8 times as many callers wait at most
  // PasswordHashWaitMs (0: not at all) for a turn, and the rest are told the service is
  // busy. A password proven before in this run is not hashed again.
  int PasswordHashes = 2;
  int PasswordHashWaitMs = 2000;
  // Sessions an account holds; a new login ends the oldest past this.
  int SessionsPerAccount = 32;
  // The counts above are kept in memory: an account's where one has the code, a number's
  // wrong codes where it has one outstanding, and each other count by its key, every one
  // only while it restricts something. Each table but the accounts' keeps at most GuardKeys
  // keys apart; the rest, and codes no account has, are counted in KGuardSlotsPerKey times
  // as many slots, made at the start and found by a keyed hash, so that no crowd fills a
  // table: keys that share a slot share its count, which only ever makes them stricter,
  // and no key is pushed out or refused for want of room.
  int GuardKeys = 16384;
  // Uploaded tasks are checked one at a time (TLocalServiceOptions::TaskCheckBytes); up to
  // 8 more uploads wait at most TaskCheckWaitMs for their turn, which goes to the one whose
  // account and address hold the fewest, and the rest are told the service is busy.
  int TaskCheckWaitMs = 10000;
};

struct TLocalServiceOptions {
  QString DataFolder;
  // The address the service is reached at ("http://127.0.0.1:PORT"); empty in-process,
  // where the welcome page is offered as a file in the data folder.
  QString PublicRoot;
  // The client key that enciphers phone-verification texts.
  QString ClientKey;
  qsizetype MaxAttachmentBytes = 64 * 1024 * 1024;
  // An uploaded task is inflated and read whole, held to what the program opens.
  qsizetype MaxInflatedBytes = KMaxInflatedPayload;
  // Where an upload is checked (inflated, parsed and read as the program reads it, which
  // takes many times its size): empty, on the calling thread; otherwise by this program,
  // started for each upload with KTaskCheckFlag (task_check_process.h), in a process of its
  // own held to TaskCheckBytes of memory and ended after TaskCheckSeconds.
  QString TaskCheckProgram;
  qint64 TaskCheckBytes = 512 * 1024 * 1024;
  int TaskCheckSeconds = 60;
  int SmsCodeLifetimeSeconds = 300;
  int SessionLifetimeDays = 30;
  TServiceLimits Limits;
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

// What the first bytes of a body say of its call, before the rest is read.
struct TUploadVouch {
  enum TKind {
    // No upload, or its envelope does not prove who sends it: what is read of it is held
    // to what a call carrying no task may bring.
    Unproven,
    // An upload of a proven caller whose task may take it, as the operation judges that
    // before reading its payload.
    Proven,
    // Refused: Answer is the call's answer, and the rest of the body is not read.
    Answered,
  };
  TKind Kind = Unproven;
  TSoapExchange Answer;
};

// Lets a call that reads or writes a task's payload go on once its caller is proven and
// its task found: a turn at the work, held until the answer is built, and room for the
// bytes of payload the call holds until its answer is out. Called with the store let go;
// empty when the service is too busy, with the reason in busy.
using TPayloadAdmit = std::function<std::shared_ptr<const void>(const QString &account, const QString &peer,
                                                                qint64 bytes, QString &busy)>;

class TLocalService {
public:
  // Opens (creating) the data folder's database; throws EServiceStoreError.
  explicit TLocalService(TLocalServiceOptions options);
  ~TLocalService();
  TLocalService(const TLocalService &) = delete;
  TLocalService &operator=(const TLocalService &) = delete;

  // One SOAP exchange. peer is the caller's network address ("" in-process). Safe to call
  // from several threads: operations take turns at the store, while their slow steps
  // (password hashing, inflating uploads, reading payloads) run side by side. admit, when
  // given, lets the calls that carry payloads go on; a call it holds back is answered 503.
  TSoapExchange HandleSoap(const QByteArray &contentType, const QByteArray &soapAction, const QByteArray &body,
                           const QString &peer, const TPayloadAdmit &admit = {});
  // Judges an upload from the first bytes of its body, before its attachment is read: its
  // envelope comes first, and tells its caller and the task it names, which are checked as
  // the operation checks them before it takes the payload (the operation checks them again
  // once the body is in). A body without an envelope whole within start, the start of a
  // multipart body, is refused.
  TUploadVouch VouchForUpload(const QByteArray &contentType, const QByteArray &soapAction, const QByteArray &start,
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
  // SMS messages waiting for the number, oldest first (the gateway's queue); expired
  // ones are gone.
  std::vector<TSmsMessage> Outbox(const QString &mobile);
  QStringList OutboxTexts(const QString &mobile);
  // The logged reports of task operations and the messages left, oldest first: per
  // entry the user code, the client location, the task name (empty for messages) and
  // the note or message.
  std::vector<QStringList> ExecInstLog();
  std::vector<QStringList> LeaveWordLog();

  const TLocalServiceOptions &Options() const;
  // Uploads waiting now for their turn to be checked.
  int UploadsWaitingForCheck() const;
  // Set once the server knows the address it is reached at.
  void SetPublicRoot(const QString &root);

private:
  class TImpl;
  std::unique_ptr<TImpl> FImpl;
};

// The largest request body the service reads: the largest attachment and the largest
// envelope beside it. The HTTP server refuses a longer one from its head; a body it lets
// through is read.
qsizetype MaxRequestBodyBytes(const TLocalServiceOptions &options);

// A mobile number the service sends codes to: "^1[3-9][0-9]{9}$".
bool IsMobileNumber(const QString &mp);
