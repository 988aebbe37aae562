// The teacher station: its items, what a placed piece adds to them, the station's own
// rules and what it hands on to the root.
#include "engine/hito/hit_teacher.h"

#include "common/zo_fault.h"
#include "engine/distributions/tist.h"
#include "engine/hito/hit_cells.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_teacher.h"
#include "engine/pito/pito.h"
#include "engine/progress/teacher_tpg.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

THITTeacher::THITTeacher(THITO *vHITO, TTeacher *vTeacher) : THITRootStation(vHITO), Teacher(vTeacher) {
  BuildItems();
}

QString THITTeacher::HITITLE() const { return Teacher->FName; }

double THITTeacher::Weight() const {
  return static_cast<double>(Teacher->FImportance.Value) * FHITO->Inst()->F师维权重;
}

// Decides whether lessons of kind Q enter the 当作 counters; the plain 课数 counters take them either
// way.
bool THITTeacher::Counts(QType Q) const { return FHITO->Inst()->FQECSetting[Q].Enabled_教师课量当作; }

bool THITTeacher::多校() const { return Teacher->FXiaos_About.Count() > 1; }

// The placed share of the plan, both sides in counted lessons: 6 placed of 12 planned gives 0.5.
// BuildSelf hands it to the rules on teaching half-days, teaching days and daily balance.
float THITTeacher::CalcSR_课数当作() const {
  // A teacher whose plan counts no lesson has nothing placed to weigh.
  return Teacher->F课节数当作 > 0 ? static_cast<float>(课数当作) / static_cast<float>(Teacher->F课节数当作) : 0.0f;
}

// Each grid gets a slot for every cell of its shape but an item only where there is working time,
// so a lookup elsewhere gives nil. Lists and grids are given their full capacity before they are
// filled, because delta nodes keep pointers to the items and a growing vector would move them.
void THITTeacher::BuildItems() {
  const TCalen &c = FHITO->Calen();
  const THITShape &s = *FShape;
  HITAddWorkingWDHours(ArrayHITWDHours, this, c, s);
  ArrayHITWDSegments.Init(s.CellsWD() * s.SEG);
  ArrayHITWDKobs.Init(s.CellsWD() * 2);
  ArrayHITWDays.Init(s.CellsWD());
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d) {
      for (int g = 0; g < s.SEG; ++g) {
        const TDSegment *ds = c.ArrayDSegments()[d][g];
        if (ds && ds->作息SUM.作息X != T作息X::息All)
          ArrayHITWDSegments.Add(s.WDSEG(w, d, g), this, c.ArrayWDSegments()[w][d][g]);
      }
      for (KType k : AllKTypes) {
        const TDKob *dk = c.ArrayDKobs()[d][k];
        if (dk && dk->Check有作()) ArrayHITWDKobs.Add(s.WDK(w, d, k), this, c.ArrayWDKobs()[w][d][k]);
      }
      if (!c.ArrayDays()[d]->Check全息()) ArrayHITWDays.Add(s.WD(w, d), this, c.ArrayWDays()[w][d]);
    }
  HITTPGs.reserve(Teacher->FTPGs.size());
  for (TTeacherTPG *g : Teacher->FTPGs) HITTPGs.emplace_back(this, g);
  for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间}) {
    THITGrid<THITTeacherWD饭从容> &grid = ArrayHIT饭从容s[k];
    // Initialised even when the rule is off, so that EVGet and EVClear can walk an empty grid
    // without testing the rule again.
    grid.Init(s.CellsWD());
    // Three conditions must hold: the rule part is on, the teacher's gate for k is open, and for
    // 晚间 the calendar also has SType::N checked.
    const bool on = FRules->On(TRuleNo::教师饭从容, k) && Teacher->FRG饭从容[k].Enabled() &&
                    (k == TJianKind::jk午间 || c.SArray_Checked()[SType::N]);
    if (!on) continue;
    for (int w = 0; w < s.W; ++w)
      for (int d = 0; d < s.D; ++d)
        // A day without such a break has nothing to judge.
        if (TWDJian *j = c.ArrayWDays()[w][d]->WDJian午晚间Array[k]) grid.Add(s.WD(w, d), this, j);
  }
  HITTists.reserve(Teacher->FTists.size());
  // A Tist with a closed gate gets no item. PriACCUM has to repeat this test before it looks one
  // up, or Need would raise.
  for (TTist *t : Teacher->FTists)
    if (t->FRG.Enabled()) HITTists.emplace_back(this, t);
  日有课标记当作周期影响波 = T周期影响波(s.W, s.D);
  // The buffers take the longest of three lengths, so an index by period, by campus or by
  // FCoursubsLPE entry fits: 9 periods, 2 campuses and 4 entries give 9.
  const size_t scratch = std::max({static_cast<size_t>(s.H), FHITO->Inst()->FXiaos.size(), Teacher->FCoursubsLPE.size()});
  Scratch字节.assign(scratch, 0);
  Scratch短整.assign(scratch, 0);
  FDayCounts.resize(s.W);
  for (auto &days : FDayCounts) days.resize(s.D);
}

