/*
 * Checks that 32-bit signed add, subtract and multiply wrap around, where plain signed overflow is
 * undefined in C++.
 */
#include "console/wrapping_arithmetic.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

constexpr std::int32_t min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t max = std::numeric_limits<std::int32_t>::max();

TEST(Wrapping, ArithmeticWrapsModuloTwoToThe32) {
  EXPECT_EQ(console::wrapping_add(max, 1), min);
  EXPECT_EQ(console::wrapping_add(-1, 1), 0);
  // 2017 + 2147483648 is 2147485665; less 4294967296 that is -2147481631.
  EXPECT_EQ(console::wrapping_sub(2017, min), -2147481631);
  EXPECT_EQ(console::wrapping_sub(2017, 2147483647), -2147481630);
  EXPECT_EQ(console::wrapping_mul(65536, 65536), 0);
  // The true product, 2147483648, is one past max.
  EXPECT_EQ(console::wrapping_mul(min, -1), min);
  EXPECT_EQ(console::wrapping_mul(-3, 7), -21);
}

}  // namespace
