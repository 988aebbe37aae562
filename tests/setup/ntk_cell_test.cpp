/*
 * Checks how a class and course cell splits weekly lesson counts into single and double periods,
 * and how those splits become lesson plan rows. A test builds a model, adds classes and courses,
 * decides the counts on a cell, then reads totals or per-week figures back from the cell, or rows
 * from the class. The split depends on the pairing mode, the kind of lesson and the calendar, so
 * the calendar has to be settled before the counts are decided. The fixture's model owns what the
 * tests refer to, and tests that loop over cases drop it after each one.
 */
#include "setup/ntk_cell.h"

#include "tests/setup/ntk_fixture.h"

using namespace ntk_test;

namespace {

// Doubles counts pairs, not lessons, so each row must keep singles + 2 * doubles == lessons.
struct DoubleCase {
  T常规节连模式 mode;
  const char16_t *course;
  int lessons;
  int doubles;
  int singles;
};

}  // namespace

using ntk_model_cell = NtkModelTest;

// 5 working days of regular lessons.
TEST_F(ntk_model_cell, DoublePeriodsByMode) {
  // The jlnm12 figures fit lessons spread evenly over the 5 days, each day pairing what it can: 7
  // lessons make two days of 2 and three of 1, so 2 doubles and 3 singles; 16 make one day of 4
  // and four of 3, so 6 doubles and 4 singles. With jlnm22 the days do not matter: 5 lessons give
  // 2 doubles and 1 single. The 自习 rows stay single in both modes.
  const DoubleCase cases[] = {
      {T常规节连模式::jlnm12, u"数学", 4, 0, 4},   {T常规节连模式::jlnm12, u"数学", 7, 2, 3},
      {T常规节连模式::jlnm12, u"数学", 10, 5, 0},  {T常规节连模式::jlnm12, u"数学", 12, 5, 2},
      {T常规节连模式::jlnm12, u"数学", 16, 6, 4},  {T常规节连模式::jlnm12, u"数学", 0, 0, 0},
      {T常规节连模式::jlnm22, u"数学", 5, 2, 1},   {T常规节连模式::jlnm11, u"数学", 5, 0, 5},
      {T常规节连模式::jlnm12, u"自习", 10, 0, 10}, {T常规节连模式::jlnm22, u"自习", 10, 0, 10},
  };
  for (const DoubleCase &c : cases) {
    const QString course = QString::fromUtf16(c.course);
    SCOPED_TRACE(course.toStdString() + " " + std::to_string(c.lessons) + " mode " +
                 std::to_string(Ord(c.mode)));
    TNTKO &m = Make(1, 5, c.mode);
    ASSERT_EQ(m.Timaking.FQArray_WorkDayCount[QType::正], 5);
    m.Bans().Add(u"初一1班"_s);
    m.Courses().Add(course, {});
    TNTKBCAbout &cell = Cell(u"初一1班"_s, course);
    cell.Decide一周节数(QType::正, {c.lessons});
    EXPECT_EQ(cell.一周节数()[QType::正].Total, c.lessons);
    EXPECT_EQ(cell.二节连课次数()[QType::正].Total, c.doubles);
    // Nol is indexed by the length of the run, so [1] holds singles and [2] must agree with the
    // double count above.
    EXPECT_EQ(cell.Nol()[QType::正][1].Total, c.singles);
    EXPECT_EQ(cell.Nol()[QType::正][2].Total, c.doubles);
    EXPECT_EQ(cell.Nol()[QType::正][3].Total, 0);
    EXPECT_EQ(cell.Nol()[QType::正][4].Total, 0);
    // Ends the life of m and cell, which refer into this model; the next case makes its own.
    model.reset();
  }
}

