#pragma once
// A current task for the distribution, broker and progress-group tests: five days of
// 4 + 4 regular periods, good periods 0 to 2, best period 2 (unless a test gives another
// cycle), the rule catalogue started and every document section registered, with
// helpers that build subjects (with one subdivision carrying the good-period rights),
// classes, teachers and plan items through the model.
#include <QString>
#include <vector>

#include <gtest/gtest.h>

#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/document_sections.h"
#include "model/elem.h"
#include "model/teacher.h"
#include "tools/school_gen/school_gen.h"
#include "tests/model/task_fixture.h"

inline QString FaultText(const std::function<void()> &f) {
  try {
    f();
  } catch (const EZoFault &e) {
    return e.message();
  }
  return QString();
}

class DistTask : public ::testing::Test {
protected:
  void SetUp() override {
    ResetStandardDocSections();
    BuildCalendar(Cycle());
    school_gen::BuildNilCells();
  }
  virtual TCycle Cycle() const {
    TCycle c;
    c.Days = 5;
    for (int8_t h : {0, 1, 2}) c.Good.Append(h);
    c.Best.Append(2);  // best periods are good periods too
    return c;
  }

public:
  static TCourse *NewCourse(const QString &name, bool gh1 = true, bool gh2 = true) {
    TCourse::TSeedInfo seed;
    seed.name = name;
    auto *c = new TCourse(seed);
    TCoursub::TSeedInfo sub;
    sub.Course = c;
    sub.GH12有权[1] = gh1;
    sub.GH12有权[2] = gh2;
    new TCoursub(sub);
    return c;
  }
  // Regular (and make-up) lessons per week, every week alike, with `doubles` runs of 2.
  static TElem *NewElem(TCourse *course, std::vector<TBan *> bans, std::vector<TTeacher *> teachers,
                        int n正, int n补 = 0, int doubles = 0) {
    TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
    const int nw = s.课节数[QType::正].Seprs.size();
    s.Course = course;
    s.Coursub = course->FCoursubs.front();
    s.Bans = std::move(bans);
    s.Teachers = std::move(teachers);
    s.课节数[QType::正] = TWTASInt::Create(nw, {n正});
    s.课节数[QType::补] = TWTASInt::Create(nw, {n补});
    if (doubles > 0) s.课多节连数[QType::正][2] = TWTASInt::Create(nw, {doubles});
    return new TElem(s);
  }

protected:
  TScopedTask FTask;
};
