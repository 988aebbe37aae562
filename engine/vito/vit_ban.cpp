// The class delta station: what a piece adds to it, its own rules, building, rebuilding,
// invalidating, applying and handing on to the root.
#include "engine/vito/vit_ban.h"

#include "common/zo_fault.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/exclusions/cmx.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_ban.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/rules/rules_class.h"
#include "engine/vito/vit_wave.h"
#include "engine/vito/vito.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace vit_ban {

// Collects what a move changes for one class, scores the class's own rules on it and passes the
// weighted result to the root. PriACCUM takes the move piece by piece and creates the items each
// piece touches; BuildInitially then builds the items, the station's constant part and its
// variable part, and adds the result to the root. ReBuild repeats only what was marked as
// debuilded, while Apply writes the changes into the evaluation's twin, which must exist or
// construction raises. Items and station share Fields() and EVTotalChange, so whatever a build
// adds there its unbuild must take out with the same strength and level.
THITBan *TwinOf(TVITO *VITO, TBan *Ban) {
  THITBan *h = VITO->HITO()->HITBans.Get(Ban);
  if (!h) ZoRaise(u"TVITBan.Create"_s);
  return h;
}

}  // namespace vit_ban

TVITBan::TVITBan(TVITO *vVITO, TBan *vBan) : TVITStation(vVITO, vit_ban::TwinOf(vVITO, vBan)) { Shape(); }

// Passes the unlinked tag to the station base. UnfoldSelf uses this form for a scratch station
// that only recomputes sums.
TVITBan::TVITBan(TVITO *vVITO, TBan *vBan, TUnlinked u) : TVITStation(vVITO, vit_ban::TwinOf(vVITO, vBan), u) {
  Shape();
}

// Needs the base part constructed, because VITO() casts VITParent. The load changes get one cell
// per week-day: with D = 5, week 1 and day 2 land in cell 1 * 5 + 2 = 7.
void TVITBan::Shape() {
  const THITShape &s = VITO()->HITO()->Shape();
  WADArray_课负Change.assign(static_cast<size_t>(s.CellsWD()), 0.0f);
  课负周期影响波Change = T周期影响波(s.W, s.D);
}

// Left to the implicit destruction in reverse order of declaration, the natures would go before
// the blocks and periods; clearing by hand puts them last.
TVITBan::~TVITBan() {
  ArrayVITBistls.Clear();
  ArrayVITBists.Clear();
  ArrayVITCmx3WDays.Clear();
  ArrayVITCmx2WDKobs.Clear();
  ArrayVITWD无间s.Clear();
  ArrayVITWDQobs.Clear();
  ArrayVITWDHours.Clear();
  ArrayVITKexs.Clear();
}



TBan *TVITBan::Ban() const { return HITBan()->Ban; }
// The casts here and in VITO() are unchecked. They hold because both constructors hand the base a
// THITBan twin and a TVITO parent.
THITBan *TVITBan::HITBan() const { return static_cast<THITBan *>(HIT); }
TVITO *TVITBan::VITO() const { return static_cast<TVITO *>(VITParent); }
const THITRules &TVITBan::Rules() const { return VITO()->Rules(); }
// Read again at each hand-over, so it must not change between IncParentEV and the matching
// DecParentEV, or the subtraction would not cancel the addition.
double TVITBan::Weight() const { return HITBan()->Weight(); }

float TVITBan::Calc班级课负SRAfter() const {
  // Guarded as the evaluation guards it: a class without counted load has no ratio.
  const float qqp = Ban()->F课负QQPEnabled;
  // For a twin load of 18, a change of +2 and a counted load of 25 this gives 20 / 25 = 0.8.
  return qqp > 0 ? (HITBan()->课负 + 课负Change) / qqp : 0.0f;
}

// Serves the recount of free periods in the block items. It reads ElemAfter, so the answer is
// final only once all pieces of the move have been accumulated.
bool TVITBan::CheckWDHour有课After(int w, int d, int h) const {
  for (const auto &i : ArrayVITWDHours) {
    const TWDHour *X = i->WDHour();
    // An item with a null ElemAfter means the move leaves the period empty. It must answer here,
    // since the twin asked below still holds the old lesson.
    if (X->Week->Index == w && X->Day->Index == d && X->Hour->Index == h) return i->ElemAfter != nullptr;
  }
  const THITBanWDHour *t = HITBan()->HITWDHour(w, d, h);
  return t && t->Elem;
}

