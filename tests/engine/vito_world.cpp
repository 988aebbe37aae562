/*
 * Builds a generated or loaded timetable with its scene open, makes random moves on its placement,
 * and checks the changes a delta tree reports against two full evaluations. RandomMove fills a
 * TVitoMove and leaves the placement as it found it; Pieces turns the move into the delta tree's
 * input, while Execute and Undo carry it out and reverse it on the placement alone.
 * VitoSameAsFresh then walks VitoRules, reading the delta through VitoRuleChange and the full
 * trees through VitoRuleTotal, and ends with the overall total from VitoTotal.
 */
#include "tests/engine/vito_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/error2.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_course.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hit_tmx.h"
#include "engine/hito/hito.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/tmx.h"
#include "engine/grids/level_grid.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "tests/engine/hito_random.h"

using namespace Qt::StringLiterals;

QType TVitoMove::Q() const { return Parket->FPatt->FQ; }

// A move concerns one piece, so the list has one entry; a missing end becomes a null place and
// time.
std::vector<TVITMovedPiece> TVitoMove::Pieces() const {
  return {TVITMovedPiece{Parket, From ? From->FPostime : nullptr, To ? To->FPostime : nullptr}};
}

// The school generator takes the seed itself and Rnd starts from seed * 7919. All later choices
// draw from Rnd in sequence, so one more or one fewer draw changes everything after it for the
// same seed.
TVitoWorld::TVitoWorld(uint64_t seed, int weeks) : Rnd(seed * 7919) {
  TGenSpec spec;
  spec.Classes = 5;
  spec.Teachers = 8;
  spec.M = 1;
  spec.A = 4;
  spec.P = 3;
  spec.N = 1;
  spec.Weeks = weeks;
  spec.Seed = seed;
  GenerateSchool(spec);
  // Venues shared by several items, so that usage meets capacity and blocked times.
  const std::vector<TRes *> venues = {TRes::MNT_New(u"甲室"_s), TRes::MNT_New(u"乙室"_s)};
  // About one item in three gets a venue, and needs 1 or 2 units of it.
  for (TElem *e : Inst().FElems)
    if (Rnd.Below(3) == 0) e->MNT_场地Add(venues[static_cast<size_t>(Rnd.Below(2))], 1 + Rnd.Below(2));
  AddRandomRequirements(Inst(), Rnd);
  // Venue blocks and exclusion marks on many cells, so that a few dozen moves meet them.
  for (int d = 0; d < spec.Days; ++d)
    for (int h = 0; h < spec.M + spec.A + spec.P + spec.N; ++h) {
      // Periods 0 to 8 of each day are visited (1 + 4 + 3 + 1). A cell that is already marked is
      // passed over, so marks from the random requirements are not overwritten.
      for (TRes *r : Inst().FReses)
        if (Rnd.Below(3) == 0 && !r->RG不排表().CheckDH(d, h)) r->MNT_不排DHSet(d, h, Rnd.Below(2) ? EType::Y : EType::R);
      for (TTmx *x : Inst().FTmxs)
        if (Rnd.Below(3) == 0 && !x->RG互斥日节表().CheckDH(d, h)) x->MNT_DHSet(d, h, Rnd.Below(2) ? EType::Y : EType::R);
    }
  // A lesson-count distribution of two teachers over a third of the periods.
  TTist *tist = TTist::MNT_Custom_New();
  tist->MNT_Custom_TeacherAdd(Inst().FTeachers[0]);
  tist->MNT_Custom_TeacherAdd(Inst().FTeachers[1]);
  for (int d = 0; d < spec.Days; ++d)
    for (int h = 0; h < spec.M + spec.A + spec.P + spec.N; ++h)
      if (Rnd.Below(3) == 0) tist->MNT_Custom_DHChange(TDH::Create(d, h));
  // The gate asks for exactly 2 lessons within the chosen periods.
  TRuleGate g = TRuleGate::Create(EType::R, u'=');
  g.NWant = 2;
  tist->MNT_Custom_RGChange(g);
  Inst().MNT_RUEnable(*GRU教师正课进度对齐, 0);
  Inst().MNT_RUEnable(*GRU教师指定时间课数分布, 0);
  PlaceRandomly(Inst(), Rnd);
  // Comes last, so that the scene opens on finished requirements and a finished placement.
  Inst().战阵开场();
}

TVitoWorld::TVitoWorld(const QString &FileName, uint64_t seed, const std::function<void(TInst &)> &Adjust)
    : Rnd(seed * 7919), FTask(FileName) {
  // Runs before the random placement as well, so the pieces are placed in the adjusted task. An
  // empty function is skipped.
  if (Adjust) Adjust(Inst());
  PlaceRandomly(Inst(), Rnd);
  Inst().战阵开场();
}

