// The class station: its items, what a placed piece adds to them, the station's own
// rules and what it hands on to the root.
#include "engine/hito/hit_ban.h"

#include "common/zo_fault.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/exclusions/cmx.h"
#include "engine/hito/hit_cells.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_ban.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/rules/rules_class.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

// The items are created once here, so the class's plan, its exclusion pairs and its distribution
// rules must be in place before the station is built.
THITBan::THITBan(THITO *vHITO, TBan *vBan)
    : THITRootStation(vHITO), Ban(vBan) {
  BuildItems();
}

QString THITBan::HITITLE() const { return Ban->FName; }

// The class's own importance times the weight of the class dimension. IncParentEV applies it to
// everything passed to the root.
double THITBan::Weight() const {
  return static_cast<double>(Ban->FImportance.Value) * HITO()->Inst()->F班维权重;
}

float THITBan::Calc班级课负SR() const {
  // A class whose plan counts no load has nothing to be balanced against.
  return Ban->F课负QQPEnabled > 0 ? 课负 / Ban->F课负QQPEnabled : 0.0f;
}

// Creates items only for positions that can count something. PriACCUM treats a missing item as a
// fault, so wherever a rule or plan entry gets no item here, the same condition must skip it
// there.
void THITBan::BuildItems() {
  const TCalen &c = HITO()->Calen();
  const THITShape &s = *FShape;
  WADArray_课负.assign(static_cast<size_t>(s.CellsWD()), 0.0f);
  课负周期影响波 = T周期影响波(s.W, s.D);

  HITAddWorkingWDHours(ArrayHITWDHours, this, c, s);

  ArrayHITWDQobs.Init(s.CellsWD() * 4);
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d)
      for (QType q : AllQTypes) {
        TDQob *dq = nullptr;
        // Parts of the day that do not exist or are wholly rest keep an empty slot.
        if (!c.ArrayDays()[d]->CheckQ(q, dq) || dq->作息SUM.作息X == T作息X::息All) continue;
        ArrayHITWDQobs.Add(s.WDQ(w, d, q), this, c.ArrayWDQobs()[w][d][q]);
      }

  ArrayHITKexs.Init(4);
  // A kind with no planned lessons gets no item; PriACCUM repeats this test before it asks for
  // one.
  for (TKex k : AllKexes)
    if (Ban->FKexArray_QQPEnabled[k] != 0) ArrayHITKexs.Add(Ord(k), this, k);

  ArrayHITWD无间s.Init(s.CellsWD() * s.J);
  // These items are created only when the instance or the class has pairs that exclude each other
  // in neighbouring periods. A gap qualifies only if its kind is jk无间 and the periods on both
  // sides are working ones.
  if (!HITO()->Inst()->F前后节互斥科目对s.empty() || !Ban->FCmx1s.empty())
    for (int w = 0; w < s.W; ++w)
      for (int d = 0; d < s.D; ++d)
        for (int j = 0; j < s.J; ++j) {
          const TDJian *dj = c.ArrayDJians()[d][j];
          if (dj->Jian->Kind != TJianKind::jk无间 || !dj->前后课时皆Work()) continue;
          ArrayHITWD无间s.Add(s.WDJ(w, d, j), this, c.ArrayWDJians()[w][d][j]);
        }

  const int pairs2 = static_cast<int>(Ban->FCmx2s.size());
  // Each pair owns a block of CellsWD() * 2 slots: with CellsWD() at 10, pair 1 starts at slot 20.
  // The pair number is its position in FCmx2s, which PriACCUM gets from GetBanCmx2Index.
  ArrayHITCmx2WDKobs.Init(pairs2 * s.CellsWD() * 2);
  for (int i = 0; i < pairs2; ++i)
    for (int w = 0; w < s.W; ++w)
      for (int d = 0; d < s.D; ++d)
        for (KType k : AllKTypes) {
          const TDKob *dk = c.ArrayDKobs()[d][k];
          if (!dk || !dk->Check有作()) continue;
          ArrayHITCmx2WDKobs.Add(i * s.CellsWD() * 2 + s.WDK(w, d, k), this, Ban->FCmx2s[static_cast<size_t>(i)],
                                 c.ArrayWDKobs()[w][d][k]);
        }
  const int pairs3 = static_cast<int>(Ban->FCmx3s.size());
  // Counted per whole day, so a pair's block is CellsWD() slots: with 10, pair 2 starts at 20.
  ArrayHITCmx3WDays.Init(pairs3 * s.CellsWD());
  for (int i = 0; i < pairs3; ++i)
    for (int w = 0; w < s.W; ++w)
      for (int d = 0; d < s.D; ++d) {
        if (c.ArrayDays()[d]->Check全息()) continue;
        ArrayHITCmx3WDays.Add(i * s.CellsWD() + s.WD(w, d), this, Ban->FCmx3s[static_cast<size_t>(i)],
                              c.ArrayWDays()[w][d]);
      }

  // Disabled rules get no item, so a search for one finds nothing. Callers test FRG.Enabled()
  // first.
  HITBists.reserve(Ban->FBists.size());
  for (TBist *b : Ban->FBists)
    if (b->FRG.Enabled()) HITBists.emplace_back(this, b);
  HITBistls.reserve(Ban->FBistls.size());
  for (TBistl *b : Ban->FBistls)
    if (b->FRG.Enabled()) HITBistls.emplace_back(this, b);
}

