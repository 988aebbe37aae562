// Puts on and takes off the pieces of a generated middle school in random order and,
// after every operation, recomputes what the cells and positions must hold from the
// pieces' start periods alone, comparing it with the incrementally kept state.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "tests/fixtures/school_fixture.h"

using namespace Qt::StringLiterals;

namespace {

// The expected state, rebuilt from scratch: dense tables indexed by entity and calendar
// coordinates, filled from each placed piece's start and its pattern's records.
class TRecount {
public:
  explicit TRecount(const TInst &inst) : FInst(inst), FCalen(*inst.FCalen) {
    W = FCalen.NUM_W();
    D = FCalen.NUM_D();
    H = FCalen.NUM_H();
  }

  // Empty when the incremental state equals the recount; else what differs first.
  std::string Check() {
    Rebuild();
    for (size_t b = 0; b < FInst.FBans.size(); ++b) {
      const TBan *ban = FInst.FBans[b];
      for (int d = 0; d < D; ++d)
        for (int h = 0; h < H; ++h) {
          const TBanDHour *cell = ban->FArrayDHours[d][h];
          const TParketBanHour *want = FBellet[DHId(b, d, h)];
          if (!cell) {
            if (want) return Where("lesson on a class cell that does not exist", b, d, h);
            continue;
          }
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
    for (const TPigure *g : FInst.FPigures)
      for (const TPosite *p : g->FPositeList) {
        std::vector<std::pair<const TParket *, int>> want;
        for (const TBanHour *bell : g->FBells) {
          const int d = p->FPostime->Day->Index;
          const int h = p->FPostime->Hour->Index + bell->FHour->Index;
          const TParketBanHour *on = FBellet[DHId(BanIndex(bell->FBan), d, h)];
          if (!on) continue;
          auto it = std::find_if(want.begin(), want.end(), [&](const auto &x) { return x.first == on->FParket; });
          if (it == want.end()) want.emplace_back(on->FParket, 1);
          else ++it->second;
        }
        if (want.size() != p->FLodgers.size()) return "position lodgers at " + p->FPostime->Title().toStdString();
        for (const auto &[piece, n] : want)
          if (p->LodgerCount(piece) != n) return "lodger count at " + p->FPostime->Title().toStdString();
      }
    return {};
  }

private:
  size_t DHId(size_t e, int d, int h) const { return (e * D + d) * H + h; }                    // [entity][d][h]
  size_t WDHId(size_t e, int w, int d, int h) const { return ((e * W + w) * D + d) * H + h; }  // [entity][w][d][h]
  size_t BanIndex(const TBan *b) const { return std::find(FInst.FBans.begin(), FInst.FBans.end(), b) - FInst.FBans.begin(); }
  template <class T>
  static size_t IndexIn(const std::vector<T *> &v, const T *p) { return std::find(v.begin(), v.end(), p) - v.begin(); }

  void Rebuild() {
    FBellet.assign(FInst.FBans.size() * D * H, nullptr);
    FBanLesson.assign(FInst.FBans.size() * W * D * H, nullptr);
    FTeacherLessons.assign(FInst.FTeachers.size() * W * D * H, {});
    FResLessons.assign(FInst.FReses.size() * W * D * H, {});
    for (const TParket *p : FInst.FParkets) {
      if (!p->FPostime) continue;
      const int d = p->FPostime->Day->Index;
      const int h0 = p->FPostime->Hour->Index;
      for (const auto &[bell, link] : p->FBellets) FBellet[DHId(BanIndex(bell->FBan), d, h0 + bell->FHour->Index)] = link.get();
      for (const auto &link : p->FEleanets) {
        const int w = EleanW(link->FElean);
        const int h = h0 + EleanH(link->FElean);
        for (const TBan *b : link->FElem->FBans) FBanLesson[WDHId(BanIndex(b), w, d, h)] = link.get();
        for (const TTeacher *t : link->FElem->FTeachers)
          FTeacherLessons[WDHId(IndexIn(FInst.FTeachers, t), w, d, h)].push_back(link.get());
        for (const auto &need : link->FElem->FResNeeds)
          FResLessons[WDHId(IndexIn(FInst.FReses, need.first), w, d, h)].push_back(link.get());
      }
    }
  }

  static bool SameSet(std::vector<TParketElemWHour *> a, std::vector<const TParketElemWHour *> b) {
    if (a.size() != b.size()) return false;
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return std::equal(a.begin(), a.end(), b.begin());
  }

  static std::string Where(const char *what, size_t e, int d, int h) {
    return std::string(what) + " of entity " + std::to_string(e) + " at day " + std::to_string(d) +
           " period " + std::to_string(h);
  }

  const TInst &FInst;
  const TCalen &FCalen;
  int W = 1, D = 0, H = 0;
  std::vector<const TParketBanHour *> FBellet;                        // [ban][d][h]
  std::vector<const TParketElemWHour *> FBanLesson;                   // [ban][w][d][h]
  std::vector<std::vector<const TParketElemWHour *>> FTeacherLessons;  // [teacher][w][d][h]
  std::vector<std::vector<const TParketElemWHour *>> FResLessons;      // [venue][w][d][h]
};

void Stress(const TGenSpec &spec, int operations) {
  TFixtureTask task;
  const TGenResult made = GenerateSchool(spec);
  TInst &inst = task.Inst();
  ASSERT_EQ(static_cast<int>(inst.FParkets.size()), made.Pieces);
  // Positions exist from the start, so every count below is kept incrementally.
  for (TPigure *g : inst.FPigures) g->GetPosites();
  TRecount recount(inst);
  TGenRandom rnd(spec.Seed * 7919 + 1);
  int putOn = 0, takenOff = 0;
  for (int op = 0; op < operations; ++op) {
    TParket *p = inst.FParkets[static_cast<size_t>(rnd.Below(static_cast<int>(inst.FParkets.size())))];
    if (p->GetSettled()) {
      p->TakeOff();
      ++takenOff;
    } else if (TPigure *g = p->FPatt->FPigure) {
      const auto &posites = g->GetPosites();
      const int n = static_cast<int>(posites.size());
      const int from = rnd.Below(n);
      for (int i = 0; i < n; ++i) {
        TPosite *at = posites[static_cast<size_t>((from + i) % n)];
        TError2 err;
        if (!p->CheckPutOn(at, err)) continue;
        p->PutOn(at);
        ++putOn;
        break;
      }
    }
    const std::string diff = recount.Check();
    ASSERT_EQ(diff, "") << "after operation " << op;
    ASSERT_EQ(inst.FSettledParkets.size() + inst.FWaitingParkets.size(), inst.FParkets.size());
  }
  EXPECT_GT(putOn, operations / 4);
  EXPECT_GT(takenOff, operations / 8);
}

}  // namespace

TEST(PlacementStress, MidSchoolPutOnTakeOffKeepsCellsAndLodgers) {
  TGenSpec spec;
  spec.Classes = 60;
  spec.Teachers = 120;
  spec.Days = 5;
  spec.M = 1;
  spec.A = 4;
  spec.P = 4;
  spec.N = 2;
  Stress(spec, 2000);
}

TEST(PlacementStress, TwoWeekSchoolPutOnTakeOffKeepsCellsAndLodgers) {
  TGenSpec spec;
  spec.Classes = 8;
  spec.Teachers = 16;
  spec.Weeks = 2;
  spec.Seed = 3;
  Stress(spec, 600);
}
