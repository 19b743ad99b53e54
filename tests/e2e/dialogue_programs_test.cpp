/*
 * Gives five interactive programs their whole input at once and compares standard output, standard
 * error and exit status with tables written by hand. Each program's test builds its rows from the
 * shared prompt texts and hands them to one runner, which works out the expected status from the
 * expected error. A last test runs all five against a full output device, where the lost output
 * must be reported instead of anything about the input.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "expected_texts.hpp"
#include "process.hpp"

namespace {

using testing_support::OutputTarget;
using testing_support::run_program;
using testing_support::RunOptions;
using namespace expected;

// One run of a program. The input is not echoed, so out holds only the program's own texts,
// prompts and answers joined directly.
struct Transcript {
  std::string input;
  std::string out;
  std::string err;  // "" for a run that must succeed
  // Rows fill the fields by position: this one stays last so that its default lets a row stop at
  // err.
  std::vector<std::string> environment = {};
};

// Runs each transcript; a run with something on standard error must exit 1, any other 0.
void expect_transcripts(const char* path, const std::vector<Transcript>& transcripts) {
  for (const Transcript& transcript : transcripts) {
    SCOPED_TRACE("input: " + transcript.input);
    RunOptions options;
    options.input = transcript.input;
    options.environment = transcript.environment;
    const auto result = run_program(path, options);
    EXPECT_EQ(result.out, transcript.out);
    EXPECT_EQ(result.err, transcript.err);
    EXPECT_EQ(result.status, transcript.err.empty() ? 0 : 1);
  }
}

TEST(Twopoints, WritesTheDistanceInTheDefaultNotation) {
  const std::string& prompt = twopoints_prompt;
  // Only the common start of the error line: each row adds the refused word or the end of input,
  // any reason in brackets, and the line end.
  const std::string error = "twopoints: nombre attendu, trouve ";
  // Results carry six significant digits, so 1234567 turns into 1.23457e+006, with three exponent
  // digits unless PRINTF_EXPONENT_DIGITS=2 asks for two. The distance 1e200 must come out finite
  // although its square exceeds a double, while -1e308 to 1e308 spans 2e308, itself too large, and
  // gives inf as a success. In "0,0,3,4" the first 0 is taken as a number, so the refused word
  // starts at the comma.
  expect_transcripts(
      TWOPOINTS_PATH,
      {
          {"0 0 3 4\n", prompt + "5", ""},
          {"1\n1\n2\n2\n", prompt + "1.41421", ""},
          {"-1 -1 2 3", prompt + "5", ""},
          {"2 3 -1 -1", prompt + "5", ""},
          {"7.5 -2 7.5 -2", prompt + "0", ""},
          {"0 0 1234567 0", prompt + "1.23457e+006", ""},
          {"0 0 1234567 0", prompt + "1.23457e+06", "", {"PRINTF_EXPONENT_DIGITS=2"}},
          {"0 0 0.00001 0", prompt + "1e-005", ""},
          {"0 0 1e200 0", prompt + "1e+200", ""},
          {"0 0 1e-300 0", prompt + "1e-300", ""},
          {"-1e308 0 1e308 0", prompt + "inf", ""},
          {"0,0,3,4", prompt, error + "\",0,3,4\" (le separateur decimal est le point)\n"},
          {"0 0 3", prompt, error + "la fin de la saisie\n"},
          {"", prompt, error + "la fin de la saisie\n"},
          {"0 0 abc 4", prompt, error + "\"abc\"\n"},
          {"0 - 3 4", prompt, error + "\"-\"\n"},
          {"0 0 1e999 4", prompt, error + "\"1e999\" (hors limites)\n"},
      });
}

TEST(Swapper, ExchangesTwiceAndWritesBothPairs) {
  const std::string& prompt = swapper_prompt;
  const std::string error = "swapper: entier attendu, trouve ";
  // For 3 and 7 the first exchange shows 7 then 3, and the second restores 3 then 7. A refused
  // entry leaves the prompt alone on standard output, even when the first number was good. "3.5"
  // is refused whole, but "3,7" gives up its 3 first and is refused from the comma on.
  expect_transcripts(SWAPPER_PATH,
                     {
                         {"3 7\n", prompt + "7\n3\n3\n7\n", ""},
                         {"5\n5\n", prompt + "5\n5\n5\n5\n", ""},
                         {"-1 2", prompt + "2\n-1\n-1\n2\n", ""},
                         {"-2147483648 2147483647",
                          prompt + "2147483647\n-2147483648\n-2147483648\n2147483647\n", ""},
                         {"3.5 7", prompt, error + "\"3.5\"\n"},
                         {"3 7.5", prompt, error + "\"7.5\"\n"},
                         {"3,7", prompt, error + "\",7\" (le separateur decimal est le point)\n"},
                         {"2147483648 1", prompt, error + "\"2147483648\" (hors limites)\n"},
                         {"3", prompt, error + "la fin de la saisie\n"},
                     });
}

TEST(Birthyear, SubtractsTheAgeFrom2017WithWrapAround) {
  const std::string& prompt = birthyear_prompt;
  const std::string answer = prompt + "Tu es nee en :";
  const std::string error = "birthyear: entier attendu, trouve ";
  // Ages around the wrap: 2017 + 2147481630 is 2147483647, the largest int, so one year further
  // gives -2147483648, and the age -2147483648 gives -2147481631. The age 2147483647 still fits
  // without wrapping. One below the smallest int is refused as out of range, not wrapped.
  expect_transcripts(BIRTHYEAR_PATH,
                     {
                         {"20\n", answer + "1997", ""},
                         {"0", answer + "2017", ""},
                         {"2017", answer + "0", ""},
                         {"3000", answer + "-983", ""},
                         {"-5", answer + "2022", ""},
                         {"2147483647", answer + "-2147481630", ""},
                         {"-2147481630", answer + "2147483647", ""},
                         {"-2147481631", answer + "-2147483648", ""},
                         {"-2147483648", answer + "-2147481631", ""},
                         {"", prompt, error + "la fin de la saisie\n"},
                         {"vingt", prompt, error + "\"vingt\"\n"},
                         {"20.5", prompt, error + "\"20.5\"\n"},
                         {"-2147483649", prompt, error + "\"-2147483649\" (hors limites)\n"},
                     });
}

// Prompts are numbered from 0 and each comes before its entry is read, so a run that fails on its
// third entry shows minmax_prompts(3).
std::string minmax_prompts(int count) {
  std::string prompts;
  for (int i = 0; i < count; ++i) {
    prompts += minmax_prompt(i);
  }
  return prompts;
}

TEST(Minmax, WritesTheLargestThenTheSmallest) {
  const std::string prompts = minmax_prompts(10);
  const std::string error = "minmax: entier attendu, trouve ";
  // The all-negative row would expose a maximum that started from 0, and the row from 1000 down to
  // 1 a minimum that did. A failed run writes no Max or Min line, even for the numbers already
  // read.
  expect_transcripts(
      MINMAX_PATH,
      {
          {"5\n-3\n12\n0\n7\n7\n100\n-50\n8\n1\n", prompts + "Max :100\nMin :-50\n", ""},
          {"4 4 4 4 4 4 4 4 4 4", prompts + "Max :4\nMin :4\n", ""},
          {"1000 1 2 3 4 5 6 7 8 9", prompts + "Max :1000\nMin :1\n", ""},
          {"-1 -2 -3 -4 -5 -6 -7 -8 -9 -10", prompts + "Max :-1\nMin :-10\n", ""},
          {"0 2147483647 0 0 -2147483648 0 0 0 0 0",
           prompts + "Max :2147483647\nMin :-2147483648\n", ""},
          {"1 2 3", minmax_prompts(4), error + "la fin de la saisie\n"},
          {"1 2 x", minmax_prompts(3), error + "\"x\"\n"},
          {"1 99999999999", minmax_prompts(2), error + "\"99999999999\" (hors limites)\n"},
      });
}

TEST(Guessing, PlaysTheTurnsAgainstAKnownSecret) {
  const std::string lost = "guessing: entier attendu, trouve la fin de la saisie\n";
  const auto secret = playing_against;
  // Only entries from 0 to 100 count as tries: against 42, the entries 50, 150, 20, 42 win in 3
  // because 150 is refused. "12abc" yields two answers, 12 as a counted try that is too small and
  // "abc" as a refusal, so the 42 after it is try 2. Input that ends before the win is an error.
  expect_transcripts(
      GUESSING_PATH,
      {
          {"50 150 20 42", opening + too_big + refusal + too_small + success(3), "", secret(42)},
          {"42", opening + success(1), "", secret(42)},
          {"150\n37\n", opening + refusal + success(1), "", secret(37)},
          {"30 150 50", opening + too_small + too_big + success(3), "", secret(50)},
          {"0", opening + success(1), "", secret(0)},
          {"5 0", opening + too_big + success(2), "", secret(0)},
          {"100", opening + success(1), "", secret(100)},
          {"99 100", opening + too_small + success(2), "", secret(100)},
          // Validation takes 0 to 100, the range the texts announce.
          {"150 100", opening + refusal + success(1), "", secret(100)},
          {"-1 0", opening + refusal + success(1), "", secret(0)},
          {"-7 101 0 42", opening + refusal + refusal + too_small + success(2), "", secret(42)},
          // Words that are not integers are refused at once and never counted.
          {"abc 42", opening + refusal + success(1), "", secret(42)},
          {"3.5 2147483648 42", opening + refusal + refusal + success(1), "", secret(42)},
          {"50 x 42", opening + too_big + refusal + success(2), "", secret(42)},
          {"12abc 42", opening + too_small + refusal + success(2), "", secret(42)},
          {"", opening, lost, secret(42)},
          {"50 150", opening + too_big + refusal, lost, secret(42)},
      });
}

TEST(DialoguePrograms, ReportALostOutputPromptlyAndExitOne) {
  const std::pair<const char*, const char*> programs[] = {
      {"twopoints", TWOPOINTS_PATH}, {"swapper", SWAPPER_PATH}, {"birthyear", BIRTHYEAR_PATH},
      {"guessing", GUESSING_PATH},   {"minmax", MINMAX_PATH},
  };
  // 600,000 bytes that never win against 42, since "abc" is refused and 7 is too small: guessing
  // has to stop because of its output, not because the game ends.
  std::string endless_entries;
  for (int i = 0; i < 100000; ++i) {
    endless_entries += "abc 7 ";
  }
  for (const auto& [name, path] : programs) {
    SCOPED_TRACE(name);
    RunOptions options;
    options.input = endless_entries;
    // A secret drawn freely could be 7, and the second word would then win the game.
    if (std::string_view(name) == "guessing") {
      options.environment = playing_against(42);
    }
    options.output = OutputTarget::dev_full;
    const auto result = run_program(path, options);
    EXPECT_FALSE(result.timed_out);
    // The first word, "abc", is no number for any of these programs, yet the line must blame the
    // output: the failed write of the prompt has to be noticed before the entry is judged.
    EXPECT_EQ(result.err, std::string(name) +
                              ": ecriture impossible sur la sortie standard : No space left "
                              "on device\n");
    EXPECT_EQ(result.status, 1);
  }
}

}  // namespace
