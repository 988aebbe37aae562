// The teacher statistics and the by-day and by-period tables, read from their item
// models. One week: 甲 teaches 语文 to 高一1班 and 高二1班 together (12 regular and 2
// evening lessons) and 音乐 to 高一2班 (1); 乙 teaches 数学 to 高一2班 (3 regular, 1 early).
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QToolButton>

#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/coursub.h"
#include "model/inst.h"
#include "output/ui/teacher_day_counts.h"
#include "output/ui/teacher_period_counts.h"
#include "output/ui/teacher_stats.h"
#include "shell/data_grid.h"
#include "shell/mem_table.h"
#include "tests/fixtures/school_fixture.h"
#include "output/ui/teacher_query.h"
#include "tests/output/stats_fixture.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// The rows of a table as "field=value" texts of the given fields, one string per row.
QStringList Rows(const TMemTable &t, const QStringList &fields) {
  QStringList r;
  for (int row = 0; row < t.RowCount(); ++row) {
    QStringList cells;
    for (const QString &f : fields) cells << f + u'=' + t.Cell(row, f);
    r << cells.join(u' ');
  }
  return r;
}

int RowOf(const TMemTable &t, const QString &teacher) {
  for (int row = 0; row < t.RowCount(); ++row)
    if (t.Cell(row, u"Teacher"_s) == teacher) return row;
  return -1;
}

double Num(const TMemTable &t, const QString &teacher, const QString &field) {
  return t.Cell(RowOf(t, teacher), field).toDouble();
}

class TeacherStats : public testing::Test {
protected:
  void SetUp() override {
    s = stats_fixture::BuildSchool(1, {u"甲"_s, u"乙"_s});
    TTeacher *jia = s.Teachers[0], *yi = s.Teachers[1];
    s.AddElem(s.Courses[0], {s.Bans[0], s.Bans[1]}, {jia}, {{QType::正, {12}}, {QType::晚, {2}}});
    s.AddElem(s.Courses[3], {s.Bans[2]}, {jia}, {{QType::正, {1}}});
    s.AddElem(s.Courses[1], {s.Bans[2]}, {yi}, {{QType::正, {3}}, {QType::早, {1}}});
    ASSERT_EQ(stats_fixture::PlaceAll(), 19);
  }
  TFixtureTask task;
  stats_fixture::TSchool s;
};

TEST_F(TeacherStats, OverallCountsByKindAndDistinctGradesSubjectsClasses) {
  Tfm教师课时统计 f(nullptr);
  EXPECT_TRUE(f.Table().IsEmpty());  // nothing until a view button is pressed
  f.Button1->click();
  EXPECT_EQ(Rows(f.Table(), {u"Teacher"_s, u"正"_s, u"补"_s, u"早"_s, u"晚"_s, u"GradeNUM"_s, u"CourseNUM"_s, u"BanNUM"_s}),
            (QStringList{u"Teacher=甲 正=13 补=0 早=0 晚=2 GradeNUM=2个年级 CourseNUM=2门科 BanNUM=3个班"_s,
                         u"Teacher=乙 正=3 补=0 早=1 晚=0 GradeNUM=1个年级 CourseNUM=1门科 BanNUM=1个班"_s}));
  EXPECT_FALSE(f.gd->isColumnHidden(f.Table().FieldIndex(u"GradeNUM"_s)));
  EXPECT_TRUE(f.gd->isColumnHidden(f.Table().FieldIndex(u"Grade"_s)));
}

