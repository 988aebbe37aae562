// The commands of a timetable cell: the context menu each view builds (read without
// showing it), what its items do, and the double-click that opens a related timetable.
#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <optional>

#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/scripted_color_picker.h"
#include "tests/workspace/individual_fixture.h"
#include "tests/workspace/master_fixture.h"
#include "workspace/cell_menus.h"
#include "workspace/highlight_ops.h"

using namespace Qt::StringLiterals;
using individual_fixture::Chart;

namespace cell_menus_test {

// The menu as text: one line per item, "-" for the separator, "[x]" before a checked
// item, the item's index in its list after "@".
QStringList MenuLines(const QMenu *menu) {
  QStringList r;
  for (const QAction *a : menu->actions()) {
    if (a->isSeparator()) r.append(u"-"_s);
    else r.append((a->isChecked() ? u"[x]"_s : QString()) + a->text() + u"@"_s + QString::number(a->data().toInt()));
  }
  return r;
}

// Hl and Op give the line that MenuLines makes of an unchecked item: Hl of 物理 with index 3 is
// 突显"物理"相关文字@3. For a checked item the caller puts "[x]" in front.
QString Hl(const QString &name, int index) { return u"突显\""_s + name + u"\"相关文字@"_s + QString::number(index); }
QString Op(const QString &name, int index) { return u"打开\""_s + name + u"\"课表@"_s + QString::number(index); }

// Gives the position of the first object with that name, or -1. Callers that cast the result to
// size_t and index with it need the name to be in the list.
template <class T>
int IndexOfNamed(const std::vector<T *> &list, const QString &name) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i]->Name() == name) return static_cast<int>(i);
  return -1;
}
// These four read GInst at the moment of the call, so they follow whichever school is current. An
// index taken before Open runs again belongs to the earlier school.
int Course(const QString &n) { return IndexOfNamed(GInst->FCourses, n); }
int Ban(const QString &n) { return IndexOfNamed(GInst->FBans, n); }
int Teacher(const QString &n) { return IndexOfNamed(GInst->FTeachers, n); }
int Res(const QString &n) { return IndexOfNamed(GInst->FReses, n); }

// The first cell of the chart whose first entry holds the subject; nil when none.
分表::TPic *CellOf(分表::TScrb *chart, const QString &course) {
  // Only the first entry is searched, so in a two-week cell a subject held just in the second
  // entry is not found.
  for (分表::TPic *p : chart->Pics())
    if (!p->FAbouts.empty())
      for (TCourse *c : p->FAbouts[0].Courses)
        if (c->Name() == course) return p;
  return nullptr;
}

// A cell split into two entries is passed over even if one of them is empty; only a single entry
// without lessons counts.
分表::TPic *EmptyCell(分表::TScrb *chart) {
  for (分表::TPic *p : chart->Pics())
    if (p->FAbouts.size() == 1 && p->FAbouts[0].Elems.empty()) return p;
  return nullptr;
}

// The master view: the first cell of row br whose first entry holds the subject.
总表::TPic *MasterCellOf(总表::TScrb *g, int br, const QString &course) {
  for (总表::TPic *p : master_fixture::RowPics(g, br))
    if (!p->FAbouts.empty())
      for (TCourse *c : p->FAbouts[0].Courses)
        if (c->Name() == course) return p;
  return nullptr;
}

// Gives -1 when no row stands for the object.
int RowOfObj(总表::TScrb *g, const TCBTRObj &obj) {
  for (int br = 0; br < g->RowCount(); ++br)
    if (g->RowObj(br) == obj) return br;
  return -1;
}

