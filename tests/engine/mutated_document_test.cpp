// A document changed in one place is refused with a message that says where: the key of
// the section, the item's position for the sections of items, and the value refused. The
// sweeps change every value of the first item of each section, and every other key, of a
// placed two-week school, one at a time.
#include <gtest/gtest.h>

#include <QString>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "model/inst.h"
#include "model/task_payload.h"
#include "tests/fixtures/school_fixture.h"
#include "tests/test_helpers.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

using TStep = std::variant<std::string, size_t>;  // an object key or an array position
using TPath = std::vector<TStep>;

json ReadFixture() {
  QByteArray data;
  QString error;
  const QString path = QStringLiteral(ZO_ENGINE_FIXTURES) + u"/small_school_2w.json"_s;
  if (!ReadWholeFile(path, 64 * 1024 * 1024, data, error)) ADD_FAILURE() << error.toStdString();
  return json::parse(data.toStdString());
}

// Every scalar of the document, arrays entered at their first element only.
void Leaves(const json &v, TPath &path, std::vector<TPath> &out) {
  if (v.is_object()) {
    for (auto it = v.begin(); it != v.end(); ++it) {
      path.emplace_back(it.key());
      Leaves(it.value(), path, out);
      path.pop_back();
    }
  } else if (v.is_array()) {
    if (v.empty()) return;
    path.emplace_back(size_t{0});
    Leaves(v[0], path, out);
    path.pop_back();
  } else {
    out.push_back(path);
  }
}

json &At(json &v, const TPath &path) {
  json *p = &v;
  for (const TStep &s : path)
    p = std::holds_alternative<std::string>(s) ? &(*p)[std::get<std::string>(s)] : &(*p)[std::get<size_t>(s)];
  return *p;
}

std::string Text(const TPath &path) {
  std::string t;
  for (const TStep &s : path)
    t += std::holds_alternative<std::string>(s) ? "/" + std::get<std::string>(s) : "/" + std::to_string(std::get<size_t>(s));
  return t;
}

// The key of the scalar (the last key on its path).
std::string LeafKey(const TPath &path) {
  for (auto it = path.rbegin(); it != path.rend(); ++it)
    if (std::holds_alternative<std::string>(*it)) return std::get<std::string>(*it);
  return {};
}

// The refusal of the document, or empty when it loads.
QString Refusal(const json &doc) {
  TInstCurrentGuard before(GInst);
  return FaultOf([&] { TInst::CreateFromJosn(doc); });
}

// Where a refusal must point: the section's key ("Calen" through the calendar's reader),
// the item's position in a section of items, and the value. A renamed entity is refused
// where an item still names it: that item, its key and the old name are named instead.
void ExpectLocated(const QString &fault, const TPath &path, const QString &value) {
  const QString section = QString::fromStdString(std::get<std::string>(path[0]));
  SCOPED_TRACE(Text(path) + " = " + value.toStdString() + ": " + fault.toStdString());
  const bool renamed = LeafKey(path) == "Name";
  if (renamed && !fault.contains(value)) {
    EXPECT_TRUE(fault.startsWith(u'"') && fault.contains(u" 项“"_s) && fault.contains(u"\" = \""_s));
    return;
  }
  EXPECT_TRUE(fault.contains(section));
  if (path.size() > 1 && std::holds_alternative<size_t>(path[1])) EXPECT_TRUE(fault.contains(u"第 1 项"_s));
  EXPECT_TRUE(fault.contains(value));
}

// Sets every scalar that keep() selects to value, one at a time; each refusal must say
// where. Returns the number of refusals.
int Sweep(const QString &value, const std::function<bool(const TPath &, const json &)> &keep) {
  TFixtureTask task;
  const json good = ReadFixture();
  EXPECT_TRUE(Refusal(good).isEmpty());
  std::vector<TPath> leaves;
  TPath path;
  Leaves(good, path, leaves);
  EXPECT_GT(leaves.size(), 100u);
  int refused = 0;
  for (const TPath &p : leaves) {
    json doc = good;
    json &v = At(doc, p);
    if (!keep(p, v)) continue;
    v = value.toStdString();
    const QString fault = Refusal(doc);
    if (fault.isEmpty()) continue;
    ++refused;
    ExpectLocated(fault, p, value);
  }
  return refused;
}

