// The teacher delta station: what a piece adds to it, its own week rules, building,
// rebuilding, invalidating, applying and handing on to the root.
#include "engine/vito/vit_teacher.h"

#include <algorithm>

#include "common/zo_fault.h"
#include "engine/distributions/tist.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_teacher.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "engine/vito/vit_teacher_groups.h"
#include "engine/vito/vito.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/teacher.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace vit_teacher {

// The counts a week rule takes, built and read within one call: one buffer per thread.
std::vector<uint8_t> &Seq() {
  thread_local std::vector<uint8_t> seq;
  return seq;
}

THITTeacher *TwinOf(TVITO *VITO, TTeacher *Teacher) {
  THITTeacher *h = VITO->HITO()->HITTeachers.Get(Teacher);
  if (!h) ZoRaise(u"TVITTeacher.Create"_s);
  return h;
}

}  // namespace vit_teacher

TVITTeacher::TVITTeacher(TVITO *vVITO, TTeacher *vTeacher) : TVITStation(vVITO, vit_teacher::TwinOf(vVITO, vTeacher)) {
  Shape();
}

TVITTeacher::TVITTeacher(TVITO *vVITO, TTeacher *vTeacher, TUnlinked u)
    : TVITStation(vVITO, vit_teacher::TwinOf(vVITO, vTeacher), u) {
  Shape();
}

void TVITTeacher::Shape() {
  const THITShape &s = VITO()->HITO()->Shape();
  日有课标记当作周期影响波Change = T周期影响波(s.W, s.D);
}

TVITTeacher::~TVITTeacher() {
  ArrayVITTists.Clear();
  ArrayVIT饭从容s[TJianKind::jk晚间].Clear();
  ArrayVIT饭从容s[TJianKind::jk午间].Clear();
  ArrayVITTPGs.Clear();
  ArrayVITWDays.Clear();
  ArrayVITWDKobs.Clear();
  ArrayVITWDSegments.Clear();
  ArrayVITWDHours.Clear();
}



TTeacher *TVITTeacher::Teacher() const { return HITTeacher()->Teacher; }
THITTeacher *TVITTeacher::HITTeacher() const { return static_cast<THITTeacher *>(HIT); }
TVITO *TVITTeacher::VITO() const { return static_cast<TVITO *>(VITParent); }
const THITRules &TVITTeacher::Rules() const { return VITO()->Rules(); }
double TVITTeacher::Weight() const { return HITTeacher()->Weight(); }

// ---- Finders and getters

TVITTeacherWDHour *TVITTeacher::FindVITWDHour(const TWDHour *k) const {
  return ArrayVITWDHours.Find([k](const TVITTeacherWDHour &i) { return i.WDHour() == k; });
}
TVITTeacherWDHour *TVITTeacher::GetVITWDHourCINF(TWDHour *k) {
  if (TVITTeacherWDHour *i = FindVITWDHour(k)) return i;
  return ArrayVITWDHours.Add(std::make_unique<TVITTeacherWDHour>(this, k));
}
TVITTeacherWDSegment *TVITTeacher::FindVITWDSegment(const TWDSegment *k) const {
  return ArrayVITWDSegments.Find([k](const TVITTeacherWDSegment &i) { return i.WDSegment() == k; });
}
TVITTeacherWDSegment *TVITTeacher::GetVITWDSegmentCINF(TWDSegment *k) {
  if (TVITTeacherWDSegment *i = FindVITWDSegment(k)) return i;
  return ArrayVITWDSegments.Add(std::make_unique<TVITTeacherWDSegment>(this, k));
}
TVITTeacherWDKob *TVITTeacher::FindVITWDKob(const TWDKob *k) const {
  return ArrayVITWDKobs.Find([k](const TVITTeacherWDKob &i) { return i.WDKob() == k; });
}
TVITTeacherWDKob *TVITTeacher::GetVITWDKobCINF(TWDKob *k) {
  if (TVITTeacherWDKob *i = FindVITWDKob(k)) return i;
  return ArrayVITWDKobs.Add(std::make_unique<TVITTeacherWDKob>(this, k));
}
TVITTeacherWDay *TVITTeacher::FindVITWDay(const TWDay *k) const {
  return ArrayVITWDays.Find([k](const TVITTeacherWDay &i) { return i.WDay() == k; });
}
TVITTeacherWDay *TVITTeacher::GetVITWDayCINF(TWDay *k) {
  if (TVITTeacherWDay *i = FindVITWDay(k)) return i;
  return ArrayVITWDays.Add(std::make_unique<TVITTeacherWDay>(this, k));
}
TVITTeacherWD饭从容 *TVITTeacher::FindVIT饭从容(TJianKind Kind, const TWDay *WDay) const {
  return ArrayVIT饭从容s[Kind].Find([WDay](const TVITTeacherWD饭从容 &i) { return i.WDJian()->WDay == WDay; });
}
TVITTeacherWD饭从容 *TVITTeacher::GetVIT饭从容CINF(TJianKind Kind, TWDay *WDay) {
  if (TVITTeacherWD饭从容 *i = FindVIT饭从容(Kind, WDay)) return i;
  // The evaluation judges a break only where the rule part and the teacher's gate are on
  // and the day has that break; elsewhere there is nothing to mirror.
  THITTeacherWD饭从容 *twin = HITTeacher()->HIT饭从容(Kind, WDay->Week->Index, WDay->Day->Index);
  if (!twin) return nullptr;
  return ArrayVIT饭从容s[Kind].Add(std::make_unique<TVITTeacherWD饭从容>(this, twin));
}

