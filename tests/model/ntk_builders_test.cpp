// The wizard builders of campuses, grades, subjects, subdivisions, teachers, classes and
// groups, run from a small wizard model as the new task runs them.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "common/timaking.h"
#include "engine/grids/level_grid.h"
#include "entity_fixture.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/document_sections.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "setup/ntk_model.h"
#include "tests/setup/ntk_fixture.h"

using namespace Qt::StringLiterals;

namespace {

class NtkBuilders : public TEntityTest {
protected:
  void SetUp() override {
    TEntityTest::SetUp();
    GInst->FCSNEnabled = true;
    GUcBooks = TUcBooks::CreateFromJosn(nlohmann::ordered_json::array({ntk_test::BookJson()}));
  }
  void TearDown() override {
    FModel.reset();
    GUcBooks.reset();
  }

  // A fresh wizard model of the task's shape: one week of 5 days with 4 morning and 4
  // afternoon periods, all working (or as many days and half-day periods as asked, which
  // makes the grids of many entities small).
  TNTKO &Model(int days = 5, int halfDayPeriods = 4) {
    FModel.reset();
    std::vector<QString> titles, ids;
    for (int d = 0; d < days; ++d) {
      titles.push_back(u"第%1天"_s.arg(d + 1));
      ids.push_back(QString::number(d + 1));
    }
    FModel = std::make_unique<TNTKO>(1, titles, ids, days);
    FModel->SchoolKind = TSchoolKind::初中;
    FModel->UcBook = u"普通中学"_s;
    TTimaking &t = FModel->Timaking;
    t.Decide一天节数MAPN(0, halfDayPeriods, halfDayPeriods, 0);
    t.DecideDAP正补表By补课日次(QString(days, u'0'), QString(days, u'0'));
    t.Decide大间({});
    t.DecideDH作息表By公休时间({});
    FModel->Decide常规节连模式(T常规节连模式::jlnm12);
    return *FModel;
  }

  static void Lessons(TNTKO &m, const char16_t *ban, const char16_t *course, int n, const char16_t *teacher) {
    TNTKBCAbout &cell = m.Bans().Get(QString::fromUtf16(ban))->BcAbout(*m.Courses().Get(QString::fromUtf16(course)));
    cell.Decide一周节数(QType::正, {n});
    cell.Decide教师({QString::fromUtf16(teacher)});
  }

