#include "checker/export.hpp"

#include <algorithm>

#include "checker/json.hpp"

namespace checker {

namespace {

// Moodle VPL's cases, each compared exactly: an output in double quotes is matched byte for
// byte, where VPL's default ignores case and white space. Its input is the lines typed, less the
// last line end, which VPL adds; its settings, which VPL cannot give a case, leave it out.
std::string vpl_cases(const std::vector<sessions::Recorded>& recorded) {
  std::string cases;
  for (const sessions::Recorded& session : recorded) {
    if (!session.environment.empty()) {
      continue;
    }
    const sessions::Dialogue& dialogue = session.dialogue;
    std::string input = dialogue.input();
    if (input.ends_with('\n')) {
      input.pop_back();
    }
    cases += "case = " + session.program + " " + session.source + "\n";
    cases += "input = " + input + "\n";
    cases += "output = \"" + dialogue.output() + "\"\n";
    cases += "expected exit code = " + std::to_string(dialogue.status()) + "\n\n";
  }
  return cases;
}

// GitHub Classroom's autograding tests, each compared exactly, the settings in front of the
// command. The grader reads the output as UTF-8: a session whose output holds a letter in
// Windows-1252, which it cannot compare, is left out.
std::string classroom_tests(const std::vector<sessions::Recorded>& recorded,
                            const std::string& run) {
  const auto ascii = [](std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  };
  std::string tests = "{\n  \"tests\": [";
  bool first = true;
  for (const sessions::Recorded& session : recorded) {
    if (!ascii(session.dialogue.output())) {
      continue;
    }
    std::string command;
    for (const std::string& setting : session.environment) {
      command += setting + " ";
    }
    tests += first ? "\n" : ",\n";
    first = false;
    tests +=
        "    {\n      \"name\": " + json::quoted(session.program + " " + session.source) +
        ",\n      \"setup\": \"\",\n      \"run\": " + json::quoted(command + run) +
        ",\n      \"input\": " + json::quoted(session.dialogue.input()) +
        ",\n      \"output\": " + json::quoted(session.dialogue.output()) +
        ",\n      \"comparison\": \"exact\",\n      \"timeout\": 1,\n      \"points\": 1\n    }";
  }
  return tests + "\n  ]\n}\n";
}

}  // namespace

std::optional<Export> export_named(std::string_view name) {
  if (name == "sessions") {
    return Export::sessions;
  }
  if (name == "vpl") {
    return Export::vpl;
  }
  return name == "classroom" ? std::optional(Export::classroom) : std::nullopt;
}

std::string exported(Export format, const std::vector<sessions::Recorded>& recorded,
                     const std::string& run) {
  switch (format) {
    case Export::vpl:
      return vpl_cases(recorded);
    case Export::classroom:
      return classroom_tests(recorded, run);
    case Export::sessions:
      break;
  }
  return sessions::dialogues_json(recorded);
}

}  // namespace checker
