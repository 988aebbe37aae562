// The items of the class station: period, lesson kind, course nature, break, exclusive
// pair and distribution items.
#include <QStringList>

#include "common/enum_helpers.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/exclusions/cmx.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_ban.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pit_elem.h"
#include "engine/rules/rules_class.h"
#include "engine/rules/rules_course.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;

namespace hit_ban_items {

// The names come out in list order joined by a plus sign; an empty list gives an empty string.
QString CourseNames(const std::vector<TCourse *> &courses) {
  QStringList names;
  for (const TCourse *c : courses) names.append(c->Name());
  return names.join(u'+');
}

}  // namespace hit_ban_items

// ---- Period item

THITBanWDHour::THITBanWDHour(THITBan *vHITBan, TWDHour *vWDHour) : THITEM(vHITBan), WDHour(vWDHour) {}

THITBan *THITBanWDHour::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanWDHour::HITITLE() const { return HITBan()->HITITLE() + u' ' + WDHour->Title(); }

// Called for each class entry of a placed piece that lands in this period. A second entry in the
// same period raises 课数 to 2 but replaces Elem, so the count, not Elem, shows a double placement.
void THITBanWDHour::PriACCUM(const TPITBan *PITBan, const TPITBanWHour *Entry) {
  Elem = Entry->Elean->Elem;
  ++课数;
  // Only an entry whose week-period begins a run finds one here; the later periods of that run
  // find nothing. The course is filed under the run's length, so runs of different lengths can
  // start in one period side by side.
  if (const TPIT节连 *run = PITBan->节连起点WHoururs.Get(Entry->WHourur))
    本真节连开头科[run->lll] = run->PITElem->Elem->FCourse;
}

// Scores what PriACCUM has gathered, so all pieces must be placed first. Each value is kept in the
// item and also added to the station twice: unweighted in the rule's own sum, and with the rule's
// strength in EVTotal.
void THITBanWDHour::BuildSelf() {
  THITBan &st = *HITBan();
  const THITRules &ru = st.Rules();
  const TBan &ban = *st.Ban;
  if (ru.On(TRuleNo::班级指定周日节预排)) {
    const TWDHValue *v = nullptr;
    if (ban.FRG预排表->CheckWDH(WDHour->Week->Index, WDHour->Day->Index, WDHour->Hour->Index, v)) {
      // Elem is still null when nothing was placed here, so an unfilled pre-arranged period is
      // scored as well.
      EV指定周日节预排 = GRU班级指定周日节预排->CalcEV(v->Course, v->Obj, Elem);
      st.EV指定周日节预排.Plus(EV指定周日节预排, 1);
      st.EVTotal.Plus(EV指定周日节预排, ru.Strength(TRuleNo::班级指定周日节预排), EType::R);
    }
  }
  if (ru.On(TRuleNo::班级指定日节不排)) {
    TYR yr = EType::G;
    // The level comes back through yr and decides whether the value counts as yellow or red,
    // unlike the pre-arranged rule above, which is booked as red throughout.
    if (ban.FRG不排表->CheckDH(WDHour->DHour, yr)) {
      EV指定日节不排 = GRU班级指定日节不排->CalcEV(HITByte(课数));
      st.EV指定日节不排.Plus(EV指定日节不排, yr);
      st.EVTotal.Plus(EV指定日节不排, ru.Strength(TRuleNo::班级指定日节不排), yr);
    }
  }
  if (ru.On(TRuleNo::班级指定时间不排节连)) {
    // Each run length has its own grid, so one period can be barred as the start of a run of 2 and
    // still be open to a run of 3.
    for (int l = 1; l <= 4; ++l) {
      const TCourse *c = 本真节连开头科[l];
      TYR yr = EType::G;
      if (c && ban.FRG指定时间不排节连[l]->DHCheckYR(WDHour->DHour, c, yr))
        EV指定时间不排节连.Plus(GRU班级指定时间不排节连->CalcEV(1), yr);
    }
    // Added after the loop because the item's value already sums all lengths. Inside the loop,
    // violations at lengths 1 and 2 would bring the first one into the station twice.
    st.EV指定时间不排节连.Plus(EV指定时间不排节连);
    st.EVTotal.Plus(EV指定时间不排节连, ru.Strength(TRuleNo::班级指定时间不排节连));
  }
}

