#pragma once
// JSON text from outside (task documents and payloads, locking info, wizard models, the
// service's answers): the one parser every reader of such text goes through.
#include <QString>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// Deepest nesting of arrays and objects accepted. Every format of this program stays
// far below it; a hostile text nested tens of thousands of levels deep would otherwise
// exhaust the stack in the recursive walks over the parsed value.
inline constexpr int KMaxJsonDepth = 64;

// Parses a JSON text; false with a message naming the position of the fault. A text
// nested deeper than KMaxJsonDepth is refused before any value is built.
bool ParseJsonText(const QString &text, nlohmann::ordered_json &jo, QString &error);
// The same for UTF-8 text, which the parser reads without a converted copy.
bool ParseJsonUtf8(std::string_view text, nlohmann::ordered_json &jo, QString &error);

// The line and column (1-based; columns count characters) of the first array or object
// that opens deeper than maxDepth, outside strings; false when there is none.
bool FindJsonTooDeep(const QString &text, int maxDepth, qsizetype &line, qsizetype &column);
bool FindJsonTooDeep(std::string_view utf8, int maxDepth, qsizetype &line, qsizetype &column);
// The message of a text FindJsonTooDeep refuses.
QString JsonTooDeepMessage(qsizetype line, qsizetype column);
// The message of a text the parser refuses, from the parser's exception text.
QString JsonSyntaxMessage(const char *what);

// A key or text for the JSON library, which holds UTF-8.
inline std::string U8(const QString &s) { return s.toStdString(); }
