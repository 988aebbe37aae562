#pragma once
// TVITBan: the delta station of one class in a move's delta tree, shadowing the class's
// THITBan. It collects what the move changes at the class's periods, lesson-kind blocks,
// course natures, gap-free breaks, exclusive subject pairs and distributions, scores the
// class rules, receives the changes of the class's plan-item stations and hands
// everything on to the root, weighted by the class's importance × the task's class
// weight.
#include <vector>

#include "common/cycle_wave.h"
#include "common/day_cell.h"
#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"
#include "engine/vito/vit_sums.h"

class TBan;
class TBist;
class TBistl;
class TCmx;
class TCourse;
class TElem;
class TDHour;
class TWDHour;
class TWDQob;
class TWDJian;
class TWDKob;
class TWDay;
class TWHour;
class TParket;
class TPITBan;
class TPITBanKex;
class TPIT节连;
class THITO;
class THITBan;
class THITBanWDHour;
class THITBanWDQob;
class THITBanKex;
class THITBanWD无间;
class THITBanCmx2WDKob;
class THITBanCmx3WDay;
class THITBanBist;
class THITBanBistl;
class THITRules;
class TVITBan;
struct TElean;

// One week-day-period of the class. Constant part only: other cached moves that share
// a class period with an executed move are discarded, not invalidated.
class TVITBanWDHour final : public TVITEM {
public:
  using HITClass = THITBanWDHour;
  TVITBanWDHour(TVITBan *vVITBan, TWDHour *vWDHour);
  bool HasSelf恒常() const override { return true; }
  bool HasSelf无常() const override { return false; }
  // One piece; X its relative week-period landing here.
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITBan *PITBan, const TWHour *X);
  void BuildSelf恒常() override;
  void ApplySelf() override;
  void ReBuild() override {}
  void DebuildMates() override {}
  TVITBan *VITBan() const;
  THITBanWDHour *HITBanWDHour() const;
  TWDHour *WDHour() const;

  TElem *ElemAfter = nullptr;  // the plan item holding the period after the move
  int 课数Change = 0;
  TEVHaonao EV指定周日节预排Change;
  TEVHaonao EV指定日节不排Change;
  TLLLArray<TCourse *> 本真节连开头科减{};  // [run length]: a run start the move removes
  TLLLArray<TCourse *> 本真节连开头科加{};  // [run length]: a run start the move adds
  TEVGeneral EV指定时间不排节连Change;
};

// One week-day block of the move's lesson kind: the illegal free periods after the move.
class TVITBanWDQob final : public TVITEM {
public:
  using HITClass = THITBanWDQob;
  TVITBanWDQob(TVITBan *vVITBan, THITBanWDQob *vHIT);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(非法空课数Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITBan *VITBan() const;
  THITBanWDQob *HITBanWDQob() const;
  TWDQob *WDQob() const;
  // The illegal gaps after the move for the block's own lesson kind.
  int Calc非法空课数After() const;
  // Early blocks count the free periods after their first lesson; the other kinds the
  // free periods before their last one.
  int Calc非法空课数After_早() const { return CalcAs(QType::早); }
  int Calc非法空课数After_正() const { return CalcAs(QType::正); }
  int Calc非法空课数After_补() const { return CalcAs(QType::补); }
  int Calc非法空课数After_晚() const { return CalcAs(QType::晚); }

  int 非法空课数Change = 0;

private:
  int CalcAs(QType Q) const;
};

// One course nature of the class with a planned load.
class TVITBanKex final : public TVITEM {
public:
  using HITClass = THITBanKex;
  TVITBanKex(TVITBan *vVITBan, TKex vKex);
  bool HasSelf恒常() const override { return true; }
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITBanKex *PIT);
  void BuildSelf恒常() override;
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV周期影响均衡Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITBan *VITBan() const;
  THITBanKex *HITBanKex() const;
  TKex Kex() const;
  float Calc班级课性SRAfter() const;

  TPoolVector<float> WADArray_KexValueChange;  // [w * D + d]
  float KexValueChange = 0;
  T周期影响波 周期影响波Change;
  TEVHaonao EV周期影响均衡Change;
};

