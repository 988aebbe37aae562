// The "Teachers" items of the task document, the seeds from a document item and from the
// new-task wizard, and the section hooks.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/json_text.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "engine/grids/level_grid.h"
#include "engine/grids/prearr_grid.h"
#include "engine/rules/rules_teacher_day.h"
#include "engine/rules/rules_teacher_time.h"
#include "model/document_sections.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/teacher.h"
#include "setup/ntk_model.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

// The routine labels tell the reading passes apart: the same helpers refuse bad input under the
// label they are given, so a message names the pass that met it.
const QString KTeacherRead = u"TTeacher.CreateItemsFromJosn"_s;
const QString KTeacherReadLater = u"TTeacher.LoadsFromJosn_个设预排个设不排"_s;
const QString KWrite = u"TTeacher.WriteItemsToJosnArray"_s;

// Both directions of the gate conversion in this unit go through here, reading and writing alike,
// so a rule pointer is turned into a reference at the moment of use and under one label.
const TRule &R(const TRule *rule) { return GateRule(rule, u"TTeacher.RuleGate"_s); }

// A gate always written: its text is read whatever it is (missing reads as empty).
TRuleGate GateAlways(const ordered_json &jo, const QString &key, const TRule *rule, const QString &item) {
  // The teacher's name and a dot go in front of the key, so that a refusal can tell which
  // teacher's setting was bad. The text is converted even when empty, and what an empty text means
  // is then up to FNSTo.
  const QString fns = TJosnRead::Text(jo, key, KTeacherRead, item + u"."_s);
  return TJosnRead::Value(key, fns, [&] { return TRuleGate::FNSTo(R(rule), fns, item); });
}

// A gate that older documents lack: an empty or missing text is off.
TRuleGate GateIfPresent(const ordered_json &jo, const QString &key, const TRule *rule, const QString &item) {
  const QString fns = TJosnRead::Text(jo, key, KTeacherRead, item + u"."_s);
  // Returning here keeps an empty text away from FNSTo, which is the whole difference from
  // GateAlways.
  if (fns.isEmpty()) return TRuleGate::CreateGreen();
  return TJosnRead::Value(key, fns, [&] { return TRuleGate::FNSTo(R(rule), fns, item); });
}

// Both reading passes run this before iterating. The section hooks have already skipped a null
// value, so what is refused here is a section that is present but has another shape.
void CheckTeacherArray(const ordered_json &ja, const QString &routine) {
  if (!ja.is_array()) TJosnRead::Refuse(routine, u"Teachers"_s, u"不是数组"_s);
}

// Document and wizard seeds share this check, so both obey the same naming rule. The routine label
// is what tells their refusals apart.
void CheckTeacherName(const QString &name, const QString &routine) {
  QString why;
  if (!TTeacher::UISCheck_Name(name, why)) RefuseReadName(routine, name, why);
}

}  // namespace