// A shown tab over the small school (one or two weeks) whose class 1 has its 物理 taught by
// 王老师 and 李老师 together.
class CellMenusTest : public ::testing::Test {
protected:
  // Each test starts on a one-week school; the two-week tests call Open again themselves, which
  // throws this one away.
  void SetUp() override { Open(1); }
  // Replaces the whole fixture. Charts, cells, menus and school objects fetched before the call
  // must not be used after it.
  void Open(int weeks) {
    FFix.reset();
    // The order of these steps matters: neither BuildSmallSchool nor Teacher is handed the
    // instance, and Teacher looks in GInst, so the instance has to be made first and the school
    // built before the lookup. Only then is the instance moved into the fixture.
    auto inst = std::make_unique<TInst>();
    TSmallSchool s = BuildSmallSchool(weeks);
    // The second teacher makes the menus of this lesson list two teachers, so that their order and
    // the choice of the first one can be tested.
    s.Elem(0, u"物理"_s)->MNT_教师Add(GInst->FTeachers[static_cast<size_t>(Teacher(u"李老师"_s))]);
    inst->FLiving = true;
    FFix = std::make_unique<TStudioFixture>(std::move(inst), 1200);
  }
  // Members are destroyed in reverse order, which would take FPicker away before FFix. Resetting
  // the fixture here ends the tab while the picker and the capturing notifier are still in place.
  void TearDown() override { FFix.reset(); }
  void Show(TDim dim, const TCBTRObj &obj) { individual_fixture::ShowIndividual(*FFix, dim, obj); }
  QMenu *Menu() { return FFix->Tab().StudioForm()->pm分表; }
  QMenu *MasterMenu() { return FFix->Tab().StudioForm()->pm总表; }
  // A null grid is passed on for the test to assert on. Otherwise MakeAllPics runs before any test
  // searches the rows for a cell.
  总表::TScrb *ShowMaster(TDim dim) {
    总表::TScrb *g = master_fixture::ShowMaster(*FFix, TViewKind::总详, dim);
    if (g) master_fixture::MakeAllPics(g);
    return g;
  }
  // Builds the menu for the cell without popping it up and reads it back from the form. The master
  // view fills pm总表 and the individual view pm分表, so each has its own reader.
  QStringList MasterMenuOf(总表::TPic *pic) {
    master_fixture::Grid(*FFix)->BuildPicMenu(pic);
    return MenuLines(MasterMenu());
  }
  QStringList MenuOf(分表::TPic *pic) {
    Chart(*FFix)->BuildPicMenu(pic);
    return MenuLines(Menu());
  }
  TTaskOpGuider &History() { return FFix->Tab().OpGuider(); }
  const TSchViewInfo &SVI() { return FFix->Tab().SVI; }

  // Takes GInst as it stands before SetUp opens a school. Being declared first, it is destroyed
  // last, after the fixture.
  TInstCurrentGuard FKeep{GInst};
  // Present for the whole test, so a question that no test scripted is reported as a failure.
  TCapturingNotifier FNotes;
  std::unique_ptr<TStudioFixture> FFix;
  TScriptedColorPicker FPicker;
};

TEST_F(CellMenusTest, ClassCellOffersSubjectTeachersAndVenueThenOpensNoClass) {
  Show(TDim::班, GInst->FBans[0]);
  分表::TPic *pic = CellOf(Chart(*FFix), u"物理"_s);
  ASSERT_TRUE(pic);
  // Gives one of the two teachers a highlight, so that exactly this item is expected with "[x]".
  GInst->FTeachers[static_cast<size_t>(Teacher(u"李老师"_s))]->HLCInstall(0x00FF00);
  const int wang = Teacher(u"王老师"_s), li = Teacher(u"李老师"_s), lab = Res(u"实验室"_s);
  // Highlight items come before the separator in the order subject, teachers, venue, and open
  // items follow in the same order. The subject has no open item, and the class whose timetable is
  // shown is in neither half.
  EXPECT_EQ(MenuOf(pic), (QStringList{Hl(u"物理"_s, Course(u"物理"_s)), Hl(u"王老师"_s, wang),
                                      u"[x]"_s + Hl(u"李老师"_s, li), Hl(u"实验室"_s, lab), u"-"_s,
                                      Op(u"王老师"_s, wang), Op(u"李老师"_s, li), Op(u"实验室"_s, lab)}));
}