THITO &TVitoWorld::Tree() { return *Inst().FHITObj; }

// Draws again until a move is accepted, so the world must hold at least one piece that can move.
TVitoMove TVitoWorld::RandomMove() {
  const std::vector<TParket *> &all = Inst().FParkets;
  for (;;) {
    TParket *p = all[static_cast<size_t>(Rnd.Below(static_cast<int>(all.size())))];
    if (!p->FPatt->FPigure) continue;
    const std::vector<TPosite *> &posites = p->FPatt->FPigure->GetPosites();
    TVitoMove m{p, p->FPosite, nullptr};
    const int kind = Rnd.Below(10);
    // A placed piece is taken off in one draw of ten; To stays null.
    if (m.From && kind == 0) return m;  // off
    // A waiting piece goes on only for kinds 0 and 1, two draws of ten.
    if (!m.From && kind > 1) continue;  // waiting pieces come on less often
    TPosite *to = posites.empty() ? nullptr : posites[static_cast<size_t>(Rnd.Below(static_cast<int>(posites.size())))];
    if (!to || to == m.From) continue;
    // The piece is lifted before the check so that its own occupancy cannot count against the new
    // position. It goes back whether or not the position fits, which keeps the draw free of side
    // effects.
    if (m.From) p->TakeOff();
    TError2 err;
    const bool fits = p->CheckPutOn(to, err);
    if (m.From) p->PutOn(m.From);
    if (!fits) continue;
    m.To = to;
    return m;
  }
}

// Taking off comes first because the piece must leave its old position before it gets a new one. A
// waiting piece skips the first step, a removal the second.
void TVitoWorld::Execute(const TVitoMove &m) {
  if (m.From) m.Parket->TakeOff();
  if (m.To) m.Parket->PutOn(m.To);
}

// Expects the placement as Execute left it for the same move.
void TVitoWorld::Undo(const TVitoMove &m) {
  if (m.To) m.Parket->TakeOff();
  if (m.From) m.Parket->PutOn(m.From);
}

// Every entry needs its own case in VitoRuleChange; a rule without one ends in the default branch
// there and fails the test.
const std::vector<TRuleNo> &VitoRules() {
  static const std::vector<TRuleNo> rules = {
      TRuleNo::科目指定日节不排,     TRuleNo::班级指定时间不排节连, TRuleNo::课素时区分布,
      TRuleNo::班级指定时间节连分布, TRuleNo::课素不得非法连堂,     TRuleNo::课素周期影响均衡,
      TRuleNo::课素一天半天不多堂,   TRuleNo::课素一周安排天数,     TRuleNo::课素一天安排节数上限,
      TRuleNo::课素一天安排节数下限, TRuleNo::班级指定周日节预排,   TRuleNo::班级指定日节不排,
      TRuleNo::班级非法空课尽量少,   TRuleNo::班级课性周期影响均衡, TRuleNo::班级课负周期影响均衡,
      TRuleNo::班级前后节互斥科目对, TRuleNo::班级科目前后节次不相邻, TRuleNo::班级科目一天半天不相容,
      TRuleNo::教师指定周日节预排,   TRuleNo::教师指定日节不排,     TRuleNo::教师同嫌课量上限,
      TRuleNo::教师单时课数禁超一,   TRuleNo::教师单趟课数上限,     TRuleNo::教师区间不多趟,
      TRuleNo::教师单口课数上限,     TRuleNo::教师单日课数上限,     TRuleNo::教师有课口数多少,
      TRuleNo::教师有课日数多少,     TRuleNo::教师有课日课数尽量均衡, TRuleNo::教师一天不多口,
      TRuleNo::教师饭从容,           TRuleNo::教师一天不多强备课组, TRuleNo::教师一天半天不多校,
      TRuleNo::教师一天之内课时跨度上限, TRuleNo::教师周末周首不都有课, TRuleNo::教师主科所教各班连上,
      TRuleNo::科目单时班数上限,     TRuleNo::资源指定日节不排,     TRuleNo::资源单时用量不超限,
      TRuleNo::教师指定日节互斥,     TRuleNo::教师正课进度对齐,     TRuleNo::教师同组正课一天不多头,
      TRuleNo::教师指定时间课数分布,
  };
  return rules;
}

namespace vito_world {

TEVGeneral H(const TEVHaonao &v, EType level) {
  TEVGeneral r;
  r.Plus(v, level);
  return r;
}

}  // namespace vito_world