// Reads one array element into a seed without creating a teacher. The name is read and checked
// first because each later field puts it into its messages. The two personal grids are not read
// here: LoadsFromJosn_个设预排个设不排 fills them once the teachers exist.
TTeacher::TSeedInfo TTeacher::TSeedInfo::Create(const ordered_json &jo) {
  if (!jo.is_object()) TJosnRead::Refuse(KTeacherRead, u"Teachers"_s, u"的元素不是对象"_s);
  TSeedInfo s;
  s.Name = TJosnRead::Text(jo, u"Name"_s, KTeacherRead);
  CheckTeacherName(s.Name, KTeacherRead);
  const QString &n = s.Name;
  s.KJMSpecified = TJosnRead::Text(jo, u"KJMSpecified"_s, KTeacherRead, n + u"."_s);
  s.Importance = TJosnRead::TextTo(jo, u"Importance"_s, KTeacherRead, [](const QString &t) { return DGType::FNSTo(t); });
  // A missing HLC leaves the seed's initial value, which matches the writer: it omits the key when
  // the colour is 0.
  if (const ordered_json *c = TJosnRead::Member(jo, u"HLC"_s, KTeacherRead)) {
    if (!c->is_number_integer()) TJosnRead::Refuse(KTeacherRead, n + u".HLC"_s, u"不是整数"_s);
    const long long v = c->get<long long>();
    // The range covers signed and unsigned 32-bit forms of the same bits. For example -1 and
    // 4294967295 are both accepted and both end as 0xFFFFFFFF, while 4294967296 is refused.
    if (v < INT32_MIN || v > UINT32_MAX) TJosnRead::Refuse(KTeacherRead, n + u".HLC"_s, u"超出范围"_s);
    s.HLC = static_cast<TColor>(static_cast<uint32_t>(v));
  }
  s.RG有课口数多少 = GateIfPresent(jo, u"RG有课口数多少"_s, GRU教师有课口数多少, n);
  s.RG有课日数多少 = GateAlways(jo, u"RG有课日数多少"_s, GRU教师有课日数多少, n);
  s.RG有课日课数尽量均衡 = GateAlways(jo, u"RG有课日课数尽量均衡"_s, GRU教师有课日课数尽量均衡, n);
  s.RG单日课数上限 = GateAlways(jo, u"RG单日课数上限"_s, GRU教师单日课数上限, n);
  s.RG单口课数上限_上 = GateAlways(jo, u"RG单口课数上限_上"_s, GRU教师单口课数上限, n);
  s.RG单口课数上限_下 = GateAlways(jo, u"RG单口课数上限_下"_s, GRU教师单口课数上限, n);
  s.RG单趟课数上限_上 = GateAlways(jo, u"RG单趟课数上限_上"_s, GRU教师单趟课数上限, n);
  s.RG单趟课数上限_下 = GateAlways(jo, u"RG单趟课数上限_下"_s, GRU教师单趟课数上限, n);
  s.RG同嫌课量上限 = GateAlways(jo, u"RG同嫌课量上限"_s, GRU教师同嫌课量上限, n);
  s.RG一天不多口 = GateAlways(jo, u"RG一天不多口"_s, GRU教师一天不多口, n);
  s.RG一天不多强备课组 = GateAlways(jo, u"RG一天不多强备课组"_s, GRU教师一天不多强备课组, n);
  s.RG一天半天不多校 = GateAlways(jo, u"RG一天半天不多校"_s, GRU教师一天半天不多校, n);
  // Lunch and dinner are two gates under one rule, so only the key and the array index tell them
  // apart. The writer must keep the same pairing.
  s.RG饭从容[TJianKind::jk午间] = GateAlways(jo, u"RG午饭从容"_s, GRU教师饭从容, n);
  s.RG饭从容[TJianKind::jk晚间] = GateAlways(jo, u"RG晚饭从容"_s, GRU教师饭从容, n);
  s.RG区间不多趟 = GateIfPresent(jo, u"RG区间不多趟"_s, GRU教师区间不多趟, n);
  s.RG周末周首不都有课 = GateIfPresent(jo, u"RG周末周首不都有课"_s, GRU教师周末周首不都有课, n);
  s.RG主科所教各班连上 = GateIfPresent(jo, u"RG主科所教各班连上"_s, GRU教师主科所教各班连上, n);
  // Older documents may hold a text this rule no longer accepts: it reads as off, and the
  // user is told which teacher lost the setting.
  const QString span = TJosnRead::Text(jo, u"RG一天之内课时跨度上限"_s, KTeacherRead, n + u"."_s);
  if (!span.isEmpty()) {
    try {
      // Only this conversion has a handler in this method. A fault here costs the teacher one
      // setting and the rest of the document is still read.
      s.RG一天之内课时跨度上限 = TRuleGate::FNSTo(R(GRU教师一天之内课时跨度上限), span, n);
    } catch (const EZoFault &) {
      s.RG一天之内课时跨度上限 = TRuleGate::CreateGreen();
      GetNotifier().Notify(TNotifyKind::Warning, u"警告"_s,
                           u"教师“"_s + EchoValue(n) + u"”的一天之内课时跨度上限设置“"_s + EchoValue(span) +
                               u"”无法识别，已按未设置读入。"_s);
    }
  }
  return s;
}

