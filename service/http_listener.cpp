#include "service/http_listener.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <tuple>

using namespace Qt::StringLiterals;

namespace http_listener {
namespace {

constexpr size_t KReadChunk = 16 * 1024;

// A request whose body fits in this much is gathered whole beside its head before a
// worker takes it; of a larger body, no more than this is gathered (its first part, which
// its reading thread holds with the connection, as it would hold what it read itself).
constexpr size_t KPromptBody = 64 * 1024;
// A body that has not come whole this long after its head is read by a worker as it
// comes (a client may hold it back until it hears the headers are accepted).
constexpr qint64 KBodyGatherMs = 250;
// A newcomer of an address at its share waits, unserved, while one of the address's
// connections is on its way to its client (a worker or a body's thread holds it, or its
// answer is going out), and then this long for its client to close it, before it is told
// the service is busy: a worker gives a connection back a moment after its client has
// read the answer, and the client may have closed it and connected again meanwhile, or
// close it only once it sees the connection end.
constexpr qint64 KRoomWaitMs = 1000;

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

// The earlier of two deadlines, 0 being none.
qint64 Earliest(qint64 a, qint64 b) { return a == 0 ? b : b == 0 ? a : std::min(a, b); }

// The latest moment by which bytes moved since start keep the minimum rate; 0: none.
qint64 RateDeadline(const THttpLimits &l, qint64 start, size_t bytes) {
  if (l.MinBytesPerSecond <= 0 || start == 0) return 0;
  return start + qint64(std::max(0, l.GraceSeconds)) * 1000 + qint64(bytes) * 1000 / l.MinBytesPerSecond;
}

// The value of a head's first Content-Length field; -1 when it has none, -2 when it is
// not a plain number. head is in lower case.
qint64 HeadContentLength(const std::string &head) {
  const size_t at = head.find("\ncontent-length:");
  if (at == std::string::npos) return -1;
  size_t i = head.find_first_not_of(" \t", at + 16);
  qint64 n = 0;
  bool digits = false;
  for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i, digits = true) {
    if (n > (qint64(1) << 40)) return -2;
    n = n * 10 + (head[i] - '0');
  }
  return digits ? n : -2;
}

// Where in text, from from on and before to, a line ends in a bare LF; npos: nowhere.
size_t BareLineFeed(const std::string &text, size_t from, size_t to) {
  for (size_t i = text.find('\n', from); i < to && i != std::string::npos; i = text.find('\n', i + 1))
    if (i == 0 || text[i - 1] != '\r') return i;
  return std::string::npos;
}

// How often a writer blocked on a full send buffer looks at what the client took, and the
// listener at answers going out where the system does not tell when little is left; and
// how often the listener looks again where it waits to be told (of little left unsent, or
// of a worker giving a connection back).
constexpr qint64 KTakenPollMs = 200;
constexpr qint64 KLookAgainMs = 1000;

// Bytes handed to the system for a socket that its client has not taken yet; -1 when
// the system cannot tell.
qint64 Unsent(int fd) {
  int n = 0;
  return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : -1;
}

// An answer counts as taken, and the connection's next request may begin, once at most
// this much of it has not yet gone out: its client is reading it. A client that asks
// much and reads nothing so holds one answer, not all it asked for.
constexpr qint64 KLeftUnsent = 16 * 1024;

// Bytes of a socket the system has not sent yet; -1 when it cannot tell.
qint64 NotSent(int fd) {
  int n = 0;
  return ::ioctl(fd, SIOCOUTQNSD, &n) == 0 ? n : -1;
}

// The reason phrase of a status the service answers with.
const char *Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 400: return "Bad Request";
    case 413: return "Payload Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return status < 400 ? "OK" : status < 500 ? "Bad Request" : "Internal Server Error";
  }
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

// ---- answers going out

void TAnswerProgress::Begin(int fd, qint64 now) {
  Start = LastTaken = now;
  Bytes = static_cast<size_t>(std::max<qint64>(0, http_listener::Unsent(fd)));
  Taken = 0;
}

void TAnswerProgress::Look(int fd, qint64 now) {
  const qint64 unsent = http_listener::Unsent(fd);
  const size_t taken = unsent < 0 ? Bytes : Bytes - std::min(Bytes, size_t(unsent));
  if (taken > Taken) {
    Taken = taken;
    LastTaken = now;
  }
}

qint64 TAnswerProgress::Limit(const THttpLimits &l) const {
  // With a minimum rate, the rate alone rules: a reader whose large receive buffer frees
  // room in large steps shows no progress for long between them, while keeping the rate.
  if (l.MinBytesPerSecond > 0)
    return Start + qint64(std::max(0, l.GraceSeconds)) * 1000 + qint64(Taken) * 1000 / l.MinBytesPerSecond;
  return std::min(Start + qint64(l.AnswerSeconds) * 1000, LastTaken + qint64(l.IdleSeconds) * 1000);
}

