// The master view read through its rows and cells: rows of every dimension, rows
// without object, hidden rest days, venue unit counts, the wheel, the head strips that
// follow the grid, controls made only for rows that come into view, selection gestures
// and locking.
#include <algorithm>
#include <gtest/gtest.h>

#include <QScrollBar>
#include <cmath>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/task_payload.h"
#include "model/teacher.h"
#include "shell/ui_helpers.h"
#include "tests/workspace/master_fixture.h"

using namespace Qt::StringLiterals;
using master_fixture::PicOf;
using master_fixture::RowPics;

namespace master_view_test {

// A generated school with about half of its pieces placed.
std::unique_ptr<TInst> PlacedSchool(TGenSpec spec, int extraReses = 0) {
  auto inst = individual_fixture::Generated(spec);
  TGenRandom rnd(7);
  for (size_t i = 0; i < inst->FParkets.size(); ++i) RandomPlacementStep(rnd);
  for (int i = 0; i < extraReses; ++i) TRes::MNT_New(u"场地%1"_s.arg(i + 1));
  return inst;
}

TGenSpec Spec(int classes, int teachers, int weeks = 1) {
  TGenSpec spec;
  spec.Classes = classes;
  spec.Teachers = teachers;
  spec.Weeks = weeks;
  return spec;
}

// The columns that hold cells: those of working day-periods (the generated week's
// weekend rests).
int WorkingColumns(const 总表::TScrb *g) {
  return static_cast<int>(std::count_if(g->BcObjs().begin(), g->BcObjs().end(), [](const auto &c) {
    return GInst->FCalen->CheckWork_DH(c->d, c->h);
  }));
}

void Wheel(QWidget *w, int delta) {
  const QPointF pos = w->rect().center();
  QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
  QApplication::sendEvent(w, &e);
}

}  // namespace master_view_test

TEST(MasterView, RowsOfEveryDimensionAndRowsWithoutObject) {
  auto inst = master_view_test::PlacedSchool(master_view_test::Spec(5, 12));
  const int before = static_cast<int>(GInst->FReses.size());
  for (int i = before; i < 40; ++i) TRes::MNT_New(u"场地%1"_s.arg(i + 1));
  ASSERT_EQ(GInst->FReses.size(), 40u);
  TStudioFixture f(std::move(inst), 1200);
  for (TViewDim dim : {TDim::班, TDim::师, TDim::资}) {
    总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总简, dim);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->RowCount(), 40);
    EXPECT_EQ(master_fixture::HeadsY(f)->FPics.size(), 40u);
  }
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总详, TDim::班);
  master_fixture::MakeAllPics(g);
  总表::TScrbY *y = master_fixture::HeadsY(f);
  EXPECT_EQ(y->FBrArray_Pic[4]->FText, GInst->FBans[4]->FName);
  bool someBusy = false;
  for (int br = 0; br < 40; ++br) {
    const std::vector<总表::TPic *> row = RowPics(g, br);
    ASSERT_EQ(static_cast<int>(row.size()), master_view_test::WorkingColumns(g)) << br;
    for (总表::TPic *p : row) {
      if (br < 5) {
        someBusy = someBusy || p->FWArray_GroundColour[0] == 总表::KBusyColor;
        continue;
      }
      EXPECT_EQ(p->FWArray_GroundColour[0], 总表::KFreeColor) << br;
      EXPECT_TRUE(p->FAbouts.empty()) << br;
    }
    if (br >= 5) {
      EXPECT_TRUE(y->FBrArray_Pic[br]->FText.isEmpty()) << br;
    }
  }
  EXPECT_TRUE(someBusy);
  EXPECT_FALSE(g->grab().isNull());
}

