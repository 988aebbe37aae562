/*
 * Drives the dialog that blocks single lesson times for subjects, classes, teachers and venues,
 * and checks it against the model. The dimension given at opening decides which objects can be
 * shown, and the object decides the kind, which in turn decides where levels are stored and
 * whether a cell can have exceptions. Tests change cells by clicks, header double clicks, the cell
 * menu and the exception picker, then read the level in the model along with the cell's text and
 * colour. Comparing the whole document before and after shows that an action without effect writes
 * nothing.
 */
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "common/zo_fault.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "model/ban.h"
#include "model/coursub.h"
#include "model/res.h"
#include "requirements/blocked_times_dialog.h"
#include "requirements/master_row.h"
#include "requirements/shape_swatch.h"
#include "tests/requirements/board_test_support.h"
#include "tests/requirements/dialog_test_support.h"
#include "tests/workspace/picker_fixture.h"
#include "workspace/cbtr_selector.h"

using namespace Qt::StringLiterals;

namespace blocked_times_test {

using namespace requirement_dialogs_test;

// Opens the dialog over the shared task of the picker tests; called without an object, it shows
// the first one of the dimension.
class BlockedTimes : public TPickerTest {
protected:
  // The dialog shown (not modal) with its board laid out.
  std::unique_ptr<TFM不排表> Open(TDim dim, const TCBTRObj &obj = {}) {
    auto dlg = std::make_unique<TFM不排表>(nullptr, dim, obj);
    dlg->show();
    QApplication::processEvents();
    return dlg;
  }
  TBan *Ban1() const { return School.Bans[0]; }
};

TEST_F(BlockedTimes, AClickFreesABlockedCellAndBlocksAFreeOneAtTheChosenLevel) {
  auto dlg = Open(TDim::班, Ban1());
  EXPECT_EQ(dlg->MasterKind(), TMasterKind::mk班个);
  EXPECT_FALSE(dlg->HasExceptions());
  // The level is set behind the dialog's back, so the next click must decide by what the model
  // holds then.
  Ban1()->MNT_个设不排DHSet(2, 3, EType::R);
  dlg->rdY->setChecked(true);
  EXPECT_EQ(dlg->YR(), EType::Y);
  // The cell holds R while Y is chosen: a blocked cell is freed whatever its level, and only the
  // second click applies the chosen one.
  ClickCell(dlg->Board(), 2, 3);
  EXPECT_EQ(Ban1()->RG个设不排表().GetDH(2, 3), EType::G);
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(2, 3)), QString());
  ClickCell(dlg->Board(), 2, 3);
  EXPECT_EQ(Ban1()->RG个设不排表().GetDH(2, 3), EType::Y);
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(2, 3)), u"不排"_s);
  // Colours keep red in the lowest byte, so 0x00FFFF is yellow, as the pixel check below confirms.
  EXPECT_EQ(dlg->CellColor(*dlg->Board().Cell(2, 3)), 0x00FFFF);
  // The cell paints the model: lime, yellow, red.
  EXPECT_EQ(PixelAt(dlg->Board(), dlg->Board().Cell(2, 3)->Rect.center()), QColor(255, 255, 0));
  Ban1()->MNT_个设不排DHSet(2, 4, EType::R);
  // The model was changed directly, so the board is painted again at once before the pixel is
  // read.
  dlg->Board().repaint();
  // Sampled 12 pixels below the centre, since the longer text of this level may put a glyph on the
  // centre itself.
  EXPECT_EQ(PixelAt(dlg->Board(), dlg->Board().Cell(2, 4)->Rect.center() + QPoint(0, 12)), QColor(255, 0, 0));
}

