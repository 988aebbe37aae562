// The plan-item delta station: what a piece adds to it, its own rules, building,
// rebuilding, invalidating, applying and handing on to the class stations.
#include "engine/vito/vit_elem.h"

#include <algorithm>

#include "common/zo_fault.h"
#include "engine/hito/hit_elem.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_elem.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/rules/rules_course.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_teacher.h"
#include "engine/vito/vit_wave.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace vit_elem {

// The twin must exist before the delta station does: HITElem() is used throughout without a null
// test, so a missing one raises a fault here.
THITElem *TwinOf(TVITO *VITO, TElem *Elem) {
  THITElem *h = VITO->HITO()->HITElems.Get(Elem);
  if (!h) ZoRaise(u"TVITElem.Create"_s);
  return h;
}

// Files X under the side of the move (dr) unless the other side holds it: a period the
// move empties and fills again is in neither list.
void FileWDHour(TPoolVector<TVITElemSpot> &spots, TWDHour *X, int dr) {
  // Taking a piece off a period (dr -1) files it as 有课减; putting one back there (+1) finds that
  // entry and erases it. An entry on the same side is not looked for, so repeats there stay
  // separate.
  const uint8_t mine = dr < 0 ? TVITElem::k有课减 : TVITElem::k有课加;
  const uint8_t other = dr < 0 ? TVITElem::k有课加 : TVITElem::k有课减;
  auto it = std::find_if(spots.begin(), spots.end(), [&](const TVITElemSpot &s) { return s.List == other && s.At == X; });
  if (it != spots.end())
    spots.erase(it);
  else
    spots.push_back({X, 0, mine});
}

// Files (X, length) under the side of the move; equal pairs on both sides cancel.
void FileLLL(TPoolVector<TVITElemSpot> &spots, uint8_t removed, uint8_t added, TWDHour *X, int lll, int dr) {
  // The caller passes the two list tags, so run starts and per-period lengths share this code. The
  // length must match too: a run of 2 replaced by one of 3 at the same period leaves both entries,
  // 2 removed and 3 added.
  const uint8_t mine = dr < 0 ? removed : added;
  const uint8_t other = dr < 0 ? added : removed;
  // A run the move both takes away and brings back is no change; otherwise each run is
  // an entry of its own, as pieces of an item without classes may share a period.
  auto o = std::find_if(spots.begin(), spots.end(),
                        [&](const TVITElemSpot &s) { return s.List == other && s.At == X && s.Length == lll; });
  if (o != spots.end())
    spots.erase(o);
  else
    spots.push_back({X, lll, mine});
}

}  // namespace vit_elem

TVITElem::TVITElem(TVITO *vVITO, TElem *vElem) : TVITStation(vVITO, vit_elem::TwinOf(vVITO, vElem)) { Shape(); }

TVITElem::TVITElem(TVITO *vVITO, TElem *vElem, TUnlinked u)
    : TVITStation(vVITO, vit_elem::TwinOf(vVITO, vElem), u) {
  Shape();
}

// Gives the loads one zeroed cell per week and day, and the wave its size only if the twin keeps
// one. The scratch station in UnfoldSelf depends on this too, as it hands both over to a station
// that has dropped its own.
void TVITElem::Shape() {
  const THITShape &s = VITO()->HITO()->Shape();
  WADArray_课值Change.assign(static_cast<size_t>(s.CellsWD()), 0.0f);
  if (HITElem()->Has课值周期影响波()) 课值周期影响波Change = T周期影响波(s.W, s.D);
}

TVITElem::~TVITElem() {
  ArrayVITWDHours.Clear();
  ArrayVITWDSegmentas.Clear();
  ArrayVITWDays.Clear();
  ArrayVITWDKobs.Clear();
}



