// Random candidate moves in an arrangement run over a generated school: some moves get
// their delta tree and stay cached while others are executed; after every execution the
// kept evaluation equals a fresh one and every cached tree, rebuilt, equals a fresh tree
// of its move.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <QString>

#include "engine/hito/hit_fields.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/vito/vito.h"
#include "engine/vito/vito_verify.h"
#include "model/inst.h"
#include "tests/engine/vari_run.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vari_random_test {

// 100 moves per school under the slow label (300 in all), a few by default.
int MovesPerSeed() { return std::getenv("ZO_FULL_SIZE") ? 100 : 6; }

std::vector<TParket *> FullPieces(TInst &inst) {
  std::vector<TParket *> r;
  for (TParket *p : inst.FParkets)
    if (p->FPatt->FPigure && !p->FFixed) r.push_back(p);
  return r;
}

// The cached move of the piece to a random other mobilized position (or off), or a new one.
TVari *PickMove(TVitoWorld &world, TParket *p) {
  const std::vector<TPosite *> &posites = p->FPatt->FPigure->FSOWMobilizedPosites;
  TPosite *to = nullptr;
  if (posites.empty() || (p->FPosite && world.Rnd.Below(12) == 0)) {
    if (!p->FPosite) return nullptr;
  } else {
    to = posites[static_cast<size_t>(world.Rnd.Below(static_cast<int>(posites.size())))];
    if (to == p->FPosite) return nullptr;
  }
  if (TVari *cached = p->FindSOWVari(to)) return cached;
  return p->QuestVari(to);
}

// Executes random passable moves of the run, building trees for others that stay cached,
// and checks every tree after each execution.
void RunAndVerify(TVitoWorld &world, const std::vector<TParket *> &pieces) {
  ASSERT_FALSE(pieces.empty());
  TVariTestRun run(pieces);
  int executed = 0, tries = 0;
  while (executed < MovesPerSeed() && ++tries < 50 * MovesPerSeed()) {
    TParket *p = pieces[static_cast<size_t>(world.Rnd.Below(static_cast<int>(pieces.size())))];
    TVari *v = PickMove(world, p);
    if (!v || !v->FIsPassable) continue;
    if (world.Rnd.Below(3) != 0) {
      v->GetVITO();  // cached with its tree, to be withdrawn by later executions
      continue;
    }
    v->Execute();
    ++executed;
    QString failure;
    ASSERT_TRUE(VerifyMoveConsistency(failure)) << "after move " << executed << ": " << failure.toStdString();
  }
  EXPECT_EQ(executed, MovesPerSeed());
}
void RunAndVerify(TVitoWorld &world) { RunAndVerify(world, FullPieces(world.Inst())); }

}  // namespace vari_random_test

using namespace vari_random_test;

TEST(MovesRandom, ExecutedMovesKeepEveryTreeConsistent) {
  for (uint64_t seed : {21u, 22u}) {
    SCOPED_TRACE(seed);
    TVitoWorld world(seed, seed == 22 ? 2 : 1);
    RunAndVerify(world);
  }
}

TEST(MovesRandom, ExecutedMovesKeepEveryTreeConsistentOnTheAllRulesTask) {
  TVitoWorld world(QStringLiteral(ZO_TEST_FIXTURES) + u"/all_rules.json"_s, 24);
  RunAndVerify(world);
}

// Pieces of items without classes move only their teacher (or nobody): the teacher's
// trees judge them like any other lesson.
TEST(MovesRandom, PiecesOfItemsWithoutClassesKeepEveryTreeConsistent) {
  TVitoWorld world(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/classless_items_2w.json"_s, 25);
  std::vector<TParket *> classless;
  for (TParket *p : FullPieces(world.Inst()))
    if (p->FPatt->BanCount() == 0) classless.push_back(p);
  ASSERT_EQ(classless.size(), 2u);  // the third is locked
  RunAndVerify(world, classless);
}

TEST(MovesRandom, WithdrawnTreeIsNotReadUntilRebuilt) {
#ifdef NDEBUG
  GTEST_SKIP() << "the check is made in debug builds";
#else
  TVitoWorld world(23, 1);
  const std::vector<TParket *> pieces = FullPieces(world.Inst());
  TVariTestRun run(pieces);
  // Two moves of different pieces; when the second survives the first's execution and
  // shares an evaluation node with it, its tree is withdrawn.
  for (int attempt = 0; attempt < 500; ++attempt) {
    TParket *a = pieces[static_cast<size_t>(world.Rnd.Below(static_cast<int>(pieces.size())))];
    TParket *b = pieces[static_cast<size_t>(world.Rnd.Below(static_cast<int>(pieces.size())))];
    if (a == b) continue;
    TVari *va = PickMove(world, a);
    TVari *vb = PickMove(world, b);
    if (!va || !vb || va == vb || !va->FIsPassable || !vb->FIsPassable) continue;
    TVITO *kept = vb->GetVITO();
    va->GetVITO();
    va->Execute();
    if (std::find(GInst->FSOWVaris.begin(), GInst->FSOWVaris.end(), vb) == GInst->FSOWVaris.end()) continue;
    if (!kept->Debuilded()) continue;
    EXPECT_THROW(kept->GetEVTotalChange(), EZoFault);
    EXPECT_THROW(kept->Changes(), EZoFault);
    kept->ReBuild();
    EXPECT_NO_THROW(kept->GetEVTotalChange());
    return;
  }
  FAIL() << "no withdrawn tree came up";
#endif
}
