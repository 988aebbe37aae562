// Placement throughput: pieces put on and taken off per second on the mid-size generated
// school (60 classes, 120 teachers, 5 days of 1 + 4 + 4 + 2 periods), every cell, link
// and position count kept up to date by each operation.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/placement/pigure.h"
#include "model/elem.h"
#include "model/inst.h"
#include "tools/school_gen/school_gen.h"

namespace {

TGenSpec MidSchool() {
  TGenSpec spec;
  spec.Classes = 60;
  spec.Teachers = 120;
  spec.Days = 5;
  spec.M = 1;
  spec.A = 4;
  spec.P = 4;
  spec.N = 2;
  return spec;
}

void BM_PlacementPutOnTakeOff(benchmark::State &state) {
  TInstCurrentGuard before(GInst);
  auto inst = std::make_unique<TInst>();
  GenerateSchool(MidSchool());
  for (TPigure *g : inst->FPigures) g->GetPosites();
  TGenRandom rnd(11);
  // Fill the timetable about halfway first, so that both operations meet busy cells.
  for (size_t i = 0; i < inst->FParkets.size(); ++i) RandomPlacementStep(rnd);
  int64_t changes = 0;
  for (auto _ : state) changes += RandomPlacementStep(rnd) != TGenStep::None ? 1 : 0;
  state.SetItemsProcessed(changes);
  state.counters["placed"] = static_cast<double>(inst->FSettledParkets.size());
  inst.reset();
}
BENCHMARK(BM_PlacementPutOnTakeOff)->Unit(benchmark::kMicrosecond);

}  // namespace

