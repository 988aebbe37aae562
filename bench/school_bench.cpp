// The engine at school scale, over the generated schools scripts/bench.sh compares side
// by side (argument: 0 S, 1 M, 2 L, 3 M two-week; the same seed every time):
//   loading and saving the task document of a school, as .json text and as .jsz;
//   opening the scheduling scene (index and evaluation tree built from scratch);
//   one candidate move scored (its delta tree built), reported as moves per second;
//   every drop target of one dragged piece scored, as a hand move's drag start does;
//   the whole automatic arrangement of every piece, at most 30 passes, with the run's
//   wall time, passes, pieces placed and the process's peak memory.
// Run one size per process when reading peak memory: it is the process's high mark.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QDir>
#include <QTemporaryDir>
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/vito/vito.h"
#include "model/inst.h"
#include "model/task_payload.h"
#include "tests/fixtures/school_fixture.h"

namespace school_bench {

struct TSize {
  const char *Name;
  int Classes, Teachers, Days, M, A, P, N, Weeks;
};
constexpr std::array<TSize, 4> KSizes{{{"S", 12, 24, 5, 1, 4, 4, 1, 1},
                                       {"M", 60, 120, 5, 1, 4, 4, 2, 1},
                                       {"L", 150, 300, 6, 1, 4, 4, 2, 1},
                                       {"M2", 60, 120, 5, 1, 4, 4, 2, 2}}};
constexpr uint64_t KGenSeed = 1;
constexpr uint64_t KRunSeed = 7;

// The task document of a generated school, as `zotool gen` writes it.
const nlohmann::ordered_json &SchoolDocument(int size) {
  static std::array<std::unique_ptr<nlohmann::ordered_json>, KSizes.size()> made;
  auto &doc = made[static_cast<size_t>(size)];
  if (!doc) {
    const TSize &z = KSizes[static_cast<size_t>(size)];
    TFixtureTask task;
    TGenSpec spec;
    spec.Classes = z.Classes;
    spec.Teachers = z.Teachers;
    spec.Days = z.Days;
    spec.M = z.M, spec.A = z.A, spec.P = z.P, spec.N = z.N;
    spec.Weeks = z.Weeks;
    spec.Seed = KGenSeed;
    GenerateSchool(spec);
    doc = std::make_unique<nlohmann::ordered_json>(task.Inst().SaveToJosn(false));
  }
  return *doc;
}

// The school read back from its .jsz file, current while this lives.
struct TLoadedSchool {
  QTemporaryDir Dir;
  std::unique_ptr<TFixtureTask> Task;
  explicit TLoadedSchool(int size) {
    const QString file = Dir.filePath(QStringLiteral("school.jsz"));
    QString error;
    if (!WriteFileAtomically(file, JsonToZipAttachment(SchoolDocument(size)), error)) qFatal("%s", qPrintable(error));
    Task = std::make_unique<TFixtureTask>(file);
  }
  TInst &Inst() { return Task->Inst(); }
};

void Label(benchmark::State &state) { state.SetLabel(KSizes[static_cast<size_t>(state.range(0))].Name); }

double PeakMemoryMB() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return double(u.ru_maxrss) / 1024.0;
}

// Freeing the loaded task is not part of loading it.
void FreeUntimed(benchmark::State &state, std::unique_ptr<TInst> &inst) {
  state.PauseTiming();
  inst.reset();
  state.ResumeTiming();
}

void LoadJson(benchmark::State &state) {
  TLoadedSchool school(static_cast<int>(state.range(0)));
  const QByteArray text = JsonToDocumentText(SchoolDocument(static_cast<int>(state.range(0)))).toUtf8();
  for (auto _ : state) {
    TInstCurrentGuard before(GInst);
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(nlohmann::ordered_json::parse(text.begin(), text.end()));
    benchmark::DoNotOptimize(inst.get());
    FreeUntimed(state, inst);
  }
  state.counters["MB"] = double(text.size()) / 1e6;
  Label(state);
}

