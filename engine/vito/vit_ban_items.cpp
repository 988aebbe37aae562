// The items of the class delta station: period, lesson-kind block, course nature, break,
// exclusive pair and distribution items.
#include "common/zo_fault.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/exclusions/cmx.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_ban.h"
#include "engine/pito/pit_elem.h"
#include "engine/pito/pit_runs.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_course.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_wave.h"
#include "engine/vito/vito.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;

namespace vit_ban_items {

// Scores the single places where a move touches a class: periods, lesson-kind blocks, natures,
// breaks, exclusive pairs and distributions. An item is tied to its twin in the evaluation,
// gathers signed counts from the pieces where it has any, and on building adds new value minus
// twin value to the station's Fields() and, with the rule's strength, to its EVTotalChange.
// Unbuilding takes the same amounts out again, and applying adds them to the twin. Blocks and
// breaks read the lessons the period items hold, so all pieces must be accumulated before anything
// is built.
template <class T>
T *NeedTwin(T *twin, const char16_t *routine) {
  if (!twin) ZoRaise(QString::fromUtf16(routine));
  return twin;
}

}  // namespace vit_ban_items

// ---- Period item

TVITBanWDHour::TVITBanWDHour(TVITBan *vVITBan, TWDHour *vWDHour)
    : TVITEM(vVITBan, vit_ban_items::NeedTwin(
                          vVITBan->HITBan()->HITWDHour(vWDHour->Week->Index, vWDHour->Day->Index, vWDHour->Hour->Index),
                          u"TVITBanWDHour.Create")) {}

TVITBan *TVITBanWDHour::VITBan() const { return static_cast<TVITBan *>(VITStation); }
THITBanWDHour *TVITBanWDHour::HITBanWDHour() const { return static_cast<THITBanWDHour *>(HIT); }
// The period is read from the twin, not stored in the item, so the station's finders compare
// against the twin's pointer.
TWDHour *TVITBanWDHour::WDHour() const { return HITBanWDHour()->WDHour; }

// Order matters: a negative piece clears ElemAfter whatever was set before. The lesson leaving the
// period must therefore be accumulated before the one arriving.
void TVITBanWDHour::PriACCUM(const TParket *, const TDHour *, int dr, const TPITBan *PITBan, const TWHour *X) {
  if (dr < 0) {
    ElemAfter = nullptr;
  } else {
    // The entry or its lesson may be missing, and the period then counts as empty after the move.
    const TPITBanWHour *entry = PITBan->PITWHoururs.Get(const_cast<TWHour *>(X));
    ElemAfter = entry && entry->Elean ? entry->Elean->Elem : nullptr;
  }
  // One lesson out and another in gives −1 + 1 = 0: the period stays occupied and only ElemAfter
  // tells the difference.
  课数Change += dr;
  // Only the period where a run begins records it, under the run's length. Each side has one slot
  // per length.
  if (const TPIT节连 *run = PITBan->节连起点WHoururs.Get(const_cast<TWHour *>(X))) {
    TCourse *c = run->PITElem->Elem->FCourse;
    const int l = run->lll;
    if (dr < 0) {
      // Taking away a start that this same move added cancels the addition, so it is not recorded
      // as a removal.
      if (本真节连开头科加[l] == c)
        本真节连开头科加[l] = nullptr;
      else
        本真节连开头科减[l] = c;
    } else {
      // The mirror case: if a run of 2 of one course leaves this period and another run of 2 of
      // that course arrives, both slots end up null and the rule sees no change.
      if (本真节连开头科减[l] == c)
        本真节连开头科减[l] = nullptr;
      else
        本真节连开头科加[l] = c;
    }
  }
}

