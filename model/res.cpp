/*
 * Builds, looks up, edits, reads and writes the rooms of the current task. A room enters the
 * task's ordered list and its name index in the constructor and leaves both in the destructor, so
 * the two must change together. Its week and day cells are made before that registration. Reading
 * turns each JSON object into a checked seed, constructs the room from it and then fills its table
 * of barred periods. The MNT_ methods edit a live room, and the MNTCheckBefore_ methods give the
 * user a reason before an edit that must not go ahead.
 */
#include "model/res.h"

#include <nlohmann/json.hpp>

#include "common/json_text.h"
#include "common/text_utils.h"
#include "engine/cells/res_cells.h"
#include "engine/grids/level_grid.h"
#include "engine/rules/rules_resource.h"
#include "model/calendar_products.h"
#include "model/entity_room.h"
#include "model/hour_cells.h"
#include "model/inst.h"
#include "model/task_document.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// Shared by reading and writing, so that the text of the capacity limit is parsed under the rule
// it was written with.
const TRule &ResGateRule() { return GateRule(GRU资源单时用量不超限, u"TRU资源单时用量不超限"_s); }

const QString KResRead = u"TRes.CreateItemsFromJosn"_s;
const QString KDuplicate = u"场地名称不得与其他场地重复！"_s;

}  // namespace

// Reads and checks the values before any room exists, so a refusal here has nothing to undo. The
// name comes first because the capacity limit is parsed with it.
TRes::TSeedInfo TRes::TSeedInfo::Create(const ordered_json &jo) {
  TSeedInfo s;
  s.Name = TJosnRead::Text(jo, u"Name"_s, KResRead);
  TError2 why;
  if (!UISCheck_Name(s.Name, why)) RefuseReadName(KResRead, s.Name, why.Keynote);
  s.KJMSpecified = TJosnRead::Text(jo, u"KJMSpecified"_s, KResRead);
  s.Importance = TJosnRead::TextTo(jo, u"Importance"_s, KResRead, [](const QString &t) { return DGType::FNSTo(t); });
  // A null result leaves the seed's colour at its default; the writer omits this member when the
  // colour is 0.
  if (const ordered_json *c = TJosnRead::Member(jo, u"HLC"_s, KResRead)) {
    if (!c->is_number_integer()) TJosnRead::Refuse(KResRead, u"HLC"_s, u"不是整数"_s);
    s.HLC = static_cast<TColor>(c->get<long long>());
  }
  s.RG容量上限 = TJosnRead::TextTo(jo, u"RG容量上限"_s, KResRead, [&](const QString &t) {
    return TRuleGate::FNSTo(ResGateRule(), t, s.Name);
  });
  return s;
}

// Needs a current task and a name not yet taken. The task's containers are touched after the cells
// and the table exist.
TRes::TRes(const TSeedInfo &seed) {
  TInst &t = EntityTask(u"TRes.Create"_s);
  if (t.FNames_Res.contains(seed.Name)) ZoRaise(u"TRes.Create"_s);
  // Built before registering, so that a failure leaves nothing registered.
  BuildCells();
  FRG不排表 = std::make_unique<TRG日节警戒表>();
  FName = seed.Name;
  t.FReses.push_back(this);
  t.FNames_Res.insert(FName, this);
  FKJMSpecified = seed.KJMSpecified;
  FImportance = seed.Importance;
  FHLC = seed.HLC;
  // The marked set holds rooms with a non-zero colour; the destructor tests the same condition to
  // take the room out again.
  if (FHLC != 0) t.FHLC.MarkedReses.AddOrSetValue(this, FHLC);
  FRG容量上限 = seed.RG容量上限;
}

TRes::~TRes() {
  if (GInst) {
    if (FHLC != 0) GInst->FHLC.MarkedReses.Remove(this);
    auto it = GInst->FNames_Res.find(FName);
    // The entry goes only if it points to this room, so a namesake's registration is left in
    // place.
    if (it != GInst->FNames_Res.end() && it.value() == this) GInst->FNames_Res.erase(it);
    RemoveFromList(GInst->FReses, this);
  }
  FreeCells();
}

// The new cells are not stored here: they enter the arrays themselves, which is why both arrays
// are sized first. With 2 weeks and 30 working periods this makes 60 week cells, then 30 day
// cells.
void TRes::BuildCells() {
  ConstructRellEleans(this);
  try {
    const TCalen &c = CurrentCalen(u"TRes.Create"_s);
    TCalShapeWDH::CreateArray<TResWDHour *>(FArrayWDHours);
    TCalShapeDH::CreateArray<TResDHour *>(FArrayDHours);
    // The day-period cells collect the week cells, so those come first.
    for (int w = 0; w < c.NUM_W(); ++w)
      for (const TDHour *dh : c.WorkDHours()) new TResWDHour(this, w, dh->Day->Index, dh->Hour->Index);
    for (const TDHour *dh : c.WorkDHours()) new TResDHour(this, dh->Day->Index, dh->Hour->Index);
  } catch (...) {
    // The destructor does not run for a constructor that throws, so a partial build is undone
    // here.
    FreeCells();
    throw;
  }
}

