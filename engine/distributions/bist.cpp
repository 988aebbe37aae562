/*
 * Builds, edits, saves and frees the lesson-count requirements that classes carry. The constructor
 * checks a seed, copies it, installs the object in its classes and appends it to the task's
 * FBists; the destructor undoes both. The traits at the top tell the shared install code which
 * lists and grids of a class and of its subject records to use. User edits and cascade hooks go
 * through TClassDistEdits, each passing its own fault name. Document reading ends in the same
 * constructor, while writing walks FBists and keeps the custom ones. A current task and calendar
 * must exist before anything is constructed.
 */
#include "engine/distributions/bist.h"
#include "engine/distributions/class_dist_edits.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "common/zo_fault.h"
#include "engine/distributions/dist_document.h"
#include "engine/distributions/dist_install.h"
#include "engine/rules/rules_course.h"
#include "model/ban.h"
#include "model/calendar.h"
#include "model/coursub.h"
#include "model/document_sections.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using ojson = nlohmann::ordered_json;

template <>
struct TDistTraits<TBist> {
  using Ent = TBan;
  using About = TBan::TCourseAbout;
  static std::vector<TBist *> &EntList(TBan *e) { return e->FBists; }
  static TDArray<THArray<std::vector<TBist *>>> &EntGrid(TBan *e) { return e->FDAHArray_Bists; }
  static std::vector<TBist *> &PairList(About *a) { return a->Bists; }
  static TDArray<THArray<std::vector<TBist *>>> &PairGrid(About *a) { return a->DAHArray_Bists; }

  // An inner requirement takes the slot of its lesson kind and range. The slot follows
  // the kind rather than the map's classification, so that two ranges with equal maps
  // never share a slot.
  static TBist **Slot(TBist *t, About *a) {
    // Null tells both hooks below that there is no slot to keep: custom requirements live in the
    // lists and grids alone.
    if (t->IsCustom() || (t->FQ != QType::正 && t->FQ != QType::补)) return nullptr;
    // Custom kinds have already returned, so whatever is not InnerGH1 is InnerGH2. For example, a
    // 补 requirement of kind InnerGH2 lands in slot [补][2].
    const int gh = t->FBistKind == TBistKind::BistKindInnerGH1 ? 1 : 2;
    return &a->CVArray_GH12Array_Bist[t->FQ][gh];
  }
  static void OnPairInstalled(TBist *t, About *a) {
    if (TBist **s = Slot(t, a)) *s = t;
  }
  static void OnPairUninstalled(TBist *t, About *a) {
    // The slot is cleared only while it still points at this requirement; if another one has since
    // taken it, that newer entry stays.
    if (TBist **s = Slot(t, a); s && *s == t) *s = nullptr;
  }
};

using BistOps = dist::Ops<TBist>;

namespace {

const QString KBistSection = u"BistsCustom"_s;

// Picks the calendar's key for a lesson kind and range. Anything but 正 falls through to 补 and
// anything but 1 to GH2, so the caller has to check both arguments first, as CreateAsInnerGH does.
TTimapDHTYP TypicalKey(QType CV, int gh12) {
  if (CV == QType::正) return gh12 == 1 ? TTimapDHTYP::timapdhtyp正GH1 : TTimapDHTYP::timapdhtyp正GH2;
  return gh12 == 1 ? TTimapDHTYP::timapdhtyp补GH1 : TTimapDHTYP::timapdhtyp补GH2;
}

}  // namespace

// ---- seeds

TBist::TSeedInfo TBist::TSeedInfo::Create(const std::vector<TBan *> &Bans, bool CourseLtd,
                                          const std::vector<TCourse *> &Courses, QType Q,
                                          const TTimapDH &TimapDH, const TRuleGate &RG,
                                          TBistKind BistKind) {
  TSeedInfo s;
  s.Bans = Bans;
  s.CourseLtd = CourseLtd;
  s.Courses = Courses;
  s.Q = Q;
  s.TimapDH = TimapDH;
  s.RG = RG;
  s.BistKind = BistKind;
  return s;
}

