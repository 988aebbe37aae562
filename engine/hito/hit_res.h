#pragma once
// THITRes: the evaluation station of a venue: its blocked periods and its capacity in
// each week-day-period. Hands its values on to the root weighted by the venue's
// importance × the task's venue weight.
#include <QString>

#include "engine/hito/hit_node.h"

class TRes;
class TWDHour;
class TPITRes;
class THITRes;

// One working week-day-period of the venue.
class THITResWDHour final : public THITEM {
public:
  THITResWDHour(THITRes *vHITRes, TWDHour *vWDHour);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITRes *HITRes() const;

  TWDHour *WDHour;
  int RP用量 = 0;  // places of the venue used here
  TEVHaonao EV指定日节不排;
  TEVHaonao EV单时用量不超限;
};

class THITRes final : public THITRootStation {
public:
  THITRes(THITO *vHITO, TRes *vRes);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITRes *PITRes);
  void EVGet() override;
  void EVClear() override;
  void IncParentEV() override;
  QString HITITLE() const override;
  double Weight() const;
  THITResWDHour *HITWDHour(int w, int d, int h) { return ArrayHITWDHours.At(FShape->WDH(w, d, h)); }

  TRes *Res;
  THITGrid<THITResWDHour> ArrayHITWDHours;  // [(w * D + d) * H + h]
  TEVGeneral EV指定日节不排;
  TEVHaonao EV单时用量不超限;

};