// Drops the scores only. Elem, 课数 and 本真节连开头科 describe the placement and must survive, or the next
// BuildSelf would score an empty period.
void THITBanWDHour::EVClear() {
  EV指定周日节预排 = TEVHaonao();
  EV指定日节不排 = TEVHaonao();
  EV指定时间不排节连 = TEVGeneral();
}

bool THITBanWDHour::CheckEV指定时间不排节连YR(TYR &yr) const {
  // 矬 carries the yellow part and 错 the red part, both negative when violated. On a false return
  // yr is left as the caller set it.
  if (!(EV指定时间不排节连.矬 < 0) && !(EV指定时间不排节连.错 < 0)) return false;
  if (EV指定时间不排节连.矬 < 0) yr = EType::Y;
  // Tested after yellow so that red wins when both are present.
  if (EV指定时间不排节连.错 < 0) yr = EType::R;
  return true;
}

// ---- Lesson-kind item

THITBanWDQob::THITBanWDQob(THITBan *vHITBan, TWDQob *vWDQob) : THITEM(vHITBan), WDQob(vWDQob) {}

THITBan *THITBanWDQob::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanWDQob::HITITLE() const { return HITBan()->HITITLE() + u' ' + WDQob->Title(); }

// Periods that are not working have no item, and count as having no lesson.
bool THITBanWDQob::HasLesson(int h) const {
  const THITBanWDHour *i = HITBan()->HITWDHour(WDQob->Week->Index, WDQob->Day->Index, h);
  return i && i->Elem;
}

// Both ends of Section are inclusive. Early lessons at 1 and 3 of section 0 to 3 give 1: period 2
// is free after the first lesson, while period 0 lies before it. In an afternoon section 4 to 7
// with its only lesson at 6, periods 5 and 4 give 2, and 7 is ignored.
int THITBanWDQob::Count非法空课(QType Q, TShortSection Section, const TDay *Day, const TRG日节警戒表 &Blocked,
                                THasLesson HasLesson, const void *Ctx) {
  auto lesson = [&](int h) { return Day->ArrayDHours[h]->Work() && HasLesson(Ctx, h); };
  auto freeCounts = [&](int h) {
    const TDHour *dh = Day->ArrayDHours[h];
    return dh->Work() && !Blocked.CheckDH(dh) && !HasLesson(Ctx, h);
  };
  int n = 0;
  if (Q == QType::早) {
    // Without a lesson, first ends at Stop + 1 and the counting loop never runs, so an empty
    // section gives 0. The other branch does the same with last at Start - 1.
    int first = Section.Start;
    while (first <= Section.Stop && !lesson(first)) ++first;
    for (int h = first + 1; h <= Section.Stop; ++h)
      if (freeCounts(h)) ++n;
  } else {
    int last = Section.Stop;
    while (last >= Section.Start && !lesson(last)) --last;
    for (int h = last - 1; h >= Section.Start; --h)
      if (freeCounts(h)) ++n;
  }
  return n;
}

// h is written only when a lesson is found; on false it keeps the caller's value.
bool THITBanWDQob::TryGet最早课序_早(int &h) const {
  const TShortSection s = WDQob->DQob->HSection;
  for (int x = s.Start; x <= s.Stop; ++x)
    if (WDQob->Day->ArrayDHours[x]->Work() && HasLesson(x)) {
      h = x;
      return true;
    }
  return false;
}

bool THITBanWDQob::TryGet最末课序_正(int &h) const {
  const TShortSection s = WDQob->DQob->HSection;
  for (int x = s.Stop; x >= s.Start; --x)
    if (WDQob->Day->ArrayDHours[x]->Work() && HasLesson(x)) {
      h = x;
      return true;
    }
  return false;
}

bool THITBanWDQob::TryGet最末课序_补(int &h) const { return TryGet最末课序_正(h); }

