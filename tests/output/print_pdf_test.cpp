// The printed timetables: the band laid out for the calendar, and the report written
// through QPrinter's PDF output and read back with poppler-utils (pdfinfo, pdftotext).
#include <gtest/gtest.h>

#include <QDialog>
#include <QPrintPreviewDialog>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "engine/cells/ban_cells.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/inst.h"
#include "output/ui/reporter.h"
#include "shell/client_globals.h"
#include "shell/mem_table.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/requirements/board_test_support.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;

namespace {

// A poppler tool's output; fails the test when the tool is missing or fails.
QString RunTool(const QString &tool, const QStringList &args) {
  QProcess p;
  p.start(tool, args);
  if (!p.waitForStarted(10000)) {
    // The failure is recorded without ending the test, because gtest's fatal assertions cannot be
    // used in a function that returns a value. The caller goes on with an empty text.
    ADD_FAILURE() << tool.toStdString() << " cannot be started: install poppler-utils (scripts/setup.sh)";
    return {};
  }
  p.waitForFinished(60000);
  EXPECT_EQ(p.exitCode(), 0) << tool.toStdString() << ": " << p.readAllStandardError().toStdString();
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Pages count from 1. Giving the same number as first and last page limits the text to that page,
// and the final "-" sends it to standard output, where RunTool reads it.
QString PageText(const QString &pdf, int page) {
  return RunTool(u"pdftotext"_s, {u"-f"_s, QString::number(page), u"-l"_s, QString::number(page), pdf, u"-"_s});
}

// The generated schools leave the day titles empty; give them the usual ones.
void TitleDays() {
  // Writes into the calendar of the current task, so it has to run after the school is built and
  // before the report is made.
  const TCalen &c = CurrentCalen(u"TitleDays"_s);
  for (int d = 0; d < c.NUM_D(); ++d) c.ArrayDays()[d]->Title = TDay::GetTitle_Default(c.NUM_W(), c.NUM_D(), d);
}

// The base folder the report looks for its optional background in, for one test.
class TBaseFolderScope {
public:
  explicit TBaseFolderScope(const QString &f) : FBefore(GBaseFolder) { GBaseFolder = f; }
  // Restoring in the destructor also covers a test that a failed ASSERT leaves early, so the next
  // test finds the folder as it was.
  ~TBaseFolderScope() { GBaseFolder = FBefore; }

private:
  QString FBefore;
};

TEST(PrintPdfLayout, WorkDaysOnlyColumnsAndPeriodSeparators) {
  board_test::TCalendarSpec spec;
  spec.M = 4;
  spec.A = 4;
  // Days 5 and 6 lose all 4 + 4 periods, so no working period is left on them and the
  // work-days-only report drops both columns.
  for (int d : {5, 6})
    for (int h = 0; h < 8; ++h) spec.rest.push_back(TDH::Create(d, h));
  board_test::TCalendarTask task(spec);
  TfmReporter r(1, true);
  EXPECT_EQ(r.ShownDays().size(), 5u);
  // The day columns share 158 mm and the period rows 104.5 mm: 158 / 5 = 31.6 mm a day and 104.5 /
  // 8 = 13.0625 mm a period.
  EXPECT_DOUBLE_EQ(r.ColumnWidth(), 158.0 / 5);
  EXPECT_DOUBLE_EQ(r.RowHeight(), 104.5 / 8);
  // Fields for every working day-period of the calendar, none for a rest one; one week:
  // no week fields.
  EXPECT_GE(r.Table().FieldIndex(u"D4H7_S"_s), 0);
  EXPECT_LT(r.Table().FieldIndex(u"D5H0"_s), 0);
  EXPECT_LT(r.Table().FieldIndex(u"D0H0_0"_s), 0);
  std::vector<double> separators;  // frame widths of the lines between periods, top down
  int dataMemos = 0;
  for (const TReportObject &o : r.Band()) {
    // The grid starts 34 mm down, so the strict comparison leaves out a line at its top edge.
    // Eight periods have seven lines between them, and the fourth, between morning and afternoon,
    // is the thick one.
    if (o.Kind == TReportObject::Line && o.Mm.height() == 0 && o.Mm.y() > 34 && o.Mm.width() == 190)
      separators.push_back(o.FrameWidth);
    if (o.Kind == TReportObject::DataMemo && o.Text.startsWith(u'D')) ++dataMemos;
  }
  EXPECT_EQ(separators, (std::vector<double>{1, 1, 1, 2, 1, 1, 1}));
  // Each cell has a main memo and a "_S" memo: 5 days x 8 periods x 2 = 80.
  EXPECT_EQ(dataMemos, 5 * 8 * 2);

  TfmReporter all(1, false);
  EXPECT_EQ(all.ShownDays().size(), 7u);
}

TEST(PrintPdfLayout, TwoWeekCellsFillEitherTheWholeOrTheWeekFields) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2);
  TfmReporter r(1, true);
  r.AddBans(s.Bans);
  const TMemTable &t = r.Table();
  int split = 0, whole = 0;
  for (int b = 0; b < 3; ++b)
    for (int d = 0; d < 5; ++d)
      for (int h = 0; h < 7; ++h) {
        const QString f = u"D%1H%2"_s.arg(d).arg(h);
        const auto texts = s.Bans[static_cast<size_t>(b)]->FArrayDHours[d][h]->GetVMTextsAAMS();
        // Two texts mean that the weeks differ: the whole-cell field stays empty and "_0" and "_1"
        // take one week each, with "_S" added for the sub text. A single text goes into the
        // whole-cell field and leaves the week fields empty.
        if (texts.size() == 2) {
          ++split;
          EXPECT_TRUE(t.Cell(b, f).isEmpty());
          EXPECT_EQ(t.Cell(b, f + u"_0"_s), texts[0].Main);
          EXPECT_EQ(t.Cell(b, f + u"_1_S"_s), texts[1].Sub);
        } else {
          ++whole;
          EXPECT_EQ(t.Cell(b, f), texts[0].Main);
          EXPECT_TRUE(t.Cell(b, f + u"_0"_s).isEmpty() && t.Cell(b, f + u"_1"_s).isEmpty());
        }
      }
  // Without these two checks the loop would also pass for a school that has only one kind of cell.
  EXPECT_GT(split, 0);
  EXPECT_GT(whole, 0);
  EXPECT_EQ(t.Cell(0, u"Mast"_s), u"高一1班"_s);
  EXPECT_FALSE(t.Cell(0, u"眉文2中"_s).contains(u"2020-2021"_s));
}

