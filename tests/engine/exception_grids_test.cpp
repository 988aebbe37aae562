/*
 * Checks two day-by-period grids whose cells list exempted objects. A grid is built from text such
 * as D1H0(王平), read or edited by cell, and written back with SaveToFNS, so that text in can be
 * compared with text out. Refused input is compared as the fault text that FaultOf returns. The
 * second grid keeps a list per week, and its fixture changes the cycle to two weeks.
 */
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/prearr_exception_grid.h"

#include <gtest/gtest.h>

#include "model/coursub.h"
#include "requirements_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// 5 days × 8 periods; periods 4..7 of day 4 rest.
class GridException : public RequirementsTask {
protected:
  void SetUp() override {
    RequirementsTask::SetUp();
    FWang = TTeacher::MNT_New(u"王平"_s);
    FLi = TTeacher::MNT_New(u"李兰"_s);
    FZhang = TTeacher::MNT_New(u"张三"_s);
  }
  TCycle Cycle() const override {
    TCycle c;
    c.Days = 5;
    // Each group is a day and each digit a period, both counted from 0, so D4H6 falls on a 0 and
    // is a rest cell.
    c.WorkFns = u"11111111,11111111,11111111,11111111,11110000"_s;
    return c;
  }

  TTeacher *FWang = nullptr;
  TTeacher *FLi = nullptr;
  TTeacher *FZhang = nullptr;
};

TEST_F(GridException, LevelExceptionTextsRoundTrip) {
  struct Case {
    QString in, out;
  };
  // Cells come out by day, then period, while names keep their input order; repeated names
  // collapse and a cell without names is not written.
  const Case cases[] = {
      {QString(), QString()},
      {u"D1H0(王平,李兰),D2H3(张三)"_s, u"D1H0(王平,李兰),D2H3(张三)"_s},
      {u"D2H3(张三),D1H0(李兰,王平)"_s, u"D1H0(李兰,王平),D2H3(张三)"_s},
      {u"D1H0()"_s, QString()},
      {u"D1H0(王平,王平)"_s, u"D1H0(王平)"_s},
      {u"D4H6(王平),D4H1(李兰)"_s, u"D4H1(李兰)"_s},  // a rest cell has no list
  };
  for (const Case &c : cases) {
    TRG日节警戒例外表 g(TDim::师, c.in, nullptr);
    EXPECT_EQ(g.SaveToFNS(), c.out) << qPrintable(c.in);
  }
  EXPECT_EQ(FaultOf([] { TRG日节警戒例外表 g(TDim::师, u"D1H0(赵六)"_s, nullptr); }),
            u"TTeacher.GetItem"_s);
  // Eight periods mean H0 to H7, so H9 is refused, unlike a rest cell, which is dropped.
  EXPECT_EQ(FaultOf([] { TRG日节警戒例外表 g(TDim::师, u"D1H9(王平)"_s, nullptr); }),
            u"THour.LeftPickupHIndex"_s);
  EXPECT_EQ(FaultOf([] { TRG日节警戒例外表 g(TDim::资, u"D1H0(王平)"_s, nullptr); }),
            u"TRG日节警戒例外表.FNSToObj"_s);
}

TEST_F(GridException, SubdivisionsResolveByTheMastersExtensions) {
  TCourse *math = NewCourse(u"数学"_s);
  TCoursub::TSeedInfo seed;
  seed.Course = math;
  seed.Ext = u"高一"_s;
  auto *sub = new TCoursub(seed);
  // With math as master, names in the text are the Ext values of its subdivisions, so 高一 finds
  // sub.
  TRG日节警戒例外表 g(TDim::科, u"D0H0(高一)"_s, math);
  EXPECT_EQ(g.GetDHVAsArray(0, 0), std::vector<TObjectRef>{sub});
  EXPECT_EQ(g.SaveToFNS(), u"D0H0(高一)"_s);
  EXPECT_EQ(FaultOf([&] { g.ReadFromFNS(u"D0H1(高二)"_s); }), u"TCoursub.GetItem"_s);
  // A subject that is not subdivided has only its void subdivision, which stands for the
  // whole subject: an empty name exempts nothing and is refused.
  TCourse *chinese = NewCourse(u"语文"_s);
  seed.Course = chinese;
  seed.Ext.clear();
  new TCoursub(seed);
  EXPECT_EQ(FaultOf([&] { TRG日节警戒例外表 v(TDim::科, u"D0H0(,)"_s, chinese); }), u"TCoursub.GetItem"_s);
}

