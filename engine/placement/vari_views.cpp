// What the views and the checks read of a candidate move: the cells it disturbs, the
// entities it touches and whether it worsens a rule part that must not worsen.
#include "common/rule_manager.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/placement_task.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "engine/rules/rule_values.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using namespace placement;

std::vector<TBanDHour *> TVari::Get扰动区域B() const { return {FBellites.begin(), FBellites.end()}; }

std::vector<TBrDH> TVari::Get扰动区域B_BrDH() const {
  std::vector<TBrDH> r;
  r.reserve(FBellites.size());
  for (const TBanDHour *c : FBellites)
    r.push_back(TBrDH::Create(c->FBan->Index(), c->FDHour->Day->Index, c->FDHour->Hour->Index));
  return r;
}

std::vector<TDH> TVari::Get扰动区域B_某班(const TBan *Ban) const {
  std::vector<TDH> r;
  for (const TBanDHour *c : FBellites)
    if (c->FBan == Ban) r.push_back(TDH::Create(c->FDHour->Day->Index, c->FDHour->Hour->Index));
  return r;
}

// Walks each parter with the info at the same index and gathers the teacher cells its pattern
// covers both where it leaves and where it arrives. A nil side, for a piece that waits or goes to
// the tray, adds no cells. Several parters may touch one cell, so AddDistinct keeps a single
// entry.
std::vector<TTeacherDHour *> TVari::Get扰动区域T() const {
  std::vector<TTeacherDHour *> r;
  for (size_t i = 0; i < FParters.size(); ++i) {
    const TPatt *patt = FParters[i]->FPatt;
    for (const TPosite *p : {FParterInfos[i].PositeBA.Before, FParterInfos[i].PositeBA.After})
      if (p)
        for (TTeacherDHour *c : patt->GetTellitesAtPostime(p->FPostime)) AddDistinct(r, c);
  }
  return r;
}

std::vector<TBrDH> TVari::Get扰动区域T_BrDH() const {
  std::vector<TBrDH> r;
  for (const TTeacherDHour *c : Get扰动区域T())
    r.push_back(TBrDH::Create(c->FTeacher->Index(), c->FDHour->Day->Index, c->FDHour->Hour->Index));
  return r;
}

std::vector<TDH> TVari::Get扰动区域T_某师(const TTeacher *) const {
  std::vector<TDH> r;
  const TCalen &c = CurrentCalen(u"TVari.Get扰动区域T_某师"_s);
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h)
      if (c.ArrayDHours()[d][h]->Work()) r.push_back(TDH::Create(d, h));
  return r;
}

// Parters are scanned in order, so the classes of the promoter, which stands first, lead the
// result.
std::vector<TBan *> TVari::GetBans() const {
  std::vector<TBan *> r;
  for (const TParket *p : FParters)
    for (TBan *b : p->GetBans()) AddDistinct(r, b);
  return r;
}

// The nil entry that stands for lessons without a teacher is skipped, so callers get real teachers
// only; GetReses does the same for venues.
std::vector<TTeacher *> TVari::GetTeachers() const {
  std::vector<TTeacher *> r;
  for (const TParket *p : FParters)
    for (TTeacher *t : p->GetTeachers())
      if (t) AddDistinct(r, t);
  return r;
}

std::vector<TRes *> TVari::GetReses() const {
  std::vector<TRes *> r;
  for (const TParket *p : FParters)
    for (TRes *v : p->GetReses())
      if (v) AddDistinct(r, v);
  return r;
}

// A part is strict when the flexible flag of the chosen mode is off, so one part may be strict for
// the automatic arrangement and not for the hand mode. Without a rule manager the call raises.
std::vector<std::pair<TRule *, int>> TVari::StrictParts(bool automatic) {
  if (!GRuleManager) ZoRaise(u"TVari.Check严格规则恶化"_s);
  std::vector<std::pair<TRule *, int>> r;
  for (int i = 0; i < GRuleManager->Count(); ++i) {
    TRule *rule = GRuleManager->GetItem(i);
    for (int part = 0; part < rule->PartCount(); ++part) {
      const TRuleSettingPart setting = RuleSettingOf(*rule, part);
      if (!(automatic ? setting.自动灵活 : setting.手动灵活)) r.emplace_back(rule, part);
    }
  }
  return r;
}

bool TVari::Check严格规则恶化(std::span<const std::pair<TRule *, int>> StrictParts,
                             std::vector<std::pair<TRule *, int>> *Pairs) {
  // The values are read from the delta tree, so the move must be passable: GetVITO raises
  // otherwise, even when StrictParts is empty.
  TVITO *tree = GetVITO();
  bool any = false;
  for (const auto &[rule, part] : StrictParts) {
    // Only a negative value counts as worsening; 0 and above pass.
    if (!(rule->GetVITO错值(tree, part) < 0)) continue;
    any = true;
    // Without Pairs the first worsened part settles the answer. With Pairs the scan runs to the
    // end and appends to whatever the vector already holds.
    if (!Pairs) return true;
    Pairs->emplace_back(rule, part);
  }
  return any;
}

bool TVari::Check严格规则恶化_自动() { return Check严格规则恶化(StrictParts(true)); }
bool TVari::Check严格规则恶化_手动() { return Check严格规则恶化(StrictParts(false)); }
bool TVari::Check严格规则恶化_手动(std::vector<std::pair<TRule *, int>> &Pairs) {
  return Check严格规则恶化(StrictParts(false), &Pairs);
}
