#pragma once
// The value builder every parse of outside JSON text hands to the parser (sax_parse):
// the library's own, refusing a key that stands twice in one object. The library would
// keep the last value and drop the first without a word, and this program's writer
// never writes one, so a document holding one was made or changed elsewhere.
#include <QString>
#include <cstddef>
#include <string>
#include <nlohmann/json.hpp>
#include <vector>

// A key that stands twice in one object: the message names the key and the object.
struct EJsonDuplicateKey {
  QString Message;
};

// A text the parser refuses: where it stopped (bytes read), what it had read of the token
// there (cut to what a message shows), and the parser's words without that token, which
// JsonSyntaxMessage (common/json_text.h) turns into the user's.
struct EJsonSyntax {
  std::size_t Position = 0;
  std::string Token;
  int Id = 0;
  std::string What;
};

class TJsonValueBuilder : public nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json> {
  using Base = nlohmann::detail::json_sax_dom_parser<nlohmann::ordered_json>;

public:
  explicit TJsonValueBuilder(nlohmann::ordered_json &root) : Base(root), FValue(root) {}

  bool start_object(std::size_t n) {
    Base::start_object(n);
    FOpened.push_back(Newest());
    return true;
  }
  bool start_array(std::size_t n) {
    Base::start_array(n);
    FOpened.push_back(Newest());
    return true;
  }
  bool end_object() {
    FOpened.pop_back();
    return Base::end_object();
  }
  bool end_array() {
    FOpened.pop_back();
    return Base::end_array();
  }
  // A new key grows the object by one member; a key it holds already leaves it as it is.
  // The parser reports every fault of the text here.
  template <class Exception>
  bool parse_error(std::size_t position, const std::string &token, const Exception &ex) {
    RefuseSyntax(position, token, ex.id, ex.what());
  }
  bool key(string_t &k) {
    const nlohmann::ordered_json::object_t &object = *FOpened.back()->get_ptr<const nlohmann::ordered_json::object_t *>();
    const std::size_t before = object.size();
    Base::key(k);
    if (object.size() == before) RefuseDuplicate(k);
    return true;
  }

private:
  // The container the parser has just opened: the root, or the last member of the one
  // around it (an object's members keep their order and a new key goes last).
  nlohmann::ordered_json *Newest() {
    if (FOpened.empty()) return &FValue;
    nlohmann::ordered_json &around = *FOpened.back();
    if (around.is_array()) return &around.get_ptr<nlohmann::ordered_json::array_t *>()->back();
    return &around.get_ptr<nlohmann::ordered_json::object_t *>()->back().second;
  }
  [[noreturn]] void RefuseDuplicate(const string_t &k) const;
  [[noreturn]] static void RefuseSyntax(std::size_t position, const std::string &token, int id, const char *what);

  nlohmann::ordered_json &FValue;
  // The containers open around the parser's position, outermost first. A container
  // stays where it is while one inside it is open: its parent gains no member meanwhile.
  std::vector<nlohmann::ordered_json *> FOpened;
};