TEST_F(BlockedTimes, AHeaderDoubleClickTogglesEachCellOnItsOwn) {
  auto dlg = Open(TDim::班, Ban1());
  // Day 1 starts with one Y cell, one R cell and the rest free. The double click must free the
  // first two and block the others at R, the level selected on opening.
  Ban1()->MNT_个设不排DHSet(1, 1, EType::Y);
  Ban1()->MNT_个设不排DHSet(1, 2, EType::R);
  const TScrb &b = dlg->Board();
  QTest::mouseDClick(&dlg->Board(), Qt::LeftButton, {}, b.Geometry().DayHeaderRect(1).center());
  const TRG日节警戒表 &g = Ban1()->RG个设不排表();
  EXPECT_EQ(g.GetDH(1, 0), EType::R);
  EXPECT_EQ(g.GetDH(1, 1), EType::G);
  EXPECT_EQ(g.GetDH(1, 2), EType::G);
  for (int h = 3; h < b.Shape().N; ++h) EXPECT_EQ(g.GetDH(1, h), EType::R) << h;
  QTest::mouseDClick(&dlg->Board(), Qt::LeftButton, {}, b.Geometry().HourHeaderRect(1).center());
  // Hour 1 of day 1 was freed by the first double click and the other days were free already, so
  // this one blocks the whole row at R.
  for (int d = 0; d < b.Shape().D; ++d) EXPECT_EQ(g.GetDH(d, 1), EType::R) << d;
  EXPECT_EQ(b.HintAt(b.Geometry().DayHeaderRect(0).center()), u"双击反选设置当天的各节次"_s);
}

TEST_F(BlockedTimes, TheCellMenuSetsLevelsAndWritesNothingForTheLevelHeld) {
  auto dlg = Open(TDim::资, School.Reses[0]);
  EXPECT_EQ(dlg->MasterKind(), TMasterKind::mk资个);
  ClickCell(dlg->Board(), 0, 0, TWeekKind::wkO, Qt::RightButton);
  EXPECT_TRUE(dlg->pmDHour->isVisible());
  EXPECT_EQ(MenuTexts(dlg->pmDHour),
            (QStringList{u"允许排"_s, u"不排(尽量)"_s, u"!不排（必须）"_s, u"设置例外"_s, u"清空例外"_s}));
  MenuItem(dlg->pmDHour, u"!不排（必须）"_s)->trigger();
  // Triggering an action from code does not close its menu, so the test closes it before the next
  // right click.
  dlg->pmDHour->close();
  EXPECT_EQ(School.Reses[0]->RG不排表().GetDH(0, 0), EType::R);
  // Taken once the cell holds R. Choosing R again must then leave the document unchanged, and so
  // must the two exception items.
  const std::string before = Document();
  ClickCell(dlg->Board(), 0, 0, TWeekKind::wkO, Qt::RightButton);
  MenuItem(dlg->pmDHour, u"!不排（必须）"_s)->trigger();
  MenuItem(dlg->pmDHour, u"设置例外"_s)->trigger();  // no exceptions for a venue
  MenuItem(dlg->pmDHour, u"清空例外"_s)->trigger();
  dlg->pmDHour->close();
  EXPECT_EQ(Document(), before);
  ClickCell(dlg->Board(), 0, 0, TWeekKind::wkO, Qt::RightButton);
  MenuItem(dlg->pmDHour, u"不排(尽量)"_s)->trigger();
  dlg->pmDHour->close();
  EXPECT_EQ(School.Reses[0]->RG不排表().GetDH(0, 0), EType::Y);
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(BlockedTimes, SubdivisionsAreTheExceptionsOfTheirSubject) {
  auto dlg = Open(TDim::科, 信息);
  EXPECT_EQ(dlg->MasterKind(), TMasterKind::mk科统);
  // The subject list: every subject, a subdivided one followed by its subdivisions.
  const QStringList names = [&] {
    QStringList r;
    for (const TCBTRObj &o : dlg->MasterObjects()) r.append(CBTRNameOf(o));
    return r;
  }();
  const int at = static_cast<int>(names.indexOf(u"信息"_s));
  ASSERT_GE(at, 0);
  // The subdivisions must come directly after their subject, so three entries are compared
  // starting from it.
  EXPECT_EQ(names.mid(at, 3), (QStringList{u"信息"_s, u"信息-甲"_s, u"信息-乙"_s}));
  EXPECT_EQ(names.at(0), u"语文"_s);
  EXPECT_EQ(names.at(1), u"数学"_s);

  信息->MNT_统设不排DHSet(0, 0, EType::R);
  ClickCell(dlg->Board(), 0, 0, TWeekKind::wkO, Qt::RightButton);
  WithModal([&] { MenuItem(dlg->pmDHour, u"设置例外"_s)->trigger(); },
            [](QDialog *picker) {
              auto *lv = Child<QListWidget>(picker, u"lv"_s);
              EXPECT_EQ(Rows(lv), (QStringList{u"信息-甲"_s, u"信息-乙"_s}));
              Tick(lv, u"信息-乙"_s);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
            });
  dlg->pmDHour->close();
  // A blocked cell with exceptions shows the level text, a dash and the number of exceptions.
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(0, 0)), u"!不排-1"_s);
  ASSERT_EQ(dlg->Exceptions(0, 0).size(), 1u);
  // The cast is valid because the exceptions of a subject are its subdivisions, as the picker's
  // rows above show.
  EXPECT_EQ(static_cast<TCoursub *>(dlg->Exceptions(0, 0)[0])->Ext(), u"乙"_s);
  // The picker starts from the cell's exceptions; the new choice replaces them.
  WithModal([&] { dlg->Set例外(0, 0); },
            [](QDialog *picker) {
              auto *lv = Child<QListWidget>(picker, u"lv"_s);
              EXPECT_EQ(lv->item(1)->checkState(), Qt::Checked);
              Tick(lv, u"信息-甲"_s);
              // Row 1 was ticked when the picker opened, so it has to be cleared for the swap to
              // leave exactly one exception.
              lv->item(1)->setCheckState(Qt::Unchecked);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
            });
  ASSERT_EQ(dlg->Exceptions(0, 0).size(), 1u);
  EXPECT_EQ(static_cast<TCoursub *>(dlg->Exceptions(0, 0)[0])->Ext(), u"甲"_s);
  // An allowed cell with exceptions shows only the dash and the count.
  WithModal([&] { dlg->Set例外(1, 1); },
            [](QDialog *picker) {
              auto *lv = Child<QListWidget>(picker, u"lv"_s);
              Tick(lv, u"信息-甲"_s);
              Tick(lv, u"信息-乙"_s);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
            });
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(1, 1)), u"-2"_s);
  dlg->Clear例外(1, 1);
  EXPECT_TRUE(dlg->Exceptions(1, 1).empty());
  // Cancel changes nothing.
  const std::string before = Document();
  WithModal([&] { dlg->Set例外(0, 0); },
            [](QDialog *picker) { QTest::mouseClick(Child<QPushButton>(picker, u"btnCancel"_s), Qt::LeftButton); });
  EXPECT_EQ(Document(), before);
}

