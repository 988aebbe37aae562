#include "service/http_server.h"

#include <malloc.h>

#include <QHostAddress>
#include <QUrl>
#include <condition_variable>
#include <httplib.h>
#include <limits>
#include <mutex>

#include "service/http_listener.h"
#include "service/isr_contract.h"
#include "service/local_service.h"

using namespace Qt::StringLiterals;

namespace http_server {

constexpr int KRequestsPerConnection = 100;

// A Content-Length value: digits only, saturating; -1 when it is not a number.
qint64 ContentLength(const std::string &text) {
  const size_t first = text.find_first_not_of(" \t"), last = text.find_last_not_of(" \t");
  if (first == std::string::npos) return -1;
  constexpr qint64 KMax = std::numeric_limits<qint64>::max();
  qint64 n = 0;
  for (size_t i = first; i <= last; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    n = n > (KMax - 9) / 10 ? KMax : n * 10 + (text[i] - '0');
  }
  return n;
}

// The body's framing by Transfer-Encoding. The library reads a chunked body only when the
// first Transfer-Encoding field is "chunked" (in any case, without the whitespace around a
// field's value, which is no part of it), and otherwise falls back to Content-Length; a
// request it would frame other than its sender meant is refused and the connection
// closed, so that no rest of it is read as the next request: "chunked" twice or not last
// (400, as the framing leaves the body's end unknown), a coding the service does not know
// (501), and a length besides the coding, a coding in HTTP/1.0, or the coding spread over
// several fields or with empty items (400). True when refused.
bool RefuseByTransferEncoding(const httplib::Request &req, TConnectionStream &stream) {
  const auto [begin, end] = req.headers.equal_range("Transfer-Encoding");
  if (begin == end) return false;
  QList<QByteArray> codings;
  bool empty = false;
  for (auto i = begin; i != end; ++i)
    for (const QByteArray &item : QByteArray::fromStdString(i->second).split(',')) {
      const QByteArray coding = item.trimmed().toLower();
      if (coding.isEmpty()) empty = true;
      else codings << coding;
    }
  const qsizetype chunked = codings.count("chunked");
  const auto unknown = std::find_if(codings.begin(), codings.end(), [](const QByteArray &c) { return c != "chunked"; });
  QString doubt;
  if (chunked > 1 || (chunked == 1 && codings.last() != "chunked")) {
    doubt = u"chunked 须只出现一次且在最后"_s;
  } else if (unknown != codings.end()) {
    stream.Refuse(501, "Not Implemented",
                  u"请求体的传输编码（Transfer-Encoding）“%1”不受支持，只接受 chunked，请求未被处理。"_s.arg(
                      QString::fromUtf8(unknown->left(64))));
    return true;
  } else if (req.has_header("Content-Length")) {
    doubt = u"同时给出了 Content-Length"_s;
  } else if (chunked == 0 || empty || std::next(begin) != end) {
    doubt = u"chunked 须在一个字段中单独给出"_s;
  } else if (req.version != "HTTP/1.1") {
    doubt = u"HTTP/1.0 的请求不能分块传输"_s;
  }
  if (doubt.isEmpty()) return false;
  stream.Refuse(400, "Bad Request", u"请求头中的 Transfer-Encoding 无法确定请求体的长度（%1），请求未被处理。"_s.arg(doubt));
  return true;
}

// Refuses, before any of its body is read, a request whose headers leave its length in
// doubt, declare more than the body may hold, or encode the body: the library would
// inflate an encoded body whole before any size check, and the program's client never
// encodes one (its payloads are compressed inside the message). True when refused.
bool RefuseByHeaders(const httplib::Request &req, size_t maxBody, TConnectionStream &stream) {
  if (RefuseByTransferEncoding(req, stream)) return true;
  qint64 length = 0;
  bool first = true;
  for (auto [i, end] = req.headers.equal_range("Content-Length"); i != end; ++i, first = false) {
    const qint64 n = ContentLength(i->second);
    if (n < 0 || (!first && n != length)) {
      stream.Refuse(400, "Bad Request", u"请求头中的 Content-Length 不是数字或前后不一，请求未被处理。"_s);
      return true;
    }
    length = n;
  }
  for (auto [i, end] = req.headers.equal_range("Content-Encoding"); i != end; ++i) {
    const QByteArray coding = QByteArray::fromStdString(i->second).trimmed().toLower();
    if (!coding.isEmpty() && coding != "identity") {
      stream.Refuse(415, "Unsupported Media Type", u"不接受经过编码（Content-Encoding）的请求体，请发送未压缩的请求。"_s);
      return true;
    }
  }
  if (static_cast<quint64>(length) > maxBody) {
    stream.Refuse(413, "Payload Too Large", u"请求体超过 %1 字节的上限，请求未被处理。"_s.arg(maxBody));
    return true;
  }
  return false;
}

// Whether a SOAP call may carry a task's payload in its request or its answer, judged by
// its SOAPAction as the service reads it. An action the service would refuse as naming
// another operation than the body cannot pass a heavy call off as a light one, so only
// an action naming a light operation exactly counts as light.
bool CarriesTaskPayload(const std::string &soapAction) {
  // CopyInst carries none, but reads and writes a stored one.
  static const QStringList heavy = {u"NewInst"_s, u"SaveInst"_s, u"LoadInst"_s, u"LoadInstLatest"_s, u"CopyInst"_s};
  QByteArray action = QByteArray::fromStdString(soapAction).trimmed();
  if (action.size() >= 2 && action.startsWith('"') && action.endsWith('"')) action = action.mid(1, action.size() - 2);
  const QString name = QUrl::fromPercentEncoding(action);
  const QString prefix = QString::fromUtf16(isr::KActionPrefix);
  if (!name.startsWith(prefix)) return true;
  const QString op = name.mid(prefix.size());
  return FindIsrOperation(op) == nullptr || heavy.contains(op);
}

// Turns for the calls that carry a task payload.
class TPayloadTurns {
public:
  TPayloadTurns(int turns, int waitSeconds) : FTurns(std::max(1, turns)), FWaitSeconds(std::max(0, waitSeconds)) {}
  // A turn, held until the returned handle is let go; nullptr when none came free in time.
  std::shared_ptr<void> Take() {
    std::unique_lock<std::mutex> guard(FLock);
    if (FRunning >= FTurns) {
      if (FWaiting >= FTurns) return nullptr;
      ++FWaiting;
      const bool free =
          FFree.wait_for(guard, std::chrono::seconds(FWaitSeconds), [this] { return FRunning < FTurns; });
      --FWaiting;
      if (!free) return nullptr;
    }
    ++FRunning;
    return std::shared_ptr<void>(this, [](TPayloadTurns *t) { t->Give(); });
  }

private:
  void Give() {
    bool last;
    {
      std::lock_guard<std::mutex> guard(FLock);
      last = --FRunning == 0;
    }
    FFree.notify_one();
    // The payloads' copies are freed by now, but the allocator keeps the room for the
    // next ones; it goes back to the system once no such call runs.
    if (last) malloc_trim(0);
  }