bool IsGrid(const TPath &p) { return LeafKey(p).rfind("RG", 0) == 0; }

}  // namespace

// A text no reader accepts, anywhere.
TEST(MutatedDocument, BadTextsAreRefusedWhereTheyAre) {
  EXPECT_GT(Sweep(u"@#!"_s, [](const TPath &, const json &) { return true; }), 60);
}

// A name nothing has, in the texts that are not requirement grids.
TEST(MutatedDocument, UnknownNamesAreRefusedWhereTheyAre) {
  EXPECT_GT(Sweep(u"王五"_s, [](const TPath &p, const json &v) { return v.is_string() && !IsGrid(p); }), 20);
}

// Day-period cells outside the calendar, in the requirement texts.
TEST(MutatedDocument, GridCellsOutsideTheCalendarAreRefusedWhereTheyAre) {
  EXPECT_GT(Sweep(u"D0H0×,D99H99×"_s, [](const TPath &p, const json &) { return IsGrid(p); }), 10);
}

// Items added to the empty sections, each with one bad value.
TEST(MutatedDocument, RefusedItemsOfRequirementSectionsNameTheirItem) {
  TFixtureTask task;
  const json good = ReadFixture();
  struct Case {
    const char *section;
    json items;
    QString inMessage;
  };
  const Case cases[] = {
      {"前后节互斥科目对s", json::array({{{"前科", "语文"}, {"后科", "数学"}}, {{"前科", "物理"}, {"后科", "化学"}}}),
       u"\"前后节互斥科目对s\" 第 2 项“物理 化学”: \"后科\" = \"化学\": TCourse.GetItem"_s},
      {"Tmxs", json::array({{{"Teachers", "张老师,李老师"}, {"RG互斥日节", "D9H0×"}}}),
       u"\"Tmxs\" 第 1 项“张老师,李老师”: \"RG互斥日节\" = \"D9H0×\""_s},
      {"Cmxs", json::array({{{"Ban", "高一1班"}, {"Course1", "语文"}, {"Course2", "数学"}, {"CmxkOrd", 0}, {"RG", "?x"}}}),
       u"\"Cmxs\" 第 1 项“高一1班 语文”: \"RG\" = \"?x\""_s},
      {"BanGroups", json::array({{{"NameSpecified", "甲组"}, {"GroupKind", "CUSTOM"}, {"GKPARM", "高一1班,高九班"}}}),
       u"\"BanGroups\" 第 1 项“甲组 CUSTOM”: \"GKPARM\" = \"高一1班,高九班\": TBan.GetItem"_s},
  };
  for (const Case &c : cases) {
    json doc = good;
    doc[c.section] = c.items;
    const QString fault = Refusal(doc);
    EXPECT_TRUE(fault.contains(c.inMessage)) << c.section << ": " << fault.toStdString();
  }
}

namespace {

// The one-week small school (five days of seven regular periods), placed.
json OneWeekSchool() {
  TFixtureTask task;
  BuildSmallSchool(1);
  return task.Inst().SaveToJosn(false);
}

// The "Elems" item of a subject and its classes, and its position.
size_t ElemIndex(const json &doc, const char *coursub, const char *bans) {
  for (size_t i = 0; i < doc["Elems"].size(); ++i)
    if (doc["Elems"][i]["Coursub"] == coursub && doc["Elems"][i]["Bans"] == bans) return i;
  ADD_FAILURE() << coursub << " " << bans;
  return 0;
}

json &ElemItem(json &doc, const char *coursub, const char *bans) { return doc["Elems"][ElemIndex(doc, coursub, bans)]; }

// The def of the item's simple pattern: its position, "-", the run length and the week.
std::string SimpleDef(const json &doc, const char *coursub, const char *bans, const char *rest) {
  return std::to_string(ElemIndex(doc, coursub, bans)) + "-" + rest;
}

// The "Patts" item of a def; a new one without pieces when the document has none.
json &PattItem(json &doc, const std::string &def) {
  for (json &jo : doc["Patts"])
    if (jo["def"] == def) return jo;
  doc["Patts"].push_back({{"Q", "正"}, {"def", def}, {"Parkets", ""}});
  return doc["Patts"].back();
}

void AddPieces(json &doc, const std::string &def, int n) {
  json &jo = PattItem(doc, def);
  std::string tokens = jo["Parkets"].get<std::string>();
  for (int i = 0; i < n; ++i) tokens += tokens.empty() ? "~" : ",~";
  jo["Parkets"] = tokens;
}

void SetPieces(json &doc, const std::string &def, const std::string &tokens) { PattItem(doc, def)["Parkets"] = tokens; }

void RemovePatt(json &doc, const std::string &def) {
  json &patts = doc["Patts"];
  for (size_t i = 0; i < patts.size(); ++i)
    if (patts[i]["def"] == def) {
      patts.erase(i);
      return;
    }
  ADD_FAILURE() << def;
}

}  // namespace

