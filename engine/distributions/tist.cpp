/*
 * Implements the teacher-side distribution requirement: its construction, the user's edits, the
 * hooks called around model changes, and its part of the task document. A TTist sits in
 * GInst->FTists and, through TistOps, in the lists and grids of its concerned teachers and their
 * subject records. Those places depend on FTeachers, FCourseLtd, FCourses and FTimapDH, so a
 * change to one of these fields is matched by an install or uninstall call in a set order. The
 * document reader goes through the same constructor as a new custom requirement, so both meet the
 * same checks.
 */
#include "engine/distributions/tist.h"

#include <nlohmann/json.hpp>

#include "common/zo_fault.h"
#include "engine/distributions/dist_document.h"
#include "engine/distributions/dist_install.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/calendar.h"
#include "model/document_sections.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

// Tells dist::Ops where a TTist is kept in a teacher and in a teacher's subject record. The
// specialisation has to stand before the first use of Ops<TTist>, which would otherwise
// instantiate the undefined primary template.
template <>
struct TDistTraits<TTist> {
  using Ent = TTeacher;
  using About = TTeacher::TCourseAbout;
  static std::vector<TTist *> &EntList(TTeacher *e) { return e->FTists; }
  static TDArray<THArray<std::vector<TTist *>>> &EntGrid(TTeacher *e) { return e->FDAHArray_Tists; }
  static std::vector<TTist *> &PairList(About *a) { return a->FTists; }
  static TDArray<THArray<std::vector<TTist *>>> &PairGrid(About *a) { return a->FDAHArray_Tists; }
  // Nothing extra to do per pair, but Ops calls both hooks unconditionally, so they must exist.
  static void OnPairInstalled(TTist *, About *) {}
  static void OnPairUninstalled(TTist *, About *) {}
};

using TistOps = dist::Ops<TTist>;

namespace {
const QString KTistSection = u"TistsCustom"_s;
}  // namespace

TTist::TSeedInfo TTist::TSeedInfo::Create(const std::vector<TTeacher *> &Teachers, bool CourseLtd,
                                          const std::vector<TCourse *> &Courses,
                                          const TTimapDH &TimapDH, const TRuleGate &RG,
                                          TTistKind TistKind) {
  TSeedInfo s;
  s.Teachers = Teachers;
  s.CourseLtd = CourseLtd;
  s.Courses = Courses;
  s.TimapDH = TimapDH;
  s.RG = RG;
  s.TistKind = TistKind;
  return s;
}

TTist::TSeedInfo TTist::TSeedInfo::CreateCustom() {
  // No teachers means nothing gets installed until one is added; being unlimited, it then covers
  // whatever subjects that teacher has.
  return Create({}, false, {}, TTimapDH::CreateNoAll(), TRuleGate::CreateGreen(),
                TTistKind::TistKindCustom);
}

// ---- life

TTist::TTist(const TSeedInfo &SeedInfo) {
  const QString routine = u"TTist.Create"_s;
  TInst &inst = EntityTask(routine);
  const TCalen &cal = CurrentCalen(routine);
  // A repeated teacher would be installed twice, which breaks the rule that each place holds the
  // requirement once.
  distdoc::RequireDistinct(SeedInfo.Teachers, routine);
  if (SeedInfo.CourseLtd) distdoc::RequireDistinct(SeedInfo.Courses, routine);
  // Grid cells are reached by the map's day and period numbers, so a map larger than the calendar
  // would raise halfway through installing. With 5 days in the calendar, a map of 6 is turned down
  // here.
  if (SeedInfo.TimapDH.DNUM != cal.NUM_D() || SeedInfo.TimapDH.HNUM != cal.NUM_H())
    ZoRaise(routine);
  FTeachers = SeedInfo.Teachers;
  FCourseLtd = SeedInfo.CourseLtd;
  // Subjects of an unlimited seed are dropped unchecked, which keeps FCourses empty whenever the
  // limit is off.
  if (FCourseLtd) FCourses = SeedInfo.Courses;
  FTimapDH = TTimapDH::CreateOfCopy(SeedInfo.TimapDH);
  FRG = SeedInfo.RG;
  FTistKind = SeedInfo.TistKind;
  Classify();
  // Needs the teachers, limit and map set above, since they decide where the pointer goes.
  for (TTeacher *t : FTeachers) TistOps::InstallIfConcerned(this, t);
  inst.FTists.push_back(this);
}