// With no subdivisions the list is empty. OK then gives one notice and leaves the picker open, so
// the test can only get out through Cancel, with nothing written.
TEST_F(BlockedTimes, TheExceptionPickerOfASubjectNotSubdividedCannotBeConfirmed) {
  TCourse *语文 = School.Course(u"语文"_s);
  auto dlg = Open(TDim::科, 语文);
  const std::string before = Document();
  WithModal([&] { dlg->Set例外(0, 0); },
            [&](QDialog *picker) {
              EXPECT_EQ(Child<QListWidget>(picker, u"lv"_s)->count(), 0);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
              EXPECT_TRUE(picker->isVisible());
              QTest::mouseClick(Child<QPushButton>(picker, u"btnCancel"_s), Qt::LeftButton);
            });
  EXPECT_EQ(Notes.Single().Caption, u"提示"_s);
  EXPECT_EQ(Document(), before);
}

TEST_F(BlockedTimes, ClassGroupsListExceptionClasses) {
  auto dlg = Open(TDim::班, 实验班);
  EXPECT_EQ(dlg->MasterKind(), TMasterKind::mk班组);
  WithModal([&] { dlg->Set例外(4, 6); },
            [](QDialog *picker) {
              auto *lv = Child<QListWidget>(picker, u"lv"_s);
              // The picker offers the members of the group and leaves out 高一2班, which is not one
              // of them.
              EXPECT_EQ(Rows(lv), (QStringList{u"高一1班"_s, u"高一3班"_s}));
              Tick(lv, u"高一3班"_s);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
            });
  // The exceptions are stored with the group as references to the class objects themselves, so the
  // comparison is by identity and not by name.
  EXPECT_EQ(实验班->FRG组设不排例外表->GetDHVAsArray(4, 6), std::vector<TObjectRef>{School.Bans[2]});
  // The cell was never blocked, so there is no level text in front of the count.
  EXPECT_EQ(dlg->CellText(*dlg->Board().Cell(4, 6)), u"-1"_s);
}

