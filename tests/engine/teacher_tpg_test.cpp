// Teacher progress groups: ways, heads, head order, progress differences, registration,
// and the pieces of the main-subject back-to-back step.
#include <memory>
#include <vector>

#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/progress/teacher_tpg.h"
#include "tests/engine/dist_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// Indexed by run length, with the arguments filling entries 1 to 4. Value-initialising leaves
// entry 0 at zero, so Plan(2, 1, 0, 0) means two single periods and one double.
TLLLArray<int8_t> Plan(int l1, int l2, int l3, int l4) {
  TLLLArray<int8_t> p{};
  p[1] = int8_t(l1);
  p[2] = int8_t(l2);
  p[3] = int8_t(l3);
  p[4] = int8_t(l4);
  return p;
}

}  // namespace

// Fixture with one teacher, one course and three classes, from which each test builds its groups.
class Tpg : public DistTask {
protected:
  void SetUp() override {
    DistTask::SetUp();
    FCourse = NewCourse(u"数学"_s);
    FTeacher = TTeacher::MNT_New(u"张三"_s);
    for (const char16_t *n : {u"一班", u"二班", u"三班"}) FBans.push_back(TBan::MNT_New(QString::fromUtf16(n)));
  }
  // Gives each item its own class, so `items` can't exceed the three in FBans. The group doesn't
  // own its items: they outlive it, and a caller that wants them gone deletes them itself.
  std::unique_ptr<TTeacherTPG> Group(int items, TLLLArray<int8_t> plan, int n正 = 4, int doubles = 0) {
    std::vector<TElem *> elems;
    for (int i = 0; i < items; ++i)
      elems.push_back(NewElem(FCourse, {FBans[size_t(i)]}, {FTeacher}, n正, 0, doubles));
    return std::make_unique<TTeacherTPG>(FTeacher, elems, plan, FCourse->FCoursubs.front());
  }
  TCourse *FCourse = nullptr;
  TTeacher *FTeacher = nullptr;
  std::vector<TBan *> FBans;
};

// Ways equal the number of items and heads the sum of the plan's entries. The least difference
// adds up over the run lengths in the plan: with two items, singles give 2 and doubles 4, hence 6
// for the last case.
TEST_F(Tpg, WaysHeadsAndLeastDifference) {
  struct TCase {
    int items;
    TLLLArray<int8_t> plan;
    int ways, heads, least;
  } cases[] = {
      {2, Plan(2, 0, 0, 0), 2, 2, 2},
      {2, Plan(0, 1, 0, 0), 2, 1, 4},
      {3, Plan(1, 0, 0, 0), 3, 1, 3},  // m = 2: 2·1 + 1
      {2, Plan(2, 1, 0, 0), 2, 3, 6},
  };
  for (const TCase &c : cases) {
    auto g = Group(c.items, c.plan);
    EXPECT_EQ(g->F课路数, c.ways);
    EXPECT_EQ(g->F课头数, c.heads);
    EXPECT_EQ(g->F进度节连积数累计至少差值, c.least);
    EXPECT_EQ(g->F课节总数, 4 * c.items);
    // Copied because reset() destroys FElems along with the group. The group has to go before its
    // items, since its destructor takes its entry out of each of them.
    const std::vector<TElem *> elems = g->FElems;
    g.reset();
    for (TElem *e : elems) delete e;
  }
}

TEST_F(Tpg, HeadOrderAndProgressDifference) {
  auto g = Group(2, Plan(2, 1, 0, 0));
  // Heads are numbered from 1 with shorter runs first: the two singles take 1 and 2, so the first
  // double is 3.
  EXPECT_EQ(g->Calc头序Of节连课次(2, 1), 3);
  EXPECT_EQ(g->Calc头序Of节连课次(1, 2), 2);
  T课路Array<TLLLArray<int16_t>> p;
  g->CreateArray(p);
  ASSERT_EQ(p.size(), 2);
  p[0][1] = 2;
  p[1][1] = 2;
  p[0][2] = 1;
  p[1][2] = 1;
  EXPECT_EQ(g->Calc进度积数差值(p), 0);
  // The ways now differ by two single runs, 2 against 0, which at length 1 gives 2.
  p[1][1] = 0;
  p[0][3] = 5;  // a run length the plan lacks does not count
  EXPECT_EQ(g->Calc进度积数差值(p), 2);
  TWArray<TDArray<T课头Array<uint8_t>>> ways;
  g->Create各天各头路数(7, ways);
  ASSERT_EQ(ways.size(), 1);
  ASSERT_EQ(ways[0].size(), 5);
  EXPECT_EQ(ways[0][4].size(), 3);
  // Indexes here start at 0, so the third head of the fifth day sits at [4][2].
  EXPECT_EQ(ways[0][4][2], 7);
}

