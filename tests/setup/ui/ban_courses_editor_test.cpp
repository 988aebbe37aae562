// The teaching plan editor on the two-week small school: counts by menu and by the
// per-week dialog, runs, refusals, the day, daily-limit and same-day gates, the title
// menu, subdivisions, teachers, venues, exclusive subjects, combined items, and that an
// opening without edits leaves the task as it was.
#include <QLabel>
#include <QListWidget>
#include <QRadioButton>
#include <QToolButton>

#include "model/elem.h"
#include "setup/ui/ban_courses_editor.h"
#include "setup/ui/plan_item_dialogs.h"
#include "tests/setup/ui/editor_fixture.h"

namespace editor_test {

// Runs the editor on the small school. The static helpers below, except ClickTitle, don't act
// themselves: they return a function to be run on the modal dialog, which finds the widgets by
// object name, fills them in and closes the dialog. A renamed widget therefore breaks the tests
// and not the build.
class plan_editor : public TEditorTest {
protected:
  // Two weeks let a count differ between them: the cell shows 2|1 for 2 lessons in the odd week
  // and 1 in the even one, and a plain 5 when both are equal.
  int SchoolWeeks() const override { return 2; }

  static QMenu *ClickTitle(TFMBanCourses &f, const QString &field) {
    const int col = f.mmTable->FieldIndex(field);
    QTest::mouseClick(f.gd->TitleRow(), Qt::LeftButton, {}, f.gd->TitleRect(col).center());
    // Null means that the click opened no menu. The test is whether the menu is visible, so one
    // left open by an earlier click would count as opened by this one.
    return f.pm一天半天不多堂->isVisible() ? f.pm一天半天不多堂 : nullptr;
  }
  // Answers the per-week dialog with the odd and the even week's counts.
  static std::function<void(QDialog *)> Weeks(int odd, int even) {
    return [odd, even](QDialog *d) {
      Child<QSpinBox>(d, u"ed单"_s)->setValue(odd);
      Child<QSpinBox>(d, u"ed双"_s)->setValue(even);
      QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
    };
  }
  static std::function<void(QDialog *)> TickClasses(const QStringList &names) {
    return [names](QDialog *d) {
      auto *lv = Child<QListWidget>(d, u"lv"_s);
      // A name that isn't in the list is passed over without a failure; the checks on the cell
      // afterwards have to notice it.
      for (int i = 0; i < lv->count(); ++i)
        if (names.contains(lv->item(i)->text())) lv->item(i)->setCheckState(Qt::Checked);
      QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
    };
  }
  static std::function<void(QDialog *)> PickOne(const QString &name) {
    return [name](QDialog *d) {
      auto *lv = Child<QListWidget>(d, u"lv"_s);
      for (int i = 0; i < lv->count(); ++i)
        if (lv->item(i)->text() == name) {
          QTest::mouseClick(lv->viewport(), Qt::LeftButton, {}, lv->visualItemRect(lv->item(i)).center());
          QTest::keyClick(lv, Qt::Key_Return);
          return;
        }
      // Without a match the dialog is still closed, since a modal dialog left open would keep the
      // test from going on.
      ADD_FAILURE() << "no candidate " << name.toStdString();
      d->reject();
    };
  }
};

TEST_F(plan_editor, RowsFollowTheSubjectOrderAndShowTheItems) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  EXPECT_EQ(f.lbBan->text(), u"高一1班"_s);
  EXPECT_EQ(Column(f, u"Coursub"_s), (QStringList{u"语文"_s, u"数学"_s, u"英语"_s, u"物理"_s, u"体育"_s}));
  EXPECT_EQ(Column(f, u"一周节数正"_s), (QStringList{u"5"_s, u"5"_s, u"4"_s, u"2|1"_s, u"2"_s}));
  EXPECT_EQ(Column(f, u"2节连课次数正"_s)[0], u"1"_s);
  // The combined 体育 names the other class, so 高一1班 shows 高一2班 here and, after the switch below,
  // the reverse holds.
  EXPECT_EQ(Column(f, u"BansOther"_s)[4], u"高一2班"_s);
  EXPECT_EQ(Column(f, u"Teachers"_s)[0], u"张老师"_s);
  EXPECT_EQ(Column(f, u"ResNeeds"_s)[3], u"实验室"_s);
  // Switching classes.
  QTest::mouseClick(f.btnRight, Qt::LeftButton);
  EXPECT_EQ(f.BanIndex(), 1);
  EXPECT_EQ(Column(f, u"BansOther"_s)[4], u"高一1班"_s);
  QTest::mouseClick(f.btnLeft, Qt::LeftButton);
  // One click to the left returns to class 0 and the second has nowhere to go: the index stays at
  // 0 and doesn't wrap round to the last class.
  QTest::mouseClick(f.btnLeft, Qt::LeftButton);
  EXPECT_EQ(f.BanIndex(), 0);
}

