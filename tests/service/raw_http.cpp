#include "tests/service/raw_http.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "service/isr_contract.h"
#include "service/service_store.h"
#include "service/soap_message.h"
#include "shell/service_client.h"
#include "tests/service/socket_diag.h"

using namespace Qt::StringLiterals;

namespace raw_http {

namespace {

// The queues of the service's end of a connection, as the system's table of TCP sockets
// lists them: the socket whose local end is the client's remote one and the other way
// round. False when the table has no such socket.
bool ServiceQueues(int fd, qint64 &unsent, qint64 &unread) {
  sockaddr_in mine{}, theirs{};
  socklen_t len = sizeof mine;
  if (::getsockname(fd, reinterpret_cast<sockaddr *>(&mine), &len) != 0) return false;
  len = sizeof theirs;
  if (::getpeername(fd, reinterpret_cast<sockaddr *>(&theirs), &len) != 0) return false;
  // The table gives an address as the bytes in memory read as a number, the port as a number.
  const auto text = [](const sockaddr_in &a) {
    char t[16];
    std::snprintf(t, sizeof t, "%08X:%04X", static_cast<unsigned>(a.sin_addr.s_addr), unsigned(ntohs(a.sin_port)));
    return std::string(t);
  };
  const std::string local = text(theirs), remote = text(mine);
  std::ifstream table("/proc/net/tcp");
  std::string line;
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::string slot, from, to, state, queues;
    fields >> slot >> from >> to >> state >> queues;
    // One in TIME_WAIT is an earlier connection's.
    if (from != local || to != remote || state == "06" || queues.size() != 17) continue;
    unsent = std::stoll(queues.substr(0, 8), nullptr, 16);
    unread = std::stoll(queues.substr(9), nullptr, 16);
    return true;
  }
  return false;
}

}  // namespace

bool TRawClient::ServiceStalled(qint64 bytes) const {
  long long notSent = 0, window = 0;
  return PeerSendState(FFd, notSent, window) && notSent > bytes && window == 0;
}

bool TRawClient::Delivered() const {
  // All that was sent has been acknowledged, so none is still on its way.
  int unacknowledged = 0;
  return ::ioctl(FFd, SIOCOUTQ, &unacknowledged) == 0 && unacknowledged == 0;
}

bool TRawClient::ServiceHasRead() const { return Delivered() && ServiceUnread() == 0; }

bool TRawClient::ServiceBacksUp() const { return ServiceUnsent() > 0; }

qint64 TRawClient::ServiceUnsent() const {
  qint64 unsent = 0, unread = 0;
  return ServiceQueues(FFd, unsent, unread) ? unsent : -1;
}

qint64 TRawClient::ServiceUnread() const {
  qint64 unsent = 0, unread = 0;
  return ServiceQueues(FFd, unsent, unread) ? unread : -1;
}

std::unique_ptr<TBackend> Server(const QStringList &settings) {
  TBackendOptions o;
  o.ServerArguments = settings;
  return std::make_unique<TBackend>(TTransportKind::Loopback, o);
}

const QByteArray KHalfPost =
    "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: 1000\r\n\r\n<soap:Env";

TCall IpCityCall(const QByteArray &extraHeaders, bool close) {
  const TSoapHttpBody b = EncodeSoapRequest(*FindIsrOperation(u"QueryClientIPCity"_s), {});
  return {"POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n" + QByteArray(close ? "Connection: close\r\n" : "") +
              "Content-Type: " + b.ContentType +
              "\r\nSOAPAction: \"urn:srIntf-ISr#QueryClientIPCity\"\r\n" + extraHeaders,
          b.Body};
}
QByteArray LengthHeader(qsizetype n) { return "Content-Length: " + QByteArray::number(n) + "\r\n"; }

// Sends a request and reads until the service closes the connection: the answer, or
// what came within timeoutMs.
QByteArray Exchange(int port, const QByteArray &request, int timeoutMs) {
  TRawClient c("127.0.0.2", port);
  QByteArray got;
  if (c.Connected() && c.Send(request)) c.ReadUntilClosed(timeoutMs, got);
  return got;
}

// The status line of an answer, and whether its head ends the connection.
QByteArray StatusLine(const QByteArray &answer) { return answer.left(answer.indexOf("\r\n")); }
bool Closes(const QByteArray &answer) {
  return answer.left(answer.indexOf("\r\n\r\n")).toLower().contains("\r\nconnection: close");
}

const QByteArray KWsdlGet = "GET /wsdl/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n";

// A valid call that gives up after three seconds without an answer.
void QuickCall(const TBackend &b) {
  auto sr = GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(b.Root()), 3000));
  EXPECT_NO_THROW(sr->QueryClientIPCity());
}

