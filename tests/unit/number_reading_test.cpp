// Numbers as the programs read them: every text goes through `Input`, the programs' own reader,
// from a file. Expected values are written by hand as hexadecimal literals; the long decimal
// texts around rounding boundaries are made exactly, by integer arithmetic on decimal digits.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "capture.hpp"
#include "console/input.hpp"
#include "console/output.hpp"
#include "exact_decimal.hpp"

namespace {

using console::Input;
using console::ReadResult;
using console::ReadStatus;
using testing_support::exact_decimal;
using testing_support::TemporaryInput;

constexpr auto number = ReadStatus::number;
constexpr auto refused = ReadStatus::not_a_number;
constexpr auto beyond = ReadStatus::out_of_range;

template <typename T>
struct Row {
  std::string text;
  ReadStatus status;
  T value;
  // A number: what an integer read finds next (its value, the word it refuses, or "" at the
  // end), which shows where the number ended. A refusal: the word shown.
  std::string then;
};

// What an integer read finds, as a row's `then` says it.
std::string found(const ReadResult<std::int32_t>& result) {
  return result.status == number ? std::to_string(result.value) : std::string(result.word);
}

// Reads each row's text through a reader of its own, with `read`.
template <typename T>
void expect_reads(const std::vector<Row<T>>& rows, ReadResult<T> (Input::*read)()) {
  const TemporaryInput tied_file("");
  console::Output tied(tied_file.fd());
  for (const Row<T>& row : rows) {
    SCOPED_TRACE(row.text.size() > 60 ? row.text.substr(0, 60) + "..." : row.text);
    const TemporaryInput file(row.text);
    Input input(file.fd(), tied);
    const ReadResult<T> first = (input.*read)();
    ASSERT_EQ(first.status, row.status);
    if (row.status != number) {
      EXPECT_EQ(first.word, row.then);
      continue;
    }
    EXPECT_EQ(first.value, row.value);
    EXPECT_EQ(std::signbit(static_cast<double>(first.value)),
              std::signbit(static_cast<double>(row.value)));
    EXPECT_EQ(found(input.read_int32()), row.then);
  }
}

TEST(NumberReading, ARealTakesTheLongestNumberAndLeavesTheRest) {
  expect_reads<double>(
      {
          {"5", number, 5.0, ""},
          {"-1.5e3x", number, -1500.0, "x"},
          {"+.5", number, 0.5, ""},
          {"-.5", number, -0.5, ""},
          {"-0", number, -0.0, ""},
          {"5.", number, 5.0, ""},
          {"5.e2", number, 500.0, ""},
          {"3,5", number, 3.0, ",5"},
          {"0x10", number, 0.0, "x10"},
          {"1e200", number, 1e200, ""},
          {"1E-3", number, 0x1.0624dd2f1a9fcp-10, ""},
          {"007.5", number, 7.5, ""},
          {"0.1", number, 0x1.999999999999ap-4, ""},
          // A second decimal point, a sign or a second exponent mark ends the number.
          {"1.2.3", number, 0x1.3333333333333p+0, ".3"},
          {"1..2", number, 1.0, ".2"},
          {"1-2", number, 1.0, "-2"},
          {"1e5e5", number, 1e5, "e5"},
          {"1e+5+5", number, 1e5, "5"},
          // Signs and exponent marks where no number can have them.
          {"", ReadStatus::end_of_input, 0, ""},
          {"-", refused, 0, "-"},
          {"+-3", refused, 0, "+-3"},
          {"--1", refused, 0, "--1"},
          {".", refused, 0, "."},
          {"-.e5", refused, 0, "-.e5"},
          {"e5", refused, 0, "e5"},
          {"1e", refused, 0, "1e"},
          {"1ee5", refused, 0, "1ee5"},
          {"1e+-5", refused, 0, "1e+-5"},
          {"1.5e+", refused, 0, "1.5e+"},
          {",5", refused, 0, ",5"},
          {"inf", refused, 0, "inf"},
          {"nan", refused, 0, "nan"},
          {"1e999", beyond, 0, "1e999"},
          {"1e999x", beyond, 0, "1e999"},
          {"-1e999", beyond, 0, "-1e999"},
          {"1e-999", beyond, 0, "1e-999"},
      },
      &Input::read_double);
}

TEST(NumberReading, AnIntegerRefusesADecimalNumberWhole) {
  constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  expect_reads<std::int32_t>(
      {
          {"42", number, 42, ""},
          {"+7", number, 7, ""},
          {"-007", number, -7, ""},
          {"2147483647", number, max, ""},
          {"-2147483648", number, min, ""},
          {"12abc", number, 12, "abc"},
          {"12eur", number, 12, "eur"},
          {"1e", number, 1, "e"},
          {"1e+", number, 1, "e+"},
          {"3,5", number, 3, ",5"},
          {"0x10", number, 0, "x10"},
          {"1-2", number, 1, "-2"},
          {"3.5", refused, 0, "3.5"},
          {"3.", refused, 0, "3."},
          {"3e5", refused, 0, "3e5"},
          {"3E+5", refused, 0, "3E+5"},
          {"1.2.3", refused, 0, "1.2.3"},
          {"1.5e", refused, 0, "1.5e"},
          {"-", refused, 0, "-"},
          {"+-3", refused, 0, "+-3"},
          {".5", refused, 0, ".5"},
          {"abc", refused, 0, "abc"},
          {"e", refused, 0, "e"},
          {"-E5", refused, 0, "-E5"},
          {"2147483648", beyond, 0, "2147483648"},
          {"2147483648abc", beyond, 0, "2147483648"},
          {"-2147483649", beyond, 0, "-2147483649"},
          {"99999999999999999999999", beyond, 0, "99999999999999999999999"},
      },
      &Input::read_int32);
}

TEST(NumberReading, ExactDecimalIsExact) {
  EXPECT_EQ(exact_decimal(3, -2), "0.75");
  EXPECT_EQ(exact_decimal(5, -1), "2.5");
  EXPECT_EQ(exact_decimal(3, 4), "48");
  EXPECT_EQ(exact_decimal(1, -3), "0.125");
}

// A tie between two doubles rounds to the even one; any non-zero digit past it, however far,
// rounds away. The ties between subnormals have some 750 significant digits, all of which count.
TEST(NumberReading, RoundingIsSettledByEveryDigitOfTheText) {
  constexpr double denorm_min = 0x1p-1074;
  constexpr double max = 0x1.fffffffffffffp+1023;
  const std::string past_tie = std::string(300, '0') + "1";
  // Just below a tie: its last digit (never 0) one less, and nines after it.
  const auto below = [](std::string tie) {
    --tie.back();
    return tie + (tie.find('.') == std::string::npos ? "." : "") + std::string(300, '9');
  };
  const std::string one_tie = exact_decimal((std::uint64_t{1} << 53) + 1, -53);  // 1 + 2^-53
  const std::string subnormal_tie = exact_decimal(5, -1075);  // 2.5 times the least double
  const std::string odd_subnormal_tie = exact_decimal(7, -1075);
  const std::string overflow_tie = exact_decimal((std::uint64_t{1} << 54) - 1, 970);
  const std::string underflow_tie = exact_decimal(1, -1075);  // half the least double
  // Zeros that carry a text far past the digits the reader keeps (some 750 are the tie's own).
  const std::string past_kept_digits(1000, '0');
  expect_reads<double>(
      {
          {one_tie, number, 1.0, ""},
          {one_tie + past_tie, number, 0x1.0000000000001p+0, ""},
          {"-" + one_tie + "1", number, -0x1.0000000000001p+0, ""},
          {below(one_tie), number, 1.0, ""},
          {subnormal_tie, number, 2 * denorm_min, ""},
          {subnormal_tie + "1", number, 3 * denorm_min, ""},
          {below(subnormal_tie), number, 2 * denorm_min, ""},
          {subnormal_tie + past_kept_digits + "1", number, 3 * denorm_min, ""},
          {subnormal_tie + past_kept_digits, number, 2 * denorm_min, ""},
          {odd_subnormal_tie, number, 4 * denorm_min, ""},
          {below(odd_subnormal_tie), number, 3 * denorm_min, ""},
          {"4.9406564584124654e-324", number, denorm_min, ""},
          {underflow_tie + "1", number, denorm_min, ""},
          {underflow_tie, beyond, 0, underflow_tie.substr(0, 41)},  // to even: zero
          {"2.2250738585072014e-308", number, 0x1p-1022, ""},
          {"1.7976931348623157e308", number, max, ""},
          {below(overflow_tie), number, max, ""},
          {overflow_tie, beyond, 0, overflow_tie.substr(0, 41)},  // to even: beyond the range
      },
      &Input::read_double);
}

TEST(NumberReading, LongTextsAreReadByTheirValue) {
  const std::string zeros(5000, '0');
  expect_reads<double>(
      {
          {"0.5" + zeros, number, 0.5, ""},
          {"1" + zeros.substr(0, 308), number, 1e308, ""},
          {"1" + zeros.substr(0, 309), beyond, 0, "1" + zeros.substr(0, 40)},
          {"1" + zeros + "e-5000", number, 1.0, ""},
          {"0." + zeros.substr(0, 323) + "5", number, 0x1p-1074, ""},
      },
      &Input::read_double);
  expect_reads<std::int32_t>(
      {
          {zeros + "7", number, 7, ""},
          {"-" + zeros + "2147483648", number, std::numeric_limits<std::int32_t>::min(), ""},
          {"1" + zeros, beyond, 0, "1" + zeros.substr(0, 40)},
          {"1" + zeros + ".5", refused, 0, "1" + zeros.substr(0, 40)},
      },
      &Input::read_int32);
}

}  // namespace
