#include "checker/class_check.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "checker/confinement.hpp"
#include "checker/learners.hpp"

namespace checker {

namespace {

constexpr Words passed_words{"passed", "réussi"};
constexpr Words failed_words{"FAILED", "ÉCHOUÉ"};
constexpr Words summary_words{"{} of {} learners passed every session",
                              "{} élèves sur {} ont réussi toutes les sessions"};
constexpr Words no_learner_words{"{} holds no learner", "{} ne contient aucun élève"};
constexpr Words named_words{"{}: {}", "{} : {}"};  // what, then what of it
constexpr Words cannot_check_words{"cannot be checked: {}", "ne peut pas être vérifié : {}"};
constexpr Words no_sessions_words{
    "cannot be checked: the sessions cannot be had (see above)",
    "ne peut pas être vérifié : les sessions manquent (voir plus haut)"};

// The time limit of a learner's sessions after one of them hung: a program that hangs costs the
// whole limit once, not once a session.
constexpr std::chrono::milliseconds limit_after_hang{500};

// The CSV's first line, which names its columns.
constexpr std::string_view csv_header = "learner,program,passed,total,first_failure\r\n";

// How one learner did.
struct Graded {
  std::string learner;
  std::size_t passed = 0;
  std::size_t total = 0;      // the sessions played; 0 until known when none could be
  std::string first_failure;  // its session and where it departed, in a line; or why none was
                              // played; "" when every session passed

  [[nodiscard]] bool passed_all() const { return total > 0 && passed == total; }
};

// The first line of `text`.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

// How `verdicts` went, in a few words.
Graded graded(std::string learner, const Verdicts& verdicts) {
  Graded result{std::move(learner), verdicts.outcomes.size() - verdicts.failed(),
                verdicts.outcomes.size(), ""};
  for (const Outcome& outcome : verdicts.outcomes) {
    if (!outcome.passed) {
      result.first_failure = outcome.name + ": " + first_line(outcome.departure);
      break;
    }
  }
  return result;
}

// The learner's line in the table: whether they passed, how many sessions, and the first failure.
std::string table_line(const Graded& graded, Language language) {
  std::string line = (graded.passed_all() ? passed_words : failed_words).in(language) + "  ";
  if (graded.total > 0) {
    line += std::to_string(graded.passed) + "/" + std::to_string(graded.total) + "  ";
  }
  return line +
         (graded.first_failure.empty()
              ? graded.learner
              : filled(named_words.in(language), {graded.learner, graded.first_failure})) +
         "\n";
}

// `text` as a CSV field: quoted where it holds a comma, a quote or a line end, and kept from
// being read as a formula by a spreadsheet when it begins as one would.
std::string csv_field(const std::string& text) {
  std::string field = text;
  if (!field.empty() && std::string_view("=+-@\t\r").find(field.front()) != std::string::npos) {
    field.insert(0, "'");
  }
  if (field.find_first_of(",\"\r\n") == std::string::npos) {
    return field;
  }
  std::string quoted = "\"";
  for (const char byte : field) {
    quoted += byte == '"' ? "\"\"" : std::string(1, byte);
  }
  return quoted + "\"";
}

// Gives the learners whose work could not be played the sessions' count as their total, so
// that a gradebook counts them out of the same number as the others.
void counted_out_of_the_class(std::vector<Graded>& graded) {
  std::size_t sessions = 0;
  for (const Graded& learner : graded) {
    sessions = std::max(sessions, learner.total);
  }
  for (Graded& learner : graded) {
    learner.total = learner.total == 0 ? sessions : learner.total;
  }
}

// The class as a gradebook reads it: a row a learner, in the order of `graded`.
std::string csv_document(const std::vector<Graded>& graded, const std::string& program) {
  std::string document(csv_header);
  for (const Graded& learner : graded) {
    document += csv_field(learner.learner) + "," + csv_field(program) + "," +
                std::to_string(learner.passed) + "," + std::to_string(learner.total) + "," +
                csv_field(learner.first_failure) + "\r\n";
  }
  return document;
}

// The settings that compilers and learners' programs run with: where programs are, the home that
// interpreters look in, and the teacher's language, which compilers speak.
Environment build_environment() {
  Environment environment;
  for (const char* name : {"PATH", "HOME", "LANG", "LC_ALL", "LC_MESSAGES"}) {
    if (const char* value = std::getenv(name)) {
      environment.push_back(std::string(name) + "=" + value);
    }
  }
  return environment;
}

// A copy of `learner`'s work in `folder`, which is their program's working folder: a learner is
// read, never written.
Learner copied(const Learner& learner, const std::filesystem::path& folder) {
  std::filesystem::create_directory(folder);
  const std::filesystem::path copy = folder / learner.entry.filename();
  std::filesystem::copy(learner.entry, copy, std::filesystem::copy_options::recursive);
  return {learner.name, copy};
}

// A class's check: learners taken in turn by `jobs` workers, each line written as it is known.
class ClassCheck {
 public:
  ClassCheck(const Options& options, const References& references, std::vector<Learner> learners)
      : options_(options),
        references_(references),
        learners_(std::move(learners)),
        graded_(learners_.size()) {}

