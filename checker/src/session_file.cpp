#include "checker/session_file.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>

#include "console/encoding.hpp"
#include "console/notation.hpp"

namespace checker {

namespace {

// What a file that is no sessions file is refused for, in English and in French; a member's place
// stands before each.
constexpr Words the_document{"the document", "le document"};
constexpr Words should_be_a_string{"should be a string", "devrait être une chaîne"};
constexpr Words should_be_an_array{"should be an array", "devrait être un tableau"};
constexpr Words should_be_an_object{"should be an object", "devrait être un objet"};
constexpr Words should_be_whole{"should be a whole number", "devrait être un nombre entier"};
constexpr Words is_missing{"is missing", "manque"};
constexpr Words not_a_member{"is not a member of this form", "n'est pas un membre de cette forme"};
constexpr Words no_such_letter{
    "holds {}, which the programs cannot write: Windows-1252 has no such letter",
    "contient {}, que les programmes ne peuvent pas écrire : Windows-1252 n'a pas cette lettre"};
constexpr Words not_a_setting{"is not a setting that the programs read (only {} is)",
                              "n'est pas un réglage que les programmes lisent (seul {} l'est)"};
constexpr Words true_or_left_out{"should be true, or left out", "devrait être true, ou absent"};
constexpr Words status_without_error{"should be {}, as the session has no error line",
                                     "devrait être {}, car la session n'a pas de ligne d'erreur"};
constexpr Words status_with_error{"should be {}, as the session has an error line",
                                  "devrait être {}, car la session a une ligne d'erreur"};
constexpr Words other_encodings{"should be {}: the texts are read as no other",
                                "devrait être {} : les textes ne se lisent pas autrement"};
constexpr Words too_deep{"values nested deeper than {}: this is no sessions file",
                         "des valeurs imbriquées à plus de {} niveaux : ce n'est pas un fichier "
                         "de sessions"};
constexpr Words not_json{"not JSON: {}", "pas du JSON : {}"};
constexpr Words a_folder{"is a folder, not a sessions file",
                         "est un dossier, pas un fichier de sessions"};
constexpr Words unreadable_because{"cannot be read: {}", "ne peut pas être lu : {}"};
constexpr Words unreadable{"cannot be read", "ne peut pas être lu"};
constexpr Words too_large{"is larger than {} MiB, far more than any sessions file",
                          "dépasse {} Mio, bien plus qu'aucun fichier de sessions"};

// Members in the order they are written, which the page's writer keeps too.
using Json = nlohmann::ordered_json;

constexpr std::string_view shown_encoding = "windows-1252";
constexpr std::string_view typed_encoding = "utf-8";

// The document nests five deep (sessions, a session, its steps, a step); deeper is refused before
// it is built.
constexpr int deepest = 8;

// Far beyond any session file: a page's session of thousands of lines holds a few hundred KiB.
constexpr std::size_t most_bytes = std::size_t{16} << 20U;

Json encodings() { return {{"shown", shown_encoding}, {"typed", typed_encoding}}; }

// The JSON text of `text`, UTF-8 decoded from the program's Windows-1252 bytes.
std::string shown_text(std::string_view bytes) { return console::windows_1252_to_utf8(bytes); }

Json session_json(const sessions::Recorded& recorded) {
  const sessions::Dialogue& dialogue = recorded.dialogue;
  Json session = {{"program", recorded.program}, {"source", recorded.source}};
  if (const std::optional<int> secret = sessions::secret_of(recorded.program)) {
    session["secret"] = *secret;
  }
  Json environment = Json::object();
  for (const std::string& setting : recorded.environment) {
    const std::size_t equals = setting.find('=');
    environment[setting.substr(0, equals)] = setting.substr(equals + 1);
  }
  session["environment"] = environment;
  Json steps = Json::array();
  for (const sessions::Exchange& exchange : dialogue.exchanges) {
    steps.push_back({{"shown", shown_text(exchange.shown)}, {"typed", exchange.typed}});
  }
  session["steps"] = steps;
  if (dialogue.input_ends) {
    session["inputEnds"] = true;
  }
  session["ending"] = shown_text(dialogue.ending);
  session["error"] = shown_text(dialogue.error);
  session["status"] = dialogue.status();
  return session;
}

// A value of the document and where it stands in it ("sessions[2].steps[0].typed"), read as the
// form wants it or refused with that place.
class At {
 public:
  At(const Json& value, std::string where) : value_(value), where_(std::move(where)) {}