TEST(MasterView, AtLeastThirtyRowsAndTheCellGeometry) {
  TStudioFixture f;
  for (TViewKind kind : {TViewKind::总简, TViewKind::总详}) {
    总表::TScrb *g = master_fixture::ShowMaster(f, kind, TDim::班);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->RowCount(), 30);
    const int PH = kind == TViewKind::总简 ? 20 : 40, PW = kind == TViewKind::总简 ? 20 : 60;
    const int P = GInst->FCalen->NUM_H();
    EXPECT_EQ(g->ColumnCount(), P * static_cast<int>(f.Tab().VisibleDayArray.size()));
    总表::TPic *p = PicOf(g, 2, 1, 3);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->geometry(), QRect((PW + 1) * (P + 3), (PH + 1) * 2, PW, PH));
    EXPECT_EQ(g->PaintBox()->height(), (PH + 1) * 30 - 1 + 10);
    EXPECT_EQ(g->PaintBox()->width(), (PW + 1) * g->ColumnCount() - 1 + 10);
    总表::TScrbX *x = master_fixture::HeadsX(f);
    EXPECT_EQ(x->DayHead(1)->geometry(), QRect((PW + 1) * P, 0, (PW + 1) * P - 1, 20));
    EXPECT_EQ(x->DHourHead(1, 3)->geometry(), QRect((PW + 1) * (P + 3), 21, PW, 20));
    EXPECT_EQ(master_fixture::HeadsY(f)->FBrArray_Pic[2]->geometry(), QRect(0, (PH + 1) * 2, 60, PH));
    // The grid stands in front of the strips.
    EXPECT_EQ(g->geometry().topLeft(), QPoint(60, 41));
    EXPECT_FALSE(x->isHidden());
    EXPECT_FALSE(master_fixture::HeadsY(f)->isHidden());
  }
  // The panel grows: the grid and the strips follow it, and the rows now in view get
  // their controls.
  总表::TScrb *g = master_fixture::Grid(f);
  QWidget *pl = f.Tab().StudioForm()->pl课表;
  const int rowsBefore = static_cast<int>(g->Pics().size());
  f.Main().resize(1400, 1100);
  QApplication::processEvents();
  EXPECT_EQ(g->geometry(), QRect(60, 41, pl->width() - 60, pl->height() - 50));
  EXPECT_EQ(master_fixture::HeadsX(f)->geometry(), QRect(60, 0, pl->width() - 60, 100));
  EXPECT_EQ(master_fixture::HeadsY(f)->geometry(), QRect(0, 41, 100, pl->height() - 50));
  EXPECT_GT(static_cast<int>(g->Pics().size()), rowsBefore);
}

TEST(MasterView, HiddenRestDaysCloseTheColumnGaps) {
  auto inst = individual_fixture::Generated(master_view_test::Spec(3, 5));
  // Day 2 becomes a rest day between working days.
  for (TParket *p : inst->FParkets)
    if (p->GetSettled() && p->FPostime->Day->Index == 2) p->TakeOff();
  for (TDHour *dh : inst->FCalen->ArrayDHours()[2]) dh->作息 = T作息::息;
  ASSERT_EQ(inst->FCalen->GetWorkDayArray(), (std::vector<int8_t>{0, 1, 3, 4}));
  TStudioFixture f(std::move(inst), 1200);
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总简, TDim::班);
  const int P = GInst->FCalen->NUM_H();
  if (f.Tab().公休日显隐dr != -1) f.Tab().StudioForm()->Toggle隐藏公休日();
  g = master_fixture::Grid(f);
  ASSERT_EQ(f.Tab().VisibleDayArray, (std::vector<int8_t>{0, 1, 3, 4}));
  EXPECT_EQ(g->ColumnCount(), 4 * P);
  // Day 3 follows day 1 without a gap, and its heads stand over its columns.
  EXPECT_EQ(g->BcObjs()[2 * P]->d, 3);
  EXPECT_EQ(PicOf(g, 0, 3, 0)->x(), 21 * 2 * P);
  EXPECT_EQ(g->AgentAt(0, 2, 0), nullptr);
  总表::TScrbX *x = master_fixture::HeadsX(f);
  EXPECT_EQ(x->DayHead(3)->x(), 21 * 2 * P);
  EXPECT_EQ(x->DHourHead(3, 1)->x(), 21 * (2 * P + 1));
  EXPECT_EQ(x->DayHead(2), nullptr);
  // Shown again: the rest days (day 2 and the weekend) have columns but no cells.
  f.Tab().StudioForm()->Toggle隐藏公休日();
  g = master_fixture::Grid(f);
  EXPECT_EQ(g->ColumnCount(), 7 * P);
  EXPECT_EQ(g->AgentAt(0, 2, 0), nullptr);
  EXPECT_EQ(PicOf(g, 0, 3, 0)->x(), 21 * 3 * P);
}