TEST_F(plan_editor, OpeningAndClosingWithoutEditsKeepsTheTask) {
  // Taken before the editor is constructed, so that changes made by the opening itself, by the
  // switch from class 2 to 1 or by closing would all show.
  const std::string before = Doc();
  TFMBanCourses f(nullptr, 2);
  ASSERT_TRUE(ShowActive(&f));
  QTest::mouseClick(f.btnLeft, Qt::LeftButton);
  QTest::mouseClick(f.btnClose, Qt::LeftButton);
  EXPECT_EQ(Doc(), before);
}

TEST_F(plan_editor, LessonsPerWeekByMenuAndByWeek) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  const int row = RowOf(f, u"Coursub"_s, u"英语"_s);
  Choose(f, row, u"一周节数正"_s, u"3"_s);
  EXPECT_EQ(f.mmTable->Cell(row, u"一周节数正"_s), u"3"_s);
  // The menu sets 3 lessons for each week, and the total counts the cycle of two weeks: 3 + 3 = 6.
  EXPECT_EQ(School.Elem(0, u"英语"_s)->课节数()[QType::正].Total, 6);
  ChooseAndDrive(f, row, u"一周节数正"_s, u"设置.."_s, Weeks(3, 2));
  EXPECT_EQ(f.mmTable->Cell(row, u"一周节数正"_s), u"3|2"_s);
  // A double-click asks the same; cancelling changes nothing.
  const std::string before = Doc();
  DriveModal([&] {
    QTest::mouseDClick(f.gd->viewport(), Qt::LeftButton, {},
                       f.gd->CellRect(row, f.mmTable->FieldIndex(u"一周节数正"_s)).center());
  }, [](QDialog *d) { d->reject(); });
  EXPECT_EQ(Doc(), before);
}

TEST_F(plan_editor, RunsTakeSinglePeriodsAndTheLastKindCannotBeEmptied) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  const int math = RowOf(f, u"Coursub"_s, u"数学"_s);
  Choose(f, math, u"2节连课次数正"_s, u"1"_s);
  EXPECT_EQ(f.mmTable->Cell(math, u"2节连课次数正"_s), u"1"_s);
  // A run of two takes its periods from the single ones: 5 lessons become one pair and 3 singles,
  // and the weekly count stays 5.
  EXPECT_EQ(f.mmTable->Cell(math, u"一周节数正"_s), u"5"_s);
  EXPECT_TRUE(Notes.Notices.empty());

  // Taken after the change to 数学, so the comparison below covers the refused change alone.
  const std::string before = Doc();
  const int english = RowOf(f, u"Coursub"_s, u"英语"_s);
  Choose(f, english, u"一周节数正"_s, u"0"_s);
  ASSERT_EQ(Notes.Notices.size(), 1u);
  EXPECT_TRUE(Notes.Notices[0].Text.startsWith(u"请正确设置一周课数"_s)) << Notes.Notices[0].Text.toStdString();
  EXPECT_EQ(f.mmTable->Cell(english, u"一周节数正"_s), u"4"_s);
  EXPECT_EQ(Doc(), before);
}

