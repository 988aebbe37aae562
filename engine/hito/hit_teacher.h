#pragma once
// THITTeacher: the evaluation station of one teacher: blocked and pre-arranged periods,
// one lesson at a time, disliked periods, lessons per trip, trips per segment, lessons
// per half-day and day, days and half-days taught, the balance of the daily loads, the
// first and last day of the week, meal breaks, campuses, the span of a day, strongly
// prepared subdivisions, the progress of its teaching groups and its lesson-count
// distributions. It also receives the values of its plan items and hands everything on
// to the root, weighted by the teacher's importance × the task's teacher weight.
#include <QString>
#include <cstdint>
#include <span>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/cycle_wave.h"
#include "engine/hito/hit_node.h"
#include "model/teacher.h"

class TWDHour;
class TWDSegment;
class TWDKob;
class TWDay;
class TWDJian;
class TPITTeacher;
class THITTeacher;

// One working week-day-period of the teacher.
class THITTeacherWDHour final : public THITEM {
public:
  THITTeacherWDHour(THITTeacher *vHITTeacher, TWDHour *vWDHour);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTeacher *HITTeacher() const;

  TWDHour *WDHour;
  std::vector<TElem *> Elems;  // the plan items of the lessons here, one entry per lesson
  int 课数 = 0;
  TEVHaonao EV单时课数禁超一;
  TEVHaonao EV指定周日节预排;
  TEVHaonao EV指定日节不排;
};

// One week-day segment that is not all rest.
class THITTeacherWDSegment final : public THITEM {
public:
  THITTeacherWDSegment(THITTeacher *vHITTeacher, TWDSegment *vWDSegment);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTeacher *HITTeacher() const;
  // The trips of the segment: each maximal run of periods with lessons, with the sum of
  // their counts. Calls OnTrip(lessons) per trip in period order; returns the number.
  template <class F>
  static int GetTrips(std::span<const int> Counts, F &&OnTrip) {
    int trips = 0;
    int lessons = 0;
    for (int n : Counts) {
      if (n > 0) {
        lessons += n;
        continue;
      }
      if (lessons > 0) {
        ++trips;
        OnTrip(lessons);
        lessons = 0;
      }
    }
    if (lessons > 0) {
      ++trips;
      OnTrip(lessons);
    }
    return trips;
  }

  TWDSegment *WDSegment;
  std::vector<int> ArrayHours_课数;  // [period of the segment]: lessons there
  int 趟数 = 0;
  TEVHaonao EV单趟课数上限;
  TEVHaonao EV区间不多趟;
};

// One week-day half-day that is not all rest.
class THITTeacherWDKob final : public THITEM {
public:
  THITTeacherWDKob(THITTeacher *vHITTeacher, TWDKob *vWDKob);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTeacher *HITTeacher() const;
  int Calc口有课标记当作() const { return 课数当作 != 0 ? 1 : 0; }

  TWDKob *WDKob;
  int 课数当作 = 0;
  int 口有课标记当作 = 0;
  std::vector<int> Array校区课数s;  // [campus of the task]
  TEVHaonao EV单口课数上限;
  TEVHaonao EV避免多校区;
};

// One week-day that is not all rest.
class THITTeacherWDay final : public THITEM {
public:
  THITTeacherWDay(THITTeacher *vHITTeacher, TWDay *vWDay);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTeacher *HITTeacher() const;
  // The counted lessons of the morning (afternoon) half-day item of the week-day; 0
  // without one.
  int Calc上半天课数当作() const;
  int Calc下半天课数当作() const;
  int Calc日有课标记当作() const { return 课数当作 != 0 ? 1 : 0; }

  TWDay *WDay;
  int 课数当作 = 0;
  int 日有课标记当作 = 0;
  std::vector<int> 强备课各组正课数;  // [subdivision of the teacher's FCoursubsLPE]
  std::vector<int> Array校区课数s;   // [campus of the task]
  std::vector<int> HArray课数;       // [period of the day]
  TEVHaonao EV单日课数上限;
  TEVHaonao EV一天不多口;
  TEVHaonao EV一天不多强备课组;
  TEVHaonao EV避免多校区;
  TEVHaonao EV一天之内课时跨度上限;
};

// The noon or evening break of one week-day.
class THITTeacherWD饭从容 final : public THITEM {
public:
  THITTeacherWD饭从容(THITTeacher *vHITTeacher, TWDJian *vWDJian);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTeacher *HITTeacher() const;
  // The teacher's lessons in the period right before (after) the break; 0 when that
  // period is not a working one.
  int Calc前课数() const;
  int Calc后课数() const;

  TWDJian *WDJian;
  TEVHaonao EV饭从容;
};

// One teaching-progress group of the teacher.
class THITTeacherTPG final : public THITEM {
public:
  THITTeacherTPG(THITTeacher *vHITTeacher, TTeacherTPG *vTeacherTPG);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTeacher *HITTeacher() const;
  // Every regular lesson of the group is placed.
  bool Calc排完态() const;
  // The progress difference of the group's items summed over the periods of the cycle.
  int Calc进度积数累计差值() const;
  // Per week, day and head of the group: how many of its items are at that head that day.
  const TWArray<TDArray<T课头Array<uint8_t>>> &Calc各天各头路数();

