// The venue delta station and its period items.
#include "engine/vito/vit_res.h"

#include "common/zo_fault.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hit_res.h"
#include "engine/hito/hito.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/pito/pit_res.h"
#include "engine/rules/rules_resource.h"
#include "engine/vito/vito.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/res.h"

using namespace Qt::StringLiterals;

namespace vit_res {

THITResWDHour *ItemTwin(TVITRes *st, const TWDHour *X) {
  THITResWDHour *h = st->HITRes()->HITWDHour(X->Week->Index, X->Day->Index, X->Hour->Index);
  if (!h) ZoRaise(u"TVITResWDHour.Create"_s);
  return h;
}

THITRes *StationTwin(TVITO *VITO, TRes *Res) {
  THITRes *h = VITO->HITO()->HITReses.Get(Res);
  if (!h) ZoRaise(u"TVITRes.Create"_s);
  return h;
}

}  // namespace vit_res

// ---- Period item

TVITResWDHour::TVITResWDHour(TVITRes *vVITRes, TWDHour *vWDHour) : TVITEM(vVITRes, vit_res::ItemTwin(vVITRes, vWDHour)) {}

TVITRes *TVITResWDHour::VITRes() const { return static_cast<TVITRes *>(VITStation); }
THITResWDHour *TVITResWDHour::HITResWDHour() const { return static_cast<THITResWDHour *>(HIT); }
TWDHour *TVITResWDHour::WDHour() const { return HITResWDHour()->WDHour; }

void TVITResWDHour::BuildSelf恒常() {
  TVITRes &st = *VITRes();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::资源指定日节不排)) return;
  TYR yr = EType::G;
  if (!st.Res()->RG不排表().CheckDH(WDHour()->DHour, yr)) return;
  EV指定日节不排Change = GRU资源指定日节不排->CalcEVChange(HITSmallInt(RP用量Change));
  st.EVTotalChange.Plus(EV指定日节不排Change, ru.Strength(TRuleNo::资源指定日节不排), yr);
  st.EV指定日节不排Change.Plus(EV指定日节不排Change, yr);
}

void TVITResWDHour::BuildSelf无常() {
  TVITRes &st = *VITRes();
  const THITRules &ru = st.Rules();
  const TRuleGate &g = st.Res()->RG容量上限();
  if (!ru.On(TRuleNo::资源单时用量不超限) || !g.Enabled()) return;
  const THITResWDHour &t = *HITResWDHour();
  EV单时用量不超限Change =
      GRU资源单时用量不超限->CalcEV(HITSmallInt(t.RP用量 + RP用量Change), HITSmallInt(g.NWantAsInteger())) -
      t.EV单时用量不超限;
  st.EVTotalChange.Plus(EV单时用量不超限Change, ru.Strength(TRuleNo::资源单时用量不超限), g.Level);
  st.EV单时用量不超限Change.Plus(EV单时用量不超限Change, 1);
}

void TVITResWDHour::UnbuildSelf无常() {
  TVITRes &st = *VITRes();
  const THITRules &ru = st.Rules();
  const TRuleGate &g = st.Res()->RG容量上限();
  if (ru.On(TRuleNo::资源单时用量不超限) && g.Enabled()) {
    st.EVTotalChange.Minus(EV单时用量不超限Change, ru.Strength(TRuleNo::资源单时用量不超限), g.Level);
    st.EV单时用量不超限Change.Minus(EV单时用量不超限Change, 1);
  }
  EV单时用量不超限Change = TEVHaonao();
}

void TVITResWDHour::ApplySelf() {
  THITResWDHour &t = *HITResWDHour();
  t.RP用量 += RP用量Change;
  if (EV指定日节不排Change.Having()) t.EV指定日节不排.Plus(EV指定日节不排Change, 1);
  if (EV单时用量不超限Change.Having()) t.EV单时用量不超限.Plus(EV单时用量不超限Change, 1);
}

// ---- Station

TVITRes::TVITRes(TVITO *vVITO, TRes *vRes, TUnlinked u) : TVITStation(vVITO, vit_res::StationTwin(vVITO, vRes), u) {}

