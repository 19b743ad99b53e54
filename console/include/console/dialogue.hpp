#pragma once

#include <cstdint>
#include <string_view>

#include "console/number_reading.hpp"

namespace console {

/// Flushes `out()`, then ends the process through `fail` with a line that says what was
/// `expected` (`integer_label`, `number_label`) and what a read found instead.
template <typename T>
[[noreturn]] void fail_unreadable(std::string_view expected, const ReadResult<T>& found) {
  fail_unreadable(expected, found.status, found.word);
}
[[noreturn]] void fail_unreadable(std::string_view expected, ReadStatus status,
                                  std::string_view word);

/// Reads an integer from `in()`; anything else ends the process through `fail_unreadable`.
std::int32_t require_int32();

/// Reads a floating-point number from `in()`, failing as `require_int32` does.
double require_double();

}  // namespace console
