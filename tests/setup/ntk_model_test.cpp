/*
 * Tests the model as a whole: that there is one current model at a time, and that the cell matrix,
 * the name checks, the order of classes and teachers and the custom groups stay consistent through
 * adding, moving and freeing. Each test takes its model from the fixture's Make, changes it
 * through the collections and compares positions, names and pointers. Refusals are recognised by
 * the name FaultOf returns, so those names are part of what the tests hold fixed.
 */
#include "setup/ntk_model.h"

#include "tests/setup/ntk_fixture.h"

using namespace ntk_test;

namespace {

QStringList Names(const TNTKBans &bans) {
  QStringList r;
  for (const TNTKBan *b : bans) r.append(b->Name);
  return r;
}

}  // namespace

using ntk_model_lifecycle = NtkModelTest;

TEST_F(ntk_model_lifecycle, OneCurrentModelAtATime) {
  // The test starts without a model: SetUp only loads the books, and TearDown has freed the model
  // of any test before.
  EXPECT_EQ(NTKO, nullptr);
  EXPECT_EQ(FaultOf([] { TNTKO::Current(); }), u"TNTKO.Current"_s);
  TNTKO &m = Make(2, 6);
  EXPECT_EQ(NTKO, &m);
  EXPECT_EQ(m.Timaking.F周数, 2);
  EXPECT_EQ(m.Timaking.Fddnum, 6);
  EXPECT_EQ(m.Timaking.FDayTitleArray[1], u"第2天"_s);
  EXPECT_EQ(FaultOf([] { TNTKO second(1, {}, {}, 5); }), u"TNTKO.Create"_s);
  // The refused second model must not clear NTKO on its way out, since the pointer belongs to m.
  EXPECT_EQ(NTKO, &m);
  model.reset();
  EXPECT_EQ(NTKO, nullptr);
  // A failed construction leaves no current model behind.
  EXPECT_EQ(FaultOf([] { TNTKO bad(7, {}, {}, 5); }), u"TTimaking.Create"_s);
  EXPECT_EQ(NTKO, nullptr);
}

TEST_F(ntk_model_lifecycle, CellMatrixFollowsClassesAndCourses) {
  TNTKO &m = Make();
  // Classes and courses are added in turn so that the matrix grows both ways: 数学 adds a column to
  // the existing row A, B adds a row under that column, and 语文 adds a column to two rows.
  m.Bans().Add(u"A"_s);
  m.Courses().Add(u"数学"_s, {});
  m.Bans().Add(u"B"_s);
  m.Courses().Add(u"语文"_s, {});
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      EXPECT_EQ(m.BCAbouts(i, j).Ban, m.Bans().Items(i));
      EXPECT_EQ(m.BCAbouts(i, j).Course, m.Courses().Items(j));
      EXPECT_EQ(m.BCAbouts(i, j).一周节数()[QType::正].Seprs.size(), 1);
    }
  }
  // Valid indices here are 0 and 1. Each pair breaks one index, just below or just above the
  // range, and keeps the other valid, so both bounds of both indices are checked.
  for (auto [i, j] : {std::pair{-1, 0}, std::pair{2, 0}, std::pair{0, 2}, std::pair{0, -1}})
    EXPECT_EQ(FaultOf([&] { m.BCAbouts(i, j); }), u"TNTKO.BCAbouts"_s);
  EXPECT_EQ(FaultOf([&] { m.Bans().Items(2); }), u"TNTKBans.Items"_s);
  EXPECT_EQ(FaultOf([&] { m.Courses().Get(u"英语"_s); }), u"TNTKCourses.Get"_s);
}

