#include "checker/check.hpp"

#include <array>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <random>
#include <utility>
#include <vector>

#include "checker/cases.hpp"
#include "checker/confinement.hpp"
#include "checker/guessing.hpp"
#include "checker/random.hpp"
#include "checker/session_file.hpp"
#include "checker/sessions.hpp"

namespace checker {

namespace {

// How many games of guessing are played at most, until one sees each kind of answer: a game
// that ends at once (its secret the first number tried) sees few.
constexpr int most_guessing_games = 4;

// The sessions' names beyond the README's places.
constexpr Words nothing_words{"nothing", "rien"};
constexpr Words game_words{"game {} against the program's own secret",
                           "partie {} contre le secret du programme"};
constexpr Words random_failed_words{"random dialogue {} of {} (seed {}), shortest: {}",
                                    "dialogue aléatoire {} sur {} (graine {}), le plus court : {}"};
constexpr Words skipped_words{
    "skipped, as an earlier session hung: it was given {} ms, and did not do it in that time",
    "sautée, car une session précédente a bloqué : le programme a eu {} ms, sans y arriver"};
constexpr Words random_passed_words{"{} random dialogues (seed {})",
                                    "{} dialogues aléatoires (graine {})"};

// What keeps a check from being played.
constexpr Words not_found_words{"{}: not found", "{} : introuvable"};
constexpr Words cannot_run_words{"{}: cannot be run: {}", "{} : ne peut pas être lancé : {}"};
constexpr Words no_session_words{
    "{} holds no session to play (a game of guessing is played by ./check guessing <command>)",
    "{} ne contient aucune session à jouer (une partie de guessing se joue par ./check guessing "
    "<commande>)"};
constexpr Words nothing_to_export_words{
    "{} has nothing to export for this grader: each session {}",
    "{} n'a rien à exporter pour ce correcteur : chaque session {}"};

// The lines a case types as a session's name: "typed "3 5"", and the settings it runs with.
std::string typed_name(const Case& played, Language language) {
  std::string name = typed_words.in(language);
  for (const std::string& line : played.lines) {
    name += " " + visible(line);
  }
  name += played.lines.empty() ? " " + nothing_words.in(language) : "";
  for (const std::string& setting : played.environment) {
    name += ", " + setting;
  }
  return name;
}

// The grade that a VPL activity gives a program that passes every session: its maximum, which
// VPL's evaluation sets in VPL_GRADEMAX.
double vpl_grade_max() {
  const char* maximum = std::getenv("VPL_GRADEMAX");
  char* end = nullptr;
  const double value = maximum != nullptr ? std::strtod(maximum, &end) : 0;
  return end != maximum && value > 0 ? value : 10;  // NOLINT(*-magic-numbers): VPL's default
}

// The environment a learner's program runs in: the caller's PATH and HOME, which interpreters
// need, what the system needs, and the session's settings; nothing else that the caller exported.
Environment environment_for(Environment environment) {
  std::vector<std::string> names = {"PATH", "HOME"};
  names.insert(names.end(), system_settings().begin(), system_settings().end());
  for (const std::string& name : names) {
    if (const char* value = std::getenv(name.c_str())) {
      environment.push_back(name + "=" + value);
    }
  }
  return environment;
}

// Programs built for Windows write \r\n for each line end in text mode, the C runtime's default:
// there, that is a line end, unless --strict holds the program to \n.
#ifdef _WIN32
constexpr bool windows_line_ends_accepted = true;
#else
constexpr bool windows_line_ends_accepted = false;
#endif

// Whether `verdict` cost its whole time limit: the program went silent, or did not end.
bool hangs(const Verdict& verdict) {
  return verdict.departure == Departure::silent || verdict.departure == Departure::does_not_end;
}

// A check as `options` ask it, each verdict written as it comes.
class Check {
 public:
  Check(const Options& options, const References& references)
      : options_(options),
        references_(references),
        verdicts_{options.sessions_file ? options.sessions_file->string() : options.program,
                  options.strict,
                  {}},
        writing_as_played_(options.format == Format::text),
        limits_(options.limits),
        limits_after_hang_(options.limits_after_hang) {
    for_each_limits([&](Limits& limits) {
      limits.windows_line_ends = windows_line_ends_accepted && !options.strict;
    });
  }

