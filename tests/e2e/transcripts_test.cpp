// Every program run as a user would, its whole standard output, standard error and exit status
// compared with what was written here by hand.
#include <gtest/gtest.h>
#include <langinfo.h>

#include <clocale>
#include <cstdint>
#include <string>
#include <vector>

#include "checker/process.hpp"
#include "each_program.hpp"
#include "expected_texts.hpp"
#include "surroundings.hpp"

namespace {

using checker::run_program;
using checker::RunOptions;
using namespace expected;
using surroundings::Output;

// One run and all it must produce. The rows below are filled in by position, so the order of the
// fields matters; environment comes last and has a default, so that most rows can leave it out.
struct Transcript {
  const char* program;
  std::string input;
  std::string out;
  std::string err;  // "" for a run that must succeed
  std::vector<std::string> environment = {};
};

// Runs each transcript; a run with something on standard error must exit 1, any other 0.
void expect_transcripts(const std::vector<Transcript>& transcripts) {
  // The checks are EXPECT, not ASSERT, so a row that differs does not keep the later ones from
  // running; the trace tells which row a failure belongs to.
  for (const Transcript& transcript : transcripts) {
    SCOPED_TRACE(std::string(transcript.program) + " given " +
                 testing::PrintToString(transcript.input));
    RunOptions options;
    options.input = transcript.input;
    options.environment = transcript.environment;
    const auto result = run_program(programs::command(transcript.program), options);
    EXPECT_EQ(result.out, transcript.out);
    EXPECT_EQ(result.err, transcript.err);
    EXPECT_EQ(result.status, transcript.err.empty() ? 0 : 1);
  }
}

// The class programs write their fixed texts and read nothing.
std::vector<Transcript> class_programs() {
  // The twopoints rows show what this setting does: an exponent is written with two digits instead
  // of three. The circle row that uses it expects the same text as the row without it.
  const std::vector<std::string> two_digits = {"PRINTF_EXPONENT_DIGITS=2"};
  // The first three rows offer input that must leave no mark on the output; circle's last row gets
  // none and expects the same text.
  return {
      {"customers", "12 34\n", customers_listing, ""},
      {"fractions", "12 34\n", fractions_product, ""},
      {"circle", "12 34\n", circle_output, ""},
      {"circle", "", circle_output, "", two_digits},
  };
}

// twopoints writes the distance in the default notation.
std::vector<Transcript> twopoints() {
  const std::string& prompt = twopoints_prompt;
  // Builds the whole of standard error for a number that cannot be read; the rows differ only in
  // what was found in its place.
  const auto error = [](const std::string& found) {
    return unreadable_line("twopoints", number_label, found);
  };
  // Six significant digits are written, so 1234567 becomes 1.23457e+006. With 1e200 and 1e-300 the
  // result is in range although its square is not: 1e400 would overflow a double and 1e-600 would
  // vanish to 0, so a plain root of summed squares fails these rows. From -1e308 to 1e308 the
  // difference itself, 2e308, is too large, hence inf. In the error rows the prompt is still
  // expected, since it is written before the input is read.
  return {
      {"twopoints", "0 0 3 4\n", prompt + "5", ""},
      {"twopoints", "1\n1\n2\n2\n", prompt + "1.41421", ""},
      {"twopoints", "-1 -1 2 3", prompt + "5", ""},
      {"twopoints", "2 3 -1 -1", prompt + "5", ""},
      {"twopoints", "7.5 -2 7.5 -2", prompt + "0", ""},
      {"twopoints", "0 0 1234567 0", prompt + "1.23457e+006", ""},
      {"twopoints", "0 0 1234567 0", prompt + "1.23457e+06", "", {"PRINTF_EXPONENT_DIGITS=2"}},
      {"twopoints", "0 0 0.00001 0", prompt + "1e-005", ""},
      {"twopoints", "0 0 1e200 0", prompt + "1e+200", ""},
      {"twopoints", "0 0 1e-300 0", prompt + "1e-300", ""},
      {"twopoints", "-1e308 0 1e308 0", prompt + "inf", ""},
      {"twopoints", "0 0 0.5" + repeated("0", 5000) + " 0", prompt + "0.5", ""},
      {"twopoints", "0,0,3,4", prompt, error(decimal_comma(",0,3,4"))},
      {"twopoints", "0 0 3", prompt, error(end_of_input)},
      {"twopoints", "", prompt, error(end_of_input)},
      {"twopoints", "0 0 abc 4", prompt, error(quoted("abc"))},
      {"twopoints", "0 - 3 4", prompt, error(quoted("-"))},
      {"twopoints", "0 0 1e999 4", prompt, error(out_of_range("1e999"))},
      // A number's text ends where it can no longer go on, whatever its value.
      {"twopoints", "0 0 1e999abc 4", prompt, error(out_of_range("1e999"))},
  };
}

// swapper exchanges twice and writes both pairs.
std::vector<Transcript> swapper() {
  const std::string& prompt = swapper_prompt;
  const auto error = [](const std::string& found) {
    return unreadable_line("swapper", integer_label, found);
  };
  // Given 3 and 7, the first exchange writes 7 then 3, and the second restores 3 then 7. The row
  // with both ends of the 32-bit range would show an exchange that loses a value by overflow. 3.5
  // is refused as one word, while in "3,7" the 3 is read and the complaint is about ",7".
  return {
      {"swapper", "3 7\n", prompt + "7\n3\n3\n7\n", ""},
      {"swapper", "5\n5\n", prompt + "5\n5\n5\n5\n", ""},
      {"swapper", "5\r\n5\r\n", prompt + "5\n5\n5\n5\n", ""},  // a Windows line end
      {"swapper", "-1 2", prompt + "2\n-1\n-1\n2\n", ""},
      {"swapper", "-2147483648 2147483647",
       prompt + "2147483647\n-2147483648\n-2147483648\n2147483647\n", ""},
      {"swapper", "3.5 7", prompt, error(quoted("3.5"))},
      {"swapper", "3 7.5", prompt, error(quoted("7.5"))},
      {"swapper", "3,7", prompt, error(decimal_comma(",7"))},
      {"swapper", "2147483648 1", prompt, error(out_of_range("2147483648"))},
      {"swapper", "3", prompt, error(end_of_input)},
  };
}

// birthyear subtracts the age from 2017, with wrap-around.
std::vector<Transcript> birthyear() {
  const std::string& prompt = birthyear_prompt;
  // The expected output of a run that succeeds: the answer follows the prompt directly.
  const auto answer = [](std::int64_t year) { return birthyear_prompt + birthyear_answer(year); };
  const auto error = [](const std::string& found) {
    return unreadable_line("birthyear", integer_label, found);
  };
  // Age -2147481630 gives 2017 + 2147481630 = 2147483647, the largest 32-bit value. One year
  // further, -2147481631 would give 2147483648, which wraps to -2147483648. The long inputs check
  // that length alone is no error: 4095 zeros and a 7 are still 7, so 2010. A 1 with 5000 zeros is
  // out of range, and its message quotes the first 40 characters, then "...".
  return {
      {"birthyear", "20\n", answer(1997), ""},
      {"birthyear", "0", answer(2017), ""},
      {"birthyear", "2017", answer(0), ""},
      {"birthyear", "3000", answer(-983), ""},
      {"birthyear", "-5", answer(2022), ""},
      {"birthyear", "2147483647", answer(-2147481630), ""},
      {"birthyear", "-2147481630", answer(2147483647), ""},
      {"birthyear", "-2147481631", answer(-2147483648), ""},
      {"birthyear", "-2147483648", answer(-2147481631), ""},
      {"birthyear", repeated("0", 4095) + "7", answer(2010), ""},
      {"birthyear", "", prompt, error(end_of_input)},
      {"birthyear", "vingt", prompt, error(quoted("vingt"))},
      {"birthyear", "20.5", prompt, error(quoted("20.5"))},
      {"birthyear", "-2147483649", prompt, error(out_of_range("-2147483649"))},
      {"birthyear", "2147483648abc", prompt, error(out_of_range("2147483648"))},
      {"birthyear", "1" + repeated("0", 5000), prompt,
       error(out_of_range("1" + repeated("0", 39) + "..."))},
      // No digit: nothing to tell from a decimal number, so nothing more to read.
      {"birthyear", "e", prompt, error(quoted("e"))},
      {"birthyear", "-E5", prompt, error(quoted("-E5"))},
  };
}

// minmax writes the largest, then the smallest.
std::vector<Transcript> minmax() {
  // A run that reads all its entries shows ten prompts, one for each.
  const std::string prompts = minmax_prompts(10);
  const auto error = [](const std::string& found) {
    return unreadable_line("minmax", integer_label, found);
  };
  // The all-negative row fails if the maximum starts from 0, and the row of 4s fails if the
  // minimum does. In the error rows, the prompt of the entry that fails has already been written:
  // "1 2 3" shows four prompts, the fourth for the entry that never comes.
  return {
      {"minmax", "5\n-3\n12\n0\n7\n7\n100\n-50\n8\n1\n", prompts + "Max :100\nMin :-50\n", ""},
      {"minmax", "4 4 4 4 4 4 4 4 4 4", prompts + "Max :4\nMin :4\n", ""},
      {"minmax", "1000 1 2 3 4 5 6 7 8 9", prompts + "Max :1000\nMin :1\n", ""},
      {"minmax", "-1 -2 -3 -4 -5 -6 -7 -8 -9 -10", prompts + "Max :-1\nMin :-10\n", ""},
      {"minmax", "0 2147483647 0 0 -2147483648 0 0 0 0 0",
       prompts + "Max :2147483647\nMin :-2147483648\n", ""},
      {"minmax", "1 2 3", minmax_prompts(4), error(end_of_input)},
      {"minmax", "1 2 x", minmax_prompts(3), error(quoted("x"))},
      {"minmax", "1 99999999999", minmax_prompts(2), error(out_of_range("99999999999"))},
  };
}

// guessing plays its turns against a known secret.
std::vector<Transcript> guessing() {
  // Standard error when the input runs out before the secret is found, which makes the run exit
  // with 1.
  const std::string lost = unreadable_line("guessing", integer_label, end_of_input);
  // Gives the environment that fixes the secret, so that the answers can be written down in
  // advance.
  const auto secret = programs::playing_against;
  // success takes the number of entries counted, not of words typed. In the first row 50 is too
  // big, 150 is refused and not counted, 20 is too small and 42 wins: three. In "30 150 50" the
  // 150 comes right after "too small", so it is compared and counted, which also makes three.
  return {
      {"guessing", "50 150 20 42", opening + too_big + refusal + too_small + success(3), "",
       secret(42)},
      {"guessing", "42", opening + success(1), "", secret(42)},
      {"guessing", "150\n37\n", opening + refusal + success(1), "", secret(37)},
      // The answer to "too small" is compared at once, whatever its value.
      {"guessing", "30 150 50", opening + too_small + too_big + success(3), "", secret(50)},
      {"guessing", "20 150 42", opening + too_small + too_big + success(3), "", secret(42)},
      // Refused words in between do not change which entry answers "too small".
      {"guessing", "20 abc 150 42", opening + too_small + refusal + too_big + success(3), "",
       secret(42)},
      {"guessing", "50 abc 150 42", opening + too_big + refusal + refusal + success(2), "",
       secret(42)},
      {"guessing", "0", opening + success(1), "", secret(0)},
      {"guessing", "5 0", opening + too_big + success(2), "", secret(0)},
      {"guessing", "100", opening + success(1), "", secret(100)},
      {"guessing", "99 100", opening + too_small + success(2), "", secret(100)},
      // Validation takes 0 to 100, the range the texts announce.
      {"guessing", "150 100", opening + refusal + success(1), "", secret(100)},
      {"guessing", "-1 0", opening + refusal + success(1), "", secret(0)},
      {"guessing", "-7 101 0 42", opening + refusal + refusal + too_small + success(2), "",
       secret(42)},
      // Words that are not integers are refused at once and never counted.
      {"guessing", "abc 42", opening + refusal + success(1), "", secret(42)},
      {"guessing", "3.5 2147483648 42", opening + refusal + refusal + success(1), "", secret(42)},
      {"guessing", "50 x 42", opening + too_big + refusal + success(2), "", secret(42)},
      {"guessing", "12abc 42", opening + too_small + refusal + success(2), "", secret(42)},
      // A number out of range ends where its digits do, and what follows is a word of its own.
      {"guessing", "2147483648abc 42", opening + refusal + refusal + success(1), "", secret(42)},
      {"guessing", "", opening, lost, secret(42)},
      {"guessing", "50 150", opening + too_big + refusal, lost, secret(42)},
  };
}

// Every program's transcripts: a program that the build makes and that has none fails below.
std::vector<Transcript> all_transcripts() {
  std::vector<Transcript> all;
  // The braced list keeps the temporary tables alive for the whole loop, so the reference stays
  // valid; its elements are const, so the rows are copied out.
  for (const std::vector<Transcript>& rows :
       {class_programs(), twopoints(), swapper(), birthyear(), minmax(), guessing()}) {
    all.insert(all.end(), rows.begin(), rows.end());
  }
  return all;
}

// Adds nothing to its base; its own name gives the suite below its parameter, the program's name.
class EveryProgramTranscript : public programs::EachProgram {};

TEST_P(EveryProgramTranscript, MatchesByteForByte) {
  const std::string& program = GetParam();
  std::vector<Transcript> rows = all_transcripts();
  // row.program is a C string, but program is a std::string, so this compares the text and not the
  // pointers.
  std::erase_if(rows, [&program](const Transcript& row) { return row.program != program; });
  // Without this check a program with no rows would pass, as the loop over them would compare
  // nothing.
  ASSERT_FALSE(rows.empty()) << program << " has no transcript";
  expect_transcripts(rows);
}

// Makes one test for each program, so that a failure or a filter concerns a single program.
INSTANTIATE_TEST_SUITE_P(Transcripts, EveryProgramTranscript, testing::ValuesIn(programs::all()),
                         programs::named_after_program);

TEST(Transcripts, NumbersKeepTheirPeriodInACommaDecimalLocale) {
  const char* french = "fr_FR.UTF-8";
  locale_t locale = ::newlocale(LC_ALL_MASK, french, nullptr);
  // The null test must come first, as nl_langinfo_l needs a valid locale. The separator is checked
  // too: in a locale without a decimal comma the rows below would pass and prove nothing.
  if (locale == nullptr || std::string(::nl_langinfo_l(RADIXCHAR, locale)) != ",") {
    GTEST_SKIP() << french << " is not installed (localedef -i fr_FR -f UTF-8 " << french << ")";
  }
  ::freelocale(locale);
  // LC_ALL overrides the other locale variables, whatever the tests themselves run under.
  const std::vector<std::string> in_french = {std::string("LC_ALL=") + french};
  // In twopoints, 3.5 must be both read and written with a period.
  expect_transcripts({
      {"circle", "", circle_output, "", in_french},
      {"twopoints", "0 0 3.5 0", twopoints_prompt + "3.5", "", in_french},
  });
}

TEST(Encoding, AUtf8TerminalShowsTheAccentedLettersAndAnythingElseGetsTheTextsOwnBytes) {
  if (programs::windows()) {
    GTEST_SKIP() << "a pseudo-terminal is a Linux terminal";
  }
  const std::string& as_utf8 = swapper_prompt_in_utf8;
  // Plain ASCII, the same in both encodings, so the rows differ only in their prompt.
  const std::string exchanged = "7\n3\n3\n7\n";
  struct Row {
    Output target;
    std::vector<std::string> environment;
    std::string prompt;
  };
  // An empty variable counts as not set, so in the second row LC_CTYPE decides, while in the third
  // LC_ALL=C wins over LANG. The last row has the locale of the first but writes into a pipe,
  // which shows that the locale alone does not bring about the conversion.
  const Row rows[] = {
      {Output::terminal, {"LC_ALL=C.UTF-8"}, as_utf8},
      {Output::terminal, {"LC_ALL=", "LC_CTYPE=C.UTF-8"}, as_utf8},
      {Output::terminal, {"LC_ALL=C", "LANG=C.UTF-8"}, swapper_prompt},
      // WASI's C library (musl's) takes a locale that is not set for C.UTF-8.
      {Output::terminal,
       {"LC_ALL=", "LC_CTYPE=", "LANG="},
       programs::wasi() ? as_utf8 : swapper_prompt},
      {Output::pipe, {"LC_ALL=C.UTF-8"}, swapper_prompt},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::PrintToString(row.environment) +
                 (row.target == Output::terminal ? " on a terminal" : " into a pipe"));
    RunOptions options;
    options.input = "3 7\n";
    options.environment = row.environment;
    // Only the output is replaced; the input stays a pipe, through which "3 7" arrives.
    const auto result =
        run_program(surroundings::command("swapper", {.output = row.target}), options);
    EXPECT_EQ(result.out, row.prompt + exchanged);
    EXPECT_EQ(result.status, 0);
  }
}

