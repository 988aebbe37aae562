#pragma once
// TVari: one candidate move of an arrangement run. It brings one piece (the promoter) to
// a target position, or takes it off the timetable, and knows every other piece it
// displaces (its parters) with their destinations, the placed-weight change, whether it
// can be carried out, and, built on demand, its delta tree (TVITO).
//
// Ownership: the task's list of live moves (TInst::FSOWVaris) is the registry that owns
// every move. A move is also referenced from the class day-period cells it disturbs and
// from the cache of each mobilized major under that major's destination; TVari::Free
// removes it from all three and deletes it, and nothing else deletes a move.
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "common/before_after.h"
#include "common/day_cell.h"
#include "common/enums.h"
#include "common/node_pool.h"
#include "engine/engine_contract.h"

class TBan;
class TBanDHour;
class TRes;
class TRule;
class TTeacher;
class TTeacherDHour;

class TVari {
public:
  struct TParterInfo {
    TBeforeAfter<TPosite *> PositeBA;  // nil Before: waits; nil After: goes to the tray
    TDR dr = 0;                        // 1 put on, -1 taken off, 0 both set
    bool IsMajor = false;
  };

  // Creates, computes and registers the move; reached through TParket::QuestVari.
  // Raises "TVari.Create" without a current task, for a piece without figure, for a
  // target of another figure and for a nil target of a waiting piece.
  TVari(TParket *Promoter, TPosite *Targete);
  TVari(const TVari &) = delete;
  TVari &operator=(const TVari &) = delete;
  // A run makes and frees moves by the thousand.
  ZO_POOLED_NEW_DELETE

  // Unregisters the move everywhere and deletes it (with its delta tree).
  static void Free(TVari *Vari);
  // Frees every live move of the current task (the end of a run).
  static void FreeAll();

  // The delta tree; raises "TVari.GetVITO" unless the move is passable. Built on first
  // use, kept with the move.
  TVITO *GetVITO();
  TVITO *VITO() { return GetVITO(); }
  bool HasVITO() const { return FVITO != nullptr; }
  // For the consistency checks: while on, each tree built comes with a twin that is never
  // folded, so that the check can compare a folded tree, unfolded, with it bit for bit.
  static void KeepShadowTrees(bool On);
  const TVITO *ShadowVITO() const { return FShadowVITO.get(); }
  TVITO *ShadowVITO() { return FShadowVITO.get(); }

  // Carries the move out and frees it: the object is gone when this returns. A move
  // that is not passable, or whose tree cannot be built, raises before anything changes.
  void Execute();

  // True when some rule part that must not worsen in this kind of arrangement worsens
  // its red value; the first form of the manual check collects every such part.
  bool Check严格规则恶化_自动();
  bool Check严格规则恶化_手动();
  bool Check严格规则恶化_手动(std::vector<std::pair<TRule *, int>> &Pairs);
  // The rule parts a move must not worsen in the automatic or the hand mode, in the
  // catalogue's order. A run reads them once: settings cannot change while it lasts.
  static std::vector<std::pair<TRule *, int>> StrictParts(bool automatic);
  // Whether the move worsens any of StrictParts; Pairs, when given, gets each one it does.
  bool Check严格规则恶化(std::span<const std::pair<TRule *, int>> StrictParts,
                        std::vector<std::pair<TRule *, int>> *Pairs = nullptr);

  // Disturbed areas, for the views.
  std::vector<TBanDHour *> Get扰动区域B() const;
  std::vector<TBrDH> Get扰动区域B_BrDH() const;
  std::vector<TDH> Get扰动区域B_某班(const TBan *Ban) const;
  std::vector<TTeacherDHour *> Get扰动区域T() const;
  std::vector<TBrDH> Get扰动区域T_BrDH() const;
  std::vector<TDH> Get扰动区域T_某师(const TTeacher *Teacher) const;
  std::vector<TBan *> GetBans() const;
  std::vector<TTeacher *> GetTeachers() const;
  std::vector<TRes *> GetReses() const;

  // The promoter, and the parter info of a piece of the move (nil when not involved).
  TParket *Promoter() const { return FParters.front(); }
  const TParterInfo *FindParterInfo(const TParket *Parket) const;

  QType FQ = QType::正;
  TPoolVector<TParket *> FMajors;
  TPoolVector<TParket *> FParters;
  TPoolVector<TParterInfo> FParterInfos;  // parallel to FParters
  TPoolVector<TBanDHour *> FBellites;     // distinct
  TDR FDR = 0;
  float FSWC = 0;
  bool FIsPassable = false;
  std::unique_ptr<TVITO> FVITO;

private:
  std::unique_ptr<TVITO> FShadowVITO;
  size_t FRegIndex = 0;  // position in the task's list of live moves
  ~TVari();
  void AddParter(TParket *P, TPosite *A, bool IsMajor);
  // Lodger -> its destination (itself's position when it stays).
  std::vector<std::pair<TParket *, TPosite *>> CalcPutOnParters(const TPosite *Target) const;
  std::vector<std::pair<TParket *, TPosite *>> CalcShiftParters(TPosite *P0, TPosite *Target) const;
  void AddBellitesOf(const TPosite *Posite);
  void Register();
};
