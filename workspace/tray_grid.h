#pragma once
// The packing grid of the tray of unplaced lessons: cells of 10 × 10 pixels, W columns
// fixed when the tray is built and rows added as cards need them. A card placement
// (TPicAgent) takes the first rectangle of vacant cells that fits, scanning only the rows
// that have a vacant cell and, in a row, only its vacant cells left of the last column
// the card can start at. Freed placements leave their cells vacant for the next ones;
// rows are never removed before the grid is built again.
#include <memory>
#include <vector>

class TParket;

namespace 候表 {

class TPic;
class TTrayGrid;
class TBrObj;
class TBcObj;
class TPicAgent;

inline constexpr int KGeSize = 10;  // pixels of a grid cell

class TGe {
public:
  TGe(TTrayGrid *Scrb, TBcObj *BcObj, TBrObj *BrObj) : Scrb(Scrb), BrObj(BrObj), BcObj(BcObj) {}
  int Br() const;
  int Bc() const;
  void Turn不空to空();
  void Turn空to不空(TPicAgent *Agent);

  TTrayGrid *Scrb;
  TPicAgent *PicAgent = nullptr;  // nil when vacant
  TBrObj *BrObj;
  TBcObj *BcObj;
};

class TBrObj {
public:
  TBrObj(TTrayGrid *Scrb, int Br);
  bool IsEmpty() const;
  void Turn无空to有空();
  void Turn有空to无空();

  TTrayGrid *Scrb;
  int Br;
  int Y1, Y2;
  std::vector<std::unique_ptr<TGe>> Ges;  // in column order
  std::vector<TGe *> VacantGes;           // ascending column
};

class TBcObj {
public:
  TBcObj(TTrayGrid *Scrb, int Bc) : Scrb(Scrb), Bc(Bc), X1(KGeSize * Bc), X2(KGeSize * Bc + KGeSize - 1) {}

  TTrayGrid *Scrb;
  int Bc;
  int X1, X2;
  std::vector<TGe *> Ges;  // in row order
};

class TPicAgent {
public:
  // A placement of BcCount × BrCount cells with its top-left cell at (Br1, Bc1); it
  // occupies the cells of its rectangle that exist.
  TPicAgent(TTrayGrid *Scrb, int Bc1, int Br1, TParket *Parket, int BcCount, int BrCount);

  TTrayGrid *Scrb;
  TParket *Parket;
  int Br1, Br2, Bc1, Bc2;
  int Y1, Y2, X1, X2;
  int BrCount, BcCount;
  std::vector<std::vector<TGe *>> ArrayGes;  // [row][column] of the cells it occupies
  std::vector<TGe *> Ges;
  TPic *Pic = nullptr;  // its card, nil until made
};

class TTrayGrid {
public:
  TTrayGrid() = default;
  virtual ~TTrayGrid();
  TTrayGrid(const TTrayGrid &) = delete;
  TTrayGrid &operator=(const TTrayGrid &) = delete;

  int BcCount() const { return static_cast<int>(FBcObjs.size()); }
  int BrCount() const { return static_cast<int>(FBrObjs.size()); }
  // Columns 0, 1, … until the last one reaches ClientWidth − 1: W = ⌈(width + 1) / 10⌉,
  // at least 1. Drops whatever the grid held.
  void BuildColumns(int ClientWidth);
  // First fit of the piece's card (its BcCount × BrCount cells).
  TPicAgent *PlaceAgent(TParket *Parket);
  TPicAgent *PlaceAgent(TParket *Parket, int BcCount, int BrCount);
  // Frees the placement's card, vacates its cells and drops it.
  void FreeAgent(TPicAgent *Agent);
  // Frees every placement, row and column.
  void ClearGrid();

  TGe *GeAt(int Br, int Bc) const;
  TPicAgent *AgentOf(const TParket *Parket) const;
  const std::vector<std::unique_ptr<TBrObj>> &BrObjs() const { return FBrObjs; }
  const std::vector<std::unique_ptr<TBcObj>> &BcObjs() const { return FBcObjs; }
  const std::vector<TBrObj *> &VacantBrObjs() const { return FVacantBrObjs; }
  const std::vector<std::unique_ptr<TPicAgent>> &PicAgents() const { return FPicAgents; }
  // Pixel extent of the content: the last row's Y2 + 10 (0 without rows), and the
  // right edge of the widest placement (0 without one).
  int ContentHeight() const;
  int ContentWidth() const;

protected:
  // The placement's card goes before its cells are vacated.
  virtual void FreePic(TPicAgent *) {}

private:
  friend class TGe;
  friend class TBrObj;
  void AddRow();
  bool RectVacant(int Br, int Bc, int h, int w) const;

  std::vector<std::unique_ptr<TBrObj>> FBrObjs;
  std::vector<std::unique_ptr<TBcObj>> FBcObjs;
  std::vector<TBrObj *> FVacantBrObjs;  // rows with a vacant cell, ascending row
  std::vector<std::unique_ptr<TPicAgent>> FPicAgents;
};

}  // namespace 候表
