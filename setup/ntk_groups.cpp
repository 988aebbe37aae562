/*
 * Creates custom class and teacher groups and, when a group is freed, strikes its name from its
 * members' own lists before unregistering it.
 */
#include "setup/ntk_groups.h"

#include "setup/ntk_model.h"

// ---- TNTKBanGroupCustom ----

TNTKBanGroupCustom::TNTKBanGroupCustom(TNTKCollection<TNTKBanGroupCustom> &owner, const QString &name)
    : Name(name), FOwner(owner) {
  owner.Register(this, Name);
}

TNTKBanGroupCustom::~TNTKBanGroupCustom() {
  // Without a model or a class list there is no member to update, and only the unregistering
  // remains.
  if (NTKO && NTKO->FBans) {
    for (const QString &member : FCustomMembers)
      if (TNTKBan *ban = NTKO->FBans->Find(member)) ban->FGroupsCustom.removeAll(Name);
  }
  FOwner.Unregister(this, Name);
}

TNTKBanGroupCustom *TNTKBanGroupsCustom::Add(const QString &name) {
  CheckNameFree(name);
  return new TNTKBanGroupCustom(*this, name);
}

// ---- TNTKTeacherGroupCustom ----

TNTKTeacherGroupCustom::TNTKTeacherGroupCustom(TNTKCollection<TNTKTeacherGroupCustom> &owner,
                                               const QString &name)
    : Name(name), FOwner(owner) {
  owner.Register(this, Name);
}

TNTKTeacherGroupCustom::~TNTKTeacherGroupCustom() {
  if (NTKO && NTKO->FTeachers) {
    // Members are held by name, so each is looked up, and one that is no longer listed is passed
    // over.
    for (const QString &member : FCustomMembers)
      if (TNTKTeacher *teacher = NTKO->FTeachers->Find(member))
        teacher->FGroupsCustom.removeAll(Name);
  }
  FOwner.Unregister(this, Name);
}

TNTKTeacherGroupCustom *TNTKTeacherGroupsCustom::Add(const QString &name) {
  CheckNameFree(name);
  return new TNTKTeacherGroupCustom(*this, name);
}
