#pragma once
// A current task for the requirement tables: a calendar of the given shape, the rule
// catalogue started, and the document sections registered, so that freeing the task
// frees its entities and tables.
#include <QString>
#include <functional>

#include <gtest/gtest.h>

#include "common/zo_fault.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/course_pair.h"
#include "engine/exclusions/tmx.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/entity.h"
#include "model/teacher.h"
#include "tests/model/task_fixture.h"
#include "tests/test_helpers.h"

class RequirementsTask : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterEntityDocSections();
    RegisterDocSectionTeachers();
    RegisterDocSectionBans();
    RegisterDocSectionTmxs();
    RegisterDocSection前后节互斥科目对s();
    RegisterDocSectionCmxs();
    BuildCalendar(Cycle());
  }
  // 5 days of 4 + 4 periods, all working, one week.
  virtual TCycle Cycle() const {
    TCycle c;
    c.Days = 5;
    return c;
  }
  static TCourse *NewCourse(const QString &name) {
    TCourse::TSeedInfo seed;
    seed.name = name;
    return new TCourse(seed);
  }

  TScopedTask FTask;
};
