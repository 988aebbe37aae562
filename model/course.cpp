/*
 * Keeps the subjects of a timetable task: loads and saves them, checks and carries out edits, and
 * ties each one to its subdivisions, teacher groups and rule tables. The constructor enters a
 * subject in the current task's list and name index and the destructor takes it out, so creating
 * or deleting the object is also its registration. An edit usually has two halves: an
 * MNTCheckBefore_ routine explains a refusal to the user, while the MNT_ routine raises if it is
 * called with input that cannot be carried out. Document loading needs two passes, first the
 * subjects and later their exception tables, because the second pass finds subjects by name.
 */
#include "model/course.h"

#include <nlohmann/json.hpp>

#include "common/json_text.h"
#include "common/name_checks.h"
#include "common/text_utils.h"
#include "engine/distributions/bist.h"
#include "engine/distributions/bistl.h"
#include "engine/distributions/tist.h"
#include "engine/exclusions/course_pair.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_grid.h"
#include "engine/rules/rules_course.h"
#include "model/ban.h"
#include "model/coursub.h"
#include "model/edit_guard.h"
#include "model/elem.h"
#include "model/entity_room.h"
#include "model/grade.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// The gate is parsed with this rule when a document is read and formatted with it when one is
// written, so both directions must keep using the same rule for the text to read back.
const TRule &CourseGateRule() {
  return GateRule(GRU科目单时班数上限, u"TRU科目单时班数上限"_s);
}

const QString KCourseRead = u"TCourse.CreateItemsFromJosn"_s;

// A name from a document or the wizard goes through the same test as a typed one, but a failure
// here refuses the read instead of filling an error text.
void CheckCourseName(const QString &name, const QString &routine) {
  QString why;
  if (!TCourse::UISCheck_Name(name, why)) RefuseReadName(routine, name, why);
}

}  // namespace

// ---- seeds ----

TCourse::TSeedInfo TCourse::TSeedInfo::Create(const ordered_json &jo) {
  // Only fills a plain seed and registers nothing, so a refusal here leaves the task without a
  // trace of this entry. The name comes first because the gate parse at the end is given it.
  TSeedInfo s;
  s.name = TJosnRead::Text(jo, u"Name"_s, KCourseRead);
  CheckCourseName(s.name, KCourseRead);
  s.KJMSpecified = TJosnRead::Text(jo, u"KJMSpecified"_s, KCourseRead);
  s.SimplestName = TJosnRead::Text(jo, u"SimplestName"_s, KCourseRead);
  const auto dg = [](const QString &t) { return DGType::FNSTo(t); };
  s.Kexs_DG[TKex::文] = TJosnRead::TextTo(jo, u"DG文"_s, KCourseRead, dg);
  s.Kexs_DG[TKex::理] = TJosnRead::TextTo(jo, u"DG理"_s, KCourseRead, dg);
  s.Kexs_DG[TKex::体] = TJosnRead::TextTo(jo, u"DG体"_s, KCourseRead, dg);
  s.Kexs_DG[TKex::趣] = TJosnRead::TextTo(jo, u"DG趣"_s, KCourseRead, dg);
  // The colour is optional: the writer leaves the member out when the colour is 0, and a missing
  // member leaves the seed's default in place. A member that is present but not an integer is
  // refused.
  if (const ordered_json *c = TJosnRead::Member(jo, u"HLC"_s, KCourseRead)) {
    if (!c->is_number_integer()) TJosnRead::Refuse(KCourseRead, u"HLC"_s, u"不是整数"_s);
    s.HLC = static_cast<TColor>(c->get<long long>());
  }
  s.RG单时班数上限 = TJosnRead::TextTo(jo, u"RG单时班数上限"_s, KCourseRead, [&](const QString &t) {
    return TRuleGate::FNSTo(CourseGateRule(), t, s.name);
  });
  return s;
}

// The wizard supplies no KJMSpecified, so it stays empty and KJM() derives its answer from the
// name. The gate has no wizard source either and starts from CreateGreen.
TCourse::TSeedInfo TCourse::TSeedInfo::Create(int NTKCourseIndex) {
  const TNTKCourse &c = *TNTKO::Current().Courses().Items(NTKCourseIndex);
  CheckCourseName(c.Name, u"TCourse.CreateItemsNTK"_s);
  TSeedInfo s;
  s.name = c.Name;
  s.SimplestName = c.SimplestName;
  s.Kexs_DG = c.UcCHAR.KexArray_DG;
  s.HLC = c.UcCHAR.HLC;
  s.RG单时班数上限 = TRuleGate::CreateGreen();
  return s;
}

// ---- life ----

