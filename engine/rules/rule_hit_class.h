#pragma once
// The class reference (THITClass) of the evaluation item that carries a rule's value.
// The evaluation items are referred to while they may still be only declared, so the
// reference is taken of a tag instantiated with the item class, never of the item class
// itself: HITClassOf<THITElem>() is the same value wherever it is asked for.
#include <typeinfo>

#include "common/rule_base.h"

template <class T>
struct THITClassTag final {};

template <class T>
THITClass HITClassOf() {
  return THITClass(typeid(THITClassTag<T>));
}

// Evaluation items that carry the rules' values (evaluation tree).
class THITCourseWDHour;     // a course's week-day-period
class THITElemWDHour;       // a plan item's week-day-period
class THITElemWDSegmenta;   // a plan item's run of consecutive periods in a day
class THITElem;             // a plan item
class THITBanWDHour;        // a class's week-day-period
class THITBanBistl;         // a class's run distribution
class THITBan;              // a class
class THITBanKex;           // a class's course nature
class THITBanWD无间;        // a class's break without gap on a week-day
class THITTeacherWDHour;    // a teacher's week-day-period
class THITTeacherTist;      // a teacher's lesson-count distribution
class THITTeacher;          // a teacher
class THITTeacherWDSegment; // a teacher's segment of a week-day
class THITTeacherWDKob;     // a teacher's half-day
class THITTeacherWDay;      // a teacher's week-day
class THITTeacherTPG;       // a teacher's teaching-progress group
class THITResWDHour;        // a venue's week-day-period
class THITTmx互斥WDHour;    // an exclusive teacher group's week-day-period