THITTeacherTPG *THITTeacher::FindHITTPG(const TTeacherTPG *TPG) {
  for (THITTeacherTPG &i : HITTPGs)
    if (i.TeacherTPG == TPG) return &i;
  return nullptr;
}

THITTeacherTist *THITTeacher::FindHITTist(const TTist *Tist) {
  for (THITTeacherTist &i : HITTists)
    if (i.Tist == Tist) return &i;
  return nullptr;
}

namespace hit_teacher {

// Turns a failed lookup into a raised fault. A piece placed where the station has no item would
// otherwise be dereferenced as nil.
template <class T>
T *Need(T *item) {
  if (!item) ZoRaise(u"THITTeacher.PriACCUM"_s);
  return item;
}

// Adds position by position and stops at the shorter list, so an empty source changes nothing.
void AddCampuses(std::vector<int> &to, const std::vector<int> &from) {
  for (size_t i = 0; i < to.size() && i < from.size(); ++i) to[i] += from[i];
}

}  // namespace hit_teacher

// Adds one placed piece to the raw counters and computes no derived value; those wait for EVGet.
// The week loop feeds the segment, day, period and half-day items of each week the piece occupies,
// and the loops after it feed what is kept for the whole term: progress groups, Tists and the
// station's totals. Calling it twice for the same piece counts the piece twice. A fault raised
// midway leaves the counters already added in place.
void THITTeacher::PriACCUM(const TParket *, const TDHour *Postime, const TPITTeacher *PIT) {
  using hit_teacher::Need;
  const int D0 = Postime->Day->Index;
  const int P0 = Postime->Hour->Index;
  const QType Q = PIT->PITO->Q();
  const bool counts = Counts(Q);
  const TSegment *segment = Postime->DSegment->Segment;
  const KType half = Postime->DKob->Kob->K;
  for (const auto &e : PIT->PITWeeks) {
    const int w = e.Key->Index;
    const TPITTeacherWeek &week = *e.Value;
    THITTeacherWDSegment *seg = Need(HITWDSegment(w, D0, segment->Index));
    THITTeacherWDay *day = Need(HITWDay(w, D0));
    for (const auto &wh : week.PITWHoururs) {
      const int h = P0 + wh.Key->Index;
      THITTeacherWDHour *cell = Need(HITWDHour(w, D0, h));
      cell->Elems.insert(cell->Elems.end(), wh.Value->Elems.begin(), wh.Value->Elems.end());
      cell->课数 += wh.Value->课数;
      // A piece lies inside one segmenta, hence inside its segment.
      const int at = h - segment->HSection.Start;
      // The slot is relative to the segment: with a segment starting at period 5, period 6 goes to
      // slot 1. Anything outside the array raises instead of writing past its end.
      if (at < 0 || at >= static_cast<int>(seg->ArrayHours_课数.size())) ZoRaise(u"THITTeacher.PriACCUM"_s);
      // One per piece and period, however many lessons the piece holds there; the day's slot below
      // grows by the number of Eleans instead.
      seg->ArrayHours_课数[static_cast<size_t>(at)] += 1;
      day->HArray课数[static_cast<size_t>(h)] += static_cast<int>(wh.Value->Eleans.size());
    }
    THITTeacherWDKob *kob = Need(HITWDKob(w, D0, half));
    if (counts) kob->课数当作 += week.课数;
    // Campus counts take lessons of every kind, unlike 课数当作 just above, which depends on Counts.
    hit_teacher::AddCampuses(kob->Array校区课数s, week.Array校区课数s);
    if (Q == QType::正)
      for (size_t i = 0; i < Teacher->FCoursubsLPE.size(); ++i) {
        // Position i in 强备课各组正课数 follows the order of FCoursubsLPE. An entry the piece does not
        // touch, or not in this week, adds nothing.
        const TPITTeacher::TCoursubAbout *about = PIT->Coursubs_About.Get(Teacher->FCoursubsLPE[i]);
        int n = 0;
        if (about && about->CheckWeek有课(w, n)) day->强备课各组正课数[i] += n;
      }
    if (counts) day->课数当作 += week.课数;
    hit_teacher::AddCampuses(day->Array校区课数s, week.Array校区课数s);
  }
  if (Q == QType::正)
    for (const auto &g : PIT->PITTPGs) Need(FindHITTPG(g.Key))->课数 += g.Value->课数;
  // PITHoururs carry no week, so day and period alone choose the Tists.
  for (const auto &e : PIT->PITHoururs)
    for (PElean L : e.Value->Eleans) {
      TTeacher::TCourseAbout *const *about = Teacher->FCourses_About.Find(L->Elem->FCourse);
      if (!about) continue;
      // A lesson adds 1 to every open Tist listed for its day and period, so one covered by two
      // lists counts in both.
      for (TTist *t : (*about)->FDAHArray_Tists[D0][P0 + e.Key->Index])
        if (t->FRG.Enabled()) Need(FindHITTist(t))->课数 += 1;
    }
  课数 += PIT->课数;
  if (counts) 课数当作 += PIT->课数;
}