// ---- one connection

TConnectionStream::TConnectionStream(int fd, std::string peer, int peerPort, const THttpLimits &limits,
                                     std::string readAhead, bool whole)
    : FFd(fd), FPeer(std::move(peer)), FPeerPort(peerPort), FLimits(limits), FWhole(whole) {
  FBuffer.assign(readAhead.begin(), readAhead.end());
  FEnd = FBuffer.size();
  FBuffer.resize(std::max(FBuffer.size(), http_listener::KReadChunk));
}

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

qint64 TConnectionStream::ReadDeadline() const {
  // A request that came whole is read without waiting for more.
  if (FWhole) return 1;
  return http_listener::Earliest(FReadDeadline, http_listener::RateDeadline(FLimits, FPartStart, FPartBytes));
}

bool TConnectionStream::WaitToWrite() {
  for (;;) {
    const qint64 now = http_listener::SteadyMs();
    FAnswer.Look(FFd, now);
    const qint64 limit = AnswerLimit();
    if (now >= limit) return false;
    pollfd p{FFd, POLLOUT, 0};
    const int r = ::poll(&p, 1, static_cast<int>(std::min(limit - now, http_listener::KTakenPollMs)));
    if (r > 0) return true;
    if (r < 0 && errno != EINTR) return false;
  }
}

bool TConnectionStream::BeginRequest() {
  if (FReadEnded || FEnded) return false;
  FAnswered = false;
  FPartStart = http_listener::SteadyMs();
  FReadDeadline = FPartStart + qint64(FLimits.HeaderSeconds) * 1000;
  FPart = TPart::Head;
  FPartBytes = 0;
  FHeadLines = 0;
  FBodyRead = false;
  return true;
}

void TConnectionStream::HeadersRead(size_t maxBody) {
  FPartStart = http_listener::SteadyMs();
  FReadDeadline = FLimits.MinBytesPerSecond > 0 ? 0 : FPartStart + qint64(FLimits.BodySeconds) * 1000;
  FPart = TPart::Body;
  FPartBytes = 0;
  FMaxBody = maxBody;
}

bool TConnectionStream::BodyRead() {
  if (FBodyRead) return true;
  // A request whose body is in is served: it no longer gives way.
  if (FYields && !FYields(false)) {
    FEnded = true;
    return false;
  }
  FBodyRead = true;
  if (FOnBodyRead) FOnBodyRead();
  return true;
}

void TConnectionStream::Refuse(int status, const char *reason, const QString &text) {
  End(status, reason, "text/plain; charset=utf-8", text.toUtf8());
}

void TConnectionStream::Answer(int status, const QByteArray &contentType, const QByteArray &body) {
  End(status, http_listener::Reason(status), contentType, body);
}

void TConnectionStream::End(int status, const char *reason, const QByteArray &contentType, const QByteArray &body) {
  if (FEnded) return;
  // An answer being written is never cut for a newcomer; one that gave way first has been
  // told the service is busy instead.
  if (FYields && !FYields(false)) {
    FEnded = true;
    return;
  }
  const std::string answer = "HTTP/1.1 " + std::to_string(status) + ' ' + reason + "\r\nConnection: close\r\n" +
                             (status == 503 ? "Retry-After: 5\r\n" : "") + "Content-Type: " + contentType.toStdString() +
                             "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body.toStdString();
  write(answer.data(), answer.size());
  FEnded = true;
}

