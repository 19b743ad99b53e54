#pragma once

// A check as the command line asks for it: every session of one of the programs (or of a
// sessions file) played against a command, each verdict written as it comes; or the sessions
// written for a grader instead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "checker/export.hpp"
#include "checker/play.hpp"
#include "checker/process.hpp"
#include "checker/sessions.hpp"
#include "checker/verdicts.hpp"
#include "checker/words.hpp"

namespace checker {

/// The status of a check that is misused, or cannot check at all; 0 and 1 say whether every
/// session passed.
inline constexpr int misuse = 2;

/// What a check does, as the command line says it.
struct Options {
  std::string program;  // whose sessions are played, when no sessions file gives them
  Command command;      // the program checked, and its arguments
  bool strict = false;  // this project's choices are played too
  Format format = Format::text;
  std::optional<Export> exporting;    // the sessions are written for a grader, not played
  std::uint64_t random_count = 0;     // dialogues of random input played after the rest
  std::optional<std::uint64_t> seed;  // of the random input; drawn when none is given
  std::optional<std::filesystem::path> sessions_file;  // the sessions played are this file's
  Limits limits;
  // For the sessions after one that cost its whole time limit, when they are given less.
  std::optional<Limits> limits_after_hang;
  bool confine = true;  // with bubblewrap, where it is installed; within limits always
  // The program's working folder; a scratch folder of the check's own when none is given.
  std::optional<std::filesystem::path> work_folder;
};

/// Where this project's own programs are, which every session is learnt from.
struct References {
  std::string programs_folder;
  std::string fixed_secret;  // the library that, preloaded into guessing, chooses its secret
};

/// Runs the check that `options` asks for, and returns its status: 0 when every session passes,
/// 1 when one fails, 2 for a misuse seen only now (a command that cannot be started, a sessions
/// file that cannot be read). What is wrong goes to standard error.
int run(const Options& options, const References& references);

/// That `program` cannot be run, what it seems to be and how to check it instead, in a line.
std::string cannot_run_text(const std::string& program, Language language);

/// A session to play, and what it is.
struct Played {
  sessions::Recorded recorded;
  bool projects_choice = false;  // it plays this project's choice, not the exercise's
  Words needs = {};  // what the exercise's C++ gives that the session needs, said if it fails
};

/// The sessions that `options` name, learnt from this project's program or read from the sessions
/// file, to be played with any number of commands; none when they cannot be had, which standard
/// error says. guessing's games are none of them: they follow the program's answers, and are
/// played with each command.
std::optional<std::vector<Played>> sessions_to_play(const Options& options,
                                                    const References& references);

/// The verdicts on `command`, `played` played with it (sessions_to_play's), or games of
/// guessing, nothing written. Throws CannotStart when the system refuses to run the command's
/// program.
Verdicts verdicts_on(const Options& options, const References& references,
                     const std::vector<Played>& played, const Command& command);

}  // namespace checker
