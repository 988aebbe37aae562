#pragma once
// The class entries of the arrangement index: one shape's lessons of a class per week,
// per period offset, per week-period and per course nature, its runs and its load.
#include <QStringList>
#include <cstdint>
#include <memory>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/enums.h"
#include "engine/engine_contract.h"
#include "engine/pito/pit_maps.h"

class TBan;
class TCourse;
class TPITO;
class TPIT节连;
class TPITBan;
class TPITBanWeek;
class TPITBanHour;

class TPITBanWHour {
public:
  // Registers in its week entry (under its offset) and its offset entry (under its week).
  TPITBanWHour(TPITBan *_PITBan, TWHour *_WHourur);
  void PriACCUM(PElean _Elean) { Elean = _Elean; }
  // Both nil, or both lessons of one plan item.
  static bool SameElem(const TPITBanWHour *a, const TPITBanWHour *b);

  TPITO *PITO = nullptr;
  TPITBan *PITBan = nullptr;
  TWHour *WHourur = nullptr;
  TPITBanWeek *PITWeek = nullptr;
  TPITBanHour *PITHourur = nullptr;
  PElean Elean = nullptr;  // the class's lesson here
};

class TPITBanWeek {
public:
  TPITBanWeek(TPITBan *_PITBan, TWeek *_Week);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITBan *PITBan = nullptr;
  TWeek *Week = nullptr;
  TPITDenseMap<THour *, TPITBanWHour *> PITWHoururs;
  std::vector<PElean> Eleans;
  int 课数 = 0;
  float 课负Enabled = 0;
  // Lessons per course this week, kept only for courses in one of the class's half-day or
  // day exclusions.
  TPITMap<TCourse *, int> Cmx23各科课数;
};

class TPITBanHour {
public:
  // Registers in the class entry's HArray_PITHourur.
  TPITBanHour(TPITBan *_PITBan, THour *_Hourur);
  void PriACCUM(PElean) { ++课数; }
  // Every week looks the same at this offset: no lesson, or a lesson of one plan item.
  bool CalcEWA() const;
  // One text when CalcEWA, else one per week: the course name of the week's lesson, or
  // empty for a week without one.
  QStringList GetPicText() const;

  TPITO *PITO = nullptr;
  TPITBan *PITBan = nullptr;
  THour *Hourur = nullptr;
  TPITDenseMap<TWeek *, TPITBanWHour *> PITWHoururs;
  TWArray<TPITBanWHour *> WArray_PITWHourur;  // [w], nil without a lesson
  int 课数 = 0;
};

class TPITBanKex {
public:
  TPITBanKex(TPITBan *_PITBan, TKex _Kex);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITBan *PITBan = nullptr;
  TKex Kex = TKex::文;
  std::vector<PElean> Eleans;
  TWArray<float> WArray_KexValueEnabled;  // [w]
  float KexValueEnabled = 0;
};

class TPITBan {
public:
  TPITBan(TPITO *_PITO, TBan *_Ban);
  // Files the lesson; a second lesson at the same week-period raises "TPITBan.PriACCUM",
  // as does a lesson of an item without subdivision (its importance weighs the load).
  void PriACCUM(PElean Elean);
  TPITBanWeek *AddPITWeek(TWeek *Week);
  TPITBanHour *AddPITHourur(THour *Hourur);
  TPITBanWHour *AddPITWHourur(TWHour *WHourur);
  TPITBanKex *AddPITKex(TKex Kex);

  TPITO *PITO = nullptr;
  TBan *Ban = nullptr;
  TPITDenseMap<TWHour *, PElean> WHoururs_Elean;
  TPITDenseMap<TWeek *, std::unique_ptr<TPITBanWeek>> PITWeeks;
  TPITDenseMap<THour *, std::unique_ptr<TPITBanHour>> PITHoururs;
  std::vector<TPITBanHour *> HArray_PITHourur;  // [offset], nil without a lesson
  TPITDenseMap<TWHour *, std::unique_ptr<TPITBanWHour>> PITWHoururs;
  TPITDenseMap<TKex, std::unique_ptr<TPITBanKex>> PITKexs;
  std::vector<TPIT节连 *> PIT节连s;
  TPITDenseMap<TWHour *, TPIT节连 *> WHoururs_节连;
  TPITDenseMap<TWHour *, TPIT节连 *> 节连起点WHoururs;
  TPITDenseMap<TWHour *, TPIT节连 *> 节连末点WHoururs;
  int 课数 = 0;
  float 课负Enabled = 0;
};
