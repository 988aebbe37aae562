#pragma once
// The sections of the task document that the entity and engine units write and read
// themselves. The document (model/task_document.h) owns the key order, the order of the
// reading passes and the required keys; the document calls the hooks on the current
// task (GInst).
//
// Registering: each unit defines a plain function that calls RegisterDocSection for its
// section (for example `void RegisterDocSectionCourses();` declared in its own header),
// and that function is called from RegisterStandardDocSections (document_sections.cpp),
// which the first task runs once. A static registrar object would be dropped by the
// linker: zo_core is a static library, and nothing else references the unit's object file
// in a program that only loads and saves documents (zotool).
//
// A section whose hooks are not registered writes an empty value and accepts on reading
// only an empty or missing value: a non-empty one fails the load rather than dropping
// data silently.
#include <QString>
#include <cstdint>
#include <functional>
#include <nlohmann/json_fwd.hpp>

class TInst;

// In the document's write order (which is also the order of the first reading passes);
// the instance's own keys stand between "Remarks" and "Xiaos".
enum class TDocSection : uint8_t {
  Remarks,             // "Remarks": array
  Xiaos,               // "Xiaos": string, campus names joined by ","
  Grades,              // "Grades": string, grade names joined by ","
  Courses,             // "Courses"
  前后节互斥科目对s,   // "前后节互斥科目对s"
  Coursubs,            // "Coursubs"
  Teachers,            // "Teachers"
  TeacherGroups,       // "TeacherGroups"
  Bans,                // "Bans"
  BanGroups,           // "BanGroups"
  Reses,               // "Reses"
  Elems,               // "Elems"
  Cmxs,                // "Cmxs"
  Tmxs,                // "Tmxs"
  BistsCustom,         // "BistsCustom"
  TistsCustom,         // "TistsCustom"
  Bistls,              // "Bistls"
  Patts,               // "Patts"
};
inline constexpr int KDocSectionCount = static_cast<int>(TDocSection::Patts) + 1;

struct TDocSectionHooks {
  // Builds the section's value from the current task: an array ("Xiaos" and "Grades":
  // a string). The value arrives as null.
  std::function<void(nlohmann::ordered_json &value)> Write;
  // First reading pass: builds the section's items in the current task. value is null
  // when the key is missing (required keys are checked before any pass runs).
  std::function<void(const nlohmann::ordered_json &value)> Read;
  // Runs right before Read, with or without the key: the no-teacher hour cells before
  // "Teachers", the no-venue hour cells before "Reses".
  std::function<void()> Prepare;
  // Second reading pass, once every section it may name exists: the subjects' exception
  // grids (after "Coursubs"), the teachers' and then the classes' pre-arrangement and
  // blocked-time grids (after "BanGroups"). Only "Courses", "Teachers" and "Bans" have one.
  std::function<void(const nlohmann::ordered_json &value)> ReadLater;
  // Frees the section's items of the current task, for TInst::Clear and the destructor
  // (with what Prepare built). The document calls the Free hooks in dependency order:
  // Patts, Bistls, TistsCustom, BistsCustom, Tmxs, Cmxs, Elems, Reses, BanGroups, Bans,
  // TeacherGroups, Teachers, Grades, Xiaos, 前后节互斥科目对s, Coursubs, Courses; Remarks
  // after the calendar. Raises only on an internal fault, which stops the freeing there.
  std::function<void()> Free;
};

// Registers (or replaces) the hooks of a section.
void RegisterDocSection(TDocSection section, TDocSectionHooks hooks);
// Registers the hooks of every unit of the model and engine that has its section built;
// runs once (later calls do nothing). The task's constructor calls it.
void RegisterStandardDocSections();
// Drops every registered hook and registers the standard ones again (tests that
// register hooks of their own).
void ResetStandardDocSections();
// Removes the hooks (tests).
void UnregisterDocSection(TDocSection section);
// The hooks of a section, or nil when none are registered.
const TDocSectionHooks *FindDocSection(TDocSection section);

// The document key of a section.
QString DocSectionKey(TDocSection section);
// Whether the document must hold the key ("Courses", "前后节互斥科目对s", "Coursubs",
// "Teachers", "TeacherGroups", "Bans", "BanGroups", "Reses", "Elems", "Patts").
bool DocSectionRequired(TDocSection section);
// Whether the section's value is a string rather than an array ("Xiaos", "Grades").
bool DocSectionIsString(TDocSection section);

// Most entities of one kind a task holds: an entity's Index is a SmallInt. Subdivisions
// (Index an Integer) and the constraint tables have no such limit.
inline constexpr int KMaxEntityCount = 32767;
// The longest name an entity takes, in characters: every kind weighs its names at most 20
// (an ideograph 2, any other character 1).
inline constexpr int KMaxEntityNameChars = 20;
// The most items the section may hold (KMaxEntityCount for campuses, grades, subjects,
// teachers, teacher groups, classes, class groups, venues and plan items), or -1 for no
// limit; and the name of one of those items, for messages ("班级"; empty for the others).
int DocSectionMaxItems(TDocSection section);
QString DocSectionItemNoun(TDocSection section);

// The locking info (TInst::WriteToJosn_锁定信息 / ReadFromJosn_锁定信息) is written and
// read by the placement model, which registers these with the "Patts" section; without
// them the locking info is empty and reading a non-empty one fails.
struct TParketLockHooks {
  std::function<void(nlohmann::ordered_json &value)> Write;
  std::function<void(const nlohmann::ordered_json &value)> Read;
};
void RegisterParketLockHooks(TParketLockHooks hooks);
// nil when not registered.
const TParketLockHooks *FindParketLockHooks();

// Frees the items of every registered section of the current task, in the order above,
// leaving "Remarks" alone. A section's fault reaches the caller; later sections are then
// left as they are.
void FreeDocSectionItems();