TVITTeacherTPG *TVITTeacher::FindVITTPG(const TTeacherTPG *k) const {
  return ArrayVITTPGs.Find([k](const TVITTeacherTPG &i) { return i.TeacherTPG() == k; });
}
TVITTeacherTPG *TVITTeacher::GetVITTPGCINF(TTeacherTPG *k) {
  if (TVITTeacherTPG *i = FindVITTPG(k)) return i;
  THITTeacherTPG *twin = HITTeacher()->FindHITTPG(k);
  if (!twin) ZoRaise(u"TVITTeacherTPG.Create"_s);
  return ArrayVITTPGs.Add(std::make_unique<TVITTeacherTPG>(this, twin));
}
TVITTeacherTist *TVITTeacher::FindVITTist(const TTist *k) const {
  return ArrayVITTists.Find([k](const TVITTeacherTist &i) { return i.Tist() == k; });
}
TVITTeacherTist *TVITTeacher::GetVITTistCINF(TTist *k) {
  if (TVITTeacherTist *i = FindVITTist(k)) return i;
  THITTeacherTist *twin = HITTeacher()->FindHITTist(k);
  if (!twin) ZoRaise(u"TVITTeacherTist.Create"_s);
  return ArrayVITTists.Add(std::make_unique<TVITTeacherTist>(this, twin));
}

// ---- Accumulation

