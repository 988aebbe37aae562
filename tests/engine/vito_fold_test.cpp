// Folded delta trees: the packed rule changes and the item records give back every bit,
// and a run in which trees fold, are withdrawn while folded and are read again keeps each
// tree equal, bit for bit, to its never-folded twin.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include <QString>

#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/vito/vit_node.h"
#include "engine/vito/vit_sums.h"
#include "engine/vito/vito.h"
#include "engine/vito/vito_verify.h"
#include "model/inst.h"
#include "tests/engine/vari_run.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vito_fold_test {

// Values whose bits a careless packing loses: signed zero, a NaN payload, a subnormal.
TVITOChanges OddChanges() {
  TVITOChanges c;
  c.EV科目单时班数上限Change.好 = -0.0;
  c.EV科目单时班数上限Change.错 = std::bit_cast<double>(uint64_t(0x7FF8000000000123));
  c.EV班科时区分布Change[TBistKind(2)].矬 = std::numeric_limits<double>::denorm_min();
  c.EV教师指定日节互斥Change.好 = 1e300;  // the last field: a word of the second mask
  c.EV教师饭从容Change[TJianKind::jk晚间].错 = -3.5;
  return c;
}

bool SameBits(const TVITOChanges &a, const TVITOChanges &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

struct TShadows {
  explicit TShadows(bool On) { TVari::KeepShadowTrees(On); }
  ~TShadows() { TVari::KeepShadowTrees(false); }
};

// The pieces of the world a run may move.
std::vector<TParket *> MovablePieces(TVitoWorld &world) {
  std::vector<TParket *> pieces;
  for (TParket *p : world.Inst().FParkets)
    if (p->FPatt->FPigure && !p->FFixed) pieces.push_back(p);
  return pieces;
}

// A random passable move of one of the pieces, from its cache or new; nil when the pick
// makes none.
TVari *PickMove(TVitoWorld &world, const std::vector<TParket *> &pieces) {
  TParket *p = pieces[static_cast<size_t>(world.Rnd.Below(static_cast<int>(pieces.size())))];
  const std::vector<TPosite *> &to = p->FPatt->FPigure->FSOWMobilizedPosites;
  if (to.empty()) return nullptr;
  TPosite *target = to[static_cast<size_t>(world.Rnd.Below(static_cast<int>(to.size())))];
  if (target == p->FPosite) return nullptr;
  TVari *v = p->FindSOWVari(target);
  v = v ? v : p->QuestVari(target);
  return v->FIsPassable ? v : nullptr;
}

// Every move a random run makes on pieces of the world, with trees cached, read, folded
// and executed at random: each tree checked against a fresh one and its never-folded
// twin where it is read, after its ReBuild, and every tree not left folded and withdrawn
// after each execution.
void RunFolding(TVitoWorld &world, int Executions) {
  const std::vector<TParket *> pieces = MovablePieces(world);
  ASSERT_FALSE(pieces.empty());
  TShadows shadows(true);
  TVariTestRun run(pieces);
  auto pick = [&] { return PickMove(world, pieces); };
  int executed = 0, tries = 0, withdrawnFolded = 0, readWithdrawnFolded = 0;
  // Reads the tree as a try does, rebuilt where withdrawn, and checks it there.
  auto read = [&](TVari *v) -> QString {
    TVITO *t = v->GetVITO();
    if (t->TreeFolded() && t->Debuilded()) ++readWithdrawnFolded;
    if (t->Debuilded()) t->ReBuild();
    QString failure;
    if (!VerifyTreeAsRead(*v, failure)) return u"read after move %1: "_s.arg(executed) + failure;
    return QString();
  };
  while (executed < Executions && ++tries < 100 * Executions) {
    TVari *v = pick();
    if (!v) continue;
    switch (world.Rnd.Below(4)) {
      case 0:
        v->GetVITO();  // kept whole
        break;
      case 1:
        v->GetVITO()->FoldTree();
        break;
      case 2: {
        // A cached tree read again (most often), or this one; then folded again.
        std::vector<TVari *> cached;
        for (TVari *k : GInst->FSOWVaris)
          if (k->HasVITO()) cached.push_back(k);
        if (!cached.empty() && world.Rnd.Below(4) != 0)
          v = cached[static_cast<size_t>(world.Rnd.Below(static_cast<int>(cached.size())))];
        const QString failure = read(v);
        ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();
        v->GetVITO()->FoldTree();
        break;
      }
      default: {
        // A run executes a move it has just read.
        const QString readFailure = read(v);
        ASSERT_TRUE(readFailure.isEmpty()) << readFailure.toStdString();
        std::vector<TVITO *> folded;
        for (TVari *k : GInst->FSOWVaris)
          if (k != v && k->HasVITO() && k->FVITO->TreeFolded() && !k->FVITO->Debuilded()) folded.push_back(k->FVITO.get());
        v->Execute();
        ++executed;
        for (TVari *k : GInst->FSOWVaris)
          if (k->HasVITO() && k->FVITO->TreeFolded() && k->FVITO->Debuilded() &&
              std::find(folded.begin(), folded.end(), k->FVITO.get()) != folded.end())
            ++withdrawnFolded;
        QString failure;
        ASSERT_TRUE(VerifyMoveConsistency(failure)) << "after move " << executed << ": " << failure.toStdString();
        // The check rebuilt the withdrawn trees that were not folded; most fold again.
        for (TVari *k : GInst->FSOWVaris)
          if (k->HasVITO() && world.Rnd.Below(4) != 0) k->FVITO->FoldTree();
      }
    }
  }
  EXPECT_EQ(executed, Executions);
  EXPECT_GT(withdrawnFolded, 0) << "no folded tree was withdrawn";
  EXPECT_GT(readWithdrawnFolded, 0) << "no tree withdrawn while folded was read";
}

// A fault planted in a tree read again after its ReBuild, folded (left whole) or withdrawn
// while folded (rebuilt in part), is what the check where it is read reports. With twins
// kept, a change in the last place of the root's total, which only the bit-for-bit
// comparison with the twin sees; without, a change far past the tolerance of the
// comparison with a fresh tree.
void PlantFaultsInFoldedTrees(TVitoWorld &world, bool Twins) {
  const std::vector<TParket *> pieces = MovablePieces(world);
  ASSERT_FALSE(pieces.empty());
  TShadows shadows(Twins);
  TVariTestRun run(pieces);
  int folded = 0, rebuilt = 0;
  const auto expectCaught = [&](TVari *v, const char *what) {
    TEVGeneral &total = v->FVITO->EVTotalChange;
    QString failure;
    ASSERT_TRUE(VerifyTreeAsRead(*v, failure)) << what << ": " << failure.toStdString();
    const TEVGeneral sound = total;
    total.好 = Twins ? std::nextafter(sound.好, std::numeric_limits<double>::infinity()) : sound.好 + 1 + std::fabs(sound.好);
    EXPECT_FALSE(VerifyTreeAsRead(*v, failure)) << what << " tree: the planted fault passed the check";
    EXPECT_TRUE(failure.contains(Twins ? u"never folded"_s : u"EVTotalChange"_s)) << failure.toStdString();
    total = sound;
  };
  for (int tries = 0; tries < 1000 && (folded < 3 || rebuilt < 3); ++tries) {
    TVari *v = PickMove(world, pieces);
    if (!v) continue;
    if (world.Rnd.Below(3) != 0) {
      v->GetVITO();  // cached
      continue;
    }
    // Every other tree folded at the end of the last try; this one read and executed.
    for (TVari *k : GInst->FSOWVaris)
      if (k != v && k->HasVITO()) {
        if (k->FVITO->Debuilded()) k->FVITO->ReBuild();
        k->FVITO->FoldTree();
      }
    if (TVITO *t = v->GetVITO(); t->Debuilded()) t->ReBuild();
    v->Execute();
    for (TVari *k : GInst->FSOWVaris) {
      if (!k->HasVITO() || !k->FVITO->TreeFolded()) continue;
      if (k->FVITO->Debuilded()) {
        k->FVITO->ReBuild();
        ++rebuilt;
        expectCaught(k, "withdrawn while folded and rebuilt");
      } else {
        ++folded;
        expectCaught(k, "folded");
      }
    }
  }
  EXPECT_GE(folded, 3) << "too few folded trees read";
  EXPECT_GE(rebuilt, 3) << "too few trees withdrawn while folded read";
}

// Per generated school and on the small all-rules task, where a run is cheap.
int Executions() { return std::getenv("ZO_FULL_SIZE") ? 60 : 12; }
int AllRulesExecutions() { return std::getenv("ZO_FULL_SIZE") ? 200 : 40; }

}  // namespace vito_fold_test