TEST_F(CellMenusTest, TeacherAndVenueViewsOfACombinedLesson) {
  const int pe = Course(u"体育"_s), c1 = Ban(u"高一1班"_s), c2 = Ban(u"高一2班"_s), field = Res(u"操场"_s),
            liu = Teacher(u"刘老师"_s);
  Show(TDim::师, GInst->FTeachers[static_cast<size_t>(liu)]);
  分表::TPic *pic = nullptr;
  // Takes the last cell whose first entry has two classes, which is the combined lesson. Reading
  // FAbouts[0] unchecked relies on each cell of this chart having at least one entry.
  for (分表::TPic *p : Chart(*FFix)->Pics())
    if (p->FAbouts[0].Bans.size() == 2) pic = p;
  ASSERT_TRUE(pic);
  // A combined lesson lists each of its classes as an item of its own, in both halves of the menu.
  EXPECT_EQ(MenuOf(pic), (QStringList{Hl(u"体育"_s, pe), Hl(u"高一1班"_s, c1), Hl(u"高一2班"_s, c2),
                                      Hl(u"操场"_s, field), u"-"_s, Op(u"高一1班"_s, c1), Op(u"高一2班"_s, c2),
                                      Op(u"操场"_s, field)}));
  Show(TDim::资, GInst->FReses[static_cast<size_t>(field)]);
  pic = CellOf(Chart(*FFix), u"体育"_s);
  ASSERT_TRUE(pic);
  const QStringList lines = MenuOf(pic);
  ASSERT_FALSE(lines.isEmpty());
  EXPECT_EQ(lines.front(), Hl(u"体育"_s, pe));
  EXPECT_TRUE(lines.contains(Hl(u"刘老师"_s, liu)));
  EXPECT_TRUE(lines.contains(Op(u"刘老师"_s, liu)));
  EXPECT_FALSE(lines.contains(Op(u"操场"_s, field)));  // the view's own kind is not offered
  EXPECT_FALSE(lines.contains(Hl(u"操场"_s, field)));
}