TEST_F(plan_editor, DayItemsAreCaptionedPerWeekAndWantTheCycleCount) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  QStringList days;
  for (QAction *a : f.pm一周安排天数->actions())
    if (a->data().isValid()) days.append(a->text());
  // Seven days a week (the weekend rests), shown per week of the two.
  EXPECT_EQ(days, (QStringList{u"0.5天"_s, u"1天"_s, u"1.5天"_s, u"2天"_s, u"2.5天"_s, u"3天"_s, u"3.5天"_s}));
  // The captions are per week, but the gate stores days of the whole cycle: the third item reads
  // 1.5天 and sets NWant to 3.
  for (int i = 1; i <= 5; ++i) {
    Choose(f, 0, u"RG一周安排天数"_s, days[i - 1]);
    EXPECT_EQ(School.Elem(0, u"语文"_s)->FRG一周安排天数.NWant, float(i));
    EXPECT_EQ(School.Elem(0, u"语文"_s)->FRG一周安排天数.Level, EType::R);
  }
  EXPECT_TRUE(f.mmTable->Cell(0, u"RG一周安排天数"_s).startsWith(u'!'));
  Choose(f, 0, u"RG一周安排天数"_s, u"无所谓"_s);
  EXPECT_FALSE(School.Elem(0, u"语文"_s)->FRG一周安排天数.Enabled());
  EXPECT_EQ(f.mmTable->Cell(0, u"RG一周安排天数"_s), QString());
}

TEST_F(plan_editor, DailyLimitsIncludingTen) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  Choose(f, 0, u"RG一天安排节数上限"_s, u"!不超过10节"_s);
  // A reference into the plan item, so the checks below read what each later choice has written.
  const TRuleGate &max = School.Elem(0, u"语文"_s)->FRG一天安排节数上限;
  EXPECT_EQ(max.Level, EType::R);
  EXPECT_EQ(max.NWant, 10.f);
  Choose(f, 0, u"RG一天安排节数上限"_s, u"无所谓"_s);
  // 无所谓 switches the gate off, and the next choice of a limit has to switch it on again.
  EXPECT_FALSE(max.Enabled());
  Choose(f, 0, u"RG一天安排节数上限"_s, u"!不超过3节"_s);
  EXPECT_EQ(max.NWant, 3.f);
  EXPECT_TRUE(max.Enabled());
  Choose(f, 1, u"RG一天安排节数下限"_s, u"!不少于2节"_s);
  EXPECT_EQ(School.Elem(0, u"数学"_s)->FRG一天安排节数下限.NWant, 2.f);
  EXPECT_TRUE(f.mmTable->Cell(1, u"RG一天安排节数下限"_s).startsWith(u'!'));
}

TEST_F(plan_editor, TitleMenuOfTheSameDayGateSetsEveryRow) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  QMenu *m = ClickTitle(f, u"RG一天半天不多堂"_s);
  ASSERT_NE(m, nullptr);
  QAction *a = Item(m, u"不排同一天(尽量)"_s);
  // The menu is closed by hand, because triggering the action from code does not close it, and an
  // open one would spoil the last check of this test.
  m->hide();
  a->trigger();
  for (int r = 0; r < f.mmTable->RowCount(); ++r) {
    const TRuleGate &g = f.RowElem(r)->FRG一天半天不多堂;
    // 尽量 gives level Y and the 必须 item below gives R; 同一天 is kept apart from that as Mode 日.
    EXPECT_EQ(g.Level, EType::Y) << r;
    EXPECT_EQ(g.Mode, u'日') << r;
    EXPECT_EQ(f.mmTable->Cell(r, u"RG一天半天不多堂"_s), f.mmTable->Cell(0, u"RG一天半天不多堂"_s));
  }
  // A cell menu sets only its row.
  Choose(f, 1, u"RG一天半天不多堂"_s, u"!不排同半天(必须,哪怕影响整体排课效果)"_s);
  EXPECT_EQ(f.RowElem(1)->FRG一天半天不多堂.Level, EType::R);
  EXPECT_EQ(f.RowElem(0)->FRG一天半天不多堂.Level, EType::Y);
  // Other titles open nothing.
  EXPECT_EQ(ClickTitle(f, u"Teachers"_s), nullptr);
}

