/*
 * Keeps a class-side requirement's fields and the places it is installed in step while the user
 * edits it or the model gains and loses items. Each edit or hook checks its arguments and raises
 * before changing anything, then pairs the field change with the matching dist::Ops call. Their
 * order matters, because Ops works out which classes are concerned from the fields as they stand
 * at that moment.
 */
#pragma once
// The edits and cascade hooks that the two class-side requirements (TBist, TBistl) share:
// same fields (FBans, FCourses, FCourseLtd, FTimapDH), same installation rule. Each takes
// the routine name its fault carries.
#include <QString>

#include "common/day_cell.h"
#include "common/zo_fault.h"
#include "engine/distributions/dist_install.h"
#include "model/ban.h"
#include "model/elem.h"

template <class R>
struct TClassDistEdits {
  using Ops = dist::Ops<R>;

  static void BanAdd(R &r, TBan *Ban, const QString &routine) {
    if (Ban == nullptr || Ops::Listed(&r, Ban)) ZoRaise(routine);
    // Listed first, since InstallIfConcerned does nothing for a class that is not in FBans.
    r.FBans.push_back(Ban);
    Ops::InstallIfConcerned(&r, Ban);
  }

  // Also the class-delete hook: the class leaves the requirement.
  static void BanRemove(R &r, TBan *Ban, const QString &routine) {
    if (!Ops::Listed(&r, Ban)) ZoRaise(routine);
    // Must precede the removal from FBans: an unlisted class is not concerned, so its places would
    // keep the pointer.
    Ops::UninstallIfConcerned(&r, Ban);
    dist::RemoveFirst(r.FBans, Ban);
  }

  static void CourseAdd(R &r, TCourse *Course, const QString &routine) {
    if (Course == nullptr || !r.FCourseLtd || dist::Contains(r.FCourses, Course)) ZoRaise(routine);
    r.FCourses.push_back(Course);
    for (TBan *b : r.FBans) {
      if (!b->CheckCourse(Course)) continue;
      // Another covered subject may already have installed the class level; a second InstallEntity
      // would enter the requirement twice.
      if (!Ops::EntityInstalled(&r, b)) Ops::InstallEntity(&r, b);
      Ops::InstallPair(&r, b, Course);
    }
  }

  static void CourseRemove(R &r, TCourse *Course, const QString &routine) {
    if (!r.FCourseLtd || !dist::Contains(r.FCourses, Course)) ZoRaise(routine);
    // Dropped first so that Concerned below counts the remaining subjects alone.
    dist::RemoveFirst(r.FCourses, Course);
    for (TBan *b : r.FBans) {
      if (!b->CheckCourse(Course)) continue;
      Ops::UninstallPair(&r, b, Course);
      if (!Ops::Concerned(&r, b)) Ops::UninstallEntity(&r, b);
    }
  }

  static void CourseLtdOffToOn(R &r, const QString &routine) {
    if (r.FCourseLtd) ZoRaise(routine);
    // Runs while still unlimited; once the limit is on, the empty list covers nothing and no class
    // would be uninstalled.
    Ops::UninstallAll(&r);
    r.FCourseLtd = true;
    r.FCourses.clear();
  }

  static void CourseLtdOnToOff(R &r, const QString &routine) {
    if (!r.FCourseLtd) ZoRaise(routine);
    r.FCourseLtd = false;
    r.FCourses.clear();
    Ops::InstallMissing(&r);
  }

  static void DHChange(R &r, TDH DH, const QString &routine) {
    if (DH.d < 0 || DH.d >= r.FTimapDH.DNUM || DH.h < 0 || DH.h >= r.FTimapDH.HNUM) ZoRaise(routine);
    const bool was = r.FTimapDH.IsChecked(DH.d, DH.h);
    if (was) Ops::CellOut(&r, DH);
    r.FTimapDH.DHChange(DH);
    r.Classify();
    if (!was) Ops::CellIn(&r, DH);
  }

  static void CourseDel(R &r, TCourse *Course, const QString &routine) {
    if (!r.CheckCourseCovered(Course)) ZoRaise(routine);
    if (r.FCourseLtd) dist::RemoveFirst(r.FCourses, Course);
  }

  static bool ListsAClassOf(R &r, const TElem *Elem) {
    for (TBan *b : Elem->FBans)
      if (Ops::Listed(&r, b)) return true;
    return false;
  }

  static void ElemNew(R &r, TElem *Elem, const QString &routine) {
    TCourse *c = Elem->FCourse;
    if (!ListsAClassOf(r, Elem) || !r.CheckCourseCovered(c)) ZoRaise(routine);
    for (TBan *b : Elem->FBans) {
      if (!Ops::Listed(&r, b)) continue;
      // The new subject is already in the relation map: count 1 means it is the sole covered one,
      // count 2 that the class level is in place.
      if (Ops::ConcernedCount(&r, b) == 1) Ops::InstallEntity(&r, b);
      Ops::InstallPair(&r, b, c);
    }
  }

  static void ElemDel(R &r, TElem *Elem, const QString &routine) {
    TCourse *c = Elem->FCourse;
    if (!ListsAClassOf(r, Elem) || !r.CheckCourseCovered(c)) ZoRaise(routine);
    for (TBan *b : Elem->FBans) {
      if (!Ops::Listed(&r, b)) continue;
      Ops::UninstallPair(&r, b, c);
      // The subject is still in the relation map here, so 1 means the last covered one is going.
      if (Ops::ConcernedCount(&r, b) == 1) Ops::UninstallEntity(&r, b);
    }
  }
};
