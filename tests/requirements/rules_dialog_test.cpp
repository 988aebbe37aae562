/*
 * Tests the rule settings dialog, from the order and layout of its rows to the factor, the check
 * boxes and the progress line shown while the rows are built. A row edits one part of a rule,
 * named by FRule and FPartIndex. The tests work the row's widgets and then read the stored setting
 * back through TRuleOfTask, so the display and the stored value are checked apart. Typed factors
 * are judged after the focus has left the field, so those tests need a shown, active dialog.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include "common/rule_manager.h"
#include "model/rule_settings.h"
#include "requirements/progress_line.h"
#include "requirements/rules_dialog.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/requirements/dialog_test_support.h"
#include "tests/ui_support/capturing_notifier.h"

using namespace Qt::StringLiterals;

namespace rules_dialog_test {

using namespace requirement_dialogs_test;

// Row titles from top to bottom, and whether the row has the flexibility boxes.
const std::vector<std::pair<QString, bool>> kRows = {
    {u"科目同一时间上课班数上限"_s, true}, {u"科目指定时间不排课"_s, true},
    {u"指定时间不排节连"_s, true}, {u"班级指定时间课时分布要求"_s, true},
    {u"最好节次课时分配"_s, true}, {u"好节次课时分配"_s, true},
    {u"班级指定时间节连分布"_s, true}, {u"禁止非法连课"_s, true},
    {u"一周之内同一科目均衡安排"_s, false}, {u"一天半天同科不排多次"_s, true},
    {u"课程一周安排天数"_s, true}, {u"课程一天安排节数上限"_s, true},
    {u"课程一天安排节数下限"_s, true}, {u"班级指定时间预排"_s, true},
    {u"班级指定时间不排课"_s, true}, {u"课时充分安排,避免空课"_s, false},
    {u"趣味类课各天均衡兼排"_s, false}, {u"体育活动类课各天均衡兼排"_s, false},
    {u"理科各天均衡兼排"_s, false}, {u"文科各天均衡兼排"_s, false},
    {u"学生各天学习负荷均衡"_s, false}, {u"特定科目前后节次互斥"_s, false},
    {u"互斥科目不排前一节"_s, true}, {u"互斥科目不排同一天同半天"_s, true},
    {u"教师指定时间预排"_s, true}, {u"教师指定时间不排课"_s, true},
    {u"教师指定时间课时分布要求"_s, true}, {u"教师同嫌节次课时安排上限"_s, true},
    {u"教师同一时间不得多处上课"_s, true}, {u"教师一次连续上课上限"_s, true},
    {u"教师一天之内课时连续"_s, true}, {u"教师半天上课节数上限"_s, true},
    {u"教师一天上课节数上限"_s, true}, {u"教师各班教学进度一致"_s, true},
    {u"教师教案平齐"_s, true}, {u"教师一周有课半天数要求"_s, true},
    {u"教师一周上课天数要求"_s, true}, {u"教师各天课数均衡"_s, true},
    {u"教师同一天内避免上下半天都有课"_s, true}, {u"教师下午末节晚上首节不要都排"_s, true},
    {u"教师上午末节下午首节不要都排"_s, true}, {u"主科教师同一天内避免跨科跨级"_s, true},
    {u"教师同一天或半天内避免跨校区"_s, true}, {u"教师一天之内课时跨度上限"_s, true},
    {u"教师周末周首不都有课"_s, true}, {u"各班连上"_s, true},
    {u"场地指定时间不排课"_s, true}, {u"场地同一时间占用上限"_s, true},
    {u"互斥教师避免同时上课"_s, true},
};

class RulesDialog : public ::testing::Test {
protected:
  // The default rule settings are created once the school is in place and before a test builds its
  // dialog, because the rows are compared with these settings.
  void SetUp() override {
    School = BuildSmallSchool(1, false);
    CreateDefaultRUSettings(*GInst);
  }
  // Returns the first row with this title. A missing title records a failure and gives null, so a
  // caller that wants to stop there has to assert on the result.
  TfmRuleItem *Row(TfmRules &dlg, const QString &title) {
    for (TfmRuleItem *r : dlg.Items())
      if (r->Title() == title) return r;
    ADD_FAILURE() << "no row " << title.toStdString();
    return nullptr;
  }
  // Reads the stored factor, not the text in the field, since the field may show a refused entry.
  float Scaling(TfmRuleItem *r) { return TRuleOfTask::SettingPart(*r->FRule, r->FPartIndex).Scaling; }
  // Focuses the factor, types text over it and leaves it.
  void Type(TfmRules &dlg, TfmRuleItem *r, const QString &text) {
    FocusOn(r->edScaling);
    r->edScaling->selectAll();
    TypeText(r->edScaling, text);
    // The Close button only takes the focus here; it is not clicked, so the dialog stays open.
    FocusOn(dlg.btnClose);
  }
  TFixtureTask Task;
  TSmallSchool School;
};

TEST_F(RulesDialog, ListsEveryRulePartInCatalogueOrder) {
  TfmRules dlg(nullptr);
  const auto items = dlg.Items();
  // Fatal on purpose: the loop indexes both lists with the same i and would run past the end of
  // the shorter one.
  ASSERT_EQ(items.size(), kRows.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(items[i]->Title(), kRows[i].first);
    // The dialog is not shown in this test, so isVisible() would be false for every row.
    // isVisibleTo() asks whether the box would show if its row did.
    EXPECT_EQ(items[i]->ck自动排课时允许灵活->isVisibleTo(items[i]), kRows[i].second);
    EXPECT_EQ(items[i]->height(), kRows[i].second ? 40 : 30);
    EXPECT_EQ(items[i]->ckRule->isChecked(), TRuleOfTask::Enabled(*items[i]->FRule, items[i]->FPartIndex));
  }
  // A rule with four parts: its fourth part first.
  EXPECT_EQ(items[16]->FPartIndex, 3);
  // Indices 16 to 19 are the four rows ending in 兼排. The first is part 3 and the last is part 0,
  // so the position of a row must not be taken for its part index.
  EXPECT_EQ(items[19]->FPartIndex, 0);
  EXPECT_EQ(dlg.windowTitle(), u"排课优化调节"_s);
}

// The rightmost control of each row, right of which nothing of the row may lie.
int RowRight(TfmRuleItem *r) {
  // Takes the larger right edge of the two controls that can end a row, skipping a hidden one. Say
  // the reset button is at 300 with width 60 and the check box at 380 with width 90: right() is
  // left + width - 1, so the edges are 359 and 469 and the result is 469, or 359 where the box is
  // hidden. The value is then mapped to the row's parent.
  int right = 0;
  for (QWidget *w : {static_cast<QWidget *>(r->btn重置), static_cast<QWidget *>(r->ck手动排课时允许灵活)})
    if (w->isVisibleTo(r)) right = std::max(right, w->geometry().right());
  return r->mapTo(r->parentWidget(), QPoint(right, 0)).x();
}

// At its default size every row lies inside the dialog with its whole title; narrowed to
// its least width the rows still fit, and a title that no longer fits shows cut and tells
// itself in its tool-tip.
TEST_F(RulesDialog, RowsFitTheDialogWidthAndTitlesShowWholeOrTellThemselves) {
  TfmRules dlg(nullptr);
  ASSERT_TRUE(ShowActive(&dlg));
  QApplication::processEvents();
  // Kept before the loop starts resizing, which changes only the width and reuses this height.
  const QSize defaultSize = dlg.size();
  for (const int width : {defaultSize.width(), dlg.minimumWidth()}) {
    SCOPED_TRACE(width);
    dlg.resize(width, defaultSize.height());
    QApplication::processEvents();
    // Measured after the resize events have run, so it is the room left at the new width, less any
    // vertical scroll bar.
    const int room = dlg.ScrollBox->viewport()->width();
    EXPECT_FALSE(dlg.ScrollBox->horizontalScrollBar()->isVisible());
    for (TfmRuleItem *r : dlg.Items()) {
      SCOPED_TRACE(r->Title().toStdString());
      EXPECT_LE(RowRight(r), room);
      const bool whole = r->ckRule->text() == r->Title();
      if (width == defaultSize.width()) {
        EXPECT_TRUE(whole);
      }
      if (whole) continue;
      EXPECT_TRUE(r->ckRule->text().endsWith(u"…"_s));
      EXPECT_EQ(r->ckRule->toolTip(), r->Title());
    }
  }
}

TEST_F(RulesDialog, OpeningAndClosingChangesNothing) {
  const std::string before = Document();
  {
    TfmRules dlg(nullptr);
    ASSERT_TRUE(ShowActive(&dlg));
    QTest::mouseClick(dlg.btnClose, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
  }
  // Compared after the dialog has been destroyed, so a write made while closing or in the
  // destructor would show as well.
  EXPECT_EQ(Document(), before);
}

TEST_F(RulesDialog, ButtonsDoubleHalveAndReset) {
  TfmRules dlg(nullptr);
  TfmRuleItem *r = Row(dlg, u"教师一天上课节数上限"_s);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->edScaling->text(), u"标准强度"_s);
  QTest::mouseClick(r->btn提升, Qt::LeftButton);
  QTest::mouseClick(r->btn提升, Qt::LeftButton);
  // Each press doubles: 1, 2, 4. At factor 1 the field shows the bare text without a multiplier.
  EXPECT_EQ(r->edScaling->text(), u"标准强度×4"_s);
  EXPECT_EQ(Scaling(r), 4.0f);
  QTest::mouseClick(r->btn重置, Qt::LeftButton);
  EXPECT_EQ(r->edScaling->text(), u"标准强度"_s);
  for (int i = 0; i < 3; ++i) QTest::mouseClick(r->btn降低, Qt::LeftButton);
  // Three halvings from 1 give 0.5, 0.25 and 0.125, all exact in binary, so the text has no
  // rounding tail.
  EXPECT_EQ(r->edScaling->text(), u"标准强度×0.125"_s);
  QTest::mouseClick(r->btn重置, Qt::LeftButton);
  // Reset at 1 writes nothing.
  const std::string atOne = Document();
  QTest::mouseClick(r->btn重置, Qt::LeftButton);
  EXPECT_EQ(Document(), atOne);
}

TEST_F(RulesDialog, DoublingAndHalvingStopAtTheBounds) {
  TCapturingNotifier notes;
  TfmRules dlg(nullptr);
  TfmRuleItem *r = Row(dlg, u"教师一天上课节数上限"_s);
  for (int i = 0; i < 25; ++i) QTest::mouseClick(r->btn提升, Qt::LeftButton);
  EXPECT_EQ(Scaling(r), kRuleScalingMax);
  // Five notices for 25 presses leave 20 presses without one. Twenty doublings of 1 make 1048576.
  EXPECT_EQ(notes.Notices.size(), 5u);
  QTest::mouseClick(r->btn重置, Qt::LeftButton);
  // Drops the first five notices, so the count on the way down starts from zero.
  notes.Clear();
  for (int i = 0; i < 25; ++i) QTest::mouseClick(r->btn降低, Qt::LeftButton);
  EXPECT_EQ(Scaling(r), kRuleScalingMin);
  EXPECT_EQ(notes.Notices.size(), 5u);
  // The lower bound has to stay above zero, because doubling could never raise a factor of zero
  // again.
  EXPECT_GT(Scaling(r), 0.0f);
}

TEST_F(RulesDialog, TypedFactorsAreCheckedBeforeTheyAreStored) {
  TCapturingNotifier notes;
  TfmRules dlg(nullptr);
  ASSERT_TRUE(ShowActive(&dlg));
  TfmRuleItem *r = Row(dlg, u"教师一天上课节数上限"_s);
  FocusOn(r->edScaling);
  // While the field has the focus it shows the bare number for editing instead of the worded form.
  EXPECT_EQ(r->edScaling->text(), u"1"_s);
  FocusOn(dlg.btnClose);

  struct Case {
    QString typed;
    bool stored;
    float value;
  };
  // Refused entries expect 1, the factor set by the reset before each case. 1e30 fits in a float,
  // so it is refused for its size and not because it overflows.
  const Case cases[] = {
      {u"abc"_s, false, 1.0f}, {u"0"_s, false, 1.0f},    {u"-1"_s, false, 1.0f},
      {u"inf"_s, false, 1.0f}, {u"1e30"_s, false, 1.0f}, {u"2.5"_s, true, 2.5f},
      {u"0.1"_s, true, 0.1f},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.typed.toStdString());
    // Brings factor and text back to 1, since a refused entry stays in the field. The notices are
    // cleared afterwards so that only those for the typed text are counted.
    QTest::mouseClick(r->btn重置, Qt::LeftButton);
    notes.Clear();
    Type(dlg, r, c.typed);
    EXPECT_EQ(Scaling(r), c.value);
    if (c.stored) {
      EXPECT_TRUE(notes.Notices.empty());
      EXPECT_EQ(r->edScaling->text(), u"标准强度×"_s + RuleScalingNumber(c.value));
    } else {
      EXPECT_EQ(notes.Notices.size(), 1u);
      EXPECT_EQ(r->edScaling->text(), c.typed);  // kept for mending
    }
  }
  // 0.1 is the last case, so its text is still in the field. The nearest float to 0.1, written
  // with 15 significant digits, is 0.100000001490116.
  EXPECT_EQ(r->edScaling->text(), u"标准强度×0.100000001490116"_s);
  // The same value again writes nothing and says nothing.
  const std::string before = Document();
  notes.Clear();
  // Typing the displayed digits back yields the same float, so leaving the field finds no change
  // to store.
  Type(dlg, r, u"0.100000001490116"_s);
  EXPECT_EQ(Document(), before);
  EXPECT_TRUE(notes.Notices.empty());
}

TEST_F(RulesDialog, APointIsADecimalPointInEveryLocale) {
  // A default-constructed QLocale copies the current default, so it has to be made before the
  // default is replaced.
  const QLocale saved;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  TCapturingNotifier notes;
  {
    TfmRules dlg(nullptr);
    ASSERT_TRUE(ShowActive(&dlg));
    TfmRuleItem *r = Row(dlg, u"教师一天上课节数上限"_s);
    Type(dlg, r, u"0.5"_s);
    EXPECT_EQ(Scaling(r), 0.5f);
    // The German decimal comma is accepted next to the point, and neither form raises a notice.
    Type(dlg, r, u"0,25"_s);
    EXPECT_EQ(Scaling(r), 0.25f);
  }
  // Restored after the dialog is gone, so that later tests run under the locale they started with.
  QLocale::setDefault(saved);
  EXPECT_TRUE(notes.Notices.empty());
}

TEST_F(RulesDialog, CheckBoxesWriteAtOnce) {
  TfmRules dlg(nullptr);
  ASSERT_TRUE(ShowActive(&dlg));
  TfmRuleItem *r = Row(dlg, u"教师一天上课节数上限"_s);
  // The expected values are the opposite of the state before each click, so the test does not
  // depend on the defaults.
  const bool was = r->ckRule->isChecked();
  QTest::mouseClick(r->ckRule, Qt::LeftButton);
  EXPECT_EQ(TRuleOfTask::Enabled(*r->FRule, 0), !was);
  const std::string doc = Document();
  // The search covers the whole document and shows how the flag is written; the check above ties
  // the change to this rule.
  EXPECT_NE(doc.find(was ? "\"Enabled\":false" : "\"Enabled\":true"), std::string::npos);
  const bool auto0 = TRuleOfTask::Get自动灵活(*r->FRule, 0);
  QTest::mouseClick(r->ck自动排课时允许灵活, Qt::LeftButton);
  EXPECT_EQ(TRuleOfTask::Get自动灵活(*r->FRule, 0), !auto0);
  const bool manual0 = TRuleOfTask::Get手动灵活(*r->FRule, 0);
  QTest::mouseClick(r->ck手动排课时允许灵活, Qt::LeftButton);
  EXPECT_EQ(TRuleOfTask::Get手动灵活(*r->FRule, 0), !manual0);
}

TEST_F(RulesDialog, TheEntryRoutineShowsTheDialogAfterTheProgressLineCloses) {
  const std::string before = Document();
  bool shown = false;
  // The progress line runs pending events while the rows are built, so wait for the
  // dialog itself rather than for the first turn of the event loop.
  QTimer poll;
  poll.setInterval(10);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    // Any other modal widget, or none, gives null here, and the timer tries again 10 ms later.
    auto *d = dynamic_cast<TfmRules *>(QApplication::activeModalWidget());
    if (!d) return;
    poll.stop();
    shown = true;
    EXPECT_EQ(OpenedProgressLine(), nullptr);
    // Ends the dialog's modal loop, which lets ShowRulesDialog return to the test.
    d->reject();
  });
  poll.start();
  ShowRulesDialog(nullptr);
  EXPECT_TRUE(shown);
  EXPECT_EQ(Document(), before);
}

TEST(ProgressLine, OpensStepsAndCloses) {
  StepProgressLine(1);  // nothing open: nothing happens
  CloseProgressLine();
  OpenProgressLine(nullptr, 43);
  TfmProgressLine *line = OpenedProgressLine();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->ProTotalParts(), 43);
  EXPECT_EQ(line->ProPartsComplete(), 0);
  for (int i = 0; i < 43; ++i) StepProgressLine(1);
  EXPECT_EQ(line->ProPartsComplete(), 43);
  EXPECT_EQ(line->ProPercent(), 100);
  CloseProgressLine();
  EXPECT_EQ(OpenedProgressLine(), nullptr);
  // Closed part way through: freed at once.
  OpenProgressLine(nullptr, 10);
  StepProgressLine(3);
  // A QPointer becomes null when its object is destroyed. No event loop runs before the check, so
  // a deletion put off with deleteLater() would fail it.
  QPointer<TfmProgressLine> partial = OpenedProgressLine();
  CloseProgressLine();
  EXPECT_TRUE(partial.isNull());
}

}  // namespace rules_dialog_test