TEST(MasterView, VenueCellsShowUnitCounts) {
  auto inst = master_view_test::PlacedSchool(master_view_test::Spec(6, 10));
  TStudioFixture f(std::move(inst), 1200);
  for (TViewKind kind : {TViewKind::总简, TViewKind::总详}) {
    总表::TScrb *g = master_fixture::ShowMaster(f, kind, TDim::资);
    master_fixture::MakeAllPics(g);
    int checked = 0;
    for (总表::TPic *p : g->Pics()) {
      TRes *res = CBTRAs<TRes>(p->GetMast());
      if (!res || p->FAbouts.empty() || p->FAbouts[0].Elems.empty()) continue;
      int units = 0;
      for (TElem *e : p->FAbouts[0].Elems) units += e->ResNeedOf(res);
      EXPECT_EQ(p->FAbouts[0].资源用数, units);
      EXPECT_EQ(p->FAbouts[0].TextMain, QString::number(units));
      if (kind == TViewKind::总详) {
        EXPECT_FALSE(p->FAbouts[0].TextSub.isEmpty());
      }
      EXPECT_EQ(p->FWArray_GroundColour[0], 总表::KBusyColor);
      ++checked;
    }
    EXPECT_GT(checked, 0);
    void *ellet = nullptr;
    EXPECT_THROW(g->Pics().front()->CheckTheElletObj(ellet), std::exception);
  }
}

TEST(MasterView, CellTextsOfClassesAndTeachers) {
  TInstCurrentGuard keep(GInst);
  auto inst = std::make_unique<TInst>();
  GInst = inst.get();
  const TSmallSchool s = BuildSmallSchool(2);
  inst->FLiving = true;
  TStudioFixture f(std::move(inst), 1200);
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总详, TDim::班);
  int pairs = 0, singles = 0;
  for (总表::TPic *p : g->Pics()) {
    TBanDHour *cell = p->GetBellite();
    if (!cell || !cell->FBellet) continue;
    if (p->FEWA) {
      ASSERT_EQ(p->FAbouts.size(), 1u);
      TElem *e = p->FAbouts[0].Elems.at(0);
      EXPECT_EQ(p->FAbouts[0].TextMain, e->Course()->Name());
      EXPECT_EQ(p->FAbouts[0].TextSub, TTeacher::ToNameSS(e->Teachers(), u','));
      ++singles;
    } else {
      ASSERT_EQ(p->FAbouts.size(), 2u);  // one band per week
      ++pairs;
    }
  }
  EXPECT_GT(singles, 0);
  EXPECT_GT(pairs, 0);  // 物理 2|1 and 音乐|美术 differ between the weeks
  EXPECT_FALSE(g->grab().isNull());
  // Brief view: the simplest names, no sub text.
  g = master_fixture::ShowMaster(f, TViewKind::总简, TDim::师);
  for (总表::TPic *p : g->Pics())
    if (!p->FAbouts.empty() && !p->FAbouts[0].Elems.empty()) {
      EXPECT_EQ(p->FAbouts[0].TextMain, TCourse::ToSimplestNameSS(p->FAbouts[0].Courses));
      EXPECT_TRUE(p->FAbouts[0].TextSub.isEmpty());
    }
  EXPECT_FALSE(g->grab().isNull());
}

