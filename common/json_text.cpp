#include "common/json_text.h"

#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/json_value_builder.h"

using namespace Qt::StringLiterals;

namespace json_text {
namespace {

// Whether the unit at i ends a line: a line feed, or a carriage return not followed by
// one (text from any system: LF, CRLF or CR alone).
template <class Unit>
bool EndsLine(const Unit *s, size_t n, size_t i) {
  return s[i] == Unit('\n') || (s[i] == Unit('\r') && (i + 1 == n || s[i + 1] != Unit('\n')));
}

// One scan for both encodings: structural characters are ASCII in either; a column
// counts the units that start a character.
template <class Unit, class StartsCharacter>
bool TooDeep(const Unit *s, qsizetype n, int maxDepth, qsizetype &line, qsizetype &column,
             StartsCharacter startsCharacter) {
  int depth = 0;
  bool inString = false;
  qsizetype lineNo = 1, lineStart = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const auto c = static_cast<char32_t>(s[i]);
    if (inString) {
      if (c == U'\\') ++i;  // the escaped character never ends the string
      else if (c == U'"') inString = false;
      continue;
    }
    if (EndsLine(s, static_cast<size_t>(n), static_cast<size_t>(i))) {
      ++lineNo, lineStart = i + 1;
      continue;
    }
    switch (c) {
      case U'"': inString = true; break;
      case U'[':
      case U'{':
        if (++depth > maxDepth) {
          line = lineNo;
          column = 1;
          for (qsizetype k = lineStart; k < i; ++k)
            if (startsCharacter(s[k])) ++column;
          return true;
        }
        break;
      case U']':
      case U'}':
        // An unbalanced close is the parser's to report.
        if (depth > 0) --depth;
        break;
      default: break;
    }
  }
  return false;
}

// The line and column (1-based, columns in characters) of the byte the parser stopped
// at: position counts the bytes it read, that one included; past the end, one column after
// the last character.
void StopPlace(std::string_view text, std::size_t position, qsizetype &line, qsizetype &column) {
  const std::size_t at = position == 0 ? 0 : std::min(position - 1, text.size());
  line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < at; ++i)
    if (EndsLine(text.data(), text.size(), i)) ++line, lineStart = i + 1;
  auto continuation = [&](std::size_t i) { return (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80; };
  column = 0;
  for (std::size_t i = lineStart; i < at; ++i)
    if (!continuation(i)) ++column;
  // A byte inside a character belongs to the character its lead byte began.
  if (at == text.size() || !continuation(at) || at == lineStart || static_cast<unsigned char>(text[at - 1]) < 0x80)
    ++column;
}

// What is wrong, from the lexer's words about the token it read.
QString LexerFault(std::string_view lexer, const QString &token) {
  const auto starts = [&](std::string_view p) { return lexer.substr(0, p.size()) == p; };
  if (starts("invalid string: ill-formed UTF-8")) return u"“%1”中有不是 UTF-8 编码的字节"_s.arg(token);
  if (starts("invalid string: missing closing quote")) return u"字符串“%1”缺少结尾的引号"_s.arg(token);
  if (starts("invalid string: '\\u' must be followed"))
    return u"“%1”中 \\u 之后应为 4 位十六进制数字"_s.arg(token);
  if (starts("invalid string: surrogate U+D800")) return u"“%1”中 \\u 写出的高位代理项之后缺少低位代理项"_s.arg(token);
  if (starts("invalid string: surrogate U+DC00")) return u"“%1”中 \\u 写出的低位代理项之前缺少高位代理项"_s.arg(token);
  if (starts("invalid string: forbidden character after backslash"))
    return u"“%1”中反斜杠之后不是可用的转义字符"_s.arg(token);
  if (starts("invalid string: control character ")) {
    const std::string_view code = lexer.substr(std::string_view("invalid string: control character ").size(), 6);
    return u"字符串“%1”中有未转义的控制字符 %2"_s.arg(token, QString::fromUtf8(code));
  }
  if (starts("invalid number")) return u"数字“%1”的写法不对"_s.arg(token);
  if (starts("invalid BOM")) return u"文本开头的字节顺序标记（BOM）不完整"_s;
  if (starts("invalid comment")) return u"注释“%1”不完整"_s.arg(token);
  return u"无法识别“%1”"_s.arg(token);
}

// A token of a kind that may not stand where it stands. The parser's text of a string or
// a number is that token; before a punctuation mark or a literal it also holds what came
// since the last string or number, so those are named by their kind.
QString UnexpectedFault(std::string_view kind, const QString &token) {
  if (kind == "end of input") return u"文本在此处提前结束"_s;
  if (kind == "string literal") return u"此处不应出现字符串“%1”"_s.arg(token);
  if (kind == "number literal") return u"此处不应出现数字“%1”"_s.arg(token);
  for (const char *literal : {"true", "false", "null"})
    if (kind == std::string(literal) + " literal") return u"此处不应出现“%1”"_s.arg(QString::fromLatin1(literal));
  if (kind.size() == 3 && kind.front() == '\'' && kind.back() == '\'')
    return u"此处不应出现“%1”"_s.arg(QString::fromLatin1(kind.substr(1, 1)));
  return u"此处不应出现“%1”"_s.arg(token);
}

// What the parser read of a word it could not take (not true, false or null): the
// characters since the last mark or space before it.
QString LiteralRead(std::string_view read) {
  size_t from = 0;
  for (size_t i = 0; i + 1 < read.size(); ++i)
    if (std::string_view(" \t\r\n[]{},:\"").find(read[i]) != std::string_view::npos) from = i + 1;
  return EchoValue(read.substr(from));
}

// What belongs where the parser stopped, from its token name and the construct it was in.
QString ExpectedThing(std::string_view expected, std::string_view context) {
  if (expected == "string literal") return context == "object key" ? u"带引号的键名"_s : u"带引号的字符串"_s;
  if (expected == "':'") return u"“:”"_s;
  if (expected == "'}'") return u"“,”或“}”"_s;
  if (expected == "']'") return u"“,”或“]”"_s;
  if (expected == "'[', '{', or a literal") return u"一个值（对象、数组、带引号的字符串、数字、true、false 或 null）"_s;
  if (expected == "end of input") return u"文本的末尾（一个完整的值之后不应再有内容）"_s;
  return {};
}

}  // namespace
}  // namespace json_text

