// The plan-item station: its items, what a placed piece adds to them, the station's own
// rules and what it hands on to its classes and teachers.
#include "engine/hito/hit_elem.h"

#include <algorithm>

#include "common/zo_fault.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hit_ban.h"
#include "engine/hito/hit_cells.h"
#include "engine/hito/hit_teacher.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_elem.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/rules/rules_course.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace hit_elem {

// The gate is on and has the mode.
bool GateIn(const TRuleGate &g, char16_t mode) { return g.Enabled() && g.Mode == QChar(mode); }

// The blocks of the regular, working segmentas of a day or half-day whose item holds a
// run: the non-zero run lengths, segmenta by segmenta.
template <class Segmentas>
void AppendBlocks(THITElem &st, const Segmentas &segmentas, std::vector<uint8_t> &seq) {
  // Appends without clearing, so the caller empties seq first. It reads the runs left by the
  // segmenta items' BuildSelf, which must have run. Lengths 2, 0, 0, 1 add the blocks 2 and 1.
  // Runs are never joined across segmentas: a lesson ending one and a lesson opening the next
  // remain two blocks.
  for (const TWDSegmenta *ws : segmentas) {
    const TDSegmenta *ds = ws->DSegmenta;
    if (!ds->Qob || ds->Qob->Q != QType::正 || !ds->Check有作()) continue;
    const THITElemWDSegmenta *i = st.HITWDSegmenta(ws->Week->Index, ws->Day->Index, ws->Segmenta->Index);
    if (!i || i->实有堂数 == 0) continue;
    for (uint8_t n : i->实际起位续长序列)
      if (n != 0) seq.push_back(n);
  }
}

}  // namespace hit_elem

// ---- Period item

THITElemWDHour::THITElemWDHour(THITElem *vHITElem, TWDHour *vWDHour) : THITEM(vHITElem), WDHour(vWDHour) {}

THITElem *THITElemWDHour::HITElem() const { return static_cast<THITElem *>(HITStation); }

QString THITElemWDHour::HITITLE() const { return HITElem()->HITITLE() + u' ' + WDHour->Title(); }

// A course without a grid, or a period the grid does not mark, leaves the value cleared. The
// scaling comes before both additions so that the station's sum and EVTotal carry the same
// converted value.
void THITElemWDHour::BuildSelf() {
  THITElem &st = *HITElem();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::科目指定日节不排)) return;
  const TRG日节警戒表 *grid = st.Elem->FCoursub->RG不排表();
  TYR yr = EType::G;
  if (!grid || !grid->CheckDH(WDHour->DHour, yr)) return;
  EV科目指定日节不排 = GRU科目指定日节不排->CalcEV(HITByte(课数));
  // A lesson counts with its kind's conversion rate.
  EV科目指定日节不排.Scale(st.HITO()->Inst()->FQECSetting[WDHour->DHour->Qob->Q].折算率);
  st.EV科目指定日节不排.Plus(EV科目指定日节不排, yr);
  st.EVTotal.Plus(EV科目指定日节不排, ru.Strength(TRuleNo::科目指定日节不排), yr);
}

void THITElemWDHour::EVClear() { EV科目指定日节不排 = TEVHaonao(); }

// ---- Segmenta item

THITElemWDSegmenta::THITElemWDSegmenta(THITElem *vHITElem, TWDSegmenta *vWDSegmenta)
    : THITEM(vHITElem), WDSegmenta(vWDSegmenta) {
  // As many periods as the segmenta has, however long it is.
  const size_t n = WDSegmenta->Segmenta->NOH;
  // All three arrays share this length because the run scan writes its output at the index it
  // reads. FScan is a standing buffer for the reversed copy.
  ArrayHours_课数.assign(n, 0);
  实际起位续长序列.assign(n, 0);
  FScan.assign(n, 0);
}

THITElem *THITElemWDSegmenta::HITElem() const { return static_cast<THITElem *>(HITStation); }

QString THITElemWDSegmenta::HITITLE() const { return HITElem()->HITITLE() + u' ' + WDSegmenta->Title(); }

