/*
 * Saves and restores two things as JSON text: the highlight colours set on courses, classes,
 * teachers and resources, and a list of remarks keyed by ID. Colours are written by entity name
 * and looked up again by that name on reading. Reading goes in stages: parse, resolve names and
 * colours, check for clashes, and only then install through the entities' own HLCInstall. The Read
 * methods add to what is already there, while the RestoreFromJostring methods replace it, dropping
 * the old content only once the new text has been accepted.
 */
#include "model/highlights.h"

#include <nlohmann/json.hpp>

#include "common/json_text.h"
#include "model/ban.h"
#include "model/course.h"
#include "model/res.h"
#include "model/task_document.h"
#include "model/task_payload.h"
#include "model/teacher.h"

using namespace Qt::StringLiterals;
using nlohmann::ordered_json;

namespace {

template <class E>
void WriteMarks(const TObjMap<E, TColor> &map, ordered_json &ja) {
  // Assigning an array first turns the null slot that WriteToJosn passes in into [] even when
  // nothing is marked; ReadMarks refuses anything but an array.
  ja = ordered_json::array();
  for (const auto &[e, cl] : map) {
    ordered_json jo = ordered_json::object();
    jo["Item"] = U8(e->Name());
    jo["Color"] = cl;
    ja.push_back(std::move(jo));
  }
}

// The (entity, colour) pairs of one array, resolved by name before anything changes.
template <class E, class Lookup>
std::vector<std::pair<E *, TColor>> ReadMarks(const ordered_json &ja, Lookup lookup) {
  const QString routine = u"THighLightedColors.ReadFromJosn"_s;
  if (!ja.is_array()) ZoRaise(routine);
  std::vector<std::pair<E *, TColor>> r;
  for (const ordered_json &jo : ja) {
    if (!jo.is_object()) ZoRaise(routine);
    const QString name = TJosnRead::Text(jo, u"Item"_s, routine);
    auto c = jo.find("Color");
    // A float such as 255.0 is refused too: only JSON integers pass.
    if (c == jo.end() || !c->is_number_integer()) ZoRaise(routine);
    const auto v = c->get<long long>();
    // Zero and negatives are refused, as is anything wider than 32 bits: 1 and 4294967295 pass, 0
    // and 4294967296 raise. The range is checked on the 64-bit value because the narrowing cast
    // below would silently wrap.
    if (v <= 0 || v > 0xFFFFFFFFLL) ZoRaise(routine);
    r.emplace_back(lookup(name), static_cast<TColor>(static_cast<unsigned>(v)));
  }
  return r;
}

// All four lists must be present, even when empty. The result points into jo, so jo has to outlive
// it.
const ordered_json &Required(const ordered_json &jo, const char *key) {
  if (!jo.is_object()) ZoRaise(u"THighLightedColors.ReadFromJosn"_s);
  auto it = jo.find(key);
  if (it == jo.end()) ZoRaise(u"THighLightedColors.ReadFromJosn"_s);
  return *it;
}

// Holds the resolved marks of all four kinds, so that a fault in the last list is found before the
// first one is installed. The entity pointers are not owned.
struct TMarksRead {
  std::vector<std::pair<TCourse *, TColor>> Courses;
  std::vector<std::pair<TBan *, TColor>> Bans;
  std::vector<std::pair<TTeacher *, TColor>> Teachers;
  std::vector<std::pair<TRes *, TColor>> Reses;
};

TMarksRead ResolveMarks(const ordered_json &jo) {
  TMarksRead m;
  m.Courses = ReadMarks<TCourse>(Required(jo, "MarkedCourses"),
                                 [](const QString &n) { return TCourse::GetItem(n); });
  m.Bans = ReadMarks<TBan>(Required(jo, "MarkedBans"), [](const QString &n) { return TBan::GetItem(n); });
  m.Teachers = ReadMarks<TTeacher>(Required(jo, "MarkedTeachers"),
                                   [](const QString &n) { return TTeacher::GetItem(n); });
  m.Reses = ReadMarks<TRes>(Required(jo, "MarkedReses"), [](const QString &n) { return TRes::GetItem(n); });
  return m;
}

// An entity named twice, or one already marked, would make HLCInstall raise halfway:
// refuse such a text before anything changes.
template <class E>
void CheckInstallable(const std::vector<std::pair<E *, TColor>> &marks, bool ignoreCurrent) {
  // Each mark is compared with those before it, so for A, B, A the fault comes at i = 2, j = 0.
  // The colours play no part: the same entity twice is refused even with equal colours.
  for (size_t i = 0; i < marks.size(); ++i) {
    if (!ignoreCurrent && marks[i].first->HLCChecked()) ZoRaise(u"THighLightedColors.ReadFromJosn"_s);
    for (size_t j = 0; j < i; ++j)
      if (marks[j].first == marks[i].first) ZoRaise(u"THighLightedColors.ReadFromJosn"_s);
  }
}

// With ignoreCurrent, marks already set don't count as clashes, which suits a caller that clears
// them before installing; repeats within the text still raise.
void CheckAll(const TMarksRead &m, bool ignoreCurrent) {
  CheckInstallable(m.Courses, ignoreCurrent);
  CheckInstallable(m.Bans, ignoreCurrent);
  CheckInstallable(m.Teachers, ignoreCurrent);
  CheckInstallable(m.Reses, ignoreCurrent);
}

// Run CheckAll on the same marks first, since a raise from HLCInstall here would leave the earlier
// entities coloured.
void InstallAll(const TMarksRead &m) {
  for (const auto &[e, cl] : m.Courses) e->HLCInstall(cl);
  for (const auto &[e, cl] : m.Bans) e->HLCInstall(cl);
  for (const auto &[e, cl] : m.Teachers) e->HLCInstall(cl);
  for (const auto &[e, cl] : m.Reses) e->HLCInstall(cl);
}

// The parser's error text is dropped; the caller's routine name is all that is reported.
ordered_json ParseMarksOrRaise(const QString &jos, const QString &routine) {
  ordered_json jo;
  QString error;
  if (!ParseJsonText(jos, jo, error)) ZoRaise(routine);
  return jo;
}

}  // namespace