TBist::TSeedInfo TBist::TSeedInfo::CreateCustom() {
  return Create({}, false, {}, QType::正, TTimapDH::CreateNoAll(), TRuleGate::CreateGreen(),
                TBistKind::BistKindCustom);
}

// ---- life

TBist::TBist(const TSeedInfo &SeedInfo) {
  const QString routine = u"TBist.Create"_s;
  TInst &inst = EntityTask(routine);
  const TCalen &cal = CurrentCalen(routine);
  // All checks come before the first install. A constructor that throws gets no destructor call,
  // so pointers already placed in class lists would be left dangling.
  distdoc::RequireDistinct(SeedInfo.Bans, routine);
  if (SeedInfo.CourseLtd) distdoc::RequireDistinct(SeedInfo.Courses, routine);
  // The map is addressed by day and period, so its size must match in both directions: a 5 by 8
  // map on a 6 by 8 calendar raises.
  if (SeedInfo.TimapDH.DNUM != cal.NUM_D() || SeedInfo.TimapDH.HNUM != cal.NUM_H())
    ZoRaise(routine);
  FBans = SeedInfo.Bans;
  FCourseLtd = SeedInfo.CourseLtd;
  if (FCourseLtd) FCourses = SeedInfo.Courses;
  FQ = SeedInfo.Q;
  FTimapDH = TTimapDH::CreateOfCopy(SeedInfo.TimapDH);
  FRG = SeedInfo.RG;
  // Kind and FQ must be set before the install loop, because the slot for an inner requirement is
  // chosen from them.
  FBistKind = SeedInfo.BistKind;
  Classify();
  for (TBan *b : FBans) BistOps::InstallIfConcerned(this, b);
  inst.FBists.push_back(this);
}

TBist::~TBist() {
  // The task may already be gone when a requirement is destroyed; then only the classes are
  // purged.
  if (GInst) dist::RemoveEvery(GInst->FBists, this);
  for (TBan *b : FBans) BistOps::Purge(this, b);
}

// The type is derived from the map and stored, so it goes stale if the map changes without another
// call.
void TBist::Classify() { FTimapDHTYP = CurrentCalen(u"TBist.Classify"_s).CheckTimapDH_TYP(FTimapDH); }

// Without a limit every subject is covered and the argument is not looked at; with a limit and an
// empty list, none is.
bool TBist::CheckCourseCovered(const TCourse *Course) const {
  return !FCourseLtd || dist::Contains(FCourses, Course);
}

int TBist::Index() const { return GInst ? IndexInList(GInst->FBists, this) : -1; }

// ---- edits

TBist *TBist::MNT_Custom_New() { return new TBist(TSeedInfo::CreateCustom()); }

// Deleting is enough, since the destructor takes the object out of the task list and its classes.
void TBist::MNT_Custom_Del(TBist *Bist) { delete Bist; }

// The edit itself is shared with TBistl; the text passed along makes a fault carry this method's
// name.
void TBist::MNT_Custom_BanAdd(TBan *Ban) {
  TClassDistEdits<TBist>::BanAdd(*this, Ban, u"TBist.MNT_Custom_BanAdd"_s);
}

void TBist::MNT_Custom_BanRemove(TBan *Ban) {
  TClassDistEdits<TBist>::BanRemove(*this, Ban, u"TBist.MNT_Custom_BanRemove"_s);
}

void TBist::MNT_Custom_CourseAdd(TCourse *Course) {
  TClassDistEdits<TBist>::CourseAdd(*this, Course, u"TBist.MNT_Custom_CourseAdd"_s);
}

void TBist::MNT_Custom_CourseRemove(TCourse *Course) {
  TClassDistEdits<TBist>::CourseRemove(*this, Course, u"TBist.MNT_Custom_CourseRemove"_s);
}

void TBist::MNT_Custom_CourseLtdOffToOn() {
  TClassDistEdits<TBist>::CourseLtdOffToOn(*this, u"TBist.MNT_Custom_CourseLtdOffToOn"_s);
}

