#pragma once
// THITBan: the evaluation station of one class. It scores the class's pre-arranged and
// blocked periods, barred run starts, illegal free periods, the balance of its load and
// of each course nature over the cycle, subjects barred from neighbouring periods or from
// one half-day or day, and its lesson-count and run distributions; it also receives the
// values of its plan items' stations and hands everything on to the root, weighted by
// the class's importance × the task's class weight.
#include <QString>
#include <vector>

#include "common/cycle_wave.h"
#include "common/day_cell.h"
#include "engine/hito/hit_node.h"

class TBan;
class TCourse;
class TElem;
class TDay;
class TWDHour;
class TWDQob;
class TWDJian;
class TWDKob;
class TWDay;
class TPITBan;
class TPITBanKex;
class TPITBanWHour;
class TRG日节警戒表;
class THITBan;

// One week-day-period of the class (working periods only).
class THITBanWDHour final : public THITEM {
public:
  THITBanWDHour(THITBan *vHITBan, TWDHour *vWDHour);
  // One placed piece of the class's index entry PITBan, whose week-period entry Entry
  // lands here.
  void PriACCUM(const TPITBan *PITBan, const TPITBanWHour *Entry);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;
  // True when EV指定时间不排节连 shows a violation; yr is Y, or R when a red one is there.
  bool CheckEV指定时间不排节连YR(TYR &yr) const;

  TWDHour *WDHour;
  TElem *Elem = nullptr;  // the plan item placed here, the last one added
  int 课数 = 0;
  TEVHaonao EV指定周日节预排;
  TEVHaonao EV指定日节不排;
  TLLLArray<TCourse *> 本真节连开头科{};  // [run length]: a run of that length starts here
  TEVGeneral EV指定时间不排节连;
};

// One day and lesson kind of the class: its illegal free periods.
class THITBanWDQob final : public THITEM {
public:
  THITBanWDQob(THITBan *vHITBan, TWDQob *vWDQob);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;

  // The first (early lessons) or last (the other kinds) period of the kind's section
  // that holds a lesson of the class.
  bool TryGet最早课序_早(int &h) const;
  bool TryGet最末课序_正(int &h) const;
  bool TryGet最末课序_补(int &h) const;
  int Calc非法空课数_早() const;
  int Calc非法空课数_晚() const;
  int Calc非法空课数_正() const;
  int Calc非法空课数_补() const;
  int Calc非法空课数() const;

  // The count for a section of lesson kind Q on day Day, with HasLesson(h) telling
  // whether the class has a lesson in period h: early lessons count the free periods
  // after the first lesson, the other kinds those before the last one; only working
  // periods that the class's blocked grid does not mark count. The delta tree passes its
  // own HasLesson (the state after a move).
  using THasLesson = bool (*)(const void *Ctx, int h);
  static int Count非法空课(QType Q, TShortSection Section, const TDay *Day, const TRG日节警戒表 &Blocked,
                           THasLesson HasLesson, const void *Ctx);

  TWDQob *WDQob;
  int 非法空课数 = 0;

private:
  bool HasLesson(int h) const;
  int CalcAs(QType Q) const;
};

// One course nature of the class with a planned load.
class THITBanKex final : public THITEM {
public:
  THITBanKex(THITBan *vHITBan, TKex vKex);
  void PriACCUM(const TDHour *Postime, const TPITBanKex *PIT);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;
  // KexValue over the class's planned value of the nature (never 0 for an item).
  float Calc班级课性SR() const;

  TKex Kex;
  std::vector<float> WADArray_KexValue;  // [w * D + d]: nature value placed on the week-day
  T周期影响波 周期影响波;
  float KexValue = 0;
  TEVHaonao EV周期影响均衡;
};

// One break without gap between two working periods, on one week-day.
class THITBanWD无间 final : public THITEM {
public:
  THITBanWD无间(THITBan *vHITBan, TWDJian *vWDJian);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;
  // The course of the class's lesson right before (after) the break; nil when free.
  TCourse *Calc前科() const;
  TCourse *Calc后科() const;

  TWDJian *WDJian;
  TEVHaonao EV前后节互斥科目对;
  TEVGeneral EV科目前后节次不相邻;
};

// One half-day exclusive pair of the class on one week-day half-day.
class THITBanCmx2WDKob final : public THITEM {
public:
  THITBanCmx2WDKob(THITBan *vHITBan, TCmx *vCmx2, TWDKob *vWDKob);
  // 课数 lessons of Course (one of the pair) placed in the half-day.
  void PriACCUM(const TCourse *Course, int 课数);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;

  TCmx *Cmx2;
  TWDKob *WDKob;
  TA12Array<int> 科1科2课数{};
  TEVHaonao EV科目半天不相容;
};

// One day exclusive pair of the class on one week-day.
class THITBanCmx3WDay final : public THITEM {
public:
  THITBanCmx3WDay(THITBan *vHITBan, TCmx *vCmx3, TWDay *vWDay);
  void PriACCUM(const TCourse *Course, int 课数);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;