// Also decides how 实际起位续长序列 is to be read: when this is true, slot 0 stands for the last period of
// the segmenta.
bool THITElemWDSegmenta::ScannedBackwards() const { return WDSegmenta->Segmenta->Stage->S == SType::M; }

void THITElemWDSegmenta::PriACCUM(int Start, const TPITElemWeek *PIT) {
  // The piece's periods count from its start, the array from the segmenta's first period. Start 5,
  // offset 1 and first period 4 give slot 2.
  const int first = WDSegmenta->Segmenta->HSection.Start;
  for (const THour *h : PIT->有课Hoururs) {
    const int at = Start + h->Index - first;
    // Positions lie inside one segmenta: a lesson outside it is a fault of the placement.
    if (at < 0 || at >= static_cast<int>(ArrayHours_课数.size())) ZoRaise(u"THITElemWDSegmenta.PriACCUM"_s);
    // Counted, not flagged: a move's change must stay the difference of two fresh counts.
    ArrayHours_课数[static_cast<size_t>(at)] += 1;
  }
  // 应有堂数 is the number of blocks the pieces should form, to be compared with the runs really
  // found. Two pieces of one block each, placed side by side, give 2 expected but a single run,
  // which is how an illegal joining shows.
  课数 += PIT->课数();
  应有堂数 += PIT->堂数();
}

// Writes each run's length at its first slot and 0 elsewhere, and returns the number of runs:
// flags 1, 1, 0, 1 give 2, 0, 0, 1 and the result 2. Out must be at least as long as Flags.
int THITElemWDSegmenta::Calc起位续长(std::span<const uint8_t> Flags, std::span<uint8_t> Out) {
  int runs = 0;
  size_t start = 0;
  uint8_t prev = 0;
  for (size_t i = 0; i < Flags.size(); ++i) {
    // Counts above 1 are levelled to 1, so two lessons in one period still make one period of a
    // run.
    const uint8_t cur = Flags[i] != 0 ? 1 : 0;
    Out[i] = 0;
    if (cur && prev) {
      // start is valid here because prev is set only after a run has begun.
      ++Out[start];
    } else if (cur) {
      Out[i] = 1;
      start = i;
      ++runs;
    }
    prev = cur;
  }
  return runs;
}

void THITElemWDSegmenta::Calc起位续长序列() {
  if (!ScannedBackwards()) {
    实有堂数 = Calc起位续长(ArrayHours_课数, 实际起位续长序列);
    return;
  }
  // The early lessons lead up to the morning: they are read from the last period back.
  std::reverse_copy(ArrayHours_课数.begin(), ArrayHours_课数.end(), FScan.begin());
  // The result stays in reading order and is not turned back. Counts 0, 1, 1 are read as 1, 1, 0
  // and give 2, 0, 0.
  实有堂数 = Calc起位续长(FScan, 实际起位续长序列);
}

// Each run has exactly one non-zero slot, so this recount agrees with 实有堂数 once the sequence is
// built.
int THITElemWDSegmenta::Calc实有堂数() const {
  return static_cast<int>(std::count_if(实际起位续长序列.begin(), 实际起位续长序列.end(), [](uint8_t n) { return n != 0; }));
}

void THITElemWDSegmenta::BuildSelf() {
  // Done before the rule is tested, because the half-day and day items read these runs even when
  // this rule is off.
  Calc起位续长序列();
  THITElem &st = *HITElem();
  const THITRules &ru = st.Rules();
  // Self-study courses are exempt: their adjoining lessons are not scored as joined blocks.
  if (!st.Elem->FCourse->Isnt自习() || !ru.On(TRuleNo::课素不得非法连堂)) return;
  EV不得非法连堂 = GRU课素不得非法连堂->CalcEV(HITByte(应有堂数), HITByte(实有堂数));
  st.EV不得非法连堂.Plus(EV不得非法连堂, 1);
  st.EVTotal.Plus(EV不得非法连堂, ru.Strength(TRuleNo::课素不得非法连堂), EType::R);
}

// Clears what the scan derives. The period counts, 课数 and 应有堂数 come from PriACCUM and are kept for
// the next scan.
void THITElemWDSegmenta::EVClear() {
  std::fill(实际起位续长序列.begin(), 实际起位续长序列.end(), 0);
  实有堂数 = 0;
  EV不得非法连堂 = TEVHaonao();
}

