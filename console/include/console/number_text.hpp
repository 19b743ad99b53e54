#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace console {

/// What a read found where a number was expected.
enum class ReadStatus { number, end_of_input, not_a_number, out_of_range };

/// A read's outcome; `value` holds the number only when `status` is `number`.
template <typename T>
struct ReadResult {
  ReadStatus status = ReadStatus::not_a_number;
  T value{};
};

/// A scan's outcome and how many characters of the text the number spans (0 unless a number).
template <typename T>
struct Scan {
  ReadResult<T> result;
  std::size_t length = 0;
};

/// Scans a floating-point number at the start of `text`: optional sign, digits with an optional
/// period (at least one digit in all), optional exponent (e or E, optional sign, digits). Longest
/// match; "1e" is not a number, "inf" and "nan" are not numbers, 1e999 and 1e-999 are out of range.
Scan<double> scan_double(std::string_view text);

/// Scans a 32-bit integer at the start of `text`: optional sign, decimal digits. Text that reads
/// as a floating-point number with a fraction or an exponent ("3.5", "3.", "3e5", "1e") is not
/// an integer; 2147483648 and -2147483649 are out of range.
Scan<std::int32_t> scan_int32(std::string_view text);

/// `value` in %g notation with six significant digits, the exponent (when there is one) padded
/// to at least `exponent_digits` digits; infinities as inf and -inf.
std::string format_general(double value, int exponent_digits);

/// The exponent width of the default notation: 2 when PRINTF_EXPONENT_DIGITS is set and begins
/// with 0, 1 or 2, else 3.
int exponent_digits_from_environment();

/// `value` in the default floating-point notation of the running environment.
std::string to_text(double value);

}  // namespace console
