/*
 * Builds, edits, saves and destroys groups of classes and of teachers. A group either derives its
 * members and default name from something else, such as a grade, a subject or the whole task, or
 * keeps its own custom list and a name given to it. Constructors link a group to the task, the
 * shared name space and the object it derives from, and destructors undo those links. Document and
 * wizard loading both create groups through the CreateOfGK functions, so what a group refers to
 * must be loaded first. The MNT_ edits change existing groups and raise a fault when their
 * precondition fails.
 */
#include "model/groups.h"

#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "common/list_utils.h"
#include "common/json_text.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_exception_grid.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/coursub.h"
#include "model/entity_room.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// As with grades and campuses, the last argument decides about a leading digit: a class group name
// may have one, a teacher group name may not.
TNameCheck BanGroupNameRule(const QString &name) { return CheckEntityName(name, 1, 20, false); }
TNameCheck TeacherGroupNameRule(const QString &name) { return CheckEntityName(name, 1, 20, true); }

// The pre-arrangement and blocked-time grids a class or teacher group item holds.
template <class Group>
void ReadGroupGrids(const ordered_json &jo, const QString &routine, Group &g) {
  // Fills the grids of a group that is already constructed. The four keys are those both
  // WriteItemsToJosnArray methods write, so renaming one means changing reader and writers
  // together.
  TJosnRead::GridText(jo, u"RG组设预排"_s, routine, QString(), *g.FRG组设预排表);
  TJosnRead::GridText(jo, u"RG组设预排例外"_s, routine, QString(), *g.FRG组设预排例外表);
  TJosnRead::GridText(jo, u"RG组设不排"_s, routine, QString(), *g.FRG组设不排表);
  TJosnRead::GridText(jo, u"RG组设不排例外"_s, routine, QString(), *g.FRG组设不排例外表);
}

// Grid cells hold untyped references, so objects are compared by address. The const_cast serves
// only to form such a reference; the object is not changed.
template <class T>
bool Listed(const std::vector<TObjectRef> &objs, const T *obj) {
  return std::find(objs.begin(), objs.end(), static_cast<TObjectRef>(const_cast<T *>(obj))) != objs.end();
}

// Removes the group from a name map: under its key in the shared name space, which its
// renames keep equal, else found by identity (a derived group's name follows its object,
// so its key may be older than its name). The key first keeps freeing a task linear.
template <class G>
void RemoveNamed(QHash<QString, G *> &names, const G *g, const QString &key) {
  // The key alone does not decide: the entry found must also be this group. An empty or outdated
  // key falls through to the scan over the whole map.
  if (auto it = names.find(key); it != names.end() && it.value() == g) {
    names.erase(it);
    return;
  }
  for (auto it = names.begin(); it != names.end(); ++it)
    if (it.value() == g) {
      // Returns at once because erasing invalidates the iterator the loop would advance.
      names.erase(it);
      return;
    }
}

}  // namespace

// ==== TBanGroup ====

QString TBanGroup::CalcName(const QString &nameSpecified, TBGK gk, const void *obj) {
  // A specified name wins for every kind. Otherwise a group of grade "G7" is called "G7" and
  // follows the grade when it is renamed. A custom group without a name, or a derived one without
  // its object, leaves the switch and raises. Since obj is untyped, gk must match what it really
  // points to.
  if (!nameSpecified.isEmpty()) return nameSpecified;
  switch (gk) {
    case TBGK::bgkAll: return u"所有班级"_s;
    case TBGK::bgkXiao:
      if (obj) return static_cast<const TXiao *>(obj)->Name();
      break;
    case TBGK::bgkGrade:
      if (obj) return static_cast<const TGrade *>(obj)->Name();
      break;
    case TBGK::bgkCustom: break;
  }
  ZoRaise(u"TBanGroup.CalcName"_s);
}

TBanGroup::TBanGroup(const QString &_NameSpecified, TBGK _GK, void *_GKObj,
                     const std::vector<TBan *> &_CustomMembers) {
  TInst &t = EntityTask(u"TBanGroup.Create"_s);
  const QString name = CalcName(_NameSpecified, _GK, _GKObj);
  // The name must be free twice: among class groups, and in the name space that groups share with
  // single classes.
  if (t.FNames_BanGroup.contains(name) || !TBanX::CheckNameFree(name)) ZoRaise(u"TBanGroup.Create"_s);
  // CalcName has raised for a missing object only if no name was specified; this catches a named
  // group that lacks its campus or grade.
  if ((_GK == TBGK::bgkXiao || _GK == TBGK::bgkGrade) && !_GKObj) ZoRaise(u"TBanGroup.Create"_s);
  // The grids first: they are what can fail before anything is registered.
  FRG组设预排表 = std::make_unique<TRG预排表>(TDim::班);
  FRG组设预排例外表 = std::make_unique<TRG预排例外表>(TDim::班);
  FRG组设不排表 = std::make_unique<TRG日节警戒表>();
  FRG组设不排例外表 = std::make_unique<TRG日节警戒例外表>(TDim::班, QString(), this);
  for (int lll = 1; lll <= 4; ++lll) {
    FRG指定时间不排节连组设[lll] = std::make_unique<TRG日节警戒表Ext>();
    FRG指定时间不排节连组设例外[lll] = std::make_unique<TRG日节警戒例外表>(TDim::班, QString(), this);
  }
  FNameSpecified = _NameSpecified;
  FGroupKind = _GK;
  if (_GK == TBGK::bgkXiao) {
    FGKXiao = static_cast<TXiao *>(_GKObj);
    FGKXiao->FBanGroup = this;
  } else if (_GK == TBGK::bgkGrade) {
    FGKGrade = static_cast<TGrade *>(_GKObj);
    FGKGrade->FBanGroup = this;
  } else if (_GK == TBGK::bgkCustom) {
    FCustomMembers = _CustomMembers;
  }
  t.FBanGroups.push_back(this);
  t.FNames_BanGroup.insert(name, this);
  if (_GK == TBGK::bgkAll) t.FBanGroupGKAll = this;
  // Members() reads the kind and the object or list stored above, so this must come after them. It
  // reaches the classes that are members at this moment; later ones have to be linked where they
  // join.
  for (TBan *b : Members()) b->FBanGroups.push_back(this);
  // Takes the name in the shared name space last, after the check at the top found it free.
  FBanX = std::make_unique<TBanX>(this, name);
}

