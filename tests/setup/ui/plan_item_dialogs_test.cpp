// The plan item dialogs: the per-week count in one- and two-week cycles, the whole
// number, and the exclusive subject dialog's candidates, refusals and strength.
#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "engine/exclusions/cmx.h"
#include "model/elem.h"
#include "setup/ui/plan_item_dialogs.h"
#include "tests/setup/ui/editor_fixture.h"

namespace editor_test {

using plan_item_dialogs = TEditorTest;

TEST_F(plan_item_dialogs, PerWeekCountShowsOneEditOrTheTwoWeeks) {
  TfmWInt one(nullptr, u"t"_s, TWTASInt::Create(1, {4}));
  ASSERT_TRUE(ShowActive(&one));
  EXPECT_TRUE(one.ed->isVisible());
  EXPECT_FALSE(one.ed单->isVisible());
  EXPECT_EQ(one.ed->value(), 4);

  TWTASInt two = TWTASInt::Create(2, {1, 1});
  DriveModal([&] { EXPECT_TRUE(EditWTASInt(nullptr, u"t"_s, two)); }, [](QDialog *d) {
    EXPECT_FALSE(Child<QSpinBox>(d, u"ed"_s)->isVisible());
    Child<QSpinBox>(d, u"ed单"_s)->setValue(3);
    Child<QSpinBox>(d, u"ed双"_s)->setValue(2);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  });
  EXPECT_EQ(two.Total, 5);
  EXPECT_EQ(two.Seprs[0], 3);
  EXPECT_EQ(two.Seprs[1], 2);

  int n = 0;
  DriveModal([&] { EXPECT_TRUE(EditInt(nullptr, QString(), 1, n, 31)); }, [](QDialog *d) {
    EXPECT_EQ(Child<QSpinBox>(d, u"ed"_s)->value(), 1);  // 0 is below the range
    Child<QSpinBox>(d, u"ed"_s)->setValue(40);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  });
  EXPECT_EQ(n, 31);
  DriveModal([&] { EXPECT_FALSE(EditInt(nullptr, QString(), 1, n, 31)); }, [](QDialog *d) { d->reject(); });
}

TEST_F(plan_item_dialogs, ExclusiveSubjectCandidatesAndStrength) {
  TBan *ban = School.Bans[0];
  TCourse *chinese = School.Course(u"语文"_s);
  TfmCmxAdd f(nullptr, ban, chinese);
  QStringList names;
  for (TCourse *c : f.F候选科目) names.append(c->Name());
  EXPECT_EQ(names, (QStringList{u"数学"_s, u"英语"_s, u"物理"_s, u"体育"_s}));

  TCmx *cmx = nullptr;
  TCourse *other = nullptr;
  DriveModal([&] { EXPECT_TRUE(ShowCmxAdd(nullptr, ban, chinese, cmx, other)); }, [](QDialog *d) {
    auto *box = Child<QComboBox>(d, u"edCourse"_s);
    box->setCurrentIndex(box->findText(u"英语"_s));
    Child<QRadioButton>(d, u"rd1"_s)->setChecked(true);
    Child<QCheckBox>(d, u"ckR"_s)->setChecked(false);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  });
  ASSERT_NE(cmx, nullptr);
  EXPECT_EQ(other, School.Course(u"英语"_s));
  EXPECT_EQ(cmx->GetKindCode(), 1);
  EXPECT_EQ(cmx->FRG.Level, EType::Y);

  // With every other subject already exclusive the list is empty and OK refuses.
  for (const QString &n : {u"数学"_s, u"物理"_s, u"体育"_s}) {
    TCmx *c = nullptr;
    ban->MNT_CourseCmxAdd(chinese, School.Course(n), 3, EType::R, c);
  }
  DriveModal([&] { EXPECT_FALSE(ShowCmxAdd(nullptr, ban, chinese, cmx, other)); }, [this](QDialog *d) {
    EXPECT_EQ(Child<QComboBox>(d, u"edCourse"_s)->count(), 0);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
    EXPECT_EQ(Notes.Notices.back().Text, u"请正确选择互斥科目!"_s);
    QTest::mouseClick(Child<QPushButton>(d, u"btnCancel"_s), Qt::LeftButton);
  });
}

// 英语 not right before 语文 is filed under 语文 only, so 英语's list still offers 语文:
// a half-day pair of the two is refused with why and what to do, and the dialog stays
// open for the manner it can make.
TEST_F(plan_item_dialogs, ExclusiveSubjectMannerThePairCannotTakeIsRefused) {
  TBan *ban = School.Bans[0];
  TCourse *chinese = School.Course(u"语文"_s), *english = School.Course(u"英语"_s);
  TCmx *first = nullptr;
  ban->MNT_CourseCmxAdd(chinese, english, 1, EType::R, first);
  TCmx *cmx = nullptr;
  TCourse *other = nullptr;
  DriveModal([&] { EXPECT_TRUE(ShowCmxAdd(nullptr, ban, english, cmx, other)); }, [this](QDialog *d) {
    auto *box = Child<QComboBox>(d, u"edCourse"_s);
    box->setCurrentIndex(box->findText(u"语文"_s));
    Child<QRadioButton>(d, u"rd2"_s)->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
    ASSERT_FALSE(Notes.Notices.empty());
    EXPECT_EQ(Notes.Notices.back().Kind, TNotifyKind::Error);
    EXPECT_TRUE(Notes.Notices.back().Text.startsWith(
        u"“语文”一行已设有互斥科目“英语”（不排前一节），两科之间不能再设为不排同半天！"_s))
        << Notes.Notices.back().Text.toStdString();
    EXPECT_TRUE(d->isVisible());
    Child<QRadioButton>(d, u"rd1"_s)->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  });
  ASSERT_NE(cmx, nullptr);
  EXPECT_EQ(other, chinese);
  EXPECT_EQ(cmx->GetKindCode(), 1);
  EXPECT_EQ(GInst->FCmxs, (std::vector<TCmx *>{first, cmx}));
}

}  // namespace editor_test
