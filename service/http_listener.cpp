#include "service/http_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

using namespace Qt::StringLiterals;

namespace http_listener {
namespace {

constexpr size_t KReadChunk = 16 * 1024;

qint64 SteadyMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// The numeric address and port of a socket address.
void AddressText(const sockaddr_storage &a, std::string &ip, int &port) {
  char text[INET6_ADDRSTRLEN] = {};
  if (a.ss_family == AF_INET) {
    const auto *v4 = reinterpret_cast<const sockaddr_in *>(&a);
    inet_ntop(AF_INET, &v4->sin_addr, text, sizeof text);
    port = ntohs(v4->sin_port);
  } else if (a.ss_family == AF_INET6) {
    const auto *v6 = reinterpret_cast<const sockaddr_in6 *>(&a);
    inet_ntop(AF_INET6, &v6->sin6_addr, text, sizeof text);
    port = ntohs(v6->sin6_port);
  } else {
    port = 0;
  }
  ip = text;
}

// A connection that is not admitted is told so at once rather than left waiting.
void Refuse(int fd) {
  static constexpr char KBusy[] =
      "HTTP/1.1 503 Service Unavailable\r\nConnection: close\r\nRetry-After: 5\r\n"
      "Content-Type: text/plain; charset=utf-8\r\nContent-Length: 0\r\n\r\n";
  (void)!::send(fd, KBusy, sizeof KBusy - 1, MSG_DONTWAIT | MSG_NOSIGNAL);
  ::shutdown(fd, SHUT_WR);
  // What the client sent already is read away, so that closing ends the connection
  // rather than resetting it before the answer is read; a bounded amount, so that a
  // client that keeps sending cannot hold the accepting thread.
  char sink[4096];
  for (int i = 0; i < 16 && ::recv(fd, sink, sizeof sink, MSG_DONTWAIT) > 0; ++i) {
  }
  ::close(fd);
}

}  // namespace
}  // namespace http_listener

// ---- one connection

TConnectionStream::TConnectionStream(int fd, std::string peer, int peerPort, const THttpLimits &limits)
    : FFd(fd), FPeer(std::move(peer)), FPeerPort(peerPort), FLimits(limits), FBuffer(http_listener::KReadChunk) {}

bool TConnectionStream::Wait(short events, qint64 deadline) const {
  qint64 wait = qint64(FLimits.IdleSeconds) * 1000;
  if (deadline != 0) wait = std::min(wait, deadline - http_listener::SteadyMs());
  if (wait <= 0) return false;
  pollfd p{FFd, events, 0};
  for (;;) {
    const int r = ::poll(&p, 1, static_cast<int>(wait));
    if (r < 0 && errno == EINTR) continue;
    return r > 0;
  }
}

bool TConnectionStream::BeginRequest() {
  if (FReadEnded || FEnded) return false;
  FReadDeadline = 0;
  FAnswered = false;
  if (FBegin == FEnd && !Wait(POLLIN, 0)) return false;
  FReadDeadline = http_listener::SteadyMs() + qint64(FLimits.HeaderSeconds) * 1000;
  FPart = TPart::Head;
  FPartBytes = 0;
  FHeadLines = 0;
  return true;
}

void TConnectionStream::HeadersRead(size_t maxBody) {
  FReadDeadline = http_listener::SteadyMs() + qint64(FLimits.BodySeconds) * 1000;
  FPart = TPart::Body;
  FPartBytes = 0;
  FMaxBody = maxBody;
}

void TConnectionStream::Refuse(int status, const char *reason, const QString &text) {
  if (FEnded) return;
  const QByteArray body = text.toUtf8();
  const std::string answer = "HTTP/1.1 " + std::to_string(status) + ' ' + reason +
                             "\r\nConnection: close\r\nContent-Type: text/plain; charset=utf-8\r\nContent-Length: " +
                             std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
  write(answer.data(), answer.size());
  FEnded = true;
}

void TConnectionStream::Finish() {
  if (!FAnswered || FReadEnded) return;
  ::shutdown(FFd, SHUT_WR);
  const qint64 end = http_listener::SteadyMs() + qint64(FLimits.IdleSeconds) * 1000;
  char sink[4096];
  for (;;) {
    const qint64 left = end - http_listener::SteadyMs();
    if (left <= 0) return;
    pollfd p{FFd, POLLIN, 0};
    const int r = ::poll(&p, 1, static_cast<int>(left));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) return;
    const ssize_t n = ::recv(FFd, sink, sizeof sink, 0);
    if (n == 0 || (n < 0 && errno != EINTR)) return;
  }
}