// Lists the counted lessons of the half-days marked as taught, by half-day kind, then day, then
// week. The marks are not set by PriACCUM, so the half-day items must be built first. The span
// points into FSeq, which the day version below also fills, so it holds only until the next call
// of either.
std::span<const uint8_t> THITTeacher::Get各有课口课数序列当作(int n) {
  FSeq.clear();
  const THITShape &s = *FShape;
  for (KType k : AllKTypes)
    for (int d = 0; d < s.D; ++d)
      for (int w = 0; w < s.W; ++w)
        if (const THITTeacherWDKob *i = HITWDKob(w, d, k); i && i->口有课标记当作 == 1)
          FSeq.push_back(HITByte(i->课数当作));
  // Cuts a longer list to its first n entries: five entries with n = 3 leave three. A shorter list
  // is returned as it is, without padding.
  if (static_cast<int>(FSeq.size()) > n) FSeq.resize(static_cast<size_t>(n));
  return FSeq;
}

std::span<const uint8_t> THITTeacher::Get各有课日课数序列当作(int n) {
  FSeq.clear();
  const THITShape &s = *FShape;
  for (int d = 0; d < s.D; ++d)
    for (int w = 0; w < s.W; ++w)
      if (const THITTeacherWDay *i = HITWDay(w, d); i && i->日有课标记当作 == 1) FSeq.push_back(HITByte(i->课数当作));
  if (static_cast<int>(FSeq.size()) > n) FSeq.resize(static_cast<size_t>(n));
  return FSeq;
}

// Fills the whole week by day table, with 0 for a day that has no item, so the rule can index any
// day. The reference is to a member that the next call overwrites.
const TWArray<TDArray<uint8_t>> &THITTeacher::Calc各日课数当作序列() {
  for (int w = 0; w < FShape->W; ++w)
    for (int d = 0; d < FShape->D; ++d) {
      const THITTeacherWDay *i = HITWDay(w, d);
      FDayCounts[w][d] = i ? HITByte(i->课数当作) : 0;
    }
  return FDayCounts;
}

