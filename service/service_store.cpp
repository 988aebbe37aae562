/*
 * Keeps accounts, sessions, task archives, SMS codes, outgoing messages, logs and settings in one
 * SQLite file. A method typically prepares a TStmt, binds values in the order of the question
 * marks, then calls Run to write or Step to read; the statement is finalized when it leaves scope.
 * Failures surface as EServiceStoreError, while a refused constraint comes back from Run as false.
 * The constructor makes the folder private, opens the file and brings the schema up to date before
 * other calls can use it. Expiry and age are judged against times the caller passes in.
 * TTransaction joins several calls into one unit.
 */
#include "service/service_store.h"

#include <QDir>
#include <QFile>
#include <sqlite3.h>

using namespace Qt::StringLiterals;

// A prepared statement with positional binding (1-based) and column reading (0-based).
class TServiceStore::TStmt {
public:
  // When preparing fails, SQLite leaves FSt null, so nothing leaks although the destructor does
  // not run after a throwing constructor.
  TStmt(sqlite3 *db, const char *sql) : FDb(db) {
    if (sqlite3_prepare_v2(db, sql, -1, &FSt, nullptr) != SQLITE_OK) Fail();
  }
  // The source gives up its statement so that it is finalized once; sqlite3_finalize ignores null.
  // FNext travels along, so binding can go on after a move.
  TStmt(TStmt &&o) noexcept : FDb(o.FDb), FSt(o.FSt), FNext(o.FNext) { o.FSt = nullptr; }
  TStmt(const TStmt &) = delete;
  ~TStmt() { sqlite3_finalize(FSt); }

  TStmt &Bind(const QString &s) {
    const QByteArray u = s.toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once, which it must, since u is gone when
    // Bind returns and the statement runs later.
    Check(sqlite3_bind_text(FSt, FNext++, u.constData(), static_cast<int>(u.size()), SQLITE_TRANSIENT));
    return *this;
  }
  TStmt &Bind(qint64 v) {
    Check(sqlite3_bind_int64(FSt, FNext++, v));
    return *this;
  }
  // Needed beside the qint64 and bool overloads: an int converts equally well to both, so the call
  // would be ambiguous without it.
  TStmt &Bind(int v) { return Bind(static_cast<qint64>(v)); }
  TStmt &Bind(bool v) { return Bind(static_cast<qint64>(v ? 1 : 0)); }
  TStmt &BindBlob(const QByteArray &b) {
    // The 64-bit call takes the length without narrowing, so SQLite itself refuses a payload that
    // is too large.
    Check(sqlite3_bind_blob64(FSt, FNext++, b.constData(), static_cast<sqlite3_uint64>(b.size()), SQLITE_TRANSIENT));
    return *this;
  }
  // True while a row is there.
  bool Step() {
    const int rc = sqlite3_step(FSt);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) Fail();
    return false;
  }
  // Runs a statement that gives no rows; false when a uniqueness rule refused it.
  bool Run() {
    const int rc = sqlite3_step(FSt);
    if (rc == SQLITE_DONE) return true;
    // Any refused constraint ends here, NOT NULL and foreign keys as well as uniqueness. The
    // comparison relies on extended result codes being off, SQLite's default; with them on, the
    // step would give a more specific code and end in Fail.
    if (rc == SQLITE_CONSTRAINT) return false;
    Fail();
  }
  QString Text(int i) const {
    // The text is fetched before its byte count, because fetching may convert the value and change
    // its length. NULL reads as an empty string, so an account without a mobile gives an empty
    // Mobile.
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(FSt, i));
    return p ? QString::fromUtf8(p, sqlite3_column_bytes(FSt, i)) : QString();
  }
  qint64 Int(int i) const { return sqlite3_column_int64(FSt, i); }
  QByteArray Blob(int i) const {
    // The bytes are copied because SQLite's pointer dies with the next step or the finalize.
    // SQLite gives null for a zero-length blob too, so NULL and empty look alike to callers.
    const void *p = sqlite3_column_blob(FSt, i);
    return p ? QByteArray(static_cast<const char *>(p), sqlite3_column_bytes(FSt, i)) : QByteArray();
  }