TEST_F(BlockedTimes, TheShownObjectChangesByComboArrowsAndPicker) {
  auto dlg = Open(TDim::班);
  // Class groups first, then classes; the first is shown.
  const std::vector<TCBTRObj> &objs = dlg->MasterObjects();
  ASSERT_GE(objs.size(), 4u);
  EXPECT_TRUE(CBTRAs<TBanGroup>(objs.front()));
  EXPECT_EQ(dlg->MasterObject(), objs.front());
  EXPECT_EQ(dlg->lbMaster->text(), CBTRNameOf(objs.front()));
  // At the first object the back button must stay where it is and not wrap round to the last.
  dlg->MasterRow->btnPrior->click();
  EXPECT_EQ(dlg->MasterObject(), objs.front());
  dlg->MasterRow->btnNext->click();
  EXPECT_EQ(dlg->MasterObject(), objs[1]);
  const int last = static_cast<int>(objs.size()) - 1;
  // Qt sends this signal only for a choice made by the user, not when the index is set from code,
  // so the test emits it itself.
  dlg->MasterRow->cbMasters->activated(last);
  EXPECT_EQ(dlg->MasterObject(), objs.back());
  EXPECT_EQ(dlg->MasterRow->cbMasters->currentText(), CBTRNameOf(objs.back()));
  // The forward button likewise stops at the last object.
  dlg->MasterRow->btnNext->click();
  EXPECT_EQ(dlg->MasterObject(), objs.back());
  WithModal([&] { QTest::mouseDClick(dlg->MasterRow->cbMasters->lineEdit(), Qt::LeftButton); },
            [&](QDialog *picker) {
              EXPECT_TRUE(static_cast<TFMCBTRSelector *>(picker)->box->title().startsWith(u"请选择班级或班级组"_s));
              auto *lv = Child<QListWidget>(picker, u"lv"_s);
              // The picker leaves out the object now shown. That is the last one here, so row 0 is
              // still the first object of the dialog's list.
              EXPECT_FALSE(Rows(lv).contains(CBTRNameOf(objs.back())));
              lv->setCurrentRow(0);
              QTest::mouseClick(Child<QPushButton>(picker, u"btnOK"_s), Qt::LeftButton);
            });
  EXPECT_EQ(dlg->MasterObject(), objs.front());
  // A teacher has no kind in the class dimension, and this is refused with a fault instead of a
  // default.
  EXPECT_THROW(TFM不排表::CalcKindOfMater(TDim::班, School.Teachers[0]), EZoFault);
}

TEST_F(BlockedTimes, TheLevelButtonsDrawTheChosenSwatchStrong) {
  auto dlg = Open(TDim::师);
  EXPECT_TRUE(dlg->rdR->isChecked());
  // The chosen level has a thick outline and its full colour, while the others are pale: 0xDBFFFF
  // is a light yellow and 0xCCCCFF a light red, with red in the lowest byte.
  EXPECT_EQ(dlg->spR->PenWidth(), 3);
  EXPECT_EQ(dlg->spY->BrushColor(), 0xDBFFFF);
  dlg->rdY->setChecked(true);
  EXPECT_EQ(dlg->spY->PenWidth(), 3);
  EXPECT_EQ(dlg->spY->BrushColor(), 0x00FFFF);
  EXPECT_EQ(dlg->spR->BrushColor(), 0xCCCCFF);
  // The button's own font follows the choice as well.
  EXPECT_TRUE(dlg->rdY->font().bold());
  EXPECT_FALSE(dlg->rdR->font().bold());
}

