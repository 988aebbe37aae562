// The wizard's calendar dialogs: the rest-times board with its geometry, clicks and
// header double-clicks; the rows of the make-up, long-break, good-period and
// disliked-period dialogs and what they hand back; the workbook chooser.
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QPushButton>

#include "setup/ui/calendar_dialogs.h"
#include "setup/ui/rest_times_dialog.h"
#include "tests/setup/ui/new_task_fixture.h"

namespace wizard_test {
namespace {

using wizard_calendar_pages = ::testing::Test;

// Period counts for the four stages in order: (1, 2, 2, 2) gives 早, then 1 and 2, then 3 and 4,
// then 晚1 and 晚2. The casts are needed because narrowing an int variable inside braces does not
// compile.
TSArray<uint8_t> Stages(int E, int M, int A, int N) {
  return TSArray<uint8_t>{{static_cast<uint8_t>(E), static_cast<uint8_t>(M), static_cast<uint8_t>(A),
                           static_cast<uint8_t>(N)}};
}

// These IDs are asked for from 1 to 7, while board cells count days from 0, so 日 is day 6 there.
std::vector<QString> WeekIDs() { return TDay::GetIDArray_Default(1, 7); }

// The order of the boxes is kept, so comparing the result checks the sequence of rows as well as
// their texts.
QStringList Captions(const std::vector<QCheckBox *> &boxes) {
  QStringList r;
  for (QCheckBox *b : boxes) r.append(b->text());
  return r;
}

// Turns each cell into a plain (day, period) pair, both counted from 0, in list order, so whole
// lists can be compared with literals.
std::vector<std::pair<int, int>> Cells(const TArrayEx<TDH> &list) {
  std::vector<std::pair<int, int>> r;
  for (const TDH &dh : list) r.emplace_back(dh.d, dh.h);
  return r;
}

// The board fits the designed 230 × 153 panel: cells as wide and high as fit, else the
// least size; the panel then takes exactly the board.
TEST(wizard_calendar_pages, RestTimesBoardSize) {
  const struct {
    int D, P;
    int w, h;
    QSize panel;
  } cases[] = {{7, 7, 30, 19, {232, 155}}, {14, 7, 15, 19, {16 * 14 + 15, 155}}, {5, 9, 42, 15, {43 * 5 + 15, 16 * 9 + 15}}};
  // Each panel side is a 15 pixel header plus one cell and one line per column or row: seven days
  // give 31 * 7 + 15 = 232. Fourteen days at width 15 need 239 and nine periods at height 15 need
  // 159, so in those cases the panel outgrows the designed size.
  for (const auto &c : cases) {
    // The stages have to add up to P, so the afternoon takes what four morning periods leave; a
    // case therefore needs P of at least 4.
    TfmNewTask公休时间 f(nullptr, c.D, TDay::GetIDArray_Default(1, c.D), {}, c.P, Stages(0, 4, c.P - 4, 0));
    EXPECT_EQ(f.XDayWidth, c.w) << c.D << "x" << c.P;
    EXPECT_EQ(f.YHourHeight, c.h) << c.D << "x" << c.P;
    EXPECT_EQ(f.plScrb->size(), c.panel) << c.D << "x" << c.P;
    // Cell (1, 1) lies past the header, one cell and one line: for 7 x 7 that is x = 15 + 30 + 1 =
    // 46 and y = 15 + 19 + 1 = 35.
    EXPECT_EQ(f.FScrb->Geometry().CellRect(1, 1), QRect(15 + c.w + 1, 15 + c.h + 1, c.w, c.h));
    EXPECT_EQ(TfmNewTask公休时间::Current(), &f);
  }
  // Each form registers itself as the current one while it lives. The last has left its scope
  // here, so the pointer must be null and not dangle.
  EXPECT_EQ(TfmNewTask公休时间::Current(), nullptr);
}

TEST(wizard_calendar_pages, RestTimesClicksAndHeaderDoubleClicks) {
  TfmNewTask公休时间 f(nullptr, 7, WeekIDs(), {TDH::Create(6, 0), TDH::Create(6, 1), TDH::Create(9, 0)}, 3,
                      Stages(0, 2, 1, 0));
  ASSERT_TRUE(ShowActive(&f));
  TScrb &b = *f.FScrb;
  const TScrbGeometry &g = b.Geometry();
  EXPECT_EQ(b.Shape().DayTexts[6], u"日"_s);
  EXPECT_EQ(b.Shape().HourTexts, (std::vector<QString>{u"1"_s, u"2"_s, u"3"_s}));
  EXPECT_EQ(b.HintAt(g.DayHeaderRect(0).center()), u"双击选择或反选该日次所有时点"_s);
  EXPECT_EQ(b.HintAt(g.HourHeaderRect(0).center()), u"双击选择或反选该节次所有时点"_s);
  // The listed cell outside the week is dropped.
  EXPECT_EQ(Cells(f.DH作息表.Get息时DHArray()), (std::vector<std::pair<int, int>>{{6, 0}, {6, 1}}));
  // A resting cell is navy with a white "休".
  EXPECT_EQ(b.grab().toImage().pixelColor(g.CellRect(6, 0).topLeft() + QPoint(1, 1)), QColor(0, 0, 128));

  // A single click marks one cell, so (0, 2) joins (6, 0) and (6, 1).
  QTest::mouseClick(&b, Qt::LeftButton, {}, g.CellRect(0, 2).center());
  // Day 6 is mixed: each cell inverted on its own.
  QTest::mouseDClick(&b, Qt::LeftButton, {}, g.DayHeaderRect(6).center());
  // On day 6, periods 0 and 1 were resting and go off, while period 2 comes on; (0, 2) on another
  // day is untouched.
  EXPECT_EQ(Cells(f.DH作息表.Get息时DHArray()), (std::vector<std::pair<int, int>>{{0, 2}, {6, 2}}));
  // Period 2 now rests on days 0 and 6 only. Inverting it leaves days 1 to 5, which the loop below
  // builds as the expected list.
  QTest::mouseDClick(&b, Qt::LeftButton, {}, g.HourHeaderRect(2).center());
  std::vector<std::pair<int, int>> column;
  for (int d = 1; d < 6; ++d) column.emplace_back(d, 2);
  EXPECT_EQ(Cells(f.DH作息表.Get息时DHArray()), column);
  // Neither the click nor the header double-clicks may leave cells selected on the board.
  EXPECT_TRUE(b.Selection().empty());
}

TEST(wizard_calendar_pages, RestTimesClearAndCancel) {
  TArrayEx<TDH> rest{TDH::Create(5, 0), TDH::Create(6, 0)};
  // The list is both input and output: after OK it holds what the board shows, here nothing
  // because the board was cleared.
  DriveModal([&] { EXPECT_TRUE(ShowRestTimesDialog(nullptr, 7, WeekIDs(), rest, 7, Stages(0, 4, 3, 0))); },
             [](QDialog *d) {
               // The cast has no run-time check and relies on the entry routine opening exactly
               // this dialog type.
               auto *f = static_cast<TfmNewTask公休时间 *>(d);
               QTest::mouseClick(f->btnClear, Qt::LeftButton);
               QTest::mouseClick(f->BtnOk, Qt::LeftButton);
             });
  EXPECT_TRUE(rest.IsEmpty());
  rest = {TDH::Create(5, 0)};
  DriveModal([&] { EXPECT_FALSE(ShowRestTimesDialog(nullptr, 7, WeekIDs(), rest, 7, Stages(0, 4, 3, 0))); },
             [](QDialog *d) {
               auto *f = static_cast<TfmNewTask公休时间 *>(d);
               // The board is changed before Cancel so that the test can tell a discarded edit
               // from no edit: (0, 0) must not reach the caller's list.
               QTest::mouseClick(f->FScrb, Qt::LeftButton, {}, f->FScrb->Geometry().CellRect(0, 0).center());
               QTest::mouseClick(f->BtnCancel, Qt::LeftButton);
             });
  EXPECT_EQ(Cells(rest), (std::vector<std::pair<int, int>>{{5, 0}}));
}

TEST(wizard_calendar_pages, MakeupDaysRows) {
  std::vector<TAPArray<bool>> flags(7);
  flags[5][SType::P] = true;                         // afternoon only
  flags[6][SType::A] = flags[6][SType::P] = true;    // both
  TfmNewTask补课日次 f(nullptr, 7, TDay::GetTitleArray_Default(1, 7), flags);
  ASSERT_EQ(f.FDArray_ck.size(), 7u);
  // Rows are 24 pixels apart. For row 3 the box sits at y = 24 * 3 + 26 = 98 and its combo at 95.
  EXPECT_EQ(f.FDArray_ck[3]->geometry(), QRect(11, 24 * 3 + 26, 55, 17));
  EXPECT_EQ(f.FDArray_cb[3]->pos(), QPoint(72, 24 * 3 + 23));
  EXPECT_EQ(f.FDArray_ck[5]->text(), u"星期六"_s);
  EXPECT_TRUE(f.FDArray_ck[5]->isChecked());
  EXPECT_EQ(f.FDArray_cb[5]->currentText(), u"仅下午"_s);
  EXPECT_EQ(f.FDArray_cb[6]->currentText(), u"上下午"_s);
  EXPECT_FALSE(f.FDArray_ck[0]->isChecked());
  EXPECT_FALSE(f.FDArray_cb[0]->isEnabled());
  // An unticked day shows no choice at all, index -1, instead of a greyed one.
  EXPECT_EQ(f.FDArray_cb[0]->currentIndex(), -1);
  EXPECT_EQ(f.GetFlags(), flags);  // handed back unchanged

  ASSERT_TRUE(ShowActive(&f));
  QTest::mouseClick(f.FDArray_ck[0], Qt::LeftButton);
  EXPECT_TRUE(f.FDArray_cb[0]->isEnabled());
  EXPECT_EQ(f.FDArray_cb[0]->currentText(), u"上下午"_s);
  // Index 1 is the morning-only choice, as the expected flags for day 0 show; ticking the day had
  // preselected both halves.
  f.FDArray_cb[0]->setCurrentIndex(1);
  // Unticking clears the combo too, so day 6 gives back neither half although it started with
  // both.
  QTest::mouseClick(f.FDArray_ck[6], Qt::LeftButton);
  EXPECT_FALSE(f.FDArray_cb[6]->isEnabled());
  EXPECT_EQ(f.FDArray_cb[6]->currentIndex(), -1);
  std::vector<TAPArray<bool>> expected(7);
  expected[0][SType::A] = true;
  expected[5][SType::P] = true;
  EXPECT_EQ(f.GetFlags(), expected);
}

// Gaps inside the stages only: never the noon or the supper gap.
TEST(wizard_calendar_pages, LongBreakRows) {
  const struct {
    TSArray<uint8_t> stages;
    QStringList captions;
  } cases[] = {
      {Stages(0, 4, 3, 0), {u"1-2"_s, u"2-3"_s, u"3-4"_s, u"5-6"_s, u"6-7"_s}},
      {Stages(1, 2, 2, 2), {u"早-1"_s, u"1-2"_s, u"3-4"_s, u"晚1-晚2"_s}},
      {Stages(0, 1, 0, 0), {}},
  };
  // In the first case 4-5 is the noon gap and gets no row. In the second, 2-3 and 4-晚1 are
  // missing, yet 早-1 is there, because the early period and the morning are not split by a long
  // gap. A single period has no gap.
  for (const auto &c : cases) {
    TfmNewTask大课间 f(nullptr, c.stages, {u"2-3"_s, u"4-5"_s});
    EXPECT_EQ(Captions(f.Fcklist), c.captions);
  }
  TfmNewTask大课间 f(nullptr, Stages(0, 4, 3, 0), {u"2-3"_s, u"4-5"_s, u"6-7"_s});
  EXPECT_EQ(f.Fcklist[2]->geometry().topLeft(), QPoint(15, 20 * 2 + 15));
  // 4-5 was passed in but has no row to tick, so it is dropped from what comes back.
  EXPECT_EQ(f.Get大课间Array(), (QStringList{u"2-3"_s, u"6-7"_s}));
}

TEST(wizard_calendar_pages, GoodPeriodRows) {
  // Each pair is a period counted from 1 and its grade, 1 for 好 and 2 for 好且最好. Four and three
  // periods make seven, so the entry for period 9 has no row.
  TfmNewTask好及最好节次 f(nullptr, 4, 3, {{3, 2}, {1, 1}, {9, 1}});
  EXPECT_EQ(Captions(f.FCKList), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s}));
  EXPECT_TRUE(f.FCKList[2]->isChecked());
  EXPECT_EQ(f.FCBList[2]->currentText(), u"好且最好"_s);
  EXPECT_EQ(f.FCBList[0]->currentText(), u"好"_s);
  EXPECT_FALSE(f.FCBList[1]->isEnabled());
  EXPECT_EQ(f.FCBList[1]->geometry(), QRect(50, 25 * 1 + 20, 95, 25));
  // The result follows the order of the rows, not the order passed in, and the entry for period 9
  // is gone.
  EXPECT_EQ(f.GetSelecteds(), (std::vector<TGoodPeriod>{{1, 1}, {3, 2}}));
  ASSERT_TRUE(ShowActive(&f));
  QTest::mouseClick(f.FCKList[6], Qt::LeftButton);
  // A newly ticked period starts at the lower grade, so it comes back as {7, 1}.
  EXPECT_EQ(f.FCBList[6]->currentText(), u"好"_s);
  QTest::mouseClick(f.FCKList[0], Qt::LeftButton);
  EXPECT_EQ(f.GetSelecteds(), (std::vector<TGoodPeriod>{{3, 2}, {7, 1}}));
}