// ---- Half-day item

THITElemWDKob::THITElemWDKob(THITElem *vHITElem, TWDKob *vWDKob) : THITEM(vHITElem), WDKob(vWDKob) {}

THITElem *THITElemWDKob::HITElem() const { return static_cast<THITElem *>(HITStation); }

QString THITElemWDKob::HITITLE() const { return HITElem()->HITITLE() + u' ' + WDKob->Title(); }

// The span points into FSeq and is valid only until the next call on this item.
std::span<const uint8_t> THITElemWDKob::Calc各堂课数序列() {
  FSeq.clear();
  hit_elem::AppendBlocks(*HITElem(), WDKob->WDSegmentas, FSeq);
  return FSeq;
}

void THITElemWDKob::BuildSelf() {
  THITElem &st = *HITElem();
  const THITRules &ru = st.Rules();
  // The gate's mode needs no test here, since half-day items are created only when it is the
  // half-day one.
  const TRuleGate &g = st.Elem->FRG一天半天不多堂;
  if (!ru.On(TRuleNo::课素一天半天不多堂) || !g.Enabled()) return;
  EV正课不多堂 = GRU课素一天半天不多堂->CalcEV(Calc各堂课数序列());
  st.EV一天半天不多堂.Plus(EV正课不多堂, 1);
  st.EVTotal.Plus(EV正课不多堂, ru.Strength(TRuleNo::课素一天半天不多堂), g.Level);
}

void THITElemWDKob::EVClear() { EV正课不多堂 = TEVHaonao(); }

// ---- Day item

THITElemWDay::THITElemWDay(THITElem *vHITElem, TWDay *vWDay) : THITEM(vHITElem), WDay(vWDay) {}

THITElem *THITElemWDay::HITElem() const { return static_cast<THITElem *>(HITStation); }

QString THITElemWDay::HITITLE() const { return HITElem()->HITITLE() + u' ' + WDay->Title(); }

// Takes the blocks of the whole day, so one in the morning and one in the afternoon stand in the
// same sequence. As with the half-day, the span lasts until the next call.
std::span<const uint8_t> THITElemWDay::Calc正课各堂课数序列() {
  FSeq.clear();
  hit_elem::AppendBlocks(*HITElem(), WDay->ArrayWDSegmentas, FSeq);
  return FSeq;
}

void THITElemWDay::BuildSelf() {
  THITElem &st = *HITElem();
  const THITRules &ru = st.Rules();
  const TElem &e = *st.Elem;
  // Marked and added up before any rule is tested, because the station's rule on days per week
  // needs 有正课日数 even when no rule of the day itself is on.
  日有正课标记 = Calc日有正课标记();
  st.有正课日数 += 日有正课标记;
  // Here the mode must be tested, as a day item may exist only for the sake of another rule.
  if (ru.On(TRuleNo::课素一天半天不多堂) && hit_elem::GateIn(e.FRG一天半天不多堂, u'日')) {
    EV正课不多堂 = GRU课素一天半天不多堂->CalcEV(Calc正课各堂课数序列());
    st.EV一天半天不多堂.Plus(EV正课不多堂, 1);
    st.EVTotal.Plus(EV正课不多堂, ru.Strength(TRuleNo::课素一天半天不多堂), e.FRG一天半天不多堂.Level);
  }
  if (ru.On(TRuleNo::课素一天安排节数上限) && e.FRG一天安排节数上限.Enabled()) {
    const TRuleGate &g = e.FRG一天安排节数上限;
    // The limit goes first and the placed number second, likewise for the lower limit below. 正课数
    // holds regular lessons only.
    EV安排节数上限 = GRU课素一天安排节数上限->CalcEV(HITByte(g.NWantAsInteger()), HITByte(正课数));
    st.EV一天安排节数上限.Plus(EV安排节数上限, 1);
    st.EVTotal.Plus(EV安排节数上限, ru.Strength(TRuleNo::课素一天安排节数上限), g.Level);
  }
  if (ru.On(TRuleNo::课素一天安排节数下限) && e.FRG一天安排节数下限.Enabled()) {
    const TRuleGate &g = e.FRG一天安排节数下限;
    EV安排节数下限 = GRU课素一天安排节数下限->CalcEV(HITByte(g.NWantAsInteger()), HITByte(正课数));
    st.EV一天安排节数下限.Plus(EV安排节数下限, 1);
    st.EVTotal.Plus(EV安排节数下限, ru.Strength(TRuleNo::课素一天安排节数下限), g.Level);
  }
}