// Returns null for a rule that was disabled when the items were built.
THITBanBist *THITBan::FindHITBist(const TBist *Bist) {
  for (THITBanBist &i : HITBists)
    if (i.Bist == Bist) return &i;
  return nullptr;
}

THITBanBistl *THITBan::FindHITBistl(const TBistl *Bistl) {
  for (THITBanBistl &i : HITBistls)
    if (i.Bistl == Bistl) return &i;
  return nullptr;
}

namespace hit_ban {

// The item a placed lesson lands on; a lesson outside the cells that have items is a
// fault of the placement.
template <class T>
T *Need(T *item) {
  if (!item) ZoRaise(u"THITBan.PriACCUM"_s);
  return item;
}

}  // namespace hit_ban

// Adds one placed piece to the counts of the station and its items; the station's own evaluation
// waits for EVGet. Postime is where the piece starts, and the piece's own hours are offsets from
// it: a start at period 2 and an offset of 1 land on period 3.
void THITBan::PriACCUM(const TParket *, const TDHour *Postime, const TPITBan *PITBan) {
  using hit_ban::Need;
  const int D0 = Postime->Day->Index;
  const int P0 = Postime->Hour->Index;
  for (const auto &e : PITBan->PITWHoururs) {
    const TWHour *X = e.Key;
    Need(HITWDHour(X->Week->Index, D0, P0 + X->Hour->Index))->PriACCUM(PITBan, e.Value.get());
  }
  // A piece lies within one day, so its whole load for a week goes to the start day.
  for (const auto &e : PITBan->PITWeeks)
    WADArray_课负[static_cast<size_t>(FShape->WD(e.Key->Index, D0))] += e.Value->课负Enabled;
  if (!Ban->FCmx23s.empty()) {
    // The half day is that of the starting period and serves the whole piece.
    const KType k = Postime->DKob->Kob->K;
    for (const auto &e : PITBan->PITWeeks) {
      const int w = e.Key->Index;
      for (const auto &cc : e.Value->Cmx23各科课数) {
        TBan::TCourseAbout *const *about = Ban->FCourses_About.Find(cc.Key);
        // A course with no entry takes part in none of the class's rules.
        if (!about) continue;
        for (TCmx *cmx : (*about)->Cmx23s) {
          // Kind 2 pairs are counted per half day, the others per whole day, and each has its own
          // index.
          if (cmx->GetKindCode() == 2)
            Need(HITCmx2WDKob(cmx->GetBanCmx2Index(), w, D0, k))->PriACCUM(cc.Key, cc.Value);
          else
            Need(HITCmx3WDay(cmx->GetBanCmx3Index(), w, D0))->PriACCUM(cc.Key, cc.Value);
        }
      }
    }
  }
  for (const auto &e : PITBan->PITKexs)
    if (Ban->FKexArray_QQPEnabled[e.Key] != 0) Need(HITKex(e.Key))->PriACCUM(Postime, e.Value.get());
  for (const auto &e : PITBan->WHoururs_Elean) {
    TBan::TCourseAbout *const *about = Ban->FCourses_About.Find(e.Value->Elem->FCourse);
    if (!about) continue;
    // The table lists the rules that cover this day and period, so one lesson can count for
    // several of them.
    for (TBist *b : (*about)->DAHArray_Bists[D0][P0 + e.Key->Hour->Index])
      if (b->FRG.Enabled()) Need(FindHITBist(b))->课数 += 1;
  }
  // A run counts under its own plan item's course, as the delta tree counts it.
  for (const auto &e : PITBan->节连起点WHoururs) {
    const TPIT节连 *run = e.Value;
    TBan::TCourseAbout *const *about = Ban->FCourses_About.Find(run->PITElem->Elem->FCourse);
    if (!about) continue;
    // The run is looked up by its starting period alone, and only rules for the same lll count it.
    // A disabled rule is passed over before the search, which would otherwise raise.
    for (TBistl *b : (*about)->DAHArray_Bistls[D0][P0 + e.Key->Hour->Index])
      if (b->Flll == run->lll && b->FRG.Enabled()) Need(FindHITBistl(b))->节连数 += 1;
  }
  // The whole piece is booked under its own Q type, without splitting it by hour.
  已排课数[PITBan->PITO->Q()] += PITBan->课数;
  课负 += PITBan->课负Enabled;
}