// Builds the same kind of seed from the wizard's teacher at this index, with gates copied as
// values, so no text is parsed. Gates that the wizard keeps in an array by half-day are spread
// over the seed's _上 and _下 fields. Fields not assigned here, such as HLC, keep the seed's initial
// values.
TTeacher::TSeedInfo TTeacher::TSeedInfo::Create(int NTKTeacherIndex) {
  const TNTKTeacher &item = *TNTKO::Current().Teachers().Items(NTKTeacherIndex);
  CheckTeacherName(item.Name, u"TTeacher.CreateItemsNTK"_s);
  TSeedInfo s;
  s.Name = item.Name;
  s.KJMSpecified = item.KJMSpecified;
  s.Importance = item.Priority;
  s.RG有课口数多少 = item.RG有课口数多少;
  s.RG有课日数多少 = item.RG有课日数多少;
  s.RG有课日课数尽量均衡 = item.RG有课日课数尽量均衡;
  s.RG有课日聚散 = item.RG有课日聚散;
  s.RG单日课数上限 = item.RG单日课数上限;
  s.RG单口课数上限_上 = item.RG单口课数上限[KType::上];
  s.RG单口课数上限_下 = item.RG单口课数上限[KType::下];
  s.RG单趟课数上限_上 = item.RG单趟课数上限[KType::上];
  s.RG单趟课数上限_下 = item.RG单趟课数上限[KType::下];
  s.RG同嫌课量上限 = item.RG同嫌课量上限;
  s.RG一天不多口 = item.RG一天之内不多口;
  s.RG一天不多强备课组 = item.RG一天之内不多强备课组;
  s.RG一天半天不多校 = item.RG半天一天之内不多校;
  s.RG饭从容[TJianKind::jk午间] = item.RG午饭从容;
  s.RG饭从容[TJianKind::jk晚间] = item.RG晚饭从容;
  return s;
}

// First reading pass: each element becomes a seed, then a teacher.
void TTeacher::CreateItemsFromJosn(const ordered_json &joArray) {
  CheckTeacherArray(joArray, KTeacherRead);
  TJosnRead::ForEachItem(joArray, u"Teachers"_s, [](const ordered_json &jo) {
    const TSeedInfo s = TSeedInfo::Create(jo);
    // The name must be free in both name tables, because the second pass finds its teacher by name
    // alone.
    if (GInst->FNames_Teacher.contains(s.Name) || GInst->FNames_TeacherX.contains(s.Name))
      RefuseReadNameTaken(KTeacherRead, s.Name);
    // The pointer is not kept here. Later code reaches the teachers through the task's FTeachers,
    // and FreeTeachers deletes them from there.
    new TTeacher(s);
  });
}

// Second reading pass over the same array. It creates nothing: each element's teacher is looked up
// by name, so CreateItemsFromJosn must have run before, and the two grid texts are loaded into the
// grids that teacher already owns.
void TTeacher::LoadsFromJosn_个设预排个设不排(const ordered_json &joArray) {
  CheckTeacherArray(joArray, KTeacherReadLater);
  TJosnRead::ForEachItem(joArray, u"Teachers"_s, [](const ordered_json &jo) {
    TTeacher *t = TJosnRead::TextTo(jo, u"Name"_s, KTeacherReadLater, [](const QString &n) { return GetItem(n); });
    TJosnRead::GridText(jo, u"RG个设预排"_s, KTeacherReadLater, t->FName + u"."_s, *t->FRG个设预排表);
    TJosnRead::GridText(jo, u"RG个设不排"_s, KTeacherReadLater, t->FName + u"."_s, *t->FRG个设不排表);
  });
}

