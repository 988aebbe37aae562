// What a move's delta tree counts at single periods, on the tiny school: a piece put back
// where it was, lessons moved within a day and to another day, periods emptied and
// refilled, and runs leaving and entering one start.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <vector>

#include "common/rule_gate.h"
#include "engine/hito/hit_ban.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/vito/vit_ban.h"
#include "engine/vito/vit_elem.h"
#include "engine/vito/vito.h"
#include "model/ban.h"
#include "model/calendar_items.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "tests/engine/hito_fixture.h"
#include "tests/engine/vito_world.h"

using namespace Qt::StringLiterals;

namespace vito_edges_test {

TDHour *At(int d, int h) { return TDHour::GetItem(d, h); }

TWDHour *WDH(int d, int h) { return GInst->FCalen->ArrayWDHours()[0][d][h]; }

TVITElem &ElemStation(TVITO &v, const TElem *e) {
  TVITElem *s = nullptr;
  if (!v.FindVITElem(e, s)) throw std::runtime_error("no plan-item station");
  return *s;
}

TVITBan &BanStation(TVITO &v, const TBan *b) {
  TVITBan *s = nullptr;
  if (!v.FindVITBan(b, s)) throw std::runtime_error("no class station");
  return *s;
}

bool Holds(std::span<TWDHour *const> v, const TWDHour *x) { return std::find(v.begin(), v.end(), x) != v.end(); }

bool HoldsLLL(std::span<const TVITWDHourLLL> v, const TWDHour *x, int lll) {
  return std::any_of(v.begin(), v.end(), [&](const TVITWDHourLLL &p) { return p.first == x && p.second == lll; });
}

TEST(VITOEdges, PutBackWhereItWasChangesNothing) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 3, 1);
  TParket *single = PutAt(e, 1, 0, 0);
  TParket *dbl = PutAt(e, 2, 1, 2);
  t.Open();
  for (TParket *p : {single, dbl}) {
    const std::vector<TVITMovedPiece> pieces{{p, p->FPostime, p->FPostime}};
    TVITO v(QType::正, pieces);
    EXPECT_FALSE(v.EVTotalChange.Having());
    for (TRuleNo r : VitoRules()) EXPECT_FALSE(VitoRuleChange(v, r).Having()) << static_cast<int>(r);
    TVITElem &es = ElemStation(v, e);
    for (const auto &i : es.ArrayVITWDHours) EXPECT_EQ(i->课数Change, 0);
    EXPECT_TRUE(es.有课WDHours减().empty() && es.有课WDHours加().empty());
    EXPECT_TRUE(es.节连起点WDHours减().empty() && es.节连起点WDHours加().empty());
    EXPECT_TRUE(es.点位本真节连长度减().empty() && es.点位本真节连长度加().empty());
    for (const auto &i : BanStation(v, t.S().班1).ArrayVITWDHours) {
      EXPECT_EQ(i->课数Change, 0);
      EXPECT_EQ(i->ElemAfter, e);
      for (int l = 1; l <= 4; ++l) EXPECT_TRUE(!i->本真节连开头科减[l] && !i->本真节连开头科加[l]);
    }
  }
}

TEST(VITOEdges, PeriodsEmptiedAndFilled) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 2);
  TParket *a = PutAt(e, 1, 0, 0);
  TParket *b = PutAt(e, 1, 0, 1);
  t.Open();
  {
    // One period later on the same day.
    const std::vector<TVITMovedPiece> pieces{{b, At(0, 1), At(0, 2)}};
    TVITO v(QType::正, pieces);
    TVITElem &es = ElemStation(v, e);
    EXPECT_TRUE(Holds(es.有课WDHours减(), WDH(0, 1)));
    EXPECT_TRUE(Holds(es.有课WDHours加(), WDH(0, 2)));
    EXPECT_EQ(es.有课WDHours减().size() + es.有课WDHours加().size(), 2u);
  }
  {
    // a leaves period 0 for 1, which b leaves for 2: period 1 is in neither list.
    const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(0, 1)}, {b, At(0, 1), At(0, 2)}};
    TVITO v(QType::正, pieces);
    TVITElem &es = ElemStation(v, e);
    EXPECT_EQ(es.有课WDHours减(), TPoolVector<TWDHour *>{WDH(0, 0)});
    EXPECT_EQ(es.有课WDHours加(), TPoolVector<TWDHour *>{WDH(0, 2)});
    TVITBanWDHour *mid = BanStation(v, t.S().班1).FindVITWDHour(WDH(0, 1));
    ASSERT_TRUE(mid);
    EXPECT_EQ(mid->课数Change, 0);
    EXPECT_EQ(mid->ElemAfter, e);
  }
}