TCourse::TCourse(const TSeedInfo &seed) {
  TInst &t = EntityTask(u"TCourse.Create"_s);
  // The constructor makes neither a subdivision nor a teacher group; MNT_New adds those itself. A
  // taken name raises here, before the name index could have its entry overwritten.
  if (t.FNames_Course.contains(seed.name)) ZoRaise(u"TCourse.Create"_s);
  // Everything that can fail comes before the registration.
  FRG统设不排表 = std::make_unique<TRG日节警戒表>();
  FRG统设不排例外表 = std::make_unique<TRG日节警戒例外表>(TDim::科, QString(), this);
  FName = seed.name;
  t.FCourses.push_back(this);
  t.FNames_Course.insert(FName, this);
  FKJMSpecified = seed.KJMSpecified;
  // The short name is dropped silently when the task has short names switched off, in line with
  // MNT_SetSimplestName, which raises in that state.
  if (t.FCSNEnabled) FSimplestName = seed.SimplestName;
  FKexArray_DG = seed.Kexs_DG;
  FHLC = seed.HLC;
  // Colour 0 means unmarked. MarkedCourses holds the subject just when FHLC is not 0, and the
  // destructor relies on that to decide whether there is an entry to remove.
  if (FHLC != 0) t.FHLC.MarkedCourses.AddOrSetValue(this, FHLC);
  FRG单时班数上限 = seed.RG单时班数上限;
}

TCourse::~TCourse() {
  // Without a current task there are no lists left to leave. The name entry is erased only if it
  // still points to this object, so another subject filed under the same name keeps its entry.
  if (!GInst) return;
  if (FHLC != 0) GInst->FHLC.MarkedCourses.Remove(this);
  auto it = GInst->FNames_Course.find(FName);
  if (it != GInst->FNames_Course.end() && it.value() == this) GInst->FNames_Course.erase(it);
  RemoveFromList(GInst->FCourses, this);
}

// ---- look-ups ----

TCourse *TCourse::GetItem(const QString &vName) {
  return GetNamed(EntityTask(u"TCourse.GetItem"_s).FNames_Course, vName, u"TCourse.GetItem"_s);
}

// A missing name is an ordinary false here, and aItem keeps whatever value the caller gave it.
bool TCourse::TryGetItem(const QString &vName, TCourse *&aItem) {
  const auto &names = EntityTask(u"TCourse.TryGetItem"_s).FNames_Course;
  auto it = names.constFind(vName);
  if (it == names.constEnd()) return false;
  aItem = it.value();
  return true;
}

std::vector<TCourse *> TCourse::ToItemArray(const QStringList &NameArray) {
  std::vector<TCourse *> r;
  for (const QString &n : NameArray) r.push_back(GetItem(n));
  return r;
}

std::vector<TCourse *> TCourse::ToItemArray(const QString &SS) {
  // Splitting an empty text yields one empty string, which would then be looked up as a name, so
  // it is answered early. Empty parts inside a list are not skipped: "a,,b" leads to three
  // look-ups.
  if (SS.isEmpty()) return {};
  return ToItemArray(SS.split(u','));
}

QStringList TCourse::ToNameArray(const std::vector<TCourse *> &ItemArray) { return EntityNameList(ItemArray); }

QString TCourse::ToNameSS(const std::vector<TCourse *> &ItemArray, QChar Separator) {
  return EntityNameSS(ItemArray, Separator);
}

QStringList TCourse::ToSimplestNameArray(const std::vector<TCourse *> &ItemArray) {
  QStringList r;
  for (const TCourse *c : ItemArray) r.append(c->BriefName());
  return r;
}

QString TCourse::ToSimplestNameSS(const std::vector<TCourse *> &ItemArray) {
  return ToSimplestNameArray(ItemArray).join(u',');
}

bool TCourse::ArrayContains(const std::vector<TCourse *> &ary, const TCourse *Course) {
  return IndexInList(ary, Course) >= 0;
}

bool TCourse::CheckInArray(const std::vector<TCourse *> &ary) const { return ArrayContains(ary, this); }

// ---- checks ----

bool TCourse::UISCheck_Name(const QString &RewritedUIS, QString &strERR) {
  // An empty name is refused with an empty message, so callers must test the result and not the
  // text. The callers that show it pass the text through TypedNameRefusal first.
  switch (CheckEntityName(RewritedUIS, 1, 20, true)) {
    case TNameCheck::Ok: return true;
    case TNameCheck::Empty: strERR.clear(); return false;
    case TNameCheck::BadChars: strERR = u"科目名称不得包含中英文及数字之外的非法字符！"_s; return false;
    case TNameCheck::Length: strERR = u"科目名称须尽量简短！"_s; return false;
    case TNameCheck::LeadingDigit: strERR = u"科目名称的开头不得为数字！"_s; return false;
  }
  return false;
}

// A new subject needs its name free in two places: among the subjects, and among teachers and
// teacher groups, because a group of the same name is created with it. The form of the name is
// tested before either look-up.
bool TCourse::CheckNewName(const QString &Name, TError2 &err) {
  QString msg;
  if (!UISCheck_Name(Name, msg)) {
    err.SetKeynote(TypedNameRefusal(msg, u"科目"_s));
    return false;
  }
  if (EntityTask(u"TCourse.MNTCheckBefore_New"_s).FNames_Course.contains(Name)) {
    err.SetKeynote(u"科目名称不得与其他科目重复！"_s);
    return false;
  }
  return RefuseTakenGroupName(TeacherXNameTaker(Name), err);
}

