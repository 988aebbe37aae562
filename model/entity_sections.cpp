// The task document sections of campuses, grades, subjects, subdivisions, groups and venues:
// how each is written, read and freed.
#include <nlohmann/json.hpp>

#include "model/course.h"
#include "model/coursub.h"
#include "model/document_sections.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/res.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// Frees every entity of a list, last first; each destructor unregisters itself.
template <class T>
void FreeAll(std::vector<T *> &list) {
  while (!list.empty()) delete list.back();
}

// Gives the campus and grade readers the names text they split. A null counts as an empty text and
// so makes no entities, while a number, array or object is refused under the section's key before
// the string is taken out of it.
QString NamesText(const ordered_json &value, const QString &key) {
  if (value.is_null()) return QString();
  if (!value.is_string())
    TJosnRead::Refuse(u"TInst.LoadFromJosn"_s, key, u"不是文本"_s);
  return QString::fromStdString(value.get<std::string>());
}

}  // namespace

// The handlers capture nothing and look up GInst when they run, so registering needs no open task.
// The Free handlers do need one: they dereference GInst, and FreeAll ends only because each
// deleted entity takes itself out of the list.
void RegisterEntityDocSections() {
  // The value passed in is already the section's own, so it goes to CreateItemsFromText;
  // CreateItemsFromJosn expects the enclosing object and looks up "Xiaos" in it.
  RegisterDocSection(TDocSection::Xiaos,
                     {.Write = [](ordered_json &v) { v = TXiao::GetNamesString().toStdString(); },
                      .Read = [](const ordered_json &v) { TXiao::CreateItemsFromText(NamesText(v, u"Xiaos"_s)); },
                      .Prepare = {},
                      .ReadLater = {},
                      .Free = [] { FreeAll(GInst->FXiaos); }});
  RegisterDocSection(TDocSection::Grades,
                     {.Write = [](ordered_json &v) { v = TGrade::GetNamesString().toStdString(); },
                      .Read = [](const ordered_json &v) { TGrade::CreateItemsFromText(NamesText(v, u"Grades"_s)); },
                      .Prepare = {},
                      .ReadLater = {},
                      .Free = [] { FreeAll(GInst->FGrades); }});
  RegisterDocSection(TDocSection::Courses,
                     {.Write = [](ordered_json &v) { v = TCourse::WriteItemsToJosnArray(); },
                      .Read = [](const ordered_json &v) { TCourse::CreateItemsFromJosn(v); },
                      .Prepare = {},
                      .ReadLater = [](const ordered_json &v) { TCourse::LoadsFromJosn_统设不排例外(v); },
                      .Free = [] { FreeAll(GInst->FCourses); }});
  RegisterDocSection(TDocSection::Coursubs,
                     {.Write = [](ordered_json &v) { v = TCoursub::WriteItemsToJosnArray(); },
                      .Read = [](const ordered_json &v) { TCoursub::CreateItemsFromJosn(v); },
                      .Prepare = {},
                      .ReadLater = {},
                      .Free = [] { FreeAll(GInst->FCoursubs); }});
  // A group is read by looking up its grade, subject, subdivision or teachers by name without
  // creating them, so those must exist before this Read runs.
  RegisterDocSection(TDocSection::TeacherGroups,
                     {.Write = [](ordered_json &v) { v = TTeacherGroup::WriteItemsToJosnArray(); },
                      .Read = [](const ordered_json &v) { TTeacherGroup::CreateItemsFromJosn(v); },
                      .Prepare = {},
                      .ReadLater = {},
                      .Free = [] { FreeAll(GInst->FTeacherGroups); }});
  // Likewise needs the campuses, grades and classes that the groups name.
  RegisterDocSection(TDocSection::BanGroups,
                     {.Write = [](ordered_json &v) { v = TBanGroup::WriteItemsToJosnArray(); },
                      .Read = [](const ordered_json &v) { TBanGroup::CreateItemsFromJosn(v); },
                      .Prepare = {},
                      .ReadLater = {},
                      .Free = [] { FreeAll(GInst->FBanGroups); }});
  RegisterDocSection(TDocSection::Reses,
                     {.Write = [](ordered_json &v) { v = TRes::WriteItemsToJosnArray(); },
                      .Read = [](const ordered_json &v) { TRes::CreateItemsFromJosn(v); },
                      .Prepare = [] { TRes::ConstructRellEleans(nullptr); },
                      .ReadLater = {},
                      .Free =
                          [] {
                            // Venues go first, so their destructors still run with whatever
                            // ConstructRellEleans set up in Prepare; the matching Destruct call
                            // follows once the list is empty.
                            FreeAll(GInst->FReses);
                            TRes::DestructRellEleans(nullptr);
                          }});
}
