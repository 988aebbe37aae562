/*
 * Downloads files into the base folder and, for a new program, checks and installs it. The program
 * path runs through ReadExeAnnouncement, CheckExeAnnouncement, UpdateExeFromURL,
 * CheckDownloadedExe and RunSelfReplace; the functions don't enforce that order, so the caller has
 * to keep it. Downloads go through DownloadURLToFile, which prefers the process-wide replacement
 * downloader when one is set. The checks and the replacement hand back a reason text, while
 * UpdateFileFromURL shows its own message.
 */
#include "shell/self_update.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/notifier.h"
#include "common/signature_check.h"
#include "shell/client_globals.h"
#include "shell/doing_form.h"

using namespace Qt::StringLiterals;

namespace self_update {
namespace {

TUrlDownloader &Downloader() {
  static TUrlDownloader d;
  return d;
}

QString Text(const nlohmann::ordered_json &jo, const char *key) {
  if (!jo.is_object()) return {};
  auto it = jo.find(key);
  return it != jo.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

// True for an empty string as well, so the caller has to test the length too, as
// CheckExeAnnouncement does.
bool IsHex(const QString &s) {
  for (const QChar c : s)
    if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
  return true;
}

// A rename refused while the target is busy is tried again this many times.
constexpr int KRenameTries = 10;
// The pauses add up to 10 × 200 ms, so a target that stays busy blocks the calling thread for
// about 2 s.
constexpr int KRenamePauseMs = 200;

}  // namespace
}  // namespace self_update

TUrlDownloader SetUrlDownloader(TUrlDownloader d) {
  TUrlDownloader previous = self_update::Downloader();
  self_update::Downloader() = std::move(d);
  return previous;
}

QString HashFileMD5(const QString &FileName) {
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QCryptographicHash h(QCryptographicHash::Md5);
  // Reads to the end of the file piece by piece; a read error midway gives the empty result, not
  // the digest of a part.
  if (!h.addData(&f)) return {};
  return QString::fromLatin1(h.result().toHex().toUpper());
}

bool FileNeedsUpdate(const QString &FileName, const QString &ExpectedDigest) {
  const QString file = GBaseFolder + FileName;
  if (!QFile::exists(file)) return true;
  // An unreadable file hashes to empty text and so differs from a real digest. An empty
  // ExpectedDigest doesn't match a readable file either, which is then fetched again at each
  // check.
  return HashFileMD5(file).compare(ExpectedDigest.trimmed(), Qt::CaseInsensitive) != 0;
}

bool DownloadURLToFile(const QString &URL, const QString &FileName, QString &error) {
  // A reference, not a copy: SetUrlDownloader must not run during a download, as it would replace
  // the function being called.
  const TUrlDownloader &d = self_update::Downloader();
  try {
    if (d) return d(URL, FileName, &DoingFormProgress, error);
    return UrlDownloadToFile(URL, FileName, &DoingFormProgress, error);
  } catch (const std::exception &e) {
    error = QString::fromUtf8(e.what());
    return false;
  }
}

bool UpdateFileFromURL(const QString &FileName, const QString &URL) {
  ShowDoingForm();
  QString error;
  const bool ok = DownloadURLToFile(URL, GBaseFolder + FileName, error);
  // Reached even when the downloader throws a std::exception, because DownloadURLToFile turns that
  // into false.
  FreeDoingForm();
  if (!ok) {
    std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
    NotifyError(u"错误"_s, u"ESD获取失败!请重新尝试！"_s);
  }
  return ok;
}

bool UpdateExeFromURL(const QString &URL) {
  // UpdateFileFromURL keeps an earlier file when a download fails; here a leftover program must
  // not be taken for the new one.
  QFile::remove(GBaseFolder + QString::fromUtf16(KNewExeFileName));
  return UpdateFileFromURL(QString::fromUtf16(KNewExeFileName), URL);
}

TExeAnnouncement ReadExeAnnouncement(const nlohmann::ordered_json &Config) {
  using self_update::Text;
  TExeAnnouncement a;
  a.Version = Text(Config, "ClientExeLegalVersion");
  a.URL = Text(Config, "ClientExeDownloadURL");
  a.Sha256 = Text(Config, "ClientExeSHA256").trimmed();
  const QByteArray sig = Text(Config, "ClientExeSignature").trimmed().toLatin1();
  // Strict decoding: one character outside the base64 alphabet leaves Signature empty, and
  // CheckExeAnnouncement then refuses it by its length.
  auto decoded = QByteArray::fromBase64Encoding(sig, QByteArray::AbortOnBase64DecodingErrors);
  if (decoded) a.Signature = *decoded;
  return a;
}

bool CheckExeAnnouncement(const TExeAnnouncement &A, QString &Why) {
  const QUrl url(A.URL, QUrl::StrictMode);
  // An https address without a host, or with a user name or password in it, is refused under the
  // same message.
  if (!url.isValid() || url.scheme().toLower() != u"https"_s || url.host().isEmpty() || !url.userInfo().isEmpty()) {
    Why = u"新版程序的下载地址“%1”不是 HTTPS 地址。"_s.arg(EchoValue(A.URL));
    return false;
  }
  if (A.Sha256.size() != 64 || !self_update::IsHex(A.Sha256)) {
    Why = u"配置中缺少新版程序的 SHA-256 摘要，或其格式不对。"_s;
    return false;
  }
  // Counted after decoding: 64 bytes arrive as 88 base64 characters, padding included.
  if (A.Signature.size() != 64) {
    Why = u"配置中缺少新版程序的签名，或其格式不对。"_s;
    return false;
  }
  return true;
}

bool CheckDownloadedExe(const QString &FileName, const TExeAnnouncement &A, const QByteArray &PublicKey, QString &Why) {
  if (FileSha256Hex(FileName).compare(A.Sha256, Qt::CaseInsensitive) != 0) {
    Why = u"下载的新版程序与配置给出的 SHA-256 摘要不符。"_s;
    return false;
  }
  QFile f(FileName);
  if (!f.open(QIODevice::ReadOnly)) {
    Why = u"无法读取下载的新版程序：%1"_s.arg(f.errorString());
    return false;
  }
  // The signature covers the program's bytes, not its digest, so the whole file is read into
  // memory.
  if (!VerifyEd25519(f.readAll(), A.Signature, PublicKey)) {
    Why = u"下载的新版程序的签名无效。"_s;
    return false;
  }
  return true;
}

bool RunSelfReplace(const QString &NewFile, const QString &ExeFile, const QStringList &Args,
                    const TProcessReplacer &Replace, QString &Why) {
  // The new file inherits the old program's permissions, or gets rwxr-xr-x when the owner can't
  // execute the old one. This precedes the rename, so ExeFile never lacks its execute right in
  // between.
  QFileDevice::Permissions perms = QFile::permissions(ExeFile);
  if (!(perms & QFileDevice::ExeOwner))
    perms = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
            QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
  if (!QFile::setPermissions(NewFile, perms)) {
    Why = u"无法设置新版程序“%1”的权限。"_s.arg(NewFile);
    return false;
  }
  const QByteArray from = QFile::encodeName(QDir::cleanPath(QFileInfo(NewFile).absoluteFilePath()));
  const QByteArray to = QFile::encodeName(QDir::cleanPath(QFileInfo(ExeFile).absoluteFilePath()));
  int rc = -1;
  for (int i = 0; i < self_update::KRenameTries; ++i) {
    rc = std::rename(from.constData(), to.constData());
    // Only a busy target is worth waiting for; other errors, such as a rename across file systems,
    // end the loop at once.
    if (rc == 0 || (errno != EBUSY && errno != ETXTBSY)) break;
    QThread::msleep(self_update::KRenamePauseMs);
  }
  if (rc != 0) {
    Why = u"无法以新版程序替换“%1”：%2"_s.arg(ExeFile, QString::fromLocal8Bit(std::strerror(errno)));
    return false;
  }
  QString error;
  // The rename is not undone when the start fails: ExeFile is already the new program, hence the
  // request to start it by hand.
  if (!Replace(QFile::decodeName(to), Args, error)) {
    Why = u"新版程序已就位，但未能启动：%1\n请手动重新启动程序。"_s.arg(error);
    return false;
  }
  return true;
}
