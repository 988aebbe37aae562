// The evaluation tree of generated schools with every piece that fits placed: building a
// tree from scratch (what a check after each move costs) and re-evaluating one from its
// counters (EVClear + EVGet).
#include <benchmark/benchmark.h>

#include "engine/hito/hito.h"
#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"

namespace hito_bench {

struct TPlacedSchool {
  TFixtureTask Task;
  int Placed = 0;
  explicit TPlacedSchool(int classes) {
    TGenSpec spec;
    spec.Classes = classes;
    spec.Teachers = classes * 2;
    spec.Weeks = 2;
    spec.Seed = 3;
    GenerateSchool(spec);
    Placed = PlaceGreedy(Task.Inst().FParkets);
    Task.Inst().战阵开场();
  }
};

void BuildTree(benchmark::State &state) {
  TPlacedSchool school(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(THITO::CreateDetached());
  state.counters["placed"] = school.Placed;
}
BENCHMARK(BuildTree)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);

void ReEvaluateTree(benchmark::State &state) {
  TPlacedSchool school(static_cast<int>(state.range(0)));
  THITO &tree = *school.Task.Inst().FHITObj;
  for (auto _ : state) {
    tree.EVClear();
    tree.EVGet();
  }
  state.counters["placed"] = school.Placed;
}
BENCHMARK(ReEvaluateTree)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace hito_bench

