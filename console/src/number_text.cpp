/*
 * Finds by hand how far a number reaches at the start of a text, then has from_chars convert
 * exactly that stretch, so the accepted grammar is decided here. A successful scan also tells how
 * many characters the number took, its sign included. The other half writes doubles with six
 * significant digits and widens the exponent to a length looked up in the environment at each
 * to_text call.
 */
#include "console/number_text.hpp"

#include <array>
#include <charconv>
#include <cstdlib>
#include <system_error>

namespace console {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_sign(char c) { return c == '+' || c == '-'; }

std::size_t skip_digits(std::string_view text, std::size_t from) {
  while (from < text.size() && is_digit(text[from])) {
    ++from;
  }
  return from;
}

std::size_t skip_sign(std::string_view text, std::size_t from) {
  return from < text.size() && is_sign(text[from]) ? from + 1 : from;
}

// Length of the floating-point number that begins `text`, 0 when there is none.
std::size_t double_extent(std::string_view text) {
  const std::size_t digits_start = skip_sign(text, 0);
  std::size_t end = skip_digits(text, digits_start);
  // Digits on both sides of the point count together, so "5." and ".5" are numbers while "." and
  // "+" are not. For "-.5e3" the count is 0 here and 1 after the fraction, and the extent comes to
  // 5.
  std::size_t digit_count = end - digits_start;
  if (end < text.size() && text[end] == '.') {
    const std::size_t fraction_end = skip_digits(text, end + 1);
    digit_count += fraction_end - (end + 1);
    end = fraction_end;
  }
  if (digit_count == 0) {
    return 0;
  }
  if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
    const std::size_t exponent_start = skip_sign(text, end + 1);
    end = skip_digits(text, exponent_start);
    if (end == exponent_start) {
      return 0;  // "1e" promises an exponent and holds none: formatted reading refuses it
    }
  }
  return end;
}

// from_chars takes a minus sign but no plus sign.
const char* after_plus(std::string_view text) {
  // front() needs a non-empty text: both scans return before converting when they find no digits.
  return text.data() + (text.front() == '+' ? 1 : 0);
}

template <typename T>
Scan<T> convert(std::string_view number) {
  T value{};
  const auto [end, error] =
      std::from_chars(after_plus(number), number.data() + number.size(), value);
  if (error == std::errc::result_out_of_range) {
    return {{ReadStatus::out_of_range, {}}, 0};
  }
  // The count starts at the text's first character, not after the plus, so "+42" gives 3.
  return {{ReadStatus::number, value}, static_cast<std::size_t>(end - number.data())};
}

}  // namespace

Scan<double> scan_double(std::string_view text) {
  const std::size_t length = double_extent(text);
  if (length == 0) {
    return {};
  }
  return convert<double>(text.substr(0, length));
}

Scan<std::int32_t> scan_int32(std::string_view text) {
  const std::size_t digits_start = skip_sign(text, 0);
  const std::size_t length = skip_digits(text, digits_start);
  if (length == digits_start) {
    return {};
  }
  // "3.5", "3." and "3e5" are decimal numbers, not an integer followed by other text.
  const bool continues_as_decimal =
      length < text.size() && (text[length] == '.' || double_extent(text) > length);
  // For "3e5" the extent as a double is 3, past the single digit, so it is refused. For "3x" or
  // "3e" it is no longer than the digits, and the integer 3 is read.
  if (continues_as_decimal) {
    return {};
  }
  return convert<std::int32_t>(text.substr(0, length));
}

std::string format_general(double value, int exponent_digits) {
  std::array<char, 32> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::general, 6);
  std::string text(buffer.data(), end);
  const std::size_t exponent_mark = text.find('e');
  if (exponent_mark == std::string::npos) {
    return text;
  }
  // With three digits wanted, "1e+06" has its exponent digits at index 3 and two of them present,
  // so one zero makes it "1e+006"; "1e+100" stays as it is.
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
  // Just the first character counts: "2" and "10" both give two digits, while an unset or empty
  // variable gives three.
  const bool two_digits = setting != nullptr && setting[0] >= '0' && setting[0] <= '2';
  return two_digits ? 2 : 3;
}

std::string to_text(double value) {
  return format_general(value, exponent_digits_from_environment());
}

}  // namespace console
