/*
 * Keeps the object last viewed in the class, teacher and venue dimensions, and converts between
 * such an object and its position in GInst's lists. The lists are read afresh on every lookup, so
 * an index is good just until the task's objects change. Without a task the lists are empty and
 * the defaults null.
 */
#include "workspace/sch_view_info.h"

#include <algorithm>

#include "model/ban.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

namespace sch_view_info {
template <class T>
T *FirstOf(const std::vector<T *> &v) {
  return v.empty() ? nullptr : v.front();
}
}  // namespace sch_view_info

void TSchViewInfo::InitDefault() {
  ViewKind = TViewKind::总简;
  ViewDIM = TDim::班;
  ViewDIM班 = GInst ? sch_view_info::FirstOf(GInst->FBans) : nullptr;
  ViewDIM师 = GInst ? sch_view_info::FirstOf(GInst->FTeachers) : nullptr;
  ViewDIM资 = GInst ? sch_view_info::FirstOf(GInst->FReses) : nullptr;
  Focus = nullptr;
}

TCBTRObj TSchViewInfo::GetViewDIMObj(TViewDim dim) const {
  switch (dim) {
  case TDim::班: return ViewDIM班 ? TCBTRObj(ViewDIM班) : TCBTRObj();
  case TDim::师: return ViewDIM师 ? TCBTRObj(ViewDIM师) : TCBTRObj();
  case TDim::资: return ViewDIM资 ? TCBTRObj(ViewDIM资) : TCBTRObj();
  default: return {};
  }
}

// The cast yields null for an object of another kind, so a teacher passed with 班 clears the class
// field.
void TSchViewInfo::SetViewDIMObj(TViewDim dim, const TCBTRObj &obj) {
  switch (dim) {
  case TDim::班: ViewDIM班 = CBTRAs<TBan>(obj); break;
  case TDim::师: ViewDIM师 = CBTRAs<TTeacher>(obj); break;
  case TDim::资: ViewDIM资 = CBTRAs<TRes>(obj); break;
  default: break;
  }
}

int TSchViewInfo::GetViewDIMObjIndex() const { return IndexOfObj(ViewDIM, GetViewDIMObj()); }

QString TSchViewInfo::GetViewDIMObjName() const {
  const TCBTRObj o = GetViewDIMObj();
  return CBTRIsNil(o) ? QString() : CBTRNameOf(o);
}

std::vector<TCBTRObj> TSchViewInfo::GetViewDIMObjsOf(TViewDim dim) {
  if (!GInst) return {};
  switch (dim) {
  case TDim::班: return ToCBTRObjs(GInst->FBans);
  case TDim::师: return ToCBTRObjs(GInst->FTeachers);
  case TDim::资: return ToCBTRObjs(GInst->FReses);
  default: return {};
  }
}

// Both ends are checked, so the −1 that IndexOfObj returns comes back as nil.
TCBTRObj TSchViewInfo::ObjAtIndex(TViewDim dim, int index) {
  const std::vector<TCBTRObj> objs = GetViewDIMObjsOf(dim);
  if (index < 0 || index >= static_cast<int>(objs.size())) return {};
  return objs[static_cast<size_t>(index)];
}

// Compares by object, not by name; an object that is no longer in the list also gives −1.
int TSchViewInfo::IndexOfObj(TViewDim dim, const TCBTRObj &obj) {
  if (CBTRIsNil(obj)) return -1;
  const std::vector<TCBTRObj> objs = GetViewDIMObjsOf(dim);
  const auto it = std::find(objs.begin(), objs.end(), obj);
  return it == objs.end() ? -1 : static_cast<int>(it - objs.begin());
}