// Over 5 days a week of 7 gives 2 doubles and 3 singles, and a week of 10 gives 5 doubles and no
// single. Seprs holds one figure a week.
TEST_F(ntk_model_cell, Jlnm12CountsEachWeekOnItsOwn) {
  TNTKO &m = Make(2);
  m.Bans().Add(u"A"_s);
  m.Courses().Add(u"数学"_s, {});
  TNTKBCAbout &cell = Cell(u"A"_s, u"数学"_s);
  cell.Decide一周节数(QType::正, {7, 10});
  const TWTASInt &d = cell.二节连课次数()[QType::正];
  ASSERT_EQ(d.Seprs.size(), 2);
  EXPECT_EQ(d.Seprs[0], 2);
  EXPECT_EQ(d.Seprs[1], 5);
  EXPECT_EQ(cell.Nol()[QType::正][1].Seprs[0], 3);
  EXPECT_EQ(cell.Nol()[QType::正][1].Seprs[1], 0);
  // One value stands for every week.
  cell.Decide一周节数(QType::正, {4});
  // Total adds up the weeks: 4 lessons in each of 2 weeks.
  EXPECT_EQ(cell.一周节数()[QType::正].Total, 8);
}

// Make-up lessons only on a day that rests entirely: no working day carries the kind.
TEST_F(ntk_model_cell, Jlnm12WithoutWorkingDayOfTheKindPairsNothing) {
  std::vector<QString> none(6);
  model = std::make_unique<TNTKO>(1, none, none, 6);
  model->UcBook = u"普通中学"_s;
  TTimaking &t = model->Timaking;
  t.Decide一天节数MAPN(0, 4, 4, 0);
  t.DecideDAP正补表By补课日次(u"000001"_s, u"000001"_s);
  t.Decide大间({});
  TArrayEx<TDH> rest;
  // Day 5 counts from 0, so it is the sixth day, the one marked in the make-up strings; all 8 of
  // its periods rest. The kind therefore exists in the calendar while its working day count is 0.
  for (int h = 0; h < 8; ++h) rest.Append(TDH::Create(5, h));
  t.DecideDH作息表By公休时间(rest);
  ASSERT_TRUE(t.FQArray_Checked[QType::补]);
  ASSERT_EQ(t.FQArray_WorkDayCount[QType::补], 0);
  model->Decide常规节连模式(T常规节连模式::jlnm12);

  model->Bans().Add(u"A"_s);
  model->Courses().Add(u"数学"_s, {});
  TNTKBCAbout &cell = Cell(u"A"_s, u"数学"_s);
  cell.Decide一周节数(QType::补, {4});
  EXPECT_EQ(cell.二节连课次数()[QType::补].Total, 0);
  EXPECT_EQ(cell.Nol()[QType::补][1].Total, 4);
}

// Pairs are made only of a kind some day has two work periods of in a row within one
// stage: a one-period early or evening stage, or a day of one period a half-day, keeps
// single lessons, which the calendar can place.
TEST_F(ntk_model_cell, Jlnm22PairsOnlyWhereADayHoldsARun) {
  // The first four numbers go to Decide一天节数MAPN in that order. In {0, 1, 1, 0} the day's two
  // periods lie in different stages and cannot pair, while in {0, 2, 1, 0} one stage of two is
  // enough.
  struct Case {
    int m, a, p, n;
    QType q;
    int doubles;
  };
  const Case cases[] = {
      {1, 4, 4, 1, QType::早, 0}, {1, 4, 4, 1, QType::晚, 0}, {1, 4, 4, 1, QType::正, 2},
      {2, 4, 4, 2, QType::早, 2}, {0, 1, 1, 0, QType::正, 0}, {0, 2, 1, 0, QType::正, 2},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(std::to_string(c.m) + std::to_string(c.a) + std::to_string(c.p) + std::to_string(c.n) +
                 " kind " + std::to_string(Ord(c.q)));
    TNTKO &m = Make(1, 5, T常规节连模式::jlnm22);
    TTimaking &t = m.Timaking;
    t.Decide一天节数MAPN(c.m, c.a, c.p, c.n);
    // In the order the wizard decides them: rest times before the long breaks.
    t.DecideDAP正补表By补课日次(u"00000"_s, u"00000"_s);
    t.DecideDH作息表By公休时间({});
    t.Decide大间({});
    m.Bans().Add(u"A"_s);
    m.Courses().Add(u"数学"_s, {});
    TNTKBCAbout &cell = Cell(u"A"_s, u"数学"_s);
    cell.Decide一周节数(c.q, {5});
    EXPECT_EQ(cell.二节连课次数()[c.q].Total, c.doubles);
    // Each case decides 5 lessons, so 2 doubles leave 1 single and no doubles leave 5.
    EXPECT_EQ(cell.Nol()[c.q][1].Total, 5 - 2 * c.doubles);
    model.reset();
  }
}

