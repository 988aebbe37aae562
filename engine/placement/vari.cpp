/*
 * Models one move of a piece, whether putting it on, taking it off or shifting it, together with
 * the fate of the pieces in its way. The constructor works out before and after positions, the
 * cells touched and whether the move can be made, then registers it. GetVITO builds the tree on
 * demand. Execute drops competing moves, relocates the pieces and frees the move itself, so its
 * pointer is dead afterwards.
 */
#include "engine/placement/vari.h"

#include "engine/cells/ban_cells.h"
#include "engine/placement/parket.h"
#include "engine/placement/patt.h"
#include "engine/placement/pigure.h"
#include "engine/placement/placement_task.h"
#include "engine/placement/posite.h"
#include "engine/vito/vito.h"

using namespace Qt::StringLiterals;
using namespace placement;

namespace vari {

// 1 is put on, -1 taken off, 0 shifted or staying. Two nulls also give 1, a pair the constructor
// rules out for the promoter.
TDR Direction(const TPosite *Before, const TPosite *After) {
  if (!Before) return 1;
  if (!After) return -1;
  return 0;
}

}  // namespace vari

TVari::TVari(TParket *Promoter, TPosite *Targete) {
  TInst &inst = Task(u"TVari.Create"_s);
  if (!Promoter || !Promoter->FPatt || !Promoter->FPatt->FPigure) ZoRaise(u"TVari.Create"_s);
  if (Targete ? Targete->FPigure != Promoter->FPatt->FPigure : !Promoter->FPosite)
    ZoRaise(u"TVari.Create"_s);
  FQ = Promoter->GetQ();
  // The promoter goes in first because CalcShiftParters reads it as FParters.front().
  AddParter(Promoter, Targete, true);
  FDR = vari::Direction(Promoter->FPosite, Targete);
  if (FDR == -1) {
    FIsPassable = true;
    AddBellitesOf(Promoter->FPosite);
  } else {
    TPosite *P0 = Promoter->FPosite;
    const auto lodgers = FDR == 1 ? CalcPutOnParters(Targete) : CalcShiftParters(P0, Targete);
    FIsPassable = true;
    const int bells = Promoter->GetBellCount();
    for (const auto &[L, A] : lodgers) {
      // A lodger that keeps its position blocks the target. A null destination does not: that
      // piece is simply taken off.
      const bool stays = A != nullptr && A == L->FPosite;
      if (stays) FIsPassable = false;
      const bool major = FDR == 0 && !stays && L->GetBellCount() == bells;
      AddParter(L, A, major);
    }
    if (FDR == 0) AddBellitesOf(P0);
    AddBellitesOf(Targete);
  }
  FRegIndex = inst.FSOWVaris.size();
  inst.FSOWVaris.push_back(this);
  Register();
}

TVari::~TVari() = default;

void TVari::AddParter(TParket *P, TPosite *A, bool IsMajor) {
  TParterInfo info;
  info.PositeBA.Before = P->FPosite;
  info.PositeBA.After = A;
  info.dr = vari::Direction(info.PositeBA.Before, A);
  info.IsMajor = IsMajor;
  FParters.push_back(P);
  FParterInfos.push_back(info);
  // Shifts leave FSWC alone. Putting on weight 4 while pushing off weight 3 changes it by 1.
  if (info.dr == -1) FSWC -= P->GetWeight();
  else if (info.dr == 1) FSWC += P->GetWeight();
  if (IsMajor) FMajors.push_back(P);
}

std::vector<std::pair<TParket *, TPosite *>> TVari::CalcPutOnParters(const TPosite *Target) const {
  std::vector<std::pair<TParket *, TPosite *>> r;
  // Only a piece wholly inside the target can be taken off; one that sticks out keeps its position
  // and so blocks the move.
  for (const auto &[L, n] : Target->FLodgers)
    r.emplace_back(L, n == L->GetBellCount() ? nullptr : L->FPosite);
  return r;
}

std::vector<std::pair<TParket *, TPosite *>> TVari::CalcShiftParters(TPosite *P0, TPosite *Target) const {
  std::vector<std::pair<TParket *, TPosite *>> r;
  const TParket *promoter = FParters.front();
  TPSI *psi = nullptr;
  for (const auto &[posite, map] : P0->Get侧偏自涉邻席())
    if (posite == Target) psi = map;
  for (const auto &[L, n] : Target->FLodgers) {
    if (L == promoter) continue;
    TPosite *dest = L->FPosite;  // stays unless it lies wholly inside the target
    if (n >= L->GetBellCount() && L->FPosite) {
      if (!psi) {
        // Without overlap the lodger swaps sides, travelling the promoter's way in reverse. If its
        // own figure has no position there, the result is null and it is taken off.
        dest = L->FPosite->GetAnother_SubtractDiff(Target->GetDiff_SubtractAnother(P0));
      } else {
        bool first = true, same = true;
        int8_t shift = 0;
        for (const auto &[cell, own] : L->FPosite->FBellites_Bell) {
          (void)own;
          int8_t s = 0;
          const TBanHour *B = Target->FindBell(cell);
          // The lodger moves as a whole, so all its cells must ask for the same shift. If they
          // differ, or one has no entry, it stays and blocks the move.
          if (!B || !psi->Find外侵(B, s) || (!first && s != shift)) {
            same = false;
            break;
          }
          shift = s;
          first = false;
        }
        if (same && !first) dest = L->FPosite->GetAnother_AddHourDiff(shift);
      }
    }
    r.emplace_back(L, dest);
  }
  return r;
}

