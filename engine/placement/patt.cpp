/*
 * Turns a set of lesson records into a pattern, sorts it by kind, and files it where later lookups
 * expect it. The constructor validates the records, lets PriACCUM spread each one over the
 * pattern's maps, derives length and kind from them, and only then registers the pattern with its
 * figure, its entities and the task. Destruction uses the same kind and maps to find each entry
 * again, so neither may change in between. Pieces are made and removed through the pattern and
 * have to be gone before it is freed.
 */
#include "engine/placement/patt.h"

#include <algorithm>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/pito/pito.h"
#include "engine/placement/parket.h"
#include "engine/placement/pigure.h"
#include "engine/placement/placement_task.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using namespace placement;

int EleanW(const TElean *Elean) { return Elean->WHour->Week->Index; }
int EleanH(const TElean *Elean) { return Elean->WHour->Hour->Index; }

namespace {

// A pattern is refused before anything is filed when it could not be stored or placed
// consistently: no records, a record twice, two records on one class week-period, or a
// simple pattern whose run length or slot the plan item cannot hold.
void CheckRecords(const std::vector<PElean> &Eleans, const QString &routine) {
  if (Eleans.empty()) ZoRaise(routine);
  struct TKey {
    const TBan *Ban;
    int W, H;
  };
  // Collects the class, week and hour of each record. Two plan items that share a class may not
  // both use week 0, hour 1; a shared teacher is not tested and may occur twice at one time.
  std::vector<TKey> seen;
  for (size_t i = 0; i < Eleans.size(); ++i) {
    const PElean e = Eleans[i];
    if (!e || !e->Elem || !e->WHour) ZoRaise(routine);
    // Records are compared by pointer.
    for (size_t j = 0; j < i; ++j)
      if (Eleans[j] == e) ZoRaise(routine);
    for (const TBan *b : e->Elem->FBans) {
      for (const TKey &k : seen)
        if (k.Ban == b && k.W == EleanW(e) && k.H == EleanH(e)) ZoRaise(routine);
      seen.push_back({b, EleanW(e), EleanH(e)});
    }
  }
}

}  // namespace

TPatt::TPatt(QType Q, const std::vector<PElean> &Eleans) : FQ(Q) {
  const QString routine = u"TPatt.Create"_s;
  TInst &inst = Task(routine);
  CheckRecords(Eleans, routine);
  // Everything below reads the maps filled here.
  for (PElean e : Eleans) PriACCUM(e);
  // KindOf returns a simple kind only when a single plan item is involved, so FElemNEO is set
  // wherever the simple branches use it.
  if (FElems_.Count() == 1) {
    FElemNEO = FElems_.begin()->first;
    FElemNEO_ = FElems_.begin()->second.get();
  }
  // The length is the highest hour index plus one, gaps included: records at hours 0 and 2 give 3.
  int maxH = 0;
  for (PElean e : FEleans) maxH = std::max(maxH, EleanH(e));
  FNOH = static_cast<uint8_t>(maxH + 1);
  int sidedW = -1;
  FPTK = KindOf(FEleans, sidedW);
  if (GetIsSimple()) {
    // Tested before the length is used as an index into the plan item's slots.
    if (FNOH > 4) ZoRaise(routine);
    TElem *e = FElemNEO;
    TPatt *slot = FPTK == TPTK::sspt ? e->FPattSimpleSided[FQ][FNOH][GetSidedW()]
                                     : e->FPattSimpleWell[FQ][FNOH];
    // A plan item holds one simple pattern per Q and length, and per week if sided, so a second
    // one is refused; CreateNTK looks into the slot before it creates.
    if (slot) ZoRaise(routine);
  }

  // Nothing below refuses: the pattern is filed everywhere.
  if (GetIsFull()) {
    std::vector<TBanHour *> bells = FBells_.Keys();
    std::vector<THour *> hoururs;
    // Each hour counts once, however many records lie on it, because the hours are part of the key
    // under which the figure is sought.
    for (PElean e : FEleans) AddDistinct(hoururs, e->WHour->Hour);
    TPigure *pigure = nullptr;
    // A figure is shared by the patterns with the same Q, class-periods and hours, and is made
    // when the first of them appears.
    if (!TPigure::FindItem(FQ, bells, hoururs, pigure)) pigure = new TPigure(FQ, bells, hoururs);
    FPigure = pigure;
    FPigure->FPatts.push_back(this);
  }
  RegisterWithEntities();
  // The kind decides where a pattern can be found again: simple ones in a slot of their plan item,
  // the rest in FXPatts, which FindXPatt searches.
  if (FPTK == TPTK::sspt) FElemNEO->FPattSimpleSided[FQ][FNOH][GetSidedW()] = this;
  else if (FPTK == TPTK::swpt) FElemNEO->FPattSimpleWell[FQ][FNOH] = this;
  else inst.FXPatts.push_back(this);
  inst.FPatts.push_back(this);
}

