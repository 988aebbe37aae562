// zo-service's HTTP side under idle, trickling and crowding clients, seen through raw
// sockets. Clients of other machines are stood in for by other loopback source
// addresses (127.0.0.2 and up), which the system lets a socket bind to.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "service/http_listener.h"
#include "tests/service/contract_fixture.h"

using namespace Qt::StringLiterals;

namespace http_server_test {

// A TCP connection to the service on 127.0.0.1 from a chosen loopback address.
class TRawClient {
public:
  TRawClient(const std::string &source, int port, bool wait = true) {
    FFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | (wait ? 0 : SOCK_NONBLOCK), 0);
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
  // Reads until the service closes the connection (true) or timeoutMs pass (false).
  bool ReadUntilClosed(int timeoutMs, QByteArray &got) const {
    QElapsedTimer t;
    t.start();
    for (;;) {
      const qint64 left = timeoutMs - t.elapsed();
      if (left <= 0) return false;
      pollfd p{FFd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(left)) <= 0) continue;
      char buf[4096];
      const ssize_t n = ::recv(FFd, buf, sizeof buf, 0);
      if (n <= 0) return true;  // closed, or reset
      got.append(buf, n);
    }
  }

private:
  int FFd = -1;
  bool FConnected = false;
};

std::unique_ptr<TBackend> Server(const QStringList &settings) {
  TBackendOptions o;
  o.ServerArguments = settings;
  return std::make_unique<TBackend>(TTransportKind::Loopback, o);
}

const QByteArray KHalfPost =
    "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: text/xml\r\nContent-Length: 1000\r\n\r\n<soap:Env";

// A valid call that gives up after three seconds without an answer.
void QuickCall(const TBackend &b) {
  auto sr = GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(b.Root()), 3000));
  EXPECT_NO_THROW(sr->QueryClientIPCity());
}

}  // namespace http_server_test

using namespace http_server_test;

// Clients that open connections and send half a request neither hold the workers nor
// keep their connections: one address holds only its share, the rest of its
// connections are refused at once, and the held ones end at the stall limit.
TEST(HttpServer, IdleClientsCannotHoldTheService) {
  auto b = Server({u"--workers"_s, u"4"_s, u"--connections-per-address"_s, u"3"_s, u"--idle-seconds"_s, u"3"_s,
                   u"--header-seconds"_s, u"3"_s, u"--body-seconds"_s, u"3"_s});
  std::vector<std::unique_ptr<TRawClient>> idle;
  for (int i = 0; i < 12; ++i) {
    idle.push_back(std::make_unique<TRawClient>("127.0.0.2", b->Port()));
    ASSERT_TRUE(idle.back()->Connected());
    idle.back()->Send(KHalfPost);
  }
  QuickCall(*b);  // another address is served at once
  QElapsedTimer t;
  t.start();
  int refused = 0;
  for (auto &c : idle) {
    QByteArray got;
    if (c->ReadUntilClosed(1000, got)) ++refused;
  }
  EXPECT_EQ(refused, 9);
  for (auto &c : idle) {
    QByteArray got;
    EXPECT_TRUE(c->ReadUntilClosed(8000, got)) << "a held connection outlived the stall limit";
  }
  QuickCall(*b);
}

// A client that sends its headers a byte at a time never stalls, but the header
// deadline ends it.
TEST(HttpServer, ATricklingClientIsCutOffAtTheHeaderDeadline) {
  auto b = Server({u"--header-seconds"_s, u"2"_s, u"--idle-seconds"_s, u"3"_s});
  TRawClient c("127.0.0.2", b->Port());
  ASSERT_TRUE(c.Connected());
  QElapsedTimer t;
  t.start();
  const QByteArray request = "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + QByteArray(200, 'a');
  bool cut = false;
  for (char ch : request) {
    if (!c.Send(QByteArray(1, ch))) {
      cut = true;
      break;
    }
    QByteArray got;
    if (c.ReadUntilClosed(250, got)) {
      cut = true;
      break;
    }
    if (t.elapsed() > 10000) break;
  }
  EXPECT_TRUE(cut);
  EXPECT_LT(t.elapsed(), 8000);
}

// The deadlines bound how long a client takes to ask, not how long the service takes to
// answer: an answer written after the body deadline (a slow call) still goes out, while
// reading stays bound by it.
TEST(HttpServer, AnAnswerAfterTheRequestDeadlineStillGoesOut) {
  int pair[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
  THttpLimits limits;
  limits.HeaderSeconds = 1;
  limits.BodySeconds = 1;
  limits.IdleSeconds = 5;
  {
    TConnectionStream s(pair[0], "peer", 0, limits);
    ASSERT_EQ(::send(pair[1], "P", 1, MSG_NOSIGNAL), 1);
    ASSERT_TRUE(s.BeginRequest());
    s.HeadersRead();
    std::this_thread::sleep_for(std::chrono::milliseconds(1300));  // the call outlasts the body deadline
    EXPECT_FALSE(s.is_readable()) << "reading the request is past its deadline";
    EXPECT_TRUE(s.is_writable());
    EXPECT_EQ(s.write("answer", 6), 6);
  }
  char got[8] = {};
  EXPECT_EQ(::recv(pair[1], got, sizeof got, MSG_DONTWAIT), 6);
  ::close(pair[0]);
  ::close(pair[1]);
}

// While the service takes no connection, the system holds a staff room's worth of them,
// and once it runs again, fifty clients asking at once are all answered.
TEST(HttpServer, ACrowdConnectingAtOnceIsHeldAndAnswered) {
  auto b = Server({});
  const pid_t pid = static_cast<pid_t>(b->ServerPid());
  ASSERT_GT(pid, 0);
  {
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    struct TResume {
      pid_t Pid;
      ~TResume() { ::kill(Pid, SIGCONT); }
    } resume{pid};
    std::vector<std::unique_ptr<TRawClient>> crowd;
    for (int i = 0; i < 200; ++i) crowd.push_back(std::make_unique<TRawClient>("127.0.0.1", b->Port(), false));
    int held = 0;
    for (auto &c : crowd)
      if (c->Established(held == 0 ? 2000 : 50)) ++held;
    EXPECT_GE(held, 128);
  }
  std::atomic<int> answered{0};
  for (int round = 0; round < 3; ++round) {
    std::vector<std::thread> clients;
    for (int i = 0; i < 50; ++i)
      clients.emplace_back([&, i] {
        TRawClient c("127.0.0." + std::to_string(10 + i), b->Port());
        QByteArray got;
        if (c.Connected() && c.Send("GET /wsdl/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n") &&
            c.ReadUntilClosed(20000, got) && got.startsWith("HTTP/1.1 200"))
          ++answered;
      });
    for (std::thread &t : clients) t.join();
  }
  EXPECT_EQ(answered, 150);
}
