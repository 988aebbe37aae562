/*
 * Tests the reading of JSON text and the messages given when it is refused. ParseJsonText takes
 * UTF-16 and ParseJsonUtf8 takes UTF-8; both return false with a Chinese message that says where
 * or why they stopped. The tests cover the nesting limit, a key repeated in one object, syntax
 * faults, long tokens and unpaired surrogates. A refused text must leave the caller's value alone,
 * so several tests start from [1] and compare it afterwards.
 */
#include "common/json_text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

#include "common/error2.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace {

// Builds depth opening parts, then inner, then as many closing parts. If inner is itself an object
// or array, it adds one more level to depth.
QString Nested(int depth, const QString &open, const QString &close, const QString &inner = {}) {
  return open.repeated(depth) + inner + close.repeated(depth);
}

}  // namespace

TEST(JsonText, NestingUpToTheLimitParses) {
  struct Case { const char *what; QString text; };
  // The objects use KMaxJsonDepth - 1 wrappers because the inner {} is the last level, so both
  // texts end exactly on the limit.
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
      {"line ends of a carriage return alone", u"{\r\"Calen\": {},\r\"Bans\": "_s + Nested(100, u"["_s, u"]"_s) + u"}"_s,
       u"第 3 行第 72 列"_s},
      {"line ends of both", u"{\r\n\"Calen\": {},\r\n\"Bans\": "_s + Nested(100, u"["_s, u"]"_s) + u"}"_s,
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
  // A long key is shown cut in the message, both when it is the repeated key itself and when it is
  // part of the path to it.
  const QString huge = QString(KEchoChars, u'键') + u"…"_s;
  // The place is a path from the outermost object, with keys quoted and array items counted from
  // 1: in "Weeks" the second item's first item reads 第 2 项 第 1 项.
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
    // The same text as UTF-16 must give the same message, so both entry points are bound to one
    // wording.
    EXPECT_FALSE(ParseJsonText(QString::fromStdString(c.text), jo, error));
    EXPECT_EQ(error, c.message);
  }
  // The same key in different objects, or once in an object and once in its member.
  json jo;
  QString error;
  // A key may return in a nested or sibling object, since keys are compared within one object. The
  // dump is compared as text, which works because ordered_json keeps the order of insertion.
  ASSERT_TRUE(ParseJsonUtf8(R"({"a": {"a": [{"a": 1}, {"a": 2}]}, "b": {"a": 3}})", jo, error)) << error.toStdString();
  EXPECT_EQ(jo.dump(), R"({"a":{"a":[{"a":1},{"a":2}]},"b":{"a":3}})");
}

// A text the parser refuses is told in Chinese: where it stopped (columns in characters),
// what is wrong there and what belongs there.
TEST(JsonText, SyntaxFaultsAreToldWhereTheParserStopped) {
  struct Case { const char *what; std::string text; QString message; };
  // Shared by the cases where the parser stopped at a place that needs a value: an empty text and
  // a comma before ].
  const QString value = u"一个值（对象、数组、带引号的字符串、数字、true、false 或 null）"_s;
  const Case cases[] = {
      {"an empty text", "", u"第 1 行第 1 列，文本在此处提前结束，此处应为"_s + value},
      {"a text cut in a key", "{\n  \"名称\": \"甲\",\n  \"", u"第 3 行第 4 列，字符串“\"”缺少结尾的引号"_s},
      {"a text cut after a member", "{\n  \"名称\": \"甲\",\n", u"第 3 行第 1 列，文本在此处提前结束，此处应为带引号的键名"_s},
      {"line ends of a carriage return alone", "{\r  \"名称\": \"甲\",\r  \"b\" 1}", u"第 3 行第 7 列，此处不应出现数字“1”，此处应为“:”"_s},
      {"line ends of both", "{\r\n  \"名称\": \"甲\",\r\n  \"b\" 1}", u"第 3 行第 7 列，此处不应出现数字“1”，此处应为“:”"_s},
      {"line ends mixed", "[1,\r\r\n\n2 3]", u"第 4 行第 3 列，此处不应出现数字“3”，此处应为“,”或“]”"_s},
      {"a comma twice", "{\"名称\": \"甲\",, \"b\": 1}", u"第 1 行第 12 列，此处不应出现“,”，此处应为带引号的键名"_s},
      {"a comma before the end of an object", "{\"a\": 1,}", u"第 1 行第 9 列，此处不应出现“}”，此处应为带引号的键名"_s},
      {"a comma before the end of an array", "[1,]", u"第 1 行第 4 列，此处不应出现“]”，此处应为"_s + value},
      {"no colon", "{\"a\" 1}", u"第 1 行第 6 列，此处不应出现数字“1”，此处应为“:”"_s},
      {"no comma between members", "{\"a\": \"b\" \"c\": 1}", u"第 1 行第 13 列，此处不应出现字符串“\"c\"”，此处应为“,”或“}”"_s},
      {"no comma between elements", "[true false]", u"第 1 行第 11 列，此处不应出现“false”，此处应为“,”或“]”"_s},
      {"the wrong bracket", "{\"k\": [1, 2}", u"第 1 行第 12 列，此处不应出现“}”，此处应为“,”或“]”"_s},
      {"a word", "{\"a\": tru}", u"第 1 行第 10 列，无法识别“tru}”"_s},
      {"more after the value", "{} x", u"第 1 行第 4 列，无法识别“x”，此处应为文本的末尾（一个完整的值之后不应再有内容）"_s},
      {"a line break in a string", "[\"甲\n\"]", u"第 1 行第 4 列，字符串“\"甲<U+000A>”中有未转义的控制字符 U+000A"_s},
      {"a bad escape", "[\"\\q\"]", u"第 1 行第 4 列，“\"\\q”中反斜杠之后不是可用的转义字符"_s},
      {"a short \\u", "[\"\\u12\"]", u"第 1 行第 7 列，“\"\\u12\"”中 \\u 之后应为 4 位十六进制数字"_s},
      {"a lone \\u surrogate", "[\"\\ud800\"]", u"第 1 行第 9 列，“\"\\ud800\"”中 \\u 写出的高位代理项之后缺少低位代理项"_s},
      {"a bad number", "[-]", u"第 1 行第 3 列，数字“-]”的写法不对"_s},
      {"a number too large", "[1e999]", u"第 1 行第 6 列，数字“1e999”超出了可表示的范围"_s},
      {"bytes that are not UTF-8", "[\"甲\xff\"]", u"第 1 行第 4 列，“\"甲\uFFFD”中有不是 UTF-8 编码的字节"_s},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json jo = json::array({1});
    QString error;
    EXPECT_FALSE(ParseJsonUtf8(c.text, jo, error));
    // The table holds just the middle of each message; the fixed opening and the closing 。 are
    // added here, so the whole text is compared.
    EXPECT_EQ(error.toStdString(), QString(u"JSON 文本无法解析："_s + c.message + u"。"_s).toStdString());
    EXPECT_EQ(jo, json::array({1})) << "the value is left as it was";
  }
}