TElem *TVITElem::Elem() const { return HITElem()->Elem; }
THITElem *TVITElem::HITElem() const { return static_cast<THITElem *>(HIT); }
TVITO *TVITElem::VITO() const { return static_cast<TVITO *>(VITParent); }
const THITRules &TVITElem::Rules() const { return VITO()->Rules(); }

// Works on a copy of the twin's counts per run length. With one run of 2 at X, removing it and
// adding one of 3 leaves after[2] = 0 and after[3] = 1. The order of the spots does not matter,
// since a byte that wraps below zero comes back with the matching addition.
int TVITElem::LengthAfter(TSpotList Added, TSpotList Removed, const TWDHour *X, const TLLLArray<uint8_t> &Twin) const {
  TLLLArray<uint8_t> after = Twin;
  for (const TVITElemSpot &s : Spots)
    if (s.At == X && (s.List == Added || s.List == Removed))
      after[s.Length] = static_cast<uint8_t>(after[s.Length] + (s.List == Added ? 1 : -1));
  return THITElem::LongestOf(after);
}

TPoolVector<TWDHour *> TVITElem::WDHoursIn(TSpotList List) const {
  TPoolVector<TWDHour *> r;
  ForEachSpot(List, [&r](const TVITElemSpot &s) { r.push_back(s.At); });
  return r;
}

TPoolVector<TVITWDHourLLL> TVITElem::LLLIn(TSpotList List) const {
  TPoolVector<TVITWDHourLLL> r;
  ForEachSpot(List, [&r](const TVITElemSpot &s) { r.emplace_back(s.At, s.Length); });
  return r;
}

float TVITElem::Calc课素课值SRAfter() const {
  // Guarded as the evaluation guards it: nothing planned gives no ratio.
  const float planned = Elem()->F课值;
  return planned > 0 ? (HITElem()->课值 + 课值Change) / planned : 0.0f;
}

// Counts what is placed plus the move's change against the plan: 3 placed, +1 changed and 5
// planned give 0.8. The cast comes before the division, which would otherwise drop the fraction.
float TVITElem::Calc课素课数SRAfter(QType q) const {
  const int planned = Elem()->F课节数[q].Total;
  return planned > 0 ? static_cast<float>(HITElem()->课数[q] + 课数Change[q]) / static_cast<float>(planned) : 0.0f;
}

// Lists the count per day after the move, day by day and week by week within a day, leaving out
// days that end at zero. Stored counts 2, 1, 0 with changes 0, -1, +1 give 2, 1. The span points
// into a buffer that the next call on the same thread overwrites.
std::span<const uint8_t> TVITElem::Get各有正课日正课数序列After(int 有正课日数After) {
  thread_local std::vector<uint8_t> FSeq;  // read within the call that asks for it
  FSeq.clear();
  THITElem &t = *HITElem();
  const THITShape &s = VITO()->HITO()->Shape();
  for (int d = 0; d < s.D; ++d)
    for (int w = 0; w < s.W; ++w) {
      const THITElemWDay *i = t.HITWDay(w, d);
      if (!i) continue;
      // Finds without creating, so reading the sequence leaves the station's items as they are; a
      // day without an item counts as unchanged.
      const TVITElemWDay *v = FindVITWDay(i->WDay);
      const int n = i->正课数 + (v ? v->正课数Change : 0);
      if (n != 0) FSeq.push_back(HITByte(n));
    }
  // A sequence longer than the day count is cut to it, a shorter one is not padded, and a negative
  // count gives an empty one.
  if (static_cast<int>(FSeq.size()) > 有正课日数After) FSeq.resize(static_cast<size_t>(std::max(0, 有正课日数After)));
  return FSeq;
}

// ---- Finders and getters

