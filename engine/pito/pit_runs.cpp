#include "engine/pito/pit_runs.h"

#include <algorithm>

#include "engine/pito/pito.h"
#include "model/calendar.h"
#include "model/elem.h"
#include "model/inst.h"

using namespace Qt::StringLiterals;

namespace pit_runs {

template <class T>
void EraseOne(std::vector<T *> &list, const T *p) {
  auto it = std::find(list.begin(), list.end(), p);
  if (it != list.end()) list.erase(it);
}

// Calls f with the class entry of each class of the run's item, in list order. The
// entries are filed before the item's runs; a missing one is a fault while filing and
// skipped while unfiling, which must not throw.
template <class F>
void ForBans(const TPIT节连 &r, bool filing, F f) {
  for (TBan *b : r.PITElem->Elem->FBans) {
    TPITBan *e = r.PITO->PITBans().Get(b);
    if (e) f(*e);
    else if (filing) ZoRaise(u"TPIT节连.doBand"_s);
  }
}

// The same for the teachers, or the nil-teacher entry when the item has none.
template <class F>
void ForTeachers(const TPIT节连 &r, bool filing, F f) {
  const std::vector<TTeacher *> &ts = r.PITElem->Elem->FTeachers;
  auto one = [&](TTeacher *t) {
    TPITTeacher *e = r.PITO->PITTeachers().Get(t);
    if (e) f(*e);
    else if (filing) ZoRaise(u"TPIT节连.doBand"_s);
  };
  if (ts.empty()) one(nullptr);
  for (TTeacher *t : ts) one(t);
}

// A class or item table holds one run per key: a second is a fault.
void FileOne(TPITDenseMap<TWHour *, TPIT节连 *> &m, TWHour *k, TPIT节连 *r) {
  m.Add(k, r, u"TPIT节连.doBand"_s);
}

void UnfileOne(TPITDenseMap<TWHour *, TPIT节连 *> &m, TWHour *k, const TPIT节连 *r) {
  if (TPIT节连 **p = m.Find(k); p && *p == r) m.Remove(k);
}

}  // namespace pit_runs

using namespace pit_runs;

TPIT节连::TPIT节连(TPITElem *_PITElem, int _W, TWHour *_头, TWHour *_尾)
    : PITO(_PITElem->PITO), PITElem(_PITElem) {
  try {
    doBand_节连();
    W = static_cast<int8_t>(_W);
    头 = _头;
    doBand_节连起点(头);
    尾 = _尾;
    doBand_节连末点(尾);
    lll = 尾->Hour->Index - 头->Hour->Index + 1;
    const auto &weekHours = GInst->FCalen->ArrayWHours()[W];
    for (int i = 头->Hour->Index; i <= 尾->Hour->Index; ++i) {
      TWHour *wh = weekHours[i];
      WHoururs.push_back(wh);
      doBand_WHoururs_节连(wh);
    }
  } catch (...) {
    // No destructor runs for a run that failed to be made: take back what was filed.
    Unfile();
    throw;
  }
}

TPIT节连 *TPIT节连::CreateAs孤立点(TPITElem *_PITElem, int _W, TWHour *_WHour) {
  return new TPIT节连(_PITElem, _W, _WHour, _WHour);
}

TPIT节连::~TPIT节连() { Unfile(); }

void TPIT节连::Unfile() noexcept {
  // Every removal checks that the entry is this run, so a run filed only in part is taken
  // back as far as it was filed.
  for (TWHour *wh : WHoururs) unBand_WHoururs_节连(wh);
  if (尾) unBand_节连末点(尾);
  if (头) unBand_节连起点(头);
  unBand_节连();
}

void TPIT节连::节连头前移扩展() {
  unBand_节连起点(头);
  头 = 头->GetNeighbor(-1);
  WHoururs.insert(WHoururs.begin(), 头);
  doBand_节连起点(头);
  doBand_WHoururs_节连(头);
  lll += 1;
}