// The parser's text of the token it stopped in is quoted cut: a string of millions of
// characters would make a message of megabytes.
TEST(JsonText, TheParsersTokenIsQuotedCut) {
  const std::string many(300'000, 'x');
  struct Case { const char *what; std::string text; std::string quoted; };
  // quoted is the beginning of the token the parser stopped in, including its opening quotation
  // mark for strings. For the number it is the 1 with its zeros.
  const Case cases[] = {
      {"a line break in a string", "{\"a\": \"" + many + "\n\"}", "\"" + many},
      {"a bad escape", "[\"" + many + "\\q\"]", "\"" + many},
      {"a number too large", "[1" + std::string(many.size(), '0') + "e999999]", "1" + std::string(many.size(), '0')},
      {"a control character in a key", "{\"" + many + "\x01\": 1}", "\"" + many},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    json jo;
    QString error;
    EXPECT_FALSE(ParseJsonUtf8(c.text, jo, error));
    // EchoValue gives the cut form with its ellipsis, so the message must hold exactly that
    // beginning right after the mark “ and not the whole token.
    const QString shown = EchoValue(std::string_view(c.quoted));
    EXPECT_TRUE(error.contains(u"“"_s + shown)) << error.left(300).toStdString();
    EXPECT_TRUE(error.startsWith(u"JSON 文本无法解析：第 1 行第 "_s)) << error.left(300).toStdString();
    // Bounds the whole message, although each token is over 300,000 characters long.
    EXPECT_LT(error.size(), 300);
  }
}

// Broken UTF-16 (a surrogate without its partner) is refused by the parser where it
// stands, never turned into other characters; pairs are one character.
TEST(JsonText, BrokenUtf16IsRefusedWhereItStands) {
  const QString pair = QString::fromUcs4(U"\U0001F600");
  struct Case { const char *what; QString text; const char *where; };
  // The two halves of U+1F600: high followed by low is a valid pair, and any other arrangement is
  // broken.
  const QChar high(char16_t(0xD83D)), low(char16_t(0xDE00));
  const Case cases[] = {
      {"a high surrogate in a key", u"{\n  \"CSN"_s + high + u"Enabled\": true\n}"_s, "第 2 行第 7 列"},
      {"a low surrogate in a value", u"{\"a\": \"x"_s + low + u"\"}"_s, "第 1 行第 9 列"},
      {"two highs", u"[\""_s + high + high + low + u"\"]"_s, "第 1 行第 3 列"},
      {"a high at the end", u"[\"x\"]"_s + high, "第 1 行第 6 列"},
      {"reversed", u"[\""_s + low + high + u"\"]"_s, "第 1 行第 3 列"},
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
  // The counterpart: whole pairs in a key and in a value must come through unchanged.
  ASSERT_TRUE(ParseJsonText(u"{\"键"_s + pair + u"\": \"值"_s + pair + u"\"}"_s, jo, error)) << error.toStdString();
  EXPECT_EQ(jo.dump(), "{\"键" + pair.toStdString() + "\":\"值" + pair.toStdString() + "\"}");
  // A pair split between two appends is one character.
  std::string utf8;
  // The writer puts its output into utf8. It has to keep the high half from the first Append until
  // the second brings the low one, and Finish is called before utf8 is read.
  TJsonUtf8Writer writer(utf8);
  writer.Append(QStringView(pair).utf16(), 1);
  writer.Append(QStringView(pair).utf16() + 1, 1);
  writer.Finish();
  EXPECT_EQ(utf8, pair.toStdString());
}
