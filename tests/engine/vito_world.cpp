#include "tests/engine/vito_world.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "common/error2.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/inst.h"
#include "tests/engine/hito_random.h"

QType TVitoMove::Q() const { return Parket->FPatt->FQ; }

std::vector<TVITMovedPiece> TVitoMove::Pieces() const {
  return {TVITMovedPiece{Parket, From ? From->FPostime : nullptr, To ? To->FPostime : nullptr}};
}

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
  AddRandomRequirements(Inst(), Rnd);
  PlaceRandomly(Inst(), Rnd);
  Inst().战阵开场();
}

THITO &TVitoWorld::Tree() { return *Inst().FHITObj; }

TVitoMove TVitoWorld::RandomMove() {
  const std::vector<TParket *> &all = Inst().FParkets;
  for (;;) {
    TParket *p = all[static_cast<size_t>(Rnd.Below(static_cast<int>(all.size())))];
    if (!p->FPatt->FPigure) continue;
    const std::vector<TPosite *> &posites = p->FPatt->FPigure->GetPosites();
    TVitoMove m{p, p->FPosite, nullptr};
    const int kind = Rnd.Below(10);
    if (m.From && kind == 0) return m;  // off
    if (!m.From && kind > 1) continue;  // waiting pieces come on less often
    TPosite *to = posites.empty() ? nullptr : posites[static_cast<size_t>(Rnd.Below(static_cast<int>(posites.size())))];
    if (!to || to == m.From) continue;
    if (m.From) p->TakeOff();
    TError2 err;
    const bool fits = p->CheckPutOn(to, err);
    if (m.From) p->PutOn(m.From);
    if (!fits) continue;
    m.To = to;
    return m;
  }
}

void TVitoWorld::Execute(const TVitoMove &m) {
  if (m.From) m.Parket->TakeOff();
  if (m.To) m.Parket->PutOn(m.To);
}

void TVitoWorld::Undo(const TVitoMove &m) {
  if (m.To) m.Parket->TakeOff();
  if (m.From) m.Parket->PutOn(m.From);
}

