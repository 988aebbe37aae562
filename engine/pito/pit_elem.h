#pragma once
// The course and teaching-plan item entries of the arrangement index: what one shape
// holds of a course at each relative week-period, and of a plan item per week, per
// period offset and as runs of consecutive periods.
#include <memory>
#include <vector>

#include "common/week_split.h"
#include "engine/engine_contract.h"
#include "engine/pito/pit_maps.h"

class TCourse;
class TElem;
class TPITO;
class TPIT节连;
class TPITCourse;
class TPITElem;

class TPITCourseWHour {
public:
  TPITCourseWHour(TPITCourse *_PITCourse, TWHour *_WHourur);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITCourse *PITCourse = nullptr;
  TWHour *WHourur = nullptr;
  std::vector<PElean> Eleans;
  int 班数 = 0;  // classes taught here: per lesson, its item's class count
};

class TPITCourse {
public:
  TPITCourse(TPITO *_PITO, TCourse *_Course);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TCourse *Course = nullptr;
  std::vector<PElean> Eleans;
  TPITDenseMap<TWHour *, std::unique_ptr<TPITCourseWHour>> PITWHoururs;
};

class TPITElemWeek {
public:
  TPITElemWeek(TPITElem *_PITElem, TWeek *_Week);
  void PriACCUM(PElean Elean);
  // Lesson blocks of the item in this week, as the pattern counts its runs.
  int 堂数() const;
  // Lesson offsets of the item in this week.
  int 课数() const { return static_cast<int>(有课Hoururs.size()); }

  TPITO *PITO = nullptr;
  TPITElem *PITElem = nullptr;
  TWeek *Week = nullptr;
  std::vector<PElean> Eleans;
  std::vector<THour *> 有课Hoururs;
  float 课值Enabled = 0;
};

class TPITElemHour {
public:
  TPITElemHour(TPITElem *_PITElem, THour *_Hourur);
  void PriACCUM(PElean Elean);

  TPITO *PITO = nullptr;
  TPITElem *PITElem = nullptr;
  THour *Hourur = nullptr;
  std::vector<TWeek *> Weeks;
};

class TPITElem {
public:
  TPITElem(TPITO *_PITO, TElem *_Elem);
  // Files the lesson; a second lesson at the same week-period raises "TPITElem.PriACCUM".
  void PriACCUM(PElean Elean);
  // Extends, starts or joins the item's runs for its lesson Elean, filed just before.
  void PriACCUM节连(PElean Elean);
  TPITElemWeek *AddPITWeek(TWeek *Week);
  TPITElemHour *AddPITHourur(THour *Hourur);

  TPITO *PITO = nullptr;
  TElem *Elem = nullptr;
  TPITDenseMap<TWHour *, PElean> WHoururs_Elean;
  std::vector<TPIT节连 *> PIT节连s;
  TPITDenseMap<TWHour *, TPIT节连 *> WHoururs_节连;
  TPITDenseMap<TWHour *, TPIT节连 *> 节连起点WHoururs;
  TPITDenseMap<TWHour *, TPIT节连 *> 节连末点WHoururs;
  TPITDenseMap<TWeek *, std::unique_ptr<TPITElemWeek>> PITWeeks;
  TPITDenseMap<THour *, std::unique_ptr<TPITElemHour>> PITHoururs;
  float 课值Enabled = 0;
  TWTASInt 课数;  // lessons in total and per week

private:
  // 0 no neighbouring run, 1 one ends right before, 2 one starts right after, 3 both.
  int FindNeighbourRuns(const TWHour *X, TPIT节连 *&Prev, TPIT节连 *&Next) const;
};
