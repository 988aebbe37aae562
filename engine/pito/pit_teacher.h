#pragma once
// The teacher entries of the arrangement index: one shape's lessons of a teacher (or of
// the items without teacher, under the nil key) per week, per period offset and per
// week-period, per subdivision and teaching-progress group, and its runs. A teacher may
// teach several items of one shape at once, so its run tables hold lists.
#include <cstdint>
#include <memory>
#include <vector>

#include "common/calendar_arrays.h"
#include "engine/engine_contract.h"
#include "engine/pito/pit_maps.h"

class TCoursub;
class TElem;
class TTeacher;
class TTeacherTPG;
class TPITO;
class TPIT节连;
class TPITTeacher;
class TPITTeacherWeek;
class TPITTeacherHour;

class TPITTeacherWHour {
public:
  // Registers in its week entry (under its offset) and its offset entry (under its week).
  TPITTeacherWHour(TPITTeacher *_PITTeacher, TWHour *_WHourur);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITTeacher *PITTeacher = nullptr;
  TWHour *WHourur = nullptr;
  TPITTeacherWeek *PITWeek = nullptr;
  TPITTeacherHour *PITHourur = nullptr;
  int 课数 = 0;
  std::vector<PElean> Eleans;
  std::vector<TElem *> Elems;  // one entry per lesson
};

class TPITTeacherWeek {
public:
  // Registers in the teacher entry's WArray_PITWeek.
  TPITTeacherWeek(TPITTeacher *_PITTeacher, TWeek *_Week);
  // Reads the lesson's campus: an item whose classes lie on several campuses raises
  // "TElem.GetXiao".
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITTeacher *PITTeacher = nullptr;
  TWeek *Week = nullptr;
  int 课数 = 0;
  std::vector<PElean> Eleans;
  std::vector<int> Array校区课数s;  // [campus index of the task]
  TPITDenseMap<THour *, TPITTeacherWHour *> PITWHoururs;
};

class TPITTeacherHour {
public:
  TPITTeacherHour(TPITTeacher *_PITTeacher, THour *_Hourur);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITTeacher *PITTeacher = nullptr;
  THour *Hourur = nullptr;
  TPITDenseMap<TWeek *, TPITTeacherWHour *> PITWHoururs;
  TWArray<TPITTeacherWHour *> WArray_PITWHourur;  // [w], nil without a lesson
  int 课数 = 0;
  std::vector<PElean> Eleans;
};

class TPITTeacherTPG {
public:
  TPITTeacherTPG(TPITTeacher *_PITTeacher, TTeacherTPG *_TPG);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITTeacher *PITTeacher = nullptr;
  TTeacherTPG *TPG = nullptr;
  std::vector<PElean> Eleans;
  int 课数 = 0;
};

class TPITTeacher {
public:
  // The teacher's lessons of one subdivision.
  class TCoursubAbout {
  public:
    TCoursubAbout(TCoursub *_Coursub, int WeekCount);
    void AddElean(PElean Elean);
    // Week w has lessons; n is then their count.
    bool CheckWeek有课(int w, int &n) const;

    TCoursub *Coursub = nullptr;
    TWArray<std::vector<PElean>> WArray_Eleans;  // [w]; empty until the week's first lesson
    TWArray<int> WArray_课数;                     // [w]
    std::vector<PElean> Eleans;
    int 课数 = 0;
  };

  TPITTeacher(TPITO *_PITO, TTeacher *_Teacher);
  void PriACCUM(PElean Elean);
  TPITTeacherWeek *AddPITWeek(TWeek *Week);
  TPITTeacherHour *AddPITHourur(THour *Hourur);
  TPITTeacherWHour *AddPITWHourur(TWHour *WHourur);
  TPITTeacherTPG *AddPITTPG(TTeacherTPG *TPG);

  // The run tables' lists: created with a key's first run, dropped with its last.
  void WHoururs_节连_Add(TWHour *WHourur, TPIT节连 *Run);
  void WHoururs_节连_Remove(TWHour *WHourur, TPIT节连 *Run) noexcept;
  void 节连起点WHoururs_Add(TWHour *WHourur, TPIT节连 *Run);
  void 节连起点WHoururs_Remove(TWHour *WHourur, TPIT节连 *Run) noexcept;
  void 节连末点WHoururs_Add(TWHour *WHourur, TPIT节连 *Run);
  void 节连末点WHoururs_Remove(TWHour *WHourur, TPIT节连 *Run) noexcept;

  TPITO *PITO = nullptr;
  TTeacher *Teacher = nullptr;  // nil: the items without teacher
  TPITDenseMap<TWeek *, std::unique_ptr<TPITTeacherWeek>> PITWeeks;
  TWArray<TPITTeacherWeek *> WArray_PITWeek;  // [w], nil without a lesson
  TPITDenseMap<THour *, std::unique_ptr<TPITTeacherHour>> PITHoururs;
  TPITDenseMap<TWHour *, std::unique_ptr<TPITTeacherWHour>> PITWHoururs;
  TPITMap<TCoursub *, std::unique_ptr<TCoursubAbout>> Coursubs_About;
  TPITMap<TTeacherTPG *, std::unique_ptr<TPITTeacherTPG>> PITTPGs;
  int 课数 = 0;
  std::vector<TPIT节连 *> PIT节连s;
  TPITDenseMap<TWHour *, std::vector<TPIT节连 *>> WHoururs_节连;
  TPITDenseMap<TWHour *, std::vector<TPIT节连 *>> 节连起点WHoururs;
  TPITDenseMap<TWHour *, std::vector<TPIT节连 *>> 节连末点WHoururs;
};
