/*
 * Checks that TRG预排表, which holds a subject and a set of objects per week, day and period, agrees
 * with its text notation and its own counters. Texts refer to subjects, teachers and classes by
 * name, so the fixture creates these before a grid parses anything. Tests then read a text or
 * change cells through the setters, and compare the saved text, the marked cells and the counts.
 * Refused operations are recognised by the fault name that FaultOf returns.
 */
#include "engine/grids/prearr_grid.h"

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "requirements_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Odd and even weeks of 5 days × 14 periods; a class grid (objects are teachers).
class GridPrearr : public RequirementsTask {
protected:
  void SetUp() override {
    RequirementsTask::SetUp();
    FChinese = NewCourse(u"语文"_s);
    FMath = NewCourse(u"数学"_s);
    // No field is kept for this subject, as it is only needed by name, in the text with three week
    // parts.
    NewCourse(u"英语"_s);
    FWang = TTeacher::MNT_New(u"王平"_s);
    FLi = TTeacher::MNT_New(u"李兰"_s);
  }
  // 7 + 7 periods make 14 a day, so D4H13 is the last cell and both D5H0 and D0H14 fall outside.
  TCycle Cycle() const override {
    TCycle c;
    c.NXH = 2;
    c.Days = 5;
    c.A = 7;
    c.P = 7;
    return c;
  }

  TCourse *FChinese = nullptr;
  TCourse *FMath = nullptr;
  TTeacher *FWang = nullptr;
  TTeacher *FLi = nullptr;
};

TEST_F(GridPrearr, TextsRoundTrip) {
  struct Case {
    QString in, out;
  };
  // A bar splits the two weeks: without one the value holds in both, and an empty side leaves that
  // week free. Objects follow & and are joined by _. Equal weeks are written back as a single
  // value.
  const Case cases[] = {
      {QString(), QString()},
      {u"D0H0:语文"_s, u"D0H0:语文"_s},
      {u"D0H0:|数学"_s, u"D0H0:|数学"_s},
      {u"D0H0:语文|"_s, u"D0H0:语文|"_s},
      {u"D0H0:语文,D1H1:&王平,D2H4:数学&王平_李兰,D3H2:语文|数学"_s,
       u"D0H0:语文,D1H1:&王平,D2H4:数学&王平_李兰,D3H2:语文|数学"_s},
      {u"D0H12数学"_s, u"D0H12:数学"_s},
      {u"D0H3数学"_s, u"D0H3:数学"_s},
      {u"D0H0:语文|语文"_s, u"D0H0:语文"_s},
      {u"D0H0:数学&李兰_王平|数学&王平_李兰"_s, u"D0H0:数学&李兰_王平"_s},  // same set
      {u"D0H0:语文 数学"_s, u"D0H0:语文|数学"_s},  // a blank ends a week part
      {u"D0H0:"_s, QString()},
  };
  for (const Case &c : cases) {
    TRG预排表 g(TDim::班, c.in);
    EXPECT_EQ(g.SaveToFNS(), c.out) << qPrintable(c.in);
  }
}

TEST_F(GridPrearr, WeekValuesOfATwoWeekCell) {
  TRG预排表 g(TDim::班, u"D0H0:语文,D0H1:|数学,D1H1:&王平"_s);
  const auto both = g.GetDH(0, 0);
  EXPECT_EQ(both[0].Course, FChinese);
  EXPECT_EQ(both[1].Course, FChinese);
  const auto second = g.GetDH(0, 1);
  EXPECT_FALSE(second[0].Having());
  EXPECT_EQ(second[1].Course, FMath);
  // Starts as a real subject so that the null found afterwards proves CheckWDH overwrote it.
  TCourse *course = FMath;
  std::vector<TObjectRef> objs;
  EXPECT_TRUE(g.CheckWDH(1, 1, 1, course, objs));
  EXPECT_EQ(course, nullptr);
  EXPECT_EQ(objs, std::vector<TObjectRef>{FWang});
  // D0H0 and D1H1 count in both weeks and D0H1 in the second only: 2 + 2 + 1 = 5.
  EXPECT_EQ(g.CheckedWDHItems().Count(), 5);
}

