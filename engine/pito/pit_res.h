#pragma once
// The venue and teacher-exclusion entries of the arrangement index: one shape's use of a
// venue (or of no venue, under the nil key, whose usage stays 0) per week, per period
// offset and per week-period, and how often each member of an exclusive teacher group
// teaches at each week-period of the shape.
#include <memory>
#include <vector>

#include "common/calendar_arrays.h"
#include "engine/engine_contract.h"
#include "engine/pito/pit_maps.h"

class TElem;
class TRes;
class TTeacher;
class TPITO;
class TPITRes;
class TPITResWeek;
class TPITResHour;
class TPITTmx;

class TPITResWHour {
public:
  // Registers in its week entry (under its offset) and its offset entry (under its week).
  TPITResWHour(TPITRes *_PITRes, TWHour *_WHourur);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITRes *PITRes = nullptr;
  TWHour *WHourur = nullptr;
  TPITResHour *PITHourur = nullptr;
  TPITResWeek *PITWeek = nullptr;
  std::vector<PElean> Eleans;
  std::vector<TElem *> Elems;  // one entry per lesson
  int RP用量 = 0;
};

class TPITResWeek {
public:
  // Registers in the venue entry's WArray_PITWeek.
  TPITResWeek(TPITRes *_PITRes, TWeek *_Week);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITRes *PITRes = nullptr;
  TWeek *Week = nullptr;
  std::vector<PElean> Eleans;
  int RP用量 = 0;
  TPITDenseMap<THour *, TPITResWHour *> PITWHoururs;
};

class TPITResHour {
public:
  TPITResHour(TPITRes *_PITRes, THour *_Hourur);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITRes *PITRes = nullptr;
  THour *Hourur = nullptr;
  std::vector<PElean> Eleans;
  int RP用量 = 0;
  TPITDenseMap<TWeek *, TPITResWHour *> PITWHoururs;
  TWArray<TPITResWHour *> WArray_PITWHourur;  // [w], nil without a lesson
};

class TPITRes {
public:
  TPITRes(TPITO *_PITO, TRes *_Res);
  void PriACCUM(PElean Elean);
  TPITResWeek *AddPITWeek(TWeek *Week);
  TPITResHour *AddPITHourur(THour *Hourur);
  TPITResWHour *AddPITWHourur(TWHour *WHourur);
  // The units of Res the lesson's item needs; 0 for the nil venue.
  int NeedOf(PElean Elean) const;

  TPITO *PITO = nullptr;
  TRes *Res = nullptr;  // nil: the items that need no venue
  std::vector<PElean> Eleans;
  int RP用量 = 0;
  TPITDenseMap<TWeek *, std::unique_ptr<TPITResWeek>> PITWeeks;
  TWArray<TPITResWeek *> WArray_PITWeek;  // [w], nil without a lesson
  TPITDenseMap<THour *, std::unique_ptr<TPITResHour>> PITHoururs;
  TPITDenseMap<TWHour *, std::unique_ptr<TPITResWHour>> PITWHoururs;
};

class TPITTmxWHour {
public:
  TPITTmxWHour(TPITTmx *_PITTmx, TWHour *_WHourur);
  // Counts each teacher of the lesson's item that is a member of the group once.
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITTmx *PITTmx = nullptr;
  TWHour *WHourur = nullptr;
  TPITMap<TTeacher *, int> Teachers_现身数;
};

class TPITTmx {
public:
  TPITTmx(TPITO *_PITO, TTmx *_Tmx);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TTmx *Tmx = nullptr;
  TPITDenseMap<TWHour *, std::unique_ptr<TPITTmxWHour>> PITWHoururs;
};