// The pieces of a plan item hold the lessons its counts declare, run length by run length
// and week by week, with those its combined patterns hold; the counts stay within the
// periods some calendar has. A document that parts from either is refused, naming the
// item; one that changes counts and pieces together loads.
TEST(MutatedDocument, PiecesMustHoldTheirItemsCounts) {
  const QString pieces = u"TPatt.LoadItemsFromJosn: \"Patts\" 的课子与教学计划不符："_s;
  struct TCase {
    const char *Name;
    int Weeks;  // 2: the placed two-week fixture; 1: the placed one-week school
    std::function<void(json &)> Mutate;
    QString Refusal;  // a part of the message; empty: the document loads
  };
  const TCase cases[] = {
      {"as written", 2, [](json &) {}, {}},
      {"six lessons with twenty single pieces and a double", 2,
       [](json &d) {
         ElemItem(d, "数学", "高一1班")["正课节数"] = "6";
         AddPieces(d, SimpleDef(d, "数学", "高一1班", "1"), 15);
         AddPieces(d, SimpleDef(d, "数学", "高一1班", "2"), 1);
       },
       pieces + u"数学(高一1班)单周的正课单节课教学计划为 6 个，课子有 20 个"_s},
      {"a piece fewer than the lessons", 2,
       [](json &d) { SetPieces(d, SimpleDef(d, "数学", "高一1班", "1"), "~003,~006,~100,~101"); },
       pieces + u"数学(高一1班)单周的正课单节课教学计划为 5 个，课子有 4 个"_s},
      {"the pattern of an item's pieces left out", 2, [](json &d) { RemovePatt(d, SimpleDef(d, "英语", "高一1班", "1")); },
       pieces + u"英语(高一1班)单周的正课单节课教学计划为 4 个，课子有 0 个"_s},
      {"a count raised without its piece", 2, [](json &d) { ElemItem(d, "数学", "高一1班")["正课节数"] = "6"; },
       pieces + u"数学(高一1班)单周的正课单节课教学计划为 6 个，课子有 5 个"_s},
      {"a count raised with its piece", 2,
       [](json &d) {
         ElemItem(d, "数学", "高一1班")["正课节数"] = "6";
         AddPieces(d, SimpleDef(d, "数学", "高一1班", "1"), 1);
       },
       {}},
      {"a double the item does not count", 2, [](json &d) { AddPieces(d, SimpleDef(d, "英语", "高一1班", "2"), 1); },
       pieces + u"英语(高一1班)单周的正课2节连课教学计划为 0 个，课子有 1 个"_s},
      {"a run of four the item does not count", 2, [](json &d) { AddPieces(d, SimpleDef(d, "英语", "高一1班", "4"), 1); },
       pieces + u"英语(高一1班)单周的正课4节连课教学计划为 0 个，课子有 1 个"_s},
      // The first week agrees: only the second tells.
      {"the second week's count raised without its piece", 2,
       [](json &d) { ElemItem(d, "数学", "高一1班")["正课节数"] = "5|6"; },
       pieces + u"数学(高一1班)双周的正课单节课教学计划为 6 个，课子有 5 个"_s},
      {"a piece more in the second week", 2, [](json &d) { AddPieces(d, SimpleDef(d, "数学", "高一1班", "11"), 1); },
       pieces + u"数学(高一1班)双周的正课单节课教学计划为 5 个，课子有 6 个"_s},
      {"the one-week piece in the other week", 2,
       [](json &d) {
         RemovePatt(d, SimpleDef(d, "物理", "高一1班", "10"));
         AddPieces(d, SimpleDef(d, "物理", "高一1班", "11"), 1);
       },
       pieces + u"物理(高一1班)单周的正课单节课教学计划为 2 个，课子有 1 个"_s},
      {"both weeks' one-week patterns with pieces", 2,
       [](json &d) {
         SetPieces(d, SimpleDef(d, "物理", "高一2班", "1"), "~103");
         AddPieces(d, SimpleDef(d, "物理", "高一2班", "10"), 1);
         AddPieces(d, SimpleDef(d, "物理", "高一2班", "11"), 1);
       },
       pieces + u"物理(高一2班)的正课单节课在单周课型和双周课型中都有课子（两周都有的课应在每周课型中）"_s},
      {"a combined piece more", 2, [](json &d) { SetPieces(d, "(14-00,15-01)", "~203,~"); },
       pieces + u"音乐(高一3班)单周的正课单节课教学计划为 1 个，课子有 2 个"_s},
      {"a combined pattern without its piece", 2, [](json &d) { SetPieces(d, "(14-00,15-01)", ""); },
       pieces + u"音乐(高一3班)单周的正课单节课教学计划为 1 个，课子有 0 个"_s},
      {"a combined pattern's lessons held by one-week pieces instead", 2,
       [](json &d) {
         RemovePatt(d, "(14-00,15-01)");
         AddPieces(d, "14-10", 1);
         AddPieces(d, "15-11", 1);
       },
       {}},
      {"an item of two classes a piece short", 2, [](json &d) { SetPieces(d, SimpleDef(d, "体育", "高一1班,高一2班", "1"), "~204"); },
       pieces + u"体育(高一1班,高一2班)单周的正课单节课教学计划为 2 个，课子有 1 个"_s},
      {"a count no calendar holds", 2, [](json &d) { ElemItem(d, "数学", "高一1班")["正课节数"] = "65535"; },
       u"\"Elems\" 第 2 项“数学 高一1班”: \"正课节数\" = \"65535\": 单周 65535 节，任何日历的一周都容纳不下（一周至多 12700 节）"_s},
      {"one week's count no calendar holds", 2, [](json &d) { ElemItem(d, "数学", "高一1班")["正课节数"] = "5|12701"; },
       u"\"正课节数\" = \"5|12701\": 双周 12701 节，任何日历的一周都容纳不下"_s},
      {"runs of more periods than the lessons", 2, [](json &d) { ElemItem(d, "语文", "高一1班")["正课2连数"] = "1|3"; },
       u"\"Elems\" 第 1 项“语文 高一1班”: \"正课2连数\" = \"1|3\": 双周连课占 6 节，超过了双周的正课节数 5"_s},
      {"one week: a piece more", 1, [](json &d) { AddPieces(d, SimpleDef(d, "数学", "高一1班", "1"), 1); },
       pieces + u"数学(高一1班)的正课单节课教学计划为 5 个，课子有 6 个"_s},
      {"one week: a count past the calendar's periods without its pieces", 1,
       [](json &d) { ElemItem(d, "英语", "高一2班")["正课节数"] = "36"; },
       pieces + u"英语(高一2班)的正课单节课教学计划为 36 个，课子有 4 个"_s},
      // The plan editor lets a count pass the periods the calendar has; the task opens again.
      {"one week: a count past the calendar's periods with its pieces", 1,
       [](json &d) {
         ElemItem(d, "英语", "高一2班")["正课节数"] = "36";
         AddPieces(d, SimpleDef(d, "英语", "高一2班", "1"), 32);
       },
       {}},
      {"one week: every period of the calendar", 1,
       [](json &d) {
         ElemItem(d, "英语", "高一2班")["正课节数"] = "35";
         AddPieces(d, SimpleDef(d, "英语", "高一2班", "1"), 31);
       },
       {}},
      {"one week: runs of more periods than the lessons", 1, [](json &d) { ElemItem(d, "语文", "高一3班")["正课3连数"] = "2"; },
       u"\"正课3连数\" = \"2\": 连课占 8 节，超过了正课节数 5"_s},
  };
  const json twoWeeks = ReadFixture(), oneWeek = OneWeekSchool();
  TFixtureTask task;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    json doc = c.Weeks == 2 ? twoWeeks : oneWeek;
    c.Mutate(doc);
    const QString fault = Refusal(doc);
    if (c.Refusal.isEmpty()) EXPECT_TRUE(fault.isEmpty()) << fault.toStdString();
    else EXPECT_TRUE(fault.contains(c.Refusal)) << fault.toStdString();
  }
}