TVITElemWDHour *TVITElem::FindVITWDHour(const TWDHour *k) const {
  return ArrayVITWDHours.Find([k](const TVITElemWDHour &i) { return i.WDHour() == k; });
}
TVITElemWDHour *TVITElem::GetVITWDHourCINF(TWDHour *k) {
  if (TVITElemWDHour *i = FindVITWDHour(k)) return i;
  return ArrayVITWDHours.Add(std::make_unique<TVITElemWDHour>(this, k));
}
TVITElemWDSegmenta *TVITElem::FindVITWDSegmenta(const TWDSegmenta *k) const {
  return ArrayVITWDSegmentas.Find([k](const TVITElemWDSegmenta &i) { return i.WDSegmenta() == k; });
}
TVITElemWDSegmenta *TVITElem::GetVITWDSegmentaCINF(TWDSegmenta *k) {
  if (TVITElemWDSegmenta *i = FindVITWDSegmenta(k)) return i;
  return ArrayVITWDSegmentas.Add(std::make_unique<TVITElemWDSegmenta>(this, k));
}
TVITElemWDKob *TVITElem::FindVITWDKob(const TWDKob *k) const {
  return ArrayVITWDKobs.Find([k](const TVITElemWDKob &i) { return i.WDKob() == k; });
}
// Returns null when the twin has no such item, unlike the period and segment getters, which go
// straight on to create theirs.
TVITElemWDKob *TVITElem::GetVITWDKobCINF(TWDKob *k) {
  if (TVITElemWDKob *i = FindVITWDKob(k)) return i;
  THITElemWDKob *h = HITElem()->HITWDKob(k->Week->Index, k->Day->Index, k->Kob->K);
  if (!h) return nullptr;
  return ArrayVITWDKobs.Add(std::make_unique<TVITElemWDKob>(this, h));
}
TVITElemWDay *TVITElem::FindVITWDay(const TWDay *k) const {
  return ArrayVITWDays.Find([k](const TVITElemWDay &i) { return i.WDay() == k; });
}
// Null here means the twin keeps no item for that day; callers must test the result before adding
// to it.
TVITElemWDay *TVITElem::GetVITWDayCINF(TWDay *k) {
  if (TVITElemWDay *i = FindVITWDay(k)) return i;
  THITElemWDay *h = HITElem()->HITWDay(k->Week->Index, k->Day->Index);
  if (!h) return nullptr;
  return ArrayVITWDays.Add(std::make_unique<TVITElemWDay>(this, h));
}

// ---- Accumulation

void TVITElem::PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITElem *PIT) {
  THITElem &twin = *HITElem();
  const TCalen &c = VITO()->HITO()->Calen();
  const THITShape &s = VITO()->HITO()->Shape();
  const int D = Postime->Day->Index;
  const int P = Postime->Hour->Index;
  // Turns a key of the pattern into a real period: the week is the key's, the day is Postime's,
  // and the hour is P plus the key's offset, so P = 3 and offset 1 give hour 4.
  auto at = [&](const TWHour *X) { return c.ArrayWDHours()[X->Week->Index][D][P + X->Hour->Index]; };

  for (const auto &e : PIT->WHoururs_Elean) {
    TWDHour *X = at(e.Key);
    GetVITWDHourCINF(X)->PriACCUM(PIT, e.Key, dr);
    vit_elem::FileWDHour(Spots, X, dr);
  }
  for (const auto &e : PIT->节连起点WHoururs)
    vit_elem::FileLLL(Spots, k起点减, k起点加, at(e.Key), e.Value->lll, dr);
  for (const auto &e : PIT->WHoururs_节连)
    vit_elem::FileLLL(Spots, k长度减, k长度加, at(e.Key), e.Value->lll, dr);

  // The segment and the 节 group both come from Postime alone, so the whole piece is credited where
  // it is placed, not period by period.
  const int sega = Postime->DSegmenta->Segmenta->Index;
  const bool days = twin.Check_If_Do_HITWDays();
  const bool kobs = twin.Check_If_Do_HITWDKobs();
  const KType K = Postime->DKob->Kob->K;
  for (const auto &e : PIT->PITWeeks) {
    const int w = e.Key->Index;
    GetVITWDSegmentaCINF(c.ArrayWDSegmentas()[w][D][sega])->PriACCUM(Parket, Postime, dr, e.Value.get());
    // A piece of load 1.5 moved from one day to another leaves -1.5 in the first cell and +1.5 in
    // the second; moved within a day, it leaves 0 and the wave skips that cell.
    WADArray_课值Change[static_cast<size_t>(s.WD(w, D))] += static_cast<float>(dr) * e.Value->课值Enabled;
    if (days)
      if (TVITElemWDay *i = GetVITWDayCINF(c.ArrayWDays()[w][D])) i->PriACCUM(Parket, Postime, dr, e.Value.get());
    // Called only so that the item exists; nothing is added to it here, and a null result needs no
    // test.
    if (kobs) GetVITWDKobCINF(c.ArrayWDKobs()[w][D][K]);
  }
  课数Change[PIT->PITO->Q()] += dr * PIT->课数.Total;
  课值Change += static_cast<float>(dr) * PIT->课值Enabled;
}

