/*
 * Carries SOAP requests over one of two interchangeable transports: a libcurl POST or a direct
 * call into the embedded service's handler. NewHttpSrTransport checks the address once, and
 * THttpSrTransport relies on that for each later Post. A failed transfer raises an exception,
 * whereas an HTTP error status comes back as an ordinary reply for the caller to judge.
 */
#include "shell/sr_transport.h"

#include <QUrl>
#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "service/http_server.h"
#include "service/local_service.h"
#include "shell/isr.h"

using namespace Qt::StringLiterals;

namespace sr_transport {
namespace {

// Answers larger than this are refused rather than held in memory.
constexpr qsizetype KMaxReply = 512 * 1024 * 1024;

// Lets unique_ptr release the handle on each way out of Post, the throwing ones included.
struct TCurlFree {
  void operator()(CURL *c) const { curl_easy_cleanup(c); }
};
struct TSlistFree {
  void operator()(curl_slist *l) const { curl_slist_free_all(l); }
};

// curl may deliver the body in many pieces. The size is tested before appending, so Body never
// exceeds KMaxReply (536,870,912 bytes); a short return makes curl fail the transfer, which Post
// raises as an error.
size_t OnData(char *data, size_t size, size_t count, void *user) {
  auto *out = static_cast<QByteArray *>(user);
  const size_t n = size * count;
  if (out->size() + static_cast<qsizetype>(n) > KMaxReply) return 0;  // aborts the transfer
  out->append(data, static_cast<qsizetype>(n));
  return n;
}

class THttpSrTransport : public TSrTransport {
public:
  THttpSrTransport(QByteArray url, long timeoutMs) : FUrl(std::move(url)), FTimeoutMs(timeoutMs) {
    // curl's global set-up belongs before its other calls; call_once keeps it single when several
    // threads create transports.
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
  }

  TSrHttpReply Post(const QByteArray &soapAction, const QByteArray &contentType, const QByteArray &body) override {
    std::unique_ptr<CURL, TCurlFree> curl(curl_easy_init());
    if (!curl) throw ESrTransportError(u"无法建立网络连接（网络库初始化失败）。"_s);
    std::unique_ptr<curl_slist, TSlistFree> headers;
    // release gives up the old head first, since reset would otherwise free the list just
    // extended. curl copies the text, so temporaries will do.
    auto add = [&headers](const QByteArray &h) { headers.reset(curl_slist_append(headers.release(), h.constData())); };
    add("Content-Type: " + contentType);
    add("SOAPAction: \"" + soapAction + "\"");
    // A name without a value removes the header; otherwise curl may announce a large body and wait
    // for the server's go-ahead.
    add("Expect:");
    TSrHttpReply reply;
    char errbuf[CURL_ERROR_SIZE] = {};
    CURL *c = curl.get();
    curl_easy_setopt(c, CURLOPT_URL, FUrl.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    // No redirects: the body, with its password, goes only to the address that was checked.
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for timeouts, which don't suit a program with threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // curl keeps this pointer without copying, so body must outlive curl_easy_perform.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.constData());
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, FTimeoutMs);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // Total time is not limited, only a stall: 100000 ms becomes 100 s below 1 byte per second.
    // Under 1000 ms the division gives 0, which would switch the check off, hence the minimum of
    // 1.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, std::max(1L, FTimeoutMs / 1000));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &OnData);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &reply.Body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errbuf);
    const CURLcode rc = curl_easy_perform(c);
    if (rc != CURLE_OK) {
      const QString why = QString::fromUtf8(errbuf[0] ? errbuf : curl_easy_strerror(rc));
      throw ESrTransportError(u"无法连接服务（%1）：%2"_s.arg(QString::fromUtf8(FUrl), why));
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    char *type = nullptr;
    curl_easy_getinfo(c, CURLINFO_CONTENT_TYPE, &type);
    reply.Status = static_cast<int>(status);
    // The text belongs to the handle and goes with it, so it is copied; it is null when the answer
    // has no such header.
    reply.ContentType = type ? QByteArray(type) : QByteArray();
    return reply;
  }

private:
  QByteArray FUrl;
  long FTimeoutMs;
};

class TInProcSrTransport : public TSrTransport {
public:
  explicit TInProcSrTransport(std::shared_ptr<TLocalService> service) : FService(std::move(service)) {}
  TSrHttpReply Post(const QByteArray &soapAction, const QByteArray &contentType, const QByteArray &body) override {
    const TSoapExchange x = FService->HandleSoap(contentType, soapAction, body, QString());
    return TSrHttpReply{x.Status, x.ContentType, x.Body};
  }

private:
  std::shared_ptr<TLocalService> FService;
};

}  // namespace
}  // namespace sr_transport

std::shared_ptr<TSrTransport> NewHttpSrTransport(const QString &endpoint, long timeoutMs) {
  const QUrl url(endpoint, QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"https"_s && scheme != u"http"_s))
    throw ESrTransportError(u"服务地址“%1”无效。"_s.arg(endpoint));
  // This message leaves out the address, since it would show the password.
  if (!url.userInfo().isEmpty()) throw ESrTransportError(u"服务地址中不能含有用户名或密码。"_s);
  // Plain HTTP would carry passwords in the clear: only to this machine.
  if (scheme == u"http"_s && !IsLoopbackHost(url.host()))
    throw ESrTransportError(u"服务地址“%1”必须使用 HTTPS（明文 HTTP 只允许连接本机）。"_s.arg(endpoint));
  return std::make_shared<sr_transport::THttpSrTransport>(url.toEncoded(), timeoutMs);
}

std::shared_ptr<TSrTransport> NewInProcSrTransport(std::shared_ptr<TLocalService> service) {
  return std::make_shared<sr_transport::TInProcSrTransport>(std::move(service));
}
