#pragma once
// TVITCourse: the delta station of a course whose limit of classes taught at one time is
// set, shadowing its THITCourse: the classes having the course per period that a move
// changes, against that limit. Hands its changes on to the root with weight 1.
#include "engine/hito/hit_node.h"
#include "engine/vito/vit_node.h"

class TCourse;
class TDHour;
class TWDHour;
class TParket;
class TPITCourse;
class THITCourse;
class THITCourseWDHour;
class TVITO;
class TVITCourse;

// One working week-day-period of the course.
class TVITCourseWDHour final : public TVITEM {
public:
  using HITClass = THITCourseWDHour;
  TVITCourseWDHour(TVITCourse *vVITCourse, TWDHour *vWDHour);
  bool HasSelf恒常() const override { return true; }
  void PriACCUM(int 班数, int dr) { 班数Change += dr * 班数; }
  void BuildSelf无常() override;
  void UnbuildSelf无常() override;
  void VarState(TVITStateIO &io) override { io(EV单时班数上限Change); }
  void ApplySelf() override;
  void DebuildMates() override { DebuildItemMates(); }
  TVITCourse *VITCourse() const;
  THITCourseWDHour *HITCourseWDHour() const;
  TWDHour *WDHour() const;

  int 班数Change = 0;
  TEVHaonao EV单时班数上限Change;
};

class TVITCourse final : public TVITStation {
public:
  using HITClass = THITCourse;
  TVITCourse(TVITO *vVITO, TCourse *vCourse);
  ~TVITCourse() override;
  bool HasSelf无常() const override { return false; }

  void PriACCUM(const TParket *Parket, const TDHour *Postime, int dr, const TPITCourse *PITCourse);
  void BuildInitially() override;
  void ReBuild() override;
  void DebuildMates() override;
  void Apply() override;
  void ApplySelf() override;
  void IncParentEV() override;
  void DecParentEV() override;

  TVITCourseWDHour *FindVITWDHour(const TWDHour *k) const;
  TVITCourseWDHour *GetVITWDHourCINF(TWDHour *k);

  TCourse *Course() const;
  THITCourse *HITCourse() const;
  TVITO *VITO() const;
  const THITRules &Rules() const;
  // Whether the rule and the course's gate are both on.
  bool Scored() const;

  TVITArray<TVITCourseWDHour> ArrayVITWDHours;
  TEVHaonao EV单时班数上限Change;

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
  TVITCourse(TVITO *vVITO, TCourse *vCourse, TUnlinked);
  void HandOn(double sign);
};
