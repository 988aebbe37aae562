// The automatic arrangement driver on the small school with a fixed seed: every piece
// placed with the incremental evaluation equal to a fresh one after each move, locked
// pieces and pieces of patterns that do not hold every week left alone, the pass limit,
// the progress window and the service report, a fault half-way, the acceptance rule and
// the strict rule parts, and the weight order of the enlisted patterns.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <random>

#include "common/rule_gate.h"
#include "common/zo_fault.h"
#include "engine/grids/level_grid.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/vari.h"
#include "engine/rules/rules_class.h"
#include "engine/vito/vito.h"
#include "model/auto_arrange.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "model/main_subject_pieces.h"
#include "model/teacher.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/arrange_support.h"

using namespace Qt::StringLiterals;

namespace auto_arrange_test {

class AutoArrange : public ::testing::Test {
protected:
  void Open(int weeks, bool place) {
    S = BuildSmallSchool(weeks, place);
    CreateDefaultRUSettings(*GInst);
    GInst->战阵开场();
    GInst->FSOWSeedSource = [] { return uint64_t(7); };
  }
  void TearDown() override {
    if (GInst->FThescened) GInst->战阵收场();
  }
  // Checks the evaluation after each of the first Checked moves (a full check costs a
  // fresh evaluation); the first difference fails the run.
  void VerifyEachMove(int Checked) {
    GInst->FSOWAfterExecute = [this, Checked] {
      if (++Moves > Checked) return;
      QString failure;
      if (!VerifyClassSide(failure)) throw EZoFault(failure);
    };
  }
  static bool RunListsEmpty() {
    const TInst &t = *GInst;
    return t.FSOWVaris.empty() && t.FSOWMobilizedParkets.empty() && t.FSOWMobilizedPatts.empty() &&
           t.FSOWMobilizedPigures.empty() && t.FSOWMobilizedBellites.empty();
  }