// ---- Finders and getters

TVITBanWDHour *TVITBan::FindVITWDHour(const TWDHour *k) const {
  return ArrayVITWDHours.Find([k](const TVITBanWDHour &i) { return i.WDHour() == k; });
}
// Finds or creates, so that a period has one item however many pieces touch it, and scoring sees
// their net change. Creation raises when the evaluation has no such period.
TVITBanWDHour *TVITBan::GetVITWDHourCINF(TWDHour *k) {
  if (TVITBanWDHour *i = FindVITWDHour(k)) return i;
  return ArrayVITWDHours.Add(std::make_unique<TVITBanWDHour>(this, k));
}
TVITBanWDQob *TVITBan::FindVITWDQob(const TWDQob *k) const {
  return ArrayVITWDQobs.Find([k](const TVITBanWDQob &i) { return i.WDQob() == k; });
}
// Can return null, unlike the other getters, whose item constructors raise on a missing twin.
// PriACCUM ignores the result, so a null does no harm there.
TVITBanWDQob *TVITBan::GetVITWDQobCINF(TWDQob *k) {
  if (TVITBanWDQob *i = FindVITWDQob(k)) return i;
  THITBanWDQob *h = HITBan()->HITWDQob(k->Week->Index, k->Day->Index, k->Qob->Q);
  if (!h) return nullptr;  // a block without working periods has nothing to count
  return ArrayVITWDQobs.Add(std::make_unique<TVITBanWDQob>(this, h));
}
TVITBanKex *TVITBan::FIndVITKex(TKex k) const {
  return ArrayVITKexs.Find([k](const TVITBanKex &i) { return i.Kex() == k; });
}
TVITBanKex *TVITBan::GetVITKexCINF(TKex k) {
  if (TVITBanKex *i = FIndVITKex(k)) return i;
  return ArrayVITKexs.Add(std::make_unique<TVITBanKex>(this, k));
}
TVITBanWD无间 *TVITBan::FindVITWD无间(const TWDJian *k) const {
  return ArrayVITWD无间s.Find([k](const TVITBanWD无间 &i) { return i.WDJian() == k; });
}
TVITBanWD无间 *TVITBan::GetVITWD无间CINF(TWDJian *k) {
  if (TVITBanWD无间 *i = FindVITWD无间(k)) return i;
  return ArrayVITWD无间s.Add(std::make_unique<TVITBanWD无间>(this, k));
}
TVITBanBist *TVITBan::FindVITBist(const TBist *k) const {
  return ArrayVITBists.Find([k](const TVITBanBist &i) { return i.Bist() == k; });
}
TVITBanBist *TVITBan::GetVITBistCINF(TBist *k) {
  if (TVITBanBist *i = FindVITBist(k)) return i;
  return ArrayVITBists.Add(std::make_unique<TVITBanBist>(this, k));
}
TVITBanBistl *TVITBan::FindVITBistl(const TBistl *k) const {
  return ArrayVITBistls.Find([k](const TVITBanBistl &i) { return i.Bistl() == k; });
}
TVITBanBistl *TVITBan::GetVITBistlCINF(TBistl *k) {
  if (TVITBanBistl *i = FindVITBistl(k)) return i;
  return ArrayVITBistls.Add(std::make_unique<TVITBanBistl>(this, k));
}
// The key is the pair together with the half-day, because one move can touch the same pair in
// several half-days.
TVITBanCmx2WDKob *TVITBan::FindVITCmx2WDKob(const TCmx *Cmx2, const TWDKob *WDKob) const {
  return ArrayVITCmx2WDKobs.Find(
      [=](const TVITBanCmx2WDKob &i) { return i.Cmx == Cmx2 && i.WDKob() == WDKob; });
}
TVITBanCmx2WDKob *TVITBan::GetVITCmx2WDKob(TCmx *Cmx2, TWDKob *WDKob) {
  if (TVITBanCmx2WDKob *i = FindVITCmx2WDKob(Cmx2, WDKob)) return i;
  return ArrayVITCmx2WDKobs.Add(std::make_unique<TVITBanCmx2WDKob>(this, WDKob, Cmx2));
}
TVITBanCmx3WDay *TVITBan::FindVITCmx3WDay(const TCmx *Cmx3, const TWDay *WDay) const {
  return ArrayVITCmx3WDays.Find([=](const TVITBanCmx3WDay &i) { return i.Cmx == Cmx3 && i.WDay() == WDay; });
}
TVITBanCmx3WDay *TVITBan::GetVITCmx3WDay(TCmx *Cmx3, TWDay *WDay) {
  if (TVITBanCmx3WDay *i = FindVITCmx3WDay(Cmx3, WDay)) return i;
  return ArrayVITCmx3WDays.Add(std::make_unique<TVITBanCmx3WDay>(this, WDay, Cmx3));
}