// Also serves a half-finished build: slots still null are harmless to delete. Day cells go before
// the week cells they collect, the reverse of building.
void TRes::FreeCells() noexcept {
  // Each cell clears its own slot: iterate over copies.
  const auto dcells = FArrayDHours;
  for (const auto &row : dcells)
    for (TResDHour *c : row) delete c;
  const auto wdcells = FArrayWDHours;
  for (const auto &days : wdcells)
    for (const auto &row : days)
      for (TResWDHour *c : row) delete c;
  FArrayDHours.clear();
  FArrayWDHours.clear();
  DestructRellEleans(this);
}

// Res may be null: TInst::CreateNTK calls it that way before the plan items are made.
void TRes::ConstructRellEleans(TRes *Res) {
  TInst &t = EntityTask(u"TRes.ConstructRellEleans"_s);
  hour_cells::Construct<TRes, TResHour, TResWHour>(Res, u"TRes.ConstructRellEleans"_s, t.FReses_HArray_Rell,
                                                   t.FReses_WAHArray_Rean, &TResHour::LinkWArray_Rean,
                                                   &TResWHour::LinkRell);
}

void TRes::DestructRellEleans(TRes *Res) noexcept {
  if (!GInst) return;
  hour_cells::Destruct<TRes, TResHour, TResWHour>(Res, GInst->FReses_HArray_Rell, GInst->FReses_WAHArray_Rean);
}

TRes *TRes::GetItem(const QString &vName) {
  return GetNamed(EntityTask(u"TRes.GetItem"_s).FNames_Res, vName, u"TRes.GetItem"_s);
}

// Leaves aItem unchanged when the name is unknown, so callers must look at the result first.
bool TRes::FindItem(const QString &ResName, TRes *&aItem) {
  const auto &names = EntityTask(u"TRes.FindItem"_s).FNames_Res;
  auto it = names.constFind(ResName);
  if (it == names.constEnd()) return false;
  aItem = it.value();
  return true;
}

// Keeps the order of the names, and a repeated name gives the same room twice.
std::vector<TRes *> TRes::ToItemArray(const QStringList &NameArray) {
  std::vector<TRes *> r;
  for (const QString &n : NameArray) r.push_back(GetItem(n));
  return r;
}

std::vector<TRes *> TRes::ToItemArray(const QString &SS, QChar Separator) {
  // Splitting an empty string would yield one empty name, which would then be looked up as a room.
  if (SS.isEmpty()) return {};
  return ToItemArray(SS.split(Separator));
}

QStringList TRes::ToNameArray(const std::vector<TRes *> &ItemArray) { return EntityNameList(ItemArray); }
QString TRes::ToNameSS(const std::vector<TRes *> &ItemArray, QChar Separator) {
  return EntityNameSS(ItemArray, Separator);
}
// Compares by identity, not by name.
bool TRes::ArrayContains(const std::vector<TRes *> &ary, const TRes *Res) { return IndexInList(ary, Res) >= 0; }
bool TRes::CheckInArray(const std::vector<TRes *> &ary) const { return ArrayContains(ary, this); }

bool TRes::UISCheck_Name(const QString &RewritedUIS, TError2 &err) {
  if (CheckEntityName(RewritedUIS, 1, 8, false) == TNameCheck::Ok) return true;
  err.SetKeynote(u"场地名称须为1至8个字母数字或1至4个汉字，且不得包含其他字符！"_s);
  return false;
}

// Checks the form of the name, then whether it is taken, then the space left in the document; err
// carries the first failure.
bool TRes::MNTCheckBefore_New(const QString &RewritedUIS, TError2 &err) {
  if (!UISCheck_Name(RewritedUIS, err)) return false;
  if (EntityTask(u"TRes.MNTCheckBefore_New"_s).FNames_Res.contains(RewritedUIS)) {
    err.SetKeynote(KDuplicate);
    return false;
  }
  return CheckEntityRoom(TDocSection::Reses, 1, err);
}

bool TRes::MNTCheckBefore_Rename(const QString &Name2, TError2 &err) const {
  if (!UISCheck_Name(Name2, err)) return false;
  TRes *other = nullptr;
  // Finding the room itself is no conflict, so keeping the present name passes.
  if (FindItem(Name2, other) && other != this) {
    err.SetKeynote(KDuplicate);
    return false;
  }
  return true;
}

// A new room starts with middle importance, a green capacity gate and no colour set here. A name
// already taken makes the constructor raise, so MNTCheckBefore_New comes first.
TRes *TRes::MNT_New(const QString &Name) {
  RequireEntityRoom(TDocSection::Reses, 1, u"TRes.MNT_New"_s);
  TSeedInfo seed;
  seed.Name = Name;
  seed.Importance.Set中();
  seed.RG容量上限 = TRuleGate::CreateGreen();
  return new TRes(seed);
}

// Plan items still listed in FElems block the deletion. MNT_Del does not test this again, so
// callers must ask here first.
bool TRes::MNTCheckBefore_Del(TRes *Res, TError2 &err) {
  if (!Res->FElems.empty()) {
    err.SetKeynote(u"该场地已制定有相关教学计划，当前不可以删除！"_s);
    return false;
  }
  return true;
}

