/*
 * Builds and scores the whole evaluation tree of a task. Build makes the stations from the task's
 * lists, feeds them the settled placements through PriACCUM, and then scores them with EVGet.
 * PriACCUM passes each entry of a placement's index to the station with the same key. Scoring runs
 * from plan items towards classes and teachers and ends in the root's totals, which RuleTotal
 * reads back rule by rule. The totals only accumulate, so EVClear must come between two scoring
 * passes.
 */
#include "engine/hito/hito.h"

#include <exception>

#include "common/zo_fault.h"
#include "engine/exclusions/tmx.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_course.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hit_tmx.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"

using namespace Qt::StringLiterals;

THITO::THITO() : THITO(true) {}

// An installed tree registers itself with the task, and a second one raises. Registration comes
// before Build, so the tree can already be found through the task while its stations are made.
THITO::THITO(bool install) : THITStation(nullptr) {
  const QString routine = u"THITO.Create"_s;
  if (!GInst) ZoRaise(routine);
  FInst = GInst;
  if (install) {
    if (FInst->FHITObj) ZoRaise(routine);
    FInst->FHITObj = this;
    FInstalled = true;
  }
  try {
    Build();
  } catch (...) {
    // The destructor does not run when a constructor throws, so the registration is undone here.
    // Otherwise the task would keep a pointer to a dead object.
    if (FInstalled) FInst->FHITObj = nullptr;
    FInstalled = false;
    throw;
  }
}

// A detached tree leaves the task's FHITObj alone, so it can exist beside an installed one.
std::unique_ptr<THITO> THITO::CreateDetached() { return std::unique_ptr<THITO>(new THITO(false)); }

// Stations go in the reverse order of their creation, while the root they refer to still exists.
// The task's pointer is cleared only if it still names this tree.
THITO::~THITO() {
  HITTmxs.Clear();
  HITReses.Clear();
  HITTeachers.Clear();
  HITBans.Clear();
  HITElems.Clear();
  HITCourses.Clear();
  if (FInstalled && FInst->FHITObj == this) FInst->FHITObj = nullptr;
}

// Rules, shape and calendar come first because the station constructors size their arrays and make
// their items from them.
void THITO::Build() {
  FRules.Load();
  FShape = THITShape::Current();
  FCalen = FInst->FCalen;
  // A task built by edits rather than read from a document has no unit waves yet.
  const auto &waves = FInst->FWADArray_周期影响波单元;
  // The first week is looked at only when the shape has weeks, since waves[0] would not exist
  // otherwise. Stored waves for 5 days are rebuilt when the shape now has 6.
  if (waves.size() != FShape.W || (FShape.W > 0 && waves[0].size() != FShape.D))
    FInst->GetArray周期影响波单元();

  for (TCourse *c : FInst->FCourses)
    if (c->RG单时班数上限().Enabled()) HITCourses.Add(c, std::make_unique<THITCourse>(this, c));
  for (TElem *e : FInst->FElems) HITElems.Add(e, std::make_unique<THITElem>(this, e));
  for (TBan *b : FInst->FBans) HITBans.Add(b, std::make_unique<THITBan>(this, b));
  for (TTeacher *t : FInst->FTeachers) HITTeachers.Add(t, std::make_unique<THITTeacher>(this, t));
  for (TRes *r : FInst->FReses) HITReses.Add(r, std::make_unique<THITRes>(this, r));
  for (TTmx *x : FInst->FTmxs) HITTmxs.Add(x, std::make_unique<THITTmx>(this, x));

  for (const TParket *p : FInst->FParkets) {
    // Unsettled placements have no part in the counts. A settled one must have a pattern index;
    // its absence raises rather than leaving lessons out unnoticed.
    if (!p->GetSettled()) continue;
    const TPITO *pito = p->FPatt->FPITObj.get();
    if (!pito) ZoRaise(u"THITO.Create"_s);
    PriACCUM(p, p->FPostime, pito);
  }
  // The totals start from zero because EVGet only adds to them.
  ClearTotals();
  EVTotal = TEVGeneral();
  EVGet();
}

