// The stored-task operations of the local service. An account reaches only its own
// tasks: every lookup is by the authenticated account's code and the name's folded key.
#include <QDateTime>
#include <QSet>

#include "common/name_checks.h"
#include "service/local_service_impl.h"
#include "service/password_hash.h"
#include "service/task_check_process.h"
#include "service/task_load_check.h"

using namespace Qt::StringLiterals;

namespace local_service_tasks {
namespace {

constexpr qsizetype KMaxNameChars = 64;
// Tasks the program made in one run without storing them, which it names apart from
// each other: far beyond what a school makes, and small enough to answer at once.
constexpr qsizetype KMaxNamesOfRun = 1000;

QString NameKey(const QString &name) { return name.toCaseFolded(); }

QString Ctid() { return QDateTime::currentDateTime().toString(u"yyyyMMddHHmmss"_s); }

TInstInfo InfoOf(const TTaskRow &t) {
  return TInstInfo{t.Ctid, t.Name, QDateTime::fromMSecsSinceEpoch(t.LastPostMs, Qt::UTC), t.Living};
}

// The most bytes a zlib stream of inflated bytes can take: a writer that compresses
// nothing adds 5 bytes a block, and a careless one with fixed codes an eighth. A task's
// text compresses to a fraction of itself, so a payload past this is padding (a run of
// empty blocks, say) that would cost the store and every copy its bytes for nothing.
qsizetype MostPayloadBytes(qsizetype inflated) { return inflated + inflated / 8 + 1024; }

// Refuses a payload of bytes that no task's text could need.
bool CheckPayloadBytesPossible(qint64 bytes, qsizetype maxInflated, QString &error) {
  if (bytes <= MostPayloadBytes(maxInflated)) return true;
  error = u"任务数据有 %1 字节，比任何任务压缩后能有的大小（%2 字节）还大，已被拒绝。"_s.arg(bytes).arg(
      MostPayloadBytes(maxInflated));
  return false;
}

// Refuses a payload larger than what it inflates to can justify. It is inflated only to
// count, and not at all when no task could justify its size.
bool CheckPayloadJustified(const QByteArray &payload, qsizetype maxInflated, QString &error) {
  if (!CheckPayloadBytesPossible(payload.size(), maxInflated, error)) return false;
  qsizetype inflated = 0;
  QString why;
  if (!InflatedPayloadSize(payload, inflated, why, maxInflated)) {
    error = u"任务数据无法读取：%1"_s.arg(why);
    return false;
  }
  if (payload.size() <= MostPayloadBytes(inflated)) return true;
  error = u"任务数据有 %1 字节，解压后却只有 %2 字节：正常压缩的任务数据比解压后小得多，这份数据被填充过或已损坏，"
          u"已被拒绝。请用本程序重新保存任务后再试。"_s.arg(payload.size())
              .arg(inflated);
  return false;
}

bool CheckNameLength(const QString &name, QString &error) {
  if (name.trimmed().isEmpty()) {
    error = u"任务名称不能为空。"_s;
    return false;
  }
  if (name.size() > KMaxNameChars) {
    error = u"任务名称过长（最多 %1 个字符）。"_s.arg(KMaxNameChars);
    return false;
  }
  return true;
}

}  // namespace
}  // namespace local_service_tasks

bool CheckInstName(const QString &name, QString &error) {
  const QString base = TaskNameWithoutTakenMark(name);
  if (!local_service_tasks::CheckNameLength(base, error)) return false;
  if (name != name.trimmed()) {
    error = u"任务名称的首尾不能有空白。"_s;
    return false;
  }
  static const QString forbidden = u"/\\:*?\"<>|"_s;
  for (qsizetype i = 0; i < name.size(); ++i) {
    const QChar c = name[i];
    const bool loneSurrogate = c.isHighSurrogate() ? i + 1 == name.size() || !name[i + 1].isLowSurrogate()
                                                   : c.isLowSurrogate() && (i == 0 || !name[i - 1].isHighSurrogate());
    if (c.unicode() < 0x20 || c.unicode() == 0x7F || forbidden.contains(c) || c.category() == QChar::Other_Format ||
        c.isNonCharacter() || loneSurrogate) {
      error = u"任务名称含有不允许的字符（路径字符、分隔符、控制字符或无法显示的字符）。"_s;
      return false;
    }
  }
  if (name.count(u'.') == name.size()) {
    error = u"任务名称不能只由“.”组成。"_s;
    return false;
  }
  return true;
}