TEST_F(ntk_model_lifecycle, TakenNamesAreFaults) {
  TNTKO &m = Make();
  m.Bans().Add(u"A"_s);
  m.Courses().Add(u"数学"_s, {});
  m.Teachers().Add(u"T"_s);
  m.BanGroupsCustom().Add(u"G"_s);
  // G is taken by the class groups already and still accepted here: the two group collections keep
  // their names apart.
  m.TeacherGroupsCustom().Add(u"G"_s);
  m.班级指定时间预排课().Add(u"A"_s);
  m.科目指定时间不排课().Add(u"数学"_s);
  m.班级指定时间不排课().Add(u"A"_s);
  m.教师指定时间不排课().Add(u"T"_s);
  EXPECT_EQ(FaultOf([&] { m.Bans().Add(u"A"_s); }), u"TNTKBans.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.Courses().Add(u"数学"_s, {}); }), u"TNTKCourses.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.Teachers().Add(u"T"_s); }), u"TNTKTeachers.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.BanGroupsCustom().Add(u"G"_s); }), u"TNTKBanGroupsCustom.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.TeacherGroupsCustom().Add(u"G"_s); }), u"TNTKTeacherGroupsCustom.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.班级指定时间预排课().Add(u"A"_s); }), u"TNTK班级指定时间预排课.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.科目指定时间不排课().Add(u"数学"_s); }), u"TNTK科目指定时间不排课.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.班级指定时间不排课().Add(u"A"_s); }), u"TNTK班级指定时间不排课.Add"_s);
  EXPECT_EQ(FaultOf([&] { m.教师指定时间不排课().Add(u"T"_s); }), u"TNTK教师指定时间不排课.Add"_s);
  EXPECT_EQ(m.Bans().Count(), 1);
  EXPECT_EQ(m.教师指定时间不排课().Count(), 1);
  // A collection outside the model cannot grow the model's cell matrix.
  TNTKBans stray;
  EXPECT_EQ(FaultOf([&] { stray.Add(u"X"_s); }), u"TNTKBans.Add"_s);
  TNTKBan *a = m.Bans().Get(u"A"_s);
  EXPECT_EQ(FaultOf([&] { stray.Remove(a); }), u"TNTKBans.Remove"_s);
}

TEST_F(ntk_model_lifecycle, TableRowsSpanTheCalendarAtLevelG) {
  TNTKO &m = Make(2, 6);
  TNTK教师指定时间不排课Subiao *row = m.教师指定时间不排课().Add(u"所有教师"_s);
  ASSERT_EQ(row->DAHArray_GYR.size(), 6);
  for (const auto &day : row->DAHArray_GYR) {
    // 4 morning and 4 afternoon periods make 8. The two weeks don't show in this table, while each
    // period of the 预排课 table below holds 2 entries, one per week.
    ASSERT_EQ(day.size(), 8);
    for (TGYR level : day) EXPECT_EQ(level, EType::G);
  }
  row->DAHArray_GYR.At(5).At(7) = EType::R;
  // Find returns the row that was written through the pointer, so Add hands out the stored row and
  // not a copy.
  EXPECT_EQ(m.教师指定时间不排课().Find(u"所有教师"_s)->DAHArray_GYR[5][7], EType::R);
  EXPECT_THROW(row->DAHArray_GYR.At(6), EZoFault);
  TNTK班级指定时间预排课Subiao *pre = m.班级指定时间预排课().Add(u"A"_s);
  ASSERT_EQ(pre->DAHAWArray.size(), 6);
  EXPECT_EQ(pre->DAHAWArray[0].size(), 8);
  EXPECT_EQ(pre->DAHAWArray[0][0].size(), 2);
}

