#pragma once
// TVITTeacher: the delta station of one teacher in a move's delta tree, shadowing the
// teacher's THITTeacher. Its items count what the move changes at the teacher's periods,
// segments, half-days, days and meal breaks and score the rules judged per slot; the
// station scores the rules that look at the teacher's whole week, receives the changes
// of the teacher's plan-item stations and hands everything on to the root, weighted by
// the teacher's importance × the task's teacher weight.
//
// Build order matters: the day items read the half-day items of the same tree, the
// meal-break items read its period items, and the station's own rules read what the
// day and half-day items added; every build and rebuild keeps that order.
#include <cstdint>
#include <span>
#include <vector>

#include "common/calendar_arrays.h"
#include "common/cycle_wave.h"
#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"
#include "engine/vito/vit_sums.h"
#include "model/teacher.h"

class TElem;
class TDHour;
class TWDHour;
class TWDSegment;
class TWDKob;
class TWDay;
class TWDJian;
class TParket;
class TTeacher;
class TPITTeacher;
class TPITTeacherWeek;
class TPITTeacherWHour;
class THITTeacher;
class THITTeacherWDHour;
class THITTeacherWDSegment;
class THITTeacherWDKob;
class THITTeacherWDay;
class THITTeacherWD饭从容;
class THITRules;
class TVITO;
class TVITTeacher;
class TVITTeacherTPG;
class TVITTeacherTist;
class TTeacherTPG;
class TTist;

// One working week-day-period of the teacher.
class TVITTeacherWDHour final : public TVITEM {
public:
  using HITClass = THITTeacherWDHour;
  TVITTeacherWDHour(TVITTeacher *vVITTeacher, TWDHour *vWDHour);
  bool HasSelf恒常() const override { return true; }
  void PriACCUM(const TPITTeacherWHour *PIT, int dr);
  void BuildSelf恒常() override;
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV单时课数禁超一Change); io(EV指定周日节预排Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTeacher *VITTeacher() const;
  THITTeacherWDHour *HITTeacherWDHour() const;
  TWDHour *WDHour() const;
  // The plan items of the lessons here after the move, one entry per lesson.
  std::vector<TElem *> CalcElemsAfter() const;

  TPoolVector<TElem *> Elems减;  // plan items that leave the period
  TPoolVector<TElem *> Elems增;  // plan items that arrive
  int 课数Change = 0;
  TEVHaonao EV单时课数禁超一Change;
  TEVHaonao EV指定周日节预排Change;
  TEVHaonao EV指定日节不排Change;
};

