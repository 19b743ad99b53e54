#include "checker/session_file.hpp"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>

#include "console/encoding.hpp"

namespace checker {

namespace {

// A JSON value, as much of JSON as the dialogues' document uses.
struct Value {
  enum class Kind { null, boolean, number, string, array, object };
  Kind kind = Kind::null;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text = {};                                    // a string's, in UTF-8
  std::vector<Value> items = {};                            // an array's
  std::vector<std::pair<std::string, Value>> members = {};  // an object's, in order

  [[nodiscard]] const Value& at(std::string_view name) const {
    for (const auto& [key, value] : members) {
      if (key == name) {
        return value;
      }
    }
    throw SessionFileError("no \"" + std::string(name) + "\"");
  }

  [[nodiscard]] bool has(std::string_view name) const {
    return std::any_of(members.begin(), members.end(),
                       [name](const auto& member) { return member.first == name; });
  }
};

// The document's values nest four deep; deeper ones are refused, so that no document can exhaust
// the stack of this parser, whose functions call each other for nested values.
constexpr int deepest = 16;

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  Value document() {
    Value value = parse_value();
    skip_blanks();
    if (at_ != text_.size()) {
      fail("text after the document");
    }
    return value;
  }

 private:
  [[noreturn]] void fail(const std::string& what) const {
    throw SessionFileError(what + " at byte " + std::to_string(at_));
  }

  void skip_blanks() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  bool take(std::string_view literal) {
    skip_blanks();
    if (text_.substr(at_).starts_with(literal)) {
      at_ += literal.size();
      return true;
    }
    return false;
  }

  void expect(char c) {
    if (!take(std::string_view(&c, 1))) {
      fail(std::string("'") + c + "' expected");
    }
  }

  // NOLINTNEXTLINE(misc-no-recursion): bounded by `deepest`
  Value parse_value(int depth = 0) {
    if (depth == deepest) {
      fail("values nested too deep");
    }
    skip_blanks();
    if (take("{")) {
      return parse_object(depth + 1);
    }
    if (take("[")) {
      return parse_array(depth + 1);
    }
    if (at_ < text_.size() && text_[at_] == '"') {
      return {.kind = Value::Kind::string, .text = parse_string()};
    }
    if (take("true")) {
      return {.kind = Value::Kind::boolean, .boolean = true};
    }
    if (take("false")) {
      return {.kind = Value::Kind::boolean};
    }
    if (take("null")) {
      return {};
    }
    std::int64_t number = 0;
    const auto [end, error] =
        std::from_chars(text_.data() + at_, text_.data() + text_.size(), number);
    if (error != std::errc{}) {
      fail("a value expected");
    }
    at_ = static_cast<std::size_t>(end - text_.data());
    return {.kind = Value::Kind::number, .number = number};
  }

  // NOLINTNEXTLINE(misc-no-recursion): bounded by `deepest`
  Value parse_object(int depth) {
    Value object{.kind = Value::Kind::object};
    if (take("}")) {
      return object;
    }
    do {
      skip_blanks();
      std::string name = parse_string();
      expect(':');
      object.members.emplace_back(std::move(name), parse_value(depth));
    } while (take(","));
    expect('}');
    return object;
  }

  // NOLINTNEXTLINE(misc-no-recursion): bounded by `deepest`
  Value parse_array(int depth) {
    Value array{.kind = Value::Kind::array};
    if (take("]")) {
      return array;
    }
    do {
      array.items.push_back(parse_value(depth));
    } while (take(","));
    expect(']');
    return array;
  }

  // Four hexadecimal digits after \u.
  std::uint32_t parse_hex4() {
    std::uint32_t code = 0;
    const auto [end, error] = std::from_chars(
        text_.data() + at_, text_.data() + std::min(at_ + 4, text_.size()), code, 16);
    if (error != std::errc{} || end != text_.data() + at_ + 4) {
      fail("four hexadecimal digits expected");
    }
    at_ += 4;
    return code;
  }