// Runs once, after all pieces. There is no unbuild for this part, so its additions to the station
// remain for the station's life.
void TVITBanWDHour::BuildSelf恒常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  const TBan &ban = *st.Ban();
  const THITBanWDHour &twin = *HITBanWDHour();
  const TWDHour &X = *WDHour();
  if (ru.On(TRuleNo::班级指定周日节预排)) {
    const TWDHValue *v = nullptr;
    if (ban.FRG预排表->CheckWDH(X.Week->Index, X.Day->Index, X.Hour->Index, v)) {
      // The rule judges the lesson held after the move, which may be null, against the prearranged
      // course and object. The twin's value is subtracted to leave the difference.
      EV指定周日节预排Change = GRU班级指定周日节预排->CalcEV(v->Course, v->Obj, ElemAfter) - twin.EV指定周日节预排;
      st.Fields().EV指定周日节预排Change.Plus(EV指定周日节预排Change, 1);
      st.EVTotalChange.Plus(EV指定周日节预排Change, ru.Strength(TRuleNo::班级指定周日节预排), EType::R);
    }
  }
  // A lesson replaced by another leaves the number of lessons at a barred period as it was, so
  // there is nothing to score.
  if (课数Change != 0 && ru.On(TRuleNo::班级指定日节不排)) {
    TYR yr = EType::G;
    if (ban.FRG不排表->CheckDH(X.DHour, yr)) {
      // This rule is asked for the value of the change itself, so no twin value is subtracted. The
      // level found in the table is used only when adding to the station; the item's own value
      // carries none.
      EV指定日节不排Change = GRU班级指定日节不排->CalcEVChange(HITShortInt(课数Change));
      st.Fields().EV指定日节不排Change.Plus(EV指定日节不排Change, yr);
      st.EVTotalChange.Plus(EV指定日节不排Change, ru.Strength(TRuleNo::班级指定日节不排), yr);
    }
  }
  if (ru.On(TRuleNo::班级指定时间不排节连)) {
    // Each barred run start counts the rule's value of one start, as the evaluation
    // counts it; a start that goes takes that value out again.
    const TEVHaonao one = GRU班级指定时间不排节连->CalcEV(1);
    EV指定时间不排节连Change = TEVGeneral();
    for (int l = 1; l <= 4; ++l) {
      TYR yr = EType::G;
      // A removed and an added start barred at the same level cancel out, −one + one. At different
      // levels both remain, each under its own level.
      if (const TCourse *c = 本真节连开头科减[l]; c && ban.FRG指定时间不排节连[l]->DHCheckYR(X.DHour, c, yr))
        EV指定时间不排节连Change.Minus(one, yr);
      if (const TCourse *c = 本真节连开头科加[l]; c && ban.FRG指定时间不排节连[l]->DHCheckYR(X.DHour, c, yr))
        EV指定时间不排节连Change.Plus(one, yr);
    }
    st.Fields().EV指定时间不排节连Change.Plus(EV指定时间不排节连Change);
    // No level is passed, because the TEVGeneral value already keeps its parts by level.
    st.EVTotalChange.Plus(EV指定时间不排节连Change, ru.Strength(TRuleNo::班级指定时间不排节连));
  }
}

void TVITBanWDHour::ApplySelf() {
  THITBanWDHour &t = *HITBanWDHour();
  const THITRules &ru = VITBan()->Rules();
  t.课数 += 课数Change;
  // Taken over even when null, which empties the period in the evaluation.
  t.Elem = ElemAfter;
  if (ru.On(TRuleNo::班级指定周日节预排)) t.EV指定周日节预排.Plus(EV指定周日节预排Change, 1);
  if (ru.On(TRuleNo::班级指定日节不排)) t.EV指定日节不排.Plus(EV指定日节不排Change, 1);
  for (int l = 1; l <= 4; ++l) {
    // The removal must come before the addition. When one run of a length replaces another, the
    // reverse order would wipe out the course just written.
    if (本真节连开头科减[l]) t.本真节连开头科[l] = nullptr;
    if (本真节连开头科加[l]) t.本真节连开头科[l] = 本真节连开头科加[l];
  }
  if (ru.On(TRuleNo::班级指定时间不排节连)) t.EV指定时间不排节连.Plus(EV指定时间不排节连Change);
}

// ---- Lesson-kind block item

TVITBanWDQob::TVITBanWDQob(TVITBan *vVITBan, THITBanWDQob *vHIT) : TVITEM(vVITBan, vHIT) {}

TVITBan *TVITBanWDQob::VITBan() const { return static_cast<TVITBan *>(VITStation); }
THITBanWDQob *TVITBanWDQob::HITBanWDQob() const { return static_cast<THITBanWDQob *>(HIT); }
TWDQob *TVITBanWDQob::WDQob() const { return HITBanWDQob()->WDQob; }

int TVITBanWDQob::Calc非法空课数After() const { return CalcAs(WDQob()->Qob->Q); }

