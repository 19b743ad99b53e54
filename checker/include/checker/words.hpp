#pragma once

// The checker's words, in English or in French: a session passed or failed, and where a program
// departed from a session, with what cannot be seen made visible.

#include <initializer_list>
#include <string>
#include <string_view>

#include "checker/play.hpp"
#include "checker/sessions.hpp"

namespace checker {

enum class Language { english, french };

/// A text in each language.
struct Words {
  std::string_view english;
  std::string_view french;

  [[nodiscard]] std::string in(Language language) const {
    return std::string(language == Language::french ? french : english);
  }
};

/// What sets a name apart from what is said of it: French sets a space before a colon.
inline constexpr Words colon{": ", " : "};

/// The words that name a line typed, what a session shows and what a program wrote.
inline constexpr Words typed_words{"typed", "saisi"};
inline constexpr Words expected_words{"expected", "attendu"};
inline constexpr Words written_words{"written", "écrit"};

/// `what`, then what is said of it: "file: not found".
std::string named(std::string_view what, std::string_view of_it, Language language);

/// How many columns `text` takes on a terminal: its UTF-8 letters, one each.
std::size_t columns_of(std::string_view text);

/// `text` with each "{}" replaced, in turn, by the next of `values`, which are not read again.
std::string filled(std::string text, std::initializer_list<std::string> values);

/// `byte` in two hexadecimal digits.
std::string hex(char byte);

/// French where the locale's language is French (LC_ALL, then LC_MESSAGES, then LANG, as the C
/// library chooses), English otherwise.
Language language_from_environment();

/// `bytes` in double quotes, each byte that is not printable ASCII written as an escape: \n, \r,
/// \t, \" and \\, otherwise \xHH; a space stays a space, which the quotes show.
std::string visible(std::string_view bytes);

/// The line that says whether session `name` passed, and when it plays this project's choice
/// rather than the exercise (--strict), that it does.
std::string session_line(std::string_view name, bool passed, bool projects_choice,
                         Language language);

/// Where the program departed from `dialogue`, as `verdict` has it, in a few lines.
std::string departure_text(const Verdict& verdict, const sessions::Dialogue& dialogue,
                           const Limits& limits, Language language);

/// Why `program`, whose file begins with `first_bytes`, cannot be run, and how to check it: as
/// "a Python source: check it as python3 x.py".
std::string cannot_run_hint(std::string_view program, std::string_view first_bytes,
                            Language language);

/// A line that says what keeps the checker from checking: "check: " and `message`, French
/// setting a space before the colon.
std::string error_line(std::string_view message, Language language);

/// The summary: how many of `count` sessions passed.
std::string summary_line(std::size_t passed, std::size_t count, Language language);

/// The note, said once a check, that the program's \r\n line ends were read as \n.
std::string windows_line_ends_note(Language language);

}  // namespace checker
