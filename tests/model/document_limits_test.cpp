// What a task can never hold is refused before it is built, and a refusal quotes the
// values it refuses at a readable length, whatever their size.
#include <gtest/gtest.h>

#include <QString>
#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/error2.h"
#include "common/json_text.h"
#include "common/notifier.h"
#include "common/zo_fault.h"
#include "model/document_sections.h"
#include "model/inst.h"
#include "model/task_document.h"
#include "model/task_payload.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace document_limits_test {
namespace {

json ReadFixture(const QString &file) {
  QByteArray data;
  QString error;
  json jo;
  if (!ReadWholeFile(file, 64 * 1024 * 1024, data, error) || !ParseJsonText(QString::fromUtf8(data), jo, error))
    ADD_FAILURE() << error.toStdString();
  return jo;
}

// The message of a refused load; empty when the document loads.
QString LoadRefusal(const json &doc) {
  try {
    std::unique_ptr<TInst> inst = TInst::CreateFromJosn(doc);
    return {};
  } catch (const EZoFault &e) {
    return e.message();
  }
}

// Keeps the warnings a load gives (a gate read as off is told) out of the test's output.
class TQuietNotifier : public TNotifier {
public:
  TQuietNotifier() : FPrevious(SetNotifier(this)) {}
  ~TQuietNotifier() override { SetNotifier(FPrevious); }
  void Notify(TNotifyKind, const QString &, const QString &text) override { Longest = std::max(Longest, text.size()); }
  qsizetype Longest = 0;

private:
  TNotifier *FPrevious;
};

// The paths (keys and indexes from the root) of the strings in the value, one for each
// place in the document's shape: items of an array after the first that hold the same
// keys add nothing.
void StringPaths(const json &v, const json::json_pointer &at, const std::string &shape,
                 std::set<std::string> &shapes, std::vector<json::json_pointer> &paths) {
  if (v.is_string() && shapes.insert(shape).second) paths.push_back(at);
  if (v.is_object())
    for (auto it = v.begin(); it != v.end(); ++it)
      StringPaths(it.value(), at / it.key(), shape + "/" + it.key(), shapes, paths);
  if (v.is_array())
    for (size_t i = 0; i < v.size(); ++i) StringPaths(v[i], at / i, shape + "/*", shapes, paths);
}

// The names a text section holds.
size_t NameCountOf(const json &text) {
  const std::string &s = text.get_ref<const std::string &>();
  return s.empty() ? 0 : static_cast<size_t>(std::count(s.begin(), s.end(), ',')) + 1;
}

}  // namespace
}  // namespace document_limits_test

using namespace document_limits_test;

TEST(DocumentLimits, ASectionPastWhatATaskHoldsStopsTheParse) {
  struct TCase {
    const char *Key;
    std::string Item;  // one item's text
    QString Noun;
  };
  const TCase cases[] = {
      {"Bans", "{}", u"班级"_s},     {"Teachers", "{\"Name\":\"x\"}", u"教师"_s},
      {"Elems", "[]", u"教学计划"_s}, {"Reses", "1", u"场地"_s},
      {"Xiaos", "a", u"校区"_s},     {"Grades", "", u"年级"_s},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Key);
    const bool text = std::string(c.Key) == "Xiaos" || std::string(c.Key) == "Grades";
    const auto document = [&](int n) {
      std::string items;
      for (int i = 0; i < n; ++i) items += (i ? "," : "") + c.Item;
      const std::string value = text ? "\"" + items + "\"" : "[" + items + "]";
      // Behind the section the parse never gets to: a syntax fault.
      return "{\"Calen\":{},\"" + std::string(c.Key) + "\":" + value + ",\"Patts\":[" + "]" + "}";
    };
    json jo;
    QString error;
    EXPECT_TRUE(ParseTaskDocumentUtf8(document(KMaxEntityCount), jo, error)) << error.toStdString();
    EXPECT_EQ(jo.at(c.Key).is_string() ? 0u : jo.at(c.Key).size(), text ? 0u : size_t(KMaxEntityCount));
    const std::string over = document(KMaxEntityCount + 1);
    EXPECT_FALSE(ParseTaskDocumentUtf8(over.substr(0, over.size() - 1) + ",", jo, error));
    EXPECT_EQ(error, u"TInst.LoadFromJosn: \"%1\" 多于 32767 项：一个任务最多有 32767 个%2"_s
                         .arg(QString::fromUtf8(c.Key), c.Noun));
  }
  // Arrays inside an item, and sections of no limit, are not counted.
  std::string nested = "{\"Elems\":[[";
  std::string patts = "{\"Patts\":[";
  for (int i = 0; i <= KMaxEntityCount; ++i) nested += i ? ",1" : "1", patts += i ? ",{}" : "{}";
  json jo;
  QString error;
  EXPECT_TRUE(ParseTaskDocumentUtf8(nested + "]]}", jo, error)) << error.toStdString();
  EXPECT_TRUE(ParseTaskDocumentUtf8(patts + "]}", jo, error)) << error.toStdString();
}

