#pragma once
// The local service's one SQLite database in its data folder: accounts, sessions,
// stored tasks with their payloads, SMS codes and the outbox, and the logs. Every SQL
// text is fixed; values travel only as bound parameters.
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "common/zo_fault.h"

struct sqlite3;

// The database cannot be opened, read or written; the message says which and why.
class EServiceStoreError : public EZoFault {
public:
  using EZoFault::EZoFault;
};

struct TAccountRow {
  QString Code;
  QString PwHash;  // HashPassword form
  QString Mobile;  // empty: none bound
  QString UserKind, Region, School;
  bool ForceSubmitMP = false;
  // Set by an account recovery: the temporary password must be replaced before the
  // account's tasks can be reached.
  bool MustChangePW = false;
  qint64 MpPendingUntil = 0;  // seconds since the epoch; a phone may be bound until then
  bool AutoLoadLatest = false;
  QString Storage = QString(QChar(0x7F51));         // '网'
  QString DefaultStorage = QString(QChar(0x7F51));  // '网'
  int Capacity = 20;                                // stored tasks allowed; negative: no limit
  int FullPolicy = 1;                               // 0 delete the oldest, 1 refuse
};

struct TTaskRow {
  QString Id;  // generated; never derived from the name
  QString Code;
  QString Name;
  QString Ctid;
  qint64 LastPostMs = 0;
  bool Living = false;
};

// What a session holds beyond the account it proves.
struct TSessionRow {
  bool PhoneCheckWaived = false;
};

struct TSmsMessage {
  QString Mobile;
  QString Text;
  qint64 Created = 0;
};

class TServiceStore {
public:
  // Opens or creates DataFolder/service.sqlite3 (the folder too). The folder and every
  // file in it are made the owner's only (0700 and 0600).
  explicit TServiceStore(const QString &dataFolder);
  ~TServiceStore();
  TServiceStore(const TServiceStore &) = delete;
  TServiceStore &operator=(const TServiceStore &) = delete;

  // One transaction; rolled back unless committed.
  class TTransaction {
  public:
    explicit TTransaction(TServiceStore &store);
    ~TTransaction();
    void Commit();

  private:
    TServiceStore &FStore;
    bool FDone = false;
  };

  // False when the code or the mobile number is taken.
  bool AddAccount(const TAccountRow &a);
  std::optional<TAccountRow> FindAccount(const QString &code);
  std::optional<TAccountRow> FindAccountByMobile(const QString &mobile);
  void SetPassword(const QString &code, const QString &pwHash);
  // False when another account has the number.
  bool SetMobile(const QString &code, const QString &mobile);
  void SetForceSubmitMP(const QString &code, bool force);
  void SetMustChangePW(const QString &code, bool must);
  int AccountCount();
  void SetMpPendingUntil(const QString &code, qint64 until);
  void SetAutoLoadLatest(const QString &code, bool on);
  void SetFullPolicy(const QString &code, int policy);

  // phoneCheckWaived: the account's tasks are not held back for a phone check it still
  // owes while it calls with this session.
  void AddSession(const QString &tokenHash, const QString &code, qint64 now, bool phoneCheckWaived);
  // The account's session made at notBefore or later.
  std::optional<TSessionRow> FindSession(const QString &tokenHash, const QString &code, qint64 notBefore);
  // Whether some session of the account made at notBefore or later waives the phone check.
  bool AnySessionWaivesPhoneCheck(const QString &code, qint64 notBefore);
  void DeleteSession(const QString &tokenHash);
  void DeleteSessions(const QString &code);
  // Drops the account's sessions but the keep made last.
  void KeepNewestSessions(const QString &code, int keep);
  // Drops the sessions made before notBefore: they can no longer prove anything.
  void DeleteSessionsBefore(qint64 notBefore);

  std::vector<TTaskRow> Tasks(const QString &code);  // newest first
  std::optional<TTaskRow> FindTask(const QString &code, const QString &nameKey);
  // The name keys of the account's tasks that begin with prefix, in one pass.
  std::vector<QString> TaskNameKeysFrom(const QString &code, const QString &prefix);
  // The account's least recently stored task other than the one whose id is spared.
  std::optional<TTaskRow> OldestTask(const QString &code, const QString &sparedId = {});
  int TaskCount(const QString &code);
  // The payload's bytes, without reading it; 0 for no such task.
  qint64 TaskPayloadSize(const QString &id);
  // The payload, read over a connection of its own: callable without the lock that
  // guards the store, so that the megabytes are copied while other calls go on. Empty
  // for no such task.
  QByteArray TaskPayloadApart(const QString &id) const;
  void InsertTask(const TTaskRow &t, const QString &nameKey, const QByteArray &payload);
  void UpdateTaskPayload(const QString &id, const QByteArray &payload, qint64 lastPostMs);
  void SetTaskLiving(const QString &id);
  void DeleteTask(const QString &id);

  // Replaces any earlier code of the number and purpose.
  void AddSmsCode(const QString &mobile, const QString &purpose, const QString &codeHash, qint64 expires);
  // Drops the codes that expired at now or before.
  void DeleteExpiredSmsCodes(qint64 now);
  // Whether the number has a code for any purpose that has not expired at now.
  bool HasSmsCode(const QString &mobile, qint64 now);
  // Consumes the code when it matches and has not expired; a wrong code counts a try and
  // the code dies after maxTries wrong ones.
  bool TakeSmsCode(const QString &mobile, const QString &purpose, const QString &codeHash, qint64 now,
                   int maxTries);
  // liveUntil: when the message stops being of use to anyone (a code's expiry).
  void AddOutboxMessage(const QString &mobile, const QString &text, qint64 now, qint64 liveUntil);
  // Drops messages created before notBefore.
  void TrimOutbox(qint64 notBefore);
  // Drops messages no longer of use at now.
  void DeleteOutboxMessagesOfNoUse(qint64 now);
  int OutboxCount();
  // The number's messages created at notBefore or later, oldest first.
  std::vector<TSmsMessage> Outbox(const QString &mobile, qint64 notBefore);

  // Each adds an entry and drops the account's oldest beyond its newest keep.
  void LogExecInst(const QString &code, const QString &cipc, const QString &instName, const QString &note,
                   qint64 now, int keep);
  void LogLeaveWord(const QString &code, const QString &cipc, const QString &message, qint64 now, int keep);
  struct TLogRow {
    QString Code, Cipc, Subject, Text;
  };
  std::vector<TLogRow> ExecInstLog();
  std::vector<TLogRow> LeaveWordLog();

  QByteArray Setting(const QString &key);
  void SetSetting(const QString &key, const QByteArray &value);

private:
  class TStmt;
  TStmt Prepare(const char *sql);
  void Exec(const char *sql);
  void TrimLog(const char *table, const QString &code, int keep);
  std::optional<TAccountRow> OneAccount(TStmt &st);
  std::optional<TTaskRow> OneTask(TStmt &st);

  sqlite3 *FDb = nullptr;
  QByteArray FFile;  // the database file, UTF-8
};
