// The checker's command line (./check --help says it all): each option declared once, with its
// type, range and help; a misuse named, with status 2; the check itself is check.hpp's.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "checker/check.hpp"
#include "checker/class_check.hpp"
#include "checker/random.hpp"
#include "checker/sessions.hpp"
#include "checker/words.hpp"

namespace {

using checker::misuse;

// The programs' names, as the build lists them.
std::vector<std::string> program_names() {
  // PROGRAM_NAMES is one string with blanks between the names, so reading it word by word gives
  // the list in the build's order; extra blanks add no empty names.
  std::istringstream names(PROGRAM_NAMES);
  std::vector<std::string> all;
  for (std::string name; names >> name;) {
    all.push_back(name);
  }
  return all;
}

// How ./check is used, which --help shows above the options.
class Usage : public CLI::Formatter {
 public:
  // Replaces the usage that CLI11 would generate from the declared options alone: the program and
  // the command are split off before CLI11 parses, so it knows nothing of them.
  std::string make_usage(const CLI::App* /*app*/, std::string /*name*/) const override {
    return std::string(
               "Usage: ./check [OPTIONS] <program> <command> [arguments...]\n"
               "       ./check [OPTIONS] --sessions FILE <command> [arguments...]\n"
               "       ./check [OPTIONS] --export FORMAT <program> [command [arguments...]]\n"
               "       ./check [OPTIONS] --class DIR [--report FILE] [--csv FILE] [--jobs N] "
               "<program>\n\n"
               "<program> is one of: ") +
           PROGRAM_NAMES + "\n";
  }
};

// The library that, preloaded into guessing, chooses its secret, as the build made it; none on
// Windows, which preloads nothing.
#ifdef FIXED_SECRET_PATH
constexpr std::string_view fixed_secret_built = FIXED_SECRET_PATH;
#else
// Left empty, which two functions test: `references_for` then gives no library path, and
// `refuse_what_does_not_apply` refuses guessing.
constexpr std::string_view fixed_secret_built;
#endif

// Where this project's programs are: beside the checker itself, where it was copied with them (on
// a grader's server, in the Windows zip), or else where the build put them.
checker::References references_for(const std::string& program) {
  // The program's own file decides between the two places. A library must then have been copied
  // along with it, since its presence is not tested here.
  const std::filesystem::path here = checker::this_program().parent_path();
  if (std::filesystem::exists(here / (program + PROGRAM_SUFFIX))) {
    // Only the file name is kept, as the build's folder means nothing where the checker was
    // copied: a library built as /build/lib/x.so is looked for as x.so beside the checker. An
    // empty built path has an empty file name, and the path returned stays empty rather than
    // naming the folder.
    const std::filesystem::path fixed_secret = std::filesystem::path(fixed_secret_built).filename();
    return {here.string(), fixed_secret.empty() ? "" : (here / fixed_secret).string()};
  }
  return {PROGRAMS_DIR, std::string(fixed_secret_built)};
}

// Follows the error line of a misuse found while parsing; a failure caught in `main` goes without
// it, as the help would not cure it.
constexpr checker::Words help_hint{"(./check --help says how it is used)",
                                   "(./check --help dit comment s'en servir)"};

// Where the checker's own words end: at the first that is neither one of its options nor the
// value of one. That word and those after it are the program and the command, whose own options
// are the command's.
std::size_t end_of_options(const CLI::App& app, const std::vector<std::string>& words) {
  // Given `--timeout 500 minmax ./a.out --strict`, the first word is an option with a value, so
  // 500 is skipped and the answer is 2, where minmax stands. The last --strict is never looked at
  // and stays the command's.
  for (std::size_t at = 0; at < words.size(); ++at) {
    const std::string& word = words[at];
    // A lone "-" is an ordinary word, not an option, and ends the checker's own.
    if (!word.starts_with("-") || word == "-") {
      return at;
    }
    // Without a "=", `equals` is npos and `substr` takes the whole word; with one, `--timeout=500`
    // is looked up as `--timeout`.
    const std::size_t equals = word.find('=');
    // An unknown option gives a null pointer and is passed over as if it took no value, so it
    // stays among the checker's words and CLI11 is the one to refuse it.
    const CLI::Option* option = app.get_option_no_throw(word.substr(0, equals));
    // A flag expects no value, and an option written with "=" already holds its own; in either
    // case the next word must not be skipped.
    if (option != nullptr && option->get_items_expected_min() != 0 && equals == std::string::npos) {
      ++at;  // its value
    }
  }
  // The size, not `at`: when the last word is an option whose value is missing, the skip takes
  // `at` past the end, and the caller makes an iterator of the result.
  return words.size();
}

// A misuse that CLI11 cannot see, since it lies between an option and the program named.
class Misuse : public CLI::ParseError {
 public:
  /// `why` filled with `values` (see `filled`), in English, and in French for `in`.
  Misuse(const checker::Words& why, std::initializer_list<std::string> values)
      : CLI::ParseError("Misuse", checker::filled(why.in(checker::Language::english), values),
                        misuse),
        french_(checker::filled(why.in(checker::Language::french), values)) {}

