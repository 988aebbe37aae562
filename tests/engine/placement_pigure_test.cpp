// Figures and positions: where positions are made, the overlap maps of shifted shapes,
// lodger counts, exact matches and overlapping neighbours.
#include <gtest/gtest.h>

#include <vector>

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/task_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Classes with one subject each (and one shared plan item of all of them) on a
// calendar of the given cycle.
struct TMini {
  std::vector<TBan *> Bans;
  std::vector<TElem *> Own;  // per class
  TElem *Shared = nullptr;   // all classes together
};

TMini MakeMini(const TCycle &cycle, int classes) {
  BuildCalendar(cycle);
  school_gen::BuildNilCells();
  TMini m;
  TCourse::TSeedInfo a, b;
  a.name = u"语文"_s;
  b.name = u"体育"_s;
  auto *own = new TCourse(a);
  auto *shared = new TCourse(b);
  for (int i = 0; i < classes; ++i) m.Bans.push_back(TBan::MNT_New(u"班"_s + QString::number(i + 1)));
  auto item = [&](TCourse *c, std::vector<TBan *> bans) {
    TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
    s.Course = c;
    s.Bans = std::move(bans);
    return new TElem(s);
  };
  for (TBan *ban : m.Bans) m.Own.push_back(item(own, {ban}));
  m.Shared = item(shared, m.Bans);
  return m;
}

// A morning of 4 periods and an afternoon of 3; only the morning is looked at.
TCycle Morning(int days, const QString &work = {}, const QString &makeUp = {}) {
  TCycle c;
  c.Days = days;
  c.A = 4;
  c.P = 3;
  c.WorkFns = work;
  c.FnsA = makeUp;
  return c;
}

// A plan item of a subject of its own and no classes.
TElem *Classless() {
  TCourse::TSeedInfo cs;
  cs.name = u"音乐"_s;
  TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
  s.Course = new TCourse(cs);
  return new TElem(s);
}

std::vector<PElean> At(TElem *e, std::initializer_list<int> offsets) {
  std::vector<PElean> r;
  for (int h : offsets) r.push_back(TElean::GetItem(e, 0, h));
  return r;
}

struct TPositeCase {
  const char *Name;
  const char16_t *Work;
  const char16_t *MakeUp;
  int NOH;
  std::vector<int> Starts;
};

}  // namespace

TEST(PlacementPigure, PositionsPerSegmentaFollowWorkingPeriodsAndKind) {
  const TPositeCase cases[] = {
      {"2 periods in a 4-period morning", u"", u"", 2, {0, 1, 2}},
      {"third period not working", u"1101111", u"", 2, {0}},
      {"a make-up morning", u"", u"1", 2, {}},
      {"4 periods fill the morning", u"", u"", 4, {0}},
  };
  for (const TPositeCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TMini m = MakeMini(Morning(1, QString::fromUtf16(c.Work), QString::fromUtf16(c.MakeUp)), 1);
    TPatt *p = TPatt::CreateSimpleWell(QType::正, c.NOH, m.Own[0]);
    ASSERT_NE(p->FPigure, nullptr);
    std::vector<int> starts;
    for (TPosite *x : p->FPigure->GetPosites())
      if (x->FPostime->Hour->Index < 4) starts.push_back(x->FPostime->Hour->Index);
    EXPECT_EQ(starts, c.Starts);
    // Each covered cell lists the positions over it.
    for (TPosite *x : p->FPigure->GetPosites())
      for (const auto &i : x->FBellites_Bell)
        EXPECT_EQ(std::count(i.first->FPosites.begin(), i.first->FPosites.end(), x), 1);
  }
}

