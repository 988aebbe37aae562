// A teacher's scene tables: its own pre-arrangements and blocked times overlaid with
// those of its teacher groups, its main-subject teaching groups, and the limits the
// engine derives from them (the automatic daily limit, the consecutive-period limit of a
// half-day).
#include "model/teacher_scene.h"

#include <algorithm>
#include <cmath>

#include "common/enum_helpers.h"
#include "common/list_utils.h"
#include "engine/cells/lstz_reports.h"
#include "engine/cells/teacher_cells.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/progress/teacher_tpg.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

void TPrearrOverlay::Merge(const TWDHValue &Group) {
  if (FCourseOn && Group.Course && Group.Course != FResult.Course) {
    if (!FResult.Course) {
      FResult.Course = Group.Course;
    } else {
      FResult.Course = nullptr;
      FCourseOn = false;
    }
  }
  if (FObjOn && !Group.Obj.empty() && !CheckObjectArraysSame(FResult.Obj, Group.Obj)) {
    if (FResult.Obj.empty()) {
      FResult.Obj = Group.Obj;
    } else {
      FResult.Obj.clear();
      FObjOn = false;
    }
  }
}

namespace {

bool TeacherIsWork(const TCalen &c, int d, int h) { return c.ArrayDHours()[d][h]->Work(); }

// A day limit with the mode "≥" asks for at least so many days: it caps nothing.
constexpr char16_t KModeAtLeast = u'≥';

}  // namespace

void TTeacher::战阵开场() {
  const TCalen &c = CurrentCalen(u"TTeacher.战阵开场"_s);
  FRG预排表 = std::make_unique<TRG预排表>(TDim::师);
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h) {
      if (!TeacherIsWork(c, d, h)) continue;
      for (int w = 0; w < c.NUM_W(); ++w) FRG预排表->WDHSet(w, d, h, Calc预排组个叠加(w, d, h));
    }
  FRG不排表 = std::make_unique<TRG日节警戒表>();
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h)
      if (TeacherIsWork(c, d, h)) FRG不排表->DHSet(d, h, Calc不排组个叠加(d, h));
  const std::vector<TCoursub *> lpe = FCoursubsLPE;
  for (TCoursub *cs : lpe) 战阵开场_CreateTPGs(cs);
  // Reads the effective blocked grid and the teaching groups: last.
  if (FRG单日课数上限.zidong) 战阵开场_RG单日课数上限ZidongGet();
}

void TTeacher::战阵收场() {
  const std::vector<TTeacherTPG *> tpgs = FTPGs;
  for (TTeacherTPG *g : tpgs) delete g;  // each group leaves FTPGs and its items
  FRG不排表.reset();
  FRG预排表.reset();
}

TWDHValue TTeacher::Calc预排组个叠加(int w, int d, int h) const {
  return OverlayGroupPrearrs(this, *FRG个设预排表, FTeacherGroups, w, d, h);
}

EType TTeacher::Calc不排组个叠加(int d, int h) const {
  return OverlayGroupBlocks(this, *FRG个设不排表, FTeacherGroups, d, h);
}

void TTeacher::战阵开场_CreateTPGs(TCoursub *Coursub) {
  const TCoursubAbout *const *about = FCoursubs_About.Find(Coursub);
  if (!about) ZoRaise(u"TTeacher.战阵开场_CreateTPGs"_s);
  // Items that share the same regular run plan (runs of length 1..4 over the cycle,
  // low byte of each count) teach in step.
  std::vector<TLLLArray<int8_t>> signatures;
  std::vector<std::vector<TElem *>> members;
  for (TElem *e : (*about)->FElems) {
    if (e->F课节数[QType::正].Total == 0) continue;
    TLLLArray<int8_t> sig{};
    for (int l = 1; l <= 4; ++l)
      sig[l] = static_cast<int8_t>(static_cast<uint8_t>(e->FNol[QType::正][l].Total & 0xFF));
    auto it = std::find(signatures.begin(), signatures.end(), sig);
    if (it == signatures.end()) {
      signatures.push_back(sig);
      members.push_back({e});
    } else {
      members[static_cast<size_t>(it - signatures.begin())].push_back(e);
    }
  }
  for (size_t i = 0; i < signatures.size(); ++i)
    if (members[i].size() > 1) new TTeacherTPG(this, members[i], signatures[i], Coursub);
}

