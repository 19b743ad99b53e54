#pragma once

// The sessions' JSON, read and written here alone: what ./check --export sessions and the dev
// build's readme_dialogues_json write, what the page saves, and what ./check --sessions FILE
// plays. tests/checker/sessions_example.json shows its form:
//   "encodings"    optional, and then {"shown": "windows-1252", "typed": "utf-8"}: the texts are
//                  Unicode, what a program shows being its Windows-1252 bytes decoded, and what is
//                  typed being sent to it in UTF-8
//   "sessions"     an array of sessions, each an object of
//     "program"      the program it is a session of
//     "source"       where it comes from: a README line, a case, a page
//     "secret"       guessing's only: the secret it was won against
//     "environment"  an object of NAME: VALUE settings, PRINTF_EXPONENT_DIGITS the one allowed
//     "steps"        an array of {"shown": text, "typed": the line typed there, its line end too}
//     "inputEnds"    optional, and then true: the input ends after the last step
//     "ending"       what the program writes after the last step
//     "error"        its standard error, "" for a session that ends with status 0
//     "status"       its exit status: 1 with an error line, 0 without

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "checker/sessions.hpp"
#include "checker/words.hpp"

namespace checker {

/// A file or document that is not the sessions' JSON: what is wrong, and where, in one line.
class SessionFileError : public std::runtime_error {
 public:
  /// What is wrong, in English and in French.
  SessionFileError(const std::string& english, std::string french)
      : std::runtime_error(english), french_(std::move(french)) {}
  /// What is wrong: `why` filled with `values` (see `filled`).
  SessionFileError(const Words& why, std::initializer_list<std::string> values)
      : SessionFileError(filled(why.in(Language::english), values),
                         filled(why.in(Language::french), values)) {}

  [[nodiscard]] std::string in(Language language) const {
    return language == Language::french ? french_ : what();
  }

 private:
  std::string french_;
};

/// `recorded` as the sessions' JSON.
std::string sessions_json(const std::vector<sessions::Recorded>& recorded);

/// The sessions of `json`, their texts back in the bytes the programs write; guessing's are left
/// out, as each was won against a secret that no other program draws.
/// Throws SessionFileError, naming the member at fault and what it should be.
std::vector<sessions::Recorded> sessions_from_json(std::string_view json);

/// The sessions of the file at `path`, as `sessions_from_json` reads them; a folder, a file that
/// cannot be read or one too large to be a session file is refused too.
/// Throws SessionFileError.
std::vector<sessions::Recorded> read_sessions_file(const std::filesystem::path& path);

}  // namespace checker