// Uses the same static counting routine as the twin and exchanges only the question of whether a
// period has a lesson. The lambda captures nothing and gets its data through the pointer; ctx
// lives on the stack, so the pointer is valid only during the call.
int TVITBanWDQob::CalcAs(QType Q) const {
  const TWDQob &q = *WDQob();
  struct TCtx {
    const TVITBan *Station;
    int W, D;
  } ctx{VITBan(), q.Week->Index, q.Day->Index};
  auto has = [](const void *p, int h) {
    const auto *c = static_cast<const TCtx *>(p);
    return c->Station->CheckWDHour有课After(c->W, c->D, h);
  };
  return THITBanWDQob::Count非法空课(Q, q.DQob->HSection, q.Day, *VITBan()->Ban()->FRG不排表, has, &ctx);
}

// Recounts the whole block instead of tracking single lessons. A block with 2 illegal free periods
// before and 1 after gives −1. The station sums these over its blocks and scores the sum itself,
// so no rule value arises here.
void TVITBanWDQob::BuildSelf无常() {
  非法空课数Change = Calc非法空课数After() - HITBanWDQob()->非法空课数;
  VITBan()->非法空课数Change += 非法空课数Change;
}

// Subtracts before clearing; the other way round the station would keep the old amount.
void TVITBanWDQob::UnbuildSelf无常() {
  VITBan()->非法空课数Change -= 非法空课数Change;
  非法空课数Change = 0;
}

void TVITBanWDQob::ApplySelf() { HITBanWDQob()->非法空课数 += 非法空课数Change; }

// ---- Course nature item

TVITBanKex::TVITBanKex(TVITBan *vVITBan, TKex vKex)
    : TVITEM(vVITBan, vit_ban_items::NeedTwin(vVITBan->HITBan()->HITKex(vKex), u"TVITBanKex.Create")) {
  // Sized to the evaluation's week-day cells, so that a cell index means the same here and in the
  // twin's load array.
  const THITShape &s = vVITBan->VITO()->HITO()->Shape();
  WADArray_KexValueChange.assign(static_cast<size_t>(s.CellsWD()), 0.0f);
  周期影响波Change = T周期影响波(s.W, s.D);
}

TVITBan *TVITBanKex::VITBan() const { return static_cast<TVITBan *>(VITStation); }
THITBanKex *TVITBanKex::HITBanKex() const { return static_cast<THITBanKex *>(HIT); }
TKex TVITBanKex::Kex() const { return HITBanKex()->Kex; }

// The nature's load after the move over its planned load: a value of 6, a change of −1 and a plan
// of 10 give 0.5. A plan of zero gives 0 instead of a division.
float TVITBanKex::Calc班级课性SRAfter() const {
  const float qqp = VITBan()->Ban()->FKexArray_QQPEnabled[Kex()];
  return qqp != 0 ? (HITBanKex()->KexValue + KexValueChange) / qqp : 0.0f;
}

// The day is fixed by where the piece starts, while the load is given per week. So one cell in
// each week is touched, always on the same day.
void TVITBanKex::PriACCUM(const TParket *, const TDHour *Postime, int dr, const TPITBanKex *PIT) {
  const THITShape &s = VITBan()->VITO()->HITO()->Shape();
  const int d = Postime->Day->Index;
  for (int w = 0; w < s.W; ++w)
    WADArray_KexValueChange[static_cast<size_t>(s.WD(w, d))] += static_cast<float>(dr) * PIT->WArray_KexValueEnabled[w];
  KexValueChange += static_cast<float>(dr) * PIT->KexValueEnabled;
}

// Adds onto the wave change, so it must run once, after the last piece and on the empty wave from
// the constructor.
void TVITBanKex::BuildSelf恒常() {
  const THITO &root = *VITBan()->VITO()->HITO();
  const THITShape &s = root.Shape();
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d) {
      const float v = WADArray_KexValueChange[static_cast<size_t>(s.WD(w, d))];
      if (v != 0) 周期影响波Change.Plus(root.UnitWave(w, d), v);
    }
}

