// Puts on and takes off the pieces of a generated middle school in random order and,
// after every operation, recomputes what the cells and positions must hold from the
// pieces' start periods alone, comparing it with the incrementally kept state.
//
// The default run uses a smaller school and fewer operations; with ZO_FULL_SIZE=1 (the
// ctest label "slow") it runs at full size.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <unordered_map>
#include <vector>

#include "engine/cells/ban_cells.h"
#include "engine/cells/res_cells.h"
#include "engine/cells/teacher_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/posite.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/elem.h"
#include "model/res.h"
#include "model/teacher.h"
#include "tests/fixtures/full_size.h"
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The expected state, rebuilt from scratch: dense tables indexed by entity and calendar
// coordinates, filled from each placed piece's start and its pattern's records.
class TRecount {
public:
  // The recount keeps references to the task and its calendar, so it must be built after the
  // school is generated and must not outlive the task.
  explicit TRecount(const TInst &inst) : FInst(inst), FCalen(*inst.FCalen) {
    W = FCalen.NUM_W();
    D = FCalen.NUM_D();
    H = FCalen.NUM_H();
    // The entities do not change during a run: their positions are looked up once.
    IndexAll(inst.FBans, FBanIds);
    IndexAll(inst.FTeachers, FTeacherIds);
    IndexAll(inst.FReses, FResIds);
  }

  // Empty when the incremental state equals the recount; else what differs first.
  std::string Check() {
    // The tables go stale with each put-on or take-off, so every check starts by filling them
    // again.
    Rebuild();
    for (size_t b = 0; b < FInst.FBans.size(); ++b) {
      const TBan *ban = FInst.FBans[b];
      for (int d = 0; d < D; ++d)
        for (int h = 0; h < H; ++h) {
          const TBanDHour *cell = ban->FArrayDHours[d][h];
          const TParketBanHour *want = FBellet[DHId(b, d, h)];
          // A class may have no cell at some period. No lesson may be expected there, and the week
          // comparison below is skipped because it dereferences the class's week cells without a
          // null test.
          if (!cell) {
            if (want) return Where("lesson on a class cell that does not exist", b, d, h);
            continue;
          }
          // Addresses are compared, so the cell must hold the very link of the right piece and
          // offset, not just be occupied.
          if (cell->FBellet != want) return Where("class day-period FBellet", b, d, h);
          for (int w = 0; w < W; ++w)
            if (ban->FArrayWDHours[w][d][h]->FEleanet != FBanLesson[WDHId(b, w, d, h)])
              return Where("class week-day-period FEleanet", b, d, h);
        }
    }
    for (size_t t = 0; t < FInst.FTeachers.size(); ++t)
      for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
          for (int h = 0; h < H; ++h) {
            const TTeacherWDHour *cell = FInst.FTeachers[t]->FArrayWDHours[w][d][h];
            if (!cell) continue;
            // The order in a teacher's cell depends on the history of put-ons and take-offs, so
            // only the contents are compared.
            if (!SameSet(cell->FEleanets, FTeacherLessons[WDHId(t, w, d, h)]))
              return Where("teacher week-day-period FEleanets", t, d, h);
          }
    for (size_t r = 0; r < FInst.FReses.size(); ++r)
      for (int w = 0; w < W; ++w)
        for (int d = 0; d < D; ++d)
          for (int h = 0; h < H; ++h) {
            const TResWDHour *cell = FInst.FReses[r]->FArrayWDHours[w][d][h];
            if (cell && !SameSet(cell->FEleanets, FResLessons[WDHId(r, w, d, h)]))
              return Where("venue week-day-period FEleanets", r, d, h);
          }
    // A position's expected lodgers come from the rebuilt class table: look at each cell the
    // figure covers from that start and count the cells per piece found there.
    for (const TPigure *g : FInst.FPigures)
      for (const TPosite *p : g->FPositeList) {
        std::vector<std::pair<const TParket *, int>> want;
        for (const TBanHour *bell : g->FBells) {
          const int d = p->FPostime->Day->Index;
          // A bell's hour is an offset from the position's start: a position at period 2 with a
          // bell at offset 1 covers period 3.
          const int h = p->FPostime->Hour->Index + bell->FHour->Index;
          const TParketBanHour *on = FBellet[DHId(FBanIds.at(bell->FBan), d, h)];
          if (!on) continue;
          // A piece lying on two covered cells becomes one entry with count 2, not two entries.
          auto it = std::find_if(want.begin(), want.end(), [&](const auto &x) { return x.first == on->FParket; });
          if (it == want.end()) want.emplace_back(on->FParket, 1);
          else ++it->second;
        }
        // The sizes are compared first because the loop below visits expected pieces only and
        // would miss a lodger left behind after a take-off.
        if (want.size() != p->FLodgers.size()) return "position lodgers at " + p->FPostime->Title().toStdString();
        for (const auto &[piece, n] : want)
          if (p->LodgerCount(piece) != n) return "lodger count at " + p->FPostime->Title().toStdString();
      }
    return {};
  }

private:
  // Row-major index, with the entity as size_t so the product is computed in that type. With D = 5
  // and H = 11, entity 2 on day 1 at period 3 gives (2 * 5 + 1) * 11 + 3 = 124.
  size_t DHId(size_t e, int d, int h) const { return (e * D + d) * H + h; }                    // [entity][d][h]
  size_t WDHId(size_t e, int w, int d, int h) const { return ((e * W + w) * D + d) * H + h; }  // [entity][w][d][h]
  template <class T>
  static void IndexAll(const std::vector<T *> &v, std::unordered_map<const T *, size_t> &ids) {
    for (size_t i = 0; i < v.size(); ++i) ids.emplace(v[i], i);
  }

