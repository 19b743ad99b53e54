// The programs under faults of their surroundings: input that cannot be read, an output that
// fails only when it is closed, non-blocking streams, exhausted memory. Status 0 must always mean
// a complete, correct dialogue; anything else ends with one line on standard error and status 1.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "checker/process.hpp"
#include "dialogues.hpp"
#include "each_program.hpp"
#include "expected_texts.hpp"
#include "surroundings.hpp"

namespace {

using checker::run_program;
using checker::RunOptions;
using namespace expected;
using surroundings::Input;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool under_address_sanitizer = true;
#elif defined(__has_feature)
constexpr bool under_address_sanitizer = __has_feature(address_sanitizer);
#else
constexpr bool under_address_sanitizer = false;
#endif

// `environment`, with the injected faults preloaded as well and `setting` on.
std::vector<std::string> with_fault(const std::string& setting,
                                    std::vector<std::string> environment = {}) {
  const std::string preload = "LD_PRELOAD=";
  const auto preloaded = std::find_if(
      environment.begin(), environment.end(),
      [&preload](const std::string& variable) { return variable.starts_with(preload); });
  if (preloaded == environment.end()) {
    environment.push_back(preload + INJECTED_FAULTS_PATH);
  } else {
    *preloaded += std::string(":") + INJECTED_FAULTS_PATH;
  }
  environment.push_back(setting);
  return environment;
}

struct ReadFailureRow {
  const char* program;
  std::vector<std::string> environment;
  std::string out;
  const char* cause;
};

// Each row must end with one line after what was written, and status 1.
void expect_read_failures(const std::vector<ReadFailureRow>& rows) {
  for (const ReadFailureRow& row : rows) {
    SCOPED_TRACE(std::string(row.program) + ": " + row.cause);
    RunOptions options;
    options.input = "123\n";
    options.environment = row.environment;
    const auto result = run_program(programs::command(row.program), options);
    EXPECT_EQ(result.out, row.out);
    EXPECT_EQ(result.err, error_line(row.program, read_failure(row.cause)));
    EXPECT_EQ(result.status, 1);
  }
}

// Each program, given its README session, meets faults of its surroundings.
class EveryProgramFault : public programs::EachProgram {};

// A program that reads stops at its first read with the cause, after its first prompt; one that
// reads nothing never notices.
TEST_P(EveryProgramFault, AnUnreadableInputEndsItWithOneLine) {
  const std::string& program = GetParam();
  const sessions::Dialogue dialogue = programs::sample_dialogue(program);
  ASSERT_FALSE(HasFailure());
  // The Windows C runtime names each of these causes "Invalid argument". Node's WASI gives a
  // directory no right to be read, and a closed standard stream /dev/null in its place.
  std::vector<std::pair<Input, const char*>> sources = {{Input::directory, "Is a directory"},
                                                        {Input::closed, "Bad file descriptor"}};
  if (programs::windows()) {
    sources = {{Input::directory, "Invalid argument"}, {Input::closed, "Invalid argument"}};
  } else if (programs::wasi()) {
    sources = {{Input::directory, "Bad file descriptor"}};
  }
  for (const auto& [source, why] : sources) {
    SCOPED_TRACE(why);
    RunOptions options;
    options.environment = programs::environment_of(program);
    const auto result = run_program(surroundings::command(program, {.input = source}), options);
    if (dialogue.exchanges.empty()) {
      EXPECT_EQ(result.out, dialogue.ending);
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.status, 0);
    } else {
      EXPECT_EQ(result.out, dialogue.exchanges.front().shown);
      EXPECT_EQ(result.err, error_line(program, read_failure(why)));
      EXPECT_EQ(result.status, 1);
    }
  }
}

// A close that fails is the last chance to learn that output was lost: the whole dialogue is
// written, and still the program reports it.
TEST_P(EveryProgramFault, AFailingCloseIsReportedLikeAFailedWrite) {
  if (!programs::can_preload()) {
    GTEST_SKIP() << "the faults are preloaded into the program (LD_PRELOAD)";
  }
  const std::string& program = GetParam();
  const sessions::Dialogue dialogue = programs::sample_dialogue(program);
  ASSERT_FALSE(HasFailure());
  RunOptions options;
  options.input = dialogue.input();
  options.environment = with_fault("FAULT_CLOSE_STDOUT_EIO=1", programs::environment_of(program));
  const auto result = run_program(programs::command(program), options);
  EXPECT_EQ(result.out, dialogue.output());
  EXPECT_EQ(result.err, error_line(program, write_failure("Input/output error")));
  EXPECT_EQ(result.status, 1);
}

