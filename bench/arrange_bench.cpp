// One automatic arrangement of every piece of a generated school, from an empty
// timetable, with a fixed seed: passes until nothing moves (at most 30), as the
// arrangement command runs it.
#include <benchmark/benchmark.h>

#include "model/inst.h"
#include "model/rule_settings.h"
#include "tests/fixtures/school_fixture.h"

namespace arrange_bench {

void ArrangeAll(benchmark::State &state) {
  TFixtureTask task;
  TGenSpec spec;
  spec.Classes = static_cast<int>(state.range(0));
  spec.Teachers = spec.Classes * 2;
  spec.Weeks = 1;
  spec.Seed = 3;
  const TGenResult made = GenerateSchool(spec);
  TInst &t = task.Inst();
  if (t.FRUSettings.empty()) CreateDefaultRUSettings(t);
  t.战阵开场();
  t.FSOWSeedSource = [] { return uint64_t(5); };
  int moves = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.SOWUnSettles(nullptr, t.FParkets);
    state.ResumeTiming();
    moves = t.SOWAutoArrange(nullptr, t.FParkets, 30, true);
  }
  state.counters["pieces"] = made.Pieces;
  state.counters["moves"] = moves;
  state.counters["waiting"] = static_cast<double>(t.FWaitingParkets.size());
  t.战阵收场();
}
BENCHMARK(ArrangeAll)->Arg(6)->Arg(20)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace arrange_bench

