/*
 * Recounts what a pattern's index should hold by walking the pattern's lesson records, and gathers
 * a line of text for each check that fails. After the weight, Compare takes courses, items,
 * classes, teachers, venues and exclusion groups in turn: it builds the expected figures in maps
 * keyed by model object, checks the number of entries, then looks into the entries filed. The runs
 * of the items are worked out before classes and teachers, whose expected runs are unions of them.
 * A failed check does not end the walk, so one call reports differences from several sections. The
 * load settings come from GInst, so the pattern's own task must be the current one.
 */
#include "tests/engine/pito_oracle.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "engine/exclusions/tmx.h"
#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

namespace pito_oracle {
namespace {

using TWH = std::pair<int, int>;                       // week, offset
using TRun = std::tuple<const TElem *, int, int, int>;  // item, week, first, last

TWH At(const TElean *e) { return {e->WHour->Week->Index, e->WHour->Hour->Index}; }
TWH At(const TWHour *wh) { return {wh->Week->Index, wh->Hour->Index}; }

// Collects failures as text instead of asserting, which keeps this code free of the test framework
// and lets the caller decide how to report them.
class TDiffs {
public:
  template <class A, class B>
  void Eq(const A &got, const B &want, const std::string &what) {
    if (got == want) return;
    std::ostringstream s;
    s << what << ": index " << got << ", recount " << want;
    FLines.push_back(s.str());
  }
  // The tolerance is relative with a floor: a wanted 200 allows 0.002 either way, a wanted 0.5
  // allows 0.00001. Loads are summed here in double, so an index that rounds differently must not
  // count as a difference. Beyond the tolerance the two values are unequal, so Eq is sure to add
  // the line.
  void Near(double got, double want, const std::string &what) {
    if (std::fabs(got - want) <= 1e-5 * std::max(1.0, std::fabs(want))) return;
    Eq(got, want, what);
  }
  // For sets, maps and links, which have no short printed form: only the description is kept.
  void True(bool ok, const std::string &what) {
    if (!ok) FLines.push_back(what);
  }
  std::vector<std::string> FLines;
};

std::string Name(const QString &s) { return s.toStdString(); }
std::string WhName(const TWH &k) { return "(" + std::to_string(k.first) + "," + std::to_string(k.second) + ")"; }

// The runs of one item from its offsets per week: maximal blocks of consecutive offsets.
std::set<TRun> RunsOf(const TElem *e, const std::set<TWH> &at) {
  std::set<TRun> r;
  // The set is ordered by week, then offset, so the periods of a run are neighbours in it and one
  // pass is enough. For (0,0), (0,1), (0,3), (1,0) the runs are week 0 from 0 to 1, week 0 from 3
  // to 3, and week 1 from 0 to 0.
  for (auto it = at.begin(); it != at.end();) {
    const int w = it->first, first = it->second;
    int last = first;
    ++it;
    // The week is compared as well as the offset, so a run cannot pass from one week into the
    // next.
    while (it != at.end() && it->first == w && it->second == last + 1) {
      last = it->second;
      ++it;
    }
    r.insert({e, w, first, last});
  }
  return r;
}

// Turns the index's run objects into plain values, so that they compare by item, week and ends and
// not by address.
std::set<TRun> RunKeys(const std::vector<TPIT节连 *> &runs) {
  std::set<TRun> r;
  for (const TPIT节连 *x : runs) r.insert({x->PITElem->Elem, x->W, x->头->Hour->Index, x->尾->Hour->Index});
  return r;
}

// How many runs of the set cover each week-period.
std::map<TWH, int> Cover(const std::set<TRun> &runs) {
  std::map<TWH, int> c;
  for (const auto &[e, w, a, b] : runs)
    for (int h = a; h <= b; ++h) ++c[{w, h}];
  return c;
}

template <class Map>
std::map<TWH, int> CoverOf(const Map &m) {
  std::map<TWH, int> c;
  for (const auto &i : m) {
    // Items and classes file one run pointer per week-period, which counts as 1. Teachers file a
    // list, since two of their items may run at the same time, and its length is the count.
    if constexpr (std::is_pointer_v<std::decay_t<decltype(i.Value)>>) c[At(i.Key)] += 1;
    else c[At(i.Key)] += static_cast<int>(i.Value.size());
  }
  return c;
}

void CompareRuns(TDiffs &d, const std::string &who, const std::set<TRun> &want, const std::vector<TPIT节连 *> &list,
                 const std::map<TWH, int> &cover) {
  // The list of runs and the table by period are checked apart, because the index keeps both and
  // either could go stale when runs are joined.
  d.True(RunKeys(list) == want, who + ": runs differ");
  d.True(cover == Cover(want), who + ": run periods differ");
}

}  // namespace

std::vector<std::string> Compare(const TPITO &x) {
  TDiffs d;
  const TPatt &p = *x.Patt();
  const std::vector<PElean> &R = p.FEleans;
  const TQECSetting &qec = GInst->FQECSetting[p.FQ];
  // With the flag off the factor is 0: the expected loads below become 0 while the lesson counts
  // stay as they are.
  const double factor = qec.Enabled_班级课量当作 ? qec.折算率 : 0.0;

  // Compared exactly, so the sum is kept in float and taken in record order; another type or order
  // could round differently.
  float weight = 0;
  for (const TElean *e : R) weight += e->Elem->FWeight;
  d.Eq(x.Weight(), weight, "weight");

  // Courses.
  std::map<const TCourse *, std::map<TWH, int>> courseBans;
  // A lesson adds the number of its item's classes, so one combined lesson of two classes gives 2
  // at its week-period.
  for (const TElean *e : R) courseBans[e->Elem->FCourse][At(e)] += static_cast<int>(e->Elem->FBans.size());
  // The sizes must be compared before the loop: operator[] inside it adds an empty entry for a key
  // the records do not have.
  d.Eq(x.PITCourses().Count(), static_cast<int>(courseBans.size()), "courses");
  for (const auto &i : x.PITCourses()) {
    std::map<TWH, int> got;
    for (const auto &c : i.Value->PITWHoururs) got[At(c.Key)] = c.Value->班数;
    d.True(got == courseBans[i.Key], "班数 of " + Name(i.Key->Name()));
  }

  // Plan items, and their runs.
  std::map<const TElem *, std::set<TWH>> elemAt;
  for (const TElean *e : R) elemAt[e->Elem].insert(At(e));
  std::set<TRun> allRuns;
  std::map<const TElem *, std::set<TRun>> elemRuns;
  for (const auto &[e, at] : elemAt) {
    elemRuns[e] = RunsOf(e, at);
    allRuns.insert(elemRuns[e].begin(), elemRuns[e].end());
  }
  d.Eq(x.PITElems().Count(), static_cast<int>(elemAt.size()), "items");
  for (const auto &i : x.PITElems()) {
    const TElem *e = i.Key;
    const TPITElem &pe = *i.Value;
    const std::string who = "item " + Name(e->ToString_CourseBans(false));
    const std::set<TWH> &at = elemAt[e];
    d.Eq(pe.课数.Total, static_cast<int>(at.size()), who + " 课数");
    d.Near(pe.课值Enabled, factor * static_cast<double>(at.size()), who + " 课值Enabled");
    // Each record must belong to this item and be filed under its own week-period; together with
    // the count below this leaves no room for a lesson filed twice.
    for (const auto &l : pe.WHoururs_Elean) d.True(l.Value->Elem == e && At(l.Value) == At(l.Key), who + " lesson");
    d.Eq(pe.WHoururs_Elean.Count(), static_cast<int>(at.size()), who + " lessons");
    for (const auto &w : pe.PITWeeks) {
      int n = 0;
      for (const TWH &k : at) n += k.first == w.Key->Index;
      d.Eq(w.Value->课数(), n, who + " week 课数");
      d.Eq(pe.课数.Seprs[w.Key->Index], n, who + " 课数 of the week");
      d.Near(w.Value->课值Enabled, factor * n, who + " week 课值Enabled");
    }
    for (const auto &h : pe.PITHoururs) {
      int n = 0;
      // The set holds a week and offset once, so the matches are the number of weeks in which this
      // offset is taught.
      for (const TWH &k : at) n += k.second == h.Key->Index;
      d.Eq(static_cast<int>(h.Value->Weeks.size()), n, who + " offset weeks");
    }
    CompareRuns(d, who, elemRuns[e], pe.PIT节连s, CoverOf(pe.WHoururs_节连));
  }
  d.True(RunKeys(x.PIT节连s()) == allRuns, "the index's runs differ");

  // Classes.
  std::map<const TBan *, std::vector<const TElean *>> banLessons;
  // A combined lesson is listed under each of its classes, so the class lists together can be
  // longer than the records.
  for (const TElean *e : R)
    for (const TBan *b : e->Elem->FBans) banLessons[b].push_back(e);
  d.Eq(x.PITBans().Count(), static_cast<int>(banLessons.size()), "classes");
  for (const auto &i : x.PITBans()) {
    const TPITBan &pb = *i.Value;
    const std::string who = "class " + Name(i.Key->Name());
    const auto &ls = banLessons[i.Key];
    d.Eq(pb.课数, static_cast<int>(ls.size()), who + " 课数");
    double load = 0;
    std::map<int, int> perWeek;
    std::map<TKex, double> kex;
    std::set<TRun> runs;
    for (const TElean *e : ls) {
      load += factor * e->Elem->FCoursub->Importance().Value;
      ++perWeek[e->WHour->Week->Index];
      // A key appears for a grade other than 0 even when the factor is 0, because operator[]
      // creates it before adding. The number of natures therefore depends on the grades alone, not
      // on the load flag.
      for (TKex k : AllKexes)
        if (e->Elem->FCourse->KexArray_DG()[k].Value != 0) kex[k] += factor * e->Elem->FCourse->KexArray_DG()[k].Value;
      runs.insert(elemRuns[e->Elem].begin(), elemRuns[e->Elem].end());
      const TPITBanWHour *wh = pb.PITWHoururs.Get(e->WHour);
      d.True(wh && wh->Elean == e, who + " lesson at " + WhName(At(e)));
      // The failure is already noted above, and the link checks below would go through a null
      // pointer.
      if (!wh) continue;
      d.True(wh->PITWeek->PITWHoururs.Get(e->WHour->Hour) == wh, who + " week link");
      d.True(wh->PITHourur->WArray_PITWHourur[e->WHour->Week->Index] == wh, who + " offset link");
      d.True(pb.HArray_PITHourur[static_cast<size_t>(e->WHour->Hour->Index)] == wh->PITHourur, who + " offsets");
    }
    d.Near(pb.课负Enabled, load, who + " 课负Enabled");
    for (const auto &w : pb.PITWeeks) d.Eq(w.Value->课数, perWeek[w.Key->Index], who + " week 课数");
    d.Eq(pb.PITKexs.Count(), static_cast<int>(kex.size()), who + " natures");
    for (const auto &k : pb.PITKexs) d.Near(k.Value->KexValueEnabled, kex[k.Key], who + " KexValueEnabled");
    CompareRuns(d, who, runs, pb.PIT节连s, CoverOf(pb.WHoururs_节连));
  }

  // Teachers (nil: the items without teacher).
  std::map<const TTeacher *, std::vector<const TElean *>> teacherLessons;
  for (const TElean *e : R) {
    // An item without teachers still has to be found, under the null key; one with several
    // teachers is listed under each.
    if (e->Elem->FTeachers.empty()) teacherLessons[nullptr].push_back(e);
    for (const TTeacher *t : e->Elem->FTeachers) teacherLessons[t].push_back(e);
  }
  d.Eq(x.PITTeachers().Count(), static_cast<int>(teacherLessons.size()), "teachers");
  for (const auto &i : x.PITTeachers()) {
    const TPITTeacher &pt = *i.Value;
    const std::string who = "teacher " + (i.Key ? Name(i.Key->Name()) : std::string("nil"));
    const auto &ls = teacherLessons[i.Key];
    d.Eq(pt.课数, static_cast<int>(ls.size()), who + " 课数");
    std::map<TWH, int> perWH;
    std::map<int, std::map<int, int>> campus;  // week -> campus -> lessons
    std::map<const TCoursub *, int> perCoursub;
    int tpg = 0;
    std::set<TRun> runs;
    for (const TElean *e : ls) {
      ++perWH[At(e)];
      // Lessons whose item has no campus are left out of the campus counts but stay in the
      // teacher's other counts.
      if (const TXiao *c = e->Elem->Xiao()) ++campus[e->WHour->Week->Index][c->Index()];
      if (e->Elem->FCoursub) ++perCoursub[e->Elem->FCoursub];
      // Find gives a pointer to the stored group pointer, so both levels are tested: the teacher
      // may have no entry, or an entry without a group.
      const TTeacherTPG *const *g = e->Elem->FTPGs.Find(i.Key);
      if (p.FQ == QType::正 && g && *g) ++tpg;
      runs.insert(elemRuns[e->Elem].begin(), elemRuns[e->Elem].end());
    }
    for (const auto &wh : pt.PITWHoururs) {
      d.Eq(wh.Value->课数, perWH[At(wh.Key)], who + " 课数 at " + WhName(At(wh.Key)));
      d.Eq(static_cast<int>(wh.Value->Elems.size()), wh.Value->课数, who + " items");
    }
    d.Eq(pt.PITWHoururs.Count(), static_cast<int>(perWH.size()), who + " week-periods");
    for (const auto &w : pt.PITWeeks) {
      d.True(pt.WArray_PITWeek[w.Key->Index] == w.Value.get(), who + " week link");
      for (size_t c = 0; c < w.Value->Array校区课数s.size(); ++c)
        d.Eq(w.Value->Array校区课数s[c], campus[w.Key->Index][static_cast<int>(c)], who + " campus lessons");
    }
    d.Eq(pt.Coursubs_About.Count(), static_cast<int>(perCoursub.size()), who + " subdivisions");
    for (const auto &c : pt.Coursubs_About) d.Eq(c.Value->课数, perCoursub[c.Key], who + " subdivision lessons");
    int tpgFiled = 0;
    // Only the sum over the groups is compared, not how the lessons are shared out among them.
    for (const auto &g : pt.PITTPGs) tpgFiled += g.Value->课数;
    d.Eq(tpgFiled, tpg, who + " progress-group lessons");
    CompareRuns(d, who, runs, pt.PIT节连s, CoverOf(pt.WHoururs_节连));
  }

  // Venues (nil: the items without venue need, using nothing).
  std::map<const TRes *, std::map<TWH, int>> use;
  for (const TElean *e : R) {
    // Adding 0 looks idle but creates the cell: the index files these week-periods with usage 0,
    // and the maps are compared with their keys.
    if (e->Elem->FResNeeds.empty()) use[nullptr][At(e)] += 0;
    for (const auto &need : e->Elem->FResNeeds) use[need.first][At(e)] += need.second;
  }
  d.Eq(x.PITReses().Count(), static_cast<int>(use.size()), "venues");
  for (const auto &i : x.PITReses()) {
    const std::string who = "venue " + (i.Key ? Name(i.Key->Name()) : std::string("nil"));
    std::map<TWH, int> got;
    int total = 0;
    for (const auto &wh : i.Value->PITWHoururs) got[At(wh.Key)] = wh.Value->RP用量;
    for (const auto &[k, n] : use[i.Key]) total += n;
    d.True(got == use[i.Key], who + " usage per week-period");
    d.Eq(i.Value->RP用量, total, who + " RP用量");
  }

  // Exclusion groups: per (teacher, group) pair each member teacher of the item once.
  std::map<const TTmx *, std::map<TWH, std::map<const TTeacher *, int>>> seen;
  for (const TElean *e : R)
    for (const TTeacher *t : e->Elem->FTeachers)
      for (const TTmx *g : t->FTmxs) {
        // The outer loops come here once for each teacher of the item who is in the group, and
        // each visit counts all the item's teachers in it. Two such teachers thus give two visits,
        // and both end at 2.
        auto &cell = seen[g][At(e)];
        for (const TTeacher *u : e->Elem->FTeachers)
          if (std::find(g->FTeachers.begin(), g->FTeachers.end(), u) != g->FTeachers.end()) ++cell[u];
      }
  d.Eq(x.PITTmxs().Count(), static_cast<int>(seen.size()), "exclusion groups");
  for (const auto &i : x.PITTmxs()) {
    std::map<TWH, std::map<const TTeacher *, int>> got;
    for (const auto &wh : i.Value->PITWHoururs)
      for (const auto &c : wh.Value->Teachers_现身数) got[At(wh.Key)][c.Key] = c.Value;
    d.True(got == seen[i.Key], "exclusion group " + Name(i.Key->TeachersToString()));
  }
  return d.FLines;
}

}  // namespace pito_oracle
