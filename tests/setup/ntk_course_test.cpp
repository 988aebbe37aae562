/*
 * Tests how a course is split into sub-courses by the grades and lesson counts of its classes, and
 * how cells and sub-courses point at each other. Fill builds a model with one course and its
 * classes, Subdivide picks the graded or the ungraded split, and Exts and Members turn the result
 * into lists that can be compared. The helpers work on the fixture's one model, so a course
 * returned by Fill is gone after the next Fill or Make.
 */
#include "setup/ntk_items.h"

#include "tests/setup/ntk_fixture.h"

using namespace ntk_test;

namespace {

struct ClassPlan {
  const char16_t *name;
  const char16_t *grade;  // empty: no grade
  int lessons;            // regular lessons of the course; 0: none
};

}  // namespace

class ntk_model_course : public NtkModelTest {
protected:
  // The classes, in order, with their lessons of one course; returns the course.
  TNTKCourse &Fill(const QString &course, std::initializer_list<ClassPlan> classes) {
    TNTKO &m = Make(1, 5, T常规节连模式::jlnm11);
    TNTKCourse *c = m.Courses().Add(course, {});
    for (const ClassPlan &p : classes) {
      TNTKBan *b = m.Bans().Add(QString::fromUtf16(p.name));
      const QString grade = QString::fromUtf16(p.grade);
      if (!grade.isEmpty()) b->DecideGrade(grade);
      // The model has one week, so the list holds one number. A class with 0 lessons gets its
      // count set too, which lets the tests show that such a class stays out of the groups.
      b->BcAbout(*c).Decide一周节数(QType::正, {p.lessons});
    }
    return *c;
  }
  void Subdivide(TNTKCourse &c) {
    if (model->Graded()) c.DecideCoursubs_Graded();
    else c.DecideCoursubs_NoGrade();
  }
  QStringList Exts(const TNTKCourse &c) {
    QStringList r;
    for (const TNTKCoursub *s : c.Coursubs()) r.append(s->Ext);
    return r;
  }
  QStringList Members(const TNTKCoursub &s) {
    QStringList r;
    // Walks the model's classes and only asks s.Bans() for membership, so the names come in class
    // order whatever order s.Bans() keeps.
    for (const TNTKBan *b : model->Bans())
      if (s.Bans().count(b)) r.append(b->Name);
    return r;
  }
};

TEST_F(ntk_model_course, GradedSubdivisionNamesGradesAndNumbersContinue) {
  TNTKCourse &math = Fill(u"数学"_s, {{u"1", u"初一", 5}, {u"2", u"初一", 5}, {u"3", u"初二", 4},
                                      {u"4", u"初二", 5}});
  Subdivide(math);
  // Both 初一 classes have 5 lessons, so that grade needs one sub-course and gives it its name. 初二
  // has totals 4 and 5 and needs two, numbered by place in the whole list: 初一 takes place 1, so
  // they become 2 and 3.
  EXPECT_EQ(Exts(math), (QStringList{u"初一"_s, u"2"_s, u"3"_s}));
  EXPECT_EQ(Members(*math.Coursubs()[0]), (QStringList{u"1"_s, u"2"_s}));
  EXPECT_EQ(Members(*math.Coursubs()[1]), QStringList{u"3"_s});
  EXPECT_EQ(Members(*math.Coursubs()[2]), QStringList{u"4"_s});
  EXPECT_TRUE(math.Subdivided());
  EXPECT_EQ(model->Bans().Get(u"3"_s)->BcAbout(math).Coursub(), math.Coursubs()[1]);
  EXPECT_TRUE(model->CheckCourseX合法(u"数学-初一"_s));
  EXPECT_TRUE(model->CheckCourseX合法(u"数学-3"_s));
  EXPECT_FALSE(model->CheckCourseX合法(u"数学-初二"_s));
  EXPECT_EQ(model->Coursubs().Count(), 3);
}

TEST_F(ntk_model_course, UngradedSubdivisionGroupsByRegularTotal) {
  TNTKCourse &math = Fill(u"数学"_s, {{u"1", u"", 5}, {u"2", u"", 5}, {u"3", u"", 4}, {u"4", u"", 5}});
  Subdivide(math);
  // The total 5 is met first, at class 1, and makes group 1; class 4 joins it although class 3,
  // with 4 lessons, stands between.
  EXPECT_EQ(Exts(math), (QStringList{u"1"_s, u"2"_s}));
  EXPECT_EQ(Members(*math.Coursubs()[0]), (QStringList{u"1"_s, u"2"_s, u"4"_s}));
  EXPECT_EQ(model->Coursubs().Items(1)->Name(), u"数学-2"_s);
}