// ---- The station's own parts

void TVITElem::BuildSelf恒常() {
  // Sums each changed cell's unit wave times its load, so PriACCUM must have taken in all pieces
  // first. Plus accumulates: a second call on the same station would double the wave, which is why
  // ReBuild leaves this part out.
  if (!HITElem()->Has课值周期影响波()) return;
  const THITO &root = *VITO()->HITO();
  const THITShape &s = root.Shape();
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d)
      if (const float v = WADArray_课值Change[static_cast<size_t>(s.WD(w, d))]; v != 0)
        课值周期影响波Change.Plus(root.UnitWave(w, d), v);
}

namespace vit_elem {

// BuildSelf无常 and UnbuildSelf无常 share this test so that a share is subtracted only if it was
// added.
bool Scores天数(const TVITElem &st) {
  const TElem &e = *st.Elem();
  return e.GetQChecked(QType::正) && st.Rules().On(TRuleNo::课素一周安排天数) && e.FRG一周安排天数.Enabled();
}

}  // namespace vit_elem

void TVITElem::BuildSelf无常() {
  TVITElemChanges &c = Fields();
  const THITRules &ru = Rules();
  THITElem &t = *HITElem();
  if (vit_elem::Scores天数(*this)) {
    const TRuleGate &g = Elem()->FRG一周安排天数;
    // n is the day count after the move, and it also limits the sequence passed below: 3 days
    // stored and a change of -1 score 2 days with at most two entries.
    const int n = t.有正课日数 + 有正课日数Change;
    c.EV一周安排天数Change = GRU课素一周安排天数->CalcEV(HITByte(g.NWantAsInteger()), HITByte(n),
                                                       Get各有正课日正课数序列After(n), Calc课素课数SRAfter(QType::正)) -
                           t.EV一周安排天数;
    EVTotalChange.Plus(c.EV一周安排天数Change, ru.Strength(TRuleNo::课素一周安排天数), g.Level);
  }
  if (t.Has课值周期影响波()) {
    // The value after is what a fresh evaluation scores, even for an item left with no
    // load: the evaluation scores that case with the same formula.
    thread_local T周期影响波 FAfter;
    VITWaveAfter(FAfter, *VITO()->HITO(), t.WADArray_课值, WADArray_课值Change, false);
    c.EV课值周期影响均衡Change = GRU课素周期影响均衡->CalcEV(FAfter, Calc课素课值SRAfter()) - t.EV课值周期影响均衡;
    // This rule has no gate level to pass, so the fixed EType::Y stands where the rule above gives
    // its gate's level.
    EVTotalChange.Plus(c.EV课值周期影响均衡Change, ru.Strength(TRuleNo::课素周期影响均衡), EType::Y);
  }
}