// A two-week model takes one count for both weeks or one for each, so an empty list and a list of
// three are faults. {3, -2} starts with a valid count, yet the cell must still have no lessons at
// the end: a refused call keeps nothing.
TEST_F(ntk_model_cell, RefusesNegativeCountsAndWrongWeekNumbers) {
  TNTKO &m = Make(2);
  m.Bans().Add(u"A"_s);
  m.Courses().Add(u"数学"_s, {});
  TNTKBCAbout &cell = Cell(u"A"_s, u"数学"_s);
  for (const std::vector<int> &bad : {std::vector<int>{-1}, {3, -2}, {}, {1, 2, 3}})
    EXPECT_EQ(FaultOf([&] { cell.Decide一周节数(QType::正, bad); }), u"TNTKBCAbout.Decide一周节数"_s);
  EXPECT_FALSE(cell.Check有课());
}

// Getting a cell, or deciding zero for it, does not enter it in the maps of its class and course.
// The first count above zero enters it in both, and going back to zero does not take it out, so
// being in a map is no proof of having lessons.
TEST_F(ntk_model_cell, LessonsEnterTheMapsAndStay) {
  TNTKO &m = Make();
  TNTKBan *a = m.Bans().Add(u"A"_s);
  TNTKCourse *math = m.Courses().Add(u"数学"_s, {});
  TNTKBCAbout &cell = a->BcAbout(*math);
  EXPECT_TRUE(a->Courses().empty());
  cell.Decide一周节数Zero(QType::正);
  EXPECT_FALSE(cell.Check有课());
  EXPECT_TRUE(math->Bans().empty());

  cell.Decide一周节数(QType::晚, {2});
  EXPECT_TRUE(cell.Check有课());
  EXPECT_EQ(a->Courses().at(math), &cell);
  EXPECT_EQ(math->Bans().at(a), &cell);

  cell.Decide一周节数Zero(QType::晚);
  EXPECT_FALSE(cell.Check有课());
  EXPECT_EQ(a->Courses().size(), 1u);
  EXPECT_TRUE(math->GetBans().empty());  // GetBans asks for lessons now
}

// Names are upper-cased as they are decided, so zhang and Zhang become one teacher shared by both
// classes, and the model counts 2 teachers rather than 3.
TEST_F(ntk_model_cell, TeachersAreUpperCasedAndShared) {
  TNTKO &m = Make();
  m.Bans().Add(u"A"_s);
  m.Bans().Add(u"B"_s);
  m.Courses().Add(u"数学"_s, {});
  Cell(u"A"_s, u"数学"_s).Decide教师({u"zhang"_s, u"李老师"_s});
  Cell(u"B"_s, u"数学"_s).Decide教师({u"Zhang"_s});
  EXPECT_EQ(Cell(u"A"_s, u"数学"_s).Teachers(), (QStringList{u"ZHANG"_s, u"李老师"_s}));
  EXPECT_EQ(Cell(u"B"_s, u"数学"_s).Teachers(), QStringList{u"ZHANG"_s});
  ASSERT_EQ(m.Teachers().Count(), 2);
  EXPECT_EQ(m.Teachers().Items(0)->Name, u"ZHANG"_s);
  // Find does not change the case of what it is given, so a caller must pass the upper-cased name.
  EXPECT_EQ(m.Teachers().Find(u"zhang"_s), nullptr);
}

// ---- lesson plan rows ----