TEST(PlacementPigure, OverlapMapsOfShiftedShapes) {
  struct TCase {
    const char *Name;
    int Classes;
    bool Shared;
    std::initializer_list<int> Offsets;
    std::vector<int> Shifts;
    int K;
    int Forward;                          // entries of 自侵顺向映射 at K
    std::vector<std::pair<int, int>> Out;  // (offset, 外侵反转时移) at K
  };
  const TCase cases[] = {
      {"one period: no shift", 1, false, {0}, {}, 0, 0, {}},
      {"2 periods, later", 1, false, {0, 1}, {-1, 1}, 1, 1, {{1, -2}}},
      {"2 periods, earlier", 1, false, {0, 1}, {-1, 1}, -1, 1, {{0, 2}}},
      {"two classes at offsets 0 and 1", 2, true, {0, 1}, {-1, 1}, 1, 2, {{1, -2}, {1, -2}}},
      {"offsets 0 and 2", 1, false, {0, 2}, {-2, 2}, 2, 1, {{2, -4}}},
      {"3 periods, two later", 1, false, {0, 1, 2}, {-2, -1, 1, 2}, 2, 1, {{1, -2}, {2, -4}}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    TFixtureTask task;
    TMini m = MakeMini(Morning(1), c.Classes);
    auto *p = new TPatt(QType::正, At(c.Shared ? m.Shared : m.Own[0], c.Offsets));
    TPigure *g = p->FPigure;
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetPSIShifts(), c.Shifts);
    if (c.Shifts.empty()) continue;
    const TPSI *psi = g->GetPSI(c.K);
    ASSERT_NE(psi, nullptr);
    EXPECT_EQ(static_cast<int>(psi->自侵顺向映射.size()), c.Forward);
    std::vector<std::pair<int, int>> out;
    for (const auto &[bell, shift] : psi->外侵反转时移) out.emplace_back(bell->FHour->Index, shift);
    EXPECT_EQ(out, c.Out);
    for (const auto &[b, to] : psi->自侵顺向映射) {
      EXPECT_EQ(to->FHour->Index, b->FHour->Index + c.K);
      EXPECT_EQ(to->FBan, b->FBan);
      EXPECT_EQ(psi->Find逆向(to), b);
    }
  }
}

TEST(PlacementPigure, LodgersCountCoveredCellsAndMatchOnlyExactFits) {
  TFixtureTask task;
  TMini m = MakeMini(Morning(1), 1);
  TPatt *two = TPatt::CreateSimpleWell(QType::正, 2, m.Own[0]);
  TPatt *one = TPatt::CreateSimpleWell(QType::正, 1, m.Shared);
  TPigure *g1 = one->FPigure;
  ASSERT_NE(g1, two->FPigure);
  // Positions made before the put-on count it as it arrives; those made after count it
  // at creation.
  g1->GetPosites();
  TParket *x = two->AddParketAnyOne();
  x->PutOn(CurrentCalen(u"t"_s).ArrayDHours()[0][1]);
  TParket *found = nullptr;
  EXPECT_TRUE(x->FPosite->CheckMatchedParket(found));
  EXPECT_EQ(found, x);
  EXPECT_EQ(x->FPosite->LodgerCount(x), 2);
  TPosite *shifted = two->FPigure->FindPositeAt(0, 2);
  EXPECT_EQ(shifted->LodgerCount(x), 1);
  EXPECT_FALSE(shifted->CheckMatchedParket(found));
  EXPECT_EQ(found, nullptr);
  TPosite *single = g1->FindPositeAt(0, 1);
  EXPECT_EQ(single->LodgerCount(x), 1);
  EXPECT_FALSE(single->CheckMatchedParket(found));
  EXPECT_EQ(g1->FindPositeAt(0, 0)->LodgerCount(x), 0);
  x->TakeOff();
  for (TPosite *p : two->FPigure->GetPosites()) EXPECT_TRUE(p->FLodgers.empty());
  for (TPosite *p : g1->GetPosites()) EXPECT_TRUE(p->FLodgers.empty());
}

TEST(PlacementPigure, NeighboursStayInsideTheSegmentaAndOnWorkingPeriods) {
  TFixtureTask task;
  TMini m = MakeMini(Morning(1), 1);
  TPatt *two = TPatt::CreateSimpleWell(QType::正, 2, m.Own[0]);
  TPigure *g = two->FPigure;
  auto shifts = [&](int h) {
    std::vector<int> r;
    for (const auto &[other, psi] : g->FindPositeAt(0, h)->Get侧偏自涉邻席()) {
      const int k = other->FPostime->Hour->Index - h;
      r.push_back(k);
      EXPECT_EQ(psi, g->GetPSI(k));
    }
    return r;
  };
  EXPECT_EQ(shifts(0), std::vector<int>{1});
  EXPECT_EQ(shifts(1), (std::vector<int>{-1, 1}));
  EXPECT_EQ(shifts(2), std::vector<int>{-1});
  TPosite *p = g->FindPositeAt(0, 2);
  EXPECT_EQ(p->GetAnother_AddHourDiff(-2), g->FindPositeAt(0, 0));
  EXPECT_EQ(p->GetAnother_AddHourDiff(1), nullptr);
  EXPECT_EQ(p->GetDiff_SubtractAnother(g->FindPositeAt(0, 0)), TDH::Create(0, 2));
  EXPECT_EQ(p->GetAnother_SubtractDiff(TDH::Create(0, 1)), g->FindPositeAt(0, 1));
}