bool CheckNewInstName(const QString &name, QString &error) {
  if (!local_service_tasks::CheckNameLength(name, error)) return false;
  TNativeCharKind firstKind{};
  int weightedLength = 0;
  if (!CheckNativeChars(name, firstKind, weightedLength)) {
    error = u"任务名称只能由汉字、英文字母和数字组成，不能含有空格、标点或其他符号。"_s;
    return false;
  }
  return true;
}

bool CheckStoredInstName(const QString &name, QString &error) {
  return CheckNewInstName(TaskNameWithoutTakenMark(name), error);
}

bool TLocalService::TImpl::CheckPayload(const QByteArray &payload, QString &error) const {
  if (payload.isEmpty()) {
    error = u"没有收到任务数据。"_s;
    return false;
  }
  if (payload.size() > FOptions.MaxAttachmentBytes) {
    error = u"任务数据过大（%1 字节，上限 %2 字节）。"_s.arg(payload.size()).arg(FOptions.MaxAttachmentBytes);
    return false;
  }
  if (!local_service_tasks::CheckPayloadJustified(payload, FOptions.MaxInflatedBytes, error)) return false;
  if (FOptions.TaskCheckProgram.isEmpty()) return CheckTaskPayload(payload, FOptions.MaxInflatedBytes, error);
  return CheckTaskPayloadApart({FOptions.TaskCheckProgram, FOptions.TaskCheckBytes, FOptions.TaskCheckSeconds},
                               payload, FOptions.MaxInflatedBytes, error);
}

bool TLocalService::TImpl::CheckUpload(TOpCall &c, const QString &account, const QByteArray &payload) {
  std::vector<std::string> keys = {"account " + account.toStdString(), "address " + c.Peer.toStdString()};
  const TFairTurns::TTurn turn = Unlocked(c, [&] { return FCheckTurns.Take(std::move(keys)); });
  if (!turn) throw EServiceBusy(u"服务正忙：同时上传的任务过多，请稍后再试。"_s);
  // The body holds the payload already: no room is taken for it, only a payload turn.
  AdmitPayload(c, account, 0);
  QString error;
  if (Unlocked(c, [&] { return CheckPayload(payload, error); })) return true;
  c.Out.Set(u"Answer"_s, error);
  return false;
}

// The names taken are gathered once, so each "(n)" tried costs one lookup rather than
// a scan of the store and the list.
QString TLocalService::TImpl::UniqueName(const QString &code, const QString &wanted, const QStringList &alsoTaken) {
  using local_service_tasks::NameKey;
  const QString key = NameKey(wanted);
  QSet<QString> taken;
  for (QString &k : FStore.TaskNameKeysFrom(code, key)) taken.insert(std::move(k));
  for (const QString &n : alsoTaken) taken.insert(NameKey(n));
  if (!taken.contains(key)) return wanted;
  for (qsizetype i = 2;; ++i) {
    const QString mark = u"(%1)"_s.arg(i);
    if (!taken.contains(key + mark)) return wanted + mark;
  }
}

