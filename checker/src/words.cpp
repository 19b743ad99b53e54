/*
 * Puts what the checker says into English or French, and makes program output fit to print. Each
 * message is a pair of texts whose "{}" marks are filled, in order, once the language is chosen.
 * departure_text is the centre: it says where a session went wrong, takes the meaning from
 * meaning_of, fills in its numbers, then adds the bytes that differ and the end of standard error.
 * Bytes from a program pass through visible, safe_line or the difference helpers before they are
 * shown. The tables are constants, so the functions share no changing state.
 */
#include "checker/words.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "checker/difference.hpp"

namespace checker {

namespace {

constexpr Words passed_words{"passed", "réussie"};
constexpr Words failed_words{"FAILED", "ÉCHOUÉE"};
constexpr Words projects_choice_words{"(this project's choice, not the exercise's)",
                                      "(choix de ce projet, pas de l'exercice)"};
// Values are put in by position, so both languages must name them in the same order: here the
// sessions passed, then their count.
constexpr Words summary_words{"{} of {} sessions passed", "{} sessions réussies sur {}"};
// The doubled backslashes are meant: the reader sees the characters \r\n, not a line end.
constexpr Words windows_line_ends_words{
    "note: the program writes \\r\\n line ends, as Windows programs in text mode do: they were "
    "read as \\n (--strict holds it to \\n)",
    "note : le programme écrit des fins de ligne \\r\\n, comme les programmes Windows en mode "
    "texte : elles ont été lues comme \\n (--strict l'en tient à \\n)"};
constexpr Words before_typing{"before {} is typed (exchange {})",
                              "avant la saisie de {} (échange {})"};
constexpr Words at_the_end{"at the end", "à la fin"};
constexpr Words position{"line {}, column {} of the output", "ligne {}, colonne {} de la sortie"};
constexpr Words error_words{"what it wrote on standard error:",
                            "ce qu'il a écrit sur la sortie d'erreur :"};
constexpr Words error_end_words{
    "the last {} of the {} lines it wrote on standard error:",
    "les {} dernières des {} lignes qu'il a écrites sur la sortie d'erreur :"};

// What a file that cannot be run is, by its name's extension, and how it is checked instead: "{}"
// is the file, and "{}" then the program that a compiler makes of it.
struct Source {
  // Kept with its dot, so that a program named "happy" is not taken for a ".py" source. The dot
  // also keeps one entry from matching another's files: "a.cc" does not end with ".c". The order
  // of the table is therefore free.
  std::string_view extension;
  Words hint;
};
// In each hint the first "{}" is the file as it was given, and later ones are its name without
// folder or extension; a new entry must keep to that order in both languages.
constexpr std::array sources{
    Source{".py",
           {"a Python source: check it as python3 {}",
            "un source Python : vérifiez-le par python3 {}"}},
    Source{".c",
           {"a C source: compile it first (cc {} -o {}), then check ./{}",
            "un source C : compilez-le d'abord (cc {} -o {}), puis vérifiez ./{}"}},
    Source{".cpp",
           {"a C++ source: compile it first (c++ {} -o {}), then check ./{}",
            "un source C++ : compilez-le d'abord (c++ {} -o {}), puis vérifiez ./{}"}},
    Source{".cc",
           {"a C++ source: compile it first (c++ {} -o {}), then check ./{}",
            "un source C++ : compilez-le d'abord (c++ {} -o {}), puis vérifiez ./{}"}},
    Source{".java",
           {"a Java source: compile it first (javac {}), then check java -cp . {}",
            "un source Java : compilez-le d'abord (javac {}), puis vérifiez java -cp . {}"}},
    Source{".js",
           {"a JavaScript source: check it as node {}",
            "un source JavaScript : vérifiez-le par node {}"}},
    Source{".sh", {"a shell script: check it as sh {}", "un script shell : vérifiez-le par sh {}"}},
    Source{".pl",
           {"a Perl script: check it as perl {}", "un script Perl : vérifiez-le par perl {}"}},
};
constexpr Words windows_program{"a Windows program: build it here from its source",
                                "un programme Windows : construisez-le ici depuis son source"};
constexpr Words foreign_program{
    "a program built for another system or processor: build it here from its source",
    "un programme construit pour un autre système ou processeur : construisez-le ici depuis son "
    "source"};
constexpr Words missing_interpreter{"its #! line names an interpreter that is not here: {}",
                                    "sa ligne #! nomme un interpréteur absent d'ici : {}"};
constexpr Words script_without_interpreter{
    "a script without a #! line naming its interpreter: check it as <interpreter> {}",
    "un script sans ligne #! qui nomme son interpréteur : vérifiez-le par <interpréteur> {}"};

// How much of standard error a verdict shows: its last lines, each cut to a screen's width.
constexpr std::size_t error_lines_shown = 5;
// Counted in bytes of the line before escaping, so a line full of control characters can come out
// wider.
constexpr std::size_t error_line_width = 160;

// What `departure` means, said after where it happened.
Words meaning_of(Departure departure) {
  // Without a default case, a compiler can warn when a new departure has no words here. A text
  // that holds "{}" also needs a case in departure_text to fill it, or the marks are printed as
  // they stand.
  switch (departure) {
    case Departure::none:
      return {"", ""};
    case Departure::differs:
      return {"the output differs", "la sortie diffère"};
    case Departure::late:
      return {
          "what the program shows here came only once the line was typed: it waited for "
          "input before flushing its output (a terminal shows it anyway; a grader, through "
          "pipes, does not), or it writes this only after reading",
          "ce que le programme affiche ici n'est venu qu'une fois la ligne saisie : il "
          "attendait la saisie sans avoir vidé sa sortie (un terminal l'affiche quand même ; "
          "un correcteur, par des tubes, non), ou il ne l'écrit qu'après la lecture"};
    case Departure::early:
      return {"the program wrote this before the line it answers was typed",
              "le programme a écrit ceci avant la saisie de la ligne à laquelle il répond"};
    case Departure::after_end:
      return {"the program wrote this after the end of what it should write",
              "le programme a écrit ceci après la fin de ce qu'il doit écrire"};
    case Departure::on_error:
      return {"what the program shows here went to its standard error, not its standard output",
              "ce que le programme affiche ici est allé sur sa sortie d'erreur, pas sur sa sortie "
              "standard"};
    case Departure::reads_to_end:
      return {
          "the program answered only once its input ended: it reads all its input before "
          "answering, where a grader types a line and waits for what it shows",
          "le programme n'a répondu qu'une fois sa saisie terminée : il lit toute sa saisie "
          "avant de répondre, là où un correcteur saisit une ligne et attend ce qu'il affiche"};
    case Departure::waits:
      return {"the program waits for input that the session does not type",
              "le programme attend une saisie que la session ne fait pas"};
    case Departure::silent:
      return {
          "the program wrote nothing more within {} ms and did not end: it waits for input "
          "that the session does not type, or it hangs",
          "le programme n'a plus rien écrit en {} ms et ne s'est pas terminé : il attend une "
          "saisie que la session ne fait pas, ou il est bloqué"};
    case Departure::ended_early:
      return {"the program ended, with status {}, before writing all it should",
              "le programme s'est terminé, avec le statut {}, avant d'avoir écrit tout ce qu'il "
              "doit"};
    case Departure::error_differs:
      return {"its standard error differs", "sa sortie d'erreur diffère"};
    case Departure::status:
      return {"the program ended with status {}, where it should end with status {}",
              "le programme s'est terminé avec le statut {}, au lieu du statut {}"};
    case Departure::signal:
      return {"the program was killed by signal {}", "le programme a été tué par le signal {}"};
    case Departure::does_not_end:
      return {"the program wrote all it should, but did not end within {} ms",
              "le programme a écrit tout ce qu'il doit, mais ne s'est pas terminé en {} ms"};
    case Departure::inconsistent:
      return {
          "the program's answers fit no secret: this one fits only secrets that its earlier "
          "answers ruled out",
          "les réponses du programme ne vont avec aucun secret : celle-ci ne va qu'avec des "
          "secrets que ses réponses précédentes ont exclus"};
    case Departure::wrong_count:
      return {"the program counts the tries otherwise than the exercise, for the same entries",
              "le programme compte les coups autrement que l'exercice, pour les mêmes saisies"};
  }
  return {"", ""};  // not reached: the switch names every departure
}

// `line` as a terminal shows it safely: its control characters as escapes, cut to
// `error_line_width` bytes.
std::string safe_line(std::string_view line) {
  // A raw escape byte could recolour or move the reader's terminal, so 0x1B is shown as "\x1B".
  // Tabs are kept, and so are bytes from 0x80 up, which carry UTF-8 letters.
  std::string shown;
  for (const char byte : line.substr(0, error_line_width)) {
    const auto code = static_cast<unsigned char>(byte);
    shown +=
        (code < 0x20 && byte != '\t') || code == 0x7F ? "\\x" + hex(byte) : std::string(1, byte);
  }
  // A line of exactly 160 bytes was shown whole and gets no dots.
  return line.size() > error_line_width ? shown + "..." : shown;
}

// The last lines of what a program wrote on standard error, under a title; "" for nothing.
std::string error_text(std::string_view error, Language language) {
  std::vector<std::string_view> lines;
  for (std::size_t start = 0; start < error.size();) {
    // A last line without a line end runs to the end of the text. When the text does end with one,
    // `start` lands on its size and the loop stops, so "a\nb\n" gives two lines and no empty
    // third.
    const std::size_t end = std::min(error.find('\n', start), error.size());
    lines.push_back(error.substr(start, end - start));
    start = end + 1;
  }
  if (lines.empty()) {
    return "";
  }
  const std::size_t shown = std::min(lines.size(), error_lines_shown);
  std::string text =
      "  " +
      (shown == lines.size() ? error_words.in(language)
                             : filled(error_end_words.in(language),
                                      {std::to_string(shown), std::to_string(lines.size())})) +
      "\n";
  // Starts at the first line to be shown: of 7 lines, 5 are shown, from index 2 to 6, under the
  // title that gives both numbers.
  for (std::size_t line = lines.size() - shown; line < lines.size(); ++line) {
    text += "  | " + safe_line(lines[line]) + "\n";
  }
  return text;
}

}  // namespace

// Counts code points by skipping UTF-8 continuation bytes, those of the form 10xxxxxx: "réussie"
// has 8 bytes and gives 7. Each code point counts as one column, however wide a terminal draws it.
std::size_t columns_of(std::string_view text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0U) != 0x80U;
  }));
}