// ---- Accumulation

void TVITBan::PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITBan *PITBan) {
  // Adds one piece to the sums and items without scoring anything. dr is a signed factor: negative
  // takes the piece away from Postime, otherwise it is placed there. Where one piece leaves a
  // period and another lands on it, the leaving one must come first, because the period item
  // clears its lesson on a negative dr.
  TBan &ban = *Ban();
  const TCalen &c = VITO()->HITO()->Calen();
  const THITShape &s = VITO()->HITO()->Shape();
  const int D = Postime->Day->Index;
  const int P = Postime->Hour->Index;
  const QType Q = PITBan->PITO->Q();

  for (const auto &e : PITBan->PITKexs)
    if (ban.FKexArray_QQPEnabled[e.Key] != 0) GetVITKexCINF(e.Key)->PriACCUM(Parket, Postime, dr, e.Value.get());

  for (const auto &e : PITBan->PITWHoururs) {
    const TWHour *X = e.Key;
    // Periods in a piece are relative to its start: with P = 3, relative period 1 is period 4 of
    // the day. The sum is used directly as an index, so the piece must fit into the day.
    TWDHour *at = c.ArrayWDHours()[X->Week->Index][D][P + X->Hour->Index];
    GetVITWDHourCINF(at)->PriACCUM(Parket, Postime, dr, PITBan, X);
  }

  // The block item is only created here. It has no counts to accumulate, as its build recounts the
  // free periods from the period items.
  for (const auto &e : PITBan->PITWeeks) GetVITWDQobCINF(c.ArrayWDQobs()[e.Key->Index][D][Q]);

  // Break items serve just two rules, the instance's exclusive neighbours and the class's own Cmx1
  // pairs. With neither defined, none are created.
  if (!VITO()->HITO()->Inst()->F前后节互斥科目对s.empty() || !ban.FCmx1s.empty())
    for (const auto &e : PITBan->PITWHoururs) {
      const TWHour *X = e.Key;
      const TWDHour *at = c.ArrayWDHours()[X->Week->Index][D][P + X->Hour->Index];
      // A lesson can stand before or after a break, so the breaks on both sides are taken. When
      // two adjoining lessons meet at the same break, the getter returns the item already made.
      for (TWDJian *j : {at->前WDJian(), at->后WDJian()})
        if (j && j->Jian->Kind == TJianKind::jk无间 && j->DJian->前后课时皆Work()) GetVITWD无间CINF(j);
    }

  if (!ban.FCmx23s.empty()) {
    // The half-day comes from the piece's start, so all its lessons are counted in that one
    // half-day.
    const KType K = Postime->DKob->Kob->K;
    for (const auto &e : PITBan->PITWeeks) {
      const int w = e.Key->Index;
      for (const auto &cc : e.Value->Cmx23各科课数) {
        TBan::TCourseAbout *const *about = ban.FCourses_About.Find(cc.Key);
        if (!about) continue;
        // Pairs of kind 2 count per half-day, the others in this list per whole day. A removed
        // piece with two lessons of the course adds −1 * 2 = −2.
        for (TCmx *cmx : (*about)->Cmx23s) {
          if (cmx->GetKindCode() == 2)
            GetVITCmx2WDKob(cmx, c.ArrayWDKobs()[w][D][K])->PriACCUM(cc.Key, dr * cc.Value);
          else
            GetVITCmx3WDay(cmx, c.ArrayWDays()[w][D])->PriACCUM(cc.Key, dr * cc.Value);
        }
      }
    }
  }

  for (const auto &e : PITBan->WHoururs_Elean) {
    TBan::TCourseAbout *const *about = ban.FCourses_About.Find(e.Value->Elem->FCourse);
    if (!about) continue;
    // Each lesson is looked up at its own period, and one lesson may feed several distributions.
    // Those with a disabled gate get no item.
    for (TBist *b : (*about)->DAHArray_Bists[D][P + e.Key->Hour->Index])
      if (b->FRG.Enabled()) GetVITBistCINF(b)->PriACCUM(Parket, Postime, dr, e.Value);
  }

  for (const auto &e : PITBan->节连起点WHoururs) {
    const TPIT节连 *run = e.Value;
    TBan::TCourseAbout *const *about = ban.FCourses_About.Find(run->PITElem->Elem->FCourse);
    if (!about) continue;
    // A run counts only in distributions for exactly its length: a run of 2 changes one with Flll
    // 2 and leaves one with Flll 3 alone.
    for (TBistl *b : (*about)->DAHArray_Bistls[D][P + e.Key->Hour->Index])
      if (b->Flll == run->lll && b->FRG.Enabled()) GetVITBistlCINF(b)->PriACCUM(Parket, Postime, dr, run);
  }

  // Weekly loads go into the cells of the start day, the piece's sums into the totals below.
  // Moving a load of 2 from day 1 to day 3 leaves −2 and +2 in two cells and 0 in 课负Change.
  for (const auto &e : PITBan->PITWeeks)
    WADArray_课负Change[static_cast<size_t>(s.WD(e.Key->Index, D))] += static_cast<float>(dr) * e.Value->课负Enabled;
  已排课数Change += dr * PITBan->课数;
  课负Change += static_cast<float>(dr) * PITBan->课负Enabled;
}

