// Packing the tray's cards first fit into its grid of 10-pixel cells.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "workspace/tray_grid.h"


namespace tray_grid_test {
// Card size in cells of a piece of C classes and N periods.
std::pair<int, int> CardCells(int C, int N) { return {5 * C + 1, 3 * N + 1}; }

// Every cell's occupant agrees with the placements, and the vacancy lists hold exactly
// the vacant cells and the rows that have one, in order.
void ExpectConsistent(const 候表::TTrayGrid &g) {
  std::vector<const 候表::TBrObj *> vacantRows;
  for (const auto &row : g.BrObjs()) {
    std::vector<const 候表::TGe *> vacant;
    for (const auto &ge : row->Ges)
      if (!ge->PicAgent) vacant.push_back(ge.get());
    ASSERT_EQ(std::vector<const 候表::TGe *>(row->VacantGes.begin(), row->VacantGes.end()), vacant) << "row " << row->Br;
    if (!vacant.empty()) vacantRows.push_back(row.get());
  }
  EXPECT_EQ(std::vector<const 候表::TBrObj *>(g.VacantBrObjs().begin(), g.VacantBrObjs().end()), vacantRows);
  for (const auto &a : g.PicAgents())
    for (int r = a->Br1; r <= a->Br2; ++r)
      for (int c = a->Bc1; c <= std::min(a->Bc2, g.BcCount() - 1); ++c) EXPECT_EQ(g.GeAt(r, c)->PicAgent, a.get());
}
}  // namespace tray_grid_test

TEST(TrayPacking, ColumnsAndCardSizes) {
  struct TCase {
    int Width, W;
  } widths[] = {{300, 31}, {299, 30}, {9, 1}, {0, 1}, {10, 2}, {591, 60}};
  for (const TCase &c : widths) {
    候表::TTrayGrid g;
    g.BuildColumns(c.Width);
    EXPECT_EQ(g.BcCount(), c.W) << c.Width;
    EXPECT_EQ(g.BcObjs().back()->X2, 10 * c.W - 1);
  }
  // One class, two periods: 6 × 7 cells, 60 × 70 pixels; three classes, one period:
  // 16 × 4 cells, 160 × 40 pixels.
  候表::TTrayGrid g;
  g.BuildColumns(300);
  for (auto [C, N, px, py] : std::vector<std::tuple<int, int, int, int>>{{1, 2, 60, 70}, {3, 1, 160, 40}}) {
    const auto [w, h] = tray_grid_test::CardCells(C, N);
    候表::TPicAgent *a = g.PlaceAgent(nullptr, w, h);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->X2 - a->X1 + 1, px);
    EXPECT_EQ(a->Y2 - a->Y1 + 1, py);
    EXPECT_EQ(a->BcCount, w);
    EXPECT_EQ(a->BrCount, h);
  }
}

TEST(TrayPacking, FirstFitBandsAndWideCards) {
  候表::TTrayGrid g;
  g.BuildColumns(300);
  // Five cards of 6 columns share the first band; the sixth starts a new one below.
  std::vector<候表::TPicAgent *> a;
  for (int i = 0; i < 6; ++i) a.push_back(g.PlaceAgent(nullptr, 6, 7));
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(a[static_cast<size_t>(i)]->Bc1, 6 * i);
    EXPECT_EQ(a[static_cast<size_t>(i)]->Br1, 0);
  }
  EXPECT_EQ(a[5]->Bc1, 0);
  EXPECT_EQ(a[5]->Br1, 7);
  EXPECT_EQ(g.BrCount(), 14);
  tray_grid_test::ExpectConsistent(g);
  // A lower card fits in the band's last free column only when it is narrow enough.
  候表::TPicAgent *thin = g.PlaceAgent(nullptr, 1, 4);
  EXPECT_EQ(thin->Bc1, 30);
  EXPECT_EQ(thin->Br1, 0);
  // A card as wide as the tray or wider goes to the first wholly empty row, at column 0,
  // keeping its full width past the tray's edge.
  候表::TPicAgent *wide = g.PlaceAgent(nullptr, 36, 4);
  EXPECT_EQ(wide->Bc1, 0);
  EXPECT_EQ(wide->Br1, 14);
  EXPECT_EQ(wide->X2, 359);
  EXPECT_EQ(wide->Ges.size(), 31u * 4u);
  EXPECT_EQ(g.ContentWidth(), 360);
  候表::TPicAgent *full = g.PlaceAgent(nullptr, 31, 1);
  EXPECT_EQ(full->Br1, 18);
  EXPECT_EQ(g.ContentHeight(), 19 * 10 + 9);
  tray_grid_test::ExpectConsistent(g);
}

TEST(TrayPacking, FreedCellsAreReused) {
  候表::TTrayGrid g;
  g.BuildColumns(300);
  std::vector<候表::TPicAgent *> a;
  for (int i = 0; i < 6; ++i) a.push_back(g.PlaceAgent(nullptr, 6, 7));
  const int rows = g.BrCount();
  // The card at columns 6 to 11 of the first band is dropped onto the timetable.
  g.FreeAgent(a[1]);
  tray_grid_test::ExpectConsistent(g);
  EXPECT_EQ(g.VacantBrObjs().front()->Br, 0);
  候表::TPicAgent *next = g.PlaceAgent(nullptr, 6, 7);
  EXPECT_EQ(next->Bc1, 6);
  EXPECT_EQ(next->Br1, 0);
  // A smaller card takes part of a freed hole; the rest serves the next one.
  g.FreeAgent(a[3]);
  候表::TPicAgent *small1 = g.PlaceAgent(nullptr, 6, 4);
  候表::TPicAgent *small2 = g.PlaceAgent(nullptr, 6, 3);
  EXPECT_EQ(small1->Bc1, 18);
  EXPECT_EQ(small1->Br1, 0);
  EXPECT_EQ(small2->Bc1, 18);
  EXPECT_EQ(small2->Br1, 4);
  EXPECT_EQ(g.BrCount(), rows);  // rows are never removed, nor added for a hole
  tray_grid_test::ExpectConsistent(g);
  // A taller card does not fit the hole left by a shorter one and goes below.
  g.FreeAgent(small1);
  候表::TPicAgent *tall = g.PlaceAgent(nullptr, 6, 7);
  EXPECT_EQ(tall->Br1, 7);
  EXPECT_EQ(tall->Bc1, 6);
  tray_grid_test::ExpectConsistent(g);
  g.ClearGrid();
  EXPECT_EQ(g.BrCount(), 0);
  EXPECT_TRUE(g.PicAgents().empty());
}
