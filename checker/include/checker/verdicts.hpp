#pragma once

// The verdicts of a check, as data, and their writers, each a small function over the same
// verdicts: a line of text a session as it is played and a summary, one JSON document for
// scripts, JUnit's XML, which CI systems show, Moodle VPL's grade and comments, or GitHub
// Classroom's result. Their words are
// words.hpp's.

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "checker/words.hpp"

namespace checker {

/// How the verdicts are written.
enum class Format { text, json, junit, vpl, classroom };

/// The formats by the names that the command line gives them.
inline const std::map<std::string, Format> format_names = {{"text", Format::text},
                                                           {"json", Format::json},
                                                           {"junit", Format::junit},
                                                           {"vpl", Format::vpl},
                                                           {"classroom", Format::classroom}};

/// A session played, and how it went.
struct Outcome {
  std::string name;              // what the session is: a README line, the lines a case types
  bool projects_choice = false;  // it plays this project's choice, not the exercise's
  bool passed = true;
  std::string departure = {};    // where the program departed, in words; "" when it passed
  std::vector<Turn> turns = {};  // the session as it was played, up to where it departed
};

/// The verdicts on a program checked against `sessions`: a program's name, or a sessions file.
struct Verdicts {
  std::string sessions;
  bool strict = false;
  std::vector<Outcome> outcomes;
  bool windows_line_ends = false;  // the program wrote \r\n, read as \n

  [[nodiscard]] std::size_t failed() const;
};

/// Where a text stands in XML or HTML: an attribute folds line ends and tabs into spaces, unless
/// they are written as character references.
enum class Place { element, attribute };

/// `text` in XML or HTML: markup escaped, and the control characters that XML cannot hold written
/// as the checker shows them elsewhere (\x01).
std::string markup_escaped(std::string_view text, Place place);

/// The line of the last outcome of `verdicts`, with below it where the program departed when it
/// is the first that failed.
std::string text_line(const Verdicts& verdicts, Language language);

/// The line that says how many sessions passed, after the note on line ends where there is one.
std::string text_summary(const Verdicts& verdicts, Language language);

/// The verdicts as one JSON document.
std::string json_document(const Verdicts& verdicts);

/// The verdicts as JUnit's XML: a test suite, a test case a session, a failure a departure.
std::string junit_document(const Verdicts& verdicts);

/// The verdicts as Moodle VPL's evaluation reads them: the text, as a terminal shows it, in a
/// block of preformatted comment, then the grade, the share of sessions passed of `grade_max`.
std::string vpl_document(const Verdicts& verdicts, Language language, double grade_max);

/// The verdicts as GitHub Classroom's grading reporter reads a runner's result: a test a session,
/// a point each, the departure as its message.
std::string classroom_document(const Verdicts& verdicts);

}  // namespace checker