// ---- THighLightedColors ----

void THighLightedColors::Clear() {
  Clear_MarkedCourses();
  Clear_MarkedBans();
  Clear_MarkedTeachers();
  Clear_MarkedReses();
}

// Clearing goes through the entities, the counterpart of HLCInstall, instead of emptying the map
// here.
void THighLightedColors::Clear_MarkedCourses() {
  for (TCourse *e : MarkedCourses.Keys()) e->HLCClear();
}
void THighLightedColors::Clear_MarkedBans() {
  for (TBan *e : MarkedBans.Keys()) e->HLCClear();
}
void THighLightedColors::Clear_MarkedTeachers() {
  for (TTeacher *e : MarkedTeachers.Keys()) e->HLCClear();
}
void THighLightedColors::Clear_MarkedReses() {
  for (TRes *e : MarkedReses.Keys()) e->HLCClear();
}

void THighLightedColors::WriteToJosn_MarkedCourses(ordered_json &ja) const { WriteMarks(MarkedCourses, ja); }
void THighLightedColors::WriteToJosn_MarkedBans(ordered_json &ja) const { WriteMarks(MarkedBans, ja); }
void THighLightedColors::WriteToJosn_MarkedTeachers(ordered_json &ja) const { WriteMarks(MarkedTeachers, ja); }
void THighLightedColors::WriteToJosn_MarkedReses(ordered_json &ja) const { WriteMarks(MarkedReses, ja); }

ordered_json THighLightedColors::WriteToJosn() const {
  ordered_json jo = ordered_json::object();
  WriteToJosn_MarkedCourses(jo["MarkedCourses"]);
  WriteToJosn_MarkedBans(jo["MarkedBans"]);
  WriteToJosn_MarkedTeachers(jo["MarkedTeachers"]);
  WriteToJosn_MarkedReses(jo["MarkedReses"]);
  return jo;
}

QString THighLightedColors::WriteToJostring() const {
  return QString::fromStdString(WriteToJosn().dump());
}