void TRes::MNT_Del(TRes *Res) {
  if (Res->HLCChecked()) Res->HLCClear();
  delete Res;
}

int TRes::Index() const { return GInst ? IndexInList(GInst->FReses, this) : -1; }
// Without a specified text the value is derived from the name, and so follows a rename.
QString TRes::KJM() const { return FKJMSpecified.isEmpty() ? TextToKJM(FName) : FKJMSpecified; }

// Name2 must be free, as MNTCheckBefore_Rename establishes. The old key is removed while FName
// still holds it; the place in FReses does not change.
void TRes::MNT_Rename(const QString &Name2) {
  if (Name2 == FName) return;
  TInst &t = EntityTask(u"TRes.MNT_Rename"_s);
  t.FNames_Res.remove(FName);
  FName = Name2;
  t.FNames_Res.insert(FName, this);
}

void TRes::MNT_ReKJMSpecified(const QString &ValueAfter) {
  if (ValueAfter != FKJMSpecified) FKJMSpecified = ValueAfter;
}

// Setting the value it already has raises, as in MNT_不排DHSet, so callers pass real changes only;
// MNT_ReKJMSpecified accepts an equal value quietly.
void TRes::MNT_ImportanceChange(const DGType &dg2) {
  if (dg2.Value == FImportance.Value) ZoRaise(u"TRes.MNT_ImportanceChange"_s);
  FImportance = dg2;
}

void TRes::MNT_不排DHSet(int d, int h, EType Value) {
  if (FRG不排表->GetDH(d, h) == Value) ZoRaise(u"TRes.MNT_不排DHSet"_s);
  FRG不排表->DHSet(d, h, Value);
}

bool TRes::MNT_资源容量上限G() { return GateTrioG(FRG容量上限); }
bool TRes::MNT_资源容量上限Set(int Int2) { return GateTrioSet(FRG容量上限, Int2); }
bool TRes::MNT_资源容量上限YR(TYR yr) { return GateTrioYR(FRG容量上限, yr); }

// Moving changes the order in FReses, which is also the order of writing.
void TRes::MNT_MoveForward() { MoveInList(EntityTask(u"TRes.MNT_MoveForward"_s).FReses, this, -1); }
void TRes::MNT_MoveBackward() { MoveInList(EntityTask(u"TRes.MNT_MoveBackward"_s).FReses, this, +1); }

void TRes::HLCInstall(TColor cl) {
  HLCInstallOn(this, FHLC, EntityTask(u"TRes.HLCInstall"_s).FHLC.MarkedReses, cl, u"TRes.HLCInstall"_s);
}
void TRes::HLCSet(TColor cl) {
  HLCSetOn(this, FHLC, EntityTask(u"TRes.HLCSet"_s).FHLC.MarkedReses, cl, u"TRes.HLCSet"_s);
}
void TRes::HLCClear() {
  HLCClearOn(this, FHLC, EntityTask(u"TRes.HLCClear"_s).FHLC.MarkedReses, u"TRes.HLCClear"_s);
}

void TRes::AddElem(TElem *Elem) { FElems.push_back(Elem); }
void TRes::RemoveElem(TElem *Elem) { RemoveFromList(FElems, Elem); }

void TRes::CreateItemsFromJosn(const ordered_json &joArray) {
  if (!joArray.is_array()) TJosnRead::Refuse(KResRead, u"Reses"_s, u"不是数组"_s);
  TJosnRead::ForEachItem(joArray, u"Reses"_s, [](const ordered_json &jo) {
    const TSeedInfo s = TSeedInfo::Create(jo);
    // Tested before construction so that a repeated name is refused as a reading error naming the
    // room, not by the constructor's bare raise.
    if (GInst->FNames_Res.contains(s.Name)) RefuseReadNameTaken(KResRead, s.Name);
    auto *r = new TRes(s);
    // Applied last because the table is created by the constructor; an empty text leaves it as
    // created.
    TJosnRead::TextTo(jo, u"RG不排"_s, KResRead, [r](const QString &fns) {
      if (!fns.isEmpty()) r->FRG不排表->ReadFromFNS(fns);
    });
  });
}

// Writes the rooms in list order, and reading appends them in turn, so the order survives saving
// and opening.
ordered_json TRes::WriteItemsToJosnArray() {
  ordered_json ja = ordered_json::array();
  for (const TRes *r : EntityTask(u"TRes.WriteItemsToJosnArray"_s).FReses) {
    ordered_json jo = ordered_json::object();
    jo["Name"] = U8(r->FName);
    jo["KJMSpecified"] = U8(r->FKJMSpecified);
    jo["Importance"] = U8(r->FImportance.ToFNS());
    if (r->FHLC != 0) jo["HLC"] = r->FHLC;
    jo["RG容量上限"] = U8(r->FRG容量上限.ToFNS(ResGateRule()));
    jo["RG不排"] = U8(r->FRG不排表->SaveToFNS());
    ja.push_back(std::move(jo));
  }
  return ja;
}