// 正课数 is not cleared, being placement; the mark is, because BuildSelf works it out again.
void THITElemWDay::EVClear() {
  日有正课标记 = 0;
  EV正课不多堂 = TEVHaonao();
  EV安排节数上限 = TEVHaonao();
  EV安排节数下限 = TEVHaonao();
}

// ---- Station

THITElem::THITElem(THITO *vHITO, TElem *vElem) : THITRootStation(vHITO), Elem(vElem) { BuildItems(); }

QString THITElem::HITITLE() const { return TBan::ToNameSS(Elem->FBans, u',') + u' ' + Elem->FCourse->Name(); }

// Day items are made if at least one rule needs them. The days-per-week rule is among them
// although the station scores it, because its count of days is gathered by the day items. An item
// without regular lessons needs none.
bool THITElem::Check_If_Do_HITWDays() const {
  const THITRules &ru = *FRules;
  const TElem &e = *Elem;
  if (!e.GetQChecked(QType::正)) return false;
  return (ru.On(TRuleNo::课素一天半天不多堂) && hit_elem::GateIn(e.FRG一天半天不多堂, u'日')) ||
         (ru.On(TRuleNo::课素一周安排天数) && e.FRG一周安排天数.Enabled()) ||
         (ru.On(TRuleNo::课素一天安排节数上限) && e.FRG一天安排节数上限.Enabled()) ||
         (ru.On(TRuleNo::课素一天安排节数下限) && e.FRG一天安排节数下限.Enabled());
}

// The same gate serves days and half-days, and its single mode decides which of the two gets items
// for this rule.
bool THITElem::Check_If_Do_HITWDKobs() const {
  return Elem->GetQChecked(QType::正) && FRules->On(TRuleNo::课素一天半天不多堂) &&
         hit_elem::GateIn(Elem->FRG一天半天不多堂, u'口');
}

void THITElem::BuildItems() {
  const TCalen &c = FHITO->Calen();
  const THITShape &s = *FShape;
  HITAddWorkingWDHours(ArrayHITWDHours, this, c, s);
  ArrayHITWDSegmentas.Init(s.CellsWD() * s.SEGA);
  for (int w = 0; w < s.W; ++w)
    for (int d = 0; d < s.D; ++d)
      for (int g = 0; g < s.SEGA; ++g)
        if (c.ArrayDSegmentas()[d][g]->Check有作())
          ArrayHITWDSegmentas.Add(s.WDSEGA(w, d, g), this, c.ArrayWDSegmentas()[w][d][g]);
  // The grid is sized even when no day item follows, because PriACCUM and the sequence of daily
  // counts look days up regardless and expect null.
  ArrayHITWDays.Init(s.CellsWD());
  if (Check_If_Do_HITWDays())
    for (int w = 0; w < s.W; ++w)
      for (int d = 0; d < s.D; ++d)
        if (c.ArrayDays()[d]->Check有作正DKob()) ArrayHITWDays.Add(s.WD(w, d), this, c.ArrayWDays()[w][d]);
  ArrayHITWDKobs.Init(s.CellsWD() * 2);
  if (Check_If_Do_HITWDKobs())
    for (int w = 0; w < s.W; ++w)
      for (int d = 0; d < s.D; ++d)
        for (KType k : AllKTypes) {
          const TDKob *dk = c.ArrayDKobs()[d][k];
          if (dk && dk->Check有作正()) ArrayHITWDKobs.Add(s.WDK(w, d, k), this, c.ArrayWDKobs()[w][d][k]);
        }
  WADArray_课值.assign(static_cast<size_t>(s.CellsWD()), 0.0f);
  // Settled once when the station is built. The wave has its size only if this is true, so later
  // code asks this flag before touching it.
  FHasWave = FRules->On(TRuleNo::课素周期影响均衡) && Elem->RG课值周期影响均衡Enabled();
  if (FHasWave) 课值周期影响波 = T周期影响波(s.W, s.D);
  // For run starts and for all periods of runs alike there is a pair of tables: counts per length,
  // and the longest length present. CountRun keeps the two in step.
  节连起点WDHours.assign(static_cast<size_t>(s.CellsWDH()), 0);
  点位本真节连长度.assign(static_cast<size_t>(s.CellsWDH()), 0);
  节连起点计数.assign(static_cast<size_t>(s.CellsWDH()), TLLLArray<uint8_t>{});
  本真节连计数.assign(static_cast<size_t>(s.CellsWDH()), TLLLArray<uint8_t>{});
}

