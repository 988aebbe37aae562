// The class and teacher settings pages over the correct overall plan: one refused sheet
// per check, and what a sheet without the optional columns leaves.
#include "setup/ui/ntk_plan_page.h"
#include "setup/ui/ntk_settings_pages.h"
#include "tests/setup/ui/ntk_page_fixture.h"

namespace ntk_page_test {
namespace {

using ntk_pages_settings = NtkPageTest;

const TFaultCase kClassFaults[] = {
    {"c_no_name", TCal::OddEven, TNotifyKind::Error, u"班级"_s, u"必要字段缺失:名称"_s},
    {"c_unknown", TCal::OddEven, TNotifyKind::Error, {}, u"总体规划表中未发现该班级:初三1"_s},
    {"c_dup", TCal::OddEven, TNotifyKind::Error, {}, u"班级设置重复:初二1"_s},
    {"c_priority", TCal::OddEven, TNotifyKind::Error, u"班级"_s, u"\"优先级\"栏目填写不正确:[C,5]"_s},
    {"c_group_grade", TCal::OddEven, TNotifyKind::Error, {}, u":\r\n班级自定义组别不允许命名为“初一”"_s},
    {"c_group_twice", TCal::OddEven, TNotifyKind::Error, {}, u":\r\n自定义班级组填写重复"_s},
    {"c_group_class", TCal::OddEven, TNotifyKind::Error, {}, u":\r\n自定义班级组别不允许与班级重名"_s},
};

const TFaultCase kTeacherFaults[] = {
    {"t_no_name", TCal::OddEven, TNotifyKind::Error, {}, u":\r\n必要字段缺失:名称"_s},
    {"t_dup", TCal::OddEven, TNotifyKind::Error, {}, u"教师设置重复:王五"_s},
    {"t_priority", TCal::OddEven, TNotifyKind::Error, {}, u"\"优先级\"栏目填写不正确:[B,3]"_s},
    {"t_group_subject", TCal::OddEven, TNotifyKind::Error, {}, u":\r\n教师自定义组别不允许命名为“数学”"_s},
};

TEST_F(ntk_pages_settings, EachFaultIsRefusedWithItsMessage) {
  for (const TFaultCase &c : kClassFaults) {
    SCOPED_TRACE(c.sheet);
    MakePlanned();
    ExpectRefused(Load<TNTKGrid班级设置>("faults.xls", QString::fromUtf8(c.sheet)), c);
  }
  for (const TFaultCase &c : kTeacherFaults) {
    SCOPED_TRACE(c.sheet);
    MakePlanned();
    ExpectRefused(Load<TNTKGrid教师设置>("faults.xls", QString::fromUtf8(c.sheet)), c);
  }
}

TEST_F(ntk_pages_settings, PrioritiesReadRunsOfOneCharacterAndNamesOnlyOrder) {
  MakePlanned();
  auto *page = Load<TNTKGrid班级设置>("faults.xls", u"c_priority"_s);
  // Without the bad cell the four listed rows give 中 for an empty cell.
  page->SetCells(3, 5, u"低低低"_s);
  page->SetCells(3, 2, u"高高"_s);
  ASSERT_TRUE(page->TransferToModel()) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(model->Bans().Get(u"初一1"_s)->Priority.n, 2);
  EXPECT_EQ(model->Bans().Get(u"初一2"_s)->Priority.n, 0);
  EXPECT_EQ(model->Bans().Get(u"初二2"_s)->Priority.n, -3);

  // A sheet with names only reorders and marks, and leaves the rest as it was.
  MakePlanned();
  auto *names = Load<TNTKGrid班级设置>("faults.xls", u"c_priority"_s);
  names->SetCells(3, 1, u"x"_s);
  names->SetCells(1, 2, u"初二2"_s);
  names->SetCells(1, 3, u"初一2"_s);
  for (int r = 4; r <= 5; ++r) names->SetCells(1, r, QString());
  names->SetCells(3, 5, QString());
  ASSERT_TRUE(names->TransferToModel()) << notes.Texts().join(u" | ").toStdString();
  EXPECT_EQ(Names(model->Bans()), (QStringList{u"初二2"_s, u"初一2"_s, u"初二1"_s, u"初一1"_s}));
  for (const TNTKBan *b : model->Bans()) {
    EXPECT_EQ(b->Priority.n, 0) << b->Name.toStdString();
    EXPECT_EQ(b->Attached, b->Name.endsWith(u'2')) << b->Name.toStdString();
  }
}

}  // namespace
}  // namespace ntk_page_test