std::string named(std::string_view what, std::string_view of_it, Language language) {
  return std::string(what) + colon.in(language) + std::string(of_it);
}

std::string hex(char byte) {
  constexpr std::string_view digits = "0123456789ABCDEF";
  // A plain char may be signed, and a byte such as 0xE9 would then be a negative index. As
  // unsigned it is 233, which gives digits 14 and 9, "E9".
  const auto code = static_cast<unsigned char>(byte);
  return {digits[code / 16U], digits[code % 16U]};
}

// Fills the marks from left to right. Values beyond the last mark are dropped, and marks beyond
// the last value stay in the text.
std::string filled(std::string text, std::initializer_list<std::string> values) {
  std::size_t from = 0;  // past the values put in: one may hold "{}" itself
  for (const std::string& value : values) {
    const std::size_t at = text.find("{}", from);
    if (at == std::string::npos) {
      break;
    }
    text.replace(at, 2, value);
    // With "{} of {}" and the values "{}" and "3", the second search begins after the first value,
    // which gives "{} of 3"; a search from the start would have replaced the value itself.
    from = at + value.size();
  }
  return text;
}

// The order is the one POSIX gives these variables, from the strongest to the weakest.
Language language_from_environment() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      // The first variable that is set and not empty decides, whatever it holds: LC_ALL=C gives
      // English even when LANG is fr_FR.UTF-8. An empty one counts as unset.
      return std::string_view(value).starts_with("fr") ? Language::french : Language::english;
    }
  }
  return Language::english;
}