TEST_F(plan_editor, AddAndDeleteItemsAndTheSubdivision) {
  TCourse *info = TCourse::MNT_New(u"信息"_s, GInst->UcBook(GClientUser.SchoolKindAbouts));
  info->MNT_SolidSubNew(u"甲"_s);
  info->MNT_SolidSubNew(u"乙"_s);
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  // The menu is not popped up here, so the signal that brings its items up to date is sent by
  // hand. 语文 is already in the class's plan and is therefore disabled.
  Q_EMIT f.pmNew->aboutToShow();
  EXPECT_FALSE(Item(f.pmNew, u"语文"_s)->isEnabled());
  ASSERT_TRUE(Item(f.pmNew, u"信息"_s)->isEnabled());
  Item(f.pmNew, u"信息"_s)->trigger();
  const int row = f.mmTable->RowCount() - 1;
  EXPECT_EQ(f.mmTable->Cell(row, u"Coursub"_s), u"信息-?"_s);
  Choose(f, row, u"Coursub"_s, u"科目分型设定为\"信息-乙\""_s);
  EXPECT_EQ(f.mmTable->Cell(row, u"Coursub"_s), u"信息-乙"_s);
  Choose(f, row, u"Coursub"_s, u"科目分型待定"_s);
  EXPECT_EQ(f.mmTable->Cell(row, u"Coursub"_s), u"信息-?"_s);
  // A subject without subdivision has no menu there.
  EXPECT_EQ(ClickCell(f, 0, u"Coursub"_s), nullptr);

  f.gd->SetCurrentRow(row);
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  EXPECT_FALSE(School.Bans[0]->CheckCourse(info));
  EXPECT_EQ(f.mmTable->RowCount(), 5);
  // Deleting a combined item removes it from both classes.
  f.gd->SetCurrentRow(RowOf(f, u"Coursub"_s, u"体育"_s));
  QTest::mouseClick(f.btnDel, Qt::LeftButton);
  EXPECT_FALSE(School.Bans[1]->CheckCourse(School.Course(u"体育"_s)));
}

TEST_F(plan_editor, TeachersAndVenues) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  ChooseAndDrive(f, 0, u"Teachers"_s, u"添加教师"_s, PickOne(u"刘老师"_s));
  EXPECT_EQ(f.mmTable->Cell(0, u"Teachers"_s), u"张老师,刘老师"_s);
  Choose(f, 0, u"Teachers"_s, u"移除张老师"_s);
  EXPECT_EQ(f.mmTable->Cell(0, u"Teachers"_s), u"刘老师"_s);

  // The combined 体育 of two classes proposes 2 units for a new venue.
  const int pe = RowOf(f, u"Coursub"_s, u"体育"_s);
  Choose(f, pe, u"ResNeeds"_s, u"移除操场"_s);
  EXPECT_EQ(f.mmTable->Cell(pe, u"ResNeeds"_s), QString());
  int proposed = 0;
  ChooseAndDrive(f, pe, u"ResNeeds"_s, u"添加场地"_s, [&](QDialog *d) {
    proposed = Child<QSpinBox>(d, u"edNum"_s)->value();
    // This first OK comes without a venue: it raises a notice and leaves the dialog open, so the
    // same dialog can be completed and accepted afterwards.
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);  // no venue yet
    EXPECT_TRUE(d->isVisible());
    Child<QLineEdit>(d, u"edRes"_s)->setText(u"操场"_s);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  });
  EXPECT_EQ(proposed, 2);
  ASSERT_EQ(Notes.Notices.size(), 1u);
  EXPECT_EQ(Notes.Notices[0].Text, u"请正确选择场地！"_s);
  EXPECT_EQ(f.RowElem(pe)->ResNeedOf(School.Reses[0]), 2);
  ChooseAndDrive(f, pe, u"ResNeeds"_s, u"操场占用数调整"_s, [](QDialog *d) {
    // When the number is adjusted the venue is fixed; only the units can be changed.
    EXPECT_FALSE(Child<QLineEdit>(d, u"edRes"_s)->isEnabled());
    Child<QSpinBox>(d, u"edNum"_s)->setValue(1);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  });
  EXPECT_EQ(f.mmTable->Cell(pe, u"ResNeeds"_s), u"操场×1"_s);
}

