#pragma once
// TVITElem: the delta station of one teaching-plan item in a move's delta tree,
// shadowing the item's THITElem. It collects what the move changes at the item's periods,
// segmentas, half-days and days, scores the rules that look at one item, and hands its
// changes on to the delta stations of the item's classes (and teachers), weighted by the
// importance of the item's course subdivision; it adds nothing into the root itself.
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "common/cycle_wave.h"
#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"
#include "engine/vito/vit_sums.h"

class TElem;
class TDHour;
class TWDHour;
class TWDSegmenta;
class TWDKob;
class TWDay;
class TWHour;
class TParket;
class TPITElem;
class TPITElemWeek;
class THITElem;
class THITElemWDHour;
class THITElemWDSegmenta;
class THITElemWDKob;
class THITElemWDay;
class TVITElem;

// One working week-day-period of the item. Constant part only.
class TVITElemWDHour final : public TVITEM {
public:
  using HITClass = THITElemWDHour;
  TVITElemWDHour(TVITElem *vVITElem, TWDHour *vWDHour);
  bool HasSelf恒常() const override { return true; }
  bool HasSelf无常() const override { return false; }
  void PriACCUM(const TPITElem *PITElem, const TWHour *WHourur, int dr);
  void BuildSelf恒常() override;
  void ApplySelf() override;
  void ReBuild() override {}
  void DebuildMates() override {}
  TVITElem *VITElem() const;
  THITElemWDHour *HITElemWDHour() const;
  TWDHour *WDHour() const;

  int 课数Change = 0;
  TEVHaonao EV科目指定日节不排Change;
};

// One week-day segmenta of the item: its runs after the move.
class TVITElemWDSegmenta final : public TVITEM {
public:
  using HITClass = THITElemWDSegmenta;
  TVITElemWDSegmenta(TVITElem *_VITElem, TWDSegmenta *_WDSegmenta);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITElemWeek *PIT);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(实际起位续长序列Change); io(实有堂数Change); io(EV不得非法连堂Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITElem *VITElem() const;
  THITElemWDSegmenta *HITElemWDSegmenta() const;
  TWDSegmenta *WDSegmenta() const;
  // The run length starting at each scan position after the move.
  const std::vector<uint8_t> &Calc起位续长序列After();
  int Calc实有堂数After(std::span<const uint8_t> 实际起位续长序列After) const;

  TPoolVector<int> ArrayHours_课数Change;  // [period of the segmenta], as many as it has
  int 课数Change = 0;
  int 应有堂数Change = 0;
  TPoolVector<int> 实际起位续长序列Change;  // [scan position]
  int 实有堂数Change = 0;
  TEVHaonao EV不得非法连堂Change;
};

// One week-day half-day of the item (half-day mode of its blocks gate).
class TVITElemWDKob final : public TVITEM {
public:
  using HITClass = THITElemWDKob;
  TVITElemWDKob(TVITElem *vVITElem, THITElemWDKob *vHIT);
  bool HasSelf恒常() const override { return true; }
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV正课不多堂Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITElem *VITElem() const;
  THITElemWDKob *HITElemWDKob() const;
  TWDKob *WDKob() const;
  // The regular block lengths of the half-day after the move.
  const std::vector<uint8_t> &Calc各堂课数序列After();

  TEVHaonao EV正课不多堂Change;

private:
  bool Scored() const;
};

// One week-day of the item with a working regular half-day.
class TVITElemWDay final : public TVITEM {
public:
  using HITClass = THITElemWDay;
  TVITElemWDay(TVITElem *vVITElem, THITElemWDay *vHIT);
  bool HasSelf恒常() const override { return true; }
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITElemWeek *PIT);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(日有正课标记Change); io(EV正课不多堂Change); io(EV安排节数上限Change); io(EV安排节数下限Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITElem *VITElem() const;
  THITElemWDay *HITElemWDay() const;
  TWDay *WDay() const;
  // The regular block lengths of the day after the move.
  const std::vector<uint8_t> &Calc各堂课数序列After();

  TEVHaonao EV正课不多堂Change;
  TEVHaonao EV安排节数上限Change;
  TEVHaonao EV安排节数下限Change;
  int 正课数Change = 0;
  int 日有正课标记Change = 0;
};

// A period or run start of the item with a run length, as the move removes or adds it.
using TVITWDHourLLL = std::pair<TWDHour *, int>;

// A period of the item the move touches, in one of the station's six lists.
struct TVITElemSpot {
  TWDHour *At;
  int Length;    // the run length (0 in the lists of periods with lessons)
  uint8_t List;  // TVITElem::TSpotList
};