TEST_F(GridPrearr, ABadTextChangesNoCell) {
  struct Case {
    QString text, fault;
  };
  // Nearly every text is good up to its second entry, so a grid that stored cells while parsing
  // would be caught with D2H2 filled.
  const Case cases[] = {
      {u"D2H2:数学,D0H0:语文|数学|英语"_s, u"TRG预排表.FNSToDHValue.iToWAStr"_s},
      {u"D2H2:数学,D5H0:语文"_s, u"TRG预排表.ReadFromFNS"_s},  // outside the calendar
      {u"D2H2:数学,D0H14:语文"_s, u"TRG预排表.ReadFromFNS"_s},
      {u"D2H2:数学,"_s, u"TRG预排表.ReadFromFNS"_s},
      {u"D2H2:数学,X0Y0:语文"_s, u"TRG预排表.ReadFromFNS"_s},
      {u"D2H2:数学,D0H:语文"_s, u"TRG预排表.ReadFromFNS"_s},
      {u"D2H2:数学,D0H0:物理"_s, u"TCourse.GetItem"_s},
      {u"D2H2:数学,D0H0:语文&张三"_s, u"TTeacher.GetItem"_s},
  };
  for (const Case &c : cases) {
    // The grid starts with a cell of its own, to show that a refused text neither adds cells nor
    // clears the old ones.
    TRG预排表 g(TDim::班, u"D1H1:语文"_s);
    EXPECT_EQ(FaultOf([&] { g.ReadFromFNS(c.text); }), c.fault) << qPrintable(c.text);
    EXPECT_EQ(g.SaveToFNS(), u"D1H1:语文"_s) << qPrintable(c.text);
  }
}

TEST_F(GridPrearr, ATeacherGridNamesClasses) {
  TBan *ban = TBan::MNT_New(u"一班"_s);
  // In a teacher grid the name after & is looked up among classes, not teachers.
  TRG预排表 g(TDim::师, u"D0H0:语文&一班"_s);
  TCourse *course = nullptr;
  std::vector<TObjectRef> objs;
  ASSERT_TRUE(g.CheckWDH(0, 0, 0, course, objs));
  EXPECT_EQ(objs, std::vector<TObjectRef>{ban});
  EXPECT_EQ(g.SaveToFNS(), u"D0H0:语文&一班"_s);
}

// A comma separates cells in the notation. The setter accepts such a subject and only saving
// fails; once the cell is cleared the grid can be saved again.
TEST_F(GridPrearr, ANameTheNotationCannotHoldIsNotWritten) {
  TCourse *bad = NewCourse(u"语文,数学"_s);
  TRG预排表 g(TDim::班);
  g.WDHSetCourse(0, 0, 0, bad);
  EXPECT_EQ(FaultOf([&] { g.SaveToFNS(); }), u"TWDHValue.ToFNS"_s);
  g.WDHSetCourse(0, 0, 0, nullptr);
  EXPECT_EQ(g.SaveToFNS(), QString());
}

TEST_F(GridPrearr, DeletingASubjectKeepsTheCellsObjects) {
  TRG预排表 g(TDim::班, u"D0H0:语文,D1H1:语文&王平,D2H2:数学"_s);
  // D0H0 held nothing but the subject and vanishes, while D1H1 keeps its teacher in both weeks.
  g.MNTDoBefore_CourseDel(FChinese);
  EXPECT_EQ(g.SaveToFNS(), u"D1H1:&王平,D2H2:数学"_s);
  EXPECT_EQ(g.CourseCellCount(), 2);  // D2H2 in both weeks
  EXPECT_EQ(g.ObjCellCount(), 2);
}

