/*
 * Drives the pre-arrangement dialog with mouse presses, menu actions and direct calls, then checks
 * the grids in the model, the shown pixels and menu entries, and the text from Document(). The
 * fixture builds a small school and a group holding its first and third classes, and the tests
 * open the dialog on a class, the group or a teacher. Equal Document() texts around a step mean
 * that it wrote nothing, so each snapshot has to be taken just before that step. Grid indices are
 * week, day and period, counted from zero.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>

#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/groups.h"
#include "model/teacher.h"
#include "requirements/prearrange_dialog.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/requirements/dialog_test_support.h"
#include "tests/ui_support/capturing_notifier.h"

using namespace Qt::StringLiterals;

namespace prearrange_test {

using namespace requirement_dialogs_test;

// The leading FF is the alpha byte. QColor::rgb() returns an opaque value, so a comparison without
// it would fail even for the right colour.
constexpr QRgb KHavingRgb = 0xFF91B3D9;  // 0xD9B391 as red, green, blue

class PreArrange : public ::testing::Test {
protected:
  // Weeks() is virtual and is called here rather than in a constructor, so a derived fixture's
  // override decides how many weeks the school has. The second class stays out of the group, which
  // lets the exception picker's list show that it offers members only.
  void SetUp() override {
    School = BuildSmallSchool(Weeks(), false);
    实验班 = TBanGroup::MNT_GKCustomNew(u"实验班"_s);
    实验班->MNT_GKCustomAddMember(School.Bans[0]);
    实验班->MNT_GKCustomAddMember(School.Bans[2]);
  }
  virtual int Weeks() const { return 2; }

  // The caller owns the dialog. The master is set before show(), and the pending events run so
  // that the board is laid out before a test reads cell rectangles or clicks on them.
  std::unique_ptr<TFM预排表> Open(TBTDIM bt, const TCBTRObj &master) {
    auto dlg = std::make_unique<TFM预排表>(nullptr, bt);
    dlg->SetMaster(master);
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }
  // Presses the left button on the cell, which opens its menu.
  static void OpenMenu(TFM预排表 &dlg, int d, int h, TWeekKind wk = TWeekKind::wkO) {
    TPicDHour *cell = dlg.Board().Cell(d, h, wk);
    // A fatal assertion leaves only this helper, not the test that called it.
    ASSERT_NE(cell, nullptr);
    QTest::mousePress(&dlg.Board(), Qt::LeftButton, {}, cell->Rect.center());
    QTest::mouseRelease(&dlg.Board(), Qt::LeftButton, {}, cell->Rect.center());
    ASSERT_TRUE(dlg.pm->isVisible());
  }
  static QStringList DynamicTexts(const TFM预排表 &dlg) {
    QStringList r;
    for (QAction *a : dlg.PopupDynamicMIs()) r.append(a->text());
    return r;
  }
  TTeacher *张老师() const { return School.Teachers[0]; }
  TCourse *语文() const { return School.Course(u"语文"_s); }
  TRG预排表 &Grid1() const { return School.Bans[0]->RG个设预排表(); }
  // Reads the first class's grid only; a test on another class has to call CheckWDH itself.
  const TWDHValue &At(int w, int d, int h) const {
    const TWDHValue *v = nullptr;
    Grid1().CheckWDH(w, d, h, v);
    return *v;
  }

  // Declared first, so the task is constructed before the notifier and the school and destroyed
  // after them.
  TFixtureTask Task;
  TCapturingNotifier Notes;
  TSmallSchool School;
  TBanGroup *实验班 = nullptr;
};

TEST_F(PreArrange, AWholeCellShowsDifferingWeeksSideBySideAndWritesOnlyTheWeekThatDiffers) {
  ASSERT_EQ(张老师()->Name(), u"张老师"_s);
  // Only week 0 is filled, so the weeks differ and ContentGet returns two entries: the left half
  // is coloured and the right half is white.
  Grid1().WDHSet(0, 1, 1, {张老师()}, 语文());
  auto dlg = Open(TDim::班, School.Bans[0]);
  TPicDHour *cell = dlg->Board().Cell(1, 1);
  ASSERT_NE(cell, nullptr);
  ASSERT_EQ(dlg->ContentGet(*cell).size(), 2u);
  const std::array<TLeftWidth, 2> halves = dlg->Board().W01LeftWidths(*cell);
  const QPoint odd = cell->Rect.topLeft() + QPoint(halves[0].Left + 3, 3);
  // The last column of the half is Left + Width - 1, so -4 lands three columns in from it,
  // mirroring the +3 at the left edge.
  const QPoint even = cell->Rect.topLeft() + QPoint(halves[1].Left + halves[1].Width - 4, 3);
  EXPECT_EQ(PixelAt(dlg->Board(), odd).rgb(), KHavingRgb);
  EXPECT_EQ(PixelAt(dlg->Board(), even), QColor(Qt::white));

  dlg->Set操作内容(TFM预排表::T操作内容::科目和任课对象);
  OpenMenu(*dlg, 1, 1);
  EXPECT_TRUE(DynamicTexts(*dlg).contains(u"语文 张老师"_s));
  // Taken with the menu already open, so the difference found below comes from the triggered item.
  const std::string before = Document();
  for (QAction *a : dlg->PopupDynamicMIs())
    if (a->text() == u"语文 张老师"_s) a->trigger();
  dlg->pm->close();
  EXPECT_TRUE(At(1, 1, 1).CheckSameTo(语文(), {张老师()}));
  EXPECT_TRUE(At(0, 1, 1).CheckSameTo(语文(), {张老师()}));
  EXPECT_NE(Document(), before);
  // Both weeks now hold the same subject and teacher, and equal weeks collapse into one entry.
  EXPECT_EQ(dlg->ContentGet(*cell).size(), 1u);
  dlg->Board().repaint();
  EXPECT_EQ(PixelAt(dlg->Board(), even).rgb(), KHavingRgb);
  // The same item again writes nothing.
  const std::string after = Document();
  dlg->SetCourseObjs(*cell, 语文(), {张老师()});
  EXPECT_EQ(Document(), after);
}

TEST_F(PreArrange, ClearingTheSubjectOnTheEvenHalfLeavesTheOddWeek) {
  Grid1().WDHSet(0, 2, 3, {张老师()}, 语文());
  Grid1().WDHSet(1, 2, 3, {张老师()}, 语文());
  auto dlg = Open(TDim::班, School.Bans[0]);
  OpenMenu(*dlg, 2, 3);
  EXPECT_FALSE(dlg->mi单双周合并->isEnabled());
  EXPECT_TRUE(dlg->mi单双周拆分->isEnabled());
  EXPECT_FALSE(dlg->mi设置例外->isVisible());
  dlg->mi单双周拆分->trigger();
  dlg->pm->close();
  // After a split the whole-cell lookup finds nothing and each half is found by its week kind.
  // Cells are therefore looked up anew after every split or merge.
  ASSERT_EQ(dlg->Board().Cell(2, 3), nullptr);
  ASSERT_NE(dlg->Board().Cell(2, 3, TWeekKind::wk双), nullptr);
  const std::string split = Document();
  OpenMenu(*dlg, 2, 3, TWeekKind::wk双);
  EXPECT_TRUE(dlg->mi单双周合并->isEnabled());
  EXPECT_FALSE(dlg->mi单双周拆分->isEnabled());
  EXPECT_EQ(Document(), split);  // splitting changes only the view
  dlg->mi清除->trigger();
  dlg->pm->close();
  // The even half stands for week index 1. The dialog still has the content it opened with, under
  // which clearing removes the subject and leaves the teacher.
  EXPECT_EQ(At(1, 2, 3).Course, nullptr);
  EXPECT_EQ(At(1, 2, 3).Obj, std::vector<TObjectRef>{张老师()});
  EXPECT_TRUE(At(0, 2, 3).CheckSameTo(语文(), {张老师()}));
  // The odd half shows only the odd week; merged again, the cell shows both.
  EXPECT_EQ(dlg->ContentGet(*dlg->Board().Cell(2, 3, TWeekKind::wk单)).size(), 1u);
  OpenMenu(*dlg, 2, 3, TWeekKind::wk单);
  dlg->mi单双周合并->trigger();
  dlg->pm->close();
  ASSERT_NE(dlg->Board().Cell(2, 3), nullptr);
  // Week 0 has subject and teacher, week 1 the teacher alone, so the merged cell again has two
  // entries.
  EXPECT_EQ(dlg->ContentGet(*dlg->Board().Cell(2, 3)).size(), 2u);
  // Counterparts cleared with their content; the subject content clears a whole cell's weeks.
  dlg->Set操作内容(TFM预排表::T操作内容::任课对象);
  dlg->Clear(*dlg->Board().Cell(2, 3));
  // Clearing the counterparts of the merged cell reaches both weeks: week 1 had only its teacher
  // left and becomes empty, while week 0 keeps its subject.
  EXPECT_FALSE(At(1, 2, 3).Having());
  EXPECT_TRUE(At(0, 2, 3).HavingCourse());
  EXPECT_FALSE(At(0, 2, 3).HavingObj());
}

TEST_F(PreArrange, GroupExceptionsAreSetPerWeekAndRefusedWhereTheWeeksDiffer) {
  auto dlg = Open(TDim::班, 实验班);
  EXPECT_EQ(dlg->组个(), T组个::组);
  TRG预排例外表 &ex = *实验班->FRG组设预排例外表;
  // An exception in week 0 alone makes the two weeks' lists differ, which is the state Set例外 must
  // refuse.
  ex.WDHAddObj(0, 2, 2, School.Bans[0]);
  TPicDHour *cell = dlg->Board().Cell(2, 2);
  ASSERT_EQ(dlg->ContentGet(*cell).size(), 2u);
  // A modal picker here would be a fault: close it and fail.
  QTimer::singleShot(0, [] {
    if (QWidget *w = QApplication::activeModalWidget()) {
      ADD_FAILURE() << "a picker opened";
      static_cast<QDialog *>(w)->reject();
    }
  });
  dlg->Set例外(*cell);
  EXPECT_EQ(Notes.Single().Text, u"当前单双周例外项不一致，请先拆分单双周，然后分别查看设置！"_s);
  // Lets the guard timer run now. Left pending, it would fire inside the picker opened next and
  // report that one as a fault.
  QApplication::processEvents();

  // This cell has no exceptions in either week, so the weeks agree and the picker may open.
  TPicDHour *other = dlg->Board().Cell(0, 0);
  WithModal([&] { dlg->Set例外(*other); },
            [](QDialog *picker) {
              auto *lv = Child<QListWidget>(picker, u"lv"_s);
              EXPECT_EQ(Rows(lv), (QStringList{u"高一1班"_s, u"高一3班"_s}));
              Tick(lv, u"高一3班"_s);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
            });
  // One list per week; ticking a class on a whole cell stores it in both.
  const std::vector<std::vector<TObjectRef>> lists = ex.GetDHWAArray(0, 0);
  EXPECT_EQ(lists[0], std::vector<TObjectRef>{School.Bans[2]});
  EXPECT_EQ(lists[1], std::vector<TObjectRef>{School.Bans[2]});
  dlg->Clear例外(*other);
  EXPECT_TRUE(ex.GetDHWAArray(0, 0)[1].empty());

  // A group sets subjects only: the counterparts content adds nothing and clears nothing.
  实验班->FRG组设预排表->WDHSetCourse(0, 4, 4, 语文());
  dlg->Set操作内容(TFM预排表::T操作内容::任课对象);
  OpenMenu(*dlg, 4, 4);
  EXPECT_TRUE(dlg->PopupDynamicMIs().empty());
  EXPECT_TRUE(dlg->mi设置例外->isVisible());
  const std::string before = Document();
  dlg->mi清除->trigger();
  dlg->pm->close();
  EXPECT_EQ(Document(), before);
  dlg->Set操作内容(TFM预排表::T操作内容::科目);
  OpenMenu(*dlg, 4, 4);
  // With the subject content a group is offered as many items as the task has courses.
  EXPECT_EQ(static_cast<size_t>(DynamicTexts(*dlg).size()), Task.Inst().FCourses.size());
  dlg->pm->close();
}

TEST_F(PreArrange, EachOpeningOfTheMenuHasOnlyItsOwnAddedItems) {
  auto dlg = Open(TDim::班, School.Bans[2]);
  OpenMenu(*dlg, 0, 0);
  const QStringList first = DynamicTexts(*dlg);
  // Counts the fixed and the added items together, so leftovers from the first opening would raise
  // the total at the second.
  const qsizetype all = dlg->pm->actions().size();
  dlg->pm->close();
  OpenMenu(*dlg, 3, 4);
  EXPECT_EQ(DynamicTexts(*dlg), first);
  EXPECT_EQ(dlg->pm->actions().size(), all);
  // The class's own subjects, in task order.
  EXPECT_TRUE(first.contains(u"音乐"_s));
  EXPECT_FALSE(first.contains(u"不存在"_s));
  for (QAction *a : dlg->PopupDynamicMIs())
    if (a->text() == u"音乐"_s) a->trigger();
  dlg->pm->close();
  const TWDHValue *v = nullptr;
  // Week 1 is read because a choice on a whole cell has to reach the second week too.
  School.Bans[2]->RG个设预排表().CheckWDH(1, 3, 4, v);
  EXPECT_EQ(v->Course, School.Course(u"音乐"_s));
}

TEST_F(PreArrange, TeachersListTheirClassSets) {
  auto dlg = Open(TDim::师, 张老师());
  EXPECT_EQ(dlg->lbTopic->text(), u"教师指定时间预排课"_s);
  EXPECT_EQ(dlg->rd操作内容s[1]->text(), u"任课班级"_s);
  dlg->Set操作内容(TFM预排表::T操作内容::任课对象);
  OpenMenu(*dlg, 0, 1);
  EXPECT_EQ(DynamicTexts(*dlg), (QStringList{u"高一1班"_s, u"高一2班"_s, u"高一3班"_s}));
  dlg->pm->close();
}

TEST_F(PreArrange, OpeningAndClosingLeavesTheTaskAsItWas) {
  const std::string before = Document();
  DriveModal([&] { ShowPreArrangeDialog(nullptr, TDim::班); },
             [&](QDialog *d) {
               auto *dlg = dynamic_cast<TFM预排表 *>(d);
               ASSERT_NE(dlg, nullptr);
               EXPECT_EQ(TFM预排表::Current(), dlg);
               EXPECT_EQ(dlg->lbTopic->text(), u"班级指定时间预排课"_s);
               // No master is passed in, so the dialog starts on the first of its candidates.
               EXPECT_EQ(dlg->MasterObject(), dlg->MasterObjects().front());
               QTest::mouseClick(dlg->btnClose, Qt::LeftButton);
             });
  EXPECT_EQ(TFM预排表::Current(), nullptr);
  EXPECT_EQ(Document(), before);
}

// Runs the same fixture with a single week, where there is no second week to split off or merge
// with.
class PreArrangeOneWeek : public PreArrange {
protected:
  int Weeks() const override { return 1; }
};

TEST_F(PreArrangeOneWeek, CellsAreWholeAndNeverSplit) {
  auto dlg = Open(TDim::班, School.Bans[0]);
  OpenMenu(*dlg, 1, 1);
  EXPECT_FALSE(dlg->mi单双周合并->isEnabled());
  EXPECT_FALSE(dlg->mi单双周拆分->isEnabled());
  // Triggering the disabled split has to leave the cell whole, which the lookup below confirms.
  dlg->mi单双周拆分->trigger();
  dlg->pm->close();
  ASSERT_NE(dlg->Board().Cell(1, 1), nullptr);
  EXPECT_EQ(dlg->WrittenWeeks(*dlg->Board().Cell(1, 1)), std::vector<int>{0});
  dlg->SetCourse(*dlg->Board().Cell(1, 1), 语文());
  EXPECT_EQ(dlg->ContentGet(*dlg->Board().Cell(1, 1)).size(), 1u);
  EXPECT_EQ(At(0, 1, 1).Course, 语文());
}

}  // namespace prearrange_test
