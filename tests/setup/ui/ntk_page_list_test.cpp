// A whole correct workbook through every import page, in the wizard's order, and the
// wizard model it leaves; a sheet corrected in its grid counts as the workbook.
#include "engine/grids/level_grid.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "setup/ui/ntk_page_list.h"
#include "setup/ui/ntk_plan_page.h"
#include "tests/setup/ui/ntk_page_fixture.h"

namespace ntk_page_test {
namespace {

using ntk_pages_workbook = NtkPageTest;

// Every page of plan_ok.xls on its tab, as the wizard's import creates them.
void LoadWorkbook(NtkPageTest &, QTabWidget &tabs) {
  const TXlsWorkbook &book = Book("plan_ok.xls");
  for (const TNTKPageKind &k : NTKPageKinds()) {
    const TXlsSheet *sheet = book.FindSheet(k.SheetName.isEmpty() ? u"总体规划"_s : k.SheetName);
    ASSERT_NE(sheet, nullptr) << k.TabTitle.toStdString();
    auto *tab = new QWidget;
    tabs.addTab(tab, k.TabTitle);
    k.Create(tab)->LoadXlsSheet(*sheet);
  }
}

QString Levels(const TDArray<THArray<TGYR>> &grid) {
  // One line per period, one character per day: . Y R.
  QString s;
  for (int h = 0; h < grid[0].size(); ++h) {
    if (h) s += u'/';
    for (int d = 0; d < grid.size(); ++d)
      s += grid[d][h] == EType::G ? u'.' : grid[d][h] == EType::Y ? u'Y' : u'R';
  }
  return s;
}

TEST_F(ntk_pages_workbook, PlanOkFillsTheModel) {
  MakeModel();
  LoadWorkbook(*this, *tabs);
  ASSERT_TRUE(CheckNTKGrids()) << notes.Texts().join(u" | ").toStdString();
  // The pre-arrangement sheet holds an entry that the task cannot take.
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Info);
  EXPECT_TRUE(n.Text.contains(u"不会导入"_s)) << n.Text.toStdString();

  TNTKO &m = *model;
  // Classes after the class settings' reorder: listed 初二1 and 初一1 first.
  EXPECT_EQ(Names(m.Bans()), (QStringList{u"初二1"_s, u"初一1"_s, u"初一2"_s, u"初二2"_s}));
  EXPECT_EQ(m.Grades, (QStringList{u"初一"_s, u"初二"_s}));
  EXPECT_EQ(m.Xiaos, (QStringList{u"本部"_s}));
  EXPECT_EQ(m.Bans().Get(u"初一1"_s)->Zhuren, u"张三"_s);
  EXPECT_EQ(m.Bans().Get(u"初二2"_s)->Zhuren, QString());

  // Subjects with the bracketed simplest name, or the knowledge book's.
  EXPECT_EQ(Names(m.Courses()), (QStringList{u"数学"_s, u"语文"_s, u"物理"_s}));
  EXPECT_EQ(m.Courses().Get(u"数学"_s)->SimplestName, u"算"_s);
  EXPECT_EQ(m.Courses().Get(u"语文"_s)->SimplestName, u"语"_s);

  // Counts per week and upper-cased teachers.
  EXPECT_EQ(Weeks(Cell(u"初一1"_s, u"物理"_s).一周节数()[QType::正]), (std::vector<int>{3, 2}));
  EXPECT_EQ(Weeks(Cell(u"初二1"_s, u"物理"_s).一周节数()[QType::正]), (std::vector<int>{3, 3}));
  EXPECT_EQ(Cell(u"初一1"_s, u"数学"_s).一周节数()[QType::早].Total, 0);
  EXPECT_EQ(Cell(u"初一1"_s, u"数学"_s).一周节数()[QType::正].Total, 10);
  EXPECT_EQ(Cell(u"初一2"_s, u"物理"_s).Teachers(), (QStringList{u"LISI"_s}));
  EXPECT_EQ(Cell(u"初二2"_s, u"语文"_s).Teachers(), (QStringList{u"钱七"_s}));
  // Teachers after the teacher settings' reorder.
  EXPECT_EQ(Names(m.Teachers()), (QStringList{u"王五"_s, u"LISI"_s, u"张三"_s, u"赵六"_s, u"钱七"_s}));