bool TConnectionStream::is_readable() const {
  return !FReadEnded && !FEnded && (FBegin < FEnd || Wait(POLLIN, FReadDeadline));
}

bool TConnectionStream::is_writable() const { return !FEnded && Wait(POLLOUT, FAnswering ? FAnswerDeadline : 0); }

size_t TConnectionStream::Allowed(size_t size) {
  if (FPart == TPart::Head) {
    const auto cap = static_cast<size_t>(std::max(0, FLimits.MaxHeaderBytes));
    // After the request line and as many fields as allowed, a head that has not ended
    // with its blank line has too many fields.
    if (FPartBytes < cap && FHeadLines < FLimits.MaxHeaders + 2) return std::min(size, cap - FPartBytes);
    Refuse(431, "Request Header Fields Too Large",
           u"请求行和请求头超过上限（%1 字节、%2 个字段），请求未被处理。"_s.arg(cap).arg(FLimits.MaxHeaders));
    return 0;
  }
  if (FPartBytes < FMaxBody) return std::min(size, FMaxBody - FPartBytes);
  Refuse(413, "Payload Too Large", u"请求体超过 %1 字节的上限，请求未被处理。"_s.arg(FMaxBody));
  return 0;
}

void TConnectionStream::Count(const char *data, size_t n) {
  FPartBytes += n;
  if (FPart == TPart::Head) FHeadLines += static_cast<int>(std::count(data, data + n, '\n'));
}

ssize_t TConnectionStream::read(char *ptr, size_t size) {
  if (FReadEnded || FEnded) return -1;
  if (size == 0) return 0;
  FAnswering = false;
  FAnswered = false;
  size = Allowed(size);
  if (size == 0) return -1;
  if (FBegin == FEnd) {
    if (!Wait(POLLIN, FReadDeadline)) {
      FReadEnded = true;
      return -1;
    }
    ssize_t n;
    do n = ::recv(FFd, FBuffer.data(), FBuffer.size(), 0);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
      FReadEnded = true;
      return n;
    }
    FBegin = 0;
    FEnd = static_cast<size_t>(n);
  }
  const size_t n = std::min(size, FEnd - FBegin);
  std::memcpy(ptr, FBuffer.data() + FBegin, n);
  Count(ptr, n);
  FBegin += n;
  return static_cast<ssize_t>(n);
}

// Writes all of it; a reader that takes nothing for the stall limit, or has not taken
// the answer by its deadline, ends the connection.
ssize_t TConnectionStream::write(const char *ptr, size_t size) {
  if (FEnded) return -1;
  if (!FAnswering) {
    FAnswering = true;
    FAnswered = true;
    FAnswerDeadline = http_listener::SteadyMs() + qint64(FLimits.AnswerSeconds) * 1000;
  }
  size_t done = 0;
  while (done < size) {
    ssize_t n = -1;
    if (Wait(POLLOUT, FAnswerDeadline)) {
      // Without waiting: a blocking send would wait inside the system, past both limits,
      // until the client has made room for all of it.
      n = ::send(FFd, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    }
    if (n <= 0) {
      // An answer cut short leaves the client nothing it could read on.
      FAnswered = false;
      FEnded = true;
      return -1;
    }
    done += static_cast<size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

void TConnectionStream::get_remote_ip_and_port(std::string &ip, int &port) const {
  ip = FPeer;
  port = FPeerPort;
}

void TConnectionStream::get_local_ip_and_port(std::string &ip, int &port) const {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(FFd, reinterpret_cast<sockaddr *>(&a), &len) == 0) {
    http_listener::AddressText(a, ip, port);
  } else {
    ip.clear();
    port = 0;
  }
}

// ---- the listener

THttpListener::THttpListener(THttpLimits limits) : FLimits(limits) {}

THttpListener::~THttpListener() {
  if (FListenFd >= 0) ::close(FListenFd);
  for (int fd : FWakeFds)
    if (fd >= 0) ::close(fd);
}

bool THttpListener::Bind(const std::string &host, int port, QString &error) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_PASSIVE;
  addrinfo *found = nullptr;
  if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found) {
    error = u"“%1”不是可监听的地址。"_s.arg(QString::fromStdString(host));
    return false;
  }
  const int fd = ::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int yes = 1;
  const bool ok = fd >= 0 && ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes) == 0 &&
                  ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, FLimits.Backlog) == 0 &&
                  ::pipe2(FWakeFds, O_CLOEXEC | O_NONBLOCK) == 0;
  ::freeaddrinfo(found);
  if (!ok) {
    error = u"无法在 %1:%2 上监听（端口可能已被占用）：%3"_s.arg(QString::fromStdString(host)).arg(port).arg(
        QString::fromLocal8Bit(std::strerror(errno)));
    if (fd >= 0) ::close(fd);
    return false;
  }
  sockaddr_storage bound{};
  socklen_t len = sizeof bound;
  ::getsockname(fd, reinterpret_cast<sockaddr *>(&bound), &len);
  std::string ip;
  http_listener::AddressText(bound, ip, FPort);
  FListenFd = fd;
  return true;
}