  int run() {
    if (options_.exporting) {
      return export_sessions();
    }
    Command command = options_.command;
    const char* path = std::getenv("PATH");
    const Startable startable = make_startable(command, path != nullptr ? path : "");
    if (startable == Startable::not_found) {
      std::cerr << error_line(filled(not_found_words.in(language_), {options_.command.front()}),
                              language_);
      return misuse;
    }
    if (startable == Startable::not_executable) {
      return cannot_run(command.front());
    }
    const std::optional<std::vector<Played>> played = sessions_to_play();
    if (!played) {
      return misuse;
    }
    say_what_is_not_confined(options_.confine, language_);
    try {
      play_every_session(command, *played);
      return finish();
    } catch (const CannotStart& refused) {
      return cannot_run(refused.program());
    }
  }

  // The sessions that the check plays, learnt or read; none when they cannot be had, which
  // standard error says. guessing's games are none of them: they follow the program's answers.
  [[nodiscard]] std::optional<std::vector<Played>> sessions_to_play() const {
    if (plays_games()) {
      return std::vector<Played>{};
    }
    return options_.sessions_file ? file_sessions() : program_sessions();
  }

  // The verdicts on `command`, which `played` are played with, nothing written as they come.
  Verdicts verdicts_on(const Command& command, const std::vector<Played>& played) && {
    writing_as_played_ = false;
    play_every_session(command, played);
    return std::move(verdicts_);
  }

 private:
  // Whether the check plays games of guessing, which follow the program's answers.
  [[nodiscard]] bool plays_games() const {
    return !options_.sessions_file && sessions::secret_of(options_.program);
  }

  // Plays `played` with `command`, which can be started, or games of guessing. Once a session
  // has cost its whole time limit, the next ones are given `options_.limits_after_hang` where
  // there are such: a program that hangs costs it once.
  void play_every_session(const Command& unconfined, const std::vector<Played>& played) {
    std::optional<ScratchFolder> own_folder;
    if (!options_.work_folder) {
      own_folder.emplace();
    }
    const Command command = confine(unconfined, options_.work_folder.value_or(own_folder->path()));
    if (plays_games()) {
      add_guessing_games(command);
      return;
    }
    bool hung = false;
    for (const Played& session : played) {
      const sessions::Dialogue& dialogue = session.recorded.dialogue;
      const bool shortened = hung && limits_after_hang_;
      const Limits& limits = shortened ? *limits_after_hang_ : limits_;
      const Verdict verdict =
          play(command, dialogue, environment_for(session.recorded.environment), limits);
      Outcome played_outcome = outcome(session.recorded.source, session.projects_choice, verdict,
                                       dialogue, limits, session.needs);
      if (shortened && hangs(verdict)) {
        played_outcome.departure = skipped_text(limits);
      }
      hung = hung || hangs(verdict);
      verdicts_.windows_line_ends = verdicts_.windows_line_ends || verdict.windows_line_ends;
      add(std::move(played_outcome));
    }
    if (options_.random_count > 0) {
      add(random_outcome(command));
    }
  }

  // `command` as the learner's program runs, confined in `work_folder` (see confinement.hpp); the
  // limits then say how.
  Command confine(const Command& command, const std::filesystem::path& work_folder) {
    const char* path = std::getenv("PATH");
    const Confined learner =
        confined(command, work_folder,
                 options_.confine ? bubblewrap(path != nullptr ? path : "") : std::nullopt);
    for_each_limits([&](Limits& limits) { limits.confinement = learner.confinement; });
    return learner.command;
  }

  // Calls `change` on the limits, and on those after a hang where there are such.
  template <typename Change>
  void for_each_limits(const Change& change) {
    change(limits_);
    if (limits_after_hang_) {
      change(*limits_after_hang_);
    }
  }

  // Why a session played with `limits` after a hang is not judged any further.
  [[nodiscard]] std::string skipped_text(const Limits& limits) const {
    return filled(skipped_words.in(language_), {std::to_string(limits.answer.count())}) + "\n";
  }

  // Says that `program` cannot be run, what it seems to be and how to check it instead.
  [[nodiscard]] int cannot_run(const std::string& program) const {
    std::cerr << error_line(cannot_run_text(program, language_), language_);
    return misuse;
  }

  // This project's program, which the sessions are learnt from.
  [[nodiscard]] sessions::Reference reference(Environment environment = {}) const {
    return {{references_.programs_folder + "/" + options_.program}, std::move(environment)};
  }

