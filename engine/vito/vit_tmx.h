#pragma once
// TVITTmx: the delta station of a group of mutually exclusive teachers, shadowing its
// THITTmx: at the group's marked periods a move touches, which of its teachers are
// present after the move. Hands its changes on to the root with weight 1.
#include <utility>
#include <vector>

#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"

class TTmx;
class TTeacher;
class TDHour;
class TWDHour;
class TParket;
class TPITTmx;
class TPITTmxWHour;
class THITTmx;
class THITTmx互斥WDHour;
class TVITO;
class TVITTmx;

// A teacher's lessons at one period: a teacher whose count falls to 0 leaves the list.
using TVITTeacherCounts = std::vector<std::pair<TTeacher *, int>>;

// One marked week-day-period of the group.
class TVITTmx互斥WDHour final : public TVITEM {
public:
  using HITClass = THITTmx互斥WDHour;
  TVITTmx互斥WDHour(TVITTmx *vVITTmx, TWDHour *vWDHour);
  // One week-period of the pattern landing here: each group teacher's lessons, × dr.
  void PriACCUM(const TPITTmxWHour *PIT, int dr);
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV教师指定日节互斥Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITTmx *VITTmx() const;
  THITTmx互斥WDHour *HITTmx互斥WDHour() const;
  TWDHour *WDHour() const;
  // The group's teachers present after the move: the twin's, merged with the changes.
  TVITTeacherCounts GetTeachersAfter() const;
  // Half the sum of the importance values of the teachers present after the move.
  float Calc相逢权重After() const;

  TVITTeacherCounts Teachers_现身数Change;
  TEVHaonao EV教师指定日节互斥Change;
};

class TVITTmx final : public TVITStation {
public:
  using HITClass = THITTmx;
  TVITTmx(TVITO *vVITO, TTmx *vTmx);
  ~TVITTmx() override;
  bool HasSelf无常() const override { return false; }

  // One piece at Postime: its week-periods at the group's marked day-periods count.
  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITTmx *PITTmx);
  void BuildInitially() override;
  void ReBuild() override;
  void DebuildMates() override;
  void Apply() override;
  void ApplySelf() override;
  void IncParentEV() override;
  void DecParentEV() override;

  TVITTmx互斥WDHour *FindVIT互斥WDHour(const TWDHour *k) const;
  TVITTmx互斥WDHour *GetVIT互斥WDHourCINF(TWDHour *k);

  TTmx *Tmx() const;
  THITTmx *HITTmx() const;
  TVITO *VITO() const;
  const THITRules &Rules() const;

  TVITArray<TVITTmx互斥WDHour> ArrayVIT互斥WDHours;
  TEVGeneral EV教师指定日节互斥Change;

  TVITEM *WithdrawableItem(int k) override;
  // Calls f with the item arrays, in the order the items build.
  template <class F>
  decltype(auto) WithItems(F &&f) {
    return f(ArrayVIT互斥WDHours);
  }

protected:
  void FoldSelf() override;
  void UnfoldSelf() override;

private:
  TVITTmx(TVITO *vVITO, TTmx *vTmx, TUnlinked);
  void HandOn(double sign);
};

// Adds n lessons of Teacher to counts: summed, removed at 0, appended when absent.
void VITMergeTeacherCount(TVITTeacherCounts &counts, TTeacher *Teacher, int n);
