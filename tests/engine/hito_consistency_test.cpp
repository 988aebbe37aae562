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
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace hito_consistency_test {

TRuleGate Gate(TGenRandom &rnd, QChar mode, int want) {
  TRuleGate g = TRuleGate::Create(rnd.Below(3) == 0 ? EType::R : EType::Y, mode);
  g.NWant = static_cast<float>(want);
  return g;
}

// Turns on, at random, requirements of every kind the tree scores.
void AddRequirements(TInst &inst, TGenRandom &rnd) {
  const int D = 5, H = 9;
  for (TTeacher *t : inst.FTeachers) {
    if (rnd.Below(2)) t->FRG单日课数上限 = Gate(rnd, u' ', 3 + rnd.Below(3));
    for (KType k : AllKTypes) {
      if (rnd.Below(2)) t->FRG单口课数上限[k] = Gate(rnd, u' ', 2 + rnd.Below(2));
      if (rnd.Below(2)) t->FRG单趟课数上限[k] = Gate(rnd, u' ', 1 + rnd.Below(2));
    }
    if (rnd.Below(2)) t->FRG区间不多趟 = Gate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG同嫌课量上限 = Gate(rnd, u' ', 1 + rnd.Below(2));
    if (rnd.Below(2)) t->FRG一天不多口 = Gate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG一天不多强备课组 = Gate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG饭从容[TJianKind::jk午间] = Gate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG饭从容[TJianKind::jk晚间] = Gate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG有课日数多少 = Gate(rnd, rnd.Below(2) ? u'≤' : u'≥', 2 + rnd.Below(3));
    if (rnd.Below(2)) t->FRG有课口数多少 = Gate(rnd, rnd.Below(2) ? u'≤' : u'≥', 3 + rnd.Below(4));
    if (rnd.Below(2)) t->FRG有课日课数尽量均衡 = Gate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG一天之内课时跨度上限 = Gate(rnd, u' ', 3 + rnd.Below(3));
    if (rnd.Below(2)) t->FRG周末周首不都有课 = Gate(rnd, u' ', 0);
    t->MNT_个设不排DHSet(rnd.Below(D), rnd.Below(H), rnd.Below(2) ? EType::Y : EType::R);
  }
  for (TBan *b : inst.FBans) {
    b->MNT_个设不排DHSet(rnd.Below(D), rnd.Below(H), rnd.Below(2) ? EType::Y : EType::R);
    b->FRG个设预排表->WDHSet(0, rnd.Below(D), rnd.Below(H), {}, b->FElems.front()->FCourse);
    b->FRG指定时间不排节连个设[1 + rnd.Below(2)]->GeneralDHSet(rnd.Below(D), rnd.Below(H), EType::R);
    if (b->FElems.size() >= 3) {
      TCmx *cmx = nullptr;
      b->MNT_CourseCmxAdd(b->FElems[0]->FCourse, b->FElems[1]->FCourse, 1 + rnd.Below(3), EType::Y, cmx);
    }
  }
  for (TElem *e : inst.FElems) {
    if (rnd.Below(3) == 0) e->FRG一周安排天数 = Gate(rnd, u' ', 3);
    if (rnd.Below(3) == 0) e->FRG一天安排节数上限 = Gate(rnd, u' ', 1);
    if (rnd.Below(3) == 0) e->FRG一天安排节数下限 = Gate(rnd, u' ', 2);
    if (rnd.Below(2)) e->FRG一天半天不多堂 = Gate(rnd, rnd.Below(2) ? u'口' : u'日', 0);
  }
  inst.FCourses.front()->MNT_单时班数上限Set(1);
  inst.FCourses.front()->MNT_统设不排DHSet(rnd.Below(D), rnd.Below(H), EType::R);
  for (TCourse *c : inst.FCourses)
    if (rnd.Below(2)) c->MNT_LPEChange(c->FCoursubs.front(), true);
  for (TRes *r : inst.FReses) {
    r->MNT_资源容量上限Set(1);
    r->MNT_不排DHSet(rnd.Below(D), rnd.Below(H), EType::Y);
  }
  TTmx *tmx = TTmx::MNT_New({inst.FTeachers[0], inst.FTeachers[1], inst.FTeachers[2]});
  for (int i = 0; i < 6; ++i) {
    const int d = rnd.Below(D), h = rnd.Below(H);
    if (tmx->RG互斥日节表().GetDH(d, h) == EType::G) tmx->MNT_DHSet(d, h, EType::Y);
  }
  CreateDefaultRUSettings(inst);
  inst.MNT_RUEnable(*GRU教师同组正课一天不多头, 0);
}

// Puts every piece on at a random position that takes it, trying a few.
int PlaceRandomly(TInst &inst, TGenRandom &rnd) {
  std::vector<TParket *> pieces = inst.FParkets;
  for (size_t i = pieces.size(); i > 1; --i) std::swap(pieces[i - 1], pieces[static_cast<size_t>(rnd.Below(static_cast<int>(i)))]);
  int placed = 0;
  for (TParket *p : pieces) {
    if (p->GetSettled() || !p->FPatt->FPigure) continue;
    const std::vector<TPosite *> &posites = p->FPatt->FPigure->GetPosites();
    for (int tries = 0; tries < 6 && !posites.empty(); ++tries) {
      TPosite *at = posites[static_cast<size_t>(rnd.Below(static_cast<int>(posites.size())))];
      TError2 err;
      if (!p->CheckPutOn(at, err)) continue;
      p->PutOn(at);
      ++placed;
      break;
    }
  }
  return placed;
}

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
    spec.Weeks = seed == 2 ? 2 : 1;
    spec.Seed = seed;
    GenerateSchool(spec);
    TGenRandom rnd(seed * 7919);
    AddRequirements(inst, rnd);
    EXPECT_GT(PlaceRandomly(inst, rnd), 0);
    inst.战阵开场();
    THITO &tree = *inst.FHITObj;
    const std::vector<THITField> built = CollectHITFields(tree);
    QString diff;
    EXPECT_TRUE(CompareHITFields(built, CollectHITFields(*THITO::CreateDetached()), 0, diff)) << diff.toStdString();
    tree.EVClear();
    tree.EVGet();
    EXPECT_TRUE(CompareHITFields(built, CollectHITFields(tree), 0, diff)) << diff.toStdString();

    TEVGeneral sum;
    for (const auto &s : tree.HITBans) sum.Plus(s->EVTotal, s->Weight());
    for (const auto &s : tree.HITTeachers) sum.Plus(s->EVTotal, s->Weight());
    for (const auto &s : tree.HITReses) sum.Plus(s->EVTotal, s->Weight());
    for (const auto &s : tree.HITCourses) sum.Plus(s->EVTotal);
    for (const auto &s : tree.HITTmxs) sum.Plus(s->EVTotal);
    ExpectNear(tree.EVTotal, sum);
    // The schools hurt rules of every station kind.
    EXPECT_LT(tree.EVTotal.错, 0);
    EXPECT_LT(tree.EV教师单时课数禁超一.孬 + tree.EV课素不得非法连堂.孬 + tree.EV资源单时用量不超限.矬 +
                  tree.EV资源单时用量不超限.错,
              0);
  }
}

}  // namespace hito_consistency_test
