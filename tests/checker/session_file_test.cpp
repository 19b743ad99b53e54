// The sessions' JSON: written as the example file pins it, read back to the same dialogue, and
// anything else refused in one line that names the member at fault.
#include "checker/session_file.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "expected_texts.hpp"

namespace {

// The example file's one session, as the checker holds it: swapper's accented prompt in
// Windows-1252 bytes, a line typed, then the end of input and the error line.
sessions::Recorded example_session() {
  using namespace expected;
  return {"swapper",
          "a page",
          {"PRINTF_EXPONENT_DIGITS=2"},
          {{{swapper_prompt, "3\n"}},
           "",
           unreadable_line("swapper", integer_label, end_of_input),
           true}};
}

std::string example_text() {
  std::ifstream file(SESSIONS_EXAMPLE_PATH, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(SessionFile, IsWrittenAsTheExampleShowsAndReadBackWhole) {
  ASSERT_NE(example_text(), "");
  EXPECT_EQ(checker::sessions_json({example_session()}), example_text());
  const std::vector<sessions::Recorded> read = checker::sessions_from_json(example_text());
  ASSERT_EQ(read.size(), 1U);
  EXPECT_EQ(read[0], example_session());
}

// A session of guessing was won against its own secret: it is written with that secret, and left
// out when read, as no other program draws it.
TEST(SessionFile, LeavesGuessingOutWhenRead) {
  const sessions::Recorded won = {"guessing", "README.md:9", {}, {{}, "Bravo\n"}};
  const std::string written = checker::sessions_json({won, example_session()});
  EXPECT_NE(written.find("\"secret\": 42,"), std::string::npos) << written;
  const std::vector<sessions::Recorded> read = checker::sessions_from_json(written);
  ASSERT_EQ(read.size(), 1U);
  EXPECT_EQ(read[0].program, "swapper");
}

// Each row: the example with one part changed, and the line that refuses it.
TEST(SessionFile, RefusesEachDepartureFromTheFormInOneLine) {
  const std::string example = example_text();
  const auto with = [&example](const std::string& from, const std::string& to) {
    std::string changed = example;
    const std::size_t at = changed.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? changed : changed.replace(at, from.size(), to);
  };
  const std::pair<std::string, std::string> rows[] = {
      {with(R"("status": 1)", R"("status": "1")"),
       "sessions[0].status should be 1, as the session has an error line"},
      {with(R"("status": 1)", R"("status": 0)"),
       "sessions[0].status should be 1, as the session has an error line"},
      {with(R"("ending": "")", R"("ending": 5)"), "sessions[0].ending should be a string"},
      {with(R"("typed": "3\n")", R"("typed": 3)"), "sessions[0].steps[0].typed should be a string"},
      {with(R"("inputEnds": true)", R"("inputEnds": false)"),
       "sessions[0].inputEnds should be true, or left out"},
      {with(R"("inputEnds": true)", R"("inputends": true)"),
       "sessions[0].inputends is not a member of this form"},
      {with(R"("inputEnds": true)", R"("input\nEnds": true)"),
       R"(sessions[0]["input\nEnds"] is not a member of this form)"},
      {with("\"source\": \"a page\",\n", ""), "sessions[0].source is missing"},
      {with(R"("PRINTF_EXPONENT_DIGITS")", R"("LD_PRELOAD")"),
       "sessions[0].environment.LD_PRELOAD is not a setting that the programs read (only "
       "PRINTF_EXPONENT_DIGITS is)"},
      {with(R"("PRINTF_EXPONENT_DIGITS": "2")", R"("PATH": "/tmp")"),
       "sessions[0].environment.PATH is not a setting that the programs read (only "
       "PRINTF_EXPONENT_DIGITS is)"},
      {R"({"sessions": [{"program": "swapper", "source": "s", "environment": {}, "steps": "x",
           "ending": "", "error": "", "status": 0}]})",
       "sessions[0].steps should be an array"},
      {with("\"steps\": [\n        {", "\"steps\": [\n        {\"steps\": 1, "),
       "sessions[0].steps[0].steps is not a member of this form"},
      {with("à", "一"),
       "sessions[0].steps[0].shown holds 一, which the programs cannot write: Windows-1252 has "
       "no such letter"},
      {with(R"("windows-1252")", R"("utf-8")"),
       R"(encodings should be {"shown":"windows-1252","typed":"utf-8"}: )"
       "the texts are read as no other"},
      {"[]", "the document should be an object"},
      {"{}", "sessions is missing"},
      {R"({"sessions": {}})", "sessions should be an array"},
      {example + "x",
       "not JSON: parse error at line 26, column 1: syntax error while parsing value - invalid "
       "literal"},
      {std::string(100000, '['), "values nested deeper than 8: this is no sessions file"},
      {"[1e999]", "not JSON: number overflow parsing '1e999'"},
  };
  for (const auto& [document, refusal] : rows) {
    SCOPED_TRACE(refusal);
    try {
      checker::sessions_from_json(document);
      ADD_FAILURE() << "read: " << document.substr(0, 200);
    } catch (const checker::SessionFileError& error) {
      EXPECT_EQ(error.what(), refusal);
    }
  }
}

// A folder, a file that cannot be read and one far too large are refused before any parsing.
TEST(SessionFile, RefusesWhatIsNoFileOfSessions) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("session_file_test_" + std::to_string(::getpid()));
  std::filesystem::create_directory(folder);
  const std::filesystem::path spaces = folder / "spaces.json";
  std::ofstream(spaces) << std::string(std::size_t{30} << 20U, ' ');
  const std::pair<std::filesystem::path, std::string> rows[] = {
      {folder, "is a folder, not a sessions file"},
      {folder / "missing.json", "cannot be read: No such file or directory"},
      {spaces, "is larger than 16 MiB, far more than any sessions file"},
  };
  for (const auto& [path, refusal] : rows) {
    SCOPED_TRACE(path.string());
    try {
      checker::read_sessions_file(path);
      ADD_FAILURE() << "read";
    } catch (const checker::SessionFileError& error) {
      EXPECT_EQ(error.what(), refusal);
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
