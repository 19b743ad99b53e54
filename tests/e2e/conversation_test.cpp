#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "checker/process.hpp"
#include "dialogues.hpp"
#include "each_program.hpp"
#include "expected_texts.hpp"
#include "surroundings.hpp"

namespace {

using namespace std::chrono_literals;
using checker::Conversation;

using namespace expected;

// Once the first prompt is there, every line of the program's README session is typed at once:
// the answers must all come without waiting for more input, which stays open.
class EveryProgramConversation : public programs::EachProgram {};

TEST_P(EveryProgramConversation, InputTypedAheadIsAnsweredWithoutWaiting) {
  const std::string& program = GetParam();
  const sessions::Dialogue session = programs::sample_dialogue(program);
  ASSERT_FALSE(HasFailure());
  sessions::Dialogue typed_ahead{{}, session.ending};
  if (!session.exchanges.empty()) {
    const std::string& first_prompt = session.exchanges.front().shown;
    typed_ahead = {{{first_prompt, session.input()}}, session.output().substr(first_prompt.size())};
  }
  programs::expect_holds(program, typed_ahead, programs::environment_of(program));
}

INSTANTIATE_TEST_SUITE_P(Conversations, EveryProgramConversation,
                         testing::ValuesIn(programs::all()), programs::named_after_program);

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
    EXPECT_EQ(program.read_exactly(row.shown), row.shown);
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
  if (!programs::secret_can_be_chosen()) {
    GTEST_SKIP() << "the known secret is preloaded into the program (LD_PRELOAD)";
  }
  const auto secret = programs::playing_against(42);
  programs::expect_holds("guessing", {{{opening, "vingt"}, {refusal, "deux 42\n"}}, success(1)},
                         secret);
  programs::expect_holds(
      "guessing", {{{opening, std::string(4096, '\0')}, {refusal, " 42\n"}}, success(1)}, secret);
}

// Plays against whatever secret the clock gives, as a player would, halving the range after each
// answer: every answer must be one of the game's texts, and the success line must count every
// entry typed. No stand-in is needed, so this runs wherever the programs do.
TEST(Conversation, GuessingIsWonByHalvingTheRange) {
  Conversation game(programs::command("guessing"));
  EXPECT_EQ(game.read_exactly(opening), opening);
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
  const auto children_cpu_time = [] {
    rusage usage{};
    ::getrusage(RUSAGE_CHILDREN, &usage);
    const auto time = [](const timeval& t) {
      return std::chrono::seconds(t.tv_sec) + std::chrono::microseconds(t.tv_usec);
    };
    return time(usage.ru_utime) + time(usage.ru_stime);
  };
  const auto cpu_time_before = children_cpu_time();
  Conversation program(surroundings::command("birthyear", {.non_blocking = true}));
  EXPECT_EQ(program.read_exactly(birthyear_prompt), birthyear_prompt);
  program.send("12");
  std::this_thread::sleep_for(pause);
  program.send("3\n");
  const auto result = program.finish();
  EXPECT_EQ(result.out, birthyear_answer(1894));
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(result.status, 0);
  EXPECT_LT(children_cpu_time() - cpu_time_before, pause / 2)
      << "a busy wait burns the whole pause";
}

// A program built for Windows writes \r\n for each line end: read as \n when asked, even where
// its \r and \n come apart (the pause parts them, most often; the reading is the same either way);
// a \r alone, or before another, stays as written.
TEST(Conversation, WindowsLineEndsAreReadAsLineEndsWhenAsked) {
  const std::string written = R"(printf 'a\r\nb\r'; sleep 0.1; printf '\nc\r\r\n'; printf 'd\r')";
  struct Row {
    bool asked;
    std::string read;
  };
  for (const Row& row : {Row{true, "a\nb\nc\r\nd\r"}, Row{false, "a\r\nb\r\nc\r\r\nd\r"}}) {
    Conversation program({"/bin/sh", "-c", written});
    if (row.asked) {
      program.read_windows_line_ends();
    }
    EXPECT_EQ(program.finish().out, row.read) << (row.asked ? "asked" : "not asked");
    EXPECT_EQ(program.wrote_windows_line_ends(), row.asked);
  }
}

}  // namespace