bool THttpListener::Serve(const TServe &serve) {
  if (FListenFd < 0) return false;
  std::vector<std::thread> workers;
  for (int i = 0; i < std::max(1, FLimits.Workers); ++i) workers.emplace_back([this, &serve] { Work(serve); });
  bool ok = true;
  while (!FStopping) {
    pollfd p[2] = {{FListenFd, POLLIN, 0}, {FWakeFds[0], POLLIN, 0}};
    if (::poll(p, 2, -1) < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (FStopping) break;
    if (!(p[0].revents & POLLIN)) continue;
    const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd >= 0) {
      Admit(fd);
    } else if (errno == EMFILE || errno == ENFILE) {
      // Out of descriptors: give the connections being served time to end.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  {
    std::lock_guard<std::mutex> guard(FLock);
    FStopping = true;
    for (int fd : FActive) ::shutdown(fd, SHUT_RDWR);
  }
  FJobReady.notify_all();
  for (std::thread &t : workers) t.join();
  for (const TJob &job : FQueue) ::close(job.Fd);
  FQueue.clear();
  return ok;
}

void THttpListener::Stop() {
  FStopping = true;
  if (FWakeFds[1] >= 0) (void)!::write(FWakeFds[1], "x", 1);
  std::lock_guard<std::mutex> guard(FLock);
  for (int fd : FActive) ::shutdown(fd, SHUT_RDWR);
  FJobReady.notify_all();
}

// A connection is admitted while its address holds fewer than its share and the workers
// and their queue have room; otherwise it is answered "busy" and closed.
void THttpListener::Admit(int fd) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  TJob job{fd, {}, 0};
  if (::getpeername(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0) http_listener::AddressText(a, job.Peer, job.PeerPort);
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  {
    std::lock_guard<std::mutex> guard(FLock);
    int &mine = FByPeer[job.Peer];
    const bool room = (FLimits.ConnectionsPerAddress <= 0 || mine < FLimits.ConnectionsPerAddress) &&
                      FOpen < 2 * std::max(1, FLimits.Workers);
    if (room) {
      ++mine;
      ++FOpen;
      FQueue.push_back(std::move(job));
      FJobReady.notify_one();
      return;
    }
    if (mine == 0) FByPeer.erase(job.Peer);
  }
  http_listener::Refuse(fd);
}

void THttpListener::Work(const TServe &serve) {
  for (;;) {
    TJob job;
    {
      std::unique_lock<std::mutex> guard(FLock);
      FJobReady.wait(guard, [this] { return FStopping || !FQueue.empty(); });
      if (FStopping) return;
      job = std::move(FQueue.front());
      FQueue.pop_front();
      FActive.insert(job.Fd);
    }
    {
      TConnectionStream stream(job.Fd, job.Peer, job.PeerPort, FLimits);
      try {
        serve(stream);
      } catch (...) {
        // A failure inside one connection ends that connection only.
      }
      stream.Finish();
    }
    Release(job);
  }
}

void THttpListener::Release(const TJob &job) {
  {
    std::lock_guard<std::mutex> guard(FLock);
    FActive.erase(job.Fd);
    if (--FByPeer[job.Peer] <= 0) FByPeer.erase(job.Peer);
    --FOpen;
  }
  ::shutdown(job.Fd, SHUT_RDWR);
  ::close(job.Fd);
}