  // Checks every learner, `jobs` at a time, and returns how each did, in the learners' order.
  std::vector<Graded> run(unsigned jobs) {
    std::vector<std::thread> workers;  // not jthread, which libc++ 14 lacks
    for (unsigned worker = 0; worker < std::max(1U, jobs); ++worker) {
      workers.emplace_back([this] { take_learners(); });
    }
    for (std::thread& worker : workers) {
      worker.join();
    }
    return std::move(graded_);
  }

 private:
  void take_learners() {
    for (std::size_t at = next_++; at < learners_.size(); at = next_++) {
      Graded learner = check(learners_[at]);
      const std::lock_guard lock(writing_);
      std::cout << table_line(learner, language_) << std::flush;
      graded_[at] = std::move(learner);
    }
  }

  // Builds `learner`'s work and plays every session against it.
  [[nodiscard]] Graded check(const Learner& learner) const {
    try {
      const ScratchFolder scratch;
      Options options = options_;
      options.work_folder = scratch.path() / "work";
      const Learner copy = copied(learner, *options.work_folder);
      const Built built = build(copy, scratch.path(), build_environment(), language_);
      if (built.command.empty()) {
        return {learner.name, 0, 0, built.failure};
      }
      const std::optional<Verdicts> verdicts = verdicts_on(options, references_, built.command);
      if (!verdicts) {
        return {learner.name, 0, 0, no_sessions_words.in(language_)};
      }
      return graded(learner.name, *verdicts);
    } catch (const CannotStart& refused) {
      return {learner.name, 0, 0, cannot_run_text(refused.program(), language_)};
    } catch (const std::exception& error) {
      return {learner.name, 0, 0, filled(cannot_check_words.in(language_), {error.what()})};
    }
  }

  const Options& options_;
  const References& references_;
  const std::vector<Learner> learners_;
  const Language language_ = language_from_environment();
  std::vector<Graded> graded_;
  std::atomic<std::size_t> next_ = 0;
  std::mutex writing_;
};

}  // namespace

int run_class(const Options& options, const ClassOptions& class_options,
              const References& references) {
  const Language language = language_from_environment();
  std::vector<Learner> learners;
  try {
    learners = learners_in(class_options.folder);
  } catch (const std::filesystem::filesystem_error& error) {
    std::cerr << error_line(
        filled(named_words.in(language), {class_options.folder.string(), error.code().message()}),
        language);
    return misuse;
  }
  if (learners.empty()) {
    std::cerr << error_line(filled(no_learner_words.in(language), {class_options.folder.string()}),
                            language);
    return misuse;
  }
  say_what_is_not_confined(options.confine, language);
  Options each = options;
  each.limits_after_hang = options.limits;
  each.limits_after_hang->answer = std::min(options.limits.answer, limit_after_hang);
  std::vector<Graded> graded =
      ClassCheck(each, references, std::move(learners)).run(class_options.jobs);
  counted_out_of_the_class(graded);
  const auto passed = static_cast<std::size_t>(std::count_if(
      graded.begin(), graded.end(), [](const Graded& one) { return one.passed_all(); }));
  std::cout << filled(summary_words.in(language),
                      {std::to_string(passed), std::to_string(graded.size())})
            << "\n";
  if (class_options.csv) {
    std::ofstream csv(*class_options.csv, std::ios::binary);
    csv << csv_document(graded, options.program);
    if (!csv.flush()) {
      std::cerr << error_line(
          filled(named_words.in(language), {class_options.csv->string(), std::strerror(errno)}),
          language);
      return misuse;
    }
  }
  return passed == graded.size() ? 0 : 1;
}

}  // namespace checker
