// zo-service's HTTP side under idle, trickling, crowding and slowly reading clients,
// requests shaped to cost memory or framed in doubt, and crowds of calls carrying task
// payloads, seen through raw sockets (raw_http.h).
#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

#include "model/task_payload.h"
#include "service/http_listener.h"
#include "service/http_server.h"
#include "service/isr_contract.h"
#include "service/service_store.h"
#include "service/soap_message.h"
#include "shell/service_client.h"
#include "tests/service/raw_http.h"

using namespace Qt::StringLiterals;
using namespace raw_http;

namespace http_server_test {

// Whether every thread of process pid is stopped ('T' in its stat, after the name that
// may itself hold spaces and parentheses).
bool EveryThreadStopped(pid_t pid) {
  const QString tasks = u"/proc/%1/task"_s.arg(pid);
  const QStringList ids = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
  if (ids.isEmpty()) return false;
  for (const QString &id : ids) {
    QFile f(tasks + u'/' + id + u"/stat"_s);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray stat = f.readAll();
    const qsizetype nameEnds = stat.lastIndexOf(')');
    if (nameEnds < 0 || stat.mid(nameEnds + 2, 1) != "T") return false;
  }
  return true;
}

// Holds zo-service's process still, as a busy machine may, until it goes out of scope:
// what comes meanwhile waits in the system, and the service finds it all at its next look.
// A stop signal takes each thread at its own next step, so the hold begins only once every
// thread has stopped: until then one of them may still take what comes.
class THeldStill {
public:
  explicit THeldStill(const TBackend &b) : FPid(static_cast<pid_t>(b.ServerPid())) {
    FHeld = FPid > 0 && ::kill(FPid, SIGSTOP) == 0;
    if (FHeld && !WaitUntil([this] { return EveryThreadStopped(FPid); }, 30000, "every service thread stopped")) {
      ::kill(FPid, SIGCONT);
      FHeld = false;
    }
  }
  ~THeldStill() {
    if (FHeld) ::kill(FPid, SIGCONT);
  }
  THeldStill(const THeldStill &) = delete;
  THeldStill &operator=(const THeldStill &) = delete;
  bool Held() const { return FHeld; }

private:
  pid_t FPid;
  bool FHeld = false;
};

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
    if (c->ReadUntilClosed(1000, got) && got.startsWith("HTTP/1.1 503")) ++refused;
  }
  EXPECT_EQ(refused, 9);
  for (auto &c : idle) {
    QByteArray got;
    EXPECT_TRUE(c->ReadUntilClosed(8000, got)) << "a held connection outlived the stall limit";
  }
  QuickCall(*b);
}