TEST_F(Tpg, RegistersWithTeacherAndItems) {
  auto g = Group(2, Plan(4, 0, 0, 0));
  EXPECT_EQ(FTeacher->FTPGs, std::vector<TTeacherTPG *>{g.get()});
  for (TElem *e : g->FElems) EXPECT_EQ(e->FTPGs.Find(FTeacher)[0], g.get());
  // Only the classes of the group's two items appear, in item order; the third class stays out.
  EXPECT_EQ(g->FBans, (std::vector<TBan *>{FBans[0], FBans[1]}));
  const std::vector<TElem *> elems = g->FElems;
  g.reset();
  EXPECT_TRUE(FTeacher->FTPGs.empty());
  for (TElem *e : elems) EXPECT_FALSE(e->FTPGs.Contains(FTeacher));
}

TEST_F(Tpg, BackToBackNeedsSingleClassSingleTeacherItems) {
  // The gate is set before each group is built, because the group holds the outcome as a plain
  // field.
  FTeacher->FRG主科所教各班连上 = TRuleGate::Create(EType::R, u'Ⅱ');
  auto g = Group(2, Plan(4, 0, 0, 0));
  EXPECT_TRUE(g->F主科所教各班连上Enabled);
  TCourse *physics = NewCourse(u"物理"_s);
  TElem *combined = NewElem(physics, {FBans[0], FBans[1]}, {FTeacher}, 4);
  TElem *single = NewElem(physics, {FBans[2]}, {FTeacher}, 4);
  TTeacherTPG mixed(FTeacher, {combined, single}, Plan(4, 0, 0, 0), physics->FCoursubs.front());
  // One item taught to two classes together is enough to turn the step off for the whole group.
  EXPECT_FALSE(mixed.F主科所教各班连上Enabled);
  FTeacher->FRG主科所教各班连上 = TRuleGate::CreateGreen();
  TTeacherTPG off(FTeacher, {combined, single}, Plan(4, 0, 0, 0), physics->FCoursubs.front());
  EXPECT_FALSE(off.F主科所教各班连上Enabled);
}

// Two items of 2 singles and 1 double each; the teacher may teach 4 periods in a row,
// so 2 per item.
TEST_F(Tpg, PiecesToBuildFollowTheLimitAndTheGateMode) {
  // Four lessons per item, one pair among them: 2·1 + 1·2 = 4, matching the plan.
  auto g = Group(2, Plan(2, 1, 0, 0), 4, 1);
  std::vector<TParket *> called;
  for (TElem *e : g->FElems) {
    TPatt *singles = TPatt::CreateSimpleWell(QType::正, 1, e);
    TPatt *pair = TPatt::CreateSimpleWell(QType::正, 2, e);
    called.push_back(singles->AddParketAnyOne());
    called.push_back(singles->AddParketAnyOne());
    called.push_back(pair->AddParketAnyOne());
  }
  EXPECT_EQ(g->CalcMaxRunPerElem(), 2);
  FTeacher->FRG主科所教各班连上 = TRuleGate::Create(EType::R, u'Ⅱ');
  TLL12Array<int> n = g->教师主科所教班级连上_Calc拟建数OfParketX(called);
  // Counts are per item, not totals: the list holds four singles and two doubles over two items.
  EXPECT_EQ(n[1], 2);
  EXPECT_EQ(n[2], 1);
  FTeacher->FRG主科所教各班连上 = TRuleGate::Create(EType::R, u'Ⅰ');
  EXPECT_EQ(g->CalcMaxRunPerElem(false), 1);
  n = g->教师主科所教班级连上_Calc拟建数OfParketX(called);
  EXPECT_EQ(n[1], 2);
  // A double no longer fits a run of 1, while both singles still do.
  EXPECT_EQ(n[2], 0);
  // A locked piece and a piece outside the list do not count.
  called[0]->Fix();
  // Each item added three pieces, so index 4 is the second item's second single. With the first
  // item's first single locked, each item keeps one single that counts.
  called.erase(called.begin() + 4);
  n = g->教师主科所教班级连上_Calc拟建数OfParketX(called);
  EXPECT_EQ(n[1], 1);
}