TTist::~TTist() {
  // GInst can be null here, and then there is no task list to leave.
  if (GInst) dist::RemoveEvery(GInst->FTists, this);
  // Purge walks the teachers' records, so the listed teachers must still exist when a requirement
  // is destroyed.
  for (TTeacher *t : FTeachers) TistOps::Purge(this, t);
}

// FTimapDHTYP is derived from the map, so this has to run again after each change to FTimapDH.
void TTist::Classify() { FTimapDHTYP = CurrentCalen(u"TTist.Classify"_s).CheckTimapDH_TYP(FTimapDH); }

bool TTist::CheckCourseCovered(const TCourse *Course) const {
  return !FCourseLtd || dist::Contains(FCourses, Course);
}

int TTist::Index() const { return GInst ? IndexInList(GInst->FTists, this) : -1; }

// True when Elem is the one item the teacher has in its subject. The hooks use it to find the
// moment a subject record first matters or stops mattering: with two items of a subject, adding or
// removing one leaves the pair installed.
bool TTist::OnlyItemOfSubject(TTeacher *Teacher, TElem *Elem) const {
  TTeacher::TCourseAbout *a = TistOps::FindAbout(Teacher, Elem->FCourse);
  return a && a->FElems.size() == 1 && a->FElems.front() == Elem;
}

// ---- edits

TTist *TTist::MNT_Custom_New() { return new TTist(TSeedInfo::CreateCustom()); }

// The destructor also takes the object out of the task list and the teachers' places, so nothing
// needs undoing beforehand; the pointer is dead afterwards.
void TTist::MNT_Custom_Del(TTist *Tist) { delete Tist; }

void TTist::MNT_Custom_TeacherAdd(TTeacher *Teacher) {
  if (Teacher == nullptr || TistOps::Listed(this, Teacher)) ZoRaise(u"TTist.MNT_Custom_TeacherAdd"_s);
  // Has to come before the install, which skips a teacher that is not listed.
  FTeachers.push_back(Teacher);
  TistOps::InstallIfConcerned(this, Teacher);
}

void TTist::MNT_Custom_TeacherRemove(TTeacher *Teacher) {
  if (!TistOps::Listed(this, Teacher)) ZoRaise(u"TTist.MNT_Custom_TeacherRemove"_s);
  // Done while the teacher is still listed, otherwise it would not count as concerned and the
  // pointers would stay.
  TistOps::UninstallIfConcerned(this, Teacher);
  dist::RemoveFirst(FTeachers, Teacher);
}

void TTist::MNT_Custom_CourseAdd(TCourse *Course) {
  if (Course == nullptr || !FCourseLtd || dist::Contains(FCourses, Course))
    ZoRaise(u"TTist.MNT_Custom_CourseAdd"_s);
  FCourses.push_back(Course);
  for (TTeacher *t : FTeachers) {
    if (!t->CheckCourse(Course)) continue;
    // A teacher who already had a covered subject has the entity level; only the pair is new then.
    if (!TistOps::EntityInstalled(this, t)) TistOps::InstallEntity(this, t);
    TistOps::InstallPair(this, t, Course);
  }
}

void TTist::MNT_Custom_CourseRemove(TCourse *Course) {
  if (!FCourseLtd || !dist::Contains(FCourses, Course)) ZoRaise(u"TTist.MNT_Custom_CourseRemove"_s);
  // Removed before the loop so that Concerned looks at what is left. If a teacher has two covered
  // subjects and one goes, the entity level stays; if it was the last, that goes too.
  dist::RemoveFirst(FCourses, Course);
  for (TTeacher *t : FTeachers) {
    if (!t->CheckCourse(Course)) continue;
    TistOps::UninstallPair(this, t, Course);
    if (!TistOps::Concerned(this, t)) TistOps::UninstallEntity(this, t);
  }
}

void TTist::MNT_Custom_CourseLtdOffToOn() {
  if (FCourseLtd) ZoRaise(u"TTist.MNT_Custom_CourseLtdOffToOn"_s);
  // Has to run before the limit is set: with an empty subject list no teacher is concerned, and
  // the uninstall would do nothing.
  TistOps::UninstallAll(this);
  FCourseLtd = true;
  FCourses.clear();
}

void TTist::MNT_Custom_CourseLtdOnToOff() {
  if (!FCourseLtd) ZoRaise(u"TTist.MNT_Custom_CourseLtdOnToOff"_s);
  FCourseLtd = false;
  FCourses.clear();
  // Runs once the limit is off, so that all subjects count as covered; pairs and teachers already
  // installed are skipped, not doubled.
  TistOps::InstallMissing(this);
}

