// The free and busy teacher query on a two-week school: at Monday's third morning period
// 高一1班 has 甲 in week 1 and 乙 in week 2; 丙 teaches elsewhere, 丁 nowhere.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "engine/placement/parket.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "output/ui/teacher_query.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/output/stats_fixture.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int KMon = 0, KP3 = 3;  // period 0 is the early one

TParket *FirstPiece(const TElem *e) {
  for (TParket *p : GInst->FParkets)
    for (const auto &link : p->FEleanets)
      if (link->FElem == e) return p;
  return nullptr;
}

class TeacherQuery : public testing::Test {
protected:
  void SetUp() override {
    s = stats_fixture::BuildSchool(2, {u"甲"_s, u"乙"_s, u"丙"_s, u"丁"_s});
    s.AddElem(s.Courses[0], {s.Bans[0]}, {s.Teachers[0]}, {{QType::正, {1, 0}}}, false);
    s.AddElem(s.Courses[1], {s.Bans[0]}, {s.Teachers[1]}, {{QType::正, {0, 1}}}, false);
    TElem *c = s.AddElem(s.Courses[2], {s.Bans[2]}, {s.Teachers[2]}, {{QType::正, {1, 1}}});
    ASSERT_TRUE(stats_fixture::PlaceAt(s.AddPiece(s.Bans[0], s.Courses[0], s.Courses[1]), KMon, KP3));
    ASSERT_TRUE(stats_fixture::PlaceAt(FirstPiece(c), 1, 1));
  }

  static QStringList Names(const Tfm空课有课教师查询 &f) {
    QStringList r;
    for (int i = 0; i < f.lvResults->count(); ++i) r << f.lvResults->item(i)->text();
    return r;
  }

  // Week 1 of Monday P3 only, through the cell menu.
  static void MarkWeek1(Tfm空课有课教师查询 &f) {
    TPicDHour *cell = f.FScrb->Cell(KMon, KP3);
    ASSERT_NE(cell, nullptr);
    f.CellMenu(*f.FScrb, *cell);
    ASSERT_TRUE(f.mi仅检测单周->isVisible());
    f.mi仅检测单周->trigger();
    f.pm->close();
  }

  TFixtureTask task;
  stats_fixture::TSchool s;
};

TEST_F(TeacherQuery, FreeAndBusyForWeekOneOnly) {
  Tfm空课有课教师查询 free(nullptr, false);
  EXPECT_EQ(free.lbTopic->text(), u"指定时间空课教师查询"_s);
  MarkWeek1(free);
  EXPECT_TRUE(free.Marked(0, KMon, KP3));
  EXPECT_FALSE(free.Marked(1, KMon, KP3));
  // 乙 teaches there in week 2 only; 丁 teaches nowhere.
  EXPECT_EQ(Names(free), (QStringList{u"乙"_s, u"丙"_s, u"丁"_s}));

  Tfm空课有课教师查询 busy(nullptr, true);
  EXPECT_EQ(busy.lbTopic->text(), u"指定时间有课教师查询"_s);
  MarkWeek1(busy);
  EXPECT_EQ(Names(busy), QStringList{u"甲"_s});

  // Both weeks marked: nobody is busy in both, 甲 and 乙 are each busy in one.
  busy.N1->trigger();
  EXPECT_TRUE(Names(busy).isEmpty());
  free.N1->trigger();
  EXPECT_EQ(Names(free), (QStringList{u"丙"_s, u"丁"_s}));
}

TEST_F(TeacherQuery, NoMarksGiveNoResultWhateverTheRestriction) {
  for (bool kind : {false, true}) {
    Tfm空课有课教师查询 f(nullptr, kind);
    EXPECT_TRUE(Names(f).isEmpty());
    f.lvCoursubs->item(0)->setCheckState(Qt::Checked);
    EXPECT_EQ(f.FRestrictedCourubs.size(), 1u);
    EXPECT_TRUE(Names(f).isEmpty());
  }
}

TEST_F(TeacherQuery, SubdivisionRestrictionKeepsOnlyItsTeachers) {
  Tfm空课有课教师查询 f(nullptr, false);
  MarkWeek1(f);
  // The list holds the subdivisions in subject order: 语文 数学 英语 音乐.
  ASSERT_EQ(f.lvCoursubs->count(), 4);
  EXPECT_EQ(f.lvCoursubs->item(1)->text(), u"数学"_s);
  f.lvCoursubs->item(1)->setCheckState(Qt::Checked);
  EXPECT_EQ(Names(f), QStringList{u"乙"_s});
  f.lvCoursubs->item(1)->setCheckState(Qt::Unchecked);
  f.lvCoursubs->item(0)->setCheckState(Qt::Checked);
  EXPECT_TRUE(Names(f).isEmpty());  // 甲 is busy in week 1
  f.lvCoursubs->item(0)->setCheckState(Qt::Unchecked);
  EXPECT_TRUE(f.FRestrictedCourubs.empty());
  EXPECT_EQ(Names(f).size(), 3);
}

TEST_F(TeacherQuery, TogglingInvertsEachWeekAndTwiceUnmarks) {
  Tfm空课有课教师查询 f(nullptr, true);
  TPicDHour *cell = f.FScrb->Cell(KMon, KP3);
  ASSERT_NE(cell, nullptr);
  QTest::mouseClick(f.FScrb, Qt::LeftButton, {}, cell->Rect.center());
  EXPECT_TRUE(f.Marked(0, KMon, KP3) && f.Marked(1, KMon, KP3));
  ASSERT_EQ(f.F检测DHours.size(), 1u);
  QTest::mouseClick(f.FScrb, Qt::LeftButton, {}, cell->Rect.center());
  EXPECT_TRUE(f.F检测DHours.empty());
  EXPECT_TRUE(Names(f).isEmpty());

  // A cell marked for week 1 only gets only week 2 when toggled.
  MarkWeek1(f);
  QTest::mouseClick(f.FScrb, Qt::LeftButton, {}, cell->Rect.center());
  EXPECT_FALSE(f.Marked(0, KMon, KP3));
  EXPECT_TRUE(f.Marked(1, KMon, KP3));
  EXPECT_EQ(Names(f), QStringList{u"乙"_s});

  // 全部选择 then 清除选择 leaves nothing chosen.
  f.btnSelectAll->click();
  EXPECT_EQ(f.F检测DHours.size(), 50u);
  f.btnClearAll->click();
  EXPECT_TRUE(f.F检测DHours.empty());
}

TEST_F(TeacherQuery, DayHeaderDoubleClickInvertsEachCell) {
  Tfm空课有课教师查询 f(nullptr, false);
  f.ToggleCell(KMon, KP3);
  f.DayHeaderDblClick(*f.FScrb, KMon);
  EXPECT_FALSE(f.Marked(0, KMon, KP3));
  EXPECT_TRUE(f.Marked(0, KMon, 0) && f.Marked(1, KMon, 9));
  EXPECT_EQ(f.F检测DHours.size(), 9u);
}

}  // namespace