TEST(PrintPdfLayout, SchoolTermFollowsTheDate) {
  EXPECT_EQ(SchoolTermText(QDate(2024, 9, 1)), u"2024-2025学年上学期"_s);
  // January still belongs to the first term, so the school year starts in the year before the
  // date's own: 10 January 2025 gives 2024-2025.
  EXPECT_EQ(SchoolTermText(QDate(2025, 1, 10)), u"2024-2025学年上学期"_s);
  EXPECT_EQ(SchoolTermText(QDate(2025, 3, 1)), u"2024-2025学年下学期"_s);
}

TEST(PrintPdf, AllClassesTwoToAPage) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1);
  TitleDays();
  QTemporaryDir dir;
  TBaseFolderScope base(dir.path());  // no background picture there
  const QString pdf = dir.filePath(u"bans.pdf"_s);
  {
    // While this scope lives the report goes to the file. Without it the report opens a modal
    // preview, as the last test shows.
    TReportPdfScope scope(pdf);
    ReportAllBanTimetables(nullptr, true);
  }
  const QString info = RunTool(u"pdfinfo"_s, {pdf});
  // Three classes at two a page need two pages.
  EXPECT_TRUE(info.contains(QRegularExpression(u"Pages:\\s+2\\n"_s))) << info.toStdString();
  // A4 portrait; Qt's PDF writer gives the page box in whole points.
  EXPECT_TRUE(info.contains(QRegularExpression(u"Page size:\\s+595(\\.28)? x 84(1\\.89|2) pts"_s))) << info.toStdString();

  const TCalen &c = CurrentCalen(u"test"_s);
  for (int b = 0; b < 3; ++b) {
    SCOPED_TRACE(b);
    // Classes 0 and 1 are on page 1 and class 2 on page 2: 2 / 2 + 1 = 2.
    const QString text = PageText(pdf, b / 2 + 1);
    EXPECT_TRUE(text.contains(u"课程表"_s));
    EXPECT_TRUE(text.contains(s.Bans[static_cast<size_t>(b)]->Name()));
    for (int d = 0; d < 5; ++d) {
      // Any text contains the empty string, so an untitled day would pass the next check without
      // being printed at all.
      ASSERT_FALSE(c.ArrayDays()[d]->Title.isEmpty());
      EXPECT_TRUE(text.contains(c.ArrayDays()[d]->Title)) << c.ArrayDays()[d]->Title.toStdString();
    }
    EXPECT_TRUE(text.contains(u"第1节"_s));
    for (int d = 0; d < 5; ++d)
      for (int h = 0; h < 7; ++h)
        for (const auto &ms : s.Bans[static_cast<size_t>(b)]->FArrayDHours[d][h]->GetVMTextsAAMS()) {
          EXPECT_TRUE(text.contains(ms.Main)) << ms.Main.toStdString();
          EXPECT_TRUE(text.contains(ms.Sub)) << ms.Sub.toStdString();
        }
  }
}