namespace master_view_test {

// The arranged school of the fixtures as a task that uses short names or, as a task from
// elsewhere or a task file edited by hand may, none.
std::unique_ptr<TInst> Arranged7x8(bool shortNames) {
  nlohmann::ordered_json jo;
  QString error;
  EXPECT_TRUE(LoadZipJsonFile(QStringLiteral(ZO_TEST_FIXTURES "/arranged-7x8.jsz"), jo, error))
      << error.toStdString();
  jo["CSNEnabled"] = shortNames;
  return TInst::CreateFromJosn正式(jo, false, u'地', QString(), u"arranged-7x8"_s, true);
}

QString BriefNames(const std::vector<TCourse *> &courses, bool shortNames) {
  QStringList r;
  for (const TCourse *c : courses) r.append(shortNames ? c->SimplestName() : c->Name());
  return r.join(u',');
}

// The subjects of a class's or teacher's lessons at a day-period of the first week.
std::vector<TCourse *> SubjectsAt(const TCBTRObj &o, int d, int h) {
  if (const TBan *b = CBTRAs<TBan>(o)) {
    const TElem *e = b->FArrayWDHours[0][d][h]->GetElem();
    return e ? std::vector<TCourse *>{e->FCourse} : std::vector<TCourse *>{};
  }
  if (const TTeacher *t = CBTRAs<TTeacher>(o)) return t->FArrayWDHours[0][d][h]->CalcPicCourses();
  return {};
}

}  // namespace master_view_test

// A brief timetable names the subject of every lesson: by its short name, or by its full
// name where the task uses no short names (the subjects editor says so). The master
// view's cells and the side's mini timetables alike; a mini timetable marks a lesson only
// where its cell has a text.
TEST(MasterView, BriefTextsNameEveryLessonWithOrWithoutShortNames) {
  using master_view_test::BriefNames;
  for (const bool shortNames : {true, false}) {
    SCOPED_TRACE(shortNames ? "short names" : "no short names");
    TInstCurrentGuard keep(GInst);
    TStudioFixture f(master_view_test::Arranged7x8(shortNames), 1200);
    ASSERT_EQ(GInst->FCalen->NUM_W(), 1);
    for (const TCourse *c : GInst->FCourses) {
      // With short names they differ from the full names, so the two cases tell apart.
      EXPECT_EQ(c->SimplestName().isEmpty(), !shortNames) << c->Name().toStdString();
      EXPECT_NE(c->SimplestName(), c->Name());
    }
    for (const TViewDim dim : {TDim::班, TDim::师}) {
      总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总简, dim);
      master_fixture::MakeAllPics(g);
      int lessons = 0;
      for (总表::TPic *p : g->Pics())
        for (const auto &a : p->FAbouts) {
          if (a.Elems.empty()) continue;
          ++lessons;
          EXPECT_FALSE(a.TextMain.isEmpty());
          EXPECT_EQ(a.TextMain, BriefNames(a.Courses, shortNames));
          // A full name wider than the brief cell is told whole by its tool-tip.
          if (!shortNames) {
            EXPECT_TRUE(p->toolTip().contains(a.TextMain)) << a.TextMain.toStdString();
          }
        }
      EXPECT_GT(lessons, 100) << static_cast<int>(dim);
    }
    // A class's side shows its teachers, a teacher's its classes.
    for (const TCBTRObj &viewed : {TCBTRObj(GInst->FBans[0]), TCBTRObj(GInst->FBans[0]->Elems()[0]->Teachers()[0])}) {
      individual_fixture::ShowIndividual(f, CBTRAs<TBan>(viewed) ? TDim::班 : TDim::师, viewed);
      分表::TScrbAssist *side = individual_fixture::Side(f);
      ASSERT_NE(side, nullptr);
      int tables = 0, lessons = 0;
      for (const 分表::TPicAssistMN *mn : side->PicMNs()) {
        if (!CBTRAs<TBan>(mn->Kith()) && !CBTRAs<TTeacher>(mn->Kith())) continue;
        ++tables;
        for (int8_t d : f.Tab().VisibleDayArray)
          for (int h = 0; h < GInst->FCalen->NUM_H(); ++h) {
            if (!GInst->FCalen->CheckWork_DH(d, h)) continue;
            const std::vector<TCourse *> subjects = master_view_test::SubjectsAt(mn->Kith(), d, h);
            const auto &t = mn->CellText(d, h);
            const QString shown = t.empty() ? QString() : t[0].Main;
            lessons += !subjects.empty();
            EXPECT_EQ(shown, BriefNames(subjects, shortNames)) << CBTRNameOf(mn->Kith()).toStdString() << d << h;
          }
      }
      EXPECT_GT(tables, 0);
      EXPECT_GT(lessons, 10);
    }
  }
}