  TTeacherTPG *TeacherTPG;
  int 课数 = 0;  // regular lessons of the group placed
  TEVHaonao EV正课进度对齐;
  TEVHaonao EV同组正课一天不多头;

private:
  TWArray<TDArray<T课头Array<uint8_t>>> F各天各头路数;
};

// One lesson-count distribution of the teacher whose gate is enabled.
class THITTeacherTist final : public THITEM {
public:
  THITTeacherTist(THITTeacher *vHITTeacher, TTist *vTist);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTeacher *HITTeacher() const;

  TTist *Tist;
  int 课数 = 0;
  TEVHaonao EV指定时间课数分布;
};

class THITTeacher final : public THITRootStation {
public:
  THITTeacher(THITO *vHITO, TTeacher *vTeacher);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITTeacher *PITTeacher);
  void BuildSelf() override;
  void EVGet() override;
  void EVClear() override;
  void IncParentEV() override;
  QString HITITLE() const override;
  double Weight() const;
  // The lesson kind counts toward a teacher's load.
  bool Counts(QType Q) const;
  // The teacher teaches on more than one campus.
  bool 多校() const;
  // 课数当作 over the teacher's planned counted lessons; 0 when none are planned.
  float CalcSR_课数当作() const;
  // The counted lessons of the half-days (days) with lessons: see the definitions.
  std::span<const uint8_t> Get各有课口课数序列当作(int n);
  std::span<const uint8_t> Get各有课日课数序列当作(int n);
  const TWArray<TDArray<uint8_t>> &Calc各日课数当作序列();

  THITTeacherWDHour *HITWDHour(int w, int d, int h) { return ArrayHITWDHours.At(FShape->WDH(w, d, h)); }
  THITTeacherWDSegment *HITWDSegment(int w, int d, int s) {
    return ArrayHITWDSegments.At(FShape->WDSEG(w, d, s));
  }
  THITTeacherWDKob *HITWDKob(int w, int d, KType k) { return ArrayHITWDKobs.At(FShape->WDK(w, d, k)); }
  THITTeacherWDay *HITWDay(int w, int d) { return ArrayHITWDays.At(FShape->WD(w, d)); }
  THITTeacherWD饭从容 *HIT饭从容(TJianKind k, int w, int d) {
    return ArrayHIT饭从容s[k].At(FShape->WD(w, d));
  }
  THITTeacherTPG *FindHITTPG(const TTeacherTPG *TPG);
  THITTeacherTist *FindHITTist(const TTist *Tist);

  TTeacher *Teacher;
  THITGrid<THITTeacherWDHour> ArrayHITWDHours;        // [(w * D + d) * H + h]
  THITGrid<THITTeacherWDSegment> ArrayHITWDSegments;  // [(w * D + d) * SEG + segment]
  THITGrid<THITTeacherWDKob> ArrayHITWDKobs;          // [(w * D + d) * 2 + half]
  THITGrid<THITTeacherWDay> ArrayHITWDays;            // [w * D + d]
  std::vector<THITTeacherTPG> HITTPGs;                // in the order of the teacher's FTPGs
  T午晚间Array<THITGrid<THITTeacherWD饭从容>> ArrayHIT饭从容s;  // [break kind][w * D + d]
  std::vector<THITTeacherTist> HITTists;              // in the order of the teacher's FTists
  int 课数 = 0;
  int 课数当作 = 0;
  int 同嫌时间课数 = 0;
  int 趟数 = 0;
  int 有课口数当作 = 0;
  int 有课日数当作 = 0;
  T周期影响波 日有课标记当作周期影响波;

  TEVGeneral EV科目指定日节不排;
  TEVGeneral EV指定时间课数分布;
  TEVHaonao EV课素不得非法连堂;
  TEVHaonao EV课素课值周期影响均衡;
  TEVHaonao EV课素一周安排天数;
  TEVGeneral EV课素一天半天不多堂;
  TEVHaonao EV课素一天安排节数上限;
  TEVHaonao EV课素一天安排节数下限;
  TEVHaonao EV指定周日节预排;
  TEVGeneral EV指定日节不排;
  TEVHaonao EV同嫌课量上限;
  TEVHaonao EV单时课数禁超一;
  TEVGeneral EV单趟课数上限;
  TEVHaonao EV区间不多趟;
  TEVGeneral EV单口课数上限;
  TEVHaonao EV单日课数上限;
  TEVHaonao EV正课进度对齐;
  TEVHaonao EV同组正课一天不多头;
  TEVHaonao EV趟数尽量少;  // no rule feeds it
  TEVHaonao EV有课日数多少;
  TEVHaonao EV有课日课数尽量均衡;
  TEVHaonao EV一天不多口;
  T午晚间Array<TEVHaonao> EV饭从容{};
  TEVHaonao EV一天不多强备课组;
  TEVHaonao EV一天半天不多校;
  TEVHaonao EV一天之内课时跨度上限;
  TEVHaonao EV周末周首不都有课;
  TEVHaonao EV有课口数多少;
  TEVHaonao EV主科所教各班连上;  // nothing scores the rule

  // Per-call buffers of the items' rule arguments, sized once; never read across calls.
  std::vector<uint8_t> Scratch字节;
  std::vector<int8_t> Scratch短整;

private:
  void BuildItems();
  std::vector<uint8_t> FSeq;
  TWArray<TDArray<uint8_t>> FDayCounts;
};
