/*
 * Scores how often teachers who exclude each other are present at the same marked period. The
 * constructor makes one item per week and marked day-period. PriACCUM then adds each placement's
 * teachers to those items, EVGet scores them into the station's sums, and IncParentEV passes the
 * sums to the root. Scoring reads the teacher lists as they stand, so accumulation must come
 * first. EVClear drops the values but keeps the lists, which allows a new scoring pass without
 * placing the lessons again.
 */
#include "engine/hito/hit_tmx.h"

#include <algorithm>

#include "common/zo_fault.h"
#include "engine/exclusions/tmx.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hito.h"
#include "engine/pito/pit_res.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

THITTmx互斥WDHour::THITTmx互斥WDHour(THITTmx *vHITTmx, TWDHour *vWDHour) : THITEM(vHITTmx), WDHour(vWDHour) {
  // A teacher joins the list at most once: no allocation while moves come and go.
  Teachers_现身数.reserve(vHITTmx->Tmx->FTeachers.size());
}

THITTmx *THITTmx互斥WDHour::HITTmx() const { return static_cast<THITTmx *>(HITStation); }

QString THITTmx互斥WDHour::HITITLE() const { return HITTmx()->HITITLE() + u' ' + WDHour->Title(); }

// Entries never hold a count of 0, so the list's size is the number of teachers present. Adding 2
// and then -2 for a teacher removes the entry; adding 0 for an absent one creates none.
void THITTmx互斥WDHour::AddTeacher(TTeacher *Teacher, int n) {
  auto it = std::find_if(Teachers_现身数.begin(), Teachers_现身数.end(),
                         [Teacher](const auto &p) { return p.first == Teacher; });
  if (it == Teachers_现身数.end()) {
    if (n != 0) Teachers_现身数.emplace_back(Teacher, n);
    return;
  }
  it->second += n;
  if (it->second == 0) Teachers_现身数.erase(it);
}

int THITTmx互斥WDHour::Count(const TTeacher *Teacher) const {
  for (const auto &p : Teachers_现身数)
    if (p.first == Teacher) return p.second;
  return 0;
}

// Importances of 1 and 2 give a weight of 1.5, the mean for a pair. With three teachers of
// importance 1 it is also 1.5, so the weight grows with the crowd.
float THITTmx互斥WDHour::Calc相逢权重() const {
  float sum = 0;
  for (const auto &p : Teachers_现身数) sum += p.first->FImportance.Value;
  return sum / 2;
}

void THITTmx互斥WDHour::BuildSelf() {
  THITTmx &st = *HITTmx();
  const THITRules &ru = st.Rules();
  if (!ru.On(TRuleNo::教师指定日节互斥)) return;
  EV教师指定日节互斥 =
      GRU教师指定日节互斥->CalcEV(HITShortInt(static_cast<int>(Teachers_现身数.size())));
  // Scaled before the value is added anywhere, so the item, the rule sum and the total agree.
  EV教师指定日节互斥.Scale(Calc相逢权重());
  const EType level = st.Tmx->RG互斥日节表().GetDH(WDHour->DHour);
  st.EV教师指定日节互斥.Plus(EV教师指定日节互斥, level);
  st.EVTotal.Plus(EV教师指定日节互斥, ru.Strength(TRuleNo::教师指定日节互斥), level);
}

void THITTmx互斥WDHour::EVClear() { EV教师指定日节互斥 = TEVHaonao(); }

THITTmx::THITTmx(THITO *vHITO, TTmx *vTmx)
    : THITRootStation(vHITO), Tmx(vTmx) {
  GetHIT互斥WDHours();
}

void THITTmx::GetHIT互斥WDHours() {
  const TCalen &c = HITO()->Calen();
  const TRG日节警戒表 &grid = Tmx->RG互斥日节表();
  std::vector<int> cells = grid.CheckedDHItems().Cells();
  // The grid keeps its marks in no order: items follow the calendar's.
  std::sort(cells.begin(), cells.end());
  HIT互斥WDHours.Init(FShape->CellsWDH());
  for (int w = 0; w < FShape->W; ++w)
    for (int cell : cells) {
      const TDH dh = grid.CellDH(cell);
      HIT互斥WDHours.Add(FShape->WDH(w, dh.d, dh.h), this, c.ArrayWDHours()[w][dh.d][dh.h]);
    }
}

QString THITTmx::HITITLE() const { return Tmx->Caption(); }

void THITTmx::PriACCUM(const TParket *, const TDHour *Postime, const TPITTmx *PITTmx) {
  // The placement gives the day and the first period; the index entry gives the week and an
  // offset. A start at period 2 with offset 1 lands on period 3.
  const int d = Postime->Day->Index;
  const int p = Postime->Hour->Index;
  for (const auto &e : PITTmx->PITWHoururs) {
    // Lessons at day-periods the group's grid does not mark have no item and count nothing.
    THITTmx互斥WDHour *i = HIT互斥WDHour(e.Key->Week->Index, d, p + e.Key->Hour->Index);
    if (!i) continue;
    for (const auto &t : e.Value->Teachers_现身数) i->AddTeacher(t.Key, t.Value);
  }
}

void THITTmx::EVGet() {
  for (THITTmx互斥WDHour &i : HIT互斥WDHours.Items()) i.BuildSelf();
  IncParentEV();
}

void THITTmx::EVClear() {
  EVTotal = TEVGeneral();
  EV教师指定日节互斥 = TEVGeneral();
  for (THITTmx互斥WDHour &i : HIT互斥WDHours.Items()) i.EVClear();
}

void THITTmx::IncParentEV() {
  THITO &root = *HITO();
  if (FRules->On(TRuleNo::教师指定日节互斥)) root.EV教师指定日节互斥.Plus(EV教师指定日节互斥);
  root.EVTotal.Plus(EVTotal);
}