void TTeacher::战阵开场_RG单日课数上限ZidongGet() {
  const QString routine = u"TTeacher.战阵开场_RG单日课数上限ZidongGet"_s;
  if (!CheckIs主科教师()) {
    FRG单日课数上限.Level = EType::G;
    return;
  }
  if (!FRG不排表) ZoRaise(routine);
  FRG单日课数上限.Level = EType::R;
  const int weeks = CurrentCalen(routine).NUM_W();
  const int days = FRG不排表->Calc正课可用天数();
  // The factor makes an exact quotient give the next integer.
  const double perWeek = static_cast<double>(F课节数当作) * 1.0001 / weeks;
  double want = 0;
  if (days == 0) {
    want = std::ceil(perWeek);
  } else {
    int limit = 99;
    // A red day count of 0 (or less) would divide by zero: it caps nothing.
    if (FRG有课日数多少.Level == EType::R && FRG有课日数多少.Mode != QChar(KModeAtLeast) &&
        FRG有课日数多少.NWantAsInteger() > 0)
      limit = FRG有课日数多少.NWantAsInteger();
    want = std::ceil(perWeek / std::min(limit, days));
  }
  FRG单日课数上限.NWant = static_cast<float>(want);
  bool haveT = false;
  int t = 0;
  for (const TTeacherTPG *g : FTPGs) {
    const int v = g->CalcMaxRunPerElem() * static_cast<int>(g->FElems.size());
    if (!haveT || v > t) t = v;
    haveT = true;
  }
  if (haveT && t > FRG单日课数上限.NWant) FRG单日课数上限.NWant = static_cast<float>(t);
  const int m = CalcMaxLLLOfMyElems正();
  if (m > FRG单日课数上限.NWant) FRG单日课数上限.NWant = static_cast<float>(m);
}

int8_t TTeacher::Calc真正连续节数限制OfAP(SType AP, bool RG单日课数上限忽略) const {
  const QString routine = u"TTeacher.Calc真正连续节数限制OfAP"_s;
  if (AP != SType::A && AP != SType::P) ZoRaise(routine);
  const KType k = AP == SType::A ? KType::上 : KType::下;
  const auto gateLimit = [](const TRuleGate &g) { return g.Level == EType::R ? g.NWantAsInteger() : 99; };
  const int daily = RG单日课数上限忽略 ? 99 : gateLimit(FRG单日课数上限);
  const int half = gateLimit(FRG单口课数上限[k]);
  const int trip = gateLimit(FRG单趟课数上限[k]);
  const int cal = CurrentCalen(routine).SEGANOHMaxAP()[AP];
  // The calendar's run of a half-day is short, so the least fits a ShortInt.
  return static_cast<int8_t>(std::min(std::min(std::min(half, trip), cal), daily));
}

int TTeacher::CalcMaxLLLOfMyElems正() const {
  int m = 0;
  for (const TElem *e : FElems) m = std::max(m, e->CalcMaxLLL正());
  return m;
}

bool TTeacher::LSTZ_CheckAdjusted(const TTeacher *TeacherPERM, TLSTZReportTeacher &aLSTZReportTeacher) const {
  const QString routine = u"TTeacher.LSTZ_CheckAdjusted"_s;
  const TCalen &c = CurrentCalen(routine);
  aLSTZReportTeacher.DHours.clear();
  aLSTZReportTeacher.DHChanges.clear();
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h) {
      if (!TeacherIsWork(c, d, h)) continue;
      const auto &perm = TeacherPERM->FArrayDHours;
      const TTeacherDHour *own = FArrayDHours[d][h];
      const TTeacherDHour *other = perm.InBounds(d) && perm[d].InBounds(h) ? perm[d][h] : nullptr;
      // Both tasks are read from the same document: a missing cell is a fault.
      if (!own || !other) ZoRaise(routine);
      TLSTZReportTeacherDH change;
      if (own->LSTZ_CheckAdjusted(other, change)) {
        aLSTZReportTeacher.DHours.push_back(c.ArrayDHours()[d][h]);
        aLSTZReportTeacher.DHChanges.push_back(std::move(change));
      }
    }
  return aLSTZReportTeacher.Adjusted();
}