  [[noreturn]] void refuse(const Words& why, std::initializer_list<std::string> values = {}) const {
    const auto place = [this](Language language) {
      return where_.empty() ? the_document.in(language) : where_;
    };
    throw SessionFileError(
        place(Language::english) + " " + filled(why.in(Language::english), values),
        place(Language::french) + " " + filled(why.in(Language::french), values));
  }

  [[nodiscard]] const Json& value() const { return value_; }

  [[nodiscard]] std::string text() const {
    if (!value_.is_string()) {
      refuse(should_be_a_string);
    }
    return value_.get<std::string>();
  }

  // The member `name`, which the object must have.
  [[nodiscard]] At member(std::string_view name) const {
    std::optional<At> found = optional_member(name);
    if (!found) {
      At(value_, join(name)).refuse(is_missing);
    }
    return *found;
  }

  [[nodiscard]] std::optional<At> optional_member(std::string_view name) const {
    const auto found = object().find(name);
    return found == value_.end() ? std::nullopt : std::optional(At(*found, join(name)));
  }

  // Refuses a member not among `known`: a misspelt one would otherwise be read as missing.
  void only_members(std::initializer_list<std::string_view> known) const {
    for (const auto& [name, member] : object().items()) {
      if (std::find(known.begin(), known.end(), name) == known.end()) {
        At(member, join(name)).refuse(not_a_member);
      }
    }
  }

  [[nodiscard]] std::vector<At> items() const {
    if (!value_.is_array()) {
      refuse(should_be_an_array);
    }
    std::vector<At> all;
    for (std::size_t index = 0; index < value_.size(); ++index) {
      all.emplace_back(value_[index], where_ + "[" + std::to_string(index) + "]");
    }
    return all;
  }

 private:
  [[nodiscard]] const Json& object() const {
    if (!value_.is_object()) {
      refuse(should_be_an_object);
    }
    return value_;
  }

  // The place of member `name`: after a dot when it is a word, and otherwise as JSON writes it,
  // in brackets, so that whatever a name holds, the place stays on one line.
  [[nodiscard]] std::string join(std::string_view name) const {
    const bool word = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
      return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
    });
    if (!word) {
      return where_ + "[" + Json(name).dump(-1, ' ', false, Json::error_handler_t::replace) + "]";
    }
    return where_.empty() ? std::string(name) : where_ + "." + std::string(name);
  }

  const Json& value_;
  std::string where_;
};

// `text`, UTF-8 decoded from Windows-1252, as the bytes it was decoded from: each letter found
// back through the console's own conversion.
std::string as_windows_1252(const At& at) {
  static const std::map<std::string, char> bytes_of = [] {
    std::map<std::string, char> map;
    for (int byte = 0x80; byte <= 0xFF; ++byte) {
      const char c = static_cast<char>(byte);
      map.emplace(console::windows_1252_to_utf8(std::string_view(&c, 1)), c);
    }
    return map;
  }();
  const std::string text = at.text();  // valid UTF-8, as the parser checked
  std::string bytes;
  for (std::size_t start = 0; start < text.size();) {
    const auto lead = static_cast<unsigned char>(text[start]);
    const std::size_t length = lead < 0x80U ? 1 : lead < 0xE0U ? 2 : lead < 0xF0U ? 3 : 4;
    const std::string letter = text.substr(start, length);
    if (length == 1) {
      bytes += letter;
    } else if (const auto found = bytes_of.find(letter); found != bytes_of.end()) {
      bytes += found->second;
    } else {
      at.refuse(no_such_letter, {letter});
    }
    start += length;
  }
  return bytes;
}

// The NAME=VALUE settings of `at`; only those that the programs read.
std::vector<std::string> environment_from(const At& at) {
  std::vector<std::string> settings;
  for (const auto& [name, value] : at.value().items()) {
    const At setting = at.member(name);
    if (name != console::exponent_digits_variable) {
      setting.refuse(not_a_setting, {std::string(console::exponent_digits_variable)});
    }
    settings.push_back(name + "=" + setting.text());
  }
  return settings;
}