// Lists the group names that a subdividing book entry would need, one per grade in grade order.
// For 物理 in a task with grades 高一 and 高二 it gives 物理-高一 and 物理-高二; without grades, or when the
// entry does not subdivide, the list is empty. The check and MNT_New both use it, so they test the
// same names.
QStringList TCourse::NewSubdivisionGroupNames(const QString &Name, const TUcBook &UcBook) {
  QString simplest;
  TUcCHAR ch;
  UcBook.Query(Name, simplest, ch);
  QStringList r;
  if (ch.Subdivide)
    for (const TGrade *g : EntityTask(u"TCourse.MNTCheckBefore_New"_s).FGrades) r.append(Name + u'-' + g->Name());
  return r;
}

bool TCourse::CheckRoomForNew(qsizetype Subgroups, TError2 &err) {
  if (!CheckEntityRoom(TDocSection::Courses, 1, err)) return false;
  // One group belongs to the subject itself and one to each named subdivision, so a subject split
  // over three grades needs room for 1 + 3 = 4 teacher groups. The extra detail explains that
  // count only when the groups are what lacks room.
  if (CheckEntityRoom(TDocSection::TeacherGroups, 1 + Subgroups, err)) return true;
  err.AddDetail(u"每个科目都有一个与它同名的教师组，按年级分型的科目的每个分型也各有一个。"_s);
  return false;
}

// Counts no subdivision groups, so it fits a subject that starts undivided; for an entry that the
// book may subdivide, use MNTCheckBefore_NewFromBook.
bool TCourse::MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err) {
  return CheckNewName(RewritedUIS, err) && CheckRoomForNew(0, err);
}

bool TCourse::MNTCheckBefore_NewFromBook(const QString &RewritedUIS, const TUcBook &UcBook, TError2 &err) {
  if (!CheckNewName(RewritedUIS, err)) return false;
  const QStringList subgroups = NewSubdivisionGroupNames(RewritedUIS, UcBook);
  for (const QString &name : subgroups)
    if (!RefuseTakenGroupName(TeacherXNameTaker(name), err)) return false;
  return CheckRoomForNew(subgroups.size(), err);
}

// An empty taker means the name is free. Otherwise the taker is a text describing who holds it,
// shown as the first detail.
bool TCourse::RefuseTakenGroupName(const QString &taker, TError2 &err) {
  if (taker.isEmpty()) return true;
  err.SetKeynote(u"科目名称不得与教师或教师组重复！"_s);
  err.AddDetail(taker);
  err.AddDetail(u"每个科目都有一个与它同名的教师组，而教师组与教师的名称不能相同，请换一个名称。"_s);
  return false;
}

// Giving the subject its present name passes, since the subject found under it is this one. Each
// following group's own entry is likewise left out when its new name is looked up, so a group
// never blocks itself.
bool TCourse::MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const {
  QString msg;
  if (!UISCheck_Name(Name2, msg)) {
    err.SetKeynote(TypedNameRefusal(msg, u"科目"_s));
    return false;
  }
  TCourse *other = nullptr;
  if (TryGetItem(Name2, other) && other != this) {
    err.SetKeynote(u"科目名称不得与其他科目重复！"_s);
    return false;
  }
  // The groups named after the subject and its subdivisions are renamed with it.
  for (const auto &[group, name] : FollowingGroupNames(Name2))
    if (!RefuseTakenGroupName(TeacherXNameTaker(name, group->FTeacherX.get()), err)) return false;
  return true;
}

// Only groups without a specified name follow the subject; a group named by hand keeps its name.
// Renaming 物理 to 物理学 with a subdivision 高一 yields 物理学 and 物理学-高一. The void subdivision adds
// nothing because it has no group.
std::vector<std::pair<TTeacherGroup *, QString>> TCourse::FollowingGroupNames(const QString &Name2) const {
  std::vector<std::pair<TTeacherGroup *, QString>> r;
  if (FTeacherGroup && FTeacherGroup->FNameSpecified.isEmpty()) r.emplace_back(FTeacherGroup, Name2);
  for (TCoursub *cs : FCoursubs)
    if (cs->FTeacherGroup && cs->FTeacherGroup->FNameSpecified.isEmpty())
      r.emplace_back(cs->FTeacherGroup, Name2 + u'-' + cs->Ext());
  return r;
}

// Plan items are the one thing that blocks a deletion. MNT_Del does not test for them itself, so
// this check has to pass before it is called.
bool TCourse::MNTCheckBefore_Del(TCourse *Course, TError2 &err) {
  if (!Course->FElems.empty()) {
    err.SetKeynote(u"该科目已制定有相关教学计划，当前不可以删除！"_s);
    return false;
  }
  return true;
}

// ---- new and delete ----