// Searches from the longest down, so one run of 1 and one of 3 give 3; 0 means no run in the cell.
int THITElem::LongestOf(const TLLLArray<uint8_t> &Counts) {
  for (int l = TLLLArray<uint8_t>::High; l >= TLLLArray<uint8_t>::Low; --l)
    if (Counts[l] > 0) return l;
  return 0;
}

// dr is 1 to add a run and -1 to take one away. The counts are kept so that a removal can restore
// the right length: with runs of 2 and 3 in a cell Table holds 3, and taking away the 3 brings
// back 2. Taking away a run that was not counted raises a fault, as does a length or cell out of
// range. A negative index turned into size_t is caught as too large.
void THITElem::CountRun(std::vector<TLLLArray<uint8_t>> &Counts, std::vector<int8_t> &Table, size_t Cell, int lll,
                        int dr) {
  if (lll < TLLLArray<uint8_t>::Low || lll > TLLLArray<uint8_t>::High || Cell >= Counts.size() ||
      (dr < 0 && Counts[Cell][lll] == 0))
    ZoRaise(u"THITElem.CountRun"_s);
  Counts[Cell][lll] = static_cast<uint8_t>(Counts[Cell][lll] + dr);
  Table[Cell] = static_cast<int8_t>(LongestOf(Counts[Cell]));
}

// Adds one placed piece to the items and totals. The piece gives weeks and relative periods;
// Postime supplies the day and the first period. Nothing is scored here, and EVClear does not undo
// it.
void THITElem::PriACCUM(const TParket *, const TDHour *Postime, const TPITElem *PITElem) {
  const QString routine = u"THITElem.PriACCUM"_s;
  const THITShape &s = *FShape;
  const int D0 = Postime->Day->Index;
  const int P0 = Postime->Hour->Index;
  const TCalen &c = FHITO->Calen();
  for (const auto &e : PITElem->WHoururs_Elean) {
    const int w = e.Key->Week->Index;
    const int h = P0 + e.Key->Hour->Index;
    THITElemWDHour *i = HITWDHour(w, D0, h);
    // A piece reaching into a period that is not working has no item to take it, and is raised as
    // a fault instead of being dropped.
    if (!i) ZoRaise(routine);
    ++i->课数;
    有课WDHours.push_back(c.ArrayWDHours()[w][D0][h]);
  }
  for (const auto &e : PITElem->节连起点WHoururs)
    CountRun(节连起点计数, 节连起点WDHours, static_cast<size_t>(s.WDH(e.Key->Week->Index, D0, P0 + e.Key->Hour->Index)),
             e.Value->lll, 1);
  for (const auto &e : PITElem->WHoururs_节连)
    CountRun(本真节连计数, 点位本真节连长度, static_cast<size_t>(s.WDH(e.Key->Week->Index, D0, P0 + e.Key->Hour->Index)),
             e.Value->lll, 1);
  // The segmenta of the starting period is used for the whole piece, which is why the segmenta
  // item rejects lessons beyond its ends.
  const int sega = Postime->DSegmenta->Segmenta->Index;
  const QType Q = PITElem->PITO->Q();
  for (const auto &e : PITElem->PITWeeks) {
    const int w = e.Key->Index;
    THITElemWDSegmenta *i = HITWDSegmenta(w, D0, sega);
    if (!i) ZoRaise(routine);
    i->PriACCUM(P0, e.Value.get());
    WADArray_课值[static_cast<size_t>(s.WD(w, D0))] += e.Value->课值Enabled;
    // Day items may be missing, which is no fault here. Only pieces of regular lessons count
    // towards the daily limits.
    if (THITElemWDay *day = HITWDay(w, D0); day && Q == QType::正) day->正课数 += e.Value->课数();
  }
  课数[Q] += PITElem->课数.Total;
  课值 += PITElem->课值Enabled;
}