void TVITBanKex::BuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  // With the rule off the value change stays empty, and UnbuildSelf无常 skips its subtraction by the
  // same test.
  if (!ru.On(TRuleNo::班级课性周期影响均衡, Kex())) return;
  const THITBanKex &twin = *HITBanKex();
  // A work buffer kept per thread between calls, so that scoring does not allocate a wave each
  // time. Do not keep a reference to it.
  thread_local T周期影响波 FAfter;  // the wave after the move
  VITWaveAfter(FAfter, *st.VITO()->HITO(), twin.WADArray_KexValue, WADArray_KexValueChange, false);
  EV周期影响均衡Change = GRU班级课性周期影响均衡->CalcEV(FAfter, Calc班级课性SRAfter()) - twin.EV周期影响均衡;
  st.Fields().EV课性周期影响均衡Change[Kex()].Plus(EV周期影响均衡Change, 1);
  st.EVTotalChange.Plus(EV周期影响均衡Change, ru.Strength(TRuleNo::班级课性周期影响均衡, Kex()), EType::Y);
}

// Uses the same switch, strength and level as the build, so rule settings must not change while a
// station is built.
void TVITBanKex::UnbuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  if (ru.On(TRuleNo::班级课性周期影响均衡, Kex())) {
    st.Fields().EV课性周期影响均衡Change[Kex()].Minus(EV周期影响均衡Change, 1);
    st.EVTotalChange.Minus(EV周期影响均衡Change, ru.Strength(TRuleNo::班级课性周期影响均衡, Kex()), EType::Y);
  }
  EV周期影响均衡Change = TEVHaonao();
}

void TVITBanKex::ApplySelf() {
  THITBanKex &t = *HITBanKex();
  // The wave must be formed while the twin still has its old loads. With a cell of 4 and a change
  // of +1 it is built from 5; after the loop below the change would count twice and give 6.
  VITWaveAfter(t.周期影响波, *VITBan()->VITO()->HITO(), t.WADArray_KexValue, WADArray_KexValueChange, false);
  for (size_t i = 0; i < WADArray_KexValueChange.size(); ++i)
    if (WADArray_KexValueChange[i] != 0) t.WADArray_KexValue[i] += WADArray_KexValueChange[i];
  t.KexValue += KexValueChange;
  if (VITBan()->Rules().On(TRuleNo::班级课性周期影响均衡, Kex())) t.EV周期影响均衡.Plus(EV周期影响均衡Change, 1);
}

// ---- Break item

TVITBanWD无间::TVITBanWD无间(TVITBan *vVITBan, TWDJian *vWDJian)
    : TVITEM(vVITBan, vit_ban_items::NeedTwin(vVITBan->HITBan()->HITWD无间(vWDJian->Week->Index, vWDJian->Day->Index,
                                                                           vWDJian->Jian->Index),
                                              u"TVITBanWD无间.Create")) {}

TVITBan *TVITBanWD无间::VITBan() const { return static_cast<TVITBan *>(VITStation); }
THITBanWD无间 *TVITBanWD无间::HITBanWD无间() const { return static_cast<THITBanWD无间 *>(HIT); }
TWDJian *TVITBanWD无间::WDJian() const { return HITBanWD无间()->WDJian; }

namespace vit_ban_items {

// The course at a period after the move: the station's period item decides where there
// is one, the evaluation's period otherwise.
TCourse *CourseAfter(const TVITBan &st, const TWDHour *X, TCourse *before) {
  // A period item answers even when its lesson is null, since the move has then emptied the
  // period. Falling back to the earlier course would score a neighbour that is gone.
  if (const TVITBanWDHour *i = st.FindVITWDHour(X)) return i->ElemAfter ? i->ElemAfter->FCourse : nullptr;
  return before;
}

}  // namespace vit_ban_items

// A break often has only one side touched by the move. The untouched side then keeps the course
// the evaluation has there.
TCourse *TVITBanWD无间::Calc前科After() const {
  return vit_ban_items::CourseAfter(*VITBan(), WDJian()->WDHour前, HITBanWD无间()->Calc前科());
}

TCourse *TVITBanWD无间::Calc后科After() const {
  return vit_ban_items::CourseAfter(*VITBan(), WDJian()->WDHour后, HITBanWD无间()->Calc后科());
}