const T周期影响波 &THITO::UnitWave(int w, int d) const { return FInst->FWADArray_周期影响波单元[w][d]; }

void THITO::PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITO *PITO) {
  const QString routine = u"THITO.PriACCUM"_s;
  // The index and the tree are made from the same task lists: every key has a station,
  // courses filtered by the same gate.
  auto station = [&routine](auto *s) {
    if (!s) ZoRaise(routine);
    return s;
  };
  for (const auto &e : PITO->PITCourses())
    if (e.Key->RG单时班数上限().Enabled()) station(HITCourses.Get(e.Key))->PriACCUM(Parket, Postime, e.Value.get());
  for (const auto &e : PITO->PITElems()) station(HITElems.Get(e.Key))->PriACCUM(Parket, Postime, e.Value.get());
  for (const auto &e : PITO->PITBans()) station(HITBans.Get(e.Key))->PriACCUM(Parket, Postime, e.Value.get());
  // An entry may have a null key, for which there is no station, so it is passed over. Resources
  // are handled the same way.
  for (const auto &e : PITO->PITTeachers())
    if (e.Key) station(HITTeachers.Get(e.Key))->PriACCUM(Parket, Postime, e.Value.get());
  for (const auto &e : PITO->PITReses())
    if (e.Key) station(HITReses.Get(e.Key))->PriACCUM(Parket, Postime, e.Value.get());
  for (const auto &e : PITO->PITTmxs()) station(HITTmxs.Get(e.Key))->PriACCUM(Parket, Postime, e.Value.get());
}

void THITO::EVGet() {
  // Plan items hand their values to their classes and teachers, which pass them on.
  for (const auto &s : HITCourses) s->EVGet();
  for (const auto &s : HITElems) s->EVGet();
  for (const auto &s : HITBans) s->EVGet();
  for (const auto &s : HITTeachers) s->EVGet();
  for (const auto &s : HITReses) s->EVGet();
  for (const auto &s : HITTmxs) s->EVGet();
}

// Clears values and totals but builds no station anew and replays no placement, so EVGet can
// follow directly.
void THITO::EVClear() {
  ClearTotals();
  EVTotal = TEVGeneral();
  for (const auto &s : HITTmxs) s->EVClear();
  for (const auto &s : HITReses) s->EVClear();
  for (const auto &s : HITTeachers) s->EVClear();
  for (const auto &s : HITBans) s->EVClear();
  for (const auto &s : HITElems) s->EVClear();
  for (const auto &s : HITCourses) s->EVClear();
}

namespace hito_totals {

TEVGeneral FromG(const TEVGeneral &v) { return v; }
// A TEVHaonao carries no level of its own, so the caller names the one under which it is to be
// counted.
TEVGeneral FromH(const TEVHaonao &v, EType level) {
  TEVGeneral r;
  r.Plus(v, level);
  return r;
}
template <class A>
TEVGeneral SumG(const A &parts) {
  TEVGeneral r;
  for (const TEVGeneral &p : parts) r.Plus(p);
  return r;
}
template <class A>
TEVGeneral SumH(const A &parts, EType level) {
  TEVGeneral r;
  for (const TEVHaonao &p : parts) r.Plus(p, level);
  return r;
}

}  // namespace hito_totals

