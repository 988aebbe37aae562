#include "engine/vito/vit_node.h"

#include "engine/hito/hit_node.h"

TVITEM::TVITEM(TVITStation *vVITStation, THITEM *vHIT)
    : VITStation(vVITStation), HIT(vHIT) {
  if (HIT) {
    FVITIndex = HIT->VITs.size();
    HIT->VITs.push_back(this);
  }
}

TVITEM::~TVITEM() {
  if (!HIT) return;
  // The last node takes this one's place.
  auto &v = HIT->VITs;
  if (FVITIndex >= v.size() || v[FVITIndex] != this) return;
  v[FVITIndex] = v.back();
  v[FVITIndex]->FVITIndex = FVITIndex;
  v.pop_back();
}

void TVITEM::BuildInitially() {
  BuildSelf恒常();
  BuildSelf无常();
  SelfDebuilded = false;
}

void TVITEM::ReBuild() {
  if (!SelfDebuilded) return;
  BuildSelf无常();
  SelfDebuilded = false;
  VITStation->CountOfSubDebuildeds -= 1;
}

void TVITEM::DebuildItemMates() {
  for (TVITEM *y : HIT->VITs) {
    if (y == this || y->Debuilded()) continue;
    y->VITStation->CountOfSubDebuildeds += 1;
    y->SelfDebuilded = true;
    y->UnbuildSelf无常();
  }
}

TVITStation::TVITStation(TVITStation *vVITParent, THITEM *vHIT) : TVITEM(nullptr, vHIT), VITParent(vVITParent) {
  VITStation = this;
}

void TVITStation::DebuildStationMates() {
  for (TVITEM *m : HIT->VITs) {
    if (m == this || m->Debuilded()) continue;
    auto *x = static_cast<TVITStation *>(m);
    x->VITParent->CountOfSubDebuildeds += 1;
    x->DecParentEV();
    x->SelfDebuilded = true;
    x->UnbuildSelf无常();
  }
}
