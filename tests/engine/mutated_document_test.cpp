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