  // Every session of the program that is played, learnt from this project's program; a message
  // and none when the reference does not hold one of them.
  [[nodiscard]] std::optional<std::vector<Played>> program_sessions() const {
    std::vector<Played> all;
    for (const sessions::Session& session : sessions::readme_sessions()) {
      if (session.program != options_.program) {
        continue;
      }
      sessions::Learnt learnt = sessions::learn(session, reference());
      if (!learnt.difference.empty()) {
        std::cerr << error_line(learnt.difference, language_);
        return std::nullopt;
      }
      const bool projects_choice = learnt.dialogue.status() != 0;  // an error line of its own
      if (options_.strict || !projects_choice) {
        all.push_back(
            {{options_.program, sessions::readme_place(session), {}, std::move(learnt.dialogue)},
             projects_choice});
      }
    }
    for (const Case& played : cases_of(options_.program)) {
      if (played.projects_choice && !options_.strict) {
        continue;
      }
      sessions::Learnt learnt = sessions::learn(played.lines, reference(played.environment));
      if (!learnt.difference.empty()) {
        std::cerr << error_line(named(typed_name(played, language_), learnt.difference, language_),
                                language_);
        return std::nullopt;
      }
      all.push_back({{options_.program, typed_name(played, language_), played.environment,
                      std::move(learnt.dialogue)},
                     played.projects_choice,
                     played.needs});
    }
    return all;
  }

  // The sessions of the sessions file; a message and none when it cannot be read or holds none
  // to play.
  [[nodiscard]] std::optional<std::vector<Played>> file_sessions() const {
    const std::string file = options_.sessions_file->string();
    try {
      std::vector<Played> all;
      for (sessions::Recorded& recorded : read_sessions_file(*options_.sessions_file)) {
        all.push_back({std::move(recorded)});
      }
      if (all.empty()) {
        std::cerr << error_line(filled(no_session_words.in(language_), {file}), language_);
        return std::nullopt;
      }
      return all;
    } catch (const SessionFileError& error) {
      std::cerr << error_line(named(file, error.in(language_), language_), language_);
      return std::nullopt;
    }
  }

  // The sessions written for a grader: the command, when given, is what the grader runs, and
  // otherwise ./<program>. A grader that can hold none of them is a misuse.
  [[nodiscard]] int export_sessions() const {
    const std::string run =
        options_.command.empty() ? "./" + options_.program : shell_line(options_.command);
    const Export format = *options_.exporting;
    if (format == Export::classroom_check) {  // the checker plays the sessions where it runs
      std::cout << exported(format, options_.program, {}, run);
      return 0;
    }
    const std::optional<std::vector<Played>> played = program_sessions();
    if (!played) {
      return misuse;
    }
    std::vector<sessions::Recorded> recorded;
    for (const Played& session : *played) {
      recorded.push_back(session.recorded);
    }
    recorded = exportable(format, std::move(recorded));
    if (recorded.empty()) {
      std::cerr << error_line(filled(nothing_to_export_words.in(language_),
                                     {options_.program, why_left_out(format).in(language_)}),
                              language_);
      return misuse;
    }
    std::cout << exported(format, options_.program, recorded, run);
    return 0;
  }

  // `options_.random_count` dialogues of random valid input, played until one fails: the outcome
  // of that one, its input shrunk to the shortest that still fails, or one that says that all
  // passed.
  [[nodiscard]] Outcome random_outcome(const Command& command) const {
    const std::uint64_t seed = options_.seed.value_or(std::random_device()());
    // The dialogue that `lines` give and the verdict on the program, when they are valid input.
    struct Trial {
      sessions::Dialogue dialogue;
      Verdict verdict;
    };
    const auto trial = [&](const std::vector<std::string>& lines) -> std::optional<Trial> {
      sessions::Learnt learnt = sessions::learn(lines, reference());
      if (!learnt.difference.empty() || learnt.dialogue.status() != 0) {
        return std::nullopt;
      }
      Verdict verdict = play(command, learnt.dialogue, environment_for({}), limits_);
      return Trial{std::move(learnt.dialogue), std::move(verdict)};
    };
    Random random(seed);
    for (std::uint64_t dialogue = 1; dialogue <= options_.random_count; ++dialogue) {
      const std::vector<std::string> lines = random_lines(options_.program, random);
      const std::optional<Trial> first = trial(lines);
      if (!first || first->verdict.passed()) {
        continue;
      }
      const std::vector<std::string> shortest =
          shrunk(options_.program, lines, [&](const std::vector<std::string>& candidate) {
            const std::optional<Trial> tried = trial(candidate);
            return tried && !tried->verdict.passed();
          });
      const Trial failed = trial(shortest).value_or(*first);
      return outcome(filled(random_failed_words.in(language_),
                            {std::to_string(dialogue), std::to_string(options_.random_count),
                             std::to_string(seed), typed_name({shortest}, language_)}),
                     false, failed.verdict, failed.dialogue, limits_);
    }
    return {filled(random_passed_words.in(language_),
                   {std::to_string(options_.random_count), std::to_string(seed)})};
  }

