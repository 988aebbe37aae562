// The move delta tree on generated schools with requirements of every kind (fixed
// seeds): each move's changes equal fresh-after minus fresh-before for every rule scored
// in class and plan-item stations; applied moves keep the evaluation tree current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vito.h"
#include "model/inst.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vito_test {

// Compares a move's tree with the difference of two fresh evaluations, within 1e-9 of
// the magnitude of the values subtracted (the totals reach 1e8 with strong rules, and
// their own rounding is what limits the comparison); false names the first difference.
bool ChangeNear(const TEVGeneral &got, const TEVGeneral &before, const TEVGeneral &after, QString &diff,
                const QString &what) {
  auto near = [](double g, double b, double a) {
    return std::fabs(g - (a - b)) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
  };
  if (near(got.好, before.好, after.好) && near(got.矬, before.矬, after.矬) && near(got.错, before.错, after.错))
    return true;
  diff = u"%1: delta %2, fresh %3"_s.arg(what, VitoText(got), VitoText(after - before));
  return false;
}

bool SameAsFresh(const TVITO &v, const THITO &before, const THITO &after, QString &diff) {
  for (TRuleNo r : VitoRules())
    if (!ChangeNear(VitoRuleChange(v, r), VitoClassRuleTotal(before, r), VitoClassRuleTotal(after, r), diff,
                    u"rule %1"_s.arg(static_cast<int>(r))))
      return false;
  return ChangeNear(v.EVTotalChange, VitoClassTotal(before), VitoClassTotal(after), diff, u"EVTotalChange"_s);
}

// Moves per seed: a small run by default, about 200 in all under the slow label.
int MovesPerSeed() { return std::getenv("ZO_SLOW") ? 100 : 40; }

TEST(VITO, EveryMoveGivesFreshAfterMinusFreshBefore) {
  for (uint64_t seed : {11u, 12u}) {
    SCOPED_TRACE(seed);
    TVitoWorld world(seed, seed == 12 ? 2 : 1);
    int applied = 0;
    std::unique_ptr<THITO> before = THITO::CreateDetached();
    for (int i = 0; i < MovesPerSeed(); ++i) {
      SCOPED_TRACE(i);
      const TVitoMove m = world.RandomMove();
      const std::vector<TVITMovedPiece> pieces = m.Pieces();
      auto v = std::make_unique<TVITO>(m.Q(), pieces);
      const bool keep = world.Rnd.Below(2) == 0;
      if (keep) v->DebuildMates();
      TVitoWorld::Execute(m);
      std::unique_ptr<THITO> after = THITO::CreateDetached();
      QString diff;
      ASSERT_TRUE(SameAsFresh(*v, *before, *after, diff)) << diff.toStdString();
      if (keep) {
        v->Apply();
        before = std::move(after);
        ++applied;
      } else {
        TVitoWorld::Undo(m);
      }
    }
    EXPECT_GT(applied, MovesPerSeed() / 5);
    // The tree kept current by the applied moves is the tree a fresh evaluation builds.
    QString diff;
    EXPECT_TRUE(CompareHITFields(VitoFields(*before), VitoFields(world.Tree()), 1e-9, diff)) << diff.toStdString();
  }
}

}  // namespace vito_test