TPatt::~TPatt() {
  // The index points into the pattern's records: it goes first.
  FPITObj.reset();
  if (FSOWMobilized) SOWDemobilize();
  // Without a task there are no task lists left to leave.
  if (GInst) {
    RemoveOne(GInst->FPatts, this);
    if (FPTK == TPTK::xpt) RemoveOne(GInst->FXPatts, this);
  }
  if (FPTK == TPTK::sspt) {
    // The sided week is worked out again from FW01Sides_Eleans, which is still filled at this
    // point. The slot is cleared only if it names this pattern.
    TPatt *&slot = FElemNEO->FPattSimpleSided[FQ][FNOH][GetSidedW()];
    if (slot == this) slot = nullptr;
  } else if (FPTK == TPTK::swpt) {
    TPatt *&slot = FElemNEO->FPattSimpleWell[FQ][FNOH];
    if (slot == this) slot = nullptr;
  }
  // Walks the pattern's own maps, so it has to run before they are destroyed.
  UnregisterFromEntities();
  if (FPigure) {
    RemoveOne(FPigure->FPatts, this);
    // The last pattern that leaves takes the figure with it.
    if (FPigure->FPatts.empty()) delete FPigure;
    FPigure = nullptr;
  }
}

float TPatt::GetWeight() const {
  if (!FPITObj) ZoRaise(u"TPatt.GetWeight"_s);
  // The index weight grows with the cube of the class count and of the length: 2 classes and 3
  // periods multiply it by 8 * 27 = 216. The index must exist, so CreatePITObj comes first.
  const long double C = BanCount();
  const long double N = FNOH;
  return static_cast<float>(static_cast<long double>(FPITObj->Weight()) * C * C * C * N * N * N);
}

void TPatt::CreatePITObj() {
  if (FPITObj) ZoRaise(u"TPatt.CreatePITObj"_s);
  FPITObj = std::make_unique<TPITO>(this);
}

void TPatt::FreePITObj() { FPITObj.reset(); }

void TPatt::Free(TPatt *Patt) {
  if (!Patt) return;
  // A piece reaches its lists through its pattern when it is destroyed, so the pattern may not go
  // first.
  if (!Patt->FParkets.empty()) ZoRaise(u"TPatt.Destroy"_s);
  delete Patt;
}

void TPatt::PriACCUM(PElean Elean) {
  const QString routine = u"TPatt.Create"_s;
  TInst &inst = Task(routine);
  TElem *elem = Elean->Elem;
  const int w = EleanW(Elean);
  const int h = EleanH(Elean);
  FEleans.push_back(Elean);
  // Kept just for two-week calendars, the case in which GetSidedW reads it.
  if (WeekCount() == 2) FW01Sides_Eleans[w].push_back(Elean);
  FCourses_.Append(elem->FCourse, Elean);
  if (elem->FCoursub) FCoursubs_.Append(elem->FCoursub, Elean);
  FElems_.Ensure(elem, [elem] { return std::make_unique<TElemAbout>(elem); }).PriACCUM(Elean);
  for (TBan *b : elem->FBans) FBans_.Append(b, Elean);
  // A class-period is shared by the weeks, while FBeans receives one entry per record and class;
  // GetIsFull compares these two counts.
  for (TBan *b : elem->FBans) {
    TBanHour *bell = HCell(inst.FBans_HArray_Bell, b, h, routine);
    FBells_.Ensure(bell, [bell] { return std::make_unique<TBellAbout>(bell); }).PriACCUM(Elean);
    FBeans.push_back(WHCell(inst.FBans_WAHArray_Bean, b, w, h, routine));
  }
  // Also called with nil for a plan item without teachers, so its records are found under the nil
  // key. Users of these maps have to skip that key before they touch a teacher.
  auto fileTeacher = [&](TTeacher *t) {
    FTeachers_.Append(t, Elean);
    TTeacherHour *tell = HCell(inst.FTeachers_HArray_Tell, t, h, routine);
    TTellAbout &ta = FTells_.Ensure(tell, [tell] { return std::make_unique<TTellAbout>(tell); });
    ta.Eleans.push_back(Elean);
    TTeacherWHour *tean = WHCell(inst.FTeachers_WAHArray_Tean, t, w, h, routine);
    // The week-period entry points to its teacher-period entry, which therefore has to be made
    // first.
    FTeans_.Ensure(tean, [&ta, tean] { return std::make_unique<TTeanAbout>(&ta, tean); })
        .Eleans.push_back(Elean);
  };
  if (elem->FTeachers.empty()) fileTeacher(nullptr);
  else
    for (TTeacher *t : elem->FTeachers) fileTeacher(t);
  if (elem->FResNeeds.empty()) FReses_.Append(nullptr, Elean);
  else
    for (const auto &need : elem->FResNeeds) FReses_.Append(need.first, Elean);
}

