#pragma once
// THITTmx: the evaluation station of a group of mutually exclusive teachers: at each
// week-day-period its grid marks, how many of its teachers are present. Hands its values
// on to the root with weight 1.
#include <QString>
#include <utility>
#include <vector>

#include "engine/hito/hit_node.h"

class TTeacher;
class TTmx;
class TWDHour;
class TPITTmx;
class THITTmx;

// One week-day-period of the group's marked day-periods.
class THITTmx互斥WDHour final : public THITEM {
public:
  THITTmx互斥WDHour(THITTmx *vHITTmx, TWDHour *vWDHour);
  // n more lessons of Teacher here (n may be negative); a teacher whose count falls to 0
  // leaves the list.
  void AddTeacher(TTeacher *Teacher, int n);
  int Count(const TTeacher *Teacher) const;
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITTmx *HITTmx() const;
  // Half the sum of the importance values of the teachers present.
  float Calc相逢权重() const;

  TWDHour *WDHour;
  // The group's teachers present here with their lessons, in the order they came.
  std::vector<std::pair<TTeacher *, int>> Teachers_现身数;
  TEVHaonao EV教师指定日节互斥;
};

class THITTmx final : public THITRootStation {
public:
  THITTmx(THITO *vHITO, TTmx *vTmx);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITTmx *PITTmx);
  void EVGet() override;
  void EVClear() override;
  void IncParentEV() override;
  QString HITITLE() const override;
  // The item of a week-day-period, nil where the group's grid does not mark it.
  THITTmx互斥WDHour *HIT互斥WDHour(int w, int d, int h) { return HIT互斥WDHours.At(FShape->WDH(w, d, h)); }

  TTmx *Tmx;
  // The items by week-day-period, made week by week over the grid's marked cells.
  THITGrid<THITTmx互斥WDHour> HIT互斥WDHours;  // [(w * D + d) * H + h]
  TEVGeneral EV教师指定日节互斥;

private:
  void GetHIT互斥WDHours();
};
