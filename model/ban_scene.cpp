// A class's scene tables: its own pre-arrangements, blocked day-periods and run blocks
// overlaid with those of its class groups, and its weighted lesson loads. The engine
// reads only these while a scene is open; later edits show at the next opening.
#include "common/enum_helpers.h"
#include "common/list_utils.h"
#include "engine/cells/ban_cells.h"
#include "engine/cells/lstz_reports.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher_scene.h"

using namespace Qt::StringLiterals;

namespace {

// Neither index is checked here, unlike in TCalen::CheckWork_DH, so callers must keep d below
// NUM_D() and h below NUM_H().
bool BanIsWork(const TCalen &c, int d, int h) { return c.ArrayDHours()[d][h]->Work(); }

// Levels 1 to 4 index the run-block tables directly, so a level such as 0 or 5 has to raise before
// the first lookup.
void BanCheckLLL(LLLType lll, const QString &routine) {
  if (lll < 1 || lll > 4) ZoRaise(routine);
}

}  // namespace

// Folds the groups into the class's own settings once, so that later lookups read one finished
// cell. The loads are added onto the totals already held, so 战阵收场 must have zeroed them since any
// previous opening.
void TBan::战阵开场() {
  const TCalen &c = CurrentCalen(u"TBan.战阵开场"_s);
  临阵On_课性课负累计Get();
  FRG预排表 = std::make_unique<TRG预排表>(TDim::班);
  FRG不排表 = std::make_unique<TRG日节警戒表>();
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h) {
      // Rest periods are not overlaid; their cells keep whatever a new grid starts with, so
      // readers should filter by working period as ForGH12Cells does.
      if (!BanIsWork(c, d, h)) continue;
      for (int w = 0; w < c.NUM_W(); ++w) FRG预排表->WDHSet(w, d, h, Calc预排组个叠加(w, d, h));
    }
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h)
      if (BanIsWork(c, d, h)) FRG不排表->DHSet(d, h, Calc不排组个叠加(d, h));
  for (int l = 1; l <= 4; ++l) 临阵Onn_RG指定时间不排节连Get(l);
}

void TBan::战阵收场() {
  // Releases in the reverse order of 战阵开场. Once the tables are null, Calc预置节数 and Calc一周不排节数 raise
  // instead of counting.
  for (int l = 1; l <= 4; ++l) 临阵Off_RG指定时间不排节连Clear(l);
  FRG不排表.reset();
  FRG预排表.reset();
  临阵Off_课性课负累计Clear();
}

// Starts from the class's own FRG个设预排表, not from FRG预排表, so 战阵开场 can fill the latter with the
// results without feeding them back in.
TWDHValue TBan::Calc预排组个叠加(int w, int d, int h) const {
  return OverlayGroupPrearrs(this, *FRG个设预排表, FBanGroups, w, d, h);
}

EType TBan::Calc不排组个叠加(int d, int h) const {
  return OverlayGroupBlocks(this, *FRG个设不排表, FBanGroups, d, h);
}

void TBan::临阵On_课性课负累计Get() {
  const QString routine = u"TBan.临阵On_课性课负累计Get"_s;
  TInst &inst = EntityTask(routine);
  for (QType q : AllQTypes) {
    const TQECSetting &qec = inst.FQECSetting[q];
    if (!qec.Enabled_班级课量当作) continue;
    for (const auto &rec : FCourses_About) {
      const TElem *e = rec.second->Elem;
      // The scene opens only when every plan item has a subdivision.
      if (!e->FCoursub) ZoRaise(routine);
      const float n = static_cast<float>(e->F课节数[q].Total);
      // A course adds lessons times value times 折算率, once for each enabled kind: 4 lessons with
      // value 2 at a rate of 0.5 add 4.
      for (TKex k : AllKexes) FKexArray_QQPEnabled[k] += n * e->FCourse->KexArray_DG()[k].Value * qec.折算率;
      F课负QQPEnabled += n * e->FCoursub->Importance().Value * qec.折算率;
    }
  }
}

void TBan::临阵Off_课性课负累计Clear() {
  // The totals are built with +=, so without this reset the next opening would count these loads a
  // second time.
  FKexArray_QQPEnabled.Fill(0);
  F课负QQPEnabled = 0;
}