  std::unique_ptr<TNTKO> FModel;
};

template <class T>
QStringList Names(const std::vector<T *> &items) {
  QStringList r;
  for (const T *i : items) r.append(i->Name());
  return r;
}

// A new task from the wizard's model: the builders, run in the new task's order, find by
// name what the earlier ones made.
TEST_F(NtkBuilders, NewTaskBuildsTheWizardsEntities) {
  TNTKO &m = Model();
  TNTKBan *b1 = m.Bans().Add(u"一班"_s);
  b1->DecideGrade(u"高一"_s);
  b1->DecideXiao(u"东校"_s);
  b1->DecideZhuren(u"王平"_s);
  TNTKBan *b2 = m.Bans().Add(u"二班"_s);
  b2->DecideGrade(u"高二"_s);
  b2->DecideXiao(u"西校"_s);
  b2->Priority.Set低();
  TNTKCourse *math = m.Courses().Add(u"数学"_s, {});
  m.Courses().Add(u"语文"_s, {});
  Lessons(m, u"一班", u"数学", 5, u"王平");
  Lessons(m, u"二班", u"数学", 5, u"李兰");
  Lessons(m, u"一班", u"语文", 4, u"王平");
  Lessons(m, u"二班", u"语文", 4, u"王平");
  for (TNTKCourse *c : m.Courses()) c->DecideCoursubs_Graded();
  TNTKTeacher *wang = m.Teachers().Get(u"王平"_s);
  wang->KJMSpecified = u"WP"_s;
  wang->Priority.Set低();
  wang->RG一天之内不多口.SetYR(EType::Y, u' ');
  wang->RG晚饭从容.SetYR(EType::R, u' ');
  wang->RG有课日聚散.SetYR(EType::Y, u' ');
  b1->AddGroupCustom(u"理科班"_s);
  b2->AddGroupCustom(u"理科班"_s);
  m.Teachers().Get(u"李兰"_s)->AddGroupCustom(u"备课组"_s);
  m.科目指定时间不排课().Add(u"数学"_s)->DAHArray_GYR[0][1] = EType::Y;
  m.科目指定时间不排课().Add(u"数学-高一"_s)->DAHArray_GYR[1][2] = EType::R;
  m.教师指定时间不排课().Add(u"王平"_s)->DAHArray_GYR[1][3] = EType::Y;
  m.教师指定时间不排课().Add(u"备课组"_s)->DAHArray_GYR[4][7] = EType::R;
  m.教师指定时间不排课().Add(u"无此人"_s)->DAHArray_GYR[0][0] = EType::R;
  m.班级指定时间不排课().Add(u"一班"_s)->DAHArray_GYR[2][3] = EType::Y;
  m.班级指定时间不排课().Add(u"理科班"_s)->DAHArray_GYR[3][0] = EType::R;

  TInstCurrentGuard before(GInst);
  const std::unique_ptr<TInst> made = TInst::CreateNTK(u' ', m, false, TSchoolKindAbouts{});
  const TInst &t = *made;
  EXPECT_EQ(Names(t.FXiaos), (QStringList{u"东校"_s, u"西校"_s}));
  EXPECT_EQ(Names(t.FGrades), (QStringList{u"高一"_s, u"高二"_s}));

  ASSERT_EQ(Names(t.FCourses), (QStringList{u"数学"_s, u"语文"_s}));
  TCourse *c = TCourse::GetItem(u"数学"_s);
  EXPECT_EQ(c->SimplestName(), u"数"_s);
  EXPECT_EQ(c->KexArray_DG()[TKex::文].Value, math->UcCHAR.KexArray_DG[TKex::文].Value);
  EXPECT_FALSE(c->RG单时班数上限().Enabled());
  EXPECT_EQ(c->RG统设不排表().SaveToFNS(), u"D0H1○"_s);

  ASSERT_EQ(Names(t.FCoursubs), (QStringList{u"数学-高一"_s, u"数学-高二"_s, u"语文"_s}));
  TCoursub *cs = TCoursub::GetItem(u"数学-高一"_s);
  EXPECT_EQ(cs->Importance().Value, math->UcCHAR.Importance.Value);
  EXPECT_TRUE(cs->LPE());
  EXPECT_TRUE(cs->GH12Array_有权()[1]);
  EXPECT_EQ(cs->RG分设不排表()->SaveToFNS(), u"D1H2×"_s);
  EXPECT_FALSE(TCoursub::GetItem(u"语文"_s)->LPE());

  ASSERT_EQ(Names(t.FTeachers), (QStringList{u"王平"_s, u"李兰"_s}));
  TTeacher *w = TTeacher::GetItem(u"王平"_s);
  EXPECT_EQ(w->FKJMSpecified, u"WP"_s);
  EXPECT_EQ(w->FImportance.DGK, TDGKind::dgk低);
  EXPECT_TRUE(w->FRG一天不多口.Enabled());
  EXPECT_TRUE(w->FRG饭从容[TJianKind::jk晚间].Enabled());
  EXPECT_FALSE(w->FRG饭从容[TJianKind::jk午间].Enabled());
  EXPECT_TRUE(w->FRG有课日聚散.Enabled());
  EXPECT_FALSE(w->FRG区间不多趟.Enabled());
  EXPECT_EQ(w->FRG个设不排表->SaveToFNS(), u"D1H3○"_s);

  EXPECT_EQ(Names(t.FTeacherGroups),
            (QStringList{u"所有教师"_s, u"班主任"_s, u"高一"_s, u"高二"_s, u"数学"_s, u"数学-高一"_s,
                         u"数学-高二"_s, u"语文"_s, u"备课组"_s}));
  TTeacherGroup *tg = t.FTeacherGroups.back();
  EXPECT_EQ(tg->FCustomMembers, (std::vector<TTeacher *>{TTeacher::GetItem(u"李兰"_s)}));
  EXPECT_EQ(tg->FRG组设不排表->SaveToFNS(), u"D4H7×"_s);

  ASSERT_EQ(Names(t.FBans), (QStringList{u"一班"_s, u"二班"_s}));
  TBan *ban1 = TBan::GetItem(u"一班"_s);
  TBan *ban2 = TBan::GetItem(u"二班"_s);
  EXPECT_EQ(ban1->FGrade, TGrade::GetItem(u"高一"_s));
  EXPECT_EQ(ban1->FXiao, TXiao::GetItem(u"东校"_s));
  EXPECT_EQ(ban1->FZhuren, w);
  EXPECT_EQ(t.FZhurens, (std::vector<TTeacher *>{w}));
  EXPECT_EQ(ban2->FZhuren, nullptr);
  EXPECT_EQ(ban2->FImportance.DGK, TDGKind::dgk低);
  EXPECT_EQ(ban1->FRG个设不排表->SaveToFNS(), u"D2H3○"_s);

  EXPECT_EQ(Names(t.FBanGroups),
            (QStringList{u"所有班级"_s, u"高一"_s, u"高二"_s, u"东校"_s, u"西校"_s, u"理科班"_s}));
  TBanGroup *bg = t.FBanGroups.back();
  EXPECT_EQ(bg->FCustomMembers, (std::vector<TBan *>{ban1, ban2}));
  EXPECT_EQ(bg->FRG组设不排表->SaveToFNS(), u"D3H0×"_s);
}

// A model whose counts the wizard's pages would refuse (a wizard file, say) builds no
// task the document reader would refuse: a kind the calendar has no periods of, or more
// lessons a week than any calendar holds, is refused with the item and the kind.
TEST_F(NtkBuilders, CountsTheReaderWouldRefuseBuildNoTask) {
  struct {
    const char *Name;
    QType Q;
    int Lessons;
    QString Want;
  } cases[] = {
      {"early lessons", QType::早, 2, u"日历中没有早课节次，数学(一班)的早课一周节数只能为 0！"_s},
      {"make-up lessons", QType::补, 1, u"日历中没有补课节次，数学(一班)的补课一周节数只能为 0！"_s},
      {"past the reader's limit", QType::正, KMaxWeekLessons + 1,
       u"数学(一班)的正课一周节数将为 12701 节，超过了上限 12700 节（任何日历的一周都容纳不下更多）！"_s},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TNTKO &m = Model();
    m.Bans().Add(u"一班"_s);
    m.Courses().Add(u"数学"_s, {});
    Lessons(m, u"一班", u"数学", 5, u"王平");
    m.Bans().Get(u"一班"_s)->BcAbout(*m.Courses().Get(u"数学"_s)).Decide一周节数(c.Q, {c.Lessons});
    for (TNTKCourse *course : m.Courses()) course->DecideCoursubs_NoGrade();
    TInst *before = GInst;
    EXPECT_EQ(FaultOf([&] { TInst::CreateNTK(u' ', m, false, TSchoolKindAbouts{}); }), c.Want);
    EXPECT_EQ(GInst, before);
  }
}

// Classes share their names with the class groups of the grades, the campuses and all
// classes, teachers theirs with the teacher groups of the subjects, subdivisions, grades,
// all teachers and the head teachers: the wizard's names that would meet there are
// refused, each with what takes it, before any entity is made.
TEST_F(NtkBuilders, NamesMeetingInASharedSpaceBuildNoTask) {
  TNTKO &m = Model();
  TNTKBan *gradeNamed = m.Bans().Add(u"高一"_s);
  gradeNamed->DecideGrade(u"高一"_s);
  gradeNamed->DecideXiao(u"东校"_s);
  TNTKBan *b2 = m.Bans().Add(u"所有班级"_s);
  b2->DecideGrade(u"东校"_s);
  b2->DecideXiao(u"东校"_s);
  m.Courses().Add(u"班主任"_s, {});
  m.Courses().Add(u"数学"_s, {});
  Lessons(m, u"高一", u"数学", 5, u"高一");
  Lessons(m, u"所有班级", u"班主任", 2, u"王平");
  for (TNTKCourse *c : m.Courses()) c->DecideCoursubs_NoGrade();
  TError2 err;
  EXPECT_FALSE(m.CheckSharedNames(err));
  const QString classWhy = u"（每个年级、校区都有同名的班级组，班级与班级组不能重名）"_s;
  const QString teacherWhy = u"（每个科目、科目分型、年级都有同名的教师组，教师与教师组不能重名）"_s;
  EXPECT_EQ(err.Keynote, u"以下名称重复，请修正后再建立任务"_s);
  EXPECT_EQ(err.Details, (QStringList{u"“高一”同时是班级、年级的名称"_s + classWhy,
                                      u"“所有班级”同时是班级、全体班级组的名称"_s + classWhy,
                                      u"“东校”同时是年级、校区的名称"_s + classWhy,
                                      u"“高一”同时是教师、年级的名称"_s + teacherWhy,
                                      u"“班主任”同时是班主任组、科目的名称"_s + teacherWhy}));
  const QString fault = FaultOf([&] { TInst::CreateNTK(u' ', m, false, TSchoolKindAbouts{}); });
  EXPECT_EQ(fault, err.Text());
  EXPECT_TRUE(GInst->FBans.empty() && GInst->FTeachers.empty() && GInst->FCourses.empty());
}

// A task holds 32,767 groups of each kind, counting those the task makes by itself: all
// teachers, the head teachers, each grade, subject and subdivision of a subject; all
// classes and each grade and campus. A model of exactly that many builds; one whose
// custom groups fit only while the subdivisions' groups are left out, or with one class
// group more, is refused before anything is built.
TEST_F(NtkBuilders, GroupsUpToWhatATaskHoldsBuildAndNoMore) {
  // Two grades whose classes both have 数学, which the book subdivides by grade: teacher
  // groups 所有教师, 班主任, 高一, 高二, 数学, 语文, 数学-高一 and 数学-高二; class groups
  // 所有班级, 高一 and 高二.
  const auto model = [this](int customTeacherGroups, int customClassGroups) -> TNTKO & {
    TNTKO &m = Model(1, 1);
    m.Bans().Add(u"一班"_s)->DecideGrade(u"高一"_s);
    m.Bans().Add(u"二班"_s)->DecideGrade(u"高二"_s);
    m.Courses().Add(u"数学"_s, {});
    m.Courses().Add(u"语文"_s, {});
    Lessons(m, u"一班", u"数学", 1, u"王平");
    Lessons(m, u"二班", u"数学", 1, u"李兰");
    Lessons(m, u"一班", u"语文", 1, u"王平");
    for (TNTKCourse *c : m.Courses()) c->DecideCoursubs_Graded();
    for (int i = 0; i < customTeacherGroups; ++i) m.TeacherGroupsCustom().Add(u"师组%1"_s.arg(i));
    for (int i = 0; i < customClassGroups; ++i) m.BanGroupsCustom().Add(u"班组%1"_s.arg(i));
    return m;
  };
  const QString over = u"共 %1 个，超过一个任务能保存的 32767 个，请减少后再创建任务！"_s;
  struct {
    const char *Name;
    int TeacherGroups, ClassGroups;
    QString Refusal;  // empty: the model builds
  } const cases[] = {
      {"exactly as many as a task holds", KMaxEntityCount - 8, KMaxEntityCount - 3, {}},
      {"the subdivisions' groups pass the limit", KMaxEntityCount - 6, 0,
       u"教师组（所有教师、班主任、各年级、各科目及分科目的教师组和自定义教师组）"_s + over.arg(32769)},
      {"one class group more", 0, KMaxEntityCount - 2,
       u"班级组（所有班级、各年级、各校区的班级组和自定义班级组）"_s + over.arg(32768)},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    TNTKO &m = model(c.TeacherGroups, c.ClassGroups);
    QString why;
    EXPECT_EQ(m.CheckWritable(why), c.Refusal.isEmpty());
    EXPECT_EQ(why, c.Refusal);
    TInst *before = GInst;
    if (!c.Refusal.isEmpty()) {
      EXPECT_EQ(FaultOf([&] { TInst::CreateNTK(u' ', m, false, TSchoolKindAbouts{}); }), u"TInst.CreateNTK: "_s + why);
      EXPECT_EQ(GInst, before);
      continue;
    }
    TInstCurrentGuard guard(GInst);
    const std::unique_ptr<TInst> made = TInst::CreateNTK(u' ', m, false, TSchoolKindAbouts{});
    EXPECT_EQ(made->FTeacherGroups.size(), size_t(KMaxEntityCount));
    EXPECT_EQ(made->FBanGroups.size(), size_t(KMaxEntityCount));
    EXPECT_EQ(TCoursub::GetItem(u"数学-高二"_s)->TeacherGroup()->Name(), u"数学-高二"_s);
  }
}

TEST_F(NtkBuilders, NeedTheWizardModel) {
  EXPECT_EQ(FaultOf([] { TCourse::CreateItemsNTK(); }), u"TNTKO.Current"_s);
  EXPECT_EQ(FaultOf([] { TBan::Loads个设不排表NTK(); }), u"TNTKO.Current"_s);
  EXPECT_TRUE(GInst->FCourses.empty());
}

// A name that the grid notation cannot hold (or that breaks another rule of typed
// names) never enters the task from the wizard either; the builder names it.
TEST_F(NtkBuilders, RefuseNamesTheNameRulesRefuse) {
  struct Case {
    const char *what;
    std::function<void(TNTKO &)> fill;
    std::function<void()> build;
    QString fault;
  } const cases[] = {
      {"class", [](TNTKO &m) { m.Bans().Add(u"一班(1)"_s); }, [] { TBan::CreateItemsNTK(); },
       u"TBan.CreateItemsNTK: 名称 \"一班(1)\" 班级名称不得包含中英文及数字之外的非法字符!"_s},
      {"teacher", [](TNTKO &m) { m.Teachers().Add(u"王 平"_s); }, [] { TTeacher::CreateItemsNTK(); },
       u"TTeacher.CreateItemsNTK: 名称 \"王 平\" 教师名称不得包含中英文及数字之外的非法字符!"_s},
      {"subject", [](TNTKO &m) { m.Courses().Add(u"数学&"_s, u"数"_s); }, [] { TCourse::CreateItemsNTK(); },
       u"TCourse.CreateItemsNTK: 名称 \"数学&\" 科目名称不得包含中英文及数字之外的非法字符！"_s},
      {"grade", [](TNTKO &m) { m.Grades.append(u"高_一"_s); }, [] { TGrade::CreateItemsNTK(); },
       u"TGrade.CreateItemsNTK: 名称 \"高_一\" 不得包含中英文及数字之外的非法字符"_s},
      {"campus", [](TNTKO &m) { m.Xiaos.append(u"1校"_s); }, [] { TXiao::CreateItemsNTK(); },
       u"TXiao.CreateItemsNTK: 名称 \"1校\" 开头不得为数字"_s},
      {"class group", [](TNTKO &m) { m.BanGroupsCustom().Add(u"甲|乙"_s); }, [] { TBanGroup::CreateItemsNTK(); },
       u"TBanGroup.CreateItemsNTK: 名称 \"甲|乙\" 不得包含中英文及数字之外的非法字符"_s},
      {"teacher group", [](TNTKO &m) { m.TeacherGroupsCustom().Add(u"1组"_s); },
       [] { TTeacherGroup::CreateItemsNTK(); }, u"TTeacherGroup.CreateItemsNTK: 名称 \"1组\" 开头不得为数字"_s},
      {"subdivision",
       [](TNTKO &m) {
         TNTKCourse *c = m.Courses().Add(u"数学"_s, {});
         m.Coursubs().Add(*c, u"高:一"_s, {});
       },
       [] {
         TCourse::CreateItemsNTK();
         TCoursub::CreateItemsNTK();
       },
       u"TCoursub.CreateItemsNTK: 名称 \"数学-高:一\" 的分设名称不得包含中英文及数字之外的非法字符"_s},
  };
  for (const Case &c : cases) {
    TScopedTask task;
    TCycle cycle;
    cycle.Days = 5;
    BuildCalendar(cycle);
    c.fill(Model());
    EXPECT_EQ(FaultOf(c.build), c.fault) << c.what;
    EXPECT_TRUE(GInst->FBans.empty() && GInst->FTeachers.empty() && GInst->FCoursubs.empty() &&
                GInst->FGrades.empty() && GInst->FXiaos.empty())
        << c.what;
    FModel.reset();
  }
}

}  // namespace
