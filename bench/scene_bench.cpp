// Opening and closing the scheduling scene of generated schools: the entities' scene
// tables, the inner distributions and the arrangement index of every pattern.
#include <benchmark/benchmark.h>

#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"

namespace scene_bench {

void OpenCloseScene(benchmark::State &state) {
  TFixtureTask task;
  TGenSpec spec;
  spec.Classes = static_cast<int>(state.range(0));
  spec.Teachers = spec.Classes * 2;
  spec.Weeks = 2;
  spec.Seed = 3;
  const TGenResult made = GenerateSchool(spec);
  for (auto _ : state) {
    task.Inst().战阵开场();
    task.Inst().战阵收场();
  }
  state.counters["patterns"] = static_cast<double>(task.Inst().FPatts.size());
  state.counters["pieces"] = made.Pieces;
}
BENCHMARK(OpenCloseScene)->Arg(6)->Arg(30)->Unit(benchmark::kMillisecond);

}  // namespace scene_bench

