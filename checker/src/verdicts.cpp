/*
 * Turns the outcomes of played sessions into reports: terminal text, indented JSON, JUnit XML, a
 * VPL comment block with its grade, and one-line JSON for an autograder. The writers only read the
 * Verdicts they are given, and take their totals from failed(), so reports made from the same
 * outcomes agree. The text form is built in step with play: text_line after each outcome is
 * appended, then text_summary at the end. vpl_document goes through those same steps again over a
 * finished list.
 */
#include "checker/verdicts.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <nlohmann/json.hpp>

namespace checker {

// One pass over the bytes, so an "&" put in by an escape is never escaped again. Bytes from 0x80
// up pass through unchanged, which keeps UTF-8 letters whole.
std::string markup_escaped(std::string_view text, Place place) {
  std::string escaped;
  for (const char c : text) {
    const auto code = static_cast<unsigned char>(c);
    const bool line_end_or_tab = c == '\n' || c == '\r' || c == '\t';
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '<') {
      escaped += "&lt;";
    } else if (c == '>') {
      escaped += "&gt;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else if (line_end_or_tab && place == Place::attribute) {
      // An XML parser turns a bare line end or tab inside an attribute into a space; as a
      // reference such as "&#10;" it survives. In an element they stay as they are.
      escaped += "&#" + std::to_string(code) + ";";
    } else if (code < 0x20U && !line_end_or_tab) {
      // XML 1.0 has no form for these control characters, not even a reference, so they become
      // readable text: 0x1B gives "\x1B" once the quotes are taken off.
      const std::string shown = visible(std::string_view(&c, 1));  // in double quotes
      escaped += shown.substr(1, shown.size() - 2);
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::size_t Verdicts::failed() const {
  return static_cast<std::size_t>(std::count_if(
      outcomes.begin(), outcomes.end(), [](const Outcome& outcome) { return !outcome.passed; }));
}

// Needs at least one outcome, and speaks only of the last.
std::string text_line(const Verdicts& verdicts, Language language) {
  const Outcome& last = verdicts.outcomes.back();
  const std::string line =
      session_line(last.name, last.passed, last.projects_choice, language) + "\n";
  // The last outcome failed and is the only failure so far, so it is the first: its departure is
  // told in full, and later failures get their line alone.
  const bool first_failed = !last.passed && verdicts.failed() == 1;
  return first_failed ? line + last.departure : line;
}

std::string text_summary(const Verdicts& verdicts, Language language) {
  const std::size_t count = verdicts.outcomes.size();
  return (verdicts.windows_line_ends ? windows_line_ends_note(language) : "") +
         summary_line(count - verdicts.failed(), count, language) + "\n";
}

std::string json_document(const Verdicts& verdicts) {
  nlohmann::ordered_json sessions = nlohmann::ordered_json::array();
  for (const Outcome& outcome : verdicts.outcomes) {
    nlohmann::ordered_json session = {{"name", outcome.name},
                                      {"passed", outcome.passed},
                                      {"projectsChoice", outcome.projects_choice}};
    if (!outcome.passed) {
      session["departure"] = outcome.departure;
    }
    sessions.push_back(session);
  }
  const nlohmann::ordered_json document = {{"program", verdicts.sessions},
                                           {"strict", verdicts.strict},
                                           {"windowsLineEnds", verdicts.windows_line_ends},
                                           {"sessions", sessions},
                                           {"passed", verdicts.outcomes.size() - verdicts.failed()},
                                           {"count", verdicts.outcomes.size()}};
  // With `replace`, bytes that are not UTF-8 become U+FFFD; the library's default would throw and
  // lose the whole report.
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

std::string junit_document(const Verdicts& verdicts) {
  const std::string suite = markup_escaped(verdicts.sessions, Place::attribute);
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<testsuite name=\"check " + suite +
                    "\" tests=\"" + std::to_string(verdicts.outcomes.size()) + "\" failures=\"" +
                    std::to_string(verdicts.failed()) + "\">\n";
  for (const Outcome& outcome : verdicts.outcomes) {
    xml += "  <testcase classname=\"" + suite + "\" name=\"" +
           markup_escaped(outcome.name, Place::attribute) + "\"";
    // The attribute takes the departure's first line, or all of it when it has no line end; the
    // element below holds the full text.
    const std::string message = outcome.departure.substr(0, outcome.departure.find('\n'));
    xml += outcome.passed
               ? "/>\n"
               : ">\n    <failure message=\"" + markup_escaped(message, Place::attribute) + "\">" +
                     markup_escaped(outcome.departure, Place::element) +
                     "</failure>\n  </testcase>\n";
  }
  return xml + "</testsuite>\n";
}

std::string vpl_document(const Verdicts& verdicts, Language language, double grade_max) {
  Verdicts played = verdicts;  // replayed, so that each line reads as it did when it was played
  played.outcomes.clear();
  std::string text;
  for (const Outcome& outcome : verdicts.outcomes) {
    played.outcomes.push_back(outcome);
    text += text_line(played, language);
  }
  const std::size_t count = verdicts.outcomes.size();
  // No outcomes give a share of 0 rather than a division by zero. With 3 of 4 passed and a
  // `grade_max` of 20, the share is 0.75 and the grade "15.00".
  const double share =
      count == 0 ? 0 : static_cast<double>(count - verdicts.failed()) / static_cast<double>(count);
  std::array<char, 32> grade{};
  static_cast<void>(std::snprintf(grade.data(), grade.size(), "%.2f", share * grade_max));
  return "<|--\n" + text + text_summary(verdicts, language) + "--|>\nGrade :=>> " + grade.data() +
         "\n";
}

// Each session weighs one point, so the scores add up to at most `max_score`. With no outcomes
// nothing has failed, and the whole reads "pass" out of 0.
std::string classroom_document(const Verdicts& verdicts) {
  const auto status = [](bool passed) { return passed ? "pass" : "fail"; };
  nlohmann::ordered_json tests = nlohmann::ordered_json::array();
  for (const Outcome& outcome : verdicts.outcomes) {
    tests.push_back({{"name", outcome.name},
                     {"status", status(outcome.passed)},
                     {"score", outcome.passed ? 1 : 0},
                     {"message", outcome.departure},
                     {"test_code", ""},
                     {"filename", ""},
                     {"line_no", 0},
                     {"duration", 0}});
  }
  const nlohmann::ordered_json document = {{"version", 1},
                                           {"status", status(verdicts.failed() == 0)},
                                           {"max_score", verdicts.outcomes.size()},
                                           {"tests", tests}};
  return document.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace checker
