/*
 * Scores one venue from the number of its places in use. PriACCUM adds a placed piece's use to the
 * cells it covers; EVGet then lets the cells add their values into the station's rule fields and
 * EVTotal, and IncParentEV passes those sums to the root under the venue's weight. Scoring adds to
 * what is there, so a repeated EVGet needs EVClear first, which leaves RP用量 alone.
 */
#include "engine/hito/hit_res.h"

#include "common/zo_fault.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hit_cells.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_res.h"
#include "engine/rules/rules_resource.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "model/res.h"

using namespace Qt::StringLiterals;

THITResWDHour::THITResWDHour(THITRes *vHITRes, TWDHour *vWDHour) : THITEM(vHITRes), WDHour(vWDHour) {}

THITRes *THITResWDHour::HITRes() const { return static_cast<THITRes *>(HITStation); }

QString THITResWDHour::HITITLE() const { return HITRes()->HITITLE() + u' ' + WDHour->Title(); }

void THITResWDHour::BuildSelf() {
  THITRes &st = *HITRes();
  const THITRules &ru = st.Rules();
  if (ru.On(TRuleNo::资源指定日节不排)) {
    TYR yr = EType::G;
    if (st.Res->RG不排表().CheckDH(WDHour->DHour, yr)) {
      EV指定日节不排 = GRU资源指定日节不排->CalcEV(HITSmallInt(RP用量));
      st.EV指定日节不排.Plus(EV指定日节不排, yr);
      // The level left in yr by the CheckDH call selects where the value is added, here and in the
      // rule field.
      st.EVTotal.Plus(EV指定日节不排, ru.Strength(TRuleNo::资源指定日节不排), yr);
    }
  }
  const TRuleGate &g = st.Res->RG容量上限();
  if (ru.On(TRuleNo::资源单时用量不超限) && g.Enabled()) {
    EV单时用量不超限 = GRU资源单时用量不超限->CalcEV(HITSmallInt(RP用量), HITSmallInt(g.NWantAsInteger()));
    st.EVTotal.Plus(EV单时用量不超限, ru.Strength(TRuleNo::资源单时用量不超限), g.Level);
    // Summed without a level, which EVTotal has just received; IncParentEV supplies the level for
    // the root's field.
    st.EV单时用量不超限.Plus(EV单时用量不超限, 1);
  }
}

void THITResWDHour::EVClear() {
  EV指定日节不排 = TEVHaonao();
  EV单时用量不超限 = TEVHaonao();
}

THITRes::THITRes(THITO *vHITO, TRes *vRes)
    : THITRootStation(vHITO), Res(vRes) {
  HITAddWorkingWDHours(ArrayHITWDHours, this, vHITO->Calen(), *FShape);
}

QString THITRes::HITITLE() const { return Res->Name(); }

double THITRes::Weight() const {
  return static_cast<double>(Res->Importance().Value) * HITO()->Inst()->F资维权重;
}

void THITRes::PriACCUM(const TParket *, const TDHour *Postime, const TPITRes *PITRes) {
  const int d = Postime->Day->Index;
  const int p = Postime->Hour->Index;
  for (const auto &e : PITRes->PITWHoururs) {
    // Offsets count from the placed period: a piece at period 2 with offset 1 uses period 3. A
    // cell without an item is not working time.
    THITResWDHour *i = HITWDHour(e.Key->Week->Index, d, p + e.Key->Hour->Index);
    if (!i) ZoRaise(u"THITRes.PriACCUM"_s);
    i->RP用量 += e.Value->RP用量;
  }
}

// The inherited BuildSelf is empty, so the cells do all the scoring.
void THITRes::EVGet() {
  for (THITResWDHour &i : ArrayHITWDHours.Items()) i.BuildSelf();
  IncParentEV();
}

void THITRes::EVClear() {
  EVTotal = TEVGeneral();
  EV指定日节不排 = TEVGeneral();
  EV单时用量不超限 = TEVHaonao();
  for (THITResWDHour &i : ArrayHITWDHours.Items()) i.EVClear();
}

void THITRes::IncParentEV() {
  THITO &root = *HITO();
  const double w = Weight();
  root.EVTotal.Plus(EVTotal, w);
  if (FRules->On(TRuleNo::资源指定日节不排)) root.EV资源指定日节不排.Plus(EV指定日节不排, w);
  const TRuleGate &g = Res->RG容量上限();
  if (FRules->On(TRuleNo::资源单时用量不超限) && g.Enabled()) root.EV资源单时用量不超限.Plus(EV单时用量不超限, w, g.Level);
}
