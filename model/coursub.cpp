/*
 * Keeps the subdivisions of a task's subjects, from creation by a saved task or the wizard model
 * to the grids used while a scene is open. Both sources are turned into a seed, and the
 * constructor checks it and enters the object in the lists and name tables of the task and of its
 * subject. The subjects must therefore exist before their subdivisions are created. Blocked times
 * come from the subject's grid, its exceptions and a named subdivision's own grid, and are merged
 * cell by cell when a scene opens.
 */
#include "model/coursub.h"

#include <QDebug>
#include <nlohmann/json.hpp>

#include "common/enum_helpers.h"
#include "common/json_text.h"
#include "common/name_checks.h"
#include "engine/grids/level_exception_grid.h"
#include "engine/grids/level_grid.h"
#include "model/calendar.h"
#include "model/calendar_products.h"
#include "model/course.h"
#include "model/elem.h"
#include "model/groups.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

const QString KCoursubRead = u"TCoursub.CreateItemsFromJosn"_s;

bool ReadBool(const ordered_json &jo, const char16_t *key) {
  return TJosnRead::Bool(jo, QString::fromUtf16(key), false, KCoursubRead);
}

// A named subdivision's extension keeps the character rule of the names it comes from
// (grade names, or numbers); its length is not limited beyond theirs.
void CheckExt(const QString &name, const QString &ext, const QString &routine) {
  // CheckNativeChars needs these two arguments, but their values are dropped: just its yes or no
  // counts here.
  TNativeCharKind first = TNativeCharKind::Ideograph;
  int weight = 0;
  if (ext.isEmpty()) RefuseReadName(routine, name, u"的分设名称不得为空"_s);
  if (!CheckNativeChars(ext, first, weight))
    RefuseReadName(routine, name, u"的分设名称不得包含中英文及数字之外的非法字符"_s);
}

}  // namespace

// With "数学" and "高一" this gives "数学-高一"; with an empty extension it gives "数学", so a void
// subdivision has the same full name as its subject.
QString TCoursub::MakeName(const QString &courseName, const QString &ext) {
  return ext.isEmpty() ? courseName : courseName + u'-' + ext;
}

TCoursub::TSeedInfo TCoursub::TSeedInfo::Create(const ordered_json &jo) {
  TSeedInfo s;
  const QString name = TJosnRead::Text(jo, u"Name"_s, KCoursubRead);
  // The first dash splits the name: "数学-高一" gives subject "数学" and extension "高一". Without a dash
  // the whole text is the subject and the subdivision is void.
  const qsizetype dash = name.indexOf(u'-');
  const QString courseName = dash < 0 ? name : name.left(dash);
  s.Ext = dash < 0 ? QString() : name.mid(dash + 1);
  // Tested on the dash, not on the extension, so that "数学-" is refused instead of passing for the
  // void subdivision "数学".
  if (dash >= 0) CheckExt(name, s.Ext, KCoursubRead);
  s.Course = TJosnRead::Value(u"Name"_s, name, [&] { return TCourse::GetItem(courseName); });
  s.Importance = TJosnRead::TextTo(jo, u"Importance"_s, KCoursubRead, [](const QString &t) { return DGType::FNSTo(t); });
  s.GH12有权[1] = ReadBool(jo, u"GH1");
  s.GH12有权[2] = ReadBool(jo, u"GH2");
  s.LPE = ReadBool(jo, u"LPE");
  return s;
}

TCoursub::TSeedInfo TCoursub::TSeedInfo::Create(int NTKCoursubIndex) {
  const TNTKCoursub &cs = *TNTKO::Current().Coursubs().Items(NTKCoursubIndex);
  // An empty extension is valid here and means the void subdivision; CheckExt would refuse it.
  if (!cs.Ext.isEmpty()) CheckExt(cs.Name(), cs.Ext, u"TCoursub.CreateItemsNTK"_s);
  TSeedInfo s;
  s.Course = TCourse::GetItem(cs.Course->Name);
  s.Ext = cs.Ext;
  s.Importance = cs.Importance();
  s.GH12有权 = cs.GH12许可();
  s.LPE = cs.LPE();
  return s;
}

