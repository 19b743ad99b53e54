#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/number_text.hpp"

namespace console {

/// The error line's reason for a read that found no number: what was expected ("entier",
/// "nombre") and what was found instead (`word`, the text at the read position).
std::string describe_unreadable(std::string_view expected, ReadStatus status,
                                std::string_view word);

/// Reads an integer from `in()`; anything else flushes `out()` and ends the process through
/// `fail` with a line that says what was expected and what was found.
std::int32_t require_int32();

/// Reads a floating-point number from `in()`, failing as `require_int32` does.
double require_double();

}  // namespace console