// Expects records without repeats, because it works by counting; CheckRecords sees to that for the
// constructor.
TPTK TPatt::KindOf(const std::vector<PElean> &Eleans, int &SidedW) {
  SidedW = -1;
  if (Eleans.empty()) return TPTK::xpt;
  int noh = 0;
  int perWeek[2] = {0, 0};
  for (PElean e : Eleans) {
    if (e->Elem != Eleans.front()->Elem) return TPTK::xpt;
    noh = std::max(noh, EleanH(e) + 1);
    if (EleanW(e) < 2) ++perWeek[EleanW(e)];
  }
  const int n = static_cast<int>(Eleans.size());
  // Without a second week, as many records as the length means a run without gaps: hours 0 and 1
  // give 2 and 2, a simple pattern; hours 0 and 2 give 2 against a length of 3, so xpt.
  if (WeekCount() != 2) return n == noh ? TPTK::swpt : TPTK::xpt;
  enum { None, Full, Partial } k[2];
  // Both weeks are measured against the longer run. With hours 0 and 1 in week 0 and hour 0 in
  // week 1 the length is 2, week 1 is Partial and the result is xpt; with week 1 empty it is sspt
  // and SidedW is 0.
  for (int w = 0; w < 2; ++w) k[w] = perWeek[w] == 0 ? None : (perWeek[w] == noh ? Full : Partial);
  if (k[0] == Full && k[1] == Full) return TPTK::swpt;
  if ((k[0] == Full && k[1] == None) || (k[0] == None && k[1] == Full)) {
    SidedW = k[0] == Full ? 0 : 1;
    return TPTK::sspt;
  }
  return TPTK::xpt;
}

// Has to mirror UnregisterFromEntities: an entry added here and not removed there would outlive
// the pattern.
void TPatt::RegisterWithEntities() {
  for (const auto &i : FCourses_) i.first->FPatts[FQ].push_back(this);
  for (const auto &i : FCoursubs_) i.first->FPatts[FQ].push_back(this);
  for (const auto &i : FBans_) i.first->FPatts[FQ].push_back(this);
  for (const auto &i : FTeachers_)
    if (i.first) i.first->FPatts[FQ].push_back(this);
  for (const auto &i : FReses_)
    if (i.first) i.first->FPatts[FQ].push_back(this);
  for (const auto &i : FElems_) {
    i.first->FPatts[FQ].push_back(this);
    if (FPTK == TPTK::xpt) i.first->FXPatts[FQ].push_back(this);
  }
}

// Runs inside the destructor, hence noexcept. It depends on FQ and FPTK being the same as at
// registration.
void TPatt::UnregisterFromEntities() noexcept {
  for (const auto &i : FElems_) {
    if (FPTK == TPTK::xpt) RemoveOne(i.first->FXPatts[FQ], this);
    RemoveOne(i.first->FPatts[FQ], this);
  }
  for (const auto &i : FReses_)
    if (i.first) RemoveOne(i.first->FPatts[FQ], this);
  for (const auto &i : FTeachers_)
    if (i.first) RemoveOne(i.first->FPatts[FQ], this);
  for (const auto &i : FBans_) RemoveOne(i.first->FPatts[FQ], this);
  for (const auto &i : FCoursubs_) RemoveOne(i.first->FPatts[FQ], this);
  for (const auto &i : FCourses_) RemoveOne(i.first->FPatts[FQ], this);
}

TPatt *TPatt::CreateSimpleWell(QType Q, int lll, TElem *Elem) {
  std::vector<PElean> eleans;
  // Two weeks and a length of 2 give four records, hours 0 and 1 in each week, which KindOf sorts
  // as swpt.
  const int nw = WeekCount();
  for (int w = 0; w < nw; ++w)
    for (int h = 0; h < lll; ++h) eleans.push_back(TElean::GetItem(Elem, w, h));
  return new TPatt(Q, eleans);
}

