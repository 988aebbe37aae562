#pragma once
// What the plan item and class edit tests look at: where a plan item's placed lessons
// sit in the class, teacher and venue cells, how often a requirement is filed in a list,
// and a plan item of chosen subdivision, teachers and counts.
#include <algorithm>
#include <vector>

#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/model/plan_fixture.h"

namespace plan_edits {

template <class T>
int Occ(const std::vector<T *> &list, const T *p) {
  return static_cast<int>(std::count(list.begin(), list.end(), p));
}

// Over the working week-day-period cells of an owner (class, teacher or venue).
template <class Owner, class F>
void ForEachWDCell(const Owner *o, F f) {
  for (const auto &days : o->FArrayWDHours)
    for (const auto &row : days)
      for (auto *cell : row)
        if (cell) f(cell);
}

// The lessons of e placed in the venue's (teacher's) cells.
template <class Owner>
int LinksIn(const Owner *o, const TElem *e) {
  int n = 0;
  ForEachWDCell(o, [&](const auto *cell) {
    for (const TParketElemWHour *l : cell->FEleanets) n += l->FElem == e;
  });
  return n;
}

// The class's cells holding a lesson of the subject.
inline int BanLessonsOf(const TBan *b, const TCourse *c) {
  int n = 0;
  ForEachWDCell(b, [&](const TBanWDHour *cell) { n += cell->FEleanet && cell->FEleanet->FElem->FCourse == c; });
  return n;
}

// The lessons of e that its placed pieces hold.
inline int PlacedLessons(const TElem *e) {
  int n = 0;
  for (QType q : AllQTypes)
    for (const TPatt *p : e->FPatts[q])
      for (const TParket *pk : p->FSettledParkets)
        if (const auto *links = pk->FElems_.Find(e)) n += static_cast<int>(links->size());
  return n;
}

inline int Pieces(const TElem *e) {
  int n = 0;
  for (QType q : AllQTypes)
    for (const TPatt *p : e->FPatts[q]) n += static_cast<int>(p->FParkets.size());
  return n;
}

// A single-class item of that subdivision with n regular lessons a week (every week)
// and `doubles` runs of 2, its pieces built.
inline TElem *ItemOf(TCoursub *cs, TBan *b, std::vector<TTeacher *> teachers, int n, int doubles = 0) {
  TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
  const int nw = s.课节数[QType::正].Seprs.size();
  s.Course = cs->FCourse;
  s.Coursub = cs;
  s.Bans = {b};
  s.Teachers = std::move(teachers);
  s.课节数[QType::正] = TWTASInt::Create(nw, {n});
  s.课多节连数[QType::正][2] = TWTASInt::Create(nw, {doubles});
  auto *e = new TElem(s);
  for (int l = 1; l <= 2; ++l)
    if (e->FNol[QType::正][l].Total != 0) e->ChangeMat(QType::正, l, e->FNol[QType::正][l].Seprs);
  return e;
}

inline std::vector<TElem::TResNeed> Needs(const TElem *e) { return e->FResNeeds; }

}  // namespace plan_edits
