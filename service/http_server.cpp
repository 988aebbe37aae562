#include "service/http_server.h"

#include <QHostAddress>
#include <httplib.h>

#include "service/http_listener.h"
#include "service/isr_contract.h"
#include "service/local_service.h"

using namespace Qt::StringLiterals;

namespace http_server {

constexpr int KRequestsPerConnection = 100;

// The HTTP library's request reading, routing and answering, run on the connections the
// listener holds.
class TRequestEngine : public httplib::Server {
public:
  bool Process(TConnectionStream &stream, bool last, bool &closed) {
    return process_request(stream, last, closed, [&stream](httplib::Request &) { stream.HeadersRead(); });
  }
};

}  // namespace http_server

struct TSoapHttpServer::TImpl {
  TImpl(TLocalService &service, THttpLimits limits) : Service(service), Listener(limits) {}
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
  const auto limit = static_cast<size_t>(service.Options().MaxAttachmentBytes) + 2 * 1024 * 1024;
  s.set_payload_max_length(limit);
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
