// The period quota broker: the passes over a pool (a table of cases), their faults, and
// the whole broker over a real class at an open class scene, feeding the inner
// distributions.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <vector>

#include "engine/broker/gh12_broker.h"
#include "engine/distributions/bist.h"
#include <nlohmann/json.hpp>

#include "engine/grids/prearr_grid.h"
#include "model/calendar.h"
#include "model/inst.h"
#include "tests/engine/dist_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// QQP is the weight by which a course shares the pool, and Preset is what it already holds. Both
// fit in eight bits, which matters for the case whose sum wraps.
struct TRow {
  uint8_t QQP;
  uint8_t Preset;
  float Want;  // expected
};

// Settles detached courses of one range with the given pool; returns the wants.
std::vector<float> Settle(float pool, const std::vector<TRow> &rows) {
  std::vector<std::unique_ptr<TGHBBanCourse>> courses;
  // These raw pointers stay valid when the owners move into courses, because moving a unique_ptr
  // does not move the object it points to.
  std::vector<TGHBBanCourse *> open;
  for (const TRow &r : rows) {
    auto c = std::make_unique<TGHBBanCourse>();
    c->QQP = r.QQP;
    // Index 1 has to agree with the range number given to TGHBBanHGR below.
    c->GH12Array_预置[1] = r.Preset;
    c->GH12Array_有权[1] = true;
    c->GH12Array_Auto[1] = true;
    open.push_back(c.get());
    courses.push_back(std::move(c));
  }
  TGHBBanHGR hgr(QType::正, nullptr, 1);
  hgr.SettleOpen(open, pool);
  std::vector<float> wants;
  // The wants are read through courses, which keeps the order of rows, so index i in a test is row
  // i of its table.
  for (const auto &c : courses) wants.push_back(c->GH12Array_Want[1]);
  return wants;
}

}  // namespace

TEST(BrokerPasses, SharesThePoolByLessonCounts) {
  struct TCase {
    const char *name;
    float pool;
    std::vector<TRow> rows;
  } cases[] = {
      {"no presets", 10, {{4, 0, 4}, {4, 0, 4}, {2, 0, 2}}},
      {"a preset above its share is kept", 10, {{5, 8, 8}, {5, 0, 2}}},
      {"presets within their shares settle together", 10, {{2, 3, 5}, {2, 3, 5}}},
      {"largest excess first", 12, {{2, 1, 3.5f}, {2, 5, 5}, {2, 0, 3.5f}}},
      {"negative pool, only presets", -4, {{3, 2, 2}, {2, 1, 1}}},
  };
  // In the second case the shares are 5 and 5; the preset 8 is kept and the other course gets 10 -
  // 8 = 2. In the fourth the shares are 4 each; 5 is kept, and the remaining 7 is split into 3.5
  // and 3.5, which now covers the preset of 1.
  for (const TCase &c : cases) {
    const std::vector<float> wants = Settle(c.pool, c.rows);
    for (size_t i = 0; i < c.rows.size(); ++i)
      EXPECT_FLOAT_EQ(wants[i], c.rows[i].Want) << c.name << " course " << i;
  }
}

TEST(BrokerPasses, NegativePoolTerminates) {
  // The passes run on another thread, so that a loop without end can be noticed by the wait. The
  // expected values in these rows are not read.
  auto run = std::async(std::launch::async, [] { return Settle(-7, {{4, 3, 0}, {4, 2, 0}, {1, 1, 0}}); });
  if (run.wait_for(std::chrono::seconds(1)) != std::future_status::ready) {
    std::fprintf(stderr, "broker passes did not end within 1 s\n");
    // Returning would not help, since the destructor of a future from std::async waits for its
    // task. _Exit ends the whole test program without running destructors.
    std::_Exit(1);
  }
  const std::vector<float> wants = run.get();
  // With nothing to share out, each course is left with its preset.
  EXPECT_EQ(wants, (std::vector<float>{3, 2, 1}));
}

TEST(BrokerPasses, ZeroBasisOrZeroWantIsAFaultNotANumber) {
  const QString fault = u"TGHBBanHGR.GetWants"_s;
  EXPECT_EQ(FaultText([] { Settle(10, {{0, 0, 0}}); }), fault) << "QQP sum 0";
  // 128 + 128 is 256, which is 0 in eight bits, so the weights cannot serve as a divisor although
  // neither is 0.
  EXPECT_EQ(FaultText([] { Settle(10, {{128, 0, 0}, {128, 0, 0}}); }), fault) << "QQP sum wraps to 0";
  EXPECT_EQ(FaultText([] { Settle(0, {{4, 0, 0}, {2, 1, 0}}); }), fault) << "pool 0";
  EXPECT_EQ(FaultText([] { Settle(NAN, {{4, 0, 0}}); }), fault) << "pool NaN";
  EXPECT_EQ(FaultText([] { Settle(INFINITY, {{4, 0, 0}}); }), fault) << "pool infinite";
}

