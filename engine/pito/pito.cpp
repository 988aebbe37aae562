/*
 * Builds the index by passing the pattern's lessons one at a time through PriACCUM and frees it
 * again. Each lesson goes to the entries of its course, item, classes, teachers, venues and
 * exclusive groups, which are created the first time they are needed. Only then is it handed to
 * the item's run handling, which files runs under those entries. The runs are held by raw pointer
 * and look entries up when destroyed, so they must go first.
 */
#include "engine/pito/pito.h"

#include "common/zo_fault.h"
#include "engine/exclusions/tmx.h"
#include "engine/pito/pit_runs.h"
#include "engine/placement/patt.h"
#include "model/calendar.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

TPITO::TPITO(TPatt *_Patt) : FPatt(_Patt) {
  const QString routine = u"TPITO.Create"_s;
  if (!FPatt || !GInst || !GInst->FCalen) ZoRaise(routine);
  // These values must be set before the first lesson is filed: entry constructors size their maps
  // from the week count and FNOH, and teacher entries read the lesson kind.
  FQ = FPatt->FQ;
  FNOH = FPatt->FNOH;
  FWeekCount = GInst->FCalen->NUM_W();
  FLoadEnabled = GInst->FQECSetting[FQ].Enabled_班级课量当作;
  FLoadFactor = GInst->FQECSetting[FQ].折算率;
  // The destructor does not run when a constructor throws, and a vector of raw pointers does not
  // delete what they point to, so the runs are freed here by hand.
  try {
    for (PElean e : FPatt->FEleans) PriACCUM(e);
  } catch (...) {
    // The runs point into the entries, which the members free after this.
    FreeRuns();
    throw;
  }
}

TPITO::~TPITO() {
  // Unfiling a run reaches into its item, class and teacher entries, so this has to precede the
  // Clear calls.
  FreeRuns();
  FPITTmxs.Clear();
  FPITReses.Clear();
  FPITTeachers.Clear();
  FPITBans.Clear();
  FPITElems.Clear();
  FPITCourses.Clear();
}

void TPITO::FreeRuns() noexcept {
  // Each run leaves FPIT节连s as it is freed.
  while (!FPIT节连s.empty()) delete FPIT节连s.back();
}

const std::vector<PElean> &TPITO::Eleans() const { return FPatt->FEleans; }

void TPITO::PriACCUM(PElean Elean) {
  TElem *E = Elean->Elem;
  // Added per lesson, not per item: two lessons of an item weighing 1.5 contribute 3.
  FWeight += E->FWeight;
  GetOrAdd(FPITCourses, E->FCourse, &TPITO::AddPITCourse)->PriACCUM(Elean);
  GetOrAdd(FPITElems, E, &TPITO::AddPITElem)->PriACCUM(Elean);
  for (TBan *b : E->FBans) GetOrAdd(FPITBans, b, &TPITO::AddPITBan)->PriACCUM(Elean);
  if (E->FTeachers.empty()) {
    // The cast gives the template a typed pointer, since K cannot be deduced from a bare nullptr.
    GetOrAdd(FPITTeachers, static_cast<TTeacher *>(nullptr), &TPITO::AddPITTeacher)->PriACCUM(Elean);
  } else {
    for (TTeacher *t : E->FTeachers) GetOrAdd(FPITTeachers, t, &TPITO::AddPITTeacher)->PriACCUM(Elean);
  }
  if (E->FResNeeds.empty()) {
    GetOrAdd(FPITReses, static_cast<TRes *>(nullptr), &TPITO::AddPITRes)->PriACCUM(Elean);
  } else {
    for (const auto &need : E->FResNeeds) GetOrAdd(FPITReses, need.first, &TPITO::AddPITRes)->PriACCUM(Elean);
  }
  // Once per (teacher, group) pair: a group holding two of the item's teachers receives
  // the lesson twice.
  for (TTeacher *t : E->FTeachers)
    for (TTmx *x : t->FTmxs) GetOrAdd(FPITTmxs, x, &TPITO::AddPITTmx)->PriACCUM(Elean);
  // Comes last because a new run raises if the entry of one of its classes or teachers is missing.
  // The item's own entry was ensured above, so Get finds it.
  FPITElems.Get(E)->PriACCUM节连(Elean);
}

namespace pito_root {

// Adds a new entry under k; a key already filed is a fault of the caller.
template <class Map, class K, class F>
auto *AddEntry(Map &m, K *k, F make, const QString &routine) {
  // GetOrAdd looks the key up first and so does not trip this check. Without it, Ensure would hand
  // back the old entry as if it were new.
  if (m.Contains(k)) ZoRaise(routine);
  return m.Ensure(k, make).get();
}

}  // namespace pito_root

TPITCourse *TPITO::AddPITCourse(TCourse *Course) {
  return pito_root::AddEntry(FPITCourses, Course, [&] { return std::make_unique<TPITCourse>(this, Course); },
                             u"TPITO.AddPITCourse"_s);
}

TPITElem *TPITO::AddPITElem(TElem *Elem) {
  return pito_root::AddEntry(FPITElems, Elem, [&] { return std::make_unique<TPITElem>(this, Elem); },
                             u"TPITO.AddPITElem"_s);
}

TPITBan *TPITO::AddPITBan(TBan *Ban) {
  return pito_root::AddEntry(FPITBans, Ban, [&] { return std::make_unique<TPITBan>(this, Ban); },
                             u"TPITO.AddPITBan"_s);
}

// A null Teacher is a valid key and collects the items without a teacher; AddPITRes takes a null
// Res in the same way.
TPITTeacher *TPITO::AddPITTeacher(TTeacher *Teacher) {
  return pito_root::AddEntry(FPITTeachers, Teacher,
                             [&] { return std::make_unique<TPITTeacher>(this, Teacher); },
                             u"TPITO.AddPITTeacher"_s);
}

TPITRes *TPITO::AddPITRes(TRes *Res) {
  return pito_root::AddEntry(FPITReses, Res, [&] { return std::make_unique<TPITRes>(this, Res); },
                             u"TPITO.AddPITRes"_s);
}

TPITTmx *TPITO::AddPITTmx(TTmx *Tmx) {
  return pito_root::AddEntry(FPITTmxs, Tmx, [&] { return std::make_unique<TPITTmx>(this, Tmx); },
                             u"TPITO.AddPITTmx"_s);
}