TEST_F(ntk_model_lifecycle, HeadChecks) {
  TNTKO &m = Make();
  TNTKBan *a = m.Bans().Add(u"初一1班"_s);
  a->DecideGrade(u"初一"_s);
  a->DecideXiao(u"东校"_s);
  a->AddGroupCustom(u"实验班"_s);
  m.Courses().Add(u"数学"_s, {});
  m.Teachers().Add(u"ZHANG"_s)->AddGroupCustom(u"备课组"_s);
  EXPECT_TRUE(m.Graded());

  EXPECT_TRUE(m.CheckBanX合法(u"所有班级"_s));
  EXPECT_TRUE(m.CheckBanX合法(u"初一"_s));
  EXPECT_TRUE(m.CheckBanX合法(u"东校"_s));
  EXPECT_TRUE(m.CheckBanX合法(u"实验班"_s));
  EXPECT_TRUE(m.CheckBanX合法(u"初一1班"_s));
  EXPECT_FALSE(m.CheckBanX合法(u"所有教师"_s));
  EXPECT_FALSE(m.CheckBanGroupNameInner(u"实验班"_s));

  EXPECT_TRUE(m.CheckTeacherX合法(u"班主任"_s));
  EXPECT_TRUE(m.CheckTeacherX合法(u"所有教师"_s));
  EXPECT_TRUE(m.CheckTeacherX合法(u"数学"_s));
  // 东校 was only given to a class, not to a teacher: campuses count as teacher heads through the
  // classes.
  EXPECT_TRUE(m.CheckTeacherX合法(u"东校"_s));
  EXPECT_TRUE(m.CheckTeacherX合法(u"备课组"_s));
  EXPECT_TRUE(m.CheckTeacherX合法(u"ZHANG"_s));
  EXPECT_FALSE(m.CheckTeacherX合法(u"zhang"_s));  // names compare exactly
  EXPECT_FALSE(m.CheckTeacherX合法(u"所有班级"_s));

  EXPECT_TRUE(m.CheckCourseX合法(u"数学"_s));
  EXPECT_FALSE(m.CheckCourseX合法(u"数学-初一"_s));
  // The name with a dash becomes valid through this call; the course alone does not make it so.
  m.Courses().Get(u"数学"_s)->AddCoursub(u"初一"_s, {a});
  EXPECT_TRUE(m.CheckCourseX合法(u"数学-初一"_s));
}

TEST_F(ntk_model_lifecycle, GradesAndCampusesInOrderOfFirstAppearance) {
  TNTKO &m = Make();
  const char16_t *grades[] = {u"初二", u"初一", u"初二"};
  for (int i = 0; i < 3; ++i) {
    TNTKBan *b = m.Bans().Add(QString::number(i));
    b->DecideGrade(QString::fromUtf16(grades[i]));
    b->DecideXiao(u"本部"_s);
    b->DecideZhuren(u"ZHANG"_s);
  }
  // Class 0 puts 初二 first and class 2 adds nothing, so the list is neither sorted nor holds a
  // grade twice.
  EXPECT_EQ(m.Grades, (QStringList{u"初二"_s, u"初一"_s}));
  EXPECT_EQ(m.Xiaos, QStringList{u"本部"_s});
  EXPECT_EQ(m.Bans().Items(2)->Zhuren, u"ZHANG"_s);
  EXPECT_EQ(m.Bans().Items(0)->Priority.DGK, TDGKind::dgk中);
}

// ---- reordering ----

using ntk_model_order = NtkModelTest;

TEST_F(ntk_model_order, AttachedMarkMovesClassesWithTheirCells) {
  TNTKO &m = Make();
  for (const QString &n : {u"A"_s, u"B"_s, u"C"_s, u"D"_s}) m.Bans().Add(n);
  TNTKCourse *math = m.Courses().Add(u"数学"_s, {});
  // A gets 1 lesson, B 2, C 3 and D 4, so a total tells after a move whose cell it is.
  for (int i = 0; i < 4; ++i) m.BCAbouts(i, 0).Decide一周节数(QType::正, {i + 1});

  // The class settings sheet lists C, then A.
  m.Bans().Get(u"C"_s)->AttachedMark(0);
  m.Bans().Get(u"A"_s)->AttachedMark(1);
  EXPECT_EQ(Names(m.Bans()), (QStringList{u"C"_s, u"A"_s, u"B"_s, u"D"_s}));
  for (int i = 0; i < 4; ++i) {
    const TNTKBan *b = m.Bans().Items(i);
    EXPECT_EQ(m.BCAbouts(i, 0).Ban, b);
    // Compares addresses: the class must reach the very cell that stands in its row, not an equal
    // one.
    EXPECT_EQ(&b->BcAbout(*math), &m.BCAbouts(i, 0));
    EXPECT_EQ(b->Index(), i);
  }
  EXPECT_EQ(m.BCAbouts(0, 0).一周节数()[QType::正].Total, 3);  // C kept its 3 lessons
  EXPECT_TRUE(m.Bans().Get(u"C"_s)->Attached);
  EXPECT_FALSE(m.Bans().Get(u"B"_s)->Attached);

  // At its own position only the mark changes.
  m.Bans().Get(u"B"_s)->AttachedMark(2);
  EXPECT_EQ(Names(m.Bans()), (QStringList{u"C"_s, u"A"_s, u"B"_s, u"D"_s}));
  EXPECT_TRUE(m.Bans().Get(u"B"_s)->Attached);
  EXPECT_EQ(FaultOf([&] { m.Bans().Get(u"D"_s)->AttachedMark(4); }), u"TNTKBan.AttachedMark"_s);
}

