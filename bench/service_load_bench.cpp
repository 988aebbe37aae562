// The local service under load.
// - Over loopback HTTP under a password-guessing crowd: valid task listings
//   (QueryInstInfos with a session token) per second while N clients keep sending wrong
//   passwords, each call on a fresh connection as the program makes them. Each guesser
//   stands for another machine: it connects from a loopback address of its own
//   (127.0.0.2 and up). The second argument turns the guards against guessing on (1, the
//   defaults) or off (0), so that every wrong password costs a full hash.
// - Over loopback HTTP while N clients of another account load its 16 MB task over and
//   over: valid task listings per second, and the slowest.
// - In-process, one NewInstNoStoraged whose list of the run's tasks holds N names that
//   all take the wanted one's marks (名, 名(2) … 名(N)): the time grows with N, not N².
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <atomic>
#include <functional>
#include <string>
#include <nlohmann/json.hpp>
#include <memory>
#include <thread>
#include <vector>

#include "common/client_key.h"
#include "service/http_server.h"
#include "service/local_service.h"
#include "service/service_store.h"
#include "shell/client_records.h"
#include "shell/isr.h"
#include "shell/service_client.h"
#include "shell/sr_transport.h"

using namespace Qt::StringLiterals;

namespace {

// Plain HTTP/1.1 from a chosen loopback source address, one connection per call: a
// caller on another machine, as the service sees it.
class TFromAddressTransport : public TSrTransport {
public:
  TFromAddressTransport(int port, std::string source) : FPort(port), FSource(std::move(source)) {}
  TSrHttpReply Post(const QByteArray &soapAction, const QByteArray &contentType, const QByteArray &body) override {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    ::inet_pton(AF_INET, FSource.c_str(), &from.sin_addr);
    ::inet_pton(AF_INET, "127.0.0.1", &to.sin_addr);
    to.sin_port = htons(static_cast<uint16_t>(FPort));
    QByteArray request = "POST /soap/ISr HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\nContent-Type: " +
                         contentType + "\r\nSOAPAction: \"" + soapAction +
                         "\"\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\n\r\n" + body;
    QByteArray answer;
    if (::bind(fd, reinterpret_cast<sockaddr *>(&from), sizeof from) == 0 &&
        ::connect(fd, reinterpret_cast<sockaddr *>(&to), sizeof to) == 0 && SendAll(fd, request)) {
      char buf[16384];
      for (ssize_t n; (n = ::recv(fd, buf, sizeof buf, 0)) > 0;) answer.append(buf, n);
    }
    ::close(fd);
    const qsizetype end = answer.indexOf("\r\n\r\n");
    if (!answer.startsWith("HTTP/1.1 ") || end < 0) throw ESrTransportError(QStringLiteral("no answer"));
    TSrHttpReply reply;
    reply.Status = answer.mid(9, 3).toInt();
    for (const QByteArray &line : answer.left(end).split('\n'))
      if (line.toLower().startsWith("content-type:")) reply.ContentType = line.mid(13).trimmed();
    reply.Body = answer.mid(end + 4);
    return reply;
  }

private:
  static bool SendAll(int fd, const QByteArray &data) {
    for (qsizetype sent = 0; sent < data.size();) {
      const ssize_t n = ::send(fd, data.constData() + sent, static_cast<size_t>(data.size() - sent), MSG_NOSIGNAL);
      if (n <= 0) return false;
      sent += n;
    }
    return true;
  }
  int FPort;
  std::string FSource;
};

struct TLoadedService {
  QTemporaryDir Dir;
  std::shared_ptr<TLocalService> Service;
  std::unique_ptr<TSoapHttpServer> Server;
  std::thread Serving;
  std::shared_ptr<TSrTransport> Transport;

