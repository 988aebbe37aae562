// Candidate moves on the tiny school: who the parters are, where they go, the placed
// weight, passability, caching under the mobilized majors and registration on cells,
// and what executing a move frees.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/cells/ban_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/hito/hito.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "engine/placement/vari.h"
#include "engine/vito/vito.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/teacher.h"
#include "model/calendar_products.h"
#include "model/inst.h"
#include "tests/engine/hito_fixture.h"
#include "tests/engine/vari_run.h"

namespace vari_test {

// The position belongs to the piece's figure, not to the piece, so the lookup works the same for a
// waiting piece and a placed one; day and period count from 0.
TPosite *PositeAt(TParket *p, int d, int h) { return p->FPatt->FPigure->FindPositeAt(d, h); }

// Reads the back of the waiting list without checking it, so the item needs more lessons of length
// lll than the test has placed: with 3 singles and one put, two still wait.
TParket *Waiting(TElem *e, int lll) { return e->GetPattSimpleWell(QType::正, lll)->FWaitingParkets.back(); }

// Compares addresses and never reads the move, so it can be asked about one that Execute has
// freed. Ask before creating further moves, since a new one could take the same address.
bool Live(const TVari *v) {
  return std::find(GInst->FSOWVaris.begin(), GInst->FSOWVaris.end(), v) != GInst->FSOWVaris.end();
}

bool OnCell(const TVari *v, const TBanDHour *c) {
  return std::find(c->FSOWVaris.begin(), c->FSOWVaris.end(), v) != c->FSOWVaris.end();
}

// Throws instead of handing back null, so a piece missing from the move fails the test with a
// message.
const TVari::TParterInfo &Info(const TVari *v, const TParket *p) {
  const TVari::TParterInfo *i = v->FindParterInfo(p);
  if (!i) throw std::runtime_error("not a parter");
  return *i;
}

// Four morning periods and two afternoon ones, five days.
THitoCalendar Long() {
  THitoCalendar c;
  c.A = 4;
  c.P = 2;
  return c;
}

}  // namespace vari_test

using namespace vari_test;

TEST(Moves, TakeOffAndPutOnFree) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 3);
  TParket *a = PutAt(e, 1, 0, 0);
  TParket *w = Waiting(e, 1);
  t.Open();
  // Declared after the task so that it is destroyed first: its destructor frees the live moves and
  // demobilizes while the school still exists.
  TVariTestRun run({a, w});
  // A null target means taking the piece off, and null is also the key the move is cached under.
  TVari *off = a->QuestVari(nullptr);
  EXPECT_TRUE(off->FIsPassable);
  EXPECT_EQ(off->FDR, -1);
  EXPECT_EQ(off->FParters, TPoolVector<TParket *>{a});
  EXPECT_FLOAT_EQ(off->FSWC, -a->GetWeight());
  // Only the period left behind is disturbed, as a move off the timetable enters none.
  EXPECT_EQ(off->Get扰动区域B(), std::vector<TBanDHour *>{t.S().班1->FArrayDHours[0][0]});
  EXPECT_EQ(a->FindSOWVari(nullptr), off);

  TVari *on = w->QuestVari(PositeAt(w, 1, 1));
  EXPECT_TRUE(on->FIsPassable);
  EXPECT_EQ(on->FDR, 1);
  EXPECT_FLOAT_EQ(on->FSWC, w->GetWeight());
  EXPECT_EQ(on->FParters.size(), 1u);
  EXPECT_TRUE(OnCell(on, t.S().班1->FArrayDHours[1][1]));
}

TEST(Moves, PutOnOverTwoSmallerPieces) {
  THitoTask t;
  // Four lessons with one double make 2 + 1 + 1, so once both singles are placed only the double
  // waits.
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 4, 1);
  TParket *s1 = PutAt(e, 1, 1, 0);
  TParket *s2 = PutAt(e, 1, 1, 1);
  TParket *dbl = Waiting(e, 2);
  t.Open();
  TVariTestRun run({s1, s2, dbl});
  // The double covers periods 0 and 1 of day 1. Each single lies wholly inside that span and the
  // double, still waiting, vacates no place for them, so both come off.
  TVari *v = dbl->QuestVari(PositeAt(dbl, 1, 0));
  EXPECT_TRUE(v->FIsPassable);
  ASSERT_EQ(v->FParters.size(), 3u);
  EXPECT_EQ(Info(v, s1).PositeBA.After, nullptr);
  EXPECT_EQ(Info(v, s2).PositeBA.After, nullptr);
  EXPECT_EQ(Info(v, s1).dr, -1);
  EXPECT_FLOAT_EQ(v->FSWC, dbl->GetWeight() - s1->GetWeight() - s2->GetWeight());
  EXPECT_EQ(v->FMajors, TPoolVector<TParket *>{dbl});
}

