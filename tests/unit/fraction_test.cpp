/*
 * Checks reduction, multiplication, addition and printing of fractions, comparing them as printed
 * text. Reduction is tested twice: against a table written by hand, and against a slow search
 * whose correctness is easy to see. The helpers text and simplified turn a fraction into the
 * string that the tests compare. Sums and products are expected unreduced, with 32-bit wraparound.
 */
#include "Fraction.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "capture.hpp"

namespace {

using testing_support::capture_standard_output;

constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();

// Takes the fraction by value, so printing works on a copy and temporaries can be passed too.
std::string text(Fraction fraction) {
  return capture_standard_output([&] { fraction.affiche(); });
}

std::string simplified(std::int32_t num, std::int32_t denom) {
  Fraction fraction(num, denom);
  fraction.simplifie();
  return text(fraction);
}

// The reduction as first stated: try every divisor from the denominator down to 2.
std::string simplified_by_search(std::int32_t num, std::int32_t denom) {
  // Going down, the first common divisor found is the greatest, so one division is enough: 12/10
  // fails for 10 to 3, then 2 gives 6/5. A denominator of 1 or less skips the loop and leaves the
  // fraction as it is.
  for (std::int32_t i = denom; i > 1; --i) {
    if (num % i == 0 && denom % i == 0) {
      return std::to_string(num / i) + "/" + std::to_string(denom / i);
    }
  }
  return std::to_string(num) + "/" + std::to_string(denom);
}

TEST(FractionSimplifie, ReducesToLowestTermsWhenTheDenominatorIsAboveOne) {
  // Denominators of zero or below stay untouched, even in 12/-10. The last row holds two
  // neighbouring Fibonacci numbers, the slowest kind of input for Euclid's algorithm.
  const std::tuple<std::int32_t, std::int32_t, const char*> rows[] = {
      {12, 10, "6/5"},
      {10, 4, "5/2"},
      {100, 75, "4/3"},
      {7, 7, "1/1"},
      {0, 7, "0/1"},
      {-12, 10, "-6/5"},
      {6, 5, "6/5"},
      {17, 13, "17/13"},
      {5, 1, "5/1"},
      {5, 0, "5/0"},
      {0, 0, "0/0"},
      {12, -10, "12/-10"},
      {0, -3, "0/-3"},
      {min, 2, "-1073741824/1"},
      {min, max, "-2147483648/2147483647"},
      {max, max, "1/1"},
      {1134903170, 1836311903, "1134903170/1836311903"},
  };
  for (const auto& [num, denom, expected] : rows) {
    SCOPED_TRACE(expected);
    EXPECT_EQ(simplified(num, denom), expected);
  }
}

TEST(FractionSimplifie, AgreesWithTheDownwardSearch) {
  for (std::int32_t num = -60; num <= 60; ++num) {
    for (std::int32_t denom = -5; denom <= 60; ++denom) {
      ASSERT_EQ(simplified(num, denom), simplified_by_search(num, denom)) << num << "/" << denom;
    }
  }
  // The fixed seed makes a failing sample repeatable.
  std::mt19937 generator(20261215);
  std::uniform_int_distribution<std::int32_t> any(min, max);
  // Kept small because the search may try every number from the denominator down.
  std::uniform_int_distribution<std::int32_t> small(2, 200000);
  for (int sample = 0; sample < 300; ++sample) {
    const std::int32_t num = any(generator);
    // Odd samples multiply by 1 to 7, so the denominator is at most 1400000 and cannot overflow.
    const std::int32_t denom = small(generator) * (sample % 2 == 0 ? 1 : small(generator) % 7 + 1);
    ASSERT_EQ(simplified(num, denom), simplified_by_search(num, denom)) << num << "/" << denom;
  }
}

TEST(FractionOperators, ComputeUnreducedWrappingResultsAndLeaveTheOperands) {
  // Wrapping shows in 65536 * 65536, which is 2^32 and becomes 0. Two halves add up to 4/4, since
  // the denominators are multiplied and nothing is reduced.
  const std::tuple<Fraction, char, Fraction, const char*> rows[] = {
      {{4, 5}, '*', {3, 2}, "12/10"},
      {{65536, 1}, '*', {65536, 1}, "0/1"},
      {{1, 0}, '*', {2, 3}, "2/0"},
      {{-1, 2}, '*', {1, -3}, "-1/-6"},
      {{1, 2}, '+', {1, 3}, "5/6"},
      {{1, 2}, '+', {1, 2}, "4/4"},
      {{max, 1}, '+', {1, 1}, "-2147483648/1"},
      {{1, 65536}, '+', {1, 65536}, "131072/0"},
  };
  for (auto [left, operation, right, expected] : rows) {
    SCOPED_TRACE(expected);
    // Texts taken before the operation show afterwards that neither operand was changed.
    const std::string left_before = text(left);
    const std::string right_before = text(right);
    EXPECT_EQ(text(operation == '*' ? left * right : left + right), expected);
    EXPECT_EQ(text(left), left_before);
    EXPECT_EQ(text(right), right_before);
  }
}

TEST(FractionAffiche, WritesEachSignWhereItIsStored) {
  EXPECT_EQ(text(Fraction(-6, 5)), "-6/5");
  EXPECT_EQ(text(Fraction(6, -5)), "6/-5");
  EXPECT_EQ(text(Fraction(1, 0)), "1/0");
  EXPECT_EQ(text(Fraction()), "0/1");
}

}  // namespace