void SaveJson(benchmark::State &state) {
  TLoadedSchool school(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(JsonToDocumentText(school.Inst().SaveToJosn(false)).toUtf8());
  Label(state);
}

void LoadJsz(benchmark::State &state) {
  TLoadedSchool school(static_cast<int>(state.range(0)));
  const QByteArray payload = JsonToZipAttachment(SchoolDocument(static_cast<int>(state.range(0))));
  for (auto _ : state) {
    TInstCurrentGuard before(GInst);
    nlohmann::ordered_json jo;
    QString error;
    if (!ZipAttachmentToJson(payload, jo, error)) state.SkipWithError(qPrintable(error));
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(jo);
    benchmark::DoNotOptimize(inst.get());
    FreeUntimed(state, inst);
  }
  Label(state);
}

void SaveJsz(benchmark::State &state) {
  TLoadedSchool school(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(JsonToZipAttachment(school.Inst().SaveToJosn(false)));
  Label(state);
}

void OpenScene(benchmark::State &state) {
  TLoadedSchool school(static_cast<int>(state.range(0)));
  PlaceGreedy(school.Inst().FParkets);
  for (auto _ : state) {
    school.Inst().战阵开场();
    state.PauseTiming();
    school.Inst().战阵收场();
    state.ResumeTiming();
  }
  Label(state);
}

// A school with every piece that fits placed and the scene open.
struct TPlacedSchool : TLoadedSchool {
  explicit TPlacedSchool(int size) : TLoadedSchool(size) {
    PlaceGreedy(Inst().FParkets);
    Inst().战阵开场();
  }
  ~TPlacedSchool() { Inst().战阵收场(); }
};

void ScoreMove(benchmark::State &state) {
  TPlacedSchool school(static_cast<int>(state.range(0)));
  std::vector<TVITMovedPiece> moves;
  for (TParket *p : school.Inst().FParkets) {
    if (!p->GetSettled() || !p->FPatt->FPigure) continue;
    for (TPosite *to : p->FPatt->FPigure->GetPosites())
      if (to != p->FPosite) moves.push_back({p, p->FPostime, to->FPostime});
  }
  size_t i = 0;
  for (auto _ : state) {
    const TVITMovedPiece &m = moves[i++ % moves.size()];
    TVITO v(m.Parket->FPatt->FQ, {&m, 1});
    benchmark::DoNotOptimize(v.EVTotalChange);
  }
  state.counters["moves/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
  Label(state);
}

void DragTargets(benchmark::State &state) {
  TPlacedSchool school(static_cast<int>(state.range(0)));
  TInst &t = school.Inst();
  std::vector<TParket *> pieces;
  for (TParket *p : t.FParkets)
    if (p->GetSettled() && !p->FFixed && p->FPatt->FPigure) pieces.push_back(p);
  size_t i = 0;
  int64_t targets = 0;
  for (auto _ : state) {
    TParket *p = pieces[(i++ * 7919) % pieces.size()];
    t.SOWSingleManualBegin(p);
    for (const auto &[to, v] : p->FSOWVaris)
      if (v->FIsPassable) {
        benchmark::DoNotOptimize(v->GetVITO()->GetEVTotalChange());
        ++targets;
      }
    t.SOWSingleManualCancel(p);
  }
  state.counters["targets"] = double(targets) / double(state.iterations());
  Label(state);
}

void Arrange(benchmark::State &state) {
  TLoadedSchool school(static_cast<int>(state.range(0)));
  TInst &t = school.Inst();
  t.战阵开场();
  t.FSOWSeedSource = [] { return KRunSeed; };
  int moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.SOWUnSettles(nullptr, t.FParkets);
    state.ResumeTiming();
    moves = t.SOWAutoArrange(nullptr, t.FParkets, 30, true);
  }
  state.counters["pieces"] = double(t.FParkets.size());
  state.counters["placed"] = double(t.FSettledParkets.size());
  state.counters["passes"] = t.FSOWAutoPasses;
  state.counters["moves"] = moves;
  state.counters["peakMB"] = PeakMemoryMB();
  t.战阵收场();
  Label(state);
}

constexpr int KS = 0, KM = 1, KL = 2, KM2 = 3;
BENCHMARK(LoadJson)->Arg(KL)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveJson)->Arg(KL)->Unit(benchmark::kMillisecond);
BENCHMARK(LoadJsz)->Arg(KL)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveJsz)->Arg(KL)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenScene)->Arg(KS)->Arg(KM)->Arg(KL)->Arg(KM2)->Unit(benchmark::kMillisecond);
BENCHMARK(ScoreMove)->Arg(KS)->Arg(KM)->Arg(KL)->Arg(KM2)->Unit(benchmark::kMicrosecond);
BENCHMARK(DragTargets)->Arg(KS)->Arg(KM)->Arg(KL)->Arg(KM2)->Unit(benchmark::kMillisecond);
BENCHMARK(Arrange)->Arg(KS)->Arg(KM)->Arg(KL)->Arg(KM2)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace school_bench

