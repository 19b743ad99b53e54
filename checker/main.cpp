// The checker: plays every session of one of the programs against another program (a learner's
// version, in any language) and compares what it writes, byte for byte, with what this
// project's program writes. Started by ./check:
//   check [--strict] [--format text|json|junit] [--timeout MS] [--random N [--seed S]]
//         <program> <command> [arguments...]
//   check [--strict] --export sessions|vpl|classroom <program> [command [arguments...]]
//   check [--format text|json|junit] [--timeout MS] --sessions FILE <command> [arguments...]
// Status 0 when every session passes, 1 when one fails, 2 for a misuse.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "checker/cases.hpp"
#include "checker/export.hpp"
#include "checker/guessing.hpp"
#include "checker/json.hpp"
#include "checker/play.hpp"
#include "checker/random.hpp"
#include "checker/report.hpp"
#include "checker/session_file.hpp"
#include "checker/sessions.hpp"

namespace {

constexpr int misuse = 2;
constexpr std::string_view usage =
    "usage: ./check [--strict] [--format text|json|junit] [--timeout MS] [--random N [--seed S]]\n"
    "               <program> <command> [arguments...]\n"
    "       ./check [--strict] --export sessions|vpl|classroom <program> [command "
    "[arguments...]]\n"
    "       ./check [--format text|json|junit] [--timeout MS] --sessions FILE <command> "
    "[arguments...]\n";

// How the verdicts are written: a line a session as it is played, or one document at the end, in
// JSON or as JUnit's XML, which CI systems show.
enum class Format { text, json, junit };

struct Options {
  bool strict = false;
  Format format = Format::text;
  std::optional<checker::Export> exporting;  // the sessions are written for graders, not played
  std::uint64_t random_count = 0;            // dialogues of random input played after the rest
  std::optional<std::uint64_t> seed;         // of the random input; drawn when none is given
  std::optional<std::string> sessions_file;  // the sessions played are this file's
  checker::Limits limits;
  std::string program;
  checker::Command command;
};

// A session to play, and whether it is this project's choice.
struct Played {
  sessions::Recorded recorded;
  bool projects_choice = false;
};

// The programs' names, as the build lists them.
std::vector<std::string> program_names() {
  std::istringstream names(PROGRAM_NAMES);
  std::vector<std::string> all;
  for (std::string name; names >> name;) {
    all.push_back(name);
  }
  return all;
}

std::optional<Format> format_named(std::string_view name) {
  if (name == "text") {
    return Format::text;
  }
  if (name == "json") {
    return Format::json;
  }
  return name == "junit" ? std::optional(Format::junit) : std::nullopt;
}

// The whole number that `text` is, or none.
std::optional<std::uint64_t> count_in(std::string_view text) {
  std::uint64_t count = 0;
  const auto [end, error] = std::from_chars(text.begin(), text.end(), count);
  return error == std::errc{} && end == text.end() ? std::optional(count) : std::nullopt;
}

// The options of `arguments`, or none when they misuse the checker.
std::optional<Options> parse(const std::vector<std::string_view>& arguments) {
  Options options;
  std::size_t next = 0;
  for (; next < arguments.size() && arguments[next].starts_with("--"); ++next) {
    const std::string_view option = arguments[next];
    const bool has_value = next + 1 < arguments.size();
    if (option == "--strict") {
      options.strict = true;
    } else if (option == "--format" && has_value && format_named(arguments[next + 1])) {
      options.format = *format_named(arguments[++next]);
    } else if (option == "--export" && has_value && checker::export_named(arguments[next + 1])) {
      options.exporting = checker::export_named(arguments[++next]);
    } else if (option == "--timeout" && has_value) {
      const std::optional<std::uint64_t> milliseconds = count_in(arguments[++next]);
      if (!milliseconds || *milliseconds == 0) {
        return std::nullopt;
      }
      options.limits.answer = std::chrono::milliseconds(*milliseconds);
    } else if (option == "--sessions" && has_value) {
      options.sessions_file = arguments[++next];
    } else if (option == "--random" && has_value && count_in(arguments[next + 1])) {
      options.random_count = *count_in(arguments[++next]);
    } else if (option == "--seed" && has_value && count_in(arguments[next + 1])) {
      options.seed = count_in(arguments[++next]);
    } else {
      return std::nullopt;
    }
  }
  if (options.sessions_file) {
    // The sessions name their programs; the file stands for them in the reports.
    options.program = *options.sessions_file;
    options.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next), arguments.end());
    const bool alone = !options.exporting && options.random_count == 0;
    return !options.command.empty() && alone ? std::optional(options) : std::nullopt;
  }
  if (arguments.size() - next < (options.exporting ? 1U : 2U)) {
    return std::nullopt;
  }
  options.program = arguments[next];
  options.command.assign(arguments.begin() + static_cast<std::ptrdiff_t>(next) + 1,
                         arguments.end());
  return options;
}