// Evaluates from the leaves upwards. BuildSelf fills only two of the station's rules, so the other
// results that IncParentEV hands on must be there before it runs. IncParentEV comes last and adds
// to the root, so a second run without clearing both levels would count the class twice.
void THITBan::EVGet() {
  const THITShape &s = *FShape;
  for (THITBanWDHour &i : ArrayHITWDHours.Items()) i.BuildSelf();
  for (THITBanKex &i : ArrayHITKexs.Items()) i.BuildSelf();
  for (THITBanWD无间 &i : ArrayHITWD无间s.Items()) i.BuildSelf();
  const int pairs2 = static_cast<int>(Ban->FCmx2s.size());
  const int pairs3 = static_cast<int>(Ban->FCmx3s.size());
  for (int d = 0; d < s.D; ++d)
    for (KType k : AllKTypes)
      for (int i = 0; i < pairs2; ++i)
        for (int w = 0; w < s.W; ++w)
          if (THITBanCmx2WDKob *x = HITCmx2WDKob(i, w, d, k)) x->BuildSelf();
  for (int d = 0; d < s.D; ++d)
    for (int i = 0; i < pairs3; ++i)
      for (int w = 0; w < s.W; ++w)
        if (THITBanCmx3WDay *x = HITCmx3WDay(i, w, d)) x->BuildSelf();
  for (THITBanBist &i : HITBists) i.BuildSelf();
  for (THITBanBistl &i : HITBistls) i.BuildSelf();
  // The free periods are counted when the tree is built, so that a fresh tree and one
  // kept current by moves agree.
  for (THITBanWDQob &i : ArrayHITWDQobs.Items()) i.BuildSelf();
  BuildSelf();
  IncParentEV();
}

// Adds to EVTotal without resetting it, so EVClear has to run before a repeated evaluation.
void THITBan::BuildSelf() {
  const THITRules &ru = *FRules;
  const TCalen &c = HITO()->Calen();
  if (ru.On(TRuleNo::班级非法空课尽量少)) {
    const double strength = ru.Strength(TRuleNo::班级非法空课尽量少);
    for (QType q : AllQTypes) {
      // Q types the calendar does not use are skipped, here and in IncParentEV.
      if (!c.CheckQ(q)) continue;
      EV非法空课尽量少[q] = GRU班级非法空课尽量少->CalcEV(HITByte(Ban->F课节数[q].Total), HITByte(已排课数[q]),
                                                           HITByte(非法空课数[q]));
      // The strength goes into the total only; the rule's own value stays unscaled.
      EVTotal.Plus(EV非法空课尽量少[q], strength, EType::Y);
    }
  }
  // The wave is rebuilt from the daily loads, also when its rule is off. Clearing it first keeps a
  // repeated call from adding the same loads twice.
  课负周期影响波.Clear();
  for (int w = 0; w < FShape->W; ++w)
    for (int d = 0; d < FShape->D; ++d) {
      const float v = WADArray_课负[static_cast<size_t>(FShape->WD(w, d))];
      // Each day adds its unit wave scaled by its load; days without load or wholly at rest add
      // nothing.
      if (v > 0 && !c.ArrayDays()[d]->Check全息()) 课负周期影响波.Plus(HITO()->UnitWave(w, d), v);
    }
  if (ru.On(TRuleNo::班级课负周期影响均衡)) {
    EV课负周期影响均衡 = GRU班级课负周期影响均衡->CalcEV(课负周期影响波, Calc班级课负SR());
    EVTotal.Plus(EV课负周期影响均衡, ru.Strength(TRuleNo::班级课负周期影响均衡), EType::Y);
  }
}