// Subtracts just the two shares BuildSelf无常 added instead of clearing EVTotalChange, so anything
// else summed there stays. The stored changes are reset only after they have been subtracted.
void TVITElem::UnbuildSelf无常() {
  TVITElemChanges &c = Fields();
  const THITRules &ru = Rules();
  if (vit_elem::Scores天数(*this))
    EVTotalChange.Minus(c.EV一周安排天数Change, ru.Strength(TRuleNo::课素一周安排天数), Elem()->FRG一周安排天数.Level);
  if (HITElem()->Has课值周期影响波())
    EVTotalChange.Minus(c.EV课值周期影响均衡Change, ru.Strength(TRuleNo::课素周期影响均衡), EType::Y);
  c.EV一周安排天数Change = TEVHaonao();
  c.EV课值周期影响均衡Change = TEVHaonao();
}

// ---- Folding

void TVITElem::BuildItemsInitially() {
  WithItems([](auto &...a) { VITForEach([](TVITEM &i) { i.BuildInitially(); }, a...); });
}

TVITEM *TVITElem::WithdrawableItem(int k) {
  return WithItems([k](auto &...a) { return VITWithdrawableAt(k, a...); });
}

// Swapping with an empty vector releases the memory, which clear() would not promise.
void TVITElem::FoldSelf() {
  VITFoldItems(*this, FRecord);
  // What the pieces' counts give; the scratch station of UnfoldSelf gives it again.
  TPoolVector<float>().swap(WADArray_课值Change);
  课值周期影响波Change = T周期影响波();
  FChanges.Pack();
}

// Replays the pieces into a scratch station, then takes over its loads and wave. 课数Change and
// 课值Change need no such step, as FoldSelf does not drop them.
void TVITElem::UnfoldSelf() {
  FChanges.Unpack();
  TVITElem scratch(VITO(), Elem(), TUnlinked{});
  VITUnfoldItems(*this, scratch, FRecord, [&](const TParket *p, const TDHour *at, int dr) {
    if (const TPITElem *pit = p->FPatt->FPITObj->PITElems().Get(Elem())) scratch.PriACCUM(p, at, dr, pit);
  });
  // The replay fills only the loads; the wave has to be derived from them before both are swapped
  // over.
  scratch.BuildSelf恒常();
  WADArray_课值Change.swap(scratch.WADArray_课值Change);
  std::swap(课值周期影响波Change, scratch.课值周期影响波Change);
}

// ---- Protocol


void TVITElem::BuildInitially() {
  // Days before the station's own variable part, which reads 有正课日数Change.
  BuildItemsInitially();
  CountOfSubDebuildeds = 0;
  BuildSelf恒常();
  BuildSelf无常();
  SelfDebuilded = false;
  // Comes last, because the class and teacher stations receive the sums as they stand at this
  // moment.
  IncParentEV();
}

// Rebuilds only what was invalidated, items before the station's own part, which reads
// 有正课日数Change. Period items take no part, and the loads and their wave stay as first built, since
// they depend on the pieces alone.
void TVITElem::ReBuild() {
  if (CountOfSubDebuildeds > 0)
    VITForEach(
        [](TVITEM &i) {
          if (i.Debuilded()) i.ReBuild();
        },
        ArrayVITWDSegmentas, ArrayVITWDays, ArrayVITWDKobs);
  if (SelfDebuilded) {
    BuildSelf无常();
    SelfDebuilded = false;
  }
  // Adds the full sums again, so the earlier ones must have been withdrawn by DecParentEV before
  // this station was changed.
  IncParentEV();
  VITParent->CountOfSubDebuildeds -= 1;
}

void TVITElem::DebuildMates() {
  // Covers the same three arrays that ReBuild walks; an array added to one belongs in the other,
  // or its items would stay invalidated.
  DebuildMatesOf(ArrayVITWDays, ArrayVITWDKobs, ArrayVITWDSegmentas);
}