// Scores two rules on the same pair of courses, either of which may be null when a side is free.
void TVITBanWD无间::BuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  const THITBanWD无间 &twin = *HITBanWD无间();
  const TCourse *前科 = Calc前科After();
  const TCourse *后科 = Calc后科After();
  if (ru.On(TRuleNo::班级前后节互斥科目对)) {
    EV前后节互斥科目对Change = GRU班级前后节互斥科目对->CalcEV(前科, 后科) - twin.EV前后节互斥科目对;
    st.Fields().EV前后节互斥科目对Change.Plus(EV前后节互斥科目对Change, 1);
    st.EVTotalChange.Plus(EV前后节互斥科目对Change, ru.Strength(TRuleNo::班级前后节互斥科目对), EType::Y);
  }
  // The class must have Cmx1 pairs of its own. A break item can also exist only because of the
  // instance's exclusive pairs, and then this part is skipped.
  if (!st.Ban()->FCmx1s.empty() && ru.On(TRuleNo::班级科目前后节次不相邻)) {
    EV科目前后节次不相邻Change = GRU班级科目前后节次不相邻->CalcEV(st.Ban(), 前科, 后科) - twin.EV科目前后节次不相邻;
    st.Fields().EV科目前后节次不相邻Change.Plus(EV科目前后节次不相邻Change);
    st.EVTotalChange.Plus(EV科目前后节次不相邻Change, ru.Strength(TRuleNo::班级科目前后节次不相邻));
  }
}

// Carries the same conditions as the build, including the one on FCmx1s, so that exactly what was
// added is taken out.
void TVITBanWD无间::UnbuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  if (!st.Ban()->FCmx1s.empty() && ru.On(TRuleNo::班级科目前后节次不相邻)) {
    st.Fields().EV科目前后节次不相邻Change.Minus(EV科目前后节次不相邻Change);
    st.EVTotalChange.Minus(EV科目前后节次不相邻Change, ru.Strength(TRuleNo::班级科目前后节次不相邻));
  }
  if (ru.On(TRuleNo::班级前后节互斥科目对)) {
    st.Fields().EV前后节互斥科目对Change.Minus(EV前后节互斥科目对Change, 1);
    st.EVTotalChange.Minus(EV前后节互斥科目对Change, ru.Strength(TRuleNo::班级前后节互斥科目对), EType::Y);
  }
  EV前后节互斥科目对Change = TEVHaonao();
  EV科目前后节次不相邻Change = TEVGeneral();
}

void TVITBanWD无间::ApplySelf() {
  THITBanWD无间 &t = *HITBanWD无间();
  const THITRules &ru = VITBan()->Rules();
  if (ru.On(TRuleNo::班级前后节互斥科目对)) t.EV前后节互斥科目对.Plus(EV前后节互斥科目对Change, 1);
  // FCmx1s needs no test here: without such pairs the build leaves the change empty, and adding it
  // alters nothing.
  if (ru.On(TRuleNo::班级科目前后节次不相邻)) t.EV科目前后节次不相邻.Plus(EV科目前后节次不相邻Change);
}

// ---- Exclusive pair items

TVITBanCmxItem::TVITBanCmxItem(TVITBan *vVITBan, THITEM *vHIT, TCmx *vCmx) : TVITEM(vVITBan, vHIT), Cmx(vCmx) {}

TVITBan *TVITBanCmxItem::VITBan() const { return static_cast<TVITBan *>(VITStation); }

// The course must be one of the pair's two. The station ensures this by taking the pairs from the
// course's own list. The counts sit in slots 1 and 2.
void TVITBanCmxItem::PriACCUM(const TCourse *Course, int 课数Change) {
  科1科2课数Change[Cmx->Get12OfCourse(Course)] += 课数Change;
}

// With 3 and 1 lessons in the twin and changes of −1 and +1, the result is 2 and 2.
TA12Array<int> TVITBanCmxItem::Calc科1科2课数After() const {
  const TA12Array<int> &t = Twin课数();
  TA12Array<int> r{};
  r[1] = t[1] + 科1科2课数Change[1];
  r[2] = t[2] + 科1科2课数Change[2];
  return r;
}

void TVITBanCmxItem::BuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::班级科目一天半天不相容)) return;
  const TA12Array<int> n = Calc科1科2课数After();
  TA12Array<int8_t> b{};
  // The counts are kept as int and narrowed only for the call, because the rule takes 8-bit
  // values.
  b[1] = HITShortInt(n[1]);
  b[2] = HITShortInt(n[2]);
  FChange = GRU班级科目一天半天不相容->CalcEV(b) - TwinEV();
  // FChange has no level of its own, so the pair's level is given on each addition and must be
  // given again when unbuilding.
  st.Fields().EV科目一天半天不相容Change.Plus(FChange, Cmx->FRG.Level);
  st.EVTotalChange.Plus(FChange, ru.Strength(TRuleNo::班级科目一天半天不相容), Cmx->FRG.Level);
}