// Drops the station's evaluations but keeps the counts added by PriACCUM, such as 已排课数, 课负 and the
// daily loads, so that they can be evaluated again. 非法空课数 is the exception, because EVGet counts
// the free periods anew.
void THITBan::EVClear() {
  非法空课数.Fill(0);
  课负周期影响波.Clear();
  EVTotal = TEVGeneral();
  EV科目指定日节不排 = TEVGeneral();
  EV班科时区分布.Fill(TEVGeneral());
  EV指定时间节连分布 = TEVGeneral();
  EV指定时间不排节连 = TEVGeneral();
  EV课素不得非法连堂 = TEVHaonao();
  EV课素课值周期影响均衡 = TEVHaonao();
  EV课素一天半天不多堂 = TEVGeneral();
  EV课素一周安排天数 = TEVHaonao();
  EV课素一天安排节数上限 = TEVHaonao();
  EV课素一天安排节数下限 = TEVHaonao();
  EV指定周日节预排 = TEVHaonao();
  EV指定日节不排 = TEVGeneral();
  EV非法空课尽量少.Fill(TEVHaonao());
  EV课性周期影响均衡.Fill(TEVHaonao());
  EV课负周期影响均衡 = TEVHaonao();
  EV前后节互斥科目对 = TEVHaonao();
  EV科目前后节次不相邻 = TEVGeneral();
  EV科目一天半天不相容 = TEVGeneral();
  // The items are cleared as well, since EVGet runs BuildSelf on them again.
  for (THITBanWDHour &i : ArrayHITWDHours.Items()) i.EVClear();
  for (THITBanKex &i : ArrayHITKexs.Items()) i.EVClear();
  for (THITBanCmx3WDay &i : ArrayHITCmx3WDays.Items()) i.EVClear();
  for (THITBanCmx2WDKob &i : ArrayHITCmx2WDKobs.Items()) i.EVClear();
  for (THITBanWD无间 &i : ArrayHITWD无间s.Items()) i.EVClear();
  for (THITBanBist &i : HITBists) i.EVClear();
  for (THITBanBistl &i : HITBistls) i.EVClear();
  for (THITBanWDQob &i : ArrayHITWDQobs.Items()) i.EVClear();
}

// Adds each active rule's value to the matching sum of the root, scaled by the class weight but
// not by the rule's strength. A rule added to the station must be handled here and in EVClear too.
void THITBan::IncParentEV() {
  THITO &root = *HITO();
  const THITRules &ru = *FRules;
  const TCalen &c = root.Calen();
  const double w = Weight();
  if (ru.On(TRuleNo::科目指定日节不排)) root.EV科目指定日节不排.Plus(EV科目指定日节不排, w);
  // This rule is switched separately for each kind, so one kind can be passed on while another is
  // not.
  for (int k = 0; k < EV班科时区分布.size(); ++k) {
    const TBistKind kind = static_cast<TBistKind>(k);
    if (ru.On(TRuleNo::课素时区分布, kind)) root.EV班科时区分布[kind].Plus(EV班科时区分布[kind], w);
  }
  if (ru.On(TRuleNo::班级指定时间节连分布)) root.EV班级指定时间节连分布.Plus(EV指定时间节连分布, w);
  if (ru.On(TRuleNo::班级指定时间不排节连)) root.EV班级指定时间不排节连.Plus(EV指定时间不排节连, w);
  if (ru.On(TRuleNo::课素不得非法连堂)) root.EV课素不得非法连堂.Plus(EV课素不得非法连堂, w);
  if (ru.On(TRuleNo::课素周期影响均衡)) root.EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡, w);
  if (ru.On(TRuleNo::课素一天半天不多堂)) root.EV课素一天半天不多堂.Plus(EV课素一天半天不多堂, w);
  if (ru.On(TRuleNo::课素一周安排天数)) root.EV课素一周安排天数.Plus(EV课素一周安排天数, w);
  if (ru.On(TRuleNo::课素一天安排节数上限)) root.EV课素一天安排节数上限.Plus(EV课素一天安排节数上限, w);
  if (ru.On(TRuleNo::课素一天安排节数下限)) root.EV课素一天安排节数下限.Plus(EV课素一天安排节数下限, w);
  if (ru.On(TRuleNo::班级指定周日节预排)) root.EV班级指定周日节预排.Plus(EV指定周日节预排, w);
  if (ru.On(TRuleNo::班级指定日节不排)) root.EV班级指定日节不排.Plus(EV指定日节不排, w);
  if (ru.On(TRuleNo::班级非法空课尽量少))
    for (QType q : AllQTypes)
      if (c.CheckQ(q)) root.EV班级非法空课尽量少[q].Plus(EV非法空课尽量少[q], w);
  for (TKex k : AllKexes)
    if (ru.On(TRuleNo::班级课性周期影响均衡, k)) root.EV班级课性周期影响均衡[k].Plus(EV课性周期影响均衡[k], w);
  if (ru.On(TRuleNo::班级课负周期影响均衡)) root.EV班级课负周期影响均衡.Plus(EV课负周期影响均衡, w);
  if (ru.On(TRuleNo::班级前后节互斥科目对)) root.EV班级前后节互斥科目对.Plus(EV前后节互斥科目对, w);
  if (ru.On(TRuleNo::班级科目前后节次不相邻)) root.EV班级科目前后节次不相邻.Plus(EV科目前后节次不相邻, w);
  if (ru.On(TRuleNo::班级科目一天半天不相容)) root.EV班级科目一天半天不相容.Plus(EV科目一天半天不相容, w);
  // Needs no rule test: BuildSelf adds a term to the total only for an active rule, with its
  // strength already applied.
  root.EVTotal.Plus(EVTotal, w);
}
