// The overall-plan page: one refused sheet per check of the page, each with its message,
// caption and focused cell, and the readings of weekly counts.
#include "setup/ui/ntk_plan_page.h"
#include "tests/setup/ui/ntk_page_fixture.h"

namespace ntk_page_test {
namespace {

using ntk_pages_plan = NtkPageTest;

const TFaultCase kPlanFaults[] = {
    // Header row 1.
    {"p_no_class_col", TCal::OddEven, TNotifyKind::Error, {}, u"班级列缺失！"_s},
    {"p_dup_class_col", TCal::OddEven, TNotifyKind::Error, {}, u"班级列重复！"_s},
    {"p_no_subject", TCal::OddEven, TNotifyKind::Error, {}, u"科目缺失！"_s},
    {"p_bad_subject", TCal::OddEven, TNotifyKind::Error, {}, u"科目名称非法:1数学——科目名称的开头不得为数字！"_s},
    // Header row 2: boxes captioned "错误" on the named cell.
    {"p_dup_kind", TCal::OddEven, TNotifyKind::Error, u"错误"_s, u"列重复\"数学正\"————请检查科目是否重复！"_s, 6, 2},
    {"p_row2_empty", TCal::OddEven, TNotifyKind::Error, u"错误"_s, u"表头单元格不得为空:第2行第6列"_s, 6, 2},
    {"p_row2_bad", TCal::OddEven, TNotifyKind::Error, u"错误"_s, u"表头单元格填写非法:第2行第6列"_s, 6, 2},
    {"p_class_row2", TCal::OddEven, TNotifyKind::Error, u"错误"_s,
     u"第2列的列头第1、2行需要都填写\"年级\"字样！(可以在EXCEL中将上下两单元格作\"合并单元格\"处理)"_s, 2, 2},
    {"p_subject_no_count", TCal::OddEven, TNotifyKind::Error, u"错误"_s, u"科目\"英语\"的课时节数没有正确填写！"_s},
    // Class names.
    {"p_dup_class", TCal::OddEven, TNotifyKind::Error, {}, u"班级名称重复:X1"_s, 1, 6},
    {"p_no_classes", TCal::OddEven, TNotifyKind::Error, {}, u"班级过少!"_s},
    // Grade, campus and head teacher cells.
    {"p_bad_grade", TCal::OddEven, TNotifyKind::Error, {}, u"\"年级\"填写不正确!"_s, 2, 3},
    {"p_bad_head", TCal::OddEven, TNotifyKind::Error, {},
     u"\"班主任\"填写不正确:张三!——教师名称不得包含中英文及数字之外的非法字符!"_s, 4, 3},
    // Weekly counts focus the class name cell of the row.
    {"p_base", TCal::OneWeek, TNotifyKind::Error, {},
     u"请在本窗口下方正确设置排课周期模式为\"区分单双周\",否则表格中填写课时数时不能含有竖线！"_s, 1, 3},
    {"p_three_parts", TCal::OddEven, TNotifyKind::Error, {}, u"数学一周节数(\"正课\")填写不正确!"_s, 1, 3},
    {"p_negative", TCal::OddEven, TNotifyKind::Error, {}, u"数学一周节数(\"正课\")填写不正确!"_s, 1, 4},
    {"p_fraction", TCal::OddEven, TNotifyKind::Error, {}, u"数学一周节数(\"正课\")填写不正确!"_s, 1, 5},
    {"p_early", TCal::OddEven, TNotifyKind::Error, {},
     u"请在本窗口下方正确设置早课节数,否则表格中各科目列的早课课时数只能填写为0!"_s, 1, 3},
    // Make-up lessons whose only day is a rest day could never be placed.
    {"p_makeup", TCal::MakeupOnRest, TNotifyKind::Error, {},
     u"补课都在公休时间,请在本窗口下方正确设置公休时间,否则表格中各科目列的补课课时数只能填写为0!"_s, 1, 3},
    // A count beyond the periods of the week would become as many lesson pieces.
    {"p_too_many", TCal::OddEven, TNotifyKind::Error, {}, u"数学一周节数(\"正课\")超过了一周的正课节数49!"_s, 1, 3},
    // Teacher cells.
    {"p_dup_teacher", TCal::OddEven, TNotifyKind::Error, u"错误"_s, u"教师名称重复:张三,张三"_s, 7, 3},
    {"p_bad_teacher", TCal::OddEven, TNotifyKind::Error, u"错误"_s,
     u"教师名称非法:张-三——教师名称不得包含中英文及数字之外的非法字符!"_s, 7, 3},
    {"p_teacher_no_lessons", TCal::OddEven, TNotifyKind::Error, u"错误"_s,
     u"科目\"物理\"的课时节数为零,此时不应当设定任课教师!"_s, 11, 6},
    // Whole-sheet checks.
    {"p_grade_some", TCal::OddEven, TNotifyKind::Info, u"错误"_s, u"请正确填写各班所属年级!"_s},
    {"p_campus_some", TCal::OddEven, TNotifyKind::Info, u"错误"_s, u"请正确填写各班所属校区!"_s},
    {"p_subject_idle", TCal::OddEven, TNotifyKind::Error, {}, u"请正确填写以下科目一周节数：:\r\n语文"_s},
    {"p_teacher_is_subject", TCal::OddEven, TNotifyKind::Error, {}, u"以下教师名称与科目重名,请予修正：:\r\n物理"_s},
    {"p_head_idle", TCal::OddEven, TNotifyKind::Error, {}, u"请正确填写以下班主任任课信息：:\r\n初二1 孙八"_s},
};

TEST_F(ntk_pages_plan, EachFaultIsRefusedWithItsMessageOnItsCell) {
  for (const TFaultCase &c : kPlanFaults) {
    SCOPED_TRACE(c.sheet);
    MakeModel(c.cal);
    tabs = std::make_unique<QTabWidget>();
    ExpectRefused(Load<TNTKGrid总体规划>("faults.xls", QString::fromUtf8(c.sheet)), c);
  }
}

TEST_F(ntk_pages_plan, CountsAreReadPerWeekOfTheCycle) {
  // One week: "3" is three lessons; odd and even weeks: "3" is three in each week.
  MakeModel(TCal::OneWeek);
  auto *plan = Load<TNTKGrid总体规划>("faults.xls", u"p_base"_s);
  plan->SetCells(10, 3, u"3"_s);
  plan->SetCells(10, 4, u"3"_s);
  ASSERT_TRUE(plan->TransferToModel()) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(Weeks(Cell(u"初一1"_s, u"物理"_s).一周节数()[QType::正]), (std::vector<int>{3}));
  EXPECT_EQ(Weeks(Cell(u"初二2"_s, u"物理"_s).一周节数()[QType::正]), (std::vector<int>{2}));
  // An empty count cell is no lesson, and without a column a kind has none either.
  EXPECT_EQ(Cell(u"初一1"_s, u"数学"_s).一周节数()[QType::早].Total, 0);
  EXPECT_EQ(Cell(u"初一1"_s, u"语文"_s).一周节数()[QType::晚].Total, 0);
}

TEST_F(ntk_pages_plan, MakeupLessonsOnAWorkingMakeupDayAreAccepted) {
  MakeModel(TCal::MakeupWorking);
  auto *plan = Load<TNTKGrid总体规划>("faults.xls", u"p_makeup"_s);
  ASSERT_TRUE(plan->TransferToModel()) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(Weeks(Cell(u"初一1"_s, u"数学"_s).一周节数()[QType::补]), (std::vector<int>{1, 1}));
}

}  // namespace
}  // namespace ntk_page_test
