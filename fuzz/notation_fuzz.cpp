// For any double, the default notation is printf's %.6g but for the exponent, which carries at
// least the digits asked for.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "console/notation.hpp"
#include "fuzz_check.hpp"

namespace {

using fuzz::require;

// printf's text with the exponent trimmed to its two-digit minimum.
std::string with_short_exponent(std::string text) {
  const std::size_t mark = text.find('e');
  if (mark == std::string::npos) {
    return text;
  }
  const std::size_t digits = mark + 2;
  while (text.size() - digits > 2 && text[digits] == '0') {
    text.erase(digits, 1);
  }
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits = 0;
  if (size < sizeof bits + 1) {
    return 0;
  }
  std::memcpy(&bits, data, sizeof bits);
  const auto value = std::bit_cast<double>(bits);
  const int exponent_digits = 2 + data[sizeof bits] % 2;

  const std::string shown = console::format_general(value, exponent_digits);
  std::array<char, 64> reference{};
  require(std::snprintf(reference.data(), reference.size(), "%.6g", value) > 0,
          "printf writes the reference");
  require(with_short_exponent(shown) == with_short_exponent(reference.data()),
          "the same digits as %.6g");
  const std::size_t mark = shown.find('e');
  if (mark != std::string::npos) {
    const std::size_t digits = shown.size() - mark - 2;
    require(digits >= static_cast<std::size_t>(exponent_digits), "the exponent is wide enough");
    require(digits == static_cast<std::size_t>(exponent_digits) || shown[mark + 2] != '0',
            "no padding beyond the width asked for");
  }
  return 0;
}