  // Clears all four tables, then replays every placed piece. Only the start period and the piece's
  // own links are read, never a cell or a lodger list, which keeps the result independent of the
  // state under test.
  void Rebuild() {
    FBellet.assign(FInst.FBans.size() * D * H, nullptr);
    FBanLesson.assign(FInst.FBans.size() * W * D * H, nullptr);
    FTeacherLessons.assign(FInst.FTeachers.size() * W * D * H, {});
    FResLessons.assign(FInst.FReses.size() * W * D * H, {});
    for (const TParket *p : FInst.FParkets) {
      // A piece without a start period is not placed and must leave no trace in any table.
      if (!p->FPostime) continue;
      const int d = p->FPostime->Day->Index;
      const int h0 = p->FPostime->Hour->Index;
      // Class day-periods carry no week: one link stands for the cell in all weeks, while the
      // lesson links below are filed per week.
      for (const auto &[bell, link] : p->FBellets)
        FBellet[DHId(FBanIds.at(bell->FBan), d, h0 + bell->FHour->Index)] = link.get();
      for (const auto &link : p->FEleanets) {
        // The week is taken from the lesson's elean as it is, but its hour is relative: start 3
        // with EleanH 1 lands on period 4.
        const int w = EleanW(link->FElean);
        const int h = h0 + EleanH(link->FElean);
        for (const TBan *b : link->FElem->FBans) FBanLesson[WDHId(FBanIds.at(b), w, d, h)] = link.get();
        // Teachers and venues get lists, since several lessons may meet in one week-period; a
        // class has a single slot.
        for (const TTeacher *t : link->FElem->FTeachers)
          FTeacherLessons[WDHId(FTeacherIds.at(t), w, d, h)].push_back(link.get());
        for (const auto &need : link->FElem->FResNeeds)
          FResLessons[WDHId(FResIds.at(need.first), w, d, h)].push_back(link.get());
      }
    }
  }