TBanGroup::~TBanGroup() {
  // The key is copied before FBanX is released, because RemoveNamed still needs it afterwards.
  const QString key = FBanX ? FBanX->Key() : QString();
  FBanX.reset();
  if (GInst) {
    // Members() follows the campus or grade pointer, so a derived group has to be destroyed before
    // the object it derives from. The same holds for the back pointers cleared at the end.
    for (TBan *b : Members()) RemoveFromList(b->FBanGroups, this);
    if (GInst->FBanGroupGKAll == this) GInst->FBanGroupGKAll = nullptr;
    RemoveNamed(GInst->FNames_BanGroup, this, key);
    RemoveFromList(GInst->FBanGroups, this);
  }
  // Grids are released after the group has left the task, each exception grid before the grid it
  // belongs to.
  for (int lll = 1; lll <= 4; ++lll) {
    FRG指定时间不排节连组设例外[lll].reset();
    FRG指定时间不排节连组设[lll].reset();
  }
  FRG组设不排例外表.reset();
  FRG组设不排表.reset();
  FRG组设预排例外表.reset();
  FRG组设预排表.reset();
  if (FGKXiao && FGKXiao->FBanGroup == this) FGKXiao->FBanGroup = nullptr;
  if (FGKGrade && FGKGrade->FBanGroup == this) FGKGrade->FBanGroup = nullptr;
}

// These four functions pair each kind with a typed object. The constructor takes a void pointer
// and cannot notice a mismatch, so new callers should come through here.
TBanGroup *TBanGroup::CreateOfGKAll(const QString &_NameSpecified) {
  return new TBanGroup(_NameSpecified, TBGK::bgkAll, nullptr, {});
}
TBanGroup *TBanGroup::CreateOfGKXiao(const QString &_NameSpecified, TXiao *_Xiao) {
  return new TBanGroup(_NameSpecified, TBGK::bgkXiao, _Xiao, {});
}
TBanGroup *TBanGroup::CreateOfGKGrade(const QString &_NameSpecified, TGrade *_Grade) {
  return new TBanGroup(_NameSpecified, TBGK::bgkGrade, _Grade, {});
}
TBanGroup *TBanGroup::CreateOfGKCustom(const QString &_NameSpecified, const std::vector<TBan *> &_CustomMembers) {
  return new TBanGroup(_NameSpecified, TBGK::bgkCustom, nullptr, _CustomMembers);
}

QString TBanGroup::Name() const {
  // For the all and custom kinds the grade pointer is passed too, but CalcName does not look at it
  // for them.
  const void *obj = FGroupKind == TBGK::bgkXiao ? static_cast<const void *>(FGKXiao) : FGKGrade;
  return CalcName(FNameSpecified, FGroupKind, obj);
}

// Returns a copy, so a caller may change the underlying lists while looping over the result.
// Without a task the all kind has no members.
std::vector<TBan *> TBanGroup::Members() const {
  switch (FGroupKind) {
    case TBGK::bgkAll: return GInst ? GInst->FBans : std::vector<TBan *>();
    case TBGK::bgkXiao: return FGKXiao->FBans;
    case TBGK::bgkGrade: return FGKGrade->FBans;
    case TBGK::bgkCustom: return FCustomMembers;
  }
  return {};
}

int TBanGroup::Index() const { return GInst ? IndexInList(GInst->FBanGroups, this) : -1; }

QString TBanGroup::CalcStringOfCustomMembers() const { return EntityNameSS(FCustomMembers, u','); }

bool TBanGroup::UISCheck_Name(const QString &RewritedUIS) {
  return BanGroupNameRule(RewritedUIS) == TNameCheck::Ok;
}

TBanGroup *TBanGroup::MNT_GKCustomNew(const QString &_NameSpecified) {
  // Room is checked before anything is created. The new group starts empty and is filled through
  // MNT_GKCustomAddMember; an empty or taken name raises in the constructor.
  RequireEntityRoom(TDocSection::BanGroups, 1, u"TBanGroup.MNT_GKCustomNew"_s);
  return CreateOfGKCustom(_NameSpecified, {});
}

void TBanGroup::MNT_GKCustomDel(TBanGroup *BanGroup) { delete BanGroup; }

// Membership is stored on both sides, in the group's list and in the class's FBanGroups, and the
// two must stay equal. A second add would duplicate both entries and count the class's subjects
// twice, hence the fault. Groups of other kinds are refused because their members come from
// elsewhere.
void TBanGroup::MNT_GKCustomAddMember(TBan *Ban) {
  if (FGroupKind != TBGK::bgkCustom || IndexInList(FCustomMembers, Ban) >= 0)
    ZoRaise(u"TBanGroup.MNT_GKCustomAddMembers"_s);
  FCustomMembers.push_back(Ban);
  Ban->FBanGroups.push_back(this);
  for (TCourse *c : Ban->FCourses_About.Keys()) IncCourse(c);
}