int THITBanWDQob::CalcAs(QType Q) const {
  // The lambda captures nothing so that it converts to the plain function pointer THasLesson; the
  // item itself travels as Ctx.
  auto has = [](const void *ctx, int h) { return static_cast<const THITBanWDQob *>(ctx)->HasLesson(h); };
  return Count非法空课(Q, WDQob->DQob->HSection, WDQob->Day, *HITBan()->Ban->FRG不排表, has, this);
}

// These four force the direction of counting but still use this item's own section, so they suit
// only an item of the matching kind. Calc非法空课数 picks the kind from the item.
int THITBanWDQob::Calc非法空课数_早() const { return CalcAs(QType::早); }
int THITBanWDQob::Calc非法空课数_晚() const { return CalcAs(QType::晚); }
int THITBanWDQob::Calc非法空课数_正() const { return CalcAs(QType::正); }
int THITBanWDQob::Calc非法空课数_补() const { return CalcAs(QType::补); }
int THITBanWDQob::Calc非法空课数() const { return CalcAs(WDQob->Qob->Q); }

// Records the count only, without scoring a rule. The station's sum per kind grows by it, so that
// sum must start at zero before the items are built again.
void THITBanWDQob::BuildSelf() {
  非法空课数 = Calc非法空课数();
  HITBan()->非法空课数[WDQob->Qob->Q] += 非法空课数;
}

void THITBanWDQob::EVClear() { 非法空课数 = 0; }

// ---- Course nature item

THITBanKex::THITBanKex(THITBan *vHITBan, TKex vKex) : THITEM(vHITBan), Kex(vKex) {
  // One cell per week and day. The wave gets the same W and D as the unit waves that BuildSelf
  // adds to it.
  const THITShape &s = vHITBan->Shape();
  WADArray_KexValue.assign(static_cast<size_t>(s.CellsWD()), 0.0f);
  周期影响波 = T周期影响波(s.W, s.D);
}

THITBan *THITBanKex::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanKex::HITITLE() const { return HITBan()->HITITLE() + u' ' + TKexHelper::ToCHCHAR(Kex); }

float THITBanKex::Calc班级课性SR() const { return KexValue / HITBan()->Ban->FKexArray_QQPEnabled[Kex]; }

// A piece sits on one weekday but may run in several weeks, so each week's share goes to that day
// of its own week. With D = 5 and d = 2, week 1 adds to cell 1 * 5 + 2 = 7.
void THITBanKex::PriACCUM(const TDHour *Postime, const TPITBanKex *PIT) {
  const THITShape &s = HITBan()->Shape();
  const int d = Postime->Day->Index;
  for (int w = 0; w < s.W; ++w) WADArray_KexValue[static_cast<size_t>(s.WD(w, d))] += PIT->WArray_KexValueEnabled[w];
  KexValue += PIT->KexValueEnabled;
}

void THITBanKex::BuildSelf() {
  THITBan &st = *HITBan();
  const THITShape &s = st.Shape();
  // The wave is rebuilt from the placed values before the rule is looked at, so it is current even
  // when the rule is off. Clearing first keeps a repeated call from adding the same days again.
  周期影响波.Clear();
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d) {
      const float v = WADArray_KexValue[static_cast<size_t>(s.WD(w, d))];
      // The unit wave of the day is scaled by the value placed there; days with nothing placed add
      // nothing.
      if (v != 0) 周期影响波.Plus(st.HITO()->UnitWave(w, d), v);
    }
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::班级课性周期影响均衡, Kex)) return;
  EV周期影响均衡 = GRU班级课性周期影响均衡->CalcEV(周期影响波, Calc班级课性SR());
  st.EV课性周期影响均衡[Kex].Plus(EV周期影响均衡, 1);
  st.EVTotal.Plus(EV周期影响均衡, ru.Strength(TRuleNo::班级课性周期影响均衡, Kex), EType::Y);
}

// WADArray_KexValue and KexValue are kept, since BuildSelf derives the wave and the ratio from
// them.
void THITBanKex::EVClear() {
  周期影响波.Clear();
  EV周期影响均衡 = TEVHaonao();
}

// ---- Break item

THITBanWD无间::THITBanWD无间(THITBan *vHITBan, TWDJian *vWDJian) : THITEM(vHITBan), WDJian(vWDJian) {}