void TVari::AddBellitesOf(const TPosite *Posite) {
  for (const auto &[cell, bell] : Posite->FBellites_Bell) {
    (void)bell;
    // Shared cells are kept once: a three-cell block shifted by one period touches four cells, not
    // six.
    AddDistinct(FBellites, cell);
  }
}

void TVari::Register() {
  for (size_t i = 0; i < FParters.size(); ++i)
    if (FParterInfos[i].IsMajor && FParters[i]->FSOWMobilized)
      FParters[i]->CacheSOWVari(FParterInfos[i].PositeBA.After, this);
  for (TBanDHour *cell : FBellites) cell->FSOWVaris.push_back(this);
}

void TVari::Free(TVari *Vari) {
  if (!Vari) return;
  Vari->FShadowVITO.reset();
  Vari->FVITO.reset();
  for (TBanDHour *cell : Vari->FBellites) RemoveOne(cell->FSOWVaris, Vari);
  // Only the entries that name this move: a major may cache another move under the
  // same destination, and that one stays cached.
  for (TParket *major : Vari->FMajors) major->UncacheSOWVari(Vari);
  if (GInst) {
    // The list's order means nothing: the last move takes the freed one's place.
    std::vector<TVari *> &live = GInst->FSOWVaris;
    const size_t i = Vari->FRegIndex;
    if (i < live.size() && live[i] == Vari) {
      // With moves a, b, c, freeing a leaves c, b, and c's index becomes 0 to match its new place.
      live[i] = live.back();
      live[i]->FRegIndex = i;
      live.pop_back();
    } else {
      RemoveOne(live, Vari);
    }
  }
  delete Vari;
}

void TVari::FreeAll() {
  if (!GInst) return;
  while (!GInst->FSOWVaris.empty()) Free(GInst->FSOWVaris.back());
}

namespace vari {

thread_local bool GKeepShadowTrees = false;

}  // namespace vari

void TVari::KeepShadowTrees(bool On) { vari::GKeepShadowTrees = On; }

TVITO *TVari::GetVITO() {
  if (!FIsPassable) ZoRaise(u"TVari.GetVITO"_s);
  // The shadow tree is decided at this first build; switching KeepShadowTrees on later adds none
  // to an existing tree.
  if (!FVITO) {
    FVITO = std::make_unique<TVITO>(this);
    // Built from the same pieces in the same order, but not the move's: never folded.
    if (vari::GKeepShadowTrees) FShadowVITO = std::make_unique<TVITO>(FQ, FVITO->MovedPieces());
  }
  return FVITO.get();
}

const TVari::TParterInfo *TVari::FindParterInfo(const TParket *Parket) const {
  for (size_t i = 0; i < FParters.size(); ++i)
    if (FParters[i] == Parket) return &FParterInfos[i];
  return nullptr;
}

void TVari::Execute() {
  TVITO *tree = GetVITO();  // before anything changes: raises for a move that cannot be made
  tree->UnfoldTree();       // whole, to withdraw and apply
  for (TBanDHour *cell : FBellites) {
    const std::vector<TVari *> snapshot = cell->FSOWVaris;
    for (TVari *v : snapshot)
      if (v != this) Free(v);
  }
  // Moves of these pieces may touch none of the cells above, such as other targets of a piece not
  // yet placed. Their recorded before positions would go stale, so they are freed too.
  for (TParket *p : FParters) {
    if (!p->FSOWMobilized) continue;
    std::vector<TVari *> snapshot;
    for (const auto &[key, v] : p->FSOWVaris)
      if (v != this) snapshot.push_back(v);
    for (TVari *v : snapshot) Free(v);
  }
  tree->DebuildMates();
  // All pieces come off before any goes on, because in a swap one piece's destination is still
  // covered by another.
  for (size_t i = 0; i < FParters.size(); ++i)
    if (FParterInfos[i].PositeBA.Before) FParters[i]->TakeOff();
  for (size_t i = 0; i < FParters.size(); ++i)
    if (TPosite *a = FParterInfos[i].PositeBA.After) FParters[i]->PutOn(a);
  tree->Apply();
  Free(this);  // last: nothing of the move is touched after this
}