// Undoes the add and also drops the class from the group's exception grids, since an exception for
// a class outside the group would have nothing to apply to.
void TBanGroup::MNT_GKCustomRemoveMember(TBan *Ban) {
  if (FGroupKind != TBGK::bgkCustom || IndexInList(FCustomMembers, Ban) < 0)
    ZoRaise(u"TBanGroup.MNT_GKCustomRemoveMember"_s);
  for (TCourse *c : Ban->FCourses_About.Keys()) DecCourse(c);
  RemoveFromList(Ban->FBanGroups, this);
  RemoveFromList(FCustomMembers, Ban);
  DropExceptionsOf(Ban);
}

// Setting the value a cell already has raises, so callers must compare first. The two exception
// edits below are as strict: adding needs the class absent from the cell, removing needs it
// present.
void TBanGroup::MNT_组设不排DHSet(int d, int h, EType Value) {
  if (FRG组设不排表->GetDH(d, h) == Value) ZoRaise(u"TBanGroup.MNT_组设不排DHSet"_s);
  FRG组设不排表->DHSet(d, h, Value);
}

void TBanGroup::MNT_组设不排DH例外Add(int d, int h, TBan *Obj) {
  if (Listed(FRG组设不排例外表->GetDHVAsArray(d, h), Obj)) ZoRaise(u"TBanGroup.MNT_组设不排DH例外Add"_s);
  FRG组设不排例外表->DHAddObj(d, h, Obj);
}

void TBanGroup::MNT_组设不排DH例外Remove(int d, int h, TBan *Obj) {
  if (!Listed(FRG组设不排例外表->GetDHVAsArray(d, h), Obj)) ZoRaise(u"TBanGroup.MNT_组设不排DH例外Remove"_s);
  FRG组设不排例外表->DHRemoveObj(d, h, Obj);
}

// Covers every exception grid of the group: blocked times, pre-arrangements and one for each run
// length from 1 to 4. A new exception grid must be added here too, or classes that leave would
// stay in it.
void TBanGroup::DropExceptionsOf(TBan *Ban) {
  FRG组设不排例外表->Remove例外对象(Ban);
  FRG组设预排例外表->Remove例外对象(Ban);
  for (int l = 1; l <= 4; ++l) FRG指定时间不排节连组设例外[l]->Remove例外对象(Ban);
}

// FCourses counts, for each subject, how often it was brought in by member classes, so the group
// knows when the last one goes.
void TBanGroup::IncCourse(TCourse *Course) {
  if (int *n = FCourses.Find(Course)) ++*n;
  else FCourses.AddOrSetValue(Course, 1);
}

// With a count of 2, one call leaves 1 and returns; the next finds 1, clears the subject from the
// four run-length grids and removes it. A subject with no count is handled like the last one.
void TBanGroup::DecCourse(TCourse *Course) {
  int *n = FCourses.Find(Course);
  if (n && *n >= 2) {
    --*n;
    return;
  }
  for (int lll = 1; lll <= 4; ++lll) ForgetSpecifiedCourse(*FRG指定时间不排节连组设[lll], Course);
  FCourses.Remove(Course);
}

// ---- class group document and wizard ----

TBanGroup *TBanGroup::CreateFromJosn(const ordered_json &jo) {
  const QString routine = u"TBanGroup.CreateFromJosn"_s;
  const QString nameSpecified = TJosnRead::Text(jo, u"NameSpecified"_s, routine);
  // An empty name is accepted at this point because derived groups are saved without one.
  if (!nameSpecified.isEmpty()) CheckReadName(BanGroupNameRule(nameSpecified), nameSpecified, routine);
  const TBGK gk = TJosnRead::TextTo(jo, u"GroupKind"_s, routine, [](const QString &t) { return TBGKHelper::FNSTo(t); });
  const QString parm = TJosnRead::Text(jo, u"GKPARM"_s, routine);
  // What the kind's parameter names is looked up first, so that a refusal names it.
  TXiao *xiao = nullptr;
  TGrade *grade = nullptr;
  std::vector<TBan *> members;
  // GetItem is called without its create flag, so an unknown campus or grade is a refusal and not
  // a new entity. The wrapper is given the key and text so that a fault raised inside can be tied
  // to GKPARM.
  TJosnRead::Value(u"GKPARM"_s, parm, [&] {
    if (gk == TBGK::bgkXiao) xiao = TXiao::GetItem(parm);
    if (gk == TBGK::bgkGrade) grade = TGrade::GetItem(parm);
    if (gk == TBGK::bgkCustom) members = TBan::ToItemArray(parm, u',');
  });
  // The constructor refuses these as its caller's faults; the document is told why.
  if (gk == TBGK::bgkCustom && nameSpecified.isEmpty()) RefuseReadName(routine, nameSpecified, u"自定义的班级组须有名称"_s);
  const void *obj = gk == TBGK::bgkXiao ? static_cast<const void *>(xiao) : grade;
  // Works out the name just as the constructor will and repeats its two tests, so a clash is
  // reported as a taken name in the document. The two places must be kept in step.
  const QString name = CalcName(nameSpecified, gk, obj);
  if (GInst->FNames_BanGroup.contains(name) || !TBanX::CheckNameFree(name)) RefuseReadNameTaken(routine, name);
  TBanGroup *g = nullptr;
  switch (gk) {
    case TBGK::bgkAll: g = CreateOfGKAll(nameSpecified); break;
    case TBGK::bgkXiao: g = CreateOfGKXiao(nameSpecified, xiao); break;
    case TBGK::bgkGrade: g = CreateOfGKGrade(nameSpecified, grade); break;
    case TBGK::bgkCustom: g = CreateOfGKCustom(nameSpecified, members); break;
  }
  ReadGroupGrids(jo, routine, *g);
  for (int lll = 1; lll <= 4; ++lll) {
    const QString n = QString::number(lll);
    const QString extKey = u"RG不排节连组设"_s + n;
    // The writer leaves this key out when the grid is empty, so a missing member is normal and the
    // grid stays as constructed.
    if (const ordered_json *ext = TJosnRead::Member(jo, extKey, routine))
      TJosnRead::Value(extKey, TJosnRead::Quote(*ext), [&] { g->FRG指定时间不排节连组设[lll]->ReadFromJosn(*ext); });
    TJosnRead::GridText(jo, u"RG不排节连组设例外"_s + n, routine, QString(), *g->FRG指定时间不排节连组设例外[lll]);
  }
  return g;
}