// The dialogs carry their headings as window captions: without one a window manager
// shows the program's name.
TEST(wizard_calendar_pages, EachDialogIsTitledWithItsHeading) {
  // Neither dialog is shown, so the captions must already be set on construction.
  TfmNewTask好及最好节次 good(nullptr, 4, 3, {});
  TfmNewTask同嫌节次 disliked(nullptr, Stages(0, 4, 3, 0), {});
  EXPECT_EQ(good.windowTitle(), u"哪些节次教学效果好(最好)"_s);
  EXPECT_EQ(disliked.windowTitle(), u"哪些节次教师都嫌弃"_s);
}

TEST(wizard_calendar_pages, DislikedPeriodRows) {
  // Numbers run on from morning to afternoon, 1 to 7, while evening periods are named 晚1 and 晚2.
  // That makes ten rows with 早, and the ID 9 matches none of them.
  TfmNewTask同嫌节次 f(nullptr, Stages(1, 4, 3, 2), {u"4"_s, u"晚2"_s, u"9"_s});
  EXPECT_EQ(Captions(f.FCKList), (QStringList{u"早"_s, u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s,
                                              u"晚1"_s, u"晚2"_s}));
  EXPECT_EQ(f.GetSelectedIDArray(), (QStringList{u"4"_s, u"晚2"_s}));
  EXPECT_TRUE(f.FCKList[0]->font().bold());
  EXPECT_EQ(f.FCKList[0]->font().pointSize(), 11);
  QStringList ids{u"1"_s};
  DriveModal([&] { EXPECT_TRUE(ShowDislikedPeriodsDialog(nullptr, Stages(0, 4, 3, 0), ids)); },
             [](QDialog *d) {
               auto *g = static_cast<TfmNewTask同嫌节次 *>(d);
               // Without an early period the first box is period 1, not 早, and index 3 is period
               // 4.
               g->FCKList[0]->setChecked(false);
               g->FCKList[3]->setChecked(true);
               QTest::mouseClick(g->BtnOk, Qt::LeftButton);
             });
  // The caller's list is replaced, not added to: the unticked 1 is gone.
  EXPECT_EQ(ids, (QStringList{u"4"_s}));
}