bool FindJsonTooDeep(const QString &text, int maxDepth, qsizetype &line, qsizetype &column) {
  return json_text::TooDeep(text.utf16(), text.size(), maxDepth, line, column, [](char16_t) { return true; });
}

bool FindJsonTooDeep(std::string_view utf8, int maxDepth, qsizetype &line, qsizetype &column) {
  return json_text::TooDeep(reinterpret_cast<const unsigned char *>(utf8.data()), static_cast<qsizetype>(utf8.size()),
                            maxDepth, line, column, [](unsigned char b) { return (b & 0xC0) != 0x80; });
}

QString JsonTooDeepMessage(qsizetype line, qsizetype column) {
  return u"JSON 文本嵌套超过 %1 层（第 %2 行第 %3 列），不是本程序的数据。"_s.arg(KMaxJsonDepth).arg(line).arg(column);
}

QString JsonSyntaxMessage(std::string_view text, const EJsonSyntax &e) {
  qsizetype line = 0, column = 0;
  json_text::StopPlace(text, e.Position, line, column);
  const QString token = EchoValue(std::string_view(e.Token));
  const std::string_view what(e.What);
  QString fault, expected;
  // out_of_range 406: "number overflow parsing ''"; parse_error 101: "… syntax error while
  // parsing <context> - <fault>[; last read: '']['; expected <token kind>]".
  if (e.Id == 406) {
    fault = u"数字“%1”超出了可表示的范围"_s.arg(token);
  } else {
    const size_t dash = what.find(" - ");
    const size_t parsing = what.find("while parsing ");
    const std::string_view context =
        parsing == std::string_view::npos || dash == std::string_view::npos || parsing > dash
            ? std::string_view()
            : what.substr(parsing + 14, dash - parsing - 14);
    std::string_view body = dash == std::string_view::npos ? std::string_view() : what.substr(dash + 3);
    std::string_view expectedKind;
    if (const size_t at = body.rfind("; expected "); at != std::string_view::npos) {
      const size_t lastRead = body.find("; last read: ''");
      if (lastRead == std::string_view::npos || at > lastRead) {
        expectedKind = body.substr(at + 11);
        body = body.substr(0, at);
      }
    }
    constexpr std::string_view KUnexpected = "unexpected ";
    if (body.substr(0, KUnexpected.size()) == KUnexpected) {
      fault = json_text::UnexpectedFault(body.substr(KUnexpected.size()), token);
      expected = json_text::ExpectedThing(expectedKind, context);
    } else {
      const std::string_view lexer = body.substr(0, body.find("; last read: "));
      fault = json_text::LexerFault(lexer, lexer == "invalid literal" ? json_text::LiteralRead(e.Token) : token);
      if (lexer == "invalid literal") expected = json_text::ExpectedThing(expectedKind, context);
    }
  }
  return u"JSON 文本无法解析：第 %1 行第 %2 列，%3%4。"_s.arg(line).arg(column).arg(
      fault, expected.isEmpty() ? QString() : u"，此处应为"_s + expected);
}

QString JsonDuplicateKeyMessage(const QString &where, std::string_view key) {
  return u"JSON 文本中键 \"%1\" 在同一对象中出现了两次（%2），不是本程序的数据。"_s.arg(
      EchoValue(key), where.isEmpty() ? u"顶层对象"_s : where);
}

