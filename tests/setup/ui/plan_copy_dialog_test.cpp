// Copying plan item features to other classes: counts and runs, refusals listed per kind
// and week (with the week's title only in a two-week cycle), subjects a target lacks,
// the messages, and the board's ticks.
#include <QApplication>
#include <QTimer>

#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/elem.h"
#include "setup/ui/plan_copy_dialog.h"
#include "tests/setup/ui/editor_fixture.h"

namespace editor_test {

namespace {

// Row 0 holds the feature titles, so a subject at index i of FCourses stands on row i + 1. An
// unknown name fails the test without stopping it, and the caller goes on with -1.
int RowOfCourse(const TFM教学计划应用到其它 &f, const QString &name) {
  for (size_t i = 0; i < f.FCourses.size(); ++i)
    if (f.FCourses[i]->Name() == name) return static_cast<int>(i) + 1;
  ADD_FAILURE() << "no subject " << name.toStdString();
  return -1;
}

// Column 0 holds the subject names, so a feature's column is its enum value plus 1. This works
// only while TFeat is numbered in the order of the board's columns.
void TickCell(TFM教学计划应用到其它 &f, const QString &course, TFeat feat) {
  QTest::mouseClick(f.FScrb->Pic(RowOfCourse(f, course), static_cast<int>(feat) + 1), Qt::LeftButton);
}

// Both loops start at 1 to leave out the title row and title column.
int TickCount(const TFM教学计划应用到其它 &f) {
  int n = 0;
  for (int r = 1; r < f.FScrb->FRowCount; ++r)
    for (int c = 1; c < f.FScrb->FColCount; ++c) n += f.FScrb->FRowArray_ColArray_Selected[size_t(r)][size_t(c)];
  return n;
}

// Applies and returns the rows of the failure list ("班级|科目|项目|提示"), or nothing
// when no list opened.
QStringList ApplyAndReadFailures(TFM教学计划应用到其它 &f) {
  QStringList rows;
  bool opened = false;
  // Queued before the apply call because a modal list holds that call until it is closed. The
  // timer then fires inside the list's own event loop, reads the rows and lets the call return.
  QTimer::singleShot(0, [&] {
    auto *d = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (!d || d == &f) return;
    opened = true;
    auto *grid = Child<TDataGrid>(d, u"gd"_s);
    for (int r = 0; r < grid->Table()->RowCount(); ++r) {
      QStringList cells;
      for (int c = 0; c < 4; ++c) cells.append(grid->Table()->Cell(r, c));
      rows.append(cells.join(u'|'));
    }
    d->accept();
  });
  f.btnApplyClick();
  // When no list opened, the timer may still be pending with references to rows and opened.
  // Running it here, while both are alive, keeps it from firing in a later event loop after they
  // are gone.
  if (!opened) QApplication::processEvents();
  return rows;
}

}  // namespace

class plan_copy : public TEditorTest {
protected:
  int SchoolWeeks() const override { return 2; }
};

TEST_F(plan_copy, CountsAndRunsAreCopiedTogether) {
  TElem *source = School.Elem(0, u"英语"_s);
  // Two runs of two lessons need 2 x 2 = 4 lessons in the week, which is why the runs are copied
  // together with the count.
  source->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(2, {2}));
  TElem *target = School.Elem(1, u"英语"_s);
  // The value is a step and not a new count: -1 takes the target below its former number, so the
  // copy has a difference to make up.
  target->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {-1}));
  TFM教学计划应用到其它 f(nullptr, School.Bans[0]);
  ASSERT_TRUE(ShowActive(&f));
  TickCell(f, u"英语"_s, TFeat::f一周节数);
  TickCell(f, u"英语"_s, TFeat::f2节连课次数);
  f.SetTargets({School.Bans[1]});
  EXPECT_TRUE(ApplyAndReadFailures(f).isEmpty());
  ASSERT_EQ(Notes.Notices.size(), 1u);
  EXPECT_EQ(Notes.Notices[0].Text, u"执行成功！"_s);
  EXPECT_EQ(target->CalcStringOf一周节数(QType::正), u"4"_s);
  EXPECT_EQ(target->CalcStringOf多节连数(QType::正, 2), u"2"_s);
}

TEST_F(plan_copy, RefusalIsListedWithKindAndWeek) {
  // Source 物理 2|4; target 物理 4|4 in two doubles a week: the odd week cannot drop to 2.
  School.Elem(0, u"物理"_s)->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {0, 3}));
  TElem *target = School.Elem(1, u"物理"_s);
  target->MNT_一周课数Change(QType::正, TWTASInt::Create(2, {2}));
  target->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(2, {2}));
  TFM教学计划应用到其它 f(nullptr, School.Bans[0]);
  ASSERT_TRUE(ShowActive(&f));
  TickCell(f, u"物理"_s, TFeat::f一周节数);
  f.SetTargets({School.Bans[1]});
  // The even week is 4 on both sides and needs no change, so just the odd week, 4 against 2, is
  // refused and one row is listed.
  const QStringList rows = ApplyAndReadFailures(f);
  ASSERT_EQ(rows.size(), 1) << rows.join(u'\n').toStdString();
  const QString week0 = GInst->FCalen->ArrayWeeks()[0]->Title();
  EXPECT_TRUE(rows[0].startsWith(u"高一2班|物理|一周节数【正】"_s + week0 + u'|')) << rows[0].toStdString();
  // A refused week must leave the target as it was, still 4 in both weeks.
  EXPECT_EQ(target->CalcStringOf一周节数(QType::正), u"4"_s);
}

