// The "Bans" items of the task document, the seeds from a document item and from the
// new-task wizard, and the section hooks.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "common/json_text.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/level_grid_ext.h"
#include "engine/grids/prearr_grid.h"
#include "model/ban.h"
#include "model/document_sections.h"
#include "model/grade.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// The two passes over the "Bans" array refuse under different names, so a message tells whether
// creating the classes or reading their grids failed.
const QString KBanRead = u"TBan.CreateItemsFromJosn"_s;
const QString KBanReadLater = u"TBan.LoadsFromJosn_个设预排个设不排"_s;

// The writer and the second pass both build the key here, so they cannot drift apart; level 2, for
// instance, is stored under "RG不排节连个设2".
QString RunBlockKey(int l) { return u"RG不排节连个设"_s + QString::number(l); }

void CheckBanArray(const ordered_json &ja, const QString &routine) {
  if (!ja.is_array()) TJosnRead::Refuse(routine, u"Bans"_s, u"不是数组"_s);
}

// Shared by the document and the wizard seeds; routine decides under whose name a bad class name
// is refused.
void CheckBanName(const QString &name, const QString &routine) {
  QString why;
  if (!TBan::UISCheck_Name(name, why)) RefuseReadName(routine, name, why);
}

}  // namespace

// The name is read and checked first because later messages are prefixed with it. An empty grade,
// campus or head teacher text leaves that pointer null. The grades, campuses and teachers must
// already be in the task, since they are looked up by name here.
TBan::TSeedInfo TBan::TSeedInfo::Create(const ordered_json &jo) {
  if (!jo.is_object()) TJosnRead::Refuse(KBanRead, u"Bans"_s, u"的元素不是对象"_s);
  TSeedInfo s;
  s.name = TJosnRead::Text(jo, u"Name"_s, KBanRead);
  CheckBanName(s.name, KBanRead);
  // Puts the class in front of the field name: a bad colour of class "A1" is reported as "A1.HLC".
  const QString where = s.name + u"."_s;
  s.KJMSpecified = TJosnRead::Text(jo, u"KJMSpecified"_s, KBanRead, where);
  s.Importance = TJosnRead::TextTo(jo, u"Importance"_s, KBanRead, [](const QString &t) { return DGType::FNSTo(t); });
  const QString grade = TJosnRead::Text(jo, u"Grade"_s, KBanRead, where);
  if (!grade.isEmpty()) s.Grade = TJosnRead::Value(u"Grade"_s, grade, [&] { return TGrade::GetItem(grade); });
  const QString xiao = TJosnRead::Text(jo, u"Xiao"_s, KBanRead, where);
  if (!xiao.isEmpty()) s.Xiao = TJosnRead::Value(u"Xiao"_s, xiao, [&] { return TXiao::GetItem(xiao); });
  const QString zhuren = TJosnRead::Text(jo, u"Zhuren"_s, KBanRead, where);
  if (!zhuren.isEmpty()) TTeacher::TryGetItem(zhuren, s.Zhuren);
  if (const ordered_json *c = TJosnRead::Member(jo, u"HLC"_s, KBanRead)) {
    if (!c->is_number_integer()) TJosnRead::Refuse(KBanRead, where + u"HLC"_s, u"不是整数"_s);
    const long long v = c->get<long long>();
    // Both the signed and the unsigned 32-bit notation of a colour are accepted. The cast through
    // uint32_t below maps them to the same bits, so -1 and 4294967295 both become FFFFFFFF.
    if (v < INT32_MIN || v > UINT32_MAX) TJosnRead::Refuse(KBanRead, where + u"HLC"_s, u"超出范围"_s);
    s.HLC = static_cast<TColor>(static_cast<uint32_t>(v));
  }
  return s;
}

// KJMSpecified and HLC keep their defaults, so a class from the wizard starts with KJMAuto() true
// and without a colour of its own. Empty grade, campus and head teacher names are skipped before
// the lookup and leave null pointers.
TBan::TSeedInfo TBan::TSeedInfo::Create(int NTKBanIndex) {
  const TNTKBan &item = *TNTKO::Current().Bans().Items(NTKBanIndex);
  CheckBanName(item.Name, u"TBan.CreateItemsNTK"_s);
  TSeedInfo s;
  s.name = item.Name;
  s.Importance = item.Priority;
  if (!item.Grade.isEmpty()) s.Grade = TGrade::GetItem(item.Grade);
  if (!item.Xiao.isEmpty()) s.Xiao = TXiao::GetItem(item.Xiao);
  if (!item.Zhuren.isEmpty()) s.Zhuren = TTeacher::GetItem(item.Zhuren);
  return s;
}

void TBan::CreateItemsFromJosn(const ordered_json &joArray) {
  CheckBanArray(joArray, KBanRead);
  TJosnRead::ForEachItem(joArray, u"Bans"_s, [](const ordered_json &jo) {
    const TSeedInfo s = TSeedInfo::Create(jo);
    // Tested before construction so that a taken name is refused as a reading error, not by the
    // constructor's own "TBan.Create". Class groups count too, because classes and groups share
    // one name space.
    if (GInst->FNames_Ban.contains(s.name) || GInst->FNames_BanX.contains(s.name)) RefuseReadNameTaken(KBanRead, s.name);
    // The pointer is not kept: the constructor registers the class in GInst, and FreeBans deletes
    // it from there.
    new TBan(s);
  });
}