const std::vector<TRuleNo> &VitoRules() {
  static const std::vector<TRuleNo> rules = {
      TRuleNo::科目指定日节不排,     TRuleNo::班级指定时间不排节连, TRuleNo::课素时区分布,
      TRuleNo::班级指定时间节连分布, TRuleNo::课素不得非法连堂,     TRuleNo::课素周期影响均衡,
      TRuleNo::课素一天半天不多堂,   TRuleNo::课素一周安排天数,     TRuleNo::课素一天安排节数上限,
      TRuleNo::课素一天安排节数下限, TRuleNo::班级指定周日节预排,   TRuleNo::班级指定日节不排,
      TRuleNo::班级非法空课尽量少,   TRuleNo::班级课性周期影响均衡, TRuleNo::班级课负周期影响均衡,
      TRuleNo::班级前后节互斥科目对, TRuleNo::班级科目前后节次不相邻, TRuleNo::班级科目一天半天不相容,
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

TEVGeneral VitoRuleChange(const TVITO &v, TRuleNo r) {
  using vito_world::H;
  constexpr EType Y = EType::Y;
  constexpr EType R = EType::R;
  TEVGeneral sum;
  switch (r) {
    case TRuleNo::科目指定日节不排: return v.EV科目指定日节不排Change;
    case TRuleNo::班级指定时间不排节连: return v.EV班级指定时间不排节连Change;
    case TRuleNo::课素时区分布:
      for (const TEVGeneral &p : v.EV班科时区分布Change) sum.Plus(p);
      return sum;
    case TRuleNo::班级指定时间节连分布: return v.EV班级指定时间节连分布Change;
    case TRuleNo::课素不得非法连堂: return H(v.EV课素不得非法连堂Change, R);
    case TRuleNo::课素周期影响均衡: return H(v.EV课素课值周期影响均衡Change, Y);
    case TRuleNo::课素一天半天不多堂: return v.EV课素一天半天不多堂Change;
    case TRuleNo::课素一周安排天数: return H(v.EV课素一周安排天数Change, R);
    case TRuleNo::课素一天安排节数上限: return H(v.EV课素一天安排节数上限Change, R);
    case TRuleNo::课素一天安排节数下限: return H(v.EV课素一天安排节数下限Change, R);
    case TRuleNo::班级指定周日节预排: return H(v.EV班级指定周日节预排Change, R);
    case TRuleNo::班级指定日节不排: return v.EV班级指定日节不排Change;
    case TRuleNo::班级非法空课尽量少: return H(v.EV班级非法空课尽量少Change, Y);
    case TRuleNo::班级课性周期影响均衡:
      for (const TEVHaonao &p : v.EV班级课性周期影响均衡Change) sum.Plus(p, Y);
      return sum;
    case TRuleNo::班级课负周期影响均衡: return H(v.EV班级课负周期影响均衡Change, Y);
    case TRuleNo::班级前后节互斥科目对: return H(v.EV班级前后节互斥科目对Change, Y);
    case TRuleNo::班级科目前后节次不相邻: return v.EV班级科目前后节次不相邻Change;
    case TRuleNo::班级科目一天半天不相容: return v.EV班级科目一天半天不相容Change;
    default: break;
  }
  ADD_FAILURE() << "not a class-side rule: " << static_cast<int>(r);
  return sum;
}

namespace vito_world {

// Station s's value of rule r, coloured as the root's total of r is.
TEVGeneral ClassRule(const THITBan &s, TRuleNo r) {
  constexpr EType Y = EType::Y;
  constexpr EType R = EType::R;
  TEVGeneral sum;
  switch (r) {
    case TRuleNo::科目指定日节不排: return s.EV科目指定日节不排;
    case TRuleNo::班级指定时间不排节连: return s.EV指定时间不排节连;
    case TRuleNo::课素时区分布:
      for (const TEVGeneral &p : s.EV班科时区分布) sum.Plus(p);
      return sum;
    case TRuleNo::班级指定时间节连分布: return s.EV指定时间节连分布;
    case TRuleNo::课素不得非法连堂: return H(s.EV课素不得非法连堂, R);
    case TRuleNo::课素周期影响均衡: return H(s.EV课素课值周期影响均衡, Y);
    case TRuleNo::课素一天半天不多堂: return s.EV课素一天半天不多堂;
    case TRuleNo::课素一周安排天数: return H(s.EV课素一周安排天数, R);
    case TRuleNo::课素一天安排节数上限: return H(s.EV课素一天安排节数上限, R);
    case TRuleNo::课素一天安排节数下限: return H(s.EV课素一天安排节数下限, R);
    case TRuleNo::班级指定周日节预排: return H(s.EV指定周日节预排, R);
    case TRuleNo::班级指定日节不排: return s.EV指定日节不排;
    case TRuleNo::班级非法空课尽量少:
      for (const TEVHaonao &p : s.EV非法空课尽量少) sum.Plus(p, Y);
      return sum;
    case TRuleNo::班级课性周期影响均衡:
      for (const TEVHaonao &p : s.EV课性周期影响均衡) sum.Plus(p, Y);
      return sum;
    case TRuleNo::班级课负周期影响均衡: return H(s.EV课负周期影响均衡, Y);
    case TRuleNo::班级前后节互斥科目对: return H(s.EV前后节互斥科目对, Y);
    case TRuleNo::班级科目前后节次不相邻: return s.EV科目前后节次不相邻;
    case TRuleNo::班级科目一天半天不相容: return s.EV科目一天半天不相容;
    default: break;
  }
  ADD_FAILURE() << "not a class-side rule: " << static_cast<int>(r);
  return sum;
}

}  // namespace vito_world

TEVGeneral VitoClassRuleTotal(const THITO &t, TRuleNo r) {
  TEVGeneral sum;
  for (const auto &s : t.HITBans) sum.Plus(vito_world::ClassRule(*s, r), s->Weight());
  return sum;
}

TEVGeneral VitoClassTotal(const THITO &t) {
  TEVGeneral sum;
  for (const auto &s : t.HITBans) sum.Plus(s->EVTotal, s->Weight());
  return sum;
}

bool VitoClassSideField(const THITField &f) {
  auto classSide = [](const THITEM *n) {
    return dynamic_cast<const THITBan *>(n) || dynamic_cast<const THITElem *>(n);
  };
  if (f.Node) return classSide(f.Node) || classSide(f.Node->HITStation);
  // Root totals of the class rules only: the grand total and the totals of the plan-item
  // rules also hold what teachers hand on.
  return !(std::strcmp(f.Name, "EVTotal") == 0 || std::strstr(f.Name, "教师") || std::strstr(f.Name, "资源") ||
           std::strstr(f.Name, "单时班数") || std::strstr(f.Name, "课素") || std::strstr(f.Name, "科目指定日节不排"));
}

std::vector<THITField> VitoFields(const THITO &t) {
  std::vector<THITField> kept = CollectHITFields(t);
  std::erase_if(kept, [](const THITField &f) { return !VitoClassSideField(f); });
  return kept;
}

bool VitoNear(const TEVGeneral &a, const TEVGeneral &b, double tol) {
  auto near = [tol](double x, double y) { return std::fabs(x - y) <= tol * std::max({1.0, std::fabs(x), std::fabs(y)}); };
  return near(a.好, b.好) && near(a.矬, b.矬) && near(a.错, b.错);
}

QString VitoText(const TEVGeneral &v) {
  return QString::number(v.好, 'g', 12) + u'/' + QString::number(v.矬, 'g', 12) + u'/' + QString::number(v.错, 'g', 12);
}
