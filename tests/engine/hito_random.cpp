/*
 * Lays random requirements on a generated school and then puts its pieces on at random, so that
 * the evaluation tree has many kinds of rule to score. AddRandomRequirements goes through
 * teachers, classes, plan items, subjects and resources, then adds one exclusive teacher group and
 * the rule settings. PlaceRandomly works on the pieces the school already has and reports how many
 * went on. Both draw from the caller's generator, so the sequence of draws decides the result: an
 * added or removed draw changes everything after it.
 */
#include "tests/engine/hito_random.h"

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

namespace hito_random {

// About one gate in three gets level R, the others Y. The caller chooses the mode character and
// the wanted number, and passes 0 where the rule has no number to set.
TRuleGate RandomGate(TGenRandom &rnd, QChar mode, int want) {
  TRuleGate g = TRuleGate::Create(rnd.Below(3) == 0 ? EType::R : EType::Y, mode);
  g.NWant = static_cast<float>(want);
  return g;
}

}  // namespace hito_random

using hito_random::RandomGate;

// Turns on, at random, requirements of every kind the tree scores.
void AddRandomRequirements(TInst &inst, TGenRandom &rnd) {
  // Day and period indexes are drawn below these bounds, so the school needs at least 5 days and 9
  // periods, such as stages of 1 + 4 + 3 + 1.
  const int D = 5, H = 9;
  for (TTeacher *t : inst.FTeachers) {
    // The limit falls between 3 and 5, since Below(3) adds 0, 1 or 2.
    if (rnd.Below(2)) t->FRG单日课数上限 = RandomGate(rnd, u' ', 3 + rnd.Below(3));
    for (KType k : AllKTypes) {
      if (rnd.Below(2)) t->FRG单口课数上限[k] = RandomGate(rnd, u' ', 2 + rnd.Below(2));
      if (rnd.Below(2)) t->FRG单趟课数上限[k] = RandomGate(rnd, u' ', 1 + rnd.Below(2));
    }
    if (rnd.Below(2)) t->FRG区间不多趟 = RandomGate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG同嫌课量上限 = RandomGate(rnd, u' ', 1 + rnd.Below(2));
    if (rnd.Below(2)) t->FRG一天不多口 = RandomGate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG一天不多强备课组 = RandomGate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG饭从容[TJianKind::jk午间] = RandomGate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG饭从容[TJianKind::jk晚间] = RandomGate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG有课日数多少 = RandomGate(rnd, rnd.Below(2) ? u'≤' : u'≥', 2 + rnd.Below(3));
    if (rnd.Below(2)) t->FRG有课口数多少 = RandomGate(rnd, rnd.Below(2) ? u'≤' : u'≥', 3 + rnd.Below(4));
    if (rnd.Below(2)) t->FRG有课日课数尽量均衡 = RandomGate(rnd, u' ', 0);
    if (rnd.Below(2)) t->FRG一天之内课时跨度上限 = RandomGate(rnd, u' ', 3 + rnd.Below(3));
    if (rnd.Below(2)) t->FRG周末周首不都有课 = RandomGate(rnd, u' ', 0);
    t->MNT_个设不排DHSet(rnd.Below(D), rnd.Below(H), rnd.Below(2) ? EType::Y : EType::R);
  }
  for (TBan *b : inst.FBans) {
    b->MNT_个设不排DHSet(rnd.Below(D), rnd.Below(H), rnd.Below(2) ? EType::Y : EType::R);
    // Taking the subject from the class's own first item ensures the class has it, but requires
    // that every class has an item.
    b->FRG个设预排表->WDHSet(0, rnd.Below(D), rnd.Below(H), {}, b->FElems.front()->FCourse);
    b->FRG指定时间不排节连个设[1 + rnd.Below(2)]->GeneralDHSet(rnd.Below(D), rnd.Below(H), EType::R);
    if (b->FElems.size() >= 3) {
      TCmx *cmx = nullptr;
      // The kind runs from 1 to 3: adjacent periods, the same half-day or the same day.
      b->MNT_CourseCmxAdd(b->FElems[0]->FCourse, b->FElems[1]->FCourse, 1 + rnd.Below(3), EType::Y, cmx);
    }
  }
  for (TElem *e : inst.FElems) {
    if (rnd.Below(3) == 0) e->FRG一周安排天数 = RandomGate(rnd, u' ', 3);
    if (rnd.Below(3) == 0) e->FRG一天安排节数上限 = RandomGate(rnd, u' ', 1);
    if (rnd.Below(3) == 0) e->FRG一天安排节数下限 = RandomGate(rnd, u' ', 2);
    if (rnd.Below(2)) e->FRG一天半天不多堂 = RandomGate(rnd, rnd.Below(2) ? u'口' : u'日', 0);
  }
  // Unlike the coin-toss gates above, this limit of one class at a time is set on every run.
  inst.FCourses.front()->MNT_单时班数上限Set(1);
  inst.FCourses.front()->MNT_统设不排DHSet(rnd.Below(D), rnd.Below(H), EType::R);
  for (TCourse *c : inst.FCourses)
    if (rnd.Below(2)) c->MNT_LPEChange(c->FCoursubs.front(), true);
  for (TRes *r : inst.FReses) {
    r->MNT_资源容量上限Set(1);
    r->MNT_不排DHSet(rnd.Below(D), rnd.Below(H), EType::Y);
  }
  // The first three teachers are indexed without a check, so the school must have at least three.
  TTmx *tmx = TTmx::MNT_New({inst.FTeachers[0], inst.FTeachers[1], inst.FTeachers[2]});
  for (int i = 0; i < 6; ++i) {
    const int d = rnd.Below(D), h = rnd.Below(H);
    // A cell drawn twice is marked once, so the group ends with six marked cells at most.
    if (tmx->RG互斥日节表().GetDH(d, h) == EType::G) tmx->MNT_DHSet(d, h, EType::Y);
  }
  // The default settings come first, and the single rule part is then switched on on top of them.
  CreateDefaultRUSettings(inst);
  inst.MNT_RUEnable(*GRU教师同组正课一天不多头, 0);
}

// Puts every piece on at a random position that takes it, trying a few.
int PlaceRandomly(TInst &inst, TGenRandom &rnd) {
  // The shuffle works on a copy, so the order of the task's own list stays as it was.
  std::vector<TParket *> pieces = inst.FParkets;
  // Walking from the end, each slot swaps with a random slot at or before it. With three pieces,
  // slot 2 swaps with one of 0 to 2, then slot 1 with 0 or 1.
  for (size_t i = pieces.size(); i > 1; --i) std::swap(pieces[i - 1], pieces[static_cast<size_t>(rnd.Below(static_cast<int>(i)))]);
  int placed = 0;
  for (TParket *p : pieces) {
    // Settled pieces stay where they are, and the null test guards the FPigure access on the next
    // line.
    if (p->GetSettled() || !p->FPatt->FPigure) continue;
    const std::vector<TPosite *> &posites = p->FPatt->FPigure->GetPosites();
    // Six draws at most, and the same position may come up twice, so a piece can stay off although
    // a place for it exists. The empty test also keeps Below from being called with 0.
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