// A caller that makes its calls one after another, each on a new connection it closes
// once its answer is in, as the program's client does, is never told the service is busy,
// however little room its address has and however many other connections the listener
// looks after meanwhile: a connection its client has closed stops counting at once.
// Connections the address keeps open still count.
TEST(HttpServer, ConnectionsTheirClientsClosedStopCountingAtOnce) {
  constexpr int KShare = 1;
  auto b = Server({u"--connections-per-address"_s, QString::number(KShare), u"--connections"_s, u"1024"_s,
                   u"--idle-seconds"_s, u"60"_s, u"--header-seconds"_s, u"60"_s});
  // Other addresses keep the listener busy: connections held idle, and callers asking.
  std::vector<std::unique_ptr<TRawClient>> idle;
  for (int i = 0; i < 200; ++i) {
    idle.push_back(std::make_unique<TRawClient>(
        "127.0." + std::to_string(1 + i / KShare / 200) + "." + std::to_string(1 + i / KShare % 200), b->Port()));
    ASSERT_TRUE(idle.back()->Connected());
  }
  std::atomic<bool> stop{false};
  std::vector<std::thread> crowd;
  for (int i = 0; i < 2; ++i)
    crowd.emplace_back([&, i] {
      while (!stop) {
        TRawClient c("127.0.9." + std::to_string(1 + i), b->Port());
        QByteArray got;
        const TCall call = IpCityCall();
        if (c.Connected() && c.Send(call.Head + LengthHeader(call.Body.size()) + "\r\n" + call.Body))
          c.ReadUntilClosed(3000, got);
      }
    });
  struct TCase {
    const char *What;
    bool Close;  // the call asks the service to close the connection after its answer
  };
  for (const TCase &k : {TCase{"kept alive, closed by the client", false}, TCase{"closed by the service", true}}) {
    SCOPED_TRACE(k.What);
    const TCall call = IpCityCall({}, k.Close);
    const QByteArray request = call.Head + LengthHeader(call.Body.size()) + "\r\n" + call.Body;
    std::map<std::string, int> answers;
    for (int i = 0; i < 100; ++i) {
      TRawClient c("127.0.0.2", b->Port());
      QByteArray got;
      if (!c.Connected() || !c.Send(request)) {
        ++answers["(not sent)"];
        continue;
      }
      if (k.Close) c.ReadUntilClosed(5000, got);
      else got = ReadAnswer(c, 5000);
      ++answers[StatusLine(got).toStdString()];
    }
    EXPECT_EQ(answers, (std::map<std::string, int>{{"HTTP/1.1 200 OK", 100}}));
  }
  stop = true;
  for (std::thread &t : crowd) t.join();
  const TCall call = IpCityCall();
  const QByteArray request = call.Head + LengthHeader(call.Body.size()) + "\r\n" + call.Body;
  // A client waiting for "100 Continue" hears it from the thread that reads its body.
  const QByteArray continues = "Expect: 100-continue\r\n";
  // A newcomer that comes while the address's share is in a worker's hands waits for it:
  // the body on its way arrives, its call is answered and its client goes, and the
  // newcomer is served.
  {
    auto first = std::make_unique<TRawClient>("127.0.0.2", b->Port());
    ASSERT_TRUE(first->Send(call.Head + continues + LengthHeader(call.Body.size()) + "\r\n"));
    ASSERT_EQ(first->ReadHead(10000), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(first->Send(call.Body.left(call.Body.size() - 10)));
    TRawClient next("127.0.0.2", b->Port());
    ASSERT_TRUE(next.Send(request));
    ASSERT_TRUE(WaitUntil([&] { return next.ServiceHasRead(); }, 10000, "the newcomer taken in"));
    ASSERT_TRUE(first->Send(call.Body.right(10)));
    QByteArray got;
    EXPECT_TRUE(first->ReadUntilClosed(30000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
    first.reset();
    got.clear();
    EXPECT_TRUE(next.ReadUntilClosed(30000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  }
  // The same while the address's share is an answer being read: its client takes
  // nothing, and the rate ends it; meanwhile the newcomer waits, unserved.
  {
    TRawClient reading("127.0.0.2", b->Port(), true, 2048);
    ASSERT_TRUE(reading.Send(KWsdlGet + "\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return reading.ServiceUnsent() != 0; }, 10000, "the answer backing up"));
    TRawClient next("127.0.0.2", b->Port());
    ASSERT_TRUE(next.Send(request));
    QByteArray got;
    EXPECT_TRUE(next.ReadUntilClosed(30000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
    if (StatusLine(got) == "HTTP/1.1 200 OK") {
      EXPECT_LT(reading.ServiceUnsent(), 0) << "the newcomer was served past its address's share";
    }
  }
  // And when the newcomer came while the share's body was on its way, and its answer, which
  // its client then takes nothing of, goes out after: the rate's end of it makes the room.
  {
    AddUser(*b, u"chen"_s, u"口令"_s);
    StoreTask(*b, u"chen"_s, u"小"_s, RandomBytes(24 * 1024));
    const QByteArray load = LoadRequest(u"chen"_s, u"小"_s);
    const qsizetype loadHead = load.indexOf("\r\n\r\n") + 2;
    TRawClient loading("127.0.0.2", b->Port(), true, 2048);
    ASSERT_TRUE(loading.Send(load.left(loadHead) + continues + "\r\n"));
    ASSERT_EQ(loading.ReadHead(10000), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(loading.Send(load.mid(loadHead + 2, 10)));
    TRawClient next("127.0.0.2", b->Port());
    ASSERT_TRUE(next.Send(request));
    ASSERT_TRUE(WaitUntil([&] { return next.ServiceHasRead(); }, 10000, "the newcomer taken in"));
    ASSERT_TRUE(loading.Send(load.mid(loadHead + 12)));
    QByteArray got;
    EXPECT_TRUE(next.ReadUntilClosed(30000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
    if (StatusLine(got) == "HTTP/1.1 200 OK") {
      EXPECT_LT(loading.ServiceUnsent(), 0) << "the newcomer was served past its address's share";
    }
  }
  // Connections the address keeps open fill its share, whether the listener holds them
  // (kept alive after their answers) or a worker does (a body on its way): a newcomer is
  // refused, unserved, even though it sent its request whole.
  const TCall kept = IpCityCall({}, false);
  const QByteArray keptAlive = kept.Head + LengthHeader(kept.Body.size()) + "\r\n" + kept.Body;
  const QByteArray bodyOnItsWay = call.Head + continues + LengthHeader(100000) + "\r\n";
  for (const bool alive : {true, false}) {
    const QByteArray &first = alive ? keptAlive : bodyOnItsWay;
    SCOPED_TRACE(alive ? "kept alive" : "a body on its way");
    std::vector<std::unique_ptr<TRawClient>> open;
    for (int i = 0; i < KShare; ++i) {
      open.push_back(std::make_unique<TRawClient>("127.0.0.2", b->Port()));
      ASSERT_TRUE(open.back()->Send(first));
      if (alive) {
        ASSERT_EQ(StatusLine(ReadAnswer(*open.back(), 5000)), "HTTP/1.1 200 OK");
      } else {
        ASSERT_EQ(open.back()->ReadHead(10000), "HTTP/1.1 100 Continue\r\n\r\n");
        ASSERT_TRUE(open.back()->Send(call.Body));
      }
    }
    TRawClient past("127.0.0.2", b->Port());
    ASSERT_TRUE(past.Send(request));
    QByteArray got;
    EXPECT_TRUE(past.ReadUntilClosed(30000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 503 Service Unavailable");
  }
}

// A newcomer of an address at its share, while a worker holds one of its connections,
// waits for room unserved and uncounted, and is refused when none comes: refusing it
// leaves the address's count as it was, so that newcomer after newcomer is refused while
// the address's connections stay.
TEST(HttpServer, NewcomersRefusedAfterTheirWaitLeaveTheAddressCountAsItWas) {
  // A newcomer waits no longer than its head may take.
  auto b = Server({u"--connections-per-address"_s, u"2"_s, u"--min-bytes-per-second"_s, u"0"_s, u"--idle-seconds"_s,
                   u"60"_s, u"--body-seconds"_s, u"60"_s, u"--header-seconds"_s, u"2"_s});
  const TCall call = IpCityCall();
  // A body on its way, read by a thread of its own (which tells its client to go on), and
  // an idle connection.
  TRawClient streamed("127.0.0.2", b->Port());
  ASSERT_TRUE(streamed.Send(call.Head + "Expect: 100-continue\r\n" + LengthHeader(100000) + "\r\n"));
  ASSERT_EQ(streamed.ReadHead(10000), "HTTP/1.1 100 Continue\r\n\r\n");
  ASSERT_TRUE(streamed.Send(call.Body));
  TRawClient idle("127.0.0.2", b->Port());
  ASSERT_TRUE(idle.Connected());
  const QByteArray request = call.Head + LengthHeader(call.Body.size()) + "\r\n" + call.Body;
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    TRawClient newcomer("127.0.0.2", b->Port());
    QByteArray got;
    ASSERT_TRUE(newcomer.Send(request));
    EXPECT_TRUE(newcomer.ReadUntilClosed(10000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 503 Service Unavailable");
  }
  QuickCall(*b);
}

// Slow heads and bodies from several addresses neither hold the service nor keep their
// connections: a head or body sent a byte at a time ends once the grace is past, and
// while bodies that keep the minimum rate go on, a caller who sends its request
// promptly is answered at once.
TEST(HttpServer, SlowHeadsAndBodiesCannotHoldTheService) {
  // Deadlines far off: while the test runs, only the rate ends a slow head or body.
  auto b = Server({u"--workers"_s, u"4"_s, u"--prompt-workers"_s, u"2"_s, u"--grace-seconds"_s, u"1"_s,
                   u"--min-bytes-per-second"_s, u"1024"_s, u"--header-seconds"_s, u"600"_s, u"--body-seconds"_s,
                   u"600"_s});
  const TCall call = IpCityCall();
  const QByteArray slowHead = "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  // At the rate kept, far more than the test lasts.
  const QByteArray largeBody = call.Head + LengthHeader(400000) + "\r\n";
  constexpr int KClients = 32;
  std::atomic<bool> stop{false};
  std::atomic<int> headsCut{0}, keptCut{0};
  std::vector<std::atomic<int>> cuts(KClients);
  std::vector<std::thread> clients;
  const auto isHead = [](int n) { return n % 4 < 2; };
  for (int n = 0; n < KClients; ++n)
    clients.emplace_back([&, n] {
      const std::string from = "127.0.0." + std::to_string(20 + n / 8);
      const bool head = isHead(n), keepsRate = n % 4 == 3;
      while (!stop) {
        TRawClient c(from, b->Port());
        if (!c.Connected() || !c.Send(head ? slowHead : largeBody)) {
          std::this_thread::sleep_for(std::chrono::milliseconds(50));
          continue;
        }
        bool cut = false;
        while (!stop && !cut) {
          QByteArray got;
          cut = c.ReadUntilClosed(keepsRate ? 100 : 500, got) || !c.Send(QByteArray(keepsRate ? 200 : 1, 'a'));
        }
        cuts[n] += cut;
        if (head) headsCut += cut;
        if (keepsRate) keptCut += cut;
      }
    });
  const auto headsEachCut = [&](int times) {
    for (int n = 0; n < KClients; ++n)
      if (isHead(n) && cuts[n] < times) return false;
    return true;
  };
  // Calls sent whole, each once every slow head has been cut once more: answered while
  // the bodies that keep the rate are still being sent.
  const auto sr = GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(b->Root()), 30000));
  for (int i = 1; i <= 4; ++i) {
    SCOPED_TRACE(i);
    if (!WaitUntil([&] { return headsEachCut(i); }, 60000, "every head sent a byte at a time cut by the rate")) break;
    EXPECT_NO_THROW(sr->QueryClientIPCity());
    EXPECT_EQ(keptCut, 0) << "a body that keeps the rate was cut";
  }
  stop = true;
  for (std::thread &t : clients) t.join();
  EXPECT_GT(headsCut, 8);
}

namespace http_server_test {

// A connection from an address of its own, n-th of a crowd.
std::string CrowdAddress(int n) { return "127.0." + std::to_string(20 + n / 200) + "." + std::to_string(1 + n % 200); }

// Settings under which nothing but making room for a newcomer ends a request on its way.
QStringList Unhurried(const QString &graceSeconds) {
  return {u"--connections"_s, u"16"_s, u"--grace-seconds"_s, graceSeconds, u"--min-bytes-per-second"_s, u"0"_s,
          u"--header-seconds"_s, u"600"_s, u"--body-seconds"_s, u"600"_s, u"--answer-seconds"_s, u"600"_s,
          u"--idle-seconds"_s, u"600"_s};
}

// A request's head sent as a client that waits for "100 Continue" sends it: the service
// reads its body on a thread of its own.
void AwaitContinue(const TRawClient &c, const QByteArray &head) {
  ASSERT_TRUE(c.Send(head));
  ASSERT_EQ(StatusLine(c.ReadHead(60000)), "HTTP/1.1 100 Continue");
}

const QByteArray KExpect = "Expect: 100-continue\r\n";

// A call answered on a connection that is then kept for the next.
void CallKeptAlive(const TRawClient &c) {
  const TCall call = IpCityCall({}, false);
  ASSERT_TRUE(c.Send(call.Head + LengthHeader(call.Body.size()) + "\r\n" + call.Body));
  const QByteArray answer = ReadAnswer(c, 60000);
  ASSERT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
  ASSERT_FALSE(Closes(answer));
}

// Connections from n addresses of their own, each with a head on its way.
void SendHeads(const TBackend &b, int n, std::vector<std::unique_ptr<TRawClient>> &heads) {
  for (int i = 0; i < n; ++i) {
    heads.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b.Port()));
    ASSERT_TRUE(heads.back()->Send(KWsdlGet));
  }
}

// A newcomer's request reaches the service, which meanwhile goes round twice, reading a
// held head's next lines.
void DeliverWhileTheListenerGoesRound(const TRawClient &newcomer, const TRawClient &head) {
  ASSERT_TRUE(newcomer.Send(KWsdlGet + "Connection: close\r\n\r\n"));
  ASSERT_TRUE(WaitUntil([&] { return newcomer.Delivered(); }, 60000, "the newcomer's request delivered"));
  for (int round = 0; round < 2; ++round) {
    ASSERT_TRUE(head.Send("X-Round: 1\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return head.ServiceHasRead(); }, 60000, "a held head's line read"));
  }
}

// The processor time zo-service's listener, which runs on its first thread, has taken, in
// milliseconds.
qint64 ListenerCpuMs(qint64 pid) {
  QFile f(u"/proc/%1/task/%1/stat"_s.arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  const QByteArray stat = f.readAll();
  // Past the name in brackets: the state, then ten fields, then user and system time.
  const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
  if (fields.size() < 13) return -1;
  return (fields[11].toLongLong() + fields[12].toLongLong()) * 1000 / ::sysconf(_SC_CLK_TCK);
}

// The threads zo-service runs; -1 when its status cannot be read.
int ServiceThreads(qint64 pid) {
  QFile f(u"/proc/%1/status"_s.arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return -1;
  for (const QByteArray &line : f.readAll().split('\n'))
    if (line.startsWith("Threads:")) return line.mid(8).trimmed().toInt();
  return -1;
}

}  // namespace http_server_test

using namespace http_server_test;

// One caller without an account, keeping more connections open than the service holds,
// each from an address of its own and reopened as soon as the service ends it, sends on
// each a head that never ends or an upload whose envelope never ends: another user's
// task lists, saves and loads are all answered, as the crowd's requests, none of which
// proves its caller, give way past their grace.
TEST(HttpServer, ACrowdOfRequestsProvingNoCallerKeepsNoUserOut) {
  auto b = Server(Unhurried(u"2"_s));
  AddUser(*b, u"chen"_s, u"口令"_s);
  const QByteArray saved = RemarkPayload(110000), loaded = RandomBytes(2 * 1024 * 1024);
  StoreTask(*b, u"chen"_s, u"存"_s, SmallSchoolPayload());
  StoreTask(*b, u"chen"_s, u"大"_s, loaded);
  ASSERT_EQ(b->Sr()->QueryInstInfos(u"chen"_s, u"口令"_s, {}).size(), 2u);
  std::atomic<bool> stop{false};
  std::atomic<int> next{0}, gaveWay{0};
  std::vector<std::thread> crowd;
  for (int i = 0; i < 40; ++i)
    crowd.emplace_back([&, i] {
      while (!stop) {
        const int n = next++;
        TRawClient c(CrowdAddress(n), b->Port());
        const TUploadFrame upload = UploadFrame(u"SaveInst"_s, u"x%1"_s.arg(n), u"guess"_s, u"任务"_s);
        const QByteArray head = i % 2 ? upload.Head(4000000) : "POST /soap/ISr HTTP/1.1\r\nX-Pad: ";
        const QByteArray trickle = i % 2 ? upload.Start : QByteArray(100000, 'a');
        if (!c.Connected() || !c.Send(head)) continue;
        QByteArray got;
        for (qsizetype at = 0; !stop && at < trickle.size() && c.Send(trickle.mid(at, 1)); ++at)
          if (c.ReadUntilClosed(50, got)) break;
        if (got.startsWith("HTTP/1.1 503")) ++gaveWay;
      }
    });
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    QString answer;
    EXPECT_NO_THROW(EXPECT_EQ(b->Sr()->QueryInstInfos(u"chen"_s, u"口令"_s, {}).size(), 2u));
    EXPECT_NO_THROW(EXPECT_TRUE(b->Sr()->SaveInst(u"chen"_s, u"口令"_s, {}, u"存"_s, saved, answer))
                    << answer.toStdString());
    QByteArray payload;
    EXPECT_NO_THROW(EXPECT_TRUE(b->Sr()->LoadInst(u"chen"_s, u"口令"_s, {}, u"大"_s, u"打开任务"_s, payload)));
    EXPECT_EQ(payload, loaded);
  }
  stop = true;
  for (std::thread &t : crowd) t.join();
  EXPECT_GT(gaveWay, 0) << "the crowd never filled the service";
}

// When every place is taken, the longest connected of the connections whose requests
// prove no caller gives way once past its grace, whether the listener holds it (a head on
// its way, or a newcomer waiting at its address's share) or a thread of its own reads its
// body (an upload that turns out to be no multipart, or a light call's). An upload whose
// caller is proven, and an answer being read, though connected before them, never give
// way, and go on to their ends.
TEST(HttpServer, WhenFullTheLongestConnectedRequestProvingNoCallerGivesWay) {
  // Without a grace, every one of them may give way at once: the order alone decides.
  auto b = Server(Unhurried(u"0"_s) << u"--connections-per-address"_s << u"1"_s);
  AddUser(*b, u"chen"_s, u"口令"_s);
  // More than the socket buffers take: its answer is still being written at the end.
  const QByteArray stored = RandomBytes(16 * 1024 * 1024);
  StoreTask(*b, u"chen"_s, u"大"_s, stored);
  // Connected in this order, so that each, should it give way, would before the next.
  const TUploadFrame upload = UploadFrame(u"NewInst"_s, u"chen"_s, u"口令"_s, u"新"_s);
  TRawClient proven("127.0.0.20", b->Port());
  ASSERT_TRUE(proven.Send(upload.Head(400000) + upload.Start + QByteArray(200000, '\0')));
  // Read past what the listener gathers with a head and past its first 64 KiB: its
  // envelope proved its caller.
  ASSERT_TRUE(WaitUntil([&] { return proven.ServiceHasRead(); }, 60000, "the upload's first bytes read"));
  TRawClient answering("127.0.0.21", b->Port(), true, 4096);
  const QByteArray load = LoadRequest(u"chen"_s, u"大"_s);
  const qsizetype loadHead = load.indexOf("\r\n\r\n") + 2;
  AwaitContinue(answering, load.left(loadHead) + KExpect + "\r\n");
  ASSERT_TRUE(answering.Send(load.mid(loadHead + 2)));
  ASSERT_EQ(StatusLine(answering.ReadHead(60000)), "HTTP/1.1 200 OK");
  // Its envelope is judged from the head: it can prove no caller.
  TRawClient plain("127.0.0.22", b->Port());
  AwaitContinue(plain, SoapHead("SaveInst") + LengthHeader(100000) + KExpect + "\r\n");
  ASSERT_TRUE(plain.Send(upload.Start.left(1024)));
  ASSERT_TRUE(WaitUntil([&] { return plain.ServiceHasRead(); }, 60000, "the plain upload judged and read"));
  // Connected one right after the other, as a crowd's are, so that the listener takes
  // them within one moment: still the first connected gives way first.
  const TCall call = IpCityCall();
  TRawClient light("127.0.0.23", b->Port());
  TRawClient waiting("127.0.0.21", b->Port());
  AwaitContinue(light, call.Head + LengthHeader(100000) + KExpect + "\r\n");
  ASSERT_TRUE(light.Send(call.Body));
  // Its address's one place holds the answer being read: it waits for room, unserved.
  ASSERT_TRUE(waiting.Send(KWsdlGet));
  ASSERT_TRUE(WaitUntil([&] { return waiting.ServiceHasRead(); }, 60000, "the waiting newcomer's head read"));
  std::vector<std::unique_ptr<TRawClient>> heads;
  for (int i = 0; i < 11; ++i) {
    heads.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b->Port()));
    ASSERT_TRUE(heads.back()->Send(KWsdlGet));
  }
  // Each newcomer keeps its place, with a head on its way, so that the next needs another.
  std::vector<std::unique_ptr<TRawClient>> newcomers;
  for (const TRawClient *gives : {&plain, &light, &waiting, heads[0].get()}) {
    newcomers.push_back(std::make_unique<TRawClient>(CrowdAddress(100 + newcomers.size()), b->Port()));
    ASSERT_TRUE(newcomers.back()->Send(KWsdlGet));
    QByteArray got;
    EXPECT_TRUE(gives->ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 503 Service Unavailable");
  }
  heads.erase(heads.begin());
  for (auto &n : newcomers) heads.push_back(std::move(n));
  QByteArray got;
  ASSERT_TRUE(proven.Send(QByteArray(200000, '\0') + upload.End));
  EXPECT_TRUE(proven.ReadUntilClosed(60000, got));
  // The operation's own answer: the body came whole (its zeros are no task).
  EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  EXPECT_TRUE(got.contains("NewInstResponse")) << got.left(600).toStdString();
  got.clear();
  EXPECT_TRUE(answering.ReadUntilClosed(60000, got));
  EXPECT_GT(got.size(), stored.size()) << "the answer was cut";
  for (size_t i = 0; i < heads.size(); ++i) {
    SCOPED_TRACE(i);
    got.clear();
    ASSERT_TRUE(heads[i]->Send("Connection: close\r\n\r\n"));
    EXPECT_TRUE(heads[i]->ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK") << "a request on its way gave way";
  }
}

// A connection whose body waits for room in the budget, and which then gives way to a
// newcomer, goes at once: its socket closed and its thread ended, however long its wait
// for room might have lasted.
TEST(HttpServer, AConnectionThatGivesWayWhileItsBodyWaitsForRoomGoesAtOnce) {
  // The bodies of callers not proven hold 256 KiB together, which one light body of
  // 250,000 bytes fills past its first part; another would wait ten minutes for room.
  auto b = Server(Unhurried(u"0"_s) << u"--max-payload"_s << u"1024"_s << u"--body-bytes"_s << u"1024"_s
                                    << u"--light-body-bytes"_s << QString::number(256 * 1024)
                                    << u"--payload-wait-seconds"_s << u"600"_s);
  const TCall call = IpCityCall();
  const QByteArray head = call.Head + KExpect + LengthHeader(250000) + "\r\n";
  // Once it serves, its workers all run.
  ASSERT_EQ(StatusLine(Exchange(b->Port(), KWsdlGet + "Connection: close\r\n\r\n")), "HTTP/1.1 200 OK");
  const int threads = ServiceThreads(b->ServerPid());
  ASSERT_GT(threads, 0);
  // Connected first, so that it is the first to give way. A body holds room for a step
  // more than it has received once it passes its first part: this one stops short of it.
  TRawClient waiting("127.0.0.20", b->Port());
  AwaitContinue(waiting, head);
  ASSERT_TRUE(waiting.Send(call.Body + QByteArray(30000, ' ')));
  ASSERT_TRUE(WaitUntil([&] { return waiting.ServiceHasRead(); }, 60000, "the first part read"));
  TRawClient holding("127.0.0.21", b->Port());
  AwaitContinue(holding, head);
  ASSERT_TRUE(holding.Send(call.Body + QByteArray(200000, ' ')));
  ASSERT_TRUE(WaitUntil([&] { return holding.ServiceHasRead(); }, 60000, "the holding body read"));
  // Past its first part, the waiting body finds no room.
  ASSERT_TRUE(waiting.Send(QByteArray(40000, ' ')));
  ASSERT_TRUE(WaitUntil([&] { return waiting.Delivered() && waiting.ServiceUnread() > 0; }, 60000,
                        "the waiting body held up"));
  EXPECT_EQ(ServiceThreads(b->ServerPid()), threads + 2);
  std::vector<std::unique_ptr<TRawClient>> heads;
  ASSERT_NO_FATAL_FAILURE(SendHeads(*b, 14, heads));
  TRawClient newcomer("127.0.0.90", b->Port());
  ASSERT_TRUE(newcomer.Send(KWsdlGet + "Connection: close\r\n\r\n"));
  QByteArray got;
  EXPECT_TRUE(waiting.ReadUntilClosed(60000, got)) << "the connection that gave way was not closed";
  EXPECT_EQ(StatusLine(got), "HTTP/1.1 503 Service Unavailable");
  EXPECT_TRUE(WaitUntil([&] { return ServiceThreads(b->ServerPid()) == threads + 1; }, 60000,
                        "the thread of the connection that gave way ended"));
  got.clear();
  EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
  EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
}

// A connection idle between its requests gives way at once; while every other connection
// held carries a request within its grace, whether the listener holds it or a thread of
// its own reads its body, a newcomer waits, neither read, served nor refused, until one
// ends, and no request within its grace gives way. Requests in whole, waiting for or
// holding a worker, give way to none either, but end their connections once answered: a
// newcomer waits for them too. When every place holds an upload whose caller is proven,
// none can come soon, and the newcomer is told the service is busy at once.
TEST(HttpServer, WhenFullNewcomersWaitForRoomOrAreRefusedWhenNoneCanComeSoon) {
  {
    SCOPED_TRACE("requests within their grace");
    auto b = Server(Unhurried(u"3600"_s));
    // Kept while there is room.
    TRawClient kept("127.0.0.80", b->Port());
    ASSERT_NO_FATAL_FAILURE(CallKeptAlive(kept));
    std::vector<std::unique_ptr<TRawClient>> heads;
    ASSERT_NO_FATAL_FAILURE(SendHeads(*b, 15, heads));
    // The first newcomer takes the kept one's place, and keeps it with a head on its way.
    heads.push_back(std::make_unique<TRawClient>("127.0.0.81", b->Port()));
    ASSERT_TRUE(heads.back()->Send(KWsdlGet));
    QByteArray gone;
    EXPECT_TRUE(kept.ReadUntilClosed(60000, gone));
    EXPECT_EQ(StatusLine(gone), "HTTP/1.1 503 Service Unavailable");
    // The listener leaves the newcomer's request where it came.
    TRawClient newcomer("127.0.0.90", b->Port());
    ASSERT_NO_FATAL_FAILURE(DeliverWhileTheListenerGoesRound(newcomer, *heads[0]));
    EXPECT_FALSE(newcomer.ServiceHasRead()) << "the newcomer was taken in past the places";
    for (size_t i = 0; i < heads.size(); ++i) {
      SCOPED_TRACE(i);
      QByteArray got;
      ASSERT_TRUE(heads[i]->Send("Connection: close\r\n\r\n"));
      EXPECT_TRUE(heads[i]->ReadUntilClosed(60000, got));
      EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK") << "a request within its grace gave way";
    }
    QByteArray got;
    EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  }
  {
    SCOPED_TRACE("a kept connection's next head within its grace");
    // The grace of a kept connection's next request counts from when it could begin.
    auto b = Server(Unhurried(u"5"_s));
    TRawClient kept("127.0.0.80", b->Port());
    ASSERT_TRUE(kept.Connected());
    // Connected for longer than the grace before it asks at all.
    std::this_thread::sleep_for(std::chrono::milliseconds(5500));
    ASSERT_NO_FATAL_FAILURE(CallKeptAlive(kept));
    // Its next head comes in two writes, the table filling between them.
    ASSERT_TRUE(kept.Send("GET /wsdl/ISr HTTP/1.1\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return kept.ServiceHasRead(); }, 60000, "the first part of the next head read"));
    std::vector<std::unique_ptr<TRawClient>> heads;
    ASSERT_NO_FATAL_FAILURE(SendHeads(*b, 15, heads));
    TRawClient newcomer("127.0.0.90", b->Port());
    ASSERT_NO_FATAL_FAILURE(DeliverWhileTheListenerGoesRound(newcomer, *heads[0]));
    ASSERT_TRUE(kept.Send("Host: 127.0.0.1\r\nConnection: close\r\n\r\n"));
    QByteArray got;
    EXPECT_TRUE(kept.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK") << "the kept connection gave way within its next request's grace";
    got.clear();
    EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  }
  {
    SCOPED_TRACE("a newcomer waiting at its address's share within its grace");
    auto b = Server(Unhurried(u"8"_s) << u"--connections-per-address"_s << u"1"_s);
    // The address's one place: a body on its way, read by a thread of its own.
    const TCall call = IpCityCall();
    TRawClient share("127.0.0.70", b->Port());
    AwaitContinue(share, call.Head + KExpect + LengthHeader(100000) + "\r\n");
    ASSERT_TRUE(share.Send(call.Body));
    TRawClient waiting("127.0.0.70", b->Port());
    ASSERT_TRUE(waiting.Send(KWsdlGet + "Connection: close\r\n\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return waiting.ServiceHasRead(); }, 60000, "the waiting newcomer's head read"));
    std::vector<std::unique_ptr<TRawClient>> heads;
    ASSERT_NO_FATAL_FAILURE(SendHeads(*b, 14, heads));
    // Every place taken, every one within its grace: the next newcomer waits, and the one
    // waiting at its share keeps its place.
    TRawClient newcomer("127.0.0.90", b->Port());
    ASSERT_NO_FATAL_FAILURE(DeliverWhileTheListenerGoesRound(newcomer, *heads[0]));
    EXPECT_TRUE(waiting.Quiet()) << "the newcomer waiting at its share gave way within its grace";
    EXPECT_TRUE(newcomer.Quiet()) << "the newcomer was answered while every place was within its grace";
    // Past the grace the longest connected, the body on its way, gives way: the newcomer and
    // the one that waited at the share are both served.
    QByteArray got;
    EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
    got.clear();
    EXPECT_TRUE(share.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 503 Service Unavailable");
    got.clear();
    EXPECT_TRUE(waiting.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  }
  {
    SCOPED_TRACE("light bodies within their grace");
    auto b = Server(Unhurried(u"2"_s));
    const TCall call = IpCityCall();
    std::vector<std::unique_ptr<TRawClient>> bodies;
    for (int i = 0; i < 16; ++i) {
      bodies.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b->Port()));
      AwaitContinue(*bodies.back(), call.Head + KExpect + LengthHeader(99 * 1024) + "\r\n");
      ASSERT_TRUE(bodies.back()->Send(call.Body + QByteArray(1024 - call.Body.size(), ' ')));
    }
    TRawClient newcomer("127.0.0.90", b->Port());
    ASSERT_TRUE(newcomer.Send(KWsdlGet + "Connection: close\r\n\r\n"));
    QByteArray got;
    EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  }
  {
    SCOPED_TRACE("requests in whole");
    QStringList settings = Unhurried(u"0"_s);
    settings << u"--workers"_s << u"1"_s << u"--prompt-workers"_s << u"0"_s;
    auto b = Server(settings);
    AddUser(*b, u"chen"_s, u"口令"_s);
    const QByteArray stored = RandomBytes(16 * 1024 * 1024);
    StoreTask(*b, u"chen"_s, u"大"_s, stored);
    // The one worker writes an answer its reader takes nothing of, while the others wait.
    TRawClient stalled("127.0.0.20", b->Port(), true, 4096);
    ASSERT_TRUE(stalled.Send(LoadRequest(u"chen"_s, u"大"_s)));
    ASSERT_EQ(StatusLine(stalled.ReadHead(60000)), "HTTP/1.1 200 OK");
    const TCall call = IpCityCall();
    std::vector<std::unique_ptr<TRawClient>> waiting;
    for (int i = 0; i < 15; ++i) {
      waiting.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b->Port()));
      ASSERT_TRUE(waiting.back()->Send(call.Head + LengthHeader(call.Body.size()) + "\r\n" + call.Body));
      ASSERT_TRUE(WaitUntil([&] { return waiting.back()->ServiceHasRead(); }, 60000, "a request read"));
    }
    TRawClient newcomer("127.0.0.90", b->Port());
    ASSERT_TRUE(newcomer.Send(KWsdlGet + "Connection: close\r\n\r\n"));
    ASSERT_TRUE(WaitUntil([&] { return newcomer.Delivered(); }, 60000, "the newcomer's request delivered"));
    EXPECT_TRUE(newcomer.Quiet()) << "the newcomer was answered while every place held a request";
    QByteArray got;
    EXPECT_TRUE(stalled.ReadUntilClosed(60000, got));
    EXPECT_GT(got.size(), stored.size());
    for (size_t i = 0; i < waiting.size(); ++i) {
      SCOPED_TRACE(i);
      got.clear();
      EXPECT_TRUE(waiting[i]->ReadUntilClosed(60000, got));
      EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
    }
    got.clear();
    EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  }
  {
    SCOPED_TRACE("uploads whose callers are proven");
    auto b = Server(Unhurried(u"0"_s));
    AddUser(*b, u"chen"_s, u"口令"_s);
    std::vector<std::unique_ptr<TRawClient>> uploads;
    for (int i = 0; i < 16; ++i) {
      const TUploadFrame upload = UploadFrame(u"NewInst"_s, u"chen"_s, u"口令"_s, u"新%1"_s.arg(i));
      uploads.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b->Port()));
      // Read past what the listener gathers with a head and past its first 64 KiB: its
      // envelope proved its caller.
      ASSERT_TRUE(uploads.back()->Send(upload.Head(400000) + upload.Start + QByteArray(200000, '\0')));
      ASSERT_TRUE(WaitUntil([&] { return uploads.back()->ServiceHasRead(); }, 60000, "an upload's first bytes read"));
    }
    TRawClient newcomer("127.0.0.90", b->Port());
    QByteArray got;
    EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 503 Service Unavailable");
  }
}

// A client that sends many requests at once and reads nothing holds one answer, not all
// it asked for: its next request waits until the answer before it has been taken, and
// the minimum rate ends it as it ends any reader that falls behind. Its place so comes
// free, and a newcomer waits for it rather than being told the service is busy. A client
// that reads its pipelined answers above the rate as they come gets every one.
TEST(HttpServer, APipelinedRequestWaitsUntilTheAnswerBeforeIsTaken) {
  auto b = Server({u"--connections"_s, u"16"_s, u"--grace-seconds"_s, u"1"_s, u"--min-bytes-per-second"_s, u"32768"_s});
  const QByteArray get = KWsdlGet + "\r\n";
  const qsizetype answer = Exchange(b->Port(), KWsdlGet + "Connection: close\r\n\r\n").size();
  ASSERT_GT(answer, 16 * 1024);
  std::vector<std::unique_ptr<TRawClient>> still;
  for (int i = 0; i < 16; ++i) {
    still.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b->Port(), true, 2048));
    ASSERT_TRUE(still.back()->Send(get.repeated(100)));
  }
  // Comes as every place takes an answer being read, each of which the rate may end before
  // the test looks at it.
  TRawClient newcomer("127.0.0.90", b->Port());
  ASSERT_TRUE(newcomer.Send(KWsdlGet + "Connection: close\r\n\r\n"));
  // What the service holds for each, until it has ended them all.
  qint64 most = 0;
  EXPECT_TRUE(WaitUntil(
      [&] {
        bool ended = true;
        for (const auto &c : still) {
          const qint64 unsent = c->ServiceUnsent();
          most = std::max(most, unsent);
          ended = ended && unsent < 0;
        }
        return ended;
      },
      60000, "the readers that take nothing ended"));
  EXPECT_GT(most, 0);
  EXPECT_LT(most, 2 * answer) << "answers were written that their client had not taken the one before";
  QByteArray got;
  EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got));
  EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  // Readers above the rate, in small reads, whose receive buffers hold little: one at twice
  // the rate, and one a little above it as on a slow link, in small segments.
  struct TReader {
    int Buffer, Segment, BytesPerSecond;
  };
  for (const TReader &r : {TReader{2048, 0, 64 * 1024}, TReader{4096, 536, 40 * 1024}}) {
    SCOPED_TRACE(r.BytesPerSecond);
    TRawClient reader("127.0.0.91", b->Port(), true, r.Buffer, r.Segment);
    ASSERT_TRUE(reader.Send(get.repeated(7) + KWsdlGet + "Connection: close\r\n\r\n"));
    got.clear();
    EXPECT_EQ(reader.ReadToEnd(120000, got, 1024, 0, r.BytesPerSecond), TRawClient::TEnd::Clean);
    EXPECT_EQ(got.count("HTTP/1.1 200 OK\r\n"), 8);
  }
}

// An answer keeps its place no longer than its own bytes at the minimum rate allow,
// whatever its client's system took before: connections whose clients' systems took many
// answers early, which would keep the rate for minutes counted together, and which then
// read nothing, are ended within seconds, and a newcomer to the full table is answered.
TEST(HttpServer, WhenFullAnswersTakenEarlyKeepNoPlace) {
  struct TCase {
    const char *What;
    int ReceiveBuffer;
    int ReadFirst;  // answers read as fast as they come before reading stops
  };
  // At the rate, each answer taken early would hold its connection another 16 s.
  const TCase cases[] = {{"its first answers read fast", 2048, 20}, {"a large receive buffer", 212992, 0}};
  for (const TCase &k : cases) {
    SCOPED_TRACE(k.What);
    auto b = Server({u"--connections"_s, u"16"_s, u"--grace-seconds"_s, u"1"_s, u"--min-bytes-per-second"_s,
                     u"2048"_s, u"--header-seconds"_s, u"600"_s, u"--idle-seconds"_s, u"600"_s});
    AddUser(*b, u"chen"_s, u"口令"_s);
    StoreTask(*b, u"chen"_s, u"大"_s, RandomBytes(16 * 1024 * 1024));
    const qsizetype answer = Exchange(b->Port(), KWsdlGet + "Connection: close\r\n\r\n").size();
    std::vector<std::unique_ptr<TRawClient>> early;
    for (int i = 0; i < 15; ++i) {
      early.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b->Port(), true, k.ReceiveBuffer));
      ASSERT_TRUE(early.back()->Send(QByteArray(KWsdlGet + "\r\n").repeated(40)));
      QByteArray got;
      while (got.size() < k.ReadFirst * answer) {
        const QByteArray more = early.back()->ReadSome(60000);
        ASSERT_FALSE(more.isEmpty()) << "answer " << got.count("HTTP/1.1 200 OK\r\n") + 1 << " did not come";
        got += more;
      }
    }
    // Each has an answer out that it does not take, and no more answers flow to it, or the
    // rate has ended it already: should one still be asking as the table fills, its next
    // answer would end it.
    for (const auto &c : early)
      ASSERT_TRUE(WaitUntil([&] { return c->ServiceStalled(16 * 1024) || c->ServiceUnsent() < 0; }, 60000,
                            "an answer taken early backing up"));
    // The last place: an answer far too large to end soon, read above the rate.
    TRawClient last("127.0.0.80", b->Port(), true, 4096);
    ASSERT_TRUE(last.Send(LoadRequest(u"chen"_s, u"大"_s)));
    std::atomic<bool> stop{false};
    std::thread reading([&] {
      QByteArray got;
      while (!stop && last.ReadToEnd(500, got, 1024, 0, 16 * 1024) == TRawClient::TEnd::Open) got.clear();
    });
    TRawClient newcomer("127.0.0.90", b->Port());
    ASSERT_TRUE(newcomer.Send(KWsdlGet + "Connection: close\r\n\r\n"));
    QByteArray got;
    EXPECT_TRUE(newcomer.ReadUntilClosed(60000, got)) << "no answer taken early gave up its place";
    EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
    EXPECT_FALSE(last.ServiceUnsent() < 0) << "the answer read above the rate was ended";
    stop = true;
    reading.join();
  }
}

// A reader that begins within the grace and then reads above the minimum rate keeps its
// answer, with every place taken as with places free: it took next to nothing before it
// began to read.
TEST(HttpServer, WhenFullAReaderThatBeginsWithinItsGraceKeepsItsAnswer) {
  auto b = Server({u"--connections"_s, u"16"_s, u"--grace-seconds"_s, u"2"_s, u"--min-bytes-per-second"_s, u"4096"_s,
                   u"--header-seconds"_s, u"600"_s, u"--idle-seconds"_s, u"600"_s});
  const QByteArray request = KWsdlGet + "Connection: close\r\n\r\n";
  const qsizetype answer = Exchange(b->Port(), request).size();
  // Kept alive and idle, every place but the reader's.
  std::vector<std::unique_ptr<TRawClient>> kept;
  for (int i = 0; i < 15; ++i) {
    kept.push_back(std::make_unique<TRawClient>(CrowdAddress(i), b->Port()));
    ASSERT_NO_FATAL_FAILURE(CallKeptAlive(*kept.back()));
  }
  TRawClient reader("127.0.0.90", b->Port(), true, 2048);
  ASSERT_TRUE(reader.Send(request));
  std::this_thread::sleep_for(std::chrono::milliseconds(1000));
  QByteArray got;
  EXPECT_EQ(reader.ReadToEnd(60000, got, 1024, 0, 8000), TRawClient::TEnd::Clean);
  EXPECT_EQ(got.size(), answer) << "the answer was cut";
}

// A worker writing an answer that does not fit the socket, to a reader that has stopped
// taking anything, is freed within that answer's own time, however many answers the reader
// took fast before: another user's call then gets the worker. The reader takes its first
// nineteen answers as fast as they come and most of the twentieth, so that its next
// request is taken and its answer written.
TEST(HttpServer, AWorkerWritingToAReaderThatTakesNothingIsFreedWithinThatAnswersOwnTime) {
  // At this rate each answer taken fast would be worth 16 s more of the next.
  auto b = Server({u"--workers"_s, u"1"_s, u"--prompt-workers"_s, u"0"_s, u"--grace-seconds"_s, u"1"_s,
                   u"--min-bytes-per-second"_s, u"2048"_s, u"--header-seconds"_s, u"600"_s, u"--idle-seconds"_s,
                   u"600"_s});
  TRawClient reader("127.0.0.20", b->Port(), true, 2048);
  ASSERT_TRUE(reader.Send(QByteArray(KWsdlGet + "\r\n").repeated(30)));
  QByteArray got = reader.ReadHead(60000);
  const qsizetype at = got.toLower().indexOf("\r\ncontent-length:");
  ASSERT_GE(at, 0) << got.toStdString();
  const qsizetype answer =
      got.indexOf("\r\n\r\n") + 4 + got.mid(at + 17, got.indexOf("\r\n", at + 2) - at - 17).trimmed().toLongLong();
  // With what is left of the one before, more than the service lets wait unsent.
  ASSERT_GT(answer, 24 * 1024);
  // Ten thousand bytes of the twentieth left: less than the service waits for before it
  // takes the next request.
  while (got.size() < 20 * answer - 10000) {
    const QByteArray more = reader.ReadSome(60000);
    ASSERT_FALSE(more.isEmpty()) << "answer " << got.size() / answer + 1 << " did not come";
    got += more.left(20 * answer - 10000 - got.size());
  }
  // The next answer begun, or already ended.
  ASSERT_TRUE(WaitUntil(
      [&] {
        const qint64 unsent = reader.ServiceUnsent();
        return unsent < 0 || unsent > 16 * 1024;
      },
      60000, "the next answer written"));
  const QByteArray other = Exchange(b->Port(), KWsdlGet + "Connection: close\r\n\r\n", 60000);
  EXPECT_EQ(StatusLine(other), "HTTP/1.1 200 OK") << "the worker was held";
  EXPECT_LT(reader.ServiceUnsent(), 0) << "the reader that took nothing was not ended";
}

// Clients that keep their connections, each with the first line of its next request sent
// along with the request before, hold every place and are never idle; yet while they do,
// none is kept from one request to the next: each answer ends its connection, and a
// newcomer is let in long before any of them would end for the number of requests it
// carried.
TEST(HttpServer, WhenFullNoConnectionIsKeptForItsNextRequest) {
  auto b = Server(Unhurried(u"3600"_s));
  constexpr int KAskers = 16;
  const QByteArray firstLine = "GET /welcome.mht HTTP/1.1\r\n", rest = "Host: 127.0.0.1\r\n\r\n";
  std::atomic<bool> stop{false};
  std::atomic<int> asking{0}, ended{0}, longest{0};  // longest: requests one connection carried
  std::vector<std::thread> askers;
  for (int i = 0; i < KAskers; ++i)
    askers.emplace_back([&, i] {
      bool counted = false;
      while (!stop) {
        TRawClient c(CrowdAddress(i), b->Port());
        int carried = 0;
        for (bool more = c.Send(firstLine); more && !stop;) {
          if (!c.Send(rest + firstLine)) break;
          const QByteArray got = ReadAnswer(c, 60000);
          if (StatusLine(got) != "HTTP/1.1 200 OK") break;
          ++carried;
          for (int was = longest; carried > was && !longest.compare_exchange_weak(was, carried);) {
          }
          if (!counted) {
            counted = true;
            ++asking;
          }
          if (Closes(got)) {
            ++ended;
            break;
          }
          // Paces the crowd, its next request begun meanwhile.
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
      }
    });
  EXPECT_TRUE(WaitUntil([&] { return asking == KAskers; }, 60000, "every asker answered"));
  TRawClient newcomer("127.0.0.90", b->Port());
  ASSERT_TRUE(newcomer.Send(KWsdlGet + "Connection: close\r\n\r\n"));
  QByteArray got;
  bool answered = false;
  while (!(answered = newcomer.ReadUntilClosed(100, got)) && longest < 90) {
  }
  EXPECT_TRUE(answered) << "no room came before a kept connection carried 90 requests";
  EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
  stop = true;
  for (std::thread &t : askers) t.join();
  EXPECT_GT(ended, 0);
}

// A client that sends its headers a byte at a time never stalls, but the header
// deadline ends it.
TEST(HttpServer, ATricklingClientIsCutOffAtTheHeaderDeadline) {
  // No rate, which would end the trickle too.
  auto b = Server({u"--header-seconds"_s, u"2"_s, u"--idle-seconds"_s, u"3"_s, u"--min-bytes-per-second"_s, u"0"_s});
  TRawClient c("127.0.0.2", b->Port());
  ASSERT_TRUE(c.Connected());
  // A byte every quarter of a second: a minute in all, far past the deadline.
  const QByteArray request = "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: " + QByteArray(200, 'a');
  bool cut = false;
  for (char ch : request) {
    QByteArray got;
    if (!c.Send(QByteArray(1, ch)) || c.ReadUntilClosed(250, got)) {
      cut = true;
      break;
    }
  }
  EXPECT_TRUE(cut) << "the whole head came, a byte at a time";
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
  limits.MinBytesPerSecond = 0;  // the deadlines rule
  limits.IdleSeconds = 5;
  {
    TConnectionStream s(pair[0], "peer", 0, limits);
    ASSERT_EQ(::send(pair[1], "P", 1, MSG_NOSIGNAL), 1);
    ASSERT_TRUE(s.BeginRequest());
    s.HeadersRead(1024);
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

// The minimum rate, not a deadline nor a stall, rules how long an answer may take: a
// client that reads steadily above the rate gets all of it however long that takes,
// even while the send buffer it frees bit by bit stays full, and so does one whose large
// buffers show its progress in steps further apart than the stall limit; one below the
// rate is cut off, so that the worker it held serves others.
TEST(HttpServer, AnswersGoOutToReadersKeepingTheRate) {
  struct TCase {
    const char *What;
    int SendBuffer;
    int Reads;         // reads of the buffer's size a second, or bytes a read (< 0)
    int PauseMs;       // between reads
    int AnswerBuffers; // the answer's size, in halves of the send buffer
    bool Taken;
    qint64 AtLeastMs;  // the answer took at least this long
  };
  const TCase cases[] = {
      // The steady reader frees three quarters of a full buffer, after which the socket
      // is writable again, in over two seconds: longer than the stall limit.
      {"a third of the send buffer a second", 512 * 1024, 60, 50, 3, true, 2000},
      {"5 KB a second", 4096, -256, 50, -1, false, 0},
      // Above half the rate, below the rate itself.
      {"three quarters of the rate", 4096, -600, 50, -1, false, 0},
      // All there is, a step every 1.2 seconds: far above the rate, but no progress for
      // longer than the stall limit between steps.
      // More than twice what the buffer holds, so that however late the first step comes,
      // a second is needed.
      {"the whole buffer in steps", 64 * 1024, 1, 1200, 5, true, 1100},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    int buffer = c.SendBuffer;
    socklen_t len = sizeof buffer;
    ASSERT_EQ(::setsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &buffer, len), 0);
    ASSERT_EQ(::getsockopt(pair[0], SOL_SOCKET, SO_SNDBUF, &buffer, &len), 0);
    const size_t chunk = c.Reads > 0 ? size_t(buffer) / size_t(c.Reads) : size_t(-c.Reads);
    const std::string answer(c.AnswerBuffers > 0 ? size_t(buffer) * size_t(c.AnswerBuffers) / 2 : 256 * 1024, 'a');
    THttpLimits limits;
    limits.AnswerSeconds = 1;  // what a deadline would allow
    limits.IdleSeconds = 1;
    limits.GraceSeconds = 1;
    limits.MinBytesPerSecond = 16 * 1024;
    std::atomic<size_t> read{0};
    std::thread reader([&] {
      std::vector<char> buf(chunk);
      QElapsedTimer t;
      t.start();
      // Until the writer ends; a bound only for a writer that never does.
      for (ssize_t n; t.elapsed() < 300000 && (n = ::recv(pair[1], buf.data(), buf.size(), 0)) > 0;) {
        read += static_cast<size_t>(n);
        if (read == answer.size()) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(c.PauseMs));
      }
      ::shutdown(pair[1], SHUT_RDWR);
    });
    {
      TConnectionStream s(pair[0], "peer", 0, limits);
      QElapsedTimer t;
      t.start();
      EXPECT_EQ(s.write(answer.data(), answer.size()), c.Taken ? ssize_t(answer.size()) : -1);
      if (c.Taken) {
        EXPECT_GT(t.elapsed(), c.AtLeastMs) << "the answer outlasted the deadline and the stall limit";
      }
    }
    ::shutdown(pair[0], SHUT_WR);
    reader.join();
    if (c.Taken) {
      EXPECT_EQ(read, answer.size());
    } else {
      EXPECT_LT(read, answer.size()) << "cut before its reader took it all";
    }
    ::close(pair[0]);
    ::close(pair[1]);
  }
}

// Bytes of an answer still queued when the next answer begins go out in the next one's
// time: a reader above the rate, taking them and then the next answer, is judged by all it
// takes, and not cut while the earlier bytes drain.
TEST(HttpServer, AnAnswerQueuedBeforeCountsForTheNextOnesReader) {
  // A loopback connection, whose system counts what is unsent in bytes: its sending end's
  // buffer fixed, its receiving end's small, so that what is written waits there.
  const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in at{};
  at.sin_family = AF_INET;
  at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof at;
  ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
  ASSERT_EQ(::listen(listener, 1), 0);
  ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&at), &len), 0);
  const int reading = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int small = 4096, buffer = 64 * 1024;
  ASSERT_EQ(::setsockopt(reading, SOL_SOCKET, SO_RCVBUF, &small, sizeof small), 0);
  ASSERT_EQ(::connect(reading, reinterpret_cast<sockaddr *>(&at), sizeof at), 0);
  const int writing = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
  ASSERT_GE(writing, 0);
  ::close(listener);
  ASSERT_EQ(::setsockopt(writing, SOL_SOCKET, SO_SNDBUF, &buffer, sizeof buffer), 0);
  THttpLimits limits;
  limits.GraceSeconds = 1;
  limits.MinBytesPerSecond = 32 * 1024;
  // What the earlier answer leaves queued takes twice the grace to drain at the reader's
  // pace; the next is more than the buffer holds besides.
  const std::string first(96 * 1024, 'a'), second(128 * 1024, 'b');
  std::atomic<size_t> read{0};
  {
    TConnectionStream s(writing, "peer", 0, limits, "x");
    ASSERT_EQ(s.write(first.data(), first.size()), ssize_t(first.size()));
    char next;
    ASSERT_EQ(s.read(&next, 1), 1);  // the next request
    std::thread reader([&] {
      // Half as much again as the rate, in small reads; one held up catches up.
      std::vector<char> buf(2048);
      QElapsedTimer t;
      t.start();
      for (ssize_t n; t.elapsed() < 300000 && (n = ::recv(reading, buf.data(), buf.size(), 0)) > 0;) {
        read += static_cast<size_t>(n);
        if (read == first.size() + second.size()) break;
        const qint64 due = qint64(read) * 1000 / (limits.MinBytesPerSecond * 3 / 2) - t.elapsed();
        if (due > 0) std::this_thread::sleep_for(std::chrono::milliseconds(due));
      }
    });
    EXPECT_EQ(s.write(second.data(), second.size()), ssize_t(second.size())) << "cut while the answer before drained";
    ::shutdown(writing, SHUT_WR);
    reader.join();
  }
  EXPECT_EQ(read, first.size() + second.size());
  ::close(writing);
  ::close(reading);
}

// While the service takes no connection, the system holds a staff room's worth of them,
// and once it runs again, fifty clients asking at once are all answered.
TEST(HttpServer, ACrowdConnectingAtOnceIsHeldAndAnswered) {
  auto b = Server({});
  {
    const THeldStill still(*b);
    ASSERT_TRUE(still.Held());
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

// The body has a deadline of its own, longer than the headers': a body that legitimately
// takes longer than the header deadline allows is still read whole and answered.
TEST(HttpServer, ABodyMayTakeLongerThanTheHeaderDeadline) {
  auto b = Server({u"--header-seconds"_s, u"1"_s, u"--body-seconds"_s, u"6"_s, u"--idle-seconds"_s, u"3"_s,
                   u"--min-bytes-per-second"_s, u"0"_s});
  const TCall call = IpCityCall();
  TRawClient c("127.0.0.2", b->Port());
  ASSERT_TRUE(c.Connected());
  ASSERT_TRUE(c.Send(call.Head + LengthHeader(call.Body.size()) + "\r\n"));
  QElapsedTimer t;
  t.start();
  const qsizetype piece = call.Body.size() / 10 + 1;
  for (qsizetype at = 0; at < call.Body.size(); at += piece) {
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(c.Send(call.Body.mid(at, piece)));
  }
  EXPECT_GT(t.elapsed(), 2000) << "the body must outlast the header deadline";
  QByteArray got;
  EXPECT_TRUE(c.ReadUntilClosed(5000, got));
  EXPECT_EQ(StatusLine(got), "HTTP/1.1 200 OK");
}

// An encoded body would be inflated whole before any size check (a small one to hundreds
// of megabytes), and the program's client never encodes one: it is refused from its
// headers, before a byte of it is read, with the body sent or not.
TEST(HttpServer, EncodedBodiesAreRefusedBeforeAnyIsRead) {
  auto b = Server({u"--max-payload"_s, u"1024"_s});
  const TCall call = IpCityCall();
  // Inflates to four times the body cap.
  const QByteArray bomb = qCompress(QByteArray(8 * 1024 * 1024, ' '), 9).mid(4);
  struct TCase {
    const char *What;
    QByteArray Headers, Body;
    QByteArray Status;
  };
  const TCase cases[] = {
      {"gzip, body sent", "Content-Encoding: gzip\r\n", bomb, "HTTP/1.1 415 Unsupported Media Type"},
      {"gzip, body held back", "Content-Encoding: gzip\r\n", {}, "HTTP/1.1 415 Unsupported Media Type"},
      {"deflate", "Content-Encoding: deflate\r\n", {}, "HTTP/1.1 415 Unsupported Media Type"},
      {"brotli", "Content-Encoding: br\r\n", {}, "HTTP/1.1 415 Unsupported Media Type"},
      {"a second coding", "Content-Encoding: identity\r\nContent-Encoding: gzip\r\n", {},
       "HTTP/1.1 415 Unsupported Media Type"},
      {"identity", "Content-Encoding: identity\r\n", call.Body, "HTTP/1.1 200 OK"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const qsizetype length = c.Body.isEmpty() ? bomb.size() : c.Body.size();
    const QByteArray answer = Exchange(b->Port(), call.Head + c.Headers + LengthHeader(length) + "\r\n" + c.Body);
    EXPECT_EQ(StatusLine(answer), c.Status);
    EXPECT_TRUE(Closes(answer));
  }
  QuickCall(*b);
}

// The head of an answer, its value of a field (empty when absent) and its body.
QByteArray HeaderOf(const QByteArray &answer, const QByteArray &name) {
  for (const QByteArray &line : answer.left(answer.indexOf("\r\n\r\n")).split('\n')) {
    const qsizetype colon = line.indexOf(':');
    if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower()) return line.mid(colon + 1).trimmed();
  }
  return {};
}
QByteArray BodyOf(const QByteArray &answer) { return answer.mid(answer.indexOf("\r\n\r\n") + 4); }

// Requests whose answers the tests below compare: a page, the service description, a SOAP
// answer and a SOAP fault, each with extra header lines.
std::vector<std::pair<const char *, std::function<QByteArray(const QByteArray &)>>> AnsweredRequests() {
  const auto get = [](const char *path) {
    return [path](const QByteArray &extra) -> QByteArray {
      return "GET " + QByteArray(path) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n" + extra + "\r\n";
    };
  };
  // A fault: the body names another operation than the action.
  const auto soap = [](const char *action, const char *operation) {
    return [=](const QByteArray &extra) -> QByteArray {
      const QByteArray body = HandEnvelope(operation, {});
      return SoapHead(action) + "Connection: close\r\n" + extra + LengthHeader(body.size()) + "\r\n" + body;
    };
  };
  // The head's screen moves what follows the fields it drops: a body longer than the
  // stream's own buffer moves with them.
  const auto padded = [](const QByteArray &extra) -> QByteArray {
    const QByteArray body = HandEnvelope("QueryClientIPCity", {}) + QByteArray(40000, ' ');
    return SoapHead("QueryClientIPCity") + "Connection: close\r\n" + extra + LengthHeader(body.size()) + "\r\n" +
           body;
  };
  return {{"the welcome page", get("/welcome.mht")},
          {"the service description", get("/wsdl/ISr")},
          {"a SOAP answer", soap("QueryClientIPCity", "QueryClientIPCity")},
          {"a SOAP fault", soap("QueryClientIPCity", "Logout")},
          {"a SOAP answer to a body past 16 KiB", padded}};
}

// No answer is served in byte ranges, however many a request asks for, nor is a request
// for them looked at: each is answered whole, once, as without them, a malformed request
// for ranges too.
TEST(HttpServer, ByteRangesAreNotServed) {
  auto b = Server({});
  QByteArray overlapping = "0-";
  for (int i = 1; i < 2000; ++i) overlapping += ",0-";
  struct TCase {
    const char *What;
    QByteArray Range;
  };
  const TCase cases[] = {
      {"one range", "bytes=0-9"},
      {"a suffix and a range", "bytes=-5,3-4"},
      {"2,000 overlapping ranges", "bytes=" + overlapping},
      {"a malformed range", "bytes=9-1"},
      {"a second range field", "bytes=0-0\r\nrange: bytes=1-1"},
  };
  for (const auto &[what, request] : AnsweredRequests()) {
    SCOPED_TRACE(what);
    const QByteArray plain = Exchange(b->Port(), request({}));
    ASSERT_FALSE(BodyOf(plain).isEmpty());
    for (const TCase &c : cases) {
      SCOPED_TRACE(c.What);
      const QByteArray answer = Exchange(b->Port(), request("Range: " + c.Range + "\r\n"));
      EXPECT_EQ(StatusLine(answer).toStdString(), StatusLine(plain).toStdString());
      EXPECT_EQ(HeaderOf(answer, "Content-Type").toStdString(), HeaderOf(plain, "Content-Type").toStdString());
      EXPECT_EQ(HeaderOf(answer, "Content-Range").toStdString(), "");
      EXPECT_EQ(BodyOf(answer).size(), BodyOf(plain).size());
      EXPECT_TRUE(BodyOf(answer) == BodyOf(plain));
    }
  }
  QuickCall(*b);
}

// Sends a request in two reads, the second once the service has read the first, and
// reads until the service ends the connection: the answer, or what came within timeoutMs.
QByteArray ExchangeInTwo(int port, const QByteArray &first, const QByteArray &second, int timeoutMs = 30000) {
  TRawClient c("127.0.0.2", port);
  QByteArray got;
  if (c.Connected() && c.Send(first) &&
      WaitUntil([&] { return c.ServiceHasRead() || !c.Quiet(); }, timeoutMs, "the service reading the first part") &&
      c.Send(second))
    c.ReadUntilClosed(timeoutMs, got);
  return got;
}

// A head is read as the HTTP library reads it, which skips a line ending in a bare LF and
// reads the fields behind it: such a head is refused, whatever it asks for, so that no
// field reaches the library unscreened (a request for byte ranges behind an empty line
// would be served in thousands of overlapping ranges). It is refused as soon as that line
// is in, whether it comes with the head's start or in a later read, and the head's first
// byte may be that line's end; a body is no part of the head, and may begin with a LF.
TEST(HttpServer, HeadLinesNotEndingInCrlfAreRefused) {
  auto b = Server({});
  QByteArray ranges = "bytes=0-";
  for (int i = 1; i < 2700; ++i) ranges += ",0-";
  struct TCase {
    const char *What;
    QByteArray Before;  // before the request line
    QByteArray Extra;   // after the Connection field
    bool Later;         // the line ending in a bare LF comes once the service has read the rest before it
  };
  const TCase cases[] = {
      {"a lone LF, then a range", {}, "\nRange: " + ranges + "\r\n", false},
      {"two lone LFs, then a range", {}, "\n\nRange: bytes=0-9\r\n", false},
      {"a field ending in a bare LF", {}, "X-Note: 1\n", false},
      {"a range ending in a bare LF", {}, "Range: bytes=0-9\n", false},
      {"a head beginning with a lone LF", "\n", {}, false},
      {"a lone LF in a later read", {}, "\nRange: " + ranges + "\r\n", true},
      {"a field ending in a bare LF in a later read", {}, "X-Note: 1\n", true},
  };
  for (const auto &[what, request] : AnsweredRequests()) {
    SCOPED_TRACE(what);
    for (const TCase &c : cases) {
      SCOPED_TRACE(c.What);
      const QByteArray sent = c.Before + request(c.Extra);
      qsizetype bare = sent.indexOf('\n');
      while (bare > 0 && sent[bare - 1] == '\r') bare = sent.indexOf('\n', bare + 1);
      const qsizetype lineStart = sent.lastIndexOf('\n', bare - 1) + 1;
      const QByteArray answer =
          c.Later ? ExchangeInTwo(b->Port(), sent.left(lineStart), sent.mid(lineStart)) : Exchange(b->Port(), sent);
      EXPECT_EQ(StatusLine(answer), "HTTP/1.1 400 Bad Request");
      EXPECT_TRUE(Closes(answer));
      EXPECT_EQ(HeaderOf(answer, "Content-Range").toStdString(), "");
      EXPECT_EQ(QString::fromUtf8(BodyOf(answer)).toStdString(),
                u"请求头第 %1 行只以 LF 结束；请求行和请求头的每一行都须以 CRLF 结束。请求未被处理。"_s
                    .arg(sent.left(bare).count('\n') + 1)
                    .toStdString());
    }
  }
  // The request line is a line of the head too.
  const QByteArray answer = Exchange(b->Port(), "GET /wsdl/ISr HTTP/1.1\nHost: x\r\nRange: bytes=0-9\r\n\r\n");
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(HeaderOf(answer, "Content-Range").toStdString(), "");
  // A body beginning with a LF, after its head.
  const TCall call = IpCityCall();
  const QByteArray body = "\n" + call.Body;
  const QByteArray served = ExchangeInTwo(b->Port(), call.Head + LengthHeader(body.size()) + "\r\n", body);
  EXPECT_EQ(StatusLine(served), "HTTP/1.1 200 OK") << served.left(600).toStdString();
  EXPECT_TRUE(served.contains("QueryClientIPCityResponse")) << served.left(600).toStdString();
  QuickCall(*b);
}

// The listener looks at each byte of a head once, whichever of its passes looks first: a
// line ending in a bare LF that the pass finding room for a newcomer sees first, while
// every place is taken, is refused at once, as at any other time, not left to the head's
// deadline. The service is held still while the line and the newcomer come, so that it
// finds both at its next look.
TEST(HttpServer, ABareLineFeedSeenWhileFindingRoomIsRefusedAtOnce) {
  auto b = Server({u"--connections"_s, u"16"_s, u"--grace-seconds"_s, u"0"_s, u"--min-bytes-per-second"_s, u"0"_s,
                   u"--idle-seconds"_s, u"600"_s, u"--header-seconds"_s, u"600"_s});
  const QByteArray start = "GET /wsdl/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n";
  std::vector<std::unique_ptr<TRawClient>> held;
  for (int i = 0; i < 16; ++i) {
    held.push_back(std::make_unique<TRawClient>("127.0.0." + std::to_string(10 + i), b->Port()));
    ASSERT_TRUE(held.back()->Send(start));
  }
  for (const auto &c : held)
    ASSERT_TRUE(WaitUntil([&] { return c->ServiceHasRead(); }, 20000, "the service reading every head begun"));
  const TRawClient &refused = *held.back();
  std::unique_ptr<TRawClient> newcomer;
  {
    const THeldStill still(*b);
    ASSERT_TRUE(still.Held());
    ASSERT_TRUE(refused.Send("X-Note: 1\n\r\n"));
    newcomer = std::make_unique<TRawClient>("127.0.0.3", b->Port(), false);
    ASSERT_TRUE(newcomer->Established(10000));
    ASSERT_TRUE(WaitUntil([&] { return refused.Delivered(); }, 10000, "the line reaching the service's end"));
  }
  QByteArray answer;
  EXPECT_TRUE(refused.ReadUntilClosed(60000, answer)) << "left waiting";
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 400 Bad Request");
  EXPECT_TRUE(BodyOf(answer).startsWith(u"请求头第 3 行只以 LF 结束"_s.toUtf8())) << answer.toStdString();
  // The newcomer took the place of the first connected.
  ASSERT_TRUE(newcomer->Send(KWsdlGet + "Connection: close\r\n\r\n"));
  QByteArray page;
  EXPECT_TRUE(newcomer->ReadUntilClosed(30000, page));
  EXPECT_EQ(StatusLine(page), "HTTP/1.1 200 OK");
}

// An answer comes gzipped to a client that takes gzip, and otherwise plain: never in an
// encoding that costs the service many times the plain answer, however the client asks.
TEST(HttpServer, AnswersAreCompressedCheaplyOrNotAtAll) {
  auto b = Server({});
  struct TCase {
    QByteArray Accepted, Encoding;
  };
  const TCase cases[] = {
      {"br", ""},
      {"gzip, deflate, br", "gzip"},
      {"br;q=1.0, gzip;q=0", ""},
      {"BR", ""},
      {"identity, abr", ""},
      {"gzip", "gzip"},
  };
  for (const auto &[what, request] : AnsweredRequests()) {
    SCOPED_TRACE(what);
    const QByteArray plain = Exchange(b->Port(), request({}));
    for (const TCase &c : cases) {
      SCOPED_TRACE(c.Accepted.toStdString());
      const QByteArray answer = Exchange(b->Port(), request("Accept-Encoding: " + c.Accepted + "\r\n"));
      EXPECT_EQ(StatusLine(answer).toStdString(), StatusLine(plain).toStdString());
      // The library leaves a page of its own kind plain.
      const bool compressible = HeaderOf(answer, "Content-Type").startsWith("text/");
      EXPECT_EQ(HeaderOf(answer, "Content-Encoding").toStdString(), compressible ? c.Encoding.toStdString() : "");
    }
  }
}

// A request line and headers past their size or their number of fields are refused as
// they arrive, rather than gathered whole.
TEST(HttpServer, HeadsPastTheirLimitsAreRefused) {
  auto b = Server({u"--max-headers"_s, u"20"_s, u"--max-header-bytes"_s, u"4096"_s});
  const auto fields = [](int n, int size) {
    QByteArray h;
    for (int i = 0; i < n; ++i) h += "X-Field-" + QByteArray::number(i) + ": " + QByteArray(size, 'a') + "\r\n";
    return h;
  };
  struct TCase {
    const char *What;
    QByteArray Headers;  // besides Host and Connection
    QByteArray Status;
  };
  const TCase cases[] = {
      {"as many fields as allowed", fields(18, 10), "HTTP/1.1 200 OK"},
      {"one field too many", fields(19, 10), "HTTP/1.1 431 Request Header Fields Too Large"},
      {"a hundred thousand fields", fields(100000, 0), "HTTP/1.1 431 Request Header Fields Too Large"},
      {"too many bytes", fields(2, 2100), "HTTP/1.1 431 Request Header Fields Too Large"},
      {"one field longer than the head may be", fields(1, 100000), "HTTP/1.1 431 Request Header Fields Too Large"},
      // Range fields, which the service drops unread, count as sent.
      {"one field too many, a range among them", fields(18, 10) + "Range: bytes=0-0\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
      {"too many bytes in a range", "Range: bytes=" + QByteArray(4100, '0') + "-\r\n",
       "HTTP/1.1 431 Request Header Fields Too Large"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TRawClient client("127.0.0.2", b->Port());
    ASSERT_TRUE(client.Connected());
    // The service answers while the client is still sending.
    std::thread sender([&] { client.Send(KWsdlGet + "Connection: close\r\n" + c.Headers + "\r\n"); });
    QByteArray answer;
    EXPECT_TRUE(client.ReadUntilClosed(8000, answer));
    sender.join();
    EXPECT_EQ(StatusLine(answer), c.Status);
    EXPECT_TRUE(Closes(answer));
  }
  QuickCall(*b);
}

// A body whose length is in doubt is not read: the library would take the first of two
// lengths and read the rest as the next request.
TEST(HttpServer, ContentLengthsInDoubtAreRefused) {
  auto b = Server({});
  const TCall call = IpCityCall();
  const QByteArray n = QByteArray::number(call.Body.size());
  struct TCase {
    const char *What;
    QByteArray Headers;
    QByteArray Status;
  };
  const TCase cases[] = {
      {"two different lengths", "Content-Length: " + n + "\r\nContent-Length: " + n + "0\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"not a number", "Content-Length: " + n + "x\r\n", "HTTP/1.1 400 Bad Request"},
      {"a sign", "Content-Length: +" + n + "\r\n", "HTTP/1.1 400 Bad Request"},
      {"a list", "Content-Length: " + n + ", " + n + "\r\n", "HTTP/1.1 400 Bad Request"},
      {"the same length twice", "Content-Length: " + n + "\r\nContent-Length: " + n + "\r\n", "HTTP/1.1 200 OK"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const QByteArray answer = Exchange(b->Port(), call.Head + c.Headers + "\r\n" + call.Body);
    EXPECT_EQ(StatusLine(answer), c.Status);
    EXPECT_TRUE(Closes(answer));
  }
}

// A body declared over the cap is refused at once, before it is sent (a client waiting
// for "100 Continue" hears 413 instead), and a chunked body is cut off at the cap.
TEST(HttpServer, BodiesOverTheCapAreRefusedWithoutReadingThem) {
  auto b = Server({u"--max-payload"_s, u"1024"_s});  // the body cap is 2 MB and 1 KB
  const TCall call = IpCityCall();
  const QByteArray tooLarge = LengthHeader(10 * 1024 * 1024);
  for (const QByteArray &expect : {QByteArray("Expect: 100-continue\r\n"), QByteArray()}) {
    SCOPED_TRACE(expect.toStdString());
    const QByteArray answer = Exchange(b->Port(), call.Head + expect + tooLarge + "\r\n");
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 413 Payload Too Large");
    EXPECT_TRUE(Closes(answer));
  }
  {
    TRawClient c("127.0.0.2", b->Port());
    ASSERT_TRUE(c.Connected());
    ASSERT_TRUE(c.Send(call.Head + "Expect: 100-continue\r\n" + LengthHeader(call.Body.size()) + "\r\n"));
    EXPECT_EQ(c.ReadHead(3000), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(c.Send(call.Body));
    QByteArray answer;
    EXPECT_TRUE(c.ReadUntilClosed(3000, answer));
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
  }
  {
    TRawClient c("127.0.0.2", b->Port());
    ASSERT_TRUE(c.Connected());
    QByteArray request = call.Head + "Transfer-Encoding: chunked\r\n\r\n";
    const QByteArray chunk = "10000\r\n" + QByteArray(0x10000, 'a') + "\r\n";
    for (int i = 0; i < 48; ++i) request += chunk;  // 3 MB
    request += "0\r\n\r\n";
    std::thread sender([&] { c.Send(request); });
    QByteArray answer;
    EXPECT_TRUE(c.ReadUntilClosed(8000, answer));
    sender.join();
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 413 Payload Too Large");
  }
  QuickCall(*b);
}

// A client that sends many requests at once gets an answer to each the connection serves,
// and then a clean end: closing while its further requests lie unread would reset the
// connection and drop answers the client had not read yet.
TEST(HttpServer, PipelinedAnswersAreAllReadBeforeTheConnectionEnds) {
  auto b = Server({});
  TRawClient c("127.0.0.2", b->Port(), true, 8192);
  ASSERT_TRUE(c.Connected());
  QByteArray requests;
  for (int i = 0; i < 300; ++i) requests += KWsdlGet + "X-Pad: " + QByteArray(200, 'a') + "\r\n\r\n";
  std::thread sender([&] { c.Send(requests); });
  ASSERT_TRUE(WaitUntil([&] { return c.ServiceBacksUp(); }, 20000, "the answers backing up"));
  QByteArray got;
  const TRawClient::TEnd end = c.ReadToEnd(20000, got, 8192, 1);
  sender.join();
  EXPECT_EQ(end, TRawClient::TEnd::Clean);
  EXPECT_EQ(got.count("HTTP/1.1 200 OK\r\n"), 100);
  EXPECT_TRUE(Closes(got.mid(got.lastIndexOf("HTTP/1.1 200 OK\r\n"))));
}

// A client that sends its requests and then its end, and reads the answers slowly, costs
// the service next to nothing while they go out: the listener, which has nothing more to
// read from it, is not woken by its end again and again.
TEST(HttpServer, AClientThatEndedItsSendingIsNotWokenForWhileItsAnswersGoOut) {
  auto b = Server({u"--grace-seconds"_s, u"1"_s, u"--min-bytes-per-second"_s, u"4096"_s});
  TRawClient c("127.0.0.2", b->Port(), true, 2048);
  ASSERT_TRUE(c.Send(QByteArray(KWsdlGet + "\r\n").repeated(2) + KWsdlGet + "Connection: close\r\n\r\n"));
  ASSERT_TRUE(c.EndSending());
  const qint64 cpu = ListenerCpuMs(b->ServerPid());
  ASSERT_GE(cpu, 0) << "the listener's processor time cannot be read";
  QElapsedTimer t;
  t.start();
  QByteArray got;
  // Three times the rate: some eight seconds.
  EXPECT_EQ(c.ReadToEnd(120000, got, 1024, 0, 12 * 1024), TRawClient::TEnd::Clean);
  const qint64 took = t.elapsed(), after = ListenerCpuMs(b->ServerPid()), used = after - cpu;
  ASSERT_GE(after, 0) << "the listener's processor time cannot be read";
  EXPECT_EQ(got.count("HTTP/1.1 200 OK\r\n"), 3);
  // A listener woken without end takes a core, or its share of a crowded machine's.
  EXPECT_LT(used, took / 50) << "the listener took " << used << " ms of processor time in " << took << " ms";
}

// A body whose framing is in doubt is refused and the connection closed, so that no part
// of it is read as a next request. A lone "chunked", in any case and with whitespace
// around it (which is no part of a field's value), is read as chunked and the connection
// serves the next request.
TEST(HttpServer, TransferEncodingsInDoubtAreRefusedAndTheConnectionClosed) {
  auto b = Server({});
  const TCall call = IpCityCall({}, false);
  const QByteArray chunked = QByteArray::number(call.Body.size(), 16) + "\r\n" + call.Body + "\r\n0\r\n\r\n";
  const QByteArray length = LengthHeader(chunked.size());
  const QByteArray next = KWsdlGet + "Connection: close\r\n\r\n";
  struct TCase {
    const char *What;
    QByteArray Headers;
    QByteArray Status;  // empty: both requests are answered 200
  };
  const TCase cases[] = {
      {"chunked, then a length", "Transfer-Encoding: chunked\r\n" + length, "HTTP/1.1 400 Bad Request"},
      {"a length, then chunked", length + "Transfer-Encoding: chunked\r\n", "HTTP/1.1 400 Bad Request"},
      {"chunked twice in one field", "Transfer-Encoding: chunked, chunked\r\n", "HTTP/1.1 400 Bad Request"},
      {"chunked in two fields", "Transfer-Encoding: chunked\r\nTransfer-Encoding: chunked\r\n",
       "HTTP/1.1 400 Bad Request"},
      {"an empty coding before chunked", "Transfer-Encoding: , chunked\r\n", "HTTP/1.1 400 Bad Request"},
      {"an unknown coding", "Transfer-Encoding: xchunked\r\n", "HTTP/1.1 501 Not Implemented"},
      {"an unknown coding and a length", "Transfer-Encoding: xchunked\r\n" + length, "HTTP/1.1 501 Not Implemented"},
      {"gzip, then chunked", "Transfer-Encoding: gzip, chunked\r\n", "HTTP/1.1 501 Not Implemented"},
      {"chunked, then gzip", "Transfer-Encoding: chunked, gzip\r\n", "HTTP/1.1 400 Bad Request"},
      {"chunked with a space after it", "Transfer-Encoding: chunked \r\n", {}},
      {"chunked in capitals", "Transfer-Encoding: CHUNKED\r\n", {}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    const QByteArray answer = Exchange(b->Port(), call.Head + c.Headers + "\r\n" + chunked + next);
    if (c.Status.isEmpty()) {
      EXPECT_EQ(StatusLine(answer), "HTTP/1.1 200 OK");
      EXPECT_FALSE(Closes(answer));
      EXPECT_EQ(answer.count("HTTP/1.1 200 OK\r\n"), 2) << answer.toStdString();
    } else {
      EXPECT_EQ(StatusLine(answer), c.Status);
      EXPECT_TRUE(Closes(answer));
      EXPECT_EQ(answer.count("HTTP/1.1 "), 1) << "a part of the body was answered as a request";
    }
  }
  SCOPED_TRACE("HTTP/1.0");
  QByteArray old = call.Head + "Transfer-Encoding: chunked\r\n\r\n" + chunked + next;
  old.replace("HTTP/1.1\r\n", "HTTP/1.0\r\n");
  const QByteArray answer = Exchange(b->Port(), old);
  EXPECT_EQ(StatusLine(answer), "HTTP/1.1 400 Bad Request");
  EXPECT_EQ(answer.count("HTTP/1.1 "), 1);
}

// Calls carrying a task payload take turns, however many ask at once: a bounded number
// run until their answer is out, as many more wait a little, the rest are told "busy"
// (a call without its action among them), while light calls are answered meanwhile.
TEST(HttpServer, CallsCarryingTaskPayloadsTakeTurns) {
  TBackend backend(TTransportKind::InProc);
  const QString user = u"chen"_s, pw = u"密码"_s;
  QString error;
  TNewAccount account;
  account.Code = user;
  account.Password = pw;
  ASSERT_TRUE(backend.Admin().AddAccount(account, error)) << error.toStdString();
  THttpLimits limits;
  limits.PayloadCalls = 2;
  // Waiters wait until the turns are let go, so that who was refused shows the bound.
  limits.PayloadWaitSeconds = 600;
  TSoapHttpServer server(backend.Admin(), limits);
  ASSERT_TRUE(server.Bind(u"127.0.0.1"_s, 0, error)) << error.toStdString();
  std::atomic<int> holding{0}, most{0};
  // Once the loads begin, a call that has its turn keeps it until the test lets it go.
  std::mutex gate;
  std::condition_variable opened;
  bool shut = false;
  const auto open = [&] {
    {
      std::lock_guard<std::mutex> guard(gate);
      shut = false;
    }
    opened.notify_all();
  };
  server.WatchPayloadTurns([&] {
    const int now = ++holding;
    for (int m = most; now > m && !most.compare_exchange_weak(m, now);) {
    }
    {
      std::unique_lock<std::mutex> guard(gate);
      // A bound only for a test that never lets go.
      opened.wait_for(guard, std::chrono::seconds(120), [&] { return !shut; });
    }
    --holding;
  });
  std::thread serving([&] { RunReporting("the server", [&] { EXPECT_TRUE(server.Serve()); }); });
  const auto sr = [&] { return GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(server.Root()), 20000)); };
  QString answer;
  ASSERT_TRUE(sr()->NewInst(user, pw, {}, u"高一排课"_s, true, u"新建任务"_s, SmallSchoolPayload(), answer));

  {
    std::lock_guard<std::mutex> guard(gate);
    shut = true;
  }
  std::atomic<int> loaded{0}, refused{0};
  std::vector<std::thread> loads;
  for (int i = 0; i < 8; ++i)
    loads.emplace_back([&] {
      RunReporting("a load", [&] {
        try {
          QByteArray payload;
          if (sr()->LoadInst(user, pw, {}, u"高一排课"_s, u"打开任务"_s, payload)) ++loaded;
        } catch (const ESrTransportError &) {
          ++refused;
        }
      });
    });
  WaitUntil([&] { return holding >= 2; }, 10000, "two calls holding payload turns");
  // Past the two turns, two wait and the rest are refused at once.
  ASSERT_TRUE(WaitUntil([&] { return refused >= 4; }, 60000, "the loads past the turns and their waiters refused"));
  EXPECT_EQ(sr()->QueryInstInfos(user, pw, {}).size(), 1u);
  {
    TSoapValues v;
    v.Set(u"UserCode"_s, user);
    v.Set(u"PW"_s, pw);
    v.Set(u"InstName"_s, u"高一排课"_s);
    v.Set(u"Purpose"_s, u"打开任务"_s);
    const TSoapHttpBody body = EncodeSoapRequest(*FindIsrOperation(u"LoadInst"_s), v);
    const QByteArray answer = Exchange(server.Port(), "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                                                      "Content-Type: " + body.ContentType + "\r\n" +
                                                          LengthHeader(body.Body.size()) + "\r\n" + body.Body);
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 503 Service Unavailable") << "a call without its action takes a turn too";
    EXPECT_TRUE(answer.contains("\r\nRetry-After: "));
  }
  EXPECT_EQ(holding, 2) << "the light calls were answered while the turns were held";
  open();
  for (std::thread &t : loads) t.join();
  EXPECT_EQ(most, 2);
  EXPECT_EQ(loaded, 4);
  EXPECT_EQ(refused, 4) << "more than twice the turns were let wait";
  QByteArray payload;
  EXPECT_TRUE(sr()->LoadInst(user, pw, {}, u"高一排课"_s, u"打开任务"_s, payload)) << "the turns were given back";
  server.Stop();
  serving.join();
}

// A call's head tells what its body may be, and whatever it may not bring is refused
// before a byte of the body is read: a light operation's body past its small limit,
// attachments where the operation takes none, any body where no call is made. A task
// payload may be as large as the payload limit allows.
TEST(HttpServer, BodiesAreJudgedByTheirOperationBeforeTheyAreRead) {
  auto b = Server({u"--light-body-bytes"_s, u"4096"_s, u"--max-payload"_s, u"65536"_s});
  const QByteArray continues = "Expect: 100-continue\r\n";
  struct TCase {
    const char *What;
    QByteArray Head;
    QByteArray Status;
    QString Says = {};  // the refusal's text
  };
  const TCase cases[] = {
      {"a light call past its limit", SoapHead("QueryClientIPCity") + LengthHeader(4097),
       "HTTP/1.1 413 Payload Too Large", u"请求体超过操作 QueryClientIPCity 的 4096 字节上限，请求未被处理。"_s},
      {"an attachment to a call that takes none",
       SoapHead("QueryClientIPCity", "multipart/related; type=\"text/xml\"; boundary=\"b\"") + LengthHeader(2000),
       "HTTP/1.1 415 Unsupported Media Type"},
      {"a payload past the payload limit", SoapHead("SaveInst") + LengthHeader(3 * 1024 * 1024),
       "HTTP/1.1 413 Payload Too Large"},
      {"a call without an action, past the payload limit", KHalfPost.left(KHalfPost.indexOf("Content-Length")) +
                                                                 LengthHeader(3 * 1024 * 1024),
       "HTTP/1.1 413 Payload Too Large"},
      {"a body to the service description", KWsdlGet + LengthHeader(100), "HTTP/1.1 400 Bad Request"},
      {"a body to no call", "POST /other HTTP/1.1\r\nHost: 127.0.0.1\r\n" + LengthHeader(100),
       "HTTP/1.1 400 Bad Request"},
      {"a payload within its limit", SoapHead("SaveInst") + LengthHeader(200000), "HTTP/1.1 100 Continue"},
      {"an attachment where the operation has one",
       SoapHead("TryQueryFirst", "multipart/related; type=\"text/xml\"; boundary=\"b\"") + LengthHeader(2000),
       "HTTP/1.1 100 Continue"},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TRawClient client("127.0.0.2", b->Port());
    ASSERT_TRUE(client.Connected());
    ASSERT_TRUE(client.Send(c.Head + continues + "\r\n"));  // the body is never sent
    const QByteArray head = client.ReadHead(3000);
    EXPECT_EQ(StatusLine(head), c.Status);
    if (c.Status != "HTTP/1.1 100 Continue") {
      EXPECT_TRUE(Closes(head));
    }
    if (!c.Says.isEmpty()) {
      QByteArray body;
      EXPECT_TRUE(client.ReadUntilClosed(3000, body));
      EXPECT_EQ(QString::fromUtf8(body), c.Says);
    }
  }
  QuickCall(*b);
}


// Slow senders that keep the minimum rate hold no worker and are served however long
// they take: with one worker's place for bodies that come slowly, a payload sent at once
// is answered while they still send, and a sender below the rate is cut and told why.
TEST(HttpServer, SendersKeepingTheRateAreServed) {
  auto b = Server({u"--workers"_s, u"2"_s, u"--prompt-workers"_s, u"1"_s, u"--grace-seconds"_s, u"1"_s,
                   u"--min-bytes-per-second"_s, u"1024"_s, u"--body-seconds"_s, u"1"_s});
  const QByteArray body = IpCityCall().Body + QByteArray(8000, ' ');  // white space after the envelope
  const QByteArray head = IpCityCall().Head + LengthHeader(body.size()) + "\r\n";
  const QByteArray slowBody = IpCityCall().Body + QByteArray(100000, ' ');
  std::vector<std::unique_ptr<TRawClient>> senders;
  for (int i = 0; i < 3; ++i) {
    senders.push_back(std::make_unique<TRawClient>("127.0.0." + std::to_string(30 + i), b->Port()));
    ASSERT_TRUE(senders.back()->Send(IpCityCall().Head + LengthHeader(slowBody.size()) + "\r\n"));
  }
  // The slow senders' heads are in before the others come.
  ASSERT_TRUE(WaitUntil(
      [&] { return std::all_of(senders.begin(), senders.end(), [](const auto &c) { return c->ServiceHasRead(); }); },
      20000, "the slow senders' heads in"));
  std::atomic<bool> done{false};
  std::atomic<int> served{0}, ended{0};
  std::vector<std::thread> slow;
  for (int i = 0; i < 3; ++i)
    slow.emplace_back([&, i] {
      const TRawClient &c = *senders[i];
      // 2 KB a second by the clock, twice the rate asked, for four seconds at least (well
      // past the body deadline without a rate) and until the rest of the test is done; then
      // the rest at once. A sender held up by a busy machine catches up on what is due.
      QByteArray got;
      bool cut = false;
      qsizetype at = 0;
      QElapsedTimer clock;
      clock.start();
      while (!cut && at < slowBody.size() && (at < 8000 || !done)) {
        const qsizetype due = std::min(slowBody.size(), std::max(at + 1, (clock.elapsed() + 100) * 2));
        cut = !c.Send(slowBody.mid(at, due - at)) || c.ReadUntilClosed(100, got);
        at = due;
      }
      if (!cut && c.Send(slowBody.mid(at))) c.ReadUntilClosed(30000, got);
      ++ended;
      if (StatusLine(got) == "HTTP/1.1 200 OK") ++served;
    });
  {
    const QByteArray payload = QByteArray(200000, ' ');  // more than comes with a head
    TRawClient upload("127.0.0.50", b->Port());
    ASSERT_TRUE(upload.Send(SoapHead("SaveInst") + "Connection: close\r\n" + LengthHeader(payload.size()) + "\r\n" +
                            payload));
    QByteArray answer;
    upload.ReadUntilClosed(30000, answer);
    EXPECT_EQ(StatusLine(answer), "HTTP/1.1 500 Internal Server Error");
    EXPECT_EQ(ended, 0) << "the upload was answered only once the slow senders were";
  }
  {
    TRawClient tooSlow("127.0.0.40", b->Port());
    ASSERT_TRUE(tooSlow.Send(head));
    const QByteArray cut = Trickle(tooSlow, body, 1, 300);
    EXPECT_EQ(StatusLine(cut), "HTTP/1.1 408 Request Timeout");
    EXPECT_TRUE(cut.contains(u"请求体传送过慢"_s.toUtf8())) << cut.toStdString();
  }
  done = true;
  for (std::thread &t : slow) t.join();
  EXPECT_EQ(served, 3);
}

// A framing error in a body ends the connection: what follows is never run as a next
// request. A chunked body with extensions and trailer fields is read as it is framed,
// and the connection goes on.
TEST(HttpServer, FramingErrorsInTheBodyEndTheConnection) {
  auto b = Server({});
  const TCall call = IpCityCall({}, false);
  const QByteArray embedded = call.Head + "Connection: close\r\n" + LengthHeader(call.Body.size()) + "\r\n" + call.Body;
  const QByteArray size = QByteArray::number(call.Body.size(), 16);
  const QByteArray chunked = call.Head + "Transfer-Encoding: chunked\r\n\r\n";
  const QByteArray badRequest = "HTTP/1.1 400 Bad Request";
  struct TCase {
    const char *What;
    QByteArray Request;  // the embedded call follows
    QByteArray Status;   // empty: framed, both calls are answered
  };
  // Each faulty body is framed so that, read any looser, it would end where the embedded
  // call begins.
  const TCase cases[] = {
      {"a chunk size that is no number", chunked + "zz\r\n", badRequest},
      {"a chunk size with a prefix", chunked + "0x" + size + "\r\n" + call.Body + "\r\n0\r\n\r\n", badRequest},
      {"an empty chunk size", chunked + "\r\n\r\n", badRequest},
      {"a chunk size that is only an extension", chunked + ";a\r\n\r\n", badRequest},
      {"a chunk size past any length", chunked + "10000000000000005\r\nhello\r\n0\r\n\r\n",
       "HTTP/1.1 413 Payload Too Large"},
      {"chunk data longer than declared", chunked + size + "\r\n" + call.Body + "XX0\r\n\r\n", badRequest},
      {"chunk data followed by CR and another byte", chunked + "5\r\nhello\rX0\r\n\r\n", badRequest},
      {"a bare line feed", chunked + size + "\n" + call.Body + "\r\n0\r\n\r\n", badRequest},
      {"a trailer line that is no field", chunked + size + "\r\n" + call.Body + "\r\n0\r\nno field\r\n\r\n",
       badRequest},
      {"a request for the description with a body", KWsdlGet + LengthHeader(embedded.size()) + "\r\n", badRequest},
      {"a request for the description with chunks", KWsdlGet + "Transfer-Encoding: chunked\r\n\r\n", badRequest},
      {"a method the library does not know, with a body",
       "FETCH /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\n" + LengthHeader(embedded.size()) + "\r\n", badRequest},
      {"chunk extensions and trailer fields",
       chunked + size + ";name=value\r\n" + call.Body + "\r\n0\r\nX-Checksum: 1\r\nX-Other: 2\r\n\r\n", {}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.What);
    TRawClient client("127.0.0.2", b->Port());
    QByteArray answer;
    ASSERT_TRUE(client.Send(c.Request + embedded));
    EXPECT_TRUE(client.ReadUntilClosed(3000, answer)) << "the connection stayed open";
    if (c.Status.isEmpty()) {
      EXPECT_EQ(answer.count("HTTP/1.1 200 OK\r\n"), 2) << answer.toStdString();
    } else {
      EXPECT_EQ(StatusLine(answer), c.Status);
      EXPECT_EQ(answer.count("HTTP/1.1 "), 1) << "the embedded call was run: " << answer.toStdString();
    }
  }
}

namespace http_server_test {

// A task whose payload hardly compresses: its answer is far larger than the socket
// buffers, which the system lets grow to a few megabytes, of a caller that reads none
// of it.
QByteArray BulkyPayload() {
  nlohmann::ordered_json doc;
  QString error;
  if (!ZipAttachmentToJson(SmallSchoolPayload(), doc, error)) throw std::runtime_error("payload unreadable");
  std::vector<quint32> random(7 * 1024 * 1024 / 4);  // within what a payload may inflate to
  QRandomGenerator(7).fillRange(random.data(), random.size());
  static constexpr char KDigits[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ+/";
  std::string noise(random.size() * 4, ' ');
  for (size_t i = 0; i < noise.size(); ++i) noise[i] = KDigits[(random[i / 4] >> (i % 4 * 8)) & 63];
  doc["SS节次起止时间标签"] = noise;
  return JsonToZipAttachment(doc);
}

}  // namespace http_server_test

using namespace http_server_test;

// Calls whose bodies came as they were sent take only the workers not kept for callers
// who ask promptly: while two of them are held in service (their callers read none of
// the answers), a small call sent whole is answered at once, and the second is served
// once the first ends.
TEST(HttpServer, WorkersKeptForPromptCallersServeThemWhileStreamedCallsAreHeld) {
  auto b = Server({u"--workers"_s, u"2"_s, u"--prompt-workers"_s, u"1"_s, u"--min-bytes-per-second"_s, u"0"_s,
                   u"--idle-seconds"_s, u"30"_s, u"--answer-seconds"_s, u"60"_s});
  const QByteArray payload = BulkyPayload();
  // Each call of its own account, so that no share of one account's keeps it waiting.
  const auto user = [](int i) { return u"user%1"_s.arg(i); };
  const QString pw = u"密码"_s;
  for (int i = 0; i < 2; ++i) {
    AddUser(*b, user(i), pw);
    QString answer;
    ASSERT_TRUE(b->Sr()->NewInst(user(i), pw, {}, u"大任务"_s, true, u"新建任务"_s, payload, answer))
        << answer.toStdString();
  }
  std::vector<std::unique_ptr<TRawClient>> held;
  for (int i = 0; i < 2; ++i) {
    TSoapValues v;
    v.Set(u"UserCode"_s, user(i));
    v.Set(u"PW"_s, pw);
    v.Set(u"InstName"_s, u"大任务"_s);
    v.Set(u"Purpose"_s, u"打开任务"_s);
    const TSoapHttpBody load = EncodeSoapRequest(*FindIsrOperation(u"LoadInst"_s), v);
    held.push_back(std::make_unique<TRawClient>("127.0.0." + std::to_string(60 + i), b->Port(), true, 8192));
    TRawClient &c = *held.back();
    ASSERT_TRUE(c.Send(SoapHead("LoadInst", load.ContentType) + "Expect: 100-continue\r\n" +
                       LengthHeader(load.Body.size()) + "\r\n"));
    ASSERT_EQ(c.ReadHead(5000), "HTTP/1.1 100 Continue\r\n\r\n");
    ASSERT_TRUE(c.Send(load.Body));
    if (i == 0) {
      ASSERT_EQ(StatusLine(c.ReadHead(10000)), "HTTP/1.1 200 OK") << "the first call is answered";
    }
  }
  ASSERT_TRUE(WaitUntil([&] { return held.back()->ServiceHasRead(); }, 20000, "the second call's body in"));
  EXPECT_NO_THROW(GetISr(false, {}, NewHttpSrTransport(IsrEndpoint(b->Root()), 20000))->QueryClientIPCity());
  EXPECT_TRUE(held.back()->Quiet()) << "a call sent whole waited for a worker";
  held.front().reset();  // the first caller goes: its worker serves the second
  EXPECT_EQ(StatusLine(held.back()->ReadHead(10000)), "HTTP/1.1 200 OK");
}