TEST_F(GridException, RemovingAMemberEmptiesItsCells) {
  TRG日节警戒例外表 g(TDim::师, u"D0H0(王平),D1H0(王平,李兰),D2H2(李兰)"_s, nullptr);
  EXPECT_EQ(g.CheckedDHItems().Count(), 3);
  // D0H0 held 王平 alone and stops counting; D1H0 keeps 李兰, so 3 becomes 2.
  g.Remove例外对象(FWang);
  EXPECT_EQ(g.SaveToFNS(), u"D1H0(李兰),D2H2(李兰)"_s);
  EXPECT_EQ(g.CheckedDHItems().Count(), 2);
  g.SetDH(1, 0, {FZhang, FLi});
  EXPECT_EQ(g.SaveToFNS(), u"D1H0(李兰,张三),D2H2(李兰)"_s);
  // The text reader drops a rest cell such as D4H6, but a direct edit of it faults.
  EXPECT_EQ(FaultOf([&] { g.DHAddObj(4, 6, FWang); }), u"TRG日节警戒例外表.DHAddObj"_s);
  EXPECT_EQ(FaultOf([&] { g.DHRemoveObj(0, 0, FWang); }), u"TRG日节警戒例外表.DHRemoveObj"_s);
}

class GridPrearrException : public GridException {
  TCycle Cycle() const override {
    TCycle c = GridException::Cycle();
    c.NXH = 2;
    return c;
  }
};

TEST_F(GridPrearrException, WeeksOfAnExceptionCell) {
  struct Case {
    QString in, out;
  };
  // Week lists are split by |. One list without | serves both weeks, and two lists with the same
  // members in another order are merged, keeping the first week's order.
  const Case cases[] = {
      {u"D0H0(王平)"_s, u"D0H0(王平)"_s},
      {u"D0H0(王平|李兰)"_s, u"D0H0(王平|李兰)"_s},
      {u"D0H0(|李兰,张三)"_s, u"D0H0(|李兰,张三)"_s},
      {u"D0H0(王平,李兰|李兰,王平)"_s, u"D0H0(王平,李兰)"_s},
      {u"D4H7(王平),D0H1(李兰|)"_s, u"D0H1(李兰|)"_s},
  };
  for (const Case &c : cases) {
    TRG预排例外表 g(TDim::师, c.in);
    EXPECT_EQ(g.SaveToFNS(), c.out) << qPrintable(c.in);
  }
  TRG预排例外表 g(TDim::师, u"D0H0(王平)"_s);
  const auto weeks = g.GetDHWAArray(0, 0);
  EXPECT_EQ(weeks[0], std::vector<TObjectRef>{FWang});
  EXPECT_EQ(weeks[1], std::vector<TObjectRef>{FWang});
  EXPECT_EQ(g.CheckedWDHItems().Count(), 2);
  EXPECT_EQ(FaultOf([] { TRG预排例外表 x(TDim::师, u"D0H0(王平|李兰|张三)"_s); }),
            u"TRG预排例外表.FNSToDHWAArray.iToresult"_s);
  g.Remove例外对象(FWang);
  EXPECT_EQ(g.CheckedWDHItems().Count(), 0);
  EXPECT_EQ(g.SaveToFNS(), QString());
}

}  // namespace