// The limit is of one kind, and each limited section holds its own kind: sections full
// to the limit side by side are counted apart, however many items they make together.
TEST(DocumentLimits, EachSectionIsCountedOnItsOwn) {
  struct TSection {
    const char *Key;
    std::string Item;
  };
  const TSection sections[] = {
      {"Xiaos", "a"}, {"Teachers", "{\"Name\":\"x\"}"}, {"TeacherGroups", "{}"}, {"Reses", "1"},
  };
  // Every section at the limit, and the one at position past one item more.
  const auto document = [&](size_t past) {
    std::string text = "{\"Calen\":{}";
    for (size_t i = 0; i < std::size(sections); ++i) {
      const bool names = std::string(sections[i].Key) == "Xiaos";
      std::string items = sections[i].Item;
      for (int n = 1; n < KMaxEntityCount + (i == past ? 1 : 0); ++n) items.append(",").append(sections[i].Item);
      text += ",\"" + std::string(sections[i].Key) + "\":" + (names ? "\"" + items + "\"" : "[" + items + "]");
    }
    return text + "}";
  };
  json jo;
  QString error;
  ASSERT_TRUE(ParseTaskDocumentUtf8(document(std::size(sections)), jo, error)) << error.toStdString();
  const json full = jo;
  for (size_t i = 0; i < std::size(sections); ++i) {
    const std::string key = sections[i].Key;
    EXPECT_EQ(jo.at(key).is_string() ? NameCountOf(jo.at(key)) : jo.at(key).size(), size_t(KMaxEntityCount)) << key;
  }
  for (const size_t past : {size_t(0), size_t(2), std::size(sections) - 1}) {
    SCOPED_TRACE(sections[past].Key);
    EXPECT_FALSE(ParseTaskDocumentUtf8(document(past), jo, error));
    EXPECT_TRUE(error.startsWith(u"TInst.LoadFromJosn: \"%1\" 多于 32767 项"_s.arg(QString::fromUtf8(sections[past].Key))))
        << error.toStdString();
  }

  // A document built elsewhere: the check before the load counts the same way. (Its
  // calendar is refused after that check.)
  json built = full;
  for (const char *required : {"Courses", "前后节互斥科目对s", "Coursubs", "Bans", "BanGroups", "Elems", "Patts"})
    built[required] = json::array();
  EXPECT_FALSE(LoadRefusal(built).contains(u"多于"_s)) << LoadRefusal(built).toStdString();
  built["Reses"].push_back(1);
  EXPECT_EQ(LoadRefusal(built), u"TInst.LoadFromJosn: \"Reses\" 多于 32767 项：一个任务最多有 32767 个场地"_s);
}