THITBan *THITBanWD无间::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanWD无间::HITITLE() const { return HITBan()->HITITLE() + u' ' + WDJian->Title(); }

namespace hit_ban_items {

// Gives null both for a period without an item and for one where nothing is placed.
TCourse *CourseAt(const THITBan &st, const TWDHour *X) {
  const THITBanWDHour *i = st.HITWDHour(X->Week->Index, X->Day->Index, X->Hour->Index);
  return i && i->Elem ? i->Elem->FCourse : nullptr;
}

}  // namespace hit_ban_items

TCourse *THITBanWD无间::Calc前科() const { return hit_ban_items::CourseAt(*HITBan(), WDJian->WDHour前); }

TCourse *THITBanWD无间::Calc后科() const { return hit_ban_items::CourseAt(*HITBan(), WDJian->WDHour后); }

// Reads the period items on both sides of the break, so it relies on their Elem being filled, not
// on their BuildSelf having run.
void THITBanWD无间::BuildSelf() {
  THITBan &st = *HITBan();
  const THITRules &ru = st.Rules();
  const TCourse *前科 = Calc前科();
  const TCourse *后科 = Calc后科();
  if (ru.On(TRuleNo::班级前后节互斥科目对)) {
    EV前后节互斥科目对 = GRU班级前后节互斥科目对->CalcEV(前科, 后科);
    st.EV前后节互斥科目对.Plus(EV前后节互斥科目对, 1);
    st.EVTotal.Plus(EV前后节互斥科目对, ru.Strength(TRuleNo::班级前后节互斥科目对), EType::Y);
  }
  // The class's own pairs are needed for this rule, so a class without any skips it. The mutual
  // exclusion rule above looks at the two courses alone and runs for each break.
  if (!st.Ban->FCmx1s.empty() && ru.On(TRuleNo::班级科目前后节次不相邻)) {
    EV科目前后节次不相邻 = GRU班级科目前后节次不相邻->CalcEV(st.Ban, 前科, 后科);
    // No level is passed because a TEVGeneral keeps yellow and red apart by itself.
    st.EV科目前后节次不相邻.Plus(EV科目前后节次不相邻);
    st.EVTotal.Plus(EV科目前后节次不相邻, ru.Strength(TRuleNo::班级科目前后节次不相邻));
  }
}

void THITBanWD无间::EVClear() {
  EV前后节互斥科目对 = TEVHaonao();
  EV科目前后节次不相邻 = TEVGeneral();
}

// ---- Exclusive pair items

namespace hit_ban_items {

// Slots 1 and 2 belong to the two courses of the pair; there is no slot 0.
TA12Array<int8_t> PairCounts(const TA12Array<int> &n) {
  TA12Array<int8_t> r{};
  r[1] = HITShortInt(n[1]);
  r[2] = HITShortInt(n[2]);
  return r;
}

// Scores the pair's value of one half-day or day into the station.
void ScorePair(THITBan &st, const TCmx &cmx, const TA12Array<int> &n, TEVHaonao &value) {
  // Shared by the half-day and day items, which differ only in the cell they count over. With the
  // rule off, value stays as EVClear left it. The level comes from the pair's own gate.
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::班级科目一天半天不相容)) return;
  value = GRU班级科目一天半天不相容->CalcEV(PairCounts(n));
  st.EV科目一天半天不相容.Plus(value, cmx.FRG.Level);
  st.EVTotal.Plus(value, ru.Strength(TRuleNo::班级科目一天半天不相容), cmx.FRG.Level);
}

QString PairTitle(const TCmx &cmx, const QString &cell) {
  return cmx.FBan->FName + u' ' + cmx.CalcNameSSOfCourses() + u' ' + cell;
}

}  // namespace hit_ban_items

THITBanCmx2WDKob::THITBanCmx2WDKob(THITBan *vHITBan, TCmx *vCmx2, TWDKob *vWDKob)
    : THITEM(vHITBan), Cmx2(vCmx2), WDKob(vWDKob) {}

THITBan *THITBanCmx2WDKob::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanCmx2WDKob::HITITLE() const { return hit_ban_items::PairTitle(*Cmx2, WDKob->Title()); }