// `lines` as a session's name: what is typed, line by line.
std::string typed_name(const checker::Case& played) {
  std::string name = "typed";
  for (const std::string& line : played.lines) {
    name += " " + checker::visible(line);
  }
  name += played.lines.empty() ? " nothing" : "";
  for (const std::string& setting : played.environment) {
    name += ", " + setting;
  }
  return name;
}

// This project's `program`, which the sessions are learnt from.
checker::Command reference_of(const std::string& program) {
  return {std::string(PROGRAMS_DIR) + "/" + program};
}

// Every session of `program` that is played, learnt from this project's program; a message and
// none when the reference does not hold one of them.
std::optional<std::vector<Played>> sessions_of(const Options& options) {
  const checker::Command reference = reference_of(options.program);
  std::vector<Played> all;
  for (const sessions::Session& session : sessions::readme_sessions()) {
    if (session.program != options.program) {
      continue;
    }
    sessions::Learnt learnt = sessions::learn(session, {reference, {}});
    if (!learnt.difference.empty()) {
      std::cerr << "check: " << learnt.difference << "\n";
      return std::nullopt;
    }
    const bool projects_choice = learnt.dialogue.status() != 0;  // an error line of its own
    all.push_back(
        {{options.program, sessions::readme_place(session), {}, std::move(learnt.dialogue)},
         projects_choice});
  }
  for (const checker::Case& played : checker::cases_of(options.program)) {
    if (played.projects_choice && !options.strict) {
      continue;
    }
    sessions::Learnt learnt = sessions::learn(played.lines, {reference, played.environment});
    if (!learnt.difference.empty()) {
      std::cerr << "check: " << typed_name(played) << ": " << learnt.difference << "\n";
      return std::nullopt;
    }
    all.push_back(
        {{options.program, typed_name(played), played.environment, std::move(learnt.dialogue)},
         played.projects_choice});
  }
  std::erase_if(all,
                [&](const Played& played) { return played.projects_choice && !options.strict; });
  return all;
}

