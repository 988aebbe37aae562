// The combination link dialog on the small school (classes 1 and 2 take 体育 together):
// laying lessons out column by column, removing columns, the refusals of "确定", and
// showing an existing combination.
#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include "engine/placement/xpatt.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/inst.h"
#include "requirements/vm_blocks.h"
#include "requirements/xpatt_link.h"
#include "shell/ui_helpers.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/requirements/dialog_test_support.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;
using requirement_dialogs_test::MenuItem;

namespace xpatt_link_test {

// Expected cell backgrounds: silver for an empty cell in a column that has a class, grey for a
// cell in a column still without one, and sky for a cell that shows an item.
const QColor KSilver = TColorToQColor(0xC0C0C0);
const QColor KGrey = TColorToQColor(0x808080);
const QColor KSky = TColorToQColor(0xF0CAA6);

class XPattLink : public ::testing::Test {
protected:
  void SetUp() override {
    School = BuildSmallSchool(1, false);
    Form = TFMXPatt::CreateAsNew(nullptr, QType::正);
    ASSERT_TRUE(ShowActive(Form.get()));
  }
  TVMBox &Box() { return *Form->FVMBox; }
  // Column captions from left to right, including the last column, which has no class yet and
  // shows the prompt text instead of a class name.
  QStringList Heads() {
    QStringList r;
    for (TVMHead *h : Box().FArrayVMHeads) r.append(h->FText);
    return r;
  }
  // The head menu on column k, as a click opens it; the item is triggered when given.
  QAction *HeadItem(int k, const QString &text) {
    QTest::mousePress(Box().VMHead(k), Qt::LeftButton);
    QAction *a = MenuItem(Form->pmHead, text);
    // The menu is only hidden, so the action stays valid: callers can still read its enabled state
    // or trigger it afterwards.
    Form->pmHead->hide();
    return a;
  }
  // An ASSERT in a helper returns from the helper alone. If the item is absent or disabled, the
  // failure is recorded but the calling test goes on without the class set.
  void SetClass(int k, const QString &ban) {
    QAction *a = HeadItem(k, u"设置为:"_s + ban);
    ASSERT_TRUE(a && a->isEnabled()) << ban.toStdString();
    a->trigger();
  }
  QAction *CellItem(int row, int k, int w, const QString &text) {
    QTest::mousePress(Box().VMCell(row, k, w), Qt::RightButton);
    // A null result means the menu did not open at all, unlike an item that is present but
    // disabled. The tests tell the two apart: a column without a class must give null.
    if (!Form->pmCell->isVisible()) return nullptr;
    QAction *a = MenuItem(Form->pmCell, text);
    Form->pmCell->hide();
    return a;
  }
  void SetSubject(int row, int k, const QString &course) {
    QAction *a = CellItem(row, k, 0, course);
    ASSERT_TRUE(a && a->isEnabled()) << course.toStdString();
    a->trigger();
  }
  // The class index is zero-based, so Unit(1, ...) belongs to 高一2班, and the week is fixed at 0.
  // Tests compare the returned pointers, which needs GetItem to give one object per item, week and
  // row.
  PElean Unit(int ban, const QString &course, int row) { return TElean::GetItem(School.Elem(ban, course), 0, row); }

