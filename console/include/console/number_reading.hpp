#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

// Numbers taken from text as formatted reading takes them, one character at a time.
namespace console {

/// What a read found where a number was expected.
enum class ReadStatus { number, end_of_input, not_a_number, out_of_range };

/// A read's outcome; `value` holds the number only when `status` is `number`.
template <typename T>
struct ReadResult {
  ReadStatus status = ReadStatus::not_a_number;
  T value{};
  /// What a reader refused, as far as it shows it (see `Input`); valid until its next read.
  std::string_view word;
};

/// The text of one number, taken a character at a time. An integer is an optional sign and
/// decimal digits; a real number may add a period and a fraction (at least one digit in all)
/// and an exponent (e or E, optional sign, digits). However long the text, only what decides
/// its value is kept: the first `kept_digits` significant digits, whether any later one is
/// non-zero, and the power of ten.
class NumberScanner {
 public:
  enum class Kind { integer, real };

  /// Enough digits to round any decimal text to the nearest double.
  static constexpr std::size_t kept_digits = 800;

  explicit NumberScanner(Kind kind) noexcept : kind_(kind) {}

  /// Takes `c` when it continues the number's text; false, leaving `c` out, when it ends it.
  bool take(char c);

  /// The integer taken; 2147483648 and -2147483649 are out of range.
  [[nodiscard]] ReadResult<std::int32_t> integer() const;

  /// The text taken as a double, rounded to nearest. "1e" is not a number; a value too large, or
  /// one too small to be told from zero (1e-999), is out of range.
  [[nodiscard]] ReadResult<double> real() const;

 private:
  enum class Part { sign, integer, fraction, exponent_mark, exponent_sign, exponent };

  void take_mantissa_digit(char digit);
  void take_exponent_digit(char digit);

  Kind kind_;
  Part part_ = Part::sign;
  bool negative_ = false;
  bool has_digit_ = false;
  std::array<char, kept_digits> significant_{};
  std::size_t significant_count_ = 0;
  bool later_digit_nonzero_ = false;
  std::int64_t point_ = 0;  // the value is 0.<significant digits> times 10 to this power
  bool exponent_negative_ = false;
  std::int64_t exponent_ = 0;  // saturates: far past any exponent that a double can reach
};

/// Whether `next`, the text right after an integer's digits, makes a decimal number of it: a
/// period, or an exponent with digits ("3.5", "3.", "3e5"; not "3e" nor "3eur"). An integer
/// read refuses such a number whole rather than take its integer part. Empty when `next` is too
/// short to tell ("e", "e+"); at most three characters settle it.
std::optional<bool> continues_as_decimal(std::string_view next);

}  // namespace console
