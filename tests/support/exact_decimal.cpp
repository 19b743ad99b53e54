#include "exact_decimal.hpp"

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace testing_support {

// Worked out digit by digit: a power of two below one is a power of five over the same power of
// ten.
std::string exact_decimal(std::uint64_t mantissa, int exponent) {
  std::vector<int> digits;  // least significant first
  for (; mantissa != 0; mantissa /= 10) {
    digits.push_back(static_cast<int>(mantissa % 10));
  }
  const int factor = exponent >= 0 ? 2 : 5;
  for (int step = 0; step < std::abs(exponent); ++step) {
    int carry = 0;
    for (int& digit : digits) {
      const int product = digit * factor + carry;
      digit = product % 10;
      carry = product / 10;
    }
    if (carry != 0) {
      digits.push_back(carry);
    }
  }
  const auto point = static_cast<std::size_t>(exponent >= 0 ? 0 : -exponent);
  digits.resize(std::max(digits.size(), point + 1));  // "0." before a fraction's digits
  std::string text;
  for (std::size_t i = digits.size(); i-- > 0;) {
    text += static_cast<char>('0' + digits[i]);
    if (i == point && point > 0) {
      text += '.';
    }
  }
  return text;
}

}  // namespace testing_support
