// The move delta tree on generated schools with requirements of every kind (fixed
// seeds): each move's changes equal fresh-after minus fresh-before for every rule scored
// in plan-item, class and teacher stations; applied moves keep the evaluation tree current.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>

#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_elem.h"
#include "model/elem.h"
#include "engine/vito/vito.h"
#include "model/inst.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vito_test {

// Moves per seed: a small run by default, about 200 in all under the slow label.
int MovesPerSeed() { return std::getenv("ZO_FULL_SIZE") ? 100 : 40; }

TEST(VITO, EveryMoveGivesFreshAfterMinusFreshBefore) {
  // Moves that changed the rules of courses, venues, exclusion groups and teacher groups.
  std::map<TRuleNo, int> seen;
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
      ASSERT_TRUE(VitoSameAsFresh(*v, *before, *after, diff)) << diff.toStdString();
      for (TRuleNo r : {TRuleNo::科目单时班数上限, TRuleNo::资源指定日节不排, TRuleNo::资源单时用量不超限,
                        TRuleNo::教师指定日节互斥, TRuleNo::教师正课进度对齐, TRuleNo::教师同组正课一天不多头,
                        TRuleNo::教师指定时间课数分布})
        if (VitoRuleChange(*v, r).Having()) ++seen[r];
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
  EXPECT_EQ(seen.size(), 7u) << "some rule of courses, venues, exclusion groups or teacher groups never changed";
}

// The task that scores every rule: the same, move after move, over random placements.
TEST(VITO, EveryMoveOnTheAllRulesTask) {
  for (uint64_t seed : {3u, 4u}) {
    SCOPED_TRACE(seed);
    TVitoWorld world(QStringLiteral(ZO_TEST_FIXTURES) + u"/all_rules.json"_s, seed);
    std::unique_ptr<THITO> before = THITO::CreateDetached();
    // Every rule but the one nothing scores has something to judge on this task.
    for (TRuleNo r : VitoRules())
      if (r != TRuleNo::教师主科所教各班连上) {
        EXPECT_TRUE(before->RuleTotal(r).Having()) << static_cast<int>(r);
      }
    int applied = 0;
    for (int i = 0; i < MovesPerSeed(); ++i) {
      SCOPED_TRACE(i);
      const TVitoMove m = world.RandomMove();
      auto v = std::make_unique<TVITO>(m.Q(), m.Pieces());
      const bool keep = world.Rnd.Below(2) == 0;
      if (keep) v->DebuildMates();
      TVitoWorld::Execute(m);
      std::unique_ptr<THITO> after = THITO::CreateDetached();
      QString diff;
      ASSERT_TRUE(VitoSameAsFresh(*v, *before, *after, diff)) << diff.toStdString();
      if (keep) {
        v->Apply();
        before = std::move(after);
        ++applied;
      } else {
        TVitoWorld::Undo(m);
      }
    }
    EXPECT_GT(applied, MovesPerSeed() / 5);
    QString diff;
    EXPECT_TRUE(CompareHITFields(VitoFields(*before), VitoFields(world.Tree()), 1e-9, diff)) << diff.toStdString();
  }
}

}  // namespace vito_test

namespace vito_test {

// The evaluation twins of a tree's class periods.
std::vector<const THITEM *> ClassPeriods(const TVITO &v) {
  std::vector<const THITEM *> r;
  for (const auto &s : v.ArrayVITBans)
    for (const auto &i : s->ArrayVITWDHours) r.push_back(i->HIT);
  return r;
}

bool SharePeriod(const TVITO &a, const TVITO &b) {
  const std::vector<const THITEM *> pa = ClassPeriods(a);
  for (const THITEM *x : ClassPeriods(b))
    if (std::find(pa.begin(), pa.end(), x) != pa.end()) return true;
  return false;
}

bool ShareClass(const TVITO &a, const TVITO &b) {
  for (const auto &s : a.ArrayVITBans) {
    TVITBan *o = nullptr;
    if (b.FindVITBan(s->Ban(), o)) return true;
  }
  return false;
}

// The changes of two trees agree: the total and every rule's change.
bool SameChanges(const TVITO &got, const TVITO &want, QString &diff) {
  auto near = [](const TEVGeneral &a, const TEVGeneral &b) { return VitoNear(a, b, 1e-9); };
  if (!near(got.EVTotalChange, want.EVTotalChange)) {
    diff = u"EVTotalChange %1, fresh %2"_s.arg(VitoText(got.EVTotalChange), VitoText(want.EVTotalChange));
    return false;
  }
  for (TRuleNo r : VitoRules())
    if (!near(VitoRuleChange(got, r), VitoRuleChange(want, r))) {
      diff = u"rule %1: %2, fresh %3"_s.arg(static_cast<int>(r))
                 .arg(VitoText(VitoRuleChange(got, r)), VitoText(VitoRuleChange(want, r)));
      return false;
    }
  return true;
}

struct TCached {
  TVitoMove Move;
  std::unique_ptr<TVITO> Tree;
};

// Cached moves outlive executed ones: each executed move discards the cached moves of
// its piece and those sharing a class period with it (as the move layer does),
// invalidates the rest where they share evaluation nodes, and every cached tree read
// after ReBuild equals a tree built fresh for its move.
TEST(VITO, CachedTreesRebuildToFreshTrees) {
  TVitoWorld world(21, 1);
  std::vector<TCached> cache;
  int invalidated = 0;
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    while (cache.size() < 6) {
      TVitoMove m = world.RandomMove();
      cache.push_back({m, std::make_unique<TVITO>(m.Q(), m.Pieces())});
    }
    const TVitoMove m = world.RandomMove();
    auto v = std::make_unique<TVITO>(m.Q(), m.Pieces());
    std::erase_if(cache, [&](const TCached &c) { return c.Move.Parket == m.Parket || SharePeriod(*c.Tree, *v); });
    v->DebuildMates();
    TVitoWorld::Execute(m);
    v->Apply();
    v.reset();
    // A tree left valid must be as current as a rebuilt one: every node it reads that the
    // move changed was invalidated.
    for (TCached &c : cache) {
      if (c.Tree->Debuilded()) {
        ++invalidated;
        c.Tree->ReBuild();
      }
      EXPECT_FALSE(c.Tree->Debuilded());
      EXPECT_EQ(c.Tree->CountOfSubDebuildeds, 0);
      // The cached move may no longer fit the timetable; its tree is still compared.
      const TVITO fresh(c.Move.Q(), c.Move.Pieces());
      QString diff;
      ASSERT_TRUE(SameChanges(*c.Tree, fresh, diff)) << diff.toStdString();
    }
  }
  EXPECT_GT(invalidated, 10);
}

