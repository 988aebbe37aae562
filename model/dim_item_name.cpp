/*
 * Turns a dimension and a position into a name by choosing the task's matching entity list and
 * indexing it behind one shared bounds check.
 */
#include "model/dim_item_name.h"

#include <vector>

#include "common/zo_fault.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;

namespace dim_item_name {

template <class T>
QString NameAt(const std::vector<T *> &list, int index) {
  // The sign test comes first, so the cast to size_t below cannot turn -1 into a huge position.
  if (index < 0 || index >= static_cast<int>(list.size())) ZoRaise(u"GetDimItemName"_s);
  return list[static_cast<size_t>(index)]->Name();
}

}  // namespace dim_item_name

QString GetDimItemName(TDim dim, int index) {
  if (!GInst) ZoRaise(u"GetDimItemName"_s);
  switch (dim) {
    case TDim::科: return dim_item_name::NameAt(GInst->FCourses, index);
    case TDim::班: return dim_item_name::NameAt(GInst->FBans, index);
    case TDim::师: return dim_item_name::NameAt(GInst->FTeachers, index);
    case TDim::资: return dim_item_name::NameAt(GInst->FReses, index);
  }
  ZoRaise(u"GetDimItemName"_s);
}
