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

/// Flushes `out()`, then ends the process through `fail` with a line that says what was expected
/// and what `in()` holds instead.
[[noreturn]] void fail_unreadable(std::string_view expected, ReadStatus status);

/// Reads an integer from `in()`; anything else ends the process through `fail_unreadable`.
std::int32_t require_int32();

/// Reads a floating-point number from `in()`, failing as `require_int32` does.
double require_double();

}  // namespace console