// Two moves sharing a class but no class period; the first executed invalidates the
// other's class station, a third executed while it is invalid skips it, and one rebuild
// restores what a fresh tree gives.
TEST(VITO, Invalidation) {
  TVitoWorld world(31, 1);
  auto pick = [&](const std::vector<const TVITO *> &mates, TVitoMove &out) {
    for (int tries = 0; tries < 2000; ++tries) {
      TVitoMove m = world.RandomMove();
      if (!m.From || !m.To) continue;
      auto t = std::make_unique<TVITO>(m.Q(), m.Pieces());
      bool ok = true;
      for (const TVITO *x : mates) ok = ok && ShareClass(*t, *x) && !SharePeriod(*t, *x);
      for (const TVITO *x : mates) ok = ok && x->ArrayVITBans.Count() > 0;
      if (!ok) continue;
      out = m;
      return t;
    }
    return std::unique_ptr<TVITO>();
  };
  TVitoMove mb;
  std::unique_ptr<TVITO> b = pick({}, mb);
  ASSERT_TRUE(b);
  TVitoMove ma;
  std::unique_ptr<TVITO> a = pick({b.get()}, ma);
  ASSERT_TRUE(a);
  ASSERT_NE(ma.Parket, mb.Parket);

  a->DebuildMates();
  TVitoWorld::Execute(ma);
  a->Apply();
  a.reset();
  ASSERT_TRUE(b->Debuilded());
  const int count = b->CountOfSubDebuildeds;
  EXPECT_GT(count, 0);

  // A third move on the same class while b's station is already invalid.
  TVitoMove mc;
  std::unique_ptr<TVITO> c;
  for (int tries = 0; tries < 2000 && !c; ++tries) {
    TVitoMove m = world.RandomMove();
    if (m.Parket == mb.Parket || !m.From || !m.To) continue;
    auto t = std::make_unique<TVITO>(m.Q(), m.Pieces());
    if (ShareClass(*t, *b) && !SharePeriod(*t, *b)) {
      mc = m;
      c = std::move(t);
    }
  }
  ASSERT_TRUE(c);
  c->DebuildMates();
  TVitoWorld::Execute(mc);
  c->Apply();
  c.reset();
  // Stations already invalid were skipped; only newly reached ones add to the count.
  EXPECT_GE(b->CountOfSubDebuildeds, count);

  b->ReBuild();
  EXPECT_FALSE(b->Debuilded());
  EXPECT_EQ(b->CountOfSubDebuildeds, 0);
  for (const auto &s : b->ArrayVITBans) EXPECT_EQ(s->CountOfSubDebuildeds, 0);
  for (const auto &s : b->ArrayVITElems) EXPECT_EQ(s->CountOfSubDebuildeds, 0);
  const TVITO fresh(mb.Q(), mb.Pieces());
  QString diff;
  EXPECT_TRUE(SameChanges(*b, fresh, diff)) << diff.toStdString();

  // Handing on and taking back leaves the parents as they were.
  const TEVGeneral root = b->EVTotalChange;
  const TEVGeneral rule = VitoRuleChange(*b, TRuleNo::班级非法空课尽量少);
  TVITBan &station = *b->ArrayVITBans[0];
  station.IncParentEV();
  station.DecParentEV();
  EXPECT_TRUE(VitoNear(b->EVTotalChange, root, 1e-12)) << VitoText(b->EVTotalChange).toStdString();
  EXPECT_TRUE(VitoNear(VitoRuleChange(*b, TRuleNo::班级非法空课尽量少), rule, 1e-12));
  if (b->ArrayVITElems.Count() > 0) {
    TVITElem &e = *b->ArrayVITElems[0];
    TVITBan *to = nullptr;
    ASSERT_TRUE(b->FindVITBan(e.Elem()->FBans.front(), to));
    const TEVGeneral before = to->EVTotalChange;
    const TEVHaonao blocks = to->Fields().EV课素不得非法连堂Change;
    e.IncParentEV();
    e.DecParentEV();
    EXPECT_TRUE(VitoNear(to->EVTotalChange, before, 1e-12));
    EXPECT_NEAR(to->Fields().EV课素不得非法连堂Change.孬, blocks.孬, 1e-12);
  }
}

}  // namespace vito_test