TEST_F(TeacherStats, GroupedViews) {
  Tfm教师课时统计 f(nullptr);
  f.Button2->click();  // by grade: the two-grade item counts in full under each
  EXPECT_EQ(Rows(f.Table(), {u"Teacher"_s, u"Grade"_s, u"正"_s, u"晚"_s}),
            (QStringList{u"Teacher=甲 Grade=高一 正=13 晚=2"_s, u"Teacher=甲 Grade=高二 正=12 晚=2"_s,
                         u"Teacher=乙 Grade=高一 正=3 晚=0"_s}));
  EXPECT_FALSE(f.gd->isColumnHidden(f.Table().FieldIndex(u"Grade"_s)));
  EXPECT_TRUE(f.gd->isColumnHidden(f.Table().FieldIndex(u"GradeNUM"_s)));
  f.Button3->click();
  EXPECT_EQ(Rows(f.Table(), {u"Teacher"_s, u"Course"_s, u"正"_s}),
            (QStringList{u"Teacher=甲 Course=语文 正=12"_s, u"Teacher=甲 Course=音乐 正=1"_s,
                         u"Teacher=乙 Course=数学 正=3"_s}));
  f.Button5->click();
  EXPECT_EQ(Rows(f.Table(), {u"Grade"_s, u"Course"_s, u"正"_s}),
            (QStringList{u"Grade=高一 Course=语文 正=12"_s, u"Grade=高二 Course=语文 正=12"_s,
                         u"Grade=高一 Course=音乐 正=1"_s, u"Grade=高一 Course=数学 正=3"_s}));
  f.Button4->click();
  EXPECT_EQ(Rows(f.Table(), {u"Course"_s, u"Bans"_s, u"正"_s, u"早"_s}),
            (QStringList{u"Course=语文 Bans=高一1班,高二1班 正=12 早=0"_s, u"Course=音乐 Bans=高一2班 正=1 早=0"_s,
                         u"Course=数学 Bans=高一2班 正=3 早=1"_s}));
}

TEST_F(TeacherStats, RestrictionAndRange) {
  Tfm教师课时统计 f(nullptr);
  f.lvCoursubs->item(0)->setCheckState(Qt::Checked);  // 语文
  f.Button1->click();
  EXPECT_EQ(Rows(f.Table(), {u"Teacher"_s, u"正"_s, u"CourseNUM"_s}), QStringList{u"Teacher=甲 正=12 CourseNUM=1门科"_s});
  f.lvCoursubs->item(0)->setCheckState(Qt::Unchecked);

  // Toggling changes nothing until a view button; an empty range gives zero rows in the
  // overall view and none in the others.
  f.btnClearAll->click();
  EXPECT_EQ(f.Table().RowCount(), 1);
  EXPECT_TRUE(f.F检测DHours.empty());
  f.Button1->click();
  EXPECT_EQ(Rows(f.Table(), {u"Teacher"_s, u"正"_s, u"GradeNUM"_s}),
            (QStringList{u"Teacher=甲 正=0 GradeNUM=0个年级"_s, u"Teacher=乙 正=0 GradeNUM=0个年级"_s}));
  f.Button2->click();
  EXPECT_TRUE(f.Table().IsEmpty());

  // Only the early period of every day: 乙's early lesson.
  f.HourHeaderDblClick(*f.FScrb, 0);
  EXPECT_EQ(f.F检测DHours.size(), 5u);
  f.Button1->click();
  EXPECT_EQ(Rows(f.Table(), {u"Teacher"_s, u"正"_s, u"早"_s}),
            (QStringList{u"Teacher=甲 正=0 早=0"_s, u"Teacher=乙 正=0 早=1"_s}));
  f.btnSelectAll->click();
  EXPECT_EQ(f.F检测DHours.size(), 50u);
}

