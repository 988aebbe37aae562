/*
 * Manages groups of teachers who exclude each other at marked day-periods, each group owning its
 * level grid. Membership is kept on both sides, in the group's FTeachers and in the teacher's
 * FTmxs; MNT_TeacherAdd and Leave change the two together. The constructor adds through the first,
 * while both removal methods and the destructor go through the second. The document hooks work on
 * GInst->FTmxs, which a group enters when built and leaves when freed.
 */
#include "engine/exclusions/tmx.h"

#include <QStringList>
#include <algorithm>
#include <nlohmann/json.hpp>

#include "common/list_utils.h"
#include "common/text_split.h"
#include "common/zo_fault.h"
#include "engine/grids/grid_shape.h"
#include "model/document_sections.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

TTmx::TTmx(const TSeedInfo &SeedInfo) {
  if (GInst == nullptr) ZoRaise(u"TTmx.Create"_s);
  // Nulls are refused up front because MNT_TeacherAdd would raise only after the group had been
  // entered in GInst->FTmxs.
  for (const TTeacher *t : SeedInfo.Teachers)
    if (t == nullptr) ZoRaise(u"TTmx.Create"_s);
  // The grid first: it is the part that can refuse, and nothing is registered yet.
  FRG互斥日节表 = std::make_unique<TRG日节警戒表>(SeedInfo.ArrayDHYRs);
  GInst->FTmxs.push_back(this);
  // A teacher listed twice in the seed is entered twice on both sides; a single Leave later
  // removes all those entries.
  for (TTeacher *t : SeedInfo.Teachers) MNT_TeacherAdd(t);
}

// Leave dereferences the teacher, so a teacher deleted earlier must have left through
// MNTDoBefore_TeacherDel. Each Leave drops at least the last entry, so the loop ends.
TTmx::~TTmx() {
  while (!FTeachers.empty()) Leave(FTeachers.back());
  if (GInst != nullptr) EraseAll(GInst->FTmxs, this);
}

// The group starts with no level pairs; cells are set later through MNT_DHSet. It is registered in
// GInst->FTmxs, so the caller need not keep the pointer.
TTmx *TTmx::MNT_New(const std::vector<TTeacher *> &Teachers) {
  return new TTmx(TSeedInfo{Teachers, {}});
}

void TTmx::MNT_Del(TTmx *Tmx) { delete Tmx; }

void TTmx::MNT_TeacherAdd(TTeacher *Teacher) {
  if (Teacher == nullptr) ZoRaise(u"TTmx.MNT_TeacherAdd"_s);
  FTeachers.push_back(Teacher);
  Teacher->FTmxs.push_back(this);
}

// Every occurrence goes, so that no list keeps a pointer to a teacher or group that
// is about to be freed.
void TTmx::Leave(TTeacher *Teacher) {
  EraseAll(Teacher->FTmxs, this);
  // Teacher is a copy of the pointer, so it keeps its value even when the destructor passed
  // FTeachers.back() and that element is erased here.
  EraseAll(FTeachers, Teacher);
}

void TTmx::MNT_TeacherRemove(TTeacher *Teacher) {
  if (std::find(FTeachers.begin(), FTeachers.end(), Teacher) == FTeachers.end())
    ZoRaise(u"TTmx.MNT_TeacherRemove"_s);
  Leave(Teacher);
}

// Leave also shrinks Teacher->FTmxs, so a caller walking that list must not hold iterators into it
// across this call.
void TTmx::MNTDoBefore_TeacherDel(TTeacher *Teacher) {
  if (std::find(FTeachers.begin(), FTeachers.end(), Teacher) == FTeachers.end())
    ZoRaise(u"TTmx.MNTDoBefore_TeacherDel"_s);
  Leave(Teacher);
}

void TTmx::MNT_DHSet(int d, int h, EType Value) {
  if (FRG互斥日节表->GetDH(d, h) == Value) ZoRaise(u"TTmx.MNT_DHSet"_s);
  FRG互斥日节表->DHSet(d, h, Value);
}

// This text is also the stored form: the reader splits it at the bare comma, so changing the
// separator here would break loading.
QString TTmx::TeachersToString() const {
  QStringList names;
  for (const TTeacher *t : FTeachers) names.append(t->FName);
  return names.join(u',');
}

int TTmx::Index() const {
  if (GInst == nullptr) return -1;
  auto it = std::find(GInst->FTmxs.begin(), GInst->FTmxs.end(), this);
  return it == GInst->FTmxs.end() ? -1 : static_cast<int>(it - GInst->FTmxs.begin());
}

void TTmx::CreateItemsFromJosn(const ojson &joArray) {
  const QString routine = u"TTmx.CreateItemsFromJosn"_s;
  if (joArray.is_null()) return;
  if (!joArray.is_array()) TJosnRead::Refuse(routine, u"Tmxs"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"Tmxs"_s, [&](const ojson &jo) {
    TSeedInfo seed;
    seed.Teachers = TJosnRead::TextTo(jo, u"Teachers"_s, routine, [](const QString &text) {
      QStringList names;
      SplitByChar(text, u',', names);
      std::vector<TTeacher *> teachers;
      for (const QString &name : names) teachers.push_back(TTeacher::GetItem(name));
      return teachers;
    });
    seed.ArrayDHYRs = TJosnRead::TextTo(jo, u"RG互斥日节"_s, routine,
                                        [](const QString &t) { return TRG日节警戒表::FNSToArrayDHYRs(t); });
    new TTmx(seed);
  });
}

void TTmx::WriteItemsToJosnArray(ojson &joArray) {
  const QString routine = u"TTmx.WriteItemsToJosnArray"_s;
  joArray = ojson::array();
  if (GInst == nullptr) return;
  for (const TTmx *tmx : GInst->FTmxs) {
    // Names are checked before they are joined, so one that the notation cannot hold raises before
    // its group is added to the array.
    for (const TTeacher *t : tmx->FTeachers) RequireFNSName(t->FName, routine);
    ojson jo = ojson::object();
    jo["Teachers"] = tmx->TeachersToString().toStdString();
    jo["RG互斥日节"] = tmx->FRG互斥日节表->SaveToFNS().toStdString();
    joArray.push_back(std::move(jo));
  }
}

namespace {

// The destructor removes the group from FTmxs, so the loop tests the list afresh after each delete
// instead of iterating over it.
void FreeTmxs() noexcept {
  if (GInst == nullptr) return;
  while (!GInst->FTmxs.empty()) delete GInst->FTmxs.back();
}

}  // namespace

void RegisterDocSectionTmxs() {
  TDocSectionHooks hooks;
  hooks.Write = [](ojson &value) { TTmx::WriteItemsToJosnArray(value); };
  hooks.Read = [](const ojson &value) { TTmx::CreateItemsFromJosn(value); };
  hooks.Free = [] { FreeTmxs(); };
  RegisterDocSection(TDocSection::Tmxs, std::move(hooks));
}
