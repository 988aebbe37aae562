/*
 * Accumulates a shape's lessons into venue entries and exclusive-group entries. TPITRes::PriACCUM
 * first passes a lesson to a shared helper for its week, offset and week-period, then adds it to
 * the venue's own list and usage. The levels all measure usage with NeedOf, so their sums use the
 * same unit. Group entries are simpler: they hold one teacher count table per week-period, made on
 * demand.
 */
#include "engine/pito/pit_res.h"

#include <algorithm>

#include "engine/exclusions/tmx.h"
#include "engine/pito/pito.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;

// ---- Venue

TPITResWHour::TPITResWHour(TPITRes *_PITRes, TWHour *_WHourur)
    : PITO(_PITRes->PITO), PITRes(_PITRes), WHourur(_WHourur) {
  PITLinkWHour(*PITRes, this, u"TPITResWHour.Create"_s);
}

void TPITResWHour::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  Elems.push_back(Elean->Elem);
  RP用量 += PITRes->NeedOf(Elean);
}

TPITResWeek::TPITResWeek(TPITRes *_PITRes, TWeek *_Week) : PITO(_PITRes->PITO), PITRes(_PITRes), Week(_Week) {
  PITO->InitHourMap(PITWHoururs);
  // The venue entry must already have sized this array, which its constructor does, and
  // Week->Index must lie below WeekCount. The pointer is only borrowed, as PITWeeks owns the
  // entry.
  PITRes->WArray_PITWeek[Week->Index] = this;
}

void TPITResWeek::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  RP用量 += PITRes->NeedOf(Elean);
}

TPITResHour::TPITResHour(TPITRes *_PITRes, THour *_Hourur)
    : PITO(_PITRes->PITO), PITRes(_PITRes), Hourur(_Hourur) {
  PITO->InitWeekMap(PITWHoururs);
  WArray_PITWHourur.resize(PITO->WeekCount());
}

void TPITResHour::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  RP用量 += PITRes->NeedOf(Elean);
}

TPITRes::TPITRes(TPITO *_PITO, TRes *_Res) : PITO(_PITO), Res(_Res) {
  // Sizing comes before the first lesson. With 2 weeks and 3 offsets the week, offset and
  // week-period maps are initialised for 2, 3 and 6 keys.
  PITO->InitWeekMap(PITWeeks);
  WArray_PITWeek.resize(PITO->WeekCount());
  PITO->InitHourMap(PITHoururs);
  PITO->InitWHourMap(PITWHoururs);
}

int TPITRes::NeedOf(PElean Elean) const { return Res ? Elean->Elem->ResNeedOf(Res) : 0; }

TPITResWeek *TPITRes::AddPITWeek(TWeek *Week) {
  return PITWeeks.Add(Week, std::make_unique<TPITResWeek>(this, Week), u"TPITRes.AddPITWeek"_s).get();
}

TPITResHour *TPITRes::AddPITHourur(THour *Hourur) {
  return PITHoururs.Add(Hourur, std::make_unique<TPITResHour>(this, Hourur), u"TPITRes.AddPITHourur"_s).get();
}

TPITResWHour *TPITRes::AddPITWHourur(TWHour *WHourur) {
  return PITWHoururs.Add(WHourur, std::make_unique<TPITResWHour>(this, WHourur), u"TPITRes.AddPITWHourur"_s)
      .get();
}

void TPITRes::PriACCUM(PElean Elean) {
  PITAccumWeekHourWHour(*this, Elean);
  Eleans.push_back(Elean);
  RP用量 += NeedOf(Elean);
}

// ---- Exclusive teacher group

TPITTmxWHour::TPITTmxWHour(TPITTmx *_PITTmx, TWHour *_WHourur)
    : PITO(_PITTmx->PITO), PITTmx(_PITTmx), WHourur(_WHourur) {}

// A teacher not yet counted starts at 0, so the first match gives 1. TPITO calls once per
// (teacher, group) pair: a lesson taught by two members arrives twice and raises both their counts
// by 2.
void TPITTmxWHour::PriACCUM(PElean Elean) {
  const std::vector<TTeacher *> &members = PITTmx->Tmx->FTeachers;
  for (TTeacher *t : Elean->Elem->FTeachers)
    if (std::find(members.begin(), members.end(), t) != members.end())
      ++Teachers_现身数.Ensure(t, [] { return 0; });
}

TPITTmx::TPITTmx(TPITO *_PITO, TTmx *_Tmx) : PITO(_PITO), Tmx(_Tmx) { PITO->InitWHourMap(PITWHoururs); }

void TPITTmx::PriACCUM(PElean Elean) {
  PITWHoururs
      .Ensure(Elean->WHour, [&] { return std::make_unique<TPITTmxWHour>(this, Elean->WHour); },
              u"TPITTmx.PriACCUM"_s)
      ->PriACCUM(Elean);
}