void TBist::MNT_Custom_CourseLtdOnToOff() {
  TClassDistEdits<TBist>::CourseLtdOnToOff(*this, u"TBist.MNT_Custom_CourseLtdOnToOff"_s);
}

// The new kind is ignored, so one chosen cell is enough to refuse even a change to the present
// kind.
bool TBist::MNTCheckBefore_Custom_QChange(QType, TError2 &err) const {
  if (FTimapDH.CheckedDHs.Count() > 0) {
    err.SetKeynote(u"改变目标课别前请清除原先所选时间范围!"_s);
    return false;
  }
  return true;
}

// Repeats the test of MNTCheckBefore_Custom_QChange but raises, so callers ask that one first.
// Plain assignment suffices for the slots, as custom requirements hold none.
void TBist::MNT_Custom_QChange(QType Value) {
  if (FTimapDH.CheckedDHs.Count() > 0) ZoRaise(u"TBist.MNT_Custom_QChange"_s);
  FQ = Value;
}

void TBist::MNT_Custom_RGChange(const TRuleGate &Value) {
  if (FRG.CheckSameToAnother(Value)) ZoRaise(u"TBist.MNT_Custom_RGChange"_s);
  FRG = Value;
}

void TBist::MNT_Custom_DHChange(TDH DH) {
  TClassDistEdits<TBist>::DHChange(*this, DH, u"TBist.MNT_Custom_DHChange"_s);
}

// ---- hooks

void TBist::MNTDoBefore_BanDel(TBan *Ban) {
  // Deleting a class takes the same path as removing it by hand; only the fault name differs.
  TClassDistEdits<TBist>::BanRemove(*this, Ban, u"TBist.MNTDoBefore_BanDel"_s);
}

void TBist::MNTDoBefore_CourseDel(TCourse *Course) {
  TClassDistEdits<TBist>::CourseDel(*this, Course, u"TBist.MNTDoBefore_CourseDel"_s);
}

void TBist::MNTDoAfter_ElemNew(TElem *Elem) {
  TClassDistEdits<TBist>::ElemNew(*this, Elem, u"TBist.MNTDoAfter_ElemNew"_s);
}

void TBist::MNTDoBefore_ElemDel(TElem *Elem) {
  TClassDistEdits<TBist>::ElemDel(*this, Elem, u"TBist.MNTDoBefore_ElemDel"_s);
}

// ---- document

void TBist::CreateItemsCustomRFJ(const ojson &joArray) {
  const QString routine = u"TBist.CreateItemsCustomRFJ"_s;
  if (!distdoc::CheckArray(joArray, KBistSection, routine)) return;
  const QString where = KBistSection + u"."_s;
  TJosnRead::ForEachItem(joArray, KBistSection, [&](const ojson &jo) {
    // Looked up per item: an empty section must not need the rule installed.
    const TRule &rule = GateRule(GRU课素时区分布, routine);
    if (!jo.is_object()) TJosnRead::Refuse(routine, KBistSection, u"含有不是对象的项"_s);
    TSeedInfo seed;
    seed.Bans = distdoc::ReadBans(jo, routine, where);
    seed.CourseLtd = TJosnRead::Bool(jo, u"CourseLtd"_s, false, routine, where);
    // Subjects are read only under a limit; without one, whatever the item's Courses holds is
    // ignored.
    if (seed.CourseLtd) seed.Courses = distdoc::ReadCourses(jo, routine, where);
    seed.Q = distdoc::ReadQ(jo, routine, where);
    seed.TimapDH = distdoc::ReadTimapDH(u"TimapDH"_s, TJosnRead::Text(jo, u"TimapDH"_s, routine, where));
    seed.RG = distdoc::ReadRG(jo, rule, routine, where);
    // The kind is not stored in the document. Every item read is custom, which matches the writer
    // skipping all others.
    seed.BistKind = TBistKind::BistKindCustom;
    // The pointer is not kept here because the constructor appends the object to the task's
    // FBists, through which it is later found and freed.
    new TBist(seed);
  });
}

