#pragma once
// Small file and system services: the program's version record, file times, splitting
// a text at a character, the naming rule of the save dialog and a random index.
//
// On this platform an executable carries no version resource: the program's own
// version is compiled in from the build's project version, and every other file
// has none. Privileges of a process token do not exist here either.
#include <QDateTime>
#include <QString>
#include <array>
#include <cstdint>

// The root block of a version record, 13 words in this order: signature, structure
// version, file version high and low, product version high and low, flags mask,
// flags, operating system, file type, file subtype, file date high and low.
using TVsFixedFileInfo = std::array<uint32_t, 13>;

struct TFileInfo {
  QString CommpanyName;
  QString FileDescription;
  QString FileVersion;
  QString InternalName;
  QString LegalCopyright;
  QString LegalTrademarks;
  QString OriginalFileName;
  QString ProductName;
  QString ProductVersion;
  QString Comments;
  TVsFixedFileInfo VsFixedFileInfo{};
  QString UserDefineValue;
  friend bool operator==(const TFileInfo &, const TFileInfo &) = default;
};

// True with the record filled for the running program's own executable; false for
// any other file, which leaves aInfo as it was. aKeyName names a caller's own entry
// (the compiled-in record has none, so UserDefineValue stays empty).
bool TryGetFileInfo(const QString &aFileName, TFileInfo &aInfo, const QString &aKeyName = {});
// As TryGetFileInfo; raises "GetFileInfo" when there is no version record.
void GetFileInfo(const QString &aFileName, const QString &aKeyName, TFileInfo &aInfo);

// 100-nanosecond ticks since 1601-01-01, taken as UTC calendar time without a shift.
// Values past the platform's limit (above 2^63 - 1) raise "FileTimeToDateTimeChecked".
QDateTime FileTimeToDateTimeChecked(uint64_t aFileTime);
// The file's creation time in local time. Where the file system keeps no creation
// time the last modification time stands in; a file that cannot be read gives file
// time zero.
QDateTime GetFileCreationTime(const QString &aFileName);

// False when C does not occur in S (Left and Right untouched); else the parts before
// and after the first C.
bool SplitAtChar(const QString &S, QChar C, QString &Left, QString &Right);
bool TrySplitAtChar(const QString &S, QChar C, QString &Left, QString &Right);

// The pure parts of the save-file dialog; the dialog itself belongs to the user
// interface. The preset joins the folder without a separator: it carries its own.
QString PickSaveFileNamePreset(const QString &aInitialDir, const QString &aDefaultName,
                               const QString &aExt);
// The chosen name, with "." + aExt appended unless it already ends so (without case).
QString PickSaveFileNameWithExt(const QString &aChosen, const QString &aExt);

// No process token privileges exist here and the program needs none: does nothing
// and gives false (nothing was adjusted).
bool SetTokenPrivilege(const QString &aPrivilegeName, bool aEnable);

// A random integer from 0 to N - 1 (0 when N < 2). One engine, seeded once from the
// clock, serves every call.
int RandomIndex(int N);
// Reseeds that engine, so that tests get a repeatable sequence.
void SetRandomIndexSeed(uint32_t aSeed);
