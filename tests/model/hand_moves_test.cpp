// Hand moves of one piece and the bulk take-off: the moves offered for a waiting and a
// placed piece, dropping onto a position and off the timetable, a drop without a move,
// cancelling, and what the class day-periods keep afterwards.
#include <gtest/gtest.h>

#include <map>

#include "common/zo_fault.h"
#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/rule_settings.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/model/arrange_support.h"

using namespace Qt::StringLiterals;

namespace hand_moves_test {

class HandMove : public ::testing::Test {
protected:
  void SetUp() override {
    S = BuildSmallSchool(1, true);
    CreateDefaultRUSettings(*GInst);
    GInst->战阵开场();
  }
  void TearDown() override {
    if (GInst->FThescened) GInst->战阵收场();
  }
  static std::map<TParket *, TDHour *> Placements() {
    std::map<TParket *, TDHour *> m;
    for (TParket *p : GInst->FParkets) m[p] = p->FPostime;
    return m;
  }
  // Nothing of a run is left: no lists, no moves, no enlisted cell or piece.
  static void ExpectNoRun() {
    const TInst &t = *GInst;
    EXPECT_TRUE(t.FSOWVaris.empty());
    EXPECT_TRUE(t.FSOWMobilizedParkets.empty());
    EXPECT_TRUE(t.FSOWMobilizedPatts.empty());
    EXPECT_TRUE(t.FSOWMobilizedPigures.empty());
    EXPECT_TRUE(t.FSOWMobilizedBellites.empty());
    EXPECT_FALSE(t.FSOW允许触动消极课子);
    for (const TBan *b : t.FBans)
      for (const auto &row : b->FArrayDHours)
        for (const TBanDHour *c : row) {
          if (!c) continue;
          EXPECT_FALSE(c->FSOWMobilized);
          EXPECT_TRUE(c->FSOWMobilizedPosites.empty());
          EXPECT_TRUE(c->FSOWVaris.empty());
        }
    for (const TPigure *f : t.FPigures) EXPECT_TRUE(f->FSOWMobilizedPosites.empty());
  }
  TParket *AWaitingPiece() {
    for (TParket *p : GInst->FWaitingParkets)
      if (p->FPatt->FPigure) return p;
    return nullptr;
  }
  TParket *APlacedPiece() {
    for (TParket *p : GInst->FSettledParkets)
      if (!p->FFixed && p->FPatt->FPigure) return p;
    return nullptr;
  }
  TFixtureTask Task;
  TSmallSchool S;
};

TEST_F(HandMove, AWaitingPieceGetsNoTakeOffMoveAndCannotBeDroppedOnTheTray) {
  // A waiting piece: take one off first.
  TParket *p = APlacedPiece();
  GInst->SOWUnSettles(nullptr, {p});
  ASSERT_FALSE(p->GetSettled());
  GInst->SOWSingleManualBegin(p);
  EXPECT_FALSE(p->FindSOWVari(nullptr));
  const auto &usable = p->FPatt->FPigure->FSOWMobilizedPosites;
  ASSERT_FALSE(usable.empty());
  for (TPosite *pos : usable) EXPECT_TRUE(p->FindSOWVari(pos));
  EXPECT_THROW(GInst->SOWSingleManualComplete(p, nullptr), EZoFault);
  ExpectNoRun();
  EXPECT_FALSE(p->GetSettled());
}

TEST_F(HandMove, APlacedPieceDroppedOnTheTrayWaits) {
  TParket *p = APlacedPiece();
  GInst->SOWSingleManualBegin(p);
  TVari *off = p->FindSOWVari(nullptr);
  ASSERT_TRUE(off);
  EXPECT_TRUE(off->FIsPassable);
  EXPECT_FALSE(p->FindSOWVari(p->FPosite));  // no move to where it stands
  GInst->SOWSingleManualComplete(p, nullptr);
  EXPECT_FALSE(p->GetSettled());
  ExpectNoRun();
  QString failure;
  EXPECT_TRUE(VerifyClassSide(failure)) << failure.toStdString();
}

TEST_F(HandMove, DroppingOnAPositionCarriesOutItsMove) {
  TParket *p = APlacedPiece();
  GInst->SOWSingleManualBegin(p);
  TPosite *target = nullptr;
  for (TPosite *pos : p->FPatt->FPigure->FSOWMobilizedPosites)
    if (pos != p->FPosite && p->FindSOWVari(pos)->FIsPassable) {
      target = pos;
      break;
    }
  ASSERT_TRUE(target);
  // The views read the hints of every passable target.
  for (TPosite *pos : p->FPatt->FPigure->FSOWMobilizedPosites) {
    if (TVari *v = p->FindSOWVari(pos); v && v->FIsPassable) {
      EXPECT_TRUE(v->GetVITO());
    }
  }
  GInst->SOWSingleManualComplete(p, target);
  EXPECT_EQ(p->FPosite, target);
  ExpectNoRun();
  QString failure;
  EXPECT_TRUE(VerifyClassSide(failure)) << failure.toStdString();
}

TEST_F(HandMove, CancelFreesEveryMoveAndLeavesThePlacements) {
  const auto before = Placements();
  TParket *p = APlacedPiece();
  GInst->SOWSingleManualBegin(p);
  EXPECT_FALSE(GInst->FSOWVaris.empty());
  GInst->SOWSingleManualCancel(p);
  ExpectNoRun();
  EXPECT_EQ(Placements(), before);
  // A drop outside the offered targets ends the hand move the same way.
  GInst->SOWSingleManualBegin(p);
  EXPECT_THROW(GInst->SOWSingleManualComplete(p, p->FPosite), EZoFault);
  ExpectNoRun();
  EXPECT_EQ(Placements(), before);
}

TEST_F(HandMove, BulkTakeOffTakesOnlyTheUnlockedPieces) {
  ASSERT_EQ(S.Locked.size(), 2u);
  const std::vector<TParket *> placed = GInst->FSettledParkets;
  GInst->SOWUnSettles(nullptr, placed);
  for (TParket *p : placed) EXPECT_EQ(p->GetSettled(), p->FFixed) << p->GetIndex();
  EXPECT_EQ(GInst->FSettledParkets.size(), 2u);
  ExpectNoRun();
  QString failure;
  EXPECT_TRUE(VerifyClassSide(failure)) << failure.toStdString();
}

}  // namespace hand_moves_test