TEST_F(plan_copy, MessagesAndSubjectsTheTargetLacks) {
  TFM教学计划应用到其它 f(nullptr, School.Bans[2]);
  ASSERT_TRUE(ShowActive(&f));
  // Neither a feature nor a target is chosen yet, and the notice asks for the feature: the tick is
  // checked before the target class. The second call has a target but no tick, the third a tick
  // but no target.
  f.btnApplyClick();
  f.SetTargets({School.Bans[0]});
  f.btnApplyClick();
  TickCell(f, u"音乐"_s, TFeat::f教师);
  f.SetTargets({});
  f.btnApplyClick();
  ASSERT_EQ(Notes.Notices.size(), 3u);
  EXPECT_EQ(Notes.Notices[0].Text, u"请鼠标点击选择需要复制应用的选项!"_s);
  EXPECT_EQ(Notes.Notices[1].Text, u"请鼠标点击选择需要复制应用的选项!"_s);
  EXPECT_EQ(Notes.Notices[2].Text, u"请选择目标班级!"_s);
  // 高一1班 has no 音乐: nothing is copied and nothing listed.
  const std::string before = Doc();
  f.SetTargets({School.Bans[0]});
  EXPECT_TRUE(ApplyAndReadFailures(f).isEmpty());
  EXPECT_EQ(Notes.Notices.back().Text, u"执行成功！"_s);
  // The success notice alone would not show that the target was left untouched, so the document is
  // compared as well.
  EXPECT_EQ(Doc(), before);
}

TEST_F(plan_copy, BoardTicksByCornerTitlesAndResize) {
  TFM教学计划应用到其它 f(nullptr, School.Bans[0]);
  ASSERT_TRUE(ShowActive(&f));
  const int cells = (f.FScrb->FRowCount - 1) * KFeatCount;
  TickCell(f, u"语文"_s, TFeat::f教师);
  // The corner's "全部反选" inverts every data cell, as its double-click does.
  QTimer::singleShot(0, [] {
    // The popup has its own event loop, so the choice is queued before the right click that opens
    // it.
    auto *m = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    ASSERT_NE(m, nullptr);
    for (QAction *a : m->actions())
      if (a->text() == u"全部反选"_s) a->trigger();
    // Triggering an action from code does not close its menu, so it is closed here.
    m->close();
  });
  QTest::mouseClick(f.FScrb->Pic(0, 0), Qt::RightButton);
  // One cell was ticked before, so inverting leaves all the others ticked. The double-click below
  // inverts again and returns to 1, and two more cancel each other out.
  EXPECT_EQ(TickCount(f), cells - 1);
  QTest::mouseDClick(f.FScrb->Pic(0, 0), Qt::LeftButton);
  EXPECT_EQ(TickCount(f), 1);
  QTest::mouseDClick(f.FScrb->Pic(0, 0), Qt::LeftButton);
  QTest::mouseDClick(f.FScrb->Pic(0, 0), Qt::LeftButton);
  EXPECT_EQ(TickCount(f), 1);
  // A column and a row.
  QTest::mouseDClick(f.FScrb->Pic(0, 1), Qt::LeftButton);
  // The sum holds because the 语文 tick lies outside column 1: that one cell plus one for each
  // subject row.
  EXPECT_EQ(TickCount(f), 1 + f.FScrb->FRowCount - 1);
  f.resize(f.width() + 120, f.height());
  QApplication::processEvents();
  // Resizing lays the board out again and must not lose the ticks.
  EXPECT_EQ(TickCount(f), 1 + f.FScrb->FRowCount - 1);
  EXPECT_EQ(f.FScrb->FFeatArray_LeftWidth[0].first, 61);
}

class plan_copy_one_week : public TEditorTest {};

TEST_F(plan_copy_one_week, RefusalIsListedWithoutAWeekTitle) {
  School.Elem(0, u"英语"_s)->MNT_一周课数Change(QType::正, TWTASInt::Create(1, {-2}));
  TElem *target = School.Elem(1, u"英语"_s);
  // Two doubles take up 4 lessons, so the target cannot follow the source down to its lowered
  // count.
  target->MNT_非常节连数Change(QType::正, 2, TWTASInt::Create(1, {2}));
  TFM教学计划应用到其它 f(nullptr, School.Bans[0]);
  ASSERT_TRUE(ShowActive(&f));
  TickCell(f, u"英语"_s, TFeat::f一周节数);
  f.SetTargets({School.Bans[1]});
  const QStringList rows = ApplyAndReadFailures(f);
  ASSERT_EQ(rows.size(), 1);
  // The bar follows 【正】 directly; in a two-week cycle the week's title stands between them.
  EXPECT_TRUE(rows[0].startsWith(u"高一2班|英语|一周节数【正】|"_s)) << rows[0].toStdString();
}

}  // namespace editor_test