// The result is printable ASCII on one line, between double quotes. markup_escaped relies on those
// quotes being exactly one character at each end.
std::string visible(std::string_view bytes) {
  std::string shown = "\"";
  for (const char byte : bytes) {
    const auto code = static_cast<unsigned char>(byte);
    if (byte == '\n') {
      shown += "\\n";
    } else if (byte == '\r') {
      shown += "\\r";
    } else if (byte == '\t') {
      shown += "\\t";
    } else if (byte == '"' || byte == '\\') {
      // Quotes and backslashes are escaped too, so that a backslash the program wrote cannot be
      // mistaken for the start of an escape made here.
      shown += std::string("\\") + byte;
    } else if (code < 0x20 || code >= 0x7F) {
      // Works byte by byte, so a letter outside ASCII shows its encoding: a UTF-8 "é" becomes
      // "\xC3\xA9", and a Windows-1252 one "\xE9".
      shown += "\\x" + hex(byte);
    } else {
      shown += byte;
    }
  }
  return shown + "\"";
}

std::string session_line(std::string_view name, bool passed, bool projects_choice,
                         Language language) {
  return (passed ? passed_words : failed_words).in(language) + "  " + std::string(name) +
         (projects_choice ? "  " + projects_choice_words.in(language) : "");
}

// The file's first bytes are looked at before its name, as they tell more: a ".py" file that
// begins with "#!" gets the hint about its interpreter, not the one about python3.
std::string cannot_run_hint(std::string_view program, std::string_view first_bytes,
                            Language language) {
  if (first_bytes.starts_with("MZ")) {
    return windows_program.in(language);
  }
  // The literal is in two parts because a hex escape takes every hex digit that follows, and the
  // "E" of "ELF" is one.
  if (first_bytes.starts_with("\x7F"
                              "ELF")) {
    return foreign_program.in(language);
  }
  if (first_bytes.starts_with("#!")) {
    // Only the "#!" line is quoted, or all the bytes at hand when they hold no line end. It comes
    // from the file, hence safe_line.
    return filled(missing_interpreter.in(language),
                  {safe_line(first_bytes.substr(0, first_bytes.find('\n')))});
  }
  const std::string file(program);
  for (const Source& source : sources) {
    if (file.ends_with(source.extension)) {
      const std::string stem = file.substr(0, file.size() - source.extension.size());
      // Without a "/", rfind gives npos, and adding 1 wraps it to 0, which keeps the whole stem.
      // "src/guess.cpp" has the stem "src/guess" and the name "guess".
      const std::string name = stem.substr(stem.rfind('/') + 1);
      std::string hint = source.hint.in(language);
      for (std::size_t at = hint.find("{}"), count = 0; at != std::string::npos;
           at = hint.find("{}"), ++count) {
        hint.replace(at, 2, count == 0 ? file : name);
      }
      return hint;
    }
  }
  // Reached when neither the first bytes nor the extension says what the file is.
  return filled(script_without_interpreter.in(language), {file});
}