  TLoadedService(int guessers, bool guards) {
    TLocalServiceOptions o;
    o.DataFolder = Dir.path();
    o.ClientKey = DefaultClientKey();
    if (!guards) o.Limits.LoginDelaySeconds = o.Limits.LoginFailuresPerAccount = o.Limits.LoginFailuresPerAddress = 0;
    Service = std::make_shared<TLocalService>(o);
    QString error;
    Service->AddAccount(TNewAccount{u"teacher"_s, u"right"_s, {}, 20, false}, error);
    for (int i = 0; i < guessers; ++i)
      Service->AddAccount(TNewAccount{u"victim%1"_s.arg(i), u"secret"_s, {}, 20, false}, error);
    Server = std::make_unique<TSoapHttpServer>(*Service);
    if (!Server->Bind(u"127.0.0.1"_s, 0, error)) throw std::runtime_error(error.toStdString());
    Serving = std::thread([this] { Server->Serve(); });
    Transport = NewHttpSrTransport(IsrEndpoint(Server->Root()));
  }
  ~TLoadedService() {
    Server->Stop();
    Serving.join();
  }
  std::unique_ptr<ISr> Sr() const { return GetISr(false, {}, Transport); }
};

// Clients calling the service over and over, each on a fresh connection from a loopback
// address of its own (prefix followed by first, first + 1, …), from when the crowd is
// made until it goes; Calls counts what they called, answered or not.
class TCrowd {
public:
  // What client i calls the n-th time.
  using TCall = std::function<void(ISr &sr, int i, long n)>;
  TCrowd(int port, int clients, const std::string &prefix, int first, const TCall &call) {
    for (int i = 0; i < clients; ++i)
      FThreads.emplace_back([this, port, i, address = prefix + std::to_string(first + i), call] {
        const auto transport = std::make_shared<TFromAddressTransport>(port, address);
        for (long n = 0; !FStop; ++n) {
          try {
            call(*GetISr(false, {}, transport), i, n);
          } catch (const ESrTransportError &) {
          }
          ++FCalls;
        }
      });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the crowd is at work
  }
  ~TCrowd() {
    FStop = true;
    for (std::thread &t : FThreads) t.join();
  }
  long Calls() const { return FCalls; }

private:
  std::atomic<bool> FStop{false};
  std::atomic<long> FCalls{0};
  std::vector<std::thread> FThreads;
};

void BM_QueryInstInfosWhileGuessing(benchmark::State &state) {
  const int guessers = static_cast<int>(state.range(0));
  TLoadedService s(guessers, state.range(1) != 0);
  QString answer;
  QByteArray attachment;
  if (!s.Sr()->Login2022帐号({}, u"teacher"_s, u"right"_s, {}, {}, {}, answer, attachment)) {
    state.SkipWithError("the valid login was refused");
    return;
  }
  const TCrowd crowd(s.Server->Port(), guessers, "127.0.0.", 2, [](ISr &sr, int i, long n) {
    QString refusal;
    QByteArray none;
    sr.Login2022帐号({}, u"victim%1"_s.arg(i), u"guess%1"_s.arg(n), {}, {}, {}, refusal, none);
  });
  // The project's login answer carries the session token the program then sends.
  nlohmann::ordered_json jo;
  QString error;
  const QString token = ReadServiceAnswer(attachment, jo, error)
                            ? TClientUser::CreateFromJosn(jo["ClientUser"]).PW
                            : QString();
  long failed = 0;
  const long guessesBefore = crowd.Calls();
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(s.Sr()->QueryInstInfos(u"teacher"_s, token, u"loc"_s));
    } catch (const ESrTransportError &) {
      ++failed;
    }
  }
  const long guessed = crowd.Calls() - guessesBefore;
  state.counters["valid_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["guesses_per_s"] = benchmark::Counter(static_cast<double>(guessed), benchmark::Counter::kIsRate);
  state.counters["valid_failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_QueryInstInfosWhileGuessing)
    ->Args({0, 1})
    ->Args({20, 1})
    ->Args({20, 0})
    ->UseRealTime()
    ->MinTime(5)
    ->Unit(benchmark::kMillisecond);

void BM_QueryInstInfosWhileLoading(benchmark::State &state) {
  const int loaders = static_cast<int>(state.range(0));
  TLoadedService s(0, true);
  QString error;
  s.Service->AddAccount(TNewAccount{u"loader"_s, u"right"_s, {}, 20, false}, error);
  {
    // A task as an earlier run stored it: its bytes are read on every load, never checked.
    QByteArray payload(16 * 1024 * 1024, Qt::Uninitialized);
    QRandomGenerator(1).fillRange(reinterpret_cast<quint32 *>(payload.data()), payload.size() / 4);
    TServiceStore store(s.Dir.path());
    TTaskRow t;
    t.Id = u"large"_s;
    t.Code = u"loader"_s;
    t.Name = u"大"_s;
    t.Living = true;
    store.InsertTask(t, t.Name, payload);
  }
  const TCrowd crowd(s.Server->Port(), loaders, "127.0.1.", 1, [](ISr &sr, int, long) {
    QByteArray payload;
    sr.LoadInst(u"loader"_s, u"right"_s, {}, u"大"_s, u"打开任务"_s, payload);
  });
  long failed = 0;
  double slowest = 0;
  const long loadsBefore = crowd.Calls();
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    try {
      benchmark::DoNotOptimize(s.Sr()->QueryInstInfos(u"teacher"_s, u"right"_s, u"loc"_s));
    } catch (const ESrTransportError &) {
      ++failed;
    }
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    slowest = std::max(slowest, took.count());
  }
  const long loaded = crowd.Calls() - loadsBefore;
  state.counters["loads_per_s"] = benchmark::Counter(static_cast<double>(loaded), benchmark::Counter::kIsRate);
  state.counters["slowest_ms"] = slowest;
  state.counters["valid_failed"] = static_cast<double>(failed);
}
BENCHMARK(BM_QueryInstInfosWhileLoading)->Arg(0)->Arg(6)->UseRealTime()->MinTime(5)->Unit(benchmark::kMillisecond);

void BM_NewInstNoStoragedPastTheRunsNames(benchmark::State &state) {
  const int names = static_cast<int>(state.range(0));
  QTemporaryDir dir;
  TLocalServiceOptions o;
  o.DataFolder = dir.path();
  o.ClientKey = DefaultClientKey();
  auto service = std::make_shared<TLocalService>(o);
  QString error;
  service->AddAccount(TNewAccount{u"teacher"_s, u"right"_s, {}, 20, false}, error);
  const auto transport = NewInProcSrTransport(service);
  QStringList made{u"名"_s};
  for (int i = 2; i <= names; ++i) made << u"名(%1)"_s.arg(i);
  const QString expected = u"名(%1)"_s.arg(names + 1);
  for (auto _ : state) {
    QString name;
    if (!GetISr(false, {}, transport)->NewInstNoStoraged(u"teacher"_s, u"right"_s, {}, u"名"_s, made, name) ||
        name != expected) {
      state.SkipWithError("the name was refused or not apart from the list");
      return;
    }
  }
  state.SetComplexityN(names);
}
BENCHMARK(BM_NewInstNoStoragedPastTheRunsNames)
    ->RangeMultiplier(10)
    ->Range(10, 1000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