TEST_F(BlockedTimes, TheEntryRoutineShowsTheFirstObjectAndLeavesAnUneditedTaskAsItWas) {
  const std::string before = Document();
  DriveModal([&] { ShowNoLessonTimesDialog(nullptr, TDim::资); },
             [&](QDialog *d) {
               auto *dlg = dynamic_cast<TFM不排表 *>(d);
               ASSERT_NE(dlg, nullptr);
               EXPECT_EQ(TFM不排表::Current(), dlg);
               // No object is passed to the entry routine, so the first venue must be shown.
               EXPECT_EQ(dlg->MasterObject(), TCBTRObj(School.Reses[0]));
               QTest::mouseClick(dlg->btnClose, Qt::LeftButton);
             });
  EXPECT_EQ(TFM不排表::Current(), nullptr);
  EXPECT_EQ(Document(), before);
}

TEST_F(BlockedTimes, EachObjectHasItsKindInItsOwnDimensionOnly) {
  // The kind is kept as a plain number so that -1 can mark the refused pairs in the same column.
  const struct {
    TDim dim;
    TCBTRObj obj;
    int kind;  // -1: refused
  } cases[] = {
      {TDim::科, 信息, int(TMasterKind::mk科统)},
      {TDim::科, 信息->Coursubs()[0], int(TMasterKind::mk科分)},
      {TDim::班, 实验班, int(TMasterKind::mk班组)},
      {TDim::班, School.Bans[1], int(TMasterKind::mk班个)},
      {TDim::师, 张三, int(TMasterKind::mk师个)},
      {TDim::资, School.Reses[1], int(TMasterKind::mk资个)},
      {TDim::科, School.Bans[1], -1},
      {TDim::班, 张三, -1},
      {TDim::师, School.Reses[0], -1},
      {TDim::资, 信息, -1},
  };
  for (const auto &c : cases) {
    if (c.kind < 0) {
      try {
        TFM不排表::CalcKindOfMater(c.dim, c.obj);
        // Reached only when no fault was thrown; the pair that was accepted is then named.
        ADD_FAILURE() << "accepted " << CBTRNameOf(c.obj).toStdString();
      } catch (const EZoFault &e) {
        // Catching the fault by hand, and not with EXPECT_THROW, makes its message available for
        // the check.
        EXPECT_EQ(e.message(), u"TFM不排表.CalcKindOfMater"_s);
      }
    } else {
      EXPECT_EQ(int(TFM不排表::CalcKindOfMater(c.dim, c.obj)), c.kind) << CBTRNameOf(c.obj).toStdString();
    }
  }
}

// A plain test without the fixture, because the fixture's task has objects in it.
TEST(BlockedTimesEmpty, WithoutObjectsNothingIsShownAndNothingReacts) {
  // Declared before the dialog, so it is destroyed after it and the task exists for the dialog's
  // whole life.
  board_test::TCalendarTask task({});
  TFM不排表 dlg(nullptr, TDim::资, {});
  dlg.show();
  QApplication::processEvents();
  EXPECT_TRUE(dlg.MasterObjects().empty());
  EXPECT_TRUE(dlg.lbMaster->text().isEmpty());
  ClickCell(dlg.Board(), 0, 0);
  // With no object there is no grid to read or write, so a click must do nothing and a right click
  // must not open the menu.
  ClickCell(dlg.Board(), 0, 0, TWeekKind::wkO, Qt::RightButton);
  EXPECT_FALSE(dlg.pmDHour->isVisible());
  QTest::mouseDClick(&dlg.Board(), Qt::LeftButton, {}, dlg.Board().Geometry().DayHeaderRect(0).center());
  // An empty board is white, unlike an allowed cell of a shown object, which is lime.
  EXPECT_EQ(dlg.CellColor(*dlg.Board().Cell(0, 0)), 0xFFFFFF);
  EXPECT_EQ(dlg.CellText(*dlg.Board().Cell(0, 0)), QString());
}

}  // namespace blocked_times_test