void TBanGroup::CreateItemsFromJosn(const ordered_json &joArray) {
  if (!joArray.is_array()) TJosnRead::Refuse(u"TBanGroup.CreateItemsFromJosn"_s, u"BanGroups"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"BanGroups"_s, [](const ordered_json &jo) { CreateFromJosn(jo); });
}

ordered_json TBanGroup::WriteItemsToJosnArray() {
  ordered_json ja = ordered_json::array();
  for (const TBanGroup *g : EntityTask(u"TBanGroup.WriteItemsToJosnArray"_s).FBanGroups) {
    ordered_json jo = ordered_json::object();
    jo["NameSpecified"] = U8(g->FNameSpecified);
    jo["GroupKind"] = U8(TBGKHelper::ToFNS(g->FGroupKind));
    // Names stand for objects here, so the campus, grade or class names written must be the ones
    // the reader can look up. The all kind needs no parameter and gets no key.
    switch (g->FGroupKind) {
      case TBGK::bgkAll: break;
      case TBGK::bgkXiao: jo["GKPARM"] = U8(g->FGKXiao->Name()); break;
      case TBGK::bgkGrade: jo["GKPARM"] = U8(g->FGKGrade->Name()); break;
      case TBGK::bgkCustom: jo["GKPARM"] = U8(g->CalcStringOfCustomMembers()); break;
    }
    jo["RG组设预排"] = U8(g->FRG组设预排表->SaveToFNS());
    jo["RG组设预排例外"] = U8(g->FRG组设预排例外表->SaveToFNS());
    jo["RG组设不排"] = U8(g->FRG组设不排表->SaveToFNS());
    jo["RG组设不排例外"] = U8(g->FRG组设不排例外表->SaveToFNS());
    for (int lll = 1; lll <= 4; ++lll) {
      const std::string n = std::to_string(lll);
      // The test comes first because indexing jo with the key would already create a null member
      // for an empty grid.
      if (g->FRG指定时间不排节连组设[lll]->CheckNotEmpty())
        g->FRG指定时间不排节连组设[lll]->SaveToJosn(jo["RG不排节连组设" + n]);
      jo["RG不排节连组设例外" + n] = U8(g->FRG指定时间不排节连组设例外[lll]->SaveToFNS());
    }
    ja.push_back(std::move(jo));
  }
  return ja;
}

// Expects the wizard's grades, campuses and classes to exist. Derived groups get an empty name so
// that they take, and keep following, their object's name. Creation order becomes list order: all,
// grades, campuses, custom.
void TBanGroup::CreateItemsNTK() {
  const QString routine = u"TBanGroup.CreateItemsNTK"_s;
  EntityTask(routine);
  const TNTKO &m = TNTKO::Current();
  CreateOfGKAll(QString());
  for (const QString &g : m.Grades) CreateOfGKGrade(QString(), TGrade::GetItem(g));
  for (const QString &x : m.Xiaos) CreateOfGKXiao(QString(), TXiao::GetItem(x));
  for (const TNTKBanGroupCustom *c : m.BanGroupsCustom()) {
    CheckReadName(BanGroupNameRule(c->Name), c->Name, routine);
    CreateOfGKCustom(c->Name, TBan::ToItemArray(c->CustomMembers()));
  }
}

// Sheets are matched by the group's current name, so the groups must have been created first. A
// group without a sheet keeps its grid unchanged.
void TBanGroup::Loads组设不排表NTK() {
  const TNTK班级指定时间不排课 &sheets = TNTKO::Current().班级指定时间不排课();
  for (TBanGroup *g : EntityTask(u"TBanGroup.Loads组设不排表NTK"_s).FBanGroups)
    if (const TNTK班级指定时间不排课Subiao *sheet = sheets.Find(g->Name()))
      g->FRG组设不排表->LoadFromDAHArrayGYR(sheet->DAHArray_GYR);
}

// ==== TTeacherGroup ====

