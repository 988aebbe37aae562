#include "service/http_server.h"

#include <QHostAddress>
#include <httplib.h>
#include <limits>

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

// Refuses, before any of its body is read, a request whose headers leave its length in
// doubt, declare more than the body may hold, or encode the body: the library would
// inflate an encoded body whole before any size check, and the program's client never
// encodes one (its payloads are compressed inside the message). True when refused.
bool RefuseByHeaders(const httplib::Request &req, size_t maxBody, TConnectionStream &stream) {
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
        Listener(limits) {}
  TLocalService &Service;
  http_server::TRequestEngine Engine;
  THttpListener Listener;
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
  httplib::Server &s = FImpl->Engine;
  TLocalService *svc = &service;
  s.Post(QString::fromUtf16(isr::KSoapPath).toStdString(), [svc](const httplib::Request &req, httplib::Response &res) {
    const std::string &ct = req.get_header_value("Content-Type");
    const std::string &action = req.get_header_value("SOAPAction");
    const TSoapExchange x = svc->HandleSoap(QByteArray::fromStdString(ct), QByteArray::fromStdString(action),
                                            QByteArray::fromStdString(req.body), QString::fromStdString(req.remote_addr));
    res.status = x.Status;
    res.set_content(x.Body.toStdString(), x.ContentType.toStdString());
  });
  s.Get(QString::fromUtf16(isr::KWsdlPath).toStdString(), [svc](const httplib::Request &, httplib::Response &res) {
    res.set_content(svc->Wsdl().toStdString(), "text/xml; charset=utf-8");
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
  return FImpl->Listener.Serve([&engine](TConnectionStream &stream) {
    for (int n = 1; n <= http_server::KRequestsPerConnection; ++n) {
      bool closed = false;
      if (!stream.BeginRequest() || !engine.Process(stream, n == http_server::KRequestsPerConnection, closed) ||
          closed)
        return;
    }
  });
}

void TSoapHttpServer::Stop() {
  if (FImpl) FImpl->Listener.Stop();
}