  TCmx *Cmx3;
  TWDay *WDay;
  TA12Array<int> 科1科2课数{};
  TEVHaonao EV科目一天不相容;
};

// One lesson-count distribution of the class whose gate is enabled.
class THITBanBist final : public THITEM {
public:
  THITBanBist(THITBan *vHITBan, TBist *vBist);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;

  TBist *Bist;
  int 课数 = 0;
  TEVHaonao EV班科时区分布;
};

// One run distribution of the class whose gate is enabled.
class THITBanBistl final : public THITEM {
public:
  THITBanBistl(THITBan *vHITBan, TBistl *vBistl);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITBan *HITBan() const;

  TBistl *Bistl;
  int 节连数 = 0;
  TEVHaonao EV指定时间节连分布;
};

class THITBan final : public THITRootStation {
public:
  THITBan(THITO *vHITO, TBan *vBan);
  // One placed piece starting at Postime, of whose lessons PITBan holds the class's.
  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITBan *PITBan);
  void BuildSelf() override;
  void EVGet() override;
  void EVClear() override;
  void IncParentEV() override;
  QString HITITLE() const override;
  // 课负 over the class's planned load; 0 for a class without counted load.
  float Calc班级课负SR() const;
  double Weight() const;

  // The items by their calendar cell or requirement; nil where there is none.
  THITBanWDHour *HITWDHour(int w, int d, int h) { return ArrayHITWDHours.At(FShape->WDH(w, d, h)); }
  const THITBanWDHour *HITWDHour(int w, int d, int h) const {
    return ArrayHITWDHours.At(FShape->WDH(w, d, h));
  }
  THITBanWDQob *HITWDQob(int w, int d, QType q) { return ArrayHITWDQobs.At(FShape->WDQ(w, d, q)); }
  THITBanKex *HITKex(TKex k) { return ArrayHITKexs.At(Ord(k)); }
  THITBanWD无间 *HITWD无间(int w, int d, int j) { return ArrayHITWD无间s.At(FShape->WDJ(w, d, j)); }
  THITBanCmx2WDKob *HITCmx2WDKob(int pair, int w, int d, KType k) {
    return ArrayHITCmx2WDKobs.At(pair * FShape->CellsWD() * 2 + FShape->WDK(w, d, k));
  }
  THITBanCmx3WDay *HITCmx3WDay(int pair, int w, int d) {
    return ArrayHITCmx3WDays.At(pair * FShape->CellsWD() + FShape->WD(w, d));
  }
  THITBanBist *FindHITBist(const TBist *Bist);
  THITBanBistl *FindHITBistl(const TBistl *Bistl);

  TBan *Ban;
  THITGrid<THITBanWDHour> ArrayHITWDHours;        // [(w * D + d) * H + h]
  THITGrid<THITBanWDQob> ArrayHITWDQobs;          // [(w * D + d) * 4 + Q]
  THITGrid<THITBanKex> ArrayHITKexs;              // [nature]
  THITGrid<THITBanWD无间> ArrayHITWD无间s;        // [(w * D + d) * J + break]
  THITGrid<THITBanCmx2WDKob> ArrayHITCmx2WDKobs;  // [pair of FCmx2s][(w * D + d) * 2 + half]
  THITGrid<THITBanCmx3WDay> ArrayHITCmx3WDays;    // [pair of FCmx3s][w * D + d]
  std::vector<THITBanBist> HITBists;              // in the order of Ban.FBists
  std::vector<THITBanBistl> HITBistls;            // in the order of Ban.FBistls
  std::vector<float> WADArray_课负;               // [w * D + d]
  T周期影响波 课负周期影响波;
  TQArray<int> 已排课数{};
  TQArray<int> 非法空课数{};
  float 课负 = 0;

  TEVGeneral EV科目指定日节不排;
  TBistKindArray<TEVGeneral> EV班科时区分布{};
  TEVGeneral EV指定时间节连分布;
  TEVGeneral EV指定时间不排节连;
  TEVHaonao EV课素不得非法连堂;
  TEVHaonao EV课素课值周期影响均衡;
  TEVGeneral EV课素一天半天不多堂;
  TEVHaonao EV课素一周安排天数;
  TEVHaonao EV课素一天安排节数上限;
  TEVHaonao EV课素一天安排节数下限;
  TEVHaonao EV指定周日节预排;
  TEVGeneral EV指定日节不排;
  TQArray<TEVHaonao> EV非法空课尽量少{};
  TKexArray<TEVHaonao> EV课性周期影响均衡{};
  TEVHaonao EV课负周期影响均衡;
  TEVHaonao EV前后节互斥科目对;
  TEVGeneral EV科目前后节次不相邻;
  TEVGeneral EV科目一天半天不相容;

private:
  void BuildItems();
};
