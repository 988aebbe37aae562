#include "common/json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "common/error2.h"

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

// The writer never writes a key twice in one object, and the library would keep the last
// value without a word: a document's setting ("CSNEnabled": true, then false) would change.
TEST(JsonText, AKeyTwiceInOneObjectIsRefusedWithItsPlace) {
  struct Case { const char *what; std::string text; QString message; };
  const QString huge = QString(KEchoChars, u'键') + u"…"_s;
  const Case cases[] = {
      {"outermost", R"({"CSNEnabled": true, "班维权重": 1, "CSNEnabled": false})",
       u"JSON 文本中键 \"CSNEnabled\" 在同一对象中出现了两次（顶层对象），不是本程序的数据。"_s},
      {"null both times", R"({"a": null, "a": null})",
       u"JSON 文本中键 \"a\" 在同一对象中出现了两次（顶层对象），不是本程序的数据。"_s},
      {"an item of a section", R"({"Calen": {}, "Teachers": [{"Name": "甲"}, {"Name": "乙", "Importance": "1", "Name": "丙"}]})",
       u"JSON 文本中键 \"Name\" 在同一对象中出现了两次（\"Teachers\" 第 2 项），不是本程序的数据。"_s},
      {"deeper", R"({"Calen": {"Weeks": [[], [{"A": {"x": [1], "x": 2}}]]}})",
       u"JSON 文本中键 \"x\" 在同一对象中出现了两次（\"Calen\" \"Weeks\" 第 2 项 第 1 项 \"A\"），不是本程序的数据。"_s},
      {"a huge key", "{\"" + QString(10000, u'键').toStdString() + "\": 1, \"" + QString(10000, u'键').toStdString() + "\": 2}",
       u"JSON 文本中键 \"%1\" 在同一对象中出现了两次（顶层对象），不是本程序的数据。"_s.arg(huge)},
      {"under a huge key", "{\"" + QString(10000, u'键').toStdString() + "\": {\"a\": 1, \"a\": 2}}",
       u"JSON 文本中键 \"a\" 在同一对象中出现了两次（\"%1\"），不是本程序的数据。"_s.arg(huge)},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json jo = json::array({1});
    QString error;
    EXPECT_FALSE(ParseJsonUtf8(c.text, jo, error));
    EXPECT_EQ(error, c.message);
    EXPECT_EQ(jo, json::array({1})) << "the value is left as it was";
    EXPECT_FALSE(ParseJsonText(QString::fromStdString(c.text), jo, error));
    EXPECT_EQ(error, c.message);
  }
  // The same key in different objects, or once in an object and once in its member.
  json jo;
  QString error;
  ASSERT_TRUE(ParseJsonUtf8(R"({"a": {"a": [{"a": 1}, {"a": 2}]}, "b": {"a": 3}})", jo, error)) << error.toStdString();
  EXPECT_EQ(jo.dump(), R"({"a":{"a":[{"a":1},{"a":2}]},"b":{"a":3}})");
}

// The parser's own message quotes the token it stopped in, whole: a string of millions
// of characters would make a message of megabytes.
TEST(JsonText, TheParsersMessageQuotesItsTokenCut) {
  const std::string many(300'000, 'x');
  struct Case { const char *what; std::string text; std::string quoted; };
  const Case cases[] = {
      {"a line break in a string", "{\"a\": \"" + many + "\n\"}", "\"" + many},
      {"a bad escape", "[\"" + many + "\\q\"]", "\"" + many},
      {"a number too large", "[1" + std::string(many.size(), '0') + "e999999]", "1" + std::string(many.size(), '0')},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json jo;
    QString error;
    EXPECT_FALSE(ParseJsonUtf8(c.text, jo, error));
    const QString shown = EchoValue(std::string_view(c.quoted));
    EXPECT_TRUE(error.contains(u"'"_s + shown + u"'"_s)) << error.left(300).toStdString();
    EXPECT_TRUE(error.startsWith(u"JSON 文本无法解析：[json.exception."_s)) << error.left(300).toStdString();
    EXPECT_LT(error.size(), 300);
  }
  // What the parser expected, after the token, is kept; a short message is the parser's.
  json jo;
  QString error;
  EXPECT_FALSE(ParseJsonUtf8("{\"" + many + "\x01\": 1}", jo, error));
  EXPECT_TRUE(error.endsWith(u"…'; expected string literal"_s)) << error.left(300).toStdString();
  for (const std::string text : {"{\"a\": tru}", "[\"it's\" 1]", "[1e999]"}) {
    EXPECT_FALSE(ParseJsonUtf8(text, jo, error));
    try {
      [[maybe_unused]] const json parsed = json::parse(text);
      ADD_FAILURE() << text;
    } catch (const json::exception &e) {
      EXPECT_EQ(error.toStdString(), "JSON 文本无法解析：" + std::string(e.what()));
    }
  }
}

// Broken UTF-16 (a surrogate without its partner) is refused by the parser where it
// stands, never turned into other characters; pairs are one character.
TEST(JsonText, BrokenUtf16IsRefusedWhereItStands) {
  const QString pair = QString::fromUcs4(U"\U0001F600");
  struct Case { const char *what; QString text; const char *where; };
  const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
  const Case cases[] = {
      {"a high surrogate in a key", u"{\n  \"CSN"_s + high + u"Enabled\": true\n}"_s, "line 2, column 8"},
      {"a low surrogate in a value", u"{\"a\": \"x"_s + low + u"\"}"_s, "line 1, column 10"},
      {"two highs", u"[\""_s + high + high + low + u"\"]"_s, "line 1, column 4"},
      {"a high at the end", u"[\"x\"]"_s + high, "line 1, column 6"},
      {"reversed", u"[\""_s + low + high + u"\"]"_s, "line 1, column 4"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json jo;
    QString error;
    EXPECT_FALSE(ParseJsonText(c.text, jo, error));
    EXPECT_TRUE(error.contains(QString::fromUtf8(c.where))) << error.toStdString();
  }
  json jo;
  QString error;
  ASSERT_TRUE(ParseJsonText(u"{\"键"_s + pair + u"\": \"值"_s + pair + u"\"}"_s, jo, error)) << error.toStdString();
  EXPECT_EQ(jo.dump(), "{\"键" + pair.toStdString() + "\":\"值" + pair.toStdString() + "\"}");
  // A pair split between two appends is one character.
  std::string utf8;
  TJsonUtf8Writer writer(utf8);
  writer.Append(QStringView(pair).utf16(), 1);
  writer.Append(QStringView(pair).utf16() + 1, 1);
  writer.Finish();
  EXPECT_EQ(utf8, pair.toStdString());
}