void TTist::MNT_Custom_RGChange(const TRuleGate &Value) {
  if (FRG.CheckSameToAnother(Value)) ZoRaise(u"TTist.MNT_Custom_RGChange"_s);
  // The places hold just a pointer to the requirement, so a new gate needs no reinstalling.
  FRG = Value;
}

void TTist::MNT_Custom_DHChange(TDH DH) {
  if (DH.d < 0 || DH.d >= FTimapDH.DNUM || DH.h < 0 || DH.h >= FTimapDH.HNUM)
    ZoRaise(u"TTist.MNT_Custom_DHChange"_s);
  const bool was = FTimapDH.IsChecked(DH.d, DH.h);
  // A cell being cleared is emptied before the toggle and a cell being chosen is filled after it,
  // so one call runs exactly one of CellOut and CellIn.
  if (was) TistOps::CellOut(this, DH);
  FTimapDH.DHChange(DH);
  Classify();
  if (!was) TistOps::CellIn(this, DH);
}

// ---- hooks

void TTist::MNTDoBefore_TeacherDel(TTeacher *Teacher) {
  if (!TistOps::Listed(this, Teacher)) ZoRaise(u"TTist.MNTDoBefore_TeacherDel"_s);
  TistOps::UninstallIfConcerned(this, Teacher);
  dist::RemoveFirst(FTeachers, Teacher);
}

void TTist::MNTDoBefore_CourseDel(TCourse *Course) {
  if (!CheckCourseCovered(Course)) ZoRaise(u"TTist.MNTDoBefore_CourseDel"_s);
  // Changes the subject list alone and uninstalls nothing from the teachers. An unlimited
  // requirement covers any subject, so it passes the check and has nothing to drop.
  if (FCourseLtd) dist::RemoveFirst(FCourses, Course);
}

void TTist::MNTDoAfter_ElemNew(TElem *Elem) {
  TCourse *c = Elem->FCourse;
  bool any = false;
  for (TTeacher *t : Elem->FTeachers) any = any || TistOps::Listed(this, t);
  if (!any || !CheckCourseCovered(c)) ZoRaise(u"TTist.MNTDoAfter_ElemNew"_s);
  for (TTeacher *t : Elem->FTeachers) {
    // Expects Elem to be in the subject record's FElems already. A second item of the same subject
    // finds the pair installed and is skipped.
    if (!TistOps::Listed(this, t) || !OnlyItemOfSubject(t, Elem)) continue;
    // Count 1 means the subject just gained is the teacher's sole covered one, so the entity level
    // is not there yet.
    if (TistOps::ConcernedCount(this, t) == 1) TistOps::InstallEntity(this, t);
    TistOps::InstallPair(this, t, c);
  }
}

void TTist::MNTDoBefore_ElemDel(TElem *Elem) {
  TCourse *c = Elem->FCourse;
  bool any = false;
  for (TTeacher *t : Elem->FTeachers) any = any || TistOps::Listed(this, t);
  if (!any || !CheckCourseCovered(c)) ZoRaise(u"TTist.MNTDoBefore_ElemDel"_s);
  for (TTeacher *t : Elem->FTeachers) {
    if (!TistOps::Listed(this, t) || !OnlyItemOfSubject(t, Elem)) continue;
    // The record still holds Elem and is still in the relation map at this point; UninstallPair
    // finds it there, and the count below still includes this subject, so 1 means none will
    // remain.
    TistOps::UninstallPair(this, t, c);
    if (TistOps::ConcernedCount(this, t) == 1) TistOps::UninstallEntity(this, t);
  }
}

void TTist::MNTDoAfter_ElemAddTeacher(TElem *Elem, TTeacher *Teacher) {
  TCourse *c = Elem->FCourse;
  if (!TistOps::Listed(this, Teacher) || !CheckCourseCovered(c))
    ZoRaise(u"TTist.MNTDoAfter_ElemAddTeacher"_s);
  // The teacher already had another item of this subject, so the pair is in place.
  if (!OnlyItemOfSubject(Teacher, Elem)) return;
  if (TistOps::ConcernedCount(this, Teacher) == 1) TistOps::InstallEntity(this, Teacher);
  TistOps::InstallPair(this, Teacher, c);
}

