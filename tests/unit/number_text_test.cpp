/*
 * Checks the console helpers that print doubles, pick the exponent width and read numbers from the
 * front of a text. Each test walks a table of rows and puts a trace on the row, so a failure shows
 * which one broke. The scanner tests share one row type and one checking function, for reals and
 * integers alike. The formatting test passes its exponent width directly, so it does not depend on
 * the environment variable that the width test changes.
 */
#include "console/number_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>

namespace {

using console::ReadStatus;

struct FormatRow {
  double value;
  // A minimum, not a fixed width: with 2, 0.00001 prints as 1e-05 but 1e200 keeps all three
  // digits.
  int exponent_digits;
  const char* expected;
};

TEST(FormatGeneral, FollowsTheDefaultNotation) {
  constexpr double infinity = std::numeric_limits<double>::infinity();
  // The switch to exponent form depends on the value after rounding to six digits. At the small
  // end 0.0001 stays fixed and 0.00001 does not.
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

// Sets PRINTF_EXPONENT_DIGITS, or removes it (Windows removes a variable set to "").
void set_exponent_digits(const std::optional<std::string>& setting) {
#ifdef _WIN32
  // The unset row and the empty row therefore test the same state here.
  _putenv_s("PRINTF_EXPONENT_DIGITS", setting.value_or("").c_str());
#else
  // Here an empty string stays set, so it is a separate case from unset. The last argument
  // overwrites the value left by the previous row.
  if (setting) {
    ::setenv("PRINTF_EXPONENT_DIGITS", setting->c_str(), 1);
  } else {
    ::unsetenv("PRINTF_EXPONENT_DIGITS");
  }
#endif
}

TEST(ExponentDigits, TwoOnlyWhenTheSettingBeginsWithZeroOneOrTwo) {
  // Only the first character counts: "1x" gives 2, while " 2" gives 3 because the space is not
  // skipped.
  const std::pair<std::optional<std::string>, int> rows[] = {
      {std::nullopt, 3}, {"", 3}, {"2", 2}, {"0", 2}, {"1x", 2}, {"3", 3}, {"a2", 3}, {" 2", 3},
  };
  for (const auto& [setting, expected] : rows) {
    SCOPED_TRACE(setting.value_or("(unset)"));
    set_exponent_digits(setting);
    EXPECT_EQ(console::exponent_digits_from_environment(), expected);
  }
  // EXPECT_EQ does not leave the test, so this runs even after a failed row and later tests do not
  // see " 2".
  set_exponent_digits(std::nullopt);
}

template <typename T>
struct ScanRow {
  std::string text;
  ReadStatus status;
  // Compared only when status is number; other rows just fill in 0.
  T value;
  // Characters consumed, sign included: "-1.5e3x" gives 6.
  std::size_t length;
};

template <typename T>
void expect_scan(const ScanRow<T>& row, const console::Scan<T>& scan) {
  // Cut short because some texts hold over 5000 characters.
  SCOPED_TRACE(row.text.substr(0, 60));
  EXPECT_EQ(scan.result.status, row.status);
  if (row.status == ReadStatus::number) {
    // Exact even for doubles, so a result one step off fails.
    EXPECT_EQ(scan.result.value, row.value);
    EXPECT_EQ(scan.length, row.length);
  } else {
    // A text that yields no number must also report nothing consumed.
    EXPECT_EQ(scan.length, 0U);
  }
}

TEST(ScanDouble, TakesTheLongestNumberAndRefusesTheRest) {
  constexpr auto number = ReadStatus::number;
  constexpr auto refused = ReadStatus::not_a_number;
  constexpr auto beyond = ReadStatus::out_of_range;
  // An exponent without digits refuses the whole text, so "1e" is not read as 1, yet "3,5" stops
  // at the comma and gives 3. Too small counts as out of range just like too large.
  const ScanRow<double> rows[] = {
      {"5", number, 5.0, 1},         {"-1.5e3x", number, -1500.0, 6},
      {"+.5", number, 0.5, 3},       {"5.", number, 5.0, 2},
      {"5.e2", number, 500.0, 4},    {"3,5", number, 3.0, 1},
      {"0x10", number, 0.0, 1},      {"1e200", number, 1e200, 5},
      {"1E-3", number, 0.001, 4},    {"007.5", number, 7.5, 5},
      {"1e-320", number, 1e-320, 6},  // subnormal, still representable
      {"", refused, 0, 0},           {"-", refused, 0, 0},
      {"+-3", refused, 0, 0},        {".", refused, 0, 0},
      {"-.e5", refused, 0, 0},       {"1e", refused, 0, 0},
      {"1.5e+", refused, 0, 0},      {",5", refused, 0, 0},
      {"inf", refused, 0, 0},        {"nan", refused, 0, 0},
      {"abc", refused, 0, 0},        {"1e999", beyond, 0, 0},
      {"-1e999", beyond, 0, 0},      {"1e-999", beyond, 0, 0},
  };
  for (const auto& row : rows) {
    expect_scan(row, console::scan_double(row.text));
  }
}

TEST(ScanInt32, TakesDecimalIntegersWithinRange) {
  constexpr auto number = ReadStatus::number;
  constexpr auto refused = ReadStatus::not_a_number;
  constexpr auto beyond = ReadStatus::out_of_range;
  constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
  constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();
  // A point after the digits, or an exponent with digits, is refused rather than cut off: "3." and
  // "3e5" fail. "1e" has no exponent digits, so it gives 1 with length 1.
  const ScanRow<std::int32_t> rows[] = {
      {"42", number, 42, 2},
      {"+7", number, 7, 2},
      {"-007", number, -7, 4},
      {"2147483647", number, max, 10},
      {"-2147483648", number, min, 11},
      {"12abc", number, 12, 2},
      {"12eur", number, 12, 2},
      {"1e", number, 1, 1},
      {"3,5", number, 3, 1},
      {"0x10", number, 0, 1},
      {"3.5", refused, 0, 0},
      {"3.", refused, 0, 0},
      {"3e5", refused, 0, 0},
      {"1.5e", refused, 0, 0},
      {"", refused, 0, 0},
      {"-", refused, 0, 0},
      {".5", refused, 0, 0},
      {"abc", refused, 0, 0},
      {"2147483648", beyond, 0, 0},
      {"-2147483649", beyond, 0, 0},
      {"99999999999999999999999", beyond, 0, 0},
  };
  for (const auto& row : rows) {
    expect_scan(row, console::scan_int32(row.text));
  }
}

TEST(Scan, LongTextsAreReadByTheirValue) {
  const std::string zeros(5000, '0');
  // From here upward doubles are 2 apart, so 9007199254740993 falls midway between two of them.
  constexpr double two_to_53 = 9007199254740992.0;
  const ScanRow<double> reals[] = {
      // Halfway between two doubles: to even, unless a digit far past the kept ones is non-zero.
      {"9007199254740993", ReadStatus::number, two_to_53, 16},
      {"9007199254740993." + zeros + "1", ReadStatus::number, two_to_53 + 2, 5018},
      {"0.5" + zeros, ReadStatus::number, 0.5, 5003},
      {"1" + zeros.substr(0, 308), ReadStatus::number, 1e308, 309},
      {"1" + zeros.substr(0, 309), ReadStatus::out_of_range, 0, 0},
      {"1" + zeros + "e-5000", ReadStatus::number, 1.0, 5007},
      {"0." + zeros.substr(0, 323) + "5", ReadStatus::number,
       std::numeric_limits<double>::denorm_min(), 326},
  };
  for (const auto& row : reals) {
    expect_scan(row, console::scan_double(row.text));
  }
  // Leading zeros do not count towards the range, but they do count in the length: 1 + 5000 + 10
  // is 5011. In the last row the fraction decides before the size does.
  const ScanRow<std::int32_t> integers[] = {
      {zeros + "7", ReadStatus::number, 7, 5001},
      {"-" + zeros + "2147483648", ReadStatus::number, std::numeric_limits<std::int32_t>::min(),
       5011},
      {"1" + zeros, ReadStatus::out_of_range, 0, 0},
      {"1" + zeros + ".5", ReadStatus::not_a_number, 0, 0},
  };
  for (const auto& row : integers) {
    expect_scan(row, console::scan_int32(row.text));
  }
}

}  // namespace
