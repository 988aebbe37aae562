// The requirement card lists: card geometry, layout after deletions, texts, selection,
// keys, the card menu, scrolling and the entry routines.
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>

#include "common/rule_gate.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/tmx.h"
#include "model/inst.h"
#include "requirements/distribution_editor.h"
#include "requirements/distribution_lists.h"
#include "requirements/tmx_dialogs.h"
#include "tests/requirements/card_test_support.h"

namespace card_lists_test {

using namespace Qt::StringLiterals;
using namespace card_test;
using requirement_cards::TPic;

namespace {

// Starts from a default-constructed gate, so whatever other fields it has keep their defaults; the
// tests compare against a plain `TRuleGate{}` for the undecided case.
TRuleGate Gate(EType level, QChar mode, float nwant) {
  TRuleGate g;
  g.Level = level;
  g.Mode = mode;
  g.NWant = nwant;
  return g;
}

// Delivers one wheel event synchronously, so the scroll bar can be read right after the call. A
// delta of 120 is one notch; a negative delta moves the content down and the bar's value up.
void Wheel(QWidget *w, int delta) {
  // The pixel delta is left null and only the angle delta is set, as an ordinary notched mouse
  // reports it.
  QWheelEvent e(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

}  // namespace

// The width excludes the one-pixel grid line: 23 for five days gives the pitch of 24 that the card
// geometry below is built on. The function is static, so no dialog or task is needed.
TEST(card_lists, DayColumnWidthRoundsHalvesToEven) {
  const std::pair<int, int> cases[] = {{5, 23}, {6, 19}, {7, 16}, {14, 7}};
  for (auto [days, width] : cases)
    EXPECT_EQ(requirement_cards::TfmRequirementCards::CalcPicTimapColWidth(days), width) << days << " days";
}

// With five days and eight periods a card is 24 · 5 + 17 = 137 wide and 8 · 11 + 37 = 125 high. At
// gaps of 10 the fourth card starts at x = 3 · 147 + 10 = 451, and the fifth wraps to x = 10, y =
// 125 + 20 = 145.
TEST(card_lists, CardsFillRowsOfFourAndCloseUpAfterDeletion) {
  TCardTask task(Spec(5));
  TCapturingNotifier notes;
  for (int i = 0; i < 5; ++i) TBist::MNT_Custom_New();
  TfmBistsCustom list(nullptr);
  // Bound by reference to the list's own container: the checks after the deletion read its new
  // contents through the same name.
  const auto &pics = list.FScrb->Pics();
  ASSERT_EQ(pics.size(), 5u);
  EXPECT_EQ(pics[0]->geometry(), QRect(10, 10, 24 * 5 + 17, 8 * 11 + 37));
  EXPECT_EQ(pics[3]->x(), 3 * (pics[0]->width() + 10) + 10);
  EXPECT_EQ(pics[4]->y(), pics[0]->height() + 20);
  EXPECT_EQ(pics[4]->x(), 10);
  // The last vertical grid line is the card's rightmost pixel column, 136. The top grid line at 36
  // leaves 8 · 11 = 88 pixels for the periods, so the grid also ends on the last pixel row, 36 +
  // 88 = 124.
  EXPECT_EQ(pics[0]->FTimapXs.back(), pics[0]->width() - 1);
  EXPECT_EQ(pics[0]->FTimapYs.front(), 36);

  // Delete the first card with the Delete key: the others move up one place.
  TBist *second = std::get<TBist *>(pics[1]->FItem);
  // The click selects the card; the Delete key below is sent to the scroll area, not to the card,
  // and acts on that selection.
  QTest::mouseClick(pics[0], Qt::LeftButton);
  // A widget can hold the keyboard focus only in a visible window, so focus is demanded only if
  // the list is shown.
  EXPECT_TRUE(list.FScrb->hasFocus() || !list.isVisible());
  QTest::keyClick(list.FScrb, Qt::Key_Delete);
  // A deletion has to reach three places: the cards, the task's requirements and the list's own
  // FBists. One left behind would keep a pointer to a requirement that is gone.
  ASSERT_EQ(pics.size(), 4u);
  EXPECT_EQ(GInst->FBists.size(), 4u);
  EXPECT_EQ(list.FBists.size(), 4u);
  EXPECT_EQ(pics[0]->FItem, requirement_cards::TCardItem(second));
  EXPECT_EQ(pics[0]->pos(), QPoint(10, 10));
  // The former fifth card, alone in row 1, has moved up into the last place of row 0.
  EXPECT_EQ(pics[3]->F大行, 0);
  EXPECT_TRUE(list.SelectedPics().empty());
}

// Places are given by the current card count, not by how many were ever made: after three cards
// and one deletion the next card takes column 2 of row 0, not column 3.
TEST(card_lists, DeletingTheFirstOfThreeLeavesColumnTwoForANewCard) {
  TCardTask task(Spec(5));
  TCapturingNotifier notes;
  for (int i = 0; i < 3; ++i) TTmx::MNT_New({});
  TfmTmxs list(nullptr);
  const auto &pics = list.FScrb->Pics();
  ASSERT_EQ(pics.size(), 3u);
  EXPECT_EQ(pics[0]->size(), QSize(137, 113));
  // Selects through the scroll area's own routine instead of a mouse event; without a modifier the
  // card becomes the only one selected.
  list.FScrb->ClickPic(*pics[0], Qt::NoModifier);
  QTest::mouseClick(list.btnDels, Qt::LeftButton);
  ASSERT_EQ(pics.size(), 2u);
  EXPECT_EQ(pics[0]->F大列, 0);
  EXPECT_EQ(pics[1]->F大列, 1);
  EXPECT_EQ(GInst->FTmxs.size(), 2u);
  // The new group's dialog is closed as soon as it opens.
  QTimer::singleShot(0, [] {
    if (auto *d = TfmTmx::Current()) d->reject();
  });
  // The click does not return until the group's dialog closes, so the closing timer had to be
  // queued first. Rejecting the dialog does not undo the creation: the new card stays and is the
  // only one selected.
  QTest::mouseClick(list.btnNew, Qt::LeftButton);
  ASSERT_EQ(pics.size(), 3u);
  EXPECT_EQ(pics[2]->F大列, 2);
  EXPECT_EQ(pics[2]->F大行, 0);
  EXPECT_EQ(list.SelectedPics(), std::vector<TPic *>{pics[2]});
}

// Group cards have a shorter head than distribution cards: the grid starts at 24 and ends at 24 +
// 8 · 11 = 112, the last row of a 113-pixel card. Five cards are made so that one wraps, at y =
// 113 + 20 = 133.
TEST(card_lists, GroupCardsOfFiveDaysAndEightPeriods) {
  TCardTask task(Spec(5));
  for (int i = 0; i < 5; ++i) TTmx::MNT_New({});
  TfmTmxs list(nullptr);
  const auto &pics = list.FScrb->Pics();
  EXPECT_EQ(pics[0]->size(), QSize(137, 113));
  EXPECT_EQ(pics[4]->y(), 133);
  EXPECT_EQ(pics[0]->FTimapYs.front(), 24);
  EXPECT_EQ(pics[0]->FTimapYs.back(), 112);
}

// A gate holds the total over all weeks of the calendar, while the card shows it divided by their
// number: 5 over two weeks reads 2.5, and 6 reads 3 without a decimal part. Colours are
// 0x00BBGGRR, so 0x00FFFF is yellow and 0x0000FF red.
TEST(card_lists, ValueTextIsPerWeek) {
  struct Case {
    int weeks;
    TRuleGate gate;
    QString value;
    int color;
  };
  const Case cases[] = {
      {2, Gate(EType::Y, u'≥', 5), u"≥2.5"_s, 0x00FFFF},
      {1, Gate(EType::R, u'≥', 3), u"≥3"_s, 0x0000FF},
      {2, Gate(EType::R, u'=', 6), u"=3"_s, 0x0000FF},
      {1, TRuleGate{}, u"要求待定"_s, 0x000000},
      {1, Gate(EType::Y, QChar(), 2), u"2"_s, 0x00FFFF},  // a document gate without a relation
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.value.toStdString());
    // Built anew for each case because the number of weeks belongs to the calendar.
    TCardTask task(Spec(5, 4, 4, c.weeks));
    TBist *b = TBist::MNT_Custom_New();
    // A gate of level G is not applied; the requirement stays as created and must show the
    // undecided text.
    if (c.gate.Level != EType::G) b->MNT_Custom_RGChange(c.gate);
    const TDistCardTexts t = DistCardTextsOf(*b);
    EXPECT_EQ(t.Value, c.value);
    EXPECT_EQ(t.ValueColor, c.color);
  }
}

// A picture of each list and editor for a person to look at, when ZO_SHOTS names a folder.
TEST(card_lists, Screenshots) {
  // Without the variable the test is skipped before any task or window is made. The folder must
  // already exist, since saving a picture does not create it.
  const QString dir = qEnvironmentVariable("ZO_SHOTS");
  if (dir.isEmpty()) GTEST_SKIP();
  TCardTask task(Spec(5, 4, 4, 2));
  TBist *b = TBist::MNT_Custom_New();
  b->MNT_Custom_BanAdd(task.Bans[0]);
  b->MNT_Custom_DHChange(TDH{0, 1});
  b->MNT_Custom_RGChange(Gate(EType::R, u'≥', 5));
  // Left empty on purpose of contrast: the picture shows a filled card beside one with its
  // placeholder texts.
  TBist::MNT_Custom_New();
  TBistl::MNT_New(2);
  TTmx *x = TTmx::MNT_New({task.Teachers[0]});
  x->MNT_DHSet(1, 1, EType::Y);
  TfmBistsCustom list(nullptr);
  ASSERT_TRUE(ShowActive(&list));
  list.grab().save(dir + u"/bists.png"_s);
  TfmBistCustom editor(nullptr, b);
  ASSERT_TRUE(ShowActive(&editor));
  editor.grab().save(dir + u"/bist.png"_s);
  TfmBistls lists(nullptr);
  ASSERT_TRUE(ShowActive(&lists));
  lists.grab().save(dir + u"/bistls.png"_s);
  TfmTmxs groups(nullptr);
  ASSERT_TRUE(ShowActive(&groups));
  groups.grab().save(dir + u"/tmxs.png"_s);
  TfmTmx group(nullptr, x);
  ASSERT_TRUE(ShowActive(&group));
  group.grab().save(dir + u"/tmx.png"_s);
}

// Each text is checked first on an empty requirement, where a placeholder stands for what is still
// to be chosen, and again after filling it in.
TEST(card_lists, ScopeAndRangeTexts) {
  TCardTask task(Spec(5));
  TBist *b = TBist::MNT_Custom_New();
  TDistCardTexts t = DistCardTextsOf(*b);
  EXPECT_EQ(t.Line1, u"适用班级待定"_s);
  EXPECT_EQ(t.Line2, u"所有科目合计"_s);
  EXPECT_TRUE(t.TimeRangeEmpty);
  // The second class is added before the first: the card lists names in the order they were added,
  // not in the order of the task.
  b->MNT_Custom_BanAdd(task.Bans[1]);
  b->MNT_Custom_BanAdd(task.Bans[0]);
  // Switching the subject limit on without choosing a subject changes the meaning from all
  // subjects to undecided, so the text must change at this step already.
  b->MNT_Custom_CourseLtdOffToOn();
  EXPECT_EQ(DistCardTextsOf(*b).Line2, u"统计科目待定"_s);
  b->MNT_Custom_CourseAdd(task.Courses[0]);
  b->MNT_Custom_CourseAdd(task.Courses[2]);
  b->MNT_Custom_DHChange(TDH{1, 2});
  t = DistCardTextsOf(*b);
  EXPECT_EQ(t.Line1, u"高一2班,高一1班"_s);
  EXPECT_EQ(t.Line2, u"语文+英语"_s);
  EXPECT_FALSE(t.TimeRangeEmpty);

  TTist *tt = TTist::MNT_Custom_New();
  EXPECT_EQ(DistCardTextsOf(*tt).Line1, u"适用教师待定"_s);
  tt->MNT_Custom_TeacherAdd(task.Teachers[2]);
  EXPECT_EQ(DistCardTextsOf(*tt).Line1, u"王老师"_s);

  TBistl *l = TBistl::MNT_New(2);
  t = DistCardTextsOf(*l);
  EXPECT_EQ(t.Middle, u"2节连课"_s);
  EXPECT_EQ(t.Value, u"要求待定"_s);
  EXPECT_TRUE(t.TimeRangeEmpty);

  TTmx *x = TTmx::MNT_New({});
  EXPECT_EQ(TfmTmxs::NamesTextOf(*x), u"互斥组成员待定"_s);
  EXPECT_TRUE(TfmTmxs::TimeEmpty(*x));
  x->MNT_TeacherAdd(task.Teachers[0]);
  x->MNT_TeacherAdd(task.Teachers[1]);
  x->MNT_DHSet(0, 0, EType::Y);
  EXPECT_EQ(TfmTmxs::NamesTextOf(*x), u"张老师,李老师"_s);
  EXPECT_FALSE(TfmTmxs::TimeEmpty(*x));
}

// The painted card: silver rest cells, blue chosen cells, the value in its level's colour.
TEST(card_lists, CardPaintsRestRangeAndValue) {
  board_test::TCalendarSpec spec = Spec(5);
  // The last period of the last day, far from the chosen cell (0, 0), so the two colours cannot be
  // confused.
  spec.rest = {TDH{4, 7}};
  TCardTask task(spec);
  TBist *b = TBist::MNT_Custom_New();
  b->MNT_Custom_DHChange(TDH{0, 0});
  TfmBistsCustom list(nullptr);
  TPic *pic = list.FScrb->Pics().front();
  const QImage img = pic->grab().toImage();
  EXPECT_EQ(img.pixelColor(pic->CellRect(0, 0).center()), QColor(0, 0, 255));
  EXPECT_EQ(img.pixelColor(pic->CellRect(4, 7).center()), QColor(192, 192, 192));
  // The top left pixel of a cell's rectangle already has the cell's colour, so the rectangle
  // excludes the grid lines.
  EXPECT_EQ(img.pixelColor(pic->CellRect(2, 1).topLeft()), QColor(255, 255, 255));
  // The grid's frame.
  EXPECT_EQ(img.pixelColor(QPoint(pic->FTimapXs[0], pic->FTimapYs[3])), QColor(0, 0, 0));
}

// A plain click replaces the selection, and a click with Ctrl toggles one card. The edit command
// needs exactly one selected card and answers two or none with the same notice.
TEST(card_lists, SelectionAndTheEditCommand) {
  TCardTask task(Spec(5));
  TCapturingNotifier notes;
  TBist::MNT_Custom_New();
  TBist::MNT_Custom_New();
  TfmBistsCustom list(nullptr);
  const auto &pics = list.FScrb->Pics();
  QTest::mouseClick(pics[0], Qt::LeftButton);
  QTest::mouseClick(pics[1], Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(list.SelectedPics(), (std::vector<TPic *>{pics[0], pics[1]}));
  QTest::mouseClick(list.BtnOpen, Qt::LeftButton);
  EXPECT_EQ(notes.Single().Text, u"请正确选定需要编辑的项目！"_s);
  QTest::mouseClick(pics[1], Qt::LeftButton);
  EXPECT_EQ(list.SelectedPics(), std::vector<TPic *>{pics[1]});
  QTest::mouseClick(pics[1], Qt::LeftButton, Qt::ControlModifier);
  EXPECT_TRUE(list.SelectedPics().empty());
  EXPECT_FALSE(pics[1]->FSelected);
  // Forgets the notice from the attempt with two cards, so that the next one is read by itself.
  notes.Clear();
  QTest::mouseClick(list.BtnOpen, Qt::LeftButton);
  const TNotice n = notes.Single();
  EXPECT_EQ(n.Text, u"请正确选定需要编辑的项目！"_s);
  EXPECT_EQ(n.Caption, u"提示"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Info);
  // Deleting with nothing selected does nothing.
  QTest::mouseClick(list.btnDels, Qt::LeftButton);
  EXPECT_EQ(pics.size(), 2u);

  // With one card selected the editor opens on its requirement.
  QTest::mouseClick(pics[1], Qt::LeftButton);
  TBist *opened = nullptr;
  // The editor runs modally inside the click on BtnOpen, so its requirement is noted, and the
  // editor closed, from a timer queued beforehand.
  QTimer::singleShot(0, [&] {
    if (auto *e = TfmBistCustom::Current()) {
      opened = e->FBist;
      e->accept();
    }
  });
  QTest::mouseClick(list.BtnOpen, Qt::LeftButton);
  EXPECT_EQ(opened, std::get<TBist *>(pics[1]->FItem));
}

TEST(card_lists, CardMenuRefreshesAndRemoves) {
  TCardTask task(Spec(5));
  TBist::MNT_Custom_New();
  TBist::MNT_Custom_New();
  TfmBistsCustom list(nullptr);
  const QList<QAction *> actions = list.pmPic->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text(), u"视图刷新"_s);
  EXPECT_EQ(actions[1]->text(), u"移除"_s);
  // Refreshing needs no selection and keeps both cards, which the next line relies on when it
  // picks the second one.
  actions[0]->trigger();
  list.FScrb->ClickPic(*list.FScrb->Pics()[1], Qt::NoModifier);
  actions[1]->trigger();
  EXPECT_EQ(list.FScrb->Pics().size(), 1u);
  EXPECT_EQ(GInst->FBists.size(), 1u);

  TfmTmxs groups(nullptr);
  // The menu is laid out alike in both lists, but the second command is worded differently for
  // groups.
  EXPECT_EQ(groups.pmPic->actions()[1]->text(), u"删除"_s);
}

TEST(card_lists, OneWheelNotchScrollsTwentyPixels) {
  TCardTask task(Spec(5));
  // Twenty-four cards make six rows, 6 · 135 + 10 = 820 pixels, to leave room for scrolling.
  for (int i = 0; i < 24; ++i) TBist::MNT_Custom_New();
  TfmBistsCustom list(nullptr);
  ASSERT_TRUE(ShowActive(&list));
  QScrollBar *bar = list.FScrb->verticalScrollBar();
  // Two notches need a range beyond 40; with less, the bar would stop at its end and the values
  // below would say nothing about the step.
  ASSERT_GT(bar->maximum(), 40);
  bar->setValue(0);
  Wheel(list.FScrb->viewport(), -120);  // towards the user
  EXPECT_EQ(bar->value(), 20);
  Wheel(list.FScrb->viewport(), -120);
  EXPECT_EQ(bar->value(), 40);
  Wheel(list.FScrb->viewport(), 120);  // away from the user
  EXPECT_EQ(bar->value(), 20);
  // Over a card the area scrolls the same way.
  Wheel(list.FScrb->Pics()[5], -120);
  EXPECT_EQ(bar->value(), 40);
}

TEST(card_lists, ConsecutiveLessonListMakesCardsOfEachRunLength) {
  TCardTask task(Spec(5));
  TCapturingNotifier notes;
  TfmBistls list(nullptr);
  EXPECT_TRUE(list.FScrb->Pics().empty());
  const QList<QAction *> news = list.pmNew->actions();
  ASSERT_EQ(news.size(), 3);
  EXPECT_EQ(news[1]->text(), u"2节连课分布"_s);
  QString lll;
  // The label is copied while the editor is open, because the dialog may no longer exist once the
  // menu command returns.
  QTimer::singleShot(0, [&] {
    if (auto *e = TfmBistl::Current()) {
      lll = e->lbLLL->text();
      e->accept();
    }
  });
  news[1]->trigger();
  EXPECT_EQ(lll, u"2节连课"_s);
  EXPECT_EQ(notes.Single().Text, u"已成功创建一个班级课时分布要求！"_s);
  ASSERT_EQ(GInst->FBistls.size(), 1u);
  // The run length comes from the menu entry chosen, and the card's middle text below is derived
  // from it.
  EXPECT_EQ(GInst->FBistls[0]->Flll, 2);
  const auto &pics = list.FScrb->Pics();
  ASSERT_EQ(pics.size(), 1u);
  EXPECT_EQ(pics[0]->pos(), QPoint(10, 10));
  EXPECT_EQ(TfmDistCards::TextsOf(pics[0]->FItem).Middle, u"2节连课"_s);
  EXPECT_TRUE(pics[0]->FSelected);
}

// The entry routines of the main window's commands open their lists modally; "新建" in
// the class list creates a requirement, tells so and opens its editor.
TEST(card_lists, EntryRoutinesOpenTheLists) {
  // DriveModal takes the call that opens the list and the steps to perform on the open dialog.
  // Those steps must end by closing it, or the entry routine would not return.
  TCardTask task(Spec(5));
  TCapturingNotifier notes;
  DriveModal([] { ShowBistsCustomEditor(nullptr); },
             [&](QDialog *d) {
               auto *list = dynamic_cast<TfmBistsCustom *>(d);
               ASSERT_NE(list, nullptr);
               // The editor opens as a second modal dialog inside the list's own, so it needs its
               // own timer, queued before the click on btnNew.
               QTimer::singleShot(0, [] {
                 if (auto *e = TfmBistCustom::Current()) e->accept();
               });
               QTest::mouseClick(list->btnNew, Qt::LeftButton);
               EXPECT_EQ(list->FScrb->Pics().size(), 1u);
               QTest::mouseClick(list->RzBitBtn3, Qt::LeftButton);
             });
  EXPECT_EQ(notes.Single().Text, u"已成功创建一个班级课时分布要求！"_s);
  ASSERT_EQ(GInst->FBists.size(), 1u);
  EXPECT_TRUE(GInst->FBists[0]->IsCustom());

  notes.Clear();
  DriveModal([] { ShowTistsCustomEditor(nullptr); },
             [&](QDialog *d) {
               auto *list = dynamic_cast<TfmTistsCustom *>(d);
               ASSERT_NE(list, nullptr);
               QTimer::singleShot(0, [] {
                 if (auto *e = TfmTistCustom::Current()) e->accept();
               });
               QTest::mouseClick(list->btnNew, Qt::LeftButton);
               QTest::mouseClick(list->RzBitBtn3, Qt::LeftButton);
             });
  EXPECT_EQ(notes.Single().Text, u"已成功创建一个教师课时分布要求！"_s);
  EXPECT_EQ(GInst->FTists.size(), 1u);

  // These two lists are only opened and accepted; creating entries in them is tested above.
  for (auto entry : {&ShowBistlsEditor, &ShowTmxsEditor})
    DriveModal([entry] { entry(nullptr); }, [](QDialog *d) { d->accept(); });
}

}  // namespace card_lists_test