// The items come first because the station's BuildSelf reads counts such as 有课日数当作, which PriACCUM
// does not set. IncParentEV comes last, once EVTotal holds both the items' values and the
// station's own. Nothing is zeroed here, so a second run without EVClear would add the same values
// again.
void THITTeacher::EVGet() {
  for (THITTeacherWDHour &i : ArrayHITWDHours.Items()) i.BuildSelf();
  for (THITTeacherWDSegment &i : ArrayHITWDSegments.Items()) i.BuildSelf();
  for (THITTeacherWDKob &i : ArrayHITWDKobs.Items()) i.BuildSelf();
  for (THITTeacherWDay &i : ArrayHITWDays.Items()) i.BuildSelf();
  for (THITTeacherTPG &i : HITTPGs) i.BuildSelf();
  for (THITTeacherWD饭从容 &i : ArrayHIT饭从容s[TJianKind::jk午间].Items()) i.BuildSelf();
  for (THITTeacherWD饭从容 &i : ArrayHIT饭从容s[TJianKind::jk晚间].Items()) i.BuildSelf();
  for (THITTeacherTist &i : HITTists) i.BuildSelf();
  BuildSelf();
  IncParentEV();
}

// Scores the rules that need the teacher's whole timetable. Each runs only when the task has it on
// and the teacher's gate is open. The field keeps the bare value, while EVTotal takes it with the
// rule's strength and level; the teacher's weight enters later, in IncParentEV.
void THITTeacher::BuildSelf() {
  const THITRules &ru = *FRules;
  const TTeacher &t = *Teacher;
  const TCalen &c = FHITO->Calen();
  const float sr = CalcSR_课数当作();
  if (ru.On(TRuleNo::教师同嫌课量上限) && t.FRG同嫌课量上限.Enabled()) {
    const TRuleGate &g = t.FRG同嫌课量上限;
    // HITByte saturates, so 300 lessons are scored as 255, where a plain cast would give 44 and
    // make a heavy breach look light.
    EV同嫌课量上限 = GRU教师同嫌课量上限->CalcEV(g.NWantAsByte(), HITByte(同嫌时间课数));
    EVTotal.Plus(EV同嫌课量上限, ru.Strength(TRuleNo::教师同嫌课量上限), g.Level);
  }
  if (ru.On(TRuleNo::教师有课口数多少) && t.FRG有课口数多少.Enabled()) {
    const TRuleGate &g = t.FRG有课口数多少;
    EV有课口数多少 = GRU教师有课口数多少->CalcEV(g.NWantAsByte(), HITByte(有课口数当作),
                                                  Get各有课口课数序列当作(有课口数当作), g.Mode, sr);
    EVTotal.Plus(EV有课口数多少, ru.Strength(TRuleNo::教师有课口数多少), g.Level);
  }
  if (ru.On(TRuleNo::教师有课日数多少) && t.FRG有课日数多少.Enabled()) {
    const TRuleGate &g = t.FRG有课日数多少;
    EV有课日数多少 = GRU教师有课日数多少->CalcEV(g.NWantAsByte(), HITByte(有课日数当作),
                                                  Get各有课日课数序列当作(有课日数当作), g.Mode, sr);
    EVTotal.Plus(EV有课日数多少, ru.Strength(TRuleNo::教师有课日数多少), g.Level);
  }
  if (ru.On(TRuleNo::教师有课日课数尽量均衡) && t.FRG有课日课数尽量均衡.Enabled()) {
    // Without a teaching day there is no sequence to balance, so the value is reset and CalcEV is
    // not called.
    EV有课日课数尽量均衡 = 有课日数当作 != 0
                               ? GRU教师有课日课数尽量均衡->CalcEV(HITByte(有课日数当作),
                                                                   Get各有课日课数序列当作(有课日数当作), sr)
                               : TEVHaonao();
    // This rule scores at the fixed level Y and does not read a level from its gate.
    EVTotal.Plus(EV有课日课数尽量均衡, ru.Strength(TRuleNo::教师有课日课数尽量均衡), EType::Y);
  }
  if (ru.On(TRuleNo::教师周末周首不都有课) && t.FRG周末周首不都有课.Enabled()) {
    EV周末周首不都有课 = GRU教师周末周首不都有课->CalcEV(Calc各日课数当作序列(), c.DayIndex正课日First(),
                                                          c.DayIndex正课日Last());
    EVTotal.Plus(EV周末周首不都有课, ru.Strength(TRuleNo::教师周末周首不都有课), t.FRG周末周首不都有课.Level);
  }
}

