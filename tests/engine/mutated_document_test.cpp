// A document changed in one place is refused with a message that says where: the key of
// the section, the item's position for the sections of items, and the value refused. The
// sweeps change every value of the first item of each section, and every other key, of a
// placed two-week school, one at a time.
#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <variant>
#include <vector>

#include "engine/placement/patt.h"
#include "model/elem.h"
#include "model/inst.h"
#include "model/task_document.h"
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
  if (path.size() > 1 && std::holds_alternative<size_t>(path[1])) {
    EXPECT_TRUE(fault.contains(u"第 1 项"_s));
  }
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

// A plan item of the two-week cycle may have a one-week run of one length in each week,
// either holding the item's one-week lessons; a second run of one week is refused, naming
// the first. The week read must be the week written: the other would move the lessons.
// A run may also be written in brackets, one offset of one item in one week, as a combined
// pattern is; it reads into the same week and comes back in the plain form.
TEST(MutatedDocument, OneWeekRunsOfEachWeek) {
  struct TCase {
    const char *Name;
    std::function<void(json &)> Mutate;  // of 物理 高一1班: "2|1", a piece in "3-1" and one in "3-10"
    std::array<int, 2> Pieces;           // when it loads: the single-period runs' pieces, week 0 and week 1
    QString Refusal;                     // the whole message; empty: the document loads
    // When it loads with runs in brackets: the fixture changed to what the writer gives back.
    // Unset: the document as mutated, without its last run.
    std::function<void(json &)> Written = {};
  };
  const auto run = [](const json &d, const char *rest) { return SimpleDef(d, "物理", "高一1班", rest); };
  // Offset 0 of the item in one week: "(3-00)" is the single-period run of week 0.
  const auto inBrackets = [](const json &d, const char *offsetWeek) {
    return "(" + SimpleDef(d, "物理", "高一1班", offsetWeek) + ")";
  };
  const auto twice = [](json &d, const std::string &def) {
    const json first = PattItem(d, def);
    d["Patts"].push_back(first);
  };
  // The writer leaves out a run without pieces: the cases that load append theirs last.
  const TCase cases[] = {
      {"the second week's run empty, after the first's", [&](json &d) { PattItem(d, run(d, "11")); }, {1, 0}, {}},
      {"the first week's run empty, after the second's",
       [&](json &d) {
         ElemItem(d, "物理", "高一1班")["正课节数"] = "1|2";
         RemovePatt(d, run(d, "10"));
         AddPieces(d, run(d, "11"), 1);
         PattItem(d, run(d, "10"));
       },
       {0, 1}, {}},
      {"the first week's run twice", [&](json &d) { twice(d, run(d, "10")); }, {},
       u"\"Patts\" 第 20 项“正 3-10”: \"def\" = \"3-10\": TPatt.Create2: 课型定义“3-10”与第 6 项重复：物理(高一1班)单周的正课单节课只能有一个课型"_s},
      {"the second week's run twice", [&](json &d) { twice(d, run(d, "11")); }, {},
       u"\"Patts\" 第 21 项“正 3-11”: \"def\" = \"3-11\": TPatt.Create2: 课型定义“3-11”与第 20 项重复：物理(高一1班)双周的正课单节课只能有一个课型"_s},
      {"the first week's run in brackets, the second's empty after it",
       [&](json &d) {
         PattItem(d, run(d, "10"))["def"] = inBrackets(d, "00");
         PattItem(d, inBrackets(d, "01"));
       },
       {1, 0}, {}, [](json &) {}},
      {"the second week's run in brackets, the first's empty after it",
       [&](json &d) {
         ElemItem(d, "物理", "高一1班")["正课节数"] = "1|2";
         PattItem(d, run(d, "10"))["def"] = inBrackets(d, "01");
         PattItem(d, inBrackets(d, "00"));
       },
       {0, 1}, {},
       [&](json &d) {
         ElemItem(d, "物理", "高一1班")["正课节数"] = "1|2";
         PattItem(d, run(d, "10"))["def"] = run(d, "11");
       }},
      {"the first week's run twice, in brackets",
       [&](json &d) {
         PattItem(d, run(d, "10"))["def"] = inBrackets(d, "00");
         twice(d, inBrackets(d, "00"));
       },
       {},
       u"\"Patts\" 第 20 项“正 (3-00)”: \"def\" = \"(3-00)\": TPatt.Create2: 课型定义“(3-00)”与第 6 项重复：物理(高一1班)单周的正课单节课只能有一个课型"_s},
      {"the second week's run twice, in brackets", [&](json &d) { twice(d, inBrackets(d, "01")); }, {},
       u"\"Patts\" 第 21 项“正 (3-01)”: \"def\" = \"(3-01)\": TPatt.Create2: 课型定义“(3-01)”与第 20 项重复：物理(高一1班)双周的正课单节课只能有一个课型"_s},
  };
  TFixtureTask task;
  const json good = ReadFixture();
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    json doc = good;
    c.Mutate(doc);
    if (!c.Refusal.isEmpty()) {
      EXPECT_EQ(Refusal(doc).toStdString(), c.Refusal.toStdString());
      continue;
    }
    std::array<int, 2> pieces{-1, -1};
    json written;
    QString error;
    const bool loads = ReadsAsTask(doc, error, [&](TInst &t) {
      const TElem *e = t.FElems[ElemIndex(doc, "物理", "高一1班")];
      for (int w : {0, 1})
        if (const TPatt *p = e->FPattSimpleSided[QType::正][1][w]) pieces[w] = static_cast<int>(p->FParkets.size());
      written = t.SaveToJosn(false)["Patts"];
    });
    EXPECT_TRUE(loads) << error.toStdString();
    if (!loads) continue;
    EXPECT_EQ(pieces, c.Pieces);
    json kept = doc["Patts"];
    kept.erase(kept.size() - 1);
    if (c.Written) {
      json plain = good;
      c.Written(plain);
      kept = plain["Patts"];
    }
    EXPECT_EQ(written, kept);
  }
}

