// The teacher side of the move delta tree: random moves on the teacher-rules school
// (every teacher gate on, two campuses, strongly prepared subdivisions, both meal breaks)
// give fresh-after minus fresh-before for every teacher rule and keep the evaluation tree
// current; and a table of the teacher station's edge cases.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <set>

#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/posite.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vito_teacher_test {

QString FixtureFile() { return QStringLiteral(ZO_TEST_FIXTURES "/teacher-rules.jsz"); }

int MovesPerSeed() { return std::getenv("ZO_FULL_SIZE") ? 150 : 50; }

bool TeacherRule(TRuleNo r) {
  return Ord(r) >= Ord(TRuleNo::教师指定周日节预排) && Ord(r) < Ord(TRuleNo::教师主科所教各班连上);
}

// The teacher rules of the group and distribution items, which the all-rules task covers.
bool GroupRule(TRuleNo r) {
  return r == TRuleNo::教师指定时间课数分布 || r == TRuleNo::教师正课进度对齐 || r == TRuleNo::教师同组正课一天不多头;
}

// The teacher-rules school holds what its checks are about.
void ExpectEveryTeacherGate(TVitoWorld &world) {
  const TInst &inst = world.Inst();
  THITO &tree = world.Tree();
  int campuses = 0, lpe = 0, noon = 0, evening = 0;
  for (const TTeacher *t : inst.FTeachers) {
    campuses += t->FXiaos_About.Count() > 1;
    lpe += t->FCoursubsLPE.size() > 1;
    const THITTeacher &s = *tree.HITTeachers.Get(t);
    noon += s.ArrayHIT饭从容s[TJianKind::jk午间].Count();
    evening += s.ArrayHIT饭从容s[TJianKind::jk晚间].Count();
  }
  EXPECT_GT(campuses, 0);
  EXPECT_GT(lpe, 0);
  EXPECT_GT(noon, 0);
  EXPECT_GT(evening, 0);
  EXPECT_FALSE(tree.Calen().Hours师同嫌().empty());
}

// Random moves, about half executed through the tree: each tree equals fresh-after minus
// fresh-before, every teacher rule changes in some move, and the tree kept current by the
// applied moves is the tree a fresh evaluation builds.
TEST(VITOTeacher, EveryMoveOnTheTeacherRulesSchool) {
  for (uint64_t seed : {3u, 4u}) {
    SCOPED_TRACE(seed);
    TVitoWorld world(FixtureFile(), seed);
    ExpectEveryTeacherGate(world);
    std::set<TRuleNo> changed;
    int applied = 0;
    std::unique_ptr<THITO> before = THITO::CreateDetached();
    for (int i = 0; i < MovesPerSeed(); ++i) {
      SCOPED_TRACE(i);
      const TVitoMove m = world.RandomMove();
      auto v = std::make_unique<TVITO>(m.Q(), m.Pieces());
      for (TRuleNo r : VitoRules())
        if (VitoRuleChange(*v, r).Having()) changed.insert(r);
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
    for (TRuleNo r : VitoRules())
      if (TeacherRule(r) && !GroupRule(r) && r != TRuleNo::教师指定周日节预排) {
        EXPECT_TRUE(changed.count(r)) << "never changed: " << Ord(r);
      }
  }
}

struct TCachedMove {
  TVitoMove Move;
  std::unique_ptr<TVITO> Tree;
};

// Cached trees outlive executed moves that share their teachers: the withdrawn ones
// rebuild, in the order that reads half-days before days and periods before meal breaks,
// to what a fresh tree gives.
TEST(VITOTeacher, CachedTreesRebuildToFreshTrees) {
  TVitoWorld world(FixtureFile(), 5);
  std::vector<TCachedMove> cache;
  int withdrawn = 0;
  for (int step = 0; step < 40; ++step) {
    SCOPED_TRACE(step);
    while (cache.size() < 6) {
      TVitoMove m = world.RandomMove();
      cache.push_back({m, std::make_unique<TVITO>(m.Q(), m.Pieces())});
    }
    const TVitoMove m = world.RandomMove();
    auto v = std::make_unique<TVITO>(m.Q(), m.Pieces());
    // As the move layer does: moves of the same piece and moves sharing a class period
    // are discarded, not withdrawn.
    std::erase_if(cache, [&](const TCachedMove &c) {
      if (c.Move.Parket == m.Parket) return true;
      for (const auto &s : c.Tree->ArrayVITBans)
        for (const auto &i : s->ArrayVITWDHours)
          for (const auto &t : v->ArrayVITBans)
            for (const auto &j : t->ArrayVITWDHours)
              if (i->HIT == j->HIT) return true;
      return false;
    });
    v->DebuildMates();
    TVitoWorld::Execute(m);
    v->Apply();
    v.reset();
    for (TCachedMove &c : cache) {
      for (const auto &s : c.Tree->ArrayVITTeachers) withdrawn += s->Debuilded();
      if (c.Tree->Debuilded()) c.Tree->ReBuild();
      EXPECT_FALSE(c.Tree->Debuilded());
      for (const auto &s : c.Tree->ArrayVITTeachers) EXPECT_EQ(s->CountOfSubDebuildeds, 0);
      const TVITO fresh(c.Move.Q(), c.Move.Pieces());
      ASSERT_TRUE(VitoNear(c.Tree->EVTotalChange, fresh.EVTotalChange, 1e-9))
          << VitoText(c.Tree->EVTotalChange).toStdString() << " fresh " << VitoText(fresh.EVTotalChange).toStdString();
      for (TRuleNo r : VitoRules())
        ASSERT_TRUE(VitoNear(VitoRuleChange(*c.Tree, r), VitoRuleChange(fresh, r), 1e-9)) << "rule " << Ord(r);
    }
  }
  EXPECT_GT(withdrawn, 5);
}

}  // namespace vito_teacher_test