// Writes the teachers in FTeachers order, and the keys of each in the order of the statements
// below, since ordered_json keeps insertion order. Keys and rules must stay paired as in
// TSeedInfo::Create, or a saved gate would be read back under another rule.
ordered_json TTeacher::WriteItemsToJosnArray() {
  const TInst &inst = EntityTask(KWrite);
  ordered_json ja = ordered_json::array();
  for (const TTeacher *t : inst.FTeachers) {
    ordered_json jo = ordered_json::object();
    auto gate = [&jo](const char *key, const TRuleGate &g, const TRule *rule) {
      jo[key] = g.ToFNS(R(rule)).toStdString();
    };
    jo["Name"] = U8(t->FName);
    jo["KJMSpecified"] = U8(t->FKJMSpecified);
    jo["Importance"] = U8(t->FImportance.ToFNS());
    if (t->FHLC != 0) jo["HLC"] = t->FHLC;
    gate("RG有课口数多少", t->FRG有课口数多少, GRU教师有课口数多少);
    gate("RG有课日数多少", t->FRG有课日数多少, GRU教师有课日数多少);
    gate("RG有课日课数尽量均衡", t->FRG有课日课数尽量均衡, GRU教师有课日课数尽量均衡);
    gate("RG单日课数上限", t->FRG单日课数上限, GRU教师单日课数上限);
    gate("RG单口课数上限_上", t->FRG单口课数上限[KType::上], GRU教师单口课数上限);
    gate("RG单口课数上限_下", t->FRG单口课数上限[KType::下], GRU教师单口课数上限);
    gate("RG单趟课数上限_上", t->FRG单趟课数上限[KType::上], GRU教师单趟课数上限);
    gate("RG单趟课数上限_下", t->FRG单趟课数上限[KType::下], GRU教师单趟课数上限);
    gate("RG同嫌课量上限", t->FRG同嫌课量上限, GRU教师同嫌课量上限);
    gate("RG一天不多口", t->FRG一天不多口, GRU教师一天不多口);
    gate("RG一天不多强备课组", t->FRG一天不多强备课组, GRU教师一天不多强备课组);
    gate("RG一天半天不多校", t->FRG一天半天不多校, GRU教师一天半天不多校);
    gate("RG午饭从容", t->FRG饭从容[TJianKind::jk午间], GRU教师饭从容);
    gate("RG晚饭从容", t->FRG饭从容[TJianKind::jk晚间], GRU教师饭从容);
    jo["RG个设预排"] = U8(t->FRG个设预排表->SaveToFNS());
    jo["RG个设不排"] = U8(t->FRG个设不排表->SaveToFNS());
    gate("RG区间不多趟", t->FRG区间不多趟, GRU教师区间不多趟);
    gate("RG一天之内课时跨度上限", t->FRG一天之内课时跨度上限, GRU教师一天之内课时跨度上限);
    gate("RG周末周首不都有课", t->FRG周末周首不都有课, GRU教师周末周首不都有课);
    gate("RG主科所教各班连上", t->FRG主科所教各班连上, GRU教师主科所教各班连上);
    // Moving is allowed because the object is rebuilt on each turn and the gate lambda, which
    // refers to it, is not called again.
    ja.push_back(std::move(jo));
  }
  return ja;
}

void TTeacher::CreateItemsNTK() {
  EntityTask(u"TTeacher.CreateItemsNTK"_s);
  const int n = TNTKO::Current().Teachers().Count();
  for (int i = 0; i < n; ++i) new TTeacher(TSeedInfo::Create(i));
}

// Needs the teachers to exist, as sheets are matched by teacher name. A teacher without a sheet
// keeps its grid as it is.
void TTeacher::Loads个设不排表NTK() {
  const TNTK教师指定时间不排课 &sheets = TNTKO::Current().教师指定时间不排课();
  for (TTeacher *tc : EntityTask(u"TTeacher.Loads个设不排表NTK"_s).FTeachers)
    if (const TNTK教师指定时间不排课Subiao *sheet = sheets.Find(tc->FName))
      tc->FRG个设不排表->LoadFromDAHArrayGYR(sheet->DAHArray_GYR);
}

void FreeTeachers() {
  if (!GInst) return;
  // The loop runs over a copy, so that a teacher leaving FTeachers while it is deleted cannot
  // invalidate the iteration. Deletion goes from the last teacher to the first.
  const std::vector<TTeacher *> all = GInst->FTeachers;
  for (auto it = all.rbegin(); it != all.rend(); ++it) delete *it;
  TTeacher::DestructTellEleans(nullptr);
}

// Read must come before ReadLater, which looks up the teachers that Read created. Both treat a
// null value as no section and leave the task unchanged.
void RegisterDocSectionTeachers() {
  TDocSectionHooks h;
  h.Write = [](ordered_json &value) { value = TTeacher::WriteItemsToJosnArray(); };
  h.Read = [](const ordered_json &value) {
    if (!value.is_null()) TTeacher::CreateItemsFromJosn(value);
  };
  h.Prepare = [] { TTeacher::ConstructTellEleans(nullptr); };
  h.ReadLater = [](const ordered_json &value) {
    if (!value.is_null()) TTeacher::LoadsFromJosn_个设预排个设不排(value);
  };
  h.Free = &FreeTeachers;
  RegisterDocSection(TDocSection::Teachers, std::move(h));
}