// ---- The station's own parts

void TVITBan::BuildSelf恒常() {
  // Builds the wave change as the sum of unit waves, each scaled by its cell's load change. It
  // adds onto the wave, so it must run once, after all pieces, on the empty wave from Shape().
  const THITO &root = *VITO()->HITO();
  const THITShape &s = root.Shape();
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d) {
      const float v = WADArray_课负Change[static_cast<size_t>(s.WD(w, d))];
      if (v != 0) 课负周期影响波Change.Plus(root.UnitWave(w, d), v);
    }
}

void TVITBan::BuildSelf无常() {
  // Runs after the items are built, because 非法空课数Change is summed up by the block items.
  TVITBanChanges &c = Fields();
  const THITRules &ru = Rules();
  const THITBan &twin = *HITBan();
  const QType Q = VITO()->Q();
  if (ru.On(TRuleNo::班级非法空课尽量少)) {
    const TEVHaonao v = GRU班级非法空课尽量少->CalcEV(HITByte(Ban()->F课节数[Q].Total),
                                                      HITByte(twin.已排课数[Q] + 已排课数Change),
                                                      HITByte(twin.非法空课数[Q] + 非法空课数Change));
    // What is kept is the new value minus the twin's. With 3 free periods in the twin and a change
    // of −1, the rule is asked for 2, and the value stored for 3 is subtracted.
    c.EV非法空课尽量少Change = v - twin.EV非法空课尽量少[Q];
    EVTotalChange.Plus(c.EV非法空课尽量少Change, ru.Strength(TRuleNo::班级非法空课尽量少), EType::Y);
  }
  if (ru.On(TRuleNo::班级课负周期影响均衡)) {
    // The wave after the move is summed afresh from the loads per week-day, in the
    // evaluation's order, so that it equals the wave a fresh evaluation would hold.
    const THITO &root = *VITO()->HITO();
    // One buffer per thread, reused between calls to save allocations. Its content means nothing
    // outside this block.
    thread_local T周期影响波 FAfter;  // the load wave after the move
    VITWaveAfter(FAfter, root, twin.WADArray_课负, WADArray_课负Change, true);
    const TEVHaonao v = GRU班级课负周期影响均衡->CalcEV(FAfter, Calc班级课负SRAfter());
    c.EV课负周期影响均衡Change = v - twin.EV课负周期影响均衡;
    EVTotalChange.Plus(c.EV课负周期影响均衡Change, ru.Strength(TRuleNo::班级课负周期影响均衡), EType::Y);
  }
}

// Mirrors BuildSelf无常 term by term. The two fields are assigned there, not added to, so clearing
// them here undoes the build completely.
void TVITBan::UnbuildSelf无常() {
  TVITBanChanges &c = Fields();
  const THITRules &ru = Rules();
  if (ru.On(TRuleNo::班级非法空课尽量少))
    EVTotalChange.Minus(c.EV非法空课尽量少Change, ru.Strength(TRuleNo::班级非法空课尽量少), EType::Y);
  if (ru.On(TRuleNo::班级课负周期影响均衡))
    EVTotalChange.Minus(c.EV课负周期影响均衡Change, ru.Strength(TRuleNo::班级课负周期影响均衡), EType::Y);
  c.EV非法空课尽量少Change = TEVHaonao();
  c.EV课负周期影响均衡Change = TEVHaonao();
}