TEST_F(GridPrearr, PrimitivesRefuseBrokenPreconditions) {
  // D0H0 has a subject but no objects and D1H1 is empty, so each call below meets a cell in the
  // wrong state or an empty value; the last uses week 2, where only 0 and 1 exist.
  TRG预排表 g(TDim::班, u"D0H0:语文"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHInstall(0, 0, 0, FMath, {}); }), u"TRG预排表.WDHInstall"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHInstall(0, 1, 1, nullptr, {}); }), u"TRG预排表.WDHInstall"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHUninstall(0, 1, 1); }), u"TRG预排表.WDHUninstall"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHInstallCourse(0, 0, 0, FMath); }), u"TRG预排表.WDHInstallCourse"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHUninstallCourse(0, 1, 1); }), u"TRG预排表.WDHUninstallCourse"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHInstallObj(0, 0, 0, {}); }), u"TRG预排表.WDHInstallObj"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHUninstallObj(0, 0, 0); }), u"TRG预排表.WDHUninstallObj"_s);
  EXPECT_EQ(FaultOf([&] { g.WDHSetCourse(2, 0, 0, FMath); }), u"TRG预排表.WDHSetCourse"_s);
}

// The marked cells and the course and object counts equal a recount after every change.
TEST_F(GridPrearr, MarkedCellsStayExactThroughRandomChanges) {
  TRG预排表 g(TDim::班);
  std::mt19937 rng(11);
  TCourse *courses[] = {nullptr, FChinese, FMath};
  const std::vector<TObjectRef> objSets[] = {{}, {FWang}, {FLi, FWang}};
  for (int step = 0; step < 500; ++step) {
    // Only 3 periods are used, giving 2 * 5 * 3 = 30 cells, so 500 steps overwrite and clear the
    // same cells many times.
    const int w = static_cast<int>(rng() % 2), d = static_cast<int>(rng() % 5),
              h = static_cast<int>(rng() % 3);
    TCourse *c = courses[rng() % 3];
    const auto &o = objSets[rng() % 3];
    switch (rng() % 4) {
      case 0: g.WDHSet(w, d, h, o, c); break;
      case 1: g.WDHSetCourse(w, d, h, c); break;
      case 2: g.WDHSetObj(w, d, h, o); break;
      default: g.SetDH(d, h, {TWDHValue{c, o}, TWDHValue{courses[rng() % 3], {}}}); break;
    }
    std::set<int> want;
    int withCourse = 0, withObj = 0;
    for (int ww = 0; ww < 2; ++ww)
      for (int dd = 0; dd < 5; ++dd)
        for (int hh = 0; hh < 14; ++hh) {
          const TWDHValue *v = nullptr;
          // Cells are numbered by week, day, period: week 1, day 2, period 3 is (1 * 5 + 2) * 14 +
          // 3 = 101. The value is read below even when the check returns false, so CheckWDH must
          // set it for empty cells too.
          if (g.CheckWDH(ww, dd, hh, v)) want.insert((ww * 5 + dd) * 14 + hh);
          withCourse += v->HavingCourse();
          withObj += v->HavingObj();
        }
    const auto &cells = g.CheckedWDHItems().Cells();
    ASSERT_EQ(std::set<int>(cells.begin(), cells.end()), want) << "step " << step;
    // The set above hides repeats; equal sizes show that no cell is listed twice.
    ASSERT_EQ(cells.size(), want.size());
    ASSERT_EQ(g.CourseCellCount(), withCourse) << "step " << step;
    ASSERT_EQ(g.ObjCellCount(), withObj) << "step " << step;
  }
}

class GridPrearrOneWeek : public RequirementsTask {};

TEST_F(GridPrearrOneWeek, OneWeekTakesTheWholeValue) {
  NewCourse(u"语文"_s);
  TRG预排表 g(TDim::班, u"D0H0:语文"_s);
  EXPECT_EQ(g.SaveToFNS(), u"D0H0:语文"_s);
  // With one week the bar is no separator, so the whole text after the colon is looked up as one
  // subject name and not found.
  EXPECT_EQ(FaultOf([&] { g.ReadFromFNS(u"D0H1:语文|语文"_s); }), u"TCourse.GetItem"_s);
}

}  // namespace