// The pair tells which slot the course has, so Course must be one of its two. If it is the second,
// 3 lessons raise slot 2 by 3.
void THITBanCmx2WDKob::PriACCUM(const TCourse *Course, int 课数) { 科1科2课数[Cmx2->Get12OfCourse(Course)] += 课数; }

void THITBanCmx2WDKob::BuildSelf() { hit_ban_items::ScorePair(*HITBan(), *Cmx2, 科1科2课数, EV科目半天不相容); }

// 科1科2课数 stays, because it is placement and not score.
void THITBanCmx2WDKob::EVClear() { EV科目半天不相容 = TEVHaonao(); }

THITBanCmx3WDay::THITBanCmx3WDay(THITBan *vHITBan, TCmx *vCmx3, TWDay *vWDay)
    : THITEM(vHITBan), Cmx3(vCmx3), WDay(vWDay) {}

THITBan *THITBanCmx3WDay::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanCmx3WDay::HITITLE() const { return hit_ban_items::PairTitle(*Cmx3, WDay->Title()); }

void THITBanCmx3WDay::PriACCUM(const TCourse *Course, int 课数) { 科1科2课数[Cmx3->Get12OfCourse(Course)] += 课数; }

// Both day and half-day pairs add to the same station sum EV科目一天半天不相容.
void THITBanCmx3WDay::BuildSelf() { hit_ban_items::ScorePair(*HITBan(), *Cmx3, 科1科2课数, EV科目一天不相容); }

void THITBanCmx3WDay::EVClear() { EV科目一天不相容 = TEVHaonao(); }

// ---- Distribution items

THITBanBist::THITBanBist(THITBan *vHITBan, TBist *vBist) : THITEM(vHITBan), Bist(vBist) {}

THITBan *THITBanBist::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanBist::HITITLE() const {
  return HITBan()->HITITLE() + u' ' + hit_ban_items::CourseNames(Bist->FCourses);
}

// The distribution's kind selects the rule switch, the strength and the station's slot alike, so
// one kind can be off while another is scored. 课数 must be complete before this runs.
void THITBanBist::BuildSelf() {
  THITBan &st = *HITBan();
  const THITRules &ru = st.Rules();
  const TBistKind kind = Bist->FBistKind;
  if (!ru.On(TRuleNo::课素时区分布, kind)) return;
  const TRuleGate &g = Bist->FRG;
  EV班科时区分布 = GRU课素时区分布->CalcEV(g.Mode, g.NWant, HITByte(课数), 1);
  st.EVTotal.Plus(EV班科时区分布, ru.Strength(TRuleNo::课素时区分布, kind), g.Level);
  st.EV班科时区分布[kind].Plus(EV班科时区分布, g.Level);
}

// 课数 is left alone, so the item can be scored again without placing the lessons anew.
void THITBanBist::EVClear() { EV班科时区分布 = TEVHaonao(); }

THITBanBistl::THITBanBistl(THITBan *vHITBan, TBistl *vBistl) : THITEM(vHITBan), Bistl(vBistl) {}

THITBan *THITBanBistl::HITBan() const { return static_cast<THITBan *>(HITStation); }

QString THITBanBistl::HITITLE() const {
  return HITBan()->HITITLE() + u' ' + LLLTypeHelper::ToUOS(Bistl->Flll, true) + u' ' +
         hit_ban_items::CourseNames(Bistl->FCourses);
}

// Compares the number of runs, not of lessons, with the wanted number. One switch and one strength
// serve all run distributions; only mode, number and level come from the gate.
void THITBanBistl::BuildSelf() {
  THITBan &st = *HITBan();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::班级指定时间节连分布)) return;
  const TRuleGate &g = Bistl->FRG;
  EV指定时间节连分布 = GRU班级指定时间节连分布->CalcEV(g.Mode, g.NWant, HITByte(节连数), 1);
  st.EVTotal.Plus(EV指定时间节连分布, ru.Strength(TRuleNo::班级指定时间节连分布), g.Level);
  st.EV指定时间节连分布.Plus(EV指定时间节连分布, g.Level);
}

void THITBanBistl::EVClear() { EV指定时间节连分布 = TEVHaonao(); }