// Finds the classes again by name, so the first pass must have created them. It fills the grids
// the class already owns and creates no class itself.
void TBan::LoadsFromJosn_个设预排个设不排(const ordered_json &joArray) {
  CheckBanArray(joArray, KBanReadLater);
  TJosnRead::ForEachItem(joArray, u"Bans"_s, [](const ordered_json &jo) {
    TBan *b = TJosnRead::TextTo(jo, u"Name"_s, KBanReadLater, [](const QString &n) { return GetItem(n); });
    const QString where = b->FName + u"."_s;
    TJosnRead::GridText(jo, u"RG个设预排"_s, KBanReadLater, where, *b->FRG个设预排表);
    TJosnRead::GridText(jo, u"RG个设不排"_s, KBanReadLater, where, *b->FRG个设不排表);
    for (int l = 1; l <= 4; ++l) {
      const ordered_json *o = TJosnRead::Member(jo, RunBlockKey(l), KBanReadLater);
      // An absent level is normal, since the writer leaves out empty run-block grids; that grid
      // then stays as it was.
      if (!o) continue;
      if (!o->is_object()) TJosnRead::Refuse(KBanReadLater, where + RunBlockKey(l), u"不是对象"_s);
      TJosnRead::Value(RunBlockKey(l), TJosnRead::Quote(*o), [&] { b->FRG指定时间不排节连个设[l]->ReadFromJosn(*o); });
    }
  });
}

// Items follow the order of FBans. What is written here must stay readable by both passes: the
// plain fields by TSeedInfo::Create, the grids by LoadsFromJosn_个设预排个设不排.
ordered_json TBan::WriteItemsToJosnArray() {
  const TInst &inst = EntityTask(u"TBan.WriteItemsToJosnArray"_s);
  ordered_json ja = ordered_json::array();
  for (const TBan *b : inst.FBans) {
    ordered_json jo = ordered_json::object();
    jo["Name"] = U8(b->FName);
    jo["KJMSpecified"] = U8(b->FKJMSpecified);
    jo["Importance"] = U8(b->FImportance.ToFNS());
    // A missing grade, campus or head teacher is written as empty text, which the reader turns
    // back into a null pointer.
    jo["Grade"] = b->FGrade ? U8(b->FGrade->FName) : std::string();
    jo["Xiao"] = b->FXiao ? U8(b->FXiao->FName) : std::string();
    jo["Zhuren"] = b->FZhuren ? U8(b->FZhuren->FName) : std::string();
    // Zero means no colour and is also the seed's default, so leaving the key out loses nothing.
    if (b->FHLC != 0) jo["HLC"] = b->FHLC;
    jo["RG个设预排"] = U8(b->FRG个设预排表->SaveToFNS());
    jo["RG个设不排"] = U8(b->FRG个设不排表->SaveToFNS());
    for (int l = 1; l <= 4; ++l) {
      const TRG日节警戒表Ext &g = *b->FRG指定时间不排节连个设[l];
      if (!g.CheckNotEmpty()) continue;
      ordered_json o = ordered_json::object();
      g.SaveToJosn(o);
      jo[U8(RunBlockKey(l))] = std::move(o);
    }
    ja.push_back(std::move(jo));
  }
  return ja;
}

void TBan::CreateItemsNTK() {
  EntityTask(u"TBan.CreateItemsNTK"_s);
  const int n = TNTKO::Current().Bans().Count();
  // The seed looks up grade, campus and head teacher by name, so the wizard's grades, campuses and
  // teachers must be created before the classes.
  for (int i = 0; i < n; ++i) new TBan(TSeedInfo::Create(i));
}

// Runs over the classes already in the task, so CreateItemsNTK comes first. Sheets are matched by
// class name; a class without a sheet keeps its grid unchanged.
void TBan::Loads个设不排表NTK() {
  const TNTK班级指定时间不排课 &sheets = TNTKO::Current().班级指定时间不排课();
  for (TBan *b : EntityTask(u"TBan.Loads个设不排表NTK"_s).FBans)
    if (const TNTK班级指定时间不排课Subiao *sheet = sheets.Find(b->FName))
      b->FRG个设不排表->LoadFromDAHArrayGYR(sheet->DAHArray_GYR);
}

void FreeBans() {
  if (!GInst) return;
  // The walk uses a copy, so it stays valid while the destructors take their classes out of
  // GInst->FBans.
  const std::vector<TBan *> all = GInst->FBans;
  for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
}

// Read creates the classes and ReadLater fills their grids, which is why they are separate hooks.
// A null section is skipped by both, while another value that is not an array is refused.
void RegisterDocSectionBans() {
  TDocSectionHooks h;
  h.Write = [](ordered_json &value) { value = TBan::WriteItemsToJosnArray(); };
  h.Read = [](const ordered_json &value) {
    if (!value.is_null()) TBan::CreateItemsFromJosn(value);
  };
  h.ReadLater = [](const ordered_json &value) {
    if (!value.is_null()) TBan::LoadsFromJosn_个设预排个设不排(value);
  };
  h.Free = &FreeBans;
  RegisterDocSection(TDocSection::Bans, std::move(h));
}
