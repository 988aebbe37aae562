#pragma once
// Raw HTTP clients of zo-service for the tests of its HTTP side: connections from chosen
// loopback addresses (127.0.0.2 and up stand in for other machines), requests written
// byte by byte as a client might, and what the service answers.
#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QStringList>
#include <arpa/inet.h>
#include <chrono>
#include <functional>
#include <memory>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/service/contract_fixture.h"

namespace raw_http {

// A TCP connection to the service on 127.0.0.1 from a chosen loopback address.
class TRawClient {
public:
  // receiveBuffer: a small receive window, so that answers back up in the service.
  // segment: the largest segment the service may send, as on a slow link.
  TRawClient(const std::string &source, int port, bool wait = true, int receiveBuffer = 0, int segment = 0) {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
    if (receiveBuffer > 0) ::setsockopt(FFd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    if (segment > 0) ::setsockopt(FFd, IPPROTO_TCP, TCP_MAXSEG, &segment, sizeof segment);
    sockaddr_in from{};
    from.sin_family = AF_INET;
    ::inet_pton(AF_INET, source.c_str(), &from.sin_addr);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(static_cast<uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    FConnected = ::bind(FFd, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0 &&
                 (::connect(FFd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 || (!wait && errno == EINPROGRESS));
  }
  ~TRawClient() { ::close(FFd); }
  TRawClient(const TRawClient &) = delete;
  TRawClient &operator=(const TRawClient &) = delete;

  bool Connected() const { return FConnected; }
  // For a connection begun without waiting: whether the system has completed it.
  bool Established(int timeoutMs) const {
    pollfd p{FFd, POLLOUT, 0};
    int error = 0;
    socklen_t len = sizeof error;
    return ::poll(&p, 1, timeoutMs) > 0 && ::getsockopt(FFd, SOL_SOCKET, SO_ERROR, &error, &len) == 0 && error == 0;
  }
  bool Send(const QByteArray &data) const {
    return ::send(FFd, data.constData(), static_cast<size_t>(data.size()), MSG_NOSIGNAL) == data.size();
  }
  // Sends its end: the client will send nothing more, and goes on reading.
  bool EndSending() const { return ::shutdown(FFd, SHUT_WR) == 0; }
  // Reads until the service closes the connection (true) or timeoutMs pass (false).
  bool ReadUntilClosed(int timeoutMs, QByteArray &got) const { return ReadToEnd(timeoutMs, got) != TEnd::Open; }

  enum class TEnd { Clean, Reset, Open };
  // Reads until the service ends the connection or timeoutMs pass, at most chunk bytes
  // at a time with pauseMs between reads, and no faster than bytesPerSecond on average
  // (a reader held up catches up): how the connection ended.
  TEnd ReadToEnd(int timeoutMs, QByteArray &got, size_t chunk = 4096, int pauseMs = 0,
                 int bytesPerSecond = 0) const {
    QElapsedTimer t;
    t.start();
    std::vector<char> buf(chunk);
    const qsizetype before = got.size();
    for (;;) {
      const qint64 left = timeoutMs - t.elapsed();
      if (left <= 0) return TEnd::Open;
      pollfd p{FFd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      const ssize_t n = ::recv(FFd, buf.data(), buf.size(), 0);
      if (n == 0) return TEnd::Clean;
      if (n < 0) return TEnd::Reset;
      got.append(buf.data(), n);
      if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      if (bytesPerSecond > 0) {
        const qint64 due = (got.size() - before) * qint64(1000) / bytesPerSecond - t.elapsed();
        if (due > 0) std::this_thread::sleep_for(std::chrono::milliseconds(due));
      }
    }
  }
  // What has come, waiting up to timeoutMs for something; empty when nothing came or the
  // service ended the connection.
  QByteArray ReadSome(int timeoutMs) const {
    pollfd p{FFd, POLLIN, 0};
    char buf[4096];
    const ssize_t n = ::poll(&p, 1, timeoutMs) > 0 ? ::recv(FFd, buf, sizeof buf, 0) : 0;
    return QByteArray(buf, std::max<ssize_t>(0, n));
  }
  // Nothing has come from the service, nor has it ended the connection.
  bool Quiet() const {
    pollfd p{FFd, POLLIN, 0};
    return ::poll(&p, 1, 0) == 0;
  }
  // The service has taken all that was sent: every byte reached its end of the
  // connection, and none lies there unread.
  bool ServiceHasRead() const;
  // The service has written more than this end has taken in: its answers back up.
  bool ServiceBacksUp() const;
  // What the service has written that this end has not taken in; -1 once the service's
  // end of the connection is gone.
  qint64 ServiceUnsent() const;
  // What has reached the service's end of the connection that the service has not read;
  // -1 once the service's end is gone.
  qint64 ServiceUnread() const;
  // All that was sent has reached the service's end of the connection, read or not.
  bool Delivered() const;
  // The service's end holds more than bytes it has not sent, and this end, which has read
  // nothing of what came, offers it no room for any: nothing moves until this end reads.
  bool ServiceStalled(qint64 bytes) const;
  // Reads until an answer's head is in: the head, or what came by timeoutMs.
  QByteArray ReadHead(int timeoutMs) const {
    QElapsedTimer t;
    t.start();
    QByteArray got;
    while (!got.contains("\r\n\r\n")) {
      const qint64 left = timeoutMs - t.elapsed();
      pollfd p{FFd, POLLIN, 0};
      char c;
      if (left <= 0 || ::poll(&p, 1, static_cast<int>(left)) <= 0 || ::recv(FFd, &c, 1, 0) != 1) break;
      got.append(c);
    }
    return got;
  }

private:
  int FFd = -1;
  bool FConnected = false;
};

// zo-service started with these settings.
std::unique_ptr<TBackend> Server(const QStringList &settings);

// Half a request: a head that declares a body of which only a little comes.
extern const QByteArray KHalfPost;
extern const QByteArray KWsdlGet;

// A valid call as the program's client makes it.
struct TCall {
  QByteArray Head;  // the request line and headers up to Content-Length, exclusive
  QByteArray Body;
};
TCall IpCityCall(const QByteArray &extraHeaders = {}, bool close = true);
QByteArray LengthHeader(qsizetype n);
// The head of a SOAP call to an operation, up to Content-Length exclusive.
QByteArray SoapHead(const QByteArray &operation, const QByteArray &contentType = "text/xml; charset=utf-8");

// Sends a request and reads until the service closes the connection: the answer, or
// what came within timeoutMs.
QByteArray Exchange(int port, const QByteArray &request, int timeoutMs = 30000);
// The status line of an answer, and whether its head ends the connection.
QByteArray StatusLine(const QByteArray &answer);
bool Closes(const QByteArray &answer);
// A valid call that gives up after three seconds without an answer.
void QuickCall(const TBackend &b);
// Reads one answer whose length its head gives: the answer, or what came within timeoutMs.
QByteArray ReadAnswer(const TRawClient &c, int timeoutMs);
// A body sent steadily, bytes a time every pauseMs, until it is all out or the service
// ends the connection; then what the service answered.
QByteArray Trickle(const TRawClient &c, const QByteArray &body, qsizetype bytes, int pauseMs);
// Waits until what is awaited holds, at most timeoutMs: a service that never gets there
// fails the test, naming what it waited for, instead of holding it until the test
// runner's limit.
bool WaitUntil(const std::function<bool()> &holds, int timeoutMs, const char *what);

// A stored task of the account, put in the store as an earlier run left it.
void StoreTask(const TBackend &b, const QString &account, const QString &name, const QByteArray &payload);
QByteArray RandomBytes(qsizetype n);
// A LoadInst of the account's task as the program sends it (password "口令"), on a
// connection that ends.
QByteArray LoadRequest(const QString &account, const QString &name);
// Readers that take nothing of an answer while the stall limit lets them.
QStringList StillReaders();

// An upload as the program's client frames it (its envelope first), split around its
// attachment's bytes, so that an attachment of any size, or a part of it, can be sent by
// hand.
struct TUploadFrame {
  QByteArray Operation, ContentType, Start, End;
  // The request's head, declaring a body with an attachment of bytes.
  QByteArray Head(qsizetype bytes, const QByteArray &extraHeaders = {}) const;
};
// A NewInst or SaveInst of the task name, by the account with the password.
TUploadFrame UploadFrame(const QString &operation, const QString &account, const QString &password,
                         const QString &name);

}  // namespace raw_http