TEST(Moves, LodgerStickingOutBlocksButIsCached) {
  THitoTask t(Long());
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 4, 2);
  TParket *placed = PutAt(e, 2, 1, 0);
  TParket *dbl = Waiting(e, 2);
  t.Open();
  TVariTestRun run({placed, dbl});
  // The target takes periods 1 and 2 while the placed double holds 0 and 1. They overlap at 1, but
  // period 0 sticks out of the target, so the placed piece can't simply give way.
  TPosite *target = PositeAt(dbl, 1, 1);
  TVari *v = dbl->QuestVari(target);
  EXPECT_FALSE(v->FIsPassable);
  EXPECT_EQ(Info(v, placed).PositeBA.After, placed->FPosite);  // stays
  EXPECT_EQ(dbl->FindSOWVari(target), v);
  // A blocked move is registered on the cells it would enter just as a passable one is, here the
  // second period of the target.
  EXPECT_TRUE(OnCell(v, t.S().班1->FArrayDHours[1][2]));
  EXPECT_THROW(v->GetVITO(), EZoFault);
  // The refusal comes as an exception and leaves the move live and cached.
  EXPECT_THROW(v->Execute(), EZoFault);
  EXPECT_TRUE(Live(v));
}

TEST(Moves, SwapIsCachedUnderBothPieces) {
  THitoTask t;
  TElem *yw = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 1);
  TElem *sx = t.S().AddElem(t.S().数学, {t.S().班1}, {t.S().李}, 1);
  TParket *a = PutAt(yw, 1, 0, 0);
  TParket *b = PutAt(sx, 1, 2, 1);
  t.Open();
  TVariTestRun run({a, b});
  TVari *v = a->QuestVari(b->FPosite);
  EXPECT_TRUE(v->FIsPassable);
  EXPECT_EQ(v->FDR, 0);
  // Both pieces are placed before and after, so neither the count nor the placed weight changes.
  EXPECT_FLOAT_EQ(v->FSWC, 0);
  EXPECT_EQ(v->FMajors, (TPoolVector<TParket *>{a, b}));
  EXPECT_EQ(Info(v, b).PositeBA.After, a->FPosite);
  EXPECT_EQ(a->FindSOWVari(b->FPosite), v);
  // The same move answers from the other side: b's key is the position that a leaves.
  EXPECT_EQ(b->FindSOWVari(a->FPosite), v);
  EXPECT_EQ(v->GetBans(), std::vector<TBan *>{t.S().班1});
  EXPECT_EQ(v->GetTeachers(), (std::vector<TTeacher *>{t.S().张, t.S().李}));
  // Disturbed cells: the class's two periods; each teacher's period before and after.
  EXPECT_EQ(v->Get扰动区域B_某班(t.S().班1), (std::vector<TDH>{TDH::Create(0, 0), TDH::Create(2, 1)}));
  EXPECT_TRUE(v->Get扰动区域B_某班(t.S().班2).empty());
  const std::vector<TTeacherDHour *> cells = v->Get扰动区域T();
  // Order matters in this comparison: teachers in parter order, each with the period left first
  // and the period entered second.
  EXPECT_EQ(cells, (std::vector<TTeacherDHour *>{t.S().张->FArrayDHours[0][0], t.S().张->FArrayDHours[2][1],
                                                 t.S().李->FArrayDHours[2][1], t.S().李->FArrayDHours[0][0]}));
  EXPECT_EQ(v->Get扰动区域T_BrDH().front(), TBrDH::Create(t.S().张->Index(), 0, 0));
  // Five days of four periods give the 20.
  EXPECT_EQ(v->Get扰动区域T_某师(t.S().张).size(), 20u);  // every working period of the week
  // Both positions are saved first because Execute changes FPosite on the pieces, and v itself is
  // gone afterwards.
  TPosite *from = a->FPosite;
  TPosite *to = b->FPosite;
  v->Execute();
  EXPECT_EQ(a->FPosite, to);
  EXPECT_EQ(b->FPosite, from);
  EXPECT_TRUE(GInst->FSOWVaris.empty());
  EXPECT_TRUE(a->FSOWVaris.empty());
}

TEST(Moves, OnePeriodShiftMovesTheSingleIntoTheVacatedPeriod) {
  THitoTask t(Long());
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 3, 1);
  TParket *dbl = PutAt(e, 2, 0, 0);
  TParket *single = PutAt(e, 1, 0, 2);
  t.Open();
  TVariTestRun run({dbl, single});
  // The double goes from periods 0-1 to 1-2 and pushes the single out of 2. Period 0 is the one it
  // vacates, so the single lands there and nothing comes off.
  TVari *v = dbl->QuestVari(PositeAt(dbl, 0, 1));
  EXPECT_TRUE(v->FIsPassable);
  EXPECT_EQ(Info(v, single).PositeBA.After, PositeAt(single, 0, 0));
  EXPECT_FALSE(Info(v, single).IsMajor);  // fewer class-periods than the promoter
  EXPECT_FLOAT_EQ(v->FSWC, 0);
  v->Execute();
  EXPECT_EQ(dbl->FPostime, TDHour::GetItem(0, 1));
  EXPECT_EQ(single->FPostime, TDHour::GetItem(0, 0));
}

