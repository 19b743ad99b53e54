#include "checker/export.hpp"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "checker/session_file.hpp"

namespace checker {

namespace {

bool is_ascii(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Moodle VPL's cases. An output in double quotes is compared as it stands, where VPL's default
// ignores case and white space. VPL passes a case whose output matches *or* whose exit code
// does, so a case that ends with status 0 names none (any program that ends well would pass
// it); one that ends otherwise names its code negated, which VPL reads as "the code and the
// output both". The input is the lines typed, less the last line end, which VPL adds.
std::string vpl_cases(const std::vector<sessions::Recorded>& recorded) {
  std::string cases;
  for (const sessions::Recorded& session : recorded) {
    const sessions::Dialogue& dialogue = session.dialogue;
    std::string input = dialogue.input();
    if (input.ends_with('\n')) {
      input.pop_back();
    }
    cases += "case = " + session.program + " " + session.source + "\n";
    cases += "input = " + input + "\n";
    cases += "output = \"" + dialogue.output() + "\"\n";
    if (dialogue.status() != 0) {
      cases += "expected exit code = -" + std::to_string(dialogue.status()) + "\n";
    }
    cases += "\n";
  }
  return cases;
}

// `text` as a YAML scalar in double quotes, whose escapes are JSON's.
std::string yaml_string(std::string_view text) { return nlohmann::json(text).dump(); }

// A Classroom workflow up to its steps of tests: its triggers, its rights, and the checkout of the
// assignment's repository, with its submodules where `with_submodules`.
std::string workflow_opening(bool with_submodules) {
  return std::string(
             "name: Autograding Tests\n"
             "\"on\":\n"
             "  - push\n"
             "  - repository_dispatch\n"
             "permissions:\n"
             "  checks: write\n"
             "  actions: read\n"
             "  contents: read\n"
             "jobs:\n"
             "  run-autograding-tests:\n"
             "    runs-on: ubuntu-latest\n"
             "    if: github.actor != 'github-classroom[bot]'\n"
             "    steps:\n"
             "      - name: Checkout code\n"
             "        uses: actions/checkout@v4\n") +
         (with_submodules ? "        with:\n          submodules: true\n" : "");
}

// The workflow's last step: the reporter, which reads each runner's result from `results`, lines
// of its environment, and hands the points to Classroom.
std::string workflow_reporter(const std::string& results, const std::string& runners) {
  return "      - name: Autograding Reporter\n"
         "        uses: classroom-resources/autograding-grading-reporter@v1\n"
         "        env:\n" +
         results +
         "        with:\n"
         "          runners: " +
         runners + "\n";
}

// The id of the workflow's step that plays session `index`, counted from 1.
std::string step_id(std::size_t index) { return "session-" + std::to_string(index); }

// GitHub Classroom's workflow (.github/workflows/classroom.yml): a step of its input and output
// grader a session, compared "exactly" (after the grader trims both ends of the input, the
// output and the expected output), the settings in front of the command; then the reporter,
// which hands the points to Classroom.
std::string classroom_workflow(const std::vector<sessions::Recorded>& recorded,
                               const std::string& run) {
  std::string steps;
  std::string results;
  std::string runners;
  for (std::size_t index = 1; index <= recorded.size(); ++index) {
    const sessions::Recorded& session = recorded[index - 1];
    std::string command;
    for (const std::string& setting : session.environment) {
      command += setting + " ";
    }
    const std::string name = yaml_string(session.program + " " + session.source);
    steps += "      - name: " + name + "\n";
    steps += "        id: " + step_id(index) + "\n";
    steps += "        uses: classroom-resources/autograding-io-grader@v1\n";
    steps += "        with:\n";
    steps += "          test-name: " + name + "\n";
    steps += "          setup-command: \"\"\n";
    steps += "          command: " + yaml_string(command + run) + "\n";
    steps += "          input: " + yaml_string(session.dialogue.input()) + "\n";
    steps += "          expected-output: " + yaml_string(session.dialogue.output()) + "\n";
    steps += "          comparison-method: exact\n";
    steps += "          timeout: 1\n";
    steps += "          max-score: 1\n";
    std::string upper = step_id(index);
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](char c) { return static_cast<char>(std::toupper(c)); });
    results +=
        "          " + upper + "_RESULTS: \"${{steps." + step_id(index) + ".outputs.result}}\"\n";
    runners += (runners.empty() ? "" : ",") + step_id(index);
  }
  return workflow_opening(false) + steps + workflow_reporter(results, runners);
}

// GitHub Classroom's workflow that checks every byte: this project, in the folder `check` of the
// assignment's repository (a git submodule, say), builds the checker on the runner, which plays
// every session of `program` against `run` and hands its result to the grading reporter. A
// status above 1 is a check that could not be played, which fails the workflow.
std::string classroom_check_workflow(const std::string& program, const std::string& run) {
  return workflow_opening(true) +
         "      - name: Check every byte with ./check\n"
         "        id: check\n"
         "        run: |\n"
         "          status=0\n"
         "          check/check --format classroom " +
         program + " " + run +
         " >result.json || status=$?\n"
         "          if [ \"$status\" -gt 1 ]; then exit \"$status\"; fi\n"
         "          echo \"result=$(base64 -w0 result.json)\" >>\"$GITHUB_OUTPUT\"\n" +
         workflow_reporter("          CHECK_RESULTS: \"${{steps.check.outputs.result}}\"\n",
                           "check");
}

// Whether `word` reaches a POSIX shell's command as it stands.
bool shell_safe(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 ||
           std::string_view("/._-+=:,@%").find(c) != std::string_view::npos;
  });
}

}  // namespace

std::vector<sessions::Recorded> exportable(Export format,
                                           std::vector<sessions::Recorded> recorded) {
  std::erase_if(recorded, [format](const sessions::Recorded& session) {
    switch (format) {
      case Export::vpl:
        return !session.environment.empty();
      case Export::classroom:
        return !is_ascii(session.dialogue.output());
      case Export::classroom_check:
      case Export::sessions:
        break;
    }
    return false;
  });
  return recorded;
}

Words why_left_out(Export format) {
  switch (format) {
    case Export::vpl:
      return {"needs a setting, and VPL gives a case none",
              "demande un réglage, et VPL n'en donne à aucun cas"};
    case Export::classroom:
      return {"writes bytes beyond ASCII, and Classroom's grader reads the output as UTF-8",
              "écrit des octets hors d'ASCII, et le correcteur de Classroom lit la sortie en "
              "UTF-8"};
    case Export::classroom_check:
    case Export::sessions:
      break;
  }
  return {"", ""};
}

std::string shell_line(const Command& command) {
  std::string line;
  for (const std::string& word : command) {
    line += line.empty() ? "" : " ";
    if (shell_safe(word)) {
      line += word;
      continue;
    }
    line += "'";
    for (const char c : word) {
      line += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    line += "'";
  }
  return line;
}

std::string exported(Export format, const std::string& program,
                     const std::vector<sessions::Recorded>& recorded, const std::string& run) {
  switch (format) {
    case Export::vpl:
      return vpl_cases(recorded);
    case Export::classroom:
      return classroom_workflow(recorded, run);
    case Export::classroom_check:
      return classroom_check_workflow(program, run);
    case Export::sessions:
      break;
  }
  return sessions_json(recorded);
}

}  // namespace checker