void TBan::临阵Onn_RG指定时间不排节连Get(LLLType lll) {
  const QString routine = u"TBan.临阵Onn_RG指定时间不排节连Get"_s;
  BanCheckLLL(lll, routine);
  TInst &inst = EntityTask(routine);
  const TCalen &c = CurrentCalen(routine);
  // Works on a copy, so overlaying the groups leaves the class's own settings in FRG指定时间不排节连个设 as
  // they were.
  FRG指定时间不排节连[lll] = std::make_unique<TRG日节警戒表Ext>(*FRG指定时间不排节连个设[lll]);
  TRG日节警戒表Ext &eff = *FRG指定时间不排节连[lll];
  for (const TBanGroup *g : FBanGroups) {
    const TRG日节警戒表Ext &gt = *g->FRG指定时间不排节连组设[lll];
    const TRG日节警戒例外表 &gx = *g->FRG指定时间不排节连组设例外[lll];
    for (int d = 0; d < c.NUM_D(); ++d)
      for (int h = 0; h < c.NUM_H(); ++h) {
        // A group whose exception table lists this class for the cell adds nothing there; the
        // other groups still do.
        if (!c.CheckWork_DH(d, h) || CheckObjectInArray(this, gx.GetDHVAsArray(d, h))) continue;
        eff.GeneralDHSet(d, h, ETypeHelper::Overlay(eff.GeneralDHGet(d, h), gt.GeneralDHGet(d, h)));
        for (TCourse *course : inst.FCourses) {
          // A course entry is written only where the class or the group already has one for that
          // course; the rest are covered by the general cell set above.
          if (eff.CourseDHGet(course, d, h) == EType::eNull && gt.CourseDHGet(course, d, h) == EType::eNull)
            continue;
          eff.CourseDHSet(course, d, h,
                          ETypeHelper::Overlay(eff.DHGetGYR(d, h, course), gt.DHGetGYR(d, h, course)));
        }
      }
  }
}

void TBan::临阵Off_RG指定时间不排节连Clear(LLLType lll) {
  BanCheckLLL(lll, u"TBan.临阵Off_RG指定时间不排节连Clear"_s);
  FRG指定时间不排节连[lll].reset();
}

namespace {

// Calls f(d, h) for every working day-period of lesson kind Q among the good (1) or best
// (2) periods.
template <class F>
void ForGH12Cells(const TCalen &c, QType Q, TGH12 GH12, const QString &routine, F f) {
  if (GH12 < 1 || GH12 > 2) ZoRaise(routine);
  // The level lists periods of a day, but one period can be of different kinds on different days,
  // so every day's cell is compared with Q.
  for (int8_t h : c.GH12Array_Indexs()[GH12])
    for (int d = 0; d < c.NUM_D(); ++d)
      if (BanIsWork(c, d, h) && c.DAHArray_Q()[d][h] == Q) f(d, static_cast<int>(h));
}

}  // namespace

uint8_t TBan::Calc预置节数(QType Q, TGH12 GH12, const TCourse *Course) const {
  const QString routine = u"TBan.Calc预置节数"_s;
  if (!FRG预排表) ZoRaise(routine);
  const TCalen &c = CurrentCalen(routine);
  int n = 0;
  ForGH12Cells(c, Q, GH12, routine, [&](int d, int h) {
    // Each week counts separately: a course pre-arranged in the same cell in 2 weeks adds 2.
    for (int w = 0; w < c.NUM_W(); ++w) {
      const TWDHValue *v = nullptr;
      if (FRG预排表->CheckWDH(w, d, h, v) && v->Course == Course) ++n;
    }
  });
  return static_cast<uint8_t>(n);
}

uint8_t TBan::Calc一周不排节数(QType Q, TGH12 GH12) const {
  const QString routine = u"TBan.Calc一周不排节数"_s;
  if (!FRG不排表) ZoRaise(routine);
  const TCalen &c = CurrentCalen(routine);
  int n = 0;
  ForGH12Cells(c, Q, GH12, routine, [&](int d, int h) {
    // Any grade other than G counts, and a cell counts once because this table has no week index.
    if (FRG不排表->GetDH(d, h) != EType::G) ++n;
  });
  return static_cast<uint8_t>(n);
}

bool TBan::LSTZ_CheckAdjusted(const TBan *BanPERM, TLSTZReportBan &aLSTZReportBan) const {
  const QString routine = u"TBan.LSTZ_CheckAdjusted"_s;
  const TCalen &c = CurrentCalen(routine);
  // Emptied first, so a report used before does not keep cells from an earlier comparison.
  aLSTZReportBan.DHours.clear();
  aLSTZReportBan.DHChanges.clear();
  for (int d = 0; d < c.NUM_D(); ++d)
    for (int h = 0; h < c.NUM_H(); ++h) {
      if (!BanIsWork(c, d, h)) continue;
      const TBanDHour *own = FArrayDHours[d][h];
      // The other task's table may have other dimensions, so the bounds are tested before indexing
      // and a missing cell becomes null, which raises below.
      const TBanDHour *perm = BanPERM->FArrayDHours.InBounds(d) && BanPERM->FArrayDHours[d].InBounds(h)
                                  ? BanPERM->FArrayDHours[d][h]
                                  : nullptr;
      // Both tasks share the calendar of the copy's document: a missing cell is a fault.
      if (!own || !perm) ZoRaise(routine);
      TLSTZReportBanDH change;
      if (own->LSTZ_CheckAdjusted(perm, change)) {
        // Both lists grow together: DHChanges[i] describes the cell DHours[i], so neither may be
        // pushed without the other.
        aLSTZReportBan.DHours.push_back(c.ArrayDHours()[d][h]);
        aLSTZReportBan.DHChanges.push_back(std::move(change));
      }
    }
  return aLSTZReportBan.Adjusted();
}