TEST(MasterView, WheelStepsTwentyPixelsAndStripsFollow) {
  auto inst = individual_fixture::Generated(master_view_test::Spec(60, 120));
  TStudioFixture f(std::move(inst), 1200);
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总详, TDim::师);
  QScrollBar *v = g->verticalScrollBar();
  v->setValue(200);
  master_view_test::Wheel(g->viewport(), 120);
  EXPECT_EQ(v->value(), 180);
  master_view_test::Wheel(g->viewport(), -120);
  EXPECT_EQ(v->value(), 200);
  // One step whatever the delta.
  master_view_test::Wheel(g->viewport(), 360);
  EXPECT_EQ(v->value(), 180);
  master_view_test::Wheel(g->viewport(), -15);
  EXPECT_EQ(v->value(), 200);
  EXPECT_EQ(master_fixture::HeadsY(f)->verticalScrollBar()->value(), 200);
  v->setValue(v->maximum());
  EXPECT_EQ(master_fixture::HeadsY(f)->verticalScrollBar()->value(), v->maximum());
  g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
  EXPECT_GT(g->horizontalScrollBar()->value(), 0);
  EXPECT_EQ(master_fixture::HeadsX(f)->horizontalScrollBar()->value(), g->horizontalScrollBar()->value());
}

TEST(MasterView, ControlsAndContentsOnlyForRowsThatCameIntoView) {
  // The mid-size school: 60 classes, 120 teachers, 5 working days (and a resting
  // weekend) of 1 + 4 + 4 + 2 periods.
  TGenSpec spec = master_view_test::Spec(60, 120);
  spec.M = 1, spec.A = 4, spec.P = 4, spec.N = 2;
  auto inst = master_view_test::PlacedSchool(spec);
  TStudioFixture f(std::move(inst), 1200);
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总详, TDim::师);
  const int rows = g->RowCount();
  ASSERT_GE(rows, 120);
  const int seen = g->viewport()->height() / g->PH();
  const int cells = master_view_test::WorkingColumns(g);
  for (int br = 0; br < rows; ++br) EXPECT_EQ(g->ContentLoads(br), br <= seen ? cells : 0) << br;
  QScrollBar *v = g->verticalScrollBar();
  int lastMade = seen;
  while (v->value() < v->maximum()) {
    v->setValue(v->value() + 20);
    const int bottom = std::min(rows - 1, (v->value() + g->viewport()->height()) / g->PH());
    EXPECT_GE(bottom, lastMade);
    // Rows below the view have no controls and loaded nothing.
    for (int br = bottom + 1; br < std::min(rows, bottom + 3); ++br) {
      EXPECT_EQ(g->ContentLoads(br), 0) << br;
      EXPECT_EQ(g->PicAt(br, 0, 0), nullptr) << br;
    }
    lastMade = bottom;
  }
  // Every row was loaded exactly once on the way down.
  for (int br = 0; br < rows; ++br) EXPECT_EQ(g->ContentLoads(br), cells) << br;
  // Scrolling back up loads nothing again.
  v->setValue(0);
  for (int br = 0; br < rows; ++br) ASSERT_EQ(g->ContentLoads(br), cells) << br;
}