void TJsonValueBuilder::RefuseSyntax(std::size_t position, const std::string &token, int id, const char *what) {
  // The parser quotes the token it read: a string of millions of characters, whole. The
  // error keeps as much of it as a message shows, and the words around it.
  EJsonSyntax e;
  e.Position = position;
  e.Id = id;
  e.Token = token.substr(0, 4 * static_cast<size_t>(KEchoChars) + 16);
  const std::string_view message(what);
  e.What = message;
  for (const char *opening : {"last read: '", "parsing '"}) {
    const std::string quoted = opening + token + "'";
    const size_t at = message.find(quoted);
    if (at == std::string_view::npos) continue;
    e.What = std::string(message.substr(0, at)) + opening + "'" + std::string(message.substr(at + quoted.size()));
    break;
  }
  throw e;
}

void TJsonValueBuilder::RefuseDuplicate(const string_t &k) const {
  QString where;
  for (size_t i = 1; i < FOpened.size(); ++i) {
    // The object or array that holds the next one: it is its last member.
    const nlohmann::ordered_json &around = *FOpened[i - 1];
    if (!where.isEmpty()) where += u' ';
    if (around.is_array()) {
      where += u"第 %1 项"_s.arg(around.size());
    } else {
      const std::string &key = around.get_ptr<const nlohmann::ordered_json::object_t *>()->back().first;
      where += u'"' + EchoValue(std::string_view(key)) + u'"';
    }
  }
  throw EJsonDuplicateKey{JsonDuplicateKeyMessage(where, k)};
}

namespace json_text {
namespace {

char *Put3(char *o, char32_t code) {
  *o++ = static_cast<char>(0xE0 | (code >> 12));
  *o++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
  *o++ = static_cast<char>(0x80 | (code & 0x3F));
  return o;
}

}  // namespace
}  // namespace json_text

void TJsonUtf8Writer::Append(const char16_t *units, size_t n) {
  using json_text::Put3;
  // Room for the most it can write (three bytes a unit, and a surrogate left waiting),
  // cut to what it wrote.
  const size_t at = FOut.size();
  FOut.resize(at + 3 * n + 3);
  char *o = FOut.data() + at;
  for (size_t i = 0; i < n; ++i) {
    const char16_t u = units[i];
    if (u < 0x80 && FHigh == 0) {
      *o++ = static_cast<char>(u);
      continue;
    }
    if (FHigh != 0) {
      if (u >= 0xDC00 && u <= 0xDFFF) {
        const char32_t code = 0x10000 + ((char32_t(FHigh) - 0xD800) << 10) + (u - 0xDC00);
        *o++ = static_cast<char>(0xF0 | (code >> 18));
        *o++ = static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (code & 0x3F));
        FHigh = 0;
        continue;
      }
      o = Put3(o, FHigh);
      FHigh = 0;
    }
    if (u < 0x80) {
      *o++ = static_cast<char>(u);
    } else if (u < 0x800) {
      *o++ = static_cast<char>(0xC0 | (u >> 6));
      *o++ = static_cast<char>(0x80 | (u & 0x3F));
    } else if (u >= 0xD800 && u <= 0xDBFF) {
      FHigh = u;
    } else {
      o = Put3(o, u);  // a low surrogate here has no partner before it
    }
  }
  FOut.resize(static_cast<size_t>(o - FOut.data()));
}

void TJsonUtf8Writer::Finish() {
  if (FHigh == 0) return;
  char bytes[3];
  FOut.append(bytes, static_cast<size_t>(json_text::Put3(bytes, FHigh) - bytes));
  FHigh = 0;
}

std::string JsonUtf8(QStringView text) {
  std::string utf8;
  TJsonUtf8Writer writer(utf8);
  writer.Append(text.utf16(), static_cast<size_t>(text.size()));
  writer.Finish();
  return utf8;
}

bool ParseJsonUtf8(std::string_view text, nlohmann::ordered_json &jo, QString &error) {
  qsizetype line = 0, column = 0;
  if (FindJsonTooDeep(text, KMaxJsonDepth, line, column)) {
    error = JsonTooDeepMessage(line, column);
    return false;
  }
  try {
    nlohmann::ordered_json parsed;
    TJsonValueBuilder builder(parsed);
    nlohmann::ordered_json::sax_parse(text, &builder);
    jo = std::move(parsed);
    return true;
  } catch (const EJsonDuplicateKey &e) {
    error = e.Message;
  } catch (const EJsonSyntax &e) {
    error = JsonSyntaxMessage(text, e);
  } catch (const nlohmann::json::exception &) {
    // The parser reports its faults through the builder; anything else is no text of ours.
    error = u"JSON 文本无法解析。"_s;
  }
  return false;
}

bool ParseJsonText(const QString &text, nlohmann::ordered_json &jo, QString &error) {
  return ParseJsonUtf8(JsonUtf8(text), jo, error);
}