void TVITTeacher::PriACCUM(const TParket *, const TDHour *Postime, const TPITTeacher *PIT, int dr) {
  const TInst &inst = *VITO()->HITO()->Inst();
  const TCalen &c = VITO()->HITO()->Calen();
  const THITRules &ru = Rules();
  const TTeacher &t = *Teacher();
  const int D = Postime->Day->Index;
  const int P = Postime->Hour->Index;
  const QType Q = PIT->PITO->Q();
  const bool counts = inst.FQECSetting[Q].Enabled_教师课量当作;
  const int segment = Postime->DSegment->Segment->Index;
  const KType half = Postime->DKob->Kob->K;

  for (const auto &g : PIT->PITTPGs) GetVITTPGCINF(g.Key)->PriACCUM(g.Value.get(), Q, dr);
  for (const auto &e : PIT->PITWeeks) {
    const int w = e.Key->Index;
    GetVITWDayCINF(c.ArrayWDays()[w][D])->PriACCUM(PIT, e.Value.get(), dr, P);
    GetVITWDKobCINF(c.ArrayWDKobs()[w][D][half])->PriACCUM(e.Value.get(), dr, counts);
    GetVITWDSegmentCINF(c.ArrayWDSegments()[w][D][segment])->PriACCUM(e.Value.get(), dr, P);
  }
  for (const auto &e : PIT->PITWHoururs) {
    const TWHour *X = e.Key;
    GetVITWDHourCINF(c.ArrayWDHours()[X->Week->Index][D][P + X->Hour->Index])->PriACCUM(e.Value.get(), dr);
  }
  for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间}) {
    if (!ru.On(TRuleNo::教师饭从容, k) || !t.FRG饭从容[k].Enabled()) continue;
    for (const auto &e : PIT->PITWHoururs) {
      const TWHour *X = e.Key;
      const TWDHour *at = c.ArrayWDHours()[X->Week->Index][D][P + X->Hour->Index];
      TWDay *day = c.ArrayWDays()[X->Week->Index][D];
      const TWDJian *j = day->WDJian午晚间Array[k];
      if (j && (j->WDHour前 == at || j->WDHour后 == at)) GetVIT饭从容CINF(k, day);
    }
  }
  for (const auto &e : PIT->PITHoururs)
    for (PElean L : e.Value->Eleans) {
      TTeacher::TCourseAbout *const *about = t.FCourses_About.Find(L->Elem->FCourse);
      if (!about) continue;
      for (TTist *x : (*about)->FDAHArray_Tists[D][P + e.Key->Index])
        if (x->FRG.Enabled()) GetVITTistCINF(x)->PriACCUM(dr);
    }
  课数Change += dr * PIT->课数;
  if (counts) 课数当作Change += dr * PIT->课数;
}

// ---- Values after the move

float TVITTeacher::CalcSRAfter_课数当作() const {
  // Guarded as the evaluation guards it: a teacher whose plan counts no lesson has no ratio.
  const int planned = Teacher()->F课节数当作;
  return planned > 0 ? static_cast<float>(HITTeacher()->课数当作 + 课数当作Change) / static_cast<float>(planned) : 0.0f;
}

int TVITTeacher::Kob课数当作After(int w, int d, KType K) const {
  const THITTeacherWDKob *twin = HITTeacher()->HITWDKob(w, d, K);
  if (!twin) return 0;
  const TVITTeacherWDKob *mine = FindVITWDKob(twin->WDKob);
  return twin->课数当作 + (mine ? mine->课数当作Change : 0);
}

int TVITTeacher::Day课数当作After(int w, int d) const {
  const THITTeacherWDay *twin = HITTeacher()->HITWDay(w, d);
  if (!twin) return 0;
  const TVITTeacherWDay *mine = FindVITWDay(twin->WDay);
  return twin->课数当作 + (mine ? mine->课数当作Change : 0);
}

int TVITTeacher::Hour课数After(const TWDHour *X) const {
  if (!X) return 0;
  const THITTeacherWDHour *twin = HITTeacher()->HITWDHour(X->Week->Index, X->Day->Index, X->Hour->Index);
  if (!twin) return 0;
  const TVITTeacherWDHour *mine = FindVITWDHour(X);
  return twin->课数 + (mine ? mine->课数Change : 0);
}

std::span<const uint8_t> TVITTeacher::Get各有课口课数序列当作After(int n) {
  std::vector<uint8_t> &FSeq = vit_teacher::Seq();
  FSeq.clear();
  const THITShape &s = VITO()->HITO()->Shape();
  for (KType k : AllKTypes)
    for (int d = 0; d < s.D; ++d)
      for (int w = 0; w < s.W; ++w)
        if (const int v = Kob课数当作After(w, d, k); v != 0) FSeq.push_back(HITByte(v));
  if (static_cast<int>(FSeq.size()) > n) FSeq.resize(static_cast<size_t>(std::max(n, 0)));
  return FSeq;
}

