#include "checker/class_check.hpp"

#include <unistd.h>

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

#include "checker/class_report.hpp"
#include "checker/confinement.hpp"
#include "checker/learners.hpp"

namespace checker {

namespace {

constexpr Words cannot_check_words{"cannot be checked: {}", "ne peut pas être vérifié : {}"};
constexpr Words no_learner_words{"{} holds no learner", "{} ne contient aucun élève"};
constexpr Words progress_words{"{} of {} learners checked", "{} élèves sur {} vérifiés"};

// The time limit of a learner's sessions after one of them hung: a program that hangs costs the
// whole limit once, not once a session.
constexpr std::chrono::milliseconds limit_after_hang{500};

// Whether the locale's characters are UTF-8's (LC_ALL, then LC_CTYPE, then LANG, as the C library
// chooses).
bool characters_are_utf8() {
  for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      const std::string_view locale(value);
      return locale.find("UTF-8") != std::string_view::npos ||
             locale.find("utf8") != std::string_view::npos;
    }
  }
  return false;
}

// The settings that compilers and learners' programs run with: where programs are, the home that
// interpreters look in, and the teacher's language, which compilers speak. Their characters are
// UTF-8's whatever the teacher's locale, or javac could not read a file in a learner's folder
// whose name has an accent.
Environment build_environment() {
  Environment environment;
  const bool utf8 = characters_are_utf8();
  for (const char* name : {"PATH", "HOME", "LANG", "LC_ALL", "LC_MESSAGES"}) {
    const char* value = std::getenv(name);
    const bool overrides_characters = std::string_view(name) == "LC_ALL" && !utf8;
    if (value != nullptr && !overrides_characters) {
      environment.push_back(std::string(name) + "=" + value);
    }
  }
  if (!utf8) {
    environment.emplace_back("LC_CTYPE=C.UTF-8");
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

// Writes `text` to `file`; false when it cannot, errno then saying why.
bool written_to(const std::filesystem::path& file, const std::string& text) {
  std::ofstream stream(file, std::ios::binary);
  stream << text;
  return static_cast<bool>(stream.flush());
}

// A class's check: learners taken in turn by `jobs` workers, each line written as it is known,
// and on a terminal, how many are checked so far, below the lines.
class ClassCheck {
 public:
  ClassCheck(const Options& options, const References& references,
             const std::vector<Played>& played, std::vector<Learner> learners)
      : options_(options),
        references_(references),
        played_(played),
        learners_(std::move(learners)),
        graded_(learners_.size()) {}

  // Checks every learner, `jobs` at a time, and returns how each did, in the learners' order.
  std::vector<Graded> run(unsigned jobs) {
    show_progress();
    std::vector<std::thread> workers;  // not jthread, which libc++ 14 lacks
    for (unsigned worker = 0; worker < std::max(1U, jobs); ++worker) {
      workers.emplace_back([this] { take_learners(); });
    }
    for (std::thread& worker : workers) {
      worker.join();
    }
    clear_progress();
    return std::move(graded_);
  }

 private:
  void take_learners() {
    for (std::size_t at = next_++; at < learners_.size(); at = next_++) {
      Graded learner = check(learners_[at]);
      const std::lock_guard lock(writing_);
      clear_progress();
      std::cout << table_line(learner, language_) << std::flush;
      graded_[at] = std::move(learner);
      ++checked_;
      show_progress();
    }
  }

  // The progress line, on standard error where it is a terminal: it is rewritten in place.
  void show_progress() const {
    if (progress_shown_) {
      std::cerr << filled(progress_words.in(language_),
                          {std::to_string(checked_), std::to_string(learners_.size())})
                << std::flush;
    }
  }

  void clear_progress() const {
    if (progress_shown_) {
      std::cerr << "\r\x1B[K" << std::flush;  // back to the line's start, and erased
    }
  }

  // Builds `learner`'s work and plays every session against it.
  [[nodiscard]] Graded check(const Learner& learner) const {
    try {
      const ScratchFolder scratch;
      return check_in(learner, scratch.path());
    } catch (const std::exception& error) {
      return {learner.name, 0, 0, filled(cannot_check_words.in(language_), {error.what()})};
    }
  }

  // Checks `learner`'s work, copied into `scratch`, which is its working folder: what is said of
  // its files names them as the teacher knows them, from the class's folder on.
  [[nodiscard]] Graded check_in(const Learner& learner,
                                const std::filesystem::path& scratch) const {
    Options options = options_;
    options.work_folder = scratch / "work";
    const Learner copy = copied(learner, *options.work_folder);
    const Built built = build(copy, scratch, build_environment(), language_);
    if (built.command.empty()) {
      return {learner.name, 0, 0, built.failure, {}, built.compiler_output};
    }
    try {
      return graded(learner.name, verdicts_on(options, references_, played_, built.command),
                    language_);
    } catch (const CannotStart& refused) {
      return {learner.name, 0, 0,
              without_folder(cannot_run_text(refused.program(), language_), *options.work_folder)};
    }
  }

  const Options& options_;
  const References& references_;
  const std::vector<Played>& played_;  // learnt once for the whole class
  const std::vector<Learner> learners_;
  const Language language_ = language_from_environment();
  const bool progress_shown_ = isatty(STDERR_FILENO) == 1;
  std::vector<Graded> graded_;
  std::atomic<std::size_t> next_ = 0;
  std::size_t checked_ = 0;  // under writing_
  std::mutex writing_;
};

}  // namespace

int run_class(const Options& options, const ClassOptions& class_options,
              const References& references) {
  const Language language = language_from_environment();
  const auto misused = [&](const std::filesystem::path& what, const std::string& of_it) {
    std::cerr << error_line(named(what.string(), of_it, language), language);
    return misuse;
  };
  std::vector<Learner> learners;
  try {
    learners = learners_in(class_options.folder);
  } catch (const std::filesystem::filesystem_error& error) {
    return misused(class_options.folder, error.code().message());
  }
  if (learners.empty()) {
    std::cerr << error_line(filled(no_learner_words.in(language), {class_options.folder.string()}),
                            language);
    return misuse;
  }
  const std::optional<std::vector<Played>> played = sessions_to_play(options, references);
  if (!played) {
    return misuse;
  }
  say_what_is_not_confined(options.confine, language);
  Options each = options;
  each.limits_after_hang = options.limits;
  each.limits_after_hang->answer = std::min(options.limits.answer, limit_after_hang);
  std::vector<Graded> graded =
      ClassCheck(each, references, *played, std::move(learners)).run(class_options.jobs);
  counted_out_of_the_class(graded);
  std::cout << class_summary(graded, language) << "\n";
  if (class_options.csv && !written_to(*class_options.csv, csv_document(graded, options.program))) {
    return misused(*class_options.csv, std::strerror(errno));
  }
  if (class_options.report &&
      !written_to(*class_options.report, html_report(graded, options.program, language))) {
    return misused(*class_options.report, std::strerror(errno));
  }
  const bool all_passed = std::all_of(graded.begin(), graded.end(),
                                      [](const Graded& learner) { return learner.passed_all(); });
  return all_passed ? 0 : 1;
}

}  // namespace checker