TEST(PrintPdf, WeeksThatDifferShowBothHalvesOfTheCell) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(2);
  // The alternating piece of 高一3班 holds 音乐 in week 1 and 美术 in week 2.
  int cellD = -1, cellH = -1;
  // The break leaves only the period loop; the cellD < 0 condition then stops the day loop, so the
  // first matching cell is kept.
  for (int d = 0; d < 5 && cellD < 0; ++d)
    for (int h = 0; h < 7; ++h)
      if (s.Bans[2]->FArrayDHours[d][h]->GetVMTextsAAMS().size() == 2 &&
          s.Bans[2]->FArrayDHours[d][h]->GetVMTextsAAMS()[0].Main == u"音乐"_s) {
        cellD = d;
        cellH = h;
        break;
      }
  // The coordinates below are calculated from this cell, so the test cannot go on with -1.
  ASSERT_GE(cellD, 0) << "the alternating piece is not placed";
  QTemporaryDir dir;
  QFile garbage(dir.filePath(u"111.jpg"_s));  // an unreadable background is skipped
  ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
  garbage.write("not a picture");
  // Closing flushes the bytes, so the report meets a file with content and not an empty one.
  garbage.close();
  TBaseFolderScope base(dir.path());
  const QString pdf = dir.filePath(u"two.pdf"_s);
  {
    TReportPdfScope scope(pdf);
    ReportAllBanTimetables(nullptr, true);
  }
  // 高一3班 is the upper timetable of page 2.
  const QString html = RunTool(u"pdftotext"_s, {u"-bbox"_s, u"-f"_s, u"2"_s, u"-l"_s, u"2"_s, pdf, u"-"_s});
  // The -bbox output gives each word's box in points from the top left of the page, while the
  // layout is in millimetres.
  const double ptPerMm = 72 / 25.4;
  const double cw = 158.0 / 5, rh = 104.5 / 7;
  // The grid starts 42 mm from the left and 34 mm from the top. For day 0, left is 42 mm = 119.1
  // pt, mid is 57.8 mm = 163.8 pt and right is 73.6 mm = 208.6 pt.
  const double left = (42 + cellD * cw) * ptPerMm, mid = left + cw / 2 * ptPerMm, right = left + cw * ptPerMm;
  const double top = (34 + cellH * rh) * ptPerMm, bottom = top + rh * ptPerMm;
  // Takes the first match only, so the word must not occur earlier on the page than in the wanted
  // cell. When it is not found, x and y keep their values.
  auto centreOf = [&](const QString &word, double &x, double &y) {
    const QRegularExpression re(u"<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">"_s +
                                word + u"</word>"_s);
    const QRegularExpressionMatch m = re.match(html);
    if (!m.hasMatch()) return false;
    x = (m.captured(1).toDouble() + m.captured(3).toDouble()) / 2;
    y = (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2;
    return true;
  };
  double x = 0, y = 0;
  ASSERT_TRUE(centreOf(u"音乐"_s, x, y)) << html.left(2000).toStdString();
  // Week 1 belongs in the left half of the cell and week 2 in the right half. Comparing centres
  // leaves room for differences in font width.
  EXPECT_TRUE(x > left && x < mid && y > top && y < bottom) << x << "," << y;
  ASSERT_TRUE(centreOf(u"美术"_s, x, y));
  EXPECT_TRUE(x > mid && x < right && y > top && y < bottom) << x << "," << y;
}

TEST(PrintPdf, GroupsAndCancelledPickers) {
  TFixtureTask task;
  TSmallSchool s = BuildSmallSchool(1);
  QTemporaryDir dir;
  const QString pdf = dir.filePath(u"picked.pdf"_s);
  TReportPdfScope scope(pdf);
  DriveModal([] { ReportPickedTeacherTimetables(nullptr, true); }, [](QDialog *d) { d->reject(); });
  // This has to be checked before the next report, which writes to the same path.
  EXPECT_FALSE(QFile::exists(pdf));
  // All teachers: five, three pages.
  ReportAllTeacherTimetables(nullptr, true);
  // Five teachers at two a page fill three pages, with one teacher alone on the last.
  EXPECT_TRUE(RunTool(u"pdfinfo"_s, {pdf}).contains(QRegularExpression(u"Pages:\\s+3\\n"_s)));
  EXPECT_TRUE(PageText(pdf, 3).contains(u"刘老师"_s));
}

TEST(PrintPdf, UnwritableFileIsReported) {
  TFixtureTask task;
  BuildSmallSchool(1);
  TCapturingNotifier notes;
  TReportPdfScope scope(u"/nonexistent-folder/x.pdf"_s);
  ReportAllBanTimetables(nullptr, true);
  // Stops the test here if the count is wrong, since the next line reads the first notice. Exactly
  // one is expected although three classes would take two pages.
  ASSERT_EQ(notes.Notices.size(), 1u);
  EXPECT_EQ(notes.Notices[0].Caption, u"错误"_s);
}

}  // namespace

namespace {

TEST(PrintPdf, WithoutAFileTheReportOpensInThePreview) {
  TFixtureTask task;
  BuildSmallSchool(1);
  bool preview = false;
  // The callback only records the dialog's type and closes it; rejecting ends the modal loop, and
  // the result is checked after DriveModal returns.
  DriveModal([] { ReportAllBanTimetables(nullptr, true); }, [&](QDialog *d) {
    preview = qobject_cast<QPrintPreviewDialog *>(d) != nullptr;
    d->reject();
  });
  EXPECT_TRUE(preview);
}

}  // namespace
