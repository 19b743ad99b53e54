/*
 * Reads a number or ends the process: one template runs the chosen Input method, and a failed read
 * becomes an error line.
 */
#include "console/dialogue.hpp"

#include "console/failure.hpp"
#include "console/input.hpp"
#include "console/output.hpp"

namespace console {

namespace {

template <typename T>
T require(ReadResult<T> (Input::*read)(), std::string_view expected) {
  const ReadResult<T> result = (in().*read)();
  if (result.status != ReadStatus::number) {
    // Does not return, so value is used only when it holds a number.
    fail_unreadable(expected, result);
  }
  return result.value;
}

}  // namespace

void fail_unreadable(std::string_view expected, ReadStatus status, std::string_view word) {
  // Copies word into the message before any later read can invalidate it.
  const std::string reason = unreadable_reason(expected, status, word);
  out().flush();  // what was written before the error stays
  fail(reason);
}

std::int32_t require_int32() { return require(&Input::read_int32, integer_label); }

double require_double() { return require(&Input::read_double, number_label); }

}  // namespace console