// ---- Folding

void TVITBan::BuildItemsInitially() {
  WithItems([](auto &...a) { VITForEach([](TVITEM &i) { i.BuildInitially(); }, a...); });
}

TVITEM *TVITBan::WithdrawableItem(int k) {
  return WithItems([k](auto &...a) { return VITWithdrawableAt(k, a...); });
}

// Drops what the pieces can give again and packs the rest. The scalar sums stay, which is why
// UnfoldSelf takes back only the load array and the wave. Swapping with an empty vector releases
// the memory, which clear() would keep as capacity.
void TVITBan::FoldSelf() {
  VITFoldItems(*this, FRecord);
  // What the pieces' counts give; the scratch station of UnfoldSelf gives it again.
  TPoolVector<float>().swap(WADArray_课负Change);
  课负周期影响波Change = T周期影响波();
  FChanges.Pack();
}

void TVITBan::UnfoldSelf() {
  FChanges.Unpack();
  TVITBan scratch(VITO(), Ban(), TUnlinked{});
  VITUnfoldItems(*this, scratch, FRecord, [&](const TParket *p, const TDHour *at, int dr) {
    // Pieces without a part for this class are skipped. The others are accumulated into the
    // scratch station just as they first were into this one.
    if (const TPITBan *pit = p->FPatt->FPITObj->PITBans().Get(Ban())) scratch.PriACCUM(p, at, dr, pit);
  });
  // The wave is derived from the scratch station's loads, so it must be built before the swap
  // below takes them away.
  scratch.BuildSelf恒常();
  WADArray_课负Change.swap(scratch.WADArray_课负Change);
  std::swap(课负周期影响波Change, scratch.课负周期影响波Change);
}

// ---- Protocol


void TVITBan::BuildInitially() {
  // The rule fields already hold what the plan-item stations built before this one added.
  BuildItemsInitially();
  CountOfSubDebuildeds = 0;
  BuildSelf恒常();
  // Comes after the items, whose sums it scores.
  BuildSelf无常();
  SelfDebuilded = false;
  // The root receives the finished sums in one step. Anything added to this station afterwards
  // must be bracketed by DecParentEV and IncParentEV, or the root will not see it.
  IncParentEV();
}

// Expects that the station's share was taken out of the root and that it was counted there as
// debuilded. Period items are left out, as they have no variable part and their ReBuild is empty.
void TVITBan::ReBuild() {
  if (CountOfSubDebuildeds > 0)
    VITForEach(
        [](TVITEM &i) {
          if (i.Debuilded()) i.ReBuild();
        },
        ArrayVITWDQobs, ArrayVITKexs, ArrayVITWD无间s, ArrayVITCmx2WDKobs, ArrayVITCmx3WDays, ArrayVITBists,
        ArrayVITBistls);
  // The station's own part follows the items, because a rebuilt block may have changed the sum of
  // free periods.
  if (SelfDebuilded) {
    BuildSelf无常();
    SelfDebuilded = false;
  }
  IncParentEV();
  // Balances one count in the parent, so it must run once for each time the station was counted.
  VITParent->CountOfSubDebuildeds -= 1;
}

// Period items are missing from the list because their DebuildMates does nothing.
void TVITBan::DebuildMates() {
  DebuildMatesOf(ArrayVITBistls, ArrayVITBists, ArrayVITWDQobs, ArrayVITKexs, ArrayVITWD无间s, ArrayVITCmx2WDKobs, ArrayVITCmx3WDays);
}

// Needs an unfolded station: folding empties the load changes that ApplySelf reads.
void TVITBan::Apply() {
  VITForEach([](TVITEM &i) { i.Apply(); }, ArrayVITWDHours, ArrayVITWDQobs, ArrayVITKexs, ArrayVITWD无间s,
             ArrayVITCmx2WDKobs, ArrayVITCmx3WDays, ArrayVITBists, ArrayVITBistls);
  ApplySelf();
}