TEST(MasterView, ClickCtrlClickAndTheRectangle) {
  TStudioFixture f;
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总简, TDim::班);
  总表::TPic *a = PicOf(g, 0, 0, 0), *b = PicOf(g, 1, 0, 1), *c = PicOf(g, 2, 1, 2);
  QTest::mouseClick(a, Qt::LeftButton);
  QTest::mouseClick(b, Qt::LeftButton);
  EXPECT_FALSE(a->Selected());
  ASSERT_EQ(g->Selection().size(), 1u);
  EXPECT_EQ(g->Selection()[0], b->Agent());
  QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier);
  EXPECT_EQ(g->Selection().size(), 2u);
  QTest::mouseClick(a, Qt::LeftButton, Qt::ControlModifier);  // flips back
  EXPECT_FALSE(a->Selected());
  EXPECT_EQ(g->Selection().size(), 1u);
  EXPECT_FALSE(g->Drag().Dragging());
  // Ctrl+Shift: from a (row 0, column 0) to c (row 2, column P + 2); nothing deselected.
  g->SelectNone();
  EXPECT_TRUE(g->Selection().empty());
  const int P = GInst->FCalen->NUM_H();
  QTest::mousePress(a, Qt::LeftButton, Qt::ControlModifier, master_fixture::Centre(a));
  EXPECT_EQ(g->CtrlPic1, a);
  QMouseEvent move(QEvent::MouseMove, QPointF(master_fixture::At(a, c)), a->mapToGlobal(QPointF(master_fixture::At(a, c))),
                   Qt::NoButton, Qt::LeftButton, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(a, &move);
  EXPECT_FALSE(g->Drag().Dragging());
  EXPECT_EQ(g->CtrlPic2, c);
  EXPECT_EQ(g->Selection().size(), static_cast<size_t>(3 * (P + 3)));
  for (总表::TPicAgent *s : g->Selection()) {
    EXPECT_LE(s->FBr, 2);
    EXPECT_LE(s->FBc, P + 2);
  }
  QTest::mouseRelease(a, Qt::LeftButton, Qt::ControlModifier, master_fixture::At(a, c));
  EXPECT_EQ(g->CtrlPic1, nullptr);
  EXPECT_EQ(g->CtrlPic2, nullptr);
  // Select all reaches rows without controls; select none empties the list.
  g->SelectAll();
  EXPECT_EQ(g->Selection().size(), g->PicAgents().size());
  g->SelectNone();
  EXPECT_TRUE(g->Selection().empty());
  // Backspace and "." do nothing.
  g->setFocus();
  QTest::keyClick(g, Qt::Key_Backspace);
  QTest::keyClick(g, Qt::Key_Period);
  EXPECT_FALSE(g->grab().isNull());
}

TEST(MasterView, LockingTheSelectionLocksEachPieceOnce) {
  TStudioFixture f;
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总简, TDim::班);
  // Both cells of an unlocked double lesson.
  std::vector<总表::TPic *> both;
  for (总表::TPic *p : g->Pics())
    if (TParketBanHour *b = p->Bellet(); b && b->FParket->GetNOH() == 2 && !b->FParket->FFixed) {
      both.clear();
      for (总表::TPic *q : g->Pics())
        if (q->Bellet() && q->Bellet()->FParket == b->FParket) both.push_back(q);
      break;
    }
  ASSERT_EQ(both.size(), 2u);
  TParket *piece = both[0]->Bellet()->FParket;
  both[0]->SetSelected(true);
  both[1]->SetSelected(true);
  const QString before = QString::fromStdString(GInst->WriteToJosn_锁定信息().dump());
  f.Tab().StudioForm()->BtnLock->click();
  EXPECT_TRUE(piece->FFixed);
  EXPECT_TRUE(both[0]->Fixed() && both[1]->Fixed());
  ASSERT_EQ(f.Tab().OpGuider().Operations().size(), 1u);
  EXPECT_EQ(f.Tab().OpGuider().Operations().back().TaskOPKind, TTaskOPKind::tozo锁定);
  EXPECT_FALSE(g->grab().isNull());
  f.Tab().StudioForm()->BtnUnLock->click();
  EXPECT_FALSE(piece->FFixed);
  EXPECT_EQ(QString::fromStdString(GInst->WriteToJosn_锁定信息().dump()), before);
  // Teachers: the lock commands are off and the grid locks nothing.
  g = master_fixture::ShowMaster(f, TViewKind::总简, TDim::师);
  EXPECT_FALSE(f.Tab().StudioForm()->BtnLock->isEnabled());
  g->SelectAll();
  g->SelectionFix();
  EXPECT_EQ(QString::fromStdString(GInst->WriteToJosn_锁定信息().dump()), before);
}

