#pragma once
// The overlay of a personal pre-arrangement cell with the cells of the groups of a class
// or teacher, shared by both scene builders. The subject and the objects merge apart:
// agreeing or empty group values keep the result, an empty result takes the group's,
// and a disagreement clears that part and stops merging it.
#include <vector>

#include "common/enum_helpers.h"
#include "common/list_utils.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"

class TPrearrOverlay {
public:
  explicit TPrearrOverlay(const TWDHValue &Own) : FResult(Own) {}

  void Merge(const TWDHValue &Group);
  // Both parts have met a disagreement: later groups change nothing.
  bool Done() const { return !FCourseOn && !FObjOn; }
  const TWDHValue &Result() const { return FResult; }

private:
  TWDHValue FResult;
  bool FCourseOn = true;
  bool FObjOn = true;
};

// The pre-arrangement of a class or teacher at (w, d, h): its own cell overlaid with the
// cells of its groups, in group order, skipping the groups that exempt it there.
template <class Member, class Group>
TWDHValue OverlayGroupPrearrs(const Member *self, const TRG预排表 &own,
                              const std::vector<Group *> &groups, int w, int d, int h) {
  const TWDHValue *ownValue = nullptr;
  own.CheckWDH(w, d, h, ownValue);
  TPrearrOverlay overlay(*ownValue);
  for (const Group *g : groups) {
    const TWDHValue *gv = nullptr;
    if (!g->FRG组设预排表->CheckWDH(w, d, h, gv)) continue;
    if (CheckObjectInArray(self, g->FRG组设预排例外表->GetDHWAArray(d, h)[static_cast<size_t>(w)])) continue;
    overlay.Merge(*gv);
    if (overlay.Done()) break;
  }
  return overlay.Result();
}

// The blocked level of a class or teacher at (d, h): its own level overlaid with the
// strongest level of the groups that do not exempt it there.
template <class Member, class Group>
EType OverlayGroupBlocks(const Member *self, const TRG日节警戒表 &own,
                         const std::vector<Group *> &groups, int d, int h) {
  EType level = EType::G;
  for (const Group *g : groups) {
    TYR yr = EType::G;
    if (!g->FRG组设不排表->CheckDH(d, h, yr)) continue;
    if (CheckObjectInArray(self, g->FRG组设不排例外表->GetDHVAsArray(d, h))) continue;
    if (level == EType::G) level = yr;
    else if (level == EType::Y && yr == EType::R) level = EType::R;
  }
  return ETypeHelper::Overlay(own.GetDH(d, h), level);
}
