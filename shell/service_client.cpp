/*
 * Chooses how a call reaches the service and takes apart the text answers about stored tasks.
 * GetISr tries, in order, a transport handed in, an address handed in, the configured root and
 * finally a service embedded in this process. The last two depend on what SetServiceAddress
 * stored, so it has to run before the calls that need it.
 */
#include "shell/service_client.h"

#include <QCoreApplication>
#include <QDir>
#include <mutex>
#include <nlohmann/json.hpp>

#include "common/basic_utils.h"
#include "common/client_key.h"
#include "service/isr_contract.h"
#include "service/local_service.h"
#include "service/service_store.h"
#include "shell/client_records.h"
#include "shell/isr_client.h"
#include "shell/sr_transport.h"

using namespace Qt::StringLiterals;

namespace service_client {
namespace {

// Held while the address is replaced and while the embedded service is looked up or built.
// ServiceAddress returns a bare reference without it, so the address must be settled before other
// threads make calls.
std::mutex GLock;
TServiceAddress &Address() {
  static TServiceAddress a;
  return a;
}

// The embedded service lives from its first use to the end of the process.
std::shared_ptr<TLocalService> EmbeddedService() {
  static std::shared_ptr<TLocalService> service;
  static QString folder;
  std::lock_guard<std::mutex> guard(GLock);
  QString wanted = Address().EmbeddedDataFolder;
  if (wanted.isEmpty()) {
    const QString base = QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
    wanted = QDir(base).filePath(u"service-data"_s);
  }
  // A changed data folder leads to a new service; transports already made keep the old one alive
  // through their own shared_ptr.
  if (service && folder == wanted) return service;
  TLocalServiceOptions o;
  o.DataFolder = wanted;
  o.ClientKey = DefaultClientKey();
  try {
    service = std::make_shared<TLocalService>(o);
  } catch (const EZoFault &e) {
    // Raised as a transport error, so callers treat a local service that can't open like one that
    // can't be reached.
    throw ESrTransportError(u"无法启动内置的本地服务：%1"_s.arg(e.message()));
  }
  // Recorded only after the constructor succeeded, so a failed start is tried again at the next
  // call.
  folder = wanted;
  return service;
}

// Lets a root with or without trailing slashes give the same address once a path is appended.
QString TrimSlash(QString s) {
  while (s.endsWith(u'/')) s.chop(1);
  return s;
}

}  // namespace
}  // namespace service_client

void SetServiceAddress(const TServiceAddress &address) {
  std::lock_guard<std::mutex> guard(service_client::GLock);
  service_client::Address() = address;
}

const TServiceAddress &ServiceAddress() { return service_client::Address(); }

QString IsrWsdlAddress(const QString &root) {
  return service_client::TrimSlash(root) + QString::fromUtf16(isr::KWsdlPath);
}

QString IsrEndpoint(const QString &root) { return service_client::TrimSlash(root) + QString::fromUtf16(isr::KSoapPath); }

std::unique_ptr<ISr> GetISr(bool UseWSDL, const QString &Addr, std::shared_ptr<TSrTransport> HTTPRIO) {
  if (HTTPRIO) return NewSoapISr(std::move(HTTPRIO));
  QString endpoint;
  if (!Addr.isEmpty()) {
    endpoint = Addr;
    const QString wsdl = QString::fromUtf16(isr::KWsdlPath);
    // The description names the endpoint beside it; this client needs only the endpoint.
    if (UseWSDL && endpoint.endsWith(wsdl)) endpoint = endpoint.left(endpoint.size() - wsdl.size()) + QString::fromUtf16(isr::KSoapPath);
  } else if (!ServiceAddress().Root.isEmpty()) {
    endpoint = IsrEndpoint(ServiceAddress().Root);
  } else {
    return NewSoapISr(NewInProcSrTransport(service_client::EmbeddedService()));
  }
  return NewSoapISr(NewHttpSrTransport(endpoint));
}

bool CallServiceForObject(const QString &BrandName, nlohmann::ordered_json &Jo, QString &error) {
  QByteArray attachment;
  if (!GetISr()->TryQueryFirst(BrandName, attachment)) {
    error = u"服务没有提供客户端配置。"_s;
    return false;
  }
  return ReadServiceAnswer(attachment, Jo, error);
}

// Only the first line break splits: "12_Math\nA deleted\nB deleted" gives Stored "12_Math" and a
// Notice of two lines.
void SplitStoredAnswer(const QString &Answer, QString &Stored, QString &Notice) {
  const qsizetype end = Answer.indexOf(u'\n');
  Stored = end < 0 ? Answer : Answer.left(end);
  Notice = end < 0 ? QString() : Answer.mid(end + 1).trimmed();
}

void SplitNewInstAnswer(const QString &Answer, const QString &Asked, QString &CTID, QString &Name, QString &Notice) {
  QString stored;
  SplitStoredAnswer(Answer, stored, Notice);
  if (SplitAtChar(stored, u'_', CTID, Name)) return;
  // Both outputs are set anew here, whatever SplitAtChar left in them.
  CTID = stored;
  Name = Asked;
}