// Reads one answer whose length its head gives: the answer, or what came within timeoutMs.
QByteArray ReadAnswer(const TRawClient &c, int timeoutMs) {
  QElapsedTimer t;
  t.start();
  QByteArray got = c.ReadHead(timeoutMs);
  const qsizetype at = got.toLower().indexOf("\r\ncontent-length:");
  if (at < 0) return got;
  const qsizetype length = got.mid(at + 17, got.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
  for (qsizetype body = 0; body < length && t.elapsed() < timeoutMs;) {
    const QByteArray more = c.ReadSome(static_cast<int>(timeoutMs - t.elapsed()));
    if (more.isEmpty()) break;
    got += more;
    body += more.size();
  }
  return got;
}

// Waits until what is awaited holds, at most timeoutMs: a service that never gets there
// fails the test, naming what it waited for, instead of holding it until the test
// runner's limit.
bool WaitUntil(const std::function<bool()> &holds, int timeoutMs, const char *what) {
  QElapsedTimer t;
  t.start();
  while (!holds()) {
    if (t.elapsed() >= timeoutMs) {
      ADD_FAILURE() << "waited " << timeoutMs << " ms for " << what;
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The head of a SOAP call to an operation, up to Content-Length exclusive.
QByteArray SoapHead(const QByteArray &operation, const QByteArray &contentType) {
  return "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType +
         "\r\nSOAPAction: \"urn:srIntf-ISr#" + operation + "\"\r\n";
}

// A body sent steadily, bytes a time every pauseMs, until it is all out or the service
// ends the connection; then what the service answered.
QByteArray Trickle(const TRawClient &c, const QByteArray &body, qsizetype bytes, int pauseMs) {
  QByteArray got;
  for (qsizetype at = 0; at < body.size(); at += bytes) {
    if (!c.Send(body.mid(at, bytes)) || c.ReadUntilClosed(pauseMs, got)) return got;
  }
  c.ReadUntilClosed(5000, got);
  return got;
}


// A stored task of the account, put in the store as an earlier run left it.
void StoreTask(const TBackend &b, const QString &account, const QString &name, const QByteArray &payload) {
  TServiceStore store(b.DataFolder());
  TTaskRow t;
  t.Id = QString::fromLatin1((account + u'/' + name).toUtf8().toHex());
  t.Code = account;
  t.Name = name;
  t.Living = true;
  store.InsertTask(t, name.toCaseFolded(), payload);
}

QByteArray RandomBytes(qsizetype n) {
  QByteArray r(n, Qt::Uninitialized);
  QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(r.data()), n / 4);
  return r;
}

// A LoadInst of the account's task as the program sends it, on a connection that ends.
QByteArray LoadRequest(const QString &account, const QString &name) {
  TSoapValues v;
  v.Set(u"UserCode"_s, account);
  v.Set(u"PW"_s, u"口令"_s);
  v.Set(u"InstName"_s, name);
  v.Set(u"Purpose"_s, u"打开任务"_s);
  const TSoapHttpBody body = EncodeSoapRequest(*FindIsrOperation(u"LoadInst"_s), v);
  return SoapHead("LoadInst", body.ContentType) + "Connection: close\r\n" + LengthHeader(body.Body.size()) + "\r\n" +
         body.Body;
}

// Readers that take nothing of an answer while the stall limit lets them.
QStringList StillReaders() {
  return {u"--min-bytes-per-second"_s, u"0"_s, u"--idle-seconds"_s, u"30"_s, u"--payload-wait-seconds"_s, u"1"_s};
}


QByteArray TUploadFrame::Head(qsizetype bytes, const QByteArray &extraHeaders) const {
  return SoapHead(Operation, ContentType) + "Connection: close\r\n" +
         LengthHeader(Start.size() + bytes + End.size()) + extraHeaders + "\r\n";
}

TUploadFrame UploadFrame(const QString &operation, const QString &account, const QString &password,
                         const QString &name) {
  static const QByteArray KMark = "<<the attachment's bytes>>";
  TSoapValues v;
  v.Set(u"UserCode"_s, account);
  v.Set(u"PW"_s, password);
  v.Set(u"InstName"_s, name);
  v.Set(u"Living"_s, true);
  v.Set(u"Purpose"_s, u"新建任务"_s);
  v.Set(u"Attachment"_s, TSoapAttachment{KMark});
  const TSoapHttpBody b = EncodeSoapRequest(*FindIsrOperation(operation), v);
  const qsizetype at = b.Body.indexOf(KMark);
  return {operation.toUtf8(), b.ContentType, b.Body.left(at), b.Body.mid(at + KMark.size())};
}

}  // namespace raw_http
