#pragma once
// What the pickers list: one course, subject subdivision, class, class group, teacher,
// teacher group or venue of the current task (TCBTRObj), the candidates of each form
// kind, and the list model both pickers build on (TCBTRItemsBase: candidates with their
// names, quick codes and filter state). No widgets here.
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

#include "common/enums.h"

class TBan;
class TBanGroup;
class TCourse;
class TCoursub;
class TRes;
class TTeacher;
class TTeacherGroup;

// An object of the task, or nil (monostate). Compared by identity.
using TCBTRObj = std::variant<std::monostate, TCourse *, TCoursub *, TBan *, TBanGroup *, TTeacher *,
                              TTeacherGroup *, TRes *>;

inline bool CBTRIsNil(const TCBTRObj &o) {
  return std::visit([](auto p) {
    if constexpr (std::is_same_v<decltype(p), std::monostate>) return true;
    else return p == nullptr;
  }, o);
}

// The object when it is of class T, else nullptr.
template <class T>
T *CBTRAs(const TCBTRObj &o) {
  T *const *p = std::get_if<T *>(&o);
  return p ? *p : nullptr;
}

template <class T>
std::vector<TCBTRObj> ToCBTRObjs(const std::vector<T *> &items) {
  return std::vector<TCBTRObj>(items.begin(), items.end());
}

// The objects of class T, in order; others are left out.
template <class T>
std::vector<T *> CBTRObjsAs(const std::vector<TCBTRObj> &objs) {
  std::vector<T *> r;
  for (const TCBTRObj &o : objs)
    if (T *p = CBTRAs<T>(o)) r.push_back(p);
  return r;
}

// Courses, classes, teachers and venues: their name and quick code (KJM). A subdivision:
// its name (course name, "-" and its extension when it has one) and its course's quick
// code. Groups: their name and their quick code, which is empty. Nil: empty texts.
QString CBTRNameOf(const TCBTRObj &o);
QString CBTRKJMOf(const TCBTRObj &o);

// The candidates of a form kind in the current task, in list order, without the objects
// of 排除项:
//   fk科统 every course; fk科分 every subdivision of Course; fk科统科分 every course,
//   each followed by its subdivisions when it is subdivided; fk班组 every class group;
//   fk班个 the members of BanGroup, or every class when it is nil; fk班组班个 every class
//   group, then every class; fk师组, fk师个 (TeacherGroup) and fk师组师个 likewise for
//   teachers; fk资个 every venue.
// Course must be given for fk科分 (the pickers raise before they get here). Raises
// "CBTRCandidates" without a current task.
std::vector<TCBTRObj> CBTRCandidates(TFormKind FormKind, TCourse *Course, TBanGroup *BanGroup,
                                     TTeacherGroup *TeacherGroup, const std::vector<TCBTRObj> &排除项);

// The candidates a picker holds, as parallel lists in candidate order, and which of them
// pass the quick filter.
class TCBTRItemsBase {
public:
  std::vector<TCBTRObj> list;
  QStringList names;
  QStringList KJMs;
  std::vector<bool> Visibles;

  int Count() const { return static_cast<int>(list.size()); }
  // The position of the object among the candidates, −1 when it is none.
  int IndexOf(const TCBTRObj &obj) const;
  // Appends a candidate, visible; Selected is the variant's business.
  void AddItem(const TCBTRObj &obj, const QString &name, const QString &KJM);
  // A candidate is visible when the filter is empty or occurs, without regard to case,
  // in its name or in its quick code.
  void DoFilter(const QString &filter);
};