// One break without gap of the class.
class TVITBanWD无间 final : public TVITEM {
public:
  using HITClass = THITBanWD无间;
  TVITBanWD无间(TVITBan *vVITBan, TWDJian *vWDJian);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV前后节互斥科目对Change); io(EV科目前后节次不相邻Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITBan *VITBan() const;
  THITBanWD无间 *HITBanWD无间() const;
  TWDJian *WDJian() const;
  TCourse *Calc前科After() const;
  TCourse *Calc后科After() const;

  TEVHaonao EV前后节互斥科目对Change;
  TEVGeneral EV科目前后节次不相邻Change;
};

// One exclusive subject pair of the class on one half-day (Cmx2) or one day (Cmx3).
class TVITBanCmxItem : public TVITEM {
public:
  TVITBanCmxItem(TVITBan *vVITBan, THITEM *vHIT, TCmx *vCmx);
  void PriACCUM(const TCourse *Course, int 课数Change);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(FChange); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITBan *VITBan() const;
  TA12Array<int> Calc科1科2课数After() const;

  TCmx *Cmx;
  TA12Array<int> 科1科2课数Change{};

protected:
  // The twin's counts and its value field.
  virtual TA12Array<int> &Twin课数() const = 0;
  virtual TEVHaonao &TwinEV() const = 0;
  TEVHaonao FChange;
};

class TVITBanCmx2WDKob final : public TVITBanCmxItem {
public:
  using HITClass = THITBanCmx2WDKob;
  TVITBanCmx2WDKob(TVITBan *vVITBan, TWDKob *vWDKob, TCmx *vCmx2);
  THITBanCmx2WDKob *HITBanCmx2WDKob() const;
  TWDKob *WDKob() const;
  const TEVHaonao &EV科目半天不相容Change() const { return FChange; }

private:
  TA12Array<int> &Twin课数() const override;
  TEVHaonao &TwinEV() const override;
};

class TVITBanCmx3WDay final : public TVITBanCmxItem {
public:
  using HITClass = THITBanCmx3WDay;
  TVITBanCmx3WDay(TVITBan *vVITBan, TWDay *vWDay, TCmx *vCmx3);
  THITBanCmx3WDay *HITBanCmx3WDay() const;
  TWDay *WDay() const;
  const TEVHaonao &EV科目一天不相容Change() const { return FChange; }

private:
  TA12Array<int> &Twin课数() const override;
  TEVHaonao &TwinEV() const override;
};

// One lesson-count distribution of the class whose gate is enabled.
class TVITBanBist final : public TVITEM {
public:
  using HITClass = THITBanBist;
  TVITBanBist(TVITBan *vVITBan, TBist *vBist);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TElean *Elean);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV班科时区分布Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITBan *VITBan() const;
  THITBanBist *HITBanBist() const;
  TBist *Bist() const;

  int 课数Change = 0;
  TEVHaonao EV班科时区分布Change;
};

// One run distribution of the class whose gate is enabled.
class TVITBanBistl final : public TVITEM {
public:
  using HITClass = THITBanBistl;
  TVITBanBistl(TVITBan *vVITBan, TBistl *vBistl);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPIT节连 *PIT节连);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV指定时间节连分布Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITBan *VITBan() const;
  THITBanBistl *HITBanBistl() const;
  TBistl *Bistl() const;

  int 节连数Change = 0;
  TEVHaonao EV指定时间节连分布Change;
};

// What the move changes in the class's rule values, as its items and plan-item stations add it.
struct TVITBanChanges {
  TEVGeneral EV科目指定日节不排Change;
  TBistKindArray<TEVGeneral> EV班科时区分布Change{};
  TEVGeneral EV指定时间节连分布Change;
  TEVHaonao EV课素不得非法连堂Change;
  TEVHaonao EV课素课值周期影响均衡Change;
  TEVGeneral EV课素一天半天不多堂Change;
  TEVHaonao EV课素一周安排天数Change;
  TEVHaonao EV课素一天安排节数上限Change;
  TEVHaonao EV课素一天安排节数下限Change;
  TEVHaonao EV指定周日节预排Change;
  TEVGeneral EV指定日节不排Change;
  TEVGeneral EV指定时间不排节连Change;
  TEVHaonao EV非法空课尽量少Change;
  TKexArray<TEVHaonao> EV课性周期影响均衡Change{};
  TEVHaonao EV课负周期影响均衡Change;
  TEVHaonao EV前后节互斥科目对Change;
  TEVGeneral EV科目前后节次不相邻Change;
  TEVGeneral EV科目一天半天不相容Change;
};

