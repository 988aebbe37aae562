#pragma once
// TVITRes: the delta station of one venue, shadowing its THITRes: the venue's usage per
// period that a move changes, scored against its blocked times and its capacity. Hands
// its changes on to the root weighted by the venue's importance × the task's venue
// weight.
#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"

class TRes;
class TDHour;
class TWDHour;
class TParket;
class TPITRes;
class THITRes;
class THITResWDHour;
class TVITO;
class TVITRes;

// One working week-day-period of the venue. The blocked-time value follows the usage
// change alone (constant part); the capacity value compares the usage after the move
// with the capacity (variable part).
class TVITResWDHour final : public TVITEM {
public:
  using HITClass = THITResWDHour;
  TVITResWDHour(TVITRes *vVITRes, TWDHour *vWDHour);
  bool HasSelf恒常() const override { return true; }
  void PriACCUM(int RP用量, int dr) { RP用量Change += dr * RP用量; }
  void BuildSelf恒常() override;
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV单时用量不超限Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITRes *VITRes() const;
  THITResWDHour *HITResWDHour() const;
  TWDHour *WDHour() const;

  int RP用量Change = 0;
  TEVHaonao EV指定日节不排Change;
  TEVHaonao EV单时用量不超限Change;
};

class TVITRes final : public TVITStation {
public:
  using HITClass = THITRes;
  TVITRes(TVITO *vVITO, TRes *vRes);
  ~TVITRes() override;
  bool HasSelf无常() const override { return false; }

  // One piece at Postime: each of the pattern's week-periods with the venue counts its usage.
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITRes *PITRes);
  void BuildInitially() override;
  void ReBuild() override;
  void DebuildMates() override;
  void Apply() override;
  void ApplySelf() override;
  void IncParentEV() override;
  void DecParentEV() override;

  TVITResWDHour *FindVITWDHour(const TWDHour *k) const;
  TVITResWDHour *GetVITWDHourCINF(TWDHour *k);

  TRes *Res() const;
  THITRes *HITRes() const;
  TVITO *VITO() const;
  const THITRules &Rules() const;
  double Weight() const;

  TVITArray<TVITResWDHour> ArrayVITWDHours;
  TEVGeneral EV指定日节不排Change;
  TEVHaonao EV单时用量不超限Change;

  TVITEM *WithdrawableItem(int k) override;
  // Calls f with the item arrays, in the order the items build.
  template <class F>
  decltype(auto) WithItems(F &&f) {
    return f(ArrayVITWDHours);
  }

protected:
  void FoldSelf() override;
  void UnfoldSelf() override;

private:
  TVITRes(TVITO *vVITO, TRes *vRes, TUnlinked);
  void HandOn(double sign);
};