TCourse *TCourse::MNT_New(const QString &Name, const TUcBook &UcBook) {
  const QString routine = u"TCourse.MNT_New"_s;
  TInst &t = EntityTask(routine);
  QString simplest;
  TUcCHAR ch;
  UcBook.Query(Name, simplest, ch);
  // The subject and the groups named after it and its subdivisions register together: a
  // name taken for any of them, or no room for them, raises before the first one is made.
  if (t.FNames_Course.contains(Name) || !TTeacherX::CheckNameFree(Name)) ZoRaise(routine);
  const QStringList subgroups = NewSubdivisionGroupNames(Name, UcBook);
  for (const QString &name : subgroups)
    if (!TTeacherX::CheckNameFree(name)) ZoRaise(routine);
  if (TError2 err; !CheckRoomForNew(subgroups.size(), err)) ZoRaise(routine);
  TSeedInfo seed;
  seed.name = Name;
  if (t.FCSNEnabled) seed.SimplestName = simplest;
  seed.Kexs_DG = ch.KexArray_DG;
  seed.HLC = ch.HLC;
  seed.RG单时班数上限 = TRuleGate::CreateGreen();
  auto *course = new TCourse(seed);
  TTeacherGroup::CreateOfGKCourse(QString(), course);
  TCoursub::TSeedInfo sub;
  sub.Course = course;
  sub.Importance = ch.Importance;
  sub.GH12有权 = ch.GH12;
  sub.LPE = ch.LPE;
  // An undivided subject gets a single subdivision with an empty Ext and no teacher group of its
  // own. Code elsewhere in the class recognises it through IsVoid().
  if (!ch.Subdivide) {
    new TCoursub(sub);
  } else {
    // The grades are walked in a copy so that creating subdivisions and groups cannot disturb the
    // loop. Each subdivision takes the book's shared values and differs only in Ext.
    for (TGrade *g : std::vector<TGrade *>(t.FGrades)) {
      sub.Ext = g->Name();
      TTeacherGroup::CreateOfGKCoursub(QString(), new TCoursub(sub));
    }
    // A book that subdivides by grade in a task without grades still needs one
    // subdivision: the subject is never left without one.
    if (course->FCoursubs.empty()) {
      sub.Ext.clear();
      new TCoursub(sub);
    }
  }
  return course;
}

// Takes the subject out of whatever refers to it before deleting it: the colour mark,
// distributions, exclusion pairs, pre-arrangement cells, run-block tables, and then its
// subdivisions and groups. The subject must go last, since the earlier steps still pass it as a
// key.
void TCourse::MNT_Del(TCourse *Course) {
  TInst &t = EntityTask(u"TCourse.MNT_Del"_s);
  if (Course->HLCChecked()) Course->HLCClear();
  // These loops and the two after them run over copies because the call may remove the
  // distribution from the task's list, which would invalidate an iterator into it.
  for (TBistl *x : std::vector<TBistl *>(t.FBistls))
    if (x->CheckCourseCovered(Course)) x->MNTDoBefore_CourseDel(Course);
  for (TTist *x : std::vector<TTist *>(t.FTists))
    if (x->CheckCourseCovered(Course)) x->MNTDoBefore_CourseDel(Course);
  for (TBist *x : std::vector<TBist *>(t.FBists))
    if (x->CheckCourseCovered(Course)) x->MNTDoBefore_CourseDel(Course);
  // Deleting a pair also takes it out of the subjects' maps, so the pointers are gathered before
  // any is deleted. The second map is read only after the first batch is gone; a pair of the
  // subject with itself would otherwise be deleted twice.
  std::vector<T前后节互斥科目对 *> pairs;
  for (const auto &kv : Course->F前节排斥科目s) pairs.push_back(kv.second);
  for (T前后节互斥科目对 *p : pairs) delete p;
  pairs.clear();
  for (const auto &kv : Course->F后节排斥科目s) pairs.push_back(kv.second);
  for (T前后节互斥科目对 *p : pairs) delete p;
  // No pre-arrangement cell may keep the subject: class groups and classes, and also
  // teacher groups and teachers, whose cells can name a subject as well.
  for (TBanGroup *g : t.FBanGroups) g->FRG组设预排表->MNTDoBefore_CourseDel(Course);
  for (TBan *b : t.FBans) b->FRG个设预排表->MNTDoBefore_CourseDel(Course);
  for (TTeacherGroup *g : t.FTeacherGroups) g->FRG组设预排表->MNTDoBefore_CourseDel(Course);
  for (TTeacher *te : t.FTeachers) te->FRG个设预排表->MNTDoBefore_CourseDel(Course);
  // Nor may a run-block table keep it: a document can specify a subject that the class
  // or group has no plan item of, so losing items never removed it.
  for (TBanGroup *g : t.FBanGroups)
    for (int l = 1; l <= 4; ++l) ForgetSpecifiedCourse(*g->FRG指定时间不排节连组设[l], Course);
  for (TBan *b : t.FBans)
    for (int l = 1; l <= 4; ++l) {
      // The class's own table is expected at each of the levels 1 to 4, while the other one may be
      // null at some levels and is tested first.
      ForgetSpecifiedCourse(*b->FRG指定时间不排节连个设[l], Course);
      if (b->FRG指定时间不排节连[l]) ForgetSpecifiedCourse(*b->FRG指定时间不排节连[l], Course);
    }
  // Works on a copy because a deleted subdivision leaves FCoursubs. Its group goes before it, and
  // the void subdivision has no group to delete.
  for (TCoursub *cs : std::vector<TCoursub *>(Course->FCoursubs)) {
    if (cs->FTeacherGroup) delete cs->FTeacherGroup;
    delete cs;
  }
  delete Course->FTeacherGroup;
  delete Course;
}

