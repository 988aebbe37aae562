#include "common/json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

QString Nested(int depth, const QString &open, const QString &close, const QString &inner = {}) {
  return open.repeated(depth) + inner + close.repeated(depth);
}

}  // namespace

TEST(JsonText, NestingUpToTheLimitParses) {
  struct Case { const char *what; QString text; };
  const Case cases[] = {
      {"arrays", Nested(KMaxJsonDepth, u"["_s, u"]"_s)},
      {"objects", Nested(KMaxJsonDepth - 1, u"{\"a\":"_s, u"}"_s, u"{}"_s)},
      // Brackets inside strings, escaped quotes included, are text, not nesting.
      {"brackets in a string", u"[\""_s + u"[{\\\"["_s.repeated(1000) + u"\"]"_s},
  };
  for (const Case &c : cases) {
    json jo;
    QString error;
    EXPECT_TRUE(ParseJsonText(c.text, jo, error)) << c.what << ": " << error.toStdString();
  }
}

TEST(JsonText, DeepOrHostileTextIsRefusedWithPosition) {
  struct Case { const char *what; QString text; QString inMessage; };
  const Case cases[] = {
      {"one level too deep", Nested(KMaxJsonDepth + 1, u"["_s, u"]"_s), u"第 1 行第 65 列"_s},
      // Hundreds of thousands of levels would overflow the stack when the value is walked.
      {"200000 arrays", Nested(200000, u"["_s, u"]"_s), u"嵌套超过 64 层"_s},
      {"200000 objects", Nested(200000, u"{\"a\":"_s, u"}"_s, u"1"_s), u"嵌套超过 64 层"_s},
      {"deep inside a member on line 3", u"{\n\"Calen\": {},\n\"Bans\": "_s + Nested(100000, u"["_s, u"]"_s) + u"}"_s,
       u"第 3 行第 72 列"_s},
      {"unclosed and deep", u"["_s.repeated(100000), u"嵌套超过"_s},
      {"syntax", u"{\"a\": 1,"_s, u"无法解析"_s},
      {"number beyond double", u"[1e999]"_s, u"无法解析"_s},
  };
  for (const Case &c : cases) {
    json jo = json::array({1});
    QString error;
    EXPECT_FALSE(ParseJsonText(c.text, jo, error)) << c.what;
    EXPECT_TRUE(error.contains(c.inMessage)) << c.what << ": " << error.toStdString();
  }
}
