/*
 * Creates, changes and frees the classes and teachers of the model. Row i of FBCAbouts belongs to
 * class i, and Add, the destructor and AttachedMark change list and rows in step, because BcAbout
 * finds a cell by index. Group membership is written twice, as a group name in the item and an
 * item name in the group. AddGroupCustom makes a group that is missing, and a group is freed when
 * its last member leaves. Teachers work the same way but have no cells.
 */
#include "setup/ntk_items.h"

#include <utility>

#include "common/zo_fault.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;

// ---- TNTKBan ----

TNTKBan::TNTKBan(TNTKCollection<TNTKBan> &owner, const QString &name) : Name(name), FOwner(owner) {
  SetDefaultValue();
  owner.Register(this, Name);
}

// Leaves the custom groups, frees the row of cells (each leaves its course's and
// sub-course's maps) while the class is still listed, then unlists the class.
TNTKBan::~TNTKBan() {
  if (TNTKO *M = NTKO) {
    if (TNTKBanGroupsCustom *groups = M->FBanGroupsCustom.get()) {
      // The last joined first: those groups were made last, and leave their list at its end.
      const QStringList names = FGroupsCustom;
      // Runs over a copy, since the class's own list shrinks inside the loop.
      for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QString &g = *it;
        TNTKBanGroupCustom *group = groups->Find(g);
        FGroupsCustom.removeOne(g);
        if (!group) continue;
        group->FCustomMembers.removeOne(Name);
        // The group's member list is empty by now, so its destructor has no class to update, this
        // half-destroyed one included.
        if (group->FCustomMembers.isEmpty()) groups->Remove(group);
      }
    }
    // The index is only known while the class is listed. Erasing the row frees its cells, and
    // their destructors still use this class's map of courses.
    const int i = FOwner.IndexOf(this);
    if (i >= 0 && static_cast<size_t>(i) < M->FBCAbouts.size())
      M->FBCAbouts.erase(M->FBCAbouts.begin() + i);
  }
  FOwner.Unregister(this, Name);
}

int TNTKBan::Index() const { return FOwner.IndexOf(this); }

// Both indexes are found by a linear search, so a loop over many cells is cheaper with BCAbouts
// and known indexes.
TNTKBCAbout &TNTKBan::BcAbout(const TNTKCourse &course) const {
  return TNTKO::Current().BCAbouts(Index(), course.Index());
}

void TNTKBan::SetDefaultValue() {
  Priority.Set中();
  Xiao.clear();
  Grade.clear();
  Zhuren.clear();
}

void TNTKBan::DecideGrade(const QString &name) {
  TNTKO &M = TNTKO::Current();
  Grade = name;
  // Keeps each grade once, in order of first use; that order later decides the order of the
  // sub-courses. A grade stays listed when its class changes to another.
  if (!M.Grades.contains(name)) M.Grades.append(name);
}

void TNTKBan::DecideXiao(const QString &name) {
  TNTKO &M = TNTKO::Current();
  Xiao = name;
  if (!M.Xiaos.contains(name)) M.Xiaos.append(name);
}

void TNTKBan::DecideZhuren(const QString &name) { Zhuren = name; }

void TNTKBan::AddGroupCustom(const QString &groupName) {
  TNTKBanGroupsCustom &groups = TNTKO::Current().BanGroupsCustom();
  TNTKBanGroupCustom *group = groups.Find(groupName);
  if (!group) group = groups.Add(groupName);
  group->FCustomMembers.append(Name);
  FGroupsCustom.append(groupName);
}

void TNTKBan::RemoveGroupCustom(const QString &groupName) {
  TNTKBanGroupsCustom &groups = TNTKO::Current().BanGroupsCustom();
  TNTKBanGroupCustom *group = groups.Find(groupName);
  // All three conditions are tested before either list changes, so a raise leaves both sides in
  // agreement.
  if (!group || !FGroupsCustom.contains(groupName) || !group->FCustomMembers.contains(Name))
    ZoRaise(u"TNTKBan.RemoveGroupCustom"_s);
  FGroupsCustom.removeOne(groupName);
  group->FCustomMembers.removeOne(Name);
  // May free the group, so the pointer must not be used after this.
  if (group->FCustomMembers.isEmpty()) groups.Remove(group);
}

void TNTKBan::AttachedMark(int position) {
  TNTKO &M = TNTKO::Current();
  if (position < 0 || position >= FOwner.Count()) ZoRaise(u"TNTKBan.AttachedMark"_s);
  const int i = Index();
  if (i != position) {
    // Swaps rather than shifts: moving class 4 to position 1 sends the former class 1 to position
    // 4. The rows have to follow, or both classes would find each other's cells.
    std::swap(M.FBCAbouts.at(static_cast<size_t>(i)), M.FBCAbouts.at(static_cast<size_t>(position)));
    FOwner.Exchange(i, position);
  }
  Attached = true;
}

