/*
 * Indexes one shape's lessons of a class by week, period offset, week-period and course nature,
 * keeping lesson counts and loads alongside. TPITBan::PriACCUM is the way in: it refuses a lesson
 * it cannot file, then hands it to the sub-entries, creating each on first use. A week-period
 * entry links itself into its week and offset entries, so those two must exist before it.
 */
#include "engine/pito/pit_ban.h"

#include "engine/pito/pito.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"

using namespace Qt::StringLiterals;

// ---- Week-period, week, offset and nature entries

TPITBanWHour::TPITBanWHour(TPITBan *_PITBan, TWHour *_WHourur)
    : PITO(_PITBan->PITO), PITBan(_PITBan), WHourur(_WHourur) {
  PITLinkWHour(*PITBan, this, u"TPITBanWHour.Create"_s);
}

bool TPITBanWHour::SameElem(const TPITBanWHour *a, const TPITBanWHour *b) {
  if (!a || !b) return a == b;
  // Both entries must already hold their lesson: a new entry has a null Elean until its PriACCUM
  // runs.
  return a->Elean->Elem == b->Elean->Elem;
}

TPITBanWeek::TPITBanWeek(TPITBan *_PITBan, TWeek *_Week) : PITO(_PITBan->PITO), PITBan(_PITBan), Week(_Week) {
  PITO->InitHourMap(PITWHoururs);
}

void TPITBanWeek::PriACCUM(PElean Elean) {
  const TElem *E = Elean->Elem;
  Eleans.push_back(Elean);
  ++课数;
  if (PITO->LoadEnabled()) 课负Enabled += PITO->LoadFactor() * E->FCoursub->Importance().Value;
  TBan::TCourseAbout *const *about = PITBan->Ban->FCourses_About.Find(E->FCourse);
  if (about && !(*about)->Cmx23s.empty()) ++Cmx23各科课数.Ensure(E->FCourse, [] { return 0; });
}

TPITBanHour::TPITBanHour(TPITBan *_PITBan, THour *_Hourur)
    : PITO(_PITBan->PITO), PITBan(_PITBan), Hourur(_Hourur) {
  PITO->InitWeekMap(PITWHoururs);
  WArray_PITWHourur.resize(PITO->WeekCount());
  PITBan->HArray_PITHourur[static_cast<size_t>(Hourur->Index)] = this;
}

bool TPITBanHour::CalcEWA() const {
  // Comparing with week 0 is enough, since sameness carries over between weeks. An item in weeks 0
  // and 1 but no lesson in week 2 fails at w = 2; with a single week the loop does not run and the
  // result is true.
  for (int w = 1; w < WArray_PITWHourur.size(); ++w)
    if (!TPITBanWHour::SameElem(WArray_PITWHourur[0], WArray_PITWHourur[w])) return false;
  return true;
}

QStringList TPITBanHour::GetPicText() const {
  auto text = [](const TPITBanWHour *wh) { return wh ? wh->Elean->Elem->FCourse->Name() : QString(); };
  QStringList r;
  if (CalcEWA()) {
    r.append(text(WArray_PITWHourur.empty() ? nullptr : WArray_PITWHourur[0]));
  } else {
    for (const TPITBanWHour *wh : WArray_PITWHourur) r.append(text(wh));
  }
  return r;
}

TPITBanKex::TPITBanKex(TPITBan *_PITBan, TKex _Kex) : PITO(_PITBan->PITO), PITBan(_PITBan), Kex(_Kex) {
  WArray_KexValueEnabled.resize(PITO->WeekCount());
}

void TPITBanKex::PriACCUM(PElean Elean) {
  Eleans.push_back(Elean);
  // The lesson is listed even when loads are off; only the values stay at 0.
  if (!PITO->LoadEnabled()) return;
  const float v = PITO->LoadFactor() * Elean->Elem->FCourse->KexArray_DG()[Kex].Value;
  WArray_KexValueEnabled[Elean->WHour->Week->Index] += v;
  KexValueEnabled += v;
}

// ---- Class entry

TPITBan::TPITBan(TPITO *_PITO, TBan *_Ban) : PITO(_PITO), Ban(_Ban) {
  PITO->InitWHourMap(WHoururs_Elean);
  PITO->InitWeekMap(PITWeeks);
  PITO->InitHourMap(PITHoururs);
  HArray_PITHourur.assign(static_cast<size_t>(PITO->NOH()), nullptr);
  PITO->InitWHourMap(PITWHoururs);
  // Four slots take the nature ids 0 to 3; the stride plays no part in a nature's id.
  PITKexs.Init(4, 1);
  PITO->InitWHourMap(WHoururs_节连);
  PITO->InitWHourMap(节连起点WHoururs);
  PITO->InitWHourMap(节连末点WHoururs);
}

TPITBanWeek *TPITBan::AddPITWeek(TWeek *Week) {
  return PITWeeks.Add(Week, std::make_unique<TPITBanWeek>(this, Week), u"TPITBan.AddPITWeek"_s).get();
}

TPITBanHour *TPITBan::AddPITHourur(THour *Hourur) {
  return PITHoururs.Add(Hourur, std::make_unique<TPITBanHour>(this, Hourur), u"TPITBan.AddPITHourur"_s).get();
}

TPITBanWHour *TPITBan::AddPITWHourur(TWHour *WHourur) {
  return PITWHoururs.Add(WHourur, std::make_unique<TPITBanWHour>(this, WHourur), u"TPITBan.AddPITWHourur"_s)
      .get();
}

TPITBanKex *TPITBan::AddPITKex(TKex Kex) {
  return PITKexs.Add(Kex, std::make_unique<TPITBanKex>(this, Kex), u"TPITBan.AddPITKex"_s).get();
}

void TPITBan::PriACCUM(PElean Elean) {
  const QString routine = u"TPITBan.PriACCUM"_s;
  const TElem *E = Elean->Elem;
  // The class load weighs each lesson by its subdivision's importance.
  if (!E->FCoursub) ZoRaise(routine);
  // A class has one lesson per week-period of a shape: a second is a fault.
  WHoururs_Elean.Add(Elean->WHour, Elean, routine);
  // Both checks come first, so a refused lesson leaves the counts and loads of the class
  // untouched.
  PITAccumWeekHourWHour(*this, Elean);
  for (TKex k : AllKexes) {
    // A nature for which the course's value is 0 gets no entry, so PITKexs.Get can return null.
    if (E->FCourse->KexArray_DG()[k].Value == 0) continue;
    TPITBanKex *x = PITKexs.Get(k);
    (x ? x : AddPITKex(k))->PriACCUM(Elean);
  }
  ++课数;
  // The lesson's week entry has added the same amount, so the class load equals the sum over its
  // weeks, apart from rounding.
  if (PITO->LoadEnabled()) 课负Enabled += PITO->LoadFactor() * E->FCoursub->Importance().Value;
}
