/*
 * Answers questions about an open hand move from the engine's prepared TVari objects, and passes
 * begin, complete and cancel on to GInst. Each query looks its move up again with FindSOWVari and
 * gives false or an empty result when none is found.
 */
#include "workspace/engine_hand_move.h"

#include "common/array_ex.h"
#include "common/rule_base.h"
#include "engine/placement/parket.h"
#include "engine/placement/vari.h"
#include "engine/vito/vito.h"
#include "model/inst.h"
#include "shell/task_guards.h"
#include "workspace/drop_map.h"

// Change keeps its default value for a move that is cut or breaks a strict rule, so test Passable
// and StrictWorsened before rating it. HasPosite is left as the caller set it.
void TVariHandMove::ReadVari(TVari *Vari, TDropCandidate &c) {
  c.Passable = Vari->FIsPassable;
  c.StrictWorsened = false;
  c.StrictText.clear();
  c.Change = TEVGeneral();
  // The delta tree exists only for a passable move.
  if (!c.Passable) return;
  std::vector<std::pair<TRule *, int>> pairs;
  if (Vari->Check严格规则恶化_手动(pairs)) {
    c.StrictWorsened = true;
    std::vector<std::pair<const TRule *, int>> named(pairs.begin(), pairs.end());
    c.StrictText = TRule::GetTextOf违规提示(TArrayEx<std::pair<const TRule *, int>>(std::move(named)));
    return;
  }
  c.Change = Vari->GetVITO()->GetEVTotalChange();
}

bool TVariHandMove::Candidate(TParket *Parket, TPosite *Posite, TDropCandidate &c) {
  TVari *v = Parket->FindSOWVari(Posite);
  if (!v) return false;
  ReadVari(v, c);
  return true;
}

// ViewBan wins when both views are given; with neither, only Reses and Parters are filled.
// DisturbedRows stays empty here.
THandMoveTouched TVariHandMove::Touched(TParket *Parket, TPosite *Posite, TBan *ViewBan, TTeacher *ViewTeacher) {
  THandMoveTouched t;
  TVari *v = Parket->FindSOWVari(Posite);
  if (!v) return t;
  t.Reses = v->GetReses();
  for (TParket *p : v->FParters)
    if (p != Parket) t.Parters.push_back(p);
  if (ViewBan) {
    t.Teachers = v->GetTeachers();
    t.Disturbed = v->Get扰动区域B_某班(ViewBan);
  } else if (ViewTeacher) {
    t.Bans = v->GetBans();
    t.Disturbed = v->Get扰动区域T_某师(ViewTeacher);
  }
  return t;
}

std::vector<TBrDH> TVariHandMove::DisturbedBrDHs(TParket *Parket, TPosite *Posite, TViewDim Dim) {
  TVari *v = Parket->FindSOWVari(Posite);
  if (!v) return {};
  return Dim == TDim::班 ? v->Get扰动区域B_BrDH() : v->Get扰动区域T_BrDH();
}

// The scene must be open before the run starts; on false no run was begun.
bool TEngineHandMove::Begin(TParket *Parket) {
  if (!EnsureSceneOpened()) return false;
  GInst->SOWSingleManualBegin(Parket);
  return true;
}
void TEngineHandMove::Complete(TParket *Parket, TPosite *Posite) { GInst->SOWSingleManualComplete(Parket, Posite); }
void TEngineHandMove::Cancel(TParket *Parket) { GInst->SOWSingleManualCancel(Parket); }