TEST(MasterView, RowHeadDoubleClickOpensTheIndividualView) {
  TStudioFixture f;
  master_fixture::ShowMaster(f, TViewKind::总简, TDim::师);
  总表::TPicY *head = master_fixture::HeadsY(f)->FBrArray_Pic[1];
  QTest::mouseDClick(head, Qt::LeftButton);
  EXPECT_EQ(f.Tab().SVI.ViewKind, TViewKind::分详);
  EXPECT_EQ(f.Tab().SVI.ViewDIM, TDim::师);
  EXPECT_EQ(f.Tab().SVI.ViewDIM师, GInst->FTeachers[1]);
  EXPECT_EQ(master_fixture::Grid(f), nullptr);
  // A head without object does nothing.
  master_fixture::ShowMaster(f, TViewKind::总简, TDim::师);
  QTest::mouseDClick(master_fixture::HeadsY(f)->FBrArray_Pic[29], Qt::LeftButton);
  EXPECT_EQ(f.Tab().SVI.ViewKind, TViewKind::总简);
}

TEST(MasterView, ContentsDroppedAndReloadedAroundLongJobs) {
  TStudioFixture f;
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总详, TDim::班);
  总表::TPic *busy = nullptr;
  for (总表::TPic *p : g->Pics())
    if (p->Bellet()) busy = p;
  ASSERT_TRUE(busy);
  busy->SetSelected(true);
  f.Tab().ClearViewContents();
  ASSERT_EQ(busy->FAbouts.size(), 1u);
  EXPECT_TRUE(busy->FAbouts[0].Elems.empty());
  EXPECT_TRUE(busy->FAbouts[0].TextMain.isEmpty());
  f.Tab().GetViewContents();
  EXPECT_FALSE(busy->FAbouts[0].Elems.empty());
  EXPECT_TRUE(busy->Selected());  // the selection survives
  // A named cell reloads; a cell whose row has no control yet is skipped.
  const TDH dh = busy->DHour()->GetDH();
  busy->Bellet()->FParket->TakeOff();
  g->刷新指定区域({TBrDH::Create(busy->Br(), dh.d, dh.h), TBrDH::Create(29, 0, 0)});
  EXPECT_TRUE(busy->FAbouts[0].Elems.empty());
  EXPECT_EQ(busy->FWArray_GroundColour[0], 总表::KFreeColor);
}

namespace master_view_test {

// Dark enough to read as text on the light grounds.
bool Inky(QRgb c) { return qGray(c) < 96; }

// The leftmost and rightmost columns of band holding text ink; {-1, -1} without ink.
std::pair<int, int> InkColumns(const QImage &img, const QRect &band) {
  int left = -1, right = -1;
  for (int x = band.left(); x <= band.right(); ++x)
    for (int y = band.top(); y <= band.bottom(); ++y)
      if (Inky(img.pixel(x, y))) {
        if (left < 0) left = x;
        right = x;
        break;
      }
  return {left, right};
}

}  // namespace master_view_test

// A highlighted subject's pale colour lies behind its text, which is drawn dark; two
// lessons of a teacher at one time are cut with "…" inside the cell, not clipped at both
// edges, and the cell's tool-tip names both.
TEST(MasterView, HighlightedAndDoubleCellsCanBeRead) {
  TStudioFixture f;
  const QString teacher = DoubleBookATeacher();
  ASSERT_FALSE(teacher.isEmpty());
  TCourse *course = GInst->FCourses.at(0);
  const TColor pale = 0xC0DCC0;  // the knowledge base's colour of 语文
  course->HLCInstall(pale);
  总表::TScrb *g = master_fixture::ShowMaster(f, TViewKind::总详, TDim::师);
  master_fixture::MakeAllPics(g);
  bool sawHighlight = false, sawDouble = false;
  for (总表::TPic *p : g->Pics()) {
    if (p->FAbouts.size() != 1 || p->FAbouts[0].Elems.empty()) continue;
    const TPicAbout &a = p->FAbouts[0];
    const QImage img = p->grab().toImage();
    const QRect sub(0, 20, 60, 20);
    if (a.Courses.size() == 1 && a.Courses[0] == course && !sawHighlight) {
      sawHighlight = true;
      int paleBehind = 0;
      for (int x = 0; x < 60; ++x)
        for (int y = 0; y < 20; ++y) paleBehind += QColor(img.pixel(x, y)) == TColorToQColor(pale);
      EXPECT_GT(paleBehind, 0);
      EXPECT_NE(master_view_test::InkColumns(img, QRect(0, 0, 60, 20)).first, -1) << "the subject's name is not drawn dark";
    }
    if (a.Elems.size() == 2 && a.TextSub.contains(u',')) {
      sawDouble = true;
      const auto [left, right] = master_view_test::InkColumns(img, sub.adjusted(0, 2, 0, -2));
      EXPECT_GT(left, 0) << a.TextSub.toStdString();
      EXPECT_LT(right, 59) << a.TextSub.toStdString();
      for (TBan *b : a.Bans) EXPECT_TRUE(p->toolTip().contains(b->Name())) << p->toolTip().toStdString();
    }
  }
  EXPECT_TRUE(sawHighlight);
  EXPECT_TRUE(sawDouble);
}