void TVITBanCmxItem::UnbuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  if (ru.On(TRuleNo::班级科目一天半天不相容)) {
    st.Fields().EV科目一天半天不相容Change.Minus(FChange, Cmx->FRG.Level);
    st.EVTotalChange.Minus(FChange, ru.Strength(TRuleNo::班级科目一天半天不相容), Cmx->FRG.Level);
  }
  FChange = TEVHaonao();
}

// Works for half-days and whole days alike. The two virtual getters return references into the
// twin, so these additions change the evaluation directly.
void TVITBanCmxItem::ApplySelf() {
  TA12Array<int> &t = Twin课数();
  t[1] += 科1科2课数Change[1];
  t[2] += 科1科2课数Change[2];
  if (VITBan()->Rules().On(TRuleNo::班级科目一天半天不相容)) TwinEV().Plus(FChange, 1);
}

// The twin is addressed by the pair's index among the class's Cmx2 pairs, then by week, day and
// half-day.
TVITBanCmx2WDKob::TVITBanCmx2WDKob(TVITBan *vVITBan, TWDKob *vWDKob, TCmx *vCmx2)
    : TVITBanCmxItem(vVITBan,
                     vit_ban_items::NeedTwin(vVITBan->HITBan()->HITCmx2WDKob(vCmx2->GetBanCmx2Index(), vWDKob->Week->Index,
                                                                             vWDKob->Day->Index, vWDKob->Kob->K),
                                             u"TVITBanCmx2WDKob.Create"),
                     vCmx2) {}

THITBanCmx2WDKob *TVITBanCmx2WDKob::HITBanCmx2WDKob() const { return static_cast<THITBanCmx2WDKob *>(HIT); }
TWDKob *TVITBanCmx2WDKob::WDKob() const { return HITBanCmx2WDKob()->WDKob; }
// A const method can hand out a writable reference here because the counts belong to the twin,
// which the item only points to.
TA12Array<int> &TVITBanCmx2WDKob::Twin课数() const { return HITBanCmx2WDKob()->科1科2课数; }
TEVHaonao &TVITBanCmx2WDKob::TwinEV() const { return HITBanCmx2WDKob()->EV科目半天不相容; }

// Same as the half-day form, but with the Cmx3 index and without a half-day in the address.
TVITBanCmx3WDay::TVITBanCmx3WDay(TVITBan *vVITBan, TWDay *vWDay, TCmx *vCmx3)
    : TVITBanCmxItem(vVITBan,
                     vit_ban_items::NeedTwin(vVITBan->HITBan()->HITCmx3WDay(vCmx3->GetBanCmx3Index(), vWDay->Week->Index,
                                                                            vWDay->Day->Index),
                                             u"TVITBanCmx3WDay.Create"),
                     vCmx3) {}

THITBanCmx3WDay *TVITBanCmx3WDay::HITBanCmx3WDay() const { return static_cast<THITBanCmx3WDay *>(HIT); }
TWDay *TVITBanCmx3WDay::WDay() const { return HITBanCmx3WDay()->WDay; }
TA12Array<int> &TVITBanCmx3WDay::Twin课数() const { return HITBanCmx3WDay()->科1科2课数; }
TEVHaonao &TVITBanCmx3WDay::TwinEV() const { return HITBanCmx3WDay()->EV科目一天不相容; }

// ---- Distribution items

TVITBanBist::TVITBanBist(TVITBan *vVITBan, TBist *vBist)
    : TVITEM(vVITBan, vit_ban_items::NeedTwin(vVITBan->HITBan()->FindHITBist(vBist), u"TVITBanBist.Create")) {}

TVITBan *TVITBanBist::VITBan() const { return static_cast<TVITBan *>(VITStation); }
THITBanBist *TVITBanBist::HITBanBist() const { return static_cast<THITBanBist *>(HIT); }
TBist *TVITBanBist::Bist() const { return HITBanBist()->Bist; }

// Called once per lesson inside the distribution's area, so dr stands for one lesson. A lesson
// moved within the area gives −1 + 1 = 0.
void TVITBanBist::PriACCUM(const TParket *, const TDHour *, int dr, const TElean *) { 课数Change += dr; }