  // guessing, played whatever the program's secret, game after game until one has seen each
  // kind of answer (or `most_guessing_games` have been played), or one fails.
  void add_guessing_games(const Command& command) {
    for (int number = 1; number <= most_guessing_games; ++number) {
      const GuessingGame game = play_guessing(
          command, environment_for({}), limits_,
          [this](int secret) {
            return reference({"LD_PRELOAD=" + references_.fixed_secret,
                              "GUESSING_SECRET=" + std::to_string(secret)});
          },
          number);
      std::string name = filled(game_words.in(language_), {std::to_string(number)});
      if (game.verdict.passed()) {
        name += ", " + std::to_string(*game.secret);
      }
      name += ", " + typed_words.in(language_);
      for (const sessions::Exchange& exchange : game.dialogue.exchanges) {
        name += " " + visible(exchange.typed.substr(0, exchange.typed.size() - 1));
      }
      add(outcome(name, false, game.verdict, game.dialogue, limits_));
      if (!game.verdict.passed() || saw_every_answer(game)) {
        return;
      }
    }
  }

  // The outcome of session `name`, which `verdict` judges.
  [[nodiscard]] Outcome outcome(std::string name, bool projects_choice, const Verdict& verdict,
                                const sessions::Dialogue& dialogue, const Limits& limits,
                                const Words& needs = {}) const {
    if (verdict.passed()) {
      return {std::move(name), projects_choice, true, ""};
    }
    const std::string note = needs.in(language_);
    return {std::move(name), projects_choice, false,
            departure_text(verdict, dialogue, limits, language_) +
                (note.empty() ? "" : "  " + note + "\n"),
            played_turns(verdict, dialogue)};
  }

  // Takes `outcome` in, its line written at once in text.
  void add(Outcome outcome) {
    verdicts_.outcomes.push_back(std::move(outcome));
    if (writing_as_played_) {
      std::cout << text_line(verdicts_, language_) << std::flush;
    }
  }

  // Writes the summary, or the whole document, and returns the status.
  [[nodiscard]] int finish() const {
    switch (options_.format) {
      case Format::text:
        std::cout << text_summary(verdicts_, language_);
        break;
      case Format::json:
        std::cout << json_document(verdicts_);
        break;
      case Format::junit:
        std::cout << junit_document(verdicts_);
        break;
      case Format::vpl:
        std::cout << vpl_document(verdicts_, language_, vpl_grade_max());
        break;
      case Format::classroom:
        std::cout << classroom_document(verdicts_);
        break;
    }
    return verdicts_.failed() == 0 ? 0 : 1;
  }

  const Options& options_;
  const References& references_;
  const Language language_ = language_from_environment();
  Verdicts verdicts_;
  bool writing_as_played_;  // each session's line, as it is played
  Limits limits_;           // the options', with the program's confinement
  std::optional<Limits> limits_after_hang_;
};

}  // namespace

std::string cannot_run_text(const std::string& program, Language language) {
  std::array<char, 128> first{};
  std::ifstream file(program, std::ios::binary);
  file.read(first.data(), first.size());
  const std::string_view first_bytes(first.data(), static_cast<std::size_t>(file.gcount()));
  return filled(cannot_run_words.in(language),
                {program, cannot_run_hint(program, first_bytes, language)});
}

int run(const Options& options, const References& references) {
  return Check(options, references).run();
}

std::optional<std::vector<Played>> sessions_to_play(const Options& options,
                                                    const References& references) {
  return Check(options, references).sessions_to_play();
}

Verdicts verdicts_on(const Options& options, const References& references,
                     const std::vector<Played>& played, const Command& command) {
  return Check(options, references).verdicts_on(command, played);
}

}  // namespace checker
