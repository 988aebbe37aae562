// The tray of unplaced lessons as a widget: what it shows in each view, its cards' texts,
// colours and selection, rebuilding, cards made as they come into view, and the scroll
// range that follows rows added after the build.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QToolButton>
#include <QScrollBar>
#include <QTest>
#include <set>

#include "engine/placement/parket.h"
#include "engine/pito/pito.h"
#include "engine/placement/patt.h"
#include "model/ban.h"
#include "model/inst.h"
#include "model/teacher.h"
#include "tests/workspace/tray_fixture.h"
#include "workspace/studio_form.h"

using namespace Qt::StringLiterals;
using tray_fixture::Tray;

namespace tray_test {

std::set<TParket *> Shown(候表::TScrb *tray) {
  std::set<TParket *> r;
  for (const auto &a : tray->PicAgents()) r.insert(a->Parket);
  return r;
}

template <class V>
std::set<TParket *> AsSet(const V &v) {
  return std::set<TParket *>(v.begin(), v.end());
}

// A shown tab over the one-week small school with a few pieces of two classes waiting.
struct TTrayScene {
  TStudioFixture F{1200};
  std::vector<TParket *> Off0, Off1;
  TTrayScene() {
    Off0 = tray_fixture::TakeOff(GInst->FBans[0], 1, 3);
    const auto doubles = tray_fixture::TakeOff(GInst->FBans[0], 2, 1);
    Off0.insert(Off0.end(), doubles.begin(), doubles.end());
    Off1 = tray_fixture::TakeOff(GInst->FBans[1], 1, 2);
    F.Main().resize(1200, 800);
    F.Main().show();
    QApplication::processEvents();
    Tray(F)->Rebuild();
  }
};

// Whether any pixel of the rectangle differs from the card's background.
bool InkIn(const QImage &img, const QRect &r) {
  const QRgb back = QColor(0xE8, 0xF1, 0xF9).rgb();
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x)
      if (img.pixel(x, y) != back) return true;
  return false;
}

}  // namespace tray_test

using tray_test::TTrayScene;

TEST(TrayChart, ShowsTheWaitingPiecesOfTheView) {
  TTrayScene s;
  候表::TScrb *tray = Tray(s.F);
  ASSERT_TRUE(tray);
  EXPECT_FALSE(s.F.Tab().StudioForm()->lb候表Notice->isVisible());
  EXPECT_EQ(tray->parentWidget(), s.F.Tab().StudioForm()->pl候表);
  // Master view: every waiting piece of the task, in the task's order.
  ASSERT_EQ(s.F.Tab().SVI.ViewKind, TViewKind::总简);
  EXPECT_EQ(tray_test::Shown(tray), tray_test::AsSet(GInst->GetWaitingParkets()));
  std::vector<TParket *> order;
  for (const auto &a : tray->PicAgents()) order.push_back(a->Parket);
  EXPECT_EQ(order, GInst->GetWaitingParkets());
  // The packing used the tray's real width, and every card lies in view and is made.
  EXPECT_EQ(tray->BcCount(), (tray->viewport()->width() + 1 + 9) / 10);
  EXPECT_EQ(tray->Pics().size(), tray->PicAgents().size());
  for (const auto &a : tray->PicAgents()) {
    ASSERT_TRUE(a->Pic);
    EXPECT_EQ(a->Pic->geometry(), QRect(a->X1, a->Y1, 10 * a->BcCount, 10 * a->BrCount));
  }
  // Individual views: the viewed class's or teacher's waiting pieces.
  s.F.Tab().课表视图Go(TViewKind::分详, TDim::班, GInst->FBans[1]);
  tray = Tray(s.F);
  EXPECT_EQ(tray_test::Shown(tray), tray_test::AsSet(s.Off1));
  s.F.Tab().课表视图Go(TViewKind::分详, TDim::班, GInst->FBans[2]);
  EXPECT_TRUE(Tray(s.F)->PicAgents().empty());
  TTeacher *teacher = s.Off0.front()->GetTeachers().front();
  s.F.Tab().课表视图Go(TViewKind::分详, TDim::师, teacher);
  EXPECT_EQ(tray_test::Shown(Tray(s.F)), tray_test::AsSet(teacher->GetWaitingParkets()));
  s.F.Tab().课表视图Go(TViewKind::总详, TDim::班, {});
  EXPECT_EQ(tray_test::Shown(Tray(s.F)), tray_test::AsSet(GInst->GetWaitingParkets()));
}