// A cell's text as it fits its width: whole, cut with "…", or, where not one character
// fits before the "…" (a subject's full name in a brief cell), its start as far as it
// fits and at least its first character, never a bare "…". Line by line.
TEST(MasterView, CellTextsAreCutToWhatTheCellHolds) {
  const QFontMetrics m(UIFont(u"宋体"_s, 10));
  const int one = m.horizontalAdvance(u"语"_s);
  ASSERT_LT(one, m.horizontalAdvance(u"语…"_s));
  const struct {
    QString Text;
    int Width;
    QString Shown;
  } cases[] = {
      {u"语文"_s, m.horizontalAdvance(u"语文"_s), u"语文"_s},
      {u"信息技术"_s, m.horizontalAdvance(u"信息…"_s) + 2, u"信息…"_s},
      {u"语文"_s, one, u"语"_s},
      {u"语文"_s, 20, m.horizontalAdvance(u"语文"_s) <= 20 ? u"语文"_s : u"语"_s},
      {u"语文"_s, 1, u"语"_s},
      {u"𠀀文"_s, 1, u"𠀀"_s},  // a character outside the BMP is not split
      {u"语文\n数学"_s, one, u"语\n数"_s},
      {QString(), 1, QString()},
  };
  for (const auto &c : cases)
    EXPECT_EQ(chart_cells::FittedCellText(m, c.Text, c.Width), c.Shown) << c.Text.toStdString() << " " << c.Width;
}

// Whatever ground or highlight lies behind a cell's text, the ink chosen for it stands out
// (contrast of at least 4.5 to 1 between the two).
TEST(MasterView, TextInkReadsOnEveryGround) {
  auto luminance = [](const QColor &c) {
    auto ch = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * ch(c.redF()) + 0.7152 * ch(c.greenF()) + 0.0722 * ch(c.blueF());
  };
  const TColor grounds[] = {总表::KFreeColor, 总表::KBusyColor, 总表::KBlue, drop_map::KRefused,
                            drop_map::KNotAdvised, drop_map::KAllowed, drop_map::KGood};
  const TColor highlights[] = {0xC0DCC0, 0xF0CAA6, 0xC0C0FF, 0x0000FF, 0x800000, 0x00FFFF, 0x808080};
  for (TColor ground : grounds)
    for (TColor highlight : highlights)
      for (bool marked : {false, true}) {
        const TColor back = chart_cells::EntryTextBack(false, 总表::KBlue, marked, highlight, ground);
        EXPECT_EQ(back, marked ? highlight : ground);
        const double a = luminance(TColorToQColor(back));
        const double b = luminance(TColorToQColor(chart_cells::ReadableInkOn(back)));
        EXPECT_GE((std::max(a, b) + 0.05) / (std::min(a, b) + 0.05), 4.5) << std::hex << back;
      }
  EXPECT_EQ(chart_cells::EntryTextBack(true, 总表::KBlue, true, 0xC0DCC0, 总表::KFreeColor), 总表::KBlue);
}