void TVITBan::ApplySelf() {
  const TVITBanChanges &c = Fields();
  THITBan &t = *HITBan();
  const THITRules &ru = Rules();
  const TInst &inst = *VITO()->HITO()->Inst();
  const QType Q = VITO()->Q();
  // The wave is summed afresh rather than shifted by the change wave, so that it stays
  // what a fresh evaluation holds; it must be read before the loads take the change.
  VITWaveAfter(t.课负周期影响波, *VITO()->HITO(), t.WADArray_课负, WADArray_课负Change, true);
  for (size_t i = 0; i < WADArray_课负Change.size(); ++i)
    if (WADArray_课负Change[i] != 0) t.WADArray_课负[i] += WADArray_课负Change[i];
  t.课负 += 课负Change;
  t.EVTotal.Plus(EVTotalChange);

  // TEVGeneral values carry their levels and are added whole, while TEVHaonao values take a
  // factor, here 1. The class weight stays out, since the twin holds the class's own values;
  // HandOn brings it in.
  if (ru.On(TRuleNo::科目指定日节不排)) t.EV科目指定日节不排.Plus(c.EV科目指定日节不排Change);
  for (int k = 0; k < c.EV班科时区分布Change.size(); ++k) {
    const TBistKind kind = static_cast<TBistKind>(k);
    if (ru.On(TRuleNo::课素时区分布, kind)) t.EV班科时区分布[kind].Plus(c.EV班科时区分布Change[kind]);
  }
  if (ru.On(TRuleNo::班级指定时间节连分布)) t.EV指定时间节连分布.Plus(c.EV指定时间节连分布Change);
  if (ru.On(TRuleNo::班级指定时间不排节连)) t.EV指定时间不排节连.Plus(c.EV指定时间不排节连Change);
  if (ru.On(TRuleNo::课素不得非法连堂)) t.EV课素不得非法连堂.Plus(c.EV课素不得非法连堂Change, 1);
  if (ru.On(TRuleNo::课素周期影响均衡)) t.EV课素课值周期影响均衡.Plus(c.EV课素课值周期影响均衡Change, 1);
  if (ru.On(TRuleNo::课素一天半天不多堂)) t.EV课素一天半天不多堂.Plus(c.EV课素一天半天不多堂Change);
  if (ru.On(TRuleNo::课素一周安排天数)) t.EV课素一周安排天数.Plus(c.EV课素一周安排天数Change, 1);
  if (ru.On(TRuleNo::课素一天安排节数上限)) t.EV课素一天安排节数上限.Plus(c.EV课素一天安排节数上限Change, 1);
  if (ru.On(TRuleNo::课素一天安排节数下限)) t.EV课素一天安排节数下限.Plus(c.EV课素一天安排节数下限Change, 1);
  if (ru.On(TRuleNo::班级指定周日节预排)) t.EV指定周日节预排.Plus(c.EV指定周日节预排Change, 1);
  if (ru.On(TRuleNo::班级指定日节不排)) t.EV指定日节不排.Plus(c.EV指定日节不排Change);
  // Only the entry for the move's lesson kind changes, the same one the build compared with.
  if (ru.On(TRuleNo::班级非法空课尽量少)) t.EV非法空课尽量少[Q].Plus(c.EV非法空课尽量少Change, 1);
  for (TKex k : AllKexes)
    if (ru.On(TRuleNo::班级课性周期影响均衡, k)) t.EV课性周期影响均衡[k].Plus(c.EV课性周期影响均衡Change[k], 1);
  if (ru.On(TRuleNo::班级课负周期影响均衡)) t.EV课负周期影响均衡.Plus(c.EV课负周期影响均衡Change, 1);
  if (!inst.F前后节互斥科目对s.empty() && ru.On(TRuleNo::班级前后节互斥科目对))
    t.EV前后节互斥科目对.Plus(c.EV前后节互斥科目对Change, 1);
  if (!Ban()->FCmx1s.empty() && ru.On(TRuleNo::班级科目前后节次不相邻))
    t.EV科目前后节次不相邻.Plus(c.EV科目前后节次不相邻Change);
  if (!Ban()->FCmx23s.empty() && ru.On(TRuleNo::班级科目一天半天不相容))
    t.EV科目一天半天不相容.Plus(c.EV科目一天半天不相容Change);

  // From here on the twin includes the move. Building this station again would count it twice: 30
  // lessons and a change of +1 would be scored as 32.
  t.已排课数[Q] += 已排课数Change;
  t.非法空课数[Q] += 非法空课数Change;
}