// Five moves are cached beside the executed one, which takes a from day 0 to day 1, period 0, in
// one class. What survives depends on the class's cells and the pieces involved, not on sharing an
// item, a teacher or an hour.
TEST(Moves, ExecutingFreesTheMovesOnItsCellsAndOfItsPieces) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 3);
  TElem *f = t.S().AddElem(t.S().数学, {t.S().班2}, {t.S().李}, 1);
  TParket *a = PutAt(e, 1, 0, 0);
  TParket *b = PutAt(e, 1, 3, 0);
  TParket *c = PutAt(f, 1, 0, 0);
  TParket *w = Waiting(e, 1);
  t.Open();
  TVariTestRun run({a, b, c, w});
  TVari *exec = a->QuestVari(PositeAt(a, 1, 0));
  TVari *sameCell = w->QuestVari(PositeAt(w, 1, 0));   // another piece onto the target
  TVari *samePiece = a->QuestVari(PositeAt(a, 2, 0));  // the promoter elsewhere
  TVari *fromCell = b->QuestVari(PositeAt(b, 0, 0));   // swaps into the promoter's cell
  // Runs from day 3 to day 4, touching neither cell of the executed move, so it survives although
  // item, class and teacher are the same.
  TVari *far = b->QuestVari(PositeAt(b, 4, 1));
  // Uses the same two hours as the executed move, but on another class's cells.
  TVari *otherClass = c->QuestVari(PositeAt(c, 1, 0));
  exec->Execute();
  EXPECT_FALSE(Live(sameCell));
  EXPECT_FALSE(Live(samePiece));
  EXPECT_FALSE(Live(fromCell));
  EXPECT_TRUE(Live(far));
  EXPECT_TRUE(Live(otherClass));
  EXPECT_EQ(b->FindSOWVari(PositeAt(b, 4, 1)), far);
  // Freeing a move also clears its key on the piece, so a lookup can't return a dead pointer.
  EXPECT_EQ(b->FindSOWVari(PositeAt(b, 0, 0)), nullptr);
  // The two left are far and otherClass; the executed move is freed along with those it
  // invalidated.
  EXPECT_EQ(GInst->FSOWVaris.size(), 2u);
}

TEST(Moves, TwoMovesUnderOneKeyKeepTheFirstCached) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 2);
  TParket *a = PutAt(e, 1, 0, 0);
  TParket *b = PutAt(e, 1, 2, 0);
  t.Open();
  TVariTestRun run({a, b});
  TVari *first = a->QuestVari(PositeAt(a, 1, 0));
  // QuestVari builds a new move even when the key is already cached, so callers wanting reuse ask
  // FindSOWVari first.
  TVari *second = a->QuestVari(PositeAt(a, 1, 0));
  EXPECT_EQ(a->FindSOWVari(PositeAt(a, 1, 0)), first);
  // Freeing the uncached duplicate must leave the key alone, or the first move would be live but
  // impossible to find.
  TVari::Free(second);
  EXPECT_EQ(a->FindSOWVari(PositeAt(a, 1, 0)), first);
  TVari::Free(first);
  EXPECT_EQ(a->FindSOWVari(PositeAt(a, 1, 0)), nullptr);
  (void)b;
}

TEST(Moves, ExecutedMoveWritesItsChangesIntoTheEvaluation) {
  THitoTask t;
  TElem *e = t.S().AddElem(t.S().语文, {t.S().班1}, {t.S().张}, 3);
  TParket *a = PutAt(e, 1, 0, 0);
  TParket *w = Waiting(e, 1);
  t.Open();
  TVariTestRun run({a, w});
  TVari *v = w->QuestVari(PositeAt(w, 0, 1));
  // Copied by value, since Execute updates this same total in place.
  const TEVGeneral before = GInst->FHITObj->EVTotal;
  // Read before Execute, which frees the move and the tree it holds.
  const TEVGeneral change = v->GetVITO()->GetEVTotalChange();
  v->Execute();
  const TEVGeneral after = GInst->FHITObj->EVTotal;
  // The tolerance grows with the total: one millionth of it, but no less than 1e-6, so a total of
  // 5000 allows 0.005.
  EXPECT_NEAR(after.好, before.好 + change.好, 1e-6 * std::max(1.0, std::abs(after.好)));
  EXPECT_EQ(w->FPostime, TDHour::GetItem(0, 1));
}