TEST_F(ntk_model_course, OneGroupOrOneGradeGivesAPlainSubCourse) {
  TNTKCourse &a = Fill(u"数学"_s, {{u"1", u"", 5}, {u"2", u"", 0}, {u"3", u"", 5}});
  Subdivide(a);
  // With class 2 at 0 lessons only the total 5 is left, and a single group needs no suffix.
  EXPECT_EQ(Exts(a), QStringList{QString()});
  EXPECT_EQ(Members(*a.Coursubs()[0]), (QStringList{u"1"_s, u"3"_s}));
  EXPECT_FALSE(a.Subdivided());

  // Only 初二 has lessons: one grade left, grouped as without grades.
  TNTKCourse &b = Fill(u"数学"_s, {{u"1", u"初一", 0}, {u"2", u"初二", 4}, {u"3", u"初二", 5}});
  Subdivide(b);
  EXPECT_EQ(Exts(b), (QStringList{u"1"_s, u"2"_s}));
}

TEST_F(ntk_model_course, UndividedCourseAlwaysGetsOneSubCourse) {
  TNTKCourse &chinese = Fill(u"语文"_s, {{u"1", u"初一", 0}, {u"2", u"初二", 0}});
  EXPECT_FALSE(chinese.CheckBans());
  Subdivide(chinese);
  ASSERT_EQ(chinese.Coursubs().size(), 1u);
  EXPECT_TRUE(chinese.Coursubs()[0]->Ext.isEmpty());
  EXPECT_EQ(chinese.Coursubs()[0]->Name(), u"语文"_s);
  EXPECT_TRUE(chinese.Coursubs()[0]->Bans().empty());

  // A subdivided course without lessons gets none.
  TNTKCourse &math = Fill(u"数学"_s, {{u"1", u"初一", 0}});
  Subdivide(math);
  EXPECT_TRUE(math.Coursubs().empty());
  EXPECT_FALSE(math.Subdivided());
}

TEST_F(ntk_model_course, KnowledgeBookGivesNameAndCharacteristics) {
  TNTKO &m = Make();
  TNTKCourse *math = m.Courses().Add(u"数学"_s, {});
  TNTKCourse *art = m.Courses().Add(u"美术"_s, {});
  TNTKCourse *chem = m.Courses().Add(u"化学"_s, u"化学"_s);
  EXPECT_EQ(math->SimplestName, u"数"_s);
  EXPECT_TRUE(math->UcCHAR.Subdivide);
  // The fixture's book has no entry for 美术, so it takes a placeholder name and is not subdivided.
  EXPECT_EQ(art->SimplestName, u"◆"_s);
  EXPECT_FALSE(art->UcCHAR.Subdivide);
  EXPECT_EQ(chem->SimplestName, u"化学"_s);  // given name wins
  TNTKCoursub *s = math->AddCoursub(u"x"_s, {});
  EXPECT_EQ(s->Importance().n, 1);
  EXPECT_TRUE(s->LPE());
  EXPECT_TRUE(s->GH12许可()[2]);
}

TEST_F(ntk_model_course, MissingKnowledgeBookIsAFault) {
  TNTKO &m = Make();
  m.UcBook = u"没有这本"_s;
  EXPECT_EQ(FaultOf([&] { m.Courses().Add(u"数学"_s, {}); }), u"TNTKO.SchoolKindUcBook"_s);
  EXPECT_EQ(m.Courses().Count(), 0);
  // With the books gone, even the name of an existing book leads to the same fault.
  GUcBooks.reset();
  m.UcBook = u"普通中学"_s;
  EXPECT_EQ(FaultOf([&] { m.Courses().Add(u"数学"_s, {}); }), u"TNTKO.SchoolKindUcBook"_s);
}

TEST_F(ntk_model_course, SubCourseMovesCellsAndRefusesStrangers) {
  TNTKCourse &math = Fill(u"数学"_s, {{u"1", u"", 5}, {u"2", u"", 5}});
  TNTKBan *b1 = model->Bans().Get(u"1"_s);
  TNTKCoursub *x = math.AddCoursub(u"x"_s, {b1});
  TNTKCoursub *y = math.AddCoursub(u"y"_s, {b1});
  EXPECT_TRUE(x->Bans().empty());  // the cell left x for y
  EXPECT_EQ(b1->BcAbout(math).Coursub(), y);
  EXPECT_EQ(FaultOf([&] { math.AddCoursub(u"y"_s, {}); }), u"TNTKCoursubs.Add"_s);
  EXPECT_EQ(FaultOf([&] { math.AddCoursub(u"z"_s, {nullptr}); }), u"TNTKCoursubs.Add"_s);
  EXPECT_EQ(model->Coursubs().Count(), 2);

  // Removal has to clear the cell's pointer and the course's list as well as the model's
  // collection.
  model->Coursubs().Remove(y);
  EXPECT_EQ(b1->BcAbout(math).Coursub(), nullptr);
  EXPECT_EQ(math.Coursubs(), std::vector<TNTKCoursub *>{x});
}