QString TTeacherGroup::CalcName(const QString &nameSpecified, TTGK gk, const void *obj) {
  // Works as for class groups, with two kinds that have fixed names. Those names are also taken in
  // the shared name space, so a custom group cannot reuse them while such a group exists.
  if (!nameSpecified.isEmpty()) return nameSpecified;
  switch (gk) {
    case TTGK::tgkAll: return u"所有教师"_s;
    case TTGK::tgkZhuren: return u"班主任"_s;
    case TTGK::tgkGrade:
      if (obj) return static_cast<const TGrade *>(obj)->Name();
      break;
    case TTGK::tgkCourse:
      if (obj) return static_cast<const TCourse *>(obj)->Name();
      break;
    case TTGK::tgkCoursub:
      if (obj) return static_cast<const TCoursub *>(obj)->Name();
      break;
    case TTGK::tgkCustom: break;
  }
  ZoRaise(u"TTeacherGroup.CalcName"_s);
}

TTeacherGroup::TTeacherGroup(const QString &_NameSpecified, TTGK _GK, void *_GKObj,
                             const std::vector<TTeacher *> &_CustomMembers) {
  TInst &t = EntityTask(u"TTeacherGroup.Create"_s);
  const QString name = CalcName(_NameSpecified, _GK, _GKObj);
  if (t.FNames_TeacherGroup.contains(name) || !TTeacherX::CheckNameFree(name))
    ZoRaise(u"TTeacherGroup.Create"_s);
  const bool derived = _GK == TTGK::tgkGrade || _GK == TTGK::tgkCourse || _GK == TTGK::tgkCoursub;
  if (derived && !_GKObj) ZoRaise(u"TTeacherGroup.Create"_s);
  // A void subdivision stands for a subject that is not subdivided; its teachers are grouped by
  // the subject itself.
  if (_GK == TTGK::tgkCoursub && static_cast<TCoursub *>(_GKObj)->IsVoid()) ZoRaise(u"TTeacherGroup.Create"_s);
  FRG组设预排表 = std::make_unique<TRG预排表>(TDim::师);
  FRG组设预排例外表 = std::make_unique<TRG预排例外表>(TDim::师);
  FRG组设不排表 = std::make_unique<TRG日节警戒表>();
  FRG组设不排例外表 = std::make_unique<TRG日节警戒例外表>(TDim::师, QString(), this);
  FNameSpecified = _NameSpecified;
  FGroupKind = _GK;
  t.FTeacherGroups.push_back(this);
  t.FNames_TeacherGroup.insert(name, this);
  switch (_GK) {
    case TTGK::tgkAll: t.FTeacherGroupGKAll = this; break;
    case TTGK::tgkZhuren: t.FTeacherGroupGKZhuren = this; break;
    case TTGK::tgkGrade:
      FGKGrade = static_cast<TGrade *>(_GKObj);
      FGKGrade->FTeacherGroup = this;
      break;
    case TTGK::tgkCourse:
      FGKCourse = static_cast<TCourse *>(_GKObj);
      FGKCourse->FTeacherGroup = this;
      break;
    case TTGK::tgkCoursub:
      FGKCoursub = static_cast<TCoursub *>(_GKObj);
      FGKCoursub->FTeacherGroup = this;
      break;
    case TTGK::tgkCustom: FCustomMembers = _CustomMembers; break;
  }
  // The members of the other kinds join and leave as the task's relations change.
  if (_GK == TTGK::tgkAll || _GK == TTGK::tgkCustom)
    for (TTeacher *te : Members()) te->FTeacherGroups.push_back(this);
  FTeacherX = std::make_unique<TTeacherX>(this, name);
}

// Grids and the shared name are released even without a task; everything after the GInst test
// needs one. Members() must be read before the switch clears the links, and the grade, subject or
// subdivision must still be alive.
TTeacherGroup::~TTeacherGroup() {
  FRG组设不排例外表.reset();
  FRG组设不排表.reset();
  FRG组设预排例外表.reset();
  FRG组设预排表.reset();
  const QString key = FTeacherX ? FTeacherX->Key() : QString();
  FTeacherX.reset();
  if (!GInst) return;
  for (TTeacher *te : Members()) RemoveFromList(te->FTeacherGroups, this);
  switch (FGroupKind) {
    case TTGK::tgkAll:
      if (GInst->FTeacherGroupGKAll == this) GInst->FTeacherGroupGKAll = nullptr;
      break;
    case TTGK::tgkZhuren:
      if (GInst->FTeacherGroupGKZhuren == this) GInst->FTeacherGroupGKZhuren = nullptr;
      break;
    case TTGK::tgkGrade:
      if (FGKGrade->FTeacherGroup == this) FGKGrade->FTeacherGroup = nullptr;
      break;
    case TTGK::tgkCourse:
      if (FGKCourse->FTeacherGroup == this) FGKCourse->FTeacherGroup = nullptr;
      break;
    case TTGK::tgkCoursub:
      if (FGKCoursub->FTeacherGroup == this) FGKCoursub->FTeacherGroup = nullptr;
      break;
    case TTGK::tgkCustom: break;
  }
  RemoveNamed(GInst->FNames_TeacherGroup, this, key);
  RemoveFromList(GInst->FTeacherGroups, this);
}