void TPIT节连::节连尾后移扩展() {
  unBand_节连末点(尾);
  尾 = 尾->GetNeighbor(1);
  WHoururs.push_back(尾);
  doBand_节连末点(尾);
  doBand_WHoururs_节连(尾);
  lll += 1;
}

TPIT节连 *TPIT节连::前后节连合并(TPITElem *_PITElem, int _w, TPIT节连 *前节连, TPIT节连 *后节连) {
  TWHour *first = 前节连->头;
  delete 前节连;
  TWHour *last = 后节连->尾;
  delete 后节连;
  return new TPIT节连(_PITElem, _w, first, last);
}

void TPIT节连::doBand_节连() {
  PITElem->PIT节连s.push_back(this);
  ForBans(*this, true, [&](TPITBan &b) { b.PIT节连s.push_back(this); });
  ForTeachers(*this, true, [&](TPITTeacher &t) { t.PIT节连s.push_back(this); });
  PITO->FPIT节连s.push_back(this);
}

void TPIT节连::unBand_节连() {
  ForTeachers(*this, false, [&](TPITTeacher &t) { EraseOne(t.PIT节连s, this); });
  ForBans(*this, false, [&](TPITBan &b) { EraseOne(b.PIT节连s, this); });
  EraseOne(PITElem->PIT节连s, this);
  EraseOne(PITO->FPIT节连s, this);
}

void TPIT节连::doBand_节连起点(TWHour *WHourur) {
  FileOne(PITElem->节连起点WHoururs, WHourur, this);
  ForBans(*this, true, [&](TPITBan &b) { FileOne(b.节连起点WHoururs, WHourur, this); });
  ForTeachers(*this, true, [&](TPITTeacher &t) { t.节连起点WHoururs_Add(WHourur, this); });
}

void TPIT节连::unBand_节连起点(TWHour *WHourur) {
  ForTeachers(*this, false, [&](TPITTeacher &t) { t.节连起点WHoururs_Remove(WHourur, this); });
  ForBans(*this, false, [&](TPITBan &b) { UnfileOne(b.节连起点WHoururs, WHourur, this); });
  UnfileOne(PITElem->节连起点WHoururs, WHourur, this);
}

void TPIT节连::doBand_节连末点(TWHour *WHourur) {
  FileOne(PITElem->节连末点WHoururs, WHourur, this);
  ForBans(*this, true, [&](TPITBan &b) { FileOne(b.节连末点WHoururs, WHourur, this); });
  ForTeachers(*this, true, [&](TPITTeacher &t) { t.节连末点WHoururs_Add(WHourur, this); });
}

void TPIT节连::unBand_节连末点(TWHour *WHourur) {
  ForTeachers(*this, false, [&](TPITTeacher &t) { t.节连末点WHoururs_Remove(WHourur, this); });
  ForBans(*this, false, [&](TPITBan &b) { UnfileOne(b.节连末点WHoururs, WHourur, this); });
  UnfileOne(PITElem->节连末点WHoururs, WHourur, this);
}

void TPIT节连::doBand_WHoururs_节连(TWHour *WHourur) {
  FileOne(PITElem->WHoururs_节连, WHourur, this);
  ForBans(*this, true, [&](TPITBan &b) { FileOne(b.WHoururs_节连, WHourur, this); });
  ForTeachers(*this, true, [&](TPITTeacher &t) { t.WHoururs_节连_Add(WHourur, this); });
}

void TPIT节连::unBand_WHoururs_节连(TWHour *WHourur) {
  ForTeachers(*this, false, [&](TPITTeacher &t) { t.WHoururs_节连_Remove(WHourur, this); });
  ForBans(*this, false, [&](TPITBan &b) { UnfileOne(b.WHoururs_节连, WHourur, this); });
  UnfileOne(PITElem->WHoururs_节连, WHourur, this);
}
