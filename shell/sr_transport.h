#pragma once
// How a SOAP message reaches the service: over HTTP(S), or straight into the embedded
// local service. Both carry the same bytes.
#include <QByteArray>
#include <QString>
#include <memory>

class TLocalService;

struct TSrHttpReply {
  int Status = 0;
  QByteArray ContentType;
  QByteArray Body;
};

class TSrTransport {
public:
  virtual ~TSrTransport() = default;
  // Raises ESrTransportError when no answer arrives.
  virtual TSrHttpReply Post(const QByteArray &soapAction, const QByteArray &contentType, const QByteArray &body) = 0;
};

// An HTTPS endpoint with certificate verification, or plain HTTP to a loopback host only:
// every call carries a password. Raises ESrTransportError for any other address.
// timeoutMs: no connection, or no byte moving, for this long ends a call.
std::shared_ptr<TSrTransport> NewHttpSrTransport(const QString &endpoint, long timeoutMs = 100000);
// The local service in this process, no socket.
std::shared_ptr<TSrTransport> NewInProcSrTransport(std::shared_ptr<TLocalService> service);