TCoursub::TCoursub(const TSeedInfo &seed) {
  TInst &t = EntityTask(u"TCoursub.Create"_s);
  if (!seed.Course) ZoRaise(u"TCoursub.Create"_s);
  const QString name = MakeName(seed.Course->FName, seed.Ext);
  if (t.FNames_Coursub.contains(name) || seed.Course->FExts_Coursub.contains(seed.Ext))
    ZoRaise(u"TCoursub.Create"_s);
  // A void subdivision stands for the whole subject: it cannot share it with named ones.
  if (!seed.Course->FCoursubs.empty() && (seed.Ext.isEmpty() || seed.Course->FExts_Coursub.contains(QString())))
    ZoRaise(u"TCoursub.Create"_s);
  // All refusals lie above this point, so a refused seed leaves the task and the subject
  // unchanged.
  FCourse = seed.Course;
  FExt = seed.Ext;
  // Other methods test this pointer to tell whether there is an own grid, so it must stay null for
  // a void subdivision.
  if (!FExt.isEmpty()) FRG分设不排表 = std::make_unique<TRG日节警戒表>();
  FImportance = seed.Importance;
  FGH12Array_有权 = seed.GH12有权;
  FLPE = seed.LPE;
  t.FCoursubs.push_back(this);
  t.FNames_Coursub.insert(name, this);
  FCourse->FCoursubs.push_back(this);
  FCourse->FExts_Coursub.insert(FExt, this);
}

TCoursub::~TCoursub() {
  // Leaves the subject first, since that part needs no task; the name table and the task's list
  // are reached through GInst.
  if (FCourse) {
    FCourse->FExts_Coursub.remove(FExt);
    RemoveFromList(FCourse->FCoursubs, this);
  }
  if (!GInst) return;
  if (FCourse) {
    auto it = GInst->FNames_Coursub.find(Name());
    // The entry is erased only if it points to this object, so another subdivision registered
    // under the same name keeps its place.
    if (it != GInst->FNames_Coursub.end() && it.value() == this) GInst->FNames_Coursub.erase(it);
  }
  RemoveFromList(GInst->FCoursubs, this);
}

// When the name is unknown, aItem keeps the value the caller gave it.
bool TCoursub::FindItem(const QString &vName, TCoursub *&aItem) {
  const auto &names = EntityTask(u"TCoursub.FindItem"_s).FNames_Coursub;
  auto it = names.constFind(vName);
  if (it == names.constEnd()) return false;
  aItem = it.value();
  return true;
}

TCoursub *TCoursub::GetItem(const QString &vName) {
  return GetNamed(EntityTask(u"TCoursub.GetItem"_s).FNames_Coursub, vName, u"TCoursub.GetItem"_s);
}

int TCoursub::Index() const { return GInst ? IndexInList(GInst->FCoursubs, this) : -1; }
int TCoursub::IndexInCourse() const { return FCourse ? IndexInList(FCourse->FCoursubs, this) : -1; }
// Built on each call from the subject's present name, so it changes as soon as the subject's FName
// does, while the key in FNames_Coursub stays until it is moved.
QString TCoursub::Name() const { return MakeName(FCourse->FName, FExt); }

// The constructor leaves the group null, so a named subdivision returns null until a group is
// attached.
TTeacherGroup *TCoursub::TeacherGroup() const {
  if (IsVoid()) ZoRaise(u"TCoursub.GetTeacherGroup"_s);
  return FTeacherGroup;
}

void TCoursub::MNT_分设不排DHSet(int d, int h, EType Value) {
  if (!FRG分设不排表 || FRG分设不排表->GetDH(d, h) == Value) ZoRaise(u"TCoursub.MNT_分设不排DHSet"_s);
  FRG分设不排表->DHSet(d, h, Value);
}

EType TCoursub::Calc不排统分叠加(int d, int h) const {
  EType a = FCourse->RG统设不排表().GetDH(d, h);
  // An exemption lifts only the subject's level. If the subject blocks a cell and exempts this
  // subdivision, the level drops to G, but the subdivision's own level is still overlaid below.
  if (a != EType::G) {
    const auto objs = FCourse->RG统设不排例外表().GetDHVAsArray(d, h);
    if (std::find(objs.begin(), objs.end(), static_cast<TObjectRef>(const_cast<TCoursub *>(this))) != objs.end())
      a = EType::G;
  }
  if (!FRG分设不排表) return a;
  const EType own = FRG分设不排表->GetDH(d, h);
  return ETypeHelper::Overlay(a, own);
}

bool TCoursub::Check成员课项正课节数非零一致() const {
  // The checks before a scene opens refuse a subdivision without items first; alone, it
  // fails too rather than reading a missing item.
  if (FElems.empty()) return false;
  // The first item sets the measure: totals 4, 4, 4 pass, 4, 4, 3 fail, and 0, 0 fail because of
  // the zero.
  const int first = FElems.front()->F课节数[QType::正].Total;
  if (first == 0) return false;
  for (const TElem *e : FElems)
    if (e->F课节数[QType::正].Total != first) return false;
  return true;
}