void TVITElem::Apply() {
  // Period items are included here although ReBuild passes them over: they too have changes for
  // the twin.
  VITForEach([](TVITEM &i) { i.Apply(); }, ArrayVITWDHours, ArrayVITWDSegmentas, ArrayVITWDays, ArrayVITWDKobs);
  ApplySelf();
}

// Moves the twin to the state after the move: wave, loads, periods, runs, counts, then scores. The
// station must be unfolded, because FoldSelf empties the loads and the loop over them would then
// add nothing.
void TVITElem::ApplySelf() {
  const TVITElemChanges &c = Fields();
  THITElem &t = *HITElem();
  const THITRules &ru = Rules();
  const TElem &e = *Elem();
  const THITShape &s = VITO()->HITO()->Shape();
  // The wave is summed afresh rather than shifted by the change wave, so that it stays
  // what a fresh evaluation holds; it must be read before the loads take the change.
  if (t.Has课值周期影响波()) VITWaveAfter(t.课值周期影响波, *VITO()->HITO(), t.WADArray_课值, WADArray_课值Change, false);
  for (size_t i = 0; i < WADArray_课值Change.size(); ++i)
    if (WADArray_课值Change[i] != 0) t.WADArray_课值[i] += WADArray_课值Change[i];
  // Removes one entry per spot, the first that matches, and passes over a period that is not
  // listed. New periods go to the end, so the list is not kept in time order.
  ForEachSpot(k有课减, [&t](const TVITElemSpot &s) {
    auto it = std::find(t.有课WDHours.begin(), t.有课WDHours.end(), s.At);
    if (it != t.有课WDHours.end()) t.有课WDHours.erase(it);
  });
  ForEachSpot(k有课加, [&t](const TVITElemSpot &s) { t.有课WDHours.push_back(s.At); });
  auto cell = [&s](const TWDHour *X) {
    return static_cast<size_t>(s.WDH(X->Week->Index, X->Day->Index, X->Hour->Index));
  };
  // Runs out before runs in, so that no count goes below zero on the way.
  for (TSpotList list : {k起点减, k长度减, k起点加, k长度加}) {
    // The start lists update the counts of runs beginning at a cell, the length lists those of
    // runs covering it. Each entry counts one run in or out, with s.Length choosing which length.
    const bool starts = list == k起点减 || list == k起点加;
    const int dr = list == k起点减 || list == k长度减 ? -1 : 1;
    ForEachSpot(list, [&](const TVITElemSpot &s) {
      if (starts)
        THITElem::CountRun(t.节连起点计数, t.节连起点WDHours, cell(s.At), s.Length, dr);
      else
        THITElem::CountRun(t.本真节连计数, t.点位本真节连长度, cell(s.At), s.Length, dr);
    });
  }
  for (QType q : AllQTypes) t.课数[q] += 课数Change[q];
  t.课值 += 课值Change;
  t.有正课日数 += 有正课日数Change;
  // The station's total too, so that the node reads what a fresh evaluation gives.
  t.EVTotal.Plus(EVTotalChange);

  if (ru.On(TRuleNo::科目指定日节不排)) t.EV科目指定日节不排.Plus(c.EV科目指定日节不排Change);
  if (ru.On(TRuleNo::课素不得非法连堂)) t.EV不得非法连堂.Plus(c.EV不得非法连堂Change, 1);
  if (t.Has课值周期影响波()) t.EV课值周期影响均衡.Plus(c.EV课值周期影响均衡Change, 1);
  // These four rules apply only to an item with 正 checked, and each also needs its own gate;
  // HandOn returns early on the same condition.
  if (e.GetQChecked(QType::正)) {
    if (ru.On(TRuleNo::课素一天半天不多堂) && e.FRG一天半天不多堂.Enabled())
      t.EV一天半天不多堂.Plus(c.EV一天半天不多堂Change, 1);
    if (ru.On(TRuleNo::课素一周安排天数) && e.FRG一周安排天数.Enabled()) t.EV一周安排天数.Plus(c.EV一周安排天数Change, 1);
    if (ru.On(TRuleNo::课素一天安排节数上限) && e.FRG一天安排节数上限.Enabled())
      t.EV一天安排节数上限.Plus(c.EV一天安排节数上限Change, 1);
    if (ru.On(TRuleNo::课素一天安排节数下限) && e.FRG一天安排节数下限.Enabled())
      t.EV一天安排节数下限.Plus(c.EV一天安排节数下限Change, 1);
  }
}

