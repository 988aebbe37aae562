#pragma once
// What the card list and editor tests share: a current task with a calendar of given
// days, weeks, stages and rest periods, three classes, three teachers and three subjects
// (each with its one subdivision), made through the model; and the messages recorded.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <memory>
#include <vector>

#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/teacher.h"
#include "tests/requirements/board_test_support.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"
#include "tools/school_gen/school_gen.h"

namespace card_test {

using namespace Qt::StringLiterals;

class TCardTask {
public:
  explicit TCardTask(const board_test::TCalendarSpec &spec) {
    FTask = std::make_unique<board_test::TCalendarTask>(spec);
    school_gen::BuildNilCells();
    for (const char16_t *n : {u"高一1班", u"高一2班", u"高一3班"}) Bans.push_back(TBan::MNT_New(QString::fromUtf16(n)));
    for (const char16_t *n : {u"张老师", u"李老师", u"王老师"})
      Teachers.push_back(TTeacher::MNT_New(QString::fromUtf16(n)));
    for (const char16_t *n : {u"语文", u"数学", u"英语"}) {
      TCourse::TSeedInfo seed;
      seed.name = QString::fromUtf16(n);
      auto *c = new TCourse(seed);
      TCoursub::TSeedInfo sub;
      sub.Course = c;
      new TCoursub(sub);
      Courses.push_back(c);
    }
  }

  std::vector<TBan *> Bans;
  std::vector<TTeacher *> Teachers;
  std::vector<TCourse *> Courses;

private:
  std::unique_ptr<board_test::TCalendarTask> FTask;
};

inline board_test::TCalendarSpec Spec(int days, int periodsM = 4, int periodsA = 4, int weeks = 1) {
  board_test::TCalendarSpec s;
  s.days = days;
  s.M = periodsM;
  s.A = periodsA;
  s.nxh = weeks;
  return s;
}

// Ticks exactly the rows named in the check-list picker open now and confirms it.
void TickAndConfirm(QDialog *picker, const QStringList &names);

}  // namespace card_test