TEST_F(TeacherStats, DayTableAndKindButtons) {
  Tfm教师各日课数分布 f(nullptr);
  const TMemTable &t = f.Table();
  ASSERT_EQ(t.RowCount(), 2);
  EXPECT_EQ(Num(t, u"甲"_s, u"正Total"_s), 13);
  EXPECT_EQ(Num(t, u"甲"_s, u"晚Total"_s), 2);
  double days = 0;
  for (int d = 0; d < 5; ++d) days += Num(t, u"甲"_s, u"正"_s + QString::number(d));
  EXPECT_EQ(days, 13);
  EXPECT_EQ(f.ColumnField(1), u"正Total"_s);
  EXPECT_FALSE(f.gd->isColumnHidden(t.FieldIndex(u"正Total"_s)));
  EXPECT_TRUE(f.gd->isColumnHidden(t.FieldIndex(u"晚Total"_s)));
  EXPECT_EQ(t.headerData(t.FieldIndex(u"正0"_s), Qt::Horizontal, Qt::DisplayRole).toString(),
            CurrentCalen(u"test"_s).ArrayDays()[0]->Title);

  const QString before = Rows(t, {u"Teacher"_s, u"正Total"_s, u"晚Total"_s}).join(u'|');
  f.btnKinds[3]->click();  // 晚: the columns change, the table does not
  EXPECT_EQ(f.ColumnField(1), u"晚Total"_s);
  EXPECT_TRUE(f.gd->isColumnHidden(t.FieldIndex(u"正Total"_s)));
  EXPECT_FALSE(f.gd->isColumnHidden(t.FieldIndex(u"晚Total"_s)));
  EXPECT_FALSE(f.gd->isColumnHidden(t.FieldIndex(u"晚4"_s)));
  EXPECT_EQ(Rows(t, {u"Teacher"_s, u"正Total"_s, u"晚Total"_s}).join(u'|'), before);
  f.btnKinds[0]->click();
  EXPECT_FALSE(f.gd->isColumnHidden(t.FieldIndex(u"正Total"_s)));

  // Sorting by a title reorders the rows; again reverses.
  const int totalCol = t.FieldIndex(u"正Total"_s);
  f.gd->OnTitleClick(totalCol, Qt::LeftButton);
  EXPECT_EQ(t.Cell(0, u"Teacher"_s), u"乙"_s);
  f.gd->OnTitleClick(totalCol, Qt::LeftButton);
  EXPECT_EQ(t.Cell(0, u"Teacher"_s), u"甲"_s);
  EXPECT_EQ(Num(t, u"甲"_s, u"晚Total"_s), 2);
}

TEST_F(TeacherStats, PeriodTableStagesAndGoodPeriods) {
  // Period 1 (the first morning one) best, period 2 good.
  CurrentCalen(u"test"_s).ArrayHours()[1]->GH = 2;
  CurrentCalen(u"test"_s).ArrayHours()[2]->GH = 1;
  Tfm教师各时课数分布 f(nullptr);
  const TMemTable &t = f.Table();
  ASSERT_EQ(t.RowCount(), 2);
  auto n = [&](const QString &teacher, const QString &field) { return Num(t, teacher, field); };
  const QString jia = u"甲"_s, yi = u"乙"_s;
  ASSERT_GT(n(jia, u"正H1"_s), 0);
  EXPECT_EQ(n(jia, u"正GH2"_s), n(jia, u"正H1"_s));
  EXPECT_EQ(n(jia, u"正GH1"_s), n(jia, u"正H1"_s) + n(jia, u"正H2"_s));
  EXPECT_EQ(n(jia, u"正A"_s), n(jia, u"正H1"_s) + n(jia, u"正H2"_s) + n(jia, u"正H3"_s) + n(jia, u"正H4"_s));
  EXPECT_EQ(n(jia, u"正A"_s) + n(jia, u"正P"_s), 13);
  // Early and evening lessons count in their periods and the total, not in 上午 or 下午.
  EXPECT_EQ(n(yi, u"早Total"_s), 1);
  EXPECT_EQ(n(yi, u"早H0"_s), 1);
  EXPECT_EQ(n(yi, u"早A"_s) + n(yi, u"早P"_s), 0);
  EXPECT_EQ(n(jia, u"晚Total"_s), 2);
  EXPECT_EQ(n(jia, u"晚H8"_s) + n(jia, u"晚H9"_s), 2);
  EXPECT_EQ(n(jia, u"晚A"_s) + n(jia, u"晚P"_s), 0);
  EXPECT_EQ(t.headerData(f.FHArrayColumns[1], Qt::Horizontal, Qt::DisplayRole).toString(),
            u"节次|"_s + CurrentCalen(u"test"_s).ArrayHours()[1]->ID());

  f.btnKinds[2]->click();
  EXPECT_EQ(f.ColumnField(2), u"早A"_s);
  EXPECT_FALSE(f.gd->isColumnHidden(t.FieldIndex(u"早H0"_s)));
  EXPECT_TRUE(f.gd->isColumnHidden(t.FieldIndex(u"正H0"_s)));
}

