/*
 * Turns the current task's lists into picker candidates and supplies their texts. CBTRCandidates
 * reads the lists from GInst and wraps their pointers without owning them, so the results are
 * valid only while the task's objects live. TCBTRItemsBase then holds candidates, names and quick
 * codes side by side, and filtering changes only the visibility flags, never the positions.
 */
#include "workspace/cbtr_objects.h"

#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace cbtr_objects {
namespace {

// Equality needs the same variant alternative and the same pointer, so two objects with equal
// names remain distinct.
bool Excluded(const std::vector<TCBTRObj> &排除项, const TCBTRObj &o) {
  for (const TCBTRObj &x : 排除项)
    if (x == o) return true;
  return false;
}

template <class T>
void AppendAll(std::vector<TCBTRObj> &r, const std::vector<T *> &items, const std::vector<TCBTRObj> &排除项) {
  for (T *item : items)
    if (!Excluded(排除项, TCBTRObj(item))) r.emplace_back(item);
}

}  // namespace
}  // namespace cbtr_objects

QString CBTRNameOf(const TCBTRObj &o) {
  // The branch is picked at compile time for each alternative, because the classes name their
  // accessors differently. A typed null pointer gives an empty text, just like monostate.
  return std::visit([](auto p) -> QString {
    using P = decltype(p);
    if constexpr (std::is_same_v<P, std::monostate>) return QString();
    else if (!p) return QString();
    else if constexpr (std::is_same_v<P, TBanGroup *> || std::is_same_v<P, TTeacherGroup *> ||
                       std::is_same_v<P, TCoursub *>)
      return p->GetName();
    else return p->Name();
  }, o);
}

QString CBTRKJMOf(const TCBTRObj &o) {
  return std::visit([](auto p) -> QString {
    using P = decltype(p);
    if constexpr (std::is_same_v<P, std::monostate>) return QString();
    else if (!p) return QString();
    else if constexpr (std::is_same_v<P, TCoursub *>) return p->Course()->KJM();
    else if constexpr (std::is_same_v<P, TBanGroup *> || std::is_same_v<P, TTeacherGroup *>) return p->GetKJM();
    else return p->KJM();
  }, o);
}

std::vector<TCBTRObj> CBTRCandidates(TFormKind FormKind, TCourse *Course, TBanGroup *BanGroup,
                                     TTeacherGroup *TeacherGroup, const std::vector<TCBTRObj> &排除项) {
  using cbtr_objects::AppendAll;
  // GInst is dereferenced just below, so this check must come first.
  if (!GInst) ZoRaise(u"CBTRCandidates"_s);
  std::vector<TCBTRObj> r;
  const TInst &inst = *GInst;
  switch (FormKind) {
    case TFormKind::fk科统: AppendAll(r, inst.FCourses, 排除项); break;
    // Course is dereferenced unchecked; the caller guarantees it is set.
    case TFormKind::fk科分: AppendAll(r, Course->Coursubs(), 排除项); break;
    case TFormKind::fk科统科分:
      for (TCourse *c : inst.FCourses) {
        // Excluding a course drops only its own entry: its subdivisions are still listed unless
        // they are excluded themselves.
        if (!cbtr_objects::Excluded(排除项, TCBTRObj(c))) r.emplace_back(c);
        if (c->Subdivided()) AppendAll(r, c->Coursubs(), 排除项);
      }
      break;
    case TFormKind::fk班组: AppendAll(r, inst.FBanGroups, 排除项); break;
    case TFormKind::fk班个: AppendAll(r, BanGroup ? BanGroup->GetMembers() : inst.FBans, 排除项); break;
    case TFormKind::fk班组班个:
      AppendAll(r, inst.FBanGroups, 排除项);
      AppendAll(r, inst.FBans, 排除项);
      break;
    case TFormKind::fk师组: AppendAll(r, inst.FTeacherGroups, 排除项); break;
    case TFormKind::fk师个:
      AppendAll(r, TeacherGroup ? TeacherGroup->GetMembers() : inst.FTeachers, 排除项);
      break;
    case TFormKind::fk师组师个:
      AppendAll(r, inst.FTeacherGroups, 排除项);
      AppendAll(r, inst.FTeachers, 排除项);
      break;
    case TFormKind::fk资个: AppendAll(r, inst.FReses, 排除项); break;
  }
  return r;
}

// A null TCourse * and monostate are different values here, although CBTRIsNil accepts both.
int TCBTRItemsBase::IndexOf(const TCBTRObj &obj) const {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == obj) return static_cast<int>(i);
  return -1;
}

// The four lists must grow together, since one index addresses them all.
void TCBTRItemsBase::AddItem(const TCBTRObj &obj, const QString &name, const QString &KJM) {
  list.push_back(obj);
  names.append(name);
  KJMs.append(KJM);
  Visibles.push_back(true);
}

void TCBTRItemsBase::DoFilter(const QString &filter) {
  // Both sides are upper-cased, so filter "ab" finds quick code "XAB". Every flag is recomputed
  // from scratch, so a shorter filter brings hidden candidates back.
  const QString f = filter.toUpper();
  for (size_t i = 0; i < list.size(); ++i) {
    const int k = static_cast<int>(i);
    Visibles[i] = f.isEmpty() || names[k].toUpper().contains(f) || KJMs[k].toUpper().contains(f);
  }
}
