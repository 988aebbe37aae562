/*
 * Keeps the class requirements that carry a number lll from 1 to 4 besides their classes,
 * subjects, lesson kind, time map and gate. Construction validates the seed, installs the object
 * in its classes and then lists it in the task's FBistls; destruction reverses this. Edits and
 * hooks pass through the TClassDistEdits template shared with TBist, which reaches the class lists
 * through the traits below. Unlike TBist there are no inner ones, so the document section reads
 * and writes the whole list. Constructing one needs a current task and calendar.
 */
#include "engine/distributions/bistl.h"
#include "engine/distributions/class_dist_edits.h"

#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "common/zo_fault.h"
#include "engine/distributions/dist_document.h"
#include "engine/distributions/dist_install.h"
#include "engine/rules/rules_class.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/document_sections.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

template <>
struct TDistTraits<TBistl> {
  using Ent = TBan;
  using About = TBan::TCourseAbout;
  static std::vector<TBistl *> &EntList(TBan *e) { return e->FBistls; }
  static TDArray<THArray<std::vector<TBistl *>>> &EntGrid(TBan *e) { return e->FDAHArray_Bistls; }
  static std::vector<TBistl *> &PairList(About *a) { return a->Bistls; }
  static TDArray<THArray<std::vector<TBistl *>>> &PairGrid(About *a) { return a->DAHArray_Bistls; }
  // Both hooks are empty because a subject record has no single slot for these requirements, only
  // the list and grid above.
  static void OnPairInstalled(TBistl *, About *) {}
  static void OnPairUninstalled(TBistl *, About *) {}
};

using BistlOps = dist::Ops<TBistl>;

namespace {
const QString KBistlSection = u"Bistls"_s;
}  // namespace

// ---- seeds

TBistl::TSeedInfo TBistl::TSeedInfo::Create(LLLType lll, const std::vector<TBan *> &Bans,
                                            bool CourseLtd, const std::vector<TCourse *> &Courses,
                                            QType Q, const TTimapDH &TimapDH, const TRuleGate &RG) {
  TSeedInfo s;
  s.lll = lll;
  s.Bans = Bans;
  s.CourseLtd = CourseLtd;
  s.Courses = Courses;
  s.Q = Q;
  s.TimapDH = TimapDH;
  s.RG = RG;
  return s;
}

// Starts with no classes, no subject limit and an empty map. The number lll is passed on
// unchecked; the constructor is what rejects a bad one.
TBistl::TSeedInfo TBistl::TSeedInfo::CreateCustom(LLLType lll) {
  return Create(lll, {}, false, {}, QType::正, TTimapDH::CreateNoAll(), TRuleGate::CreateGreen());
}

// ---- life

TBistl::TBistl(const TSeedInfo &SeedInfo) {
  const QString routine = u"TBistl.Create"_s;
  TInst &inst = EntityTask(routine);
  const TCalen &cal = CurrentCalen(routine);
  // Only 1 to 4 are accepted, so 0 or 5 raises here, before any class list has been touched.
  if (SeedInfo.lll < 1 || SeedInfo.lll > 4) ZoRaise(routine);
  distdoc::RequireDistinct(SeedInfo.Bans, routine);
  // Subjects are checked only under a limit, because an unlimited seed's list is dropped below.
  if (SeedInfo.CourseLtd) distdoc::RequireDistinct(SeedInfo.Courses, routine);
  if (SeedInfo.TimapDH.DNUM != cal.NUM_D() || SeedInfo.TimapDH.HNUM != cal.NUM_H())
    ZoRaise(routine);
  Flll = SeedInfo.lll;
  FBans = SeedInfo.Bans;
  FCourseLtd = SeedInfo.CourseLtd;
  if (FCourseLtd) FCourses = SeedInfo.Courses;
  FQ = SeedInfo.Q;
  // The requirement gets its own copy of the map, so toggling its cells later does not alter the
  // seed's.
  FTimapDH = TTimapDH::CreateOfCopy(SeedInfo.TimapDH);
  FRG = SeedInfo.RG;
  Classify();
  // Installing comes after all fields are set and before the object joins the task list. The
  // destructor walks the same FBans to purge, so a class must stay in that list as long as it may
  // hold this pointer.
  for (TBan *b : FBans) BistlOps::InstallIfConcerned(this, b);
  inst.FBistls.push_back(this);
}