std::span<const uint8_t> TVITTeacher::Get各有课日课数序列当作After(int n) {
  std::vector<uint8_t> &FSeq = vit_teacher::Seq();
  FSeq.clear();
  const THITShape &s = VITO()->HITO()->Shape();
  for (int d = 0; d < s.D; ++d)
    for (int w = 0; w < s.W; ++w)
      if (const int v = Day课数当作After(w, d); v != 0) FSeq.push_back(HITByte(v));
  if (static_cast<int>(FSeq.size()) > n) FSeq.resize(static_cast<size_t>(std::max(n, 0)));
  return FSeq;
}

const TWArray<TDArray<uint8_t>> &TVITTeacher::Calc各日课数当作序列RAfter() {
  const THITShape &s = VITO()->HITO()->Shape();
  thread_local TWArray<TDArray<uint8_t>> FDayCounts;
  FDayCounts.resize(s.W);
  for (auto &days : FDayCounts) days.resize(s.D);
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d) FDayCounts[w][d] = HITByte(Day课数当作After(w, d));
  return FDayCounts;
}

// ---- The station's own variable part

void TVITTeacher::BuildSelf无常() {
  TVITTeacherChanges &f = Fields();
  const THITRules &ru = Rules();
  const THITTeacher &twin = *HITTeacher();
  const TTeacher &t = *Teacher();
  const TCalen &c = VITO()->HITO()->Calen();
  const float sr = CalcSRAfter_课数当作();
  const int halves = twin.有课口数当作 + 有课口数当作Change;
  const int days = twin.有课日数当作 + 有课日数当作Change;
  if (ru.On(TRuleNo::教师同嫌课量上限) && t.FRG同嫌课量上限.Enabled()) {
    const TRuleGate &g = t.FRG同嫌课量上限;
    f.EV同嫌课量上限Change = GRU教师同嫌课量上限->CalcEV(g.NWantAsByte(), HITByte(twin.同嫌时间课数 + 同嫌时间课数Change)) -
                           twin.EV同嫌课量上限;
    EVTotalChange.Plus(f.EV同嫌课量上限Change, ru.Strength(TRuleNo::教师同嫌课量上限), g.Level);
  }
  if (ru.On(TRuleNo::教师有课口数多少) && t.FRG有课口数多少.Enabled()) {
    const TRuleGate &g = t.FRG有课口数多少;
    const std::span<const uint8_t> seq = Get各有课口课数序列当作After(halves);
    f.EV有课口数多少Change =
        GRU教师有课口数多少->CalcEV(g.NWantAsByte(), HITByte(halves), seq, g.Mode, sr) - twin.EV有课口数多少;
    EVTotalChange.Plus(f.EV有课口数多少Change, ru.Strength(TRuleNo::教师有课口数多少), g.Level);
  }
  if (ru.On(TRuleNo::教师有课日数多少) && t.FRG有课日数多少.Enabled()) {
    const TRuleGate &g = t.FRG有课日数多少;
    const std::span<const uint8_t> seq = Get各有课日课数序列当作After(days);
    f.EV有课日数多少Change =
        GRU教师有课日数多少->CalcEV(g.NWantAsByte(), HITByte(days), seq, g.Mode, sr) - twin.EV有课日数多少;
    EVTotalChange.Plus(f.EV有课日数多少Change, ru.Strength(TRuleNo::教师有课日数多少), g.Level);
  }
  if (ru.On(TRuleNo::教师有课日课数尽量均衡) && t.FRG有课日课数尽量均衡.Enabled()) {
    if (days != 0) {
      const std::span<const uint8_t> seq = Get各有课日课数序列当作After(days);
      f.EV有课日课数尽量均衡Change =
          GRU教师有课日课数尽量均衡->CalcEV(HITByte(days), seq, sr) - twin.EV有课日课数尽量均衡;
    } else {
      f.EV有课日课数尽量均衡Change = twin.EV有课日课数尽量均衡.GetIV();
    }
    EVTotalChange.Plus(f.EV有课日课数尽量均衡Change, ru.Strength(TRuleNo::教师有课日课数尽量均衡), EType::Y);
  }
  if (ru.On(TRuleNo::教师周末周首不都有课) && t.FRG周末周首不都有课.Enabled()) {
    f.EV周末周首不都有课Change = GRU教师周末周首不都有课->CalcEV(Calc各日课数当作序列RAfter(), c.DayIndex正课日First(),
                                                                c.DayIndex正课日Last()) -
                               twin.EV周末周首不都有课;
    EVTotalChange.Plus(f.EV周末周首不都有课Change, ru.Strength(TRuleNo::教师周末周首不都有课),
                       t.FRG周末周首不都有课.Level);
  }
}

