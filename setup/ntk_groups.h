#pragma once
// Custom class and teacher groups of the new-task wizard model. A group's members and
// the members' GroupsCustom lists mirror each other; the items keep them so.
#include <QString>
#include <QStringList>

#include "setup/ntk_collection.h"

class TNTKBanGroupCustom {
public:
  const QString Name;
  // Class names in the order added.
  const QStringList &CustomMembers() const noexcept { return FCustomMembers; }

private:
  friend class TNTKBanGroupsCustom;
  friend class TNTKCollection<TNTKBanGroupCustom>;
  friend class TNTKBan;
  TNTKBanGroupCustom(TNTKCollection<TNTKBanGroupCustom> &owner, const QString &name);
  // Takes itself out of the members' GroupsCustom.
  ~TNTKBanGroupCustom();

  TNTKCollection<TNTKBanGroupCustom> &FOwner;
  QStringList FCustomMembers;
};

class TNTKBanGroupsCustom : public TNTKCollection<TNTKBanGroupCustom> {
public:
  TNTKBanGroupsCustom() : TNTKCollection(QStringLiteral("TNTKBanGroupsCustom")) {}
  // A new empty group; a taken name raises "TNTKBanGroupsCustom.Add".
  TNTKBanGroupCustom *Add(const QString &name);
};

class TNTKTeacherGroupCustom {
public:
  const QString Name;
  // Teacher names in the order added.
  const QStringList &CustomMembers() const noexcept { return FCustomMembers; }

private:
  friend class TNTKTeacherGroupsCustom;
  friend class TNTKCollection<TNTKTeacherGroupCustom>;
  friend class TNTKTeacher;
  TNTKTeacherGroupCustom(TNTKCollection<TNTKTeacherGroupCustom> &owner, const QString &name);
  ~TNTKTeacherGroupCustom();

  TNTKCollection<TNTKTeacherGroupCustom> &FOwner;
  QStringList FCustomMembers;
};

class TNTKTeacherGroupsCustom : public TNTKCollection<TNTKTeacherGroupCustom> {
public:
  TNTKTeacherGroupsCustom() : TNTKCollection(QStringLiteral("TNTKTeacherGroupsCustom")) {}
  // A new empty group; a taken name raises "TNTKTeacherGroupsCustom.Add".
  TNTKTeacherGroupCustom *Add(const QString &name);
};