TPatt *TPatt::CreateSimpleSided(QType Q, int W, int lll, TElem *Elem) {
  std::vector<PElean> eleans;
  for (int h = 0; h < lll; ++h) eleans.push_back(TElean::GetItem(Elem, W, h));
  return new TPatt(Q, eleans);
}

TPatt *TPatt::CreateNTK(TBan *Ban, const TWArray<TCourse *> &Courses, int lll, QType Q) {
  const QString routine = u"TPatt.CreateNTK"_s;
  // The length indexes the plan item's slots below, so it is limited first.
  if (lll < 1 || lll > 4) ZoRaise(routine);
  // Translates a course into the plan item by which the class has it. A nil course means no lesson
  // that week; a course the class does not have raises.
  auto elemOf = [&](TCourse *c) -> TElem * {
    if (!c) return nullptr;
    TBan::TCourseAbout *const *about = Ban->FCourses_About.Find(c);
    if (!about) ZoRaise(routine);
    return (*about)->Elem;
  };
  // The wizard asks once per piece: a pattern it made before is handed out again.
  auto well = [&](TElem *e) {
    TPatt *p = e->FPattSimpleWell[Q][lll];
    return p ? p : CreateSimpleWell(Q, lll, e);
  };
  auto sided = [&](TElem *e, int w) {
    TPatt *p = e->FPattSimpleSided[Q][lll][w];
    return p ? p : CreateSimpleSided(Q, w, lll, e);
  };
  if (WeekCount() == 1) {
    TElem *e = Courses.size() > 0 ? elemOf(Courses[0]) : nullptr;
    if (!e) ZoRaise(routine);
    return well(e);
  }
  if (Courses.size() < 2) ZoRaise(routine);
  TElem *e0 = elemOf(Courses[0]);
  TElem *e1 = elemOf(Courses[1]);
  if (!e0 && !e1) ZoRaise(routine);
  // Compares plan items, not courses; the same one in both weeks needs no alternating pattern.
  if (e0 == e1) return well(e0);
  if (!e1) return sided(e0, 0);
  if (!e0) return sided(e1, 1);
  // Two items alternate by week: for a length of 2 this gives e0 at hours 0 and 1 of week 0 and e1
  // at hours 0 and 1 of week 1. The order of the records does not matter to the search below.
  std::vector<PElean> eleans;
  for (int h = 0; h < lll; ++h) {
    eleans.push_back(TElean::GetItem(e0, 0, h));
    eleans.push_back(TElean::GetItem(e1, 1, h));
  }
  TPatt *found = nullptr;
  if (FindXPatt(Q, eleans, found)) return found;
  return new TPatt(Q, eleans);
}

// The new piece files itself in FParkets, which is how RemoveParketAnyOne reaches it later.
TParket *TPatt::AddParketAnyOne() { return new TParket(this); }

TParket *TPatt::GetParketAnyOne(const std::vector<TParket *> *List, bool ExcludeFixed) const {
  // A nil List sets no limit; otherwise the piece has to be in it.
  auto qualifies = [&](const TParket *p) {
    if (List && IndexOf(*List, p) < 0) return false;
    return !(ExcludeFixed && p->FFixed);
  };
  // Waiting pieces are preferred, the newest entry first, so a placed piece is returned only if no
  // waiting one qualifies.
  for (auto it = FWaitingParkets.rbegin(); it != FWaitingParkets.rend(); ++it)
    if (qualifies(*it)) return *it;
  for (auto it = FSettledParkets.rbegin(); it != FSettledParkets.rend(); ++it)
    if (qualifies(*it)) return *it;
  return nullptr;
}

bool TPatt::RemoveParketAnyOne(TError2 &err) {
  // Waiting pieces go first, which leaves the timetable untouched for as long as possible.
  if (!FWaitingParkets.empty()) {
    TParket::Free(FWaitingParkets.back());
    return true;
  }
  if (!FSettledParkets.empty()) {
    TParket *p = FSettledParkets.back();
    // Free raises for a placed piece, so it is taken off first.
    p->TakeOff();
    TParket::Free(p);
    return true;
  }
  err.SetKeynote(u"RPAO"_s);
  err.AddDetail(u"该课型没有可删除的课子"_s);
  return false;
}

void TPatt::UnLoads() {
  // Free raises while a pattern still has pieces, so TParket::UnLoads has to run before this. Each
  // destructor removes its pattern from the list and so moves the loop on.
  if (!GInst) return;
  while (!GInst->FPatts.empty()) Free(GInst->FPatts.back());
}