  TFixtureTask Task;
  TFakeProgress Progress;
  TFakeReporter Reporter;
  TSmallSchool S;
  int Moves = 0;
};

TEST_F(AutoArrange, EveryPieceOfAFeasibleSchoolEndsPlaced) {
  Open(1, false);
  VerifyEachMove(30);
  const std::vector<TParket *> all = GInst->FParkets;
  const int total = GInst->SOWAutoArrange(nullptr, all, -1, true);
  EXPECT_TRUE(GInst->FWaitingParkets.empty());
  EXPECT_EQ(total, Moves);
  EXPECT_GE(total, static_cast<int>(all.size()));
  EXPECT_TRUE(RunListsEmpty());
  EXPECT_EQ(Progress.Opens, 1);
  EXPECT_EQ(Progress.Closes, 1);
  EXPECT_EQ(Progress.Title, u"正在自动排课..."_s);
  EXPECT_EQ(Progress.Total, static_cast<int>(all.size()));
  EXPECT_EQ(Progress.Resets, GInst->FSOWAutoPasses);
  EXPECT_EQ(Progress.Steps, Progress.Total * GInst->FSOWAutoPasses);
  EXPECT_EQ(Reporter.Notes, QStringList{u"呼叫课子数%1"_s.arg(all.size())});
}

TEST_F(AutoArrange, LockedPiecesAndPiecesOfPartialPatternsNeverMove) {
  Open(2, true);
  std::vector<std::pair<TParket *, TDHour *>> fixedOnes;
  for (TParket *p : GInst->FParkets)
    if (p->FFixed || !p->FPatt->GetIsFull()) fixedOnes.emplace_back(p, p->FPostime);
  ASSERT_EQ(std::count_if(fixedOnes.begin(), fixedOnes.end(), [](auto &x) { return x.first->FFixed; }), 2);
  ASSERT_GT(std::count_if(fixedOnes.begin(), fixedOnes.end(), [](auto &x) { return !x.first->FPatt->GetIsFull(); }), 0);
  VerifyEachMove(20);
  GInst->SOWAutoArrange(nullptr, GInst->FParkets, 3, true);
  for (const auto &[p, at] : fixedOnes) EXPECT_EQ(p->FPostime, at);
  EXPECT_GT(Moves, 0);
}

TEST_F(AutoArrange, LimitOneMakesOnePassAndLimitZeroRunsUntilAPassMovesNothing) {
  Open(1, false);
  GInst->SOWAutoArrange(nullptr, GInst->FParkets, 1, true);
  EXPECT_EQ(GInst->FSOWAutoPasses, 1);
  EXPECT_EQ(Progress.Resets, 1);

  std::vector<int> movesPerPass{0};
  GInst->FSOWAfterExecute = [&] { ++movesPerPass.back(); };
  struct TPassMark final : TProgressPort {
    TFakeProgress *Inner;
    std::vector<int> *Marks;
    void Open(QObject *o, const QString &t, int n) override { Inner->Open(o, t, n); }
    void Step(int n) override { Inner->Step(n); }
    void Reset() override {
      Inner->Reset();
      Marks->push_back(0);
    }
    void Close() override { Inner->Close(); }
    bool IsOpen() const override { return Inner->IsOpen(); }
  } mark;
  mark.Inner = &Progress;
  mark.Marks = &movesPerPass;
  TProgressPort *prev = SetProgressPort(&mark);
  GInst->SOWAutoArrange(nullptr, GInst->FParkets, 0, true);
  SetProgressPort(prev);
  movesPerPass.pop_back();  // opened by the last reset
  ASSERT_EQ(static_cast<int>(movesPerPass.size()), GInst->FSOWAutoPasses);
  ASSERT_GE(movesPerPass.size(), 2u);
  EXPECT_EQ(movesPerPass.back(), 0);
  for (size_t i = 0; i + 1 < movesPerPass.size(); ++i) EXPECT_GT(movesPerPass[i], 0) << "pass " << i;
}

// The delta trees a run reads again are folded between tries, unless the run never folds
// them: then it takes the other path, the one the folding run is compared with. The check
// where a tree is read again sees the folded trees, each after its ReBuild.
TEST_F(AutoArrange, ARunThatNeverFoldsKeepsEveryTreeUnfolded) {
  Open(1, false);
  // Reads again, those while some cached tree was folded, and those of a folded tree.
  int rereads = 0, folded = 0, readFolded = 0;
  GInst->FSOWBeforeReread = [&](TVari *read) {
    ++rereads;
    const auto &moves = GInst->FSOWVaris;
    folded += std::any_of(moves.begin(), moves.end(), [](TVari *v) { return v->HasVITO() && v->FVITO->TreeFolded(); });
    EXPECT_FALSE(read->FVITO->Debuilded());
    readFolded += read->FVITO->TreeFolded();
  };
  for (bool never : {false, true}) {
    SCOPED_TRACE(never);
    GInst->FSOWNeverFold = never;
    rereads = folded = readFolded = 0;
    GInst->SOWAutoArrange(nullptr, GInst->FParkets, 2, true);
    EXPECT_GT(rereads, 0);
    if (never) {
      EXPECT_EQ(folded, 0);
      EXPECT_EQ(GInst->FSOWAutoFolds, 0);
    } else {
      EXPECT_GT(folded, 0);
      EXPECT_GT(readFolded, 0);
      EXPECT_GT(GInst->FSOWAutoFolds, 0);
    }
    GInst->战阵收场();
    GInst->战阵开场();
    GInst->SOWUnSettles(nullptr, GInst->FParkets);
  }
}

TEST_F(AutoArrange, AThrowingReporterDoesNotFailTheRun) {
  Open(1, false);
  Reporter.Throws = true;
  EXPECT_GT(GInst->SOWAutoArrange(nullptr, GInst->FParkets, 2, true), 0);
  EXPECT_EQ(Reporter.Notes.size(), 1);
  EXPECT_TRUE(RunListsEmpty());
}

// 李老师's 数学 of classes 1 and 2 run as combined pieces; the third move fails.
TEST_F(AutoArrange, AFaultHalfWayLeavesNoRunNoWindowAndNoCombinedPieces) {
  S = BuildSmallSchool(1, false);
  CreateDefaultRUSettings(*GInst);
  S.Teachers[1]->FRG主科所教各班连上 = TRuleGate::Create(EType::R, u'Ⅰ');
  TCourse *math = S.Course(u"数学"_s);
  math->MNT_LPEChange(math->FCoursubs.front(), true);
  GInst->战阵开场();
  ASSERT_EQ(S.Teachers[1]->FTPGs.size(), 1u);
  GInst->FSOWSeedSource = [] { return uint64_t(7); };
  TElem *math1 = S.Elem(0, u"数学"_s);
  const size_t pieces = GInst->FParkets.size();
  const size_t patts = GInst->FPatts.size();
  int n = 0;
  GInst->FSOWAfterExecute = [&n] {
    if (++n == 3) throw EZoFault(u"TVari.Execute"_s);
  };
  try {
    GInst->SOWAutoArrange(nullptr, GInst->FParkets, -1, true);
    FAIL() << "the fault did not reach the caller";
  } catch (const EZoFault &e) {
    EXPECT_EQ(e.message(), u"TVari.Execute"_s);
  }
  EXPECT_TRUE(RunListsEmpty());
  EXPECT_FALSE(GInst->FSOW允许触动消极课子);
  EXPECT_FALSE(Progress.IsOpen());
  EXPECT_FALSE(GMBLSParketXInfos);
  EXPECT_FALSE(GMBLSPattXs);
  EXPECT_EQ(GInst->FParkets.size(), pieces);
  EXPECT_EQ(GInst->FPatts.size(), patts);
  EXPECT_EQ(math1->GetPattSimpleWell(QType::正, 1)->FParkets.size(), 5u);
  EXPECT_NO_THROW(GInst->SaveToJosn(false));
  // The next run starts on empty lists.
  GInst->FSOWAfterExecute = nullptr;
  EXPECT_NO_THROW(GInst->SOWAutoArrange(nullptr, GInst->FParkets, 1, true));
}

TEST_F(AutoArrange, ARunNeedsTheSceneAndNoOtherRun) {
  Open(1, false);
  GInst->SOWSingleManualBegin(GInst->FParkets.front());
  EXPECT_THROW(GInst->SOWAutoArrange(nullptr, GInst->FParkets, 1, true), EZoFault);
  GInst->SOWSingleManualCancel(GInst->FParkets.front());
  GInst->战阵收场();
  EXPECT_THROW(GInst->SOWAutoArrange(nullptr, GInst->FParkets, 1, true), EZoFault);
}

TEST(AutoArrangeAccepts, WeightFirstThenAStrictImprovement) {
  struct TCase {
    float swc;
    TEVGeneral ev;
    bool accepted;
  } cases[] = {
      {1, {0, 0, -3}, true},     // more weight placed, although worse
      {0, {0, 0, 0}, false},     // nothing gained, nothing changed
      {0, {0, 0, 1}, true},      // fewer red
      {0, {-5, 0, 1}, true},     // red decides before good
      {0, {5, -1, 0}, false},    // yellow decides before good
      {0, {2, 0, 0}, true},
  };
  for (const TCase &c : cases) EXPECT_EQ(SOWAutoAccepts(c.swc, c.ev), c.accepted) << c.swc << " " << c.ev.错;
}

// Every period of class 1 is blocked (red): placing its piece worsens the rule part, and
// is done only while the part is flexible in automatic arrangement.
TEST_F(AutoArrange, AWeightGainIsTakenDespiteAWorseEvaluationUnlessAStrictPartWorsens) {
  S = BuildSmallSchool(1, false);
  CreateDefaultRUSettings(*GInst);
  TBan *ban = S.Bans[0];
  for (int d = 0; d < 5; ++d)
    for (int h = 0; h < 7; ++h) ban->FRG个设不排表->DHSet(d, h, EType::R);
  GInst->战阵开场();
  GInst->FSOWSeedSource = [] { return uint64_t(7); };
  TParket *p = S.Elem(0, u"英语"_s)->GetPattSimpleWell(QType::正, 1)->FParkets.front();
  GInst->MNT_RU自动灵活Disable(*GRU班级指定日节不排, 0);
  GInst->SOWAutoArrange(nullptr, {p}, 1, false);
  EXPECT_FALSE(p->GetSettled());
  GInst->MNT_RU自动灵活Enable(*GRU班级指定日节不排, 0);
  GInst->SOWAutoArrange(nullptr, {p}, 1, false);
  EXPECT_TRUE(p->GetSettled());
  EXPECT_LT(GInst->FHITObj->EVTotal.错, 0);
}

TEST_F(AutoArrange, EnlistedPatternsAreSortedHeaviestFirstKeepingTheOrderOfEqualOnes) {
  Open(1, false);
  std::vector<TPatt *> patts;
  for (TPatt *p : GInst->FPatts)
    if (p->GetIsFull()) patts.push_back(p);
  std::mt19937 rng(11);
  for (int round = 0; round < 5; ++round) {
    std::shuffle(patts.begin(), patts.end(), rng);
    std::vector<TPatt *> expected = patts;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const TPatt *a, const TPatt *b) { return a->GetWeight() > b->GetWeight(); });
    GInst->FSOWMobilizedPatts = patts;
    GInst->SOWQuickSortDemobilizedPattsByWeight();
    EXPECT_EQ(GInst->FSOWMobilizedPatts, expected);
  }
  GInst->FSOWMobilizedPatts.clear();
}

}  // namespace auto_arrange_test