TEST(TrayChart, CardLayoutTextsAndColours) {
  TTrayScene s;
  s.F.Tab().课表视图Go(TViewKind::分详, TDim::班, GInst->FBans[0]);
  候表::TScrb *tray = Tray(s.F);
  TParket *dbl = s.Off0.back();
  ASSERT_EQ(dbl->GetNOH(), 2);
  候表::TPic *pic = tray->PicOf(dbl);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->size(), QSize(60, 70));
  EXPECT_EQ(pic->FInterXs, (std::vector<int>{9}));
  EXPECT_EQ(pic->FInterYs, (std::vector<int>{9, 39}));
  EXPECT_EQ(pic->FColHeadTexts, QStringList{GInst->FBans[0]->FName});
  EXPECT_EQ(pic->FCells_Text[0][0], QStringList{u"语文"_s});
  EXPECT_EQ(pic->FCells_Text[1][0], QStringList{u"语文"_s});
  EXPECT_EQ(pic->CellRect(1, 1), QRect(QPoint(10, 10), QPoint(58, 38)));
  EXPECT_EQ(pic->CellRect(2, 1), QRect(QPoint(10, 40), QPoint(58, 68)));
  EXPECT_EQ(pic->WeekRect(1, 1, 0), QRect(QPoint(10, 10), QPoint(34, 38)));
  EXPECT_EQ(pic->WeekRect(1, 1, 1), QRect(QPoint(34, 10), QPoint(58, 38)));
  // The mouse's cell: lines and the head strip are no cell.
  struct TCase {
    QPoint P;
    int Row, Col;
  } cases[] = {{{20, 20}, 1, 1}, {{20, 50}, 2, 1}, {{20, 39}, -1, 1}, {{8, 20}, -1, -1}, {{20, 5}, -1, -1}, {{59, 20}, 1, 1}};
  for (const TCase &c : cases) {
    EXPECT_EQ(pic->RowAt(c.P), c.Row) << c.P.x() << "," << c.P.y();
    EXPECT_EQ(pic->ColAt(c.P), c.Col) << c.P.x() << "," << c.P.y();
  }
  // Moving over the card highlights the row and the cell under the mouse.
  QTest::mouseMove(pic, QPoint(20, 50));
  EXPECT_EQ(pic->FCursorEnteredRow, 2);
  EXPECT_EQ(pic->CellColor(2, 1), 0xBB0000);
  EXPECT_EQ(pic->CellColor(1, 1), 0xFCE2CB);
  dbl->Fix();
  EXPECT_EQ(pic->CellColor(2, 1), 0x626262);
  EXPECT_EQ(pic->CellColor(1, 1), 0xC0C0C0);
  dbl->UnFix();
  const QImage img = pic->grab().toImage();
  EXPECT_EQ(img.pixelColor(15, 45), QColor(0x00, 0x00, 0xBB));
  EXPECT_EQ(img.pixelColor(15, 15), QColor(0xCB, 0xE2, 0xFC));
  EXPECT_EQ(img.pixelColor(30, 39), QColor(Qt::white));  // the line between the rows
  // A regular lesson shows no kind in its left strip.
  EXPECT_FALSE(tray_test::InkIn(img, QRect(0, 12, 8, 55)));
  pic->SetCursorEntered(false);
  EXPECT_EQ(pic->FCursorEnteredRow, -1);
}