bool TPatt::FindXPatt(QType Q, const std::vector<PElean> &Eleans, TPatt *&Patt) {
  Patt = nullptr;
  if (!GInst) return false;
  // Simple patterns are not in this list; they are found through their plan item's slot.
  for (TPatt *p : GInst->FXPatts)
    if (p->CheckMatch(Q, Eleans)) {
      Patt = p;
      return true;
    }
  return false;
}

bool TPatt::ContainXPatt(QType Q, const std::vector<PElean> &Eleans) {
  TPatt *p = nullptr;
  return FindXPatt(Q, Eleans, p);
}

bool TPatt::CheckMatch(QType Q, const std::vector<PElean> &Eleans) const {
  // Equal counts together with every given record being found mean the same set in any order,
  // provided that Eleans has no repeats.
  if (Q != FQ || Eleans.size() != FEleans.size()) return false;
  for (const TElean *e : Eleans)
    if (IndexOf(FEleans, e) < 0) return false;
  return true;
}

bool TPatt::GetIsFull() const {
  // Full means that each class-period used has a lesson in every week. One class with 2 periods
  // over 2 weeks needs 2 * 2 = 4 entries; with 3 the pattern is not full. The count is reliable
  // because CheckRecords excludes double entries.
  return static_cast<int>(FBeans.size()) == FBells_.Count() * WeekCount();
}

int TPatt::GetSidedW() const {
  if (WeekCount() != 2) return -1;
  const bool a = !FW01Sides_Eleans[0].empty();
  const bool b = !FW01Sides_Eleans[1].empty();
  // Lessons in both weeks give -1, the same answer as a calendar that does not have two weeks.
  if (a && b) return -1;
  if (a) return 0;
  if (b) return 1;
  ZoRaise(u"TPatt.GetSidedW"_s);
}

TTeacher *TPatt::GetTeacherNEO() const {
  // Nil has two meanings here: several teachers, or plan items without any.
  return FTeachers_.Count() == 1 ? FTeachers_.begin()->first : nullptr;
}

int TPatt::GetIndex() const { return GInst ? IndexOf(GInst->FPatts, this) : -1; }

bool TPatt::TryGetBellAbout(TBan *Ban, int HoururIndex, TBellAbout *&BellAbout) const {
  BellAbout = nullptr;
  if (!GInst) return false;
  // Answers false instead of raising when the class is not in the table, the hour lies outside it,
  // or the pattern does not use that class-period.
  auto it = GInst->FBans_HArray_Bell.find(Ban);
  if (it == GInst->FBans_HArray_Bell.end() || !it->second.InBounds(HoururIndex)) return false;
  BellAbout = FBells_.Find(it->second[HoururIndex]);
  return BellAbout != nullptr;
}

std::vector<TTeacherDHour *> TPatt::GetTellitesAtPostime(const TDHour *Postime) const {
  std::vector<TTeacherDHour *> r;
  const int d = Postime->Day->Index;
  for (const auto &i : FTells_) {
    TTeacher *t = i.first->FTeacher;
    if (!t) continue;
    // The teacher-period's hour counts from the start: start index 2 plus hour 1 reads index 3.
    // Cells that do not exist are left out, so the result can be shorter than the list of
    // teacher-periods.
    const int h = Postime->Hour->Index + i.first->FHour->Index;
    if (t->FArrayDHours.InBounds(d) && t->FArrayDHours[d].InBounds(h) && t->FArrayDHours[d][h])
      r.push_back(t->FArrayDHours[d][h]);
  }
  return r;
}

void TPatt::SOWMobilize() {
  FSOWMobilized = true;
  FSOWMobilizedParkets.clear();
  Task(u"TPatt.SOWMobilize"_s).FSOWMobilizedPatts.push_back(this);
  // A pattern that is not full has no figure to tell.
  if (FPigure) FPigure->AddSOWMobilizedPatt(this);
}

void TPatt::SOWDemobilize() {
  if (FPigure) FPigure->RemoveSOWMobilizedPatt(this);
  if (GInst) RemoveOne(GInst->FSOWMobilizedPatts, this);
  FSOWMobilizedParkets.clear();
  FSOWMobilizedParkets.shrink_to_fit();
  FSOWMobilized = false;
}

void TPatt::AddSOWMobilizedParket(TParket *Parket) {
  // Mobilizing empties the list, so it has to happen before the piece is added.
  if (!FSOWMobilized) SOWMobilize();
  FSOWMobilizedParkets.push_back(Parket);
}

void TPatt::RemoveSOWMobilizedParket(TParket *Parket) {
  RemoveOne(FSOWMobilizedParkets, Parket);
  // The flag test keeps the pattern from being demobilized twice.
  if (FSOWMobilized && FSOWMobilizedParkets.empty()) SOWDemobilize();
}