  const int FTurns, FWaitSeconds;
  std::mutex FLock;
  std::condition_variable FFree;
  int FRunning = 0, FWaiting = 0;
};

// The turn of the call being served on this thread, given back once its answer is out.
thread_local std::shared_ptr<void> tPayloadTurn;

// The HTTP library's request reading, routing and answering, run on the connections the
// listener holds. A request is checked once its headers are in, before the library
// answers "100 Continue" or reads the body.
class TRequestEngine : public httplib::Server {
public:
  explicit TRequestEngine(size_t maxBody) : FMaxBody(maxBody) { set_payload_max_length(maxBody); }
  bool Process(TConnectionStream &stream, bool last, bool &closed) {
    return process_request(stream, last, closed, [this, &stream](httplib::Request &req) {
      if (!RefuseByHeaders(req, FMaxBody, stream)) stream.HeadersRead(FMaxBody);
    });
  }

private:
  const size_t FMaxBody;  // a request body's bytes as sent
};

}  // namespace http_server

struct TSoapHttpServer::TImpl {
  // A body holds the largest attachment and the message around it.
  TImpl(TLocalService &service, THttpLimits limits)
      : Service(service),
        Engine(static_cast<size_t>(service.Options().MaxAttachmentBytes) + 2 * 1024 * 1024),
        Listener(limits),
        Turns(limits.PayloadCalls, limits.PayloadWaitSeconds) {}
  TLocalService &Service;
  http_server::TRequestEngine Engine;
  THttpListener Listener;
  http_server::TPayloadTurns Turns;
  std::function<void()> WatchTurns;
  QString Host;
  int Port = -1;
};