TEST(BrokerPasses, MaximumIgnoresNegativeRatios) {
  // The start value -1 shows that the call itself sets the maximum to 0 when no ratio is above it.
  float m = -1;
  std::vector<int> idx;
  TGHBBanHGR::Get未决竞排各科预想比最大项({-0.5f, -2.0f}, m, idx);
  EXPECT_EQ(m, 0.0f);
  EXPECT_TRUE(idx.empty());
  TGHBBanHGR::Get未决竞排各科预想比最大项({0.5f, 1.5f, 0.2f, 1.5f}, m, idx);
  EXPECT_EQ(m, 1.5f);
  // Tied courses are both reported, in ascending index order.
  EXPECT_EQ(idx, (std::vector<int>{1, 3}));
}

// ---- over a real class

class BrokerClass : public DistTask {
protected:
  // The base set-up comes first because it builds the calendar and the current task's base data.
  // FArt is the course without a right to either range.
  void SetUp() override {
    DistTask::SetUp();
    FMath = NewCourse(u"数学"_s);
    FChinese = NewCourse(u"语文"_s);
    FArt = NewCourse(u"美术"_s, false, false);
    FBan = TBan::MNT_New(u"一班"_s);
  }
  // Tests call this after their plan items and blocked periods are in place and before they build
  // a broker.
  void OpenScene() {
    for (TBan *b : GInst->FBans) b->战阵开场();
  }
  // The inner distributions go first, while the class scenes are still open. The check passes over
  // classes without an open scene.
  void TearDown() override {
    TBist::FreeItemsInnerGH();
    for (TBan *b : GInst->FBans)
      if (b->FRG预排表) b->战阵收场();
  }
  TCourse *FMath = nullptr, *FChinese = nullptr, *FArt = nullptr;
  TBan *FBan = nullptr;
};

TEST_F(BrokerClass, GoodAndBestPeriodsAreSharedByLessonCounts) {
  NewElem(FMath, {FBan}, {}, 4);
  NewElem(FChinese, {FBan}, {}, 4);
  TCourse *music = NewCourse(u"音乐"_s);
  NewElem(music, {FBan}, {}, 2);
  OpenScene();
  TGHBBan broker(QType::正, FBan);
  ASSERT_TRUE(broker.GH12Array_HGR[1] && broker.GH12Array_HGR[2]);
  // Five days with good periods 0 to 2 make 15, and one best period a day makes 5. Shared by the
  // weights 4, 4 and 2, that gives 6, 6, 3 and 2, 2, 1.
  EXPECT_EQ(broker.GH12Array_HGR[1]->Calc范围工作节数(), 15);
  EXPECT_EQ(broker.GH12Array_HGR[2]->Calc范围工作节数(), 5);
  const float gh1[] = {6, 6, 3}, gh2[] = {2, 2, 1};
  int i = 0;
  for (const auto &kv : broker.Courses_GHB) {
    EXPECT_FLOAT_EQ(kv.second->GH12Array_Want[1], gh1[i]) << i;
    EXPECT_FLOAT_EQ(kv.second->GH12Array_Want[2], gh2[i]) << i;
    ++i;
  }
}

TEST_F(BrokerClass, CourseWithoutRightKeepsNothingAndItsPresetsLeaveThePool) {
  NewElem(FMath, {FBan}, {}, 4);
  NewElem(FChinese, {FBan}, {}, 4);
  NewElem(FArt, {FBan}, {}, 2);
  FBan->RG个设预排表().WDHSetCourse(0, 0, 0, FArt);  // a good period
  FBan->MNT_个设不排DHSet(1, 1, EType::R);         // a blocked good period
  OpenScene();
  TGHBBan broker(QType::正, FBan);
  EXPECT_FLOAT_EQ(broker.Courses_GHB.Find(FArt)[0]->GH12Array_Want[1], 0);
  EXPECT_EQ(broker.Courses_GHB.Find(FArt)[0]->GH12Array_预置[1], 1);
  // Of the 15 good periods one is held by the art preset and one is blocked, which leaves 13. Math
  // and Chinese have equal weights and get 6.5 each.
  EXPECT_FLOAT_EQ(broker.GH12Array_HGR[1]->Calc初始拟竞标的(), 13);
  EXPECT_FLOAT_EQ(broker.Courses_GHB.Find(FMath)[0]->GH12Array_Want[1], 6.5f);
  EXPECT_FLOAT_EQ(broker.Courses_GHB.Find(FChinese)[0]->GH12Array_Want[1], 6.5f);
}