// Returns the station to its state before EVGet. 课数 and 课数当作 come from PriACCUM and stay, since
// nothing in EVGet could restore them. The counts zeroed first are derived ones; left standing,
// they would carry the previous evaluation into the next.
void THITTeacher::EVClear() {
  同嫌时间课数 = 0;
  趟数 = 0;
  有课日数当作 = 0;
  有课口数当作 = 0;
  日有课标记当作周期影响波.Clear();
  EVTotal = TEVGeneral();
  EV科目指定日节不排 = TEVGeneral();
  EV指定时间课数分布 = TEVGeneral();
  EV课素不得非法连堂 = TEVHaonao();
  EV课素课值周期影响均衡 = TEVHaonao();
  EV课素一周安排天数 = TEVHaonao();
  EV课素一天半天不多堂 = TEVGeneral();
  EV课素一天安排节数上限 = TEVHaonao();
  EV课素一天安排节数下限 = TEVHaonao();
  EV指定周日节预排 = TEVHaonao();
  EV指定日节不排 = TEVGeneral();
  EV同嫌课量上限 = TEVHaonao();
  EV单时课数禁超一 = TEVHaonao();
  EV单趟课数上限 = TEVGeneral();
  EV区间不多趟 = TEVHaonao();
  EV单口课数上限 = TEVGeneral();
  EV单日课数上限 = TEVHaonao();
  EV正课进度对齐 = TEVHaonao();
  EV同组正课一天不多头 = TEVHaonao();
  EV趟数尽量少 = TEVHaonao();
  EV有课日数多少 = TEVHaonao();
  EV有课日课数尽量均衡 = TEVHaonao();
  EV一天不多口 = TEVHaonao();
  EV饭从容.Fill(TEVHaonao());
  EV一天不多强备课组 = TEVHaonao();
  EV一天半天不多校 = TEVHaonao();
  EV一天之内课时跨度上限 = TEVHaonao();
  EV周末周首不都有课 = TEVHaonao();
  EV有课口数多少 = TEVHaonao();
  EV主科所教各班连上 = TEVHaonao();
  for (THITTeacherWDHour &i : ArrayHITWDHours.Items()) i.EVClear();
  for (THITTeacherWDSegment &i : ArrayHITWDSegments.Items()) i.EVClear();
  for (THITTeacherWDKob &i : ArrayHITWDKobs.Items()) i.EVClear();
  for (THITTeacherWDay &i : ArrayHITWDays.Items()) i.EVClear();
  for (THITTeacherTPG &i : HITTPGs) i.EVClear();
  for (auto &grid : ArrayHIT饭从容s)
    for (THITTeacherWD饭从容 &i : grid.Items()) i.EVClear();
  for (THITTeacherTist &i : HITTists) i.EVClear();
}