ojson TBist::WriteItemsCustomToJosnArray() {
  const QString routine = u"TBist.WriteItemsCustomToJosnArray"_s;
  ojson arr = ojson::array();
  // Without a task the section is written as an empty array instead of raising.
  if (GInst == nullptr) return arr;
  for (const TBist *b : GInst->FBists) {
    if (!b->IsCustom()) continue;
    // Looked up per item: an empty section must not need the rule installed.
    const TRule &rule = GateRule(GRU课素时区分布, routine);
    ojson jo = ojson::object();
    jo["Bans"] = distdoc::JoinBanNames(b->FBans, routine).toStdString();
    jo["CourseLtd"] = b->FCourseLtd;
    jo["Courses"] = b->FCourseLtd ? distdoc::JoinCourseNames(b->FCourses, routine).toStdString()
                                  : std::string();
    jo["Q"] = QTypeHelper::ToCHCHAR(b->FQ).toStdString();
    jo["TimapDH"] = b->FTimapDH.ToFNS().toStdString();
    jo["RG"] = b->FRG.ToFNS(rule).toStdString();
    arr.push_back(std::move(jo));
  }
  return arr;
}

// ---- inner requirements

TBist *TBist::CreateAsInnerGH(TBan *Ban, float NWant, int gh12, QType CV, TCourse *Course) {
  const QString routine = u"TBist.CreateAsInnerGH"_s;
  const TCalen &cal = CurrentCalen(routine);
  // Besides a wrong range or kind, a NaN or infinite wanted number is refused here, before it can
  // enter a gate.
  if (gh12 < 1 || gh12 > 2 || (CV != QType::正 && CV != QType::补) || !std::isfinite(NWant))
    ZoRaise(routine);
  TBan::TCourseAbout *about = nullptr;
  // The tests run left to right: TryGetValue fills about, and Elem is checked before FCoursub is
  // read through it. A subject without a plan item in this class therefore raises.
  if (Ban == nullptr || !Ban->FCourses_About.TryGetValue(Course, about) || !about->Elem ||
      !about->Elem->FCoursub)
    ZoRaise(routine);
  const auto typical = cal.TypicalTimapDHs().find(TypicalKey(CV, gh12));
  if (typical == cal.TypicalTimapDHs().end()) ZoRaise(routine);
  TRuleGate rg;
  rg.zidong = false;
  rg.Level = EType::Y;
  // The flag for this range decides the direction. With gh12 = 1 and NWant = 3, a set flag gives
  // "≥ 3" and a clear one "≤ 3".
  rg.Mode = about->Elem->FCoursub->FGH12Array_有权[gh12] ? QChar(u'≥') : QChar(u'≤');
  rg.NWant = NWant;
  rg.NAuto = true;
  // The seed is limited to one class and one subject, and its kind follows gh12, which later
  // selects the slot in the subject record.
  return new TBist(TSeedInfo::Create(
      {Ban}, true, {Course}, CV, TTimapDH::CreateOfCopy(typical->second), rg,
      gh12 == 1 ? TBistKind::BistKindInnerGH1 : TBistKind::BistKindInnerGH2));
}

// ---- document section

void RegisterDocSectionBistsCustom() {
  TDocSectionHooks hooks;
  hooks.Write = [](ojson &value) { value = TBist::WriteItemsCustomToJosnArray(); };
  hooks.Read = [](const ojson &value) { TBist::CreateItemsCustomRFJ(value); };
  // Frees inner requirements as well as custom ones. Each destructor removes its object from
  // FBists, so the loop shrinks the list until it is empty; walking it with an iterator would
  // break on that removal.
  hooks.Free = [] {
    if (GInst == nullptr) return;
    while (!GInst->FBists.empty()) delete GInst->FBists.back();
  };
  RegisterDocSection(TDocSection::BistsCustom, std::move(hooks));
}
