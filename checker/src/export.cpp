#include "checker/export.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "checker/session_file.hpp"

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
  nlohmann::ordered_json tests = nlohmann::ordered_json::array();
  for (const sessions::Recorded& session : recorded) {
    if (!ascii(session.dialogue.output())) {
      continue;
    }
    std::string command;
    for (const std::string& setting : session.environment) {
      command += setting + " ";
    }
    tests.push_back({{"name", session.program + " " + session.source},
                     {"setup", ""},
                     {"run", command + run},
                     {"input", session.dialogue.input()},
                     {"output", session.dialogue.output()},
                     {"comparison", "exact"},
                     {"timeout", 1},
                     {"points", 1}});
  }
  const nlohmann::ordered_json document = {{"tests", tests}};
  return document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
}

}  // namespace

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
  return sessions_json(recorded);
}

}  // namespace checker