// ---- queries ----

int TCourse::Index() const { return GInst ? IndexInList(GInst->FCourses, this) : -1; }

// With no specified value the result is computed from the current name on each call, so it changes
// with a rename.
QString TCourse::KJM() const { return FKJMSpecified.isEmpty() ? TextToKJM(FName) : FKJMSpecified; }

bool TCourse::Is自习() const { return FName == u"自习"_s; }

// One void subdivision counts as undivided, while one named subdivision counts as divided. A
// subject with no subdivisions at all, as during loading, is undivided too.
bool TCourse::Subdivided() const {
  return FCoursubs.size() > 1 || (FCoursubs.size() == 1 && !FCoursubs.front()->IsVoid());
}

// For 物理 with the subdivisions 高一 and 高二 this gives "物理-高一,高二"; undivided, it is just the name.
QString TCourse::Name_() const {
  if (!Subdivided()) return FName;
  QStringList exts;
  for (const TCoursub *cs : FCoursubs) exts.append(cs->Ext());
  return FName + u'-' + exts.join(u',');
}

QStringList TCourse::GetSolidSubExts() const {
  if (!Subdivided()) ZoRaise(u"TCourse.GetSolidSubExts"_s);
  QStringList exts;
  for (const TCoursub *cs : FCoursubs) exts.append(cs->Ext());
  return exts;
}

// Compares each subdivision with the first. An empty list gives true without touching front(), so
// callers that then read the first one must test for empty themselves, as GetUOSOfImportance does.
bool TCourse::CheckCoursubs_ImportanceSame() const {
  for (const TCoursub *cs : FCoursubs)
    if (cs->Importance().Value != FCoursubs.front()->Importance().Value) return false;
  return true;
}

QString TCourse::GetUOSOfImportance() const {
  if (FCoursubs.empty()) return QString();
  if (CheckCoursubs_ImportanceSame()) return FCoursubs.front()->Importance().ToUOS();
  QStringList r;
  for (const TCoursub *cs : FCoursubs) r.append(cs->Importance().ToUOS());
  return r.join(u',');
}

namespace {

// One word when every subdivision agrees, else one per subdivision joined by ",".
QString AgreeOrList(const QStringList &words) {
  // √ and √ give "√", but √ and × give "√,×", in subdivision order. The full list is kept as soon
  // as one word differs, so each position still matches its subdivision.
  if (words.isEmpty()) return QString();
  for (const QString &w : words)
    if (w != words.front()) return words.join(u',');
  return words.front();
}

}  // namespace

QString TCourse::GetUOS_GH12有权(TGH12 GH12) const {
  QStringList r;
  for (const TCoursub *cs : FCoursubs) r.append(cs->GH12Array_有权()[GH12] ? u"√"_s : u"×"_s);
  return AgreeOrList(r);
}

QString TCourse::GetUOS_LPE() const {
  QStringList r;
  for (const TCoursub *cs : FCoursubs) r.append(cs->LPE() ? u"主"_s : u"副"_s);
  return AgreeOrList(r);
}

QString TCourse::前节排斥科目NamesString() const { return EntityNameSS(F前节排斥科目s.Keys(), u','); }
QString TCourse::后节排斥科目NamesString() const { return EntityNameSS(F后节排斥科目s.Keys(), u','); }
QString TCourse::GetUISOf前节排斥科目s() const { return 前节排斥科目NamesString(); }

// ---- edits ----

void TCourse::MNT_ReName(const QString &Name2) {
  const QString routine = u"TCourse.MNT_ReName"_s;
  if (Name2 == FName) return;
  TInst &t = EntityTask(routine);
  // A name taken by another subject or in the teachers' name space raises before
  // anything changes.
  if (t.FNames_Course.contains(Name2)) ZoRaise(routine);
  // The list is worked out while the old state is intact and then used for both the test and the
  // renaming, so the names that were found free are the ones given.
  const auto groups = FollowingGroupNames(Name2);
  for (const auto &[group, name] : groups)
    if (!TTeacherX::CheckNameFree(name, group->FTeacherX.get())) ZoRaise(routine);
  // A subdivision's Name() depends on the subject's name, so its old key must be removed before
  // FName changes and the new one inserted afterwards. In another order the old keys could no
  // longer be found.
  for (TCoursub *cs : FCoursubs) t.FNames_Coursub.remove(cs->Name());
  t.FNames_Course.remove(FName);
  FName = Name2;
  t.FNames_Course.insert(FName, this);
  for (TCoursub *cs : FCoursubs) t.FNames_Coursub.insert(cs->Name(), cs);
  // The groups named after the subject and its subdivisions follow it.
  for (const auto &[group, name] : groups) {
    // The group's entry is found by its pointer, not by rebuilding the old name. The loop stops
    // right after the erase because the iterator is no longer valid.
    for (auto it = t.FNames_TeacherGroup.begin(); it != t.FNames_TeacherGroup.end(); ++it)
      if (it.value() == group) {
        t.FNames_TeacherGroup.erase(it);
        break;
      }
    t.FNames_TeacherGroup.insert(name, group);
    group->FTeacherX->ReKey(name);
  }
}