void TVITTeacher::UnbuildSelf无常() {
  TVITTeacherChanges &c = Fields();
  const THITRules &ru = Rules();
  const TTeacher &t = *Teacher();
  if (ru.On(TRuleNo::教师周末周首不都有课) && t.FRG周末周首不都有课.Enabled())
    EVTotalChange.Minus(c.EV周末周首不都有课Change, ru.Strength(TRuleNo::教师周末周首不都有课),
                        t.FRG周末周首不都有课.Level);
  if (ru.On(TRuleNo::教师有课日课数尽量均衡) && t.FRG有课日课数尽量均衡.Enabled())
    EVTotalChange.Minus(c.EV有课日课数尽量均衡Change, ru.Strength(TRuleNo::教师有课日课数尽量均衡), EType::Y);
  if (ru.On(TRuleNo::教师有课日数多少) && t.FRG有课日数多少.Enabled())
    EVTotalChange.Minus(c.EV有课日数多少Change, ru.Strength(TRuleNo::教师有课日数多少), t.FRG有课日数多少.Level);
  if (ru.On(TRuleNo::教师有课口数多少) && t.FRG有课口数多少.Enabled())
    EVTotalChange.Minus(c.EV有课口数多少Change, ru.Strength(TRuleNo::教师有课口数多少), t.FRG有课口数多少.Level);
  if (ru.On(TRuleNo::教师同嫌课量上限) && t.FRG同嫌课量上限.Enabled())
    EVTotalChange.Minus(c.EV同嫌课量上限Change, ru.Strength(TRuleNo::教师同嫌课量上限), t.FRG同嫌课量上限.Level);
  c.EV周末周首不都有课Change = TEVHaonao();
  c.EV有课日课数尽量均衡Change = TEVHaonao();
  c.EV有课日数多少Change = TEVHaonao();
  c.EV有课口数多少Change = TEVHaonao();
  c.EV同嫌课量上限Change = TEVHaonao();
}

// ---- Folding

void TVITTeacher::BuildItemsInitially() {
  WithItems([](auto &...a) { VITForEach([](TVITEM &i) { i.BuildInitially(); }, a...); });
}

TVITEM *TVITTeacher::WithdrawableItem(int k) {
  return WithItems([k](auto &...a) { return VITWithdrawableAt(k, a...); });
}

void TVITTeacher::FoldSelf() {
  VITFoldItems(*this, FRecord);
  FChanges.Pack();
}

void TVITTeacher::UnfoldSelf() {
  FChanges.Unpack();
  TVITTeacher scratch(VITO(), Teacher(), TUnlinked{});
  VITUnfoldItems(*this, scratch, FRecord, [&](const TParket *p, const TDHour *at, int dr) {
    if (const TPITTeacher *pit = p->FPatt->FPITObj->PITTeachers().Get(Teacher())) scratch.PriACCUM(p, at, pit, dr);
  });
}

// ---- Protocol


void TVITTeacher::BuildInitially() {
  BuildItemsInitially();
  CountOfSubDebuildeds = 0;
  // The week rules read the counts the items' variable parts added.
  BuildSelf无常();
  SelfDebuilded = false;
  IncParentEV();
}

void TVITTeacher::ReBuild() {
  if (CountOfSubDebuildeds > 0)
    VITForEach(
        [](TVITEM &i) {
          if (i.Debuilded()) i.ReBuild();
        },
        ArrayVITWDHours, ArrayVITWDSegments, ArrayVITWDKobs, ArrayVITWDays, ArrayVITTPGs,
        ArrayVIT饭从容s[TJianKind::jk午间], ArrayVIT饭从容s[TJianKind::jk晚间], ArrayVITTists);
  if (SelfDebuilded) {
    BuildSelf无常();
    SelfDebuilded = false;
  }
  IncParentEV();
  VITParent->CountOfSubDebuildeds -= 1;
}

