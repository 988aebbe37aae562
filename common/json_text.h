#pragma once
// JSON text from outside (task documents and payloads, locking info, wizard models, the
// service's answers): the one parser every reader of such text goes through.
#include <QString>
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

// Deepest nesting of arrays and objects accepted. Every format of this program stays
// far below it; a hostile text nested tens of thousands of levels deep would otherwise
// exhaust the stack in the recursive walks over the parsed value.
inline constexpr int KMaxJsonDepth = 64;

// Parses a JSON text; false with a message naming the position of the fault. A text
// nested deeper than KMaxJsonDepth is refused before any value is built, and a key that
// stands twice in one object where the parser meets it (common/json_value_builder.h).
bool ParseJsonText(const QString &text, nlohmann::ordered_json &jo, QString &error);
// The same for UTF-8 text, which the parser reads without a converted copy.
bool ParseJsonUtf8(std::string_view text, nlohmann::ordered_json &jo, QString &error);

// UTF-16 text as the UTF-8 the parser reads. A surrogate without its partner is written
// as the three bytes of its code, which no UTF-8 text holds, so the parser refuses it
// where it stands, with line and column, as it refuses ill-formed bytes of a UTF-8 file.
// (Qt's own conversion writes "?" for it, and the text would load changed.)
class TJsonUtf8Writer {
public:
  explicit TJsonUtf8Writer(std::string &out) : FOut(out) {}
  // Appends the units; a surrogate pair may be split between two calls.
  void Append(const char16_t *units, size_t n);
  // Ends the text: a high surrogate still waiting for its partner is written alone.
  void Finish();

private:
  std::string &FOut;
  char16_t FHigh = 0;  // a high surrogate waiting for its partner, or 0
};
// A whole text so written.
std::string JsonUtf8(QStringView text);

// The line and column (1-based; columns count characters) of the first array or object
// that opens deeper than maxDepth, outside strings; false when there is none.
bool FindJsonTooDeep(const QString &text, int maxDepth, qsizetype &line, qsizetype &column);
bool FindJsonTooDeep(std::string_view utf8, int maxDepth, qsizetype &line, qsizetype &column);
// The message of a text FindJsonTooDeep refuses.
QString JsonTooDeepMessage(qsizetype line, qsizetype column);
// The message of a text the parser refuses (text: the UTF-8 it read): the line and column
// where it stopped (columns count characters), what is wrong there and, where the syntax
// allows only some things, what belongs there; the token it quotes is cut as EchoValue
// cuts (common/error2.h).
struct EJsonSyntax;
QString JsonSyntaxMessage(std::string_view text, const EJsonSyntax &e);
// The message of a key that stands twice in one object: where is the object's place
// ("\"Teachers\" 第 2 项"), empty for the outermost object.
QString JsonDuplicateKeyMessage(const QString &where, std::string_view key);

// A key or text for the JSON library, which holds UTF-8.
inline std::string U8(const QString &s) { return s.toStdString(); }
