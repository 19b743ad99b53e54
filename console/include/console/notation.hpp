#pragma once

#include <string>
#include <string_view>

// The default floating-point notation: %g with six significant digits, whatever the locale.
namespace console {

/// `value` in %g notation with six significant digits, the exponent (when there is one) padded
/// to at least `exponent_digits` digits; infinities as inf and -inf.
std::string format_general(double value, int exponent_digits);

/// The environment variable that sets the exponent width: the one setting the programs read.
inline constexpr std::string_view exponent_digits_variable = "PRINTF_EXPONENT_DIGITS";

/// The exponent width of the default notation: 2 when PRINTF_EXPONENT_DIGITS is set and begins
/// with 0, 1 or 2, else 3.
int exponent_digits_from_environment();

/// `value` in the default floating-point notation of the running environment.
std::string to_text(double value);

}  // namespace console