  // Members are destroyed in reverse order, so the dialog goes first, while the school, the
  // notifier and the task it works with still exist.
  TFixtureTask Task;
  TCapturingNotifier Notes;
  TSmallSchool School;
  std::unique_ptr<TFMXPatt> Form;
};

TEST_F(XPattLink, ANewDialogHasOneEmptyColumnWithoutACellMenu) {
  EXPECT_EQ(Heads(), QStringList{u"╋设置班级"_s});
  ASSERT_EQ(Box().RowCount(), 4);
  for (int r = 0; r < 4; ++r) EXPECT_EQ(Box().VMCell(r, 0, 0)->FGroundColor, KGrey);
  EXPECT_EQ(CellItem(0, 0, 0, u"清除"_s), nullptr);
  EXPECT_FALSE(HeadItem(0, u"清除"_s)->isEnabled());
  EXPECT_TRUE(Form->btnOK->isVisible() && Form->BtnCancel->isVisible());
  EXPECT_FALSE(Form->btnClose->isVisible());

  // Giving the open column a class puts a new open column to its right. With n classes set, they
  // fill columns 0 to n-1 and column n is the open one.
  SetClass(0, u"高一2班"_s);
  EXPECT_EQ(Heads(), (QStringList{u"高一2班"_s, u"╋设置班级"_s}));
  EXPECT_EQ(Box().VMCell(0, 0, 0)->FGroundColor, KSilver);
  EXPECT_EQ(Box().VMCell(0, 1, 0)->FGroundColor, KGrey);
  // A class cannot appear twice; a head with a class offers only "清除".
  EXPECT_FALSE(HeadItem(1, u"设置为:高一2班"_s)->isEnabled());
  EXPECT_TRUE(HeadItem(1, u"设置为:高一1班"_s)->isEnabled());
  EXPECT_FALSE(HeadItem(0, u"设置为:高一1班"_s)->isEnabled());
  EXPECT_TRUE(HeadItem(0, u"清除"_s)->isEnabled());
  // Only the class's subjects are offered.
  EXPECT_TRUE(CellItem(0, 0, 0, u"体育"_s)->isEnabled());
  EXPECT_FALSE(CellItem(0, 0, 0, u"音乐"_s)->isEnabled());
  EXPECT_FALSE(CellItem(0, 0, 0, u"清除"_s)->isEnabled());
}

TEST_F(XPattLink, ACombinedItemFillsEveryClassColumnAsOneUnit) {
  SetClass(0, u"高一1班"_s);
  SetClass(1, u"高一2班"_s);
  SetSubject(2, 0, u"体育"_s);
  EXPECT_EQ(Box().VMCell(2, 0, 0)->FText, u"体育"_s);
  EXPECT_EQ(Box().VMCell(2, 1, 0)->FText, u"体育"_s);
  EXPECT_EQ(Box().VMCell(2, 1, 0)->FGroundColor, KSky);
  // Two cells are filled but only one unit is stored, because both show the same shared item. This
  // is why clearing either cell has to empty the other as well.
  ASSERT_EQ(Form->FEleans.size(), 1u);
  EXPECT_EQ(Form->FEleans[0], TElean::GetItem(School.Combined, 0, 2));
  // A cell that shows an item offers only "清除".
  EXPECT_TRUE(CellItem(2, 1, 0, u"清除"_s)->isEnabled());
  EXPECT_FALSE(CellItem(2, 1, 0, u"体育"_s)->isEnabled());

  // Clearing the other class's cell empties both.
  CellItem(2, 1, 0, u"清除"_s)->trigger();
  EXPECT_TRUE(Form->FEleans.empty());
  EXPECT_EQ(Box().VMCell(2, 0, 0)->FElem, nullptr);
  EXPECT_EQ(Box().VMCell(2, 0, 0)->FGroundColor, KSilver);
  // And the "×" of a cell does the same.
  SetSubject(1, 1, u"体育"_s);
  ASSERT_NE(Box().VMCell(1, 0, 0)->FBtnX, nullptr);
  QTest::mouseClick(Box().VMCell(1, 0, 0)->FBtnX, Qt::LeftButton);
  EXPECT_TRUE(Form->FEleans.empty());
  EXPECT_EQ(Box().VMCell(1, 1, 0)->FElem, nullptr);
}

TEST_F(XPattLink, ACombinedItemAddsTheColumnsOfItsOtherClasses) {
  SetClass(0, u"高一2班"_s);
  SetSubject(0, 0, u"体育"_s);
  // The missing class is inserted just before the open column. Columns keep the order in which
  // they were added, so 高一1班 stands second here rather than being sorted to the front.
  EXPECT_EQ(Heads(), (QStringList{u"高一2班"_s, u"高一1班"_s, u"╋设置班级"_s}));
  EXPECT_EQ(Box().VMCell(0, 1, 0)->FText, u"体育"_s);
  EXPECT_EQ(Form->FEleans.size(), 1u);
  // A class that already has a lesson at that place refuses another one there.
  SetSubject(1, 1, u"语文"_s);
  SetSubject(1, 0, u"数学"_s);
  QAction *pe = CellItem(1, 0, 0, u"体育"_s);
  ASSERT_NE(pe, nullptr);
  EXPECT_FALSE(pe->isEnabled());  // the cell is taken
  Box().VMCell(1, 0, 0)->FVMBox->ClearCell(Box().VMCell(1, 0, 0));
  // Three units existed before the clearing: the shared one in row 0 and one for each class in row
  // 1. Removing 数学 leaves two.
  ASSERT_EQ(Form->FEleans.size(), 2u);
  // The cell of class 2 is free again, so the item is enabled, and the clash shows up only on
  // triggering. The shared lesson also needs row 1 of class 1, which 语文 holds, so it is refused as
  // a whole and neither column changes.
  CellItem(1, 0, 0, u"体育"_s)->trigger();
  EXPECT_EQ(Notes.Single().Text, u"高一1班在此已有课程，请先清除！"_s);
  EXPECT_EQ(Box().VMCell(1, 1, 0)->FText, u"语文"_s);
  EXPECT_EQ(Box().VMCell(1, 0, 0)->FElem, nullptr);
  EXPECT_EQ(Form->FEleans.size(), 2u);
}

TEST_F(XPattLink, RemovingAColumnShiftsTheOthersAndWithdrawsItsUnits) {
  SetClass(0, u"高一1班"_s);
  SetClass(1, u"高一2班"_s);
  SetClass(2, u"高一3班"_s);
  SetSubject(0, 0, u"语文"_s);
  SetSubject(1, 0, u"体育"_s);  // also in class 2's column
  SetSubject(0, 1, u"数学"_s);
  SetSubject(2, 2, u"音乐"_s);
  // Five cells are filled but there are four units, since 体育 covers a cell in each of the first
  // two columns.
  ASSERT_EQ(Form->FEleans.size(), 4u);

  HeadItem(0, u"清除"_s)->trigger();
  EXPECT_EQ(Heads(), (QStringList{u"高一2班"_s, u"高一3班"_s, u"╋设置班级"_s}));
  EXPECT_EQ(Box().VMCell(0, 0, 0)->FText, u"数学"_s);
  EXPECT_EQ(Box().VMCell(1, 0, 0)->FElem, nullptr);  // the combined lesson left with class 1
  EXPECT_EQ(Box().VMCell(2, 1, 0)->FText, u"音乐"_s);
  EXPECT_EQ(Box().VMCell(0, 2, 0)->FGroundColor, KGrey);
  // Removing class 1 withdraws 语文 and the shared 体育, so 4 - 2 = 2 units remain. The comparison is
  // of whole vectors, so the survivors must also keep the order in which they were chosen.
  EXPECT_EQ(Form->FEleans, (std::vector<PElean>{Unit(1, u"数学"_s, 0), Unit(2, u"音乐"_s, 2)}));
  // A subject chosen afterwards for class 3 lands in its new column.
  SetSubject(3, 1, u"美术"_s);
  EXPECT_EQ(Box().VMCell(3, 1, 0)->FText, u"美术"_s);
  // The lookup by class must follow the shift from column 2 to column 1; a stale index would put
  // later lessons into the wrong column.
  EXPECT_EQ(Box().ColumnOf(School.Bans[2]), Box().VMHead(1));
  // The head's "×" removes the column too.
  QTest::mouseClick(Box().VMHead(1)->FBtnX, Qt::LeftButton);
  EXPECT_EQ(Heads(), (QStringList{u"高一2班"_s, u"╋设置班级"_s}));
  EXPECT_EQ(Form->FEleans, (std::vector<PElean>{Unit(1, u"数学"_s, 0)}));
}

TEST_F(XPattLink, OKRefusesAnEmptyOrRepeatedDefinitionAndCreatesWithNoCopies) {
  // Counts are taken relative to this value, so the test does not depend on how many combinations
  // the school starts with.
  const size_t before = GInst->FXPatts.size();
  QTest::mouseClick(Form->btnOK, Qt::LeftButton);
  EXPECT_TRUE(Form->isVisible());
  EXPECT_EQ(Notes.Single().Caption, u"提示"_s);
  EXPECT_EQ(GInst->FXPatts.size(), before);
  // Cleared so that the check for no notices below concerns only the accepted definition.
  Notes.Clear();

  SetClass(0, u"高一1班"_s);
  SetSubject(0, 0, u"语文"_s);
  SetSubject(1, 0, u"数学"_s);
  QTest::mouseClick(Form->btnOK, Qt::LeftButton);
  EXPECT_FALSE(Form->isVisible());
  EXPECT_TRUE(Notes.Notices.empty());
  ASSERT_NE(Form->FPatt, nullptr);
  EXPECT_EQ(GInst->FXPatts.size(), before + 1);
  EXPECT_TRUE(Form->FPatt->FParkets.empty());

  // The same lessons again.
  TPatt *made = nullptr;
  // ShowPattNew does not return until its dialog closes, so the second function works on the open
  // dialog. The fixture's helpers act on Form, hence the direct calls to SetHeadObject and PutElem
  // here.
  DriveModal([&] { EXPECT_FALSE(ShowPattNew(nullptr, QType::正, made)); },
             [&](QDialog *d) {
               auto *f = static_cast<TFMXPatt *>(d);
               f->FVMBox->SetHeadObject(f->FVMBox->VMHead(0), School.Bans[0]);
               QString why;
               ASSERT_TRUE(f->FVMBox->PutElem(f->FVMBox->VMCell(0, 0, 0), School.Elem(0, u"语文"_s), why));
               ASSERT_TRUE(f->FVMBox->PutElem(f->FVMBox->VMCell(1, 0, 0), School.Elem(0, u"数学"_s), why));
               QTest::mouseClick(f->btnOK, Qt::LeftButton);
               EXPECT_TRUE(f->isVisible());
               EXPECT_EQ(Notes.Single().Text, u"与其它组合关联课的定义重复！"_s);
               // The refusal leaves the dialog open, so Escape is what ends the modal call.
               // ShowPattNew then returns false and leaves the out pointer null.
               QTest::keyClick(f, Qt::Key_Escape);
             });
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(GInst->FXPatts.size(), before + 1);
}

TEST_F(XPattLink, BrowseShowsTheCombinationReadOnly) {
  TError2 err;
  TPatt *x = nullptr;
  ASSERT_TRUE(TPatt::MNT_XPattNew(QType::正, {Unit(2, u"音乐"_s, 0), TElean::GetItem(School.Combined, 0, 1)}, err, x, 0))
      << err.Text().toStdString();
  Form.reset();
  std::unique_ptr<TFMXPatt> f = TFMXPatt::CreateAsBrowse(nullptr, x);
  ASSERT_TRUE(ShowActive(f.get()));
  QStringList heads;
  for (TVMHead *h : f->FVMBox->FArrayVMHeads) heads.append(h->FText);
  // Columns follow the order of the units: class 3 comes from the first one, then classes 1 and 2
  // from the shared one. The open column is still drawn even though nothing can be added.
  EXPECT_EQ(heads, (QStringList{u"高一3班"_s, u"高一1班"_s, u"高一2班"_s, u"╋设置班级"_s}));
  EXPECT_EQ(f->FVMBox->VMCell(0, 0, 0)->FText, u"音乐"_s);
  EXPECT_EQ(f->FVMBox->VMCell(1, 1, 0)->FText, u"体育"_s);
  EXPECT_EQ(f->FVMBox->VMCell(1, 2, 0)->FText, u"体育"_s);
  EXPECT_FALSE(f->plView->isEnabled());
  EXPECT_TRUE(f->btnClose->isVisible());
  EXPECT_FALSE(f->btnOK->isVisible() || f->BtnCancel->isVisible());
  // Nothing in the grid reacts.
  QTest::mousePress(f->FVMBox->VMHead(0), Qt::LeftButton);
  EXPECT_FALSE(f->pmHead->isVisible());
  QTest::mouseClick(f->btnClose, Qt::LeftButton);
  EXPECT_FALSE(f->isVisible());
  EXPECT_EQ(x->FEleans.size(), 2u);
}

TEST_F(XPattLink, ATwoWeekCycleSplitsEachColumn) {
  // The fixture's dialog was built for a one-week school, so it is dropped before the two-week one
  // replaces it.
  Form.reset();
  TFixtureTask two;
  const TSmallSchool s = BuildSmallSchool(2, false);
  std::unique_ptr<TFMXPatt> f = TFMXPatt::CreateAsNew(nullptr, QType::正);
  ASSERT_EQ(f->FVMBox->WeekCount(), 2);
  f->FVMBox->SetHeadObject(f->FVMBox->VMHead(0), s.Bans[0]);
  QString why;
  ASSERT_TRUE(f->FVMBox->PutElem(f->FVMBox->VMCell(0, 0, 1), s.Elem(0, u"语文"_s), why));
  // The argument orders differ: VMCell takes row, column, week, while GetItem takes item, week,
  // row. Cell (0, 0, 1) is therefore week 1, row 0.
  EXPECT_EQ(f->FEleans, (std::vector<PElean>{TElean::GetItem(s.Elem(0, u"语文"_s), 1, 0)}));
  EXPECT_LT(f->FVMBox->VMCell(0, 0, 0)->x(), f->FVMBox->VMCell(0, 0, 1)->x());
  // The second column starts after two week cells of 61 pixels and 1 more pixel, at x = 123.
  EXPECT_EQ(f->FVMBox->VMHead(1)->x(), 2 * 61 + 1);
}

}  // namespace xpatt_link_test