private:
  void Check(int rc) {
    if (rc != SQLITE_OK) Fail();
  }
  // Reads the connection's latest error, so it must follow the failing call directly, before
  // another call on FDb replaces the message.
  [[noreturn]] void Fail() const {
    throw EServiceStoreError(u"服务数据库操作失败：%1"_s.arg(QString::fromUtf8(sqlite3_errmsg(FDb))));
  }
  sqlite3 *FDb;
  sqlite3_stmt *FSt = nullptr;
  // Position of the next value to bind. It only grows and the statement is never reset, so a TStmt
  // serves one execution.
  int FNext = 1;
};

namespace service_store {
namespace {

// Runs at every opening, and IF NOT EXISTS leaves present tables as they are: a column added here
// reaches older databases only through a matching ALTER TABLE in the constructor. Deleting an
// account takes its sessions and tasks along, but the two log tables do not refer to accounts and
// keep their rows. UNIQUE on mobile still admits many accounts without one, because SQLite treats
// NULLs as distinct.
constexpr const char *KSchema = R"sql(
CREATE TABLE IF NOT EXISTS accounts(
  code TEXT PRIMARY KEY, pw_hash TEXT NOT NULL, mobile TEXT UNIQUE,
  user_kind TEXT NOT NULL DEFAULT '', region TEXT NOT NULL DEFAULT '', school TEXT NOT NULL DEFAULT '',
  force_submit_mp INTEGER NOT NULL DEFAULT 0, mp_pending_until INTEGER NOT NULL DEFAULT 0,
  auto_load_latest INTEGER NOT NULL DEFAULT 0, storage TEXT NOT NULL, default_storage TEXT NOT NULL,
  capacity INTEGER NOT NULL, full_policy INTEGER NOT NULL, must_change_pw INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS sessions(
  token_hash TEXT PRIMARY KEY, code TEXT NOT NULL REFERENCES accounts(code) ON DELETE CASCADE,
  created INTEGER NOT NULL, phone_check_waived INTEGER NOT NULL DEFAULT 0);
CREATE INDEX IF NOT EXISTS sessions_by_code ON sessions(code);
CREATE INDEX IF NOT EXISTS sessions_by_created ON sessions(created);
CREATE TABLE IF NOT EXISTS tasks(
  id TEXT PRIMARY KEY, code TEXT NOT NULL REFERENCES accounts(code) ON DELETE CASCADE,
  name TEXT NOT NULL, name_key TEXT NOT NULL, ctid TEXT NOT NULL, last_post INTEGER NOT NULL,
  living INTEGER NOT NULL, payload BLOB NOT NULL, UNIQUE(code, name_key));
CREATE TABLE IF NOT EXISTS sms_codes(
  mobile TEXT NOT NULL, purpose TEXT NOT NULL, code_hash TEXT NOT NULL, expires INTEGER NOT NULL,
  tries INTEGER NOT NULL DEFAULT 0, PRIMARY KEY(mobile, purpose));
CREATE INDEX IF NOT EXISTS sms_codes_by_expiry ON sms_codes(expires);
CREATE TABLE IF NOT EXISTS sms_outbox(
  id INTEGER PRIMARY KEY, mobile TEXT NOT NULL, text TEXT NOT NULL, created INTEGER NOT NULL, live_until INTEGER);
CREATE TABLE IF NOT EXISTS exec_log(
  id INTEGER PRIMARY KEY, code TEXT NOT NULL, cipc TEXT NOT NULL, inst_name TEXT NOT NULL,
  note TEXT NOT NULL, time INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS leave_words(
  id INTEGER PRIMARY KEY, code TEXT NOT NULL, cipc TEXT NOT NULL, message TEXT NOT NULL,
  time INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS exec_log_by_code ON exec_log(code);
CREATE INDEX IF NOT EXISTS leave_words_by_code ON leave_words(code);
CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY, value BLOB NOT NULL);
)sql";

// The order is a contract with OneAccount, which reads by index: mobile is 2, must_change_pw is
// 13. The closing space lets callers append their WHERE clause.
constexpr const char *KAccountColumns =
    "SELECT code, pw_hash, mobile, user_kind, region, school, force_submit_mp, mp_pending_until, "
    "auto_load_latest, storage, default_storage, capacity, full_policy, must_change_pw FROM accounts ";
// Read by index in OneTask. The payload is left out so that listing tasks does not load their
// archives.
constexpr const char *KTaskColumns = "SELECT id, code, name, ctid, last_post, living FROM tasks ";

}  // namespace
}  // namespace service_store

namespace service_store {
namespace {

// The folder holds password hashes, sessions and messages.
void MakeDataFolderPrivate(const QString &dataFolder) {
  // Owner may read and write. The folder gets the execute bit as well, without which a Unix system
  // would not let the owner open anything inside it.
  constexpr QFileDevice::Permissions KOwnerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  if (!QDir().mkpath(dataFolder) ||
      !QFile::setPermissions(dataFolder, KOwnerFile | QFileDevice::ExeOwner))
    throw EServiceStoreError(u"无法创建服务数据文件夹“%1”，或无法使它只供本用户使用。"_s.arg(dataFolder));
  const QDir dir(dataFolder);
  // Folders and files of earlier versions were readable by everyone.
  for (const QString &name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
    QFile::setPermissions(dir.filePath(name), KOwnerFile);
}

}  // namespace
}  // namespace service_store

TServiceStore::TServiceStore(const QString &dataFolder) {
  service_store::MakeDataFolderPrivate(dataFolder);
  const QString file = QDir(dataFolder).filePath(u"service.sqlite3"_s);
  // Kept for TaskPayloadApart, which opens a second connection to the same file.
  FFile = file.toUtf8();
  // Made here with the owner's permissions only; SQLite gives its journal files the same.
  if (QFile f(file); !f.exists()) f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  // FULLMUTEX has SQLite serialize calls that different threads make on this shared connection.
  if (sqlite3_open_v2(file.toUtf8().constData(), &FDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                      nullptr) != SQLITE_OK) {
    const QString msg = FDb ? QString::fromUtf8(sqlite3_errmsg(FDb)) : u"内存不足"_s;
    // SQLite usually hands out a handle even when opening fails, and it has to be closed; when
    // memory ran out it is null, which sqlite3_close accepts. The message is taken before, while
    // the handle still exists.
    sqlite3_close(FDb);
    throw EServiceStoreError(u"无法打开服务数据库“%1”：%2"_s.arg(file, msg));
  }
  sqlite3_busy_timeout(FDb, 10000);  // another process (server or program) may hold the lock
  try {
    // Off by default and set per connection; without it ON DELETE CASCADE and the REFERENCES
    // checks would do nothing.
    Exec("PRAGMA foreign_keys = ON");
    // With a write-ahead log, readers on other connections, such as TaskPayloadApart, can go on
    // while this one writes.
    Exec("PRAGMA journal_mode = WAL");
    // Must come before the column probes: on a missing table they would find no row and ALTER
    // TABLE would then fail. Each probe's statement is a temporary that is finalized with its
    // condition, before the ALTER runs.
    Exec(service_store::KSchema);
    // Data folders made before accounts could be recovered lack the column.
    if (!Prepare("SELECT 1 FROM pragma_table_info('accounts') WHERE name = 'must_change_pw'").Step())
      Exec("ALTER TABLE accounts ADD COLUMN must_change_pw INTEGER NOT NULL DEFAULT 0");
    // Nor did their sessions keep the phone-check waiver, which was kept in memory and
    // lost on every restart: those sessions waive nothing until their next login.
    if (!Prepare("SELECT 1 FROM pragma_table_info('sessions') WHERE name = 'phone_check_waived'").Step())
      Exec("ALTER TABLE sessions ADD COLUMN phone_check_waived INTEGER NOT NULL DEFAULT 0");
    // Nor did their outbox say until when a message is of use: theirs stay until they age.
    if (!Prepare("SELECT 1 FROM pragma_table_info('sms_outbox') WHERE name = 'live_until'").Step())
      Exec("ALTER TABLE sms_outbox ADD COLUMN live_until INTEGER");
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here.
    sqlite3_close(FDb);
    throw;
  }
}

// Relies on the statements being finalized already: sqlite3_close refuses to close a connection
// that still has some. The methods here keep their TStmt objects local for that reason to hold.
TServiceStore::~TServiceStore() { sqlite3_close(FDb); }

TServiceStore::TStmt TServiceStore::Prepare(const char *sql) { return TStmt(FDb, sql); }

void TServiceStore::Exec(const char *sql) {
  char *err = nullptr;
  // sqlite3_exec runs a text of several statements, as KSchema is, where preparing would compile
  // only the first. The error text belongs to SQLite, so it is copied before it is freed.
  if (sqlite3_exec(FDb, sql, nullptr, nullptr, &err) != SQLITE_OK) {
    const QString msg = QString::fromUtf8(err ? err : "");
    sqlite3_free(err);
    throw EServiceStoreError(u"服务数据库操作失败：%1"_s.arg(msg));
  }
}

// IMMEDIATE takes the write lock at the start, waiting up to the busy timeout, so that a read
// followed by a write inside cannot lose the lock to another process in between. Transactions do
// not nest: a second BEGIN on the connection fails and throws.
TServiceStore::TTransaction::TTransaction(TServiceStore &store) : FStore(store) { FStore.Exec("BEGIN IMMEDIATE"); }
TServiceStore::TTransaction::~TTransaction() {
  // Calls SQLite directly and ignores the result, since Exec could throw from a destructor,
  // possibly while another exception is under way.
  if (!FDone) sqlite3_exec(FStore.FDb, "ROLLBACK", nullptr, nullptr, nullptr);
}
void TServiceStore::TTransaction::Commit() {
  FStore.Exec("COMMIT");
  // Set only once COMMIT has succeeded; if it throws, the destructor still rolls back.
  FDone = true;
}

bool TServiceStore::AddAccount(const TAccountRow &a) {
  // False when the code or the mobile is already taken. NULLIF stores a missing mobile as NULL, as
  // two empty strings would clash under UNIQUE. must_change_pw is not listed and starts at its
  // default 0; SetMustChangePW changes it.
  TStmt st = Prepare(
      "INSERT INTO accounts(code, pw_hash, mobile, user_kind, region, school, force_submit_mp, mp_pending_until, "
      "auto_load_latest, storage, default_storage, capacity, full_policy) "
      "VALUES(?, ?, NULLIF(?, ''), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
  st.Bind(a.Code).Bind(a.PwHash).Bind(a.Mobile).Bind(a.UserKind).Bind(a.Region).Bind(a.School);
  st.Bind(a.ForceSubmitMP).Bind(a.MpPendingUntil).Bind(a.AutoLoadLatest).Bind(a.Storage).Bind(a.DefaultStorage);
  st.Bind(a.Capacity).Bind(a.FullPolicy);
  return st.Run();
}

// Expects a bound statement over KAccountColumns that has not been stepped. One step is enough, as
// both code and mobile are unique.
std::optional<TAccountRow> TServiceStore::OneAccount(TStmt &st) {
  if (!st.Step()) return std::nullopt;
  TAccountRow a;
  a.Code = st.Text(0);
  a.PwHash = st.Text(1);
  a.Mobile = st.Text(2);
  a.UserKind = st.Text(3);
  a.Region = st.Text(4);
  a.School = st.Text(5);
  a.ForceSubmitMP = st.Int(6) != 0;
  a.MpPendingUntil = st.Int(7);
  a.AutoLoadLatest = st.Int(8) != 0;
  a.Storage = st.Text(9);
  a.DefaultStorage = st.Text(10);
  a.Capacity = static_cast<int>(st.Int(11));
  a.FullPolicy = static_cast<int>(st.Int(12));
  a.MustChangePW = st.Int(13) != 0;
  return a;
}

std::optional<TAccountRow> TServiceStore::FindAccount(const QString &code) {
  // The joined text is a temporary that lives until this statement ends, long enough because
  // SQLite keeps its own copy of the SQL.
  TStmt st = Prepare(QByteArray(QByteArray(service_store::KAccountColumns) + "WHERE code = ?").constData());
  st.Bind(code);
  return OneAccount(st);
}

// An account without a mobile holds NULL, which equals nothing in SQL, so searching for an empty
// mobile finds no account.
std::optional<TAccountRow> TServiceStore::FindAccountByMobile(const QString &mobile) {
  TStmt st = Prepare(QByteArray(QByteArray(service_store::KAccountColumns) + "WHERE mobile = ?").constData());
  st.Bind(mobile);
  return OneAccount(st);
}

void TServiceStore::SetPassword(const QString &code, const QString &pwHash) {
  Prepare("UPDATE accounts SET pw_hash = ? WHERE code = ?").Bind(pwHash).Bind(code).Run();
}

// False when another account has the mobile; an empty one clears it. True does not prove that the
// account exists, because an UPDATE that matches no row also ends normally.
bool TServiceStore::SetMobile(const QString &code, const QString &mobile) {
  return Prepare("UPDATE accounts SET mobile = NULLIF(?, '') WHERE code = ?").Bind(mobile).Bind(code).Run();
}

void TServiceStore::SetForceSubmitMP(const QString &code, bool force) {
  Prepare("UPDATE accounts SET force_submit_mp = ? WHERE code = ?").Bind(force).Bind(code).Run();
}

void TServiceStore::SetMustChangePW(const QString &code, bool must) {
  Prepare("UPDATE accounts SET must_change_pw = ? WHERE code = ?").Bind(must).Bind(code).Run();
}

int TServiceStore::AccountCount() {
  TStmt st = Prepare("SELECT COUNT(*) FROM accounts");
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

void TServiceStore::SetMpPendingUntil(const QString &code, qint64 until) {
  Prepare("UPDATE accounts SET mp_pending_until = ? WHERE code = ?").Bind(until).Bind(code).Run();
}

void TServiceStore::SetAutoLoadLatest(const QString &code, bool on) {
  Prepare("UPDATE accounts SET auto_load_latest = ? WHERE code = ?").Bind(on).Bind(code).Run();
}

void TServiceStore::SetFullPolicy(const QString &code, int policy) {
  Prepare("UPDATE accounts SET full_policy = ? WHERE code = ?").Bind(policy).Bind(code).Run();
}

void TServiceStore::AddSession(const QString &tokenHash, const QString &code, qint64 now, bool phoneCheckWaived) {
  TStmt st = Prepare("INSERT INTO sessions(token_hash, code, created, phone_check_waived) VALUES(?, ?, ?, ?)");
  st.Bind(tokenHash).Bind(code).Bind(now).Bind(phoneCheckWaived).Run();
}

std::optional<TSessionRow> TServiceStore::FindSession(const QString &tokenHash, const QString &code,
                                                      qint64 notBefore) {
  // The token must belong to this very account and be recent enough. A session created exactly at
  // notBefore still counts, and DeleteSessionsBefore spares it too, so one cutoff works for both.
  TStmt st = Prepare("SELECT phone_check_waived FROM sessions WHERE token_hash = ? AND code = ? AND created >= ?");
  st.Bind(tokenHash).Bind(code).Bind(notBefore);
  if (!st.Step()) return std::nullopt;
  return TSessionRow{st.Int(0) != 0};
}

bool TServiceStore::AnySessionWaivesPhoneCheck(const QString &code, qint64 notBefore) {
  TStmt st = Prepare("SELECT 1 FROM sessions WHERE code = ? AND created >= ? AND phone_check_waived <> 0 LIMIT 1");
  st.Bind(code).Bind(notBefore);
  return st.Step();
}

void TServiceStore::DeleteSessionsBefore(qint64 notBefore) {
  Prepare("DELETE FROM sessions WHERE created < ?").Bind(notBefore).Run();
}

void TServiceStore::DeleteSession(const QString &tokenHash) {
  Prepare("DELETE FROM sessions WHERE token_hash = ?").Bind(tokenHash).Run();
}

void TServiceStore::KeepNewestSessions(const QString &code, int keep) {
  // The rowid breaks ties between sessions created at the same time. With creation times 5, 7 and
  // 7, keep = 2 deletes the 5, and keep = 1 leaves the 7 with the higher rowid. The code is bound
  // twice, for the outer and the inner query.
  TStmt st = Prepare(
      "DELETE FROM sessions WHERE code = ? AND rowid NOT IN "
      "(SELECT rowid FROM sessions WHERE code = ? ORDER BY created DESC, rowid DESC LIMIT ?)");
  st.Bind(code).Bind(code).Bind(keep).Run();
}

void TServiceStore::DeleteSessions(const QString &code) {
  Prepare("DELETE FROM sessions WHERE code = ?").Bind(code).Run();
}

std::optional<TTaskRow> TServiceStore::OneTask(TStmt &st) {
  if (!st.Step()) return std::nullopt;
  TTaskRow t;
  t.Id = st.Text(0);
  t.Code = st.Text(1);
  t.Name = st.Text(2);
  t.Ctid = st.Text(3);
  t.LastPostMs = st.Int(4);
  t.Living = st.Int(5) != 0;
  return t;
}

std::vector<TTaskRow> TServiceStore::Tasks(const QString &code) {
  // Newest first; among equal times the row with the higher rowid leads. OldestTask sorts exactly
  // the other way round.
  TStmt st = Prepare(QByteArray(QByteArray(service_store::KTaskColumns) + "WHERE code = ? ORDER BY last_post DESC, rowid DESC").constData());
  st.Bind(code);
  std::vector<TTaskRow> r;
  while (auto t = OneTask(st)) r.push_back(std::move(*t));
  return r;
}

std::optional<TTaskRow> TServiceStore::FindTask(const QString &code, const QString &nameKey) {
  TStmt st = Prepare(QByteArray(QByteArray(service_store::KTaskColumns) + "WHERE code = ? AND name_key = ?").constData());
  st.Bind(code).Bind(nameKey);
  return OneTask(st);
}

std::vector<QString> TServiceStore::TaskNameKeysFrom(const QString &code, const QString &prefix) {
  // instr rather than LIKE, so that % and _ in the prefix stand for themselves and case matters.
  TStmt st = Prepare("SELECT name_key FROM tasks WHERE code = ? AND instr(name_key, ?) = 1");
  st.Bind(code).Bind(prefix);
  std::vector<QString> r;
  while (st.Step()) r.push_back(st.Text(0));
  return r;
}

std::optional<TTaskRow> TServiceStore::OldestTask(const QString &code, const QString &sparedId) {
  // Leaves out the task the caller wants to spare, and gives nothing when the account has no
  // other.
  TStmt st = Prepare(QByteArray(QByteArray(service_store::KTaskColumns) +
                                "WHERE code = ? AND id <> ? ORDER BY last_post ASC, rowid ASC LIMIT 1")
                         .constData());
  st.Bind(code).Bind(sparedId);
  return OneTask(st);
}

int TServiceStore::TaskCount(const QString &code) {
  TStmt st = Prepare("SELECT COUNT(*) FROM tasks WHERE code = ?");
  st.Bind(code);
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

qint64 TServiceStore::TaskPayloadSize(const QString &id) {
  // SQLite counts the bytes itself, so the archive is not copied out. An unknown id gives 0.
  TStmt st = Prepare("SELECT length(payload) FROM tasks WHERE id = ?");
  st.Bind(id);
  return st.Step() ? st.Int(0) : 0;
}

// Reads through a read-only connection of its own, so a large archive does not occupy the shared
// one. It therefore sees committed data only, not what an open TTransaction of this store has
// written. An unknown id gives empty bytes, like an empty payload.
QByteArray TServiceStore::TaskPayloadApart(const QString &id) const {
  sqlite3 *db = nullptr;
  const int rc = sqlite3_open_v2(FFile.constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  // Declared before the rc check, since a failed open can leave a handle to close, and before st,
  // so that st is finalized first when both go out of scope.
  const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closing(db, &sqlite3_close);
  if (rc != SQLITE_OK)
    throw EServiceStoreError(u"无法打开服务数据库：%1"_s.arg(QString::fromUtf8(db ? sqlite3_errmsg(db) : "内存不足")));
  sqlite3_busy_timeout(db, 10000);
  TStmt st(db, "SELECT payload FROM tasks WHERE id = ?");
  st.Bind(id);
  return st.Step() ? st.Blob(0) : QByteArray();
}

void TServiceStore::InsertTask(const TTaskRow &t, const QString &nameKey, const QByteArray &payload) {
  TStmt st = Prepare(
      "INSERT INTO tasks(id, code, name, name_key, ctid, last_post, living, payload) VALUES(?, ?, ?, ?, ?, ?, ?, ?)");
  st.Bind(t.Id).Bind(t.Code).Bind(t.Name).Bind(nameKey).Bind(t.Ctid).Bind(t.LastPostMs).Bind(t.Living);
  st.BindBlob(payload);
  // A clash of the id, or of the name key within the account, is thrown here, where AddAccount
  // returns false.
  if (!st.Run()) throw EServiceStoreError(u"任务存档“%1”已存在。"_s.arg(t.Name));
}

void TServiceStore::UpdateTaskPayload(const QString &id, const QByteArray &payload, qint64 lastPostMs) {
  // Payload and time change in one statement, so the task moves up in Tasks and away from
  // OldestTask together with its new content.
  Prepare("UPDATE tasks SET payload = ?, last_post = ? WHERE id = ?").BindBlob(payload).Bind(lastPostMs).Bind(id).Run();
}

void TServiceStore::SetTaskLiving(const QString &id) { Prepare("UPDATE tasks SET living = 1 WHERE id = ?").Bind(id).Run(); }

void TServiceStore::DeleteTask(const QString &id) { Prepare("DELETE FROM tasks WHERE id = ?").Bind(id).Run(); }

void TServiceStore::AddSmsCode(const QString &mobile, const QString &purpose, const QString &codeHash, qint64 expires) {
  // The key is (mobile, purpose), so a new code replaces the earlier one for the same purpose and
  // starts again with no failed tries.
  TStmt st = Prepare("INSERT OR REPLACE INTO sms_codes(mobile, purpose, code_hash, expires, tries) VALUES(?, ?, ?, ?, 0)");
  st.Bind(mobile).Bind(purpose).Bind(codeHash).Bind(expires).Run();
}

void TServiceStore::DeleteExpiredSmsCodes(qint64 now) {
  // A code counts as expired at the very moment of expires; HasSmsCode and TakeSmsCode draw the
  // line at the same point.
  Prepare("DELETE FROM sms_codes WHERE expires <= ?").Bind(now).Run();
}

bool TServiceStore::HasSmsCode(const QString &mobile, qint64 now) {
  TStmt st = Prepare("SELECT 1 FROM sms_codes WHERE mobile = ? AND expires > ? LIMIT 1");
  st.Bind(mobile).Bind(now);
  return st.Step();
}

// Consumes a code: a match before expiry deletes it, so it works once. A wrong guess is counted,
// and the row goes when the code has expired or the guesses are used up. False does not tell these
// cases apart.
bool TServiceStore::TakeSmsCode(const QString &mobile, const QString &purpose, const QString &codeHash, qint64 now,
                                int maxTries) {
  TStmt st = Prepare("SELECT code_hash, expires, tries FROM sms_codes WHERE mobile = ? AND purpose = ?");
  st.Bind(mobile).Bind(purpose);
  if (!st.Step()) return false;
  const QString stored = st.Text(0);
  const qint64 expires = st.Int(1);
  const qint64 tries = st.Int(2);
  const bool match = stored.size() == codeHash.size() && stored == codeHash;
  if (match && now < expires) {
    Prepare("DELETE FROM sms_codes WHERE mobile = ? AND purpose = ?").Bind(mobile).Bind(purpose).Run();
    return true;
  }
  // With maxTries = 3, the first two wrong guesses raise tries to 1 and 2; at the third, 2 + 1 >=
  // 3 deletes the row, and even the right code fails afterwards.
  if (now >= expires || tries + 1 >= maxTries)
    Prepare("DELETE FROM sms_codes WHERE mobile = ? AND purpose = ?").Bind(mobile).Bind(purpose).Run();
  else
    Prepare("UPDATE sms_codes SET tries = tries + 1 WHERE mobile = ? AND purpose = ?").Bind(mobile).Bind(purpose).Run();
  return false;
}

void TServiceStore::AddOutboxMessage(const QString &mobile, const QString &text, qint64 now, qint64 liveUntil) {
  TStmt st = Prepare("INSERT INTO sms_outbox(mobile, text, created, live_until) VALUES(?, ?, ?, ?)");
  st.Bind(mobile).Bind(text).Bind(now).Bind(liveUntil).Run();
}

void TServiceStore::TrimOutbox(qint64 notBefore) {
  Prepare("DELETE FROM sms_outbox WHERE created < ?").Bind(notBefore).Run();
}

void TServiceStore::DeleteOutboxMessagesOfNoUse(qint64 now) {
  // Rows whose live_until is NULL never satisfy the comparison and stay until TrimOutbox removes
  // them by age.
  Prepare("DELETE FROM sms_outbox WHERE live_until <= ?").Bind(now).Run();
}

int TServiceStore::OutboxCount() {
  TStmt st = Prepare("SELECT COUNT(*) FROM sms_outbox");
  return st.Step() ? static_cast<int>(st.Int(0)) : 0;
}

std::vector<TSmsMessage> TServiceStore::Outbox(const QString &mobile, qint64 notBefore) {
  // Ordered by id, so messages come in the order they were added, even when their times are equal.
  TStmt st = Prepare("SELECT mobile, text, created FROM sms_outbox WHERE mobile = ? AND created >= ? ORDER BY id");
  st.Bind(mobile).Bind(notBefore);
  std::vector<TSmsMessage> r;
  while (st.Step()) r.push_back(TSmsMessage{st.Text(0), st.Text(1), st.Int(2)});
  return r;
}

// Keeps an account's newest `keep` entries of a log table (a name of ours, never input).
void TServiceStore::TrimLog(const char *table, const QString &code, int keep) {
  // A table name cannot be bound, hence the joined SQL. OFFSET keep finds the newest entry that is
  // one too many: for ids 3, 5, 8, 9 and keep = 2 it is 5, so 3 and 5 go. With no more than keep
  // entries the subquery gives NULL, the comparison is not true, and nothing is deleted.
  const std::string sql = std::string("DELETE FROM ") + table + " WHERE code = ? AND id <= (SELECT id FROM " + table +
                          " WHERE code = ? ORDER BY id DESC LIMIT 1 OFFSET ?)";
  Prepare(sql.c_str()).Bind(code).Bind(code).Bind(keep).Run();
}

void TServiceStore::LogExecInst(const QString &code, const QString &cipc, const QString &instName, const QString &note,
                                qint64 now, int keep) {
  TStmt st = Prepare("INSERT INTO exec_log(code, cipc, inst_name, note, time) VALUES(?, ?, ?, ?, ?)");
  st.Bind(code).Bind(cipc).Bind(instName).Bind(note).Bind(now).Run();
  // Trimming after the insert counts the new entry among those kept. Outside a TTransaction the
  // two commit separately; entries left over by an interruption go with the next trim.
  TrimLog("exec_log", code, keep);
}

void TServiceStore::LogLeaveWord(const QString &code, const QString &cipc, const QString &message, qint64 now,
                                 int keep) {
  TStmt st = Prepare("INSERT INTO leave_words(code, cipc, message, time) VALUES(?, ?, ?, ?)");
  st.Bind(code).Bind(cipc).Bind(message).Bind(now).Run();
  TrimLog("leave_words", code, keep);
}

std::vector<TServiceStore::TLogRow> TServiceStore::ExecInstLog() {
  TStmt st = Prepare("SELECT code, cipc, inst_name, note FROM exec_log ORDER BY id");
  std::vector<TLogRow> r;
  while (st.Step()) r.push_back(TLogRow{st.Text(0), st.Text(1), st.Text(2), st.Text(3)});
  return r;
}

std::vector<TServiceStore::TLogRow> TServiceStore::LeaveWordLog() {
  // The constant third column fills the place of the instance name, so both logs share TLogRow,
  // with the message in its last field.
  TStmt st = Prepare("SELECT code, cipc, '', message FROM leave_words ORDER BY id");
  std::vector<TLogRow> r;
  while (st.Step()) r.push_back(TLogRow{st.Text(0), st.Text(1), st.Text(2), st.Text(3)});
  return r;
}

QByteArray TServiceStore::Setting(const QString &key) {
  TStmt st = Prepare("SELECT value FROM settings WHERE key = ?");
  st.Bind(key);
  // A key never set and a key set to empty bytes both come back empty.
  return st.Step() ? st.Blob(0) : QByteArray();
}

void TServiceStore::SetSetting(const QString &key, const QByteArray &value) {
  Prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)").Bind(key).BindBlob(value).Run();
}
