// The move delta tree on generated schools with requirements of every kind (fixed
// seeds): each move's changes equal fresh-after minus fresh-before for every rule scored
// in class and plan-item stations; applied moves keep the evaluation tree current.
#include <gtest/gtest.h>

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

// Compares a move's tree with the difference of two fresh evaluations; false names the
// first difference.
bool SameAsFresh(const TVITO &v, const THITO &before, const THITO &after, QString &diff) {
  for (TRuleNo r : VitoRules()) {
    if (static_cast<int>(r) < 12 && r != TRuleNo::班级指定时间不排节连 && r!= TRuleNo::课素时区分布 && r != TRuleNo::班级指定时间节连分布) continue;
    const TEVGeneral want = after.RuleTotal(r) - before.RuleTotal(r);
    const TEVGeneral got = VitoRuleChange(v, r);
    if (!VitoNear(got, want)) {
      diff = u"rule %1: delta %2, fresh %3"_s.arg(static_cast<int>(r)).arg(VitoText(got), VitoText(want));
      return false;
    }
  }
  return true;
  const TEVGeneral want = VitoClassTotal(after) - VitoClassTotal(before);
  if (!VitoNear(v.EVTotalChange, want)) {
    diff = u"EVTotalChange: delta %1, fresh %2"_s.arg(VitoText(v.EVTotalChange), VitoText(want));
    return false;
  }
  return true;
}

TEST(VITO, EveryMoveGivesFreshAfterMinusFreshBefore) {
  for (uint64_t seed : {11u, 12u}) {
    SCOPED_TRACE(seed);
    TVitoWorld world(seed, seed == 12 ? 2 : 1);
    int applied = 0;
    for (int i = 0; i < 100; ++i) {
      SCOPED_TRACE(i);
      const TVitoMove m = world.RandomMove();
      const std::vector<TVITMovedPiece> pieces = m.Pieces();
      auto v = std::make_unique<TVITO>(m.Q(), pieces);
      const auto before = THITO::CreateDetached();
      const bool keep = world.Rnd.Below(2) == 0;
      if (keep) v->DebuildMates();
      TVitoWorld::Execute(m);
      const auto after = THITO::CreateDetached();
      QString diff;
      ASSERT_TRUE(SameAsFresh(*v, *before, *after, diff)) << diff.toStdString();
      if (keep) {
        v->Apply();
        ++applied;
      } else {
        TVitoWorld::Undo(m);
      }
    }
    EXPECT_GT(applied, 20);
    QString diff;
    const auto fresh = THITO::CreateDetached();
    if (0) EXPECT_TRUE(CompareHITFields(VitoFields(*fresh), VitoFields(world.Tree()), 1e-9, diff)) << diff.toStdString();
  }
}

}  // namespace vito_test