namespace vit_ban {

// Adds (sign +1) or subtracts (−1) the station's changes, weighted, into the root.
void HandOn(const TVITBan &s, TVITO &root, double sign) {
  TVITOChanges &to = root.Fields();
  const TVITBanChanges &from = s.Fields();
  const THITRules &ru = s.Rules();
  const TInst &inst = *root.HITO()->Inst();
  const TBan &ban = *s.Ban();
  // Adding and subtracting differ only in this factor. With weight 1.5 it is +1.5 or −1.5, so a
  // pair of calls cancels as long as the station's values stay the same in between.
  const double b = sign * s.Weight();
  // The total already contains the rule strengths, whereas the fields below are plain rule values.
  // Both take the class weight here.
  root.EVTotalChange.Plus(s.EVTotalChange, b);
  if (ru.On(TRuleNo::科目指定日节不排)) to.EV科目指定日节不排Change.Plus(from.EV科目指定日节不排Change, b);
  for (int k = 0; k < from.EV班科时区分布Change.size(); ++k) {
    const TBistKind kind = static_cast<TBistKind>(k);
    if (ru.On(TRuleNo::课素时区分布, kind)) to.EV班科时区分布Change[kind].Plus(from.EV班科时区分布Change[kind], b);
  }
  if (ru.On(TRuleNo::班级指定时间节连分布)) to.EV班级指定时间节连分布Change.Plus(from.EV指定时间节连分布Change, b);
  if (ru.On(TRuleNo::班级指定时间不排节连)) to.EV班级指定时间不排节连Change.Plus(from.EV指定时间不排节连Change, b);
  if (ru.On(TRuleNo::课素不得非法连堂)) to.EV课素不得非法连堂Change.Plus(from.EV课素不得非法连堂Change, b);
  if (ru.On(TRuleNo::课素周期影响均衡))
    to.EV课素课值周期影响均衡Change.Plus(from.EV课素课值周期影响均衡Change, b);
  if (ru.On(TRuleNo::课素一天半天不多堂)) to.EV课素一天半天不多堂Change.Plus(from.EV课素一天半天不多堂Change, b);
  if (ru.On(TRuleNo::课素一周安排天数)) to.EV课素一周安排天数Change.Plus(from.EV课素一周安排天数Change, b);
  if (ru.On(TRuleNo::课素一天安排节数上限))
    to.EV课素一天安排节数上限Change.Plus(from.EV课素一天安排节数上限Change, b);
  if (ru.On(TRuleNo::课素一天安排节数下限))
    to.EV课素一天安排节数下限Change.Plus(from.EV课素一天安排节数下限Change, b);
  if (ru.On(TRuleNo::班级指定周日节预排)) to.EV班级指定周日节预排Change.Plus(from.EV指定周日节预排Change, b);
  if (ru.On(TRuleNo::班级指定日节不排)) to.EV班级指定日节不排Change.Plus(from.EV指定日节不排Change, b);
  if (ru.On(TRuleNo::班级非法空课尽量少)) to.EV班级非法空课尽量少Change.Plus(from.EV非法空课尽量少Change, b);
  for (TKex k : AllKexes)
    if (ru.On(TRuleNo::班级课性周期影响均衡, k))
      to.EV班级课性周期影响均衡Change[k].Plus(from.EV课性周期影响均衡Change[k], b);
  if (ru.On(TRuleNo::班级课负周期影响均衡))
    to.EV班级课负周期影响均衡Change.Plus(from.EV课负周期影响均衡Change, b);
  if (!inst.F前后节互斥科目对s.empty() && ru.On(TRuleNo::班级前后节互斥科目对))
    to.EV班级前后节互斥科目对Change.Plus(from.EV前后节互斥科目对Change, b);
  if (!ban.FCmx1s.empty() && ru.On(TRuleNo::班级科目前后节次不相邻))
    to.EV班级科目前后节次不相邻Change.Plus(from.EV科目前后节次不相邻Change, b);
  if (!ban.FCmx23s.empty() && ru.On(TRuleNo::班级科目一天半天不相容))
    to.EV班级科目一天半天不相容Change.Plus(from.EV科目一天半天不相容Change, b);
}

}  // namespace vit_ban

// Call it once the station is fully built, since later changes do not reach the root by
// themselves.
void TVITBan::IncParentEV() { vit_ban::HandOn(*this, *VITO(), 1); }

// Must run before any part of the station is unbuilt. It subtracts the current values, so after an
// unbuild a remainder would stay in the root.
void TVITBan::DecParentEV() { vit_ban::HandOn(*this, *VITO(), -1); }