// Gives 0 when the item has no planned value, which also avoids a division by zero.
float THITElem::Calc课素课值SR() const { return Elem->F课值 > 0 ? 课值 / Elem->F课值 : 0.0f; }

float THITElem::Calc课素课数SR(QType Q) const {
  const int planned = Elem->F课节数[Q].Total;
  // Both numbers are made float first: 3 of 4 lessons give 0.75, where whole-number division would
  // give 0.
  return planned > 0 ? static_cast<float>(课数[Q]) / static_cast<float>(planned) : 0.0f;
}

// Goes through the weeks inside each day, so the first day of all weeks comes before the second
// day. The marks must already be set by the day items. At most n entries remain, and the span is
// valid until FSeq is next filled.
std::span<const uint8_t> THITElem::Get各有正课日正课数序列(int n) {
  FSeq.clear();
  const THITShape &s = *FShape;
  for (int d = 0; d < s.D; ++d)
    for (int w = 0; w < s.W; ++w)
      if (const THITElemWDay *i = HITWDay(w, d); i && i->日有正课标记 == 1) FSeq.push_back(HITByte(i->正课数));
  if (static_cast<int>(FSeq.size()) > n) FSeq.resize(static_cast<size_t>(n));
  return FSeq;
}

// The order matters. Segmenta items find the runs that day and half-day items read, day items
// count the days that the station's BuildSelf needs, and the parents may get the values only when
// EVTotal is complete. The station must have been cleared before, since all sums are added to.
void THITElem::EVGet() {
  const THITShape &s = *FShape;
  for (int d = 0; d < s.D; ++d)
    for (int h = 0; h < s.H; ++h)
      for (int w = 0; w < s.W; ++w)
        if (THITElemWDHour *i = HITWDHour(w, d, h)) i->BuildSelf();
  for (THITElemWDSegmenta &i : ArrayHITWDSegmentas.Items()) i.BuildSelf();
  for (THITElemWDay &i : ArrayHITWDays.Items()) i.BuildSelf();
  for (THITElemWDKob &i : ArrayHITWDKobs.Items()) i.BuildSelf();
  BuildSelf();
  IncParentEV();
}

void THITElem::BuildSelf() {
  const THITRules &ru = *FRules;
  const TRuleGate &days = Elem->FRG一周安排天数;
  if (Elem->GetQChecked(QType::正) && ru.On(TRuleNo::课素一周安排天数) && days.Enabled()) {
    // Scored from the wanted and actual number of days, the lessons on each such day and the
    // placed share of the planned regular lessons, so the rule can take a half-placed item into
    // account.
    EV一周安排天数 = GRU课素一周安排天数->CalcEV(HITByte(days.NWantAsInteger()), HITByte(有正课日数),
                                                  Get各有正课日正课数序列(有正课日数), Calc课素课数SR(QType::正));
    EVTotal.Plus(EV一周安排天数, ru.Strength(TRuleNo::课素一周安排天数), days.Level);
  }
  if (FHasWave) {
    // Rebuilt from the placed value of each day, so values taken or added since the last pass are
    // reflected.
    课值周期影响波.Clear();
    for (int w = 0; w < FShape->W; ++w)
      for (int d = 0; d < FShape->D; ++d)
        if (const float v = WADArray_课值[static_cast<size_t>(FShape->WD(w, d))]; v != 0)
          课值周期影响波.Plus(FHITO->UnitWave(w, d), v);
    EV课值周期影响均衡 = GRU课素周期影响均衡->CalcEV(课值周期影响波, Calc课素课值SR());
    EVTotal.Plus(EV课值周期影响均衡, ru.Strength(TRuleNo::课素周期影响均衡), EType::Y);
  }
}