// Reads one kind on its own and adds to the current marks, so an entity that is already marked
// makes the whole list fail with nothing installed.
void THighLightedColors::ReadFromJosn_MarkedCourses(const ordered_json &ja) {
  auto m = ReadMarks<TCourse>(ja, [](const QString &n) { return TCourse::GetItem(n); });
  CheckInstallable(m, false);
  for (const auto &[e, cl] : m) e->HLCInstall(cl);
}
void THighLightedColors::ReadFromJosn_MarkedBans(const ordered_json &ja) {
  auto m = ReadMarks<TBan>(ja, [](const QString &n) { return TBan::GetItem(n); });
  CheckInstallable(m, false);
  for (const auto &[e, cl] : m) e->HLCInstall(cl);
}
void THighLightedColors::ReadFromJosn_MarkedTeachers(const ordered_json &ja) {
  auto m = ReadMarks<TTeacher>(ja, [](const QString &n) { return TTeacher::GetItem(n); });
  CheckInstallable(m, false);
  for (const auto &[e, cl] : m) e->HLCInstall(cl);
}
void THighLightedColors::ReadFromJosn_MarkedReses(const ordered_json &ja) {
  auto m = ReadMarks<TRes>(ja, [](const QString &n) { return TRes::GetItem(n); });
  CheckInstallable(m, false);
  for (const auto &[e, cl] : m) e->HLCInstall(cl);
}

void THighLightedColors::ReadFromJosn(const ordered_json &jo) {
  const TMarksRead m = ResolveMarks(jo);
  CheckAll(m, false);
  InstallAll(m);
}

void THighLightedColors::ReadFromJostring(const QString &jos) {
  ReadFromJosn(ParseMarksOrRaise(jos, u"THighLightedColors.ReadFromJostring"_s));
}

void THighLightedColors::RestoreFromJostring(const QString &jos) {
  const ordered_json jo = ParseMarksOrRaise(jos, u"THighLightedColors.ReadFromJostring"_s);
  const TMarksRead m = ResolveMarks(jo);
  // Current marks are ignored because Clear removes them before the install. Clear must stay after
  // this check, or a refused text would cost the user the existing marks.
  CheckAll(m, true);
  Clear();
  InstallAll(m);
}

// ---- TRemarks ----

bool TRemarks::ContainsKey(const QString &id) const {
  // A linear search over a vector, which keeps the remarks in the order they were added and writes
  // them out in that order.
  for (const auto &i : FItems)
    if (i.first == id) return true;
  return false;
}

void TRemarks::Add(const QString &id, const QString &content) {
  if (ContainsKey(id)) ZoRaise(u"TRemarks.Add"_s);
  FItems.emplace_back(id, content);
}

// When the ID is not found, content keeps whatever the caller had in it.
bool TRemarks::TryGetValue(const QString &id, QString &content) const {
  for (const auto &i : FItems)
    if (i.first == id) {
      content = i.second;
      return true;
    }
  return false;
}

ordered_json TRemarks::WriteToJosn() const {
  ordered_json ja = ordered_json::array();
  for (const auto &[id, content] : FItems) {
    ordered_json jo = ordered_json::object();
    jo["ID"] = U8(id);
    jo["Content"] = U8(content);
    ja.push_back(std::move(jo));
  }
  return ja;
}

void TRemarks::ReadFromJosn(const ordered_json &jo) {
  const QString routine = u"TRemarks.ReadFromJosn"_s;
  if (!jo.is_array()) ZoRaise(routine);
  std::vector<std::pair<QString, QString>> read;
  TJosnRead::ForEachItem(jo, u"Remarks"_s, [&](const ordered_json &e) {
    if (!e.is_object()) ZoRaise(routine + u": 不是对象"_s);
    QString id = TJosnRead::Text(e, u"ID"_s, routine);
    QString content = TJosnRead::Text(e, u"Content"_s, routine);
    // An ID counts as repeated if it is already in the list or came earlier in this same text;
    // with "a" stored, reading "b", "b" fails as surely as reading "a".
    bool repeated = ContainsKey(id);
    for (const auto &r : read) repeated = repeated || r.first == id;
    if (repeated) TJosnRead::RefuseValue(u"ID"_s, id, routine + u": 重复的备注"_s);
    read.emplace_back(std::move(id), std::move(content));
  });
  // Appended only after every item has passed, so a refused text adds no remarks.
  for (auto &r : read) FItems.push_back(std::move(r));
}

void TRemarks::ReadFromJostring(const QString &jos) {
  ReadFromJosn(ParseMarksOrRaise(jos, u"TRemarks.ReadFromJostring"_s));
}

void TRemarks::RestoreFromJostring(const QString &jos) {
  const ordered_json jo = ParseMarksOrRaise(jos, u"TRemarks.ReadFromJostring"_s);
  // Reading into an empty list means IDs in the current one don't count as repeats, and a raise
  // leaves FItems as it was.
  TRemarks fresh;
  fresh.ReadFromJosn(jo);
  FItems = std::move(fresh.FItems);
}