  // Priorities and custom groups from each listed row; the stray row below the lists
  // reaches no class and no teacher.
  EXPECT_EQ(m.Bans().Get(u"初二1"_s)->Priority.n, 2);
  EXPECT_EQ(m.Bans().Get(u"初一1"_s)->Priority.n, -1);
  EXPECT_EQ(m.Bans().Get(u"初一2"_s)->Priority.n, 0);
  EXPECT_EQ(m.Bans().Get(u"初一2"_s)->GroupsCustom(), QStringList());
  EXPECT_EQ(m.Bans().Get(u"初二1"_s)->GroupsCustom(), (QStringList{u"实验班"_s, u"重点班"_s}));
  EXPECT_EQ(m.BanGroupsCustom().Get(u"实验班"_s)->CustomMembers(), (QStringList{u"初二1"_s, u"初一1"_s}));
  EXPECT_FALSE(m.BanGroupsCustom().Contains(u"杂组"_s));
  EXPECT_EQ(m.Teachers().Get(u"王五"_s)->Priority.n, 1);
  EXPECT_EQ(m.Teachers().Get(u"张三"_s)->Priority.n, 0);
  EXPECT_EQ(m.Teachers().Get(u"张三"_s)->GroupsCustom(), QStringList());
  EXPECT_EQ(m.TeacherGroupsCustom().Get(u"理科组"_s)->CustomMembers(), (QStringList{u"LISI"_s}));
  EXPECT_FALSE(m.TeacherGroupsCustom().Contains(u"杂组"_s));

  // Subdivisions: per grade where the knowledge book subdivides, numbered where a grade's
  // classes differ in regular lessons.
  QStringList subs;
  for (const TNTKCoursub *s : m.Coursubs()) subs.append(s->Name());
  EXPECT_EQ(subs, (QStringList{u"数学-初一"_s, u"数学-初二"_s, u"语文"_s, u"物理-初一"_s, u"物理-2"_s,
                               u"物理-3"_s}));

  // Blocked-times tables, one per head in block order; nothing kept of pre-arrangement.
  EXPECT_EQ(m.班级指定时间预排课().Count(), 0);
  ASSERT_EQ(m.科目指定时间不排课().Count(), 2);
  EXPECT_EQ(Levels(m.科目指定时间不排课().Get(u"数学-初一"_s)->DAHArray_GYR),
            u"R....../......./......./......./..Y..../......./......."_s);
  EXPECT_EQ(Levels(m.科目指定时间不排课().Get(u"语文"_s)->DAHArray_GYR),
            u"......./......./......./......./......./......./....Y.."_s);
  EXPECT_EQ(Levels(m.班级指定时间不排课().Get(u"初一"_s)->DAHArray_GYR),
            u"......./.Y...../......./......./......./......./......."_s);
  EXPECT_EQ(Levels(m.班级指定时间不排课().Get(u"实验班"_s)->DAHArray_GYR),
            u"......./......./......./......./...R.../......./......."_s);
  // Period rows in shuffled order, days in reverse order, "！不排" and "不 排".
  EXPECT_EQ(Levels(m.教师指定时间不排课().Get(u"班主任"_s)->DAHArray_GYR),
            u".Y...../......./......./......./......./......./R......"_s);
  EXPECT_EQ(Levels(m.教师指定时间不排课().Get(u"王五"_s)->DAHArray_GYR),
            u"......./..R..../......./......./......./......./......."_s);
}

TEST_F(ntk_pages_workbook, TheTaskBuilderTakesTheModelThePagesLeave) {
  MakeModel();
  LoadWorkbook(*this, *tabs);
  ASSERT_TRUE(CheckNTKGrids()) << notes.Texts().join(u" | ").toStdString();
  TInst *prev = GInst;
  TSchoolKindAbouts abouts{};
  abouts[TSchoolKind::初中].UcBook = u"普通中学"_s;
  std::unique_ptr<TInst> inst = TInst::CreateNTK(u' ', *model, false, abouts);
  ASSERT_NE(inst, nullptr);
  QStringList bans;
  for (const TBan *b : inst->FBans) bans.append(b->Name());
  EXPECT_EQ(bans, (QStringList{u"初二1"_s, u"初一1"_s, u"初一2"_s, u"初二2"_s}));
  const TTeacherGroup *heads = inst->FNames_TeacherGroup.value(u"班主任"_s);
  ASSERT_NE(heads, nullptr);
  EXPECT_EQ(heads->FRG组设不排表->GetDH(0, 6), EType::R);
  EXPECT_EQ(heads->FRG组设不排表->GetDH(1, 0), EType::Y);
  EXPECT_EQ(inst->FNames_Teacher.value(u"王五"_s)->RG个设不排表().GetDH(2, 1), EType::R);
  model.reset();
  GInst = inst.get();
  inst.reset();
  GInst = prev;
}

TEST_F(ntk_pages_workbook, ATextCorrectedInTheGridCountsAsTheWorkbook) {
  MakeModel();
  auto *tab = new QWidget;
  tabs->addTab(tab, u"总体规划"_s);
  auto *plan = new TNTKGrid总体规划(tab);
  plan->LoadXlsSheet(Sheet("faults.xls", u"p_dup_teacher"_s));
  EXPECT_FALSE(CheckNTKGrids());
  EXPECT_EQ(notes.Single().Text, u"教师名称重复:张三,张三"_s);

  // Every confirmation checks a fresh model.
  notes.Clear();
  MakeModel();
  plan->SetCells(7, 3, u"张三,赵六"_s);
  EXPECT_TRUE(CheckNTKGrids()) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(Cell(u"初一1"_s, u"数学"_s).Teachers(), (QStringList{u"张三"_s, u"赵六"_s}));
}

}  // namespace
}  // namespace ntk_page_test