std::string error_line(std::string_view message, Language language) {
  return "check" + colon.in(language) + std::string(message) + "\n";
}

std::string summary_line(std::size_t passed, std::size_t count, Language language) {
  return filled(summary_words.in(language), {std::to_string(passed), std::to_string(count)});
}

std::string windows_line_ends_note(Language language) {
  return windows_line_ends_words.in(language) + "\n";
}

// The result ends with a line end, so callers can append it directly after a session's line.
std::string departure_text(const Verdict& verdict, const sessions::Dialogue& dialogue,
                           const Limits& limits, Language language) {
  const std::size_t exchange = verdict.exchange;
  // `exchange` counts from 0 and is shown from 1. An index past the last exchange means that all
  // lines were typed, and the place is then the end. The typed line is quoted with its line end,
  // as in "50\n".
  std::string text =
      exchange < dialogue.exchanges.size()
          ? filled(before_typing.in(language),
                   {visible(dialogue.exchanges[exchange].typed), std::to_string(exchange + 1)})
          : at_the_end.in(language);
  std::string meaning = meaning_of(verdict.departure).in(language);
  switch (verdict.departure) {
    case Departure::silent:
    case Departure::does_not_end:
      // The texts say "ms", so the count of this limit has to be in milliseconds.
      meaning = filled(meaning, {std::to_string(limits.answer.count())});
      break;
    case Departure::ended_early:
    case Departure::signal:
      // One field serves both cases: an exit status when the program ended early, a signal's
      // number when it was killed.
      meaning = filled(meaning, {std::to_string(verdict.status)});
      break;
    case Departure::status:
      // The order matters: first the status the program ended with, then the one the session
      // wants.
      meaning =
          filled(meaning, {std::to_string(verdict.status), std::to_string(dialogue.status())});
      break;
    default:
      break;
  }
  text += colon.in(language) + meaning + "\n";
  // One side is enough: an empty `written` beside a filled `expected` still shows what was
  // awaited. When both are empty there is no place in the output to point at, and the position is
  // left out too.
  const bool shows_bytes = !verdict.expected.empty() || !verdict.written.empty();
  if (shows_bytes) {
    text += "  " +
            filled(position.in(language),
                   {std::to_string(verdict.line), std::to_string(verdict.column)}) +
            "\n";
    const std::string expected = expected_words.in(language);
    const std::string written = written_words.in(language);  // padded to the same width
    // Measured in columns because accented letters take two bytes. The subtraction is unsigned, so
    // in each language the word for what was expected must be at least as wide as the other.
    const std::size_t padding = columns_of(expected) - columns_of(written);
    text += "  " + expected + " " + shown_bytes(verdict.expected, language) + "\n";
    text += "  " + written + std::string(1 + padding, ' ') +
            shown_bytes(verdict.written, language) + "\n";
    const std::string note = difference_note(verdict, language);
    if (!note.empty()) {
      text += "  " + note + "\n";
    }
    // Lines that set the two sides against each other need something on both.
    if (!verdict.expected.empty() && !verdict.written.empty()) {
      text += difference_lines(verdict, language);
    }
  }
  // Added whatever the departure is, since a program that stopped early often says why there; it
  // adds nothing when standard error was empty.
  return text + error_text(verdict.error_output, language);
}

}  // namespace checker