INSTANTIATE_TEST_SUITE_P(Faults, EveryProgramFault, testing::ValuesIn(programs::all()),
                         programs::named_after_program);

TEST(ReadFailure, OfAReadThatFailsEndsTheProgramWithOneLine) {
  if (!programs::can_preload()) {
    GTEST_SKIP() << "the faults are preloaded into the program (LD_PRELOAD)";
  }
  expect_read_failures({
      {"birthyear", with_fault("FAULT_READ_EIO_AT=1"), birthyear_prompt, "Input/output error"},
      {"minmax", with_fault("FAULT_READ_EIO_AT=1"), minmax_prompt(0), "Input/output error"},
  });
}

TEST(ReadFailure, NeverMakesANumberOfThePartBeforeIt) {
  if (!programs::can_preload()) {
    GTEST_SKIP() << "the faults are preloaded into the program (LD_PRELOAD)";
  }
  // The first read brings "12", the second fails: neither 12 nor 123 is an answer.
  RunOptions options;
  options.input = "123\n";
  options.environment = with_fault("FAULT_READ_EIO_AT=2", {"FAULT_READ_AT_MOST=2"});
  const auto result = run_program(programs::command("birthyear"), options);
  EXPECT_EQ(result.out, birthyear_prompt);
  EXPECT_EQ(result.err, error_line("birthyear", read_failure("Input/output error")));
  EXPECT_EQ(result.status, 1);
}

// Whatever argv[0] holds, the error line stays one line and names the program: after argv[0]
// when it gives a name that can stand in a line, and otherwise as the program was built.
TEST(ErrorLine, NamesTheProgramOnOneLineWhateverArgv0Holds) {
  if (programs::emulated()) {
    GTEST_SKIP() << "the emulator, not the test, gives the program its arguments";
  }
  struct Row {
    std::vector<std::string> arguments;
    const char* name;
  };
  const Row rows[] = {
      {{}, "birthyear"},  // started with no arguments at all
      {{""}, "birthyear"},
      {{"dir/"}, "birthyear"},
      {{"two\nlines"}, "birthyear"},
      {{"\x1B[31mred"}, "birthyear"},
      {{"caf\xC3\xA9"}, "birthyear"},
      {{"/elsewhere/renamed", "an argument"}, "renamed"},
      {{".exe"}, "birthyear"},
      {{"dir/AGE.EXE"}, "AGE"},
      // On POSIX a backslash is a character like any other in a file's name.
      {{"a\\b"}, "a\\b"},
      {{"C:\\games\\AGE.EXE"}, "C:\\games\\AGE"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("argv " + testing::PrintToString(row.arguments));
    RunOptions options;
    options.input = "vingt";
    const auto result =
        run_program(surroundings::command("birthyear", {.arguments = row.arguments}), options);
    EXPECT_EQ(result.err, unreadable_line(row.name, integer_label, quoted("vingt")));
    EXPECT_EQ(result.status, 1);
  }
}

// The line holds 1,024 bytes at most: a name too long for the reason to fit beside it is cut to
// its start, marked "...", and the reason is never cut.
TEST(ErrorLine, ShortensANameTooLongForTheLine) {
  if (programs::emulated()) {
    GTEST_SKIP() << "the emulator, not the test, gives the program its arguments";
  }
  constexpr std::size_t line_length = 1024;
  const std::string tail = ": " + unreadable(integer_label, quoted("vingt")) + "\n";
  const std::size_t room = line_length - tail.size();
  struct Row {
    std::size_t name_length;
    std::string shown;
  };
  const Row rows[] = {
      {room, std::string(room, 'n')},
      {room + 1, std::string(room - 3, 'n') + "..."},
      {5000, std::string(room - 3, 'n') + "..."},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("a name of " + std::to_string(row.name_length) + " bytes");
    RunOptions options;
    options.input = "vingt";
    const auto result =
        run_program(surroundings::command(
                        "birthyear", {.arguments = std::vector{std::string(row.name_length, 'n')}}),
                    options);
    EXPECT_EQ(result.err, row.shown + tail);
    EXPECT_EQ(result.status, 1);
  }
}

// A reader that quits early: POSIX stops the program with SIGPIPE, as it stops cat; Windows and
// WASI have no such signal, and the write fails like any other.
TEST(ClosedPipe, StopsTheProgramAsItStopsOthers) {
  checker::Conversation program(programs::command("birthyear"));
  EXPECT_EQ(program.read_exactly(birthyear_prompt), birthyear_prompt);
  program.stop_reading();
  program.send("20\n");
  const auto result = program.finish();
  if (programs::windows() || programs::wasi()) {
    const char* cause = programs::windows() ? "Invalid argument" : "Broken pipe";
    EXPECT_EQ(result.err, error_line("birthyear", write_failure(cause)));
    EXPECT_EQ(result.status, 1);
  } else {
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.status, 128 + SIGPIPE);
  }
}