TVITRes::TVITRes(TVITO *vVITO, TRes *vRes) : TVITStation(vVITO, vit_res::StationTwin(vVITO, vRes)) {}

TVITRes::~TVITRes() { ArrayVITWDHours.Clear(); }

TRes *TVITRes::Res() const { return HITRes()->Res; }
THITRes *TVITRes::HITRes() const { return static_cast<THITRes *>(HIT); }
TVITO *TVITRes::VITO() const { return static_cast<TVITO *>(VITParent); }
const THITRules &TVITRes::Rules() const { return VITO()->Rules(); }
double TVITRes::Weight() const { return HITRes()->Weight(); }

TVITResWDHour *TVITRes::FindVITWDHour(const TWDHour *k) const {
  return ArrayVITWDHours.Find([k](const TVITResWDHour &i) { return i.WDHour() == k; });
}

TVITResWDHour *TVITRes::GetVITWDHourCINF(TWDHour *k) {
  if (TVITResWDHour *i = FindVITWDHour(k)) return i;
  return ArrayVITWDHours.Add(std::make_unique<TVITResWDHour>(this, k));
}

void TVITRes::PriACCUM(const TParket *, const TDHour *Postime, int dr, const TPITRes *PITRes) {
  const TCalen &c = VITO()->HITO()->Calen();
  const int d = Postime->Day->Index;
  const int p = Postime->Hour->Index;
  for (const auto &e : PITRes->PITWHoururs)
    GetVITWDHourCINF(c.ArrayWDHours()[e.Key->Week->Index][d][p + e.Key->Hour->Index])->PriACCUM(e.Value->RP用量, dr);
}

void TVITRes::BuildInitially() {
  VITForEach([](TVITEM &i) { i.BuildInitially(); }, ArrayVITWDHours);
  CountOfSubDebuildeds = 0;
  SelfDebuilded = false;
  IncParentEV();
}

void TVITRes::ReBuild() {
  VITForEach([](TVITEM &i) { i.ReBuild(); }, ArrayVITWDHours);
  SelfDebuilded = false;
  IncParentEV();
  VITParent->CountOfSubDebuildeds -= 1;
}

void TVITRes::DebuildMates() {
  DebuildMatesOf(ArrayVITWDHours);
}

void TVITRes::Apply() {
  VITForEach([](TVITEM &i) { i.Apply(); }, ArrayVITWDHours);
  ApplySelf();
}

void TVITRes::ApplySelf() {
  THITRes &t = *HITRes();
  t.EVTotal.Plus(EVTotalChange);
  if (EV指定日节不排Change.Having()) t.EV指定日节不排.Plus(EV指定日节不排Change);
  if (EV单时用量不超限Change.Having()) t.EV单时用量不超限.Plus(EV单时用量不超限Change, 1);
}

void TVITRes::HandOn(double sign) {
  TVITO &root = *VITO();
  const double w = sign * Weight();
  if (EV指定日节不排Change.Having()) root.Fields().EV资源指定日节不排Change.Plus(EV指定日节不排Change, w);
  const TRuleGate &g = Res()->RG容量上限();
  if (Rules().On(TRuleNo::资源单时用量不超限) && g.Enabled())
    root.Fields().EV资源单时用量不超限Change.Plus(EV单时用量不超限Change, w, g.Level);
  root.EVTotalChange.Plus(EVTotalChange, w);
}

void TVITRes::IncParentEV() { HandOn(1); }
void TVITRes::DecParentEV() { HandOn(-1); }

TVITEM *TVITRes::WithdrawableItem(int k) { return VITWithdrawableAt(k, ArrayVITWDHours); }

void TVITRes::FoldSelf() {
  VITFoldItems(*this, FRecord);
}

void TVITRes::UnfoldSelf() {
  TVITRes scratch(VITO(), Res(), TUnlinked{});
  VITUnfoldItems(*this, scratch, FRecord, [&](const TParket *p, const TDHour *at, int dr) {
    if (const TPITRes *pit = p->FPatt->FPITObj->PITReses().Get(Res())) scratch.PriACCUM(p, at, dr, pit);
  });
}