TEST_F(BrokerClass, InnerDistributionsFollowTheBroker) {
  NewElem(FMath, {FBan}, {}, 4);
  NewElem(FArt, {FBan}, {}, 2);
  TBan *blocked = TBan::MNT_New(u"二班"_s);
  NewElem(FMath, {blocked}, {}, 3);
  // Blocking period 2 on all five days takes the whole best range away from 二班.
  for (int d = 0; d < 5; ++d) blocked->MNT_个设不排DHSet(d, 2, EType::R);  // every best period
  TBist *custom = TBist::MNT_Custom_New();
  custom->MNT_Custom_BanAdd(FBan);
  OpenScene();
  TBist::CreateItemsInnerGH();
  // 一班: math and art in both ranges; 二班 has a zero pool for GH2 and is skipped.
  ASSERT_EQ(GInst->FBists.size(), 5u);
  TBan::TCourseAbout *math = FBan->FCourses_About.Find(FMath)[0];
  TBist *gh1 = math->CVArray_GH12Array_Bist[QType::正][1];
  ASSERT_NE(gh1, nullptr);
  EXPECT_EQ(gh1->FBistKind, TBistKind::BistKindInnerGH1);
  EXPECT_EQ(gh1->FTimapDHTYP, TTimapDHTYP::timapdhtyp正GH1);
  EXPECT_EQ(gh1->FRG.Level, EType::Y);
  EXPECT_EQ(gh1->FRG.Mode, QChar(u'≥'));
  EXPECT_TRUE(gh1->FRG.NAuto);
  EXPECT_FLOAT_EQ(gh1->FRG.NWant, 15);  // art has no right: math takes the whole range
  const TBist *artGH2 = FBan->FCourses_About.Find(FArt)[0]->CVArray_GH12Array_Bist[QType::正][2];
  ASSERT_NE(artGH2, nullptr);
  // A course without the right gets an upper limit of 0 instead of a lower limit, so the rule
  // keeps it out of the range.
  EXPECT_EQ(artGH2->FRG.Mode, QChar(u'≤'));
  EXPECT_FLOAT_EQ(artGH2->FRG.NWant, 0);
  // The class has no inner requirement for good periods either, although only its best range is
  // empty.
  EXPECT_EQ(blocked->FBists.size(), 0u);
  EXPECT_EQ(TBist::WriteItemsCustomToJosnArray().size(), 1u);
  TBist::FreeItemsInnerGH();
  // Freeing has to clear three places: the task's list, the class's list and the slot of the class
  // and subject. The custom requirement stays.
  EXPECT_EQ(GInst->FBists, std::vector<TBist *>{custom});
  EXPECT_EQ(math->CVArray_GH12Array_Bist[QType::正][1], nullptr);
  EXPECT_EQ(FBan->FBists, std::vector<TBist *>{custom});
}

class BrokerNoBest : public BrokerClass {
protected:
  // The base set-up calls this override, so the calendar is built with one good period a day and
  // no best one. That makes a pool of 5, which math takes whole.
  TCycle Cycle() const override {
    TCycle c;
    c.Days = 5;
    c.Good.Append(0);
    return c;
  }
};

TEST_F(BrokerNoBest, CalendarWithoutBestPeriodsHasNoGH2Range) {
  NewElem(FMath, {FBan}, {}, 4);
  OpenScene();
  TGHBBan broker(QType::正, FBan);
  EXPECT_TRUE(broker.GH12Array_HGR[1]);
  EXPECT_FALSE(broker.GH12Array_HGR[2]);
  EXPECT_FLOAT_EQ(broker.Courses_GHB.Find(FMath)[0]->GH12Array_Want[1], 5);
  TBist::CreateItemsInnerGH();
  ASSERT_EQ(GInst->FBists.size(), 1u);
  EXPECT_EQ(GInst->FBists[0]->FBistKind, TBistKind::BistKindInnerGH1);
}

class BrokerNoGood : public BrokerClass {
protected:
  TCycle Cycle() const override {
    TCycle c;
    c.Days = 5;
    return c;
  }
};

TEST_F(BrokerNoGood, GoodRangeIsBuiltEmptyWithoutGoodPeriods) {
  NewElem(FMath, {FBan}, {}, 4);
  OpenScene();
  TGHBBan broker(QType::正, FBan);
  // The two ranges differ here: the good range object exists with empty lists, while the best
  // range has no object.
  ASSERT_TRUE(broker.GH12Array_HGR[1]);
  EXPECT_TRUE(broker.GH12Array_HGR[1]->有权各科.empty());
  EXPECT_TRUE(broker.GH12Array_HGR[1]->无权各科.empty());
  EXPECT_FALSE(broker.GH12Array_HGR[2]);
  EXPECT_FLOAT_EQ(broker.Courses_GHB.Find(FMath)[0]->GH12Array_Want[1], 0);
  TBist::CreateItemsInnerGH();
  EXPECT_TRUE(GInst->FBists.empty());
}
