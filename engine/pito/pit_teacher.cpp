/*
 * Accumulates the lessons of one teacher, or of the items without one, at several levels.
 * TPITTeacher::PriACCUM sends a lesson through the shared week, offset and week-period helper,
 * then to its subdivision and, for one lesson kind, its progress group. The run tables are filled
 * separately: TPIT节连 calls the Add and Remove methods when it is created, extended or destroyed.
 * Those tables must therefore outlive the runs filed in them.
 */
#include "engine/pito/pit_teacher.h"

#include <algorithm>

#include "engine/pito/pito.h"
#include "model/elem.h"
#include "model/grade.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

// ---- Week-period, week, offset and progress-group entries

TPITTeacherWHour::TPITTeacherWHour(TPITTeacher *_PITTeacher, TWHour *_WHourur)
    : PITO(_PITTeacher->PITO), PITTeacher(_PITTeacher), WHourur(_WHourur) {
  PITLinkWHour(*PITTeacher, this, u"TPITTeacherWHour.Create"_s);
}

void TPITTeacherWHour::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  Elems.push_back(Elean->Elem);
  ++课数;
}

TPITTeacherWeek::TPITTeacherWeek(TPITTeacher *_PITTeacher, TWeek *_Week)
    : PITO(_PITTeacher->PITO), PITTeacher(_PITTeacher), Week(_Week) {
  // One counter per campus of the current task. Without a task the array is empty, and the first
  // lesson that has a campus raises in PriACCUM.
  Array校区课数s.assign(GInst ? GInst->FXiaos.size() : 0u, 0);
  PITO->InitHourMap(PITWHoururs);
  PITTeacher->WArray_PITWeek[Week->Index] = this;
}

void TPITTeacherWeek::PriACCUM(PElean Elean) {
  ++课数;
  Eleans.push_back(Elean);
  // A lesson without a campus counts in 课数 but in no campus slot, so the slots may add up to less
  // than 课数. With 2 campuses the indexes 0 and 1 are accepted, while -1 or 2 raises, after 课数 and
  // Eleans have already taken the lesson.
  if (const TXiao *x = Elean->Elem->Xiao()) {
    const int i = x->Index();
    if (i < 0 || i >= static_cast<int>(Array校区课数s.size())) ZoRaise(u"TPITTeacherWeek.PriACCUM"_s);
    ++Array校区课数s[static_cast<size_t>(i)];
  }
}

TPITTeacherHour::TPITTeacherHour(TPITTeacher *_PITTeacher, THour *_Hourur)
    : PITO(_PITTeacher->PITO), PITTeacher(_PITTeacher), Hourur(_Hourur) {
  PITO->InitWeekMap(PITWHoururs);
  WArray_PITWHourur.resize(PITO->WeekCount());
}

void TPITTeacherHour::PriACCUM(PElean Elean) {
  ++课数;
  Eleans.push_back(Elean);
}

TPITTeacherTPG::TPITTeacherTPG(TPITTeacher *_PITTeacher, TTeacherTPG *_TPG)
    : PITO(_PITTeacher->PITO), PITTeacher(_PITTeacher), TPG(_TPG) {}

void TPITTeacherTPG::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  ++课数;
}

TPITTeacher::TCoursubAbout::TCoursubAbout(TCoursub *_Coursub, int WeekCount) : Coursub(_Coursub) {
  WArray_Eleans.resize(WeekCount);
  WArray_课数.resize(WeekCount);
}

void TPITTeacher::TCoursubAbout::AddElean(PElean Elean) {
  // The week index is relative to the shape and picks the slot in both arrays, which the
  // constructor sized to WeekCount. The list and the count of a week grow together, which
  // CheckWeek有课 relies on.
  const int w = Elean->WHour->Week->Index;
  WArray_Eleans.At(w).push_back(Elean);
  ++WArray_课数[w];
  Eleans.push_back(Elean);
  ++课数;
}

bool TPITTeacher::TCoursubAbout::CheckWeek有课(int w, int &n) const {
  // n is written only when the result is true. Two lessons in week 0 give true and n = 2; an empty
  // week or one outside the array gives false and leaves n as the caller had it.
  if (!WArray_Eleans.InBounds(w) || WArray_Eleans[w].empty()) return false;
  n = WArray_课数[w];
  return true;
}

// ---- Teacher entry

TPITTeacher::TPITTeacher(TPITO *_PITO, TTeacher *_Teacher) : PITO(_PITO), Teacher(_Teacher) {
  PITO->InitWeekMap(PITWeeks);
  WArray_PITWeek.resize(PITO->WeekCount());
  PITO->InitHourMap(PITHoururs);
  PITO->InitWHourMap(PITWHoururs);
  PITO->InitWHourMap(WHoururs_节连);
  PITO->InitWHourMap(节连起点WHoururs);
  PITO->InitWHourMap(节连末点WHoururs);
}