TEST(TrayChart, SelectionByClickAndCtrlClick) {
  TTrayScene s;
  候表::TScrb *tray = Tray(s.F);
  ASSERT_GE(tray->Pics().size(), 3u);
  候表::TPic *a = tray->Pics()[0], *b = tray->Pics()[1], *c = tray->Pics()[2];
  QTest::mouseClick(a, Qt::LeftButton, {}, QPoint(20, 20));
  QTest::mouseClick(b, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
  EXPECT_EQ(tray->Selection(), (std::vector<候表::TPic *>{a, b}));
  EXPECT_TRUE(a->Selected());
  QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier, QPoint(20, 20));
  EXPECT_EQ(tray->Selection(), (std::vector<候表::TPic *>{b}));
  EXPECT_FALSE(a->Selected());
  QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(tray->Selection(), (std::vector<候表::TPic *>{c}));
  EXPECT_FALSE(b->Selected());
  // The frame of a selected card that is not under the mouse.
  c->SetCursorEntered(false);
  EXPECT_EQ(c->grab().toImage().pixelColor(9, 20), QColor(0x00, 0x00, 0x80));
  EXPECT_TRUE(tray->hasFocus() || !tray->window()->isActiveWindow());
}

TEST(TrayChart, RebuiltByMenuDoubleClickAndViewChanges) {
  TTrayScene s;
  候表::TScrb *tray = Tray(s.F);
  TStudioForm *form = s.F.Tab().StudioForm();
  const size_t cards = tray->PicAgents().size();
  // A card dropped elsewhere leaves its cells; "视图刷新" packs afresh.
  tray->FreeAgent(tray->PicAgents().front().get());
  EXPECT_EQ(tray->PicAgents().size(), cards - 1);
  form->mi候表视图刷新->trigger();
  EXPECT_EQ(tray->PicAgents().size(), cards);
  EXPECT_EQ(tray->PicAgents().front()->Bc1, 0);
  // A double-click on the background packs at the current width; one on a card does not.
  s.F.Main().resize(900, 800);
  QApplication::processEvents();
  const int W = tray->BcCount();
  QTest::mouseDClick(tray->Pics().front(), Qt::LeftButton, {}, QPoint(20, 20));
  EXPECT_EQ(tray->BcCount(), W);
  QTest::mouseDClick(tray->viewport(), Qt::LeftButton, {}, QPoint(tray->viewport()->width() - 3, tray->viewport()->height() - 3));
  EXPECT_EQ(tray->BcCount(), (tray->viewport()->width() + 10) / 10);
  EXPECT_NE(tray->BcCount(), W);
  EXPECT_EQ(tray->PicAgents().size(), cards);
  // After a batch arrangement the tray is made again.
  s.F.Tab().RefreshAfter课表大排大撤();
  ASSERT_TRUE(Tray(s.F));
  EXPECT_EQ(Tray(s.F)->PicAgents().size(), cards);
}

TEST(TrayChart, TwoWeekCellsAndUnindexedTexts) {
  TInstCurrentGuard keep(GInst);
  auto inst = std::make_unique<TInst>();
  GInst = inst.get();
  TSmallSchool school = BuildSmallSchool(2);
  inst->FLiving = true;
  TStudioFixture f(std::move(inst), 1200);
  f.Main().resize(1200, 800);
  f.Main().show();
  QApplication::processEvents();
  // The alternating music and art lesson of the third class, off the timetable.
  TParket *alt = school.Alternating->FParkets.front();
  if (alt->GetSettled()) alt->TakeOff();
  f.Tab().课表视图Go(TViewKind::分详, TDim::班, school.Bans[2]);
  候表::TPic *pic = Tray(f)->PicOf(alt);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->FCells_Text[0][0], (QStringList{u"音乐"_s, u"美术"_s}));
  EXPECT_TRUE(pic->FColHeadors.empty());  // the scene is closed: no arrangement index
  // With the scene open the texts come from the arrangement index, and are the same.
  GInst->战阵开场();
  Tray(f)->Rebuild();
  pic = Tray(f)->PicOf(alt);
  ASSERT_TRUE(pic);
  ASSERT_EQ(pic->FColHeadors.size(), 1u);
  EXPECT_EQ(pic->GetColHeadorAsPITBan(1)->Ban, school.Bans[2]);
  EXPECT_EQ(pic->FCells_Text[0][0], (QStringList{u"音乐"_s, u"美术"_s}));
  const QImage img = pic->grab().toImage();
  // Both halves coloured, with the one-pixel overlap at x = 34.
  EXPECT_EQ(img.pixelColor(12, 12), QColor(0xCB, 0xE2, 0xFC));
  EXPECT_EQ(img.pixelColor(56, 12), QColor(0xCB, 0xE2, 0xFC));
  GInst->战阵收场();
}
