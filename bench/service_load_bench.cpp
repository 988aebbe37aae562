// The local service over loopback HTTP under a password-guessing crowd: valid task
// listings (QueryInstInfos with a session token) per second while N clients keep sending
// wrong passwords, each call on a fresh connection as the program makes them. The
// second argument turns the guards against guessing on (1, the defaults) or off (0), so
// that every wrong password costs a full hash.
#include <benchmark/benchmark.h>

#include <QTemporaryDir>
#include <atomic>
#include <nlohmann/json.hpp>
#include <memory>
#include <thread>
#include <vector>

#include "common/client_key.h"
#include "service/http_server.h"
#include "service/local_service.h"
#include "shell/client_records.h"
#include "shell/isr.h"
#include "shell/service_client.h"
#include "shell/sr_transport.h"

using namespace Qt::StringLiterals;

namespace {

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

void BM_QueryInstInfosWhileGuessing(benchmark::State &state) {
  const int guessers = static_cast<int>(state.range(0));
  TLoadedService s(guessers, state.range(1) != 0);
  QString answer;
  QByteArray attachment;
  if (!s.Sr()->Login2022帐号({}, u"teacher"_s, u"right"_s, {}, {}, {}, answer, attachment)) {
    state.SkipWithError("the valid login was refused");
    return;
  }
  std::atomic<bool> stop{false};
  std::atomic<long> guesses{0};
  std::vector<std::thread> crowd;
  for (int i = 0; i < guessers; ++i)
    crowd.emplace_back([&, i] {
      for (int n = 0; !stop; ++n) {
        QString refusal;
        QByteArray none;
        try {
          s.Sr()->Login2022帐号({}, u"victim%1"_s.arg(i), u"guess%1"_s.arg(n), {}, {}, {}, refusal, none);
        } catch (const ESrTransportError &) {
        }
        ++guesses;
      }
    });
  std::this_thread::sleep_for(std::chrono::milliseconds(500));  // the crowd is at work
  // The project's login answer carries the session token the program then sends.
  nlohmann::ordered_json jo;
  QString error;
  const QString token = ReadServiceAnswer(attachment, jo, error)
                            ? TClientUser::CreateFromJosn(jo["ClientUser"]).PW
                            : QString();
  long failed = 0;
  const long guessesBefore = guesses;
  for (auto _ : state) {
    try {
      benchmark::DoNotOptimize(s.Sr()->QueryInstInfos(u"teacher"_s, token, u"loc"_s));
    } catch (const ESrTransportError &) {
      ++failed;
    }
  }
  const long guessed = guesses - guessesBefore;
  stop = true;
  for (std::thread &t : crowd) t.join();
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

}  // namespace

BENCHMARK_MAIN();