void TCoursub::战阵开场() {
  // Filled apart and moved in at the end, so FRG不排表 never holds a half-built grid. It is a
  // snapshot: later changes to the source grids don't reach it until this runs again. Cells
  // outside working hours keep a new grid's initial level.
  auto grid = std::make_unique<TRG日节警戒表>();
  const TCalen &cal = CurrentCalen(u"TCoursub.战阵开场"_s);
  for (int d = 0; d < cal.NUM_D(); ++d)
    for (int h = 0; h < cal.NUM_H(); ++h)
      if (cal.ArrayDHours()[d][h]->Work()) grid->DHSet(d, h, Calc不排统分叠加(d, h));
  FRG不排表 = std::move(grid);
}

void TCoursub::战阵收场() { FRG不排表.reset(); }

void TCoursub::CreateItemsFromJosn(const ordered_json &joArray) {
  if (!joArray.is_array()) TJosnRead::Refuse(KCoursubRead, u"Coursubs"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"Coursubs"_s, [](const ordered_json &jo) {
    const TSeedInfo s = TSeedInfo::Create(jo);
    const QString name = MakeName(s.Course->FName, s.Ext);
    // The constructor refuses the same cases, but with just its routine name; checking here first
    // lets the message name the subdivision.
    if (GInst->FNames_Coursub.contains(name)) RefuseReadNameTaken(KCoursubRead, name);
    // A subject is whole (one subdivision without extension) or divided, never both.
    if (!s.Course->FCoursubs.empty() && (s.Ext.isEmpty() || s.Course->FExts_Coursub.contains(QString())))
      RefuseReadName(KCoursubRead, name,
                     u"与科目“%1”已有的分型冲突：一个科目或者不分型，或者每个分型都有名称"_s.arg(s.Course->FName));
    auto *cs = new TCoursub(s);
    const QString fns = TJosnRead::Text(jo, u"RG分设不排"_s, KCoursubRead);
    if (fns.isEmpty()) return;
    if (cs->FRG分设不排表) {
      TJosnRead::Value(u"RG分设不排"_s, fns, [&] { cs->FRG分设不排表->ReadFromFNS(fns); });
    } else {
      // The void subdivision has no grid of its own; its subject's grid holds its times.
      qWarning().noquote() << u"TCoursub.CreateItemsFromJosn: ignored \"RG分设不排\" of the void subdivision "_s
                                  + cs->Name();
    }
  });
}

ordered_json TCoursub::WriteItemsToJosnArray() {
  ordered_json ja = ordered_json::array();
  for (const TCoursub *cs : EntityTask(u"TCoursub.WriteItemsToJosnArray"_s).FCoursubs) {
    ordered_json jo = ordered_json::object();
    jo["Name"] = U8(cs->Name());
    jo["Importance"] = U8(cs->FImportance.ToFNS());
    // A void subdivision writes an empty text, which the reader takes as nothing to load.
    jo["RG分设不排"] = cs->FRG分设不排表 ? U8(cs->FRG分设不排表->SaveToFNS()) : std::string();
    jo["GH1"] = cs->FGH12Array_有权[1];
    jo["GH2"] = cs->FGH12Array_有权[2];
    jo["LPE"] = cs->FLPE;
    ja.push_back(std::move(jo));
  }
  return ja;
}

void TCoursub::CreateItemsNTK() {
  EntityTask(u"TCoursub.CreateItemsNTK"_s);
  const int n = TNTKO::Current().Coursubs().Count();
  // The pointer needn't be kept, because the constructor enters the object in the task's list.
  for (int i = 0; i < n; ++i) new TCoursub(TSeedInfo::Create(i));
}

// Runs after CreateItemsNTK, as it walks the subdivisions already registered. Void ones are
// skipped for lack of a grid, and one without a sheet keeps its grid as it is.
void TCoursub::Loads分设不排表NTK() {
  const TNTK科目指定时间不排课 &sheets = TNTKO::Current().科目指定时间不排课();
  for (TCoursub *cs : EntityTask(u"TCoursub.Loads分设不排表NTK"_s).FCoursubs) {
    if (cs->IsVoid()) continue;
    if (const TNTK科目指定时间不排课Subiao *sheet = sheets.Find(cs->Name()))
      cs->FRG分设不排表->LoadFromDAHArrayGYR(sheet->DAHArray_GYR);
  }
}