TTeacherGroup *TTeacherGroup::CreateOfGKAll(const QString &_NameSpecified) {
  return new TTeacherGroup(_NameSpecified, TTGK::tgkAll, nullptr, {});
}
TTeacherGroup *TTeacherGroup::CreateOfGKZhuren(const QString &_NameSpecified) {
  return new TTeacherGroup(_NameSpecified, TTGK::tgkZhuren, nullptr, {});
}
TTeacherGroup *TTeacherGroup::CreateOfGKGrade(const QString &_NameSpecified, TGrade *Grade) {
  return new TTeacherGroup(_NameSpecified, TTGK::tgkGrade, Grade, {});
}
TTeacherGroup *TTeacherGroup::CreateOfGKCourse(const QString &_NameSpecified, TCourse *Course) {
  return new TTeacherGroup(_NameSpecified, TTGK::tgkCourse, Course, {});
}
TTeacherGroup *TTeacherGroup::CreateOfGKCoursub(const QString &_NameSpecified, TCoursub *Coursub) {
  return new TTeacherGroup(_NameSpecified, TTGK::tgkCoursub, Coursub, {});
}
TTeacherGroup *TTeacherGroup::CreateOfGKCustom(const QString &_NameSpecified,
                                               const std::vector<TTeacher *> &_CustomMembers) {
  return new TTeacherGroup(_NameSpecified, TTGK::tgkCustom, nullptr, _CustomMembers);
}

QString TTeacherGroup::Name() const {
  // Stays null for the all, 班主任 and custom kinds, whose names do not depend on an object.
  const void *obj = nullptr;
  switch (FGroupKind) {
    case TTGK::tgkGrade: obj = FGKGrade; break;
    case TTGK::tgkCourse: obj = FGKCourse; break;
    case TTGK::tgkCoursub: obj = FGKCoursub; break;
    default: break;
  }
  return CalcName(FNameSpecified, FGroupKind, obj);
}

// A copy, like the class version. The derived kinds read the list kept by their grade, subject or
// subdivision, so they show its present state and not that at creation.
std::vector<TTeacher *> TTeacherGroup::Members() const {
  switch (FGroupKind) {
    case TTGK::tgkAll: return GInst ? GInst->FTeachers : std::vector<TTeacher *>();
    case TTGK::tgkZhuren: return GInst ? GInst->FZhurens : std::vector<TTeacher *>();
    case TTGK::tgkGrade: return FGKGrade->FTeachers;
    case TTGK::tgkCourse: return FGKCourse->FTeachers;
    case TTGK::tgkCoursub: return FGKCoursub->FTeachers;
    case TTGK::tgkCustom: return FCustomMembers;
  }
  return {};
}

int TTeacherGroup::Index() const { return GInst ? IndexInList(GInst->FTeacherGroups, this) : -1; }

QString TTeacherGroup::CalcStringOfCustomMembers() const { return EntityNameSS(FCustomMembers, u','); }

bool TTeacherGroup::UISCheck_Name(const QString &RewritedUIS) {
  return TeacherGroupNameRule(RewritedUIS) == TNameCheck::Ok;
}

TTeacherGroup *TTeacherGroup::MNT_GKCustomNew(const QString &_NameSpecified) {
  RequireEntityRoom(TDocSection::TeacherGroups, 1, u"TTeacherGroup.MNT_GKCustomNew"_s);
  return CreateOfGKCustom(_NameSpecified, {});
}

void TTeacherGroup::MNT_GKCustomDel(TTeacherGroup *TeacherGroup) { delete TeacherGroup; }

// Same both-sided rule as for class groups, without subject counts, which teacher groups do not
// keep here.
void TTeacherGroup::MNT_GKCustomAddMember(TTeacher *Teacher) {
  if (FGroupKind != TTGK::tgkCustom || IndexInList(FCustomMembers, Teacher) >= 0)
    ZoRaise(u"TTeacherGroup.MNT_GKCustomAddMembers"_s);
  FCustomMembers.push_back(Teacher);
  Teacher->FTeacherGroups.push_back(this);
}

void TTeacherGroup::MNT_GKCustomRemoveMember(TTeacher *Teacher) {
  if (FGroupKind != TTGK::tgkCustom || IndexInList(FCustomMembers, Teacher) < 0)
    ZoRaise(u"TTeacherGroup.MNT_GKCustomRemoveMember"_s);
  // The group's list is changed first; the teacher's side of the link is left to LeaveGroup,
  // whereas the class group edits it directly.
  RemoveFromList(FCustomMembers, Teacher);
  Teacher->LeaveGroup(this);
}

void TTeacherGroup::MNT_组设不排DHSet(int d, int h, EType Value) {
  if (FRG组设不排表->GetDH(d, h) == Value) ZoRaise(u"TTeacherGroup.MNT_组设不排DHSet"_s);
  FRG组设不排表->DHSet(d, h, Value);
}

void TTeacherGroup::MNT_组设不排DH例外Add(int d, int h, TTeacher *Obj) {
  if (Listed(FRG组设不排例外表->GetDHVAsArray(d, h), Obj)) ZoRaise(u"TTeacherGroup.MNT_组设不排DH例外Add"_s);
  FRG组设不排例外表->DHAddObj(d, h, Obj);
}

void TTeacherGroup::MNT_组设不排DH例外Remove(int d, int h, TTeacher *Obj) {
  if (!Listed(FRG组设不排例外表->GetDHVAsArray(d, h), Obj))
    ZoRaise(u"TTeacherGroup.MNT_组设不排DH例外Remove"_s);
  FRG组设不排例外表->DHRemoveObj(d, h, Obj);
}

// Teacher groups have no run-length grids, so two exception grids are all there is to clear.
void TTeacherGroup::DropExceptionsOf(TTeacher *Teacher) {
  FRG组设不排例外表->Remove例外对象(Teacher);
  FRG组设预排例外表->Remove例外对象(Teacher);
}