TEST_F(ntk_model_order, TeacherAttachedMarkExchanges) {
  TNTKO &m = Make();
  for (const QString &n : {u"P"_s, u"Q"_s, u"R"_s}) m.Teachers().Add(n);
  // R and P change places and Q stays in the middle, giving R, Q, P; shifting would have given R,
  // P, Q.
  m.Teachers().Get(u"R"_s)->AttachedMark(0);
  EXPECT_EQ(m.Teachers().Items(0)->Name, u"R"_s);
  EXPECT_EQ(m.Teachers().Items(2)->Name, u"P"_s);
  EXPECT_EQ(m.Teachers().Get(u"P"_s)->Index(), 2);
  EXPECT_TRUE(m.Teachers().Get(u"R"_s)->Attached);
  EXPECT_EQ(FaultOf([&] { m.Teachers().Get(u"R"_s)->AttachedMark(-1); }),
            u"TNTKTeacher.AttachedMark"_s);
}

TEST_F(ntk_model_order, TeacherDefaults) {
  TNTKO &m = Make();
  m.Courses().Add(u"数学"_s, {});
  TNTKTeacher *t = m.Teachers().Add(u"数学"_s);
  EXPECT_TRUE(t->Check与科目重名());
  EXPECT_FALSE(m.Teachers().Add(u"ZHANG"_s)->Check与科目重名());
  EXPECT_EQ(t->Priority.DGK, TDGKind::dgk中);
  EXPECT_TRUE(t->RG单日课数上限.zidong);
  for (const TRuleGate &g : {t->RG有课口数多少, t->RG单口课数上限[KType::下], t->RG晚饭从容}) {
    EXPECT_FALSE(g.zidong);
    EXPECT_EQ(g.Level, EType::G);
    EXPECT_EQ(g.NWant, 0.0f);
    EXPECT_FALSE(g.NAuto);
  }
}

// ---- custom groups and freeing ----

using ntk_model_free = NtkModelTest;

TEST_F(ntk_model_free, GroupMembershipMirrorsAndEmptyGroupsGo) {
  TNTKO &m = Make();
  TNTKBan *a = m.Bans().Add(u"A"_s);
  TNTKBan *b = m.Bans().Add(u"B"_s);
  // G1 is not added beforehand: the first class to join creates the group and the second joins the
  // same one.
  a->AddGroupCustom(u"G1"_s);
  b->AddGroupCustom(u"G1"_s);
  a->AddGroupCustom(u"G2"_s);
  EXPECT_EQ(m.BanGroupsCustom().Get(u"G1"_s)->CustomMembers(), (QStringList{u"A"_s, u"B"_s}));
  EXPECT_EQ(a->GroupsCustom(), (QStringList{u"G1"_s, u"G2"_s}));

  // a is the only member of G2, so the group goes with it, and leaving a second time is a fault.
  a->RemoveGroupCustom(u"G2"_s);
  EXPECT_EQ(m.BanGroupsCustom().Find(u"G2"_s), nullptr);
  EXPECT_EQ(FaultOf([&] { a->RemoveGroupCustom(u"G2"_s); }), u"TNTKBan.RemoveGroupCustom"_s);

  // Freeing a class takes it out of its groups.
  m.Bans().Remove(a);
  EXPECT_EQ(m.BanGroupsCustom().Get(u"G1"_s)->CustomMembers(), QStringList{u"B"_s});
  m.Bans().Remove(b);
  EXPECT_EQ(m.BanGroupsCustom().Count(), 0);

  // Freeing a group takes it out of its members.
  TNTKTeacher *t = m.Teachers().Add(u"T"_s);
  t->AddGroupCustom(u"备课组"_s);
  m.TeacherGroupsCustom().Remove(m.TeacherGroupsCustom().Get(u"备课组"_s));
  EXPECT_TRUE(t->GroupsCustom().isEmpty());
  EXPECT_EQ(FaultOf([&] { t->RemoveGroupCustom(u"备课组"_s); }), u"TNTKTeacher.RemoveGroupCustom"_s);
}

