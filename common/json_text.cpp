#include "common/json_text.h"

#include <nlohmann/json.hpp>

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
  // parse_error for the syntax, out_of_range for a number beyond double ("1e999").
  return u"JSON 文本无法解析：%1"_s.arg(QString::fromUtf8(what));
}

bool ParseJsonUtf8(std::string_view text, nlohmann::ordered_json &jo, QString &error) {
  qsizetype line = 0, column = 0;
  if (FindJsonTooDeep(text, KMaxJsonDepth, line, column)) {
    error = JsonTooDeepMessage(line, column);
    return false;
  }
  try {
    jo = nlohmann::ordered_json::parse(text);
    return true;
  } catch (const nlohmann::json::exception &e) {
    error = JsonSyntaxMessage(e.what());
    return false;
  }
}

bool ParseJsonText(const QString &text, nlohmann::ordered_json &jo, QString &error) {
  return ParseJsonUtf8(text.toStdString(), jo, error);
}
