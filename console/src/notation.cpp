#include "console/notation.hpp"

#include <array>
#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace console {

namespace {

// `value` as %.6g writes it, exactly rounded, its exponent with two digits at least.
std::string six_significant_digits(double value) {
  std::array<char, 32> buffer{};
#if defined(__wasi__)
  // libc++'s to_chars brings some 100 KB of tables into each WebAssembly module that formats a
  // double. WASI's C library rounds as exactly in a few, and knows no locale but C, whose decimal
  // point is a period.
  const int length = std::snprintf(buffer.data(), buffer.size(), "%.6g", value);
  return {buffer.data(), static_cast<std::size_t>(length)};
#else
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::general, 6);
  return {buffer.data(), end};
#endif
}

}  // namespace

std::string format_general(double value, int exponent_digits) {
  std::string text = six_significant_digits(value);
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
  const char* setting = std::getenv(std::string(exponent_digits_variable).c_str());
  const bool two_digits = setting != nullptr && setting[0] >= '0' && setting[0] <= '2';
  return two_digits ? 2 : 3;
}

std::string to_text(double value) {
  return format_general(value, exponent_digits_from_environment());
}

}  // namespace console