  static void append_utf8(std::string& out, std::uint32_t code) {
    if (code < 0x80U) {
      out += static_cast<char>(code);
    } else if (code < 0x800U) {
      out += static_cast<char>(0xC0U | (code >> 6U));
      out += static_cast<char>(0x80U | (code & 0x3FU));
    } else if (code < 0x10000U) {
      out += static_cast<char>(0xE0U | (code >> 12U));
      out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
      out += static_cast<char>(0x80U | (code & 0x3FU));
    } else {
      out += static_cast<char>(0xF0U | (code >> 18U));
      out += static_cast<char>(0x80U | ((code >> 12U) & 0x3FU));
      out += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
      out += static_cast<char>(0x80U | (code & 0x3FU));
    }
  }

  std::string parse_string() {
    if (at_ >= text_.size() || text_[at_] != '"') {
      fail("a string expected");
    }
    ++at_;
    std::string out;
    while (at_ < text_.size() && text_[at_] != '"') {
      const char c = text_[at_++];
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) {
        break;
      }
      const char escaped = text_[at_++];
      const std::map<char, char> simple = {{'"', '"'},  {'\\', '\\'}, {'/', '/'},  {'b', '\b'},
                                           {'f', '\f'}, {'n', '\n'},  {'r', '\r'}, {'t', '\t'}};
      if (const auto found = simple.find(escaped); found != simple.end()) {
        out += found->second;
      } else if (escaped == 'u') {
        std::uint32_t code = parse_hex4();
        if (code >= 0xD800U && code < 0xDC00U && take("\\u")) {  // a surrogate pair
          code = 0x10000U + ((code - 0xD800U) << 10U) + (parse_hex4() - 0xDC00U);
        }
        append_utf8(out, code);
      } else {
        fail("an unknown escape");
      }
    }
    if (at_ >= text_.size()) {
      fail("an unfinished string");
    }
    ++at_;
    return out;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// `text`, UTF-8 decoded from Windows-1252, as the bytes it was decoded from: each letter found
// back through the console's own conversion.
std::string as_windows_1252(const std::string& text) {
  static const std::map<std::string, char> bytes_of = [] {
    std::map<std::string, char> map;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char c = static_cast<char>(byte);
      map.emplace(console::windows_1252_to_utf8(std::string_view(&c, 1)), c);
    }
    return map;
  }();
  std::string bytes;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
    const std::string letter = text.substr(at, length);
    if (length == 1) {
      bytes += letter;
    } else if (const auto found = bytes_of.find(letter); found != bytes_of.end()) {
      bytes += found->second;
    } else {
      throw SessionFileError("a letter that Windows-1252 does not hold: " + letter);
    }
    at += length;
  }
  return bytes;
}

sessions::Recorded recorded_from(const Value& session) {
  sessions::Recorded recorded;
  recorded.program = session.at("program").text;
  recorded.source = session.at("source").text;
  for (const auto& [name, value] : session.at("environment").members) {
    recorded.environment.push_back(name + "=" + value.text);
  }
  for (const Value& step : session.at("steps").items) {
    recorded.dialogue.exchanges.push_back(
        {as_windows_1252(step.at("shown").text), step.at("typed").text});
  }
  recorded.dialogue.ending = as_windows_1252(session.at("ending").text);
  recorded.dialogue.error = as_windows_1252(session.at("error").text);
  recorded.dialogue.input_ends = session.has("inputEnds") && session.at("inputEnds").boolean;
  if (recorded.dialogue.status() != session.at("status").number) {
    throw SessionFileError(recorded.source + ": a status that its error line does not give");
  }
  return recorded;
}

}  // namespace

std::vector<sessions::Recorded> sessions_from_json(std::string_view json) {
  const Value document = Parser(json).document();
  std::vector<sessions::Recorded> all;
  for (const Value& session : document.at("sessions").items) {
    if (!sessions::secret_of(session.at("program").text)) {
      all.push_back(recorded_from(session));
    }
  }
  return all;
}

}  // namespace checker
