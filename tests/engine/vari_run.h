#pragma once
// An arrangement run over given pieces for the candidate-move tests: mobilizes the
// pieces and the usable positions of their figures; the end frees every live move and
// demobilizes.
#include <vector>

#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/vari.h"
#include "model/inst.h"

class TVariTestRun {
public:
  explicit TVariTestRun(std::vector<TParket *> Pieces, bool TouchOthers = false) : FPieces(std::move(Pieces)) {
    GInst->FSOW允许触动消极课子 = TouchOthers;
    for (TParket *p : FPieces) p->SOWMobilize();
    for (TPigure *f : std::vector<TPigure *>(GInst->FSOWMobilizedPigures)) f->SOWMobilizePosites();
  }
  ~TVariTestRun() {
    TVari::FreeAll();
    for (TPigure *f : std::vector<TPigure *>(GInst->FSOWMobilizedPigures)) f->SOWDemobilizePosites();
    for (TParket *p : FPieces)
      if (p->FSOWMobilized) p->SOWDemobilize();
    GInst->FSOW允许触动消极课子 = false;
  }
  TVariTestRun(const TVariTestRun &) = delete;
  TVariTestRun &operator=(const TVariTestRun &) = delete;

private:
  std::vector<TParket *> FPieces;
};