// Changes come in three shapes: already split by level and returned as they are, a plain value
// that H files under a fixed level, or an array that is summed. The fixed level has to match the
// one RuleTotal uses, or equal amounts would land in different parts and compare as different.
TEVGeneral VitoRuleChange(const TVITO &v, TRuleNo r) {
  using vito_world::H;
  constexpr EType Y = EType::Y;
  constexpr EType R = EType::R;
  TEVGeneral sum;
  const TVITOChanges &c = v.Changes();
  switch (r) {
    case TRuleNo::科目指定日节不排: return c.EV科目指定日节不排Change;
    case TRuleNo::班级指定时间不排节连: return c.EV班级指定时间不排节连Change;
    case TRuleNo::课素时区分布:
      for (const TEVGeneral &p : c.EV班科时区分布Change) sum.Plus(p);
      return sum;
    case TRuleNo::班级指定时间节连分布: return c.EV班级指定时间节连分布Change;
    case TRuleNo::课素不得非法连堂: return H(c.EV课素不得非法连堂Change, R);
    case TRuleNo::课素周期影响均衡: return H(c.EV课素课值周期影响均衡Change, Y);
    case TRuleNo::课素一天半天不多堂: return c.EV课素一天半天不多堂Change;
    case TRuleNo::课素一周安排天数: return H(c.EV课素一周安排天数Change, R);
    case TRuleNo::课素一天安排节数上限: return H(c.EV课素一天安排节数上限Change, R);
    case TRuleNo::课素一天安排节数下限: return H(c.EV课素一天安排节数下限Change, R);
    case TRuleNo::班级指定周日节预排: return H(c.EV班级指定周日节预排Change, R);
    case TRuleNo::班级指定日节不排: return c.EV班级指定日节不排Change;
    case TRuleNo::班级非法空课尽量少: return H(c.EV班级非法空课尽量少Change, Y);
    case TRuleNo::班级课性周期影响均衡:
      for (const TEVHaonao &p : c.EV班级课性周期影响均衡Change) sum.Plus(p, Y);
      return sum;
    case TRuleNo::班级课负周期影响均衡: return H(c.EV班级课负周期影响均衡Change, Y);
    case TRuleNo::班级前后节互斥科目对: return H(c.EV班级前后节互斥科目对Change, Y);
    case TRuleNo::班级科目前后节次不相邻: return c.EV班级科目前后节次不相邻Change;
    case TRuleNo::班级科目一天半天不相容: return c.EV班级科目一天半天不相容Change;
    case TRuleNo::教师指定周日节预排: return H(c.EV教师指定周日节预排Change, R);
    case TRuleNo::教师指定日节不排: return c.EV教师指定日节不排Change;
    case TRuleNo::教师同嫌课量上限: return c.EV教师同嫌课量上限Change;
    case TRuleNo::教师单时课数禁超一: return H(c.EV教师单时课数禁超一Change, R);
    case TRuleNo::教师单趟课数上限: return c.EV教师单趟课数上限Change;
    case TRuleNo::教师区间不多趟: return c.EV教师区间不多趟Change;
    case TRuleNo::教师单口课数上限: return c.EV教师单口课数上限Change;
    case TRuleNo::教师单日课数上限: return c.EV教师单日课数上限Change;
    case TRuleNo::教师有课口数多少: return c.EV教师有课口数多少Change;
    case TRuleNo::教师有课日数多少: return c.EV教师有课日数多少Change;
    case TRuleNo::教师有课日课数尽量均衡: return H(c.EV教师有课日课数尽量均衡Change, Y);
    case TRuleNo::教师一天不多口: return c.EV教师一天不多口Change;
    case TRuleNo::教师饭从容:
      for (const TEVGeneral &p : c.EV教师饭从容Change) sum.Plus(p);
      return sum;
    case TRuleNo::教师一天不多强备课组: return c.EV教师一天不多强备课组Change;
    case TRuleNo::教师一天半天不多校: return c.EV教师一天半天不多校Change;
    case TRuleNo::教师一天之内课时跨度上限: return c.EV教师一天之内课时跨度上限Change;
    case TRuleNo::教师周末周首不都有课: return c.EV教师周末周首不都有课Change;
    case TRuleNo::教师主科所教各班连上: return H(c.EV教师主科所教各班连上Change, R);
    case TRuleNo::科目单时班数上限: return c.EV科目单时班数上限Change;
    case TRuleNo::资源指定日节不排: return c.EV资源指定日节不排Change;
    case TRuleNo::资源单时用量不超限: return c.EV资源单时用量不超限Change;
    case TRuleNo::教师指定日节互斥: return c.EV教师指定日节互斥Change;
    case TRuleNo::教师正课进度对齐: return H(c.EV教师正课进度对齐Change, R);
    case TRuleNo::教师同组正课一天不多头: return H(c.EV教师同组正课一天不多头Change, R);
    case TRuleNo::教师指定时间课数分布: return c.EV教师指定时间课数分布Change;
    default: break;
  }
  // The failure is not fatal, so the caller still receives a zero change and goes on.
  ADD_FAILURE() << "not a rule of the tree: " << static_cast<int>(r);
  return sum;
}

