/*
 * Checks how floating-point values are written and how the number of exponent digits is chosen.
 * Values get six significant digits without trailing zeros, and very large or small ones an
 * exponent. The digit count is passed in directly for the format table, and read from
 * PRINTF_EXPONENT_DIGITS in the other test.
 */
#include "console/notation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include "environment.hpp"

namespace {

struct FormatRow {
  double value;
  // A minimum, not a fixed width: 1e200 keeps three digits even when this is 2.
  int exponent_digits;
  const char* expected;
};

TEST(FormatGeneral, FollowsTheDefaultNotation) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // The form is chosen after rounding: 999999.5 becomes 1000000 at six digits, so it prints as
  // 1e+006, while 999999 stays plain.
  const FormatRow rows[] = {
      {0.0, 3, "0"},
      {-2.0, 3, "-2"},
      {1.5, 3, "1.5"},
      {static_cast<double>(31.415926F), 3, "31.4159"},  // single precision widened first
      {1.0000004, 3, "1"},                              // six digits, trailing zeros dropped
      {123456.0, 3, "123456"},
      {999999.0, 3, "999999"},
      {999999.5, 3, "1e+006"},  // rounding carries into the exponent
      {1234567.0, 3, "1.23457e+006"},
      {0.0001, 3, "0.0001"},
      {0.000123456789, 3, "0.000123457"},
      {0.00001, 3, "1e-005"},
      {-2.5e-7, 3, "-2.5e-007"},
      {1e200, 3, "1e+200"},
      {1e-300, 3, "1e-300"},
      {1234567.0, 2, "1.23457e+06"},
      {0.00001, 2, "1e-05"},
      {1e200, 2, "1e+200"},
      {infinity, 3, "inf"},
      {-infinity, 2, "-inf"},
  };
  for (const FormatRow& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(console::format_general(row.value, row.exponent_digits), row.expected);
  }
}

TEST(ExponentDigits, TwoOnlyWhenTheSettingBeginsWithZeroOneOrTwo) {
  // Only the first character counts, so "1x" gives 2 but " 2" gives 3.
  const std::pair<std::optional<std::string>, int> rows[] = {
      {std::nullopt, 3}, {"", 3}, {"2", 2}, {"0", 2}, {"1x", 2}, {"3", 3}, {"a2", 3}, {" 2", 3},
  };
  for (const auto& [setting, expected] : rows) {
    SCOPED_TRACE(setting.value_or("(unset)"));
    const testing_support::ScopedSetting digits("PRINTF_EXPONENT_DIGITS", setting);
    EXPECT_EQ(console::exponent_digits_from_environment(), expected);
  }
}

}  // namespace