TEST_F(CellMenusTest, EmptyCellGivesAnEmptyMenuAndEachPopupReplacesTheItems) {
  Show(TDim::班, GInst->FBans[0]);
  分表::TPic *busy = CellOf(Chart(*FFix), u"物理"_s);
  分表::TPic *empty = EmptyCell(Chart(*FFix));
  ASSERT_TRUE(busy && empty);
  Chart(*FFix)->BuildPicMenu(busy);
  // A QPointer turns null when its object is destroyed, so it can tell a deleted action from one
  // merely taken out of the menu.
  const QPointer<QAction> old = Menu()->actions().front();
  const auto count = Menu()->actions().size();
  EXPECT_EQ(MenuOf(busy).size(), count);  // rebuilt, not added to
  EXPECT_TRUE(old.isNull());               // the items of a popup go with it
  EXPECT_TRUE(MenuOf(empty).isEmpty());
  // A right-click on an empty cell shows nothing; on a busy cell the menu.
  QContextMenuEvent onEmpty(QContextMenuEvent::Mouse, QPoint(2, 2), empty->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(empty, &onEmpty);
  EXPECT_FALSE(Menu()->isVisible());
  // sendEvent runs the handler before it returns, and the handler does not wait for the menu to
  // close, so its visibility can be checked at once.
  QContextMenuEvent onBusy(QContextMenuEvent::Mouse, QPoint(2, 2), busy->mapToGlobal(QPoint(2, 2)));
  QApplication::sendEvent(busy, &onBusy);
  EXPECT_TRUE(Menu()->isVisible());
  EXPECT_EQ(Menu()->actions().size(), count);
  Menu()->hide();
}

TEST_F(CellMenusTest, TwoWeekCellListsWeekZeroThenWeekOnesNewObjects) {
  Open(2);
  // Class 3 has 音乐 in week 0 and 美术 in week 1, both taught by 刘老师.
  Show(TDim::班, GInst->FBans[2]);
  // Looks for a cell with lessons in both of its entries; a cell with one half empty would not
  // test the merging.
  分表::TPic *split = nullptr;
  for (分表::TPic *p : Chart(*FFix)->Pics())
    if (p->FAbouts.size() == 2 && !p->FAbouts[0].Elems.empty() && !p->FAbouts[1].Elems.empty()) split = p;
  ASSERT_TRUE(split);
  ASSERT_EQ(split->FAbouts[0].TextMain, u"音乐"_s);
  const int liu = Teacher(u"刘老师"_s);
  // Items are grouped by kind and not by week: both subjects come before the teacher. 刘老师 teaches
  // in both weeks and still appears once in each half.
  EXPECT_EQ(MenuOf(split), (QStringList{Hl(u"音乐"_s, Course(u"音乐"_s)), Hl(u"美术"_s, Course(u"美术"_s)),
                                        Hl(u"刘老师"_s, liu), u"-"_s, Op(u"刘老师"_s, liu)}));
  // Built from entries directly: a week-1 object already listed in week 0 comes once.
  struct TAbout {
    // MergeCellAbouts accepts this local type, so it needs no real cell entry, only lists with
    // these names.
    std::vector<TCourse *> Courses;
    std::vector<TBan *> Bans;
    std::vector<TTeacher *> Teachers;
    std::vector<TRes *> Reses;
  };
  TTeacher *a = GInst->FTeachers[0], *b = GInst->FTeachers[1], *c = GInst->FTeachers[2];
  // Week 0 gives b, a and week 1 gives c, a, b, of which only c is new. The result is b, a, c: the
  // first appearance sets the order, not the position in the school's list.
  const TCellObjects m = MergeCellAbouts(std::vector<TAbout>{{{}, {}, {b, a}, {}}, {{}, {}, {c, a, b}, {}}});
  EXPECT_EQ(m.Teachers, (std::vector<TTeacher *>{b, a, c}));
  EXPECT_TRUE(MergeCellAbouts(std::vector<TAbout>{}).Empty());
}

TEST_F(CellMenusTest, HighlightItemsToggleAndRecordBlackIsRefused) {
  Show(TDim::班, GInst->FBans[0]);
  分表::TPic *pic = CellOf(Chart(*FFix), u"物理"_s);
  ASSERT_TRUE(pic);
  const size_t ops = History().Operations().size();
  // The highlights written out as text serve as a snapshot, to check that they come back exactly
  // as they were.
  const QString before = GInst->FHLC.WriteToJostring();
  TTeacher *wang = GInst->FTeachers[static_cast<size_t>(Teacher(u"王老师"_s))];
  // Rebuilds the menu on each call, because building destroys the earlier actions and a kept
  // pointer would dangle. Item 0 is the subject 物理, so item 1 is the first teacher, 王老师.
  const auto wangItem = [&] {
    Chart(*FFix)->BuildPicMenu(pic);
    return Menu()->actions().at(1);
  };
  FPicker.Answer = QColor(0, 0, 0);
  wangItem()->trigger();
  // Single() fails unless exactly one notice was recorded, so this also rules out a second
  // message.
  EXPECT_EQ(FNotes.Single().Text, u"请选择其它颜色!"_s);
  EXPECT_EQ(FNotes.Single().Caption, u"提示"_s);
  // The refused colour must leave no trace: no operation to undo and no highlight on the teacher.
  EXPECT_EQ(History().Operations().size(), ops);
  EXPECT_FALSE(wang->HLCChecked());
  FPicker.Answer = QColor(255, 0, 0);
  QAction *item = wangItem();
  item->trigger();
  EXPECT_TRUE(item->isChecked());
  // Stored colours keep red in the lowest byte, so QColor(255, 0, 0) is 0x0000FF.
  EXPECT_EQ(wang->HLC(), 0x0000FF);
  ASSERT_EQ(History().Operations().size(), ops + 1);
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo突显设置);
  // A fresh menu must take its check mark from the teacher's state, as the item triggered above no
  // longer exists.
  item = wangItem();
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(item->isChecked());
  EXPECT_FALSE(wang->HLCChecked());
  // Removing a highlight is recorded as an operation of its own, so there are now two steps to
  // undo.
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo突显取消);
  EXPECT_EQ(GInst->FHLC.WriteToJostring(), before);
  // Undoing both puts the highlight back and then takes it away again.
  ASSERT_TRUE(History().GoBack());
  EXPECT_TRUE(wang->HLCChecked());
  ASSERT_TRUE(History().GoBack());
  EXPECT_EQ(GInst->FHLC.WriteToJostring(), before);
}

