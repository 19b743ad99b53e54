#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "expected_texts.hpp"
#include "process.hpp"
#include "programs.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::Conversation;
using testing_support::LaunchOptions;

struct Step {
  std::string shown;  // what must be on the screen before anything more is typed
  std::string typed;
};

// Plays the steps over pipes: every text must arrive while the program waits, nothing more may
// come until the next input is typed, and the end must come with standard input still open.
void expect_conversation(const char* program_name, const std::vector<Step>& steps,
                         const std::string& ending, const LaunchOptions& options = {}) {
  Conversation program(programs::command(program_name), options);
  for (const Step& step : steps) {
    SCOPED_TRACE("before typing " + step.typed);
    EXPECT_EQ(program.read_until(step.shown), step.shown);
    EXPECT_EQ(program.read_for(50ms), "") << "written before the input it answers";
    program.send(step.typed);
  }
  EXPECT_EQ(program.read_until(ending), ending);
  const auto result = program.finish();
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
}

using namespace expected;

LaunchOptions against(int secret) {
  LaunchOptions options;
  options.environment = programs::playing_against(secret);
  return options;
}

TEST(Conversation, EachPromptArrivesBeforeTheInputItAsksFor) {
  expect_conversation("twopoints", {{twopoints_prompt, "0 0\n"}, {"", "3 4\n"}}, "5");
  expect_conversation("swapper", {{swapper_prompt, "3\n"}, {"", "7\n"}}, "7\n3\n3\n7\n");
  expect_conversation("birthyear", {{birthyear_prompt, "20\n"}}, birthyear_answer(1997));
  std::vector<Step> minmax_steps;
  minmax_steps.reserve(10);
  for (int i = 0; i < 10; ++i) {
    minmax_steps.push_back({minmax_prompt(i), std::to_string(i * 7 % 10) + "\n"});
  }
  expect_conversation("minmax", minmax_steps, "Max :9\nMin :0\n");
}

TEST(Conversation, InputTypedAheadIsAnsweredWithoutWaiting) {
  expect_conversation("minmax", {{minmax_prompt(0), "5 -3 12 0 7 7 100 -50 8 1\n"}},
                      minmax_prompts(10).substr(minmax_prompt(0).size()) + "Max :100\nMin :-50\n");
}

TEST(Conversation, GuessingAnswersEachEntryAgainstAKnownSecret) {
  if (programs::windows()) {
    GTEST_SKIP() << "the known secret is preloaded into the program (LD_PRELOAD)";
  }
  expect_conversation(
      "guessing", {{opening, "50\n"}, {too_big, "150\n"}, {refusal, "20\n"}, {too_small, "42\n"}},
      success(3), against(42));
  expect_conversation("guessing", {{opening, "50 150 20 42\n"}},
                      too_big + refusal + too_small + success(3), against(42));
}

// A word is refused as soon as a character shows that it is no number: neither the rest of a word
// typed slowly nor the end of an endless one (a stream of zero bytes) is waited for.
TEST(Conversation, AWordIsRefusedAsSoonAsItCannotBeANumber) {
  const std::string zeros(4096, '\0');
  const std::string zeros_shown = repeated("\\x00", 40) + "...";
  struct Row {
    const char* program;
    std::string shown;
    std::string typed;
    std::string err;
  };
  const auto integer_refused = [](const char* program, const std::string& shown) {
    return unreadable_line(program, integer_label, quoted(shown));
  };
  const Row rows[] = {
      {"birthyear", birthyear_prompt, "vingt", integer_refused("birthyear", "vingt")},
      {"birthyear", birthyear_prompt, zeros, integer_refused("birthyear", zeros_shown)},
      {"swapper", swapper_prompt, "3 " + zeros, integer_refused("swapper", zeros_shown)},
      {"minmax", minmax_prompt(0), zeros, integer_refused("minmax", zeros_shown)},
      {"twopoints", twopoints_prompt, "1.5 x",
       unreadable_line("twopoints", number_label, quoted("x"))},
      {"twopoints", twopoints_prompt, zeros,
       unreadable_line("twopoints", number_label, quoted(zeros_shown))},
      // A word that starts like an exponent is no integer: nothing after it can change that.
      {"birthyear", birthyear_prompt, "e", integer_refused("birthyear", "e")},
      {"swapper", swapper_prompt, "3 -E", integer_refused("swapper", "-E")},
      {"minmax", minmax_prompt(0), "e+", integer_refused("minmax", "e+")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.program) + " given " + testing::PrintToString(row.typed));
    Conversation program(programs::command(row.program));
    EXPECT_EQ(program.read_until(row.shown), row.shown);
    program.send(row.typed);
    const auto result = program.wait(2s);  // standard input stays open
    EXPECT_FALSE(result.timed_out);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, row.err);
    EXPECT_EQ(result.status, 1);
  }
}

// guessing refuses a word at once too, and drops its rest before the next entry, so that a word
// typed in two goes is refused once.
TEST(Conversation, GuessingRefusesAWordAtOnceAndOnlyOnce) {
  if (programs::windows()) {
    GTEST_SKIP() << "the known secret is preloaded into the program (LD_PRELOAD)";
  }
  expect_conversation("guessing", {{opening, "vingt"}, {refusal, "deux 42\n"}}, success(1),
                      against(42));
  expect_conversation("guessing", {{opening, std::string(4096, '\0')}, {refusal, " 42\n"}},
                      success(1), against(42));
}

// Plays against whatever secret the clock gives, as a player would, halving the range after each
// answer: every answer must be one of the game's texts, and the success line must count every
// entry typed. No stand-in is needed, so this runs wherever the programs do.
TEST(Conversation, GuessingIsWonByHalvingTheRange) {
  Conversation game(programs::command("guessing"));
  EXPECT_EQ(game.read_until(opening), opening);
  int low = 0;
  int high = 100;
  for (int tries = 1; low <= high; ++tries) {
    const int guess = (low + high) / 2;
    game.send(std::to_string(guess) + "\n");
    const std::string answer = game.read_until("\n");  // each text comes in one write
    if (answer == success(tries)) {
      const auto result = game.finish();
      EXPECT_EQ(result.err, "");
      EXPECT_EQ(result.status, 0);
      return;
    }
    ASSERT_TRUE(answer == too_small || answer == too_big) << "answered " << guess << ": " << answer;
    if (answer == too_small) {
      low = guess + 1;
    } else {
      high = guess - 1;
    }
  }
  FAIL() << "the answers contradict each other";
}

// Some launchers leave a terminal or pipe non-blocking: the programs must wait for the rest of a
// number as they do on a blocking one, without spinning while they wait.
TEST(Conversation, NonBlockingStreamsAreWaitedOnWithoutSpinning) {
  if (programs::windows()) {
    GTEST_SKIP() << "a non-blocking pipe is a POSIX one";
  }
  constexpr auto pause = 500ms;
  LaunchOptions options;
  options.non_blocking = true;
  Conversation program(programs::command("birthyear"), options);
  EXPECT_EQ(program.read_until(birthyear_prompt), birthyear_prompt);
  program.send("12");
  std::this_thread::sleep_for(pause);
  program.send("3\n");
  const auto result = program.finish();
  EXPECT_EQ(result.out, birthyear_answer(1894));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_LT(result.cpu_time, pause / 2) << "a busy wait burns the whole pause";
}

}  // namespace