// A refusal says why, not only which routine refused: the place (section, item, key,
// value) and the reason, for what a hand-edited or damaged file most often holds.
TEST(MutatedDocument, RefusalsGiveTheirReason) {
  struct TCase {
    const char *Name;
    std::function<void(json &)> Mutate;
    QString Refusal;  // the whole message
  };
  const auto appendPatt = [](json &d, const char *def) { d["Patts"].push_back({{"Q", "正"}, {"def", def}, {"Parkets", "~"}}); };
  const auto appendCopy = [](json &d, const char *section) { d[section].push_back(d[section][0]); };
  static const json kGroup = {{"NameSpecified", "甲组"}, {"GroupKind", "CUSTOM"}, {"GKPARM", "高一1班"}};
  static const json kCmx = {{"Ban", "高一1班"}, {"Course1", "语文"}, {"Course2", "数学"}, {"CmxkOrd", 1}, {"RG", "Y日"}};
  const TCase cases[] = {
      {"a pattern given twice", [&](json &d) { appendPatt(d, "0-2"); },
       u"\"Patts\" 第 20 项“正 0-2”: \"def\" = \"0-2\": TPatt.Create2: 课型定义“0-2”与第 2 项重复：语文(高一1班)的正课2节连课只能有一个课型"_s},
      {"whole runs of one item in brackets, given already", [&](json &d) { appendPatt(d, "(1-0)"); },
       u"\"Patts\" 第 20 项“正 (1-0)”: \"def\" = \"(1-0)\": TPatt.Create2: 课型定义“(1-0)”与第 3 项重复：数学(高一1班)的正课单节课只能有一个课型"_s},
      {"a one-week pattern given twice", [&](json &d) { appendPatt(d, "14-10"); appendPatt(d, "14-10"); },
       u"\"Patts\" 第 21 项“正 14-10”: \"def\" = \"14-10\": TPatt.Create2: 课型定义“14-10”与第 20 项重复：音乐(高一3班)单周的正课单节课只能有一个课型"_s},
      {"a run of no periods", [&](json &d) { appendPatt(d, "0-0"); },
       u"\"Patts\" 第 20 项“正 0-0”: \"def\" = \"0-0\": TPatt.Create2: 课型定义“0-0”的连堂节数 0 不正确（应为 1 到 4）"_s},
      {"a run of five periods", [&](json &d) { appendPatt(d, "0-5"); },
       u"\"Patts\" 第 20 项“正 0-5”: \"def\" = \"0-5\": TPatt.Create2: 课型定义“0-5”的连堂节数 5 不正确（应为 1 到 4）"_s},
      {"an offset past the day", [&](json &d) { appendPatt(d, "(0-9)"); },
       u"\"Patts\" 第 20 项“正 (0-9)”: \"def\" = \"(0-9)\": TPatt.Create2: 课型定义“(0-9)”中的节次 9 超出了日历一天的 7 节（节次从 0 起）"_s},
      {"an offset one past the day's last period", [&](json &d) { appendPatt(d, "(0-7)"); },
       u"\"Patts\" 第 20 项“正 (0-7)”: \"def\" = \"(0-7)\": TPatt.Create2: 课型定义“(0-7)”中的节次 7 超出了日历一天的 7 节（节次从 0 起）"_s},
      {"one lesson twice", [&](json &d) { appendPatt(d, "(0-00,0-00)"); },
       u"\"Patts\" 第 20 项“正 (0-00,0-00)”: \"def\" = \"(0-00,0-00)\": TPatt.Create2: 课型定义“(0-00,0-00)”中语文(高一1班)的同一节课出现了两次"_s},
      {"a lesson kind that is none", [](json &d) { d["Patts"][0]["Q"] = "甲"; },
       u"\"Patts\" 第 1 项“甲 0-1”: \"Q\" = \"甲\": QTypeHelper.CHCHARTo: 课类应为“正”、“补”、“早”或“晚”"_s},
      {"no school kind", [](json &d) { d.erase("SchoolKind"); },
       u"\"SchoolKind\" = \"\": TSchoolKindHelper.NameTo: 应为学校类型“学前”、“小学”、“初中”、“高中”或“院校”"_s},
      {"a school kind that is none", [](json &d) { d["SchoolKind"] = "大学"; },
       u"\"SchoolKind\" = \"大学\": TSchoolKindHelper.NameTo: 应为学校类型“学前”、“小学”、“初中”、“高中”或“院校”"_s},
      {"a run mode that is none", [](json &d) { d["常规节连模式"] = "13"; },
       u"\"常规节连模式\" = \"13\": TT常规节连模式Helper.IDTo: 应为“11”、“12”或“22”"_s},
      {"runs enabled of a kind that is none", [](json &d) { d["多节连课Enabled"] = "正2,甲3"; },
       u"\"多节连课Enabled\" = \"正2,甲3\": QTypeHelper.CHCHARTo: 应为以“,”分隔的课类与连堂节数，如“正2,正3,补2”（课类为正、补、早、晚，节数为 1 到 4）"_s},
      {"a plan item given twice", [&](json &d) { appendCopy(d, "Elems"); },
       u"\"Elems\" 第 17 项“语文 高一1班”: \"Bans\" = \"高一1班\": 班级“高一1班”已有科目“语文”的教学计划（\"Elems\" 第 1 项），一个班级的一门科目只能有一项"_s},
      {"a class twice in an item", [](json &d) { d["Elems"][12]["Bans"] = "高一1班,高一2班,高一1班"; },
       u"\"Elems\" 第 13 项“体育 高一1班,高一2班,高一1班”: \"Bans\" = \"高一1班,高一2班,高一1班\": 班级“高一1班”出现了两次"_s},
      {"a venue twice in an item", [](json &d) { d["Elems"][12]["ResNeeds"] = "操场~1,操场~1"; },
       u"\"Elems\" 第 13 项“体育 高一1班,高一2班”: \"ResNeeds\" = \"操场~1,操场~1\": 场地“操场”出现了两次"_s},
      {"a venue need without its number", [](json &d) { d["Elems"][12]["ResNeeds"] = "操场"; },
       u"\"Elems\" 第 13 项“体育 高一1班,高一2班”: \"ResNeeds\" = \"操场\": TElem.StringToResNeeds: “操场”应写作“场地名~数量”"_s},
      {"a venue the task lacks", [](json &d) { d["Elems"][12]["ResNeeds"] = "泳池~1"; },
       u"\"Elems\" 第 13 项“体育 高一1班,高一2班”: \"ResNeeds\" = \"泳池~1\": TElem.StringToResNeeds: 任务中没有场地“泳池”"_s},
      {"a subject the task lacks", [](json &d) { d["Elems"][0]["Coursub"] = "化学"; },
       u"\"Elems\" 第 1 项“化学 高一1班”: \"Coursub\" = \"化学\": 任务中没有科目“化学”"_s},
      {"a subdivision the subject lacks", [](json &d) { d["Elems"][0]["Coursub"] = "语文-甲"; },
       u"\"Elems\" 第 1 项“语文-甲 高一1班”: \"Coursub\" = \"语文-甲\": 科目“语文”没有分型“甲”"_s},
      {"no subject", [](json &d) { d["Elems"][0].erase("Coursub"); },
       u"\"Elems\" 第 1 项“高一1班 张老师”: \"Coursub\" = \"\": 缺少科目（应为科目名，或“科目名-分型”）"_s},
      {"a teacher the task lacks", [](json &d) { d["Elems"][0]["Teachers"] = "张老师,王五"; },
       u"\"Elems\" 第 1 项“语文 高一1班”: \"Teachers\" = \"张老师,王五\": TTeacher.GetItem: 任务中没有教师“王五”"_s},
      {"a class renamed where its items still name it", [](json &d) { d["Bans"][1]["Name"] = "高一9班"; },
       u"\"Elems\" 第 5 项“语文 高一2班”: \"Bans\" = \"高一2班\": TBan.GetItem: 任务中没有班级“高一2班”"_s},
      {"a subdivision of a subject the task lacks", [](json &d) { d["Coursubs"][0]["Name"] = "化学-甲"; },
       u"\"Coursubs\" 第 1 项“化学-甲”: \"Name\" = \"化学-甲\": TCourse.GetItem: 任务中没有科目“化学”"_s},
      {"an importance that is no level", [](json &d) { d["Teachers"][0]["Importance"] = "2"; },
       u"\"Teachers\" 第 1 项“张老师”: \"Importance\" = \"2\": DGType.FNSTo: 应为“1”、“0”、空，或“↑”“↓”后跟级数，如“↑2”"_s},
      {"a count that is no number", [](json &d) { d["Elems"][1]["正课节数"] = "五"; },
       u"\"Elems\" 第 2 项“数学 高一1班”: \"正课节数\" = \"五\": TWTASInt.FNSTo: 应为一个非负整数（每周相同），或按周次以“|”分隔的非负整数，如“3|2”"_s},
      {"a group kind that is none", [](json &d) {
         d["TeacherGroups"] = json::array({{{"NameSpecified", "甲组"}, {"GroupKind", "TEAM"}, {"GKPARM", "张老师"}}});
       },
       u"\"TeacherGroups\" 第 1 项“甲组 TEAM”: \"GroupKind\" = \"TEAM\": TTGKHelper.FNSTo: 应为 ALL、ZHUREN、GRADE、COURSE、COURSUB 或 CUSTOM"_s},
      {"a class given twice", [&](json &d) { appendCopy(d, "Bans"); },
       u"\"Bans\" 第 4 项“高一1班”: TBan.CreateItemsFromJosn: 名称 \"高一1班\" 与前面的项重名，名称不能重复"_s},
      {"a teacher given twice", [&](json &d) { appendCopy(d, "Teachers"); },
       u"\"Teachers\" 第 6 项“张老师”: TTeacher.CreateItemsFromJosn: 名称 \"张老师\" 与前面的项重名，名称不能重复"_s},
      {"a subject given twice", [&](json &d) { appendCopy(d, "Courses"); },
       u"\"Courses\" 第 8 项“语文”: TCourse.CreateItemsFromJosn: 名称 \"语文\" 与前面的项重名，名称不能重复"_s},
      {"a subdivision given twice", [&](json &d) { appendCopy(d, "Coursubs"); },
       u"\"Coursubs\" 第 8 项“语文”: TCoursub.CreateItemsFromJosn: 名称 \"语文\" 与前面的项重名，名称不能重复"_s},
      {"a named subdivision beside the whole subject", [](json &d) { d["Coursubs"].push_back({{"Name", "语文-甲"}}); },
       u"\"Coursubs\" 第 8 项“语文-甲”: TCoursub.CreateItemsFromJosn: 名称 \"语文-甲\" 与科目“语文”已有的分型冲突：一个科目或者不分型，或者每个分型都有名称"_s},
      {"a venue given twice", [&](json &d) { appendCopy(d, "Reses"); },
       u"\"Reses\" 第 3 项“操场”: TRes.CreateItemsFromJosn: 名称 \"操场\" 与前面的项重名，名称不能重复"_s},
      {"a campus given twice", [](json &d) { d["Xiaos"] = "东校区,东校区"; },
       u"\"Xiaos\" = \"东校区,东校区\": TXiao.CreateItemsFromJosn: 名称 \"东校区\" 与前面的项重名，名称不能重复"_s},
      {"a class group given twice", [](json &d) { d["BanGroups"] = json::array({kGroup, kGroup}); },
       u"\"BanGroups\" 第 2 项“甲组 CUSTOM”: TBanGroup.CreateFromJosn: 名称 \"甲组\" 与前面的项重名，名称不能重复"_s},
      {"a custom class group without a name", [](json &d) {
         json g = kGroup;
         g["NameSpecified"] = "";
         d["BanGroups"] = json::array({g});
       },
       u"\"BanGroups\" 第 1 项“CUSTOM 高一1班”: TBanGroup.CreateFromJosn: 名称 \"\" 自定义的班级组须有名称"_s},
      {"a teacher group of a subject twice", [](json &d) {
         const json g = {{"NameSpecified", ""}, {"GroupKind", "COURSE"}, {"GKPARM", "语文"}};
         d["TeacherGroups"] = json::array({g, g});
       },
       u"\"TeacherGroups\" 第 2 项“COURSE 语文”: TTeacherGroup.CreateFromJosn: 名称 \"语文\" 与前面的项重名，名称不能重复"_s},
      {"a subject pair given twice", [](json &d) {
         const json p = {{"前科", "语文"}, {"后科", "数学"}};
         d["前后节互斥科目对s"] = json::array({p, p});
       },
       u"\"前后节互斥科目对s\" 第 2 项“语文 数学”: \"后科\" = \"数学\": 科目对“语文”“数学”前面已有，同一对科目只能设置一次"_s},
      {"a class's subject pair given twice", [](json &d) { d["Cmxs"] = json::array({kCmx, kCmx}); },
       u"\"Cmxs\" 第 2 项“高一1班 语文”: \"Course2\" = \"数学\": 班级“高一1班”的科目“语文”与“数学”前面已有互斥设置，同一对科目只能设置一次"_s},
      {"a class's subject paired with itself", [](json &d) {
         json c = kCmx;
         c["Course2"] = "语文";
         d["Cmxs"] = json::array({c});
       },
       u"\"Cmxs\" 第 1 项“高一1班 语文”: \"Course2\" = \"语文\": 与 \"Course1\" 是同一科目"_s},
  };
  const json good = ReadFixture();
  TFixtureTask task;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    json doc = good;
    c.Mutate(doc);
    EXPECT_EQ(Refusal(doc).toStdString(), c.Refusal.toStdString());
  }
}