bool IsLoopbackHost(const QString &host) {
  if (host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0) return true;
  QString h = host;
  if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
  const QHostAddress a(h);
  return !a.isNull() && a.isLoopback();
}

TSoapHttpServer::TSoapHttpServer(TLocalService &service, THttpLimits limits)
    : FImpl(std::make_unique<TImpl>(service, limits)) {
  // Buffers the size of a payload get mappings of their own, given back when freed. By
  // default the allocator raises this threshold to the largest buffer freed, and then
  // keeps such buffers in the serving threads' own arenas, whose free room trimming
  // does not give back: one payload's copies stayed resident per worker that sent one.
  mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
  httplib::Server &s = FImpl->Engine;
  TImpl *impl = FImpl.get();
  s.Post(QString::fromUtf16(isr::KSoapPath).toStdString(), [impl](const httplib::Request &req, httplib::Response &res) {
    const std::string &ct = req.get_header_value("Content-Type");
    const std::string &action = req.get_header_value("SOAPAction");
    std::shared_ptr<void> turn;
    if (http_server::CarriesTaskPayload(action)) {
      turn = impl->Turns.Take();
      if (!turn) {
        res.status = 503;
        res.set_header("Retry-After", "5");
        res.set_content(u"服务正忙：同时传送任务数据的请求过多，请稍后再试。"_s.toStdString(), "text/plain; charset=utf-8");
        return;
      }
      if (impl->WatchTurns) impl->WatchTurns();
    }
    TSoapExchange x = impl->Service.HandleSoap(QByteArray::fromStdString(ct), QByteArray::fromStdString(action),
                                               QByteArray::fromStdString(req.body),
                                               QString::fromStdString(req.remote_addr));
    res.status = x.Status;
    res.set_content(x.Body.toStdString(), x.ContentType.toStdString());
    x.Body = {};
    http_server::tPayloadTurn = std::move(turn);
  });
  s.Get(QString::fromUtf16(isr::KWsdlPath).toStdString(), [impl](const httplib::Request &, httplib::Response &res) {
    res.set_content(impl->Service.Wsdl().toStdString(), "text/xml; charset=utf-8");
  });
  s.Get("/welcome.mht", [](const httplib::Request &, httplib::Response &res) {
    res.set_content(TLocalService::WelcomePage().toStdString(), "message/rfc822");
  });
}

TSoapHttpServer::~TSoapHttpServer() { Stop(); }

bool TSoapHttpServer::Bind(const QString &host, int port, QString &error) {
  if (!IsLoopbackHost(host)) {
    error = u"只能在本机回环地址上提供服务（如 127.0.0.1），“%1”不是回环地址。"_s.arg(host);
    return false;
  }
  if (port < 0 || port > 65535) {
    error = u"端口 %1 不在 0 到 65535 之间。"_s.arg(port);
    return false;
  }
  QString h = host.compare(u"localhost"_s, Qt::CaseInsensitive) == 0 ? u"127.0.0.1"_s : host;
  if (h.startsWith(u'[') && h.endsWith(u']')) h = h.mid(1, h.size() - 2);
  if (!FImpl->Listener.Bind(h.toStdString(), port, error)) return false;
  FImpl->Host = h.contains(u':') ? u"[%1]"_s.arg(h) : h;
  FImpl->Port = FImpl->Listener.Port();
  FImpl->Service.SetPublicRoot(Root());
  return true;
}

int TSoapHttpServer::Port() const { return FImpl->Port; }

QString TSoapHttpServer::Root() const { return u"http://%1:%2"_s.arg(FImpl->Host).arg(FImpl->Port); }

bool TSoapHttpServer::Serve() {
  http_server::TRequestEngine &engine = FImpl->Engine;
  return FImpl->Listener.Serve([&engine](TConnectionStream &stream, int n) {
    struct TEndTurn {
      ~TEndTurn() { http_server::tPayloadTurn.reset(); }
    } endTurn;  // the answer is out, or the connection failed
    const bool last = n >= http_server::KRequestsPerConnection;
    bool closed = false;
    return stream.BeginRequest() && engine.Process(stream, last, closed) && !closed && !last;
  });
}

void TSoapHttpServer::WatchPayloadTurns(std::function<void()> watch) { FImpl->WatchTurns = std::move(watch); }

void TSoapHttpServer::Stop() {
  if (FImpl) FImpl->Listener.Stop();
}