  // Both vectors are taken by value, so sorting leaves the live cell's order alone. Duplicates
  // count: a link listed twice on one side only makes the comparison fail.
  static bool SameSet(std::vector<TParketElemWHour *> a, std::vector<const TParketElemWHour *> b) {
    if (a.size() != b.size()) return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return std::equal(a.begin(), a.end(), b.begin());
  }

  // The entity number is its index in the instance's list of classes, teachers or venues; the text
  // before it tells which list.
  static std::string Where(const char *what, size_t e, int d, int h) {
    return std::string(what) + " of entity " + std::to_string(e) + " at day " + std::to_string(d) +
           " period " + std::to_string(h);
  }

  const TInst &FInst;
  const TCalen &FCalen;
  int W = 1, D = 0, H = 0;
  std::unordered_map<const TBan *, size_t> FBanIds;  // position in FBans
  std::unordered_map<const TTeacher *, size_t> FTeacherIds;
  std::unordered_map<const TRes *, size_t> FResIds;
  // These tables borrow links owned by the pieces, so their contents are meaningful only until the
  // next operation.
  std::vector<const TParketBanHour *> FBellet;                        // [ban][d][h]
  std::vector<const TParketElemWHour *> FBanLesson;                   // [ban][w][d][h]
  std::vector<std::vector<const TParketElemWHour *>> FTeacherLessons;  // [teacher][w][d][h]
  std::vector<std::vector<const TParketElemWHour *>> FResLessons;      // [venue][w][d][h]
};

// Generates a school, then alternates one random step with one full recount. The first mismatch
// ends the run, so the reported operation is the one that broke the state.
void Stress(const TGenSpec &spec, int operations) {
  TFixtureTask task;
  const TGenResult made = GenerateSchool(spec);
  TInst &inst = task.Inst();
  ASSERT_EQ(static_cast<int>(inst.FParkets.size()), made.Pieces);
  // Positions exist from the start, so every count below is kept incrementally.
  for (TPigure *g : inst.FPigures) g->GetPosites();
  TRecount recount(inst);
  // The step sequence follows from the spec's seed, so a failure can be repeated; seed 3 gives 3 *
  // 7919 + 1 = 23758.
  TGenRandom rnd(spec.Seed * 7919 + 1);
  int putOn = 0, takenOff = 0;
  for (int op = 0; op < operations; ++op) {
    const TGenStep step = RandomPlacementStep(rnd);
    putOn += step == TGenStep::PutOn;
    takenOff += step == TGenStep::TakenOff;
    const std::string diff = recount.Check();
    ASSERT_EQ(diff, "") << "after operation " << op;
    // Each piece is either settled or waiting, so the two lists must add up to all pieces after
    // each step.
    ASSERT_EQ(inst.FSettledParkets.size() + inst.FWaitingParkets.size(), inst.FParkets.size());
  }
  // Guards against a run that passes because little happened: 500 operations need more than 125
  // put-ons and more than 62 take-offs.
  EXPECT_GT(putOn, operations / 4);
  EXPECT_GT(takenOff, operations / 8);
}

}  // namespace

TEST(PlacementStress, MidSchoolPutOnTakeOffKeepsCellsAndLodgers) {
  const bool full = FullSize();
  TGenSpec spec;
  spec.Classes = full ? 60 : 16;
  spec.Teachers = full ? 120 : 32;
  spec.Days = 5;
  spec.M = 1;
  spec.A = 4;
  spec.P = 4;
  spec.N = 2;
  Stress(spec, full ? 2000 : 500);
}

// Two weeks make the week index matter: a lesson filed under the wrong week would show up here.
TEST(PlacementStress, TwoWeekSchoolPutOnTakeOffKeepsCellsAndLodgers) {
  const bool full = FullSize();
  TGenSpec spec;
  spec.Classes = 8;
  spec.Teachers = 16;
  spec.Weeks = 2;
  spec.Seed = 3;
  Stress(spec, full ? 600 : 300);
}
