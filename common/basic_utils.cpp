/*
 * Answers version queries from a record built out of the compile-time version string, and only
 * when the given path resolves to the running executable; the raising form is a thin layer over
 * the trying one. File times pass through one tick conversion, which also supplies the 1601
 * fallback date for a missing file. The random functions share a single engine, so reseeding it
 * changes what later picks return. The text and name helpers keep no state.
 */
#include "common/basic_utils.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <chrono>
#include <limits>
#include <random>

#include "common/zo_fault.h"

using namespace Qt::StringLiterals;

// The build passes the project version; a build without one reports 0.0.0.0.
#ifndef ZO_VERSION
#define ZO_VERSION "0.0.0.0"
#endif

namespace {

// "a.b.c.d" -> the four parts, missing or unreadable ones 0.
std::array<uint32_t, 4> VersionParts(const QString &v) {
  std::array<uint32_t, 4> parts{};
  const QStringList fields = v.split(u'.');
  for (int i = 0; i < 4 && i < fields.size(); ++i) {
    bool ok = false;
    const uint n = fields[i].toUInt(&ok);
    // Each part has to fit 16 bits, since two are packed into one word: 65537 is kept as 1 rather
    // than spilling into its neighbour.
    parts[static_cast<size_t>(i)] = ok ? (n & 0xFFFFu) : 0;
  }
  return parts;
}

TFileInfo OwnFileInfo() {
  const QString version = QString::fromLatin1(ZO_VERSION);
  const auto p = VersionParts(version);
  const uint32_t high = p[0] << 16 | p[1];
  const uint32_t low = p[2] << 16 | p[3];
  TFileInfo info;
  info.FileVersion = version;
  info.ProductVersion = version;
  // Signature and structure version of a version record's root block.
  info.VsFixedFileInfo = {0xFEEF04BDu, 0x00010000u, high, low, high, low, 0, 0, 0, 0, 0, 0, 0};
  return info;
}

bool IsOwnExecutable(const QString &aFileName) {
  if (aFileName.isEmpty()) return false;
  const QString self = QFileInfo(QFile::symLinkTarget(u"/proc/self/exe"_s)).canonicalFilePath();
  const QString file = QFileInfo(aFileName).canonicalFilePath();
  // A path that does not resolve gives an empty canonical name, so without the first test two
  // unresolved paths would count as equal.
  return !self.isEmpty() && self == file;
}

// Seconds between 1601-01-01 and 1970-01-01.
constexpr int64_t CFileTimeEpochShift = 11644473600LL;

std::mt19937 &RandomEngine() {
  static std::mt19937 engine(static_cast<uint32_t>(
      std::chrono::steady_clock::now().time_since_epoch().count() ^
      std::chrono::system_clock::now().time_since_epoch().count()));
  return engine;
}

}  // namespace

bool TryGetFileInfo(const QString &aFileName, TFileInfo &aInfo, const QString &aKeyName) {
  Q_UNUSED(aKeyName);
  if (!IsOwnExecutable(aFileName)) return false;
  aInfo = OwnFileInfo();
  return true;
}

void GetFileInfo(const QString &aFileName, const QString &aKeyName, TFileInfo &aInfo) {
  if (!TryGetFileInfo(aFileName, aInfo, aKeyName)) ZoRaise(u"GetFileInfo"_s);
}

QDateTime FileTimeToDateTimeChecked(uint64_t aFileTime) {
  // Checked before the cast, which would turn larger values negative.
  if (aFileTime > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
    ZoRaise(u"FileTimeToDateTimeChecked"_s);
  const auto ticks = static_cast<int64_t>(aFileTime);
  // 10000 ticks make a millisecond, and the remainder is dropped; 116444736000000000 ticks give 0,
  // the start of 1970.
  const int64_t msecs = ticks / 10000 - CFileTimeEpochShift * 1000;
  return QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC);
}

QDateTime GetFileCreationTime(const QString &aFileName) {
  const QFileInfo fi(aFileName);
  if (!fi.exists()) return FileTimeToDateTimeChecked(0).toLocalTime();
  QDateTime t = fi.birthTime();
  if (!t.isValid()) t = fi.lastModified();
  if (!t.isValid()) return FileTimeToDateTimeChecked(0).toLocalTime();
  return t.toLocalTime();
}

bool SplitAtChar(const QString &S, QChar C, QString &Left, QString &Right) {
  const qsizetype i = S.indexOf(C);
  if (i < 0) return false;
  Left = S.left(i);
  // Skips C itself; when the first C ends S, Right becomes empty.
  Right = S.mid(i + 1);
  return true;
}

bool TrySplitAtChar(const QString &S, QChar C, QString &Left, QString &Right) {
  return SplitAtChar(S, C, Left, Right);
}

QString PickSaveFileNamePreset(const QString &aInitialDir, const QString &aDefaultName,
                               const QString &aExt) {
  return aInitialDir + aDefaultName + u"."_s + aExt;
}

QString PickSaveFileNameWithExt(const QString &aChosen, const QString &aExt) {
  const QString suffix = u"."_s + aExt;
  if (aChosen.endsWith(suffix, Qt::CaseInsensitive)) return aChosen;
  return aChosen + suffix;
}

bool SetTokenPrivilege(const QString &aPrivilegeName, bool aEnable) {
  Q_UNUSED(aPrivilegeName);
  Q_UNUSED(aEnable);
  return false;
}

int RandomIndex(int N) {
  if (N < 2) return 0;
  // Both bounds are inclusive, hence N - 1.
  std::uniform_int_distribution<int> pick(0, N - 1);
  return pick(RandomEngine());
}

void SetRandomIndexSeed(uint32_t aSeed) { RandomEngine().seed(aSeed); }