// The sessions of `options.sessions_file`; a message and none when it cannot be read or holds no
// dialogues.
std::optional<std::vector<Played>> sessions_in_file(const Options& options) {
  std::ifstream file(*options.sessions_file, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (!file) {
    std::cerr << "check: " << *options.sessions_file << " cannot be read\n";
    return std::nullopt;
  }
  try {
    std::vector<Played> all;
    for (sessions::Recorded& recorded : checker::sessions_from_json(text)) {
      all.push_back({std::move(recorded)});
    }
    if (all.empty()) {
      std::cerr << "check: " << *options.sessions_file
                << " holds no session to play (a game of guessing is played by ./check guessing "
                   "<command>)\n";
      return std::nullopt;
    }
    return all;
  } catch (const checker::SessionFileError& error) {
    std::cerr << "check: " << *options.sessions_file << ": " << error.what() << "\n";
    return std::nullopt;
  }
}

// The environment a learner's program runs in: the caller's PATH and HOME, which interpreters
// need, and the session's settings; nothing else that the caller exported.
std::vector<std::string> environment_for(std::vector<std::string> environment) {
  for (const char* name : {"PATH", "HOME"}) {
    if (const char* value = std::getenv(name)) {
      environment.push_back(std::string(name) + "=" + value);
    }
  }
  return environment;
}

// A session played, and where the program departed from it.
struct Outcome {
  Played played;
  bool passed;
  std::string departure;  // "" when it passed
};

std::size_t failed_count(const std::vector<Outcome>& outcomes) {
  return static_cast<std::size_t>(std::count_if(
      outcomes.begin(), outcomes.end(), [](const Outcome& outcome) { return !outcome.passed; }));
}

// The line of the last of `outcomes`, and below it where the program departed, when it is the
// first that failed.
std::string text_line(const std::vector<Outcome>& outcomes, checker::Language language) {
  const Outcome& last = outcomes.back();
  std::string text = checker::session_line(last.played.recorded.source, last.passed,
                                           last.played.projects_choice, language) +
                     "\n";
  const bool first_failed = !last.passed && failed_count(outcomes) == 1;
  return first_failed ? text + last.departure : text;
}

std::string json_report(const Options& options, const std::vector<Outcome>& outcomes) {
  std::string sessions_json;
  for (const Outcome& outcome : outcomes) {
    sessions_json +=
        std::string(sessions_json.empty() ? "" : ",") +
        "\n    {\"name\": " + json::quoted(outcome.played.recorded.source) +
        ", \"passed\": " + (outcome.passed ? "true" : "false") +
        ", \"projectsChoice\": " + (outcome.played.projects_choice ? "true" : "false") +
        (outcome.passed ? "" : ", \"departure\": " + json::quoted(outcome.departure)) + "}";
  }
  return "{\n  \"program\": " + json::quoted(options.program) +
         ",\n  \"strict\": " + (options.strict ? "true" : "false") + ",\n  \"sessions\": [" +
         sessions_json +
         "\n  ],\n  \"passed\": " + std::to_string(outcomes.size() - failed_count(outcomes)) +
         ",\n  \"count\": " + std::to_string(outcomes.size()) + "\n}\n";
}

// `text` in an XML attribute or element.
std::string xml_escaped(std::string_view text) {
  std::string escaped;
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string junit_report(const Options& options, const std::vector<Outcome>& outcomes) {
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"check " +
                    xml_escaped(options.program) + "\" tests=\"" + std::to_string(outcomes.size()) +
                    "\" failures=\"" + std::to_string(failed_count(outcomes)) + "\">\n";
  for (const Outcome& outcome : outcomes) {
    xml += "  <testcase classname=\"" + xml_escaped(options.program) + "\" name=\"" +
           xml_escaped(outcome.played.recorded.source) + "\"";
    const std::string message = outcome.departure.substr(0, outcome.departure.find('\n'));
    xml += outcome.passed ? "/>\n"
                          : ">\n    <failure message=\"" + xml_escaped(message) + "\">" +
                                xml_escaped(outcome.departure) + "</failure>\n  </testcase>\n";
  }
  return xml + "</testsuite>\n";
}

// The sessions written as `options` asks, for a grader: the command, when given, is what the
// grader runs, and otherwise ./<program>.
int export_sessions(const Options& options) {
  const std::optional<std::vector<Played>> played = sessions_of(options);
  if (!played) {
    return misuse;
  }
  std::vector<sessions::Recorded> recorded;
  for (const Played& session : *played) {
    recorded.push_back(session.recorded);
  }
  std::string run;
  for (const std::string& word : options.command) {
    run += (run.empty() ? "" : " ") + word;
  }
  std::cout << checker::exported(*options.exporting, recorded,
                                 run.empty() ? "./" + options.program : run);
  return 0;
}

// `options.random_count` dialogues of random valid input, played until one fails: the outcome of
// that one, its input shrunk to the shortest that still fails, or one that says that all passed.
Outcome random_outcome(const Options& options, const checker::Command& command,
                       checker::Language language) {
  const std::uint64_t seed = options.seed.value_or(std::random_device()());
  const std::string of_seed = " (seed " + std::to_string(seed) + ")";
  // The dialogue that `lines` give and the verdict on the program, when they are valid input.
  struct Trial {
    sessions::Dialogue dialogue;
    checker::Verdict verdict;
  };
  const auto trial = [&](const std::vector<std::string>& lines) -> std::optional<Trial> {
    sessions::Learnt learnt = sessions::learn(lines, {reference_of(options.program), {}});
    if (!learnt.difference.empty() || learnt.dialogue.status() != 0) {
      return std::nullopt;
    }
    checker::LaunchOptions launch;
    launch.environment = environment_for({});
    checker::Verdict verdict = checker::play(command, learnt.dialogue, launch, options.limits);
    return Trial{std::move(learnt.dialogue), std::move(verdict)};
  };
  checker::Random random(seed);
  for (std::uint64_t dialogue = 1; dialogue <= options.random_count; ++dialogue) {
    const std::vector<std::string> lines = checker::random_lines(options.program, random);
    const std::optional<Trial> first = trial(lines);
    if (!first || first->verdict.passed()) {
      continue;
    }
    const std::vector<std::string> shortest =
        checker::shrunk(options.program, lines, [&](const std::vector<std::string>& candidate) {
          const std::optional<Trial> tried = trial(candidate);
          return tried && !tried->verdict.passed();
        });
    const Trial failed = trial(shortest).value_or(*first);
    const std::string name = "random dialogue " + std::to_string(dialogue) + " of " +
                             std::to_string(options.random_count) + of_seed +
                             ", shortest: " + typed_name({shortest});
    return {{{options.program, name, {}, failed.dialogue}},
            false,
            checker::departure_text(failed.verdict, failed.dialogue, options.limits, language)};
  }
  return {{{options.program,
            std::to_string(options.random_count) + " random dialogues" + of_seed,
            {},
            {}}},
          true,
          ""};
}

// The summary of `outcomes`, or the whole report in JSON or JUnit's XML, and the status: 0 when
// every session passed; text's lines are written as the sessions are played, unless
// `lines_to_write`.
int report(const std::vector<Outcome>& outcomes, const Options& options, checker::Language language,
           bool lines_to_write = true) {
  const std::size_t failed = failed_count(outcomes);
  if (options.format == Format::text) {
    for (std::size_t written = 0; lines_to_write && written < outcomes.size(); ++written) {
      std::cout << text_line(
          {outcomes.begin(), outcomes.begin() + static_cast<std::ptrdiff_t>(written) + 1},
          language);
    }
    std::cout << checker::summary_line(outcomes.size() - failed, outcomes.size(), language) << "\n";
  } else {
    std::cout << (options.format == Format::json ? json_report : junit_report)(options, outcomes);
  }
  return failed == 0 ? 0 : 1;
}

// guessing, played as one game whatever the program's secret.
Outcome guessing_outcome(const Options& options, const checker::Command& command,
                         checker::Language language) {
  checker::LaunchOptions launch;
  launch.environment = environment_for({});
  const checker::GuessingGame game =
      checker::play_guessing(command, launch, options.limits, [&options](int secret) {
        return sessions::Reference{reference_of(options.program),
                                   {std::string("LD_PRELOAD=") + FIXED_SECRET_PATH,
                                    "GUESSING_SECRET=" + std::to_string(secret)}};
      });
  std::string name = "a game against the program's own secret";
  if (game.verdict.passed()) {
    name += ", " + std::to_string(*game.secret) + ", typed";
    for (const sessions::Exchange& exchange : game.dialogue.exchanges) {
      name += " " + checker::visible(exchange.typed.substr(0, exchange.typed.size() - 1));
    }
  }
  return {{{options.program, name, {}, game.dialogue}},
          game.verdict.passed(),
          checker::departure_text(game.verdict, game.dialogue, options.limits, language)};
}

int check_program(const Options& options) {
  const checker::Language language = checker::language_from_environment();
  checker::Command command = options.command;
  const char* path = std::getenv("PATH");
  const checker::Startable startable =
      checker::make_startable(command, path != nullptr ? path : "");
  if (startable != checker::Startable::yes) {
    std::cerr << "check: " << options.command.front()
              << (startable == checker::Startable::not_found ? ": not found\n"
                                                             : ": cannot be run\n");
    return misuse;
  }
  if (!options.sessions_file && sessions::secret_of(options.program)) {
    return report({guessing_outcome(options, command, language)}, options, language);
  }
  const std::optional<std::vector<Played>> played =
      options.sessions_file ? sessions_in_file(options) : sessions_of(options);
  if (!played) {
    return misuse;
  }
  std::vector<Outcome> outcomes;
  for (const Played& session : *played) {
    checker::LaunchOptions launch;
    launch.environment = environment_for(session.recorded.environment);
    const checker::Verdict verdict =
        checker::play(command, session.recorded.dialogue, launch, options.limits);
    outcomes.push_back(
        {session, verdict.passed(),
         checker::departure_text(verdict, session.recorded.dialogue, options.limits, language)});
    if (options.format == Format::text) {
      std::cout << text_line(outcomes, language);
    }
  }
  if (options.random_count > 0 && checker::reads_numbers(options.program)) {
    outcomes.push_back(random_outcome(options, command, language));
    if (options.format == Format::text) {
      std::cout << text_line(outcomes, language);
    }
  }
  return report(outcomes, options, language, false);
}

}  // namespace

int main(int argc, char** argv) {
  checker::stop_children_when_interrupted();
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const std::optional<Options> options = parse(arguments);
  if (!options) {
    std::cerr << usage;
    return misuse;
  }
  const std::vector<std::string> names = program_names();
  if (!options->sessions_file &&
      std::find(names.begin(), names.end(), options->program) == names.end()) {
    std::cerr << "check: " << options->program << " is none of the programs\n" << usage;
    return misuse;
  }
  if (options->exporting && sessions::secret_of(options->program)) {
    std::cerr << "check: " << options->program
              << "'s sessions follow what the program answers: a grader cannot play them\n";
    return misuse;
  }
  return options->exporting ? export_sessions(*options) : check_program(*options);
}