void TTist::MNTDoBefore_ElemRemoveTeacher(TElem *Elem, TTeacher *Teacher) {
  TCourse *c = Elem->FCourse;
  if (!TistOps::Listed(this, Teacher) || !CheckCourseCovered(c))
    ZoRaise(u"TTist.MNTDoBefore_ElemRemoveTeacher"_s);
  // Other items keep the subject with this teacher, so the pair has to stay.
  if (!OnlyItemOfSubject(Teacher, Elem)) return;
  TistOps::UninstallPair(this, Teacher, c);
  if (TistOps::ConcernedCount(this, Teacher) == 1) TistOps::UninstallEntity(this, Teacher);
}

// ---- document

void TTist::CreateItemsCustomRFJ(const ojson &joArray) {
  const QString routine = u"TTist.CreateItemsCustomRFJ"_s;
  if (!distdoc::CheckArray(joArray, KTistSection, routine)) return;
  const QString where = KTistSection + u"."_s;
  TJosnRead::ForEachItem(joArray, KTistSection, [&](const ojson &jo) {
    // Looked up per item: an empty section must not need the rule installed.
    const TRule &rule = GateRule(GRU教师指定时间课数分布, routine);
    if (!jo.is_object()) TJosnRead::Refuse(routine, KTistSection, u"含有不是对象的项"_s);
    TSeedInfo seed;
    seed.Teachers = distdoc::ReadTeachers(jo, routine, where);
    // Older documents have no "CourseLtd": their distributions were always limited.
    seed.CourseLtd = TJosnRead::Bool(jo, u"CourseLtd"_s, true, routine, where);
    // Not read when unlimited, so unknown names in an unused "Courses" cannot cause a refusal.
    if (seed.CourseLtd) seed.Courses = distdoc::ReadCourses(jo, routine, where);
    seed.TimapDH = TTimapDH::CreateNoAll();
    const QString fns = TJosnRead::Text(jo, u"TimapDH"_s, routine, where);
    if (!fns.isEmpty()) seed.TimapDH = distdoc::ReadTimapDH(u"TimapDH"_s, fns);
    const QString dhr = TJosnRead::Text(jo, u"DHR"_s, routine, where);
    // A non-empty "DHR" is read after "TimapDH" and replaces its map; with both empty no cell is
    // chosen.
    if (!dhr.isEmpty()) seed.TimapDH = distdoc::ReadTimapDH(u"DHR"_s, dhr);
    seed.RG = distdoc::ReadRG(jo, rule, routine, where);
    seed.TistKind = TTistKind::TistKindCustom;
    // Not leaked: the constructor puts the object in the task's FTists, from which the Free hook
    // below deletes it.
    new TTist(seed);
  });
}

ojson TTist::WriteItemsCustomToJosnArray() {
  const QString routine = u"TTist.WriteItemsCustomToJosnArray"_s;
  ojson arr = ojson::array();
  if (GInst == nullptr) return arr;
  for (const TTist *t : GInst->FTists) {
    if (!t->IsCustom()) continue;
    // Looked up per item: an empty section must not need the rule installed.
    const TRule &rule = GateRule(GRU教师指定时间课数分布, routine);
    ojson jo = ojson::object();
    jo["Teachers"] = distdoc::JoinTeacherNames(t->FTeachers, routine).toStdString();
    jo["CourseLtd"] = t->FCourseLtd;
    // The key is written even when unlimited, with an empty text, so items have the same members.
    jo["Courses"] = t->FCourseLtd ? distdoc::JoinCourseNames(t->FCourses, routine).toStdString()
                                  : std::string();
    jo["TimapDH"] = t->FTimapDH.ToFNS().toStdString();
    jo["RG"] = t->FRG.ToFNS(rule).toStdString();
    arr.push_back(std::move(jo));
  }
  return arr;
}

void RegisterDocSectionTistsCustom() {
  TDocSectionHooks hooks;
  hooks.Write = [](ojson &value) { value = TTist::WriteItemsCustomToJosnArray(); };
  hooks.Read = [](const ojson &value) { TTist::CreateItemsCustomRFJ(value); };
  // Each delete makes the destructor take the object out of FTists, which is what ends the loop.
  // Kinds that Write passes over are deleted as well.
  hooks.Free = [] {
    if (GInst == nullptr) return;
    while (!GInst->FTists.empty()) delete GInst->FTists.back();
  };
  RegisterDocSection(TDocSection::TistsCustom, std::move(hooks));
}
