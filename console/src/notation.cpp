#include "console/notation.hpp"

#include <array>
#include <charconv>
#include <cstdlib>

namespace console {

std::string format_general(double value, int exponent_digits) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::general, 6);
  std::string text(buffer.data(), end);
  const std::size_t exponent_mark = text.find('e');
  if (exponent_mark == std::string::npos) {
    return text;
  }
  const std::size_t digits_start = exponent_mark + 2;  // past the mark and the exponent's sign
  const auto wanted = static_cast<std::size_t>(exponent_digits);
  const std::size_t present = text.size() - digits_start;
  if (present < wanted) {
    text.insert(digits_start, wanted - present, '0');
  }
  return text;
}

int exponent_digits_from_environment() {
  const char* setting = std::getenv("PRINTF_EXPONENT_DIGITS");
  const bool two_digits = setting != nullptr && setting[0] >= '0' && setting[0] <= '2';
  return two_digits ? 2 : 3;
}

std::string to_text(double value) {
  return format_general(value, exponent_digits_from_environment());
}

}  // namespace console