bool TLocalService::TImpl::MakeRoom(const TAccountRow &a, const QString &sparedId, QStringList &deleted,
                                    QString &error) {
  if (a.Capacity < 0) return true;
  int count = FStore.TaskCount(a.Code);
  if (count < a.Capacity) return true;
  if (a.FullPolicy != 0 || a.Capacity == 0) {
    error = u"任务存档已满（容量 %1 个），请先删除不再需要的存档。"_s.arg(a.Capacity);
    return false;
  }
  // Deleting within the caller's transaction: a refusal half-way deletes nothing.
  for (; count >= a.Capacity; --count) {
    const std::optional<TTaskRow> oldest = FStore.OldestTask(a.Code, sparedId);
    if (!oldest) {
      error = u"任务存档已满（容量 %1 个），被复制的任务存档不会为腾出空间而被删除，请先删除不再需要的存档。"_s.arg(
          a.Capacity);
      return false;
    }
    FStore.DeleteTask(oldest->Id);
    QString why;
    // A name an earlier version stored that no answer can carry is not quoted.
    deleted << (CheckInstName(oldest->Name, why) ? u"“%1”"_s.arg(oldest->Name) : u"一个名称无法显示的存档"_s);
  }
  return true;
}

QString TLocalService::TImpl::StoredAnswer(const QString &stored, const QStringList &deleted) {
  if (deleted.isEmpty()) return stored;
  return stored + u"\n任务存档已满，已自动删除最早的存档："_s + deleted.join(u"、"_s) + u"。"_s;
}

TTaskRow TLocalService::TImpl::StoreNewTask(const TAccountRow &a, const QString &name, bool living,
                                            const QByteArray &payload) {
  TTaskRow t;
  t.Id = QString::fromLatin1(RandomBytes(16).toHex());
  t.Code = a.Code;
  t.Name = UniqueName(a.Code, name);
  t.Ctid = local_service_tasks::Ctid();
  t.LastPostMs = NowMs();
  t.Living = living;
  FStore.InsertTask(t, local_service_tasks::NameKey(t.Name), payload);
  return t;
}

void TLocalService::TImpl::AdmitPayload(TOpCall &c, const QString &account, qint64 bytes) {
  if (!c.Admit) return;
  QString busy;
  *c.Admitted = Unlocked(c, [&] { return (*c.Admit)(account, c.Peer, bytes, busy); });
  if (!*c.Admitted) throw EServiceBusy(busy);
}

QByteArray TLocalService::TImpl::ReadPayload(TOpCall &c, const QString &account, const QString &id) {
  AdmitPayload(c, account, FStore.TaskPayloadSize(id));
  return Unlocked(c, [&] { return FStore.TaskPayloadApart(id); });
}

std::vector<TTaskRow> TLocalService::TImpl::ListedTasks(const QString &code) {
  std::vector<TTaskRow> r = FStore.Tasks(code);
  QString error;
  std::erase_if(r, [&](const TTaskRow &t) { return !CheckInstName(t.Name, error); });
  return r;
}

void TLocalService::TImpl::QueryInstInfos(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  std::vector<TInstInfo> list;
  for (const TTaskRow &t : ListedTasks(a.Code)) list.push_back(local_service_tasks::InfoOf(t));
  c.Out.Set(u"return"_s, std::move(list));
}

const std::map<QString, TLocalService::TImpl::TUploadPrelude> &TLocalService::TImpl::UploadPreludes() {
  static const std::map<QString, TUploadPrelude> table = {
      {u"NewInst"_s, &TImpl::NewInstMayUpload},
      {u"SaveInst"_s, &TImpl::SaveInstMayUpload},
  };
  return table;
}

bool TLocalService::TImpl::NewInstMayUpload(TOpCall &c, TAccountRow &a) {
  a = AuthenticateForTasks(c);
  QString error;
  c.Out.Set(u"return"_s, false);
  if (CheckNewInstName(c.In.Text(u"InstName"_s), error)) return true;
  c.Out.Set(u"Answer"_s, error);
  return false;
}

