/*
 * Stores a freshly built task in one of three ways and reports the ID and name it ended up with.
 * StoreNewTask chooses the way by the storage character; the local and online ways first serialize
 * the task with TaskPayloadToWrite, while the third only asks the service for a name. The local
 * way picks a free name with UniqueLocalTaskName and then hands it to WriteNewLocalTaskFile, which
 * checks again that the file does not exist. Refusals are shown to the user here, so callers only
 * need the boolean, and stored is meaningful only after true.
 */
#include "setup/ui/new_task_storage.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>
#include <exception>
#include <nlohmann/json.hpp>
#include <set>

#include "common/basic_utils.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "model/task_write.h"
#include "shell/client_globals.h"
#include "shell/local_task_files.h"
#include "shell/service_client.h"

using namespace Qt::StringLiterals;

namespace new_task_storage {
namespace {

// Fourteen digits from year down to second on a 24-hour clock, so IDs sort as text in order of
// time.
QString IDOfTime(const QDateTime &t) { return t.toString(u"yyyyMMddHHmmss"_s); }

// Serialization and writing share one error text, and the short circuit ensures that it belongs to
// the step that failed. The ID comes from the creation time of the written file, so it can be set
// only after the write.
bool StoreLocally(TInst &inst, const QString &N, TNewTaskStored &stored) {
  QByteArray bytes;
  QString fileName, error;
  const QString folder = LocalTaskFolder();
  const QString name = UniqueLocalTaskName(folder, N);
  if (!TaskPayloadToWrite(inst.SaveToJosn(true), bytes, error) ||
      !WriteNewLocalTaskFile(folder, name, bytes, fileName, error)) {
    NotifyError(u"错误"_s, u"新任务未能保存到本地：%1\n请检查后重新尝试。"_s.arg(error));
    return false;
  }
  stored.CTID = IDOfTime(GetFileCreationTime(fileName));
  stored.Name = name;
  return true;
}

// The variable answer has three roles: the reason serialization failed, the reason the service
// refused, and on success the reply that SplitNewInstAnswer takes apart into ID, stored name and
// an optional notice. The stored name can therefore come from the reply instead of being N.
bool StoreOnline(TInst &inst, const QString &N, TNewTaskStored &stored) {
  QByteArray attachment;
  QString answer;
  if (!TaskPayloadToWrite(inst.SaveToJosn(true), attachment, answer)) {
    NotifyError(u"错误"_s, u"新任务未能保存到网上：%1\n请检查后重新尝试。"_s.arg(answer));
    return false;
  }
  if (!GetISr()->NewInst(GUserCode, GPassword, GClientIPCity, N, true, u"新建任务"_s, attachment, answer)) {
    NotifyError(u"提示"_s, answer);
    return false;
  }
  QString notice;
  SplitNewInstAnswer(answer, N, stored.CTID, stored.Name, notice);
  if (!notice.isEmpty()) NotifyInfo(u"提示"_s, notice);
  return true;
}

// Nothing is saved, so the task itself is not passed in. The service gets the names already used
// in this run and returns the name to use; the ID is made from the local clock.
bool StoreNowhere(const QString &N, TNewTaskStored &stored) {
  QString name;
  if (!GetISr()->NewInstNoStoraged(GUserCode, GPassword, GClientIPCity, N, NewTaskNamesOfThisRun(), name)) {
    NotifyError(u"提示"_s, u"网络服务保护限制,请稍后尝试!"_s);
    return false;
  }
  stored.CTID = IDOfTime(QDateTime::currentDateTime());
  stored.Name = name;
  return true;
}

}  // namespace
}  // namespace new_task_storage

// One list for the whole run, created on first use and returned by reference, so callers read and
// change the same object.
QStringList &NewTaskNamesOfThisRun() {
  static QStringList names;
  return names;
}

QString UniqueLocalTaskName(const QString &folder, const QString &N) {
  const QString ext = QString::fromUtf16(KLocalTaskFileExt);
  // Numbers already taken, with 1 standing for the plain name. For N = "Plan" with Plan.jsz,
  // Plan(2).jsz and Plan(4).jsz present, the set is {1, 2, 4} and the result is "Plan(3)".
  std::set<long long> used;
  const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
  for (const QFileInfo &e : entries) {
    const QString file = e.fileName();
    // Tested before the isFile check, so a folder with this name also blocks the plain name; a
    // file cannot be created over it.
    if (file.compare(N + ext, Qt::CaseInsensitive) == 0) {
      used.insert(1);
      continue;
    }
    // "N(x).jsz": x between the first "(" and the first ")".
    if (!e.isFile() || !file.endsWith(ext, Qt::CaseInsensitive)) continue;
    const qsizetype open = file.indexOf(u'(');
    const qsizetype close = file.indexOf(u')');
    if (open < 0 || close < open || file.left(open).compare(N, Qt::CaseInsensitive) != 0) continue;
    // The closing bracket must stand directly before the extension, so "N(2) copy.jsz" does not
    // take number 2.
    if (close != file.size() - ext.size() - 1) continue;
    bool ok = false;
    const long long n = file.mid(open + 1, close - open - 1).toLongLong(&ok);
    if (ok && n >= 1) used.insert(n);
  }
  long long n = 1;
  while (used.count(n)) ++n;
  return n == 1 ? N : N + u"("_s + QString::number(n) + u")"_s;
}