sessions::Recorded recorded_from(const At& session) {
  session.only_members({"program", "source", "secret", "environment", "steps", "inputEnds",
                        "ending", "error", "status"});
  sessions::Recorded recorded;
  recorded.program = session.member("program").text();
  recorded.source = session.member("source").text();
  if (const std::optional<At> secret = session.optional_member("secret");
      secret && !secret->value().is_number_integer()) {
    secret->refuse(should_be_whole);
  }
  recorded.environment = environment_from(session.member("environment"));
  for (const At& step : session.member("steps").items()) {
    step.only_members({"shown", "typed"});
    recorded.dialogue.exchanges.push_back(
        {as_windows_1252(step.member("shown")), step.member("typed").text()});
  }
  if (const std::optional<At> input_ends = session.optional_member("inputEnds")) {
    if (input_ends->value() != true) {
      input_ends->refuse(true_or_left_out);
    }
    recorded.dialogue.input_ends = true;
  }
  recorded.dialogue.ending = as_windows_1252(session.member("ending"));
  recorded.dialogue.error = as_windows_1252(session.member("error"));
  const At status = session.member("status");
  if (status.value() != recorded.dialogue.status()) {
    status.refuse(recorded.dialogue.error.empty() ? status_without_error : status_with_error,
                  {std::to_string(recorded.dialogue.status())});
  }
  return recorded;
}

// `text` parsed, or refused with where it stops being JSON.
Json parsed(std::string_view text) {
  try {
    return Json::parse(text, [](int depth, Json::parse_event_t /*event*/, Json& /*value*/) {
      if (depth > deepest) {
        throw SessionFileError(too_deep, {std::to_string(deepest)});
      }
      return true;
    });
  } catch (const Json::exception& error) {
    // A syntax error, or a number beyond a double's range. Its text begins with the library's own
    // tag, "[json.exception.parse_error.101] ", and may end, after "; last read: ", with the bytes
    // read last, line ends included: kept to the line between them.
    std::string_view what = error.what();
    what.remove_prefix(what.find(']') + 2);
    throw SessionFileError(not_json, {std::string(what.substr(0, what.find("; last read: ")))});
  }
}

}  // namespace

std::string sessions_json(const std::vector<sessions::Recorded>& recorded) {
  Json all = Json::array();
  for (const sessions::Recorded& session : recorded) {
    all.push_back(session_json(session));
  }
  const Json document = {{"encodings", encodings()}, {"sessions", all}};
  return document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

std::vector<sessions::Recorded> sessions_from_json(std::string_view json) {
  const Json document = parsed(json);
  const At root(document, "");
  root.only_members({"encodings", "sessions"});
  if (const std::optional<At> given = root.optional_member("encodings");
      given && given->value() != encodings()) {
    given->refuse(other_encodings, {encodings().dump()});
  }
  std::vector<sessions::Recorded> all;
  for (const At& session : root.member("sessions").items()) {
    sessions::Recorded recorded = recorded_from(session);
    if (!sessions::secret_of(recorded.program)) {
      all.push_back(std::move(recorded));
    }
  }
  return all;
}

std::vector<sessions::Recorded> read_sessions_file(const std::filesystem::path& path) {
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) {
    throw SessionFileError(a_folder, {});
  }
  std::ifstream file(path, std::ios::binary);
  if (!file.is_open()) {
    throw SessionFileError(unreadable_because, {std::strerror(errno)});
  }
  std::string text;
  std::array<char, 65536> chunk{};
  while (file && text.size() <= most_bytes) {
    file.read(chunk.data(), chunk.size());
    text.append(chunk.data(), static_cast<std::size_t>(file.gcount()));
  }
  if (file.bad()) {
    throw SessionFileError(unreadable, {});
  }
  if (text.size() > most_bytes) {
    throw SessionFileError(too_large, {std::to_string(most_bytes >> 20U)});
  }
  return sessions_from_json(text);
}

}  // namespace checker