// What the move changes in the plan item's rule values, as its items add it.
struct TVITElemChanges {
  TEVGeneral EV科目指定日节不排Change;
  TEVHaonao EV不得非法连堂Change;
  TEVHaonao EV课值周期影响均衡Change;
  TEVHaonao EV一天半天不多堂Change;
  TEVHaonao EV一周安排天数Change;
  TEVHaonao EV一天安排节数上限Change;
  TEVHaonao EV一天安排节数下限Change;
};

class TVITElem final : public TVITStation {
public:
  using HITClass = THITElem;
  TVITElem(TVITO *vVITO, TElem *vElem);
  // Frees the period, segmenta, day and half-day items.
  ~TVITElem() override;

  bool HasSelf恒常() const override { return true; }

  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITElem *PIT);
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

  TElem *Elem() const;
  THITElem *HITElem() const;
  TVITO *VITO() const;
  const THITRules &Rules() const;
  float Calc课素课值SRAfter() const;
  float Calc课素课数SRAfter(QType q) const;
  // The regular-lesson counts after the move of the days that have some (days in order,
  // weeks within a day), at most n of them.
  std::span<const uint8_t> Get各有正课日正课数序列After(int 有正课日数After);

  TVITElemWDHour *FindVITWDHour(const TWDHour *k) const;
  TVITElemWDHour *GetVITWDHourCINF(TWDHour *k);
  TVITElemWDSegmenta *FindVITWDSegmenta(const TWDSegmenta *k) const;
  TVITElemWDSegmenta *GetVITWDSegmentaCINF(TWDSegmenta *k);
  TVITElemWDKob *FindVITWDKob(const TWDKob *k) const;
  TVITElemWDKob *GetVITWDKobCINF(TWDKob *k);
  TVITElemWDay *FindVITWDay(const TWDay *k) const;
  TVITElemWDay *GetVITWDayCINF(TWDay *k);

  TVITArray<TVITElemWDHour> ArrayVITWDHours;
  TVITArray<TVITElemWDSegmenta> ArrayVITWDSegmentas;
  TVITArray<TVITElemWDKob> ArrayVITWDKobs;
  TVITArray<TVITElemWDay> ArrayVITWDays;
  TPoolVector<float> WADArray_课值Change;  // [w * D + d]
  T周期影响波 课值周期影响波Change;        // sized only when the item's wave exists
  TQArray<int> 课数Change{};
  float 课值Change = 0;
  int 有正课日数Change = 0;
  // The periods with lessons the move empties (减) and fills (加), the run starts and the
  // periods inside runs it removes and adds, with their run lengths: six lists kept in
  // one, each in the order the move filed it.
  enum TSpotList : uint8_t { k有课减, k有课加, k起点减, k起点加, k长度减, k长度加 };
  TPoolVector<TVITElemSpot> Spots;
  template <class F>
  void ForEachSpot(TSpotList List, F &&f) const {
    for (const TVITElemSpot &s : Spots)
      if (s.List == List) f(s);
  }
  // The longest run at a period after the move: the twin's runs there by length (Twin),
  // with the lists' runs added and removed.
  int LengthAfter(TSpotList Added, TSpotList Removed, const TWDHour *X, const TLLLArray<uint8_t> &Twin) const;
  TPoolVector<TWDHour *> 有课WDHours减() const { return WDHoursIn(k有课减); }
  TPoolVector<TWDHour *> 有课WDHours加() const { return WDHoursIn(k有课加); }
  TPoolVector<TVITWDHourLLL> 节连起点WDHours减() const { return LLLIn(k起点减); }
  TPoolVector<TVITWDHourLLL> 节连起点WDHours加() const { return LLLIn(k起点加); }
  TPoolVector<TVITWDHourLLL> 点位本真节连长度减() const { return LLLIn(k长度减); }
  TPoolVector<TVITWDHourLLL> 点位本真节连长度加() const { return LLLIn(k长度加); }

  // The rule-change fields, packed while the tree is folded.
  TVITElemChanges &Fields() { return FChanges.Get(); }
  const TVITElemChanges &Fields() const { return FChanges.Get(); }
  TVITSums<TVITElemChanges> FChanges;

  TVITEM *WithdrawableItem(int k) override;
  // Calls f with the item arrays, in the order the items build: segmentas before the
  // half-days and days that read them.
  template <class F>
  decltype(auto) WithItems(F &&f) {
    return f(ArrayVITWDHours, ArrayVITWDSegmentas, ArrayVITWDays, ArrayVITWDKobs);
  }

protected:
  void FoldSelf() override;
  void UnfoldSelf() override;

private:
  TVITElem(TVITO *vVITO, TElem *vElem, TUnlinked);
  TPoolVector<TWDHour *> WDHoursIn(TSpotList List) const;
  TPoolVector<TVITWDHourLLL> LLLIn(TSpotList List) const;
  void Shape();
  void BuildItemsInitially();
};