bool WriteNewLocalTaskFile(const QString &folder, const QString &name, const QByteArray &bytes, QString &fileName,
                           QString &error) {
  const QDir dir(folder);
  if (!dir.exists() && !QDir().mkpath(folder)) {
    error = u"无法创建文件夹 %1"_s.arg(QDir::toNativeSeparators(folder));
    return false;
  }
  // The name is one file name inside the folder, never a path that leaves it.
  const QString file = name + QString::fromUtf16(KLocalTaskFileExt);
  if (name.isEmpty() || file.contains(u'/') || file.contains(u'\\') || name == u"."_s || name == u".."_s) {
    error = u"任务名称“%1”不能用作文件名"_s.arg(name);
    return false;
  }
  // Compares the folder the finished path really lies in with the intended one, which also catches
  // names that the character tests above let through but that resolve elsewhere.
  const QString target = dir.absoluteFilePath(file);
  if (QFileInfo(target).absolutePath() != QFileInfo(dir.absolutePath()).absoluteFilePath()) {
    error = u"任务名称“%1”不能用作文件名"_s.arg(name);
    return false;
  }
  if (QFileInfo::exists(target)) {
    error = u"文件 %1 已存在"_s.arg(QDir::toNativeSeparators(target));
    return false;
  }
  // The bytes go first to a temporary file in the same folder, so the final step is a rename
  // within one folder and the target name never shows a half-written file. Until
  // setAutoRemove(false), each early return deletes the temporary file through its destructor.
  QTemporaryFile tmp(dir.absoluteFilePath(u"新任务XXXXXX.part"_s));
  if (!tmp.open()) {
    error = u"无法在 %1 中写入文件（%2）"_s.arg(QDir::toNativeSeparators(dir.absolutePath()), tmp.errorString());
    return false;
  }
  tmp.write(bytes);
  // Writes are buffered, so a full disk may show up only at flush; without it the error test could
  // pass too early.
  tmp.flush();
  // Closes only when no error is recorded, because closing can reset the error state that the next
  // test and its message need.
  if (tmp.error() == QFileDevice::NoError) tmp.close();
  if (tmp.error() != QFileDevice::NoError) {
    error = u"写入文件失败（%1），磁盘空间可能已满"_s.arg(tmp.errorString());
    return false;
  }
  // Renaming never replaces a file: a task file that appeared meanwhile is kept.
  if (!tmp.rename(target)) {
    error = QFileInfo::exists(target) ? u"文件 %1 已存在"_s.arg(QDir::toNativeSeparators(target))
                                      : u"无法保存文件 %1（%2）"_s.arg(QDir::toNativeSeparators(target), tmp.errorString());
    return false;
  }
  // After the rename the object refers to the target file, so leaving automatic removal on would
  // delete the new task file when tmp goes out of scope.
  tmp.setAutoRemove(false);
  fileName = target;
  return true;
}

// The local way has its own handler so that the exception's text reaches the user; the other two
// show a general message.
bool StoreNewTask(TInst &inst, QChar storage, const QString &N, TNewTaskStored &stored) {
  using namespace new_task_storage;
  if (storage == u'地') {
    try {
      return StoreLocally(inst, N, stored);
    } catch (const std::exception &e) {
      NotifyError(u"错误"_s, u"新任务未能保存到本地：%1\n请检查后重新尝试。"_s.arg(QString::fromUtf8(e.what())));
      return false;
    }
  }
  try {
    if (storage == u'网') return StoreOnline(inst, N, stored);
    if (storage == u' ') return StoreNowhere(N, stored);
  } catch (const std::exception &) {
    NotifyInfo(u"提示"_s, u"创建任务遇到异常,请重新尝试！"_s);
    return false;
  }
  // Reached only with an unknown storage character. It stands outside the try blocks, so this
  // programming error goes to the caller instead of appearing as an ordinary refusal.
  ZoRaise(u"StoreNewTask"_s);
}