// ---- TNTKBans ----

TNTKBan *TNTKBans::Add(const QString &name) {
  TNTKO &M = TNTKO::Current();
  // Only the model's own list has a row of cells per class.
  if (this != M.FBans.get()) ZoRaise(u"TNTKBans.Add"_s);
  CheckNameFree(name);
  auto *ban = new TNTKBan(*this, name);
  std::vector<std::unique_ptr<TNTKBCAbout>> row;
  row.reserve(static_cast<size_t>(M.FCourses->Count()));
  // The cells follow the order of the course list, which makes the course index the column. The
  // class was registered last, so its row goes to the end too.
  for (TNTKCourse *course : *M.FCourses) row.push_back(std::make_unique<TNTKBCAbout>(*ban, *course));
  M.FBCAbouts.push_back(std::move(row));
  return ban;
}

// ---- TNTKTeacher ----

TNTKTeacher::TNTKTeacher(TNTKCollection<TNTKTeacher> &owner, const QString &name)
    : Name(name), FOwner(owner) {
  SetDefaultValue();
  owner.Register(this, Name);
}

// Leaves the groups as a class does. Teacher names already stored in cells are not touched.
TNTKTeacher::~TNTKTeacher() {
  if (TNTKO *M = NTKO) {
    if (TNTKTeacherGroupsCustom *groups = M->FTeacherGroupsCustom.get()) {
      // The last joined first: those groups were made last, and leave their list at its end.
      const QStringList names = FGroupsCustom;
      for (auto it = names.crbegin(); it != names.crend(); ++it) {
        const QString &g = *it;
        TNTKTeacherGroupCustom *group = groups->Find(g);
        FGroupsCustom.removeOne(g);
        if (!group) continue;
        group->FCustomMembers.removeOne(Name);
        if (group->FCustomMembers.isEmpty()) groups->Remove(group);
      }
    }
  }
  FOwner.Unregister(this, Name);
}

int TNTKTeacher::Index() const { return FOwner.IndexOf(this); }

// Resets the priority and rules only; groups and the Attached mark stay. Every gate starts from
// CreateGreen but RG单日课数上限, which starts from CreateZidong.
void TNTKTeacher::SetDefaultValue() {
  Priority.Set中();
  KJMSpecified.clear();
  const TRuleGate off = TRuleGate::CreateGreen();
  RG有课口数多少 = off;
  RG有课日数多少 = off;
  RG有课日聚散 = off;
  RG有课日课数尽量均衡 = off;
  RG单日课数上限 = TRuleGate::CreateZidong();
  RG单口课数上限.Fill(off);
  RG单趟课数上限.Fill(off);
  RG同嫌课量上限 = off;
  RG一天之内不多口 = off;
  RG一天之内不多强备课组 = off;
  RG半天一天之内不多校 = off;
  RG午饭从容 = off;
  RG晚饭从容 = off;
}

// The match is exact, case included.
bool TNTKTeacher::Check与科目重名() const { return TNTKO::Current().Courses().Contains(Name); }

void TNTKTeacher::AddGroupCustom(const QString &groupName) {
  TNTKTeacherGroupsCustom &groups = TNTKO::Current().TeacherGroupsCustom();
  TNTKTeacherGroupCustom *group = groups.Find(groupName);
  if (!group) group = groups.Add(groupName);
  group->FCustomMembers.append(Name);
  FGroupsCustom.append(groupName);
}

void TNTKTeacher::RemoveGroupCustom(const QString &groupName) {
  TNTKTeacherGroupsCustom &groups = TNTKO::Current().TeacherGroupsCustom();
  TNTKTeacherGroupCustom *group = groups.Find(groupName);
  // As for classes, tested in full before the first change.
  if (!group || !FGroupsCustom.contains(groupName) || !group->FCustomMembers.contains(Name))
    ZoRaise(u"TNTKTeacher.RemoveGroupCustom"_s);
  FGroupsCustom.removeOne(groupName);
  group->FCustomMembers.removeOne(Name);
  if (group->FCustomMembers.isEmpty()) groups.Remove(group);
}

void TNTKTeacher::AttachedMark(int position) {
  if (position < 0 || position >= FOwner.Count()) ZoRaise(u"TNTKTeacher.AttachedMark"_s);
  const int i = Index();
  // No rows depend on a teacher's position, so exchanging the two list entries is enough.
  if (i != position) FOwner.Exchange(i, position);
  Attached = true;
}

// ---- TNTKTeachers ----

TNTKTeacher *TNTKTeachers::Add(const QString &name) {
  // The name is taken as given; Decide教师 upper-cases it before calling.
  CheckNameFree(name);
  return new TNTKTeacher(*this, name);
}
