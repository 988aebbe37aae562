// The lesson combinations editor on the small school: first-fit packing of the cards,
// holes reused and closed by a rebuild, a card wider than the board, cards created when
// first seen, and the commands with the model's messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "engine/placement/xpatt.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/inst.h"
#include "requirements/vm_blocks.h"
#include "requirements/xpatt_link.h"
#include "requirements/xpatts_board.h"
#include "requirements/xpatts_editor.h"
#include "shell/ui_helpers.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/requirements/dialog_test_support.h"
#include "tests/ui_support/capturing_notifier.h"
#include "tests/ui_support/ui_test_helpers.h"

using namespace Qt::StringLiterals;
using requirement_dialogs_test::MenuItem;
using requirement_dialogs_test::MenuTexts;

namespace xpatts_board_test {

using xpatts_board::TPic;
using xpatts_board::TPicAgent;
using xpatts_board::TPicText;
using xpatts_board::TScrb;

// Gives the board a client area of exactly w × h pixels.
void SizeClient(TScrb &b, int w, int h) {
  b.show();
  // Each pass adds the gap between the wanted and the present viewport: a widget 642 wide with a
  // viewport of 640, asked for 780, becomes 782. A resize can make scroll bars come or go and
  // change the gap, so the step is repeated after pending events have run.
  for (int i = 0; i < 3; ++i) {
    b.resize(b.width() + w - b.viewport()->width(), b.height() + h - b.viewport()->height());
    QApplication::processEvents();
  }
  // Only the width is asserted, since it decides how many columns the board gets and thus every
  // expected position.
  ASSERT_EQ(b.ClientWidth(), w);
}

// The grid cells a card covers, with both ends inclusive: a card of six rows and six columns in
// the corner is 0-5, 0-5. The stream operator makes a failed comparison readable.
struct TBox {
  int Br1, Br2, Bc1, Bc2;
  friend bool operator==(const TBox &, const TBox &) = default;
  friend std::ostream &operator<<(std::ostream &o, const TBox &b) {
    return o << "rows " << b.Br1 << "-" << b.Br2 << " columns " << b.Bc1 << "-" << b.Bc2;
  }
};
TBox BoxOf(const TPicAgent *a) { return {a->Br1, a->Br2, a->Bc1, a->Bc2}; }

class XPattBoard : public ::testing::Test {
protected:
  // Two weeks: class 3's 音乐|美术 is already a combination of one class and one row.
  void SetUp() override { School = BuildSmallSchool(2, false); }

  // A one-class, one-row combination: x in week 1 and y in week 2 of a class.
  TPatt *OneByOne(int ban, const QString &x, const QString &y) {
    return Make({TElean::GetItem(School.Elem(ban, x), 0, 0), TElean::GetItem(School.Elem(ban, y), 1, 0)});
  }
  // 语文 of every class in the first row of both weeks: three classes wide.
  TPatt *ThreeClasses(int row = 0) {
    std::vector<PElean> u;
    for (int b = 0; b < 3; ++b)
      for (int w = 0; w < 2; ++w) u.push_back(TElean::GetItem(School.Elem(b, u"语文"_s), w, row));
    return Make(u);
  }
  // Creates the combination in the model only. A board that is already built does not show it
  // until PlacePatt or a rebuild is called. The check is an EXPECT because an ASSERT cannot be
  // used in a function that returns a value, so a failure yields whatever the call left in x,
  // initially null.
  TPatt *Make(const std::vector<PElean> &Units) {
    TError2 err;
    TPatt *x = nullptr;
    EXPECT_TRUE(TPatt::MNT_XPattNew(QType::正, Units, err, x, 0)) << err.Text().toStdString();
    return x;
  }