TEST(wizard_calendar_pages, SelectXlsFileOffersExcel97Workbooks) {
  QTemporaryDir dir;
  const QString file = dir.path() + u"/课表.xls"_s;
  // A real workbook is written so that the dialog has an existing file to select.
  WriteBook(file, {{u"总体规划"_s, PlanRows()}});
  QString chosen;
  bool ok = false;
  DriveModal([&] { ok = SelectXlsFile(nullptr, u"请选择Excel名单文件(97-2003格式)"_s, dir.path(), chosen); },
             [&](QDialog *d) {
               auto *fd = qobject_cast<QFileDialog *>(d);
               ASSERT_NE(fd, nullptr);
               EXPECT_EQ(fd->windowTitle(), u"请选择Excel名单文件(97-2003格式)"_s);
               EXPECT_EQ(fd->nameFilters(), (QStringList{u"Excel97-2003(*.xls *.XLS)"_s}));
               // Both paths are resolved first, since a temporary directory may be reached through
               // a symbolic link and its spelling could then differ.
               EXPECT_EQ(QDir(fd->directory()).canonicalPath(), QDir(dir.path()).canonicalPath());
               fd->selectFile(file);
               // accept() is public in QDialog but protected in QFileDialog. The virtual call
               // through the base pointer still runs the file dialog's own version.
               d->accept();
             });
  EXPECT_TRUE(ok);
  EXPECT_EQ(QFileInfo(chosen).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
  // Only the return value tells a cancelled choice from a made one here; the path is not examined.
  DriveModal([&] { ok = SelectXlsFile(nullptr, u"t"_s, dir.path(), chosen); }, [](QDialog *d) { d->reject(); });
  EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace wizard_test