using namespace vito_fold_test;

TEST(FoldedTrees, PackedChangesKeepEveryBit) {
  TVITSums<TVITOChanges> sums;
  EXPECT_FALSE(sums.Packed());
  sums.Get() = OddChanges();
  sums.Pack();
  ASSERT_TRUE(sums.Packed());
  TVITOChanges read;
  sums.CopyTo(read);
  EXPECT_TRUE(SameBits(read, OddChanges()));
  sums.Unpack();
  ASSERT_FALSE(sums.Packed());
  EXPECT_TRUE(SameBits(sums.Get(), OddChanges()));
  // All zero packs to nothing but its masks, and back to zeros.
  sums.Get() = TVITOChanges();
  sums.Pack();
  sums.Unpack();
  EXPECT_TRUE(SameBits(sums.Get(), TVITOChanges()));
}

TEST(FoldedTrees, RecordFindsItemsAndGivesBackTheirWords) {
  // Stand-ins for evaluation nodes: only their addresses are recorded.
  alignas(8) char nodes[3][8];
  auto hit = [&](int i) { return reinterpret_cast<const THITEM *>(nodes[i]); };
  std::vector<uint64_t> encoded;
  const std::vector<uint64_t> sparse{0, std::bit_cast<uint64_t>(-0.0), 0, 7};
  std::vector<uint64_t> dense(20);
  for (size_t i = 0; i < dense.size(); ++i) dense[i] = i % 3 == 0 ? 0 : i * 1000;
  TVITFoldRecord::Encode(encoded, hit(0), sparse);
  TVITFoldRecord::Encode(encoded, hit(1), dense);
  TVITFoldRecord::Encode(encoded, hit(2), {});
  TVITFoldRecord record;
  record.Assign(encoded);
  EXPECT_EQ(record.Find(hit(1)), 1);
  EXPECT_EQ(record.Find(hit(2)), 2);
  EXPECT_EQ(record.Find(reinterpret_cast<const THITEM *>(&encoded)), -1);
  EXPECT_FALSE(record.Withdrawn(1));
  record.MarkWithdrawn(1);
  EXPECT_TRUE(record.Withdrawn(1));
  EXPECT_FALSE(record.Withdrawn(0));
  EXPECT_FALSE(record.Withdrawn(2));
  TVITFoldRecord::TReader r(record);
  EXPECT_EQ(r.Hit(), hit(0));
  EXPECT_TRUE(std::equal(sparse.begin(), sparse.end(), r.Next()));
  EXPECT_EQ(r.Hit(), hit(1));
  EXPECT_TRUE(std::equal(dense.begin(), dense.end(), r.Next()));
  EXPECT_EQ(r.Hit(), hit(2));
  record.Clear();
  EXPECT_TRUE(record.Empty());
}

TEST(FoldedTrees, WithdrawnWhileFoldedEqualTheirNeverFoldedTwins) {
  for (uint64_t seed : {31u, 32u}) {
    SCOPED_TRACE(seed);
    TVitoWorld world(seed, seed == 32 ? 2 : 1);
    RunFolding(world, Executions());
  }
}

TEST(FoldedTrees, WithdrawnWhileFoldedEqualTheirTwinsOnTheAllRulesTask) {
  TVitoWorld world(QStringLiteral(ZO_TEST_FIXTURES) + u"/all_rules.json"_s, 33);
  RunFolding(world, AllRulesExecutions());
}

TEST(FoldedTrees, TheCheckWhereATreeIsReadSeesAFaultInAFoldedTree) {
  for (bool twins : {true, false}) {
    SCOPED_TRACE(twins ? "against twins" : "against fresh trees");
    TVitoWorld world(34, 2);
    PlantFaultsInFoldedTrees(world, twins);
  }
}
