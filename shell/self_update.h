#pragma once
// The downloads of the start-up: the welcome page, checked by its MD5 digest, and a new
// program when the service announces another version. A new program is taken only from
// an HTTPS address, only when the configuration gives its SHA-256 digest
// ("ClientExeSHA256") and its Ed25519 signature ("ClientExeSignature", base64) and both
// check out against the key the program carries; it then replaces the executable by a
// rename and runs in place of this process. Nothing goes through a shell.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <nlohmann/json_fwd.hpp>

#include "platform/url_download.h"

// How a URL reaches a file: UrlDownloadToFile unless a test puts another in place.
using TUrlDownloader =
    std::function<bool(const QString &URL, const QString &FileName, const TDownloadProgress &Progress, QString &error)>;
// Installs d and returns the previous one; an empty d restores UrlDownloadToFile.
TUrlDownloader SetUrlDownloader(TUrlDownloader d);

// The file's MD5 as 32 upper-case hexadecimal digits; empty when it cannot be read.
QString HashFileMD5(const QString &FileName);
// FileName is relative to GBaseFolder. True when the file is missing or its digest is
// not ExpectedDigest (hexadecimal digits compared without regard to case).
bool FileNeedsUpdate(const QString &FileName, const QString &ExpectedDigest);
// The download into a file (full path), its progress shown on the progress form.
bool DownloadURLToFile(const QString &URL, const QString &FileName, QString &error);
// FileName is relative to GBaseFolder. Downloads with the progress form shown; the file
// is replaced only by a complete download, so a failure keeps the earlier one. A failure
// shows "ESD获取失败!请重新尝试！" ("错误").
bool UpdateFileFromURL(const QString &FileName, const QString &URL);
// UpdateFileFromURL("VxExeShouldBe", URL).
bool UpdateExeFromURL(const QString &URL);
inline constexpr char16_t KNewExeFileName[] = u"VxExeShouldBe";

// What the configuration says of a new program.
struct TExeAnnouncement {
  QString Version;       // "ClientExeLegalVersion"
  QString URL;           // "ClientExeDownloadURL"
  QString Sha256;        // "ClientExeSHA256", 64 hexadecimal digits
  QByteArray Signature;  // "ClientExeSignature", 64 bytes once decoded
};
// Reads the four keys; a missing key, or one that is no text, reads as empty.
TExeAnnouncement ReadExeAnnouncement(const nlohmann::ordered_json &Config);
// False with the reason when the announcement cannot be trusted before anything is
// downloaded: an address that is not HTTPS, a digest or signature missing or malformed.
bool CheckExeAnnouncement(const TExeAnnouncement &A, QString &Why);
// False with the reason when the downloaded file's SHA-256 is not the announced one or
// its signature does not verify under PublicKey.
bool CheckDownloadedExe(const QString &FileName, const TExeAnnouncement &A, const QByteArray &PublicKey, QString &Why);

// Starts program in place of this process; returns only when it could not (then false).
using TProcessReplacer = std::function<bool(const QString &Program, const QStringList &Args, QString &error)>;

// Replaces ExeFile with NewFile (made executable, renamed over it; a rename refused while
// the file is busy is retried a few times, then given up) and starts it with Args
// through Replace. False with the reason when the file could not be replaced (the old
// executable then stays as it was) or the new one not started.
bool RunSelfReplace(const QString &NewFile, const QString &ExeFile, const QStringList &Args,
                    const TProcessReplacer &Replace, QString &Why);