// A damaged task file is told where the parser stopped and what is wrong there, in
// the words the user reads (the parser's own are English).
TEST(MutatedDocument, DamagedTextsAreToldWhereTheyBreak) {
  QByteArray data;
  QString error;
  ASSERT_TRUE(ReadWholeFile(QStringLiteral(ZO_ENGINE_FIXTURES) + u"/small_school_2w.json"_s, 64 * 1024 * 1024, data, error));
  const std::string text = data.toStdString();
  struct TCase {
    const char *Name;
    std::string Text;
    QString Refusal;
  };
  const size_t cut = text.find("\"张老师\"");
  const TCase cases[] = {
      {"cut short", text.substr(0, cut + 4), u"JSON 文本无法解析：第 %1 行第 %2 列，字符串“\"张”缺少结尾的引号。"_s},
      {"a comma twice", std::string(text).replace(text.find("\"NXH\": 2,"), 9, "\"NXH\": 2,,"),
       u"JSON 文本无法解析：第 5 行第 14 列，此处不应出现“,”，此处应为带引号的键名。"_s},
  };
  // The line and column of the cut: the line of "张老师", one column past its quote and 张.
  const qsizetype line = std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(cut), '\n') + 1;
  const qsizetype column = static_cast<qsizetype>(cut - text.rfind('\n', cut)) + 2;
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Name);
    json jo;
    QString why;
    EXPECT_FALSE(ParseTaskDocumentUtf8(c.Text, jo, why));
    const QString expected = c.Refusal.contains(u"%1"_s) ? c.Refusal.arg(line).arg(column) : c.Refusal;
    EXPECT_EQ(why.toStdString(), expected.toStdString());
  }
}
