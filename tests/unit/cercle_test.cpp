/*
 * Checks what building a circle prints, the single-precision results computed from it, and its
 * test for points inside. Building one writes to standard output, so the numeric tests go through
 * quiet_circle, which captures that text and drops it. Results are then compared exactly, or as
 * six significant digits through shown.
 */
#include "Cercle.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

#include "capture.hpp"
#include "console/notation.hpp"
#include "environment.hpp"

namespace {

using testing_support::capture_standard_output;

TEST(Cercle, EchoesItsValuesRunTogether) {
  // The last row depends on three exponent digits: 1e+006, 0 and 0.1 run together as 1e+00600.1.
  const testing_support::ScopedSetting three_digits("PRINTF_EXPONENT_DIGITS", std::nullopt);
  struct Row {
    float x, y, rayon;
    const char* expected;
  };
  const Row rows[] = {
      {1.0F, 2.0F, 5.0F, "125\n"},
      {10.0F, 20.0F, 30.0F, "102030\n"},
      {1.5F, -2.0F, 10.0F, "1.5-210\n"},
      {1e6F, 0.0F, 0.1F, "1e+00600.1\n"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.expected);
    EXPECT_EQ(capture_standard_output([&] { Cercle(row.x, row.y, row.rayon); }), row.expected);
  }
}

Cercle quiet_circle(float x, float y, float rayon) {
  // The optional lets the circle be built inside the captured lambda and still outlive it.
  std::optional<Cercle> circle;
  capture_standard_output([&] { circle.emplace(x, y, rayon); });
  return *circle;
}

std::string shown(float value) { return console::format_general(static_cast<double>(value), 3); }

TEST(Cercle, PerimeterAndSurfaceAreRoundedToSinglePrecision) {
  // Comparing the bits makes a result even one float step away fail, which six printed digits
  // would hide.
  EXPECT_EQ(std::bit_cast<std::uint32_t>(quiet_circle(1, 2, 5).perimetre()), 0x41FB53D1U);
  const std::pair<float, const char*> perimeters[] = {
      {1.0F, "6.28319"}, {0.5F, "3.14159"}, {0.0F, "0"}, {-5.0F, "-31.4159"}};
  for (const auto& [rayon, expected] : perimeters) {
    EXPECT_EQ(shown(quiet_circle(0, 0, rayon).perimetre()), expected);
  }
  EXPECT_EQ(shown(quiet_circle(0, 0, 5).surface()), "78.5398");
  EXPECT_EQ(quiet_circle(0, 0, 0).surface(), 0.0F);
  EXPECT_EQ(quiet_circle(0, 0, -2).surface(), quiet_circle(0, 0, 2).surface());
}

TEST(Cercle, EncercleHoldsForTheClosedDisc) {
  Cercle circle = quiet_circle(1, 1, 5);
  EXPECT_TRUE(circle.encercle(1, 1));
  EXPECT_TRUE(circle.encercle(4, 5));  // on the edge: distance exactly 5
  EXPECT_FALSE(circle.encercle(4, 5.01F));
  EXPECT_FALSE(circle.encercle(-5, 1));
  EXPECT_TRUE(quiet_circle(0, 0, 0).encercle(0, 0));
  // A negative radius holds no point, not even the centre, although its surface equals that of the
  // positive radius.
  EXPECT_FALSE(quiet_circle(0, 0, -1).encercle(0, 0));
}

}  // namespace
