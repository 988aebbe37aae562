#pragma once
// THITCourse: the evaluation station of a course whose limit of classes taught at one
// time (gate FRG单时班数上限) is set: the classes having the course in each
// week-day-period against that limit. Hands its values on to the root with weight 1.
#include <QString>

#include "engine/hito/hit_node.h"

class TCourse;
class TWDHour;
class TPITCourse;
class THITCourse;

// One working week-day-period of the course.
class THITCourseWDHour final : public THITEM {
public:
  THITCourseWDHour(THITCourse *vHITCourse, TWDHour *vWDHour);
  void BuildSelf() override;
  void EVClear() override;
  QString HITITLE() const override;
  THITCourse *HITCourse() const;

  TWDHour *WDHour;
  int 班数 = 0;  // classes having the course here
  TEVHaonao EV单时班数上限;
};

class THITCourse final : public THITRootStation {
public:
  THITCourse(THITO *vHITO, TCourse *vCourse);
  void PriACCUM(const TParket *Parket, const TDHour *Postime, const TPITCourse *PITCourse);
  void EVGet() override;
  void EVClear() override;
  void IncParentEV() override;
  QString HITITLE() const override;
  THITCourseWDHour *HITWDHour(int w, int d, int h) { return ArrayHITWDHours.At(FShape->WDH(w, d, h)); }

  TCourse *Course;
  THITGrid<THITCourseWDHour> ArrayHITWDHours;  // [(w * D + d) * H + h]
  TEVHaonao EV单时班数上限;

};