TEST(TeacherStatsTwoWeeks, OneWeekLessonCountsHalf) {
  TFixtureTask task;
  stats_fixture::TSchool s = stats_fixture::BuildSchool(2, {u"甲"_s, u"乙"_s});
  // 语文 in both weeks once, and once in week 1 only, paired with 乙's 数学 in week 2.
  s.AddElem(s.Courses[0], {s.Bans[0]}, {s.Teachers[0]}, {{QType::正, {2, 1}}}, false);
  s.AddElem(s.Courses[1], {s.Bans[0]}, {s.Teachers[1]}, {{QType::正, {0, 1}}}, false);
  s.AddPiece(s.Bans[0], s.Courses[0], s.Courses[0]);
  s.AddPiece(s.Bans[0], s.Courses[0], s.Courses[1]);
  ASSERT_EQ(stats_fixture::PlaceAll(), 2);
  Tfm教师课时统计 stats(nullptr);
  stats.Button1->click();
  EXPECT_EQ(Rows(stats.Table(), {u"Teacher"_s, u"正"_s}), (QStringList{u"Teacher=甲 正=1.5"_s, u"Teacher=乙 正=0.5"_s}));
  Tfm教师各日课数分布 days(nullptr);
  EXPECT_EQ(days.Table().Cell(RowOf(days.Table(), u"甲"_s), u"正Total"_s), u"1.5"_s);
  EXPECT_EQ(days.Table().Cell(RowOf(days.Table(), u"乙"_s), u"正Total"_s), u"0.5"_s);
  Tfm教师各时课数分布 periods(nullptr);
  EXPECT_EQ(periods.Table().Cell(RowOf(periods.Table(), u"甲"_s), u"正Total"_s), u"1.5"_s);
}

}  // namespace

namespace {

// Each entry routine shows its window modally over the owner and closes with "关闭".
TEST(TeacherStatsEntryRoutines, ShowModallyAndClose) {
  TFixtureTask task;
  stats_fixture::BuildSchool(1, {u"甲"_s});
  const std::vector<std::pair<QString, std::function<void()>>> entries{
      {u"空课有课教师查询"_s, [] { ShowFreeBusyTeacherQuery(nullptr, false); }},
      {u"空课有课教师查询"_s, [] { ShowFreeBusyTeacherQuery(nullptr, true); }},
      {u"教师课时综合统计"_s, [] { ShowTeacherLessonStats(nullptr); }},
      {u"教师各日课数分布"_s, [] { ShowTeacherDayCounts(nullptr); }},
      {u"教师各时课数分布"_s, [] { ShowTeacherPeriodCounts(nullptr); }},
  };
  for (const auto &[title, entry] : entries) {
    SCOPED_TRACE(title.toStdString());
    DriveModal(entry, [&](QDialog *d) {
      EXPECT_EQ(d->windowTitle(), title);
      Child<QPushButton>(d, u"btnClose"_s)->click();
    });
  }
  EXPECT_EQ(Tfm空课有课教师查询::FCurrent, nullptr);
  EXPECT_EQ(Tfm教师课时统计::FCurrent, nullptr);
}

}  // namespace

// A school's worth of teachers: the subject box takes only the rows its subjects need and
// the results below show many teachers at once, not two.
TEST(TeacherStatsLayout, TheResultsGetTheRoomTheSubjectBoxDoesNotNeed) {
  TFixtureTask task;
  std::vector<QString> names;
  for (int i = 0; i < 14; ++i) names.push_back(u"教师%1"_s.arg(i + 1));
  stats_fixture::TSchool s = stats_fixture::BuildSchool(1, names);
  // One plan item per class and subject (twelve); the last two teachers share the first two.
  for (size_t i = 0; i < 12; ++i) {
    std::vector<TTeacher *> teachers = {s.Teachers[i]};
    if (i < 2) teachers.push_back(s.Teachers[12 + i]);
    s.AddElem(s.Courses[i / 3], {s.Bans[i % 3]}, teachers, {{QType::正, {1}}});
  }
  stats_fixture::PlaceAll();
  Tfm教师课时统计 f(nullptr);
  ASSERT_TRUE(ShowActive(&f));
  f.Button1->click();
  QApplication::processEvents();
  ASSERT_EQ(f.mmTable->RowCount(), 14);
  // Four subjects fit on one row of the box.
  const QRect last = f.lvCoursubs->visualItemRect(f.lvCoursubs->item(f.lvCoursubs->count() - 1));
  EXPECT_LE(f.lvCoursubs->viewport()->height(), last.bottom() + 1 + f.lvCoursubs->fontMetrics().height());
  EXPECT_GE(f.gd->viewport()->height() / 22, 8);
}