namespace {

// One plan row by the course of each week. An empty name means no lesson in that week, while "-"
// means the plan has no second week.
struct PlanRow {
  QString week0, week1;
  int count;
  friend bool operator==(const PlanRow &, const PlanRow &) = default;
  friend std::ostream &operator<<(std::ostream &os, const PlanRow &r) {
    return os << "(" << r.week0.toStdString() << "," << r.week1.toStdString() << ")x" << r.count;
  }
};

std::vector<PlanRow> Rows(const std::vector<TNTK课型计划Pair> &plan) {
  std::vector<PlanRow> r;
  for (const auto &[names, count] : plan)
    r.push_back({names.At(0), names.size() > 1 ? names.At(1) : u"-"_s, count});
  return r;
}

}  // namespace

using ntk_model_plan = NtkModelTest;

// A course first pairs with itself for the lessons both weeks share, then what is left of one week
// is matched with what is left of the other. With physics {3, 1} and chemistry {1, 2}, each has 1
// shared; physics has 2 over in the first week and chemistry 1 in the second, giving one P/C row
// and one P with an empty week. The order of the rows is compared too.
TEST_F(ntk_model_plan, OddEvenWeeksPairTheExtraLessons) {
  struct Case {
    std::vector<int> phys, chem;
    std::vector<PlanRow> rows;
  };
  const QString P = u"物理"_s, C = u"化学"_s, E;
  const Case cases[] = {
      {{3, 2}, {2, 3}, {{P, P, 2}, {C, C, 2}, {P, C, 1}}},
      {{3, 1}, {1, 2}, {{P, P, 1}, {C, C, 1}, {P, C, 1}, {P, E, 1}}},
      {{2, 0}, {0, 0}, {{P, E, 2}}},
      {{0, 2}, {1, 0}, {{C, P, 1}, {E, P, 1}}},
  };
  for (const Case &c : cases) {
    TNTKO &m = Make(2, 5, T常规节连模式::jlnm11);
    TNTKBan *a = m.Bans().Add(u"A"_s);
    m.Courses().Add(P, {});
    m.Courses().Add(C, {});
    Cell(u"A"_s, P).Decide一周节数(QType::正, c.phys);
    Cell(u"A"_s, C).Decide一周节数(QType::正, c.chem);
    EXPECT_EQ(Rows(a->Get课型计划Array(QType::正, 1)), c.rows);
    EXPECT_TRUE(a->Get课型计划Array(QType::正, 2).empty());
    model.reset();
  }
}

// Each 7 splits into 3 singles and 2 doubles, and the second argument picks which of the two is
// listed. 语文 has only 晚 lessons, so it must not show among the 正 rows.
TEST_F(ntk_model_plan, OneWeekRowsHaveOneCourseEach) {
  TNTKO &m = Make(1, 5, T常规节连模式::jlnm12);
  TNTKBan *a = m.Bans().Add(u"A"_s);
  m.Courses().Add(u"数学"_s, {});
  m.Courses().Add(u"语文"_s, {});
  m.Courses().Add(u"物理"_s, {});
  Cell(u"A"_s, u"数学"_s).Decide一周节数(QType::正, {7});
  Cell(u"A"_s, u"物理"_s).Decide一周节数(QType::正, {7});
  Cell(u"A"_s, u"语文"_s).Decide一周节数(QType::晚, {2});
  const std::vector<PlanRow> singles{{u"数学"_s, u"-"_s, 3}, {u"物理"_s, u"-"_s, 3}};
  EXPECT_EQ(Rows(a->Get课型计划Array(QType::正, 1)), singles);
  const std::vector<PlanRow> doubles{{u"数学"_s, u"-"_s, 2}, {u"物理"_s, u"-"_s, 2}};
  EXPECT_EQ(Rows(a->Get课型计划Array(QType::正, 2)), doubles);
  EXPECT_EQ(Rows(a->Get课型计划Array(QType::晚, 1)), (std::vector<PlanRow>{{u"语文"_s, u"-"_s, 2}}));
  EXPECT_TRUE(a->Get课型计划Array(QType::补, 1).empty());
  // Just outside the run lengths 1 to 4 at which Nol is read above.
  for (int bad : {0, 5})
    EXPECT_EQ(FaultOf([&] { a->Get课型计划Array(QType::正, bad); }), u"TNTKBan.Get课型计划Array"_s);
}