void TLocalService::TImpl::NewInst(TOpCall &c) {
  TAccountRow a;
  if (!NewInstMayUpload(c, a)) return;
  const QString name = c.In.Text(u"InstName"_s);
  const QByteArray payload = c.In.Attachment(u"Attachment"_s);
  if (!CheckUpload(c, a.Code, payload)) return;
  TServiceStore::TTransaction tr(FStore);
  QString error;
  QStringList deleted;
  if (!MakeRoom(a, QString(), deleted, error)) {
    c.Out.Set(u"Answer"_s, error);
    return;
  }
  const TTaskRow t = StoreNewTask(a, name, c.In.Bool(u"Living"_s), payload);
  tr.Commit();
  // The wizard takes the creation identifier from the answer; other callers the name.
  c.Out.Set(u"Answer"_s,
            StoredAnswer(c.In.Text(u"Purpose"_s) == u"新建任务"_s ? t.Ctid + u'_' + t.Name : t.Name, deleted));
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::NewInstNoStoraged(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  const QString name = c.In.Text(u"InstName"_s);
  QString error;
  c.Out.Set(u"return"_s, false);
  c.Out.Set(u"NewName"_s, QString());
  if (!CheckNewInstName(name, error)) return;
  const QStringList made = c.In.Texts(u"Names"_s);
  if (made.size() > local_service_tasks::KMaxNamesOfRun)
    throw EServiceRefusal(u"本次运行已新建的任务过多（%1 个，上限 %2 个），请重新启动程序后再新建任务。"_s.arg(made.size())
                              .arg(local_service_tasks::KMaxNamesOfRun));
  c.Out.Set(u"NewName"_s, UniqueName(a.Code, name, made));
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::LoadInst(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  static const QStringList purposes = {u"打开任务"_s, u"临时调整"_s, u"存档导出"_s};
  const QString name = c.In.Text(u"InstName"_s);
  QString error;
  c.Out.Set(u"return"_s, false);
  if (!purposes.contains(c.In.Text(u"Purpose"_s)) || !CheckInstName(name, error)) return;
  const std::optional<TTaskRow> t = FStore.FindTask(a.Code, local_service_tasks::NameKey(name));
  if (!t) return;
  const QByteArray payload = ReadPayload(c, a.Code, t->Id);
  if (payload.isEmpty()) return;  // deleted meanwhile
  c.Out.Set(u"Attachment"_s, TSoapAttachment{payload});
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::LoadInstLatest(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  c.Out.Set(u"return"_s, false);
  c.Out.Set(u"CTID"_s, QString());
  c.Out.Set(u"InstName"_s, QString());
  c.Out.Set(u"Living"_s, false);
  if (c.In.Text(u"Purpose"_s) != u"打开任务"_s) return;
  const std::vector<TTaskRow> listed = ListedTasks(a.Code);
  if (listed.empty()) return;
  const TTaskRow *t = &listed.front();
  const QByteArray payload = ReadPayload(c, a.Code, t->Id);
  if (payload.isEmpty()) return;  // deleted meanwhile
  c.Out.Set(u"CTID"_s, t->Ctid);
  c.Out.Set(u"InstName"_s, t->Name);
  c.Out.Set(u"Living"_s, t->Living);
  c.Out.Set(u"Attachment"_s, TSoapAttachment{payload});
  c.Out.Set(u"return"_s, true);
}

std::optional<TTaskRow> TLocalService::TImpl::TaskToSave(TOpCall &c, const TAccountRow &a, const QString &name) {
  const std::optional<TTaskRow> t = FStore.FindTask(a.Code, local_service_tasks::NameKey(name));
  if (!t) c.Out.Set(u"Answer"_s, u"任务存档“%1”不存在，可能已被删除。"_s.arg(name));
  else if (!t->Living) c.Out.Set(u"Answer"_s, u"任务存档“%1”处于休眠状态，请先激活。"_s.arg(t->Name));
  return t && t->Living ? t : std::nullopt;
}

bool TLocalService::TImpl::SaveInstMayUpload(TOpCall &c, TAccountRow &a) {
  a = AuthenticateForTasks(c);
  const QString name = c.In.Text(u"InstName"_s);
  QString error;
  c.Out.Set(u"return"_s, false);
  // A task an earlier version stored under a name the program would not give it can
  // still be opened and copied, but is saved only under a new name.
  if (!CheckStoredInstName(name, error)) {
    c.Out.Set(u"Answer"_s, error + u"请用“复制转存为”换一个名称保存。"_s);
    return false;
  }
  return TaskToSave(c, a, name).has_value();
}

void TLocalService::TImpl::SaveInst(TOpCall &c) {
  // The task is looked for before the payload is checked, so that saving one that is gone
  // costs no turn, and again after: it may have gone or gone to sleep meanwhile.
  TAccountRow a;
  if (!SaveInstMayUpload(c, a)) return;
  const QByteArray payload = c.In.Attachment(u"Attachment"_s);
  if (!CheckUpload(c, a.Code, payload)) return;
  const std::optional<TTaskRow> t = TaskToSave(c, a, c.In.Text(u"InstName"_s));
  if (!t) return;
  FStore.UpdateTaskPayload(t->Id, payload, NowMs());
  c.Out.Set(u"Answer"_s, QString());
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::MakeInstLiving(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  const QString name = c.In.Text(u"InstName"_s);
  QString error;
  c.Out.Set(u"return"_s, false);
  if (!CheckInstName(name, error)) {
    c.Out.Set(u"Answer"_s, error);
    return;
  }
  const std::optional<TTaskRow> t = FStore.FindTask(a.Code, local_service_tasks::NameKey(name));
  if (!t) {
    c.Out.Set(u"Answer"_s, u"任务存档“%1”不存在。"_s.arg(name));
    return;
  }
  FStore.SetTaskLiving(t->Id);
  c.Out.Set(u"Answer"_s, QString());
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::CopyInst(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  const QString source = c.In.Text(u"InstName"_s);
  const QString wanted = c.In.Text(u"NewName"_s);
  QString error;
  c.Out.Set(u"return"_s, false);
  if (!CheckInstName(source, error) || !CheckNewInstName(wanted, error)) {
    c.Out.Set(u"Answer"_s, error);
    return;
  }
  const std::optional<TTaskRow> t = FStore.FindTask(a.Code, local_service_tasks::NameKey(source));
  if (!t) {
    c.Out.Set(u"Answer"_s, u"任务存档“%1”不存在，无法复制。"_s.arg(source));
    return;
  }
  // A payload an earlier version took in is held to what uploads are held to now: one
  // past any bound is not even read, and the rest is read and inflated with the lock
  // let go.
  using namespace local_service_tasks;
  const qsizetype maxInflated = FOptions.MaxInflatedBytes;
  const qint64 bytes = FStore.TaskPayloadSize(t->Id);
  QByteArray payload;
  const bool possible = CheckPayloadBytesPossible(bytes, maxInflated, error);
  if (possible) AdmitPayload(c, a.Code, bytes);
  if (!possible || !Unlocked(c, [&] {
        payload = FStore.TaskPayloadApart(t->Id);
        if (!payload.isEmpty()) return CheckPayloadJustified(payload, maxInflated, error);
        error = u"它刚被删除。"_s;
        return false;
      })) {
    c.Out.Set(u"Answer"_s, u"此任务存档无法复制：%1"_s.arg(error));
    return;
  }
  // The source may have been saved or deleted meanwhile: the copy is of what was read.
  TServiceStore::TTransaction tr(FStore);
  QStringList deleted;
  if (!MakeRoom(a, t->Id, deleted, error)) {
    c.Out.Set(u"Answer"_s, error);
    return;
  }
  const TTaskRow copy = StoreNewTask(a, wanted, false, payload);
  tr.Commit();
  c.Out.Set(u"Answer"_s, StoredAnswer(copy.Name, deleted));
  c.Out.Set(u"return"_s, true);
}

void TLocalService::TImpl::DeleteInst(TOpCall &c) {
  const TAccountRow a = AuthenticateForTasks(c);
  const QString name = c.In.Text(u"InstName"_s);
  QString error;
  if (!CheckInstName(name, error)) throw EServiceRefusal(error);
  if (const std::optional<TTaskRow> t = FStore.FindTask(a.Code, local_service_tasks::NameKey(name)))
    FStore.DeleteTask(t->Id);
}