// While such an object lives, it is the place where leaves from groups are recorded instead of
// acted on. It remembers the holder before it, so scopes can nest, but they must end in reverse
// order, as local variables do.
TTeacherGroupLeavesHeld::TTeacherGroupLeavesHeld()
    : FOuter(EntityTask(u"TTeacherGroupLeavesHeld"_s).FTeacherGroupLeavesHeld) {
  GInst->FTeacherGroupLeavesHeld = this;
}

TTeacherGroupLeavesHeld::~TTeacherGroupLeavesHeld() {
  if (!GInst) return;
  GInst->FTeacherGroupLeavesHeld = FOuter;
  // What counts is the state at the end. A teacher who left a grade group and rejoined it within
  // the scope keeps the exceptions. One who is still out loses them now, or, inside an outer
  // scope, is passed on to it, since a rejoin may still follow there. Teachers and groups are held
  // by plain pointer and must outlive the scope.
  for (const auto &[teacher, group] : FLeft)
    if (!CheckObjectInArray(group, teacher->FTeacherGroups)) {
      if (FOuter) FOuter->Add(teacher, group);
      else group->DropExceptionsOf(teacher);
    }
}

// A teacher who leaves the same group several times is recorded once, so the exceptions are
// settled once.
void TTeacherGroupLeavesHeld::Add(TTeacher *Teacher, TTeacherGroup *Group) {
  for (const auto &left : FLeft)
    if (left.first == Teacher && left.second == Group) return;
  FLeft.emplace_back(Teacher, Group);
}

// ---- teacher group document and wizard ----

TTeacherGroup *TTeacherGroup::CreateFromJosn(const ordered_json &jo) {
  const QString routine = u"TTeacherGroup.CreateFromJosn"_s;
  const QString nameSpecified = TJosnRead::Text(jo, u"NameSpecified"_s, routine);
  if (!nameSpecified.isEmpty()) CheckReadName(TeacherGroupNameRule(nameSpecified), nameSpecified, routine);
  const TTGK gk = TJosnRead::TextTo(jo, u"GroupKind"_s, routine, [](const QString &t) { return TTGKHelper::FNSTo(t); });
  const QString parm = TJosnRead::Text(jo, u"GKPARM"_s, routine);
  // What the kind's parameter names is looked up first, so that a refusal names it.
  TGrade *grade = nullptr;
  TCourse *course = nullptr;
  TCoursub *coursub = nullptr;
  std::vector<TTeacher *> members;
  // As for class groups, looks up existing entities without creating them. One lookup at most
  // runs, the one for the group's kind, and the other pointers stay null.
  TJosnRead::Value(u"GKPARM"_s, parm, [&] {
    if (gk == TTGK::tgkGrade) grade = TGrade::GetItem(parm);
    if (gk == TTGK::tgkCourse) course = TCourse::GetItem(parm);
    if (gk == TTGK::tgkCoursub) coursub = TCoursub::GetItem(parm);
    if (gk == TTGK::tgkCustom) members = TTeacher::ToItemArray(parm, u',');
  });
  // The constructor refuses these as its caller's faults; the document is told why.
  if (gk == TTGK::tgkCustom && nameSpecified.isEmpty()) RefuseReadName(routine, nameSpecified, u"自定义的教师组须有名称"_s);
  // The constructor would raise for a void subdivision too, but without telling the user to group
  // by subject instead.
  if (coursub && coursub->IsVoid())
    TJosnRead::RefuseValue(u"GKPARM"_s, parm, u"科目“%1”不分型，应按科目分组"_s.arg(coursub->Course()->Name()));
  // At most one pointer is set. With none, obj is null, which the all, 班主任 and custom kinds
  // accept.
  const void *obj = grade ? static_cast<const void *>(grade) : course ? static_cast<const void *>(course) : coursub;
  const QString name = CalcName(nameSpecified, gk, obj);
  if (GInst->FNames_TeacherGroup.contains(name) || !TTeacherX::CheckNameFree(name)) RefuseReadNameTaken(routine, name);
  TTeacherGroup *g = nullptr;
  switch (gk) {
    case TTGK::tgkAll: g = CreateOfGKAll(nameSpecified); break;
    case TTGK::tgkZhuren: g = CreateOfGKZhuren(nameSpecified); break;
    case TTGK::tgkGrade: g = CreateOfGKGrade(nameSpecified, grade); break;
    case TTGK::tgkCourse: g = CreateOfGKCourse(nameSpecified, course); break;
    case TTGK::tgkCoursub: g = CreateOfGKCoursub(nameSpecified, coursub); break;
    case TTGK::tgkCustom: g = CreateOfGKCustom(nameSpecified, members); break;
  }
  ReadGroupGrids(jo, routine, *g);
  return g;
}

void TTeacherGroup::CreateItemsFromJosn(const ordered_json &joArray) {
  if (!joArray.is_array())
    TJosnRead::Refuse(u"TTeacherGroup.CreateItemsFromJosn"_s, u"TeacherGroups"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"TeacherGroups"_s, [](const ordered_json &jo) { CreateFromJosn(jo); });
}