void TCourse::MNT_ReKJMSpecified(const QString &ValueAfter) {
  if (ValueAfter != FKJMSpecified) FKJMSpecified = ValueAfter;
}

void TCourse::MNT_SetSimplestName(const QString &str) {
  if (str == FSimplestName) return;
  // Without short names the document reader takes none back: one set here would be lost.
  if (!EntityTask(u"TCourse.MNT_SetSimplestName"_s).FCSNEnabled) ZoRaise(u"TCourse.MNT_SetSimplestName"_s);
  FSimplestName = str;
}

void TCourse::MNT_KexDGChange(TKex Kex, const DGType &dg2) {
  // The edits in this group treat an unchanged value as a caller's error and raise, so callers
  // must compare before they call.
  if (dg2.Value == FKexArray_DG[Kex].Value) ZoRaise(u"TCourse.MNT_KexDGChange"_s);
  FKexArray_DG[Kex] = dg2;
}

void TCourse::MNT_ImportanceChange(TCoursub *Coursub, const DGType &dg2) {
  if (dg2.Value == Coursub->FImportance.Value) ZoRaise(u"TCourse.MNT_ImportanceChange"_s);
  Coursub->FImportance = dg2;
}

void TCourse::MNT_GH12Change(TCoursub *Coursub, TGH12 GH12, bool value2) {
  // The range test stands first so that the array is never indexed with anything but 1 or 2.
  if (GH12 < 1 || GH12 > 2 || Coursub->FGH12Array_有权[GH12] == value2) ZoRaise(u"TCourse.MNT_GH12Change"_s);
  Coursub->FGH12Array_有权[GH12] = value2;
}

void TCourse::MNT_LPEChange(TCoursub *Coursub, bool value2) {
  if (Coursub->FLPE == value2) ZoRaise(u"TCourse.MNT_LPEChange"_s);
  // Teachers are told before the flag goes off and after it comes on, so in both cases they see it
  // as true while they adjust. The copied lists keep the loops valid if a teacher leaves the
  // subdivision meanwhile.
  if (Coursub->FLPE)
    for (TTeacher *te : std::vector<TTeacher *>(Coursub->FTeachers)) te->MNTDoBefore_CoursubLPEOff(Coursub);
  Coursub->FLPE = value2;
  if (Coursub->FLPE)
    for (TTeacher *te : std::vector<TTeacher *>(Coursub->FTeachers)) te->MNTDoAfter_CoursubLPEOn(Coursub);
}

// The void subdivision is skipped, since the first named one replaces it. Ext is compared without
// regard to case, so "a" is refused beside "A". Then the group name built from both parts must be
// free and there must be room for one more teacher group.
bool TCourse::MNTCheckBefore_SolidSubNew(const QString &SubExt, TError2 &err) const {
  if (!CheckCoursubExt(SubExt, err)) return false;
  for (const TCoursub *cs : FCoursubs)
    if (!cs->IsVoid() && cs->Ext().compare(SubExt, Qt::CaseInsensitive) == 0) {
      err.SetKeynote(u"与该科目其它分型标识重复！"_s);
      return false;
    }
  if (const QString taker = TeacherXNameTaker(FName + u'-' + SubExt); !taker.isEmpty()) {
    err.SetKeynote(u"该分型的教师组名称已被占用，请换一个分型标识！"_s);
    err.AddDetail(taker);
    return false;
  }
  if (CheckEntityRoom(TDocSection::TeacherGroups, 1, err)) return true;
  err.AddDetail(u"每个科目分型都有一个名为“科目-分型标识”的教师组。"_s);
  return false;
}