bool TConnectionStream::ScreenHead(std::string_view dropped) {
  const auto named = [&](const char *line, size_t size) {
    return size > dropped.size() && line[dropped.size()] == ':' &&
           std::equal(dropped.begin(), dropped.end(), line, [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  // The library reads the head line by line up to the first line that is only CRLF, and
  // skips a line ending in a bare LF, reading on past it: where that line would end the
  // head for anyone else, the fields behind it still reach the library. A head whose
  // lines all end in CRLF ends where the listener, the library and this screen all see
  // it end.
  size_t at = FBegin, kept = FBegin;
  int number = 0;
  while (at < FEnd) {
    const char *line = FBuffer.data() + at;
    const auto end = static_cast<const char *>(std::memchr(line, '\n', FEnd - at));
    // The rest of the head has not come: the library finds it cut short.
    if (!end) break;
    const size_t size = static_cast<size_t>(end - line) + 1;
    ++number;
    if (size < 2 || line[size - 2] != '\r') {
      Refuse(400, "Bad Request",
             u"请求头第 %1 行只以 LF 结束；请求行和请求头的每一行都须以 CRLF 结束。请求未被处理。"_s.arg(number));
      return false;
    }
    const bool blank = size == 2;
    if (number == 1 || blank || !named(line, size)) {
      std::memmove(FBuffer.data() + kept, line, size);
      kept += size;
    } else {
      // The head's limits hold for what was sent.
      Count(line, size);
    }
    at += size;
    if (blank) break;
  }
  std::memmove(FBuffer.data() + kept, FBuffer.data() + at, FEnd - at);
  FEnd = kept + (FEnd - at);
  return true;
}

std::string TConnectionStream::TakeReadAhead() {
  std::string rest(FBuffer.data() + FBegin, FEnd - FBegin);
  FBegin = FEnd = 0;
  return rest;
}

bool TConnectionStream::is_readable() const {
  return !FReadEnded && !FEnded && !GaveWay() && (FBegin < FEnd || Wait(POLLIN, ReadDeadline())) && !GaveWay();
}

bool TConnectionStream::is_writable() const {
  return !FEnded && Wait(POLLOUT, FAnswering ? AnswerLimit() : 0);
}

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
  if (GaveWay()) {
    FEnded = true;
    return -1;
  }
  size = Allowed(size);
  if (size == 0) return -1;
  if (FBegin == FEnd) {
    const bool ready = Wait(POLLIN, ReadDeadline());
    // Its reading was shut down for a newcomer.
    if (GaveWay()) {
      FEnded = true;
      return -1;
    }
    if (!ready) {
      // A body that came as it was sent and fell behind is told why; the client may still
      // be sending, so the connection is read away rather than reset.
      if (FPart == TPart::Body && !FWhole) {
        Refuse(408, "Request Timeout",
               FLimits.MinBytesPerSecond > 0
                   ? u"请求体传送过慢：%1 秒后每秒须至少传送 %2 字节，且停顿不得超过 %3 秒。请求未被处理，请在网络通畅时重试。"_s
                         .arg(FLimits.GraceSeconds)
                         .arg(FLimits.MinBytesPerSecond)
                         .arg(FLimits.IdleSeconds)
                   : u"请求体未在 %1 秒内收齐（停顿不得超过 %2 秒）。请求未被处理，请在网络通畅时重试。"_s
                         .arg(FLimits.BodySeconds)
                         .arg(FLimits.IdleSeconds));
        return -1;
      }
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

// Writes all of it; a reader that falls below the minimum rate (without one: takes
// nothing for the stall limit, or has not taken the answer by its deadline) ends the
// connection.
ssize_t TConnectionStream::write(const char *ptr, size_t size) {
  if (FEnded || GaveWay()) return -1;
  if (!FAnswering) {
    FAnswering = true;
    FAnswered = true;
    FAnswer.Begin(FFd, http_listener::SteadyMs());
  }
  size_t done = 0;
  while (done < size) {
    // Without waiting: a blocking send would wait inside the system, past both limits,
    // until the client has made room for all of it.
    ssize_t n = ::send(FFd, ptr + done, size - done, MSG_NOSIGNAL | MSG_DONTWAIT);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitToWrite()) continue;
    if (n <= 0) {
      // An answer cut short leaves the client nothing it could read on.
      FAnswered = false;
      FEnded = FCut = true;
      return -1;
    }
    done += static_cast<size_t>(n);
    FAnswer.Bytes += static_cast<size_t>(n);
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
  ::fcntl(FListenFd, F_SETFL, ::fcntl(FListenFd, F_GETFL) | O_NONBLOCK);
  std::vector<std::thread> workers;
  for (int i = 0; i < std::max(1, FLimits.Workers); ++i) workers.emplace_back([this, &serve] { Work(serve); });
  std::vector<TConn> held;  // the connections this thread gathers requests from or drains
  std::vector<pollfd> polls;
  bool ok = true;
  while (!FStopping) {
    TakeBack(held);
    qint64 now = http_listener::SteadyMs();
    while (Settle(held, now, serve)) {
    }
    // While newcomers wait, they wait in the system's queue, in the order they came.
    const qint64 newcomersWait = NewcomersWait(held, now);
    qint64 wait = newcomersWait != 0 ? std::max<qint64>(0, newcomersWait - now) : -1;
    polls.assign({{FListenFd, static_cast<short>(newcomersWait != 0 ? 0 : POLLIN), 0}, {FWakeFds[0], POLLIN, 0}});
    for (const TConn &c : held) {
      polls.push_back({c.Fd, Events(c), 0});
      const qint64 left = std::max<qint64>(0, Deadline(c, now) - now);
      wait = wait < 0 ? left : std::min(wait, left);
    }
    if (::poll(polls.data(), polls.size(), static_cast<int>(std::min<qint64>(wait, 60000))) < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (FStopping) break;
    if (polls[1].revents & POLLIN) {
      char sink[64];
      while (::read(FWakeFds[0], sink, sizeof sink) > 0) {
      }
    }
    now = http_listener::SteadyMs();
    for (size_t i = 0; i < held.size(); ++i) {
      const short r = polls[i + 2].revents;
      // Should the system tell of room while much is left unsent, the listener looks on
      // its own instead.
      if ((r & POLLOUT) && http_listener::NotSent(held[i].Fd) > http_listener::KLeftUnsent) held[i].Paced = false;
      // Reset, or ended both ways: nothing more goes either way.
      if (r & (POLLERR | POLLHUP | POLLNVAL)) Close(held[i], false, held[i].AnswerOut);
      else if ((r & POLLIN) && !Gather(held[i], now)) Close(held[i]);
    }
    std::erase_if(held, [](const TConn &c) { return c.Fd < 0; });
    if (polls[0].revents & POLLIN) {
      for (int i = 0; i < 64 && NewcomersWait(held, now) == 0; ++i) {
        const int fd = ::accept4(FListenFd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (fd >= 0) {
          Admit(fd, held, now);
        } else {
          // Out of descriptors: give the connections being served time to end.
          if (errno == EMFILE || errno == ENFILE) std::this_thread::sleep_for(std::chrono::milliseconds(50));
          break;
        }
      }
    }
  }
  {
    std::lock_guard<std::mutex> guard(FLock);
    FStopping = true;
    for (int fd : FActive) ::shutdown(fd, SHUT_RDWR);
  }
  FJobReady.notify_all();
  for (std::thread &t : workers) t.join();
  {
    std::unique_lock<std::mutex> guard(FLock);
    FJobReady.wait(guard, [this] { return FReading == 0; });
  }
  for (TConn &c : held) Close(c);
  for (TConn &c : FWhole) Close(c);
  for (TConn &c : FBack) Close(c);
  FWhole.clear();
  FBack.clear();
  return ok;
}

void THttpListener::Stop() {
  FStopping = true;
  if (FWakeFds[1] >= 0) (void)!::write(FWakeFds[1], "x", 1);
  std::lock_guard<std::mutex> guard(FLock);
  for (int fd : FActive) ::shutdown(fd, SHUT_RDWR);
  FJobReady.notify_all();
}

bool THttpListener::Gather(TConn &c, qint64 now) {
  char chunk[http_listener::KReadChunk];
  if (c.Draining) {
    for (int i = 0; i < 16; ++i) {
      const ssize_t n = ::recv(c.Fd, chunk, sizeof chunk, MSG_DONTWAIT);
      if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK)) return false;
      if (n < 0) break;
    }
    return true;
  }
  const size_t cap = GatherCap(c);
  const size_t room = std::min(sizeof chunk, cap > c.Buffer.size() ? cap - c.Buffer.size() : 0);
  if (room == 0 || c.PeerDone) return true;
  const ssize_t n = ::recv(c.Fd, chunk, room, MSG_DONTWAIT);
  if (n > 0) {
    c.Buffer.append(chunk, static_cast<size_t>(n));
    if (c.FirstByte == 0) c.FirstByte = now;
    c.LastByte = now;
    return true;
  }
  if (n == 0) {
    // The client sent its end: what it sent is all there will be.
    c.PeerDone = true;
    return !c.Buffer.empty();
  }
  return errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK;
}

THttpListener::TReady THttpListener::Ready(TConn &c, qint64 now) const {
  if (c.Draining || c.Buffer.empty()) return TReady::Not;
  if (c.PeerDone || c.BareLineFeed) return TReady::Whole;
  if (c.HeadEnd == 0) {
    const size_t at = c.Buffer.find("\r\n\r\n", c.Scanned > 3 ? c.Scanned - 3 : 0);
    const size_t bare = http_listener::BareLineFeed(c.Buffer, c.Scanned, at == std::string::npos ? at : at + 4);
    c.Scanned = c.Buffer.size();
    // A head past its limit, or with a line that does not end in CRLF (whose end the
    // library would see elsewhere), is refused by the worker from what is in. The bytes
    // are looked at once, so the verdict is kept for whichever pass asks next.
    c.BareLineFeed = bare != std::string::npos;
    if (c.BareLineFeed) return TReady::Whole;
    if (at == std::string::npos)
      return c.Buffer.size() >= static_cast<size_t>(std::max(0, FLimits.MaxHeaderBytes)) ? TReady::Whole : TReady::Not;
    c.HeadEnd = at + 4;
    c.HeadDone = now;
    // Judged once: the listener asks again each time it goes round, while the body comes.
    std::string head = c.Buffer.substr(0, c.HeadEnd);
    std::transform(head.begin(), head.end(), head.begin(), [](unsigned char ch) { return std::tolower(ch); });
    // A client waiting for "100 Continue", or sending chunks, sends its body once a worker reads it.
    c.BodyStreams =
        head.find("\nexpect:") != std::string::npos || head.find("\ntransfer-encoding:") != std::string::npos;
    c.BodyLength = http_listener::HeadContentLength(head);
  }
  if (c.BodyStreams) return TReady::Streaming;
  const qint64 length = c.BodyLength;
  // No body, or one in doubt that the worker refuses without reading it.
  if (length < 0) return TReady::Whole;
  if (c.Buffer.size() - c.HeadEnd >= static_cast<size_t>(length)) return TReady::Whole;
  const bool fits = static_cast<size_t>(length) <= http_listener::KPromptBody;
  return fits && now < c.HeadDone + http_listener::KBodyGatherMs ? TReady::Not : TReady::Streaming;
}

// Each read is followed by a look for the head's end (Ready), so that once it is found,
// less than two reads of body lie beside it.
size_t THttpListener::GatherCap(const TConn &c) const {
  if (c.HeadEnd != 0) return c.HeadEnd + http_listener::KPromptBody;
  return static_cast<size_t>(std::max(0, FLimits.MaxHeaderBytes));
}

short THttpListener::Events(const TConn &c) const {
  short e = c.Draining || (!c.PeerDone && c.Buffer.size() < GatherCap(c)) ? POLLIN : 0;
  if (c.AnswerOut && c.Paced) e |= POLLOUT;
  return e;
}

bool THttpListener::AnswerTaken(TConn &c, qint64 now) {
  if (!c.AnswerOut) return true;
  if (http_listener::NotSent(c.Fd) > http_listener::KLeftUnsent) {
    c.Answer.Look(c.Fd, now);
    return false;
  }
  c.AnswerOut = false;
  // Its next request may begin from here.
  c.Since = c.LastByte = now;
  c.FirstByte = c.Buffer.empty() ? 0 : now;
  // Its client sees the connection end once it has the answer.
  if (c.Draining) ::shutdown(c.Fd, SHUT_WR);
  return true;
}

qint64 THttpListener::Deadline(const TConn &c, qint64 now) const {
  if (c.WaitsForRoom)
    return http_listener::Earliest(c.OthersBack == 0 ? 0 : c.OthersBack + http_listener::KRoomWaitMs,
                                   c.Since + qint64(std::max(1, FLimits.HeaderSeconds)) * 1000);
  if (c.AnswerOut)
    return std::min(c.Answer.Limit(FLimits),
                    now + (c.Paced ? http_listener::KLookAgainMs : http_listener::KTakenPollMs));
  const qint64 idle = qint64(FLimits.IdleSeconds) * 1000;
  if (c.Draining || c.FirstByte == 0) return c.Since + idle;
  const qint64 part = c.HeadEnd != 0 ? c.HeadDone + http_listener::KBodyGatherMs
                                     : c.FirstByte + qint64(FLimits.HeaderSeconds) * 1000;
  return http_listener::Earliest(std::min(c.LastByte + idle, part),
                                 http_listener::RateDeadline(FLimits, c.FirstByte, c.Buffer.size()));
}

bool THttpListener::Settle(std::vector<TConn> &held, qint64 now, const TServe &serve) {
  bool handed = false;
  // A newcomer waits for room, and a connection looked at after it ended or took its
  // answer: the newcomer is to be looked at again.
  bool waits = false, changed = false;
  std::optional<std::map<std::string, int>> settled;  // found when a newcomer waits for room
  for (TConn &c : held) {
    if (c.Fd < 0) continue;
    if (c.WaitsForRoom) {
      int counted = 0;
      {
        std::lock_guard<std::mutex> guard(FLock);
        c.WaitsForRoom = !HasRoom(c.Peer);
        if (!c.WaitsForRoom) ++FByPeer[c.Peer];
        else counted = FByPeer[c.Peer];
      }
      if (c.WaitsForRoom) {
        if (!settled) settled = SettledByPeer(held);
        if (counted > (*settled)[c.Peer]) c.OthersBack = 0;
        else if (c.OthersBack == 0) c.OthersBack = now;
        if (now >= Deadline(c, now)) Close(c, true);
        else waits = true;
        continue;
      }
    }
    const bool out = c.AnswerOut;
    if (!AnswerTaken(c, now)) {
      // Its reader fell behind: what the system still holds for it is dropped.
      if (now >= c.Answer.Limit(FLimits)) {
        Close(c, false, true);
        changed = true;
      }
      continue;
    }
    changed = changed || out;
    const TReady ready = Ready(c, now);
    if (ready == TReady::Whole) {
      std::lock_guard<std::mutex> guard(FLock);
      FWhole.push_back(std::move(c));
      c.Fd = -1;
      handed = true;
    } else if (ready == TReady::Streaming) {
      TSeatAt seat;
      {
        std::lock_guard<std::mutex> guard(FLock);
        ++FReading;
        seat = FSeats.emplace(FSeats.end());
        seat->Fd = c.Fd;
        seat->Peer = c.Peer;
        seat->Accepted = c.Accepted;
        seat->Since = c.Since;
      }
      auto conn = std::make_shared<TConn>(std::move(c));
      try {
        std::thread([this, &serve, conn, seat] {
          Handle(std::move(*conn), false, serve, seat);
          std::lock_guard<std::mutex> guard(FLock);
          --FReading;
          FJobReady.notify_all();
        }).detach();
      } catch (const std::system_error &) {
        // No thread to be had: the client is told the service is busy.
        {
          std::lock_guard<std::mutex> guard(FLock);
          --FReading;
          FSeats.erase(seat);
        }
        Close(*conn, true);
      }
      c.Fd = -1;
    } else if (now >= Deadline(c, now)) {
      Close(c);
      changed = true;
    }
  }
  if (handed) FJobReady.notify_all();
  std::erase_if(held, [](const TConn &c) { return c.Fd < 0; });
  return waits && changed;
}

// A connection is admitted while its address holds fewer than its share, the connections
// whose clients have closed them since the listener last looked being ended first. When
// the address holds its share and a worker holds some of it, the newcomer waits a moment,
// unserved, for room (at most a share of them wait), and is refused only if none comes;
// otherwise it is refused at once. When as many are held as may be, one makes room (see
// FindRoom); while none does yet but one will past its grace, newcomers wait in the
// system's queue (NewcomersWait), and when none ever would, the newcomer is refused.
void THttpListener::Admit(int fd, std::vector<TConn> &held, qint64 now) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  TConn c;
  c.Fd = fd;
  c.Accepted = ++FAccepted;
  c.Since = now;
  if (::getpeername(fd, reinterpret_cast<sockaddr *>(&a), &len) == 0) http_listener::AddressText(a, c.Peer, c.PeerPort);
  const int yes = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
  // The system then tells when little of an answer is left unsent (and holds no more
  // than a little beyond what the client's window takes).
  const int lowat = 2 * static_cast<int>(http_listener::KLeftUnsent);
  c.Paced = ::setsockopt(fd, IPPROTO_TCP, TCP_NOTSENT_LOWAT, &lowat, sizeof lowat) == 0;
  const auto full = [&] {
    std::lock_guard<std::mutex> guard(FLock);
    return !HasRoom(c.Peer);
  };
  if (full()) LookAfterPeer(c.Peer, held, now);
  TConn evicted;
  bool gaveWay = false;
  {
    std::lock_guard<std::mutex> guard(FLock);
    if (!HasRoom(c.Peer)) {
      // Of the address's connections, those the listener holds with no answer going out,
      // and those waiting for room.
      int here = 0, waiting = 0;
      for (const TConn &x : held)
        if (x.Fd >= 0 && x.Peer == c.Peer && !x.AnswerOut) ++(x.WaitsForRoom ? waiting : here);
      if (FByPeer[c.Peer] <= here || waiting >= FLimits.ConnectionsPerAddress) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        http_listener::Refuse(fd);
        return;
      }
      c.WaitsForRoom = true;
    }
    if (Crowded()) {
      const TRoom room = FindRoom(held, now);
      if (room.Held) {
        evicted = std::move(*room.Held);
        room.Held->Fd = -1;
      } else if (room.Seat) {
        GiveWay(*room.Seat);
        gaveWay = true;
      }
    }
    if (!Crowded() || evicted.Fd >= 0) {
      if (!c.WaitsForRoom) ++FByPeer[c.Peer];
      ++FOpen;
    } else {
      c.Fd = -1;
    }
  }
  if (gaveWay && FOnGaveWay) FOnGaveWay();
  // One that is draining has had its answer and no longer sends: it just goes.
  if (evicted.Fd >= 0) Close(evicted, !evicted.Draining);
  std::erase_if(held, [](const TConn &x) { return x.Fd < 0; });
  if (c.Fd >= 0) {
    held.push_back(std::move(c));
  } else {
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    http_listener::Refuse(fd);
  }
}

// When every place is taken, the connection that has ended its last answer and is read
// away makes room first, then the one idle longest between its requests, then, the
// longest connected first, one whose request proves no caller (its head still coming, or
// its body still coming before an upload's envelope has proven the caller, a light call's
// body included, or a newcomer waiting unserved at its address's share) once past its
// grace, so that a crowd of such connections cannot keep others out while an honest
// request has its grace to prove itself. A request whose caller is proven or being
// proven, one that is in whole and waits for or has a worker, and an answer being written
// never make room; but requests in whole and answers end their connections while every
// place is taken, answers within their own time at the rate, so room comes once they are
// done.
THttpListener::TRoom THttpListener::FindRoom(std::vector<TConn> &held, qint64 now) {
  const qint64 grace = qint64(std::max(0, FLimits.GraceSeconds)) * 1000;
  TRoom room;
  // Of the one found: its rank (0 read away, 1 idle between requests, 2 past its grace),
  // then since when it is idle (ranks 0 and 1), then its place in the order of accepting.
  std::tuple<int, qint64, quint64> found{3, 0, 0};
  const auto consider = [&](int rank, qint64 idleSince, quint64 accepted, TConn *c, TSeat *seat) {
    const std::tuple<int, qint64, quint64> key{rank, idleSince, accepted};
    if (key >= found) return;
    found = key;
    room.Held = c;
    room.Seat = seat;
  };
  for (TConn &c : held) {
    if (c.Fd < 0) continue;
    // A newcomer waiting at its address's share is not served: it proves no caller.
    if (c.WaitsForRoom && now >= c.Since + grace) consider(2, 0, c.Accepted, &c, nullptr);
    else if (c.WaitsForRoom) room.Later = http_listener::Earliest(room.Later, c.Since + grace);
    // An answer being read never gives way; the rate ends it if its reader falls behind.
    else if (c.AnswerOut) room.Later = http_listener::Earliest(room.Later, c.Answer.Limit(FLimits));
    else if (c.Draining) consider(0, c.Since, c.Accepted, &c, nullptr);
    else if (c.Served > 0 && c.Buffer.empty()) consider(1, c.Since, c.Accepted, &c, nullptr);
    else if (Ready(c, now) != TReady::Not) continue;  // handed on in a moment
    else if (now >= c.Since + grace) consider(2, 0, c.Accepted, &c, nullptr);
    else room.Later = http_listener::Earliest(room.Later, c.Since + grace);
  }
  for (TSeat &seat : FSeats) {
    if (!seat.Yields) continue;
    if (now >= seat.Since + grace) consider(2, 0, seat.Accepted, nullptr, &seat);
    else room.Later = http_listener::Earliest(room.Later, seat.Since + grace);
  }
  // Those neither held here nor reading a body are requests in whole, waiting for or held
  // by a worker; a worker giving one back wakes the listener, and it looks again besides.
  const auto here = std::count_if(held.begin(), held.end(), [](const TConn &c) { return c.Fd >= 0; });
  if (FOpen.load() > here + static_cast<qsizetype>(FSeats.size()))
    room.Later = http_listener::Earliest(room.Later, now + http_listener::KLookAgainMs);
  return room;
}

void THttpListener::GiveWay(TSeat &seat) {
  seat.Yields = false;
  seat.GaveWay = true;
  if (--FByPeer[seat.Peer] <= 0) FByPeer.erase(seat.Peer);
  --FOpen;
  // Wakes its thread wherever it waits to read.
  ::shutdown(seat.Fd, SHUT_RD);
}

qint64 THttpListener::NewcomersWait(std::vector<TConn> &held, qint64 now) {
  std::lock_guard<std::mutex> guard(FLock);
  if (!Crowded()) return 0;
  const TRoom room = FindRoom(held, now);
  return room.Held || room.Seat ? 0 : room.Later;
}

bool THttpListener::HasRoom(const std::string &peer) const {
  const auto mine = FByPeer.find(peer);
  return FLimits.ConnectionsPerAddress <= 0 || mine == FByPeer.end() || mine->second < FLimits.ConnectionsPerAddress;
}

std::map<std::string, int> THttpListener::SettledByPeer(const std::vector<TConn> &held) const {
  std::map<std::string, int> settled;
  for (const TConn &c : held)
    if (c.Fd >= 0 && !c.WaitsForRoom && !c.AnswerOut) ++settled[c.Peer];
  return settled;
}

void THttpListener::TakeBack(std::vector<TConn> &held) {
  std::lock_guard<std::mutex> guard(FLock);
  for (TConn &c : FBack) held.push_back(std::move(c));
  FBack.clear();
}

void THttpListener::LookAfterPeer(const std::string &peer, std::vector<TConn> &held, qint64 now) {
  TakeBack(held);
  for (TConn &c : held)
    if (c.Fd >= 0 && c.Peer == peer && !Gather(c, now)) Close(c);
  std::erase_if(held, [](const TConn &c) { return c.Fd < 0; });
}

void THttpListener::Work(const TServe &serve) {
  const int workers = std::max(1, FLimits.Workers);
  for (;;) {
    TConn c;
    {
      std::unique_lock<std::mutex> guard(FLock);
      FJobReady.wait(guard, [&] { return FStopping || (!FWhole.empty() && FBusy < workers); });
      if (FStopping) return;
      c = std::move(FWhole.front());
      FWhole.pop_front();
      ++FBusy;
    }
    Handle(std::move(c), true, serve);
  }
}

void THttpListener::Handle(TConn c, bool whole, const TServe &serve, std::optional<TSeatAt> seat) {
  const int workers = std::max(1, FLimits.Workers);
  const int streamers = std::max(1, workers - std::max(0, FLimits.PromptWorkers));
  bool placed = whole;  // holds a worker's place
  bool stopping;
  {
    std::lock_guard<std::mutex> guard(FLock);
    stopping = FStopping;
    if (stopping && placed) --FBusy;
    if (!stopping) FActive.insert(c.Fd);
    if (stopping && seat) FSeats.erase(*seat);
  }
  if (stopping) {
    Close(c);
    return;
  }
  ::fcntl(c.Fd, F_SETFL, ::fcntl(c.Fd, F_GETFL) & ~O_NONBLOCK);
  bool more = false, drain = false, cut = false;
  {
    TConnectionStream stream(c.Fd, c.Peer, c.PeerPort, FLimits, std::move(c.Buffer), whole);
    stream.OnCrowded([this] { return Crowded(); });
    if (seat)
      stream.Seat(&(*seat)->GaveWay, [this, at = &**seat](bool yields) {
        std::lock_guard<std::mutex> guard(FLock);
        if (at->GaveWay) return false;
        at->Yields = yields;
        return true;
      });
    if (!whole)
      stream.OnBodyRead([&] {
        std::unique_lock<std::mutex> guard(FLock);
        FJobReady.wait(guard, [&] { return FStopping || (FBusy < workers && FStreamingBusy < streamers); });
        ++FBusy;
        ++FStreamingBusy;
        placed = true;
      });
    try {
      more = serve(stream, ++c.Served) && stream.Reusable();
    } catch (...) {
      // A failure inside one connection ends that connection only.
    }
    drain = !more && stream.EndsAfterAnswer();
    cut = stream.AnswerCut();
    if (more) c.Buffer = stream.TakeReadAhead();
    c.Answer = stream.Answer();
  }
  // Once its seat is gone, it can give way no more.
  bool gaveWay = false;
  if (seat) {
    std::lock_guard<std::mutex> guard(FLock);
    gaveWay = (*seat)->GaveWay;
    FSeats.erase(*seat);
  }
  if (gaveWay) more = drain = false;
  const auto done = [&] {
    FActive.erase(c.Fd);
    if (placed) --FBusy;
    if (placed && !whole) --FStreamingBusy;
  };
  if (!more && !drain) {
    {
      std::lock_guard<std::mutex> guard(FLock);
      done();
    }
    FJobReady.notify_all();
    if (gaveWay) {
      // It is counted no more; its client is told the service is busy.
      http_listener::Refuse(c.Fd);
      c.Fd = -1;
    } else {
      Close(c, false, cut);
    }
    // A newcomer of its address may be waiting for the room.
    (void)!::write(FWakeFds[1], "x", 1);
    return;
  }
  // The listener gathers the next request, or reads away what the client still sends
  // until it closes, no longer than the stall limit.
  if (drain) c.Buffer.clear();
  ::fcntl(c.Fd, F_SETFL, ::fcntl(c.Fd, F_GETFL) | O_NONBLOCK);
  c.Draining = drain;
  c.Since = c.LastByte = http_listener::SteadyMs();
  c.FirstByte = c.Buffer.empty() ? 0 : c.Since;
  c.HeadEnd = c.Scanned = 0;
  c.BareLineFeed = false;
  c.HeadDone = 0;
  c.PeerDone = false;
  c.AnswerOut = true;  // until it is found taken, below or by the listener
  {
    // Given back in the same step as its client can see the answer end (by the end of the
    // connection's sending side, once the answer has gone out), so that a client that has
    // closed it after its answer finds it where the listener looks for the connections its
    // address has ended.
    std::lock_guard<std::mutex> guard(FLock);
    done();
    AnswerTaken(c, c.Since);
    FBack.push_back(std::move(c));
  }
  FJobReady.notify_all();
  (void)!::write(FWakeFds[1], "x", 1);
}

void THttpListener::Close(TConn &c, bool busy, bool abort) {
  if (c.Fd < 0) return;
  {
    std::lock_guard<std::mutex> guard(FLock);
    if (!c.WaitsForRoom && --FByPeer[c.Peer] <= 0) FByPeer.erase(c.Peer);
    --FOpen;
  }
  if (busy) {
    ::fcntl(c.Fd, F_SETFL, ::fcntl(c.Fd, F_GETFL) & ~O_NONBLOCK);
    http_listener::Refuse(c.Fd);
  } else if (abort) {
    const linger now{1, 0};
    ::setsockopt(c.Fd, SOL_SOCKET, SO_LINGER, &now, sizeof now);
    ::close(c.Fd);
  } else {
    ::shutdown(c.Fd, SHUT_RDWR);
    ::close(c.Fd);
  }
  c.Fd = -1;
}