ordered_json TTeacherGroup::WriteItemsToJosnArray() {
  ordered_json ja = ordered_json::array();
  for (const TTeacherGroup *g : EntityTask(u"TTeacherGroup.WriteItemsToJosnArray"_s).FTeacherGroups) {
    ordered_json jo = ordered_json::object();
    jo["NameSpecified"] = U8(g->FNameSpecified);
    jo["GroupKind"] = U8(TTGKHelper::ToFNS(g->FGroupKind));
    // The kinds without a parameter write no GKPARM; the others write the name that CreateFromJosn
    // looks up.
    switch (g->FGroupKind) {
      case TTGK::tgkAll:
      case TTGK::tgkZhuren: break;
      case TTGK::tgkGrade: jo["GKPARM"] = U8(g->FGKGrade->Name()); break;
      case TTGK::tgkCourse: jo["GKPARM"] = U8(g->FGKCourse->Name()); break;
      case TTGK::tgkCoursub: jo["GKPARM"] = U8(g->FGKCoursub->Name()); break;
      case TTGK::tgkCustom: jo["GKPARM"] = U8(g->CalcStringOfCustomMembers()); break;
    }
    jo["RG组设预排"] = U8(g->FRG组设预排表->SaveToFNS());
    jo["RG组设预排例外"] = U8(g->FRG组设预排例外表->SaveToFNS());
    jo["RG组设不排"] = U8(g->FRG组设不排表->SaveToFNS());
    jo["RG组设不排例外"] = U8(g->FRG组设不排例外表->SaveToFNS());
    ja.push_back(std::move(jo));
  }
  return ja;
}

void TTeacherGroup::CreateItemsNTK() {
  const QString routine = u"TTeacherGroup.CreateItemsNTK"_s;
  EntityTask(routine);
  const TNTKO &m = TNTKO::Current();
  CreateOfGKAll(QString());
  CreateOfGKZhuren(QString());
  for (const QString &g : m.Grades) CreateOfGKGrade(QString(), TGrade::GetItem(g));
  for (const TNTKCourse *c : m.Courses()) {
    TCourse *course = TCourse::GetItem(c->Name);
    CreateOfGKCourse(QString(), course);
    // A subject without subdivisions gets just its own group.
    if (!c->Subdivided()) continue;
    const std::vector<TCoursub *> subs = course->FCoursubs;
    // Stops at the shorter list: with 3 subdivisions in the wizard and 2 in the subject, the first
    // 2 are used and the index stays in range.
    const size_t k = std::min(c->Coursubs().size(), subs.size());
    for (size_t i = 0; i < k; ++i)
      if (!subs[i]->IsVoid()) CreateOfGKCoursub(QString(), subs[i]);
  }
  for (const TNTKTeacherGroupCustom *c : m.TeacherGroupsCustom()) {
    CheckReadName(TeacherGroupNameRule(c->Name), c->Name, routine);
    CreateOfGKCustom(c->Name, TTeacher::ToItemArray(c->CustomMembers()));
  }
}

// Like the class version, finds sheets by group name and leaves groups without one alone.
void TTeacherGroup::Loads组设不排表NTK() {
  const TNTK教师指定时间不排课 &sheets = TNTKO::Current().教师指定时间不排课();
  for (TTeacherGroup *g : EntityTask(u"TTeacherGroup.Loads组设不排表NTK"_s).FTeacherGroups)
    if (const TNTK教师指定时间不排课Subiao *sheet = sheets.Find(g->Name()))
      g->FRG组设不排表->LoadFromDAHArrayGYR(sheet->DAHArray_GYR);
}

// ==== who holds a name ====

namespace {

QString Quoted(const QString &name) { return u"“"_s + name + u"”"_s; }

QString TakenBy(const QString &name, const QString &holder) {
  return u"名称"_s + Quoted(name) + u"已被"_s + holder + u"使用。"_s;
}

}  // namespace

// Gives the sentence telling who holds a teacher-side name. Empty means the name is free or
// belongs to self, so renaming something to its present name is no clash.
QString TeacherXNameTaker(const QString &Name, const TTeacherX *self) {
  TTeacherX *x = nullptr;
  if (!TTeacherX::FindItem(Name, x) || x == self) return QString();
  if (const TTeacher *t = x->AsTeacher()) return TakenBy(Name, u"教师"_s + Quoted(t->Name()));
  const TTeacherGroup *g = x->AsTeacherGroup();
  QString holder = u"教师组"_s + Quoted(g->Name());
  // An unnamed group shows its object's name, so the message points to that object: if grade "G7"
  // has such a group, "G7" is reported as used by the teacher group of grade "G7". A specified
  // name is reported as the group's own.
  if (g->FNameSpecified.isEmpty()) {
    if (const TGrade *o = g->GKGrade()) holder = u"年级"_s + Quoted(o->Name()) + u"的教师组"_s;
    if (const TCourse *o = g->GKCourse()) holder = u"科目"_s + Quoted(o->Name()) + u"的教师组"_s;
    if (const TCoursub *o = g->GKCoursub()) holder = u"科目分型"_s + Quoted(o->Name()) + u"的教师组"_s;
  }
  return TakenBy(Name, holder);
}

// The class-side counterpart, with the same meaning of an empty result; here the holder is a class
// or a class group, and unnamed groups are traced to their grade or campus.
QString BanXNameTaker(const QString &Name, const TBanX *self) {
  TBanX *x = nullptr;
  if (!TBanX::FindItem(Name, x) || x == self) return QString();
  if (const TBan *b = x->AsBan()) return TakenBy(Name, u"班级"_s + Quoted(b->Name()));
  const TBanGroup *g = x->AsBanGroup();
  QString holder = u"班级组"_s + Quoted(g->Name());
  if (g->FNameSpecified.isEmpty()) {
    if (const TGrade *o = g->GKGrade()) holder = u"年级"_s + Quoted(o->Name()) + u"的班级组"_s;
    if (const TXiao *o = g->GKXiao()) holder = u"校区"_s + Quoted(o->Name()) + u"的班级组"_s;
  }
  return TakenBy(Name, holder);
}