// Needs an existing subdivision, because the new one inherits its Importance, GH12 and LPE values
// from the first. All refusals come before the first change.
TCoursub *TCourse::MNT_SolidSubNew(const QString &SubExt) {
  if (FCoursubs.empty() || SubExt.isEmpty() || FExts_Coursub.contains(SubExt) ||
      !TTeacherX::CheckNameFree(FName + u'-' + SubExt))
    ZoRaise(u"TCourse.MNT_SolidSubNew"_s);
  RequireEntityRoom(TDocSection::TeacherGroups, 1, u"TCourse.MNT_SolidSubNew"_s);
  RequireSceneClosed(u"TCourse.MNT_SolidSubNew"_s);
  // The values are copied into the seed now because this first subdivision may be deleted below,
  // before the new one is made.
  const TCoursub *first = FCoursubs.front();
  TCoursub::TSeedInfo seed;
  seed.Course = this;
  seed.Ext = SubExt;
  seed.Importance = first->FImportance;
  seed.GH12有权 = first->FGH12Array_有权;
  seed.LPE = first->FLPE;
  if (!Subdivided()) {
    // The plan items leave the void subdivision before it goes; they stay without one
    // until the user picks a named subdivision.
    for (TElem *e : std::vector<TElem *>(FCoursubs.front()->FElems)) e->MNT_CoursubClear();
    // The exception table stores subdivision objects, so the entry has to leave it before the
    // object is deleted. The subject has no subdivision at all until the next statement makes the
    // named one.
    FRG统设不排例外表->Remove例外对象(FCoursubs.front());
    delete FCoursubs.front();
  }
  auto *cs = new TCoursub(seed);
  TTeacherGroup::CreateOfGKCoursub(QString(), cs);
  return cs;
}

void TCourse::MNT_SolidSubDel(TCoursub *Coursub) {
  if (Coursub->FCourse != this) ZoRaise(u"TCourse.MNT_SolidSubDel"_s);
  TTeacherGroup *group = Coursub->TeacherGroup();  // raises for the void subdivision
  RequireSceneClosed(u"TCourse.MNT_SolidSubDel"_s);
  for (TElem *e : std::vector<TElem *>(Coursub->FElems)) e->MNT_CoursubClear();
  // Whether this is the last one, and the values its replacement inherits, must be recorded before
  // the deletion destroys the source.
  const bool last = FCoursubs.size() == 1;
  TCoursub::TSeedInfo seed;
  if (last) {
    seed.Course = this;
    seed.Importance = Coursub->FImportance;
    seed.GH12有权 = Coursub->FGH12Array_有权;
    seed.LPE = Coursub->FLPE;
  }
  delete group;
  FRG统设不排例外表->Remove例外对象(Coursub);
  delete Coursub;
  // With others remaining, the plan items of the deleted one stay without a subdivision. Deleting
  // the only one continues below and puts the subject back in its undivided state.
  if (!FCoursubs.empty()) return;
  // A void subdivision stands for the whole subject again, with every plan item in it.
  auto *whole = new TCoursub(seed);
  for (TElem *e : std::vector<TElem *>(FElems)) e->MNT_CoursubSetup(whole);
}

bool TCourse::MNT_单时班数上限G() { return GateTrioG(FRG单时班数上限); }
bool TCourse::MNT_单时班数上限Set(int Int2) { return GateTrioSet(FRG单时班数上限, Int2); }
bool TCourse::MNT_单时班数上限YR(TYR yr) { return GateTrioYR(FRG单时班数上限, yr); }

void TCourse::MNT_统设不排DHSet(int d, int h, EType Value) {
  if (FRG统设不排表->GetDH(d, h) == Value) ZoRaise(u"TCourse.MNT_统设不排DHSet"_s);
  FRG统设不排表->DHSet(d, h, Value);
}

void TCourse::MNT_统设不排DH例外Add(int d, int h, TCoursub *Obj) {
  const auto objs = FRG统设不排例外表->GetDHVAsArray(d, h);
  // A subdivision can be an exception at a cell only once: adding one already there raises, and
  // the matching Remove raises for one that is absent. Both sides are compared as TObjectRef, the
  // type the table holds.
  if (std::find(objs.begin(), objs.end(), static_cast<TObjectRef>(Obj)) != objs.end())
    ZoRaise(u"TCourse.MNT_统设不排DH例外Add"_s);
  FRG统设不排例外表->DHAddObj(d, h, Obj);
}

void TCourse::MNT_统设不排DH例外Remove(int d, int h, TCoursub *Obj) {
  const auto objs = FRG统设不排例外表->GetDHVAsArray(d, h);
  if (std::find(objs.begin(), objs.end(), static_cast<TObjectRef>(Obj)) == objs.end())
    ZoRaise(u"TCourse.MNT_统设不排DH例外Remove"_s);
  FRG统设不排例外表->DHRemoveObj(d, h, Obj);
}

void TCourse::MNT_前节排斥科目Add(TCourse *Another) {
  if (F前节排斥科目s.Contains(Another)) ZoRaise(u"TCourse.MNT_前节排斥科目Add"_s);
  // The new pair is not stored here because it enters itself in the subjects' maps. Deleting it,
  // as Remove does, is likewise enough to take it out again.
  new T前后节互斥科目对(T前后节互斥科目对::TSeedInfo::Create(Another, this));
}

void TCourse::MNT_前节排斥科目Remove(TCourse *Another) {
  T前后节互斥科目对 *pair = nullptr;
  if (!F前节排斥科目s.TryGetValue(Another, pair)) ZoRaise(u"TCourse.MNT_前节排斥科目Remove"_s);
  delete pair;
}

void TCourse::MNT_MoveForward() { MoveInList(EntityTask(u"TCourse.MNT_MoveForward"_s).FCourses, this, -1); }
void TCourse::MNT_MoveBackward() { MoveInList(EntityTask(u"TCourse.MNT_MoveBackward"_s).FCourses, this, +1); }

