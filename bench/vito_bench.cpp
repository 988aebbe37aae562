// A move's delta tree on generated schools with every piece that fits placed: building
// the tree of one candidate move (a placed piece to another start), which the automatic
// arrangement does for every candidate, against the size of the school; and the same on
// the teacher-rules school, where every teacher gate is on.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/vito/vito.h"
#include "model/inst.h"
#include "tests/fixtures/school_fixture.h"

namespace vito_bench {

struct TMovesOfSchool {
  TFixtureTask Task;
  std::vector<TVITMovedPiece> Moves;
  explicit TMovesOfSchool(int classes) {
    TGenSpec spec;
    spec.Classes = classes;
    spec.Teachers = classes * 2;
    spec.Weeks = 2;
    spec.Seed = 3;
    GenerateSchool(spec);
    Open();
  }
  explicit TMovesOfSchool(const QString &FileName) : Task(FileName) { Open(); }

private:
  void Open() {
    PlaceGreedy(Task.Inst().FParkets);
    Task.Inst().战阵开场();
    for (TParket *p : Task.Inst().FParkets) {
      if (!p->GetSettled() || !p->FPatt->FPigure) continue;
      for (TPosite *to : p->FPatt->FPigure->GetPosites())
        if (to != p->FPosite) Moves.push_back({p, p->FPostime, to->FPostime});
    }
  }
};

void Run(benchmark::State &state, TMovesOfSchool &school) {
  size_t i = 0;
  for (auto _ : state) {
    const TVITMovedPiece &m = school.Moves[i++ % school.Moves.size()];
    TVITO v(m.Parket->FPatt->FQ, {&m, 1});
    benchmark::DoNotOptimize(v.EVTotalChange);
  }
  state.counters["moves"] = static_cast<double>(school.Moves.size());
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}

void BuildMoveTree(benchmark::State &state) {
  TMovesOfSchool school(static_cast<int>(state.range(0)));
  Run(state, school);
}
BENCHMARK(BuildMoveTree)->Arg(6)->Arg(30)->Unit(benchmark::kMicrosecond);

void BuildMoveTreeTeacherRules(benchmark::State &state) {
  TMovesOfSchool school(QStringLiteral(ZO_TEST_FIXTURES "/teacher-rules.jsz"));
  Run(state, school);
}
BENCHMARK(BuildMoveTreeTeacherRules)->Unit(benchmark::kMicrosecond);

}  // namespace vito_bench

