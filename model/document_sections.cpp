/*
 * Keeps one optional set of hooks per section of the task document, in a table indexed by the
 * section's enum value, and hands them out by pointer. Registering fills a slot, finding gives
 * null for an empty one, and freeing walks a fixed dependency order, skipping slots without a Free
 * hook. The locking hooks have a single slot of their own. The other functions are plain lookups
 * by section: document key, whether it is required, string or array, item noun and item limit.
 */
#include "model/document_sections.h"

#include <array>
#include <optional>

#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/cmx.h"
#include "engine/exclusions/course_pair.h"
#include "engine/exclusions/tmx.h"
#include "engine/placement/patt_json.h"
#include "model/ban.h"
#include "model/elem.h"
#include "model/entity.h"
#include "model/inst.h"
#include "model/teacher.h"
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// A function-local static is built on first use, so a registration made during static
// initialisation elsewhere would still find the table ready.
std::array<std::optional<TDocSectionHooks>, KDocSectionCount> &Registry() {
  static std::array<std::optional<TDocSectionHooks>, KDocSectionCount> r;
  return r;
}

size_t Slot(TDocSection s) { return static_cast<size_t>(s); }

// Dependants go before what they refer to: pieces and patterns before the tables and
// plan items, plan items before venues, groups before their members, members before
// grades and campuses, subdivisions before subjects.
constexpr TDocSection KFreeOrder[] = {
    TDocSection::Patts,   TDocSection::Bistls,        TDocSection::TistsCustom,
    TDocSection::BistsCustom, TDocSection::Tmxs,      TDocSection::Cmxs,
    TDocSection::Elems,   TDocSection::Reses,         TDocSection::BanGroups,
    TDocSection::Bans,    TDocSection::TeacherGroups, TDocSection::Teachers,
    TDocSection::Grades,  TDocSection::Xiaos,         TDocSection::前后节互斥科目对s,
    TDocSection::Coursubs, TDocSection::Courses,
};

}  // namespace

void RegisterDocSection(TDocSection section, TDocSectionHooks hooks) {
  // The slot is replaced whole: a hook left empty in the new set does not keep the one registered
  // before.
  Registry()[Slot(section)] = std::move(hooks);
}

namespace {

void RegisterRemarks() {
  TDocSectionHooks h;
  h.Write = [](json &v) { v = GInst->FRemarks.WriteToJosn(); };
  h.Read = [](const json &v) {
    if (!v.is_null()) GInst->FRemarks.ReadFromJosn(v);
  };
  h.Free = [] { GInst->FRemarks.Clear(); };
  RegisterDocSection(TDocSection::Remarks, std::move(h));
}

void RegisterAllStandard() {
  RegisterRemarks();
  RegisterEntityDocSections();
  RegisterDocSection前后节互斥科目对s();
  RegisterDocSectionTeachers();
  RegisterDocSectionBans();
  RegisterDocSectionCmxs();
  RegisterDocSectionTmxs();
  RegisterDocSectionBistsCustom();
  RegisterDocSectionTistsCustom();
  RegisterDocSectionBistls();
  RegisterDocSectionElems();
  RegisterDocSectionPatts();
}

bool GStandardRegistered = false;

}  // namespace

void RegisterStandardDocSections() {
  if (GStandardRegistered) return;
  // Set before the work, so a call coming back in from one of the registrations returns at once
  // instead of recursing.
  GStandardRegistered = true;
  RegisterAllStandard();
}

void ResetStandardDocSections() {
  for (auto &h : Registry()) h.reset();
  // Keeps a later RegisterStandardDocSections from running and overwriting the hooks that a test
  // puts in after this reset.
  GStandardRegistered = true;
  RegisterAllStandard();
}

namespace {
std::optional<TParketLockHooks> &LockHooks() {
  static std::optional<TParketLockHooks> h;
  return h;
}
}  // namespace

void RegisterParketLockHooks(TParketLockHooks hooks) { LockHooks() = std::move(hooks); }

const TParketLockHooks *FindParketLockHooks() {
  const auto &h = LockHooks();
  return h ? &*h : nullptr;
}

void UnregisterDocSection(TDocSection section) { Registry()[Slot(section)].reset(); }

const TDocSectionHooks *FindDocSection(TDocSection section) {
  const auto &h = Registry()[Slot(section)];
  // The pointer leads into the table itself: it shows a later replacement in place and dangles
  // once the slot is reset.
  return h ? &*h : nullptr;
}

QString DocSectionKey(TDocSection section) {
  switch (section) {
    case TDocSection::Remarks: return u"Remarks"_s;
    case TDocSection::Xiaos: return u"Xiaos"_s;
    case TDocSection::Grades: return u"Grades"_s;
    case TDocSection::Courses: return u"Courses"_s;
    case TDocSection::前后节互斥科目对s: return u"前后节互斥科目对s"_s;
    case TDocSection::Coursubs: return u"Coursubs"_s;
    case TDocSection::Teachers: return u"Teachers"_s;
    case TDocSection::TeacherGroups: return u"TeacherGroups"_s;
    case TDocSection::Bans: return u"Bans"_s;
    case TDocSection::BanGroups: return u"BanGroups"_s;
    case TDocSection::Reses: return u"Reses"_s;
    case TDocSection::Elems: return u"Elems"_s;
    case TDocSection::Cmxs: return u"Cmxs"_s;
    case TDocSection::Tmxs: return u"Tmxs"_s;
    case TDocSection::BistsCustom: return u"BistsCustom"_s;
    case TDocSection::TistsCustom: return u"TistsCustom"_s;
    case TDocSection::Bistls: return u"Bistls"_s;
    case TDocSection::Patts: return u"Patts"_s;
  }
  // Reached only by a value outside the enum, since every section has its case above.
  return QString();
}

bool DocSectionRequired(TDocSection section) {
  switch (section) {
    case TDocSection::Courses:
    case TDocSection::前后节互斥科目对s:
    case TDocSection::Coursubs:
    case TDocSection::Teachers:
    case TDocSection::TeacherGroups:
    case TDocSection::Bans:
    case TDocSection::BanGroups:
    case TDocSection::Reses:
    case TDocSection::Elems:
    case TDocSection::Patts:
      return true;
    default:
      return false;
  }
}

bool DocSectionIsString(TDocSection section) {
  return section == TDocSection::Xiaos || section == TDocSection::Grades;
}

// The noun also decides the item limit: DocSectionMaxItems gives -1 to a section without one, so
// adding a noun here puts KMaxEntityCount on that section.
QString DocSectionItemNoun(TDocSection section) {
  switch (section) {
    case TDocSection::Xiaos: return u"校区"_s;
    case TDocSection::Grades: return u"年级"_s;
    case TDocSection::Courses: return u"科目"_s;
    case TDocSection::Teachers: return u"教师"_s;
    case TDocSection::TeacherGroups: return u"教师组"_s;
    case TDocSection::Bans: return u"班级"_s;
    case TDocSection::BanGroups: return u"班级组"_s;
    case TDocSection::Reses: return u"场地"_s;
    case TDocSection::Elems: return u"教学计划"_s;
    default: return QString();
  }
}

// The sections of entities are the ones with a noun.
int DocSectionMaxItems(TDocSection section) { return DocSectionItemNoun(section).isEmpty() ? -1 : KMaxEntityCount; }

void FreeDocSectionItems() {
  // A section added to the enum also needs a place in KFreeOrder, or its items are not freed here.
  for (TDocSection s : KFreeOrder)
    if (const TDocSectionHooks *h = FindDocSection(s); h && h->Free) h->Free();
}