TEST(VITOEdges, EnteringItemHoldsThePeriod) {
  THitoTask t;
  TElem *yw = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1);
  TElem *sx = t.S().AddElem(t.S().数学, {t.S().班1}, {t.S().李}, 1);
  TParket *a = PutAt(yw, 1, 0, 0);
  TParket *b = PutAt(sx, 1, 0, 1);
  t.Open();
  const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(1, 0)}, {b, At(0, 1), At(0, 0)}};
  TVITO v(QType::正, pieces);
  TVITBan &bs = BanStation(v, t.S().班1);
  TVITBanWDHour *p0 = bs.FindVITWDHour(WDH(0, 0));
  ASSERT_TRUE(p0);
  EXPECT_EQ(p0->ElemAfter, sx);
  EXPECT_EQ(p0->课数Change, 0);
  TVITBanWDHour *p1 = bs.FindVITWDHour(WDH(0, 1));
  ASSERT_TRUE(p1);
  EXPECT_EQ(p1->ElemAfter, nullptr);
  EXPECT_FALSE(bs.CheckWDHour有课After(0, 0, 1));
  EXPECT_TRUE(bs.CheckWDHour有课After(0, 1, 0));
  // Written into the evaluation: the period names the entering item.
  v.DebuildMates();
  a->TakeOff();
  b->TakeOff();
  a->PutOn(At(1, 0));
  b->PutOn(At(0, 0));
  v.Apply();
  EXPECT_EQ(t.Tree().HITBans.Get(t.S().班1)->HITWDHour(0, 0, 0)->Elem, sx);
}

TEST(VITOEdges, RunStarts) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 4, 2);
  TParket *x = PutAt(e, 2, 0, 0);
  TParket *y = PutAt(e, 2, 1, 2);
  t.Open();
  {
    // A run of 2 to another day: its start leaves one day and enters the other.
    const std::vector<TVITMovedPiece> pieces{{x, At(0, 0), At(2, 0)}};
    TVITO v(QType::正, pieces);
    TVITElem &es = ElemStation(v, e);
    EXPECT_TRUE(HoldsLLL(es.节连起点WDHours减(), WDH(0, 0), 2));
    EXPECT_TRUE(HoldsLLL(es.节连起点WDHours加(), WDH(2, 0), 2));
    EXPECT_TRUE(HoldsLLL(es.点位本真节连长度减(), WDH(0, 1), 2));
    EXPECT_TRUE(HoldsLLL(es.点位本真节连长度加(), WDH(2, 1), 2));
    TVITBanWDHour *old = BanStation(v, t.S().班1).FindVITWDHour(WDH(0, 0));
    ASSERT_TRUE(old);
    EXPECT_EQ(old->本真节连开头科减[2], t.S().语文);
  }
  {
    // One run of 语文 leaves day 0 period 0 and another enters it: the start stays.
    const std::vector<TVITMovedPiece> pieces{{x, At(0, 0), At(2, 0)}, {y, At(1, 2), At(0, 0)}};
    TVITO v(QType::正, pieces);
    TVITElem &es = ElemStation(v, e);
    EXPECT_FALSE(HoldsLLL(es.节连起点WDHours减(), WDH(0, 0), 2));
    EXPECT_FALSE(HoldsLLL(es.节连起点WDHours加(), WDH(0, 0), 2));
    TVITBanWDHour *kept = BanStation(v, t.S().班1).FindVITWDHour(WDH(0, 0));
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->本真节连开头科减[2], nullptr);
    EXPECT_EQ(kept->本真节连开头科加[2], nullptr);
    EXPECT_FALSE(kept->EV指定时间不排节连Change.Having());
  }
}

