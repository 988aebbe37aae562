/*
 * Packs rectangular cards into rows of cells and keeps two ordered lists of free room: the vacant
 * cells of each row, and the rows that have any. PlaceAgent walks these lists, appends rows when
 * needed, and creates a placement whose constructor occupies its cells; FreeAgent reverses this.
 * Both go through the cells' Turn methods, which keep the lists in step, so PicAgent must not be
 * set directly. BuildColumns has to run before anything can be placed.
 */
#include "workspace/tray_grid.h"

#include <algorithm>

#include "engine/placement/parket.h"

namespace 候表 {

int TGe::Br() const { return BrObj->Br; }
int TGe::Bc() const { return BcObj->Bc; }

void TGe::Turn空to不空(TPicAgent *Agent) {
  PicAgent = Agent;
  std::erase(BrObj->VacantGes, this);
  if (BrObj->VacantGes.empty()) BrObj->Turn有空to无空();
}

void TGe::Turn不空to空() {
  PicAgent = nullptr;
  std::vector<TGe *> &vacant = BrObj->VacantGes;
  // Must precede the insertion: an empty list is the sign that the row was full and has to rejoin
  // the rows with room.
  if (vacant.empty()) BrObj->Turn无空to有空();
  // Keeps ascending columns, on which PlaceAgent's early exit relies: with 0, 1 and 5 vacant,
  // column 3 goes in before 5.
  const auto at = std::find_if(vacant.begin(), vacant.end(), [this](const TGe *g) { return g->Bc() > Bc(); });
  vacant.insert(at, this);
}

TBrObj::TBrObj(TTrayGrid *Scrb, int Br) : Scrb(Scrb), Br(Br), Y1(KGeSize * Br), Y2(KGeSize * Br + KGeSize - 1) {}

bool TBrObj::IsEmpty() const { return static_cast<int>(VacantGes.size()) == Scrb->BcCount(); }

void TBrObj::Turn无空to有空() {
  std::vector<TBrObj *> &rows = Scrb->FVacantBrObjs;
  const auto at = std::find_if(rows.begin(), rows.end(), [this](const TBrObj *r) { return r->Br > Br; });
  rows.insert(at, this);
}

void TBrObj::Turn有空to无空() { std::erase(Scrb->FVacantBrObjs, this); }

// Pixel edges are inclusive: 4 columns from column 3 give Bc2 = 6, X1 = 30 and X2 = 69. Y2 and X2
// read the members Br2 and Bc2, which must therefore stay declared before them.
TPicAgent::TPicAgent(TTrayGrid *Scrb, int Bc1, int Br1, TParket *Parket, int BcCount, int BrCount)
    : Scrb(Scrb), Parket(Parket), Br1(Br1), Br2(Br1 + BrCount - 1), Bc1(Bc1), Bc2(Bc1 + BcCount - 1),
      Y1(KGeSize * Br1), Y2(KGeSize * Br2 + KGeSize - 1), X1(KGeSize * Bc1), X2(KGeSize * Bc2 + KGeSize - 1),
      BrCount(BrCount), BcCount(BcCount) {
  ArrayGes.resize(static_cast<size_t>(BrCount));
  for (int r = Br1; r <= Br2; ++r)
    for (int c = Bc1; c <= Bc2; ++c)
      if (TGe *g = Scrb->GeAt(r, c)) {
        ArrayGes[static_cast<size_t>(r - Br1)].push_back(g);
        Ges.push_back(g);
        g->Turn空to不空(this);
      }
}

// Does not call FreePic; a derived class's override is out of reach by now, so cards to be freed
// that way need ClearGrid earlier.
TTrayGrid::~TTrayGrid() = default;

void TTrayGrid::BuildColumns(int ClientWidth) {
  ClearGrid();
  do {
    // A width of 100 gives 11 columns, as the tenth ends at pixel 99.
    FBcObjs.push_back(std::make_unique<TBcObj>(this, BcCount()));
  } while (FBcObjs.back()->X2 < ClientWidth);
}

void TTrayGrid::ClearGrid() {
  while (!FPicAgents.empty()) FreeAgent(FPicAgents.back().get());
  // Placements went first because freeing them touches cells and rows; these plain pointers go
  // before the rows they point to.
  FVacantBrObjs.clear();
  FBrObjs.clear();
  FBcObjs.clear();
}

void TTrayGrid::AddRow() {
  auto row = std::make_unique<TBrObj>(this, BrCount());
  for (const auto &col : FBcObjs) {
    row->Ges.push_back(std::make_unique<TGe>(this, col.get(), row.get()));
    TGe *g = row->Ges.back().get();
    row->VacantGes.push_back(g);
    col->Ges.push_back(g);
  }
  FVacantBrObjs.push_back(row.get());
  FBrObjs.push_back(std::move(row));
}

TGe *TTrayGrid::GeAt(int Br, int Bc) const {
  if (Br < 0 || Br >= BrCount() || Bc < 0 || Bc >= BcCount()) return nullptr;
  return FBrObjs[static_cast<size_t>(Br)]->Ges[static_cast<size_t>(Bc)].get();
}

// The rectangle must lie inside the grid, as GeAt's nil is not tested; PlaceAgent ensures this.
bool TTrayGrid::RectVacant(int Br, int Bc, int h, int w) const {
  for (int r = Br; r < Br + h; ++r)
    for (int c = Bc; c < Bc + w; ++c)
      if (GeAt(r, c)->PicAgent) return false;
  return true;
}

TPicAgent *TTrayGrid::PlaceAgent(TParket *Parket) { return PlaceAgent(Parket, Parket->BcCount(), Parket->BrCount()); }

TPicAgent *TTrayGrid::PlaceAgent(TParket *Parket, int w, int h) {
  const int W = BcCount();
  if (W == 0 || w < 1 || h < 1) return nullptr;
  // Rows appended below are appended to the vacant rows too, so walking the list by index
  // goes on into them once the rows with room are used up.
  for (size_t i = 0;; ++i) {
    // The loop needs no end test, because a freshly added row is empty and takes any card.
    const int b = i < FVacantBrObjs.size() ? FVacantBrObjs[i]->Br : BrCount();
    while (BrCount() < b + h) AddRow();
    TBrObj *row = FBrObjs[static_cast<size_t>(b)].get();
    TGe *taken = nullptr;
    if (w < W) {
      for (TGe *g : row->VacantGes) {
        // Later vacant cells lie further right, so none can fit either: with W = 10 and w = 4, the
        // last start is column 6.
        if (g->Bc() + w > W) break;
        if (RectVacant(b, g->Bc(), h, w)) {
          taken = g;
          break;
        }
      }
    } else if (row->IsEmpty() && RectVacant(b, 0, h, W)) {
      taken = row->Ges.front().get();
    }
    if (taken) {
      // Created only after the scan, since the constructor removes cells from the VacantGes being
      // walked.
      FPicAgents.push_back(std::make_unique<TPicAgent>(this, taken->Bc(), b, Parket, w, h));
      return FPicAgents.back().get();
    }
  }
}

void TTrayGrid::FreeAgent(TPicAgent *Agent) {
  FreePic(Agent);
  Agent->Pic = nullptr;
  for (TGe *g : Agent->Ges) g->Turn不空to空();
  // Destroys the placement, so the caller's pointer is invalid from here.
  std::erase_if(FPicAgents, [Agent](const std::unique_ptr<TPicAgent> &a) { return a.get() == Agent; });
}

TPicAgent *TTrayGrid::AgentOf(const TParket *Parket) const {
  for (const auto &a : FPicAgents)
    if (a->Parket == Parket) return a.get();
  return nullptr;
}

int TTrayGrid::ContentHeight() const { return FBrObjs.empty() ? 0 : FBrObjs.back()->Y2 + KGeSize; }

int TTrayGrid::ContentWidth() const {
  int r = 0;
  for (const auto &a : FPicAgents) r = std::max(r, a->X2 + 1);
  return r;
}

}  // namespace 候表
