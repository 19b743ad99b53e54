#pragma once

// A class checked at once: every learner of a folder built and checked, several at a time, with a
// line each as they are known, a summary, and, when asked, a CSV file for a gradebook and a report
// for the teacher (class_report.hpp).

#include <filesystem>
#include <optional>

#include "checker/check.hpp"

namespace checker {

/// What a check of a class adds to a check of one program.
struct ClassOptions {
  std::filesystem::path folder;                 // an entry a learner (see learners.hpp)
  std::optional<std::filesystem::path> csv;     // where the class's CSV is written
  std::optional<std::filesystem::path> report;  // where the class's HTML report is written
  unsigned jobs = 1;                            // learners checked at once
};

/// Checks every learner of `class_options.folder` against the sessions that `options` name, and
/// returns the status: 0 when every learner passes every session, 1 when one does not, 2 when the
/// class cannot be checked at all (a folder that cannot be read, or holds no learner; sessions
/// that cannot be had; a CSV file or a report that cannot be written). The sessions are learnt
/// once for the whole class.
int run_class(const Options& options, const ClassOptions& class_options,
              const References& references);

}  // namespace checker