TPITTeacherWeek *TPITTeacher::AddPITWeek(TWeek *Week) {
  // Add treats a key that is already filed as a fault, so a caller must look the week up before
  // creating its entry. The map owns the entry and the caller gets a borrowed pointer.
  return PITWeeks.Add(Week, std::make_unique<TPITTeacherWeek>(this, Week), u"TPITTeacher.AddPITWeek"_s).get();
}

TPITTeacherHour *TPITTeacher::AddPITHourur(THour *Hourur) {
  return PITHoururs.Add(Hourur, std::make_unique<TPITTeacherHour>(this, Hourur), u"TPITTeacher.AddPITHourur"_s)
      .get();
}

TPITTeacherWHour *TPITTeacher::AddPITWHourur(TWHour *WHourur) {
  return PITWHoururs
      .Add(WHourur, std::make_unique<TPITTeacherWHour>(this, WHourur), u"TPITTeacher.AddPITWHourur"_s)
      .get();
}

TPITTeacherTPG *TPITTeacher::AddPITTPG(TTeacherTPG *TPG) {
  // Ensure alone would quietly return the existing entry, so the duplicate has to be caught first.
  if (PITTPGs.Contains(TPG)) ZoRaise(u"TPITTeacher.AddPITTPG"_s);
  return PITTPGs.Ensure(TPG, [&] { return std::make_unique<TPITTeacherTPG>(this, TPG); }).get();
}

void TPITTeacher::PriACCUM(PElean Elean) {
  TElem *E = Elean->Elem;
  PITAccumWeekHourWHour(*this, Elean);
  if (TCoursub *cs = E->FCoursub)
    Coursubs_About.Ensure(cs, [&] { return std::make_unique<TCoursubAbout>(cs, PITO->WeekCount()); })->AddElean(Elean);
  if (PITO->Q() == QType::正) {
    // The item maps each teacher to a progress group. The teacher may be absent from that map or
    // stand there with a null group, and both cases skip the group count.
    TTeacherTPG *const *tpg = E->FTPGs.Find(Teacher);
    if (tpg && *tpg) {
      TPITTeacherTPG *g = PITTPGs.Get(*tpg);
      (g ? g : AddPITTPG(*tpg))->PriACCUM(Elean);
    }
  }
  ++课数;
}

namespace pit_teacher {

void AddRun(TPITDenseMap<TWHour *, std::vector<TPIT节连 *>> &m, TWHour *k, TPIT节连 *r) {
  if (std::vector<TPIT节连 *> *list = m.Find(k)) list->push_back(r);
  else m.Add(k, {r}, u"TPITTeacher.节连Add"_s);
}

// Never throws: runs unfile themselves while the index is freed.
void RemoveRun(TPITDenseMap<TWHour *, std::vector<TPIT节连 *>> &m, TWHour *k, const TPIT节连 *r) noexcept {
  // A missing key or a run not in the list is accepted, because a run whose filing failed halfway
  // unfiles itself from every table. With runs a and b under one key, removing a leaves b;
  // removing b then drops the key, after which list must not be used.
  std::vector<TPIT节连 *> *list = m.Find(k);
  if (!list) return;
  auto it = std::find(list->begin(), list->end(), r);
  if (it != list->end()) list->erase(it);
  if (list->empty()) m.Remove(k);
}

}  // namespace pit_teacher

// A run has one entry here for each period it covers, but a single one in each of the start and
// end tables. A run over offsets 2 to 4 is thus listed under three keys here.
void TPITTeacher::WHoururs_节连_Add(TWHour *WHourur, TPIT节连 *Run) {
  pit_teacher::AddRun(WHoururs_节连, WHourur, Run);
}
void TPITTeacher::WHoururs_节连_Remove(TWHour *WHourur, TPIT节连 *Run) noexcept {
  pit_teacher::RemoveRun(WHoururs_节连, WHourur, Run);
}
void TPITTeacher::节连起点WHoururs_Add(TWHour *WHourur, TPIT节连 *Run) {
  pit_teacher::AddRun(节连起点WHoururs, WHourur, Run);
}
void TPITTeacher::节连起点WHoururs_Remove(TWHour *WHourur, TPIT节连 *Run) noexcept {
  pit_teacher::RemoveRun(节连起点WHoururs, WHourur, Run);
}
void TPITTeacher::节连末点WHoururs_Add(TWHour *WHourur, TPIT节连 *Run) {
  pit_teacher::AddRun(节连末点WHoururs, WHourur, Run);
}
void TPITTeacher::节连末点WHoururs_Remove(TWHour *WHourur, TPIT节连 *Run) noexcept {
  pit_teacher::RemoveRun(节连末点WHoururs, WHourur, Run);
}