namespace vit_elem {

// Adds (sign +1) or subtracts (−1) the item's changes, weighted, into one class or
// teacher station.
template <class Station>
void HandOn(const TVITElem &e, Station &to, double v) {
  auto &into = to.Fields();
  const TVITElemChanges &from = e.Fields();
  const THITRules &ru = e.Rules();
  const TElem &elem = *e.Elem();
  // The total already holds each rule's strength and level, so only v is applied to it.
  to.EVTotalChange.Plus(e.EVTotalChange, v);
  if (ru.On(TRuleNo::科目指定日节不排)) into.EV科目指定日节不排Change.Plus(from.EV科目指定日节不排Change, v);
  if (ru.On(TRuleNo::课素不得非法连堂)) into.EV课素不得非法连堂Change.Plus(from.EV不得非法连堂Change, v);
  if (ru.On(TRuleNo::课素周期影响均衡) && elem.RG课值周期影响均衡Enabled())
    into.EV课素课值周期影响均衡Change.Plus(from.EV课值周期影响均衡Change, v);
  if (!elem.GetQChecked(QType::正)) return;
  const TRuleGate &blocks = elem.FRG一天半天不多堂;
  if (ru.On(TRuleNo::课素一天半天不多堂) && blocks.Enabled())
    into.EV课素一天半天不多堂Change.Plus(from.EV一天半天不多堂Change, v, blocks.Level);
  if (ru.On(TRuleNo::课素一周安排天数) && elem.FRG一周安排天数.Enabled())
    into.EV课素一周安排天数Change.Plus(from.EV一周安排天数Change, v);
  if (ru.On(TRuleNo::课素一天安排节数上限) && elem.FRG一天安排节数上限.Enabled())
    into.EV课素一天安排节数上限Change.Plus(from.EV一天安排节数上限Change, v);
  if (ru.On(TRuleNo::课素一天安排节数下限) && elem.FRG一天安排节数下限.Enabled())
    into.EV课素一天安排节数下限Change.Plus(from.EV一天安排节数下限Change, v);
}

void HandOnAll(const TVITElem &e, double sign) {
  // The weight is the importance of the item's course part with the sign in front: importance 2
  // gives +2 on handing on and -2 on withdrawing. It must not change between the two, or they no
  // longer cancel.
  const double v = sign * e.Elem()->FCoursub->Importance().Value;
  // Each class, and below each teacher, receives the whole change, not a share: two classes and
  // one teacher take it in three times. Their stations must exist before this one is built,
  // otherwise a fault is raised.
  for (const TBan *b : e.Elem()->FBans) {
    TVITBan *to = nullptr;
    if (!e.VITO()->FindVITBan(b, to)) ZoRaise(u"TVITElem.IncParentEV"_s);
    HandOn(e, *to, v);
  }
  for (const TTeacher *t : e.Elem()->FTeachers) {
    TVITTeacher *to = nullptr;
    if (!e.VITO()->FindVITTeacher(t, to)) ZoRaise(u"TVITElem.IncParentEV"_s);
    HandOn(e, *to, v);
  }
}

}  // namespace vit_elem

void TVITElem::IncParentEV() { vit_elem::HandOnAll(*this, 1); }

// Withdraws the changes as they stand now, so it has to run before unbuilding alters them;
// afterwards it would subtract something other than what IncParentEV added.
void TVITElem::DecParentEV() { vit_elem::HandOnAll(*this, -1); }