void TVITBanBist::BuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  const TBist &b = *Bist();
  if (!ru.On(TRuleNo::课素时区分布, b.FBistKind)) return;
  const THITBanBist &twin = *HITBanBist();
  const TRuleGate &g = b.FRG;
  // The gate's mode and wanted number are judged against the count after the move: 4 lessons in
  // the twin and a change of −1 are scored as 3.
  EV班科时区分布Change = GRU课素时区分布->CalcEV(g.Mode, g.NWant, HITByte(twin.课数 + 课数Change), 1) - twin.EV班科时区分布;
  st.EVTotalChange.Plus(EV班科时区分布Change, ru.Strength(TRuleNo::课素时区分布, b.FBistKind), g.Level);
  st.Fields().EV班科时区分布Change[b.FBistKind].Plus(EV班科时区分布Change, g.Level);
}

// Switch and strength are looked up per distribution kind, as in the build. The level comes from
// the gate and must still be the same.
void TVITBanBist::UnbuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  const TBist &b = *Bist();
  if (ru.On(TRuleNo::课素时区分布, b.FBistKind)) {
    st.EVTotalChange.Minus(EV班科时区分布Change, ru.Strength(TRuleNo::课素时区分布, b.FBistKind), b.FRG.Level);
    st.Fields().EV班科时区分布Change[b.FBistKind].Minus(EV班科时区分布Change, b.FRG.Level);
  }
  EV班科时区分布Change = TEVHaonao();
}

void TVITBanBist::ApplySelf() {
  THITBanBist &t = *HITBanBist();
  t.课数 += 课数Change;
  // The level is left out because the twin keeps the bare value, just as the item does.
  if (VITBan()->Rules().On(TRuleNo::课素时区分布, Bist()->FBistKind)) t.EV班科时区分布.Plus(EV班科时区分布Change, 1);
}

TVITBanBistl::TVITBanBistl(TVITBan *vVITBan, TBistl *vBistl)
    : TVITEM(vVITBan, vit_ban_items::NeedTwin(vVITBan->HITBan()->FindHITBistl(vBistl), u"TVITBanBistl.Create")) {}

TVITBan *TVITBanBistl::VITBan() const { return static_cast<TVITBan *>(VITStation); }
THITBanBistl *TVITBanBistl::HITBanBistl() const { return static_cast<THITBanBistl *>(HIT); }
TBistl *TVITBanBistl::Bistl() const { return HITBanBistl()->Bistl; }

// Called once per run start, so a run of three lessons counts as one run and not as three.
void TVITBanBistl::PriACCUM(const TParket *, const TDHour *, int dr, const TPIT节连 *) { 节连数Change += dr; }

void TVITBanBistl::BuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::班级指定时间节连分布)) return;
  const THITBanBistl &twin = *HITBanBistl();
  const TRuleGate &g = Bistl()->FRG;
  // The same scheme as for lesson counts, applied to runs: 2 in the twin and a change of +1 are
  // scored as 3, and the twin's value for 2 is subtracted.
  EV指定时间节连分布Change =
      GRU班级指定时间节连分布->CalcEV(g.Mode, g.NWant, HITByte(twin.节连数 + 节连数Change), 1) - twin.EV指定时间节连分布;
  st.EVTotalChange.Plus(EV指定时间节连分布Change, ru.Strength(TRuleNo::班级指定时间节连分布), g.Level);
  st.Fields().EV指定时间节连分布Change.Plus(EV指定时间节连分布Change, g.Level);
}

// The value change is cleared even when the rule is off, so the item is back in its state before
// building and can be built again.
void TVITBanBistl::UnbuildSelf无常() {
  TVITBan &st = *VITBan();
  const THITRules &ru = st.Rules();
  if (ru.On(TRuleNo::班级指定时间节连分布)) {
    const EType level = Bistl()->FRG.Level;
    st.EVTotalChange.Minus(EV指定时间节连分布Change, ru.Strength(TRuleNo::班级指定时间节连分布), level);
    st.Fields().EV指定时间节连分布Change.Minus(EV指定时间节连分布Change, level);
  }
  EV指定时间节连分布Change = TEVHaonao();
}

void TVITBanBistl::ApplySelf() {
  THITBanBistl &t = *HITBanBistl();
  // The twin's count moves regardless of the rule switch; only the value depends on it. Building
  // this item again after that would add the change a second time.
  t.节连数 += 节连数Change;
  if (VITBan()->Rules().On(TRuleNo::班级指定时间节连分布)) t.EV指定时间节连分布.Plus(EV指定时间节连分布Change, 1);
}