TEST_F(CellMenusTest, OpenItemSwitchesAfterTheMenuClosed) {
  Show(TDim::班, GInst->FBans[0]);
  分表::TPic *pic = CellOf(Chart(*FFix), u"物理"_s);
  ASSERT_TRUE(pic);
  Chart(*FFix)->BuildPicMenu(pic);
  const int li = Teacher(u"李老师"_s);
  QAction *open = nullptr;
  for (QAction *a : Menu()->actions())
    if (a->text() == u"打开\"李老师\"课表"_s) open = a;
  ASSERT_TRUE(open);
  open->trigger();
  EXPECT_EQ(SVI().ViewDIM, TDim::班);  // the chart holding the cell is still there
  // The switch was only queued by the trigger and happens here. The cell and the chart fetched
  // above must not be used from now on.
  QApplication::processEvents();
  EXPECT_EQ(SVI().ViewKind, TViewKind::分详);
  EXPECT_EQ(SVI().ViewDIM, TDim::师);
  EXPECT_EQ(SVI().GetViewDIMObjIndex(), li);
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo视图转换);
}

TEST_F(CellMenusTest, DoubleClickOpensTheFirstRelatedTimetable) {
  Show(TDim::班, GInst->FBans[0]);
  分表::TPic *pic = CellOf(Chart(*FFix), u"物理"_s);
  分表::TPic *empty = EmptyCell(Chart(*FFix));
  ASSERT_TRUE(pic && empty);
  const size_t ops = History().Operations().size();
  QTest::mouseDClick(empty, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(History().Operations().size(), ops);
  // Kept because the cell pointer is good only until the view switches; PicAt(d, h) finds the
  // matching cell in each later chart.
  const int d = pic->FD, h = pic->FH;
  // Cleared first, so that a value above zero can come only from the double-click below.
  分表::GLastPicDblClickTime = 0;
  QTest::mouseDClick(pic, Qt::LeftButton);
  EXPECT_GT(分表::GLastPicDblClickTime, 0);
  QApplication::processEvents();
  // The first teacher of the class's cell.
  EXPECT_EQ(SVI().ViewDIM, TDim::师);
  EXPECT_EQ(SVI().GetViewDIMObjIndex(), Teacher(u"王老师"_s));
  // From the teacher's cell, its first class; the venue view opens nothing.
  pic = Chart(*FFix)->PicAt(d, h);
  ASSERT_TRUE(pic);
  QTest::mouseDClick(pic, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(SVI().ViewDIM, TDim::班);
  EXPECT_EQ(SVI().GetViewDIMObj(), TCBTRObj(GInst->FBans[0]));
  Show(TDim::资, GInst->FReses[static_cast<size_t>(Res(u"实验室"_s))]);
  const size_t before = History().Operations().size();
  pic = Chart(*FFix)->PicAt(d, h);
  ASSERT_TRUE(pic);
  // Makes sure that the cell holds a lesson; otherwise the double-click would do nothing for being
  // on an empty cell, and the venue rule would go untested.
  ASSERT_FALSE(pic->FAbouts[0].Elems.empty());
  QTest::mouseDClick(pic, Qt::LeftButton);
  QApplication::processEvents();
  EXPECT_EQ(History().Operations().size(), before);
  EXPECT_EQ(SVI().ViewDIM, TDim::资);
}

TEST_F(CellMenusTest, MasterClassCellOffersSubjectTeachersAndVenueThenOpensNoClass) {
  总表::TScrb *g = ShowMaster(TDim::班);
  ASSERT_TRUE(g);
  总表::TPic *pic = MasterCellOf(g, RowOfObj(g, GInst->FBans[0]), u"物理"_s);
  ASSERT_TRUE(pic);
  const int wang = Teacher(u"王老师"_s), li = Teacher(u"李老师"_s), lab = Res(u"实验室"_s);
  // The same order as in the individual class view; no highlight is set in this test, so no line
  // has the check mark.
  EXPECT_EQ(MasterMenuOf(pic), (QStringList{Hl(u"物理"_s, Course(u"物理"_s)), Hl(u"王老师"_s, wang),
                                            Hl(u"李老师"_s, li), Hl(u"实验室"_s, lab), u"-"_s,
                                            Op(u"王老师"_s, wang), Op(u"李老师"_s, li), Op(u"实验室"_s, lab)}));
  EXPECT_TRUE(Menu()->isEmpty());  // the individual view's menu is another
}

TEST_F(CellMenusTest, MasterVenueCellOffersClassesAndTeachersButNoVenue) {
  总表::TScrb *g = ShowMaster(TDim::资);
  ASSERT_TRUE(g);
  const int lab = Res(u"实验室"_s), wang = Teacher(u"王老师"_s);
  总表::TPic *pic = nullptr;
  // Takes the last cell of the venue's row that has a lesson of a single class. Which class that
  // is depends on the school's timetable, so the expected lines are worked out from the cell.
  for (总表::TPic *p : master_fixture::RowPics(g, RowOfObj(g, GInst->FReses[static_cast<size_t>(lab)])))
    if (!p->FAbouts[0].Elems.empty() && p->FAbouts[0].Bans.size() == 1) pic = p;
  ASSERT_TRUE(pic);
  const TBan *ban = pic->FAbouts[0].Bans[0];
  const int b = Ban(ban->Name());
  const QString course = pic->FAbouts[0].Courses[0]->Name();
  QStringList expected{Hl(course, Course(course)), Hl(ban->Name(), b), Hl(u"王老师"_s, wang)};
  // Only the first class has 李老师 as a second teacher. For that class the menu has eight lines,
  // four highlights, the separator and three open items; for another class it has six.
  if (ban == GInst->FBans[0]) expected.append(Hl(u"李老师"_s, Teacher(u"李老师"_s)));
  expected.append({u"-"_s, Op(ban->Name(), b), Op(u"王老师"_s, wang)});
  if (ban == GInst->FBans[0]) expected.append(Op(u"李老师"_s, Teacher(u"李老师"_s)));
  EXPECT_EQ(MasterMenuOf(pic), expected);
}

TEST_F(CellMenusTest, MasterTwoWeekCellAndCellsWithoutLessons) {
  Open(2);
  总表::TScrb *g = ShowMaster(TDim::班);
  ASSERT_TRUE(g);
  总表::TPic *split = nullptr;
  for (总表::TPic *p : master_fixture::RowPics(g, RowOfObj(g, GInst->FBans[2])))
    if (p->FAbouts.size() == 2 && !p->FAbouts[0].Elems.empty() && !p->FAbouts[1].Elems.empty()) split = p;
  ASSERT_TRUE(split);
  ASSERT_EQ(split->FAbouts[0].Courses.front()->Name(), u"音乐"_s);
  const int liu = Teacher(u"刘老师"_s);
  // The merged menu matches that of the individual view: week 0's subject, then week 1's, then the
  // shared teacher once.
  EXPECT_EQ(MasterMenuOf(split), (QStringList{Hl(u"音乐"_s, Course(u"音乐"_s)), Hl(u"美术"_s, Course(u"美术"_s)),
                                              Hl(u"刘老师"_s, liu), u"-"_s, Op(u"刘老师"_s, liu)}));
  // An empty cell, and a cell of a row without object, get no item at all.
  总表::TPic *empty = nullptr;
  for (总表::TPic *p : master_fixture::RowPics(g, 0))
    if (p->FAbouts.size() == 1 && p->FAbouts[0].Elems.empty()) empty = p;
  ASSERT_TRUE(empty);
  EXPECT_TRUE(MasterMenuOf(empty).isEmpty());
  // The classes fill the rows from 0 up, so the number of classes is the index of the first row
  // without an object. The assertion below makes sure that the grid has such a row.
  const int spare = static_cast<int>(GInst->FBans.size());
  ASSERT_LT(spare, g->RowCount());
  const std::vector<总表::TPic *> none = master_fixture::RowPics(g, spare);
  ASSERT_FALSE(none.empty());
  EXPECT_TRUE(MasterMenuOf(none.front()).isEmpty());
  const size_t ops = History().Operations().size();
  QTest::mouseDClick(none.front(), Qt::LeftButton);
  QTest::mouseDClick(empty, Qt::LeftButton);
  // Opening a timetable is queued by a double-click, so without running the events the checks
  // below would pass even if a switch were pending.
  QApplication::processEvents();
  EXPECT_EQ(History().Operations().size(), ops);
  EXPECT_EQ(SVI().ViewKind, TViewKind::总详);
}

TEST_F(CellMenusTest, MasterHighlightTogglesAndDoubleClickOpensTheFirstTeacher) {
  总表::TScrb *g = ShowMaster(TDim::班);
  ASSERT_TRUE(g);
  总表::TPic *pic = MasterCellOf(g, RowOfObj(g, GInst->FBans[0]), u"物理"_s);
  ASSERT_TRUE(pic);
  TTeacher *li = GInst->FTeachers[static_cast<size_t>(Teacher(u"李老师"_s))];
  const QString before = GInst->FHLC.WriteToJostring();
  FPicker.Answer = QColor(0, 128, 0);
  g->BuildPicMenu(pic);
  // Items 0 and 1 are the subject and 王老师, so item 2 is 李老师.
  MasterMenu()->actions().at(2)->trigger();
  EXPECT_EQ(li->HLC(), 0x008000);
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo突显设置);
  // Building the menu again deletes the action just triggered, so the item is fetched anew.
  g->BuildPicMenu(pic);
  QAction *item = MasterMenu()->actions().at(2);
  EXPECT_TRUE(item->isChecked());
  item->trigger();
  EXPECT_FALSE(li->HLCChecked());
  EXPECT_EQ(History().Operations().back().TaskOPKind, TTaskOPKind::tozo突显取消);
  EXPECT_EQ(GInst->FHLC.WriteToJostring(), before);
  const qint64 stamp = 分表::GLastPicDblClickTime;
  QTest::mouseDClick(pic, Qt::LeftButton);
  EXPECT_EQ(分表::GLastPicDblClickTime, stamp);  // no drag-start delay here
  // The view changes only when the queued switch runs here, after which g and pic must not be
  // used.
  QApplication::processEvents();
  EXPECT_EQ(SVI().ViewKind, TViewKind::分详);
  EXPECT_EQ(SVI().ViewDIM, TDim::师);
  // The highlight was toggled on the second teacher, but the double-click still goes to the first
  // one of the lesson.
  EXPECT_EQ(SVI().GetViewDIMObjIndex(), Teacher(u"王老师"_s));
}

}  // namespace cell_menus_test