TEST(VITOEdges, EarlyLessonsAreScannedFromTheLastPeriod) {
  THitoCalendar early;
  early.M = 3;
  early.P = 1;
  THitoTask t(early);
  TElem *e = t.S().AddElem(t.S().英语, {t.S().班1}, {t.S().张}, 2, 0, QType::早);
  TParket *a = PutAt(e, 1, 0, 0, QType::早);
  PutAt(e, 1, 0, 2, QType::早);
  t.Open();
  const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(0, 1)}};
  TVITO v(QType::早, pieces);
  TVITElem &es = ElemStation(v, e);
  ASSERT_EQ(es.ArrayVITWDSegmentas.Count(), 1);
  TVITElemWDSegmenta &seg = *es.ArrayVITWDSegmentas[0];
  EXPECT_EQ(seg.Calc起位续长序列After(), (std::vector<uint8_t>{2, 0, 0}));
  EXPECT_EQ(seg.实有堂数Change, -1);
}

// Items are made only where the class has something to score: no nature item for a
// nature without planned load, no break item without barred neighbours.
TEST(VITOEdges, ItemsOnlyWhereScored) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1);
  TParket *a = PutAt(e, 1, 0, 0);
  t.Open();
  const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(1, 1)}};
  TVITO v(QType::正, pieces);
  TVITBan &bs = BanStation(v, t.S().班1);
  for (const auto &k : bs.ArrayVITKexs) EXPECT_NE(bs.Ban()->FKexArray_QQPEnabled[k->Kex()], 0.0f);
  EXPECT_EQ(bs.ArrayVITWD无间s.Count(), 0);
  EXPECT_EQ(bs.ArrayVITCmx2WDKobs.Count() + bs.ArrayVITCmx3WDays.Count(), 0);
  EXPECT_EQ(bs.ArrayVITWDHours.Count(), 2);
  EXPECT_EQ(bs.已排课数Change, 0);
}

// A lesson moved within its day keeps the day's count but joins two blocks into one: the
// day item still scores the blocks rule, as a fresh evaluation does.
TEST(VITOEdges, BlocksOfADayChangeWithoutACountChange) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 4);
  e->FRG一天半天不多堂 = TRuleGate::Create(EType::R, u'日');
  PutAt(e, 1, 0, 0);
  TParket *b = PutAt(e, 1, 0, 2);
  t.Open();
  const auto before = THITO::CreateDetached();
  const std::vector<TVITMovedPiece> pieces{{b, At(0, 2), At(0, 1)}};
  TVITO v(QType::正, pieces);
  TVITElemWDay *day = ElemStation(v, e).FindVITWDay(GInst->FCalen->ArrayWDays()[0][0]);
  ASSERT_TRUE(day);
  EXPECT_EQ(day->正课数Change, 0);
  EXPECT_EQ(day->日有正课标记Change, 0);
  b->TakeOff();
  b->PutOn(At(0, 1));
  const auto after = THITO::CreateDetached();
  const TEVGeneral want = VitoRuleTotal(*after, TRuleNo::课素一天半天不多堂) -
                          VitoRuleTotal(*before, TRuleNo::课素一天半天不多堂);
  EXPECT_TRUE(want.Having());
  EXPECT_TRUE(VitoNear(VitoRuleChange(v, TRuleNo::课素一天半天不多堂), want))
      << VitoText(VitoRuleChange(v, TRuleNo::课素一天半天不多堂)).toStdString() << " vs " << VitoText(want).toStdString();
}

// A run moved onto a start barred for it: the change is the value of one barred start,
// good part included, as the evaluation scores each start.
TEST(VITOEdges, BarredRunStartCountsOneStart) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1);
  t.S().班1->FRG指定时间不排节连个设[1]->GeneralDHSet(1, 1, EType::R);
  TParket *a = PutAt(e, 1, 0, 0);
  t.Open();
  const auto before = THITO::CreateDetached();
  const std::vector<TVITMovedPiece> pieces{{a, At(0, 0), At(1, 1)}};
  TVITO v(QType::正, pieces);
  a->TakeOff();
  a->PutOn(At(1, 1));
  const auto after = THITO::CreateDetached();
  const TEVGeneral want = VitoRuleTotal(*after, TRuleNo::班级指定时间不排节连) -
                          VitoRuleTotal(*before, TRuleNo::班级指定时间不排节连);
  EXPECT_LT(want.错, 0);
  EXPECT_TRUE(VitoNear(VitoRuleChange(v, TRuleNo::班级指定时间不排节连), want))
      << VitoText(VitoRuleChange(v, TRuleNo::班级指定时间不排节连)).toStdString() << " vs "
      << VitoText(want).toStdString();
}

}  // namespace vito_edges_test