// One week-day segment: the teacher's trips (runs of periods with lessons) there.
class TVITTeacherWDSegment final : public TVITEM {
public:
  using HITClass = THITTeacherWDSegment;
  TVITTeacherWDSegment(TVITTeacher *vVITTeacher, TWDSegment *vWDSegment);
  // Start is the day-period of the piece's start.
  void PriACCUM(const TPITTeacherWeek *PIT, int dr, int Start);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(趟数Change); io(EV单趟课数上限Change); io(EV区间不多趟Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTeacher *VITTeacher() const;
  THITTeacherWDSegment *HITTeacherWDSegment() const;
  TWDSegment *WDSegment() const;
  // The lessons per period of the segment after the move, in the station's buffer.
  std::span<const int> CalcHours课数After() const;
  // The trips after the move: OnTrip(lessons) for each, in period order; returns their
  // number.
  template <class F>
  int GetTripsAfter(F &&OnTrip) const;

  TPoolVector<int> ArrayHours_课数Change;  // [period of the segment]
  int 趟数Change = 0;
  TEVHaonao EV单趟课数上限Change;
  TEVHaonao EV区间不多趟Change;
};

// One week-day half-day of the teacher.
class TVITTeacherWDKob final : public TVITEM {
public:
  using HITClass = THITTeacherWDKob;
  TVITTeacherWDKob(TVITTeacher *vVITTeacher, TWDKob *vWDKob);
  void PriACCUM(const TPITTeacherWeek *PIT, int dr, bool Counts);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(口有课标记当作Change); io(EV单口课数上限Change); io(EV避免多校区Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTeacher *VITTeacher() const;
  THITTeacherWDKob *HITTeacherWDKob() const;
  TWDKob *WDKob() const;

  int 课数当作Change = 0;
  int 口有课标记当作Change = 0;
  TPoolVector<int> Array校区课数Changes;  // [campus of the task]
  TEVHaonao EV单口课数上限Change;
  TEVHaonao EV避免多校区Change;
};

// One week-day of the teacher.
class TVITTeacherWDay final : public TVITEM {
public:
  using HITClass = THITTeacherWDay;
  TVITTeacherWDay(TVITTeacher *vVITTeacher, TWDay *vWDay);
  void PriACCUM(const TPITTeacher *PITTeacher, const TPITTeacherWeek *PIT, int dr, int Start);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(日有课标记当作Change); io(EV单日课数上限Change); io(EV一天不多口Change); io(EV一天不多强备课组Change); io(EV避免多校区Change); io(EV一天之内课时跨度上限Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTeacher *VITTeacher() const;
  THITTeacherWDay *HITTeacherWDay() const;
  TWDay *WDay() const;
  // The counted lessons of the morning (afternoon) after the move.
  int Calc上半天课数当作After() const;
  int Calc下半天课数当作After() const;

  int 课数当作Change = 0;
  int 日有课标记当作Change = 0;
  TPoolVector<int> 强备课各组正课数Change;  // [subdivision of the teacher's FCoursubsLPE]
  TPoolVector<int> Array校区课数Changes;    // [campus of the task]
  TPoolVector<int> HArray课数Change;        // [period of the day]
  TEVHaonao EV单日课数上限Change;
  TEVHaonao EV一天不多口Change;
  TEVHaonao EV一天不多强备课组Change;
  TEVHaonao EV避免多校区Change;
  TEVHaonao EV一天之内课时跨度上限Change;

private:
  int HalfAfter(KType K) const;
};

// The noon or evening break of one week-day: it counts nothing itself and judges the
// lessons right before and after the break from the period items.
class TVITTeacherWD饭从容 final : public TVITEM {
public:
  using HITClass = THITTeacherWD饭从容;
  TVITTeacherWD饭从容(TVITTeacher *vVITTeacher, THITTeacherWD饭从容 *vHIT);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV饭从容Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTeacher *VITTeacher() const;
  THITTeacherWD饭从容 *HITTeacherWD饭从容() const;
  TWDJian *WDJian() const;
  TJianKind Kind() const;
  int Calc前课数After() const;
  int Calc后课数After() const;

  TEVHaonao EV饭从容Change;
};

// What the move changes in the teacher's rule values, as its items and plan-item stations add it.
struct TVITTeacherChanges {
  TEVGeneral EV科目指定日节不排Change;
  TEVGeneral EV指定时间课数分布Change;
  TEVHaonao EV课素不得非法连堂Change;
  TEVHaonao EV课素课值周期影响均衡Change;
  TEVGeneral EV课素一天半天不多堂Change;
  TEVHaonao EV课素一周安排天数Change;
  TEVHaonao EV课素一天安排节数上限Change;
  TEVHaonao EV课素一天安排节数下限Change;
  TEVHaonao EV指定周日节预排Change;
  TEVGeneral EV指定日节不排Change;
  TEVHaonao EV同嫌课量上限Change;
  TEVHaonao EV单时课数禁超一Change;
  TEVGeneral EV单趟课数上限Change;
  TEVHaonao EV区间不多趟Change;
  TEVGeneral EV单口课数上限Change;
  TEVHaonao EV单日课数上限Change;
  TEVHaonao EV正课进度对齐Change;
  TEVHaonao EV同组正课一天不多头Change;
  TEVHaonao EV有课口数多少Change;
  TEVHaonao EV有课日数多少Change;
  TEVHaonao EV有课日课数尽量均衡Change;
  TEVHaonao EV一天不多口Change;
  T午晚间Array<TEVHaonao> EV饭从容Change{};
  TEVHaonao EV一天不多强备课组Change;
  TEVHaonao EV一天半天不多校Change;
  TEVHaonao EV一天之内课时跨度上限Change;
  TEVHaonao EV周末周首不都有课Change;
};

class TVITTeacher final : public TVITStation {
public:
  using HITClass = THITTeacher;
  TVITTeacher(TVITO *vVITO, TTeacher *vTeacher);
  // Frees the items kind by kind, meal breaks first.
  ~TVITTeacher() override;

