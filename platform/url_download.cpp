/*
 * Streams a URL through libcurl into a temporary file and puts it in place only after the transfer
 * succeeded. curl_easy_perform blocks and calls OnData for received blocks and OnProgress in
 * between; both share one TSink on the caller's stack. OnData leaves the reason for its abort
 * there, and the error message is chosen from it afterwards.
 */
#include "platform/url_download.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;

namespace url_download {
namespace {

struct TCurlFree {
  void operator()(CURL *c) const { curl_easy_cleanup(c); }
};

struct TSink {
  QSaveFile *File;
  int64_t Max;
  int64_t Written = 0;
  bool TooLarge = false;
  bool WriteFailed = false;
  const TDownloadProgress *Progress;
};

// Returning fewer bytes than offered makes curl fail the transfer. The limit is inclusive and
// tested before writing: with Max 10 and 8 written, a block of 2 passes and one of 3 stops the
// download.
size_t OnData(char *data, size_t size, size_t count, void *user) {
  auto *sink = static_cast<TSink *>(user);
  const size_t n = size * count;
  if (sink->Written + static_cast<int64_t>(n) > sink->Max) {
    sink->TooLarge = true;
    return 0;  // aborts the transfer
  }
  if (sink->File->write(data, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
    sink->WriteFailed = true;
    return 0;
  }
  sink->Written += static_cast<int64_t>(n);
  return n;
}

int OnProgress(void *user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
  auto *sink = static_cast<TSink *>(user);
  // An empty callback is skipped; the constant 0 returned below lets the transfer go on.
  if (*sink->Progress) (*sink->Progress)(static_cast<int64_t>(dlnow), static_cast<int64_t>(dltotal));
  return 0;
}

}  // namespace
}  // namespace url_download

bool UrlDownloadToFile(const QString &url, const QString &fileName, const TDownloadProgress &progress,
                       QString &error, const TDownloadLimits &limits) {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  const QUrl u(url, QUrl::StrictMode);
  const QString scheme = u.scheme().toLower();
  if (!u.isValid() || (scheme != u"https"_s && scheme != u"http"_s && scheme != u"file"_s)) {
    error = u"下载地址“%1”无效。"_s.arg(url);
    return false;
  }
  std::unique_ptr<CURL, url_download::TCurlFree> curl(curl_easy_init());
  if (!curl) {
    error = u"无法建立网络连接（网络库初始化失败）。"_s;
    return false;
  }
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    error = u"无法写入文件“%1”：%2"_s.arg(fileName, file.errorString());
    return false;
  }
  url_download::TSink sink{&file, limits.MaxBytes, 0, false, false, &progress};
  char errbuf[CURL_ERROR_SIZE] = {};
  const QByteArray encoded = u.toEncoded();
  CURL *c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, encoded.constData());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
  // Stricter than the first request: an http or file address may be given directly, but a redirect
  // to one fails.
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  // Without this the body of a 404 page would be saved as the download.
  curl_easy_setopt(c, CURLOPT_FAILONERROR, 1L);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, limits.ConnectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
  // Whole seconds with a floor of 1, as 0 would switch the stall check off: 100000 ms gives 100,
  // 500 ms gives 1.
  curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, limits.StallTimeoutMs / 1000));
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &url_download::OnData);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &url_download::OnProgress);
  curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
  curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
  const CURLcode rc = curl_easy_perform(c);
  if (rc != CURLE_OK) {
    file.cancelWriting();
    // The sink's flags are asked first, since curl itself reports the same write error for both.
    if (sink.TooLarge)
      error = u"下载内容超过 %1 字节，已放弃。"_s.arg(limits.MaxBytes);
    else if (sink.WriteFailed)
      error = u"无法写入文件“%1”：%2"_s.arg(fileName, file.errorString());
    else
      error = u"下载“%1”失败：%2"_s.arg(url, QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc)));
    return false;
  }
  if (!file.commit()) {
    error = u"无法写入文件“%1”：%2"_s.arg(fileName, file.errorString());
    return false;
  }
  return true;
}