TEST(NonBlockingOutput, AFullPipeIsWaitedOnNotReportedAsAFailure) {
  if (programs::windows()) {
    GTEST_SKIP() << "a non-blocking pipe is a POSIX one";
  }
  constexpr int turns = 20000;  // about 1.6 MB of output, far more than a pipe holds
  RunOptions options;
  options.input = repeated("50 150 20 ", turns) + "42";
  options.environment = programs::playing_against(42);
  const auto result =
      run_program(surroundings::command("guessing", {.non_blocking = true}), options);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out,
            opening + repeated(too_big + refusal + too_small, turns) + success(2 * turns + 1));
}

TEST(BlockBoundary, ANumberCutByTheEndOfAReadIsReadWhole) {
  RunOptions options;
  options.input = std::string(65535, ' ') + "12 34";
  const auto result = run_program(programs::command("swapper"), options);
  EXPECT_EQ(result.out, swapper_prompt + "34\n12\n12\n34\n");
  EXPECT_EQ(result.status, 0);
}

// Under an ever larger address-space limit, each run either cannot load at all, or stops with
// one line that says memory ran out, or completes; never an abort, a crash or a half dialogue
// with status 0. Limits below the first at which the dynamic loader reports its own failure
// (status 127) are not judged: there the loader itself crashes, before any of our code runs.
TEST(MemoryExhaustion, EndsTheProgramWithOneLine) {
  if (programs::emulated()) {
    GTEST_SKIP() << "an address-space limit would bind the emulator, not the program";
  }
  if (under_address_sanitizer) {
    GTEST_SKIP() << "AddressSanitizer reserves terabytes of address space for its shadow";
  }
  constexpr int loader_failure = 127;
  constexpr std::size_t step = std::size_t{16} * 1024;
  constexpr std::size_t highest = std::size_t{64} * 1024 * 1024;
  int exhausted = 0;
  for (const auto& [program, input, complete] :
       {std::tuple{"customers", "", customers_listing},
        std::tuple{"birthyear", "20", birthyear_prompt + birthyear_answer(1997)}}) {
    bool loader_reports = false;
    bool completed = false;
    for (std::size_t limit = step; limit <= highest && !completed; limit += step) {
      SCOPED_TRACE(std::string(program) + " within " + std::to_string(limit / 1024) + " KiB");
      RunOptions options;
      options.input = input;
      const auto result =
          run_program(surroundings::command(program, {.address_space = limit}), options);
      if (result.status == loader_failure || !loader_reports) {
        loader_reports = loader_reports || result.status == loader_failure;
        continue;
      }
      completed = result.status == 0;
      if (completed) {
        EXPECT_EQ(result.out, complete);
        EXPECT_EQ(result.err, "");
      } else {
        ++exhausted;
        EXPECT_EQ(result.err, error_line(program, memory_exhausted));
        EXPECT_EQ(result.status, 1);
        EXPECT_TRUE(std::string_view(complete).starts_with(result.out));
      }
    }
    EXPECT_TRUE(completed) << program << " never completed";
  }
  EXPECT_GT(exhausted, 0) << "no limit was low enough to exhaust memory after loading";
}

}  // namespace
