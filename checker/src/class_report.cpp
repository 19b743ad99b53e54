#include "checker/class_report.hpp"

#include <algorithm>
#include <string_view>

namespace checker {

namespace {

constexpr Words passed_words{"passed", "réussi"};
constexpr Words failed_words{"FAILED", "ÉCHOUÉ"};
constexpr Words summary_words{"{} of {} learners passed every session",
                              "{} élèves sur {} ont réussi toutes les sessions"};

// The report's own words.
constexpr Words learner_words{"learner", "élève"};
constexpr Words verdict_words{"verdict", "verdict"};
constexpr Words sessions_passed_words{"sessions passed", "sessions réussies"};
constexpr Words first_failure_words{"first failure", "premier échec"};
constexpr Words class_words{"The class at a glance", "La classe d'un coup d'œil"};
constexpr Words back_words{"back to the class", "retour à la classe"};
constexpr Words compiler_words{"What the compiler said:", "Ce qu'a dit le compilateur :"};
constexpr Words exchange_words{"The session up to where the program departed from it:",
                               "La session jusqu'où le programme s'en est écarté :"};
constexpr Words legend_words{
    "Each line is shown in double quotes as C writes it: \\n ends a line, \\r is a carriage "
    "return, \\t a tab, \\xE9 a byte beyond ASCII; a space at the end of a line shows before the "
    "closing quote. The rows where the program wrote otherwise are marked ≠.",
    "Chaque ligne est montrée entre guillemets comme l'écrit le C : \\n finit une ligne, \\r est "
    "un retour chariot, \\t une tabulation, \\xE9 un octet hors ASCII ; une espace en fin de "
    "ligne se voit avant le guillemet fermant. Les lignes où le programme a écrit autre chose "
    "sont marquées ≠."};
constexpr Words more_lines_words{"… and {} more lines", "… et {} lignes de plus"};

// The lines of a turn shown side by side at most; a flood is cut, its size said.
constexpr std::size_t most_rows_a_turn = 40;

// The CSV's first line, which names its columns.
constexpr std::string_view csv_header = "learner,program,passed,total,first_failure\r\n";

// Readable on a phone as on a desk: the tables scroll on their own, long lines wrap, a verdict
// says itself in words as well as in colour.
constexpr std::string_view style = R"(
body{margin:0;padding:1rem;font:1rem/1.5 system-ui,sans-serif;color:#1b1b1b;background:#fff}
main{max-width:64rem;margin:auto}
.scroll{overflow-x:auto}
table{border-collapse:collapse;width:100%;margin:.5rem 0}
caption{text-align:left;font-weight:bold}
.class td:last-child{min-width:12rem}
.passed,.failed{white-space:nowrap}
th,td{border:1px solid #bbb;padding:.25rem .5rem;text-align:left;vertical-align:top}
.passed{color:#0b5c25;background:#e2f3e7}
.failed{color:#9b1116;background:#fbe4e4}
pre,.sides td{font-family:ui-monospace,Menlo,Consolas,monospace;font-size:.875rem}
pre{white-space:pre-wrap;overflow-wrap:anywhere;padding:.5rem;background:#f3f3f3}
.sides{table-layout:fixed}
.sides th:first-child{width:1.5rem}
.sides td{white-space:pre-wrap;overflow-wrap:anywhere}
.sides .differs td{background:#fff1c2}
.sides .typed td{font-style:italic}
)";

// The first line of `text`.
std::string first_line(const std::string& text) { return text.substr(0, text.find('\n')); }

std::string escaped(std::string_view text) { return markup_escaped(text, Place::element); }

// `text` cut into its lines, each with its line end.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

// A line's cell: shown as the verdicts show bytes; "" where there is no line.
std::string line_cell(const std::vector<std::string>& lines, std::size_t row) {
  return row < lines.size() ? escaped(visible(lines[row])) : "";
}

// The rows of `turn`: its lines side by side, each pair that differs marked, then the line typed.
std::string turn_rows(const Turn& turn, Language language) {
  const std::vector<std::string> expected = lines_of(turn.expected);
  // Nothing written where something was expected shows as "".
  const bool nothing_written = turn.written.empty() && !turn.expected.empty();
  const std::vector<std::string> written =
      nothing_written ? std::vector<std::string>{""} : lines_of(turn.written);
  const std::size_t rows = std::max(expected.size(), written.size());
  std::string html;
  for (std::size_t row = 0; row < std::min(rows, most_rows_a_turn); ++row) {
    const bool differs =
        row >= expected.size() || row >= written.size() || expected[row] != written[row];
    html += std::string(differs ? "<tr class=\"differs\"><td>≠</td>" : "<tr><td></td>") + "<td>" +
            line_cell(expected, row) + "</td><td>" + line_cell(written, row) + "</td></tr>\n";
  }
  if (rows > most_rows_a_turn) {
    html += "<tr><td></td><td colspan=\"2\">" +
            filled(more_lines_words.in(language), {std::to_string(rows - most_rows_a_turn)}) +
            "</td></tr>\n";
  }
  if (!turn.typed.empty()) {
    const std::string line = turn.typed.substr(0, turn.typed.size() - 1);  // Enter's line end
    html += R"(<tr class="typed"><td></td><td colspan="2">)" + typed_words.in(language) + " " +
            escaped(visible(line)) + "</td></tr>\n";
  }
  return html;
}

// The session `failed` as it was played, side by side with what the program wrote.
std::string exchange_table(const Outcome& failed, Language language) {
  std::string html = "<p>" + exchange_words.in(language) +
                     "</p>\n<div class=\"scroll\"><table class=\"sides\">\n<thead><tr><th></th>"
                     "<th scope=\"col\">" +
                     expected_words.in(language) + "</th><th scope=\"col\">" +
                     written_words.in(language) + "</th></tr></thead>\n<tbody>\n";
  for (const Turn& turn : failed.turns) {
    html += turn_rows(turn, language);
  }
  return html + "</tbody></table></div>\n";
}

// Whether `graded` passed, in words and in its colour.
std::string verdict_cell(const Graded& graded, Language language) {
  return graded.passed_all() ? "<td class=\"passed\">✓ " + passed_words.in(language) + "</td>"
                             : "<td class=\"failed\">✗ " + failed_words.in(language) + "</td>";
}

// The anchor of the `index`th learner's section.
std::string learner_id(std::size_t index) { return "learner-" + std::to_string(index + 1); }

// The class at a glance: a row a learner, each who failed linked to what they failed.
std::string class_table(const std::vector<Graded>& graded, Language language) {
  std::string html = "<div class=\"scroll\"><table class=\"class\">\n<caption>" +
                     class_words.in(language) + "</caption>\n<thead><tr>";
  for (const Words& column :
       {learner_words, verdict_words, sessions_passed_words, first_failure_words}) {
    html += "<th scope=\"col\">" + column.in(language) + "</th>";
  }
  html += "</tr></thead>\n<tbody>\n";
  for (std::size_t index = 0; index < graded.size(); ++index) {
    const Graded& learner = graded[index];
    const std::string name = escaped(learner.learner);
    html +=
        "<tr><th scope=\"row\">" +
        (learner.passed_all() ? name : "<a href=\"#" + learner_id(index) + "\">" + name + "</a>") +
        "</th>" + verdict_cell(learner, language) + "<td>" + std::to_string(learner.passed) + "/" +
        std::to_string(learner.total) + "</td><td>" + escaped(learner.first_failure) +
        "</td></tr>\n";
  }
  return html + "</tbody></table></div>\n";
}

// What the `index`th learner, who failed, should be told: their first failed session with its
// words and exchange, or what kept their work from being played.
std::string learner_section(const Graded& learner, std::size_t index, Language language) {
  std::string html = "<section id=\"" + learner_id(index) + "\">\n<h2>" + escaped(learner.learner) +
                     "</h2>\n<p class=\"failed\">✗ " + failed_words.in(language) + ", " +
                     std::to_string(learner.passed) + "/" + std::to_string(learner.total) +
                     "</p>\n";
  if (learner.failed) {
    const Outcome& failed = *learner.failed;
    html += "<h3>" + escaped(session_line(failed.name, false, failed.projects_choice, language)) +
            "</h3>\n<pre>" + escaped(failed.departure) + "</pre>\n" +
            exchange_table(failed, language);
  } else {
    html += "<p>" + escaped(learner.first_failure) + "</p>\n";
  }
  if (!learner.compiler_output.empty()) {
    html += "<p>" + compiler_words.in(language) + "</p>\n<pre>" + escaped(learner.compiler_output) +
            "</pre>\n";
  }
  return html + "<p><a href=\"#class\">↑ " + back_words.in(language) + "</a></p>\n</section>\n";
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

}  // namespace

Graded graded(std::string learner, const Verdicts& verdicts, Language language) {
  Graded result{std::move(learner), verdicts.outcomes.size() - verdicts.failed(),
                verdicts.outcomes.size()};
  const auto failed = std::find_if(verdicts.outcomes.begin(), verdicts.outcomes.end(),
                                   [](const Outcome& outcome) { return !outcome.passed; });
  if (failed != verdicts.outcomes.end()) {
    result.first_failure = named(failed->name, first_line(failed->departure), language);
    result.failed = *failed;
  }
  return result;
}

void counted_out_of_the_class(std::vector<Graded>& graded) {
  std::size_t sessions = 0;
  for (const Graded& learner : graded) {
    sessions = std::max(sessions, learner.total);
  }
  for (Graded& learner : graded) {
    learner.total = learner.total == 0 ? sessions : learner.total;
  }
}

std::string class_summary(const std::vector<Graded>& graded, Language language) {
  const auto passed = std::count_if(graded.begin(), graded.end(),
                                    [](const Graded& learner) { return learner.passed_all(); });
  return filled(summary_words.in(language),
                {std::to_string(passed), std::to_string(graded.size())});
}

std::string table_line(const Graded& graded, Language language) {
  std::string line = (graded.passed_all() ? passed_words : failed_words).in(language) + "  ";
  if (graded.total > 0) {
    line += std::to_string(graded.passed) + "/" + std::to_string(graded.total) + "  ";
  }
  return line +
         (graded.first_failure.empty() ? graded.learner
                                       : named(graded.learner, graded.first_failure, language)) +
         "\n";
}

std::string csv_document(const std::vector<Graded>& graded, const std::string& program) {
  std::string document(csv_header);
  for (const Graded& learner : graded) {
    document += csv_field(learner.learner) + "," + csv_field(program) + "," +
                std::to_string(learner.passed) + "," + std::to_string(learner.total) + "," +
                csv_field(learner.first_failure) + "\r\n";
  }
  return document;
}

std::string html_report(const std::vector<Graded>& graded, const std::string& program,
                        Language language) {
  const std::string summary = class_summary(graded, language);
  std::string html =
      std::string("<!DOCTYPE html>\n<html lang=\"") + (language == Language::french ? "fr" : "en") +
      "\">\n<head>\n<meta charset=\"utf-8\">\n<meta name=\"viewport\" "
      "content=\"width=device-width, initial-scale=1\">\n<title>" +
      escaped(program) + colon.in(language) + summary + "</title>\n<style>" + std::string(style) +
      "</style>\n</head>\n<body>\n<main>\n<h1 id=\"class\">" + escaped(program) + "</h1>\n<p>" +
      summary + "</p>\n" + class_table(graded, language);
  const bool any_failed = std::any_of(graded.begin(), graded.end(),
                                      [](const Graded& learner) { return !learner.passed_all(); });
  if (any_failed) {
    html += "<p>" + escaped(legend_words.in(language)) + "</p>\n";
  }
  for (std::size_t index = 0; index < graded.size(); ++index) {
    if (!graded[index].passed_all()) {
      html += learner_section(graded[index], index, language);
    }
  }
  return html + "</main>\n</body>\n</html>\n";
}

}  // namespace checker