  TFixtureTask Task;
  TCapturingNotifier Notes;
  TSmallSchool School;
};

TEST_F(XPattBoard, PacksFirstFitLeftToRightThenDown) {
  TPatt *a = School.Alternating;
  TPatt *b = OneByOne(0, u"语文"_s, u"数学"_s);
  TScrb board(nullptr, nullptr, {});
  SizeClient(board, 780, 300);
  board.图表构建();
  // Columns are 10 pixels wide and one more is added than fits whole: 780 / 10 + 1 = 79. The last
  // one therefore ends at pixel 789, beyond the client edge.
  EXPECT_EQ(board.ColumnCount(), 79);
  EXPECT_EQ(board.FBcObjs.back()->X2(), 789);
  EXPECT_EQ(a->BcCount(), 6);
  EXPECT_EQ(a->BrCount(), 6);
  EXPECT_EQ(BoxOf(board.AgentOf(a)), (TBox{0, 5, 0, 5}));
  EXPECT_EQ(BoxOf(board.AgentOf(b)), (TBox{0, 5, 6, 11}));
  EXPECT_EQ(board.RowCount(), 6);
  EXPECT_EQ(board.Canvas()->height(), 300);  // the rows end above the client height

  // A taller card extends the rows; the next short one still fits beside it.
  TPatt *c = Make({TElean::GetItem(School.Elem(0, u"英语"_s), 0, 0), TElean::GetItem(School.Elem(0, u"物理"_s), 0, 1)});
  EXPECT_EQ(board.PlacePatt(c)->Br2, 8);
  // The taller card took columns 12-17, so this one starts at 18. It needs only rows 0-5, while
  // the board keeps the nine rows of its tallest card.
  EXPECT_EQ(BoxOf(board.PlacePatt(OneByOne(0, u"数学"_s, u"语文"_s))), (TBox{0, 5, 18, 23}));
  EXPECT_EQ(board.RowCount(), 9);
}

TEST_F(XPattBoard, ACardAsWideAsTheBoardTakesAWhollyFreeRow) {
  TScrb board(nullptr, nullptr, {});
  SizeClient(board, 155, 300);
  board.图表构建();
  ASSERT_EQ(board.ColumnCount(), 16);
  TPatt *wide = ThreeClasses();
  ASSERT_EQ(wide->BcCount(), 16);
  // The card needs all 16 columns, and rows 0-5 already hold the fixture's card in columns 0-5.
  // The first place where the full width is free is row 6.
  EXPECT_EQ(BoxOf(board.PlacePatt(wide)), (TBox{6, 11, 0, 15}));
  // Sixteen columns reach pixel 159, slightly past the client width of 155, but the partly cut
  // last column must not cause horizontal scrolling.
  EXPECT_EQ(board.horizontalScrollBar()->maximum(), 0);
}

TEST_F(XPattBoard, ACardWiderThanTheBoardWidensItWithHorizontalScrolling) {
  TPatt *wide = ThreeClasses();
  TScrb board(nullptr, nullptr, {});
  SizeClient(board, 40, 200);
  board.图表构建();
  // A width of 40 pixels would give only 5 columns, so the widest card sets the count instead: 16
  // columns, or 160 pixels of canvas.
  EXPECT_EQ(board.ColumnCount(), 16);
  EXPECT_EQ(BoxOf(board.AgentOf(School.Alternating)), (TBox{0, 5, 0, 5}));
  EXPECT_EQ(BoxOf(board.AgentOf(wide)), (TBox{6, 11, 0, 15}));
  QApplication::processEvents();
  EXPECT_EQ(board.Canvas()->width(), 160);
  EXPECT_GT(board.horizontalScrollBar()->maximum(), 0);
  // The widened columns serve the next cards too; one right of the client area is
  // created when scrolled into view.
  TPicAgent *next = board.PlacePatt(OneByOne(0, u"语文"_s, u"数学"_s));
  EXPECT_EQ(BoxOf(next), (TBox{0, 5, 6, 11}));
  board.UpdateRange();
  board.CreateVisiblePics();
  // The card starts at column 6, which is pixel 60, and the view ends before pixel 40. It has a
  // place on the board but no widget yet; scrolling to 60 brings it in.
  EXPECT_EQ(next->Pic, nullptr);
  board.horizontalScrollBar()->setValue(60);
  EXPECT_NE(next->Pic, nullptr);
}

TEST_F(XPattBoard, CardsAreCreatedWhenFirstSeen) {
  std::vector<TPatt *> made;
  const QString subjects[] = {u"语文"_s, u"数学"_s, u"英语"_s, u"物理"_s};
  // Four subjects in ordered pairs without repeats give 4 × 3 = 12 combinations. With the
  // fixture's own there are 13 cards, enough to push the last one far below the view.
  for (const QString &x : subjects)
    for (const QString &y : subjects)
      if (x != y) made.push_back(OneByOne(0, x, y));
  TScrb board(nullptr, nullptr, {});
  SizeClient(board, 130, 80);  // two cards a row, one row of cards in view
  board.图表构建();
  // The agent holds the position and exists from the build on, while its Pic stays null until the
  // card scrolls into view. Keeping the agent lets the test watch that change.
  const TPicAgent *last = board.AgentOf(made.back());
  ASSERT_GT(last->Br1, 20);
  EXPECT_NE(board.AgentOf(School.Alternating)->Pic, nullptr);
  EXPECT_EQ(last->Pic, nullptr);
  // The range ends 10 pixels below the last row, less the 80 pixels that are in view.
  EXPECT_EQ(board.verticalScrollBar()->maximum(), board.FBrObjs.back()->Y2() + 10 - 80);
  board.verticalScrollBar()->setValue(board.verticalScrollBar()->maximum());
  EXPECT_NE(last->Pic, nullptr);
  // Wheel steps of 25 pixels; never above the top.
  board.verticalScrollBar()->setValue(0);
  QWheelEvent down(QPointF(5, 5), board.mapToGlobal(QPointF(5, 5)), {}, QPoint(0, -120), Qt::NoButton, {},
                   Qt::NoScrollPhase, false);
  // The event goes to the viewport because a scroll area receives its wheel events through it. An
  // angle of -120 is one notch downwards.
  QApplication::sendEvent(board.viewport(), &down);
  EXPECT_EQ(board.verticalScrollBar()->value(), 25);
}

class XPattsEditor : public XPattBoard {
protected:
  // The base set-up must come first: the editor's board is filled from the combinations that exist
  // when the form is made.
  void SetUp() override {
    XPattBoard::SetUp();
    Form = std::make_unique<TFMXPatts>(nullptr);
    ASSERT_TRUE(ShowActive(Form.get()));
  }
  TScrb &Board() { return *Form->FScrb; }
  // Null has two meanings here: the combination has no place on the board, or it has one but its
  // card has not been in view yet.
  TPic *Card(const TPatt *p) {
    TPicAgent *a = Board().AgentOf(p);
    return a ? a->Pic : nullptr;
  }
  void Click(const TPatt *p, Qt::KeyboardModifiers m = {}) {
    TPic *c = Card(p);
    ASSERT_NE(c, nullptr);
    QTest::mouseClick(c, Qt::LeftButton, m, QPoint(30, 20));
  }
  QStringList TextsOf(const TPic *c) {
    QStringList r;
    for (const TPicText &t : c->Texts()) r.append(t.Text);
    return r;
  }
  std::unique_ptr<TFMXPatts> Form;
};

TEST_F(XPattsEditor, ANewCombinationIsSilverWithoutCopiesAndSkyBlueWithOne) {
  const size_t before = GInst->FXPatts.size();
  // Triggering the menu item opens a modal dialog, so the definition is filled in by the second
  // function and the results are checked after the dialog has closed.
  DriveModal([&] { MenuItem(Form->pmNew, u"组合关联（正）"_s)->trigger(); },
             [&](QDialog *d) {
               auto *f = static_cast<TFMXPatt *>(d);
               f->FVMBox->SetHeadObject(f->FVMBox->VMHead(0), School.Bans[0]);
               QString why;
               ASSERT_TRUE(f->FVMBox->PutElem(f->FVMBox->VMCell(0, 0, 0), School.Elem(0, u"语文"_s), why));
               ASSERT_TRUE(f->FVMBox->PutElem(f->FVMBox->VMCell(0, 0, 1), School.Elem(0, u"英语"_s), why));
               QTest::mouseClick(f->btnOK, Qt::LeftButton);
             });
  ASSERT_EQ(GInst->FXPatts.size(), before + 1);
  TPatt *x = GInst->FXPatts.back();
  TPic *c = Card(x);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(BoxOf(c->FAgent), (TBox{0, 5, 6, 11}));
  EXPECT_EQ(c->size(), QSize(60, 60));
  EXPECT_EQ(c->CellColor(), TColorToQColor(0xC0C0C0));
  EXPECT_TRUE(TextsOf(c).contains(u"份数待定"_s));
  EXPECT_TRUE(TextsOf(c).contains(u"×0"_s));
  // Two weeks that differ: two half-width texts.
  ASSERT_EQ(c->FCells_Text[0][0], (QStringList{u"语文"_s, u"英语"_s}));
  ASSERT_EQ(c->CellFills().size(), 2u);
  // Each week gets 25 pixels, half of the 50 a class takes. Pixel (12, 12), sampled below, lies
  // just inside the corner of this first fill.
  EXPECT_EQ(c->CellFills()[0].Rect, QRect(10, 10, 25, 29));
  EXPECT_EQ(c->grab().toImage().pixelColor(12, 12), TColorToQColor(0xC0C0C0));

  Click(x);
  QTest::mouseClick(Form->btnInc, Qt::LeftButton);
  EXPECT_TRUE(Notes.Notices.empty());
  EXPECT_EQ(x->FParkets.size(), 1u);
  // The card was fetched before the copy was added, so this also requires the existing card to
  // change in place rather than be replaced by a new one.
  EXPECT_EQ(c->CellColor(), TColorToQColor(0xF0CAA6));
  EXPECT_FALSE(TextsOf(c).contains(u"份数待定"_s));
  EXPECT_TRUE(TextsOf(c).contains(u"×1"_s));
  EXPECT_EQ(c->grab().toImage().pixelColor(12, 12), TColorToQColor(0xF0CAA6));

  // The first click takes the count from 1 to 0 without a message. The second finds nothing to
  // remove, so exactly one notice is expected, and it names 0 as the limit.
  QTest::mouseClick(Form->btnDec, Qt::LeftButton);
  QTest::mouseClick(Form->btnDec, Qt::LeftButton);
  const TNotice n = Notes.Single();
  EXPECT_EQ(n.Text, u"至多只能缩减0份！"_s);
  EXPECT_EQ(n.Kind, TNotifyKind::Error);
  EXPECT_TRUE(x->FParkets.empty());
}

TEST_F(XPattsEditor, CommandsNeedExactlyOneSelectedCard) {
  TPatt *b = OneByOne(0, u"语文"_s, u"数学"_s);
  // The combination was made directly in the model after the form opened, so the board needs a
  // rebuild before its card can be clicked.
  Board().Rebuild();
  QTest::mouseClick(Form->btnInc, Qt::LeftButton);
  EXPECT_EQ(Notes.Single().Text, u"请正确选择要操作的对象！"_s);
  EXPECT_EQ(Notes.Single().Caption, u"提示"_s);
  Notes.Clear();
  QTest::mouseClick(Form->btnOpen, Qt::LeftButton);
  EXPECT_EQ(Notes.Single().Text, u"请正确选择要查看的对象！"_s);
  Notes.Clear();
  Click(School.Alternating);
  Click(b, Qt::ControlModifier);
  // The selection keeps the order of the clicks. Two selected cards are refused with the same
  // message as none.
  EXPECT_EQ(Board().FSelection, (std::vector<TPic *>{Card(School.Alternating), Card(b)}));
  QTest::mouseClick(Form->btnDec, Qt::LeftButton);
  EXPECT_EQ(Notes.Single().Text, u"请正确选择要操作的对象！"_s);
  Notes.Clear();
  // A right click opens the card menu and keeps the selection.
  QTest::mousePress(Card(School.Alternating), Qt::RightButton, {}, QPoint(30, 20));
  EXPECT_TRUE(Form->pmPic->isVisible());
  EXPECT_EQ(MenuTexts(Form->pmPic), (QStringList{u"新建"_s, u"组合定义.."_s, u"组合份数+"_s, u"组合份数-"_s, u"删除"_s}));
  Form->pmPic->hide();
  EXPECT_EQ(Board().FSelection.size(), 2u);
  // A plain click selects the card alone; the browse shows it.
  Click(b);
  EXPECT_EQ(Board().FSelection, (std::vector<TPic *>{Card(b)}));
  DriveModal([&] { QTest::mouseClick(Form->btnOpen, Qt::LeftButton); },
             [&](QDialog *d) {
               auto *f = static_cast<TFMXPatt *>(d);
               EXPECT_EQ(f->FPatt, b);
               EXPECT_EQ(f->FVMBox->VMHead(0)->FText, u"高一1班"_s);
               QTest::mouseClick(f->btnClose, Qt::LeftButton);
             });
  EXPECT_TRUE(Notes.Notices.empty());
}

TEST_F(XPattsEditor, DeleteLeavesAHoleThatTheNextCardFillsAndARebuildCloses) {
  TPatt *b = OneByOne(0, u"语文"_s, u"数学"_s);
  TPatt *c = OneByOne(0, u"数学"_s, u"语文"_s);
  // Counted before the copy is added, so that deleting the combination can be shown to undo what
  // the copy did to the pieces.
  const size_t pieces = GInst->FParkets.size();
  TError2 err;
  ASSERT_TRUE(b->MNT_XPattInc(1, err));
  Board().Rebuild();
  EXPECT_EQ(BoxOf(Board().AgentOf(c)), (TBox{0, 5, 12, 17}));
  Click(b);
  QTest::mouseClick(Form->btnDel, Qt::LeftButton);
  // After the deletion b serves only as an address to search for; the test does not read through
  // it.
  EXPECT_EQ(Board().AgentOf(b), nullptr);
  EXPECT_TRUE(Board().FSelection.empty());
  EXPECT_EQ(std::count(GInst->FXPatts.begin(), GInst->FXPatts.end(), b), 0);
  EXPECT_EQ(GInst->FParkets.size(), pieces);  // the copy's lessons went back to the plan items
  // The remaining card has not moved, so columns 6-11 stay empty. The next card of that size is
  // placed there instead of at column 18.
  EXPECT_EQ(BoxOf(Board().AgentOf(c)), (TBox{0, 5, 12, 17}));

  TPatt *d = OneByOne(0, u"英语"_s, u"物理"_s);
  EXPECT_EQ(BoxOf(Board().PlacePatt(d)), (TBox{0, 5, 6, 11}));

  Click(School.Alternating);
  QTest::mouseClick(Form->btnDel, Qt::LeftButton);
  EXPECT_EQ(Board().AgentOf(School.Alternating), nullptr);
  // The point must miss the cards, which end at pixel 179 across and 59 down; the double click
  // then lands on bare canvas and rebuilds. Both cards are packed again from column 0, in the
  // order of their creation.
  QTest::mouseDClick(Board().Canvas(), Qt::LeftButton, {}, QPoint(400, 200));
  EXPECT_EQ(BoxOf(Board().AgentOf(c)), (TBox{0, 5, 0, 5}));
  EXPECT_EQ(BoxOf(Board().AgentOf(d)), (TBox{0, 5, 6, 11}));
}

TEST_F(XPattsEditor, NewOffersTheKindsTheCalendarUses) {
  Form->pmNew->popup(QPoint(0, 0));
  QStringList enabled;
  for (QAction *a : Form->pmNew->actions())
    if (a->isEnabled()) enabled.append(a->text());
  Form->pmNew->hide();
  EXPECT_EQ(enabled, QStringList{u"组合关联（正）"_s});
  // The first entry of the card menu is 新建, and its submenu is checked without being opened.
  for (QAction *a : Form->pmPic->actions().front()->menu()->actions()) EXPECT_TRUE(a->isEnabled());
}

}  // namespace xpatts_board_test