TEST(LostOutput, EveryProgramReportsItPromptlyAndExitsOne) {
  // 200,000 words, so that a program that goes on reading after a lost write does not soon reach
  // the end of its input. The first word is not an integer, so a program that reads numbers must
  // report the lost prompt rather than the unreadable word.
  const std::string endless_entries = repeated("abc 7 ", 100000);
  for (const std::string& program : programs::all()) {
    // Node's WASI gives a closed standard stream /dev/null in its place.
    for (const Output target : programs::wasi()
                                   ? std::vector{Output::full_device}
                                   : std::vector{Output::full_device, Output::closed}) {
      // Tells which system error to expect: a write to /dev/full fails for want of space, one to a
      // closed stream because its descriptor is not valid.
      const bool full = target == Output::full_device;
      SCOPED_TRACE(program + (full ? " writing to /dev/full" : " with standard output closed"));
      RunOptions options;
      options.input = endless_entries;
      const auto result = run_program(surroundings::command(program, {.output = target}), options);
      // A program that kept running until it was stopped has not reported the loss, even if its
      // other results happened to match.
      EXPECT_FALSE(result.timed_out);
      EXPECT_EQ(result.err, error_line(program, write_failure(full ? "No space left on device"
                                                                   : "Bad file descriptor")));
      EXPECT_EQ(result.status, 1);
    }
  }
}

}  // namespace