TEVGeneral VitoRuleTotal(const THITO &t, TRuleNo r) { return t.RuleTotal(r); }

// Ban, teacher and venue stations count with their weight; course and exclusion stations are added
// as they stand.
TEVGeneral VitoTotal(const THITO &t) {
  TEVGeneral sum;
  for (const auto &s : t.HITBans) sum.Plus(s->EVTotal, s->Weight());
  for (const auto &s : t.HITTeachers) sum.Plus(s->EVTotal, s->Weight());
  for (const auto &s : t.HITCourses) sum.Plus(s->EVTotal);
  for (const auto &s : t.HITReses) sum.Plus(s->EVTotal, s->Weight());
  for (const auto &s : t.HITTmxs) sum.Plus(s->EVTotal);
  return sum;
}

// A field without a node belongs to the root and passes at once. Otherwise the node or its station
// must be one of the listed kinds; the cast of a null station gives null, so such a node does not
// pass on that account.
bool VitoScoredField(const THITField &f) {
  auto inTree = [](const THITEM *n) {
    return dynamic_cast<const THITBan *>(n) || dynamic_cast<const THITElem *>(n) ||
           dynamic_cast<const THITTeacher *>(n) || dynamic_cast<const THITCourse *>(n) ||
           dynamic_cast<const THITRes *>(n) || dynamic_cast<const THITTmx *>(n);
  };
  // Every station kind and every root total is scored.
  return !f.Node || inTree(f.Node) || inTree(f.Node->HITStation);
}

std::vector<THITField> VitoFields(const THITO &t) {
  std::vector<THITField> kept = CollectHITFields(t);
  std::erase_if(kept, [](const THITField &f) { return !VitoScoredField(f); });
  return kept;
}

// The floor of 1 makes the tolerance absolute for small values. With 1e-9, 100000000 and
// 100000000.05 are near (limit 0.1), while 0 and 0.00000001 are not. A NaN is near nothing.
bool VitoNear(const TEVGeneral &a, const TEVGeneral &b, double tol) {
  auto near = [tol](double x, double y) { return std::fabs(x - y) <= tol * std::max({1.0, std::fabs(x), std::fabs(y)}); };
  return near(a.好, b.好) && near(a.矬, b.矬) && near(a.错, b.错);
}

QString VitoText(const TEVGeneral &v) {
  return QString::number(v.好, 'g', 12) + u'/' + QString::number(v.矬, 'g', 12) + u'/' + QString::number(v.错, 'g', 12);
}

namespace vito_world {

// The tolerance scales with the totals, not with their difference. For totals of 1e8 and 1e8 + 3,
// a reported change of 3.05 passes, since 0.05 is below 0.1. The text in diff is written only on a
// mismatch.
bool ChangeNear(const TEVGeneral &got, const TEVGeneral &before, const TEVGeneral &after, QString &diff,
                const QString &what) {
  auto near = [](double g, double b, double a) {
    return std::fabs(g - (a - b)) <= 1e-9 * std::max({1.0, std::fabs(a), std::fabs(b)});
  };
  if (near(got.好, before.好, after.好) && near(got.矬, before.矬, after.矬) && near(got.错, before.错, after.错))
    return true;
  diff = what + u": delta "_s + VitoText(got) + u", fresh "_s + VitoText(after - before);
  return false;
}

}  // namespace vito_world

// The two trees must be evaluations from either side of the same move. Rules are compared first,
// so a mismatch is named by its rule before the total is looked at.
bool VitoSameAsFresh(const TVITO &v, const THITO &before, const THITO &after, QString &diff) {
  for (TRuleNo r : VitoRules())
    if (!vito_world::ChangeNear(VitoRuleChange(v, r), VitoRuleTotal(before, r), VitoRuleTotal(after, r), diff,
                                u"rule "_s + QString::number(static_cast<int>(r))))
      return false;
  return vito_world::ChangeNear(v.EVTotalChange, VitoTotal(before), VitoTotal(after), diff, u"EVTotalChange"_s);
}
