#pragma once

// How a class did, as its teacher reads it: a line a learner on the terminal, a CSV file for a
// gradebook, and a report in one HTML file, with the class at a glance and, for each learner who
// failed, what to tell them.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "checker/verdicts.hpp"

namespace checker {

/// How one learner did.
struct Graded {
  std::string learner;
  std::size_t passed = 0;
  std::size_t total = 0;               // the sessions played; 0 when none could be
  std::string first_failure = {};      // its session and where it departed, in a line; or why
                                       // none was played; "" when every session passed
  std::optional<Outcome> failed = {};  // the first session that failed, whole
  std::string compiler_output = {};    // the first lines of a build that failed

  [[nodiscard]] bool passed_all() const { return total > 0 && passed == total; }
};

/// How `learner` did, as `verdicts` say.
Graded graded(std::string learner, const Verdicts& verdicts, Language language);

/// Gives the learners whose work could not be played the sessions' count as their total, so that
/// a gradebook counts them out of the same number as the others.
void counted_out_of_the_class(std::vector<Graded>& graded);

/// The line that says how many of the class passed every session.
std::string class_summary(const std::vector<Graded>& graded, Language language);

/// The learner's line in the table: whether they passed, how many sessions, and the first failure.
std::string table_line(const Graded& graded, Language language);

/// The class as a gradebook reads it: a header, then a row a learner, in the order of `graded`.
std::string csv_document(const std::vector<Graded>& graded, const std::string& program);

/// The class as one HTML file that needs nothing else: a row a learner, and for each who failed,
/// the first session they failed, its exchange side by side with what their program wrote, or the
/// compiler's error.
std::string html_report(const std::vector<Graded>& graded, const std::string& program,
                        Language language);

}  // namespace checker