// Returns one rule's sum from the root as a levelled value. Sums kept without a level get a fixed
// one here, which must match the level used when the rule was scored: 教师正课进度对齐 goes into the
// totals as R, so it is reported as R.
TEVGeneral THITO::RuleTotal(TRuleNo r) const {
  using namespace hito_totals;
  constexpr EType Y = EType::Y;
  constexpr EType R = EType::R;
  switch (r) {
    case TRuleNo::科目单时班数上限: return FromG(EV科目单时班数上限);
    case TRuleNo::科目指定日节不排: return FromG(EV科目指定日节不排);
    case TRuleNo::班级指定时间不排节连: return FromG(EV班级指定时间不排节连);
    // Rules kept in several parts, such as one per break kind, are added up into one value.
    case TRuleNo::课素时区分布: return SumG(EV班科时区分布);
    case TRuleNo::班级指定时间节连分布: return FromG(EV班级指定时间节连分布);
    case TRuleNo::课素不得非法连堂: return FromH(EV课素不得非法连堂, R);
    case TRuleNo::课素周期影响均衡: return FromH(EV课素课值周期影响均衡, Y);
    case TRuleNo::课素一天半天不多堂: return FromG(EV课素一天半天不多堂);
    case TRuleNo::课素一周安排天数: return FromH(EV课素一周安排天数, R);
    case TRuleNo::课素一天安排节数上限: return FromH(EV课素一天安排节数上限, R);
    case TRuleNo::课素一天安排节数下限: return FromH(EV课素一天安排节数下限, R);
    case TRuleNo::班级指定周日节预排: return FromH(EV班级指定周日节预排, R);
    case TRuleNo::班级指定日节不排: return FromG(EV班级指定日节不排);
    case TRuleNo::班级非法空课尽量少: return SumH(EV班级非法空课尽量少, Y);
    case TRuleNo::班级课性周期影响均衡: return SumH(EV班级课性周期影响均衡, Y);
    case TRuleNo::班级课负周期影响均衡: return FromH(EV班级课负周期影响均衡, Y);
    case TRuleNo::班级前后节互斥科目对: return FromH(EV班级前后节互斥科目对, Y);
    case TRuleNo::班级科目前后节次不相邻: return FromG(EV班级科目前后节次不相邻);
    case TRuleNo::班级科目一天半天不相容: return FromG(EV班级科目一天半天不相容);
    case TRuleNo::教师指定周日节预排: return FromH(EV教师指定周日节预排, R);
    case TRuleNo::教师指定日节不排: return FromG(EV教师指定日节不排);
    case TRuleNo::教师指定时间课数分布: return FromG(EV教师指定时间课数分布);
    case TRuleNo::教师同嫌课量上限: return FromG(EV教师同嫌课量上限);
    case TRuleNo::教师单时课数禁超一: return FromH(EV教师单时课数禁超一, R);
    case TRuleNo::教师单趟课数上限: return FromG(EV教师单趟课数上限);
    case TRuleNo::教师区间不多趟: return FromG(EV教师区间不多趟);
    case TRuleNo::教师单口课数上限: return FromG(EV教师单口课数上限);
    case TRuleNo::教师单日课数上限: return FromG(EV教师单日课数上限);
    case TRuleNo::教师正课进度对齐: return FromH(EV教师正课进度对齐, R);
    case TRuleNo::教师同组正课一天不多头: return FromH(EV教师同组正课一天不多头, R);
    case TRuleNo::教师有课口数多少: return FromG(EV教师有课口数多少);
    case TRuleNo::教师有课日数多少: return FromG(EV教师有课日数多少);
    case TRuleNo::教师有课日课数尽量均衡: return FromH(EV教师有课日课数尽量均衡, Y);
    case TRuleNo::教师一天不多口: return FromG(EV教师一天不多口);
    case TRuleNo::教师饭从容: return SumG(EV教师饭从容);
    case TRuleNo::教师一天不多强备课组: return FromG(EV教师一天不多强备课组);
    case TRuleNo::教师一天半天不多校: return FromG(EV教师一天半天不多校);
    case TRuleNo::教师一天之内课时跨度上限: return FromG(EV教师一天之内课时跨度上限);
    case TRuleNo::教师周末周首不都有课: return FromG(EV教师周末周首不都有课);
    case TRuleNo::教师主科所教各班连上: return FromH(EV教师主科所教各班连上, R);
    case TRuleNo::资源指定日节不排: return FromG(EV资源指定日节不排);
    case TRuleNo::资源单时用量不超限: return FromG(EV资源单时用量不超限);
    case TRuleNo::教师指定日节互斥: return FromG(EV教师指定日节互斥);
  }
  // Reached only for a value with no case above, so a rule added without a case raises instead of
  // reporting zero.
  ZoRaise(u"THITO.RuleTotal"_s);
}
