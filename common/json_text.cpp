#include "common/json_text.h"

#include <nlohmann/json.hpp>

#include "common/error2.h"
#include "common/json_value_builder.h"

using namespace Qt::StringLiterals;

namespace json_text {
namespace {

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
    switch (c) {
      case U'"': inString = true; break;
      case U'\n': ++lineNo, lineStart = i + 1; break;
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

// The end of the token quoted from start in the parser's message: before "; expected …"
// (a name of a token kind, short) when that follows, else at the last quote.
size_t TokenEnd(std::string_view message, size_t start) {
  constexpr size_t KLongestExpected = 64;
  const size_t expected = message.rfind("'; expected ");
  if (expected != std::string_view::npos && expected >= start && message.size() - expected <= KLongestExpected)
    return expected;
  const size_t quote = message.rfind('\'');
  return quote != std::string_view::npos && quote >= start ? quote : message.size();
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

QString JsonSyntaxMessage(const char *what) {
  // parse_error for the syntax ("…; last read: '<token>'"), out_of_range for a number
  // beyond double ("number overflow parsing '<token>'"). The token is what the parser read
  // of the value it stopped in: a string of millions of characters, whole.
  const std::string_view message(what);
  for (const std::string_view opening : {std::string_view("last read: '"), std::string_view("parsing '")}) {
    const size_t at = message.find(opening);
    if (at == std::string_view::npos) continue;
    const size_t start = at + opening.size();
    const size_t end = json_text::TokenEnd(message, start);
    return u"JSON 文本无法解析："_s + QString::fromUtf8(message.substr(0, start)) +
           EchoValue(message.substr(start, end - start)) + QString::fromUtf8(message.substr(end));
  }
  return u"JSON 文本无法解析：%1"_s.arg(QString::fromUtf8(what));
}

QString JsonDuplicateKeyMessage(const QString &where, std::string_view key) {
  return u"JSON 文本中键 \"%1\" 在同一对象中出现了两次（%2），不是本程序的数据。"_s.arg(
      EchoValue(key), where.isEmpty() ? u"顶层对象"_s : where);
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
  } catch (const nlohmann::json::exception &e) {
    error = JsonSyntaxMessage(e.what());
  }
  return false;
}

bool ParseJsonText(const QString &text, nlohmann::ordered_json &jo, QString &error) {
  return ParseJsonUtf8(JsonUtf8(text), jo, error);
}