void TVITTeacher::DebuildMates() {
  DebuildMatesOf(ArrayVITTists, ArrayVIT饭从容s[TJianKind::jk晚间], ArrayVIT饭从容s[TJianKind::jk午间], ArrayVITTPGs, ArrayVITWDays, ArrayVITWDKobs, ArrayVITWDSegments, ArrayVITWDHours);
}

void TVITTeacher::Apply() {
  VITForEach([](TVITEM &i) { i.Apply(); }, ArrayVITWDHours, ArrayVITWDSegments, ArrayVITWDKobs, ArrayVITWDays,
             ArrayVITTPGs, ArrayVIT饭从容s[TJianKind::jk午间], ArrayVIT饭从容s[TJianKind::jk晚间], ArrayVITTists);
  ApplySelf();
}

void TVITTeacher::ApplySelf() {
  const TVITTeacherChanges &c = Fields();
  THITTeacher &t = *HITTeacher();
  const THITRules &ru = Rules();
  const TTeacher &teacher = *Teacher();
  const THITO &root = *VITO()->HITO();
  const THITShape &s = root.Shape();
  t.课数 += 课数Change;
  t.课数当作 += 课数当作Change;
  t.同嫌时间课数 += 同嫌时间课数Change;
  t.趟数 += 趟数Change;
  t.有课口数当作 += 有课口数当作Change;
  t.有课日数当作 += 有课日数当作Change;
  // The day items are applied: the wave is summed afresh from their marks, in the
  // evaluation's order, so that it stays what a fresh evaluation holds to the last bit.
  bool marks = false;
  for (const auto &i : ArrayVITWDays) marks = marks || i->日有课标记当作Change != 0;
  if (marks) {
    t.日有课标记当作周期影响波.Clear();
    for (int w = 0; w < s.W; ++w)
      for (int d = 0; d < s.D; ++d)
        if (const THITTeacherWDay *i = t.HITWDay(w, d); i && i->日有课标记当作 == 1)
          t.日有课标记当作周期影响波.Plus(root.UnitWave(w, d), 1);
  }

  using R = TRuleNo;
  if (ru.On(R::科目指定日节不排)) t.EV科目指定日节不排.Plus(c.EV科目指定日节不排Change);
  if (ru.On(R::教师指定时间课数分布)) t.EV指定时间课数分布.Plus(c.EV指定时间课数分布Change);
  if (ru.On(R::课素不得非法连堂)) t.EV课素不得非法连堂.Plus(c.EV课素不得非法连堂Change, 1);
  if (ru.On(R::课素周期影响均衡)) t.EV课素课值周期影响均衡.Plus(c.EV课素课值周期影响均衡Change, 1);
  if (ru.On(R::课素一天半天不多堂)) t.EV课素一天半天不多堂.Plus(c.EV课素一天半天不多堂Change);
  if (ru.On(R::课素一周安排天数)) t.EV课素一周安排天数.Plus(c.EV课素一周安排天数Change, 1);
  if (ru.On(R::课素一天安排节数上限)) t.EV课素一天安排节数上限.Plus(c.EV课素一天安排节数上限Change, 1);
  if (ru.On(R::课素一天安排节数下限)) t.EV课素一天安排节数下限.Plus(c.EV课素一天安排节数下限Change, 1);
  if (ru.On(R::教师指定周日节预排)) t.EV指定周日节预排.Plus(c.EV指定周日节预排Change, 1);
  if (ru.On(R::教师指定日节不排)) t.EV指定日节不排.Plus(c.EV指定日节不排Change);
  if (ru.On(R::教师同嫌课量上限)) t.EV同嫌课量上限.Plus(c.EV同嫌课量上限Change, 1);
  if (ru.On(R::教师单时课数禁超一)) t.EV单时课数禁超一.Plus(c.EV单时课数禁超一Change, 1);
  if (ru.On(R::教师单趟课数上限)) t.EV单趟课数上限.Plus(c.EV单趟课数上限Change);
  if (ru.On(R::教师区间不多趟)) t.EV区间不多趟.Plus(c.EV区间不多趟Change, 1);
  if (ru.On(R::教师单口课数上限)) t.EV单口课数上限.Plus(c.EV单口课数上限Change);
  if (ru.On(R::教师单日课数上限) && teacher.FRG单日课数上限.Enabled()) t.EV单日课数上限.Plus(c.EV单日课数上限Change, 1);
  if (ru.On(R::教师正课进度对齐)) t.EV正课进度对齐.Plus(c.EV正课进度对齐Change, 1);
  if (ru.On(R::教师同组正课一天不多头)) t.EV同组正课一天不多头.Plus(c.EV同组正课一天不多头Change, 1);
  if (ru.On(R::教师有课口数多少)) t.EV有课口数多少.Plus(c.EV有课口数多少Change, 1);
  if (ru.On(R::教师有课日数多少)) t.EV有课日数多少.Plus(c.EV有课日数多少Change, 1);
  if (ru.On(R::教师有课日课数尽量均衡)) t.EV有课日课数尽量均衡.Plus(c.EV有课日课数尽量均衡Change, 1);
  if (ru.On(R::教师一天不多口)) t.EV一天不多口.Plus(c.EV一天不多口Change, 1);
  for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
    if (ru.On(R::教师饭从容, k)) t.EV饭从容[k].Plus(c.EV饭从容Change[k], 1);
  if (ru.On(R::教师一天不多强备课组)) t.EV一天不多强备课组.Plus(c.EV一天不多强备课组Change, 1);
  if (t.多校() && ru.On(R::教师一天半天不多校) && teacher.FRG一天半天不多校.Enabled())
    t.EV一天半天不多校.Plus(c.EV一天半天不多校Change, 1);
  if (ru.On(R::教师一天之内课时跨度上限) && teacher.FRG一天之内课时跨度上限.Enabled())
    t.EV一天之内课时跨度上限.Plus(c.EV一天之内课时跨度上限Change, 1);
  if (ru.On(R::教师周末周首不都有课) && teacher.FRG周末周首不都有课.Enabled())
    t.EV周末周首不都有课.Plus(c.EV周末周首不都有课Change, 1);
  t.EVTotal.Plus(EVTotalChange);
}