  // The English is the base class's message, so a handler that knows only `CLI::ParseError` still
  // has a text to show.
  [[nodiscard]] std::string in(checker::Language language) const {
    return language == checker::Language::french ? french_ : what();
  }

 private:
  std::string french_;
};

constexpr checker::Words command_missing{"the command to check is missing, after {}",
                                         "la commande à vérifier manque, après {}"};
// The values passed with these words fill each "{}" in turn, so both languages must name them in
// the same order: here the word given, then the list.
constexpr checker::Words not_a_program{"{} is none of the programs: {}",
                                       "{} n'est aucun des programmes : {}"};
constexpr checker::Words program_missing{"the program is missing: one of {}",
                                         "le programme manque : l'un de {}"};
constexpr checker::Words guessing_not_exported{
    "--export: guessing's sessions follow what the program answers: a grader cannot play them",
    "--export : les sessions de guessing suivent ce que le programme répond : un correcteur ne "
    "peut pas les jouer"};
// Both places take the option's name, and a value fills one place only, so the caller passes it
// twice.
constexpr checker::Words guessing_in_games{
    "{}: guessing is played in games against the program's own secret, which {} does not change",
    "{} : guessing se joue en parties contre le secret du programme, ce que {} ne change pas"};
constexpr checker::Words class_takes_no_command{
    "--class: the learners' programs are the folder's, and no command is given: {}",
    "--class : les programmes des élèves sont ceux du dossier, et aucune commande n'est donnée : "
    "{}"};
constexpr checker::Words guessing_not_here{
    "guessing is played against the secrets that the checker chooses for this project's guessing, "
    "which Windows cannot do: check it on Linux or macOS",
    "guessing se joue contre les secrets que le vérificateur choisit pour le guessing de ce "
    "projet, ce que Windows ne permet pas : vérifiez-le sous Linux ou macOS"};
constexpr checker::Words no_numbers{"--random: {} reads no numbers that could be drawn",
                                    "--random : {} ne lit aucun nombre qui puisse être tiré"};

// CLI11's own words for a misuse, each with its French; what none of them matches stays English.
const std::vector<std::pair<std::regex, std::string>>& cli11_in_french() {
  // Built at the first call and kept, as compiling the expressions is the costly part. The first
  // pattern that matches wins, and $1, $2 and so on carry over the names and values: "--seed
  // requires --random" becomes "--seed demande --random".
  static const std::vector<std::pair<std::regex, std::string>> table = {
      {std::regex("The following argument was not expected: (.*)"),
       "cet argument n'était pas attendu : $1"},
      {std::regex("The following arguments were not expected: (.*)"),
       "ces arguments n'étaient pas attendus : $1"},
      {std::regex(R"((\S+): Value (.*) not in range (.*) to (.*))"),
       "$1 : la valeur $2 n'est pas entre $3 et $4"},
      {std::regex(R"((\S+): (.*) not in (\{.*\}))"), "$1 : $2 n'est pas dans $3"},
      {std::regex(R"((\S+): Failed parsing (.*) as a (.*))"), "$1 : $2 ne se lit pas comme un $3"},
      {std::regex(R"((\S+) requires (\S+))"), "$1 demande $2"},
      {std::regex(R"((\S+) excludes (\S+))"), "$1 exclut $2"},
  };
  return table;
}

// What a misuse of the command line is, in `language`.
std::string misuse_in(const CLI::ParseError& error, checker::Language language) {
  // The caller catches by reference to the base class, so the object is still a `Misuse` when it
  // was thrown as one, and brings its own French past the table.
  if (const auto* ours = dynamic_cast<const Misuse*>(&error)) {
    return ours->in(language);
  }
  std::string english = error.what();
  if (language == checker::Language::french) {
    for (const auto& [pattern, french] : cli11_in_french()) {
      // The pattern must fit the whole message, so the replacement leaves no English around it. A
      // message worded otherwise falls through to the English.
      if (std::regex_match(english, pattern)) {
        return std::regex_replace(english, pattern, french);
      }
    }
  }
  return english;
}

// The options and the program that do not go together, beside those that CLI11 refuses itself.
void refuse_what_does_not_apply(const checker::Options& options, bool whole_class) {
  // With a sessions file no program was named on the command line, so this case must return before
  // the checks below, which all look at `options.program`.
  if (options.sessions_file) {
    if (options.command.empty()) {
      throw Misuse(command_missing, {"--sessions " + options.sessions_file->string()});
    }
    return;  // the sessions' programs are the file's
  }
  // Comes before the questions asked of the program below, so that a mistyped name is reported as
  // unknown and not as, say, a program that reads no numbers.
  const std::vector<std::string> names = program_names();
  if (std::find(names.begin(), names.end(), options.program) == names.end()) {
    throw Misuse(not_a_program, {options.program, PROGRAM_NAMES});
  }
  // guessing is recognised by its having a secret, not by its name.
  const bool guessing = sessions::secret_of(options.program).has_value();
  if (guessing && fixed_secret_built.empty()) {
    throw Misuse(guessing_not_here, {});
  }
  // The classroom check is the one export left open to guessing.
  if (options.exporting && *options.exporting != checker::Export::classroom_check && guessing) {
    throw Misuse(guessing_not_exported, {});
  }
  // Each option is reduced to its name and whether it was given, a count above 0 standing for a
  // given --random.
  for (const auto& [option, given] :
       {std::pair{"--strict", options.strict}, {"--random", options.random_count > 0}}) {
    if (given && guessing) {
      throw Misuse(guessing_in_games, {option, option});
    }
  }
  if (options.random_count > 0 && !checker::reads_numbers(options.program)) {
    throw Misuse(no_numbers, {options.program});
  }
  if (whole_class && !options.command.empty()) {
    throw Misuse(class_takes_no_command, {checker::shell_line(options.command)});
  }
  // Last, since a missing command is a misuse only when a single program is to be played: an
  // export may go without one, and a class takes its programs from the folder.
  if (options.command.empty() && !options.exporting && !whole_class) {
    throw Misuse(command_missing, {options.program});
  }
}

// The names of `named`'s values, for a check that a name is one of them.
template <typename Value>
std::vector<std::string> names_of(const std::map<std::string, Value>& named) {
  // The names come out sorted, as the map holds them. Since they are the map's own keys, a name
  // that passes `CLI::IsMember` is sure to be found by `at` after parsing.
  std::vector<std::string> names;
  names.reserve(named.size());
  for (const auto& entry : named) {
    names.push_back(entry.first);
  }
  return names;
}

// Checks as the command line asks, and returns the status (see --help).
int check_as_asked(int argc, char** argv) {
  checker::Options options;
  // Options whose type CLI11 is not given directly are read into plain locals, then converted into
  // `options` once parsing has succeeded.
  std::string format = "text";
  std::optional<std::string> exporting;
  // Starts from the default in `Options`, so the help shows the value that really applies when
  // --timeout is absent.
  std::int64_t timeout_ms = options.limits.answer.count();

  CLI::App app(
      "Plays every session of one of the programs against another program, a learner's version "
      "in any language, and says where it first departs. Status 0 when every session passes, 1 "
      "when one fails, 2 for a misuse.",
      "./check");
  app.formatter(std::make_shared<Usage>());
  // Must follow the line above: it sets the width on the formatter in place, which would otherwise
  // be the one being replaced.
  app.get_formatter()->column_width(24);
  app.footer(
      "Examples:\n"
      "  ./check birthyear ./a.out\n"
      "  ./check --strict swapper python3 swapper.py\n"
      "  ./check --sessions session.json ./a.out\n"
      "  ./check --export vpl minmax\n"
      "  ./check --class handed-in --csv grades.csv birthyear");
  // The pointer is kept because options declared further down exclude this one. `needs` and
  // `excludes` take options that already exist, so the order of the declarations matters.
  CLI::Option* strict = app.add_flag(
      "--strict", options.strict,
      "play this project's choices too: a word where a number is expected, a number beyond its "
      "type, input that ends early");
  CLI::Option* format_option =
      app.add_option("--format", format, "how the verdicts are written")
          ->check(CLI::IsMember(names_of(checker::format_names)).description(""))
          ->type_name("text|json|junit")
          ->default_str("text");
  // From one millisecond to one hour (3,600,000 ms). The empty description keeps the validator's
  // own wording out of the help.
  CLI::Option* timeout =
      app.add_option("--timeout", timeout_ms,
                     "how long the program has to write what each step expects, and to end")
          ->check(CLI::TypeValidator<std::int64_t>().description(""))
          ->check(CLI::Range(std::int64_t{1}, std::int64_t{3'600'000}))
          ->type_name("MS")
          ->default_str(std::to_string(timeout_ms));
  CLI::Option* random = app.add_option("--random", options.random_count,
                                       "play N dialogues of random valid input after the sessions")
                            ->check(CLI::TypeValidator<std::uint64_t>().description(""))
                            ->check(CLI::Range(std::uint64_t{1}, std::uint64_t{1'000'000}))
                            ->type_name("N");
  // `needs` makes a seed without --random a misuse, as nothing else would use it.
  app.add_option("--seed", options.seed, "the random input's seed, drawn when none is given")
      ->type_name("S")
      ->needs(random);
  // A file's sessions are played as they stand, so the options that add to or choose among a
  // program's sessions are refused with it.
  CLI::Option* sessions =
      app.add_option("--sessions", options.sessions_file,
                     "play the sessions of this JSON file (./check --export sessions writes one, "
                     "the page saves one) in place of a program's")
          ->type_name("FILE")
          ->excludes(strict)
          ->excludes(random);
  // An export plays nothing, hence no verdict format and no timeout.
  app.add_option("--export", exporting,
                 "write the sessions for a grader instead of playing them; the command, when "
                 "given, is what the grader runs")
      ->check(CLI::IsMember(names_of(checker::export_names)).description(""))
      ->type_name("sessions|vpl|classroom")
      ->excludes(sessions)
      ->excludes(format_option)
      ->excludes(timeout)
      ->excludes(random);

  bool no_confine = false;
  app.add_flag("--no-confine", no_confine,
               "run the learner's program without bubblewrap, with your rights (within the limits "
               "on memory, processor time, file size and processes all the same)");
  // Each learner runs two programs at most at once: theirs, and this project's or a compiler.
  const unsigned most_jobs = checker::most_running / 2;
  checker::ClassOptions class_options;
  // `hardware_concurrency` may return 0 when the count is unknown, which the clamp raises to 1.
  // With a cap of 8, 4 cores give 4 jobs and 16 give 8. The cap must be at least 1 for
  // `std::clamp` to be defined.
  class_options.jobs = std::clamp(std::thread::hardware_concurrency(), 1U, most_jobs);
  // --export is excluded by name, as no pointer to it was kept. --strict, --random and --timeout
  // are not excluded, so they combine with a class.
  CLI::Option* whole_class =
      app.add_option(
             "--class", class_options.folder,
             "check a class: each entry of DIR is a learner's work (a folder of sources, or "
             "one file), built by its language and checked")
          ->type_name("DIR")
          ->excludes(sessions)
          ->excludes("--export")
          ->excludes(format_option);
  app.add_option("--csv", class_options.csv,
                 "with --class, write a row a learner to FILE, for a gradebook")
      ->type_name("FILE")
      ->needs(whole_class);
  app.add_option("--report", class_options.report,
                 "with --class, write the class's report to FILE, one HTML page: a row a learner, "
                 "and for each who failed, what to tell them")
      ->type_name("FILE")
      ->needs(whole_class);
  // The default is the number already in `class_options.jobs`; "the cores" is only what the help
  // shows for it.
  app.add_option("--jobs", class_options.jobs,
                 "with --class, how many learners are checked at once")
      ->check(CLI::Range(1U, most_jobs))
      ->type_name("N")
      ->default_str("the cores")
      ->needs(whole_class);

  try {
    const std::vector<std::string> words = checker::command_line_words(argc, argv);
    // Only after every option is declared, since the split asks `app` which of them take a value.
    // For `--strict minmax ./a.out -v` it is 1: CLI11 sees --strict alone, and -v is left to the
    // command.
    const auto own = static_cast<std::ptrdiff_t>(end_of_options(app, words));
    std::vector<std::string> reversed(words.begin(), words.begin() + own);
    std::reverse(reversed.begin(), reversed.end());
    app.parse(reversed);  // CLI11 takes the words last first
    std::vector<std::string> rest(words.begin() + own, words.end());
    // With --sessions, all the remaining words are the command; otherwise the first is the
    // program. This waits for the parse, which sets `sessions_file`, and lets --help work with no
    // program named.
    if (!options.sessions_file) {
      if (rest.empty()) {
        throw Misuse(program_missing, {PROGRAM_NAMES});
      }
      options.program = rest.front();
      rest.erase(rest.begin());
    }
    options.command = std::move(rest);
    // Cannot fail: the text is either the default or a name that the option's check accepted.
    options.format = checker::format_names.at(format);
    if (exporting) {
      options.exporting = checker::export_names.at(*exporting);
    }
    options.limits.answer = std::chrono::milliseconds(timeout_ms);
    options.confine = !no_confine;
    // Inside the `try`, so that a `Misuse` is reported just as CLI11's own errors are, and after
    // the program, command and export are set, which it reads.
    refuse_what_does_not_apply(options, whole_class->count() > 0);
  } catch (const CLI::CallForHelp&) {
    // Caught ahead of `CLI::ParseError`, from which it derives: in the other order, asking for
    // help would be reported as a misuse. Help goes to standard output with status 0.
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& error) {
    const checker::Language language = checker::language_from_environment();
    std::cerr << checker::error_line(misuse_in(error, language), language) << help_hint.in(language)
              << "\n";
    return misuse;
  }
  // Both paths get the folder of the reference programs, looked up only now that the program's
  // name has been accepted.
  if (whole_class->count() > 0) {
    return checker::run_class(options, class_options, references_for(options.program));
  }
  return checker::run(options, references_for(options.program));
}

}  // namespace

int main(int argc, char** argv) {
  // Set up before anything can start a child process, so that no child runs without it.
  checker::stop_children_when_interrupted();
  try {
    return check_as_asked(argc, argv);
  } catch (const std::exception& error) {  // the system refused memory, a pipe or a process
    // Status 2 here as well, so that a script does not take the checker's own failure for a
    // session that failed, which is 1.
    std::cerr << checker::error_line(error.what(), checker::language_from_environment());
    return misuse;
  }
}