TBistl::~TBistl() {
  // Tolerates a task that no longer exists; the purge of the classes runs either way.
  if (GInst) dist::RemoveEvery(GInst->FBistls, this);
  for (TBan *b : FBans) BistlOps::Purge(this, b);
}

// Stores a value computed from the map, which must be recomputed whenever the map changes.
void TBistl::Classify() { FTimapDHTYP = CurrentCalen(u"TBistl.Classify"_s).CheckTimapDH_TYP(FTimapDH); }

// An unlimited requirement answers true for any subject; a limited one looks the pointer up in its
// list.
bool TBistl::CheckCourseCovered(const TCourse *Course) const {
  return !FCourseLtd || dist::Contains(FCourses, Course);
}

int TBistl::Index() const { return GInst ? IndexInList(GInst->FBistls, this) : -1; }

// ---- edits

TBistl *TBistl::MNT_New(LLLType lll) { return new TBistl(TSeedInfo::CreateCustom(lll)); }

// The destructor does the unlisting, so callers must drop their pointer and need no other
// clean-up.
void TBistl::MNT_Del(TBistl *Bistl) { delete Bistl; }

void TBistl::MNT_BanAdd(TBan *Ban) {
  TClassDistEdits<TBistl>::BanAdd(*this, Ban, u"TBistl.MNT_BanAdd"_s);
}

void TBistl::MNT_BanRemove(TBan *Ban) {
  TClassDistEdits<TBistl>::BanRemove(*this, Ban, u"TBistl.MNT_BanRemove"_s);
}

void TBistl::MNT_CourseAdd(TCourse *Course) {
  TClassDistEdits<TBistl>::CourseAdd(*this, Course, u"TBistl.MNT_CourseAdd"_s);
}

void TBistl::MNT_CourseRemove(TCourse *Course) {
  TClassDistEdits<TBistl>::CourseRemove(*this, Course, u"TBistl.MNT_CourseRemove"_s);
}

void TBistl::MNT_CourseLtdOffToOn() {
  TClassDistEdits<TBistl>::CourseLtdOffToOn(*this, u"TBistl.MNT_CourseLtdOffToOn"_s);
}

void TBistl::MNT_CourseLtdOnToOff() {
  TClassDistEdits<TBistl>::CourseLtdOnToOff(*this, u"TBistl.MNT_CourseLtdOnToOff"_s);
}

// Looks at the map and not at the requested kind: the user has to clear all chosen cells first,
// even when the kind would stay the same.
bool TBistl::MNTCheckBefore_QChange(QType, TError2 &err) const {
  if (FTimapDH.CheckedDHs.Count() > 0) {
    err.SetKeynote(u"改变目标课别前请清除原先所选时间范围!"_s);
    return false;
  }
  return true;
}

void TBistl::MNT_QChange(QType Value) {
  // Guards callers that skipped the check above; the kind stays unchanged when this raises.
  if (FTimapDH.CheckedDHs.Count() > 0) ZoRaise(u"TBistl.MNT_QChange"_s);
  FQ = Value;
}

void TBistl::MNT_RGChange(const TRuleGate &Value) {
  // Setting an equal gate counts as a caller's error and raises, so compare before calling.
  if (FRG.CheckSameToAnother(Value)) ZoRaise(u"TBistl.MNT_RGChange"_s);
  FRG = Value;
}

void TBistl::MNT_DHChange(TDH DH) {
  TClassDistEdits<TBistl>::DHChange(*this, DH, u"TBistl.MNT_DHChange"_s);
}

// ---- hooks

void TBistl::MNTDoBefore_BanDel(TBan *Ban) {
  // Same removal as MNT_BanRemove, under the hook's own fault name. It runs before the class is
  // deleted, while its lists can still be reached.
  TClassDistEdits<TBistl>::BanRemove(*this, Ban, u"TBistl.MNTDoBefore_BanDel"_s);
}

void TBistl::MNTDoBefore_CourseDel(TCourse *Course) {
  TClassDistEdits<TBistl>::CourseDel(*this, Course, u"TBistl.MNTDoBefore_CourseDel"_s);
}

void TBistl::MNTDoAfter_ElemNew(TElem *Elem) {
  TClassDistEdits<TBistl>::ElemNew(*this, Elem, u"TBistl.MNTDoAfter_ElemNew"_s);
}