TEST_F(ntk_model_free, FreeingAClassOrCourseKeepsTheMatrixAndMapsConsistent) {
  TNTKO &m = Make();
  for (const QString &n : {u"A"_s, u"B"_s, u"C"_s}) m.Bans().Add(n);
  for (const QString &n : {u"数学"_s, u"语文"_s}) m.Courses().Add(n, {});
  // A, B and C get the totals 4, 5 and 6. Three different totals make three sub-courses below,
  // each with one class.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 2; ++j) m.BCAbouts(i, j).Decide一周节数(QType::正, {4 + i});
  TNTKCourse *math = m.Courses().Get(u"数学"_s);
  math->DecideCoursubs_NoGrade();
  ASSERT_EQ(math->Coursubs().size(), 3u);

  m.Bans().Remove(m.Bans().Get(u"B"_s));
  EXPECT_EQ(Names(m.Bans()), (QStringList{u"A"_s, u"C"_s}));
  EXPECT_EQ(m.BCAbouts(1, 0).Ban->Name, u"C"_s);
  EXPECT_EQ(FaultOf([&] { m.BCAbouts(2, 0); }), u"TNTKO.BCAbouts"_s);
  EXPECT_EQ(math->Bans().size(), 2u);
  EXPECT_TRUE(math->Coursubs()[1]->Bans().empty());  // B's sub-course lost its only class

  // The course takes its sub-courses and its column along.
  m.Courses().Remove(math);
  // All three go, even the one emptied by B's removal; unlike a custom group, a sub-course does
  // not vanish with its last class.
  EXPECT_EQ(m.Coursubs().Count(), 0);
  EXPECT_EQ(m.BCAbouts(0, 0).Course->Name, u"语文"_s);
  EXPECT_EQ(FaultOf([&] { m.BCAbouts(0, 1); }), u"TNTKO.BCAbouts"_s);
  EXPECT_EQ(m.Bans().Get(u"A"_s)->Courses().size(), 1u);
}

// A complete model freed as a whole: the sanitizers check every cascade.
TEST_F(ntk_model_free, DestroyingAFullModelIsClean) {
  TNTKO &m = Make(2);
  for (const QString &n : {u"A"_s, u"B"_s}) {
    TNTKBan *b = m.Bans().Add(n);
    b->DecideGrade(u"初一"_s);
    b->AddGroupCustom(u"实验"_s);
  }
  for (const QString &n : {u"数学"_s, u"语文"_s}) m.Courses().Add(n, {});
  for (int i = 0; i < 2; ++i) {
    for (int j = 0; j < 2; ++j) {
      // The totals over the two weeks are 5 for A and 6 for B. With a single grade the two totals
      // give 数学 two numbered sub-courses, and 语文, which the book does not subdivide, gets one: 3
      // in all.
      m.BCAbouts(i, j).Decide一周节数(QType::正, {3 + i, 2});
      m.BCAbouts(i, j).Decide教师({u"t"_s + QString::number(j)});
    }
  }
  for (TNTKCourse *c : m.Courses()) c->DecideCoursubs_Graded();
  // The cells were given t0 and t1, yet the teacher is found as T0: Decide教师 adds missing teachers
  // and puts their names in upper case.
  m.Teachers().Get(u"T0"_s)->AddGroupCustom(u"组"_s);
  m.科目指定时间不排课().Add(u"数学-1"_s);
  m.班级指定时间不排课().Add(u"实验"_s);
  m.教师指定时间不排课().Add(u"T1"_s);
  m.班级指定时间预排课().Add(u"A"_s);
  EXPECT_EQ(m.Coursubs().Count(), 3);  // 数学-1, 数学-2, 语文
  model.reset();
  EXPECT_EQ(NTKO, nullptr);
}
