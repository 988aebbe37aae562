// The time-rule pages over the correct overall plan: one refused sheet per check, and
// where a block starts.
#include "setup/ui/ntk_plan_page.h"
#include "setup/ui/ntk_time_rule_pages.h"
#include "tests/setup/ui/ntk_page_fixture.h"

namespace ntk_page_test {
namespace {

using ntk_pages_time_rules = NtkPageTest;

const TFaultCase kClassTimeFaults[] = {
    {"b_dup_head", TCal::OddEven, TNotifyKind::Error, {}, u"标识重复:初一1"_s},
    {"b_header", TCal::OddEven, TNotifyKind::Error, {}, u":\r\n关键列缺失\r\n日次列缺失:星期三"_s},
    {"b_bad_period", TCal::OddEven, TNotifyKind::Error, {}, u"节次标识非法:第9节"_s},
    {"b_dup_period", TCal::OddEven, TNotifyKind::Error, {}, u"节次重复:上2"_s},
    {"b_missing_period", TCal::OddEven, TNotifyKind::Error, {}, u":\r\n某些节次缺失:7"_s},
    {"b_bad_level", TCal::OddEven, TNotifyKind::Error, {}, u"不排标识非法:1"_s},
    // With 7 periods the second block starts at row 11, whatever stands at row 12.
    {"b_row11_text", TCal::OddEven, TNotifyKind::Error, {}, u"班级或班级组标识非法:随便"_s},
};

TEST_F(ntk_pages_time_rules, EachFaultIsRefusedWithItsMessage) {
  for (const TFaultCase &c : kClassTimeFaults) {
    SCOPED_TRACE(c.sheet);
    MakePlanned();
    ExpectRefused(Load<TNTKGrid班级指定时间不排课>("faults.xls", QString::fromUtf8(c.sheet)), c);
  }
  const TFaultCase subject{"s_bad_head", TCal::OddEven, TNotifyKind::Error, {}, u"科目(分型)标识非法:体育"_s};
  MakePlanned();
  ExpectRefused(Load<TNTKGrid科目指定时间不排课>("faults.xls", u"s_bad_head"_s), subject);
  // A campus is a legal head elsewhere, but no teacher group is made per campus.
  const TFaultCase campus{"j_campus", TCal::OddEven, TNotifyKind::Error, {}, u"教师或教师组标识非法:本部"_s};
  MakePlanned();
  ExpectRefused(Load<TNTKGrid教师指定时间不排课>("faults.xls", u"j_campus"_s), campus);
  // The pre-arrangement page checks its heads as the class page does.
  const TFaultCase pre{"y", TCal::OddEven, TNotifyKind::Error, {}, u"班级或班级组标识非法:随便"_s};
  MakePlanned();
  ExpectRefused(Load<TNTKGrid班级指定时间预排课>("faults.xls", u"b_row11_text"_s), pre);
}

TEST_F(ntk_pages_time_rules, ASecondHeadOffTheBlockPitchEndsThePage) {
  MakePlanned();
  ASSERT_TRUE(Load<TNTKGrid班级指定时间不排课>("faults.xls", u"b_second_head_row12"_s)->TransferToModel())
      << notes.Texts().join(u" | ").toStdString();
  ASSERT_EQ(model->班级指定时间不排课().Count(), 1);
  const TNTK班级指定时间不排课Subiao *t = model->班级指定时间不排课().Items(0);
  EXPECT_EQ(t->BanX, u"初一1"_s);
  EXPECT_EQ(t->DAHArray_GYR[0][0], EType::Y);
  EXPECT_TRUE(notes.Notices.empty());
}

TEST_F(ntk_pages_time_rules, PreArrangementKeepsNothingAndSaysSoOnlyForEntries) {
  MakePlanned();
  auto *page = Load<TNTKGrid班级指定时间预排课>("plan_ok.xls", u"指定时间预排课"_s);
  ASSERT_TRUE(page->TransferToModel());
  EXPECT_EQ(model->班级指定时间预排课().Count(), 0);
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Text, u"“指定时间预排课”表中填写的预排课内容不会导入新任务，请在任务创建后通过“班级指定时间预排”设置。"_s);

  notes.Clear();
  MakePlanned();
  page = Load<TNTKGrid班级指定时间预排课>("plan_ok.xls", u"指定时间预排课"_s);
  page->SetCells(2, 3, QString());  // the only entry
  ASSERT_TRUE(page->TransferToModel());
  EXPECT_TRUE(notes.Notices.empty());
}

}  // namespace
}  // namespace ntk_page_test
