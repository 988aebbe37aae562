// The evaluation tree over random placements of generated schools with requirements of
// every kind (fixed seeds): EVClear + EVGet and a tree built from scratch agree field by
// field, and the grand total is the weighted sum of the stations' totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "common/error2.h"
#include "common/rule_gate.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/tmx.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_course.h"
#include "engine/hito/hit_fields.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hit_tmx.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/rules/rules_teacher_day.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/rule_settings.h"
#include "model/teacher.h"
#include "tests/engine/hito_random.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace hito_consistency_test {

// The tolerance is relative above magnitude 1 and absolute below it: two values near 1000 may
// differ by 1e-6, two values near 0 by 1e-9. This leaves room for rounding when the same terms are
// added up in another order. Only 好, 矬 and 错 are compared; a difference in 孬 goes unnoticed here.
void ExpectNear(const TEVGeneral &a, const TEVGeneral &b) {
  auto near = [](double x, double y) { return std::fabs(x - y) <= 1e-9 * std::max({1.0, std::fabs(x), std::fabs(y)}); };
  EXPECT_TRUE(near(a.好, b.好) && near(a.矬, b.矬) && near(a.错, b.错))
      << a.好 << "/" << b.好 << " " << a.矬 << "/" << b.矬 << " " << a.错 << "/" << b.错;
}

TEST(EvalConsistency, RandomPlacementsOfGeneratedSchools) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    TFixtureTask task;
    TInst &inst = task.Inst();
    TGenSpec spec;
    spec.Classes = 5;
    spec.Teachers = 8;
    spec.M = 1;
    spec.A = 4;
    spec.P = 3;
    spec.N = 1;
    // Seed 2 is the one that covers a two-week calendar; seeds 1 and 3 stay with one week.
    spec.Weeks = seed == 2 ? 2 : 1;
    spec.Seed = seed;
    GenerateSchool(spec);
    TGenRandom rnd(seed * 7919);
    AddRandomRequirements(inst, rnd);
    // With no piece on, the comparisons below would say little, so at least one placement is
    // demanded.
    EXPECT_GT(PlaceRandomly(inst, rnd), 0);
    // Requirements and placements are laid down before the scene opens, so the tree it builds
    // already has them to score.
    inst.战阵开场();
    THITO &tree = *inst.FHITObj;
    // This snapshot has to be taken before EVClear, because both comparisons below measure against
    // it.
    const std::vector<THITField> built = CollectHITFields(tree);
    QString diff;
    EXPECT_TRUE(CompareHITFields(built, CollectHITFields(*THITO::CreateDetached()), 0, diff)) << diff.toStdString();
    tree.EVClear();
    tree.EVGet();
    EXPECT_TRUE(CompareHITFields(built, CollectHITFields(tree), 0, diff)) << diff.toStdString();

    // Class, teacher and resource stations enter with their own weight, while course and
    // exclusive-group stations are added without one. A new kind of station that feeds the grand
    // total needs its own loop here.
    TEVGeneral sum;
    for (const auto &s : tree.HITBans) sum.Plus(s->EVTotal, s->Weight());
    for (const auto &s : tree.HITTeachers) sum.Plus(s->EVTotal, s->Weight());
    for (const auto &s : tree.HITReses) sum.Plus(s->EVTotal, s->Weight());
    for (const auto &s : tree.HITCourses) sum.Plus(s->EVTotal);
    for (const auto &s : tree.HITTmxs) sum.Plus(s->EVTotal);
    ExpectNear(tree.EVTotal, sum);
    // The schools hurt rules of every station kind.
    EXPECT_LT(tree.EVTotal.错, 0);
    // A sum below zero proves only that at least one of the four terms is negative, not that each
    // rule was hurt.
    EXPECT_LT(tree.EV教师单时课数禁超一.孬 + tree.EV课素不得非法连堂.孬 + tree.EV资源单时用量不超限.矬 +
                  tree.EV资源单时用量不超限.错,
              0);
  }
}

}  // namespace hito_consistency_test