namespace vit_teacher {

// Adds (sign +1) or subtracts (−1) the station's changes, weighted, into the root, line
// by line as the evaluation station hands its values on.
void HandOn(const TVITTeacher &s, TVITO &root, double sign) {
  TVITOChanges &to = root.Fields();
  const TVITTeacherChanges &from = s.Fields();
  const THITRules &ru = s.Rules();
  const TTeacher &t = *s.Teacher();
  const double w = sign * s.Weight();
  using R = TRuleNo;
  root.EVTotalChange.Plus(s.EVTotalChange, w);
  if (ru.On(R::科目指定日节不排)) to.EV科目指定日节不排Change.Plus(from.EV科目指定日节不排Change, w);
  if (ru.On(R::教师指定时间课数分布)) to.EV教师指定时间课数分布Change.Plus(from.EV指定时间课数分布Change, w);
  if (ru.On(R::课素不得非法连堂)) to.EV课素不得非法连堂Change.Plus(from.EV课素不得非法连堂Change, w);
  if (ru.On(R::课素周期影响均衡)) to.EV课素课值周期影响均衡Change.Plus(from.EV课素课值周期影响均衡Change, w);
  if (ru.On(R::课素一天半天不多堂)) to.EV课素一天半天不多堂Change.Plus(from.EV课素一天半天不多堂Change, w);
  if (ru.On(R::课素一周安排天数)) to.EV课素一周安排天数Change.Plus(from.EV课素一周安排天数Change, w);
  if (ru.On(R::课素一天安排节数上限)) to.EV课素一天安排节数上限Change.Plus(from.EV课素一天安排节数上限Change, w);
  if (ru.On(R::课素一天安排节数下限)) to.EV课素一天安排节数下限Change.Plus(from.EV课素一天安排节数下限Change, w);
  if (ru.On(R::教师指定周日节预排)) to.EV教师指定周日节预排Change.Plus(from.EV指定周日节预排Change, w);
  if (ru.On(R::教师指定日节不排)) to.EV教师指定日节不排Change.Plus(from.EV指定日节不排Change, w);
  if (ru.On(R::教师单时课数禁超一)) to.EV教师单时课数禁超一Change.Plus(from.EV单时课数禁超一Change, w);
  if (ru.On(R::教师单趟课数上限)) to.EV教师单趟课数上限Change.Plus(from.EV单趟课数上限Change, w);
  if (ru.On(R::教师单口课数上限)) to.EV教师单口课数上限Change.Plus(from.EV单口课数上限Change, w);
  if (ru.On(R::教师正课进度对齐)) to.EV教师正课进度对齐Change.Plus(from.EV正课进度对齐Change, w);
  if (ru.On(R::教师同组正课一天不多头)) to.EV教师同组正课一天不多头Change.Plus(from.EV同组正课一天不多头Change, w);
  if (ru.On(R::教师有课日课数尽量均衡) && t.FRG有课日课数尽量均衡.Enabled())
    to.EV教师有课日课数尽量均衡Change.Plus(from.EV有课日课数尽量均衡Change, w);
  // The gated rules, with their gate's colour.
  auto gated = [&](R r, const TRuleGate &g, TEVGeneral &field, const TEVHaonao &v) {
    if (ru.On(r) && g.Enabled()) field.Plus(v, w, g.Level);
  };
  gated(R::教师同嫌课量上限, t.FRG同嫌课量上限, to.EV教师同嫌课量上限Change, from.EV同嫌课量上限Change);
  // Whatever the gate: with the gate off the segment items score nothing here.
  if (ru.On(R::教师区间不多趟)) to.EV教师区间不多趟Change.Plus(from.EV区间不多趟Change, w, t.FRG区间不多趟.Level);
  gated(R::教师单日课数上限, t.FRG单日课数上限, to.EV教师单日课数上限Change, from.EV单日课数上限Change);
  gated(R::教师有课口数多少, t.FRG有课口数多少, to.EV教师有课口数多少Change, from.EV有课口数多少Change);
  gated(R::教师有课日数多少, t.FRG有课日数多少, to.EV教师有课日数多少Change, from.EV有课日数多少Change);
  gated(R::教师一天不多口, t.FRG一天不多口, to.EV教师一天不多口Change, from.EV一天不多口Change);
  for (TJianKind k : {TJianKind::jk午间, TJianKind::jk晚间})
    if (ru.On(R::教师饭从容, k) && t.FRG饭从容[k].Enabled())
      to.EV教师饭从容Change[k].Plus(from.EV饭从容Change[k], w, t.FRG饭从容[k].Level);
  if (t.FCoursubsLPE.size() > 1)
    gated(R::教师一天不多强备课组, t.FRG一天不多强备课组, to.EV教师一天不多强备课组Change,
          from.EV一天不多强备课组Change);
  if (s.HITTeacher()->多校())
    gated(R::教师一天半天不多校, t.FRG一天半天不多校, to.EV教师一天半天不多校Change, from.EV一天半天不多校Change);
  gated(R::教师一天之内课时跨度上限, t.FRG一天之内课时跨度上限, to.EV教师一天之内课时跨度上限Change,
        from.EV一天之内课时跨度上限Change);
  gated(R::教师周末周首不都有课, t.FRG周末周首不都有课, to.EV教师周末周首不都有课Change,
        from.EV周末周首不都有课Change);
}

}  // namespace vit_teacher

void TVITTeacher::IncParentEV() { vit_teacher::HandOn(*this, *VITO(), 1); }

void TVITTeacher::DecParentEV() { vit_teacher::HandOn(*this, *VITO(), -1); }