void THITElem::EVClear() {
  if (FHasWave) 课值周期影响波.Clear();
  // The day items add to this number on each pass; left standing, 3 days would become 6 on the
  // second pass. The lesson counts, values and run tables stay, because they belong to the
  // placement.
  有正课日数 = 0;
  EVTotal = TEVGeneral();
  EV科目指定日节不排 = TEVGeneral();
  EV不得非法连堂 = TEVHaonao();
  EV课值周期影响均衡 = TEVHaonao();
  EV一周安排天数 = TEVHaonao();
  EV一天半天不多堂 = TEVHaonao();
  EV一天安排节数上限 = TEVHaonao();
  EV一天安排节数下限 = TEVHaonao();
  for (THITElemWDHour &i : ArrayHITWDHours.Items()) i.EVClear();
  for (THITElemWDSegmenta &i : ArrayHITWDSegmentas.Items()) i.EVClear();
  for (THITElemWDKob &i : ArrayHITWDKobs.Items()) i.EVClear();
  for (THITElemWDay &i : ArrayHITWDays.Items()) i.EVClear();
}

namespace hit_elem {

// What an item hands on to one class or teacher station, at weight v.
template <class Station>
void HandOn(const THITElem &e, const THITRules &ru, Station &to, double v) {
  // The sums per rule go on only under the conditions by which they were scored. EVTotal goes on
  // regardless, and already contains the rule strengths, so v is the only weight applied here.
  const TElem &elem = *e.Elem;
  if (ru.On(TRuleNo::科目指定日节不排)) to.EV科目指定日节不排.Plus(e.EV科目指定日节不排, v);
  if (ru.On(TRuleNo::课素不得非法连堂)) to.EV课素不得非法连堂.Plus(e.EV不得非法连堂, v);
  if (ru.On(TRuleNo::课素周期影响均衡) && elem.RG课值周期影响均衡Enabled())
    to.EV课素课值周期影响均衡.Plus(e.EV课值周期影响均衡, v);
  if (elem.GetQChecked(QType::正)) {
    if (ru.On(TRuleNo::课素一周安排天数) && elem.FRG一周安排天数.Enabled())
      to.EV课素一周安排天数.Plus(e.EV一周安排天数, v);
    // The gate's level goes along because the receiving sum keeps yellow and red apart, while the
    // item's own sum does not.
    const TRuleGate &blocks = elem.FRG一天半天不多堂;
    if (ru.On(TRuleNo::课素一天半天不多堂) && blocks.Enabled())
      to.EV课素一天半天不多堂.Plus(e.EV一天半天不多堂, v, blocks.Level);
    if (ru.On(TRuleNo::课素一天安排节数上限) && elem.FRG一天安排节数上限.Enabled())
      to.EV课素一天安排节数上限.Plus(e.EV一天安排节数上限, v);
    if (ru.On(TRuleNo::课素一天安排节数下限) && elem.FRG一天安排节数下限.Enabled())
      to.EV课素一天安排节数下限.Plus(e.EV一天安排节数下限, v);
  }
  to.EVTotal.Plus(e.EVTotal, v);
}

}  // namespace hit_elem

// Each class and each teacher receives the full value, not a share: an item with two classes and
// one teacher hands its total on three times. The weight is the importance of the coursub. A class
// or teacher without a station raises a fault, since its part of the score would be lost.
void THITElem::IncParentEV() {
  const double v = Elem->FCoursub->Importance().Value;
  for (const TBan *b : Elem->FBans) {
    THITBan *to = FHITO->HITBans.Get(b);
    if (!to) ZoRaise(u"THITElem.IncParentEV"_s);
    hit_elem::HandOn(*this, *FRules, *to, v);
  }
  for (const TTeacher *t : Elem->FTeachers) {
    THITTeacher *to = FHITO->HITTeachers.Get(t);
    if (!to) ZoRaise(u"THITElem.IncParentEV"_s);
    hit_elem::HandOn(*this, *FRules, *to, v);
  }
}