TEST(DocumentLimits, ADocumentBuiltElsewhereIsCheckedBeforeAnythingIsBuilt) {
  json doc = ReadFixture(QStringLiteral(ZO_TEST_FIXTURES "/all_rules.json"));
  ASSERT_TRUE(LoadRefusal(doc).isEmpty());
  json bans = json::array();
  for (int i = 0; i <= KMaxEntityCount; ++i) bans.push_back(json::object());
  json many = doc;
  many["Bans"] = bans;
  EXPECT_EQ(LoadRefusal(many), u"TInst.LoadFromJosn: \"Bans\" 多于 32767 项：一个任务最多有 32767 个班级"_s);
  many = doc;
  many["Grades"] = std::string(KMaxEntityCount, ',');  // 32768 names
  EXPECT_EQ(LoadRefusal(many), u"TInst.LoadFromJosn: \"Grades\" 多于 32767 项：一个任务最多有 32767 个年级"_s);
}

// Each string of a task that uses every section and rule, made huge: the document loads,
// or its refusal (and any warning) stays short.
TEST(DocumentLimits, RefusalsQuoteHugeValuesCut) {
  TQuietNotifier quiet;
  const json doc = ReadFixture(QStringLiteral(ZO_TEST_FIXTURES "/all_rules.json"));
  std::vector<json::json_pointer> paths;
  std::set<std::string> shapes;
  StringPaths(doc, json::json_pointer(), std::string(), shapes, paths);
  ASSERT_GT(paths.size(), 100u);
  const std::string huge(5000, '9');
  const std::string hugeIdeographs = QString(5000, u'张').toStdString();
  constexpr qsizetype KReadable = 1000;
  int refused = 0;
  for (const json::json_pointer &p : paths) {
    for (const std::string &tail : {huge, hugeIdeographs}) {
      json mutated = doc;
      mutated[p] = mutated[p].get<std::string>() + tail;
      const QString message = LoadRefusal(mutated);
      if (!message.isEmpty()) ++refused;
      EXPECT_LT(message.size(), KReadable) << p.to_string() << ": " << message.left(120).toStdString();
    }
  }
  EXPECT_LT(quiet.Longest, KReadable);
  EXPECT_GT(refused, 50);
}

TEST(DocumentLimits, ANameLongerThanAnyEntityTakesStopsTheParse) {
  struct TCase {
    std::string Text;
    QString Message;  // empty: parses
  };
  const std::string twenty = QString(20, u'张').toStdString();
  const std::string long21 = QString(21, u'张').toStdString();
  const std::string huge(5'000'000, 'x');
  const TCase cases[] = {
      {"{\"Teachers\":[{\"Name\":\"" + twenty + "\"}]}", {}},
      {"{\"Teachers\":[{\"Name\":\"a\"},{\"Importance\":\"1\",\"Name\":\"" + long21 + "\"}]}",
       u"TInst.LoadFromJosn: \"Teachers\" 第 2 项: 名称 \"%1\" 有 21 个字符，名称最多 20 个字符"_s.arg(QString(21, u'张'))},
      {"{\"BanGroups\":[{\"NameSpecified\":\"" + huge + "\"}]}",
       u"TInst.LoadFromJosn: \"BanGroups\" 第 1 项: 名称 \"%1…\" 有 5000000 个字符，名称最多 20 个字符"_s.arg(QString(KEchoChars, u'x'))},
      {"{\"Xiaos\":\"东,西," + long21 + "\"}",
       u"TInst.LoadFromJosn: \"Xiaos\" 中的名称 \"%1\" 有 21 个字符，名称最多 20 个字符"_s.arg(QString(21, u'张'))},
      // Other members, nested values and sections without names are not names.
      {"{\"Teachers\":[{\"KJMSpecified\":\"" + long21 + "\",\"Name\":\"a\"}],\"Remarks\":[{\"ID\":\"" + huge + "\"}]}", {}},
      {"{\"Elems\":[{\"Name\":[\"" + long21 + "\"]}],\"Coursubs\":[{\"Name\":\"" + long21 + "\"}]}", {}},
      // A list section given as text is no list of names: the load refuses its type.
      {"{\"Bans\":\"" + long21 + "\"}", {}},
  };
  for (const TCase &c : cases) {
    SCOPED_TRACE(c.Text.substr(0, 80));
    json jo;
    QString error;
    EXPECT_EQ(ParseTaskDocumentUtf8(c.Text, jo, error), c.Message.isEmpty());
    EXPECT_EQ(error, c.Message);
  }
}
