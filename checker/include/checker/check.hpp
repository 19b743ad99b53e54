#pragma once

// A check as the command line asks for it: every session of one of the programs (or of a
// sessions file) played against a command, each verdict written as it comes; or the sessions
// written for a grader instead.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "checker/export.hpp"
#include "checker/play.hpp"
#include "checker/process.hpp"
#include "checker/verdicts.hpp"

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

/// The verdicts on `command`, every session that `options` name played, nothing written but what
/// keeps the sessions from being had (on standard error, and then none). Throws CannotStart when
/// the system refuses to run the command's program.
std::optional<Verdicts> verdicts_on(const Options& options, const References& references,
                                    const Command& command);

}  // namespace checker