TEST_F(plan_editor, ExclusiveSubjectsShowOnBothRows) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  ChooseAndDrive(f, 0, u"Cmxs"_s, u"添加互斥科目.."_s, [](QDialog *d) {
    auto *box = Child<QComboBox>(d, u"edCourse"_s);
    // OK is pressed three times: without a subject, with a subject but no way of exclusion, and
    // with both. The first two each raise a notice and keep the dialog open, which gives the two
    // notices checked below in this order.
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
    box->setCurrentIndex(box->findText(u"数学"_s));
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
    EXPECT_TRUE(d->isVisible());
    Child<QRadioButton>(d, u"rd3"_s)->setChecked(true);
    QTest::mouseClick(Child<QPushButton>(d, u"btnOK"_s), Qt::LeftButton);
  });
  ASSERT_EQ(Notes.Notices.size(), 2u);
  EXPECT_EQ(Notes.Notices[0].Text, u"请正确选择互斥科目!"_s);
  EXPECT_EQ(Notes.Notices[1].Text, u"请正确选择互斥方式!"_s);
  const QString chinese = f.mmTable->Cell(0, u"Cmxs"_s);
  EXPECT_TRUE(chinese.startsWith(u"数学!"_s)) << chinese.toStdString();
  EXPECT_TRUE(f.mmTable->Cell(1, u"Cmxs"_s).startsWith(u"语文!"_s));
  QMenu *m = ClickCell(f, 1, u"Cmxs"_s);
  const QStringList items = Items(m);
  if (m) m->hide();
  ASSERT_EQ(items.size(), 2);
  // The pair is one relation seen from two rows: removing it in the row of 数学 clears the row of 语文
  // too.
  Item(m, items[1])->trigger();
  EXPECT_EQ(f.mmTable->Cell(0, u"Cmxs"_s), QString());
  EXPECT_EQ(f.mmTable->Cell(1, u"Cmxs"_s), QString());
}

TEST_F(plan_editor, CombinedItemOfThreeClassesAndItsUndo) {
  std::vector<TElem *> english;
  for (int b = 0; b < 3; ++b) english.push_back(School.Elem(b, u"英语"_s));
  TElem::MNT_合班课New(english);
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  const int row = RowOf(f, u"Coursub"_s, u"英语"_s);
  EXPECT_EQ(f.mmTable->Cell(row, u"BansOther"_s), u"高一2班,高一3班"_s);
  // An item that is already combined can't be combined again; it has to be split first, as the
  // next step does.
  Choose(f, row, u"BansOther"_s, u"设置合班"_s);
  ASSERT_EQ(Notes.Notices.size(), 1u);
  EXPECT_EQ(Notes.Notices[0].Text, u"请先撤销原合班课！"_s);
  Choose(f, row, u"BansOther"_s, u"撤销合班"_s);
  EXPECT_EQ(f.mmTable->Cell(row, u"BansOther"_s), QString());
  for (int b = 0; b < 3; ++b) EXPECT_EQ(School.Elem(b, u"英语"_s)->Bans().size(), 1u);

  // And back: class 1 and 2 picked for class 0's item.
  ChooseAndDrive(f, row, u"BansOther"_s, u"设置合班"_s, TickClasses({u"高一2班"_s, u"高一3班"_s}));
  EXPECT_EQ(f.mmTable->Cell(row, u"BansOther"_s), u"高一2班,高一3班"_s);
  // Asked from the third class, to see that it shares the item of three classes and kept none of
  // its own.
  EXPECT_EQ(School.Elem(2, u"英语"_s)->Bans().size(), 3u);
}

TEST_F(plan_editor, DifferentTeachersCannotBeCombined) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  const int row = RowOf(f, u"Coursub"_s, u"数学"_s);
  const std::string before = Doc();
  ChooseAndDrive(f, row, u"BansOther"_s, u"设置合班"_s, TickClasses({u"高一3班"_s}));
  ASSERT_EQ(Notes.Notices.size(), 1u);
  EXPECT_TRUE(Notes.Notices[0].Text.contains(u"不一致!"_s)) << Notes.Notices[0].Text.toStdString();
  // The refusal comes after the classes were picked, so the document is compared to show that
  // nothing was half combined.
  EXPECT_EQ(Doc(), before);
}