void TBistl::MNTDoBefore_ElemDel(TElem *Elem) {
  TClassDistEdits<TBistl>::ElemDel(*this, Elem, u"TBistl.MNTDoBefore_ElemDel"_s);
}

// ---- document

void TBistl::CreateItemsRFJ(const ojson &joArray) {
  const QString routine = u"TBistl.CreateItemsRFJ"_s;
  if (!distdoc::CheckArray(joArray, KBistlSection, routine)) return;
  const QString where = KBistlSection + u"."_s;
  TJosnRead::ForEachItem(joArray, KBistlSection, [&](const ojson &jo) {
    // Looked up per item: an empty section must not need the rule installed.
    const TRule &rule = GateRule(GRU班级指定时间节连分布, routine);
    if (!jo.is_object()) TJosnRead::Refuse(routine, KBistlSection, u"含有不是对象的项"_s);
    TSeedInfo seed;
    const ojson *lll = TJosnRead::Member(jo, u"lll"_s, routine);
    // A missing member and a wrong type share one refusal with different texts. A value written as
    // 2.0 is a floating-point number in JSON parsing and is refused too.
    if (!lll || !lll->is_number_integer())
      TJosnRead::Refuse(routine, where + u"lll"_s, lll ? u"= "_s + TJosnRead::Quote(*lll) + u" 不是整数"_s : u"缺失"_s);
    // The range is tested on the wide integer, before the cast to LLLType, so a huge number is
    // refused instead of being narrowed into something that looks valid.
    const auto n = lll->get<long long>();
    if (n < 1 || n > 4) TJosnRead::Refuse(routine, where + u"lll"_s, u"= %1 超出范围（1 到 4）"_s.arg(n));
    seed.lll = static_cast<LLLType>(n);
    seed.Bans = distdoc::ReadBans(jo, routine, where);
    seed.CourseLtd = TJosnRead::Bool(jo, u"CourseLtd"_s, false, routine, where);
    // An item with CourseLtd false may carry any Courses; it is not read.
    if (seed.CourseLtd) seed.Courses = distdoc::ReadCourses(jo, routine, where);
    seed.Q = distdoc::ReadQ(jo, routine, where);
    seed.TimapDH = distdoc::ReadTimapDH(u"TimapDH"_s, TJosnRead::Text(jo, u"TimapDH"_s, routine, where));
    seed.RG = distdoc::ReadRG(jo, rule, routine, where);
    // Ownership passes to the task: the constructor appends the object to FBistls, and the Free
    // hook below deletes from there.
    new TBistl(seed);
  });
}

ojson TBistl::WriteItemsToJosnArray() {
  const QString routine = u"TBistl.WriteItemsToJosnArray"_s;
  ojson arr = ojson::array();
  // No task means an empty section, not a fault.
  if (GInst == nullptr) return arr;
  for (const TBistl *b : GInst->FBistls) {
    // Looked up per item: an empty section must not need the rule installed.
    const TRule &rule = GateRule(GRU班级指定时间节连分布, routine);
    ojson jo = ojson::object();
    jo["lll"] = b->Flll;
    jo["Bans"] = distdoc::JoinBanNames(b->FBans, routine).toStdString();
    jo["CourseLtd"] = b->FCourseLtd;
    // Courses is written even without a limit, as an empty text, so each item has the same
    // members.
    jo["Courses"] = b->FCourseLtd ? distdoc::JoinCourseNames(b->FCourses, routine).toStdString()
                                  : std::string();
    jo["Q"] = QTypeHelper::ToCHCHAR(b->FQ).toStdString();
    jo["TimapDH"] = b->FTimapDH.ToFNS().toStdString();
    jo["RG"] = b->FRG.ToFNS(rule).toStdString();
    arr.push_back(std::move(jo));
  }
  return arr;
}

// ---- document section

void RegisterDocSectionBistls() {
  TDocSectionHooks hooks;
  hooks.Write = [](ojson &value) { value = TBistl::WriteItemsToJosnArray(); };
  hooks.Read = [](const ojson &value) { TBistl::CreateItemsRFJ(value); };
  // Deletes from the back until the list is empty. This ends only because each destructor takes
  // its own object out of FBistls.
  hooks.Free = [] {
    if (GInst == nullptr) return;
    while (!GInst->FBistls.empty()) delete GInst->FBistls.back();
  };
  RegisterDocSection(TDocSection::Bistls, std::move(hooks));
}