class TVITBan final : public TVITStation {
public:
  using HITClass = THITBan;
  TVITBan(TVITO *vVITO, TBan *vBan);
  // Frees the items kind by kind: run distributions, distributions, day exclusions,
  // half-day exclusions, breaks, day parts, periods, natures.
  ~TVITBan() override;

  bool HasSelf恒常() const override { return true; }

  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITBan *PITBan);
  void BuildSelf恒常() override;
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void ApplySelf() override;
  void Apply() override;
  void BuildInitially() override;
  void ReBuild() override;
  void DebuildMates() override;
  void IncParentEV() override;
  void DecParentEV() override;

  TBan *Ban() const;
  THITBan *HITBan() const;
  TVITO *VITO() const;
  const THITRules &Rules() const;
  double Weight() const;
  float Calc班级课负SRAfter() const;
  // Whether the class has a lesson at week-day-period [w][d][h] after the move.
  bool CheckWDHour有课After(int w, int d, int h) const;

  TVITBanWDHour *FindVITWDHour(const TWDHour *k) const;
  TVITBanWDHour *GetVITWDHourCINF(TWDHour *k);
  TVITBanWDQob *FindVITWDQob(const TWDQob *k) const;
  TVITBanWDQob *GetVITWDQobCINF(TWDQob *k);
  TVITBanKex *FIndVITKex(TKex k) const;
  TVITBanKex *GetVITKexCINF(TKex k);
  TVITBanWD无间 *FindVITWD无间(const TWDJian *k) const;
  TVITBanWD无间 *GetVITWD无间CINF(TWDJian *k);
  TVITBanBist *FindVITBist(const TBist *k) const;
  TVITBanBist *GetVITBistCINF(TBist *k);
  TVITBanBistl *FindVITBistl(const TBistl *k) const;
  TVITBanBistl *GetVITBistlCINF(TBistl *k);
  TVITBanCmx2WDKob *FindVITCmx2WDKob(const TCmx *Cmx2, const TWDKob *WDKob) const;
  TVITBanCmx2WDKob *GetVITCmx2WDKob(TCmx *Cmx2, TWDKob *WDKob);
  TVITBanCmx3WDay *FindVITCmx3WDay(const TCmx *Cmx3, const TWDay *WDay) const;
  TVITBanCmx3WDay *GetVITCmx3WDay(TCmx *Cmx3, TWDay *WDay);

  TVITArray<TVITBanWDHour> ArrayVITWDHours;
  TVITArray<TVITBanWDQob> ArrayVITWDQobs;
  TVITArray<TVITBanKex> ArrayVITKexs;
  TVITArray<TVITBanWD无间> ArrayVITWD无间s;
  TVITArray<TVITBanCmx2WDKob> ArrayVITCmx2WDKobs;
  TVITArray<TVITBanCmx3WDay> ArrayVITCmx3WDays;
  TVITArray<TVITBanBist> ArrayVITBists;
  TVITArray<TVITBanBistl> ArrayVITBistls;
  TPoolVector<float> WADArray_课负Change;  // [w * D + d]
  int 已排课数Change = 0;
  int 非法空课数Change = 0;
  float 课负Change = 0;
  T周期影响波 课负周期影响波Change;

  // The rule-change fields, packed while the tree is folded.
  TVITBanChanges &Fields() { return FChanges.Get(); }
  const TVITBanChanges &Fields() const { return FChanges.Get(); }
  TVITSums<TVITBanChanges> FChanges;

  TVITEM *WithdrawableItem(int k) override;
  // Calls f with the item arrays, in the order the items build: day parts after the
  // periods they read.
  template <class F>
  decltype(auto) WithItems(F &&f) {
    return f(ArrayVITWDHours, ArrayVITWDQobs, ArrayVITKexs, ArrayVITWD无间s, ArrayVITCmx2WDKobs,
             ArrayVITCmx3WDays, ArrayVITBists, ArrayVITBistls);
  }

protected:
  void FoldSelf() override;
  void UnfoldSelf() override;

private:
  TVITBan(TVITO *vVITO, TBan *vBan, TUnlinked);
  void Shape();
  void BuildItemsInitially();
};