TEST(PlacementPigure, FullPatternsOfTheSameClassPeriodsShareOneFigure) {
  TFixtureTask task;
  TMini m = MakeMini(Morning(2), 2);
  TPatt *a = TPatt::CreateSimpleWell(QType::正, 1, m.Own[0]);
  TCourse::TSeedInfo cs;
  cs.name = u"数学"_s;
  TElem::TSeedInfo s = TElem::TSeedInfo::CreateEmpty();
  s.Course = new TCourse(cs);
  s.Bans = {m.Bans[0]};
  TPatt *b = TPatt::CreateSimpleWell(QType::正, 1, new TElem(s));
  TPatt *c = TPatt::CreateSimpleWell(QType::正, 1, m.Own[1]);
  EXPECT_EQ(a->FPigure, b->FPigure);
  EXPECT_NE(a->FPigure, c->FPigure);
  const size_t figures = task.Inst().FPigures.size();
  TPatt::Free(a);
  EXPECT_EQ(task.Inst().FPigures.size(), figures);
  TPatt::Free(b);
  EXPECT_EQ(task.Inst().FPigures.size(), figures - 1);
}

// A plan item without classes covers no class-period: its runs still keep its teacher's
// lessons on working periods inside a segmenta, and runs of different lengths are
// different figures.
TEST(PlacementPigure, ShapesWithoutClassesKeepTheirRunsOnWorkingPeriods) {
  TFixtureTask task;
  MakeMini(Morning(2, u"1101111,0000000"_s), 1);
  TElem *classless = Classless();
  TPatt *one = TPatt::CreateSimpleWell(QType::正, 1, classless);
  TPatt *two = TPatt::CreateSimpleWell(QType::正, 2, classless);
  ASSERT_NE(one->FPigure, nullptr);
  ASSERT_NE(two->FPigure, nullptr);
  EXPECT_NE(one->FPigure, two->FPigure);
  EXPECT_EQ(one->FPigure->FNOH, 1);
  EXPECT_EQ(two->FPigure->FNOH, 2);
  auto starts = [](TPigure *g) {
    std::vector<std::pair<int, int>> r;
    for (TPosite *x : g->GetPosites()) r.emplace_back(x->FPostime->Day->Index, x->FPostime->Hour->Index);
    return r;
  };
  // Day 0: period 2 rests; day 1 rests all day.
  EXPECT_EQ(starts(one->FPigure), (std::vector<std::pair<int, int>>{{0, 0}, {0, 1}, {0, 3}, {0, 4}, {0, 5}, {0, 6}}));
  EXPECT_EQ(starts(two->FPigure), (std::vector<std::pair<int, int>>{{0, 0}, {0, 4}, {0, 5}}));
  // Another item without classes shares the figure of its run length.
  TElem::TSeedInfo s2 = TElem::TSeedInfo::CreateEmpty();
  s2.Course = classless->Course();
  EXPECT_EQ(TPatt::CreateSimpleWell(QType::正, 2, new TElem(s2))->FPigure, two->FPigure);
}

// Shapes without classes tell their figures apart by their offsets alone: a single lesson
// made after a run of the same item starting on the same period does not take the run's
// figure, which covers one period more.
TEST(PlacementPigure, AClasslessSingleLessonNeverSharesTheFigureOfALongerRun) {
  TFixtureTask task;
  MakeMini(Morning(1), 1);
  TElem *classless = Classless();
  TPatt *two = TPatt::CreateSimpleWell(QType::正, 2, classless);
  TPatt *one = TPatt::CreateSimpleWell(QType::正, 1, classless);
  ASSERT_NE(one->FPigure, nullptr);
  EXPECT_NE(one->FPigure, two->FPigure);
  EXPECT_EQ(one->FPigure->FNOH, 1);
  EXPECT_EQ(one->FPigure->FHoururs.size(), 1u);
  EXPECT_EQ(two->FPigure->FNOH, 2);
}