// Adds the station's sums to the root under the teacher's weight. Rule fields arrive without
// strength, while EVTotal already contains it: a value of 3 at strength 10 and weight 2 adds 6 to
// the root's rule field and 60 to its EVTotal. The switches tested here match those used in
// scoring, so a rule that is off leaves the root untouched.
void THITTeacher::IncParentEV() {
  THITO &root = *FHITO;
  const THITRules &ru = *FRules;
  const TTeacher &t = *Teacher;
  const double w = Weight();
  using R = TRuleNo;
  if (ru.On(R::科目指定日节不排)) root.EV科目指定日节不排.Plus(EV科目指定日节不排, w);
  if (ru.On(R::课素不得非法连堂)) root.EV课素不得非法连堂.Plus(EV课素不得非法连堂, w);
  if (ru.On(R::课素周期影响均衡)) root.EV课素课值周期影响均衡.Plus(EV课素课值周期影响均衡, w);
  if (ru.On(R::课素一天半天不多堂)) root.EV课素一天半天不多堂.Plus(EV课素一天半天不多堂, w);
  if (ru.On(R::课素一周安排天数)) root.EV课素一周安排天数.Plus(EV课素一周安排天数, w);
  if (ru.On(R::课素一天安排节数上限)) root.EV课素一天安排节数上限.Plus(EV课素一天安排节数上限, w);
  if (ru.On(R::课素一天安排节数下限)) root.EV课素一天安排节数下限.Plus(EV课素一天安排节数下限, w);
  if (ru.On(R::教师指定周日节预排)) root.EV教师指定周日节预排.Plus(EV指定周日节预排, w);
  if (ru.On(R::教师指定日节不排)) root.EV教师指定日节不排.Plus(EV指定日节不排, w);
  if (ru.On(R::教师指定时间课数分布)) root.EV教师指定时间课数分布.Plus(EV指定时间课数分布, w);
  if (ru.On(R::教师单时课数禁超一)) root.EV教师单时课数禁超一.Plus(EV单时课数禁超一, w);
  if (ru.On(R::教师单趟课数上限)) root.EV教师单趟课数上限.Plus(EV单趟课数上限, w);
  if (ru.On(R::教师单口课数上限)) root.EV教师单口课数上限.Plus(EV单口课数上限, w);
  if (ru.On(R::教师正课进度对齐)) root.EV教师正课进度对齐.Plus(EV正课进度对齐, w);
  if (ru.On(R::教师同组正课一天不多头)) root.EV教师同组正课一天不多头.Plus(EV同组正课一天不多头, w);
  // No level is passed, unlike for the gated rules below, because BuildSelf scores this rule at a
  // fixed one.
  if (ru.On(R::教师有课日课数尽量均衡) && t.FRG有课日课数尽量均衡.Enabled())
    root.EV教师有课日课数尽量均衡.Plus(EV有课日课数尽量均衡, w);
  // The gated rules, with their gate's colour.
  auto gated = [&](TRuleNo r, const TRuleGate &g, TEVGeneral &to, const TEVHaonao &v) {
    // The station keeps these values without a level, so the gate's level has to be supplied again
    // here, as it was for EVTotal.
    if (ru.On(r) && g.Enabled()) to.Plus(v, w, g.Level);
  };
  gated(R::教师同嫌课量上限, t.FRG同嫌课量上限, root.EV教师同嫌课量上限, EV同嫌课量上限);
  // Whatever the gate's level: a value scored at G changes only 好.
  if (ru.On(R::教师区间不多趟)) root.EV教师区间不多趟.Plus(EV区间不多趟, w, t.FRG区间不多趟.Level);
  gated(R::教师单日课数上限, t.FRG单日课数上限, root.EV教师单日课数上限, EV单日课数上限);
  gated(R::教师有课日数多少, t.FRG有课日数多少, root.EV教师有课日数多少, EV有课日数多少);
  gated(R::教师一天不多口, t.FRG一天不多口, root.EV教师一天不多口, EV一天不多口);
  // Noon and evening are separate parts of one rule, each with its own switch, gate and field in
  // the root.
  for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
    if (ru.On(R::教师饭从容, k) && t.FRG饭从容[k].Enabled())
      root.EV教师饭从容[k].Plus(EV饭从容[k], w, t.FRG饭从容[k].Level);
  gated(R::教师一天不多强备课组, t.FRG一天不多强备课组, root.EV教师一天不多强备课组, EV一天不多强备课组);
  // A teacher tied to a single campus has nothing to hand on for this rule, even with the gate
  // open.
  if (多校()) gated(R::教师一天半天不多校, t.FRG一天半天不多校, root.EV教师一天半天不多校, EV一天半天不多校);
  gated(R::教师一天之内课时跨度上限, t.FRG一天之内课时跨度上限, root.EV教师一天之内课时跨度上限,
        EV一天之内课时跨度上限);
  gated(R::教师周末周首不都有课, t.FRG周末周首不都有课, root.EV教师周末周首不都有课, EV周末周首不都有课);
  gated(R::教师有课口数多少, t.FRG有课口数多少, root.EV教师有课口数多少, EV有课口数多少);
  // Added once for all rules; strengths and levels are already inside, so only the weight is
  // applied.
  root.EVTotal.Plus(EVTotal, w);
}