// Each of the three colour edits hands over FHLC together with MarkedCourses, because the two must
// change as one.
void TCourse::HLCInstall(TColor cl) {
  HLCInstallOn(this, FHLC, EntityTask(u"TCourse.HLCInstall"_s).FHLC.MarkedCourses, cl, u"TCourse.HLCInstall"_s);
}
void TCourse::HLCSet(TColor cl) {
  HLCSetOn(this, FHLC, EntityTask(u"TCourse.HLCSet"_s).FHLC.MarkedCourses, cl, u"TCourse.HLCSet"_s);
}
void TCourse::HLCClear() {
  HLCClearOn(this, FHLC, EntityTask(u"TCourse.HLCClear"_s).FHLC.MarkedCourses, u"TCourse.HLCClear"_s);
}

// ---- document and wizard ----

void TCourse::CreateItemsFromJosn(const ordered_json &joArray) {
  if (!joArray.is_array()) TJosnRead::Refuse(KCourseRead, u"Courses"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"Courses"_s, [](const ordered_json &jo) {
    const TSeedInfo s = TSeedInfo::Create(jo);
    // Refused here so that the error names the repeated subject; the constructor would only raise
    // with its routine name. Duplicates within the same array are caught too, as each subject is
    // registered before the next is read.
    if (GInst->FNames_Course.contains(s.name)) RefuseReadNameTaken(KCourseRead, s.name);
    auto *c = new TCourse(s);
    TJosnRead::TextTo(jo, u"RG统设不排"_s, KCourseRead, [c](const QString &fns) {
      if (!fns.isEmpty()) c->FRG统设不排表->ReadFromFNS(fns);
    });
  });
}

// Runs over the same array as CreateItemsFromJosn but after it, since GetItem must find each
// subject. The subdivisions that the exceptions refer to have to exist by then as well. An empty
// text leaves the table as constructed.
void TCourse::LoadsFromJosn_统设不排例外(const ordered_json &joArray) {
  const QString routine = u"TCourse.LoadsFromJosn_统设不排例外"_s;
  if (!joArray.is_array()) TJosnRead::Refuse(routine, u"Courses"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"Courses"_s, [&](const ordered_json &jo) {
    TCourse *c = TJosnRead::TextTo(jo, u"Name"_s, routine, [](const QString &n) { return GetItem(n); });
    TJosnRead::TextTo(jo, u"RG统设不排例外"_s, routine, [c](const QString &fns) {
      if (!fns.isEmpty()) c->FRG统设不排例外表->ReadFromFNS(fns);
    });
  });
}

// Subjects are written in list order and appended in array order when read, so an order set with
// the move edits survives saving. Member names must match those in TSeedInfo::Create and the two
// loaders above.
ordered_json TCourse::WriteItemsToJosnArray() {
  TInst &t = EntityTask(u"TCourse.WriteItemsToJosnArray"_s);
  ordered_json ja = ordered_json::array();
  for (const TCourse *c : t.FCourses) {
    ordered_json jo = ordered_json::object();
    jo["Name"] = U8(c->FName);
    jo["KJMSpecified"] = U8(c->FKJMSpecified);
    jo["SimplestName"] = U8(c->FSimplestName);
    jo["DG文"] = U8(c->FKexArray_DG[TKex::文].ToFNS());
    jo["DG理"] = U8(c->FKexArray_DG[TKex::理].ToFNS());
    jo["DG体"] = U8(c->FKexArray_DG[TKex::体].ToFNS());
    jo["DG趣"] = U8(c->FKexArray_DG[TKex::趣].ToFNS());
    if (c->FHLC != 0) jo["HLC"] = c->FHLC;
    jo["RG单时班数上限"] = U8(c->FRG单时班数上限.ToFNS(CourseGateRule()));
    jo["RG统设不排"] = U8(c->FRG统设不排表->SaveToFNS());
    jo["RG统设不排例外"] = U8(c->FRG统设不排例外表->SaveToFNS());
    ja.push_back(std::move(jo));
  }
  return ja;
}

void TCourse::CreateItemsNTK() {
  EntityTask(u"TCourse.CreateItemsNTK"_s);
  const int n = TNTKO::Current().Courses().Count();
  for (int i = 0; i < n; ++i) new TCourse(TSeedInfo::Create(i));
}

void TCourse::Loads统设不排表NTK() {
  // Must follow CreateItemsNTK, because sheets are matched to existing subjects by name. A subject
  // without a sheet keeps its table unchanged, and a sheet without a subject is ignored.
  const TNTK科目指定时间不排课 &sheets = TNTKO::Current().科目指定时间不排课();
  for (TCourse *c : EntityTask(u"TCourse.Loads统设不排表NTK"_s).FCourses)
    if (const TNTK科目指定时间不排课Subiao *sheet = sheets.Find(c->FName))
      c->FRG统设不排表->LoadFromDAHArrayGYR(sheet->DAHArray_GYR);
}