// The small school's calendar has regular periods only: a count of another kind is
// refused with the kind named, and no piece is made (the task would not open again).
TEST_F(plan_editor, CountsOfAKindWithoutPeriodsAreRefused) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  const int row = RowOf(f, u"Coursub"_s, u"语文"_s);
  const std::string before = Doc();
  Choose(f, row, u"一周节数早"_s, u"2"_s);
  // The dialog is tried as well as the menu, with no lesson in the odd week: one lesson in a
  // single week is enough for the refusal.
  ChooseAndDrive(f, row, u"一周节数晚"_s, u"设置.."_s, Weeks(0, 1));
  ASSERT_EQ(Notes.Notices.size(), 2u);
  EXPECT_EQ(Notes.Notices[0].Text, u"日历中没有早课节次，语文(高一1班)的早课一周节数只能为 0！"_s);
  EXPECT_EQ(Notes.Notices[1].Text, u"日历中没有晚课节次，语文(高一1班)的晚课一周节数只能为 0！"_s);
  EXPECT_EQ(f.mmTable->Cell(row, u"一周节数早"_s), u"0"_s);
  EXPECT_EQ(Doc(), before);
}

// A combined item of 129 lessons a week, set through the per-week dialog, splits without
// a fault and the task opens again.
TEST_F(plan_editor, CombinedItemOfManyLessonsAWeekSplits) {
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  const int row = RowOf(f, u"Coursub"_s, u"体育"_s);
  ChooseAndDrive(f, row, u"一周节数正"_s, u"设置.."_s, Weeks(129, 129));
  Choose(f, row, u"BansOther"_s, u"撤销合班"_s);
  // The streamed Notices[0] is evaluated only when the check fails, so an empty list is not
  // indexed.
  EXPECT_TRUE(Notes.Notices.empty()) << Notes.Notices[0].Text.toStdString();
  EXPECT_EQ(f.mmTable->Cell(row, u"BansOther"_s), QString());
  EXPECT_EQ(f.mmTable->Cell(row, u"一周节数正"_s), u"129"_s);
  const nlohmann::ordered_json doc = GInst->SaveToJosn(false);
  TInstCurrentGuard keep(GInst);
  EXPECT_NO_THROW(TInst::CreateFromJosn(doc).reset());
}

// A task holds 32,767 plan items: with the task full, a subject added to a class and a
// combined item undone (which leaves an item per class) are refused with why.
TEST_F(plan_editor, NoPlanItemMoreThanATaskHolds) {
  std::vector<TBan *> bans;
  for (int b = 0; b < 200; ++b) bans.push_back(TBan::MNT_New(u"满%1"_s.arg(b)));
  TCourse *course = nullptr;
  FillUpTo(TDocSection::Elems, 0, [&](int i) {
    // A new course starts with every 200th item, so no class gets the same course twice: items 0
    // to 199 put 满科0 into the 200 classes, and item 200 begins again at class 0 with 满科1.
    if (i % 200 == 0) course = TCourse::MNT_New(u"满科%1"_s.arg(i / 200), GInst->UcBook(GClientUser.SchoolKindAbouts));
    TElem::MNT_单班课New(bans[size_t(i % 200)], course, course->Coursubs().front());
  });
  TFMBanCourses f(nullptr, 0);
  ASSERT_TRUE(ShowActive(&f));
  const int rows = f.mmTable->RowCount();
  Q_EMIT f.pmNew->aboutToShow();
  QAction *add = Item(f.pmNew, course->Name());
  ASSERT_TRUE(add && add->isEnabled());
  add->trigger();
  EXPECT_EQ(Notes.Single().Text,
            u"一个任务最多能保存 32767 个教学计划，现已有 32767 个，不能再增加 1 个，请先删除不用的教学计划！"_s);
  EXPECT_EQ(f.mmTable->RowCount(), rows);
  EXPECT_FALSE(School.Bans[0]->CheckCourse(course));

  // Clears the first refusal so that Single() sees the second alone.
  Notes.Clear();
  const int row = RowOf(f, u"Coursub"_s, u"体育"_s);
  // 体育 is one item for two classes. Splitting it makes two items out of one, and the full task has
  // no room for the extra one.
  Choose(f, row, u"BansOther"_s, u"撤销合班"_s);
  EXPECT_TRUE(Notes.Single().Text.endsWith(u":\r\n删除合班课后，每个班级各有一项教学计划。"_s)) << Notes.Single().Text.toStdString();
  EXPECT_EQ(f.mmTable->Cell(row, u"BansOther"_s), u"高一2班"_s);
  EXPECT_EQ(School.Course(u"体育"_s)->Elems().size(), 2u);
  EXPECT_EQ(EntityCount(TDocSection::Elems), KMaxEntityCount);
}

}  // namespace editor_test