  bool HasSelf恒常() const override { return false; }

  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITTeacher *PITTeacher, int dr);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void ApplySelf() override;
  void Apply() override;
  void BuildInitially() override;
  void ReBuild() override;
  void DebuildMates() override;
  void IncParentEV() override;
  void DecParentEV() override;

  TTeacher *Teacher() const;
  THITTeacher *HITTeacher() const;
  TVITO *VITO() const;
  const THITRules &Rules() const;
  double Weight() const;

  // Values after the move: the twin's plus this tree's changes.
  float CalcSRAfter_课数当作() const;
  std::span<const uint8_t> Get各有课口课数序列当作After(int n);
  std::span<const uint8_t> Get各有课日课数序列当作After(int n);
  const TWArray<TDArray<uint8_t>> &Calc各日课数当作序列RAfter();
  // The counted lessons of a half-day (day) after the move; 0 where the twin has none.
  int Kob课数当作After(int w, int d, KType K) const;
  int Day课数当作After(int w, int d) const;
  // The lessons at a week-day-period after the move; 0 where it is not a working period.
  int Hour课数After(const TWDHour *X) const;

  TVITTeacherWDHour *FindVITWDHour(const TWDHour *k) const;
  TVITTeacherWDHour *GetVITWDHourCINF(TWDHour *k);
  TVITTeacherWDSegment *FindVITWDSegment(const TWDSegment *k) const;
  TVITTeacherWDSegment *GetVITWDSegmentCINF(TWDSegment *k);
  TVITTeacherWDKob *FindVITWDKob(const TWDKob *k) const;
  TVITTeacherWDKob *GetVITWDKobCINF(TWDKob *k);
  TVITTeacherWDay *FindVITWDay(const TWDay *k) const;
  TVITTeacherWDay *GetVITWDayCINF(TWDay *k);
  // The break item of that kind on a day; nil where the teacher's break is not judged.
  TVITTeacherWD饭从容 *FindVIT饭从容(TJianKind Kind, const TWDay *WDay) const;
  TVITTeacherWD饭从容 *GetVIT饭从容CINF(TJianKind Kind, TWDay *WDay);
  TVITTeacherTPG *FindVITTPG(const TTeacherTPG *k) const;
  TVITTeacherTPG *GetVITTPGCINF(TTeacherTPG *k);
  TVITTeacherTist *FindVITTist(const TTist *k) const;
  TVITTeacherTist *GetVITTistCINF(TTist *k);

  TVITArray<TVITTeacherWDHour> ArrayVITWDHours;
  TVITArray<TVITTeacherWDSegment> ArrayVITWDSegments;
  TVITArray<TVITTeacherWDKob> ArrayVITWDKobs;
  TVITArray<TVITTeacherWDay> ArrayVITWDays;
  TVITArray<TVITTeacherTPG> ArrayVITTPGs;
  T午晚间Array<TVITArray<TVITTeacherWD饭从容>> ArrayVIT饭从容s{};
  TVITArray<TVITTeacherTist> ArrayVITTists;

  int 课数Change = 0;
  int 课数当作Change = 0;
  int 同嫌时间课数Change = 0;
  int 趟数Change = 0;
  int 有课口数当作Change = 0;
  int 有课日数当作Change = 0;
  T周期影响波 日有课标记当作周期影响波Change;


  // The rule-change fields, packed while the tree is folded.
  TVITTeacherChanges &Fields() { return FChanges.Get(); }
  const TVITTeacherChanges &Fields() const { return FChanges.Get(); }
  TVITSums<TVITTeacherChanges> FChanges;

  TVITEM *WithdrawableItem(int k) override;
  // Calls f with the item arrays, in the order the items build: half-days before days
  // and periods before meal breaks, each read by the ones after it.
  template <class F>
  decltype(auto) WithItems(F &&f) {
    return f(ArrayVITWDHours, ArrayVITWDSegments, ArrayVITWDKobs, ArrayVITWDays, ArrayVITTPGs,
             ArrayVIT饭从容s[TJianKind::jk午间], ArrayVIT饭从容s[TJianKind::jk晚间], ArrayVITTists);
  }

protected:
  void FoldSelf() override;
  void UnfoldSelf() override;

private:
  TVITTeacher(TVITO *vVITO, TTeacher *vTeacher, TUnlinked);
  void Shape();
  void BuildItemsInitially();
};
