/*
 * Indexes one shape's lessons by course and by plan item. A course entry groups them by
 * week-period and counts the classes taught there; an item entry keeps them per week and offset
 * and joins adjacent ones into runs. A lesson goes through TPITElem::PriACCUM first and PriACCUM节连
 * next, which looks for neighbours among the runs built so far.
 */
#include "engine/pito/pit_elem.h"

#include "engine/pito/pit_runs.h"
#include "engine/pito/pito.h"
#include "engine/placement/patt.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;

// ---- Course

TPITCourseWHour::TPITCourseWHour(TPITCourse *_PITCourse, TWHour *_WHourur)
    : PITO(_PITCourse->PITO), PITCourse(_PITCourse), WHourur(_WHourur) {}

void TPITCourseWHour::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  // A lesson whose item has 3 classes adds 3, so 班数 can exceed the number of lessons.
  班数 += static_cast<int>(Elean->Elem->FBans.size());
}

TPITCourse::TPITCourse(TPITO *_PITO, TCourse *_Course) : PITO(_PITO), Course(_Course) {
  PITO->InitWHourMap(PITWHoururs);
}

void TPITCourse::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  // Lessons of different items of the course may share a week-period, so an existing entry is
  // reused instead of raising.
  PITWHoururs
      .Ensure(Elean->WHour, [&] { return std::make_unique<TPITCourseWHour>(this, Elean->WHour); },
              u"TPITCourse.PriACCUM"_s)
      ->PriACCUM(Elean);
}

// ---- Plan item

TPITElemWeek::TPITElemWeek(TPITElem *_PITElem, TWeek *_Week)
    : PITO(_PITElem->PITO), PITElem(_PITElem), Week(_Week) {}

void TPITElemWeek::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  有课Hoururs.push_back(Elean->WHour->Hour);
  if (PITO->LoadEnabled()) 课值Enabled += PITO->LoadFactor();
}

int TPITElemWeek::堂数() const {
  // The count comes from the pattern's first Nol entry, not from the runs indexed here; an item
  // the pattern lacks, an empty Nol or a week out of bounds raises.
  const TPatt::TElemAbout *about = PITO->Patt()->FElems_.Find(PITElem->Elem);
  if (!about || about->Nol.empty() || !about->Nol[0].Seprs.InBounds(Week->Index))
    ZoRaise(u"TPITElemWeek.堂数"_s);
  return about->Nol[0].Seprs[Week->Index];
}

TPITElemHour::TPITElemHour(TPITElem *_PITElem, THour *_Hourur)
    : PITO(_PITElem->PITO), PITElem(_PITElem), Hourur(_Hourur) {}

void TPITElemHour::PriACCUM(PElean Elean) { Weeks.push_back(Elean->WHour->Week); }

TPITElem::TPITElem(TPITO *_PITO, TElem *_Elem) : PITO(_PITO), Elem(_Elem) {
  PITO->InitWHourMap(WHoururs_Elean);
  PITO->InitWHourMap(WHoururs_节连);
  PITO->InitWHourMap(节连起点WHoururs);
  PITO->InitWHourMap(节连末点WHoururs);
  PITO->InitWeekMap(PITWeeks);
  PITO->InitHourMap(PITHoururs);
  课数 = TWTASInt::Create(PITO->WeekCount(), {0});
}

TPITElemWeek *TPITElem::AddPITWeek(TWeek *Week) {
  return PITWeeks.Add(Week, std::make_unique<TPITElemWeek>(this, Week), u"TPITElem.AddPITWeek"_s).get();
}

TPITElemHour *TPITElem::AddPITHourur(THour *Hourur) {
  return PITHoururs.Add(Hourur, std::make_unique<TPITElemHour>(this, Hourur), u"TPITElem.AddPITHourur"_s)
      .get();
}

void TPITElem::PriACCUM(PElean Elean) {
  // A plan item has one lesson per week-period of a shape: a second is a fault.
  WHoururs_Elean.Add(Elean->WHour, Elean, u"TPITElem.PriACCUM"_s);
  TWeek *week = Elean->WHour->Week;
  THour *hour = Elean->WHour->Hour;
  TPITElemWeek *w = PITWeeks.Get(week);
  (w ? w : AddPITWeek(week))->PriACCUM(Elean);
  TPITElemHour *h = PITHoururs.Get(hour);
  (h ? h : AddPITHourur(hour))->PriACCUM(Elean);
  课数.Change(week->Index, 1);
  if (PITO->LoadEnabled()) 课值Enabled += PITO->LoadFactor();
}

int TPITElem::FindNeighbourRuns(const TWHour *X, TPIT节连 *&Prev, TPIT节连 *&Next) const {
  const int id = PITId(X, PITO->NOH());
  const int h = X->Hour->Index;
  Prev = nullptr;
  Next = nullptr;
  // Ids run on from one week to the next, so the offset is tested first. With 8 periods per week,
  // offset 0 of week 1 has id 8, and id 7 is the last period of week 0, which must not count as
  // its neighbour.
  if (h > 0)
    if (TPIT节连 *const *p = WHoururs_节连.FindId(id - 1)) Prev = *p;
  if (h + 1 < PITO->NOH())
    if (TPIT节连 *const *n = WHoururs_节连.FindId(id + 1)) Next = *n;
  return (Prev ? 1 : 0) + (Next ? 2 : 0);
}

void TPITElem::PriACCUM节连(PElean Elean) {
  TWHour *X = Elean->WHour;
  const int w = X->Week->Index;
  TPIT节连 *prev = nullptr;
  TPIT节连 *next = nullptr;
  // Lessons filed at offsets 2, 4 and 3 take case 0 twice, then 1 + 2 = 3 merges the two runs.
  // This relies on each run change keeping WHoururs_节连 current for the next lookup.
  switch (FindNeighbourRuns(X, prev, next)) {
    case 0: TPIT节连::CreateAs孤立点(this, w, X); break;
    case 1: prev->节连尾后移扩展(); break;
    case 2: next->节连头前移扩展(); break;
    default: TPIT节连::前后节连合并(this, w, prev, next); break;
  }
}
